#include "hotsync/device_identity.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "hotsync/user_list.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/fs/unique_fd.h"
#include "platform/text/codepage.h"
#include "platform/text/line_reader.h"

namespace brevora::hotsync {
namespace {

constexpr std::string_view kMagic = "brevora-handheld 1";
bool IsUserName(std::string_view cp) {
  return !cp.empty() && cp.size() <= kMaxIdentityUserName && !text::HoldsControlCharacter(cp);
}

// Why the user line's `value` (UTF-8 as stored, not empty), which IsUserName
// refuses, names a user this desktop can't take: the name as the log writes names,
// then the sentence the user list gives for it, or the code page's. (The list
// takes no name that the identity refuses, so it has a sentence for each.)
std::string UserNameRefusal(std::string_view value) {
  static_assert(kMaxUserNameLength <= kMaxIdentityUserName);
  const std::string whose = "This handheld belongs to " + text::Utf8ToCpEscaped(value) + ". ";
  if (!text::IsValidUtf8(value))
    return whose + "A HotSync user's name can't hold bytes that are not UTF-8.";
  const auto name = text::Utf8ToCpExact(value);
  if (!name) return whose + "A HotSync user's name can't hold a character the code page lacks.";
  return whose + UserNameProblem(*name);
}

}  // namespace

bool IsDesktopId(std::string_view text) {
  if (text.size() != 16) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::optional<DeviceIdentity> ParseIdentity(std::string_view text, std::string* userNameProblem) {
  if (userNameProblem) userNameProblem->clear();
  if (text.size() > kMaxIdentitySize) return std::nullopt;
  text::LineReader lines(text);  // every line ends with LF
  std::string_view line;
  if (!lines.Next(line) || line != kMagic) return std::nullopt;
  DeviceIdentity identity;
  std::optional<std::string_view> value;
  if (!lines.Next(line) || !(value = text::KeyValue(line, "user"))) return std::nullopt;
  // A name refused is said only once the rest of the file has its form.
  const std::string_view userValue = *value;
  const std::optional<std::string> name = text::Utf8ToCpExact(userValue);
  const bool nameTaken = name && IsUserName(*name);
  if (nameTaken) identity.userName = *name;
  if (!lines.Next(line) || !(value = text::KeyValue(line, "userid"))) return std::nullopt;
  const auto id = text::DecimalNumber<int32_t>(*value);
  if (!id) return std::nullopt;
  identity.userId = *id;
  if (!lines.AtEnd()) {
    if (!lines.Next(line) || !(value = text::KeyValue(line, "desktop")) || !IsDesktopId(*value) ||
        !lines.AtEnd()) {
      return std::nullopt;
    }
    identity.desktop = std::string(*value);
  }
  if (!nameTaken) {
    // An empty name is a handheld without a user, as one without an identity.
    if (userNameProblem && !userValue.empty()) *userNameProblem = UserNameRefusal(userValue);
    return std::nullopt;
  }
  return identity;
}

std::optional<std::string> FormatIdentity(const DeviceIdentity& identity) {
  if (!IsUserName(identity.userName) || identity.userId < 0 ||
      !(identity.desktop.empty() || IsDesktopId(identity.desktop))) {
    return std::nullopt;
  }
  std::string text(kMagic);
  text += "\nuser " + text::CpToUtf8(identity.userName);
  text += "\nuserid " + std::to_string(identity.userId) + "\n";
  if (!identity.desktop.empty()) text += "desktop " + identity.desktop + "\n";
  return text;
}

std::optional<DeviceIdentity> ReadIdentity(const std::string& folder,
                                           std::string* userNameProblem) {
  if (userNameProblem) userNameProblem->clear();
  const std::string path = folder + "/" + kIdentityFileName;
  fs::UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd) return std::nullopt;
  std::string text(kMaxIdentitySize + 1, '\0');
  std::size_t size = 0;
  while (size < text.size()) {
    const ssize_t n = read(fd.get(), text.data() + size, text.size() - size);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::nullopt;
      break;
    }
    size += static_cast<std::size_t>(n);
  }
  text.resize(size);
  return ParseIdentity(text, userNameProblem);
}

void WriteIdentity(const std::string& folder, const DeviceIdentity& identity) {
  const auto text = FormatIdentity(identity);
  if (!text)
    RaiseError(kInvalidProcedureCall, "WriteIdentity",
               "The handheld's identity can't hold this user name or id.");
  fs::AtomicWrite(fs::SystemPath(folder + "/" + kIdentityFileName), *text);
}

}  // namespace brevora::hotsync
