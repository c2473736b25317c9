// Fuzzes the clean-up of a category after killed album saves: the bytes are
// file names, one a line, made both in an empty category folder and in its
// image folder "Aimg" (names a folder can't hold are skipped); each file holds
// its own name. ClearSaveLeftovers may remove only the temporary files of
// presentation databases (in the category) and of slide pictures (in the image
// folder); every other file must still be there, under its own name, or, for
// a picture moved aside by a save, under the picture's name or a restored name
// beside it; nothing is ever made, and a second sweep finds nothing to do.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "album/save_leftovers.h"
#include "fuzz/file_input.h"
#include "fuzz/fuzz_target.h"
#include "platform/fs/atomic_file.h"
#include "platform/text/case.h"

namespace brevora::fuzz {
namespace {

namespace stdfs = std::filesystem;

// Each file of the folder, by its content (the name it was made under) to
// the name it has now.
std::map<std::string, std::string> WhereEach(const std::string& folder) {
  std::map<std::string, std::string> where;
  for (const auto& entry : stdfs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    where[content] = entry.path().filename().string();
  }
  return where;
}

bool IsSlidePicture(std::string_view name) {
  if (!name.starts_with("image")) return false;
  name.remove_prefix(5);
  std::size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  if (digits == 0) return false;
  name.remove_prefix(digits);
  return name == ".png" || name == "_thumb.png";
}

// May `name` be gone from `folder` after the sweep, and may it have moved?
bool MayGo(const std::string& name, bool imageFolder) {
  const auto target = brevora::fs::AtomicTemporaryTarget(name);
  if (!target) return false;
  if (imageFolder) return IsSlidePicture(*target);
  return target->size() >= 4 &&
         brevora::text::EqualsNoCase(target->substr(target->size() - 4), ".pdb");
}

void CheckFolder(const std::string& folder, const std::set<std::string>& names, bool imageFolder) {
  const std::map<std::string, std::string> now = WhereEach(folder);
  Check(now.size() <= names.size(), "a file was made in " + folder);
  for (const std::string& name : names) {
    const auto it = now.find(name);
    if (it == now.end()) {
      Check(MayGo(name, imageFolder), "wrongly removed: " + name);
      continue;
    }
    if (it->second == name) continue;
    const auto aside = album::ParseAsideName(name);
    Check(imageFolder && aside, "moved though not moved aside by a save: " + name);
    bool restored = it->second == aside->picture;
    for (int n = 1; n <= 100 && !restored; ++n)
      restored = it->second == album::RestoredName(aside->picture, n);
    Check(restored, name + " put back as " + it->second);
  }
}

}  // namespace

std::vector<Seed> Seeds(const std::string&) {
  return {
      {"leftovers.txt",
       ".tbr999999-1-image1.png\n.tbr999999-2-image1_thumb.png\nimage1_thumb.png\n"
       ".image2.png.tmpk3x0a9zq\n.Album.pdb.tmpq0w9e8r7\nAlbum.pdb\n"},
      {"lookalikes.txt",
       ".tbr1-1-image1.png\n.tbr12-image1.png\n.tbr12-1-image1.png.tmp\n.notes.txt.tmpk3x0a9zq\n"
       "image1 (restored).png\n.tbr-1-x.png\n"},
      {"backslashes.txt",
       "x.pdb.tmpabcdefgh\n.\\Aimg\\x.pdb.tmpabcdefgh\n.\\..\\x.pdb.tmpabcdefgh\n"},
  };
}

}  // namespace brevora::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brevora::fuzz::MakeWorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace brevora::fuzz;
  namespace stdfs = std::filesystem;
  const std::string category = WorkFolder() + "/category";
  const std::string images = category + "/Aimg";
  stdfs::remove_all(category);
  stdfs::create_directories(images);
  std::set<std::string> names = FileNamesOf(data, size);
  names.erase("Aimg");
  for (const std::string& name : names) {
    std::ofstream(category + "/" + name) << name;
    std::ofstream(images + "/" + name) << name;
  }
  Must("clearing the leftovers", [&] {
    brevora::album::ClearSaveLeftovers(category);
    CheckFolder(category, names, /*imageFolder=*/false);
    CheckFolder(images, names, /*imageFolder=*/true);
    const std::size_t again = brevora::album::ClearSaveLeftovers(category);
    Check(again == 0, "a second sweep found " + std::to_string(again) + " to clear");
  });
  return 0;
}
