/*
 * AutomationError carries a number, source and description plus the innermost number, the number
 * of the first error in a chain of wrappings. Fresh errors take their own number as innermost;
 * Retold builds one error from another, and both WrapOnce and WrapAlways go through it, so
 * wrapping keeps what failed first. CurrentError turns any caught exception into this type, and
 * the Raise functions and RuntimeError build and throw errors from a number, with RuntimeErrorText
 * supplying the text.
 */
#include "platform/error/error.h"

#include <new>
#include <string>
#include <utility>

#include "platform/error/runtime_errors.h"

namespace brevora {

// A fresh error is the bottom of its own chain, so innermost equals number.
AutomationError::AutomationError(int32_t number, std::string source, std::string description)
    : AutomationError(number, std::move(source), std::move(description), number) {}

AutomationError::AutomationError(int32_t number, std::string source, std::string description,
                                 int32_t innermost)
    : number_(number),
      innermost_(innermost),
      source_(std::move(source)),
      description_(std::move(description)) {}

// Out of line so the type's identity (vtable, typeinfo) lives in this library only.
AutomationError::~AutomationError() = default;

AutomationError WrapOnce(const AutomationError& inner, const std::string& source,
                         const std::string& message) {
  // Returned as a copy with its own source and description, so the first wrapping's message and
  // source survive every outer WrapOnce.
  if (inner.number() == kWrapError) return inner;
  return WrapAlways(inner, source, message);
}

AutomationError Retold(const AutomationError& from, int32_t number, std::string source,
                       std::string description) {
  return AutomationError(number, std::move(source), std::move(description), from.innermostNumber());
}

AutomationError WrapAlways(const AutomationError& inner, const std::string& source,
                           const std::string& message) {
  // Example: inner 13 "Type mismatch" with message "Could not read." gives 32760 with "Could not
  // read.", CR LF, "Type mismatch", and innermost 13.
  return Retold(inner, kWrapError, source, message + "\r\n" + inner.description());
}

// Rethrows the active exception to sort it by type, so it must be called inside a catch block;
// with none active, the bare throw calls std::terminate. AutomationError and std::bad_alloc are
// caught before std::exception, their base, so they keep their own numbers instead of becoming 5.
AutomationError CurrentError() {
  try {
    throw;
  } catch (const AutomationError& e) {
    return e;
  } catch (const std::bad_alloc&) {
    return AutomationError(kOutOfMemory, "", "Out of memory");
  } catch (const std::exception& e) {
    return AutomationError(kInvalidProcedureCall, "", e.what());
  } catch (...) {
    return AutomationError(kInvalidProcedureCall, "", "Invalid procedure call or argument");
  }
}

// kObjectError is negative as an int32_t, so n = 12 gives 0x8004000C read as a signed number.
void RaiseObjectError(int32_t n, const std::string& source, const std::string& description) {
  throw AutomationError(kObjectError + n, source, description);
}

void RaiseError(int32_t number, const std::string& source, const std::string& description) {
  throw AutomationError(number, source, description);
}

std::string RuntimeErrorText(int32_t number) {
  switch (number) {
    case kInvalidProcedureCall:
      return "Invalid procedure call or argument";
    case kOverflow:
      return "Overflow";
    case kOutOfMemory:
      return "Out of memory";
    case kSubscriptOutOfRange:
      return "Subscript out of range";
    case kDivisionByZero:
      return "Division by zero";
    case kTypeMismatch:
      return "Type mismatch";
    case kBadFileName:
      return "Bad file name or number";
    case kFileNotFound:
      return "File not found";
    case kDeviceIoError:
      return "Device I/O error";
    case kFileAlreadyExists:
      return "File already exists";
    case kDiskFull:
      return "Disk full";
    case kInputPastEndOfFile:
      return "Input past end of file";
    case kPermissionDenied:
      return "Permission denied";
    case kDifferentDrive:
      return "Can't rename with different drive";
    case kPathFileAccess:
      return "Path/File access error";
    case kPathNotFound:
      return "Path not found";
    case kObjectVariableNotSet:
      return "Object variable or With block variable not set";
    case kInvalidUseOfNull:
      return "Invalid use of Null";
    case kInvalidFileFormat:
      return "Invalid file format";
    case kInvalidPropertyValue:
      return "Invalid property value";
    case kObjectRequired:
      return "Object required";
    case kCannotCreateObject:
      return "ActiveX component can't create object";
    case kMemberNotSupported:
      return "Object doesn't support this property or method";
    case kArgumentNotOptional:
      return "Argument not optional";
    case kWrongArgumentCount:
      return "Wrong number of arguments or invalid property assignment";
    case kKeyAlreadyAssociated:
      return "This key is already associated with an element of this collection";
    default:
      // Every number without a case here, such as 12345, gets this text.
      return "Application-defined or object-defined error";
  }
}

AutomationError RuntimeError(int32_t number) {
  return AutomationError(number, "", RuntimeErrorText(number));
}

void RaiseRuntimeError(int32_t number) { throw RuntimeError(number); }

}  // namespace brevora
