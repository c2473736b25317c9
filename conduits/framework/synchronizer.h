#pragma once
// Synchronizer: one run after its mode is known: the categories of both sides,
// marked by the mode and made to agree, then the product files category by
// category through one FilePlan. Categories match without regard to case; a
// category keeps the desktop folder's spelling. A category that can't be both a
// folder name and a handheld label (a label with a separator or control
// character, ".", "..", a folder name over 15 characters) is left alone with
// everything in it, logged, and sets the errors flag; so are the names of the
// files in it, wherever else they are, and the handheld's files of a category
// that has no name.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "conduits/framework/conduit_log.h"
#include "conduits/framework/file_entry.h"
#include "conduits/framework/main_db.h"
#include "conduits/framework/product.h"
#include "conduits/framework/sync_state.h"
#include "platform/fs/files.h"
#include "platform/text/case.h"

namespace brevora::conduit {

class Synchronizer {
 public:
  using Categories = std::map<std::string, FileEntry, text::LessNoCase>;

  // `product` and `errors` must outlive the manager.
  Synchronizer(const Product& product, RunErrors& errors) : product_(product), errors_(errors) {}
  Synchronizer(const Synchronizer&) = delete;
  Synchronizer& operator=(const Synchronizer&) = delete;

  // Listings of category folders made earlier in the run (by the folders'
  // names), from which SyncFiles takes their files instead of listing them
  // again.
  void UseListings(std::map<std::string, fs::FolderListing> listings) {
    listings_ = std::move(listings);
  }
  // The desktop folder's category folders (local) and the handheld's labels
  // (remote). False when the folder can't be listed.
  bool BuildLists(const std::string& folder, const MainDatabase& main);
  void ApplyMode(SyncMode mode);
  // Makes both sides' categories agree and writes the category block; false
  // when a step failed (more than 16 categories: nothing is changed).
  bool SyncCategories(MainDatabase& main);
  // `beforeFirstChange`, when given, runs once before the first change of a
  // file on either side; when it fails, nothing is changed and the run fails.
  bool SyncFiles(const MainDatabase& main, SyncMode mode, int32_t prevail, bool slow,
                 bool firstSync, const std::function<bool()>& beforeFirstChange = {});

  const Categories& categories() const { return categories_; }
  // After BuildLists: every category is both a desktop folder and a handheld
  // label, so that SyncCategories has nothing to make, empty or delete.
  bool categoriesInStep() const { return inStep_; }

 private:
  bool EmptyCategoryFolder(const std::string& name);
  bool DeleteHandheldCategory(const std::string& name, MainDatabase& main);

  const Product& product_;
  RunErrors& errors_;
  bool success_ = true;
  bool inStep_ = false;
  std::map<std::string, fs::FolderListing> listings_;
  std::string folder_;
  Categories categories_;
  // The categories left alone, by their folder's or their label's name.
  std::vector<std::string> refusedFolders_;
  std::vector<std::string> refusedLabels_;
};

}  // namespace brevora::conduit
