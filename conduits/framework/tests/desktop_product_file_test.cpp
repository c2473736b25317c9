// The desktop file base (DesktopProductFile, LocalFileWriter), the handheld database's
// record cursor, and the converter bridge, with the TextTest conduit's names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "conduits/framework/converter_bridge.h"
#include "conduits/framework/desktop_product_file.h"
#include "conduits/framework/modified_line.h"
#include "conduits/framework/test_conduit/text_conduit.h"
#include "conduits/framework/tests/texttest_fixture.h"
#include "hotsync/device.h"
#include "platform/automation/class_registry.h"
#include "platform/automation/variant.h"
#include "platform/error/error.h"
#include "platform/text/case.h"
#include "testing/fake_converter.h"
#include "testing/temp_home.h"

namespace brevora::texttest {

using conduit::AutomationConverterBridge;
using conduit::DesktopProductFile;
using conduit::LocalFileWriter;
using conduit::ProductDatabase;
using conduit::RecordDatabase;
using conduit::SetModifiedFlag;
namespace {

namespace stdfs = std::filesystem;
using brevora::testing::TestDatabase;

class LocalFile : public testing::TextTest {
 protected:
  // Writes the text in binary mode, so CR and LF bytes reach the file exactly as given. A file of
  // the same name is overwritten, which lets a test reuse one name for every case.
  std::string Put(const std::string& name, const std::string& text) {
    const std::string path = brevora::testing::TempHome() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

// PathOf takes the folder, category, name and extension in that order. An empty category becomes
// "Unfiled", and a folder with or without a trailing '/' gives a single separator. Spaces in the
// name are kept as they are.
TEST_F(LocalFile, ThePathRule) {
  EXPECT_EQ(DesktopProductFile::PathOf("/u/TextTest/", "Business", "Plan", ".ttx"),
            "/u/TextTest/Business/Plan.ttx");
  EXPECT_EQ(DesktopProductFile::PathOf("/u/TextTest/", "", "Plan", ".ttx"),
            "/u/TextTest/Unfiled/Plan.ttx");
  EXPECT_EQ(DesktopProductFile::PathOf("/u/TextTest", "Unfiled", "a b", ".ttx"),
            "/u/TextTest/Unfiled/a b.ttx");
}

TEST_F(LocalFile, LinesWithEitherEndAndTheirNumbers) {
  DesktopProductFile file;
  ASSERT_EQ(file.OpenPath(Put("a.ttx", "1\r\n9\nthird\r\n\r\nlast")),
            DesktopProductFile::OpenResult::Opened);
  const auto lines = file.ReadModifiedLines();
  ASSERT_TRUE(lines);
  EXPECT_TRUE(lines->modified);
  EXPECT_EQ(lines->versionText, "9");
  std::string_view line;
  std::vector<std::pair<std::size_t, std::string>> rest;
  while (file.ReadLine(line)) rest.emplace_back(file.lineNumber(), std::string(line));
  EXPECT_EQ(rest,
            (std::vector<std::pair<std::size_t, std::string>>{{3, "third"}, {4, ""}, {5, "last"}}));
  // Rewind sends the next ReadLine back to the file's first line, and lineNumber restarts with it.
  EXPECT_TRUE(file.AtEnd());
  file.Rewind();
  ASSERT_TRUE(file.ReadLine(line));
  EXPECT_EQ(line, "1");
  EXPECT_EQ(file.lineNumber(), 1u);
}

TEST_F(LocalFile, TheModifiedLines) {
  struct Case {
    std::string text;
    std::optional<bool> modified;  // nullopt: not a modified line and a version
  };
  // A first line of "0" or "2" is read as not modified, while only "1" reads as modified. Input is
  // rejected when the first line is not a bare number (as with "x" or " 1"), when the version line
  // is empty, when there is only one line, or when the file is empty.
  const Case cases[] = {
      {"1\r\n9\r\n", true},        {"0\n4\n", false},
      {"2\r\n5\r\n", false},       {"x\r\n9\r\n", std::nullopt},
      {"1\r\n\r\n", std::nullopt}, {"1", std::nullopt},
      {"", std::nullopt},          {" 1\r\n9\r\n", std::nullopt},
  };
  for (const Case& c : cases) {
    DesktopProductFile file;
    // Each case overwrites "m.ttx" and uses a new DesktopProductFile, so no case depends on the
    // one before it.
    ASSERT_EQ(file.OpenPath(Put("m.ttx", c.text)), DesktopProductFile::OpenResult::Opened);
    const auto lines = file.ReadModifiedLines();
    EXPECT_EQ(lines.has_value(), c.modified.has_value()) << c.text;
    if (lines && c.modified) {
      EXPECT_EQ(lines->modified, *c.modified) << c.text;
    }
  }
}

// A failed open leaves the file closed and logs exactly one line, with activity kLogFileError.
TEST_F(LocalFile, AFileThatDoesNotOpenIsLoggedAndABigOneIsNotRead) {
  DesktopProductFile file;
  const std::string missing = brevora::testing::TempHome() + "/Unfiled/None.ttx";
  EXPECT_EQ(file.OpenPath(missing), DesktopProductFile::OpenResult::Failed);
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"Could not open " + missing + "...skipping.\n"});
  EXPECT_EQ(LogActivities(), std::vector<int32_t>{kLogFileError});
  ClearLog();
  // A path is shown with '/' between its parts, and escaped as names are.
  const std::string folder = brevora::testing::TempHome() + "/Unfiled";
  EXPECT_EQ(file.OpenPath(folder + "\\Esc\x1B[2J new\nline\x9D.ttx"),
            DesktopProductFile::OpenResult::Failed);
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"Could not open " + folder +
                                                 "/Esc\\u001B[2J new\\u000Aline\\u009D.ttx"
                                                 "...skipping.\n"});
  ClearLog();
  // The constructor's argument is a byte limit that includes its own value. 11 bytes gives
  // TooLarge and 10 bytes opens. Neither outcome writes to the log.
  DesktopProductFile small(10);
  EXPECT_EQ(small.OpenPath(Put("big.ttx", std::string(11, 'x'))),
            DesktopProductFile::OpenResult::TooLarge);
  EXPECT_EQ(small.OpenPath(Put("fits.ttx", std::string(10, 'x'))),
            DesktopProductFile::OpenResult::Opened);
  EXPECT_TRUE(LogTexts().empty());
}

TEST_F(LocalFile, DeleteSaysWhyItCouldNot) {
  DesktopProductFile file;
  const std::string path = Put("gone.ttx", "1\r\n2\r\n");
  ASSERT_EQ(file.OpenPath(path), DesktopProductFile::OpenResult::Opened);
  // A successful Delete closes the file, removes it from disk, and logs nothing.
  EXPECT_TRUE(file.Delete());
  EXPECT_FALSE(file.isOpen());
  EXPECT_FALSE(stdfs::exists(path));
  EXPECT_TRUE(LogTexts().empty());
  // Delete on a file that is already closed fails without logging. Otherwise the three-line check
  // below would see an extra entry, since the log is not cleared in between.
  EXPECT_FALSE(file.Delete());
  // A folder where the file should be can't be removed as a file.
  stdfs::create_directories(brevora::testing::TempHome() + "/Unfiled/Folder.ttx");
  DesktopProductFile folder;
  // Open takes the name first and the folder third, unlike PathOf. The empty category again
  // resolves to the Unfiled folder, where a directory now stands in place of the file.
  folder.Open("Folder", "", brevora::testing::TempHome(), kExtension);
  EXPECT_FALSE(folder.Delete());
  // Opening and deleting the directory together log three lines, and every one of them has the
  // file-error activity.
  EXPECT_EQ(LogTexts(),
            (std::vector<std::string>{"File Not Found.",
                                      "Could not open " +
                                          DesktopProductFile::PathOf(brevora::testing::TempHome(),
                                                                     "", "Folder", kExtension) +
                                          "...skipping.\n",
                                      "IO Error."}));
  for (int32_t activity : LogActivities()) EXPECT_EQ(activity, kLogFileError);
}

// Every line gets CRLF, an empty line included, and commas and quotes are written unchanged.
TEST_F(LocalFile, TheWriterEndsEveryLineWithCrLf) {
  LocalFileWriter writer;
  writer.WriteLine("0");
  writer.WriteLine("");
  writer.WriteLine("a,\"b\"");
  EXPECT_EQ(writer.text(), "0\r\n\r\na,\"b\"\r\n");
}

// Clearing the flag rewrites only the first line's digit. LF line ends stay LF, and the lines
// after it are untouched.
TEST_F(LocalFile, ClearingTheModifiedFlagChangesItsByteOnly) {
  const std::string crlf = Put("crlf.ttx", "1\r\n9\r\nrest\r\n");
  EXPECT_TRUE(SetModifiedFlag(crlf, false));
  const std::string lf = Put("lf.ttx", "1\n9\n");
  EXPECT_TRUE(SetModifiedFlag(lf, false));
  auto text = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(text(crlf), "0\r\n9\r\nrest\r\n");
  EXPECT_EQ(text(lf), "0\n9\n");
}

// A database with the records of `texts`, the records whose text is empty marked deleted.
TestDatabase WithRecords(const std::vector<std::string>& texts) {
  TestDatabase db = testing::HandheldDatabase("Cursor", {0, false, false, ""});
  // The records the helper starts with are dropped, so only the given texts remain.
  db.records.clear();
  uint32_t id = 0;
  for (const std::string& t : texts) {
    // Attribute 0x80 marks a record deleted. Ids count from 1 because of the pre-increment, so
    // {"one", "", "three"} get ids 1, 2 and 3.
    db.records.push_back({static_cast<uint8_t>(t.empty() ? 0x80 : 0x00), ++id, t});
  }
  return db;
}

TEST_F(LocalFile, TheRecordCursorPassesOverDeletedRecords) {
  PutHandheld(WithRecords({"one", "", "three"}));
  Connect();
  // Opening an existing database reports created() as false.
  TextDatabase db(2);
  ASSERT_TRUE(db.OpenOrCreate("Cursor", "Unfiled", 0));
  EXPECT_FALSE(db.created());
  std::vector<std::string> read;
  RecordDatabase::Record record;
  ProductDatabase::NextRecord next;
  // Read and End are distinct results, and the loop stops at whichever result is not Read.
  while ((next = db.ReadNextRecord(record)) == ProductDatabase::NextRecord::Read) {
    read.emplace_back(record.data.begin(), record.data.end());
  }
  EXPECT_EQ(next, ProductDatabase::NextRecord::End);
  EXPECT_EQ(read, (std::vector<std::string>{"one", "three"}));
  // The cursor ends at 3, past all three records, because the skipped deleted record counts too.
  EXPECT_EQ(db.cursor(), 3u);
  // AppendRecord leaves the cursor where it is. Only ResetCursor sends the next read back to the
  // first record.
  ASSERT_TRUE(db.AppendRecord({'f', 'o', 'u', 'r'}));
  db.ResetCursor();
  ASSERT_EQ(db.ReadNextRecord(record), ProductDatabase::NextRecord::Read);
  EXPECT_EQ(std::string(record.data.begin(), record.data.end()), "one");
  EXPECT_TRUE(db.Close());

  TextDatabase fresh(2);
  // A name the handheld does not have gets a new, empty database. Its first read is End.
  ASSERT_TRUE(fresh.OpenOrCreate("New", "Unfiled", 3));
  EXPECT_TRUE(fresh.created());
  EXPECT_EQ(fresh.ReadNextRecord(record), ProductDatabase::NextRecord::End);
  EXPECT_TRUE(fresh.Close());
}

TEST_F(LocalFile, AFailingReadIsNotTheEnd) {
  PutHandheld(WithRecords({"one", "two"}));
  // The session's calls: open, the block read, the first record, then the failing one.
  session_.reset();
  // The 4 picks the fourth session call to fail, which by the count above is the second record's
  // read.
  session_ = std::make_unique<hotsync::DeviceSession>(device_, hotsync::Faults{4, {}, {}, {}});
  TextDatabase db(2);
  ASSERT_TRUE(db.OpenOrCreate("Cursor", "Unfiled", 0));
  RecordDatabase::Record record;
  ASSERT_EQ(db.ReadNextRecord(record), ProductDatabase::NextRecord::Read);
  // A failed read reports Failed rather than End, so a fault is not taken for the end of the
  // records.
  EXPECT_EQ(db.ReadNextRecord(record), ProductDatabase::NextRecord::Failed);
}

class Bridge : public testing::TextTest {
 protected:
  // The fields are, in order, the ProgID, the call into the desktop format, the call back into the
  // office format, and the refresh call.
  AutomationConverterBridge::Names Names() {
    return {"TabulynPC.SDK", "XLSToTBRExt_Sync", "TBRToXLSExt_Sync", "Refresh"};
  }
  std::string Put(const std::string& name, const std::string& text) {
    const std::string path = brevora::testing::TempHome() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(Bridge, CallsTheConverterWithItsThreeTextsInOrder) {
  brevora::testing::RegisterFakeConverter(brevora::testing::FakeConverterKind::Spreadsheet);
  AutomationConverterBridge bridge(Names());
  ASSERT_TRUE(bridge.ready());
  const std::string xls = Put("Plan.xls", "xls text");
  const std::string tbr = brevora::testing::TempHome() + "/Plan.tbr";
  // OfficeToDesktop passes source, target and the third text to the toDesktop call, in that order.
  // DesktopToOffice does the same for toOffice.
  EXPECT_TRUE(bridge.OfficeToDesktop(xls, tbr, "1"));
  EXPECT_TRUE(bridge.DesktopToOffice(tbr, brevora::testing::TempHome() + "/Back.xls", "3"));
  EXPECT_EQ(bridge.status(), 0);
  using Call = brevora::testing::ConverterCall;
  EXPECT_EQ(brevora::testing::FakeConverterCalls(),
            (std::vector<Call>{
                {"XLSToTBRExt_Sync", xls, tbr, "1"},
                {"TBRToXLSExt_Sync", tbr, brevora::testing::TempHome() + "/Back.xls", "3"}}));
  brevora::testing::SetFakeConverterFails(true);
  EXPECT_FALSE(bridge.OfficeToDesktop(xls, tbr, "1"));
  // When the converter raises an error, the call returns false, status takes the error's code, and
  // error() and LastError() both give its description.
  EXPECT_EQ(bridge.status(), kWrapError);
  EXPECT_EQ(bridge.error(), "The fake converter was told to fail.");
  EXPECT_EQ(bridge.LastError(), bridge.error());
  // The fake's class is unregistered so later tests cannot create it.
  UnregisterClass("TabulynPC.SDK");
}

// A converter of the given names, which records every look-up and every call
// and converts nothing.
class NamedConverter : public Dispatch {
 public:
  explicit NamedConverter(std::vector<std::string> names) : names_(std::move(names)) {}
  // Every call is recorded before the name is checked. An unknown name raises 438, so any call
  // that reaches the converter shows up in calls.
  Variant Invoke(std::string_view name, CallKind, Args) override {
    calls.emplace_back(name);
    if (!HasMember(name)) RaiseRuntimeError(438);
    return Variant(int32_t{0});
  }
  // HasMember is const, so lookUps is mutable in order to record each query. Names match
  // regardless of case.
  bool HasMember(std::string_view name) const override {
    lookUps.emplace_back(name);
    for (const std::string& n : names_) {
      if (text::EqualsNoCase(n, name)) return true;
    }
    return false;
  }
  mutable std::vector<std::string> lookUps;
  std::vector<std::string> calls;

 private:
  std::vector<std::string> names_;
};

// The bridge's constructor looks up toDesktop, toOffice and refresh in that order and stops at the
// first one missing. That leaves status 438 and an error naming the missing call. A bridge that is
// not ready makes no call to the converter.
TEST_F(Bridge, AConverterWithoutANameItCallsIsNeverReady) {
  // Each conduit's names; the converter lacks each in turn, then none.
  const AutomationConverterBridge::Names conduits[] = {
      {"TabulynPC.Named", "XLSToTBRExt_Sync", "TBRToXLSExt_Sync", "Refresh"},
      {"TabulynPC.Named", "DOCToSCVExt_Sync", "SCVToDOCExt_Sync", "Refresh"},
  };
  for (const AutomationConverterBridge::Names& names : conduits) {
    const std::vector<std::string> all = {names.toDesktop, names.toOffice, names.refresh};
    for (std::size_t missing = 0; missing <= all.size(); ++missing) {
      SCOPED_TRACE(names.toDesktop + " without " +
                   (missing < all.size() ? all[missing] : std::string("nothing")));
      std::vector<std::string> has;
      for (std::size_t i = 0; i < all.size(); ++i) {
        // The converter holds the names in lower case, while the bridge asks in the given case.
        // This proves the look-up ignores case.
        if (i != missing) has.push_back(text::LCase(all[i]));  // looked up without regard to case
      }
      const auto converter = MakeRef<NamedConverter>(has);
      // The factory returns the same converter each time, so the test can inspect what the bridge
      // did with it.
      RegisterClass(names.progId, "{00000000-0000-0000-0000-00000000A1A1}",
                    [converter] { return Ref<Dispatch>(converter); });
      AutomationConverterBridge bridge(names);
      // One look-up per name, in their order, up to the first that fails.
      const std::vector<std::string> expected(
          all.begin(),
          all.begin() + static_cast<std::ptrdiff_t>(std::min(missing + 1, all.size())));
      EXPECT_EQ(converter->lookUps, expected);
      if (missing == all.size()) {
        EXPECT_TRUE(bridge.ready());
        EXPECT_EQ(bridge.status(), 0);
        EXPECT_TRUE(bridge.OfficeToDesktop("a", "b", "1"));
        EXPECT_EQ(converter->calls, std::vector<std::string>{names.toDesktop});
      } else {
        EXPECT_FALSE(bridge.ready());
        EXPECT_EQ(bridge.status(), 438);
        EXPECT_EQ(bridge.error(),
                  "Object doesn't support this property or method: " + all[missing]);
        EXPECT_FALSE(bridge.OfficeToDesktop("a", "b", "1"));
        EXPECT_FALSE(bridge.DesktopToOffice("a", "b", "1"));
        // Refresh returns the same status that construction left behind.
        EXPECT_EQ(bridge.Refresh(), 438);
        EXPECT_TRUE(converter->calls.empty()) << "no call reaches it";
      }
      UnregisterClass(names.progId);
    }
  }
}

TEST_F(Bridge, AConverterThatCantBeCreatedFailsEveryCall) {
  // A ProgID that is not registered gives status 429, fails every call, and leaves a non-empty
  // error.
  AutomationConverterBridge missing(
      {"TabulynPC.Nothing", "XLSToTBRExt_Sync", "TBRToXLSExt_Sync", "Refresh"});
  EXPECT_FALSE(missing.ready());
  EXPECT_FALSE(missing.OfficeToDesktop("a", "b", "1"));
  EXPECT_FALSE(missing.DesktopToOffice("a", "b", "1"));
  EXPECT_EQ(missing.status(), 429);
  EXPECT_EQ(missing.Refresh(), 429);
  EXPECT_FALSE(missing.error().empty());
  // A library that does not load.
  RegisterServer("TabulynPC.Broken", "{00000000-0000-0000-0000-00000000B0B0}",
                 "/nonexistent/libnone.so");
  AutomationConverterBridge broken(
      {"TabulynPC.Broken", "XLSToTBRExt_Sync", "TBRToXLSExt_Sync", "Refresh"});
  EXPECT_FALSE(broken.ready());
  EXPECT_EQ(broken.status(), 429);
  EXPECT_TRUE(brevora::testing::FakeConverterCalls().empty());
}

// A converter whose conversions do nothing and whose Refresh counts its calls
// and fails when told.
class RefreshOnly : public Dispatch {
 public:
  // Only a method call named "Refresh" with no arguments is accepted. Any other name or kind
  // raises 438, and arguments raise 450.
  Variant Invoke(std::string_view name, CallKind kind, Args args) override {
    if (name != "Refresh" || kind != CallKind::Method) RaiseRuntimeError(438);
    if (!args.empty()) RaiseRuntimeError(450);
    // The counter is incremented before the failure check, so a failing Refresh still counts as a
    // call.
    ++calls;
    if (fail) RaiseError(kWrapError, "SDK.Refresh", "No window to refresh.");
    return Variant(int32_t{0});
  }
  // The exact names the bridge looks up are reported present, so construction succeeds even though
  // the conversions would raise 438.
  bool HasMember(std::string_view name) const override {
    return name == "Refresh" || name == "XLSToTBRExt_Sync" || name == "TBRToXLSExt_Sync";
  }
  int calls = 0;
  bool fail = false;
};

TEST_F(Bridge, RefreshCallsTheConvertersRefreshAndGivesItsStatus) {
  const auto converter = MakeRef<RefreshOnly>();
  RegisterClass("TabulynPC.RefreshOnly", "{00000000-0000-0000-0000-00000000F5F5}",
                [converter] { return Ref<Dispatch>(converter); });
  AutomationConverterBridge bridge(
      {"TabulynPC.RefreshOnly", "XLSToTBRExt_Sync", "TBRToXLSExt_Sync", "Refresh"});
  ASSERT_TRUE(bridge.ready());
  EXPECT_EQ(bridge.Refresh(), 0);
  EXPECT_EQ(converter->calls, 1);
  converter->fail = true;
  EXPECT_EQ(bridge.Refresh(), kWrapError);
  // After a failed Refresh, error() holds the raised description. The next successful Refresh
  // clears it and returns 0.
  EXPECT_EQ(bridge.error(), "No window to refresh.");
  converter->fail = false;
  EXPECT_EQ(bridge.Refresh(), 0);
  EXPECT_TRUE(bridge.error().empty());
  // Three calls reached the converter, the failed one among them.
  EXPECT_EQ(converter->calls, 3);
  UnregisterClass("TabulynPC.RefreshOnly");
}

}  // namespace
}  // namespace brevora::texttest
