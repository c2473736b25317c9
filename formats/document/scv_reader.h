#pragma once
// ReadScvLines: the header lines of a desktop document file held in memory
// (layout in scv_format.h), read in order, and where its text begins. The
// desktop program and the conduit read the same lines by different rules
// (ScvReadRules); each turns number lines into numbers its own way
// (ScvNumbers), and turns a fault into its own error.
//
// A bookmark count larger than the pairs the file holds (older writers stated
// 25 but wrote 24) ends at the empty separator line, which a name line never
// is. After the header exactly one empty line, the separator, is skipped.
// The file must outlive the result.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevora::formats::document {

// The number lines, named by what they hold.
enum class ScvField {
  kModified,        // line 1
  kVersion,         // line 2
  kHeaderPresent,   // line 3: 0 ends the header
  kLinkMethod,      // line 4
  kLinkOption,      // line 7
  kServerSync,      // line 8
  kEditable,        // line 9
  kCompression,     // line 10
  kSearchMode,      // line 11
  kPosition,        // line 14
  kWordA,           // line 15
  kWordB,           // line 16
  kBookmarkCount,   // line 17
  kBookmarkOffset,  // the second line of a pair
};

// One side's conversion of number lines: nullopt refuses the line (the side
// keeps why). `line` counts from 1.
class ScvNumbers {
 public:
  virtual ~ScvNumbers() = default;
  virtual std::optional<int64_t> Integer(ScvField field, std::string_view text,
                                         std::size_t line) = 0;
  // Line 6, the link date in seconds.
  virtual std::optional<double> Seconds(std::string_view text, std::size_t line) = 0;
};

enum class ScvBookmarkNames {
  kBetweenFirstQuotes,  // blanks trimmed, then the text between the first pair of quotes
  kQuotesDropped,       // the line without any double quote
};

struct ScvReadRules {
  // A first line other than "1" or "0" makes the whole file text, with no header.
  bool headerOnlyAfterFlag;
  // Lines 1, 3 and 9 are read as 1 when they are "1" and as 0 otherwise (so
  // line 3 ends the header unless it is "1"), not as numbers.
  bool flagsAreOneOrNot;
  // Versions above this one are refused.
  int64_t maxVersion;
  // Bookmark pairs beyond this many are read and skipped.
  std::size_t maxBookmarksKept;
  ScvBookmarkNames bookmarkNames;
  // Texts are cut to these many bytes.
  std::size_t maxLinkPath;
  std::size_t maxName;
  std::size_t maxBookmarkName;
};

inline constexpr std::size_t kUncut = std::numeric_limits<std::size_t>::max();

inline constexpr ScvReadRules kDesktopScvRules{
    .headerOnlyAfterFlag = false,
    .flagsAreOneOrNot = false,
    .maxVersion = 5,
    .maxBookmarksKept = 25,
    .bookmarkNames = ScvBookmarkNames::kBetweenFirstQuotes,
    .maxLinkPath = kUncut,
    .maxName = kUncut,
    .maxBookmarkName = kUncut,
};

// Filled in scv_reader.cpp from database_format.h's limits.
extern const ScvReadRules kConduitScvRules;

// How far to read.
enum class ScvExtent {
  kToServerSync,  // lines 1 to 8
  kWhole,
};

enum class ScvFault {
  kNone,
  kEnded,             // the file ends inside its header, at `faultLine`
  kNumber,            // ScvNumbers refused line `faultLine`
  kNewerVersion,      // line 2 is above maxVersion
  kMissingBookmarks,  // the file ends before `bookmarkCount` pairs
};

struct ScvBookmarkLine {
  std::string name;
  int64_t offset = 0;
};

// What was read; a field not read keeps its value here.
struct ScvLines {
  bool hasHeader = false;  // false: the file is all text
  int64_t modified = 0;
  int64_t version = 0;
  bool more = false;     // line 3 said lines 4 on follow
  bool hasLink = false;  // lines 4 to 7 were read (version 3 on)
  int64_t linkMethod = 0;
  std::string linkPath;
  double linkDate = 0;
  int64_t linkOption = 0;
  int64_t serverSync = 0;
  int64_t editable = 0;
  int64_t compression = 0;
  int64_t searchMode = 0;
  std::string firstName;
  std::string secondName;
  int64_t position = 0;
  int64_t wordA = 0;
  int64_t wordB = 0;
  int64_t bookmarkCount = 0;
  std::vector<ScvBookmarkLine> bookmarks;
  std::size_t textStart = 0;  // byte position of the text
};

struct ScvRead {
  ScvFault fault = ScvFault::kNone;
  std::size_t faultLine = 0;
  std::size_t bookmarksHeld = 0;  // kMissingBookmarks: the pairs the file holds
  ScvLines lines;
};

ScvRead ReadScvLines(std::string_view file, const ScvReadRules& rules, ScvNumbers& numbers,
                     ScvExtent extent = ScvExtent::kWhole);

}  // namespace brevora::formats::document
