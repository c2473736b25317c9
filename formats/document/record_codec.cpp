/*
 * Wraps the support library's CompressString and DecompressString for single text records.
 * Compression sizes its output for the worst case of two bytes per input byte, and the overloads
 * without a buffer copy the result into a fresh vector. Expansion writes into a buffer of the
 * records' expansionRoom and then refuses any text longer than their recordSize.
 */
#include "formats/document/record_codec.h"

#include <limits>
#include <stdexcept>

#include "conversions/tabrelc.h"

namespace brevora::formats::document {

std::span<const uint8_t> CompressRecord(std::span<const uint8_t> text,
                                        std::vector<uint8_t>& buffer) {
  // Every byte takes at most two (an escaped literal).
  if (text.size() > kMaxCompressibleText) {
    throw std::length_error("text record too long to compress");
  }
  // The buffer only grows, so reuse keeps its capacity. The returned span stays valid until the
  // buffer is resized or destroyed.
  if (buffer.size() < text.size() * 2) buffer.resize(text.size() * 2);
  const int32_t n = CompressString(text.data(), static_cast<int32_t>(text.size()), buffer.data(),
                                   static_cast<int32_t>(text.size() * 2));
  if (n < 0) throw std::runtime_error("text record could not be compressed");
  return std::span<const uint8_t>(buffer.data(), static_cast<std::size_t>(n));
}

std::vector<uint8_t> CompressRecord(std::span<const uint8_t> text) {
  std::vector<uint8_t> buffer;
  const auto out = CompressRecord(text, buffer);
  return std::vector<uint8_t>(out.begin(), out.end());
}

std::vector<uint8_t> CompressRecord(std::string_view text) {
  return CompressRecord(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<uint8_t>> ExpandRecord(std::span<const uint8_t> record,
                                                 const TextRecords& records) {
  // The record's length must fit the library's int32_t length.
  if (record.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  std::vector<uint8_t> out(records.expansionRoom);
  const int32_t n = DecompressString(record.data(), static_cast<int32_t>(record.size()), out.data(),
                                     static_cast<int32_t>(out.size()));
  // A negative count means a malformed record or one that ran past its room. A text within the
  // room but over recordSize is refused too, as 3,081 bytes are under the conduit's 3,072.
  if (n < 0 || static_cast<std::size_t>(n) > records.recordSize) return std::nullopt;
  out.resize(static_cast<std::size_t>(n));
  return out;
}

}  // namespace brevora::formats::document
