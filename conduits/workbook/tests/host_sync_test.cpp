// Workbooks synchronized through the `hotsync` program with libtabrel.so: a
// first HotSync, the sync types, deletions, conflicts, another desktop,
// handheld workbooks of every version, linked office files with the recording
// converter loaded by the host, and faults of the handheld: every call failing
// in turn and a handheld that fills up, after which nothing is lost and the
// next HotSync ends where an uninterrupted one would have.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "conduits/framework/tests/fault_sweeps.h"
#include "conduits/workbook/tests/tabrel_fixture.h"
#include "conduits/workbook/workbook_copy.h"
#include "formats/workbook/cell_record.h"
#include "formats/workbook/style_remap.h"
#include "hotsync/host/conduit_registry.h"
#include "hotsync/host/host_commands.h"
#include "platform/automation/class_registry.h"
#include "platform/fs/files.h"
#include "platform/registry/registry.h"
#include "sheet/sdk.h"
#include "testing/fake_converter.h"
#include "testing/handheld_folder.h"
#include "testing/temp_home.h"

namespace brevora::tabrel {
using namespace formats::workbook;
namespace {

using brevora::testing::TestDatabase;
using testing::Book;
using testing::DesktopCells;
using testing::DesktopFile;
namespace stdfs = std::filesystem;

// Builds a single cell at sheet 1, row 1, column 1, with no formula, format 65 and format2 0. It
// is written in the form of the given version, tab for the default 9 and comma for 5 and below.
std::string Cell(const std::string& value, uint16_t version = 9) {
  return FormatCell({1, 1, 1, "", value, 65, 0}, CellFormOf(version));
}

// Host-level fixture whose Sync runs a whole HotSync and whose LastRun returns the log lines of
// that run.
class Host : public testing::TabrelHostTest {
 protected:
  // A first HotSync that leaves both sides in step with `books` (name, category).
  void InStep(const std::vector<std::pair<std::string, uint8_t>>& books) {
    // Each book is put on the handheld as version 9 with the single value "<name> v1", so a later
    // test can compare against that value.
    for (const auto& [name, category] : books)
      PutHandheld(name, Book{9, category, false, {Cell(name + " v1")}});
    const auto first = Sync();
    ASSERT_EQ(first.status, 0) << first.err;
    // Every test built on InStep starts from a run that ended with "OK Tabulyn"; otherwise it
    // stops here.
    ASSERT_TRUE(LastRunHas("OK Tabulyn")) << LogFile();
  }
  // The values of a handheld workbook's cells.
  std::optional<std::vector<std::string>> HandheldCells(const std::string& name) const {
    const auto db = HandheldDatabase(name);
    // nullopt means the database is absent, which is kept apart from a database that has no cells.
    if (!db) return std::nullopt;
    return testing::CellTexts(*db);
  }
  std::optional<std::vector<std::string>> DesktopCellsOf(const std::string& category,
                                                         const std::string& name,
                                                         uint16_t version = 9) const {
    const auto text = Desktop(category, name);
    if (!text) return std::nullopt;
    // The version chooses how the desktop text is split into cell lines, so a file written for an
    // older version is read in its own form.
    return DesktopCells(*text, version);
  }
};

TEST_F(Host, AFirstHotSyncAndTheNext) {
  PutHandheld("Plan", Book{9, kBusiness, false, {Cell("the plan")}});
  PutHandheld("Diary", Book{9, kPersonal, true, {Cell("dear diary")}});
  auto r = Sync();
  ASSERT_EQ(r.status, 0) << r.err;
  // On the first HotSync with a new desktop directory, the handheld overwrites the desktop, and
  // each file arrives with its modified flag cleared.
  EXPECT_EQ(Desktop("Business", "Plan"), DesktopFile(9, {Cell("the plan")}, false));
  EXPECT_EQ(Desktop("Personal", "Diary"), DesktopFile(9, {Cell("dear diary")}, false));
  // Copying Diary to the PC also clears the modified value in the handheld's block, so the next
  // run does not copy it again.
  EXPECT_EQ(testing::BlockOf(*HandheldDatabase("Diary"))->Modified(), 0);
  EXPECT_EQ(LastRun(), (std::vector<std::string>{
                           "--- HotSync of Alice <date> ---",
                           "Info Tabulyn - Creating user workbook directory: " + desktop_,
                           "Info Tabulyn - sync configured to Synchronize (new desktop - Handheld "
                           "overwrites desktop)",
                           "Info Tabulyn - Copy Diary to PC.", "Info Tabulyn - Copy Plan to PC.",
                           "OK Tabulyn"}));

  // Setting the desktop file's modified flag to true is what sends Plan to the device on the next
  // run.
  PutDesktop("Business", "Plan", DesktopFile(9, {Cell("the plan, changed")}, true));
  PutHandheld("Notes", Book{9, kPersonal, true, {Cell("notes")}});
  r = Sync();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(LastRun(),
            (std::vector<std::string>{"--- HotSync of Alice <date> ---",
                                      "Info Tabulyn - sync configured to Synchronize",
                                      "Info Tabulyn - Copy Notes to PC.",
                                      "Info Tabulyn - Copy Plan to Device.", "OK Tabulyn"}));
  EXPECT_EQ(HandheldCells("Plan"), std::vector<std::string>{Cell("the plan, changed")});
  // The first character of a desktop file is its modified flag, followed by CR LF. After the copy
  // to the device it reads 0.
  EXPECT_EQ(Desktop("Business", "Plan")->substr(0, 3), "0\r\n");
  EXPECT_TRUE(HandheldDatabase("MainTabulynDB"));
}

TEST_F(Host, SyncTypesZeroToSeven) {
  InStep({{"Plan", kBusiness}});
  struct Case {
    int32_t type;
    std::string line;
  };
  const Case cases[] = {
      {0, "Info Tabulyn - sync configured to Synchronize"},
      {1, "Info Tabulyn - sync configured to Synchronize (alternate desktop)"},
      {2, "Info Tabulyn - sync configured to Device overwrites desktop"},
      {3, "Info Tabulyn - sync configured to Desktop overwrites device"},
      {4, "OK Tabulyn - Installed"},
      {5, "Info Tabulyn - Default: Synchronize the workbooks..."},
      {6, "OK Tabulyn - sync configured to do nothing"},
      {7, "Info Tabulyn - Default: Synchronize the workbooks..."},
  };
  for (const Case& c : cases) {
    // SetOnce stores a one-time sync type for this run. The check on the `once` flag below proves
    // it is used up after a single HotSync.
    SetOnce(c.type);
    // Each round has one file on the desktop only (version 5) and one on the handheld only
    // (version 7), so the result shows in which directions each type copies.
    PutDesktop("Business", "FromDesktop", DesktopFile(5, {Cell("desktop side", 5)}, true));
    PutHandheld("FromHandheld", Book{7, kBusiness, true, {Cell("handheld side", 7)}});
    const auto r = Sync();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(LastRunHas(c.line)) << c.type << ::testing::PrintToString(LastRun());
    const bool desktopKept = Desktop("Business", "FromDesktop").has_value();
    const bool handheldKept = HandheldDatabase("FromHandheld").has_value();
    switch (c.type) {
      // Type 2, device overwrites desktop: the desktop-only file is deleted, and the handheld's
      // file arrives in its own version-7 form.
      case 2:
        EXPECT_FALSE(desktopKept);
        EXPECT_EQ(DesktopCellsOf("Business", "FromHandheld", 7),
                  std::vector<std::string>{Cell("handheld side", 7)});
        break;
      // Type 3, desktop overwrites device: the handheld-only database is deleted, and the desktop
      // file goes to the device.
      case 3:
        EXPECT_FALSE(handheldKept);
        EXPECT_TRUE(HandheldDatabase("FromDesktop"));
        break;
      case 4:
      case 6:
        EXPECT_FALSE(HandheldDatabase("FromDesktop"));
        EXPECT_FALSE(Desktop("Business", "FromHandheld"));
        break;
      // Types 0, 1, 5 and 7 copy both ways. The version-5 desktop file arrives on the handheld as
      // a version-9 database.
      default:
        EXPECT_EQ(HandheldDatabase("FromDesktop")->version, 9) << c.type;
        EXPECT_EQ(DesktopCellsOf("Business", "FromHandheld", 7),
                  std::vector<std::string>{Cell("handheld side", 7)});
    }
    EXPECT_FALSE(hotsync::host::ReadSyncAction(kAlice, "Tabulyn").once) << c.type;
    stdfs::remove(desktop_ + "Business/FromDesktop.tbr");
    stdfs::remove(desktop_ + "Business/FromHandheld.tbr");
    // The session is ended before files are removed from the device folder, so those removals are
    // not lost when the session writes its own state.
    session_.reset();
    stdfs::remove(device_ + "/FromDesktop.pdb");
    stdfs::remove(device_ + "/FromHandheld.pdb");
  }
}

TEST_F(Host, DeletionsOnEitherSideAreCarriedOver) {
  InStep({{"Plan", kBusiness}, {"Diary", kPersonal}});
  stdfs::remove(desktop_ + "Business/Plan.tbr");
  session_.reset();
  stdfs::remove(device_ + "/Diary.pdb");
  // A workbook deleted on either side after a run that left them in step is deleted on the other
  // side too.
  ASSERT_EQ(Sync().status, 0);
  EXPECT_FALSE(HandheldDatabase("Plan"));
  EXPECT_FALSE(Desktop("Personal", "Diary"));
  EXPECT_TRUE(LastRunHas("OK Tabulyn"));
}

TEST_F(Host, ConflictsGoByThePrevailSetting) {
  InStep({{"Plan", kBusiness}});
  PutDesktop("Business", "Plan", DesktopFile(9, {Cell("desktop change")}, true));
  PutHandheld("Plan", Book{9, kBusiness, true, {Cell("handheld change")}});
  ASSERT_EQ(Sync().status, 0);
  // With no SyncPrevail value, a workbook changed on both sides is settled in favour of the
  // device.
  EXPECT_TRUE(LastRunHas(
      "Info Tabulyn - Plan modified on desktop and device.  Device overwriting desktop."));
  EXPECT_EQ(DesktopCellsOf("Business", "Plan"), std::vector<std::string>{Cell("handheld change")});

  // SyncPrevail set to DWord 1 makes the desktop win the same conflict.
  registry::SetValue(registry::Hive::CurrentUser, "Software\\Orvanex\\Tabulyn", "SyncPrevail",
                     registry::Value::DWord(1));
  PutDesktop("Business", "Plan", DesktopFile(9, {Cell("desktop change")}, true));
  PutHandheld("Plan", Book{9, kBusiness, true, {Cell("handheld change")}});
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas(
      "Info Tabulyn - Plan modified on desktop and device.  Desktop overwriting device."));
  EXPECT_EQ(HandheldCells("Plan"), std::vector<std::string>{Cell("desktop change")});
}

TEST_F(Host, AnotherDesktopMakesASlowSync) {
  InStep({{"Plan", kBusiness}});
  PutHandheld("Plan", Book{9, kBusiness, false, {Cell("from the other desktop")}});
  // FromAnotherDesktop makes the handheld look as if it last synced with a different desktop. The
  // first run is then a slow sync, and the run after it is a normal Synchronize again.
  FromAnotherDesktop();
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas("Info Tabulyn - sync configured to Synchronize (alternate desktop)"));
  EXPECT_EQ(DesktopCellsOf("Business", "Plan"),
            std::vector<std::string>{Cell("from the other desktop")});
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas("Info Tabulyn - sync configured to Synchronize"));
}

TEST_F(Host, AFileTheHandheldCantNameIsLoggedAndTheRunFails) {
  InStep({{"Plan", kBusiness}});
  // Characters the code page lacks, and a byte that is not UTF-8: each name
  // logged as its own, with \u and \x codes for them.
  const std::string japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
  const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97";
  const std::string byte = "Plan\xFF";
  PutDesktop("Business", japanese, DesktopFile(9, {Cell("japanese")}, true));
  PutDesktop("Business", chinese, DesktopFile(9, {Cell("chinese")}, true));
  PutDesktop("Business", byte, DesktopFile(9, {Cell("byte")}, true));
  PutDesktop("Business", "Next", DesktopFile(9, {Cell("next")}, true));
  const auto r = Sync();
  // Names the handheld cannot hold make the whole run end with kConduitFailedStatus. The other
  // files are still synchronized, as "Next" shows.
  EXPECT_EQ(r.status, hotsync::host::kConduitFailedStatus) << r.err;
  const std::string why =
      ": this name has characters the handheld can't hold (written here as \\u and \\x codes) -- "
      "left as it is.";
  EXPECT_TRUE(LastRunHas("Info Tabulyn - \\u65E5\\u672C\\u8A9E" + why)) << LogFile();
  EXPECT_TRUE(LastRunHas("Info Tabulyn - \\u4E2D\\u6587\\u5B57" + why)) << LogFile();
  EXPECT_TRUE(LastRunHas("Info Tabulyn - Plan\\xFF" + why)) << LogFile();
  EXPECT_TRUE(LastRunHas("Failed Tabulyn"));
  EXPECT_EQ(HandheldCells("Next"), std::vector<std::string>{Cell("next")});
  EXPECT_EQ(Desktop("Business", japanese), DesktopFile(9, {Cell("japanese")}, true));
  EXPECT_EQ(Desktop("Business", chinese), DesktopFile(9, {Cell("chinese")}, true));
  EXPECT_EQ(Desktop("Business", byte), DesktopFile(9, {Cell("byte")}, true));
  // Only the main database, Plan and Next are on the device: none of the three names was created
  // there under another spelling.
  EXPECT_EQ(brevora::testing::DatabaseNames(device_),
            (std::vector<std::string>{"MainTabulynDB", "Next", "Plan"}));
}

TEST_F(Host, HandheldWorkbooksOfEveryVersion) {
  InStep({{"Plan", kBusiness}});
  for (uint16_t version : {4, 5, 6, 7, 8, 9}) {
    PutHandheld(
        "V" + std::to_string(version),
        Book{version, kPersonal, true, {Cell("version " + std::to_string(version), version)}});
  }
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas("OK Tabulyn")) << LogFile();
  for (uint16_t version : {4, 5, 6, 7, 8, 9}) {
    const std::string name = "V" + std::to_string(version);
    EXPECT_EQ(DesktopCellsOf("Personal", name, version),
              std::vector<std::string>{Cell("version " + std::to_string(version), version)});
    // Changed on the desktop, each goes back as a version-9 workbook.
    std::string text = *Desktop("Personal", name);
    // Setting the first character, the modified flag, to '1' makes each file count as changed on
    // the desktop.
    text[0] = '1';
    PutDesktop("Personal", name, text);
  }
  ASSERT_EQ(Sync().status, 0);
  for (uint16_t version : {4, 5, 6, 7, 8, 9}) {
    const std::string name = "V" + std::to_string(version);
    const auto db = HandheldDatabase(name);
    ASSERT_TRUE(db) << name;
    EXPECT_EQ(db->version, 9);
    const std::string value = "version " + std::to_string(version);
    // Written back, each workbook is version 9 in the tab form. Format2 0 becomes 230 for every
    // source version below 9, and stays 0 for version 9.
    EXPECT_EQ(testing::CellTexts(*db),
              std::vector<std::string>{
                  FormatCell({1, 1, 1, "", value, 65, version < 9 ? 230u : 0u}, CellForm::Tab)});
  }
}

class LinkedHost : public Host {
 protected:
  void SetUp() override {
    Host::SetUp();
    // A fake spreadsheet converter is registered, so the test can inspect the calls it records and
    // tell it to fail.
    brevora::testing::RegisterFakeConverterServer(brevora::testing::FakeConverterKind::Spreadsheet,
                                                  FAKE_CONVERTER_SERVER);
    office_ = brevora::testing::MakeTempDir("office");
  }
  static uint32_t SecondsOf(const std::string& path) {
    // FileDateTime gives a day count. Multiplying by 86400 and rounding turns it into whole
    // seconds, which compare directly with a link date.
    return static_cast<uint32_t>(std::llround(fs::FileDateTime(path) * 86400.0));
  }
  std::string office_;
};

TEST_F(LinkedHost, TheLinkedOfficeFileIsKeptInStep) {
  const std::string xls = office_ + "/Plan.xls";
  const std::string tbr = desktop_ + "Business/Plan.tbr";
  WorkbookBlock block = WorkbookBlock::Defaults(9, kBusiness);
  block.SetModified(1);
  block.SetLinkPath(xls);
  block.SetLinkMethod(0);
  // Link option 3 is passed to the converter as the string "3", as the expected call shows.
  block.SetLinkOption(3);
  const uint32_t linkDate = 3900000000u;
  block.SetLinkDate(linkDate);
  PutHandheld(testing::WorkbookDatabase("Plan", 9, block, {Cell("handheld side")}));
  ASSERT_EQ(Sync().status, 0);
  using Call = brevora::testing::ConverterCall;
  // The handheld's change is pushed out, and the office file gets the link date.
  EXPECT_EQ(brevora::testing::FakeConverterCalls(),
            (std::vector<Call>{{"TBRToXLSExt_Sync", tbr, xls, "3"}}));
  EXPECT_EQ(SecondsOf(xls), linkDate);
  EXPECT_TRUE(LastRunHas("OK Tabulyn"));

  // Nothing changed: no conversion.
  ASSERT_EQ(Sync().status, 0);
  // With nothing changed and the office file no newer than the link, no second conversion is made.
  EXPECT_EQ(brevora::testing::FakeConverterCalls().size(), 1u);

  // The office file changes: converted into the workbook, which goes to the handheld.
  std::string converted =
      DesktopFile(9, {Cell("from Excel")}, false, testing::Link{xls, 0, 3, linkDate});
  // The office file is overwritten with converted workbook text, which makes it newer than the
  // link. That leads to an XLSToTBRExt_Sync call, whose text reaches the handheld.
  std::ofstream(xls, std::ios::binary | std::ios::trunc) << converted;
  ASSERT_EQ(Sync().status, 0);
  EXPECT_EQ(brevora::testing::FakeConverterCalls().back(),
            (Call{"XLSToTBRExt_Sync", xls, tbr, "1"}));
  EXPECT_EQ(HandheldCells("Plan"), std::vector<std::string>{Cell("from Excel")});
  EXPECT_TRUE(LastRunHas("Info Tabulyn - Copy Plan to Device."));

  // A converter that fails: logged, and the workbook still synchronized.
  brevora::testing::SetFakeConverterFails(true);
  // Moving the link date one day forward, together with a newly modified handheld database, forces
  // another conversion while the fake converter is told to fail.
  block.SetLinkDate(linkDate + 86400);
  PutHandheld(testing::WorkbookDatabase("Plan", 9, block, {Cell("handheld again")}));
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas("Info Tabulyn - Linked file '" + xls +
                         "' could not be converted. The fake converter was told to fail."))
      << LogFile();
  // A failed conversion is logged, and the workbook is still copied to the PC.
  EXPECT_TRUE(LastRunHas("Info Tabulyn - Copy Plan to PC."));
  EXPECT_EQ(DesktopCellsOf("Business", "Plan"), std::vector<std::string>{Cell("handheld again")});
}

// With the connectivity module's own converter registered, a conversion
// reaches it, and it says in its own words why it could not convert (no
// Excel here). A conversion is tried only when a side changed or the linked
// file is newer: HotSyncs after that, with nothing changed, try none, also
// while another workbook fails every HotSync.
TEST_F(Host, TheRealConverterSaysWhyItCantConvert) {
  // Registers the connectivity module's own converter under the SDK's ProgID and CLSID, in place
  // of the fake one.
  RegisterServer(sheet::SDK::kProgId, sheet::SDK::kClsid, TABRELPC_LIBRARY);
  // An office file older than the handheld's link date: the copy to the
  // desktop is to be converted out into it.
  const std::string xls = brevora::testing::MakeTempDir("office") + "/Plan.xls";
  std::ofstream(xls) << "an older spreadsheet";
  const uint32_t linkDate = 3900000000u;
  // Setting the office file one day older than the link date means the handheld's copy is the
  // newer one, so a conversion out to the file is tried.
  fs::SetFileDateTime(xls, LinkDateToVbDate(linkDate - 86400));
  WorkbookBlock block = WorkbookBlock::Defaults(9, kBusiness);
  block.SetModified(1);
  block.SetLinkPath(xls);
  block.SetLinkMethod(0);
  block.SetLinkDate(linkDate);
  PutHandheld(testing::WorkbookDatabase("Plan", 9, block, {Cell("handheld side")}));
  // A desktop file that is not a workbook makes every run here end with kConduitFailedStatus,
  // whatever happens to Plan.
  PutDesktop("Business", "Broken", "not a workbook");
  const auto first = Sync();
  ASSERT_EQ(first.status, hotsync::host::kConduitFailedStatus) << first.err;
  const auto lines = LastRun();
  const std::string prefix = "Info Tabulyn - Linked file '" + xls + "' could not be converted. ";
  const auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.starts_with(prefix); });
  ASSERT_NE(line, lines.end()) << LogFile();
  // The converter's reason ("Error getting excel object."), not that there is
  // no converter.
  EXPECT_GT(line->size(), prefix.size()) << *line;
  EXPECT_EQ(line->find("ActiveX component can't create object"), std::string::npos) << *line;
  EXPECT_TRUE(LastRunHas("Info Tabulyn - Copy Plan to PC."));
  // The file still holds exactly the 20 bytes of "an older spreadsheet", so the failed conversion
  // did not write to it.
  EXPECT_EQ(fs::ReadWholeFile(xls).size(), 20u);  // left as it was
  // Two more runs with nothing changed try no conversion and make no copy, even though each run
  // fails because of Broken.
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(Sync().status, hotsync::host::kConduitFailedStatus);
    for (const std::string& l : LastRun()) EXPECT_EQ(l.find("Linked file"), std::string::npos) << l;
    EXPECT_FALSE(LastRunHas("Info Tabulyn - Copy Plan to PC.")) << LogFile();
  }
}

TEST_F(LinkedHost, AMissingLinkedFileIsLogged) {
  InStep({});
  const std::string xls = office_ + "/Gone.xls";
  PutDesktop("Unfiled", "Gone",
             DesktopFile(9, {Cell("x")}, true, testing::Link{xls, 2, 0, 3900000000u}));
  ASSERT_EQ(Sync().status, 0);
  EXPECT_TRUE(LastRunHas("Info Tabulyn - Linked file '" + xls + "' was not found."));
  EXPECT_EQ(HandheldCells("Gone"), std::vector<std::string>{Cell("x")});
  EXPECT_TRUE(brevora::testing::FakeConverterCalls().empty());
}

// What the faults of the handheld (fault_sweeps.h) do to a HotSync of
// workbooks of several versions that changed on both sides in every way.
class TabulynFaults : public Host {
 public:
  static constexpr const char* kProduct = "Tabulyn";
  // Room sizes from 0 to 39909 in steps of 251, 160 values in all, used as the space left on the
  // handheld for the fill-up sweeps.
  static std::vector<uint64_t> RoomSizes() {
    std::vector<uint64_t> sizes;
    for (uint64_t room = 0; room < 40000; room += 251) sizes.push_back(room);
    return sizes;
  }
  static constexpr int kFullRuns = 11;

  void Prepare() {
    // Starts from seven workbooks in step. The changes below then cover desktop and handheld
    // edits, a conflict, new files in versions 5, 6 and 7, deletions on each side, a category move
    // and a new desktop folder.
    InStep({{"Same", kBusiness},
            {"DeskChanged", kBusiness},
            {"HandChanged", kBusiness},
            {"Both", kBusiness},
            {"DeskDeleted", kBusiness},
            {"HandDeleted", kBusiness},
            {"Moved", kBusiness}});
    PutDesktop("Business", "DeskChanged",
               DesktopFile(9, {Cell("DeskChanged v2"), Cell2("DeskChanged B")}, true));
    PutHandheld("HandChanged", Book{9, kBusiness, true, {Cell("HandChanged v2")}});
    PutDesktop("Business", "Both", DesktopFile(9, {Cell("Both desktop v2")}, true));
    PutHandheld("Both", Book{9, kBusiness, true, {Cell("Both handheld v2")}});
    PutDesktop("Business", "DeskNew",
               DesktopFile(5, {Cell("DeskNew v1", 5), Cell2("DeskNew B", 5)}, true));
    PutHandheld("HandNew", Book{6, kPersonal, true, {Cell("HandNew v1", 6)}});
    PutHandheld("HandOld", Book{5, kUnfiled, true, {Cell("HandOld v1", 5)}});
    stdfs::remove(desktop_ + "Business/DeskDeleted.tbr");
    session_.reset();
    stdfs::remove(device_ + "/HandDeleted.pdb");
    PutHandheld("Moved", Book{9, kPersonal, false, {Cell("Moved v1")}});
    PutDesktop("Work", "InNewFolder", DesktopFile(7, {Cell("InNewFolder v1", 7)}, true));
  }

  void FromAnotherDesktop() {
    Host::FromAnotherDesktop();
    // Records that runs are now slow syncs, so Outcome normalizes the desktop files before
    // comparison.
    slow_ = true;
  }

  // Like Cell, but on row 2, so a workbook can hold two cells.
  static std::string Cell2(const std::string& value, uint16_t version = 9) {
    return FormatCell({1, 2, 1, "", value, 65, 0}, CellFormOf(version));
  }

  // The values of every cell on either side.
  std::set<std::string> Values(const testing::Snapshot& s) const {
    std::set<std::string> values;
    // Each line is parsed in both forms and every value that parses is kept, so a line's value
    // counts whichever side or version it came from.
    auto add = [&](const std::string& line) {
      for (CellForm form : {CellForm::Tab, CellForm::Comma}) {
        std::string problem;
        if (const auto cell = ParseCell(line, form, problem)) values.insert(cell->value);
      }
    };
    for (const auto& [path, text] : s.desktop) {
      if (text.empty()) continue;
      // Desktop text is tried as versions 9, 7 and 5 in that order, and the first that splits into
      // cell lines is used.
      for (uint16_t version : {9, 7, 5}) {
        if (const auto cells = DesktopCells(text, version)) {
          for (const std::string& line : *cells) add(line);
          break;
        }
      }
    }
    for (const auto& [name, db] : s.handheld) {
      // Only databases of type "Data" count, and the main database is skipped, so other handheld
      // databases add no values.
      if (db.type == "Data" && name != "MainTabulynDB") {
        for (const std::string& line : testing::CellTexts(db)) add(line);
      }
    }
    return values;
  }

  void ExpectNothingLost(const testing::Snapshot& uninterrupted, const std::string& what) const {
    const std::set<std::string> now = Values(State());
    // Values that appear only in the current state are allowed. The check is only that no value of
    // the uninterrupted run went missing.
    for (const std::string& value : Values(uninterrupted)) {
      EXPECT_TRUE(now.contains(value)) << what << ": " << value << " lost";
    }
  }

  // Every workbook database of the handheld holds together: its block and each record.
  void ExpectNoHalfDatabase(const std::string& what) const {
    for (const auto& [name, db] : State().handheld) {
      if (db.type != "Data" || name == "MainTabulynDB") continue;
      EXPECT_TRUE(testing::BlockOf(db)) << what << ": " << name << "'s block";
      for (const std::string& line : testing::CellTexts(db)) {
        std::string problem;
        // Each record must parse in the form of its own database version, so a half-written record
        // shows up as a parse problem.
        EXPECT_TRUE(ParseCell(line, CellFormOf(db.version), problem))
            << what << ": " << name << ": " << problem;
      }
    }
  }

  // The state to compare with the uninterrupted HotSync's. After a failed
  // slow sync the next one is slow again, and a slow sync writes the
  // handheld's copy over every unchanged desktop file: a file of an older
  // version may come back in the newest layout with the same cells. So for
  // another desktop each desktop file is compared by its modified flag and its
  // cells as the handheld holds them.
  testing::Snapshot Outcome() const {
    testing::Snapshot s = State();
    if (!slow_) return s;
    for (auto& [path, text] : s.desktop) {
      if (text.empty()) continue;
      // A desktop file starts with the flag and CR LF, so the version number runs from offset 3 up
      // to the next CR.
      const std::size_t lineEnd = text.find('\r', 3);
      const auto version = static_cast<uint16_t>(std::stoi(text.substr(3, lineEnd - 3)));
      const auto cells = DesktopCells(text, version);
      // Only the flag is kept from the header. Each cell then follows on its own line in the tab
      // form.
      std::string normal = text.substr(0, 1);
      for (const std::string& line : cells.value_or(std::vector<std::string>{"unreadable"})) {
        std::string problem;
        auto cell = ParseCell(line, CellFormOf(version), problem);
        // A line that does not parse is kept exactly as written, so it still has to match the
        // uninterrupted run.
        if (!cell) {
          normal += "\n" + line;
          continue;
        }
        // Comma-form format words are turned into their tab form, and format2 is remapped for
        // versions below 9. The remap matches what a write in the newest layout does, for example
        // format2 0 becoming 230.
        if (CellFormOf(version) == CellForm::Comma) cell->format = ToTabFormat(cell->format);
        if (version < 9) RemapFormat2(*cell);
        normal += "\n" + FormatCell(*cell, CellForm::Tab);
      }
      text = normal;
    }
    return s;
  }

  bool slow_ = false;
};

}  // namespace
}  // namespace brevora::tabrel

namespace brevora::conduit::testing {

// Runs the shared FaultSweeps typed tests with TabulynFaults, which supplies Prepare, RoomSizes,
// kFullRuns and the comparisons.
INSTANTIATE_TYPED_TEST_SUITE_P(Tabulyn, FaultSweeps, FaultSweepsOf<tabrel::TabulynFaults>,
                               FaultSweepNames);

}  // namespace brevora::conduit::testing
