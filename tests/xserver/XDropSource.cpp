/*
 * Plays the source side of an XDND drag over plain Xlib. The constructor opens a connection and an
 * unmapped window that stands for the source; Drop looks for a window under the point that takes
 * drops, claims the selection, announces the drag and then handles events until the target
 * finishes or time runs out. The target fetches the file list through that selection, so one loop
 * both follows the drag's messages and serves the data.
 */
#include "XDropSource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstdio>

namespace {

// Atoms are numbers given out by one server, so they are looked up on the connection that uses
// them. False creates a missing name.
struct DndAtoms {
  Atom aware, enter, position, status, drop, finished, leave, selection, copy, uriList;
  explicit DndAtoms(Display* d)
      : aware(XInternAtom(d, "XdndAware", False)),
        enter(XInternAtom(d, "XdndEnter", False)),
        position(XInternAtom(d, "XdndPosition", False)),
        status(XInternAtom(d, "XdndStatus", False)),
        drop(XInternAtom(d, "XdndDrop", False)),
        finished(XInternAtom(d, "XdndFinished", False)),
        leave(XInternAtom(d, "XdndLeave", False)),
        selection(XInternAtom(d, "XdndSelection", False)),
        copy(XInternAtom(d, "XdndActionCopy", False)),
        uriList(XInternAtom(d, "text/uri-list", False)) {}
};

// The XDND version the window speaks, 0 when it takes no drops.
long DndVersion(Display* d, Window w, Atom aware) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long version = 0;
  // Xlib hands format 32 data back as longs, even where a long has 64 bits, hence the cast. A
  // missing property leaves type None and the version 0.
  if (XGetWindowProperty(d, w, aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
      type == XA_ATOM && format == 32 && count == 1)
    version = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return version;
}

void SendDnd(Display* d, Window target, Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = d;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = l0;
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  // With no event mask the message goes to the client that created the target window, whatever
  // events it selected.
  XSendEvent(d, target, False, NoEventMask, &event);
  XFlush(d);
}

}  // namespace

XDropSource::XDropSource(const std::string& display) {
  FDisplay = XOpenDisplay(display.c_str());
  if (!FDisplay) return;
  FSource = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), -10, -10, 1, 1, 0, 0, 0);
  XSync(FDisplay, False);
}

XDropSource::~XDropSource() {
  if (!FDisplay) return;
  XDestroyWindow(FDisplay, FSource);
  XCloseDisplay(FDisplay);
}

std::string XDropSource::UriList(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& path : paths) {
    list += "file://";
    for (unsigned char c : path) {
      if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
        list += static_cast<char>(c);
      } else {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", c);
        list += escaped;
      }
    }
    list += "\r\n";
  }
  return list;
}

XDropSource::Outcome XDropSource::Drop(POINT at, const std::vector<std::string>& paths, int timeoutMs) {
  Outcome outcome;
  if (!FDisplay) return outcome;
  Display* d = FDisplay;
  const DndAtoms atoms(d);
  const Window root = DefaultRootWindow(d);
  // The deepest window under the point that takes drops: a window manager's frame holds the
  // program's window, which does.
  Window target = 0, w = root;
  long version = 0;
  // Goes down from the root, one child under the point at a time, and stops at the first window
  // that announces a version. A child of None ends the walk without a target.
  while (w) {
    if (w != root && (version = DndVersion(d, w, atoms.aware)) > 0) {
      target = w;
      break;
    }
    int x = 0, y = 0;
    Window child = None;
    if (!XTranslateCoordinates(d, root, w, at.X, at.Y, &x, &y, &child)) break;
    w = child;
  }
  if (!target) return outcome;
  outcome.target = true;
  if (version > 5) version = 5;

  // Claimed before the target hears of the drag, so that it finds an owner whenever it asks for
  // the data.
  XSetSelectionOwner(d, atoms.selection, FSource, CurrentTime);
  // The version sits in the top byte: 5 gives 0x05000000. The lowest bit stays clear, as the
  // message itself lists the types offered.
  SendDnd(d, target, atoms.enter, long(FSource), version << 24, long(atoms.uriList), None, None);
  // The point is packed into one value: x 100 and y 50 give 0x00640032.
  SendDnd(d, target, atoms.position, long(FSource), 0, (long(at.X) << 16) | long(at.Y), CurrentTime,
          long(atoms.copy));
  const std::string list = UriList(paths);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool dropped = false;
  while (!outcome.finished && std::chrono::steady_clock::now() < deadline) {
    // Events already in Xlib's queue would not wake poll, so the queue is checked first. The short
    // wait lets the deadline be looked at again.
    if (!XPending(d)) {
      pollfd wait{ConnectionNumber(d), POLLIN, 0};
      poll(&wait, 1, 50);
      continue;
    }
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == ClientMessage && event.xclient.message_type == atoms.status && !dropped) {
      outcome.accepted = event.xclient.data.l[1] & 1;
      // As a person lets the button go once the target answered.
      SendDnd(d, target, atoms.drop, long(FSource), 0, CurrentTime, 0, 0);
      dropped = true;
    } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
      outcome.finished = true;
      // The success bit came with version 5; an older target that finishes counts as having taken
      // the files.
      outcome.taken = version < 5 || (event.xclient.data.l[1] & 1);
    } else if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XEvent answer{};
      answer.xselection.type = SelectionNotify;
      answer.xselection.display = d;
      answer.xselection.requestor = request.requestor;
      answer.xselection.selection = request.selection;
      answer.xselection.target = request.target;
      answer.xselection.time = request.time;
      // None tells the requestor it was refused, which stands for any type but text/uri-list.
      answer.xselection.property = None;
      if (request.target == atoms.uriList && request.property != None) {
        XChangeProperty(d, request.requestor, request.property, atoms.uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
        answer.xselection.property = request.property;
      }
      XSendEvent(d, request.requestor, False, NoEventMask, &answer);
      XFlush(d);
    }
  }
  if (!outcome.finished) SendDnd(d, target, atoms.leave, long(FSource), 0, 0, 0, 0);
  XSetSelectionOwner(d, atoms.selection, None, CurrentTime);
  XFlush(d);
  return outcome;
}
