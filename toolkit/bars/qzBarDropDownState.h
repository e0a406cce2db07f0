#pragma once
// Whether the bars have an item's drop-down open: what the ribbon asks before it lights up or
// switches tabs under the mouse.

#include "rtl/Types.h"

class TCustomqzBarControl;
class TqzBarItemControl;

// Another popup than ABarControl is open: the selected item of the active bar window (or, with
// none, of the open quick-customizing window) has its drop-down open, or that window is a popup
// opened from another bar window. With ACheckMouse an open drop-down counts only while the mouse
// is outside the item that opened it.
bool IsOtherPopupOpen(TCustomqzBarControl* ABarControl, bool ACheckMouse);
// The control's bounds in its bar window, in screen coordinates.
void ItemControlScreenBounds(TqzBarItemControl* AControl, TRect& R);
