#pragma once
// LockExclusive: the one way the system takes a lock on an open file or folder,
// an exclusive flock. The kernel drops it when the last descriptor of that open
// goes (UniqueFd's close), so a process that dies, however it dies, never
// keeps it; it holds against every other opener, root included. Only code that
// takes the same lock is kept out: it guards nothing by itself.
#include <cerrno>

namespace brevora::fs {

enum class LockWait {
  kWait,  // until the holder lets go
  kTry,   // not at all: EWOULDBLOCK when another holds it
};

// Takes the lock on `fd`, again when a signal interrupts the wait. Returns 0
// when taken, else the errno of the failure: EWOULDBLOCK for kTry when another
// holds it; another value (ENOLCK, EOPNOTSUPP) where the file system has no locks.
int LockExclusive(int fd, LockWait wait);

}  // namespace brevora::fs
