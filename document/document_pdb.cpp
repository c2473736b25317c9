// The suite's handheld document database and PalmDOC databases. The databases
// are built and read by DocDatabaseWriter/Reader and PalmDocWriter/Reader; here
// the model's fields go in and come out. Each reader hands the other kind of
// database to the other.
#include "document/document_storage.h"

#include "core/handheld_database.h"
#include "document/doc_db_reader.h"
#include "document/doc_db_writer.h"
#include "document/document_errors.h"
#include "document/handheld_document.h"
#include "document/palmdoc_db_reader.h"
#include "document/palmdoc_db_writer.h"
#include "formats/document/database_format.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/paths.h"

namespace brevora::doc {

namespace doc_format = formats::document;

namespace {

constexpr const char* kUnrecognizedType =
    "Unrecognized PDB type.  Only PDB files in DOC format are supported.";

[[noreturn]] void RaiseTypeError(const char* source, std::string_view file) {
  RaiseError(
      kWrapError, source,
      "Could not open Document '" + fs::WithSlashes(file) + "'." + kCrLf + kUnrecognizedType);
}

HandheldFields FieldsForWriting(const DocumentModel& model, std::string databaseName) {
  HandheldFields fields;
  fields.name = std::move(databaseName);
  fields.version = model.version;
  fields.editable = model.header.editable;
  fields.compression = model.header.compression;
  fields.searchMode = model.header.searchMode;
  fields.databaseValue = model.header.databaseValue;
  fields.bookmarks = model.header.StoredBookmarks();
  return fields;
}

void ApplyHandheld(HandheldRead read, DocumentModel& model) {
  model.header.editable = read.fields.editable;
  model.header.compression = read.fields.compression;
  model.header.searchMode = read.fields.searchMode;
  model.header.databaseValue = read.fields.databaseValue;
  model.header.ReplaceBookmarks(read.fields.bookmarks);
  if (model.header.DocName.empty()) model.header.DocName = read.nameFromText;
  model.SetBlocks(std::move(read.blocks));
}

}  // namespace

// ---- The suite's handheld document database ----

void WriteDocumentDatabase(const DocumentModel& model, std::string_view file) {
  if (!model.blocks) RaiseRuntimeError(kObjectVariableNotSet);
  const HandheldFields fields =
      FieldsForWriting(model, DocDatabaseWriter::DatabaseName(model.header.DocName, file));
  const std::vector<std::string_view> texts = model.blocks->Texts();
  // The views point into the model's blocks, and the const model keeps them alive until Write
  // returns.
  DocDatabaseWriter(fields, texts).Write(file);
}

void ReadDocumentDatabase(const core::HandheldDatabase& db, std::string_view file,
                          DocumentModel& model) {
  // The hand-off comes before the try. An error from the PalmDOC reader therefore keeps its own
  // source and wrap text, and the test sees "Document.OpenFromDOCPDB" when palm.pdb is opened
  // through OpenFromPDB.
  if (db.Creator() == doc_format::kPalmDocCreator) return ReadPalmDocDatabase(db, file, model);
  try {
    if (db.Type() != doc_format::kDocType || db.Creator() != doc_format::kDocCreator) {
      // This is raised inside the try. The test expects this exact description back, so the catch
      // below lets it through as it is.
      RaiseTypeError("Document.OpenFromPDB", file);
    }
    ApplyHandheld(DocDatabaseReader(db).Read(), model);
  } catch (...) {
    // Reader failures land here. The test's missing-records file, opened through OpenFromDOCPDB,
    // arrives by the hand-off and leaves with this source and a description beginning "Unable to
    // open from PDB." CR LF.
    throw WrapOnce(CurrentError(), "Document.OpenFromPDB", "Unable to open from PDB.");
  }
}

// ---- PalmDOC ----

void WritePalmDocDatabase(const DocumentModel& model, std::string_view file) {
  if (!model.blocks) RaiseRuntimeError(kObjectVariableNotSet);
  const HandheldFields fields =
      FieldsForWriting(model, PalmDocWriter::DatabaseName(model.header.DocName, file));
  const std::vector<std::string_view> texts = model.blocks->Texts();
  PalmDocWriter(fields, texts).Write(file);
}

void ReadPalmDocDatabase(const core::HandheldDatabase& db, std::string_view file,
                         DocumentModel& model) {
  // This mirrors the hand-off in ReadDocumentDatabase and also comes before the try, so the suite
  // reader's source and wrap text reach the caller unchanged.
  if (db.Creator() == doc_format::kDocCreator) return ReadDocumentDatabase(db, file, model);
  try {
    if (db.Type() != doc_format::kPalmDocType || db.Creator() != doc_format::kPalmDocCreator) {
      RaiseTypeError("Document.OpenFromDOCPDB", file);
    }
    ApplyHandheld(PalmDocReader(db).Read(), model);
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.OpenFromDOCPDB", "Unable to open from DOC PDB.");
  }
}

}  // namespace brevora::doc
