// The label's layout: copied settings, text and label rectangles, text flags and natural size.

#include <cmath>

#include "gdi/TextLayout.h"
#include "rtl/Variants.h"
#include "user/Rects.h"
#include "vcl/Menus.h"
#include "toolkit/editors/kvLabel.h"

// Turns a label's properties into what is needed to draw and measure it. The properties name the
// view data and view info classes; the view data then copies the settings, rectangles and text
// flags into the view info. Natural size is calculated separately, by measuring the unturned text
// and deriving the turned extent from the angle. The view info carries the result, moves with the
// control and compares itself with an older one to decide on a repaint.
TAVREN_CLASS_IMPL(TkvCustomLabelViewInfo)
TAVREN_CLASS_IMPL(TkvCustomLabelViewData)

TClassOf<TkvCustomEditViewData> TkvCustomLabelProperties::GetViewDataClass() {
  return TkvCustomLabelViewData::ClassInfo();
}

TClassOf<TkvCustomEditViewInfo> TkvCustomLabelProperties::GetViewInfoClass() {
  return TkvCustomLabelViewInfo::ClassInfo();
}

// ---- View data ------------------------------------------------------------------------------

TkvEditBorderStyle TkvCustomLabelViewData::GetBorderStyle() {
  // The editors' styles are plain edit styles: a label's root style without a border of its own
  // draws none (a state style's own border still counts).
  TkvCustomEditStyle* style = GetEditStyle();
  TkvContainerStyle* root = style->RootStyle();
  if (!Inplace && !style->IsValueAssigned(svBorderStyle) && !root->IsValueAssigned(svBorderStyle)) return ebsNone;
  return TkvCustomEditViewData::GetBorderStyle();
}

void TkvCustomLabelViewData::EditValueToDisplayText(const Variant& Value, String& Text) { Text = VarToStr(Value); }

void TkvCustomLabelViewData::LoadDisplayValue(TkvCanvas*, const Variant& Value, TkvCustomEditViewInfo* ViewInfo) {
  static_cast<TkvCustomLabelViewInfo*>(ViewInfo)->Text = VarToStr(Value);
}

// Builds toolkit flags first and converts them to DT_ values at the end. The angle is brought into
// 0..359, so -90 counts as 270 and 360 as 0; only unturned text wraps.
Cardinal TkvCustomLabelViewData::TextFlags() {
  TkvCustomLabelProperties* p = LabelProperties();
  const Integer angle = ((p->GetAngle() % 360) + 360) % 360;
  return KvTextFlagsToDT(BuildTextFlags(0, HorzAlignment, VertAlignment, InplaceEndEllipsis(),
                                        p->GetWordWrap() && angle == 0, 0, false, false));
}

void TkvCustomLabelViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& ABounds, const TPoint& P, Integer Button,
                                             TShiftState Shift, TkvCustomEditViewInfo* ViewInfo, bool IsMouseEvent) {
  // A label without a border draws no themed frame either.
  if (GetBorderStyle() == ebsNone) NativeStyle = false;
  // NativeStyle is settled before this call so that the base calculation already sees it. The
  // lines below read the ClientRect and Text of the same view info, so they have to follow it.
  TkvCustomEditViewData::ComputeViewInfo(Canvas, ABounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  auto* info = static_cast<TkvCustomLabelViewInfo*>(ViewInfo);
  // An in-place pass with measuring bounds in either direction stops here: the label settings,
  // rectangles and Redraw keep the values they had.
  if (Inplace && (ABounds.Right == kvMeasuringBounds.Right || ABounds.Bottom == kvMeasuringBounds.Bottom)) return;
  TkvCustomLabelProperties* p = LabelProperties();
  // An in-place label keeps the Transparent value it already has; a standalone one takes it from
  // its control, or false without one.
  if (!Inplace) info->Transparent = Edit && Edit->GetTransparent();
  info->Alignment->Assign(p->GetAlignment());
  info->Angle = p->GetAngle();
  info->Depth = p->GetDepth();
  info->Glyph = p->HasGlyph() ? p->GetGlyph() : nullptr;
  info->LabelEffect = p->GetLabelEffect();
  info->LabelStyle = p->GetLabelStyle();
  info->Orientation = p->GetOrientation();
  info->PenWidth = p->GetPenWidth();
  info->ShadowedColor = p->GetShadowedColor();
  info->ShowAccelChar = p->GetShowAccelChar();
  info->ShowEndEllipsis = InplaceEndEllipsis();
  info->WordWrap = p->GetWordWrap();
  info->EffectOffsets = p->GetEffectOffsets();
  info->TextRect = info->ClientRect;
  info->LabelRect = info->ClientRect;
  // One pixel larger than the text on each side: a text rectangle from 2 to 98 gives 1 to 99. An
  // in-place, unfocused or empty label gets an empty rectangle.
  info->FocusRect = !Inplace && Focused && !info->Text.empty() ? RectInflated(info->TextRect, 1, 1) : TRect();
  info->ControlPosition = Edit ? TPoint{Edit->GetLeft(), Edit->GetTop()} : TPoint{0, 0};
  info->InplaceOffsets = ContentParams.Offsets;
  info->TextFlags = TextFlags();
  info->Redraw = true;
}

// Deductions made from the requested width before measuring are added back afterwards, so both
// ends have to change together. The height takes no request and follows from the text.
void TkvCustomLabelViewData::GetEditContentSize(TkvCanvas* Canvas, const Variant& Value,
                                                const TkvEditSizeRequest& Request, TSize& Size) {
  TkvCustomLabelProperties* p = LabelProperties();
  // With a control present, the text comes from its view info and Value is not looked at.
  const String shown = Edit ? static_cast<TkvCustomLabelViewInfo*>(Edit->GetEditViewInfo())->Text : VarToStr(Value);
  // An empty label measures as one space.
  const String text = shown.empty() ? String(1, ' ') : shown;
  // Called for its answer on TrueType; the plain font is set again before the text is measured.
  const bool trueType = SetCanvasAngle(Canvas->GetCanvas(), GetEditStyle()->GetEffectiveFont(), p->GetAngle());
  // Text in a font that is not TrueType is measured as if the angle were 0.
  const Integer angle = trueType ? ((p->GetAngle() % 360) + 360) % 360 : 0;
  // A temporary that exists to ask StyleOffset, which reads just the style and the font set here.
  TkvCustomLabelViewInfo sample;
  sample.LabelStyle = p->GetLabelStyle();
  sample.Font = GetEditStyle()->GetEffectiveFont();
  const Integer s = sample.StyleOffset();
  const TPoint effect = p->GetEffectOffsets();
  const bool bordered = !Inplace && GetBorderStyle() != ebsNone;
  const TRect& offsets = ContentParams.Offsets;
  UINT flags = DT_CALCRECT;
  // The ampersand is treated as an accelerator prefix only in unturned text that shows it;
  // otherwise it takes up room like any other character.
  if (!(p->GetShowAccelChar() && angle == 0)) flags |= DT_NOPREFIX;
  if (p->GetWordWrap() && angle == 0 && !(Inplace && Request.Width < 0)) flags |= DT_WORDBREAK;
  Integer width = Request.Width;
  if (width >= 0) {
    // Takes off everything that is not text. A raised, bordered label with a font of size 10 and
    // no effect offset turns a request of 100 into 100 - 1 - 2 = 97.
    width -= s + effect.X + (bordered ? 2 : 0);
    if (Inplace) width -= offsets.Left + offsets.Right;
  } else {
    // A negative request means no limit, so the text is measured at its own width.
    width = 0x3FFFFFFF;
  }
  // Keeps the rectangle at least 1 wide when the deductions exceed the request: 2 - 1 - 2 gives
  // -1, which becomes 1.
  TRect r(0, 0, std::max(width, 1), 0x3FFFFFFF);
  // Measured unturned: the turned extent follows from the angle.
  Canvas->GetCanvas()->SetFont(GetEditStyle()->GetEffectiveFont());
  // The font has to be selected into the device context before the raw handle is used, or the
  // measurement could use another font.
  Canvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  // DT_CALCRECT draws nothing; it writes the needed extent into r.
  DrawTextToDC(Canvas->DCHandle(), text, r, flags);
  Integer w = r.Width(), h = r.Height();
  if (angle != 0) {
    // The box around a turned rectangle is |w cos| + |h sin| wide and |w sin| + |h cos| high;
    // adding 0.5 before truncation rounds to the nearest pixel. Text of 100 by 20 gives 20 by 100
    // at 90 degrees and 85 by 85 at 45.
    const double a = angle * M_PI / 180;
    const Integer turnedW = static_cast<Integer>(std::trunc(std::fabs(h * std::sin(a)) + std::fabs(w * std::cos(a)) + 0.5));
    const Integer turnedH = static_cast<Integer>(std::trunc(std::fabs(h * std::cos(a)) + std::fabs(w * std::sin(a)) + 0.5));
    w = turnedW;
    h = turnedH;
  }
  Size.cx = w + s + effect.X + (bordered ? 2 : 0);
  Size.cy = h + s + effect.Y;
  if (Inplace) {
    Size.cx += offsets.Left + offsets.Right;
    Size.cy += offsets.Top + offsets.Bottom;
  }
}

// ---- View info: copies and changes ------------------------------------------------------------

TkvCustomLabelViewInfo::TkvCustomLabelViewInfo() : Alignment(std::make_unique<TkvEditAlignment>(nullptr)) {}

TkvCustomLabelViewInfo::~TkvCustomLabelViewInfo() = default;

// These label fields are the ones RepaintDifference compares besides the text. A source of another
// kind leaves them alone and goes to the base copy only.
void TkvCustomLabelViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  if (auto* other = dynamic_cast<TkvCustomLabelViewInfo*>(Other)) {
    LabelRect = other->LabelRect;
    Angle = other->Angle;
    Depth = other->Depth;
    LabelEffect = other->LabelEffect;
    LabelStyle = other->LabelStyle;
  }
  TkvCustomTextEditViewInfo::CopyFrom(Other);
}

void TkvCustomLabelViewInfo::MoveBy(Integer DX, Integer DY) {
  TkvCustomTextEditViewInfo::MoveBy(DX, DY);
  OffsetRect(&LabelRect, DX, DY);
  OffsetRect(&FocusRect, DX, DY);
  // What lies behind a transparent label changes with its position, so the old picture cannot be
  // moved along.
  if (Transparent) Redraw = true;
}

void TkvCustomLabelViewInfo::AssignBackgroundColor(TColor Color) {
  TkvCustomTextEditViewInfo::AssignBackgroundColor(Color);
  Redraw = true;
}

// Text and label settings are compared only when the older view info is a label's and the control
// has a window; otherwise the base answer stands.
bool TkvCustomLabelViewInfo::RepaintDifference(TWinControl* Control, const TRect& Inner,
                                               TkvCustomEditViewInfo* Older) {
  bool changed = TkvCustomEditViewInfo::RepaintDifference(Control, Inner, Older);
  auto* older = dynamic_cast<TkvCustomLabelViewInfo*>(Older);
  if (!older || !Control->HandleAllocated()) return changed;
  if (older->Text != Text || older->LabelRect != LabelRect || older->Angle != Angle || older->Depth != Depth ||
      older->LabelEffect != LabelEffect || older->LabelStyle != LabelStyle) {
    // The whole bounds are invalidated, without asking for the background to be erased.
    InvalidateRect(Control->GetHandle(), &Bounds, false);
    changed = true;
  }
  return changed;
}

// Extra pixels for a raised or lowered text: 1 for a font size below 12, 2 from 12 up or without a
// font. Other styles need none.
Integer TkvCustomLabelViewInfo::StyleOffset() const {
  if (LabelStyle != kvlsRaised && LabelStyle != kvlsLowered) return 0;
  return Font && Font->GetSize() < 12 ? 1 : 2;
}
