#pragma once
// Calendar information as the system reads it: GetCalendarInfoA, which the system binds by name
// from kernel32. Of its items the two-digit year maximum is answered, with the values the
// platform ships for each calendar; other items answer 0, so callers take their own path.

#include "user/LocaleInfo.h"

using CALID = DWORD;
using CALTYPE = DWORD;

// Calendar identifiers (plain numbers, as the platform defines them).
constexpr int CAL_GREGORIAN = 1;
constexpr int CAL_GREGORIAN_US = 2;
constexpr int CAL_JAPAN = 3;
constexpr int CAL_TAIWAN = 4;
constexpr int CAL_KOREA = 5;
constexpr int CAL_HIJRI = 6;
constexpr int CAL_THAI = 7;
constexpr int CAL_HEBREW = 8;
constexpr int CAL_GREGORIAN_ME_FRENCH = 9;
constexpr int CAL_GREGORIAN_ARABIC = 10;
constexpr int CAL_GREGORIAN_XLIT_ENGLISH = 11;
constexpr int CAL_GREGORIAN_XLIT_FRENCH = 12;

// Calendar information items.
constexpr CALTYPE CAL_SYEARMONTH = 0x0000002F;
constexpr CALTYPE CAL_ITWODIGITYEARMAX = 0x00000030;
constexpr CALTYPE CAL_RETURN_NUMBER = 0x20000000;

// With CAL_RETURN_NUMBER the value goes to *Value and the answer is 4; otherwise the text goes to
// Buffer and the answer is the characters written with the 0 (the size needed when Size is 0).
// 0 for an item or calendar without a value, or a buffer too small.
int GetCalendarInfoA(LCID Locale, CALID Calendar, CALTYPE Type, char* Buffer, int Size, DWORD* Value);

// Registers kernel32's GetCalendarInfoA for lookups by name.
void CalendarInfoStart();
