// The static item and its control: fixed or computed extents, border and indents.

#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarExtItems.h"

// Shows a caption and glyph with a border and indents, at a fixed or a computed size. A width or
// height of 0 means computed: the control then adds up content, indents and borders. Setters that
// can change the extents rebuild the bars, the others only repaint, and neither happens while the
// item is loading. FillDrawParams must have stored the border widths before the measuring methods
// run, since these read them from the draw parameters.
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarStatic,
    PROPERTY(Alignment).Default(taCenter),
    PROPERTY(AllowClick).Default(false),
    PROPERTY(BorderStyle).Default(sbsNone),
    PROPERTY(Glyph),
    PROPERTY_AS(Height, GetSize, SetSize).Indexed(4).Default(0),
    PROPERTY(ImageIndex).Default(-1).Stored<&TqzBarItem::IsImageIndexStored>(),
    PROPERTY_AS(LeftIndent, GetSize, SetSize).Indexed(1).Default(0),
    PROPERTY_AS(RightIndent, GetSize, SetSize).Indexed(2).Default(0),
    PROPERTY(ShowCaption).Default(true),
    PROPERTY_AS(Width, GetSize, SetSize).Indexed(3).Default(0),
    PROPERTY(OnClick).Stored<&TqzBarItem::IsOnClickStored>())
TAVREN_CLASS_IMPL(TqzBarStaticControl)

// ---- Item ----------------------------------------------------------------------------------------

void TqzBarStatic::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  // Alignment has no part in the computed extents, so a repaint is enough.
  if (!IsLoading()) RepaintControls();
}

void TqzBarStatic::SetBorderStyle(TqzBarStaticBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  if (IsLoading()) return;
  // A fixed size stays as it is: only the look changes.
  if (GetWidth() != 0 && FHeight != 0)
    RepaintControls();
  else
    RebuildBarsOfKinds(qzAllBarKinds);
}

// The index numbers are those given to the published properties, so both lists have to change
// together. The default branch serves Height, published with index 4.
Integer TqzBarStatic::GetSize(Integer Index) const {
  switch (Index) {
    case 1: return FLeftIndent;
    case 2: return FRightIndent;
    case 3: return TqzBarItem::GetWidth();
    default: return FHeight;
  }
}

// Negative values become 0, which for width and height means computed. The width case returns
// early because WidthChanged already rebuilds; falling through would rebuild the bars twice.
void TqzBarStatic::SetSize(Integer Index, Integer Value) {
  Value = std::max(Value, 0);
  if (GetSize(Index) == Value) return;
  switch (Index) {
    case 1: FLeftIndent = Value; break;
    case 2: FRightIndent = Value; break;
    // The item's setter reports the new width through WidthChanged, which rebuilds.
    case 3: TqzBarItem::SetWidth(Value); return;
    default: FHeight = Value; break;
  }
  if (!IsLoading()) RebuildBarsOfKinds(qzAllBarKinds);
}

// The bars rebuild in place of each control's own reaction: an active bar window keeps its
// selected item, and repaints it itself.
void TqzBarStatic::WidthChanged() {
  if (!IsLoading()) RebuildBarsOfKinds(qzAllBarKinds);
}

// ---- Control -------------------------------------------------------------------------------------

void TqzBarStaticControl::UpdateInBar() {
  TqzBarStatic* item = GetStatic();
  // With a fixed width new content cannot change the item's length, so the layout around it stands
  // and only this control is repainted.
  if (item && item->GetWidth() != 0)
    Repaint();
  else
    inherited::UpdateInBar();
}

bool TqzBarStaticControl::ClickFiresItem() {
  TqzBarStatic* item = GetStatic();
  return item && item->GetAllowClick();
}

TAlignment TqzBarStaticControl::GetAlignment() {
  TqzBarStatic* item = GetStatic();
  return item ? item->GetAlignment() : taCenter;
}

void TqzBarStaticControl::FillDrawParams(bool ARefresh) {
  inherited::FillDrawParams(ARefresh);
  if (!ARefresh) return;
  TqzBarStaticLikeControlDrawParams* params = StaticParams();
  TqzBarStatic* item = GetStatic();
  params->Alignment = GetAlignment();
  params->DrawsBorder = true;
  params->BorderStyle = item ? item->GetBorderStyle() : sbsNone;
  // The widths depend on the style chosen just above and feed GetThicknessInBar and ContentLength.
  Painter()->GetStaticBorderWidths(this, params->BorderStyle, params->BorderWidths);
}

void TqzBarStaticControl::DrawInRect(const TRect& R, Byte) {
  TqzBarStatic* item = GetStatic();
  Integer left = item ? item->GetLeftIndent() : 0;
  Integer right = item ? item->GetRightIndent() : 0;
  // The left indent also serves as the top one and the right indent as the bottom one: indents of
  // 5 and 8 are passed as (5, 5, 8, 8).
  Painter()->DrawStaticFrame(GetDrawParams(), R, TRect(left, left, right, right));
}

void TqzBarStaticControl::DrawStaticPart(const TRect& R) { Painter()->DrawStaticItem(GetDrawParams(), R); }

Integer TqzBarStaticControl::GetHeight() {
  // A menu uses the same measure as a bar, so a fixed height holds there too; GetWidth does the
  // same for the length.
  if (GetPaintType() == qzPaintMenu) return GetThicknessInBar();
  return inherited::GetHeight();
}

Integer TqzBarStaticControl::GetWidth() {
  if (GetPaintType() == qzPaintMenu) return GetLengthInBar();
  return inherited::GetWidth();
}

// The text height is the one in the item's own style font when it has one: the bar's would cut off
// a caption set in a larger font.
Integer TqzBarStaticControl::GetThicknessInBar() {
  TqzBarStatic* item = GetStatic();
  // A fixed height is the whole thickness: no borders are added to it.
  if (item && item->GetHeight() != 0) return item->GetHeight();
  TqzBarStaticLikeControlDrawParams* params = StaticParams();
  Integer text = GetSizeBase();
  bool icon = params->ContentParts & qzContentIcon;
  bool caption = params->ContentParts & qzContentText;
  // The glyph's height stands unless a case below replaces it. With a text height of 20, a glyph
  // of 16 and borders of 1, icon and caption give max(16, 17) + 2 = 19 in a bar and 20 + 2 = 22 in
  // a menu.
  Integer height = params->GlyphExtent.cy;
  if (GetPaintType() == qzPaintMenu)
    height = text;
  else if (caption)
    height = icon ? std::max(height, text - 3) : text - 3;
  else if (!icon && ReservesEmptyContent())
    height = text - 3;
  return height + params->BorderWidths.Top + params->BorderWidths.Bottom;
}

Integer TqzBarStaticControl::GetLengthInBar() {
  TqzBarStatic* item = GetStatic();
  if (item && item->GetWidth() != 0) return item->GetWidth();
  return ContentLength();
}

// Leaves a fixed width out of account, which is why the progress control can use it to find where
// its bar starts. With a text height of 20, a caption 40 wide takes 40 + 10 = 50 alone, or 16 + 40
// + 4 = 60 beside a glyph of 16 in a bar.
Integer TqzBarStaticControl::ContentLength() {
  TqzBarStatic* item = GetStatic();
  TqzBarStaticLikeControlDrawParams* params = StaticParams();
  bool icon = params->ContentParts & qzContentIcon;
  bool caption = params->ContentParts & qzContentText;
  Integer width = params->GlyphExtent.cx;
  if (caption) {
    if (!icon)
      width = CaptionWidth() + GetSizeBase() / 2;
    else if (GetPaintType() == qzPaintMenu)
      width = Painter()->ClassRef()->SubItemTextIndent(this) + CaptionWidth() + 4;
    else
      width = params->GlyphExtent.cx + CaptionWidth() + 4;
  } else if (!icon && ReservesEmptyContent()) {
    // With neither icon nor caption, the glyph's extent is dropped and just indents and borders
    // remain.
    width = 0;
  }
  Integer indents = item ? item->GetLeftIndent() + item->GetRightIndent() : 0;
  return width + indents + params->BorderWidths.Left + params->BorderWidths.Right;
}
