/*
 * Turns a header, two optional blocks and a list of records into the bytes of a database file. The
 * constructor plans the whole layout first. It places the blocks after the header, entry list and
 * filler, then each record's data, and stores the resulting offsets in the header and
 * dataOffsets_. It refuses a plan that the 16-bit record count or the 32-bit offsets can't hold.
 * WriteTo only replays that plan: it emits the header and entries, pads with zeros up to each
 * planned offset before each piece, and sends everything through a ChunkedOutput that batches
 * writes for the sink.
 */
#include "hotsync/database_writer.h"

#include <algorithm>
#include <utility>

#include "hotsync/database_format.h"
#include "platform/bytes/big_endian.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::hotsync {
namespace {

namespace pdb_format = database_format;

// Gathers small pieces into one buffer so that the sink gets few large writes;
// a piece as large as the buffer goes out directly.
class ChunkedOutput {
 public:
  // Holds the sink by reference, so the caller's std::function must outlive this object, as it
  // does in WriteTo.
  explicit ChunkedOutput(const std::function<void(std::span<const uint8_t>)>& sink) : sink_(sink) {
    buffer_.reserve(kChunk);
  }
  void Put(std::span<const uint8_t> bytes) {
    // Flushing first keeps the bytes in order: whatever is buffered must reach the sink before a
    // piece that will not fit, or before a piece that bypasses the buffer.
    if (buffer_.size() + bytes.size() > kChunk) Flush();
    if (bytes.size() >= kChunk) {
      sink_(bytes);
      written_ += bytes.size();
    } else {
      buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }
  }
  // Pads with zero bytes up to `offset` (never beyond what was put already).
  void ZerosTo(uint64_t offset) {
    static constexpr uint8_t kZeros[8] = {};
    // The current position is written_ plus what is still buffered. Zeros go out at most 8 bytes
    // at a time, so padding from 88 to 92 is one 4-byte Put. An offset at or behind the current
    // position writes nothing.
    for (uint64_t at = written_ + buffer_.size(); at < offset; at = written_ + buffer_.size()) {
      Put(std::span(kZeros, static_cast<std::size_t>(std::min<uint64_t>(offset - at, 8))));
    }
  }
  // written_ counts only bytes already handed to the sink; the position used by ZerosTo adds
  // buffer_.size() on top of it.
  void Flush() {
    if (!buffer_.empty()) sink_(buffer_);
    written_ += buffer_.size();
    buffer_.clear();
  }

 private:
  // Pieces of this size or larger skip the buffer, so a large record's data reaches the sink
  // without being copied.
  static constexpr std::size_t kChunk = 256 * 1024;
  const std::function<void(std::span<const uint8_t>)>& sink_;
  std::vector<uint8_t> buffer_;
  uint64_t written_ = 0;
};

}  // namespace

DatabaseWriter::DatabaseWriter(const DatabaseHeader& header, std::span<const uint8_t> appInfo,
                               std::span<const uint8_t> sortInfo, std::vector<Record> records,
                               Placement placement)
    : header_(header), appInfo_(appInfo), sortInfo_(sortInfo), records_(std::move(records)) {
  // Records past the format's limit are refused before anything is placed. The count is later
  // narrowed to 16 bits for numRecords.
  const std::size_t n = records_.size();
  if (n > pdb_format::kMaxRecords) RaiseRuntimeError(kOverflow);

  // The first free offset after the header, the n record entries and the filler. With one record
  // it is 78 + 8 + 2 = 88.
  uint64_t offset = pdb_format::DataAreaOffset(n);
  // end tracks the file's size. With no blocks and no records the loop never runs and nothing is
  // placed, so the file stays the 78-byte header. With records whose data is all empty, end
  // becomes the data-area offset, which includes the filler.
  uint64_t end = pdb_format::kHeaderSize;  // an empty database is the header alone
  // An empty block gets ID 0, meaning no block. A placed block never starts before the data-area
  // offset, so 0 cannot be a real position. Aligned placement moves the next offset up: "abc" at
  // 88 ends at 91, so the next piece goes at 92, while Packed puts it at 91.
  auto place = [&](std::span<const uint8_t> block) -> uint64_t {
    if (block.empty()) return 0;
    const uint64_t at = offset;
    end = at + block.size();
    offset = placement == Placement::Aligned ? pdb_format::AlignUp(end) : end;
    return at;
  };
  const uint64_t appInfoID = place(appInfo_);
  const uint64_t sortInfoID = place(sortInfo_);

  dataOffsets_.reserve(n);
  for (const Record& r : records_) {
    // Each record's start must fit the 32-bit entry field. The check runs before each narrowing
    // cast, so a huge earlier record is caught at the next one.
    if (offset > UINT32_MAX) RaiseRuntimeError(kOverflow);
    dataOffsets_.push_back(static_cast<uint32_t>(offset));
    // Records are packed back to back even under Aligned placement; only the blocks and the first
    // record get rounded up. An empty record shares its offset with the next one.
    offset += r.data.size();
    end = offset;
  }
  // The file's end covers every placed block and record, so checking it also bounds both block IDs
  // before their casts below.
  if (end > UINT32_MAX) RaiseRuntimeError(kOverflow);
  header_.appInfoID = static_cast<uint32_t>(appInfoID);
  header_.sortInfoID = static_cast<uint32_t>(sortInfoID);
  header_.numRecords = static_cast<uint16_t>(n);
  size_ = end;
}

// Replays the plan made by the constructor. It writes the header from header_ (with the filled-in
// IDs and count), then the entries, then the blocks and data. Each piece is preceded by zero
// padding up to its planned offset.
void DatabaseWriter::WriteTo(const std::function<void(std::span<const uint8_t>)>& sink) const {
  ChunkedOutput out(sink);
  const DatabaseHeader& h = header_;
  // Zero-initialised, so header bytes not set below are written as zeros.
  uint8_t header[pdb_format::kHeaderSize] = {};
  std::copy(h.name.begin(), h.name.end(), header + pdb_format::kNameOffset);
  bytes::StoreBigEndian16(header + pdb_format::kAttributesOffset, h.attributes);
  bytes::StoreBigEndian16(header + pdb_format::kVersionOffset, h.version);
  bytes::StoreBigEndian32(header + pdb_format::kCreationDateOffset, h.creationDate);
  bytes::StoreBigEndian32(header + pdb_format::kModificationDateOffset, h.modificationDate);
  bytes::StoreBigEndian32(header + pdb_format::kLastBackupDateOffset, h.backupDate);
  bytes::StoreBigEndian32(header + pdb_format::kModificationNumberOffset, h.modificationNumber);
  bytes::StoreBigEndian32(header + pdb_format::kAppInfoIDOffset, h.appInfoID);
  bytes::StoreBigEndian32(header + pdb_format::kSortInfoIDOffset, h.sortInfoID);
  std::copy(h.type.begin(), h.type.end(), header + pdb_format::kTypeOffset);
  std::copy(h.creator.begin(), h.creator.end(), header + pdb_format::kCreatorOffset);
  bytes::StoreBigEndian32(header + pdb_format::kUniqueIDSeedOffset, h.uniqueIDSeed);
  bytes::StoreBigEndian32(header + pdb_format::kNextRecordListIDOffset, h.nextRecordListID);
  bytes::StoreBigEndian16(header + pdb_format::kNumRecordsOffset, h.numRecords);
  out.Put(header);

  for (std::size_t i = 0; i < records_.size(); ++i) {
    uint8_t entry[pdb_format::kEntrySize];
    bytes::StoreBigEndian32(entry + pdb_format::kEntryDataOffset, dataOffsets_[i]);
    entry[pdb_format::kEntryAttributes] = records_[i].attributes;
    // Only 24 bits of the unique ID are stored; higher bits of the Record's uniqueID are dropped
    // here.
    bytes::StoreBigEndian24(entry + pdb_format::kEntryUniqueID,
                            records_[i].uniqueID & pdb_format::kMaxUniqueID);
    out.Put(entry);
  }
  // Zero bytes (filler, alignment) before each block and the records' data.
  if (h.appInfoID != 0) {
    // The first ZerosTo writes the two-byte filler after the entries, plus any alignment; later
    // calls write only alignment.
    out.ZerosTo(h.appInfoID);
    out.Put(appInfo_);
  }
  if (h.sortInfoID != 0) {
    out.ZerosTo(h.sortInfoID);
    out.Put(sortInfo_);
  }
  for (std::size_t i = 0; i < records_.size(); ++i) {
    out.ZerosTo(dataOffsets_[i]);
    out.Put(records_[i].data);
  }
  // Writes the trailing filler when nothing follows the entries. For example, one empty record and
  // no blocks gives size_ 88, but only 86 bytes have been put at this point.
  out.ZerosTo(size_);
  out.Flush();
}

// Reserves the planned size, so the appends below never reallocate.
std::vector<uint8_t> DatabaseWriter::Bytes() const {
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(size_));
  WriteTo([&](std::span<const uint8_t> piece) {
    bytes.insert(bytes.end(), piece.begin(), piece.end());
  });
  return bytes;
}

}  // namespace brevora::hotsync
