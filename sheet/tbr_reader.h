#pragma once
// TbrReader: the desktop workbook file's reader (formats/workbook/tbr_reader.h)
// with the workbook's errors. It does not own the bytes, which must outlive it.
//
// ReadHeader raises 32760 with source "Workbook.ReadHeader": for a version
// above 9 "This workbook is of a newer version than this module.  Please contact
// Orvanex, Inc."; for any other fault "This workbook is corrupt or is not a
// Tabulyn file.  " and the fault's description: 62 "Input past end of file",
// 13 "Type mismatch" (a number expected), 6 "Overflow" (a number out of its
// field's range), 9 "Subscript out of range" (more than 17 sheet names).
#include <cstdint>
#include <string_view>

#include "formats/workbook/tbr_reader.h"
#include "sheet/workbook_header.h"

namespace brevora::sheet {

class TbrReader {
 public:
  explicit TbrReader(std::string_view data) : reader_(data) {}
  TbrReader(const TbrReader&) = delete;
  TbrReader& operator=(const TbrReader&) = delete;

  struct HeaderInfo {
    bool modified;    // line 1 not 0
    int16_t version;  // line 2
  };
  // Fills the fields the file holds; fields it lacks keep their values.
  HeaderInfo ReadHeader(WorkbookHeader& header);

  // The next line of what follows the header; false at the end of the data.
  bool NextLine(std::string_view& line) { return reader_.NextLine(line); }
  // What follows the header, from the current place.
  std::string_view Rest() const { return reader_.Rest(); }

 private:
  formats::workbook::TbrReader reader_;
};

}  // namespace brevora::sheet
