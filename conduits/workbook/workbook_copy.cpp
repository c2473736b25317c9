/*
 * Copies one workbook between its desktop file and the handheld database, in either direction.
 * LoadDesktop reads the desktop file into header_ and cells_, refusing anything the handheld would
 * not give back unchanged, and WriteHandheld then writes those cells followed by the header.
 * LoadHandheld reads the handheld header and cells into the same members, and DesktopText or
 * WriteDesktop renders them as the desktop file. The version_ set by either load picks the desktop
 * class and which header (older_ or header_) DesktopText, FinishHandheld and WrittenLink use, so a
 * load must come first.
 */
#include "conduits/workbook/workbook_copy.h"

#include <algorithm>

#include "conduits/framework/conduit_log.h"
#include "conduits/workbook/handheld_workbook.h"
#include "conduits/workbook/local_workbook.h"
#include "conduits/workbook/tabrel_product.h"
#include "formats/workbook/style_remap.h"
#include "platform/fs/files.h"
#include "platform/text/case.h"

namespace brevora::tabrel {
using namespace formats::workbook;
using conduit::CopyStep;
using conduit::DesktopProductFile;
using conduit::LinkInfo;
using conduit::ProductDatabase;
namespace workbook_db = formats::workbook::database_format;
namespace {

// The most cells LoadDesktop keeps (65535). It refuses the 65536th cell and also caps the list's
// reservation.
constexpr std::size_t kMaxRecords = 0xFFFF;
// The formatted TAB line may be at most 65534 bytes, so the line plus its terminating NUL fits in
// 65535.
constexpr std::size_t kMaxRecordText = 0xFFFF - 1;  // and its NUL
constexpr double kSecondsPerDay = 86400.0;

// The name as a handheld name slot keeps it.
std::string StoredName(const std::string& name) {
  // The name is cut at its first NUL, and to at most kMaxNameLength bytes. When there is no NUL,
  // find gives npos and min picks the length limit, so a 20-character name keeps its first 15.
  return name.substr(0, std::min(name.find('\0'), workbook_db::kMaxNameLength));
}

// Empty when the names stay apart on the handheld and none is missing before
// another (the handheld numbers a cell's sheet by the named slots before it).
std::string CheckNames(const HeaderCommon& h) {
  // First pass: an empty slot followed by a named one. The message numbers from 1, so names "A",
  // "", "C" stop at i = 1 and report sheet name 2.
  for (std::size_t i = 0; i + 1 < h.names.size(); ++i) {
    if (StoredName(h.names[i]).empty() && !StoredName(h.names[i + 1]).empty()) {
      return "sheet name " + std::to_string(i + 1) +
             " is empty, and the handheld can't keep an empty name "
             "before another.";
    }
  }
  // Every pair of stored names is compared, ignoring case, with empty names skipped. Two names
  // that differ only after their 15th byte therefore clash.
  for (std::size_t i = 0; i < h.names.size(); ++i) {
    const std::string a = StoredName(h.names[i]);
    if (a.empty()) continue;
    for (std::size_t j = i + 1; j < h.names.size(); ++j) {
      if (text::EqualsNoCase(a, StoredName(h.names[j]))) {
        return "the sheet names '" + conduit::LoggedName(h.names[i]) + "' and '" +
               conduit::LoggedName(h.names[j]) +
               "' are the same in their first 15 characters; please rename one of them.";
      }
    }
  }
  return {};
}

// Empty when the header's texts can be lines of a desktop file.
std::string CheckHeaderTexts(const HeaderCommon& h, const std::string& linkPath) {
  auto bad = [](const std::string& text) {
    // The set is built with an explicit length of 3 so the NUL is part of it. Built from the
    // literal alone, the string would stop at the NUL and hold only CR and LF.
    return text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
  };
  for (const std::string& name : h.names) {
    if (bad(name)) return "the sheet name '" + conduit::LoggedName(name) + "' holds a line break.";
  }
  for (const BlockStyle& style : h.styles) {
    if (bad(style.name))
      return "the style name '" + conduit::LoggedName(style.name) + "' holds a line break.";
  }
  // Older headers pass an empty path here, which always passes.
  if (bad(linkPath)) return "the linked file's path holds a line break.";
  // The currency line is the two characters in quotes, read up to the next
  // quote: a line break or a quote among them would not read back.
  for (const char c : {h.currency, h.secondChar}) {
    if (c == '\r' || c == '\n') return "the currency holds a line break.";
    if (c == '"') return "the currency holds a double quote.";
  }
  return {};
}

// The first name slot after slot 0 that is empty (the slot count when none
// is). The handheld numbers a cell's sheet by the named slots before it, so a
// cell comes back on its own sheet only when no slot before its sheet is empty.
std::size_t FirstEmptySlot(const HeaderCommon& h) {
  // Slot 0 is not checked. For names "A", "B", "", "D" the result is 2.
  for (std::size_t slot = 1; slot < h.names.size(); ++slot) {
    if (StoredName(h.names[slot]).empty()) return slot;
  }
  return h.names.size();
}

}  // namespace

// One day is 86400 seconds, so 129600 seconds gives 1.5.
double LinkDateToVbDate(uint32_t seconds) { return seconds / kSecondsPerDay; }

CopyStep WorkbookCopy::LoadDesktop(const std::string& path, uint16_t version,
                                   std::string& problem) {
  // The version and the cell list are reset first, so a refused load leaves no cells from an
  // earlier one.
  version_ = version;
  cells_.clear();
  const auto file = LocalWorkbookFor(version);
  switch (file->OpenPath(path)) {
    case DesktopProductFile::OpenResult::Opened:
      break;
    case DesktopProductFile::OpenResult::Failed:
      return CopyStep::OpenFailed;
    case DesktopProductFile::OpenResult::TooLarge:
      problem = conduit::LoggedPath(path) + ": the file is larger than a handheld workbook can be.";
      return CopyStep::Refused;
  }
  bool modified = false;
  // A V8 file is read straight into header_. An older one is read into older_ and then converted
  // by Fill, so everything below works on header_ alone.
  if (file->layout() == LocalWorkbook::Layout::V8) {
    if (!file->ReadHeader(header_, modified, problem)) return CopyStep::Refused;
  } else {
    if (!file->ReadHeader(older_, modified, problem)) return CopyStep::Refused;
    header_.Fill(older_);
  }
  if (std::string names = CheckNames(header_); !names.empty()) {
    problem = file->loggedPath() + ": " + names;
    return CopyStep::Refused;
  }
  const bool comma = file->form() == CellForm::Comma;
  // The second format word is remapped only below the newest version, because the handheld
  // database is written as that version.
  const bool remap = version < workbook_db::kNewestVersion;
  const auto firstEmpty = static_cast<int64_t>(FirstEmptySlot(header_));
  // The reservation is capped at kMaxRecords, so a file with very many lines does not reserve more
  // than could be kept.
  cells_.reserve(std::min(file->LinesLeft(), kMaxRecords));
  for (;;) {
    CellRecord cell;
    const auto read = file->ReadNextCell(cell, problem);
    if (read == LocalWorkbook::CellRead::End) break;
    if (read == LocalWorkbook::CellRead::Bad) return CopyStep::Refused;
    // The sheet number is clamped to the slot count. With names "A", "B", "" and so on, firstEmpty
    // is 2: a cell on sheet 2 passes and a cell on sheet 3 is refused. When no slot is empty,
    // firstEmpty equals the slot count, so no cell is refused here.
    if (std::min<int64_t>(cell.sheet, static_cast<int64_t>(header_.names.size())) > firstEmpty) {
      problem = file->loggedPath() + ", line " + std::to_string(file->lineNumber()) +
                ": the cell at " + CellPlace(cell) +
                " is beyond the named sheets; the handheld would put it on another sheet.";
      return CopyStep::Refused;
    }
    // The comma-to-TAB conversion runs before the remap, and both run before the text and length
    // checks. Those checks therefore see the cell as the handheld will store it.
    if (comma) cell.format = ToTabFormat(cell.format);
    if (remap) RemapFormat2(cell);
    if (std::string texts = CheckTexts(cell, CellTarget::HandheldTab); !texts.empty()) {
      problem = file->loggedPath() + ", line " + std::to_string(file->lineNumber()) + ": " + texts;
      return CopyStep::Refused;
    }
    if (FormatCell(cell, CellForm::Tab).size() > kMaxRecordText) {
      problem = file->loggedPath() + ", line " + std::to_string(file->lineNumber()) +
                ": the cell at " + CellPlace(cell) + " is too long for the handheld.";
      return CopyStep::Refused;
    }
    // The count is checked before the push, so exactly 65535 cells are accepted.
    if (cells_.size() == kMaxRecords) {
      problem = file->loggedPath() + ": more cells than a handheld workbook holds (65535).";
      return CopyStep::Refused;
    }
    cells_.push_back(std::move(cell));
  }
  return CopyStep::Done;
}

CopyStep WorkbookCopy::WriteHandheld(ProductDatabase& db) {
  // A reference dynamic_cast throws std::bad_cast when db is not a HandheldWorkbook.
  auto& workbook = dynamic_cast<HandheldWorkbook&>(db);
  for (const CellRecord& cell : cells_) {
    if (!workbook.SetNextCell(cell)) return CopyStep::DeviceFailed;
  }
  workbook.ClearModified();
  // Cells are written before the header. Because of the short-circuit, WriteAppInfo is not
  // attempted when CopyHeaderFrom fails.
  if (!workbook.CopyHeaderFrom(header_) || !workbook.WriteAppInfo()) return CopyStep::DeviceFailed;
  return CopyStep::Done;
}

CopyStep WorkbookCopy::LoadHandheld(ProductDatabase& db, std::string& problem) {
  auto& workbook = dynamic_cast<HandheldWorkbook&>(db);
  version_ = workbook.version();
  cells_.clear();
  const auto desktop = LocalWorkbookFor(version_);
  std::string texts;
  // The desktop class's layout, chosen by version, decides which header is filled. An older header
  // has no link path, so an empty one is checked.
  if (desktop->layout() == LocalWorkbook::Layout::V8) {
    workbook.CopyHeaderTo(header_);
    texts = CheckHeaderTexts(header_, header_.linkPath);
  } else {
    workbook.CopyHeaderTo(older_);
    texts = CheckHeaderTexts(older_, {});
  }
  if (!texts.empty()) {
    problem = "the handheld's copy: " + texts;
    return CopyStep::Refused;
  }
  // Texts are checked against the cell form the desktop file of this version uses.
  const CellTarget target =
      desktop->form() == CellForm::Comma ? CellTarget::DesktopComma : CellTarget::DesktopTab;
  // The count only sizes the list: when it can't be had, the reading below
  // meets the same failure.
  if (const auto count = workbook.RecordCount()) cells_.reserve(*count);
  for (;;) {
    CellRecord cell;
    std::string why;
    // Bad means a record that is not a cell and carries its reason. Failed means the device read
    // itself failed.
    switch (workbook.ReadNextCell(cell, why)) {
      case HandheldWorkbook::CellRead::Cell:
        break;
      case HandheldWorkbook::CellRead::End:
        return CopyStep::Done;
      case HandheldWorkbook::CellRead::Bad:
        problem = "the handheld's copy, " + why;
        return CopyStep::Refused;
      case HandheldWorkbook::CellRead::Failed:
        return CopyStep::DeviceFailed;
    }
    if (std::string bad = CheckTexts(cell, target); !bad.empty()) {
      problem = "the handheld's copy: " + bad;
      return CopyStep::Refused;
    }
    cells_.push_back(std::move(cell));
  }
}

std::string WorkbookCopy::DesktopText() const {
  // A fresh desktop object is built on each call, which lets this const method render without
  // touching the loaded state.
  const auto desktop = LocalWorkbookFor(version_);
  if (desktop->layout() == LocalWorkbook::Layout::V8) {
    desktop->WriteHeader(header_, false);
  } else {
    desktop->WriteHeader(older_, false);
  }
  for (const CellRecord& cell : cells_) desktop->WriteCell(cell);
  return desktop->text();
}

bool WorkbookCopy::WriteDesktop(fs::AtomicFile& out) {
  out.Write(DesktopText());
  return true;
}

CopyStep WorkbookCopy::FinishHandheld(ProductDatabase& db) {
  // Below version 4 the block is not rewritten. The version is only logged, and the step still
  // counts as done.
  if (version_ < 4) {
    conduit::LogHotSync(TabulynProduct(), "Remote workbook is version 1.5.");
    return CopyStep::Done;
  }
  db.ClearModified();
  return db.WriteAppInfo() ? CopyStep::Done : CopyStep::DeviceFailed;
}

std::optional<LinkInfo> WorkbookCopy::WrittenLink() const {
  // A link is given only for version 8 and newer, with a valid header and a non-empty path. The
  // link date is converted from seconds to days.
  if (version_ < 8 || !header_.valid || header_.linkPath.empty()) return std::nullopt;
  return LinkInfo{header_.linkPath, header_.linkMethod, header_.linkOption,
                  LinkDateToVbDate(header_.linkDate)};
}

}  // namespace brevora::tabrel
