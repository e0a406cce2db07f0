#pragma once
// The desktop's window manager, recognised once as the SDL backend starts (internal to the
// backend): which one it is and what it does where window managers differ. Every branch of the
// backend that differs between window managers reads this record, never a name; what each one
// does, and where the backend handles it, is in docs/desktops.md. A window manager not known here
// gets what the common ones do (EWMH and ICCCM as written). Whether one runs at all is asked of the
// X server each time (X11WindowManagerRuns): one may come up after the program.

// The window managers that do something the others do not; Other for the rest.
enum class DesktopManagerKind { None, Sway, I3, Other };

struct DesktopManager {
  DesktopManagerKind kind = DesktopManagerKind::None;
  // Takes a window it is asked to iconify off the screen, and shows it iconic until it brings it
  // back. sway and i3 never do; sway's Xwayland marks a window it does not focus iconic all the
  // same and leaves it where it is, which the program would draw as a minimized window's title bar.
  bool iconifies = true;
  // Moves, sizes and focuses a shown window only when asked through its own channel, and centres
  // each window it maps (sway: backend/SwayIpc.h).
  bool placesThroughItsChannel = false;
  // Raises a window only as it focuses it (sway): a window is raised over its owners by focusing
  // them in turn, the window last.
  bool raisesOnlyByFocus = false;
  // Gives a fullscreen in steps, applied one after the other (sway, 200 ms each at most): a window
  // is taken out of it only once it has been given, a step later.
  bool fullscreenInSteps = false;
};

// The desktop's window manager as the X display DISPLAY has it now (sway by its own channel).
DesktopManager RecogniseDesktopManager();
