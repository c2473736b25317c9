/*
 * Implements RecordDatabase and ProductDatabase on top of the Sync Manager's C calls. Every call's
 * result passes through Check, which stores it in lastError_, so callers can branch on a specific
 * code such as not-found or buffer-too-small. Open and Create set open_ and handle_; Close,
 * Discard and Delete clear open_, so the destructor closes only what is still open. Block and
 * record reads first try a 4096-byte buffer and, when that is too small, retry with the size the
 * Sync Manager reported. ProductDatabase adds a record cursor and OpenOrCreate, which opens an
 * existing database or, only when it is not found, creates one and writes its default block.
 */
#include "conduits/framework/product_database.h"

#include <array>
#include <cstring>

#include "hotsync/sync_manager.h"

namespace brevora::conduit {
namespace {

constexpr int32_t kCard = 0;
// The size of the first read for blocks and records; anything larger costs a second call.
constexpr std::size_t kFirstBlockRead = 4096;

}  // namespace

RecordDatabase::RecordDatabase(uint32_t creator, uint32_t type, uint16_t version)
    : creator_(creator), type_(type), version_(version) {}

RecordDatabase::~RecordDatabase() {
  if (open_) Close();
}

// Success is recorded too (kSyncOk), so lastError() always holds the code of the most recent call.
bool RecordDatabase::Check(int32_t result) {
  lastError_ = result;
  return result == kSyncOk;
}

bool RecordDatabase::Create() {
  SyncCreateDbRecord request{};
  request.creator = creator_;
  request.type = type_;
  request.version = version_;
  request.card = kCard;
  // The name must fit the fixed name array with room for its terminator. Because the request is
  // zero-initialized, copying size() bytes leaves it NUL-terminated. An empty or over-long name
  // fails with kSyncErrBadArgument before any call is made.
  if (name_.empty() || name_.size() >= sizeof request.name) return Check(kSyncErrBadArgument);
  std::memcpy(request.name, name_.data(), name_.size());
  if (!Check(SyncCreateDB(&request))) return false;
  handle_ = request.handle;
  open_ = true;
  return true;
}

bool RecordDatabase::Open(const std::string& name, const std::string& category) {
  name_ = name;
  category_ = category;
  uint8_t handle = 0;
  // The handle is kept only on success. lastError() tells a missing database (kSyncErrNotFound)
  // apart from other failures, and OpenOrCreate depends on that.
  open_ = Check(SyncOpenDB(name_.c_str(), kCard, &handle, kSyncModeReadWrite));
  if (open_) handle_ = handle;
  return open_;
}

bool RecordDatabase::Close() {
  if (!open_) return true;
  // When the close fails the object stays open, so the destructor will try to close it again.
  if (!Check(SyncCloseDB(handle_))) return false;
  open_ = false;
  return true;
}

bool RecordDatabase::Discard() {
  // Deletes by name without closing first, so the open database's unsaved changes are lost. open_
  // is cleared only when the delete succeeded.
  const bool deleted = Check(SyncDeleteDB(name_.c_str(), kCard));
  if (deleted) open_ = false;
  return deleted;
}

bool RecordDatabase::Delete() {
  // A database that will not close is not deleted.
  if (open_ && !Close()) return false;
  return Check(SyncDeleteDB(name_.c_str(), kCard));
}

std::optional<std::vector<uint8_t>> RecordDatabase::ReadBlock(bool appInfo) {
  // Most blocks fit the first read, made into a buffer on the stack.
  std::array<uint8_t, kFirstBlockRead> first;
  SyncBlock block{handle_, first.data(), static_cast<uint16_t>(first.size()), 0};
  int32_t rc = appInfo ? SyncReadDBAppInfoBlock(&block) : SyncReadDBSortInfoBlock(&block);
  // After kSyncErrBufferTooSmall, bytesRead is taken as the block's full size. For example, a
  // 5000-byte block fails the 4096-byte read, the vector is sized to 5000, the read is repeated,
  // and the vector is then trimmed to what was actually read.
  if (rc == kSyncErrBufferTooSmall) {
    std::vector<uint8_t> bytes(block.bytesRead);
    block = SyncBlock{handle_, bytes.data(), static_cast<uint16_t>(bytes.size()), 0};
    rc = appInfo ? SyncReadDBAppInfoBlock(&block) : SyncReadDBSortInfoBlock(&block);
    if (!Check(rc)) return std::nullopt;
    bytes.resize(block.bytesRead);
    return bytes;
  }
  if (!Check(rc)) return std::nullopt;
  // Only the bytes read are copied out of the stack buffer, for example 278 for a category block.
  return std::vector<uint8_t>(first.begin(), first.begin() + block.bytesRead);
}

bool RecordDatabase::WriteBlock(bool appInfo, const std::vector<uint8_t>& bytes) {
  // SyncBlock carries a 16-bit size, so a block over 65535 bytes is refused with kSyncErrTooLarge
  // rather than being passed with a cut-down size.
  if (bytes.size() > UINT16_MAX) return Check(kSyncErrTooLarge);
  SyncBlock block{handle_, const_cast<uint8_t*>(bytes.data()), static_cast<uint16_t>(bytes.size()),
                  0};
  return Check(appInfo ? SyncWriteDBAppInfoBlock(&block) : SyncWriteDBSortInfoBlock(&block));
}

std::optional<std::vector<uint8_t>> RecordDatabase::ReadAppInfoBlock() { return ReadBlock(true); }
bool RecordDatabase::WriteAppInfoBlock(const std::vector<uint8_t>& bytes) {
  return WriteBlock(true, bytes);
}
std::optional<std::vector<uint8_t>> RecordDatabase::ReadSortInfoBlock() { return ReadBlock(false); }
bool RecordDatabase::WriteSortInfoBlock(const std::vector<uint8_t>& bytes) {
  return WriteBlock(false, bytes);
}

std::optional<RecordDatabase::Record> RecordDatabase::ReadRecord(uint16_t index) {
  Record record;
  // Same two-step read as the blocks: 4096 bytes first, then request.size when the buffer was too
  // small.
  record.data.resize(kFirstBlockRead);
  SyncRecord request{};
  request.handle = handle_;
  request.index = index;
  request.buffer = record.data.data();
  request.bufferSize = static_cast<uint32_t>(record.data.size());
  int32_t rc = SyncReadRecordByIndex(&request);
  if (rc == kSyncErrBufferTooSmall) {
    record.data.resize(request.size);
    request.buffer = record.data.data();
    request.bufferSize = request.size;
    rc = SyncReadRecordByIndex(&request);
  }
  if (!Check(rc)) return std::nullopt;
  // Trims the buffer to the record's real size, whichever read succeeded.
  record.data.resize(request.size);
  record.id = request.id;
  record.attributes = request.attributes;
  record.category = request.category;
  return record;
}

bool RecordDatabase::WriteRecord(Record& record) {
  SyncRecord request{};
  request.handle = handle_;
  request.id = record.id;
  request.attributes = record.attributes;
  request.category = record.category;
  request.buffer = record.data.data();
  request.bufferSize = static_cast<uint32_t>(record.data.size());
  if (!Check(SyncWriteRec(&request))) return false;
  // For a new record (id 0), the id the Sync Manager assigned is written back, so a later
  // WriteRecord with this record replaces it instead of appending.
  record.id = request.id;
  return true;
}

std::optional<uint16_t> RecordDatabase::RecordCount() {
  uint16_t count = 0;
  if (!Check(SyncGetDBRecordCount(handle_, &count))) return std::nullopt;
  return count;
}

ProductDatabase::NextRecord ProductDatabase::ReadNextRecord(Record& record) {
  for (;;) {
    // The cursor is 32-bit, so once it passes 65535 the walk ends instead of wrapping back to
    // index 0.
    if (nextRecord_ > UINT16_MAX) return NextRecord::End;
    auto read = ReadRecord(static_cast<uint16_t>(nextRecord_));
    // Past the last index the Sync Manager answers kSyncErrNotFound, which ends the walk. Any
    // other failure is Failed, with lastError() holding its code.
    if (!read) return lastError() == kSyncErrNotFound ? NextRecord::End : NextRecord::Failed;
    ++nextRecord_;
    // The cursor also moves past deleted records. With record 0 live, 1 deleted and 2 live,
    // successive calls return record 0, then record 2.
    if (read->attributes & kSyncRecordDeleted) continue;
    record = std::move(*read);
    return NextRecord::Read;
  }
}

bool ProductDatabase::AppendRecord(const std::vector<uint8_t>& data) {
  Record record;
  record.data = data;
  return WriteRecord(record);
}

bool ProductDatabase::OpenOrCreate(const std::string& name, const std::string& category,
                                   uint8_t categoryId) {
  // Reset first, so a reused object starts at record 0 and created() is true only when this call
  // creates the database.
  nextRecord_ = 0;
  created_ = false;
  if (Open(name, category)) {
    if (ReadState()) return true;
    // An existing database whose block can't be read, or does not hold together, is closed and
    // reported as a failure; it is never recreated. open_ is cleared even if Close failed.
    Close();
    open_ = false;
    return false;
  }
  // Only a missing database is created; any other open failure returns with the open's code in
  // lastError().
  if (lastError() != kSyncErrNotFound) return false;
  // Create works from name_, so the name is set again here.
  name_ = name;
  category_ = category;
  if (!Create()) return false;
  created_ = true;
  // The default block is written at once; if that write fails, the new database is deleted so
  // nothing half-made remains under the name.
  InitDefaults(categoryId);
  if (!WriteAppInfo()) {
    Discard();
    return false;
  }
  return true;
}

}  // namespace brevora::conduit
