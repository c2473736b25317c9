#pragma once
// Album: the entries of the album window in their order, the entry being edited
// (current) and the counter that gives out the entries' keys. Qt-free: the
// window shows what it holds (one list line per entry, in entry order, showing
// the title; the editor showing the current entry) and calls the operations
// below from its event handlers.
//
// Invariants: no two entries share a slide number, and every number lies in
// 1..32767 (it names the entry's picture files). An album built here is
// numbered 1..n in entry order; an opened one keeps its slides' numbers, which
// may leave gaps, and their order. current is -1 or the list position of an
// entry, and it is always the selected list line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "album/slide_node.h"

namespace brevora::album {

// The numbers of an opened presentation's entries, from its slides' indexes
// in slide order: each slide's index, except that an index outside 1..32767
// or one an earlier slide has already takes the lowest number that no slide's
// index holds and no earlier slide took. So no two entries (and no two of the
// picture files named by them) share a number, every slide keeps a picture of
// its own, and the slides whose indexes are sound keep them.
std::vector<int16_t> OpenedSlideNumbers(const std::vector<int32_t>& indexes);

class Album {
 public:
  const std::vector<SlideNode>& Entries() const { return entries_; }
  std::vector<SlideNode>& Entries() { return entries_; }
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  // The list position of the entry being edited; -1 when none.
  int32_t Current() const { return current_; }
  // The entry at current; null when none.
  const SlideNode* CurrentNode() const;
  // The counter for the next entry's key (0 for a new album).
  int16_t NextId() const { return nextId_; }

  // The highest number an entry may take: the larger of n and the highest
  // number in use (n without gaps). The slide-number choices are 1 to it.
  int32_t NumberLimit() const;

  // A new last entry for the picture: the number after the highest in use
  // (n + 1 without gaps, so that no two entries share one), the title
  // "Slide #" and that number, the next key. Current stays as it is. An album
  // whose keys or numbers are used up (32767) raises 6 "Overflow" and stays as
  // it was.
  const SlideNode& AddImage(std::string_view path);

  // The user selected list line `line` (-1: none); a line past the end selects
  // nothing.
  void Select(int32_t line);

  // The user picked `number` (1..NumberLimit) for the current entry: the entry
  // holding that number, if any, takes the current entry's old one, the
  // entries are sorted by number and current follows the moved entry. No
  // current entry, or a number outside 1..NumberLimit: nothing changes.
  void MoveCurrentTo(int32_t number);

  // Removes the current entry and closes its gap in the numbers. Current then
  // is the line before it, the new first line when the first was deleted, or -1
  // when the album is empty. No current entry: nothing changes.
  void DeleteCurrentEntry();

  // The current entry's title (and with it its list line); no current entry:
  // nothing changes.
  void SetCurrentTitle(std::string_view title);

  // Removes every entry; current -1. The key counter goes on.
  void ClearAlbum();

  // An opened presentation's slides, in slide order, with their numbers
  // (OpenedSlideNumbers).
  struct OpenedSlide {
    std::string fullPath;
    std::string title;
    int16_t number = 0;
  };
  // Replaces the whole album by these entries, in the given order with their
  // numbers and keys from the counter, and selects the first line (-1 when
  // there is none). Raises 6 and changes nothing when the keys would run out,
  // and 5 "Invalid procedure call or argument" when two numbers are the same
  // or one lies outside 1..32767.
  void ReplaceWith(const std::vector<OpenedSlide>& slides);

 private:
  int16_t TakeId();
  int32_t HighestNumber() const;  // 0 for an empty album

  std::vector<SlideNode> entries_;
  int32_t current_ = -1;
  int16_t nextId_ = 0;
};

}  // namespace brevora::album
