#pragma once
// Text an input method is composing (a Korean syllable while its letters are typed): the backend
// hands it on with InputComposition (user/InputEvents.h), in order with the keys. The window with
// the keys hears WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION (GCS_COMPSTR) each time the text
// changes, and WM_IME_ENDCOMPOSITION once it is committed or dropped; the committed text follows as
// typed characters (WM_CHAR), before the key that ended the composition. A window that leaves
// these messages to DefWindowProc gets the platform's composition window: the text underlined,
// in the window's font, over its caret, as the platform's input methods show it for programs that
// draw none themselves (every edit of the program does so).

#include <string>

#include "rtl/WinTypes.h"

// The text being composed for `window`, UTF-8; "" when none is.
std::string ImeCompositionText(HWND window);

// For the window manager: hands the composition on to the window with the keys ("" ends it), as
// input is routed; the default handling of the WM_IME_ messages; the end of the user library.
void RouteComposition(const std::string& text);
void DefaultImeComposition(HWND window, UINT message, LPARAM lParam);
void ImeCompositionEnd();
