#include "hotsync/user_list.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <unordered_set>

#include "hotsync/root_record.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/atomic_file.h"
#include "platform/fs/files.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/case.h"
#include "platform/text/codepage.h"
#include "platform/text/line_reader.h"

namespace brevora::hotsync {
namespace {

using registry::Hive;

// One line split at TAB into exactly three fields; false otherwise.
bool SplitFields(std::string_view line, std::string_view (&fields)[3]) {
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t tab = line.find('\t', start);
    if (i < 2) {
      if (tab == std::string_view::npos) return false;
      fields[i] = line.substr(start, tab - start);
      start = tab + 1;
    } else {
      if (tab != std::string_view::npos) return false;
      fields[i] = line.substr(start);
    }
  }
  return true;
}

// A decimal id 0..2147483647, digits only (leading zeros as written by hand).
std::optional<int32_t> ParseId(std::string_view digits) {
  return text::DecimalNumber<int32_t>(digits, text::LeadingZeros::kAllowed);
}

// LF or CR LF line ends; the last line may go without one.
constexpr text::LineRules kFileLines{.ends = text::LineEnds::CrLf, .openLastLine = true};
// The same lines as stored, CR and all, for a rewrite that keeps them.
constexpr text::LineRules kStoredLines{.openLastLine = true};

std::optional<PalmUser> ParseLine(std::string_view line) {
  std::string_view fields[3];
  if (!SplitFields(line, fields)) return std::nullopt;
  const auto id = ParseId(fields[0]);
  if (!id || fields[1].empty() || !text::IsValidUtf8(fields[1])) return std::nullopt;
  auto directory = text::Utf8ToCpExact(fields[2]);
  if (!directory || !fs::IsPlainName(*directory) || IsHotSyncFolderEntry(*directory))
    return std::nullopt;
  return PalmUser{*id, text::Utf8ToCp(fields[1]), std::move(*directory)};
}

std::string UsersFilePath(const std::string& root) { return fs::JoinPath(root, kUsersFileName); }

// The list as stored; "" when there is none. A list that exists but can't be
// read raises its file error: the other users must survive, so it is never
// replaced by a list without them.
std::string StoredList(const std::string& path) {
  if (!fs::FileExists(path)) return {};
  const std::vector<uint8_t> bytes = fs::ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// The same for a reader: "" also when the list can't be read.
std::string ReadFileText(const std::string& path) {
  try {
    return StoredList(path);
  } catch (const AutomationError&) {
    return {};
  }
}

std::string ListLine(const PalmUser& user) {
  return std::to_string(user.id) + "\t" + text::CpToUtf8(user.name) + "\t" +
         text::CpToUtf8(user.directory) + "\n";
}

// Reads the stored list of `root` and writes back what `change` makes of it
// (nothing when it gives nullopt), all under the root's lock; what writers of
// the list that were killed left in the root is removed first.
void ChangeList(const std::string& root,
                const std::function<std::optional<std::string>(const std::string&)>& change) {
  const fs::FolderLock lock(root);
  fs::RemoveAbandonedTemporaries(root,
                                 [](std::string_view target) { return target == kUsersFileName; });
  const std::string path = UsersFilePath(root);
  if (const std::optional<std::string> text = change(StoredList(path)))
    fs::AtomicWrite(path, *text);
}

// The user of `users` named `name`, else the new user that the list of `root`
// would add for it (`added` set), raising when it can't take one.
PalmUser ListedOrNew(const std::vector<PalmUser>& users, const std::string& name,
                     std::optional<int32_t> wantedId, const std::string& root,
                     bool* added = nullptr) {
  for (const PalmUser& u : users) {
    if (text::EqualsNoCase(u.name, name)) return u;
  }
  const auto taken = [&](int32_t id) {
    return std::any_of(users.begin(), users.end(), [&](const PalmUser& u) { return u.id == id; });
  };
  PalmUser user;
  user.name = name;
  if (wantedId && *wantedId >= 0 && !taken(*wantedId)) {
    user.id = *wantedId;
  } else {
    int32_t highest = 0;
    for (const PalmUser& u : users) highest = std::max(highest, u.id);
    if (highest == INT32_MAX)
      RaiseError(kInvalidProcedureCall, "AddNewUser", "No user id is left for a new user.");
    user.id = highest + 1;
  }
  // No two users share a folder: each HotSync would take the other's files
  // for ones deleted on its handheld.
  const auto folderTaken = [&](const std::string& folder) {
    return std::any_of(users.begin(), users.end(),
                       [&](const PalmUser& u) { return text::EqualsNoCase(u.directory, folder); });
  };
  // A name that is one of the HotSync folder's own files keeps it, to be
  // refused with the sentence that says so.
  user.directory = name;
  if (!IsHotSyncFolderEntry(name) && (folderTaken(name) || !UserListProblem(user, root).empty())) {
    const std::string byId = "User" + std::to_string(user.id);
    user.directory = byId;
    for (int n = 2; folderTaken(user.directory); ++n)
      user.directory = byId + "-" + std::to_string(n);
  }
  if (const std::string problem = UserListProblem(user, root); !problem.empty())
    RaiseError(kInvalidProcedureCall, "AddNewUser", problem);
  if (added) *added = true;
  return user;
}

}  // namespace

bool IsHotSyncFolderEntry(std::string_view name) {
  if (text::EqualsNoCase(name, kUsersFileName)) return true;
  // The temporary names of the list's writes (AtomicWrite's) are lower case.
  const auto target = fs::AtomicTemporaryTarget(text::LCase(name));
  return target && *target == kUsersFileName;
}

std::optional<std::string> RootDirectory() {
  const auto value = registry::QueryValue(Hive::CurrentUser, RootRecordKey(), "Path");
  const bool isText = value && (value->type == registry::ValueType::String ||
                                value->type == registry::ValueType::ExpandString);
  if (!isText || value->text.empty()) return std::nullopt;
  return value->text;
}

std::vector<PalmUser> ParseUserList(std::string_view fileText) {
  std::vector<PalmUser> users;
  std::unordered_set<int32_t> seen;
  text::LineReader lines(fileText, kFileLines);
  for (std::string_view line; lines.Next(line);) {
    auto user = ParseLine(line);
    if (!user || !seen.insert(user->id).second) continue;
    users.push_back(std::move(*user));
  }
  return users;
}

std::vector<PalmUser> ReadUsers(const std::string& root) {
  return ParseUserList(ReadFileText(UsersFilePath(root)));
}

std::vector<PalmUser> ReadUsers() {
  const auto root = RootDirectory();
  return root ? ReadUsers(*root) : std::vector<PalmUser>{};
}

std::string UserNameProblem(std::string_view name) {
  if (name.empty()) return "A HotSync user needs a name.";
  if (name.size() > kMaxUserNameLength) {
    return "A HotSync user's name can have at most " + std::to_string(kMaxUserNameLength) +
           " characters; this one has " + std::to_string(name.size()) + ".";
  }
  if (text::HoldsControlCharacter(name)) {
    return "A HotSync user's name can't hold a tab, a line break or another control character.";
  }
  return {};
}

std::string UserListProblem(const PalmUser& user, const std::string& root) {
  if (user.id < 0) return "A HotSync user's id can't be negative.";
  if (std::string problem = UserNameProblem(user.name); !problem.empty()) return problem;
  if (!fs::IsPlainName(user.directory) || text::CpToUtf8(user.directory).size() > NAME_MAX) {
    return "The folder name " + text::CpEscaped(user.directory) +
           " can't be a HotSync user's folder.";
  }
  if (IsHotSyncFolderEntry(user.directory)) {
    return "The folder name " + text::CpEscaped(user.directory) +
           " can't be a HotSync user's folder: it names one of the HotSync folder's own files.";
  }
  // Every reader takes the user's folder as one path.
  const std::string folder = fs::JoinPath(root, user.directory);
  if (text::CpToUtf8(folder).size() >= PATH_MAX) {
    return "The folder of " + text::CpEscaped(user.name) + " would be longer than a path can be.";
  }
  return {};
}

void AddUser(const PalmUser& user) {
  const auto root = RootDirectory();
  if (!root) RaiseRuntimeError(kPathNotFound);
  if (const std::string problem = UserListProblem(user, *root); !problem.empty()) {
    RaiseError(kInvalidProcedureCall, "AddUser", problem);
  }
  ChangeList(*root, [&](const std::string& old) -> std::optional<std::string> {
    // Keep every other line as it is stored; drop the lines of this id,
    // however its digits are written ("007" is 7: the reader would keep the
    // first).
    std::string text;
    text::LineReader lines(old, kStoredLines);
    for (std::string_view line; lines.Next(line);) {
      if (line.empty() || ParseId(line.substr(0, line.find('\t'))) == user.id) continue;
      text.append(line);
      text.push_back('\n');
    }
    return text + ListLine(user);
  });
}

PalmUser AddNewUser(const std::string& name, std::optional<int32_t> wantedId) {
  // A user the list can't take is refused before anything is made for it,
  // by the list as it is now; the lock's step below decides.
  if (const auto recorded = RootDirectory()) {
    ListedOrNew(ReadUsers(*recorded), name, wantedId, *recorded);
  } else {
    ListedOrNew({}, name, wantedId, OwnRootDirectory());
  }
  const std::string root = SetUpRootDirectory();
  PalmUser user;
  ChangeList(root, [&](const std::string& old) -> std::optional<std::string> {
    bool added = false;
    user = ListedOrNew(ParseUserList(old), name, wantedId, root, &added);
    if (!added) return std::nullopt;
    // Every stored line stays as it is: the new one goes after them.
    std::string text = old;
    if (!text.empty() && text.back() != '\n') text.push_back('\n');
    return text + ListLine(user);
  });
  return user;
}

}  // namespace brevora::hotsync
