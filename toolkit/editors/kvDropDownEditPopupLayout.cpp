// The edit popup's layout: margins of the frame, client edge, shadow and system panel; the grip
// cell and close button in the panel; the sizing hit test.

#include <algorithm>

#include "gdi/SysMetrics.h"
#include "toolkit/editors/kvDropDownEdit.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"

namespace {

// Works out where each part of the edit popup lies and which way a point in it would resize the
// window. Calculate turns Bounds and the style settings into ClientRect, InnerRect, the grip
// rectangles and CloseButtonRect, all relative to the window's top left corner. Painting and
// SizingPointAt read these results, so Calculate must run first, and again after a change of size
// or style. The widths counted here must match what DrawFrame paints, or rows are left bare or
// painted over.
constexpr Integer kBorderWidths[] = {0, 1, 4, 2};
constexpr Integer kClientEdgeWidths[] = {0, 2, 2, 1};
constexpr Integer kWindowCloseButtonPart = 18;
constexpr Integer kScrollBarSizeBoxPart = 10;

// Gives 0 by 0 when no theme opens, so callers can pass the result to std::max without a check.
TSize ThemePartSize(TqzThemedObjectType Kind, Integer Part) {
  SIZE size{0, 0};
  if (HTHEME theme = ObtainTheme(Kind)) UxThemePartSize(theme, nullptr, Part, 1, TS_TRUE, &size);
  return TSize{size.cx, size.cy};
}

}  // namespace

TAVREN_CLASS_IMPL(TkvCustomEditPopupWindowViewInfo)
TAVREN_CLASS_IMPL(TkvPopupEditPopupWindowViewInfo)

Integer EditPopupBorderWidth(TkvEditPopupBorderStyle Style) { return kBorderWidths[Style]; }

Integer EditPopupClientEdgeWidth(TkvEditPopupBorderStyle Style) { return kClientEdgeWidths[Style]; }

// Equal signs lie on the diagonal from top left to bottom right: (1, 1) and (-1, -1) give
// crSizeNWSE, while (1, -1) gives crSizeNESW.
TCursor EditPopupSizingCursor(const TPoint& Direction) {
  if (Direction.X != 0 && Direction.Y != 0) return Direction.X == Direction.Y ? crSizeNWSE : crSizeNESW;
  if (Direction.X != 0) return crSizeWE;
  if (Direction.Y != 0) return crSizeNS;
  return crDefault;
}

// Width is valid only when this returns true; without a handler it is not even set. The handler
// gets a null canvas when FrameWidth merely measures and a real one when DrawCustomFrame paints,
// and should report the same width both times.
bool TkvCustomEditPopupWindowViewInfo::CustomBorder(TkvCanvas* Canvas, const TRect& R, Integer& Width) {
  if (!OnCustomDrawBorder) return false;
  bool handled = false;
  Width = 0;
  OnCustomDrawBorder(this, Canvas, Width, handled, R);
  // A negative width would turn the frame inside out.
  Width = std::max(Width, 0);
  return handled;
}

Integer TkvCustomEditPopupWindowViewInfo::FrameWidth() {
  Integer custom;
  if (CustomBorder(nullptr, TRect(0, 0, Bounds.Width(), Bounds.Height()), custom)) return custom;
  return NativeStyle || SkinPainter ? 1 : EditPopupBorderWidth(PopupBorderStyle);
}

Integer TkvCustomEditPopupWindowViewInfo::ClientEdgeWidth() {
  if (!ClientEdge) return 0;
  return NativeStyle || SkinPainter ? 2 : EditPopupClientEdgeWidth(PopupBorderStyle);
}

// The line is drawn in every row the layout reserves for it, skinned and native popups too: left
// undrawn, that row would show whatever lay under the popup.
bool TkvCustomEditPopupWindowViewInfo::HasPanelSeparator() {
  return SysPanelStyle && (NativeStyle || SkinPainter || PopupBorderStyle == epbsSingle);
}

// With a frame of 1, a client edge of 2, no shadow, and a 20-pixel panel with separator at the
// bottom, the margins are 3, 3, 3 and 3 + 21 = 24.
void TkvCustomEditPopupWindowViewInfo::ClientMargins(TRect& Margins) {
  const Integer w = FrameWidth() + ClientEdgeWidth();
  Margins = TRect(w, w, w, w);
  if (Shadow) {
    Margins.Right += kvEditPopupShadowSize;
    Margins.Bottom += kvEditPopupShadowSize;
  }
  if (!SysPanelStyle) return;
  const Integer band = SysPanelHeightNeeded() + (HasPanelSeparator() ? 1 : 0);
  (PanelAtTop() ? Margins.Top : Margins.Bottom) += band;
}

Integer TkvCustomEditPopupWindowViewInfo::BasePanelHeight() {
  Integer h = std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE));
  if (NativeThemeOpen(NativeStyle, totWindow)) {
    h = std::max(h, ThemePartSize(totWindow, kWindowCloseButtonPart).cy);
    h = std::max(h, ThemePartSize(totScrollBar, kScrollBarSizeBoxPart).cy);
  }
  return h;
}

Integer TkvCustomEditPopupWindowViewInfo::SysPanelHeightNeeded() {
  return std::max(BasePanelHeight(), SysPanelMinHeight);
}

// The order matters: SysPanelHeight, InnerRect and CloseButtonThemeState are inputs to the grip
// and button calculations at the end.
void TkvCustomEditPopupWindowViewInfo::Calculate() {
  const Integer width = Bounds.Width(), height = Bounds.Height();
  SizingZone = std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE));
  SysPanelHeight = SysPanelStyle ? SysPanelHeightNeeded() : 0;
  TRect margins;
  ClientMargins(margins);
  ClientRect = TRect(margins.Left, margins.Top, width - margins.Right, height - margins.Bottom);
  // The panel lies outside the client edge, so with a panel only the frame is taken off. For a
  // width of 200, frame 1 and edge 2, InnerRect runs from 1 to 199 with a panel and from 3 to 197
  // without.
  const Integer inner = FrameWidth() + (SysPanelStyle ? 0 : ClientEdgeWidth());
  InnerRect = TRect(inner, inner, width - inner, height - inner);
  if (Shadow) {
    InnerRect.Right -= kvEditPopupShadowSize;
    InnerRect.Bottom -= kvEditPopupShadowSize;
  }
  // 0 stands for an unthemed button; both the placement below and PaintCloseButton branch on it.
  CloseButtonThemeState = ThemedCloseButton() ? CloseButtonState : 0;
  // Parts that are not shown keep empty rectangles, which hit testing and painting rely on.
  GripCellRect = GripRect = CloseButtonRect = TRect();
  if (!SysPanelStyle) return;
  if (Sizeable) CalculateGripCell();
  CalculateCloseButton();
}

bool TkvCustomEditPopupWindowViewInfo::ThemedCloseButton() {
  return SysPanelStyle && NativeThemeOpen(NativeStyle, totWindow);
}

TSize TkvCustomEditPopupWindowViewInfo::GripCellSize() {
  TSize cell{BasePanelHeight() - 2, BasePanelHeight() - 2};
  // Whenever visual styles give a size box, native style or not, the cell holds one.
  if (ObtainTheme(totScrollBar)) {
    const TSize box = ThemePartSize(totScrollBar, kScrollBarSizeBoxPart);
    cell.cx = std::max(cell.cx, box.cx + 2);
    cell.cy = std::max(cell.cy, box.cy + 2);
  }
  return cell;
}

TSize TkvCustomEditPopupWindowViewInfo::CloseButtonSize() {
  if (!ShowCloseButton) return TSize{0, 0};
  if (ThemedCloseButton()) return ThemePartSize(totWindow, kWindowCloseButtonPart);
  return TSize{BasePanelHeight() - 4, BasePanelHeight() - 4};
}

// The cell is the area that responds to the mouse and GripRect the smaller one painted. A 15-pixel
// cell ending at 199 spans 184 to 199, its glyph area 184 to 197.
void TkvCustomEditPopupWindowViewInfo::CalculateGripCell() {
  const TSize cell = GripCellSize();
  const Integer left = GripAtLeft() ? InnerRect.Left : InnerRect.Right - cell.cx;
  const Integer top = PanelAtTop() ? InnerRect.Top : InnerRect.Bottom - cell.cy;
  GripCellRect = ::Bounds(left, top, cell.cx, cell.cy);
  GripRect = GripCellRect;
  // The glyph keeps off the window's edges.
  if (GripAtLeft())
    GripRect.Left += 2;
  else
    GripRect.Right -= 2;
  if (PanelAtTop())
    GripRect.Top += 2;
  else
    GripRect.Bottom -= 2;
}

// The button takes the side opposite the grip. A themed one is centred in the panel, so 18 pixels
// in a height of 22 start 2 down; an unthemed one keeps 2 pixels off the panel's outer edge.
void TkvCustomEditPopupWindowViewInfo::CalculateCloseButton() {
  if (!ShowCloseButton) return;
  const bool themed = CloseButtonThemeState != 0;
  const TSize size = CloseButtonSize();
  const Integer indent = themed ? 1 : 3;
  const Integer left = GripAtLeft() ? InnerRect.Right - indent - size.cx : InnerRect.Left + indent;
  Integer top;
  if (themed) {
    const Integer bandTop = PanelAtTop() ? InnerRect.Top : InnerRect.Bottom - SysPanelHeight;
    top = bandTop + (SysPanelHeight - size.cy) / 2;
  } else {
    top = PanelAtTop() ? InnerRect.Top + 2 : InnerRect.Bottom - 2 - size.cy;
  }
  CloseButtonRect = ::Bounds(left, top, size.cx, size.cy);
}

// Only the grip cell and the ring outside InnerRect count. With a 200 by 150 window, a zone of 17
// and the grip at bottom right, (199, 50) gives (1, 0) and (199, 140) gives (1, 1). Ring points
// away from the grip's sides return true with (0, 0), for which EditPopupSizingCursor gives
// crDefault.
bool TkvCustomEditPopupWindowViewInfo::SizingPointAt(Integer X, Integer Y, TPoint& Direction) {
  Direction = TPoint(0, 0);
  const TPoint p(X, Y);
  if (!Sizeable || !RectHoldsPoint(TRect(0, 0, Bounds.Width(), Bounds.Height()), p)) return false;
  const bool inGripCell = RectHoldsPoint(GripCellRect, p);
  if (RectHoldsPoint(InnerRect, p) && !inGripCell) return false;
  if (inGripCell) {
    Direction = TPoint(GripAtLeft() ? -1 : 1, PanelAtTop() ? -1 : 1);
    return true;
  }
  if (X < SizingZone && GripAtLeft()) Direction.X = -1;
  else if (X >= Bounds.Width() - SizingZone && !GripAtLeft()) Direction.X = 1;
  if (Y < SizingZone && PanelAtTop()) Direction.Y = -1;
  else if (Y >= Bounds.Height() - SizingZone && !PanelAtTop()) Direction.Y = 1;
  return true;
}
