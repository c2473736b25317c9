#include "platform/fs/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/error/error.h"
#include "platform/fs/file_error.h"
#include "platform/text/codepage.h"

namespace brevora::fs {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string StripTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Creates a native folder and its missing parents, private to the user.
void MakePrivateFolder(const std::string& native) {
  struct stat existing {};
  if (stat(native.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) return;
  for (size_t pos = 1; pos <= native.size(); ++pos) {
    if (pos != native.size() && native[pos] != '/') continue;
    const std::string part = native.substr(0, pos);
    if (mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
    const int err = errno;
    struct stat st {};
    if (stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) RaiseErrno(err, true);
  }
  struct stat st {};
  if (stat(native.c_str(), &st) != 0) RaiseErrno(errno, true);
  if (!S_ISDIR(st.st_mode)) RaiseFileError(kPathNotFound);
}

// Where one of the per-user roots comes from: the variable the user set and
// the folder it gives (native, without trailing separators).
struct RootSource {
  const char* variable;
  std::string value;   // the variable's value as set
  std::string folder;  // the root it gives
};

RootSource UserRootSource(const char* xdgVariable, const char* homeFallback) {
  if (std::string home = Env("BREVORA_HOME"); !home.empty()) {
    return {"BREVORA_HOME", home, StripTrailingSeparators(home)};
  }
  std::string base = Env(xdgVariable);
  if (!base.empty() && base[0] == '/') {  // XDG ignores relative values
    return {xdgVariable, base, StripTrailingSeparators(base) + "/brevora"};
  }
  const std::string home = Env("HOME");
  if (home.empty()) RaiseFileError(kPathNotFound);
  return {"HOME", home, StripTrailingSeparators(home + homeFallback) + "/brevora"};
}

enum class RelativePath { kTaken, kRefused };

// Why a folder named by `variable` (set to `value`) can't hold the system's
// files; "" when it can. The system takes '\' for a separator, so a path with
// one would put files in another folder; every path must be code-page text;
// and a root's path must be absolute, else it would be taken from the folder
// a program is started in, and two runs would use two roots.
std::string FolderProblem(const char* variable, const std::string& value,
                          RelativePath relative = RelativePath::kTaken) {
  std::string why;
  if (value.find('\\') != std::string::npos) {
    why = "a backslash in its path would be taken for a separator.";
  } else if (!text::Utf8ToCpExact(value)) {
    why = "its path has characters this system can't hold.";
  } else if (relative == RelativePath::kRefused && !value.starts_with('/')) {
    why = "it is not an absolute path, so it would depend on the folder a program is started in.";
  } else {
    return {};
  }
  return "The folder '" + text::Utf8ToCpEscaped(value) + "' named by " + variable +
         " can't be used: " + why;
}

std::string RootProblem(const RootSource& source) {
  return FolderProblem(source.variable, source.value, RelativePath::kRefused);
}

// Whether the runtime root is $XDG_RUNTIME_DIR's: it has no default, and
// without it the state folder holds a "run" folder.
bool RuntimeFromXdg() {
  return Env("BREVORA_HOME").empty() && Env("XDG_RUNTIME_DIR").starts_with('/');
}

// Where `root` comes from: its XDG variable and the folder in $HOME it
// defaults to. Without $XDG_RUNTIME_DIR the runtime root is a folder of the
// state root, so it comes from the state root's variable.
RootSource SourceOf(UserRoot root) {
  switch (root) {
    case UserRoot::kConfig:
      return UserRootSource("XDG_CONFIG_HOME", "/.config");
    case UserRoot::kData:
      return UserRootSource("XDG_DATA_HOME", "/.local/share");
    case UserRoot::kRuntime:
      if (RuntimeFromXdg()) return UserRootSource("XDG_RUNTIME_DIR", "");
      break;
    case UserRoot::kState:
      break;
  }
  return UserRootSource("XDG_STATE_HOME", "/.local/state");
}

// The folder of `root`, created on demand; one the system can't use is
// refused before anything is made.
std::string RootFolder(UserRoot root) {
  const RootSource source = SourceOf(root);
  if (const std::string problem = RootProblem(source); !problem.empty()) {
    RaiseError(kBadFileName, "UserRoot", problem);
  }
  MakePrivateFolder(source.folder);
  return SystemPath(source.folder);
}

}  // namespace

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string NativePath(std::string_view systemPath) {
  // Most paths hold neither a backslash nor a byte beyond ASCII: they are
  // their own native form.
  if (systemPath.find('\\') == std::string_view::npos && text::IsAscii(systemPath))
    return std::string(systemPath);
  std::string path(systemPath);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return text::CpToUtf8(path);
}

std::string SystemPath(std::string_view nativePath) {
  auto cp = text::Utf8ToCpExact(nativePath);
  if (!cp) RaiseFileError(kBadFileName);
  return *cp;
}

std::string FileNamePart(std::string_view path) {
  size_t pos = path.size();
  while (pos > 0 && !IsSeparator(path[pos - 1])) --pos;
  return std::string(path.substr(pos));
}

std::string FolderPart(std::string_view path) {
  size_t pos = path.size();
  while (pos > 0 && !IsSeparator(path[pos - 1])) --pos;
  return std::string(path.substr(0, pos));
}

std::string ExtensionPart(std::string_view path) {
  // The last dot, unless a separator comes after it.
  const size_t last = path.find_last_of("./\\");
  if (last == std::string_view::npos || path[last] != '.') return {};
  return std::string(path.substr(last));
}

std::string PathPartOrWhole(std::string_view path) {
  const std::string folder = FolderPart(path);
  return folder.empty() ? std::string(path) : folder;
}

std::string StripExtension(std::string_view text) {
  const size_t dot = text.rfind('.');
  return std::string(dot == std::string_view::npos ? text : text.substr(0, dot));
}

std::string ExtensionOrWhole(std::string_view text) {
  const size_t dot = text.rfind('.');
  return std::string(dot == std::string_view::npos ? text : text.substr(dot + 1));
}

std::string StripQuotes(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (c != '"') result.push_back(c);
  }
  return result;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  while (!name.empty() && IsSeparator(name.front())) name.remove_prefix(1);
  std::string out;
  out.reserve(folder.size() + 1 + name.size());
  out.append(folder);
  if (!out.empty() && !IsSeparator(out.back())) out.push_back('/');
  out.append(name);
  return out;
}

std::string WithSeparator(std::string_view folder) {
  std::string result(folder);
  if (result.empty() || !IsSeparator(result.back())) result.push_back('/');
  return result;
}

std::string WithSlashes(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

std::string ShownPath(std::string_view path) { return text::CpEscaped(WithSlashes(path)); }

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), IsSeparator) && !text::HoldsControlCharacter(name);
}

std::string ConfigDir() { return RootFolder(UserRoot::kConfig); }
std::string StateDir() { return RootFolder(UserRoot::kState); }
std::string DataDir() { return RootFolder(UserRoot::kData); }

std::string RuntimeDir() {
  if (RuntimeFromXdg()) return RootFolder(UserRoot::kRuntime);
  const std::string run = StateDir() + "/run";
  MakePrivateFolder(NativePath(run));
  return run;
}

std::string UserFoldersProblem(std::initializer_list<UserRoot> roots) {
  std::vector<RootSource> sources;
  try {
    for (const UserRoot root : roots) sources.push_back(SourceOf(root));
  } catch (const AutomationError&) {
    return "No folder for this user's files: neither BREVORA_HOME nor HOME is set.";
  }
  for (const RootSource& source : sources) {
    std::string problem = RootProblem(source);
    if (!problem.empty()) return problem;
  }
  return {};
}

bool UserFoldersUsable(std::string_view program, std::initializer_list<UserRoot> roots) {
  const std::string problem = UserFoldersProblem(roots);
  if (problem.empty()) return true;
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(program.size()), program.data(),
               text::CpToUtf8(problem).c_str());
  return false;
}

std::string TempDir() {
  std::string dir = Env("TMPDIR");
  if (dir.empty()) dir = "/tmp";
  if (const std::string problem = FolderProblem("TMPDIR", dir); !problem.empty()) {
    RaiseError(kBadFileName, "TempDir", problem);
  }
  dir = StripTrailingSeparators(dir);
  if (dir.back() != '/') dir.push_back('/');
  return SystemPath(dir);
}

}  // namespace brevora::fs
