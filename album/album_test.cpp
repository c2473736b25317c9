// The album's entries, numbers, keys and current entry through the operations
// of the window's handlers.
#include "album/album.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error/error.h"

namespace brevora::album {
namespace {

struct Seen {
  std::string path;
  std::string title;
  int number;
  int id;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> EntriesOf(const Album& album) {
  std::vector<Seen> seen;
  for (const SlideNode& e : album.Entries())
    seen.push_back({e.fullPath, e.title, e.slideNumber, e.uniqueId});
  return seen;
}

Album WithPictures(int n) {
  Album album;
  for (int i = 1; i <= n; ++i) album.AddImage("/pics/p" + std::to_string(i) + ".png");
  return album;
}

TEST(Album, AddingGivesTitlesNumbersAndKeysInOrder) {
  Album album = WithPictures(3);
  EXPECT_EQ(EntriesOf(album), (std::vector<Seen>{{"/pics/p1.png", "Slide #1", 1, 0},
                                                 {"/pics/p2.png", "Slide #2", 2, 1},
                                                 {"/pics/p3.png", "Slide #3", 3, 2}}));
  EXPECT_EQ(album.Current(), -1);
  EXPECT_EQ(album.CurrentNode(), nullptr);
  album.Select(1);
  album.AddImage("/pics/p4.png");
  EXPECT_EQ(album.Current(), 1) << "adding leaves the current entry alone";
  EXPECT_EQ(album.NextId(), 4);
}

TEST(Album, PickingNumberOneForTheThirdSwapsWithTheFirst) {
  Album album = WithPictures(3);
  album.Select(2);
  album.MoveCurrentTo(1);
  EXPECT_EQ(EntriesOf(album), (std::vector<Seen>{{"/pics/p3.png", "Slide #3", 1, 2},
                                                 {"/pics/p2.png", "Slide #2", 2, 1},
                                                 {"/pics/p1.png", "Slide #1", 3, 0}}));
  // The moved entry stays the one being edited, on its new line.
  EXPECT_EQ(album.Current(), 0);
  EXPECT_EQ(album.CurrentNode()->fullPath, "/pics/p3.png");
}

TEST(Album, DeletingTwoOfFourRenumbersTheRest) {
  Album album = WithPictures(4);
  album.Select(1);
  album.DeleteCurrentEntry();
  EXPECT_EQ(EntriesOf(album), (std::vector<Seen>{{"/pics/p1.png", "Slide #1", 1, 0},
                                                 {"/pics/p3.png", "Slide #3", 2, 2},
                                                 {"/pics/p4.png", "Slide #4", 3, 3}}));
  EXPECT_EQ(album.Current(), 0) << "the line before the deleted one";
}

TEST(Album, CurrentAfterDeletingIsTheLineThenSelected) {
  struct Case {
    int count;
    int deleted;
    int current;
    const char* currentPath;
  };
  const Case cases[] = {
      {3, 2, 1, "/pics/p2.png"},  // the line before
      {3, 0, 0, "/pics/p2.png"},  // the first deleted: the new first line
      {1, 0, -1, nullptr},        // the last entry gone: none
  };
  for (const Case& c : cases) {
    Album album = WithPictures(c.count);
    album.Select(c.deleted);
    album.DeleteCurrentEntry();
    EXPECT_EQ(album.Current(), c.current) << c.count << " " << c.deleted;
    if (c.currentPath) {
      ASSERT_NE(album.CurrentNode(), nullptr);
      EXPECT_EQ(album.CurrentNode()->fullPath, c.currentPath);
    } else {
      EXPECT_EQ(album.CurrentNode(), nullptr);
    }
  }
}

TEST(Album, TitleEditsLandOnTheEntryBeingEdited) {
  // After a move: the moved entry keeps the edits.
  {
    Album album = WithPictures(3);
    album.Select(0);
    album.MoveCurrentTo(3);
    album.SetCurrentTitle("Harbour at dusk");
    EXPECT_EQ(EntriesOf(album), (std::vector<Seen>{{"/pics/p3.png", "Slide #3", 1, 2},
                                                   {"/pics/p2.png", "Slide #2", 2, 1},
                                                   {"/pics/p1.png", "Harbour at dusk", 3, 0}}));
  }
  // After deleting line 1: the edits go to the entry now shown first.
  {
    Album album = WithPictures(3);
    album.Select(0);
    album.DeleteCurrentEntry();
    album.SetCurrentTitle("Beach");
    EXPECT_EQ(EntriesOf(album), (std::vector<Seen>{{"/pics/p2.png", "Beach", 1, 1},
                                                   {"/pics/p3.png", "Slide #3", 2, 2}}));
  }
}

TEST(Album, WithoutCurrentEntryEditsChangeNothing) {
  Album album = WithPictures(3);
  const auto before = EntriesOf(album);
  album.SetCurrentTitle("lost");
  album.MoveCurrentTo(1);
  album.DeleteCurrentEntry();
  EXPECT_EQ(EntriesOf(album), before);
  // Numbers outside 1..n are not offered; a stray one changes nothing.
  album.Select(1);
  album.MoveCurrentTo(0);
  album.MoveCurrentTo(4);
  EXPECT_EQ(EntriesOf(album), before);
  album.Select(7);
  EXPECT_EQ(album.Current(), -1);
}

TEST(Album, NewThenAddStartsNumbersAgainButNotKeys) {
  Album album = WithPictures(3);
  album.Select(2);
  album.ClearAlbum();
  EXPECT_TRUE(album.Entries().empty());
  EXPECT_EQ(album.Current(), -1);
  album.AddImage("/pics/new.png");
  EXPECT_EQ(EntriesOf(album), (std::vector<Seen>{{"/pics/new.png", "Slide #1", 1, 3}}));
}

TEST(Album, ReplacingKeepsTheGivenOrderAndNumbersAndSelectsTheFirst) {
  Album album = WithPictures(2);
  album.ReplaceWith({{"/tmp/a/image1.png", "Harbour", 1}, {"/tmp/a/image2.png", "Beach", 2}});
  EXPECT_EQ(EntriesOf(album), (std::vector<Seen>{{"/tmp/a/image1.png", "Harbour", 1, 2},
                                                 {"/tmp/a/image2.png", "Beach", 2, 3}}));
  EXPECT_EQ(album.Current(), 0);
  album.ReplaceWith({{"/tmp/b/image9.png", "Nine", 9}, {"/tmp/b/image4.png", "Four", 4}});
  EXPECT_EQ(EntriesOf(album), (std::vector<Seen>{{"/tmp/b/image9.png", "Nine", 9, 4},
                                                 {"/tmp/b/image4.png", "Four", 4, 5}}));
  // Numbers that repeat or can't be slide numbers: refused, nothing changes.
  const auto before = EntriesOf(album);
  for (const std::vector<Album::OpenedSlide>& bad :
       {std::vector<Album::OpenedSlide>{{"a", "a", 1}, {"b", "b", 1}},
        std::vector<Album::OpenedSlide>{{"a", "a", 0}},
        std::vector<Album::OpenedSlide>{{"a", "a", -2}}}) {
    try {
      album.ReplaceWith(bad);
      ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.number(), 5);
    }
    EXPECT_EQ(EntriesOf(album), before);
  }
  album.ReplaceWith({});
  EXPECT_TRUE(album.Entries().empty());
  EXPECT_EQ(album.Current(), -1);
}

TEST(Album, OpenedSlidesKeepTheirIndexesAndTheRestTakeTheLowestFreeNumbers) {
  struct Case {
    std::vector<int32_t> indexes;
    std::vector<int16_t> numbers;
  };
  const Case cases[] = {
      {{}, {}},
      {{1, 2, 3}, {1, 2, 3}},
      {{3, 7, 10}, {3, 7, 10}},           // gaps
      {{10, 3, 7}, {10, 3, 7}},           // out of order
      {{2, 2, 1}, {2, 3, 1}},             // a repeat: the lowest number no slide holds
      {{1, 1, 1, 2}, {1, 3, 4, 2}},       // never one a later slide holds
      {{0, -1, 32768, 5}, {1, 2, 3, 5}},  // not a 16-bit slide number
      {{32767, 32767}, {32767, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenedSlideNumbers(c.indexes), c.numbers) << ::testing::PrintToString(c.indexes);
  }
}

TEST(Album, AfterGapsAddingAndMovingKeepEveryNumberOfItsOwn) {
  Album album;
  album.ReplaceWith({{"/a/image3.png", "Three", 3}, {"/a/image7.png", "Seven", 7}});
  EXPECT_EQ(album.NumberLimit(), 7);
  // Not n + 1, which slide 3 holds.
  const SlideNode& added = album.AddImage("/pics/new.png");
  EXPECT_EQ(added.slideNumber, 8);
  EXPECT_EQ(added.title, "Slide #8");
  EXPECT_EQ(album.NumberLimit(), 8);
  // A free number is taken as it is; a held one swaps.
  album.Select(2);
  album.MoveCurrentTo(5);
  EXPECT_EQ(EntriesOf(album), (std::vector<Seen>{{"/a/image3.png", "Three", 3, 0},
                                                 {"/pics/new.png", "Slide #8", 5, 2},
                                                 {"/a/image7.png", "Seven", 7, 1}}));
  EXPECT_EQ(album.Current(), 1);
  album.MoveCurrentTo(7);
  EXPECT_EQ(EntriesOf(album), (std::vector<Seen>{{"/a/image3.png", "Three", 3, 0},
                                                 {"/a/image7.png", "Seven", 5, 1},
                                                 {"/pics/new.png", "Slide #8", 7, 2}}));
  album.MoveCurrentTo(8);  // past the limit now: nothing changes
  EXPECT_EQ(album.CurrentNode()->slideNumber, 7);
  // An album numbered up to 32767 has no number left for another picture.
  album.ReplaceWith({{"/a/last.png", "Last", 32767}});
  EXPECT_THROW(album.AddImage("/pics/more.png"), AutomationError);
  EXPECT_EQ(album.Count(), 1);
}

TEST(Album, KeysAreNeverReused) {
  // The 16-bit counter runs out after 32767 keys: further adds raise 6 and
  // change nothing, rather than hand out a key again.
  Album album;
  for (int i = 0; i < 32767; ++i) {
    album.AddImage("p");
    album.Select(0);
    album.DeleteCurrentEntry();
  }
  EXPECT_EQ(album.NextId(), 32767);
  try {
    album.AddImage("late.png");
    FAIL() << "no error";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.number(), 6);
  }
  EXPECT_TRUE(album.Entries().empty());
  EXPECT_THROW(album.ReplaceWith({{"x.png", "x", 1}}), AutomationError);
}

}  // namespace
}  // namespace brevora::album
