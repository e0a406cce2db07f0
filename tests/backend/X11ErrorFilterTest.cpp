#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/X11ErrorFilter.h"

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

}  // namespace
