#pragma once
// The texts of documents' errors; their numbers are the module's
// (core/module_error.h). (The outer open and save operations wrap with
// WrapAlways of platform/error/error.h.)
#include <string>

#include "platform/error/error.h"

namespace brevora::doc {

inline constexpr const char* kNotNamedText = "Please name the Document before saving it.";
inline constexpr const char* kCrLf = "\r\n";

}  // namespace brevora::doc
