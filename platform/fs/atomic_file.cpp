#include "platform/fs/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/error/error.h"
#include "platform/fs/file_error.h"
#include "platform/fs/file_lock.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/fs/rename_no_replace.h"
#include "platform/fs/temp_folder.h"
#include "platform/text/codepage.h"

namespace brevora::fs {
namespace {

constexpr std::string_view kTempMark = ".tmp";
constexpr std::size_t kTempRandom = 8;
constexpr std::string_view kRandomDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::string_view kHexDigits = "0123456789abcdef";

std::string NativeFolderOf(const std::string& native) {
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

// The part of the temporary name after ".<name>", new random digits each time.
std::string TempSuffix(TempNames names) {
  if (names == TempNames::kHexThenTmp) {
    uint32_t random = 0;
    if (getrandom(&random, sizeof random, 0) != sizeof random) RaiseErrno(errno);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", random);
    return suffix;
  }
  unsigned char random[kTempRandom];
  if (getrandom(random, sizeof random, 0) != sizeof random) RaiseErrno(errno);
  std::string suffix(kTempMark);
  for (unsigned char r : random) suffix.push_back(kRandomDigits[r % kRandomDigits.size()]);
  return suffix;
}

void WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno(errno);
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
}

// Whether `name` in `folder` is the file open as `fd`.
bool NamedBy(int fd, int folder, const std::string& name) {
  struct stat open {
  }, named{};
  return fstat(fd, &open) == 0 && fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

AtomicFile::AtomicFile(std::string_view path, const AtomicOptions& options)
    : options_(options), folder_(AT_FDCWD), target_(NativePath(path)) {
  // Files made in a scratch folder are made durable only when they are moved
  // out of it (temp_folder.h).
  durable_ = !TempFolder::IsScratchName(NativeFolderOf(target_));
  Create(NativeFolderOf(target_) + "/");
}

AtomicFile::AtomicFile(int folder, std::string_view name, const AtomicOptions& options)
    : options_(options), folder_(folder), target_(name) {
  Create({});
}

// Creates the temporary file "<folderPath>.<name><suffix>", hidden from
// listings, and locks it.
void AtomicFile::Create(const std::string& folderPath) {
  struct stat existing {};
  const bool replacing = options_.permissions == Permissions::kOfReplaced &&
                         fstatat(folder_, target_.c_str(), &existing, 0) == 0 &&
                         S_ISREG(existing.st_mode);
  const mode_t mode = options_.permissions == Permissions::kPrivate ? 0600 : 0666;
  const std::string name = target_.substr(target_.rfind('/') + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string temp = folderPath + "." + name + TempSuffix(options_.names);
    UniqueFd fd(openat(folder_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (!fd) {
      if (errno != EEXIST) RaiseErrno(errno, true);
      continue;
    }
    // A cleaner that found the new file first holds its lock and removes it:
    // it is left to the cleaner and another name taken. A file system without
    // locks leaves the file unlocked (it is then only ever removed by its writer).
    if (LockExclusive(fd.get(), LockWait::kTry) == EWOULDBLOCK) continue;
    // The cleaner may have removed it and let go already: the lock is then on
    // a file that no name holds, and another name is taken too. Once locked,
    // the name stays the writer's (a cleaner removes only what it locked).
    if (!NamedBy(fd.get(), folder_, temp)) continue;
    if (replacing) {
      // The replacement keeps the original's permissions (and owner, where allowed)
      // from the start, so its data is never more exposed than the original's.
      fchmod(fd.get(), existing.st_mode & 07777);
      if (fchown(fd.get(), existing.st_uid, existing.st_gid) != 0) {
        // Only the superuser may give a file away; the file stays the writer's.
      }
    }
    temp_ = std::move(temp);
    fd_ = std::move(fd);
    return;
  }
  RaiseFileError(kPathFileAccess);
}

AtomicFile::~AtomicFile() {
  fd_.reset();
  if (!temp_.empty()) unlinkat(folder_, temp_.c_str(), 0);
}

void AtomicFile::Write(std::string_view bytes) {
  if (!fd_) RaiseFileError(kPathFileAccess);
  try {
    WriteAll(fd_.get(), bytes.data(), bytes.size());
  } catch (...) {
    failed_ = true;
    throw;
  }
}

void AtomicFile::Write(std::span<const uint8_t> bytes) {
  Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void AtomicFile::Commit() {
  if (!fd_ || failed_) RaiseFileError(kPathFileAccess);
  // On any failure below the destructor removes the temporary file. The file
  // stays open, and locked, until it has its final name.
  const bool syncData = durable_ && options_.durability != Durability::kNone;
  if (syncData && fsync(fd_.get()) != 0) RaiseErrno(errno);
  if (options_.beforeRename) options_.beforeRename();
  if (options_.replace) {
    if (renameat(folder_, temp_.c_str(), folder_, target_.c_str()) != 0) RaiseErrno(errno, true);
  } else {
    detail::RenameNoReplaceAt(folder_, temp_, target_);
  }
  temp_.clear();
  if (durable_ && options_.durability == Durability::kDataAndName) {
    // Best effort: the rename itself has already happened.
    if (folder_ == AT_FDCWD) {
      const UniqueFd dir(open(NativeFolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (dir) fsync(dir.get());
    } else {
      fsync(folder_);
    }
  }
  fd_.reset();  // the data is durable already (in a scratch folder: when moved out)
}

void AtomicWrite(std::string_view path, std::span<const uint8_t> data) {
  AtomicFile file(path);
  file.Write(data);
  file.Commit();
}

void AtomicWrite(std::string_view path, std::string_view data) {
  AtomicFile file(path);
  file.Write(data);
  file.Commit();
}

std::optional<std::string> TemporaryTarget(std::string_view name, TempNames names) {
  if (names == TempNames::kHexThenTmp) {
    // ".<name>." 8 hex digits ".tmp"
    if (name.size() <= 1 + 1 + kTempRandom + kTempMark.size() || name[0] != '.' ||
        !name.ends_with(kTempMark)) {
      return std::nullopt;
    }
    name.remove_suffix(kTempMark.size());
    const std::string_view digits = name.substr(name.size() - kTempRandom);
    if (digits.find_first_not_of(kHexDigits) != std::string_view::npos) return std::nullopt;
    name.remove_suffix(kTempRandom);
    if (!name.ends_with('.')) return std::nullopt;
    name.remove_suffix(1);
  } else {
    // ".<name>.tmp" 8 of a-z0-9
    if (name.size() <= 1 + kTempMark.size() + kTempRandom || name[0] != '.') return std::nullopt;
    const std::string_view random = name.substr(name.size() - kTempRandom);
    if (random.find_first_not_of(kRandomDigits) != std::string_view::npos) return std::nullopt;
    name.remove_suffix(kTempRandom);
    if (!name.ends_with(kTempMark)) return std::nullopt;
    name.remove_suffix(kTempMark.size());
  }
  name.remove_prefix(1);
  if (name.empty()) return std::nullopt;
  return std::string(name);
}

bool RemoveAbandonedFile(std::string_view path) {
  try {
    const std::string native = NativePath(path);
    const UniqueFd fd(open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) return false;
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Held until the name is gone, so that no writer takes the file meanwhile.
    if (LockExclusive(fd.get(), LockWait::kTry) != 0) return false;
    return unlink(native.c_str()) == 0;
  } catch (...) {
    return false;
  }
}

std::size_t RemoveAbandonedTemporaries(std::string_view folder,
                                       const std::function<bool(std::string_view target)>& whose,
                                       TempNames names) {
  const AbandonedKind kind{names, whose};
  return RemoveAbandonedTemporaries(folder, std::span(&kind, 1));
}

std::size_t RemoveAbandonedTemporaries(std::string_view folder,
                                       std::span<const AbandonedKind> kinds) {
  std::vector<std::string> names;
  try {
    names = ReadFolderListing(folder).names;
  } catch (const AutomationError&) {
    return 0;  // a folder that can't be listed holds nothing to sweep
  }
  return RemoveAbandonedTemporaries(folder, kinds, names);
}

std::size_t RemoveAbandonedTemporaries(std::string_view folder,
                                       std::span<const AbandonedKind> kinds,
                                       const std::vector<std::string>& names) {
  try {
    const std::string native = NativePath(folder);
    std::size_t removed = 0;
    for (const std::string& name : names) {
      // A backslash is a separator in a system path: a name holding one is
      // no temporary file of ours, and its path would lead out of the folder.
      if (!name.starts_with('.') || name.find('\\') != std::string::npos) continue;
      for (const AbandonedKind& kind : kinds) {
        const auto target = TemporaryTarget(name, kind.names);
        if (!target) continue;
        const auto cp = text::Utf8ToCpExact(*target);
        if (cp && kind.whose(*cp)) {
          if (RemoveAbandonedFile(SystemPath(native + "/" + name))) ++removed;
          break;
        }
      }
    }
    return removed;
  } catch (...) {
    return 0;
  }
}

}  // namespace brevora::fs
