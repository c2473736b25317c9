#pragma once
// Showing a web page in the user's browser. The default browser hands the
// address to xdg-open as its one argument (no shell) when a display is present;
// tests install a RecordingWebBrowser. Whether the page could be handed to a
// browser is the answer: the caller tells the user when it could not.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace brevora::services {

class WebBrowser {
 public:
  virtual ~WebBrowser() = default;
  // `address` is UTF-8. False when no browser could be started for it (no
  // display, no opener to run). Never raises.
  virtual bool Open(const std::string& address) = 0;
};

// Runs `opener` (a path, or a name looked up in PATH) with the address.
class XdgOpenWebBrowser : public WebBrowser {
 public:
  explicit XdgOpenWebBrowser(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
  bool Open(const std::string& address) override;

 private:
  std::string opener_;
};

// Records every address; answers true unless told that no browser starts.
class RecordingWebBrowser : public WebBrowser {
 public:
  bool Open(const std::string& address) override;
  std::vector<std::string> opened() const;
  void SetStarts(bool starts);

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> opened_;
  bool starts_ = true;
};

std::shared_ptr<WebBrowser> CurrentWebBrowser();
// Installs `browser` for the process (nullptr: the default); returns the previous one.
std::shared_ptr<WebBrowser> InstallWebBrowser(std::shared_ptr<WebBrowser> browser);

}  // namespace brevora::services
