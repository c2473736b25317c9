/*
 * Turns numbers into byte strings through the tabrelc helpers, reads a decimal back from
 * ORX_BitAnd, and adds 16-bit values with a range check. Any value out of range raises a runtime
 * error instead of wrapping.
 */
#include "core/number_text.h"

#include <cmath>

#include "conversions/tabrelc.h"
#include "platform/error/error.h"

namespace brevora::core {

std::string BigEndianBytes32(double value) {
  if (!std::isfinite(value)) RaiseRuntimeError(6);
  const double whole = std::nearbyint(value);  // halves to even, as CLng rounds
  // The range allows both signed and unsigned 32-bit readings: 4294967295 and -1 both become the
  // bits 0xFFFFFFFF.
  if (whole < -2147483648.0 || whole > 4294967295.0) RaiseRuntimeError(6);
  const auto bits = static_cast<uint32_t>(static_cast<int64_t>(whole));
  char bytes[4];
  FlipDWordToStr(static_cast<int32_t>(bits), bytes);
  return std::string(bytes, 4);
}

std::string BigEndianBytes16(int32_t value) {
  char bytes[2];
  FlipWordToStr(value, bytes);
  return std::string(bytes, 2);
}

std::string ByteChar(int32_t value) {
  if (value < 0 || value > 255) RaiseRuntimeError(5);
  return std::string(1, static_cast<char>(static_cast<unsigned char>(value)));
}

double BitAndDecimal(std::string_view a, std::string_view b) {
  const std::string left(a), right(b);
  char buffer[20] = {};
  ORX_BitAnd(left.c_str(), right.c_str(), buffer);
  double result = 0;
  // Only the leading decimal digits count. The zeroed 20-byte buffer ends the scan at a NUL, so
  // "12a" gives 12 and empty output gives 0.
  for (size_t i = 0; i < sizeof buffer && buffer[i] != '\0'; ++i) {
    if (buffer[i] < '0' || buffer[i] > '9') break;
    result = result * 10 + (buffer[i] - '0');
  }
  return result;
}

void AddChecked(int16_t& value, int16_t amount) {
  const int32_t sum = int32_t{value} + int32_t{amount};
  // The sum is made in 32 bits, so 32767 + 1 = 32768 is caught and the value is left unchanged.
  if (sum < INT16_MIN || sum > INT16_MAX) RaiseRuntimeError(6);
  value = static_cast<int16_t>(sum);
}

}  // namespace brevora::core
