#pragma once
// TbrReader: the reader of a desktop workbook file (layout in
// formats/workbook/tbr_format.h) held in memory, under one side's read rules
// (tbr_format::kDesktopTbrRules unless told otherwise). It does not own the bytes,
// which must outlive it. ReadHeader takes the header value by value into a
// header record (a value ends at a comma or a line break as the rules' header
// says: for the desktop program CR LF, LF or a CR on its own); NextLine then
// hands out the cell section one line at a time (line ends as the rules' cells
// say, not included: CR LF or LF, a CR on its own stays in its line).
//
// ReadHeader returns what it found; a fault stops it where it met it, the
// fields read so far filled: a version above 9 (Newer), the end of the data
// before a value (PastEnd), a value that is not a number where one belongs
// (TypeMismatch), a number out of its field's range (Overflow), more than 17
// sheet names (Subscript).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/workbook/header_record.h"
#include "formats/workbook/tbr_format.h"

namespace brevora::formats::workbook {

enum class TbrFault { None, Newer, PastEnd, TypeMismatch, Overflow, Subscript };

class TbrReader {
 public:
  explicit TbrReader(std::string_view data,
                     const tbr_format::TbrReadRules& rules = tbr_format::kDesktopTbrRules)
      : data_(data), rules_(rules) {}
  TbrReader(const TbrReader&) = delete;
  TbrReader& operator=(const TbrReader&) = delete;

  struct HeaderInfo {
    TbrFault fault = TbrFault::None;
    bool modified = false;  // line 1 not 0
    int16_t version = 0;    // line 2
  };
  // Fills the fields the file holds; fields it lacks keep their values.
  HeaderInfo ReadHeader(HeaderRecord& header);

  // The next line of what follows the header; false at the end of the data.
  bool NextLine(std::string_view& line);
  // What follows the header, from the current place.
  std::string_view Rest() const { return data_.substr(pos_); }

 private:
  void ReadHeaderValues(HeaderRecord& header, HeaderInfo& info);
  // The next value's text (quotes removed).
  std::string_view NextValue();
  std::string ReadText() { return std::string(NextValue()); }
  double ReadNumber();
  int16_t ReadInteger();
  int32_t ReadLong();

  bool IsLineEnd(std::size_t pos) const;

  std::string_view data_;
  tbr_format::TbrReadRules rules_;
  std::size_t pos_ = 0;
};

}  // namespace brevora::formats::workbook
