/*
 * Reads the header lines of a desktop document file into a ScvRead, under rules that differ by
 * reader; kConduitScvRules holds the conduit's. ReadScvLines builds a Lines helper over the file
 * and runs ReadLines, which takes each field in file order and passes every numeric line to the
 * caller's ScvNumbers. The first fault stops the read and is stored with its line number, so
 * fields read before it keep their values. textStart follows the header as it is read, ending past
 * the separator line when the whole header is taken.
 */
#include "formats/document/scv_reader.h"

#include "formats/document/database_format.h"
#include "formats/document/line_cursor.h"
#include "formats/document/scv_format.h"

namespace brevora::formats::document {

// The conduit reads a header only when the first line is a flag, takes flag lines as 1 or not,
// caps neither the version nor the kept bookmark count, and drops quotes from bookmark names.
const ScvReadRules kConduitScvRules{
    .headerOnlyAfterFlag = true,
    .flagsAreOneOrNot = true,
    .maxVersion = std::numeric_limits<int64_t>::max(),
    .maxBookmarksKept = kUncut,
    .bookmarkNames = ScvBookmarkNames::kQuotesDropped,
    .maxLinkPath = kMaxLinkPathLength,
    .maxName = kMaxNameLength,
    .maxBookmarkName = kMaxBookmarkName,
};

namespace {

// The line without its double quotes, cut to `limit` bytes.
std::string Unquoted(std::string_view line, std::size_t limit) {
  std::string text;
  for (char c : line) {
    // Every double quote is dropped wherever it stands, before the cut: a quoted Notes with limit
    // 3 gives Not.
    if (c != kQuote) text += c;
  }
  if (text.size() > limit) text.resize(limit);
  return text;
}

// The text between the first pair of double quotes of the line without its
// leading and trailing blanks (to the end when the closing one is missing); an
// unquoted line as it is.
std::string BetweenFirstQuotes(std::string_view line, std::size_t limit) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // A non-blank was found, so find_last_not_of cannot fail and the trim is well formed.
  line = line.substr(first, line.find_last_not_of(' ') - first + 1);
  if (line.front() == kQuote) {
    line.remove_prefix(1);
    // With no closing quote find gives npos, and substr then keeps the rest of the line.
    line = line.substr(0, line.find(kQuote));
  }
  return std::string(line.substr(0, limit));
}

// The lines in order, counted, with the first fault kept.
class Lines {
 public:
  Lines(std::string_view file, const ScvReadRules& rules, ScvNumbers& numbers, ScvRead& read)
      : cursor_(file), rules_(rules), numbers_(numbers), read_(read) {}

  std::optional<std::string_view> Next() {
    auto line = cursor_.Next();
    // The count rises even past the end, so a kEnded fault names the line after the last one.
    ++number_;
    if (!line) Fault(ScvFault::kEnded);
    return line;
  }
  bool Integer(ScvField field, int64_t& out) {
    const auto line = Next();
    if (!line) return false;
    // Under this rule any flag line other than exactly "1" reads as 0 and never faults.
    if (rules_.flagsAreOneOrNot && IsFlag(field)) {
      out = *line == "1" ? 1 : 0;
      return true;
    }
    const auto value = numbers_.Integer(field, *line, number_);
    if (!value) return Fault(ScvFault::kNumber);
    out = *value;
    return true;
  }
  bool Seconds(double& out) {
    const auto line = Next();
    if (!line) return false;
    const auto value = numbers_.Seconds(*line, number_);
    if (!value) return Fault(ScvFault::kNumber);
    out = *value;
    return true;
  }
  bool Text(std::size_t limit, std::string& out) {
    const auto line = Next();
    if (!line) return false;
    out = Unquoted(*line, limit);
    return true;
  }
  // Returns false so callers can return its result directly. Each call overwrites the stored
  // fault, but ReadLines stops at the first.
  bool Fault(ScvFault fault) {
    read_.fault = fault;
    read_.faultLine = number_;
    return false;
  }

  LineCursor& cursor() { return cursor_; }

 private:
  static bool IsFlag(ScvField field) {
    return field == ScvField::kModified || field == ScvField::kHeaderPresent ||
           field == ScvField::kEditable;
  }

  LineCursor cursor_;
  const ScvReadRules& rules_;
  ScvNumbers& numbers_;
  ScvRead& read_;
  std::size_t number_ = 0;
};

bool ReadLines(std::string_view file, const ScvReadRules& rules, ScvExtent extent, Lines& lines,
               ScvRead& read) {
  ScvLines& l = read.lines;
  // The first line is peeked with a separate cursor, so the main cursor still starts at line one.
  if (rules.headerOnlyAfterFlag) {
    LineCursor peek(file);
    const auto first = peek.Next();
    if (!first || (*first != "1" && *first != "0")) return true;  // all text
  }
  l.hasHeader = true;
  if (!lines.Integer(ScvField::kModified, l.modified)) return false;
  if (!lines.Integer(ScvField::kVersion, l.version)) return false;
  if (l.version > rules.maxVersion) return lines.Fault(ScvFault::kNewerVersion);
  int64_t present = 0;
  if (!lines.Integer(ScvField::kHeaderPresent, present)) return false;
  // Set here so that a header stopping at the present flag puts the text right after that line.
  l.textStart = lines.cursor().Position();
  if (present == 0) return true;
  l.more = true;
  // Link lines exist only from version 3 on. An older file goes from the present flag straight to
  // the server-sync flag.
  if (l.version >= kFirstVersionWithLink) {
    l.hasLink = true;
    if (!lines.Integer(ScvField::kLinkMethod, l.linkMethod) ||
        !lines.Text(rules.maxLinkPath, l.linkPath) || !lines.Seconds(l.linkDate) ||
        !lines.Integer(ScvField::kLinkOption, l.linkOption))
      return false;
  }
  if (!lines.Integer(ScvField::kServerSync, l.serverSync)) return false;
  // kToServerSync stops here, leaving the later fields unread and textStart as set after the
  // present flag.
  if (extent == ScvExtent::kToServerSync) return true;
  if (!lines.Integer(ScvField::kEditable, l.editable) ||
      !lines.Integer(ScvField::kCompression, l.compression) ||
      !lines.Integer(ScvField::kSearchMode, l.searchMode) ||
      !lines.Text(rules.maxName, l.firstName) || !lines.Text(rules.maxName, l.secondName) ||
      !lines.Integer(ScvField::kPosition, l.position) ||
      !lines.Integer(ScvField::kWordA, l.wordA) || !lines.Integer(ScvField::kWordB, l.wordB) ||
      !lines.Integer(ScvField::kBookmarkCount, l.bookmarkCount))
    return false;

  bool separatorRead = false;
  // A zero or negative count reads no bookmark lines.
  for (int64_t i = 0; i < l.bookmarkCount; ++i) {
    const auto name = lines.Next();
    if (!name) {
      // Records how many pairs were read before the file ran out.
      read.bookmarksHeld = static_cast<std::size_t>(i);
      return lines.Fault(ScvFault::kMissingBookmarks);
    }
    if (name->empty()) {  // the separator: fewer pairs than stated
      separatorRead = true;
      break;
    }
    ScvBookmarkLine bookmark;
    bookmark.name = rules.bookmarkNames == ScvBookmarkNames::kBetweenFirstQuotes
                        ? BetweenFirstQuotes(*name, rules.maxBookmarkName)
                        : Unquoted(*name, rules.maxBookmarkName);
    if (!lines.Integer(ScvField::kBookmarkOffset, bookmark.offset)) return false;
    // Pairs past maxBookmarksKept are still read, so the cursor reaches the separator, but they
    // are not kept.
    if (static_cast<uint64_t>(i) < rules.maxBookmarksKept)
      l.bookmarks.push_back(std::move(bookmark));
  }
  const LineCursor& cursor = lines.cursor();
  // When the separator ended the loop it has already been consumed. Otherwise TextStart skips one
  // empty line if present, working on a copy so this cursor does not move.
  l.textStart = separatorRead ? cursor.Position() : TextStart(cursor);
  return true;
}

}  // namespace

ScvRead ReadScvLines(std::string_view file, const ScvReadRules& rules, ScvNumbers& numbers,
                     ScvExtent extent) {
  ScvRead read;
  Lines lines(file, rules, numbers, read);
  // The result is not needed because any fault is already stored in read.
  ReadLines(file, rules, extent, lines, read);
  return read;
}

}  // namespace brevora::formats::document
