#include "frontend/refresh_requests.h"

namespace brevora::frontend {

void RefreshRequests::Request() {
  if (running_) {
    pending_ = true;  // the running refresh arranges the retry when it ends
    return;
  }
  if (window_.held()) {
    pending_ = true;
    window_.retryLater();
    return;
  }
  Run();
}

void RefreshRequests::Retry() {
  if (!pending_ || running_) return;
  if (window_.held()) {
    window_.retryLater();
    return;
  }
  Run();
}

void RefreshRequests::Run() {
  pending_ = false;
  {
    struct Running {
      bool& flag;
      explicit Running(bool& f) : flag(f) { flag = true; }
      ~Running() { flag = false; }
    } running(running_);
    window_.refresh();
  }
  // Requests that came in while it ran (inside a box it showed, say) are
  // one more refresh, once the window is free.
  if (pending_) window_.retryLater();
}

}  // namespace brevora::frontend
