/*
 * Gets a Word automation object in one of two ways: a dedicated instance that is hidden if this
 * code started it and must meet a minimum version, or an instance taken straight from the pool.
 * The Word version string is read as a whole number. That number picks the add-in file name, and
 * the add-in is opened as a document when it is found but not yet loaded. Failures are rewrapped
 * once with the name of the failing step.
 */
#include "document/word_application.h"

#include <cmath>

#include "office/addin_session.h"
#include "office/desktop_windows.h"
#include "office/office_addin.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"

namespace brevora::doc {

namespace {

// Number of message-loop passes that let a freshly started Word settle after it is hidden.
constexpr int kMessageLoopRuns = 50;

constexpr const char* kAddInNotInstalled =
    "The Scrivane add-in is not installed.  Please install the Scrivane add-in using Word / Tools "
    "| "
    "Add-Ins to load SCRIV(5)(7)(8).DOT prior to using this function.";

Ref<Dispatch> ObjectRef(const Variant& v) { return Ref<Dispatch>(&ObjectOf(v)); }

}  // namespace

WordObject GetWordObject() {
  try {
    office::OfficeApp held = office::AcquireOfficeApplication(kWordProgId, false);
    // Only a Word started here is hidden; an instance the user already had keeps its visibility.
    if (held.Origin() == office::OfficeAppOrigin::Started) {
      CallByName(held.App(), "Visible", CallKind::Let, false);
      for (int i = 0; i < kMessageLoopRuns; ++i) office::DoEvents();
    }
    if (WordVersion(*held.App()) < kMinimumWordVersion) {
      // A Word we started for nothing is quit by the holder on the way out.
      RaiseError(kWrapError, "SDK_DOCUMENT.GetWordObject",
                 "This API requires Word " + std::to_string(kMinimumWordVersion) + " or newer.");
    }
    // The returned object is Word's own Application property, held together with the holder that
    // keeps the instance alive.
    Ref<Dispatch> app = ObjectRef(CallByName(held.App(), "Application", CallKind::Get));
    return WordObject{std::move(held), std::move(app)};
  } catch (...) {
    throw WrapOnce(CurrentError(), "SDK_Document.GetWordObject", "Could not get word object.");
  }
}

WordObject WordFromPool() {
  office::OfficeApp held = office::AcquireOfficeApplication(kWordProgId, true);
  Ref<Dispatch> app = held.App();
  return WordObject{std::move(held), std::move(app)};
}

int16_t WordVersion(Dispatch& word) {
  try {
    const double version = office::LeadingNumber(CStr(CallByName(word, "Version", CallKind::Get)));
    // The leading number is truncated, so "9.0" gives 9 and "8.5" gives 8.
    return DoubleToInteger(std::trunc(version));
  } catch (...) {
    throw WrapOnce(CurrentError(), "SDK_Document.GetWordVersion", "Could not get word version.");
  }
}

std::string AddInName(Dispatch& word) {
  try {
    // Versions 5 and 7 have their own files; every other version, 9 included, uses scriv8.dot.
    switch (WordVersion(word)) {
      case 5:
        return "scriv5.dot";
      case 7:
        return "scriv7.dot";
      default:
        return "scriv8.dot";
    }
  } catch (...) {
    throw WrapOnce(CurrentError(), "SDK_Document.AddInName", "Could not get add-in name.");
  }
}

void OpenAddIn(Dispatch& word) {
  try {
    const office::OfficeAddInSearch search{.prefix = "SCRIV",
                                           .folderProperty = "StartupPath",
                                           .commandKey = "Word.AddIn\\shell\\open\\command",
                                           .programName = "\\winword.exe",
                                           .subFolder = "\\Startup",
                                           .fileName = [&word] { return AddInName(word); }};
    const office::OfficeAddIn found = office::FindOfficeAddIn(word, search);
    if (found.place == office::OfficeAddInPlace::Listed) return;  // loaded already
    if (found.place == office::OfficeAddInPlace::NotFound)
      RaiseError(kWrapError, "SDK_Document", kAddInNotInstalled);
    // Opening the found file as a document is what loads the add-in into Word.
    const Variant documents = CallByName(word, "Documents", CallKind::Get);
    CallByName(ObjectOf(documents), "Open", CallKind::Method, found.path);
  } catch (...) {
    throw WrapOnce(CurrentError(), "SDK_Document.OpenAddIn", "Could not open SCRIV add-in");
  }
}

}  // namespace brevora::doc
