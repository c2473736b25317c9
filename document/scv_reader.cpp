#include "document/scv_reader.h"

#include <exception>
#include <optional>
#include <string>

#include "formats/document/scv_reader.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::doc {

namespace doc_format = formats::document;

namespace {

// Visual Basic's conversions of the number lines: Integer, Long for the
// positions and offsets, Double for the link time. The first error raised is
// kept and raised again once the reading has stopped.
class DesktopNumbers : public doc_format::ScvNumbers {
 public:
  std::optional<int64_t> Integer(doc_format::ScvField field, std::string_view text,
                                 std::size_t) override {
    try {
      switch (field) {
        case doc_format::ScvField::kPosition:
        case doc_format::ScvField::kWordA:
        case doc_format::ScvField::kWordB:
        case doc_format::ScvField::kBookmarkOffset:
          return CLng(Variant(text));
        default:
          return CInt(Variant(text));
      }
    } catch (...) {
      error_ = std::current_exception();
      return std::nullopt;
    }
  }
  // Files written where "," is the decimal separator are read as well.
  std::optional<double> Seconds(std::string_view line, std::size_t) override {
    try {
      std::string text(line);
      if (text.find('.') == std::string::npos) {
        if (auto comma = text.find(','); comma != std::string::npos) text[comma] = '.';
      }
      return CDbl(Variant(text));
    } catch (...) {
      error_ = std::current_exception();
      return std::nullopt;
    }
  }

  [[noreturn]] void Raise() const { std::rethrow_exception(error_); }

 private:
  std::exception_ptr error_;
};

}  // namespace

ScvHeader ScvHeaderReader::Read(const DocumentHeader& initial) const {
  DesktopNumbers numbers;
  const doc_format::ScvRead read =
      doc_format::ReadScvLines(file_, doc_format::kDesktopScvRules, numbers);
  switch (read.fault) {
    case doc_format::ScvFault::kNone:
      break;
    case doc_format::ScvFault::kNumber:
      numbers.Raise();
    case doc_format::ScvFault::kNewerVersion:
      RaiseError(
          kWrapError, "Document.ReadHeader",
          "This Document is of a newer version than this module.  Please contact Orvanex, Inc.");
    case doc_format::ScvFault::kEnded:
    case doc_format::ScvFault::kMissingBookmarks:
      RaiseRuntimeError(kInputPastEndOfFile);
  }

  const doc_format::ScvLines& l = read.lines;
  ScvHeader result;
  result.header = initial;
  result.modified = l.modified == 1;
  result.bodyPosition = l.textStart;
  if (!l.more) return result;  // no header: the text follows at once

  // The version read is not kept: the document is of this module's version.
  DocumentHeader& h = result.header;
  h.LinkedDOCSyncMethod = static_cast<int16_t>(l.linkMethod);
  h.LinkedDOCFileName = l.linkPath;
  h.LinkedDOCFileModDateTime = l.linkDate;
  h.LinkedDOCSyncOption = static_cast<int16_t>(l.linkOption);
  h.serverSync = static_cast<int16_t>(l.serverSync);
  h.editable = static_cast<int16_t>(l.editable);
  h.compression = static_cast<int16_t>(l.compression);
  if (h.compression < kNotCompressed || h.compression > kCompressed) h.compression = kCompressed;
  h.searchMode = static_cast<int16_t>(l.searchMode);
  h.DocName = l.firstName;
  h.password = l.secondName;
  h.databaseValue = static_cast<int32_t>(l.position);
  h.readingPosition = static_cast<int32_t>(l.wordA);
  h.CursorEndPos = static_cast<int32_t>(l.wordB);
  std::vector<Bookmark> bookmarks;
  for (const doc_format::ScvBookmarkLine& b : l.bookmarks) {
    bookmarks.push_back({b.name, static_cast<int32_t>(b.offset)});
  }
  h.ReplaceBookmarks(bookmarks);
  return result;
}

}  // namespace brevora::doc
