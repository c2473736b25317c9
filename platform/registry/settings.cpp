// The per-program settings store on top of HKEY_CURRENT_USER.
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/registry/registry.h"

namespace brevora::registry {
namespace {

// Builds Software\VB and VBA Program Settings\<app>\<section>; a '\' inside app or section adds
// further key levels, since paths split there.
std::string SectionKey(std::string_view app, std::string_view section) {
  return "Software\\VB and VBA Program Settings\\" + std::string(app) + "\\" + std::string(section);
}

[[noreturn]] void RaiseInvalidArgument() {
  // Run-time error 5, the number the tests expect from every refusal here.
  throw AutomationError(kInvalidProcedureCall, "", "Invalid procedure call or argument");
}

}  // namespace

std::string GetSetting(std::string_view app, std::string_view section, std::string_view key,
                       std::string_view defaultValue) {
  // An empty name never reaches the registry; reading gives the default instead of raising, unlike
  // SaveSetting.
  if (app.empty() || section.empty() || key.empty()) return std::string(defaultValue);
  auto value = QueryValue(Hive::CurrentUser, SectionKey(app, section), key);
  // A DWord or Binary value under that name is treated as absent and yields the default.
  if (value && (value->type == ValueType::String || value->type == ValueType::ExpandString)) {
    return value->text;
  }
  return std::string(defaultValue);
}

void SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                 std::string_view value) {
  if (app.empty() || section.empty() || key.empty()) RaiseInvalidArgument();
  SetValue(Hive::CurrentUser, SectionKey(app, section), key, Value::String(std::string(value)));
}

void DeleteSetting(std::string_view app, std::string_view section, std::string_view key) {
  if (app.empty() || section.empty()) RaiseInvalidArgument();
  // An empty key deletes the section's key together with all its subkeys.
  const bool deleted = key.empty() ? DeleteKey(Hive::CurrentUser, SectionKey(app, section))
                                   : DeleteValue(Hive::CurrentUser, SectionKey(app, section), key);
  // Both deletes return false when nothing was there, which becomes error 5.
  if (!deleted) RaiseInvalidArgument();
}

}  // namespace brevora::registry
