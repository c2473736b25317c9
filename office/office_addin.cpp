/*
 * Runs the three-step add-in search: the application's AddIns list, then its add-in folder, then
 * the folder taken from the registry's open command. It stops at the first find and reports which
 * step found it. Each step can also be called alone. The registry step asks for the add-in's file
 * name only once it has a nonempty command, and a command lacking the program name raises an
 * invalid procedure call.
 */
#include "office/office_addin.h"

#include "core/registry_helpers.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/case.h"

namespace brevora::office {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The length is checked first, so a name shorter than the prefix is no match.
  return text.size() >= prefix.size() && text::EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

Ref<Dispatch> FindListedAddIn(Dispatch& app, std::string_view prefix) {
  const Variant addIns =
      CallByName(app, "AddIns", CallKind::Get);  // holds the list while we walk it
  // Items are numbered 1 to Count inclusive; a Count of 0 asks for no item and returns null.
  const int32_t count = CLng(CallByName(ObjectOf(addIns), "Count", CallKind::Get));
  const std::string upperPrefix = text::UCase(prefix);
  for (int32_t i = 1; i <= count; ++i) {
    const Variant item = CallByName(ObjectOf(addIns), "Item", CallKind::Method, i);
    // Names are upper-cased to meet the upper-cased prefix, so "scriv8.dot" matches "SCRIV".
    const std::string name = text::UCase(CStr(CallByName(ObjectOf(item), "Name", CallKind::Get)));
    if (name.starts_with(upperPrefix)) return Ref<Dispatch>(&ObjectOf(item));
  }
  return nullptr;
}

std::string FindAddInInFolder(std::string_view folder, std::string_view prefix) {
  if (folder.empty()) return {};
  const std::string withSeparator = fs::WithSeparator(folder);
  if (!fs::FolderExists(withSeparator)) return {};
  for (const std::string& name : fs::ListFolder(withSeparator, fs::ListKind::Files)) {
    // This takes the first file, in the listing's order, whose name starts with the prefix in any
    // letter case.
    if (StartsWithNoCase(name, prefix)) return withSeparator + name;
  }
  return {};
}

std::string FindAddInFromCommand(std::string_view commandKey, std::string_view programName,
                                 std::string_view subFolder,
                                 const std::function<std::string()>& fileName) {
  const std::string command =
      fs::StripQuotes(core::GetRegistryString(commandKey, "", registry::Hive::ClassesRoot));
  // An empty value returns here, before `fileName` is asked.
  if (command.empty()) return {};
  // Both sides are lower-cased. For the stripped command <root>/Office\WINWORD.EXE /n and program
  // \winword.exe, `at` falls on that backslash and the folder is <root>/Office. With \Startup and
  // scriv8.dot, the path becomes <root>/Office/Startup/scriv8.dot.
  const size_t at = text::LCase(command).find(text::LCase(programName));
  // The program's folder is the text before its name; without the name there
  // is no folder to take.
  if (at == std::string::npos) RaiseRuntimeError(kInvalidProcedureCall);
  // The command is written with '\' as Windows writes it; the add-in's path
  // is composed as this system writes paths.
  const std::string path = fs::WithSlashes(command.substr(0, at) + std::string(subFolder)) + "/" +
                           (fileName ? fileName() : std::string());
  // This stays false when FileExists raises, so such a path counts as no find.
  bool exists = false;
  try {
    exists = fs::FileExists(path);
  } catch (const AutomationError&) {
    // A name the file system cannot hold is no add-in.
  }
  return exists ? path : std::string();
}

OfficeAddIn FindOfficeAddIn(Dispatch& app, const OfficeAddInSearch& search) {
  OfficeAddIn found;
  // A listed item ends the search before the folder property is read.
  if (Ref<Dispatch> entry = FindListedAddIn(app, search.prefix)) {
    found.place = OfficeAddInPlace::Listed;
    found.entry = std::move(entry);
    return found;
  }
  const std::string folder = CStr(CallByName(app, search.folderProperty, CallKind::Get));
  found.path = FindAddInInFolder(folder, search.prefix);
  if (!found.path.empty()) {
    found.place = OfficeAddInPlace::Folder;
    return found;
  }
  // This is reached only when neither the list nor the folder found the add-in; an empty result
  // leaves the place NotFound.
  found.path = FindAddInFromCommand(search.commandKey, search.programName, search.subFolder,
                                    search.fileName);
  if (!found.path.empty()) found.place = OfficeAddInPlace::Registry;
  return found;
}

}  // namespace brevora::office
