#include "platform/registry/data_folder.h"

#include "platform/fs/paths.h"
#include "platform/text/case.h"

namespace brevora::registry {
namespace {

// Where the variable starts at or after `from`, in any case; npos when it is
// not there.
size_t FindVariable(std::string_view text, size_t from) {
  for (size_t at = text.find('%', from); at != std::string_view::npos;
       at = text.find('%', at + 1)) {
    if (text::EqualsNoCase(text.substr(at, kDataFolderVariable.size()), kDataFolderVariable))
      return at;
  }
  return std::string_view::npos;
}

}  // namespace

std::string ExpandDataFolder(std::string_view text) {
  size_t at = FindVariable(text, 0);
  if (at == std::string_view::npos) return std::string(text);
  const std::string data = fs::DataDir();
  std::string expanded;
  size_t from = 0;
  for (; at != std::string_view::npos; at = FindVariable(text, from)) {
    expanded.append(text.substr(from, at - from)).append(data);
    from = at + kDataFolderVariable.size();
    // The root as the data folder ends in its separator already: "/x", not "//x".
    if (fs::IsSeparator(data.back()) && from < text.size() && fs::IsSeparator(text[from])) ++from;
  }
  expanded.append(text.substr(from));
  return expanded;
}

Value FolderValue(std::string_view path) {
  const std::string data = fs::DataDir();
  if (path.substr(0, data.size()) != data) return Value::String(std::string(path));
  if (path.size() == data.size()) return Value::ExpandString(std::string(kDataFolderVariable));
  // The rest of the path begins with its separator, also where the data
  // folder is the root and ends in it ("/" and "/hotsync"): the value names a
  // folder inside any data folder it is read with.
  std::size_t rest = data.size();
  if (!fs::IsSeparator(path[rest])) {
    if (!fs::IsSeparator(data.back())) return Value::String(std::string(path));
    --rest;
  }
  return Value::ExpandString(std::string(kDataFolderVariable) + std::string(path.substr(rest)));
}

}  // namespace brevora::registry
