/*
 * ModuleClasses gives the fixed list of ProgID and CLSID pairs for the classes this library
 * offers. The list is built once, on the first call, and kept for the life of the process.
 * ModuleLibraryFile asks the dynamic loader which loaded file holds ModuleClasses and answers that
 * file's canonical path, or an empty string when it can't find out.
 */
#include "frontend/module_classes.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "core/device_user.h"
#include "core/ext_pdb.h"
#include "core/nokia_desktop.h"
#include "core/palm_desktop.h"
#include "core/session.h"
#include "core/user_manager.h"
#include "document/document.h"
#include "document/document_block.h"
#include "document/sdk_document.h"
#include "frontend/tabrel_pc.h"
#include "sheet/cell_format.h"
#include "sheet/sdk.h"
#include "sheet/workbook.h"
#include "slides/annotation.h"
#include "slides/outline.h"
#include "slides/presentation.h"
#include "slides/sdk_presentation.h"
#include "slides/slide.h"
#include "slides/slides.h"
#include "slides/slidr_options.h"
#include "slides/thumbnail.h"

namespace brevora::frontend {
namespace {

// Reads the static members kProgId and kClsid, so every class listed below must declare both or
// the list does not compile.
template <class T>
ModuleClass Of() {
  return {T::kProgId, T::kClsid};
}

}  // namespace

const std::vector<ModuleClass>& ModuleClasses() {
  // A function-local static, so it is built on the first call and later calls get the same vector,
  // in the order written here.
  static const std::vector<ModuleClass> classes = {
      Of<TabrelPC>(),
      Of<core::Session>(),
      Of<core::UserManager>(),
      Of<core::PalmDesktop>(),
      Of<core::NokiaDesktop>(),
      Of<core::DeviceUser>(),
      Of<core::ExtPDB>(),
      Of<sheet::SDK>(),
      Of<sheet::Workbook>(),
      Of<sheet::CellFormat>(),
      Of<doc::SDK_Document>(),
      Of<doc::Document>(),
      Of<doc::DocumentBlock>(),
      Of<slides::SDK_Presentation>(),
      Of<slides::Presentation>(),
      Of<slides::Slides>(),
      Of<slides::Slide>(),
      Of<slides::Outlines>(),
      Of<slides::Outline>(),
      Of<slides::Annotations>(),
      Of<slides::Annotation>(),
      Of<slides::Thumbnail>(),
      Of<slides::VantaImage>(),
      Of<slides::SlidrOptions>(),
  };
  return classes;
}

// Uses the address of ModuleClasses only as a known point inside this library, so the answer is
// the library's file and not the executable's. The answer is empty when dladdr finds nothing,
// gives no file name, or the path can't be made canonical.
std::string ModuleLibraryFile() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&ModuleClasses), &info) == 0 || !info.dli_fname)
    return {};
  std::error_code error;
  // The error_code overload reports failure instead of throwing, and the canonical form has
  // symlinks and relative parts resolved.
  const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
  return error ? std::string() : file.string();
}

}  // namespace brevora::frontend
