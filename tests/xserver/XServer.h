#pragma once
// A private X server for tests and benchmarks: Xvfb on a display number of its own, with or without
// a window manager (a small stacking one, openbox, unless another is asked for), started and
// stopped by the caller. Nothing here waits a fixed time: every wait is for a condition the X
// server reports, with a generous deadline.

#include <sys/types.h>

#include <string>

// The window managers a server starts with: a small stacking one that frames windows as asked,
// a tiling one that never iconifies and frames floating windows where they stood unmapped (saying
// nothing of its frames), full desktops' (metacity, GNOME's mutter, Cinnamon's muffin, MATE's
// marco, KWin, Xfce's xfwm4), the
// stacking ones IceWM and Fluxbox, and Wayland desktops', with X programs on their Xwayland:
// weston, whose window manager frames each window 32 pixels (its shadow's margin) inside a frame of
// its own and tells the window that place in the frame as its place on the screen, and sway, which
// frames nothing, floats dialogs and windows of fixed size, places each window it maps itself and
// raises a window only as it gives it the keys.
enum class XWindowManager { Absent, Openbox, I3, Metacity, IceWM, KWin, Fluxbox, Xfwm4, Weston, Mutter, Sway, Muffin, Marco };

class XServer {
 public:
  XServer() = default;
  ~XServer() { Stop(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Starts Xvfb (screen width x height x 24) and the window manager; false with Error() saying
  // why (no Xvfb or window manager installed, the server did not come up...). weston and sway run
  // in a window as large as Xvfb's screen (their x11 backends), with a runtime folder of their own,
  // and Display() is then their Xwayland's: the X server the program and the tests talk to. sway,
  // which refuses to run as root, runs as an unprivileged user (this process's own when it is not
  // root, else nobody), and lets this process's user reach its Xwayland.
  bool Start(XWindowManager windowManager, int width = 1024, int height = 768);
  bool Start(bool windowManager, int width = 1024, int height = 768) {
    return Start(windowManager ? XWindowManager::Openbox : XWindowManager::Absent, width, height);
  }
  // Starts a window manager (not weston nor sway) on a server started without one, as on a desktop whose
  // window manager comes up after the programs, or is restarted; false with Error() saying why.
  bool StartWindowManager(XWindowManager windowManager);
  // Stops the window manager and the server (connections to it must be closed first).
  void Stop();

  const std::string& Display() const { return FDisplay; }  // ":N"
  // The X server whose screen shows what a person sees, for pictures of it: Xvfb's, where weston
  // shows its desktop (Xwayland's own screen has no pictures); Display() otherwise.
  const std::string& ScreenDisplay() const { return FScreenDisplay.empty() ? FDisplay : FScreenDisplay; }
  const std::string& Error() const { return FError; }
  // sway's IPC socket, which the programs sway starts find by SWAYSOCK; empty under any other.
  std::string SwaySocket() const;
  bool HasWindowManager() const { return FWindowManager > 0; }

 private:
  bool StartServer(int display, int width, int height);
  bool MakeWindowManagerFolder(const char* name);
  // Starts a session bus listening in the window manager's folder (its socket "bus" there), for a
  // window manager that reads its settings through one.
  bool StartSessionBus();
  // Starts weston on the display and waits for its Xwayland, which becomes Display().
  bool StartWeston(int width, int height);
  // The same for sway.
  bool StartSway(int width, int height);
  // Display() becomes `display` (a Wayland desktop's Xwayland), Xvfb's the screen's.
  bool UseXwayland(const std::string& display, const char* name);
  // Waits until the window manager on Display() frames a window that asks to be shown.
  bool WindowManagerReady();

  pid_t FServer = -1;
  pid_t FWindowManager = -1;
  pid_t FSessionBus = -1;
  std::string FWindowManagerFolder;  // the window manager's files, removed when it stops
  std::string FDisplay;
  std::string FScreenDisplay;  // Xvfb's under weston, else empty
  std::string FError;
};

// Starts a program with arguments and the environment of this process (DISPLAY as given, when not
// empty), its output that of this process, or its standard error written to errorFile when one is
// named; -1 when it cannot start.
pid_t SpawnProgram(const char* const* argv, const std::string& display, const std::string& errorFile = "");
// Waits up to timeoutMs for the process to end; its wait status, or -1 on time-out.
int WaitForExit(pid_t process, int timeoutMs);
