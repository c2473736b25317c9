/*
 * Reduces a picture's colour depth and writes it to a target as PNG, by one of two routes.
 * OptimizePngFileDLL loads the picture directly through the FreeImage library. OptimizePngFile
 * drives an automation object created from the class name "FreeImage.Image" through Open,
 * ChangeColors and Save. Both routes take the requested depth by reference and turn 16 into 24
 * once the source has opened. When the source can't be opened or reduced, it is copied unchanged
 * to a different target, while a target that is the same file is left alone; SameFile makes that
 * choice.
 */
#include "slides/png_reduction.h"

#include <FreeImage.h>
#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/automation/call_by_name.h"
#include "platform/automation/class_registry.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "slides/freeimage_bitmap.h"
#include "slides/freeimage_init.h"
#include "slides/freeimage_reduce.h"

namespace brevora::slides {
namespace {

// The depth that replaces a requested 16, and the first conversion the image-class route always
// makes.
constexpr int16_t kRgbDepth = 24;

void CopySourceToTarget(std::string_view source, std::string_view target) {
  fs::CopyFile(source, target, /*replace=*/true);
}

// The image object's methods count any nonzero integer as success and 0 as failure.
bool Succeeded(const Variant& result) { return CInt(result) != 0; }

}  // namespace

// Equal native paths settle it at once; otherwise device and inode are compared, so two spellings
// of one file count as the same. If either stat fails, for example when the target doesn't exist
// yet, the files are treated as different.
bool SameFile(std::string_view a, std::string_view b) {
  const std::string na = fs::NativePath(a), nb = fs::NativePath(b);
  if (na == nb) return true;
  struct stat sa {
  }, sb{};
  if (stat(na.c_str(), &sa) != 0 || stat(nb.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Maps a depth onto the value ChangeColors takes, by ranges: up to 4 gives 8, 5 to 8 gives 256, 9
// to 16 gives 16, 17 to 24 gives 24, anything above gives 32. Zero and negative depths fall into
// the first range, so 0 gives 8; depth 6 gives 256.
int32_t ChangeColorsValue(int32_t depth) {
  if (depth <= 4) return 8;
  if (depth <= 8) return 256;
  if (depth <= 16) return 16;
  if (depth <= 24) return 24;
  return 32;
}

void OptimizePngFileDLL(std::string_view source, std::string_view target, int16_t& depth) {
  FreeImageLibrary library;
  // Decided before anything is read or written, so the fallback copy never overwrites the source
  // with itself.
  const bool sameFile = SameFile(source, target);
  Bitmap loaded = LoadPicture(source);
  if (!loaded) {
    if (!sameFile) CopySourceToTarget(source, target);
    return;
  }
  const unsigned bpp = FreeImage_GetBPP(loaded.get());
  // The caller sees the 16-to-24 change through the reference, and only when a picture loaded.
  if (depth == 16) depth = kRgbDepth;
  // Nothing to reduce: nothing is written, whichever the target.
  if (depth >= 0 && static_cast<unsigned>(depth) >= bpp) return;
  // A depth the ladder has no format for keeps the picture as loaded.
  const std::optional<ColourFormat> format = FormatForDepth(depth);
  // reduced owns the converted bitmap while result points into it. When ConvertColours gives
  // nothing back, result is null and nothing is saved.
  const Bitmap reduced = format ? ConvertColours(loaded.get(), *format) : nullptr;
  FIBITMAP* result = format ? reduced.get() : loaded.get();
  if (result) SavePng(result, target);
}

void OptimizePngFile(std::string_view source, std::string_view target, int16_t& depth) {
  try {
    const bool sameFile = SameFile(source, target);
    Ref<Dispatch> image = CreateObject("FreeImage.Image");
    if (!Succeeded(CallByName(image, "Open", CallKind::Method, source))) {
      if (!sameFile) CopySourceToTarget(source, target);
      return;
    }
    if (depth == 16) depth = kRgbDepth;
    // For a different target, a failed conversion to 24 bits copies the source and stops. When
    // source and target are the same file, the failure falls through to the second conversion.
    if (!Succeeded(CallByName(image, "ChangeColors", CallKind::Method, int32_t{kRgbDepth})) &&
        !sameFile) {
      CopySourceToTarget(source, target);
      return;
    }
    // Converts to the value for the requested depth; depth 8, for example, calls ChangeColors 256.
    if (Succeeded(CallByName(image, "ChangeColors", CallKind::Method, ChangeColorsValue(depth)))) {
      // The target keeps what it held when the save fails: the caller must hear of it.
      if (!Succeeded(CallByName(image, "Save", CallKind::Method, target))) {
        RaiseRuntimeError(kPathFileAccess);
      }
    } else if (!sameFile) {
      CopySourceToTarget(source, target);
    }
  } catch (...) {
    throw WrapOnce(CurrentError(), "Presentation.optimizePngFile",
                   "Could not optimize the picture '" + fs::WithSlashes(source) + "'.");
  }
}

}  // namespace brevora::slides
