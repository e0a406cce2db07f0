// The calendar's keys, mouse, header arrows and buttons, and the clock.

#include <cmath>

#include "rtl/ClassRegistry.h"
#include "toolkit/editors/kvCalendar.h"
#include "toolkit/editors/kvEditUtils.h"
#include "user/Input.h"
#include "user/VirtualKeys.h"

// Turns keys, mouse, wheel and button clicks into a new selected date through SelectDate or a new
// month on show through SetDisplayedMonth. Days are stepped and picked whole, with the time of day
// split off by Fraction and put back by WithTime. A press on a header arrow steps once and starts
// FArrowTimer, whose ticks repeat the step; while it runs, moving or releasing the mouse picks no
// day. Handlers that go on after a call which may free the calendar hold a weak reference and test
// it.
TAVREN_CLASS_IMPL_PUBLISHED(TkvClock,
                            PROPERTY(Color).Idents(ColorIdentMap).Stored<&Self::IsColorStored>().Default(clWindow),
                            PROPERTY(MinuteDotColor).Default(clWindow), PROPERTY(Time), KV_CALENDAR_UNPUBLISHED)

namespace {

// The right and bottom edges count as outside, so touching rectangles never both claim a point,
// and an empty rectangle, such as an unused arrow's, holds none.
bool Contains(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// Before day zero the fraction still counts forward from midnight: -2.25 is day -2 at 0.25, so the
// sign is dropped here, and WithTime(-2, 0.25) gives -2.25 again.
TDateTime Fraction(TDateTime Value) { return std::fabs(Value - std::trunc(Value)); }

// A day plus a time of day, signed like the day.
TDateTime WithTime(TDateTime Day, TDateTime Time) { return Day < 0 ? Day - Time : Day + Time; }

}  // namespace

// ---- Clock ---------------------------------------------------------------------------------------

TkvClock::TkvClock(TComponent* AOwner) : TkvControl(AOwner) { SetColor(clWindow); }

void TkvClock::SetMinuteDotColor(TColor Value) {
  if (FMinuteDotColor == Value) return;
  FMinuteDotColor = Value;
  Invalidate();
}

void TkvClock::SetTime(TDateTime Value) {
  const TDateTime time = Fraction(Value);
  if (time == FTime) return;
  FTime = time;
  Invalidate();
}

void TkvClock::Paint() {
  LookAndFeelPainter()->PaintClockFace(GetKvCanvas(), GetClientRect(), FTime, GetColor());
}

// ---- Buttons and the time ------------------------------------------------------------------------

TDateTime TkvCustomCalendar::ClockTime() { return FClock->GetTime(); }

void TkvCustomCalendar::ButtonClicked(TObject* Sender) { ClickButton(static_cast<TkvButton*>(Sender)->GetTag()); }

// Tag 0, Clear, takes the default and leaves the null date. Today and OK join a day to the clock's
// time, so the clock must be read before it is set below.
void TkvCustomCalendar::ClickButton(Integer Tag) {
  TDateTime result = kvNullDate;
  switch (Tag) {
    case 1: result = Now(); break;
    case 2: result = WithTime(Date(), ClockTime()); break;
    case 3: result = FSelectedDate == kvNullDate ? kvNullDate : WithTime(std::trunc(FSelectedDate), ClockTime()); break;
    default: break;
  }
  // No date has no time of day: Clear sets the clock back to 0.
  FClock->SetTime(result);
  FTimeEdit->SetTime(Fraction(result));
  TWeakRef<TkvCustomCalendar> self(this);
  SelectDate(result, true);
  // Fires even when SelectDate found nothing to change, so OK on the date already selected is
  // still reported.
  FireDateChosen();
  if (self) CloseUp(crEnter);
}

// The edited time goes to the clock and the caption but not into FSelectedDate; it joins the date
// when Today or OK reads the clock.
void TkvCustomCalendar::TimeChanged(TObject*) {
  FClock->SetTime(FTimeEdit->GetTime());
  if (HandleAllocated()) {
    const RECT r = FTimeCaption;
    InvalidateRect(GetHandle(), &r, FALSE);
  }
}

// Stops both timers, so that neither goes on ticking for a closed calendar.
void TkvCustomCalendar::CloseUp(TkvEditCloseUpReason) {
  FArrowTimer->SetEnabled(false);
  if (FMonthList->GetVisible()) FMonthList->CloseList();
  if (FMonthList->GetScrollTimer()) FMonthList->GetScrollTimer()->SetEnabled(false);
}

// ---- Arrows --------------------------------------------------------------------------------------

TkvCalendarArrow TkvCustomCalendar::ArrowAt(const TPoint& P) const {
  for (Integer a = caPrevMonth; a <= caNextYear; ++a)
    if (Contains(FArrowRects[a], P)) return static_cast<TkvCalendarArrow>(a);
  return caNoArrow;
}

// SetDisplayedMonth ignores a month outside the usable range, so the arrows stop at either end.
// The selected date does not move.
void TkvCustomCalendar::PressArrow(TkvCalendarArrow Arrow) {
  switch (Arrow) {
    case caPrevMonth: SetDisplayedMonth(FTable->ShiftMonths(FDisplayedMonth, -1)); break;
    case caNextMonth: SetDisplayedMonth(FTable->ShiftMonths(FDisplayedMonth, 1)); break;
    case caPrevYear: SetDisplayedMonth(FTable->ShiftYears(FDisplayedMonth, -1)); break;
    case caNextYear: SetDisplayedMonth(FTable->ShiftYears(FDisplayedMonth, 1)); break;
    default: break;
  }
}

void TkvCustomCalendar::ArrowTick(TObject*) {
  TPoint p = ScreenToClient(CursorPosOrInvalid());
  // The arrow under the pointer now, which need not be the one first pressed.
  const TkvCalendarArrow arrow = ArrowAt(p);
  // The timer runs on, so stepping resumes when the pointer comes back to an arrow.
  if (arrow == caNoArrow) return;
  try {
    PressArrow(arrow);
  } catch (...) {
    // Else every tick would raise again.
    FArrowTimer->SetEnabled(false);
    throw;
  }
}

// ---- Keys ----------------------------------------------------------------------------------------

void TkvCustomCalendar::KeyDown(Word& Key, TShiftState Shift) {
  // With no date chosen every step lands before the first usable day: the keys select nothing.
  if (FSelectedDate == kvNullDate) return TkvControl::KeyDown(Key, Shift);
  const TDateTime base = std::trunc(FSelectedDate);
  const TDateTime time = Fraction(FSelectedDate);
  TDateTime target = kvNullDate;
  const bool ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_LEFT: target = base - 1; break;
    case VK_RIGHT: target = base + 1; break;
    case VK_UP:
      if (!Shift.Contains(ssAlt)) target = base - 7;
      break;
    case VK_DOWN:
      if (!Shift.Contains(ssAlt)) target = base + 7;
      break;
    case VK_PRIOR: target = FTable->ShiftMonths(base, -1); break;
    case VK_NEXT: target = FTable->ShiftMonths(base, 1); break;
    case VK_HOME: {
      const TkvCalendarDateTime parts = FTable->DecodeValue(base);
      // On day 17, Ctrl+Home goes back 16 days to the first of the month; Home alone goes back to
      // the first day of the week.
      target = ctrl ? base - (parts.Day - 1) : base - WeekDayIndex(base);
      break;
    }
    case VK_END: {
      const TkvCalendarDateTime parts = FTable->DecodeValue(base);
      // In a 31-day month, Ctrl+End on day 17 adds 31 - 17 = 14 days; End alone, on a day with
      // week index 2, adds 4.
      target = ctrl ? base + FTable->MonthLength(FTable->YearOfRecord(parts), parts.Month) - parts.Day
                    : base + 6 - WeekDayIndex(base);
      break;
    }
    default: break;
  }
  // A null target means that no key above applied. SelectDate drops a day outside the usable
  // range.
  if (target != kvNullDate) SelectDate(WithTime(target, time), true);
  TkvControl::KeyDown(Key, Shift);
}

// ---- Mouse ---------------------------------------------------------------------------------------

void TkvCustomCalendar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomCalendar> self(this);
  TkvControl::MouseDown(Button, Shift, X, Y);
  if (!self || Button != mbLeft) return;
  const TPoint p(X, Y);
  const TDateTime day = DateAtPoint(p);
  if (day != kvNullDate) {
    // The month does not follow, so the grid stays still under the pointer even when a
    // neighbouring month's day is pressed. With no date yet, the time is midnight.
    SelectDate(WithTime(day, FSelectedDate == kvNullDate ? 0 : Fraction(FSelectedDate)), false);
    return;
  }
  const TkvCalendarArrow arrow = ArrowAt(p);
  if (arrow != caNoArrow) {
    PressArrow(arrow);
    // Started after the first step, so a step that throws does not begin the repeat.
    FArrowTimer->SetEnabled(true);
    return;
  }
  if (Contains(FMonthCaption, p)) {
    UpdateHotPart();
    FMonthList->Open();
  }
}

void TkvCustomCalendar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TkvControl::MouseMove(Shift, X, Y);
  UpdateHotPart();
  // A running timer means the press began on an arrow, and dragging from there must not pick days.
  if (!Shift.Contains(ssLeft) || FArrowTimer->GetEnabled()) return;
  const TDateTime day = DateAtPoint(TPoint(X, Y));
  if (day != kvNullDate) SelectDate(WithTime(day, FSelectedDate == kvNullDate ? 0 : Fraction(FSelectedDate)), false);
}

void TkvCustomCalendar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomCalendar> self(this);
  TkvControl::MouseUp(Button, Shift, X, Y);
  if (!self) return;
  // Letting go of an arrow only ends the repeat; going on would close a date-only calendar.
  if (FArrowTimer->GetEnabled()) {
    FArrowTimer->SetEnabled(false);
    return;
  }
  const TPoint p(X, Y);
  if (FKind == ckDateTime) {
    // The press left the month alone; the release turns to the month of the picked day and keeps
    // the calendar open.
    if (FSelectedDate != kvNullDate) SetDisplayedMonth(FSelectedDate);
    return;
  }
  if (!Contains(GetClientRect(), p) || Contains(FMonthCaption, p) || Contains(FYearCaption, p)) return;
  const bool onDay = DateAtPoint(p) != kvNullDate;
  CloseUp(crEnter);
  if (self && onDay) FireDateChosen();
}

void TkvCustomCalendar::DblClick() {
  TkvControl::DblClick();
  if (FKind != ckDateTime) return;
  const TPoint p = ScreenToClient(CursorPosOrInvalid());
  const TDateTime day = DateAtPoint(p);
  if (day == kvNullDate) return;
  TWeakRef<TkvCustomCalendar> self(this);
  SelectDate(WithTime(day, FSelectedDate == kvNullDate ? 0 : Fraction(FSelectedDate)), true);
  CloseUp(crEnter);
  if (self) FireDateChosen();
}

bool TkvCustomCalendar::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  if (TkvControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (FMonthList->GetVisible()) return false;
  const TPoint p = ScreenToClient(MousePos);
  // Wheel up goes back. The size of the delta does not count: 120 and 240 both move one step.
  const Integer step = WheelDelta > 0 ? -1 : 1;
  if (Contains(FMonthCaption, p)) {
    SetDisplayedMonth(FTable->ShiftMonths(FDisplayedMonth, step));
    return true;
  }
  if (Contains(FYearCaption, p)) {
    SetDisplayedMonth(FTable->ShiftYears(FDisplayedMonth, step));
    return true;
  }
  return false;
}

void TkvCustomCalendar::UpdateHotPart() {
  Integer part = chpNone;
  // No caption is hot while the month list is open or the calendar holds the mouse capture.
  if (HandleAllocated() && TracksHotPart() && !FMonthList->GetVisible() && GetCapture() != GetHandle()) {
    const TPoint p = ScreenToClient(CursorPosOrInvalid());
    if (Contains(FMonthCaption, p)) part = chpMonth;
    else if (Contains(FYearCaption, p)) part = chpYear;
  }
  if (part == FHotPart) return;
  FHotPart = part;
  if (HandleAllocated()) {
    const RECT r = FHeader;
    InvalidateRect(GetHandle(), &r, FALSE);
  }
}

void TkvCustomCalendar::FireMouseEnter(TControl* AControl) {
  TkvControl::FireMouseEnter(AControl);
  UpdateHotPart();
}

void TkvCustomCalendar::FireMouseLeave(TControl* AControl) {
  TkvControl::FireMouseLeave(AControl);
  UpdateHotPart();
}
