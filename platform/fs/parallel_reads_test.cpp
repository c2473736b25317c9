// ReadEach: every index read once, by several threads when there are many.
#include "platform/fs/parallel_reads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace brevora::fs {
namespace {

TEST(ParallelReads, EveryIndexIsReadOnceAndManyAreShared) {
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, kReadsForThreads - 1,
                                  kReadsForThreads, std::size_t{5000}}) {
    // Atomic counters, since several threads bump entries at once; the set, under the mutex, keeps
    // each thread that called read.
    std::vector<std::atomic<int>> reads(count);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    ReadEach(count, [&](std::size_t i) {
      ++reads[i];
      const std::lock_guard<std::mutex> lock(mutex);
      threads.insert(std::this_thread::get_id());
    });
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(reads[i], 1) << count << ": " << i;
    // Below kReadsForThreads every call must run on the calling thread; above it only the bound on
    // the thread count is checked, since the machine may give fewer.
    if (count < kReadsForThreads) {
      EXPECT_LE(threads.size(), 1u) << count;
      EXPECT_TRUE(count == 0 || threads.contains(std::this_thread::get_id())) << count;
    }
    EXPECT_LE(threads.size(), kMostReadThreads) << count;
  }
}

}  // namespace
}  // namespace brevora::fs
