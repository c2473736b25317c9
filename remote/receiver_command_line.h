#pragma once
// The receiver program's command line (vantapc), taken apart before anything
// runs: no lock, no socket, no display needed to answer it.
//   vantapc [-start | -stop]
//   vantapc -h | --help
// An argument that holds "-start" (anywhere in it, as "--start" does) starts
// listening at once, in the running instance when there is one; otherwise one
// that holds "-stop" stops the running instance and starts nothing; no
// argument shows the window. -h and --help ask for the usage. Any other
// argument is refused; in their order, the first help or refused argument
// decides.
#include <string>
#include <vector>

#include "remote/receiver_settings.h"

namespace brevora::remote {

struct ReceiverCommandLine {
  enum class Kind { kRun, kHelp, kUsage };
  Kind kind = Kind::kRun;
  StartupAction action = StartupAction::kShow;  // kRun
  std::string problem;                          // kUsage: what is wrong
};

// `arguments` without the program name.
ReceiverCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text of `vantapc --help` (ends with a line break).
const char* ReceiverUsage();

}  // namespace brevora::remote
