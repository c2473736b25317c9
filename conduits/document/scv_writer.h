#pragma once
// ScvWriter: the bytes of a desktop document file (layout in
// formats/document/scv_format.h), built in memory in the order a handheld document
// is read: WriteHeader (lines 1 to 8), WriteDocInfo (lines 9 to 17), a
// WriteBookmark per bookmark, then the text piece by piece. The empty
// separator line goes before the first piece of text (or at the end, when
// there is none). The file is always written in version 5's layout.
// The lines are formats/document's ScvLineWriter's. The caller puts the bytes in
// place (through a temporary file).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "conduits/document/document_info.h"
#include "formats/document/scv_writer.h"

namespace brevora::scriv {

class ScvWriter {
 public:
  ScvWriter() = default;
  ScvWriter(const ScvWriter&) = delete;
  ScvWriter& operator=(const ScvWriter&) = delete;

  void WriteHeader(const DesktopDocumentHeader& header);
  void WriteDocInfo(const DocumentInfo& info);
  void WriteBookmark(const Bookmark& bookmark);
  void WriteText(std::span<const uint8_t> text);

  // The whole file (the separator added when no text came).
  const std::string& Bytes();

  // A text as a quoted field: double quotes dropped, line breaks made blanks.
  static std::string Quoted(std::string_view text);

 private:
  void Separator();

  formats::document::ScvLineWriter out_{formats::document::kConduitScvWriteRules};
  bool separated_ = false;
};

}  // namespace brevora::scriv
