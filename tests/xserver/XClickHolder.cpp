/*
 * Grabs the left button on one window, so that a press freezes the pointer and comes to this
 * connection first. WaitForPress only takes the event off the queue; the pointer stays frozen
 * until LetGo, which the destructor calls too.
 */
#include "XClickHolder.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

XClickHolder::XClickHolder(const std::string& display, unsigned long window)
    : FDisplay(XOpenDisplay(display.c_str())), FWindow(window) {
  if (!FDisplay) return;
  XGrabButton(FDisplay, Button1, AnyModifier, window, False, ButtonPressMask | ButtonReleaseMask, GrabModeSync,
              GrabModeAsync, None, None);
  XSync(FDisplay, False);
}

XClickHolder::~XClickHolder() {
  if (!FDisplay) return;
  LetGo();
  XCloseDisplay(FDisplay);
}

bool XClickHolder::WaitForPress(int timeoutMs) {
  if (!FDisplay) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    while (XPending(FDisplay)) {
      XEvent event;
      XNextEvent(FDisplay, &event);
      if (event.type == ButtonPress) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd watch{ConnectionNumber(FDisplay), POLLIN, 0};
    poll(&watch, 1, static_cast<int>(left.count()));
  }
}

void XClickHolder::LetGo() {
  if (!FDisplay) return;
  // The replay passes over this grab, so the press goes on to the window. With no press held it
  // has no effect, which lets LetGo run twice.
  XAllowEvents(FDisplay, ReplayPointer, CurrentTime);
  XUngrabButton(FDisplay, Button1, AnyModifier, FWindow);
  XSync(FDisplay, False);
}
