/*
 * Finds the test case's home through BREVORA_HOME and makes folders under its tmp folder.
 * InCopyOfHome copies only the registry into one of these folders and points BREVORA_HOME at it
 * while the callback runs.
 */
#include "testing/temp_home.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "testing/env_guard.h"

namespace brevora::testing {

std::string TempHome() {
  const char* home = std::getenv("BREVORA_HOME");
  if (!home) throw std::runtime_error("BREVORA_HOME is not set in a test");
  return home;
}

std::string MakeTempDir(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(TempHome()) / "tmp" / name;
  // create_directories also succeeds when the folder already exists, so a name used twice gives
  // back the same folder, with what it holds.
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void InCopyOfHome(const std::string& name,
                  const std::function<void(const std::string& copy)>& use) {
  const std::string home = TempHome();
  const std::string copy = MakeTempDir(name);
  std::filesystem::copy(home + "/registry", copy + "/registry");
  const EnvGuard back("BREVORA_HOME", copy);
  use(copy);
}

}  // namespace brevora::testing
