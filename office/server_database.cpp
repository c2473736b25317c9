/*
 * Makes the two server-database calls both exchanges share, late-bound. Adding a record raises the
 * module error unless the result is True. The creation time is stamped as whole minutes.
 */
#include "office/server_database.h"

#include "conversions/tabrelc.h"
#include "core/module_error.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/time/dates.h"

namespace brevora::office {

namespace {

bool IsTrue(const Variant& result) {
  // Null and Empty are checked before CBool; anything else that fails to convert is also false.
  if (result.IsNull() || result.IsEmpty()) return false;
  try {
    return CBool(result);
  } catch (const AutomationError&) {
    return false;
  }
}

}  // namespace

void AddServerRecord(Dispatch& database) {
  if (!IsTrue(CallByName(database, "AddNewRecord", CallKind::Method))) {
    core::RaiseModuleError(kCannotAddRecordError, "Cannot add new record.");
  }
}

int32_t ServerCreationTime(double localDate) {
  // For example, 2.5 days is 3600 minutes, formatted as "3600" and read back as 3600.
  const std::string minutes = FormatDouble(localDate * 1440);
  return static_cast<int32_t>(ULongStrToLong(minutes.c_str(), nullptr));
}

void SetServerCreationTime(Dispatch& database) {
  Variant time[] = {Variant(ServerCreationTime(dates::NowVbDate()))};
  database.Invoke("SetCreationTime", CallKind::Method, time);
}

}  // namespace brevora::office
