#pragma once
// The colours an edit box takes from the visual style, with the system colours where the style
// gives none. States are those of the Edit class's text part: 1 normal, 4 disabled.

#include "rtl/WinTypes.h"

constexpr int ETS_NORMAL = 1;
constexpr int ETS_DISABLED = 4;

// The fill: the window colour; a disabled edit takes the style's fill colour when it has one.
COLORREF EditBackColorFromTheme(HTHEME theme, int state);
// The style's text colour; else grey text when disabled and window text otherwise.
COLORREF EditTextColorFromTheme(HTHEME theme, int state);
