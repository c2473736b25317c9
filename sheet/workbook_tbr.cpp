// The desktop workbook file (.tbr) of a WorkbookModel.
#include <memory>
#include <string>
#include <vector>

#include "core/temp_file.h"
#include "formats/workbook/tbr_format.h"
#include "platform/error/error.h"
#include "platform/fs/files.h"
#include "sheet/cell_line.h"
#include "sheet/tbr_reader.h"
#include "sheet/tbr_writer.h"
#include "sheet/workbook_storage.h"

namespace brevora::sheet {

namespace tbr_format = formats::workbook::tbr_format;

namespace {

// The whole file; its failures as the workbook reports a failed open for read.
std::vector<uint8_t> OpenRead(const std::string& path) {
  // Reads the whole file into memory; the reader built on it only views these bytes.
  try {
    return fs::ReadWholeFile(path);
  } catch (...) {
    // WrapOnce gives the read failure this source and text, while an error already numbered 32760
    // passes through unchanged.
    throw WrapOnce(CurrentError(), "SDK.OpenRead", "Could not open for read.");
  }
}

std::string_view AsText(const std::vector<uint8_t>& bytes) {
  // The view points into `bytes`, so the vector must outlive any reader built from it.
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Replaces the file with `text` (through a temporary file renamed over it).
void WriteFile(const std::string& path, std::string_view text) {
  try {
    // The text is written through a temporary file that is renamed over the path, so a failed
    // write leaves the old file in place.
    fs::AtomicWrite(path, text);
  } catch (...) {
    throw WrapOnce(CurrentError(), "SDK.OpenWrite", "Could not open for write.");
  }
}

void WriteHeaderTo(TbrWriter& writer, const WorkbookHeader& header, bool modified,
                   int16_t currentSheet) {
  try {
    writer.WriteHeader(header, modified, currentSheet);
  } catch (...) {
    throw WrapOnce(CurrentError(), "Workbook.WriteHeader", "Could not write header.");
  }
}

// The cell lines of a file of `version` (comma lines for versions 4 and 5).
void ReadCells(TbrReader& reader, int16_t version, SheetCollection& sheets) {
  // The line form is chosen once from the file version: comma lines for versions 4 and 5, tab
  // lines otherwise.
  const bool comma = tbr_format::HasCommaCells(version);
  std::string_view line;
  while (reader.NextLine(line)) {
    if (comma) {
      AddCellFromCommaLine(sheets, line);
    } else {
      AddCellFromLine(sheets, line);
    }
  }
}

}  // namespace

void ReadWorkbookFile(const std::string& file, bool readCells, WorkbookModel& model,
                      const std::function<bool(WorkbookHeader&)>& relinked) {
  // The content and header are cleared first, so fields an older file lacks do not keep values
  // from an earlier read.
  ResetWorkbookContent(model);
  model.header = WorkbookHeader{};
  std::vector<uint8_t> data = OpenRead(file);
  auto reader = std::make_unique<TbrReader>(AsText(data));
  TbrReader::HeaderInfo info = reader->ReadHeader(model.header);
  // When the callback converts the linked file into `file`, the first header is discarded and both
  // the bytes and the reader are replaced, so the cells come from the new content.
  if (relinked && relinked(model.header)) {
    model.header = WorkbookHeader{};
    data = OpenRead(file);
    reader = std::make_unique<TbrReader>(AsText(data));
    info = reader->ReadHeader(model.header);
  }
  // The modified flag is taken before HeaderToModel, which applies the header to the model.
  model.isModified = info.modified;
  HeaderToModel(model.header, model);
  // Cell lines follow the header in the same reader, so ReadHeader must have consumed the header
  // lines before this point.
  if (readCells) ReadCells(*reader, info.version, model.Sheets());
}

void ReadWorkbookTemplate(const std::string& file, WorkbookModel& model) {
  ResetWorkbookContent(model);
  model.header = WorkbookHeader{};
  const std::vector<uint8_t> data = OpenRead(file);
  TbrReader reader(AsText(data));
  reader.ReadHeader(model.header);
  HeaderToModel(model.header, model);
  // A template opens as modified and flagged for recalculation, and its cells are never read.
  model.isModified = true;
  model.SetFlag(workbook_flags::kNeedsRecalc, true);
}

void PrepareWorkbookFileHeader(WorkbookModel& model) {
  // HeaderFromModel may repair a current sheet outside the sheets, and CheckTexts refuses text the
  // file cannot hold before anything is built.
  HeaderFromModel(model, model.header);
  TbrWriter::CheckTexts(model.header, model.Sheets());
}

void WriteWorkbookFile(WorkbookModel& model, const std::string& file) {
  PrepareWorkbookFileHeader(model);
  std::string text;
  TbrWriter writer(text);
  // The whole text is built in memory, header first, then the cells, and only then written. A
  // failure at either step leaves the file untouched.
  WriteHeaderTo(writer, model.header, model.isModified, model.currentSheet);
  try {
    writer.WriteCells(model.Sheets());
  } catch (...) {
    throw WrapOnce(CurrentError(), "Workbook.WriteCells", "Error in WriteCells.");
  }
  WriteFile(file, text);
}

void RewriteWorkbookFileHeader(WorkbookModel& model, const std::string& cellSource,
                               const std::string& file) {
  try {
    std::string text;
    TbrWriter writer(text);
    // The model's header record is written as it stands, without HeaderFromModel, so the caller
    // must already have filled it.
    WriteHeaderTo(writer, model.header, model.isModified, model.currentSheet);
    // The cell lines come from the file the header was read from, which may
    // not be the file being written.
    const std::vector<uint8_t> source = OpenRead(cellSource);
    TbrReader reader(AsText(source));
    WorkbookHeader skipped;
    // The source header is read only to reach its lines and to learn its version and modified
    // flag; its fields are discarded.
    const TbrReader::HeaderInfo info = reader.ReadHeader(skipped);
    model.isModified = info.modified;
    // The header written is version 9's: cell lines of an older form are
    // written in its form.
    const bool comma = tbr_format::HasCommaCells(info.version);
    try {
      std::string_view line;
      while (reader.NextLine(line)) {
        if (comma) {
          // Lines from a version 4 or 5 source are converted to tab lines, since the written
          // header is version 9.
          writer.WriteLine(TabLineOfCommaLine(line));
        } else {
          writer.WriteLine(line);
        }
      }
    } catch (...) {
      throw WrapOnce(CurrentError(), "Workbook.CopyFromTo", "Error in CopyFromTo.");
    }
    WriteFile(file, text);
  } catch (...) {
    // The outer wrap leaves the inner 32760 errors (WriteHeader, OpenRead, CopyFromTo, OpenWrite)
    // unchanged and gives this source and text to any other error.
    throw WrapOnce(CurrentError(), "Workbook.UpdateHeader", "Could not update header.");
  }
}

std::string NewWorkbookTempFile() {
  // Creates an empty file with the prefix "tbr" in the system temporary folder; the caller must
  // remove it.
  return core::GetTempFile("tbr", "Workbook.GetTempFile", "Could not get temp file.");
}

}  // namespace brevora::sheet
