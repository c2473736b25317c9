// Presentation: the automation face over PresentationModel (member table,
// binding, close, user paths, the image folder) and its database storage
// members, which call the storage functions (slides/presentation_storage.h).
// OpenFromPPT and WriteToPPT are in presentation_ppt.cpp.
#include "slides/presentation.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/application.h"
#include "core/file_mode.h"
#include "core/handheld_database.h"
#include "core/session.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/class_registry.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "slides/image_files.h"
#include "slides/png_reduction.h"
#include "slides/ppt_link.h"
#include "slides/presentation_storage.h"

namespace brevora::slides {
namespace {

// The factory lambda makes a fresh Presentation for each creation through the registered ProgId
// and class id, and hands it out as a Ref<Dispatch>.
const ClassRegistration kRegistration(Presentation::kProgId, Presentation::kClsid,
                                      [] { return Ref<Dispatch>(MakeRef<Presentation>()); });

// Calls the by-reference depth form of a reduction from a late-bound call.
template <class F>
void ReduceByRef(Args a, F reduce) {
  // The third argument is in and out: its value goes to `reduce` as the by-reference depth.
  int16_t depth = CInt(a[2]);
  reduce(CStr(a[0]), CStr(a[1]), depth);
  // Writes the depth that `reduce` left back into the third argument, so the late-bound caller
  // sees any change the reduction made.
  a[2] = Variant(depth);
}

}  // namespace

// Maps each automation name and call kind to a lambda over one Presentation. A name may appear
// twice with different kinds, as Get and Let of the same property. Trailing numbers give argument
// counts. Where two are given, as 0, 3 for OpenFromDisk, the lambda fills missing arguments
// itself.
const MemberTable<Presentation>& Presentation::Members() {
  using M = CallKind;
  using P = Presentation;
  // A function-local static, so the table is built once on the first call, and that initialization
  // is thread-safe in C++11.
  static const MemberTable<Presentation> table{
      {"Slides", M::Set,
       [](P& p, Args a) {
         // Nothing gives a null Ref here and is refused with kObjectVariableNotSet, so this setter
         // never stores a null collection.
         Ref<slides::Slides> s = ObjectOrNothing<slides::Slides>(a[0]);
         if (!s) RaiseRuntimeError(kObjectVariableNotSet);
         p.SetSlides(std::move(s));
       }},
      {"Slides", M::Get, [](P& p, Args) { return Variant(p.Slides()); }},
      {"FileName", M::Let, [](P& p, Args a) { p.SetFileName(CStr(a[0])); }},
      {"FileName", M::Get, [](P& p, Args) { return Variant(p.FileName()); }},
      {"NumSlides", M::Let, [](P& p, Args a) { p.SetNumSlides(CInt(a[0])); }},
      {"NumSlides", M::Get, [](P& p, Args) { return Variant(p.NumSlides()); }},
      {"Category", M::Get, [](P& p, Args) { return Variant(p.Category()); }},
      {"Category", M::Let, [](P& p, Args a) { p.SetCategory(CInt(a[0])); }},
      {"ClosePresentation", M::Method, [](P& p, Args) { p.ClosePresentation(); }},
      {"FullPath", M::Get, [](P& p, Args) { return Variant(p.FullPath()); }},
      {"FullPath", M::Let, [](P& p, Args a) { p.SetFullPath(CStr(a[0])); }},
      {"HasLinkedPPTFile", M::Get, [](P& p, Args) { return Variant(p.HasLinkedPPTFile()); }},
      {"InitFromDefaults", M::Method, [](P& p, Args) { return Variant(p.InitFromDefaults()); }},
      {"IsModified", M::Get, [](P& p, Args) { return Variant(p.IsModified()); }},
      {"IsModified", M::Let, [](P& p, Args a) { p.SetIsModified(CBool(a[0])); }},
      {"IsServerSync", M::Get, [](P& p, Args) { return Variant(p.IsServerSync()); }},
      {"IsServerSync", M::Let, [](P& p, Args a) { p.SetIsServerSync(CBool(a[0])); }},
      {"LinkedPPTFileModDateTime", M::Get,
       [](P& p, Args) { return Variant(p.LinkedPPTFileModDateTime()); }},
      {"LinkedPPTFileName", M::Get, [](P& p, Args) { return Variant(p.LinkedPPTFileName()); }},
      {"LinkedPPTFileName", M::Let, [](P& p, Args a) { p.SetLinkedPPTFileName(CStr(a[0])); }},
      {"LinkedPPTFileModDateTime", M::Let,
       [](P& p, Args a) { p.SetLinkedPPTFileModDateTime(CDbl(a[0])); }},
      {"LinkedPPTSyncMethod", M::Get, [](P& p, Args) { return Variant(p.LinkedPPTSyncMethod()); }},
      {"LinkedPPTSyncMethod", M::Let, [](P& p, Args a) { p.SetLinkedPPTSyncMethod(CLng(a[0])); }},
      {"LinkedPPTSyncOption", M::Get, [](P& p, Args) { return Variant(p.LinkedPPTSyncOption()); }},
      {"LinkedPPTSyncOption", M::Let, [](P& p, Args a) { p.SetLinkedPPTSyncOption(CLng(a[0])); }},
      {"OpenFromPDB", M::Method, [](P& p, Args a) { return Variant(p.OpenFromPDB(CStr(a[0]))); },
       1},
      {"OpenFromZazerDB", M::Method, [](P& p, Args a) { return Variant(p.OpenFromZazerDB(a[0])); },
       1},
      {"OpenFromUser", M::Method,
       [](P& p, Args a) { return Variant(p.OpenFromUser(CStr(a[0]), CStr(a[1]), CStr(a[2]))); }, 3},
      {"OpenFromPPT", M::Method, [](P& p, Args a) { return Variant(p.OpenFromPPT(CStr(a[0]))); },
       1},
      {"OpenFromDisk", M::Method,
       [](P& p, Args a) {
         // Missing arguments take the C++ defaults. An empty file keeps the current FullPath,
         // cells are read and the link is not synced, so OpenFromDisk() with no arguments reopens
         // the bound file in full.
         const std::string file = a[0].IsMissing() ? std::string() : CStr(a[0]);
         const bool readCells = a[1].IsMissing() ? true : CBool(a[1]);
         const bool updateFromLink = a[2].IsMissing() ? false : CBool(a[2]);
         return Variant(p.OpenFromDisk(file, readCells, updateFromLink));
       },
       0, 3},
      {"Session", M::Get, [](P& p, Args) { return Variant(p.Session()); }},
      {"Session", M::Set, [](P& p, Args a) { p.SetSession(ObjectOrNothing<core::Session>(a[0])); }},
      {"SyncMethodFromText", M::Method,
       [](P&, Args a) { return Variant(SyncMethodFromText(CStr(a[0]))); }, 1},
      {"SyncMethodText", M::Method, [](P& p, Args) { return Variant(p.SyncMethodText()); }},
      {"UpdateHeader", M::Method, [](P& p, Args) { p.UpdateHeader(); }},
      {"Version", M::Get, [](P& p, Args) { return Variant(p.Version()); }},
      {"Version", M::Let, [](P& p, Args a) { p.SetVersion(CInt(a[0])); }},
      {"WriteToDisk", M::Method,
       [](P& p, Args a) {
         // As for OpenFromDisk: a missing file keeps FullPath, and a missing second argument means
         // no link update.
         const std::string file = a[0].IsMissing() ? std::string() : CStr(a[0]);
         p.WriteToDisk(file, a[1].IsMissing() ? false : CBool(a[1]));
       },
       0, 2},
      {"WriteToPDB", M::Method, [](P& p, Args a) { p.WriteToPDB(CStr(a[0])); }, 1},
      {"WriteToZazerDB", M::Method, [](P& p, Args a) { p.WriteToZazerDB(a[0]); }, 1},
      {"WriteToUser", M::Method,
       [](P& p, Args a) { p.WriteToUser(CStr(a[0]), CStr(a[1]), CStr(a[2])); }, 3},
      {"WriteToPPT", M::Method, [](P& p, Args a) { return Variant(p.WriteToPPT(CStr(a[0]))); }, 1},
      {"deleteFolder", M::Method, [](P& p, Args) { p.DeleteFolder(); }},
      {"createImages", M::Method, [](P& p, Args) { p.CreateImages(); }},
      {"getImageDirectory", M::Method, [](P& p, Args) { return Variant(p.ImageDirectory()); }},
      {"fileIsPresentation", M::Method,
       [](P&, Args a) { return Variant(FileIsPresentation(CStr(a[0]))); }, 1},
      {"optimizePngFileDLL", M::Method, [](P&, Args a) { ReduceByRef(a, OptimizePngFileDLL); }, 3},
      {"optimizePngFile", M::Method, [](P&, Args a) { ReduceByRef(a, OptimizePngFile); }, 3}};
  // Every call returns the same static table.
  return table;
}

// A new presentation syncs through the PowerPoint link step. A null step would make OpenFromDisk
// and WriteToDisk skip syncing.
Presentation::Presentation() : linkStep_(std::make_shared<PptLink>()) {}

// Destructors must not throw, so both calls sit in a catch-all. ClosePresentation also calls
// DeleteFolder. Its second pass finds unpackedFolder_ already cleared but FullPath still set, so
// the image folder gets another try.
Presentation::~Presentation() {
  try {
    DeleteFolder();
    ClosePresentation();
  } catch (...) {
    // The object is going away; nothing can be reported.
  }
}

// Created on first use only. SetSession may later replace it with the Session's application
// object.
core::Application& Presentation::App() {
  if (!app_) app_ = core::NewApplication();
  return *app_;
}

// A null session is stored, but app_ is then left as it was.
void Presentation::SetSession(Ref<core::Session> session) {
  session_ = std::move(session);
  // From here on App(), and so UserPath and ApplicationSession, work on the Session's application
  // object.
  if (session_) app_ = session_->GetTabrelPC();
}

Ref<core::Session> Presentation::ApplicationSession() { return App().Session(); }

// Renames before storing. If the rename fails, fullPath_ keeps the old path, so the object still
// names the file that exists.
void Presentation::SetFullPath(std::string_view path) {
  const std::string old = fullPath_;
  // With no current path, no file on disk, or the same file, only the new path is stored.
  if (!old.empty() && fs::FileExists(old) && !SameFile(old, path)) {
    try {
      fs::RenameNoReplace(old, path);
    } catch (...) {
      throw WrapOnce(CurrentError(), "Presentation.FullPath",
                     "Could not rename Presentation " + fs::WithSlashes(old) +
                         ".  Please close and reopen  " + fs::WithSlashes(path) + ".");
    }
  }
  fullPath_ = std::string(path);
}

// DeleteFolder runs first because it needs FullPath and the slides to find the pictures and
// folders it may delete. Clearing either first would leave them behind.
void Presentation::ClosePresentation() {
  try {
    DeleteFolder();
    fullPath_.clear();
    // Removes by index Count() each time: with 3 slides it removes 3, then 2, then 1, until the
    // collection is empty.
    slides::Slides& slides = *model_.slides;
    while (slides.Count() > 0) slides.Remove(Variant(slides.Count()));
  } catch (...) {
    throw WrapOnce(CurrentError(), "Presentation.ClosePresentation", "Error closing Presentation.");
  }
}

// Starts from a cleared link and marks the presentation modified, so the defaults count as
// unsaved.
bool Presentation::InitFromDefaults() {
  PresentationLinkInfo link;
  ClearLinkInfo(link);
  model_.isModified = true;
  ApplyLinkInfo(model_, link);
  return true;
}

// With an empty FullPath there is no image folder of its own; DeleteFolder guards that case.
std::string Presentation::ImageDirectory() const { return ImageFolderOf(fullPath_); }

// Gathers up to two folders: the image folder of FullPath, and unpackedFolder_ when it is a
// different folder (for example the temporary file's folder after OpenFromPPT). Pictures are
// deleted only when they lie inside one of these.
void Presentation::DeleteFolder() {
  std::vector<std::string> folders;
  if (!fullPath_.empty()) folders.push_back(ImageDirectory());
  if (!unpackedFolder_.empty() &&
      std::none_of(folders.begin(), folders.end(),
                   [&](const std::string& f) { return SameFolder(unpackedFolder_, f); })) {
    folders.push_back(unpackedFolder_);
  }
  // Nothing bound and nothing unpacked: there is nothing of ours to delete.
  if (folders.empty()) return;

  auto removeOwnPicture = [&](const std::string& path) {
    if (path.empty()) return;
    const bool own = std::any_of(folders.begin(), folders.end(),
                                 [&](const std::string& f) { return IsInFolder(path, f); });
    if (!own) return;
    // Only AutomationError is swallowed; any other exception leaves DeleteFolder.
    try {
      if (fs::FileExists(path)) fs::RemoveFile(path);
    } catch (const AutomationError&) {
      // Ends quietly; the folder then stays.
    }
  };
  // For each slide, three picture paths are checked: the slide file, its thumbnail and its Vanta
  // image. Empty paths are skipped.
  for (const Ref<Slide>& slide : *model_.slides) {
    removeOwnPicture(slide->FilePath());
    removeOwnPicture(slide->Thumbnail()->ImagePath());
    removeOwnPicture(slide->VantaSlide()->ImagePath());
  }
  for (const std::string& folder : folders) {
    try {
      // A folder that still holds files, such as one a caller put other files in, stays where it
      // is.
      if (fs::FolderExists(folder)) fs::RemoveFolder(folder);
    } catch (const AutomationError&) {
      // Not empty, or not ours to remove: left as it is.
    }
  }
  // Forgotten even when the folder could not be removed, so a later call looks only at the current
  // image folder.
  unpackedFolder_.clear();
}

bool Presentation::FileIsPresentation(std::string_view file) { return IsPresentationFile(file); }

// The file mode is set before the user and home folder are read, so HomeDirectory and the
// extension follow the presentations mode.
std::string Presentation::UserPath(std::string_view user, std::string_view category,
                                   std::string_view name, bool cleanFolder) {
  core::Application& app = App();
  app.SetFileMode(core::kSlidoraMode);
  if (!user.empty()) app.SetCurrentUser(user);
  // Cleans while fullPath_ still names the previous file, so its image folder is the one removed.
  if (cleanFolder) DeleteFolder();
  // An empty category is allowed and means the home folder itself. The name must always be a plain
  // name.
  if (!(category.empty() || fs::IsPlainName(category)) || !fs::IsPlainName(name)) {
    RaiseError(kWrapError, "Presentation.UserPath",
               "Invalid category or presentation name: '" + std::string(category) + "', '" +
                   std::string(name) + "'.");
  }
  const std::string folder = app.HomeDirectory() + std::string(category);
  try {
    // A failure here is swallowed; the open or write that follows reports it.
    fs::MakeFolder(folder);
  } catch (const AutomationError&) {
    // The open or write that follows reports a folder that could not be made.
  }
  const int16_t mode = static_cast<int16_t>(app.Session()->FileMode());
  // Example: category "Work", name "Deck" gives HomeDirectory + "Work/" + "Deck" with the mode's
  // extension. With an empty category there is no extra "/".
  return (category.empty() ? folder : folder + "/") + core::AddFileModeExtension(name, mode);
}

bool Presentation::OpenFromUser(std::string_view user, std::string_view category,
                                std::string_view name) {
  // Passes fullPath_ itself as the file, which is why OpenFromDisk copies its argument before
  // assigning fullPath_.
  fullPath_ = UserPath(user, category, name, /*cleanFolder=*/true);
  return OpenFromDisk(fullPath_, true, false);
}

void Presentation::WriteToUser(std::string_view user, std::string_view category,
                               std::string_view name) {
  // Cleared first, so if UserPath raises, the presentation is unnamed. A later WriteToDisk("")
  // then raises "Please name…" instead of writing over the previous file.
  fullPath_.clear();
  fullPath_ = UserPath(user, category, name, /*cleanFolder=*/false);
  WriteToDisk("", false);
}

bool Presentation::OpenFromDisk(std::string_view fileView, bool readRecords, bool updateFromLink) {
  // Assigning fullPath_ below would invalidate a view of it, so the argument is copied first.
  const std::string file(fileView);  // the view may be of fullPath_ itself
  try {
    // An empty file keeps the bound path.
    if (!file.empty()) fullPath_ = file;
    // Without the slides only the header is read: no record data, no pictures.
    auto db = std::make_unique<core::HandheldDatabase>();
    // The header read fills the model and, when records are read, also loads them into db for the
    // record read below.
    PresentationHeader header = ReadPresentationHeader(fullPath_, readRecords, *db, model_);
    // The folder is recorded as ours before the records are unpacked into it, so DeleteFolder can
    // clean it even if the read fails halfway.
    if (readRecords) {
      const std::string folder = ImageDirectory();
      fs::MakeFolder(folder);
      unpackedFolder_ = folder;
    }
    PresentationLinkInfo link = header.link;
    // A true result means the sync rewrote the file. The stale db is then dropped and the header
    // read again, and only its link is taken.
    if (updateFromLink && linkStep_ && linkStep_->SyncLinkedFile(*this, link, /*onOpen=*/true)) {
      db = std::make_unique<core::HandheldDatabase>();
      link = ReadPresentationHeader(fullPath_, readRecords, *db, model_).link;
    }
    // The link is applied after any sync, so the model holds the link of the file as it now is.
    ApplyLinkInfo(model_, link);
    if (readRecords) ReadPresentationRecords(*db, ImageDirectory(), model_);
    return true;
  } catch (...) {
    // Any inner error, including a 32760, is wrapped again under OpenFromDisk's source and
    // message.
    throw WrapAlways(CurrentError(), "Presentation.OpenFromDisk",
                     "Could not open Presentation '" + fs::WithSlashes(file) + "'.");
  }
}

void Presentation::WriteToDisk(std::string_view fileView, bool updateLink) {
  // Copied for the same reason as in OpenFromDisk: fullPath_ may be reassigned below.
  const std::string file(fileView);  // the view may be of fullPath_ itself
  try {
    if (!file.empty()) fullPath_ = file;
    if (fullPath_.empty()) {
      // Raised inside the try, so the catch wraps it and this text becomes the inner description.
      RaiseError(kWrapError, "Presentation.WriteToDisk",
                 "Please name the Presentation before saving it.");
    }
    core::HandheldDatabase db;
    // The database is built in the local db, which is kept for the header rewrite below.
    WritePresentationDatabase(model_, fullPath_, db);

    if (updateLink && linkStep_) {
      PresentationLinkInfo link = GetLinkInfo(model_);
      // An unlinked presentation skips the sync even when updateLink is true.
      if (!link.fileName.empty()) {
        linkStep_->SyncLinkedFile(*this, link, /*onOpen=*/false);
        // Example: the link time read 100 before the save; if the sync leaves 250, the model takes
        // 250 and the header is rewritten. If it leaves 100, nothing more is written.
        if (link.modDateTime != model_.link.modDateTime) {
          model_.link.modDateTime = link.modDateTime;
          // The renewed time goes into the file now: else the next open would
          // find the linked file newer and convert it back for nothing.
          RewritePresentationHeader(model_, db, fullPath_);
        }
      }
    }
  } catch (...) {
    // Names fullPath_, which already holds the new file when one was given.
    throw WrapAlways(CurrentError(), "Presentation.WriteToDisk",
                     "Could not save Presentation '" + fs::WithSlashes(fullPath_) + "'.");
  }
}

void Presentation::UpdateHeader() {
  try {
    // Rewrites the header in the file at the current FullPath from the current model.
    WritePresentationHeader(model_, fullPath_);
  } catch (...) {
    throw WrapAlways(CurrentError(), "Presentation.UpdateHeader", "Could not update header.");
  }
}

void Presentation::CreateImages() {
  // Left unwrapped, so its errors reach the caller as raised. unpackedFolder_ is set before
  // unpacking, so a partial unpack can still be cleaned.
  const std::string folder = ImageDirectory();
  fs::MakeFolder(folder);
  unpackedFolder_ = folder;
  UnpackPresentationPictures(fullPath_, folder, model_);
}

bool Presentation::OpenFromPDB(std::string_view file) {
  try {
    // OpenFromDisk always raises a 32760, so WrapOnce passes its error on unchanged.
    return OpenFromDisk(file, true, false);
  } catch (...) {
    throw WrapOnce(CurrentError(), "Presentation.OpenFromPDB", "Unable to open from PDB.");
  }
}

void Presentation::WriteToPDB(std::string_view fileView) {
  // Kept as its own copy for the error message, since a view of fullPath_ could change when
  // WriteToDisk reassigns it.
  const std::string file(fileView);  // the view may be of fullPath_ itself
  try {
    WriteToDisk(file, false);
  } catch (...) {
    throw WrapOnce(CurrentError(), "Presentation.WriteToPDB",
                   "Could not save Presentation '" + fs::WithSlashes(file) + "'.");
  }
}

}  // namespace brevora::slides
