#pragma once
// The errors the connectivity module raises for a bad call on one of its
// objects: kObjectError + n with the module's name, "tabrelpc", as their source.
// AsModuleError: an error as it leaves the module where the module answers for
// it (the server database exchange): same number and description, the module's
// name as source.
#include <cstdint>
#include <string>

#include "platform/error/error.h"

namespace brevora::core {

inline constexpr const char* kModuleName = "tabrelpc";

// The module's own numbers, each added to kObjectError when raised.
inline constexpr int32_t kInvalidPrecisionError = 0x100;  // a cell format's precision over 15
inline constexpr int32_t kInvalidColumnError = 0x101;
inline constexpr int32_t kInvalidRowError = 0x102;
inline constexpr int32_t kStyleNameTooLongError = 0x103;
inline constexpr int32_t kTooManyStylesError = 0x104;
inline constexpr int32_t kNoSuchSheetError = 0x105;
inline constexpr int32_t kFormulaTooLongError = 0x106;
inline constexpr int32_t kNoSheetsError = 0x107;     // sheet properties before the collection
inline constexpr int32_t kNotNamedError = 0x108;     // saving a workbook or document with no name
inline constexpr int32_t kNotVersion5Error = 0x109;  // a workbook header of another version
inline constexpr int32_t kLayoutRefusedError = 0x110;
inline constexpr int32_t kNotByteArrayError = 0x111;
inline constexpr int32_t kCannotAddRecordError = 0x112;
inline constexpr int32_t kFieldTooLongError = 0x113;  // a name or password over 31 characters
inline constexpr int32_t kNotImplementedError = 0x114;

[[noreturn]] inline void RaiseModuleError(int32_t n, const std::string& description) {
  RaiseObjectError(n, kModuleName, description);
}

inline AutomationError AsModuleError(const AutomationError& error) {
  return Retold(error, error.number(), kModuleName, error.description());
}

}  // namespace brevora::core
