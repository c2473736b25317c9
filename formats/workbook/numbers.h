#pragma once
// The decimal numbers of the workbook's texts (cell lines, desktop header
// lines). The conduit's: an optional sign and digits, blanks around them
// allowed, nothing else; every value range-checked against the field it
// fills. The desktop program's: LeadingDecimal.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevora::formats::workbook {

std::optional<int64_t> ParseInteger(std::string_view text);
std::optional<int32_t> ParseInt32(std::string_view text);
// 0 to 4294967295.
std::optional<uint32_t> ParseUInt32(std::string_view text);
// A 32-bit field written signed or unsigned: -2147483648 to 4294967295.
std::optional<uint32_t> ParseDWord(std::string_view text);
// A 16-bit field written signed or unsigned: -32768 to 65535.
std::optional<uint16_t> ParseWord(std::string_view text);

void AppendDecimal(std::string& out, int64_t value);

// The desktop program's reading of a number: the leading number of a text
// (blanks before it skipped; digits [. digits] [E or D [sign] digits]; 0 when
// there is none). `consumed`, when given, receives the length of the text
// read (0 when no number). nullopt when it is beyond the range of a double
// (one too small to tell from 0 reads as 0).
std::optional<double> LeadingDecimal(std::string_view text, std::size_t* consumed = nullptr);
// A number as the desktop program writes it in its files: whole numbers below
// 10^15 in digits, others in their shortest usual form with "." ("0.5",
// "1E+20"), whatever the process locale.
void AppendDesktopNumber(std::string& out, double value);
// A 16-bit field as the desktop program reads it back: signed.
inline void AppendWord(std::string& out, uint16_t value) {
  AppendDecimal(out, static_cast<int16_t>(value));
}

}  // namespace brevora::formats::workbook
