#pragma once
// SharedBytes: a read-only run of bytes that several holders share, such as a
// file read once whose records are views into it. Copying shares the bytes
// (no byte is copied); they are freed with the last copy. An empty SharedBytes
// holds none.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace brevora::bytes {

class SharedBytes {
 public:
  SharedBytes() = default;
  // `size` bytes at `data`, kept while any copy is.
  SharedBytes(std::shared_ptr<const uint8_t[]> data, std::size_t size)
      : data_(std::move(data)), size_(data_ ? size : 0) {}
  // The bytes of a shared vector (none when it is null), which is kept while any
  // copy is.
  explicit SharedBytes(const std::shared_ptr<const std::vector<uint8_t>>& bytes)
      : data_(bytes, bytes ? bytes->data() : nullptr), size_(bytes ? bytes->size() : 0) {}

  const uint8_t* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  std::span<const uint8_t> span() const { return {data_.get(), size_}; }

  // `length` bytes from `offset` on, sharing these (cut to the bytes there are).
  SharedBytes Slice(std::size_t offset, std::size_t length) const {
    offset = std::min(offset, size_);
    SharedBytes slice;
    slice.data_ = std::shared_ptr<const uint8_t[]>(data_, data_.get() + offset);
    slice.size_ = std::min(length, size_ - offset);
    return slice;
  }

 private:
  std::shared_ptr<const uint8_t[]> data_;
  std::size_t size_ = 0;
};

}  // namespace brevora::bytes
