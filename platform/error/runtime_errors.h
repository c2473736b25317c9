#pragma once
// The Visual Basic run-time error numbers the system raises, each named once.
// RuntimeErrorText (platform/error/error.h) gives the text of each number it
// knows; the numbers are what callers see and test, so they never change.
#include <cstdint>

namespace brevora {

inline constexpr int32_t kInvalidProcedureCall = 5;  // "Invalid procedure call or argument"
inline constexpr int32_t kOverflow = 6;
inline constexpr int32_t kOutOfMemory = 7;
inline constexpr int32_t kSubscriptOutOfRange = 9;
inline constexpr int32_t kDivisionByZero = 11;
inline constexpr int32_t kTypeMismatch = 13;
inline constexpr int32_t kBadFileName = 52;  // "Bad file name or number"
inline constexpr int32_t kFileNotFound = 53;
inline constexpr int32_t kDeviceIoError = 57;
inline constexpr int32_t kFileAlreadyExists = 58;
inline constexpr int32_t kDiskFull = 61;
inline constexpr int32_t kInputPastEndOfFile = 62;
inline constexpr int32_t kPermissionDenied = 70;
inline constexpr int32_t kDifferentDrive = 74;  // "Can't rename with different drive"
inline constexpr int32_t kPathFileAccess = 75;  // "Path/File access error"
inline constexpr int32_t kPathNotFound = 76;
inline constexpr int32_t kObjectVariableNotSet = 91;  // "... or With block variable not set"
inline constexpr int32_t kInvalidUseOfNull = 94;
inline constexpr int32_t kInvalidFileFormat = 321;
inline constexpr int32_t kInvalidPropertyValue = 380;
inline constexpr int32_t kInvalidPropertyArrayIndex = 381;
inline constexpr int32_t kObjectRequired = 424;
inline constexpr int32_t kCannotCreateObject = 429;  // "ActiveX component can't create object"
inline constexpr int32_t kMemberNotSupported =
    438;  // "Object doesn't support this property or method"
inline constexpr int32_t kArgumentNotOptional = 449;
inline constexpr int32_t kWrongArgumentCount = 450;     // "... or invalid property assignment"
inline constexpr int32_t kDllEntryPointNotFound = 453;  // "Can't find DLL entry point"
inline constexpr int32_t kKeyAlreadyAssociated = 457;   // "This key is already associated ..."

}  // namespace brevora
