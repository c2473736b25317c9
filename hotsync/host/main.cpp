// hotsync: the stand-in for the HotSync Manager (host_commands.h).
//   hotsync sync --device <folder> [--user <name>]
//   hotsync configure --user <name> --conduit <name> [--choice <0-3> [--default] | --cancel]
//   hotsync register --name <name> --library <file.so> --directory <folder> --creator <four>
//   hotsync -h | --help   (the usage on stdout; a refused line gives it on stderr)
// Exit status (host_commands.h): 0 done, 1 the host failed before any conduit
// ran, or in its own state after them (a line on stderr says why), 2 bad
// usage, 3 a conduit failed, whatever the cause, one the host could not load
// too (stderr names the log), 4 another HotSync of the handheld or its user is
// running (nothing done).
// sync also takes fault options, for tests only (device.h): --fail-call <n>,
// --device-full <bytes>, --cut-list <k>, --kill-call <n>; the usage gives
// them under a heading of their own.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "hotsync/action_dialog.h"
#include "hotsync/host/host_arguments.h"
#include "hotsync/host/host_commands.h"
#include "platform/fs/paths.h"

namespace {

using namespace brevora::hotsync;

constexpr const char* kUsage =
    "usage:\n"
    "  hotsync sync --device <folder> [--user <name>]\n"
    "  hotsync configure --user <name> --conduit <name> [--choice <0-3> [--default] | --cancel]\n"
    "  hotsync register --name <name> --library <file.so> --directory <folder> --creator <four>\n"
    "  hotsync -h | --help\n"
    "The stand-in for the HotSync Manager: synchronizes a handheld, a folder of .pdb\n"
    "files (one per handheld database), with its user's folder on this desktop\n"
    "through the registered conduits (brevora registers its own).\n"
    "\n"
    "  sync       one HotSync of the handheld in --device; --user names its user on\n"
    "             the handheld's first HotSync (a user new to this desktop is added).\n"
    "             The log of each run is hotsync.log in the user's folder.\n"
    "  configure  what the conduit --conduit does for the user at the next HotSync:\n"
    "             --choice 0 synchronize the files, 1 desktop overwrites handheld,\n"
    "             2 handheld overwrites desktop, 3 do nothing; --default keeps the\n"
    "             choice for every HotSync; --cancel changes nothing. Without them\n"
    "             the choice is asked on the terminal (none: nothing changes).\n"
    "  register   adds a conduit: its plug-in library, its folder in each user's\n"
    "             folder and the creator of its handheld databases (four characters).\n"
    "  -h, --help prints this text and exits.\n"
    "Exit status:\n"
    "  0 done; 1 hotsync failed, no conduit did (stderr says why), also where a\n"
    "    folder for the user's files can't be used; 2 bad usage;\n"
    "  3 a conduit failed, whatever the cause (one that could not be loaded too):\n"
    "    the HotSync log says which and why, and stderr names the log;\n"
    "  4 another HotSync of this handheld or of its user is running: nothing was done\n"
    "\n"
    "Options for tests only, which inject faults into a sync:\n"
    "  hotsync sync --device <folder> [--user <name>]\n"
    "               [--fail-call <n>] [--device-full <bytes>] [--cut-list <k>] [--kill-call <n>]\n"
    "  --fail-call    fails the n-th call to the handheld\n"
    "  --device-full  lets the handheld take only that many bytes\n"
    "  --cut-list     breaks the database list off after k entries\n"
    "  --kill-call    kills the run in the n-th call\n";

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "hotsync: %s\n", problem.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

// The library's absolute path; nullopt when there is no such file.
std::optional<std::string> RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

// The dialog of configure: answered from the command line, else asked on the
// terminal, else (no one to ask) cancelled.
void InstallDialog(const host::ConfigureRequest& request) {
  if (request.scripted) {
    auto scripted = std::make_shared<ScriptedActionDialog>();
    scripted->Push(request.answer);
    InstallActionDialog(scripted);
  } else if (isatty(STDIN_FILENO)) {
    InstallActionDialog(std::make_shared<ConsoleActionDialog>(stdin, stdout));
  }
}

// Folders the system can't use are refused before a command makes anything
// in them: false, said on stderr. A command uses all four roots: the registry
// (config), the HotSync folder (data, or state where an earlier build made
// it), the event log (state) and the window it asks to refresh (runtime). A
// temporary folder that can't be used is refused where a temporary file is
// made, and neither the host nor the suite's conduits make one.
bool FoldersUsable() {
  using enum brevora::fs::UserRoot;
  return brevora::fs::UserFoldersUsable("hotsync", {kConfig, kState, kData, kRuntime});
}

}  // namespace

int main(int argc, char** argv) {
  using Kind = host::HostCommandLine::Kind;
  const host::HostCommandLine line = host::ParseHostCommandLine({argv + 1, argv + argc}, RealPath);
  switch (line.kind) {
    case Kind::kHelp:
      std::fputs(kUsage, stdout);
      return 0;
    case Kind::kUsage:
      return Usage(line.problem);
    case Kind::kFailure:
      std::fprintf(stderr, "hotsync: %s\n", line.problem.c_str());
      return 1;
    case Kind::kSync:
      return FoldersUsable() ? host::Sync(line.sync, stderr) : 1;
    case Kind::kConfigure:
      if (!FoldersUsable()) return 1;
      InstallDialog(line.configure);
      return host::Configure(line.configure.user, line.configure.conduit, stdout, stderr);
    case Kind::kRegister:
      return FoldersUsable() ? host::Register(line.conduit, stdout, stderr) : 1;
  }
  return Usage("");
}
