// The label editor: the Caption and the edit value are one text; an accelerator focuses the
// label's FocusControl.

#include "vcl/ControlsMessages.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "toolkit/editors/kvLabel.h"

// Keeps the caption and the edit value as one text: CMTextChanged turns a caption change into an
// edit value, UpdateDisplayFromEditValue writes the value's text back as caption and view text,
// and FSettingFromText stops the two from answering each other. A standalone label takes no focus
// itself but hands its accelerator's focus to FFocusControl, while an in-place one follows the
// base editor. The sizing overrides decide whether the width may follow the text and which edge
// stays put. FReadingState carries the fact of loading from ReadState to the next
// GrowsLeftOnAutoSize call.
TAVREN_CLASS_IMPL(TkvCustomLabel)
TAVREN_MESSAGE_TABLE(TkvCustomLabel, MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged),
                     MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar))

TkvCustomLabel::TkvCustomLabel(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomEdit(AOwner, AInplace, APropertiesClass) {
  SetControlStyle(GetControlStyle() - TControlStyle{csCaptureMouse});
  SetParentColor(true);
  SetBounds(GetLeft(), GetTop(), 121, 21);
}

bool TkvCustomLabel::CanFocus() { return IsInplace() && TkvCustomEdit::CanFocus(); }

bool TkvCustomLabel::WantsFocusOnClick() { return IsInplace() && TkvCustomEdit::WantsFocusOnClick(); }

bool TkvCustomLabel::AutoWidthAllowed() { return !LabelProperties()->GetWordWrap(); }

bool TkvCustomLabel::GrowsLeftOnAutoSize() {
  // A label just read keeps the Left it was stored with.
  if (FReadingState) {
    // Used up by the first query, whatever the alignment; later queries go by alignment.
    FReadingState = false;
    return false;
  }
  const TAlignment horz = LabelProperties()->GetAlignment()->GetHorz();
  // Centred text ignores the reading direction. Otherwise right-justified text grows left in
  // left-to-right reading, and left-justified text does so in right-to-left reading.
  if (horz == taCenter) return false;
  // Right-to-left reading mirrors the alignment.
  return (horz == taRightJustify) != (GetBiDiMode() == bdRightToLeft);
}

void TkvCustomLabel::ReadState(TReader* Reader) {
  // Set before the base reads, so that a size adjustment made during reading already sees it.
  FReadingState = true;
  TkvCustomEdit::ReadState(Reader);
}

void TkvCustomLabel::GetSizeRequest(TkvEditSizeRequest& Request) {
  TkvCustomEdit::GetSizeRequest(Request);
  if (AutoWidthAllowed()) Request.Width = -1;
}

bool TkvCustomLabel::MeasureCaption(TSize& Size) {
  TkvCustomLabelProperties* properties = LabelProperties();
  const String caption = GetCaption();
  // Only a plain, single-line, unturned caption starting at the left is measured here. In the
  // other cases Size is left untouched and false is returned.
  if (IsInplace() || !GetAutoSize() || properties->GetWordWrap() || properties->GetAngle() != 0 || caption.empty() ||
      properties->GetAlignment()->GetHorz() != taLeftJustify || GetBiDiMode() == bdRightToLeft)
    return false;
  // The text as drawn, in the label's own font: measured without the label's view, which a
  // label just read has not made yet.
  Size = TextSizeInFont(GetStyle()->GetEffectiveFont(), caption,
                        DT_SINGLELINE | (properties->GetShowAccelChar() ? 0 : DT_NOPREFIX), 0);
  return true;
}

void TkvCustomLabel::UpdateDisplayFromEditValue() {
  Variant value;
  GetEditValue(value);
  const String text = GetEffectiveProperties()->EditValueToDisplayText(value, true);
  // Setting the caption raises CM_TEXTCHANGED. Without the flag, an edit value of the number 5
  // would come back through CMTextChanged as the string "5".
  if (!FSettingFromText) {
    FSettingFromText = true;
    try {
      SetCaption(text);
    } catch (...) {
      FSettingFromText = false;
      throw;
    }
    FSettingFromText = false;
  }
  // Done even when CMTextChanged holds the flag, since the view needs the new text although the
  // caption already has it.
  LabelViewInfo()->Text = text;
  RefreshView();
  Invalidate();
}

void TkvCustomLabel::CMTextChanged(TMessage& Message) {
  TkvCustomEdit::DefaultHandler(Message);
  if (FSettingFromText) return;
  FSettingFromText = true;
  try {
    SetEditValue(Variant(GetCaption()));
  } catch (...) {
    // A flag left set after a failure would cut the link between caption and value for good.
    FSettingFromText = false;
    throw;
  }
  FSettingFromText = false;
}

void TkvCustomLabel::CMDialogChar(TMessage& Message) {
  if (FFocusControl && GetEnabled() && LabelProperties()->GetShowAccelChar() &&
      IsAccel(static_cast<Word>(Message.WParam), GetCaption())) {
    if (FFocusControl->CanFocus()) FFocusControl->SetFocus();
    // The key counts as handled even if the target cannot take the focus just now, so the search
    // for a matching control ends here.
    Message.Result = 1;
  }
}

void TkvCustomLabel::SetFocusControl(TWinControl* Value) {
  if (Value == this || Value == FFocusControl) return;
  // Notification relies on this registration to clear the pointer when the target is destroyed;
  // the former target's is withdrawn first.
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TkvCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TkvCustomEdit::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

TAVREN_CLASS_IMPL_PUBLISHED(TkvLabel, PROPERTY(Align).Default(alNone), PROPERTY(AutoSize).Default(true),
                            PROPERTY(Caption), PROPERTY(FocusControl),
                            PROPERTY_AS(Properties, GetLabelProperties, SetLabelProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY(Transparent).Default(false))
