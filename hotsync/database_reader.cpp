/*
 * Parses a handheld database header and record list out of a byte span, and works out the byte
 * range of each block and record. Parse decodes the header with ParseHeader and checks that the
 * record list fits the prefix. It then checks each start offset in file order against one running
 * lower bound, and sets the ends by walking back from the end of the file. HeadSize lets a caller
 * that has only the header and first entry choose how much of the file to read so the blocks are
 * included.
 */
#include "hotsync/database_reader.h"

#include <algorithm>

#include "platform/bytes/big_endian.h"

namespace brevora::hotsync {

namespace pdb_format = database_format;

// Reads fixed offsets without checking the span's size; Parse checks for at least kHeaderSize
// bytes before calling.
DatabaseHeader DatabaseReader::ParseHeader(std::span<const uint8_t> bytes) {
  const uint8_t* p = bytes.data();
  DatabaseHeader h;
  std::copy_n(p + pdb_format::kNameOffset, pdb_format::kNameSize, h.name.begin());
  h.attributes = bytes::LoadBigEndian16(p + pdb_format::kAttributesOffset);
  h.version = bytes::LoadBigEndian16(p + pdb_format::kVersionOffset);
  h.creationDate = bytes::LoadBigEndian32(p + pdb_format::kCreationDateOffset);
  h.modificationDate = bytes::LoadBigEndian32(p + pdb_format::kModificationDateOffset);
  h.backupDate = bytes::LoadBigEndian32(p + pdb_format::kLastBackupDateOffset);
  h.modificationNumber = bytes::LoadBigEndian32(p + pdb_format::kModificationNumberOffset);
  h.appInfoID = bytes::LoadBigEndian32(p + pdb_format::kAppInfoIDOffset);
  h.sortInfoID = bytes::LoadBigEndian32(p + pdb_format::kSortInfoIDOffset);
  std::copy_n(p + pdb_format::kTypeOffset, pdb_format::kCodeSize, h.type.begin());
  std::copy_n(p + pdb_format::kCreatorOffset, pdb_format::kCodeSize, h.creator.begin());
  h.uniqueIDSeed = bytes::LoadBigEndian32(p + pdb_format::kUniqueIDSeedOffset);
  h.nextRecordListID = bytes::LoadBigEndian32(p + pdb_format::kNextRecordListIDOffset);
  h.numRecords = bytes::LoadBigEndian16(p + pdb_format::kNumRecordsOffset);
  return h;
}

// Entry i starts at 78 + 8*i, so the list ends at 78 + 8*numRecords; 2 records need 94 bytes.
uint64_t DatabaseReader::PrefixSize(const DatabaseHeader& header) {
  return pdb_format::EntryOffset(header.numRecords);
}

uint64_t DatabaseReader::HeadSize(std::span<const uint8_t> first, uint64_t fileSize) {
  if (first.size() < kFirstBytes) return fileSize;  // short: Parse refuses it
  const uint8_t* p = first.data();
  const uint64_t n = bytes::LoadBigEndian16(p + pdb_format::kNumRecordsOffset);
  if (n == 0) return fileSize;  // the blocks run to the end of the file
  // Clamped so a record count larger than the file holds cannot push the result past the file.
  const uint64_t listEnd = std::min<uint64_t>(pdb_format::EntryOffset(n), fileSize);
  const uint64_t firstData =
      bytes::LoadBigEndian32(p + pdb_format::EntryOffset(0) + pdb_format::kEntryDataOffset);
  // Example: n = 2 in a 1000-byte file gives a list end of 94. A first record at 120 gives 120,
  // one at 50 gives 94, and one at 5000 gives 1000.
  return std::max(listEnd, std::min(firstData, fileSize));
}

std::optional<DatabaseLayout> DatabaseReader::Parse(std::span<const uint8_t> prefix,
                                                    uint64_t fileSize) {
  // Refuses a prefix or a file shorter than the header, and a prefix longer than the file it
  // claims to start.
  if (prefix.size() < pdb_format::kHeaderSize || fileSize < pdb_format::kHeaderSize ||
      prefix.size() > fileSize) {
    return std::nullopt;
  }
  DatabaseLayout layout;
  layout.header = ParseHeader(prefix);
  DatabaseHeader& h = layout.header;
  const uint64_t listEnd = PrefixSize(h);
  // The whole record list must lie in the prefix before any entry is read.
  if (listEnd > prefix.size()) return std::nullopt;

  // A block offset past the end of the file counts as no block, not as an error. An offset equal
  // to fileSize is kept and gives an empty block.
  if (h.appInfoID > fileSize) h.appInfoID = 0;
  if (h.sortInfoID > fileSize) h.sortInfoID = 0;

  // Everything that starts in the data area, in file order (app-info,
  // sort-info, records): each starts where the one before may end at the
  // earliest, and runs to the start of the next (the last to the end of the
  // file). The starts are checked going forward, the ends set going back.
  uint64_t previous = listEnd;
  // Each start must be at or after the one before (equal starts make the earlier item empty) and
  // within the file. The first start is checked against the end of the record list, so an offset
  // inside the header or the list fails.
  auto follows = [&](uint64_t start) {
    if (start < previous || start > fileSize) return false;
    previous = start;
    return true;
  };
  if (h.appInfoID != 0 && !follows(h.appInfoID)) return std::nullopt;
  if (h.sortInfoID != 0 && !follows(h.sortInfoID)) return std::nullopt;
  const uint8_t* p = prefix.data();
  layout.records.resize(h.numRecords);
  for (std::size_t i = 0; i < h.numRecords; ++i) {
    const uint8_t* entry = p + pdb_format::EntryOffset(i);
    RecordEntry& r = layout.records[i];
    r.attributes = entry[pdb_format::kEntryAttributes];
    r.uniqueID = bytes::LoadBigEndian24(entry + pdb_format::kEntryUniqueID);
    r.data.begin = bytes::LoadBigEndian32(entry + pdb_format::kEntryDataOffset);
    // Records must be in offset order: offsets 100 then 90 fail.
    if (!follows(r.data.begin)) return std::nullopt;
  }
  uint64_t next = fileSize;
  // Walking back, each record ends where the next begins and the last ends at fileSize. `next` is
  // left at the first record's start, or at fileSize when there are no records.
  for (auto r = layout.records.rbegin(); r != layout.records.rend(); ++r) {
    r->data.end = next;
    next = r->data.begin;
  }
  // Sort-info ends at the first record; app-info ends at sort-info when there is one. Example: app
  // 100, sort 120, first record 140 give [100,120) and [120,140).
  if (h.sortInfoID != 0) {
    layout.sortInfo = {h.sortInfoID, next};
    next = h.sortInfoID;
  }
  // Without an app-info block, appInfo stays the empty range {0, 0}.
  if (h.appInfoID != 0) layout.appInfo = {h.appInfoID, next};
  return layout;
}

}  // namespace brevora::hotsync
