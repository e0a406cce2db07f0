#pragma once
// The style bits of a control's window: its procedure reads them afresh on every message, since
// SetWindowLong may change them at any time.

#include "user/User.h"

inline DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
