// What the window manager tells the desktop and hears from it about top-level windows: the window
// each one stands over (modal when its owner is disabled), a disabled window's click or activation
// going to the modal window in front of it, minimizing as the window manager's iconifying (and no
// minimizing where nothing iconifies), a window shown over minimized owners bringing them back, and
// a modal window and its owner minimized and restored together.

#include <algorithm>
#include <functional>
#include <set>

#include "UserTestSupport.h"
#include "user/MessageBox.h"
#include "user/ModalResponder.h"
#include "user/NativeDesktop.h"

namespace {

using DesktopWindows = UserTest;

// Notes what the window manager asks of the desktop.
class DesktopLog : public NullDisplayBackend, public NativeDesktop {
 public:
  struct Owner {
    HWND window, owner;
    bool modal;
    bool operator==(const Owner& o) const { return window == o.window && owner == o.owner && modal == o.modal; }
  };
  std::vector<Owner> owners;
  std::vector<std::pair<HWND, bool>> minimized;
  std::vector<std::pair<HWND, RECT>> moves;
  std::vector<HWND> raised;
  // A window manager runs, and it iconifies windows when asked (a tiling one does not).
  bool runs = true;
  bool iconifies = true;
  std::set<HWND> iconic;
  // The window manager iconifies a window or brings it back, and says so.
  void Iconify(HWND window, bool iconify) {
    if (iconify) iconic.insert(window);
    else iconic.erase(window);
    InputMinimizeWindow(window, iconify);
  }
  void SetNativeWindowOwner(HWND window, HWND owner, bool modal) override { owners.push_back({window, owner, modal}); }
  void MinimizeNativeWindow(HWND window, bool minimize) override {
    minimized.emplace_back(window, minimize);
    if (!minimize) iconic.erase(window);
    else if (iconifies && !iconic.count(window)) Iconify(window, true);
  }
  bool IsNativeWindowMinimized(HWND window) const override { return iconic.count(window) != 0; }
  bool CanMinimizeNativeWindow(HWND) const override { return runs; }
  void MoveNativeWindow(HWND window, const RECT& rect) override { moves.emplace_back(window, rect); }
  void ActivateNativeWindow(HWND window) override { raised.push_back(window); }
  bool ReportsPointerMoves() const override { return true; }
};

// Installs the log as the backend for one test.
struct LoggedDesktop {
  DesktopLog log;
  DisplayBackend* previous = &CurrentDisplayBackend();
  LoggedDesktop() { SetDisplayBackend(&log); }
  ~LoggedDesktop() { SetDisplayBackend(previous); }
};

constexpr DWORD kFrame = WS_OVERLAPPEDWINDOW;
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION;

}  // namespace

TEST_F(DesktopWindows, EachWindowStandsOverTheWindowItCameFrom) {
  LoggedDesktop desktop;
  // A hidden window owns them all, as a framework's application window owns its forms.
  HWND application = Create(WS_POPUP, Bounds(0, 0, 0, 0));
  HWND main = Create(kFrame, Bounds(0, 0, 400, 300), application);
  ShowWindow(main, SW_SHOW);
  HWND tool = Create(kDialog, Bounds(20, 20, 100, 80), application);
  ShowWindow(tool, SW_SHOW);
  // A modal window: its owner is disabled before it shows.
  HWND box = Create(kDialog, Bounds(40, 40, 100, 80), tool);
  EnableWindow(tool, FALSE);
  ShowWindow(box, SW_SHOW);
  // Menus and hints stand over nothing.
  HWND menu = Create(WS_POPUP, Bounds(60, 60, 50, 50), main, WS_EX_NOACTIVATE);
  ShowWindow(menu, SW_SHOWNA);
  const std::vector<DesktopLog::Owner> expected{{main, nullptr, false}, {tool, main, false}, {box, tool, true}};
  EXPECT_EQ(desktop.log.owners, expected);
}

TEST_F(DesktopWindows, ADisabledWindowClickedOrActivatedBringsItsModalWindowToTheFront) {
  HWND application = Create(WS_POPUP, Bounds(0, 0, 0, 0));
  HWND main = Create(kFrame | WS_VISIBLE, Bounds(0, 0, 400, 300), application);
  HWND modal = Create(kDialog, Bounds(50, 50, 150, 100), application);
  EnableWindow(main, FALSE);
  ShowWindow(modal, SW_SHOW);
  ASSERT_EQ(GetActiveWindow(), modal);
  struct Case {
    const char* how;
    std::function<void()> reach;
  };
  const Case kCases[] = {
      {"a click", [&] { Click({350, 250}); }},
      {"the desktop's activation", [&] { InputActivateWindow(main); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    LoggedDesktop desktop;
    // The desktop raised the main window over the modal one.
    SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    log.clear();
    c.reach();
    Pump();
    EXPECT_EQ(GetActiveWindow(), modal);
    EXPECT_EQ(GetWindow(main, GW_HWNDPREV), modal) << "the modal window is not above the main window";
    EXPECT_EQ(desktop.log.raised, std::vector<HWND>{modal});
    EXPECT_TRUE(Messages(main, {WM_ACTIVATE, WM_LBUTTONDOWN, WM_NCLBUTTONDOWN}).empty());
  }
}

TEST_F(DesktopWindows, MinimizingIconifiesTheNativeWindowWhereItStands) {
  LoggedDesktop desktop;
  HWND main = Create(kFrame | WS_VISIBLE, Bounds(30, 40, 400, 300));
  ShowWindow(main, SW_MINIMIZE);
  Pump();
  EXPECT_TRUE(IsIconic(main));
  ASSERT_FALSE(desktop.log.minimized.empty());
  EXPECT_EQ(desktop.log.minimized.front(), std::make_pair(main, true));
  EXPECT_TRUE(desktop.log.moves.empty()) << "the parking place was passed on";
  desktop.log.minimized.clear();
  ShowWindow(main, SW_RESTORE);
  EXPECT_EQ(desktop.log.minimized, (std::vector<std::pair<HWND, bool>>{{main, false}}));
  ASSERT_FALSE(desktop.log.moves.empty());
  EXPECT_EQ(desktop.log.moves.back().second, Bounds(30, 40, 400, 300));

  // The desktop's own iconifying and restoring reach the window as its commands, once.
  log.clear();
  desktop.log.Iconify(main, false);
  desktop.log.Iconify(main, true);
  Pump();
  EXPECT_TRUE(IsIconic(main));
  desktop.log.Iconify(main, true);
  desktop.log.Iconify(main, false);
  Pump();
  EXPECT_FALSE(IsIconic(main));
  std::vector<WPARAM> commands;
  for (const Recorded& r : log)
    if (r.window == main && r.message == WM_SYSCOMMAND) commands.push_back(r.wParam & 0xFFF0);
  EXPECT_EQ(commands, (std::vector<WPARAM>{SC_MINIMIZE, SC_RESTORE}));
}

// Nothing would show an iconified window or bring it back: the window stays as it is, whether the
// user or the program minimizes it, and one shown minimized shows as it was.
TEST_F(DesktopWindows, WithoutADesktopThatIconifiesAWindowIsNeverMinimized) {
  LoggedDesktop desktop;
  desktop.log.runs = false;
  HWND main = Create(kFrame | WS_VISIBLE, Bounds(30, 40, 400, 300));
  struct Case {
    const char* how;
    std::function<void()> minimize;
  };
  const Case kCases[] = {
      {"ShowWindow", [&] { ShowWindow(main, SW_MINIMIZE); }},
      {"the minimize command", [&] { SendMessage(main, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
      {"shown minimized", [&] {
         ShowWindow(main, SW_HIDE);
         ShowWindow(main, SW_SHOWMINIMIZED);
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    c.minimize();
    EXPECT_FALSE(IsIconic(main));
    EXPECT_TRUE(IsWindowVisible(main));
    RECT r{};
    GetWindowRect(main, &r);
    EXPECT_EQ(r, Bounds(30, 40, 400, 300));
    EXPECT_EQ(GetActiveWindow(), main);
  }
  EXPECT_TRUE(desktop.log.minimized.empty());
}

// A window manager that never iconifies (a tiling one) is asked to, and the window stays as it was,
// working: it is minimized when the window manager says it iconified it, not when asked. A modal
// window's owner is asked with it.
TEST_F(DesktopWindows, AWindowIsMinimizedWhenTheWindowManagerSaysSo) {
  LoggedDesktop desktop;
  desktop.log.iconifies = false;
  HWND application = Create(WS_POPUP, Bounds(0, 0, 0, 0));
  HWND main = Create(kFrame, Bounds(30, 40, 400, 300), application);
  ShowWindow(main, SW_SHOW);
  HWND editor = Create(kDialog | WS_SYSMENU | WS_MINIMIZEBOX, Bounds(60, 70, 200, 150), application);
  EnableWindow(main, FALSE);
  ShowWindow(editor, SW_SHOW);
  ASSERT_EQ(GetActiveWindow(), editor);
  struct Case {
    const char* how;
    std::function<void()> minimize;
  };
  const Case kCases[] = {
      {"the minimize command", [&] { SendMessage(editor, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
      {"ShowWindow", [&] { ShowWindow(editor, SW_MINIMIZE); }},
      {"shown minimized", [&] { ShowWindow(editor, SW_SHOWMINNOACTIVE); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    desktop.log.minimized.clear();
    c.minimize();
    Pump();
    // Its owner is asked to go with it, first: some window managers (GNOME's mutter) iconify a
    // modal window only with the window it stands over, and never on its own.
    EXPECT_EQ(desktop.log.minimized, (std::vector<std::pair<HWND, bool>>{{main, true}, {editor, true}}));
    EXPECT_FALSE(IsIconic(editor));
    EXPECT_FALSE(IsIconic(main));
    RECT r{};
    GetWindowRect(editor, &r);
    EXPECT_EQ(r, Bounds(60, 70, 200, 150));
    EXPECT_EQ(GetActiveWindow(), editor);
  }
  // The window manager iconifies it after all: the window is minimized, and its owner asked to go
  // with it.
  desktop.log.minimized.clear();
  desktop.log.Iconify(editor, true);
  Pump();
  EXPECT_TRUE(IsIconic(editor));
  EXPECT_FALSE(IsIconic(main));
  EXPECT_EQ(desktop.log.minimized,
            (std::vector<std::pair<HWND, bool>>{{editor, true}, {main, true}}));
  desktop.log.Iconify(main, true);
  Pump();
  EXPECT_TRUE(IsIconic(main));
}

// A box shown while the window it belongs to is minimized (the desktop iconified the owner with
// its dialogs) brings its owners back, the first owner first, before it shows over them.
TEST_F(DesktopWindows, AWindowShownOverMinimizedOwnersBringsThemBack) {
  LoggedDesktop desktop;
  HWND main = Create(kFrame | WS_VISIBLE, Bounds(0, 0, 400, 300));
  HWND progress = Create(kDialog, Bounds(20, 20, 200, 150), main);
  EnableWindow(main, FALSE);
  ShowWindow(progress, SW_SHOW);
  ShowWindow(progress, SW_MINIMIZE);
  Pump();
  ASSERT_TRUE(IsIconic(progress) && IsIconic(main));
  desktop.log.minimized.clear();
  desktop.log.owners.clear();
  HWND box = Create(kDialog, Bounds(40, 40, 100, 80), progress);
  EnableWindow(progress, FALSE);
  ShowWindow(box, SW_SHOW);
  EXPECT_FALSE(IsIconic(main));
  EXPECT_FALSE(IsIconic(progress));
  EXPECT_EQ(desktop.log.minimized, (std::vector<std::pair<HWND, bool>>{{main, false}, {progress, false}}));
  EXPECT_EQ(desktop.log.owners, (std::vector<DesktopLog::Owner>{{box, progress, true}}));
  EXPECT_EQ(GetActiveWindow(), box);
}

// A modal window and the owner it disables go to the task bar together and come back together,
// whichever of them is minimized or restored, by its own button or by the desktop; the keys go
// to the modal window again, which stands over its owner again. A window that disables nothing is
// minimized alone.
TEST_F(DesktopWindows, AModalWindowAndItsOwnerAreMinimizedAndRestoredTogether) {
  LoggedDesktop desktop;
  HWND application = Create(WS_POPUP, Bounds(0, 0, 0, 0));
  HWND main = Create(kFrame, Bounds(0, 0, 400, 300), application);
  ShowWindow(main, SW_SHOW);
  HWND editor = Create(kDialog | WS_SYSMENU | WS_MINIMIZEBOX, Bounds(20, 20, 200, 150), application);
  EnableWindow(main, FALSE);
  ShowWindow(editor, SW_SHOW);
  ASSERT_EQ(GetActiveWindow(), editor);
  auto expectBoth = [&](bool minimized) {
    EXPECT_EQ(IsIconic(main) != 0, minimized);
    EXPECT_EQ(IsIconic(editor) != 0, minimized);
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(IsWindowVisible(editor));
    if (!minimized) {
      EXPECT_EQ(GetActiveWindow(), editor);
      EXPECT_EQ(GetFocus(), editor) << "the keys go nowhere";
      // As on the screen, the modal window stands over its owner: a click on it is its own.
      EXPECT_EQ(WindowFromPoint({100, 100}), editor) << "the owner stands over the modal window";
    }
  };
  struct Step {
    const char* how;
    std::function<void()> act;
    bool minimized;
  };
  const Step kSteps[] = {
      {"the modal window's minimize button", [&] { SendMessage(editor, WM_SYSCOMMAND, SC_MINIMIZE, 0); }, true},
      // SDL tells of one restore twice (restored, shown).
      {"the desktop restores the owner", [&] {
         desktop.log.Iconify(main, false);
         desktop.log.Iconify(main, false);
       }, false},
      {"the desktop iconifies the owner", [&] { desktop.log.Iconify(main, true); }, true},
      {"the program restores the modal window", [&] { ShowWindow(editor, SW_RESTORE); }, false},
      {"the modal window's minimize button again", [&] { SendMessage(editor, WM_SYSCOMMAND, SC_MINIMIZE, 0); }, true},
      // As a task bar brings it back (_NET_ACTIVE_WINDOW): the desktop restores both and focuses the
      // modal window before the program has heard of either restore. The program restores the
      // owner with the modal window; the desktop's word of the owner's restore comes after.
      {"a task bar brings the modal window back", [&] {
         desktop.log.Iconify(editor, false);
         desktop.log.Iconify(main, false);
         InputActivateWindow(editor);
       }, false},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.how);
    step.act();
    Pump();
    expectBoth(step.minimized);
  }

  EnableWindow(main, TRUE);
  ShowWindow(editor, SW_MINIMIZE);
  Pump();
  EXPECT_TRUE(IsIconic(editor));
  EXPECT_FALSE(IsIconic(main));
}

// The desktop asks an iconic window forward (its task bar or pager activates it, another program
// maps it again) while it never told of the window coming back: the window is restored, and a
// modal window it stands under with it, which then has the keys.
TEST_F(DesktopWindows, AMinimizedWindowTheDesktopActivatesComesBack) {
  LoggedDesktop desktop;
  HWND application = Create(WS_POPUP, Bounds(0, 0, 0, 0));
  HWND main = Create(kFrame, Bounds(0, 0, 400, 300), application);
  ShowWindow(main, SW_SHOW);
  ShowWindow(main, SW_MINIMIZE);
  Pump();
  ASSERT_TRUE(IsIconic(main));
  InputActivateWindow(main);
  Pump();
  EXPECT_FALSE(IsIconic(main));
  EXPECT_EQ(GetActiveWindow(), main);

  HWND editor = Create(kDialog | WS_SYSMENU | WS_MINIMIZEBOX, Bounds(20, 20, 200, 150), application);
  EnableWindow(main, FALSE);
  ShowWindow(editor, SW_SHOW);
  SendMessage(editor, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  ASSERT_TRUE(IsIconic(main) && IsIconic(editor));
  InputActivateWindow(main);
  Pump();
  EXPECT_FALSE(IsIconic(main));
  EXPECT_FALSE(IsIconic(editor));
  EXPECT_EQ(GetActiveWindow(), editor);
}

// The box that ends a run shown while its window is minimized comes up over the place that
// window comes back to, not at the screen's corner.
TEST_F(DesktopWindows, ABoxOverAMinimizedWindowComesUpOverWhereItComesBack) {
  LoggedDesktop desktop;
  HWND main = Create(kFrame | WS_VISIBLE, Bounds(300, 200, 400, 300));
  ShowWindow(main, SW_MINIMIZE);
  Pump();
  ASSERT_TRUE(IsIconic(main));
  RECT box{};
  SetModalResponder([&](const ModalRequest& request) {
    GetWindowRect(request.window, &box);
    return IDOK;
  });
  MessageBox(main, "All done.", "Information", MB_OK);
  SetModalResponder({});
  EXPECT_NEAR((box.Left + box.Right) / 2, 500, 1);
  EXPECT_NEAR((box.Top + box.Bottom) / 2, 350, 1);
  EXPECT_FALSE(IsIconic(main));
}
