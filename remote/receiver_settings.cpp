/*
 * Reads and writes the serial port name as a string value under the current user's settings key.
 */
#include "remote/receiver_settings.h"

#include "platform/registry/registry.h"

namespace brevora::remote {

std::string LoadComPort() {
  const auto value = registry::QueryValue(registry::Hive::CurrentUser, kSettingsKey, kComPortValue);
  // A missing value, or one of another type, reads as an empty port name.
  if (!value || value->type != registry::ValueType::String) return {};
  return value->text;
}

void SaveComPort(std::string_view port) {
  registry::SetValue(registry::Hive::CurrentUser, kSettingsKey, kComPortValue,
                     registry::Value::String(std::string(port)));
}

}  // namespace brevora::remote
