// The progress bar editor: the position as its edit value, kept within the range.

#include "toolkit/editors/kvProgressBar.h"

// Keeps three things in step: the stored edit value, the position held by the view info, and the
// range in the properties. SetPosition writes the edit value, and UpdateDisplayFromEditValue loads
// that value into the view info and repaints. When the properties change, the stored value is
// clamped first where that is allowed, then the view's position.
TAVREN_CLASS_IMPL(TkvCustomProgressBar)

TkvCustomProgressBar::TkvCustomProgressBar(TComponent* AOwner, bool AInplace,
                                           TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomEdit(AOwner, AInplace, APropertiesClass) {
  SetControlStyle(GetControlStyle() - TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks});
  SetParentColor(true);
  SetBounds(GetLeft(), GetTop(), 121, 21);
}

// A standalone bar refuses the focus whatever the base class says; an inplace one leaves the
// decision to it.
bool TkvCustomProgressBar::CanFocus() { return IsInplace() && TkvCustomEdit::CanFocus(); }

bool TkvCustomProgressBar::WantsFocusOnClick() { return IsInplace() && TkvCustomEdit::WantsFocusOnClick(); }

void TkvCustomProgressBar::GetSizeRequest(TkvEditSizeRequest& Request) {
  Request = TkvEditSizeRequest();
  Request.Width = BarViewInfo()->TextRect.Width();
}

TkvContainerStyleValues TkvCustomProgressBar::GetHiddenStyleValues() {
  TkvContainerStyleValues values = TkvCustomEdit::GetHiddenStyleValues();
  values.Include(5);
  return values;
}

void TkvCustomProgressBar::SetPosition(double Value) {
  // The comparison is with the position on display, not with the stored edit value.
  if (Value == BarViewInfo()->Position) return;
  TkvCustomProgressBarProperties* properties = BarProperties();
  properties->SetPositionChanged(true);
  const double min = properties->GetMinValue(), max = properties->GetMaxValue();
  // With a range of 0 to 100, 150 becomes 100. While loading, the value passes unclamped, since
  // Min and Max may not have been read yet; an empty or reversed range does not clamp either.
  if (!GetComponentState().Contains(csLoading) && max > min) Value = std::min(std::max(Value, min), max);
  SetEditValue(Variant(Value));
}

void TkvCustomProgressBar::UpdateDisplayFromEditValue() {
  Variant value;
  GetEditValue(value);
  {
    // The view data is needed just for this load; the block frees it before the repaint.
    std::unique_ptr<TkvCustomEditViewData> data(MakeViewData());
    data->LoadDisplayValue(GetKvCanvas(), value, BarViewInfo());
  }
  if (DrawsTransparently()) Invalidate();
  RefreshView();
}

void TkvCustomProgressBar::ClampEditValue() {
  TkvCustomProgressBarProperties* properties = BarProperties();
  const double min = properties->GetMinValue(), max = properties->GetMaxValue();
  if (max <= min) return;
  Variant value;
  GetEditValue(value);
  const double number = TkvCustomProgressBarProperties::DisplayNumber(value);
  // A value in range is not written back, so clamping causes no needless change of the edit value.
  if (number >= min && number <= max) return;
  // The flag is up only around the write and is lowered on both paths, so an exception from
  // SetEditValue cannot leave it set.
  SetKeyboardAction(true);
  try {
    SetEditValue(Variant(number < min ? min : max));
  } catch (...) {
    SetKeyboardAction(false);
    throw;
  }
  SetKeyboardAction(false);
}

void TkvCustomProgressBar::ClampOnPropertiesChange() {
  // Inplace and data-bound bars keep their stored value even when it lies outside the new range.
  if (!IsInplace() && !IsDataStorageBound() && !InnerEditMissing()) ClampEditValue();
}

void TkvCustomProgressBar::ApplyPropertiesChange(TObject* Properties) {
  ClampOnPropertiesChange();
  // The view's position is clamped separately because the step above may have skipped the stored
  // value; it is done before the base class handles the change.
  BarViewInfo()->Position = BarProperties()->ClampViewPosition(BarViewInfo()->Position);
  TkvCustomEdit::ApplyPropertiesChange(Properties);
  if (DrawsTransparently()) Invalidate();
}

// A display: no clicks (the control style has none either).
TAVREN_CLASS_IMPL_PUBLISHED(TkvProgressBar, PROPERTY(Align).Default(alNone), PROPERTY(AutoSize).Default(true),
                            UNPUBLISHED(OnClick), UNPUBLISHED(OnDblClick),
                            PROPERTY(Position).Stored<&TkvCustomProgressBar::IsPositionStored>(),
                            PROPERTY_AS(Properties, GetBarProperties, SetBarProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY(TabOrder).Default(-1), PROPERTY(Transparent).Default(false))
