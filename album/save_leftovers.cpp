#include "album/save_leftovers.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <vector>

#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/case.h"
#include "platform/text/codepage.h"

namespace brevora::album {
namespace {

constexpr std::string_view kAsidePrefix = ".tbr";
constexpr std::string_view kPictureStem = "image";
constexpr std::string_view kImageFolderEnd = "img";
constexpr int kRestoreAttempts = 100;

// The length of the run of decimal digits at the start of `s`.
std::size_t DigitsAt(std::string_view s) {
  std::size_t n = 0;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
  return n;
}

// A name a save gives a slide picture: "image" + number + ".png" or
// "_thumb.png".
bool IsSlidePictureName(std::string_view name) {
  if (!name.starts_with(kPictureStem)) return false;
  name.remove_prefix(kPictureStem.size());
  const std::size_t digits = DigitsAt(name);
  if (digits == 0) return false;
  name.remove_prefix(digits);
  return name == ".png" || name == "_thumb.png";
}

bool ProcessLives(long pid) {
  if (pid <= 0 || pid > INT_MAX) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Renames `from` to `to` unless `to` is taken; false when it is, or when the
// rename fails otherwise (`failed` is then set).
bool RenameIfFree(const std::string& from, const std::string& to, bool& failed) {
  try {
    fs::RenameNoReplace(from, to);
    return true;
  } catch (const AutomationError& e) {
    if (e.number() != kFileAlreadyExists) failed = true;
    return false;
  }
}

// Puts the file moved aside as `aside` back as `picture` in `folder`, or
// beside it when that name is taken; true when it is visible again.
bool PutBack(const std::string& folder, const std::string& aside, const std::string& picture) {
  const std::string from = folder + aside;
  bool failed = false;
  if (RenameIfFree(from, folder + picture, failed)) return true;
  for (int attempt = 1; attempt <= kRestoreAttempts && !failed; ++attempt) {
    if (RenameIfFree(from, folder + RestoredName(picture, attempt), failed)) return true;
  }
  return false;  // gone meanwhile, or it can't be moved: it stays as it is
}

// The hidden files of one image folder: temporaries removed, pictures moved
// aside by dead saves put back.
std::size_t ClearImageFolder(const std::string& folder) {
  fs::FolderListing listing;
  try {
    listing = fs::ReadFolderListing(folder);
  } catch (const AutomationError&) {
    return 0;
  }
  const fs::AbandonedKind copies{fs::TempNames::kTmpThenRandom, IsSlidePictureName};
  std::size_t cleared =
      fs::RemoveAbandonedTemporaries(folder, std::span(&copies, 1), listing.names);
  for (const std::string& name : listing.names) {
    const std::optional<AsideName> aside = ParseAsideName(name);
    if (aside && !ProcessLives(aside->pid) && PutBack(folder, name, aside->picture)) ++cleared;
  }
  return cleared;
}

bool IsPresentationName(std::string_view name) {
  return text::EqualsNoCase(fs::ExtensionPart(name), ".pdb");
}

// The code-page name of entry `i` of the category's listing when it is an
// image folder: a folder itself (not a link to one elsewhere) whose plain name
// ends with "img".
std::optional<std::string> ImageFolderName(const std::string& category,
                                           const fs::FolderListing& listing, std::size_t i) {
  const std::optional<std::string> name = text::Utf8ToCpExact(listing.names[i]);
  if (!name || !fs::IsPlainName(*name) || name->size() <= kImageFolderEnd.size() ||
      !text::EqualsNoCase(name->substr(name->size() - kImageFolderEnd.size()), kImageFolderEnd)) {
    return std::nullopt;
  }
  bool folder = listing.types[i] == DT_DIR;
  if (listing.types[i] == DT_UNKNOWN) {
    struct stat st {};
    folder = ::lstat(fs::NativePath(category + *name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }
  return folder ? name : std::nullopt;
}

}  // namespace

std::optional<AsideName> ParseAsideName(std::string_view name) {
  if (!name.starts_with(kAsidePrefix)) return std::nullopt;
  name.remove_prefix(kAsidePrefix.size());
  AsideName aside;
  const std::size_t pidDigits = DigitsAt(name);
  if (pidDigits == 0 ||
      std::from_chars(name.data(), name.data() + pidDigits, aside.pid).ec != std::errc{}) {
    return std::nullopt;
  }
  name.remove_prefix(pidDigits);
  if (!name.starts_with('-')) return std::nullopt;
  name.remove_prefix(1);
  const std::size_t attemptDigits = DigitsAt(name);
  if (attemptDigits == 0 || attemptDigits >= name.size() || name[attemptDigits] != '-')
    return std::nullopt;
  name.remove_prefix(attemptDigits + 1);
  if (!IsSlidePictureName(name)) return std::nullopt;
  aside.picture = std::string(name);
  return aside;
}

std::string RestoredName(std::string_view picture, int attempt) {
  const std::size_t dot = picture.rfind('.');
  const std::string_view stem = picture.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view() : picture.substr(dot);
  std::string mark = attempt <= 1 ? " (restored)" : " (restored " + std::to_string(attempt) + ")";
  return std::string(stem) + mark + std::string(extension);
}

std::size_t ClearSaveLeftovers(std::string_view category) {
  if (category.empty()) return 0;
  try {
    const std::string folder = fs::WithSeparator(category);
    const fs::FolderListing listing = fs::ReadFolderListing(folder);
    const fs::AbandonedKind databases{fs::TempNames::kTmpThenRandom, IsPresentationName};
    std::size_t cleared =
        fs::RemoveAbandonedTemporaries(folder, std::span(&databases, 1), listing.names);
    for (std::size_t i = 0; i < listing.names.size(); ++i) {
      const std::optional<std::string> sub = ImageFolderName(folder, listing, i);
      if (sub) cleared += ClearImageFolder(folder + *sub + "/");
    }
    return cleared;
  } catch (...) {
    return 0;  // a category that can't be read holds nothing to clear
  }
}

}  // namespace brevora::album
