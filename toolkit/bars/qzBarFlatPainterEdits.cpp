// Edits and spin edits of the flat look and of the Office-11 look, which draw one-pixel borders.

#include "gdi/Drawing.h"
#include "gdi/SysColors.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarOffice11Painter.h"
#include "toolkit/bars/qzBarXPPainter.h"
#include "toolkit/bars/qzDropDownFrame.h"
#include "toolkit/foundation/qzOffice11.h"
#include "user/Rects.h"

namespace {

// Brush B7 of the Office-11 table: menu items and the frames of menu edits.
constexpr Integer kMenuItemBrush = 7;

}  // namespace

// The base painter lays out the parts first, then the up button is stretched by one row over
// whatever begins at its old bottom edge: a part from 2 to 10 ends at 11. An up part the base left
// empty is not touched.
void TqzBarFlatPainter::CalcSpinPartRects(TqzBarItemControlDrawParams* AParams, const TRect& R,
                                          std::vector<TRect>& AParts) {
  TqzBarPainter::CalcSpinPartRects(AParams, R, AParts);
  if (!IsRectEmpty(&AParts[qzSpinUpPart])) ++AParts[qzSpinUpPart].Bottom;
}

// Draws a border round R by the first case that fits: the selected frame wins over everything,
// then an edit on a menu that is not framed as a whole item gets its parent's background brush,
// enabled or not. Elsewhere a disabled edit gets the button shadow colour, while a whole-item
// frame ignores the disabled state.
void TqzBarFlatPainter::DrawEditBorder(TqzBarItemControlDrawParams* AParams, TRect& R) {
  TqzBarPainterClass cls = ClassRef();
  TqzBarItemControl* control = AParams->ItemControl;
  HBRUSH background = control->GetParent()->BackgroundBrush();
  HDC DC = AParams->TargetCanvas->DCHandle();
  // The cast is unchecked, so callers must pass the draw parameters of an edit-like control.
  bool whole = static_cast<TqzBarEditLikeControlDrawParams*>(AParams)->FramesWholeItemLook;
  if (AParams->SelectedLook)
    cls->DrawSelectedFrame(DC, R);
  else if (AParams->PaintKind == qzPaintMenu && !whole)
    FrameWith(DC, R, background);
  else if (AParams->EnabledLook || whole)
    // A whole-item frame of a control selected on its own (not drawn selected) keeps its brush.
    cls->FrameItemBackground(control, DC, whole && control->IsSelected(), background, R);
  else
    FrameWith(DC, R, SysColorBrushCode(COLOR_BTNSHADOW));
  // R goes back to the caller as the area inside the border: (0, 0, 100, 20) becomes (1, 1, 99,
  // 19).
  InflateRect(&R, -1, -1);
}

// After the base painter's selection, takes a ring one pixel wide out of the clip region of the
// DC, so that later painting leaves those pixels alone. For R (0, 0, 100, 20) the ring lies
// between (1, 1, 99, 19) and (2, 2, 98, 18). The narrowed clip stays on the DC after the method
// returns.
void TqzBarFlatPainter::DrawEditSelection(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarPainter::DrawEditSelection(AParams, R);
  TRect inner = R;
  InflateRect(&inner, -1, -1);
  HDC DC = AParams->TargetCanvas->DCHandle();
  HRGN ring = CreateRectRgn(inner.Left, inner.Top, inner.Right, inner.Bottom);
  HRGN inside = CreateRectRgn(inner.Left + 1, inner.Top + 1, inner.Right - 1, inner.Bottom - 1);
  CombineRgn(ring, ring, inside, RGN_DIFF);
  ExtSelectClipRgn(DC, ring, RGN_DIFF);
  // The DC keeps its own copy of the clip region, so both handles are freed here.
  DeleteObject(inside);
  DeleteObject(ring);
}

// On a menu a control that is selected but not drawn selected counts too; the Office-11 painter
// below is stricter.
bool TqzBarFlatPainter::IsEditLabelSelected(TqzBarItemControlDrawParams* AParams) {
  return AParams->PaintKind == qzPaintMenu && (AParams->SelectedLook || AParams->ItemControl->IsSelected());
}

// Unlike the flat version, this tests the disabled state before the menu, so a disabled edit that
// is not framed as a whole item gets the same frame on a menu as on a bar. Only an enabled edit on
// a menu reaches the table brush at the end.
void TqzBarOffice11Painter::DrawEditBorder(TqzBarItemControlDrawParams* AParams, TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  HDC DC = AParams->TargetCanvas->DCHandle();
  bool whole = static_cast<TqzBarEditLikeControlDrawParams*>(AParams)->FramesWholeItemLook;
  if (AParams->SelectedLook) {
    Office11FrameSelection(DC, R);
  } else if (!AParams->EnabledLook && !whole) {
    // CreateSolidBrush needs a real RGB value, hence the conversion. This brush is made for the
    // one call and deleted after it, while the brush from the Office-11 table is not freed here.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(EditDisabledTextColor()));
    FrameWith(DC, R, brush);
    DeleteObject(brush);
  } else if (AParams->PaintKind != qzPaintMenu || whole) {
    ClassRef()->FrameItemBackground(control, DC, false, control->GetParent()->BackgroundBrush(), R);
  } else {
    FrameWith(DC, R, Office11Brush(kMenuItemBrush));
  }
  InflateRect(&R, -1, -1);
}

// Returns 1 with a zero result for 0 and 3, else 0 with the value less 3: 5 gives 2, and 1 gives
// -2. The value 3 would come to zero by the subtraction as well; its case differs only in the
// return value.
Integer TqzBarOffice11Painter::EditFlag250(Integer AValue, Integer& AResult) {
  if (AValue == 0 || AValue == 3) {
    AResult = 0;
    return 1;
  }
  AResult = AValue - 3;
  return 0;
}

// On a menu ABrush is ignored in favour of the table brush that also frames menu edits. Elsewhere
// the fill follows the control's own selected state, not SelectedLook.
void TqzBarOffice11Painter::DrawEditButtonArea(TqzBarItemControlDrawParams* AParams, Integer, HBRUSH ABrush,
                                               const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  HDC DC = AParams->TargetCanvas->DCHandle();
  if (AParams->PaintKind == qzPaintMenu)
    FillWith(DC, R, Office11Brush(kMenuItemBrush));
  else
    ClassRef()->FillItemBackground(control, DC, control->IsSelected(), ABrush, R);
}

// Being selected is not enough here: the control must also be drawn selected, unlike in the flat
// painter.
bool TqzBarOffice11Painter::IsEditLabelSelected(TqzBarItemControlDrawParams* AParams) {
  return AParams->PaintKind == qzPaintMenu && AParams->SelectedLook;
}

// The same test as for the label, so label and frame change together.
bool TqzBarOffice11Painter::IsEditFramedSelected(TqzBarItemControlDrawParams* AParams) {
  return AParams->PaintKind == qzPaintMenu && AParams->SelectedLook;
}

Integer TqzBarOffice11Painter::EditGlyphSpacing(TqzBarItemControlDrawParams* AParams) {
  if (AParams->PaintKind == qzPaintMenu) return ClassRef()->MenuCaptionIndent(AParams);
  return AParams->ItemControl->GlyphPartWidth();
}

// Only the left margin is set. It is the icon area less the control's own text indent, so that the
// indent is not counted twice: 24 and 4 give 20.
void TqzBarOffice11Painter::GetEditMenuMargins(TqzBarItemControlDrawParams* AParams, TRect& AMargins) {
  TqzBarItemControl* control = AParams->ItemControl;
  AMargins = TRect(control->GetParent()->IconAreaSize() - control->TextIndent(), 0, 0, 0);
}

// With a themed toolbar the XP painter's button is borrowed; otherwise the qualified call runs the
// flat version rather than this override again.
void TqzBarOffice11Painter::DrawDateNavigatorButton(TqzBarItem* AItem, HDC DC, bool APushed, const String& AText,
                                                    const TRect& R) {
  if (ThemeAvailableFor(totToolBar))
    BarPainterClassOf<TqzBarXPPainter>()->DrawDateNavigatorButton(AItem, DC, APushed, AText, R);
  else
    TqzBarFlatPainter::DrawDateNavigatorButton(AItem, DC, APushed, AText, R);
}

void TqzBarFlatPainter::DrawEditDropDownItem(TqzBarCustomCombo* AItem, TCanvas* ACanvas, const TRect& R,
                                             Integer AIndex, bool AInterior) {
  DrawDropDownItemText(AItem, ACanvas, R, AIndex, AInterior ? 2 : 0);
}

void TqzBarFlatPainter::DrawDropDownNonClient(HWND AWnd, bool ASizable, TqzGripCorner ACorner, TRect& AGripRect,
                                              TRect& ACloseButtonRect, bool AHot, bool ADown) {
  DrawDropDownWindowFrame(AWnd, ASizable, true, ACorner, AGripRect, ACloseButtonRect, AHot, ADown,
                          ClassRef()->DropDownGripHeight());
}

// A selected button's frame lies one pixel outside R, and R is filled whole. Otherwise the frame
// lies inside R, with an extra column to its left, and R shrinks for the caller too. With R (80,
// 2, 96, 18) the selected frame is (79, 1, 97, 19); the plain one covers the edge of R and column
// 79, and leaves (81, 3, 95, 17) to fill.
void TqzBarFlatPainter::DrawComboButtonFace(TqzBarItemControlDrawParams* AParams, TRect& R, HBRUSH ABrush) {
  HDC dc = AParams->TargetCanvas->DCHandle();
  TqzBarItemControl* control = AParams->ItemControl;
  if (AParams->SelectedLook) {
    TRect frame = R;
    InflateRect(&frame, 1, 1);
    ClassRef()->DrawSelectedFrame(dc, frame);
  } else {
    auto* edit = dynamic_cast<TqzBarCustomEditControl*>(control);
    // A control that is not a custom edit makes the cast null and falls back to the parent's
    // background, as a disabled one does.
    HBRUSH frame = AParams->EnabledLook && edit ? edit->GetEditBrush() : control->GetParent()->BackgroundBrush();
    FrameWith(dc, R, frame);
    FillWith(dc, TRect(R.Left - 1, R.Top, R.Left, R.Bottom), frame);
    InflateRect(&R, -1, -1);
  }
  FillWith(dc, R, ABrush);
}

bool TqzBarFlatPainter::EditFlag277(Byte APaintKind, bool AFlag) { return APaintKind == qzPaintMenu && AFlag; }

// The caption indent counts from the menu's edge, so the icon area is taken off to leave the gap
// after it: 30 less 24 gives 6.
Integer TqzBarFlatPainter::EditMenuSpacing(TqzBarItemControlDrawParams* AParams) {
  return ClassRef()->MenuCaptionIndent(AParams) - AParams->ItemControl->GetParent()->IconAreaSize();
}

// The disabled colour wins even over a selected look. The face colour is used only for a selected
// control when HighContrastWhiteFace holds; otherwise the arrow has the text colour.
void TqzBarFlatPainter::DrawSpinArrow(TqzBarItemControlDrawParams* AParams, const TPoint& AOrigin,
                                      Integer ADirection) {
  TColor color = !AParams->EnabledLook                                   ? clBtnShadow
                 : AParams->SelectedLook && HighContrastWhiteFace() ? clBtnFace
                                                                        : clBtnText;
  FillSpinArrow(AParams, AOrigin, ADirection, color);
}

// Draws one of the two buttons, with AParams required to be spin edit parameters. A part is hot
// only while the control is drawn selected and the hot index names this part, but it can be
// pressed without that. The part number also serves as the arrow's direction.
void TqzBarFlatPainter::DrawSpinButton(TqzBarItemControlDrawParams* AParams, const TRect& R, Integer APart) {
  auto* spin = static_cast<TqzBarSpinEditDrawParams*>(AParams);
  bool hot = AParams->SelectedLook && AParams->HotPartIndex == APart;
  ClassRef()->DrawSmallButtonFace(AParams->ItemControl, AParams->TargetCanvas->DCHandle(), spin->PressedPart == APart,
                                  hot, AParams->EnabledLook, R);
  TPoint origin;
  GetSpinArrowOrigin(AParams, R, origin, APart);
  DrawSpinArrow(AParams, origin, APart);
}
