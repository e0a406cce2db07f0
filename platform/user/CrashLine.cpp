/*
 * Builds one log line in the caller's buffer with integer arithmetic and character copies alone.
 * FormatCrashLine wraps the buffer in a TLineBuffer, splits the shifted seconds into a day and a
 * second of that day, lets DateOfDay turn the day into a calendar date, and appends the parts in
 * reading order. TLineBuffer cuts what no longer fits, and the line end goes in last.
 */
#include "user/CrashLine.h"

namespace {

// Appends to a buffer that always keeps room for the line end.
struct TLineBuffer {
  char* Text;
  size_t Room;  // characters before the line end's place
  size_t Length = 0;

  void Add(const char* Part) {
    while (*Part && Length < Room) Text[Length++] = *Part++;
  }
  // Value with Digits digits, zeros in front.
  void AddNumber(long long Value, int Digits) {
    char digits[24];
    // Filled from the right, so 7 with three digits gives 007 and digits beyond the count are
    // dropped.
    for (int i = Digits - 1; i >= 0; --i, Value /= 10) digits[i] = char('0' + Value % 10);
    digits[Digits] = '\0';
    Add(digits);
  }
};

// The civil date of a day counted from 1970-01-01 (proleptic Gregorian calendar).
void DateOfDay(long long Day, long long& Year, int& Month, int& DayOfMonth) {
  Day += 719468;  // from 0000-03-01
  // Years start in March, which puts the leap day last. Day 0 becomes 719468: era 4, day 135080 of
  // it, year 369, day 306, month 10 from March, so 1970-01-01.
  const long long era = (Day >= 0 ? Day : Day - 146096) / 146097;
  const long long dayOfEra = Day - era * 146097;
  const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long monthFromMarch = (5 * dayOfYear + 2) / 153;
  DayOfMonth = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  Month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  Year = yearOfEra + era * 400 + (Month <= 2 ? 1 : 0);
}

}  // namespace

const char* CrashSignalText(int Signal) {
  switch (Signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic fault)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (aborted)";
    default: return "a crash signal";
  }
}

size_t FormatCrashLine(char* Buffer, size_t Size, int Signal, const timespec& Now, long UtcOffset, bool Stamp) {
  if (Size == 0) return 0;
  // Two places are held back, for the line end and the 0; a Size of 1 leaves just the 0.
  TLineBuffer line{Buffer, Size > 1 ? Size - 2 : 0};
  if (Stamp) {
    const long long seconds = (long long)Now.tv_sec + UtcOffset;
    // Rounds down for times before 1970 too: -1 second is day -1, second 86399, or 23:59:59.
    const long long day = (seconds >= 0 ? seconds : seconds - 86399) / 86400;
    const long long secondOfDay = seconds - day * 86400;
    long long year;
    int month, dayOfMonth;
    DateOfDay(day, year, month, dayOfMonth);
    line.AddNumber(year, 4);
    line.Add("-");
    line.AddNumber(month, 2);
    line.Add("-");
    line.AddNumber(dayOfMonth, 2);
    line.Add(" ");
    line.AddNumber(secondOfDay / 3600, 2);
    line.Add(":");
    line.AddNumber(secondOfDay / 60 % 60, 2);
    line.Add(":");
    line.AddNumber(secondOfDay % 60, 2);
    line.Add(".");
    line.AddNumber(Now.tv_nsec / 1000000, 3);
    line.Add(" ERROR ");
  }
  line.Add("The program ends: the signal ");
  line.Add(CrashSignalText(Signal));
  if (Size > 1) Buffer[line.Length++] = '\n';
  Buffer[line.Length] = '\0';
  return line.Length;
}
