#pragma once
// The conduit's lines in the HotSync log, and the run's errors flag.
//   LogHotSync: the product prefix ("Tabulyn - ") and the text, activity -1;
//   LogFileError: the text alone, activity 21;
//   RunErrors::Refuse: a LogHotSync line for a name left alone, and the errors
//   flag set; RefuseUnrepresentable the same for each desktop file or folder
//   that a listing skipped because the code page can't hold its name.
// RunErrors lives for one OpenConduit call: a run with refusals ends with the
// failure line, though everything else was synchronized.
//
// Every name a line shows goes in through LoggedName, every path through
// LoggedPath: handheld data and desktop names are outside input, and each is
// written one way, so that none breaks a line, sends a control character to a
// terminal or looks like another name.
#include <string>
#include <string_view>
#include <vector>

namespace brevora::conduit {

struct Product;

// A name (code page: a handheld database's, a desktop file's or folder's, a
// category's) as the lines show it, text::CpEscaped: a name of printable
// characters other than the backslash as it is; a control character as
// \uXXXX and a backslash as \\.
std::string LoggedName(std::string_view name);
// A system path as the lines show it: '/' between its parts, as on this
// system, and each part escaped as names are.
std::string LoggedPath(std::string_view systemPath);

void LogHotSync(const Product& product, std::string_view text);
void LogFileError(std::string_view text);

class RunErrors {
 public:
  // `product` names the lines; it must outlive the object.
  explicit RunErrors(const Product& product) : product_(product) {}
  RunErrors(const RunErrors&) = delete;
  RunErrors& operator=(const RunErrors&) = delete;

  void Refuse(std::string_view text);
  // `nativeNames`: file names as the folder holds them (fs::ListFolder's
  // `unrepresentable`), each ending in `extension`. Each is logged without its
  // extension, as names are, in the escaped form of text::Utf8ToCpEscaped
  // (the characters the code page lacks, and bytes that are not UTF-8, as \u
  // and \x codes), so that each file can be told apart and found.
  void RefuseUnrepresentable(const std::vector<std::string>& nativeNames,
                             std::string_view extension);
  // The same for folders, "The folder <name>: ...": the reason tells the
  // escaped name from that of a folder refused for another reason, which is
  // logged as it is.
  void RefuseUnrepresentableFolders(const std::vector<std::string>& nativeNames);
  void Set() { any_ = true; }
  bool any() const { return any_; }

 private:
  void RefuseUnrepresentableName(std::string_view prefix, std::string_view nativeName);

  const Product& product_;
  bool any_ = false;
};

}  // namespace brevora::conduit
