#pragma once
// A window manager's hold on the presses in a window: one that raises and focuses a window on a
// click takes each press first (a passive grab of the button that freezes the pointer) and sends
// it on to the window once it has done so. While it is busy (as after a typing tool remapped the
// keyboard many times) the keys typed after the press reach the window before the press. A
// connection of its own; Xlib's headers stay out of it.

#include <string>

struct _XDisplay;

class XClickHolder {
 public:
  // Holds the presses of the left button in `window` from now on.
  XClickHolder(const std::string& display, unsigned long window);
  ~XClickHolder();
  XClickHolder(const XClickHolder&) = delete;
  XClickHolder& operator=(const XClickHolder&) = delete;

  bool Holding() const { return FDisplay != nullptr; }
  // Waits until a press is held (up to timeoutMs); false when none came.
  bool WaitForPress(int timeoutMs = 10000);
  // Sends the held press on to the window, as the window manager does once it has handled it, and
  // holds no more presses.
  void LetGo();

 private:
  _XDisplay* FDisplay = nullptr;
  unsigned long FWindow = 0;
};
