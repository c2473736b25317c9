// vantapc: the remote-control receiver program. One instance runs per user: a
// start while one runs hands it its command ("-start", "-stop", or show the
// window) and ends, which needs no display; only the instance itself shows a
// window. -h and --help print the usage (receiver_command_line.h). Exit
// status: 0, 1 when a running instance did not take the command or the
// folders for the user's files can't be used (fs::UserFoldersProblem), 2 for a
// refused command line (the usage on stderr) or when there is no display for a
// new instance's window.
#include <QApplication>
#include <cstdio>

#include "platform/fs/paths.h"
#include "platform/input/xtest_input.h"
#include "platform/qt/display.h"
#include "remote/app/cvantapc_app.h"
#include "remote/instance_handover.h"
#include "remote/receiver_command_line.h"
#include "remote/receiver_settings.h"

int main(int argc, char** argv) {
  using namespace brevora::remote;
  const ReceiverCommandLine line = ParseCommandLine({argv + 1, argv + argc});
  switch (line.kind) {
    case ReceiverCommandLine::Kind::kHelp:
      std::fputs(ReceiverUsage(), stdout);
      return 0;
    case ReceiverCommandLine::Kind::kUsage:
      std::fprintf(stderr, "vantapc: %s\n", line.problem.c_str());
      std::fputs(ReceiverUsage(), stderr);
      return 2;
    case ReceiverCommandLine::Kind::kRun:
      break;
  }
  // Folders the system can't use are refused before anything is made in them:
  // the receiver uses the registry (config), its instance socket (runtime) and
  // the event log (state), never the data folder or a temporary file.
  using enum brevora::fs::UserRoot;
  if (!brevora::fs::UserFoldersUsable("vantapc", {kConfig, kState, kRuntime})) return 1;
  const StartupAction action = line.action;
  InstanceLock lock;
  switch (HandToRunningInstance(InstanceSocketPath(), action)) {
    case Handover::kTaken:
      return 0;
    case Handover::kNoAnswer:
      // Its socket is not taken over: two instances would serve one port.
      std::fputs("vantapc: the running VantaPC does not answer; nothing was done.\n", stderr);
      return 1;
    case Handover::kNoneRunning:
      break;
  }
  if (action == StartupAction::kStop) return 0;  // none running: nothing to stop
  // Qt would end the process with its own abort when there is no display.
  if (!brevora::qt::DisplayAvailable()) {
    std::fputs("vantapc: no display to show the window on.\n", stderr);
    return 2;
  }
  // Qt gets the program's name only: no argument is one of Qt's own options.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  application.setApplicationName(QStringLiteral("VantaPC"));
  QApplication::setDesktopFileName(QStringLiteral("vantapc"));  // its installed desktop entry
  brevora::input::XTestInputSink input;
  return app::CVantaPCApp().Run(application, action, lock, input);
}
