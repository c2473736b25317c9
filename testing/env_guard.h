#pragma once
// Test support: environment variables a test changes, each put back as it
// was (set to its value, or unset) when the guard goes, also when the test
// fails midway.
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brevora::testing {

class EnvGuard {
 public:
  // Remembers `names` as they are now; the test changes them as it likes.
  explicit EnvGuard(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  // Sets `name` to `value` for the guard's scope.
  EnvGuard(const char* name, const std::string& value) : EnvGuard({name}) {
    setenv(name, value.c_str(), 1);
  }
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace brevora::testing
