#pragma once
// UniqueDir: the one owner of an open directory stream (opendir, fdopendir),
// closed on every path. A null pointer is "none". A stream of fdopendir owns
// the descriptor it was made from and closes it too.
#include <dirent.h>

#include <memory>

namespace brevora::fs {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using UniqueDir = std::unique_ptr<DIR, DirCloser>;

}  // namespace brevora::fs
