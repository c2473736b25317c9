/*
 * Renames a path to a new name in the same folder (`dir`, or the current directory for the plain
 * forms) without ever replacing an existing target. RenameNoReplaceAt asks the kernel for
 * renameat2 with RENAME_NOREPLACE. When that is unavailable it falls back to RenameByLinkAt, which
 * hard-links the new name and then unlinks the old. That in turn falls back to RenameAfterCheckAt
 * for folders and for file systems that refuse links. Every failure passes through
 * RaiseRenameError.
 */
#include "platform/fs/rename_no_replace.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/file_error.h"

namespace brevora::fs::detail {
namespace {

// AT_SYMLINK_NOFOLLOW makes a symbolic link count as present even when what it points at is gone.
bool Exists(int dir, const std::string& path) {
  struct stat st {};
  return fstatat(dir, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

[[noreturn]] void RaiseRenameError(int err, int dir, const std::string& from) {
  // ENOENT means either a missing source or a missing target folder.
  if (err == ENOENT) RaiseFileError(Exists(dir, from) ? kPathNotFound : kFileNotFound);
  RaiseErrno(err);
}

void RenameAfterCheckAt(int dir, const std::string& from, const std::string& to) {
  if (!Exists(dir, from)) RaiseFileError(kFileNotFound);
  if (Exists(dir, to)) RaiseFileError(kFileAlreadyExists);
  if (renameat(dir, from.c_str(), dir, to.c_str()) != 0) RaiseRenameError(errno, dir, from);
}

void RenameByLinkAt(int dir, const std::string& from, const std::string& to) {
  struct stat st {};
  if (fstatat(dir, from.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) RaiseRenameError(errno, dir, from);
  // Folders can't be hard-linked, so they go straight to the check-then-rename path.
  if (S_ISDIR(st.st_mode)) return RenameAfterCheckAt(dir, from, to);
  if (linkat(dir, from.c_str(), dir, to.c_str(), 0) != 0) {
    const int err = errno;
    if (err == EPERM || err == EOPNOTSUPP || err == EMLINK)
      return RenameAfterCheckAt(dir, from, to);
    RaiseRenameError(err, dir, from);
  }
  if (unlinkat(dir, from.c_str(), 0) != 0) {
    const int err = errno;
    unlinkat(dir, to.c_str(), 0);  // undo: the file keeps its old name only
    RaiseErrno(err);
  }
}

}  // namespace

void RenameNoReplaceAt(int dir, const std::string& from, const std::string& to) {
  if (syscall(SYS_renameat2, dir, from.c_str(), dir, to.c_str(), RENAME_NOREPLACE) == 0) return;
  const int err = errno;
  // These errors say the call or its flag is unsupported here, not that the rename itself failed.
  if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP) return RenameByLinkAt(dir, from, to);
  RaiseRenameError(err, dir, from);
}

void RenameNoReplaceNative(const std::string& from, const std::string& to) {
  RenameNoReplaceAt(AT_FDCWD, from, to);
}

void RenameByLink(const std::string& from, const std::string& to) {
  RenameByLinkAt(AT_FDCWD, from, to);
}

void RenameAfterCheck(const std::string& from, const std::string& to) {
  RenameAfterCheckAt(AT_FDCWD, from, to);
}

}  // namespace brevora::fs::detail
