// Every program a user runs, as a new user first tries it, on a machine
// without a display and each run on a fresh home: with --help (and -h), with
// an option it does not know, and with nothing. --help prints the usage on
// stdout and ends with 0; an unknown option prints what is wrong and the usage
// on stderr and ends with 2; neither touches the home (no first-run set-up, no
// registration, no lock or socket of a running instance). With nothing, the
// window programs start as they always do, up to the window, and say there is
// no display to show it on (2); hotsync needs a command (the usage on stderr,
// 2). A folder for the user's files that the system can't use is refused by
// every program that uses it, at its start (1), with nothing made anywhere; a
// folder a run does not use does not stop it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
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

// `env` arguments that run a program as a user of a fresh machine whose home
// is `home`, without a display.
std::vector<std::string> FreshUserWithoutDisplay(const std::string& home) {
  std::vector<std::string> line = {"-u", "DISPLAY",        "-u", "WAYLAND_DISPLAY",
                                   "-u", "QT_QPA_PLATFORM"};
  for (std::string& word : testing::AsFreshUser(home)) line.push_back(word);
  return line;
}

// A folder for the user's files whose path the system can't use: one with a
// backslash (which it would take for a separator, making the files elsewhere),
// with characters its code page can't hold, or a relative one (taken from the
// folder a program is started in, so that each such folder would have its
// own). Every program refuses such a root of those it uses at its start,
// naming the variable and the folder, with status 1 and nothing made anywhere
// (the working folder included); --help still answers.
TEST(CommandLines, AFolderThePathsCantHoldIsRefusedBeforeAnythingIsMade) {
  constexpr const char* kBackslash = "a backslash in its path would be taken for a separator.";
  constexpr const char* kRelative =
      "it is not an absolute path, so it would depend on the folder a program is started in.";
  const struct {
    const char* variable;
    const char* value;  // relative, or the last part of a folder inside a fresh one
    const char* shown;  // as the line shows it
    const char* why;
    bool relative;
    bool dataOnly;  // the data folder, which vantapc does not use
  } cases[] = {
      {"BREVORA_HOME", "back\\slash", "back\\\\slash", kBackslash, false, false},
      {"HOME", "back\\slash", "back\\\\slash", kBackslash, false, false},
      {"XDG_CONFIG_HOME", "back\\slash", "back\\\\slash", kBackslash, false, false},
      {"XDG_DATA_HOME", "back\\slash", "back\\\\slash", kBackslash, false, true},
      {"XDG_RUNTIME_DIR", "back\\slash", "back\\\\slash", kBackslash, false, false},
      {"BREVORA_HOME", "\xE6\x97\xA5", "\\u65E5", "its path has characters this system can't hold.",
       false, false},
      {"BREVORA_HOME", "data", "data", kRelative, true, false},
      {"HOME", "home", "home", kRelative, true, false},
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
      if (c.dataOnly && name == "vantapc") continue;
      SCOPED_TRACE(std::string(c.variable) + "=" + c.value + " for " + name);
      std::string base = testing::MakeTempDir("folders") + "/XXXXXX";
      ASSERT_TRUE(mkdtemp(base.data()));
      const std::string in = c.relative ? "" : base + "/";
      // A user with nothing else set but the variable and a home that is
      // fine, started in the fresh folder.
      std::vector<std::string> line = {"-C", base};
      for (std::string& word : FreshUserWithoutDisplay(base + "/home")) line.push_back(word);
      line.push_back(std::string(c.variable) + "=" + in + c.value);
      std::vector<std::string> help = line;
      line.insert(line.end(), command.begin(), command.end());
      const testing::ProgramResult run = testing::RunProgram("env", line);
      EXPECT_EQ(run.status, 1) << run.err;
      EXPECT_EQ(run.err, name + ": The folder '" + in + c.shown + "' named by " + c.variable +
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

// A folder that a run does not use does not stop it. A HotSync makes no
// temporary file: a $TMPDIR the system can't use is left alone (and empty)
// and the example is synchronized. vantapc never uses the data folder: -stop
// runs with an XDG_DATA_HOME holding a backslash.
TEST(CommandLines, AFolderARunDoesNotUseDoesNotStopIt) {
  const std::string base = testing::MakeTempDir("unused");
  const std::string home = base + "/home";
  const std::string temporary = base + "/\xE6\x97\xA5";
  const std::string device = base + "/device";
  for (const std::string& folder : {home, temporary, device}) {
    ASSERT_TRUE(std::filesystem::create_directory(folder)) << folder;
  }
  const testing::ProgramResult first = testing::RunWithoutDisplay(BREVORA_PROGRAM, {}, home);
  ASSERT_EQ(first.status, 2) << first.err;  // the example set up, then no display

  std::vector<std::string> sync = FreshUserWithoutDisplay(home);
  sync.insert(sync.end(), {"BREVORA_HOME=" + home, "TMPDIR=" + temporary, HOTSYNC_PROGRAM, "sync",
                           "--device", device, "--user", "Example"});
  const testing::ProgramResult synced = testing::RunProgram("env", sync);
  EXPECT_EQ(synced.status, 0) << synced.err;
  EXPECT_NE(testing::FolderEntries(device), std::vector<std::string>{});
  EXPECT_EQ(testing::FolderEntries(temporary), std::vector<std::string>{});

  std::vector<std::string> stop = FreshUserWithoutDisplay(base + "/receiver");
  stop.insert(stop.end(), {"XDG_DATA_HOME=" + base + "/back\\slash", VANTAPC_PROGRAM, "-stop"});
  const testing::ProgramResult stopped = testing::RunProgram("env", stop);
  EXPECT_EQ(stopped.status, 0) << stopped.err;
  EXPECT_FALSE(std::filesystem::exists(base + "/back\\slash"));
}

}  // namespace
}  // namespace brevora::journey
