/*
 * Wraps the format reader's ReadHeader and turns every failure into kWrapError with source
 * "Workbook.ReadHeader". An exception from the reader is retold with the corrupt-file text in
 * front of its description. A fault reported in the result is raised here: Newer gets its own
 * message, and any other fault gets the text of the run-time error it maps to.
 */
#include "sheet/tbr_reader.h"

#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"

namespace brevora::sheet {

namespace {

constexpr const char* kSource = "Workbook.ReadHeader";

using formats::workbook::TbrFault;

// The run-time error of a fault the file's reader met.
int32_t ErrorNumberOf(TbrFault fault) {
  // Any fault not listed maps to subscript out of range.
  switch (fault) {
    case TbrFault::PastEnd:
      return kInputPastEndOfFile;
    case TbrFault::TypeMismatch:
      return kTypeMismatch;
    case TbrFault::Overflow:
      return kOverflow;
    default:
      return kSubscriptOutOfRange;
  }
}

}  // namespace

TbrReader::HeaderInfo TbrReader::ReadHeader(WorkbookHeader& header) {
  formats::workbook::TbrReader::HeaderInfo read;
  try {
    read = reader_.ReadHeader(header);
  } catch (...) {
    const AutomationError e = CurrentError();
    throw Retold(e, kWrapError, kSource,
                 "This workbook is corrupt or is not a Tabulyn file.  " + e.description());
  }
  // Newer is tested first because the general check below would also catch it.
  if (read.fault == TbrFault::Newer) {
    RaiseError(
        kWrapError, kSource,
        "This workbook is of a newer version than this module.  Please contact Orvanex, Inc.");
  }
  if (read.fault != TbrFault::None) {
    throw AutomationError(kWrapError, kSource,
                          "This workbook is corrupt or is not a Tabulyn file.  " +
                              RuntimeErrorText(ErrorNumberOf(read.fault)));
  }
  return {read.modified, read.version};
}

}  // namespace brevora::sheet
