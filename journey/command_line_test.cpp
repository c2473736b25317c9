// Every program a user runs, as a new user first tries it, on a machine
// without a display and each run on a fresh home: with --help (and -h), with
// an option it does not know, and with nothing. --help prints the usage on
// stdout and ends with 0; an unknown option prints what is wrong and the usage
// on stderr and ends with 2; neither touches the home (no first-run set-up, no
// registration, no lock or socket of a running instance). With nothing, the
// window programs start as they always do, up to the window, and say there is
// no display to show it on (2); hotsync needs a command (the usage on stderr,
// 2). A folder for the user's files that the system can't use is refused by
// every program at its start (1), with nothing made anywhere.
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

// A folder for the user's files whose path the system can't use: one with a
// backslash (which it would take for a separator, making the files elsewhere)
// or with characters its code page can't hold. Every program refuses it at
// its start, naming the variable and the folder, with status 1 and nothing
// made anywhere; --help still answers. $TMPDIR counts for the programs that
// use the temporary folder.
TEST(CommandLines, AFolderThePathsCantHoldIsRefusedBeforeAnythingIsMade) {
  const struct {
    const char* variable;
    const char* name;  // the folder's last part, made inside a fresh folder
    const char* why;
    bool temporary;  // the variable is $TMPDIR
  } cases[] = {
      {"BREVORA_HOME", "back\\slash", "a backslash in its path would be taken for a separator.",
       false},
      {"HOME", "back\\slash", "a backslash in its path would be taken for a separator.", false},
      {"XDG_DATA_HOME", "back\\slash", "a backslash in its path would be taken for a separator.",
       false},
      {"XDG_RUNTIME_DIR", "back\\slash", "a backslash in its path would be taken for a separator.",
       false},
      {"TMPDIR", "back\\slash", "a backslash in its path would be taken for a separator.", true},
      {"BREVORA_HOME", "\xE6\x97\xA5", "its path has characters this system can't hold.", false},
  };
  const std::vector<std::string> commands[] = {
      {BREVORA_PROGRAM},
      {HOTSYNC_PROGRAM, "sync", "--device", "/nowhere", "--user", "Ann"},
      {HOTSYNC_PROGRAM, "register", "--name", "Text", "--library", HOTSYNC_PROGRAM, "--directory",
       "text", "--creator", "Text"},
      {ALBUMET_PROGRAM},
      {VANTAPC_PROGRAM, "-stop"},
  };
  for (const auto& c : cases) {
    for (const std::vector<std::string>& command : commands) {
      const std::string name = command[0].substr(command[0].rfind('/') + 1);
      if (c.temporary && name == "vantapc") continue;  // it makes no temporary files
      SCOPED_TRACE(std::string(c.variable) + " for " + name);
      std::string base = testing::MakeTempDir("folders") + "/XXXXXX";
      ASSERT_TRUE(mkdtemp(base.data()));
      const std::string folder = base + "/" + c.name;
      // A user with nothing else set but the variable and a home that is fine.
      std::vector<std::string> line = {"-u", "DISPLAY",        "-u", "WAYLAND_DISPLAY",
                                       "-u", "QT_QPA_PLATFORM"};
      for (std::string& word : testing::AsFreshUser(base + "/home")) line.push_back(word);
      if (c.temporary) line.push_back("BREVORA_HOME=" + base + "/home");
      line.push_back(std::string(c.variable) + "=" + folder);
      std::vector<std::string> help = line;
      line.insert(line.end(), command.begin(), command.end());
      const testing::ProgramResult run = testing::RunProgram("env", line);
      EXPECT_EQ(run.status, 1) << run.err;
      const std::string shown =
          std::string(c.name) == "back\\slash" ? base + "/back\\\\slash" : base + "/\\u65E5";
      EXPECT_EQ(run.err, name + ": The folder '" + shown + "' named by " + c.variable +
                             " can't be used: " + c.why + "\n");
      EXPECT_EQ(testing::FolderEntries(base), std::vector<std::string>{})
          << ::testing::PrintToString(testing::FolderEntries(base));

      help.insert(help.end(), {command[0], "--help"});
      const testing::ProgramResult helped = testing::RunProgram("env", help);
      EXPECT_EQ(helped.status, 0) << helped.err;
      EXPECT_EQ(testing::FolderEntries(base), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace brevora::journey
