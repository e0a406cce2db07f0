#pragma once
// The colours and states of the edit theme's text part as the themed look of the bars' edits
// uses them, with the system colours where the theme gives none.

#include "rtl/Types.h"
#include "rtl/WinTypes.h"

class TqzBarItemControl;

// States of the edit theme's text part.
inline constexpr Integer ETS_NORMAL = 1;
inline constexpr Integer ETS_DISABLED = 4;

// Normal for an enabled item control, disabled otherwise.
Integer EditThemeStateOf(TqzBarItemControl* AControl);
// The fill: the window colour; a disabled edit takes the theme's fill colour when it has one.
TColor EditBackColorFromTheme(HTHEME ATheme, Integer AState);
// The theme's text colour; else grey text when disabled and window text otherwise.
TColor EditTextColorFromTheme(HTHEME ATheme, Integer AState);
