#pragma once
// ScvLineWriter: the lines of a desktop document file (layout in scv_format.h),
// each ended by CR LF, built in memory in file order: WriteHead (lines 1 to 8),
// WriteInfo (lines 9 to 17), a WriteBookmark per bookmark, Separator, then the
// text appended by the caller. The file is always written in version 5's
// layout. The desktop program and the conduit write two lines differently
// (ScvWriteRules). The caller puts the bytes in place (through a temporary file).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevora::formats::document {

struct ScvWriteRules {
  bool quoteSecondName;    // line 13 quoted, or only without quotes and line breaks
  bool fixedPointSeconds;  // line 6 as a fixed-point number, or whole seconds
};

inline constexpr ScvWriteRules kDesktopScvWriteRules{.quoteSecondName = true,
                                                     .fixedPointSeconds = true};
inline constexpr ScvWriteRules kConduitScvWriteRules{.quoteSecondName = false,
                                                     .fixedPointSeconds = false};

// Lines 1 to 8.
struct ScvHeadLines {
  bool modified = false;
  int64_t linkMethod = 0;
  std::string_view linkPath;
  double linkDate = 0;  // whole seconds unless fixedPointSeconds
  int64_t linkOption = 0;
  int64_t serverSync = 0;
};

// Lines 9 to 17.
struct ScvInfoLines {
  int64_t editable = 0;
  int64_t compression = 0;
  int64_t searchMode = 0;
  std::string_view firstName;
  std::string_view secondName;
  int64_t position = 0;  // signed 32 bits
  int64_t wordA = 0;
  int64_t wordB = 0;
  int64_t bookmarkCount = 0;
};

class ScvLineWriter {
 public:
  explicit ScvLineWriter(const ScvWriteRules& rules) : rules_(rules) {}
  ScvLineWriter(const ScvLineWriter&) = delete;
  ScvLineWriter& operator=(const ScvLineWriter&) = delete;

  // False, with nothing written, when the link date has no fixed-point form.
  bool WriteHead(const ScvHeadLines& head);
  void WriteInfo(const ScvInfoLines& info);
  void WriteBookmark(std::string_view name, int64_t offset);
  // The empty line between the header and the text.
  void Separator() { Line(""); }
  void Line(std::string_view text);

  const std::string& Bytes() const { return out_; }
  // The bytes so far, for the caller to append the text.
  std::string& Out() { return out_; }

  // A text without double quotes, line breaks made blanks.
  static std::string Plain(std::string_view text);
  // The same between double quotes: a quoted field.
  static std::string Quoted(std::string_view text);
  // A number with "." as decimal separator and no exponent, whatever the
  // locale; read back to the same value. Nullopt when not finite.
  static std::optional<std::string> FixedPoint(double value);

 private:
  ScvWriteRules rules_;
  std::string out_;
};

}  // namespace brevora::formats::document
