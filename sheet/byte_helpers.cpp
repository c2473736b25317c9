/*
 * Converts between text and the NUL-padded byte arrays of fixed fields. StringToBytes makes n + 1
 * bytes holding the text cut to n. BytesToString reads up to the first NUL or the last byte,
 * whichever comes first, and never includes the last byte.
 */
#include "sheet/byte_helpers.h"

#include <algorithm>

#include "core/module_error.h"
#include "platform/error/error.h"

namespace brevora::sheet {

std::vector<uint8_t> StringToBytes(std::string_view text, size_t n) {
  std::vector<uint8_t> bytes(n + 1, 0);
  std::copy_n(text.begin(), std::min(n, text.size()), bytes.begin());
  return bytes;
}

std::string BytesToString(const Variant& bytes) {
  if (bytes.type() != VarType::Bytes)
    core::RaiseModuleError(core::kNotByteArrayError, "The parameter is not an array of byte.");
  const std::vector<uint8_t>& b = bytes.AsBytes();
  if (b.empty()) return {};
  const size_t end =
      std::min(static_cast<size_t>(std::find(b.begin(), b.end(), 0) - b.begin()), b.size() - 1);
  return std::string(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace brevora::sheet
