// The currency edit: its Properties, the number and decimal checks, the value and its bounds,
// typing, and the unit's registrations.

#include "toolkit/editors/kvCurrencyEdit.h"

#include <cmath>

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvEditUtils.h"

// The DecimalPlaces flag is not stored itself: setting the DecimalPlaces number on the Properties
// raises the flag again through SetDecimalPlaces.
TAVREN_CLASS_IMPL_PUBLISHED(TkvCurrencyEditPropertiesValues,
                            PROPERTY(MaxValue).Stored<&TkvCustomEditPropertiesValues::IsMaxValueStored>(),
                            PROPERTY(MinValue).Stored<&TkvCustomEditPropertiesValues::IsMinValueStored>(),
                            PROPERTY(ReadOnly).Stored(false),
                            PROPERTY(DisplayFormat).Stored<&TkvTextEditPropertiesValues::IsDisplayFormatStored>(),
                            PROPERTY(EditFormat).Stored<&TkvTextEditPropertiesValues::IsEditFormatStored>(),
                            PROPERTY(MaxLength).Stored(false), PROPERTY(DecimalPlaces).Stored(false))
TAVREN_CLASS_IMPL(TkvCustomCurrencyEditProperties)
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvCurrencyEditProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(AssignedValues), PROPERTY(AutoSelect).Default(true), PROPERTY(ClearKey).Default(0),
    PROPERTY(DecimalPlaces).Stored<&TkvCustomCurrencyEditProperties::IsDecimalPlacesStored>(),
    PROPERTY(DisplayFormat).Stored<&TkvCustomTextEditProperties::IsDisplayFormatStored>(),
    PROPERTY(EchoMode).Default(eemNormal),
    PROPERTY(EditFormat).Stored<&TkvCustomTextEditProperties::IsEditFormatStored>(),
    PROPERTY(HideSelection).Default(true), PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName),
    PROPERTY(MaxLength).Stored<&TkvCustomTextEditProperties::IsMaxLengthStored>(),
    PROPERTY(MaxValue).Stored<&TkvCustomEditProperties::IsMaxValueStored>(),
    PROPERTY(MinValue).Stored<&TkvCustomEditProperties::IsMinValueStored>(), PROPERTY(Nullable).Default(true),
    PROPERTY(NullString), PROPERTY(PasswordChar).Default(0),
    PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(),
    PROPERTY(UseDisplayFormatWhenEditing).Default(false),
    PROPERTY(UseLeftAlignmentOnEditing).Stored<&TkvCustomEditProperties::IsUseLeftAlignmentOnEditingStored>(),
    PROPERTY(UseThousandSeparator).Default(false), PROPERTY(ValidateOnEnter).Default(true), PROPERTY(OnChange),
    PROPERTY(OnEditValueChanged), PROPERTY(OnValidate))
TAVREN_CLASS_IMPL(TkvCustomCurrencyEdit)
TAVREN_CLASS_IMPL_PUBLISHED(TkvCurrencyEdit, PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(),
                            PROPERTY(ParentBiDiMode).Default(true), PROPERTY(AutoSize).Default(true), PROPERTY(BeepOnEnter).Default(true),
                            PROPERTY_AS(EditValue, GetEditValueProp, SetEditValue),
                            PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(Properties, GetCurrencyEditProperties, SetCurrencyEditProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY(Value).Stored(false), PROPERTY(OnEditing),
                            // No drag-and-drop events; the drag settings and docking events stay.
                            UNPUBLISHED(OnDragDrop), UNPUBLISHED(OnDragOver), UNPUBLISHED(OnEndDrag),
                            UNPUBLISHED(OnStartDrag), UNPUBLISHED(OnMouseEnter), UNPUBLISHED(OnMouseLeave))
TAVREN_CLASS_IMPL(TkvFilterCurrencyEditHelper)

// ---- Number texts ------------------------------------------------------------------------------

bool CheckCurrencyText(const String& Text, double& Value) {
  // Cleared first, so that an empty text and a refused one both leave 0 behind; only the return
  // value tells them apart.
  Value = 0;
  // Grouping has to go before the conversion. With "," as the thousand separator "1,234.50" is
  // converted as "1234.50".
  String text = StripThousandSeparators(Text, FormatSettings);
  if (text.empty()) return true;
  Extended number = 0;
  if (!ConvertsToDoubleRange(text, number)) return false;
  Value = number;
  return true;
}

bool CheckCurrencyDecimals(const String& Text, Integer Places, double& Value) {
  // The count runs from the separator to an exponent or the end of the text. With Places at 2,
  // "1.234" has its separator at 1 and ends at 5, so 5 - 1 - 1 = 3 refuses it; "1.5e10" ends at
  // the "e", position 3, and counts 1. A text without a separator goes straight to the number
  // check.
  size_t separator = Text.find(FormatSettings.DecimalSeparator);
  if (separator != String::npos) {
    size_t end = Text.find_first_of("eE", separator + 1);
    if (end == String::npos) end = Text.size();
    if (static_cast<Integer>(end - separator - 1) > Places) {
      Value = 0;
      return false;
    }
  }
  return CheckCurrencyText(Text, Value);
}

// ---- Assigned values ---------------------------------------------------------------------------

void TkvCurrencyEditPropertiesValues::Assign(TPersistent* Source) {
  // A source of another class is left to the base, and the DecimalPlaces flag then keeps its
  // state.
  auto* source = dynamic_cast<TkvCurrencyEditPropertiesValues*>(Source);
  if (!source) return TkvTextEditPropertiesValues::Assign(Source);
  LockOwner();
  TkvTextEditPropertiesValues::Assign(Source);
  // Only the flag travels here. The number it speaks for lives in the Properties and is copied by
  // their own Assign.
  SetDecimalPlaces(source->FDecimalPlaces);
  UnlockOwner();
}

void TkvCurrencyEditPropertiesValues::ClearAssigned() {
  LockOwner();
  TkvTextEditPropertiesValues::ClearAssigned();
  // Lowering the flag is enough to drop a set number: the Properties' FDecimalPlaces keeps its old
  // content, but GetDecimalPlaces no longer reads it.
  SetDecimalPlaces(false);
  UnlockOwner();
}

void TkvCurrencyEditPropertiesValues::SetDecimalPlaces(bool Value) {
  // An unchanged flag must not notify the owner, as Assign and ClearAssigned call this whatever
  // the state is.
  if (FDecimalPlaces == Value) return;
  FDecimalPlaces = Value;
  NotifyOwner();
}

// ---- Properties --------------------------------------------------------------------------------

TkvCustomCurrencyEditProperties::TkvCustomCurrencyEditProperties(TPersistent* AOwner)
    : TkvCustomTextEditProperties(AOwner) {
  // Has to agree with the Default(true) the published list declares for ValidateOnEnter, since a
  // value equal to its declared default is normally left out when a component is streamed.
  SetValidateOnEnter(true);
}

// Copies the currency settings on top of the text editor's, with changes locked so that the
// editors do not answer half-copied Properties. A source of another class gives only what the base
// can take from it. FChangesIgnored is not copied.
void TkvCustomCurrencyEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomCurrencyEditProperties*>(Source);
  LockChanges();
  try {
    TkvCustomTextEditProperties::Assign(Source);
    if (source) {
      // Lowered before the source is asked, so that a source without a number of its own brings
      // this one back to the locale. A target set to 4 places would otherwise stay at 4 instead of
      // following CurrencyDecimals.
      GetCurrencyAssignedValues()->SetDecimalPlaces(false);
      if (source->IsDecimalPlacesStored()) SetDecimalPlaces(source->FDecimalPlaces);
      SetNullable(source->FNullable);
      SetNullString(source->FNullString);
      SetUseThousandSeparator(source->FUseThousandSeparator);
    }
  } catch (...) {
    // The lock has to be released on this way out too, or later changes would stay held back.
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

// A descendant that returns another class must derive it from this one, because
// GetCurrencyAssignedValues casts the result without a check.
TkvCustomEditPropertiesValuesClass TkvCustomCurrencyEditProperties::GetAssignedValuesClass() {
  return TkvCurrencyEditPropertiesValues::ClassInfo();
}

TkvCurrencyEditPropertiesValues* TkvCustomCurrencyEditProperties::GetCurrencyAssignedValues() {
  return static_cast<TkvCurrencyEditPropertiesValues*>(GetAssignedValues());
}

TClass TkvCustomCurrencyEditProperties::GetEditorClass() { return TkvCurrencyEdit::ClassInfo(); }

Integer TkvCustomCurrencyEditProperties::GetValueFormatKind(bool Editing) {
  if (Editing) return 0;
  // There may be no provider, as for an editor without a data field; that counts as having no text
  // handler.
  IkvEditDefaultValuesProvider* provider = GetDefaultValuesProvider();
  return provider && provider->HasGetTextHandler() ? 1 : 0;
}

String TkvCustomCurrencyEditProperties::KindDisplayFormat() { return TheFormatController()->CurrencyFormat(); }

bool TkvCustomCurrencyEditProperties::IsEditFormatInForce(TkvCustomEdit* Editor) {
  // Either a format text or a handler is enough. AcceptsTextValue asks without an editor,
  // IsCharAllowed asks for the editor being typed into.
  TkvEditFormatChoice choice = ResolveEditFormat(Editor);
  return !choice.Format.empty() || choice.UseGetText;
}

void TkvCustomCurrencyEditProperties::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue,
                                                       bool Editing) {
  // Null, an unset Variant and an empty string are all treated as no value. While editing that
  // gives an empty text; for display it gives NullString, or, when not Nullable, a 0 sent through
  // the base so that it gets the display format like any other amount.
  if (VarIsNull(EditValue) || VarIsEmpty(EditValue) || (VarIsStr(EditValue) && VarToStr(EditValue).empty())) {
    if (Editing) DisplayValue = String();
    else if (FNullable) DisplayValue = FNullString;
    else TkvCustomTextEditProperties::MakeDisplayValue(Variant(0), DisplayValue, false);
    return;
  }
  // A stored value the formatting cannot convert must not raise while the editor is drawn or
  // entered. Display falls back to the value's plain text, so that it can still be seen, while
  // editing starts with an empty text.
  try {
    TkvCustomTextEditProperties::MakeDisplayValue(EditValue, DisplayValue, Editing);
  } catch (const EConvertError&) {
    DisplayValue = Editing ? String() : VarToStr(EditValue);
  } catch (const EVariantError&) {
    DisplayValue = Editing ? String() : VarToStr(EditValue);
  }
}

void TkvCustomCurrencyEditProperties::CheckDisplayValue(Variant& DisplayValue, String& ErrorText, bool& Error,
                                                        TkvCustomEdit* Editor) {
  // Error is only ever raised here, never lowered, so a failure the caller already found survives.
  // The base check runs in both cases and sees the result. An empty text needs no exception,
  // because CheckCurrencyText accepts it as 0.
  String text = VarToStr(DisplayValue);
  double number;
  // NullString is a committed Null, not a wrong number.
  if (!CheckCurrencyText(text, number) && !(!FNullString.empty() && text == FNullString)) Error = true;
  TkvCustomTextEditProperties::CheckDisplayValue(DisplayValue, ErrorText, Error, Editor);
}

bool TkvCustomCurrencyEditProperties::AcceptsTextValue(Variant& Value, bool EditFormatMayDecide) {
  // When an edit format may decide and one is in force, the value is accepted unseen and left as
  // it is, because formatted text need not read as a plain number.
  if (EditFormatMayDecide && IsEditFormatInForce(nullptr)) return true;
  String text = Trim(VarToStr(Value));
  double number;
  if (!CheckCurrencyText(text, number)) return false;
  // The value stays a text, merely trimmed; its thousand separators are still in it. On refusal
  // Value is not touched.
  Value = text;
  return true;
}

// Without a number of its own the locale's count is read anew at each call, so a change of
// FormatSettings takes effect without any notification.
Integer TkvCustomCurrencyEditProperties::GetDecimalPlaces() {
  return IsDecimalPlacesStored() ? FDecimalPlaces : FormatSettings.CurrencyDecimals;
}

void TkvCustomCurrencyEditProperties::SetDecimalPlaces(Integer Value) {
  TkvCurrencyEditPropertiesValues* values = GetCurrencyAssignedValues();
  // An equal number is not enough to leave early. The field starts at 2, so setting 2 for the
  // first time still has to raise the flag, or the locale's count would go on being used.
  if (values->GetDecimalPlaces() && FDecimalPlaces == Value) return;
  // Written before the flag is raised, because raising it notifies the owner, and whoever answers
  // should find the new number.
  FDecimalPlaces = Value;
  LockChanges();
  values->SetDecimalPlaces(true);
  NotifyChanged();
  UnlockChanges(true);
}

// ---- Editor ------------------------------------------------------------------------------------

TkvCustomCurrencyEdit::TkvCustomCurrencyEdit(TComponent* AOwner, bool AInplace,
                                             TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomTextEdit(AOwner, AInplace, APropertiesClass) {
  // The text is the value's picture, not a caption to set.
  SetControlStyle(GetControlStyle() - TControlStyle{csSetCaption});
}

double TkvCustomCurrencyEdit::GetValue() {
  Variant value;
  // The typed text counts only while the editor has the focus, the user has changed it and it is
  // not yet validated. In any other state the stored edit value is the one to report.
  if (Focused() && !IsValidated() && GetUserEdited()) {
    ConvertDisplayToEditValue(Variant(GetText()), value, true);
    // An empty or unreadable text converts to Null when Nullable, and Null is not numeric, so it
    // reads 0.
    return VarIsNumeric(value) ? value.AsDouble() : 0;
  }
  GetEditValue(value);
  if (VarIsNull(value) || VarIsEmpty(value)) return 0;
  if (VarIsStr(value)) {
    // A stored text is read as an amount: one that is no number, or that the currency's four
    // decimals round to 0, reads 0 rather than raising out of a getter.
    Extended number = 0;
    // The scaled number serves the test alone. 0.00004 gives 0.4, which rounds to 0 and reads 0;
    // 0.00006 gives 0.6, which rounds to 1, and is returned as 0.00006, not rounded to four
    // decimals.
    if (!TryStrToFloat(Trim(VarToStr(value)), number) || std::nearbyint(number * 10000) == 0) return 0;
    return number;
  }
  return value.AsDouble();
}

void TkvCustomCurrencyEdit::SetValue(double Value) {
  TkvCustomCurrencyEditProperties* properties = CurrencyProperties();
  // Index 0 asks for the lower bound and 1 for the upper one. With bounds of 0 and 100, -5 is
  // stored as 0 and 250 as 100; a bound that is not defined does not limit.
  if (properties->IsBoundDefined(0) && Value < properties->GetMinValue()) Value = properties->GetMinValue();
  else if (properties->IsBoundDefined(1) && Value > properties->GetMaxValue()) Value = properties->GetMaxValue();
  SetEditValue(Variant(Value));
}

void TkvCustomCurrencyEdit::EditingValueToEditValue(Variant& Value) {
  // Reads the text in the edit box, not the stored value. The last argument makes no difference to
  // this class's conversion, which ignores it.
  ConvertDisplayToEditValue(Variant(GetText()), Value, true);
}

void TkvCustomCurrencyEdit::ConvertDisplayToEditValue(const Variant& Display, Variant& Value, bool) {
  TkvCustomCurrencyEditProperties* properties = CurrencyProperties();
  String text = VarToStr(Display);
  double number;
  // NullString is compared before the number is read, so a NullString of "0" turns a typed "0"
  // into Null and not into 0. Text that is no number is not reported here; it ends as Null or 0,
  // and refusing it is up to CheckDisplayValue.
  if (!text.empty() && text != properties->GetNullString() && CheckCurrencyText(text, number))
    Value = Variant(number);
  else if (properties->GetNullable())
    Value = Null();
  else
    Value = Variant(0.0);
}

bool TkvCustomCurrencyEdit::IsCharAllowed(Char Character) {
  TkvCustomCurrencyEditProperties* properties = CurrencyProperties();
  const Char thousand = FormatSettings.ThousandSeparator;
  // A locale without a thousand separator holds '\0' here, which must not match a typed character.
  bool separator = properties->GetUseThousandSeparator() && thousand != '\0' && Character == thousand;
  if (!IsNumericEntryChar(Character, 2) && !separator) return false;
  double number;
  Integer places = properties->GetDecimalPlaces();
  // A text the edit format made may hold more decimals: typing may go on until it is rewritten.
  if (properties->IsEditFormatInForce(this) && !CheckCurrencyDecimals(GetText(), places, number)) return true;
  // The text as it would stand after the keystroke is judged, so the position matters. With 2
  // places, "12.34" refuses a further digit at its end but takes a 9 in front, giving "912.34".
  String result = PrepareTextChange(String(1, Character)).Text;
  // A lone minus is no number yet, but a negative amount has to begin with it.
  if (Character == '-' && result == "-") return true;
  return CheckCurrencyDecimals(result, places, number);
}

void TkvCustomCurrencyEdit::KeyPress(Char& Key) {
  const TFormatSettings& settings = FormatSettings;
  // Decided before Key is rewritten. With "," as the kept thousand separator a typed "," stays;
  // with the option off and "." as the decimal separator it becomes ".". Key is a reference, so
  // the base goes on with the rewritten character.
  bool keptSeparator = CurrencyProperties()->GetUseThousandSeparator() && Key == settings.ThousandSeparator;
  if (!keptSeparator && (Key == ',' || Key == '.')) Key = settings.DecimalSeparator;
  TkvCustomTextEdit::KeyPress(Key);
}

void TkvCustomCurrencyEdit::ApplyPropertiesChange(TObject* Properties) {
  if (CurrencyProperties()->GetChangesIgnored()) return;
  // The display is rebuilt only without the focus, so that a text being typed is not overwritten.
  // It also needs the inner edit to exist, and waits while the component is loading, when its
  // properties may not all be set.
  if (!Focused() && !InnerEditMissing() && !GetComponentState().Contains(csLoading)) UpdateDisplayFromEditValue();
  TkvCustomTextEdit::ApplyPropertiesChange(Properties);
}

void TkvCustomCurrencyEdit::ClipboardPaste() {
  // The text stays as it was when editing is not granted, for pasting is a change like typing.
  if (!RequestEdit()) return;
  TkvCustomTextEdit::ClipboardPaste();
}

// Pulls the present value inside the bounds and writes only when it lies outside them, so a value
// in range is not set again. An empty value reads 0 here: with a lower bound of 5 in force it
// becomes 5.
void TkvCustomCurrencyEdit::ValueBoundsDefined() {
  TkvCustomCurrencyEditProperties* properties = CurrencyProperties();
  bool keyboard = IsKeyboardAction();
  // For the length of the clamp the keyboard flag says whether the user edited the text. The
  // former state is put back on both ways out.
  SetKeyboardAction(GetUserEdited());
  double value = GetValue();
  try {
    if (properties->IsBoundDefined(0) && value < properties->GetMinValue())
      SetValue(properties->GetMinValue());
    else if (properties->IsBoundDefined(1) && value > properties->GetMaxValue())
      SetValue(properties->GetMaxValue());
  } catch (...) {
    SetKeyboardAction(keyboard);
    throw;
  }
  SetKeyboardAction(keyboard);
}

// ---- Filter rows -------------------------------------------------------------------------------

TkvFilterOperators TkvFilterCurrencyEditHelper::FilterOperatorSet(TkvValueTypeClass ValueType, bool Extended) {
  // Starts from the text editor's operators and only takes some away, so whatever the text helper
  // withholds for a value type stays withheld.
  TkvFilterOperators operators = TkvFilterTextEditHelper::FilterOperatorSet(ValueType, Extended);
  operators.reset(7);
  operators.reset(8);
  return operators;
}

void TkvFilterCurrencyEditHelper::InitFilterProperties(TkvCustomEditProperties* Properties,
                                                       TkvCustomEditProperties* Source, bool KeepButtons) {
  // The base goes first, because the settings below must have the last word over anything it takes
  // from Source.
  TkvFilterTextEditHelper::InitFilterProperties(Properties, Source, KeepButtons);
  auto* properties = dynamic_cast<TkvCustomCurrencyEditProperties*>(Properties);
  if (!properties) return;
  // Both bounds at 0 stand for no bounds. A filter has to accept amounts the edited field itself
  // would refuse.
  properties->SetMinValue(0);
  properties->SetMaxValue(0);
  properties->SetNullable(true);
  properties->SetNullString("");
}

// ---- Unit --------------------------------------------------------------------------------------

namespace {

// Starts not yet matched by an end. The registrations are made at the first start and taken back
// at the last end.
Integer GCurrencyEditStartCount = 0;

}  // namespace

void kvCurrencyEditStart() {
  // The count is compared before it grows: the first call sees 0 and registers, a second sees 1
  // and only counts.
  if (GCurrencyEditStartCount++ > 0) return;
  RegisterClasses({TkvCurrencyEdit::ClassInfo(), TkvCurrencyEditProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvCurrencyEditProperties::ClassInfo(),
                                     ResourceStringText(skvEditCurrencyEditDescription));
  TheFilterEditsController()->AddHelper(TkvCurrencyEditProperties::ClassInfo(),
                                        FilterEditHelperOf<TkvFilterCurrencyEditHelper>());
}

void kvCurrencyEditEnd() {
  // The test for 0 comes first, so an end without a start returns without taking the count below
  // 0. After two starts the first end leaves 1 and returns, and the second reaches 0 and
  // unregisters.
  if (GCurrencyEditStartCount == 0 || --GCurrencyEditStartCount > 0) return;
  UnRegisterClass(TkvCurrencyEditProperties::ClassInfo());
  UnRegisterClass(TkvCurrencyEdit::ClassInfo());
  // The Properties registry goes with the edit framework's end.
  TheFilterEditsController()->RemoveHelper(TkvCurrencyEditProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterCurrencyEditHelper>());
}
