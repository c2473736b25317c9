/*
 * Describes the document conduit to the framework: a Product of names and codes whose classes make
 * the handheld database for a version, read a desktop file's header, make a DocumentCopy and make
 * the converter bridge. A DocumentCopy carries one document through its local_ desktop document:
 * LoadDesktop fills local_ for WriteHandheld, while LoadHandheld fills local_ and header_ for
 * WriteDesktop, FinishHandheld and WrittenLink. ReadDocumentHeader reads a prefix of the file
 * first and the whole file, bounded, only when the prefix held no header.
 */
#include "conduits/document/scriv_product.h"

#include <cmath>

#include "conduits/document/desktop_document.h"
#include "conduits/document/handheld_document.h"
#include "conduits/document/scv_reader.h"
#include "conduits/framework/conduit_log.h"
#include "conduits/framework/converter_bridge.h"
#include "formats/document/database_format.h"
#include "formats/document/scv_format.h"
#include "hotsync/sync_manager.h"
#include "platform/error/error.h"
#include "platform/fs/files.h"
#include "platform/time/dates.h"

namespace brevora::scriv {

using conduit::CopyStep;
using conduit::DesktopHeader;
using conduit::LinkInfo;
using conduit::ProductDatabase;

namespace {

namespace doc_format = formats::document;
// Converts link dates between whole seconds (stored) and day counts (LinkInfo and NowVbDate).
constexpr double kSecondsPerDay = 86400.0;
// Lines 1 to 8 fit here in any file the desktop program writes.
constexpr std::size_t kHeaderPrefix = 64 * 1024;

// Only versions 3, 4 and 5 are copied in either direction.
bool CopiedVersion(uint16_t version) { return version >= 3 && version <= 5; }

// The file's bytes for its header: the first kHeaderPrefix, or all of it
// (bounded) when `whole`.
std::optional<std::string> HeaderBytes(const std::string& path, bool whole, uint64_t& size) {
  // Only an AutomationError from opening or reading becomes nullopt; other exceptions leave the
  // function.
  try {
    const fs::InputFile file(path);
    // The size is set even when only the prefix is read, so the caller can tell whether a second
    // read could help.
    size = file.Size();
    const uint64_t want =
        whole ? std::min<uint64_t>(size, doc_format::kMaxDesktopFile) : kHeaderPrefix;
    const std::vector<uint8_t> bytes = file.Read(0, static_cast<std::size_t>(want));
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  } catch (const AutomationError&) {
    return std::nullopt;
  }
}

class DocumentCopy : public conduit::ProductCopy {
 public:
  // The version is checked before the file is opened, so a refused version costs no read.
  CopyStep LoadDesktop(const std::string& path, uint16_t version, std::string& problem) override {
    if (!CopiedVersion(version)) {
      problem = conduit::LoggedPath(path) + ": " + kUnrecognizedVersion;
      return CopyStep::Refused;
    }
    switch (local_.OpenPath(path)) {
      case DesktopDocument::OpenResult::Opened:
        break;
      // Unlike TooLarge, an open failure sets no problem text.
      case DesktopDocument::OpenResult::Failed:
        return CopyStep::OpenFailed;
      case DesktopDocument::OpenResult::TooLarge:
        problem =
            conduit::LoggedPath(path) + ": the file is larger than a handheld document can be.";
        return CopyStep::Refused;
    }
    std::string why;
    if (!local_.ReadDocument(why)) {
      problem = conduit::LoggedPath(path) + ": " + why;
      return CopyStep::Refused;
    }
    return CopyStep::Done;
  }

  CopyStep WriteHandheld(ProductDatabase& handheld) override {
    // Any database that is not a HandheldDocumentDatabase, or a class derived from it, is a device
    // failure.
    auto* db = dynamic_cast<HandheldDocumentDatabase*>(&handheld);
    if (db == nullptr) return CopyStep::DeviceFailed;
    // A failed write returns at once, leaving the modified flag and the header untouched.
    if (const CopyStep written = local_.WriteToDevice(*db); written != CopyStep::Done)
      return written;
    // The modified flag is cleared and the header copied before WriteAppInfo, whose failure alone
    // decides the result.
    db->ClearModified();
    db->CopyHeaderFrom(local_.document().header);
    return db->WriteAppInfo() ? CopyStep::Done : CopyStep::DeviceFailed;
  }

  CopyStep LoadHandheld(ProductDatabase& handheld, std::string& problem) override {
    auto* db = dynamic_cast<HandheldDocumentDatabase*>(&handheld);
    if (db == nullptr) return CopyStep::DeviceFailed;
    if (!CopiedVersion(db->version())) {
      problem = kUnrecognizedVersion;
      return CopyStep::Refused;
    }
    // header_ is filled only here, so WrittenLink reports nothing for a desktop-to-handheld copy.
    db->CopyHeaderTo(header_);
    // A linked office document is written from the new desktop file: the link
    // takes the file's time.
    if (!header_.linkPath.empty())
      header_.linkDate = static_cast<uint32_t>(std::llround(dates::NowVbDate() * kSecondsPerDay));
    local_.WriteHeader(header_);
    std::string why;
    // CopyDocument fills local_; only a refusal gets a problem text, and every other result passes
    // through unchanged.
    const CopyStep read = db->CopyDocument(local_, why);
    if (read == CopyStep::Refused)
      problem = "the handheld's copy was left as it is on both sides: " + why;
    return read;
  }

  bool WriteDesktop(fs::AtomicFile& out) override {
    // local_'s bytes are written as they stand, and the result is always true.
    out.Write(local_.Bytes());
    return true;
  }

  CopyStep FinishHandheld(ProductDatabase& handheld) override {
    handheld.ClearModified();
    // A failed app-info write is the only case reported as a device failure.
    return handheld.WriteAppInfo() ? CopyStep::Done : CopyStep::DeviceFailed;
  }

  // nullopt unless LoadHandheld read a valid header that names a linked file.
  std::optional<LinkInfo> WrittenLink() const override { return LinkOf(header_); }

 private:
  DesktopDocumentWithImages local_;
  DesktopDocumentHeader header_;
};

class DocumentClasses : public conduit::ConduitClasses {
 public:
  // Every version is listed through HandheldDocumentDatabase (its block says whether
  // the conduit knows the document); version 5 is HandheldDocumentDatabaseV5's.
  std::unique_ptr<ProductDatabase> HandheldFor(uint16_t version) const override {
    // Only the current database version gets the V5 class; every other version goes to the base
    // class with its number.
    if (version == doc_format::kDatabaseVersion)
      return std::make_unique<HandheldDocumentDatabaseV5>();
    return std::make_unique<HandheldDocumentDatabase>(version);
  }
  // New handheld databases are always made in the V5 form.
  std::unique_ptr<ProductDatabase> NewestHandheld() const override {
    return std::make_unique<HandheldDocumentDatabaseV5>();
  }
  std::optional<DesktopHeader> ReadDesktopHeader(const std::string& path) const override {
    return ReadDocumentHeader(path);
  }
  std::unique_ptr<conduit::ProductCopy> MakeCopy() const override {
    return std::make_unique<DocumentCopy>();
  }
  // The desktop program's document converter, reached by its ProgID.
  std::unique_ptr<conduit::ConverterBridge> MakeBridge() const override {
    using conduit::AutomationConverterBridge;
    return std::make_unique<AutomationConverterBridge>(AutomationConverterBridge::Names{
        "TabulynPC.SDK_Document", "DOCToSCVExt_Sync", "SCVToDOCExt_Sync", "Refresh"});
  }
};

}  // namespace

// A header without its later lines (valid false) gives no link, even if linkPath is set; 129600
// stored seconds become 1.5 days.
std::optional<LinkInfo> LinkOf(const DesktopDocumentHeader& header) {
  if (!header.valid || header.linkPath.empty()) return std::nullopt;
  return LinkInfo{header.linkPath, header.linkMethod, header.linkOption,
                  header.linkDate / kSecondsPerDay};
}

std::optional<DesktopHeader> ReadDocumentHeader(const std::string& path) {
  uint64_t size = 0;
  // Reading the prefix first avoids loading a large document only to learn its header.
  auto bytes = HeaderBytes(path, false, size);
  if (!bytes) return std::nullopt;
  std::string problem;
  auto header = ScvReader(*bytes).ReadHeader(problem);
  // The whole file is reread only when the prefix failed and the file is larger than what was
  // read; a file that fit wholly in the prefix is not read twice.
  if (!header && size > bytes->size()) {
    bytes = HeaderBytes(path, true, size);
    if (!bytes) return std::nullopt;
    header = ScvReader(*bytes).ReadHeader(problem);
  }
  if (!header) return std::nullopt;
  DesktopHeader desktop;
  desktop.modified = header->header.modified;
  desktop.version = header->header.version;
  // LinkOf gives nullopt for a header without its later lines.
  desktop.link = LinkOf(header->header);
  // A file without a header is all text: modified, with no line to clear.
  desktop.modifiedLine = header->hasHeader;
  return desktop;
}

const conduit::Product& ScrivaneProduct() {
  // classes outlives every use of product, which keeps a pointer to it; both are built on the
  // first call only.
  static const DocumentClasses classes;
  static const conduit::Product product = [] {
    conduit::Product p;
    p.name = "Scrivane";
    p.registryKey = "Software\\Orvanex\\Scrivane";
    p.creator = hotsync::SyncCode(doc_format::kDocCreator);
    p.type = hotsync::SyncCode(doc_format::kDocType);
    p.version = formats::document::kDatabaseVersion;
    p.mainDatabase = "Scrivane Key";
    p.mainCreator = hotsync::SyncCode(doc_format::kDocCreator);
    p.mainType = hotsync::SyncCode("Keys");
    p.reservedNames = {"Unnamed"};
    p.extension = ".scv";
    p.minimumHandheldVersion = 0;
    p.unnamedCategoryIsFirst = true;
    p.registersWithSyncManager = true;
    // Names holding any of these characters are refused, the same ones listed in
    // badHandheldNameText.
    p.refusedNameCharacters = "/\\?*|\":";
    p.officeExtensions = {".doc"};
    p.ownFolders = {"scriv_temp"};
    p.badHandheldNameText =
        "This document has invalid characters in its' name (/\\?*|\":) -- Please rename on device "
        "and resync.";
    p.applyErrorPrefix = "Sync did not complete successfully because of this error: ";
    p.applyErrorSuffix = ".\r\n Please synchronize again.";
    p.classes = &classes;
    return p;
  }();
  return product;
}

}  // namespace brevora::scriv
