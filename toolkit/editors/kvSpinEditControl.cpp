// The spin edit control: its value read from the text or kept from the last step, typing limited
// to numbers, steps by keys, buttons and the wheel, and the auto-repeat of a held button.

#include "rtl/ClassRegistry.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvSpinEdit.h"
#include "user/Input.h"
#include "user/VirtualKeys.h"
#include "user/WindowEffects.h"

// Keeps the editor's number in FValue beside the text and decides which of the two counts. FTyping
// is up while a key, cut, paste or deletion is at work; HandleInnerEditChange copies it to
// FTextEdited, and a focused editor reads its text when that flag is set and FValue otherwise.
// Spin keys, buttons and the wheel meet in StepValue, which writes FValue, then the text, and
// clears FTextEdited. A held button steps once and then again on timer ticks until ReleaseButtons.
// Handlers may destroy the editor during a step, so code that goes on afterwards tests a weak
// reference first.
TAVREN_CLASS_IMPL(TkvCustomSpinEdit)
TAVREN_CLASS_IMPL_PUBLISHED(TkvSpinEdit, PROPERTY(AutoSize).Default(true), PROPERTY(BeepOnEnter).Default(true),
                            PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(Properties, GetSpinEditProperties, SetSpinEditProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY(Value).Stored<&TkvSpinEdit::IsValueStored>(), PROPERTY(OnEditing))

namespace {

// The timer starts with the long interval and RepeatTick swaps it for the short one, so the steps
// of a held button come at 0, 400, 500, 600 and so on.
constexpr Cardinal kFirstRepeat = 400;
constexpr Cardinal kNextRepeats = 100;

bool IsSpinKey(Word Key) { return Key == VK_UP || Key == VK_DOWN || Key == VK_PRIOR || Key == VK_NEXT; }

// The kind is also the index of the button that makes the same step. Odd kinds go up and even ones
// down; 0 and 1 belong to the arrow keys, 2 and 3 to the page keys. Any other key would fall into
// the default, so IsSpinKey must be tested first.
Integer SpinKeyKind(Word Key) {
  switch (Key) {
    case VK_UP: return 1;
    case VK_DOWN: return 0;
    case VK_PRIOR: return 3;
    default: return 2;
  }
}

}  // namespace

TkvCustomSpinEdit::TkvCustomSpinEdit(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomMaskEdit(AOwner, AInplace, APropertiesClass) {
  // A new editor shows 0.
  SetEditValue(SpinProperties()->ToValueType(Variant(0)));
}

TkvCustomSpinEdit::~TkvCustomSpinEdit() { FRepeatTimer.reset(); }

TkvContainerStyleValues TkvCustomSpinEdit::GetHiddenStyleValues() {
  TkvContainerStyleValues values = TkvCustomMaskEdit::GetHiddenStyleValues();
  values.Exclude(svButtonStyle);
  values.Exclude(svButtonTransparency);
  values.Exclude(svGradientButtons);
  return values;
}

// ---- Value ---------------------------------------------------------------------------------------

Variant TkvCustomSpinEdit::ZeroClamped() {
  // Zero stands in where there is no number, moved inside the bounds: with a minimum of 5 it comes
  // out as 5.
  TkvCustomSpinEditProperties* properties = SpinProperties();
  return properties->Clamp(properties->ToValueType(Variant(0)));
}

// On failure Value falls back to FValue and the result is false, so a caller that ignores the
// result still gets the last kept value. AllowRaise lets a handler's exception and the invalid
// input error out.
bool TkvCustomSpinEdit::TextToValue(const String& Text, Variant& Value, String& ErrorText, bool AllowRaise) {
  TkvCustomSpinEditProperties* properties = SpinProperties();
  if (Text.empty()) {
    IkvEditDefaultValuesProvider* provider = properties->GetDefaultValuesProvider();
    // Empty text is no error: it gives Null, or the clamped zero where a data storage requires a
    // value.
    Value = provider && provider->IsDataStorage() && provider->ProvidedValueRequired() ? ZeroClamped() : Null();
    return true;
  }
  // When ParsesTextValues is false, even a readable number goes on to the handlers.
  bool error = !properties->ParsesTextValues() || !properties->ParseNumber(Text, Value);
  if (error) {
    ErrorText.clear();
    // A handler supplies a value by giving one; it may also refuse with a text of its own.
    Variant supplied;
    bool refused = false;
    // The editor's own Properties are asked first, then those of the repository item. Both write
    // to the same variables, so an answer from the item replaces the earlier one.
    auto ask = [&](TkvCustomSpinEditProperties* From) {
      if (!From || !From->GetOnGetValue()) return;
      try {
        From->GetOnGetValue()(this, Text, supplied, ErrorText, refused);
      } catch (const Exception& E) {
        if (AllowRaise) throw;
        ErrorText = E.Message();
        refused = true;
      }
    };
    ask(static_cast<TkvCustomSpinEditProperties*>(GetProperties()));
    if (TkvEditRepositoryItem* item = GetRepositoryItem())
      ask(dynamic_cast<TkvCustomSpinEditProperties*>(item->GetProperties()));
    // An Empty variant means that no handler answered, while Null is an answer that clears the
    // value and so skips the conversion.
    if (!refused && !VarIsEmpty(supplied)) {
      try {
        Value = VarIsNull(supplied) ? supplied : properties->ToValueType(supplied);
        error = false;
      } catch (const Exception& E) {
        ErrorText = E.Message();
      }
    }
  } else {
    Value = properties->ToValueType(Value);
  }
  if (!error) return true;
  if (ErrorText.empty()) ErrorText = ResourceStringText(skvEditInvalidNumericValue);
  // With the option off the message is dropped, and EkvEditError is not thrown even with
  // AllowRaise.
  if (!properties->GetExceptionOnInvalidInput())
    ErrorText.clear();
  else if (AllowRaise)
    throw EkvEditError(ErrorText);
  Value = FValue;
  return false;
}

Variant TkvCustomSpinEdit::GetValue() { return ReadValue(true); }

Variant TkvCustomSpinEdit::ReadValue(bool AllowRaise) {
  TkvCustomSpinEditProperties* properties = SpinProperties();
  Variant value;
  // While focused, the text counts only if the user changed it. After a step the text may be
  // rounded by a format, and reading it back would lose digits that FValue still holds.
  if (Focused()) {
    String error;
    if (!FTextEdited || !TextToValue(GetText(), value, error, AllowRaise)) value = FValue;
  } else {
    // Without focus the edit value is the source. A string in it is parsed without raising,
    // whatever AllowRaise says, and one that cannot be read counts as Null.
    Variant edit;
    GetEditValue(edit);
    String error;
    if (VarIsNumeric(edit))
      value = edit;
    else if (VarIsStr(edit) && !VarToStr(edit).empty() && TextToValue(VarToStr(edit), value, error, false))
      ;
    else
      value = Null();
  }
  if (!VarIsNumeric(value)) return ZeroClamped();
  return properties->ToValueType(value);
}

void TkvCustomSpinEdit::SetValue(const Variant& Value) {
  if (!VarIsNumeric(Value)) return;
  TkvCustomSpinEditProperties* properties = SpinProperties();
  // AcceptsEditValue converts in place and so needs a copy. A value it refuses leaves the edit
  // value as it was.
  Variant value = Value;
  if (properties->AcceptsEditValue(value)) SetEditValue(value);
}

String TkvCustomSpinEdit::DisplayTextOf(const Variant& Value) {
  Variant display;
  MakeDisplayValue(Value, display, PrefersEditFormat());
  return VarToStr(display);
}

void TkvCustomSpinEdit::UpdateDisplayFromEditValue() {
  TkvCustomMaskEdit::UpdateDisplayFromEditValue();
  TkvCustomSpinEditProperties* properties = SpinProperties();
  Variant edit;
  GetEditValue(edit);
  Variant value;
  try {
    // An accepted value may still be Null, so the numeric test below is needed as well. A string
    // such as " 12 " has become the number 12 by then.
    if (properties->AcceptsEditValue(edit)) value = edit;
  } catch (const Exception&) {
  }
  FValue = VarIsNumeric(value) ? value : ZeroClamped();
}

void TkvCustomSpinEdit::UpdateEditValueFromDisplay() {
  TkvCustomMaskEdit::UpdateEditValueFromDisplay();
  Variant edit;
  GetEditValue(edit);
  // If the edit value is Null here, FValue keeps its last number.
  if (VarIsNumeric(edit)) FValue = SpinProperties()->ToValueType(edit);
}

void TkvCustomSpinEdit::ConvertDisplayToEditValue(const Variant& Display, Variant& Value, bool) {
  String error;
  // The result is ignored: after a silent failure Value holds FValue, and that is what the caller
  // receives.
  TextToValue(VarToStr(Display), Value, error, true);
}

void TkvCustomSpinEdit::HandleInnerEditChange() {
  // Set before the inherited call, so that code run by it already reads the value from the right
  // source.
  FTextEdited = FTyping;
  TkvCustomMaskEdit::HandleInnerEditChange();
}

void TkvCustomSpinEdit::ValueBoundsDefined() {
  // Only a value changed at run time is brought inside new bounds: with 150 entered and the
  // maximum now 100, the editor gets 100.
  if (IsDesignTime() || !GetValueModified()) return;
  // A Properties change is no time to report the text.
  const Variant value = ReadValue(false);
  const Variant clamped = SpinProperties()->Clamp(value);
  if (VarSameTypeAndValue(value, clamped)) return;
  const bool keyboard = IsKeyboardAction();
  SetKeyboardAction(true);
  try {
    SetValue(clamped);
  } catch (...) {
    SetKeyboardAction(keyboard);
    throw;
  }
  SetKeyboardAction(keyboard);
}

// ---- Steps ---------------------------------------------------------------------------------------

Variant TkvCustomSpinEdit::GetIncrement(Integer Kind) {
  TkvCustomSpinEditProperties* properties = SpinProperties();
  return SpinStepDelta(Kind, properties->GetIncrement(), properties->GetLargeIncrement(), properties->GetValueType());
}

// Returns true if the shown text changed and the editor still exists. Change events stay locked
// for the whole inner block, over the text, the selection and the posting.
bool TkvCustomSpinEdit::StepValue(Integer Kind) {
  TWeakRef<TkvCustomSpinEdit> self(this);
  bool changed = false;
  {
    TkvChangeEventsLock lock(this);
    if (!RequestEdit() || !self) return false;
    TkvCustomSpinEditProperties* properties = SpinProperties();
    // Odd kinds go up: 3 % 2 is 1, while 2 % 2 is 0. Null means there is no step to take, and
    // neither FValue nor the text has been touched by then.
    const Variant stepped = SpinSteppedValue(GetValue(), GetIncrement(Kind), Kind % 2 == 1, properties->StepRange());
    if (VarIsNull(stepped)) return false;
    const Variant value = properties->ToValueType(stepped);
    const String before = TkvCustomTextEdit::GetText();
    const String text = DisplayTextOf(value);
    const Integer selStart = CurrentSelStart(), selLength = CurrentSelLength();
    FValue = value;
    const bool keyboard = IsKeyboardAction();
    SetKeyboardAction(true);
    try {
      PutDisplayValue(Variant(text));
    } catch (...) {
      if (self) SetKeyboardAction(keyboard);
      throw;
    }
    if (!self) return false;
    SetKeyboardAction(keyboard);
    // Writing the text may pass through HandleInnerEditChange, which copies FTyping, and that is
    // still up if another key is held. Clearing the flag afterwards makes the next read take
    // FValue.
    FTextEdited = false;
    changed = TkvCustomTextEdit::GetText() != before;
    if (changed) {
      MarkModifiedByUser(true);
      if (properties->PreservesSelection())
        SelectRange(selStart, selLength);
      else
        PlaceCaret(static_cast<Integer>(TkvCustomTextEdit::GetText().size()));
      // Validation and posting may run handlers, so self is tested after each of them.
      if (properties->GetImmediatePost() && !IsDesignTime() && CanPostValue() && RunValidation(true) && self) {
        CommitEditValue(false);
        if (self) UpdateDisplayFromEditValue();
      }
    }
  }
  return changed && self;
}

// ---- Auto-repeat ---------------------------------------------------------------------------------

void TkvCustomSpinEdit::AfterButtonDown(Integer VisibleIndex) {
  TkvCustomMaskEdit::AfterButtonDown(VisibleIndex);
  // A nonzero code means a spin key is down, and HandleKeyDown makes that step itself; stepping
  // here too would count it twice.
  if (FKeyPressedCode != 0) return;
  TWeakRef<TkvCustomSpinEdit> self(this);
  try {
    // The first step comes at once, and the timer starts only if that step did not raise.
    StepValue(GetEditViewInfo()->Buttons[VisibleIndex]->Index);
  } catch (...) {
    if (self) ReleaseButtons();
    throw;
  }
  if (self) StartAutoRepeat();
}

void TkvCustomSpinEdit::StartAutoRepeat() {
  if (SpinProperties()->GetReadOnly() || !GetDataBinding()->HasData()) return;
  FRepeatTimer = std::make_unique<TkvTimer>(nullptr);
  FRepeatTimer->SetInterval(kFirstRepeat);
  FRepeatTimer->SetOnTimer(MakeEvent<&TkvCustomSpinEdit::RepeatTick>(this));
}

void TkvCustomSpinEdit::StopAutoRepeat() { FRepeatTimer.reset(); }

void TkvCustomSpinEdit::RepeatTick(TObject*) {
  if (FRepeatTimer->GetInterval() == kFirstRepeat) FRepeatTimer->SetInterval(kNextRepeats);
  const Integer pressed = GetEditViewInfo()->PressedButton;
  // With no button pressed for the moment, the tick passes without a step but the timer runs on.
  // CalculateViewInfoAt ends the repeat once no capture button is left either.
  if (pressed < 0) return;
  TWeakRef<TkvCustomSpinEdit> self(this);
  try {
    StepValue(GetEditViewInfo()->Buttons[pressed]->Index);
  } catch (...) {
    // A step that raises stops the repeat: else every tick would raise again.
    if (self) ReleaseButtons();
    throw;
  }
}

void TkvCustomSpinEdit::SetKeyPressedCode(Integer Value) {
  if (FKeyPressedCode == Value) return;
  // The code is the step kind plus one, so that 0 can mean no key. InitViewData passes it on to
  // the view data.
  FKeyPressedCode = Value;
  RecalcAtCursor();
}

// Ends a press, whether it came from a key or the mouse: the key code, the pressed look, the timer
// and the capture. Capture held by another window is left alone.
void TkvCustomSpinEdit::ReleaseButtons() {
  SetKeyPressedCode(0);
  TkvCustomEditViewInfo* info = GetEditViewInfo();
  for (Integer i = 0; i < info->ButtonCount() && i < 2; ++i) {
    TkvEditButtonViewInfo* button = info->Buttons[i].get();
    if (button->State != ebsPressed) continue;
    button->State = ebsNormal;
    if (info->PressedButton == i) info->PressedButton = -1;
    if (HandleAllocated()) {
      const RECT r = button->Bounds;
      InvalidateRect(GetHandle(), &r, FALSE);
    }
  }
  StopAutoRepeat();
  if (HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
}

bool TkvCustomSpinEdit::CalculateViewInfoAt(const TPoint& P, Integer Button, TShiftState Shift, bool IsMouseEvent) {
  const bool result = TkvCustomMaskEdit::CalculateViewInfoAt(P, Button, Shift, IsMouseEvent);
  TkvCustomEditViewInfo* info = GetEditViewInfo();
  if (FRepeatTimer && info->ButtonCount() > 0 && info->PressedButton < 0 && GetCaptureButtonIndex() < 0)
    StopAutoRepeat();
  return result;
}

void TkvCustomSpinEdit::InitViewData(TkvCustomEditViewData* ViewData) {
  TkvCustomMaskEdit::InitViewData(ViewData);
  if (auto* data = dynamic_cast<TkvSpinEditViewData*>(ViewData)) data->KeyPressedCode = FKeyPressedCode;
}

void TkvCustomSpinEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomSpinEdit> self(this);
  TkvCustomMaskEdit::MouseUp(Button, Shift, X, Y);
  if (self) ReleaseButtons();
}

void TkvCustomSpinEdit::HandleFocusChanged() {
  TWeakRef<TkvCustomSpinEdit> self(this);
  TkvCustomMaskEdit::HandleFocusChanged();
  if (self) ReleaseButtons();
}

void TkvCustomSpinEdit::DblClick() {
  TWeakRef<TkvCustomSpinEdit> self(this);
  TkvCustomMaskEdit::DblClick();
  if (!self || !HandleAllocated()) return;
  // A double-click over a button is a further press and keeps repeating; elsewhere there is
  // nothing to hold.
  if (ButtonAtPoint(ScreenToClient(CursorPosOrInvalid())) < 0) ReleaseButtons();
}

bool TkvCustomSpinEdit::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  if (TkvCustomMaskEdit::DoMouseWheelDown(Shift, MousePos)) return true;
  if (!MouseWheelAllowed(Shift)) return false;
  // The step's result is ignored, so the wheel counts as handled even when the value cannot move.
  StepValue(0);
  return true;
}

bool TkvCustomSpinEdit::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  if (TkvCustomMaskEdit::DoMouseWheelUp(Shift, MousePos)) return true;
  if (!MouseWheelAllowed(Shift)) return false;
  StepValue(1);
  return true;
}

// ---- Keys and typing -----------------------------------------------------------------------------

void TkvCustomSpinEdit::HandleKeyDown(Word& Key, TShiftState Shift) {
  TkvCustomSpinEditProperties* properties = SpinProperties();
  // With UseCtrlIncrement on, arrow and page keys without Ctrl are not steps and go on to the text
  // editor.
  if (IsSpinKey(Key) && (!properties->GetUseCtrlIncrement() || Shift.Contains(ssCtrl))) {
    const Integer kind = SpinKeyKind(Key);
    // Cleared first, so the key is swallowed even when editing is refused.
    Key = 0;
    if (!GetValueModified() && !RequestEdit()) return;
    SetKeyPressedCode(kind + 1);
    if (GetInnerControl() && GetInnerControl()->HandleAllocated() && GetCapture() == GetInnerControl()->GetHandle())
      ReleaseCapture();
    StepValue(kind);
    return;
  }
  StopAutoRepeat();
  // Stays up until HandleKeyUp, so text changes in between count as typed. Escape does not raise
  // it.
  if (Key != VK_ESCAPE) FTyping = true;
  if (!properties->GetCanEdit() && IsModifyingKey(Key, Shift)) {
    FireKeyDownUnhandled(Key, Shift);
    Key = 0;
    return;
  }
  TkvCustomMaskEdit::HandleKeyDown(Key, Shift);
}

void TkvCustomSpinEdit::HandleKeyUp(Word& Key, TShiftState Shift) {
  FTyping = false;
  const bool spinKey = IsSpinKey(Key);
  TWeakRef<TkvCustomSpinEdit> self(this);
  TkvCustomMaskEdit::HandleKeyUp(Key, Shift);
  if (self && spinKey) ReleaseButtons();
}

void TkvCustomSpinEdit::HandleKeyPress(Char& Character) {
  if (Character == '.' || Character == ',') Character = FormatSettings.DecimalSeparator;
  const auto c = static_cast<unsigned char>(Character);
  // Backspace (8) alters the text and is checked like a printable character; the other control
  // codes go to the inherited handler unchecked.
  if (c >= 32 || c == 8) {
    if (!IsCharAllowed(Character)) {
      Character = 0;
      MessageBeep(0);
      return;
    }
    FTyping = true;
  }
  TkvCustomMaskEdit::HandleKeyPress(Character);
}

bool TkvCustomSpinEdit::IsCharAllowed(Char Character) {
  TkvCustomSpinEditProperties* properties = SpinProperties();
  const auto c = static_cast<unsigned char>(Character);
  if (!properties->GetCanEdit()) return c < 32 && c != 8;
  // A handler may read any text, so no character can be ruled out beforehand.
  if (properties->GetOnGetValue()) return true;
  // Characters are checked singly, not in their order: "1e+" gets through here and fails only when
  // the text is parsed.
  if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E' || c < 32) return true;
  if (properties->GetValueType() == vtFloat && Character == FormatSettings.DecimalSeparator) return true;
  return properties->GetAcceptedChars().test(c);
}

// Runs a text change that does not come from a key press as if it were typed: FTyping is up during
// it, so the text is marked as edited and the next read parses it. The flag is lowered again even
// if the operation raises.
template <class F>
void TkvCustomSpinEdit::AsTyping(F Operation) {
  if (Focused() && !SpinProperties()->GetCanEdit()) return;
  TWeakRef<TkvCustomSpinEdit> self(this);
  FTyping = true;
  try {
    Operation();
  } catch (...) {
    if (self) FTyping = false;
    throw;
  }
  if (self) FTyping = false;
}

void TkvCustomSpinEdit::ClipboardCut() {
  AsTyping([this] { TkvCustomMaskEdit::ClipboardCut(); });
}

void TkvCustomSpinEdit::ClipboardPaste() {
  AsTyping([this] { TkvCustomMaskEdit::ClipboardPaste(); });
}

void TkvCustomSpinEdit::DeleteSelectedText() {
  AsTyping([this] { TkvCustomMaskEdit::DeleteSelectedText(); });
}

// ---- Published editor ----------------------------------------------------------------------------

bool TkvSpinEdit::IsValueStored() {
  // Zero is what the constructor sets, so only another value needs storing. An empty editor with a
  // minimum of 5 reads as 5 and is stored.
  const Variant value = GetValue();
  return GetSpinEditProperties()->GetValueType() == vtInt ? value.AsInt64() != 0 : value.AsDouble() != 0;
}
