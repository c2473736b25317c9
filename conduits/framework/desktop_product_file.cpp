/*
 * Reads a product file from the desktop into memory and hands it out line by line. It can also
 * delete the file, and it sweeps away the temporary files that interrupted writes leave behind.
 * OpenPath loads the whole file, up to maxBytes_, and Lines iterates over views into that text.
 * ReadLine and ReadModifiedLines consume those views in order and count them in line_. Close
 * releases both the views and the text. RemoveAbandonedDesktopWrites returns the listing of each
 * category folder it reads, so that the caller can use it again without reading the folder a
 * second time.
 */
#include "conduits/framework/desktop_product_file.h"

#include <span>
#include <vector>

#include "conduits/framework/conduit_log.h"
#include "conduits/framework/modified_line.h"
#include "conduits/framework/product.h"
#include "platform/error/error.h"
#include "platform/fs/atomic_file.h"
#include "platform/fs/file_error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/case.h"

namespace brevora::conduit {

std::string DesktopProductFile::PathOf(const std::string& userFolder, const std::string& category,
                                       const std::string& name, std::string_view extension) {
  // An empty category maps to the "Unfiled" folder. For example, the folder, "" and "Budget" with
  // ".tbr" give the folder joined with Unfiled and Budget.tbr.
  return fs::JoinPath(fs::JoinPath(userFolder, category.empty() ? "Unfiled" : category),
                      name + std::string(extension));
}

DesktopProductFile::OpenResult DesktopProductFile::Open(const std::string& name,
                                                        const std::string& category,
                                                        const std::string& userFolder,
                                                        std::string_view extension) {
  return OpenPath(PathOf(userFolder, category, name, extension));
}

DesktopProductFile::OpenResult DesktopProductFile::OpenPath(const std::string& path) {
  Close();
  // The path is kept even when the open fails, so that a later Delete still knows its target.
  path_ = path;
  loggedPath_ = LoggedPath(path);
  try {
    auto bytes = fs::ReadFileUpTo(path, maxBytes_);
    // A file larger than maxBytes_ is not read at all.
    if (!bytes) return OpenResult::TooLarge;
    text_ = std::move(*bytes);
    // The lines are views into text_, which must therefore stay in place for as long as they are
    // used.
    lines_ = Lines(text_);
  } catch (const AutomationError&) {
    LogFileError("Could not open " + loggedPath_ + "...skipping.\n");
    return OpenResult::Failed;
  }
  open_ = true;
  return OpenResult::Opened;
}

bool DesktopProductFile::Close() {
  // The views are reset before the text they point into is freed.
  lines_ = Lines({});
  text_.clear();
  text_.shrink_to_fit();
  line_ = 0;
  open_ = false;
  return true;
}

bool DesktopProductFile::Delete() {
  // The contents are released before the file is removed.
  Close();
  try {
    fs::RemoveFile(path_);
    return true;
  } catch (const AutomationError& e) {
    switch (e.number()) {
      case kFileNotFound:
      case kPathNotFound:
        LogFileError("File Not Found.");
        break;
      case kPermissionDenied:
        LogFileError("Access Denied.");
        break;
      default:
        LogFileError("IO Error.");
    }
    return false;
  }
}

bool DesktopProductFile::ReadLine(std::string_view& line) {
  const auto next = lines_.Next();
  if (!next) return false;
  line = *next;
  ++line_;
  return true;
}

std::optional<DesktopProductFile::ModifiedLines> DesktopProductFile::ReadModifiedLines() {
  std::string_view line;
  if (!ReadLine(line)) return std::nullopt;
  const auto flag = ParseModifiedLine(line);
  if (!flag) return std::nullopt;
  std::string_view version;
  // The version line must follow the flag line and must not be empty. Otherwise there is no
  // result, and the lines already read stay consumed.
  if (!ReadLine(version) || version.empty()) return std::nullopt;
  return ModifiedLines{*flag, std::string(version)};
}

std::size_t RemoveAbandonedDesktopWrites(const Product& product, const std::string& userFolder,
                                         std::map<std::string, fs::FolderListing>* listings) {
  const std::string& extension = product.extension;
  const fs::AbandonedKind ours{
      fs::TempNames::kTmpThenRandom, [&](std::string_view target) {
        // Only temporaries whose target name is longer than the product extension and ends with
        // it, ignoring case, count as abandoned writes.
        return target.size() > extension.size() &&
               text::EqualsNoCase(target.substr(target.size() - extension.size()), extension);
      }};
  std::size_t removed = 0;
  std::vector<std::string> categories;
  try {
    categories = fs::ListFolder(userFolder, fs::ListKind::Folders);
  } catch (const AutomationError&) {
    // A folder that can't be listed: what it holds is the run's to report.
  }
  for (const std::string& category : categories) {
    try {
      fs::FolderListing listing = fs::ReadFolderListing(fs::JoinPath(userFolder, category));
      removed += fs::RemoveAbandonedTemporaries(listing.folder, std::span(&ours, 1), listing.names);
      // A folder listed again replaces its earlier entry in the map.
      if (listings) listings->insert_or_assign(category, std::move(listing));
    } catch (...) {
      // Nothing of it can be swept; its files are the run's to report.
    }
  }
  // The count covers only the folders that could be read.
  return removed;
}

}  // namespace brevora::conduit
