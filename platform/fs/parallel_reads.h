#pragma once
// Reads of many small files shared out between threads. A file already in the
// page cache costs a few system calls and whatever parses it: CPU work that
// several threads do side by side, where one thread waits on each call in
// turn. Results go by index, so that the caller takes them in its own order
// and nothing else about it changes.
#include <cstddef>
#include <functional>

namespace brevora::fs {

// Calls read(i) for every i below `count`, each once. From kReadsForThreads
// on, the indexes are shared out between this thread and up to
// kMostReadThreads - 1 others, which take the next few in turn; fewer run here
// alone. Returns when every call has returned. `read` runs on several threads
// at once (it touches only what belongs to its index) and must not throw.
void ReadEach(std::size_t count, const std::function<void(std::size_t)>& read);

inline constexpr std::size_t kReadsForThreads = 64;
inline constexpr unsigned kMostReadThreads = 4;

}  // namespace brevora::fs
