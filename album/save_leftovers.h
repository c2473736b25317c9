#pragma once
// What a killed save of an album can have left in a category folder, cleared
// by the next save or open there:
//   - the temporary file of a presentation database that was being written
//     (".<name>.pdb.tmp..."), removed unless its writer still lives;
//   - in the category's image folders ("<name>img"), the temporary copies of
//     slide pictures (".image1.png.tmp...") that no live writer holds,
//     removed; and the slide-picture names of the user's that earlier builds
//     moved aside for the length of a save (".tbr<pid>-<n>-image1.png"), put
//     back under their own names unless that process still runs. Where the
//     name has been taken again meanwhile, both are kept: the file there stays
//     and the one put back gets a visible name beside it ("image1
//     (restored).png", then "image1 (restored 2).png", ...).
// A save no longer moves anything of the user's aside (its pictures stay in
// its own folder), so the hidden names are only what older saves left.
// Nothing else is touched and nothing but those temporaries is ever removed.
// Never raises: what can't be cleared stays for the next time.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brevora::album {

// Clears the leftovers of `category` (a system path); returns how many files
// it removed or put back.
std::size_t ClearSaveLeftovers(std::string_view category);

// A hidden name under which a save moved a slide picture aside: the process
// that moved it and the picture's own name.
struct AsideName {
  long pid = 0;
  std::string picture;
};
// nullopt for any other (native) name.
std::optional<AsideName> ParseAsideName(std::string_view name);

// The visible name the file moved aside as `picture` takes when that name is
// taken: attempt 1 "image1 (restored).png", attempt n "image1 (restored n).png".
std::string RestoredName(std::string_view picture, int attempt);

}  // namespace brevora::album
