/*
 * Writes the version-9 desktop header into the caller's string, one value or one comma-joined row
 * per line, through HeaderLines. The flag, version and header flag come first, then the link
 * fields, settings, style slots, one pair of lines per stored sheet entry, the sheet count and the
 * names. Texts are quoted as they stand, with no escaping.
 */
#include "formats/workbook/tbr_writer.h"

#include <string_view>

#include "formats/workbook/numbers.h"
#include "formats/workbook/tbr_format.h"

namespace brevora::formats::workbook {

namespace {

// Appends to the caller's string through a reference, so that string must outlive it; nothing is
// buffered.
class HeaderLines {
 public:
  explicit HeaderLines(std::string& out) : out_(out) {}

  void Number(double value) { AppendDesktopNumber(out_, value); }
  void Text(std::string_view text) {
    out_ += tbr_format::kQuote;
    out_ += text;
    out_ += tbr_format::kQuote;
  }
  void Separator() { out_ += tbr_format::kValueSeparator; }
  void LineEnd() { out_ += tbr_format::kLineEnd; }
  // A line of one value.
  void NumberLine(double value) {
    Number(value);
    LineEnd();
  }
  void TextLine(std::string_view text) {
    Text(text);
    LineEnd();
  }

 private:
  std::string& out_;
};

}  // namespace

void AppendDesktopTbrHeader(std::string& out, const HeaderRecord& header, bool modified,
                            int16_t currentSheet) {
  HeaderLines w(out);
  w.NumberLine(modified ? 1 : 0);
  w.NumberLine(tbr_format::kVersion);
  // Always 1, so a reader goes on to read every header field that follows.
  w.NumberLine(1);  // header flag
  w.NumberLine(header.SyncMethod);
  w.TextLine(header.LinkedFileName);
  w.NumberLine(header.LinkedFileTime);
  w.NumberLine(header.SyncOption);
  w.NumberLine(header.DefaultFormat);
  w.NumberLine(currentSheet);
  w.NumberLine(header.Properties);
  w.NumberLine(header.Extra);
  w.TextLine(header.Currency);
  for (const StyleSlot& slot : header.Styles) {
    w.Number(slot.Format);
    w.Separator();
    w.TextLine(slot.Name);
  }
  for (std::size_t e = 0; e < tbr_format::kStoredSheetEntries; ++e) {
    const SheetParamsEntry& p = header.SheetParams[e];
    for (std::size_t j = 0; j < kHeaderWidths; ++j) {
      if (j > 0) w.Separator();
      w.Number(p.ColumnWidths[j]);
    }
    w.LineEnd();
    // Each frozen and current value is followed by a comma, so the row runs on into
    // OverflowColumn, Fixed47 and Reserved on the same line.
    for (int16_t v : p.Frozen) {
      w.Number(v);
      w.Separator();
    }
    for (int16_t v : p.Current) {
      w.Number(v);
      w.Separator();
    }
    w.Number(p.OverflowColumn);
    w.Separator();
    w.Number(p.Fixed47);
    w.Separator();
    w.NumberLine(p.Reserved);
  }
  w.NumberLine(header.SheetCount);
  // The count is written as it stands, but at most kSheetEntries names follow it.
  for (int16_t i = 0; i < header.SheetCount && i < static_cast<int16_t>(kSheetEntries); ++i) {
    w.TextLine(header.SheetNames[static_cast<std::size_t>(i)]);
  }
}

}  // namespace brevora::formats::workbook
