#pragma once
// SDL's keys as virtual-key codes (internal to the SDL2 backend).

#include <SDL.h>

#include "rtl/WinTypes.h"

// 0 for a key the platform has no code for. Keys are taken by their position (scancode) for
// letters and digits, as the platform's virtual keys follow the US layout's positions; a
// modifier's place that the layout gives another key is that key.
UINT VirtualKeyOf(const SDL_Keysym& key);
// The virtual key of an X keysym, for a key an input method makes up (the BackSpace a Vietnamese
// engine sends to take back what it typed): letters and digits, and the keys that type no
// character or a control character; 0 for any other.
UINT VirtualKeyOfX11Keysym(unsigned long keysym);
