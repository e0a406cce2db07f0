/*
 * Exercises the message queue and timers: posting and sending across threads, filtered peeks,
 * timer due times, parking, and nested loops. Each test that creates a window puts a lambda in
 * handlers under that window, which returns true for messages it has dealt with. Messages then
 * flow through Pump or an explicit GetMessage loop, which ends when WM_QUIT is retrieved. Timer
 * tests run on the fixture's fake clock, which moves through Advance, Sleep or an idle GetMessage.
 */
#include <thread>

#include "UserTestSupport.h"
#include "user/NativeDesktop.h"

using MessagesAndTimers = UserTest;

TEST_F(MessagesAndTimers, PostMessageFromAnotherThreadArrivesInOrder) {
  HWND window = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  std::vector<WPARAM> received;
  handlers[window] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_APP) received.push_back(w);
    // 999 is the last value posted, so quitting on it ends the loop after the full run. Had it
    // overtaken others, the size check below would fail.
    if (m == WM_APP && w == 999) PostQuitMessage(0);
    return m == WM_APP;
  };
  std::thread poster([&] {
    for (WPARAM i = 0; i < 1000; ++i) PostMessage(window, WM_APP, i, 0);
  });
  MSG msg;
  // GetMessage blocks until the other thread posts: the queue wakes it.
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  poster.join();
  // A fatal assertion, because the loop below indexes received up to 999.
  ASSERT_EQ(received.size(), 1000u);
  for (WPARAM i = 0; i < 1000; ++i) ASSERT_EQ(received[i], i);
}

TEST_F(MessagesAndTimers, SendMessageFromAnotherThreadRunsOnTheWindowsThread) {
  HWND window = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  DWORD handledOn = 0;
  bool inSend = false;
  handlers[window] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_APP) return false;
    handledOn = GetCurrentThreadId();
    inSend = InSendMessage();
    *r = 77;
    return true;
  };
  LRESULT answer = 0;
  std::thread sender([&] {
    // This blocks until the window's thread handles the message inside its GetMessage loop.
    // WM_QUIT is posted only after the answer is stored, so the loop cannot end before the send
    // has completed.
    answer = SendMessage(window, WM_APP, 0, 0);
    PostMessage(window, WM_QUIT, 0, 0);
  });
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  // Joining comes before reading answer, which the other thread writes.
  sender.join();
  EXPECT_EQ(answer, 77);
  EXPECT_EQ(handledOn, GetCurrentThreadId());
  EXPECT_TRUE(inSend);
}

TEST_F(MessagesAndTimers, PeekMessageHonoursRangesWindowsAndRemoval) {
  HWND a = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  HWND b = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  PostMessage(a, WM_USER + 1, 1, 0);
  PostMessage(b, WM_USER + 2, 2, 0);
  PostThreadMessage(GetCurrentThreadId(), WM_USER + 3, 3, 0);
  MSG msg;
  // The range skips the first message, for a, and finds b's. PM_NOREMOVE leaves it queued, which
  // is why the last successful peek returns 2 again.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 3, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(PeekMessage(&msg, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_FALSE(PeekMessage(&msg, a, 0, 0, PM_REMOVE));
  // A window handle of -1 selects only messages posted to the thread itself, so b's message,
  // though older, is passed over.
  ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(msg.hwnd, nullptr);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  // Names differing only in case share one identifier, and registered identifiers start at 0xC000.
  EXPECT_EQ(RegisterWindowMessage("Tavren.Test"), RegisterWindowMessage("TAVREN.TEST"));
  EXPECT_GE(RegisterWindowMessage("Tavren.Test"), 0xC000u);
}

TEST_F(MessagesAndTimers, TimersFireOnTheFakeClockOncePerDueTime) {
  HWND window = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  int ticks = 0;
  handlers[window] = [&](HWND h, UINT m, WPARAM id, LPARAM, LRESULT*) {
    if (m != WM_TIMER || id != 5) return false;
    if (++ticks == 3) KillTimer(h, 5);  // killed inside its own handler
    return true;
  };
  ASSERT_EQ(SetTimer(window, 5, 100, nullptr), 5u);
  Pump();
  EXPECT_EQ(ticks, 0);
  clock.Advance(100);
  Pump();
  EXPECT_EQ(ticks, 1);
  // The clock goes from 100 to 450, past the due times 200, 300 and 400, yet ticks rises only from
  // 1 to 2.
  clock.Advance(350);  // late: still one message, no catching up
  Pump();
  EXPECT_EQ(ticks, 2);
  clock.Advance(100);
  Pump();
  EXPECT_EQ(ticks, 3);
  clock.Advance(1000);
  Pump();
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(KillTimer(window, 5));
}

namespace {
// A display backend that also acts as a native desktop and reports no pointer moves, the condition
// under which parking must be refused.
struct BackendOverOtherWindows : NullDisplayBackend, NativeDesktop {
  void SetNativeWindowOwner(HWND, HWND, bool) override {}
  void MinimizeNativeWindow(HWND, bool) override {}
  bool IsNativeWindowMinimized(HWND) const override { return false; }
  bool CanMinimizeNativeWindow(HWND) const override { return true; }
  bool ReportsPointerMoves() const override { return false; }
};
}  // namespace

// A parked timer is never due while the pointer rests and the windows stay; a move of the pointer
// (or its crossing, which comes as a move), a window change or setting the timer again makes it
// due one interval later. Where the display would not tell of moves, it is not parked.
TEST_F(MessagesAndTimers, AParkedTimerWaitsForThePointerOrTheWindowsToChange) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND other = Create(WS_POPUP | WS_VISIBLE, Bounds(200, 0, 10, 10));
  int ticks = 0;
  handlers[window] = [&](HWND, UINT m, WPARAM id, LPARAM, LRESULT*) {
    if (m != WM_TIMER || id != 7) return false;
    ++ticks;
    return true;
  };
  MSG msg;
  // Advances a hundred intervals of 10 and expects no timer. The peek is limited to WM_TIMER, so
  // it leaves other messages in the queue.
  auto parkedAndIdle = [&] {
    EXPECT_TRUE(ParkTimerUntilPointerChange(window, 7));
    clock.Advance(1000);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE)) << "no timer due";
  };
  // The first Pump delivers the pending change before the clock moves. Nothing may fire at 9, and
  // the tick must come at 10. The expected number is a running total, since ticks is never reset
  // between the cases.
  auto dueAfterOneInterval = [&](int expected) {
    Pump();
    clock.Advance(9);
    Pump();
    EXPECT_EQ(ticks, expected - 1);
    clock.Advance(1);
    Pump();
    EXPECT_EQ(ticks, expected);
  };
  EXPECT_FALSE(ParkTimerUntilPointerChange(window, 7));  // no such timer
  SetTimer(window, 7, 10, nullptr);

  parkedAndIdle();
  InputMouseMove({50, 50});
  dueAfterOneInterval(1);

  parkedAndIdle();
  // Only the position changes, from (200, 0) to (0, 0), and the window moved is not the one that
  // owns the timer.
  SetWindowPos(other, nullptr, 0, 0, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
  dueAfterOneInterval(2);

  parkedAndIdle();
  SetTimer(window, 7, 10, nullptr);
  dueAfterOneInterval(3);

  BackendOverOtherWindows elsewhere;
  SetDisplayBackend(&elsewhere);
  EXPECT_FALSE(ParkTimerUntilPointerChange(window, 7));
  // elsewhere is a local object, so it is detached before the test ends. The refused timer must
  // still tick at its normal interval.
  SetDisplayBackend(nullptr);
  dueAfterOneInterval(4);
  KillTimer(window, 7);
}

namespace {
// A timer procedure is a plain function pointer and cannot capture, so the count lives here and
// the test resets it first.
int gThreadTicks = 0;
void ThreadTimerProc(HWND window, UINT message, UINT_PTR, DWORD) {
  if (window == nullptr && message == WM_TIMER) ++gThreadTicks;
}
}  // namespace

TEST_F(MessagesAndTimers, ThreadTimerCallsItsProcedureAndGetMessageWaitsForIt) {
  gThreadTicks = 0;
  // With no window, the requested identifier is not used; the returned one is needed to kill the
  // timer later.
  UINT_PTR id = SetTimer(nullptr, 0, 20, ThreadTimerProc);
  ASSERT_NE(id, 0u);
  uint64_t start = clock.Now();
  MSG msg;
  // An idle GetMessage on the fake clock moves time on to the timer.
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  // Retrieving the message does not run the procedure; dispatching it does.
  DispatchMessage(&msg);
  EXPECT_EQ(gThreadTicks, 1);
  EXPECT_EQ(clock.Now() - start, 20u);
  EXPECT_EQ(GetTickCount(), static_cast<DWORD>(clock.Now()));
  // Sleep moves the fake clock as well: 20 from the wait plus 30 gives 50.
  Sleep(30);
  EXPECT_EQ(clock.Now() - start, 50u);
  KillTimer(nullptr, id);
}

TEST_F(MessagesAndTimers, NestedModalLoopInsideATimerEndsOnQuitAndPassesItOn) {
  HWND window = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  std::vector<std::string> events;
  handlers[window] = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_TIMER) {
      // The timer is killed before the nested loop starts, so it cannot fire again in there and
      // open another modal level.
      KillTimer(h, w);
      events.push_back("modal start");
      // Dispatched by the nested loop to this same handler, whose WM_APP branch quits with 9.
      PostMessage(h, WM_APP, 0, 0);
      MSG msg;
      while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
      events.push_back("modal end " + std::to_string(msg.wParam));
      // The nested GetMessage has used up the quit. Without posting it again with the same code,
      // the outer loop would keep waiting and never report 9.
      PostQuitMessage(static_cast<int>(msg.wParam));  // the loops around end too
      return true;
    }
    if (m == WM_APP) {
      events.push_back("inner message");
      PostQuitMessage(9);
      return true;
    }
    return false;
  };
  SetTimer(window, 1, 50, nullptr);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  events.push_back("outer end " + std::to_string(msg.wParam));
  EXPECT_EQ(events, (std::vector<std::string>{"modal start", "inner message", "modal end 9", "outer end 9"}));
}
