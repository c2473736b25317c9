/*
 * Case-folds code-page text byte by byte. Lowering uses a 256-entry table built at compile time
 * from LowerOf, while Upper computes its mapping on each call. Comparisons fold only at bytes that
 * differ.
 */
#include "platform/text/case.h"

#include <array>

namespace brevora::text {
namespace {

constexpr unsigned char LowerOf(unsigned char c) {
  // For example, 'A' (0x41) gives 0x61.
  if (c >= 'A' && c <= 'Z') return c + 32;
  // 0xC0–0xDE shift up by 32, so 0xC9 becomes 0xE9.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // not the multiplication sign
  switch (c) {
    case 0x8A:
      return 0x9A;  // S caron
    case 0x8C:
      return 0x9C;  // OE
    case 0x8E:
      return 0x9E;  // Z caron
    case 0x9F:
      return 0xFF;  // Y diaeresis
    default:
      return c;
  }
}

// LowerOf of every byte: comparisons fold a byte with one look-up (listings
// sort thousands of names with them).
constexpr std::array<unsigned char, 256> kLower = [] {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = LowerOf(static_cast<unsigned char>(c));
  return table;
}();

unsigned char Lower(unsigned char c) { return kLower[c]; }

unsigned char Upper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  // This is the mirror of LowerOf, shifting 0xE0–0xFE down by 32.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // not the division sign
  switch (c) {
    case 0x9A:
      return 0x8A;
    case 0x9C:
      return 0x8C;
    case 0x9E:
      return 0x8E;
    case 0xFF:
      return 0x9F;
    default:
      return c;
  }
}

}  // namespace

std::string LCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
  return out;
}

std::string UCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(Upper(static_cast<unsigned char>(c)));
  return out;
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    // Equal bytes skip the two look-ups.
    if (a[i] == b[i]) continue;
    const int x = Lower(static_cast<unsigned char>(a[i]));
    const int y = Lower(static_cast<unsigned char>(b[i]));
    // The folded byte values decide the order: "abc" against "ABD" compares 0x63 with 0x64 and
    // gives -1.
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When one text is a folded prefix of the other, the shorter sorts first, so "ab" against "ABC"
  // gives -1.
  return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Different lengths return false without scanning.
  return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

}  // namespace brevora::text
