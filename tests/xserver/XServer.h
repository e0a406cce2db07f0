#pragma once
// A private X server for tests and benchmarks: Xvfb on a display number of its own, with or without
// a window manager (a small stacking one, openbox, unless another is asked for), started and
// stopped by the caller. Nothing here waits a fixed time: every wait is for a condition the X
// server reports, with a generous deadline.

#include <sys/types.h>

#include <string>

// The window managers a server starts with: a small stacking one that frames windows as asked,
// a tiling one that never iconifies and frames floating windows where they stood unmapped (saying
// nothing of its frames), full desktops' (metacity, KWin), and the stacking ones IceWM and
// Fluxbox.
enum class XWindowManager { Absent, Openbox, I3, Metacity, IceWM, KWin, Fluxbox };

class XServer {
 public:
  XServer() = default;
  ~XServer() { Stop(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Starts Xvfb (screen width x height x 24) and the window manager; false with Error() saying
  // why (no Xvfb or window manager installed, the server did not come up...).
  bool Start(XWindowManager windowManager, int width = 1024, int height = 768);
  bool Start(bool windowManager, int width = 1024, int height = 768) {
    return Start(windowManager ? XWindowManager::Openbox : XWindowManager::Absent, width, height);
  }
  // Stops the window manager and the server (connections to it must be closed first).
  void Stop();

  const std::string& Display() const { return FDisplay; }  // ":N"
  const std::string& Error() const { return FError; }
  bool HasWindowManager() const { return FWindowManager > 0; }

 private:
  bool StartServer(int display, int width, int height);
  bool StartWindowManager(XWindowManager which);
  bool MakeI3Folder();

  pid_t FServer = -1;
  pid_t FWindowManager = -1;
  std::string FWindowManagerFolder;  // the window manager's files, removed when it stops
  std::string FDisplay;
  std::string FError;
};

// Starts a program with arguments and the environment of this process (DISPLAY as given, when not
// empty), its output thrown away; -1 when it cannot start.
pid_t SpawnProgram(const char* const* argv, const std::string& display);
// Waits up to timeoutMs for the process to end; its wait status, or -1 on time-out.
int WaitForExit(pid_t process, int timeoutMs);
