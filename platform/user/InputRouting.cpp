// Routing input to windows, done when a loop takes the input from the queue: the capture window
// or the window under the mouse (WM_NCHITTEST), client or non-client message, double clicks,
// the WH_MOUSE and WH_KEYBOARD hooks, WM_MOUSEACTIVATE and WM_SETCURSOR; the wheel goes to the
// window under the mouse too, keys go to the focus.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "gdi/SysMetrics.h"
#include "user/Focus.h"
#include "user/HookChains.h"
#include "user/ImeComposition.h"
#include "user/InputEvents.h"
#include "user/Hooks.h"
#include "user/InputState.h"
#include "user/KeyboardLayout.h"
#include "user/MessageQueue.h"
#include "user/VirtualKeys.h"
#include "user/WindowInternals.h"

namespace {

LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<WORD>(p.X), static_cast<WORD>(p.Y)); }

UINT ButtonMessage(MouseButton button, bool down) {
  switch (button) {
    case MouseButton::Right: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  }
}

// A press near the last one, on the same part of the same window, within the double-click time.
// The part counts: a press on a window's client area and one on its caption icon a moment later
// (the window moved, or its hit test changed) are two presses, not a double click on the icon,
// which would close the window.
bool IsDoubleClick(UINT message, HWND window, LRESULT hit, POINT point, DWORD time) {
  InputState& state = Input();
  int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
  int cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  return state.lastClickMessage == message && state.lastClickWindow == window && state.lastClickHit == hit &&
         time - state.lastClickTime <= state.doubleClickTime && std::abs(point.X - state.lastClickPoint.X) <= cx &&
         std::abs(point.Y - state.lastClickPoint.Y) <= cy;
}

bool RouteMouse(RawInput& raw) {
  InputState& state = Input();
  MSG& msg = raw.routedMessage;
  msg.time = raw.time;
  msg.pt = raw.point;

  // A key held through a press was not pressed alone (Alt+click).
  if (raw.kind == RawInput::Kind::MouseButton && raw.down) Input().aloneKey = 0;
  if (raw.kind == RawInput::Kind::MouseWheel) {
    // The wheel scrolls what is under the pointer, as the desktop's own windows do, whichever
    // window has the focus; a window a modal one disables takes none. While a window holds the
    // mouse (a drag, an open drop-down) and away from all windows, it goes to the focus.
    Window* target = nullptr;
    if (!state.capture) {
      LRESULT hit = HTNOWHERE;
      target = HitTestWindow(raw.point, &hit);
      if (target && hit == HTERROR) return false;
    }
    if (!target) target = WindowFromHandle(GetFocus());
    if (!target) target = WindowFromHandle(GetActiveWindow());
    if (!target) return false;
    msg.hwnd = target->handle;
    msg.message = WM_MOUSEWHEEL;
    msg.wParam = MAKEWPARAM(static_cast<WORD>(raw.mouseKeys), static_cast<WORD>(raw.wheelDelta));
    msg.lParam = PackPoint(raw.point);
    // The wheel passes the mouse hooks too, with its delta in the high word of mouseData.
    if (HooksInstalled(WH_MOUSE)) {
      MOUSEHOOKSTRUCTEX info{raw.point, target->handle, HTCLIENT, 0,
                             static_cast<DWORD>(static_cast<WORD>(raw.wheelDelta)) << 16};
      if (CallHookChain(WH_MOUSE, HC_ACTION, WM_MOUSEWHEEL, reinterpret_cast<LPARAM>(&info))) return false;
      if (target->destroyed) return false;
    }
    return true;
  }

  Window* target = nullptr;
  LRESULT hit = HTNOWHERE;
  Window* capture = WindowFromHandle(state.capture);
  if (capture) {
    target = capture;
    hit = HTCLIENT;
  } else if (!raw.away) {
    target = HitTestWindow(raw.point, &hit);
  }
  UINT message = raw.kind == RawInput::Kind::MouseMove ? WM_MOUSEMOVE : ButtonMessage(raw.button, raw.down);
  UpdateMouseTracking(target ? target->handle : nullptr, hit == HTCLIENT, raw.point);
  if (!target) return false;
  WindowGuard guard(target);
  // A press commits what is composed where it is composed, before anything moves the caret.
  if (raw.kind == RawInput::Kind::MouseButton && raw.down && !raw.pressRouted) {
    CompleteComposition();
    if (target->destroyed) return false;
  }

  if (hit == HTERROR) {
    // A disabled window: the mouse hooks see the message (non-client, with the error hit code)
    // and may take it elsewhere; unless one swallowed it the cursor is set. It goes nowhere.
    if (HooksInstalled(WH_MOUSE)) {
      MOUSEHOOKSTRUCT info{raw.point, target->handle, static_cast<UINT>(hit), 0};
      LRESULT swallowed = CallHookChain(WH_MOUSE, HC_ACTION, message - WM_MOUSEMOVE + WM_NCMOUSEMOVE,
                                        reinterpret_cast<LPARAM>(&info));
      if (swallowed || target->destroyed) return false;
    }
    SendInternalMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->handle), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
    // A press on a window a modal window disables brings the modal window to the front; it
    // pairs with no press before or after it.
    if (raw.kind == RawInput::Kind::MouseButton && raw.down) state.lastClickMessage = 0;
    if (raw.kind == RawInput::Kind::MouseButton && raw.down && !target->destroyed) {
      if (Window* top = TopLevelOf(target); top && !top->Enabled()) ActivateEnabledPopup(top);
    }
    return false;
  }

  bool client = hit == HTCLIENT;
  // Routed again (the capture changed meanwhile) to the window it went to the first time, the
  // press pairs as it did then. Another window, one the first click opened under the pointer
  // meanwhile, takes it as a press of its own: a double click belongs to the window of both clicks.
  if (raw.kind == RawInput::Kind::MouseButton && raw.down && raw.pressRouted && msg.hwnd == target->handle) {
    if (raw.doubleClick && (!client || (target->windowClass && (target->windowClass->style & CS_DBLCLKS))))
      message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
  } else if (raw.kind == RawInput::Kind::MouseButton && raw.down) {
    bool dblClk = (!client || (target->windowClass && (target->windowClass->style & CS_DBLCLKS))) &&
                  IsDoubleClick(message, target->handle, hit, raw.point, raw.time);
    raw.pressRouted = true;
    raw.doubleClick = dblClk;
    if (dblClk) {
      state.lastClickMessage = 0;
      message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    } else {
      state.lastClickMessage = message;
      state.lastClickWindow = target->handle;
      state.lastClickHit = hit;
      state.lastClickTime = raw.time;
      state.lastClickPoint = raw.point;
    }
  }
  if (!client) message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;

  msg.hwnd = target->handle;
  msg.message = message;
  if (client) {
    POINT origin = ClientOrigin(target);
    msg.wParam = raw.mouseKeys;
    msg.lParam = PackPoint({raw.point.X - origin.X, raw.point.Y - origin.Y});
  } else {
    msg.wParam = static_cast<WPARAM>(hit);
    msg.lParam = PackPoint(raw.point);
  }

  bool press = raw.kind == RawInput::Kind::MouseButton && raw.down;
  // A press its window never sees (a hook swallowed it, closing a popup; the activation ate it)
  // is not the first half of a double click: the next press is a press of its own.
  auto swallowed = [&] {
    if (press) state.lastClickMessage = 0;
    return false;
  };
  if (HooksInstalled(WH_MOUSE)) {
    MOUSEHOOKSTRUCT info{raw.point, target->handle, static_cast<UINT>(hit), 0};
    if (CallHookChain(WH_MOUSE, HC_ACTION, message, reinterpret_cast<LPARAM>(&info))) return swallowed();
    if (target->destroyed) return false;
  }

  if (press && !capture) {
    Window* top = TopLevelOf(target);
    // A child-style window floating on the desktop (a drop-down list) is never activated: only
    // real top-level windows take activation from a click.
    if (top && top->handle != GetActiveWindow() && !(top->exStyle & WS_EX_NOACTIVATE) && !(top->style & WS_CHILD)) {
      LRESULT answer = SendInternalMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                                     MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
      if (target->destroyed) return false;
      if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT || answer == 0) ActivateWindow(top, WA_CLICKACTIVE);
      if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return swallowed();
      if (target->destroyed) return false;
    }
  }
  if (!capture) {
    SendInternalMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target->handle),
                  MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
  }
  return !target->destroyed;
}

bool RouteKey(RawInput& raw) {
  UINT vk = GenericKey(raw.virtualKey);
  // Keys are routed in the order they came: a press routed here is the one last pressed (a key
  // held down repeats, which presses nothing anew).
  if (raw.down && !raw.previousDown) Input().aloneKey = vk;
  Window* target = WindowFromHandle(GetFocus());
  bool noFocus = target == nullptr;
  if (noFocus) target = WindowFromHandle(GetActiveWindow());
  if (!target) return false;
  // Alt combinations (but not AltGr, which is Alt with Ctrl), Alt itself and F10 are system keys;
  // so are all keys when no window has the focus.
  bool system = noFocus || vk == VK_F10 || vk == VK_MENU || (raw.altDown && !raw.ctrlDown);
  if (!raw.down && vk == VK_MENU) system = true;
  MSG& msg = raw.routedMessage;
  msg.hwnd = target->handle;
  msg.message = raw.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  msg.wParam = vk;
  DWORD flags = 1;
  if (raw.altDown) flags |= static_cast<DWORD>(KF_ALTDOWN) << 16;
  if (raw.previousDown) flags |= static_cast<DWORD>(KF_REPEAT) << 16;
  if (!raw.down) flags |= static_cast<DWORD>(KF_UP) << 16 | static_cast<DWORD>(KF_REPEAT) << 16;
  msg.lParam = static_cast<LPARAM>(static_cast<int32_t>(flags));
  msg.time = raw.time;
  msg.pt = raw.point;
  if (HooksInstalled(WH_KEYBOARD) &&
      CallHookChain(WH_KEYBOARD, HC_ACTION, vk, msg.lParam)) {
    return false;
  }
  return true;
}

// Another program had the keyboard: what was held then was not pressed alone. Nothing to deliver.
bool TakeKeyboardAway() {
  Input().aloneKey = 0;
  return false;
}

// The composition goes to the window with the keys as it is routed, after the keys before it;
// nothing is left to deliver.
bool DeliverComposition(const RawInput& raw) {
  RouteComposition(raw.text);
  return false;
}

// The backend's work runs in its turn, and the input it gives takes its place in the queue;
// nothing is left to deliver.
bool RunRoutedCall(const RawInput& raw) {
  if (!raw.call) return false;
  MessageQueue& q = CurrentQueue();
  const uint64_t outer = std::exchange(q.inputAfterSerial, raw.serial);
  raw.call();
  q.inputAfterSerial = outer;
  return false;
}

// What the message changes in the state GetKeyState reports, applied when it is taken.
void ApplyToSyncState(const RawInput& raw) {
  BYTE* keys = Input().syncKeys;
  switch (raw.kind) {
    case RawInput::Kind::Key:
      ApplyKeyToState(keys, raw.virtualKey, raw.down);
      break;
    case RawInput::Kind::MouseButton:
      ApplyKeyToState(keys, raw.button == MouseButton::Right ? VK_RBUTTON
                             : raw.button == MouseButton::Middle ? VK_MBUTTON : VK_LBUTTON, raw.down);
      break;
    default:
      break;
  }
}

// A slot for the character a key typed, which its message carries in its scan-code field to
// TranslateMessage. Slots go round, and one is given as the message is taken, not as the key
// comes: more keys than slots waited at once in the queue (a line of 260 characters typed while
// the program was busy) and the last of them took over the first ones' slots.
BYTE KeepCharacter(uint32_t character) {
  InputState& state = Input();
  const BYTE slot = state.nextCharacterSlot;
  state.characters[slot] = character == kNoCharacter ? 0 : character;
  state.nextCharacterSlot = slot == 255 ? 1 : slot + 1;
  return slot;
}

// Input a hook took changes the key state when no input waits before it any more.
void ApplySwallowedAtHead(MessageQueue& q) {
  while (!q.input.empty() && q.input.front().swallowed) {
    ApplyToSyncState(q.input.front());
    q.input.pop_front();
  }
}

bool FilterAdmitsInput(UINT filterMin, UINT filterMax) {
  const auto admits = [&](UINT first, UINT last) {
    return (filterMin == 0 && filterMax == 0) || (filterMin <= last && filterMax >= first);
  };
  return admits(WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK) || admits(WM_KEYFIRST, WM_KEYLAST) ||
         admits(WM_MOUSEFIRST, WM_MOUSELAST);
}

}  // namespace

bool TakeInputMessage(MessageQueue& q, HWND filter, UINT filterMin, UINT filterMax, bool remove, MSG* msg) {
  // A look for no input message (for WM_QUIT alone) routes nothing: routed then, the keys behind a
  // click not yet taken went to the control that had the focus before the click gave it to another.
  if (!FilterAdmitsInput(filterMin, filterMax)) return false;
  ApplySwallowedAtHead(q);
  for (size_t i = 0; i < q.input.size();) {
    if (q.input[i].routing || q.input[i].swallowed) {
      ++i;
      continue;
    }
    if (!q.input[i].routed) {
      q.input[i].routing = true;
      RawInput raw = q.input[i];
      raw.routing = false;
      bool keep = raw.kind == RawInput::Kind::Key             ? RouteKey(raw)
                  : raw.kind == RawInput::Kind::KeyboardTaken ? TakeKeyboardAway()
                  : raw.kind == RawInput::Kind::Composition   ? DeliverComposition(raw)
                  : raw.kind == RawInput::Kind::Call          ? RunRoutedCall(raw)
                                                              : RouteMouse(raw);
      // Routing sends messages, and a nested loop may have taken input meanwhile: find the entry
      // again by its serial number.
      auto it = std::find_if(q.input.begin(), q.input.end(), [&](const RawInput& r) { return r.serial == raw.serial; });
      if (it == q.input.end()) return false;
      it->routing = false;
      i = static_cast<size_t>(it - q.input.begin());
      if (!keep) {
        it->routed = it->swallowed = true;
        ApplySwallowedAtHead(q);
        i = 0;
        continue;
      }
      raw.routed = true;
      *it = raw;
    }
    const RawInput& raw = q.input[i];
    if (MessagePassesFilter(raw.routedMessage.message, filterMin, filterMax) &&
        WindowPassesFilter(raw.routedMessage.hwnd, filter)) {
      *msg = raw.routedMessage;
      if (remove) {
        if (raw.kind == RawInput::Kind::Key && raw.character)
          msg->lParam |= static_cast<LPARAM>(KeepCharacter(raw.character)) << 16;
        ApplyToSyncState(raw);
        q.input.erase(q.input.begin() + static_cast<ptrdiff_t>(i));
        ApplySwallowedAtHead(q);
      }
      return true;
    }
    ++i;
  }
  return false;
}

uint32_t CharacterOfKeyMessage(const MSG& msg) {
  InputState& state = Input();
  BYTE slot = static_cast<BYTE>((msg.lParam >> 16) & 0xFF);
  if (slot) return state.characters[slot];
  bool shift = state.syncKeys[VK_SHIFT] & 0x80;
  bool caps = state.syncKeys[VK_CAPITAL] & 0x01;
  bool ctrl = (state.syncKeys[VK_CONTROL] & 0x80) && !(state.syncKeys[VK_MENU] & 0x80);
  if ((state.syncKeys[VK_CONTROL] & 0x80) && (state.syncKeys[VK_MENU] & 0x80)) return 0;
  return UsLayoutCharacter(static_cast<UINT>(msg.wParam), shift, caps, ctrl);
}
