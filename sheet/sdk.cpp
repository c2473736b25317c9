/*
 * Implements the automation object that converts workbooks between the XLS, PDB and TBR forms and
 * opens, saves or removes them for a user. The in-process methods read and write through a fresh
 * Workbook. ConvertThroughExcel and RunStoreMacro instead run add-in macros in an Excel obtained
 * through sheet::excel. Both keep one order: obtain Excel, open the add-in, set the user, clear
 * the error slot, send the Session, run the macro, read the Session back, hand Excel back, and
 * only then raise the add-in's error. Each public method wraps failures under its own source with
 * RunWrapped.
 */
#include "sheet/sdk.h"

#include <string>

#include "core/application.h"
#include "core/session.h"
#include "office/addin_session.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/class_registry.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/files.h"
#include "sheet/excel.h"
#include "sheet/store_path.h"
#include "sheet/workbook.h"

namespace brevora::sheet {

namespace {

// Lets CreateObject build an SDK from its prog id or CLSID.
const ClassRegistration registration(SDK::kProgId, SDK::kClsid,
                                     [] { return Ref<Dispatch>(MakeRef<SDK>()); });

// The failure of a reading step that gave False: nothing below to tell.
[[noreturn]] void ReadingFailed(const char* source, const char* message) {
  // The description ends in \r\n with nothing after it. As a kWrapError, it passes through the
  // enclosing RunWrapped as it is.
  RaiseError(kWrapError, source, std::string(message) + "\r\n");
}

}  // namespace

const MemberTable<SDK>& SDK::Members() {
  using M = CallKind;
  // Maps each automation name to its method with its argument count. The names ending in _Sync
  // reach the methods that take a third string.
  static const MemberTable<SDK> table{
      {"XLSToPDB", M::Method, [](SDK& s, Args a) { s.XLSToPDB(CStr(a[0]), CStr(a[1])); }, 2},
      {"PDBToTBR", M::Method,
       [](SDK& s, Args a) { s.PDBToTBR(CStr(a[0]), CStr(a[1]), CStr(a[2]), CStr(a[3])); }, 4},
      {"PDBToTBRExt", M::Method, [](SDK& s, Args a) { s.PDBToTBRExt(CStr(a[0]), CStr(a[1])); }, 2},
      {"TBRToPDB", M::Method,
       [](SDK& s, Args a) { s.TBRToPDB(CStr(a[0]), CStr(a[1]), CStr(a[2]), CStr(a[3])); }, 4},
      {"TBRToPDBExt", M::Method, [](SDK& s, Args a) { s.TBRToPDBExt(CStr(a[0]), CStr(a[1])); }, 2},
      {"PDBToXLS", M::Method, [](SDK& s, Args a) { s.PDBToXLS(CStr(a[0]), CStr(a[1])); }, 2},
      {"OpenXLSWorkbook", M::Method, [](SDK& s, Args a) { s.OpenXLSWorkbook(CStr(a[0])); }, 1},
      {"OpenWorkbook", M::Method,
       [](SDK& s, Args a) { s.OpenWorkbook(CStr(a[0]), CStr(a[1]), CStr(a[2])); }, 3},
      {"RemoveFromUser", M::Method,
       [](SDK& s, Args a) { s.RemoveFromUser(CStr(a[0]), CStr(a[1]), CStr(a[2])); }, 3},
      {"SaveWorkbook", M::Method,
       [](SDK& s, Args a) { s.SaveWorkbook(CStr(a[0]), CStr(a[1]), CStr(a[2])); }, 3},
      {"Session", M::Set, [](SDK& s, Args a) { s.SetSession(ObjectArg<core::Session>(a[0])); }},
      {"Session", M::Get, [](SDK& s, Args) { return Variant(s.Session()); }},
      {"XLSToTBRExt", M::Method, [](SDK& s, Args a) { s.XLSToTBRExt(CStr(a[0]), CStr(a[1])); }, 2},
      {"TBRToXLSExt", M::Method, [](SDK& s, Args a) { s.TBRToXLSExt(CStr(a[0]), CStr(a[1])); }, 2},
      {"XLSToTBRExt_Sync", M::Method,
       [](SDK& s, Args a) { s.XLSToTBRExtSync(CStr(a[0]), CStr(a[1]), CStr(a[2])); }, 3},
      {"TBRToXLSExt_Sync", M::Method,
       [](SDK& s, Args a) { s.TBRToXLSExtSync(CStr(a[0]), CStr(a[1]), CStr(a[2])); }, 3},
      {"XLSToTBR", M::Method,
       [](SDK& s, Args a) { s.XLSToTBR(CStr(a[0]), CStr(a[1]), CStr(a[2]), CStr(a[3])); }, 4},
      {"TBRToXLS", M::Method,
       [](SDK& s, Args a) { s.TBRToXLS(CStr(a[0]), CStr(a[1]), CStr(a[2]), CStr(a[3])); }, 4},
      {"Refresh", M::Method, [](SDK& s, Args) { return Variant(s.Refresh()); }}};
  return table;
}

SDK::SDK() = default;

SDK::~SDK() = default;

void SDK::SetSession(Ref<core::Session> session) {
  if (!session) RaiseRuntimeError(kObjectVariableNotSet);
  HoldSession(std::move(session));
}

// Every conversion works on a new Workbook bound to the application's Session, so no workbook
// state is carried between calls.
Ref<Workbook> SDK::NewWorkbook() {
  Ref<Workbook> workbook = MakeRef<Workbook>();
  workbook->SetSession(App().Session());
  return workbook;
}

// ---- In process ----

void SDK::XLSToPDB(std::string_view xlsFile, std::string_view pdbFile) {
  RunWrapped("SDK.XLSToPDB", "Error converting from XLS to PDB.", [&] {
    Ref<Workbook> workbook = NewWorkbook();
    // A failed read raises, and the PDB is not written.
    if (!workbook->OpenFromXLS(xlsFile))
      ReadingFailed("SDK.XLSToPDB", "Error converting from XLS to PDB.");
    workbook->WriteToPDB(pdbFile);
  });
}

void SDK::PDBToTBR(std::string_view pdbFile, std::string_view user, std::string_view category,
                   std::string_view workbookName) {
  RunWrapped("SDK.PDBToTBR", "Error converting from PDB to TBR.", [&] {
    Ref<Workbook> workbook = NewWorkbook();
    // A false from OpenFromPDB ends the call quietly, without writing and without an error.
    if (workbook->OpenFromPDB(pdbFile)) workbook->WriteToUser(user, category, workbookName);
  });
}

void SDK::PDBToTBRExt(std::string_view pdbFile, std::string_view tbrFile) {
  RunWrapped("SDK.PDBToTBRExt_Sync", "Error converting from PDB to TBR.", [&] {
    Ref<Workbook> workbook = NewWorkbook();
    if (workbook->OpenFromPDB(pdbFile)) workbook->WriteToDisk(tbrFile, false);
  });
}

void SDK::TBRToPDB(std::string_view user, std::string_view category, std::string_view workbookName,
                   std::string_view pdbFile) {
  RunWrapped("SDK.TBRToPDB", "Error converting from TBR To PDB.", [&] {
    Ref<Workbook> workbook = NewWorkbook();
    if (!workbook->OpenFromUser(user, category, workbookName)) {
      ReadingFailed("SDK.TBRToPDB", "Error converting from TBR To PDB.");
    }
    workbook->WriteToPDB(pdbFile);
  });
}

void SDK::TBRToPDBExt(std::string_view tbrFile, std::string_view pdbFile) {
  RunWrapped("SDK.TBRToPDBExt_Sync", "Error converting from TBR to PDB.", [&] {
    Ref<Workbook> workbook = NewWorkbook();
    if (workbook->OpenFromDisk(tbrFile, true)) workbook->WriteToPDB(pdbFile);
  });
}

void SDK::PDBToXLS(std::string_view pdbFile, std::string_view xlsFile) {
  RunWrapped("SDK.PDBToXLS", "Error converting from PDB To XLS.", [&] {
    Ref<Workbook> workbook = NewWorkbook();
    if (workbook->OpenFromPDB(pdbFile)) workbook->WriteToXLS(xlsFile);
  });
}

// ---- Excel for the user ----

void SDK::OpenXLSWorkbook(std::string_view file) {
  RunWrapped("SDK.OpenXLSWorkbook", "Error opening workbook.", [&] {
    // If a later step fails, the holder leaves with the error and an Excel started for this call
    // is quit.
    excel::ExcelObject xl = excel::GetExcelObject();
    excel::OpenAddIn(xl);
    const Variant workbooks = CallByName(xl.app, "Workbooks", CallKind::Get);
    CallByName(ObjectOf(workbooks), "Open", CallKind::Method, file);
    CallByName(xl.app, "Visible", CallKind::Let, true);
    // LeaveRunning keeps the now visible Excel open for the user after the holder is gone.
    xl.holder.LeaveRunning();
  });
}

void SDK::RunStoreMacro(std::string_view macro, std::string_view user, std::string_view category,
                        std::string_view workbook) {
  core::Application& app = App();
  core::Session& session = OperationSession();
  excel::ExcelObject xl = excel::GetExcelObject();
  excel::OpenAddIn(xl);
  // The user is made current before SetSession, so the add-in receives that user's values.
  if (!user.empty()) app.SetCurrentUser(user);
  // Clearing first keeps an error left by an earlier call from being sent to the add-in or raised
  // by this one.
  office::ClearErrorSlot(session);
  excel::SetSession(xl, session);
  Variant args[] = {Variant(category), Variant(workbook)};
  // The macro's result says whether it showed a workbook, and below it decides whether Excel
  // stays.
  const bool shown = CBool(excel::RunMacro(xl, macro, args));
  excel::GetSession(xl, session);
  excel::DeleteSession(xl);
  if (shown) {
    CallByName(xl.app, "Visible", CallKind::Let, true);
    xl.holder.LeaveRunning();
  } else {
    // Nothing was shown: an Excel started for this call would stay hidden.
    xl.holder.Release();
  }
  // Raised only after Excel has been handed back. An add-in error numbered kWrapError, or one with
  // a message and no number, is raised as kWrapError under the source Brevora with the message
  // alone. Any other number is wrapped by the calling method's message.
  office::RaiseErrorSlot(session);
}

void SDK::OpenWorkbook(std::string_view user, std::string_view category,
                       std::string_view workbook) {
  RunWrapped("SDK.OpenWorkbook", "Error opening workbook.",
             [&] { RunStoreMacro("OpenWorkbook", user, category, workbook); });
}

void SDK::SaveWorkbook(std::string_view user, std::string_view category,
                       std::string_view workbook) {
  RunWrapped("SDK.SaveWorkbook", "Error saving workbook.",
             [&] { RunStoreMacro("SaveWorkbook", user, category, workbook); });
}

void SDK::RemoveFromUser(std::string_view user, std::string_view category,
                         std::string_view workbook) {
  RunWrapped("SDK.RemoveFromUser", "Error removing from user.", [&] {
    // StoreFilePlace refuses unknown users, an empty category and names that would leave the
    // user's folder, raising under the given source.
    const StorePlace place = StoreFilePlace(App(), user, category, workbook, "SDK.RemoveFromUser");
    // The stored file is found whatever its letter case, and a file already gone is not an error.
    RemoveStoredFile(place.file);
    // Desktop windows are refreshed after every removal, including when nothing was removed.
    Refresh();
  });
}

// ---- Conversions through Excel ----

void SDK::ConvertThroughExcel(std::string_view macro, std::string_view a, std::string_view b,
                              std::string_view c, std::string_view user) {
  core::Application& app = App();
  core::Session& session = OperationSession();
  // In server mode the Excel comes from the pool; otherwise it is attached to or started. The
  // holder hands it back later the same way.
  excel::ExcelObject xl = session.IsServerMode() ? excel::ExcelFromPool() : excel::GetExcelObject();
  excel::OpenAddIn(xl);
  if (!user.empty()) app.SetCurrentUser(user);
  office::ClearErrorSlot(session);
  excel::SetSession(xl, session);
  // The three strings go to the macro in order; callers that have no third string pass an empty
  // one.
  Variant args[] = {Variant(a), Variant(b), Variant(c)};
  excel::RunMacro(xl, macro, args);
  excel::GetSession(xl, session);
  excel::DeleteSession(xl);
  // Handed back by where it came from, whatever the add-in did to server mode.
  xl.holder.Release();
  office::RaiseErrorSlot(session);
}

void SDK::XLSToTBRExt(std::string_view xls, std::string_view tbr) {
  // Both Ext forms send an empty third string, and the _Sync forms pass theirs through to the same
  // macros.
  RunWrapped("SDK.XLSToTBRExt", "Error converting XLS to TBR.",
             [&] { ConvertThroughExcel("XLSToTBRExt", xls, tbr, ""); });
}

void SDK::TBRToXLSExt(std::string_view tbr, std::string_view xls) {
  RunWrapped("SDK.TBRToXLSExt", "Error converting TBR to XLS.",
             [&] { ConvertThroughExcel("TBRToXLSExt", tbr, xls, ""); });
}

void SDK::XLSToTBRExtSync(std::string_view xls, std::string_view tbr, std::string_view link) {
  RunWrapped("SDK.XLSToTBRExt", "Error converting XLS to TBR.",
             [&] { ConvertThroughExcel("XLSToTBRExt", xls, tbr, link); });
}

void SDK::TBRToXLSExtSync(std::string_view tbr, std::string_view xls, std::string_view options) {
  RunWrapped("SDK.TBRToXLSExt_Sync", "Error converting TBR to XLS.",
             [&] { ConvertThroughExcel("TBRToXLSExt", tbr, xls, options); });
}

void SDK::XLSToTBR(std::string_view xls, std::string_view user, std::string_view category,
                   std::string_view workbook) {
  // The user only selects the current user; the macro receives the file, the category and the
  // workbook name.
  RunWrapped("SDK.XLSToTBR", "Error converting XLS to TBR.",
             [&] { ConvertThroughExcel("XLSToTBR", xls, category, workbook, user); });
}

void SDK::TBRToXLS(std::string_view user, std::string_view category, std::string_view workbook,
                   std::string_view xls) {
  // Here the XLS file comes last, after the category and the workbook.
  RunWrapped("SDK.TBRToXLS", "Error converting TBR to XLS.",
             [&] { ConvertThroughExcel("TBRToXLS", category, workbook, xls, user); });
}

// RefreshDesktop raises under SDK.Refresh when a window fails; otherwise the result is always 0.
int32_t SDK::Refresh() {
  RefreshDesktop("SDK.Refresh");
  return 0;
}

}  // namespace brevora::sheet
