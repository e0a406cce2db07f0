#pragma once
// Another program's window beside the program under test, as a person keeps a terminal or a file
// manager open beside it: a plain top-level window on a connection of its own that takes the
// keys when the window manager gives them (a click on it, Alt+Tab, a pager's activation) and
// counts the keys typed into it. Xlib's headers stay out of it.

#include <string>

#include "rtl/WinTypes.h"

struct _XDisplay;

class XNeighbour {
 public:
  // Shows a window of this title at `bounds` and waits until the window manager shows it (up to
  // 10 s); Window() is 0 when it did not.
  XNeighbour(const std::string& display, const std::string& title, const RECT& bounds);
  ~XNeighbour();
  XNeighbour(const XNeighbour&) = delete;
  XNeighbour& operator=(const XNeighbour&) = delete;

  unsigned long Id() const { return FWindow; }
  // The key presses that reached the window since it was shown.
  int KeysTyped();

 private:
  _XDisplay* FDisplay = nullptr;
  unsigned long FWindow = 0;
  int FKeys = 0;
};
