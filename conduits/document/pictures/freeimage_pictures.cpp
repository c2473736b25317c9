// The picture component's entry points (picture_component.h) over FreeImage.
#include <FreeImage.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "conduits/document/pictures/picture_component.h"
#include "formats/document/database_format.h"
#include "formats/document/image_records.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "slides/freeimage_bitmap.h"
#include "slides/freeimage_init.h"

namespace brevora::scriv::pictures {
namespace {

namespace doc_format = formats::document;
using slides::Bitmap;

uint32_t Half(uint32_t side) { return std::max<uint32_t>(1, side / 2); }

// Whether the halved picture's bitmap file image fits into the image records.
bool Fits(uint32_t width, uint32_t height) {
  const uint64_t bytes = doc_format::kBitmapBitsOffset +
                         uint64_t{doc_format::BitmapStride(Half(width))} * Half(height);
  return width > 0 && height > 0 &&
         bytes <= uint64_t{doc_format::kMaxChunks} * doc_format::kMaxChunkData;
}

// The picture as a standard bitmap (8 to 32 bits per pixel); null when it can't be made one.
Bitmap Standard(Bitmap picture) {
  if (!picture || FreeImage_GetImageType(picture.get()) == FIT_BITMAP) return picture;
  Bitmap converted(FreeImage_ConvertTo24Bits(picture.get()));
  if (!converted) converted.reset(FreeImage_ConvertToStandardType(picture.get(), TRUE));
  return converted;
}

bool Capture(const std::string& path, std::vector<uint8_t>& bits) {
  if (!fs::FileExists(path)) return false;
  const std::string native = fs::NativePath(path);
  const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(native.c_str(), 0);
  if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) return false;
  // A picture too large for the records is refused before its pixels are decoded.
  if (FreeImage_FIFSupportsNoPixels(format)) {
    const Bitmap header(FreeImage_Load(format, native.c_str(), FIF_LOAD_NOPIXELS));
    if (!header || !Fits(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get())))
      return false;
  }
  const Bitmap picture = Standard(slides::LoadPicture(path));
  if (!picture || !FreeImage_HasPixels(picture.get())) return false;
  const uint32_t width = FreeImage_GetWidth(picture.get());
  const uint32_t height = FreeImage_GetHeight(picture.get());
  if (!Fits(width, height)) return false;
  const Bitmap half(FreeImage_Rescale(picture.get(), static_cast<int>(Half(width)),
                                      static_cast<int>(Half(height)), FILTER_BOX));
  if (!half) return false;
  const Bitmap pixels(FreeImage_ConvertTo16Bits565(half.get()));
  if (!pixels || FreeImage_GetBPP(pixels.get()) != doc_format::kBitmapBitsPerPixel) return false;

  const uint32_t w = FreeImage_GetWidth(pixels.get());
  const uint32_t h = FreeImage_GetHeight(pixels.get());
  const std::size_t stride = doc_format::BitmapStride(w);
  if (FreeImage_GetPitch(pixels.get()) < stride) return false;
  std::vector<uint8_t> rows(stride * h);  // the padding after each row stays 0
  // FreeImage keeps its rows bottom-up, as a bitmap file does.
  for (uint32_t y = 0; y < h; ++y) {
    std::memcpy(rows.data() + stride * y, FreeImage_GetScanLine(pixels.get(), static_cast<int>(y)),
                std::size_t{w} * 2);
  }
  bits = doc_format::BitmapFileImage(w, h, rows);
  return true;
}

}  // namespace
}  // namespace brevora::scriv::pictures

void* ScrivPicturesStart() { return new (std::nothrow) brevora::slides::FreeImageLibrary(); }

// Errors of the file system (a path the system can't hold) leave as the
// exceptions they are, as they would from the plug-in's own code.
bool ScrivPicturesCapture(void* handle, const char* path, std::vector<uint8_t>* bits) {
  if (!handle || !path || !bits) return false;
  return brevora::scriv::pictures::Capture(path, *bits);
}

void ScrivPicturesStop(void* handle) {
  delete static_cast<brevora::slides::FreeImageLibrary*>(handle);
}

namespace brevora::scriv::pictures {
static_assert(std::is_same_v<decltype(&ScrivPicturesStart), StartFunction>);
static_assert(std::is_same_v<decltype(&ScrivPicturesCapture), CaptureFunction>);
static_assert(std::is_same_v<decltype(&ScrivPicturesStop), StopFunction>);
}  // namespace brevora::scriv::pictures
