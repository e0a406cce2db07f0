#include "backend/X11ErrorFilter.h"

#include <unistd.h>

#include <csignal>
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

// A handler rather than SIG_IGN: programs the shell starts get the default action back.
void OnBrokenPipe(int) {}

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
  XSetErrorHandler(KeepGoing);
}

void EndOnLostDisplay(void (*End)()) {
  lostDisplay = End;
  XSetIOErrorHandler(OnLostDisplay);
  // A write to the dead connection would raise SIGPIPE, whose default action ends the process
  // before Xlib learns that the connection is gone: the write fails instead, and the handler
  // above ends the program. A handler someone else installed stays.
  struct sigaction current = {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    struct sigaction action = {};
    action.sa_handler = OnBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
  }
}
