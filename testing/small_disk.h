#pragma once
// Test support: a small file system of its own over a folder, to fill up. It
// is a tmpfs mounted on the folder in a mount namespace of the test process's
// own, so that no other process sees it (the programs the test starts do)
// and it goes with the process however the process ends. What the folder
// held is moved onto it. Mounting takes a right that not every machine gives
// (root with CAP_SYS_ADMIN, or a user namespace): where it is missing,
// WhyUnavailable says why, and the test skips.
#include <cstddef>
#include <optional>
#include <string>

namespace brevora::testing {

class SmallDisk {
 public:
  // Why no small disk can be mounted here; nullopt when one can. The first
  // call gives the process its own mount namespace.
  static std::optional<std::string> WhyUnavailable();

  // Mounts a disk of `bytes` on `folder` (an existing folder) with what the
  // folder holds. Throws std::runtime_error when it can't.
  SmallDisk(const std::string& folder, std::size_t bytes);
  // Unmounts it; what is on it is lost.
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Takes every free byte but about `room` (whole pages) with a file of its
  // own; Empty gives them back.
  void Fill(std::size_t room = 0);
  void Empty();

  // The folder it is mounted on.
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::string filler_;
};

// A small disk made the test case's system temporary folder: mounted on a
// fresh folder of the case that $TMPDIR then names (the test main sets the
// next case's own).
class SmallTempFolder : public SmallDisk {
 public:
  explicit SmallTempFolder(std::size_t bytes);
  // The folder, ending with '/' as the system temporary folder is named.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace brevora::testing
