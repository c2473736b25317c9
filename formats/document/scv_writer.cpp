/*
 * Builds an .scv file's bytes in out_ one line at a time, ending each with kLineEnd. Text fields
 * pass through Plain or Quoted so that no field can end a line early or carry a quote of its own.
 * WriteHead works out the date line before it writes anything, so when the date fails nothing of
 * the header is added.
 */
#include "formats/document/scv_writer.h"

#include <charconv>
#include <cmath>

#include "formats/document/scv_format.h"

namespace brevora::formats::document {

// Each CR and each LF becomes its own blank, so "a\r\nb" becomes "a  b". Quotes are dropped and
// every other byte is kept.
std::string ScvLineWriter::Plain(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      out += ' ';
    } else if (c != kQuote) {
      out += c;
    }
  }
  return out;
}

std::string ScvLineWriter::Quoted(std::string_view text) { return kQuote + Plain(text) + kQuote; }

// The fixed form of a finite double fits the 400-byte buffer; ec is still checked before the bytes
// are used.
std::optional<std::string> ScvLineWriter::FixedPoint(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) return std::nullopt;
  return std::string(buffer, end);
}

void ScvLineWriter::Line(std::string_view text) {
  out_ += text;
  out_ += kLineEnd;
}

// In whole-seconds mode the cast truncates toward zero, so 7.9 is written as 7.
bool ScvLineWriter::WriteHead(const ScvHeadLines& h) {
  std::string date;
  if (rules_.fixedPointSeconds) {
    auto fixed = FixedPoint(h.linkDate);
    if (!fixed) return false;
    date = std::move(*fixed);
  } else {
    date = std::to_string(static_cast<int64_t>(h.linkDate));
  }
  Line(h.modified ? "1" : "0");
  Line(std::to_string(kScvVersion));
  Line(kHeaderPresent);
  Line(std::to_string(h.linkMethod));
  Line(Quoted(h.linkPath));
  Line(date);
  Line(std::to_string(h.linkOption));
  Line(std::to_string(h.serverSync));
  return true;
}

void ScvLineWriter::WriteInfo(const ScvInfoLines& info) {
  Line(std::to_string(info.editable));
  Line(std::to_string(info.compression));
  Line(std::to_string(info.searchMode));
  Line(Quoted(info.firstName));
  Line(rules_.quoteSecondName ? Quoted(info.secondName) : Plain(info.secondName));
  Line(std::to_string(info.position));
  Line(std::to_string(info.wordA));
  Line(std::to_string(info.wordB));
  // Written as given; it is not checked against the number of WriteBookmark calls.
  Line(std::to_string(info.bookmarkCount));
}

void ScvLineWriter::WriteBookmark(std::string_view name, int64_t offset) {
  Line(Quoted(name));
  Line(std::to_string(offset));
}

}  // namespace brevora::formats::document
