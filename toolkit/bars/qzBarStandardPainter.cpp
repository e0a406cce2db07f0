// The Standard and Enhanced looks: raised and sunken edges from the system colours.

#include "toolkit/bars/qzBarStandardPainter.h"

#include "gdi/Drawing.h"
#include "gdi/Edges.h"
#include "gdi/GdiTypes.h"
#include "gdi/Regions.h"
#include "gdi/SysColors.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Rects.h"

// Draws bars, buttons, marks and menu items with system-colour edges, in general raised for hot
// parts and sunken for pushed or open ones. The painting methods ask ClassRef() for metrics such
// as GripperOffset, so a derived look can move things by overriding the metric alone.
// GripperAreaSize has to leave room for the strips that DrawDockedBorder paints, so the two change
// together. Several overrides call TqzBarPainter first and then adjust its result or draw over it.
// Enhanced derives from Standard and replaces the mark's background, the gripper size and the
// docked border.
TAVREN_CLASS_IMPL(TqzBarStandardPainter)
TAVREN_CLASS_IMPL(TqzBarEnhancedPainter)

namespace {

// DrawEdge takes a writable RECT, hence the copy of the caller's constant rectangle.
void DrawRectEdge(HDC DC, const TRect& R, UINT AEdge, UINT AFlags = BF_RECT) {
  RECT r = R;
  DrawEdge(DC, &r, AEdge, AFlags);
}

// One polyline in a 1-pixel solid pen; the previous pen comes back.
void PenLine(HDC DC, TColor AColor, std::initializer_list<POINT> APoints) {
  HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(AColor));
  HGDIOBJ previous = SelectObject(DC, pen);
  // Polyline leaves out its final point, so end coordinates in this file lie one step past the
  // last coloured pixel: from (a - 1, 1) to (a + 2, 4) it colours three pixels.
  Polyline(DC, APoints.begin(), static_cast<int>(APoints.size()));
  SelectBackAndDelete(DC, previous);
}

// True for colour schemes with a black button face, where PaintCheckMark swaps black and white to
// keep the mark visible.
bool StandardFaceIsBlack() { return ColorToRGB(clBtnFace) == 0; }

}  // namespace

void TqzBarStandardPainter::DrawImageFrame(TqzBarItemControlDrawParams* AParams, HDC DC, const TRect& R,
                                           bool AAbsent, bool AHasRoom, HBRUSH ABrush) {
  // Null for an item that is not button-like; down, pressed and split are then all false.
  TqzBarButtonLikeControlDrawParams* button = ButtonLike(AParams);
  bool down = button && button->DownLook;
  bool pressed = button && button->PushedLook;
  bool split = button && button->ButtonLook && AParams->HasDropDownPart;
  // A selected menu item with AAbsent set gets no edge here; unless it is down, it goes on to the
  // plain frame below.
  bool selected = AParams->SelectedLook && !(AParams->PaintKind == qzPaintMenu && AAbsent);
  if (down || selected) {
    // An open drop-down sinks the whole button, except on a split one, where
    // DrawArrowPartBackground sinks the arrow part instead.
    bool sunken = down || pressed || (AParams->DropDownOpen && !split);
    DrawRectEdge(DC, R, sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER);
  } else if (AHasRoom) {
    TqzBarItemControl* control = AParams->ItemControl;
    // This tests SelectedLook itself, not the narrowed local above, so a selected menu item with
    // AAbsent set still counts as using the brush.
    bool useBrush = AParams->SelectedLook || pressed || control->GetNonRecent() || control->HasOwnBrush();
    ClassRef()->FrameItemBackground(control, DC, useBrush, ABrush, R);
  }
}

// The vertical position comes before the horizontal one in the parameters. All offsets are
// multiples of the scale s, so the shape grows evenly.
void TqzBarStandardPainter::PaintCheckMark(TqzBarItemControl* AControl, HDC DC, Integer s, Integer y, Integer x) {
  auto tick = [&](TColor AColor, Integer k) {
    // Two 45 degree arms, moved down by k. With s = 1 and k = 0 they run from (1, 2) down to (3,
    // 4) and up to (8, -1), relative to x and y.
    PenLine(DC, AColor, {{x + s, y + 2 * s + k}, {x + 3 * s, y + 4 * s + k}, {x + 8 * s, y - s + k}});
  };
  if (AControl->IsEnabled()) {
    TColor body = StandardFaceIsBlack() ? clWhite : clBlack;
    TColor shade = StandardFaceIsBlack() ? clBlack : clWhite;
    tick(static_cast<TColor>(0xC0C0C0), 0);
    // The body is 2 * s strokes stacked downwards, between the grey stroke at 0 and the shade
    // stroke at 2 * s + 1.
    for (Integer k = 1; k <= 2 * s; ++k) tick(body, k);
    tick(shade, 2 * s + 1);
    // The two upright lines close the open ends of the arms. With s = 1 the left one covers rows y
    // + 3 and y + 4, beside the two body strokes.
    PenLine(DC, shade, {{x + s - 1, y + 2 * s + 1}, {x + s - 1, y + 6 * s - 1}});
    PenLine(DC, shade, {{x + 8 * s, y - s + 2}, {x + 8 * s, y + 3 * s}});
  } else {
    for (Integer k = 1; k <= 2 * s; ++k) tick(clBtnShadow, k);
    // The highlight runs directly below the long arm and gives the disabled mark its engraved
    // look. With s = 1 the lowest body stroke lies where the offsets from x and y add up to 9, and
    // the two highlight lines where they add up to 10 and 11.
    for (Integer c = 0; c < s; ++c) {
      PenLine(DC, clBtnHighlight, {{x + 3 * s + 1, y + 7 * s - c - 1}, {x + 9 * s, y + s - c}});
      PenLine(DC, clBtnHighlight, {{x + 4 * s, y + 7 * s - c}, {x + 9 * s, y + 2 * s - c}});
    }
  }
}

// The position a runs along the bar: it is an x on a horizontal bar and a y on a vertical one. The
// rectangle is not used.
void TqzBarStandardPainter::DrawMarkChevrons(TCustomqzBarControl* ABarControl, HDC DC, Integer a, const TRect&) {
  if (!ABarControl->IsVertical()) {
    PenLine(DC, clBtnHighlight, {{a - 1, 1}, {a + 2, 4}});
    PenLine(DC, clBtnHighlight, {{a + 3, 4}, {a - 1, 8}});
    PenLine(DC, clBtnShadow, {{a, 1}, {a + 2, 3}, {a + 2, 4}, {a - 1, 7}});
  } else {
    // On a vertical bar the chevrons are measured from the right edge; a client width of 26 puts
    // them between 18 and 25.
    Integer w = ABarControl->GetClientWidth();
    PenLine(DC, clBtnShadow, {{w - 8, a}, {w - 4, a + 4}});
    PenLine(DC, clBtnShadow, {{w - 4, a + 1}, {w - 2, a - 1}});
    PenLine(DC, clBtnHighlight, {{w - 7, a}, {w - 5, a + 2}, {w - 4, a + 2}, {w - 1, a - 1}});
  }
}

void TqzBarStandardPainter::DrawMarkBackground(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                                               const TRect& R) {
  ABarControl->FillBackground(DC, R, false, clNone, ABrush);
}

void TqzBarStandardPainter::FillDisabledShadow(TqzBarItemControl* AControl, HDC DC, const TRect& R) {
  RECT r = R;
  OffsetRect(&r, 1, 1);
  // The highlight goes down first, one pixel right and down, so that the inherited drawing at R
  // covers all but its offset rim.
  FillRect(DC, &r, SysColorBrushCode(COLOR_BTNHIGHLIGHT));
  TqzBarPainter::FillDisabledShadow(AControl, DC, R);
}

void TqzBarStandardPainter::DrawMenuItemBand(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  // A link that is not recently used keeps its own shade, also over a menu picture; elsewhere the
  // picture shows, under a control's own colour too.
  TqzBarItemControl* control = AParams->ItemControl;
  const bool useBrush = AParams->SelectedLook || control->GetNonRecent();
  FillMenuItemBand(AParams, R, useBrush, useBrush, control->GetBackgroundBrush(),
                   control->HasImage(AParams->GlyphSizeKind));
}

void TqzBarStandardPainter::DrawSmallButtonFace(TqzBarItemControl* AControl, HDC DC, bool APressed, bool ASelected,
                                                bool, const TRect& R) {
  HBRUSH brush = AControl->GetParent()->BackgroundBrush();
  RECT r = R;
  // APressed counts only together with ASelected. Otherwise the frame is painted in the bar's own
  // brush, which also covers an edge left from the hot state.
  if (ASelected)
    DrawEdge(DC, &r, APressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  else
    FrameRect(DC, &r, brush);
  InflateRect(&r, -1, -1);
  FillRect(DC, &r, brush);
}

HBRUSH TqzBarStandardPainter::ItemBackgroundBrush(TqzBarItemControl* AControl, Byte APaintKind, bool ADown,
                                                  bool ASelected, bool AAbsent) {
  TCustomqzBarControl* bar = AControl->GetParent();
  // Down wins over selected, but only on an enabled control. A disabled one that is down fails the
  // next test too and ends with its own background.
  if (ADown && AControl->IsEnabled()) return ASelected ? bar->DownSelectedBrush() : bar->DownBrush();
  if (ASelected && !ADown && APaintKind == qzPaintMenu && AAbsent) return bar->SelectedBrush();
  return AControl->GetBackgroundBrush();
}

Integer TqzBarStandardPainter::GripperAreaSize(TCustomqzBarControl* ABarControl) {
  // Matches the two strips of DrawDockedBorder: with a width of 3 and an offset of 2 they end at
  // 8, and the area of 9 leaves one pixel free.
  return 2 * GripperWidth(ABarControl) + ClassRef()->GripperOffset() + 1;
}

void TqzBarStandardPainter::GetMenuContentMargins(TqzBarSubMenuControl* AMenu, TRect& R) {
  TqzBarPainter::GetMenuContentMargins(AMenu, R);
  // The detach caption's frame closes the menu at the top.
  if (AMenu->HasDetachCaption()) R.Top = 0;
}

void TqzBarStandardPainter::GetEditOuterMargins(Integer& ATop, Integer& ABottom) {
  ATop = 0;
  ABottom = 2;
}

void TqzBarStandardPainter::DrawFloatingBorder(TCustomqzBarControl*, HDC DC, HBRUSH, const TRect&, const TRect& R) {
  RECT r = R;
  DrawEdge(DC, &r, EDGE_RAISED, BF_RECT);
  // The insets add up: 2 steps past the raised edge, 1 more past the first face frame. Edge and
  // frames together take 4 pixels, the value of FloatingFrameInset.
  for (Integer inset : {2, 1}) {
    InflateRect(&r, -inset, -inset);
    FrameRect(DC, &r, GetSysColorBrush(COLOR_BTNFACE));
  }
}

void TqzBarStandardPainter::DrawArrowPartBackground(TqzBarItemControlDrawParams* AParams, const TRect& R,
                                                    HBRUSH ABrush) {
  TqzBarPainter::DrawArrowPartBackground(AParams, R, ABrush);
  HDC DC = AParams->TargetCanvas->DCHandle();
  // The edge goes over the inherited background. An unselected part gets an etched line in menus
  // only; it straddles the left border and so reaches one pixel outside R.
  if (AParams->SelectedLook)
    DrawRectEdge(DC, R, AParams->DropDownOpen ? BDR_SUNKENOUTER : BDR_RAISEDINNER);
  else if (AParams->PaintKind == qzPaintMenu)
    DrawRectEdge(DC, TRect(R.Left - 1, R.Top, R.Left + 1, R.Bottom), EDGE_ETCHED, BF_LEFT | BF_RIGHT);
}

// R is changed for the caller: it comes back as the area inside the border, moved while the list
// is open. An R of (100, 2, 112, 20) returns as (101, 3, 111, 19), or as (102, 4, 112, 20) when
// open.
void TqzBarStandardPainter::DrawComboButtonFace(TqzBarItemControlDrawParams* AParams, TRect& R, HBRUSH ABrush) {
  HDC DC = AParams->TargetCanvas->DCHandle();
  TqzBarItemControl* control = AParams->ItemControl;
  HBRUSH border = control->GetParent()->BackgroundBrush();
  if (AParams->SelectedLook && AParams->EnabledLook) {
    DrawRectEdge(DC, R, AParams->DropDownOpen ? BDR_SUNKENOUTER : BDR_RAISEDINNER);
  } else {
    auto* edit = dynamic_cast<TqzBarCustomEditControl*>(control);
    // Taking the edit's own brush lets the idle button's frame blend into the text field. Disabled
    // controls and other kinds keep the bar's background.
    if (AParams->EnabledLook && edit) border = edit->GetEditBrush();
    FrameWith(DC, R, border);
  }
  // This column lies just outside R, so it has to be filled before R shrinks.
  FillWith(DC, TRect(R.Left - 1, R.Top, R.Left, R.Bottom), border);
  InflateRect(&R, -1, -1);
  FillWith(DC, R, ABrush);
  if (AParams->DropDownOpen) OffsetRect(&R, 1, 1);
}

void TqzBarStandardPainter::DrawDropDownListBorder(HDC DC, TColor, const TRect& R) {
  DrawRectEdge(DC, R, EDGE_RAISED);
}

void TqzBarEnhancedPainter::DrawMarkBackground(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush,
                                               const TRect& R) {
  RECT r = R;
  switch (ABarControl->GetMarkState()) {
    case 1:
      DrawEdge(DC, &r, BDR_RAISEDINNER, BF_RECT);
      break;
    case 2:
      DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT);
      break;
    default:
      FrameRect(DC, &r, ABrush);
      break;
  }
  // Each of the three borders is one pixel thick, so the inner area is the same in every state.
  InflateRect(&r, -1, -1);
  ABarControl->FillBackground(DC, TRect(r), false, clNone, ABrush);
}

Integer TqzBarEnhancedPainter::GripperAreaSize(TCustomqzBarControl* ABarControl) {
  // One strip instead of two: a width of 3 and an offset of 1 give 6, two pixels past the strip's
  // end at 4.
  return GripperWidth(ABarControl) + ClassRef()->GripperOffset() + 2;
}

// ---- Toolbar frames ----------------------------------------------------------------------------

namespace {

// A raised grip strip filled with the face; the strip leaves the clip so that nothing covers it.
void DrawGripStrip(HDC DC, const TRect& R, bool AHorizontal, bool AMarkCorner) {
  RECT r = R;
  DrawEdge(DC, &r, BDR_RAISEDINNER, BF_RECT);
  // The light and dark edges meet in this corner; the pixel is set to the light colour, at the
  // bottom left of an upright strip and at the top right of a lying one.
  if (AMarkCorner) {
    if (AHorizontal)
      SetPixel(DC, R.Left, R.Bottom - 1, ColorToRGB(clBtnHighlight));
    else
      SetPixel(DC, R.Right - 1, R.Top, ColorToRGB(clBtnHighlight));
  }
  InflateRect(&r, -1, -1);
  FillRect(DC, &r, GetSysColorBrush(COLOR_BTNFACE));
  // The exclusion outlasts this call, so the strip must be finished before it, and later drawing
  // on the same DC skips the strip until the clip is reset.
  ExcludeClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
}

}  // namespace

void TqzBarStandardPainter::DrawCloseButton(TCustomqzBarControl* ABarControl, HDC DC, const TRect& R) {
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  HBRUSH frame = CreateSolidBrush(ColorToRGB(ABarControl->GetCaptionSysColor()));
  RECT r = R;
  FrameRect(DC, &r, frame);
  DeleteObject(frame);
  // The outermost pixel keeps the caption colour and the system glyph fills the rest.
  InflateRect(&r, -1, -1);
  // A bar that is not a TqzBarControl has no button state to ask for and shows the normal face.
  bool pushed = toolbar && toolbar->GetCloseButtonState() == 2;
  DrawFrameControl(DC, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE | (pushed ? DFCS_PUSHED : 0));
}

void TqzBarStandardPainter::DrawMDIButton(TCustomqzBarControl* ABarControl, Integer AButton, const TRect& R, HDC DC,
                                          Integer AState) {
  UINT glyph;
  // A button without a glyph is not drawn at all.
  if (!MDIButtonGlyph(AButton, glyph)) return;
  // 1 inactive, 4 pressed and hot; hot alone and pressed alone show the normal face.
  UINT state = glyph | (AState == 1 ? DFCS_INACTIVE : 0) | (AState == 4 ? DFCS_PUSHED : 0);
  RECT r = R;
  // With no MDI child's buttons here, a close button is always the manager's own.
  if (AButton != 2 || !ABarControl->GetControlBarManager()->GetFlatCloseButton()) {
    DrawFrameControl(DC, &r, DFC_CAPTION, state);
    return;
  }
  HRGN saved;
  bool hadClip;
  BackupClipRegion(DC, saved, hadClip);
  // Clipping one pixel inside hides the flat control's own rim, which leaves that pixel for the
  // edge drawn at the end.
  IntersectClipRect(DC, r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  DrawFrameControl(DC, &r, DFC_CAPTION, state | DFCS_FLAT);
  // The clip has to be back before DrawEdge, whose one-pixel edge lies entirely in the part cut
  // off above.
  RestoreClipRegionBackup(DC, saved, hadClip);
  DrawEdge(DC, &r, AState == 4 ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
}

void TqzBarStandardPainter::DrawDockedBorder(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH, const TRect& R) {
  DrawRectEdge(DC, R, BDR_RAISEDINNER);
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  // A bar that can't be moved gets the outer edge and no grip.
  if (!toolbar || !toolbar->CanMoveBar()) return;
  TRect r = R;
  InflateRect(&r, -2, -2);
  bool horizontal = toolbar->IsDockedHorizontally();
  Integer offset = ClassRef()->GripperOffset(), width = GripperWidth(ABarControl);
  for (Integer strip = 0; strip < 2; ++strip) {
    // The strips touch each other: an offset of 2 and a width of 3 start them at 2 and 5, counted
    // from inside the two-pixel inset.
    Integer start = offset + strip * width;
    TRect grip = horizontal ? TRect(r.Left + start, r.Top, r.Left + start + width, r.Bottom)
                            : TRect(r.Left, r.Top + start, r.Right, r.Top + start + width);
    DrawGripStrip(DC, grip, horizontal, true);
  }
}

void TqzBarEnhancedPainter::DrawDockedBorder(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH, const TRect& R) {
  DrawRectEdge(DC, R, BDR_RAISEDINNER);
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  if (!toolbar || !toolbar->CanMoveBar()) return;
  TRect r = R;
  InflateRect(&r, -2, -2);
  Integer offset = ClassRef()->GripperOffset(), width = GripperWidth(ABarControl);
  bool horizontal = toolbar->IsDockedHorizontally();
  // The single strip stops one pixel short of the inset area at both ends, and its corner pixel is
  // not marked.
  TRect grip = horizontal ? TRect(r.Left + offset, r.Top + 1, r.Left + offset + width, r.Bottom - 1)
                          : TRect(r.Left + 1, r.Top + offset, r.Right - 1, r.Top + offset + width);
  DrawGripStrip(DC, grip, horizontal, false);
}

void TqzBarStandardPainter::GetMarkRect(TCustomqzBarControl* ABarControl, TRect& R) {
  TqzBarPainter::GetMarkRect(ABarControl, R);
  auto* toolbar = dynamic_cast<TqzBarControl*>(ABarControl);
  // The right edge stays in place: a mark from 180 to 200 becomes 187 to 200. A narrower one is
  // left as it is.
  if (toolbar && toolbar->IsFloating() && R.Width() > 13) R.Left = R.Right - 13;
}

// Paints mostly outside AItemRect, in the margins and the row above, so the DC must not be clipped
// to the item.
void TqzBarStandardPainter::DrawMenuItemFrame(TqzBarSubMenuControl* AMenu, TqzBarItemControl* AControl, Integer AIndex,
                                              const TRect& AItemRect, HDC DC) {
  // Without a side band the band reaches one pixel further left, into the menu's margin.
  Integer g = AMenu->GetBarSize() == 0 ? 1 : 0;
  const TRect& r = AItemRect;
  bool nonRecent = AControl->GetNonRecent();
  if (AControl->GetStartsBand()) {
    // The line normally lies in the row right above the item. A recently used item with a
    // separator has it at the separator's top instead; a negative index means there is no
    // separator.
    Integer top = r.Top - 1;
    Integer separator = AMenu->GetLayoutInfo()->FindSeparatorOfControl(AControl);
    if (!nonRecent && separator >= 0) top = AMenu->GetLayoutInfo()->GetSeparatorInfo(separator).Bounds.Top;
    FillWith(DC, TRect(r.Left - g, top, r.Right + 1, top + 1),
             SysColorBrushCode(nonRecent ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
  }
  if (!nonRecent) return;
  HBRUSH band = AMenu->BackgroundBrush();
  // The first item also fills the row above it, unless a detach caption sits there.
  if (AIndex == 0 && !AMenu->HasDetachCaption()) {
    FillWith(DC, TRect(r.Left - g, r.Top - 1, r.Right + 2, r.Top), band);
    SetPixel(DC, r.Right + 1, r.Top - 2, GetSysColor(COLOR_BTNHIGHLIGHT));
  }
  // With a side band g is 0 and this rectangle is empty. For an item from 3 to 120 without one,
  // the band adds column 2 here and columns 120 and 121 below.
  FillWith(DC, TRect(r.Left - g, r.Top, r.Left, r.Bottom), band);
  FillWith(DC, TRect(r.Right, r.Top, r.Right + 2, r.Bottom), band);
  TqzBarItemLinks* links = AMenu->GetItemLinks();
  // The count is tested first because an empty list would ask for link -1.
  if (links && links->GetVisibleLinkCount() > 0 &&
      AControl->GetLink() == links->GetVisibleLink(links->GetVisibleLinkCount() - 1)) {
    // The last item carries the band down to the end of the client area: an item ending at 60 in a
    // height of 63 fills rows 60 to 62.
    Integer bottom = AMenu->GetClientHeight();
    FillWith(DC, TRect(r.Left - g, r.Bottom, r.Right + 2, bottom), band);
    if (g == 1) SetPixel(DC, r.Left - 2, bottom - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  }
}
