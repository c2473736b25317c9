/*
 * Brings a document and its linked .doc together through an SDK_Document converter: reading pulls
 * a newer .doc into the desktop file, writing pushes the desktop file out to the .doc and renews
 * the stored time.
 */
#include "document/word_link_step.h"

#include "core/application.h"
#include "core/session.h"
#include "core/text_cleanup.h"
#include "document/document.h"
#include "document/sdk_document.h"
#include "office/link_sync.h"
#include "platform/error/error.h"
#include "platform/fs/paths.h"

namespace brevora::doc {

bool WordLinkStep::CheckLinkUpdate(Document& document, DocumentHeader& header, bool readDirection) {
  const std::string link = header.LinkedDOCFileName;
  // A blank or all-whitespace link name means there is no link, so nothing is converted and false
  // is returned.
  if (core::Trim(link).empty()) return false;
  try {
    if (readDirection && !office::LinkedFileIsNewer(link, header.LinkedDOCFileModDateTime))
      return false;
    Ref<SDK_Document> converter = MakeRef<SDK_Document>();
    // The converter shares the application's Session when there is one.
    if (document.App() && document.App()->Session())
      converter->SetSession(document.App()->Session());
    if (readDirection) {
      converter->DOCToSCVExtSync(link, document.FullPath(), link);
      return true;
    }
    converter->SCVToDOCExtSync(document.FullPath(), link, link);
    // Only the writing direction renews the stored time here.
    header.LinkedDOCFileModDateTime = office::LinkedFileSeconds(link);
    return true;
  } catch (...) {
    throw WrapOnce(CurrentError(), "Document.CheckLinkUpdate",
                   "Could not update link '" + fs::WithSlashes(link) + "'.");
  }
}

}  // namespace brevora::doc
