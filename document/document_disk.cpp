// The desktop document file (.scv). Layout in formats/document/scv_format.h; the header is
// read by ScvHeaderReader and written by ScvWriter. Files are read whole and
// written whole, through a temporary file renamed over the target.
#include "document/document_storage.h"

#include "core/text_cleanup.h"
#include "document/body_reader.h"
#include "document/markup.h"
#include "document/scv_reader.h"
#include "document/scv_writer.h"
#include "platform/error/error.h"
#include "platform/fs/files.h"

namespace brevora::doc {

namespace {

// OpenRead: the whole file.
std::string OpenRead(std::string_view path) {
  try {
    // Reads the file in one piece and copies its bytes into a string, so the header reader and
    // body reader work on the same in-memory text.
    const std::vector<uint8_t> bytes = fs::ReadWholeFile(path);
    return std::string(bytes.begin(), bytes.end());
  } catch (...) {
    // Any failure goes through WrapOnce with this source; InitFromSCV on a missing file shows this
    // source to its caller.
    throw WrapOnce(CurrentError(), "Document.OpenRead", "Could not open for read.");
  }
}

ScvHeader ReadHeader(std::string_view file, const DocumentHeader& initial) {
  try {
    return ScvHeaderReader(file).Read(initial);
  } catch (...) {
    // The two trailing blanks are part of the message; the tests find it followed by the reader's
    // own error, such as a type mismatch.
    throw WrapOnce(CurrentError(), "Document.ReadHeader",
                   "This Document is corrupt or is not a Scrivane file.  ");
  }
}

void WriteHeader(ScvWriter& writer, const DocumentModel& model) {
  try {
    // The modified flag is written into the header, which is how a reopened document gets back the
    // flag it was saved with.
    writer.WriteHeader(model.header, model.isModified);
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.WriteHeader", "Could not write header.");
  }
}

// WriteDocument: the whole file, through a temporary file renamed over `path`.
void WriteDocumentBytes(std::string_view path, std::string_view bytes) {
  try {
    fs::AtomicWrite(path, bytes);
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.WriteDocument", "Could not write document.");
  }
}

}  // namespace

DocumentFileBytes ReadDocumentFileHeader(std::string_view file, DocumentModel& model) {
  DocumentFileBytes read{OpenRead(file), 0};
  const ScvHeader header = ReadHeader(read.bytes, model.header);
  // The model's header is replaced only after the whole header has parsed, so a corrupt file
  // leaves the model as it was.
  model.header = header.header;
  model.isModified = header.modified;
  read.textPosition = header.bodyPosition;
  return read;
}

void ReadDocumentBody(std::string_view body, bool asHtmlBreaks, DocumentModel& model) {
  std::vector<std::string> blocks = BodyReader(body, asHtmlBreaks).ReadBlocks();
  if (!blocks.empty() && model.header.DocName.empty()) {
    // Only the first 31 characters of the first block are used; their first line is then trimmed
    // and stripped of tags, and this assignment bypasses SetDocName's length check.
    const std::string_view head = std::string_view(blocks.front()).substr(0, kMaxNameLength);
    model.header.DocName = markup::StripTags(core::Trim(markup::FirstTextLine(head)));
  }
  // Even an empty body gives a collection with no blocks, not null ones.
  model.SetBlocks(std::move(blocks));
}

void ReadDocumentFileText(const DocumentFileBytes& file, DocumentModel& model) {
  ReadDocumentBody(std::string_view(file.bytes).substr(file.textPosition), false, model);
}

void WriteDocumentFile(const DocumentModel& model, std::string_view file) {
  ScvWriter writer;
  // The header goes into the in-memory writer first, so a value that cannot be written throws
  // before the file is touched.
  WriteHeader(writer, model);
  if (model.blocks) writer.WriteText(model.blocks->Texts());
  WriteDocumentBytes(file, writer.Bytes());
}

void RewriteDocumentFileHeader(const DocumentModel& model, std::string_view source,
                               std::string_view file) {
  try {
    // The header comes from the model and the text from `source`, which may be a different file
    // from `file`; the old header is parsed only to find where its body starts.
    const std::string old = OpenRead(source);
    const ScvHeader oldHeader = ReadHeader(old, model.header);
    ScvWriter writer;
    WriteHeader(writer, model);
    writer.CopyLines(std::string_view(old).substr(oldHeader.bodyPosition));
    WriteDocumentBytes(file, writer.Bytes());
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.UpdateHeader", "Could not update header.");
  }
}

}  // namespace brevora::doc
