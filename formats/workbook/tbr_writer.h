#pragma once
// AppendDesktopTbrHeader: the header of the desktop workbook file as the
// desktop program writes it, version 9's lines (tbr_format.h) from a header
// record: line 1 from `modified`, line 9 from `currentSheet`, numbers as
// AppendDesktopNumber writes them, texts between double quotes as they stand
// (the caller refuses beforehand a text holding a quote or a line break),
// every line ended by CR LF. The conduit's images of the header are written
// by tbr_file.h.
#include <cstdint>
#include <string>

#include "formats/workbook/header_record.h"

namespace brevora::formats::workbook {

void AppendDesktopTbrHeader(std::string& out, const HeaderRecord& header, bool modified,
                            int16_t currentSheet);

}  // namespace brevora::formats::workbook
