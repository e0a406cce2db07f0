// Another client destroys windows of the program under the SDL2 backend (as xkill does): the X
// errors that follow are logged, not fatal (Xlib's own handler would call exit() with the other
// threads running), each window is asked to close as by the window manager and gets a new native
// window, shown and painted as the old one was (for a close it refuses), and the program goes on.
// The program may also show or hide a window before its loop hears that the window went: SDL
// would wait for ever for the dead X window to be mapped or unmapped.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "backend/BackendStart.h"
#include "gdi/Gdi.h"
#include "tests/xserver/XDriver.h"
#include "tests/xserver/XServer.h"
#include "user/ProgramEnd.h"
#include "user/User.h"

// Xlib's macros (None, Bool, Status) break other headers: it comes last.
#include <X11/Xlib.h>

namespace {

constexpr COLORREF kRefuserColour = 0x0000C000;  // green
HWND gRefuser = nullptr;
int gCloses = 0;
bool gClicked = false;

LRESULT Record(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_CLOSE) {
    ++gCloses;
    if (window == gRefuser) return 0;  // as a form whose close query says no
  }
  if (message == WM_LBUTTONDOWN) gClicked = true;
  if (message == WM_PAINT && window == gRefuser) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(kRefuserColour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProc(window, message, w, l);
}

// Runs the loop until `done` holds; false after a generous minute.
bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  return true;
}

void Say(const char* line) { static_cast<void>(!write(STDERR_FILENO, line, strlen(line))); }

HWND Open(const char* title, int left) {
  HWND window = CreateWindowEx(0, "DestroyedWindow", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, left, 10, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
  UpdateWindow(window);
  return window;
}

// The child's part: an X server with a window manager of its own and three windows; two are
// destroyed from another connection, one of them shown anew by the program before its loop runs,
// then the third is clicked.
void DestroyWindows() {
  alarm(300);  // a program that hangs fails the test rather than hanging it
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
  Open("Doomed", 10);
  gRefuser = Open("Refuser", 330);
  HWND other = Open("Other", 650);
  XDriver x(server.Display());
  XWindow doomed = 0, refuser = 0, survivor = 0;
  if (!PumpUntil([&] {
        doomed = x.FindWindow("Doomed");
        refuser = x.FindWindow("Refuser");
        survivor = x.FindWindow("Other");
        return doomed && refuser && survivor;
      }))
    std::_Exit(5);
  x.Destroy(doomed);
  x.Destroy(refuser);
  // The program hides and shows the window again before its loop hears that it went.
  ShowWindow(gRefuser, SW_HIDE);
  ShowWindow(gRefuser, SW_SHOWNOACTIVATE);
  if (!PumpUntil([] { return gCloses >= 2; })) std::_Exit(6);
  Say("closed\n");
  XWindow renewed = 0;
  if (!PumpUntil([&] {
        renewed = x.FindWindow("Refuser");
        if (!renewed || renewed == refuser) return false;
        RECT r = x.Geometry(renewed);
        return x.Pixel({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}) == 0x00C000;
      }))
    std::_Exit(7);
  Say("shown anew\n");
  RECT r;
  GetWindowRect(other, &r);
  x.Click({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  if (!PumpUntil([] { return gClicked; })) std::_Exit(8);
  Say("the other window answers\n");
  std::_Exit(0);
}

}  // namespace

TEST(DestroyedWindow, TheProgramLogsTheErrorsClosesTheWindowsAndGoesOn) {
  {
    XServer probe;
    if (!probe.Start(true)) GTEST_SKIP() << probe.Error();
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(DestroyWindows(), testing::ExitedWithCode(0),
              "An error of the display was ignored: BadWindow(.|\n)*closed\nshown anew\nthe other window answers\n");
}
