#include "conduits/document/image_capture.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "conduits/document/pictures/picture_component.h"
#include "platform/fs/files.h"
#include "platform/text/codepage.h"

namespace brevora::scriv {

// The loaded library's entry points and the component it started. The library
// stays loaded once it was (RTLD_NODELETE): FreeImage and the libraries it
// brings are not unloaded and loaded again for each document.
class ImageComponent {
 public:
  void* library = nullptr;
  void* handle = nullptr;
  pictures::CaptureFunction capture = nullptr;
  pictures::StopFunction stop = nullptr;
  ~ImageComponent() {
    if (handle) stop(handle);
    if (library) dlclose(library);
  }
};

void ImageComponentRelease::operator()(ImageComponent* component) const noexcept {
  delete component;
}

namespace {

// The folder of the loaded object that holds `code` (with its separator); ""
// when the loader can't say.
std::string FolderOfObject(const void* code) {
  Dl_info info{};
  if (dladdr(code, &info) == 0 || !info.dli_fname) return {};
  const std::string file = info.dli_fname;
  return file.substr(0, file.rfind('/') + 1);
}

// Opens the picture component: beside the plug-in, else beside the suite's
// shared libraries (a program or test that compiles the conduit in), else
// wherever the loader finds a library of its name. The folders are named
// outright: a loader that runs dlopen for the caller (a sanitizer's) would
// search its own run path instead of the plug-in's.
void* OpenComponentLibrary(std::string& problem) {
  constexpr int kMode = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
  std::string path = pictures::kLibraryName;
  for (const std::string& folder :
       {FolderOfObject(reinterpret_cast<const void*>(&CreateImageObject)),
        FolderOfObject(reinterpret_cast<const void*>(&fs::FileExists))}) {
    if (!folder.empty() && access((folder + pictures::kLibraryName).c_str(), F_OK) == 0) {
      path = folder + pictures::kLibraryName;
      break;
    }
  }
  void* library = dlopen(path.c_str(), kMode);
  if (!library) {
    const char* why = dlerror();
    // The loader's text, and the path, are the system's (UTF-8): in the code
    // page for the log's line, escaped as the lines write names.
    problem = text::Utf8ToCpEscaped(why ? why : path + " can't be loaded.");
  }
  return library;
}

}  // namespace

ImageObject CreateImageObject(std::string& problem) {
  ImageObject component(new ImageComponent);
  component->library = OpenComponentLibrary(problem);
  if (!component->library) return nullptr;
  const auto entry = [&](const char* name) { return dlsym(component->library, name); };
  const auto start = reinterpret_cast<pictures::StartFunction>(entry(pictures::kStartName));
  component->capture = reinterpret_cast<pictures::CaptureFunction>(entry(pictures::kCaptureName));
  component->stop = reinterpret_cast<pictures::StopFunction>(entry(pictures::kStopName));
  if (!start || !component->capture || !component->stop) {
    problem = std::string(pictures::kLibraryName) + " is not the picture component.";
    return nullptr;
  }
  component->handle = start();
  if (!component->handle) {
    problem = "the picture component could not be started.";
    return nullptr;
  }
  return component;
}

std::optional<std::vector<uint8_t>> CaptureImageBits(const ImageObject& images,
                                                     const std::string& path) {
  std::vector<uint8_t> bits;
  if (!images || !images->capture(images->handle, path.c_str(), &bits)) return std::nullopt;
  return bits;
}

}  // namespace brevora::scriv
