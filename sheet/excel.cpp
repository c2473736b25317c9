/*
 * Finds and drives the Excel that the spreadsheet converter works through. GetExcelObject attaches
 * to or starts Excel, and ExcelFromPool borrows one from the server pool. Both read the major
 * version from Excel's Version text, and that version picks the add-in file and prefixes every
 * macro name. OpenAddIn finds the add-in and opens it as a workbook, after which RunMacro calls
 * its macros through Run. Callers run SetSession, a macro and GetSession in that order, and
 * session values cross only for Excel 8 and later.
 */
#include "sheet/excel.h"

#include <array>
#include <vector>

#include "core/session.h"
#include "office/addin_session.h"
#include "office/office_addin.h"
#include "office/session_values.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::sheet::excel {

namespace {

// GetExcelObject refuses versions below this one. From kFirstSessionExcel on, session values are
// exchanged with the add-in, so Excel 5 and 7 convert without them.
constexpr int16_t kOldestExcel = 5;
constexpr int16_t kFirstSessionExcel = 8;

}  // namespace

// Only 5 and 7 have add-ins of their own; every other version, 6 and 16 included, gets
// tabrel8.xla.
std::string AddInName(int16_t majorVersion) {
  switch (majorVersion) {
    case 5:
      return "tabrel5.xla";
    case 7:
      return "tabrel7.xla";
    default:
      return "tabrel8.xla";
  }
}

// Qualifies a macro with its workbook for Run: version 7 and SetSession give
// tabrel7.xla!SetSession.
std::string MacroName(int16_t majorVersion, std::string_view macro) {
  return AddInName(majorVersion) + "!" + std::string(macro);
}

// Takes the number that leads the Version text and narrows it to int16. "8.0e" gives 8, while
// "70000" does not fit and fails as an overflow under SDK.GetExcelVersion.
int16_t ExcelVersion(Dispatch& xlApp) {
  return RunWrappedAlways("SDK.GetExcelVersion", "Cannot get Excel version.", [&] {
    return DoubleToInteger(
        office::LeadingNumber(CStr(CallByName(xlApp, "Version", CallKind::Get))));
  });
}

ExcelObject GetExcelObject() {
  return RunWrapped("GetExcelObject", "Error getting excel object.", [] {
    ExcelObject excel{office::AcquireOfficeApplication(kProgId, false), nullptr, 0};
    // The holder's object is asked for its Application, and that object is used from here on
    // rather than the one the holder keeps.
    excel.app =
        Ref<Dispatch>(&ObjectOf(CallByName(excel.holder.App(), "Application", CallKind::Get)));
    excel.version = ExcelVersion(*excel.app);
    // Raised inside RunWrapped as kWrapError, so the caller sees this source and text unwrapped.
    // The holder leaves with the error, and an Excel started for the call is quit.
    if (excel.version < kOldestExcel) {
      RaiseError(kWrapError, "SDK.GetExcelObject", "This API requires Excel 5 or newer.");
    }
    return excel;
  });
}

ExcelObject ExcelFromPool() {
  ExcelObject excel{office::AcquireOfficeApplication(kProgId, true), nullptr, 0};
  // The pool's object is used as it is, without asking it for its Application.
  excel.app = excel.holder.App();
  excel.version = ExcelVersion(*excel.app);
  return excel;
}

void OpenAddIn(const ExcelObject& excel) {
  RunWrapped("SDK.OpenAddIn", "Could not open TABREL add-in", [&] {
    const office::OfficeAddInSearch search{
        "TABREL",      "StartupPath", "Excel.AddIn\\shell\\open\\command",
        "\\excel.exe", "\\XLSTART",   [&] { return AddInName(excel.version); }};
    const office::OfficeAddIn found = office::FindOfficeAddIn(*excel.app, search);
    std::string path;
    // A listed add-in opens by the FullName Excel reports for it, and the folder and registry
    // searches give the file path they found. NotFound raises kWrapError, so its source and text
    // reach the caller unwrapped.
    switch (found.place) {
      case office::OfficeAddInPlace::Listed:
        path = CStr(CallByName(found.entry, "FullName", CallKind::Get));
        break;
      case office::OfficeAddInPlace::Folder:
      case office::OfficeAddInPlace::Registry:
        path = found.path;
        break;
      case office::OfficeAddInPlace::NotFound:
        RaiseError(
            kWrapError, "SDK.OpenAddIN",
            "The Tabulyn add-in is not installed.  Please install the Tabulyn add-in using Excel / "
            "Tools | Add-Ins to load TABREL(5)(7)(8).XLA prior to using this function.");
    }
    // The add-in is opened as an ordinary workbook.
    const Variant workbooks = CallByName(excel.app, "Workbooks", CallKind::Get);
    CallByName(ObjectOf(workbooks), "Open", CallKind::Method, path);
  });
}

Variant RunMacro(const ExcelObject& excel, std::string_view macro, std::span<Variant> args) {
  // With no app, kObjectVariableNotSet is raised before anything is sent.
  if (!excel.app) RaiseRuntimeError(kObjectVariableNotSet);
  std::vector<Variant> run;
  run.reserve(args.size() + 1);
  // Run takes the qualified macro name first and the macro's arguments after it, so run holds
  // args.size() + 1 values.
  run.emplace_back(MacroName(excel.version, macro));
  run.insert(run.end(), args.begin(), args.end());
  Variant result = excel.app->Invoke("Run", CallKind::Method, Args(run));
  // Copying from run[1] writes each value back into the caller's args at the same position, and
  // GetSession reads its results this way.
  std::move(run.begin() + 1, run.end(), args.begin());  // what the macro gave back
  return result;
}

void SetSession(const ExcelObject& excel, const core::Session& session) {
  RunWrapped("SDK.SetXLSession", "Error setting session.", [&] {
    if (excel.version < kFirstSessionExcel) return;
    std::array<Variant, office::kSessionValueCount> values = office::GetSessionValues(session);
    RunMacro(excel, "SetSession", values);
  });
}

void GetSession(const ExcelObject& excel, core::Session& session) {
  RunWrapped("SDK.GetXLSession", "Error getting session.", [&] {
    // An add-in that does not run GetSession has nothing to give back: the
    // Session keeps its values rather than being emptied for the whole thread.
    if (excel.version < kFirstSessionExcel) return;
    // The seeded values give each by-reference slot its type: a bool, strings, and 16- and 32-bit
    // integers. The macro overwrites them in place, and SetSessionValues copies them into the
    // Session.
    std::array<Variant, office::kSessionValueCount> values = {
        Variant(false), Variant(""), Variant(int16_t{0}), Variant(int32_t{0}), Variant(""),
        Variant(""),    Variant(""), Variant(""),         Variant(""),         Variant(int32_t{0})};
    RunMacro(excel, "GetSession", values);
    office::SetSessionValues(session, values);
  });
}

void DeleteSession(const ExcelObject& excel) {
  RunWrapped("SDK.DeleteSession", "Error deleting Session.", [&] {
    if (!excel.app) RaiseRuntimeError(kObjectVariableNotSet);
    // Asks Excel for its Version again and discards the answer; nothing else is sent to the
    // add-in.
    ExcelVersion(*excel.app);
  });
}

}  // namespace brevora::sheet::excel
