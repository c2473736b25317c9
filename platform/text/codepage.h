#pragma once
// The system code page (Windows-1252). Model strings hold text one byte per
// character in this code page; UTF-8 appears only at the Linux edges (paths, the
// registry file, Qt, the console). The five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081 etc., so every byte round-trips.
#include <optional>
#include <string>
#include <string_view>

namespace brevora::text {

// The Unicode scalar value of one code-page byte.
char32_t CpToUnicode(unsigned char byte);
// The code-page byte of a Unicode scalar value; nullopt when the code page lacks it.
std::optional<unsigned char> UnicodeToCp(char32_t ch);

// Code page -> UTF-8 (always possible).
std::string CpToUtf8(std::string_view cp);
// UTF-8 -> code page; characters the code page cannot hold (and malformed
// sequences) become '?'.
std::string Utf8ToCp(std::string_view utf8);
// UTF-8 -> code page; nullopt when any character cannot be represented exactly
// (used for file names, which are refused rather than silently renamed).
std::optional<std::string> Utf8ToCpExact(std::string_view utf8);
// UTF-8 -> code page for a line a person reads, where each name must stay its
// own: a character the code page lacks is written \uXXXX (\UXXXXXXXX past
// U+FFFF), a control character \uXXXX too, each byte of a malformed sequence
// \xXX (hex digits in upper case), and a backslash \\, so that no two texts
// look alike; every other character is its code-page byte.
std::string Utf8ToCpEscaped(std::string_view utf8);
// The same for code-page text (a name from the handheld, a desktop name after
// its conversion): each character by the rule above, so that CpEscaped(cp)
// equals Utf8ToCpEscaped(CpToUtf8(cp)). A text of printable characters other
// than the backslash is its own escaped form.
std::string CpEscaped(std::string_view cp);
// Code-page text with its control characters alone written \uXXXX, as
// CpEscaped writes them (CR and LF too unless `keepLineBreaks`), every other
// byte, the backslash too, as it is: the last guard of a log file or a
// terminal, which never gets a control byte but its line ends, whatever a
// text holds (an error's description, say). The names in the text are
// escaped by CpEscaped before; this tells no two names apart.
std::string CpControlsEscaped(std::string_view cp, bool keepLineBreaks);
// C0 and C1 controls and DEL: characters that show nothing in a line.
bool IsControlCharacter(char32_t ch);
// The same for a code-page byte: below 0x20, 0x7F, and the five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), which are C1 controls.
// The one rule of every name that refuses control characters.
bool IsControlByte(unsigned char byte);
// True when code-page text holds a control character (IsControlByte).
bool HoldsControlCharacter(std::string_view cp);
// True when every byte of `s` is ASCII, the same in the code page and in UTF-8.
bool IsAscii(std::string_view s);
// True when `utf8` is well-formed UTF-8 (no overlong forms, surrogates or values
// past U+10FFFF), whether or not the code page holds its characters.
bool IsValidUtf8(std::string_view utf8);

}  // namespace brevora::text
