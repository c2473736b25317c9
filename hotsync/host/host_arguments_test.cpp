/*
 * Tests ParseHostCommandLine with a stub resolver in place of the file system. One table of
 * refused lines checks both the kind and the exact problem text. A second test checks when help
 * wins, and which fields accepted sync, configure and register lines fill. Library names starting
 * with "missing" count as absent; any other library resolves under /opt/.
 */
#include "hotsync/host/host_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brevora::hotsync::host {
namespace {

using Kind = HostCommandLine::Kind;

// With this stub, "missing.so" gives the kFailure "missing.so: no such library", and
// "libtabrel.so" becomes "/opt/libtabrel.so", the value checked at the end of the accepted-lines
// test.
std::optional<std::string> Resolve(const std::string& library) {
  if (library.starts_with("missing")) return std::nullopt;
  return "/opt/" + library;
}

HostCommandLine Parse(const std::vector<std::string>& args) {
  return ParseHostCommandLine(args, Resolve);
}

TEST(HostArguments, RefusedLinesSayWhy) {
  struct Case {
    std::vector<std::string> args;
    Kind kind;
    std::string problem;
  };
  const std::string han = "\xE4\xB8\xAD";  // no code-page character
  const Case cases[] = {
      {{}, Kind::kUsage, "a command is needed: sync, configure or register"},
      {{"bogus"}, Kind::kUsage, "unknown command bogus"},
      {{"--bogus"}, Kind::kUsage, "unknown option --bogus"},
      {{"sync", "--device", "d", "--bogus", "--help"}, Kind::kUsage, "unknown option --bogus"},
      {{"sync", "--device", "d", "stray"}, Kind::kUsage, "unexpected argument stray"},
      {{"sync"}, Kind::kUsage, "sync needs --device"},
      {{"sync", "--device"}, Kind::kUsage, "--device needs a value"},
      {{"sync", "--device", "d", "--device", "e"}, Kind::kUsage, "--device is given twice"},
      {{"sync", "--device", "d", "--cancel"}, Kind::kUsage, "unknown option --cancel"},
      {{"sync", "--device", "d", "--user", ""}, Kind::kFailure, "A HotSync user needs a name."},
      {{"sync", "--device", "d", "--user", han},
       Kind::kUsage,
       "--user needs a name the code page can hold"},
      {{"sync", "--device", "d", "--fail-call", "0"},
       Kind::kUsage,
       "--fail-call needs a number from 1"},
      {{"sync", "--device", "d", "--kill-call", "1x"},
       Kind::kUsage,
       "--kill-call needs a number from 1"},
      {{"sync", "--device", "d", "--device-full", "-1"},
       Kind::kUsage,
       "--device-full needs a number of bytes"},
      {{"sync", "--device", "d", "--cut-list", "4294967296"},
       Kind::kUsage,
       "--cut-list needs a number of entries"},
      {{"configure", "--user", "u"}, Kind::kUsage, "configure needs --user and --conduit"},
      {{"configure", "--user", han, "--conduit", "c"},
       Kind::kUsage,
       "names must be ones the code page can hold"},
      {{"configure", "--user", "u", "--conduit", "c", "--cancel", "--choice", "1"},
       Kind::kUsage,
       "--cancel goes alone"},
      {{"configure", "--user", "u", "--conduit", "c", "--default"},
       Kind::kUsage,
       "--default goes with --choice"},
      {{"configure", "--user", "u", "--conduit", "c", "--choice", "4"},
       Kind::kUsage,
       "--choice needs 0, 1, 2 or 3"},
      {{"register", "--name", "n", "--library", "l.so", "--directory", "d"},
       Kind::kUsage,
       "register needs --creator"},
      {{"register", "--name", han, "--library", "missing.so", "--directory", "d", "--creator",
        "CCCC"},
       Kind::kFailure,
       "missing.so: no such library"},
      {{"register", "--name", "n", "--library", "missing\x1B[2J\xC3\xA9\\.so", "--directory", "d",
        "--creator", "CCCC"},
       Kind::kFailure,
       "missing\\u001B[2J\xC3\xA9\\\\.so: no such library"},
      {{"register", "--name", han, "--library", "l.so", "--directory", "d", "--creator", "CCCC"},
       Kind::kUsage,
       "names must be ones the code page can hold"},
  };
  for (const Case& c : cases) {
    const HostCommandLine line = Parse(c.args);
    // Streaming c.problem labels a failed kind check with the case it came from.
    EXPECT_EQ(line.kind, c.kind) << c.problem;
    EXPECT_EQ(line.problem, c.problem);
  }
}

TEST(HostArguments, AcceptedLinesGiveTheirRequest) {
  EXPECT_EQ(Parse({"--help"}).kind, Kind::kHelp);
  EXPECT_EQ(Parse({"-h", "sync"}).kind, Kind::kHelp);
  // Among a command's options, before anything refused, even where the
  // command's own options are missing.
  EXPECT_EQ(Parse({"sync", "--help"}).kind, Kind::kHelp);
  // Help still wins even though --conduit is missing and a refused --bogus comes after it.
  EXPECT_EQ(Parse({"configure", "--user", "u", "-h", "--bogus"}).kind, Kind::kHelp);
  // Help wins here before the missing library is resolved into a kFailure.
  EXPECT_EQ(Parse({"register", "--library", "missing.so", "--help"}).kind, Kind::kHelp);
  // A valued option takes the next argument whatever it holds.
  const HostCommandLine named = Parse({"sync", "--device", "--help"});
  // The --help that follows --device is taken as the folder's name, not as a request for usage.
  ASSERT_EQ(named.kind, Kind::kSync);
  EXPECT_EQ(named.sync.device, "--help");

  // Options come in any order. The UTF-8 user name comes back as a code-page string, checked
  // below.
  const HostCommandLine sync =
      Parse({"sync", "--kill-call", "9", "--user", "Ren\xC3\xA9", "--device", "/tmp/palm",
             "--fail-call", "3", "--device-full", "0", "--cut-list", "2"});
  ASSERT_EQ(sync.kind, Kind::kSync);
  EXPECT_EQ(sync.sync.device, "/tmp/palm");
  EXPECT_EQ(sync.sync.user, "Ren\xE9");
  EXPECT_EQ(sync.sync.faults.failCall, 3u);
  // A --device-full of 0 is accepted, whereas a --fail-call of 0 is refused in the table above.
  EXPECT_EQ(sync.sync.faults.deviceFullAfter, 0u);
  EXPECT_EQ(sync.sync.faults.cutListAfter, 2u);
  EXPECT_EQ(sync.sync.faults.killCall, 9u);

  const HostCommandLine asked = Parse({"configure", "--conduit", "Tabulyn", "--user", "Bob"});
  ASSERT_EQ(asked.kind, Kind::kConfigure);
  EXPECT_EQ(asked.configure.user, "Bob");
  EXPECT_EQ(asked.configure.conduit, "Tabulyn");
  // With neither --choice nor --cancel, the request is not scripted, so the dialog will ask.
  EXPECT_FALSE(asked.configure.scripted);

  // Here --default comes before --choice, which is accepted, and both land in the one answer.
  const HostCommandLine chosen =
      Parse({"configure", "--user", "Bob", "--conduit", "T", "--default", "--choice", "2"});
  ASSERT_EQ(chosen.kind, Kind::kConfigure);
  EXPECT_TRUE(chosen.configure.scripted);
  ASSERT_TRUE(chosen.configure.answer.has_value());
  EXPECT_EQ(chosen.configure.answer->choice, 2);
  EXPECT_TRUE(chosen.configure.answer->makeDefault);

  const HostCommandLine cancelled =
      Parse({"configure", "--user", "Bob", "--conduit", "T", "--cancel"});
  EXPECT_TRUE(cancelled.configure.scripted);
  // A --cancel is scripted but carries no answer.
  EXPECT_FALSE(cancelled.configure.answer.has_value());

  const HostCommandLine reg = Parse({"register", "--creator", "TBRL", "--directory", "tabrel",
                                     "--library", "libtabrel.so", "--name", "Tabulyn"});
  ASSERT_EQ(reg.kind, Kind::kRegister);
  // The fields of ConduitRegistration are name, library, directory and creator, with the library
  // as the resolver's absolute path.
  EXPECT_EQ(reg.conduit, (ConduitRegistration{"Tabulyn", "/opt/libtabrel.so", "tabrel", "TBRL"}));
}

}  // namespace
}  // namespace brevora::hotsync::host
