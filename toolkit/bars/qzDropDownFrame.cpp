// Drawing the drop-down lists' frame, grip band, size grip and close button.

#include "toolkit/bars/qzDropDownFrame.h"

#include <algorithm>

#include "gdi/UxTheme.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "user/Rects.h"

namespace {

bool IsRightCorner(TqzGripCorner ACorner) { return ACorner == gcTopRight || ACorner == gcBottomRight; }
bool IsTopCorner(TqzGripCorner ACorner) { return ACorner == gcTopLeft || ACorner == gcTopRight; }

// GetSysColorBrush hands out brushes that the system owns, so nothing here deletes them.
void FillWithSysColor(HDC DC, const TRect& R, int AColorIndex) { FillRect(DC, &R, GetSysColorBrush(AColorIndex)); }

void ExcludeFromClip(HDC DC, const TRect& R) { ExcludeClipRect(DC, R.Left, R.Top, R.Right, R.Bottom); }

TRect Offset(TRect R, Integer ADX, Integer ADY) {
  OffsetRect(&R, ADX, ADY);
  return R;
}

// The system draws the bottom-right grip; the other corners get it mirrored.
void DrawMirroredSizeGrip(HDC DC, const TRect& R, bool AMirrorX, bool AMirrorY) {
  Integer width = R.Width(), height = R.Height();
  if (width <= 0 || height <= 0) return;
  HDC memoryDC = CreateCompatibleDC(DC);
  // The bitmap is made compatible with DC, not with memoryDC: a new memory DC holds a monochrome
  // bitmap of one pixel, and a bitmap matching that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(DC, width, height);
  HGDIOBJ previous = SelectObject(memoryDC, bitmap);
  TRect local(0, 0, width, height);
  DrawFrameControl(memoryDC, &local, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  // A negative width or height makes StretchBlt flip that axis, and a flipped axis starts at its
  // last pixel: with R from 10 to 26 the width is 16, and the copy starts at 25 and runs down to
  // 10.
  StretchBlt(DC, AMirrorX ? R.Right - 1 : R.Left, AMirrorY ? R.Bottom - 1 : R.Top, AMirrorX ? -width : width,
             AMirrorY ? -height : height, memoryDC, 0, 0, width, height, SRCCOPY);
  // A bitmap still selected into a DC cannot be deleted, so the previous one goes back first.
  SelectObject(memoryDC, previous);
  DeleteObject(bitmap);
  DeleteDC(memoryDC);
}

constexpr int kThemeSizeBoxPart = 10;
constexpr int kThemeSmallCloseButtonPart = 19;

TSize ThemePartTrueSize(TqzThemedObjectType AKind, int APart) {
  SIZE size{};
  // A failed query, for instance one without a theme handle, yields an empty size, and the callers
  // carry on with it.
  if (GetThemePartSize(ObtainTheme(AKind), nullptr, APart, 1, nullptr, TS_TRUE, &size) != S_OK) return TSize(0, 0);
  return TSize(size.cx, size.cy);
}

}  // namespace

// With an empty part size this gives 2 by 2. DrawThemedSizeGrip then fills a small patch of face
// colour and stops, because no height is left for the part.
TSize ThemedGripSize() {
  TSize size = ThemePartTrueSize(totScrollBar, kThemeSizeBoxPart);
  return TSize(size.cx + 2, size.cy + 2);
}

TSize ThemedCloseButtonSize() { return ThemePartTrueSize(totWindow, kThemeSmallCloseButtonPart); }

void DrawThemedSizeGrip(HDC DC, TRect& R, TqzGripCorner ACorner) {
  bool right = IsRightCorner(ACorner), top = IsTopCorner(ACorner);
  TSize size = ThemedGripSize();
  // R shrinks to the corner's end of the band, one pixel wider than ThemedGripSize. For a part of
  // 13 by 13 the size is 15 by 15, R becomes 16 by 15, and inner is left with 14 by 13.
  if (right)
    R.Left = R.Right - size.cx - 1;
  else
    R.Right = R.Left + size.cx + 1;
  if (top)
    R.Bottom = R.Top + size.cy;
  else
    R.Top = R.Bottom - size.cy;
  FillWithSysColor(DC, R, COLOR_BTNFACE);
  // The inner sides keep two pixels of face colour.
  TRect inner = R;
  if (right)
    inner.Left += 2;
  else
    inner.Right -= 2;
  if (top)
    inner.Bottom -= 2;
  else
    inner.Top += 2;
  Integer width = inner.Width(), height = inner.Height();
  if (width <= 0 || height <= 0) return;
  // The theme draws the bottom-right grip; the other corners get it mirrored.
  HDC memoryDC = CreateCompatibleDC(DC);
  HBITMAP bitmap = CreateCompatibleBitmap(DC, width, height);
  HGDIOBJ previous = SelectObject(memoryDC, bitmap);
  RECT local{0, 0, width, height};
  // The face colour goes under the part first: the copy below is opaque, so pixels the theme
  // leaves untouched would otherwise show the bitmap's initial content.
  FillRect(memoryDC, &local, GetSysColorBrush(COLOR_BTNFACE));
  DrawThemeBackground(ObtainTheme(totScrollBar), memoryDC, kThemeSizeBoxPart, 1, &local, nullptr);
  StretchBlt(DC, right ? inner.Left : inner.Right - 1, top ? inner.Bottom - 1 : inner.Top, right ? width : -width,
             top ? -height : height, memoryDC, 0, 0, width, height, SRCCOPY);
  SelectObject(memoryDC, previous);
  DeleteObject(bitmap);
  DeleteDC(memoryDC);
}

void DrawThemedCloseButton(HDC DC, TRect& R, bool AHot, TqzGripCorner ACorner, bool APressed) {
  TSize size = ThemedCloseButtonSize();
  // The margin centres the button vertically and is also its distance from the band's end: a band
  // 17 high and a part 13 high give 2. A part higher than the band gets 0.
  Integer margin = std::max<Integer>((R.Height() - size.cy) / 2, 0);
  Integer left = IsRightCorner(ACorner) ? R.Left + margin : R.Right - margin - size.cx;
  R = Bounds(left, R.Top + margin, size.cx, size.cy);
  FillWithSysColor(DC, R, COLOR_BTNFACE);
  RECT r = R;
  const int state = APressed ? 3 : AHot ? 2 : 1;
  DrawThemeBackground(ObtainTheme(totWindow), DC, kThemeSmallCloseButtonPart, state, &r, nullptr);
}

Integer GripBandHeight() {
  Integer caption = GetSystemMetrics(SM_CYSIZE);
  Integer scrollBar = GetSystemMetrics(SM_CYHSCROLL);
  // With a caption button of 18 and a scroll bar of 17, 19 is not below 18 and the band is 20
  // high; with a caption button of 22 it is 23.
  return scrollBar + 2 < caption ? caption + 1 : scrollBar + 3;
}

TqzGripCorner GripCornerOf(const TRect& AEditRect, const TRect& ADropDownRect) {
  // This is false only when the drop-down lies wholly left of the edit's left edge. Equal bottom
  // edges count as a top corner.
  bool right = AEditRect.Left < ADropDownRect.Right;
  bool bottom = AEditRect.Bottom < ADropDownRect.Bottom;
  if (bottom) return right ? gcBottomRight : gcBottomLeft;
  return right ? gcTopRight : gcTopLeft;
}

Integer HitTestOfCorner(TqzGripCorner ACorner) {
  switch (ACorner) {
    case gcTopLeft:
      return HTTOPLEFT;
    case gcTopRight:
      return HTTOPRIGHT;
    case gcBottomLeft:
      return HTBOTTOMLEFT;
    // This case leaves the switch for the shared return, which also serves a value outside the
    // enumeration.
    case gcBottomRight:
      break;
  }
  return HTBOTTOMRIGHT;
}

void DrawClassicSizeGrip(HDC DC, TRect& R, TqzGripCorner ACorner) {
  bool right = IsRightCorner(ACorner), top = IsTopCorner(ACorner);
  Integer width = GetSystemMetrics(SM_CXVSCROLL), height = GetSystemMetrics(SM_CYHSCROLL);
  if (right)
    R.Left = R.Right - width;
  else
    R.Right = R.Left + width;
  if (top)
    R.Bottom = R.Top + height;
  else
    R.Top = R.Bottom - height;
  // A strip of face colour along the outer sides keeps the grip off the frame.
  TRect side = R;
  TRect edge = R;
  TRect inner = R;
  // Each chained assignment gives a strip and inner the same boundary, so they meet without a gap:
  // a grip 17 wide leaves inner 15.
  if (right) {
    side.Left = inner.Right = R.Right - 2;
  } else {
    side.Right = inner.Left = R.Left + 2;
  }
  if (top) {
    edge.Bottom = inner.Top = R.Top + 2;
  } else {
    edge.Top = inner.Bottom = R.Bottom - 2;
  }
  FillWithSysColor(DC, side, COLOR_BTNFACE);
  FillWithSysColor(DC, edge, COLOR_BTNFACE);
  DrawMirroredSizeGrip(DC, inner, !right, top);
}

void DrawGripBandCloseButton(HDC DC, TRect& R, bool AHighlighted, TqzGripCorner ACorner, bool AFlat, bool APressed) {
  Integer width = GetSystemMetrics(SM_CXSIZE);
  if (IsRightCorner(ACorner))
    R.Right = R.Left + width;
  else
    R.Left = R.Right - width;
  // The button is centred in the band, one pixel lower for a bottom corner. In a band from 0 to 22
  // with a width of 18, a top corner gives 1 to 20, which the shrinking below turns into 3 to 18.
  R.Top = (R.Top + R.Bottom - width - 1) / 2 + (IsTopCorner(ACorner) ? 0 : 1);
  R.Bottom = R.Top + width + 1;
  InflateRect(&R, -1, -2);
  TRect box = R;
  if (AHighlighted && !AFlat)
    DrawEdge(DC, &box, APressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  else
    FrameRect(DC, &box, GetSysColorBrush(COLOR_BTNFACE));
  InflateRect(&box, -1, -1);
  FrameRect(DC, &box, GetSysColorBrush(COLOR_BTNFACE));
  InflateRect(&box, -1, -1);

  HRGN savedClip;
  bool hadClip;
  // DrawDropDownWindowFrame has already cut the grip out of the clip and fills the band
  // afterwards, so the narrow clip for the glyph must be undone without losing that exclusion.
  BackupClipRegion(DC, savedClip, hadClip);
  IntersectClipRect(DC, box.Left, box.Top, box.Right, box.Bottom);
  TRect glyph = box;
  InflateRect(&glyph, 1, 1);
  if (width != 22) OffsetRect(&glyph, 0, 1);
  DrawFrameControl(DC, &glyph, DFC_CAPTION,
                   DFCS_CAPTIONCLOSE | DFCS_FLAT | (APressed && !AFlat ? DFCS_PUSHED : 0));
  RestoreClipRegionBackup(DC, savedClip, hadClip);
}

void DrawDropDownWindowFrame(HWND AWnd, bool ASizable, bool AFlat, TqzGripCorner ACorner, TRect& AGripRect,
                             TRect& ACloseButtonRect, bool AHot, bool ADown, Integer AGripHeight, bool AThemed) {
  TRect screenRect;
  GetWindowRect(AWnd, &screenRect);
  AGripRect = ACloseButtonRect = screenRect;
  HDC DC = GetWindowDC(AWnd);
  if (!DC) return;
  TRect window(0, 0, screenRect.Width(), screenRect.Height());
  TRect client;
  GetClientRect(AWnd, &client);
  // The client rectangle goes to screen coordinates and then to the window's own, in which
  // GetWindowDC draws. Its left side is then the frame's thickness; top or bottom would not do, as
  // the grip band takes its room there.
  MapWindowPoints(AWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -screenRect.Left, -screenRect.Top);
  Integer border = client.Left;

  int frameColor = AFlat ? COLOR_BTNSHADOW : COLOR_WINDOWFRAME;
  FrameRect(DC, &window, GetSysColorBrush(frameColor));
  if (!ASizable) {
    // Empty rectangles leave the caller no grip or button to hit.
    AGripRect = ACloseButtonRect = TRect();
    ReleaseDC(AWnd, DC);
    return;
  }

  InflateRect(&window, -border, -border);
  bool top = IsTopCorner(ACorner);
  // One pixel of the height belongs to the dividing line, on the band's inner side: a height of 20
  // gives a band of 19 and the line.
  Integer bandHeight = AGripHeight - 1;
  TRect band = window;
  TRect line = window;
  if (top) {
    band.Bottom = band.Top + bandHeight;
    line.Top = band.Bottom;
  } else {
    band.Top = band.Bottom - bandHeight;
    line.Top = band.Top - 1;
  }
  line.Bottom = line.Top + 1;
  FillWithSysColor(DC, line, frameColor);

  TRect grip = band;
  if (AThemed)
    DrawThemedSizeGrip(DC, grip, ACorner);
  else
    DrawClassicSizeGrip(DC, grip, ACorner);
  // Taking the grip, and later the button, out of the clip lets the band be filled last without
  // painting over either.
  ExcludeFromClip(DC, grip);
  // The sizing area reaches two pixels round the grip, within the band.
  InflateRect(&grip, 2, 2);
  // Only top and bottom are held within the band; sideways the sizing area keeps its two extra
  // pixels.
  grip.Top = std::max(grip.Top, band.Top);
  grip.Bottom = std::min(grip.Bottom, band.Bottom);
  AGripRect = Offset(grip, screenRect.Left, screenRect.Top);

  // A button held down while the mouse is elsewhere stays highlighted but is not drawn pressed;
  // that takes both AHot and ADown.
  TRect button = band;
  if (AThemed)
    DrawThemedCloseButton(DC, button, AHot || ADown, ACorner, AHot && ADown);
  else
    DrawGripBandCloseButton(DC, button, AHot || ADown, ACorner, AFlat, AHot && ADown);
  ExcludeFromClip(DC, button);
  ACloseButtonRect = Offset(button, screenRect.Left, screenRect.Top);

  FillWithSysColor(DC, band, COLOR_BTNFACE);
  LONG_PTR style = GetWindowLongPtr(AWnd, GWL_STYLE);
  // Where both scroll bars are present they leave a square between them, directly above the
  // dividing line when the band is at the bottom.
  if (!top && (style & WS_VSCROLL) && (style & WS_HSCROLL)) {
    TRect corner(window.Right - GetSystemMetrics(SM_CXVSCROLL), line.Top - GetSystemMetrics(SM_CYHSCROLL),
                 window.Right, line.Top);
    FillWithSysColor(DC, corner, COLOR_BTNFACE);
  }
  ReleaseDC(AWnd, DC);
}
