#pragma once
// The Visual Basic run-time errors of platform/fs: an errno value (or a number
// of platform/error/runtime_errors.h) turned into AutomationError with the number
// and text Visual Basic gives.
#include <cstdint>

#include "platform/error/runtime_errors.h"

namespace brevora::fs {

[[noreturn]] void RaiseFileError(int32_t number);
// errno -> number: ENOENT 53 (76 when `missingIsPath`), EEXIST 58, EACCES/EPERM/EROFS
// 70, ENOSPC/EDQUOT/EFBIG 61, EIO 57, ENOTDIR 76, EXDEV 74, others 75.
[[noreturn]] void RaiseErrno(int err, bool missingIsPath = false);

}  // namespace brevora::fs
