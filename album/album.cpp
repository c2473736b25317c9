/*
 * Keeps an album's entries as a vector with a slide number and a key each, plus the list position
 * being edited (current_). AddImage, MoveCurrentTo and DeleteCurrentEntry keep the numbers
 * distinct within 1..32767. Keys come only from TakeId, which counts up in nextId_. An opened
 * presentation's indexes go first through OpenedSlideNumbers, and the result goes to ReplaceWith,
 * which checks every number again before replacing the album.
 */
#include "album/album.h"

#include <algorithm>
#include <limits>
#include <set>

#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::album {
namespace {

// 32767, the largest int16_t; slide numbers and keys both stop here.
constexpr int32_t kMaxInteger = std::numeric_limits<int16_t>::max();

bool IsSlideNumber(int32_t n) { return n >= 1 && n <= kMaxInteger; }

}  // namespace

// Example: indexes {2, 2, 0, -4, 40000, 1} hold {1, 2} in the first pass. They give 2, then 3 (1
// and 2 are held), 4, 5, 6, and finally 1, which no earlier slide was given.
std::vector<int16_t> OpenedSlideNumbers(const std::vector<int32_t>& indexes) {
  std::set<int32_t> taken;
  for (const int32_t index : indexes) {
    if (IsSlideNumber(index)) taken.insert(index);
  }
  std::vector<int16_t> numbers;
  numbers.reserve(indexes.size());
  std::set<int32_t> given;
  int32_t lowest = 1;
  for (const int32_t index : indexes) {
    int32_t number = index;
    if (!IsSlideNumber(index) || given.contains(index)) {
      while (taken.contains(lowest)) ++lowest;
      number = lowest;
      taken.insert(number);
    }
    // More slides than numbers: ReplaceWith refuses the album.
    if (!IsSlideNumber(number)) RaiseRuntimeError(kOverflow);
    given.insert(number);
    numbers.push_back(static_cast<int16_t>(number));
  }
  return numbers;
}

const SlideNode* Album::CurrentNode() const {
  if (current_ < 0 || current_ >= Count()) return nullptr;
  return &entries_[static_cast<size_t>(current_)];
}

int16_t Album::TakeId() {
  // The check comes before the increment, so keys run 0..32766 and nextId_ never wraps.
  if (nextId_ == kMaxInteger) RaiseRuntimeError(kOverflow);
  return nextId_++;
}

int32_t Album::HighestNumber() const {
  int32_t highest = 0;
  for (const SlideNode& e : entries_) highest = std::max<int32_t>(highest, e.slideNumber);
  return highest;
}

// Example: numbers 3, 7 and 10 give max(3, 10) = 10, so the gaps 4..9 can be chosen.
int32_t Album::NumberLimit() const { return std::max(Count(), HighestNumber()); }

const SlideNode& Album::AddImage(std::string_view path) {
  const int32_t highest = HighestNumber();
  // This raises before anything is built, so the album and nextId_ stay unchanged.
  if (highest >= kMaxInteger) RaiseRuntimeError(kOverflow);
  SlideNode node;
  node.fullPath = std::string(path);
  node.slideNumber = static_cast<int16_t>(highest + 1);
  node.title = "Slide #" + std::to_string(node.slideNumber);
  node.uniqueId = TakeId();
  entries_.push_back(std::move(node));
  return entries_.back();
}

void Album::Select(int32_t line) { current_ = (line >= 0 && line < Count()) ? line : -1; }

void Album::MoveCurrentTo(int32_t number) {
  if (current_ < 0 || number < 1 || number > NumberLimit()) return;
  SlideNode& moved = entries_[static_cast<size_t>(current_)];
  const int16_t oldNumber = moved.slideNumber;
  const int16_t movedId = moved.uniqueId;
  for (SlideNode& other : entries_) {
    // At most one entry holds the number, since numbers are distinct. When the number is a gap, no
    // entry swaps and the moved entry simply takes it.
    if (other.uniqueId != movedId && other.slideNumber == number) other.slideNumber = oldNumber;
  }
  moved.slideNumber = static_cast<int16_t>(number);
  std::stable_sort(entries_.begin(), entries_.end(), [](const SlideNode& a, const SlideNode& b) {
    return a.slideNumber < b.slideNumber;
  });
  // The sort moved the entry, so it is found again by its key, which TakeId gave no other entry.
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const SlideNode& e) { return e.uniqueId == movedId; });
  current_ = static_cast<int32_t>(it - entries_.begin());
}

void Album::DeleteCurrentEntry() {
  if (current_ < 0 || current_ >= Count()) return;
  const int16_t removed = entries_[static_cast<size_t>(current_)].slideNumber;
  entries_.erase(entries_.begin() + current_);
  for (SlideNode& e : entries_) {
    // Shifting down keeps the numbers distinct and in order; for example, 1, 2, 3 with 2 deleted
    // become 1, 2.
    if (e.slideNumber > removed) --e.slideNumber;
  }
  if (current_ > 0) {
    --current_;
  } else {
    current_ = entries_.empty() ? -1 : 0;
  }
}

void Album::SetCurrentTitle(std::string_view title) {
  if (current_ < 0 || current_ >= Count()) return;
  entries_[static_cast<size_t>(current_)].title = std::string(title);
}

void Album::ClearAlbum() {
  entries_.clear();
  current_ = -1;
}

void Album::ReplaceWith(const std::vector<OpenedSlide>& slides) {
  // The second test counts the keys left (32767 - nextId_), so TakeId in the loop below can't
  // raise partway through.
  if (slides.size() > static_cast<size_t>(kMaxInteger) ||
      static_cast<int32_t>(slides.size()) > kMaxInteger - nextId_) {
    RaiseRuntimeError(kOverflow);
  }
  std::set<int16_t> numbers;
  for (const OpenedSlide& s : slides) {
    if (!IsSlideNumber(s.number) || !numbers.insert(s.number).second) {
      RaiseRuntimeError(kInvalidProcedureCall);
    }
  }
  std::vector<SlideNode> entries;
  entries.reserve(slides.size());
  for (const OpenedSlide& s : slides) {
    SlideNode node;
    node.fullPath = s.fullPath;
    node.title = s.title;
    node.slideNumber = s.number;
    node.uniqueId = TakeId();
    entries.push_back(std::move(node));
  }
  // The entries are built aside and only then moved in, so a raise above leaves the album as it
  // was.
  entries_ = std::move(entries);
  current_ = entries_.empty() ? -1 : 0;
}

}  // namespace brevora::album
