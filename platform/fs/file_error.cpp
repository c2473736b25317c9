/*
 * Turns errno values into the run-time error numbers of file_error.h and raises them as
 * AutomationError. NumberOf maps the errno, and only the temporary-folder path adds a message
 * naming the folder, when FolderAtFault says the folder rather than the file caused the failure.
 */
#include "platform/fs/file_error.h"

#include <cerrno>
#include <string>

#include "platform/error/error.h"
#include "platform/fs/paths.h"

namespace brevora::fs {
namespace {

int32_t NumberOf(int err, bool missingIsPath) {
  switch (err) {
    case ENOENT:
      return missingIsPath ? kPathNotFound : kFileNotFound;
    case EEXIST:
      return kFileAlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EIO:
      return kDeviceIoError;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EXDEV:
      return kDifferentDrive;
    default:
      // Every errno not listed above, EBUSY for one, becomes 75.
      return kPathFileAccess;
  }
}

// The errno values of a call that made something in a folder which say that
// the folder itself is at fault.
bool FolderAtFault(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
      return true;
    default:
      return false;
  }
}

}  // namespace

void RaiseFileError(int32_t number) { RaiseRuntimeError(number); }

void RaiseErrno(int err, bool missingIsPath) { RaiseFileError(NumberOf(err, missingIsPath)); }

// ENOENT counts as a missing path here. An errno outside FolderAtFault, such as EEXIST or EIO,
// raises the bare number with no folder text.
void RaiseTempFolderErrno(int err, std::string_view folder) {
  const int32_t number = NumberOf(err, /*missingIsPath=*/true);
  if (!FolderAtFault(err)) RaiseFileError(number);
  RaiseError(number, "",
             "The temporary folder '" + ShownPath(folder) +
                 "' can't be used: " + RuntimeErrorText(number));
}

// ENOSPC maps to 61 and is a folder fault, so the text always names TempDir().
void RaiseTempFolderFull() { RaiseTempFolderErrno(ENOSPC, TempDir()); }

}  // namespace brevora::fs
