/*
 * Counts and times a recursive walk that lists each folder once and opens and reads at most the
 * first 4 KB of each regular file. OpenAndReadWalk starts Walk at the given path, relative to the
 * current directory. Walk opens each subfolder relative to its parent's descriptor and recurses
 * depth first. Symbolic links met in the walk are neither followed nor read. Any failure to open,
 * list or read ends the program with status 1.
 */
#include "bench/lib/read_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/lib/timing.h"

namespace brevora::bench {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "read walk: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

void Walk(int parent, const char* name, const std::string& path, ReadWalkCount& count) {
  // Opening relative to the parent's descriptor means the full path is never resolved again;
  // `path` is built only for messages.
  const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open " + path);
  DIR* dir = fdopendir(fd);
  if (!dir) Fail("cannot list " + path);
  ++count.folders;
  char buffer[4096];
  while (const dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    unsigned char type = e->d_type;
    // fstatat with AT_SYMLINK_NOFOLLOW classifies a link as neither folder nor file, so it is
    // passed by; an entry whose stat fails is skipped rather than fatal.
    if (type == DT_UNKNOWN) {  // a file system that does not say: asked
      struct stat st {};
      if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_DIR) {
      // Each level of nesting keeps its DIR open until closedir, so a tree N folders deep holds N
      // descriptors at once.
      Walk(dirfd(dir), e->d_name, path + "/" + e->d_name, count);
    } else if (type == DT_REG) {
      const int file = openat(dirfd(dir), e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      // One read of up to 4096 bytes into the shared buffer; a short read counts and the bytes are
      // discarded.
      if (file < 0 || read(file, buffer, sizeof buffer) < 0) Fail("cannot read " + path);
      close(file);
      ++count.files;
    }
  }
  closedir(dir);
}

}  // namespace

double TimedOpenAndReadWalk(const std::string& folder, int leastFiles) {
  const double start = WallMs();
  const ReadWalkCount count = OpenAndReadWalk(folder);
  const double ms = WallMs() - start;
  // A walk that found fewer files than the run it is measured against ends the program.
  if (count.files < leastFiles) {
    std::fprintf(stderr, "read walk: the read walk missed files in %s\n", folder.c_str());
    std::exit(1);
  }
  return ms;
}

ReadWalkCount OpenAndReadWalk(const std::string& folder) {
  ReadWalkCount count;
  Walk(AT_FDCWD, folder.c_str(), folder, count);
  return count;
}

}  // namespace brevora::bench
