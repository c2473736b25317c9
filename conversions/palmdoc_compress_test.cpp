// CompressString: the encodings it must choose, checked by hand on small cases
// and against a plain, slow implementation of the search (grow the run one byte
// at a time, taking for each length the oldest window position where it occurs)
// on random and adversarial inputs, on real prose and on the licence texts of
// the system; the output on a table of real and adversarial inputs is pinned by
// digests, so that it stays byte for byte what documents already hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "conversions/tabrelc.h"
#include "conversions/testing/palmdoc_prose_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The straightforward compressor the fast one must match byte for byte.
Bytes ReferenceCompress(const Bytes& src) {
  Bytes out;
  bool blank = false;
  auto literal = [&](uint8_t c) {
    if (blank) {
      blank = false;
      if (c >= 0x40 && c <= 0x7F) {
        out.push_back(c ^ 0x80);
        return;
      }
      out.push_back(0x20);
    } else if (c == 0x20) {
      blank = true;
      return;
    }
    if (c <= 0x08 || c >= 0x80) out.push_back(0x01);
    out.push_back(c);
  };
  const size_t n = src.size();
  size_t p = 0;
  while (p < n) {
    const size_t start = p > 2047 ? p - 2047 : 0;
    size_t len = 0;
    size_t from = 0;
    for (size_t want = 1; want <= 10 && p + want - 1 < n - 1; ++want) {
      bool found = false;
      for (size_t q = start; q < p && !found; ++q) {
        if (std::equal(src.begin() + q, src.begin() + q + want, src.begin() + p)) {
          found = true;
          from = q;
        }
      }
      if (!found) break;
      len = want;
    }
    if (len >= 3) {
      if (blank) {
        out.push_back(0x20);
        blank = false;
      }
      const size_t code = (p - from) * 8 + (len - 3);
      out.push_back(static_cast<uint8_t>(0x80 + (code >> 8)));
      out.push_back(static_cast<uint8_t>(code & 0xFF));
      p += len;
    } else {
      literal(src[p]);
      ++p;
    }
  }
  if (blank) out.push_back(0x20);
  return out;
}

Bytes Compress(const Bytes& src) {
  Bytes dst(2 * src.size());
  const int32_t n = CompressString(src.data(), static_cast<int32_t>(src.size()), dst.data(),
                                   static_cast<int32_t>(dst.size()));
  EXPECT_GE(n, 0);
  dst.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return dst;
}

Bytes Expand(const Bytes& packed, size_t cap) {
  Bytes dst(cap);
  const int32_t n = DecompressString(packed.data(), static_cast<int32_t>(packed.size()), dst.data(),
                                     static_cast<int32_t>(dst.size()));
  EXPECT_GE(n, 0);
  dst.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return dst;
}

// What the expander gives back for a source: CR as LF.
Bytes ExpectedRoundTrip(const Bytes& src) {
  Bytes out;
  for (uint8_t c : src) {
    out.push_back(c == 0x0D ? 0x0A : c);
  }
  return out;
}

std::string Hex(const Bytes& b) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (uint8_t c : b) {
    if (!s.empty()) s += ' ';
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}

// English-like text: words, punctuation, line breaks.
Bytes WordSalad(std::mt19937& rng, size_t size) {
  static const char* words[] = {
      "the",  "of",     "and",  "a",        "to",     "in",          "is",      "you",
      "that", "it",     "he",   "was",      "for",    "on",          "are",     "as",
      "with", "his",    "they", "handheld", "record", "sync",        "desktop", "user",
      "file", "window", "Palm", "document", "text",   "compression", "between"};
  std::uniform_int_distribution<size_t> word(0, std::size(words) - 1);
  std::uniform_int_distribution<int> mark(0, 19);
  Bytes out;
  while (out.size() < size) {
    const std::string_view w = words[word(rng)];
    out.insert(out.end(), w.begin(), w.end());
    const int m = mark(rng);
    if (m == 0) {
      out.push_back('.');
      out.push_back('\r');
      out.push_back('\n');
    } else if (m == 1) {
      out.push_back(',');
      out.push_back(' ');
    } else {
      out.push_back(' ');
    }
  }
  out.resize(size);
  return out;
}

Bytes RandomFrom(std::mt19937& rng, const Bytes& alphabet, size_t size) {
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  Bytes out(size);
  for (auto& c : out) c = alphabet[pick(rng)];
  return out;
}

struct EncodingCase {
  const char* name;
  Bytes source;
  Bytes packed;
};

TEST(CompressString, ChoosesTheDefinedEncoding) {
  const EncodingCase cases[] = {
      {"empty source", {}, {}},
      {"abcabcabc: overlapping copy, last byte literal",
       B("abcabcabc"),
       {'a', 'b', 'c', 0x80, 0x1A, 'c'}},
      {"blank folded into the letter", B(" A"), {0xC1}},
      {"two blanks then a letter", B("  A"), {0x20, 0x20, 0x41}},
      {"blank before a digit is not folded", B(" 1"), {0x20, '1'}},
      {"control byte escaped", {0x05}, {0x01, 0x05}},
      {"high byte escaped", {0xE9}, {0x01, 0xE9}},
      {"blank then high byte", {0x20, 0x80}, {0x20, 0x01, 0x80}},
      {"trailing blank", B("ab "), {'a', 'b', 0x20}},
      {"0x00 as a one-byte literal run", {'a', 0x00, 'b'}, {'a', 0x01, 0x00, 'b'}},
      {"last byte never in a copy", B("aaaa"), B("aaaa")},
      {"run of one byte, distance 1", B("aaaaa"), {'a', 0x80, 0x08, 'a'}},
      {"pending blank written before a copy",
       B("abcd abcd!"),
       {'a', 'b', 'c', 'd', 0x20, 0x80, 0x29, '!'}},
      {"oldest occurrence wins",
       B("abcxabcyabcz"),
       {'a', 'b', 'c', 'x', 0x80, 0x20, 'y', 0x80, 0x40, 'z'}},
      {"longest run beats an older shorter one",
       B("abcXabcdYabcd!"),
       {'a', 'b', 'c', 'X', 0x80, 0x20, 'd', 'Y', 0x80, 0x29, '!'}},
      {"copy length capped at 10",
       B("abcdefghijkl-abcdefghijkl"),
       {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', '-', 0x80, 0x6F, 'k', 'l'}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(Compress(c.source)), Hex(c.packed)) << c.name;
    EXPECT_EQ(Hex(ReferenceCompress(c.source)), Hex(c.packed)) << c.name << " (reference)";
  }
}

TEST(CompressString, ExpanderGivesBackEveryByteWithCrAsLf) {
  const Bytes sources[] = {B("abcabcabc"),
                           B("  A"),
                           B("line one\r\nline two\r\n"),
                           {'a', 0x00, 'b', 0x0D},
                           {0x05, 0xE9, 0x20, 0x80, 0x20, 0x20}};
  for (const auto& s : sources)
    EXPECT_EQ(Hex(Expand(Compress(s), s.size() + 16)), Hex(ExpectedRoundTrip(s)));
  EXPECT_EQ(Expand(Compress(B("a\r\nb")), 16), B("a\n\nb"));
  EXPECT_EQ(Expand(Compress({'x', 0x00, 'y'}), 16), (Bytes{'x', 0x00, 'y'}));
  // A 0x00 byte before a copy: written bare it was skipped by the expander and
  // shifted the copy's distance, garbling the rest of the text.
  const Bytes withNul = {'a', 'b', 'c', 'd', 0x00, 'a', 'b', 'c', 'd', 'x', 'y', 'z'};
  EXPECT_EQ(Hex(Expand(Compress(withNul), 32)), Hex(withNul));
}

// A marker, a filler without any repeated 3 bytes, the marker again and a last
// byte: the second marker is a copy exactly when it lies at most 2047 back.
Bytes MarkerAtDistance(size_t gap) {
  Bytes s = B("!#$");
  for (size_t j = 0; s.size() < gap; ++j) {
    s.push_back(static_cast<uint8_t>('a' + j % 26));
    if (s.size() < gap) s.push_back(static_cast<uint8_t>('0' + j / 26));
  }
  s.insert(s.end(), {'!', '#', '$', '%'});
  return s;
}

TEST(CompressString, WindowReachesBack2047Bytes) {
  for (size_t gap : {2046u, 2047u}) {
    const Bytes packed = Compress(MarkerAtDistance(gap));
    ASSERT_EQ(packed.size(), gap + 3) << gap;
    const size_t code = gap * 8;
    EXPECT_EQ(packed[gap], 0x80 + (code >> 8)) << gap;
    EXPECT_EQ(packed[gap + 1], code & 0xFF) << gap;
  }
  EXPECT_EQ(Compress(MarkerAtDistance(2048)).size(), 2048u + 4);
}

TEST(CompressString, MatchesReferenceOnSmallRandomInputs) {
  std::mt19937 rng(7);
  const Bytes alphabets[] = {
      B("ab"), B("ab "), B("a A"), {0x20, 0x41, 0x80, 0x05, 0x00, 0x0D}, B("abcdefgh")};
  std::uniform_int_distribution<size_t> length(0, 80);
  for (int i = 0; i < 3000; ++i) {
    const Bytes& alphabet = alphabets[static_cast<size_t>(i) % std::size(alphabets)];
    const Bytes src = RandomFrom(rng, alphabet, length(rng));
    ASSERT_EQ(Hex(Compress(src)), Hex(ReferenceCompress(src))) << "input " << Hex(src);
  }
}

TEST(CompressString, MatchesReferenceOnAdversarialRecords) {
  std::mt19937 rng(11);
  Bytes all_high(4096);
  for (size_t i = 0; i < all_high.size(); ++i)
    all_high[i] = static_cast<uint8_t>(0x80 + (rng() & 0x7F));
  Bytes full_range(4096);
  for (auto& c : full_range) c = static_cast<uint8_t>(rng());
  std::vector<std::pair<const char*, Bytes>> inputs = {
      {"all blanks", Bytes(4096, 0x20)},
      {"all blanks, odd size", Bytes(37, 0x20)},
      {"all 0xFF", Bytes(4096, 0xFF)},
      {"all 0x80-0xFF", all_high},
      {"full byte range", full_range},
      {"two-letter alphabet", RandomFrom(rng, B("ab"), 4096)},
      {"blanks and capitals", RandomFrom(rng, B("  AB"), 4096)},
      {"small alphabet, beyond the window", RandomFrom(rng, B("abc "), 9000)},
      {"English record", WordSalad(rng, 4096)},
      {"English record 2", WordSalad(rng, 4096)},
      {"English, 3 records", WordSalad(rng, 3 * 4096)},
  };
  // A prefix whose every earlier start left the window, then found again.
  Bytes marker_again = MarkerAtDistance(2100);
  marker_again.insert(marker_again.end(), {'!', '#', '$', '%', '~'});
  inputs.emplace_back("prefix seen again after leaving the window", marker_again);
  for (const auto& [name, src] : inputs) {
    ASSERT_EQ(Hex(Compress(src)), Hex(ReferenceCompress(src))) << name;
  }
  for (const std::string_view unit : {"a", "ab", "abc", " a", "a ", "  x", "\x80\x81"}) {
    for (size_t size : {4u, 5u, 11u, 12u, 13u, 100u, 4096u}) {
      Bytes src;
      while (src.size() < size) src.push_back(static_cast<uint8_t>(unit[src.size() % unit.size()]));
      ASSERT_EQ(Hex(Compress(src)), Hex(ReferenceCompress(src)))
          << "period " << unit.size() << " size " << size;
    }
  }
}

// A long source is searched in stretches of 65,535 positions, each starting
// with the window before its first position: runs must be found across the
// seams as if the source were one piece.
TEST(CompressString, MatchesReferenceOnSourcesLongerThanOneStretch) {
  std::mt19937 rng(13);
  std::vector<std::pair<std::string, Bytes>> inputs = {
      {"English, 3 stretches", WordSalad(rng, 140000)},
      {"small alphabet, 2 stretches", RandomFrom(rng, B("abc "), 70000)},
  };
  // Sizes where the second stretch holds the last positions or none.
  for (const size_t size : {65536u, 65537u, 65538u, 65539u, 65540u, 67587u}) {
    inputs.emplace_back("English of " + std::to_string(size) + " bytes", WordSalad(rng, size));
  }
  // A marker seen again across the first seam (at position 65,535 and 2,000 later).
  Bytes seam = RandomFrom(rng, B("abcdefghijklmnopqrstuvwxyz"), 70000);
  for (const size_t at : {65530u, 67530u})
    std::copy_n("#MARKER!#", 9, seam.begin() + static_cast<long>(at));
  inputs.emplace_back("marker across the seam", seam);
  for (const auto& [name, src] : inputs) {
    ASSERT_EQ(Hex(Compress(src)), Hex(ReferenceCompress(src))) << name;
  }
}

TEST(CompressString, RoundTripsRecords) {
  // Long literal stretches, raw runs, blank pairs, CR and 0x00 codes at every
  // place of the expander's 64-byte blocks, expanded into exactly the room.
  std::mt19937 rng(3);
  Bytes letters;
  for (char c = 'a'; c <= 'z'; ++c) letters.push_back(static_cast<uint8_t>(c));
  Bytes all_bytes(256);
  for (size_t k = 0; k < 256; ++k) all_bytes[k] = static_cast<uint8_t>(k);
  for (int i = 0; i < 40; ++i) {
    const size_t size = 1 + rng() % 5000;
    Bytes src;
    switch (i % 4) {
      case 0:
        src = WordSalad(rng, size);
        break;
      case 1:
        src = RandomFrom(rng, B("ab \r\n\x01\xE9"), size);
        break;
      case 2:
        src = RandomFrom(rng, letters, size);
        break;
      default:
        src = RandomFrom(rng, all_bytes, size);
        break;
    }
    const Bytes expected = ExpectedRoundTrip(src);
    EXPECT_EQ(Expand(Compress(src), expected.size()), expected) << i;
  }
}

TEST(CompressString, NeverNeedsMoreThanTwiceTheSource) {
  std::mt19937 rng(5);
  const Bytes worst[] = {Bytes(1000, 0x80), RandomFrom(rng, {0x01, 0xFF}, 1000),
                         RandomFrom(rng, {0x20, 0xFF}, 1000),
                         Bytes{0x20, 0x80, 0x20, 0x80, 0x20, 0x80}, Bytes{0x20}};
  for (const auto& src : worst) {
    Bytes dst(2 * src.size());
    EXPECT_GE(CompressString(src.data(), static_cast<int32_t>(src.size()), dst.data(),
                             static_cast<int32_t>(dst.size())),
              0);
  }
}

TEST(CompressString, FullDestinationGivesMinusOneAndNoWritePastIt) {
  std::mt19937 rng(9);
  const Bytes src = WordSalad(rng, 600);
  const size_t needed = Compress(src).size();
  for (size_t cap : {size_t{0}, size_t{1}, needed / 2, needed - 1}) {
    Bytes dst(cap + 8, 0xAA);
    EXPECT_EQ(CompressString(src.data(), static_cast<int32_t>(src.size()), dst.data(),
                             static_cast<int32_t>(cap)),
              -1)
        << cap;
    EXPECT_EQ(Bytes(dst.begin() + static_cast<long>(cap), dst.end()), Bytes(8, 0xAA)) << cap;
  }
  Bytes dst(needed);
  EXPECT_EQ(CompressString(src.data(), static_cast<int32_t>(src.size()), dst.data(),
                           static_cast<int32_t>(needed)),
            static_cast<int32_t>(needed));
}

// FNV-1a, 64 bits.
uint64_t Digest(const Bytes& b) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint8_t c : b) h = (h ^ c) * 0x100000001B3ull;
  return h;
}

// 4,096 bytes over 16 letters in which no 3 bytes occur twice (a de Bruijn
// sequence of order 3): no run to copy anywhere.
Bytes NoRepeatedTriple() {
  Bytes out;
  int a[8] = {};
  // The standard recursion (Lyndon words whose length divides 3).
  auto db = [&](auto&& self, int t, int p) -> void {
    if (t > 3) {
      if (3 % p == 0)
        for (int j = 1; j <= p; ++j) out.push_back(static_cast<uint8_t>('a' + a[j]));
      return;
    }
    a[t] = a[t - p];
    self(self, t + 1, p);
    for (int j = a[t - p] + 1; j < 16; ++j) {
      a[t] = j;
      self(self, t + 1, t);
    }
  };
  db(db, 1, 1);
  return out;
}

// The inputs whose compressed form is pinned: real prose cut at and around the
// record size, runs, text without any run, blanks, binary, and the 2,047-byte
// window edge. Random bytes come straight from the engine (the same on every
// library).
std::vector<std::pair<std::string, Bytes>> PinnedInputs() {
  const Bytes prose(palmdoc_test::kProse.begin(), palmdoc_test::kProse.end());
  auto prefix = [&](size_t n) {
    return Bytes(prose.begin(), prose.begin() + static_cast<long>(n));
  };
  std::mt19937 rng(39);
  auto random = [&](size_t n, uint8_t mask, uint8_t base) {
    Bytes out(n);
    for (auto& c : out) c = static_cast<uint8_t>(base + (rng() & mask));
    return out;
  };
  std::vector<std::pair<std::string, Bytes>> inputs = {
      {"prose, first record", prefix(4096)},
      {"prose, second record", Bytes(prose.begin() + 4096, prose.end())},
      {"prose, 4,095 bytes", prefix(4095)},
      {"prose, 4,097 bytes", prefix(4097)},
      {"prose, all in one call", prose},
      {"prose, 2,047 bytes", prefix(2047)},
      {"prose, 2,048 bytes", prefix(2048)},
      {"run of one letter", Bytes(4096, 'a')},
      {"run of 0x00", Bytes(4096, 0x00)},
      {"run of 0xFF", Bytes(4096, 0xFF)},
      {"all blanks", Bytes(4096, ' ')},
      {"all blanks, 4,097", Bytes(4097, ' ')},
      {"no repeated 3 bytes", NoRepeatedTriple()},
      {"binary", random(4096, 0xFF, 0)},
      {"binary, high bytes", random(4096, 0x7F, 0x80)},
      {"two letters", random(4096, 0x01, 'a')},
      {"blanks and capitals", random(4096, 0x03, 0x1F)},  // 0x1F..0x22 with a blank among them
      {"window edge, 2,046", MarkerAtDistance(2046)},
      {"window edge, 2,047", MarkerAtDistance(2047)},
      {"window edge, 2,048", MarkerAtDistance(2048)},
  };
  // A block of random letters repeated at distances on both sides of the window edge.
  for (const size_t period : {2046u, 2047u, 2048u}) {
    Bytes block = random(period, 0x0F, 'a');
    Bytes twice = block;
    twice.insert(twice.end(), block.begin(), block.end());
    inputs.emplace_back("block repeated after " + std::to_string(period), twice);
  }
  // Prose with every line end a bare CR, blanks doubled, and 0x00 / high bytes strewn in.
  Bytes odd = prose;
  for (size_t i = 0; i < odd.size(); i += 97) odd[i] = i % 2 ? 0x00 : 0xE9;
  inputs.emplace_back("prose with 0x00 and high bytes", odd);
  return inputs;
}

// The digests of the compressed forms of PinnedInputs.
const std::map<std::string, uint64_t>& PinnedDigests() {
  static const std::map<std::string, uint64_t> digests = {
      {"prose, first record", 0x6AD987B35910289Dull},
      {"prose, second record", 0xC5FB41D045455188ull},
      {"prose, 4,095 bytes", 0x65E614A78C44E41Dull},
      {"prose, 4,097 bytes", 0x9FCA52C056753927ull},
      {"prose, all in one call", 0xEC064875125C5B19ull},
      {"prose, 2,047 bytes", 0xE557430DACB5DE43ull},
      {"prose, 2,048 bytes", 0x6925123C790873C6ull},
      {"run of one letter", 0x3170182A48AE1EE8ull},
      {"run of 0x00", 0x5757B0EC4CD344B0ull},
      {"run of 0xFF", 0x60BB8DE920550A1Cull},
      {"all blanks", 0x927462849D2FB71Aull},
      {"all blanks, 4,097", 0x9270BC849D2C6731ull},
      {"no repeated 3 bytes", 0x77D8D481E360FE65ull},
      {"binary", 0x39DB41AF7EA0C1EBull},
      {"binary, high bytes", 0x3457D53786A169C1ull},
      {"two letters", 0xAEBFA0BD2BDB0639ull},
      {"blanks and capitals", 0x40237282ACEB62B6ull},
      {"window edge, 2,046", 0x53CE2E2F2F538C73ull},
      {"window edge, 2,047", 0xC90896C1D21D01AAull},
      {"window edge, 2,048", 0x8A25C8010B8FE8E0ull},
      {"block repeated after 2046", 0x59E0F10A9E63064Bull},
      {"block repeated after 2047", 0xC1A2F164DA760046ull},
      {"block repeated after 2048", 0xD3971CAF6138131Dull},
      {"prose with 0x00 and high bytes", 0xB1853DE5652714D6ull},
  };
  return digests;
}

TEST(CompressString, OutputOfPinnedInputsIsUnchanged) {
  const auto& digests = PinnedDigests();
  for (const auto& [name, src] : PinnedInputs()) {
    const Bytes packed = Compress(src);
    EXPECT_EQ(Hex(packed), Hex(ReferenceCompress(src))) << name;
    const auto pinned = digests.find(name);
    EXPECT_TRUE(pinned != digests.end() && pinned->second == Digest(packed))
        << name << ": digest 0x" << std::hex << Digest(packed);
    EXPECT_EQ(Expand(packed, src.size()), ExpectedRoundTrip(src)) << name;
  }
}

// The licence texts a Debian system carries (base-files, which every one has),
// in 4,096-byte records as a document stores them: ordinary English prose.
TEST(CompressString, MatchesReferenceOnTheSystemsLicenceTexts) {
  const std::filesystem::path folder = "/usr/share/common-licenses";
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path());
  }
  ASSERT_FALSE(files.empty()) << "no licence texts in " << folder;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    const Bytes text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = 0; at < text.size(); at += 4096) {
      const Bytes record(text.begin() + static_cast<long>(at),
                         text.begin() + static_cast<long>(std::min(text.size(), at + 4096)));
      const Bytes packed = Compress(record);
      ASSERT_EQ(Hex(packed), Hex(ReferenceCompress(record))) << file << " at " << at;
      ASSERT_EQ(Expand(packed, record.size()), ExpectedRoundTrip(record)) << file << " at " << at;
    }
  }
}

TEST(CompressString, RejectsBadArguments) {
  uint8_t dst[8];
  const uint8_t src[] = {'a'};
  EXPECT_EQ(CompressString(src, -1, dst, 8), -1);
  EXPECT_EQ(CompressString(nullptr, 1, dst, 8), -1);
  EXPECT_EQ(CompressString(src, 1, nullptr, 8), -1);
  EXPECT_EQ(CompressString(src, 1, dst, -1), -1);
  EXPECT_EQ(CompressString(nullptr, 0, nullptr, 0), 0);
}

}  // namespace
