#include "platform/fs/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/error/error.h"
#include "platform/fs/file_error.h"
#include "platform/fs/paths.h"
#include "platform/fs/rename_no_replace.h"
#include "platform/fs/unique_dir.h"
#include "platform/text/case.h"
#include "platform/text/codepage.h"
#include "platform/time/dates.h"

namespace brevora::fs {
namespace {

bool StatNative(const std::string& native, struct stat& st) {
  return stat(native.c_str(), &st) == 0;
}

// The order of listings: without regard to case, names differing only in case
// in a fixed order.
bool ListingOrder(const std::string& a, const std::string& b) {
  const int c = text::CompareNoCase(a, b);
  return c != 0 ? c < 0 : a < b;
}

// Sorts `names` in ListingOrder, each name folded once and the folded bytes
// compared (a listing may hold thousands of names).
void SortForListing(std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::size_t>> keyed;  // folded name, index
  keyed.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) keyed.emplace_back(text::LCase(names[i]), i);
  std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
    const int c = a.first.compare(b.first);
    return c != 0 ? c < 0 : names[a.second] < names[b.second];
  });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (const auto& [key, index] : keyed) sorted.push_back(std::move(names[index]));
  names = std::move(sorted);
}

// Whether `name` has the extension `extension` (".tbr"), without regard to
// case: EqualsNoCase(ExtensionPart(name), extension), without making either.
bool HasExtension(std::string_view name, std::string_view extension) {
  const bool simple = extension.size() > 1 && extension[0] == '.' &&
                      extension.find_first_of("./\\", 1) == std::string_view::npos;
  if (!simple) return text::EqualsNoCase(ExtensionPart(name), extension);
  return name.size() >= extension.size() &&
         text::EqualsNoCase(name.substr(name.size() - extension.size()), extension);
}

std::string NativeFolderOf(const std::string& native) {
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

// ENOENT is 53 when the folder exists and 76 when the folder itself is missing.
[[noreturn]] void RaiseOpenError(int err, const std::string& native) {
  struct stat st {};
  if (err == ENOENT && !(StatNative(NativeFolderOf(native), st) && S_ISDIR(st.st_mode))) {
    RaiseFileError(kPathNotFound);
  }
  RaiseErrno(err);
}

void SyncNativeFolder(const std::string& nativeFolder) {
  const UniqueFd fd(open(nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) fsync(fd.get());  // best effort: the changes themselves are made
}

}  // namespace

bool FileExists(std::string_view path) {
  struct stat st {};
  return StatNative(NativePath(path), st) && S_ISREG(st.st_mode);
}

bool FolderExists(std::string_view path) {
  struct stat st {};
  return StatNative(NativePath(path), st) && S_ISDIR(st.st_mode);
}

uint64_t FileSize(std::string_view path) {
  struct stat st {};
  if (!StatNative(NativePath(path), st) || S_ISDIR(st.st_mode)) RaiseFileError(kFileNotFound);
  return static_cast<uint64_t>(st.st_size);
}

std::vector<std::string> ListFolder(std::string_view folder, ListKind kind,
                                    std::string_view extension,
                                    std::vector<std::string>* unrepresentable) {
  return ListFolder(ReadFolderListing(folder), kind, extension, unrepresentable);
}

FolderListing ReadFolderListing(std::string_view folder) {
  FolderListing listing{std::string(folder), {}, {}};
  UniqueDir dir(opendir(NativePath(folder).c_str()));
  if (!dir) RaiseErrno(errno, true);
  while (const dirent* entry = readdir(dir.get())) {
    const std::string_view raw = entry->d_name;
    if (raw == "." || raw == "..") continue;
    listing.names.emplace_back(raw);
    listing.types.push_back(entry->d_type);
  }
  return listing;
}

std::vector<std::string> ListFolder(const FolderListing& listing, ListKind kind,
                                    std::string_view extension,
                                    std::vector<std::string>* unrepresentable) {
  std::string native;  // of the folder, for the entries whose type needs a stat
  std::vector<std::string> names;
  for (std::size_t i = 0; i < listing.names.size(); ++i) {
    const std::string_view raw = listing.names[i];
    if (raw.empty() || raw[0] == '.') continue;
    bool isDir;
    if (listing.types[i] == DT_DIR || listing.types[i] == DT_REG) {
      isDir = listing.types[i] == DT_DIR;
    } else {  // unknown type or a symbolic link: follow it
      if (native.empty()) native = NativePath(listing.folder);
      struct stat st {};
      if (stat((native + "/" + std::string(raw)).c_str(), &st) != 0) continue;
      if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
      isDir = S_ISDIR(st.st_mode);
    }
    if (isDir != (kind == ListKind::Folders)) continue;
    const bool filtered = kind == ListKind::Files && !extension.empty();
    auto name = text::Utf8ToCpExact(raw);
    if (!name) {
      // The extensions asked for are ASCII, whose bytes are the same in the
      // folder's names whatever the rest of a name holds.
      if (unrepresentable && (!filtered || HasExtension(raw, extension)))
        unrepresentable->emplace_back(raw);
      continue;
    }
    if (filtered && !HasExtension(*name, extension)) continue;
    names.push_back(std::move(*name));
  }
  SortForListing(names);
  return names;
}

std::vector<FolderEntry> ListEntries(std::string_view folder) {
  UniqueDir dir(opendir(NativePath(folder).c_str()));
  if (!dir) RaiseErrno(errno, true);
  std::vector<FolderEntry> entries;
  while (dirent* entry = readdir(dir.get())) {
    const std::string_view raw = entry->d_name;
    if (raw.empty() || raw[0] == '.') continue;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st {};
      if (fstatat(dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISREG(st.st_mode)   ? DT_REG
             : S_ISDIR(st.st_mode) ? DT_DIR
             : S_ISLNK(st.st_mode) ? DT_LNK
                                   : DT_UNKNOWN;
    }
    auto name = text::Utf8ToCpExact(raw);
    if (!name) continue;
    const EntryType kind = type == DT_REG   ? EntryType::File
                           : type == DT_DIR ? EntryType::Folder
                           : type == DT_LNK ? EntryType::Link
                                            : EntryType::Other;
    entries.push_back({std::move(*name), kind});
  }
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    return ListingOrder(a.name, b.name);
  });
  return entries;
}

std::optional<std::string> FindNoCase(std::string_view folder, std::string_view name) {
  UniqueDir dir(opendir(NativePath(folder).c_str()));
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* entry = readdir(dir.get())) {
    const std::string_view raw = entry->d_name;
    if (raw == "." || raw == "..") continue;
    auto cp = text::Utf8ToCpExact(raw);
    if (!cp || !text::EqualsNoCase(*cp, name)) continue;
    if (*cp == name) return cp;  // an exact match wins over others that differ in case
    if (!found || *cp < *found) found = std::move(cp);
  }
  return found;
}

std::optional<std::string> FindFileNoCase(std::string_view path) {
  if (path.empty()) return std::nullopt;
  try {
    if (FileExists(path)) return std::string(path);
    const std::string folder = FolderPart(path);
    const std::string name = FileNamePart(path);
    if (name.empty()) return std::nullopt;
    const auto found = FindNoCase(folder.empty() ? "." : folder, name);
    if (found && FileExists(folder + *found)) return folder + *found;
  } catch (const AutomationError&) {
    // A name the file system cannot hold names no file.
  }
  return std::nullopt;
}

std::string WithStoredCase(std::string_view path) {
  const std::string plain = StripQuotes(path);
  const std::string folder = FolderPart(plain);
  const std::string name = FileNamePart(plain);
  if (name.empty()) return plain;
  try {
    const auto found = FindNoCase(folder.empty() ? "." : folder, name);
    return found ? folder + *found : plain;
  } catch (const AutomationError&) {
    return plain;
  }
}

void SyncFolder(std::string_view path) { SyncNativeFolder(NativePath(path)); }

void MakeFolder(std::string_view path) {
  const std::string native = NativePath(path);
  for (size_t pos = 1; pos <= native.size(); ++pos) {
    if (pos != native.size() && native[pos] != '/') continue;
    const std::string part = native.substr(0, pos);
    if (mkdir(part.c_str(), 0777) == 0 || errno == EEXIST) continue;
    const int err = errno;
    struct stat st {};
    if (!StatNative(part, st) || !S_ISDIR(st.st_mode)) RaiseErrno(err, true);
  }
  struct stat st {};
  if (!StatNative(native, st)) RaiseErrno(errno, true);
  if (!S_ISDIR(st.st_mode)) RaiseFileError(kPathFileAccess);
}

void RemoveFile(std::string_view path) {
  const std::string native = NativePath(path);
  if (unlink(native.c_str()) != 0) RaiseOpenError(errno, native);
}

void RemoveFolder(std::string_view path) {
  // A folder that is not empty gives 75, like every unlisted errno.
  if (rmdir(NativePath(path).c_str()) != 0) RaiseErrno(errno, true);
}

void RenameNoReplace(std::string_view from, std::string_view to) {
  detail::RenameNoReplaceNative(NativePath(from), NativePath(to));
}

// The readers open with O_NONBLOCK: opening a FIFO would otherwise wait for a
// writer; the fstat after the open refuses anything but a regular file.
void CopyFile(std::string_view from, std::string_view to, bool replace) {
  const std::string source = NativePath(from);
  const std::string target = NativePath(to);
  const UniqueFd in(open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!in) RaiseOpenError(errno, source);
  struct stat st {};
  if (fstat(in.get(), &st) != 0) RaiseErrno(errno);
  if (!S_ISREG(st.st_mode)) RaiseFileError(kPathFileAccess);
  struct stat existing {};
  if (!replace && lstat(target.c_str(), &existing) == 0) RaiseFileError(kFileAlreadyExists);

  AtomicFile out(to, {.replace = replace, .permissions = Permissions::kNew});
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = read(in.get(), buffer.data(), buffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno(errno);
    }
    if (n == 0) break;
    out.Write(std::string_view(buffer.data(), static_cast<size_t>(n)));
  }
  // Like the Windows copy: the copy keeps the source's attributes and write time.
  fchmod(out.Descriptor(), st.st_mode & 07777);
  const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
  futimens(out.Descriptor(), times);
  out.Commit();
}

namespace {

// How much ReadWholeFile zeroes and reads at a time.
constexpr size_t kReadStep = size_t{1} << 18;

// read() that retries when interrupted and, on a file system that takes
// O_NONBLOCK to heart for a regular file, once blocking.
size_t ReadSome(int fd, uint8_t* into, size_t room) {
  for (;;) {
    const ssize_t n = read(fd, into, room);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno == EAGAIN && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) continue;
    if (errno != EINTR) RaiseErrno(errno);
  }
}

// Opens the regular file `path` for reading, as every reader here does; `size`
// gets its length. O_NONBLOCK: opening a FIFO would otherwise wait for a
// writer; only regular files are read (where the flag means nothing to read()).
UniqueFd OpenRegularFile(std::string_view path, uint64_t& size) {
  const std::string native = NativePath(path);
  UniqueFd fd(open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) RaiseOpenError(errno, native);
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) RaiseErrno(errno);
  if (!S_ISREG(st.st_mode)) RaiseFileError(kPathFileAccess);
  size = static_cast<uint64_t>(st.st_size);
  return fd;
}

// Reads `fd` from where it stands to its end, after the `data` already read.
std::vector<uint8_t> ReadToEnd(int fd, std::vector<uint8_t> data) {
  size_t filled = data.size();
  for (;;) {
    if (filled == data.size())
      data.resize(filled + std::max<size_t>(4096, std::min(kReadStep, filled)));
    const size_t n = ReadSome(fd, data.data() + filled, data.size() - filled);
    if (n == 0) break;
    filled += n;
  }
  data.resize(filled);
  return data;
}

}  // namespace

std::vector<uint8_t> ReadWholeFile(std::string_view path) {
  uint64_t size = 0;
  const UniqueFd in = OpenRegularFile(path, size);

  // The bytes are read straight into the result, a step at a time, so that
  // the zeroes resize writes are still in the cache when read() overwrites
  // them. What is read is the file as long as it was when opened: a file that
  // grows meanwhile is read up to that length, one that shrinks up to where
  // read() finds its end.
  const size_t expected = static_cast<size_t>(size);
  std::vector<uint8_t> data;
  data.reserve(expected);
  size_t filled = 0;
  while (filled < expected) {
    if (filled == data.size()) data.resize(filled + std::min(kReadStep, expected - filled));
    const size_t n = ReadSome(in.get(), data.data() + filled, data.size() - filled);
    if (n == 0) break;
    filled += n;
  }
  data.resize(filled);
  // A length of 0 may be a file whose length the system only learns by
  // reading it (as in /proc): read to its end.
  if (expected == 0) return ReadToEnd(in.get(), std::move(data));
  return data;
}

std::optional<std::string> ReadFileUpTo(std::string_view path, uint64_t limit) {
  const std::string native = NativePath(path);
  const UniqueFd in(open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!in) RaiseOpenError(errno, native);
  // pread, not read: a FIFO, socket or terminal gives ESPIPE instead of its
  // bytes, a folder EISDIR.
  char first[4096];
  ssize_t got = -1;
  do {
    got = pread(in.get(), first, sizeof first, 0);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    if (errno == ESPIPE || errno == EISDIR) RaiseFileError(kPathFileAccess);
    RaiseErrno(errno);
  }
  const auto firstSize = static_cast<uint64_t>(got);
  struct stat st {};
  if (fstat(in.get(), &st) != 0) RaiseErrno(errno);
  if (!S_ISREG(st.st_mode)) RaiseFileError(kPathFileAccess);
  const auto size = static_cast<uint64_t>(st.st_size);
  if (size == 0 && firstSize > 0) {
    // A file that reports no length but has bytes (as /proc's do), whose
    // reads may come short of its end: read to its end.
    const std::vector<uint8_t> all = ReadToEnd(in.get(), {});
    if (all.size() > limit) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(all.data()), all.size());
  }
  if (size > limit) return std::nullopt;
  if (firstSize == size) return std::string(first, firstSize);  // the first read held it all
  std::string bytes(first, std::min(firstSize, size));
  bytes.resize(static_cast<std::size_t>(size));
  std::size_t done = std::min(firstSize, size);
  while (done < bytes.size()) {
    const ssize_t n =
        pread(in.get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno(errno);
    }
    if (n == 0) break;  // the file became shorter
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

bytes::SharedBytes ReadWholeFileShared(std::string_view path) {
  uint64_t size = 0;
  const UniqueFd in = OpenRegularFile(path, size);
  if (size == 0) {
    return bytes::SharedBytes(
        std::make_shared<const std::vector<uint8_t>>(ReadToEnd(in.get(), {})));
  }
  // One buffer of the file's length, left as it is allocated: read() fills it.
  const size_t expected = static_cast<size_t>(size);
  std::shared_ptr<uint8_t[]> data = std::make_shared_for_overwrite<uint8_t[]>(expected);
  size_t filled = 0;
  while (filled < expected) {
    const size_t n = ReadSome(in.get(), data.get() + filled, expected - filled);
    if (n == 0) break;
    filled += n;
  }
  return bytes::SharedBytes(std::move(data), filled);
}

InputFile::InputFile(std::string_view path) { fd_ = OpenRegularFile(path, size_); }

std::vector<uint8_t> InputFile::Read(uint64_t offset, size_t count) const {
  std::vector<uint8_t> data;
  if (offset >= size_) return data;
  data.resize(static_cast<size_t>(std::min<uint64_t>(count, size_ - offset)));
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n =
        pread(fd_.get(), data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno(errno);
    }
    if (n == 0) break;  // the file became shorter
    done += static_cast<size_t>(n);
  }
  data.resize(done);
  return data;
}

std::string MakeTempFile(std::string_view prefix, std::string_view extension) {
  const std::string name = std::string(prefix) + "XXXXXX" + std::string(extension);
  if (!IsPlainName(name)) RaiseFileError(kBadFileName);
  const std::string folder = TempDir();
  std::string pattern = NativePath(folder + name);
  const std::string nativeExtension = text::CpToUtf8(extension);
  const UniqueFd fd(mkostemps(pattern.data(), static_cast<int>(nativeExtension.size()), O_CLOEXEC));
  if (!fd) RaiseTempFolderErrno(errno, folder);
  return SystemPath(pattern);
}

TempFileGuard::~TempFileGuard() {
  if (!path_.empty()) unlink(NativePath(path_).c_str());
}

double FileDateTime(std::string_view path) {
  struct stat st {};
  if (!StatNative(NativePath(path), st)) RaiseErrno(errno);
  return dates::TimeToVbDate(st.st_mtim.tv_sec);
}

bool IsReadOnly(std::string_view path) {
  struct stat st {};
  if (!StatNative(NativePath(path), st)) RaiseErrno(errno);
  return (st.st_mode & S_IWUSR) == 0;
}

void SetFileDateTime(std::string_view path, double vbDate) {
  const timespec times[2] = {{0, UTIME_OMIT}, {dates::VbDateToTime(vbDate), 0}};
  if (utimensat(AT_FDCWD, NativePath(path).c_str(), times, 0) != 0) RaiseErrno(errno);
}

}  // namespace brevora::fs
