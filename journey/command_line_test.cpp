// Every program a user runs, as a new user first tries it, on a machine
// without a display and each run on a fresh home: with --help (and -h), with
// an option it does not know, and with nothing. --help prints the usage on
// stdout and ends with 0; an unknown option prints what is wrong and the usage
// on stderr and ends with 2; neither touches the home (no first-run set-up, no
// registration, no lock or socket of a running instance). With nothing, the
// window programs start as they always do, up to the window, and say there is
// no display to show it on (2); hotsync needs a command (the usage on stderr,
// 2).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

#include "testing/run_program.h"
#include "testing/temp_home.h"

namespace brevora::journey {
namespace {

struct Outcome : testing::ProgramResult {
  std::vector<std::string> home;  // what the run left in its home
};

// `program` with `args`, without a display, on a fresh home of its own.
Outcome RunOnAFreshHome(const std::string& program, const std::vector<std::string>& args) {
  std::string home = testing::MakeTempDir("homes") + "/XXXXXX";
  if (!mkdtemp(home.data())) return {};
  testing::ProgramResult run = testing::RunWithoutDisplay(program, args, home);
  return {std::move(run), testing::FolderEntries(home)};
}

struct Program {
  const char* name;
  const char* path;
  const char* usage;    // the usage's first line
  const char* nothing;  // a line on stderr of a run with no argument
  // Options only tests use, which the usage gives after kTestOptionsHeading,
  // apart from the user's.
  std::vector<std::string> testOptions;
};

constexpr const char* kTestOptionsHeading = "\nOptions for tests only";

const Program kPrograms[] = {
    {"brevora",
     BREVORA_PROGRAM,
     "usage: brevora [FILE] [SERVERCONDUIT=NAME]\n",
     "brevora: no display to show the window on.\n",
     {}},
    {"hotsync",
     HOTSYNC_PROGRAM,
     "usage:\n",
     "hotsync: a command is needed: sync, configure or register\n",
     {"--fail-call", "--device-full", "--cut-list", "--kill-call"}},
    {"albumet",
     ALBUMET_PROGRAM,
     "usage: albumet\n",
     "albumet: no display to show the window on.\n",
     {}},
    {"vantapc",
     VANTAPC_PROGRAM,
     "usage: vantapc [-start | -stop]\n",
     "vantapc: no display to show the window on.\n",
     {}},
};

TEST(CommandLines, HelpBogusAndNothingAsGnuProgramsAnswerThem) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    for (const char* help : {"--help", "-h"}) {
      const Outcome run = RunOnAFreshHome(p.path, {help});
      EXPECT_EQ(run.status, 0) << help << ": " << run.err;
      EXPECT_TRUE(run.out.starts_with(p.usage)) << help << ": " << run.out;
      EXPECT_NE(run.out.find("-h, --help"), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("xit status:\n"), std::string::npos) << run.out;
      const std::size_t tests = run.out.find(kTestOptionsHeading);
      EXPECT_EQ(tests != std::string::npos, !p.testOptions.empty()) << run.out;
      for (const std::string& option : p.testOptions) {
        EXPECT_EQ(run.out.find(option), run.out.find(option, tests))
            << option << " among the user's";
        EXPECT_NE(run.out.find(option, tests), std::string::npos) << option;
      }
      EXPECT_EQ(run.err, "") << help;
      EXPECT_TRUE(run.home.empty()) << help << " left " << ::testing::PrintToString(run.home);
    }

    const Outcome bogus = RunOnAFreshHome(p.path, {"--bogus"});
    EXPECT_EQ(bogus.status, 2) << bogus.err;
    EXPECT_EQ(bogus.out, "");
    EXPECT_TRUE(bogus.err.starts_with(std::string(p.name) + ": unknown option --bogus\n" + p.usage))
        << bogus.err;
    EXPECT_TRUE(bogus.home.empty()) << "--bogus left " << ::testing::PrintToString(bogus.home);

    const Outcome nothing = RunOnAFreshHome(p.path, {});
    EXPECT_EQ(nothing.status, 2) << nothing.err;
    EXPECT_NE(nothing.err.find(p.nothing), std::string::npos) << nothing.err;
  }
}

// hotsync's commands take options of their own: --help among them asks for
// the usage too, whatever the command still lacks.
TEST(CommandLines, HelpAmongACommandsOptions) {
  const Outcome run = RunOnAFreshHome(HOTSYNC_PROGRAM, {"sync", "--device", "/nowhere", "--help"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("usage:\n")) << run.out;
  EXPECT_TRUE(run.home.empty());
}

}  // namespace
}  // namespace brevora::journey
