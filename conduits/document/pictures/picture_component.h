#pragma once
// The document conduit's picture component: FreeImage and the picture steps
// the handheld's image records need (load a picture in any format FreeImage
// reads, halve it with a box filter, each side divided by 2 and a side of 1
// pixel staying 1, turn it into 16-bit 5-6-5 pixels and give it as a bitmap
// file image, formats/document/image_records.h), in a library of its own,
// libscriv_pictures.so, found beside the plug-in. The conduit loads it when a
// document first has pictures to write: FreeImage and the two dozen image
// libraries it brings are not loaded by a HotSync that writes none.
//
// The library exports three C entry points, by the names below:
//   Start    starts FreeImage; a handle for the two others, null when it can't;
//   Capture  the bitmap file image of the picture at `path` into `bits`; false
//            for a file that can't be read as a picture, or a picture whose
//            image would need more than 256 image records (known from the
//            picture's header, before its pixels are decoded);
//   Stop     ends what Start began.
#include <cstdint>
#include <vector>

namespace brevora::scriv::pictures {

inline constexpr const char* kLibraryName = "libscriv_pictures.so";

inline constexpr const char* kStartName = "ScrivPicturesStart";
inline constexpr const char* kCaptureName = "ScrivPicturesCapture";
inline constexpr const char* kStopName = "ScrivPicturesStop";

using StartFunction = void* (*)();
using CaptureFunction = bool (*)(void* handle, const char* path, std::vector<uint8_t>* bits);
using StopFunction = void (*)(void* handle);

}  // namespace brevora::scriv::pictures

// The entry points as the library defines them (a program that compiles the
// component in calls them directly).
#define SCRIV_PICTURES_EXPORT __attribute__((visibility("default")))
extern "C" {
SCRIV_PICTURES_EXPORT void* ScrivPicturesStart();
SCRIV_PICTURES_EXPORT bool ScrivPicturesCapture(void* handle, const char* path,
                                                std::vector<uint8_t>* bits);
SCRIV_PICTURES_EXPORT void ScrivPicturesStop(void* handle);
}
