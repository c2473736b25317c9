/*
 * Installs staged files into folder_ one at a time and keeps enough in placed_ to undo it. A file
 * already at a target is first renamed aside under a hidden name, and the staged file is then
 * copied in. The destructor walks placed_ from the newest entry back, removing each copy that was
 * installed and renaming each aside file back to its target.
 */
#include "album/image_folder_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace brevora::album {
namespace {

// Caps the aside-name clashes tried before the error is passed on.
constexpr int kAsideAttempts = 100;

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(fs::NativePath(path).c_str(), &st) == 0;
}

}  // namespace

// With folder_ "/p/", pid 123 and attempt 2, "a.png" becomes "/p/.tbr123-2-a.png".
std::string ImageFolderInstall::AsideName(std::string_view name, int attempt) const {
  return folder_ + ".tbr" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + "-" +
         std::string(name);
}

std::string ImageFolderInstall::Install(std::string_view staged) {
  const std::string name = fs::FileNamePart(staged);
  Placed placed;
  placed.target = folder_ + name;
  if (Exists(placed.target)) {
    for (int attempt = 1;; ++attempt) {
      const std::string aside = AsideName(name, attempt);
      try {
        fs::RenameNoReplace(placed.target, aside);
        placed.aside = aside;
        break;
      } catch (const AutomationError& e) {
        // Only a clash with an existing name tries the next attempt. Any other error, or a clash
        // on attempt 100, leaves Install.
        if (e.number() != kFileAlreadyExists || attempt == kAsideAttempts) throw;
      }
    }
  }
  // The entry is recorded before the copy, so a failed copy still gets its aside file put back by
  // the destructor.
  placed_.push_back(placed);
  fs::CopyFile(staged, placed.target, /*replace=*/false);
  placed_.back().installed = true;
  return placed.target;
}

ImageFolderInstall::~ImageFolderInstall() {
  for (auto it = placed_.rbegin(); it != placed_.rend(); ++it) {
    try {
      if (it->installed && fs::FileExists(it->target)) fs::RemoveFile(it->target);
      if (!it->aside.empty()) fs::RenameNoReplace(it->aside, it->target);
    } catch (...) {
      // The rest is still put back; what stays aside keeps its hidden name.
    }
  }
}

}  // namespace brevora::album
