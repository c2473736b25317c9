/*
 * Converts between desktop text files and a handheld database holding one record. A desktop file
 * is read whole and parsed by ParseHeader into a modified flag, a version and a link line. The
 * link line and the body then become the handheld record. A handheld record is checked only by its
 * first line. TextCopy keeps one ParsedFile between a Load call and the Write call that uses it,
 * so a load must come first. TextClasses hands out databases, copies and bridges for the Product
 * that TextTestProduct builds once. The bridge is whichever one a test put in the TestBridge
 * static.
 */
#include "conduits/framework/test_conduit/text_conduit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "conduits/framework/conduit_log.h"
#include "conduits/framework/modified_line.h"
#include "hotsync/sync_manager.h"
#include "platform/fs/files.h"
#include "platform/text/line_reader.h"

namespace brevora::texttest {

using conduit::ConverterBridge;
using conduit::CopyStep;
using conduit::DesktopHeader;
using conduit::LinkInfo;
using conduit::ProductDatabase;

namespace {

constexpr std::size_t kMaxRecord = 0xFFFF;
// The read limit passed to fs::ReadFileUpTo: 1,048,576 bytes.
constexpr uint64_t kMaxFile = 1 << 20;

// Holds the bridge InstallTestBridge sets and is empty until then. Every TextClasses::MakeBridge
// reads this one function-local static.
std::shared_ptr<ConverterBridge>& TestBridge() {
  static std::shared_ptr<ConverterBridge> bridge;
  return bridge;
}

// The next line of `text` (without LF or CR LF, as the conduits' desktop
// files end lines), `text` then what follows it; false when none is left.
bool NextLine(std::string_view& text, std::string_view& line) {
  // A fresh reader is made for each call. Position() is then cut from the front of `text`, so the
  // next call reads the line after this one.
  text::LineReader lines(text, text::kDesktopLines);
  const auto next = lines.Next();
  if (!next) return false;
  line = *next;
  text.remove_prefix(lines.Position());
  return true;
}

template <class T>
std::optional<T> Number(std::string_view digits) {
  T value{};
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return value;
}

// "-" (no link) or "link <method> <option> <seconds> <path>"; nullopt when neither.
std::optional<std::optional<LinkInfo>> ParseLink(std::string_view line) {
  // The outer optional is empty when the line is malformed. The inner one is empty when the line
  // is "-" and the file has no link.
  if (line == "-") return std::optional<LinkInfo>();
  if (!line.starts_with("link ")) return std::nullopt;
  line.remove_prefix(5);
  // The three numeric fields each end at a space. Everything after the third space, spaces
  // included, is the path.
  std::string_view fields[3];
  for (auto& field : fields) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    field = line.substr(0, space);
    line.remove_prefix(space + 1);
  }
  const auto method = Number<int32_t>(fields[0]);
  const auto option = Number<int32_t>(fields[1]);
  const auto seconds = Number<int64_t>(fields[2]);
  // Method and option must be 0 to 3, seconds not negative, and the path not empty. "link 1 2
  // 172800 a b.txt" gives method 1, option 2 and path "a b.txt".
  if (!method || !option || !seconds || *method < 0 || *method > 3 || *option < 0 || *option > 3 ||
      *seconds < 0 || line.empty()) {
    return std::nullopt;
  }
  // Seconds are kept as days: 172800 / 86400 gives 2.0, and 43200 gives 0.5.
  return std::optional<LinkInfo>(
      LinkInfo{std::string(line), *method, *option, static_cast<double>(*seconds) / 86400.0});
}

struct ParsedFile {
  DesktopHeader header;
  std::string record;  // line 3 and the body
};

// The header of the desktop file's text (its first three lines); `linkLine`
// and `body` then hold line 3 and what follows it, the handheld record's text.
// `problem` names the line that is wrong.
std::optional<DesktopHeader> ParseHeader(std::string_view text, const std::string& path,
                                         std::string_view& linkLine, std::string_view& body,
                                         std::string& problem) {
  DesktopHeader header;
  std::string_view line;
  // Each line is read only if the one before it parsed. A missing line and a malformed one get the
  // same problem text.
  const auto flag = NextLine(text, line) ? conduit::ParseModifiedLine(line) : std::nullopt;
  if (!flag) {
    problem = conduit::LoggedPath(path) + ", line 1: not a modified line.";
    return std::nullopt;
  }
  header.modified = *flag;
  // Only versions 1 to kCurrentVersion pass, so "0" and "3" are refused.
  const auto version = NextLine(text, line) ? Number<uint16_t>(line) : std::nullopt;
  if (!version || *version < 1 || *version > kCurrentVersion) {
    problem = conduit::LoggedPath(path) + ", line 2: not a version of this format.";
    return std::nullopt;
  }
  header.version = *version;
  const auto link = NextLine(text, linkLine) ? ParseLink(linkLine) : std::nullopt;
  if (!link) {
    problem = conduit::LoggedPath(path) + ", line 3: not a link line.";
    return std::nullopt;
  }
  header.link = *link;
  // The record, line 3 and the body joined by a line end, must fit the handheld.
  if (linkLine.size() + 1 + text.size() > kMaxRecord) {
    problem = conduit::LoggedPath(path) + ": the text is too long for the handheld.";
    return std::nullopt;
  }
  // `linkLine` and `body` are views into the caller's text and stay valid only while it does.
  body = text;
  return header;
}

// The desktop file's text; `problem` names the line that is wrong.
std::optional<ParsedFile> ParseFile(std::string_view text, const std::string& path,
                                    std::string& problem) {
  std::string_view linkLine;
  std::string_view body;
  auto header = ParseHeader(text, path, linkLine, body, problem);
  if (!header) return std::nullopt;
  ParsedFile parsed;
  parsed.header = std::move(*header);
  parsed.record.reserve(linkLine.size() + 1 + body.size());
  parsed.record.append(linkLine).append(1, '\n').append(body);
  return parsed;
}

// The file's bytes, read once; nullopt when it can't be read or is larger
// than kMaxFile.
std::optional<std::string> ReadText(const std::string& path) {
  // Any exception the read throws becomes nullopt.
  try {
    return fs::ReadFileUpTo(path, kMaxFile);
  } catch (...) {
    return std::nullopt;
  }
}

class TextCopy : public conduit::ProductCopy {
 public:
  CopyStep LoadDesktop(const std::string& path, uint16_t, std::string& problem) override {
    const auto text = ReadText(path);
    if (!text) {
      conduit::LogFileError("Could not open " + conduit::LoggedPath(path) + "...skipping.\n");
      return CopyStep::OpenFailed;
    }
    auto parsed = ParseFile(*text, path, problem);
    if (!parsed) return CopyStep::Refused;
    // The body is read only now: a NUL byte in it is bad data the header
    // reading does not see.
    if (const std::size_t nul = text->find('\0'); nul != std::string::npos) {
      const auto line =
          std::count(text->begin(), text->begin() + static_cast<std::ptrdiff_t>(nul), '\n') + 1;
      problem = conduit::LoggedPath(path) + ", line " + std::to_string(line) +
                ": a NUL byte in the text.";
      return CopyStep::Refused;
    }
    file_ = std::move(*parsed);
    return CopyStep::Done;
  }

  CopyStep WriteHandheld(ProductDatabase& db) override {
    conduit::RecordDatabase::Record record;
    // The record goes into the category held in byte 0 of the block.
    record.category = db.GetCategoryID();
    record.data.assign(file_.record.begin(), file_.record.end());
    // The modified byte is cleared first, so the block that gets written says unmodified. Because
    // of `&&`, the block is written only after the record write succeeds.
    db.ClearModified();
    return db.WriteRecord(record) && db.WriteAppInfo() ? CopyStep::Done : CopyStep::DeviceFailed;
  }

  // The database must hold exactly one record. A failed count or read gives DeviceFailed; any
  // other count is Refused, with the count named.
  CopyStep LoadHandheld(ProductDatabase& db, std::string& problem) override {
    const auto count = db.RecordCount();
    if (!count) return CopyStep::DeviceFailed;
    if (*count != 1) {
      problem = "the handheld's copy holds " + std::to_string(*count) + " records, not one.";
      return CopyStep::Refused;
    }
    const auto record = db.ReadRecord(0);
    if (!record) return CopyStep::DeviceFailed;
    std::string_view data(reinterpret_cast<const char*>(record->data.data()), record->data.size());
    std::string_view line;
    const auto link = NextLine(data, line) ? ParseLink(line) : std::nullopt;
    if (!link) {
      problem = "the handheld's copy, record 0: not a link line.";
      return CopyStep::Refused;
    }
    // The handheld has no modified line or version line, so the header is made up as not modified
    // and current version. file_.record keeps the whole record, link line included.
    file_.header = {false, kCurrentVersion, *link};
    file_.record.assign(record->data.begin(), record->data.end());
    return CopyStep::Done;
  }

  bool WriteDesktop(fs::AtomicFile& out) override {
    out.Write("0\n" + std::to_string(kCurrentVersion) + "\n" + file_.record);
    return true;
  }

  CopyStep FinishHandheld(ProductDatabase& db) override {
    // Changes only the block: clears the modified byte and writes the block, leaving the record as
    // it is.
    db.ClearModified();
    return db.WriteAppInfo() ? CopyStep::Done : CopyStep::DeviceFailed;
  }

  // The link of whichever file was loaded last, from either side.
  std::optional<LinkInfo> WrittenLink() const override { return file_.header.link; }

 private:
  ParsedFile file_;
};

// The installed test bridge, shared.
class SharedBridge : public ConverterBridge {
 public:
  // Forwards every call to the installed bridge. Each MakeBridge call gets a new unique_ptr, while
  // ownership of the installed bridge stays shared with TestBridge.
  explicit SharedBridge(std::shared_ptr<ConverterBridge> bridge) : bridge_(std::move(bridge)) {}
  bool OfficeToDesktop(const std::string& office, const std::string& desktop,
                       const std::string& options) override {
    return bridge_->OfficeToDesktop(office, desktop, options);
  }
  bool DesktopToOffice(const std::string& desktop, const std::string& office,
                       const std::string& options) override {
    return bridge_->DesktopToOffice(desktop, office, options);
  }

 private:
  std::shared_ptr<ConverterBridge> bridge_;
};

class TextClasses : public conduit::ConduitClasses {
 public:
  std::unique_ptr<ProductDatabase> HandheldFor(uint16_t version) const override {
    // Versions outside 1 to kCurrentVersion have no database class, so the result is nullptr.
    if (version < 1 || version > kCurrentVersion) return nullptr;
    return std::make_unique<TextDatabase>(version);
  }
  std::unique_ptr<ProductDatabase> NewestHandheld() const override {
    return std::make_unique<TextDatabase>(kCurrentVersion);
  }
  std::optional<DesktopHeader> ReadDesktopHeader(const std::string& path) const override {
    const auto text = ReadText(path);
    if (!text) return std::nullopt;
    std::string_view linkLine;
    std::string_view body;
    std::string problem;
    // Runs the full header check, record size included, but drops the problem text.
    return ParseHeader(*text, path, linkLine, body, problem);
  }
  std::unique_ptr<conduit::ProductCopy> MakeCopy() const override {
    return std::make_unique<TextCopy>();
  }
  std::unique_ptr<ConverterBridge> MakeBridge() const override {
    // nullptr when no test has installed a bridge.
    if (!TestBridge()) return nullptr;
    return std::make_unique<SharedBridge>(TestBridge());
  }
};

}  // namespace

// Uses creator "TxtT" and type "Text", the same codes TextTestProduct registers.
TextDatabase::TextDatabase(uint16_t version)
    : ProductDatabase(hotsync::SyncCode("TxtT"), hotsync::SyncCode("Text"), version) {}

bool TextDatabase::ReadState() {
  const auto bytes = ReadAppInfoBlock();
  // The block must be exactly 4 bytes. Any other size returns false and leaves block_ as it was.
  if (!bytes || bytes->size() != block_.size()) return false;
  std::copy(bytes->begin(), bytes->end(), block_.begin());
  return true;
}

bool TextDatabase::WriteAppInfo() {
  return WriteAppInfoBlock(std::vector<uint8_t>(block_.begin(), block_.end()));
}

void InstallTestBridge(std::shared_ptr<ConverterBridge> bridge) {
  TestBridge() = std::move(bridge);
}

const conduit::Product& TextTestProduct() {
  // `classes` is a function-local static, so the pointer stored in p.classes stays valid for the
  // whole process.
  static const TextClasses classes;
  static const conduit::Product product = [] {
    conduit::Product p;
    p.name = "TextTest";
    p.registryKey = "Software\\Brevora\\TextTest";
    p.creator = hotsync::SyncCode("TxtT");
    p.type = hotsync::SyncCode("Text");
    p.version = kCurrentVersion;
    p.mainDatabase = "MainTextTestDB";
    p.mainCreator = hotsync::SyncCode("TxtT");
    p.mainType = hotsync::SyncCode("Main");
    p.oldMainDatabase = "OldTextTestDB";
    p.reservedNames = {"TextTest1DB"};
    p.extension = kExtension;
    // The minimum is set to the current version, so version 1 counts as below it.
    p.minimumHandheldVersion = kCurrentVersion;
    p.registersWithSyncManager = true;
    p.officeExtensions = {".txt"};
    p.classes = &classes;
    return p;
  }();
  return product;
}

}  // namespace brevora::texttest
