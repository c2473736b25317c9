#pragma once
// RefreshRequests: the main window's refresh requests (a click on Refresh by
// the user, posted by a HotSync, pressed by another program or by the window
// itself), run one at a time and never inside a modal box's loop. A request
// that arrives while a refresh runs, or while the window is held (a modal box
// is open over it), is kept; the kept requests run as one refresh once the
// window is free again. The window says whether it is held and calls Retry
// when it may be free; nothing here knows of any toolkit.
#include <functional>

namespace brevora::frontend {

class RefreshRequests {
 public:
  struct Window {
    std::function<void()> refresh;  // the refresh itself
    std::function<bool()> held;     // a modal box is open over the window
    // Arranges for Retry to be called once the window may be free again (the
    // box that holds it has closed, or later from the event loop), never from
    // inside this call. Asked again for every request kept while held; one
    // arrangement per box is enough.
    std::function<void()> retryLater;
  };
  explicit RefreshRequests(Window window) : window_(std::move(window)) {}
  RefreshRequests(const RefreshRequests&) = delete;
  RefreshRequests& operator=(const RefreshRequests&) = delete;

  // A request: the refresh runs now when the window is free; otherwise the
  // request is kept.
  void Request();
  // Runs the kept requests as one refresh when the window is free; while it is
  // still held, they stay kept and Retry is arranged again. Nothing kept:
  // nothing happens.
  void Retry();

  bool Pending() const { return pending_; }
  bool Running() const { return running_; }

 private:
  void Run();

  Window window_;
  bool running_ = false;
  bool pending_ = false;
};

}  // namespace brevora::frontend
