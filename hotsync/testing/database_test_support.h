/*
 * Builds handheld database files byte by byte for the tests. HeaderBytes lays out a Header at the
 * database_format offsets, AppendEntry adds record-list entries, and Append/AppendZeros add data
 * and padding. SoundImage and WithOffsets compose these into whole images. DamagedImages pairs
 * each faulty image with a label, and TempPath, WriteRaw and ReadRaw put such bytes on disk and
 * read a file back unchanged.
 */
#pragma once
// Test support for the handheld database file: database images built byte by
// byte from the layout constants, the damaged images every reader of these
// files must refuse, and files read and written raw.
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "hotsync/database_format.h"
#include "platform/bytes/big_endian.h"
#include "testing/temp_home.h"

namespace brevora::hotsync::test_image {

using Bytes = std::vector<uint8_t>;

// Header fields listed in file order; any field left out stays zero. The strings are copied byte
// for byte, and the zero fill of HeaderBytes supplies any terminator.
struct Header {
  std::string name{};
  uint16_t attributes = 0;
  uint16_t version = 0;
  uint32_t created = 0;
  uint32_t modified = 0;
  uint32_t backedUp = 0;
  uint32_t modificationNumber = 0;
  uint32_t appInfo = 0;
  uint32_t sortInfo = 0;
  std::string type{};
  std::string creator{};
  uint32_t seed = 0;
  uint32_t nextRecordList = 0;
  uint16_t numRecords = 0;
};

// Starts from kHeaderSize zero bytes, so a Header with only numRecords set is still a full header.
// Every number is stored big-endian.
inline Bytes HeaderBytes(const Header& h) {
  namespace pdb_format = database_format;
  Bytes b(pdb_format::kHeaderSize, 0);
  std::copy(h.name.begin(), h.name.end(), b.begin() + pdb_format::kNameOffset);
  bytes::StoreBigEndian16(&b[pdb_format::kAttributesOffset], h.attributes);
  bytes::StoreBigEndian16(&b[pdb_format::kVersionOffset], h.version);
  bytes::StoreBigEndian32(&b[pdb_format::kCreationDateOffset], h.created);
  bytes::StoreBigEndian32(&b[pdb_format::kModificationDateOffset], h.modified);
  bytes::StoreBigEndian32(&b[pdb_format::kLastBackupDateOffset], h.backedUp);
  bytes::StoreBigEndian32(&b[pdb_format::kModificationNumberOffset], h.modificationNumber);
  bytes::StoreBigEndian32(&b[pdb_format::kAppInfoIDOffset], h.appInfo);
  bytes::StoreBigEndian32(&b[pdb_format::kSortInfoIDOffset], h.sortInfo);
  std::copy(h.type.begin(), h.type.end(), b.begin() + pdb_format::kTypeOffset);
  std::copy(h.creator.begin(), h.creator.end(), b.begin() + pdb_format::kCreatorOffset);
  bytes::StoreBigEndian32(&b[pdb_format::kUniqueIDSeedOffset], h.seed);
  bytes::StoreBigEndian32(&b[pdb_format::kNextRecordListIDOffset], h.nextRecordList);
  bytes::StoreBigEndian16(&b[pdb_format::kNumRecordsOffset], h.numRecords);
  return b;
}

// Each entry stores a 32-bit data offset, one attribute byte and a 24-bit unique id at the
// format's entry offsets.
inline void AppendEntry(Bytes& b, uint32_t offset, uint8_t attributes, uint32_t id) {
  namespace pdb_format = database_format;
  uint8_t e[pdb_format::kEntrySize];
  bytes::StoreBigEndian32(e + pdb_format::kEntryDataOffset, offset);
  e[pdb_format::kEntryAttributes] = attributes;
  bytes::StoreBigEndian24(e + pdb_format::kEntryUniqueID, id);
  b.insert(b.end(), e, e + sizeof e);
}

inline void Append(Bytes& b, std::string_view text) { b.insert(b.end(), text.begin(), text.end()); }
inline void AppendZeros(Bytes& b, std::size_t n) { b.insert(b.end(), n, 0); }

// A sound two-record image with both blocks, as the aligned writer lays it
// out: app-info "appin" at 96, sort-info "srt" at 104, records at 108 and 112.
inline Bytes SoundImage() {
  // The header and two entries fill bytes up to 94 and two zeros bring appInfo to 96. "appin" ends
  // at 101 and three zeros reach 104 for "srt", which ends at 107. One zero brings the records to
  // 108: "rec1", then "rc" at 112, running to the end of the file.
  Bytes b = HeaderBytes({.name = "Sound", .appInfo = 96, .sortInfo = 104, .numRecords = 2});
  AppendEntry(b, 108, 0, 1);
  AppendEntry(b, 112, 0, 2);
  AppendZeros(b, 2);
  Append(b, "appin");
  AppendZeros(b, 3);
  Append(b, "srt");
  AppendZeros(b, 1);
  Append(b, "rec1rc");
  return b;
}

// n record entries with the given data offsets, followed by `tail` bytes.
inline Bytes WithOffsets(std::initializer_list<uint32_t> offsets, std::size_t tail,
                         uint32_t appInfo = 0, uint32_t sortInfo = 0) {
  // Ids run 1, 2, … in list order. In WithOffsets({96, 500}, 10), two entries plus two zeros end
  // at 96 as in SoundImage, and ten tail bytes end the file at 106. Offset 96 lies inside the file
  // and 500 past it.
  Bytes b = HeaderBytes({.appInfo = appInfo,
                         .sortInfo = sortInfo,
                         .numRecords = static_cast<uint16_t>(offsets.size())});
  uint32_t id = 1;
  for (const uint32_t offset : offsets) AppendEntry(b, offset, 0, id++);
  AppendZeros(b, 2 + tail);
  return b;
}

// `what` labels the fault so a failing check can say which image it was.
struct DamagedImage {
  const char* what;
  Bytes image;
};

// Files that do not hold together, one fault each.
inline std::vector<DamagedImage> DamagedImages() {
  // Three records are declared but only two entries follow, with no padding, so the file ends
  // inside the record list.
  Bytes listPastEnd = HeaderBytes({.numRecords = 3});
  AppendEntry(listPastEnd, 110, 0, 1);
  AppendEntry(listPastEnd, 110, 0, 2);  // the third entry is missing
  Bytes halfEntry = HeaderBytes({.numRecords = 1});
  // Only four bytes of the one declared entry are present.
  halfEntry.insert(halfEntry.end(), {0, 0, 0, 88});
  return {
      {"empty file", Bytes{}},
      {"header cut short", Bytes(database_format::kHeaderSize - 1, 0)},
      {"record list past the end", listPastEnd},
      {"record entry cut short", halfEntry},
      {"record offset past the end", WithOffsets({200}, 4)},
      {"second record offset past the end", WithOffsets({96, 500}, 10)},
      {"record offsets out of order", WithOffsets({100, 97}, 10)},
      {"record offset inside the header", WithOffsets({10}, 10)},
      {"record offset inside the record list", WithOffsets({90, 100}, 10)},
      {"app-info after the first record", WithOffsets({96}, 20, 104)},
      {"sort-info before app-info", WithOffsets({}, 20, 90, 84)},
      {"sort-info after the first record", WithOffsets({96}, 20, 0, 100)},
      {"app-info inside the header", WithOffsets({}, 20, 40)},
      {"sort-info inside the header", WithOffsets({}, 20, 0, 12)},
  };
}

inline std::string TempPath(const std::string& name) {
  return testing::MakeTempDir("pdb") + "/" + name;
}

// The file is opened binary and truncated, so an existing file is replaced whole and no bytes are
// translated. Write errors are not reported.
inline void WriteRaw(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty bytes.
inline Bytes ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace brevora::hotsync::test_image
