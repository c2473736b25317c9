/*
 * Keeps a workbook and its linked .xls file in step, and converts between the two formats. Each
 * conversion builds a fresh converter bound to the Session of the workbook's application object.
 * CheckLinkUpdate either pulls a newer .xls into the workbook's file or pushes that file out and
 * records the .xls time in the header.
 */
#include "sheet/xls_link.h"

#include "core/application.h"
#include "core/session.h"
#include "office/link_sync.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/paths.h"
#include "sheet/sdk.h"
#include "sheet/workbook.h"

namespace brevora::sheet {

namespace {

// A converter working on the Session of the workbook's application object.
Ref<SDK> ConverterFor(const Workbook& workbook) {
  if (!workbook.Application()) RaiseRuntimeError(kObjectVariableNotSet);
  Ref<SDK> sdk = MakeRef<SDK>();
  sdk->SetSession(workbook.Application()->Session());
  return sdk;
}

}  // namespace

bool XlsLink::CheckLinkUpdate(Workbook& workbook, WorkbookHeader& header, bool fromLink) {
  const std::string linked = header.LinkedFileName;
  try {
    if (linked.empty()) return false;
    if (fromLink) {
      // A pull happens only when the linked file is newer than the stored time; otherwise no
      // converter is made and the result is false.
      if (!office::LinkedFileIsNewer(linked, header.LinkedFileTime)) return false;
      ConverterFor(workbook)->XLSToTBRExtSync(linked, workbook.FullPath(), linked);
      return true;
    }
    ConverterFor(workbook)->TBRToXLSExtSync(workbook.FullPath(), linked, linked);
    // Recording the pushed file's own time keeps the next open from taking it for newer.
    header.LinkedFileTime = office::LinkedFileSeconds(linked);
    return true;
  } catch (...) {
    throw WrapOnce(CurrentError(), "Workbook.CheckLinkUpdate",
                   "Could not update link '" + fs::WithSlashes(linked) + "'.");
  }
}

void XlsLink::ConvertFromXLS(Workbook& workbook, const std::string& xls, const std::string& tbr) {
  ConverterFor(workbook)->XLSToTBRExt(xls, tbr);
}

void XlsLink::ConvertToXLS(Workbook& workbook, const std::string& tbr, const std::string& xls) {
  ConverterFor(workbook)->TBRToXLSExt(tbr, xls);
}

}  // namespace brevora::sheet
