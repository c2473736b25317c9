/*
 * Writes the conduit's lines to the HotSync log, each with the product's name as a prefix, or as a
 * bare line for file errors. RunErrors counts as failed any run whose refusals it logs, so that a
 * run that leaves names untouched ends with the failure line.
 */
#include "conduits/framework/conduit_log.h"

#include "conduits/framework/product.h"
#include "hotsync/hotsync_log.h"
#include "platform/fs/paths.h"
#include "platform/text/codepage.h"

namespace brevora::conduit {

std::string LoggedName(std::string_view name) { return text::CpEscaped(name); }

std::string LoggedPath(std::string_view systemPath) { return fs::ShownPath(systemPath); }

void LogHotSync(const Product& product, std::string_view text) {
  const std::string line = product.name + " - " + std::string(text);
  LogAddEntry(line.c_str(), kLogText, 0);
}

void LogFileError(std::string_view text) {
  LogAddEntry(std::string(text).c_str(), kLogFileError, 0);
}

void RunErrors::Refuse(std::string_view text) {
  LogHotSync(product_, text);
  // Because this flag is set, the run ends with the failure line, even though the other files were
  // synchronized.
  any_ = true;
}

void RunErrors::RefuseUnrepresentable(const std::vector<std::string>& nativeNames,
                                      std::string_view extension) {
  for (const std::string& native : nativeNames) {
    // The extension is cut by its length alone. For example, "Budget.tbr" with ".tbr" is logged as
    // "Budget", and a name shorter than the extension is logged as empty.
    const std::string_view name = std::string_view(native).substr(
        0, native.size() >= extension.size() ? native.size() - extension.size() : 0);
    RefuseUnrepresentableName({}, name);
  }
}

void RunErrors::RefuseUnrepresentableFolders(const std::vector<std::string>& nativeNames) {
  for (const std::string& native : nativeNames) RefuseUnrepresentableName("The folder ", native);
}

void RunErrors::RefuseUnrepresentableName(std::string_view prefix, std::string_view nativeName) {
  Refuse(std::string(prefix) + text::Utf8ToCpEscaped(nativeName) +
         ": this name has characters the handheld can't hold (written here as \\u and \\x "
         "codes) -- left as it is.");
}

}  // namespace brevora::conduit
