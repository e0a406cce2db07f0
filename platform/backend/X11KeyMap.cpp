#include "backend/X11KeyMap.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

#include "backend/X11Desktop.h"

namespace {

// Enough for the keys SDL can still hold in its queue between an X event and its own events.
constexpr size_t kKeysKept = 64;

}  // namespace

void X11KeyMap::Read(Display* display, int first, int count) {
  int low = 0, high = 0;
  XDisplayKeycodes(display, &low, &high);
  // The whole keyboard is read the first time and as a layout is set: its keys are Xlib's to look up.
  const bool whole = !FRead || count > static_cast<int>(kKeysLentAtMost);
  if (whole) {
    first = low;
    count = high - low + 1;
  }
  int perCode = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), count, &perCode);
  if (!map) return;
  if (whole) {
    FFirst = low;
    FPerCode = perCode;
    FKeysyms.assign(map, map + static_cast<size_t>(count) * perCode);
    FLent.clear();
    FRead = true;
  } else if (perCode == FPerCode && first >= FFirst &&
             static_cast<size_t>(first - FFirst + count) * perCode <= FKeysyms.size()) {
    std::copy(map, map + static_cast<size_t>(count) * perCode, FKeysyms.begin() + (first - FFirst) * perCode);
    // A key code lent anew is pressed anew: what was down of it before (a release that went to
    // another window) makes no repeat of its press.
    for (int code = first; code < first + count; ++code) {
      FLent.insert(static_cast<unsigned>(code));
      FDown.erase(static_cast<unsigned>(code));
      FReleased.erase(static_cast<unsigned>(code));
    }
  }
  XFree(map);
}

void X11KeyMap::Follow(const SDL_SysWMmsg* message) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return;
  const XEvent& event = message->msg.x11.event;
  // Read whole as the first events come (the windows' own), before any key is lent; the changes are
  // heard as they are made from then on.
  if (!FRead && event.xany.display) {
    Read(event.xany.display, 0, 0);
    FWatch = std::make_unique<X11KeyMapWatch>(DisplayString(event.xany.display));
    if (!FWatch->Watching()) FWatch.reset();
  }
  if (event.type == MappingNotify) {
    if (event.xmapping.request != MappingKeyboard) return;
    if (event.xmapping.count > static_cast<int>(kKeysLentAtMost)) FWatchBehindAll = true;
    for (int code = event.xmapping.first_keycode;
         !FWatchBehindAll && code < event.xmapping.first_keycode + event.xmapping.count; ++code)
      FWatchBehind.insert(static_cast<unsigned>(code));
    // Every change a request made tells of itself under the request's serial: the map is asked for
    // at the first, while the X server holds what the request made (later it may hold a later
    // request's keysym for the same key code).
    if (event.xmapping.serial == FLastChange) return;
    FLastChange = event.xmapping.serial;
    Read(event.xmapping.display, event.xmapping.first_keycode, event.xmapping.count);
    return;
  }
  if ((event.type != KeyPress && event.type != KeyRelease) || event.xkey.send_event) return;
  Key key;
  const unsigned code = event.xkey.keycode;
  X11KeyMapWatch::Keysyms lent;
  key.lent = LentAt(code, event.xkey.time, &lent);
  if (key.lent) {
    // A key code changed alone stands for its keysyms as listed: one character, shifted or not,
    // as typing tools lend it (the keysym at both levels), or none once it is given back.
    key.keysym = (event.xkey.state & ShiftMask) && lent.shifted != NoSymbol ? lent.shifted : lent.plain;
  } else {
    XKeyEvent copy = event.xkey;
    KeySym keysym = NoSymbol;
    XLookupString(&copy, nullptr, 0, &keysym, nullptr);
    key.keysym = keysym;
  }
  key.character = X11KeysymCharacter(key.keysym);
  // Repeats come as presses while the key is down or, where the X server tells them as a person's
  // keys, each after a release of the same time.
  if (event.type == KeyPress) {
    const auto released = FReleased.find(code);
    key.repeat = FDown.count(code) || (released != FReleased.end() && released->second == event.xkey.time);
    FDown[code] = event.xkey.time;
  } else {
    FDown.erase(code);
    FReleased[code] = event.xkey.time;
  }
  if (FSeen.size() >= kKeysKept) FSeen.erase(FSeen.begin());
  FSeen.push_back({event.xkey.serial, event.xkey.time, event.xkey.keycode, event.type, key});
}

bool X11KeyMap::LentAt(unsigned code, unsigned long time, X11KeyMapWatch::Keysyms* keysyms) {
  // A change of the key's code told of before the key may not be recorded yet: the watch catches
  // up first (other keys need not wait).
  const auto behind = [&] { return FWatchBehindAll || FWatchBehind.count(code); };
  if (FWatch && behind() && FWatch->CatchUp(code, time)) {
    FWatchBehindAll = false;
    FWatchBehind.clear();
  }
  if (FWatch && !behind()) {
    switch (FWatch->At(code, time, keysyms)) {
      case X11KeyMapWatch::Stood::Lent: return true;
      case X11KeyMapWatch::Stood::Layout: return false;
      case X11KeyMapWatch::Stood::Unknown: break;
    }
  }
  const size_t at = static_cast<size_t>(code - FFirst) * FPerCode;
  if (!FLent.count(code) || at + FPerCode > FKeysyms.size()) return false;
  keysyms->plain = FKeysyms[at];
  keysyms->shifted = FPerCode > 1 ? FKeysyms[at + 1] : NoSymbol;
  return true;
}

bool X11KeyMap::Recall(const SDL_SysWMmsg* message, Key* key) const {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  if (event.type != KeyPress && event.type != KeyRelease) return false;
  for (auto it = FSeen.rbegin(); it != FSeen.rend(); ++it) {
    if (it->serial != event.xkey.serial || it->time != event.xkey.time || it->keycode != event.xkey.keycode ||
        it->type != event.type)
      continue;
    *key = it->key;
    return true;
  }
  return false;
}
