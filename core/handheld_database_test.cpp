/*
 * Checks HandheldDatabase against the handheld database file layout: format sizes and offsets, the
 * defaults of a new database, refused property values, the conversion of dates to whole seconds
 * since 1904, and byte-exact images that WriteFile must produce and ReadFile must give back field
 * for field. Each test builds a database with the setters and AddRecord and writes it to a
 * temporary path. It then inspects either the raw bytes (ReadRaw and big-endian loads at the
 * format's offsets) or a second database read from that file. Later tests cover reads without
 * record data, record keys, records that outlive their database, and replacing existing contents
 * or files.
 */
#include "core/handheld_database.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "hotsync/database_format.h"
#include "hotsync/database_reader.h"
#include "hotsync/testing/database_test_support.h"
#include "platform/bytes/big_endian.h"
#include "platform/error/error.h"
#include "testing/caught_error.h"

namespace brevora::core {
namespace {

using hotsync::test_image::Append;
using hotsync::test_image::AppendEntry;
using hotsync::test_image::AppendZeros;
using hotsync::test_image::Bytes;
using hotsync::test_image::Header;
using hotsync::test_image::HeaderBytes;
using hotsync::test_image::ReadRaw;
using hotsync::test_image::TempPath;

constexpr double k2001 = 36892.0;           // 2001-01-01 00:00 as a Visual Basic date
// Derived from the day numbers: (36892 − 1462) days × 86400 = 3061152000 seconds, since the date
// 1462.0 is stored as zero.
constexpr uint32_t k2001Palm = 3061152000;  // the same in seconds since 1904-01-01
constexpr double kSecond = 1.0 / 86400;

// Appends a record with the given id, attributes and text data, and returns it so a test can later
// inspect the data offset that WriteFile gives it.
RecordRef AddRecord(HandheldDatabase& db, int32_t id, std::string_view data,
                    uint8_t attributes = 0) {
  RecordRef rec = MakeRef<DatabaseRecord>();
  rec->SetUniqueID(id);
  rec->SetAttributes(attributes);
  rec->SetDataText(data);
  db.Records().Add(rec);
  return rec;
}

using ::brevora::testing::ErrorOf;

// Pins the format constants that the images below are built on: entry n starts at 78 + 8n and the
// data area follows two filler bytes, so for three records 78 + 24 = 102 and 102 + 2 = 104.
TEST(PdbLayout, SizesAndFieldOffsets) {
  namespace pdb_format = hotsync::database_format;
  EXPECT_EQ(pdb_format::kHeaderSize, 78u);
  EXPECT_EQ(pdb_format::kEntrySize, 8u);
  EXPECT_EQ(pdb_format::kFillerSize, 2u);
  EXPECT_EQ(pdb_format::kNameSize, 32u);
  EXPECT_EQ(pdb_format::kAppInfoIDOffset, 52u);
  EXPECT_EQ(pdb_format::kTypeOffset, 60u);
  EXPECT_EQ(pdb_format::kCreatorOffset, 64u);
  EXPECT_EQ(pdb_format::kNumRecordsOffset, 76u);
  EXPECT_EQ(pdb_format::EntryOffset(3), 78u + 24u);
  EXPECT_EQ(pdb_format::DataAreaOffset(3), 104u);
}

// A new database has a type of four zero bytes rather than an empty one, and every numeric
// property and block starts at zero.
TEST(Pdb, NewDatabaseHoldsZerosAndNothingElse) {
  HandheldDatabase db;
  EXPECT_EQ(db.Name(), "");
  EXPECT_EQ(db.Type(), std::string(4, '\0'));
  EXPECT_EQ(db.Version().Value(), 0);
  EXPECT_EQ(db.RecordCount().Value(), 0);
  EXPECT_EQ(db.AppInfoID().Value(), 0.0);
  EXPECT_EQ(db.UniqueIDSeed().Value(), 0.0);
  EXPECT_EQ(db.AppInfoBlock(), "");
  EXPECT_EQ(db.Records().Count(), 0);
}

// A creator shorter than four characters reads back padded with zeros to four, and a name of 31
// characters is still accepted.
TEST(Pdb, NameTypeAndCreatorReadBackAsStored) {
  HandheldDatabase db;
  db.SetName("Memo");
  db.SetCreator("ab");
  db.SetType("DATA");
  EXPECT_EQ(db.Name(), "Memo");
  EXPECT_EQ(db.Creator(), std::string("ab\0\0", 4));
  EXPECT_EQ(db.Type(), "DATA");
  db.SetName(std::string(31, 'x'));
  EXPECT_EQ(db.Name(), std::string(31, 'x'));
}

// Each setter raises 380 with its own source and message for a value one character too long (32
// for the name, 5 for type and creator), and the earlier value stays.
TEST(Pdb, OverlongNameTypeOrCreatorIsRefusedAndLeavesTheValue) {
  HandheldDatabase db;
  db.SetName("Memo");
  db.SetType("DATA");
  db.SetCreator("memo");
  struct Case {
    std::function<void()> call;
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {[&] { db.SetName(std::string(32, 'n')); }, "PDB.PDBName",
       "PDBName must be a maximum of 31 characters."},
      {[&] { db.SetType("DATA1"); }, "PDB.PDBType", "Invalid property value"},
      {[&] { db.SetCreator("abcde"); }, "PDB.PDBCreator", "Invalid property value"},
  };
  for (const Case& c : cases) {
    const AutomationError e = ErrorOf(c.call);
    EXPECT_EQ(e.number(), 380) << c.source;
    EXPECT_EQ(e.source(), c.source);
    EXPECT_EQ(e.description(), c.message);
  }
  EXPECT_EQ(db.Name(), "Memo");
  EXPECT_EQ(db.Type(), "DATA");
  EXPECT_EQ(db.Creator(), "memo");
}

TEST(Pdb, DatesAreWholeSecondsSince1904) {
  struct Case {
    double date;
    double stored;  // -1: overflow
  };
  // The bounds: 1462.0 stores 0, and (51172 − 1462) × 86400 + 23295 = 4294967295, the largest
  // 32-bit value, so one second more overflows; NaN overflows as well.
  const Case cases[] = {
      {k2001, k2001Palm},
      {k2001 + 0.4 * kSecond, k2001Palm},      // rounds to the nearest second
      {k2001 + 0.6 * kSecond, k2001Palm + 1},  // (not down)
      {k2001 - 0.6 * kSecond, k2001Palm - 1},
      {1462.0, 0},                                  // 1904-01-01 00:00
      {1462.0 - 1 * kSecond, -1},                   // before 1904
      {51172.0 + 23295.0 * kSecond, 4294967295.0},  // 2040-02-06 06:28:15
      {51172.0 + 23296.0 * kSecond, -1},
      {std::nan(""), -1},
  };
  for (const Case& c : cases) {
    HandheldDatabase db;
    // Each date is set as the modification date; a case stored as −1 must raise 6 and keep the
    // default 1462.0, and any other must be written to both date fields.
    const AutomationError e = ErrorOf([&] { db.SetModificationDate(c.date); });
    if (c.stored < 0) {
      EXPECT_EQ(e.number(), 6) << c.date;
      EXPECT_EQ(db.ModificationDate(), 1462.0);  // unchanged
      continue;
    }
    EXPECT_EQ(e.number(), 0) << c.date;
    db.SetLastBackupDate(c.date);
    // A date read back may differ from the one set only by the rounding to whole seconds, hence
    // the half-second tolerance.
    EXPECT_NEAR(db.ModificationDate(), c.date, 0.5 * kSecond) << c.date;
    EXPECT_NEAR(db.LastBackupDate(), c.date, 0.5 * kSecond) << c.date;
    const std::string path = TempPath("date.pdb");
    db.WriteFile(path);
    const Bytes file = ReadRaw(path);
    EXPECT_EQ(bytes::LoadBigEndian32(&file[hotsync::database_format::kModificationDateOffset]),
              c.stored)
        << c.date;
    EXPECT_EQ(bytes::LoadBigEndian32(&file[hotsync::database_format::kLastBackupDateOffset]),
              c.stored)
        << c.date;
  }
}

// A modification date one day before the creation date is raised to it by WriteFile, both in the
// file and in the database; a later one is written as set, 86400 seconds after k2001Palm.
TEST(Pdb, ModificationDateIsNeverWrittenBeforeTheCreationDate) {
  const std::string path = TempPath("dates.pdb");
  HandheldDatabase earlier;
  earlier.SetCreationDate(k2001);
  earlier.SetModificationDate(k2001 - 1);
  earlier.WriteFile(path);
  EXPECT_EQ(earlier.ModificationDate(), earlier.CreationDate());
  Bytes file = ReadRaw(path);
  EXPECT_EQ(bytes::LoadBigEndian32(&file[hotsync::database_format::kCreationDateOffset]),
            k2001Palm);
  EXPECT_EQ(bytes::LoadBigEndian32(&file[hotsync::database_format::kModificationDateOffset]),
            k2001Palm);

  HandheldDatabase later;
  later.SetCreationDate(k2001);
  later.SetModificationDate(k2001 + 1);
  later.WriteFile(path);
  file = ReadRaw(path);
  EXPECT_EQ(bytes::LoadBigEndian32(&file[hotsync::database_format::kModificationDateOffset]),
            k2001Palm + 86400);
}

// Byte-exact images: what WriteFile must produce, and what ReadFile must give back.
struct ImageCase {
  const char* name;
  std::function<void(HandheldDatabase&)> build;
  Bytes image;
};

// In each image the header takes 78 bytes and each record entry 8, followed by 2 filler bytes and
// then the blocks and record data in that order.
std::vector<ImageCase> ImageCases() {
  std::vector<ImageCase> cases;

  {  // The header alone.
    // With neither records nor blocks the file is the 78 header bytes alone, without filler.
    // Setting k2001 + 1 stores 86400 seconds more, because a date step of 1 is one day, and 1462
    // plus five seconds stores 5.
    Header h{.name = "Memo",
             .attributes = 8,
             .version = 1,
             .created = k2001Palm,
             .modified = k2001Palm + 86400,
             .backedUp = 5,
             .modificationNumber = 3,
             .type = "DATA",
             .creator = "ab",
             .seed = 7,
             .nextRecordList = 9};
    cases.push_back({"empty",
                     [](HandheldDatabase& db) {
                       db.SetName("Memo");
                       db.SetType("DATA");
                       db.SetCreator("ab");
                       db.Attributes().SetValue(8);
                       db.Version().SetValue(1);
                       db.SetCreationDate(k2001);
                       db.SetModificationDate(k2001 + 1);
                       db.SetLastBackupDate(1462.0 + 5 * kSecond);
                       db.ModificationNumber().SetValue(3);
                       db.UniqueIDSeed().SetValue(7);
                       db.NextRecordListID().SetValue(9);
                     },
                     HeaderBytes(h)});
  }
  {  // One 10-byte record: entry at 78, filler at 86, data at 88; 98 bytes.
    Bytes b = HeaderBytes({.name = "One", .type = "DATA", .creator = "test", .numRecords = 1});
    AppendEntry(b, 88, 0x40, 42);
    AppendZeros(b, 2);
    Append(b, "0123456789");
    cases.push_back({"one record",
                     [](HandheldDatabase& db) {
                       db.SetName("One");
                       db.SetType("DATA");
                       db.SetCreator("test");
                       AddRecord(db, 42, "0123456789", 0x40);
                     },
                     b});
  }
  {  // Blocks: app-info (5 bytes) at 96, sort-info (3 bytes) at 104, records from 108.
    // 78 + 2 × 8 + 2 = 96 for the app-info block. Its 5 bytes end at 101 and zeros pad to 104. The
    // 3-byte sort-info block ends at 107 and one zero pads to 108. The records "rec1" and "rc"
    // then follow at 108 and 112 without padding.
    Bytes b = HeaderBytes({.name = "Blocks", .appInfo = 96, .sortInfo = 104, .numRecords = 2});
    AppendEntry(b, 108, 0, 1);
    AppendEntry(b, 112, 0x80, 2);
    AppendZeros(b, 2);
    Append(b, "appin");
    AppendZeros(b, 3);
    Append(b, "srt");
    AppendZeros(b, 1);
    Append(b, "rec1rc");
    cases.push_back({"app-info and sort-info blocks",
                     [](HandheldDatabase& db) {
                       db.SetName("Blocks");
                       db.SetAppInfoBlock("appin");
                       db.SetSortInfoBlock("srt");
                       AddRecord(db, 1, "rec1");
                       AddRecord(db, 2, "rc", 0x80);
                     },
                     b});
  }
  {  // Only an app-info block, no records: the file ends with the block.
    // With no entries the block starts at 78 + 2 = 80 and, as the last thing in the file, gets no
    // trailing zeros: the file is 85 bytes.
    Bytes b = HeaderBytes({.name = "AppOnly", .appInfo = 80});
    AppendZeros(b, 2);
    Append(b, "abcde");
    cases.push_back({"app-info block alone",
                     [](HandheldDatabase& db) {
                       db.SetName("AppOnly");
                       db.SetAppInfoBlock("abcde");
                     },
                     b});
  }
  {  // Zero-length records (one in the middle, one last) and a repeated id.
    // 78 + 4 × 8 + 2 = 112. "abc" ends at 115, so both the empty second record with id 5 and "xy"
    // start at 115, and the last, empty record starts at 117, the end of the file.
    Bytes b = HeaderBytes({.name = "Odd", .numRecords = 4});
    AppendEntry(b, 112, 0, 5);
    AppendEntry(b, 115, 0, 5);
    AppendEntry(b, 115, 0, 6);
    AppendEntry(b, 117, 0, 7);
    AppendZeros(b, 2);
    Append(b, "abcxy");
    cases.push_back({"zero-length and duplicate-id records",
                     [](HandheldDatabase& db) {
                       db.SetName("Odd");
                       AddRecord(db, 5, "abc");
                       AddRecord(db, 5, "");
                       AddRecord(db, 6, "xy");
                       AddRecord(db, 7, "");
                     },
                     b});
  }
  {  // Records that are all empty: the file still holds the filler.
    // Both entries point at 96, the end of the file, so each record's data is the empty run up to
    // the end.
    Bytes b = HeaderBytes({.name = "Hollow", .numRecords = 2});
    AppendEntry(b, 96, 0, 1);
    AppendEntry(b, 96, 0, 2);
    AppendZeros(b, 2);
    cases.push_back({"only empty records",
                     [](HandheldDatabase& db) {
                       db.SetName("Hollow");
                       AddRecord(db, 1, "");
                       AddRecord(db, 2, "");
                     },
                     b});
  }
  return cases;
}

TEST(PdbImage, WriteFileProducesTheExactImage) {
  for (const ImageCase& c : ImageCases()) {
    HandheldDatabase db;
    c.build(db);
    const std::string path = TempPath("image.pdb");
    EXPECT_TRUE(db.WriteFile(path)) << c.name;
    EXPECT_EQ(ReadRaw(path), c.image) << c.name;
    // WriteFile also sets RecordCount to the number of records it wrote.
    EXPECT_EQ(db.RecordCount().Value(), db.Records().Count()) << c.name;
  }
}

// Round trip: every header field and each record's id, attributes, data offset and data must match
// the written database, whose offsets WriteFile has just set.
TEST(PdbImage, ReadFileGivesBackWhatWasWritten) {
  for (const ImageCase& c : ImageCases()) {
    HandheldDatabase written;
    c.build(written);
    const std::string path = TempPath("image.pdb");
    written.WriteFile(path);

    HandheldDatabase read;
    EXPECT_TRUE(read.ReadFile(path, true)) << c.name;
    EXPECT_EQ(read.Name(), written.Name()) << c.name;
    EXPECT_EQ(read.Type(), written.Type()) << c.name;
    EXPECT_EQ(read.Creator(), written.Creator()) << c.name;
    EXPECT_EQ(read.Attributes().Value(), written.Attributes().Value()) << c.name;
    EXPECT_EQ(read.Version().Value(), written.Version().Value()) << c.name;
    EXPECT_EQ(read.CreationDate(), written.CreationDate()) << c.name;
    EXPECT_EQ(read.ModificationDate(), written.ModificationDate()) << c.name;
    EXPECT_EQ(read.LastBackupDate(), written.LastBackupDate()) << c.name;
    EXPECT_EQ(read.ModificationNumber().Value(), written.ModificationNumber().Value()) << c.name;
    EXPECT_EQ(read.UniqueIDSeed().Value(), written.UniqueIDSeed().Value()) << c.name;
    EXPECT_EQ(read.NextRecordListID().Value(), written.NextRecordListID().Value()) << c.name;
    EXPECT_EQ(read.AppInfoID().Value(), written.AppInfoID().Value()) << c.name;
    EXPECT_EQ(read.SortInfoID().Value(), written.SortInfoID().Value()) << c.name;
    EXPECT_EQ(read.RecordCount().Value(), written.Records().Count()) << c.name;
    ASSERT_EQ(read.Records().Count(), written.Records().Count()) << c.name;
    for (int32_t i = 1; i <= read.Records().Count(); ++i) {
      const DatabaseRecord& r = *read.Records().Item(i);
      const DatabaseRecord& w = *written.Records().Item(i);
      EXPECT_EQ(r.UniqueID(), w.UniqueID()) << c.name << " record " << i;
      EXPECT_EQ(r.Attributes(), w.Attributes()) << c.name << " record " << i;
      EXPECT_EQ(r.DataOffset().Value(), w.DataOffset().Value()) << c.name << " record " << i;
      EXPECT_EQ(r.DataText(), w.DataText()) << c.name << " record " << i;
    }

    // Written again, the database read gives the same image.
    read.WriteFile(path);
    // The read database carries everything the image holds, so writing it again must reproduce the
    // image byte for byte.
    EXPECT_EQ(ReadRaw(path), c.image) << c.name;
  }
}

// A block read back runs up to the start of whatever follows it, so the zeros that pad it come
// with it: "appin" becomes 8 bytes and "srt" becomes 4.
TEST(PdbImage, BlocksReadBackWithTheirPaddingUpToWhatFollows) {
  const std::string path = TempPath("blocks.pdb");
  HandheldDatabase written;
  written.SetAppInfoBlock("appin");
  written.SetSortInfoBlock("srt");
  AddRecord(written, 1, "r");
  written.WriteFile(path);

  HandheldDatabase read;
  read.ReadFile(path, true);
  EXPECT_EQ(read.AppInfoBlock(), std::string("appin\0\0\0", 8));
  EXPECT_EQ(read.SortInfoBlock(), std::string("srt\0", 4));

  HandheldDatabase last;  // with nothing after it, a block runs to the end of the file
  last.SetSortInfoBlock("sorted");
  last.WriteFile(path);
  read.ReadFile(path, true);
  // With no app-info block, the sort-info block takes the first place after header and filler, 78
  // + 2 = 80, and AppInfoID stays 0.
  EXPECT_EQ(read.AppInfoID().Value(), 0.0);
  EXPECT_EQ(read.AppInfoBlock(), "");
  EXPECT_EQ(read.SortInfoID().Value(), 80.0);
  EXPECT_EQ(read.SortInfoBlock(), "sorted");
}

// The 5-byte app-info block at 78 + 16 + 2 = 96 is padded to 104, where "one" starts; "two"
// follows at 107, and the file ends at 110.
TEST(Pdb, TwoBlocksAndTwoRecordsAreLaidOutAfterThePadding) {
  const std::string path = TempPath("layout.pdb");
  HandheldDatabase db;
  db.SetAppInfoBlock("12345");
  const RecordRef first = AddRecord(db, 1, "one");
  const RecordRef second = AddRecord(db, 2, "two");
  db.WriteFile(path);
  EXPECT_EQ(db.AppInfoID().Value(), 96.0);
  EXPECT_EQ(first->DataOffset().Value(), 104.0);
  EXPECT_EQ(second->DataOffset().Value(), 107.0);
  EXPECT_EQ(db.RecordCount().Value(), 2);
  EXPECT_EQ(ReadRaw(path).size(), 110u);
}

// Read without data, the record keeps its id, attributes and offset (78 + 8 + 2 = 88) but has a
// data length of 0.
TEST(Pdb, ReadingWithoutDataGivesEmptyRecords) {
  const std::string path = TempPath("nodata.pdb");
  HandheldDatabase written;
  AddRecord(written, 3, "payload", 0x20);
  written.WriteFile(path);

  HandheldDatabase read;
  read.ReadFile(path, false);
  ASSERT_EQ(read.Records().Count(), 1);
  const DatabaseRecord& r = *read.Records().Item(1);
  EXPECT_EQ(r.DataLength(), 0);
  EXPECT_EQ(r.UniqueID(), 3);
  EXPECT_EQ(r.Attributes(), 0x20);
  EXPECT_EQ(r.DataOffset().Value(), 88.0);
}

// A read without data takes the header, the list and the blocks from the start
// of the file, which ends where the first record's data begins.
TEST(Pdb, ReadingWithoutDataReadsOnlyTheStartOfTheFile) {
  const std::string path = TempPath("start.pdb");
  HandheldDatabase written;
  written.SetName("Start");
  written.SetAppInfoBlock("application info");
  written.SetSortInfoBlock("sort");
  // The 1 MiB record makes the whole file far larger than its start, which stays under 200 bytes.
  AddRecord(written, 5, std::string(1 << 20, 'x'));
  AddRecord(written, 6, "tail");
  written.WriteFile(path);

  HandheldDatabase read;
  read.ReadFile(path, false);
  EXPECT_EQ(read.Name(), "Start");
  EXPECT_EQ(read.AppInfoBlock(), "application info");
  EXPECT_EQ(read.SortInfoBlock(), "sort");
  ASSERT_EQ(read.Records().Count(), 2);
  EXPECT_EQ(read.Records().Item(2)->UniqueID(), 6);
  EXPECT_EQ(read.Records().Item(2)->DataLength(), 0);

  const std::vector<uint8_t> image = ReadRaw(path);
  const std::size_t dataStart =
      static_cast<std::size_t>(read.Records().Item(1)->DataOffset().Value());
  const std::vector<uint8_t> first(image.begin(),
                                   image.begin() + hotsync::DatabaseReader::kFirstBytes);
  // Given the first kFirstBytes and the file size, HeadSize must end exactly at the first record's
  // data: 78 + 2 × 8 + 2 = 96, plus the 16-byte app-info block and the 4-byte sort-info block,
  // gives 116.
  EXPECT_EQ(hotsync::DatabaseReader::HeadSize(first, image.size()), dataStart);
  EXPECT_LT(dataStart, 200u);
}

// Of the two records with id 42, the first holds key "K42"; the second can be reached only by its
// position, 2.
TEST(Pdb, RecordsReadAreKeyedByIdAndTheFirstOfADuplicateKeepsTheKey) {
  const std::string path = TempPath("keys.pdb");
  HandheldDatabase written;
  AddRecord(written, 42, "first");
  AddRecord(written, 42, "second");
  AddRecord(written, 7, "other");
  written.WriteFile(path);

  HandheldDatabase read;
  read.ReadFile(path, true);
  EXPECT_EQ(read.Records().Count(), 3);
  EXPECT_EQ(read.Records().Item("K42")->DataText(), "first");
  EXPECT_EQ(read.Records().Item("k7")->DataText(), "other");
  EXPECT_EQ(read.Records().Item(2)->DataText(), "second");
}

// Ids need not rise: a duplicate after a higher id still leaves the key with the
// first record of that id. Read without keys, the records come in file order
// and none has a key.
TEST(Pdb, RecordKeysWhateverTheIdOrderAndReadingWithoutKeys) {
  const std::string path = TempPath("order.pdb");
  HandheldDatabase written;
  AddRecord(written, 7, "first");
  AddRecord(written, 42, "other");
  AddRecord(written, 7, "second");
  AddRecord(written, 0, "zero");
  AddRecord(written, 0, "zero again");
  written.WriteFile(path);

  HandheldDatabase read;
  read.ReadFile(path, true);
  ASSERT_EQ(read.Records().Count(), 5);
  EXPECT_EQ(read.Records().Item("K7")->DataText(), "first");
  EXPECT_EQ(read.Records().Item("K42")->DataText(), "other");
  EXPECT_EQ(read.Records().Item("K0")->DataText(), "zero");

  HandheldDatabase plain;
  // The third argument false reads without keys, so Find returns null for every "K<id>".
  plain.ReadFile(path, true, false);
  const char* data[] = {"first", "other", "second", "zero", "zero again"};
  const int32_t ids[] = {7, 42, 7, 0, 0};
  ASSERT_EQ(plain.Records().Count(), 5);
  for (int32_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(plain.Records().Item(i)->DataText(), data[i - 1]);
    EXPECT_EQ(plain.Records().Item(i)->UniqueID(), ids[i - 1]);
  }
  EXPECT_EQ(plain.Records().Find("K7"), nullptr);
  EXPECT_EQ(plain.Records().Find("K42"), nullptr);
}

// A record taken from the first reading keeps its data after the database has read again and been
// destroyed, and new data then replaces it with its own length.
TEST(Pdb, RecordsReadKeepTheirDataWhenTheDatabaseIsGone) {
  const std::string path = TempPath("kept.pdb");
  HandheldDatabase written;
  AddRecord(written, 1, "first");
  AddRecord(written, 2, "second");
  written.WriteFile(path);

  RecordRef kept;
  {
    HandheldDatabase read;
    read.ReadFile(path, true);
    kept = read.Records().Item("K2");
    read.ReadFile(path, false);  // the database lets go of the first reading
  }
  EXPECT_EQ(kept->DataText(), "second");
  kept->SetDataText("changed");
  EXPECT_EQ(kept->DataText(), "changed");
  EXPECT_EQ(kept->DataLength(), 7);
}

// Reading replaces the name, blocks and records the database held before rather than merging with
// them.
TEST(Pdb, ReadFileReplacesWhatTheDatabaseHeld) {
  const std::string path = TempPath("replace.pdb");
  HandheldDatabase small;
  small.SetName("Small");
  small.WriteFile(path);

  HandheldDatabase db;
  db.SetName("Big");
  db.SetAppInfoBlock("info");
  AddRecord(db, 1, "x");
  db.ReadFile(path, true);
  EXPECT_EQ(db.Name(), "Small");
  EXPECT_EQ(db.AppInfoBlock(), "");
  EXPECT_EQ(db.Records().Count(), 0);
}

// The 5000-byte file is cut to the 78-byte image of an empty database instead of being overwritten
// only at its start.
TEST(Pdb, WriteFileReplacesALongerFileWhole) {
  const std::string path = TempPath("shrink.pdb");
  hotsync::test_image::WriteRaw(path, Bytes(5000, 0xAA));
  HandheldDatabase db;
  db.WriteFile(path);
  EXPECT_EQ(ReadRaw(path).size(), 78u);
}

}  // namespace
}  // namespace brevora::core
