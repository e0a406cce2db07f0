// The label-like item control base and the separator control.

#include "toolkit/bars/qzBarItemControlStatics.h"

#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"

// Supplies content flags, metrics and painter calls for label-like items and for separators, which
// build on them. GetContentKind settles whether a separator is a heading or a plain line, and
// MenuHeight follows that answer. Drawing goes to the painter with the draw parameters, whose
// class DrawParamsClass names, so the cast in FillDrawParams relies on that override.
TAVREN_CLASS_IMPL(TqzBarStaticLikeControlDrawParams)
TAVREN_CLASS_IMPL(TqzBarProgressControlDrawParams)
TAVREN_CLASS_IMPL(TqzBarCustomStaticControl)
TAVREN_CLASS_IMPL(TqzBarSeparatorControl)
TAVREN_CLASS_IMPL(TqzBarSeparatorControlDrawParams)

bool TqzBarCustomStaticControl::CanSelect() {
  TqzBarManager* manager = GetBarManager();
  // Without a manager the control cannot be selected, even where the base would allow it.
  return inherited::CanSelect() && manager && manager->IsCustomizingOrDesigning();
}

Byte TqzBarCustomStaticControl::GetContentKind() {
  TqzBarItem* item = GetItem();
  Byte parts = item && item->GetShowCaption() ? qzContentText : 0;
  // The icon flag is added independently of the caption, so the result can be text, icon, both or
  // 0.
  if (HasImage(GetViewSize())) parts |= qzContentIcon;
  return parts;
}

TClassOf<TqzBarItemControlDrawParams> TqzBarCustomStaticControl::DrawParamsClass() {
  return TqzBarStaticLikeControlDrawParams::ClassInfo();
}

void TqzBarCustomStaticControl::DrawInRect(const TRect& R, Byte) { Painter()->DrawStaticItem(GetDrawParams(), R); }

// ---- Separator -----------------------------------------------------------------------------------

Byte TqzBarSeparatorControl::GetContentKind() {
  TqzBarItem* item = GetItem();
  return GetPaintType() == qzPaintMenu && item && item->GetShowCaption() ? qzContentText : 0;
}

Integer TqzBarSeparatorControl::GetMenuItemSize() { return misNormal; }

TClassOf<TqzBarItemControlDrawParams> TqzBarSeparatorControl::DrawParamsClass() {
  return TqzBarSeparatorControlDrawParams::ClassInfo();
}

void TqzBarSeparatorControl::FillDrawParams(bool ARefresh) {
  TqzBarItemControl::FillDrawParams(ARefresh);
  // Set on every call, whatever ARefresh is; MenuHeight makes the same index test, and the two
  // must agree or the height won't fit the lines drawn.
  static_cast<TqzBarSeparatorControlDrawParams*>(GetDrawParams())->FirstInMenu =
      GetLink() && GetLink()->GetVisibleIndex() == 0;
}

void TqzBarSeparatorControl::DrawInRect(const TRect& R, Byte) { Painter()->DrawSeparatorItem(GetDrawParams(), R); }

void TqzBarSeparatorControl::SelectItemFont(TFont*, TkvStyle*, TqzSavedItemFont& ASaved) {
  TkvCanvas* canvas = GetCanvas();
  if (!canvas) return;
  // The canvas font is copied before bold is applied, so ASaved holds the earlier font; without a
  // canvas ASaved stays untouched.
  ASaved.Changed = true;
  ASaved.Font = std::make_unique<TFont>();
  ASaved.Font->Assign(canvas->CurrentFont());
  TFont bold;
  bold.Assign(canvas->CurrentFont());
  TFontStyles style = bold.GetStyle();
  style.Include(fsBold);
  bold.SetStyle(style);
  canvas->AssignFont(&bold);
}

void TqzBarSeparatorControl::GetTextMargins(Byte, TRect& AMargins) { Painter()->GetSeparatorMargins(GetDrawParams(), AMargins); }

Integer TqzBarSeparatorControl::MenuHeight() {
  if (!(GetContentKind() & qzContentText)) return GetParent() ? GetParent()->SeparatorSize() : 0;
  const bool first = GetLink() && GetLink()->GetVisibleIndex() == 0;
  // With a line height of 5, the first link adds 5 to the inherited height and a later one 10; a
  // control without a link counts as later.
  return Painter()->SeparatorLineHeight() * (first ? 1 : 2) + inherited::MenuHeight();
}

Integer TqzBarSeparatorControl::MinimumWidth() {
  return Painter()->SeparatorTextIndent(GetDrawParams()) + (GetParent() ? GetParent()->GetIconAreaSizeValue() : 0);
}

Integer TqzBarSeparatorControl::GetLengthInBar() { return GetParent() ? GetParent()->SeparatorSize() : 0; }
