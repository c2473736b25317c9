/*
 * A record's data is either its own bytes or a slice of a shared file buffer, and each setter
 * replaces whichever it held. Setters check their ranges and raise runtime errors instead of
 * clamping.
 */
#include "core/database_record.h"

#include <memory>
#include <utility>

#include "hotsync/database_format.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::core {

std::string DatabaseRecord::DataText() const {
  const std::span<const uint8_t> data = data_.span();
  return std::string(data.begin(), data.end());
}

void DatabaseRecord::SetDataText(std::string_view text) {
  SetData(std::vector<uint8_t>(text.begin(), text.end()));
}

void DatabaseRecord::SetData(std::vector<uint8_t> data) {
  // Empty data becomes an empty SharedBytes, so no buffer is allocated and DataLength is 0.
  if (data.empty()) {
    data_ = {};
    return;
  }
  data_ = bytes::SharedBytes(std::make_shared<const std::vector<uint8_t>>(std::move(data)));
}

void DatabaseRecord::SetDataSlice(const bytes::SharedBytes& file, std::size_t offset,
                                  std::size_t length) {
  // The offset is checked first, so file.size() - offset cannot wrap, and the form avoids
  // computing offset + length.
  if (offset > file.size() || length > file.size() - offset)
    RaiseRuntimeError(kSubscriptOutOfRange);
  data_ = file.Slice(offset, length);
}

void DatabaseRecord::SetUniqueID(int32_t id) {
  if (id < 0) RaiseRuntimeError(kOverflow);
  // The mask trims the value to the range kMaxUniqueID allows.
  uniqueID_ = static_cast<uint32_t>(id) & hotsync::database_format::kMaxUniqueID;
}

}  // namespace brevora::core
