// The X server goes away under the SDL2 backend (it ended, as at logout): the program's end runs
// (a line says why, the program keeps what it can) and the process ends with 1 at once. Xlib's
// own handler would call exit(), whose static destructors talk to the dead connection through SDL
// and hang or crash.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "backend/BackendStart.h"
#include "tests/xserver/XServer.h"
#include "user/ProgramEnd.h"
#include "user/User.h"

// Xlib's macros (None, Bool, Status) break other headers: it comes last.
#include <X11/Xlib.h>

namespace {

// Takes its time, as writing the settings may: an end that does not wait for it cuts it short.
void Keep() {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  static_cast<void>(!write(STDERR_FILENO, "kept\n", 5));
}

// The child's part: an X server of its own, a window shown on it, then the server ended while
// the loop waits and another thread asks the server something now and then: both threads meet the
// dead display, one while the other's end still keeps.
void LoseTheDisplay() {
  alarm(120);  // a program that does not end fails the test rather than hanging it
  XServer server;
  if (!server.Start(false)) std::_Exit(3);
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("TAVREN_BACKEND", "sdl", 1);
  SetEndKeeper(Keep);
  if (BackendStart() != BackendKind::Sdl) std::_Exit(4);
  WNDCLASS c{};
  c.lpfnWndProc = DefWindowProc;
  c.lpszClassName = "LostDisplay";
  RegisterClass(&c);
  HWND window = CreateWindowEx(0, "LostDisplay", "Window", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
  UpdateWindow(window);
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  // Another thread with a connection of its own, as the thread of the quit signals wakes the loop
  // through SDL's second one: it asks the server something now and then.
  Display* other = XOpenDisplay(server.Display().c_str());
  if (!other) std::_Exit(5);
  std::thread([other] {
    for (;;) {
      XSync(other, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }).detach();
  server.Stop();
  for (;;) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
}

// A write to a connection whose other end has gone fails, and raises nothing that would end the
// process before the lost display's handler runs.
void WriteToAClosedConnection() {
  setenv("TAVREN_BACKEND", "sdl", 1);
  XServer server;
  if (!server.Start(false)) std::_Exit(3);
  setenv("DISPLAY", server.Display().c_str(), 1);
  if (BackendStart() != BackendKind::Sdl) std::_Exit(4);
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) std::_Exit(5);
  close(ends[1]);
  const bool failed = write(ends[0], "x", 1) < 0 && errno == EPIPE;
  std::_Exit(failed ? 0 : 6);
}

bool XServerRuns() {
  XServer probe;
  return probe.Start(false);
}

}  // namespace

// The whole of what the child wrote: the line once, then what was kept, and nothing cut short.
TEST(LostDisplay, TheProgramEndsAtOnceSayingWhyOnceAndKeepingWhatItCan) {
  if (!XServerRuns()) GTEST_SKIP() << "no X server";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LoseTheDisplay(), testing::ExitedWithCode(1),
              "^The program ends at once: the connection to the display was lost\nkept\n$");
}

TEST(LostDisplay, AWriteToAClosedConnectionRaisesNoSignal) {
  if (!XServerRuns()) GTEST_SKIP() << "no X server";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(WriteToAClosedConnection(), testing::ExitedWithCode(0), "");
}

// A logout: the signal's end is on its way when the display goes. That end is the one the log
// tells; the loss that cuts it short adds no second end.
TEST(LostDisplay, AnEndOnItsWayIsTheOneTheLogTells) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ResetProgramEnd();
        NoteProgramEnd("the signal SIGTERM");
        EndProgramAtOnce("the connection to the display was lost", 1);
      },
      testing::ExitedWithCode(1), "^The program ends: the signal SIGTERM\n$");
}
