/*
 * Drives an X display through one Xlib connection, opened in the constructor and closed in the
 * destructor. Windows are found by listing the root's viewable children in stacking order and
 * reading their titles, and the Wait methods poll that list every 20 ms until a steady-clock
 * deadline. Input goes through XTest and the close request through a client message, each followed
 * by XSync or XFlush so the request has gone out before the test looks. OpenWithKeys and
 * CloseWithKey build their retries on these.
 */
#include "testing/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <thread>

namespace brevora::testing {
namespace {

// Keys typed through a menu are given this long to arrive; a try that shows
// nothing is given up after kTryTimeout and made again, kAttempts times.
constexpr std::chrono::milliseconds kSettle{250};
constexpr std::chrono::seconds kTryTimeout{7};
constexpr int kAttempts = 3;

// display_ is held as void*, and every use goes through this cast back to Display*.
Display* D(void* display) { return static_cast<Display*>(display); }

// A window that goes while it is being looked at is no failure of the test.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Reads _NET_WM_NAME as UTF-8 first, up to 1024 32-bit units, which is 4096 bytes. When that gives
// nothing, it falls back to WM_NAME through XFetchName, so a window that sets only one of the two
// still has a title.
std::string Title(Display* display, Window window) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    // Only 8-bit UTF8_STRING data is taken; a property of another type is freed but leaves the
    // title empty, so the fallback runs.
    if (type == utf8 && format == 8) title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  if (title.empty()) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
      title = name;
      XFree(name);
    }
  }
  return title;
}

// The viewable children of the root window: the top-level windows when no
// window manager reparents them.
std::vector<unsigned long> ViewableTopLevels(Display* display) {
  std::vector<unsigned long> found;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // When the query fails, the empty list is returned, and callers see no windows rather than an
  // error.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return found;
  for (unsigned int i = 0; i < count; ++i) {
    // A child that has gone by now fails XGetWindowAttributes and is left out; IgnoreErrors keeps
    // the resulting X error from ending the process.
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) &&
        attributes.map_state == IsViewable) {
      found.push_back(children[i]);
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

X11Desktop::X11Desktop() {
  // Xlib's error handler is process-wide, and it is set before connecting so that it covers every
  // request made here.
  XSetErrorHandler(IgnoreErrors);
  // A server that is resetting (its last client just left) refuses for a moment.
  for (int attempt = 0; attempt < 50 && !display_; ++attempt) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

X11Desktop::~X11Desktop() {
  if (display_) XCloseDisplay(D(display_));
}

std::string X11Desktop::Titles() {
  std::string titles;
  if (!display_) return titles;
  for (unsigned long window : ViewableTopLevels(D(display_))) {
    // Example: windows titled A and B give "A", "B", quoted, comma-separated and bottom first.
    titles += (titles.empty() ? "\"" : ", \"") + Title(D(display_), window) + "\"";
  }
  return titles;
}

std::vector<unsigned long> X11Desktop::WindowsTitled(std::string_view title) {
  std::vector<unsigned long> found;
  if (!display_) return found;
  for (unsigned long window : ViewableTopLevels(D(display_))) {
    if (Title(D(display_), window) == title) found.push_back(window);
  }
  return found;
}

// The do-while looks at least once, so a zero timeout still finds a window that is already shown;
// among several matches, the bottom-most is returned.
unsigned long X11Desktop::WaitForWindow(std::string_view title, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  do {
    const std::vector<unsigned long> windows = WindowsTitled(title);
    if (!windows.empty()) return windows.front();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return 0;
}

bool X11Desktop::WaitUntilNoWindow(std::string_view title, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // Also checked at least once, so a zero timeout still reports a title that is already gone.
  do {
    if (WindowsTitled(title).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

void X11Desktop::PressCloseBox(unsigned long window) {
  if (!display_) return;
  Display* display = D(display_);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  // Sent straight to the window with an empty event mask, so it reaches the window's owner as a
  // window manager's request would. Format 32 is used because data.l carries the atom and the
  // time.
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

void X11Desktop::Focus(unsigned long window) {
  if (!display_) return;
  // XSync waits until the server has handled the focus change, so keys typed next go to this
  // window.
  XSetInputFocus(D(display_), window, RevertToPointerRoot, CurrentTime);
  XSync(D(display_), False);
}

void X11Desktop::Type(unsigned long keysym, bool alt) {
  if (!display_) return;
  Display* display = D(display_);
  // Keycodes are looked up in the server's keymap on each call; a keysym that no key produces
  // gives 0.
  const KeyCode altKey = XKeysymToKeycode(display, XK_Alt_L);
  const KeyCode key = XKeysymToKeycode(display, keysym);
  // Alt goes down before the key and comes up after it, so the program sees an Alt+key chord.
  if (alt) XTestFakeKeyEvent(display, altKey, True, CurrentTime);
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  if (alt) XTestFakeKeyEvent(display, altKey, False, CurrentTime);
  XSync(display, False);
}

void X11Desktop::Click(unsigned long window, int x, int y) {
  if (!display_) return;
  Display* display = D(display_);
  int rootX = 0, rootY = 0;
  Window child = 0;
  // XTest moves the pointer in root coordinates, so the window-relative point is translated first;
  // when the translation fails, nothing is clicked.
  if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY,
                             &child)) {
    return;
  }
  XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, CurrentTime);
  XSync(display, False);
  std::this_thread::sleep_for(kSettle);  // the widget under the pointer sees it enter
  XTestFakeButtonEvent(display, Button1, True, CurrentTime);
  XTestFakeButtonEvent(display, Button1, False, CurrentTime);
  XSync(display, False);
}

unsigned long X11Desktop::ShowWindowOnTop(std::string_view title) {
  if (!display_) return 0;
  Display* display = D(display_);
  const int screen = DefaultScreen(display);
  // Borderless, at 0,0 and the full size of the screen, so it covers everything; with no window
  // manager, XMapRaised puts it straight on top.
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0,
                          static_cast<unsigned>(DisplayWidth(display, screen)),
                          static_cast<unsigned>(DisplayHeight(display, screen)), 0,
                          BlackPixel(display, screen), WhitePixel(display, screen));
  const std::string name(title);
  XStoreName(display, window, name.c_str());
  XMapRaised(display, window);
  XSync(display, False);
  return window;
}

bool X11Desktop::IsAbove(unsigned long upper, unsigned long lower) {
  if (!display_) return false;
  // The viewable top-levels come bottom first.
  const std::vector<unsigned long> order = ViewableTopLevels(D(display_));
  const auto up = std::find(order.begin(), order.end(), upper);
  const auto low = std::find(order.begin(), order.end(), lower);
  // Later in the bottom-first list means higher. Example: order {7, 9, 4} makes IsAbove(4, 7) true
  // and IsAbove(7, 9) false; a window that is not in the list gives false.
  return up != order.end() && low != order.end() && up > low;
}

unsigned long X11Desktop::OpenWithKeys(unsigned long window, const std::vector<Key>& keys,
                                       std::string_view title) {
  // Focus is given again on each try, and each key waits kSettle so a menu can open before the
  // next one. At worst this takes three tries of about seven seconds each, plus the settles.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    Focus(window);
    std::this_thread::sleep_for(kSettle);
    for (const Key& key : keys) {
      Type(key.keysym, key.alt);
      std::this_thread::sleep_for(kSettle);
    }
    if (const unsigned long shown = WaitForWindow(title, kTryTimeout)) return shown;
    // Escape is typed twice, so that a menu and one level opened from it are both backed out
    // before the next try.
    Type(XK_Escape);
    Type(XK_Escape);
  }
  return 0;
}

bool X11Desktop::CloseWithKey(std::string_view title, unsigned long keysym) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The title is looked up anew on each try, so a window that closed late after an earlier key
    // counts as success.
    const std::vector<unsigned long> windows = WindowsTitled(title);
    if (windows.empty()) return true;
    Focus(windows.front());
    std::this_thread::sleep_for(kSettle);
    Type(keysym);
    if (WaitUntilNoWindow(title, kTryTimeout)) return true;
  }
  // One last look after the final wait, so a window that went just after the last timeout still
  // counts as closed.
  return WindowsTitled(title).empty();
}

}  // namespace brevora::testing
