// The workbook conduit "Tabulyn" as the framework sees it: its names and
// codes, and its classes: the handheld workbook classes by version, the
// desktop file's header, the copy of a workbook, and the bridge to the
// spreadsheet converter "TabulynPC.SDK".
#include "conduits/workbook/tabrel_product.h"
#include "conduits/framework/conduit_log.h"
#include "conduits/framework/converter_bridge.h"
#include "conduits/framework/product.h"
#include "conduits/workbook/handheld_workbook.h"
#include "conduits/workbook/local_workbook.h"
#include "conduits/workbook/workbook_copy.h"
#include "formats/workbook/database_format.h"
#include "formats/workbook/numbers.h"
#include "formats/workbook/tbr_format.h"
#include "hotsync/sync_manager.h"

namespace brevora::tabrel {
using namespace formats::workbook;

using conduit::DesktopHeader;
using conduit::DesktopProductFile;
using conduit::LinkInfo;

namespace {

// The framework's factory for this conduit's classes; each method builds a fresh object, and the
// converter bridge gets the four automation names from tabrel_product.h.
class TabrelClasses : public conduit::ConduitClasses {
 public:
  std::unique_ptr<conduit::ProductDatabase> HandheldFor(uint16_t version) const override {
    return HandheldWorkbookFor(version);
  }
  std::unique_ptr<conduit::ProductDatabase> NewestHandheld() const override {
    // A new handheld database always uses the V8 class at the newest database version.
    return std::make_unique<HandheldWorkbookV8>(database_format::kNewestVersion);
  }
  std::optional<DesktopHeader> ReadDesktopHeader(const std::string& path) const override {
    return ReadWorkbookHeader(path);
  }
  std::unique_ptr<conduit::ProductCopy> MakeCopy() const override {
    return std::make_unique<WorkbookCopy>();
  }
  std::unique_ptr<conduit::ConverterBridge> MakeBridge() const override {
    using conduit::AutomationConverterBridge;
    return std::make_unique<AutomationConverterBridge>(
        AutomationConverterBridge::Names{kConverterProgId, kXlsToTbr, kTbrToXls, kRefresh});
  }
};

}  // namespace

std::optional<DesktopHeader> ReadWorkbookHeader(const std::string& path) {
  // The V8 class can open a file of any version: only the first two lines are read until the
  // version is known, and the layout check in ReadHeader then passes only for the versions above
  // 7.
  LocalWorkbookV8 file;
  switch (file.OpenPath(path)) {
    case DesktopProductFile::OpenResult::Opened:
      break;
    // A file that cannot be opened is dropped without a log line; only a file over the size limit
    // is logged.
    case DesktopProductFile::OpenResult::Failed:
      return std::nullopt;
    case DesktopProductFile::OpenResult::TooLarge:
      conduit::LogHotSync(
          TabulynProduct(),
          conduit::LoggedPath(path) + ": the file is larger than a handheld workbook can be.");
      return std::nullopt;
  }
  const auto lines = file.ReadModifiedLines();
  if (!lines) return std::nullopt;
  const auto version = ParseInteger(lines->versionText);
  // TakesVersion with the conduit's rules decides which versions are accepted; any other version,
  // or an unreadable one, yields nullopt without logging.
  if (!version || !tbr_format::TakesVersion(tbr_format::kConduitTbrRules, *version))
    return std::nullopt;
  DesktopHeader header;
  header.modified = lines->modified;
  header.version = static_cast<uint16_t>(*version);
  if (header.version > 7) {
    file.Rewind();
    ConduitWorkbookHeaderV8 full;
    // ReadHeader needs this out-parameter, but header.modified already holds the flag from the
    // first read.
    bool modified = false;
    std::string problem;
    if (!file.ReadHeader(full, modified, problem)) {
      conduit::LogHotSync(TabulynProduct(), problem);
      return std::nullopt;
    }
    // A link is reported only for a valid header with a non-empty path; its date passes through
    // LinkDateToVbDate.
    if (full.valid && !full.linkPath.empty()) {
      header.link = LinkInfo{full.linkPath, full.linkMethod, full.linkOption,
                             LinkDateToVbDate(full.linkDate)};
    }
  }
  return header;
}

const conduit::Product& TabulynProduct() {
  // Both are function-local statics, built once on the first call. classes is declared first, so
  // the pointer stored in p.classes refers to an object that lives as long as the process.
  static const TabrelClasses classes;
  // The lambda fills the description once; every later call returns the same object.
  static const conduit::Product product = [] {
    conduit::Product p;
    p.name = "Tabulyn";
    p.registryKey = "Software\\Orvanex\\Tabulyn";
    p.creator = hotsync::SyncCode(database_format::kCreator);
    p.type = hotsync::SyncCode(database_format::kType);
    p.version = database_format::kNewestVersion;
    p.mainDatabase = "MainTabulynDB";
    p.mainCreator = hotsync::SyncCode(database_format::kCreator);
    p.mainType = hotsync::SyncCode(database_format::kType);
    p.oldMainDatabase = "MainLanternspanDB";
    p.reservedNames = {"Tabrel1DB"};
    p.extension = ".tbr";
    p.minimumHandheldVersion = 4;
    p.unnamedCategoryIsFirst = false;
    p.registersWithSyncManager = false;
    p.officeExtensions = {".xls"};
    p.classes = &classes;
    return p;
  }();
  return product;
}

}  // namespace brevora::tabrel
