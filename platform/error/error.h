#pragma once
// AutomationError: the one exception type that crosses library boundaries, the
// equivalent of Visual Basic's Err.Raise (number, source, description).
// WrapOnce builds the wrapping chain, wrapping an error once: one already
// numbered 32760 (wrapped further in) passes on unchanged, any other becomes
// 32760 with the operation's own source and message, a CR LF, and the inner
// description, so a message reads from the outside in.
// WrapAlways does the same for every error, 32760 included. A wrapping keeps
// the number of the error at the bottom of its chain (innermostNumber), so that
// a caller can still tell what failed first, a full disk, through any message.
#include <cstdint>
#include <exception>
#include <string>

namespace brevora {

inline constexpr int32_t kWrapError = 32760;
// Visual Basic's vbObjectError: object-check errors are this plus a small number.
inline constexpr int32_t kObjectError = static_cast<int32_t>(0x80040000u);

class AutomationError : public std::exception {
 public:
  AutomationError(int32_t number, std::string source, std::string description);
  ~AutomationError() override;

  int32_t number() const noexcept { return number_; }
  // The number of the error at the bottom of the chain this one wraps; its own
  // number when it wraps none.
  int32_t innermostNumber() const noexcept { return innermost_; }
  const std::string& source() const noexcept { return source_; }
  const std::string& description() const noexcept { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  friend AutomationError Retold(const AutomationError&, int32_t, std::string, std::string);
  // An error made from another one (`innermost` is its innermostNumber()).
  AutomationError(int32_t number, std::string source, std::string description, int32_t innermost);

  int32_t number_;
  int32_t innermost_;
  std::string source_;
  std::string description_;
};

// `from` told again with another number, source or description (a wrapping,
// a message that names more): the one way to make an error from another, so
// that it keeps what failed first, `from`'s innermostNumber().
AutomationError Retold(const AutomationError& from, int32_t number, std::string source,
                       std::string description);

// The error to raise for a failed operation: `inner` unchanged when it is already
// 32760, else 32760 with `source` and `message` + CR LF + inner description.
AutomationError WrapOnce(const AutomationError& inner, const std::string& source,
                         const std::string& message);
// The error of an outer operation (open, save) whose message always comes
// first: 32760 with `source` and `message` + CR LF + inner description, whatever
// the inner number, 32760 included.
AutomationError WrapAlways(const AutomationError& inner, const std::string& source,
                           const std::string& message);

// Turns whatever the current exception is (inside a catch block) into an
// AutomationError: AutomationError as is, std::bad_alloc as 7 "Out of memory",
// anything else as 5 with its what() text.
AutomationError CurrentError();

// Runs `body` and returns what it returns; any error of it leaves as
// WrapOnce(error, source, message): the guard of a public method or step.
template <class F>
auto RunWrapped(const std::string& source, const std::string& message, F&& body) {
  try {
    return body();
  } catch (...) {
    throw WrapOnce(CurrentError(), source, message);
  }
}

// The same with WrapAlways: `message` comes first whatever the error.
template <class F>
auto RunWrappedAlways(const std::string& source, const std::string& message, F&& body) {
  try {
    return body();
  } catch (...) {
    throw WrapAlways(CurrentError(), source, message);
  }
}

// Raises kObjectError + n with the given source and description: the error a
// module raises for a bad call on one of its objects (its source is the module's
// name).
[[noreturn]] void RaiseObjectError(int32_t n, const std::string& source,
                                   const std::string& description);

// Err.Raise: throws AutomationError(number, source, description).
[[noreturn]] void RaiseError(int32_t number, const std::string& source,
                             const std::string& description);

// Visual Basic's own text of a run-time error number ("Type mismatch" for 13),
// "Application-defined or object-defined error" for numbers it has no text for.
std::string RuntimeErrorText(int32_t number);
// A run-time error as Visual Basic raises it: the number, an empty source, its text.
AutomationError RuntimeError(int32_t number);
[[noreturn]] void RaiseRuntimeError(int32_t number);

}  // namespace brevora
