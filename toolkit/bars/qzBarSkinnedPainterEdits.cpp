// Edits, combos and spin edits of the skinned look: the edit area and its frame take the skin's
// edit colours, every button of an edit is the skin's edit button face in the state its rule gives.

#include "gdi/Drawing.h"
#include "gdi/GdiTypes.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarSkinnedPainter.h"
#include "user/Rects.h"

namespace {

// Chooses the skin state for each part of an edit and paints the parts with it. SkinEditState and
// SkinSpinState turn the item's look flags into a state, which then selects colours, frames and
// button faces. Drop-down and image buttons share DrawEditButton: EditHook253 works out the
// rectangles and paints a frame if the state has one, then the face is filled and the arrow or
// dots go on top. Spin buttons take a similar path of their own in DrawSpinButton. Painting round
// the in-place editor first cuts the editor's box out of the clip region.
bool InPlaceActive(TqzBarItemControlDrawParams* AParams) {
  auto* params = dynamic_cast<TqzBarEditLikeControlDrawParams*>(AParams);
  return params && params->InPlaceActiveLook;
}

bool FramesWholeItem(TqzBarItemControlDrawParams* AParams) {
  auto* params = dynamic_cast<TqzBarEditLikeControlDrawParams*>(AParams);
  return params && params->FramesWholeItemLook;
}

// The box the in-place editor fills: the control's edit area inside the edit borders.
TRect EditBox(TqzBarPainterClass AClass, TqzBarItemControlDrawParams* AParams) {
  TRect area, borders;
  // The cast is unchecked, so callers must pass parameters whose ItemControl is a
  // TqzBarCustomEditControl.
  static_cast<TqzBarCustomEditControl*>(AParams->ItemControl)->GetEditAreaRect(area);
  AClass->GetEditBorders(AParams->PaintKind, borders);
  return TRect(area.Left + borders.Left, area.Top + borders.Top, area.Right - borders.Right,
               area.Bottom - borders.Bottom);
}

}  // namespace

// Part 0 is used for the edit's colours and border, 3 for the drop-down button and 4 for the image
// button. The first matching test wins, so the order matters: with the list open and the editor
// active, parts 0 and 3 are opened, while part 4 is hot unless the item is pressed.
Integer SkinEditState(TqzBarItemControlDrawParams* AParams, Integer APartIndex) {
  // While customizing, even a disabled or open edit looks normal.
  if (AParams->CustomizingLook) return qzSkinStateNormal;
  bool active = InPlaceActive(AParams);
  switch (APartIndex) {
    case 0:
      if (AParams->DropDownOpen) return qzSkinStateOpened;
      if (active) return qzSkinStatePressed;
      return SkinGenericState(AParams, 0);
    case 3:
      if (AParams->DropDownOpen) return qzSkinStateOpened;
      // A press counts here just while part 3 is the hot one. The test for part 4 has no such
      // condition.
      if ((AParams->PressedLook && AParams->HotPartIndex == 3) || active) return qzSkinStateHot;
      return SkinGenericState(AParams, 3);
    case 4:
      if (AParams->PressedLook) return qzSkinStatePressed;
      if (AParams->DropDownOpen || active) return qzSkinStateHot;
      return SkinGenericState(AParams, 4);
    default:
      return qzSkinStateNormal;
  }
}

Integer SkinSpinState(TqzBarItemControlDrawParams* AParams, Integer APartIndex) {
  if (AParams->CustomizingLook) return qzSkinStateNormal;
  auto* spin = dynamic_cast<TqzBarSpinEditDrawParams*>(AParams);
  // The button looks pushed while it is both the pressed and the hot part. If the hot part changes
  // during a press, the generic state takes over.
  if (spin && spin->PressedPart == APartIndex && AParams->HotPartIndex == APartIndex) return qzSkinStateOpened;
  Integer state = SkinGenericState(AParams, APartIndex);
  // Highlighted only while the edit part or a spin button is hot, not for the caption or glyph.
  Integer hot = AParams->HotPartIndex;
  if (state == qzSkinStateHighlighted && (hot == qzNoHotPart || hot == 1 || hot == 2 || hot == 100))
    return qzSkinStateNormal;
  return state;
}

// ---- Edits --------------------------------------------------------------------------------------

TColor TqzBarSkinnedPainter::EditAreaColor(TqzBarItemControlDrawParams* AParams) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  // Without a skin the inherited colour is used, so the caller still gets a colour to fill with.
  if (!skin) return TqzBarOffice11Painter::EditAreaColor(AParams);
  return skin->GetPartColor(qzSkinPartEditBackground, SkinEditState(AParams, 0));
}

// The brush is ignored because the skin paints the face. Edit buttons and spin buttons both end
// here, each with a state already chosen by its own rule.
void TqzBarSkinnedPainter::DrawEditButtonArea(TqzBarItemControlDrawParams* AParams, Integer AState, HBRUSH,
                                              const TRect& R) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin())
    skin->DrawBackground(AParams->TargetCanvas->DCHandle(), R, qzSkinPartEditButton, AState);
}

// Sets AInner to R less the edit borders. For framed states it also paints the frame and shrinks R
// to AInner, so that the face filled afterwards does not cover the frame. For other states R stays
// whole and the face fills it all.
void TqzBarSkinnedPainter::EditHook253(TqzBarItemControlDrawParams* AParams, Integer AState, TRect& AInner,
                                       TRect& R) {
  TRect borders;
  ClassRef()->GetEditBorders(AParams->PaintKind, borders);
  AInner = TRect(R.Left + borders.Left, R.Top + borders.Top, R.Right - borders.Right, R.Bottom - borders.Bottom);
  // This range test depends on the numeric order of the state constants, so adding or moving one
  // can change which states get a frame.
  if (AState < qzSkinStateHot || AState > qzSkinStateDownHot) return;
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  TkvCanvas* canvas = AParams->TargetCanvas;
  TqzBarItemControl* control = AParams->ItemControl;
  TRect bounds = control->GetViewInfo() ? control->GetViewInfo()->GetBounds() : control->GetItemRect();
  TRect clip;
  // The frame is limited to the part of R inside the control's bounds, taken from its view info
  // or, failing that, from its item rectangle.
  IntersectRect(&clip, &bounds, &R);
  {
    // The braces end the backup's lifetime right after the frame is painted.
    TClipBackup backup(canvas->DCHandle());
    canvas->ClipToRect(clip);
    canvas->PaintFrame(R, skin->GetPartColor(qzSkinPartEditButtonBorder, AState));
  }
  R = AInner;
}

void TqzBarSkinnedPainter::DrawEditButton(IqzSkin* ASkin, TqzBarItemControlDrawParams* AParams, Integer APart,
                                          const TRect& R) {
  Integer state = SkinEditState(AParams, APart);
  // Two copies, because the hook may change them differently. With borders of 1 and R from 0 to
  // 20, a framed face shrinks to 1 to 19 and an unframed one stays 0 to 20, while the arrow or
  // dots get 1 to 19 in both cases.
  TRect face = R;
  TRect inner = R;
  EditHook253(AParams, state, inner, face);
  DrawEditButtonArea(AParams, state, nullptr, face);
  if (APart == 3)
    DrawSmallDropDownArrow(ASkin, AParams->TargetCanvas->DCHandle(), inner, state);
  else
    DrawDotsButton(AParams, inner);
}

void TqzBarSkinnedPainter::ComboDrawDropButton(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin()) DrawEditButton(skin.Get(), AParams, 3, R);
}

void TqzBarSkinnedPainter::DrawImageEditButton(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin()) DrawEditButton(skin.Get(), AParams, 4, R);
}

void TqzBarSkinnedPainter::DrawEditFrame(TqzBarItemControlDrawParams* AParams) {
  TqzBarPainterClass cls = ClassRef();
  TRect box = EditBox(cls, AParams);
  TqzBarItemControl* control = AParams->ItemControl;
  HDC DC = AParams->TargetCanvas->DCHandle();
  TClipBackup backup(DC);
  // The box must leave the clip region before the fill, which covers the whole item rectangle and
  // would otherwise paint over the editor.
  ExcludeClipRect(DC, box.Left, box.Top, box.Right, box.Bottom);
  cls->FillItemBackground(control, DC, false, nullptr, control->GetItemRect());
}

void TqzBarSkinnedPainter::DrawEditBorder(TqzBarItemControlDrawParams* AParams, TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (skin && !FramesWholeItem(AParams))
    AParams->TargetCanvas->PaintFrame(R, skin->GetPartColor(qzSkinPartEditBorder, SkinEditState(AParams, 0)));
  // R shrinks even when no frame was painted, so the content inside keeps its place with or
  // without a skin.
  InflateRect(&R, -1, -1);
}

void TqzBarSkinnedPainter::DrawEditSelection(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  TqzBarPainterClass cls = ClassRef();
  TRect box = EditBox(cls, AParams);
  HDC DC = AParams->TargetCanvas->DCHandle();
  Integer state = AParams->EnabledLook ? qzSkinStateHighlighted : qzSkinStateDisabledHighlighted;
  TClipBackup backup(DC);
  ExcludeClipRect(DC, box.Left, box.Top, box.Right, box.Bottom);
  skin->DrawBackground(DC, R, qzSkinPartSmallButton, state);
  TRect area;
  static_cast<TqzBarCustomEditControl*>(AParams->ItemControl)->GetEditAreaRect(area);
  // A line one pixel wide down the left edge of the edit area, one pixel short at each end: an
  // area starting at 40 across and running from 2 to 20 down gives 40 to 41 by 3 to 19. The box is
  // still clipped out, so the line shows in full just when the left edit border is at least 1.
  FillSolid(DC, TRect(area.Left, area.Top + 1, area.Left + 1, area.Bottom - 1),
            skin->GetPartColor(qzSkinPartEditSelectedLine, state));
}

// ---- Spin edits ---------------------------------------------------------------------------------

void TqzBarSkinnedPainter::DrawSpinArrow(TqzBarItemControlDrawParams* AParams, const TPoint&, Integer ADirection) {
  // The arrow is placed by its button's part rectangle, not by the origin passed in. ADirection
  // doubles as the index of that part, hence the bounds check.
  const std::vector<TRect>& parts = AParams->ItemControl->GetPartRects();
  if (static_cast<Integer>(parts.size()) <= ADirection) return;
  Integer size = static_cast<TqzBarSpinEditDrawParams*>(AParams)->ArrowSize.cy;
  DrawClippedArrow(AParams->TargetCanvas, parts[ADirection], ADirection == qzSpinDownPart, size, clNone);
}

void TqzBarSkinnedPainter::CalcSpinPartRects(TqzBarItemControlDrawParams* AParams, const TRect& R,
                                             std::vector<TRect>& AParts) {
  TqzBarOffice11Painter::CalcSpinPartRects(AParams, R, AParts);
  TRect& up = AParts[qzSpinUpPart];
  // An empty up button leaves the inherited layout as it is. Otherwise that button gives up its
  // bottom pixel row and the edit part ends where the button begins.
  if (IsRectEmpty(&up)) return;
  --up.Bottom;
  AParts[qzEditPart].Right = up.Left;
}

void TqzBarSkinnedPainter::GetSpinArrowOrigin(TqzBarItemControlDrawParams* AParams, const TRect& R, TPoint& AOrigin,
                                              Integer ADirection) {
  const TSize& arrow = static_cast<TqzBarSpinEditDrawParams*>(AParams)->ArrowSize;
  // For a button 13 by 9 at 0,0 and an arrow 5 by 3, d is 4 - 1 = 3 and X is 6 - 2 = 4. The up
  // arrow counts from the bottom, Y = 6, and the down arrow from the top, Y = 2.
  Integer d = R.Height() / 2 - arrow.cy / 2;
  AOrigin.X = R.Left + R.Width() / 2 - arrow.cx / 2;
  AOrigin.Y = ADirection == qzSpinUpPart ? R.Bottom - d : R.Top + d - 1;
}

void TqzBarSkinnedPainter::CalcSpinButtonRects(TqzBarItemControlDrawParams* AParams, const TRect& R, TRect& AButton,
                                               Integer APart) {
  TRect inner = R;
  InflateRect(&inner, -1, -1);
  TqzBarOffice11Painter::CalcSpinButtonRects(AParams, inner, AButton, APart);
}

Integer TqzBarSkinnedPainter::SpinButtonWidth(Byte APaintKind, const TRect& R) {
  TRect margins;
  ClassRef()->GetSpinButtonMargins(APaintKind, margins);
  // Half the height is scaled by 8/5, multiplying first because 8 / 5 alone would truncate to 1. A
  // height of 20 gives 10 * 8 / 5 + 1 = 17, or 15 with margins of 1 on each side.
  return (R.Height() / 2) * 8 / 5 + 1 - margins.Left - margins.Right;
}

void TqzBarSkinnedPainter::DrawSpinButton(TqzBarItemControlDrawParams* AParams, const TRect& R, Integer APart) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin || IsRectEmpty(&R)) return;
  Integer state = SkinSpinState(AParams, APart);
  TRect inner = R;
  InflateRect(&inner, -1, -1);
  TRect face = R;
  switch (state) {
    // These states have no frame. For an up button from 0 to 10 down, the face becomes 0 to 11
    // and, after the common shrink below, 1 to 10; a framed one ends up 1 to 9.
    case qzSkinStateNormal:
    case qzSkinStateDisabled:
    case qzSkinStateHighlighted:
    case qzSkinStateDisabledHighlighted:
      // Without a frame of its own the button reaches onto the other one's edge.
      if (APart == qzSpinUpPart)
        ++face.Bottom;
      else
        --face.Top;
      break;
    default:
      AParams->TargetCanvas->PaintFrame(face, skin->GetPartColor(qzSkinPartEditButtonBorder, state));
  }
  InflateRect(&face, -1, -1);
  DrawEditButtonArea(AParams, state, nullptr, face);
  TPoint origin;
  GetSpinArrowOrigin(AParams, inner, origin, APart);
  DrawSpinArrow(AParams, origin, APart);
}

void TqzBarSkinnedPainter::DrawSpinEditArea(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  Integer hot = AParams->HotPartIndex;
  TColor color;
  // A hot edit part or spin button highlights the frame. Otherwise it takes the edit background
  // colour, with each state other than disabled reduced to normal.
  if (hot == qzEditPart || hot == qzSpinUpPart || hot == qzSpinDownPart)
    color = skin->GetPartColor(qzSkinPartEditButtonBorder, qzSkinStateHighlighted);
  else
    color = skin->GetPartColor(qzSkinPartEditBackground,
                               SkinEditState(AParams, 0) == qzSkinStateDisabled ? qzSkinStateDisabled : qzSkinStateNormal);
  AParams->TargetCanvas->PaintFrame(R, color);
}
