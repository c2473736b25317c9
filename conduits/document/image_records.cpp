/*
 * Builds the byte images that hold a picture on the handheld: a bitmap file image of 16-bit rows,
 * the list record giving how many pictures follow, and the picture's data split into numbered
 * chunk records. BitmapFileImage writes a file header, an info header and three color masks ahead
 * of the rows, all little-endian. ImageDataRecords cuts a finished image into pieces, each behind
 * a header with a mark, the picture name, its index and the big-endian chunk count.
 */
#include "conduits/document/image_records.h"

#include <algorithm>
#include <cassert>

#include "conduits/document/document_db_format.h"
#include "platform/bytes/big_endian.h"

namespace brevora::scriv {
namespace {

namespace fmt = scriv_format;

// Stores the low 16 bits of v low byte first; higher bits are dropped.
void Little16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Two halves, low half first: 0x12345678 becomes 78 56 34 12.
void Little32(uint8_t* p, uint32_t v) {
  Little16(p, v);
  Little16(p + 2, v >> 16);
}

}  // namespace

// Each pixel takes 2 bytes and a row is rounded up to a multiple of 4: width 3 gives 6 bytes,
// padded to 8; width 0 gives 0.
std::size_t BitmapStride(uint32_t width) { return (std::size_t{width} * 2 + 3) / 4 * 4; }

std::vector<uint8_t> BitmapFileImage(uint32_t width, uint32_t height,
                                     std::span<const uint8_t> rows) {
  // The rows must already be padded to the stride and stacked bottom-up for the whole height.
  assert(rows.size() == BitmapStride(width) * height);
  std::vector<uint8_t> out(fmt::kBitmapBitsOffset + rows.size());
  uint8_t* p = out.data();
  p[0] = 'B';
  p[1] = 'M';
  // The file size counts the headers and the masks as well as the rows.
  Little32(p + 2, static_cast<uint32_t>(out.size()));
  Little32(p + 10, fmt::kBitmapBitsOffset);
  uint8_t* info = p + fmt::kBitmapFileHeaderSize;
  Little32(info, fmt::kBitmapInfoHeaderSize);
  Little32(info + 4, width);
  Little32(info + 8, height);  // positive: the rows run bottom-up
  Little16(info + 12, 1);
  Little16(info + 14, fmt::kBitmapBitsPerPixel);
  // The compression field names bit fields, so the three masks that follow give each channel's
  // bits.
  Little32(info + 16, fmt::kBitmapBitFields);
  // The image size is the padded row bytes, not width times height times 2.
  Little32(info + 20, static_cast<uint32_t>(rows.size()));
  uint8_t* masks = info + fmt::kBitmapInfoHeaderSize;
  Little32(masks, fmt::kRedMask);
  Little32(masks + 4, fmt::kGreenMask);
  Little32(masks + 8, fmt::kBlueMask);
  std::copy(rows.begin(), rows.end(), p + fmt::kBitmapBitsOffset);
  return out;
}

std::vector<uint8_t> ImageListRecord(std::size_t count) {
  assert(count <= fmt::kMaxPictures);
  return {fmt::kImageListMark, static_cast<uint8_t>(count)};
}

std::vector<std::vector<uint8_t>> ImageDataRecords(std::string_view name,
                                                   std::span<const uint8_t> bitmap) {
  // Rounds up, and an empty bitmap still makes one record with no data.
  const std::size_t chunks =
      std::max<std::size_t>(1, (bitmap.size() + fmt::kMaxChunkData - 1) / fmt::kMaxChunkData);
  // A picture needing too many chunks gives no records at all rather than a truncated set.
  if (chunks > fmt::kMaxChunks) return {};
  // The name ends at its first NUL (find gives npos when there is none) and is cut to the name
  // limit.
  name = name.substr(0, std::min(name.find('\0'), fmt::kMaxPictureNameLength));
  std::vector<std::vector<uint8_t>> records;
  records.reserve(chunks);
  for (std::size_t i = 0; i < chunks; ++i) {
    const std::span<const uint8_t> piece =
        bitmap.subspan(i * fmt::kMaxChunkData,
                       std::min(fmt::kMaxChunkData, bitmap.size() - i * fmt::kMaxChunkData));
    // The record starts zero-filled, so the name field is padded with zeros after a short name.
    std::vector<uint8_t> record(fmt::kChunkHeaderSize + piece.size());
    record[0] = fmt::kImageChunkMark;
    std::copy(name.begin(), name.end(), record.begin() + fmt::kChunkNameOffset);
    record[fmt::kChunkIndexOffset] = static_cast<uint8_t>(i);
    // The chunk count is big-endian, unlike the little-endian bitmap headers it carries.
    bytes::StoreBigEndian16(record.data() + fmt::kChunkCountOffset, static_cast<uint16_t>(chunks));
    std::copy(piece.begin(), piece.end(), record.begin() + fmt::kChunkHeaderSize);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace brevora::scriv
