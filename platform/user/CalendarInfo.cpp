/*
 * Answers one calendar question, the last year of a calendar's two-digit-year range, as a number
 * or as decimal text. TwoDigitYearMax picks the value, and its 0 for an unknown calendar becomes
 * the failure answer of GetCalendarInfoA. CalendarInfoStart must run before a lookup by name in
 * kernel32 can find the function.
 */
#include "user/CalendarInfo.h"

#include <cstring>
#include <string>

#include "gdi/Modules.h"

namespace {

// The last year of the hundred that a two-digit year stands for, as the platform ships it.
DWORD TwoDigitYearMax(CALID Calendar) {
  switch (Calendar) {
    case CAL_JAPAN:
    case CAL_TAIWAN: return 99;  // era years are taken as typed
    case CAL_KOREA: return 4362;
    case CAL_HIJRI: return 1451;
    case CAL_THAI: return 2572;
    case CAL_HEBREW: return 5790;
    case CAL_GREGORIAN:
    case CAL_GREGORIAN_US:
    case CAL_GREGORIAN_ME_FRENCH:
    case CAL_GREGORIAN_ARABIC:
    case CAL_GREGORIAN_XLIT_ENGLISH:
    // A maximum of 2029 covers 1930 to 2029, so 29 means 2029 and 30 means 1930.
    case CAL_GREGORIAN_XLIT_FRENCH: return 2029;
    default: return 0;
  }
}

}  // namespace

int GetCalendarInfoA(LCID, CALID Calendar, CALTYPE Type, char* Buffer, int Size, DWORD* Value) {
  if ((Type & ~CAL_RETURN_NUMBER) != CAL_ITWODIGITYEARMAX || Size < 0) return 0;
  const DWORD maximum = TwoDigitYearMax(Calendar);
  if (maximum == 0) return 0;
  if (Type & CAL_RETURN_NUMBER) {
    if (!Value || Buffer || Size != 0) return 0;
    *Value = maximum;
    return sizeof(DWORD);
  }
  const std::string text = std::to_string(maximum);
  // Counts the closing 0: "2029" needs 5, "99" needs 3.
  const int needed = static_cast<int>(text.size()) + 1;
  if (Size == 0) return needed;
  if (!Buffer || Size < needed) return 0;
  std::memcpy(Buffer, text.c_str(), text.size() + 1);
  return needed;
}

void CalendarInfoStart() {
  static const ModuleExport kExports[] = {{"GetCalendarInfoA", ExportOf(&GetCalendarInfoA)}};
  RegisterModule("kernel32", kExports);
}
