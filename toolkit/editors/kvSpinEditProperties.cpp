// The spin edit's Properties: the spin buttons' options, the value type and its assigned flag,
// the increments and the bounds a step runs between.

#include <cmath>

#include "rtl/ClassRegistry.h"
#include "rtl/Filer.h"
#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvSpinEdit.h"

// Turns texts and numbers into values of one type, holds them within bounds and tells the editor
// how far a step may run. GetValueType settles that type, and parsing, clamping and the step range
// ask it rather than FValueType, which counts only while the flag in the assigned values is set.
// NotifyChanged brings the number of edit buttons in line with the spin button options before it
// passes the notice on. Assigning several options at once happens between LockChanges and
// UnlockChanges, so that listeners do not see a half-copied state.
TAVREN_CLASS_IMPL_PUBLISHED(TkvSpinEditButtons, PROPERTY(Position).Default(sbpVert),
                            PROPERTY(ShowFastButtons).Default(false), PROPERTY(Visible).Default(true))
TAVREN_CLASS_IMPL_PUBLISHED(TkvSpinEditPropertiesValues,
                            PROPERTY(MaxValue).Stored<&TkvCustomEditPropertiesValues::IsMaxValueStored>(),
                            PROPERTY(MinValue).Stored<&TkvCustomEditPropertiesValues::IsMinValueStored>(),
                            PROPERTY(ReadOnly).Stored(false),
                            PROPERTY(DisplayFormat).Stored<&TkvTextEditPropertiesValues::IsDisplayFormatStored>(),
                            PROPERTY(EditFormat).Stored<&TkvTextEditPropertiesValues::IsEditFormatStored>(),
                            PROPERTY(MaxLength).Stored(false), PROPERTY(ValueType).Stored(false))
TAVREN_CLASS_IMPL(TkvCustomSpinEditProperties)
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvSpinEditProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(AssignedValues), PROPERTY(AutoSelect).Default(true), PROPERTY(BeepOnError).Default(false),
    PROPERTY(CanEdit).Default(true), PROPERTY(ClearKey).Default(0),
    PROPERTY(DisplayFormat).Stored<&TkvCustomTextEditProperties::IsDisplayFormatStored>(),
    PROPERTY(EchoMode).Default(eemNormal),
    PROPERTY(EditFormat).Stored<&TkvCustomTextEditProperties::IsEditFormatStored>(),
    PROPERTY(ExceptionOnInvalidInput).Default(false), PROPERTY(HideSelection).Default(true),
    PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ImmediatePost).Default(false),
    PROPERTY(Increment).Stored<&TkvCustomSpinEditProperties::IsIncrementStored>(),
    PROPERTY(LargeIncrement).Stored<&TkvCustomSpinEditProperties::IsLargeIncrementStored>(),
    PROPERTY(MaxValue).Stored<&TkvCustomEditProperties::IsMaxValueStored>(),
    PROPERTY(MinValue).Stored<&TkvCustomEditProperties::IsMinValueStored>(), PROPERTY(PasswordChar).Default(0),
    PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(), PROPERTY(SpinButtons),
    PROPERTY(UseCtrlIncrement).Default(false), PROPERTY(UseDisplayFormatWhenEditing).Default(false),
    PROPERTY(UseLeftAlignmentOnEditing).Stored<&TkvCustomEditProperties::IsUseLeftAlignmentOnEditingStored>(),
    PROPERTY(ValidateOnEnter).Default(true),
    PROPERTY(ValueType).Stored<&TkvCustomSpinEditProperties::IsValueTypeStored>(), PROPERTY(OnChange),
    PROPERTY(OnEditValueChanged), PROPERTY(OnGetValue), PROPERTY(OnValidate))

void TkvSpinEditButtons::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvSpinEditButtons*>(Source);
  if (!source) return TPersistent::Assign(Source);
  // Each setter may send a notice of its own; the lock holds them until all three options are
  // copied.
  FOwner->LockChanges();
  SetPosition(source->FPosition);
  SetShowFastButtons(source->FShowFastButtons);
  SetVisible(source->FVisible);
  FOwner->UnlockChanges(true);
}

// ---- Assigned values ---------------------------------------------------------------------------

void TkvSpinEditPropertiesValues::Assign(TPersistent* Source) {
  // Another kind of source has no ValueType flag to copy, so the inherited class takes it whole.
  auto* source = dynamic_cast<TkvSpinEditPropertiesValues*>(Source);
  if (!source) return TkvTextEditPropertiesValues::Assign(Source);
  LockOwner();
  TkvTextEditPropertiesValues::Assign(Source);
  SetValueType(source->FValueType);
  UnlockOwner();
}

void TkvSpinEditPropertiesValues::ClearAssigned() {
  LockOwner();
  TkvTextEditPropertiesValues::ClearAssigned();
  SetValueType(false);
  UnlockOwner();
}

void TkvSpinEditPropertiesValues::SetValueType(bool Value) {
  // Only a real change of the flag reaches the owner. TkvCustomSpinEditProperties::SetValueType
  // allows for this by sending its own notice.
  if (FValueType == Value) return;
  FValueType = Value;
  NotifyOwner();
}

// ---- Properties --------------------------------------------------------------------------------

TkvCustomSpinEditProperties::TkvCustomSpinEditProperties(TPersistent* AOwner)
    : TkvCustomMaskEditProperties(AOwner), FSpinButtons(std::make_unique<TkvSpinEditButtons>(this)) {
  LockChanges();
  // Keeps NotifyChanged from correcting the count halfway: a notice after the first AddButton
  // would find 1 button where 2 are wanted and add another.
  FAdjustingButtons = true;
  GetButtons()->AddButton();
  GetButtons()->AddButton();
  FAdjustingButtons = false;
  SetValidateOnEnter(true);
  UnlockChanges(false);
}

TkvCustomSpinEditProperties::~TkvCustomSpinEditProperties() = default;

void TkvCustomSpinEditProperties::DefineProperties(TFiler* Filer) {
  TkvCustomMaskEditProperties::DefineProperties(Filer);
  auto* ancestor = dynamic_cast<TkvCustomSpinEditProperties*>(Filer->GetAncestor());
  // A zero increment is streamed as a Boolean property of its own, beside the published Increment
  // and LargeIncrement.
  auto zero = [&](const char* Name, Double TkvCustomSpinEditProperties::*Field) {
    // Written only where it differs from the ancestor: 0 here and 1 there is written, 0 in both is
    // not. Without an ancestor any zero is written.
    const bool write = this->*Field == 0 && !(ancestor && ancestor->*Field == 0);
    Filer->DefineProperty(
        Name,
        [this, Field](TReader* Reader) {
          // The Boolean is read only to move the reader past it. That the property is present
          // already means zero.
          Reader->ReadBoolean();
          if (this->*Field == 0) return;
          this->*Field = 0;
          NotifyChanged();
        },
        [](TWriter* Writer) { Writer->WriteBoolean(true); }, write);
  };
  zero("ZeroIncrement", &TkvCustomSpinEditProperties::FIncrement);
  zero("ZeroLargeIncrement", &TkvCustomSpinEditProperties::FLargeIncrement);
}

// A source of another class leaves the pointer null, and then only the inherited part is copied.
void TkvCustomSpinEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomSpinEditProperties*>(Source);
  LockChanges();
  try {
    TkvCustomMaskEditProperties::Assign(Source);
    if (source) {
      AttachDefaultValuesProvider(source->GetDefaultValuesProvider());
      // The flag is dropped first, so a source without a type of its own leaves this object
      // following its provider or the default. SetValueType raises the flag again where the source
      // has one.
      GetSpinAssignedValues()->SetValueType(false);
      if (source->IsValueTypeStored()) SetValueType(source->FValueType);
      SetCanEdit(source->FCanEdit);
      SetCircular(source->FCircular);
      SetExceptionOnInvalidInput(source->FExceptionOnInvalidInput);
      SetIncrement(source->FIncrement);
      SetLargeIncrement(source->FLargeIncrement);
      SetSpinButtons(source->GetSpinButtons());
      SetUseCtrlIncrement(source->FUseCtrlIncrement);
      SetOnGetValue(source->FOnGetValue);
    }
  } catch (...) {
    // The lock is undone on this path too, or later changes would stay held back.
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

// GetSpinAssignedValues casts without a check and relies on this class being the one created.
TkvCustomEditPropertiesValuesClass TkvCustomSpinEditProperties::GetAssignedValuesClass() {
  return TkvSpinEditPropertiesValues::ClassInfo();
}

void TkvCustomSpinEditProperties::NotifyChanged() {
  // Visible comes before ShowFastButtons: hidden gives 0 buttons even with fast ones on; otherwise
  // it is 4 with them and 2 without.
  const Integer wanted = !FSpinButtons->GetVisible() ? 0 : FSpinButtons->GetShowFastButtons() ? 4 : 2;
  TkvEditButtons* buttons = GetButtons();
  if (!FAdjustingButtons && buttons->GetCount() != wanted) {
    // The buttons' own change notices come back here; the one below covers them.
    LockChanges();
    // Surplus buttons go from the end, so the first two keep their indexes, which the editor uses
    // as step kinds. Going from 4 to 2 deletes index 3, then 2.
    FAdjustingButtons = true;
    while (buttons->GetCount() < wanted) buttons->AddButton();
    while (buttons->GetCount() > wanted) buttons->Delete(buttons->GetCount() - 1);
    FAdjustingButtons = false;
    UnlockChanges(false);
  }
  // Passed on last, so that listeners find the final number of buttons.
  TkvCustomMaskEditProperties::NotifyChanged();
}

TClassOf<TkvCustomEditViewData> TkvCustomSpinEditProperties::GetViewDataClass() {
  return TkvSpinEditViewData::ClassInfo();
}

TClass TkvCustomSpinEditProperties::GetEditorClass() { return TkvSpinEdit::ClassInfo(); }

TClassOf<TkvCustomEditViewInfo> TkvCustomSpinEditProperties::GetViewInfoClass() {
  return TkvSpinEditViewInfo::ClassInfo();
}

// ---- Values and texts --------------------------------------------------------------------------

bool TkvCustomSpinEditProperties::ParseNumber(const String& Text, Variant& Value) {
  // Value is left alone on failure. As a whole number "12" gives 12, while "1.5" is refused, not
  // rounded.
  if (GetValueType() == vtInt) {
    Int64 number = 0;
    if (!TryStrToInt64(Text, number)) return false;
    Value = Variant(number);
    return true;
  }
  Extended number = 0;
  // The limit is tested before the narrowing to Double, so the cast cannot overflow. The negated
  // comparison also refuses a NaN, for which a plain "greater than" test would be false.
  if (!TryStrToFloat(Text, number) || !(std::fabs(number) <= 1.7e308)) return false;
  Value = Variant(static_cast<Double>(number));
  return true;
}

String TkvCustomSpinEditProperties::PlainText(const Variant& Value) {
  if (!VarIsNumeric(Value)) return VarToStr(Value);
  return GetValueType() == vtInt ? IntToStr(ToValueType(Value).AsInt64()) : FloatToStr(Value.AsDouble());
}

Variant TkvCustomSpinEditProperties::Clamp(const Variant& Value) {
  // Null and other values that are not numbers come back unchanged. With bounds 1 to 10, 0 gives
  // 1, 12 gives 10 and 7 stays 7.
  if (!VarIsNumeric(Value)) return Value;
  const Variant v = ToValueType(Value), min = EffectiveMinValue(), max = EffectiveMaxValue();
  // Whole numbers are compared as Int64, since as Doubles 9007199254740993 and 9007199254740992
  // would be equal.
  if (GetValueType() == vtInt) {
    if (v.AsInt64() < min.AsInt64()) return min;
    if (v.AsInt64() > max.AsInt64()) return max;
    return v;
  }
  if (v.AsDouble() < min.AsDouble()) return min;
  if (v.AsDouble() > max.AsDouble()) return max;
  return v;
}

// Converts Value in place and returns whether the editor can take it. Null, Empty, dates and empty
// strings pass unconverted, so a true result does not promise a number.
bool TkvCustomSpinEditProperties::AcceptsEditValue(Variant& Value) {
  try {
    if (VarIsNull(Value) || VarIsEmpty(Value) || VarType(Value) == varDate) return true;
    if (VarIsStr(Value) && VarToStr(Value).empty()) return true;
    if (!VarIsStr(Value) && !VarIsNumeric(Value)) return false;
    Variant number;
    // Numbers go through their plain text, so both kinds of input meet the same parser. For vtInt,
    // PlainText has already made a fraction whole, so the number 2.5 is taken while the string
    // "2.5" is refused.
    if (ParseNumber(VarIsStr(Value) ? Trim(VarToStr(Value)) : PlainText(Value), number)) {
      Value = ToValueType(number);
      return true;
    }
    // A float past the type's range is refused like its text; a whole number past the 64-bit
    // range comes to the nearer end of it.
    if (!VarIsNumeric(Value) || !std::isfinite(Value.AsDouble()) || GetValueType() == vtFloat) return false;
    Value = ToValueType(Value);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TkvCustomSpinEditProperties::AcceptsTextValue(Variant& Value, bool Editing) {
  // The inherited check comes first and can refuse the text before it is looked at as a number.
  if (!TkvCustomMaskEditProperties::AcceptsTextValue(Value, Editing)) return false;
  const String text = Trim(VarToStr(Value));
  if (text.empty()) return true;
  // A handler may read what the number conversion does not.
  if (FOnGetValue && FCanEdit) return true;
  Variant number;
  try {
    if (!ParseNumber(text, number)) return false;
  } catch (const EConvertError&) {
    return false;
  }
  // A number out of bounds is still accepted, but rewritten plainly and not clamped: with a
  // maximum of 100, " 0150 " becomes "150". Text within the bounds keeps the form it was typed in.
  if (!VarSameTypeAndValue(Clamp(number), number)) Value = PlainText(number);
  return true;
}

void TkvCustomSpinEditProperties::CheckDisplayValue(Variant& DisplayValue, String& ErrorText, bool& Error,
                                                    TkvCustomEdit* Editor) {
  auto* spin = dynamic_cast<TkvCustomSpinEdit*>(Editor);
  Variant value;
  // Typed text is parsed, handlers included. An editor whose text was not typed gives its current
  // value instead, which a display format may have shortened in the text.
  if (spin && spin->GetTextEdited()) {
    if (!spin->TextToValue(VarToStr(DisplayValue), value, ErrorText, false)) Error = true;
  } else if (spin) {
    value = spin->CurrentSpinValue();
  } else if (!ParseNumber(Trim(VarToStr(DisplayValue)), value)) {
    value = Null();
  }
  if (!Error) {
    // A cleared text counts as zero moved inside the bounds, so Null does not reach the comparison
    // below.
    if (VarIsNull(value)) value = Clamp(ToValueType(Variant(0)));
    // The option decides what happens out of bounds. With a maximum of 100 and 150 entered, the
    // text silently becomes "100" when it is off; when it is on, the text stays and an error is
    // reported.
    if (!FExceptionOnInvalidInput) {
      DisplayValue = PlainText(Clamp(value));
    } else if (!VarSameTypeAndValue(Clamp(value), ToValueType(value))) {
      Error = true;
      ErrorText = ResourceStringText(skvEditValueOutOfBounds);
    }
  }
  // The mask's check and the text editor's bounds are the spin edit's own here, and an error
  // without a text ends silently: no default text is put in.
  bool changed = false;
  // The handler comes last, when the corrected text and the error are already settled, and it is
  // called for failed input too. Without an editor it is not called.
  if (Editor) RunOnValidate(DisplayValue, ErrorText, changed, Editor, Error);
}

bool TkvCustomSpinEditProperties::HasDefaultDisplayFormat(bool EditorFocused) {
  // A display format set on these Properties rules out the default one, whatever the inherited
  // class answers.
  return !IsDisplayFormatStored() && TkvCustomMaskEditProperties::HasDefaultDisplayFormat(EditorFocused);
}

void TkvCustomSpinEditProperties::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool Editing) {
  // The text editor's general float format would round a long integer.
  if (Editing && GetValueType() == vtInt && VarIsNumeric(EditValue) && !HasMask() &&
      ResolveEditFormat(nullptr).Format.empty()) {
    DisplayValue = PlainText(EditValue);
    return;
  }
  TkvCustomMaskEditProperties::MakeDisplayValue(EditValue, DisplayValue, Editing);
}

// An empty editor shows zero moved inside the bounds, so bounds of 5 to 10 give "5".
String TkvCustomSpinEditProperties::EmptyDisplayValue() { return PlainText(Clamp(ToValueType(Variant(0)))); }

TkvSpinOverflowMode TkvCustomSpinEditProperties::StepOverflowMode() {
  // Circular takes precedence, so ClampsAtBounds matters only when it is off.
  if (FCircular) return somWrap;
  return ClampsAtBounds() ? somClamp : somRefuse;
}

Variant TkvCustomSpinEditProperties::EffectiveMaxValue() {
  // A bound that is not defined gives way to the limit of the value type, so Clamp and StepRange
  // have both ends to work with. Index 1 stands for the maximum and 0 for the minimum.
  return IsBoundDefined(1) ? ToValueType(GetMaxValue()) : SpinTypeMaxValue(GetValueType());
}

Variant TkvCustomSpinEditProperties::EffectiveMinValue() {
  return IsBoundDefined(0) ? ToValueType(GetMinValue()) : SpinTypeMinValue(GetValueType());
}

TkvSpinStepRange TkvCustomSpinEditProperties::StepRange() {
  // Filled anew on each call, so a change of type, bounds or Circular applies from the next step
  // on.
  TkvSpinStepRange range;
  range.ValueType = GetValueType();
  range.MinValue = EffectiveMinValue();
  range.MaxValue = EffectiveMaxValue();
  range.OverflowMode = StepOverflowMode();
  return range;
}

TkvSpinEditPropertiesValues* TkvCustomSpinEditProperties::GetSpinAssignedValues() {
  return static_cast<TkvSpinEditPropertiesValues*>(GetAssignedValues());
}

TkvSpinEditValueType TkvCustomSpinEditProperties::GetValueType() {
  // An assigned type wins over the provider, and without either the type is float. The answer can
  // therefore change when a provider is attached, with no call to SetValueType.
  if (IsValueTypeStored()) return FValueType;
  // The provider knows the kind of the value edited: a plain editor's answers whole numbers.
  IkvEditDefaultValuesProvider* provider = GetDefaultValuesProvider();
  if (provider) return provider->ProvidedIsFloatValue() ? vtFloat : vtInt;
  return vtFloat;
}

void TkvCustomSpinEditProperties::SetValueType(TkvSpinEditValueType Value) {
  // Setting the type that already applies by default still goes on, because it turns that type
  // into an assigned one.
  if (IsValueTypeStored() && FValueType == Value) return;
  FValueType = Value;
  LockChanges();
  GetSpinAssignedValues()->SetValueType(true);
  UnlockChanges(false);
  // Sent explicitly because the flag may have been set before: going from vtInt to vtFloat then
  // leaves the flag as it is, and the assigned values send nothing.
  NotifyChanged();
}
