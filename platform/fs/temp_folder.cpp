/*
 * Makes private temporary folders named with six random letters or digits, moves finished files
 * out of them, and clears away ones left behind. The constructor turns the options into a naming
 * (head, random part, tail) and tries mkdir with fresh random names until one is free. It keeps
 * the native path for the destructor, which removes the whole tree unless Keep was called.
 * RemoveLeftovers and IsScratchName recognise names of the same forms the constructor makes.
 */
#include "platform/fs/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/file_error.h"
#include "platform/fs/paths.h"
#include "platform/fs/rename_no_replace.h"
#include "platform/fs/unique_dir.h"
#include "platform/fs/unique_fd.h"

namespace brevora::fs {
namespace {

constexpr std::string_view kScratchSuffix = ".scratch";
constexpr size_t kRandomLength = 6;
constexpr size_t kMaxTag = 16;

bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsTag(std::string_view tag) {
  if (tag.empty() || tag.size() > kMaxTag) return false;
  for (const char c : tag) {
    if (!IsAlnum(c)) return false;
  }
  return true;
}

bool IsRandomPart(std::string_view part) {
  if (part.size() != kRandomLength) return false;
  for (const char c : part) {
    if (!IsAlnum(c)) return false;
  }
  return true;
}

// A folder's name is head + six random letters or digits + tail.
struct Naming {
  std::string head;
  std::string_view tail;
};

Naming NamingOf(const TempFolder::Options& options) {
  if (options.scratch) {
    if (!IsTag(options.prefix)) {
      RaiseError(kInvalidProcedureCall, "TempFolder",
                 "A scratch folder's prefix is 1 to 16 letters or digits.");
    }
    // A scratch name starts with a dot: prefix "import" gives head ".import-" and tail ".scratch".
    return {"." + options.prefix + "-", kScratchSuffix};
  }
  // The prefix is checked as part of a name of full length, as it will appear once the random part
  // is added.
  if (!IsPlainName(options.prefix + std::string(kRandomLength, 'X'))) {
    RaiseError(kInvalidProcedureCall, "TempFolder",
               "A temporary folder's prefix can't hold a separator or control character.");
  }
  return {options.prefix, {}};
}

bool Matches(std::string_view name, const Naming& naming) {
  // Length is checked first, so head "hotsync.new-" accepts "hotsync.new-k1lled" but not
  // "hotsync.new-mine"; upper-case letters also pass.
  return name.size() == naming.head.size() + kRandomLength + naming.tail.size() &&
         name.starts_with(naming.head) && name.ends_with(naming.tail) &&
         IsRandomPart(name.substr(naming.head.size(), kRandomLength));
}

// ".<tag>-XXXXXX.scratch" of any tag.
bool IsAnyScratchName(std::string_view name) {
  // The shortest form is dot, one-letter tag, dash, six random characters and ".scratch": 17
  // characters, as in ".x-ABC123.scratch".
  if (name.size() < 1 + 1 + 1 + kRandomLength + kScratchSuffix.size() || name[0] != '.' ||
      !name.ends_with(kScratchSuffix)) {
    return false;
  }
  const std::string_view stem =
      name.substr(1, name.size() - 1 - kScratchSuffix.size());  // <tag>-XXXXXX
  // Counted back from the end: for stem "x-ABC123" (8 characters) the dash sits at 8 - 6 - 1 = 1.
  const size_t dash = stem.size() - kRandomLength - 1;
  return stem[dash] == '-' && IsTag(stem.substr(0, dash)) && IsRandomPart(stem.substr(dash + 1));
}

std::string WhereOf(const TempFolder::Options& options) {
  return options.where.empty() ? TempDir() : options.where;
}

// Trailing separators are dropped first, so "/a/b/" gives "b"; a lone "/" yields an empty name.
std::string LastComponent(std::string_view native) {
  while (native.size() > 1 && native.back() == '/') native.remove_suffix(1);
  const size_t slash = native.rfind('/');
  return std::string(slash == std::string_view::npos ? native : native.substr(slash + 1));
}

// "dir/file" gives "dir", "/file" gives "/", and a bare "file" gives ".".
std::string NativeFolderOf(const std::string& native) {
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : native.substr(0, slash);
}

void SyncFolder(const std::string& nativeFolder) {
  const UniqueFd fd(open(nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) fsync(fd.get());  // best effort: the rename itself has already happened
}

void SyncFile(const std::string& native) {
  const UniqueFd fd(open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) RaiseErrno(errno);
  if (fsync(fd.get()) != 0) RaiseErrno(errno);
}

}  // namespace

TempFolder::TempFolder(const Options& options) {
  const Naming naming = NamingOf(options);
  const std::string where = WhereOf(options);
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // A name already taken (EEXIST) just draws a new one; after 100 taken names the constructor
  // gives up.
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[kRandomLength];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
      RaiseErrno(errno);
    std::string name = naming.head;
    // Each random byte picks one of 36 characters: 200 % 36 = 20 gives 'u', and 30 gives '4'.
    for (const unsigned char r : random) name.push_back(kDigits[r % 36]);
    name += naming.tail;
    const std::string path = JoinPath(where, name);
    const std::string native = NativePath(path);
    if (mkdir(native.c_str(), 0700) == 0) {
      native_ = native;
      path_ = path + "/";
      return;
    }
    const int err = errno;
    if (err == EEXIST) continue;
    // A bad system temporary folder ($TMPDIR) is named; a folder a caller
    // gave is the caller's to tell.
    if (options.where.empty()) RaiseTempFolderErrno(err, where);
    RaiseErrno(err, /*missingIsPath=*/true);
  }
  RaiseFileError(kPathFileAccess);
}

TempFolder::~TempFolder() {
  if (keep_) return;
  // remove_all removes symbolic links themselves, never what they point at.
  std::error_code ignored;
  // With an error_code, remove_all reports failure there instead of throwing out of the
  // destructor, and the failure is ignored.
  std::filesystem::remove_all(native_, ignored);
}

void TempFolder::MoveOut(std::string_view name, std::string_view target, bool replace,
                         NameSync sync) const {
  if (!IsPlainName(name)) RaiseFileError(kBadFileName);
  const std::string from = native_ + "/" + NativePath(name);
  const std::string to = NativePath(target);
  // The data reaches the disk before the new name appears; a missing `name` already fails at this
  // open.
  SyncFile(from);
  if (replace) {
    if (rename(from.c_str(), to.c_str()) != 0) RaiseErrno(errno, true);
  } else {
    detail::RenameNoReplaceNative(from, to);
  }
  if (sync == NameSync::kNow) SyncFolder(NativeFolderOf(to));
}

int TempFolder::RemoveLeftovers(const Options& options) {
  int removed = 0;
  try {
    const Naming naming = NamingOf(options);
    const std::string native = NativePath(WhereOf(options));
    // A `where` that can't be listed means there is nothing to remove.
    UniqueDir dir(opendir(native.c_str()));
    if (!dir) return 0;
    // Names are gathered before any removal, so the listing is never read while entries vanish
    // from it.
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir.get())) {
      if (!Matches(e->d_name, naming)) continue;
      struct stat st {};
      // Links aren't followed, so a symbolic link or a file of a matching name is left alone.
      if (fstatat(dirfd(dir.get()), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISDIR(st.st_mode)) {
        names.emplace_back(e->d_name);
      }
    }
    for (const std::string& name : names) {
      std::error_code error;
      std::filesystem::remove_all(native + "/" + name, error);
      if (!error) ++removed;
    }
  } catch (...) {
    // Options no folder is made with, or a folder name the code page can't
    // hold: nothing of ours is in it.
  }
  return removed;
}

bool TempFolder::IsScratchName(std::string_view nativeFolder) {
  return IsAnyScratchName(LastComponent(nativeFolder));
}

}  // namespace brevora::fs
