/*
 * Follows the root's structure events into a map of top-level windows, and tests damage rectangles
 * against the windows in it. Arm must come before the watched program starts, since only a
 * CreateNotify adds a window; WaitForPresent then feeds events to Handle, in the order they came,
 * until one is drawing into a mapped window or time runs out. Without the DAMAGE extension FDamage
 * stays 0, and both calls return at once.
 */
#include "PresentWatch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Edges that only touch do not overlap: for a window whose Right is 100, damage starting at x =
// 100 fails the first test, as 100 < 100 is false.
bool Overlaps(const RECT& rect, const XRectangle& area) {
  return area.x < rect.Right && area.x + area.width > rect.Left && area.y < rect.Bottom &&
         area.y + area.height > rect.Top;
}

}  // namespace

PresentWatch::PresentWatch(const std::string& display) {
  FDisplay = XOpenDisplay(display.c_str());
  if (!FDisplay) return;
  int error = 0;
  if (!XDamageQueryExtension(FDisplay, &FDamageEvent, &error)) return;
  Window root = DefaultRootWindow(FDisplay);
  XSelectInput(FDisplay, root, SubstructureNotifyMask);
  // Damage to the root takes in the drawing into every window under it; each rectangle is
  // reported as it comes.
  FDamage = XDamageCreate(FDisplay, root, XDamageReportRawRectangles);
  XSync(FDisplay, False);
}

PresentWatch::~PresentWatch() {
  if (!FDisplay) return;
  if (FDamage) XDamageDestroy(FDisplay, FDamage);
  XCloseDisplay(FDisplay);
}

void PresentWatch::Arm() {
  if (!Ready()) return;
  XSync(FDisplay, False);
  while (XPending(FDisplay)) {
    XEvent event;
    XNextEvent(FDisplay, &event);
  }
  FWindows.clear();
}

bool PresentWatch::Handle(const XEvent& event) {
  switch (event.type) {
    case CreateNotify: {
      const XCreateWindowEvent& e = event.xcreatewindow;
      FWindows[e.window] = {{e.x, e.y, e.x + e.width, e.y + e.height}, e.override_redirect != 0, false};
      return false;
    }
    case ConfigureNotify: {
      const XConfigureEvent& e = event.xconfigure;
      auto it = FWindows.find(e.window);
      if (it != FWindows.end()) it->second.rect = {e.x, e.y, e.x + e.width, e.y + e.height};
      return false;
    }
    case MapNotify: {
      auto it = FWindows.find(event.xmap.window);
      if (it != FWindows.end()) it->second.mapped = true;
      return false;
    }
    case UnmapNotify: {
      auto it = FWindows.find(event.xunmap.window);
      if (it != FWindows.end()) it->second.mapped = false;
      return false;
    }
    case DestroyNotify: FWindows.erase(event.xdestroywindow.window); return false;
    default: break;
  }
  // Extension events are numbered from a base the server assigns at run time, so this one cannot
  // be a case label above.
  if (event.type != FDamageEvent + XDamageNotify) return false;
  const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
  for (const auto& [window, top] : FWindows)
    if (top.mapped && !top.overrideRedirect && Overlaps(top.rect, damage.area)) return true;
  return false;
}

bool PresentWatch::WaitForPresent(int timeoutMs) {
  if (!Ready()) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Events Xlib has already read no longer wake poll, so its queue is emptied before each wait.
    while (XPending(FDisplay)) {
      XEvent event;
      XNextEvent(FDisplay, &event);
      if (Handle(event)) return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{ConnectionNumber(FDisplay), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
}
