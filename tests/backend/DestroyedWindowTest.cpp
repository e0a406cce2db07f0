// Another client destroys one of the program's windows under the SDL2 backend (as xkill does):
// the X errors that follow are logged, not fatal (Xlib's own handler would call exit() with the
// other threads running), the window is asked to close as by the window manager, and the other
// window still answers input.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "backend/BackendStart.h"
#include "tests/xserver/XDriver.h"
#include "tests/xserver/XServer.h"
#include "user/ProgramEnd.h"
#include "user/User.h"

// Xlib's macros (None, Bool, Status) break other headers: it comes last.
#include <X11/Xlib.h>

namespace {

bool gClosed = false;
bool gClicked = false;

LRESULT Record(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_CLOSE) gClosed = true;
  if (message == WM_LBUTTONDOWN) gClicked = true;
  return DefWindowProc(window, message, w, l);
}

void Pump() {
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
}

bool PumpUntil(const bool& done) {
  for (int i = 0; i < 1000 && !done; ++i) Pump();
  return done;
}

void Say(const char* line) { static_cast<void>(!write(STDERR_FILENO, line, strlen(line))); }

// The child's part: an X server with a window manager of its own, two windows, one destroyed
// from another connection, then a click on the other.
void DestroyOneWindow() {
  alarm(120);  // a program that hangs fails the test rather than hanging it
  XServer server;
  if (!server.Start(true)) std::_Exit(3);
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("TAVREN_BACKEND", "sdl", 1);
  XSetErrorHandler(nullptr);  // Xlib's own, as in the program
  if (BackendStart() != BackendKind::Sdl) std::_Exit(4);
  WNDCLASS c{};
  c.lpfnWndProc = Record;
  c.lpszClassName = "DestroyedWindow";
  RegisterClass(&c);
  HWND doomed = CreateWindowEx(0, "DestroyedWindow", "Doomed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
  HWND other = CreateWindowEx(0, "DestroyedWindow", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 10, 300, 200,
                              nullptr, nullptr, nullptr, nullptr);
  UpdateWindow(doomed);
  UpdateWindow(other);
  XDriver x(server.Display());
  XWindow target = 0, survivor = 0;
  for (int i = 0; i < 1000 && !(target && survivor); ++i) {
    Pump();
    target = x.FindWindow("Doomed");
    survivor = x.FindWindow("Other");
  }
  if (!target || !survivor) std::_Exit(5);
  x.Destroy(target);
  if (!PumpUntil(gClosed)) std::_Exit(6);
  for (int i = 0; i < 25; ++i) Pump();  // the stale requests come back as errors
  Say("closed\n");
  // The window closed: its native window goes for good, as the program's close would do it.
  DestroyWindow(doomed);
  for (int i = 0; i < 10; ++i) Pump();
  RECT r;
  GetWindowRect(other, &r);
  x.Click({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  if (!PumpUntil(gClicked)) std::_Exit(7);
  Say("the other window answers\n");
  std::_Exit(0);
}

}  // namespace

TEST(DestroyedWindow, TheProgramLogsTheErrorsClosesTheWindowAndGoesOn) {
  {
    XServer probe;
    if (!probe.Start(true)) GTEST_SKIP() << probe.Error();
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DestroyOneWindow(), testing::ExitedWithCode(0),
              "An error of the display was ignored: BadWindow(.|\n)*closed\nthe other window answers\n");
}
