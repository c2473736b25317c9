/*
 * Loads one handheld database file into a DeviceDatabase and writes it back whole. Open reads the
 * header, the record list and both blocks, usually from a single 4096-byte read on the stack, and
 * keeps each record only as a byte range in the file. Data and Load read a record's bytes on first
 * use, reading ahead over neighbouring records not yet loaded. Append, Replace, Erase and the
 * block setters change only memory and set changed_. Save loads every record still on disk, so it
 * needs the descriptor or a folder to reopen the file from, then rebuilds the file through
 * WriteWholeFile.
 */
#include "hotsync/device_database.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "hotsync/database_writer.h"
#include "hotsync/device_file_io.h"
#include "hotsync/sync_manager.h"
#include "platform/error/error.h"

namespace brevora::hotsync {
namespace {

using database_format::kMaxRecords;
using database_format::kMaxUniqueID;
// The first read takes this much: the header, the list and the blocks of most
// databases.
constexpr uint64_t kFirstRead = 4096;

}  // namespace

// Sets `out` only on success. ENOENT maps to kSyncErrNotFound. ELOOP, which O_NOFOLLOW gives for a
// symbolic link, maps to kSyncErrDamaged. Any other open failure is kSyncErrIo.
int32_t DeviceDatabase::Open(int dir, const std::string& fileName, bool writable,
                             std::unique_ptr<DeviceDatabase>& out) {
  // Non-blocking, so a FIFO under a database's name can't hold the open up.
  fs::UniqueFd fd(openat(dir, fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd)
    return errno == ENOENT ? kSyncErrNotFound : errno == ELOOP ? kSyncErrDamaged : kSyncErrIo;
  // Most databases are read whole by the first read, which then also tells
  // their size; larger ones are asked for it. The first read goes to the
  // stack: only what the database keeps is copied out of it.
  std::array<uint8_t, kFirstRead> first;
  // pread is retried on EINTR. EISDIR or ESPIPE mean a directory or a pipe stands under the name,
  // so they count as a damaged database rather than an I/O failure.
  ssize_t got = -1;
  do {
    got = pread(fd.get(), first.data(), first.size(), 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return errno == EISDIR || errno == ESPIPE ? kSyncErrDamaged : kSyncErrIo;
  uint64_t fileSize = static_cast<uint64_t>(got);
  // A read that fills the buffer may not have reached the end, so the size comes from fstat. A
  // shorter read hit the end of the file, so its length is the size: a 3000-byte file reads 3000
  // bytes and fstat is skipped.
  if (fileSize == kFirstRead) {
    struct stat st {};
    if (fstat(fd.get(), &st) != 0) return kSyncErrIo;
    fileSize = static_cast<uint64_t>(st.st_size);
    if (!S_ISREG(st.st_mode) || fileSize < kFirstRead) return kSyncErrDamaged;
  }
  std::span<const uint8_t> prefix(first.data(), static_cast<std::size_t>(got));
  // An empty file, for example, reads 0 bytes and fails here.
  if (prefix.size() < database_format::kHeaderSize) return kSyncErrDamaged;
  // needed is how much of the file's start the header says Parse must see. A header that claims
  // more than the file holds is damaged.
  const uint64_t needed = DatabaseReader::PrefixSize(DatabaseReader::ParseHeader(prefix));
  if (needed > fileSize) return kSyncErrDamaged;
  std::vector<uint8_t> longer;  // the prefix when the first read did not hold it
  // This can only happen after a full 4096-byte read, since a shorter read made fileSize equal to
  // it and needed was checked against that. With needed 6000, the 4096 bytes are copied and 1904
  // more are read at offset 4096.
  if (needed > prefix.size()) {
    longer.resize(static_cast<std::size_t>(needed));
    std::copy(prefix.begin(), prefix.end(), longer.begin());
    if (ReadAt(fd.get(), prefix.size(), std::span(longer).subspan(prefix.size())) != kSyncOk)
      return kSyncErrIo;
    // From here prefix may point into `longer`, which readBlock below relies on.
    prefix = longer;
  }
  // Parse checks the record ranges and blocks against the real file size.
  const auto layout = DatabaseReader::Parse(prefix, fileSize);
  if (!layout) return kSyncErrDamaged;
  // The name field must hold a zero with at least one character before it. An empty name, or one
  // filling the field with no zero, is damaged.
  const auto name = std::find(layout->header.name.begin(), layout->header.name.end(), 0);
  if (name == layout->header.name.begin() || name == layout->header.name.end())
    return kSyncErrDamaged;

  std::unique_ptr<DeviceDatabase> db(new DeviceDatabase());
  db->fileName_ = fileName;
  db->writable_ = writable;
  db->header_ = layout->header;
  // A block that lies wholly inside the prefix is copied from it. Any other block is read with
  // ReadAt, which fails if the file ends before the range does.
  auto readBlock = [&](const ByteRange& range, std::vector<uint8_t>& block) -> int32_t {
    if (range.end <= prefix.size()) {
      block.assign(prefix.begin() + static_cast<std::ptrdiff_t>(range.begin),
                   prefix.begin() + static_cast<std::ptrdiff_t>(range.end));
      return kSyncOk;
    }
    block.resize(static_cast<std::size_t>(range.size()));
    return ReadAt(fd.get(), range.begin, block);
  };
  if (readBlock(layout->appInfo, db->appInfo_) != kSyncOk) return kSyncErrIo;
  if (readBlock(layout->sortInfo, db->sortInfo_) != kSyncOk) return kSyncErrIo;
  // Records keep only their file range here. highestId_ becomes the largest uniqueID present,
  // which Append compares with the seed.
  db->records_.reserve(layout->records.size());
  for (const RecordEntry& r : layout->records) {
    Record record;
    record.attributes = r.attributes;
    record.id = r.uniqueID;
    record.range = r.data;
    db->highestId_ = std::max(db->highestId_, r.uniqueID);
    db->records_.push_back(std::move(record));
  }
  // The descriptor is kept so that Data can read records later without reopening the file.
  db->fd_ = std::move(fd);
  out = std::move(db);
  return kSyncOk;
}

// Block ids and the record count are zeroed because the new database holds nothing yet. It has no
// descriptor, and none is needed, since every record it gets carries its data in memory.
std::unique_ptr<DeviceDatabase> DeviceDatabase::Empty(const std::string& fileName,
                                                      const DatabaseHeader& header) {
  std::unique_ptr<DeviceDatabase> db(new DeviceDatabase());
  db->fileName_ = fileName;
  db->new_ = true;
  db->header_ = header;
  db->header_.appInfoID = 0;
  db->header_.sortInfoID = 0;
  db->header_.numRecords = 0;
  return db;
}

std::string DeviceDatabase::name() const {
  const auto end = std::find(header_.name.begin(), header_.name.end(), 0);
  return std::string(header_.name.begin(), end);
}

// Comparing first keeps changed_ false when a conduit writes back the same block, so Save then
// leaves the modification date and number alone.
void DeviceDatabase::SetAppInfo(std::span<const uint8_t> bytes) {
  if (std::equal(bytes.begin(), bytes.end(), appInfo_.begin(), appInfo_.end())) return;
  appInfo_.assign(bytes.begin(), bytes.end());
  changed_ = true;
}

void DeviceDatabase::SetSortInfo(std::span<const uint8_t> bytes) {
  if (std::equal(bytes.begin(), bytes.end(), sortInfo_.begin(), sortInfo_.end())) return;
  sortInfo_.assign(bytes.begin(), bytes.end());
  changed_ = true;
}

// Dropping loaded data would also drop Replace'd data, which is why this suits only unchanged
// databases. dir_ is used later by Data to reopen the file by its name.
void DeviceDatabase::ReleaseFile(int dir) {
  fd_.reset();
  dir_ = dir;
  for (Record& r : records_) r.data.reset();
}

// The size is that of the loaded data when there is any, else the file range's size, clamped to
// UINT32_MAX.
DeviceDatabase::RecordInfo DeviceDatabase::Info(std::size_t index) const {
  const Record& r = records_[index];
  const uint64_t size = r.data ? r.data->size() : r.range.size();
  return {r.attributes, r.id, static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX))};
}

// Linear search that returns the first record with that id.
std::optional<std::size_t> DeviceDatabase::IndexOf(uint32_t id) const {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].id == id) return i;
  }
  return std::nullopt;
}

// After ReleaseFile fd_ is empty, so the first read reopens the file from dir_. A failed reopen or
// read gives kSyncErrIo, and `data` is then left as it was.
int32_t DeviceDatabase::Data(std::size_t index, std::span<const uint8_t>& data) {
  Record& r = records_[index];
  if (!r.data) {
    if (!fd_ && dir_ >= 0) {
      fd_ = fs::UniqueFd(
          openat(dir_, fileName_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    }
    if (!fd_ || Load(index) != kSyncOk) return kSyncErrIo;
  }
  data = *r.data;
  return kSyncOk;
}

// Reads record `index` and, in the same read, the records laid out right after
// it that are not loaded yet, up to 64 KB: a database read record by record
// then costs a read per 64 KB rather than one per record. A file changed since
// it was listed is cut short here: the read fails, it never runs past the
// file; when the larger read fails, the record alone is read.
int32_t DeviceDatabase::Load(std::size_t index) {
  // For records at 100–200, 200–300 and 300–500 with `index` at the first, the loop takes all
  // three. Each begins where the previous one ends, and 500 − 100 ≤ 65536, so one 400-byte read at
  // offset 100 fills them. A loaded record or a gap stops the loop.
  constexpr uint64_t kReadAhead = 64 * 1024;
  const ByteRange first = records_[index].range;
  std::size_t last = index;
  uint64_t end = first.end;
  while (last + 1 < records_.size() && !records_[last + 1].data &&
         records_[last + 1].range.begin == end &&
         records_[last + 1].range.end - first.begin <= kReadAhead) {
    ++last;
    end = records_[last].range.end;
  }
  // With only one record to read, the joint read is skipped and the plain read below does it.
  if (last > index) {
    std::vector<uint8_t> bytes(static_cast<std::size_t>(end - first.begin));
    if (ReadAt(fd_.get(), first.begin, bytes) == kSyncOk) {
      for (std::size_t i = index; i <= last; ++i) {
        const auto from =
            bytes.begin() + static_cast<std::ptrdiff_t>(records_[i].range.begin - first.begin);
        records_[i].data.emplace(from,
                                 from + static_cast<std::ptrdiff_t>(records_[i].range.size()));
      }
      return kSyncOk;
    }
  }
  // A fallback for the single record, also reached when the joint read failed, for example because
  // the file shrank.
  std::vector<uint8_t> bytes(static_cast<std::size_t>(first.size()));
  if (ReadAt(fd_.get(), first.begin, bytes) != kSyncOk) return kSyncErrIo;
  records_[index].data = std::move(bytes);
  return kSyncOk;
}

// The new id is one above both the masked seed and the highest id seen, so an erased record's id
// is not handed out again. With seed 5 and highest 9, the new record gets id 10 and the seed
// becomes 10.
int32_t DeviceDatabase::Append(uint8_t attributes, std::span<const uint8_t> data, uint32_t& id) {
  if (records_.size() >= kMaxRecords) return kSyncErrTooLarge;
  const uint32_t highest = std::max(header_.uniqueIDSeed & kMaxUniqueID, highestId_);
  if (highest >= kMaxUniqueID) return kSyncErrTooLarge;
  Record record;
  record.attributes = attributes;
  record.id = highest + 1;
  record.data = std::vector<uint8_t>(data.begin(), data.end());
  records_.push_back(std::move(record));
  header_.uniqueIDSeed = highest + 1;
  highestId_ = highest + 1;
  id = highest + 1;
  changed_ = true;
  return kSyncOk;
}

void DeviceDatabase::Replace(std::size_t index, uint8_t attributes, std::span<const uint8_t> data) {
  Record& r = records_[index];
  r.attributes = attributes;
  r.data = std::vector<uint8_t>(data.begin(), data.end());
  changed_ = true;
}

// highestId_ is left as it was, so later Appends still go above the erased id.
void DeviceDatabase::Erase(std::size_t index) {
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(index));
  changed_ = true;
}

// The writer needs every record's bytes, so unread records are loaded first. A read failure
// returns before anything is written.
int32_t DeviceDatabase::Save(int dir, bool replace, uint32_t modificationDate,
                             const std::function<void()>& beforeRename) {
  std::vector<DatabaseWriter::Record> records;
  records.reserve(records_.size());
  for (std::size_t i = 0; i < records_.size(); ++i) {
    std::span<const uint8_t> data;
    if (const int32_t rc = Data(i, data); rc != kSyncOk) return rc;
    records.push_back({records_[i].attributes, records_[i].id, data});
  }
  DatabaseHeader header = header_;
  // The date and the modification number change only when the content did. An unchanged database
  // is rewritten with its header as it was.
  if (changed_) {
    header.modificationDate = modificationDate;
    ++header.modificationNumber;
  }
  try {
    // Packed, so that the blocks read back at their exact sizes.
    const DatabaseWriter writer(header, appInfo_, sortInfo_, std::move(records),
                                DatabaseWriter::Placement::Packed);
    const int32_t rc = WriteWholeFile(
        dir, fileName_, replace, [&](const auto& sink) { writer.WriteTo(sink); }, true,
        beforeRename);
    if (rc != kSyncOk) return rc;
    // header_ takes the header the writer wrote, so the next Save starts from what the file holds.
    header_ = writer.header();
  } catch (const AutomationError&) {
    return kSyncErrTooLarge;
  }
  // The flags are cleared only after a successful write, so a failed Save leaves everything to be
  // saved again.
  changed_ = false;
  new_ = false;
  return kSyncOk;
}

}  // namespace brevora::hotsync
