// The progress item and its control: a range-checked position and the bar after the caption.

#include "rtl/Math.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "gdi/Regions.h"
#include "gdi/Drawing.h"

// Keeps a position within a range and draws it as a bar after the caption of a static item. The
// item's setters store a value and then invalidate just the bar's rectangle in the controls that
// show it, or nothing while the item is loading. For painting, the control copies range, position
// and smoothness into its draw parameters, reads the colour from the item and draws the static
// content around the bar. GetLengthInBar and BarRect must use the same bar length and gaps, or the
// bar would run into the caption.
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarProgressItem,
    PROPERTY(BorderStyle).Default(sbsLowered),
    PROPERTY(Color).Default(clDefault),
    PROPERTY(Max).Default(100),
    PROPERTY(Min).Default(0),
    PROPERTY(Position).Default(0),
    PROPERTY(Smooth).Default(false),
    PROPERTY(Step).Default(10))
TAVREN_CLASS_IMPL(TqzBarProgressControl)

namespace {

// The bar's room along an unturned item when it has no fixed width.
constexpr Integer kBarLength = 150;

}  // namespace

// ---- Item ----------------------------------------------------------------------------------------

TqzBarProgressItem::TqzBarProgressItem(TComponent* AOwner) : TqzBarStatic(AOwner) { SetBorderStyle(sbsLowered); }

// Links whose control is missing, of another class or without a parent window handle are skipped.
// No background erase is requested: DrawStaticPart paints the bar's area itself.
void TqzBarProgressItem::InvalidateBars() {
  if (IsLoading()) return;
  for (Integer i = 0; i < GetLinkCount(); ++i) {
    auto* control = dynamic_cast<TqzBarProgressControl*>(GetLink(i)->GetControl());
    if (!control || !control->GetParent() || !control->GetParent()->HandleAllocated()) continue;
    RECT r = control->BarRect();
    InvalidateRect(control->GetParent()->GetHandle(), &r, false);
  }
}

void TqzBarProgressItem::SetPosition(Integer Value) {
  // The range is streamed before the position, so a read position is checked too.
  Value = std::clamp(Value, FMin, FMax);
  if (FPosition == Value) return;
  FPosition = Value;
  InvalidateBars();
}

// A minimum above the maximum pulls the maximum up with it: on a loaded item with the range 0 to
// 100, setting 120 gives 120 to 120, and SetRange then moves a position of 30 to 120.
void TqzBarProgressItem::SetMin(Integer Value) {
  if (FMin != Value) SetRange(Value, std::max(FMax, Value));
}

void TqzBarProgressItem::SetMax(Integer Value) {
  if (FMax != Value) SetRange(std::min(Value, FMin), Value);
}

void TqzBarProgressItem::SetRange(Integer AMin, Integer AMax) {
  if (FMin == AMin && FMax == AMax) return;
  FMin = AMin;
  FMax = AMax;
  if (IsLoading()) return;
  // SetPosition clamps the old position and invalidates because the value changes. A position
  // still inside needs the explicit call, as it now stands for another share of the range.
  if (FPosition < FMin || FPosition > FMax)
    SetPosition(FPosition);
  else
    InvalidateBars();
}

void TqzBarProgressItem::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  InvalidateBars();
}

void TqzBarProgressItem::SetSmooth(bool Value) {
  if (FSmooth == Value) return;
  FSmooth = Value;
  InvalidateBars();
}

// ---- Control -------------------------------------------------------------------------------------

TClassOf<TqzBarItemControlDrawParams> TqzBarProgressControl::DrawParamsClass() {
  return TqzBarProgressControlDrawParams::ClassInfo();
}

void TqzBarProgressControl::FillDrawParams(bool ARefresh) {
  inherited::FillDrawParams(ARefresh);
  if (!ARefresh) return;
  // The cast relies on DrawParamsClass naming this same class.
  auto* params = static_cast<TqzBarProgressControlDrawParams*>(GetDrawParams());
  // The bar follows the caption: in a menu the glyph keeps to the icon column.
  params->DrawsBorder = false;
  TqzBarProgressItem* item = GetProgressItem();
  if (!item) return;
  params->Max = item->GetMax();
  params->Min = item->GetMin();
  params->Position = item->GetPosition();
  params->Smooth = item->GetSmooth();
}

TqzBarItemViewLevels TqzBarProgressControl::GetPossibleViewLevels() {
  TqzBarItemViewLevels levels = inherited::GetPossibleViewLevels();
  levels.Include(ivlControlOnly);
  return levels;
}

TColor TqzBarProgressControl::GetBarColor() {
  TqzBarProgressItem* item = GetProgressItem();
  // clDefault leaves the colour to the painter. Another value goes through ColorToRGB, so that a
  // system colour becomes a plain RGB value.
  if (!item || item->GetColor() == clDefault) return Painter()->ClassRef()->ProgressBarColor();
  return static_cast<TColor>(ColorToRGB(item->GetColor()));
}

Integer TqzBarProgressControl::GetThicknessInBar() {
  const TRect& border = StaticParams()->BorderWidths;
  // A fixed height from the item is raised as well when it is too low for the painter's minimum,
  // the borders and 2 pixels.
  return std::max(inherited::GetThicknessInBar(),
                  Painter()->ClassRef()->ProgressMinHeight() + border.Top + border.Bottom + 2);
}

Integer TqzBarProgressControl::GetLengthInBar() {
  Integer length = inherited::GetLengthInBar();
  TqzBarProgressItem* item = GetProgressItem();
  // A fixed width already includes the bar. Otherwise its room is added: content of 60 with a
  // caption gives 60 + 152 = 212, before the painter's extra width.
  if (item && item->GetWidth() == 0) length += (StaticParams()->ContentParts & qzContentText) ? kBarLength + 2 : kBarLength + 4;
  return length + Painter()->ClassRef()->ProgressExtraWidth(GetDrawParams());
}

TRect TqzBarProgressControl::BarRect() {
  TqzBarProgressItem* item = GetProgressItem();
  TRect r = GetItemRect();
  if (!item || IsRectEmpty(&r)) return TRect();
  TqzBarStaticLikeControlDrawParams* params = StaticParams();
  const TRect& border = params->BorderWidths;
  bool rotated = GetDrawParams()->PaintKind == qzPaintRotated;
  Integer across = rotated ? r.Width() - border.Left - border.Right : r.Height() - border.Top - border.Bottom;
  Integer thickness = MulDiv(across, 2, 3);
  // Matching parity lets the bar sit centred between equal borders: for 20 across, MulDiv gives
  // 13, which becomes 14 and leaves 3 on either side.
  if ((thickness & 1) != (across & 1)) ++thickness;
  bool caption = params->ContentParts & qzContentText;
  Integer length = kBarLength;
  // Without a width of its own the bar keeps its length also in a menu, however wide the menu is.
  bool client = item->GetAlign() == iaClient;
  // A width of 200 with captioned content of 60 leaves a bar of 200 - 60 - 2 = 138. Content that
  // takes up all the room gives length 0 rather than a negative one.
  if (item->GetWidth() != 0 || client) {
    bool fills = client || GetPaintType() == qzPaintMenu;
    Integer available = fills ? (rotated ? r.Height() : r.Width()) : item->GetWidth();
    // The bar starts where it would without a width of its own: right after the content.
    length = std::max(0, available - ContentLength() - (caption ? 2 : 4));
  }
  Integer farEnd = (rotated ? r.Bottom - border.Bottom : r.Right - border.Right) - item->GetRightIndent() - 2;
  if (rotated) {
    Integer left = r.Left + (r.Width() - thickness) / 2;
    return TRect(left, farEnd - length, left + thickness, farEnd);
  }
  Integer top = r.Top + (r.Height() - thickness) / 2;
  return TRect(farEnd - length, top, farEnd, top + thickness);
}

void TqzBarProgressControl::DrawStaticPart(const TRect& R) {
  HDC dc = GetDrawParams()->TargetCanvas->DCHandle();
  TRect bar = BarRect();
  TRect content = R;
  Integer indent = Painter()->ClassRef()->ProgressExtraWidth(GetDrawParams());
  if (indent != 0) {
    TRect skipped = R;
    skipped.Right = skipped.Left + indent;
    GetParent()->FillBackground(dc, skipped, true, clNone, GetParent()->BackgroundBrush());
    content.Left += indent;
  }
  Integer saved = SaveDC(dc);
  // The bar is cut out of the clip region so that the static drawing cannot paint over it.
  // RestoreDC has to come before DrawProgressBar, which would otherwise be clipped away.
  if (!IsRectEmpty(&bar)) ExcludeClipRect(dc, bar.Left, bar.Top, bar.Right, bar.Bottom);
  Painter()->DrawStaticItem(GetDrawParams(), content);
  RestoreDC(dc, saved);
  if (!IsRectEmpty(&bar)) Painter()->DrawProgressBar(GetDrawParams(), bar, GetBarColor());
}
