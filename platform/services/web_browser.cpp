/*
 * Opens web pages through a process-wide browser held in a slot. XdgOpenWebBrowser runs its opener
 * detached with the address as its one argument, and RecordingWebBrowser records addresses under a
 * mutex.
 */
#include "platform/services/web_browser.h"

#include "platform/services/service_slot.h"
#include "platform/services/session_display.h"
#include "platform/services/spawn.h"

namespace brevora::services {
namespace {

ServiceSlot<WebBrowser, XdgOpenWebBrowser>& Slot() {
  static ServiceSlot<WebBrowser, XdgOpenWebBrowser> slot;
  return slot;
}

}  // namespace

bool XdgOpenWebBrowser::Open(const std::string& address) {
  // && short-circuits, so with no display nothing is spawned. SpawnDetached's own answer then says
  // whether the opener started.
  return SessionHasDisplay() && SpawnDetached({opener_, address});
}

bool RecordingWebBrowser::Open(const std::string& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  opened_.push_back(address);
  // The address is recorded whatever starts_ says.
  return starts_;
}

void RecordingWebBrowser::SetStarts(bool starts) {
  std::lock_guard<std::mutex> lock(mutex_);
  starts_ = starts;
}

std::vector<std::string> RecordingWebBrowser::opened() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opened_;
}

std::shared_ptr<WebBrowser> CurrentWebBrowser() { return Slot().Get(); }

std::shared_ptr<WebBrowser> InstallWebBrowser(std::shared_ptr<WebBrowser> browser) {
  return Slot().Install(std::move(browser));
}

}  // namespace brevora::services
