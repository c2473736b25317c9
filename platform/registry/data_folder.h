#pragma once
// The data folder in registry values: a path inside fs::DataDir() is recorded
// as an expandable string that names the data folder by the variable
// %BREVORA_DATA%, so that a data folder moved or copied (BREVORA_HOME set to
// the new place) finds its own files through the values it holds. QueryValue
// gives every expandable string with the variable (any case) replaced by the
// data folder of the running program; any other %NAME% stays as written, and
// plain strings are never changed.
#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace brevora::registry {

inline constexpr std::string_view kDataFolderVariable = "%BREVORA_DATA%";

// `text` with each %BREVORA_DATA% replaced by fs::DataDir() (where that is the
// root, "%BREVORA_DATA%/x" is "/x", not "//x"); the text as it is when it
// holds none (the data folder is not looked for then).
std::string ExpandDataFolder(std::string_view text);

// The value that records the folder `path`: an expandable string naming the
// data folder by the variable when `path` is the data folder or lies inside
// it (the rest of the path kept with its separator, also where the data folder
// is the root), else the plain string `path`.
Value FolderValue(std::string_view path);

}  // namespace brevora::registry
