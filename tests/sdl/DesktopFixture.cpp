/*
 * Starts an X server, connects a test driver to it and runs the SDL backend there, then offers the
 * waits, input scripts and pictures that desktop tests are built from. Forms live on the test's
 * thread, which pumps messages in RunUntil; Drive runs a script on a second thread with its own
 * connection, so input arrives while the program works. StartDesktop must come first and
 * StopDesktop last; the server, this thread's connection and the skip reason are static and shared
 * by a suite's tests. The longer methods below are ready-made scenarios for several suites.
 */
#include "DesktopFixture.h"

#include <sys/stat.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "backend/BackendStart.h"
#include "controls/ComboBox.h"
#include "user/User.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"

std::unique_ptr<XServer> DesktopTest::gServer;
std::unique_ptr<XDriver> DesktopTest::gX;
// Empty means the desktop is ready; StartDesktop fills it at whichever step fails, and SetUp then
// skips each test with that text.
std::string DesktopTest::gSkipReason;

// The steps depend on each other: the server gives the display name, the connection needs that
// name, and keys, resources and environment must be in place before BackendStart reads them. A
// failure returns early and leaves its reason for SetUp.
void DesktopTest::StartDesktop(XWindowManager windowManager, SIZE screen, const std::string& resources) {
  gSkipReason.clear();
  gServer = std::make_unique<XServer>();
  if (!gServer->Start(windowManager, screen.cx, screen.cy)) {
    gSkipReason = gServer->Error();
    return;
  }
  gX = std::make_unique<XDriver>(gServer->Display());
  if (!gX->Connected()) {
    gSkipReason = "cannot connect to the X server just started";
    return;
  }
  // Under weston the screen's pictures are those weston shows (Xwayland's root has none).
  if (gServer->ScreenDisplay() != gServer->Display()) gX->InputThrough(gServer->ScreenDisplay());
  // Letters the keyboard lacks get keys before SDL reads the keyboard map.
  gX->MapKeys("é");
  if (!resources.empty()) gX->SetResources(resources);
  // SDL takes its X server from DISPLAY, so this must point at the suite's own server before the
  // backend starts, or the forms would open on the desktop of whoever runs the tests.
  setenv("DISPLAY", gServer->Display().c_str(), 1);
  // The programs sway starts reach it by its IPC socket.
  const std::string sway = gServer->SwaySocket();
  if (sway.empty()) unsetenv("SWAYSOCK");
  else setenv("SWAYSOCK", sway.c_str(), 1);
  setenv("TAVREN_BACKEND", "sdl", 1);
  if (BackendStart() != BackendKind::Sdl) gSkipReason = "SDL's video does not start on Xvfb";
}

// A picture of at most 32 pixels may lie to any side of the pointer, depending on its hot spot, so
// the area reaches 32 pixels each way. With the pointer at 100, 80 it runs from 68, 48 to 132,
// 112.
RECT DesktopTest::PointerPicture() {
  if (ScreenDisplay() == Display()) return {};
  constexpr int kReach = 32;
  const POINT at = X().ScreenPointer();
  return {at.X - kReach, at.Y - kReach, at.X + kReach, at.Y + kReach};
}

void DesktopTest::StopDesktop() {
  // SDL lets go of the server before it stops.
  BackendEnd();
  // The connection is closed while its server still runs, so it goes before gServer.
  gX.reset();
  gServer.reset();
  unsetenv("SWAYSOCK");
}

void DesktopTest::SetUp() {
  if (!gSkipReason.empty()) GTEST_SKIP() << "No X server for the desktop tests: " << gSkipReason;
}

// Frees the forms ShowForm made, so a test must not delete one itself. Messages left by their end
// are handled here and do not run into the next test. This also runs after a skip, when the list
// is empty.
void DesktopTest::TearDown() {
  for (TForm* form : FForms) delete form;
  FForms.clear();
  Application()->ProcessMessages();
}

// Only creates and places the form; it becomes visible in ShowAndWait. It is listed for TearDown
// at once, so it is freed even if the test stops early.
TForm* DesktopTest::ShowForm(const String& caption, const RECT& bounds, TFormBorderStyle border) {
  auto* form = new TForm(nullptr, 0);
  FForms.push_back(form);
  form->SetBorderStyle(border);
  form->SetCaption(caption);
  form->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  return form;
}

// The X window is found by the form's caption, so captions on the screen must differ. Once found
// it is kept, and the wait goes on until its geometry matches the form's bounds and the form is
// active. A time-out records a failure that does not stop the test, so callers check for 0.
XWindow DesktopTest::ShowAndWait(TForm* form) {
  form->Show();
  XWindow window = 0;
  bool shown = RunUntil([&] {
    if (!window) window = X().FindWindow(form->GetCaption());
    return window && X().Geometry(window) == form->GetBoundsRect() && form->GetActive();
  });
  EXPECT_TRUE(shown) << "the form \"" << form->GetCaption() << "\" did not come up";
  return shown ? window : 0;
}

// The condition is tested after messages and painting, on this thread, so it may read forms and
// controls. It is tested before the deadline, so it gets at least one chance however short the
// time-out is.
bool DesktopTest::RunUntil(const std::function<bool()>& done, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Application()->ProcessMessages();
    UpdateAllWindows();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Returns as soon as an X event or a message of ours arrives.
    WaitNativeEvents(20);
  }
}

// Counts how long the focus has rested on the listed windows without a break. If it arrives at 100
// ms, leaves at 250 and returns at 300, the wait ends only after 600. A move from one listed
// window to another does not restart the count.
bool DesktopTest::WaitForKeysOn(std::initializer_list<XWindow> windows, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point since = Clock::now();
  bool held = false;
  return RunUntil(
      [&] {
        const XWindow focus = X().Focus();
        const bool on = focus && std::find(windows.begin(), windows.end(), focus) != windows.end();
        // `held` still tells the previous round's state here, so the clock restarts on arrival as
        // well as while the focus is elsewhere.
        if (!on || !held) since = Clock::now();
        held = on;
        return on && Clock::now() - since > std::chrono::milliseconds(300);
      },
      timeoutMs);
}

// A failed ASSERT inside the script leaves only the script, and the thread still reports that it
// has finished. `done` is asked on this thread, and not before the script has ended, so it may
// read controls.
bool DesktopTest::Drive(const std::function<void(XDriver&)>& script, const std::function<bool()>& done) {
  std::atomic<bool> finished{false};
  std::thread driver([&] {
    XDriver x(Display());
    // A person's input goes to the screen weston shows, where there is one.
    if (ScreenDisplay() != Display()) x.InputThrough(ScreenDisplay());
    // A script that cannot connect is a failure, yet `finished` is still set below, so the loop
    // does not wait out its 30 seconds.
    if (x.Connected()) script(x);
    else ADD_FAILURE() << "the script cannot connect to " << Display();
    finished = true;
    // The program's loop may be asleep waiting for events; this wakes it to look at `finished`.
    WakeNativeEventWait();
  });
  bool ok = RunUntil([&] { return finished && (!done || done()); }, 30000);
  // The join waits for the script even after a time-out, because the script uses this function's
  // locals. A script must therefore end by itself, with its own waits limited.
  driver.join();
  return ok;
}

// Does nothing unless TAVREN_TEST_OUTPUT names a folder. The step "dropped" of a test Moves in
// suite Bars becomes sdl/Bars-Moves-dropped.png there.
void DesktopTest::Shot(const std::string& step, XDriver* x) {
  const char* output = std::getenv("TAVREN_TEST_OUTPUT");
  if (!output || !*output) return;
  std::string folder = std::string(output) + "/sdl";
  // Each call makes one level, so the outer folder comes first. Their results are not looked at: a
  // folder that exists already is fine, and one that cannot be made shows when the picture is
  // saved.
  mkdir(output, 0755);
  mkdir(folder.c_str(), 0755);
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "-" + test->name() + "-" + step;
  // A typed suite's name carries its type's number after a slash.
  std::replace(name.begin(), name.end(), '/', '-');
  // With `x` given the caller is a script's thread, and painting belongs to the program's thread,
  // so the windows are brought up to date only without it.
  if (!x) UpdateAllWindows();
  if (ScreenDisplay() != Display()) {
    XDriver screen(ScreenDisplay());
    EXPECT_TRUE(screen.SaveScreenshot(folder + "/" + name + ".png")) << name;
    return;
  }
  EXPECT_TRUE((x ? *x : X()).SaveScreenshot(folder + "/" + name + ".png")) << name;
}

// Keeps the order in which the server lists the windows. Windows that have closed since `before`
// do not matter.
std::vector<XWindow> NewTopWindows(XDriver& x, const std::vector<XWindow>& before) {
  std::vector<XWindow> result;
  for (XWindow w : x.TopWindows())
    if (std::find(before.begin(), before.end(), w) == before.end()) result.push_back(w);
  return result;
}

namespace {

LRESULT TipWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // HTTRANSPARENT passes the hit on to the window beneath, so the tip never takes a click.
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming.
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    // FillRect takes a system colour as its index plus one in place of a brush, so that index 0
    // does not look like a null handle.
    FillRect(dc, &client, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

HWND CreateTipWindow(const RECT& bounds, DWORD exStyle, HWND owner) {
  WNDCLASS c{};
  // The class is registered on the first call and found on later ones, as a name can be registered
  // only once.
  if (!GetClassInfo(nullptr, "TestTipWindow", &c)) {
    c.lpfnWndProc = TipWindowProc;
    c.lpszClassName = "TestTipWindow";
    RegisterClass(&c);
  }
  return CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | exStyle, "TestTipWindow", "", WS_POPUP, bounds.Left,
                        bounds.Top, bounds.Width(), bounds.Height(), owner, nullptr, nullptr, nullptr);
}

void DesktopTest::ChooseFromDropDown() {
  TForm* form = ShowForm("Drop-down", Bounds(80, 80, 320, 200));
  auto* combo = Place<TComboBox>(form, Bounds(16, 16, 160, 24));
  combo->SetStyle(csDropDownList);
  for (const char* colour : {"Red", "Green", "Blue", "Black"}) combo->GetItems()->Add(colour);
  auto* edit = Place<TEdit>(form, Bounds(16, 120, 160, 24));
  ASSERT_NE(ShowAndWait(form), 0);
  // A point 8 pixels inside the right edge lies on the drop-down button. The screen points and the
  // row height are read here because the script's thread must not ask the controls.
  const POINT button = combo->ClientToScreen(Point(combo->GetWidth() - 8, combo->GetHeight() / 2));
  const POINT field = edit->ClientToScreen(Point(20, 10));
  const int row = static_cast<int>(SendMessage(combo->GetHandle(), CB_GETITEMHEIGHT, 0, 0));
  // Taken before the click, so the drop-down list is the window that is new against it.
  const std::vector<XWindow> before = X().TopWindows();
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.Click(button);
        XWindow list = WaitForNewTopWindow(x, before);
        ASSERT_NE(list, 0u) << "the list did not drop down";
        RECT r = x.Geometry(list);
        // As high as its four items, not as DropDownCount's eight.
        EXPECT_EQ(r.Height(), 4 * row + 2);
        Shot("dropped", &x);
        // Skips the border pixel and two rows, then goes half a row down into the third item. With
        // rows of 16 pixels that is 1 + 32 + 8 = 41 below the top, inside "Blue", index 2.
        x.Click({r.Left + 20, r.Top + 1 + 2 * row + row / 2});
        EXPECT_TRUE(x.WaitFor([&] { return NewTopWindows(x, before).empty(); })) << "the list stayed down";
      },
      [&] { return combo->GetItemIndex() == 2 && !combo->GetDroppedDown(); }))
      << "chosen: " << combo->GetItemIndex();
  EXPECT_EQ(combo->GetText(), "Blue");
  // The keyboard still reaches the form. (A window manager may hold a click back while it
  // focuses: keys wait until the click has landed.)
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(field); }, [&] { return edit->Focused(); }));
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Type("ok"); }, [&] { return edit->GetText() == "ok"; }))
      << "typed after the drop-down: " << edit->GetText();
  Shot("chosen");
}

// Asks the form itself what lies at each pixel, from the top right corner leftwards and then down,
// within 40 rows and 120 columns. The first hit is on the button's edge, so the answer is moved 3
// pixels inwards: a hit at 500, 104 gives 497, 107.
POINT CaptionButton(TForm* form, LRESULT code) {
  const RECT bounds = form->GetBoundsRect();
  for (int y = bounds.Top + 2; y < bounds.Top + 40; ++y)
    for (int x = bounds.Right - 2; x > bounds.Right - 120; --x)
      if (SendMessage(form->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(x, y)) == code) return {x - 3, y + 3};
  return {-1, -1};
}

namespace {

// Clicks are counted on the program's thread and read from the script's thread, hence the atomic.
struct ClickCount : TObject {
  std::atomic<int> clicks{0};
  void Click(TObject*) { ++clicks; }
};

}  // namespace

TButton* DesktopTest::ShowButtonForm(const String& caption, TNotifyEvent onClick, XWindow* window, POINT* onButton) {
  TForm* form = ShowForm(caption, Bounds(100, 100, 400, 200));
  auto* button = Place<TButton>(form, Bounds(16, 16, 90, 28));
  button->SetCaption("About");
  button->SetOnClick(onClick);
  *window = ShowAndWait(form);
  const RECT shown = *window ? X().Geometry(*window) : RECT{};
  // The middle of the 90 by 28 button, turned into an offset from the X window's corner. As an
  // offset it stays right after the window moves. Without a window it means nothing, so callers
  // check `*window` first.
  const POINT face = button->ClientToScreen(Point(45, 14));
  *onButton = {face.X - shown.Left, face.Y - shown.Top};
  return button;
}

void DesktopTest::DragTheCaptionThenClick() {
  ClickCount count;
  XWindow window = 0;
  POINT onButton{};
  ShowButtonForm("Dragged", MakeEvent<&ClickCount::Click>(&count), &window, &onButton);
  ASSERT_NE(window, 0u);
  // Where a point of the caption lies in the window, whereever it stands.
  const POINT onCaption{150, 10};
  // The second round starts where the first left the window, which shows that one finished drag
  // does not disturb the next. The click count is not reset, so it must equal the round.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    EXPECT_TRUE(Drive([&](XDriver& x) {
      const RECT start = x.Geometry(window);
      const POINT from{start.Left + onCaption.X, start.Top + onCaption.Y};
      // The window manager takes the pointer (and the keys) once the pointer moves. One that takes
      // a first press for itself (to focus the window) lets the next through: the user presses again.
      // Watched, not tried: a grab of the test's own, tried while the window manager takes the
      // keyboard, would make it give the move up.
      x.WatchKeyboardTaken();
      bool started = false;
      // Each try waits up to 3 seconds for the window manager to take the keyboard. The button is
      // still down after a failed try, so it is released before the next press.
      for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt) x.Button(1, false);
        x.MoveTo(from);
        x.Button(1, true);
        x.MoveTo({from.X + 6, from.Y + 3});
        started = x.WaitFor([&] { return x.KeyboardTaken(); }, 3000);
      }
      EXPECT_TRUE(started) << "the window manager moves nothing";
      // The first move above was step 1, so these are steps 2 to 10 and end 60 pixels right and 30
      // down. That is why the window must end at its starting left plus 60.
      for (int step = 2; step <= 10; ++step) x.MoveTo({from.X + 6 * step, from.Y + 3 * step});
      x.Button(1, false);
      // The position alone is not enough: while the window manager still holds the keyboard the
      // move is not over, and the click below could go to it.
      EXPECT_TRUE(x.WaitFor([&] { return x.Geometry(window).Left == start.Left + 60 && !x.KeyboardTaken(); }))
          << "the window stands at " << x.Geometry(window).Left << ", " << x.Geometry(window).Top;
      const RECT moved = x.Geometry(window);
      x.Click({moved.Left + onButton.X, moved.Top + onButton.Y});
      EXPECT_TRUE(x.WaitFor([&] { return count.clicks == round; }, 5000)) << "the click after the drag was lost";
    }));
  }
  Shot("dragged");
}

// Works as a handshake with the script: it sets `hold`, waits for `held`, sends its input and
// clears `hold`. Since the timer ticks on the program's thread, sleeping here stops the message
// loop. Without `hold` a tick returns at once.
void BusyLoop::Tick(TObject*) {
  if (!hold) return;
  held = true;
  while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  held = false;
  if (then) then();
}

void DesktopTest::FlickTheCaptionThenClick() {
  ClickCount count;
  XWindow window = 0;
  POINT onButton{};
  TButton* button = ShowButtonForm("Flicked", MakeEvent<&ClickCount::Click>(&count), &window, &onButton);
  ASSERT_NE(window, 0u);
  const RECT shown = X().Geometry(window);
  BusyLoop busy;
  auto* timer = new TTimer(button->GetOwner());
  // A short interval lets the loop notice `hold` soon after the script sets it.
  timer->SetInterval(10);
  timer->SetOnTimer(MakeEvent<&BusyLoop::Tick>(&busy));
  EXPECT_TRUE(Drive([&](XDriver& x) {
    // Input is sent only once the loop is known to stand still. The 200 ms afterwards leave time
    // for it to reach the server and the window manager before the program wakes.
    auto whileBusy = [&](const std::function<void()>& input) {
      busy.hold = true;
      ASSERT_TRUE(x.WaitFor([&] { return busy.held.load(); }));
      input();
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      busy.hold = false;
    };
    const POINT from{shown.Left + 150, shown.Top + 10};
    x.MoveTo(from);
    // When the program reads the press, the release has already happened, so a move begun then
    // would have no release left to end it.
    whileBusy([&] {
      x.Button(1, true);
      x.MoveTo({from.X + 30, from.Y + 15});
      x.Button(1, false);
    });
    // The pointer moves on over the form for a while: the window stays.
    for (int step = 1; step <= 3; ++step) {
      // The button is up during these moves, so a window that follows them is caught in a move
      // that never ended.
      x.MoveTo({shown.Left + 200 + 20 * step, shown.Top + 120});
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    EXPECT_EQ(x.Geometry(window), shown) << "the window followed the pointer after the flick";
    EXPECT_FALSE(x.KeyboardGrabbed()) << "the window manager still moves the window";
    whileBusy([&] {
      // The second click lands 80 pixels lower, well below a button 28 high, so exactly one of the
      // two may count.
      x.Click({shown.Left + onButton.X, shown.Top + onButton.Y});
      x.Click({shown.Left + onButton.X, shown.Top + onButton.Y + 80});
    });
    EXPECT_TRUE(x.WaitFor([&] { return count.clicks == 1; }, 5000)) << "the click after the flick was lost";
  }));
}

// If several windows are new, the last one listed is taken. The wait runs on the given connection
// and pumps no messages, so it belongs in a script while the other thread runs the loop.
XWindow WaitForNewTopWindow(XDriver& x, const std::vector<XWindow>& before) {
  XWindow found = 0;
  x.WaitFor([&] {
    std::vector<XWindow> shown = NewTopWindows(x, before);
    found = shown.empty() ? 0 : shown.back();
    return found != 0;
  });
  return found;
}
