// The scroll-bar model, roll mode and the framed control's drawn bar.

#include <gtest/gtest.h>

#include <vector>

#include "InspectorTestSupport.h"
#include "TestTheme.h"
#include "controls/ScrollBars.h"
#include "gdi/Gdi.h"
#include "toolkit/inspector/JyEdit.h"
#include "toolkit/inspector/JyScrollControl.h"
#include "user/User.h"
#include "vcl/Forms.h"

namespace {

// A scroll control that counts the pixels it is asked to shift.
class TCountingScroll : public TJyScrollControl {
  TAVREN_CLASS(TCountingScroll, TJyScrollControl)
 public:
  using TJyScrollControl::TJyScrollControl;
  // Ten pixels a line, negative when the position grows, because the content moves up as the bar
  // moves down: going from 0 to 3 gives (0 - 3) * 10 = -30.
  Integer GetVertScrollDelta(Integer Old, Integer New) override { return (Old - New) * 10; }
  // Sums the vertical shifts, so moves in opposite directions cancel out, then calls the inherited
  // method so that the real scrolling still takes place.
  void ScrollContent(TJyCustomScrollBar* Bar, Integer DX, Integer DY) override {
    Shifted += DY;
    ++Scrolls;
    inherited::ScrollContent(Bar, DX, DY);
  }
  // Has the signature of a scroll event and serves both the vertical and the horizontal one, so
  // Events holds the positions of both bars in the order they were reported.
  void Scrolled(TObject*, Integer Position) { Events.push_back(Position); }
  Integer Shifted = 0;
  Integer Scrolls = 0;
  std::vector<Integer> Events;
};

// Adds nothing to its base class; it gives the drawn-bar tests a class of their own to create.
class TFramed : public TJyControl {
  TAVREN_CLASS(TFramed, TJyControl)
 public:
  using TJyControl::TJyControl;
};

}  // namespace

TAVREN_CLASS_IMPL(TCountingScroll)
TAVREN_CLASS_IMPL(TFramed)

using JyScrollControlTest = InspectorTest;

// The steps share one bar and run in order, each starting from the values the one before left.
// Moving, adding or dropping a step therefore changes what the later ones must expect.
TEST_F(JyScrollControlTest, BarModelClampsItsValues) {
  TForm* form = NewForm();
  auto* control = new TCountingScroll(form);
  control->SetParent(form);
  TJyScrollBar* bar = control->GetVertScrollBar();
  struct Step {
    const char* what;
    // A plain function pointer, which works because the lambdas in the table capture nothing.
    void (*apply)(TJyScrollBar*);
    Integer max, position, page;
    bool visible;
  };
  const Step steps[] = {
      {"negative max becomes 0", [](TJyScrollBar* b) { b->SetMax(-3); }, 0, 0, 0, false},
      {"page size at least 8", [](TJyScrollBar* b) { b->SetPageSize(3); }, 0, 0, 8, false},
      {"a range shows the bar", [](TJyScrollBar* b) { b->SetMax(20); }, 20, 0, 8, true},
      {"position clamped to max", [](TJyScrollBar* b) { b->SetPosition(50); }, 20, 20, 8, true},
      {"position never below 0", [](TJyScrollBar* b) { b->SetPosition(-4); }, 20, 0, 8, true},
      {"a smaller range takes the position with it", [](TJyScrollBar* b) {
         // 15 is accepted while the maximum is still 20; lowering the maximum to 10 then pulls the
         // position down to 10.
         b->SetPosition(15);
         b->SetMax(10);
       }, 10, 10, 8, true},
      {"max 0 resets the position", [](TJyScrollBar* b) {
         // Moves off the maximum first, so that the 0 expected afterwards comes from the empty
         // range. The page size stays at 8 although the bar hides.
         b->SetPosition(5);
         b->SetMax(0);
       }, 0, 0, 8, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.apply(bar);
    EXPECT_EQ(bar->GetMax(), s.max);
    EXPECT_EQ(bar->GetPosition(), s.position);
    EXPECT_EQ(bar->GetPageSize(), s.page);
    EXPECT_EQ(bar->GetVisible(), s.visible);
  }
}

// Follows the running sum in Shifted: 0 to 3 gives -30, a line up brings it to -20, and the jump
// from 2 to 10 takes it to -100.
TEST_F(JyScrollControlTest, PositionChangesShiftTheContent) {
  TForm* form = NewForm();
  auto* control = new TCountingScroll(form);
  control->SetParent(form);
  form->Show();
  Pump();
  TJyScrollBar* bar = control->GetVertScrollBar();
  bar->SetMax(10);
  bar->SetPosition(3);
  EXPECT_EQ(control->Shifted, -30);
  SendMessage(control->GetHandle(), WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(bar->GetPosition(), 2);
  EXPECT_EQ(bar->GetScrollKind(), skLine);
  EXPECT_EQ(control->Shifted, -20);
  SendMessage(control->GetHandle(), WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(bar->GetPosition(), 10);
  // Every scroll message reports the bar's position to the matching event, even one that moves
  // nothing.
  control->SetOnVerticalScroll(MakeEvent<&TCountingScroll::Scrolled>(control));
  // The page up moves the bar from 10 to 9 and the end of scrolling moves nothing, yet both report
  // 9. The horizontal message that follows adds no entry, as its event has no handler yet.
  SendMessage(control->GetHandle(), WM_VSCROLL, SB_PAGEUP, 0);
  SendMessage(control->GetHandle(), WM_VSCROLL, SB_ENDSCROLL, 0);
  SendMessage(control->GetHandle(), WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(control->Events, (std::vector<Integer>{9, 9}));
  // The next horizontal line reports 2, not 1, because the earlier one moved that bar too,
  // although nobody was listening.
  control->SetOnHorizontalScroll(MakeEvent<&TCountingScroll::Scrolled>(control));
  SendMessage(control->GetHandle(), WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(control->Events, (std::vector<Integer>{9, 9, 2}));
  EXPECT_EQ(bar->GetPosition(), 9);
  SendMessage(control->GetHandle(), WM_VSCROLL, SB_BOTTOM, 0);
  // The sum is back at -100 here: the page up added 10 and the jump to the bottom took it off
  // again. With manual scroll on, going from 10 to 0 would otherwise add 100; the position changes
  // but the content is not shifted.
  bar->SetManualScroll(true);
  bar->SetPosition(0);
  EXPECT_EQ(control->Shifted, -100);
  // The window's own bar follows the model.
  SCROLLINFO info{};
  // GetScrollInfo reads the structure's size to know its layout and fails if it is not set before
  // the call.
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(control->GetHandle(), SB_VERT, &info);
  EXPECT_EQ(info.nMax, 10);
  EXPECT_EQ(info.nPos, 0);
}

// Each control registers its cursors as it is made: the resources are loaded for the first one
// only, since every load is a new cursor that nothing frees.
TEST_F(JyScrollControlTest, ControlsMadeOneAfterAnotherShareTheScreenCursors) {
  TForm* form = NewForm();
  const Integer kIds[] = {crRoll, crRollUp, crRollDown, crReversedArrow};
  new TCountingScroll(form);
  new TJyEdit(form);
  std::vector<HCURSOR> first;
  for (Integer id : kIds) first.push_back(Screen()->GetCursors(id));
  new TCountingScroll(form);
  new TJyEdit(form);
  // Two checks for each cursor: it differs from the default, so a resource really was loaded, and
  // its handle is still the one noted before the second pair of controls was made.
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_NE(first[i], Screen()->GetCursors(crDefault));
    EXPECT_EQ(Screen()->GetCursors(kIds[i]), first[i]) << kIds[i];
  }
}

TEST_F(JyScrollControlTest, RollModeScrollsByDistanceFromTheMark) {
  TForm* form = NewForm();
  auto* control = new TCountingScroll(form);
  control->SetParent(form);
  control->SetBounds(10, 10, 200, 200);
  form->Show();
  Pump();
  // The position starts in the middle of a wide range, so that rolling is not cut short at either
  // end.
  control->GetVertScrollBar()->SetMax(1000);
  control->GetVertScrollBar()->SetPosition(500);
  // The roll cursors are the program's own, not the arrow unknown ids fall back to.
  for (Integer id : {crRoll, crRollUp, crRollDown}) EXPECT_NE(Screen()->GetCursors(id), Screen()->GetCursors(9999));
  // The middle press sets the mark at (100, 100); the distances below are measured from there.
  Press(control, 100, 100, MouseButton::Middle);
  EXPECT_TRUE(control->GetRollState().Contains(rsActive));
  EXPECT_TRUE(control->GetRollShadow()->GetVisible());
  EXPECT_EQ(GetCapture(), control->GetHandle());

  // Four pixels from the mark is still too near to roll: the neutral cursor stays and the position
  // holds while time passes.
  MoveTo(control, 100, 96);
  EXPECT_EQ(Screen()->GetCursor(), crRoll);
  Wait(200);
  EXPECT_EQ(control->GetVertScrollBar()->GetPosition(), 500);

  // Forty pixels above the mark rolls upwards. With a tick every 60 ms, 600 ms makes about ten
  // ticks of one line each, and the bounds of 9 and 11 allow for one tick either way.
  MoveTo(control, 100, 60);
  EXPECT_EQ(Screen()->GetCursor(), crRollUp);
  Wait(600);
  EXPECT_EQ(control->GetRollTimer()->GetInterval(), 60u);
  const Integer lines = 500 - control->GetVertScrollBar()->GetPosition();
  EXPECT_GE(lines, 9);
  EXPECT_LE(lines, 11);

  Release(control, 100, 60, MouseButton::Middle);
  EXPECT_FALSE(control->GetRollState().Contains(rsActive));
  EXPECT_FALSE(control->GetRollShadow()->GetVisible());
  EXPECT_EQ(Screen()->GetCursor(), crDefault);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(JyScrollControlTest, DrawnBarRepeatsWhileHeld) {
  TForm* form = NewForm();
  auto* control = new TFramed(form);
  control->SetParent(form);
  control->SetBounds(10, 10, 100, 84);
  form->Show();
  Pump();
  TJyVertScrollBar* bar = control->GetVertScrollBar();
  bar->SetMax(100);
  const Integer b = GetSystemMetrics(SM_CXVSCROLL);
  // Places the bar by hand, two pixels in from the right, top and bottom edges of the client area,
  // so that the arrow and thumb positions used below are known.
  bar->SetBounds(control->GetClientWidth() - b - 2, 2, b, control->GetClientHeight() - 4);
  const TRect down = bar->DownArrowRect();
  Press(control, down.Left + 2, down.Top + 2);
  EXPECT_EQ(bar->GetPosition(), 1);
  // The press itself moved one line. Nothing more may happen in the first 290 ms; repeating starts
  // only after that delay, so a short click stays a single step.
  Wait(290, 10);
  EXPECT_EQ(bar->GetPosition(), 1);
  Wait(110, 10);  // past the delay, then a line every 50 ms
  EXPECT_GE(bar->GetPosition(), 2);
  EXPECT_LE(bar->GetPosition(), 4);
  Release(control, down.Left + 2, down.Top + 2);
  // Read after the release, so the wait that follows shows that the repeating has stopped and not
  // merely slowed.
  const Integer held = bar->GetPosition();
  Wait(200, 10);
  EXPECT_EQ(bar->GetPosition(), held);

  // Dragging the thumb to the top of the track gives position 0; a bar with no track ignores it.
  const TRect thumb = bar->ThumbRect();
  Press(control, thumb.Left + 2, thumb.Top + 2);
  MoveTo(control, thumb.Left + 2, 0);
  EXPECT_EQ(bar->GetPosition(), 0);
  // The drag is still on when the bar shrinks to the height of its two arrows. The next move then
  // has no track length to turn into a position, and must leave it at 0.
  bar->SetBounds(bar->GetBarRect().Left, 2, b, 2 * b);
  MoveTo(control, thumb.Left + 2, 40);
  EXPECT_EQ(bar->GetPosition(), 0);
  Release(control, thumb.Left + 2, 40);
}

// With visual styles on, the drawn bar asks the theme for its track, thumb, gripper and arrows in
// the states the mouse left them in.
TEST_F(JyScrollControlTest, DrawnBarAsksTheThemeForEachPartInItsState) {
  TestTheme theme;
  // Declared after the theme, so it is destroyed first and the theme outlives its use.
  ThemeScope scope(&theme);
  TForm* form = NewForm();
  auto* control = new TFramed(form);
  control->SetParent(form);
  control->SetBounds(10, 10, 100, 120);
  form->Show();
  Pump();
  TJyVertScrollBar* bar = control->GetVertScrollBar();
  const Integer b = GetSystemMetrics(SM_CXVSCROLL);
  bar->SetBounds(control->GetClientWidth() - b - 2, 2, b, control->GetClientHeight() - 4);
  bar->SetAutoHide(false);  // shown, and so painted, without a range too
  using Parts = std::vector<std::pair<int, int>>;
  // Each pair is a theme part and its state, in drawing order. The thumb and the up arrow use 1 at
  // rest, 2 when hot and 3 when pressed; the down arrow uses the same states plus 4, so pressed is
  // 7. A thumb splits the track, which is why {6, 1} then appears twice.
  const struct {
    const char* what;
    Integer max, page, up, down, thumb;
    Parts expected;
  } cases[] = {
      {"no range: track and arrows", 0, 8, 0, 0, 0, {{6, 1}, {1, 1}, {1, 5}}},
      {"at rest", 100, 8, 0, 0, 0, {{6, 1}, {3, 1}, {6, 1}, {1, 1}, {1, 5}}},
      {"hot up, pressed down, hot thumb", 100, 8, kPartHot, kPartPressed, kPartHot,
       {{6, 1}, {3, 2}, {6, 1}, {1, 2}, {1, 7}}},
      {"pressed up, hot down, tall pressed thumb with gripper", 100, 20, kPartPressed, kPartHot, kPartPressed,
       {{6, 1}, {3, 3}, {9, 2}, {6, 1}, {1, 3}, {1, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The maximum goes first because the position is clamped to it: 50 survives under 100 and
    // becomes 0 in the case without a range.
    bar->SetMax(c.max);
    bar->SetPosition(50);
    bar->SetPageSize(c.page);
    // The states are written straight into the bar instead of being reached by mouse, so only the
    // painting is under test.
    bar->FUpState = c.up;
    bar->FDownState = c.down;
    bar->FThumbState = c.thumb;
    // Cleared after the setters, so that anything they painted does not count; Repaint then paints
    // before it returns.
    theme.drawn.clear();
    control->Repaint();
    Parts got;
    for (const auto& d : theme.drawn) {
      if (d.themeClass == "scrollbar") got.emplace_back(d.part, d.state);
    }
    EXPECT_EQ(got, c.expected);
  }
  bar->FUpState = bar->FDownState = bar->FThumbState = 0;
}
