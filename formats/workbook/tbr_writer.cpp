#include "formats/workbook/tbr_writer.h"

#include <string_view>

#include "formats/workbook/numbers.h"
#include "formats/workbook/tbr_format.h"

namespace brevora::formats::workbook {

namespace {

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

 private:
  std::string& out_;
};

}  // namespace

void AppendDesktopTbrHeader(std::string& out, const HeaderRecord& header, bool modified,
                            int16_t currentSheet) {
  HeaderLines w(out);
  w.Number(modified ? 1 : 0);
  w.LineEnd();
  w.Number(tbr_format::kVersion);
  w.LineEnd();
  w.Number(1);  // header flag
  w.LineEnd();
  w.Number(header.SyncMethod);
  w.LineEnd();
  w.Text(header.LinkedFileName);
  w.LineEnd();
  w.Number(header.LinkedFileTime);
  w.LineEnd();
  w.Number(header.SyncOption);
  w.LineEnd();
  w.Number(header.DefaultFormat);
  w.LineEnd();
  w.Number(currentSheet);
  w.LineEnd();
  w.Number(header.Properties);
  w.LineEnd();
  w.Number(header.Extra);
  w.LineEnd();
  w.Text(header.Currency);
  w.LineEnd();
  for (const StyleSlot& slot : header.Styles) {
    w.Number(slot.Format);
    w.Separator();
    w.Text(slot.Name);
    w.LineEnd();
  }
  for (std::size_t e = 0; e < tbr_format::kStoredSheetEntries; ++e) {
    const SheetParamsEntry& p = header.SheetParams[e];
    for (std::size_t j = 0; j < kHeaderWidths; ++j) {
      if (j > 0) w.Separator();
      w.Number(p.ColumnWidths[j]);
    }
    w.LineEnd();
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
    w.Number(p.Reserved);
    w.LineEnd();
  }
  w.Number(header.SheetCount);
  w.LineEnd();
  for (int16_t i = 0; i < header.SheetCount && i < static_cast<int16_t>(kSheetEntries); ++i) {
    w.Text(header.SheetNames[static_cast<std::size_t>(i)]);
    w.LineEnd();
  }
}

}  // namespace brevora::formats::workbook
