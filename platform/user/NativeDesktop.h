#pragma once
// What a display backend on a desktop with a window manager of its own (X11, Wayland) is told
// beyond DisplayBackend, and what that window manager tells the program. A backend that has such
// a desktop implements NativeDesktop besides DisplayBackend; others (headless, none) are left out.

#include "rtl/WinTypes.h"

class NativeDesktop {
 public:
  virtual ~NativeDesktop() = default;
  // Told before a window that is not a popup is shown: the window it stands over on the desktop
  // (null for none), and whether that window is disabled while it shows (a modal window).
  virtual void SetNativeWindowOwner(HWND window, HWND owner, bool modal) = 0;
  // Asks the window manager to iconify the native window, or maps it again (the window was
  // restored). A window is minimized when the window manager says it iconified it, not when asked:
  // one that never iconifies (a tiling window manager) leaves it on the screen. One it said it
  // iconified is not asked again: the user may have restored it since.
  virtual void MinimizeNativeWindow(HWND window, bool minimized) = 0;
  // Whether the window manager said it iconified the native window, as of the desktop's events
  // taken so far, and the window was not restored since.
  virtual bool IsNativeWindowMinimized(HWND window) const = 0;
  // Whether the desktop shows the window iconified and can bring it back (a window manager runs
  // that iconifies windows). Where it cannot, windows are not minimized: they would be lost.
  virtual bool CanMinimizeNativeWindow(HWND window) const = 0;
  // Whether the desktop tells of every move of the pointer now (through user/InputEvents.h): not
  // while the pointer is over another program's window, whose moves it keeps to that program.
  virtual bool ReportsPointerMoves() const = 0;
};

// The desktop iconified the native window of a top-level window, or brought it back: posted as
// WM_SYSCOMMAND SC_MINIMIZE or SC_RESTORE, unless the window is minimized or restored already, or
// will be by the commands on their way (the desktop may tell of one change twice).
void InputMinimizeWindow(HWND window, bool minimized);
