// DecompressString: expands PalmDOC codes into a bounded destination. Data from
// files and handhelds is not trusted: a copy reaching before the start of the
// output (or of distance 0), a literal run or copy cut off by the end of the
// input, and output beyond the capacity all end the expansion with -1.
//
// The input is read in blocks of 64 bytes. Masks of a block tell at once where
// its codes start (a copy's first byte takes the byte after it), and the
// distance and length of every byte read as a copy's first are worked out
// together, so that from code to code little more than the output position
// is carried: the run of plain bytes before a code moves 16 bytes at a time,
// a copy as one 16-byte word when it does not overlap itself. Words may write
// scratch bytes past the current end, never past the capacity: when a block's
// output might not fit, the room is checked before each code, and the last
// bytes of room are filled code by code, every byte checked.
#include <algorithm>
#include <cstddef>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "conversions/palmdoc_format.h"
#include "conversions/tabrelc.h"

namespace tabrelc::palmdoc {
namespace {

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void Store64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, sizeof v); }

inline void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, sizeof v); }

inline void Copy16(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 16); }

// 16 bytes read, then written: the two places may overlap.
inline void Move16(uint8_t* to, const uint8_t* from) {
  uint8_t word[16];
  std::memcpy(word, from, sizeof word);
  std::memcpy(to, word, sizeof word);
}

// One code, with every bound checked. Returns false for malformed input or a
// full destination.
inline bool CheckedCode(const uint8_t* src, int32_t n, int32_t& i, uint8_t* dst, int32_t cap,
                        int32_t& o) {
  const uint8_t b = src[i++];
  if (b >= kFirstPlain && b < kFirstCopy) {
    if (o >= cap) return false;
    dst[o++] = b == 0x0D ? 0x0A : b;
  } else if (b >= kFirstBlankPair) {
    if (cap - o < 2) return false;
    dst[o] = kBlank;
    dst[o + 1] = b ^ 0x80;
    o += 2;
  } else if (b >= kFirstCopy) {
    if (i >= n) return false;
    const int code = ((b << 8) | src[i++]) & 0x3FFF;
    const int32_t distance = code >> 3;
    const int32_t length = (code & 7) + kMinCopy;
    if (distance == 0 || distance > o || cap - o < length) return false;
    for (int32_t k = 0; k < length; ++k, ++o) dst[o] = dst[o - distance];
  } else if (b != 0) {
    if (n - i < b || cap - o < b) return false;
    std::memcpy(dst + o, src + i, b);
    i += b;
    o += b;
  }
  return true;
}

constexpr int32_t kBlock = 64;
// Bytes a block reads: 16 from its last byte on.
constexpr int32_t kBlockReach = kBlock + 16;
// The most a block writes: 5 bytes an input byte (a 2-byte copy of 10) for
// 73 input bytes (its last code may reach 9 bytes past it), and 16 scratch bytes.
constexpr int32_t kBlockOutput = 5 * (kBlock + 9) + 16;

// The result of a block: the input bytes taken, or kMalformed.
constexpr int32_t kMalformed = -1;

// The bytes of a block that matter to find its codes, a bit each.
struct BlockMasks {
  uint64_t special;  // not a plain byte (0x09..0x7F other than 0x0D)
  uint64_t copy;     // a copy's first byte (0x80..0xBF), where a code starts
};

// The masks of the 64 bytes at `in`, and each byte's distance and length read
// as a copy's first (with the byte after it, so 65 bytes are read).
inline BlockMasks ReadBlock(const uint8_t* in, uint16_t* distances, uint8_t* lengths) {
  BlockMasks m{0, 0};
#if defined(__SSE2__)
  for (int k = 0; k < kBlock; k += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    // Signed: 0x80..0xFF are below 0x09 too.
    const __m128i below9 = _mm_cmplt_epi8(v, _mm_set1_epi8(kFirstPlain));
    const __m128i cr = _mm_cmpeq_epi8(v, _mm_set1_epi8(0x0D));
    const __m128i top = _mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xC0)));
    const __m128i copy = _mm_cmpeq_epi8(top, _mm_set1_epi8(static_cast<char>(kFirstCopy)));
    m.special |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(below9, cr)))} << k;
    m.copy |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(copy))} << k;
  }
  for (int k = 0; k < kBlock; k += 16) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + 1));
    // Each byte and the next as a big-endian number: the distance is bits 3..13.
    const __m128i low11 = _mm_set1_epi16(0x7FF);
    const __m128i lo = _mm_srli_epi16(_mm_unpacklo_epi8(second, first), 3);
    const __m128i hi = _mm_srli_epi16(_mm_unpackhi_epi8(second, first), 3);
    _mm_store_si128(reinterpret_cast<__m128i*>(distances + k), _mm_and_si128(lo, low11));
    _mm_store_si128(reinterpret_cast<__m128i*>(distances + k + 8), _mm_and_si128(hi, low11));
    const __m128i length =
        _mm_add_epi8(_mm_and_si128(second, _mm_set1_epi8(7)), _mm_set1_epi8(kMinCopy));
    _mm_store_si128(reinterpret_cast<__m128i*>(lengths + k), length);
  }
#else
  for (int k = 0; k < kBlock; ++k) {
    const uint8_t b = in[k];
    m.special |= uint64_t{b < kFirstPlain || b == 0x0D || b >= kFirstCopy} << k;
    m.copy |= uint64_t{(b & 0xC0) == kFirstCopy} << k;
    distances[k] = static_cast<uint16_t>((b & 0x3F) << 5 | in[k + 1] >> 3);
    lengths[k] = static_cast<uint8_t>((in[k + 1] & 7) + kMinCopy);
  }
#endif
  return m;
}

// The codes of the block at `in` (kBlockReach bytes readable; its first byte
// starts a code) that start before `limit` (at most kBlock; the input's end
// when less), written from *out on with out_end as the capacity. With kRoomy
// the caller saw kBlockOutput bytes of room; otherwise it stops before a code
// that would not find 16 bytes of room past its run. Stops after a raw run
// (its bytes could look like codes). Returns the input bytes taken (the codes'
// ends, possibly past limit for a code cut off there) or kMalformed for a copy
// reaching before the start of the output.
template <bool kRoomy>
inline int32_t Block(const uint8_t* in, int32_t limit, uint8_t* const dst, uint8_t** out,
                     const uint8_t* out_end) {
  alignas(16) uint16_t distances[kBlock];
  alignas(16) uint8_t lengths[kBlock];
  const BlockMasks m = ReadBlock(in, distances, lengths);
  // In a row of copy first bytes, codes start at its first byte and at every
  // second one after it (each takes the byte after it): split the rows by the
  // parity of their first byte. Adding a row's first bit clears the row.
  constexpr uint64_t kEven = 0x5555555555555555ull;
  const uint64_t row_starts = m.copy & ~(m.copy << 1);
  const uint64_t even_rows = m.copy & ~(m.copy + (row_starts & kEven));
  const uint64_t copies = (even_rows & kEven) | (m.copy & ~even_rows & ~kEven);
  const uint64_t before_limit = limit == kBlock ? ~uint64_t{0} : (uint64_t{1} << limit) - 1;
  uint64_t codes = m.special & ~(copies << 1) & before_limit;

  uint8_t* to = *out;
  const uint8_t* plain = in;  // where the run before the next code starts
  while (codes != 0) {
    const uint8_t* const code = in + __builtin_ctzll(codes);
    const size_t run = static_cast<size_t>(code - plain);
    if (!kRoomy && out_end - to < static_cast<std::ptrdiff_t>(run + 16)) break;
    codes &= codes - 1;
    Copy16(to, plain);
    if (__builtin_expect(run > 16, 0)) {
      for (size_t k = 16; k < run; k += 16) Copy16(to + k, plain + k);
    }
    to += run;

    const uint32_t b = code[0];
    if (__builtin_expect((copies >> (code - in)) & 1, 1)) {
      const size_t distance = distances[code - in];
      const size_t length = lengths[code - in];
      const uint8_t* const from = to - distance;
      // One word when the copy does not overlap itself and starts inside.
      if (__builtin_expect(distance >= length && from >= dst, 1)) {
        Move16(to, from);
      } else {
        if (distance == 0 || from < dst) return kMalformed;
        for (size_t k = 0; k < length; ++k) to[k] = from[k];
      }
      to += length;
      plain = code + 2;
    } else if (b >= kFirstBlankPair) {
      Store16(to, static_cast<uint16_t>(kBlank | (b ^ 0x80) << 8));
      to += 2;
      plain = code + 1;
    } else if (b - 1 < kMaxRawRun) {
      Store64(to, Load64(code + 1));
      *out = to + b;
      return static_cast<int32_t>(code + 1 + b - in);
    } else {  // 0x0D or 0x00
      *to = 0x0A;
      to += b != 0;
      plain = code + 1;
    }
  }
  // The plain bytes after the last code.
  const std::ptrdiff_t rest = in + limit - plain;
  if (codes == 0 && rest > 0 && out_end - to >= rest + 16) {
    for (std::ptrdiff_t k = 0; k < rest; k += 16) Copy16(to + k, plain + k);
    to += rest;
    plain += rest;
  }
  *out = to;
  return static_cast<int32_t>(plain - in);
}

int32_t Expand(const uint8_t* src, int32_t n, uint8_t* dst, int32_t cap) {
  int32_t i = 0;
  int32_t o = 0;
  // Blocks; the input's last bytes are read from a copy padded with 0x00
  // codes, which write nothing.
  uint8_t last[kBlockReach];
  while (i < n) {
    const uint8_t* in = src + i;
    int32_t limit = kBlock;
    if (n - i < kBlockReach) {
      limit = std::min(n - i, kBlock);
      std::memset(last, 0, sizeof last);
      std::memcpy(last, src + i, static_cast<size_t>(n - i));
      in = last;
    }
    uint8_t* out = dst + o;
    const int32_t taken = cap - o >= kBlockOutput ? Block<true>(in, limit, dst, &out, dst + cap)
                                                  : Block<false>(in, limit, dst, &out, dst + cap);
    if (taken == kMalformed || taken > n - i) return -1;  // a code cut off by the end
    i += taken;
    o = static_cast<int32_t>(out - dst);
    if (taken == 0 || (taken < limit && cap - o < 32)) break;  // near the end of the room
  }
  while (i < n) {
    if (!CheckedCode(src, n, i, dst, cap, o)) return -1;
  }
  return o;
}

}  // namespace
}  // namespace tabrelc::palmdoc

extern "C" int32_t DecompressString(const uint8_t* src, int32_t srcLen, uint8_t* dst,
                                    int32_t dstCap) {
  if (srcLen < 0 || dstCap < 0 || (srcLen > 0 && src == nullptr) || (dstCap > 0 && dst == nullptr))
    return -1;
  if (srcLen == 0) return 0;
  return tabrelc::palmdoc::Expand(src, srcLen, dst, dstCap);
}
