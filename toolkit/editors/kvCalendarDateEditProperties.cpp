// The date edit's settings: the mask its input kind asks for, the texts of dates and of no date,
// reading typed texts, validation with its error rules, and the assigned-value flags.

#include <cmath>

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvCalendar.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvFormats.h"

// Holds the settings of a date editor and turns dates into texts and back. The kind and the input
// kind select a mask, which BuildMask takes from the shared format controller whenever the
// settings change. TextToDate and MakeDisplayValue convert in the two directions, with kvNullDate
// and Null standing for no date. CheckDisplayValue validates a typed text: it reads it, lets a
// validate handler change it, applies DateOnError and the bounds, and hands the time of day to the
// edit. The assigned-value flags record which settings were set outright, so that the others can
// follow the kind.
TAVREN_CLASS_IMPL(TkvDateEditMaskStandardMode)
TAVREN_CLASS_IMPL_PUBLISHED(TkvDateEditPropertiesValues,
                            PROPERTY(MaxValue).Stored<&TkvCustomEditPropertiesValues::IsMaxValueStored>(),
                            PROPERTY(MinValue).Stored<&TkvCustomEditPropertiesValues::IsMinValueStored>(),
                            PROPERTY(ReadOnly).Stored(false),
                            PROPERTY(DisplayFormat).Stored<&TkvTextEditPropertiesValues::IsDisplayFormatStored>(),
                            PROPERTY(EditFormat).Stored<&TkvTextEditPropertiesValues::IsEditFormatStored>(),
                            PROPERTY(MaxLength).Stored(false), PROPERTY(DateButtons).Stored(false),
                            PROPERTY(InputKind).Stored(false))
TAVREN_CLASS_IMPL(TkvCustomDateEditProperties)
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvDateEditProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(ArrowsForYear).Default(true), PROPERTY(AssignedValues), PROPERTY(AutoSelect).Default(true),
    PROPERTY(ButtonGlyph).Stored<&TkvCustomDropDownEditProperties::IsButtonGlyphStored>(),
    PROPERTY(ClearKey).Default(0),
    PROPERTY(DateButtons).Stored<&TkvCustomDateEditProperties::IsDateButtonsStored>(),
    PROPERTY(DateOnError).Default(deNoChange), PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName),
    PROPERTY(ImmediatePost).Default(false),
    PROPERTY(InputKind).Stored<&TkvCustomDateEditProperties::IsInputKindStored>(), PROPERTY(Kind).Default(ckDate),
    PROPERTY(MaxDate), PROPERTY(MinDate), PROPERTY(PostPopupValueOnTab).Default(false),
    PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(), PROPERTY(SaveTime).Default(true),
    PROPERTY(ShowTime).Default(true),
    PROPERTY(UseLeftAlignmentOnEditing).Stored<&TkvCustomEditProperties::IsUseLeftAlignmentOnEditingStored>(),
    PROPERTY(ValidateOnEnter).Default(true), PROPERTY(WeekNumbers).Default(false),
    PROPERTY(YearsInMonthList).Default(true), PROPERTY(OnChange), PROPERTY(OnCloseUp), PROPERTY(OnEditValueChanged),
    PROPERTY(OnInitPopup), PROPERTY(OnPopup), PROPERTY(OnValidate))

namespace {

// Null, an empty variant, an empty text and kvNullDate, whether held as a number or as a date, all
// mean no date.
bool IsNoValue(const Variant& Value) {
  return VarIsNull(Value) || VarIsEmpty(Value) || (VarIsStr(Value) && VarToStr(Value).empty()) ||
         (VarIsNumeric(Value) && Value.AsDouble() == kvNullDate) ||
         (VarType(Value) == varDate && VarToDateTime(Value) == kvNullDate);
}

// A day plus a time of day, signed like the day.
TDateTime DayWithTime(TDateTime Day, TDateTime Time) { return Day < 0 ? Day - Time : Day + Time; }

// The time part of a date before day 0 can be negative. Its size alone is kept and compared, and
// DayWithTime restores the sign: -2.25 gives 0.25, and day -2 with 0.25 is -2.25 again.
TDateTime TimePartMagnitude(TDateTime Value) { return std::fabs(TimePartOf(Value)); }

// A read date the editor can hold and show.
bool TakeReadDate(TDateTime Read, TDateTime& Value) {
  // kvNullDate is refused because it would later pass for an empty value. Value is written on
  // success alone, so a caller's earlier value survives a failed read.
  if (!std::isfinite(Read) || !IsCalendarDateUsable(Read) || Read == kvNullDate) return false;
  Value = Read;
  return true;
}

}  // namespace

// ---- Assigned values -----------------------------------------------------------------------------

void TkvDateEditPropertiesValues::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvDateEditPropertiesValues*>(Source);
  // A source of another class has no flags for the buttons and the input kind, so these keep their
  // state.
  if (!source) return TkvTextEditPropertiesValues::Assign(Source);
  LockOwner();
  TkvTextEditPropertiesValues::Assign(Source);
  SetDateButtons(source->FDateButtons);
  SetInputKind(source->FInputKind);
  UnlockOwner();
}

void TkvDateEditPropertiesValues::ClearAssigned() {
  // The owner is locked around the whole group, so that it does not react to a half-cleared set of
  // flags.
  LockOwner();
  TkvTextEditPropertiesValues::ClearAssigned();
  SetDateButtons(false);
  SetInputKind(false);
  UnlockOwner();
}

void TkvDateEditPropertiesValues::SetDateButtons(bool Value) {
  if (FDateButtons == Value) return;
  FDateButtons = Value;
  NotifyOwner();
}

void TkvDateEditPropertiesValues::SetInputKind(bool Value) {
  if (FInputKind == Value) return;
  FInputKind = Value;
  NotifyOwner();
}

// ---- Mask mode -----------------------------------------------------------------------------------

String TkvDateEditMaskStandardMode::BlankFor(Integer Position) {
  // A blank digit of the hour, minute or second is a zero, so an untouched time reads as midnight
  // rather than as an unreadable text. The AM/PM item gets an empty blank, and other positions
  // keep the base class's.
  auto* properties = dynamic_cast<TkvCustomDateEditProperties*>(GetMaskProperties());
  TkvTimeItemPlace place;
  if (!properties || !properties->TimeItemAt(Position, place)) return TkvMaskEditStandardMode::BlankFor(Position);
  return place.Item == tiAmPm ? String() : String("0");
}

// ---- Settings ------------------------------------------------------------------------------------

TkvCustomDateEditProperties::TkvCustomDateEditProperties(TPersistent* AOwner) : TkvCustomPopupEditProperties(AOwner) {
  LockChanges();
  SetCaseInsensitive(true);
  SetImmediateDropDown(false);
  SetPopupSizeable(false);
  UnlockChanges(false);
  // NotifyChanged builds no mask while changes are locked, so the first mask is built here, after
  // the settings above are in place.
  BuildMask();
}

void TkvCustomDateEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomDateEditProperties*>(Source);
  LockChanges();
  try {
    TkvCustomPopupEditProperties::Assign(Source);
    if (source) {
      SetArrowsForYear(source->FArrowsForYear);
      // Buttons and input kind are copied only if the source had them set. Copying a default would
      // pin it, and it would no longer follow a later change of Kind.
      if (source->IsDateButtonsStored()) SetDateButtons(source->FDateButtons);
      if (source->IsInputKindStored()) SetInputKind(source->FInputKind);
      SetDateOnError(source->FDateOnError);
      SetKind(source->FKind);
      SetSaveTime(source->FSaveTime);
      SetShowTime(source->FShowTime);
      SetWeekNumbers(source->FWeekNumbers);
      SetYearsInMonthList(source->FYearsInMonthList);
    }
  } catch (...) {
    // The lock is released on both paths; left in place, it would keep NotifyChanged from building
    // a mask again.
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

TkvCustomEditPropertiesValuesClass TkvCustomDateEditProperties::GetAssignedValuesClass() {
  return TkvDateEditPropertiesValues::ClassInfo();
}

TkvDateEditPropertiesValues* TkvCustomDateEditProperties::GetDateAssignedValues() {
  // The cast holds because GetAssignedValuesClass names this class; a descendant that overrides it
  // must return a class derived from this one.
  return static_cast<TkvDateEditPropertiesValues*>(GetAssignedValues());
}

TClass TkvCustomDateEditProperties::GetEditorClass() { return TkvDateEdit::ClassInfo(); }

TClassOf<TkvCustomEditPopupWindow> TkvCustomDateEditProperties::PopupWindowClass() {
  return TkvDateEditPopupWindow::ClassInfo();
}

TkvMaskEditModeClass TkvCustomDateEditProperties::GetModeClass(TkvEditMaskKind Kind) {
  // The standard mask needs the date edit's own mode, whose BlankFor puts zeros in the time items.
  // Other mask kinds use the inherited modes.
  if (Kind == emkStandard) return TkvDateEditMaskStandardMode::ClassInfo();
  return TkvCustomPopupEditProperties::GetModeClass(Kind);
}

TDateButtons TkvCustomDateEditProperties::GetDateButtons() {
  if (IsDateButtonsStored()) return FDateButtons;
  return FKind == ckDate ? TDateButtons{btnClear, btnToday} : TDateButtons{btnClear, btnNow};
}

void TkvCustomDateEditProperties::SetDateButtons(TDateButtons Value) {
  // An equal value is skipped only if it was set before. Setting a value that matches the default
  // must still raise the flag, or it would go on changing with Kind.
  if (IsDateButtonsStored() && FDateButtons == Value) return;
  FDateButtons = Value;
  // Raising the flag notifies as well as NotifyChanged does, so both happen under one lock.
  LockChanges();
  GetDateAssignedValues()->SetDateButtons(true);
  NotifyChanged();
  UnlockChanges(true);
}

TkvInputKind TkvCustomDateEditProperties::GetInputKind() {
  // The masks serve the Gregorian calendar alone; under another calendar even an input kind set
  // outright gives way to plain text. Code that needs the kind in force must call this method and
  // not read FInputKind.
  if (!IsGregorianCalendar()) return ikStandard;
  if (IsInputKindStored()) return FInputKind;
  return FKind == ckDate ? ikRegExpr : ikMask;
}

void TkvCustomDateEditProperties::SetInputKind(TkvInputKind Value) {
  if (IsInputKindStored() && FInputKind == Value) return;
  FInputKind = Value;
  LockChanges();
  GetDateAssignedValues()->SetInputKind(true);
  NotifyChanged();
  UnlockChanges(true);
}

void TkvCustomDateEditProperties::NotifyChanged() {
  // The mask is renewed before the base class passes the change on, so those who hear of it find
  // the new mask.
  if (!IsChangeLocked()) BuildMask();
  TkvCustomPopupEditProperties::NotifyChanged();
}

void TkvCustomDateEditProperties::BuildMask() {
  TkvFormatController* controller = TheFormatController();
  // Setting the mask can lead back here through NotifyChanged, and the flag stops that. Without a
  // format controller there is no mask to take, and the present one stays.
  if (FBuildingMask || !controller) return;
  FBuildingMask = true;
  // The mask is set without a change notice of its own: this runs inside one.
  const bool locked = IsChangeLocked();
  SetChangeLock(true);
  try {
    switch (GetInputKind()) {
      case ikMask:
        SetMaskKind(emkStandard);
        SetEditMask(FKind == ckDateTime ? controller->DateTimeStandardMask() : controller->DateStandardMask());
        break;
      case ikRegExpr:
        SetMaskKind(emkRegExprEx);
        SetEditMask(FKind == ckDateTime ? controller->DateTimeRegexMask() : controller->DateRegexMask());
        break;
      // Plain input has no mask, so an earlier one is cleared rather than left behind.
      default:
        SetMaskKind(emkStandard);
        SetEditMask(String());
        break;
    }
  } catch (...) {
    SetChangeLock(locked);
    // Both the flag and the former lock state are restored before the exception goes on; a flag
    // left set would block every later rebuild.
    FBuildingMask = false;
    throw;
  }
  SetChangeLock(locked);
  FBuildingMask = false;
}

// ---- Bounds --------------------------------------------------------------------------------------

bool TkvCustomDateEditProperties::IsBoundDefined(Integer Which) {
  const TDateTime minDate = GetMinValue(), maxDate = GetMaxValue();
  if (minDate != 0 && maxDate != 0) return maxDate > minDate;
  return (Which == 0 ? minDate : maxDate) != 0;
}

// ---- Texts ---------------------------------------------------------------------------------------

bool TkvCustomDateEditProperties::HasTimeItems() {
  // Positions are looked up in the controller's format, so they fit only while the edit mask is
  // the controller's own. With any other mask there are no time items.
  TkvFormatController* controller = TheFormatController();
  return controller && FKind == ckDateTime && GetInputKind() == ikMask &&
         GetEditMask() == controller->DateTimeStandardMask();
}

// Finds the hour, minute, second or AM/PM item at a position of the mask. Start and Length cover
// the whole item, not just the character asked for. Place is filled in only when the result is
// true, and positions in the date part give false.
bool TkvCustomDateEditProperties::TimeItemAt(Integer Position, TkvTimeItemPlace& Place) {
  if (!HasTimeItems()) return false;
  TkvFormatController* controller = TheFormatController();
  const TkvDateTimeFormatInfo& info = controller->DateTimeFormatInfo();
  TkvFormatItemPlace found;
  if (!controller->FindFormatItemAt(info, Position, found)) return false;
  switch (found.Kind) {
    case kvdfHour: Place.Item = tiHour; break;
    case kvdfMinute: Place.Item = tiMinute; break;
    case kvdfSecond: Place.Item = tiSecond; break;
    case kvdfAmPm: Place.Item = tiAmPm; break;
    default: return false;
  }
  Place.Start = found.Start;
  Place.Length = found.Length;
  Place.Use24Hour = true;
  for (const TkvDateTimeFormatItem& item : info.Items)
    if (item.Kind == kvdfHour) Place.Use24Hour = item.Text.starts_with("24");
  return true;
}

// Without focus, or without time items, this is the mask's plain blank text. With both, the time
// at its end becomes zeros: in a text of 19 characters with a time 8 wide, the first 11 stay and
// the last 8 come from the text of day 0.
String TkvCustomDateEditProperties::EmptyText(bool Focused) {
  if (!HasMask()) return String();
  std::unique_ptr<TkvMaskEditCustomMode> mode = CreateFormattingMode();
  String text = mode ? mode->EmptyValueText() : String();
  if (!Focused || !HasTimeItems()) return text;
  // The time part as the text of day 0 writes it: zeros.
  TkvFormatController* controller = TheFormatController();
  const size_t width = static_cast<size_t>(controller->FormatTextWidth(controller->TimeFormatInfo()));
  // The texts are split into characters so that the replacement counts positions as the mask does.
  // If either is shorter than the time, the blank text is returned unchanged.
  std::vector<String> chars = kvSplitChars(text);
  const std::vector<String> zero = kvSplitChars(DateTimeToDisplayText(true, true, false, 0));
  if (chars.size() < width || zero.size() < width) return text;
  std::copy(zero.end() - static_cast<std::ptrdiff_t>(width), zero.end(), chars.end() - static_cast<std::ptrdiff_t>(width));
  text.clear();
  for (const String& c : chars) text += c;
  return text;
}

// Without focus the time is shown for the date-and-time kind or when ShowTime is on, even at
// midnight. With focus the date kind shows it only under plain input, as its masks cover the date
// alone. So 45000.5 with ShowTime on loses its time while edited under a regular-expression mask,
// and shows it again afterwards.
bool TkvCustomDateEditProperties::ShowsTime(bool Focused, TDateTime Value) {
  if (!Focused) return FKind == ckDateTime || FShowTime;
  const bool hasTime = TimePartMagnitude(Value) != 0;
  if (FKind == ckDateTime) return hasTime || GetInputKind() == ikMask;
  return FShowTime && hasTime && GetInputKind() == ikStandard;
}

// Reads what a user typed: outer blanks are dropped and the smart words are tried before the
// ordinary date formats. ReadLocaleDate does neither of the first two and picks its formats by the
// controller's setting.
bool TkvCustomDateEditProperties::ReadDate(const String& Text, TDateTime& Value) {
  const String text = Trim(Text);
  if (text.empty()) return false;
  TDateTime value = kvNullDate;
  // The smart words with either formats, the locale's or the framework's.
  if (!SmartTextToDateTime(text, value) && !TextToDateTime(text, false, value)) return false;
  return TakeReadDate(value, Value);
}

bool TkvCustomDateEditProperties::ReadLocaleDate(const String& Text, TDateTime& Value) {
  TkvFormatController* controller = TheFormatController();
  TDateTime value = kvNullDate;
  if (!TextToDateTime(Text, !(controller && controller->UseFrameworkFormats()), value)) return false;
  return TakeReadDate(value, Value);
}

Variant TkvCustomDateEditProperties::TextToDate(const String& Text) {
  // Blanks alone are a text like any other: they read as no date, which DateOnError settles.
  if (Text.empty() || Text == EmptyText(false) || Text == EmptyText(true)) return Null();
  TDateTime value;
  if (ReadLocaleDate(Text, value)) return VarFromDateTime(value);
  // Only deToday supplies a date for an unreadable text; the other rules end in Null here.
  if (FDateOnError == deToday) return VarFromDateTime(FKind == ckDateTime ? Now() : Date());
  return Null();
}

String TkvCustomDateEditProperties::DateText(const Variant& Value, bool Focused) {
  Variant text;
  MakeDisplayValue(Value, text, Focused);
  return VarToStr(text);
}

// Value is kvNullDate whenever no date is found. A text goes through TextToDate, so under deToday
// an unreadable one counts as today and the result is true.
bool TkvCustomDateEditProperties::ValueToDate(const Variant& EditValue, TDateTime& Value) {
  Value = kvNullDate;
  if (VarIsStr(EditValue)) {
    const Variant read = TextToDate(VarToStr(EditValue));
    if (!VarIsNull(read)) Value = VarToDateTime(read);
  } else if (VarIsNumeric(EditValue) || VarType(EditValue) == varDate) {
    Value = VarToDateTime(EditValue);
  }
  return Value != kvNullDate && std::isfinite(Value);
}

// A missing value can be shown, as the empty text. StoreEditValue refuses whatever fails this
// test.
bool TkvCustomDateEditProperties::CanShowEditValue(const Variant& EditValue) {
  TDateTime value;
  return IsNoValue(EditValue) || ValueToDate(EditValue, value);
}

void TkvCustomDateEditProperties::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool Editing) {
  if (IsNoValue(EditValue)) {
    DisplayValue = EmptyText(Editing);
    return;
  }
  TDateTime value;
  if (!ValueToDate(EditValue, value)) throw EConvertError(ResourceStringText(skvEditDateConvertError));
  // The time is cut from the value itself when it is not to be shown, so the formatting below has
  // none to write.
  if (!ShowsTime(Editing, value)) value = WholeDays(value);
  const bool masked = Editing && GetInputKind() == ikMask;
  String text = TrimRight(DateTimeToDisplayText(masked, masked && FKind == ckDateTime, false, value));
  // While editing, the text is fitted to the mask, since the mask expects each character in its
  // place.
  if (Editing && HasMask())
    if (std::unique_ptr<TkvMaskEditCustomMode> mode = CreateFormattingMode()) text = mode->FormatText(text, true);
  DisplayValue = text;
}

// A value that is no text passes by its type alone. A text must give a date, so an empty one is
// refused, though Null is accepted.
bool TkvCustomDateEditProperties::AcceptsEditValue(Variant& Value) {
  if (!VarIsStr(Value)) return VarIsNull(Value) || VarIsNumeric(Value) || VarType(Value) == varDate;
  // What DateOnError makes of an unreadable text counts as read.
  try {
    const Variant date = TextToDate(VarToStr(Value));
    return !VarIsNull(date) && VarToDateTime(date) != kvNullDate;
  } catch (const Exception&) {
    return false;
  }
}

bool TkvCustomDateEditProperties::AcceptsTextValue(Variant& Value, bool Editing) {
  // With a mask the inherited check decides. Plain input is held to what the locale's formats can
  // read, and DateOnError has no say.
  if (GetInputKind() != ikStandard) return TkvCustomPopupEditProperties::AcceptsTextValue(Value, Editing);
  TDateTime value;
  return ReadLocaleDate(VarToStr(Value), value);
}

// ---- Validation ----------------------------------------------------------------------------------

void TkvCustomDateEditProperties::CheckDisplayValue(Variant& DisplayValue, String& ErrorText, bool& Error,
                                                    TkvCustomEdit* Editor) {
  auto* edit = dynamic_cast<TkvCustomDateEdit*>(Editor);
  const String original = VarToStr(DisplayValue);
  ErrorText = ResourceStringText(skvEditInvalidDate);
  Error = false;
  TDateTime date = kvNullDate;
  auto isEmpty = [&](const String& Text) { return Text.empty() || Text == EmptyText(true); };
  try {
    String text = original;
    if (!isEmpty(text)) Error = !ReadDate(text, date);
    if (Editor && Editor->HasValidateHandler()) {
      // The handler gets a readable date in its normal written form; an unreadable text reaches it
      // as typed, with Error already set.
      if (!isEmpty(text) && !Error) DisplayValue = DateText(VarFromDateTime(date), true);
      bool changed = false;
      RunOnValidate(DisplayValue, ErrorText, changed, Editor, Error);
      text = VarToStr(DisplayValue);
      date = kvNullDate;
      // The handler may have changed the text or cleared the error, so its text is read again and
      // must be a date or empty to pass. DateOnError is not applied when there is a handler.
      if (!Error && !isEmpty(text)) Error = !ReadDate(text, date);
    } else if (Error && FDateOnError != deNoChange) {
      // deToday puts in the present date, with the time in the date-and-time kind; otherwise the
      // unreadable text becomes no date. Under deNoChange this branch is not entered and the error
      // stands.
      date = FDateOnError == deToday ? (FKind == ckDateTime ? Now() : Date()) : kvNullDate;
      Error = false;
    }
    if (!Error && date != kvNullDate) {
      // A date equal to a bound passes, but the time of day counts: with a maximum of 45000, the
      // value 45000.5 is out of range. The kept time is joined only afterwards and so takes no
      // part in this test.
      if ((IsBoundDefined(0) && date < GetMinValue()) || (IsBoundDefined(1) && date > GetMaxValue())) {
        Error = true;
        ErrorText = DefaultValidationErrorText(1);
      }
      if (!Error && FKind == ckDate && edit) {
        const TDateTime time = TimePartMagnitude(date);
        // A typed time becomes the kept one. Without one, SaveTime adds the time already kept, so
        // 45000 with 0.75 becomes 45000.75; with SaveTime off the kept time is cleared.
        if (time != 0) edit->SetSavedTime(time);
        else if (FSaveTime) date = DayWithTime(date, edit->GetSavedTime());
        else edit->SetSavedTime(0);
      }
      if (!Error) DisplayValue = DateText(VarFromDateTime(date), true);
    } else if (!Error) {
      // No date: the value becomes Null, and no time of day is kept for it. A field the user
      // emptied that kept its time of day would hold a date, day 0 (30 December 1899), which the
      // field then shows where the user asked for none.
      if (edit) edit->SetSavedTime(0);
      DisplayValue = Null();
    }
  } catch (const Exception&) {
    Error = true;
  }
  // On any error the caller gets back the text as it was typed, not the form made for the handler
  // or the handler's own.
  if (Error) DisplayValue = original;
}
