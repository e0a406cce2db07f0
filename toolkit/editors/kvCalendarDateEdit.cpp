// The date edit: its value and the time of day it keeps, the mask's time items, the calendar it
// drops down and what a date chosen there writes, the popup's keys, the filter helper and the
// unit's registrations.

#include <cmath>

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvCalendar.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvFormats.h"
#include "user/VirtualKeys.h"

// Joins an editor whose value is a date to a drop-down calendar. PreparePopup makes the calendar
// on first use, ConfigurePopupWindow fills it from the current date, and a pick comes back through
// DateChosen, which writes both value and text. FSavedTime carries the time of day that a
// date-only text does not show, and FSavedDate the date the popup opened with. Keys reach PopupKey
// either from the calendar itself or through the popup window. kvCalendarStart and kvCalendarEnd
// register and unregister the classes in counted pairs.
TAVREN_CLASS_IMPL(TkvPopupCalendar)
TAVREN_CLASS_IMPL(TkvDateEditPopupWindow)
TAVREN_CLASS_IMPL(TkvCustomDateEdit)
TAVREN_CLASS_IMPL_PUBLISHED(TkvDateEdit, PROPERTY(AutoSize).Default(true), PROPERTY(BeepOnEnter).Default(true),
                            PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(),
                            PROPERTY(ParentBiDiMode).Default(true), PROPERTY(Date).Stored(false),
                            PROPERTY_AS(EditValue, GetEditValueProp, SetEditValue),
                            PROPERTY(ImeMode).Default(imDontCare), PROPERTY(ImeName), PROPERTY(ParentColor).Default(false),
                            PROPERTY_AS(Properties, GetDateEditProperties, SetDateEditProperties),
                            PROPERTY_AS(Style, GetEditStyle, SetEditStyle),
                            PROPERTY_AS(StyleDisabled, GetEditStyleDisabled, SetEditStyleDisabled),
                            PROPERTY_AS(StyleFocused, GetEditStyleFocused, SetEditStyleFocused),
                            PROPERTY_AS(StyleHot, GetEditStyleHot, SetEditStyleHot), PROPERTY(OnEditing))
TAVREN_CLASS_IMPL(TkvFilterDateEditHelper)

namespace {

// Dates before day 0 are negative and their fraction counts away from zero, so the sign is dropped
// here and WithTimeOfDay puts it back: -1.25 gives 0.25, and day -1 with 0.25 gives -1.25 again.
TDateTime TimeOfDay(TDateTime Value) { return std::fabs(Value - std::trunc(Value)); }

// A day plus a time of day, signed like the day.
TDateTime WithTimeOfDay(TDateTime Day, TDateTime Time) { return Day < 0 ? Day - Time : Day + Time; }

}  // namespace

// ---- Popup calendar ------------------------------------------------------------------------------

void TkvPopupCalendar::CloseUp(TkvEditCloseUpReason Reason) {
  TkvCustomCalendar::CloseUp(Reason);
  FOnCloseUp(this, Reason);
}

bool TkvPopupCalendar::TracksHotPart() { return FDateEdit && FDateEdit->IsPopupOpen(); }

// The base class sees the key first and may change it, since Key is a reference; what is left of
// it decides between PopupKey and the Tab handling.
void TkvPopupCalendar::KeyDown(Word& Key, TShiftState Shift) {
  TkvCustomCalendar::KeyDown(Key, Shift);
  if (Key != VK_TAB) {
    PopupKey(Key, Shift);
    return;
  }
  // In the date-and-time kind Tab moves between the time edit and the buttons.
  if (GetKind() == ckDateTime || !FDateEdit) return;
  // Choosing the date runs event handlers that may destroy the calendar, so both it and its edit
  // are checked again before Tab is passed on.
  TWeakRef<TkvPopupCalendar> self(this);
  if (FDateEdit->DateProperties()->GetPostPopupValueOnTab()) FireDateChosen();
  if (self && FDateEdit) FDateEdit->HandleKeyDown(Key, Shift);
}

// Shared by the calendar's own KeyDown and by the popup window, which calls it for keys pressed in
// the time edit or on a button.
void TkvPopupCalendar::PopupKey(Word& Key, TShiftState Shift) {
  const bool alt = Shift.Contains(ssAlt);
  TWeakRef<TkvPopupCalendar> self(this);
  switch (Key) {
    case VK_RETURN:
      if (GetMonthList()->GetVisible()) return;
      // The popup is told to close before the date is delivered. The close handlers may destroy
      // the calendar, hence the check before FireDateChosen.
      CloseUp(crEnter);
      if (self) FireDateChosen();
      break;
    case VK_ESCAPE:
      // The first Escape closes an open month list and leaves the popup up; the next one cancels
      // the popup. While the list is scrolling, Escape cancels the popup at once.
      if (GetMonthList()->GetVisible() && !GetMonthList()->IsScrolling()) {
        GetMonthList()->CloseList();
        return;
      }
      CloseUp(crCancel);
      break;
    case VK_UP:
    case VK_DOWN:
      if (alt) CloseUp(crClose);
      break;
    case VK_F4:
      // Alt+F4 is left alone, so that it keeps its usual meaning of closing the application
      // window.
      if (!alt) CloseUp(crClose);
      break;
    default: break;
  }
}

void TkvPopupCalendar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TkvCustomCalendar::MouseMove(Shift, X, Y);
  // Only a drag with the left button is of interest, and not while the arrow timer is running.
  if (!FDateEdit || !Shift.Contains(ssLeft) || GetArrowTimer()->GetEnabled()) return;
  const TRect client = GetClientRect();
  // Right and Bottom lie just outside the client area, so X equal to client.Right already counts
  // as off the calendar. Past this test the selection returns to the date the popup opened with.
  if (X >= client.Left && X < client.Right && Y >= client.Top && Y < client.Bottom) return;
  // Dragged off the calendar: nothing is picked.
  SelectDate(FDateEdit->GetSavedDate(), false);
}

// ---- Popup window --------------------------------------------------------------------------------

TkvDateEditPopupWindow::TkvDateEditPopupWindow(TControl* OwnerControl) : TkvPopupEditPopupWindow(OwnerControl) {
  // With key preview the window gets keys before the focused control does, which the KeyDown below
  // depends on.
  SetKeyPreview(true);
  // The application's own loop serves the calendar, its time edit and its timers.
  SetOwnLoop(false);
}

void TkvDateEditPopupWindow::KeyDown(Word& Key, TShiftState Shift) {
  TkvPopupEditPopupWindow::KeyDown(Key, Shift);
  auto* edit = dynamic_cast<TkvCustomDateEdit*>(GetOwnerEditor());
  TkvPopupCalendar* calendar = edit ? edit->GetCalendar() : nullptr;
  TWinControl* focused = GetActiveControl();
  // The calendar hears its own keys.
  if (!calendar || !focused || focused == calendar) return;
  bool handOver = false;
  if (Key == VK_ESCAPE) {
    TkvTimeEdit* timeEdit = calendar->GetTimeEdit();
    // The focus may sit on the time edit or on a child control inside it, so the parent is
    // compared too.
    const bool inTimeEdit = focused == timeEdit || focused->GetParent() == timeEdit;
    // A time edit with a changed value keeps Escape for itself; from an unchanged one, or from a
    // button, Escape goes on to close the popup.
    handOver = !inTimeEdit || !timeEdit->GetValueModified();
  } else if (Key == VK_UP || Key == VK_DOWN) {
    handOver = Shift.Contains(ssAlt);
  } else if (Key == VK_F4) {
    handOver = !Shift.Contains(ssAlt);
  }
  if (!handOver) return;
  calendar->PopupKey(Key, Shift);
  // A zero key tells the focused control that the key is used up, so it is not handled a second
  // time.
  Key = 0;
}

// ---- Editor --------------------------------------------------------------------------------------

TkvCustomDateEdit::TkvCustomDateEdit(TComponent* AOwner, bool AInplace, TkvCustomEditPropertiesClass APropertiesClass)
    : TkvCustomPopupEdit(AOwner, AInplace, APropertiesClass) {
  // The text is the date's picture, not a caption to set.
  SetControlStyle(GetControlStyle() - TControlStyle{csSetCaption});
}

TkvCustomDateEdit::~TkvCustomDateEdit() { delete FCalendar; }

// Gives kvNullDate when the value is Null, is a text that converts to no date, or is of a kind
// that holds no date.
TDateTime TkvCustomDateEdit::GetDate() {
  Variant value;
  GetEditValue(value);
  if (VarIsStr(value)) ConvertDisplayToEditValue(value, value, false);
  if (VarIsNumeric(value) || VarType(value) == varDate) return VarToDateTime(value);
  return kvNullDate;
}

// In the date kind with SaveTime on, a day without a time takes the kept one: with FSavedTime
// 0.75, 45000 is stored as 45000.75, while 45000.5 stays as it is. With SaveTime off the fraction
// is cut away. The date-and-time kind stores the value unchanged.
void TkvCustomDateEdit::SetDate(TDateTime Value) {
  if (Value == kvNullDate) {
    SetEditValue(Null());
    return;
  }
  TkvCustomDateEditProperties* properties = DateProperties();
  if (properties->GetKind() == ckDate) {
    if (!properties->GetSaveTime()) Value = std::trunc(Value);
    else if (TimeOfDay(Value) == 0) Value = WithTimeOfDay(Value, FSavedTime);
  }
  SetEditValue(VarFromDateTime(Value));
}

void TkvCustomDateEdit::EditingValueToEditValue(Variant& Value) {
  ConvertDisplayToEditValue(Variant(TkvCustomTextEdit::GetText()), Value, true);
}

// In the date kind with SaveTime on, FSavedTime replaces whatever time the text holds: a text read
// as 45000.5 with 0.75 kept becomes 45000.75. A typed time therefore has to reach FSavedTime
// first, which CheckDisplayValue sees to through SetSavedTime.
void TkvCustomDateEdit::ConvertDisplayToEditValue(const Variant& Display, Variant& Value, bool) {
  TkvCustomDateEditProperties* properties = DateProperties();
  const Variant date = properties->TextToDate(VarToStr(Display));
  if (VarIsNull(date)) {
    Value = Null();
    return;
  }
  TDateTime value = VarToDateTime(date);
  if (properties->GetKind() == ckDate && properties->GetSaveTime())
    value = WithTimeOfDay(std::trunc(value), FSavedTime);
  Value = VarFromDateTime(value);
}

void TkvCustomDateEdit::StoreEditValue(const Variant& Value) {
  TkvCustomDateEditProperties* properties = DateProperties();
  if (!properties->CanShowEditValue(Value)) {
    // The edit is left with Null and no kept time before the exception goes out, so a caller that
    // catches it does not find the previous value still in place.
    FSavedTime = 0;
    TkvCustomPopupEdit::StoreEditValue(Null());
    throw EConvertError(ResourceStringText(skvEditDateConvertError));
  }
  // Every value stored in the date kind resets the kept time, to its own time of day or to 0 when
  // it is Null, unreadable or SaveTime is off. This keeps a time from one value from leaking into
  // the next.
  if (!GetComponentState().Contains(csDestroying) && properties->GetKind() == ckDate) {
    TDateTime time = 0;
    if (properties->GetSaveTime()) {
      TDateTime read;
      if (VarIsStr(Value)) time = properties->ReadLocaleDate(VarToStr(Value), read) ? TimeOfDay(read) : 0;
      else if (VarIsNumeric(Value) || VarType(Value) == varDate) time = TimeOfDay(VarToDateTime(Value));
    }
    FSavedTime = time;
  }
  TkvCustomPopupEdit::StoreEditValue(Value);
}

void TkvCustomDateEdit::ApplyDisplayValue(const Variant& Value) {
  if (VarIsStr(Value)) {
    TkvCustomPopupEdit::ApplyDisplayValue(Value);
    return;
  }
  // SetEditValue can run handlers that destroy the edit, in which case the modified state must not
  // be popped.
  TWeakRef<TkvCustomDateEdit> self(this);
  PushModifiedState();
  SetEditValue(Value);
  if (self) PopModifiedState();
}

void TkvCustomDateEdit::SetDisplayValue(const Variant& Value) {
  if (!Focused()) TkvCustomTextEdit::SetDisplayValue(Value);
  else TkvCustomPopupEdit::SetDisplayValue(Value);
}

// Reads what GetCurrentValue gives, where GetDate reads the edit value. Here too a text is
// converted first, and anything that is no date becomes kvNullDate.
TDateTime TkvCustomDateEdit::CurrentDate() {
  Variant current;
  GetCurrentValue(current);
  if (VarIsStr(current)) ConvertDisplayToEditValue(current, current, true);
  return VarIsNumeric(current) || VarType(current) == varDate ? VarToDateTime(current) : kvNullDate;
}

void TkvCustomDateEdit::ValueBoundsDefined() {
  // A stored value is read as it was written, whatever order its bounds come in.
  if (GetComponentState().Contains(csLoading)) return;
  TkvCustomDateEditProperties* properties = DateProperties();
  const TDateTime date = CurrentDate();
  // An empty edit stays empty, and a date the calendar cannot use is not forced into the bounds.
  if (date == kvNullDate || !IsCalendarDateUsable(date)) return;
  TDateTime clamped = date;
  if (properties->IsBoundDefined(0) && date < properties->GetMinDate()) clamped = properties->GetMinDate();
  else if (properties->IsBoundDefined(1) && date > properties->GetMaxDate()) clamped = properties->GetMaxDate();
  if (clamped == date) return;
  const bool keyboard = IsKeyboardAction();
  // For this one assignment the keyboard flag says whether the user has edited the value; the
  // former flag is put back on both the normal and the exception path.
  SetKeyboardAction(GetUserEdited());
  try {
    SetEditValue(VarFromDateTime(clamped));
  } catch (...) {
    SetKeyboardAction(keyboard);
    throw;
  }
  SetKeyboardAction(keyboard);
}

// Positions outside the time items are accepted without a look at the character. Inside one,
// TypeTimeItemChar decides, and as Ch is a reference it may replace the character.
bool TkvCustomDateEdit::AcceptsCharAt(String& Ch, Integer Position) {
  TkvTimeItemPlace place;
  if (!DateProperties()->TimeItemAt(Position, place)) return true;
  return TypeTimeItemChar(this, place, Ch, Position);
}

// ---- Drop-down -----------------------------------------------------------------------------------

void TkvCustomDateEdit::CreateCalendar() {
  FCalendar = GetCalendarClass().Create(this);
  // Hidden before it gets a parent, so that it does not show up in the popup window ahead of time.
  FCalendar->SetVisible(false);
  FCalendar->SetDateEdit(this);
  FCalendar->SetParent(GetPopupWindow());
  FCalendar->SetOnCloseUp(MakeEvent<&TkvCustomDateEdit::CalendarClosed>(this));
  // The calendar's controls look like the rest of the popup.
  for (TCalendarButton button : {btnClear, btnNow, btnToday, btnOk})
    FCalendar->GetButton(button)->GetLookAndFeel()->AttachToMaster(GetPopupControlsLookAndFeel());
  FCalendar->GetTimeEdit()->GetStyle()->GetLookAndFeel()->AttachToMaster(GetPopupControlsLookAndFeel());
}

void TkvCustomDateEdit::PreparePopup() {
  // The calendar is made once, when a popup window exists to hold it, and is then reused each time
  // the popup opens. It has to be the popup control before the base class prepares the popup.
  if (!FCalendar && GetPopupWindow()) CreateCalendar();
  if (FCalendar) PopupEditProperties()->SetPopupControl(FCalendar);
  TkvCustomPopupEdit::PreparePopup();
}

void TkvCustomDateEdit::ConfigurePopupWindow() {
  TkvCustomPopupEdit::ConfigurePopupWindow();
  if (!FCalendar) return;
  TkvCustomDateEditProperties* properties = DateProperties();
  FCalendar->HandleNeeded();
  FCalendar->SetColor(ActiveStyle()->GetColor());
  FCalendar->SetFlat(GetPopupControlsLookAndFeel()->EffectiveKind() != lfStandard);
  FCalendar->SetDateButtons(properties->GetDateButtons());
  // The handler is taken off while the opening date is set, so that filling the calendar is not
  // mistaken for a pick; it goes back on once the date is in place.
  FCalendar->SetOnDateChosen(TNotifyEvent());
  // FSavedDate stays kvNullDate for an empty edit even though the calendar then shows today.
  // MouseMove returns to this date, and DateChosen takes the time of day from it.
  FSavedDate = CurrentDate();
  if (!IsCalendarDateUsable(FSavedDate)) FSavedDate = kvNullDate;
  const TDateTime shown = FSavedDate == kvNullDate ? Date() : FSavedDate;
  if (properties->GetKind() == ckDateTime) FCalendar->GetTimeEdit()->SetTime(TimeOfDay(shown));
  FCalendar->SetSelectedDate(shown);
  FCalendar->GetFont()->Assign(ActiveStyle()->GetEffectiveFont());
  // Set after Assign, which copies the color along with the rest of the font.
  FCalendar->GetFont()->SetColor(clBtnText);
  FCalendar->SetOnDateChosen(MakeEvent<&TkvCustomDateEdit::DateChosen>(this));
  FCalendar->SetArrowsForYear(properties->GetArrowsForYear());
  FCalendar->SetKind(properties->GetKind());
  FCalendar->SetWeekNumbers(properties->GetWeekNumbers());
  FCalendar->SetYearsInMonthList(properties->GetYearsInMonthList());
  // The time panel follows the locale's time items.
  TkvTimeEditTimeFormat format = tfHour;
  bool use24Hour = true;
  // Seconds in the locale's format bring hours, minutes and seconds; minutes alone bring hours and
  // minutes. An hour item whose text starts with "24" selects the 24-hour clock. Without a
  // controller the panel shows hours on the 24-hour clock.
  if (TkvFormatController* controller = TheFormatController()) {
    const TkvDateTimeFormatInfo& info = controller->DateTimeFormatInfo();
    format = info.Defined[kvdfSecond] ? tfHourMinSec : info.Defined[kvdfMinute] ? tfHourMin : tfHour;
    for (const TkvDateTimeFormatItem& item : info.Items)
      if (item.Kind == kvdfHour) use24Hour = item.Text.starts_with("24");
  }
  FCalendar->SetTimeFormat(format, use24Hour);
}

void TkvCustomDateEdit::AfterPopupShow(TObject* Sender) {
  TWeakRef<TkvCustomDateEdit> self(this);
  TkvCustomPopupEdit::AfterPopupShow(Sender);
  if (!self || !FCalendar) return;
  // The layout is worked out again once the popup is up, and the hot part after it, since that
  // depends on where things now lie.
  FCalendar->CalcLayout();
  FCalendar->UpdateHotPart();
}

void TkvCustomDateEdit::AfterPopupClose(TObject* Sender) {
  TWeakRef<TkvCustomDateEdit> self(this);
  TkvCustomPopupEdit::AfterPopupClose(Sender);
  if (self && FCalendar) FCalendar->UpdateHotPart();
}

void TkvCustomDateEdit::CalendarClosed(TObject*, TkvEditCloseUpReason Reason) {
  // The cast needs both enumerations to number their reasons alike; a reason added to one must be
  // added to the other at the same place.
  PostClosePopup(static_cast<TkvPopupCloseReason>(Reason));
}

// The calendar picks a day, and the time is joined to it here: from the time edit in the
// date-and-time kind, or else, with SaveTime on, from the date the popup opened with. If that was
// 45000.75, picking day 45010 gives 45010.75.
void TkvCustomDateEdit::DateChosen(TObject*) {
  TkvCustomDateEditProperties* properties = DateProperties();
  TDateTime date = FCalendar->GetSelectedDate();
  if (date != kvNullDate) {
    if (properties->GetKind() == ckDateTime)
      date = WithTimeOfDay(std::trunc(date), FCalendar->GetTimeEdit()->GetTime());
    else if (properties->GetSaveTime())
      date = WithTimeOfDay(std::trunc(date), FSavedDate == kvNullDate ? 0 : TimeOfDay(FSavedDate));
  }
  const Variant value = date == kvNullDate ? Null() : VarFromDateTime(date);
  String text = properties->DateText(value, true);
  if (date != kvNullDate && properties->GetInputKind() == ikStandard) {
    // A text the locale would read as another day is written in full.
    TDateTime read;
    if (!properties->ReadDate(text, read) || std::trunc(read) != std::trunc(date)) {
      const TDateTime shown = properties->ShowsTime(true, date) ? date : std::trunc(date);
      TkvFormatController* controller = TheFormatController();
      text = DateTimeToLocaleText(true, controller && controller->UseFrameworkFormats(), shown);
    }
  }
  // Date and text are both compared, because a half-typed text can stand beside an unchanged date
  // and must still be replaced. Leaving before RequestEdit means that picking the same date again
  // does not start an edit.
  if (date == GetDate() && text == TkvCustomTextEdit::GetText()) return;
  if (!RequestEdit()) return;
  TWeakRef<TkvCustomDateEdit> self(this);
  // Change events are held until value and text are both set, and are released on the exception
  // path as well. SetDate comes first because storing a value can rewrite the text, which
  // SetInnerEditValue then settles.
  LockChangeEvents(true);
  try {
    SetDate(date);
    if (self) {
      MarkModifiedByUser(true);
      SetInnerEditValue(text);
      SelectWholeText();
    }
  } catch (...) {
    if (self) LockChangeEvents(false);
    throw;
  }
  if (self) LockChangeEvents(false);
}

// ---- Filter rows ---------------------------------------------------------------------------------

TkvFilterOperators TkvFilterDateEditHelper::FilterOperatorSet(TkvValueTypeClass, bool Extended) {
  // The basic set has bits 1 to 6, 9 and 10; Extended adds 11 to 39, both included. The positions
  // follow the order of the operator enumeration, so a change there must be matched here.
  TkvFilterOperators operators(0x067E);
  if (Extended)
    for (size_t bit = 11; bit <= 39; ++bit) operators.set(bit);
  return operators;
}

void TkvFilterDateEditHelper::InitFilterProperties(TkvCustomEditProperties* Properties,
                                                   TkvCustomEditProperties* Source, bool KeepButtons) {
  // The base class goes first, so the settings below win over whatever it copied from Source.
  // Properties of another class get the base handling alone.
  TkvFilterDropDownEditHelper::InitFilterProperties(Properties, Source, KeepButtons);
  auto* properties = dynamic_cast<TkvCustomDateEditProperties*>(Properties);
  if (!properties) return;
  properties->SetDateButtons(TDateButtons{btnClear, btnToday});
  properties->SetDateOnError(deNull);
  properties->SetInputKind(ikRegExpr);
  properties->SetSaveTime(true);
}

// ---- Unit ----------------------------------------------------------------------------------------

namespace {

Integer GCalendarDateEditStartCount = 0;

}  // namespace

void kvCalendarStart() {
  // The first call finds 0 and registers; a second finds 1 and only raises the count.
  if (GCalendarDateEditStartCount++ > 0) return;
  RegisterClasses({TkvDateEdit::ClassInfo(), TkvDateEditProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvDateEditProperties::ClassInfo(),
                                     ResourceStringText(skvEditDateEditDescription));
  TheFilterEditsController()->AddHelper(TkvDateEditProperties::ClassInfo(),
                                        FilterEditHelperOf<TkvFilterDateEditHelper>());
}

// The Properties registry goes with the edit framework's end.
void kvCalendarEnd() {
  // After two starts the first end leaves 1 and returns, and the second reaches 0 and unregisters.
  // The test for 0 keeps a surplus call from driving the count negative.
  if (GCalendarDateEditStartCount == 0 || --GCalendarDateEditStartCount > 0) return;
  TheFilterEditsController()->RemoveHelper(TkvDateEditProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterDateEditHelper>());
  UnRegisterClass(TkvDateEditProperties::ClassInfo());
  UnRegisterClass(TkvDateEdit::ClassInfo());
}
