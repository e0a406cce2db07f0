// The radio group's view: the checked item, the button metrics, theme states and the radio
// glyphs and captions the group draws itself (in place, or a data-aware copy).

#include "gdi/UxTheme.h"
#include "user/Rects.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvRadioGroup.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"

// Works out and paints the radio buttons when the group draws them itself. CheckedIndex is the
// state the steps share: LoadDisplayValue sets it from the value, ButtonComputed uses it to choose
// the theme state, and PaintButtonGlyph reads it for painted glyphs. It therefore has to be set
// before the buttons are computed.
TAVREN_CLASS_IMPL(TkvRadioGroupButtonViewInfo)
TAVREN_CLASS_IMPL(TkvCustomRadioGroupViewInfo)
TAVREN_CLASS_IMPL(TkvCustomRadioGroupViewData)

namespace {

// Any state not listed, including combinations of flags, is painted as normal.
TkvButtonState PainterStateOf(Integer State) {
  switch (State) {
    case ebsDisabled: return kvbsDisabled;
    case ebsPressed: return kvbsPressed;
    case ebsSelected: return kvbsHot;
    default: return kvbsNormal;
  }
}

Integer RadioThemeState(Integer State, bool Checked) {
  Integer unchecked;
  switch (State) {
    case ebsDisabled: unchecked = RBS_UNCHECKEDDISABLED; break;
    case ebsPressed: unchecked = RBS_UNCHECKEDPRESSED; break;
    case ebsSelected: unchecked = RBS_UNCHECKEDHOT; break;
    default: unchecked = RBS_UNCHECKEDNORMAL; break;
  }
  // The checked states follow the unchecked ones in the same order, four places on. Hot and
  // unchecked is 2, so hot and checked is 2 + (5 - 1) = 6.
  return Checked ? unchecked + (RBS_CHECKEDNORMAL - RBS_UNCHECKEDNORMAL) : unchecked;
}

}  // namespace

// ---- View info -------------------------------------------------------------------------------

void TkvRadioGroupButtonViewInfo::PlaceGlyph(const TSize& Glyph, Integer Side, bool PaintsDataCopy) {
  TkvGroupBoxButtonViewInfo::PlaceGlyph(Glyph, Side, PaintsDataCopy);
  // The shift is applied after the base class has placed the glyph, as it would be overwritten
  // otherwise.
  if (PaintsDataCopy && !NativeStyle) OffsetRect(&GlyphRect, 1, 0);
}

TkvCustomRadioGroupViewInfo::TkvCustomRadioGroupViewInfo() { RadioButtonGlyphList(); }

void TkvCustomRadioGroupViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  TkvButtonGroupViewInfo::CopyFrom(Other);
  // Another kind of view info has no checked item, so CheckedIndex then stays as it is.
  if (auto* other = dynamic_cast<TkvCustomRadioGroupViewInfo*>(Other)) CheckedIndex = other->CheckedIndex;
}

bool TkvCustomRadioGroupViewInfo::ButtonTransparent(TkvGroupBoxButtonViewInfo* Button) {
  // A themed glyph with see-through parts needs the background painted behind it, even when the
  // group does not borrow its background.
  return IsBackgroundBorrowed() || (Button->NativeStyle && Button->PartiallyTransparent);
}

TkvLookAndFeelKind RadioGlyphKindOfButtonStyle(TkvEditButtonStyle Style) {
  // Two styles are mapped to the standard glyph here and the rest go to the general mapping.
  // SyncButtonStyles uses the same function, so button windows and painted glyphs look alike.
  return Style == btsSimple || Style == btsHotFlat ? lfStandard : KindOfButtonStyle(Style);
}

void TkvCustomRadioGroupViewInfo::PaintButtonGlyph(TkvCanvas* Canvas, TkvGroupBoxButtonViewInfo* Button) {
  Canvas->PushClip();
  // A glyph larger than its button is cut off at the button's bounds. The clip is popped at the
  // end on both paths.
  Canvas->ClipToRect(Button->Bounds);
  if (Button->NativeStyle) {
    // If the theme cannot be opened, no glyph is drawn.
    if (HTHEME theme = ObtainTheme(totButton))
      UxDrawThemeBackground(theme, Canvas->DCHandle(), BP_RADIOBUTTON, Button->NativeState, &Button->GlyphRect, nullptr);
  } else {
    // A painter set on the view goes first; only without one does the button style choose it.
    TkvCustomLookAndFeelPainterClass painter = Painter ? Painter : PainterOfKind(RadioGlyphKindOfButtonStyle(Button->ButtonStyle));
    const TColor background = IsBackgroundBorrowed() ? clDefault : BackgroundColor;
    painter->PaintRadioButton(Canvas, Button->GlyphRect.Left, Button->GlyphRect.Top, PainterStateOf(Button->State),
                              Button->Index == CheckedIndex, false, background, Designing);
  }
  Canvas->PopClip();
}

void TkvCustomRadioGroupViewInfo::PaintButtonCaption(TkvCanvas* Canvas, TkvGroupBoxButtonViewInfo* Button) {
  Canvas->AssignFont(Font);
  Canvas->CurrentFont()->SetColor(TextColor);
  PrepareCanvasFont(Canvas);
  TRect r = Button->Bounds;
  // Side 1 puts the glyph on the left, so the caption starts at its right edge; otherwise the
  // caption ends at its left edge.
  if (GlyphSide == 1)
    r.Left = Button->GlyphRect.Right;
  else
    r.Right = Button->GlyphRect.Left;
  // With a button from 0 to 100 across and 10 to 30 down, and a glyph ending at 20, the text gets
  // 25 to 99 by 10 to 30. A native button gets 23 to 100 by 9 to 31.
  r = Button->NativeStyle ? TRect(r.Left + 3, r.Top - 1, r.Right, r.Bottom + 1)
                          : TRect(r.Left + 5, r.Top, r.Right - 1, r.Bottom);
  if (PaintsDataCopy) OffsetRect(&r, 0, -1);
  // A clear brush keeps the text from filling the background already painted behind it.
  Canvas->CurrentBrush()->SetStyle(bsClear);
  Canvas->PaintText(Button->Caption, r, CaptionFlags, true);
  if (Inplace || !Focused) return;
  TRect focus = r;
  Canvas->MeasureTextInRect(Button->Caption, focus, CaptionFlags);
  // The frame surrounds the measured text and not the whole caption area: one pixel more on the
  // left, top and right, and two at the bottom.
  focus = TRect(focus.Left - 1, focus.Top - 1, focus.Right + 1, focus.Bottom + 2);
  Canvas->SetBrushColor(BackgroundColor);
  Canvas->GetCanvas()->DrawFocusRect(focus);
}

// ---- View data -------------------------------------------------------------------------------

bool TkvCustomRadioGroupViewData::ButtonsNative() {
  return NativeThemeOpen(GetEditStyle()->GetLookAndFeel()->GetNativeStyle(), totButton);
}

void TkvCustomRadioGroupViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& ABounds, const TPoint& P,
                                                  Integer Button, TShiftState Shift, TkvCustomEditViewInfo* ViewInfo,
                                                  bool IsMouseEvent) {
  auto* info = static_cast<TkvCustomRadioGroupViewInfo*>(ViewInfo);
  // Set before the base class computes the view, because placing the glyphs depends on the side.
  info->GlyphSide = 1;
  TkvButtonGroupViewData::ComputeViewInfo(Canvas, ABounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  info->GlyphSize = GetEditStyle()->GetLookAndFeel()->PainterForThemeKind(totButton)->RadioButtonExtent();
  info->BackgroundColor = GetEditStyle()->GetColor();
}

void TkvCustomRadioGroupViewData::LoadDisplayValue(TkvCanvas*, const Variant& Value, TkvCustomEditViewInfo* ViewInfo) {
  auto* info = static_cast<TkvCustomRadioGroupViewInfo*>(ViewInfo);
  // A sample shows its first item checked.
  info->CheckedIndex = CreationFlag ? 0 : RadioProperties()->IndexOfValue(Value);
  if (PaintOptionsByte & kvepoAutoHeight) info->PaintOptions |= kvepoAutoHeight;
}

void TkvCustomRadioGroupViewData::GetButtonMetrics(bool, TkvCanvas* Canvas, TkvButtonMetrics& Metrics) {
  Metrics[4] = Inplace ? 1 : 6;
  Metrics[5] = Inplace ? -2 : -6;
  Metrics[6] = 0;
  // Without a canvas only entries 4 to 6 are filled, so a caller that passes null must not read
  // the others.
  if (!Canvas) return;
  const bool native = ButtonsNative();
  Metrics[0] = native ? 1 : 3;
  Metrics[1] = Inplace ? -5 : -6;
  Metrics[2] = native ? 5 : 7;
  Metrics[3] = Inplace ? 1 : 6;
  // The glyph size comes from the same painter that ComputeViewInfo asks, so the space kept free
  // fits the glyph.
  const TSize glyph = GetEditStyle()->GetLookAndFeel()->PainterForThemeKind(totButton)->RadioButtonExtent();
  Metrics[7] = glyph.cx;
  Metrics[8] = glyph.cy;
}

void TkvCustomRadioGroupViewData::ButtonComputed(TkvGroupBoxButtonViewInfo* Button, TkvButtonGroupViewInfo* ViewInfo) {
  if (!Button->NativeStyle) return;
  const bool checked = Button->Index == static_cast<TkvCustomRadioGroupViewInfo*>(ViewInfo)->CheckedIndex;
  Button->NativePart = BP_RADIOBUTTON;
  // The state is chosen before the transparency is asked for, since the theme answers for one
  // particular state. ButtonTransparent later reads the result.
  Button->NativeState = RadioThemeState(Button->State, checked);
  Button->PartiallyTransparent =
      UxIsThemeBackgroundPartiallyTransparent(ObtainTheme(totButton), BP_RADIOBUTTON, Button->NativeState);
}
