/*
 * Checks ParseCommandLine against a table of argument lists, each with its expected kind, action
 * and problem text. The rows cover precedence between start, stop and help, substring matches and
 * refused arguments.
 */
#include "remote/receiver_command_line.h"

#include <gtest/gtest.h>

namespace brevora::remote {
namespace {

using Kind = ReceiverCommandLine::Kind;

TEST(ReceiverCommandLine, TakesStartStopAndHelpAndRefusesTheRest) {
  // The problem text is empty in every row that is not kUsage.
  struct Case {
    std::vector<std::string> args;
    Kind kind;
    StartupAction action;
    std::string problem;
  };
  // The usage rows pin the exact problem text, so any change to its wording must change them too;
  // for kUsage and kHelp the action stays kShow.
  const Case cases[] = {
      {{}, Kind::kRun, StartupAction::kShow, ""},
      {{"-start"}, Kind::kRun, StartupAction::kStart, ""},
      {{"-stop"}, Kind::kRun, StartupAction::kStop, ""},
      {{"-stop", "-start"}, Kind::kRun, StartupAction::kStart, ""},  // -start wins wherever it is
      {{"x-starty"}, Kind::kRun, StartupAction::kStart, ""},         // anywhere in an argument
      {{"--stop"}, Kind::kRun, StartupAction::kStop, ""},
      {{"-h"}, Kind::kHelp, StartupAction::kShow, ""},
      {{"--help"}, Kind::kHelp, StartupAction::kShow, ""},
      {{"-start", "--help"}, Kind::kHelp, StartupAction::kShow, ""},
      {{"--help", "--bogus"}, Kind::kHelp, StartupAction::kShow, ""},
      {{"--bogus"}, Kind::kUsage, StartupAction::kShow, "unknown option --bogus"},
      {{"--bogus", "--help"}, Kind::kUsage, StartupAction::kShow, "unknown option --bogus"},
      {{"-start", "-Stop"}, Kind::kUsage, StartupAction::kShow, "unknown option -Stop"},
      {{"start"}, Kind::kUsage, StartupAction::kShow, "unexpected argument start"},
      {{"COM3", "-start"}, Kind::kUsage, StartupAction::kShow, "unexpected argument COM3"},
      {{""}, Kind::kUsage, StartupAction::kShow, "unexpected argument "},
      {{"-"}, Kind::kUsage, StartupAction::kShow, "unexpected argument -"},
  };
  for (const Case& c : cases) {
    // The printed argument list names the failing row in each message, since the loop has no other
    // label.
    const std::string line = ::testing::PrintToString(c.args);
    const ReceiverCommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.kind, c.kind) << line;
    EXPECT_EQ(parsed.action, c.action) << line;
    EXPECT_EQ(parsed.problem, c.problem) << line;
  }
}

}  // namespace
}  // namespace brevora::remote
