#pragma once
// What a change of an item or of one of its links asks of the control that shows the link, beside
// the control's own reactions.

class TqzBarItemControl;

// Drops the control's rendered glyph and, with AWidths, the widths it measured for its view levels.
void ResetControlLayoutCache(TqzBarItemControl* AControl, bool AWidths);
