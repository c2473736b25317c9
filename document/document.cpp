/*
 * Implements the Document members: resetting and defaulting the model, binding a Session, binding
 * and renaming the file path, and opening or saving each storage form by calling that form's
 * storage function on model_. Each open first resets the document (ResetDocument or
 * InitFromDefaults), then binds fullPath_ and reads into the model; each save binds the given
 * path, if any, and then writes. fullPath_, headerOnly_ and headerOnlySource_ carry state between
 * calls: a header-only open records its source, so a later WriteToDisk can take the text from it.
 * Failures are rethrown wrapped, with the member's name as source.
 */
#include "document/document.h"

#include <algorithm>

#include "core/application.h"
#include "core/file_mode.h"
#include "core/handheld_database.h"
#include "core/module_error.h"
#include "core/session.h"
#include "core/text_cleanup.h"
#include "document/document_errors.h"
#include "document/document_link.h"
#include "document/document_storage.h"
#include "document/markup.h"
#include "document/word_link_step.h"
#include "platform/automation/class_registry.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/file_error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/text/case.h"

namespace brevora::doc {

namespace {

// Registered at static initialization, so the prog id and class id create a fresh Document through
// this factory.
const ClassRegistration registration(Document::kProgId, Document::kClsid,
                                     [] { return Ref<Dispatch>(MakeRef<Document>()); });

constexpr const char* kSupportAddress = "support@orvanex.com";

// Shared by the open members, so each failure names the path after passing it through
// fs::WithSlashes.
std::string OpenMessage(std::string_view file) {
  return "Could not open Document '" + fs::WithSlashes(file) + "'.";
}

}  // namespace

Document::Document() : linkStep_(std::make_shared<WordLinkStep>()) { InitObjects(true); }

Document::~Document() { ReleaseObjects(true); }

// ---- Life cycle -------------------------------------------------------------

void Document::InitObjects(bool createAppObject) {
  // Each reset sets the version back to kVersion and clears the modified flag, whatever was read
  // before.
  model_.version = kVersion;
  model_.isModified = false;
  // Clearing the header-only state makes a later WriteToDisk write the whole model rather than
  // rewrite only a header.
  headerOnly_ = false;
  headerOnlySource_.clear();
  // Only construction creates the application object; resets pass false, so an application object
  // taken from SetSession survives them.
  if (createAppObject) app_ = core::NewApplication();
}

void Document::ReleaseObjects(bool releaseAll) {
  CloseDocument();
  if (releaseAll) {
    app_.Reset();
    session_.Reset();
  }
}

void Document::ResetDocument() {
  // Keeps the Session and application object but forgets the bound file and the header-only
  // source.
  ReleaseObjects(false);
  InitObjects(false);
}

void Document::CloseDocument() {
  // Files are opened and closed within each operation; what is left is the binding.
  fullPath_.clear();
}

bool Document::InitFromDefaults() {
  ResetDocument();
  DocumentHeader& header = model_.header;
  header.LinkedDOCFileName.clear();
  header.LinkedDOCFileModDateTime = 0;
  header.LinkedDOCSyncMethod = 0;
  header.LinkedDOCSyncOption = 0;
  header.serverSync = 0;
  // Set through the setters, so the stored codes are the same kCompressed and kEditable values the
  // getters compare against.
  SetIsCompressed(true);
  SetIsEditable(true);
  ApplyLinkInfo(model_, header);
  // Marked modified because the defaulted document exists in no file yet.
  model_.isModified = true;
  return true;
}

// ---- Session -----------------------------------------------------------------

void Document::SetSession(Ref<core::Session> session) {
  if (!session) RaiseRuntimeError(kObjectVariableNotSet);
  // The application object is fetched before `session` is moved into session_, after which the
  // local is empty; a null Session raises before either member changes.
  Ref<core::Application> app = session->GetTabrelPC();
  session_ = std::move(session);
  app_ = std::move(app);
}

// ---- Link step ---------------------------------------------------------------

bool Document::CheckLinkUpdate(bool readDirection) {
  // With no link step, both directions report no update, so OpenFromDisk reads the header once and
  // WriteToDisk writes once.
  if (!linkStep_) return false;
  return linkStep_->CheckLinkUpdate(*this, model_.header, readDirection);
}

// ---- The bound file ------------------------------------------------------------

void Document::SetFullPath(std::string_view path) {
  try {
    // Renames only when a path is already bound, differs from the new one and its file exists;
    // otherwise only the path is stored, so a first binding or a missing file never touches the
    // disk.
    if (!fullPath_.empty() && fullPath_ != path && fs::FileExists(fullPath_)) {
      fs::RenameNoReplace(fullPath_, path);
      // Keeps a header-only document's text source pointing at the renamed file, so the next
      // WriteToDisk still finds the text.
      if (headerOnlySource_ == fullPath_) headerOnlySource_ = path;
    }
    // Not reached when the rename throws, so the old path stays bound.
    fullPath_ = path;
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.SetFullPath", "Could not rename document.");
  }
}

std::string Document::UserFilePath(std::string_view user, std::string_view category,
                                   std::string_view name) const {
  try {
    // Checked first, so a category or name that fs::IsPlainName rejects raises the file error
    // before the application or the disk is touched.
    if (!fs::IsPlainName(category) || !fs::IsPlainName(name)) fs::RaiseFileError(kBadFileName);
    if (!app_) RaiseRuntimeError(kObjectVariableNotSet);
    app_->SetFileMode(core::kScrivaneMode);
    const Ref<core::Session>& session = app_->Session();
    if (!session) RaiseRuntimeError(kObjectVariableNotSet);
    if (!user.empty()) {
      app_->SetCurrentUser(user);
      // After SetCurrentUser, the Session must report that user, compared with the trimmed name
      // and ignoring case: " user1 " matches a Session user "USER1"; any mismatch raises
      // kInvalidProcedureCall.
      if (!text::EqualsNoCase(session->UserName(), core::Trim(user))) {
        RaiseError(kInvalidProcedureCall, "",
                   "There is no handheld user named '" + std::string(user) + "'.");
      }
    }
    // The category is appended to HomeDirectory with no separator added, and the folder is made
    // when missing; e.g. home "/h/", category "Notes" and name "a" give "/h/Notes/a" plus the
    // extension for the Session's file mode.
    const std::string folder = app_->HomeDirectory() + std::string(category);
    if (!fs::FolderExists(folder)) fs::MakeFolder(folder);
    const auto mode = static_cast<int16_t>(session->FileMode());
    return folder + "/" + core::AddFileModeExtension(name, mode);
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.UserFilePath",
                   "Could not find the place of document '" + std::string(name) + "'.");
  }
}

// ---- Desktop document file -------------------------------------------------------

bool Document::OpenFromDisk(std::string_view fileView, bool readDocument, bool updateFromLink) {
  const std::string file(fileView);  // the view may be of fullPath_ itself, which the reset clears
  try {
    ResetDocument();
    if (!file.empty()) fullPath_ = file;
    DocumentFileBytes read = ReadDocumentFileHeader(fullPath_, model_);
    // CheckLinkUpdate is given model_.header, so the header must be read first; when the step
    // converts the linked file into this one, the header is read again and `read` is replaced.
    if (updateFromLink && CheckLinkUpdate(true)) {  // the linked file was converted into this one
      read = ReadDocumentFileHeader(fullPath_, model_);
    }
    ApplyLinkInfo(model_, model_.header);
    // A header-only open remembers its source so that WriteToDisk can later copy the text from it;
    // a full read clears the flag.
    if (readDocument) {
      headerOnly_ = false;
      ReadDocumentFileText(read, model_);
    } else {
      headerOnly_ = true;
      headerOnlySource_ = fullPath_;
    }
    return true;
  } catch (...) {
    // Uses WrapAlways where most members use WrapOnce; the message names fullPath_, which holds
    // the requested file once it has been bound.
    throw WrapAlways(CurrentError(), "Document.OpenFromDisk",
                     OpenMessage(fullPath_) + kCrLf +
                         "Possible corruption in document.  Please send this document to " +
                         kSupportAddress + " for evaluation." + kCrLf + "Error reported was:");
  }
}

bool Document::InitFromSCV(std::string_view file) {
  const std::string path(file);
  try {
    ResetDocument();
    fullPath_ = path;
    // Only the header is read: the template's text is not loaded and its path is not kept.
    ReadDocumentFileHeader(fullPath_, model_);
    ApplyLinkInfo(model_, model_.header);
    CloseDocument();
    // Modified and unnamed, so WriteToDisk needs a file argument before this document can be
    // saved.
    model_.isModified = true;
    fullPath_.clear();  // the new document is unnamed
    return true;
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.InitFromSCV", OpenMessage(path));
  }
}

void Document::WriteToDisk(std::string_view file, bool updateLink) {
  try {
    if (!file.empty()) fullPath_ = file;
    // With neither an argument nor a bound path, the save stops with the not-named module error
    // before anything is written.
    if (fullPath_.empty()) core::RaiseModuleError(core::kNotNamedError, kNotNamedText);
    if (headerOnly_) {
      // The text comes from the file the header was read from, also when the
      // document is saved under another name.
      RewriteDocumentFileHeader(model_, headerOnlySource_.empty() ? fullPath_ : headerOnlySource_,
                                fullPath_);
      // The file just written now holds the full text, so it becomes the source for later
      // header-only saves.
      headerOnlySource_ = fullPath_;
      return;
    }
    WriteDocumentFile(model_, fullPath_);
    // After a push to the linked file the link time is renewed: it goes into
    // the file as well, or the next open would take the file as newer.
    if (updateLink && CheckLinkUpdate(false)) WriteDocumentFile(model_, fullPath_);
  } catch (...) {
    throw WrapAlways(CurrentError(), "Document.WriteToDisk",
                     "Could not save Document '" + fs::WithSlashes(fullPath_) + "'.");
  }
}

bool Document::OpenFromUser(std::string_view user, std::string_view category,
                            std::string_view name) {
  // The path is only stored: the file bound before is not renamed.
  return OpenFromDisk(UserFilePath(user, category, name), true, false);
}

void Document::WriteToUser(std::string_view user, std::string_view category,
                           std::string_view name) {
  // The path is only stored: the file bound before is not renamed.
  fullPath_ = UserFilePath(user, category, name);
  // An empty file argument makes WriteToDisk use the path just bound, with no link update.
  WriteToDisk({}, false);
}

// ---- Plain text, HTML, e-texts ---------------------------------------------------

bool Document::OpenFromTextFile(std::string_view file) {
  const std::string path(file);
  try {
    // The file is read before InitFromDefaults, so a failed read leaves the current document as it
    // was.
    const std::string bytes = ReadDocumentTextFile(path);
    InitFromDefaults();
    // The document becomes bound to the text file's own path; an empty argument leaves it unbound,
    // since the defaults cleared the path.
    if (!path.empty()) fullPath_ = path;
    headerOnly_ = false;
    ReadDocumentPlainText(bytes, model_);
    return true;
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.OpenFromTextFile", OpenMessage(path));
  }
}

bool Document::OpenFromHTMLFile(std::string_view file) {
  const std::string path(file);
  try {
    const std::string bytes = ReadDocumentTextFile(path);
    InitFromDefaults();
    if (!path.empty()) fullPath_ = path;
    headerOnly_ = false;
    ReadDocumentHtml(bytes, model_);
    return true;
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.OpenFromHTMLFile", OpenMessage(path));
  }
}

void Document::WriteToTextFile(std::string_view file) {
  try {
    if (!file.empty()) fullPath_ = file;
    if (fullPath_.empty()) core::RaiseModuleError(core::kNotNamedError, kNotNamedText);
    // The bound path has already been replaced by the text file's path, so later saves without a
    // path go to that file too.
    WriteDocumentTextFile(model_, fullPath_);
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.WriteToTextFile",
                   "Could not save Document '" + fs::WithSlashes(fullPath_) + "'.");
  }
}

std::string Document::AddEscapeCodes(std::string& input) {
  input = markup::AddEscapeCodes(input);
  return input;
}

// ---- Handheld databases ------------------------------------------------------------

void Document::WriteToPDB(std::string_view file) {
  try {
    // A database save leaves the bound path as it is.
    WriteDocumentDatabase(model_, file);
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.WriteToPDB",
                   "Could not save document '" + fs::WithSlashes(fullPath_) + "'.");
  }
}

bool Document::OpenFromPDB(std::string_view fileView) {
  const std::string file(fileView);  // the view may be of fullPath_ itself, which the reset clears
  core::HandheldDatabase db;
  try {
    // The document is defaulted before the file is read, so a failed read leaves a defaulted,
    // modified document rather than the previous one.
    InitFromDefaults();
    db.ReadFile(file, true);
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.OpenFromPDB", "Unable to open from PDB.");
  }
  // Decoding the records happens outside the try, so its errors are not wrapped by this member.
  ReadDocumentDatabase(db, file, model_);
  return true;
}

void Document::WriteToDOCPDB(std::string_view file) {
  try {
    WritePalmDocDatabase(model_, file);
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.WriteToDOCPDB",
                   "Could not save document '" + fs::WithSlashes(fullPath_) + "'.");
  }
}

bool Document::OpenFromDOCPDB(std::string_view fileView) {
  const std::string file(fileView);  // the view may be of fullPath_ itself, which the reset clears
  core::HandheldDatabase db;
  try {
    InitFromDefaults();
    db.ReadFile(file, true);
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.OpenFromDOCPDB", "Unable to open from DOC PDB.");
  }
  ReadPalmDocDatabase(db, file, model_);
  return true;
}

std::vector<uint8_t> Document::StringToBytes(std::string_view s, int32_t n) {
  // An n below 1 raises kSubscriptOutOfRange; otherwise the result always has n bytes. For
  // example, "abc" with n 5 gives 97 98 99 0 0, and with n 2 gives 97 98.
  if (n < 1) RaiseRuntimeError(kSubscriptOutOfRange);
  std::vector<uint8_t> bytes(static_cast<size_t>(n), 0);
  const size_t count = std::min(s.size(), bytes.size());
  // Each char becomes one byte as it stands, with no character-set conversion.
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(s[i]);
  return bytes;
}

// ---- Server database object ----------------------------------------------------------

void Document::WriteToZazerDB(Dispatch& zazerDB) { WriteDocumentServerDatabase(model_, zazerDB); }

bool Document::OpenFromZazerDB(const Variant&) {
  RaiseError(kObjectError + core::kNotImplementedError, "OpenFromZazerDB",
             "Function not yet implemented.");
}

}  // namespace brevora::doc
