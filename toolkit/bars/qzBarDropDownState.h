#pragma once
// Whether the bars have an item's drop-down open: what the ribbon asks before it lights up or
// switches tabs under the mouse.

// An item of the active chain of bar windows has its drop-down open (a menu, a list, a picker).
bool IsOtherPopupOpen();
