/*
 * Binds the desktop ".tbr" file class to the shared TBR reader and writer. Reads go through the
 * private TbrLineSource overrides, which pull lines from DesktopProductFile; writes append to
 * text_. ReadHeader first checks that the header kind matches the layout and takes the modified
 * flag and version from the opening lines, then hands the rest of the header to ReadTbrHeader.
 * Cells are then read one per call. WriteHeader must be called before WriteCell, since both only
 * append. LocalWorkbookFor picks the class from a version number.
 */
#include "conduits/workbook/local_workbook.h"

#include "formats/workbook/tbr_format.h"

namespace brevora::tabrel {
using namespace formats::workbook;

namespace {

// The framework's lines end as the conduit's read rules say.
static_assert(conduit::DesktopProductFile::kLineRules.ends ==
                  tbr_format::kConduitTbrRules.header.ends &&
              conduit::DesktopProductFile::kLineRules.ends ==
                  tbr_format::kConduitTbrRules.cells.ends);

// V4 and V5 map one to one; V8, and any value the switch does not list, gives TbrFileLayout::V8.
TbrFileLayout FileLayout(LocalWorkbook::Layout layout) {
  switch (layout) {
    case LocalWorkbook::Layout::V4:
      return TbrFileLayout::V4;
    case LocalWorkbook::Layout::V5:
      return TbrFileLayout::V5;
    default:
      return TbrFileLayout::V8;
  }
}

}  // namespace

template <class Header>
bool LocalWorkbook::ReadFirstLines(Header& h, bool v8, bool& modified, std::string& problem) {
  // Reset comes first, so a refused header is left reset rather than half filled from an earlier
  // read.
  h.Reset();
  // A header kind that does not match the layout is refused before any line is read:
  // ConduitWorkbookHeaderV8 only for V8, ConduitWorkbookHeader only for V4 and V5.
  if ((layout_ == Layout::V8) != v8) {
    problem = TbrLineProblem(
        *this, v8 ? "the header is older than version 8." : "the header is of version 8 or 9.");
    return false;
  }
  const auto lines = ReadModifiedLines();
  if (!lines) {
    problem = TbrLineProblem(*this, "the file does not begin with its modified flag and version.");
    return false;
  }
  modified = lines->modified;
  h.versionText = lines->versionText;
  return true;
}

bool LocalWorkbook::ReadHeader(ConduitWorkbookHeader& h, bool& modified, std::string& problem) {
  // Short-circuit: ReadTbrHeader runs only when the first lines were accepted, so `problem` names
  // the first failure.
  return ReadFirstLines(h, false, modified, problem) &&
         ReadTbrHeader(*this, FileLayout(layout_), h, problem);
}

bool LocalWorkbook::ReadHeader(ConduitWorkbookHeaderV8& h, bool& modified, std::string& problem) {
  return ReadFirstLines(h, true, modified, problem) && ReadTbrHeader(*this, h, problem);
}

LocalWorkbook::CellRead LocalWorkbook::ReadNextCell(CellRecord& cell, std::string& problem) {
  // Any TbrCellRead other than Cell and End is reported as Bad.
  switch (ReadTbrCell(*this, form_, cell, problem)) {
    case TbrCellRead::Cell:
      return CellRead::Cell;
    case TbrCellRead::End:
      return CellRead::End;
    default:
      return CellRead::Bad;
  }
}

void LocalWorkbook::WriteHeader(const ConduitWorkbookHeader& h, bool modified) {
  // Appends only, so the header must be written before any cell for the text to have the header
  // first.
  AppendTbrHeader(text_, FileLayout(layout_), h, modified);
}

void LocalWorkbook::WriteHeader(const ConduitWorkbookHeaderV8& h, bool modified) {
  AppendTbrHeader(text_, h, modified);
}

void LocalWorkbook::WriteCell(const CellRecord& cell) { AppendTbrCell(text_, cell, form_); }

std::unique_ptr<LocalWorkbook> LocalWorkbookFor(uint16_t version) {
  // Versions 8 and 9 share one class; any version not listed, whether below 5 or above 9, gets the
  // V4 class.
  switch (version) {
    case 5:
      return std::make_unique<LocalWorkbookV5>();
    case 6:
      return std::make_unique<LocalWorkbookV6>();
    case 7:
      return std::make_unique<LocalWorkbookV7>();
    case 8:
    case 9:
      return std::make_unique<LocalWorkbookV8>();
    default:
      return std::make_unique<LocalWorkbookV4>();
  }
}

}  // namespace brevora::tabrel
