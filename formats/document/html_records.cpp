/*
 * Turns desktop document text into handheld record text and cuts it into records. DeviceText asks
 * IsHtml whether the text is already HTML. If it is, AppendLines only rewrites its line breaks as
 * line feeds. Otherwise AppendEscaped escapes each character through AppendHtmlChar and turns
 * breaks into <br>, and the result is wrapped in kHead and kTail. CutRecords slices the result
 * into views whose ends AdjustRecordEnd pulls back so no entity or tag is split, and those views
 * point into the caller's text, which must outlive them.
 */
#include "formats/document/html_records.h"

#include <algorithm>
#include <optional>

#include "formats/document/database_format.h"
#include "platform/text/line_reader.h"

namespace brevora::formats::document {
namespace {

constexpr std::string_view kHead = "<html><head></head><body>";
constexpr std::string_view kTail = "</body></html>";
constexpr std::size_t kEntityLookBack = 11;
constexpr std::size_t kTagLookBack = 349;

// Only ASCII capitals are folded; every other byte compares as it is.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text side is lowered, so `word` must already be lower case, as every word passed here
// is.
bool HoldsNoCase(std::string_view text, std::string_view word) {
  return std::search(text.begin(), text.end(), word.begin(), word.end(),
                     [](char a, char b) { return Lower(a) == b; }) != text.end();
}

// The position of the first of `mark` or `stop` met looking back from `end`
// over at most `count` bytes, when it is `mark`.
std::optional<std::size_t> OpenMark(std::string_view text, std::size_t end, std::size_t count,
                                    char mark, char stop) {
  // When end is less than count the window stops at index 0, so the scan never reads before the
  // text.
  const std::size_t from = end > count ? end - count : 0;
  // Scans from end - 1 downward: with end 3072 and count 11 it checks bytes 3071 down to 3061. A
  // stop met first means any mark before it is already closed.
  for (std::size_t i = end; i > from; --i) {
    const char c = text[i - 1];
    if (c == stop) return std::nullopt;
    if (c == mark) return i - 1;
  }
  return std::nullopt;
}

}  // namespace

bool IsHtml(std::string_view text) {
  // Only the first kTextRecordSize bytes are searched, so a marker deeper in the text does not
  // count.
  const std::string_view first = text.substr(0, kTextRecordSize);
  return HoldsNoCase(first, "<html") || HoldsNoCase(first, "<p") || HoldsNoCase(first, "<br");
}

namespace {

// A line break of the desktop file (CR LF, CR or LF, as its lines end) as
// the handheld's line feed: true at one, `i` then at its last byte.
bool LineBreakAt(std::string_view text, std::size_t& i) {
  const std::size_t length = text::LineBreakAt(text, i, text::LineEnds::CrLfOrCr);
  if (length == 0) return false;
  // Leaves i on the break's last byte so the caller's ++i steps past it, and a CR LF yields one
  // output character.
  i += length - 1;
  return true;
}

void AppendLines(std::string_view text, std::string& out) {
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size(); ++i) out += LineBreakAt(text, i) ? '\n' : text[i];
}

void AppendEscaped(std::string_view text, std::string& out) {
  // Reserves an eighth extra for escapes; the string still grows past that when needed.
  out.reserve(out.size() + text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (LineBreakAt(text, i)) {
      out += "<br>";
    } else {
      AppendHtmlChar(text[i], out);
    }
  }
}

}  // namespace

void AppendHtmlChar(char c, std::string& out) {
  switch (c) {
    case '\t':
      out += "    ";
      break;
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    default:
      out += c;
  }
}

std::string EscapeHtml(std::string_view text) {
  std::string out;
  AppendEscaped(text, out);
  return out;
}

std::string DeviceText(std::string_view desktopText) {
  std::string out;
  if (IsHtml(desktopText)) {
    AppendLines(desktopText, out);
    return out;
  }
  out = kHead;
  AppendEscaped(desktopText, out);
  out += kTail;
  return out;
}

std::size_t AdjustRecordEnd(std::string_view text, std::size_t end) {
  end = std::min(end, text.size());
  // An open entity is checked before an open tag. A mark at position 0 would leave the record
  // empty, so the given end is kept then. Example: an '&' at 3068 with no ';' in 3069 to 3071
  // gives 3068.
  if (const auto amp = OpenMark(text, end, kEntityLookBack, '&', ';')) return *amp > 0 ? *amp : end;
  if (const auto lt = OpenMark(text, end, kTagLookBack, '<', '>')) return *lt > 0 ? *lt : end;
  return end;
}

std::vector<std::string_view> CutRecords(std::string_view text) {
  std::vector<std::string_view> records;
  while (!text.empty()) {
    std::size_t size = text.size();
    // Only text longer than kTextRecordSize is adjusted, so a last piece that fits is taken whole.
    // The adjusted end is never 0 for a nonempty text, so each pass removes a prefix and the loop
    // ends.
    if (size > kTextRecordSize) size = AdjustRecordEnd(text, kTextRecordSize);
    records.push_back(text.substr(0, size));
    text.remove_prefix(size);
  }
  return records;
}

}  // namespace brevora::formats::document
