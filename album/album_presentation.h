#pragma once
// Albums as presentations: Save As writes the album as a handheld presentation
// database (one slide per entry: its picture, thumbnail and title line) and
// Open reads one back into an album. Both work through the connectivity
// module's objects created by ProgID ("TabulynPC.Session",
// "TabulynPC.SlidrOptions") and called by name only: the Session's application
// object (whose save and open windows the chooser shows) and the presentation
// the Session hands out, with its slides and outlines.
//
// Errors raise as the objects raised them, with these of our own: 380
// "Unable to access Slidora Options" (source "SlidrExport") when the options
// can't be had; 32751 from the picture pipeline (image_pipeline.h); 32751
// "Image files do not exist, import failed." (source "Slidr Add-in") when an
// opened presentation's pictures are missing; and where the system temporary
// folder, in which a save renders its pictures and an open reads its copy, is
// full, 61 "The temporary folder '<folder>/' can't be used: Disk full"
// (fs::WritingToTempFolder), whatever the step. A failed save or open leaves the
// album as it was; a failed or killed save also leaves the existing
// presentation file and the files in its image folder as they were (a killed
// one at most the database's temporary file, which the next save or open
// there removes).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "album/album.h"
#include "album/decoded_picture.h"
#include "album/presentation_chooser.h"
#include "platform/error/runtime_errors.h"
#include "platform/fs/temp_folder.h"

namespace brevora::album {

// The album's folders of pictures: "tbrXXXXXX" in the system temporary folder,
// removed with what is in them when they end.
inline fs::TempFolder::Options PictureFolder() { return {.prefix = "tbr"}; }

// The moments of a save at which a test stops it (fails or kills it): the
// pictures rendered, the slides added and the database not yet written, the
// database written, the presentation released.
enum class SaveStep { kPicturesMade, kBeforeDatabase, kDatabaseWritten, kPresentationReleased };
using SaveStepHook = std::function<void(SaveStep)>;

// Save As. The chooser is offered "Untitled"; false when it was cancelled
// (nothing written). What a killed save left in the chosen folder is cleared
// first (save_leftovers.h). Each picture is decoded once (or taken from
// `decoded` when that holds it, unchanged) and rendered into a private folder
// (PictureFolder), from which the presentation packs it: the database file is
// the only thing of the user's the save writes, through a temporary file
// renamed over it (releasing the presentation removes its image folder only
// when that is empty). On success the entries carry the paths their pictures
// are named by under the presentation's image folder ("image3.png",
// "image3_thumb.png"); the pictures themselves are in the database, and no
// file is left under those names. `onStep` is called at each SaveStep.
bool SaveAlbumAs(Album& album, PresentationChooser& chooser,
                 const DecodedPicture* decoded = nullptr, const SaveStepHook& onStep = {});

// Open. False when the chooser was cancelled (nothing changed). What a killed
// save left in the chosen folder is cleared first. The presentation is read
// from a copy in a private folder, so that the pictures it unpacks don't touch
// the user's image folder; its errors name the file chosen. One entry per
// slide, in slide order, numbered by the slide's Index (OpenedSlideNumbers
// for an index that repeats or lies outside 1..32767), its picture copied
// into a new PictureFolder as "image" + that number + ".png", and titled by
// the slide's first outline line ("Slide #" + the number when it is empty). On
// success that folder replaces `pictures` (the previous album's copies go with
// the previous folder) and the first entry is current.
bool OpenAlbum(Album& album, PresentationChooser& chooser,
               std::unique_ptr<fs::TempFolder>& pictures);

// The text after the last separator ("\" or "/") of the path, without its last
// "." and what follows; a name without "." whole.
std::string ExtractName(std::string_view path);

}  // namespace brevora::album
