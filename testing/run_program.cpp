/*
 * Runs programs of the build as child processes, with stdin from /dev/null and stdout and stderr
 * captured into files in a fresh temporary folder, which are then read into a ProgramResult.
 * RunWithoutDisplay and AsFreshUser build argument lists for `env`, which clears or sets variables
 * before the program starts. RunProgramWithFileSizeLimit does its own fork so that it can set the
 * limit in the child before exec. StatusAtEnd turns a failed end into 0 when the captured stderr
 * shows the leak check couldn't run.
 */
#include "testing/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>

#include "testing/spawn.h"
#include "testing/temp_home.h"

namespace brevora::testing {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
  const std::string folder = MakeTempDir("program-run");
  const std::string out = folder + "/out";
  const std::string err = folder + "/err";
  ProgramResult result;
  // The output files live in a new folder on each call, so runs never read each other's output.
  result.status = SpawnAndWait(program, args, {"/dev/null", out, err});
  result.out = FileText(out);
  result.err = FileText(err);
  return result;
}

std::vector<std::string> AsFreshUser(const std::string& home) {
  std::vector<std::string> line;
  // Each variable gets its own "-u" before it, then HOME is set, so the program finds its folders
  // only under `home`.
  for (const char* name : kUserFolderVariables) line.insert(line.end(), {"-u", name});
  line.push_back("HOME=" + home);
  return line;
}

ProgramResult RunWithoutDisplay(const std::string& program, const std::vector<std::string>& args,
                                const std::string& home) {
  std::vector<std::string> line = {"-u", "DISPLAY",        "-u", "WAYLAND_DISPLAY",
                                   "-u", "QT_QPA_PLATFORM"};
  // With an empty `home`, BREVORA_HOME is passed through from the test's own environment.
  if (!home.empty()) line.push_back("BREVORA_HOME=" + home);
  line.push_back(program);
  line.insert(line.end(), args.begin(), args.end());
  return RunProgram("env", line);
}

ProgramResult RunProgramWithFileSizeLimit(const std::string& program,
                                          const std::vector<std::string>& args,
                                          std::uint64_t bytes) {
  const std::string folder = MakeTempDir("program-run");
  const std::string out = folder + "/out";
  const std::string err = folder + "/err";
  // Everything the child needs is made before the fork: after it, only calls
  // that are safe there.
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Soft and hard limits are both `bytes`, so the child can't raise its limit back.
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  ProgramResult result;
  const pid_t child = fork();
  // A failed fork returns the default result, whose status is -1.
  if (child < 0) return result;
  if (child == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // With SIGXFSZ ignored, an oversized write fails with EFBIG instead of killing the child; any
    // setup failure exits with 127.
    if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
        signal(SIGXFSZ, SIG_IGN) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
      _exit(127);
    }
    // execv does no PATH search, so `program` must be a path.
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  // Retries only on EINTR; any other error returns a status of -1 with no output read.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return result;
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = FileText(out);
  result.err = FileText(err);
  return result;
}

int StatusAtEnd(SpawnedProgram& program, std::chrono::milliseconds timeout,
                const std::string& standardError) {
  const int status = program.Wait(timeout);
  if (status == 0) return 0;
  const std::string err = FileText(standardError);
  // Only this leak-check case is forgiven; any other nonzero status, including -1, is returned as
  // it is.
  if (!LeakCheckCouldNotRun(err)) return status;
  std::cerr << "note: the program's leak check at exit could not run\n" << err;
  return 0;
}

}  // namespace brevora::testing
