/*
 * Holds the value checks of a document's stored data: names and password limited to 31 characters,
 * bookmark slots with an automatic recount, the search mode range, and link fields checked through
 * kDocLinkSettings. Each setter checks before it assigns, so a rejected value leaves the header as
 * it was. ApplyLinkInfo copies a header's link fields in through these setters, and Blocks and
 * SetBlocks manage the text collection.
 */
#include "document/document_model.h"

#include "core/module_error.h"
#include "document/document_errors.h"

namespace brevora::doc {

namespace {

// The runtime error raised for a bookmark index below 0.
constexpr int32_t kSubscriptOutOfRange = 9;

}  // namespace

void DocumentModel::SetCursorEndPos(int32_t value) {
  // The end is clamped to the reading position: with readingPosition 5, a value of 3 stores 5.
  header.CursorEndPos = value < header.readingPosition ? header.readingPosition : value;
}

void DocumentModel::SetPassword(std::string_view value) {
  // A string of 31 characters is accepted and one of 32 raises, before any assignment.
  if (value.size() > kMaxNameLength) {
    core::RaiseModuleError(kFieldTooLongError,
                           "Password field can hold " + std::to_string(kMaxNameLength) + ".");
  }
  header.password = value;
}

void DocumentModel::SetDocName(std::string_view value) {
  if (value.size() > kMaxNameLength) {
    core::RaiseModuleError(kFieldTooLongError,
                           "Document name can hold " + std::to_string(kMaxNameLength) + ".");
  }
  header.DocName = value;
}

int16_t DocumentModel::SearchDocumentMode() const {
  const int16_t mode = header.searchMode;
  // An out-of-range value already in the header, for example one read from a file, reads as 0.
  return mode >= eSearchSystem && mode <= eSearchNever ? mode : int16_t{eSearchSystem};
}

void DocumentModel::SetSearchDocumentMode(int32_t mode) {
  // Values outside 0 to 2 are ignored without an error.
  if (mode >= eSearchSystem && mode <= eSearchNever) header.searchMode = static_cast<int16_t>(mode);
}

// ---- Bookmarks -----------------------------------------------------------------

bool DocumentModel::SetBookmark(int32_t index, std::string_view name, int32_t offset) {
  if (index < 0) RaiseRuntimeError(kSubscriptOutOfRange);
  // Slot 0 can be set, but Recount counts only slots 1 to 25, so setting it leaves the count
  // unchanged.
  if (index >= kBookmarkSlots) return false;
  header.bookmarks[static_cast<size_t>(index)] = Bookmark{std::string(name), offset};
  header.Recount();
  return true;
}

bool DocumentModel::ClearBookmark(int32_t index) {
  if (index < 0) RaiseRuntimeError(kSubscriptOutOfRange);
  // This accepts the same range as SetBookmark, 0 to 25, since kMaxBookmarks is 25.
  if (index > kMaxBookmarks) return false;
  header.bookmarks[static_cast<size_t>(index)] = Bookmark{};
  header.Recount();
  return true;
}

const Bookmark& DocumentModel::BookmarkSlot(int32_t index) const {
  if (index < 0 || index >= kBookmarkSlots) RaiseRuntimeError(kSubscriptOutOfRange);
  return header.bookmarks[static_cast<size_t>(index)];
}

// ---- Link settings -----------------------------------------------------------

void DocumentModel::SetLinkedFileName(std::string_view name) {
  header.LinkedDOCFileName = name;
  if (name.empty()) {
    header.LinkedDOCFileModDateTime = 0;
    header.LinkedDOCSyncMethod = 0;
    header.LinkedDOCSyncOption = 0;
  }
}

bool DocumentModel::HasLinkedFile() const {
  // A name of blanks only, such as "   ", counts as no link.
  return header.LinkedDOCFileName.find_first_not_of(' ') != std::string::npos;
}

void DocumentModel::SetSyncMethod(int32_t method) {
  // The check runs before storing, so a value outside 0 to 3 leaves the old method in place.
  kDocLinkSettings.CheckSyncValue(method, "syncMethod");
  header.LinkedDOCSyncMethod = static_cast<int16_t>(method);
}

void DocumentModel::SetSyncOption(int32_t option) {
  kDocLinkSettings.CheckSyncValue(option, "syncOption");
  header.LinkedDOCSyncOption = static_cast<int16_t>(option);
}

std::string DocumentModel::SyncMethodText() const {
  return kDocLinkSettings.SyncMethodText(header.LinkedDOCSyncMethod);
}

int16_t DocumentModel::SyncMethodFromText(std::string_view text) {
  return kDocLinkSettings.SyncMethodFromText(text);
}

void ApplyLinkInfo(DocumentModel& model, DocumentHeader header) {
  // The method is checked first, so a bad method throws before the name changes; an empty name
  // zeroes the time, method and option, after which the time and option are set from the record.
  model.SetSyncMethod(header.LinkedDOCSyncMethod);
  model.SetLinkedFileName(header.LinkedDOCFileName);
  model.header.LinkedDOCFileModDateTime = header.LinkedDOCFileModDateTime;
  model.SetSyncOption(header.LinkedDOCSyncOption);
  model.header.serverSync = header.serverSync == 1 ? 1 : 0;
}

// ---- Text ------------------------------------------------------------------------

DocumentBlockCollection& DocumentModel::Blocks() {
  // Created on first use, so a document with null blocks gets an empty collection here.
  if (!blocks) blocks = MakeRef<DocumentBlockCollection>();
  return *blocks;
}

void DocumentModel::SetBlocks(std::vector<std::string> texts) {
  Ref<DocumentBlockCollection> made = MakeRef<DocumentBlockCollection>();
  for (size_t i = 0; i < texts.size(); ++i)
    made->Add(std::to_string(i)).SetText(std::move(texts[i]));
  // The old blocks are replaced only after every text has been added to the new collection.
  blocks = std::move(made);
}

}  // namespace brevora::doc
