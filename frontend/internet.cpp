/*
 * Checks and converts web and file: addresses, and serves an automation object whose methods are
 * called by name: opening a page in the current web browser, reporting whether the internet is
 * reachable, and fetching a file. GetWebFile fetches only file: addresses that name a path on this
 * machine, by copying it; whatever the outcome, it reports later through the Poster given at
 * construction, which calls the window's DownloadComplete with the local path and a success flag.
 */
#include "frontend/internet.h"

#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/services/web_browser.h"
#include "platform/text/case.h"
#include "platform/text/codepage.h"

namespace brevora::frontend {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each %XY escape becomes one byte; for example "a%2Fb" gives "a/b". A truncated escape or a
// non-hex digit fails the whole text.
std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // With "%4" at the end, i is 0 and the size 2, so 2 >= 2 fails; "%41" has size 3 and decodes.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // A NUL byte, escaped or literal, fails the whole text.
  if (out.find('\0') != std::string::npos) return std::nullopt;
  return out;
}

}  // namespace

bool IsBrowsableAddress(std::string_view address) {
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Control characters and DEL reject the address before its scheme is looked at.
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://") ||
         StartsWithNoCase(address, "file:");
}

std::string WebPageNotShownMessage(std::string_view address) {
  return "The web page could not be opened in a web browser.  Its address is:\r\n\r\n" +
         std::string(address);
}

bool IsFileAddress(std::string_view address) { return StartsWithNoCase(address, "file:"); }

std::optional<std::string> FileAddressPath(std::string_view address) {
  if (!IsFileAddress(address)) return std::nullopt;
  // Drops the five characters of "file:".
  std::string_view rest = address.substr(5);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !text::EqualsNoCase(host, "localhost")) return std::nullopt;
    rest.remove_prefix(slash);
  }
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  // The address is code-page text; its escapes stand for UTF-8 bytes.
  const std::optional<std::string> utf8 = PercentDecoded(text::CpToUtf8(rest));
  if (!utf8 || !text::IsValidUtf8(*utf8)) return std::nullopt;
  try {
    // A path SystemPath rejects by throwing counts as no path.
    return fs::SystemPath(*utf8);
  } catch (...) {
    return std::nullopt;
  }
}

Internet::Internet(Poster post) : post_(std::move(post)) {}

const MemberTable<Internet>& Internet::Members() {
  // The trailing number matches the arguments each handler reads: one for OpenWebBrowser, four for
  // GetWebFile.
  static const MemberTable<Internet> table{
      {"OpenWebBrowser", CallKind::Method,
       [](Internet& self, Args a) { return Variant(self.OpenWebBrowser(CStr(a[0]))); }, 1},
      {"InternetOnline", CallKind::Method,
       [](Internet& self, Args) { return Variant(self.InternetOnline()); }},
      {"GetWebFile", CallKind::Method,
       [](Internet& self, Args a) {
         self.GetWebFile(Ref<Dispatch>(&ObjectOf(a[0])), CStr(a[1]), CStr(a[2]), CStr(a[3]));
       },
       4}};
  return table;
}

bool Internet::OpenWebBrowser(std::string_view address) const {
  // The browser is asked only for an address that passes the check; it gets the address in UTF-8.
  return IsBrowsableAddress(address) &&
         services::CurrentWebBrowser()->Open(text::CpToUtf8(address));
}

void Internet::GetWebFile(const Ref<Dispatch>& window, const std::string& localPath,
                          const std::string& address, std::string_view) const {
  bool success = false;
  // Any other address, such as an http one, copies nothing and reports failure.
  if (const std::optional<std::string> source = FileAddressPath(address)) {
    try {
      fs::MakeFolder(fs::FolderPart(localPath));
      fs::CopyFile(*source, localPath, true);
      success = true;
    } catch (...) {
      success = false;  // the window keeps its banner as it is
    }
  }
  // The report is always posted, never called directly, and its lambda holds its own copies of the
  // window, path and flag.
  post_([window, localPath, success] {
    try {
      CallByName(window, "DownloadComplete", CallKind::Method, Variant(), localPath, success);
    } catch (...) {
      // A window that can't take the picture keeps its banner as it is.
    }
  });
}

}  // namespace brevora::frontend
