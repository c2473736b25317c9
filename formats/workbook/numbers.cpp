/*
 * Turns the workbook's decimal texts into numbers and back. ParseInteger is the strict base. The
 * fixed-width parsers run it through InRange and cast the result to their field, so a 16- or
 * 32-bit field takes both its signed and its unsigned spelling. LeadingDecimal is a separate,
 * lenient reader of whatever number starts a text. AppendDecimal and AppendDesktopNumber write
 * numbers in plain digits, the latter handing fractions and large values to FormatDouble.
 */
#include "formats/workbook/numbers.h"

#include <charconv>
#include <cmath>

#include "platform/automation/convert.h"

namespace brevora::formats::workbook {

// Anything the digit loop does not consume, such as blanks, a sign or another character, falls
// through to the checked parse below.
std::optional<int64_t> ParseInteger(std::string_view text) {
  // Plain digits, nearly every number of a header, need no more.
  if (!text.empty() && text.size() <= 18) {
    int64_t value = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      value = value * 10 + (text[i] - '0');
    if (i == text.size()) return value;
  }
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Only spaces are trimmed. A '+' is removed because std::from_chars does not take one, while a
  // '-' stays in `text` for it to read. So "+5" gives 5 and " -12 " gives -12, but "+-5" and "--5"
  // are refused.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  const bool minus = !text.empty() && text.front() == '-';
  if (plus && minus) return std::nullopt;
  const std::string_view digits = minus ? text.substr(1) : text;
  // At most 18 digits: every such number fits, and none of this conduit's
  // fields takes a longer one.
  if (digits.empty() || digits.size() > 18 || digits.front() < '0' || digits.front() > '9')
    return std::nullopt;
  int64_t value = 0;
  // The whole remaining text must be consumed, so "12 3" or "1x" fail instead of reading 12 or 1.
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
  // The cast wraps a negative value modulo 2^32, so "-1" gives 4294967295, the same as its
  // unsigned spelling.
  const auto v = InRange(text, INT32_MIN, UINT32_MAX);
  if (!v) return std::nullopt;
  return static_cast<uint32_t>(*v);
}

std::optional<uint16_t> ParseWord(std::string_view text) {
  // Here "-1" likewise gives 65535.
  const auto v = InRange(text, INT16_MIN, UINT16_MAX);
  if (!v) return std::nullopt;
  return static_cast<uint16_t>(*v);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// `consumed` counts from the start of `text`, blanks and sign included: "  -7," gives -7 with
// consumed 4.
std::optional<double> LeadingDecimal(std::string_view text, std::size_t* consumed) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Plain digits, the usual case, need no more.
  std::size_t end = i;
  uint64_t whole = 0;
  // At most 15 digits are summed, which a uint64_t and a double both hold exactly. A 16th digit, a
  // '.' or an exponent letter after them sends the text to the full parse, which starts again at
  // the same `i`.
  while (end < text.size() && end - i < 15 && IsDigit(text[end]))
    whole = whole * 10 + (text[end++] - '0');
  if (end > i &&
      (end == text.size() || !(IsDigit(text[end]) || text[end] == '.' || text[end] == 'E' ||
                               text[end] == 'e' || text[end] == 'D' || text[end] == 'd'))) {
    if (consumed) *consumed = end;
    return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
  }
  // The longest prefix of the form digits [. digits] [E [sign] digits].
  std::string number;
  while (i < text.size() && IsDigit(text[i])) number += text[i++];
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && IsDigit(text[i])) number += text[i++];
  }
  // No digits at all, as in a lone "." or a bare sign, reads as 0 with nothing consumed rather
  // than failing.
  if (number.empty() || number == ".") {
    if (consumed) *consumed = 0;
    return 0;
  }
  // D counts as an exponent letter like E and is rewritten as "e" for std::from_chars. The
  // exponent is taken only when a digit follows, so "2E" reads 2 with consumed stopping before the
  // E, and "1.5D3" reads 1500.
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) exponent += text[j++];
      number += exponent;
      i = j;
    }
  }
  if (consumed) *consumed = i;
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small to tell from 0 reads as 0; too big for a double is an overflow
    // (an infinity would be saved as a text no reader takes for a number).
    if (number.find("e-") == std::string::npos) return std::nullopt;
    value = 0;
  }
  return negative ? -value : value;
}

void AppendDecimal(std::string& out, int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendDesktopNumber(std::string& out, double value) {
  // Whole values below 10^15 go through int64_t, so 3.0 is written "3" and -0.0 "0"; fractions,
  // 10^15 and up, infinities and NaN go to FormatDouble.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15) {
    AppendDecimal(out, static_cast<int64_t>(value));
  } else {
    out += FormatDouble(value);
  }
}

}  // namespace brevora::formats::workbook
