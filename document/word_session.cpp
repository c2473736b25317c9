/*
 * Runs an add-in macro in Word, handing the Session's values over as variables of a temporary
 * document. RunWordMacro opens a TempDocument, writes the ten values with SetDocVariable, runs
 * SetSession, the macro and GetSession, reads the variables back with GetDocVariable, closes the
 * document and raises the error slot. TempDocument's destructor closes the document when an error
 * skipped Close, and Close empties doc_ first, so it is closed at most once. Each step wraps its
 * failure with its own source under "SDK_Document.", and an already wrapped error passes the outer
 * WrapOnce unchanged, so the innermost step's message reaches the caller.
 */
#include "document/word_session.h"

#include <array>
#include <string>
#include <utility>

#include "core/session.h"
#include "core/text_cleanup.h"
#include "document/document_errors.h"
#include "document/word_application.h"
#include "office/addin_session.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/fs/paths.h"

namespace brevora::doc {

namespace {

// Prefix of each step's error source, as in "SDK_Document.OpenTempDoc".
constexpr const char* kSource = "SDK_Document.";

// The numbers among the ten values (office/session_values.h).
constexpr int kFileMode = 2;
// kUserId and kErrorNumber must fit a long, while kFileMode must fit an integer.
constexpr int kUserId = 3;
constexpr int kErrorNumber = 9;

// The Variant overload takes the object out of a Variant result first, so reads can be chained, as
// in Get(Get(word, "ActiveDocument"), "Name").
Variant Get(Dispatch& object, std::string_view member) {
  return CallByName(object, member, CallKind::Get);
}
Variant Get(const Variant& object, std::string_view member) {
  return Get(ObjectOf(object), member);
}

// The temporary document that carries the Session's values, open in Word;
// closed (without saving) when it goes out of scope if Close was not reached.
class TempDocument {
 public:
  // OpenTempDoc.
  explicit TempDocument(Dispatch& word);
  ~TempDocument();
  // Copying is deleted because two holders of one doc_ would both try to close it.
  TempDocument(const TempDocument&) = delete;
  TempDocument& operator=(const TempDocument&) = delete;

  Dispatch& Doc() { return *doc_; }
  // CloseTempDoc: closes it without saving and activates the document that
  // was active before, when Word still has documents open.
  void Close();

 private:
  // Kept so Close can reach Word's Documents again after the temporary document is closed.
  Ref<Dispatch> word_;
  Ref<Dispatch> doc_;
  std::string previous_;  // the name of the document active before
};

// Four stages, each with its own message: the add-in name, the add-in's folder, the temporary
// path, and opening it. For example, name "scriv8.dot" in folder F gives F with a separator
// followed by "ScrivSession.doc".
TempDocument::TempDocument(Dispatch& word) : word_(&word) {
  const std::string source = std::string(kSource) + "OpenTempDoc";
  std::string name;
  try {
    name = AddInName(word);
  } catch (...) {
    throw WrapOnce(CurrentError(), source, "Could not find add-in name.");
  }
  std::string folder;
  try {
    // The add-in is looked up in AddIns by its template name, and its Path is the folder that
    // holds the temporary document.
    const Variant addIn = CallByName(ObjectOf(Get(word, "AddIns")), "Item", CallKind::Method, name);
    folder = CStr(Get(addIn, "Path"));
  } catch (...) {
    // The inner error is saved before StartupPath is read, so a failure there cannot replace it.
    // An unreadable StartupPath leaves the folder blank in the message.
    const AutomationError inner = CurrentError();
    std::string startup;
    try {
      startup = CStr(Get(word, "StartupPath"));
    } catch (const AutomationError&) {
      // Only for the message.
    }
    throw WrapOnce(inner, source,
                   "Could not find Word Add-in (" + name + ")." + kCrLf + "Please make sure that " +
                       name + " is installed in the " + fs::WithSlashes(startup) + " directory.");
  }
  std::string path;
  try {
    path = fs::WithSeparator(folder) + kTempDocumentName;
  } catch (...) {
    throw WrapOnce(CurrentError(), source,
                   "Could not build temporary document name (" + name + ").");
  }
  try {
    const Variant documents = Get(word, "Documents");
    // Read only when Documents.Count is above 0. With no documents open, previous_ stays empty and
    // Close reactivates nothing.
    if (CLng(Get(documents, "Count")) > 0)
      previous_ = CStr(Get(Get(word, "ActiveDocument"), "Name"));
    const Variant doc = CallByName(ObjectOf(documents), "Open", CallKind::Method, path);
    // doc_ is set only after Open succeeded, so a failed open leaves the destructor nothing to
    // close.
    doc_ = Ref<Dispatch>(&ObjectOf(doc));
  } catch (...) {
    throw WrapOnce(CurrentError(), source,
                   "Could not open temporary document (" + fs::WithSlashes(path) + ")");
  }
}

TempDocument::~TempDocument() {
  // After Close has run, doc_ is empty and the destructor does nothing.
  if (!doc_) return;
  try {
    Close();
  } catch (...) {
    // Only reached while another error leaves the macro run; that one wins.
  }
}

void TempDocument::Close() {
  if (!doc_) return;
  Ref<Dispatch> doc = std::move(doc_);  // one attempt, whatever happens
  try {
    // false is the SaveChanges argument, so the variables written during the run are not saved
    // into the file.
    CallByName(doc, "Close", CallKind::Method, false);
    const Variant documents = Get(*word_, "Documents");
    // Both a remembered name and open documents are needed, because Item looks the previous
    // document up by that name.
    if (!previous_.empty() && CLng(Get(documents, "Count")) > 0) {
      const Variant active = CallByName(ObjectOf(documents), "Item", CallKind::Method, previous_);
      CallByName(ObjectOf(active), "Activate", CallKind::Method);
    }
  } catch (...) {
    throw WrapOnce(CurrentError(), std::string(kSource) + "CloseTempDoc",
                   "Could not close temporary document.");
  }
}

// Item failing, or giving no object, means the variable is absent and Add creates it. An existing
// variable just has its Value assigned.
void SetDocVariable(Dispatch& doc, const std::string& name, const std::string& value) {
  try {
    const Variant variables = Get(doc, "Variables");
    Variant existing;
    try {
      existing = CallByName(ObjectOf(variables), "Item", CallKind::Method, name);
    } catch (const AutomationError&) {
      // Not there yet: added below.
    }
    if (existing.IsObject()) {
      CallByName(ObjectOf(existing), "Value", CallKind::Let, value);
    } else {
      CallByName(ObjectOf(variables), "Add", CallKind::Method, name, value);
    }
  } catch (...) {
    throw WrapOnce(CurrentError(), std::string(kSource) + "SetDocVariable",
                   "Could not set doc variable '" + name + "'.");
  }
}

// There is no catch here: a missing variable's error reaches GetDocumentSessionValues, which names
// the variable.
std::string GetDocVariable(Dispatch& doc, const std::string& name) {
  const Variant variable =
      CallByName(ObjectOf(Get(doc, "Variables")), "Item", CallKind::Method, name);
  return CStr(Get(variable, "Value"));
}

// "Variable Count=<n>" and one "name = value" line per variable, for the
// failure message; as much of it as Word gives.
std::string ListVariables(Dispatch& doc) {
  std::string listing = "Variable Count=";
  try {
    const Variant variables = Get(doc, "Variables");
    const int32_t count = CLng(Get(variables, "Count"));
    listing += std::to_string(count);
    // Word's collections count from 1.
    for (int32_t i = 1; i <= count; ++i) {
      const Variant variable = CallByName(ObjectOf(variables), "Item", CallKind::Method, i);
      listing += kCrLf + CStr(Get(variable, "Name")) + " = " + CStr(Get(variable, "Value"));
    }
  } catch (const AutomationError&) {
    // The listing only explains the failure.
  }
  // A failure part-way returns the lines gathered so far, such as "Variable Count=10" with the
  // first few pairs.
  return listing;
}

void SetDocumentSessionValues(TempDocument& temp, core::Session& session) {
  try {
    // Each parameter is cut at its first NUL and stored back into the Session, so the Session
    // keeps the cut value too.
    session.SetParameter1(Variant(core::TrimAtNull(CStr(session.Parameter1()))));
    session.SetParameter2(Variant(core::TrimAtNull(CStr(session.Parameter2()))));
    session.SetParameter3(Variant(core::TrimAtNull(CStr(session.Parameter3()))));
    const auto texts = office::SessionValueTexts(session);
    for (int i = 0; i < office::kSessionValueCount; ++i) {
      SetDocVariable(temp.Doc(), office::kSessionValueNames[i], texts[i]);
    }
  } catch (...) {
    const AutomationError inner = CurrentError();
    throw WrapOnce(inner, std::string(kSource) + "SetDocumentSessionValues",
                   "Could not set document session values : " + inner.description());
  }
}

void GetDocumentSessionValues(TempDocument& temp, core::Session& session) {
  std::string current;  // the variable being taken
  try {
    std::array<std::string, office::kSessionValueCount> texts;
    for (int i = 0; i < office::kSessionValueCount; ++i) {
      // Set before each read so the catch can name the failing variable, as in "Unable to get
      // session value: ERRORNUMBER".
      current = office::kSessionValueNames[i];
      texts[i] = GetDocVariable(temp.Doc(), current);
      // The numbers are checked here, so that a failure names its variable.
      if (i == kFileMode) DoubleToInteger(office::LeadingNumber(texts[i]));
      if (i == kUserId || i == kErrorNumber) DoubleToLong(office::LeadingNumber(texts[i]));
    }
    // The Session changes only after all ten were read and checked, so a failed read leaves it as
    // it was.
    office::SetSessionValuesFromTexts(session, texts);
  } catch (...) {
    const AutomationError inner = CurrentError();
    throw WrapOnce(inner, std::string(kSource) + "GetDocumentSessionValues",
                   "Unable to get session value: " + current + kCrLf + ListVariables(temp.Doc()));
  }
  // Close comes after the catch. A read failure leaves the document to the destructor, and a close
  // failure is raised with source CloseTempDoc rather than as a read failure.
  temp.Close();
}

// Word's Run gets only the macro name, and its values travel through the document variables.
void Run(Dispatch& word, std::string_view macro) {
  CallByName(word, "Run", CallKind::Method, macro);
}

}  // namespace

void RunWordMacro(Dispatch& word, core::Session& session, std::string_view macro) {
  try {
    try {
      Run(word, "Initialize");
    } catch (const AutomationError&) {
      // An add-in without an Initialize macro needs none.
    }
    // The slot is emptied first, so only an error the add-in sets during this call is raised at
    // the end.
    office::ClearErrorSlot(session);
    // If anything between here and GetDocumentSessionValues throws, temp's destructor closes the
    // document as the try is left.
    TempDocument temp(word);
    SetDocumentSessionValues(temp, session);
    Run(word, "SetSession");
    Run(word, macro);
    Run(word, "GetSession");
    GetDocumentSessionValues(temp, session);
    // Raised only after the temporary document is closed, so the add-in's error does not leave it
    // open.
    office::RaiseErrorSlot(session);
  } catch (...) {
    // The outermost wrap. An error already wrapped by a step passes unchanged and keeps that
    // step's source.
    throw WrapOnce(CurrentError(), std::string(kSource) + "RunWordMacro",
                   "Could not run word macro '" + std::string(macro) + "'.");
  }
}

}  // namespace brevora::doc
