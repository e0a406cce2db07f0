// The time edit's layouts and masks, its Properties (display conversion, checks, the items of the
// text) and the unit's registrations.

#include <cmath>

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvTimeEdit.h"

// Supplies the layouts and masks of the time edit, converts edit values to display texts and maps
// text positions to time items. Formats and masks are looked up by layout; the 12-hour masks live
// in a shared table that is rebuilt from the locale's designators when the listener is created and
// whenever the formats change. Properties take a copy of their mask, so after a rebuild they have
// to fetch it again through ReapplyLocaleFormats. kvTimeEditStart creates the listener and makes
// the registrations, and kvTimeEditEnd undoes all but the Properties registry entry.
TAVREN_CLASS_IMPL(TkvTimeEditMaskMode)
TAVREN_CLASS_IMPL(TkvTimeEditFormatListener)
TAVREN_CLASS_IMPL(TkvCustomTimeEditProperties)
TAVREN_CLASS_IMPL_PUBLISHED(
    TkvTimeEditProperties,
    PROPERTY_AS(Alignment, GetAlignment, SetAlignmentProp).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
    PROPERTY(AssignedValues), PROPERTY(AutoCorrectHours).Default(true), PROPERTY(AutoSelect).Default(true),
    PROPERTY(BeepOnError).Default(false), PROPERTY(Circular).Default(false), PROPERTY(ClearKey).Default(0),
    PROPERTY(HideSelection).Default(true), PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName),
    PROPERTY(ImmediatePost).Default(false), PROPERTY(ReadOnly).Stored<&TkvCustomEditProperties::IsReadOnlyStored>(),
    PROPERTY(ShowDate).Default(false), PROPERTY(TimeFormat).Default(tfHourMinSec),
    PROPERTY(Use24HourFormat).Default(true), PROPERTY(UseCtrlIncrement).Default(false),
    PROPERTY(UseLeftAlignmentOnEditing).Stored<&TkvCustomEditProperties::IsUseLeftAlignmentOnEditingStored>(),
    PROPERTY(UseTimeFormatWhenUnfocused).Default(true), PROPERTY(ValidateOnEnter).Default(true),
    PROPERTY(OnChange), PROPERTY(OnEditValueChanged), PROPERTY(OnValidate))
TAVREN_CLASS_IMPL(TkvFilterTimeEditHelper)

// ---- Layouts -----------------------------------------------------------------------------------

namespace {

// This table and the three below are indexed by TkvTimeEditTimeFormat, so their order must follow
// the enumeration.
const char* const kFormats24[] = {"hh:nn:ss", "hh:nn", "hh"};
const char* const kMasks24[] = {"00:00:00;1;0", "00:00;1;0", "00;1;0"};
// The ampm specifier switches hh to the 12-hour clock and writes the designators of the settings
// passed along, so these formats belong with TimeEditFormatSettings.
const char* const kFormats12[] = {"hh:nn:ss ampm", "hh:nn ampm", "hh ampm"};
// Starting values for two-letter designators; RebuildTimeEditMasks overwrites them.
String GMasks12[] = {"00:00:00 LL;1;0", "00:00 LL;1;0", "00 LL;1;0"};

// Reads the global settings at each call, so a change of locale takes effect without any cached
// state.
bool DesignatorsUsable() {
  const String am = FormatSettings.TimeAMString, pm = FormatSettings.TimePMString;
  return !am.empty() && !pm.empty() && !AnsiSameText(am, pm);
}

}  // namespace

// Both designators hang on the same test, so a locale's own one is never paired with a fallback.
String TimeEditAMString() { return DesignatorsUsable() ? FormatSettings.TimeAMString : String("AM"); }
String TimeEditPMString() { return DesignatorsUsable() ? FormatSettings.TimePMString : String("PM"); }

// Works on a copy; the global settings keep the locale's designators.
TFormatSettings TimeEditFormatSettings() {
  TFormatSettings settings = FormatSettings;
  settings.TimeAMString = TimeEditAMString();
  settings.TimePMString = TimeEditPMString();
  return settings;
}

String TimeEditDisplayFormat(TkvTimeEditTimeFormat Format, bool Use24Hour) {
  return Use24Hour ? kFormats24[Format] : kFormats12[Format];
}

String TimeEditMask(TkvTimeEditTimeFormat Format, bool Use24Hour) {
  return Use24Hour ? String(kMasks24[Format]) : GMasks12[Format];
}

// With "AM" and "PM" the formatted noon is "12:00:00 PM". From the ninth character on, " PM"
// becomes " cc", which gives the masks "00:00:00 cc;1;0", "00:00 cc;1;0" and "00 cc;1;0". Only the
// table changes here; masks already handed to properties stay as they are.
void RebuildTimeEditMasks() {
  // Noon in the 12-hour picture: after its eight digits and separators, a blank stays a blank and
  // every other character (not byte) takes any character.
  const std::vector<String> chars = kvSplitChars(FormatDateTime("hh:mm:ss AMPM", 1.5, TimeEditFormatSettings()));
  String designator;
  for (size_t i = 8; i < chars.size(); ++i) designator += chars[i] == " " ? " " : "c";
  designator = TrimRight(designator);
  const char* const kDigits[] = {"00:00:00", "00:00", "00"};
  for (Integer i = 0; i < 3; ++i) GMasks12[i] = String(kDigits[i]) + designator + ";1;0";
}

// ---- Mask mode and listener ---------------------------------------------------------------------

String TkvTimeEditMaskMode::BlankFor(Integer Position) {
  // A digit place falls back to "0", so a deleted digit still leaves a readable time. The
  // designator has no neutral character and answers an empty text. With properties of another
  // class every place counts as a digit.
  auto* properties = dynamic_cast<TkvCustomTimeEditProperties*>(GetMaskProperties());
  if (properties && properties->TimeItemAt(Position) == tiAmPm) return String();
  return "0";
}

// The masks are built once here as well, because the controller only reports later changes.
// Without a controller the listener still does this first build.
TkvTimeEditFormatListener::TkvTimeEditFormatListener() : TkvInterfacedPersistent(nullptr) {
  if (TkvFormatController* controller = TheFormatController()) controller->AddListener(this);
  RebuildTimeEditMasks();
}

// Deregisters, as the controller would otherwise keep a pointer to a destroyed listener.
TkvTimeEditFormatListener::~TkvTimeEditFormatListener() {
  if (TkvFormatController* controller = TheFormatController()) controller->RemoveListener(this);
}

// ---- Properties --------------------------------------------------------------------------------

TkvCustomTimeEditProperties::TkvCustomTimeEditProperties(TPersistent* AOwner) : TkvCustomSpinEditProperties(AOwner) {
  // The lock holds the settings together as one change. The mask comes from the field defaults,
  // the 24-hour layout with seconds.
  LockChanges();
  SetValueType(vtFloat);
  SetEditMask(TimeEditMask(FTimeFormat, FUse24HourFormat));
  SetIgnoreMaskBlank(true);
  SetIncrement(1);
  // The bounds are seconds of the day, the unit the editor's GetValue uses: 0 to 86399, that is
  // 00:00:00 to 23:59:59.
  SetMinValue(0);
  SetMaxValue(SecsPerDay - 1);
  SetAlwaysShowBlanksAndLiterals(true);
  UnlockChanges(false);
}

// The base properties are copied first and the layout after them, so a changed layout sets its own
// mask last. A source of another class gives only what the base can take. On an exception the lock
// is released before rethrowing, or the properties would stay locked.
void TkvCustomTimeEditProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomTimeEditProperties*>(Source);
  LockChanges();
  try {
    TkvCustomSpinEditProperties::Assign(Source);
    if (source) {
      FAutoCorrectHours = source->FAutoCorrectHours;
      SetShowDate(source->FShowDate);
      SetTimeFormat(source->FTimeFormat);
      SetUse24HourFormat(source->FUse24HourFormat);
      SetUseTimeFormatWhenUnfocused(source->FUseTimeFormatWhenUnfocused);
    }
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

TClass TkvCustomTimeEditProperties::GetEditorClass() { return TkvTimeEdit::ClassInfo(); }

// Reads the layout from the fields, so setters must store the new value before calling it. Its
// lock nests inside the one Assign holds.
void TkvCustomTimeEditProperties::ApplyMask() {
  LockChanges();
  try {
    SetEditMask(TimeEditMask(FTimeFormat, FUse24HourFormat));
    NotifyChanged();
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

void TkvCustomTimeEditProperties::SetTimeFormat(TkvTimeEditTimeFormat Value) {
  if (FTimeFormat == Value) return;
  FTimeFormat = Value;
  ApplyMask();
}

void TkvCustomTimeEditProperties::SetUse24HourFormat(bool Value) {
  if (FUse24HourFormat == Value) return;
  FUse24HourFormat = Value;
  ApplyMask();
}

// Relies on the 12-hour masks having been rebuilt already; it only fetches the current one. The
// new mask is in place before the base class reapplies its formats.
void TkvCustomTimeEditProperties::ReapplyLocaleFormats() {
  LockChanges();
  try {
    SetEditMask(TimeEditMask(FTimeFormat, FUse24HourFormat));
    TkvCustomSpinEditProperties::ReapplyLocaleFormats();
  } catch (...) {
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

// Always formats with the adjusted settings, so the designators match those the reading code
// expects.
String TkvCustomTimeEditProperties::FormatTime(TDateTime Time) {
  return TrimRight(FormatDateTime(DisplayFormat(), Time, TimeEditFormatSettings()));
}

// Looks the position up in the format string, whose hour, minute and second letters stand exactly
// where the digits stand in the text. A position outside the text is clamped to its nearest end.
Integer TkvCustomTimeEditProperties::TimeItemAt(Integer Position) {
  // The digits end at 8, 5 or 2 depending on the layout. Everything behind them, the separating
  // blank included, is the designator.
  if (!FUse24HourFormat && Position > 8 - 3 * FTimeFormat) return tiAmPm;
  const String format = UpperCase(DisplayFormat());
  Integer length = static_cast<Integer>(format.size());
  const Integer maxLength = GetMaxLength();
  if (maxLength > 0 && maxLength < length) length = maxLength;
  Integer at = std::clamp<Integer>(Position, 1, length);
  // A separator belongs to the item after it: position 3 of "hh:nn:ss" moves to 4 and answers
  // minutes.
  if (format[at - 1] != 'H' && format[at - 1] != 'N' && format[at - 1] != 'S') at = std::min(at + 1, length);
  switch (format[at - 1]) {
    case 'H': return tiHour;
    case 'N': return tiMinute;
    default: return tiSecond;
  }
}

bool TkvCustomTimeEditProperties::AcceptsEditValue(Variant& Value) {
  // A text is taken as a text value: read, and replaced by the text of the time it names.
  if (VarIsStr(Value)) return AcceptsTextValue(Value, false);
  return VarIsNull(Value) || VarIsEmpty(Value) || VarType(Value) == varDate || VarIsNumeric(Value);
}

// Value is replaced only on success. The new text holds the time alone, so a caller that needs the
// date must read it beforehand.
bool TkvCustomTimeEditProperties::AcceptsTextValue(Variant& Value, bool) {
  TDateTime time = 0;
  if (!TryStrToDateTime(VarToStr(Value), time, TimeEditFormatSettings())) return false;
  Value = FormatTime(time);
  return true;
}

// While editing, the display format is always used, as the mask has room for nothing else.
// Unfocused, 2.25 shows its date too if FShowDate is set; without the date it takes the display
// format or, with FUseTimeFormatWhenUnfocused off, the locale's time text.
void TkvCustomTimeEditProperties::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool Editing) {
  if (VarIsNull(EditValue) || VarIsEmpty(EditValue)) {
    DisplayValue = Editing ? FormatTime(0) : String();
    return;
  }
  if (!VarIsStr(EditValue) && VarType(EditValue) != varDate && !VarIsNumeric(EditValue))
    throw EConvertError(ResourceStringText(skvEditTimeConvertError));
  // The type check above stays outside the try block, so its error reaches the caller instead of
  // being replaced by the fallback text.
  const TFormatSettings settings = TimeEditFormatSettings();
  String text;
  try {
    const TDateTime value =
        VarIsStr(EditValue) ? StrToDateTime(VarToStr(EditValue), settings) : VarToDateTime(EditValue);
    // Values between -1 and 1 have no whole day and count as a time without a date.
    const bool dated = std::trunc(value) != 0;
    if (Editing || (FUseTimeFormatWhenUnfocused && (!FShowDate || !dated)))
      text = FormatDateTime(DisplayFormat(), value, settings);
    else if (FShowDate && dated)
      text = DateTimeToStr(value, settings);
    else
      text = TimeToStr(value, settings);
  } catch (const Exception&) {
    // A text that cannot be read, or a failed conversion, shows the current date and time.
    text = DateTimeToStr(Now(), settings);
  }
  DisplayValue = TrimRight(text);
}

void TkvCustomTimeEditProperties::CheckDisplayValue(Variant& DisplayValue, String& ErrorText, bool& Error,
                                                    TkvCustomEdit* Editor) {
  // Filled in before the base check runs; a text the caller supplied is kept.
  if (ErrorText.empty()) ErrorText = ResourceStringText(skvEditTimeConvertError);
  TkvCustomEditProperties::CheckDisplayValue(DisplayValue, ErrorText, Error, Editor);
}

// Midnight in the current layout: "00:00:00", or "12:00:00 AM" in the 12-hour one.
String TkvCustomTimeEditProperties::EmptyDisplayValue() { return FormatTime(0); }

// ---- Filter rows and unit ------------------------------------------------------------------------

void TkvFilterTimeEditHelper::InitEditorForFilter(TkvCustomEdit* Editor, TkvCustomEditProperties* Source) {
  // The base set-up runs first, so that the midnight set afterwards is what remains.
  TkvFilterSpinEditHelper::InitEditorForFilter(Editor, Source);
  if (auto* time = dynamic_cast<TkvCustomTimeEdit*>(Editor)) time->SetTime(0);
}

namespace {

// Counts nested starts; only the first start and the last end do any work.
Integer GTimeEditPropertiesStartCount = 0;
TkvTimeEditFormatListener* GListener = nullptr;

}  // namespace

void kvTimeEditStart() {
  if (GTimeEditPropertiesStartCount++ > 0) return;
  // Created before the registrations, so the 12-hour masks fit the locale before the classes can
  // be found there.
  GListener = new TkvTimeEditFormatListener();
  RegisterClasses({TkvTimeEdit::ClassInfo(), TkvTimeEditProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvTimeEditProperties::ClassInfo(),
                                     ResourceStringText(skvEditTimeEditDescription));
  TheFilterEditsController()->AddHelper(TkvTimeEditProperties::ClassInfo(),
                                        FilterEditHelperOf<TkvFilterTimeEditHelper>());
}

// The Properties registry goes with the edit framework's end.
void kvTimeEditEnd() {
  // An end without a start is ignored, which keeps the count from going below zero.
  if (GTimeEditPropertiesStartCount == 0 || --GTimeEditPropertiesStartCount > 0) return;
  TheFilterEditsController()->RemoveHelper(TkvTimeEditProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterTimeEditHelper>());
  UnRegisterClass(TkvTimeEditProperties::ClassInfo());
  UnRegisterClass(TkvTimeEdit::ClassInfo());
  // The destructor takes the listener off the format controller; a later start creates a new one.
  delete GListener;
  GListener = nullptr;
}
