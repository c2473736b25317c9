/*
 * BigEndian16 and BigEndian32 keep their bytes most significant first and offer three views of
 * them. Bytes and SetBytes copy the bytes out or in, either in stored order or reversed. Value and
 * SetValue read and write them as an unsigned number, raising an overflow for values out of range.
 * Int32Image and SetInt32Image map between the bytes and the little-endian memory image of a
 * 32-bit integer, so a caller can treat the stored bytes as a native integer.
 */
#include "core/big_endian_number.h"

#include <algorithm>
#include <cmath>

#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::core {
namespace {

// Only order 1 keeps the stored order; every other order value reverses the bytes.
constexpr int kFileOrder = 1;

// Copies `stored` (most significant first) out in the given order.
template <std::size_t N>
std::vector<uint8_t> InOrder(const std::array<uint8_t, N>& stored, int order) {
  std::vector<uint8_t> out(stored.begin(), stored.end());
  if (order != kFileOrder) std::reverse(out.begin(), out.end());
  return out;
}

template <std::size_t N>
void FromOrder(std::array<uint8_t, N>& stored, int order, std::span<const uint8_t> bytes) {
  // Fewer than N bytes is an error, while bytes beyond the first N are ignored.
  if (bytes.size() < N) RaiseRuntimeError(kSubscriptOutOfRange);
  for (std::size_t i = 0; i < N; ++i) {
    // With N = 4 and a reversed order, bytes[0] lands in stored[3] and bytes[3] in stored[0].
    stored[order == kFileOrder ? i : N - 1 - i] = bytes[i];
  }
}

// The little-endian memory image of a 32-bit integer whose first bytes are `bytes`.
int32_t FromMemoryImage(const std::vector<uint8_t>& bytes) {
  uint32_t v = 0;
  // Byte i is shifted into bits 8i and up, and missing high bytes stay zero; for example {0x12,
  // 0x34} gives 0x3412.
  for (std::size_t i = 0; i < bytes.size() && i < 4; ++i) v |= uint32_t{bytes[i]} << (8 * i);
  return static_cast<int32_t>(v);
}

std::array<uint8_t, 4> MemoryImage(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

}  // namespace

std::vector<uint8_t> BigEndian16::Bytes(int order) const { return InOrder(bytes_, order); }

void BigEndian16::SetBytes(int order, std::span<const uint8_t> bytes) {
  FromOrder(bytes_, order, bytes);
}

// For example, the stored bytes {0x01, 0x02} give 258.
int32_t BigEndian16::Value() const { return int32_t{bytes_[0]} << 8 | bytes_[1]; }

void BigEndian16::SetValue(int32_t value) {
  // The accepted range is 0 to 65535; there is no wrapping.
  if (value < 0 || value > 0xFFFF) RaiseRuntimeError(kOverflow);
  bytes_ = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

int32_t BigEndian16::Int32Image(int order) const { return FromMemoryImage(Bytes(order)); }

void BigEndian16::SetInt32Image(int order, int32_t value) {
  const auto image = MemoryImage(value);
  // Only the two low bytes of the image are used, low byte first; for example, 0x1234 in order 1
  // stores {0x34, 0x12}, so Value then returns 0x3412.
  SetBytes(order, std::span<const uint8_t>(image.data(), 2));
}

std::vector<uint8_t> BigEndian32::Bytes(int order) const { return InOrder(bytes_, order); }

void BigEndian32::SetBytes(int order, std::span<const uint8_t> bytes) {
  FromOrder(bytes_, order, bytes);
}

// The value is returned as a double because results up to 4294967295 do not fit in int32_t.
double BigEndian32::Value() const {
  return static_cast<double>(uint32_t{bytes_[0]} << 24 | uint32_t{bytes_[1]} << 16 |
                             uint32_t{bytes_[2]} << 8 | uint32_t{bytes_[3]});
}

void BigEndian32::SetValue(double value) {
  // The negated test also refuses NaN.
  if (!(value >= 0.0 && value <= 4294967295.0)) RaiseRuntimeError(kOverflow);
  // The fraction is truncated toward zero, so 3.9 stores 3.
  const auto v = static_cast<uint32_t>(std::trunc(value));
  bytes_ = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

int32_t BigEndian32::Int32Image(int order) const { return FromMemoryImage(Bytes(order)); }

void BigEndian32::SetInt32Image(int order, int32_t value) { SetBytes(order, MemoryImage(value)); }

}  // namespace brevora::core
