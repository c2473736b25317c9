#pragma once
// The run-time errors of the handheld database file classes (their numbers and
// texts are the platform's, platform/error/runtime_errors.h). ReadFile and WriteFile wrap every
// error with their own source and message.
#include <cstdint>

#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::core {

// A file whose structure does not hold together.
[[noreturn]] inline void RaiseInvalidFormat() { RaiseRuntimeError(kInvalidFileFormat); }

}  // namespace brevora::core
