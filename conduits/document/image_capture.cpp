#include "conduits/document/image_capture.h"

#include <dlfcn.h>
#include <unistd.h>

#include <string>

#include "conduits/document/pictures/picture_component.h"
#include "platform/fs/files.h"

namespace brevora::scriv {

namespace {

// The folder of the loaded object that holds `code` (with its separator);
// "" when the loader can't say.
std::string FolderOfObject(const void* code) {
  Dl_info info{};
  if (dladdr(code, &info) == 0 || !info.dli_fname) return {};
  const std::string file = info.dli_fname;
  const std::size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

// Opens the picture component: beside the plug-in, else beside the suite's
// shared libraries (a program or test that compiles the conduit in), else
// wherever the loader finds a library of its name. The folders are named
// outright: a loader that runs dlopen for the caller (a sanitizer's) would
// search its own run path instead of the plug-in's.
void* OpenComponentLibrary(std::string& problem) {
  constexpr int kMode = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
  for (const std::string& folder :
       {FolderOfObject(reinterpret_cast<const void*>(&CreateImageObject)),
        FolderOfObject(reinterpret_cast<const void*>(&fs::FileExists))}) {
    const std::string path = folder + pictures::kLibraryName;
    if (folder.empty() || access(path.c_str(), F_OK) != 0) continue;
    if (void* library = dlopen(path.c_str(), kMode)) return library;
    const char* why = dlerror();
    problem = why ? why : path + " can't be loaded.";
    return nullptr;
  }
  if (void* library = dlopen(pictures::kLibraryName, kMode)) return library;
  const char* why = dlerror();
  problem = why ? why : "the picture component can't be loaded.";
  return nullptr;
}

}  // namespace

// The loaded library and the component it started. The library stays loaded
// once it was (RTLD_NODELETE): FreeImage and the libraries it brings are not
// unloaded and loaded again for each document.
class ImageComponent {
 public:
  // Takes `library` over, open; Start begins the component.
  explicit ImageComponent(void* library) : library_(library) {}
  ~ImageComponent() {
    if (handle_) stop_(handle_);
    dlclose(library_);
  }
  ImageComponent(const ImageComponent&) = delete;
  ImageComponent& operator=(const ImageComponent&) = delete;

  // Empty when started; otherwise why not.
  std::string Start() {
    const auto start = reinterpret_cast<pictures::StartFunction>(Entry(pictures::kStartName));
    capture_ = reinterpret_cast<pictures::CaptureFunction>(Entry(pictures::kCaptureName));
    stop_ = reinterpret_cast<pictures::StopFunction>(Entry(pictures::kStopName));
    if (!start || !capture_ || !stop_)
      return std::string(pictures::kLibraryName) + " is not the picture component.";
    handle_ = start();
    return handle_ ? std::string() : "the picture component could not be started.";
  }

  bool Capture(const std::string& path, std::vector<uint8_t>& bits) const {
    return capture_(handle_, path.c_str(), &bits);
  }

 private:
  void* Entry(const char* name) const { return dlsym(library_, name); }

  void* library_;
  void* handle_ = nullptr;
  pictures::CaptureFunction capture_ = nullptr;
  pictures::StopFunction stop_ = nullptr;
};

void ImageComponentRelease::operator()(ImageComponent* component) const noexcept {
  delete component;
}

ImageObject CreateImageObject(std::string& problem) {
  void* const library = OpenComponentLibrary(problem);
  if (!library) return nullptr;
  ImageObject component;
  try {
    component.reset(new ImageComponent(library));
  } catch (...) {
    dlclose(library);
    throw;
  }
  problem = component->Start();
  if (!problem.empty()) component.reset();
  return component;
}

std::optional<std::vector<uint8_t>> CaptureImageBits(const ImageObject& images,
                                                     const std::string& path) {
  std::vector<uint8_t> bits;
  if (!images || !images->Capture(path, bits)) return std::nullopt;
  return bits;
}

}  // namespace brevora::scriv
