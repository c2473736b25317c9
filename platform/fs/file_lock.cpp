/*
 * Takes an exclusive flock, retrying after each EINTR and returning any other errno it fails with.
 */
#include "platform/fs/file_lock.h"

#include <sys/file.h>

namespace brevora::fs {

int LockExclusive(int fd, LockWait wait) {
  const int operation = wait == LockWait::kWait ? LOCK_EX : LOCK_EX | LOCK_NB;
  while (flock(fd, operation) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace brevora::fs
