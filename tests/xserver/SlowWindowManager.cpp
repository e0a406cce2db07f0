#include "SlowWindowManager.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

// Whether another client holds the redirection already.
std::atomic<bool> gRedirectRefused{false};
int NoteRedirectRefused(Display*, XErrorEvent* error) {
  if (error->error_code == BadAccess) gRedirectRefused = true;
  return 0;
}

}  // namespace

SlowWindowManager::SlowWindowManager(const std::string& display, int asksNeeded, int giveUpMs) : FDisplay(display) {
  FThread = std::thread([this, asksNeeded, giveUpMs] { Run(asksNeeded, giveUpMs); });
  while (!FReady) std::this_thread::yield();
}

SlowWindowManager::~SlowWindowManager() {
  FStop = true;
  FThread.join();
}

void SlowWindowManager::Run(int asksNeeded, int giveUpMs) {
  Display* display = XOpenDisplay(FDisplay.c_str());
  if (display) {
    gRedirectRefused = false;
    XErrorHandler previous = XSetErrorHandler(NoteRedirectRefused);
    XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
    XSync(display, False);
    XSetErrorHandler(previous);
    FRunning = !gRedirectRefused;
  }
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
  auto show = [&](Window window) {
    XMapWindow(display, window);
    XFlush(display);
    ++FShown;
  };
  while (!FStop) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == ConfigureRequest) {
        // Every move and size is granted as asked.
        const XConfigureRequestEvent& request = event.xconfigurerequest;
        XWindowChanges changes{request.x, request.y, request.width, request.height, request.border_width,
                               request.above, request.detail};
        XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask), &changes);
        continue;
      }
      if (event.type != MapRequest) continue;
      ++FRequests;
      const Window window = event.xmaprequest.window;
      Asked& request = asked[window];
      if (request.times++ == 0) request.first = Clock::now();
      if (asksNeeded > 0 && request.times >= asksNeeded) {
        show(window);
        asked.erase(window);
      }
    }
    for (auto it = asked.begin(); it != asked.end();) {
      if (giveUpMs > 0 && Clock::now() - it->second.first >= std::chrono::milliseconds(giveUpMs)) {
        show(it->first);
        it = asked.erase(it);
      } else {
        ++it;
      }
    }
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 20);
  }
  XCloseDisplay(display);
}
