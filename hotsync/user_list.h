#pragma once
// The HotSync user list: the file "users.txt" in the HotSync root folder, one
// user per line: id TAB name TAB directory, in UTF-8, LF or CR LF line ends.
// The id is a decimal number (0 to 2147483647); the name is not empty; the
// directory is a plain folder name inside the root (no separators, not "." or
// "..") and none of the root's own entries (IsHotSyncFolderEntry). Lines that
// break these rules, and lines repeating an id already seen,
// are skipped; a missing or unreadable file is an empty list. In memory, names
// and directories are code-page text (a directory the code page cannot hold
// exactly is skipped; a name gets '?' for such characters).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevora::hotsync {

inline constexpr const char* kUsersFileName = "users.txt";

// The longest name a user of the list may have: the user-data library's
// callers read a name into a buffer of this many characters, and a longer one
// "could not be read", which fails the whole list for them.
inline constexpr std::size_t kMaxUserNameLength = 50;

struct PalmUser {
  int32_t id = 0;
  std::string name;
  std::string directory;  // relative to the root
  bool operator==(const PalmUser&) const = default;
};

// True when `name` is, without regard to case, one of the entries the system
// keeps in the HotSync root folder itself: the list "users.txt" and the
// temporary files of its writes. A user's folder is never one of them.
bool IsHotSyncFolderEntry(std::string_view name);

// The HotSync root folder from the registry (as stored, code page), under
// RootRecordKey (root_record.h); nullopt when no "Path" value exists there, or
// the value is empty.
std::optional<std::string> RootDirectory();

// Parses the text of a users file.
std::vector<PalmUser> ParseUserList(std::string_view fileText);
// The users of the root's "users.txt"; empty when there is no root or file.
std::vector<PalmUser> ReadUsers();
// The same for the HotSync root folder `root` (code page).
std::vector<PalmUser> ReadUsers(const std::string& root);

// Why `name` (code page) can't be a HotSync user's name, as one sentence for
// the user; "" when it can: 1 to kMaxUserNameLength characters without control
// characters. UserListProblem's check of the name.
std::string UserNameProblem(std::string_view name);

// Why `user` can't be added to the list of the HotSync root folder `root`
// (code page), as one sentence for the user; "" when it can. This is the one
// check of what the list takes, so that whatever is added can be read back by
// everyone who reads it: AddUser refuses what it refuses, and the HotSync host
// asks it before it adds a user (or sets up anything for one). It takes an id
// of 0 or more; a name of 1 to kMaxUserNameLength characters without control
// characters; a directory that is a plain folder name the file system can
// hold (NAME_MAX bytes in UTF-8) and none of the root's own entries; and a
// user's folder, the root and the directory, shorter than a path can be
// (PATH_MAX).
std::string UserListProblem(const PalmUser& user, const std::string& root);

// Every change of the list in place is one step under the lock of the
// HotSync root folder (fs::FolderLock): the list is read, changed and written
// through a temporary file + rename while no other writer can, so that users
// added by several processes at once are all kept. The writer also removes
// what killed writers of the list left in the root. (The first run's example
// brings its root folder with the list in it, renamed in whole.) A list that exists but can't be
// read fails the change with its file error and is left as it is.

// Adds (or, for an id already listed, replaces) a user in the root's
// "users.txt". Raises AutomationError 5 with UserListProblem's sentence for a
// user the list can't take, 76 "Path not found" when no root is configured,
// and the file errors.
void AddUser(const PalmUser& user);

// The listed user named `name` (code page, without regard to case), or a new
// user of that name added to the list, chosen and written in one locked step
// (above), in the HotSync root that SetUpRootDirectory gives (set up when
// none is recorded). A new user takes `wantedId` when no listed user has it,
// else the highest listed id + 1; its folder is named after it when the list
// takes that name for a folder and no user has the folder, else "User<id>"
// (or "User<id>-2", "-3", ..., the first that no user has).
// Raises AutomationError 5 with UserListProblem's sentence (or "No user id is
// left for a new user.") for a user the list can't take, and the file errors.
PalmUser AddNewUser(const std::string& name, std::optional<int32_t> wantedId);

}  // namespace brevora::hotsync
