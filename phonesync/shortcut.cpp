/*
 * Resolves a shortcut file to its target path and argument text by calling the ResolveIt entry of
 * a shared library. The library is looked for first in the library folder and then through the
 * loader's own search. If the library or its entry cannot be found, an automation error is raised.
 * Each resolve hands over two zero-filled buffers of PATH_MAX + 1 bytes and reads each one up to
 * its first NUL. A nonzero result or an empty target gives no value.
 */
#include "phonesync/shortcut.h"

#include <dlfcn.h>
#include <limits.h>

#include <cstdint>
#include <vector>

#include "phonesync/library_folder.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::bvsync {
namespace {

constexpr const char* kLibrary = "libtabrelc.so";

using ResolveItFn = int32_t (*)(void* window, const char* linkPath, char* pathBuf, int32_t pathCap,
                                char* argsBuf, int32_t argsCap);

// If RaiseError returns instead of throwing, the dlsym call would run on a null handle, so this
// relies on RaiseError leaving the function.
ResolveItFn LoadResolveIt() {
  void* library = dlopen((LibraryFolder() + "/" + kLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) RaiseError(kFileNotFound, "", std::string("File not found: ") + kLibrary);
  auto entry = reinterpret_cast<ResolveItFn>(dlsym(library, "ResolveIt"));
  if (entry == nullptr) {
    RaiseError(kDllEntryPointNotFound, "",
               std::string("Can't find DLL entry point ResolveIt in ") + kLibrary);
  }
  return entry;
}

// The entry, bound on the first call; a failed binding is tried again next time.
ResolveItFn ResolveIt() {
  static const ResolveItFn entry = LoadResolveIt();
  return entry;
}

// Reads up to the first NUL, or the whole buffer if it holds none, so text that fills the buffer
// is still bounded.
std::string TextBefore(const std::vector<char>& buffer) {
  size_t n = 0;
  while (n < buffer.size() && buffer[n] != '\0') ++n;
  return std::string(buffer.data(), n);
}

}  // namespace

std::optional<ResolvedShortcut> ResolveShortcut(const std::string& shortcut) {
  const ResolveItFn resolve = ResolveIt();
  // Room for any path the system can name.
  std::vector<char> target(PATH_MAX + 1, '\0');
  std::vector<char> arguments(PATH_MAX + 1, '\0');
  // The window argument is null and each capacity is the full buffer size, including the extra
  // byte.
  const int32_t result =
      resolve(nullptr, shortcut.c_str(), target.data(), static_cast<int32_t>(target.size()),
              arguments.data(), static_cast<int32_t>(arguments.size()));
  if (result != 0) return std::nullopt;
  ResolvedShortcut resolved{TextBefore(target), TextBefore(arguments)};
  // A zero result with no target text still counts as unresolved.
  if (resolved.target.empty()) return std::nullopt;
  return resolved;
}

}  // namespace brevora::bvsync
