/*
 * Wraps a descriptor on an existing regular file for reads and writes at given offsets. The
 * constructor opens without O_CREAT and non-blocking, maps open's failure to a file error, then
 * refuses anything fstat doesn't report as a regular file. ReadAt and WriteAt loop pread and
 * pwrite until every byte is handled, retrying on EINTR, and OffsetOf checks each call's range
 * against off_t first.
 */
#include "platform/fs/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>

#include "platform/fs/file_error.h"
#include "platform/fs/paths.h"

namespace brevora::fs {
namespace {

// Raises kPathFileAccess when offset plus size would pass off_t's largest value; it is written as
// max minus size so that the test itself can't overflow.
off_t OffsetOf(uint64_t offset, std::size_t size) {
  if (offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max()) - size) {
    RaiseFileError(kPathFileAccess);
  }
  return static_cast<off_t>(offset);
}

}  // namespace

OpenFile::OpenFile(std::string_view path, Mode mode) {
  const std::string native = NativePath(path);
  // Non-blocking, so that a FIFO or device is refused below instead of waited on.
  const int flags = (mode == Mode::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC;
  fd_.reset(open(native.c_str(), flags));
  if (!fd_) {
    const int err = errno;
    if (err == EISDIR) RaiseFileError(kPathFileAccess);
    struct stat st {};
    // The folder with its trailing '/': "a/b" gives "a/"; "b" has none, so rfind's npos plus 1
    // wraps to 0, and the empty folder counts as existing.
    const std::string folder = native.substr(0, native.rfind('/') + 1);
    const bool folderExists =
        folder.empty() || (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    RaiseErrno(err, /*missingIsPath=*/!folderExists);
  }
  struct stat st {};
  if (fstat(fd_.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    fd_.reset();
    RaiseFileError(kPathFileAccess);  // a folder opened read-only, a device, a pipe
  }
}

uint64_t OpenFile::Size() const {
  struct stat st {};
  if (fstat(fd_.get(), &st) != 0) RaiseErrno(errno);
  return static_cast<uint64_t>(st.st_size);
}

std::size_t OpenFile::ReadAt(uint64_t offset, void* buffer, std::size_t size) const {
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n =
        pread(fd_.get(), out + done, size - done, OffsetOf(offset + done, size - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno(errno);
    }
    if (n == 0) break;  // the end of the file
    done += static_cast<std::size_t>(n);
  }
  return done;
}

void OpenFile::WriteAt(uint64_t offset, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd_.get(), bytes.data() + done, bytes.size() - done,
                             OffsetOf(offset + done, bytes.size() - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      RaiseErrno(errno);
    }
    if (n == 0) RaiseFileError(kDeviceIoError);  // no progress: never spin
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace brevora::fs
