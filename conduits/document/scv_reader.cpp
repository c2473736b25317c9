#include "conduits/document/scv_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "formats/document/database_format.h"
#include "formats/document/scv_reader.h"

namespace brevora::scriv {
namespace {

namespace fmt = formats::document;

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<int64_t> ParseInteger(std::string_view line) {
  line = TrimBlanks(line);
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  if (line.empty() || line.size() > 19) return std::nullopt;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (ec != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return value;
}

// The conduit's number lines: whole numbers within each field's range, the
// flags as "1" or not; a refused line named in `problem`.
class ConduitNumbers : public fmt::ScvNumbers {
 public:
  explicit ConduitNumbers(std::string& problem) : problem_(problem) {}

  std::optional<int64_t> Integer(fmt::ScvField field, std::string_view text,
                                 std::size_t line) override {
    constexpr int64_t kWord = std::numeric_limits<uint16_t>::max();
    constexpr int64_t kByte = std::numeric_limits<uint8_t>::max();
    constexpr int64_t kMinLong = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMaxLong = std::numeric_limits<uint32_t>::max();
    switch (field) {
      case fmt::ScvField::kModified:  // read by the rules as "1" or not
      case fmt::ScvField::kHeaderPresent:
      case fmt::ScvField::kEditable:
        return text == "1" ? 1 : 0;
      case fmt::ScvField::kVersion:
      case fmt::ScvField::kLinkMethod:
      case fmt::ScvField::kLinkOption:
        return Number(text, line, 0, kWord);
      case fmt::ScvField::kServerSync:
        return Number(text, line, std::numeric_limits<int16_t>::min(), kWord);
      case fmt::ScvField::kCompression:
      case fmt::ScvField::kSearchMode:
        return Number(text, line, 0, kByte);
      case fmt::ScvField::kBookmarkCount:
        return Number(text, line, 0, kMaxLong);
      case fmt::ScvField::kPosition:
      case fmt::ScvField::kWordA:
      case fmt::ScvField::kWordB:
      case fmt::ScvField::kBookmarkOffset:
        return Number(text, line, kMinLong, kMaxLong);
    }
    return std::nullopt;
  }

  // Seconds: a decimal number ("." or "," before a fraction), rounded.
  std::optional<double> Seconds(std::string_view line, std::size_t number) override {
    std::string text(TrimBlanks(line));
    if (text.find('.') == std::string::npos) {
      if (const std::size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value < 0 ||
        std::llround(value) > int64_t{std::numeric_limits<uint32_t>::max()}) {
      problem_ = "line " + std::to_string(number) + " is not a link date.";
      return std::nullopt;
    }
    return static_cast<double>(std::llround(value));
  }

 private:
  std::optional<int64_t> Number(std::string_view text, std::size_t line, int64_t low,
                                int64_t high) {
    const auto value = ParseInteger(text);
    if (!value || *value < low || *value > high) {
      problem_ = "line " + std::to_string(line) + " is not a number from " + std::to_string(low) +
                 " to " + std::to_string(high) + ".";
      return std::nullopt;
    }
    return value;
  }

  std::string& problem_;
};

// The read, or nullopt with `problem` when the file is refused.
std::optional<fmt::ScvLines> ReadLines(std::string_view file, fmt::ScvExtent extent,
                                       std::string& problem) {
  ConduitNumbers numbers(problem);
  fmt::ScvRead read = fmt::ReadScvLines(file, fmt::kConduitScvRules, numbers, extent);
  switch (read.fault) {
    case fmt::ScvFault::kNone:
      return std::move(read.lines);
    case fmt::ScvFault::kEnded:
      problem = "the file ends at line " + std::to_string(read.faultLine) + ", inside its header.";
      break;
    case fmt::ScvFault::kMissingBookmarks:
      problem = "the file states " + std::to_string(read.lines.bookmarkCount) +
                " bookmarks but holds " + std::to_string(read.bookmarksHeld) + ".";
      break;
    case fmt::ScvFault::kNumber:
    case fmt::ScvFault::kNewerVersion:
      break;
  }
  return std::nullopt;
}

CDocumentHeader HeaderOf(const fmt::ScvLines& l) {
  CDocumentHeader header;
  if (!l.hasHeader) return header;
  header.modified = l.modified == 1;
  header.version = static_cast<uint16_t>(l.version);
  if (!l.more) return header;
  header.valid = true;
  if (l.hasLink) {
    header.linkMethod = static_cast<uint16_t>(l.linkMethod);
    header.linkPath = l.linkPath;
    header.linkDate = static_cast<uint32_t>(l.linkDate);
    header.linkOption = static_cast<uint16_t>(l.linkOption);
  }
  header.serverSync = l.serverSync != 0 ? 1 : 0;
  return header;
}

}  // namespace

std::optional<ScvHeader> ScvReader::ReadHeader(std::string& problem) const {
  const auto read = ReadLines(file_, fmt::ScvExtent::kToServerSync, problem);
  if (!read) return std::nullopt;
  return ScvHeader{read->hasHeader, HeaderOf(*read)};
}

std::optional<ScvDocument> ScvReader::Read(const ScvDefaults& defaults,
                                           std::string& problem) const {
  const auto read = ReadLines(file_, fmt::ScvExtent::kWhole, problem);
  if (!read) return std::nullopt;
  const fmt::ScvLines& l = *read;
  ScvDocument doc;
  doc.hasHeader = l.hasHeader;
  doc.header = HeaderOf(l);
  doc.text = file_.substr(l.textStart);
  doc.info.editable = defaults.writable ? 1 : 0;
  doc.info.firstName =
      defaults.fileName.substr(0, defaults.fileName.find('.')).substr(0, fmt::kMaxNameLength);
  if (!l.more) return doc;

  doc.info.version = doc.header.version;
  doc.info.editable = l.editable == 1 && defaults.writable ? 1 : 0;
  doc.info.compression = static_cast<uint8_t>(l.compression);
  doc.info.mode = static_cast<uint8_t>(l.searchMode);
  doc.info.firstName = l.firstName;
  doc.info.secondName = l.secondName;
  doc.info.position = static_cast<uint32_t>(l.position);
  // The words hold 16 bits: a larger number is kept as the largest they hold.
  const auto word = [](int64_t v) {
    return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 0xFFFF));
  };
  doc.info.wordA = word(l.wordA);
  doc.info.wordB = word(l.wordB);
  for (const fmt::ScvBookmarkLine& b : l.bookmarks) {
    doc.bookmarks.push_back({b.name, static_cast<uint32_t>(b.offset)});
  }
  doc.info.bookmarkCount = static_cast<uint32_t>(doc.bookmarks.size());
  return doc;
}

}  // namespace brevora::scriv
