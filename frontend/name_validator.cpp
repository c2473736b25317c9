/*
 * Implements the name rules declared in the header: one check that returns the first fault found,
 * the per-mode length limit, the typed-character filter, and the message text for each fault.
 */
#include "frontend/name_validator.h"

#include <string>

#include "platform/text/codepage.h"

namespace brevora::frontend {

// Only mode 0 gets the shorter limit; every other value, including unknown or negative modes, gets
// 31.
std::size_t MaxDocumentName(int fileMode) {
  return fileMode == 0 ? kMaxWorkbookName : kMaxDocumentName;
}

bool IsReservedNameCharacter(char c) {
  return kReservedNameCharacters.find(c) != std::string_view::npos;
}

// The blank test runs first, so the later checks, above all name.front(), only ever see a
// non-empty name. Length is counted in bytes, which here are code-page characters:
// "cccccccccccccccc" (16) with maxLength 15 is kTooLong. Because reserved characters are checked
// before the leading dot, "../x" reports kReservedCharacter, not kDotName.
NameFault CheckName(std::string_view name, std::size_t maxLength) {
  if (name.find_first_not_of(' ') == std::string_view::npos) return NameFault::kBlank;
  if (name.size() > maxLength) return NameFault::kTooLong;
  for (const char c : name) {
    if (IsReservedNameCharacter(c)) return NameFault::kReservedCharacter;
  }
  if (text::HoldsControlCharacter(name)) return NameFault::kControlCharacter;
  // One test covers ".", ".." and ".hidden", since each begins with a full stop.
  if (name.front() == '.') return NameFault::kDotName;
  return NameFault::kNone;
}

// `kind` is put into the sentence as given, so the caller picks the word and its article's fit.
std::string NameFaultMessage(NameFault fault, std::size_t maxLength, std::string_view kind) {
  const std::string what(kind);
  switch (fault) {
    case NameFault::kNone:
      return {};
    case NameFault::kBlank:
      return "Please type a " + what + " name.";
    case NameFault::kTooLong:
      return "Only " + std::to_string(maxLength) + " characters per " + what +
             " name are allowed.  Please rename this " + what + ".";
    case NameFault::kReservedCharacter:
      return "A " + what + " name can't contain any of the characters / \\ : * ? \" < > |.";
    case NameFault::kControlCharacter:
      return "A " + what + " name can't contain control characters.";
    case NameFault::kDotName:
      return "A " + what + " name can't begin with a full stop.";
  }
  // Only reached for a value outside the enumeration; it gives an empty message.
  return {};
}

}  // namespace brevora::frontend
