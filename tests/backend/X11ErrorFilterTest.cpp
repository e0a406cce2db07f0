#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backend/BackendStart.h"
#include "backend/X11ErrorFilter.h"
#include "tests/xserver/XServer.h"

// Xlib's macros (None, Bool, Status) break other headers: it comes last.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

std::vector<std::string> gLogged;

void RecordLine(const char* line) { gLogged.push_back(line); }

// No protocol error ends the program: the first of each kind is logged, a repeat and a wake-up
// sent to a window the event loop has just destroyed are not.
TEST(X11ErrorFilter, LogsTheFirstErrorOfEachKindAndGoesOn) {
  KeepGoingOnXErrors(RecordLine);
  XErrorHandler handler = XSetErrorHandler(nullptr);
  ASSERT_NE(handler, nullptr);

  struct Case {
    unsigned char error, request, minor;
    bool logged;
  } cases[] = {
      {BadWindow, X_SendEvent, 0, false},
      {BadWindow, X_ConfigureWindow, 0, true},
      {BadWindow, X_ConfigureWindow, 0, false},
      {BadWindow, 131, 55, true},
      {BadWindow, 131, 46, true},
      {BadMatch, X_SendEvent, 0, true},
  };
  for (const Case& c : cases) {
    gLogged.clear();
    XErrorEvent event{};
    event.error_code = c.error;
    event.request_code = c.request;
    event.minor_code = c.minor;
    EXPECT_EQ(handler(nullptr, &event), 0);
    ASSERT_EQ(gLogged.size(), c.logged ? 1u : 0u) << int(c.error) << "/" << int(c.request);
    if (c.logged) {
      EXPECT_NE(gLogged[0].find("An error of the display was ignored"), std::string::npos) << gLogged[0];
    }
  }
  XSetErrorHandler(handler);
}

// The child's part: a wake-up sent to a window that has just gone, whose error comes back only as
// the connection closes, after SDL's end (as SDL's own connections close as it ends).
void ErrorAfterSdlEnds() {
  XServer server;
  if (!server.Start(false)) std::_Exit(3);
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("TAVREN_BACKEND", "sdl", 1);
  if (BackendStart() != BackendKind::Sdl) std::_Exit(4);
  Display* display = XOpenDisplay(server.Display().c_str());
  if (!display) std::_Exit(5);
  Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, gone);
  XEvent wake{};
  wake.xclient.type = ClientMessage;
  wake.xclient.window = gone;
  wake.xclient.format = 32;
  XSendEvent(display, gone, False, NoEventMask, &wake);
  BackendEnd();
  XCloseDisplay(display);
  std::_Exit(0);
}

// SDL puts a handler of its own in front while it runs and, as it ends, the one it found: the
// program's handler takes the errors that still come then, and Xlib's (which prints the error and
// exits) none.
TEST(X11ErrorFilter, TakesTheErrorsThatComeAfterSdlsEnd) {
  {
    XServer probe;
    if (!probe.Start(false)) GTEST_SKIP() << probe.Error();
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ErrorAfterSdlEnds(), testing::ExitedWithCode(0), "^$");
}

}  // namespace
