// The bar unit's drawing routines: clip backups, solid and tiled fills, frames, drop arrows, the
// size grip and the bars' fonts. Every GDI object made here is released on every path.

#include <algorithm>
#include <cstring>

#include "gdi/UxTheme.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarEditTheme.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "user/Rects.h"

namespace {

// Paints bar parts straight onto a caller's DC and works out the colours, arrow sizes and fonts
// they need. No state is kept between calls, so whatever a routine changes on the DC has to be put
// back through its partner: BackupClipRegion with RestoreClipRegionBackup, OffsetDCToPlaceOrigin
// with RestoreWindowOrg. FillAreaSolidOrTiled hands bitmap fills to TileBitmap, which brackets its
// own clipping with the first pair. DrawItemArrowInRect only picks a size for DrawItemArrowSized,
// which draws through FillPolygonWithColors.
constexpr int EP_EDITTEXT = 1;

// Floor division, so that tiles left of or above the origin land on the right cell (division
// towards zero would leave the strip left of a negative origin empty).
Integer FloorDiv(Integer A, Integer B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0)) ? 1 : 0); }

// A temporary DC with its own bitmap, freed with the object.
struct TScratchDC {
  TScratchDC(HDC Reference, Integer Width, Integer Height) {
    dc = CreateCompatibleDC(Reference);
    // Made compatible with Reference, not with the new dc: a fresh memory DC holds a monochrome
    // bitmap, so asking it would give a monochrome result.
    bitmap = CreateCompatibleBitmap(Reference, Width, Height);
    previous = SelectObject(dc, bitmap);
  }
  // Takes ownership of Bitmap: the destructor deletes it, so the caller must not.
  TScratchDC(HDC Reference, HBITMAP Bitmap) : bitmap(Bitmap) {
    dc = CreateCompatibleDC(Reference);
    previous = SelectObject(dc, bitmap);
  }
  ~TScratchDC() {
    // The bitmap has to leave the DC first, as GDI does not delete a bitmap that is still
    // selected.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // A copy would delete the same DC and bitmap a second time.
  TScratchDC(const TScratchDC&) = delete;
  TScratchDC& operator=(const TScratchDC&) = delete;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ previous;
};

}  // namespace

// SelectObject returns the object it replaces, so the one deleted is whatever was selected until
// now. APrevious must be the handle saved when that object was selected.
void SelectBackAndDelete(HDC DC, HGDIOBJ APrevious) { DeleteObject(SelectObject(DC, APrevious)); }

// ALastIndex is the last valid index, not the count: a triangle passes 2 and Polygon gets 3
// points. Polygon closes the figure itself.
void FillPolygonWithColors(HDC DC, const POINT* APoints, Integer ALastIndex, TColor AFillColor, TColor APenColor) {
  HGDIOBJ previousPen = SelectObject(DC, CreatePen(PS_SOLID, 1, ColorToRGB(APenColor)));
  HGDIOBJ previousBrush = SelectObject(DC, CreateSolidBrush(ColorToRGB(AFillColor)));
  Polygon(DC, APoints, ALastIndex + 1);
  SelectBackAndDelete(DC, previousBrush);
  SelectBackAndDelete(DC, previousPen);
}

Integer BackupClipRegion(HDC DC, HRGN& ARegion, bool& AExisted) {
  // GetClipRgn copies into an existing region, so an empty one is made first. It returns 1 only
  // when the DC has a clip region; 0 (none) and -1 (failure) both leave AExisted false. Each
  // backup needs its restore, which frees the region.
  ARegion = CreateRectRgn(0, 0, 0, 0);
  Integer result = GetClipRgn(DC, ARegion);
  AExisted = result == 1;
  return result;
}

void RestoreClipRegionBackup(HDC DC, HRGN& ARegion, bool AExisted) {
  // A null region removes clipping altogether, which is the state to return to when there was
  // none. SelectClipRgn works on a copy, so the backup can be freed right after.
  SelectClipRgn(DC, AExisted ? ARegion : nullptr);
  FreeGDIHandle(ARegion);
}

void AddRectToClip(HDC DC, const TRect& R) {
  HRGN region = CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
  ExtSelectClipRgn(DC, region, RGN_OR);
  DeleteObject(region);
}

// The top and bottom strips take the full frame width, the side strips only the content's height,
// so the four never overlap. Frame (0,0,100,50) with content (3,3,97,47) excludes rows 0-2 and
// 47-49, then columns 0-2 and 97-99 between them.
void ExcludeFrameBandFromClip(TkvCanvas* ACanvas, const TRect& AFrame, const TRect& AContent) {
  ACanvas->ClipOutRect(TRect(AFrame.Left, AFrame.Top, AFrame.Right, AContent.Top));
  ACanvas->ClipOutRect(TRect(AFrame.Left, AContent.Bottom, AFrame.Right, AFrame.Bottom));
  ACanvas->ClipOutRect(TRect(AFrame.Left, AContent.Top, AContent.Left, AContent.Bottom));
  ACanvas->ClipOutRect(TRect(AContent.Right, AContent.Top, AFrame.Right, AContent.Bottom));
}

void OffsetDCToPlaceOrigin(TCustomForm* AForm, TControl* AControl, HDC DC, TPoint& APrevOrigin, TRect& R) {
  TPoint previous;
  GetWindowOrgEx(DC, &previous);
  // Stored before the early return, so RestoreWindowOrg is valid even when the form or control is
  // nil and nothing moved.
  APrevOrigin = previous;
  if (!AForm || !AControl) return;
  const TPoint controlOrigin = AControl->ClientToScreen(TPoint(0, 0));
  const TPoint formOrigin = AForm->ClientToScreen(TPoint(0, 0));
  const Integer dx = controlOrigin.X - formOrigin.X, dy = controlOrigin.Y - formOrigin.Y;
  // Origin and R move by the same amount, so R still covers the same pixels but is now expressed
  // relative to the form. For a control at (30,40) in the form, R (0,0,10,10) becomes
  // (30,40,40,50) and an origin of (0,0) becomes (30,40).
  SetWindowOrgEx(DC, previous.X + dx, previous.Y + dy, nullptr);
  OffsetRect(&R, dx, dy);
}

void RestoreWindowOrg(HDC DC, const TPoint& APrevOrigin) { SetWindowOrgEx(DC, APrevOrigin.X, APrevOrigin.Y, nullptr); }

void FillWith(HDC DC, const TRect& R, HBRUSH ABrush) {
  RECT r = R;
  FillRect(DC, &r, ABrush);
}

void FrameWith(HDC DC, const TRect& R, HBRUSH ABrush) {
  RECT r = R;
  FrameRect(DC, &r, ABrush);
}

void FillAreaSolidOrTiled(HDC DC, const TRect& R, const TRect& AOrigin, TBitmap* ABitmap, TColor AColor,
                          HBRUSH ABrush) {
  // Precedence is bitmap, then brush, then colour. ABrush stays the caller's; only the brush made
  // from AColor is deleted here.
  if (ABitmap && !ABitmap->GetEmpty()) {
    TileBitmap(DC, R, AOrigin, ABitmap);
    return;
  }
  RECT r = R;
  if (ABrush) {
    FillRect(DC, &r, ABrush);
    return;
  }
  HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
  FillRect(DC, &r, brush);
  DeleteObject(brush);
}

// R is the area to paint; AOrigin is the same area in the coordinates of the tile grid, so
// neighbouring areas with matching origins join without a seam.
void TileBitmap(HDC DC, const TRect& R, const TRect& AOrigin, TBitmap* ABitmap) {
  if (!ABitmap || ABitmap->GetEmpty() || AOrigin.Width() <= 0 || AOrigin.Height() <= 0) return;
  const Integer width = ABitmap->GetWidth(), height = ABitmap->GetHeight();
  HRGN saved;
  bool existed;
  BackupClipRegion(DC, saved, existed);
  // Edge tiles are blitted whole and stick out of R; this cuts them off while still respecting the
  // clip already set.
  IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
  HDC source = ABitmap->GetCanvas()->GetHandle();
  // The far edges are exclusive, hence the -1. With 16-pixel tiles, AOrigin from 20 to 50 and
  // R.Left 100, columns 1 to 3 are drawn at x = 96, 112 and 128, and the clip trims both ends.
  for (Integer row = FloorDiv(AOrigin.Top, height); row <= FloorDiv(AOrigin.Bottom - 1, height); ++row)
    for (Integer column = FloorDiv(AOrigin.Left, width); column <= FloorDiv(AOrigin.Right - 1, width); ++column)
      BitBlt(DC, R.Left - AOrigin.Left + column * width, R.Top - AOrigin.Top + row * height, width, height, source,
             0, 0, SRCCOPY);
  RestoreClipRegionBackup(DC, saved, existed);
}

void BlendAreaWithBtnFace(HDC DC, const TRect& R) { BlendCheckerOverDC(DC, R, clBtnFace, 0, 170, 20, 2); }

void FrameWithHighlightColor(HDC DC, const TRect& R) {
  RECT r = R;
  FrameRect(DC, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
}

void DrawDoubleSysColorFrame(HDC DC, const TRect& R, Integer ASysColorIndex) {
  // A system brush belongs to Windows and is not deleted.
  HBRUSH brush = GetSysColorBrush(ASysColorIndex);
  RECT r = R;
  FrameRect(DC, &r, brush);
  InflateRect(&r, -1, -1);
  FrameRect(DC, &r, brush);
}

// Paints pixels whose x + y is even, so the dots of both rings form one checkerboard. Unlike
// DrawFocusRect this does not invert, and a second call does not erase the first.
void DrawDoubleFocusRect(HDC DC, const TRect& R) {
  const COLORREF ink = ColorToRGB(clBtnText);
  auto frame = [&](const TRect& f) {
    for (Integer x = f.Left; x < f.Right; ++x) {
      if ((x + f.Top) % 2 == 0) SetPixelV(DC, x, f.Top, ink);
      if ((x + f.Bottom - 1) % 2 == 0) SetPixelV(DC, x, f.Bottom - 1, ink);
    }
    for (Integer y = f.Top; y < f.Bottom; ++y) {
      if ((f.Left + y) % 2 == 0) SetPixelV(DC, f.Left, y, ink);
      if ((f.Right - 1 + y) % 2 == 0) SetPixelV(DC, f.Right - 1, y, ink);
    }
  };
  frame(R);
  frame(TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1));
}

void WorkAreaAtPoint(const TPoint& P, TRect& AWorkArea) {
  MONITORINFO info;
  // GetMonitorInfo fails unless the size is filled in beforehand.
  info.cbSize = sizeof(info);
  GetMonitorInfo(MonitorFromPoint(P, MONITOR_DEFAULTTONEAREST), &info);
  AWorkArea = info.rcWork;
}

TColor BrushColor(HBRUSH ABrush, TColor ADefault) {
  // Windows lets a system colour index plus one stand in for a brush handle: 6 means COLOR_WINDOW,
  // index 5. Such values are no GDI objects and must be sorted out before the handle is read; a
  // null brush gives ADefault.
  const uintptr_t code = reinterpret_cast<uintptr_t>(ABrush);
  if (code >= 1 && code <= SYS_COLOR_COUNT) return static_cast<TColor>(GetSysColor(static_cast<int>(code - 1)));
  LOGBRUSH brush{};
  return ABrush && ReadLogBrush(ABrush, brush) ? static_cast<TColor>(brush.lbColor) : ADefault;
}

void DrawItemArrowSized(HDC DC, const TRect& R, Integer ADirection, TColor AColor, bool AEnabled, bool ASelected,
                        bool AFlat, Integer ASize) {
  // The arrow is s pixels deep and 2s - 1 wide at its base, an odd width that ends in a one-pixel
  // tip. For s = 3 in a 20 by 20 rectangle, a down arrow spans x 7 to 11 and y 8 to 10. Any
  // direction but 1 points right.
  const Integer s = ASize;
  const bool down = ADirection == 1;
  // Only clDefault is resolved by state; an explicit colour is used even for a disabled arrow.
  if (AColor == clDefault) {
    if (!AEnabled)
      AColor = clBtnShadow;
    else if (!ASelected)
      AColor = clBtnText;
    else
      AColor = ColorToRGB(clBtnFace) == 0xFFFFFF ? clBtnFace : clHighlightText;
  }
  POINT p[3];
  Integer x, y;
  if (down) {
    x = (R.Left + R.Right - 2 * s + 1) / 2;
    y = (R.Top + R.Bottom - s) / 2;
    p[0] = {x, y};
    p[1] = {x + 2 * s - 2, y};
    p[2] = {x + s - 1, y + s - 1};
  } else {
    x = (R.Left + R.Right - s) / 2;
    y = (R.Top + R.Bottom - 2 * s + 1) / 2;
    p[0] = {x, y};
    p[1] = {x, y + 2 * s - 2};
    p[2] = {x + s - 1, y + s - 1};
  }
  FillPolygonWithColors(DC, p, 2, AColor, AColor);
  if (AEnabled || AFlat) return;
  // An engraved edge below the greyed arrow.
  HGDIOBJ previous = SelectObject(DC, CreatePen(PS_SOLID, 1, ColorToRGB(clBtnHighlight)));
  if (down) {
    // LineTo leaves out its end point, so the two strokes run just outside the slanted edge
    // without touching the arrow itself.
    MoveToEx(DC, x + s, y + s - 1, nullptr);
    LineTo(DC, x + 2 * s - 1, y);
    MoveToEx(DC, x + s, y + s, nullptr);
    LineTo(DC, x + 2 * s, y);
  } else {
    MoveToEx(DC, x + s - 1, y + s, nullptr);
    LineTo(DC, x, y + 2 * s - 1);
    MoveToEx(DC, x + s, y + s, nullptr);
    LineTo(DC, x, y + 2 * s);
  }
  SelectBackAndDelete(DC, previous);
}

void DrawItemArrowInRect(HDC DC, const TRect& R, Integer ADirection, TColor AColor, bool AEnabled, bool ASelected,
                         bool AFlat) {
  // The fixed margin sets the base: a down arrow in a width of 15 gives f = 7 and s = 4, a base of
  // 7. Narrow rectangles would reach zero or less, so the size never drops below 3.
  Integer f = ADirection == 1 ? R.Width() - 8 : R.Height() - 6;
  Integer s = (f % 2 != 0) ? (f - 1) / 2 + 1 : (f - 1) / 2;
  DrawItemArrowSized(DC, R, ADirection, AColor, AEnabled, ASelected, AFlat, std::max(3, s));
}

void DrawMaskedSizeGrip(HDC DC, const TRect& R) {
  const Integer w = R.Width(), h = R.Height();
  if (w <= 0 || h <= 0) return;
  TScratchDC copy(DC, w, h);
  // The grip is combined with what is already on the DC, off screen, and reaches it in one final
  // blit.
  BitBlt(copy.dc, 0, 0, w, h, DC, R.Left, R.Top, SRCCOPY);
  TScratchDC grip(DC, w, h);
  RECT gripRect{0, 0, w, h};
  DrawFrameControl(grip.dc, &gripRect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  // The mask: the grip's face is background (white), its marks foreground (black).
  TScratchDC mask(DC, CreateBitmap(w, h, 1, 1, nullptr));
  // Blitting colour to monochrome turns pixels of the source DC's background colour white and all
  // others black, so this must be set before the mask is filled.
  SetBkColor(grip.dc, ColorToRGB(clBtnFace));
  BitBlt(mask.dc, 0, 0, w, h, grip.dc, 0, 0, SRCCOPY);
  // The mask's white must read as white again on the colour DCs.
  SetBkColor(grip.dc, RGB(255, 255, 255));
  SetTextColor(grip.dc, RGB(0, 0, 0));
  // Clear the copy where the marks go, keep the marks only in the grip, then combine.
  BitBlt(copy.dc, 0, 0, w, h, mask.dc, 0, 0, MERGEPAINT);
  // MERGEPAINT has turned the copy white under the marks; ORing the mask in here turns the grip
  // white everywhere else.
  BitBlt(grip.dc, 0, 0, w, h, mask.dc, 0, 0, SRCPAINT);
  // White is neutral in an AND, so each pixel comes from the side that is not white there: marks
  // from the grip, the rest from the copy.
  BitBlt(copy.dc, 0, 0, w, h, grip.dc, 0, 0, SRCAND);
  BitBlt(DC, R.Left, R.Top, w, h, copy.dc, 0, 0, SRCCOPY);
}

TColor ToolbarThemeColor() {
  COLORREF fill;
  if (HTHEME theme = ObtainTheme(totToolBar); theme && GetThemeColor(theme, 0, 0, TMT_FILLCOLOR, &fill) == S_OK)
    return static_cast<TColor>(fill);
  return clBtnFace;
}

Integer EditThemeStateOf(TqzBarItemControl* AControl) { return AControl->IsEnabled() ? ETS_NORMAL : ETS_DISABLED; }

TColor EditBackColorFromTheme(HTHEME ATheme, Integer AState) {
  COLORREF colour;
  // The theme is asked only for the disabled state.
  if (AState == ETS_DISABLED && GetThemeColor(ATheme, EP_EDITTEXT, AState, TMT_FILLCOLOR, &colour) == S_OK)
    return static_cast<TColor>(colour);
  return static_cast<TColor>(GetSysColor(COLOR_WINDOW));
}

TColor EditTextColorFromTheme(HTHEME ATheme, Integer AState) {
  COLORREF colour;
  if (GetThemeColor(ATheme, EP_EDITTEXT, AState, TMT_TEXTCOLOR, &colour) == S_OK) return static_cast<TColor>(colour);
  return static_cast<TColor>(GetSysColor(AState == ETS_DISABLED ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
}

// The caller owns the returned font and has to delete it.
HFONT CreateSmallCaptionFont(TFont* AFont, bool AKeepSystemFont) {
  NONCLIENTMETRICS metrics;
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
  LOGFONT font = metrics.lfSmCaptionFont;
  if (!AKeepSystemFont) {
    // Negative heights count character pixels, so the minimum means at least 11: -9 becomes -11,
    // -15 stays.
    font.lfHeight = std::min<LONG>(font.lfHeight, -11);
    if (AFont) {
      std::strncpy(font.lfFaceName, AFont->GetName().c_str(), LF_FACESIZE - 1);
      // strncpy adds no terminator when the name fills the space.
      font.lfFaceName[LF_FACESIZE - 1] = '\0';
    }
  }
  return CreateFontIndirect(&font);
}

void AssignBarFont(TFont* ASource, TFont* ATarget, bool AUseIconTitleHeight) {
  // The target takes the source's face only; its colour stays its own.
  LOGFONT font;
  // Copies the whole description, including weight, style and height; the height is replaced only
  // when the icon title's is asked for.
  GetObject(ASource->GetHandle(), sizeof(font), &font);
  if (AUseIconTitleHeight) {
    LOGFONT iconTitle;
    SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof(iconTitle), &iconTitle, 0);
    font.lfHeight = std::min<LONG>(iconTitle.lfHeight, -11);
  }
  ATarget->SetHandle(CreateFontIndirect(&font));
}
