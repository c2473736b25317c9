#pragma once
// The HotSync folder as this desktop records it: HKEY_CURRENT_USER
// "Software\Palm Computing\Pilot Desktop\Core" value "Path". A folder inside
// the data folder is recorded by the data folder's variable
// (registry::FolderValue), so that a data folder moved or copied uses its own
// HotSync folder; a folder elsewhere is recorded as it is.
#include <string>

namespace brevora::hotsync {

// The Pilot Desktop keys, in the order the desktop looks for them: the first
// that exists holds the record (under "Core"); Palm Computing's when none does.
inline constexpr const char* kPilotDesktopKeys[] = {"Software\\U.S. Robotics\\Pilot Desktop",
                                                    "Software\\Palm Computing\\Pilot Desktop"};
inline constexpr const char* kRootRecordKey = "Software\\Palm Computing\\Pilot Desktop\\Core";

// The key of the record, as above: it is read (RootDirectory) and written
// under the same one.
std::string RootRecordKey();

// The folder the desktop sets up by itself when none is recorded,
// "<data>/hotsync": the first run's, with the example user, and the HotSync
// host's, whichever program comes first.
std::string OwnRootDirectory();
// The folder earlier builds of the HotSync host set up instead,
// "<state>/HotSync": where it is recorded it is used where it is.
std::string EarlierHostRootDirectory();

// Records `root` as the HotSync folder.
void RecordRootDirectory(const std::string& root);

// The recorded HotSync folder; when none is, OwnRootDirectory() made and
// recorded. That happens under the data folder's lock, which the first run's
// example set-up holds too (and the caller must not hold), so that the two
// never make the folder at once: a folder recorded meanwhile is the one
// returned. Errors raise (a folder or record that can't be made).
std::string SetUpRootDirectory();

// Earlier builds recorded the folders above as plain paths, which a moved or
// copied data folder would go on using: a recorded plain path that is exactly
// one of them, as this data folder and state folder make them, is recorded
// again as RecordRootDirectory records it, in one locked update of the hive
// that changes nothing if the value changed meanwhile. Any other value stays
// as it is (a folder of the user's, or one that is missing, is never
// re-pointed). Best effort: where the registry can't be written, the plain
// value stays and nothing is raised.
void UpdateRecordedRootDirectory();

}  // namespace brevora::hotsync
