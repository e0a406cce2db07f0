// The calc edit: its Properties, the number texts it shows and accepts, the calculator in its
// drop-down, and the unit's registrations.

#include <algorithm>

#include "rtl/ClassRegistry.h"
#include "rtl/FMTBcd.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvCalc.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/foundation/kvLookAndFeels.h"
#include "user/User.h"

// Connects an edit that holds a number with a calculator in its drop-down. The calculator has no
// text of its own: it reads and writes the edit's text, so each press shows in the edit at once.
// Properties turn the edit value into text, and the editor turns text back into a double or Null.
// On opening, the calculator is fitted to the edit's font, and on closing, text that can't be kept
// as a value is replaced by 0. kvCalcStart and kvCalcEnd register and remove the classes under a
// shared count.
TAVREN_CLASS_IMPL(TkvPopupCalculator)
TAVREN_CLASS_IMPL_PUBLISHED(TkvCalcEditPropertiesValues,
                            PROPERTY(MaxValue).Stored<&TkvCustomEditPropertiesValues::IsMaxValueStored>(),
                            PROPERTY(MinValue).Stored<&TkvCustomEditPropertiesValues::IsMinValueStored>(),
                            PROPERTY(ReadOnly).Stored(false),
                            PROPERTY(DisplayFormat).Stored<&TkvTextEditPropertiesValues::IsDisplayFormatStored>(),
                            PROPERTY(EditFormat).Stored<&TkvTextEditPropertiesValues::IsEditFormatStored>(),
                            PROPERTY(MaxLength).Stored(false), PROPERTY(Precision).Stored(false))
TAVREN_CLASS_IMPL(TkvCustomCalcEditProperties)
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvCalcEditProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(AssignedValues), PROPERTY(AutoSelect).Default(true), PROPERTY(BeepOnError).Default(true),
    PROPERTY(ButtonGlyph).Stored<&TkvCustomDropDownEditProperties::IsButtonGlyphStored>(),
    PROPERTY(ClearKey).Default(0), PROPERTY(DisplayFormat).Stored<&TkvCustomTextEditProperties::IsDisplayFormatStored>(),
    PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ImmediatePost).Default(false),
    PROPERTY(Precision).Stored<&TkvCustomCalcEditProperties::IsPrecisionStored>(),
    PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(), PROPERTY(QuickClose).Default(false),
    PROPERTY(ScientificFormat).Default(false),
    PROPERTY(UseLeftAlignmentOnEditing).Stored<&TkvCustomEditProperties::IsUseLeftAlignmentOnEditingStored>(),
    PROPERTY(UseThousandSeparator).Default(false), PROPERTY(ValidateOnEnter).Default(true), PROPERTY(OnChange),
    PROPERTY(OnCloseUp), PROPERTY(OnEditValueChanged), PROPERTY(OnInitPopup), PROPERTY(OnPopup), PROPERTY(OnValidate))
TAVREN_CLASS_IMPL(TkvCustomCalcEdit)
TAVREN_CLASS_IMPL_PUBLISHED(TkvCalcEdit, PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(),
                            PROPERTY(ParentBiDiMode).Default(true), PROPERTY(AutoSize).Default(true), PROPERTY(BeepOnEnter).Default(true),
                            PROPERTY_AS(EditValue, GetEditValueProp, SetEditValue),
                            PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(Properties, GetCalcEditProperties, SetCalcEditProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot),
                            PROPERTY(Value).Stored(false), PROPERTY(OnEditing), UNPUBLISHED(OnMouseEnter),
                            UNPUBLISHED(OnMouseLeave))
TAVREN_CLASS_IMPL(TkvFilterCalcEditHelper)

// ---- Popup calculator --------------------------------------------------------------------------

TkvPopupCalculator::TkvPopupCalculator(TComponent* AOwner) : TkvCustomCalculator(AOwner) { FIsPopup = true; }

// Tries the edit's own painter first, then the active painter of its popup look and feel, and last
// the standard painter, so the drop-down matches the edit where it can.
TkvCustomLookAndFeelPainterClass TkvPopupCalculator::GetCalcPainter() {
  if (!FEdit) return TkvCustomCalculator::GetCalcPainter();
  if (TkvCustomEditViewInfo* info = FEdit->GetEditViewInfo(); info && info->Painter) return info->Painter;
  if (TkvEditPopupControlLookAndFeel* lookAndFeel = FEdit->GetPopupControlsLookAndFeel())
    if (TkvCustomLookAndFeelPainterClass painter = lookAndFeel->ActivePainter()) return painter;
  return TkvCustomCalculator::GetCalcPainter();
}

// Without an edit the display reads as empty, and WriteDisplay drops what it is given.
String TkvPopupCalculator::ReadDisplay() { return FEdit ? FEdit->GetText() : String(); }

void TkvPopupCalculator::WriteDisplay(const String& Text) {
  if (FEdit) FEdit->SetTextAsUser(Text);
}

// Resize does the actual fitting, from the font assigned just before it. The constructor of the
// edit turns automatic font size off, so a line height of 13 gives buttons 26 high and 33 wide,
// gaps of 4 and a calculator of 234 by 154. The layout pass also resets the engine.
void TkvPopupCalculator::FitToFont(TFont* Font) {
  HandleNeeded();
  GetFont()->Assign(Font);
  Perform(CM_FONTCHANGED, 0, 0);
  Resize();
}

void TkvPopupCalculator::KeyDown(Word& Key, TShiftState Shift) {
  // The calculator's own mapping first: Enter has acted as "=", Esc as "C".
  TkvCustomCalculator::KeyDown(Key, Shift);
  if (!FEdit) return;
  const bool alt = Shift.Contains(ssAlt);
  // Closing keys are handled here because the keyboard works on the calculator while it is open.
  // Tab goes on to the edit. Alt with Up or Down closes, as does F4, but Alt+F4 is left alone.
  switch (Key) {
    case VK_TAB: FEdit->HandleKeyDown(Key, Shift); break;
    case VK_RETURN: RequestClose(this, crEnter); break;
    case VK_ESCAPE: RequestClose(this, crCancel); break;
    case VK_UP:
    case VK_DOWN:
      if (alt) RequestClose(this, crClose);
      break;
    case VK_F4:
      if (!alt) RequestClose(this, crClose);
      break;
    case VK_INSERT:
      // The shift state must match exactly, so Ctrl+Shift+Insert does neither.
      if (Shift == TShiftState{ssShift}) PasteFromClipboard();
      else if (Shift == TShiftState{ssCtrl}) CopyToClipboard();
      break;
    default: break;
  }
}

void TkvPopupCalculator::KeyPress(Char& Key) {
  TkvCustomCalculator::KeyPress(Key);
  // The inherited call has already performed "=", so the edit holds the result when the close is
  // requested.
  if (Key == '=' && FEdit && FEdit->CalcProperties()->GetQuickClose()) RequestClose(this, crEnter);
}

// ---- Assigned values ---------------------------------------------------------------------------

void TkvCalcEditPropertiesValues::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCalcEditPropertiesValues*>(Source);
  // A source of another class has no precision flag to copy, so the base class handles it alone.
  if (!source) return TkvTextEditPropertiesValues::Assign(Source);
  // The owner stays locked over the base part and the flag, so both belong to one change.
  LockOwner();
  TkvTextEditPropertiesValues::Assign(Source);
  SetPrecision(source->FPrecision);
  UnlockOwner();
}

void TkvCalcEditPropertiesValues::ClearAssigned() {
  LockOwner();
  TkvTextEditPropertiesValues::ClearAssigned();
  SetPrecision(false);
  UnlockOwner();
}

// This flag records whether a precision was assigned; the number itself is kept in the Properties.
// The owner is told only when the flag really changes.
void TkvCalcEditPropertiesValues::SetPrecision(bool Value) {
  if (FPrecision == Value) return;
  FPrecision = Value;
  NotifyOwner();
}

// ---- Properties --------------------------------------------------------------------------------

TkvCustomCalcEditProperties::TkvCustomCalcEditProperties(TPersistent* AOwner) : TkvCustomPopupEditProperties(AOwner) {
  SetBeepOnError(true);
  SetPopupSizeable(false);
  SetImmediateDropDown(false);
}

void TkvCustomCalcEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomCalcEditProperties*>(Source);
  LockChanges();
  try {
    TkvCustomPopupEditProperties::Assign(Source);
    if (source) {
      // Cleared first, so that a source without its own precision leaves this object without one
      // as well, and GetPrecision falls back to the provider or 15. SetPrecision sets the flag
      // again when there is a number to copy.
      GetCalcAssignedValues()->SetPrecision(false);
      if (source->IsPrecisionStored()) SetPrecision(source->FPrecision);
      SetQuickClose(source->FQuickClose);
      SetScientificFormat(source->FScientificFormat);
      SetUseThousandSeparator(source->FUseThousandSeparator);
    }
  } catch (...) {
    // The lock has to be released on failure too, or later changes would stay held back.
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

TkvCustomEditPropertiesValuesClass TkvCustomCalcEditProperties::GetAssignedValuesClass() {
  return TkvCalcEditPropertiesValues::ClassInfo();
}

TkvCalcEditPropertiesValues* TkvCustomCalcEditProperties::GetCalcAssignedValues() {
  // The cast holds because GetAssignedValuesClass names this class for the object.
  return static_cast<TkvCalcEditPropertiesValues*>(GetAssignedValues());
}

TClass TkvCustomCalcEditProperties::GetEditorClass() { return TkvCalcEdit::ClassInfo(); }

// Numbers, BCD values and Null pass as they are. A string passes only when it is empty or reads as
// a number, and every other type is refused.
bool TkvCustomCalcEditProperties::AcceptsEditValue(Variant& Value) {
  if (VarIsNull(Value) || VarIsNumeric(Value) || VarIsFMTBcd(Value)) return true;
  if (!VarIsStr(Value)) return false;
  const String text = VarToStr(Value);
  Extended number;
  return text.empty() || TryStrToFloat(text, number);
}

void TkvCustomCalcEditProperties::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool Editing) {
  // A missing value shows as empty text, not as "0".
  if (VarIsNull(EditValue) || VarIsEmpty(EditValue) || (VarIsStr(EditValue) && VarToStr(EditValue).empty())) {
    DisplayValue = String();
    return;
  }
  // A display format applies only outside editing. While editing, the text has to remain something
  // ConvertDisplayToEditValue can read.
  if (!Editing && GetTextAssignedValues()->GetDisplayFormat()) {
    DisplayValue = FormatFloat(GetDisplayFormat(), EditValue.AsDouble());
    return;
  }
  // A precision of 0 stands for the full 15 digits here.
  const Integer precision = GetPrecision() == 0 ? 15 : GetPrecision();
  String text = FloatToStrF(EditValue.AsDouble(), FScientificFormat ? ffExponent : ffGeneral, precision, 0);
  if (FScientificFormat) {
    // Trailing zeros are cut from the mantissa with the exponent set aside, so 1.500E+3 becomes
    // 1.5E+3 and 2.000E+3 becomes 2E+3. Without a separator the zeros are part of the number's
    // size and must stay.
    if (text.find(FormatSettings.DecimalSeparator) != String::npos) {
      const String exponent = SplitExponent(text);
      while (!text.empty() && text.back() == '0') text.pop_back();
      if (!text.empty() && text.back() == FormatSettings.DecimalSeparator) text.pop_back();
      text += exponent;
    }
  } else if (FUseThousandSeparator) {
    // Separators are inserted only in the general format. ConvertDisplayToEditValue removes them
    // under the same condition, so the two must change together.
    text = InsertThousandSeparators(text, FormatSettings);
  }
  DisplayValue = text;
}

void TkvCustomCalcEditProperties::CheckDisplayValue(Variant& DisplayValue, String& ErrorText, bool& Error,
                                                    TkvCustomEdit* Editor) {
  // Drops any error state passed in, so the inherited check alone decides.
  Error = false;
  TkvCustomPopupEditProperties::CheckDisplayValue(DisplayValue, ErrorText, Error, Editor);
}

// Gives 1 only outside editing, when no display format is assigned here and the provider defines
// one. An assigned format wins and gives 0.
Integer TkvCustomCalcEditProperties::GetValueFormatKind(bool Editing) {
  if (Editing || GetTextAssignedValues()->GetDisplayFormat()) return 0;
  IkvEditDefaultValuesProvider* provider = GetDefaultValuesProvider();
  return provider && provider->IsDisplayFormatDefined(false) ? 1 : 0;
}

// An assigned precision comes first, then the provider's, then 15. The result is held to 0 to 15,
// because a double carries about 15 reliable decimal digits.
Byte TkvCustomCalcEditProperties::GetPrecision() {
  Integer precision = 15;
  if (IsPrecisionStored()) precision = FPrecision;
  else if (IkvEditDefaultValuesProvider* provider = GetDefaultValuesProvider()) precision = provider->ProvidedPrecision();
  return static_cast<Byte>(std::clamp<Integer>(precision, 0, 15));
}

void TkvCustomCalcEditProperties::SetPrecision(Byte Value) {
  TkvCalcEditPropertiesValues* values = GetCalcAssignedValues();
  // The flag is tested as well as the number: assigning the value that FPrecision already holds
  // must still mark it as assigned.
  if (values->GetPrecision() && FPrecision == Value) return;
  FPrecision = Value;
  LockChanges();
  values->SetPrecision(true);
  // Needed besides the flag: when the flag was already set, setting it again notifies nobody, and
  // a change from 10 to 12 would go unnoticed.
  NotifyChanged();
  UnlockChanges(true);
}

// ---- Editor ------------------------------------------------------------------------------------

TkvCustomCalcEdit::TkvCustomCalcEdit(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomPopupEdit(AOwner, AInplace, APropertiesClass) {
  // The text is the value's picture, not a caption to set.
  SetControlStyle(GetControlStyle() - TControlStyle{csSetCaption});
  SetValue(0);
  TkvCustomEditPopupWindow* popup = GetPopupWindow();
  // Without a popup window there is no calculator, which is why the other methods test FCalculator
  // before using it.
  if (!popup) return;
  FCalculator = new TkvPopupCalculator(this);
  FCalculator->SetVisible(false);
  FCalculator->SetParent(popup);
  FCalculator->SetEdit(this);
  // Button sizes then follow the edit's font through FitToFont instead of the window size.
  FCalculator->SetAutoFontSize(false);
  FCalculator->SetBeepOnError(CalcProperties()->GetBeepOnError());
  FCalculator->SetPrecision(CalcProperties()->GetPrecision());
  // Close requests from the calculator's keys arrive in ClosePopupFor through this event.
  FCalculator->OnCloseRequest = MakeEvent<&TkvCustomCalcEdit::ClosePopupFor>(this);
  static_cast<TkvCustomPopupEditProperties*>(GetProperties())->SetPopupControl(FCalculator);
}

// The calculator is deleted while the editor's base part still exists. As an owned component it
// takes itself off the owner's list.
TkvCustomCalcEdit::~TkvCustomCalcEdit() { delete FCalculator; }

// Null, unassigned and empty text all read as 0, so callers that must tell a blank from a zero
// need the edit value itself.
Extended TkvCustomCalcEdit::GetValue() {
  Variant value;
  GetEditValue(value);
  if (VarIsNull(value) || VarIsEmpty(value) || (VarIsStr(value) && VarToStr(value).empty())) return 0;
  if (VarIsStr(value)) return StrToFloat(VarToStr(value));
  return value.AsDouble();
}

// The value is narrowed to a double, which is the precision the edit value is kept in.
void TkvCustomCalcEdit::SetValue(Extended Value) { SetEditValue(Variant(static_cast<double>(Value))); }

void TkvCustomCalcEdit::EditingValueToEditValue(Variant& Value) {
  ConvertDisplayToEditValue(Variant(GetText()), Value, true);
}

void TkvCustomCalcEdit::ConvertDisplayToEditValue(const Variant& Display, Variant& Value, bool) {
  TkvCustomCalcEditProperties* properties = CalcProperties();
  String text = VarToStr(Display);
  // Separators are stripped only when MakeDisplayValue would have inserted them; otherwise they
  // stay and the text may fail to parse.
  if (!properties->GetScientificFormat() && properties->GetUseThousandSeparator())
    text = StripThousandSeparators(text, FormatSettings);
  text = Trim(text);
  Extended number = 0;
  // Blank or unreadable text becomes Null, not 0, so clearing the edit clears the value.
  if (!text.empty() && TryStrToFloat(text, number)) Value = Variant(static_cast<double>(number));
  else Value = Null();
}

// Judges the whole text as it would be after the character goes in, not the character alone. That
// way a second decimal separator is refused, and so is a digit that would push the number out of a
// double's range.
bool TkvCustomCalcEdit::IsCharAllowed(Char Character) {
  if (!IsNumericEntryChar(Character, 2)) return false;
  const String result = PrepareTextChange(String(1, Character)).Text;
  // A lone minus is no number yet, but it has to be let through or a negative number could not be
  // typed from the start.
  if (Character == '-' && result == "-") return true;
  Extended number;
  return ConvertsToDoubleRange(StripThousandSeparators(result, FormatSettings), number);
}

void TkvCustomCalcEdit::KeyPress(Char& Key) {
  // Done before the check, so either key types the separator that the parser expects.
  if (Key == '.' || Key == ',') Key = FormatSettings.DecimalSeparator;
  if (IsPrintableKeyChar(Key) && !IsCharAllowed(Key)) {
    if (CalcProperties()->GetBeepOnError()) MessageBeep(0);
    // A zeroed key still goes to the inherited handler, but carries no character to insert.
    Key = 0;
  }
  TkvCustomPopupEdit::KeyPress(Key);
}

void TkvCustomCalcEdit::DoEnter() {
  // A refused text that takes the focus back stays for the user to mend.
  if (!IsBeingDestroyed() && !IsProcessingValidationError()) GetDataBinding()->UpdateDisplayValue();
  TkvCustomPopupEdit::DoEnter();
}

void TkvCustomCalcEdit::DoExit() {
  TWeakRef<TkvCustomCalcEdit> self(this);
  TkvCustomPopupEdit::DoExit();
  // The exit handlers may destroy the editor, so the weak reference is tested first. The text is
  // then rebuilt from the edit value, which replaces what was typed with its formatted form.
  if (self && !IsBeingDestroyed() && !IsProcessingValidationError()) GetDataBinding()->UpdateDisplayValue();
}

void TkvCustomCalcEdit::ApplyPropertiesChange(TObject* Properties) {
  // Changes made while formats are being applied again are ignored here.
  if (CalcProperties()->IsReapplyingFormats()) return;
  TkvCustomPopupEdit::ApplyPropertiesChange(Properties);
  if (InnerEditMissing() || !FCalculator) return;
  TkvCustomCalcEditProperties* properties = CalcProperties();
  // The calculator keeps its own copies of these settings, so each change of the Properties has to
  // be passed on.
  FCalculator->SetBeepOnError(properties->GetBeepOnError());
  FCalculator->SetPrecision(properties->GetPrecision());
  properties->SetPopupControl(FCalculator);
}

void TkvCustomCalcEdit::ClipboardPaste() {
  // Pasting uses the calculator's rules even when the drop-down is closed: a currency string is
  // removed, and text that is no number puts 0 in the edit. RequestEdit has to agree first.
  if (FCalculator && RequestEdit()) FCalculator->PasteFromClipboard();
}

// The calculator writes into the edit's text, so it must not open when the edit is read-only or
// has no data behind it.
bool TkvCustomCalcEdit::CanOpenPopup() {
  return !IsEffectivelyReadOnly() && GetDataBinding()->HasData() && TkvCustomPopupEdit::CanOpenPopup();
}

void TkvCustomCalcEdit::PreparePopup() {
  TkvCustomPopupEdit::PreparePopup();
  // Points the Properties at this editor's own calculator again just before the window opens.
  if (FCalculator) PopupEditProperties()->SetPopupControl(FCalculator);
}

void TkvCustomCalcEdit::ConfigurePopupWindow() {
  TkvCustomPopupEdit::ConfigurePopupWindow();
  // Fitting on every opening picks up the font of the active style, and through Layout it starts
  // without a pending operation or memory.
  if (FCalculator) FCalculator->FitToFont(ActiveStyle()->GetEffectiveFont());
}

void TkvCustomCalcEdit::AfterPopupShow(TObject* Sender) {
  // The inherited call can run handlers that destroy the editor.
  TWeakRef<TkvCustomCalcEdit> self(this);
  TkvCustomPopupEdit::AfterPopupShow(Sender);
  if (self && FCalculator) FCalculator->ResetKeyButton();
}

void TkvCustomCalcEdit::BeforePopupClosing(TObject* Sender) {
  // The error text is no number: the calculator's failure leaves 0 behind; so does a result
  // beyond a double (the calculator works in 80 bits), which the editor cannot hold. Decided
  // before the popup hides, since the focus coming back rewrites the text from the edit value.
  const String text = GetText();
  Extended number;
  Extended80 wide;
  // A result such as 1E400 fits the calculator's 80 bits but not a double, which ends near
  // 1.8E308: the first reading succeeds and the second fails.
  const bool beyondDouble = TryStrToFloat80(text, wide, FormatSettings) && !TryStrToFloat(text, number);
  if (text == ResourceStringText(skvEditError) || beyondDouble) SetEditValue(Variant(0.0));
  TkvCustomPopupEdit::BeforePopupClosing(Sender);
}

void TkvCustomCalcEdit::AfterPopupClose(TObject* Sender) {
  // With AutoSelect the next typed digit replaces the result; without it the caret goes to the end
  // and typing continues the number.
  if (CalcProperties()->GetAutoSelect()) SelectWholeText();
  else PlaceCaret(TextLength());
  TkvCustomPopupEdit::AfterPopupClose(Sender);
}

void TkvCustomCalcEdit::ClosePopupFor(TObject*, TkvEditCloseUpReason Reason) {
  // The reason is cast from one enum to the other, so both must keep the same values.
  PostClosePopup(static_cast<TkvPopupCloseReason>(Reason));
}

// ---- Filter rows -------------------------------------------------------------------------------

TkvFilterOperators TkvFilterCalcEditHelper::FilterOperatorSet(TkvValueTypeClass ValueType, bool Extended) {
  TkvFilterOperators operators = TkvFilterDropDownEditHelper::FilterOperatorSet(ValueType, Extended);
  // Operators 7 and 8 are taken out of the set inherited from the drop-down helper, whatever the
  // value type.
  operators.reset(7);
  operators.reset(8);
  return operators;
}

void TkvFilterCalcEditHelper::InitFilterProperties(TkvCustomEditProperties* Properties,
                                                   TkvCustomEditProperties* Source, bool KeepButtons) {
  TkvFilterDropDownEditHelper::InitFilterProperties(Properties, Source, KeepButtons);
  // In a filter row "=" both calculates and closes the drop-down. Properties of another class are
  // left as the base set them up.
  if (auto* properties = dynamic_cast<TkvCustomCalcEditProperties*>(Properties)) properties->SetQuickClose(true);
}

// ---- Unit --------------------------------------------------------------------------------------

namespace {

// Counts the starts, so that nested users can call start and end in pairs. Only the first start
// registers and only the last end removes.
Integer GCalcEditStartCount = 0;

}  // namespace

void kvCalcStart() {
  if (GCalcEditStartCount++ > 0) return;
  RegisterClasses({TkvCalcEdit::ClassInfo(), TkvCalcEditProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvCalcEditProperties::ClassInfo(), ResourceStringText(skvEditCalcEditDescription));
  TheFilterEditsController()->AddHelper(TkvCalcEditProperties::ClassInfo(), FilterEditHelperOf<TkvFilterCalcEditHelper>());
}

void kvCalcEnd() {
  // An end without a start does nothing: the zero test comes first and keeps the count from going
  // negative.
  if (GCalcEditStartCount == 0 || --GCalcEditStartCount > 0) return;
  UnRegisterClass(TkvCalcEditProperties::ClassInfo());
  UnRegisterClass(TkvCalcEdit::ClassInfo());
  // The Properties registry goes with the edit framework's end.
  TheFilterEditsController()->RemoveHelper(TkvCalcEditProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterCalcEditHelper>());
}
