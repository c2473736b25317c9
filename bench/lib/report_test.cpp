// Report: the rows scripts/bench.sh reads, and which way a ratio goes.
#include "bench/lib/report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace brevora::bench {
namespace {

// Reads the file back byte for byte; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Report, AppendsOneTabSeparatedRowPerFigure) {
  const std::string path = std::string(std::getenv("TMPDIR")) + "/results.tsv";
  // The row written first must survive, which shows Report appends rather than truncating.
  std::ofstream(path) << "earlier\trow\n";
  Samples own, peer;
  // Samples are added out of order. A row lists best, median and worst, so this rate is written 3,
  // 2, 1 and the same samples under ms are written 1, 2, 3.
  for (const double v : {3.0, 1.0, 2.0}) own.Add(v);
  for (const double v : {4.0, 6.0, 5.0}) peer.Add(v);
  {
    // The file is read back only after this block ends and the Report is destroyed.
    Report report("pdb", path);
    report.Figure("read", own, "MB/s");
    // The tab and the newline in the name come out as spaces, which keeps the row a single line of
    // tab-separated fields.
    report.Figure("one\tvalue\nhere", 12.5, "ms");
    ::testing::internal::CaptureStdout();
    // For a rate the ratio is own best over peer best: 3 / 6 = 0.50. For a cost it is peer best
    // over own best: 4 / 1 = 4.00.
    report.Compare("read", own, "read()", peer, "MB/s");
    report.Compare("open", own, "open()", peer, "ms");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "  read: 3 MB/s against read() 6 MB/s: 0.50 x read()'s speed (best runs)\n"
              "  open: 1 ms against open() 4 ms: 4.00 x open()'s speed (best runs)\n");
  }
  // A rate's best is its largest value, a cost's its smallest.
  EXPECT_EQ(ReadAll(path),
            "earlier\trow\n"
            "pdb\tread\tMB/s\t3\t2\t1\t\t\n"
            "pdb\tone value here\tms\t12.5\t\t\t\t\n"
            "pdb\tread\tMB/s\t3\t2\t1\tread()\t6\n"
            "pdb\topen\tms\t1\t2\t3\topen()\t4\n");
}

// Lists the names in a folder, so the test can show that nothing was created there.
std::set<std::string> EntriesOf(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(Report, WithoutAResultsFileOnlyTheComparisonIsPrinted) {
  const std::string folder = std::getenv("TMPDIR");
  const std::set<std::string> before = EntriesOf(folder);
  Samples own, peer;
  own.Add(2.0);
  peer.Add(4.0);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  {
    // An empty path means no results file: the Figures write nothing and report nothing, and only
    // Compare prints.
    Report report("pdb", "");
    report.Figure("read", own, "MB/s");
    report.Figure("open", 1, "ms");
    report.Compare("read", own, "read()", peer, "MB/s");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "  read: 2 MB/s against read() 4 MB/s: 0.50 x read()'s speed (best runs)\n");
  EXPECT_EQ(EntriesOf(folder), before);
}

TEST(Report, AResultsFileThatCannotBeWrittenIsSaidOnce) {
  const std::string path = std::string(std::getenv("TMPDIR")) + "/no such folder/results.tsv";
  ::testing::internal::CaptureStderr();
  {
    // The folder does not exist, yet two Figures give a single error line.
    Report report("pdb", path);
    report.Figure("read", 1, "MB/s");
    report.Figure("open", 2, "ms");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "pdb: cannot write " + path + "\n");
}

TEST(Report, SpeedRatioIsAboveOneWhenFaster) {
  struct Case {
    double own, peer;
    const char* unit;
    double ratio;
  };
  // Units other than MB/s, including "ms a file", count as costs, so the ratio flips. A zero on
  // either side gives 0, never a division by zero.
  const Case cases[] = {
      {200, 100, "MB/s", 2.0},    {50, 100, "MB/s", 0.5}, {10, 20, "ms", 2.0},
      {30, 15, "ms a file", 0.5}, {0, 15, "ms", 0.0},     {15, 0, "MB/s", 0.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(Report::SpeedRatio(c.own, c.peer, c.unit), c.ratio) << c.unit;
}

TEST(Report, GroupsThousands) {
  // Commas go between each group of three digits counted from the right, and a minus sign stays
  // ahead of the first group.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {4096, "4,096"}, {1000000, "1,000,000"}, {-12345, "-12,345"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(Grouped(n), text);
}

}  // namespace
}  // namespace brevora::bench
