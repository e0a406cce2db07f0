/*
 * Puts up a window on its own X connection and counts the key presses sent to it. The constructor
 * sets the title and hints before mapping, then waits until the window is viewable. Events are
 * read only when KeysTyped runs, so the count is as fresh as its last call.
 */
#include "XNeighbour.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstring>

XNeighbour::XNeighbour(const std::string& display, const std::string& title, const RECT& bounds)
    : FDisplay(XOpenDisplay(display.c_str())) {
  if (!FDisplay) return;
  const int screen = DefaultScreen(FDisplay);
  ::Window window = XCreateSimpleWindow(FDisplay, RootWindow(FDisplay, screen), bounds.Left, bounds.Top,
                                        static_cast<unsigned>(bounds.Width()), static_cast<unsigned>(bounds.Height()),
                                        0, BlackPixel(FDisplay, screen), WhitePixel(FDisplay, screen));
  XStoreName(FDisplay, window, title.c_str());
  XChangeProperty(FDisplay, window, XInternAtom(FDisplay, "_NET_WM_NAME", False),
                  XInternAtom(FDisplay, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.c_str()), static_cast<int>(title.size()));
  // A terminal's hints: it takes the keys when given them, and stands where it asks to.
  XWMHints hints{};
  hints.flags = InputHint;
  hints.input = True;
  XSetWMHints(FDisplay, window, &hints);
  XSizeHints* place = XAllocSizeHints();
  // Marks the position and size as the user's choice, which window managers commonly honour over
  // their own placement.
  place->flags = USPosition | USSize;
  XSetWMNormalHints(FDisplay, window, place);
  XFree(place);
  XSelectInput(FDisplay, window, KeyPressMask | StructureNotifyMask);
  XMapWindow(FDisplay, window);
  XFlush(FDisplay);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(FDisplay, window, &attributes) && attributes.map_state == IsViewable) {
      // Set only here, so Id() stays 0 when the display did not open or the wait ran out.
      FWindow = window;
      return;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return;
    pollfd connection{ConnectionNumber(FDisplay), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left));
    // Empties the connection, as unread events would make the next poll return at once.
    KeysTyped();
  }
}

XNeighbour::~XNeighbour() {
  if (FDisplay) XCloseDisplay(FDisplay);
}

int XNeighbour::KeysTyped() {
  if (!FDisplay) return 0;
  XEvent event;
  while (XPending(FDisplay)) {
    XNextEvent(FDisplay, &event);
    if (event.type == KeyPress) ++FKeys;
  }
  return FKeys;
}
