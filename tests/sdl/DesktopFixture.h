#pragma once

#include <initializer_list>
// The program on a real X server: each suite starts its own Xvfb (with or without a window
// manager, openbox unless the suite names another) and the SDL2 backend on it, and drives forms through real X input from a thread of
// its own while this thread runs the program's message loop. Suites skip, saying why, where no
// X server can start.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/xserver/XDriver.h"
#include "tests/xserver/XServer.h"
#include "vcl/Forms.h"

class TButton;
class TEdit;

class DesktopTest : public testing::Test {
 protected:
  static void StartDesktop(XWindowManager windowManager) { StartDesktop(windowManager, {1024, 768}, ""); }
  // The same on a screen of this size whose desktop set these resources (XDriver::SetResources)
  // before the program's backend started.
  static void StartDesktop(XWindowManager windowManager, SIZE screen, const std::string& resources);
  static void StartDesktop(bool windowManager) {
    StartDesktop(windowManager ? XWindowManager::Openbox : XWindowManager::Absent);
  }
  static void StopDesktop();
  void SetUp() override;
  void TearDown() override;

  // A form shown at a known place with this caption, freed after the test.
  TForm* ShowForm(const String& caption, const RECT& bounds, TFormBorderStyle border = bsSizeable);
  // Shows the form and waits until the X server shows it where the form thinks it is, active;
  // its X window (None after the time-out).
  XWindow ShowAndWait(TForm* form);
  // Shows a form with a button at 16, 16 that calls `onClick` and waits as ShowAndWait does; the
  // button, its form's X window and where the button's face lies in that window.
  TButton* ShowButtonForm(const String& caption, TNotifyEvent onClick, XWindow* window, POINT* onButton);
  // Runs the program's loop until `done` holds; false after timeoutMs.
  bool RunUntil(const std::function<bool()>& done, int timeoutMs = 15000);
  // Runs the program's loop until the desktop's own keyboard focus is on one of `windows` (None
  // among them counts for nothing): held there 300 ms, not a program's request the desktop sets
  // back at once (weston does, and gives the keys on only when a closed window has faded out).
  // False after timeoutMs.
  bool WaitForKeysOn(std::initializer_list<XWindow> windows, int timeoutMs = 10000);
  // Runs `script` (real input, through a connection of its own) on another thread while this
  // thread runs the program's loop, until the script has ended and `done` holds.
  bool Drive(const std::function<void(XDriver&)>& script, const std::function<bool()>& done = nullptr);
  // Saves a picture of the X screen as <suite>-<test>-<step>.png under the test output, through
  // `x` (a script's connection) or this thread's.
  static void Shot(const std::string& step, XDriver* x = nullptr);
  // Shows a form with a combo box of four colours and an edit, drops the list down by its button,
  // checks its height, chooses "Blue" by a click and types into the edit afterwards.
  void ChooseFromDropDown();
  // Moves a form by its caption (a press, the pointer moved in ten steps, a release), then clicks
  // a button on it once, twice over: each drag moves the form and each click presses the button.
  void DragTheCaptionThenClick();
  // A press, move and release on the caption that reach the program at once, while it is busy,
  // then a click on a button and one beside it, also at once: the window stays where it is (no
  // move waits for a release that came already) and the button is clicked once.
  void FlickTheCaptionThenClick();
  // Minimizes a modal window (by its caption's button, or by the window manager's own key for it,
  // `minimizeKey` held with Super, when one is given: the window it disables goes too) and brings
  // it back by the window manager's switcher (Alt+Tab) or as a task bar does: both come back, and
  // the keys, the active look and the first click on it are the modal window's
  // (DesktopWindowManagerTest.cpp).
  void BringBackAMinimizedModalWindow(bool bySwitcher, const char* minimizeKey = nullptr);

  // The suite's X server.
  static XServer& Server() { return *gServer; }
  // This thread's connection to the server.
  static XDriver& X() { return *gX; }
  static const std::string& Display() { return gServer->Display(); }
  // The X server whose screen a person sees (XServer::ScreenDisplay): pictures are taken there.
  static const std::string& ScreenDisplay() { return gServer->ScreenDisplay(); }
  // Where the screen shows the pointer's picture, whatever its hot spot (pictures are at most 32
  // pixels square at these screens' size): weston draws it into the screen it shows, where the
  // person's pointer is; an X server keeps it off the pictures of its screen (an empty rectangle).
  static RECT PointerPicture();

 private:
  static std::unique_ptr<XServer> gServer;
  static std::unique_ptr<XDriver> gX;
  static std::string gSkipReason;
  std::vector<TForm*> FForms;
};

class NoWindowManagerTest : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(false); }
  static void TearDownTestSuite() { StopDesktop(); }
};

class WindowManagerTest : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(true); }
  static void TearDownTestSuite() { StopDesktop(); }
};

// Under a tiling window manager (i3): windows of fixed size float, framed where they stood unmapped.
class TilingWindowManagerTest : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::I3); }
  static void TearDownTestSuite() { StopDesktop(); }

  // A box with an edit, shown over the window it disables; the edit has the focus. Its X window
  // is None when either window did not show.
  struct TModalBox {
    TForm* owner = nullptr;
    TForm* box = nullptr;
    TEdit* edit = nullptr;
    XWindow boxWindow = 0;
  };
  TModalBox ShowModalBox(const String& owner, const String& box);
  // A modal window's minimize button leaves it and its owner on the screen, working.
  void MinimizeLeavesTheWindowsWorking();
};

// Under sway, which never takes a window off the screen, yet its Xwayland marks one it does not
// focus as iconic when asked to iconify it.
class UnderSway : public TilingWindowManagerTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Sway); }
};

// Under a full desktop's window manager (metacity).
class DesktopWindowManagerTest : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Metacity); }
  static void TearDownTestSuite() { StopDesktop(); }
};

// Under GNOME's mutter (on X11), which never iconifies a modal dialog on its own.
class UnderMutter : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Mutter); }
  static void TearDownTestSuite() { StopDesktop(); }
};

// Under Cinnamon's muffin and MATE's marco, mutter's and metacity's kin.
class UnderMuffin : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Muffin); }
  static void TearDownTestSuite() { StopDesktop(); }
};

class UnderMarco : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Marco); }
  static void TearDownTestSuite() { StopDesktop(); }
};

// Under IceWM, which differs from openbox in how it moves a window and lends the focus.
class UnderIceWM : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::IceWM); }
  static void TearDownTestSuite() { StopDesktop(); }
};

// Under KWin, a full desktop's window manager that moves windows its own way.
class UnderKWin : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::KWin); }
  static void TearDownTestSuite() { StopDesktop(); }
};

// The new viewable top windows of the screen since `before` (popups, menus, boxes).
std::vector<XWindow> NewTopWindows(XDriver& x, const std::vector<XWindow>& before);
// Waits for a new top window since `before`; 0 when none came.
XWindow WaitForNewTopWindow(XDriver& x, const std::vector<XWindow>& before);

// Where the form's caption button with this hit code is on the screen; {-1, -1} when it has none.
POINT CaptionButton(TForm* form, LRESULT code);

// A key tip's kind of window: a top-level tool window, topmost, filled with the highlight colour,
// that lets clicks through (HTTRANSPARENT); with these extended styles besides, and owned by
// `owner` when one is given (a hint's kind). Not shown yet.
HWND CreateTipWindow(const RECT& bounds, DWORD exStyle = 0, HWND owner = nullptr);

// Holds the program's loop, from a timer of the program's ticking Tick, while `hold` is set, as a
// program busy elsewhere does: a script's input meanwhile waits for it at the X server. `then`,
// when given, runs on the program's thread as the hold ends, before the loop takes that input.
struct BusyLoop : TObject {
  std::atomic<bool> hold{false}, held{false};
  std::function<void()> then;
  void Tick(TObject*);
};

// A control of class T placed on `parent` (its client coordinates).
template <class T>
T* Place(TWinControl* parent, const RECT& bounds) {
  auto* control = new T(parent);
  control->SetParent(parent);
  control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  return control;
}
