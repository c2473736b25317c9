#pragma once
// The handheld document databases: the suite's own document database (type
// "zIZU", creator "Scrv") and PalmDOC (type "TEXt", creator "REAd"). Numbers
// are unsigned and big-endian. The desktop program and the document conduit
// write the suite's database with different text records (TextRecords below:
// the desktop's records of one 2,048-character block, constant 1; the
// conduit's records of 3,072 bytes, constant 3); PalmDOC's records hold 4,096
// characters.
//
// Records, in order (the desktop gives each the attribute byte 8 and unique
// ids from 1; the conduit gives each the document's category):
//   header record   the document header: 16 bytes, then a 2-byte size per
//                   text record
//   text records    the text, PalmDOC-compressed when the header's
//                   compression byte is 2
//   image list      (conduit) 2 bytes: 2, the number of pictures
//   image data      (conduit) 36-byte chunk header, then at most 62,000 bytes
//                   of a picture's bitmap file image
//   bookmarks       20 bytes each: a 16-byte name, a 4-byte text position
// Every record after the text that is exactly 20 bytes long is a bookmark.
//
// Document header (the header record):
//   0  1  editable flag        1 editable, 0 not
//   1  1  compression          2 compressed, anything else stored plain
//   2  1  search mode / mode byte
//   3  1  the constant         1 (desktop, PalmDOC) or 3 (conduit)
//   4  4  text length          characters: the sum of the sizes
//   8  2  number of text records n
//   10 2  record size          2048, 3072 or 4096
//   12 4  position             the desktop's handheld database value (below
//                              2^31); the conduit carries it to and from the
//                              desktop file
//   16 2n size table           the size of each text record before compression
// A plain PalmDOC header begins 00 02 00 00 or 00 01 00 00: bytes 0 and 2 read
// as not editable and search mode 0.
//
// Bookmark record:
//   0  16 name: NUL-padded; the desktop writes at most 15 characters (at least
//         one NUL) and reads 15, the conduit reads all 16
//   16 4  offset, a character position in the text (below 2^31 for the desktop)
//
// Application-info block (conduit), 1020 bytes:
//   0     2  document version (5 when created)
//   2    32  first name, NUL-terminated
//   34   32  second name, NUL-terminated
//   66  320  reserved
//   386   2  info word A
//   388   2  info word B
//   390 363  reserved
//   753   1  modified flag
//   754   1  server-sync flag
//   755   1  reserved
//   756 256  linked office file path, NUL-terminated
//   1012  2  link sync method
//   1014  2  link option
//   1016  4  link date (seconds since 1899-12-30, local time)
// Older blocks of 400 and 636 bytes hold the same fields at other offsets
// (kOldBlocks); they are read into the 1020-byte layout, marked modified. The
// desktop program hands a server database object the 400-byte block
// (kServerBlock), every byte that is no field 0.
//
// Image data chunk header (36 bytes):
//   0  1  3
//   1 32  the picture's file name, at most 31 bytes, NUL-padded
//   33 1  the chunk's index within the picture, from 0
//   34 2  the picture's number of chunks
// A picture's bitmap file image is a Windows bitmap file of 16 bits per pixel
// (5-6-5, bit fields), rows bottom-up, each padded to a multiple of 4 bytes:
//   0  2  "BM"          2  4  file size       6 4  0        10 4  66
//   14 40 info header: 40, width, height, 1 plane, 16 bits, 3 (bit fields),
//         row size x height, then 16 bytes of 0
//   54 12 the masks 0xF800, 0x07E0, 0x001F          66 the rows
// (little-endian, as in any bitmap file).
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace brevora::formats::document {

// The text records of one writer of a database.
struct TextRecords {
  uint8_t constant;           // byte 3 of the document header
  uint16_t recordSize;        // the header's record size: the most text a record holds
  std::size_t expansionRoom;  // the room a compressed record is expanded into
};
// The desktop's suite database: a record per 2,048-character block.
inline constexpr TextRecords kDesktopTextRecords{1, 2048, 2048};
// PalmDOC, as the desktop reads and writes it.
inline constexpr TextRecords kPalmDocTextRecords{1, 4096, 4096};
// The conduit's suite database: 3,072-byte records, expanded into 3,840 bytes
// (more than 3,072 is refused).
inline constexpr TextRecords kConduitTextRecords{3, 3072, 3840};

inline constexpr std::string_view kDocType = "zIZU";
inline constexpr std::string_view kDocCreator = "Scrv";
inline constexpr std::string_view kPalmDocType = "TEXt";
inline constexpr std::string_view kPalmDocCreator = "REAd";
inline constexpr int32_t kDocRecordSize = kDesktopTextRecords.recordSize;
inline constexpr int32_t kPalmDocRecordSize = kPalmDocTextRecords.recordSize;
inline constexpr std::size_t kTextRecordSize = kConduitTextRecords.recordSize;

// The desktop's database and record attributes, and its header record's id.
inline constexpr uint16_t kDatabaseAttributes = 8;
inline constexpr uint8_t kRecordAttributes = 8;
inline constexpr int32_t kHeaderRecordID = 1;
// The conduit's database version.
inline constexpr uint16_t kDatabaseVersion = 5;

// Document header fields.
inline constexpr std::size_t kEditableOffset = 0;
inline constexpr std::size_t kCompressionOffset = 1;
inline constexpr std::size_t kModeOffset = 2;
inline constexpr std::size_t kConstantOffset = 3;
inline constexpr std::size_t kTextLengthOffset = 4;
inline constexpr std::size_t kRecordCountOffset = 8;
inline constexpr std::size_t kRecordSizeOffset = 10;
inline constexpr std::size_t kPositionOffset = 12;
inline constexpr std::size_t kHeaderRecordSize = 16;
inline constexpr std::size_t kSizeTableOffset = kHeaderRecordSize;
// The compression flag that marks compressed text records.
inline constexpr uint8_t kCompressedFlag = 2;

// Bookmark records.
inline constexpr std::size_t kBookmarkNameSize = 16;
inline constexpr std::size_t kBookmarkNameLength = 15;  // what the desktop writes and reads
inline constexpr std::size_t kBookmarkOffsetOffset = 16;
inline constexpr std::size_t kBookmarkRecordSize = 20;
// The most bookmarks the desktop takes.
inline constexpr int kMaxBookmarkRecords = 25;

// Application-info block.
inline constexpr std::size_t kBlockSize = 1020;
inline constexpr uint16_t kDocumentVersion = 5;
inline constexpr std::size_t kVersionOffset = 0;
inline constexpr std::size_t kFirstNameOffset = 2;
inline constexpr std::size_t kSecondNameOffset = 34;
inline constexpr std::size_t kNameSize = 32;
inline constexpr std::size_t kMaxNameLength = kNameSize - 1;
inline constexpr std::size_t kWordAOffset = 386;
inline constexpr std::size_t kWordBOffset = 388;
inline constexpr std::size_t kModifiedOffset = 753;
inline constexpr std::size_t kServerSyncOffset = 754;
inline constexpr std::size_t kLinkPathOffset = 756;
inline constexpr std::size_t kLinkPathSize = 256;
inline constexpr std::size_t kMaxLinkPathLength = kLinkPathSize - 1;
inline constexpr std::size_t kLinkMethodOffset = 1012;
inline constexpr std::size_t kLinkOptionOffset = 1014;
inline constexpr std::size_t kLinkDateOffset = 1016;
static_assert(kLinkDateOffset + 4 == kBlockSize);
static_assert(kLinkPathOffset + kLinkPathSize == kLinkMethodOffset);

// Where an older block keeps the fields (the version and the names are where
// they are in the current one).
struct OldBlock {
  std::size_t size;
  std::size_t wordA, wordB, modified, serverSync, linkPath, linkMethod, linkOption, linkDate;
};
inline constexpr OldBlock kOldBlocks[] = {
    {400, 76, 78, 133, 134, 136, 392, 394, 396},
    {636, 194, 196, 369, 370, 372, 628, 630, 632},
};
// The block the desktop program hands a server database object.
inline constexpr const OldBlock& kServerBlock = kOldBlocks[0];
static_assert(kServerBlock.size == 400 && kServerBlock.linkDate + 4 == kServerBlock.size);
static_assert(kServerBlock.linkPath + kLinkPathSize == kServerBlock.linkMethod);

// Image records.
inline constexpr uint8_t kImageListMark = 2;
inline constexpr std::size_t kImageListSize = 2;
inline constexpr std::size_t kMaxPictures = 255;
inline constexpr uint8_t kImageChunkMark = 3;
inline constexpr std::size_t kChunkNameOffset = 1;
inline constexpr std::size_t kChunkNameSize = 32;
inline constexpr std::size_t kMaxPictureNameLength = kChunkNameSize - 1;
inline constexpr std::size_t kChunkIndexOffset = 33;
inline constexpr std::size_t kChunkCountOffset = 34;
inline constexpr std::size_t kChunkHeaderSize = 36;
inline constexpr std::size_t kMaxChunkData = 62000;
inline constexpr std::size_t kMaxChunks = 256;
static_assert(kChunkCountOffset + 2 == kChunkHeaderSize);

// The bitmap file image of a picture.
inline constexpr std::size_t kBitmapFileHeaderSize = 14;
inline constexpr std::size_t kBitmapInfoHeaderSize = 40;
inline constexpr std::size_t kBitmapMasksSize = 12;
inline constexpr std::size_t kBitmapBitsOffset =
    kBitmapFileHeaderSize + kBitmapInfoHeaderSize + kBitmapMasksSize;
inline constexpr uint16_t kBitmapBitsPerPixel = 16;
inline constexpr uint32_t kBitmapBitFields = 3;
inline constexpr uint32_t kRedMask = 0xF800;
inline constexpr uint32_t kGreenMask = 0x07E0;
inline constexpr uint32_t kBlueMask = 0x001F;
static_assert(kBitmapBitsOffset == 66);

}  // namespace brevora::formats::document
