#pragma once
// Steps of a modal script (ModalScript.h) that work a window by keys, as a person without a mouse.

#include <functional>

#include "ModalScript.h"
#include "backend/ScriptedInput.h"
#include "user/Focus.h"
#include "vcl/Controls.h"

using TStep = TModalScript::TStep;

// A step that presses a key once.
inline TStep Press(UINT Key, UINT Modifiers = 0) {
  return [=] {
    ScriptKeyPress(Key, Modifiers);
    return true;
  };
}

// A step that presses Key until Done holds (asked again after each press is handled).
inline TStep PressUntil(UINT Key, std::function<bool()> Done) {
  return [=] {
    if (Done()) return true;
    ScriptKeyPress(Key);
    return false;
  };
}

inline bool FocusIn(TWinControl* Control) {
  const HWND focus = GetFocus();
  return focus == Control->GetHandle() || IsChild(Control->GetHandle(), focus);
}

// The last step of a script whose keys should close Window: it waits for that, so a window the
// keys left open fails the test (the script closes it) instead of holding the test for ever. A
// window that closed ends its loop before this step is asked.
inline TStep Closed(TWinControl* Window) {
  return [=] { return !Window->GetVisible(); };
}
