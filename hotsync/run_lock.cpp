#include "hotsync/run_lock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/file_lock.h"
#include "platform/text/codepage.h"

namespace brevora::hotsync {

std::optional<RunLock> RunLock::TryTake(const std::string& folder) {
  const std::string path = folder + "/" + kRunLockFileName;
  // The path as the lines write it (code page, escaped).
  const std::string shown = text::Utf8ToCpEscaped(path);
  // Not following a link and not waiting on a FIFO put there under its name.
  fs::UniqueFd fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666));
  if (!fd)
    RaiseError(kPathFileAccess, "RunLock",
               "The lock file " + shown + " can't be made: " + std::strerror(errno));
  struct stat st {};
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    RaiseError(kPathFileAccess, "RunLock", "The lock file " + shown + " is not a file.");
  }
  if (const int err = fs::LockExclusive(fd.get(), fs::LockWait::kTry); err != 0) {
    if (err == EWOULDBLOCK) return std::nullopt;
    RaiseError(kPathFileAccess, "RunLock",
               "The lock file " + shown + " can't be locked: " + std::strerror(err));
  }
  return RunLock(std::move(fd));
}

}  // namespace brevora::hotsync
