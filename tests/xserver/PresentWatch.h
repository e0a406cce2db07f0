#pragma once
// Watches an X server, through a connection of its own, for the first picture a program puts on
// the screen: pixels drawn into a top-level window (a child of the root that is not a menu or hint,
// i.e. not override-redirect) mapped since the watch was armed. It asks nothing of the program
// watched: the server's DAMAGE extension reports every drawing into the root window and the
// windows under it, and the root's structure events say which windows were made, placed and mapped.
// Meant for a server without a window manager (one would reparent the windows into its frames).

#include <cstdint>
#include <map>
#include <string>

#include "rtl/WinTypes.h"

struct _XDisplay;

class PresentWatch {
 public:
  explicit PresentWatch(const std::string& display);
  ~PresentWatch();
  PresentWatch(const PresentWatch&) = delete;
  PresentWatch& operator=(const PresentWatch&) = delete;

  // False when the server cannot be reached or has no DAMAGE extension.
  bool Ready() const { return FDamage != 0; }
  // Forgets what happened so far; call before the program is started.
  void Arm();
  // Waits until a top-level window mapped since Arm shows pixels drawn into it; false after
  // timeoutMs.
  bool WaitForPresent(int timeoutMs);

 private:
  struct TopWindow {
    RECT rect;
    bool overrideRedirect = false;
    bool mapped = false;
  };
  // True when the event is drawing into a mapped top-level window.
  bool Handle(const union _XEvent& event);

  _XDisplay* FDisplay = nullptr;
  int FDamageEvent = 0;
  unsigned long FDamage = 0;
  std::map<unsigned long, TopWindow> FWindows;
};
