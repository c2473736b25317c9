#include "album/album_presentation.h"

#include <vector>

#include "album/image_pipeline.h"
#include "album/save_leftovers.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/class_registry.h"
#include "platform/automation/convert.h"
#include "platform/error/error.h"
#include "platform/fs/file_error.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"

namespace brevora::album {
namespace {

constexpr int32_t kSlidoraFileMode = 2;
constexpr int16_t kCompression = 1;
constexpr const char* kMissingImages = "Image files do not exist, import failed.";

using M = CallKind;

Ref<Dispatch> ObjectRef(const Variant& v) { return Ref<Dispatch>(&ObjectOf(v)); }

// The Session made for one save or open and its application object.
struct Connection {
  Ref<Dispatch> session;
  Ref<Dispatch> application;
};

Connection Connect() {
  Connection c;
  c.session = CreateObject("TabulynPC.Session");
  CallByName(c.session, "LoadGlobalSettings", M::Method);
  CallByName(c.session, "FileMode", M::Let, kSlidoraFileMode);
  c.application = ObjectRef(CallByName(c.session, "GetTabrelPC", M::Method));
  return c;
}

Ref<Dispatch> CreateOptions() {
  Ref<Dispatch> options;
  try {
    options = CreateObject("TabulynPC.SlidrOptions");
  } catch (const AutomationError&) {
    // Told below, as when no object came back.
  }
  if (!options)
    RaiseError(kInvalidPropertyValue, "SlidrExport", "Unable to access Slidora Options");
  return options;
}

// The text of an opened slide's first outline line; "" when it has none.
std::string FirstLineOf(const Ref<Dispatch>& slide) {
  const Ref<Dispatch> outlines = ObjectRef(CallByName(slide, "outlines", M::Get));
  if (CLng(CallByName(outlines, "Count", M::Get)) <= 0) return {};
  const Ref<Dispatch> first = ObjectRef(CallByName(outlines, "Item", M::Method, int32_t{1}));
  return CStr(CallByName(first, "Text", M::Get));
}

// One slide of an opened presentation, as read.
struct ReadSlide {
  std::string picture;
  std::string firstLine;
};

// Adds one entry's slide, picture, thumbnail and title line.
void AddSlide(const Ref<Dispatch>& slides, const SlideNode& entry) {
  const Ref<Dispatch> slide = ObjectRef(
      CallByName(slides, "Add", M::Method, entry.slideNumber, kCompression, entry.presImagePath));
  CallByName(slide, "id", M::Let, int32_t{entry.slideNumber});
  CallByName(slide, "addThumbnail", M::Method, entry.thumbnailPath, kCompression);
  const Ref<Dispatch> outlines = ObjectRef(CallByName(slide, "outlines", M::Get));
  CallByName(outlines, "Add", M::Method, int16_t{0}, int16_t{0}, int16_t{0}, int16_t{0},
             entry.title);
}

// `text` with every `from` in it made `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

std::string ExtractName(std::string_view path) {
  std::string name = fs::FileNamePart(path);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

bool SaveAlbumAs(Album& album, PresentationChooser& chooser, const DecodedPicture* decoded,
                 const SaveStepHook& onStep) {
  const Connection c = Connect();
  std::string path = "Untitled";
  if (!chooser.FileToSave(*c.application, path)) return false;
  ClearSaveLeftovers(fs::FolderPart(path));
  const auto reached = [&](SaveStep step) {
    if (onStep) onStep(step);
  };

  std::vector<SlideNode> entries = album.Entries();
  // The pictures are rendered into a folder of the save's own and packed from
  // there: the presentation's image folder, where an open unpacks them and a
  // user may keep files of the same names, is not touched.
  const fs::TempFolder staging(PictureFolder());
  std::string imageFolder;
  {
    const Ref<Dispatch> presentation =
        ObjectRef(CallByName(c.session, "getPresentation", M::Method));
    CallByName(presentation, "InitFromDefaults", M::Method);
    CallByName(presentation, "fileName", M::Let, ExtractName(path));
    CallByName(presentation, "FullPath", M::Let, path);
    CallByName(presentation, "LinkedPPTFileName", M::Let, "");
    CallByName(presentation, "LinkedPPTFileModDateTime", M::Let, 0.0);
    CallByName(presentation, "LinkedPPTSyncOption", M::Let, int32_t{0});
    CallByName(presentation, "LinkedPPTSyncMethod", M::Let, int32_t{0});
    CallByName(presentation, "IsModified", M::Let, true);

    const Ref<Dispatch> options = CreateOptions();
    imageFolder = CStr(CallByName(presentation, "getImageDirectory", M::Method));
    const int32_t width = CLng(CallByName(options, "SlideWidth", M::Get));
    const int32_t height = CLng(CallByName(options, "SlideHeight", M::Get));
    const int32_t depth = CLng(CallByName(options, "SlideDepth", M::Get));

    fs::WritingToTempFolder(
        [&] { MakeAllSlideImages(staging.Path(), entries, width, height, depth, decoded); });
    reached(SaveStep::kPicturesMade);
    const Ref<Dispatch> slides = ObjectRef(CallByName(presentation, "Slides", M::Get));
    for (const SlideNode& entry : entries) AddSlide(slides, entry);
    reached(SaveStep::kBeforeDatabase);
    CallByName(presentation, "WriteToDisk", M::Method, path);
    reached(SaveStep::kDatabaseWritten);
  }
  reached(SaveStep::kPresentationReleased);
  // The entries name their pictures where the presentation keeps them.
  for (SlideNode& entry : entries) {
    entry.thumbnailPath = imageFolder + fs::FileNamePart(entry.thumbnailPath);
    entry.presImagePath = imageFolder + fs::FileNamePart(entry.presImagePath);
  }
  album.Entries() = std::move(entries);
  return true;
}

bool OpenAlbum(Album& album, PresentationChooser& chooser,
               std::unique_ptr<fs::TempFolder>& pictures) {
  const Connection c = Connect();
  std::string path;
  if (!chooser.FileToOpen(*c.application, path)) return false;
  ClearSaveLeftovers(fs::FolderPart(path));

  // The presentation unpacks its pictures into the image folder beside the
  // file it reads, over files of the same names, and removes them when it is
  // released: it reads a copy in a folder of this open's own, so that the
  // user's image folder is not touched.
  // Its errors are told as the presentation tells those of the file chosen,
  // but for a full disk: all the open writes is in the temporary folder.
  const fs::TempFolder reading(PictureFolder());
  std::unique_ptr<fs::TempFolder> copies;
  std::vector<Album::OpenedSlide> opened;
  fs::WritingToTempFolder([&] {
    const std::string copy = reading.Path() + fs::FileNamePart(path);
    RunWrappedAlways("Presentation.OpenFromDisk",
                     "Could not open Presentation '" + fs::WithSlashes(path) + "'.",
                     [&] { fs::CopyFile(path, copy, /*replace=*/false); });
    const Ref<Dispatch> presentation =
        ObjectRef(CallByName(c.session, "getPresentation", M::Method));
    try {
      CallByName(presentation, "OpenFromDisk", M::Method, copy);
    } catch (const AutomationError& e) {
      throw Retold(
          e, e.number(), e.source(),
          Replaced(e.description(), reading.Path(), fs::WithSlashes(fs::FolderPart(path))));
    }
    const std::string imageFolder = CStr(CallByName(presentation, "getImageDirectory", M::Method));
    if (!fs::FolderExists(imageFolder)) RaiseError(kPictureError, "Slidr Add-in", kMissingImages);
    const Ref<Dispatch> slides = ObjectRef(CallByName(presentation, "Slides", M::Get));
    const int32_t count = CLng(CallByName(slides, "Count", M::Get));
    std::vector<ReadSlide> read;
    std::vector<int32_t> indexes;
    for (int32_t n = 1; n <= count; ++n) {
      const Ref<Dispatch> slide = ObjectRef(CallByName(slides, "Item", M::Method, n));
      ReadSlide r;
      r.picture = CStr(CallByName(slide, "filePath", M::Get));
      if (r.picture.empty() || !fs::FileExists(r.picture)) {
        RaiseError(kPictureError, "Slidr Add-in", kMissingImages);
      }
      r.firstLine = FirstLineOf(slide);
      indexes.push_back(CLng(CallByName(slide, "Index", M::Get)));
      read.push_back(std::move(r));
    }

    // Each entry is numbered, and its picture named, by its slide's index.
    const std::vector<int16_t> numbers = OpenedSlideNumbers(indexes);
    copies = std::make_unique<fs::TempFolder>(PictureFolder());
    for (std::size_t i = 0; i < read.size(); ++i) {
      Album::OpenedSlide entry;
      entry.number = numbers[i];
      const std::string number = std::to_string(entry.number);
      entry.title = read[i].firstLine.empty() ? "Slide #" + number : read[i].firstLine;
      entry.fullPath = copies->Path() + "image" + number + ".png";
      fs::CopyFile(read[i].picture, entry.fullPath, /*replace=*/false);
      opened.push_back(std::move(entry));
    }
  });
  album.ReplaceWith(opened);
  pictures = std::move(copies);
  return true;
}

}  // namespace brevora::album
