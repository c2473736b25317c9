/*
 * Turns picture files into album slides and previews. LoadDibFromPath and the bridge decode a
 * picture into a 24-bit DibSection. ResizeDib resamples that section to the exact size asked for,
 * and OptimizeDibColors reduces the bitmap it releases before SaveOrRaise writes the PNG.
 * MakeAllSlideImages runs this path for each entry, thumbnail first, then slide. The same `depth`
 * variable is passed on to every step, so a depth adjusted on the first reduction is used for all
 * later ones. The preview functions decode and fit a picture, turning every failure into nullopt.
 */
#include "album/image_pipeline.h"

#include <FreeImage.h>

#include <string>

#include "album/decoded_picture.h"
#include "album/freeimage_bridge.h"
#include "platform/error/error.h"
#include "platform/fs/paths.h"
#include "slides/freeimage_bitmap.h"
#include "slides/freeimage_reduce.h"

namespace brevora::album {
namespace {

constexpr int32_t kPaletteDepth = 8;
constexpr int32_t kRgbDepth = 24;
constexpr int32_t kHighColourDepth = 16;

[[noreturn]] void RaisePictureError(const std::string& description) {
  RaiseError(kPictureError, kPictureSource, description);
}

std::string PictureFile(std::string_view folder, int16_t slideNumber, const char* suffix) {
  return std::string(folder) + "image" + std::to_string(slideNumber) + suffix;
}

// Saves the bitmap as PNG at `path` (temporary file, then rename); any failure
// raises 32751 naming the file.
void SaveOrRaise(FIBITMAP* bitmap, const std::string& path) {
  const std::string message = "Unable to save the picture '" + fs::WithSlashes(path) + "'.";
  bool saved = false;
  try {
    // A null bitmap leaves `saved` false and raises the plain message. A thrown error is retold
    // with its own description after CR LF.
    saved = bitmap && slides::SavePng(bitmap, path);
  } catch (...) {
    const AutomationError inner = CurrentError();
    throw Retold(inner, kPictureError, kPictureSource, message + "\r\n" + inner.description());
  }
  if (!saved) RaisePictureError(message);
}

// Resizes, reduces and saves one picture of an entry: the resampled section
// goes to the reduction as it is.
void MakeImage(const DibSection& picture, int32_t width, int32_t height, int32_t& depth,
               const std::string& path) {
  // Release hands the resampled bitmap to the reduction without copying it.
  const slides::Bitmap reduced =
      OptimizeDibColors(ResizeDib(picture, width, height).Release(), depth);
  SaveOrRaise(reduced.get(), path);
}

}  // namespace

std::string PictureOfSlide(const SlideNode& entry) {
  return "The picture of slide " + std::to_string(entry.slideNumber) + ": " +
         fs::WithSlashes(entry.fullPath);
}

bool IsSupportedImageFile(std::string_view path) {
  const std::string native = fs::NativePath(path);
  // FreeImage judges the type from the file's first 16 bytes. A file it can't read gives
  // FIF_UNKNOWN, so this is false.
  return FreeImage_GetFileType(native.c_str(), 16) != FIF_UNKNOWN;
}

slides::Bitmap LoadDibFromPath(std::string_view path) {
  const std::string native = fs::NativePath(path);
  const FREE_IMAGE_FORMAT type = FreeImage_GetFileType(native.c_str(), 16);
  if (type == FIF_UNKNOWN)
    RaisePictureError("loadDIBFromPath: Attempted to load invalid image file");
  // The TARGA check runs before FreeImage_Load, so a file that FreeImage would decode past its
  // bitmap is refused without loading it.
  if (type == FIF_TARGA && slides::TargaFreeImageMisreads(native)) {
    RaisePictureError("loadDIBFromPath: Error in loading DIB");
  }
  slides::Bitmap bitmap(FreeImage_Load(type, native.c_str(), 0));
  if (!bitmap) RaisePictureError("loadDIBFromPath: Error in loading DIB");
  return bitmap;
}

DibSection DecodePicture(std::string_view path) {
  DibSection picture;
  if (!BitmapToDib(LoadDibFromPath(path), picture)) {
    RaisePictureError("loadDIBFromPath: Unable to convert image to 24 bits");
  }
  return picture;
}

DibSection ResizeDib(const DibSection& picture, int32_t width, int32_t height) {
  // Resample takes the height first.
  std::optional<DibSection> resized = picture.Resample(height, width);
  if (!resized) RaisePictureError("resizeDIB: Unable to create dest DIB Section");
  return std::move(*resized);
}

slides::Bitmap OptimizeDibColors(slides::Bitmap bitmap, int32_t& depth) {
  if (!bitmap) return nullptr;
  const int32_t bpp = static_cast<int32_t>(FreeImage_GetBPP(bitmap.get()));
  // For a 24-bit bitmap asked for depth 32, the bitmap comes back unchanged and depth stays 32.
  // Asked for 4, depth becomes 8 and the bitmap is converted to a palette.
  if (depth >= bpp || bpp <= kPaletteDepth) return bitmap;
  if (depth < kPaletteDepth) depth = kPaletteDepth;
  if (depth == kHighColourDepth) depth = kRgbDepth;
  const std::optional<slides::ColourFormat> format = slides::FormatForDepth(depth);
  // A depth with no colour format, such as 12, keeps the bitmap as it is.
  if (!format) return bitmap;
  return slides::ConvertColours(bitmap.get(), *format);
}

void MakeThumbnailImage(std::string_view folder, SlideNode& entry, int32_t& depth,
                        const DibSection& picture) {
  const std::string path = PictureFile(folder, entry.slideNumber, "_thumb.png");
  MakeImage(picture, kThumbnailWidth, kThumbnailHeight, depth, path);
  entry.thumbnailPath = path;
}

void MakeSlideImage(std::string_view folder, SlideNode& entry, int32_t width, int32_t height,
                    int32_t& depth, const DibSection& picture) {
  const std::string path = PictureFile(folder, entry.slideNumber, ".png");
  MakeImage(picture, width, height, depth, path);
  entry.presImagePath = path;
}

std::vector<std::string> MakeAllSlideImages(std::string_view folder,
                                            std::vector<SlideNode>& entries, int32_t width,
                                            int32_t height, int32_t depth,
                                            const DecodedPicture* decoded) {
  std::vector<std::string> written;
  for (SlideNode& entry : entries) {
    try {
      // A picture from `decoded` is borrowed. Otherwise `own` holds the decoded picture until this
      // entry is done.
      const DibSection* held = decoded ? decoded->Find(entry.fullPath) : nullptr;
      DibSection own;
      if (!held) {
        own = DecodePicture(entry.fullPath);
        held = &own;
      }
      const DibSection& picture = *held;
      // `depth` may be rewritten here, and the slide picture and the later entries reuse the
      // rewritten value.
      MakeThumbnailImage(folder, entry, depth, picture);
      written.push_back(entry.thumbnailPath);
      MakeSlideImage(folder, entry, width, height, depth, picture);
      written.push_back(entry.presImagePath);
    } catch (...) {
      // Which of the album's pictures it was, after what went wrong with it.
      const AutomationError e = CurrentError();
      // Keeps the number and source and adds which slide failed. The loop stops here, so later
      // entries get no files.
      throw Retold(e, e.number(), e.source(), e.description() + "\r\n" + PictureOfSlide(entry));
    }
  }
  return written;
}

std::optional<DibSection> DecodeForPreview(std::string_view path) {
  try {
    // An unrecognised file returns before any decoding. The catch swallows every decode or
    // conversion error.
    if (!IsSupportedImageFile(path)) return std::nullopt;
    return DecodePicture(path);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<DibSection> FitPreview(const DibSection& picture, int32_t boxWidth,
                                     int32_t boxHeight) {
  // A picture larger than the box in either direction is resampled to exactly the box. A box of 0
  // fails in Resample and gives nullopt.
  if (picture.Width() > boxWidth || picture.Height() > boxHeight) {
    return picture.Resample(boxHeight, boxWidth);
  }
  // A picture that fits is still resampled, to its own size, so the result is a new section.
  return picture.Resample(picture.Height(), picture.Width());
}

std::optional<DibSection> PreviewPicture(std::string_view path, int32_t boxWidth,
                                         int32_t boxHeight) {
  const std::optional<DibSection> picture = DecodeForPreview(path);
  if (!picture) return std::nullopt;
  return FitPreview(*picture, boxWidth, boxHeight);
}

}  // namespace brevora::album
