#pragma once
// The one atomic write of the system: a file is written under a temporary name
// beside its target and renamed to the target only when complete, so a reader
// (and a crash) sees the old file or the new one whole, never a torn one.
// A writer killed at any moment leaves at most its temporary file, which the
// folder's sweep (RemoveAbandonedTemporaries) clears on the next run: while the
// writer lives it holds a lock on its temporary file (file_lock.h), which the
// kernel drops when the process dies, so the sweep tells a killed writer from
// one that is still writing.
// The writers of the system differ only in the options: whether an existing
// target is replaced or kept, how durable the result is made, the permissions
// of the new file, a hook run before the rename, and the temporary-name scheme
// of the folder, which its sweep recognises (kept as each folder has always had
// it, so what a killed older build left is cleared by a newer one).
// Failures raise AutomationError with the numbers of file_error.h.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/unique_fd.h"

namespace brevora::fs {

// The temporary name of the target "<name>".
enum class TempNames {
  kTmpThenRandom,  // ".<name>.tmp" and 8 of a-z0-9: desktop files, settings, the registry
  kHexThenTmp,     // ".<name>." 8 of 0-9a-f ".tmp": the device folder, the HotSync log
};

enum class Durability {
  // The data is flushed to the disk before the rename and the folder after it;
  // both are skipped for a target directly in a scratch folder (temp_folder.h),
  // whose files are made durable only when they are moved out of it.
  kDataAndName,
  kData,  // the data only, before the rename
  kNone,  // nothing: the file may be lost in a crash, but never torn
};

enum class Permissions {
  kOfReplaced,  // 0666 & ~umask; a replacement takes the replaced file's mode and owner
  kNew,         // 0666 & ~umask (the caller sets its own through Descriptor())
  kPrivate,     // 0600
};

struct AtomicOptions {
  bool replace = true;  // false: an existing target stays and Commit raises 58
  TempNames names = TempNames::kTmpThenRandom;
  Durability durability = Durability::kDataAndName;
  Permissions permissions = Permissions::kOfReplaced;
  // Runs once the temporary file is complete, just before the rename (a test's
  // moment to be killed). What it raises leaves the target as it was.
  std::function<void()> beforeRename{};
};

// A writer for a file built piece by piece. Destruction without Commit()
// removes the temporary file and leaves the target untouched.
class AtomicFile {
 public:
  // The target `path` (a system path).
  explicit AtomicFile(std::string_view path, const AtomicOptions& options = {});
  // The target `name` (native, a plain name) in the folder open as `folder`,
  // which must stay open until the writer ends.
  AtomicFile(int folder, std::string_view name, const AtomicOptions& options = {});
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void Write(std::string_view bytes);
  void Write(std::span<const uint8_t> bytes);
  // The temporary file's descriptor, for its metadata (times, mode).
  int Descriptor() const { return fd_.get(); }
  // Raises (and removes the temporary file) when the data can't be made durable
  // or the rename fails; after a failed Write it raises 75 without renaming.
  void Commit();

 private:
  void Create(const std::string& folderPath);

  AtomicOptions options_;
  int folder_;          // AT_FDCWD with full native paths, or the folder given
  std::string target_;  // native, relative to folder_
  std::string temp_;
  bool durable_ = true;  // the fsyncs are made (not in a scratch folder)
  UniqueFd fd_;
  bool failed_ = false;  // a write failed: Commit refuses
};

// Replaces (or creates) `path` with `data` through an AtomicFile of the
// default options; on failure the old file is untouched and the temporary
// file removed.
void AtomicWrite(std::string_view path, std::span<const uint8_t> data);
void AtomicWrite(std::string_view path, std::string_view data);

// The target name of a temporary file name of the scheme `names`: "Plan.tbr"
// of ".Plan.tbr.tmpk3x0a9zq"; nullopt for any other name.
std::optional<std::string> TemporaryTarget(std::string_view name,
                                           TempNames names = TempNames::kTmpThenRandom);
// The same for the default scheme, the one of AtomicWrite.
inline std::optional<std::string> AtomicTemporaryTarget(std::string_view name) {
  return TemporaryTarget(name, TempNames::kTmpThenRandom);
}

// Removes the regular file `path` unless a process holds a lock on it (a
// writer's temporary file that is still being written); true when removed.
// Never raises: a file that can't be opened, locked or removed stays.
bool RemoveAbandonedFile(std::string_view path);

// Removes from `folder` the temporary files of the scheme `names` that writers
// left when they were killed: those whose target name `whose` accepts (code
// page) and that no live writer holds. Nothing else is touched. Returns how
// many were removed; a folder that can't be read gives 0.
std::size_t RemoveAbandonedTemporaries(std::string_view folder,
                                       const std::function<bool(std::string_view target)>& whose,
                                       TempNames names = TempNames::kTmpThenRandom);

// The temporary files of one scheme that a sweep removes: those whose target
// name `whose` accepts.
struct AbandonedKind {
  TempNames names;
  std::function<bool(std::string_view target)> whose;
};
// The same over a folder that holds the temporary files of several writers,
// listed once: a file is removed when any of the kinds takes it.
std::size_t RemoveAbandonedTemporaries(std::string_view folder,
                                       std::span<const AbandonedKind> kinds);
// The same over `names`, the names of a listing of `folder` that the caller
// made (native, as the folder holds them; any that no kind takes are passed by).
std::size_t RemoveAbandonedTemporaries(std::string_view folder,
                                       std::span<const AbandonedKind> kinds,
                                       const std::vector<std::string>& names);

}  // namespace brevora::fs
