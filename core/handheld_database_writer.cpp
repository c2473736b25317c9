/*
 * Turns a HandheldDatabase into a hotsync::DatabaseWriter and copies the planned layout back into
 * the database. The constructor builds the header from the database's fields, narrowing each to
 * the file's width and raising a modification date that lies below the creation date. It gathers
 * the records as views of their data and lets the writer plan the layout and refuse what the file
 * cannot hold. WriteTo stores the planned count, block offsets and record offsets into the
 * database, then streams the bytes to the output.
 */
#include "core/handheld_database_writer.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "core/handheld_database.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::core {
namespace {

// A view of the string's bytes, valid only while the string stays unchanged; nothing is copied.
std::span<const uint8_t> Bytes(const std::string& s) {
  return std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

uint16_t U16(const BigEndian16& w) { return static_cast<uint16_t>(w.Value()); }
uint32_t U32(const BigEndian32& d) { return static_cast<uint32_t>(d.Value()); }

}  // namespace

HandheldDatabaseWriter::HandheldDatabaseWriter(HandheldDatabase& db) : db_(db) {
  hotsync::DatabaseHeader h;
  h.name = db.name_;
  h.attributes = U16(db.attributes_);
  h.version = U16(db.version_);
  h.creationDate = U32(db.creationDate_);
  h.modificationDate = std::max(U32(db.modificationDate_), h.creationDate);
  h.backupDate = U32(db.lastBackupDate_);
  h.modificationNumber = U32(db.modificationNumber_);
  h.type = db.type_;
  h.creator = db.creator_;
  h.uniqueIDSeed = U32(db.uniqueIDSeed_);
  h.nextRecordListID = U32(db.nextRecordListID_);

  std::vector<hotsync::DatabaseWriter::Record> records;
  records.reserve(static_cast<std::size_t>(db.records_.Count()));
  bool emptySlot = false;
  for (const RecordRef& rec : db.records_) {
    if (!rec) {
      emptySlot = true;
      // A default entry keeps the list as long as Records, so the writer's count check sees every
      // slot.
      records.emplace_back();
      continue;
    }
    records.push_back({rec->Attributes(), static_cast<uint32_t>(rec->UniqueID()), rec->Data()});
  }
  // The writer refuses what the file cannot hold (6) before an empty slot is.
  writer_.emplace(h, Bytes(db.appInfoBlock_), Bytes(db.sortInfoBlock_), std::move(records),
                  hotsync::DatabaseWriter::Placement::Aligned);
  if (emptySlot) RaiseRuntimeError(kObjectVariableNotSet);
}

void HandheldDatabaseWriter::WriteTo(fs::AtomicFile& out) {
  HandheldDatabase& db = db_;
  const hotsync::DatabaseHeader& h = writer_->header();
  // Stores the possibly raised date back, so the database agrees with the file it writes.
  db.modificationDate_.SetValue(h.modificationDate);
  db.recordCount_.SetValue(h.numRecords);
  db.appInfoID_.SetValue(h.appInfoID);
  db.sortInfoID_.SetValue(h.sortInfoID);
  const std::vector<uint32_t>& offsets = writer_->dataOffsets();
  std::size_t i = 0;
  // Offsets follow the order of Records, and no slot is empty here, because the constructor raises
  // for one.
  for (const RecordRef& rec : db.records_) rec->DataOffset().SetValue(offsets[i++]);

  writer_->WriteTo([&](std::span<const uint8_t> piece) { out.Write(piece); });
}

}  // namespace brevora::core
