#include "platform/fs/parallel_reads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace brevora::fs {

void ReadEach(std::size_t count, const std::function<void(std::size_t)>& read) {
  constexpr std::size_t kBatch = 16;
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t begin = next.fetch_add(kBatch); begin < count;
         begin = next.fetch_add(kBatch)) {
      for (std::size_t i = begin; i < std::min(count, begin + kBatch); ++i) read(i);
    }
  };
  std::vector<std::jthread> helpers;  // joined when they go, after this thread's share
  if (count >= kReadsForThreads) {
    const unsigned threads = std::min(kMostReadThreads, std::thread::hardware_concurrency());
    try {
      for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: those started and this one share it all.
    }
  }
  work();
}

}  // namespace brevora::fs
