#include "backend/X11KeyMapWatch.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/sync.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {

// Enough for a typing tool's changes while the program comes to its keys: two for each character.
constexpr size_t kChangesKept = 256;
// What wakes the thread.
constexpr char kStop = 's', kCatchUp = 'c';

// A later change the X server made before it read the keysyms of an earlier one.
struct LaterChange {
  int eventBase;
  unsigned device;
  unsigned long readAt;  // the serial of the request that read the keysyms
  unsigned first, count;
  bool found;
};

Bool NoteLaterChange(Display*, XEvent* event, XPointer argument) {
  auto* later = reinterpret_cast<LaterChange*>(argument);
  const auto& xkb = reinterpret_cast<const XkbEvent&>(*event);
  if (event->type != later->eventBase || xkb.any.device != later->device || event->xany.serial >= later->readAt)
    return False;
  if (xkb.any.xkb_type == XkbNewKeyboardNotify) later->found = true;
  if (xkb.any.xkb_type == XkbMapNotify && (xkb.map.changed & XkbKeySymsMask)) {
    const unsigned first = xkb.map.first_key_sym, count = static_cast<unsigned>(xkb.map.num_key_syms);
    if (first < later->first + later->count && later->first < first + count) later->found = true;
  }
  return False;  // the event stays where it is
}

}  // namespace

X11KeyMapWatch::X11KeyMapWatch(const char* name) {
  FDisplay = XOpenDisplay(name);
  if (!FDisplay) return;
  int opcode = 0, errorBase = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  constexpr unsigned long kHeard = XkbMapNotifyMask | XkbNewKeyboardNotifyMask;
  // Each change is told of for every keyboard; the core keyboard's is the one its keys come
  // through.
  XkbDeviceInfoPtr core = nullptr;
  if (XkbQueryExtension(FDisplay, &opcode, &FEventBase, &errorBase, &major, &minor))
    core = XkbGetDeviceInfo(FDisplay, 0, XkbUseCoreKbd, 0, 0);
  if (core) {
    FCoreKeyboard = core->device_spec;
    XkbFreeDeviceInfo(core, XkbXI_AllDeviceFeaturesMask, True);
  }
  if (!core || !XkbSelectEvents(FDisplay, XkbUseCoreKbd, kHeard, kHeard) || pipe2(FWake, O_CLOEXEC) != 0) {
    XCloseDisplay(FDisplay);
    FDisplay = nullptr;
    return;
  }
  // A window of its own, unmapped, whose property changes mark how far the thread has come.
  XSetWindowAttributes attributes{};
  attributes.event_mask = PropertyChangeMask;
  FMarkWindow = XCreateWindow(FDisplay, DefaultRootWindow(FDisplay), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent,
                              CWEventMask, &attributes);
  FMark = XInternAtom(FDisplay, "KEY_MAP_WATCH_MARK", False);
  // The keys, as the devices give them: from XInput 2.1 on, whatever grabs them.
  int inputEvent = 0, inputError = 0, inputMajor = 2, inputMinor = 1;
  if (XQueryExtension(FDisplay, "XInputExtension", &FInputOpcode, &inputEvent, &inputError) &&
      XIQueryVersion(FDisplay, &inputMajor, &inputMinor) == Success && (inputMajor > 2 || inputMinor >= 1)) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask keys{XIAllDevices, sizeof bits, bits};
    XISelectEvents(FDisplay, DefaultRootWindow(FDisplay), &keys, 1);
  } else {
    FInputOpcode = -1;
  }
  // Served first as the X server comes back from a window manager's grab, before a typing tool's
  // next change waiting with the thread's reading of the last: its few requests delay nobody.
  constexpr int kAheadOfClients = 100;
  int syncEvent = 0, syncError = 0, syncMajor = 0, syncMinor = 0;
  if (XSyncQueryExtension(FDisplay, &syncEvent, &syncError) && XSyncInitialize(FDisplay, &syncMajor, &syncMinor))
    XSyncSetPriority(FDisplay, None, kAheadOfClients);
  // Every change from here on is heard.
  XSync(FDisplay, False);
  FThread = std::thread([this] { Run(); });
}

X11KeyMapWatch::~X11KeyMapWatch() {
  if (FThread.joinable()) {
    Wake(kStop);
    FThread.join();
  }
  for (int end : FWake)
    if (end >= 0) close(end);
  // A lost connection is left as it is: closing it would call the handler of a lost display.
  if (FDisplay && !FLost) XCloseDisplay(FDisplay);
}

void X11KeyMapWatch::Wake(char why) {
  while (write(FWake[1], &why, 1) < 0 && errno == EINTR) {
  }
}

bool X11KeyMapWatch::CatchUp(unsigned code, unsigned long time) {
  std::unique_lock<std::mutex> hold(FLock);
  if (FLost) return false;
  if (HeardKey(code, static_cast<uint32_t>(time))) return true;
  const uint64_t asked = ++FAsked;
  Wake(kCatchUp);
  // A window manager may hold the X server for itself a while (metacity, seconds on a loaded
  // machine, as it answers each change of the map) and the mark with it; the keys still come as
  // the server makes them. One that holds back the keysyms of a change longer leaves the key to be
  // looked up as before.
  constexpr auto kAnswerAtMost = std::chrono::seconds(2);
  return FAnswer.wait_for(hold, kAnswerAtMost,
                          [&] { return FAnswered >= asked || FLost || HeardKey(code, static_cast<uint32_t>(time)); }) &&
         !FLost;
}

void X11KeyMapWatch::Heard(unsigned code, uint32_t time) {
  std::lock_guard<std::mutex> hold(FLock);
  if (time != FHeardTime) FHeardCodes.clear();
  FHeardTime = time;
  FHeardCodes.push_back(code);
  FAnswer.notify_all();
}

bool X11KeyMapWatch::HeardKey(unsigned code, uint32_t time) const {
  if (FHeardCodes.empty()) return false;
  // The server's time is 32 bits of milliseconds, which wrap.
  const int32_t after = static_cast<int32_t>(FHeardTime - time);
  return after > 0 || (after == 0 && std::find(FHeardCodes.begin(), FHeardCodes.end(), code) != FHeardCodes.end());
}

void X11KeyMapWatch::Run() {
  pollfd waits[2] = {{ConnectionNumber(FDisplay), POLLIN, 0}, {FWake[0], POLLIN, 0}};
  // The catch-ups asked for whose mark is on its way, oldest first.
  std::deque<uint64_t> marked;
  for (;;) {
    while (XPending(FDisplay) > 0) {
      XkbEvent event;
      XNextEvent(FDisplay, &event.core);
      XGenericEventCookie& cookie = event.core.xcookie;
      if (cookie.type == GenericEvent && cookie.extension == FInputOpcode && XGetEventData(FDisplay, &cookie)) {
        const auto* key = static_cast<const XIRawEvent*>(cookie.data);
        if (cookie.evtype == XI_RawKeyPress || cookie.evtype == XI_RawKeyRelease)
          Heard(static_cast<unsigned>(key->detail), static_cast<uint32_t>(key->time));
        XFreeEventData(FDisplay, &cookie);
        continue;
      }
      if (event.type == PropertyNotify && event.core.xproperty.window == FMarkWindow && !marked.empty()) {
        // Every change the server made before the mark came in ahead of it, and is recorded.
        std::lock_guard<std::mutex> hold(FLock);
        FAnswered = marked.front();
        marked.pop_front();
        FAnswer.notify_all();
      }
      if (event.type != FEventBase || event.any.device != FCoreKeyboard) continue;
      if (event.any.xkb_type == XkbNewKeyboardNotify) Record(0, 256, static_cast<uint32_t>(event.any.time));
      if (event.any.xkb_type == XkbMapNotify && (event.map.changed & XkbKeySymsMask) && event.map.num_key_syms > 0)
        Record(event.map.first_key_sym, static_cast<unsigned>(event.map.num_key_syms),
               static_cast<uint32_t>(event.map.time));
    }
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (waits[1].revents) {
      char whys[64];
      const ssize_t count = read(FWake[0], whys, sizeof whys);
      if (count > 0 && std::memchr(whys, kStop, static_cast<size_t>(count))) return;
      {
        std::lock_guard<std::mutex> hold(FLock);
        marked.push_back(FAsked);
      }
      // A mark the server answers with an event, after the changes it made before: no answer is
      // awaited here, and the changes that come meanwhile are read as they come.
      XChangeProperty(FDisplay, FMarkWindow, FMark, XA_INTEGER, 32, PropModeAppend, nullptr, 0);
      XFlush(FDisplay);
    }
    // A connection the server ended is the program's end, which its own connection tells.
    if (waits[0].revents & (POLLHUP | POLLERR | POLLNVAL)) break;
  }
  // Ended unasked: nothing more is heard, and nothing waits for the thread.
  std::lock_guard<std::mutex> hold(FLock);
  FLost = true;
  FAnswer.notify_all();
}

void X11KeyMapWatch::Record(unsigned first, unsigned count, uint32_t time) {
  Change change{time, first, count, count > kKeysLentAtMost, false, {}};
  if (!change.layout) {
    LaterChange later{FEventBase, FCoreKeyboard, NextRequest(FDisplay), first, count, false};
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(FDisplay, static_cast<KeyCode>(first), static_cast<int>(count), &perCode);
    if (map && perCode > 0) {
      // What was read is this change's only if the keys changed no further before the reading.
      XEvent unused;
      XCheckIfEvent(FDisplay, &unused, NoteLaterChange, reinterpret_cast<XPointer>(&later));
      change.known = !later.found;
      for (unsigned i = 0; change.known && i < count; ++i)
        change.keysyms.push_back({map[i * perCode], perCode > 1 ? map[i * perCode + 1] : NoSymbol});
    }
    if (map) XFree(map);
  }
  std::lock_guard<std::mutex> hold(FLock);
  FChanges.push_back(std::move(change));
  if (FChanges.size() > kChangesKept) {
    FChanges.pop_front();
    FForgot = true;
  }
}

X11KeyMapWatch::Stood X11KeyMapWatch::At(unsigned code, unsigned long time, Keysyms* keysyms) const {
  std::lock_guard<std::mutex> hold(FLock);
  if (FLost) return Stood::Unknown;
  bool changedLater = false;
  for (auto it = FChanges.rbegin(); it != FChanges.rend(); ++it) {
    if (code < it->first || code >= it->first + it->count) continue;
    // The server's time is 32 bits of milliseconds, which wrap.
    if (static_cast<int32_t>(it->time - static_cast<uint32_t>(time)) > 0) {
      changedLater = true;
      continue;
    }
    if (it->layout) return Stood::Layout;
    if (!it->known) return Stood::Unknown;
    *keysyms = it->keysyms[code - it->first];
    return Stood::Lent;
  }
  // Not changed since the watch began: as the layout set it, unless that is no longer known.
  return FForgot || changedLater ? Stood::Unknown : Stood::Layout;
}
