#pragma once
// Test support: the process's working folder moved to a folder of the test's
// while the guard lives, and put back however the test ends (a relative path
// would be taken from it).
#include <filesystem>
#include <string>
#include <system_error>

namespace brevora::testing {

class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) { std::filesystem::current_path(folder); }
  ~WorkingFolder() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path old_ = std::filesystem::current_path();
};

}  // namespace brevora::testing
