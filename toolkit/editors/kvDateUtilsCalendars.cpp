/*
 * Converts between TDateTime values and the dates of several calendars, and does date arithmetic,
 * validation and week numbering in them. The base table builds its shifts, checks and week starts
 * on operations that the concrete tables supply, such as decoding, encoding, month lengths and the
 * supported range. A shift by months or years decodes the value, moves the fields, brings month,
 * day and era back into line, then encodes and clamps. The era tables reuse the Gregorian one by
 * adding an era's year offset, the Hijri table computes from a day count, and the Hebrew table
 * works outward from the stored Hebrew date of 1 January. The era in a record is an index into the
 * table's era list, not the era's Number, and -1 stands for MainEra; the lookup relies on that
 * list ascending by first day.
 */
#include <algorithm>
#include <cmath>

#include "rtl/SysUtils.h"
#include "toolkit/editors/kvDateUtils.h"
#include "toolkit/editors/kvFormats.h"

// Made at build time by tools/hebrew-years: per Gregorian year 1583..2239, the code of the Hebrew
// date of 1 January and the type of Hebrew year G + 3760.
extern const unsigned char kvHebrewYearTable[657][2];

TAVREN_CLASS_IMPL(TkvEra)
TAVREN_CLASS_IMPL(TkvEras)
TAVREN_CLASS_IMPL(TkvCustomCalendarTable)
TAVREN_CLASS_IMPL(TkvGregorianCalendarTable)
TAVREN_CLASS_IMPL(TkvJapaneseCalendarTable)
TAVREN_CLASS_IMPL(TkvTaiwanCalendarTable)
TAVREN_CLASS_IMPL(TkvKoreanCalendarTable)
TAVREN_CLASS_IMPL(TkvThaiCalendarTable)
TAVREN_CLASS_IMPL(TkvHijriCalendarTable)
TAVREN_CLASS_IMPL(TkvHebrewCalendarTable)

namespace {

// These bounds must match the 657 rows of kvHebrewYearTable: the row is the Gregorian year less
// 1583, so 2239 is row 656.
constexpr Integer kHebrewFirstGregorianYear = 1583;
constexpr Integer kHebrewLastGregorianYear = 2239;
// A Gregorian year plus this is the Hebrew year running on 1 January; the following Hebrew year
// begins before that Gregorian year is over.
constexpr Integer kHebrewYearDelta = 3760;
// Counting 0001-01-01 as day 1, this is the day before 1 Muharram 1: 0622-07-18 is day 227014 and
// so gets the Hijri count 1.
constexpr Integer kHijriDayBase = 227013;

// One row per year type less one, one column per month. Months 2 and 3 make the difference between
// the types of 353, 354 and 355 days; leap rows insert a 30-day month in sixth place. The 0
// closing the common rows marks a thirteenth month those years do not have.
const Integer kHebrewMonthLengths[6][13] = {
    {30, 29, 29, 29, 30, 29, 30, 29, 30, 29, 30, 29, 0}, {30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 0},
    {30, 30, 30, 29, 30, 29, 30, 29, 30, 29, 30, 29, 0}, {30, 29, 29, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29},
    {30, 29, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29}, {30, 30, 30, 29, 30, 30, 29, 30, 29, 30, 29, 30, 29},
};

// Answers kvNullDate for an impossible date. That value, -700000, lies before 0001-01-01 (day
// -693593), so it cannot be mistaken for a real day. The year is checked before the cast because a
// Word would wrap, 67560 turning into 2024.
TDateTime GregorianDay(Integer Year, Integer Month, Integer Day) {
  TDateTime date = 0;
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
      !TryEncodeDate(static_cast<Word>(Year), static_cast<Word>(Month), static_cast<Word>(Day), date))
    return kvNullDate;
  return date;
}

// A day and a time of day as one value; before 1899-12-30 the fraction still counts forward.
TDateTime WithTime(TDateTime Day, const TkvCalendarDateTime& R) {
  double time = (R.Hours * 3600000.0 + R.Minutes * 60000.0 + R.Seconds * 1000.0 + R.Milliseconds) / MSecsPerDay;
  // Day -1 at 06:00 is -1.25; adding the quarter day instead would give -0.75, which belongs to
  // day 0.
  return Day < 0 ? Day - time : Day + time;
}

void TimeOf(TDateTime Value, TkvCalendarDateTime& R) {
  Word h, m, s, ms;
  DecodeTime(Value, h, m, s, ms);
  R.Hours = static_cast<Byte>(h);
  R.Minutes = static_cast<Byte>(m);
  R.Seconds = static_cast<Byte>(s);
  R.Milliseconds = ms;
}

Integer GregorianYearOf(TDateTime Value) {
  Word y, m, d;
  DecodeDate(Value, y, m, d);
  return y;
}

// The remainder places the year in its thirty-year cycle; year 30 has remainder 0 and is common.
// Nineteen years of 354 days and eleven of 355 make the 10631 days that DecodeValue divides by.
bool IsHijriLeap(Integer Year) {
  switch (Year % 30) {
    case 2: case 5: case 7: case 10: case 13: case 15: case 18: case 21: case 24: case 26: case 29: return true;
    default: return false;
  }
}

// CycleYear itself is counted, so callers pass the number of completed years of the cycle: 0 gives
// 0, 2 gives 1 and 29 gives 11.
Integer HijriLeapsBefore(Integer CycleYear) {
  Integer count = 0;
  for (Integer y = 1; y <= CycleYear; ++y) count += IsHijriLeap(y) ? 1 : 0;
  return count;
}

TDateTime FirstGregorianDay() { return EncodeDate(1, 1, 1); }

// Rule 0 is the locale's first-week rule.
Integer EffectiveRule(Integer Rule) { return Rule != 0 ? Rule : LocaleFirstWeekOfYear() + 1; }

// Integer division that truncates toward zero, as the week count asks.
Integer TruncDiv(Integer A, Integer B) { return A / B; }

}  // namespace

// ---- Eras ---------------------------------------------------------------------------------

TkvEra::TkvEra(Integer ANumber, Integer AGregorianYearOffset, Integer AFirstYear, Integer ALastYear, TDateTime AFirstDay)
    : Number(ANumber),
      LastYear(ALastYear),
      FirstYear(AFirstYear),
      FirstDay(AFirstDay),
      GregorianYearOffset(AGregorianYearOffset) {}

// A null source or one of another class goes to the inherited Assign, with the fields here left
// untouched.
void TkvEra::Assign(TPersistent* Source) {
  if (auto* era = dynamic_cast<TkvEra*>(Source)) {
    Number = era->Number;
    LastYear = era->LastYear;
    FirstYear = era->FirstYear;
    FirstDay = era->FirstDay;
    GregorianYearOffset = era->GregorianYearOffset;
    return;
  }
  TPersistent::Assign(Source);
}

// ---- Base table ---------------------------------------------------------------------------

TkvCustomCalendarTable::TkvCustomCalendarTable() : FEras(std::make_unique<TkvEras>()) {}
TkvCustomCalendarTable::~TkvCustomCalendarTable() = default;

void TkvCustomCalendarTable::RecheckEra(Integer& Year, Integer& Era) { RecheckEraAt(Year, Era, 1, 1); }

// Goes through the Gregorian year to find the era in force on the given day, then counts the year
// in that era. Japanese index 3, year 31 is 2019: on 30 April it stays as it is, on 1 May it
// becomes index 4, year 1. A table without eras gets Era -1 and keeps its year.
void TkvCustomCalendarTable::RecheckEraAt(Integer& Year, Integer& Era, Integer Month, Integer Day) {
  Integer gregorian = EraYearToGregorian(Year, Era);
  Era = EraIndexAt(gregorian, Month, Day);
  if (Era >= 0) Year = gregorian - FEras->Era(Era)->GregorianYearOffset;
}

void TkvCustomCalendarTable::ClampDate(TDateTime& Value) {
  Value = std::min(std::max(Value, FirstSupportedDay()), LastSupportedDay());
}

TDateTime TkvCustomCalendarTable::ShiftDays(const TkvCalendarDateTime& Record, Integer Count) {
  TDateTime value = EncodeRecord(Record) + Count;
  ClampDate(value);
  return value;
}

TDateTime TkvCustomCalendarTable::ShiftMonths(TDateTime Value, Integer Count) {
  return ShiftMonthsOf(DecodeValue(Value), Count);
}

// The day is cut to the length of the target month, so 31 January plus one month is the last day
// of February. A shift that leaves the supported years gives the first supported day, in whichever
// direction it went.
TDateTime TkvCustomCalendarTable::ShiftMonthsOf(const TkvCalendarDateTime& Record, Integer Count) {
  if (!DayAllowedIn(Record.Era, Record.Year, Record.Month, Record.Day)) return FirstSupportedDay();
  TkvCalendarDateTime r = Record;
  Integer month = r.Month + Count;
  if (month > MonthCountIn(r.Era, r.Year) || month <= 0) {
    // The direction is fixed before the loop because month changes sign range as years are
    // crossed. Years are walked one by one since a Hebrew year has 12 or 13 months, which rules
    // out a plain division.
    bool forward = month > 0;
    while (month > MonthCountIn(r.Era, r.Year) || month <= 0) {
      if (forward) {
        // Going forward, the months of the year being left are taken off: month 14 after a
        // 13-month Hebrew year becomes month 1 of the next.
        month -= MonthCountIn(r.Era, r.Year);
        ++r.Year;
      } else {
        // Going back, the months of the year being entered are added: month 0 becomes 13 if the
        // previous Hebrew year is a leap year, otherwise 12.
        month += MonthCountIn(r.Era, r.Year - 1);
        --r.Year;
      }
    }
  }
  r.Month = month;
  r.Day = std::min(r.Day, MonthLengthIn(r.Era, r.Year, r.Month));
  // Up to here the year was counted on in the starting era, possibly past its end; the era can be
  // settled only once month and day are final.
  RecheckEraAt(r.Year, r.Era, r.Month, r.Day);
  if (!DayAllowedIn(r.Era, r.Year, r.Month, r.Day)) return FirstSupportedDay();
  TDateTime value = EncodeRecord(r);
  ClampDate(value);
  return value;
}

TDateTime TkvCustomCalendarTable::ShiftYears(TDateTime Value, Integer Count) {
  return ShiftYearsOf(DecodeValue(Value), Count);
}

// Month and day keep their numbers where the target year has them and are otherwise reduced: 29
// February falls back to 28, and month 13 of a leap Hebrew year to month 12 in a common one.
TDateTime TkvCustomCalendarTable::ShiftYearsOf(const TkvCalendarDateTime& Record, Integer Count) {
  if (!DayAllowedIn(Record.Era, Record.Year, Record.Month, Record.Day)) return FirstSupportedDay();
  TkvCalendarDateTime r = Record;
  r.Year += Count;
  // This first pass uses 1 January, just to get a year that can be checked. Japanese index 3, year
  // 30 plus one is 2019 and still index 3 here; for a June date the second pass below then makes
  // it index 4, year 1.
  RecheckEra(r.Year, r.Era);
  if (!YearAllowedIn(r.Era, r.Year)) return FirstSupportedDay();
  // The month has to be settled before the day, whose limit is the length of that month.
  r.Month = std::min(r.Month, MonthCountIn(r.Era, r.Year));
  r.Day = std::min(r.Day, MonthLengthIn(r.Era, r.Year, r.Month));
  RecheckEraAt(r.Year, r.Era, r.Month, r.Day);
  TDateTime value = EncodeRecord(r);
  ClampDate(value);
  return value;
}

TDateTime TkvCustomCalendarTable::ShiftWeeks(TDateTime Value, Integer Count) {
  return ShiftWeeksOf(DecodeValue(Value), Count);
}

TDateTime TkvCustomCalendarTable::ShiftWeeksOf(const TkvCalendarDateTime& Record, Integer Count) {
  TDateTime value = ShiftDays(Record, 7 * Count);
  ClampDate(value);
  return value;
}

TkvCalendarDateTime TkvCustomCalendarTable::DecodeParts(Word Year, Word Month, Word Day) {
  return DecodeFullParts(Year, Month, Day, 0, 0, 0, 0);
}

// Takes Gregorian parts and answers them in this table's calendar. An impossible date becomes the
// first supported day and an impossible time becomes midnight, independently of each other.
TkvCalendarDateTime TkvCustomCalendarTable::DecodeFullParts(Word Year, Word Month, Word Day, Word Hours, Word Minutes,
                                                            Word Seconds, Word Milliseconds) {
  TDateTime date = GregorianDay(Year, Month, Day);
  TDateTime time = 0;
  if (date == kvNullDate) date = FirstSupportedDay();
  if (!TryEncodeTime(Hours, Minutes, Seconds, Milliseconds, time)) time = 0;
  return DecodeValue(date < 0 ? date - time : date + time);
}

Integer TkvCustomCalendarTable::DayInYear(TDateTime Value) { return DayInYearOf(DecodeValue(Value)); }

// Nothing is validated: a day beyond its month is simply added on. The Hijri and Hebrew encoders
// turn this 1-based count into a day value.
Integer TkvCustomCalendarTable::DayInYearOf(const TkvCalendarDateTime& Record) {
  Integer days = Record.Day;
  for (Integer m = 1; m < Record.Month; ++m) days += MonthLengthIn(Record.Era, Record.Year, m);
  return days;
}

// The short forms pass era -1, so their year is counted in the table's MainEra; callers holding a
// decoded record should pass its era to the longer forms.
Integer TkvCustomCalendarTable::MonthLength(Integer Year, Integer Month) { return MonthLengthIn(-1, Year, Month); }
Integer TkvCustomCalendarTable::YearLength(Integer Year) { return YearLengthIn(-1, Year); }
Integer TkvCustomCalendarTable::EraIndexOfYear(Integer Year) { return EraIndexAt(Year, 1, 1); }

// Takes a Gregorian year and answers an index into Eras, or -1 when there are no eras or the day
// precedes the first one. Month and day are pulled into range first, so a provisional date still
// finds its era.
Integer TkvCustomCalendarTable::EraIndexAt(Integer GregorianYear, Integer Month, Integer Day) {
  if (FEras->GetCount() == 0 || GregorianYear < 1) return -1;
  TDateTime date;
  if (GregorianYear > 9999) {
    // Such a year cannot be encoded, so the last supported day stands in for it and selects the
    // last era; the year counted in that era is then too large and fails YearAllowedIn.
    date = LastSupportedDay();
  } else {
    Integer month = std::clamp(Month, 1, 12);
    date = GregorianDay(GregorianYear, month, std::clamp(Day, 1, MonthDayCount(GregorianYear, month)));
  }
  Integer found = -1;
  for (Integer i = 0; i < FEras->GetCount(); ++i) {
    // The last match wins, which is right only because the eras ascend by first day: 7 January
    // 1989 stops at index 2, 8 January reaches index 3.
    if (FEras->Era(i)->FirstDay <= date) found = i;
  }
  return found;
}

TDateTime TkvCustomCalendarTable::WeekStartOfValue(TDateTime Value) {
  TkvCalendarDateTime start;
  WeekStartOf(DecodeValue(Value), start);
  return EncodeRecord(start);
}

// Steps back 0 to 6 days. With weeks from Monday (1), a Wednesday (3) goes back 2; with weeks from
// Saturday (6), a Sunday (0) goes back 1. Unlike WeekStartOf, this does not clamp to the supported
// days.
TDateTime TkvCustomCalendarTable::WeekStartFrom(TDateTime Value, Integer StartDay) {
  return Value - ((WeekDayOfValue(Value) - StartDay + 7) % 7 + 7) % 7;
}

// Uses the table's own first week day. ShiftDays clamps, so in the very first supported week the
// result may be the first supported day rather than a true week start.
void TkvCustomCalendarTable::WeekStartOf(const TkvCalendarDateTime& Record, TkvCalendarDateTime& Result) {
  Integer back = ((WeekDayOfRecord(Record) - WeekFirstDay()) % 7 + 7) % 7;
  Result = DecodeValue(ShiftDays(Record, -back));
}

void TkvCustomCalendarTable::WeekStartFromOf(const TkvCalendarDateTime& Record, Integer StartDay,
                                             TkvCalendarDateTime& Result) {
  Result = DecodeValue(WeekStartFrom(EncodeRecord(Record), StartDay));
}

Integer TkvCustomCalendarTable::MonthCount(Integer Year) { return MonthCountIn(-1, Year); }
Integer TkvCustomCalendarTable::YearOfValue(TDateTime Value) { return DecodeValue(Value).Year; }
Integer TkvCustomCalendarTable::YearOfDateRecord(const TkvCalendarDate& Date) { return Date.Year; }
Integer TkvCustomCalendarTable::YearOfRecord(const TkvCalendarDateTime& Record) { return Record.Year; }
Integer TkvCustomCalendarTable::WeekDayOfValue(TDateTime Value) { return DayOfWeek(Value) - 1; }
Integer TkvCustomCalendarTable::WeekDayOfRecord(const TkvCalendarDateTime& Record) {
  return WeekDayOfValue(EncodeRecord(Record));
}
Integer TkvCustomCalendarTable::WeekOfYearValue(TDateTime Value, Integer StartDay, Integer FirstWeekRule) {
  return WeekOfYearRecord(DecodeValue(Value), StartDay, FirstWeekRule);
}
bool TkvCustomCalendarTable::LeapDay(Integer Year, Integer Month, Integer Day) { return LeapDayIn(-1, Year, Month, Day); }
bool TkvCustomCalendarTable::LeapMonth(Integer Year, Integer Month) { return LeapMonthIn(-1, Year, Month); }
bool TkvCustomCalendarTable::LeapYear(Integer Year) { return LeapYearIn(-1, Year); }
bool TkvCustomCalendarTable::YearAllowed(Integer Year) { return YearAllowedIn(-1, Year); }
bool TkvCustomCalendarTable::YearAllowedIn(Integer, Integer Year) {
  return Year >= FirstSupportedYear() && Year <= LastSupportedYear();
}
bool TkvCustomCalendarTable::MonthAllowed(Integer Year, Integer Month) { return MonthAllowedIn(-1, Year, Month); }
bool TkvCustomCalendarTable::MonthAllowedIn(Integer Era, Integer Year, Integer Month) {
  return YearAllowedIn(Era, Year) && Month >= 1 && Month <= MonthCountIn(Era, Year);
}
bool TkvCustomCalendarTable::DayAllowed(Integer Year, Integer Month, Integer Day) {
  return DayAllowedIn(-1, Year, Month, Day);
}
// The checks run from year to month to day, so the month length is asked only for a month the year
// really has.
bool TkvCustomCalendarTable::DayAllowedIn(Integer Era, Integer Year, Integer Month, Integer Day) {
  return MonthAllowedIn(Era, Year, Month) && Day >= 1 && Day <= MonthLengthIn(Era, Year, Month);
}
bool TkvCustomCalendarTable::ValueAllowed(TDateTime Value) {
  TkvCalendarDateTime r = DecodeValue(Value);
  return DayAllowed(r.Year, r.Month, r.Day);
}

TDateTime TkvCustomCalendarTable::EncodeDateRecord(const TkvCalendarDate& Date) {
  TkvCalendarDateTime r;
  r.Era = Date.Era;
  r.Year = Date.Year;
  r.Month = Date.Month;
  r.Day = Date.Day;
  return EncodeRecord(r);
}

TDateTime TkvCustomCalendarTable::EncodeParts(Integer Year, Integer Month, Integer Day) {
  return EncodeFullParts(Year, Month, Day, 0, 0, 0, 0);
}

// The time parts are clamped rather than refused, hour 24 becoming 23, and this has to happen
// before the casts, where 256 would wrap to 0 in a Byte. Date parts go on unclamped for
// EncodeRecord to judge, with the year in the default era.
TDateTime TkvCustomCalendarTable::EncodeFullParts(Integer Year, Integer Month, Integer Day, Integer Hours,
                                                  Integer Minutes, Integer Seconds, Integer Milliseconds) {
  TkvCalendarDateTime r;
  r.Year = Year;
  r.Month = Month;
  r.Day = Day;
  r.Hours = static_cast<Byte>(std::clamp(Hours, 0, 23));
  r.Minutes = static_cast<Byte>(std::clamp(Minutes, 0, 59));
  r.Seconds = static_cast<Byte>(std::clamp(Seconds, 0, 59));
  r.Milliseconds = static_cast<Word>(std::clamp(Milliseconds, 0, 999));
  return EncodeRecord(r);
}

Integer TkvCustomCalendarTable::ParseDay(const String& Text) { return StrToInt(Trim(Text)); }

// Long and short month names of the format settings are tried before a number; the number is
// returned without a range check, which is left to the later validation.
Integer TkvCustomCalendarTable::ParseMonth(Integer, const String& Text) {
  for (int m = 0; m < 12; ++m) {
    if (SameText(Text, FormatSettings.LongMonthNames[m]) || SameText(Text, FormatSettings.ShortMonthNames[m]))
      return m + 1;
  }
  return StrToInt(Trim(Text));
}

// More than two characters are taken literally, so "0024" is year 24. Shorter text is placed in a
// century, by the platform's two-digit maximum for this calendar if there is one.
Integer TkvCustomCalendarTable::ParseYear(const String& Text) {
  String text = Trim(Text);
  Integer n = StrToInt(text);
  if (text.size() > 2) return n;
  DWORD maximum = 0;
  if (CalendarInfoText(LOCALE_USER_DEFAULT, CalendarIdentifier(), CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER, nullptr,
                       0, &maximum) != 0) {
    Integer y = static_cast<Integer>(maximum);
    // The maximum is the last year of a hundred-year window. With 2049, 30 gives 2030 and 49 gives
    // 2049, while 60 gives 2060 less 100, that is 1960.
    return n + (y / 100) * 100 - (y % 100 < n ? 100 : 0);
  }
  // Without the calendar's own maximum: the framework's century window around this year.
  Integer threshold = GregorianYearOf(Date()) - FormatSettings.TwoDigitYearCenturyWindow;
  // The threshold is the first year of the window. In 2025 with a window of 50 it is 1975: 80
  // gives 1980, and 30 gives 1930, which lies before it and moves to 2030. A window of 0 leaves
  // the year in the current century.
  Integer year = n + (threshold / 100) * 100;
  if (FormatSettings.TwoDigitYearCenturyWindow > 0 && year < threshold) year += 100;
  return year;
}

// Era -1 uses the offset of MainEra: Thai year 2567 less 543 is 2024. An index outside the list
// leaves the year unchanged.
Integer TkvCustomCalendarTable::EraYearToGregorian(Integer Year, Integer Era) {
  if (Era == -1) return Year + (MainEra() ? MainEra()->GregorianYearOffset : 0);
  if (Era >= 0 && Era < FEras->GetCount()) return Year + FEras->Era(Era)->GregorianYearOffset;
  return Year;
}

// Value is written only when the answer is True, so callers must not read it after False.
bool TkvCustomCalendarTable::RejectInvalid(const TkvCalendarDateTime& Record, TDateTime& Value) {
  if (DayAllowedIn(Record.Era, Record.Year, Record.Month, Record.Day)) return false;
  Value = FirstSupportedDay();
  return true;
}

// Finds the start s of week 1 and counts whole weeks from it. The week start comes from the
// table's WeekFirstDay, and the record's year is read in the default era.
Integer TkvCustomCalendarTable::LunarWeekOfYear(const TkvCalendarDateTime& Record, Integer FirstWeekRule) {
  Integer rule = EffectiveRule(FirstWeekRule);
  TDateTime yearStart = EncodeParts(Record.Year, 1, 1);
  TDateTime s = std::trunc(WeekStartOfValue(yearStart));
  if (rule == 2 && s < yearStart) s += 7;
  // The first week has four days of the new year if its fourth day, s + 3, is not before the year
  // start. Starting on its fourth week day, the year keeps that week; starting on the fifth, it
  // has three days there and week 1 begins seven days later.
  if (rule == 3 && s + 3 < yearStart) s += 7;
  TDateTime x = std::trunc(EncodeRecord(Record));
  // Days of the last month may already belong to week 1 of the next year. The YearAllowed test
  // matters for the last Hebrew year: EncodeParts answers the first supported day for the year
  // after it, and the comparisons would then hold for any day.
  if (Record.Month == MonthCount(Record.Year)) {
    TDateTime nextYear = EncodeParts(Record.Year + 1, 1, 1);
    TDateTime w = std::trunc(WeekStartOfValue(x));
    if (YearAllowed(Record.Year + 1) && ((rule == 1 && w + 6 >= nextYear) || (rule == 3 && w + 3 >= nextYear))) return 1;
  }
  // Days before week 1 have a difference of -6 to -1, which truncates to 0, so they are numbered 1
  // and not as the last week of the previous year.
  return TruncDiv(static_cast<Integer>(x - s), 7) + 1;
}

// ---- Gregorian ----------------------------------------------------------------------------

TkvGregorianCalendarTable::TkvGregorianCalendarTable() : FDefaultEra(std::make_unique<TkvEra>(-1, 0, 1, 9999, kvNullDate)) {}

TDateTime TkvGregorianCalendarTable::LastSupportedDay() { return 2958465.99999; }
// This is 0100-01-01. Decoding and encoding reach back to 0001-01-01, but arithmetic results are
// clamped to this later day.
TDateTime TkvGregorianCalendarTable::FirstSupportedDay() { return -657434; }

TkvCalendarDateTime TkvGregorianCalendarTable::DecodeValue(TDateTime Value) {
  TkvCalendarDateTime r;
  // Day -693593 is 0001-01-01 and day 2958465 is 9999-12-31; values outside are pulled to these
  // ends instead of being refused.
  Value = std::min(std::max(Value, -693593.0), 2958465.99999);
  Word y, m, d;
  DecodeDate(Value, y, m, d);
  r.Year = y;
  r.Month = m;
  r.Day = d;
  TimeOf(Value, r);
  return r;
}

Integer TkvGregorianCalendarTable::MonthLengthIn(Integer Era, Integer Year, Integer Month) {
  if (Month < 1 || Month > 12) return 0;
  if (Month == 2) return LeapYearIn(Era, Year) ? 29 : 28;
  // Any common year would do here, as February, the one month that depends on the year, is handled
  // above.
  return MonthDayCount(2001, Month);
}

Integer TkvGregorianCalendarTable::YearLengthIn(Integer Era, Integer Year) { return LeapYearIn(Era, Year) ? 366 : 365; }

Integer TkvGregorianCalendarTable::WeekFirstDay() {
  switch (FCalendarType) {
    case CAL_GREGORIAN_ME_FRENCH:
    case CAL_GREGORIAN_XLIT_ENGLISH:
    case CAL_GREGORIAN_XLIT_FRENCH: return 1;
    case CAL_GREGORIAN_ARABIC: return 6;
    default: return 0;
  }
}

// The place of 1 January in its week counts from 0 up; a truncated remainder would be negative
// for tables whose weeks start after Sunday, and those would never have 53 weeks.
Integer TkvGregorianCalendarTable::WholeWeeksInYear(Integer Year) {
  Integer d = ((WeekDayOfValue(EncodeParts(Year, 1, 1)) - WeekFirstDay()) % 7 + 7) % 7;
  // With d days of its first week before 1 January, the year fills 53 weeks once d plus its length
  // reaches 371: 6 + 365 in a common year, 5 + 366 in a leap year.
  return (LeapYear(Year) && d > 4) || d > 5 ? 53 : 52;
}

Integer TkvGregorianCalendarTable::WeekOfYearRecord(const TkvCalendarDateTime& Record, Integer StartDay,
                                                    Integer FirstWeekRule) {
  Integer rule = EffectiveRule(FirstWeekRule);
  Integer year = EraYearToGregorian(Record.Year, Record.Era);
  TDateTime x = std::trunc(GregorianDay(year, Record.Month, Record.Day));
  TDateTime january = GregorianDay(year, 1, 1);
  TDateTime s = WeekStartFrom(january, StartDay);
  if (rule == 2 && s < january) s += 7;
  if (rule == 3 && s + 3 < january) s += 7;
  // A late December week can be week 1 of the next year. Tuesday 31 December 2024 with weeks from
  // Monday and rule 3: the week starts on the 30th, its fourth day is 2 January 2025, so the
  // answer is 1. Rule 2 has no such case, since a week reaching into January is not a full week of
  // the new year.
  if (Record.Month == 12) {
    TDateTime w = WeekStartFrom(x, StartDay);
    Integer wYear = 0;
    if (rule == 1) wYear = GregorianYearOf(w + 6);
    if (rule == 3) wYear = GregorianYearOf(w + 3);
    if (wYear > year) return 1;
  }
  return TruncDiv(static_cast<Integer>(x - s), 7) + 1;
}

bool TkvGregorianCalendarTable::LeapDayIn(Integer Era, Integer Year, Integer Month, Integer Day) {
  return Month == 2 && Day == 29 && LeapYearIn(Era, Year);
}
bool TkvGregorianCalendarTable::LeapMonthIn(Integer Era, Integer Year, Integer Month) {
  return Month == 2 && LeapYearIn(Era, Year);
}
bool TkvGregorianCalendarTable::LeapYearIn(Integer Era, Integer Year) {
  return IsGregorianLeapYear(EraYearToGregorian(Year, Era));
}

// Record.Year must already be Gregorian, because Era is not looked at; the era tables convert it
// before calling this.
TDateTime TkvGregorianCalendarTable::EncodeRecord(const TkvCalendarDateTime& Record) {
  TDateTime day = GregorianDay(Record.Year, Record.Month, Record.Day);
  if (day == kvNullDate) return FirstSupportedDay();
  return WithTime(day, Record);
}

// ---- Japanese and the single-era tables ---------------------------------------------------

// The era that began on 1 May 2019 is here too, and it is the default: with the eras up to 1989
// alone, every day since would be named in an era that has ended, with a wrong year.
TkvJapaneseCalendarTable::TkvJapaneseCalendarTable() {
  // Keep the eras in ascending order with the current one last: EraIndexAt depends on the order
  // and MainEra takes the last entry. The offset is the Gregorian year before era year 1, so 2018
  // + 1 is 2019, and 7981 is the last year because 2018 + 7981 is 9999.
  Eras()->Add(new TkvEra(1, 1867, 1, 45, EncodeDate(1868, 9, 8)));
  Eras()->Add(new TkvEra(2, 1911, 1, 15, EncodeDate(1912, 7, 30)));
  Eras()->Add(new TkvEra(3, 1925, 1, 64, EncodeDate(1926, 12, 25)));
  Eras()->Add(new TkvEra(4, 1988, 1, 31, EncodeDate(1989, 1, 8)));
  Eras()->Add(new TkvEra(5, 2018, 1, 7981, EncodeDate(2019, 5, 1)));
}

TkvJapaneseCalendarTable::TkvJapaneseCalendarTable(SingleEra, Integer Number, Integer Offset, Integer FirstYear,
                                                   Integer LastYear, TDateTime FirstDay) {
  Eras()->Add(new TkvEra(Number, Offset, FirstYear, LastYear, FirstDay));
}

// Needs at least one era in the list, which both constructors add.
TkvEra* TkvJapaneseCalendarTable::MainEra() { return Eras()->Era(Eras()->GetCount() - 1); }
TDateTime TkvJapaneseCalendarTable::FirstSupportedDay() { return Eras()->Era(0)->FirstDay; }
Integer TkvJapaneseCalendarTable::LastSupportedYear() { return MainEra()->LastYear; }
Integer TkvJapaneseCalendarTable::FirstSupportedYear() { return MainEra()->FirstYear; }

TkvCalendarDateTime TkvJapaneseCalendarTable::DecodeValue(TDateTime Value) {
  TkvCalendarDateTime r = TkvGregorianCalendarTable::DecodeValue(Value);
  r.Era = EraIndexAt(r.Year, r.Month, r.Day);
  // A day before the first era has no index, and its year is counted from the default era: 1860
  // becomes -158. Validation refuses such a year, so month and year shifts from it give the first
  // supported day.
  TkvEra* era = r.Era >= 0 ? Eras()->Era(r.Era) : MainEra();
  r.Year -= era->GregorianYearOffset;
  return r;
}

TDateTime TkvJapaneseCalendarTable::EncodeRecord(const TkvCalendarDateTime& Record) {
  TDateTime value;
  // The check has to see the era year, since the month length check adds the era offset itself; a
  // year converted beforehand would have it added twice.
  if (RejectInvalid(Record, value)) return value;
  TkvCalendarDateTime r = Record;
  r.Year = EraYearToGregorian(Record.Year, Record.Era);
  return TkvGregorianCalendarTable::EncodeRecord(r);
}

// For these three tables, first and last year plus offset span the Gregorian years the calendar
// covers: Taiwan 1912 to 9999, Korea and Thailand 1 to 9999.
TkvTaiwanCalendarTable::TkvTaiwanCalendarTable()
    : TkvJapaneseCalendarTable(SingleEra{}, 1, 1911, 1, 8088, EncodeDate(1912, 1, 1)) {}
TkvKoreanCalendarTable::TkvKoreanCalendarTable()
    : TkvJapaneseCalendarTable(SingleEra{}, 0, -2333, 2334, 12332, EncodeDate(1, 1, 1)) {}
TkvThaiCalendarTable::TkvThaiCalendarTable()
    : TkvJapaneseCalendarTable(SingleEra{}, 0, -543, 544, 10542, EncodeDate(1, 1, 1)) {}

// ---- Hijri --------------------------------------------------------------------------------

TkvHijriCalendarTable::TkvHijriCalendarTable() : FDefaultEra(std::make_unique<TkvEra>(-1, 0, 1, 9999, kvNullDate)) {}

TDateTime TkvHijriCalendarTable::LastSupportedDay() { return 2958465.99999; }
// The day the day count makes 1 Muharram 1: the two days before it would decode to day -1 and
// day 0, no date at all, and the first supported day has to be a valid one.
TDateTime TkvHijriCalendarTable::FirstSupportedDay() { return EncodeDate(622, 7, 18); }

TkvCalendarDateTime TkvHijriCalendarTable::DecodeValue(TDateTime Value) {
  ClampDate(Value);  // before the first day the count gives negative years and days
  TkvCalendarDateTime r;
  Integer n = static_cast<Integer>(std::trunc(Value - FirstGregorianDay() + 1)) - kHijriDayBase;
  // Here n is the day count from 1 Muharram 1, which is 1. Dividing by the average year length
  // gives an estimate that can be a year too high near a year's end; the steps below correct it.
  Integer year = static_cast<Integer>((30LL * n) / 10631) + 1;
  // These three lines take off the days of the completed years: 354 for each, 11 leap days for
  // each full cycle, and the leap days of the current cycle. EncodeRecord adds the same three
  // terms, so the two must change together.
  n -= (year - 1) * 354;
  n -= ((year - 1) / 30) * 11;
  n -= HijriLeapsBefore((year - 1) % 30);
  Integer month = 1;
  while (n > MonthLengthIn(-1, year, month)) {
    n -= MonthLengthIn(-1, year, month);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  // Reached when the estimate was a year too high. Count 709 is the last day of year 2 (354 +
  // 355), but the estimate says year 3 and leaves n = 709 - 708 - 1 = 0; going back to month 12 of
  // year 2, with 30 days, gives day 30.
  if (n <= 0) {
    --year;
    month = 12;
    n += MonthLengthIn(-1, year, month);
  }
  r.Year = year;
  r.Month = month;
  r.Day = n;
  TimeOf(Value, r);
  return r;
}

// Odd months have 30 days and even ones 29, except month 12, which gets its thirtieth day in a
// leap year.
Integer TkvHijriCalendarTable::MonthLengthIn(Integer Era, Integer Year, Integer Month) {
  if (Month < 1 || Month > 12) return 0;
  if (LeapMonthIn(Era, Year, Month)) return 30;
  return Month % 2 == 0 ? 29 : 30;
}

Integer TkvHijriCalendarTable::YearLengthIn(Integer Era, Integer Year) { return LeapYearIn(Era, Year) ? 355 : 354; }

// The start day passed in is ignored; weeks run from the table's WeekFirstDay, here Saturday.
Integer TkvHijriCalendarTable::WeekOfYearRecord(const TkvCalendarDateTime& Record, Integer, Integer FirstWeekRule) {
  return LunarWeekOfYear(Record, FirstWeekRule);
}

bool TkvHijriCalendarTable::LeapDayIn(Integer Era, Integer Year, Integer Month, Integer Day) {
  return Day == 30 && LeapMonthIn(Era, Year, Month);
}
bool TkvHijriCalendarTable::LeapMonthIn(Integer Era, Integer Year, Integer Month) {
  return Month == 12 && LeapYearIn(Era, Year);
}
bool TkvHijriCalendarTable::LeapYearIn(Integer, Integer Year) { return IsHijriLeap(Year); }

// Every record is counted, a day beyond its month's length running on into the next month.
TDateTime TkvHijriCalendarTable::EncodeRecord(const TkvCalendarDateTime& Record) {
  Integer y = Record.Year - 1;
  // DayInYearOf counts from 1 and kHijriDayBase is the day before the first, so year 1, month 1,
  // day 1 gives day number 227014. Adding the first Gregorian day and taking off 1 turns that
  // number into a TDateTime.
  TDateTime day = static_cast<TDateTime>(y) * 354 + kHijriDayBase + (y / 30) * 11 + HijriLeapsBefore(y % 30) +
                  DayInYearOf(Record) + FirstGregorianDay() - 1;
  return WithTime(day, Record);
}

// The calendar's own month names come first; the names in the format settings and plain numbers
// are the fallback.
Integer TkvHijriCalendarTable::ParseMonth(Integer Year, const String& Text) {
  for (Integer m = 1; m <= 12; ++m) {
    if (SameText(Text, CalendarMonthNameOf(Year, m, this))) return m;
  }
  return TkvCustomCalendarTable::ParseMonth(Year, Text);
}

// ---- Hebrew -------------------------------------------------------------------------------

namespace {

struct HebrewDay {
  Integer Month;
  Integer Day;
};

// The year must lie in 1583..2239, as the index is not checked; DecodeValue ensures it by clamping
// and EncodeRecord by rejecting invalid records. Most codes are a day of month 4. That month has
// 29 days in each year type, which leaves 0 and 30 to 33 free for dates in months 3 and 5.
HebrewDay JanuaryDay(Integer GregorianYear) {
  Integer code = kvHebrewYearTable[GregorianYear - kHebrewFirstGregorianYear][0];
  switch (code) {
    case 0: return {5, 1};
    case 31: return {5, 2};
    case 32: return {5, 3};
    case 33: return {3, 29};
    case 30: return {3, 30};
    default: return {4, code};
  }
}

}  // namespace

TkvHebrewCalendarTable::TkvHebrewCalendarTable() : FDefaultEra(std::make_unique<TkvEra>(-1, 0, 1, 9999, kvNullDate)) {}

TDateTime TkvHebrewCalendarTable::FirstSupportedDay() { return EncodeDate(1583, 1, 1); }
TDateTime TkvHebrewCalendarTable::LastSupportedDay() { return EncodeDate(2239, 9, 29) + EncodeTime(23, 59, 59, 999); }

// The 0 for years outside the table makes month and year lengths 0 and the year a common one, so
// validation fails there without reading past the table.
Integer TkvHebrewCalendarTable::YearType(Integer Year) {
  Integer g = Year - kHebrewYearDelta;
  if (g < kHebrewFirstGregorianYear || g > kHebrewLastGregorianYear) return 0;
  return kvHebrewYearTable[g - kHebrewFirstGregorianYear][1];
}

Integer TkvHebrewCalendarTable::MonthCountIn(Integer Era, Integer Year) { return LeapYearIn(Era, Year) ? 13 : 12; }

Integer TkvHebrewCalendarTable::MonthLengthIn(Integer, Integer Year, Integer Month) {
  Integer type = YearType(Year);
  if (type == 0 || Month < 1 || Month > 13) return 0;
  return kHebrewMonthLengths[type - 1][Month - 1];
}

// A leap year has the length of its common counterpart plus Adar I: 383, 384 or 385 days, as
// its months add up; counting every leap year as 383 would lose a day or two of types 5 and 6.
Integer TkvHebrewCalendarTable::YearLengthIn(Integer, Integer Year) {
  Integer type = YearType(Year);
  if (type == 0) return 0;
  Integer common = type == 2 || type == 5 ? 354 : type == 3 || type == 6 ? 355 : 353;
  return common + (type > 3 ? 30 : 0);
}

Integer TkvHebrewCalendarTable::WeekOfYearRecord(const TkvCalendarDateTime& Record, Integer, Integer FirstWeekRule) {
  return LunarWeekOfYear(Record, FirstWeekRule);
}

// Each valid day of the leap month counts as a leap day here, whereas the Gregorian and Hijri
// tables have a single one.
bool TkvHebrewCalendarTable::LeapDayIn(Integer Era, Integer Year, Integer Month, Integer Day) {
  return DayAllowedIn(Era, Year, Month, Day) && LeapMonthIn(Era, Year, Month);
}
bool TkvHebrewCalendarTable::LeapMonthIn(Integer Era, Integer Year, Integer Month) {
  return MonthAllowedIn(Era, Year, Month) && LeapYearIn(Era, Year) && Month == 7;
}
bool TkvHebrewCalendarTable::LeapYearIn(Integer, Integer Year) { return YearType(Year) > 3; }

TkvCalendarDateTime TkvHebrewCalendarTable::DecodeValue(TDateTime Value) {
  ClampDate(Value);
  Integer year = GregorianYearOf(Value) + kHebrewYearDelta;
  // 1 Tishrei of that year: 1 January of the Gregorian year less the days before its Hebrew date.
  HebrewDay january = JanuaryDay(year - kHebrewYearDelta);
  TkvCalendarDateTime first;
  first.Year = year;
  first.Month = january.Month;
  first.Day = january.Day;
  // The result is the 0-based day of the Hebrew year. If 1 January is day 20 of month 4 in a type
  // 1 year, it is day 30 + 29 + 29 + 20 = 108 and has offset 107; taking off the three months
  // leaves 19, which is day 20 again.
  Integer offset = static_cast<Integer>(std::trunc(Value) - EncodeDate(static_cast<Word>(year - kHebrewYearDelta), 1, 1)) +
                   DayInYearOf(first) - 1;
  Integer month = 1;
  // Days after the Hebrew new year run past the last month and carry into the next year. The test
  // for a positive length ends the loop outside the table, where lengths of 0 would never reduce
  // the offset.
  while (offset >= MonthLengthIn(-1, year, month) && MonthLengthIn(-1, year, month) > 0) {
    offset -= MonthLengthIn(-1, year, month);
    if (++month > MonthCount(year)) {
      month = 1;
      ++year;
    }
  }
  TkvCalendarDateTime r;
  r.Year = year;
  r.Month = month;
  r.Day = offset + 1;
  TimeOf(Value, r);
  return r;
}

TDateTime TkvHebrewCalendarTable::EncodeRecord(const TkvCalendarDateTime& Record) {
  TDateTime value;
  if (RejectInvalid(Record, value)) return value;
  Integer g = Record.Year - kHebrewYearDelta;
  HebrewDay january = JanuaryDay(g);
  // Copying the record keeps its year, so both day counts below use the same month lengths.
  TkvCalendarDateTime first = Record;
  first.Month = january.Month;
  first.Day = january.Day;
  // Moves from 1 January by the distance between the two dates within the Hebrew year. If 1
  // January is day 108 of it, month 1, day 1 lies 107 days earlier, in the previous Gregorian
  // year.
  TDateTime day = EncodeDate(static_cast<Word>(g), 1, 1) + DayInYearOf(Record) - DayInYearOf(first);
  return WithTime(day, Record);
}

// Reads the text as UTF-8 bytes and skips whatever is not one of the 27 letters, so quotation
// marks inside a numeral do no harm: tet and vav give 9 + 6 = 15. A text without such letters
// gives 0, which the parsers below take to mean that it is no numeral.
Integer HebrewNumeralValue(const String& Text) {
  // Letters U+05D0..U+05EA; finals (kaf, mem, nun, pe, tsadi) count as their letters.
  static const Integer kValues[27] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,  20,  20,  30, 40,
                                      40, 50, 50, 60, 70, 80, 80, 90, 90, 100, 200, 300, 400};
  Integer sum = 0;
  for (size_t i = 0; i + 1 < Text.size(); ++i) {
    auto lead = static_cast<unsigned char>(Text[i]);
    auto trail = static_cast<unsigned char>(Text[i + 1]);
    if (lead != 0xD7 || trail < 0x90 || trail > 0xAA) continue;
    sum += kValues[trail - 0x90];
    // Steps over the second byte of the letter just counted.
    ++i;
  }
  return sum;
}

// A day that is no Hebrew numeral is read as a plain number: the two-digit year rule would make a
// day "15" the day 2015.
Integer TkvHebrewCalendarTable::ParseDay(const String& Text) {
  Integer value = HebrewNumeralValue(Text);
  return value != 0 ? value : TkvCustomCalendarTable::ParseDay(Text);
}

// Hebrew years are commonly written without their thousands, so letters worth 784 mean 5784.
// Digits follow the general rule, including its two-digit window.
Integer TkvHebrewCalendarTable::ParseYear(const String& Text) {
  Integer value = HebrewNumeralValue(Text);
  return value != 0 ? value + 5000 : TkvCustomCalendarTable::ParseYear(Text);
}

Integer TkvHebrewCalendarTable::ParseMonth(Integer Year, const String& Text) {
  Integer value = HebrewNumeralValue(Text);
  // Letters whose sum is no month of that year go on to the name comparison: the four letters of
  // Nisan add up to 170.
  if (value != 0 && MonthAllowed(Year, value)) return value;
  // A month may also be written as the locale writes its number as a day, month 13 of a common
  // year too: the date made of it is then refused as invalid, not the text as no number.
  for (Integer m = 1; m <= 13; ++m) {
    if (SameText(Text, CalendarMonthNameOf(Year, m, this)) || SameText(Text, CalendarDayNumberText(m, this))) return m;
  }
  return TkvCustomCalendarTable::ParseMonth(Year, Text);
}
