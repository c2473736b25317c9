#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace brevora::text {
namespace {

TEST(Codepage, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = CpToUtf8(all);
  EXPECT_EQ(Utf8ToCp(utf8), all);
  ASSERT_TRUE(Utf8ToCpExact(utf8).has_value());
  EXPECT_EQ(*Utf8ToCpExact(utf8), all);
  for (int b = 0; b < 256; ++b) {
    auto back = UnicodeToCp(CpToUnicode(static_cast<unsigned char>(b)));
    ASSERT_TRUE(back.has_value()) << b;
    EXPECT_EQ(*back, b);
  }
}

TEST(Codepage, KnownCharacters) {
  struct Case {
    unsigned char byte;
    char32_t ch;
    const char* utf8;
  };
  const Case cases[] = {
      {'A', U'A', "A"},           {0x80, 0x20AC, "\xE2\x82\xAC"}, {0x81, 0x0081, "\xC2\x81"},
      {0x8D, 0x008D, "\xC2\x8D"}, {0x8F, 0x008F, "\xC2\x8F"},     {0x90, 0x0090, "\xC2\x90"},
      {0x9D, 0x009D, "\xC2\x9D"}, {0x8A, 0x0160, "\xC5\xA0"},     {0x9F, 0x0178, "\xC5\xB8"},
      {0xE9, 0x00E9, "\xC3\xA9"}, {0xA0, 0x00A0, "\xC2\xA0"},     {0x99, 0x2122, "\xE2\x84\xA2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CpToUnicode(c.byte), c.ch) << int(c.byte);
    EXPECT_EQ(CpToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
  }
}

// The control bytes of the code page: C0, DEL and the five undefined bytes,
// which are C1 controls; the bytes between them are printable characters.
TEST(Codepage, ControlBytesAreC0DelAndTheUndefinedOnes) {
  std::string controls;
  for (int b = 0; b < 256; ++b) {
    if (IsControlByte(static_cast<unsigned char>(b))) controls.push_back(static_cast<char>(b));
  }
  std::string expected;
  for (int b = 0; b < 0x20; ++b) expected.push_back(static_cast<char>(b));
  expected += "\x7F\x81\x8D\x8F\x90\x9D";
  EXPECT_EQ(controls, expected);

  const struct {
    std::string cp;
    bool holds;
  } cases[] = {
      {"", false},
      {"Plain caf\xE9 \x80\x8A\x9F\xA0\xFF", false},
      {std::string("nul\0", 4), true},
      {"tab\t", true},
      {"del\x7F", true},
      {"u\x9DZ", true},
      {"\x81", true},
      {"c1\x8Dx.tbr", true},
  };
  for (const auto& c : cases) EXPECT_EQ(HoldsControlCharacter(c.cp), c.holds) << CpEscaped(c.cp);
}

TEST(Codepage, UnrepresentableAndMalformedBecomeQuestionMarksOrEscapes) {
  struct Case {
    const char* utf8;
    const char* cp;
    bool wellFormed;
    const char* escaped;  // Utf8ToCpEscaped
  };
  const Case cases[] = {
      {"a\xE4\xB8\xAD"
       "b",
       "a?b", true, "a\\u4E2Db"},                      // CJK character
      {"\xF0\x9F\x98\x80", "?", true, "\\U0001F600"},  // outside the BMP
      {"\xC2\x80", "?", true, "\\u0080"},   // U+0080 is not in the code page (0x80 is the euro)
      {"x\xFFy", "x?y", false, "x\\xFFy"},  // invalid lead byte
      {"\xC3", "?", false, "\\xC3"},        // truncated
      // An overlong lead is invalid, then a stray continuation.
      {"\xC0\xAF", "??", false, "\\xC0\\xAF"},
      {"\xED\xA0\x80", "?", false, "\\xED\\xA0\\x80"},           // surrogate
      {"\xE2\x82", "?", false, "\\xE2\\x82"},                    // truncated three-byte sequence
      {"\xF4\x90\x80\x80", "?", false, "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp(c.utf8), c.cp) << c.utf8;
    EXPECT_FALSE(Utf8ToCpExact(c.utf8).has_value()) << c.utf8;
    EXPECT_EQ(IsValidUtf8(c.utf8), c.wellFormed) << c.utf8;
    EXPECT_EQ(Utf8ToCpEscaped(c.utf8), c.escaped) << c.utf8;
  }
  EXPECT_EQ(Utf8ToCpExact("caf\xC3\xA9"), std::optional<std::string>("caf\xE9"));
  EXPECT_EQ(Utf8ToCpExact(""), std::optional<std::string>(""));
  EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9"));
}

// The escaped form keeps what the code page shows as it is, and gives texts
// that would look alike in a line (a character and its escape written out, a
// tab and a space, characters the code page lacks) forms of their own.
TEST(Codepage, EscapedTextsNeverLookAlike) {
  struct Case {
    const char* utf8;
    const char* escaped;
  };
  const Case cases[] = {
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},  // held by the code page
      {"\xE6\x97\xA5", "\\u65E5"},
      {"\\u65E5", "\\\\u65E5"},  // a backslash in the text
      {"\xE4\xB8\xAD", "\\u4E2D"},
      {"\xFF", "\\xFF"},
      {"\\xFF", "\\\\xFF"},
      {"\xC3\xBF", "\xFF"},  // U+00FF, the code page's 0xFF
      {"a\tb", "a\\u0009b"},
      {"a b", "a b"},
      {"a\x7F\xC2\x81", "a\\u007F\\u0081"},  // DEL and the C1 control the code page keeps
      {"\\", "\\\\"},
  };
  std::set<std::string> seen;
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCpEscaped(c.utf8), c.escaped) << c.utf8;
    EXPECT_TRUE(seen.insert(Utf8ToCpEscaped(c.utf8)).second) << c.utf8;
  }
}

// Code-page text is escaped by the same rule as its UTF-8 form: every byte on
// its own and in texts, and what the rule keeps as it is.
TEST(Codepage, CodePageTextIsEscapedAsItsUtf8Form) {
  std::vector<std::string> texts = {
      "",         "Plan",      "caf\xE9 \x80", "back\\slash", "\\u0041",     "tab\there",
      "ctl\x01x", "new\nline", "esc\x1B[31m",  "c1\x9D\x81",  "\xE6\x97\xA5"};
  for (int b = 0; b < 256; ++b) texts.emplace_back(1, static_cast<char>(b));
  for (const std::string& cp : texts) {
    EXPECT_EQ(CpEscaped(cp), Utf8ToCpEscaped(CpToUtf8(cp))) << cp;
    const bool plain = std::none_of(cp.begin(), cp.end(), [](char c) {
      const char32_t ch = CpToUnicode(static_cast<unsigned char>(c));
      return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch == '\\';
    });
    EXPECT_EQ(CpEscaped(cp) == cp, plain) << cp;
  }
}

// The last guard of a log file or a terminal: control characters written as
// CpEscaped writes them, line ends kept when asked, every other byte (the
// backslash too) as it is.
TEST(Codepage, ControlsAloneAreEscapedForTheLastGuard) {
  const struct {
    std::string cp;
    bool keepLineBreaks;
    std::string shown;
  } cases[] = {
      {"Plan", false, "Plan"},
      {"back\\slash \\u0041", false, "back\\slash \\u0041"},
      {"caf\xE9 \x80 \xA0", false, "caf\xE9 \x80 \xA0"},
      {"tab\there", false, "tab\\u0009here"},
      {"a\r\nb\n", true, "a\r\nb\n"},
      {"a\r\nb\n", false, "a\\u000D\\u000Ab\\u000A"},
      {"esc\x1B[2J del\x7F c1\x9D\x81", true, "esc\\u001B[2J del\\u007F c1\\u009D\\u0081"},
      {"", false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CpControlsEscaped(c.cp, c.keepLineBreaks), c.shown) << c.cp;
  for (int b = 0; b < 256; ++b) {
    const std::string cp(1, static_cast<char>(b));
    const bool control = IsControlCharacter(CpToUnicode(static_cast<unsigned char>(b)));
    EXPECT_EQ(CpControlsEscaped(cp, false), control ? CpEscaped(cp) : cp) << b;
  }
}

}  // namespace
}  // namespace brevora::text
