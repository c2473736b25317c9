/*
 * Reads the desktop workbook header value by value from text held in memory, then hands out the
 * cell lines that follow it. ReadHeader wraps ReadHeaderValues, which pulls every value through
 * ReadNumber, ReadInteger, ReadLong or ReadText. All of these go through NextValue, which advances
 * the shared position pos_. A fault is thrown as a Stop and caught in ReadHeader, so fields filled
 * before it stay filled. NextLine carries on from pos_ under the cell line rules, so it belongs
 * after ReadHeader.
 */
#include "formats/workbook/tbr_reader.h"

#include <cmath>

#include "formats/workbook/numbers.h"
#include "formats/workbook/tbr_format.h"
#include "platform/text/line_reader.h"

namespace brevora::formats::workbook {

// The value the desktop rules give Properties for files without a properties line must equal
// kDefaultProperties, or the build fails.
static_assert(tbr_format::kDesktopTbrRules.propertiesBeforeVersion4 == kDefaultProperties);

namespace {

// What stops the header's reading, carried from where it is met to ReadHeader.
struct Stop {
  TbrFault fault;
};

// A number rounded as the desktop program rounds (halves to even) into a
// field of `low` to `high`.
double Rounded(double value, double low, double high) {
  // NaN fails every comparison, so it is refused before the range test. Under the default rounding
  // mode 2.5 becomes 2 and 3.5 becomes 4. The range is checked after rounding, so 32767.4 fits an
  // int16 field while 32767.5 becomes 32768 and is refused.
  if (std::isnan(value)) throw Stop{TbrFault::Overflow};
  const double r = std::nearbyint(value);
  if (r < low || r > high) throw Stop{TbrFault::Overflow};
  return r;
}

}  // namespace

bool TbrReader::IsLineEnd(std::size_t pos) const {
  return text::LineBreakAt(data_, pos, rules_.header.ends) > 0;
}

TbrReader::HeaderInfo TbrReader::ReadHeader(HeaderRecord& header) {
  HeaderInfo info;
  try {
    ReadHeaderValues(header, info);
  } catch (const Stop& stop) {
    info.fault = stop.fault;
  }
  return info;
}

void TbrReader::ReadHeaderValues(HeaderRecord& header, HeaderInfo& info) {
  using tbr_format::TbrLayout;
  info.modified = ReadNumber() != 0;
  const double version = ReadNumber();
  // The version is compared before rounding: 9.4 passes and rounds to 9, while anything above
  // kVersion stops with Newer before any Overflow check.
  if (version > tbr_format::kVersion) throw Stop{TbrFault::Newer};
  info.version = static_cast<int16_t>(Rounded(version, -32768.0, 32767.0));
  // A zero flag skips every header field, leaving the record as given, and goes straight to the
  // sheet count.
  const bool hasHeader = ReadNumber() != 0;
  if (hasHeader) {
    const TbrLayout layout = tbr_format::TbrLayoutOf(info.version);
    if (layout.tenDroppedValues) {
      // These ten values are read only to move past them; sheet entry 1's first ten widths are
      // cleared instead.
      for (std::size_t i = 0; i < tbr_format::kTenDroppedValues; ++i) ReadNumber();
      for (std::size_t j = 0; j < tbr_format::kTenDroppedValues; ++j)
        header.SheetParams[1].ColumnWidths[j] = 0;
    }
    if (layout.linkFields) {
      header.SyncMethod = ReadInteger();
      header.LinkedFileName = ReadText();
      header.LinkedFileTime = ReadNumber();
      header.SyncOption = ReadInteger();
    }
    header.DefaultFormat = ReadNumber();
    header.CurrentSheet = ReadInteger();
    header.Properties = layout.properties ? ReadNumber() : rules_.propertiesBeforeVersion4;
    header.Extra = ReadNumber();
    header.Currency = ReadText();
    for (StyleSlot& slot : header.Styles) {
      slot.Format = ReadNumber();
      slot.Name = ReadText();
    }
    if (layout.defaultStyles) DefaultStyles(header.Styles);
    for (std::size_t e = 0; e < tbr_format::kStoredSheetEntries; ++e) {
      SheetParamsEntry& p = header.SheetParams[e];
      // Widths past layout.widths are not read and keep their earlier values.
      for (std::size_t j = 0; j < layout.widths; ++j) p.ColumnWidths[j] = ReadInteger();
      for (int16_t& v : p.Frozen) v = ReadInteger();
      for (int16_t& v : p.Current) v = ReadInteger();
      if (layout.droppedLongs) {
        ReadLong();
        ReadLong();
      }
      p.OverflowColumn = ReadInteger();
      p.Fixed47 = layout.fixed47 ? ReadInteger() : kFixed47;
      p.Reserved = ReadLong();
    }
  }
  header.SheetCount = ReadInteger();
  // Only a count above kSheetEntries is refused; a zero or negative count reads no names.
  if (header.SheetCount > static_cast<int16_t>(kSheetEntries)) throw Stop{TbrFault::Subscript};
  for (int16_t i = 0; i < header.SheetCount; ++i)
    header.SheetNames[static_cast<std::size_t>(i)] = ReadText();
}

std::string_view TbrReader::NextValue() {
  while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
  if (pos_ >= data_.size()) throw Stop{TbrFault::PastEnd};
  std::string_view value;
  // A quoted value ends at its closing quote or, lacking one, at the line end; for "ab"x, the
  // value is ab and the x is passed over. Under the desktop header rules a lone CR is a line end,
  // so it cuts a quoted name short.
  if (data_[pos_] == tbr_format::kQuote) {
    const std::size_t start = ++pos_;
    while (pos_ < data_.size() && data_[pos_] != tbr_format::kQuote && !IsLineEnd(pos_)) ++pos_;
    value = data_.substr(start, pos_ - start);
    if (pos_ < data_.size() && data_[pos_] == tbr_format::kQuote) ++pos_;
    // Anything between the closing quote and the separator is passed over.
    while (pos_ < data_.size() && data_[pos_] != tbr_format::kValueSeparator && !IsLineEnd(pos_))
      ++pos_;
  } else {
    const std::size_t start = pos_;
    while (pos_ < data_.size() && data_[pos_] != tbr_format::kValueSeparator && !IsLineEnd(pos_))
      ++pos_;
    value = data_.substr(start, pos_ - start);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  }
  // Exactly one line break (two bytes for CR LF) or one comma is consumed, so an empty value
  // between two commas still counts as a value; at the end of the data nothing is consumed and the
  // next read stops with PastEnd.
  if (pos_ < data_.size()) {
    const std::size_t lineBreak = text::LineBreakAt(data_, pos_, rules_.header.ends);
    pos_ += lineBreak > 0 ? lineBreak : 1;  // the line break, or the comma
  }
  return value;
}

double TbrReader::ReadNumber() {
  const std::string_view text = NextValue();
  // An empty value reads as 0. Only spaces may follow the number: "12 " gives 12 and "12x" stops
  // with TypeMismatch; a nullopt from LeadingDecimal stops with Overflow.
  if (text.empty()) return 0;
  std::size_t used = 0;
  const std::optional<double> value = LeadingDecimal(text, &used);
  if (!value) throw Stop{TbrFault::Overflow};
  if (used == 0) throw Stop{TbrFault::TypeMismatch};
  for (std::size_t i = used; i < text.size(); ++i) {
    if (text[i] != ' ') throw Stop{TbrFault::TypeMismatch};
  }
  return *value;
}

int16_t TbrReader::ReadInteger() {
  return static_cast<int16_t>(Rounded(ReadNumber(), -32768.0, 32767.0));
}
int32_t TbrReader::ReadLong() {
  return static_cast<int32_t>(Rounded(ReadNumber(), -2147483648.0, 2147483647.0));
}

bool TbrReader::NextLine(std::string_view& line) {
  // A fresh LineReader starts at pos_ under the cell rules, where a lone CR stays in its line, and
  // its position after one line is written back to pos_.
  text::LineReader lines(data_, rules_.cells, pos_);
  const auto next = lines.Next();
  if (!next) return false;
  line = *next;
  pos_ = lines.Position();
  return true;
}

}  // namespace brevora::formats::workbook
