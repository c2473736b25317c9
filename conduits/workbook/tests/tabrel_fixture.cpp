/*
 * Builds handheld workbook databases and desktop workbook texts as plain values for the conduit
 * tests, and reads both back. WorkbookDatabase stores a block's bytes as the app info and each
 * cell text plus a NUL as a record, which CellTexts and BlockOf undo. DesktopFile writes a new
 * workbook's header through the desktop writer, and DesktopCells reads past such a header to the
 * raw lines after it. TabrelTest binds the shared conduit fixture to the workbook product, and
 * TabrelHostTest adds the plug-in host after the base set-up.
 */
#include "conduits/workbook/tests/tabrel_fixture.h"

#include <fstream>

#include "conduits/workbook/handheld_workbook.h"
#include "conduits/workbook/local_workbook.h"
#include "conduits/workbook/tabrel_product.h"
#include "testing/temp_home.h"

namespace brevora::tabrel::testing {
using namespace formats::workbook;

TestDatabase WorkbookDatabase(const std::string& name, uint16_t version, const WorkbookBlock& block,
                              const std::vector<std::string>& cells) {
  TestDatabase db = brevora::testing::Database(name);
  db.type = "Data";
  db.creator = "Zeri";
  db.version = version;
  db.appInfo.assign(block.bytes().begin(), block.bytes().end());
  uint32_t id = 0;
  for (const std::string& cell : cells)
    db.records.push_back({0, ++id, cell + std::string(1, '\0')});
  return db;
}

TestDatabase WorkbookDatabase(const std::string& name, const Book& book) {
  WorkbookBlock block = WorkbookBlock::Defaults(book.version, book.category);
  // The block keeps its version's defaults, with only the modified flag taken from the book.
  block.SetModified(book.modified ? 1 : 0);
  return WorkbookDatabase(name, book.version, block, book.cells);
}

std::vector<std::string> CellTexts(const TestDatabase& db) {
  std::vector<std::string> texts;
  for (const auto& record : db.records)
    texts.push_back(record.data.substr(0, record.data.find('\0')));
  return texts;
}

std::optional<WorkbookBlock> BlockOf(const TestDatabase& db) {
  return WorkbookBlock::Parse(
      WorkbookBlock::LayoutOf(db.version),
      std::span(reinterpret_cast<const uint8_t*>(db.appInfo.data()), db.appInfo.size()));
}

std::string DesktopFile(uint16_t version, const std::vector<std::string>& cells, bool modified,
                        const std::optional<Link>& link) {
  const auto db = HandheldWorkbookFor(version);
  db->block() = WorkbookBlock::Defaults(version, 0);
  const auto file = LocalWorkbookFor(version);
  if (version >= 8) {
    ConduitWorkbookHeaderV8 h;
    db->CopyHeaderTo(h);
    // Only headers of version 8 and up carry a link, so for older versions `link` goes unused.
    if (link) {
      h.linkPath = link->path;
      h.linkMethod = link->method;
      h.linkOption = link->option;
      h.linkDate = link->date;
    }
    file->WriteHeader(h, modified);
  } else {
    ConduitWorkbookHeader h;
    db->CopyHeaderTo(h);
    file->WriteHeader(h, modified);
  }
  std::string text = file->text();
  // Cells follow the header verbatim, each with CR LF, in whatever form the caller spelt them.
  for (const std::string& cell : cells) text += cell + "\r\n";
  return text;
}

std::optional<std::vector<std::string>> DesktopCells(const std::string& text, uint16_t version) {
  const std::string path = brevora::testing::MakeTempDir("desktop-cells") + "/Read.tbr";
  // trunc replaces any earlier text at the same path whole.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  const auto file = LocalWorkbookFor(version);
  if (file->OpenPath(path) != conduit::DesktopProductFile::OpenResult::Opened) return std::nullopt;
  bool modified = false;
  std::string problem;
  bool read;
  if (version >= 8) {
    ConduitWorkbookHeaderV8 h;
    read = file->ReadHeader(h, modified, problem);
  } else {
    ConduitWorkbookHeader h;
    read = file->ReadHeader(h, modified, problem);
  }
  // An unopenable file and an unreadable header both give nullopt.
  if (!read) return std::nullopt;
  std::vector<std::string> lines;
  std::string_view line;
  while (file->ReadLine(line)) lines.emplace_back(line);
  return lines;
}

TabrelTest::TabrelTest() : conduit::testing::ConduitTest(TabulynProduct()) {}

void TabrelTest::PutHandheld(const std::string& name, const Book& book) {
  PutHandheld(WorkbookDatabase(name, book));
}

void TabrelHostTest::SetUp() {
  TabrelTest::SetUp();
  // UseHost runs only after the base fixture's set-up.
  UseHost(TABREL_PLUGIN);
}

}  // namespace brevora::tabrel::testing
