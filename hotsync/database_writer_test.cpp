// The one writer of handheld database files: the bytes of each placement, a
// file taken apart by the reader and written again byte for byte, and what the
// format cannot hold refused.
#include "hotsync/database_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotsync/database_reader.h"
#include "hotsync/testing/database_test_support.h"
#include "platform/error/error.h"

namespace brevora::hotsync {
namespace {

using test_image::Append;
using test_image::AppendEntry;
using test_image::AppendZeros;
using test_image::Bytes;
using test_image::HeaderBytes;
using Placement = DatabaseWriter::Placement;

// Views the string's bytes without copying, so the string must outlive the writer built on the
// span.
std::span<const uint8_t> Span(const std::string& s) {
  return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Non-default header fields, so that a round trip shows the writer carries name, codes, version,
// attributes, dates and seed through unchanged.
DatabaseHeader NamedHeader() {
  DatabaseHeader h;
  const std::string name = "Round trip";
  std::copy(name.begin(), name.end(), h.name.begin());
  h.type = {'D', 'a', 't', 'a'};
  h.creator = {'Z', 'e', 'r', 'i'};
  h.version = 9;
  h.attributes = 0x0008;
  h.creationDate = 3061152000;
  h.modificationDate = 3061152000 + 86400;
  h.uniqueIDSeed = 77;
  return h;
}

TEST(DatabaseWriter, EachPlacementLaysOutTheFileAsExpected) {
  struct Case {
    Placement placement;
    Bytes image;
  };
  // Header 78, one entry, filler 2: the block "abc" at 88, the record after it.
  Bytes aligned = HeaderBytes({.appInfo = 88, .numRecords = 1});
  // The record lands at 92 because "abc" runs from 88 to 91, and aligned placement rounds 91 up to
  // the next multiple of 4.
  AppendEntry(aligned, 92, 0x42, 0x123456);
  AppendZeros(aligned, 2);
  Append(aligned, "abc");
  // The single alignment byte between the block's end at 91 and the record at 92.
  AppendZeros(aligned, 1);
  Append(aligned, "rec");
  Bytes packed = HeaderBytes({.appInfo = 88, .numRecords = 1});
  // Packed placement puts the record right after the block: 88 + 3 = 91.
  AppendEntry(packed, 91, 0x42, 0x123456);
  AppendZeros(packed, 2);
  Append(packed, "abcrec");
  const std::string app = "abc";
  const std::string record = "rec";
  for (const Case& c : {Case{Placement::Aligned, aligned}, Case{Placement::Packed, packed}}) {
    // An empty sortInfo span means no sort-info block, which the expected sortInfoID of 0 below
    // checks.
    const DatabaseWriter writer(DatabaseHeader{}, Span(app), {}, {{0x42, 0x123456, Span(record)}},
                                c.placement);
    EXPECT_EQ(writer.Bytes(), c.image);
    EXPECT_EQ(writer.size(), c.image.size());
    EXPECT_EQ(writer.header().appInfoID, 88u);
    EXPECT_EQ(writer.header().sortInfoID, 0u);
    EXPECT_EQ(writer.header().numRecords, 1);
    EXPECT_EQ(writer.dataOffsets(),
              (std::vector<uint32_t>{c.placement == Placement::Aligned ? 92u : 91u}));
  }
  // Without blocks or records a database is its header alone.
  EXPECT_EQ(DatabaseWriter(DatabaseHeader{}, {}, {}, {}).Bytes(), HeaderBytes({}));
}

// Aligned: app-info sits at 88 and runs 278 bytes to 366, which is rounded to 368, so it reads
// back as 280. Sort-info then sits at 368 and runs 10 bytes to 378, rounded to 380, so it reads
// back as 12. Packed reads back the exact 278 and 10. The record is last and runs to the file's
// end, so it reads back as 1 byte either way.
TEST(DatabaseWriter, PackedBlocksReadBackAtTheirExactSizes) {
  const std::string app(278, 'a');
  const std::string sort(10, 's');
  const std::string record = "r";
  for (const auto placement : {Placement::Aligned, Placement::Packed}) {
    const DatabaseWriter writer(DatabaseHeader{}, Span(app), Span(sort), {{0, 1, Span(record)}},
                                placement);
    const Bytes file = writer.Bytes();
    const auto layout = DatabaseReader::Parse(file, file.size());
    ASSERT_TRUE(layout);
    const bool packed = placement == Placement::Packed;
    // Aligned, the padding after a block reads back as part of it.
    EXPECT_EQ(layout->appInfo.size(), packed ? 278u : 280u);
    EXPECT_EQ(layout->sortInfo.size(), packed ? 10u : 12u);
    EXPECT_EQ(layout->records[0].data.size(), 1u);
  }
}

// A database as the writer's caller holds it.
struct Database {
  // Empty strings stand for absent blocks, since Span of an empty string is an empty span and the
  // writer gives an empty block ID 0.
  std::string appInfo{};
  std::string sortInfo{};
  std::vector<std::pair<uint32_t, std::string>> records{};  // id, data
};

// Each record gets a different attributes byte: 0x21, 0x42, 0x63 and so on, wrapping in 8 bits. A
// reader that mixed up entries would then give different bytes.
Bytes Written(const Database& db, Placement placement) {
  std::vector<DatabaseWriter::Record> records;
  uint8_t attributes = 0;
  // The spans point into db's strings, which outlive the writer because it is used and dropped
  // within this statement.
  for (const auto& [id, data] : db.records) records.push_back({attributes += 0x21, id, Span(data)});
  return DatabaseWriter(NamedHeader(), Span(db.appInfo), Span(db.sortInfo), std::move(records),
                        placement)
      .Bytes();
}

// The file the reader takes apart, written again from what it found.
Bytes Rewritten(const Bytes& file, Placement placement) {
  // A file that fails to parse counts as a test failure and gives empty bytes, so the comparison
  // in the caller fails too.
  const auto layout = DatabaseReader::Parse(file, file.size());
  EXPECT_TRUE(layout.has_value());
  if (!layout) return {};
  // Aligned blocks come back with their padding. Placed again, a 280-byte block at 88 ends on a
  // multiple of 4 and gets no further padding, so the rewrite reproduces the original bytes.
  auto slice = [&](const ByteRange& r) {
    return std::span(file).subspan(static_cast<std::size_t>(r.begin),
                                   static_cast<std::size_t>(r.size()));
  };
  std::vector<DatabaseWriter::Record> records;
  for (const RecordEntry& r : layout->records)
    records.push_back({r.attributes, r.uniqueID, slice(r.data)});
  return DatabaseWriter(layout->header, slice(layout->appInfo), slice(layout->sortInfo),
                        std::move(records), placement)
      .Bytes();
}

TEST(DatabaseWriter, AFileIsTakenApartAndWrittenAgainByteForByte) {
  // The cases cover: nothing at all, a block whose size is not a multiple of 4, a block with zero
  // bytes inside, an empty record, the largest 24-bit ID, a record larger than one 8-bit attribute
  // cycle, and a repeated ID. The last empty entry is filled below.
  std::vector<Database> databases = {
      {},
      {.appInfo = std::string(278, 'c')},
      {.sortInfo = std::string("\x01\x00\x00\x00\x02\x00\x03\x00\x00\x00", 10)},
      {.appInfo = "odd",
       .sortInfo = "sorted",
       .records =
           {{1, "first"}, {2, ""}, {0xFFFFFF, std::string(70000, 'x')}, {1, "same id twice"}}},
      {},
  };
  // 300 records with data of 0 to 6 bytes in turn, so records of every length modulo 4 follow each
  // other, including empty ones.
  for (uint32_t i = 0; i < 300; ++i)
    databases.back().records.push_back({i + 1, std::string(i % 7, 'r')});
  for (const auto placement : {Placement::Aligned, Placement::Packed}) {
    for (const Database& db : databases) {
      const Bytes file = Written(db, placement);
      // The same placement must reproduce the same file; Aligned and Packed are each checked
      // against themselves.
      EXPECT_EQ(Rewritten(file, placement), file);
    }
  }
}

TEST(DatabaseWriter, TheWriterRefusesWhatTheFormatCannotHold) {
  // One more record than the 16-bit record count can hold; default Records are empty, so only the
  // count is refused.
  std::vector<DatabaseWriter::Record> tooMany(65536);
  try {
    DatabaseWriter writer(DatabaseHeader{}, {}, {}, std::move(tooMany));
    ADD_FAILURE() << "65,536 records were accepted";
  } catch (const AutomationError& e) {
    // The number of the overflow error the constructor raises.
    EXPECT_EQ(e.number(), 6);
  }
}

}  // namespace
}  // namespace brevora::hotsync
