#pragma once
// The Visual Basic run-time errors of platform/fs: an errno value (or a number
// of platform/error/runtime_errors.h) turned into AutomationError with the number
// and text Visual Basic gives.
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::fs {

[[noreturn]] void RaiseFileError(int32_t number);
// errno -> number: ENOENT 53 (76 when `missingIsPath`), EEXIST 58, EACCES/EPERM/EROFS
// 70, ENOSPC/EDQUOT/EFBIG 61, EIO 57, ENOTDIR 76, EXDEV 74, others 75.
[[noreturn]] void RaiseErrno(int err, bool missingIsPath = false);
// A failure (errno `err`) to make a folder or file directly in the system
// temporary folder `folder`: the number RaiseErrno(err, true) gives. When the
// folder is at fault (missing, not a folder, not writable, full) the text
// names it, so that a bad $TMPDIR is told as such: "The temporary folder
// '/nope/' can't be used: Path not found".
[[noreturn]] void RaiseTempFolderErrno(int err, std::string_view folder);
// The system temporary folder (TempDir()) is full: 61, "The temporary folder
// '/tmp/' can't be used: Disk full".
[[noreturn]] void RaiseTempFolderFull();

// Runs `write`, whose every write goes into the system temporary folder (it
// may read from anywhere) and returns what it returns. A full disk that it
// raises, however deeply wrapped (innermostNumber() 61), is the folder's, and
// is told so (RaiseTempFolderFull) in place of the message that would name the
// file or step: the user's own files are not at fault. Other errors pass as
// they are. A write to a user's file must stay outside `write`.
template <class F>
decltype(auto) WritingToTempFolder(F&& write) {
  try {
    return std::forward<F>(write)();
  } catch (const AutomationError& e) {
    if (e.innermostNumber() == kDiskFull) RaiseTempFolderFull();
    throw;
  }
}

}  // namespace brevora::fs
