// The main window's refresh requests: run at once when the window is free,
// kept while a refresh runs or a box holds the window, and then run once.
#include "frontend/refresh_requests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace brevora::frontend {
namespace {

// A window whose refresh, hold and retries the test drives and records.
struct FakeWindow {
  std::vector<std::string> log;
  bool held = false;
  int retries = 0;  // arranged and not yet run
  std::function<void()> duringRefresh;
  RefreshRequests requests{{[this] {
                              log.push_back("refresh");
                              if (duringRefresh) duringRefresh();
                            },
                            [this] { return held; }, [this] { ++retries; }}};

  // Runs the retries arranged so far, as the event loop would (those they
  // arrange in turn wait for the next round).
  void RunRetries() {
    for (int due = std::exchange(retries, 0); due > 0; --due) requests.Retry();
  }
};

TEST(RefreshRequests, AFreeWindowRefreshesAtOnceForEveryRequest) {
  FakeWindow w;
  w.requests.Request();
  w.requests.Request();
  EXPECT_EQ(w.log, (std::vector<std::string>{"refresh", "refresh"}));
  EXPECT_EQ(w.retries, 0);
  EXPECT_FALSE(w.requests.Pending());
}

TEST(RefreshRequests, RequestsWhileABoxHoldsTheWindowRunOnceItIsFree) {
  FakeWindow w;
  w.held = true;
  for (int i = 0; i < 3; ++i) w.requests.Request();
  EXPECT_TRUE(w.log.empty());
  EXPECT_TRUE(w.requests.Pending());
  EXPECT_GT(w.retries, 0);

  // A retry while still held (another box came up) keeps them for later.
  w.RunRetries();
  EXPECT_TRUE(w.log.empty());
  EXPECT_GT(w.retries, 0);

  w.held = false;
  w.RunRetries();
  EXPECT_EQ(w.log, std::vector<std::string>{"refresh"});  // one for the three
  EXPECT_EQ(w.retries, 0);
  EXPECT_FALSE(w.requests.Pending());
  w.requests.Retry();  // nothing kept: nothing runs
  EXPECT_EQ(w.log, std::vector<std::string>{"refresh"});
}

// A refresh that shows a box sees the requests that arrive inside it kept, not
// run inside it; they are one more refresh after it.
TEST(RefreshRequests, RequestsDuringARefreshAreOneRefreshAfterIt) {
  FakeWindow w;
  int depth = 0, deepest = 0;
  w.duringRefresh = [&] {
    deepest = std::max(deepest, ++depth);
    w.requests.Request();
    w.requests.Request();
    w.requests.Retry();  // a retry arranged earlier, run inside the box's loop
    --depth;
  };
  w.requests.Request();
  EXPECT_EQ(w.log, std::vector<std::string>{"refresh"});
  EXPECT_TRUE(w.requests.Pending());
  EXPECT_EQ(w.retries, 1);
  w.duringRefresh = nullptr;
  w.RunRetries();
  EXPECT_EQ(w.log, (std::vector<std::string>{"refresh", "refresh"}));
  EXPECT_EQ(deepest, 1);
  EXPECT_FALSE(w.requests.Pending());
}

}  // namespace
}  // namespace brevora::frontend
