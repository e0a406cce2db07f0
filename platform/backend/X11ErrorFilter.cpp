#include "backend/X11ErrorFilter.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <set>
#include <tuple>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

void (*gLog)(const char* line) = nullptr;

using ErrorKind = std::tuple<int, int, int>;  // error, request and minor code

// Xlib calls the handler from whichever thread's connection got the error.
std::mutex gSeenLock;
std::set<ErrorKind>& Seen() {
  static auto* seen = new std::set<ErrorKind>;  // outlives every static destructor
  return *seen;
}

int KeepGoing(Display* display, XErrorEvent* error) {
  if (IsStaleWakeupError(error->error_code, error->request_code)) return 0;
  {
    std::lock_guard lock(gSeenLock);
    if (!Seen().insert({error->error_code, error->request_code, error->minor_code}).second) return 0;
  }
  // Only a text from the client's own tables: the handler must not send a request.
  char text[128] = "";
  if (display) XGetErrorText(display, error->error_code, text, sizeof text);
  char line[320];
  snprintf(line, sizeof line,
           "An error of the display was ignored: %s (error %d, request %d.%d, resource 0x%lx); "
           "later ones of this kind are not logged",
           text[0] ? text : "unknown", error->error_code, error->request_code, error->minor_code,
           error->resourceid);
  if (gLog) gLog(line);
  return 0;
}

void (*lostDisplay)() = nullptr;

// Xlib's own handler calls exit(): the static destructors would then talk to the dead
// connection through SDL, and block or crash. The program's own end runs instead.
int OnLostDisplay(Display*) {
  if (lostDisplay) lostDisplay();
  _exit(1);
}

}  // namespace

bool IsStaleWakeupError(unsigned char errorCode, unsigned char requestCode) {
  return errorCode == BadWindow && requestCode == X_SendEvent;
}

void KeepGoingOnXErrors(void (*Log)(const char* line)) {
  gLog = Log;
  static const bool installed = (XSetErrorHandler(KeepGoing), true);
  static_cast<void>(installed);
}

void EndOnLostDisplay(void (*End)()) {
  lostDisplay = End;
  XSetIOErrorHandler(OnLostDisplay);
}
