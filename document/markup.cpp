/*
 * Helpers for document markup: turning plain text into markup, stripping markup back to a name,
 * writing line breaks as CRLF, and cutting text into blocks or fixed fields without splitting a
 * tag or entity.
 */
#include "document/markup.h"

#include "core/text_cleanup.h"
#include "formats/document/html_records.h"

namespace brevora::doc::markup {

namespace {
constexpr std::string_view kFourBlanks = "    ";
}

std::string AddEscapeCodes(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (char c : input) {
    if (c == '\t') {
      out += kFourBlanks;
    } else {
      out += c;
    }
  }
  return out;
}

void PlainCharToMarkup(char c, std::string& out) {
  if (c == '\n') {
    out += "<br>";
  } else {
    formats::document::AppendHtmlChar(c, out);
  }
}

std::string EscapePlainText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Only the three markup characters go through PlainCharToMarkup; LF does not, so it is not
    // turned into <br> here.
    if (c == '&' || c == '<' || c == '>') {
      PlainCharToMarkup(c, out);
    } else {
      out += c;
    }
  }
  return out;
}

void LineBreakWriter::Append(std::string_view text, std::string& out) {
  for (char c : text) {
    // A CR seen last is completed with LF now, and if this character is that LF it is consumed, so
    // a CRLF stays one break. The flag outlives the call, so a CR ending one text and an LF
    // starting the next still give one CRLF.
    if (pendingCR_) {
      pendingCR_ = false;
      out += '\n';
      if (c == '\n') continue;
    }
    if (c == '\r') {
      out += c;
      pendingCR_ = true;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
}

void LineBreakWriter::Finish(std::string& out) {
  if (pendingCR_) out += '\n';
  pendingCR_ = false;
}

size_t PartialTagLength(std::string_view text) {
  // Scans back from the end: a '>' or ';' found first means the last markup is closed. A '<' or
  // '&' found first means the tail from it is unfinished, e.g. "ab<br" gives 3. An opener at index
  // 0 gives 0, so a block is never cut to nothing.
  for (size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c == '>' || c == ';') return 0;
    if (c == '<' || c == '&') return i == 0 ? 0 : text.size() - i;
  }
  return 0;
}

size_t CutPartialTag(std::string& text) {
  const size_t cut = PartialTagLength(text);
  text.resize(text.size() - cut);
  return cut;
}

std::string StripTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char closer = 0;  // the delimiter that ends the markup being skipped
  for (char c : text) {
    if (closer) {
      if (c == closer) closer = 0;
    } else if (c == '<') {
      closer = '>';
    } else if (c == '&') {
      closer = ';';
    } else {
      out += c;
    }
  }
  return out;
}

std::string FirstTextLine(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    // Keeps only codes 32 to 122, dropping tabs, characters above 'z' and bytes above 127. CR and
    // LF before any text are skipped; the first one after text ends the line.
    if (code >= 32 && code <= 122) {
      out += c;
    } else if ((c == '\r' || c == '\n') && !out.empty()) {
      break;
    }
  }
  return out;
}

std::string FixLength(std::string_view text, size_t n, bool firstLineOnly) {
  std::string_view head = text.substr(0, n);
  std::string field = core::Trim(firstLineOnly ? FirstTextLine(head) : std::string(head));
  // The trimmed text has at most n characters, so this always pads with at least one NUL; n = 15
  // gives a 16-byte field.
  field.resize(n + 1, '\0');
  return field;
}

std::vector<std::string> CutIntoBlocks(std::string_view text, size_t blockSize) {
  std::vector<std::string> blocks;
  while (!text.empty()) {
    std::string_view block = text.substr(0, blockSize);
    if (block.size() < text.size()) block.remove_suffix(PartialTagLength(block));
    blocks.emplace_back(block);
    text.remove_prefix(block.size());
  }
  return blocks;
}

std::string_view TrimNulls(std::string_view text) {
  const size_t end = text.find_last_not_of('\0');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string NameFromMarkup(std::string_view text) {
  const std::string stripped = StripTags(text);
  // Markup is stripped before the 31-character cut, so tags take no room from the name.
  return core::Trim(FirstTextLine(std::string_view(stripped).substr(0, 31)));
}

}  // namespace brevora::doc::markup
