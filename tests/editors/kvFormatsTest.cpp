/*
 * Tests how date and time format strings are split into typed items, and how the format controller
 * turns the locale's FormatSettings into input masks, regular expressions, display formats and a
 * currency format. The tests share the global FormatSettings and mostly one shared controller, so
 * order matters: set the locale or edit the settings, make the controller rebuild through a window
 * message or Reload, then compare. Two tests stop the time edit's unit first and start it again on
 * exit, because its listener sits on that same controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../rtl/GermanLocale.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvFormats.h"
#include "toolkit/editors/kvStandardMask.h"
#include "toolkit/editors/kvTimeEdit.h"
#include "user/Messages.h"
#include "user/MessageNumbers.h"
#include "vcl/Forms.h"

namespace {

// Flattens the items to "kind:text " with a trailing space each, so one string comparison checks
// kinds, texts and order. A literal blank therefore shows as "0:" followed by two spaces, and a
// separator item with no text as "9: ".
String Items(const TkvDateTimeFormatInfo& info) {
  String text;
  for (const TkvDateTimeFormatItem& item : info.Items) text += std::to_string(item.Kind) + ":" + item.Text + " ";
  return text;
}

TEST(kvFormats, FormatsParseIntoItems) {
  ScopedEnv locale("LC_ALL", "C");
  // The cases "ddddd", "t" and "" expand to the locale's own formats, so the settings must be
  // loaded from the C locale before anything is parsed.
  GetLocaleFormatSettings("", FormatSettings);
  struct Case {
    const char* format;
    const char* items;
  };
  // An hour becomes 12H only when an AM/PM marker follows, otherwise 24H, and "mm" after an hour
  // is read as minutes (NN). Parts that cannot be used vanish while the literals around them stay:
  // the marker in "d AMPM" has no hour, and "yyyy yy" repeats the year. An era gives no items at
  // all, even for the year after it.
  const Case kCases[] = {
      {"M/d/yyyy", "2:M 9: 3:D 9: 1:YYYY "},
      {"h:mm:ss AMPM", "4:12H 10: 5:NN 10: 6:SS 0:  8:AMPM "},
      {"hh:nn", "4:24HH 10: 5:NN "},
      {"H:mm am/pm", "4:12H 10: 5:NN 0:  8:am/pm "},
      {"h a/p", "4:12H 0:  8:a/p "},
      {"d AMPM", "3:D 0:  "},
      {"yyyy yy", "1:YYYY 0:  "},
      {"'at' hh 'o''clock", "0:at  4:24HH 0: oclock "},
      {"dddd zzz", "3:DDDD 0:  7:ZZZ "},
      {"aaaa", "3:DDDD "},
      {"ddddd", "2:M 9: 3:D 9: 1:YYYY "},
      {"t", "4:12H 10: 5:NN 0:  8:AMPM "},
      {"", "2:M 9: 3:D 9: 1:YYYY 0:  4:12H 10: 5:NN 10: 6:SS 0:  8:AMPM "},
      {"\xc3\xa4 d", "0:\xc3\xa4  3:D "},
      {"gg yyyy", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    TkvDateTimeFormatInfo info;
    BuildFormatInfo(c.format, info);
    EXPECT_EQ(Items(info), c.items);
  }
  TkvDateTimeFormatInfo info;
  BuildFormatInfo("dd.MM.yyyy", info);
  TkvFormatController* controller = TheFormatController();
  // Widths add up item by item: 2 + 1 + 2 + 1 + 4 = 10. Positions count from 1, so the month fills
  // 4 and 5, while 0 and 11 lie just outside the text.
  EXPECT_EQ(controller->FormatTextWidth(info), 10);
  TkvFormatItemPlace place;
  ASSERT_TRUE(controller->FindFormatItemAt(info, 4, place));
  EXPECT_EQ(place.Kind, kvdfMonth);
  EXPECT_EQ(place.Start, 4);
  EXPECT_EQ(place.Length, 2);
  EXPECT_FALSE(controller->FindFormatItemAt(info, 11, place));
  EXPECT_FALSE(controller->FindFormatItemAt(info, 0, place));
  BuildFormatInfo("h:mm a/p", info);
  // The single "h" still takes two columns, so the marker starts at 2 + 1 + 2 + 1 + 1 = 7.
  ASSERT_TRUE(controller->FindFormatItemAt(info, 7, place));
  EXPECT_EQ(place.Kind, kvdfAmPm);
  EXPECT_EQ(place.AmPmStyle, 0);
  EXPECT_EQ(AmPmStyle("am/PM"), 1);
  EXPECT_EQ(AmPmStyle("AMPM"), 2);
}

// Counts the two kinds of notification apart. The reference methods count nothing and never
// delete, since the object lives on the test's stack; it must be removed from the controller
// before it goes out of scope.
class CountingListener : public TObject, public IkvFormatListener, public IkvTimeListener {
 public:
  void FormatChanged() override { ++Formats; }
  void TimeChanged() override { ++Times; }
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }
  int Formats = 0;
  int Times = 0;
};

struct LocaleRows {
  String dateMask, dateTimeMask, hour, separator, display, editFormat;
  Byte startOfWeek;
  String currency, negativeAmount;
};

// Compares what the controller derived with one locale's expected values. The separator is looked
// for right after "31)", the end of the day group, which works whether the day comes first or
// second. The negative amount is formatted through the global FormatSettings, so it also shows
// that the thousands and decimal separators were reloaded.
void ExpectRows(TkvFormatController* c, const LocaleRows& rows) {
  EXPECT_EQ(c->DateStandardMask(), rows.dateMask);
  EXPECT_EQ(c->DateStandardMaskSource(), rows.dateMask);
  EXPECT_EQ(c->DateTimeStandardMask(), rows.dateTimeMask);
  // Guards the indexing below; a failure here leaves only this helper, not the calling test.
  ASSERT_FALSE(c->TimeFormatInfo().Items.empty());
  EXPECT_EQ(c->TimeFormatInfo().Items[0].Text, rows.hour);
  EXPECT_NE(c->DateRegexMask().find("31)" + rows.separator), String::npos) << c->DateRegexMask();
  EXPECT_EQ(c->DateMaskDisplayFormat(), rows.display);
  EXPECT_EQ(c->DateEditFormat(), rows.editFormat);
  EXPECT_EQ(c->StartOfWeek(), rows.startOfWeek);
  EXPECT_EQ(c->CurrencyFormat(), rows.currency);
  EXPECT_EQ(FormatFloat(c->CurrencyFormat(), -1234.5), rows.negativeAmount);
}

TEST(kvFormats, TheControllerFollowsTheLocaleOnIntlSettingChanges) {
  // The time edit's unit listens while it is loaded: without it the test's listener is the only one.
  kvTimeEditEnd();
  // A destructor does the restart so that it also happens on the early returns of ASSERT_NE and
  // GTEST_SKIP. Being declared first, it runs after the listener and the locale override are gone.
  struct Restart {
    ~Restart() { kvTimeEditStart(); }
  } restart;
  ScopedEnv classic("LC_ALL", "C");
  GetLocaleFormatSettings("", FormatSettings);
  TkvFormatController* controller = TheFormatController();
  CountingListener listener;
  // The window exists only while someone listens: none before the first AddListener, none after
  // the last removal. Adding the same listener twice registers it once, so a single RemoveListener
  // is enough at the end.
  EXPECT_EQ(controller->WindowHandle(), nullptr);
  controller->AddListener(&listener);
  controller->AddListener(&listener);
  EXPECT_EQ(controller->ListenerCount(), 1);
  HWND window = controller->WindowHandle();
  ASSERT_NE(window, nullptr);
  SendMessage(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
  const LocaleRows kClassic{"!99/99/9999;1; ", "!99/99/9999\\ 99:99:99\\ cc;1; ", "12H", "\\/", "mm/dd/yyyy",
                            "MM/dd/yyyy", 0, "$,0.00;($,0.00)", "($1,234.50)"};
  ExpectRows(controller, kClassic);
  EXPECT_EQ(controller->DateRegexMask(),
            "(((0?[1-9]|1[012])|('Jan'|'Feb'|'Mar'|'Apr'|'May'|'Jun'|'Jul'|'Aug'|'Sep'|'Oct'|'Nov'|'Dec'))\\/"
            "([012]?[1-9]|[123]0|31)\\/\\d\\d\\d\\d)|('today'|'yesterday'|'tomorrow'|'Sunday'|'Monday'|'Tuesday'|"
            "'Wednesday'|'Thursday'|'Friday'|'Saturday'|'first'|'second'|'third'|'fourth'|'fifth'|'sixth'|"
            "'seventh'|'bom'|'eom')((\\+|-)\\d(\\d(\\d\\d?)?)?)?");
  EXPECT_NE(controller->DateTimeRegexMask().find(" ' '((0?[1-9]|1[012])\\:[0-5]?\\d"), String::npos);
  EXPECT_NE(controller->DateTimeRegexMask().find("|'now')(("), String::npos);
  EXPECT_EQ(controller->DateTimeMaskDisplayFormat(), "mm/dd/yyyy' 'hh:nn:ss' 'ampm");
  listener.Formats = 0;
  {
    GermanFormatSettings german;
    if (!german.Available()) {
      // The controller outlives this test, so the stack listener has to be taken off before the
      // skip returns.
      controller->RemoveListener(&listener);
      GTEST_SKIP() << "de_DE.UTF-8 is neither installed nor buildable";
    }
    GetLocaleFormatSettings("C", FormatSettings);  // the message, not the test, reads the locale again
    // The section name is matched by case: "INTL" neither notifies nor rebuilds, so the edit
    // format is still the classic one.
    SendMessage(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("INTL"));
    EXPECT_EQ(listener.Formats, 0);
    EXPECT_EQ(controller->DateEditFormat(), "MM/dd/yyyy");
    // With updating switched off in the application, even the right section name is ignored; it is
    // switched on again before the message that must work.
    Application()->SetUpdateFormatSettings(false);
    SendMessage(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    EXPECT_EQ(listener.Formats, 0);
    Application()->SetUpdateFormatSettings(true);
    EXPECT_EQ(SendMessage(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl")), 0);
    EXPECT_EQ(listener.Formats, 1);
    // A 24-hour locale drops the "cc" marker from the date-time mask, and the week starts on day 1
    // instead of 0.
    const LocaleRows kGerman{"!99/99/9999;1; ", "!99/99/9999\\ 99:99:99;1; ", "24HH", "\\.", "dd/mm/yyyy",
                             "dd/mm/yyyy", 1, ",0.00 \xe2\x82\xac;-,0.00 \xe2\x82\xac", "-1.234,50 \xe2\x82\xac"};
    ExpectRows(controller, kGerman);
  }
  // The German settings object has left its scope, so the same message now brings the classic
  // values back.
  SendMessage(window, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
  ExpectRows(controller, kClassic);
  SendMessage(window, WM_TIMECHANGE, 0, 0);
  EXPECT_EQ(listener.Times, 1);
  controller->RemoveListener(&listener);
  EXPECT_EQ(controller->WindowHandle(), nullptr);
  GetLocaleFormatSettings("", FormatSettings);
}

}  // namespace

namespace {

// Locale values that the masks must carry safely: quotes inside names, no currency symbol, an era.
TEST(kvFormats, AwkwardLocaleValues) {
  ScopedEnv classic("LC_ALL", "C");
  GetLocaleFormatSettings("", FormatSettings);
  TkvFormatController* controller = TheFormatController();
  FormatSettings.ShortMonthNames[0] = "J'n";
  FormatSettings.ShortDateFormat = "d mmm yyyy \"o'c\"";
  FormatSettings.CurrencyString = "";
  controller->Reload();
  // A quote inside a name closes the quoted text, adds an escaped quote and opens it again: J'n
  // becomes 'J'\''n'. The display format instead puts the quote between double quotes, as the next
  // check shows.
  EXPECT_NE(controller->DateRegexMask().find("('J'\\''n'|'Feb'"), String::npos) << controller->DateRegexMask();
  EXPECT_EQ(controller->DateMaskDisplayFormat(), "dd' 'mmm' 'yyyy' o'\"'\"'c'");
  EXPECT_EQ(FormatDateTime(controller->DateMaskDisplayFormat(), EncodeDate(2024, 3, 5)), "05 Mar 2024 o'c");
  EXPECT_EQ(controller->CurrencyFormat(), ",0.00;(,0.00)");
  EXPECT_EQ(FormatFloat(controller->CurrencyFormat(), 1234.5), "1,234.50");
  // A format with an era cannot be read: it gives no masks of either language, and no display
  // format; a time format with one spoils only the date-time masks.
  FormatSettings.ShortDateFormat = "gg yyyy/M/d";
  controller->Reload();
  EXPECT_EQ(controller->DateStandardMask(), "");
  EXPECT_EQ(controller->DateTimeStandardMask(), "");
  EXPECT_EQ(controller->DateRegexMask(), "");
  EXPECT_EQ(controller->DateTimeRegexMask(), "");
  EXPECT_EQ(controller->DateMaskDisplayFormat(), "");
  FormatSettings.ShortDateFormat = "M/d/yyyy";
  FormatSettings.LongTimeFormat = "gg h:mm";
  controller->Reload();
  EXPECT_NE(controller->DateRegexMask(), "");
  EXPECT_EQ(controller->DateTimeRegexMask(), "");
  EXPECT_EQ(controller->DateTimeStandardMask(), "");
  GetLocaleFormatSettings("", FormatSettings);
  controller->Reload();
}

// A controller made before any other is the shared one, until it is freed; the unit then makes
// its own, and a controller made after that stays on its own.
TEST(kvFormats, TheFirstControllerMadeIsTheSharedOne) {
  kvTimeEditEnd();  // its listener sits on the shared controller, which the unit's end frees
  struct Restart {
    ~Restart() { kvTimeEditStart(); }
  } restart;
  // Ending and starting the unit drops any shared controller left by earlier tests, so that the
  // one made next is really the first.
  kvFormatsEnd();
  kvFormatsStart();
  {
    TkvFormatController own;
    EXPECT_EQ(TheFormatController(), &own);
  }
  TkvFormatController* made = TheFormatController();
  ASSERT_NE(made, nullptr);
  TkvFormatController later;
  EXPECT_EQ(TheFormatController(), made);
}

// Literals and AM/PM strings outside ASCII: masks and item places count characters, not bytes.
TEST(kvFormats, MultiByteLiteralsCountAsCharacters) {
  ScopedEnv classic("LC_ALL", "C");
  GetLocaleFormatSettings("", FormatSettings);
  TkvFormatController* controller = TheFormatController();
  FormatSettings.ShortDateFormat = "yyyy\u5e74M\u6708d\u65e5";
  FormatSettings.LongTimeFormat = "AMPM h:mm";
  FormatSettings.TimeAMString = "\u5348\u524d";
  FormatSettings.TimePMString = "\u5348\u5f8c";
  controller->Reload();
  // Each literal character gets its own backslash, and single "M" and "d" still reserve two
  // digits.
  EXPECT_EQ(controller->DateStandardMask(), "!9999\\\u5e7499\\\u670899\\\u65e5;1; ");
  EXPECT_EQ(controller->DateTimeStandardMask(), "!9999\\\u5e7499\\\u670899\\\u65e5\\ cc\\ 99:99;1; ");
  TkvStandardMask mask;
  mask.Parse(controller->DateTimeStandardMask());
  EXPECT_EQ(mask.EmptyText(), "    \u5e74  \u6708  \u65e5      :  ");

  const TkvDateTimeFormatInfo& info = controller->DateTimeFormatInfo();
  // Year 1-4, literal 5, month 6-7, literal 8, day 9-10, literal 11, blank 12, marker 13-14, blank
  // 15, hour 16-17, colon 18, minutes 19-20. Counted in UTF-8 bytes, the three-byte literal after
  // the year would already push the month to 8.
  EXPECT_EQ(controller->FormatTextWidth(info), 20);
  TkvFormatItemPlace place;
  ASSERT_TRUE(controller->FindFormatItemAt(info, 6, place));
  EXPECT_EQ(place.Kind, kvdfMonth);
  EXPECT_EQ(place.Start, 6);
  ASSERT_TRUE(controller->FindFormatItemAt(info, 13, place));
  EXPECT_EQ(place.Kind, kvdfAmPm);
  EXPECT_EQ(place.Start, 13);
  EXPECT_EQ(place.Length, 2);
  EXPECT_EQ(place.AmPmStyle, 2);
  ASSERT_TRUE(controller->FindFormatItemAt(info, 16, place));
  EXPECT_EQ(place.Kind, kvdfHour);
  // Puts the locale's own values back into the global settings and the shared controller, so the
  // edits above do not reach later tests.
  GetLocaleFormatSettings("", FormatSettings);
  controller->Reload();
}

}  // namespace
