// Albums saved as presentations and opened again, through the real Session
// and Presentation (reached by ProgID and name, as the program does) with a
// scripted chooser in place of the application object's windows; fakes only
// where the real objects cannot fail the way a test needs.
#include "album/album_presentation.h"

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "album/image_pipeline.h"
#include "album/picture_messages.h"
#include "core/on_fresh_thread.h"
#include "core/session.h"
#include "core/testing/users_test_support.h"
#include "platform/automation/call_by_name.h"
#include "platform/automation/class_registry.h"
#include "platform/automation/convert.h"
#include "platform/automation/variant.h"
#include "platform/fs/files.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/case.h"
#include "slides/outline.h"
#include "slides/presentation.h"
#include "slides/slide.h"
#include "slides/slidr_options.h"
#include "slides/testing/pictures_test_support.h"
#include "slides/thumbnail.h"
#include "testing/caught_error.h"
#include "testing/class_stand_in.h"
#include "testing/scripted_chooser.h"
#include "testing/small_disk.h"
#include "testing/temp_home.h"

namespace brevora::album {
namespace {

using brevora::testing::ClassStandIn;
using ::brevora::testing::ErrorOf;
using brevora::testing::ScriptedChooser;
using slides::testing::PictureInfo;
using slides::testing::ReadPicture;

// A picture of one colour.
void WriteSolid(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  slides::Bitmap bitmap(FreeImage_Allocate(width, height, 24));
  RGBQUAD colour{};
  colour.rgbRed = r;
  colour.rgbGreen = g;
  colour.rgbBlue = b;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) FreeImage_SetPixelColor(bitmap.get(), x, y, &colour);
  }
  ASSERT_TRUE(slides::SavePng(bitmap.get(), path));
}

// The colour in the middle of a picture file, as red, green, blue.
std::vector<int> MiddleColour(const std::string& path) {
  slides::Bitmap loaded = slides::LoadPicture(path);
  if (!loaded) return {};
  slides::Bitmap rgb(FreeImage_ConvertTo24Bits(loaded.get()));
  RGBQUAD c{};
  FreeImage_GetPixelColor(rgb.get(), FreeImage_GetWidth(rgb.get()) / 2,
                          FreeImage_GetHeight(rgb.get()) / 2, &c);
  return {c.rgbRed, c.rgbGreen, c.rgbBlue};
}

bool Near(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() != 3 || b.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (std::abs(a[i] - b[i]) > 8) return false;
  }
  return true;
}

// What a saved presentation holds, read with the presentation classes.
struct SavedSlide {
  int index;
  int id;
  std::string title;
  PictureInfo picture;
  PictureInfo thumbnail;
  std::vector<int> colour;
};
struct Saved {
  std::string name;
  bool modified;
  std::string linkedFile;
  std::vector<SavedSlide> slides;
};

Saved ReadSaved(const std::string& path) {
  Saved saved;
  Ref<slides::Presentation> p = MakeRef<slides::Presentation>();
  p->OpenFromDisk(path);
  saved.name = p->FileName();
  saved.modified = p->IsModified();
  saved.linkedFile = p->LinkedPPTFileName();
  for (const Ref<slides::Slide>& s : *p->Slides()) {
    saved.slides.push_back({s->Index(), s->ID(), s->Outlines()->Item(Variant(int32_t{1}))->Text(),
                            ReadPicture(s->FilePath()), ReadPicture(s->Thumbnail()->ImagePath()),
                            MiddleColour(s->FilePath())});
  }
  return saved;
}

struct EntryView {
  std::string title;
  int number;
  std::string fullPath;
  bool operator==(const EntryView&) const = default;
};

std::vector<EntryView> View(const Album& album) {
  std::vector<EntryView> v;
  for (const SlideNode& e : album.Entries()) v.push_back({e.title, e.slideNumber, e.fullPath});
  return v;
}

// An object answering the members it is given, each by name without regard to
// case; 438 for any other.
class FakeObject : public Dispatch {
 public:
  using Member = std::function<Variant(Args)>;
  Ref<FakeObject> On(std::string_view name, Member member) {
    members_[text::LCase(name)] = std::move(member);
    return Ref<FakeObject>(this);
  }
  Variant Invoke(std::string_view name, CallKind, Args args) override {
    const auto it = members_.find(text::LCase(name));
    if (it == members_.end()) RaiseRuntimeError(438);
    return it->second(args);
  }

 private:
  std::map<std::string, Member> members_;
};

Ref<FakeObject> Fake() { return MakeRef<FakeObject>(); }
FakeObject::Member Returns(Variant v) {
  return [v](Args) { return v; };
}

// A Session whose presentation opens any path and holds the given slides
// (index, picture file, title), with its image folder at `imageFolder`.
struct FakeSlide {
  int32_t index;
  std::string file;
  std::string title;
};
Factory FakeSession(std::string imageFolder, std::vector<FakeSlide> slides) {
  return [imageFolder, slides]() -> Ref<Dispatch> {
    std::vector<Ref<Dispatch>> items;
    for (const FakeSlide& s : slides) {
      Ref<FakeObject> line = Fake()->On("Text", Returns(Variant(s.title)));
      Ref<FakeObject> outlines =
          Fake()->On("Count", Returns(Variant(int32_t{1})))->On("Item", Returns(Variant(line)));
      items.push_back(Fake()
                          ->On("filePath", Returns(Variant(s.file)))
                          ->On("index", Returns(Variant(s.index)))
                          ->On("outlines", Returns(Variant(outlines))));
    }
    Ref<FakeObject> collection =
        Fake()
            ->On("Count", Returns(Variant(static_cast<int32_t>(items.size()))))
            ->On("Item", [items](Args a) {
              return Variant(items.at(static_cast<size_t>(a[0].AsLong() - 1)));
            });
    Ref<FakeObject> presentation = Fake()
                                       ->On("OpenFromDisk", Returns(Variant(true)))
                                       ->On("getImageDirectory", Returns(Variant(imageFolder)))
                                       ->On("Slides", Returns(Variant(collection)));
    return Fake()
        ->On("LoadGlobalSettings", Returns(Variant()))
        ->On("FileMode", Returns(Variant()))
        ->On("GetTabrelPC", Returns(Variant(Ref<Dispatch>(Fake()))))
        ->On("getPresentation", Returns(Variant(presentation)));
  };
}

class AlbumPresentation : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ + name; }
  std::string Picture(const std::string& name, int width, int height) const {
    slides::testing::WriteTestPicture(Path(name), width, height, 24);
    return Path(name);
  }
  std::string Solid(const std::string& name, uint8_t r, uint8_t g, uint8_t b) const {
    WriteSolid(Path(name), 64, 48, r, g, b);
    return Path(name);
  }
  // Saves the album to `name` in the test folder.
  bool SaveAs(const std::string& name) {
    chooser_.Answer(Path(name));
    return SaveAlbumAs(album_, chooser_);
  }
  // A file for a fake presentation to open: the open reads a copy of it.
  std::string AnyFile(const std::string& name) const {
    fs::AtomicWrite(Path(name), std::string("read by a fake"));
    return Path(name);
  }
  bool Open(const std::string& path) {
    chooser_.Answer(path);
    return OpenAlbum(album_, chooser_, pictures_);
  }

  PictureLibrary library_;
  std::string dir_ = brevora::testing::MakeTempDir("album") + "/";
  ScriptedChooser chooser_;
  Album album_;
  std::unique_ptr<fs::TempFolder> pictures_;
};

TEST_F(AlbumPresentation, SavesEveryEntryAsASlideAndOpensItBack) {
  album_.AddImage(Picture("harbour.png", 640, 480));
  album_.AddImage(Picture("beach.png", 100, 100));
  album_.Select(1);
  album_.SetCurrentTitle("Beach at noon");

  ASSERT_TRUE(SaveAs("Holiday.pdb"));
  EXPECT_EQ(chooser_.calls(), (std::vector<ScriptedChooser::Call>{{true, "Untitled"}}));

  const Saved saved = ReadSaved(Path("Holiday.pdb"));
  EXPECT_EQ(saved.name, "Holiday");
  EXPECT_TRUE(saved.modified);
  EXPECT_EQ(saved.linkedFile, "");
  ASSERT_EQ(saved.slides.size(), 2u);
  const char* titles[] = {"Slide #1", "Beach at noon"};
  for (int i = 0; i < 2; ++i) {
    const SavedSlide& s = saved.slides[static_cast<size_t>(i)];
    EXPECT_EQ(s.index, i + 1);
    EXPECT_EQ(s.id, i + 1);
    EXPECT_EQ(s.title, titles[i]);
    // The stored options' defaults: 320 x 240 at 8 bits, thumbnails 80 x 60.
    EXPECT_EQ(s.picture.width, 320u);
    EXPECT_EQ(s.picture.height, 240u);
    EXPECT_EQ(s.picture.bpp, 8u);
    EXPECT_TRUE(s.picture.palette);
    EXPECT_EQ(s.thumbnail.width, 80u);
    EXPECT_EQ(s.thumbnail.height, 60u);
  }
  // The entries name their pictures under the image folder; the pictures are
  // in the database, and the save left no folder behind.
  const std::string images = Path("Holidayimg/");
  EXPECT_EQ(album_.Entries()[1].presImagePath, images + "image2.png");
  EXPECT_EQ(album_.Entries()[1].thumbnailPath, images + "image2_thumb.png");
  EXPECT_FALSE(fs::FolderExists(images));

  // Reopened: the titles in slide order, the pictures copied into a private
  // folder, the first entry current.
  album_.ClearAlbum();
  ASSERT_TRUE(Open(Path("Holiday.pdb")));
  EXPECT_EQ(chooser_.calls().back(), (ScriptedChooser::Call{false, ""}));
  ASSERT_NE(pictures_, nullptr);
  const std::string copies = pictures_->Path();
  EXPECT_EQ(View(album_), (std::vector<EntryView>{{"Slide #1", 1, copies + "image1.png"},
                                                  {"Beach at noon", 2, copies + "image2.png"}}));
  EXPECT_EQ(album_.Current(), 0);
  EXPECT_EQ(ReadPicture(copies + "image2.png").width, 320u);
  EXPECT_FALSE(fs::FolderExists(images)) << "the opened presentation cleared its pictures";
}

TEST_F(AlbumPresentation, SlideOrderFollowsAMove) {
  album_.AddImage(Solid("red.png", 255, 0, 0));
  album_.AddImage(Solid("green.png", 0, 255, 0));
  album_.AddImage(Solid("blue.png", 0, 0, 255));
  album_.Select(2);
  album_.MoveCurrentTo(1);
  ASSERT_TRUE(SaveAs("Colours.pdb"));
  const Saved saved = ReadSaved(Path("Colours.pdb"));
  ASSERT_EQ(saved.slides.size(), 3u);
  EXPECT_EQ(saved.slides[0].title, "Slide #3");
  EXPECT_TRUE(Near(saved.slides[0].colour, {0, 0, 255}));
  EXPECT_TRUE(Near(saved.slides[1].colour, {0, 255, 0}));
  EXPECT_TRUE(Near(saved.slides[2].colour, {255, 0, 0}));
  EXPECT_EQ(saved.slides[2].title, "Slide #1");
}

TEST_F(AlbumPresentation, CancelledWindowsChangeNothing) {
  album_.AddImage(Picture("a.png", 40, 30));
  chooser_.Answer(std::nullopt);
  EXPECT_FALSE(SaveAlbumAs(album_, chooser_));
  chooser_.Answer(std::nullopt);
  EXPECT_FALSE(OpenAlbum(album_, chooser_, pictures_));
  EXPECT_EQ(View(album_), (std::vector<EntryView>{{"Slide #1", 1, Path("a.png")}}));
  EXPECT_EQ(pictures_, nullptr);
  EXPECT_EQ(fs::ListFolder(dir_, fs::ListKind::Files), (std::vector<std::string>{"a.png"}));
  EXPECT_EQ(fs::ListFolder(fs::TempDir(), fs::ListKind::Folders),
            (std::vector<std::string>{"album"}))
      << "no private folder left behind";
}

TEST_F(AlbumPresentation, AnUnreadablePictureStopsTheSaveAndChangesNothing) {
  // An earlier save, and a user's picture lying in its image folder under a
  // name the save writes.
  album_.AddImage(Solid("red.png", 255, 0, 0));
  ASSERT_TRUE(SaveAs("Holiday.pdb"));
  const std::vector<uint8_t> before = fs::ReadWholeFile(Path("Holiday.pdb"));
  fs::MakeFolder(Path("Holidayimg"));
  const std::string lying = Solid("Holidayimg/image1.png", 0, 255, 0);
  const std::vector<uint8_t> lyingBytes = fs::ReadWholeFile(lying);

  album_.AddImage(lying);
  const std::vector<uint8_t> png = slides::testing::TestPicturePng(64, 64, 24);
  fs::AtomicWrite(Path("damaged.png"), std::vector<uint8_t>(png.begin(), png.begin() + 40));
  album_.AddImage(Path("damaged.png"));
  const auto entries = View(album_);
  const std::string savedPicture = album_.Entries()[0].presImagePath;

  const auto e = ErrorOf([&] { SaveAs("Holiday.pdb"); });
  ASSERT_NE(e.number(), 0);
  EXPECT_EQ(e.number(), kPictureError);
  // The picture's own description, then which of the album's it was.
  EXPECT_EQ(e.description(), "loadDIBFromPath: Error in loading DIB\r\nThe picture of slide 3: " +
                                 Path("damaged.png"));
  EXPECT_EQ(fs::ReadWholeFile(Path("Holiday.pdb")), before);
  EXPECT_EQ(fs::ListFolder(Path("Holidayimg"), fs::ListKind::Files),
            (std::vector<std::string>{"image1.png"}));
  EXPECT_EQ(fs::ReadWholeFile(lying), lyingBytes);
  EXPECT_EQ(View(album_), entries);
  EXPECT_EQ(album_.Entries()[0].presImagePath, savedPicture);
  EXPECT_EQ(album_.Entries()[1].presImagePath, "");
}

TEST_F(AlbumPresentation, APictureInTheImageFolderIsReadBeforeAnythingIsWritten) {
  // Entry 2's picture is the image folder's image1.png, the name entry 1's
  // slide picture gets: it must be read first, and be there again afterwards.
  fs::MakeFolder(Path("Holidayimg"));
  const std::string lying = Solid("Holidayimg/image1.png", 255, 0, 0);
  const std::vector<uint8_t> lyingBytes = fs::ReadWholeFile(lying);
  // The first name it would wait under is taken already.
  const std::string taken = Path("Holidayimg/.tbr" + std::to_string(getpid()) + "-1-image1.png");
  fs::AtomicWrite(taken, std::string("someone else's"));
  album_.AddImage(Solid("blue.png", 0, 0, 255));
  album_.AddImage(lying);
  ASSERT_TRUE(SaveAs("Holiday.pdb"));
  const std::vector<uint8_t> stillThere = fs::ReadWholeFile(taken);
  EXPECT_EQ(std::string(stillThere.begin(), stillThere.end()), "someone else's");

  const Saved saved = ReadSaved(Path("Holiday.pdb"));
  ASSERT_EQ(saved.slides.size(), 2u);
  EXPECT_TRUE(Near(saved.slides[0].colour, {0, 0, 255}));
  EXPECT_TRUE(Near(saved.slides[1].colour, {255, 0, 0})) << "slide 2 shows its own picture";
  EXPECT_EQ(fs::ListFolder(Path("Holidayimg"), fs::ListKind::Files),
            (std::vector<std::string>{"image1.png"}));
  EXPECT_EQ(fs::ReadWholeFile(lying), lyingBytes);
}

TEST_F(AlbumPresentation, AFailedWriteLeavesTheImageFolderAsItWas) {
  // The chosen path is a folder: the database write fails after the pictures
  // went into the image folder; the user's file there comes back.
  fs::MakeFolder(Path("Holiday.pdb"));
  fs::MakeFolder(Path("Holidayimg"));
  const std::string lying = Solid("Holidayimg/image1_thumb.png", 0, 255, 0);
  const std::vector<uint8_t> lyingBytes = fs::ReadWholeFile(lying);
  album_.AddImage(Solid("blue.png", 0, 0, 255));
  const auto entries = View(album_);

  const auto e = ErrorOf([&] { SaveAs("Holiday.pdb"); });
  ASSERT_NE(e.number(), 0);
  EXPECT_EQ(e.number(), 32760);
  EXPECT_EQ(e.source(), "Presentation.WriteToDisk");
  EXPECT_EQ(fs::ListFolder(Path("Holidayimg"), fs::ListKind::Files),
            (std::vector<std::string>{"image1_thumb.png"}));
  EXPECT_EQ(fs::ReadWholeFile(lying), lyingBytes);
  EXPECT_EQ(View(album_), entries);
}

TEST_F(AlbumPresentation, WithoutOptionsTheSaveStopsWith380) {
  album_.AddImage(Picture("a.png", 40, 30));
  const auto entries = View(album_);
  {
    const ClassStandIn noOptions(slides::SlidrOptions::kProgId, nullptr);
    const auto e = ErrorOf([&] { SaveAs("Holiday.pdb"); });
    ASSERT_NE(e.number(), 0);
    EXPECT_EQ(e.number(), 380);
    EXPECT_EQ(e.source(), "SlidrExport");
    EXPECT_EQ(e.description(), "Unable to access Slidora Options");
  }
  EXPECT_EQ(View(album_), entries);
  EXPECT_FALSE(fs::FileExists(Path("Holiday.pdb")));
  EXPECT_FALSE(fs::FolderExists(Path("Holidayimg")));
}

TEST_F(AlbumPresentation, MissingImageFolderStopsTheOpenAndKeepsTheAlbum) {
  album_.AddImage(Picture("a.png", 40, 30));
  const auto entries = View(album_);
  const ClassStandIn session(core::Session::kProgId, FakeSession(Path("gone/"), {}));
  const auto e = ErrorOf([&] { Open(AnyFile("Holiday.pdb")); });
  ASSERT_NE(e.number(), 0);
  EXPECT_EQ(e.number(), 32751);
  EXPECT_EQ(e.source(), "Slidr Add-in");
  EXPECT_EQ(e.description(), "Image files do not exist, import failed.");
  EXPECT_EQ(View(album_), entries);
  EXPECT_EQ(pictures_, nullptr);
}

TEST_F(AlbumPresentation, ASlideWithoutItsPictureStopsTheOpen) {
  album_.AddImage(Picture("a.png", 40, 30));
  const auto entries = View(album_);
  const std::string present = Solid("present.png", 255, 0, 0);
  for (const std::string& missing : {std::string(), Path("gone.png")}) {
    const ClassStandIn session(core::Session::kProgId,
                               FakeSession(dir_, {{1, present, "One"}, {2, missing, "Two"}}));
    const auto e = ErrorOf([&] { Open(AnyFile("Holiday.pdb")); });
    ASSERT_NE(e.number(), 0);
    EXPECT_EQ(e.number(), 32751);
    EXPECT_EQ(e.description(), "Image files do not exist, import failed.");
    EXPECT_EQ(View(album_), entries);
    EXPECT_EQ(pictures_, nullptr);
  }
  EXPECT_EQ(fs::ListFolder(fs::TempDir(), fs::ListKind::Folders),
            (std::vector<std::string>{"album"}))
      << "the copies made so far went too";
}

TEST_F(AlbumPresentation, EntriesTakeTheirSlidesIndexesForNumbersAndPictureNames) {
  // Slides numbered 3, 7 and 10, the middle one without a title.
  {
    Ref<slides::Presentation> p = MakeRef<slides::Presentation>();
    const int16_t indexes[] = {3, 7, 10};
    for (int16_t n : indexes) {
      const std::string picture = Solid("s" + std::to_string(n) + ".png", n == 3 ? 255 : 0,
                                        n == 7 ? 255 : 0, n == 10 ? 255 : 0);
      Ref<slides::Slide> s = p->Slides()->Add(n, 1, picture);
      s->AddThumbnail(picture, 1);
      if (n != 7) s->Outlines()->Add(0, 0, 0, 0, "Title " + std::to_string(n));
    }
    p->WriteToDisk(Path("Odd.pdb"));
  }
  ASSERT_TRUE(Open(Path("Odd.pdb")));
  const std::string copies = pictures_->Path();
  EXPECT_EQ(View(album_), (std::vector<EntryView>{{"Title 3", 3, copies + "image3.png"},
                                                  {"Slide #7", 7, copies + "image7.png"},
                                                  {"Title 10", 10, copies + "image10.png"}}));
  EXPECT_EQ(fs::ReadWholeFile(copies + "image10.png"), fs::ReadWholeFile(Path("s10.png")));

  // A picture added then takes the number after the highest, and the save
  // keeps every number, each slide with its own picture.
  album_.AddImage(Solid("yellow.png", 255, 255, 0));
  EXPECT_EQ(album_.Entries().back().slideNumber, 11);
  ASSERT_TRUE(SaveAs("Again.pdb"));
  const Saved saved = ReadSaved(Path("Again.pdb"));
  ASSERT_EQ(saved.slides.size(), 4u);
  const int savedIndexes[] = {3, 7, 10, 11};
  const std::vector<int> colours[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(saved.slides[i].index, savedIndexes[i]);
    EXPECT_TRUE(Near(saved.slides[i].colour, colours[i])) << i;
  }

  // Opened again: the same numbers, in a folder of copies of its own; the
  // previous album's copies went with it.
  ASSERT_TRUE(Open(Path("Again.pdb")));
  ASSERT_NE(pictures_->Path(), copies);
  EXPECT_FALSE(fs::FolderExists(copies));
  std::vector<int> numbers;
  for (const SlideNode& e : album_.Entries()) numbers.push_back(e.slideNumber);
  EXPECT_EQ(numbers, (std::vector<int>{3, 7, 10, 11}));
  EXPECT_EQ(album_.Entries()[1].title, "Slide #7");
}

TEST_F(AlbumPresentation, IndexesThatRepeatOrCantBeNumbersTakeTheLowestFreeNumbers) {
  // Another program's presentation: indexes that repeat, are not positive, or
  // lie past the 16-bit numbers; every slide keeps a picture of its own.
  const int32_t indexes[] = {2, 2, 0, -4, 40000, 1};
  std::vector<FakeSlide> fakes;
  for (int i = 0; i < 6; ++i) {
    const std::string picture = Solid("p" + std::to_string(i) + ".png", uint8_t(40 * i), 0, 0);
    fakes.push_back({indexes[i], picture, i == 2 ? "" : "T" + std::to_string(i)});
  }
  const ClassStandIn session(core::Session::kProgId, FakeSession(dir_, fakes));
  ASSERT_TRUE(Open(AnyFile("Foreign.pdb")));
  const std::string copies = pictures_->Path();
  EXPECT_EQ(View(album_), (std::vector<EntryView>{{"T0", 2, copies + "image2.png"},
                                                  {"T1", 3, copies + "image3.png"},
                                                  {"Slide #4", 4, copies + "image4.png"},
                                                  {"T3", 5, copies + "image5.png"},
                                                  {"T4", 6, copies + "image6.png"},
                                                  {"T5", 1, copies + "image1.png"}}));
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(fs::ReadWholeFile(album_.Entries()[i].fullPath),
              fs::ReadWholeFile(Path("p" + std::to_string(i) + ".png")))
        << i;
  }
  EXPECT_EQ(fs::ListFolder(copies, fs::ListKind::Files).size(), 6u) << "nothing outside them";
}

TEST_F(AlbumPresentation, AFailedOpenKeepsTheAlbum) {
  album_.AddImage(Picture("a.png", 40, 30));
  ASSERT_TRUE(SaveAs("Holiday.pdb"));
  ASSERT_TRUE(Open(Path("Holiday.pdb")));
  const auto entries = View(album_);
  const std::string copies = pictures_->Path();

  fs::AtomicWrite(Path("notes.pdb"), std::string("not a presentation"));
  const auto e = ErrorOf([&] { Open(Path("notes.pdb")); });
  ASSERT_NE(e.number(), 0);
  EXPECT_EQ(e.number(), 32760);
  EXPECT_EQ(e.source(), "Presentation.OpenFromDisk");
  EXPECT_EQ(View(album_), entries);
  EXPECT_EQ(pictures_->Path(), copies);
  EXPECT_TRUE(fs::FileExists(album_.Entries()[0].fullPath));
}

// The path as Windows writes it.
std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// Chooses as the Open and Save dialogs do: a file of a category in the folder
// the application object shows for Ann (its HomeDirectory), or, when the
// path is given, that path as a user typed it.
class HomeChooser : public PresentationChooser {
 public:
  HomeChooser(std::string category, std::string typed)
      : category_(std::move(category)), typed_(std::move(typed)) {}
  bool FileToSave(Dispatch& app, std::string& path) override { return Choose(app, path); }
  bool FileToOpen(Dispatch& app, std::string& path) override { return Choose(app, path); }

 private:
  bool Choose(Dispatch& app, std::string& path) {
    CallByName(Ref<Dispatch>(&app), "SetCurrentUser", CallKind::Method, "Ann");
    const std::string home = CStr(CallByName(Ref<Dispatch>(&app), "HomeDirectory", CallKind::Get));
    path = typed_.empty() ? fs::JoinPath(fs::JoinPath(home, category_), "Odd.pdb") : typed_;
    return true;
  }
  std::string category_, typed_;
};

// The path an open or save error names is written with '/' only, as the system
// writes paths: also for a folder stored with '\' and a path typed with it.
TEST_F(AlbumPresentation, OpenAndSaveErrorsNameTheFileWithSlashes) {
  core::test::SeedPalmDesktop(core::test::PalmFolder());
  core::test::AddPalmUser(7, "Ann", "Ann");
  const std::string slidr = core::test::PalmFolder() + "/Ann/slidr/";
  fs::MakeFolder(slidr + "Business");
  fs::AtomicWrite(slidr + "Business/Notes.pdb", std::string("not a presentation"));
  const std::string custom = brevora::testing::MakeTempDir("custom") + "/";
  fs::MakeFolder(custom + "Business");
  const std::string settings = core::Session::kRegistryKey;
  album_.AddImage(Picture("a.png", 40, 30));

  enum class Do { kOpen, kSave };
  const struct {
    const char* what;
    Do step;
    std::string storedHome;  // "HomePath" in use when not empty
    std::string category;
    std::string typed;
    std::string shown;
  } cases[] = {
      {"open: missing", Do::kOpen, "", "Business", "", slidr + "Business/Odd.pdb"},
      {"open: not a presentation, typed with '\\' throughout", Do::kOpen, "", "",
       Backslashed(slidr + "Business/Notes.pdb"), slidr + "Business/Notes.pdb"},
      {"open: typed with '\\'", Do::kOpen, "", "", slidr + "Business\\Odd.pdb",
       slidr + "Business/Odd.pdb"},
      {"open: stored home", Do::kOpen, custom.substr(0, custom.size() - 1) + "\\", "Business", "",
       custom + "Business/Odd.pdb"},
      {"save: missing category", Do::kSave, "", "Gone", "", slidr + "Gone/Odd.pdb"},
      {"save: stored home", Do::kSave, custom + "Gone\\", "Work", "", custom + "Gone/Work/Odd.pdb"},
  };
  // The module starts on a thread of its own, with this case's registry.
  core::OnFreshThread([&] {
    for (const auto& c : cases) {
      registry::SetValue(registry::Hive::CurrentUser, settings, "HomePath",
                         registry::Value::String(c.storedHome));
      registry::SetValue(registry::Hive::CurrentUser, settings, "UseHomePath",
                         registry::Value::DWord(c.storedHome.empty() ? 0 : 1));
      if (!c.storedHome.empty()) fs::MakeFolder(fs::WithSlashes(c.storedHome));
      HomeChooser chooser(c.category, c.typed);
      const AutomationError e = ErrorOf([&] {
        if (c.step == Do::kOpen) {
          OpenAlbum(album_, chooser, pictures_);
        } else {
          SaveAlbumAs(album_, chooser);
        }
      });
      const std::string said =
          std::string(c.step == Do::kOpen ? "Could not open" : "Could not save") +
          " Presentation '" + c.shown + "'.\r\n";
      EXPECT_TRUE(e.description().starts_with(said)) << c.what << ": " << e.description();
      EXPECT_EQ(e.description().find('\\'), std::string::npos) << c.what << ": " << e.description();
    }
  });
}

// A save or open whose system temporary folder ($TMPDIR) is missing, is a
// file, can't be written or has a path the system can't use (albumet does not
// refuse it at its start) says so, and changes neither the album nor the file.
TEST_F(AlbumPresentation, ABadTemporaryFolderIsNamedBySaveAndOpen) {
  album_.AddImage(Picture("a.png", 40, 30));
  ASSERT_TRUE(SaveAs("Holiday.pdb"));
  const std::vector<uint8_t> saved = fs::ReadWholeFile(Path("Holiday.pdb"));
  const auto entries = View(album_);
  fs::AtomicWrite(Path("a-file"), std::string("not a folder"));
  const std::string readOnly = brevora::testing::MakeTempDir("read-only");
  ASSERT_EQ(chmod(readOnly.c_str(), 0500), 0);
  const std::string backslash = dir_ + "back\\slash";
  const auto unusable = [](const std::string& tmpdir, const char* text) {
    return "The temporary folder '" + tmpdir + "/' can't be used: " + text;
  };
  const struct {
    std::string tmpdir;
    int32_t number;
    std::string description;
  } cases[] = {
      {dir_ + "nope", 76, unusable(dir_ + "nope", "Path not found")},
      {Path("a-file"), 76, unusable(Path("a-file"), "Path not found")},
      {readOnly, 70, unusable(readOnly, "Permission denied")},
      {backslash, 52,
       "The folder '" + dir_ +
           "back\\\\slash' named by TMPDIR can't be used: a backslash in its path would be taken "
           "for a separator."},
  };
  for (const auto& c : cases) {
    // The superuser writes into a read-only folder all the same.
    if (c.number == 70 && geteuid() == 0) continue;
    setenv("TMPDIR", c.tmpdir.c_str(), 1);
    for (const auto& step : std::vector<std::function<void()>>{
             [&] { SaveAs("Holiday.pdb"); }, [&] { Open(Path("Holiday.pdb")); }}) {
      const AutomationError e = ErrorOf(step);
      EXPECT_EQ(e.number(), c.number) << c.tmpdir;
      EXPECT_EQ(e.description(), c.description);
    }
  }
  EXPECT_EQ(fs::ReadWholeFile(Path("Holiday.pdb")), saved);
  EXPECT_EQ(View(album_), entries);
}

// A full temporary folder is named too, however little room it has left: a
// save renders its pictures there, and an open copies the file, unpacks its
// pictures and copies them for the album there; each either works or stops
// with the folder's name, never blaming the user's file, and leaves the album,
// the file and the folder as they were.
TEST_F(AlbumPresentation, AFullTemporaryFolderIsNamedBySaveAndOpenWhateverRoomIsLeft) {
  if (const auto why = brevora::testing::SmallDisk::WhyUnavailable())
    GTEST_SKIP() << "no small disk to fill: " << *why;
  album_.AddImage(Picture("harbour.png", 640, 480));
  album_.AddImage(Picture("beach.png", 600, 400));
  ASSERT_TRUE(SaveAs("Holiday.pdb"));
  brevora::testing::SmallTempFolder tmp(1 << 20);
  const std::string full = "The temporary folder '" + tmp.Path() + "' can't be used: Disk full";
  const struct {
    const char* what;
    std::function<bool()> step;
  } steps[] = {{"save", [&] { return SaveAs("Holiday.pdb"); }},
               {"open", [&] { return Open(Path("Holiday.pdb")); }}};
  for (const auto& s : steps) {
    bool done = false;
    for (std::size_t room = 0; !done && room < (1 << 20); room += 4096) {
      SCOPED_TRACE(std::string(s.what) + " with room for " + std::to_string(room) + " bytes");
      const auto entries = View(album_);
      const std::vector<uint8_t> saved = fs::ReadWholeFile(Path("Holiday.pdb"));
      tmp.Fill(room);
      try {
        done = s.step();
      } catch (const AutomationError& e) {
        EXPECT_EQ(e.number(), 61);
        EXPECT_EQ(e.description(), full);
        EXPECT_EQ(View(album_), entries);
        EXPECT_EQ(fs::ReadWholeFile(Path("Holiday.pdb")), saved);
        EXPECT_EQ(brevora::testing::FolderEntries(tmp.Path()),
                  std::vector<std::string>{".small-disk-filler"});
      }
      tmp.Empty();
    }
    EXPECT_TRUE(done) << s.what;
  }
}

// A full disk under the user's folder is the user's file's to tell: the save
// names the presentation it could not write, and the temporary folder, which
// has room, is not blamed.
TEST_F(AlbumPresentation, AFullUsersFolderIsNamedAsTheFileBeingSaved) {
  if (const auto why = brevora::testing::SmallDisk::WhyUnavailable())
    GTEST_SKIP() << "no small disk to fill: " << *why;
  album_.AddImage(Picture("harbour.png", 640, 480));
  ASSERT_TRUE(SaveAs("Holiday.pdb"));
  album_.AddImage(Picture("beach.png", 600, 400));
  brevora::testing::SmallDisk users(dir_, 1 << 20);
  const std::vector<uint8_t> saved = fs::ReadWholeFile(Path("Holiday.pdb"));
  const auto entries = View(album_);
  users.Fill();
  const AutomationError e = ErrorOf([&] { SaveAs("Holiday.pdb"); });
  EXPECT_EQ(e.number(), kWrapError);
  EXPECT_EQ(e.description(), "Could not save Presentation '" + Path("Holiday.pdb") +
                                 "'.\r\nError writing PDB File (" + Path("Holiday.pdb") +
                                 ")\r\nDisk full");
  EXPECT_EQ(fs::ReadWholeFile(Path("Holiday.pdb")), saved);
  EXPECT_EQ(View(album_), entries);
  users.Empty();
  EXPECT_TRUE(SaveAs("Holiday.pdb"));
}

TEST_F(AlbumPresentation, ApplicationWindowsAreCalledByNameWithThePathByReference) {
  // The application object's own members: the path goes in and comes back by
  // reference; Open asks for no template.
  std::vector<std::string> seen;
  Ref<FakeObject> app =
      Fake()
          ->On("GetFileToSave_Slidora",
               [&](Args a) {
                 seen.push_back("save " + a[0].AsString() + " " + std::to_string(a.size()));
                 a[0] = Variant("/home/ann/Holiday.pdb");
                 return Variant(true);
               })
          ->On("getfiletoopen_slidora", [&](Args a) {
            seen.push_back("open " + a[0].AsString() + " " + std::to_string(a[1].AsBoolean()));
            a[0] = Variant("");
            return Variant(false);
          });
  ApplicationChooser chooser;
  std::string path = "Untitled";
  EXPECT_TRUE(chooser.FileToSave(*app, path));
  EXPECT_EQ(path, "/home/ann/Holiday.pdb");
  path.clear();
  EXPECT_FALSE(chooser.FileToOpen(*app, path));
  EXPECT_EQ(seen, (std::vector<std::string>{"save Untitled 1", "open  0"}));

  // An application object without them: 438, which the window tells the user.
  Ref<FakeObject> bare = Fake();
  const auto e = ErrorOf([&] { chooser.FileToSave(*bare, path); });
  ASSERT_NE(e.number(), 0);
  EXPECT_EQ(e.number(), 438);
}

TEST_F(AlbumPresentation, ExtractName) {
  const std::pair<const char*, const char*> names[] = {
      {"C:\\Albums\\Holiday.pdb", "Holiday"},
      {"/home/ann/Holiday.pdb", "Holiday"},
      {"/home/ann/archive.tar.pdb", "archive.tar"},
      {"/home/ann/Holiday", "Holiday"},
      {"Holiday.pdb", "Holiday"},
  };
  for (const auto& [path, name] : names) EXPECT_EQ(ExtractName(path), name) << path;
}

}  // namespace
}  // namespace brevora::album
