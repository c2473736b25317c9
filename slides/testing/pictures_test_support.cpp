/*
 * Builds test pictures in memory with FreeImage, encodes them as PNG, and decodes a picture file
 * back into the facts tests compare. MakeGradient fills a 24-bit bitmap, and MakePicture derives
 * the 32-bit or 8-bit variant from it. TestPicturePng encodes that bitmap, and WriteTestPicture
 * stores those bytes in a file. ReadPicture loads a file, notes its size, depth and palette, and
 * counts distinct colours over a 24-bit copy. TestPicturePng and ReadPicture each hold a
 * FreeImageLibrary for the length of the call, and failures are reported through gtest rather than
 * thrown.
 */
#include "slides/testing/pictures_test_support.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <fstream>
#include <unordered_set>

#include "slides/freeimage_bitmap.h"
#include "slides/freeimage_init.h"

namespace brevora::slides::testing {
namespace {

// Red rises with x and green with y from 0 to 255, so a 5-wide row gets red 0, 63, 127, 191, 255.
// The divisor falls back to 1 for a single column or row, which leaves that channel at 0. Blue
// mixes x and y, so neighbouring pixels differ even where red and green repeat.
Bitmap MakeGradient(int width, int height) {
  Bitmap rgb(FreeImage_Allocate(width, height, 24));
  for (int y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(rgb.get(), y);
    for (int x = 0; x < width; ++x) {
      line[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(x * 255 / (width > 1 ? width - 1 : 1));
      line[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(y * 255 / (height > 1 ? height - 1 : 1));
      line[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>((x * 7 + y * 13) & 0xFF);
    }
  }
  return rgb;
}

Bitmap MakePicture(int width, int height, int bpp) {
  Bitmap rgb = MakeGradient(width, height);
  if (bpp == 24) return rgb;
  if (bpp == 32) {
    // Not all opaque, so that the PNG keeps its alpha channel: an opaque one
    // would be saved with 24 bits.
    Bitmap rgba(FreeImage_ConvertTo32Bits(rgb.get()));
    // The rgba check in the loop condition skips the alpha pass when conversion returned null, and
    // that null bitmap is returned as is.
    for (int y = 0; rgba && y < height; ++y) {
      BYTE* line = FreeImage_GetScanLine(rgba.get(), y);
      for (int x = 0; x < width; ++x)
        line[x * 4 + FI_RGBA_ALPHA] = static_cast<BYTE>(255 - (x + y) % 64);
    }
    return rgba;
  }
  if (bpp == 8) return Bitmap(FreeImage_ConvertTo8Bits(rgb.get()));
  // Any other depth fails the test but carries on with a null bitmap.
  ADD_FAILURE() << "no test picture of " << bpp << " bits";
  return nullptr;
}

}  // namespace

std::vector<uint8_t> TestPicturePng(int width, int height, int bpp) {
  FreeImageLibrary library;
  Bitmap picture = MakePicture(width, height, bpp);
  auto png = EncodePng(picture.get());
  // A failed encode is recorded as a test failure, but the function still returns, with an empty
  // vector.
  EXPECT_TRUE(png.has_value());
  return png.value_or(std::vector<uint8_t>{});
}

void WriteTestPicture(const std::string& path, int width, int height, int bpp) {
  const std::vector<uint8_t> png = TestPicturePng(width, height, bpp);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // ASSERT_TRUE only returns from this function, so the calling test keeps running after the fatal
  // failure.
  ASSERT_TRUE(out.good()) << path;
}

PictureInfo ReadPicture(const std::string& path) {
  FreeImageLibrary library;
  Bitmap picture = LoadPicture(path);
  if (!picture) {
    ADD_FAILURE() << path << " is not a picture";
    return {};
  }
  PictureInfo info;
  info.width = FreeImage_GetWidth(picture.get());
  info.height = FreeImage_GetHeight(picture.get());
  info.bpp = FreeImage_GetBPP(picture.get());
  // Only palettized pictures have a palette. greyPalette starts true, and any entry whose three
  // channels differ clears it, so an empty palette counts as grey.
  if (const RGBQUAD* palette = FreeImage_GetPalette(picture.get())) {
    info.palette = true;
    info.paletteSize = FreeImage_GetColorsUsed(picture.get());
    info.greyPalette = true;
    for (unsigned i = 0; i < info.paletteSize; ++i) {
      const RGBQUAD& c = palette[i];
      if (c.rgbRed != c.rgbGreen || c.rgbGreen != c.rgbBlue) info.greyPalette = false;
    }
  }
  // Converting every depth to 24 bits lets one loop count colours. Each pixel's three bytes are
  // packed into one key, so colours is the number of distinct RGB values.
  Bitmap rgb(FreeImage_ConvertTo24Bits(picture.get()));
  std::unordered_set<uint32_t> colours;
  for (unsigned y = 0; y < info.height; ++y) {
    const BYTE* line = FreeImage_GetScanLine(rgb.get(), static_cast<int>(y));
    for (unsigned x = 0; x < info.width; ++x) {
      const BYTE* p = line + x * 3;
      colours.insert(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16);
    }
  }
  info.colours = colours.size();
  return info;
}

}  // namespace brevora::slides::testing
