// The program brevora on a real X display. Ended as a user ends it: File >
// Exit typed on the keyboard (Alt+F, then X, through XTest), and the close box
// (the window manager's WM_DELETE_WINDOW message). Either way the window closes
// from inside one of its own events, and the program must end with status 0
// (in the ASan build too). And activated as a user activates it, from under
// another program's window; and started in server mode without a server.
// It needs an X display (ctest runs it under xvfb-run).
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/window_directory.h"
#include "testing/run_program.h"
#include "testing/spawn.h"
#include "testing/temp_home.h"
#include "testing/x11_desktop.h"

namespace brevora {
namespace {

using namespace std::chrono_literals;

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

TEST(BrevoraOnX11, FileExitAndTheCloseBoxEndTheProgramWithStatusZero) {
  testing::X11Desktop x;
  ASSERT_TRUE(x.Connected()) << "no X display: run under xvfb-run";
  const struct {
    const char* way;
    std::function<void(unsigned long)> close;
  } ways[] = {
      {"File > Exit",
       [&x](unsigned long window) {
         x.Focus(window);
         x.Type(XK_f, true);
         std::this_thread::sleep_for(500ms);  // the menu opens
         x.Type(XK_x);
       }},
      {"the close box", [&x](unsigned long window) { x.PressCloseBox(window); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    // A run whose leak check at exit could not be made is run once more: its
    // status is the sanitizer's.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      const std::string folder = testing::MakeTempDir("brevora-run");
      const std::string out = folder + "/out.txt", err = folder + "/err.txt";
      testing::SpawnedProgram brevora(BREVORA_PROGRAM, {}, {"", out, err});
      unsigned long window = 0;
      const bool shown = WaitUntil(
          [&] {
            if (!brevora.Running()) return true;  // ended early
            const auto titled = x.WindowsTitled("Brevora Desktop");
            window = titled.empty() ? 0 : titled.front();
            return window != 0 && !windows::Find("ThunderRT5Form", "Brevora Desktop").empty();
          },
          60s);
      ASSERT_TRUE(shown && window) << testing::FileText(err);
      std::this_thread::sleep_for(500ms);  // the window has taken its first events
      way.close(window);
      const int status = brevora.Wait(60s);
      if (status != 0 && attempt == 1 && testing::LeakCheckCouldNotRun(testing::FileText(err))) {
        std::cerr << "note: the leak check at exit could not run; once more\n"
                  << testing::FileText(err);
        continue;
      }
      EXPECT_EQ(status, 0) << "brevora did not end with 0; " << testing::FileText(err);
      break;
    }
  }
}

// Every activation brings the window to the front, not only its first: the
// window is put under another program's, and the keyboard focus given to it
// (as a click does through a window manager) brings it up over that one.
TEST(BrevoraOnX11, EachActivationBringsTheWindowToTheFront) {
  testing::X11Desktop x;
  ASSERT_TRUE(x.Connected()) << "no X display: run under xvfb-run";
  const std::string folder = testing::MakeTempDir("brevora-run");
  const std::string err = folder + "/err.txt";
  testing::SpawnedProgram brevora(BREVORA_PROGRAM, {}, {"", folder + "/out.txt", err});
  unsigned long window = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto titled = x.WindowsTitled("Brevora Desktop");
        window = titled.empty() ? 0 : titled.front();
        return window != 0 && !windows::Find("ThunderRT5Form", "Brevora Desktop").empty();
      },
      60s))
      << testing::FileText(err);
  std::this_thread::sleep_for(500ms);  // the window has taken its first events

  const unsigned long other = x.ShowWindowOnTop("Another program");
  ASSERT_TRUE(x.IsAbove(other, window));
  x.Focus(other);  // the window is no longer the active one
  std::this_thread::sleep_for(500ms);
  x.Focus(window);
  EXPECT_TRUE(WaitUntil([&] { return x.IsAbove(window, other); }, 20s)) << x.Titles();
  x.PressCloseBox(window);
  brevora.Wait(60s);
}

// A file whose name the code page can't hold (bytes that are not UTF-8, or a
// script it lacks) is refused as a dropped one is, "Bad file name or number"
// in a box and on stderr (the name there with \x codes for its bytes); the
// window opens all the same, and the program ends with 1, as the file was not
// imported.
TEST(BrevoraOnX11, AFileNameTheCodePageCantHoldIsRefused) {
  testing::X11Desktop x;
  ASSERT_TRUE(x.Connected()) << "no X display: run under xvfb-run";
  const std::string folder = testing::MakeTempDir("brevora-bad-name");
  const std::string file = folder + "/bad\xff\xfe.tbr";
  std::ofstream(file) << "TBR";
  const std::string err = folder + "/err.txt";
  testing::SpawnedProgram brevora(BREVORA_PROGRAM, {file}, {"", folder + "/out.txt", err});
  ASSERT_NE(x.WaitForWindow("Brevora", 60s), 0u) << testing::FileText(err) << x.Titles();
  EXPECT_TRUE(x.CloseWithKey("Brevora", XK_Return)) << x.Titles();
  const unsigned long window = x.WaitForWindow("Brevora Desktop", 60s);
  ASSERT_NE(window, 0u) << testing::FileText(err) << x.Titles();
  std::this_thread::sleep_for(500ms);  // the window has taken its first events
  x.PressCloseBox(window);
  EXPECT_EQ(brevora.Wait(60s), 1) << testing::FileText(err);
  EXPECT_NE(testing::FileText(err).find("brevora: " + folder +
                                        "/bad\\xFF\\xFE.tbr: Bad file name or number\n"),
            std::string::npos)
      << testing::FileText(err);
}

// Server mode without a server installed: a box says that one must be, no
// window is shown, and once the box is closed the program ends with 1, its
// stderr saying what the box said and nothing else.
TEST(BrevoraOnX11, ServerModeWithoutAServerSaysSoAndEndsWithOne) {
  testing::X11Desktop x;
  ASSERT_TRUE(x.Connected()) << "no X display: run under xvfb-run";
  // A run whose leak check at exit could not be made is run once more: its
  // status and stderr are the sanitizer's.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    const std::string folder = testing::MakeTempDir("brevora-server");
    const std::string err = folder + "/err.txt";
    testing::SpawnedProgram brevora(BREVORA_PROGRAM, {"SERVERCONDUIT=Tabulyn"},
                                    {"", folder + "/out.txt", err});
    ASSERT_NE(x.WaitForWindow("Brevora", 60s), 0u) << testing::FileText(err) << x.Titles();
    EXPECT_TRUE(x.WindowsTitled("Brevora Server").empty()) << x.Titles();
    EXPECT_TRUE(x.WindowsTitled("Brevora Desktop").empty()) << x.Titles();
    EXPECT_TRUE(x.CloseWithKey("Brevora", XK_Return)) << x.Titles();
    const int status = brevora.Wait(60s);
    if (status != 1 && attempt == 1 && testing::LeakCheckCouldNotRun(testing::FileText(err))) {
      std::cerr << "note: the leak check at exit could not run; once more\n"
                << testing::FileText(err);
      continue;
    }
    EXPECT_EQ(status, 1) << testing::FileText(err);
    // Its own lines (Qt may have a word of its own about the environment).
    std::istringstream text(testing::FileText(err));
    std::vector<std::string> said;
    for (std::string line; std::getline(text, line);) {
      if (line.starts_with("brevora: ")) said.push_back(line);
    }
    EXPECT_EQ(said, std::vector<std::string>{"brevora: You must install Zizizo RivorOdurov or Palm "
                                             "HotSync Server before using Brevora Server"})
        << testing::FileText(err);
    break;
  }
}

}  // namespace
}  // namespace brevora
