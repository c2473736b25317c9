#pragma once
// The peer of a HotSync that finds nothing changed: every file under a folder
// opened and its first 4 KB read, each folder listed once. It is the least a
// run that looks at each of those files must do; a benchmark measures it in
// the same process run as the HotSync, over the same files in the same
// page-cache state.
#include <string>

namespace brevora::bench {

struct ReadWalkCount {
  int files = 0;    // regular files opened and read
  int folders = 0;  // folders listed, `folder` among them
};

// Walks `folder` and every folder in it (symbolic links are not followed,
// files that are not regular are passed by). Exits the program (status 1, a
// message on stderr) when a folder can't be listed or a file can't be read.
ReadWalkCount OpenAndReadWalk(const std::string& folder);

// The milliseconds of one OpenAndReadWalk of `folder`, as the peer of a run
// over at least `leastFiles` files; exits the program as the walk does, and
// when it read fewer files ("the read walk missed files").
double TimedOpenAndReadWalk(const std::string& folder, int leastFiles);

}  // namespace brevora::bench
