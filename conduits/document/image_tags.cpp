/*
 * Finds the src values of img tags in HTML text and turns a reference into a path inside the image
 * folder and a short record name. Matching is ASCII case-insensitive through FindNoCase, which
 * lowers only the text side, so every searched word must be given in lowercase. FindImageTags
 * scans tag by tag and hands SourceOf the text between "<img" and the next ">". PicturePath and
 * PictureName work on one reference each and do not depend on the scan.
 */
#include "conduits/document/image_tags.h"

#include <algorithm>

#include "formats/document/database_format.h"
#include "platform/fs/paths.h"

namespace brevora::scriv {
namespace {

// Lowers only ASCII A to Z; other bytes, including non-ASCII ones, compare as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the text byte is lowered, so `word` must already be lowercase to match in any case.
std::size_t FindNoCase(std::string_view text, std::string_view word, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  const auto it =
      std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), word.begin(),
                  word.end(), [](char a, char b) { return Lower(a) == b; });
  return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The quoted value of the src attribute inside a tag's text.
std::optional<std::string> SourceOf(std::string_view tag) {
  // Each "src" occurrence is tried in turn; a rejected one resumes the search one byte later.
  for (std::size_t at = FindNoCase(tag, "src", 0); at != std::string_view::npos;
       at = FindNoCase(tag, "src", at + 1)) {
    // The tag text starts right after "<img", so "<imgsrc=..." is skipped as well.
    if (at == 0 || !IsBlank(tag[at - 1])) continue;  // part of another attribute's name
    std::size_t i = at + 3;
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    // Blanks are allowed on both sides of the "=", as in src = "a.png".
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    // Single-quoted or unquoted values are not read; the loop moves to a later "src".
    if (i >= tag.size() || tag[i] != '"') continue;
    const std::size_t close = tag.find('"', i + 1);
    // An unclosed quote ends this tag with no value rather than trying later matches.
    if (close == std::string_view::npos) return std::nullopt;
    // src="" yields an empty string, which is still returned.
    return std::string(tag.substr(i + 1, close - i - 1));
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> FindImageTags(std::string_view html) {
  std::vector<std::string> sources;
  std::size_t at = FindNoCase(html, "<img", 0);
  while (at != std::string_view::npos) {
    // The tag ends at its first ">", even one inside a quoted value, which cuts that value off.
    const std::size_t close = html.find('>', at);
    // An "<img" with no ">" after it ends the whole scan.
    if (close == std::string_view::npos) break;
    if (auto source = SourceOf(html.substr(at + 4, close - at - 4)))
      sources.push_back(std::move(*source));
    // The scan resumes after this tag, so a tag's text is never searched twice.
    at = FindNoCase(html, "<img", close + 1);
  }
  return sources;
}

std::optional<std::string> PicturePath(std::string_view imageFolder, std::string_view reference) {
  // Empty references and any with a colon are refused before building a path.
  if (reference.empty() || reference.find(':') != std::string_view::npos) return std::nullopt;
  std::string path(imageFolder);
  std::size_t start = 0;
  while (true) {
    std::size_t end = start;
    while (end < reference.size() && !fs::IsSeparator(reference[end])) ++end;
    const std::string_view part = reference.substr(start, end - start);
    // Every part, including an empty one from "a//b" or a trailing separator, must pass
    // IsPlainName or the whole reference is refused.
    if (!fs::IsPlainName(part)) return std::nullopt;
    // "a/b.png" joins "a" then "b.png" onto the folder, one part at a time.
    path = fs::JoinPath(path, part);
    if (end == reference.size()) break;
    start = end + 1;
  }
  return path;
}

std::string PictureName(std::string_view reference) {
  // A "/" wins over a backslash: "x/y\z.png" gives "y\z.png", while "a\c.png" gives "c.png".
  std::size_t cut = reference.rfind('/');
  if (cut == std::string_view::npos) cut = reference.rfind('\\');
  std::string name(cut == std::string_view::npos ? reference : reference.substr(cut + 1));
  // Cut in bytes, so a multibyte character at the limit may be split.
  if (name.size() > formats::document::kMaxPictureNameLength)
    name.resize(formats::document::kMaxPictureNameLength);
  return name;
}

}  // namespace brevora::scriv
