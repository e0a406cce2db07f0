/*
 * Runs a small window manager as one loop on its own thread: drain the X events, place the frames
 * that have fallen due, show the windows whose time has run out, then sleep in poll. Requests to
 * show a window are counted in one map until show() maps it; with a placement delay the window
 * then enters a second map, which it leaves when it is hidden or destroyed. The constructor waits
 * for FReady, and the owner follows and stops the thread through the atomics.
 */
#include "SlowWindowManager.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

// Whether another client holds the redirection already.
std::atomic<bool> gRedirectRefused{false};
// Xlib's default handler would end the program on this error; here a refused redirection only
// leaves FRunning false.
int NoteRedirectRefused(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) gRedirectRefused = true;
  return 0;
}

}  // namespace

SlowWindowManager::SlowWindowManager(const std::string& display, int asksNeeded, int giveUpMs, int placeAfterMs)
    : FDisplay(display) {
  FThread = std::thread([this, asksNeeded, giveUpMs, placeAfterMs] { Run(asksNeeded, giveUpMs, placeAfterMs); });
  while (!FReady) std::this_thread::yield();
}

SlowWindowManager::~SlowWindowManager() {
  FStop = true;
  FThread.join();
}

void SlowWindowManager::Run(int asksNeeded, int giveUpMs, int placeAfterMs) {
  Display* display = XOpenDisplay(FDisplay.c_str());
  if (display) {
    gRedirectRefused = false;
    XErrorHandler previous = XSetErrorHandler(NoteRedirectRefused);
    XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
    // The refusal comes back asynchronously, so this round trip must be over before the old
    // handler returns and the flag is read.
    XSync(display, False);
    XSetErrorHandler(previous);
    FRunning = !gRedirectRefused;
  }
  // Set after FRunning has its final value, so that Running() is settled once the constructor
  // returns. It is set on failure too, or the constructor would spin for ever.
  FReady = true;
  if (!FRunning) {
    if (display) XCloseDisplay(display);
    return;
  }
  struct Asked {
    int times = 0;
    Clock::time_point first;
  };
  std::map<Window, Asked> asked;
  // A framed window, where it asked to stand and whether it stands there yet.
  struct Framed {
    Window frame = 0;
    int x = 0, y = 0;
    bool placed = false;
    Clock::time_point due;
  };
  std::map<Window, Framed> framed;
  const Window root = DefaultRootWindow(display);
  // The window hears where it stands on the screen, as a window manager tells a window it moved.
  auto tell = [&](Window window, const Framed& frame) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return;
    XEvent told{};
    told.xconfigure.type = ConfigureNotify;
    told.xconfigure.display = display;
    told.xconfigure.event = told.xconfigure.window = window;
    told.xconfigure.x = frame.x;
    told.xconfigure.y = frame.y;
    told.xconfigure.width = attributes.width;
    told.xconfigure.height = attributes.height;
    XSendEvent(display, window, False, StructureNotifyMask, &told);
  };
  auto show = [&](Window window) {
    XWindowAttributes attributes;
    if (placeAfterMs > 0 && XGetWindowAttributes(display, window, &attributes)) {
      // Framed at the corner, shown there, and placed later.
      Framed& frame = framed[window];
      // Read before the reparenting below, after which the window's own coordinates count from its
      // frame and are 0, 0.
      frame.x = attributes.x;
      frame.y = attributes.y;
      frame.placed = false;
      frame.due = Clock::now() + std::chrono::milliseconds(placeAfterMs);
      frame.frame = XCreateSimpleWindow(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                                        static_cast<unsigned>(attributes.height), 0, 0, 0);
      XSelectInput(display, frame.frame, SubstructureNotifyMask);
      // Closing this connection destroys the frames; the save set has the server hand the
      // program's windows back to the root instead of destroying them along.
      XAddToSaveSet(display, window);
      XReparentWindow(display, window, frame.frame, 0, 0);
      XMapWindow(display, window);
      XMapWindow(display, frame.frame);
    } else {
      XMapWindow(display, window);
    }
    XFlush(display);
    ++FShown;
  };
  while (!FStop) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == ConfigureRequest) {
        // Every move and size is granted as asked; a framed window's move moves its frame (once
        // the window is placed) and its size sizes both.
        const XConfigureRequestEvent& request = event.xconfigurerequest;
        XWindowChanges changes{request.x, request.y, request.width, request.height, request.border_width,
                               request.above, request.detail};
        auto it = framed.find(request.window);
        if (it == framed.end()) {
          XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask), &changes);
          continue;
        }
        const unsigned size = static_cast<unsigned>(request.value_mask) & (CWWidth | CWHeight);
        if (size) {
          XConfigureWindow(display, request.window, size, &changes);
          XConfigureWindow(display, it->second.frame, size, &changes);
        }
        if (request.value_mask & CWX) it->second.x = request.x;
        if (request.value_mask & CWY) it->second.y = request.y;
        if (it->second.placed && (request.value_mask & (CWX | CWY))) {
          XMoveWindow(display, it->second.frame, it->second.x, it->second.y);
          tell(request.window, it->second);
        }
        continue;
      }
      // A framed window hidden or destroyed takes its frame along, and goes back to the root.
      if (event.type == UnmapNotify || event.type == DestroyNotify) {
        const Window window = event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window;
        auto it = framed.find(window);
        // A client that withdraws its window also sends a synthetic UnmapNotify to the root, as
        // ICCCM asks; only the event reported through the frame counts.
        if (it == framed.end() || (event.type == UnmapNotify && event.xunmap.event != it->second.frame)) continue;
        // The window must leave before its frame is destroyed, since destroying a window destroys
        // its children. After a DestroyNotify there is no window left to move.
        if (event.type == UnmapNotify) XReparentWindow(display, window, root, it->second.x, it->second.y);
        XDestroyWindow(display, it->second.frame);
        framed.erase(it);
        continue;
      }
      if (event.type != MapRequest) continue;
      ++FRequests;
      const Window window = event.xmaprequest.window;
      Asked& request = asked[window];
      // With asksNeeded 3 the first two requests are only counted and the third shows the window.
      // The entry is then erased, so a window that asks again later starts from zero.
      if (request.times++ == 0) request.first = Clock::now();
      if (asksNeeded > 0 && request.times >= asksNeeded) {
        show(window);
        asked.erase(window);
      }
    }
    for (auto& [window, frame] : framed) {
      if (frame.placed || Clock::now() < frame.due) continue;
      frame.placed = true;
      XMoveWindow(display, frame.frame, frame.x, frame.y);
      tell(window, frame);
      XFlush(display);
    }
    for (auto it = asked.begin(); it != asked.end();) {
      // show() changes only the map of framed windows, so the iterator stays valid until the
      // erase. The time runs from the first request; later ones do not extend it.
      if (giveUpMs > 0 && Clock::now() - it->second.first >= std::chrono::milliseconds(giveUpMs)) {
        show(it->first);
        it = asked.erase(it);
      } else {
        ++it;
      }
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    // Neither FStop nor a due time raises an X event, so the sleep is capped: a window due after
    // 100 ms is placed about 20 ms late at worst while the loop is idle.
    poll(&connection, 1, 20);
  }
  XCloseDisplay(display);
}
