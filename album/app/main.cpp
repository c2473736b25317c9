// albumet: the image album tool. Collects pictures into an album, orders and
// titles them, and saves the album as a presentation for the handheld viewer
// (or opens one as an album). It takes no arguments: -h and --help print the
// usage, anything else is refused with the usage on stderr and exit status 2,
// as is a start where there is no display. A start whose folders for the
// user's files can't be used (fs::UserFoldersProblem) ends with 1.
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "album/app/ab_main.h"
#include "album/app/about_box.h"
#include "platform/fs/paths.h"
#include "platform/qt/display.h"
#include "platform/qt/qt_file_dialog.h"
#include "platform/qt/qt_message_box.h"
#include "platform/services/service_slot.h"

namespace {

constexpr const char* kUsage =
    "usage: albumet\n"
    "       albumet -h | --help\n"
    "Albumet, the image album tool: collects pictures into an album, orders and\n"
    "titles them, and saves the album as a presentation for the handheld's viewer\n"
    "(File > Save As), or opens such a presentation as an album (File > Open).\n"
    "Pictures are added in the window (Album > Add Image, or dropped on its list).\n"
    "\n"
    "  -h, --help  prints this text and exits\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed\n"
    "  1  a folder for the user's files can't be used (stderr names it)\n"
    "  2  bad usage, or no display to show the window on\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace brevora;
  if (argc > 1) {
    const std::string_view argument = argv[1];
    if (argument == "-h" || argument == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    const bool option = argument.size() > 1 && argument[0] == '-';
    std::fprintf(stderr, "albumet: %s %s\n", option ? "unknown option" : "unexpected argument",
                 argv[1]);
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Folders the system can't use are refused before anything is made in them:
  // the album's saves and opens reach all four roots through the suite's
  // objects (the registry, the event log, the HotSync folder in the data
  // folder, the window directory). A temporary folder that can't be used is
  // refused where a temporary file is made.
  using enum fs::UserRoot;
  if (!fs::UserFoldersUsable("albumet", {kConfig, kState, kData, kRuntime})) return 1;
  // Qt would end the process with its own abort when there is no display.
  if (!qt::DisplayAvailable()) {
    std::fputs("albumet: no display to show the window on.\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(album::kProgramTitle));
  QApplication::setDesktopFileName(QStringLiteral("albumet"));  // its installed desktop entry
  services::ScopedService<services::MessageBox> messages(services::InstallMessageBox,
                                                         std::make_shared<qt::QtMessageBox>());
  services::ScopedService<services::FileDialog> files(services::InstallFileDialog,
                                                      std::make_shared<qt::QtFileDialog>());
  album::AB_Main window;
  window.show();
  return QApplication::exec();
}
