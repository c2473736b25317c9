#pragma once
// The command line of the `brevora` program, taken apart before anything runs
// (no set-up, no registration, no display needed to answer it):
//   brevora [FILE] [SERVERCONDUIT=NAME]
//   brevora -h | --help
// The operands (a file to import, the server switch) go on to the window as
// its command text (command_text.h), as they always did. An argument that
// starts with '-' (other than "-" alone) is an option: -h and --help ask for
// the usage, any other is refused; "--" ends the options, so that a file whose
// name starts with '-' can still be given.
#include <string>
#include <vector>

namespace brevora::frontend::program {

struct ProgramArguments {
  enum class Kind { kRun, kHelp, kUsage };
  Kind kind = Kind::kRun;
  std::vector<std::string> operands;  // kRun: in their order, "--" left out
  std::string problem;                // kUsage: what is wrong
};

// `arguments` are the program's arguments after its name. The first option
// that decides wins: a help option before an unknown one gives the usage.
ProgramArguments ParseProgramArguments(const std::vector<std::string>& arguments);

// The text of `brevora --help` (UTF-8, ends with a line break).
const char* ProgramUsage();

}  // namespace brevora::frontend::program
