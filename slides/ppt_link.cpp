/*
 * Keeps a presentation and its linked PowerPoint file in step through a converter bound to the
 * presentation's application session. On opening, the PowerPoint file is converted into the
 * presentation's file, but only when it is newer than the stored link time. Otherwise the
 * presentation is converted into the PowerPoint file and the link time is renewed from that file.
 * Every error is wrapped once under "Presentation.CheckLinkUpdate", naming the linked file.
 */
#include "slides/ppt_link.h"

#include <string>

#include "core/session.h"
#include "office/link_sync.h"
#include "platform/error/error.h"
#include "platform/fs/paths.h"
#include "slides/presentation.h"
#include "slides/sdk_presentation.h"

namespace brevora::slides {
namespace {

// A fresh converter for each conversion, sharing the presentation's application session.
Ref<SDK_Presentation> ConverterFor(Presentation& presentation) {
  Ref<SDK_Presentation> sdk = MakeRef<SDK_Presentation>();
  sdk->SetSession(presentation.ApplicationSession());
  return sdk;
}

}  // namespace

bool PptLink::SyncLinkedFile(Presentation& presentation, PresentationLinkInfo& link, bool onOpen) {
  // Copied before the try block, so the catch can name the file.
  const std::string linked = link.fileName;
  try {
    if (linked.empty()) return false;
    if (onOpen) {
      if (!office::LinkedFileIsNewer(linked, link.modDateTime)) return false;
      ConverterFor(presentation)->PPTToPDBExtSync(linked, presentation.FullPath(), linked);
      return true;
    }
    ConverterFor(presentation)->PDBToPPTExtSync(presentation.FullPath(), linked, linked);
    // Read from the file just written, so the next open doesn't find it newer. If no file
    // appeared, the error is wrapped below.
    link.modDateTime = office::LinkedFileSeconds(linked);
    return true;
  } catch (...) {
    throw WrapOnce(CurrentError(), "Presentation.CheckLinkUpdate",
                   "Could not update link '" + fs::WithSlashes(linked) + "'.");
  }
}

}  // namespace brevora::slides
