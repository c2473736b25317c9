/*
 * Parses and writes the decimal integers of the conduit's texts. ParseInteger trims blanks,
 * accepts one optional sign and up to 18 digits, and converts with std::from_chars. The typed
 * parsers run it through InRange and then narrow, so signed spellings of unsigned fields wrap into
 * the unsigned type. AppendDecimal writes with std::to_chars.
 */
#include "conduits/workbook/numbers.h"

#include <charconv>

namespace brevora::tabrel {

std::optional<int64_t> ParseInteger(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // A '+' is stripped here because from_chars does not read one; a '-' is left in text for
  // from_chars, so "+-5" is refused below while "-5" is kept.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  const bool minus = !text.empty() && text.front() == '-';
  if (plus && minus) return std::nullopt;
  // digits skips the minus, so the check below refuses a second sign, a blank after the sign or an
  // empty number; 18 digits stay below the int64 limit of about 9.22e18.
  const std::string_view digits = minus ? text.substr(1) : text;
  // At most 18 digits: every such number fits, and none of this conduit's
  // fields takes a longer one.
  if (digits.empty() || digits.size() > 18 || digits.front() < '0' || digits.front() > '9')
    return std::nullopt;
  int64_t value = 0;
  // Parsing must use up every character: " 1 2" trims to "1 2", from_chars stops at the inner
  // blank, and the text is refused.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

namespace {

std::optional<int64_t> InRange(std::string_view text, int64_t low, int64_t high) {
  const auto value = ParseInteger(text);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int32_t> ParseInt32(std::string_view text) {
  const auto v = InRange(text, INT32_MIN, INT32_MAX);
  if (!v) return std::nullopt;
  return static_cast<int32_t>(*v);
}

std::optional<uint32_t> ParseUInt32(std::string_view text) {
  const auto v = InRange(text, 0, UINT32_MAX);
  if (!v) return std::nullopt;
  return static_cast<uint32_t>(*v);
}

std::optional<uint32_t> ParseDWord(std::string_view text) {
  // Example: "-1" passes the range and casts to 4294967295, the same bits as the unsigned
  // spelling.
  const auto v = InRange(text, INT32_MIN, UINT32_MAX);
  if (!v) return std::nullopt;
  return static_cast<uint32_t>(*v);
}

std::optional<uint16_t> ParseWord(std::string_view text) {
  // "-1" gives 65535, matching AppendWord, which writes 65535 back as -1.
  const auto v = InRange(text, INT16_MIN, UINT16_MAX);
  if (!v) return std::nullopt;
  return static_cast<uint16_t>(*v);
}

void AppendDecimal(std::string& out, int64_t value) {
  // 24 characters hold any int64 (at most 20 with the sign), so to_chars cannot run out of room.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

}  // namespace brevora::tabrel
