// Fuzzes the receiver program's command line (vantapc): the bytes, cut at NUL
// bytes into arguments, taken apart by ParseCommandLine. It never raises. In
// the arguments' order, the first -h or --help asks for the usage and the
// first argument holding neither "-start" nor "-stop" is refused (with its
// name in the reason), whichever comes first; a line that runs says start
// exactly when an argument holds "-start", else stop exactly when one holds
// "-stop", else show (neither word can span two arguments).
#include <string>
#include <vector>

#include "fuzz/arguments.h"
#include "fuzz/fuzz_target.h"
#include "remote/receiver_command_line.h"

namespace brevora::fuzz {

std::vector<Seed> Seeds(const std::string&) {
  using namespace std::string_literals;
  return {{"start.line", "-start"s},
          {"stop.line", "-stop"s},
          {"both.line", "-stop\0-start"s},
          {"help.line", "-start\0--help"s},
          {"refused.line", "COM3\0-st\0art"s}};
}

}  // namespace brevora::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brevora::fuzz;
  using brevora::remote::ReceiverCommandLine;
  using brevora::remote::StartupAction;
  const std::vector<std::string> args = Arguments(data, size);
  Must("the receiver's command line", [&] {
    const ReceiverCommandLine line = brevora::remote::ParseCommandLine(args);
    const auto holds = [](const std::string& a, const char* word) {
      return a.find(word) != std::string::npos;
    };
    for (const std::string& a : args) {
      if (a == "-h" || a == "--help") {
        Check(line.kind == ReceiverCommandLine::Kind::kHelp, "--help did not ask for the usage");
        return;
      }
      if (!holds(a, "-start") && !holds(a, "-stop")) {
        Check(line.kind == ReceiverCommandLine::Kind::kUsage, "an unknown argument was taken");
        Check(line.problem.ends_with(" " + a), "the refusal does not name the argument");
        return;
      }
    }
    Check(line.kind == ReceiverCommandLine::Kind::kRun, "a line of known words was refused");
    const auto any = [&](const char* word) {
      for (const std::string& a : args) {
        if (holds(a, word)) return true;
      }
      return false;
    };
    const StartupAction expected = any("-start")  ? StartupAction::kStart
                                   : any("-stop") ? StartupAction::kStop
                                                  : StartupAction::kShow;
    Check(line.action == expected, "another action than the line asks");
  });
  return 0;
}
