#pragma once
// Events of the SDL backend's own that come later (internal to the backend): a second look at a
// window (whether the window manager iconified it, where it keeps it), a request asked again.

#include <SDL.h>

#include "rtl/WinTypes.h"

// Has SDL's timer thread push an event of `type` for the window in `ms` milliseconds.
void PushLater(Uint32 type, HWND handle, Uint32 ms);
