/*
 * Turns a document's header, info and bookmarks into text lines through one shared line writer,
 * then appends the raw text bytes after a single empty separator line. Separator() is guarded by a
 * flag, so WriteText and Bytes can both call it and only the first call writes the line. That puts
 * the separator before the first piece of text, or at the end when no text comes.
 */
#include "conduits/document/scv_writer.h"

namespace brevora::scriv {
namespace {

namespace doc_format = formats::document;

// 32 bits as the desktop program reads them: a signed number.
int64_t Signed(uint32_t value) { return static_cast<int32_t>(value); }

}  // namespace

std::string ScvWriter::Quoted(std::string_view text) {
  return doc_format::ScvLineWriter::Quoted(text);
}

void ScvWriter::Separator() {
  if (separated_) return;
  out_.Separator();
  separated_ = true;
}

void ScvWriter::WriteHeader(const DesktopDocumentHeader& h) {
  out_.WriteHead({.modified = h.modified,
                  .linkMethod = h.linkMethod,
                  .linkPath = h.linkPath,
                  .linkDate = static_cast<double>(h.linkDate),
                  .linkOption = h.linkOption,
                  .serverSync = h.serverSync});
}

void ScvWriter::WriteDocInfo(const DocumentInfo& info) {
  out_.WriteInfo({.editable = info.editable,
                  .compression = info.compression,
                  .searchMode = info.mode,
                  .firstName = info.firstName,
                  .secondName = info.secondName,
                  .position = Signed(info.position),
                  .wordA = info.wordA,
                  .wordB = info.wordB,
                  .bookmarkCount = info.bookmarkCount});
}

void ScvWriter::WriteBookmark(const Bookmark& bookmark) {
  // The position goes out signed, so a stored 0xFFFFFFFF is written as -1, as the desktop side
  // expects.
  out_.WriteBookmark(bookmark.name, Signed(bookmark.position));
}

void ScvWriter::WriteText(std::span<const uint8_t> text) {
  Separator();
  out_.Out().append(reinterpret_cast<const char*>(text.data()), text.size());
}

const std::string& ScvWriter::Bytes() {
  Separator();
  return out_.Bytes();
}

}  // namespace brevora::scriv
