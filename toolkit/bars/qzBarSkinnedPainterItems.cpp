// Menus, edits, spin buttons and other items of the skinned look.

#include <algorithm>

#include "gdi/GdiTypes.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlStatics.h"
#include "toolkit/bars/qzBarSkinnedPainter.h"
#include "toolkit/foundation/qzOffice11.h"
#include "user/Rects.h"

// Paints menu item bands, separators, screen tips, static borders, in-place subitems and progress
// bars from the skin. Most methods fetch the skin, draw one part of it into the given rectangle
// and paint nothing when there is no skin; a few run the inherited code first or fall back to it.
// Colours and brushes passed in by the caller are ignored where the skin supplies the look.
// Selected in-place subitems go through DrawMenuItemBand, so a change to the band shows in them as
// well. Methods that take the rectangle by reference may shrink it, leaving the caller the area
// inside the border.
void TqzBarSkinnedPainter::FillArrowShape(TkvCanvas* ACanvas, const TRect& R, TColor) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin()) skin->DrawBackground(ACanvas->DCHandle(), R, qzSkinPartArrow, 0);
}

Integer TqzBarSkinnedPainter::MenuIconAreaSize(TCustomqzBarControl* ABarControl) {
  Integer size = TqzBarOffice11Painter::MenuIconAreaSize(ABarControl);
  TqzBarItemLinks* links = ABarControl->GetItemLinks();
  // With normal-sized items, a bar of kind 2 gets two pixels more, so an inherited 20 becomes 22.
  // A bar without item links keeps the inherited size.
  if (ABarControl->BarKind() == 2 && links && links->GetEffectiveItemSize() == misNormal) size += 2;
  return size;
}

void TqzBarSkinnedPainter::DrawMenuItemBand(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TqzBarItemControl* control = AParams->ItemControl;
  HDC DC = AParams->TargetCanvas->DCHandle();
  // The background goes first, over all of R, because the selection is drawn on top of it and
  // covers just the part rectangles. An unselected item, or one without a skin, ends with this
  // background.
  ClassRef()->FillItemBackground(control, DC, false, control->GetBackgroundBrush(), R);
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!AParams->SelectedLook || !skin) return;
  auto* button = dynamic_cast<TqzBarButtonLikeControlDrawParams*>(AParams);
  // Two separate faces need both the button look and a drop-down part; any other item gets one
  // small button face on its first part.
  bool split = button && button->ButtonLook && AParams->HasDropDownPart;
  const std::vector<TRect>& parts = control->GetPartRects();
  // The second limit keeps the index inside the part list when a control has fewer rectangles than
  // faces.
  for (Integer k = 0; k < (split ? 2 : 1) && k < static_cast<Integer>(parts.size()); ++k) {
    Integer state = SkinGenericState(AParams, k);
    // While the list is open the arrow part shows as hot, whatever its generic state.
    if (k == 1 && AParams->DropDownOpen) state = qzSkinStateHot;
    // For glyphs other than large the main part is forced to hot, which overrides a disabled state
    // too. Large ones keep the generic state.
    if (k == 0 && AParams->GlyphSizeKind != qzGlyphLarge) state = qzSkinStateHot;
    Integer part = !split ? qzSkinPartSmallButton : k == 0 ? qzSkinPartSmallSplitMain : qzSkinPartSmallSplitArrow;
    skin->DrawBackground(DC, parts[k], part, state);
  }
}

void TqzBarSkinnedPainter::DrawDropDownListBorder(HDC DC, TColor, const TRect& R) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin()) skin->DrawBackground(DC, R, qzSkinPartMenuBorder, 0);
}

void TqzBarSkinnedPainter::DrawMenuSeparatorLine(TkvCanvas* ACanvas, const TRect& R) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin()) skin->DrawBackground(ACanvas->DCHandle(), R, qzSkinPartMenuSeparator, 0);
}

Integer TqzBarSkinnedPainter::MenuItemTextSize(TkvCanvas* ACanvas) {
  TqzBarPainterClass cls = ClassRef();
  // The extra space on both sides is counted twice: a text size of 20 with extras of 2 and 3 gives
  // 20 + 2 * 5 = 30.
  return cls->BarTextSize(ACanvas) + 2 * (cls->MenuExtraLeft() + cls->MenuExtraRight());
}

TColor TqzBarSkinnedPainter::DateHeaderColor() {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  // The caller needs a colour in any case, so without a skin the inherited one is returned.
  return skin ? skin->GetPartColor(qzSkinPartDateHeader, 0) : TqzBarOffice11Painter::DateHeaderColor();
}

void TqzBarSkinnedPainter::DrawScreenTipBackground(TkvCanvas* ACanvas, const TRect& R) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin()) skin->DrawBackground(ACanvas->DCHandle(), R, qzSkinPartScreenTip, 0);
}

void TqzBarSkinnedPainter::DrawScreenTipFooterLine(TkvCanvas* ACanvas, const TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  HDC DC = ACanvas->DCHandle();
  // The footer line is two rows, the skin's colour above and white below. It takes R's top and
  // sides but not its bottom, so R should be at least two pixels high for the line to stay inside.
  SolidFillRect(DC, TRect(R.Left, R.Top, R.Right, R.Top + 1), skin->GetPartColor(qzSkinPartScreenTipFooterLine, 0));
  SolidFillRect(DC, TRect(R.Left, R.Top + 1, R.Right, R.Top + 2), static_cast<TColor>(0xFFFFFF));
}

void TqzBarSkinnedPainter::PlaceHint(TCustomqzBarControl* ABarControl, const TRect& AItemRect, const TPoint& ACursor,
                                     Integer AHintHeight, TPoint& APos) {
  // The inherited placement comes first because it supplies the position that FitOnScreen is then
  // given.
  TqzBarOffice11Painter::PlaceHint(ABarControl, AItemRect, ACursor, AHintHeight, APos);
  TRect item = AItemRect;
  // A null target window means screen coordinates. The rectangle is passed as two points, its top
  // left and bottom right corners, so the count must stay 2 for both to be converted.
  MapWindowPoints(ABarControl->GetHandle(), nullptr, reinterpret_cast<POINT*>(&item), 2);
  ABarControl->FitOnScreen(APos, item, AHintHeight);
}

void TqzBarSkinnedPainter::DrawStaticBorder(TqzBarItemControlDrawParams* AParams, TRect& R) {
  auto* params = dynamic_cast<TqzBarStaticLikeControlDrawParams*>(AParams);
  TInterfacePtr<IqzSkin> skin = GetSkin();
  // With no border to draw, R is left untouched, unlike DrawEditBorder, which shrinks it in every
  // case.
  if (!params || params->BorderStyle == sbsNone || !skin) return;
  AParams->TargetCanvas->PaintFrame(R, skin->GetPartColor(qzSkinPartEditBorder, 0));
  InflateRect(&R, -1, -1);
}

void TqzBarSkinnedPainter::DrawSeparatorCaption(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  HDC DC = AParams->TargetCanvas->DCHandle();
  // The background covers all of R. The left margin is applied afterwards to a copy, so it moves
  // the text alone.
  FillSolid(DC, R, skin->GetPartColor(qzSkinPartSeparatorBackground, 0));
  TRect margins;
  ClassRef()->GetSeparatorMargins(AParams, margins);
  TRect text = R;
  text.Left += margins.Left;
  auto* params = dynamic_cast<TqzBarStaticLikeControlDrawParams*>(AParams);
  TAlignment alignment = params ? params->Alignment : taLeftJustify;
  // Left, centre and right become 0, 1 and 2, the same numbering DrawItemCaption uses. Parameters
  // that are not static-like count as left.
  Integer code = alignment == taLeftJustify ? 0 : alignment == taCenter ? 1 : 2;
  // The caption was measured in the canvas font; the DC may still hold another control's.
  AParams->TargetCanvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  DrawCaptionText(AParams->ItemControl, DC, DT_SINGLELINE, false, false, AParams->PaintKind == qzPaintRotated, false,
                  AParams->EnabledLook, code, text, AParams->CaptionText);
}

Integer TqzBarSkinnedPainter::InPlaceSubItemTextStart(TqzBarItemControlDrawParams* AParams) {
  // The text starts right after the button's width. The cast is unchecked, so this may be called
  // just for button-like parameters.
  return static_cast<TqzBarButtonLikeControlDrawParams*>(AParams)->ButtonSize.cx;
}

void TqzBarSkinnedPainter::DrawInPlaceSubItemArrow(TqzBarItemControlDrawParams* AParams, Integer ADirection,
                                                   const TRect& R) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin()) DrawScaledArrow(skin.Get(), AParams, ADirection, R);
}

void TqzBarSkinnedPainter::DrawInPlaceSubItemFace(TqzBarItemControlDrawParams* AParams, const TRect& R) {
  // The band paints its own background, so the glyph column is drawn for unselected items alone.
  if (AParams->SelectedLook) {
    DrawMenuItemBand(AParams, R);
    return;
  }
  if (TInterfacePtr<IqzSkin> skin = GetSkin())
    skin->DrawBackground(AParams->TargetCanvas->DCHandle(), R, qzSkinPartMenuGlyphColumn, 0);
}

void TqzBarSkinnedPainter::DrawProgressBackground(TqzBarItemControlDrawParams* AParams, TRect& R) {
  // The inherited code runs first and may change R; the skin then paints over whatever rectangle
  // it leaves.
  TqzBarOffice11Painter::DrawProgressBackground(AParams, R);
  TInterfacePtr<IqzSkin> skin = GetSkin();
  if (!skin) return;
  skin->DrawBackground(AParams->TargetCanvas->DCHandle(), R, qzSkinPartProgressBackground, 0);
  // Leaves a border of two pixels round the bar: 100 by 16 becomes 96 by 12. Without a skin R
  // stays as the inherited code left it.
  InflateRect(&R, -2, -2);
}

// The solid bar and the chunks of FillProgressChunk differ just in the skin part they draw.
void TqzBarSkinnedPainter::FillProgressRect(TqzBarItemControlDrawParams* AParams, const TRect& R, HBRUSH) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin())
    skin->DrawBackground(AParams->TargetCanvas->DCHandle(), R, qzSkinPartProgressSolid, 0);
}

void TqzBarSkinnedPainter::FillProgressChunk(TqzBarItemControlDrawParams* AParams, const TRect& R, HBRUSH) {
  if (TInterfacePtr<IqzSkin> skin = GetSkin())
    skin->DrawBackground(AParams->TargetCanvas->DCHandle(), R, qzSkinPartProgressChunk, 0);
}
