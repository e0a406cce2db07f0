#pragma once
// The non-client area of the bars' sizable drop-down lists: a thin frame and a grip band at the
// top or bottom edge, with a size grip at the corner's end and a small close button at the other,
// both themed while visual styles are in use.

#include "rtl/Types.h"
#include "toolkit/bars/qzBar.h"

// The caption-button height plus one, or the horizontal scroll bar's height plus three when that
// is not smaller.
Integer GripBandHeight();
// A right corner when the edit starts left of the drop-down's right edge, a bottom corner when
// the drop-down reaches below the edit.
TqzGripCorner GripCornerOf(const TRect& AEditRect, const TRect& ADropDownRect);
// The sizing hit-test code of the corner (HTTOPLEFT ... HTBOTTOMRIGHT).
Integer HitTestOfCorner(TqzGripCorner ACorner);

// The classic size grip, mirrored for the corner, at the corner's end of R; R becomes the grip's
// rectangle.
void DrawClassicSizeGrip(HDC DC, TRect& R, TqzGripCorner ACorner);
// The close button at the other end of the band R; R becomes the button's rectangle.
void DrawGripBandCloseButton(HDC DC, TRect& R, bool AHighlighted, TqzGripCorner ACorner, bool AFlat, bool APressed);
// The same two with visual styles: the scroll bar's size box (two pixels larger each way than the
// theme's part) and the window's small close button, drawn by the theme.
TSize ThemedGripSize();
TSize ThemedCloseButtonSize();
void DrawThemedSizeGrip(HDC DC, TRect& R, TqzGripCorner ACorner);
void DrawThemedCloseButton(HDC DC, TRect& R, bool AHot, TqzGripCorner ACorner, bool APressed);
// Frame and grip band of the window; the grip's and the close button's rectangles come back in
// screen coordinates (both empty for a window that is not sizable, which gets the frame only).
// The grip band, its dividing line included, is AGripHeight high; AThemed draws the grip and the
// close button of the theme (the themed look), else the classic ones.
void DrawDropDownWindowFrame(HWND AWnd, bool ASizable, bool AFlat, TqzGripCorner ACorner, TRect& AGripRect,
                             TRect& ACloseButtonRect, bool AHot, bool ADown,
                             Integer AGripHeight = GripBandHeight(), bool AThemed = false);
