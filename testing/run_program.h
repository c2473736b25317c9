#pragma once
// Test support: runs a program of the build (never through a shell), its
// stdin empty, and gives back its exit status and what it wrote; and reads a
// file's bytes, as the tests read what a program left.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "testing/spawn.h"

namespace brevora::testing {

struct ProgramResult {
  int status = -1;  // the exit status; -1 when it did not start or died by a signal
  std::string out;
  std::string err;
};

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args);

// As RunProgram, as a user runs it on a machine without a display (DISPLAY,
// WAYLAND_DISPLAY and QT_QPA_PLATFORM unset), with BREVORA_HOME at `home`
// (the test case's own when empty).
ProgramResult RunWithoutDisplay(const std::string& program, const std::vector<std::string>& args,
                                const std::string& home = {});

// The variables that place a user's folders elsewhere than in $HOME.
inline constexpr const char* kUserFolderVariables[] = {
    "BREVORA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"};

// The arguments of `env` that run a program as a user of a fresh machine
// whose home is `home`: none of kUserFolderVariables set. The program and
// its arguments follow them (RunProgram("env", ...)).
std::vector<std::string> AsFreshUser(const std::string& home);

// The bytes of the file `path`; empty when it can't be read.
std::string FileText(const std::string& path);

// How a test judges the end of `program`, started with its standard error in
// the file `standardError`: its exit status once it ended within `timeout`
// (-1 as Wait gives it), but 0 where that file shows that the leak check at
// exit could not run (LeakCheckCouldNotRun), whose status is the sanitizer's.
// Such a run is noted on the test's own standard error.
int StatusAtEnd(SpawnedProgram& program, std::chrono::milliseconds timeout,
                const std::string& standardError);

// As RunProgram, with no file that the program writes allowed to grow past
// `bytes` (RLIMIT_FSIZE, SIGXFSZ ignored): a write beyond it fails with EFBIG,
// as a write on a full disk fails, while the files that stay smaller are
// written as usual.
ProgramResult RunProgramWithFileSizeLimit(const std::string& program,
                                          const std::vector<std::string>& args,
                                          std::uint64_t bytes);

}  // namespace brevora::testing
