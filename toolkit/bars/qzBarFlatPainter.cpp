// The flat look: frames instead of edges, the manager's flat brushes for faces and states.

#include "toolkit/bars/qzBarFlatPainter.h"

#include "gdi/Drawing.h"
#include "gdi/Edges.h"
#include "gdi/GdiTypes.h"
#include "gdi/Regions.h"
#include "gdi/SysColors.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlStatics.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/foundation/qzOffice11.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "user/WindowPos.h"

// Draws toolbars, menus and their items in a flat style: one-pixel frames, with faces filled from
// brushes the bar or its manager supplies. Methods refine the base painter, often handling a few
// states themselves and passing the others down to it. State methods choose a brush, drawing
// methods fill and frame with it, and many of these calls go through ClassRef(). An element with
// an open popup takes a separate path, which leaves a gap in its frame where the popup attaches.
// The painter keeps no state between calls: pens, brushes and clip changes made while drawing are
// undone in the same method, while brushes from the manager or the system are borrowed and not
// deleted.
TAVREN_CLASS_IMPL(TqzBarFlatPainter)

namespace {

// ColorToRGB resolves the system colour code to its current RGB value, so the test follows the
// user's colour scheme.
bool FaceIsBlack() { return ColorToRGB(clBtnFace) == 0; }

}  // namespace

// Picks one frame in order of precedence: open drop-down, then down or selected, then the plain
// background if there is room. For a control that is not button-like, button is null and both down
// and pressed count as false.
void TqzBarFlatPainter::DrawImageFrame(TqzBarItemControlDrawParams* AParams, HDC DC, const TRect& R, bool,
                                       bool AHasRoom, HBRUSH ABrush) {
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  TqzBarItemControl* control = AParams->ItemControl;
  bool down = button && button->DownLook;
  bool pressed = button && button->PushedLook;
  // Tested first because an open element must keep the gap toward its popup even when it is also
  // down or selected.
  if (AParams->DropDownOpen) {
    TCustomqzBarControl* bar = control->GetParent();
    DrawOpenedFrame(bar, DC, bar->GetOpenedBar(), control, R);
  } else if (down || (AParams->SelectedLook && AParams->PaintKind != qzPaintMenu)) {
    ClassRef()->DrawSelectedFrame(DC, R);
  } else if (AHasRoom) {
    // SelectedLook can be true here only in a menu, since elsewhere the branch above has already
    // taken it.
    bool useBrush = AParams->SelectedLook || pressed || control->GetNonRecent() || control->HasOwnBrush();
    ClassRef()->FrameItemBackground(control, DC, useBrush, ABrush, R);
  }
}

// Builds the tick from 2 * s copies of one polyline, each a pixel below the last, so the stroke
// thickens with the scale. With s = 1 and x = y = 0 the first copy runs (1,2), (3,4), (8,-1) and
// the second lies one pixel lower.
void TqzBarFlatPainter::PaintCheckMark(TqzBarItemControl* AControl, HDC DC, Integer s, Integer y, Integer x) {
  bool enabled = AControl->IsEnabled();
  // Disabled is decided first, so a disabled tick is shadow-coloured in high contrast too.
  TColor color = !enabled ? clBtnShadow : HighContrastWhiteFace() || BlackFaceColoredText() ? clWhite : clBlack;
  HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(color));
  HGDIOBJ previous = SelectObject(DC, pen);
  // A disabled tick sits one pixel lower.
  for (Integer k = enabled ? 0 : 1, last = k + 2 * s; k < last; ++k) {
    const POINT points[3] = {{x + s, y + 2 * s + k}, {x + 3 * s, y + 4 * s + k}, {x + 8 * s, y - s + k}};
    Polyline(DC, points, 3);
  }
  // The old pen has to go back into the DC first, as GDI does not delete a pen that is still
  // selected.
  SelectBackAndDelete(DC, previous);
}

void TqzBarFlatPainter::DrawSelectedFrame(HDC DC, const TRect& R) {
  // On a black face the highlight would not show against the text colour.
  HBRUSH brush = CreateSolidBrush(ColorToRGB(FaceIsBlack() ? clHighlightText : clHighlight));
  FrameWith(DC, R, brush);
  DeleteObject(brush);
}

// State 2 means the popup is open, so the mark is drawn joined to it; other states get an ordinary
// caption button face. The arrow comes last because either face would cover it.
void TqzBarFlatPainter::DrawFloatingMark(TCustomqzBarControl* ABarControl, HDC DC, const TRect& R) {
  Integer state = ABarControl->GetMarkState();
  if (state == 2)
    DrawOpenedElement(ABarControl, DC, ABarControl->GetOpenedBar(), R);
  else
    ClassRef()->DrawCaptionButtonFace(ABarControl, DC, state, R);
  DrawMarkArrow(ABarControl, DC, R);
}

void TqzBarFlatPainter::DrawMDIButton(TCustomqzBarControl* ABarControl, Integer AButton, const TRect& R, HDC DC,
                                      Integer AState) {
  UINT captionGlyph;
  // captionGlyph is read only after this call has succeeded; a button without a glyph draws
  // nothing at all.
  if (!MDIButtonGlyph(AButton, captionGlyph)) return;
  TRect inner = R;
  InflateRect(&inner, -1, -1);
  // The glyph bitmap below takes its size from inner, so a rectangle of two pixels or less in
  // either direction ends here.
  if (inner.Width() <= 0 || inner.Height() <= 0) return;
  // 2 hot, 3 pressed, 4 pressed and hot.
  if (AState >= 2 && AState <= 4) {
    HBRUSH brush = AState == 2 ? ABarControl->SelectedBrush()
                 : AState == 3 ? ABarControl->DownBrush()
                               : ABarControl->DownSelectedBrush();
    // The tint covers the inside and the frame covers the outer ring of R, so the two do not
    // overlap.
    FillWith(DC, inner, brush);
    ClassRef()->DrawSelectedFrame(DC, R);
  } else {
    // In the remaining states the whole of R is filled, ring included, which also wipes out a
    // selection frame drawn earlier.
    ABarControl->FillBackground(DC, R, false, clNone, ABarControl->BackgroundBrush());
  }
  // The glyph is drawn a pixel larger than its bitmap, so the flat button's frame falls outside
  // and only the glyph shows on the face; the face colour, in the corner, is transparent.
  TBitmap glyph;
  glyph.SetWidth(inner.Width());
  glyph.SetHeight(inner.Height());
  // For R of 16 by 14 the bitmap is 14 by 12 and this rectangle runs from -1,-1 to 15,13, so it is
  // again 16 by 14 and its outermost pixels are clipped by the bitmap.
  RECT larger{-1, -1, inner.Width() + 1, inner.Height() + 1};
  DrawFrameControl(glyph.GetCanvas()->GetHandle(), &larger, DFC_CAPTION,
                   captionGlyph | DFCS_FLAT | (AState == 1 ? DFCS_INACTIVE : 0));
  DrawBarGlyph(DC, inner, &glyph, true);
}

void TqzBarFlatPainter::DrawMarkBackground(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                                           const TRect& R) {
  TRect inner = R;
  InflateRect(&inner, -1, -1);
  switch (ABarControl->GetMarkState()) {
    case 2:
      DrawOpenedElement(ABarControl, DC, ABarControl->GetOpenedBar(), R);
      break;
    case 1:
      ClassRef()->DrawSelectedFrame(DC, R);
      FillWith(DC, inner, ABarControl->SelectedBrush());
      break;
    default:
      // The ring is painted in the background brush rather than left alone, so that a frame from
      // state 1 or 2 disappears when the mark returns to rest.
      FrameWith(DC, R, ABrush);
      ABarControl->FillBackground(DC, inner, false, clNone, ABrush);
      break;
  }
}

// Ends the caption where the mark begins, so that the two do not overlap, and moves the text start
// two pixels to the right.
void TqzBarFlatPainter::OffsetFloatingCaption(TCustomqzBarControl* ABarControl, Integer& ATextX,
                                              TRect& ACaptionRect) {
  TRect mark;
  ABarControl->MarkRect(mark);
  ATextX += 2;
  ACaptionRect.Right = mark.Left;
}

// With a white high-contrast face, the hot mark's element takes the face colour; other cases keep
// the base's choice.
Integer TqzBarFlatPainter::MarkElementColorIndex(TCustomqzBarControl* ABarControl) {
  if (HighContrastWhiteFace() && ABarControl->GetMarkState() == 1) return COLOR_BTNFACE;
  return TqzBarPainter::MarkElementColorIndex(ABarControl);
}

Integer TqzBarFlatPainter::SubItemTextIndent(TqzBarItemControl* AControl) {
  if (AControl->GetParent()->IsMainMenu()) return 8;
  return TqzBarPainter::SubItemTextIndent(AControl);
}

// Paints a menu row in pieces round the icon square: the one-pixel outer ring, the tint beside,
// above and below the icon, then the rest of the row. The icon square itself is not filled here,
// so it has to be painted separately.
void TqzBarFlatPainter::DrawMenuItemBand(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  TCustomqzBarControl* menu = control->GetParent();
  TqzBarPainterClass cls = ClassRef();
  HDC DC = AParams->TargetCanvas->DCHandle();
  HBRUSH face = menu->GetControlBarManager()->FlatFaceBrush();
  Integer iconArea = menu->IconAreaSize();
  TRect icon;
  cls->GetMenuIconRect(R, iconArea, icon);
  bool selected = AParams->SelectedLook;
  // Unlike selected, this is also true for a control that is selected without being drawn that
  // way; it affects only the part of the ring to the right of the band.
  bool useBrush = selected || control->IsSelected();
  if (selected) {
    cls->DrawSelectedFrame(DC, R);
  } else {
    // The ring takes the band's tint left of the band's edge and the menu's background after it.
    Integer x = R.Left + iconArea + 1;
    // With R from 0 to 200 and an icon area of 20, x is 21: the ring is tinted over 0 to 21 and
    // takes the menu background from 21 to 200. An icon square spanning 1 to 19 makes the inner
    // band end at 19 + 2 = 21 as well, so the ring and the inside change colour in the same
    // column.
    HBRUSH background = menu->BackgroundBrush();
    cls->FillItemBackground(control, DC, true, face, TRect(R.Left, R.Top, x, R.Top + 1));
    cls->FillItemBackground(control, DC, true, face, TRect(R.Left, R.Bottom - 1, x, R.Bottom));
    cls->FillItemBackground(control, DC, true, face, TRect(R.Left, R.Top, R.Left + 1, R.Bottom));
    cls->FillItemBackground(control, DC, useBrush, background, TRect(x, R.Top, R.Right, R.Top + 1));
    cls->FillItemBackground(control, DC, useBrush, background, TRect(x, R.Bottom - 1, R.Right, R.Bottom));
    cls->FillItemBackground(control, DC, useBrush, background, TRect(R.Right - 1, R.Top, R.Right, R.Bottom));
  }
  TRect r = R;
  InflateRect(&r, -1, -1);
  HBRUSH band = selected ? menu->SelectedBrush() : face;
  cls->FillItemBackground(control, DC, true, band, TRect(icon.Right, icon.Top, icon.Right + 2, icon.Bottom));
  // The strips above and below are needed only when the icon square is shorter than the row's
  // inside.
  if (r.Top < icon.Top) cls->FillItemBackground(control, DC, true, band, TRect(icon.Left, r.Top, icon.Right + 2, icon.Top));
  if (r.Bottom > icon.Bottom)
    cls->FillItemBackground(control, DC, true, band, TRect(icon.Left, icon.Bottom, icon.Right + 2, r.Bottom));
  // The remainder starts after the two tinted columns to the right of the icon; in a very narrow
  // row nothing is left and the fill is skipped.
  r.Left = icon.Right + 2;
  if (r.Right > r.Left)
    cls->FillItemBackground(control, DC, true, selected ? menu->SelectedBrush() : control->GetBackgroundBrush(), r);
}

// R is shrunk by the frame's width, so the caller goes on with the area inside it.
void TqzBarFlatPainter::DrawSunkenFrame(HDC DC, TRect& R) {
  FrameWith(DC, R, GetSysColorBrush(COLOR_BTNSHADOW));
  InflateRect(&R, -1, -1);
}

// APressed counts only together with ASelected. An unselected button has its ring and inside both
// painted in the bar's background, which removes an earlier selection.
void TqzBarFlatPainter::DrawSmallButtonFace(TqzBarItemControl* AControl, HDC DC, bool APressed, bool ASelected,
                                            bool, const TRect& R) {
  TCustomqzBarControl* bar = AControl->GetParent();
  TRect inner = R;
  InflateRect(&inner, -1, -1);
  if (ASelected) {
    ClassRef()->DrawSelectedFrame(DC, R);
    FillWith(DC, inner, APressed ? bar->DownSelectedBrush() : bar->SelectedBrush());
  } else {
    FrameWith(DC, R, bar->BackgroundBrush());
    FillWith(DC, inner, bar->BackgroundBrush());
  }
}

// Tests the states from strongest to weakest: open drop-down, selected, down, then rest. The draw
// parameters may be null, in which case neither open nor pressed applies.
HBRUSH TqzBarFlatPainter::ItemBackgroundBrush(TqzBarItemControl* AControl, Byte APaintKind, bool ADown,
                                              bool ASelected, bool) {
  TCustomqzBarControl* bar = AControl->GetParent();
  TqzBarItemControlDrawParams* params = AControl->GetDrawParams();
  bool pressed = params && params->PressedLook;
  // The owner link brush is also what fills the join strip to the popup, so element and popup read
  // as one surface; a down element keeps its own tint instead.
  if (params && params->DropDownOpen) return ADown ? bar->DownSelectedBrush() : bar->GetOwnerLinkBrush();
  if (ASelected) return ADown || pressed ? bar->DownSelectedBrush() : bar->SelectedBrush();
  if (ADown) return bar->DownBrush();
  // The menu tint replaces only the bar's ordinary background; a control whose brush differs from
  // it keeps that brush.
  if (APaintKind == qzPaintMenu && AControl->GetBackgroundBrush() == bar->BackgroundBrush())
    return MenuItemBackgroundBrush(AControl);
  return AControl->GetBackgroundBrush();
}

// For a down control the base's answer stands. Otherwise the background is also filled when the
// control is selected, pressed or drawn in a menu.
bool TqzBarFlatPainter::FillsGlyphBackground(TqzBarItemControl* AControl, bool ADown, bool AAbsent, bool ASelected,
                                             bool APressed) {
  bool base = TqzBarPainter::FillsGlyphBackground(AControl, ADown, AAbsent, ASelected, APressed);
  if (ADown) return base;
  TqzBarItemControlDrawParams* params = AControl->GetDrawParams();
  return base || ASelected || APressed || (params && params->PaintKind == qzPaintMenu);
}

// Only bars of kind 2 are indented: a text size value of 20 gives 23, and other kinds give 0.
Integer TqzBarFlatPainter::MenuCheckIndent(TqzBarItemControl* AControl) {
  TCustomqzBarControl* bar = AControl->GetParent();
  return bar->BarKind() == 2 ? bar->GetTextSizeValue() + 3 : 0;
}

// Built from the same width and offset that DrawDockedBorder uses to place the grip, so those
// measures must change together. A gripper 3 wide with an offset of 1 needs 3 + 1 + 2 = 6 pixels.
Integer TqzBarFlatPainter::GripperAreaSize(TCustomqzBarControl* ABarControl) {
  return GripperWidth(ABarControl) + ClassRef()->GripperOffset() + 2;
}

// Works without a bar or a manager too: either one missing leads to the base's brush. DownBrush,
// DownSelectedBrush and SelectedBrush follow the same pattern.
HBRUSH TqzBarFlatPainter::ToolbarBrush(TCustomqzBarControl* ABarControl) {
  TqzBarManager* manager = ABarControl ? ABarControl->GetControlBarManager() : nullptr;
  return manager ? manager->FlatFaceBrush() : TqzBarPainter::ToolbarBrush(ABarControl);
}

void TqzBarFlatPainter::SetQuickItemRect(TqzBarItemControl* AControl, HDC DC, bool AChecked, Integer& ARight,
                                         TRect& R) {
  TqzBarPainter::SetQuickItemRect(AControl, DC, AChecked, ARight, R);
  // Must run before the shrink below, because the outer ring it paints is outside the rectangle
  // handed back to the caller.
  if (!AChecked) ClassRef()->FillItemBackground(AControl, DC, false, AControl->GetParent()->BackgroundBrush(), R);
  InflateRect(&R, -1, -1);
}

// State 0 draws nothing. The two-pixel strip lies just outside R, to its right, so the row must
// have room for it.
void TqzBarFlatPainter::DrawQuickItemCheck(TqzBarItemControl* AControl, HDC DC, Integer AState, const TRect& R) {
  if (AState == 0) return;
  ClassRef()->DrawSelectedFrame(DC, R);
  FillWith(DC, TRect(R.Right, R.Top, R.Right + 2, R.Bottom), AControl->GetParent()->SelectedBrush());
}

HBRUSH TqzBarFlatPainter::BarBrush(TCustomqzBarControl* ABarControl) {
  // The menu bar and a status bar stay on the button face, as the windows round them do.
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  // A null bar passes both tests as false and goes on to ToolbarBrush, which accepts null.
  if ((ABarControl && ABarControl->IsMainMenu()) || (toolbar && toolbar->GetBar()->IsStatusBarLike()))
    return SysColorBrushCode(COLOR_BTNFACE);
  return ClassRef()->ToolbarBrush(ABarControl);
}

HBRUSH TqzBarFlatPainter::DownBrush(TCustomqzBarControl* ABarControl) {
  TqzBarManager* manager = ABarControl ? ABarControl->GetControlBarManager() : nullptr;
  return manager ? manager->FlatPressedBrush() : TqzBarPainter::DownBrush(ABarControl);
}

HBRUSH TqzBarFlatPainter::DownSelectedBrush(TCustomqzBarControl* ABarControl) {
  TqzBarManager* manager = ABarControl ? ABarControl->GetControlBarManager() : nullptr;
  return manager ? manager->FlatPressedHotBrush() : TqzBarPainter::DownSelectedBrush(ABarControl);
}

HBRUSH TqzBarFlatPainter::SelectedBrush(TCustomqzBarControl* ABarControl) {
  TqzBarManager* manager = ABarControl ? ABarControl->GetControlBarManager() : nullptr;
  return manager ? manager->FlatHotBrush() : TqzBarPainter::SelectedBrush(ABarControl);
}

// Draws one shadow line with background on both sides; AHorizontal describes the line itself. R is
// expected to be SeparatorThickness() across: with 5 the offset is (5 - 1) / 2 = 2, giving 2
// background pixels, 1 line pixel and 2 background pixels. A thicker R would keep unpainted pixels
// after the line.
void TqzBarFlatPainter::DrawBarSeparator(TCustomqzBarControl* ABarControl, HDC DC, bool AHorizontal, HBRUSH ABrush,
                                         const TRect& R) {
  Integer offset = SeparatorOffset();
  HBRUSH line = GetSysColorBrush(COLOR_BTNSHADOW);
  if (AHorizontal) {
    ABarControl->FillBackground(DC, TRect(R.Left, R.Top, R.Right, R.Top + offset), false, clNone, ABrush);
    ABarControl->FillBackground(DC, TRect(R.Left, R.Bottom - offset, R.Right, R.Bottom), false, clNone, ABrush);
    FillWith(DC, TRect(R.Left, R.Top + offset, R.Right, R.Top + offset + 1), line);
  } else {
    ABarControl->FillBackground(DC, TRect(R.Left, R.Top, R.Left + offset, R.Bottom), false, clNone, ABrush);
    ABarControl->FillBackground(DC, TRect(R.Right - offset, R.Top, R.Right, R.Bottom), false, clNone, ABrush);
    FillWith(DC, TRect(R.Left + offset, R.Top, R.Left + offset + 1, R.Bottom), line);
  }
}

// Only the selected look is decided here. With a white high-contrast face it uses the
// down-selected brush even while the drop-down is closed.
HBRUSH TqzBarFlatPainter::ButtonBackgroundBrush(TqzBarItemControlDrawParams* AParams) {
  if (!AParams->SelectedLook) return TqzBarPainter::ButtonBackgroundBrush(AParams);
  TCustomqzBarControl* bar = AParams->ItemControl->GetParent();
  return AParams->DropDownOpen || HighContrastWhiteFace() ? bar->DownSelectedBrush() : bar->SelectedBrush();
}

void TqzBarFlatPainter::DrawArrowPartBackground(TqzBarItemControlDrawParams* AParams, const TRect& R,
                                                HBRUSH ABrush) {
  TqzBarPainter::DrawArrowPartBackground(AParams, R, ABrush);
  // Outside a menu an open split button gets no separate frame round its arrow part; in a menu the
  // frame is drawn even when open.
  if (AParams->PaintKind != qzPaintMenu && AParams->DropDownOpen) return;
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  DrawArrowPartFrame(AParams->ItemControl, AParams->TargetCanvas->DCHandle(), button && button->DownLook,
                     AParams->SelectedLook, AParams->PaintKind, ABrush, R);
}

TColor TqzBarFlatPainter::ComboArrowColor(TqzBarItemControlDrawParams* AParams) {
  // Has to match ButtonBackgroundBrush, which picks the down-selected brush under the same
  // conditions; the highlight text colour is meant to be read on that.
  if (AParams->SelectedLook && (AParams->DropDownOpen || HighContrastWhiteFace())) return clHighlightText;
  if (!AParams->SelectedLook && !AParams->EnabledLook) return clBtnShadow;
  return TqzBarPainter::ComboArrowColor(AParams);
}

HBRUSH TqzBarFlatPainter::ComboButtonBrush(TqzBarItemControlDrawParams* AParams) {
  if (AParams->PaintKind == qzPaintMenu && !AParams->SelectedLook)
    return AParams->ItemControl->GetParent()->BackgroundBrush();
  return TqzBarPainter::ComboButtonBrush(AParams);
}

// Adjusts the base's height when the inset comes out odd, using two pixels less for the
// calculation. A height of 12 gives MenuCheckInset(10) = 3, so the height becomes 2 * 3 + 4 = 10;
// a height of 16 gives an inset of 4 and stays 16.
void TqzBarFlatPainter::GetMenuCheckSize(TkvCanvas* ACanvas, Integer ATextSize, Integer& AHeight, Integer& AWidth) {
  TqzBarPainter::GetMenuCheckSize(ACanvas, ATextSize, AHeight, AWidth);
  Integer inset = ClassRef()->MenuCheckInset(AHeight - 2);
  if (inset % 2 != 0) AHeight = 2 * inset + 4;
}

// Halves what is left after four pixels and lowers odd results from 5 upwards to the even number
// below: 14 gives 5 and then 4, while 10 gives 3 and stays 3.
Integer TqzBarFlatPainter::MenuCheckInset(Integer AHeight) {
  Integer inset = (AHeight - 4) / 2;
  return inset >= 5 && inset % 2 != 0 ? inset - 1 : inset;
}

// Takes one pixel off each side of the row and two off the icon area before the base places the
// square, so the icon stays clear of the ring that DrawMenuItemBand paints.
void TqzBarFlatPainter::GetMenuIconRect(const TRect& AItemRect, Integer AIconAreaSize, TRect& R) {
  TRect item = AItemRect;
  InflateRect(&item, -1, -1);
  TqzBarPainter::GetMenuIconRect(item, AIconAreaSize - 2, R);
}

// Only the top pixel row of R is painted. The colour comes from the virtual MenuSeparatorColor(),
// so a descendant can change it without redrawing the line.
void TqzBarFlatPainter::DrawMenuSeparatorLine(TkvCanvas* ACanvas, const TRect& R) {
  HBRUSH brush = CreateSolidBrush(ColorToRGB(MenuSeparatorColor()));
  FillWith(ACanvas->DCHandle(), TRect(R.Left, R.Top, R.Right, R.Top + 1), brush);
  DeleteObject(brush);
}

HBRUSH TqzBarFlatPainter::MenuBrush(TqzBarSubMenuControl*) { return SysColorBrushCode(COLOR_WINDOW); }

// A selected part gets the selection frame everywhere, and so does a down part outside a menu. An
// unselected part in a menu gets a shadow frame, down or not; at rest outside a menu the frame is
// the bar's background and so erases an earlier one.
void TqzBarFlatPainter::DrawArrowPartFrame(TqzBarItemControl* AControl, HDC DC, bool ADown, bool ASelected,
                                           Byte APaintKind, HBRUSH, const TRect& R) {
  bool menu = APaintKind == qzPaintMenu;
  if (!ASelected && !menu && !ADown)
    FrameWith(DC, R, AControl->GetParent()->BackgroundBrush());
  else if (ASelected || !menu)
    ClassRef()->DrawSelectedFrame(DC, R);
  else
    FrameWith(DC, R, GetSysColorBrush(COLOR_BTNSHADOW));
}

// Requires a control with a bar manager, as there is no fallback brush here.
HBRUSH TqzBarFlatPainter::MenuItemBackgroundBrush(TqzBarItemControl* AControl) {
  return AControl->GetBarManager()->FlatFaceBrush();
}

HBRUSH TqzBarFlatPainter::StaticBorderBrush(TqzBarItemControl*, Integer) { return GetSysColorBrush(COLOR_BTNSHADOW); }

bool TqzBarFlatPainter::IsInPlaceSubItemSelected(TqzBarItemControlDrawParams* AParams) {
  return TqzBarPainter::IsInPlaceSubItemSelected(AParams) && ClassRef()->IsFlatOnColouredFace();
}

// The selected look hides the arrow, except with a white high-contrast face.
bool TqzBarFlatPainter::InPlaceSubItemShowsArrow(TqzBarItemControlDrawParams* AParams) {
  return !AParams->SelectedLook || HighContrastWhiteFace();
}

// Fills the band between R and its content and then reduces R to the content. Widths may differ
// per side: R of 0,0,100,20 with widths 2,1,2,1 leaves 2,1,98,19. Without a border, R is
// unchanged.
void TqzBarFlatPainter::DrawStaticBorder(TqzBarItemControlDrawParams* AParams, TRect& R) {
  auto* params = dynamic_cast<TqzBarStaticLikeControlDrawParams*>(AParams);
  if (!params || params->BorderStyle == sbsNone) return;
  HDC dc = AParams->TargetCanvas->DCHandle();
  const TRect& w = params->BorderWidths;
  TRect content(R.Left + w.Left, R.Top + w.Top, R.Right - w.Right, R.Bottom - w.Bottom);
  HRGN saved = nullptr;
  bool existed = false;
  BackupClipRegion(dc, saved, existed);
  // With the content clipped out, one fill of the whole of R touches only the band. The clip must
  // be restored afterwards, or the content could not be drawn.
  ExcludeClipRect(dc, content.Left, content.Top, content.Right, content.Bottom);
  FillWith(dc, R, StaticBorderBrush(AParams->ItemControl, params->BorderStyle));
  RestoreClipRegionBackup(dc, saved, existed);
  R = content;
}

// The inside is filled with the same brush as the join strip, so no seam shows at the gap. The
// frame is asked for with a null control, which overrides of DrawOpenedFrame and FillOwnerJoin
// must accept.
void TqzBarFlatPainter::DrawOpenedElement(TCustomqzBarControl* ABarControl, HDC DC, TCustomqzBarControl* APopup,
                                          const TRect& R) {
  DrawOpenedFrame(ABarControl, DC, APopup, nullptr, R);
  TRect inner = R;
  InflateRect(&inner, -1, -1);
  FillWith(DC, inner, ABarControl->GetOwnerLinkBrush());
}

namespace {
// The screen point the DC's coordinates start from, for the join strip (screen coordinates) of a
// window opened from an element of the bar window. A bar window opened for another control draws
// in that control's client area when the strip lies there, else in its whole window; otherwise the
// DC tells: a window's DC starts at that window's (or client area's) corner, and a buffer the
// window paints through stands for its client area.
TPoint JoinStripOrigin(TCustomqzBarControl* ABarControl, HDC DC, const TRect& AStrip) {
  if (TWinControl* owner = ABarControl->OwnerControl(); owner && owner->HandleAllocated()) {
    TPoint client = owner->ClientToScreen(TPoint(0, 0));
    TRect area(client.X, client.Y, client.X + owner->GetClientWidth(), client.Y + owner->GetClientHeight());
    TRect common;
    // Comparing with the whole strip demands full containment: a strip only partly inside the
    // client area is measured from the window's corner instead.
    if (IntersectRect(&common, &area, &AStrip) && common == AStrip) return client;
    RECT window{};
    ::GetWindowRect(owner->GetHandle(), &window);
    return TPoint(window.Left, window.Top);
  }
  POINT origin{};
  if (GetDCScreenOrg(DC, &origin)) return TPoint(origin.X, origin.Y);
  return ABarControl->ClientToScreen(TPoint(0, 0));
}
}  // namespace

// Fills the join strip, clips it out and then draws the frame, so the frame has a gap there. If
// the popup has no window yet, or reports an empty strip, the frame is closed all round.
void TqzBarFlatPainter::DrawOpenedFrame(TCustomqzBarControl* ABarControl, HDC DC, TCustomqzBarControl* APopup,
                                        TqzBarItemControl* AControl, const TRect& R) {
  HRGN saved = nullptr;
  bool existed = false;
  BackupClipRegion(DC, saved, existed);
  if (APopup && APopup->HandleAllocated()) {
    TRect strip;
    APopup->GetOwnerJoinRect(true, strip);
    if (!IsRectEmpty(&strip)) {
      TRect join = strip;
      TPoint origin = JoinStripOrigin(ABarControl, DC, strip);
      // Turns screen coordinates into the DC's: a strip at 510,320 with the origin at 500,300
      // lands at 10,20.
      OffsetRect(&join, -origin.X, -origin.Y);
      FillOwnerJoin(ABarControl, DC, AControl, join, R);
      // Without this the frame below would draw a line straight across the join.
      ExcludeClipRect(DC, join.Left, join.Top, join.Right, join.Bottom);
    }
  }
  FrameOpenedOwner(ABarControl, DC, R);
  // Gives the caller back its own clip region; otherwise later drawing would still skip the strip.
  RestoreClipRegionBackup(DC, saved, existed);
}

void TqzBarFlatPainter::FrameOpenedOwner(TCustomqzBarControl* ABarControl, HDC DC, const TRect& R) {
  FrameWith(DC, R, ABarControl->GetControlBarManager()->FlatBorderBrush());
}

void TqzBarFlatPainter::FillOwnerJoin(TCustomqzBarControl* ABarControl, HDC DC, TqzBarItemControl*,
                                      const TRect& AJoinRect, const TRect&) {
  FillWith(DC, AJoinRect, ABarControl->GetOwnerLinkBrush());
}

TColor TqzBarFlatPainter::MenuSeparatorColor() { return clBtnShadow; }

// The value of GetStateMetric() serves directly as the brush here.
HBRUSH TqzBarFlatPainter::EditCaptionBrush(TqzBarItemControl* AControl) { return AControl->GetStateMetric(); }

bool TqzBarFlatPainter::DrawsEditGlyphSelected(TqzBarItemControl* AControl) {
  TqzBarItemControlDrawParams* params = AControl->GetDrawParams();
  return params && params->PaintKind == qzPaintMenu && AControl->IsDrawnSelected();
}

// Draws a shadow ring and a face ring inside it, so the text gets two pixels less on each side: 75
// by 23 leaves 71 by 19. The pushed state makes no difference.
void TqzBarFlatPainter::DrawDateNavigatorButton(TqzBarItem*, HDC DC, bool, const String& AText, const TRect& R) {
  TRect r = R;
  FrameWith(DC, r, GetSysColorBrush(COLOR_BTNSHADOW));
  InflateRect(&r, -1, -1);
  FrameWith(DC, r, GetSysColorBrush(COLOR_BTNFACE));
  InflateRect(&r, -1, -1);
  ClassRef()->DrawPushButtonText(DC, r, true, AText, 0);
}

// ---- Toolbar frames ----------------------------------------------------------------------------

void TqzBarFlatPainter::DrawCloseButton(TCustomqzBarControl* ABarControl, HDC DC, const TRect& R) {
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  Integer state = toolbar ? toolbar->GetCloseButtonState() : 0;
  DrawCaptionButtonFace(ABarControl, DC, state, R);
  TRect r = R;
  InflateRect(&r, -3, -4);
  // An even width and a height one less let both two-pixel strokes run at exactly 45 degrees and
  // cross symmetrically. For R of 0,0,14,14 the box is 3,4 to 11,11: 8 wide and 7 high.
  if (r.Width() % 2 != 0) --r.Right;
  r.Bottom = r.Top + r.Width() - 1;
  if (r.Width() <= 0) return;
  // A cross two pixels thick.
  HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(ClassRef()->MarkArrowColor(ABarControl, state)));
  HGDIOBJ previous = SelectObject(DC, pen);
  const Integer L = r.Left, T = r.Top, Rt = r.Right, B = r.Bottom;
  // Each diagonal is drawn twice, one column apart. Polyline leaves out the final point, so the
  // ends lie one step beyond the box: B for the falling strokes and T - 1 for the rising ones.
  const POINT lines[4][2] = {{{L, T}, {Rt - 1, B}}, {{L + 1, T}, {Rt, B}}, {{L, B - 1}, {Rt - 1, T - 1}},
                             {{L + 1, B - 1}, {Rt, T - 1}}};
  for (const auto& line : lines) Polyline(DC, line, 2);
  SelectBackAndDelete(DC, previous);
}

void TqzBarFlatPainter::DrawDockedBorder(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush, const TRect& R) {
  HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
  TRect r = R;
  FrameWith(DC, r, face);
  InflateRect(&r, -1, -1);
  // Only the four corner pixels of the second ring take the face colour, which makes the bar's
  // corners look rounded.
  for (TPoint p : {TPoint(r.Left, r.Top), TPoint(r.Right - 1, r.Top), TPoint(r.Left, r.Bottom - 1),
                   TPoint(r.Right - 1, r.Bottom - 1)})
    FillWith(DC, TRect(p.X, p.Y, p.X + 1, p.Y + 1), face);
  InflateRect(&r, -1, -1);
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  // Only a toolbar that can be moved gets a grip; for other bars the border is complete here.
  if (!toolbar || !toolbar->CanMoveBar()) return;
  Integer offset = ClassRef()->GripperOffset(), width = GripperWidth(ABarControl);
  bool horizontal = toolbar->IsDockedHorizontally();
  // r is already two pixels inside R. For a horizontal bar of 0,0,100,26 with offset 1 and width 3
  // the grip is 3,5 to 6,21: 16 rows, 8 in shadow and 8 in the background brush.
  TRect grip = horizontal ? TRect(r.Left + offset, r.Top + 3, r.Left + offset + width, r.Bottom - 3)
                          : TRect(r.Left + 3, r.Top + offset, r.Right - 3, r.Top + offset + width);
  // Striped across its length: every other line in the shadow colour.
  HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
  Integer length = horizontal ? grip.Height() : grip.Width();
  for (Integer i = 0; i < length; ++i) {
    TRect line = horizontal ? TRect(grip.Left, grip.Top + i, grip.Right, grip.Top + i + 1)
                            : TRect(grip.Left + i, grip.Top, grip.Left + i + 1, grip.Bottom);
    FillWith(DC, line, i % 2 == 0 ? shadow : ABrush);
  }
}

// Works inwards from the edge: a border ring, a highlight ring, then background rings until the
// client area is reached.
void TqzBarFlatPainter::DrawFloatingBorder(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush, const TRect&,
                                           const TRect& R) {
  TRect ring = R;
  FrameWith(DC, ring, ABarControl->GetControlBarManager()->FlatBorderBrush());
  InflateRect(&ring, -1, -1);
  FrameWith(DC, ring, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  // Rings of the background down to the one just outside the client area.
  TPoint client;
  ABarControl->ClientOffset(client);
  // The two rings already drawn are subtracted: a client area starting 4 pixels in gets 4 - 2 = 2
  // background rings. The count comes from the left side alone, and the size tests stop the loop
  // before a small window's ring turns inside out.
  for (Integer i = 0; i < client.X - R.Left - 2 && ring.Width() > 2 && ring.Height() > 2; ++i) {
    InflateRect(&ring, -1, -1);
    FrameWith(DC, ring, ABrush);
  }
}
