/*
 * Turns the platform's Process into the exit-status view the tests use. Status folds each
 * ProcessEnd into one int, with -1 for no start, a signal or an unknown end. The constructor
 * builds the argument list with the program first. The timed Wait polls every 10 ms against a
 * steady-clock deadline, so it can run over the timeout by up to one sleep, and it leaves the
 * program running when it gives up.
 */
#include "testing/spawn.h"

#include <thread>

namespace brevora::testing {
namespace {

std::vector<std::string> Arguments(const std::string& program,
                                   const std::vector<std::string>& args) {
  // The program comes first, as argv[0]: program "prog" with args {"-x"} gives {"prog", "-x"}.
  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), args.begin(), args.end());
  return arguments;
}

// -1 for a program that did not start, died by a signal or ended unknown.
int Status(const services::ProcessEnd& end) {
  return end.started && end.signal == 0 ? end.exitCode : -1;
}

}  // namespace

SpawnedProgram::SpawnedProgram(const std::string& program, const std::vector<std::string>& args,
                               const StandardStreams& streams)
    : process_(Arguments(program, args), {.streams = streams}) {}

int SpawnedProgram::Wait() { return Status(process_.Wait()); }

int SpawnedProgram::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!Poll()) {
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return *Poll();
}

std::optional<int> SpawnedProgram::Poll() {
  const std::optional<services::ProcessEnd> end = process_.Poll();
  if (!end) return std::nullopt;
  return Status(*end);
}

bool LeakCheckCouldNotRun(const std::string& standardError) {
  return standardError.find("LeakSanitizer has encountered a fatal error") != std::string::npos;
}

int SpawnAndWait(const std::string& program, const std::vector<std::string>& args,
                 const StandardStreams& streams) {
  // The temporary handle is destroyed only after Wait has returned, so the program has already
  // ended and nothing is left to kill.
  return SpawnedProgram(program, args, streams).Wait();
}

}  // namespace brevora::testing
