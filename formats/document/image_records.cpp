/*
 * Builds the bytes of a handheld document's picture records. These are a bitmap file around
 * caller-supplied pixel rows, the record giving the picture count, and the chunked data records
 * carrying one picture. The local helpers write the bitmap headers' multi-byte fields
 * little-endian, while each chunk header's chunk count is written big-endian. ImageDataRecords
 * takes any byte span, such as BitmapFileImage's output, and cuts it into records of at most
 * kMaxChunkData data bytes behind a kChunkHeaderSize header.
 */
#include "formats/document/image_records.h"

#include <algorithm>
#include <cassert>

#include "formats/document/database_format.h"
#include "platform/bytes/big_endian.h"

namespace brevora::formats::document {
namespace {

void Little16(uint8_t* p, uint32_t v) {
  // Stores the low byte first; bits of v above 16 are dropped.
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Little32(uint8_t* p, uint32_t v) {
  Little16(p, v);
  Little16(p + 2, v >> 16);
}

}  // namespace

// Two bytes a pixel, rounded up to a multiple of four: width 3 gives 6, then (6 + 3) / 4 * 4 = 8
// bytes.
std::size_t BitmapStride(uint32_t width) { return (std::size_t{width} * 2 + 3) / 4 * 4; }

std::vector<uint8_t> BitmapFileImage(uint32_t width, uint32_t height,
                                     std::span<const uint8_t> rows) {
  // The rows must match stride times height exactly; only this assert checks it, and it vanishes
  // under NDEBUG.
  assert(rows.size() == BitmapStride(width) * height);
  std::vector<uint8_t> out(kBitmapBitsOffset + rows.size());
  uint8_t* p = out.data();
  p[0] = 'B';
  p[1] = 'M';
  // File size at offset 2 and pixel-data offset at 10; the bytes between stay zero from the
  // vector's value-initialization.
  Little32(p + 2, static_cast<uint32_t>(out.size()));
  Little32(p + 10, kBitmapBitsOffset);
  uint8_t* info = p + kBitmapFileHeaderSize;
  Little32(info, kBitmapInfoHeaderSize);
  Little32(info + 4, width);
  Little32(info + 8, height);  // positive: the rows run bottom-up
  Little16(info + 12, 1);
  Little16(info + 14, kBitmapBitsPerPixel);
  // The compression field is set to bit fields, so the three masks written right after the info
  // header define the colour channels.
  Little32(info + 16, kBitmapBitFields);
  Little32(info + 20, static_cast<uint32_t>(rows.size()));
  uint8_t* masks = info + kBitmapInfoHeaderSize;
  Little32(masks, kRedMask);
  Little32(masks + 4, kGreenMask);
  Little32(masks + 8, kBlueMask);
  std::copy(rows.begin(), rows.end(), p + kBitmapBitsOffset);
  return out;
}

std::vector<uint8_t> ImageListRecord(std::size_t count) {
  assert(count <= kMaxPictures);
  return {kImageListMark, static_cast<uint8_t>(count)};
}

std::vector<std::vector<uint8_t>> ImageDataRecords(std::string_view name,
                                                   std::span<const uint8_t> bitmap) {
  // Ceiling division with a floor of one, so an empty bitmap still yields one record holding a
  // bare header. A bitmap of kMaxChunkData + 1 bytes gives two chunks.
  const std::size_t chunks =
      std::max<std::size_t>(1, (bitmap.size() + kMaxChunkData - 1) / kMaxChunkData);
  // Too many chunks yield no records at all rather than a truncated picture.
  if (chunks > kMaxChunks) return {};
  // The name is cut at an embedded NUL or at kMaxPictureNameLength bytes, and the rest of its
  // header field stays zero.
  name = name.substr(0, std::min(name.find('\0'), kMaxPictureNameLength));
  std::vector<std::vector<uint8_t>> records;
  records.reserve(chunks);
  for (std::size_t i = 0; i < chunks; ++i) {
    const std::span<const uint8_t> piece = bitmap.subspan(
        i * kMaxChunkData, std::min(kMaxChunkData, bitmap.size() - i * kMaxChunkData));
    std::vector<uint8_t> record(kChunkHeaderSize + piece.size());
    record[0] = kImageChunkMark;
    std::copy(name.begin(), name.end(), record.begin() + kChunkNameOffset);
    record[kChunkIndexOffset] = static_cast<uint8_t>(i);
    bytes::StoreBigEndian16(record.data() + kChunkCountOffset, static_cast<uint16_t>(chunks));
    std::copy(piece.begin(), piece.end(), record.begin() + kChunkHeaderSize);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace brevora::formats::document
