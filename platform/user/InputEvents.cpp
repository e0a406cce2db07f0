// Input as a backend or a test hands it over: it is noted in the device state at once and queued
// for routing when a loop takes it.

#include "user/InputEvents.h"

#include <algorithm>
#include "user/NativeDesktop.h"
#include "user/ProgramEnd.h"

#include "user/Clock.h"
#include "user/Input.h"
#include "user/Focus.h"
#include "user/InputState.h"
#include "user/MessageQueue.h"
#include "user/Painting.h"
#include "user/WindowInternals.h"
#include "user/WindowPos.h"
#include "user/VirtualKeys.h"
#include "gdi/TextLayout.h"

namespace {

void Queue(RawInput raw, UINT kind) {
  MessageQueue& q = CurrentQueue();
  raw.time = static_cast<DWORD>(CurrentClock().Now());
  raw.serial = q.nextInputSerial++;
  // Moves that nobody looked at yet collapse into the latest one, as the platform does.
  if (raw.kind == RawInput::Kind::MouseMove && !q.input.empty()) {
    RawInput& last = q.input.back();
    if (last.kind == RawInput::Kind::MouseMove && !last.routed && !last.routing) {
      raw.serial = last.serial;
      last = raw;
      q.ArrivedHere(kind);
      return;
    }
  }
  auto place = q.input.end();
  if (q.inputAfterSerial) {
    place = std::find_if(q.input.begin(), q.input.end(),
                         [&](const RawInput& entry) { return entry.serial == q.inputAfterSerial; });
    if (place != q.input.end()) {
      ++place;
      q.inputAfterSerial = raw.serial;
    }
  }
  q.input.insert(place, raw);
  q.ArrivedHere(kind);
}

// True when the input has to wait behind a pause; `deliver` gives it again when its time comes.
bool HeldBack(std::function<void()> deliver) {
  MessageQueue& q = CurrentQueue();
  if (q.deliveringHeld || (q.pendingPause == 0 && q.held.empty())) return false;
  if (q.held.empty()) q.heldSince = CurrentClock().Now();
  q.held.push_back({q.pendingPause, std::move(deliver)});
  q.pendingPause = 0;
  return true;
}

UINT ButtonKey(MouseButton button) {
  switch (button) {
    case MouseButton::Right: return VK_RBUTTON;
    case MouseButton::Middle: return VK_MBUTTON;
    default: return VK_LBUTTON;
  }
}

void QueueMouseMove(POINT screen, bool away) {
  WakeParkedTimers();
  InputState& state = Input();
  state.cursorX = screen.X;
  state.cursorY = screen.Y;
  state.pointerAway = away;
  RawInput raw;
  raw.kind = RawInput::Kind::MouseMove;
  raw.point = screen;
  raw.away = away;
  raw.mouseKeys = MouseKeyFlags();
  Queue(raw, QS_MOUSEMOVE);
}

}  // namespace

void InputMouseMove(POINT screen) {
  if (HeldBack([=] { InputMouseMove(screen); })) return;
  QueueMouseMove(screen, false);
}

void InputMouseAway(POINT screen) {
  if (HeldBack([=] { InputMouseAway(screen); })) return;
  QueueMouseMove(screen, true);
}

void InputMouseButton(POINT screen, MouseButton button, bool down) {
  if (HeldBack([=] { InputMouseButton(screen, button, down); })) return;
  WakeParkedTimers();
  InputState& state = Input();
  state.cursorX = screen.X;
  state.cursorY = screen.Y;
  state.pointerAway = false;
  ApplyKeyToState(state.asyncKeys, ButtonKey(button), down);
  RawInput raw;
  raw.kind = RawInput::Kind::MouseButton;
  raw.point = screen;
  raw.button = button;
  raw.down = down;
  raw.mouseKeys = MouseKeyFlags();
  Queue(raw, QS_MOUSEBUTTON);
}

void InputMouseWheel(POINT screen, int delta) {
  if (HeldBack([=] { InputMouseWheel(screen, delta); })) return;
  WakeParkedTimers();
  InputState& state = Input();
  state.cursorX = screen.X;
  state.cursorY = screen.Y;
  state.pointerAway = false;
  RawInput raw;
  raw.kind = RawInput::Kind::MouseWheel;
  raw.point = screen;
  raw.wheelDelta = delta;
  raw.mouseKeys = MouseKeyFlags();
  Queue(raw, QS_MOUSEBUTTON);
}

void InputKey(UINT virtualKey, bool down, uint32_t character) {
  if (HeldBack([=] { InputKey(virtualKey, down, character); })) return;
  InputState& state = Input();
  RawInput raw;
  raw.kind = RawInput::Kind::Key;
  raw.virtualKey = virtualKey & 0xFF;
  raw.down = down;
  raw.previousDown = (state.asyncKeys[raw.virtualKey] & 0x80) != 0;
  ApplyKeyToState(state.asyncKeys, raw.virtualKey, down);
  raw.altDown = (state.asyncKeys[VK_MENU] & 0x80) != 0;
  raw.ctrlDown = (state.asyncKeys[VK_CONTROL] & 0x80) != 0;
  GetCursorPos(&raw.point);
  // The character waits with its key; it gets a slot as the key's message is taken (TakeInputMessage).
  if (down) raw.character = character;
  Queue(raw, QS_KEY);
}

void InputText(std::string_view utf8) {
  for (char32_t c : DecodeUtf8(utf8)) {
    InputKey(VK_PACKET, true, static_cast<uint32_t>(c));
    InputKey(VK_PACKET, false);
  }
}

void InputComposition(const std::string& utf8) {
  if (HeldBack([=] { InputComposition(utf8); })) return;
  RawInput raw;
  raw.kind = RawInput::Kind::Composition;
  raw.text = utf8;
  Queue(raw, QS_KEY);
}

void InputRoutedCall(std::function<void()> call) {
  if (HeldBack([=] { InputRoutedCall(call); })) return;
  RawInput raw;
  raw.kind = RawInput::Kind::Call;
  raw.call = std::move(call);
  Queue(raw, QS_KEY);
}

void InputKeyboardTaken() {
  if (HeldBack([] { InputKeyboardTaken(); })) return;
  RawInput raw;
  raw.kind = RawInput::Kind::KeyboardTaken;
  Queue(raw, QS_KEY);
}

void InputKeyLetGoElsewhere(UINT virtualKey) {
  InputState& state = Input();
  ApplyKeyToState(state.asyncKeys, virtualKey, false);
  ApplyKeyToState(state.syncKeys, virtualKey, false);
  if (state.aloneKey == GenericKey(virtualKey)) state.aloneKey = 0;
}

void InputKeyHeldFromElsewhere(UINT virtualKey) {
  InputState& state = Input();
  ApplyKeyToState(state.asyncKeys, virtualKey, true);
  ApplyKeyToState(state.syncKeys, virtualKey, true);
  // In order with the keys: a lone Alt still waiting in the queue stays one.
  InputKeyboardTaken();
}

void InputPause(uint32_t milliseconds) { CurrentQueue().pendingPause += milliseconds; }

void InputDropHeld() {
  MessageQueue& q = CurrentQueue();
  q.held.clear();
  q.pendingPause = 0;
}

void DeliverDueHeldInput(MessageQueue& q) {
  if (q.deliveringHeld) return;
  q.deliveringHeld = true;
  while (!q.held.empty() && CurrentClock().Now() >= q.heldSince + q.held.front().delay) {
    std::function<void()> deliver = std::move(q.held.front().deliver);
    q.held.pop_front();
    q.heldSince = CurrentClock().Now();
    deliver();
  }
  q.deliveringHeld = false;
}

uint64_t NextHeldInputDue(const MessageQueue& q) {
  return q.held.empty() ? UINT64_MAX : q.heldSince + q.held.front().delay;
}

void InputActivateWindow(HWND window) {
  Window* w = WindowFromHandle(window);
  if (!w || !w->IsTopLevel() || !WindowOfCurrentThread(w)) return;
  // An iconic window asked to come forward (from the task bar or a pager, or mapped again by
  // another program) comes back first, as the task bar restores it, with a modal window over it:
  // now, so that it is activated as a window on the screen, whose activation gives its control the
  // keys (activated iconic, it would keep them from every control, and once back it is active
  // already). The desktop's word of the restore, on its way, finds it restored.
  WindowGuard guard(w);
  if (w->style & WS_MINIMIZE) {
    SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    if (w->destroyed) return;
  }
  // The desktop offered the focus to a window a modal window disables: the modal window takes it.
  if (!w->Enabled() && ActivateEnabledPopup(w)) return;
  ActivateWindow(w, WA_ACTIVE);
}

void InputDeactivateApp() { SetActiveWindow(nullptr); }

void InputCloseWindow(HWND window) {
  NoteCloseRequest(window, "the window manager's close");
  PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void InputNativeWindowLost(HWND window) {
  Window* w = WindowFromHandle(window);
  if (!w || !w->IsTopLevel() || !w->nativeCreated) return;
  NativeWindowLost(w);
  // A window the program had hidden meanwhile is left to the program; menus and hints, which
  // the window manager never closes, just show on their new native windows.
  if (!w->Visible() || IsPopupLike(w)) return;
  NoteCloseRequest(window, "another program destroyed the window");
  InputCloseWindow(window);
}

void InputMinimizeWindow(HWND window, bool minimized) {
  Window* w = WindowFromHandle(window);
  if (!w || !w->IsTopLevel() || !w->Visible() || !WindowOfCurrentThread(w)) return;
  // A second restore would activate the window again once it is back, over the modal window that
  // disables it.
  bool willBe = (w->style & WS_MINIMIZE) != 0;
  {
    MessageQueue& q = CurrentQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    for (const MSG& m : q.posted) {
      if (m.hwnd == window && m.message == WM_SYSCOMMAND && (m.wParam == SC_MINIMIZE || m.wParam == SC_RESTORE))
        willBe = m.wParam == SC_MINIMIZE;
    }
  }
  if (willBe != minimized) PostMessage(window, WM_SYSCOMMAND, minimized ? SC_MINIMIZE : SC_RESTORE, 0);
}

void InputWindowMoved(HWND window, const RECT& rect) {
  Window* w = WindowFromHandle(window);
  if (!w || !w->IsTopLevel() || w->windowRect == rect) return;
  SetWindowPos(window, nullptr, rect.Left, rect.Top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void InputExposeWindow(HWND window) {
  Window* w = WindowFromHandle(window);
  if (!w || !w->surface) return;
  w->surface->dirty = {0, 0, w->surface->width, w->surface->height};
  PresentDirtySurfaces();
}
