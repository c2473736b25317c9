// CompressString: PalmDOC compression with a fixed choice among the possible
// encodings. At each position p the longest run of 3 to 10 bytes that also
// starts earlier in the 2047-byte window is copied, from its OLDEST earlier
// start; the run may overlap p but never includes the last source byte. Every
// other byte is a literal, blanks folded into the following 0x40..0x7F byte.
//
// The search links the positions of a stretch of the source that share the
// hash of their first 3 bytes into chains from the oldest to the newest, and
// notes for each position the oldest one of its chain still in its window
// (two passes over the stretch, one backwards and one forwards, with few
// branches). A bit a position marks those alone in their window: the
// literals up to the next position with candidates go out without a search.
// The candidates for p are its chain from that oldest one up to p itself.
// Walking them from the oldest, the first candidate that reaches the greatest
// length is the oldest run of that length, and a candidate of the cap length
// ends the walk at once.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "conversions/palmdoc_format.h"
#include "conversions/tabrelc.h"

namespace tabrelc::palmdoc {
namespace {

inline uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, sizeof v); }

// What a literal byte writes, by the pending blank (0 or 1) * 256 + the byte:
// up to 3 bytes (the first in the low byte), their number in bits 24..25 and
// whether a blank is pending afterwards in bit 26.
constexpr std::array<uint32_t, 512> MakeLiteralCodes() {
  std::array<uint32_t, 512> codes{};
  for (uint32_t c = 0; c < 256; ++c) {
    // A 0x00 byte goes in a one-byte literal run too: written bare, the
    // expander would skip it and every later copy distance would be off by one.
    const bool escaped = c <= kMaxRawRun || c >= 0x80;
    if (c == kBlank) {
      codes[c] = 1u << 26;
    } else if (escaped) {
      codes[c] = 0x01 | c << 8 | 2u << 24;
    } else {
      codes[c] = c | 1u << 24;
    }
    // A blank pending: folded into 0x40..0x7F, else written before the byte.
    if (c >= 0x40 && c <= 0x7F) {
      codes[256 + c] = (c ^ 0x80) | 1u << 24;
    } else if (escaped) {
      codes[256 + c] = kBlank | 0x01 << 8 | c << 16 | 3u << 24;
    } else {
      codes[256 + c] = kBlank | c << 8 | 2u << 24;
    }
  }
  return codes;
}

constexpr std::array<uint32_t, 512> kLiteralCodes = MakeLiteralCodes();

// Output with a capacity; a write past it marks the result as failed. While
// 4 bytes of room are left, a code goes out as one 4-byte word (its unused
// bytes overwritten by the next code); after that byte by byte.
class Output {
 public:
  Output(uint8_t* dst, int32_t cap) : dst_(dst), cap_(cap) {}

  // A literal byte under the pending-blank rules.
  void Literal(uint8_t c) {
    const uint32_t code = kLiteralCodes[blank_pending_ * 256u + c];
    Write(code, static_cast<int32_t>((code >> 24) & 3));
    blank_pending_ = code >> 26;
  }

  // A copy; a pending blank goes out before it.
  void Copy(int distance, int length) {
    const uint32_t code = static_cast<uint32_t>(distance * 8 + (length - kMinCopy));
    const uint32_t pair = (kFirstCopy + (code >> 8)) | (code & 0xFF) << 8;
    Write(blank_pending_ ? kBlank | pair << 8 : pair, 2 + static_cast<int32_t>(blank_pending_));
    blank_pending_ = 0;
  }

  void FlushBlank() {
    if (blank_pending_) {
      blank_pending_ = 0;
      Write(kBlank, 1);
    }
  }

  bool Failed() const { return overflow_; }
  int32_t Result() const { return overflow_ ? -1 : size_; }

 private:
  // The first `count` bytes of `word`, the first in its low byte.
  void Write(uint32_t word, int32_t count) {
    if (cap_ - size_ >= 4) {
      Store32(dst_ + size_, word);
      size_ += count;
      return;
    }
    for (int32_t k = 0; k < count; ++k) {
      if (size_ < cap_) {
        dst_[size_++] = static_cast<uint8_t>(word >> (8 * k));
      } else {
        overflow_ = true;
      }
    }
  }

  uint8_t* dst_;
  int32_t cap_;
  int32_t size_ = 0;
  uint32_t blank_pending_ = 0;  // 0 or 1
  bool overflow_ = false;
};

// The candidates of the positions [first, last) of a source, linked by the
// hash of their first 3 bytes. Positions are kept relative to `first` in 16
// bits: a stretch covers at most kStretch positions (the whole of any record;
// a longer source is searched stretch by stretch).
class MatchFinder {
 public:
  static constexpr int32_t kStretch = 65535;

  // A finder over src[0, n) that searches from the positions [0, ends), each
  // with 4 source bytes from it on (ends + 3 <= n); it covers no position yet.
  MatchFinder(const uint8_t* src, int32_t n, int32_t ends)
      : src_(src),
        n_(n),
        ends_(ends),
        room_(std::min(ends, kStretch)),
        memory_(
            std::make_unique_for_overwrite<uint16_t[]>(static_cast<size_t>(kHashes + 3 * room_))),
        head_(memory_.get()),
        next_(head_ + kHashes),
        oldest_(next_ + room_),
        hash_(oldest_ + room_),
        alone_(std::make_unique_for_overwrite<uint64_t[]>(static_cast<size_t>(room_ + 63) / 64)) {
    // The newest position of a hash links to the head it found: never
    // followed, but read, so it must hold a number.
    std::fill_n(head_, kHashes, uint16_t{0});
  }
  MatchFinder(const MatchFinder&) = delete;
  MatchFinder& operator=(const MatchFinder&) = delete;

  // Whether the stretch linked last has position p to search from (asked in
  // ascending order: every stretch holds the window of its first position).
  bool Covers(int32_t p) const { return p < last_; }

  // The end of the stretch linked last.
  int32_t Last() const { return last_; }

  // Links the stretch that searches from p on: it starts with the window
  // before p (where runs for p may start) and ends with the last position
  // searched from, or where the 16 bits end.
  void LinkFrom(int32_t p) {
    first_ = std::max<int32_t>(0, p - kMaxDistance);
    last_ = std::min<int32_t>(ends_, first_ + kStretch);
    const uint8_t* const from = src_ + first_;
    const int32_t count = last_ - first_;
    // Backwards: each position links to the next newer one of its hash, and
    // the head of a hash ends at its oldest.
    for (int32_t i = count - 1; i >= 0; --i) {
      const uint32_t h = Hash(from + i);
      hash_[i] = static_cast<uint16_t>(h);
      next_[i] = head_[h];
      head_[h] = static_cast<uint16_t>(i);
    }
    // Forwards: a position leaving the window is the head of its hash (every
    // older one left before it), and the next newer one takes its place; a
    // position is alone when it is the head of its own hash.
    for (int32_t w = 0; w < (count + 63) / 64; ++w) {
      uint64_t bits = 0;
      const int32_t end = std::min(count, w * 64 + 64);
      for (int32_t i = w * 64; i < end; ++i) {
        if (i > kMaxDistance) {
          const int32_t gone = i - kMaxDistance - 1;
          head_[hash_[gone]] = next_[gone];
        }
        const uint16_t q = head_[hash_[i]];
        oldest_[i] = q;
        bits |= uint64_t{q == i} << (i & 63);
      }
      alone_[w] = bits;
    }
  }

  // The first position from p on (p covered) that has earlier positions of its
  // hash in its window, or Last().
  int32_t NextWithCandidates(int32_t p) const {
    int32_t at = p - first_;
    const uint64_t* const alone = alone_.get();
    uint64_t others = ~alone[at >> 6] >> (at & 63);
    while (others == 0) {
      at = (at | 63) + 1;
      if (at >= last_ - first_) return last_;
      others = ~alone[at >> 6];
    }
    return std::min(last_, first_ + at + __builtin_ctzll(others));
  }

  // Finds the run at p (a covered position with candidates; cap: longest
  // length allowed, 3..10; p + cap < n): returns its length (0 when below 3)
  // and sets *from to its oldest start.
  int Find(int32_t p, int cap, int32_t* from) const {
    const uint8_t* const src = src_ + first_;
    const int32_t at = p - first_;
    int32_t q = oldest_[at];
    int best = kMinCopy - 1;
    int32_t found = 0;
    if (cap == kMaxCopy && p + 16 <= n_) {  // 16-byte loads at p (and q < p) stay inside
      const uint64_t at_lo = Load64(src + at);
      const uint64_t at_hi = Load64(src + at + 8);
      do {
        const uint64_t lo = Load64(src + q) ^ at_lo;
        // Bytes 8 and 9 only: a difference forced at byte 10 caps the length.
        const uint64_t hi = (Load64(src + q + 8) ^ at_hi) | (uint64_t{1} << 16);
        // The first differing bit of the two words, without a branch.
        const uint64_t lo_same = -static_cast<uint64_t>(lo == 0);
        const int len =
            (__builtin_ctzll(lo | (hi & lo_same)) + static_cast<int>(lo_same & 64)) >> 3;
        // Branch-free update: which candidate improves is hard to predict.
        const int32_t better = -static_cast<int32_t>(len > best);
        best = (len & better) | (best & ~better);
        found = (q & better) | (found & ~better);
        if (best == kMaxCopy) break;
        q = next_[q];
      } while (q != at);
    } else {
      for (; q != at; q = next_[q]) {
        int len = 0;
        while (len < cap && src[q + len] == src[at + len]) ++len;
        if (len > best) {
          best = len;
          found = q;
          if (best == cap) break;
        }
      }
    }
    *from = found + first_;
    return best >= kMinCopy ? best : 0;
  }

 private:
  static constexpr int kHashBits = 14;
  static constexpr int32_t kHashes = 1 << kHashBits;

  // The hash of the first 3 of the 4 bytes at p.
  static uint32_t Hash(const uint8_t* p) {
    return ((Load32(p) & 0xFFFFFF) * 2654435761u) >> (32 - kHashBits);
  }

  const uint8_t* src_;
  int32_t n_;
  int32_t ends_;
  int32_t room_;       // positions a stretch may hold
  int32_t first_ = 0;  // the stretch linked last: positions [first_, last_)
  int32_t last_ = 0;
  // Written before they are read: a stretch reads only what LinkFrom wrote.
  std::unique_ptr<uint16_t[]> memory_;  // the four tables below
  uint16_t* head_;    // by hash: while linking, its oldest position still in the window
  uint16_t* next_;    // by position: the next newer one of its hash
  uint16_t* oldest_;  // by position: the oldest one of its hash in its window
  uint16_t* hash_;    // by position: its hash
  std::unique_ptr<uint64_t[]> alone_;  // bit by position: no earlier one of its hash in its window
};

int32_t Compress(const uint8_t* src, int32_t n, uint8_t* dst, int32_t cap) {
  Output out(dst, cap);
  int32_t p = 0;
  // A run never reaches the last source byte: the last 3 are literals.
  const int32_t runs_end = n - kMinCopy;
  if (runs_end > 0) {
    MatchFinder finder(src, n, runs_end);
    while (p < runs_end && !out.Failed()) {
      if (!finder.Covers(p)) finder.LinkFrom(p);
      for (const int32_t alone_to = finder.NextWithCandidates(p); p < alone_to; ++p) {
        out.Literal(src[p]);
      }
      if (p == finder.Last()) continue;
      int32_t from = 0;
      const int len = finder.Find(p, std::min<int32_t>(kMaxCopy, n - 1 - p), &from);
      if (len >= kMinCopy) {
        out.Copy(p - from, len);
        p += len;
      } else {
        out.Literal(src[p]);
        ++p;
      }
    }
  }
  for (; p < n && !out.Failed(); ++p) out.Literal(src[p]);
  out.FlushBlank();
  return out.Result();
}

}  // namespace
}  // namespace tabrelc::palmdoc

extern "C" int32_t CompressString(const uint8_t* src, int32_t srcLen, uint8_t* dst,
                                  int32_t dstCap) {
  if (srcLen < 0 || dstCap < 0 || (srcLen > 0 && src == nullptr) || (dstCap > 0 && dst == nullptr))
    return -1;
  if (srcLen == 0) return 0;
  try {
    return tabrelc::palmdoc::Compress(src, srcLen, dst, dstCap);
  } catch (const std::bad_alloc&) {  // nothing throws across the C boundary
    return -1;
  }
}
