/*
 * Converts between in-memory TestDatabase values and database files in a device folder, with
 * hotsync's DatabaseWriter building the bytes and DatabaseReader parsing them. PutDatabase fills a
 * header from the value and writes a packed file under the encoded name. GetDatabase and
 * DatabaseNames both go through ReadFile, which copies the header fields and the appInfo, sortInfo
 * and record byte ranges back out of the file. HiddenFiles separately walks a folder for dot-named
 * leftovers.
 */
#include "testing/handheld_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>

#include "hotsync/database_reader.h"
#include "hotsync/database_writer.h"
#include "hotsync/device_names.h"
#include "hotsync/run_lock.h"

namespace brevora::testing {
namespace {

using hotsync::DatabaseHeader;
using hotsync::DatabaseReader;
using hotsync::DatabaseWriter;

// Views the string's characters as bytes without copying, so the span is valid only while `s`
// lives and is unchanged.
std::span<const uint8_t> Bytes(const std::string& s) {
  return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

template <std::size_t N>
void Put(std::array<uint8_t, N>& field, const std::string& text) {
  // Text longer than the field is cut to N bytes, and text of exactly N bytes leaves no
  // terminating zero; shorter text is zero-padded.
  field.fill(0);
  std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
}

std::optional<TestDatabase> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The whole file is read into memory, because the layout's ranges are offsets into these bytes.
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  const auto layout = DatabaseReader::Parse(Bytes(file), file.size());
  if (!layout) return std::nullopt;
  const DatabaseHeader& h = layout->header;
  TestDatabase db;
  // The name stops at its first zero byte, or takes the whole field if there is none; type and
  // creator below keep every byte of their fields.
  db.name.assign(h.name.begin(), std::find(h.name.begin(), h.name.end(), 0));
  db.type.assign(h.type.begin(), h.type.end());
  db.creator.assign(h.creator.begin(), h.creator.end());
  db.version = h.version;
  db.attributes = h.attributes;
  // Each range is cut from the file's bytes by its start and size.
  auto slice = [&](const hotsync::ByteRange& r) { return file.substr(r.begin, r.size()); };
  db.appInfo = slice(layout->appInfo);
  db.sortInfo = slice(layout->sortInfo);
  for (const auto& r : layout->records)
    db.records.push_back({r.attributes, r.uniqueID, slice(r.data)});
  return db;
}

}  // namespace

TestDatabase Database(std::string name, std::vector<TestRecord> records) {
  TestDatabase db;
  db.name = std::move(name);
  db.records = std::move(records);
  return db;
}

void PutDatabase(const std::string& folder, const TestDatabase& db) {
  DatabaseHeader h;
  Put(h.name, db.name);
  Put(h.type, db.type);
  Put(h.creator, db.creator);
  h.version = db.version;
  h.attributes = db.attributes;
  // A fixed date, so the bytes written don't depend on when the test runs.
  h.creationDate = h.modificationDate = 3'000'000'000u;
  std::vector<DatabaseWriter::Record> records;
  for (const TestRecord& r : db.records) {
    records.push_back({r.attributes, r.id, Bytes(r.data)});
    // The seed ends no lower than the largest record id, so ids given out later can't clash with
    // the records written here.
    h.uniqueIDSeed = std::max(h.uniqueIDSeed, r.id);
  }
  const DatabaseWriter writer(h, Bytes(db.appInfo), Bytes(db.sortInfo), std::move(records),
                              DatabaseWriter::Placement::Packed);
  const std::vector<uint8_t> bytes = writer.Bytes();
  std::ofstream out(std::filesystem::path(folder) / hotsync::DatabaseFileName(db.name),
                    std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // The stream's failure state persists, so this single check also catches a file that couldn't be
  // opened or a write that failed.
  if (!out.flush()) throw std::runtime_error("can't write a test database into " + folder);
}

std::optional<TestDatabase> GetDatabase(const std::string& folder, const std::string& name) {
  auto db = ReadFile(std::filesystem::path(folder) / hotsync::DatabaseFileName(name));
  // A file found under the encoded name whose header holds another name counts as no database.
  if (db && db->name == name) return db;
  return std::nullopt;
}

std::vector<std::string> DatabaseNames(const std::string& folder) {
  std::vector<std::string> names;
  // Throws if the folder doesn't exist, unlike HiddenFiles.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    // Dot-named files are skipped, and unreadable .pdb files too; the names returned come from the
    // headers, not from the file names.
    if (file.starts_with('.') || !file.ends_with(".pdb")) continue;
    if (auto db = ReadFile(entry.path())) names.push_back(db->name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> HiddenFiles(const std::string& folder) {
  std::vector<std::string> files;
  // Without this check, the recursive iterator would throw on a missing folder.
  if (!std::filesystem::exists(folder)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Directories are never listed, but the walk still enters hidden ones; a file inside them is
    // listed only if its own name starts with a dot.
    if (entry.is_directory() || !name.starts_with('.') || name == hotsync::kRunLockFileName)
      continue;
    files.push_back(std::filesystem::relative(entry.path(), folder).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace brevora::testing
