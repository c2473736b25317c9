#pragma once
// SlotPool<T>: places for objects of one type, taken from blocks the pool
// allocates many at a time and given back one by one, for a container that
// makes thousands of them (a collection a reader fills): it allocates a few
// times rather than once an object, and its objects lie together in memory.
// A place given back is taken again before a new block is begun. The pool
// frees its blocks when it goes; its owner destroys the objects still in them
// first. Moving a pool moves its blocks: the objects stay where they are.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace brevora {

template <class T>
class SlotPool {
 public:
  SlotPool() = default;
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;
  SlotPool(SlotPool&& other) noexcept
      : blocks_(std::move(other.blocks_)),
        used_(std::exchange(other.used_, 0)),
        size_(std::exchange(other.size_, 0)),
        free_(std::exchange(other.free_, nullptr)) {}
  SlotPool& operator=(SlotPool&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    used_ = std::exchange(other.used_, 0);
    size_ = std::exchange(other.size_, 0);
    free_ = std::exchange(other.free_, nullptr);
    return *this;
  }

  // A new T{args...} in a free place; when making it raises, the place
  // stays free.
  template <class... A>
  T* Make(A&&... args) {
    Slot* slot = Take();
    try {
      return ::new (static_cast<void*>(slot->bytes)) T{std::forward<A>(args)...};
    } catch (...) {
      Give(slot);
      throw;
    }
  }

  // Destroys `object`, made by this pool, and frees its place.
  void Destroy(T* object) noexcept {
    object->~T();
    Give(reinterpret_cast<Slot*>(object));
  }

  // Makes sure that `count` more objects find a place without a new block.
  void Reserve(std::size_t count) {
    std::size_t room = size_ - used_;
    for (Slot* s = free_; s != nullptr && room < count; s = s->next) ++room;
    if (room < count) Grow(count);
  }

 private:
  union Slot {
    Slot* next;  // while free
    alignas(T) std::byte bytes[sizeof(T)];
  };

  Slot* Take() {
    if (free_ != nullptr) return std::exchange(free_, free_->next);
    if (used_ == size_) Grow(std::max<std::size_t>(4, size_));
    return &blocks_.back()[used_++];
  }

  void Give(Slot* slot) noexcept {
    slot->next = free_;
    free_ = slot;
  }

  // Begins a block of `count` places; the places left in the last one are
  // given to the free list.
  void Grow(std::size_t count) {
    std::unique_ptr<Slot[]> block(new Slot[count]);
    blocks_.push_back(std::move(block));  // nothing changes when either raises
    while (used_ < size_) Give(&blocks_[blocks_.size() - 2][used_++]);
    used_ = 0;
    size_ = count;
  }

  std::vector<std::unique_ptr<Slot[]>> blocks_;
  std::size_t used_ = 0;  // places taken in the last block
  std::size_t size_ = 0;  // places in the last block
  Slot* free_ = nullptr;  // places given back (and left over from earlier blocks)
};

}  // namespace brevora
