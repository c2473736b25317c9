// Bookmark records as each side reads them: the desktop's 15-character names,
// the conduit's whole 16-byte field, the same position.
#include "formats/document/bookmark_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/document/database_format.h"

namespace brevora::formats::document {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds the expected bytes by hand, apart from the code under test: zeros, at most 16 name bytes,
// then the position with its most significant byte first.
Bytes Record(const std::string& name, uint32_t position) {
  Bytes record(20, 0);
  std::copy(name.begin(), name.begin() + std::min<std::size_t>(name.size(), 16), record.begin());
  record[16] = static_cast<uint8_t>(position >> 24);
  record[17] = static_cast<uint8_t>(position >> 16);
  record[18] = static_cast<uint8_t>(position >> 8);
  record[19] = static_cast<uint8_t>(position);
  return record;
}

TEST(BookmarkRecord, EachSideReadsItsNameLength) {
  struct Case {
    Bytes record;
    std::string desktop, conduit;  // the names read
    uint32_t position;
  };
  // The 16-'y' case is where the two sides differ: the desktop stops at 15 bytes while the conduit
  // reads all 16. An embedded NUL ends the name for both, and 0x80000000 checks that the top bit
  // of the position survives.
  const Case cases[] = {
      {Record("Chapter", 100), "Chapter", "Chapter", 100},
      {Record("", 0), "", "", 0},
      {Record(std::string(15, 'x'), 1), std::string(15, 'x'), std::string(15, 'x'), 1},
      {Record(std::string(16, 'y'), 2), std::string(15, 'y'), std::string(16, 'y'), 2},
      {Record(std::string("a\0b", 3), 0x80000000u), "a", "a", 0x80000000u},
  };
  for (const Case& c : cases) {
    const auto desktop = ReadBookmarkRecord(c.record, kBookmarkNameLength);
    const auto conduit = ReadBookmarkRecord(c.record, kBookmarkNameSize);
    ASSERT_TRUE(desktop && conduit) << c.conduit;
    EXPECT_EQ(desktop->name, c.desktop);
    EXPECT_EQ(conduit->name, c.conduit);
    EXPECT_EQ(desktop->position, c.position);
    EXPECT_EQ(conduit->position, c.position);
  }
  // 19 bytes is one short of a record, so both name lengths give nullopt.
  EXPECT_FALSE(ReadBookmarkRecord(Bytes(19, 'a'), kBookmarkNameLength));
  EXPECT_FALSE(ReadBookmarkRecord(Bytes(19, 'a'), kBookmarkNameSize));
}

TEST(BookmarkRecord, TheWriterCutsTheNameTo16BytesAndPadsIt) {
  struct Case {
    std::string name;
    uint32_t position;
    Bytes record;
  };
  // A 20-byte name of 'z' keeps only 16 bytes, and a name with an embedded NUL is copied whole,
  // the NUL and the following 'b' included.
  const Case cases[] = {
      {"Chapter", 100, Record("Chapter", 100)},
      {"", 0, Record("", 0)},
      {std::string(16, 'y'), 2, Record(std::string(16, 'y'), 2)},
      {std::string(20, 'z'), 0xFFFFFFFFu, Record(std::string(16, 'z'), 0xFFFFFFFFu)},
      {std::string("a\0b", 3), 7, Record(std::string("a\0b", 3), 7)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BookmarkRecordBytes(c.name, c.position), c.record) << c.name;
    // Reading back with the full 16-byte name length returns the same position.
    const auto back = ReadBookmarkRecord(c.record, kBookmarkNameSize);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->position, c.position);
  }
}

}  // namespace
}  // namespace brevora::formats::document
