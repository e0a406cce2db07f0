/*
 * Turns dates into text and typed text into dates for the locale's calendar, with small month, day
 * and week helpers beside them. Typed text enters through SmartTextToDateTime or TextToDateTime:
 * under a Gregorian locale CleanDateText prepares it for the run-time library's parser, under
 * another one CalendarTextToDateTime splits it by the locale's short date format. Display text
 * leaves through DateTimeToDisplayText, which chooses between the format controller, the platform
 * and FormatSettings. FormatSettings and the controller are shared state that is read here and not
 * changed. kvNullDate stands for no date in both directions.
 */
#include "toolkit/editors/kvDateUtils.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "gdi/LogFont.h"
#include "gdi/Modules.h"
#include "rtl/SysUtils.h"
#include "rtl/UnicodeCase.h"
#include "rtl/Variants.h"
#include "toolkit/editors/kvFormats.h"
#include "user/DateTimeFormat.h"
#include "user/SystemInfo.h"

namespace {

// Reads one text setting of the thread's locale; Default comes back when the platform call gives
// nothing.
String LocaleText(LCTYPE Type, const String& Default) {
  char buffer[256];
  return GetLocaleInfo(GetThreadLocale(), Type, buffer, sizeof buffer) > 0 ? String(buffer) : Default;
}

// Typed dates lie in years 1..9999 (and so well inside the value range the editors keep).
bool InTypedRange(TDateTime Value) { return Value >= -693593 && Value < 2958466; }

// The table to use: the caller's, or the locale's for the length of the call.
class TableOrLocale {
 public:
  explicit TableOrLocale(TkvCustomCalendarTable* Table) : FTable(Table) {
    if (!FTable) {
      FOwned = LocaleCalendarTable();
      FTable = FOwned.get();
    }
  }
  TkvCustomCalendarTable* operator->() const { return FTable; }
  TkvCustomCalendarTable* Get() const { return FTable; }

 private:
  // Either the caller's table, which is not owned, or the one held by FOwned. A locale table
  // reached through Get() lives no longer than this object.
  TkvCustomCalendarTable* FTable;
  std::unique_ptr<TkvCustomCalendarTable> FOwned;
};

// Day 1 of the value's month in the table's calendar.
TDateTime MonthStart(TkvCustomCalendarTable* Table, TDateTime Value) {
  // Goes through the table's own decode and encode because its months need not begin where
  // Gregorian ones do. Clearing the time as well gives every moment of a month the same result.
  TkvCalendarDateTime r = Table->DecodeValue(Value);
  r.Day = 1;
  r.Hours = r.Minutes = r.Seconds = 0;
  r.Milliseconds = 0;
  return Table->EncodeRecord(r);
}

// Inserts the year letter twice more after a two-letter year, so "yy" reads "yyyy".
String WithFourDigitYear(String Format) {
  // The search runs on a lower-cased copy while the letter inserted comes from Format itself, so
  // "YY" grows to "YYYY". For "dd.mm.yy" the pair is found at 6 and two letters go in at 8, giving
  // "dd.mm.yyyy". A format with three or more year letters in a row is left alone.
  String lower = LowerCase(Format);
  size_t at = lower.find("yy");
  if (at != String::npos && lower.find("yyy") == String::npos) Format.insert(at + 2, 2, Format[at]);
  return Format;
}

}  // namespace

// ---- Calendar choice and texts ------------------------------------------------------------

std::unique_ptr<TkvCustomCalendarTable> CalendarTableForType(Integer CalendarType) {
  switch (CalendarType) {
    case CAL_JAPAN: return std::make_unique<TkvJapaneseCalendarTable>();
    case CAL_TAIWAN: return std::make_unique<TkvTaiwanCalendarTable>();
    case CAL_KOREA: return std::make_unique<TkvKoreanCalendarTable>();
    case CAL_HIJRI: return std::make_unique<TkvHijriCalendarTable>();
    case CAL_THAI: return std::make_unique<TkvThaiCalendarTable>();
    case CAL_HEBREW: return std::make_unique<TkvHebrewCalendarTable>();
    default: {
      auto table = std::make_unique<TkvGregorianCalendarTable>();
      bool gregorian = CalendarType == CAL_GREGORIAN || CalendarType == CAL_GREGORIAN_US ||
                       (CalendarType >= CAL_GREGORIAN_ME_FRENCH && CalendarType <= CAL_GREGORIAN_XLIT_FRENCH);
      // The Gregorian variants share one table class, so the exact type is kept in the table; an
      // unknown type becomes plain CAL_GREGORIAN.
      table->SetCalendarType(gregorian ? CalendarType : CAL_GREGORIAN);
      return table;
    }
  }
}

Integer LocaleCalendarType() {
  DWORD type = CAL_GREGORIAN;
  // LOCALE_RETURN_NUMBER makes the platform write a binary DWORD in place of digits, hence the
  // cast and the size of the variable. The type is set again on failure, so the result does not
  // depend on what the call left in it.
  if (!GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_ICALENDARTYPE | LOCALE_RETURN_NUMBER, reinterpret_cast<char*>(&type),
                     sizeof type))
    type = CAL_GREGORIAN;
  return static_cast<Integer>(type);
}

std::unique_ptr<TkvCustomCalendarTable> LocaleCalendarTable() { return CalendarTableForType(LocaleCalendarType()); }

bool IsGregorianCalendar(TkvCustomCalendarTable* Table) {
  // With a null Table the question is about the user's locale, which is how the text conversions
  // below choose their branch.
  TableOrLocale table(Table);
  Integer id = table->CalendarIdentifier();
  return id == CAL_GREGORIAN || id == CAL_GREGORIAN_US || (id >= CAL_GREGORIAN_ME_FRENCH && id <= CAL_GREGORIAN_XLIT_FRENCH);
}

// Formats the date part through the platform. An empty Format is passed as null, which selects the
// locale's own date format. On failure Text is emptied and False returned, so callers can fall
// back to FormatSettings or the calendar table; the platform refuses dates before 1601, for
// example.
bool LocaleDateText(DWORD Flags, const String& Format, TDateTime Value, String& Text) {
  char buffer[256];
  SYSTEMTIME time = DateTimeToSystemTime(Value);
  if (GetDateFormatA(GetThreadLocale(), Flags, &time, Format.empty() ? nullptr : Format.c_str(), buffer,
                     sizeof buffer) > 0) {
    Text = buffer;
    return true;
  }
  Text.clear();
  return false;
}

Integer CalendarInfoText(LCID Locale, Integer Calendar, DWORD InfoType, char* Buffer, Integer Size, DWORD* Number) {
  using TGetCalendarInfo = int (*)(LCID, DWORD, DWORD, char*, int, DWORD*);
  // The entry point is looked up at run time, so its absence shows as a result of 0, the same as a
  // failed call, and callers need one test for both. FreeLibrary has to follow the call, as it
  // gives back the reference that keeps the entry valid.
  HMODULE kernel = LoadLibrary("Kernel32");
  if (!kernel) return 0;
  auto entry = reinterpret_cast<TGetCalendarInfo>(GetProcAddress(kernel, "GetCalendarInfoA"));
  Integer result = entry ? entry(Locale, static_cast<DWORD>(Calendar), InfoType, Buffer, Size, Number) : 0;
  FreeLibrary(kernel);
  return result;
}

String LocaleShortDateFormat() { return LocaleText(LOCALE_SSHORTDATE, FormatSettings.ShortDateFormat); }

String CalendarMonthName(TkvCustomCalendarTable* Table, TDateTime Value) {
  TableOrLocale table(Table);
  String text;
  if (LocaleDateText(0, "MMMM", MonthStart(table.Get(), Value), text)) return text;
  Integer month = table->DecodeValue(Value).Month;
  // LongMonthNames has twelve entries, while a calendar may count a thirteenth month; such a month
  // gives an empty text instead of reading past the array.
  return month >= 1 && month <= 12 ? FormatSettings.LongMonthNames[month - 1] : String();
}

String CalendarMonthNameOf(Integer Year, Integer Month, TkvCustomCalendarTable* Table) {
  TableOrLocale table(Table);
  // Asked before encoding, so a month the calendar lacks in that year gives an empty text and
  // never reaches EncodeParts.
  if (!table->MonthAllowed(Year, Month)) return "";
  // Hands on the table already resolved, not the argument, so a null Table does not lead to a
  // second locale table.
  return CalendarMonthName(table.Get(), table->EncodeParts(Year, Month, 1));
}

String CalendarDateText(TkvCustomCalendarTable* Table, TDateTime Value) {
  TableOrLocale table(Table);
  char format[80];
  String text;
  // The calendar's year-month pattern is itself used as the format for Value. When either the
  // pattern or the formatting fails, the text is put together from the month name and the year.
  if (CalendarInfoText(LOCALE_USER_DEFAULT, table->CalendarIdentifier(), CAL_SYEARMONTH, format, sizeof format,
                       nullptr) > 0 &&
      LocaleDateText(0, format, Value, text))
    return text;
  TkvCalendarDateTime r = table->DecodeValue(Value);
  return CalendarMonthNameOf(r.Year, r.Month, table.Get()) + " " + CalendarYearText(table.Get(), Value);
}

String CalendarYearText(TkvCustomCalendarTable* Table, TDateTime Value) {
  TableOrLocale table(Table);
  String text;
  if (LocaleDateText(0, "yyyy", MonthStart(table.Get(), Value), text)) return text;
  return IntToStr(table->YearOfValue(Value));
}

String CalendarDateTimeText(TDateTime Value) {
  String text;
  LocaleDateText(0, LocaleShortDateFormat(), Value, text);
  if (TimePartOf(Value) > 0) text += " " + TimeToStr(Value);
  return text;
}

String CalendarDayText(TDateTime Value) {
  String text;
  if (LocaleDateText(0, "d", Value, text)) return text;
  // A copy is altered, so the shared FormatSettings keeps its short date format.
  TFormatSettings settings = FormatSettings;
  settings.ShortDateFormat = "d";
  return DateToStr(Value, settings);
}

String CalendarDayNumberText(Integer Day, TkvCustomCalendarTable* Table) {
  TableOrLocale table(Table);
  // Only the day number matters, but formatting needs a full date, so the day is placed in the
  // first month of the table's first supported year.
  return CalendarDayText(table->EncodeParts(table->FirstSupportedYear(), 1, Day));
}

String ShortDayNameText(Integer Day, Byte CharSet) {
  if (Day < 1 || Day > 7) return "";
  // The low byte of GetVersion is the major version; the shortest day names exist from version 6
  // on, and older systems supply the abbreviated ones.
  bool shortest = (GetVersion() & 0xFF) >= 6;
  // The seven constants are consecutive and the platform starts them at Monday, so Day 1 reads
  // Monday's name and Day 7 Sunday's.
  String name = LocaleText((shortest ? LOCALE_SSHORTESTDAYNAME1 : LOCALE_SABBREVDAYNAME1) + static_cast<LCTYPE>(Day - 1), "");
  if (name.empty()) return "";
  if (CharSet == DEFAULT_CHARSET) CharSet = ANSI_CHARSET;
  // In these character sets the last character is taken. Chinese day names, for one, begin alike
  // and differ at the end, so their first character would not tell the days apart.
  bool last = CharSet == GB2312_CHARSET || CharSet == CHINESEBIG5_CHARSET || CharSet == ARABIC_CHARSET;
  // Whole characters: a UTF-8 sequence is never cut.
  std::vector<size_t> starts;
  for (size_t pos = 0; pos < name.size();) {
    starts.push_back(pos);
    Utf8Decode(name, pos);
  }
  // The name is not empty here, so starts holds at least one position. "Mon" has starts 0, 1, 2
  // and yields "M", or "n" when the last character is wanted.
  size_t from = last ? starts.back() : 0;
  size_t to = last ? name.size() : (starts.size() > 1 ? starts[1] : name.size());
  return name.substr(from, to - from);
}

// ---- Smart words and conversions ----------------------------------------------------------

std::vector<String> SmartDateWords() {
  // The order of the words is a contract with SmartTextToDate, which picks its calculation by the
  // index of the word. The resource identifiers must therefore stay consecutive and in this order.
  std::vector<String> words;
  words.reserve(kvSmartWordCount);
  for (Integer i = 0; i < kvSmartWordCount; ++i) words.push_back(ResourceStringText(skvSmartWordFirst + i));
  return words;
}

bool SmartTextToDate(const String& Text, TDateTime& Value) {
  std::vector<String> words = SmartDateWords();
  // Sorts indexes, not the words, because the index found decides the meaning below.
  std::vector<Integer> order(words.size());
  std::iota(order.begin(), order.end(), 0);
  // Longest first, so "tomorrow" is not taken for a shorter word; ties in reverse text order.
  std::stable_sort(order.begin(), order.end(), [&](Integer a, Integer b) {
    if (words[a].size() != words[b].size()) return words[a].size() > words[b].size();
    return AnsiCompareText(words[a], words[b]) > 0;
  });
  Integer index = -1;
  for (Integer i : order) {
    const String& word = words[i];
    if (!word.empty() && Text.size() >= word.size() && AnsiSameText(Text.substr(0, word.size()), word)) {
      index = i;
      break;
    }
  }
  if (index < 0) return false;
  TDateTime today = Date();
  // Today is also the result for word 0 and for any index without a branch below.
  TDateTime result = today;
  Word year, month, day;
  DecodeDate(today, year, month, day);
  if (index == 1) {
    result = today - 1;
  } else if (index == 2) {
    result = today + 1;
  } else if (index >= 3 && index <= 9) {
    // Next such weekday, today included. DayOfWeek counts Sunday as 1: for word 4 on a Friday, d =
    // 2 - 6 = -4, which becomes +3 and lands on Monday.
    Integer d = (index - 2) - DayOfWeek(today);
    result = today + (d < 0 ? d + 7 : d);
  } else if (index >= 10 && index <= 16) {
    // A day of the current week, counted from the controller's first weekday: word 10 is that
    // first day, word 16 the last.
    result = today - WeekDayIndex(today) + (index - 10);
  } else if (index == 17) {
    result = EncodeDate(year, month, 1);
  } else if (index == 18) {
    result = EncodeDate(year, month, static_cast<Word>(MonthDayCount(year, month)));
  } else if (index == 19) {
    result = Now();
  }
  // What follows the word may be a signed count of days, as in "today+3" or "today - 3". A
  // remainder that is not a sign and a number is ignored and the word's own date stands.
  String rest = Trim(Text.substr(words[index].size()));
  if (rest.size() >= 2 && (rest[0] == '+' || rest[0] == '-')) {
    Int64 offset = 0;
    if (TryStrToInt64(Trim(rest.substr(1)), offset)) result += rest[0] == '+' ? offset : -offset;
  }
  // An offset keeps to the dates a typed text may give.
  if (!InTypedRange(result)) return false;
  Value = result;
  return true;
}

bool SmartTextToDateTime(const String& Text, TDateTime& Value) {
  String text = Trim(Text);
  // Empty text leaves Value as it was, unlike the later failures, which set it to kvNullDate.
  if (text.empty()) return false;
  try {
    if (IsGregorianCalendar()) {
      // Smart words are tried first and only under a Gregorian locale; text without one goes on to
      // ordinary parsing.
      if (SmartTextToDate(text, Value)) return true;
      TkvFormatController* controller = TheFormatController();
      CleanDateText(text, !(controller && controller->UseFrameworkFormats()));
      TDateTime value = VarToDateTime(Variant(text));
      if (!InTypedRange(value)) {
        Value = kvNullDate;
        return false;
      }
      Value = value;
      return true;
    }
    Value = CalendarTextToDateTime(text);
    return true;
  } catch (const Exception&) {
    Value = kvNullDate;
    return false;
  }
}

bool TextToDateTime(const String& Text, bool VariantMode, TDateTime& Value) {
  Value = kvNullDate;
  try {
    if (IsGregorianCalendar()) {
      String text = Text;
      CleanDateText(text, VariantMode);
      // VariantMode must be the same for cleaning and parsing, because CleanDateText keeps the
      // separators and am/pm marks of the parser that follows. No smart words and no year range
      // apply in this function.
      Value = VariantMode ? VarToDateTime(Variant(text)) : StrToDateTime(text);
    } else {
      Value = CalendarTextToDateTime(Text);
    }
    return true;
  } catch (const Exception&) {
    Value = kvNullDate;
    return false;
  }
}

void CleanDateText(String& Text, bool VariantMode) {
  std::vector<String> keep;
  String dateSeparator = String(1, FormatSettings.DateSeparator);
  if (VariantMode) {
    dateSeparator = LocaleText(LOCALE_SDATE, "/").substr(0, 1);
    // Literals equal to a separator or an am/pm mark carry meaning for the parser and must survive
    // the blanking below. Both sides are trimmed and upper-cased so that the comparison ignores
    // case.
    keep = {dateSeparator, LocaleText(LOCALE_STIME, ":").substr(0, 1), LocaleText(LOCALE_S1159, "am"),
            LocaleText(LOCALE_S2359, "pm")};
  } else {
    keep = {dateSeparator, String(1, FormatSettings.TimeSeparator), FormatSettings.TimeAMString,
            FormatSettings.TimePMString};
  }
  for (String& k : keep) k = Utf8UpperCase(Trim(k));
  if (TkvFormatController* controller = TheFormatController()) {
    for (const TkvDateTimeFormatInfo* info : {&controller->DateFormatInfo(), &controller->TimeFormatInfo()}) {
      for (const TkvDateTimeFormatItem& item : info->Items) {
        if (item.Kind != kvdfLiteral) continue;
        String literal = Utf8UpperCase(Trim(item.Text));
        if (literal.empty() || std::find(keep.begin(), keep.end(), literal) != keep.end()) continue;
        // Upper-casing keeps byte lengths, so places found in the upper-cased text hold in Text.
        String upper = Utf8UpperCase(Text);
        for (size_t at = upper.find(literal); at != String::npos; at = upper.find(literal, at + literal.size())) {
          // Blanked with as many spaces as the literal has bytes, in both strings, so later
          // positions still agree.
          Text.replace(at, literal.size(), literal.size(), ' ');
          upper.replace(at, literal.size(), literal.size(), ' ');
        }
      }
    }
  }
  Text = Trim(Text);
  // Reduces each run of blanks to one. After an erase the index stays, since the next character
  // has moved into its place; the ends need no check because the text is already trimmed.
  for (size_t i = 1; i + 1 < Text.size();) {
    if (static_cast<unsigned char>(Text[i]) <= ' ' && static_cast<unsigned char>(Text[i + 1]) <= ' ') Text.erase(i, 1);
    else ++i;
  }
  if (VariantMode && !dateSeparator.empty() && dateSeparator != " ") {
    // In this mode the date parts go to the variant parser separated by spaces: with "/" as
    // separator, "3/4/2020" becomes "3 4 2020".
    for (char& c : Text) {
      if (c == dateSeparator[0]) c = ' ';
    }
  }
}

// Parses by the locale's short date format: an optional era, three date parts in the format's
// order, then an optional time. There is no failure result; exceptions pass to the caller, and
// both callers here turn them into kvNullDate and False.
TDateTime CalendarTextToDateTime(const String& Text) {
  std::unique_ptr<TkvCustomCalendarTable> table = LocaleCalendarTable();
  String format = LocaleShortDateFormat();
  Char separator = FormatSettings.DateSeparator;
  String text = Text;
  size_t pos = 0;
  Integer offset = 0;
  // A format that begins with the era letter means the text may begin with an era, so everything
  // before the first digit is taken as its name and reading goes on from that digit.
  if (!format.empty() && (format[0] == 'g' || format[0] == 'G')) {
    size_t digit = text.find_first_of("0123456789");
    String eraName = Trim(text.substr(0, digit));
    for (Integer i = 0; i < table->Eras()->GetCount(); ++i) {
      // The platform has no era names of its own: an era is named by its number.
      if (!eraName.empty() && IntToStr(table->Eras()->Era(i)->Number).find(eraName) != String::npos) {
        offset = table->Eras()->Era(i)->GregorianYearOffset;
        break;
      }
    }
    pos = digit == String::npos ? text.size() : digit;
  } else if (LowerCase(format).find('e') != String::npos && table->Eras()->GetCount() > 0) {
    offset = table->Eras()->Era(0)->GregorianYearOffset;
  }
  // Takes the text up to the delimiter and moves pos past it. Without a delimiter it takes all
  // that is left, and further calls return empty parts.
  auto readPart = [&](char until) {
    size_t end = text.find(until, pos);
    String part = Trim(text.substr(pos, end == String::npos ? String::npos : end - pos));
    pos = end == String::npos ? text.size() : end + 1;
    return part;
  };
  String lower = LowerCase(format);
  size_t d = lower.find('d'), y = lower.find_first_of("ey"), m = lower.find('m');
  // The letter that comes first in the format decides the order: "dd.mm.yyyy" is day first,
  // "yyyy/mm/dd" year first, and "m/d/yyyy" falls to month first.
  size_t firstLetter = std::min({d, y, m});
  const bool dayFirst = firstLetter == d && d != String::npos;
  const bool yearFirst = !dayFirst && firstLetter == y && y != String::npos;
  // Day-month-year and year-month-day type the month second, month-day-year first.
  const size_t monthPart = dayFirst || yearFirst ? 1 : 0;
  String parts[3];
  for (size_t i = 0; i < 3; ++i) {
    // The third part ends at a space, not at the separator, which leaves a time typed after the
    // date for the step below.
    parts[i] = readPart(i < 2 ? separator : ' ');
    if (i == monthPart && separator == ' ') {
      // A month name of two words: the word after it is no number.
      size_t next = text.find_first_not_of(' ', pos);
      // With day first, "5 Adar II 5784" gives "5", then "Adar"; the next character is "I", so
      // "II" joins the month and "5784" remains for the year.
      if (next != String::npos && !std::isdigit(static_cast<unsigned char>(text[next])))
        parts[i] += " " + readPart(' ');
    }
  }
  String dayText, monthText, yearText;
  if (dayFirst) {
    dayText = parts[0], monthText = parts[1], yearText = parts[2];
  } else if (yearFirst) {
    yearText = parts[0], monthText = parts[1], dayText = parts[2];
  } else {
    monthText = parts[0], dayText = parts[1], yearText = parts[2];
  }
  TkvCalendarDateTime r;
  // The year comes first because ParseMonth needs it to read the month.
  r.Year = table->ParseYear(yearText);
  r.Month = table->ParseMonth(r.Year, monthText);
  r.Day = table->ParseDay(dayText);
  // The offset serves only to find the era; r.Year keeps the value ParseYear returned.
  r.Era = table->EraIndexAt(r.Year + offset, 1, 1);
  if (r.Era < 0 && offset == 0) r.Era = -1;
  String rest = Trim(text.substr(std::min(pos, text.size())));
  // No time typed means midnight.
  TDateTime time = rest.empty() ? 0 : StrToTime(rest);
  Word h, mi, s, ms;
  DecodeTime(time, h, mi, s, ms);
  r.Hours = static_cast<Byte>(h);
  r.Minutes = static_cast<Byte>(mi);
  r.Seconds = static_cast<Byte>(s);
  r.Milliseconds = ms;
  return table->EncodeRecord(r);
}

String DateTimeToDisplayText(bool EditFormat, bool WithTime, bool FourDigitYear, TDateTime Value) {
  if (Value == kvNullDate) return "";
  // Under a non-Gregorian locale the three flags have no effect.
  if (!IsGregorianCalendar()) return CalendarDateTimeText(Value);
  TkvFormatController* controller = TheFormatController();
  if (EditFormat && controller) {
    // WithTime counts only in this branch, where the controller's edit masks are used; the date
    // mask gets the value without its time. Elsewhere DateTimeToLocaleText shows a time whenever
    // the value has one.
    return WithTime ? FormatDateTime(controller->DateTimeMaskDisplayFormat(), Value)
                    : FormatDateTime(controller->DateMaskDisplayFormat(), WholeDays(Value));
  }
  return DateTimeToLocaleText(FourDigitYear, controller && controller->UseFrameworkFormats(), Value);
}

String DateTimeToLocaleText(bool FourDigitYear, bool FrameworkMode, TDateTime Value) {
  if (Value == kvNullDate) return "";
  bool withTime = TimePartOf(Value) != 0;
  if (FrameworkMode) {
    String format = FormatSettings.ShortDateFormat;
    if (withTime) format += " " + FormatSettings.LongTimeFormat;
    return FormatDateTime(FourDigitYear ? WithFourDigitYear(format) : format, Value);
  }
  String format = LocaleShortDateFormat();
  if (FourDigitYear) format = WithFourDigitYear(format);
  char buffer[100];
  SYSTEMTIME time = DateTimeToSystemTime(Value);
  if (GetDateFormatA(GetThreadLocale(), 0, &time, format.c_str(), buffer, sizeof buffer) > 0) {
    // Copied out at once, as the same buffer then receives the time. If the time cannot be
    // formatted, the date alone is returned.
    String text = buffer;
    if (withTime && GetTimeFormatA(GetThreadLocale(), 0, &time, nullptr, buffer, sizeof buffer) > 0) {
      text += " ";
      text += buffer;
    }
    return text;
  }
  // Reached when the platform refuses the date; the variant conversion then supplies the text,
  // without regard to FourDigitYear.
  try {
    return VarToStr(VarFromDateTime(Value));
  } catch (const EVariantError&) {
    return "";
  }
}

// ---- Small routines -----------------------------------------------------------------------

void PreviousMonth(Word& Year, Word& Month) {
  if (Month <= 1) {
    Month = 12;
    --Year;
  } else {
    --Month;
  }
}

void NextMonth(Word& Year, Word& Month) {
  if (Month >= 12) {
    Month = 1;
    ++Year;
  } else {
    ++Month;
  }
}

// Moves Year and Month by Count months and returns only the whole years in Count, not the carry.
// Division truncates toward zero: January 2020 with -14 gives year 2019 and month -1, corrected to
// November 2018, and returns -1. The sums use signed integers because a Word cannot hold the
// negative month in between.
Integer ShiftMonth(Word& Year, Word& Month, Integer Count) {
  Integer year = Year + Count / 12;
  Integer month = Month + Count % 12;
  if (month <= 0) {
    month += 12;
    --year;
  } else if (month > 12) {
    month -= 12;
    ++year;
  }
  Year = static_cast<Word>(year);
  Month = static_cast<Word>(month);
  return Count / 12;
}

// Part 0 is the year, 1 the month, anything else the day. A null Table means the Gregorian
// calendar here, not the locale's.
Integer DatePartOf(Integer Part, TkvCustomCalendarTable* Table, TDateTime Value) {
  Integer year, month, day;
  if (Table) {
    TkvCalendarDateTime r = Table->DecodeValue(Value);
    year = r.Year, month = r.Month, day = r.Day;
  } else {
    Word y, m, d;
    DecodeDate(Value, y, m, d);
    year = y, month = m, day = d;
  }
  return Part == 0 ? year : Part == 1 ? month : day;
}

// So 2024 and 2000 are leap years, 1900 is not.
bool IsGregorianLeapYear(Integer Year) { return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0; }

Integer MonthDayCount(Integer Year, Integer Month) {
  static const Integer kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1..12 has 0 days, which also keeps the table index in range.
  if (Month < 1 || Month > 12) return 0;
  return kDays[Month - 1] + (Month == 2 && IsGregorianLeapYear(Year) ? 1 : 0);
}

Integer ClampDay(Integer Year, Integer Month, Integer Day) {
  // Keeps a day valid after its month or year changes: 31 in February 2023 becomes 28. Month must
  // be 1..12, as otherwise the upper limit is 0.
  return Day <= 0 ? 1 : std::min(Day, MonthDayCount(Year, Month));
}

// Truncation is toward zero, so the part has the sign of the value: -1.25 gives -0.25 here and -1
// from WholeDays.
TDateTime TimePartOf(TDateTime Value) { return Value - std::trunc(Value); }
TDateTime WholeDays(TDateTime Value) { return std::trunc(Value); }

// Position of the day in the week, 0 being the controller's first weekday, or Sunday without a
// controller. With StartOfWeek 1, Monday gives 2 - 1 - 1 = 0 and Sunday 1 - 1 - 1 = -1, which
// wraps to 6.
Integer WeekDayIndex(TDateTime Value) {
  TkvFormatController* controller = TheFormatController();
  Integer index = DayOfWeek(Value) - (controller ? controller->StartOfWeek() : 0) - 1;
  return index < 0 ? index + 7 : index;
}

TDateTime FirstDayOfBaseYear() { return EncodeDate(100, 1, 1); }
