#include "backend/X11ErrorFilter.h"

#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler previousHandler = nullptr;
bool installed = false;

int FilterError(Display* display, XErrorEvent* error) {
  if (IsStaleWakeupError(error->error_code, error->request_code)) return 0;
  return previousHandler ? previousHandler(display, error) : 0;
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

void FilterStaleWakeupErrors() {
  if (installed) return;
  installed = true;
  previousHandler = XSetErrorHandler(FilterError);
}

void EndOnLostDisplay(void (*End)()) {
  lostDisplay = End;
  XSetIOErrorHandler(OnLostDisplay);
}
