// The handheld document's blocks and records byte for byte: the application
// block (new, and the two older lengths converted) and the image records.
#include <gtest/gtest.h>

#include <string>

#include "formats/document/document_app_info.h"
#include "formats/document/image_records.h"

namespace brevora::formats::document {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes the text's bytes without a terminator; the rest of the buffer stays as it was.
void Put(Bytes& b, std::size_t at, const std::string& text) {
  std::copy(text.begin(), text.end(), b.begin() + at);
}
// Most significant byte first, as in the block.
void Put16(Bytes& b, std::size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}
// High half first, so 0x01020304 lands as 01 02 03 04.
void Put32(Bytes& b, std::size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v >> 16));
  Put16(b, at + 2, static_cast<uint16_t>(v));
}

// A new block is 1020 zero bytes except the version 5, whose low byte is byte 1.
TEST(AppInfo, TheBlockOfANewDocumentIsZerosAndVersion5) {
  Bytes expected(1020, 0);
  expected[1] = 5;
  const DocumentAppInfo info = DocumentAppInfo::Defaults();
  EXPECT_EQ(Bytes(info.bytes().begin(), info.bytes().end()), expected);
}

TEST(AppInfo, FieldsStandAtTheirOffsetsBigEndian) {
  DocumentAppInfo info = DocumentAppInfo::Defaults();
  // Of these 42 characters only the first 31 are stored, so byte 33 stays NUL as the terminator.
  info.SetFirstName("A name longer than thirty-one bytes in all");
  info.SetSecondName("pw");
  info.SetWordA(0x1234);
  info.SetWordB(0xABCD);
  info.SetModified(true);
  info.SetServerSync(1);
  info.SetLinkPath("/home/al/report.doc");
  info.SetLinkMethod(2);
  info.SetLinkOption(3);
  info.SetLinkDate(0x01020304);
  Bytes expected(1020, 0);
  Put16(expected, 0, 5);
  Put(expected, 2, std::string("A name longer than thirty-one bytes in all").substr(0, 31));
  Put(expected, 34, "pw");
  Put16(expected, 386, 0x1234);
  Put16(expected, 388, 0xABCD);
  expected[753] = 1;
  expected[754] = 1;
  Put(expected, 756, "/home/al/report.doc");
  Put16(expected, 1012, 2);
  Put16(expected, 1014, 3);
  Put32(expected, 1016, 0x01020304);
  EXPECT_EQ(Bytes(info.bytes().begin(), info.bytes().end()), expected);

  // Parsing the expected bytes gives the fields back, with the name at its cut length.
  const auto back = DocumentAppInfo::Parse(expected);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->firstName(), "A name longer than thirty-one b");
  EXPECT_EQ(back->linkPath(), "/home/al/report.doc");
  EXPECT_EQ(back->linkDate(), 0x01020304u);
  EXPECT_TRUE(back->modified());
}

// Bytes outside every field, 100 and 500 in reserved ranges and 755 beside the flags, survive both
// parsing and the setters.
TEST(AppInfo, ReservedBytesAreKept) {
  Bytes block(1020, 0);
  block[1] = 5;
  block[100] = 0x5A;
  block[500] = 0xA5;
  block[755] = 7;
  DocumentAppInfo info = *DocumentAppInfo::Parse(block);
  info.SetModified(false);
  info.SetLinkPath("x");
  EXPECT_EQ(info.bytes()[100], 0x5A);
  EXPECT_EQ(info.bytes()[500], 0xA5);
  EXPECT_EQ(info.bytes()[755], 7);
}

// Each older size gets its fields at its own offsets. It must come out in the 1020-byte layout
// with those values moved to 386, 388, 753, 754, 756, 1012, 1014 and 1016.
TEST(AppInfo, OlderBlocksAreConvertedAndMarkedModified) {
  struct Old {
    std::size_t size, wordA, wordB, modified, serverSync, path, method, option, date;
  };
  for (const Old& old : {Old{400, 76, 78, 133, 134, 136, 392, 394, 396},
                         Old{636, 194, 196, 369, 370, 372, 628, 630, 632}}) {
    Bytes block(old.size, 0);
    Put16(block, 0, 4);
    Put(block, 2, "Notes");
    Put(block, 34, "secret");
    Put16(block, old.wordA, 11);
    Put16(block, old.wordB, 22);
    // The old block says not modified; the converted one must say modified.
    block[old.modified] = 0;
    block[old.serverSync] = 1;
    Put(block, old.path, "C:\\My Documents\\notes.doc");
    Put16(block, old.method, 1);
    Put16(block, old.option, 2);
    Put32(block, old.date, 3'000'000'000u);

    Bytes expected(1020, 0);
    Put16(expected, 0, 4);
    Put(expected, 2, "Notes");
    Put(expected, 34, "secret");
    Put16(expected, 386, 11);
    Put16(expected, 388, 22);
    expected[753] = 1;  // modified, whatever the old block said
    expected[754] = 1;
    Put(expected, 756, "C:\\My Documents\\notes.doc");
    Put16(expected, 1012, 1);
    Put16(expected, 1014, 2);
    Put32(expected, 1016, 3'000'000'000u);
    const auto info = DocumentAppInfo::Parse(block);
    ASSERT_TRUE(info) << old.size;
    EXPECT_EQ(Bytes(info->bytes().begin(), info->bytes().end()), expected) << old.size;
  }
  // Sizes one byte off a known layout are refused, and so is an empty block.
  EXPECT_FALSE(DocumentAppInfo::Parse(Bytes(401, 0)));
  EXPECT_FALSE(DocumentAppInfo::Parse(Bytes(1019, 0)));
  EXPECT_FALSE(DocumentAppInfo::Parse(Bytes()));
}

TEST(ImageRecords, TheListRecordAndThe100By60Picture) {
  // The list record is the mark 2 followed by the picture count in one byte.
  EXPECT_EQ(ImageListRecord(0), (Bytes{2, 0}));
  EXPECT_EQ(ImageListRecord(255), (Bytes{2, 255}));

  // 50 x 30 pixels of 16 bits: rows of 100 bytes.
  Bytes rows(100 * 30);
  // Each pixel is stored low byte first, so 00 F8 is 0xF800, the red mask.
  for (std::size_t i = 0; i < rows.size(); i += 2) rows[i + 1] = 0xF8;  // red
  const Bytes bitmap = BitmapFileImage(50, 30, rows);
  // 50 pixels x 2 bytes = 100 per row, already a multiple of 4, so 30 rows are 3000 bytes after
  // the 66-byte header.
  ASSERT_EQ(bitmap.size(), 66u + 3000u);
  // Little-endian: file size 0x0BFA = 3066, bits at 66, info size 40, 50 x 30, 1 plane, 16 bits,
  // bit fields 3, image size 0x0BB8 = 3000, 16 zero bytes, then the three masks.
  const Bytes header = {'B', 'M', 0xFA, 0x0B, 0,  0, 0,    0,    0,  0, 66, 0, 0,    0,
                        40,  0,   0,    0,    50, 0, 0,    0,    30, 0, 0,  0, 1,    0,
                        16,  0,   3,    0,    0,  0, 0xB8, 0x0B, 0,  0, 0,  0, 0,    0,
                        0,   0,   0,    0,    0,  0, 0,    0,    0,  0, 0,  0, 0x00, 0xF8,
                        0,   0,   0xE0, 0x07, 0,  0, 0x1F, 0,    0,  0};
  EXPECT_EQ(Bytes(bitmap.begin(), bitmap.begin() + 66), header);
  EXPECT_EQ(Bytes(bitmap.begin() + 66, bitmap.end()), rows);

  // 3066 bytes fit one chunk: mark 3, the name, index 0, count 1 big-endian, then the whole
  // bitmap.
  const auto records = ImageDataRecords("pictures/red.png", bitmap);
  ASSERT_EQ(records.size(), 1u);
  Bytes chunk(36, 0);
  chunk[0] = 3;
  Put(chunk, 1, "pictures/red.png");
  chunk[33] = 0;
  Put16(chunk, 34, 1);
  chunk.insert(chunk.end(), bitmap.begin(), bitmap.end());
  EXPECT_EQ(records[0], chunk);
}

TEST(ImageRecords, ALargePictureIsCutInto62000ByteChunks) {
  // 400 bytes a row x 400 rows = 160000, plus 66 gives 160066 bytes: two chunks of 62000 and one
  // of 36066.
  const uint32_t width = 200, height = 400;  // 160,000 bytes of rows
  const Bytes bitmap = BitmapFileImage(width, height, Bytes(BitmapStride(width) * height, 0x11));
  const auto records = ImageDataRecords("a-name-of-more-than-thirty-one-bytes.png", bitmap);
  ASSERT_EQ(records.size(), 3u);
  Bytes joined;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Bytes& r = records[i];
    EXPECT_EQ(r[0], 3);
    // The name is cut to 31 bytes and byte 32 is NUL, which ends this string.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[1])), "a-name-of-more-than-thirty-one-");
    EXPECT_EQ(r[33], i);
    EXPECT_EQ(r[34], 0);
    // The chunk count is big-endian at 34, so 3 sits in byte 35.
    EXPECT_EQ(r[35], 3);
    EXPECT_EQ(r.size(), i < 2 ? 36u + 62000u : 36u + (bitmap.size() - 124000u));
    joined.insert(joined.end(), r.begin() + 36, r.end());
  }
  EXPECT_EQ(joined, bitmap);
}

// 256 full chunks is the limit; one more byte would need a 257th chunk, and then the picture gives
// no records at all.
TEST(ImageRecords, APictureOfMoreThan256ChunksHasNoRecords) {
  EXPECT_EQ(ImageDataRecords("x", Bytes(256 * 62000, 0)).size(), 256u);
  EXPECT_TRUE(ImageDataRecords("x", Bytes(256 * 62000 + 1, 0)).empty());
}

}  // namespace
}  // namespace brevora::formats::document
