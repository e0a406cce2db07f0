// The text editor kind's settings: text, lookup, formats, bounds and display text.

#include "rtl/DateUtils.h"
#include "rtl/FMTBcd.h"
#include "rtl/Reader.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "rtl/TypInfo.h"
#include "rtl/UnicodeCase.h"
#include "toolkit/editors/kvTextEdit.h"

// ---- Assigned values --------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TkvTextEditPropertiesValues,
                            PROPERTY(MaxValue).Stored<&TkvCustomEditPropertiesValues::IsMaxValueStored>(),
                            PROPERTY(MinValue).Stored<&TkvCustomEditPropertiesValues::IsMinValueStored>(),
                            PROPERTY(ReadOnly).Stored(false),
                            PROPERTY(DisplayFormat).Stored<&TkvTextEditPropertiesValues::IsDisplayFormatStored>(),
                            PROPERTY(EditFormat).Stored<&TkvTextEditPropertiesValues::IsEditFormatStored>(),
                            PROPERTY(MaxLength).Stored(false))

TkvCustomTextEditProperties* TkvTextEditPropertiesValues::TextOwner() {
  // Gives null when the owner is of another kind, so callers test the result before using it.
  return dynamic_cast<TkvCustomTextEditProperties*>(GetOwnerProperties());
}

void TkvTextEditPropertiesValues::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvTextEditPropertiesValues*>(Source);
  if (!source) return TkvCustomEditPropertiesValues::Assign(Source);
  // The owner stays locked while the flags are copied, since each setter below would otherwise
  // notify it on its own.
  LockOwner();
  TkvCustomEditPropertiesValues::Assign(Source);
  SetDisplayFormat(source->FDisplayFormat);
  SetEditFormat(source->FEditFormat);
  SetMaxLength(source->FMaxLength);
  UnlockOwner();
}

void TkvTextEditPropertiesValues::ClearAssigned() {
  LockOwner();
  TkvCustomEditPropertiesValues::ClearAssigned();
  // Only the flags are cleared. The texts and the length they guard remain in the owner's fields,
  // but its getters no longer return them.
  SetDisplayFormat(false);
  SetEditFormat(false);
  SetMaxLength(false);
  UnlockOwner();
}

void TkvTextEditPropertiesValues::SetDisplayFormat(bool Value) {
  if (FDisplayFormat == Value) return;
  FDisplayFormat = Value;
  NotifyOwner();
}

void TkvTextEditPropertiesValues::SetEditFormat(bool Value) {
  if (FEditFormat == Value) return;
  FEditFormat = Value;
  NotifyOwner();
}

void TkvTextEditPropertiesValues::SetMaxLength(bool Value) {
  if (FMaxLength == Value) return;
  FMaxLength = Value;
  // The length has its own path to the owner, MaxLengthUpdated, where the two format flags use
  // NotifyOwner.
  if (TkvCustomTextEditProperties* owner = TextOwner()) owner->MaxLengthUpdated();
}

// A flag is written on its own only where the text it guards is empty, so that the
// emptiness survives a reload.
bool TkvTextEditPropertiesValues::IsDisplayFormatStored() {
  TkvCustomTextEditProperties* owner = TextOwner();
  // A format of "0.00" needs no flag in the stream, because setting the text on loading sets the
  // flag too. An assigned empty text would otherwise come back as not assigned.
  return FDisplayFormat && owner && owner->GetDisplayFormat().empty() && OwnerPublishes("DisplayFormat");
}

bool TkvTextEditPropertiesValues::IsEditFormatStored() {
  TkvCustomTextEditProperties* owner = TextOwner();
  return FEditFormat && owner && owner->GetEditFormat().empty() && OwnerPublishes("EditFormat");
}

// ---- Lookup items ---------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvLookupItems)

void TkvLookupItems::DefineProperties(TFiler* Filer) {
  TStringList::DefineProperties(Filer);
  DefineStringsProperty(this, Filer);
}

// ---- Properties -------------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvCustomTextEditProperties)

TkvCustomTextEditProperties::TkvCustomTextEditProperties(TPersistent* AOwner)
    : TkvCustomEditProperties(AOwner), FLookupItems(std::make_unique<TkvLookupItems>()) {
  // Equal texts may stand side by side, and sorting the list does not drop any of them.
  FLookupItems->SetDuplicates(dupAccept);
  FLookupItems->SetOnChange(MakeEvent<&TkvCustomTextEditProperties::LookupItemsChanged>(this));
  if (TkvFormatController* controller = TheFormatController()) controller->AddListener(this);
}

TkvCustomTextEditProperties::~TkvCustomTextEditProperties() {
  // The controller is gone once the formats unit has ended.
  if (TkvFormatController* controller = TheFormatController()) controller->RemoveListener(this);
  // The items go after the controller has let go of this object, so that no format notice can
  // reach it with the items already freed.
  FLookupItems.reset();
}

TkvTextEditPropertiesValues* TkvCustomTextEditProperties::GetTextAssignedValues() {
  // The cast is unchecked and relies on GetAssignedValuesClass. A descendant that names another
  // class there must derive it from TkvTextEditPropertiesValues.
  return static_cast<TkvTextEditPropertiesValues*>(GetAssignedValues());
}

void TkvCustomTextEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomTextEditProperties*>(Source);
  // A source that is not a text kind is left to the base class, which copies what it can.
  if (!source) return TkvCustomEditProperties::Assign(Source);
  // Held until the last line, so that the many setters below end in a single report of the change.
  LockChanges();
  TkvCustomEditProperties::Assign(Source);
  SetCharCase(source->FCharCase);
  SetEchoMode(source->FEchoMode);
  SetKeepCompletionSelected(source->FKeepCompletionSelected);
  SetHideCursor(source->FHideCursor);
  SetHideSelection(source->FHideSelection);
  SetImmediateUpdateText(source->FImmediateUpdateText);
  SetIncrementalSearch(source->FIncrementalSearch);
  SetExactLookup(source->FExactLookup);
  // Copied straight into the field, so it raises no notice of its own and depends on the final
  // unlock for one.
  FAcceptedChars = source->FAcceptedChars;
  // Unsorted first, so that the copy keeps the source's order before its own sorting applies.
  SetLookupItemsSorted(false);
  FLookupItems->Assign(source->FLookupItems.get());
  SetLookupItemsSorted(source->GetLookupItemsSorted());
  TkvTextEditPropertiesValues* values = GetTextAssignedValues();
  TkvTextEditPropertiesValues* sourceValues = source->GetTextAssignedValues();
  // The flag is dropped first and set again only if the source has it. A target with "0.00"
  // assigned, copied from a source with no format, ends unassigned and falls back to the
  // provider's or the kind's format. The edit format and the length below follow the same pattern.
  values->SetDisplayFormat(false);
  if (sourceValues->GetDisplayFormat()) SetDisplayFormat(source->GetDisplayFormat());
  values->SetEditFormat(false);
  if (sourceValues->GetEditFormat()) SetEditFormat(source->FEditFormat);
  values->SetMaxLength(false);
  if (sourceValues->GetMaxLength()) SetMaxLength(source->FMaxLength);
  SetOEMConvert(source->FOEMConvert);
  SetImeMode(source->FImeMode);
  SetImeName(source->FImeName);
  SetPasswordChar(source->FPasswordChar);
  SetUseDisplayFormatWhenEditing(source->FUseDisplayFormatWhenEditing);
  FOnNewLookupDisplayText = source->FOnNewLookupDisplayText;
  // Passing true reports the change even if no setter found a difference, which also covers the
  // fields copied directly.
  UnlockChanges(true);
}

void TkvCustomTextEditProperties::DefineProperties(TFiler* Filer) {
  TkvCustomEditProperties::DefineProperties(Filer);
  // Read from older forms only: the flag itself is streamed with AssignedValues.
  Filer->DefineProperty(
      "IsDisplayFormatAssigned",
      [this](TReader* Reader) { GetTextAssignedValues()->SetDisplayFormat(Reader->ReadBoolean()); }, nullptr,
      false);
}

void TkvCustomTextEditProperties::AlignmentChanged(TObject* Sender) {
  // The inherited handler runs under the lock, so that whatever it reports is joined with the one
  // report made on unlocking.
  LockChanges();
  TkvCustomEditProperties::AlignmentChanged(Sender);
  UnlockChanges(true);
}

void TkvCustomTextEditProperties::SetAlignment(TkvEditAlignment* Value) {
  LockChanges();
  TkvCustomEditProperties::SetAlignment(Value);
  UnlockChanges(true);
}

TkvCustomEditPropertiesValuesClass TkvCustomTextEditProperties::GetAssignedValuesClass() {
  return TkvTextEditPropertiesValues::ClassInfo();
}

String TkvCustomTextEditProperties::DefaultValidationErrorText(Integer Kind) {
  // Kind 1 is the out-of-range error that CheckValueRange asks for; other kinds get the base
  // class's text.
  if (Kind == 1) return ResourceStringText(skvEditValueOutOfBounds);
  return TkvCustomEditProperties::DefaultValidationErrorText(Kind);
}

bool TkvCustomTextEditProperties::DisplayValuesEqual(const Variant& A, const Variant& B) {
  // Values are compared by what the user would see. With the display format "0.0", 1.01 and 1.02
  // both read "1.0" and count as equal.
  return EditValueToDisplayText(A, true) == EditValueToDisplayText(B, true);
}

Integer TkvCustomTextEditProperties::GetSupportedFeatures() {
  // Adds to the inherited bits and cannot clear one the base class has set.
  return TkvCustomEditProperties::GetSupportedFeatures() | 0x15E;
}

bool TkvCustomTextEditProperties::AcceptsEditValue(Variant& Value) {
  if (!VarIsStr(Value)) return true;
  // The check works on a copy, because AcceptsTextValue rewrites its argument in the wanted case
  // and the caller's value must stay as it is.
  Variant text = Value;
  return AcceptsTextValue(text, false);
}

bool TkvCustomTextEditProperties::AcceptsTextValue(Variant& Value, bool) {
  String text = VarToStr(Value);
  if (!text.empty()) {
    Byte style = EditingStyleCode();
    // Only the two list styles hold a text against the items, and only if there is a lookup. An
    // empty text passes in every style.
    if ((style == kvEditingListText || style == kvEditingStrictList) && HasLookup() && !LookupContainsText(text))
      return false;
  }
  // Case is applied after the lookup check, which ignores case, so the order does not change what
  // is accepted. The caller gets the converted text back in Value.
  if (FCharCase == ecUpperCase) text = AnsiUpperCase(text);
  else if (FCharCase == ecLowerCase) text = AnsiLowerCase(text);
  Value = text;
  return true;
}

String TkvCustomTextEditProperties::NumericDisplayText(const Variant& Value, bool Editing) {
  // An unassigned value is no value at all, like Null: there is nothing to convert (raising would
  // fail the painting of an editor never given a value).
  if (VarIsNull(Value) || VarIsEmpty(Value) || (VarIsStr(Value) && VarToStr(Value).empty())) return String();
  // Numbers, BCD values and strings go on; other types, such as dates, raise an error instead of
  // showing a misleading number.
  if (!VarIsNumeric(Value) && !VarIsFMTBcd(Value) && !VarIsStr(Value))
    throw EConvertError(ResourceStringText(skvEditCannotConvertToNumeric));
  String text = VarToStr(Value);
  if (!Editing) {
    String format = GetDisplayFormat();
    // Without a display format the value's plain text is shown. With one, the value is converted
    // to a double first.
    return format.empty() ? text : FormatFloat(format, Value.AsDouble());
  }
  // No editor is passed, so the choice is made as for one that is not in place. If it comes back
  // with UseGetText set, its format is empty and the general form below is used.
  TkvEditFormatChoice choice = ResolveEditFormat(nullptr);
  IkvEditDefaultValuesProvider* provider = GetDefaultValuesProvider();
  Integer precision = provider ? provider->ProvidedPrecision() : 15;
  // The text is read as an exact decimal: a binary double would show digits the value never had.
  TBcd number;
  if (choice.IsCurrency) {
    // With two currency decimals "12.5" becomes "12.50". A text that does not parse as a decimal
    // is left as it is.
    if (TryStrToBcd(text, number)) text = BcdToStrF(number, ffFixed, precision, FormatSettings.CurrencyDecimals);
    return text;
  }
  // A chosen edit format replaces the steps below, so no thousand separators are added to its
  // result.
  if (!choice.Format.empty()) return FormatFloat(choice.Format, Value.AsDouble());
  if (TryStrToBcd(text, number)) text = BcdToStrF(number, ffGeneral, precision, 0);
  // Runs after the conversion, which sets the final digits: with comma and point as separators,
  // "1234567.5" becomes "1,234,567.5".
  if (UsesThousandSeparators(false)) text = InsertThousandSeparators(text, FormatSettings);
  return text;
}

void TkvCustomTextEditProperties::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool Editing) {
  // The numeric test comes first, so in a numeric kind the value's type is judged by
  // NumericDisplayText alone.
  if (IsValueNumeric()) DisplayValue = NumericDisplayText(EditValue, Editing);
  else if (VarIsArray(EditValue)) DisplayValue = String();
  else DisplayValue = VarToStr(EditValue);
}

String TkvCustomTextEditProperties::EditValueToDisplayText(const Variant& EditValue, bool) {
  String text;
  struct Shaper {
    TkvCustomTextEditProperties* Self;
    String& Text;
    ~Shaper() { Self->ShapeDisplayText(Text); }
  } shaper{this, text};
  // A kind whose data binding formats its values shows them as they come.
  if (UsesProviderDisplayFormat()) {
    // The provider's text skips the acceptance check and both formats of this class.
    text = VarToStr(EditValue);
  } else if (Variant value = EditValue; AcceptsEditValue(value)) {
    Variant display;
    // Uses the copy that AcceptsEditValue was given and may have changed. Editing is false, so a
    // numeric value gets the display format, not the edit format.
    MakeDisplayValue(value, display, false);
    text = VarToStr(display);
  } else if (VarType(EditValue) == varDate) {
    text = DateTimeToStr(VarToDateTime(EditValue));
  } else {
    text = VarToStr(EditValue);
  }
  return text;
}

void TkvCustomTextEditProperties::CheckDisplayValue(Variant& DisplayValue, String& ErrorText, bool& Error,
                                                    TkvCustomEdit* Editor) {
  // The range is tested only for numeric kinds with a range defined. The inherited check runs in
  // either case and receives the error state set so far.
  if (IsValueNumeric() && IsRangeDefined()) CheckValueRange(DisplayValue, ErrorText, Editor, Error);
  TkvCustomEditProperties::CheckDisplayValue(DisplayValue, ErrorText, Error, Editor);
}

void TkvCustomTextEditProperties::CheckValueRange(const Variant& DisplayValue, String& ErrorText,
                                                  TkvCustomEdit* Editor, bool& Error) {
  Variant value;
  // The bounds are held against the edit value, so the editor first converts the displayed text
  // back. An editor is therefore required here.
  Editor->ConvertDisplayToEditValue(DisplayValue, value, false);
  // What is neither a number nor a date, such as Null from an empty text, has no place in a range
  // and passes without an error.
  if (!VarIsNumeric(value) && VarType(value) != varDate) return;
  double number = value.AsDouble();
  // Both bounds are inclusive: with a maximum of 100, 100 passes and 100.5 is an error. A bound
  // that is not defined is not compared.
  if ((IsBoundDefined(0) && number < GetMinValue()) || (IsBoundDefined(1) && number > GetMaxValue())) {
    Error = true;
    ErrorText = DefaultValidationErrorText(1);
  }
}

void TkvCustomTextEditProperties::ReapplyLocaleFormats() {
  // Marks the notice sent below as one caused by new locale formats. The flag is cleared on both
  // ways out, since left on it would mark later, ordinary changes too.
  FReapplyingFormats = true;
  try {
    NotifyChanged();
  } catch (...) {
    FReapplyingFormats = false;
    throw;
  }
  FReapplyingFormats = false;
}

bool TkvCustomTextEditProperties::LookupContainsText(const String& Text) {
  // The wanted text is converted once, outside the loop; each item is converted as it is reached,
  // and the scan stops at the first match.
  String wanted = AnsiUpperCase(Text);
  for (Integer i = 0; i < FLookupItems->GetCount(); ++i)
    if (AnsiUpperCase(FLookupItems->GetStrings(i)) == wanted) return true;
  return false;
}

Integer TkvCustomTextEditProperties::KindMaxLength() {
  IkvEditDefaultValuesProvider* provider = GetDefaultValuesProvider();
  // Without a provider the limit is 0.
  return provider ? provider->ProvidedMaxLength() : 0;
}

Byte TkvCustomTextEditProperties::EditingStyleCode() { return FHideCursor ? kvEditingNoTyping : kvEditingFreeText; }

TkvEditFormatChoice TkvCustomTextEditProperties::ResolveEditFormat(TkvCustomEdit* Editor) {
  TkvEditFormatChoice choice;
  // An assigned edit format ends the search even when it is empty, which is how a form can ask for
  // no format at all while editing.
  if (GetTextAssignedValues()->GetEditFormat()) {
    choice.Format = FEditFormat;
    return choice;
  }
  IkvEditDefaultValuesProvider* provider = GetDefaultValuesProvider();
  // A missing editor counts as one that is not in place, so a provider with a text handler wins
  // here too. In-place editors go on to the formats below.
  if ((!Editor || !Editor->IsInplace()) && provider && provider->HasGetTextHandler()) {
    choice.UseGetText = true;
    return choice;
  }
  String providedEdit;
  if (provider) provider->ProvidedEditFormat(providedEdit);
  if (!providedEdit.empty()) {
    choice.Format = providedEdit;
    return choice;
  }
  String providedDisplay;
  if (provider) provider->ProvidedDisplayFormat(providedDisplay);
  // Display formats stand in for the missing edit format in this order: the assigned one, the
  // provider's, the kind's. The currency setting is asked for only when none of them applies; an
  // assigned format stops the chain even if empty.
  if (GetTextAssignedValues()->GetDisplayFormat()) choice.Format = FDisplayFormat;
  else if (!providedDisplay.empty()) choice.Format = providedDisplay;
  else if (!KindDisplayFormat().empty()) choice.Format = KindDisplayFormat();
  else if (provider && !(GetDisplayFormatOptions() & 2)) choice.IsCurrency = provider->IsCurrency();
  // Takes back a borrowed display format when it is not meant for editing. IsCurrency is left
  // alone, so a currency value keeps its form in either case.
  if (!FUseDisplayFormatWhenEditing) choice.Format.clear();
  return choice;
}

bool TkvCustomTextEditProperties::IsBoundDefined(Integer Which) {
  TkvCustomEditPropertiesValues* values = GetAssignedValues();
  // When just one bound is assigned, only that one counts: with a minimum of 5 assigned and no
  // maximum, 1000 is within range whatever GetMaxValue returns.
  if (values->GetMinValue() != values->GetMaxValue()) return Which == 0 ? values->GetMinValue() : values->GetMaxValue();
  // With both or neither assigned, the bounds count only as a pair with room between them: 0 and
  // 100 limit the value, while 0 and 0 mean no range.
  return GetMaxValue() > GetMinValue();
}

void TkvCustomTextEditProperties::SetCharCase(TEditCharCase Value) { Store(FCharCase, Value); }

void TkvCustomTextEditProperties::ShapeDisplayText(String& Text) {
  if (FEchoMode == eemPassword) {
    // One echo character per character typed, as the inner edit shows it.
    const String echo = Utf8Encode(char32_t(Byte(FPasswordChar == '\0' ? '*' : FPasswordChar)));
    // Counted before the text is cleared, and in whole characters, so that a letter of several
    // bytes gives one echo character.
    const Integer count = WholeCharCount(Text);
    Text.clear();
    for (Integer i = 0; i < count; ++i) Text += echo;
    // The echo is left out of the case conversion below, which could change a letter used as the
    // password character.
    return;
  }
  if (FCharCase == ecUpperCase) Text = AnsiUpperCase(Text);
  else if (FCharCase == ecLowerCase) Text = AnsiLowerCase(Text);
}

String TkvCustomTextEditProperties::GetDisplayFormat() {
  // An assigned format is returned even when empty, which lets a form switch off the format its
  // provider or kind would supply.
  if (GetTextAssignedValues()->GetDisplayFormat()) return FDisplayFormat;
  String provided;
  if (IkvEditDefaultValuesProvider* provider = GetDefaultValuesProvider()) provider->ProvidedDisplayFormat(provided);
  return provided.empty() ? KindDisplayFormat() : provided;
}

void TkvCustomTextEditProperties::SetDisplayFormat(const String& Value) {
  // The same text is ignored only if it is already assigned. Setting an empty format for the first
  // time must go on, because it turns the flag on.
  if (GetTextAssignedValues()->GetDisplayFormat() && FDisplayFormat == Value) return;
  // The text is stored before the flag is set, since the flag's setter notifies the owner and
  // whoever reads the format then must find the new one.
  FDisplayFormat = Value;
  LockChanges();
  GetTextAssignedValues()->SetDisplayFormat(true);
  NotifyChanged();
  UnlockChanges(true);
}

void TkvCustomTextEditProperties::SetEditFormat(const String& Value) {
  if (GetTextAssignedValues()->GetEditFormat() && FEditFormat == Value) return;
  FEditFormat = Value;
  LockChanges();
  GetTextAssignedValues()->SetEditFormat(true);
  // Needed because the flag's setter stays silent when the flag is already on, as it is when one
  // assigned format replaces another.
  NotifyChanged();
  UnlockChanges(true);
}

void TkvCustomTextEditProperties::SetEchoMode(TkvEditEchoMode Value) { Store(FEchoMode, Value); }

void TkvCustomTextEditProperties::SetKeepCompletionSelected(bool Value) {
  if (FKeepCompletionSelected == Value) return;
  FKeepCompletionSelected = Value;
  // The setting is stored in every style but reported only for the strict list.
  if (EditingStyleCode() == kvEditingStrictList) NotifyChanged();
}

void TkvCustomTextEditProperties::SetHideCursor(bool Value) { Store(FHideCursor, Value); }
void TkvCustomTextEditProperties::SetHideSelection(bool Value) { Store(FHideSelection, Value); }
void TkvCustomTextEditProperties::SetImeMode(TImeMode Value) { Store(FImeMode, Value); }
void TkvCustomTextEditProperties::SetImeName(const TImeName& Value) { Store(FImeName, Value); }
void TkvCustomTextEditProperties::SetIncrementalSearch(bool Value) { Store(FIncrementalSearch, Value); }
void TkvCustomTextEditProperties::SetExactLookup(bool Value) { Store(FExactLookup, Value); }
void TkvCustomTextEditProperties::SetOEMConvert(bool Value) { Store(FOEMConvert, Value); }
void TkvCustomTextEditProperties::SetPasswordChar(Char Value) { Store(FPasswordChar, Value); }
void TkvCustomTextEditProperties::SetUseDisplayFormatWhenEditing(bool Value) {
  Store(FUseDisplayFormatWhenEditing, Value);
}

Integer TkvCustomTextEditProperties::GetMaxLength() {
  // The stored length applies only while its flag is set; otherwise the provider's limit is used.
  return GetTextAssignedValues()->GetMaxLength() ? FMaxLength : KindMaxLength();
}

void TkvCustomTextEditProperties::SetMaxLength(Integer Value) {
  // Negative lengths are taken as 0 before the comparison, so setting -5 over an assigned 0
  // changes nothing.
  if (Value < 0) Value = 0;
  TkvTextEditPropertiesValues* values = GetTextAssignedValues();
  if (values->GetMaxLength() && FMaxLength == Value) return;
  FMaxLength = Value;
  LockChanges();
  values->SetMaxLength(true);
  // The flag's setter calls this only when the flag turns on. The call here covers a new length
  // over one already assigned.
  MaxLengthUpdated();
  UnlockChanges(true);
}

TkvTextEditViewStyle TkvCustomTextEditProperties::GetViewStyle() {
  // The buttons layout is asked first: with layout 1 or 2 the style is a button style, whether or
  // not the cursor is hidden.
  switch (GetButtonsLayout()) {
    case 1: return vsButtonsOnly;
    case 2: return vsButtonsAutoWidth;
    default: return FHideCursor ? vsHideCursor : vsNormal;
  }
}

void TkvCustomTextEditProperties::SetViewStyle(TkvTextEditViewStyle Value) {
  if (Value == GetViewStyle()) return;
  // Indexed by the view style, so it depends on the order of that enumeration. The last two
  // entries must stay in step with the layouts 1 and 2 that GetViewStyle reads back.
  static constexpr Byte kLayouts[] = {0, 0, 1, 2};
  LockChanges();
  SetButtonsLayout(kLayouts[Value]);
  // Both button styles hide the cursor as well, so going back to vsNormal has to reset the layout
  // and the cursor together, under one lock.
  SetHideCursor(Value != vsNormal);
  UnlockChanges(true);
}

// ---- Published --------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(
    TkvTextEditProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(AssignedValues), PROPERTY(AutoSelect).Default(true), PROPERTY(BeepOnError).Default(false),
    PROPERTY(CharCase).Default(ecNormal), PROPERTY(ClearKey).Default(0), PROPERTY(EchoMode).Default(eemNormal),
    PROPERTY(HideSelection).Default(true), PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName),
    PROPERTY(IncrementalSearch).Default(true), PROPERTY(LookupItems),
    PROPERTY(LookupItemsSorted).Default(false),
    PROPERTY(MaxLength).Stored<&TkvCustomTextEditProperties::IsMaxLengthStored>(),
    PROPERTY(OEMConvert).Default(false), PROPERTY(PasswordChar).Default(0),
    PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(),
    PROPERTY(UseLeftAlignmentOnEditing).Stored<&TkvCustomEditProperties::IsUseLeftAlignmentOnEditingStored>(),
    PROPERTY(ValidateOnEnter).Default(false), PROPERTY(OnChange), PROPERTY(OnEditValueChanged),
    PROPERTY(OnNewLookupDisplayText), PROPERTY(OnValidate))
