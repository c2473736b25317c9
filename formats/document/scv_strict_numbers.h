#pragma once
// StrictScvNumbers: the conduit's reading of the .scv number lines (see
// scv_reader.h): whole numbers, blanks around and a leading "+" allowed, each
// within its field's range; the link date a decimal number ("." or "," before
// a fraction) rounded to whole seconds. A refused line is named in `problem`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/document/scv_reader.h"

namespace brevora::formats::document {

class StrictScvNumbers : public ScvNumbers {
 public:
  explicit StrictScvNumbers(std::string& problem) : problem_(problem) {}

  std::optional<int64_t> Integer(ScvField field, std::string_view text, std::size_t line) override;
  std::optional<double> Seconds(std::string_view text, std::size_t line) override;

 private:
  std::optional<int64_t> Number(std::string_view text, std::size_t line, int64_t low, int64_t high);

  std::string& problem_;
};

}  // namespace brevora::formats::document
