#include <gtest/gtest.h>

#include "gdi/Modules.h"
#include "user/CalendarInfo.h"

namespace {

// The two-digit year maximum, bound by name as the system binds it: as a number, as text, and
// nothing for an item or a calendar without one.
TEST(CalendarInfo, TwoDigitYearMaximumByName) {
  HMODULE kernel = LoadLibrary("Kernel32");
  ASSERT_NE(kernel, nullptr);
  using TGetCalendarInfo = int (*)(LCID, CALID, CALTYPE, char*, int, DWORD*);
  auto entry = reinterpret_cast<TGetCalendarInfo>(GetProcAddress(kernel, "GetCalendarInfoA"));
  ASSERT_NE(entry, nullptr);
  DWORD number = 0;
  EXPECT_EQ(entry(LOCALE_USER_DEFAULT, CAL_GREGORIAN, CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER, nullptr, 0, &number), 4);
  EXPECT_EQ(number, 2029u);
  EXPECT_EQ(entry(LOCALE_USER_DEFAULT, CAL_HEBREW, CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER, nullptr, 0, &number), 4);
  EXPECT_EQ(number, 5790u);
  char text[8];
  EXPECT_EQ(entry(LOCALE_USER_DEFAULT, CAL_JAPAN, CAL_ITWODIGITYEARMAX, nullptr, 0, nullptr), 3);
  EXPECT_EQ(entry(LOCALE_USER_DEFAULT, CAL_JAPAN, CAL_ITWODIGITYEARMAX, text, 2, nullptr), 0);
  EXPECT_EQ(entry(LOCALE_USER_DEFAULT, CAL_JAPAN, CAL_ITWODIGITYEARMAX, text, sizeof text, nullptr), 3);
  EXPECT_STREQ(text, "99");
  EXPECT_EQ(entry(LOCALE_USER_DEFAULT, CAL_GREGORIAN, CAL_SYEARMONTH, text, sizeof text, nullptr), 0);
  EXPECT_EQ(entry(LOCALE_USER_DEFAULT, 99, CAL_ITWODIGITYEARMAX | CAL_RETURN_NUMBER, nullptr, 0, &number), 0);
  FreeLibrary(kernel);
}

}  // namespace
