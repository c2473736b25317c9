// The .scv line reader under the desktop's and the conduit's rules, over the
// same files.
#include "formats/document/scv_reader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

#include "formats/document/scv_strict_numbers.h"
#include "formats/document/scv_writer.h"

namespace brevora::formats::document {
namespace {

// Whole numbers only: the desktop's Visual Basic conversions are its own
// (document/scv_reader.cpp) and read the files below the same way.
class PlainNumbers : public ScvNumbers {
 public:
  std::optional<int64_t> Integer(ScvField, std::string_view text, std::size_t) override {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
  }
  std::optional<double> Seconds(std::string_view text, std::size_t line) override {
    return Integer(ScvField::kPosition, text, line);
  }
};

// Lines 1 to 17.
std::string Head(std::string_view version, std::string_view count) {
  // Lines in order: flag 1, the version, 1 to go on, a link method of 0, a quoted path, date 7,
  // option 0, sync 0, editable 1, compression 2, mode 0, two quoted names, three zeros, then the
  // bookmark count.
  return "1\r\n" + std::string(version) +
         "\r\n1\r\n0\r\n\"C:\\a.doc\"\r\n7\r\n0\r\n0\r\n1\r\n2\r\n0\r\n\"Notes\"\r\n\"pw\"\r\n"
         "0\r\n0\r\n0\r\n" +
         std::string(count) + "\r\n";
}

std::string File(std::string_view version, std::string_view count, std::string_view pairs) {
  // Pairs ends each line with CR LF, so the added CR LF makes the empty separator line and
  // textStart should land on "text".
  return Head(version, count) + std::string(pairs) + "\r\ntext";
}

// Offsets run 0 to n-1. The name is used exactly as given, so any quotes or blanks come from the
// caller.
std::string Pairs(int n, std::string_view name) {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(name) + "\r\n" + std::to_string(i) + "\r\n";
  return out;
}

// Bookmark counts and names are checked only for a side that read without a fault (and, for the
// conduit, read a header).
struct Case {
  const char* what;
  std::string file;
  ScvFault desktopFault;
  ScvFault conduitFault;
  bool conduitHeader;
  std::size_t desktopBookmarks;
  std::size_t conduitBookmarks;
  std::string desktopName;  // of the first bookmark
  std::string conduitName;
};

// Among the cases: with 30 pairs the desktop keeps 25 (maxBookmarksKept) and the conduit keeps all
// 30. "  \"Long \"name\"…" gives the desktop "Long " (the text between the first two quotes),
// while the conduit drops every quote and keeps 16 bytes, "  Long name beyo". An offset of
// 4294967296 is one above the conduit's range. "Dear Ann" and an empty file are all text for the
// conduit, because the first line is no flag.
TEST(ScvReaderTest, DesktopAndConduitRulesOverTheSameFiles) {
  const Case cases[] = {
      {"a plain file", File("5", "1", Pairs(1, "\"Mark\"")), ScvFault::kNone, ScvFault::kNone, true,
       1, 1, "Mark", "Mark"},
      {"a first line that is no flag", "Dear Ann\r\n", ScvFault::kNumber, ScvFault::kNone, false, 0,
       0, "", ""},
      {"an empty file", "", ScvFault::kEnded, ScvFault::kNone, false, 0, 0, "", ""},
      {"a third line of 2", "1\r\n5\r\n2\r\ntext", ScvFault::kNumber, ScvFault::kNone, true, 0, 0,
       "", ""},
      {"a bookmark offset beyond 32 bits", File("5", "1", "\"B\"\r\n4294967296"), ScvFault::kNone,
       ScvFault::kNumber, true, 1, 0, "B", ""},
      {"a newer version", File("6", "0", ""), ScvFault::kNewerVersion, ScvFault::kNone, true, 0, 0,
       "", ""},
      {"30 bookmarks", File("5", "30", Pairs(30, "\"B\"")), ScvFault::kNone, ScvFault::kNone, true,
       25, 30, "B", "B"},
      {"a name with quotes inside",
       File("5", "1", Pairs(1, "  \"Long \"name\" beyond sixteen bytes\"")), ScvFault::kNone,
       ScvFault::kNone, true, 1, 1, "Long ", "  Long name beyo"},
      {"fewer pairs than stated", File("5", "3", Pairs(2, "\"B\"")), ScvFault::kNone,
       ScvFault::kNone, true, 2, 2, "B", "B"},
      {"a file ending inside the pairs", Head("5", "3") + "\"B\"\r\n1\r\n",
       ScvFault::kMissingBookmarks, ScvFault::kMissingBookmarks, true, 0, 0, "", ""},
  };
  for (const Case& c : cases) {
    PlainNumbers desktopNumbers;
    std::string problem;
    // StrictScvNumbers writes its refusal into `problem`, which the test does not check.
    StrictScvNumbers conduitNumbers(problem);
    const ScvRead desktop = ReadScvLines(c.file, kDesktopScvRules, desktopNumbers);
    const ScvRead conduit = ReadScvLines(c.file, kConduitScvRules, conduitNumbers);
    EXPECT_EQ(desktop.fault, c.desktopFault) << c.what;
    EXPECT_EQ(conduit.fault, c.conduitFault) << c.what;
    EXPECT_EQ(conduit.lines.hasHeader, c.conduitHeader) << c.what;
    if (desktop.fault == ScvFault::kNone) {
      ASSERT_EQ(desktop.lines.bookmarks.size(), c.desktopBookmarks) << c.what;
      if (c.desktopBookmarks > 0) {
        EXPECT_EQ(desktop.lines.bookmarks[0].name, c.desktopName) << c.what;
      }
      EXPECT_EQ(c.file.substr(desktop.lines.textStart), "text") << c.what;
    }
    if (conduit.fault == ScvFault::kNone && c.conduitHeader) {
      ASSERT_EQ(conduit.lines.bookmarks.size(), c.conduitBookmarks) << c.what;
      if (c.conduitBookmarks > 0) {
        EXPECT_EQ(conduit.lines.bookmarks[0].name, c.conduitName) << c.what;
      }
      EXPECT_EQ(c.file.substr(conduit.lines.textStart), "text") << c.what;
    }
    // With no header the whole file is text, starting at byte 0.
    if (!c.conduitHeader) {
      EXPECT_EQ(conduit.lines.textStart, 0u) << c.what;
    }
  }
}

TEST(ScvReaderTest, TheWriteRulesDifferInLinesSixAndThirteen) {
  struct WriteCase {
    ScvWriteRules rules;
    std::string_view date;
    std::string_view secondName;
  };
  // A date of 7.5 is written as fixed-point "7.5" by the desktop and cast to "7" by the conduit.
  // The name p"CR LF w loses its quote and gets two blanks, giving "p  w"; only the desktop quotes
  // it.
  const WriteCase cases[] = {{kDesktopScvWriteRules, "7.5", "\"p  w\""},
                             {kConduitScvWriteRules, "7", "p  w"}};
  for (const WriteCase& c : cases) {
    ScvLineWriter writer(c.rules);
    ScvHeadLines head;
    head.linkDate = 7.5;
    ASSERT_TRUE(writer.WriteHead(head));
    ScvInfoLines info;
    info.secondName = "p\"\r\nw";
    writer.WriteInfo(info);
    const std::string& bytes = writer.Bytes();
    EXPECT_NE(bytes.find("\r\n" + std::string(c.date) + "\r\n"), std::string::npos) << c.date;
    EXPECT_NE(bytes.find("\r\n" + std::string(c.secondName) + "\r\n"), std::string::npos);
  }
  ScvLineWriter writer(kDesktopScvWriteRules);
  ScvHeadLines head;
  // Infinity has no fixed-point form, so WriteHead refuses it before writing any line, leaving
  // Bytes empty.
  head.linkDate = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(writer.WriteHead(head));
  EXPECT_TRUE(writer.Bytes().empty());
}

}  // namespace
}  // namespace brevora::formats::document
