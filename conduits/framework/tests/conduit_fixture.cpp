/*
 * Provides the shared gtest fixture for conduit tests, which runs a conduit against throwaway
 * device and desktop folders and reads both sides back as plain values. SetUp makes fresh
 * temporary folders and installs a recording log sink. The helpers then read and write both sides
 * as strings and TestDatabase values. In-process runs open a DeviceSession on the device folder
 * and call OpenConduit with SyncProperties that point at the desktop folder. Runs through the
 * `hotsync` program spawn a separate process, so every helper that touches the device from outside
 * closes session_ first. UseHost moves the desktop folder under the temporary home, so the program
 * and the fixture see the same files, and LastRun reads the program's log file.
 */
#include "conduits/framework/tests/conduit_fixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "conduits/framework/conduit_run.h"
#include "hotsync/conduit_api.h"
#include "hotsync/device_identity.h"
#include "hotsync/host/host_commands.h"
#include "testing/temp_home.h"

namespace brevora::conduit::testing {

namespace stdfs = std::filesystem;

namespace {

// Reads the whole file as raw bytes. A file that can't be opened gives an empty string, because
// the stream iterator is at its end straight away.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A creator code as its four characters.
std::string CodeText(uint32_t code) {
  // Takes the bytes from most significant to least, and each cast keeps only the low byte of its
  // shift. For example, 0x41424344 gives "ABCD".
  return {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
          static_cast<char>(code >> 8), static_cast<char>(code)};
}

}  // namespace

// gtest calls this to print a Snapshot in failure messages. It shows only sizes and record counts,
// so large file texts don't flood the output.
void PrintTo(const Snapshot& snapshot, std::ostream* out) {
  *out << "desktop:";
  for (const auto& [path, text] : snapshot.desktop)
    *out << " [" << path << "]=" << text.size() << "b";
  *out << " handheld:";
  for (const auto& [name, db] : snapshot.handheld) {
    *out << " [" << name << " v" << db.version << " " << db.records.size() << " records]";
  }
}

std::string Untimed(std::string log) {
  // Replaces every full "YYYY-MM-DD hh:mm:ss" date-time anywhere in the text with "<date>".
  log = std::regex_replace(log, std::regex("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"), "<date>");
  // Drops an "hh:mm:ss " only at the very start or right after a newline; $1 puts the newline
  // back. For example, "10:15:02 done" becomes "done".
  return std::regex_replace(log, std::regex("(^|\\n)\\d\\d:\\d\\d:\\d\\d "), "$1");
}

brevora::testing::ProgramResult RunHotSync(const std::vector<std::string>& args) {
  return brevora::testing::RunProgram(HOTSYNC_PROGRAM, args);
}

// Each test gets new temporary folders. Both userFolder_ and desktop_ end in '/', so the helpers
// can append names directly. desktop_ itself is not created here.
void ConduitTest::SetUp() {
  device_ = brevora::testing::MakeTempDir("device");
  userFolder_ = brevora::testing::MakeTempDir("user") + "/";
  desktop_ = userFolder_ + product_.name + "/";
  // The sink is installed process-wide, so log entries from in-process runs collect in log_ until
  // ClearLog.
  log_ = std::make_shared<hotsync::RecordingLogSink>();
  hotsync::InstallLogSink(log_);
}

void ConduitTest::TearDown() {
  // Closes any open session and removes the process-wide sink, so no later test writes into this
  // one's log.
  session_.reset();
  hotsync::InstallLogSink(nullptr);
}

// With category "Business", name "Plan" and an extension of ".ttx", this gives desktop_ +
// "Business/Plan.ttx".
std::string ConduitTest::DesktopPath(const std::string& category, const std::string& name) const {
  return desktop_ + category + "/" + name + product_.extension;
}

void ConduitTest::PutDesktop(const std::string& category, const std::string& name,
                             const std::string& text) {
  // The category folder has to exist before the ofstream can open the file. trunc replaces any
  // earlier text.
  stdfs::create_directories(desktop_ + category);
  std::ofstream(DesktopPath(category, name), std::ios::binary | std::ios::trunc) << text;
}

std::optional<std::string> ConduitTest::Desktop(const std::string& category,
                                                const std::string& name) const {
  std::ifstream in(DesktopPath(category, name), std::ios::binary);
  // nullopt tells a missing file apart from an existing empty one.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void ConduitTest::PutHandheld(const TestDatabase& db) {
  // A device session that is still open is closed before the database is written.
  session_.reset();
  brevora::testing::PutDatabase(device_, db);
}

std::optional<TestDatabase> ConduitTest::HandheldDatabase(const std::string& name) const {
  return brevora::testing::GetDatabase(device_, name);
}

std::map<std::string, std::string> ConduitTest::DesktopFiles() const {
  std::map<std::string, std::string> files;
  // A desktop folder that doesn't exist yet gives an empty map, and the directory iterator is
  // never constructed.
  if (!stdfs::exists(desktop_)) return files;
  for (const auto& entry : stdfs::recursive_directory_iterator(desktop_)) {
    const std::string relative = stdfs::relative(entry.path(), desktop_).string();
    // Folders are recorded as their path plus '/' with empty text. That way, a snapshot comparison
    // also catches empty folders being created or removed.
    files[entry.is_directory() ? relative + "/" : relative] =
        entry.is_directory() ? "" : FileText(entry.path());
  }
  return files;
}

std::map<std::string, TestDatabase> ConduitTest::HandheldDatabases() const {
  std::map<std::string, TestDatabase> dbs;
  // Reads every name that DatabaseNames lists. The dereference has no check for a name that
  // GetDatabase can't read.
  for (const std::string& name : brevora::testing::DatabaseNames(device_))
    dbs[name] = *HandheldDatabase(name);
  return dbs;
}

// Pairs both sides so that a test can compare the whole state before and after a run.
Snapshot ConduitTest::State() const { return {DesktopFiles(), HandheldDatabases()}; }

void ConduitTest::Connect(const hotsync::Faults& faults) {
  // The old session is closed before the new one opens on the same device folder.
  session_.reset();
  session_ = std::make_unique<hotsync::DeviceSession>(device_, faults);
}

void ConduitTest::Run(int32_t syncType, const hotsync::Faults& faults) {
  Connect(faults);
  SyncProperties properties{};
  properties.syncType = syncType;
  // The properties are value-initialised and at most size-1 bytes are copied, so the last byte
  // stays zero and the path is always terminated. A longer path is cut short.
  std::strncpy(properties.localDirectory, desktop_.c_str(), sizeof properties.localDirectory - 1);
  OpenConduit(product_, nullptr, &properties);
  // Closing the session after the run lets later direct reads of the device folder see what the
  // run wrote.
  session_.reset();
}

std::vector<std::string> ConduitTest::LogTexts() const {
  std::vector<std::string> texts;
  for (const auto& e : log_->entries()) texts.push_back(e.text);
  return texts;
}

std::vector<int32_t> ConduitTest::LogActivities() const {
  std::vector<int32_t> activities;
  for (const auto& e : log_->entries()) activities.push_back(e.activity);
  return activities;
}

bool ConduitTest::Logged(const std::string& text) const { return Contains(LogTexts(), text); }

void ConduitTest::UseHost(const std::string& plugin) {
  // The folder that the `hotsync` program uses for the user "Alice" under the temporary home. The
  // desktop folder follows it.
  userFolder_ = brevora::testing::TempHome() + "/hotsync/Alice/";
  desktop_ = userFolder_ + product_.name + "/";
  const auto registered =
      RunHotSync({"register", "--name", product_.name, "--library", plugin, "--directory",
                  product_.name, "--creator", CodeText(product_.creator)});
  // ASSERT_EQ returns only from UseHost. The failure is recorded together with the program's
  // stderr.
  ASSERT_EQ(registered.status, 0) << registered.err;
}

brevora::testing::ProgramResult ConduitTest::Sync(const std::vector<std::string>& extra) {
  // Closes the in-process session so the separate program can use the device folder.
  session_.reset();
  std::vector<std::string> args = {"sync", "--device", device_, "--user", "Alice"};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunHotSync(args);
}

brevora::testing::ProgramResult ConduitTest::SyncWithFileSizeLimit(std::uint64_t bytes) {
  session_.reset();
  return brevora::testing::RunProgramWithFileSizeLimit(
      HOTSYNC_PROGRAM, {"sync", "--device", device_, "--user", "Alice"}, bytes);
}

// The `hotsync` program writes its log as hotsync.log in the user folder.
std::string ConduitTest::LogFile() const { return FileText(userFolder_ + "hotsync.log"); }

std::vector<std::string> ConduitTest::LastRun() const {
  const std::string log = Untimed(LogFile());
  // Each run's log starts with a "--- HotSync " line, and rfind finds the last one. If the log has
  // no such line, the whole log is used.
  const std::size_t start = log.rfind("--- HotSync ");
  std::vector<std::string> lines;
  std::istringstream in(log.substr(start == std::string::npos ? 0 : start));
  // getline splits on '\n' and drops the separators.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool ConduitTest::LastRunHas(const std::string& line) const { return Contains(LastRun(), line); }

void ConduitTest::SetOnce(int32_t type) {
  // Read, modify, write: the action's other fields keep their stored values.
  hotsync::host::SyncAction action = hotsync::host::ReadSyncAction(kAlice, product_.name);
  action.once = type;
  hotsync::host::WriteSyncAction(kAlice, product_.name, action);
}

void ConduitTest::FromAnotherDesktop() {
  // Reads the identity stored on the device, replaces its desktop field with a fixed value and
  // writes it back. The dereference assumes an identity is present.
  auto identity = *hotsync::ReadIdentity(device_);
  identity.desktop = "00000000000000ff";
  hotsync::WriteIdentity(device_, identity);
}

}  // namespace brevora::conduit::testing
