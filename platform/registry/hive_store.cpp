/*
 * Stores each registry hive as a regedit-format text file in the registry folder under the config
 * folder, and reads it back as a tree of keys. ReadHive keeps one parsed tree per hive under a
 * process-wide mutex and reuses it while the file's path and identity are unchanged. UpdateHive
 * lets one writer at a time through an exclusive lock on a sibling ".lock" file. It loads the file
 * afresh, applies the change, and replaces the file only when its text changes.
 */
#include "platform/registry/hive_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "platform/error/error.h"
#include "platform/fs/file_error.h"
#include "platform/fs/file_lock.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/fs/unique_fd.h"
#include "platform/registry/regedit_format.h"

namespace brevora::registry {
namespace {

struct Snapshot {
  std::string nativePath;
  fs::UniqueFd file;  // held open so that the inode stays unique while cached
  struct stat identity {};
  std::shared_ptr<const KeyNode> tree;
};

bool SameFile(const struct stat& a, const struct stat& b) {
  // Size and nanosecond modification time catch a file rewritten in place; device and inode catch
  // one replaced by a rename.
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

std::string RegistryFolder() { return fs::JoinPath(fs::ConfigDir(), "registry"); }

std::shared_ptr<KeyNode> ParseHive(Hive hive, const std::string& text, const std::string& path) {
  auto sections = ParseRegedit(text, path);
  for (const auto& section : sections) {
    // A hive file may hold only keys of its own hive and no removal sections; either one fails the
    // whole file with a registry error that names the line.
    if (section.hive != hive || section.remove) {
      throw AutomationError(
          kRegistryError, "Registry",
          path + ", line " + std::to_string(section.line) + ": key outside " + HiveName(hive));
    }
  }
  auto root = std::make_shared<KeyNode>();
  root->name = HiveName(hive);
  ApplySections(*root, hive, sections, path);
  return root;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[1 << 14];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A read interrupted by a signal is retried; other failures raise.
      if (errno == EINTR) continue;
      fs::RaiseErrno(errno);
    }
    if (n == 0) return text;
    text.append(buffer, static_cast<size_t>(n));
  }
}

// Opens and parses the hive file; an absent file is an empty hive (`file` stays -1).
std::shared_ptr<KeyNode> LoadFresh(Hive hive, const std::string& path, fs::UniqueFd& file,
                                   struct stat& identity) {
  file = fs::UniqueFd(open(fs::NativePath(path).c_str(), O_RDONLY | O_CLOEXEC));
  identity = {};
  if (file.get() < 0) {
    // Only a missing file counts as an empty hive; any other open failure raises.
    if (errno != ENOENT) fs::RaiseErrno(errno);
    auto root = std::make_shared<KeyNode>();
    root->name = HiveName(hive);
    return root;
  }
  if (fstat(file.get(), &identity) != 0) fs::RaiseErrno(errno);
  return ParseHive(hive, ReadAll(file.get()), path);
}

std::mutex& CacheMutex() {
  static std::mutex mutex;
  return mutex;
}

Snapshot& CacheSlot(Hive hive) {
  static Snapshot slots[4];
  // One slot per hive, indexed by the enum's integer value and guarded by CacheMutex.
  return slots[static_cast<int>(hive)];
}

}  // namespace

std::string HiveFilePath(Hive hive) {
  return fs::JoinPath(RegistryFolder(), std::string(HiveName(hive)) + ".reg");
}

std::shared_ptr<const KeyNode> ReadHive(Hive hive) {
  const std::string path = HiveFilePath(hive);
  const std::string native = fs::NativePath(path);
  std::lock_guard<std::mutex> lock(CacheMutex());
  Snapshot& slot = CacheSlot(hive);
  struct stat now {};
  const bool exists = stat(native.c_str(), &now) == 0;
  if (slot.tree && slot.nativePath == native) {
    // A present file is reused only if the cache held it open with the same identity; an absent
    // file is reused only if it was also absent when cached.
    if (exists ? slot.file.get() >= 0 && SameFile(now, slot.identity) : slot.file.get() < 0)
      return slot.tree;
  }
  Snapshot fresh;
  fresh.nativePath = native;
  fresh.tree = LoadFresh(hive, path, fresh.file, fresh.identity);
  // Replacing the slot closes the old descriptor; callers that still hold the old tree keep it
  // through their shared pointer.
  slot = std::move(fresh);
  return slot.tree;
}

void UpdateHive(Hive hive, const std::function<void(KeyNode&)>& change) {
  const std::string folder = RegistryFolder();
  fs::MakeFolder(folder);
  const std::string path = HiveFilePath(hive);
  fs::UniqueFd lock(
      open(fs::NativePath(path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!lock) fs::RaiseErrno(errno);
  if (const int err = fs::LockExclusive(lock.get(), fs::LockWait::kWait); err != 0)
    fs::RaiseErrno(err);
  // Under the hive's lock no other writer runs, so every temporary file of
  // this hive is the remains of a writer that died before its rename.
  const std::string hiveFile = std::string(HiveName(hive)) + ".reg";
  fs::RemoveAbandonedTemporaries(folder,
                                 [&](std::string_view target) { return target == hiveFile; });
  fs::UniqueFd file;
  struct stat identity {};
  // The writer parses the file itself, not the cache, so its change applies to what the last
  // writer saved.
  std::shared_ptr<KeyNode> root = LoadFresh(hive, path, file, identity);
  const std::string before = WriteRegedit(*root, hive);
  change(*root);
  const std::string after = WriteRegedit(*root, hive);
  // An unchanged text is not written, so the file keeps its identity and readers' cached trees
  // stay current.
  if (after != before) fs::AtomicWrite(path, std::string_view(after));
  // The lock is released when `lock` closes, after the rename.
}

}  // namespace brevora::registry
