/*
 * Converts the .scv number lines the conduit's way and records why a line is refused. For each
 * field, Integer either maps a flag to 1 or 0 or passes the text to Number, which parses it with
 * ParseInteger and checks it against that field's range. Seconds parses the link date as a double
 * and rounds it. A refused line returns nullopt after writing a message into the caller's
 * `problem` string; a later refusal overwrites an earlier one.
 */
#include "formats/document/scv_strict_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace brevora::formats::document {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Blanks and one leading "+" are stripped first, so " +42 " reads as 42. Text longer than 19
// characters is refused before from_chars, since no int64 needs more digits than that.
std::optional<int64_t> ParseInteger(std::string_view line) {
  line = TrimBlanks(line);
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  if (line.empty() || line.size() > 19) return std::nullopt;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (ec != std::errc() || end != line.data() + line.size()) return std::nullopt;
  return value;
}

}  // namespace

// The ranges are 0 to 65535 for a word, 0 to 255 for a byte and -2147483648 to 4294967295 for a
// long. For example, a bookmark offset of 4294967296 is one above kMaxLong and is refused.
std::optional<int64_t> StrictScvNumbers::Integer(ScvField field, std::string_view text,
                                                 std::size_t line) {
  constexpr int64_t kWord = std::numeric_limits<uint16_t>::max();
  constexpr int64_t kByte = std::numeric_limits<uint8_t>::max();
  constexpr int64_t kMinLong = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMaxLong = std::numeric_limits<uint32_t>::max();
  switch (field) {
    case ScvField::kModified:  // read by the rules as "1" or not
    case ScvField::kHeaderPresent:
    case ScvField::kEditable:
      // Flag lines are never refused and are not trimmed: only the exact text "1" gives 1, so " 1"
      // or "2" gives 0.
      return text == "1" ? 1 : 0;
    case ScvField::kVersion:
    case ScvField::kLinkMethod:
    case ScvField::kLinkOption:
      return Number(text, line, 0, kWord);
    case ScvField::kServerSync:
      return Number(text, line, std::numeric_limits<int16_t>::min(), kWord);
    case ScvField::kCompression:
    case ScvField::kSearchMode:
      return Number(text, line, 0, kByte);
    case ScvField::kBookmarkCount:
      return Number(text, line, 0, kMaxLong);
    case ScvField::kPosition:
    case ScvField::kWordA:
    case ScvField::kWordB:
    case ScvField::kBookmarkOffset:
      return Number(text, line, kMinLong, kMaxLong);
  }
  // Reached only for a value outside ScvField.
  return std::nullopt;
}

// The first comma becomes the decimal point only when the text has no ".": "7,5" reads as 7.5,
// which std::round takes to 8. Text that is empty, not finite, negative, or above 4294967295 after
// rounding is refused, so "4294967295.5" is refused.
std::optional<double> StrictScvNumbers::Seconds(std::string_view line, std::size_t number) {
  std::string text(TrimBlanks(line));
  if (text.find('.') == std::string::npos) {
    if (const std::size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value) || value < 0 ||
      // Compared as a double: a value beyond every integer type must not be
      // rounded into one first.
      std::round(value) > static_cast<double>(std::numeric_limits<uint32_t>::max())) {
    problem_ = "line " + std::to_string(number) + " is not a link date.";
    return std::nullopt;
  }
  return std::round(value);
}

std::optional<int64_t> StrictScvNumbers::Number(std::string_view text, std::size_t line,
                                                int64_t low, int64_t high) {
  const auto value = ParseInteger(text);
  if (!value || *value < low || *value > high) {
    problem_ = "line " + std::to_string(line) + " is not a number from " + std::to_string(low) +
               " to " + std::to_string(high) + ".";
    return std::nullopt;
  }
  return value;
}

}  // namespace brevora::formats::document
