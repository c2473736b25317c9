/*
 * Checks ParseProgramArguments against a table of argument lines, each with the kind, operands and
 * problem it must give. The rows cover the empty line, "-" alone, "--" ending the options (given
 * twice too), help before an unknown option and the reverse, and "-help" taken as unknown rather
 * than as help.
 */
#include "frontend/brevora/program_arguments.h"

#include <gtest/gtest.h>

namespace brevora::frontend::program {
namespace {

using Kind = ProgramArguments::Kind;

TEST(ProgramArguments, OperandsGoOnAndOptionsAreHelpOrRefused) {
  struct Case {
    std::vector<std::string> args;
    Kind kind;
    std::vector<std::string> operands;
    std::string problem;
  };
  // Each help or refused row expects no operands, even where an operand came before the option.
  const Case cases[] = {
      {{}, Kind::kRun, {}, ""},
      {{"Budget.tbr"}, Kind::kRun, {"Budget.tbr"}, ""},
      {{"SERVERCONDUIT=Office", "/tmp/a b.tbr"},
       Kind::kRun,
       {"SERVERCONDUIT=Office", "/tmp/a b.tbr"},
       ""},
      {{"-"}, Kind::kRun, {"-"}, ""},
      {{"--", "-notes.txt"}, Kind::kRun, {"-notes.txt"}, ""},
      {{"a.txt", "--", "--help"}, Kind::kRun, {"a.txt", "--help"}, ""},
      {{"--", "--"}, Kind::kRun, {"--"}, ""},
      {{"-h"}, Kind::kHelp, {}, ""},
      {{"--help"}, Kind::kHelp, {}, ""},
      {{"a.txt", "--help"}, Kind::kHelp, {}, ""},
      {{"--help", "--bogus"}, Kind::kHelp, {}, ""},
      {{"--bogus"}, Kind::kUsage, {}, "unknown option --bogus"},
      {{"--bogus", "--help"}, Kind::kUsage, {}, "unknown option --bogus"},
      {{"a.txt", "-x"}, Kind::kUsage, {}, "unknown option -x"},
      {{"-help"}, Kind::kUsage, {}, "unknown option -help"},
  };
  for (const Case& c : cases) {
    // The printed arguments tag each failed expectation, so a failing row can be told from the
    // others.
    const std::string line = ::testing::PrintToString(c.args);
    const ProgramArguments parsed = ParseProgramArguments(c.args);
    EXPECT_EQ(parsed.kind, c.kind) << line;
    EXPECT_EQ(parsed.operands, c.operands) << line;
    EXPECT_EQ(parsed.problem, c.problem) << line;
  }
}

}  // namespace
}  // namespace brevora::frontend::program
