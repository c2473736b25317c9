/*
 * Serves database calls against a folder that stands in for a handheld, one file per database.
 * DeviceSession installs a single process-wide Device, and CurrentDevice hands it out to the
 * calls. On the first call that needs it, the Device lists and reads every database file once into
 * list_, and keeps byName_ sorted for lookups. Open takes a database from the listing into a
 * numbered handle. Close saves it if it is changed or new, or returns the unchanged read copy to
 * the listing. BeginCall and EndCall wrap each call to count calls and failures and to inject the
 * configured Faults.
 */
#include "hotsync/device.h"

#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "hotsync/device_file_io.h"
#include "hotsync/device_identity.h"
#include "hotsync/device_names.h"
#include "hotsync/device_state.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/fs/unique_dir.h"
#include "platform/text/codepage.h"
#include "platform/time/dates.h"

namespace brevora::hotsync {
namespace {

// The session's device; one per process, owned here while a session lives.
std::unique_ptr<Device>& TheDevice() {
  // Empty outside a session. DeviceSession's constructor fills it and its destructor empties it.
  static std::unique_ptr<Device> device;
  return device;
}

// The room a newly created database is charged against the deviceFullAfter limit, before any
// record is added.
constexpr uint64_t kHeaderRoom = 78;

// Packs four code bytes big-endian: {'D','a','t','a'} becomes 0x44617461. CodeBytes below is the
// inverse.
uint32_t Code(const std::array<uint8_t, 4>& bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

std::array<uint8_t, 4> CodeBytes(uint32_t code) {
  return {static_cast<uint8_t>(code >> 24), static_cast<uint8_t>(code >> 16),
          static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
}

// Zero-fills the whole field and copies at most one byte fewer than its size. A longer name is
// cut, and the field always ends in a zero byte.
void CopyName(const std::string& name, char (&out)[kSyncNameSize]) {
  std::memset(out, 0, sizeof out);
  std::memcpy(out, name.data(), std::min(name.size(), sizeof out - 1));
}

// The entry of a file that holds no readable database, or a second one of a
// name already listed: known by the name its file gives.
void MarkDamaged(SyncDbInfo& info, const std::string& fileName) {
  // Clears every field from the failed read, so only the name and the damaged state remain.
  info = SyncDbInfo{};
  const auto decoded = DatabaseNameOfFile(fileName);
  // If the file name doesn't decode to a database name, or decodes to an empty one, the raw file
  // name is shown instead.
  CopyName(decoded && !decoded->empty() ? *decoded : fileName, info.name);
  info.state = kSyncDbDamaged;
}

uint32_t PalmNow() { return dates::VbDateToPalm(dates::NowVbDate()); }

// A file name this folder gives a database: the name DatabaseFileName makes.
bool IsDatabaseFile(std::string_view fileName) {
  const auto name = DatabaseNameOfFile(fileName);
  // The round trip demands that the file name is exactly the one DatabaseFileName would give.
  // Another spelling that decodes to the same name does not count.
  return name && IsDatabaseName(*name) && DatabaseFileName(*name) == fileName;
}

// The names in the folder `dir` but "." and ".."; false when it can't be listed.
bool ListFolder(int dir, std::vector<std::string>& names) {
  // Opens a fresh descriptor of the folder, because fdopendir takes over the descriptor it is
  // given and folder_ must stay open.
  fs::UniqueFd dirFd(openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dirFd) return false;
  fs::UniqueDir listing(fdopendir(dirFd.get()));
  if (!listing) return false;
  // Released only after fdopendir succeeded; on failure UniqueFd still closes it.
  dirFd.release();  // the listing closes it
  while (const dirent* e = readdir(listing.get())) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  return true;
}

// What killed runs left in a device folder: the temporary files of database
// writes and of the identity's.
std::array<fs::AbandonedKind, 2> Leftovers() {
  // The first kind covers temporary files whose target is a database file; the second covers those
  // whose target is the identity file.
  return {{
      {fs::TempNames::kHexThenTmp, IsDatabaseFile},
      {fs::TempNames::kTmpThenRandom,
       [](std::string_view target) { return target == kIdentityFileName; }},
  }};
}

}  // namespace

// Null when no DeviceSession is alive.
Device* CurrentDevice() { return TheDevice().get(); }

Device::Device(fs::UniqueFd folder, Faults faults) : folder_(std::move(folder)), faults_(faults) {}

// Calls are numbered from 1. A kill set for this call lets the call run and dies in EndCall. A
// failure set for this call returns a communication error before the call does anything.
int32_t Device::BeginCall() {
  ++calls_;
  if (faults_.killCall && *faults_.killCall == calls_) dying_ = true;
  if (faults_.failCall && *faults_.failCall == calls_) {
    faultReached_ = true;
    return kSyncErrCommunication;
  }
  return kSyncOk;
}

// Only these three results count as failures; refusals such as not-found or bad-argument don't.
void Device::EndCall(int32_t result) {
  if (result == kSyncErrCommunication || result == kSyncErrDeviceFull || result == kSyncErrIo)
    ++failures_;
  DieIfDying();
}

void Device::DieIfDying() const {
  // SIGKILL can't be caught, so the process ends as if killed from outside, with no destructors
  // and no saves.
  if (dying_) raise(SIGKILL);
}

// Charges room only when a limit is set. With a limit of 100 and 30 already taken, a request for
// 78 is refused and the taken room stays at 30.
bool Device::TakeRoom(uint64_t bytes) {
  if (faults_.deviceFullAfter && roomTaken_ + bytes > *faults_.deviceFullAfter) return false;
  roomTaken_ += bytes;
  return true;
}

SyncDbInfo Device::InfoOf(const DeviceDatabase& db) const {
  SyncDbInfo info{};
  const DatabaseHeader& h = db.header();
  CopyName(db.name(), info.name);
  info.creator = Code(h.creator);
  info.type = Code(h.type);
  info.attributes = h.attributes;
  info.version = h.version;
  info.creationDate = h.creationDate;
  info.modificationDate = h.modificationDate;
  info.backupDate = h.backupDate;
  info.modificationNumber = h.modificationNumber;
  // recordCount is narrowed to 16 bits, the width of the header's count.
  info.recordCount = static_cast<uint16_t>(db.recordCount());
  return info;
}

// Builds the listing once per session, and later calls reuse it. Create, Close and Delete then
// keep it current through Relist and Unlist, not by reading the folder again.
int32_t Device::LoadList() {
  if (listed_) return kSyncOk;
  std::vector<std::string> names;
  // A listing handed over by RemoveLeftovers is used once, so the folder is not read twice at the
  // start of a session.
  if (listing_) {
    names = std::move(*listing_);
    listing_.reset();
  } else if (!ListFolder(folder_.get(), names)) {
    return kSyncErrIo;
  }
  std::vector<std::string> files;
  for (std::string& name : names) {
    // Hidden names are skipped, and so are temporary names that don't end in the database
    // extension.
    if (!name.starts_with('.') && name.ends_with(kDatabaseExtension))
      files.push_back(std::move(name));
  }
  // Sorted file names give the listing a stable order, and decide which of two files holding one
  // name keeps it.
  std::sort(files.begin(), files.end());

  list_.clear();
  list_.reserve(files.size());
  for (std::string& file : files) {
    Listed entry;
    std::unique_ptr<DeviceDatabase> db;
    // Each file is opened read-only here. A readable one keeps its contents in entry.read after
    // its file is released, so a later Open needs no second read.
    const int32_t rc = DeviceDatabase::Open(folder_.get(), file, false, db);
    if (rc == kSyncErrNotFound) continue;  // removed meanwhile
    if (rc == kSyncOk) {
      entry.info = InfoOf(*db);
      db->ReleaseFile(folder_.get());
      entry.read = std::move(db);
    } else {
      MarkDamaged(entry.info, file);
    }
    entry.fileName = std::move(file);
    list_.push_back(std::move(entry));
  }

  // The index by name; of files holding one name, the first in file order
  // keeps it and the others are damaged.
  byName_.clear();
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].info.state != kSyncDbDamaged) byName_.push_back(i);
  }
  // A stable sort keeps equal names in file order. The dedupe below then keeps the first file of
  // each name: if files a and b both hold "X", b is marked damaged.
  std::stable_sort(byName_.begin(), byName_.end(),
                   [this](std::size_t a, std::size_t b) { return NameAt(a) < NameAt(b); });
  std::size_t kept = 0;
  for (std::size_t k = 0; k < byName_.size(); ++k) {
    const std::size_t i = byName_[k];
    // Compares with the last kept entry. Equal names are adjacent after the sort, so one look back
    // finds every repeat.
    if (kept > 0 && NameAt(byName_[kept - 1]) == NameAt(i)) {
      list_[i].read.reset();
      MarkDamaged(list_[i].info, list_[i].fileName);
    } else {
      byName_[kept++] = i;
    }
  }
  byName_.resize(kept);
  listed_ = true;
  return kSyncOk;
}

// Needs byName_ sorted by NameAt; LoadList and Relist keep it that way.
std::vector<std::size_t>::const_iterator Device::NamePlace(std::string_view name) const {
  return std::lower_bound(byName_.begin(), byName_.end(), name,
                          [this](std::size_t i, std::string_view n) { return NameAt(i) < n; });
}

std::optional<std::size_t> Device::Listing(const std::string& name) const {
  const auto it = NamePlace(name);
  // Good databases are found by binary search through byName_. Damaged entries are not in byName_,
  // so they are searched one by one.
  if (it != byName_.end() && NameAt(*it) == name) return *it;
  // A damaged file is known by the name of its file.
  for (std::size_t i = 0; i < list_.size(); ++i) {
    if (list_[i].info.state == kSyncDbDamaged && list_[i].info.name == name) return i;
  }
  return std::nullopt;
}

// An existing entry gets fresh info in place. A new one is appended to list_, and its index,
// list_.size() before the push, is inserted into byName_ at its sorted place.
void Device::Relist(const DeviceDatabase& db) {
  const auto at = Listing(db.name());
  if (at) {
    list_[*at].info = InfoOf(db);
    return;
  }
  byName_.insert(NamePlace(db.name()), list_.size());
  list_.push_back({InfoOf(db), db.fileName(), nullptr});
}

void Device::Unlist(const std::string& name) {
  const auto at = Listing(name);
  if (!at) return;
  // Erasing moves every later entry down by one, so the indices in byName_ above the erased one
  // are lowered to match.
  list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(*at));
  std::erase(byName_, *at);
  for (std::size_t& index : byName_) {
    if (index > *at) --index;
  }
}

std::optional<uint8_t> Device::FreeHandle() const {
  // Handle 0 is never given out, because Database treats it as no database. The highest handle is
  // bounded by open_'s size.
  for (std::size_t h = 1; h < open_.size(); ++h) {
    if (!open_[h]) return static_cast<uint8_t>(h);
  }
  return std::nullopt;
}

int32_t Device::Open(const std::string& name, int32_t mode, uint8_t& handle) {
  // A mode must ask for reading, writing or both.
  if ((mode & kSyncModeRead) == 0 && (mode & kSyncModeWrite) == 0) return kSyncErrBadArgument;
  if (const int32_t rc = LoadList(); rc != kSyncOk) return rc;
  const auto at = Listing(name);
  if (!at) return kSyncErrNotFound;
  if (list_[*at].info.state == kSyncDbDamaged) return kSyncErrDamaged;
  // A database the listing still holds is not open.
  if (!list_[*at].read) {
    for (const auto& db : open_) {
      if (db && db->name() == name) return kSyncErrAlreadyOpen;
    }
  }
  const auto free = FreeHandle();
  if (!free) return kSyncErrTooManyOpen;
  // The listing's read copy is reused and only its writability is set; without one, the file is
  // read again.
  std::unique_ptr<DeviceDatabase> db = std::move(list_[*at].read);
  if (db) {
    db->SetWritable((mode & kSyncModeWrite) != 0);
  } else if (const int32_t rc = DeviceDatabase::Open(folder_.get(), list_[*at].fileName,
                                                     (mode & kSyncModeWrite) != 0, db);
             rc != kSyncOk) {
    return rc;
  }
  open_[*free] = std::move(db);
  handle = *free;
  return kSyncOk;
}

int32_t Device::Create(const std::string& name, const SyncCreateDbRecord& request,
                       uint8_t& handle) {
  // Only card 0 exists on this device.
  if (!IsDatabaseName(name) || request.card != 0) return kSyncErrBadArgument;
  if (const int32_t rc = LoadList(); rc != kSyncOk) return rc;
  if (Listing(name)) return kSyncErrExists;
  // A file of its name that holds another database (or none) is not replaced.
  const std::string fileName = DatabaseFileName(name);
  // Looks for the file itself, so a damaged file, a symlink, or a file added since the listing
  // also blocks the name.
  if (faccessat(folder_.get(), fileName.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0)
    return kSyncErrExists;
  const auto free = FreeHandle();
  if (!free) return kSyncErrTooManyOpen;
  // Room is charged before anything is built; a refusal leaves the listing and handles untouched.
  if (!TakeRoom(kHeaderRoom)) return kSyncErrDeviceFull;
  DatabaseHeader header;
  std::copy(name.begin(), name.end(), header.name.begin());
  header.attributes = request.flags;
  header.version = request.version;
  header.creationDate = header.modificationDate = PalmNow();
  header.type = CodeBytes(request.type);
  header.creator = CodeBytes(request.creator);
  // Kept in memory until it is closed: no half-made database is ever a file.
  auto db = DeviceDatabase::Empty(fileName, header);
  // Listed at once, so List and Find report the new database while it is still open and unsaved.
  Relist(*db);
  open_[*free] = std::move(db);
  handle = *free;
  return kSyncOk;
}

int32_t Device::Close(uint8_t handle) {
  DeviceDatabase* db = Database(handle);
  if (!db) return kSyncErrNotOpen;
  if (db->changed() || db->isNew()) {
    // A new database never replaces a file that appeared under its name meanwhile.
    const int32_t rc = db->Save(folder_.get(), !db->isNew(), PalmNow(), [this] { DieIfDying(); });
    if (rc != kSyncOk) return rc;
    Relist(*db);
  } else if (const auto at = Listing(db->name()); at && !list_[*at].read) {
    // Unchanged: what was read stays with the listing for the next open,
    // which then reads nothing again.
    db->ReleaseFile(folder_.get());
    // The handle's database moves back into the listing, so the reset below finds the handle
    // empty.
    list_[*at].read = std::move(open_[handle]);
  }
  open_[handle].reset();
  return kSyncOk;
}

int32_t Device::Delete(const std::string& name) {
  if (const int32_t rc = LoadList(); rc != kSyncOk) return rc;
  const auto at = Listing(name);
  if (!at) return kSyncErrNotFound;
  // A database created in this session and never saved has no file: a file of
  // its name is another's.
  const bool unsaved = std::any_of(open_.begin(), open_.end(), [&](const auto& db) {
    return db && db->fileName() == list_[*at].fileName && db->isNew();
  });
  // A missing file is not an error; the entry is dropped either way.
  if (!unsaved && unlinkat(folder_.get(), list_[*at].fileName.c_str(), 0) != 0 && errno != ENOENT) {
    return kSyncErrIo;
  }
  for (auto& db : open_) {
    // Every handle on the file is closed without saving.
    if (db && db->fileName() == list_[*at].fileName) db.reset();  // its changes go with it
  }
  Unlist(name);
  return kSyncOk;
}

int32_t Device::List(uint16_t start, uint16_t capacity, SyncDbInfo* buffer, uint16_t& count) {
  count = 0;
  if (const int32_t rc = LoadList(); rc != kSyncOk) return rc;
  // A start at or past the end gives not-found, and count stays 0.
  if (start >= list_.size()) return kSyncErrNotFound;
  std::size_t end = std::min<std::size_t>(
      list_.size(), std::size_t{start} + std::min<uint16_t>(capacity, kSyncMaxListPage));
  if (faults_.cutListAfter) {
    // The cut fault: a page starting at or past the cut fails, and an earlier page stops at it.
    // With the cut at 10, start 8 and capacity 5, entries 8 and 9 are returned.
    if (start >= *faults_.cutListAfter) return kSyncErrCommunication;
    end = std::min<std::size_t>(end, *faults_.cutListAfter);
  }
  for (std::size_t i = start; i < end; ++i) buffer[count++] = list_[i].info;
  return kSyncOk;
}

int32_t Device::Find(const std::string& name, SyncDbInfo& info) {
  if (const int32_t rc = LoadList(); rc != kSyncOk) return rc;
  const auto at = Listing(name);
  if (!at) return kSyncErrNotFound;
  info = list_[*at].info;
  return kSyncOk;
}

DeviceDatabase* Device::Database(uint8_t handle) {
  return handle == 0 ? nullptr : open_[handle].get();
}

std::size_t Device::CloseAll() {
  std::size_t closed = 0;
  // Close's result is ignored; the reset below drops the database even if its save failed.
  for (std::size_t h = 1; h < open_.size(); ++h) {
    if (!open_[h]) continue;
    ++closed;
    Close(static_cast<uint8_t>(h));
    open_[h].reset();  // a database that could not be saved is given up
  }
  return closed;
}

int32_t Device::RegisterConduit(int32_t& handle) {
  // Handles run up from nextConduit_ and are never reused.
  handle = nextConduit_++;
  conduits_.push_back(handle);
  return kSyncOk;
}

int32_t Device::UnregisterConduit(int32_t handle) {
  const auto it = std::find(conduits_.begin(), conduits_.end(), handle);
  if (it == conduits_.end()) return kSyncErrBadArgument;
  conduits_.erase(it);
  return kSyncOk;
}

DeviceSession::DeviceSession(const std::string& folder, Faults faults) {
  // Only one session may hold the device at a time; a second constructor raises an error before
  // touching the folder.
  if (TheDevice())
    RaiseError(kInvalidProcedureCall, "DeviceSession", "A device is open in this process already.");
  fs::UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd)
    RaiseError(kPathNotFound, "DeviceSession",
               "The device folder " + text::Utf8ToCpEscaped(folder) +
                   " can't be opened: " + std::strerror(errno));
  TheDevice() = std::make_unique<Device>(std::move(fd), faults);
  folder_ = folder;
}

DeviceSession::~DeviceSession() {
  // Saves what can be saved before the Device goes away, so nothing open survives the session.
  TheDevice()->CloseAll();
  TheDevice().reset();
}

std::size_t DeviceSession::CloseLeftOpen() { return TheDevice()->CloseAll(); }
uint64_t DeviceSession::calls() const { return TheDevice()->calls(); }
uint64_t DeviceSession::failures() const { return TheDevice()->failures(); }
bool DeviceSession::faultReached() const { return TheDevice()->faultReached(); }

std::size_t DeviceSession::RemoveLeftovers() {
  Device& device = *TheDevice();
  std::vector<std::string> names;
  // An unlistable folder removes nothing and hands over no listing, so LoadList reads the folder
  // itself.
  if (!ListFolder(device.folder(), names)) return 0;
  std::size_t removed = 0;
  try {
    removed = fs::RemoveAbandonedTemporaries(fs::SystemPath(folder_), Leftovers(), names);
  } catch (const AutomationError&) {
    // A folder name the code page can't hold never got a database or an
    // identity written through it: nothing of one to clear.
  }
  // The listing is handed over even if the removal threw. It was taken before any removal, so it
  // can still name removed temporaries; LoadList skips names without the database extension.
  device.TakeListing(std::move(names));
  return removed;
}

std::size_t RemoveDeviceLeftovers(const std::string& folder) {
  try {
    // Works without a session, reading the folder itself.
    return fs::RemoveAbandonedTemporaries(fs::SystemPath(folder), Leftovers());
  } catch (const AutomationError&) {
    return 0;  // as above
  }
}

}  // namespace brevora::hotsync
