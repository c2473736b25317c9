// A save of an album stopped at each of its steps, failed or killed, over a
// category whose image folder holds files of the user's under the names a
// save gives its pictures; and what killed saves left there, cleared by the
// next save or open. Whatever happens the user's files stay as they were, byte
// for byte, and the database is the old one or the new one, whole; after the
// next save or open no hidden name of a dead process is left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "album/album_presentation.h"
#include "album/picture_messages.h"
#include "album/save_leftovers.h"
#include "platform/error/error.h"
#include "platform/fs/files.h"
#include "slides/presentation.h"
#include "slides/testing/pictures_test_support.h"
#include "testing/scripted_chooser.h"
#include "testing/temp_home.h"

namespace brevora::album {
namespace {

using brevora::testing::ScriptedChooser;
// Names and bytes (as text, so that a failure reads).
using Files = std::map<std::string, std::string>;

std::string Bytes(const std::string& path) {
  const std::vector<uint8_t> bytes = fs::ReadWholeFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Every file of a folder, hidden ones too, with its bytes.
Files FilesOf(const std::string& folder) {
  Files files;
  for (const std::string& name : fs::ReadFolderListing(folder).names) {
    if (fs::FileExists(folder + name)) files[name] = Bytes(folder + name);
  }
  return files;
}

std::vector<std::string> HiddenNames(const Files& files) {
  std::vector<std::string> hidden;
  for (const auto& [name, bytes] : files) {
    if (name.starts_with('.')) hidden.push_back(name);
  }
  return hidden;
}

// How many slides the presentation file holds; -1 when it can't be read whole.
int SlidesIn(const std::string& path) {
  try {
    Ref<slides::Presentation> p = MakeRef<slides::Presentation>();
    p->OpenFromDisk(path);
    return p->Slides()->Count();
  } catch (const AutomationError&) {
    return -1;
  }
}

// Runs `body` in a child process; returns its waitpid status.
int InChild(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    try {
      body();
    } catch (...) {
    }
    _exit(3);  // it ran to its end
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// The id of a process that has ended.
long DeadPid() {
  const pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

class AlbumSaveFaults : public ::testing::Test {
 protected:
  AlbumSaveFaults() {
    // An earlier save of two pictures, and twelve files of the user's in its
    // image folder under the names a save of six gives its pictures.
    AddPictures(2);
    EXPECT_TRUE(Save());
    oldDatabase_ = fs::ReadWholeFile(database_);
    fs::MakeFolder(images_);
    for (int n = 1; n <= 6; ++n) {
      for (const char* suffix : {".png", "_thumb.png"}) {
        const std::string name = "image" + std::to_string(n) + suffix;
        fs::AtomicWrite(images_ + name, "the user's own " + name);
      }
    }
    users_ = FilesOf(images_);
    album_.ClearAlbum();
    AddPictures(6);
  }

  void AddPictures(int count) {
    for (int n = 1; n <= count; ++n) {
      const std::string picture = dir_ + "picture" + std::to_string(n) + ".png";
      if (!fs::FileExists(picture)) slides::testing::WriteTestPicture(picture, 48 + n, 32, 24);
      album_.AddImage(picture);
    }
  }

  bool Save(const SaveStepHook& onStep = {}) {
    chooser_.Answer(database_);
    return SaveAlbumAs(album_, chooser_, nullptr, onStep);
  }

  // The image folder holds the user's files as they were, and nothing else.
  void ExpectUsersFiles(const std::string& what) { EXPECT_EQ(FilesOf(images_), users_) << what; }

  // The database is the old one, byte for byte, or a whole new one of six
  // slides.
  void ExpectDatabase(bool isNew, const std::string& what) {
    if (isNew) {
      EXPECT_EQ(SlidesIn(database_), 6) << what;
    } else {
      EXPECT_EQ(fs::ReadWholeFile(database_), oldDatabase_) << what;
    }
  }

  PictureLibrary library_;
  std::string dir_ = brevora::testing::MakeTempDir("faults") + "/";
  std::string database_ = dir_ + "Album1.pdb";
  std::string images_ = dir_ + "Album1img/";
  ScriptedChooser chooser_;
  Album album_;
  std::vector<uint8_t> oldDatabase_;
  Files users_;
};

struct StopAt {
  const char* name;
  SaveStep step;
  // Killed inside the database write, which the file size limit stops
  // part-way (SIGXFSZ): its temporary file is left.
  bool midWrite;
  bool newDatabase;  // the new database is in place by then
};
const StopAt kSteps[] = {
    {"pictures made", SaveStep::kPicturesMade, false, false},
    {"before the database", SaveStep::kBeforeDatabase, false, false},
    {"in the database's write", SaveStep::kBeforeDatabase, true, false},
    {"database written", SaveStep::kDatabaseWritten, false, true},
    {"presentation released", SaveStep::kPresentationReleased, false, true},
};

TEST_F(AlbumSaveFaults, AKilledSaveLeavesTheUsersFilesAndTheNextSaveClearsWhatItLeft) {
  for (const StopAt& at : kSteps) {
    const int status = InChild([&] {
      Save([&](SaveStep step) {
        if (step != at.step) return;
        if (!at.midWrite) ::raise(SIGKILL);
        // The database, of some 14 KB, is written after this: it dies with
        // the first write past 1 KB, no core file made.
        const rlimit noCore{0, 0}, small{1024, 1024};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &small);
      });
    });
    const int signal = at.midWrite ? SIGXFSZ : SIGKILL;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << at.name << " " << status;
    ExpectUsersFiles(std::string("killed at ") + at.name);
    ExpectDatabase(at.newDatabase, std::string("killed at ") + at.name);
    if (at.midWrite) {
      EXPECT_EQ(HiddenNames(FilesOf(dir_)).size(), 1u) << "the database's temporary file";
    }

    ASSERT_TRUE(Save()) << at.name;
    ExpectUsersFiles(std::string("saved after a kill at ") + at.name);
    EXPECT_EQ(HiddenNames(FilesOf(dir_)), std::vector<std::string>{}) << at.name;
    ExpectDatabase(true, std::string("saved after a kill at ") + at.name);
    fs::AtomicWrite(database_, oldDatabase_);
  }
}

// A save that fails at a step raises; the user's files stay as they were and
// the database is whole, the old one or (failed once it was written) the new.
TEST_F(AlbumSaveFaults, AFailedSaveLeavesTheUsersFilesAndAWholeDatabase) {
  for (const StopAt& at : kSteps) {
    if (at.midWrite) continue;
    const std::vector<SlideNode> entries = album_.Entries();
    EXPECT_THROW(Save([&](SaveStep step) {
                   if (step == at.step) RaiseError(57, "test", "failed here");
                 }),
                 AutomationError)
        << at.name;
    ExpectUsersFiles(std::string("failed at ") + at.name);
    ExpectDatabase(at.newDatabase, std::string("failed at ") + at.name);
    EXPECT_EQ(HiddenNames(FilesOf(dir_)), std::vector<std::string>{}) << at.name;
    EXPECT_EQ(album_.Entries().size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(album_.Entries()[i].presImagePath, entries[i].presImagePath) << at.name;
    }
    fs::AtomicWrite(database_, oldDatabase_);
  }
}

TEST_F(AlbumSaveFaults, AnOpenLeavesTheUsersImageFolderAlone) {
  // Files of the user's under the names the presentation unpacks its
  // pictures as, in the folder it unpacks them into beside its file.
  for (const char* name : {"slide1.PNG", "slideThumb1.PNG", "slide2.PNG"}) {
    fs::AtomicWrite(images_ + name, std::string("the user's own ") + name);
    users_[name] = std::string("the user's own ") + name;
  }
  std::unique_ptr<fs::TempFolder> pictures;
  chooser_.Answer(database_);
  ASSERT_TRUE(OpenAlbum(album_, chooser_, pictures));
  ASSERT_EQ(album_.Entries().size(), 2u);
  EXPECT_EQ(slides::testing::ReadPicture(album_.Entries()[0].fullPath).width, 320u);
  ExpectUsersFiles("opened");

  // A failed open names the file chosen, not the copy it read, whether the
  // file is no presentation or can't be copied at all.
  fs::AtomicWrite(dir_ + "notes.pdb", std::string("not a presentation"));
  for (const char* name : {"notes.pdb", "missing.pdb"}) {
    chooser_.Answer(dir_ + name);
    try {
      OpenAlbum(album_, chooser_, pictures);
      ADD_FAILURE() << "opened " << name;
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), kWrapError);
      EXPECT_EQ(e.source(), "Presentation.OpenFromDisk");
      EXPECT_TRUE(e.description().starts_with("Could not open Presentation '" + dir_ + name + "'."))
          << e.description();
      EXPECT_EQ(e.description().find("/tbr"), std::string::npos) << e.description();
    }
  }
}

TEST_F(AlbumSaveFaults, WhatKilledSavesLeftIsPutBackByTheNextOpenOrSave) {
  // What a save of an earlier build, killed while the user's pictures were
  // moved aside, left: pictures of the user's under hidden names (one whose
  // name a new file has taken since), a copy being made and a database being
  // written; and a picture a save still running has aside.
  const std::string dead = std::to_string(DeadPid());
  const std::string live = std::to_string(getpid());
  const auto put = [](const std::string& path, const std::string& text) {
    fs::AtomicWrite(path, text);
  };
  fs::RemoveFile(images_ + "image1.png");
  put(images_ + ".tbr" + dead + "-1-image1.png", "the user's own image1.png");
  fs::RemoveFile(images_ + "image2_thumb.png");
  put(images_ + ".tbr" + dead + "-3-image2_thumb.png", "the user's own image2_thumb.png");
  put(images_ + "image2_thumb.png", "a new file of the user's");
  put(images_ + "image2_thumb (restored).png", "another file of the user's");
  put(images_ + ".tbr" + live + "-1-image9.png", "aside in a save still running");
  put(images_ + ".image3.png.tmpk3x0a9zq", "a copy being made");
  put(images_ + ".tbr-notes.txt", "a hidden file of the user's");
  put(dir_ + ".Album1.pdb.tmpq0w9e8r7", "a database being written");
  // A link to a folder elsewhere is no image folder of the category.
  const std::string elsewhere = brevora::testing::MakeTempDir("elsewhere") + "/";
  put(elsewhere + ".tbr" + dead + "-1-image1.png", "not the category's");
  ASSERT_EQ(symlink(elsewhere.c_str(), (dir_ + "Linkimg").c_str()), 0);

  std::unique_ptr<fs::TempFolder> pictures;
  chooser_.Answer(database_);
  ASSERT_TRUE(OpenAlbum(album_, chooser_, pictures));

  Files expected = users_;
  expected["image2_thumb.png"] = "a new file of the user's";
  expected["image2_thumb (restored).png"] = "another file of the user's";
  expected["image2_thumb (restored 2).png"] = "the user's own image2_thumb.png";
  expected[".tbr" + live + "-1-image9.png"] = "aside in a save still running";
  expected[".tbr-notes.txt"] = "a hidden file of the user's";
  EXPECT_EQ(FilesOf(images_), expected);
  EXPECT_EQ(HiddenNames(FilesOf(dir_)), std::vector<std::string>{});
  EXPECT_EQ(fs::ReadWholeFile(database_), oldDatabase_);

  EXPECT_EQ(FilesOf(elsewhere), (Files{{".tbr" + dead + "-1-image1.png", "not the category's"}}));

  // Nothing is left for a second sweep.
  EXPECT_EQ(ClearSaveLeftovers(dir_), 0u);
  EXPECT_EQ(FilesOf(images_), expected);
}

TEST(SaveLeftovers, HiddenNamesOfPicturesMovedAside) {
  struct Case {
    const char* name;
    long pid;  // 0: not such a name
    const char* picture;
  };
  const Case cases[] = {
      {".tbr4242-1-image1.png", 4242, "image1.png"},
      {".tbr7-12-image10_thumb.png", 7, "image10_thumb.png"},
      {".tbr4242-1-image1.png.tmp", 0, ""},
      {".tbr4242-1-notes.txt", 0, ""},
      {".tbr4242-1-image.png", 0, ""},
      {".tbr4242--image1.png", 0, ""},
      {".tbr-1-image1.png", 0, ""},
      {".tbrx-1-image1.png", 0, ""},
      {"tbr4242-1-image1.png", 0, ""},
      {".tbr4242-1-../image1.png", 0, ""},
      {".tbr99999999999999999999-1-image1.png", 0, ""},
  };
  for (const Case& c : cases) {
    const std::optional<AsideName> aside = ParseAsideName(c.name);
    if (c.pid == 0) {
      EXPECT_FALSE(aside) << c.name;
      continue;
    }
    ASSERT_TRUE(aside) << c.name;
    EXPECT_EQ(aside->pid, c.pid) << c.name;
    EXPECT_EQ(aside->picture, c.picture) << c.name;
  }
  EXPECT_EQ(RestoredName("image1.png", 1), "image1 (restored).png");
  EXPECT_EQ(RestoredName("image1_thumb.png", 3), "image1_thumb (restored 3).png");
}

}  // namespace
}  // namespace brevora::album
