/*
 * Holds the device folder's file operations. ReadAt calls pread until the span is full.
 * WriteWholeFile wraps fs::AtomicFile with the device options and turns its exceptions into Sync
 * Manager codes, except those raised by the beforeRename hook, which pass through unchanged.
 * RemoveAbandonedWholeFiles hands the cleanup of the same temporary-name pattern to
 * fs::RemoveAbandonedTemporaries.
 */
#include "hotsync/device_file_io.h"

#include <unistd.h>

#include <cerrno>
#include <exception>

#include "hotsync/sync_manager.h"
#include "platform/error/error.h"
#include "platform/fs/file_error.h"
#include "platform/fs/paths.h"

namespace brevora::hotsync {

// A zero-byte read means the file ended before the span was filled, as when 100 bytes are asked
// for at offset 950 of a 1000-byte file. That, and any error other than EINTR, gives kSyncErrIo.
int32_t ReadAt(int fd, uint64_t offset, std::span<uint8_t> out) {
  while (!out.empty()) {
    const ssize_t n = pread(fd, out.data(), out.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return kSyncErrIo;
    out = out.subspan(static_cast<std::size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return kSyncOk;
}

int32_t WriteWholeFile(
    int dir, const std::string& name, bool replace,
    const std::function<void(const std::function<void(std::span<const uint8_t>)>&)>& fill,
    bool flush, const std::function<void()>& beforeRename) {
  // What the hook raises is the caller's (a test's), passed on as it is; every
  // other failure is the write's.
  std::exception_ptr hookFailure;
  fs::AtomicOptions options{
      .replace = replace,
      .names = fs::TempNames::kHexThenTmp,
      .durability = flush ? fs::Durability::kData : fs::Durability::kNone,
      .permissions = fs::Permissions::kPrivate,
  };
  if (beforeRename) {
    // The wrapper records the hook's exception before it unwinds through AtomicFile. The catches
    // below can then tell it from the write's own failures and rethrow it as it was.
    options.beforeRename = [&] {
      try {
        beforeRename();
      } catch (...) {
        hookFailure = std::current_exception();
        throw;
      }
    };
  }
  try {
    fs::AtomicFile file(dir, name, options);
    fill([&](std::span<const uint8_t> bytes) { file.Write(bytes); });
    file.Commit();
    return kSyncOk;
  } catch (const AutomationError& error) {
    if (hookFailure) std::rethrow_exception(hookFailure);
    // kFileAlreadyExists arises when `replace` is false and `name` exists. Every other failure of
    // the write is kSyncErrIo.
    return error.number() == fs::kFileAlreadyExists ? kSyncErrExists : kSyncErrIo;
  } catch (...) {
    if (hookFailure) std::rethrow_exception(hookFailure);
    return kSyncErrIo;
  }
}

std::size_t RemoveAbandonedWholeFiles(const std::string& folder,
                                      const std::function<bool(std::string_view target)>& whose) {
  try {
    return fs::RemoveAbandonedTemporaries(fs::SystemPath(folder), whose,
                                          fs::TempNames::kHexThenTmp);
  } catch (const AutomationError&) {
    return 0;  // a folder name the code page can't hold holds none of ours
  }
}

}  // namespace brevora::hotsync
