#include <gtest/gtest.h>

#include <algorithm>


#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "gdi/SysMetrics.h"
#include "rtl/DateUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/bars/qzBarExtItemsCombos.h"
#include "toolkit/bars/qzBarExtItemsDates.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/editors/kvDateUtils.h"
#include "toolkit/editors/kvStyles.h"
#include "user/Clock.h"
#include "user/Input.h"
#include "user/InputEvents.h"
#include "user/Messages.h"
#include "user/ModalResponder.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "user/WindowStyles.h"
#include "user/WindowTree.h"
#include "vcl/StdCtrls.h"

namespace {

// The wall clock stands on Friday 11 December 2026; the week starts on Sunday unless a test
// says otherwise.
class DateItems : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    today = EncodeDate(2026, 12, 11);
    SetWallClock([this] { return today; });
    savedFirstDay = BarFirstWeekDay();
    SetBarFirstWeekDay(0);
    form->SetBounds(40, 30, 420, 300);
    form->SetColor(clBtnFace);
  }
  void TearDown() override {
    SetBarFirstWeekDay(savedFirstDay);
    SetWallClock(nullptr);
    BarManagerOnForm::TearDown();
  }
  void Advance(UINT AMilliseconds) {
    static_cast<FakeClock&>(CurrentClock()).Advance(AMilliseconds);
    Pump();
  }
  // The locale's text of a date.
  static String Short(TDateTime ADate) { return CalendarDateTimeText(ADate); }
  static String Day(TDateTime ADate) { return FormatDateTime("ddd ", ADate); }
  static String Dotted(String AText) {
    std::replace(AText.begin(), AText.end(), FormatSettings.DateSeparator, '.');
    return AText;
  }

  TDateTime today = 0;
  Integer savedFirstDay = 0;
};

// ---- Date combo ---------------------------------------------------------------------------------

TEST_F(DateItems, DatesAreShownWithTheirDayAndKeptInTheirBounds) {
  auto* combo = new TqzBarDateCombo(form);
  EXPECT_EQ(combo->GetText(), Day(today) + Short(today));
  EXPECT_EQ(combo->GetDateOnStart(), bdsToday);
  EXPECT_EQ(combo->GetDatePopup()->GetOwner(), combo);
  combo->SetShowDayText(false);
  EXPECT_EQ(combo->GetText(), Short(today));
  // A typed day name with its blank is dropped; a text that is no date is no date.
  TDateTime christmas = EncodeDate(2026, 12, 25);
  const struct {
    String text;
    TDateTime date;
  } kTexts[] = {
      {Day(christmas) + Short(christmas), christmas},
      {Short(christmas), christmas},
      // Dots part the numbers as well as the locale's separator does.
      {Dotted(Short(christmas)), christmas},
      {"no date", NullDate},
      {"99999999999", NullDate},
      {"", NullDate},
  };
  for (const auto& c : kTexts) {
    SCOPED_TRACE(c.text);
    combo->SetText(c.text);
    EXPECT_EQ(combo->GetDate(), c.date);
    EXPECT_EQ(combo->GetText(), c.date == NullDate ? String() : Short(c.date));
  }
  EXPECT_EQ(combo->GetDateOnStart(), bdsCustom);

  // A lone lower bound is refused (the upper one is still 0); with both, dates move in, and no
  // date becomes the lower bound.
  TDateTime low = EncodeDate(2026, 12, 1), high = EncodeDate(2026, 12, 31);
  combo->SetMinDate(low);
  EXPECT_EQ(combo->GetMinDate(), 0);
  combo->SetDate(EncodeDate(2027, 3, 1));
  combo->SetMaxDate(high);
  EXPECT_EQ(combo->GetDate(), high);
  combo->SetMinDate(low);
  EXPECT_EQ(combo->GetMinDate(), low);
  combo->SetText("nonsense");
  EXPECT_EQ(combo->GetDate(), low);
  combo->SetDate(EncodeDate(2026, 11, 2));
  EXPECT_EQ(combo->GetDate(), low);
}

// With a lone upper bound the lower one is day 0 (30 December 1899): no date and every date
// before that day become day 0, later dates stay up to the upper bound.
TEST_F(DateItems, ALoneUpperBoundMakesDayZeroTheLowerBound) {
  auto* combo = new TqzBarDateCombo(form);
  combo->SetMaxDate(EncodeDate(2026, 12, 31));
  const struct {
    TDateTime date, clamped;
  } kCases[] = {
      {NullDate, 0},
      {EncodeDate(1899, 12, 29), 0},
      {EncodeDate(1800, 1, 1), 0},
      {0, 0},
      {EncodeDate(1999, 1, 1), EncodeDate(1999, 1, 1)},
      {EncodeDate(2030, 1, 1), EncodeDate(2026, 12, 31)},
  };
  for (const auto& c : kCases) {
    combo->SetDate(c.date);
    EXPECT_EQ(combo->GetDate(), c.clamped) << c.date;
  }
  // A text that is no date is clamped the same way.
  combo->SetShowDayText(false);
  combo->SetText("");
  EXPECT_EQ(combo->GetDate(), 0);
  EXPECT_EQ(combo->GetText(), Short(0));
}

TEST_F(DateItems, ABoundThatMovesTheDateSetsItAsTheProgramsDate) {
  auto* combo = new TqzBarDateCombo(form);
  combo->SetMaxDate(EncodeDate(2026, 12, 31));
  EXPECT_EQ(combo->GetDate(), today);
  EXPECT_EQ(combo->GetDateOnStart(), bdsToday);
  combo->SetMaxDate(EncodeDate(2026, 12, 1));
  EXPECT_EQ(combo->GetDate(), EncodeDate(2026, 12, 1));
  EXPECT_EQ(combo->GetDateOnStart(), bdsCustom);
}

// The calendar drops down in its own window colours, whatever look the editor it drops from has.
TEST_F(DateItems, TheCalendarDropsDownInTheLookOfItsEditor) {
  form->Show();
  TqzBar* bar = manager->GetBars()->AddBar();
  auto* combo = new TqzBarDateCombo(form);
  combo->SetWidth(180);
  auto* style = new TkvStyle(form);
  style->SetColor(clYellow);
  style->SetTextColor(clNavy);
  combo->SetStyleEdit(style);
  bar->GetItemLinks()->AddLinkForItem(combo);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  auto* control = dynamic_cast<TqzBarDateComboControl*>(combo->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  TRect button = control->GetPartRects()[qzComboButtonPart];
  TPoint at =
      bar->GetBarControl()->ClientToScreen(TPoint((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2));
  ScriptClick({at.X, at.Y});
  Pump();
  ASSERT_TRUE(control->IsDroppedDown());
  TqzBarDateNavigator* navigator = combo->GetDatePopup();
  EXPECT_EQ(navigator->GetColor(), clYellow);
  EXPECT_EQ(navigator->GetFont()->GetColor(), clNavy);
  EXPECT_EQ(navigator->GetFont()->GetName(), control->GetParent()->GetEditFont()->GetName());
  HideActiveBarControl();
  Pump();
}

String FormWithDateCombo(const String& ALines) {
  return "object Form1: TForm\n"
         "  object BarManager1: TqzBarManager\n"
         "    Categories.Strings = (\n"
         "      'Default')\n"
         "    Categories.ItemsVisibles = (\n"
         "      2)\n"
         "    Categories.Visibles = (\n"
         "      True)\n"
         "    object When: TqzBarDateCombo\n"
         "      Category = 0\n" +
         ALines +
         "    end\n"
         "  end\n"
         "end\n";
}

TEST_F(DateItems, TheStartRuleDecidesTheDateAfterLoading) {
  TDateTime stored = EncodeDate(2025, 7, 4);
  String text = Short(stored);
  const struct {
    String lines;
    TDateTime date;
    bool textWritten;
  } kCases[] = {
      {"      DateOnStart = bdsCustom\n      Text = '" + text + "'\n", stored, true},
      {"      DateOnStart = bdsNullDate\n", NullDate, false},
      // The stored text does not count for today's rule.
      {"      Text = '" + text + "'\n", EncodeDate(2026, 12, 11), false},
      {"      DateOnStart = bdsCustom\n      MaxDate = 46000\n      MinDate = 45900\n      Text = '" + text + "'\n",
       45900, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lines);
    auto copy = std::make_unique<TForm>(nullptr, 0);
    ReadComponentFromText(FormWithDateCombo(c.lines), copy.get());
    auto* combo = dynamic_cast<TqzBarDateCombo*>(copy->FindComponent("When"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetDate(), c.date);
    String written = WriteComponentToText(copy.get());
    EXPECT_EQ(written.find("Text =") != String::npos, c.textWritten) << written;
  }
}

TEST_F(DateItems, PlusAndMinusStepTheEditorsDateAndAreNotTyped) {
  form->Show();
  TqzBar* bar = manager->GetBars()->AddBar();
  auto* combo = new TqzBarDateCombo(form);
  combo->SetWidth(180);
  combo->SetShowDayText(false);
  combo->SetDate(EncodeDate(2026, 12, 31));
  bar->GetItemLinks()->AddLinkForItem(combo);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  auto* control = dynamic_cast<TqzBarDateComboControl*>(combo->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  TRect edit = control->GetPartRects()[qzEditPart];
  TPoint at = bar->GetBarControl()->ClientToScreen(TPoint((edit.Left + edit.Right) / 2, (edit.Top + edit.Bottom) / 2));
  ScriptClick({at.X, at.Y});
  Pump();
  ASSERT_TRUE(control->GetInPlaceActive());
  auto editorText = [control] {
    String text;
    control->GetInnerText(text);
    return text;
  };
  ScriptKeyPress(0, 0, '+');
  Pump();
  EXPECT_EQ(editorText(), Short(EncodeDate(2027, 1, 1)));
  ScriptKeyPress(0, 0, '-');
  ScriptKeyPress(0, 0, '-');
  Pump();
  EXPECT_EQ(editorText(), Short(EncodeDate(2026, 12, 30)));
  control->SetInnerText("");
  ScriptKeyPress(0, 0, '+');
  Pump();
  EXPECT_EQ(editorText(), "");
}

TEST_F(DateItems, TheDialogTakesTheTypedDate) {
  auto* combo = new TqzBarDateCombo(form);
  combo->SetShowDayText(false);
  TDateTime picked = EncodeDate(2027, 2, 14);
  std::vector<String> kinds;
  SetModalResponder([&](const ModalRequest& request) {
    kinds.push_back(request.kind);
    TWinControl* dialog = FindControl(request.window);
    auto* edit = dialog ? dynamic_cast<TEdit*>(dialog->FindComponent("DateEdit")) : nullptr;
    auto* navigator = dialog ? dynamic_cast<TqzBarDateNavigator*>(dialog->FindComponent("DateNavigator")) : nullptr;
    if (!edit || !navigator) return IDCANCEL;
    // Tab goes from the date to the calendar, the confirming buttons, then the quick picks.
    const char* tabs[] = {"DateEdit", "DateNavigator", "OkButton", "CancelButton", "TodayButton", "ClearButton"};
    for (TTabOrder i = 0; i < TTabOrder(std::size(tabs)); ++i) {
      auto* control = dynamic_cast<TWinControl*>(dialog->FindComponent(tabs[i]));
      EXPECT_EQ(control ? control->GetTabOrder() : -1, i) << tabs[i];
    }
    EXPECT_EQ(edit->GetText(), Short(today));
    // The calendar follows what is typed.
    edit->SetText(Short(picked));
    EXPECT_EQ(navigator->GetSelStart(), picked);
    EXPECT_EQ(navigator->GetFirstDate(), EncodeDate(2027, 2, 1));
    return IDOK;
  });
  combo->ClickItem();
  SetModalResponder(nullptr);
  EXPECT_EQ(kinds, std::vector<String>{"SelectDateDialog"});
  EXPECT_EQ(combo->GetDate(), picked);
}

// ---- Navigator ----------------------------------------------------------------------------------

TEST_F(DateItems, TheGridStartsOnTheLocalesFirstWeekDay) {
  // June 2026 begins on a Monday.
  const struct {
    Integer firstDay;
    TDateTime firstVisible;
  } kCases[] = {
      {0, EncodeDate(2026, 5, 31)},
      // Starting on the first week day, the whole week before shows first.
      {1, EncodeDate(2026, 5, 25)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.firstDay);
    SetBarFirstWeekDay(c.firstDay);
    TqzBarDateNavigator navigator(nullptr, nullptr, false);
    navigator.SetFirstDate(EncodeDate(2026, 6, 17));
    EXPECT_EQ(navigator.GetFirstDate(), EncodeDate(2026, 6, 1));
    EXPECT_EQ(navigator.GetFirstVisibleDate(), c.firstVisible);
    EXPECT_EQ(navigator.GetLastVisibleDate(), c.firstVisible + 41);
    EXPECT_EQ(navigator.WeekdayIndex(c.firstVisible), 0);
  }
}

// A new end of the selection first brings the selection as it stood into view: an end taken from
// the leading days of May, with the old one back in early April, leaves April shown.
// A new selection end keeps the view that shows it: 28 April stands in May's grid (May 2026 starts
// on a Friday, so its grid starts on 26 or 27 April), however early the old selection lay.
TEST_F(DateItems, ANewSelectionEndKeepsTheViewThatShowsIt) {
  TqzBarDateNavigator navigator(nullptr, nullptr, false);
  navigator.SetFirstDate(EncodeDate(2026, 4, 1));
  navigator.SelectDate(EncodeDate(2026, 4, 2));
  ASSERT_EQ(navigator.GetFirstDate(), EncodeDate(2026, 4, 1));
  navigator.SetFirstDate(EncodeDate(2026, 5, 1));
  navigator.SetSelFinish(EncodeDate(2026, 4, 28));
  EXPECT_EQ(navigator.GetSelStart(), EncodeDate(2026, 4, 28));
  EXPECT_EQ(navigator.GetFirstDate(), EncodeDate(2026, 5, 1));
}

// The plain look of a popup sits in a dialog frame; the framed look draws a one-pixel frame of its
// own instead. Either way the days fill the client area as in a calendar on a form.
TEST_F(DateItems, APlainPopupCalendarSitsInADialogFrame) {
  auto* plain = new TqzBarDateNavigator(form, nullptr, false);
  plain->SetParent(form);
  plain->SetStyle(0);
  plain->HandleNeeded();
  TqzBarDateNavigator* popup = (new TqzBarDateCombo(form))->GetDatePopup();
  popup->HandleNeeded();
  EXPECT_FALSE(GetWindowLong(popup->GetHandle(), GWL_STYLE) & WS_DLGFRAME);
  EXPECT_EQ(popup->GetWidth() - popup->GetClientWidth(), 2);
  popup->SetStyle(0);
  popup->HandleNeeded();
  EXPECT_TRUE(GetWindowLong(popup->GetHandle(), GWL_STYLE) & WS_DLGFRAME);
  EXPECT_EQ(popup->GetWidth() - popup->GetClientWidth(),
            2 * (GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXEDGE)));
  EXPECT_EQ(popup->GetClientWidth(), plain->GetClientWidth());
}

// A popup calendar shown at the form's corner, as the combo drops it down.
class PopupNavigator : public DateItems {
 protected:
  void SetUp() override {
    DateItems::SetUp();
    form->Show();
    combo = new TqzBarDateCombo(form);
    navigator = combo->GetDatePopup();
    navigator->SetFirstDate(today);
    navigator->SelectDate(today);
    navigator->SetShowClearButton(true);
    SetWindowPos(navigator->GetHandle(), HWND_TOP, 100, 100, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Pump();
  }
  static void Press(POINT at) { InputMouseButton(at, MouseButton::Left, true); }
  static void Release(POINT at) { InputMouseButton(at, MouseButton::Left, false); }
  static void Move(POINT at) { InputMouseMove(at); }
  POINT Screen(const TRect& R) {
    TPoint p = navigator->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    return {p.X, p.Y};
  }
  void Key(Word AKey) {
    SendMessage(navigator->GetHandle(), WM_KEYDOWN, AKey, 0);
    Pump();
  }
  TqzBarDateCombo* combo = nullptr;
  TqzBarDateNavigator* navigator = nullptr;
};

TEST_F(PopupNavigator, KeysMoveTheSelection) {
  const struct {
    TDateTime from;
    Word key;
    TDateTime to;
  } kCases[] = {
      {EncodeDate(2027, 1, 31), VK_NEXT, EncodeDate(2027, 2, 28)},
      {EncodeDate(2028, 1, 31), VK_NEXT, EncodeDate(2028, 2, 29)},
      {EncodeDate(2026, 3, 31), VK_PRIOR, EncodeDate(2026, 2, 28)},
      {EncodeDate(2026, 12, 11), VK_LEFT, EncodeDate(2026, 12, 10)},
      {EncodeDate(2026, 12, 31), VK_RIGHT, EncodeDate(2027, 1, 1)},
      {EncodeDate(2026, 12, 11), VK_UP, EncodeDate(2026, 12, 4)},
      {EncodeDate(2026, 12, 11), VK_DOWN, EncodeDate(2026, 12, 18)},
      // Friday: the week runs from Sunday the 6th to Saturday the 12th.
      {EncodeDate(2026, 12, 11), VK_HOME, EncodeDate(2026, 12, 6)},
      {EncodeDate(2026, 12, 11), VK_END, EncodeDate(2026, 12, 12)},
  };
  for (const auto& c : kCases) {
    navigator->SelectDate(c.from);
    Key(c.key);
    EXPECT_EQ(navigator->GetSelStart(), c.to) << FormatDateTime("yyyy-mm-dd", c.from) << " key " << c.key;
    // The month shown follows the selection.
    EXPECT_LE(navigator->GetFirstVisibleDate(), c.to);
    EXPECT_GE(navigator->GetLastVisibleDate(), c.to);
  }
}

TEST_F(PopupNavigator, EnterTakesTheDateIntoTheItem) {
  combo->SetShowDayText(false);
  navigator->SelectDate(EncodeDate(2026, 12, 24));
  Key(VK_RETURN);
  EXPECT_EQ(combo->GetDate(), EncodeDate(2026, 12, 24));
}

TEST_F(PopupNavigator, AHeldArrowStepsEvery170MillisecondsWhileOverIt) {
  POINT arrow = Screen(navigator->LeftArrowRect());
  Move(arrow);
  Press(arrow);
  Pump();
  EXPECT_EQ(navigator->GetFirstDate(), EncodeDate(2026, 11, 1));
  Advance(169);
  EXPECT_EQ(navigator->GetFirstDate(), EncodeDate(2026, 11, 1));
  Advance(1);
  EXPECT_EQ(navigator->GetFirstDate(), EncodeDate(2026, 10, 1));
  Advance(170);
  EXPECT_EQ(navigator->GetFirstDate(), EncodeDate(2026, 9, 1));
  // Off the arrow the steps wait.
  POINT away = Screen(navigator->CalendarRect());
  Move(away);
  Advance(340);
  EXPECT_EQ(navigator->GetFirstDate(), EncodeDate(2026, 9, 1));
  Release(away);
  Pump();
  EXPECT_EQ(navigator->GetArrowTimer(), 0u);
}

TEST_F(PopupNavigator, EachPressOfADoubleClickOnAnArrowSteps) {
  POINT arrow = Screen(navigator->RightArrowRect());
  Move(arrow);
  ScriptDoubleClick(arrow);
  Pump();
  EXPECT_EQ(navigator->GetFirstDate(), EncodeDate(2027, 2, 1));
  EXPECT_EQ(navigator->GetArrowTimer(), 0u);
}

TEST_F(PopupNavigator, TheMonthListScrollsFasterTheFurtherAway) {
  TRect caption = navigator->MonthCaptionRect();
  POINT at = Screen(caption);
  Press(at);
  Pump();
  TAMonthListBox* list = navigator->GetMonthList();
  ASSERT_NE(list, nullptr);
  // The pressed month is the fourth row.
  EXPECT_EQ(list->GetTopDate(), EncodeDate(2026, 9, 1));
  RECT bounds;
  GetWindowRect(list->GetHandle(), &bounds);
  const struct {
    Integer y;
    UINT interval;
    Integer months;
  } kCases[] = {
      {bounds.Bottom + 40, 50, 1},
      {bounds.Top - 5, 500, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.y);
    TDateTime before = list->GetTopDate();
    Move({at.X, c.y});
    Pump();
    EXPECT_EQ(list->GetScrollInterval(), c.interval);
    EXPECT_EQ(list->GetItemIndex(), -1);
    Advance(c.interval);
    EXPECT_EQ(list->GetTopDate(), IncMonth(before, c.months));
  }
  // Back over a row: the scrolling stops and the row's month is taken on release.
  POINT row = {at.X, bounds.Top + list->GetItemHeight() / 2 + 1};
  Move(row);
  Pump();
  EXPECT_EQ(list->GetScrollInterval(), 0u);
  TDateTime month = list->GetDate();
  Release(row);
  Pump();
  EXPECT_EQ(navigator->GetMonthList(), nullptr);
  EXPECT_EQ(navigator->GetFirstDate(), month);
}

TEST_F(PopupNavigator, TodayCountsOnlyWhenReleasedOverIt) {
  POINT todayButton = Screen(navigator->TodayButtonRect());
  POINT away = Screen(navigator->HeaderRect());
  navigator->SelectDate(EncodeDate(2026, 12, 1));
  // Off and back on: today.
  Press(todayButton);
  Move(away);
  Move(todayButton);
  Release(todayButton);
  Pump();
  EXPECT_EQ(navigator->GetSelStart(), today);
  // Released off it: nothing.
  navigator->SelectDate(EncodeDate(2026, 12, 1));
  Press(todayButton);
  Move(away);
  Release(away);
  Pump();
  EXPECT_EQ(navigator->GetSelStart(), EncodeDate(2026, 12, 1));
}

TEST_F(PopupNavigator, ScreenshotOfTheCalendar) {
  const String folder = TestOutputFolder();
  navigator->SelectDate(EncodeDate(2026, 12, 24));
  Pump();
  EXPECT_TRUE(screen.SaveWindowPng(navigator->GetHandle(), folder + "/date-navigator.png"));
  // The buttons stand below the days, not covered by the background filled after them.
  HDC dc = GetDC(navigator->GetHandle());
  for (const TRect& button : {navigator->TodayButtonRect(), navigator->ClearButtonRect()})
    EXPECT_NE(GetPixel(dc, button.Left + 3, button.Top + 3), ColorToRGB(navigator->GetColor()));
  ReleaseDC(navigator->GetHandle(), dc);
}

}  // namespace
