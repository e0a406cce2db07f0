// The month calendar under two week rules set by the test (A: weeks from Sunday, the week of
// 1 January first; B: weeks from Monday, the first four-day week first): the grid's first day and
// week numbers, keys at month ends and at the ends of the usable range, the buttons with the
// test's clock, the arrows' repeat, the month list's scrolling, and pictures of both kinds.

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "EditTestFixture.h"
#include "backend/ScriptedInput.h"
#include "toolkit/editors/kvCalendar.h"
#include "toolkit/editors/kvFormats.h"
#include "user/InputEvents.h"
#include "user/LocaleInfo.h"
#include "user/VirtualKeys.h"

namespace {

// One set of rules for a run of the suite. Each test reads the set through GetParam and picks its
// expected dates by it.
struct WeekRules {
  // Becomes the ending of the test's name, so GoogleTest allows only letters, digits and
  // underscores in it.
  const char* name;
  // Counted from Monday as 0, so Sunday is 6.
  int firstDayFromMonday;  // as LOCALE_IFIRSTDAYOFWEEK
  int firstWeek;           // as LOCALE_IFIRSTWEEKOFYEAR
};

// A whole number of days, so a fraction added to it is the time of day: + 0.5 is noon.
TDateTime Day(Word Y, Word M, Word D) { return EncodeDate(Y, M, D); }

// Gives a test a calendar at (10, 10) on the form, a fixed clock and the week rules of the
// parameter. Rules and clock are set for the whole process, which is why TearDown has to undo
// them.
class Calendar : public EditEventsTest, public ::testing::WithParamInterface<WeekRules> {
 protected:
  void SetUp() override {
    EditEventsTest::SetUp();
    OverrideLocaleWeekRules(GetParam().firstDayFromMonday, GetParam().firstWeek);
    // The reload must follow the override, for the controller to take up the new rules, and come
    // before the calendar is made.
    TheFormatController()->Reload();
    // Noon on 14 February 2024, so what the buttons give for today and now does not depend on the
    // day the tests run.
    SetWallClock([] { return Day(2024, 2, 14) + 0.5; });
    form->SetBounds(50, 50, 500, 400);
    calendar = new TkvCustomCalendar(form);
    calendar->SetParent(form);
    calendar->SetLeft(10);
    calendar->SetTop(10);
    Pump();
  }
  void TearDown() override {
    // The base class is torn down first, while the test's clock and rules are still in force. Only
    // then are they withdrawn, and the controller reloaded so that later tests do not see them.
    EditEventsTest::TearDown();
    SetWallClock(nullptr);
    OverrideLocaleWeekRules(-1, -1);
    TheFormatController()->Reload();
  }
  // Tells the two rule sets apart by their first day alone, which is enough because they differ in
  // it.
  bool Sunday() const { return GetParam().firstDayFromMonday == 6; }
  // The centre of a rectangle in the calendar's client coordinates, as the screen point the input
  // functions take. It is worked out at the call, so it must be asked for again if the layout
  // changes.
  POINT Screen(const TRect& R) {
    const TPoint p = calendar->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    return POINT{p.X, p.Y};
  }
  // Counts OnDateChosen events. It is a member of the fixture, not a local of a test, so it still
  // exists while TearDown runs.
  struct Chosen : TObject {
    Integer count = 0;
    void Fire(TObject*) { ++count; }
  } chosen;

  TkvCustomCalendar* calendar = nullptr;
};

TEST_P(Calendar, TheGridStartsAWeekEarlierForAMonthThatStartsTheWeek) {
  struct Case {
    TDateTime month;
    TDateTime firstSunday;  // weeks from Sunday
    TDateTime firstMonday;  // weeks from Monday
  };
  // 1 September 2024 is a Sunday, 1 July 2024 and 1 January 2024 Mondays.
  const Case cases[] = {
      {Day(2024, 9, 1), Day(2024, 8, 25), Day(2024, 8, 26)},
      {Day(2024, 7, 1), Day(2024, 6, 30), Day(2024, 6, 24)},
      {Day(2024, 1, 1), Day(2023, 12, 31), Day(2023, 12, 25)},
  };
  for (const Case& c : cases) {
    // Passing the 11th checks that a day within the month is enough to select that month.
    calendar->SetDisplayedMonth(c.month + 10);
    // With weeks from Sunday, September 2024 would fill the first row from its first cell, so the
    // grid starts a full week earlier, on 25 August. With weeks from Monday the 1st ends its row,
    // and the grid starts on 26 August with no extra week.
    EXPECT_EQ(calendar->FirstGridDate(), Sunday() ? c.firstSunday : c.firstMonday);
    // The grid is six weeks of seven days, 42 cells, so its last day is the first plus 41.
    EXPECT_EQ(calendar->LastGridDate(), calendar->FirstGridDate() + 41);
  }
  // The base year's first month is not pushed back out of the usable range.
  calendar->SetDisplayedMonth(FirstDayOfBaseYear());
  // The grid may start up to six days before the base year, as far as the week needs, but not the
  // extra week other months get.
  EXPECT_GT(calendar->FirstGridDate(), FirstDayOfBaseYear() - 7);
  EXPECT_LE(calendar->FirstGridDate(), FirstDayOfBaseYear());
  // Week numbers of the first row, by each rule.
  TkvCustomCalendarTable* table = calendar->GetTable();
  const Integer start = TheFormatController()->StartOfWeek();
  // The controller's rule 0 stands for the locale's, which the table looks up.
  const Integer rule = TheFormatController()->FirstWeekOfYear();
  EXPECT_EQ(rule, 0);
  EXPECT_EQ(LocaleFirstWeekOfYear(), GetParam().firstWeek);
  // From Sunday, week 1 starts on 31 December 2023. 25 August is 238 days later, and 238 / 7 gives
  // 34 whole weeks, so it is in week 35. From Monday, week 1 starts on 1 January, and 237 days
  // make 33 whole weeks, hence 34.
  EXPECT_EQ(table->WeekOfYearValue(Day(2024, 8, 25), start, rule), Sunday() ? 35 : 34);
  EXPECT_EQ(table->WeekOfYearValue(Day(2024, 6, 24), start, rule), 26);
  // A day at the end of December belongs to the old year's last full week under both rules, not to
  // week 1 of 2024.
  EXPECT_EQ(table->WeekOfYearValue(Day(2023, 12, 25), start, rule), 52);
}

TEST_P(Calendar, KeysMoveTheSelectionAndTheMonthFollows) {
  struct Case {
    TDateTime from;
    UINT key;
    UINT modifiers;
    TDateTime sunday, monday;
  };
  // A month step onto a shorter month stops at its last day: 31 January goes to 29 February, and
  // so does 31 March. Home and End go to the ends of the week, so only they differ by rule: 29
  // February 2024 is a Thursday, in the week from the 25th or the 26th. With Ctrl they go to the
  // ends of the month.
  const Case cases[] = {
      {Day(2024, 1, 31), VK_RIGHT, 0, Day(2024, 2, 1), Day(2024, 2, 1)},
      {Day(2024, 3, 1), VK_LEFT, 0, Day(2024, 2, 29), Day(2024, 2, 29)},
      {Day(2024, 2, 27), VK_DOWN, 0, Day(2024, 3, 5), Day(2024, 3, 5)},
      {Day(2024, 1, 31), VK_NEXT, 0, Day(2024, 2, 29), Day(2024, 2, 29)},
      {Day(2024, 3, 31), VK_PRIOR, 0, Day(2024, 2, 29), Day(2024, 2, 29)},
      {Day(2024, 2, 29), VK_HOME, 0, Day(2024, 2, 25), Day(2024, 2, 26)},
      {Day(2024, 2, 29), VK_END, 0, Day(2024, 3, 2), Day(2024, 3, 3)},
      {Day(2024, 2, 10), VK_HOME, kCtrl, Day(2024, 2, 1), Day(2024, 2, 1)},
      {Day(2024, 2, 10), VK_END, kCtrl, Day(2024, 2, 29), Day(2024, 2, 29)},
      // The ends of the usable range hold.
      {2958465, VK_RIGHT, 0, 2958465, 2958465},
      {FirstDayOfBaseYear(), VK_LEFT, 0, FirstDayOfBaseYear(), FirstDayOfBaseYear()},
  };
  calendar->SetFocus();
  Pump();
  for (const Case& c : cases) {
    SCOPED_TRACE(DateToStr(c.from));
    // Each step starts from a date set here, so the cases do not depend on their order.
    calendar->SetSelectedDate(c.from);
    Key(c.key, c.modifiers);
    const TDateTime expected = Sunday() ? c.sunday : c.monday;
    EXPECT_EQ(calendar->GetSelectedDate(), expected);
    Word y, m, d;
    DecodeDate(expected, y, m, d);
    // The displayed month is held as its first day: for 5 March, 5 - 1 = 4 days are taken off.
    EXPECT_EQ(calendar->GetDisplayedMonth(), expected - (d - 1));
  }
  // With no date chosen, no step from it is a usable day.
  calendar->SetSelectedDate(kvNullDate);
  for (UINT key : {VK_RIGHT, VK_DOWN, VK_NEXT, VK_END}) {
    Key(key, 0);
    EXPECT_EQ(calendar->GetSelectedDate(), kvNullDate) << key;
  }
}

TEST_P(Calendar, ButtonsGiveNullNowTodayAndTheSelectedDayWithTheClocksTime) {
  calendar->SetOnDateChosen(MakeEvent<&Chosen::Fire>(&chosen));
  calendar->SetSelectedDate(Day(2024, 3, 5));
  // The buttons are pressed by number: 0 clears, 1 is now, 2 is today and 3 is OK.
  calendar->ClickButton(0);
  EXPECT_EQ(calendar->GetSelectedDate(), kvNullDate);
  calendar->ClickButton(2);
  // Today is a bare date: the clock stands at noon, but the half day is not taken over.
  EXPECT_EQ(calendar->GetSelectedDate(), Day(2024, 2, 14));
  calendar->SetKind(ckDateTime);
  // The set decides which of these buttons show, so Today disappears once it is left out.
  calendar->SetDateButtons(TDateButtons{btnClear, btnNow});
  Pump();
  EXPECT_TRUE(calendar->GetButton(btnNow)->GetVisible());
  EXPECT_FALSE(calendar->GetButton(btnToday)->GetVisible());
  calendar->ClickButton(1);
  EXPECT_DOUBLE_EQ(calendar->GetSelectedDate(), Day(2024, 2, 14) + 0.5);
  EXPECT_DOUBLE_EQ(calendar->GetClock()->GetTime(), 0.5);
  // The time is set before the day. Choosing a day without a time must not wipe it, since OK joins
  // the selected day with the 0.25 of the time edit.
  calendar->GetTimeEdit()->SetTime(0.25);
  calendar->SetSelectedDate(Day(2024, 3, 5));
  calendar->ClickButton(3);
  EXPECT_DOUBLE_EQ(calendar->GetSelectedDate(), Day(2024, 3, 5) + 0.25);
  // No date has no time of day.
  calendar->ClickButton(0);
  EXPECT_EQ(calendar->GetClock()->GetTime(), 0);
  EXPECT_EQ(calendar->GetTimeEdit()->GetTime(), 0);
  // One event for each of the five clicks above, including the two that gave no date.
  EXPECT_EQ(chosen.count, 5);
  // By the mouse, the OK button of the date-and-time kind.
  ScriptClick(Screen(calendar->GetButton(btnOk)->GetBoundsRect()));
  Pump();
  EXPECT_EQ(chosen.count, 6);
}

// In the date kind a release in the calendar off its captions closes it, also after a drag onto an
// arrow, and only a release on a day picks it; double clicks reach the date-and-time kind alone.
TEST_P(Calendar, AReleaseOffTheCaptionsClosesTheDateKind) {
  auto* popup = new TkvPopupCalendar(form);
  popup->SetParent(form);
  popup->SetLeft(250);
  popup->SetTop(10);
  Pump();
  // Keeps the reasons in order, so a test sees both how often the calendar closed and why.
  struct Closes : TObject {
    std::vector<TkvEditCloseUpReason> reasons;
    void Fire(TObject*, TkvEditCloseUpReason Reason) { reasons.push_back(Reason); }
  } closes;
  popup->SetOnCloseUp(MakeEvent<&Closes::Fire>(&closes));
  popup->SetOnDateChosen(MakeEvent<&Chosen::Fire>(&chosen));
  popup->SetSelectedDate(Day(2024, 2, 14));
  auto at = [&](const TRect& R) {
    const TPoint p = popup->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    return POINT{p.X, p.Y};
  };
  const TRect grid = popup->GetGridRect();
  const Integer w = popup->GetMetrics().ColumnWidth, h = popup->GetMetrics().RowHeight;
  // The fourth column of the third row falls inside February 2024 under either week rule, so the
  // press lands on a day of the displayed month.
  const POINT day = at(TRect(grid.Left + 3 * w, grid.Top + 2 * h, grid.Left + 4 * w, grid.Top + 3 * h));
  const POINT arrow = at(popup->GetArrowRect(caNextMonth));
  InputMouseButton(day, MouseButton::Left, true);
  Pump();
  // Taken while the button is still down, to show later that the drag away neither moved the
  // selection nor put it back.
  const TDateTime pressed = popup->GetSelectedDate();
  InputMouseMove(arrow);
  Pump();
  InputMouseButton(arrow, MouseButton::Left, false);
  Pump();
  // Released over the arrow, the button closes the calendar as Enter would, yet chooses no date.
  // The arrow does not act either: the month stays February.
  EXPECT_EQ(closes.reasons, (std::vector<TkvEditCloseUpReason>{crEnter}));
  EXPECT_EQ(chosen.count, 0);
  EXPECT_EQ(popup->GetSelectedDate(), pressed);
  EXPECT_EQ(popup->GetDisplayedMonth(), Day(2024, 2, 1));
  ScriptClick(day);
  Pump();
  // A plain click on the same day closes it a second time and now does choose the date.
  EXPECT_EQ(closes.reasons.size(), 2u);
  EXPECT_EQ(chosen.count, 1);
  // The style changes with the kind. Without it, the second press of a quick pair arrives as an
  // ordinary press.
  EXPECT_FALSE(popup->GetControlStyle().Contains(csDoubleClicks));
  popup->SetKind(ckDateTime);
  EXPECT_TRUE(popup->GetControlStyle().Contains(csDoubleClicks));
  EXPECT_TRUE(popup->GetControlStyle().Contains(csClickEvents));
}

TEST_P(Calendar, ARightReleaseOnADayClosesTheDateKindAndPicksIt) {
  auto* popup = new TkvPopupCalendar(form);
  popup->SetParent(form);
  popup->SetLeft(250);
  popup->SetTop(10);
  Pump();
  Integer closes = 0;
  // Here only the number of closings matters, so the reason is dropped. The count is a local
  // reached by pointer, which must be set before the handler is attached.
  struct Closes : TObject {
    Integer* count;
    void Fire(TObject*, TkvEditCloseUpReason) { ++*count; }
  } closer;
  closer.count = &closes;
  popup->SetOnCloseUp(MakeEvent<&Closes::Fire>(&closer));
  popup->SetOnDateChosen(MakeEvent<&Chosen::Fire>(&chosen));
  const TRect grid = popup->GetGridRect();
  const Integer w = popup->GetMetrics().ColumnWidth, h = popup->GetMetrics().RowHeight;
  const TPoint p = popup->ClientToScreen(TPoint(grid.Left + 3 * w + w / 2, grid.Top + 2 * h + h / 2));
  // Press and release are sent apart, without moving, and the counts are read after the release.
  InputMouseButton(POINT{p.X, p.Y}, MouseButton::Right, true);
  Pump();
  InputMouseButton(POINT{p.X, p.Y}, MouseButton::Right, false);
  Pump();
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(chosen.count, 1);
}

TEST_P(Calendar, ArrowBoxesAreAHeaderLessOneHighAndTheTimeEditKeepsItsWidth) {
  const Integer header = calendar->GetMetrics().HeaderHeight;
  const TRect arrow = calendar->GetArrowRect(caNextMonth);
  // The box stays inside its header cell: one pixel less in height and two less than a column in
  // width.
  EXPECT_EQ(arrow.Height(), header - 1);
  EXPECT_EQ(arrow.Width(), calendar->GetMetrics().ColumnWidth - 2);
  // The time edit is no wider than its text needs, centred under a wider clock.
  calendar->SetKind(ckDateTime);
  Pump();
  const TkvCalendarMetrics& m = calendar->GetMetrics();
  // Without a clock wider than the edit there would be nothing to centre, and the check below
  // would prove nothing.
  ASSERT_GT(m.ClockSize, m.TimeWidth);
  const TRect edit = calendar->GetTimeEdit()->GetBoundsRect();
  EXPECT_EQ(edit.Width(), m.TimeWidth);
  const Integer panelLeft = m.Size.cx - m.PanelOffset - m.PanelWidth;
  // The space left of the edit must match the space right of it. One pixel is allowed because an
  // odd remainder cannot be halved: 5 spare pixels split into 2 and 3.
  EXPECT_NEAR(edit.Left - panelLeft, m.Size.cx - m.PanelOffset - edit.Right, 1);
}

TEST_P(Calendar, AHeldArrowRepeatsEvery200Ms) {
  calendar->SetSelectedDate(Day(2024, 2, 14));
  const POINT next = Screen(calendar->GetArrowRect(caNextMonth));
  InputMouseButton(next, MouseButton::Left, true);
  Pump();
  // The press itself turns the page at once, from February to March. The repeats come on top of
  // it.
  EXPECT_EQ(calendar->GetDisplayedMonth(), Day(2024, 3, 1));
  PassTime(190);
  EXPECT_EQ(calendar->GetDisplayedMonth(), Day(2024, 3, 1));
  // 190 + 10 makes the full 200 ms, so the first repeat falls due exactly here.
  PassTime(10);
  EXPECT_EQ(calendar->GetDisplayedMonth(), Day(2024, 4, 1));
  PassTime(200);
  EXPECT_EQ(calendar->GetDisplayedMonth(), Day(2024, 5, 1));
  // The tick repeats the arrow the pointer is over now, and none off the arrows.
  const POINT previous = Screen(calendar->GetArrowRect(caPrevMonth));
  InputMouseMove(previous);
  Pump();
  PassTime(200);
  EXPECT_EQ(calendar->GetDisplayedMonth(), Day(2024, 4, 1));
  const TRect grid = calendar->GetGridRect();
  // A spot in the corner of the grid, off both arrows. The tick passes without effect, but the
  // timer must go on, since returning to the arrow below resumes the repeat without a new press.
  InputMouseMove(Screen(TRect(grid.Left, grid.Top, grid.Left + 2, grid.Top + 2)));
  Pump();
  PassTime(200);
  EXPECT_EQ(calendar->GetDisplayedMonth(), Day(2024, 4, 1));
  InputMouseMove(next);
  Pump();
  PassTime(200);
  EXPECT_EQ(calendar->GetDisplayedMonth(), Day(2024, 5, 1));
  InputMouseButton(next, MouseButton::Left, false);
  Pump();
  // The release stops the timer. Two more periods then change nothing, and the paging has left the
  // selected date alone.
  EXPECT_FALSE(calendar->GetArrowTimer()->GetEnabled());
  PassTime(400);
  EXPECT_EQ(calendar->GetDisplayedMonth(), Day(2024, 5, 1));
  EXPECT_EQ(calendar->GetSelectedDate(), Day(2024, 2, 14));
}

TEST_P(Calendar, TheScrollingMonthListScrollsFasterFartherAwayAndPicksTheHotRow) {
  calendar->SetSelectedDate(Day(2024, 6, 10));
  const POINT caption = Screen(calendar->GetMonthCaptionRect());
  // The button stays down from here until the release on a row: the list opens on the press and
  // follows the held pointer.
  InputMouseButton(caption, MouseButton::Left, true);
  Pump();
  TkvMonthListBox* list = calendar->GetMonthList();
  ASSERT_TRUE(list->GetVisible());
  ASSERT_TRUE(list->IsScrolling());
  const TRect bounds = list->GetBoundsRect();
  // The height of one row of the list, used below to place the pointer a given number of rows
  // above it.
  const Integer row = calendar->GetMetrics().HeaderHeight - 2;
  struct Case {
    Integer above;  // pixels above the list
    Cardinal interval;
  };
  // The interval depends on how many rows away the pointer is: 500 ms within the first row, 250 in
  // the second, 100 in the third and 50 beyond. One pixel past a row's height is already the next
  // step.
  for (const Case& c : {Case{1, 500}, Case{row + 1, 250}, Case{2 * row + 1, 100}, Case{5 * row, 50}}) {
    InputMouseMove(POINT{bounds.Left + 10, bounds.Top - c.above});
    Pump();
    EXPECT_TRUE(list->GetScrollTimer()->GetEnabled());
    EXPECT_EQ(list->GetScrollTimer()->GetInterval(), c.interval);
  }
  // At 50 ms this is two ticks, one month each, from June back to April.
  PassTime(100);
  // The value is not the month of row 0: it reads April here, while releasing on row 0 below gives
  // January, three months earlier.
  EXPECT_EQ(list->GetTopMonth(), Day(2024, 4, 1));
  // Back inside: the scrolling stops and the row under the cursor is hot.
  InputMouseMove(POINT{bounds.Left + 10, bounds.Top + 2});
  Pump();
  EXPECT_FALSE(list->GetScrollTimer()->GetEnabled());
  EXPECT_EQ(list->GetHotRow(), 0);
  // Picks the hot row, hides the list and shows that month.
  InputMouseButton(POINT{bounds.Left + 10, bounds.Top + 2}, MouseButton::Left, false);
  Pump();
  EXPECT_FALSE(list->GetVisible());
  EXPECT_EQ(calendar->GetDisplayedMonth(), Day(2024, 1, 1));
}

// Runs each TEST_P above twice: with weeks from Sunday and week 1 holding 1 January, and with
// weeks from Monday and week 1 the first with four days.
INSTANTIATE_TEST_SUITE_P(WeekRules, Calendar,
                         ::testing::Values(WeekRules{"FromSunday", 6, 0}, WeekRules{"FromMondayFourDays", 0, 2}),
                         [](const auto& Info) { return String(Info.param.name); });

// Built on the base fixture, so it runs once and not per week rule, and has to make its own
// calendars and set the clock itself.
TEST_F(EditEventsTest, CalendarsArePicturedInEachLook) {
  const char* output = std::getenv("TAVREN_TEST_OUTPUT");
  if (!output || !*output) GTEST_SKIP() << "TAVREN_TEST_OUTPUT is not set";
  // The result is ignored because the folder may already be there. If it could not be made, saving
  // the pictures fails the test.
  mkdir(output, 0755);
  // 0.4 of a day is 9:36, the time the date-and-time calendar is also given below.
  SetWallClock([] { return Day(2024, 2, 14) + 0.4; });
  form->SetBounds(0, 0, 560, 300);
  // The colour the date edit gives its calendar: the editor's.
  auto* date = new TkvCustomCalendar(form);
  date->SetParent(form);
  date->SetColor(clWindow);
  date->SetLeft(10);
  date->SetTop(10);
  date->SetWeekNumbers(true);
  date->SetSelectedDate(Day(2024, 2, 20));
  auto* dateTime = new TkvCustomCalendar(form);
  dateTime->SetParent(form);
  dateTime->SetColor(clWindow);
  dateTime->SetLeft(220);
  dateTime->SetTop(10);
  dateTime->SetKind(ckDateTime);
  dateTime->SetDateButtons(TDateButtons{btnClear, btnNow});
  dateTime->GetTimeEdit()->SetTime(0.4);
  dateTime->SetSelectedDate(Day(2024, 2, 14) + 0.4);
  struct Look {
    const char* file;
    TkvLookAndFeelKind kind;
  };
  for (const Look& look : {Look{"standard", lfStandard}, Look{"flat", lfFlat}, Look{"ultraflat", lfUltraFlat},
                           Look{"office11", lfOffice11}}) {
    for (TkvCustomCalendar* c : {date, dateTime}) {
      // The buttons and the time edit carry their own look and are set one by one. The calendar
      // itself only knows flat or not.
      for (TCalendarButton b : {btnClear, btnNow, btnToday, btnOk}) c->GetButton(b)->GetLookAndFeel()->SetKind(look.kind);
      c->GetTimeEdit()->GetStyle()->GetLookAndFeel()->SetKind(look.kind);
      c->SetFlat(look.kind != lfStandard);
    }
    Pump();
    EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), String(output) + "/editors-calendar-" + look.file + ".png"));
  }
  // The month list open over the date calendar's caption.
  const TRect caption = date->GetMonthCaptionRect();
  const TPoint at = date->ClientToScreen(TPoint((caption.Left + caption.Right) / 2, (caption.Top + caption.Bottom) / 2));
  InputMouseButton(POINT{at.X, at.Y}, MouseButton::Left, true);
  Pump();
  // A small move with the button held, so the open list has the pointer to follow before the
  // picture is taken.
  InputMouseMove(POINT{at.X, at.Y + 5});
  Pump();
  EXPECT_TRUE(date->GetMonthList()->GetVisible());
  EXPECT_TRUE(screen.SaveScreenPng(String(output) + "/editors-calendar-month-list.png"));
  // Ends the drag after the picture, so no button is left pressed when the test finishes.
  InputMouseButton(POINT{at.X, at.Y + 5}, MouseButton::Left, false);
  Pump();
  SetWallClock(nullptr);
}

}  // namespace
