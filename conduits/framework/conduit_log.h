#pragma once
// The conduit's lines in the HotSync log, and the run's errors flag.
//   LogHotSync: the product prefix ("Tabulyn - ") and the text, activity -1;
//   LogFileError: the text alone, activity 21;
//   RunErrors::Refuse: a LogHotSync line for a name left alone, and the errors
//   flag set; RefuseUnrepresentable the same for each desktop file that a
//   listing skipped because the code page can't hold its name.
// RunErrors lives for one OpenConduit call: a run with refusals ends with the
// failure line, though everything else was synchronized.
#include <string>
#include <string_view>
#include <vector>

namespace brevora::conduit {

struct Product;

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
  // extension, as names are, the characters the code page lacks (and bytes
  // that are not UTF-8) shown as '?', so that the line stays readable.
  void RefuseUnrepresentable(const std::vector<std::string>& nativeNames,
                             std::string_view extension);
  void Set() { any_ = true; }
  bool any() const { return any_; }

 private:
  const Product& product_;
  bool any_ = false;
};

}  // namespace brevora::conduit
