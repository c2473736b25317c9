/*
 * Opens the folder read-only as a directory and waits on LockExclusive for its exclusive lock,
 * which lasts while fd_ stays open.
 */
#include "platform/fs/folder_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "platform/fs/file_error.h"
#include "platform/fs/file_lock.h"
#include "platform/fs/paths.h"

namespace brevora::fs {

FolderLock::FolderLock(std::string_view path) {
  const std::string native = NativePath(path);
  fd_.reset(open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd_) {
    // A path that names a file raises 75, before the errno mapping.
    if (errno == ENOTDIR) RaiseFileError(kPathFileAccess);
    RaiseErrno(errno, /*missingIsPath=*/true);
  }
  if (const int err = LockExclusive(fd_.get(), LockWait::kWait); err != 0) RaiseErrno(err);
}

}  // namespace brevora::fs
