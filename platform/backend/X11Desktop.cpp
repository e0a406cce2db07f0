#include "backend/X11Desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xpresent.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct X11Window {
  Display* display = nullptr;
  Window window = 0;
};

X11Window Native(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

// The values of a 32-bit property of this type (empty when the window has none).
std::vector<unsigned long> ValueList(Display* display, Window window, Atom property, Atom wantedType) {
  std::vector<unsigned long> result;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, wantedType, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    auto* values = reinterpret_cast<unsigned long*>(data);
    result.assign(values, values + count);
  }
  if (data) XFree(data);
  return result;
}

std::vector<Atom> AtomList(Display* display, Window window, Atom property) {
  return ValueList(display, window, property, XA_ATOM);
}

// Whether the window manager says it supports this EWMH hint (_NET_SUPPORTED).
bool WindowManagerSupports(Display* display, const char* hint) {
  const std::vector<Atom> supported = AtomList(display, DefaultRootWindow(display), Intern(display, "_NET_SUPPORTED"));
  return std::find(supported.begin(), supported.end(), Intern(display, hint)) != supported.end();
}

void SetAtomList(Display* display, Window window, Atom property, const std::vector<Atom>& atoms) {
  XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

// The first value of a 32-bit property, or 0.
unsigned long FirstValue(Display* display, Window window, Atom property, Atom wantedType) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long value = 0;
  if (XGetWindowProperty(display, window, property, 0, 1, False, wantedType, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count == 1)
    value = *reinterpret_cast<unsigned long*>(data);
  if (data) XFree(data);
  return value;
}

}  // namespace

void SetX11Undecorated(SDL_Window* window) {
  X11Window self = Native(window);
  if (!self.display) return;
  // Motif's fields: flags (the decorations field counts), functions, decorations (none), input
  // mode, status. Interned here, the name is known to the server, and to SDL from now on.
  constexpr long kDecorationsGiven = 1L << 1;
  const long hints[5] = {kDecorationsGiven, 0, 0, 0, 0};
  const Atom property = Intern(self.display, "_MOTIF_WM_HINTS");
  XChangeProperty(self.display, self.window, property, property, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

void SetX11Identity(SDL_Window* window, const char* name, const std::vector<X11IconPicture>& icon) {
  X11Window self = Native(window);
  if (!self.display) return;
  XClassHint* hint = XAllocClassHint();
  if (hint) {
    hint->res_name = const_cast<char*>(name);
    hint->res_class = const_cast<char*>(name);
    XSetClassHint(self.display, self.window, hint);
    XFree(hint);
  }
  // Each picture as its width, its height and its pixels; format-32 properties pass longs.
  std::vector<unsigned long> values;
  for (const X11IconPicture& picture : icon) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != size_t(picture.width) * size_t(picture.height))
      continue;
    values.push_back(static_cast<unsigned long>(picture.width));
    values.push_back(static_cast<unsigned long>(picture.height));
    values.insert(values.end(), picture.pixels.begin(), picture.pixels.end());
  }
  const Atom property = Intern(self.display, "_NET_WM_ICON");
  if (values.empty())
    XDeleteProperty(self.display, self.window, property);
  else
    XChangeProperty(self.display, self.window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
  XFlush(self.display);
}

void SetX11Owner(SDL_Window* window, SDL_Window* owner, bool modal) {
  X11Window self = Native(window);
  if (!self.display) return;
  X11Window over = Native(owner);
  Display* display = self.display;
  // While mapped, these belong to the window manager.
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, self.window, &attributes) || attributes.map_state != IsUnmapped) return;
  if (over.window)
    XSetTransientForHint(display, self.window, over.window);
  else
    XDeleteProperty(display, self.window, XA_WM_TRANSIENT_FOR);
  // A window over another is a dialog: the window manager keeps it above its owner, gives it no
  // place of its own in task bars, and a modal one takes the focus its owner is offered.
  Atom type = Intern(display, over.window ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
  SetAtomList(display, self.window, Intern(display, "_NET_WM_WINDOW_TYPE"), {type});
  const Atom state = Intern(display, "_NET_WM_STATE");
  const Atom modalState = Intern(display, "_NET_WM_STATE_MODAL");
  std::vector<Atom> states = AtomList(display, self.window, state);
  states.erase(std::remove(states.begin(), states.end(), modalState), states.end());
  if (modal && over.window) states.push_back(modalState);
  SetAtomList(display, self.window, state, states);
  XFlush(display);
}

bool X11MinimizeWithheld(const SDL_SysWMmsg* message, SDL_Window* window) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  if (event.type != PropertyNotify || event.xproperty.state != PropertyNewValue) return false;
  X11Window self = Native(window);
  Display* display = self.display;
  if (!display || event.xproperty.window != self.window ||
      event.xproperty.atom != Intern(display, "_NET_WM_ALLOWED_ACTIONS"))
    return false;
  const std::vector<Atom> types = AtomList(display, self.window, Intern(display, "_NET_WM_WINDOW_TYPE"));
  if (types.empty() || types.front() != Intern(display, "_NET_WM_WINDOW_TYPE_DIALOG")) return false;
  const std::vector<Atom> allowed = AtomList(display, self.window, event.xproperty.atom);
  return std::find(allowed.begin(), allowed.end(), Intern(display, "_NET_WM_ACTION_MINIMIZE")) == allowed.end();
}

void MakeX11DialogNormal(SDL_Window* window) {
  X11Window self = Native(window);
  if (!self.display) return;
  SetAtomList(self.display, self.window, Intern(self.display, "_NET_WM_WINDOW_TYPE"),
              {Intern(self.display, "_NET_WM_WINDOW_TYPE_NORMAL")});
  XFlush(self.display);
}

void IconifyX11Window(SDL_Window* window, bool iconic) {
  X11Window self = Native(window);
  if (!self.display) return;
  if (iconic)
    XIconifyWindow(self.display, self.window, DefaultScreen(self.display));
  else
    XMapRaised(self.display, self.window);
  XFlush(self.display);
}

unsigned long X11ServerTime(SDL_Window* window) {
  X11Window self = Native(window);
  if (!self.display) return 0;
  // Appending nothing to a property of the window still tells of a change, with the time.
  const Atom property = Intern(self.display, "_TAVREN_TIME_STAMP");
  XChangeProperty(self.display, self.window, property, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XFlush(self.display);
  struct Wanted {
    Window window;
    Atom property;
  } wanted{self.window, property};
  auto isWanted = [](Display*, XEvent* e, XPointer data) -> Bool {
    const auto* w = reinterpret_cast<const Wanted*>(data);
    return e->type == PropertyNotify && e->xproperty.window == w->window && e->xproperty.atom == w->property;
  };
  // A window another client destroyed meanwhile never tells: the wait has an end.
  constexpr int kStepMs = 10, kWaitMs = 1000;
  for (int waited = 0; waited < kWaitMs; waited += kStepMs) {
    XEvent event;
    if (XCheckIfEvent(self.display, &event, isWanted, reinterpret_cast<XPointer>(&wanted))) return event.xproperty.time;
    pollfd connection{ConnectionNumber(self.display), POLLIN, 0};
    poll(&connection, 1, kStepMs);
  }
  return 0;
}

unsigned long X11PressTime(const SDL_SysWMmsg* message) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& event = message->msg.x11.event;
  if (event.type == KeyPress) return event.xkey.time;
  if (event.type == ButtonPress) return event.xbutton.time;
  return 0;
}

bool X11ButtonChange(const SDL_SysWMmsg* message, X11Button* change) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  if ((event.type != ButtonPress && event.type != ButtonRelease) || event.xbutton.send_event) return false;
  *change = {event.xbutton.button, event.type == ButtonPress, event.xbutton.x_root, event.xbutton.y_root,
             event.xbutton.window, event.xbutton.serial, event.xbutton.time};
  return true;
}

bool IsX11Window(SDL_Window* window, unsigned long xWindow) {
  const X11Window self = Native(window);
  return self.display && self.window == xWindow;
}

unsigned long X11WindowId(SDL_Window* window) { return Native(window).window; }

bool X11StackedInOrder(SDL_Window* window, const std::vector<unsigned long>& bottomFirst) {
  const X11Window self = Native(window);
  if (!self.display || bottomFirst.empty()) return false;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(self.display, DefaultRootWindow(self.display), &root, &parent, &children, &count)) return false;
  // The root's children stand bottom first: each window is looked for above the one before.
  size_t next = 0;
  for (unsigned int i = 0; i < count && next < bottomFirst.size(); ++i)
    if (children[i] == bottomFirst[next]) ++next;
  if (children) XFree(children);
  return next == bottomFirst.size();
}

void SetX11UserTime(SDL_Window* window, unsigned long time) {
  X11Window self = Native(window);
  if (!self.display) return;
  XChangeProperty(self.display, self.window, Intern(self.display, "_NET_WM_USER_TIME"), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&time), 1);
  XFlush(self.display);
}

bool IsX11WindowIconic(SDL_Window* window) {
  X11Window self = Native(window);
  if (!self.display) return false;
  Display* display = self.display;
  const Atom wmState = Intern(display, "WM_STATE");
  if (FirstValue(display, self.window, wmState, wmState) != IconicState) return false;
  if (!WindowManagerSupports(display, "_NET_WM_STATE_HIDDEN")) return true;
  const Atom hidden = Intern(display, "_NET_WM_STATE_HIDDEN");
  const std::vector<Atom> states = AtomList(display, self.window, Intern(display, "_NET_WM_STATE"));
  return std::find(states.begin(), states.end(), hidden) != states.end();
}

bool X11WindowManagerTellsFrames(SDL_Window* window) {
  X11Window self = Native(window);
  return self.display && WindowManagerSupports(self.display, "_NET_FRAME_EXTENTS");
}

bool X11WindowOrigin(SDL_Window* window, int* x, int* y) {
  X11Window self = Native(window);
  Window child = 0;
  return self.display &&
         XTranslateCoordinates(self.display, self.window, DefaultRootWindow(self.display), 0, 0, x, y, &child);
}

bool X11PlacesMayHaveChanged(const SDL_SysWMmsg* message) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  if (event.type == ConfigureNotify) return true;
  if (event.type != ReparentNotify) return false;
  // Only the windows of ours tell of their reparenting (SDL follows their structure): each window
  // that frames it, up to the root, tells of its moves from now on.
  Display* display = event.xreparent.display;
  const Window root = DefaultRootWindow(display);
  for (Window frame = event.xreparent.parent; frame && frame != root;) {
    XSelectInput(display, frame, StructureNotifyMask);
    Window top = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, frame, &top, &parent, &children, &count)) break;
    if (children) XFree(children);
    frame = parent;
  }
  return true;
}

bool X11WindowManagerRuns(SDL_Window* window) {
  X11Window self = Native(window);
  if (!self.display) return false;
  Window root = DefaultRootWindow(self.display);
  const Atom check = Intern(self.display, "_NET_SUPPORTING_WM_CHECK");
  auto supporting = static_cast<Window>(FirstValue(self.display, root, check, XA_WINDOW));
  // A window manager that ended leaves its property behind: its window must still say so itself.
  return supporting && static_cast<Window>(FirstValue(self.display, supporting, check, XA_WINDOW)) == supporting;
}

X11WindowManager X11WindowManagerOfDisplay() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  X11WindowManager manager;
  const Atom check = Intern(display, "_NET_SUPPORTING_WM_CHECK");
  auto supporting = static_cast<Window>(FirstValue(display, DefaultRootWindow(display), check, XA_WINDOW));
  if (supporting && static_cast<Window>(FirstValue(display, supporting, check, XA_WINDOW)) == supporting) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, supporting, Intern(display, "_NET_WM_NAME"), 0, 256, False,
                           Intern(display, "UTF8_STRING"), &type, &format, &count, &after, &data) == Success &&
        data && format == 8)
      manager.name.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    int event = 0, error = 0;
    XResClientIdSpec owner{supporting, XRES_CLIENT_ID_PID_MASK};
    long found = 0;
    XResClientIdValue* ids = nullptr;
    if (XResQueryExtension(display, &event, &error) &&
        XResQueryClientIds(display, 1, &owner, &found, &ids) == Success) {
      for (long i = 0; i < found && manager.process <= 0; ++i) manager.process = XResGetClientPid(&ids[i]);
      if (manager.process < 0) manager.process = 0;
    }
    if (ids) XResClientIdsDestroy(found, ids);
  }
  XCloseDisplay(display);
  return manager;
}

bool X11PointerPosition(SDL_Window* window, int* x, int* y) {
  unsigned buttons = 0;
  return X11PointerState(window, x, y, &buttons);
}

bool X11PointerState(SDL_Window* window, int* x, int* y, unsigned* buttons) {
  X11Window self = Native(window);
  if (!self.display) return false;
  Window root = 0, child = 0;
  int windowX = 0, windowY = 0;
  unsigned int mask = 0;
  if (XQueryPointer(self.display, self.window, &root, &child, x, y, &windowX, &windowY, &mask) != True) return false;
  *buttons = ((mask & Button1Mask) ? kX11LeftButton : 0) | ((mask & Button3Mask) ? kX11RightButton : 0) |
             ((mask & Button2Mask) ? kX11MiddleButton : 0);
  return true;
}

bool X11ButtonQueued(SDL_Window* window) {
  X11Window self = Native(window);
  if (!self.display) return false;
  // The predicate looks at each queued event and takes none.
  bool queued = false;
  XEvent taken;
  XCheckIfEvent(
      self.display, &taken,
      [](Display*, XEvent* event, XPointer found) -> Bool {
        if ((event->type == ButtonPress || event->type == ButtonRelease) && event->xbutton.button <= Button3)
          *reinterpret_cast<bool*>(found) = true;
        return False;
      },
      reinterpret_cast<XPointer>(&queued));
  return queued;
}

namespace {

// The serial of ForgetX11LeftButton's releases: the X server numbers its events from 1 and never
// sends a release as another client's event (XSendEvent) to a window of ours.
constexpr unsigned long kForgetSerial = 0;

}  // namespace

X11LeftButton X11LeftButtonChange(const SDL_SysWMmsg* message) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return X11LeftButton::Untouched;
  const XEvent& event = message->msg.x11.event;
  if ((event.type != ButtonPress && event.type != ButtonRelease) || event.xbutton.button != Button1)
    return X11LeftButton::Untouched;
  if (event.type == ButtonRelease && event.xbutton.send_event && event.xbutton.serial == kForgetSerial)
    return X11LeftButton::Forgotten;
  return event.type == ButtonPress ? X11LeftButton::Pressed : X11LeftButton::Released;
}

void ForgetX11LeftButton(SDL_Window* window) {
  X11Window self = Native(window);
  if (!self.display) return;
  XEvent event{};
  event.xbutton.type = ButtonRelease;
  event.xbutton.serial = kForgetSerial;
  event.xbutton.send_event = True;
  event.xbutton.display = self.display;
  event.xbutton.window = self.window;
  event.xbutton.root = DefaultRootWindow(self.display);
  event.xbutton.time = CurrentTime;
  event.xbutton.button = Button1;
  event.xbutton.state = Button1Mask;
  event.xbutton.same_screen = True;
  XPutBackEvent(self.display, &event);
}

bool X11PointerLeft(const SDL_SysWMmsg* message, SDL_Window* window) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  return event.type == LeaveNotify && IsX11Window(window, event.xcrossing.window);
}

bool X11KeyboardTaken(const SDL_SysWMmsg* message) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  // NotifyPointer: the focus followed the pointer into the window; another window had it.
  if (event.type == FocusOut && event.xfocus.mode == NotifyGrab && event.xfocus.detail != NotifyPointer) return true;
  // The window manager took a press in the window (Alt+drag moves it, Alt+click raises or lowers
  // it): the pointer leaves the window for the grab, and the press never comes to the program.
  return event.type == LeaveNotify && event.xcrossing.mode == NotifyGrab;
}

bool X11KeyChange(const SDL_SysWMmsg* message, X11Key* key) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  XEvent event = message->msg.x11.event;
  if ((event.type != KeyPress && event.type != KeyRelease) || event.xkey.send_event) return false;
  KeySym keysym = NoSymbol;
  XLookupString(&event.xkey, nullptr, 0, &keysym, nullptr);
  *key = {event.xkey.keycode, keysym, event.xkey.state, event.type == KeyPress, event.xkey.time};
  return true;
}

uint32_t X11KeysymCharacter(unsigned long keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) return static_cast<uint32_t>(keysym);
  if ((keysym & 0xFF000000UL) == 0x01000000UL) return static_cast<uint32_t>(keysym & 0x00FFFFFFUL);
  return 0;
}

bool X11KeyboardReadAgain(const SDL_SysWMmsg* message) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const int type = message->msg.x11.event.type;
  return type == FocusIn || type == KeymapNotify;
}

unsigned long X11KeyPressWindow(const SDL_SysWMmsg* message) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& event = message->msg.x11.event;
  return event.type == KeyPress && !event.xkey.send_event ? event.xkey.window : 0;
}

bool X11WindowFramed(const SDL_SysWMmsg* message, SDL_Window* window) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  if (event.type != ReparentNotify) return false;
  X11Window self = Native(window);
  return self.display && event.xreparent.window == self.window &&
         event.xreparent.parent != DefaultRootWindow(self.display);
}

bool X11PlaceTold(const SDL_SysWMmsg* message, SDL_Window* window) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  X11Window self = Native(window);
  if (!self.display) return false;
  const Window root = DefaultRootWindow(self.display);
  if (event.type == ReparentNotify) return event.xreparent.window == self.window && event.xreparent.parent == root;
  if (event.type != ConfigureNotify) return false;
  // The window's own real ConfigureNotify gives its place in its frame, not on the screen.
  if (event.xconfigure.window == self.window) return event.xconfigure.send_event;
  for (Window up = self.window; up && up != root;) {
    Window top = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(self.display, up, &top, &parent, &children, &count)) return false;
    if (children) XFree(children);
    if (parent == event.xconfigure.window) return true;
    up = parent;
  }
  return false;
}

bool X11WindowDestroyed(const SDL_SysWMmsg* message, SDL_Window* window) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  if (event.type != DestroyNotify) return false;
  X11Window self = Native(window);
  return self.display && event.xdestroywindow.window == self.window;
}

bool X11WindowGone(SDL_Window* window) {
  X11Window self = Native(window);
  XWindowAttributes attributes;
  return self.display && !XGetWindowAttributes(self.display, self.window, &attributes);
}

namespace {

// Puts a map or unmap notice of the window itself at the head of its queue, where a wait of SDL's
// for one takes it (the two events share their first fields).
void PutBackMapNotice(const X11Window& self, int type) {
  XEvent event{};
  event.xmap.type = type;
  event.xmap.display = self.display;
  event.xmap.event = self.window;
  event.xmap.window = self.window;
  XPutBackEvent(self.display, &event);
}

}  // namespace

void EndX11UnmapWait(SDL_Window* window) {
  X11Window self = Native(window);
  if (self.display) PutBackMapNotice(self, UnmapNotify);
}

namespace {

// Xwayland says so by an extension of its own (from its version 23.1) and, before, by the names it
// gives its outputs (XWAYLAND0, ...).
bool IsXwayland(Display* display) {
  int opcode = 0, firstEvent = 0, firstError = 0;
  if (XQueryExtension(display, "XWAYLAND", &opcode, &firstEvent, &firstError)) return true;
  if (!XRRQueryExtension(display, &firstEvent, &firstError)) return false;
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (!resources) return false;
  bool named = false;
  for (int i = 0; i < resources->noutput && !named; ++i) {
    XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
    if (!output) continue;
    named = std::strncmp(output->name, "XWAYLAND", std::strlen("XWAYLAND")) == 0;
    XRRFreeOutputInfo(output);
  }
  XRRFreeScreenResources(resources);
  return named;
}

// The window's parent: the window manager's frame, or the root.
Window ParentOf(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
  if (children) XFree(children);
  return parent;
}

// What ShrinkX11WindowForUnmap takes from the queue: the window's own word of its shrinking, which
// SDL is not to hear (the size comes back before the window shows again), the changes of the
// frame's hold on Xwayland's pictures, and the end of the frame waited for.
struct ShrinkNotices {
  Window window = 0;
  Window frame = 0;
  Atom allowCommits = 0;
  int presentOpcode = 0;
};

Bool IsShrinkNotice(Display*, XEvent* event, XPointer arg) {
  const auto* notices = reinterpret_cast<const ShrinkNotices*>(arg);
  if (event->type == ConfigureNotify)
    return event->xconfigure.window == notices->window && event->xconfigure.width == 1 && event->xconfigure.height == 1;
  if (event->type == GenericEvent)
    return event->xcookie.extension == notices->presentOpcode && event->xcookie.evtype == PresentCompleteNotify;
  return event->type == PropertyNotify && event->xproperty.window == notices->frame &&
         event->xproperty.atom == notices->allowCommits;
}

// Takes the notices that came, for up to the deadline, until `done` holds; false at the deadline.
template <typename Done>
bool TakeShrinkNotices(Display* display, ShrinkNotices notices, Uint64 deadline, Done done) {
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  for (;;) {
    XEvent event;
    while (XCheckIfEvent(display, &event, IsShrinkNotice, reinterpret_cast<XPointer>(&notices)))
      if (done(event)) return true;
    const Uint64 now = SDL_GetTicks64();
    if (now >= deadline) return false;
    poll(&connection, 1, static_cast<int>(deadline - now));
  }
}

// Waits until the window manager, having shrunk the window (its ConfigureNotify), lets Xwayland
// picture the frame again: it holds the frame's pictures while it reframes the window, and lets
// them go once it has drawn the frame. False at the deadline.
bool WaitForShrunkFrame(Display* display, const ShrinkNotices& notices, Uint64 deadline) {
  bool shrunk = false;
  return TakeShrinkNotices(display, notices, deadline, [&](const XEvent& event) {
    if (event.type == ConfigureNotify) shrunk = true;
    // Asking the property reads what came meanwhile into the queue, where the next look finds it.
    return event.type == PropertyNotify && shrunk &&
           FirstValue(display, notices.frame, notices.allowCommits, XA_CARDINAL) != 0;
  });
}

// Waits for Xwayland's next frame of the window (Present's completion of a wait for the next
// frame): Xwayland sends no picture while the compositor has yet to draw the last one it sent, and
// has sent what the window shows when that frame ends.
void WaitForNextFrame(Display* display, ShrinkNotices notices, Uint64 deadline) {
  int firstEvent = 0, firstError = 0;
  if (!XPresentQueryExtension(display, &notices.presentOpcode, &firstEvent, &firstError)) return;
  const XID listening = XPresentSelectInput(display, notices.window, PresentCompleteNotifyMask);
  XPresentNotifyMSC(display, notices.window, 0, 0, 1, 0);
  TakeShrinkNotices(display, notices, deadline, [](const XEvent& event) { return event.type == GenericEvent; });
  XPresentFreeInput(display, notices.window, listening);
}

}  // namespace

bool ShrinkX11WindowForUnmap(SDL_Window* window, int deadlineMs) {
  X11Window self = Native(window);
  if (!self.display) return false;
  Display* display = self.display;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, self.window, &attributes) || attributes.map_state != IsViewable ||
      !IsXwayland(display))
    return false;
  const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(deadlineMs);
  ShrinkNotices notices{self.window, 0, Intern(display, "_XWAYLAND_ALLOW_COMMITS")};
  if (attributes.override_redirect) {
    // A popup is Xwayland's picture itself. A window without a background gets no drawing from
    // its shrinking, and Xwayland sends only what was drawn: a pixel copied onto itself is.
    XResizeWindow(display, self.window, 1, 1);
    GC copy = XCreateGC(display, self.window, 0, nullptr);
    XCopyArea(display, self.window, self.window, copy, 0, 0, 1, 1, 0, 0);
    XFreeGC(display, copy);
  } else {
    // A framed window is pictured with its frame: only a window manager that holds the frame's
    // pictures says when the shrunk frame is Xwayland's to send. Under any other the window is
    // unmapped as it is.
    notices.frame = ParentOf(display, self.window);
    if (!notices.frame || notices.frame == DefaultRootWindow(display) ||
        ValueList(display, notices.frame, notices.allowCommits, XA_CARDINAL).empty())
      return false;
    // The frame's structure stays followed (X11PlacesMayHaveChanged).
    XSelectInput(display, notices.frame, StructureNotifyMask | PropertyChangeMask);
    XResizeWindow(display, self.window, 1, 1);
    const bool shrunk = WaitForShrunkFrame(display, notices, deadline);
    XSelectInput(display, notices.frame, StructureNotifyMask);
    if (!shrunk) return true;
  }
  WaitForNextFrame(display, notices, deadline);
  XEvent event;
  while (XCheckIfEvent(display, &event, IsShrinkNotice, reinterpret_cast<XPointer>(&notices))) {
  }
  return true;
}

void RestoreX11WindowSize(SDL_Window* window, int width, int height) {
  X11Window self = Native(window);
  if (!self.display) return;
  XResizeWindow(self.display, self.window, static_cast<unsigned>(std::max(width, 1)),
                static_cast<unsigned>(std::max(height, 1)));
  XFlush(self.display);
}

void SetX11SizeStep(SDL_Window* window, int step) {
  X11Window self = Native(window);
  if (!self.display) return;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  long given = 0;
  XGetWMNormalHints(self.display, self.window, hints, &given);
  hints->width_inc = hints->height_inc = step;
  hints->flags |= PResizeInc;
  XSetWMNormalHints(self.display, self.window, hints);
  XFree(hints);
  XFlush(self.display);
}

bool MapX11Window(SDL_Window* window, int deadlineMs, bool (*stop)(void*), void* context) {
  X11Window self = Native(window);
  if (!self.display) return true;
  constexpr Uint64 kAskAgainMs = 1000;
  constexpr int kLookMs = 10;
  // The window manager's map reaches us as an event on the connection: the look comes as soon as
  // anything arrives (a sleep of kLookMs held every show up to that long after the map).
  pollfd connection{ConnectionNumber(self.display), POLLIN, 0};
  const Uint64 start = SDL_GetTicks64();
  Uint64 asked = 0;
  for (;;) {
    const Uint64 now = SDL_GetTicks64();
    if (!asked || now - asked >= kAskAgainMs) {
      XMapRaised(self.display, self.window);
      asked = now;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(self.display, self.window, &attributes) && attributes.map_state != IsUnmapped) return true;
    if (now - start >= static_cast<Uint64>(deadlineMs) || stop(context)) break;
    poll(&connection, 1, kLookMs);
  }
  PutBackMapNotice(self, MapNotify);
  return false;
}

namespace {

constexpr long kFromApplication = 1;  // EWMH's source indication of a request

// A message about the window to the window manager, as EWMH sends them: to the root window.
void SendToWindowManager(const X11Window& self, const char* type, const std::vector<long>& values) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = self.window;
  event.xclient.message_type = Intern(self.display, type);
  event.xclient.format = 32;
  for (size_t i = 0; i < values.size() && i < 5; ++i) event.xclient.data.l[i] = values[i];
  XSendEvent(self.display, DefaultRootWindow(self.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &event);
  XFlush(self.display);
}

}  // namespace

void ActivateX11Window(SDL_Window* window, unsigned long time) {
  X11Window self = Native(window);
  if (!self.display) return;
  XRaiseWindow(self.display, self.window);
  SendToWindowManager(self, "_NET_ACTIVE_WINDOW", {kFromApplication, static_cast<long>(time), 0});
}

X11Place StartX11MoveResize(SDL_Window* window, int direction, int pressX, int pressY, int nowX, int nowY,
                            const X11Place& asked) {
  X11Window self = Native(window);
  if (!self.display) return {};
  XUngrabPointer(self.display, CurrentTime);
  X11Place before = asked;
  Window child = 0;
  // Where the X server has the window now, not where SDL last heard it was: the window manager
  // may have placed it since. A move asks for the frame's corner (the default gravity), which
  // stands off the window by the frame's left and top, where the window manager tells them.
  if (direction == kX11Move && !before.known &&
      XTranslateCoordinates(self.display, self.window, DefaultRootWindow(self.display), 0, 0, &before.x, &before.y,
                            &child)) {
    const std::vector<unsigned long> frame =
        ValueList(self.display, self.window, Intern(self.display, "_NET_FRAME_EXTENTS"), XA_CARDINAL);
    before.known = true;
    before.frameLeft = frame.size() == 4 ? static_cast<int>(frame[0]) : 0;
    before.frameTop = frame.size() == 4 ? static_cast<int>(frame[2]) : 0;
  }
  long fromX = pressX, fromY = pressY;
  if (direction == kX11Move && before.known) {
    XMoveWindow(self.display, self.window, before.x - before.frameLeft + nowX - pressX,
                before.y - before.frameTop + nowY - pressY);
    fromX = nowX;
    fromY = nowY;
  }
  SendToWindowManager(self, "_NET_WM_MOVERESIZE", {fromX, fromY, direction, Button1, kFromApplication});
  return direction == kX11Move ? before : X11Place{};
}

void CancelX11MoveResize(SDL_Window* window, const X11Place& before) {
  X11Window self = Native(window);
  if (!self.display) return;
  constexpr long kMoveResizeCancel = 11;
  SendToWindowManager(self, "_NET_WM_MOVERESIZE", {0, 0, kMoveResizeCancel, Button1, kFromApplication});
  if (!before.known) return;
  XMoveWindow(self.display, self.window, before.x - before.frameLeft, before.y - before.frameTop);
  XFlush(self.display);
}

bool X11FullscreenGiven(const SDL_SysWMmsg* message, SDL_Window* window) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  if (event.type != PropertyNotify || event.xproperty.state != PropertyNewValue) return false;
  X11Window self = Native(window);
  return self.display && event.xproperty.window == self.window &&
         event.xproperty.atom == Intern(self.display, "_NET_WM_STATE") && IsX11Fullscreen(window);
}

// A maximize stretches the window over the work area as a fullscreen does over the screen: a
// window manager that maximizes a window of fixed size all the same (Fluxbox) shows it larger
// than the program paints it.
bool IsX11Fullscreen(SDL_Window* window) {
  X11Window self = Native(window);
  if (!self.display) return false;
  const std::vector<Atom> states = AtomList(self.display, self.window, Intern(self.display, "_NET_WM_STATE"));
  for (const char* stretched :
       {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"})
    if (std::find(states.begin(), states.end(), Intern(self.display, stretched)) != states.end()) return true;
  return false;
}

void LeaveX11Fullscreen(SDL_Window* window) {
  X11Window self = Native(window);
  if (!self.display) return;
  constexpr long kRemove = 0;
  SendToWindowManager(self, "_NET_WM_STATE",
                      {kRemove, static_cast<long>(Intern(self.display, "_NET_WM_STATE_FULLSCREEN")), 0, kFromApplication});
  SendToWindowManager(self, "_NET_WM_STATE",
                      {kRemove, static_cast<long>(Intern(self.display, "_NET_WM_STATE_MAXIMIZED_VERT")),
                       static_cast<long>(Intern(self.display, "_NET_WM_STATE_MAXIMIZED_HORZ")), kFromApplication});
}
