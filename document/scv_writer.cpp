#include "document/scv_writer.h"

#include "document/markup.h"
#include "formats/document/line_cursor.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::doc {

namespace doc_format = formats::document;

std::string ScvWriter::Quoted(std::string_view text) {
  return doc_format::ScvLineWriter::Quoted(text);
}

std::string ScvWriter::FormatSeconds(double value) {
  auto text = doc_format::ScvLineWriter::FixedPoint(value);
  if (!text) RaiseRuntimeError(kOverflow);
  return std::move(*text);
}

void ScvWriter::WriteHeader(const DocumentHeader& h, bool modified) {
  if (!lines_.WriteHead({.modified = modified,
                         .linkMethod = h.LinkedDOCSyncMethod,
                         .linkPath = h.LinkedDOCFileName,
                         .linkDate = h.LinkedDOCFileModDateTime,
                         .linkOption = h.LinkedDOCSyncOption,
                         .serverSync = h.serverSync})) {
    RaiseRuntimeError(kOverflow);
  }
  const std::vector<Bookmark> bookmarks = h.StoredBookmarks();
  lines_.WriteInfo({.editable = h.editable,
                    .compression = h.compression,
                    .searchMode = h.searchMode,
                    .firstName = h.DocName,
                    .secondName = h.password,
                    .position = h.databaseValue,
                    .wordA = h.readingPosition,
                    .wordB = h.CursorEndPos,
                    .bookmarkCount = static_cast<int64_t>(bookmarks.size())});
  for (const Bookmark& bookmark : bookmarks) lines_.WriteBookmark(bookmark.name, bookmark.offset);
  lines_.Separator();
}

void ScvWriter::WriteText(const std::vector<std::string_view>& blocks) {
  std::string& out = lines_.Out();
  size_t size = 0;
  for (std::string_view block : blocks) size += block.size();
  out.reserve(out.size() + size + size / 16);
  markup::LineBreakWriter lines;
  for (std::string_view block : blocks) lines.Append(block, out);
  lines.Finish(out);
}

void ScvWriter::CopyLines(std::string_view text) {
  doc_format::LineCursor lines(text);
  while (auto line = lines.Next()) lines_.Line(*line);
}

}  // namespace brevora::doc
