/*
 * Answers an edit box's colours from the visual style through GetThemeColor, reading colour only
 * on S_OK because it starts uninitialised, and takes GetSysColor's answer in the other cases.
 */
#include "gdi/ThemeEditColors.h"

#include "gdi/SysColors.h"
#include "gdi/UxTheme.h"

namespace {

constexpr int EP_EDITTEXT = 1;

}  // namespace

COLORREF EditBackColorFromTheme(HTHEME theme, int state) {
  COLORREF colour;
  if (state == ETS_DISABLED && GetThemeColor(theme, EP_EDITTEXT, state, TMT_FILLCOLOR, &colour) == S_OK) return colour;
  return GetSysColor(COLOR_WINDOW);
}

COLORREF EditTextColorFromTheme(HTHEME theme, int state) {
  COLORREF colour;
  if (GetThemeColor(theme, EP_EDITTEXT, state, TMT_TEXTCOLOR, &colour) == S_OK) return colour;
  return GetSysColor(state == ETS_DISABLED ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
}
