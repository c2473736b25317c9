#pragma once
// Pictures for a handheld document, through the picture component
// (pictures/picture_component.h), which is loaded when a document first has
// pictures to write.
//
// CreateImageObject loads and starts the component for as long as the object
// lives; null, with the reason in `problem` (code page), when it can't be (the document
// is then written without its pictures). CaptureImageBits gives a picture's
// bitmap file image (image_records.h); a file that can't be read as a
// picture, and a picture whose image would need more than 256 image records,
// give nullopt: the document is written without it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brevora::scriv {

class ImageComponent;
struct ImageComponentRelease {
  void operator()(ImageComponent* component) const noexcept;
};
using ImageObject = std::unique_ptr<ImageComponent, ImageComponentRelease>;

ImageObject CreateImageObject(std::string& problem);

std::optional<std::vector<uint8_t>> CaptureImageBits(const ImageObject& images,
                                                     const std::string& path);

}  // namespace brevora::scriv
