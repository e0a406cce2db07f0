#include "XDriver.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "gdi/ImageFiles.h"

namespace {

// UTF-8 to code points (a broken byte stands for itself).
std::vector<uint32_t> CodePoints(const std::string& text) {
  std::vector<uint32_t> result;
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    uint32_t c = extra ? lead & (0x3F >> extra) : lead;
    for (int k = 0; k < extra && i < text.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    result.push_back(c);
  }
  return result;
}

bool KeyFor(Display* display, KeySym key, KeyCode* code, bool* shift) {
  *code = XKeysymToKeycode(display, key);
  if (!*code) return false;
  *shift = XkbKeycodeToKeysym(display, *code, 0, 0) != key && XkbKeycodeToKeysym(display, *code, 0, 1) == key;
  return true;
}

// The buttons the X server has down now (Button1Mask and so on).
unsigned ButtonsDown(Display* display) {
  Window root = 0, child = 0;
  int x = 0, y = 0, windowX = 0, windowY = 0;
  unsigned mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask);
  return mask;
}

KeySym KeySymOf(uint32_t c) {
  if (c == '\n' || c == '\r') return XK_Return;
  if (c == '\t') return XK_Tab;
  if (c == '\b') return XK_BackSpace;
  return c < 0x100 ? c : 0x01000000 | c;
}

// The last key code the keyboard map gives no symbol; 0 when there is none.
int SpareKeyCode(Display* display) {
  int first = 0, last = 0;
  XDisplayKeycodes(display, &first, &last);
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
  int spareCode = 0;
  for (int code = last; code >= first && !spareCode; --code) {
    bool spare = true;
    for (int k = 0; k < perCode; ++k) spare = spare && map[(code - first) * perCode + k] == NoSymbol;
    if (spare) spareCode = code;
  }
  XFree(map);
  return spareCode;
}

}  // namespace

void EnableXThreads() {
  XInitThreads();
  XSetErrorHandler([](Display*, XErrorEvent* error) {
    // A window that went between two questions about it is no fault.
    if (error->error_code != BadWindow && error->error_code != BadDrawable && error->error_code != BadMatch)
      std::fprintf(stderr, "X error %d (request %d)\n", error->error_code, error->request_code);
    return 0;
  });
}

XDriver::XDriver(const std::string& display) : FDisplay(XOpenDisplay(display.c_str())) {}

XDriver::~XDriver() {
  if (FScreen) XCloseDisplay(FScreen);
  if (FDisplay) XCloseDisplay(FDisplay);
}

void XDriver::InputThrough(const std::string& screenDisplay) {
  if (FScreen) XCloseDisplay(FScreen);
  FScreen = XOpenDisplay(screenDisplay.c_str());
}

void XDriver::Motion(POINT p) {
  XTestFakeMotionEvent(Person(), DefaultScreen(Person()), p.X, p.Y, CurrentTime);
  XFlush(Person());
}

void XDriver::MoveTo(POINT p) {
  // weston picks the window under its pointer again only when the pointer moves: after the window
  // under it went, the first move reaches no window. It comes to the point from beside it.
  if (FScreen) Motion({p.X - 1, p.Y});
  Motion(p);
  if (!FScreen) return;
  // The pointer stops at the screen's edge.
  XWindowAttributes screen;
  if (!XGetWindowAttributes(Person(), DefaultRootWindow(Person()), &screen)) return;
  p = {std::clamp<int>(p.X, 0, screen.width - 1), std::clamp<int>(p.Y, 0, screen.height - 1)};
  // Over what is not this server's windows (weston's desktop) the pointer never comes here: the
  // move stays made.
  bool overAWindow = false;
  for (const Stacked& shown : Stack()) {
    const RECT r = Geometry(shown.client);
    overAWindow = overAWindow || (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom);
  }
  if (!overAWindow) return;
  // weston follows the pointer over its window by the moves alone, from where the pointer last
  // came into it: a move it took nothing of (it was not up yet, or busy) leaves its pointer off
  // from the person's for good. The move is made again, and the pointer comes into weston's
  // window again where it stands.
  for (int attempt = 0; attempt < 5 && !WaitFor([&] { return Pointer() == p; }, 1000); ++attempt) {
    Motion({p.X - 1, p.Y});
    Motion(p);
    Reenter();
  }
  if (Pointer() != p)
    std::fprintf(stderr, "XDriver: the pointer moved to %d,%d stands at %d,%d on the desktop's X server\n", p.X, p.Y,
                 Pointer().X, Pointer().Y);
}

void XDriver::MoveBy(int dx, int dy) {
  // On the screen a person sees, as every input (InputThrough).
  XTestFakeRelativeMotionEvent(Person(), dx, dy, CurrentTime);
  XFlush(Person());
}

void XDriver::WarpTo(POINT p) {
  XWarpPointer(Person(), None, DefaultRootWindow(Person()), 0, 0, 0, 0, p.X, p.Y);
  XFlush(Person());
}

void XDriver::Reenter() {
  XGrabPointer(Person(), DefaultRootWindow(Person()), False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  XUngrabPointer(Person(), CurrentTime);
  XSync(Person(), False);
}

void XDriver::Button(int button, bool down, bool waitForServer) {
  XTestFakeButtonEvent(Person(), static_cast<unsigned>(button), down, CurrentTime);
  XFlush(Person());
  if (!waitForServer) return;
  // A window manager that takes a press to focus and raise its window holds the pointer until it
  // lets the press through, and a release and the next press queued meanwhile are now and then lost
  // on the way: the client gets one press, a move and one release, a drag. A person's next press
  // comes long after; the driver's waits until the server has taken this change.
  if (button < 1 || button > 5) return;
  const unsigned mask = Button1Mask << (button - 1);
  WaitFor([&] { return ((ButtonsDown(FDisplay) & mask) != 0) == down; }, 2000);
}

void XDriver::Click(POINT p, int button) {
  MoveTo(p);
  Button(button, true);
  Button(button, false);
}

bool XDriver::Drag(POINT from, POINT to, const std::function<bool()>& started) {
  constexpr int kSteps = 8;
  // The steps are moves alone: a window manager moving a window holds the pointer, and the
  // window's server hears nothing of them (weston's).
  auto step = [&](int i) { Motion({from.X + (to.X - from.X) * i / kSteps, from.Y + (to.Y - from.Y) * i / kSteps}); };
  MoveTo(from);
  Button(1, true);
  // The first step starts the drag (a window manager moves a window once the pointer moves with
  // the button held). A window manager may take a first press for itself (to focus); the user
  // presses again.
  step(1);
  bool ok = !started || WaitFor(started, 3000);
  for (int attempt = 0; !ok && attempt < 3; ++attempt) {
    Button(1, false);
    MoveTo(from);
    Button(1, true);
    step(1);
    ok = WaitFor(started, 3000);
  }
  for (int i = 2; i <= kSteps; ++i) step(i);
  XSync(Person(), False);
  Button(1, false);
  // The window's server has the pointer where the window manager took it until it moves again.
  if (FScreen) MoveTo(to);
  return ok;
}

void XDriver::MapKeys(const std::string& text) {
  for (uint32_t c : CodePoints(text)) {
    KeySym key = KeySymOf(c);
    if (XKeysymToKeycode(FDisplay, key)) continue;
    if (const int code = SpareKeyCode(FDisplay)) {
      KeySym both[2] = {key, key};
      XChangeKeyboardMapping(FDisplay, code, 2, both, 1);
    }
    XSync(FDisplay, False);
  }
}

void XDriver::TypeRemapping(const std::string& text, int pauseMs) {
  for (uint32_t c : CodePoints(text)) {
    const KeySym key = KeySymOf(c);
    const int code = XKeysymToKeycode(FDisplay, key) ? 0 : SpareKeyCode(FDisplay);
    if (!code) {
      PressKey(key);
      continue;
    }
    KeySym both[2] = {key, key};
    XChangeKeyboardMapping(FDisplay, code, 2, both, 1);
    XSync(FDisplay, False);
    XTestFakeKeyEvent(Person(), code, True, CurrentTime);
    XTestFakeKeyEvent(Person(), code, False, CurrentTime);
    XSync(Person(), False);
    // The tool's pause between keys, in which the client reads the key by the map it had.
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(FDisplay, code, 2, none, 1);
    XSync(FDisplay, False);
  }
}

void XDriver::Key(const char* name) { PressKey(XStringToKeysym(name)); }

void XDriver::Hold(const char* name, bool down) {
  if (KeyCode code = XKeysymToKeycode(FDisplay, XStringToKeysym(name))) {
    XTestFakeKeyEvent(Person(), code, down, CurrentTime);
    XFlush(Person());
  }
}

void XDriver::PressKey(unsigned long key) {
  KeyCode code = 0;
  bool shift = false;
  if (!KeyFor(FDisplay, key, &code, &shift)) return;
  KeyCode shiftCode = XKeysymToKeycode(FDisplay, XK_Shift_L);
  if (shift) XTestFakeKeyEvent(Person(), shiftCode, True, CurrentTime);
  XTestFakeKeyEvent(Person(), code, True, CurrentTime);
  XTestFakeKeyEvent(Person(), code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(Person(), shiftCode, False, CurrentTime);
  XFlush(Person());
}

void XDriver::Type(const std::string& text) {
  MapKeys(text);
  for (uint32_t c : CodePoints(text)) PressKey(KeySymOf(c));
  XSync(Person(), False);
}

bool XDriver::WaitFor(const std::function<bool()>& done, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

void XDriver::SetResources(const std::string& resources) {
  XChangeProperty(FDisplay, DefaultRootWindow(FDisplay), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  XSync(FDisplay, False);
}

std::string XDriver::Title(XWindow window) {
  Atom name = XInternAtom(FDisplay, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(FDisplay, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(FDisplay, window, name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data && type == utf8) {
    title.assign(reinterpret_cast<char*>(data), count);
  } else {
    char* plain = nullptr;
    if (XFetchName(FDisplay, window, &plain) && plain) title = plain;
    if (plain) XFree(plain);
  }
  if (data) XFree(data);
  return title;
}

uint32_t XDriver::Opacity(XWindow window) {
  Atom opacity = XInternAtom(FDisplay, "_NET_WM_WINDOW_OPACITY", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  uint32_t result = 0xFFFFFFFF;
  if (XGetWindowProperty(FDisplay, window, opacity, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && type == XA_CARDINAL && format == 32 && count == 1)
    result = static_cast<uint32_t>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return result;
}

XWindow XDriver::FindWindow(const std::string& title) {
  std::vector<Window> pending{DefaultRootWindow(FDisplay)};
  while (!pending.empty()) {
    Window window = pending.back();
    pending.pop_back();
    XWindowAttributes attributes;
    if (window != DefaultRootWindow(FDisplay) &&
        (!XGetWindowAttributes(FDisplay, window, &attributes) || attributes.map_state != IsViewable))
      continue;
    if (window != DefaultRootWindow(FDisplay) && Title(window) == title) return window;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(FDisplay, window, &root, &parent, &children, &count)) {
      pending.insert(pending.end(), children, children + count);
      if (children) XFree(children);
    }
  }
  return None;
}

RECT XDriver::Geometry(XWindow window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(FDisplay, window, &attributes)) return {};
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(FDisplay, window, DefaultRootWindow(FDisplay), 0, 0, &x, &y, &child);
  return {x, y, x + attributes.width, y + attributes.height};
}

std::vector<XWindow> XDriver::TopWindows() {
  std::vector<XWindow> result;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &count)) return result;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(FDisplay, children[i], &attributes) && attributes.map_state == IsViewable)
      result.push_back(children[i]);
  }
  if (children) XFree(children);
  return result;
}

std::vector<XWindow> XDriver::ClientList() {
  std::vector<XWindow> result;
  Atom list = XInternAtom(FDisplay, "_NET_CLIENT_LIST", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(FDisplay, DefaultRootWindow(FDisplay), list, 0, 4096, False, XA_WINDOW, &type, &format,
                         &count, &after, &data) == Success &&
      data && format == 32) {
    auto* windows = reinterpret_cast<unsigned long*>(data);
    result.assign(windows, windows + count);
  }
  if (data) XFree(data);
  return result;
}

bool XDriver::KeyboardGrabbed() {
  int result = XGrabKeyboard(FDisplay, DefaultRootWindow(FDisplay), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (result == GrabSuccess) XUngrabKeyboard(FDisplay, CurrentTime);
  XSync(FDisplay, False);
  return result == AlreadyGrabbed;
}

void XDriver::WatchKeyboardTaken() {
  // With no window focused (None, PointerRoot) no window hears of a grab: nothing is taken.
  FFocusWatched = Focus();
  FKeyboardTaken = false;
  if (FFocusWatched) XSelectInput(FDisplay, FFocusWatched, FocusChangeMask);
  XSync(FDisplay, False);
}

bool XDriver::KeyboardTaken() {
  XSync(FDisplay, False);
  XEvent event;
  // In the order they came: a grab held for a key's press alone (a window manager's key) ends
  // before the one its menu takes.
  while (FFocusWatched && XCheckWindowEvent(FDisplay, FFocusWatched, FocusChangeMask, &event)) {
    if (event.type == FocusOut && event.xfocus.mode == NotifyGrab) FKeyboardTaken = true;
    if (event.type == FocusIn && event.xfocus.mode == NotifyUngrab) FKeyboardTaken = false;
  }
  return FKeyboardTaken;
}

XWindow XDriver::Focus() {
  Window focus = None;
  int revertTo = 0;
  XGetInputFocus(FDisplay, &focus, &revertTo);
  return focus > PointerRoot ? focus : 0;
}

void XDriver::FocusFollowsPointer() {
  XSetInputFocus(FDisplay, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(FDisplay, False);
}

namespace {

POINT PointerOn(Display* display) {
  Window root = 0, child = 0;
  int x = 0, y = 0, windowX = 0, windowY = 0;
  unsigned mask = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask);
  return {x, y};
}

}  // namespace

POINT XDriver::Pointer() { return PointerOn(FDisplay); }

POINT XDriver::ScreenPointer() { return PointerOn(Person()); }

uint32_t XDriver::Pixel(POINT p) {
  XImage* image = XGetImage(Person(), DefaultRootWindow(Person()), p.X, p.Y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0;
  uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

bool XDriver::SaveScreenshot(const std::string& fileName) {
  Window root = DefaultRootWindow(Person());
  XWindowAttributes attributes;
  XGetWindowAttributes(Person(), root, &attributes);
  XImage* image = XGetImage(Person(), root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return false;
  PixelImage picture;
  picture.width = image->width;
  picture.height = image->height;
  picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)] =
          0xFF000000u | (static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  std::vector<uint8_t> png;
  if (!EncodePng(picture, png)) return false;
  std::ofstream out(fileName, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

bool XDriver::SizeLimits(XWindow window, SIZE* minimum, SIZE* maximum) {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(FDisplay, window, &hints, &supplied) || !(hints.flags & PMinSize) || !(hints.flags & PMaxSize))
    return false;
  *minimum = {hints.min_width, hints.min_height};
  *maximum = {hints.max_width, hints.max_height};
  return true;
}

namespace {

// The first value of a 32-bit property of the given type, 0 when there is none.
unsigned long FirstValue(Display* display, Window window, const char* property, Atom wantedType) {
  Atom name = XInternAtom(display, property, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long value = 0;
  if (XGetWindowProperty(display, window, name, 0, 1, False, wantedType, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32 && count >= 1)
    value = *reinterpret_cast<unsigned long*>(data);
  if (data) XFree(data);
  return value;
}

std::vector<unsigned long> Values(Display* display, Window window, const char* property, Atom wantedType) {
  std::vector<unsigned long> result;
  Atom name = XInternAtom(display, property, False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, name, 0, 4096, False, wantedType, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    auto* values = reinterpret_cast<unsigned long*>(data);
    result.assign(values, values + count);
  }
  if (data) XFree(data);
  return result;
}

bool WindowManagerRuns(Display* display) {
  auto check = static_cast<Window>(FirstValue(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW));
  return check && static_cast<Window>(FirstValue(display, check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)) == check;
}

// The window manager says it follows the hint or request of that name (_NET_SUPPORTED).
bool WindowManagerSupports(Display* display, const char* name) {
  const Atom wanted = XInternAtom(display, name, False);
  for (unsigned long atom : Values(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM))
    if (atom == wanted) return true;
  return false;
}

void SendToRoot(Display* display, Window window, const char* message, const std::vector<long>& data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, message, False);
  event.xclient.format = 32;
  for (size_t i = 0; i < data.size() && i < 5; ++i) event.xclient.data.l[i] = data[i];
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display);
}

// The window with WM_STATE at or below `window` (the application's window in a frame), or 0.
Window ClientIn(Display* display, Window window) {
  Atom wmState = XInternAtom(display, "WM_STATE", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool has = XGetWindowProperty(display, window, wmState, 0, 0, False, AnyPropertyType, &type, &format, &count,
                                &after, &data) == Success &&
             type != None;
  if (data) XFree(data);
  if (has) return window;
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && !found; ++i) found = ClientIn(display, children[i]);
    if (children) XFree(children);
  }
  return found;
}

}  // namespace

std::pair<std::string, std::string> XDriver::WindowClass(XWindow window) {
  XClassHint hint{};
  if (!XGetClassHint(FDisplay, window, &hint)) return {};
  std::pair<std::string, std::string> names{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return names;
}

std::vector<XDriver::IconPicture> XDriver::Icon(XWindow window) {
  std::vector<IconPicture> pictures;
  const std::vector<unsigned long> values = Values(FDisplay, window, "_NET_WM_ICON", XA_CARDINAL);
  for (size_t at = 0; at + 2 <= values.size();) {
    const auto width = static_cast<int>(values[at]), height = static_cast<int>(values[at + 1]);
    const size_t count = size_t(width) * size_t(height);
    if (width <= 0 || height <= 0 || at + 2 + count > values.size()) break;
    IconPicture picture{width, height, {}};
    for (size_t i = 0; i < count; ++i) picture.pixels.push_back(static_cast<uint32_t>(values[at + 2 + i]));
    pictures.push_back(std::move(picture));
    at += 2 + count;
  }
  return pictures;
}

XWindow XDriver::TransientFor(XWindow window) {
  Window owner = 0;
  return XGetTransientForHint(FDisplay, window, &owner) ? owner : 0;
}

bool XDriver::Modal(XWindow window) {
  Atom modal = XInternAtom(FDisplay, "_NET_WM_STATE_MODAL", False);
  for (unsigned long state : Values(FDisplay, window, "_NET_WM_STATE", XA_ATOM))
    if (state == modal) return true;
  return false;
}

bool XDriver::Iconic(XWindow window) {
  Atom wmState = XInternAtom(FDisplay, "WM_STATE", False);
  return FirstValue(FDisplay, window, "WM_STATE", wmState) == IconicState;
}

std::vector<XWindow> XDriver::Stacking() {
  std::vector<XWindow> result;
  const bool managed = WindowManagerRuns(FDisplay);
  if (managed && WindowManagerSupports(FDisplay, "_NET_CLIENT_LIST_STACKING")) {
    for (unsigned long w : Values(FDisplay, DefaultRootWindow(FDisplay), "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
      if (!Iconic(w)) result.push_back(w);
    return result;
  }
  // A window manager that keeps no such list (weston's) raises the frame of the window it
  // activates: the order of its frames is the screen's.
  for (XWindow w : TopWindows()) {
    // Menus and hints stand outside any stacking a window manager would keep.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(FDisplay, w, &attributes) || attributes.override_redirect) continue;
    const XWindow client = managed ? ClientIn(FDisplay, w) : w;
    if (client && !Title(client).empty() && !Iconic(client)) result.push_back(client);
  }
  return result;
}

void XDriver::Iconify(XWindow window) {
  XIconifyWindow(FDisplay, window, DefaultScreen(FDisplay));
  XFlush(FDisplay);
}

void XDriver::Activate(XWindow window) {
  // Source 2: a pager, whose requests the window manager follows at once.
  SendToRoot(FDisplay, window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
}

void XDriver::AskFullscreen(XWindow window) {
  constexpr long kAdd = 1, kFromPager = 2;
  SendToRoot(FDisplay, window, "_NET_WM_STATE",
             {kAdd, static_cast<long>(XInternAtom(FDisplay, "_NET_WM_STATE_FULLSCREEN", False)), 0, kFromPager});
}

void XDriver::ToggleMaximized(XWindow window) {
  constexpr long kToggle = 2, kFromPager = 2;
  SendToRoot(FDisplay, window, "_NET_WM_STATE",
             {kToggle, static_cast<long>(XInternAtom(FDisplay, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
              static_cast<long>(XInternAtom(FDisplay, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), kFromPager});
}

bool XDriver::HasState(XWindow window, const char* name) {
  const Atom wanted = XInternAtom(FDisplay, name, False);
  for (unsigned long state : Values(FDisplay, window, "_NET_WM_STATE", XA_ATOM))
    if (state == wanted) return true;
  return false;
}

bool XDriver::Fullscreen(XWindow window) { return HasState(window, "_NET_WM_STATE_FULLSCREEN"); }

bool XDriver::DemandsAttention(XWindow window) { return HasState(window, "_NET_WM_STATE_DEMANDS_ATTENTION"); }

bool XDriver::Allows(XWindow window, const char* action) {
  const Atom wanted = XInternAtom(FDisplay, action, False);
  for (unsigned long allowed : Values(FDisplay, window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM))
    if (allowed == wanted) return true;
  return false;
}

void XDriver::WatchSizes(XWindow window) {
  XSelectInput(FDisplay, window, StructureNotifyMask);
  Sizes(window);
}

std::vector<SIZE> XDriver::Sizes(XWindow window) {
  XSync(FDisplay, False);
  while (XPending(FDisplay) > 0) {
    XEvent event;
    XNextEvent(FDisplay, &event);
    if (event.type == ConfigureNotify)
      FSizes[event.xconfigure.window].push_back({event.xconfigure.width, event.xconfigure.height});
  }
  return std::exchange(FSizes[window], {});
}

void XDriver::WatchMoveResizeRequests() {
  XSelectInput(FDisplay, DefaultRootWindow(FDisplay), SubstructureNotifyMask);
  XSync(FDisplay, False);
  MoveResizeRequests();
}

std::vector<long> XDriver::MoveResizeRequests() {
  XSync(FDisplay, False);
  const Atom moveResize = XInternAtom(FDisplay, "_NET_WM_MOVERESIZE", False);
  std::vector<long> directions;
  while (XPending(FDisplay) > 0) {
    XEvent event;
    XNextEvent(FDisplay, &event);
    if (event.type == ClientMessage && event.xclient.message_type == moveResize)
      directions.push_back(event.xclient.data.l[2]);
  }
  return directions;
}

void XDriver::Destroy(XWindow window) {
  XDestroyWindow(FDisplay, window);
  XSync(FDisplay, False);
}

void XDriver::Close(XWindow window) {
  // A window manager that takes no such request (weston's) closes a window as its caption's
  // button does: WM_DELETE_WINDOW to the window itself, as without one.
  if (WindowManagerRuns(FDisplay) && WindowManagerSupports(FDisplay, "_NET_CLOSE_WINDOW")) {
    SendToRoot(FDisplay, window, "_NET_CLOSE_WINDOW", {CurrentTime, 2});
    return;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(FDisplay, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(FDisplay, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(FDisplay, window, False, NoEventMask, &event);
  XFlush(FDisplay);
}

void XDriver::Move(XWindow window, POINT topLeft) {
  if (!WindowManagerRuns(FDisplay)) {
    XMoveWindow(FDisplay, window, topLeft.X, topLeft.Y);
    XFlush(FDisplay);
    return;
  }
  if (WindowManagerSupports(FDisplay, "_NET_MOVERESIZE_WINDOW")) {
    // x and y given, source 2 (a pager), the window's own gravity.
    SendToRoot(FDisplay, window, "_NET_MOVERESIZE_WINDOW", {(1 << 8) | (1 << 9) | (2 << 12), topLeft.X, topLeft.Y, 0, 0});
    return;
  }
  // A window manager that takes no such request (weston's) moves a window dragged with Super
  // held, as a person moves it: from a point of the window the screen shows, by as much as its
  // frame is to move.
  const RECT shown = Geometry(window);
  RECT frame = shown;
  for (const Stacked& top : Stack())
    if (top.client == window) frame = top.frame;
  XWindowAttributes screen;
  XGetWindowAttributes(FDisplay, DefaultRootWindow(FDisplay), &screen);
  const POINT from{std::clamp<int>((shown.Left + shown.Right) / 2, 1, screen.width - 2),
                   std::clamp<int>(shown.Top + 8, 1, screen.height - 2)};
  const POINT to{from.X + topLeft.X - frame.Left, from.Y + topLeft.Y - frame.Top};
  MoveTo(from);
  Hold("Super_L", true);
  XTestFakeButtonEvent(Person(), 1, True, CurrentTime);
  // The window manager holds the pointer while it moves the window: the window's own server hears
  // nothing of these moves.
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    Motion({from.X + (to.X - from.X) * i / kSteps, from.Y + (to.Y - from.Y) * i / kSteps});
    XSync(Person(), False);
  }
  XTestFakeButtonEvent(Person(), 1, False, CurrentTime);
  Hold("Super_L", false);
  XSync(Person(), False);
  // The window's server has the pointer where the move started until it moves again.
  MoveTo(to);
}

std::vector<XDriver::Stacked> XDriver::Stack() {
  std::vector<Stacked> result, over;
  for (XWindow top : TopWindows()) {
    Window client = ClientIn(FDisplay, top);
    // Its X border is drawn around it, over what lies below (Fluxbox's toolbar has one).
    RECT frame = Geometry(top);
    XWindowAttributes attributes;
    const bool known = XGetWindowAttributes(FDisplay, top, &attributes);
    if (known && attributes.border_width > 0) {
      const int border = attributes.border_width;
      frame = {frame.Left - border, frame.Top - border, frame.Right + border, frame.Bottom + border};
    }
    // weston shows menus and hints over every window it frames, whatever the X server's order.
    (FScreen && known && attributes.override_redirect ? over : result).push_back({client ? client : top, frame});
  }
  result.insert(result.end(), over.begin(), over.end());
  return result;
}

bool XDriver::GrabScreen(std::vector<uint32_t>* pixels, int* width, int* height) {
  Window root = DefaultRootWindow(Person());
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(Person(), root, &attributes)) return false;
  XImage* image = XGetImage(Person(), root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return false;
  *width = image->width;
  *height = image->height;
  pixels->resize(static_cast<size_t>(image->width) * static_cast<size_t>(image->height));
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x)
      (*pixels)[static_cast<size_t>(y) * static_cast<size_t>(image->width) + static_cast<size_t>(x)] =
          static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
  XDestroyImage(image);
  return true;
}

XWindow XDriver::ActiveWindow() {
  return static_cast<XWindow>(FirstValue(FDisplay, DefaultRootWindow(FDisplay), "_NET_ACTIVE_WINDOW", XA_WINDOW));
}
