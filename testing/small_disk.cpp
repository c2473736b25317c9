#include "testing/small_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "testing/temp_home.h"

namespace brevora::testing {
namespace {

namespace stdfs = std::filesystem;

std::string Why(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteProcFile(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return written;
}

// A mount namespace of the process's own, its mounts private to it; as root
// when the process may, else as root of a user namespace of its own.
std::optional<std::string> OwnMountNamespace() {
  if (unshare(CLONE_NEWNS) != 0) {
    const std::string asRoot = Why("no mount namespace of its own");
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
      return asRoot + "; " + Why("nor a user namespace");
    }
    if (!WriteProcFile("/proc/self/setgroups", "deny") ||
        !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
      return Why("the user namespace takes no id map");
    }
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    return Why("the mounts can't be made private");
  }
  return std::nullopt;
}

bool MountTmpfs(const std::string& folder, std::size_t bytes) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
  return mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

// Why this process can't mount a small disk on `probe`; nullopt when it can
// (and then has its own mount namespace).
std::optional<std::string> MountsOwnDisks(const std::string& probe) {
  if (auto no = OwnMountNamespace()) return no;
  if (!MountTmpfs(probe, 65536)) return Why("no tmpfs can be mounted");
  umount2(probe.c_str(), MNT_DETACH);
  return std::nullopt;
}

// MountsOwnDisks tried first in a child, so that a way that fails half-way
// (a user namespace without an id map) never leaves this process in it.
std::optional<std::string> ChildMountsOwnDisks(const std::string& probe) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return Why("no pipe for the probe");
  const pid_t child = fork();
  if (child < 0) return Why("no child for the probe");
  if (child == 0) {
    close(pipeFds[0]);
    const auto why = MountsOwnDisks(probe);
    if (why) (void)!write(pipeFds[1], why->data(), why->size());
    _exit(why ? 1 : 0);
  }
  close(pipeFds[1]);
  std::string why;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    why.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
  return why.empty() ? "the probe of a small disk failed" : why;
}

}  // namespace

std::optional<std::string> SmallDisk::WhyUnavailable() {
  static const std::optional<std::string> why = []() -> std::optional<std::string> {
    const std::string probe = MakeTempDir("small-disk-probe");
    if (auto no = ChildMountsOwnDisks(probe)) return no;
    return MountsOwnDisks(probe);
  }();
  return why;
}

SmallDisk::SmallDisk(const std::string& folder, std::size_t bytes)
    : folder_(folder), filler_(folder + "/.small-disk-filler") {
  if (const auto why = WhyUnavailable()) throw std::runtime_error(*why);
  // What the folder holds goes aside and comes back onto the disk.
  const std::string aside = MakeTempDir("small-disk-aside");
  stdfs::copy(folder_, aside, stdfs::copy_options::recursive);
  for (const auto& entry : stdfs::directory_iterator(folder_)) stdfs::remove_all(entry.path());
  if (!MountTmpfs(folder_, bytes)) throw std::runtime_error(Why("no tmpfs on " + folder_));
  stdfs::copy(aside, folder_, stdfs::copy_options::recursive);
  stdfs::remove_all(aside);
}

SmallDisk::~SmallDisk() { umount2(folder_.c_str(), MNT_DETACH); }

void SmallDisk::Fill(std::size_t room) {
  const int fd = open(filler_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error(Why("no filler on " + folder_));
  const std::vector<char> zeros(65536, 0);
  for (std::size_t chunk = zeros.size(); chunk > 0;) {
    if (write(fd, zeros.data(), chunk) < 0) {
      if (errno != ENOSPC) {
        close(fd);
        throw std::runtime_error(Why("the filler on " + folder_));
      }
      chunk /= 2;
    }
  }
  // The room asked for is given back from the filler's end.
  const off_t size = lseek(fd, 0, SEEK_END);
  const bool shrunk =
      size >= 0 && ftruncate(fd, std::max<off_t>(0, size - static_cast<off_t>(room))) == 0;
  close(fd);
  if (!shrunk) throw std::runtime_error(Why("the filler on " + folder_ + " can't be shrunk"));
}

void SmallDisk::Empty() { stdfs::remove(filler_); }

SmallTempFolder::SmallTempFolder(std::size_t bytes)
    : SmallDisk(MakeTempDir("small-temporary-folder"), bytes), path_(Folder() + "/") {
  setenv("TMPDIR", Folder().c_str(), 1);
}

}  // namespace brevora::testing
