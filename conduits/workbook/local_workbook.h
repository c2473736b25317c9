#pragma once
// The desktop workbook file classes: a ".tbr" file in a category folder as
// the conduit reads it (over DesktopProductFile) and writes it, one class per header
// layout (formats/workbook/tbr_file.h describes each): LocalWorkbookV8 for
// versions 8 and 9, LocalWorkbookV5 for 5 (and V6, V7 for 6 and 7),
// LocalWorkbookV4 for 4 and older.
#include <cstdint>
#include <memory>
#include <string>

#include "conduits/framework/desktop_product_file.h"
#include "formats/workbook/cell_record.h"
#include "formats/workbook/tbr_file.h"
#include "formats/workbook/workbook_header.h"

namespace brevora::tabrel {

class LocalWorkbook : public conduit::DesktopProductFile, private formats::workbook::TbrLineSource {
 public:
  enum class Layout { V4, V5, V8 };

  Layout layout() const { return layout_; }
  formats::workbook::CellForm form() const { return form_; }

  // Reads the header of the open file from its first line; false with
  // `problem` ("<path>, line 12: ...") when the header does not hold together.
  // `modified` is the first line's flag. Use the header kind of the layout
  // (ConduitWorkbookHeaderV8 for V8); the other is refused.
  bool ReadHeader(formats::workbook::ConduitWorkbookHeader& header, bool& modified,
                  std::string& problem);
  bool ReadHeader(formats::workbook::ConduitWorkbookHeaderV8& header, bool& modified,
                  std::string& problem);

  enum class CellRead { Cell, End, Bad };
  CellRead ReadNextCell(formats::workbook::CellRecord& cell, std::string& problem);

  // The file's text, header first, then one line per cell.
  void WriteHeader(const formats::workbook::ConduitWorkbookHeader& header, bool modified);
  void WriteHeader(const formats::workbook::ConduitWorkbookHeaderV8& header, bool modified);
  void WriteCell(const formats::workbook::CellRecord& cell);
  const std::string& text() const { return text_; }

 protected:
  LocalWorkbook(Layout layout, formats::workbook::CellForm form) : layout_(layout), form_(form) {}

 private:
  bool NextLine(std::string_view& line) override { return ReadLine(line); }
  std::size_t LineNumber() const override { return lineNumber(); }
  // The path as the problems, which the log shows, name it.
  const std::string& SourcePath() const override { return loggedPath(); }
  // Lines 1 and 2 into the header, for the layout `v8` says; false with
  // `problem` when they are not the modified flag and version.
  template <class Header>
  bool ReadFirstLines(Header& header, bool v8, bool& modified, std::string& problem);

  Layout layout_;
  formats::workbook::CellForm form_;
  std::string text_;
};

class LocalWorkbookV4 : public LocalWorkbook {
 public:
  LocalWorkbookV4() : LocalWorkbook(Layout::V4, formats::workbook::CellForm::Comma) {}
};

class LocalWorkbookV5 : public LocalWorkbook {
 public:
  LocalWorkbookV5() : LocalWorkbook(Layout::V5, formats::workbook::CellForm::Comma) {}

 protected:
  explicit LocalWorkbookV5(formats::workbook::CellForm form) : LocalWorkbook(Layout::V5, form) {}
};

class LocalWorkbookV6 : public LocalWorkbookV5 {
 public:
  LocalWorkbookV6() : LocalWorkbookV5(formats::workbook::CellForm::Tab) {}
};

class LocalWorkbookV7 : public LocalWorkbookV6 {};

class LocalWorkbookV8 : public LocalWorkbook {
 public:
  LocalWorkbookV8() : LocalWorkbook(Layout::V8, formats::workbook::CellForm::Tab) {}
};

// The class of a file of `version`: 4 V4, 5 V5, 6 V6, 7 V7, 8 and 9 V8, any
// other V4.
std::unique_ptr<LocalWorkbook> LocalWorkbookFor(uint16_t version);

}  // namespace brevora::tabrel
