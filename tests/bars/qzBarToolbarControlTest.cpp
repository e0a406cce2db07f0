#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "toolkit/bars/qzBarAccessibility.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarQuickControl.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "gdi/Bitmaps.h"
#include "rtl/SysUtils.h"
#include "user/Clock.h"
#include "user/Input.h"
#include "user/Rects.h"
#include "user/Messages.h"
#include "user/WindowPos.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// The captions of the items clicked, in order.
struct TClickLog : TObject {
  std::vector<String> clicked;
  void Clicked(TObject* Sender) { clicked.push_back(static_cast<TqzBarItem*>(Sender)->GetCaption()); }
};

// Toolbars of a manager on a shown form.
class ToolbarWindows : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->SetColor(clBtnFace);
    form->Show();
    Pump();
    Later();
  }
  // Clicks before are long past: no double click joins them.
  void Later() { static_cast<FakeClock&>(CurrentClock()).Advance(2000); }
  TqzBar* AddBar(const char* ACaption, Integer AButtons, TqzBarDockingStyle AStyle, Integer ARow = 0) {
    TqzBar* bar = NewCommandBar(ACaption, AButtons);
    if (AButtons > 2) bar->GetItemLinks()->GetLink(2)->SetBeginGroup(true);
    bar->SetDockingStyle(AStyle);
    bar->SetRow(ARow);
    // A row past the last one is a new row of its own; a bar joins a row that exists.
    if (TqzDockControl* site = Site(AStyle)) bar->SetOneOnRow(ARow >= site->GetRowCount());
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  // A new bar with the item alone on it, docked and shown.
  TqzBar* AddItemBar(TqzBarItem* AItem, TqzBarDockingStyle AStyle) {
    TqzBar* bar = manager->GetBars()->AddBar();
    bar->GetItemLinks()->AddLinkForItem(AItem);
    bar->SetDockingStyle(AStyle);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  TqzDockControl* Site(TqzBarDockingStyle AStyle) { return manager->GetBars()->GetDockControl(AStyle); }
  // The grip's edge (outside every control), in screen coordinates.
  POINT GripPoint(TqzBarControl* AWindow) {
    RECT r;
    GetWindowRect(AWindow->GetHandle(), &r);
    return {r.Left, (r.Top + r.Bottom) / 2};
  }
  // Presses at AFrom, drags off to AAway and back to rest over AOver until a floating bar docks
  // there, then nudges it 2 px on; the button stays down. Pauses between the moves: moves the loop
  // has not seen yet merge into the last.
  void ScriptDragOffAndBackOnto(POINT AFrom, POINT AAway, POINT AOver) {
    InputMouseMove(AFrom);
    InputMouseButton(AFrom, MouseButton::Left, true);
    InputMouseMove(AAway);
    InputPause(5);
    InputMouseMove(AOver);
    InputPause(manager->GetWaitForDockingTime() + 5);
    InputMouseMove({AOver.X + 2, AOver.Y});
    InputPause(5);
  }
  POINT CaptionPoint(TqzBarControl* AWindow) {
    RECT r;
    GetWindowRect(AWindow->GetHandle(), &r);
    TRect caption = AWindow->CaptionRect();
    return {r.Left + caption.Left + 8, r.Top + (caption.Top + caption.Bottom) / 2};
  }
};

// A button's paint style changed while its bar is shown lays the bar out anew: the caption it now
// shows takes its room at once.
TEST_F(ToolbarWindows, APaintStyleChangedOnAShownBarLaysItOutAnew) {
  TqzBar* bar = AddBar("Tools", 2, dsTop);
  auto* button = static_cast<TqzBarButton*>(bar->GetItemLinks()->GetLink(0)->GetItem());
  button->GetGlyph()->SetSize(16, 16);
  button->SetPaintStyle(psStandard);
  Pump();
  Integer iconOnly = bar->GetItemLinks()->GetLink(0)->GetItemRect().Width();
  button->SetPaintStyle(psCaptionGlyph);
  Pump();
  EXPECT_GT(bar->GetItemLinks()->GetLink(0)->GetItemRect().Width(), iconOnly + 10);
  EXPECT_EQ(bar->GetItemLinks()->GetLink(1)->GetItemRect().Left, bar->GetItemLinks()->GetLink(0)->GetItemRect().Right);
  // Also while the button is the selected control of the active bar.
  TqzBarControl* window = bar->GetBarControl();
  window->ChangeActive(true);
  window->SetSelectedControl(bar->GetItemLinks()->GetLink(0)->GetControl());
  button->SetPaintStyle(psStandard);
  Pump();
  EXPECT_EQ(bar->GetItemLinks()->GetLink(0)->GetItemRect().Width(), iconOnly);
  window->ChangeActive(false);
}

// Large icons switched on while the bars are shown make their buttons and the bars taller at once.
// A floating bar's caption follows the bar's.
TEST_F(ToolbarWindows, AFloatingBarShowsItsNewCaption) {
  TqzBar* bar = AddBar("Tools", 2, dsNone);
  bar->SetCaption("Drawing");
  char text[32] = {};
  GetWindowText(bar->GetBarControl()->GetHandle(), text, sizeof(text));
  EXPECT_STREQ(text, "Drawing");
}

// Settings of a shown bar and of its buttons changed by code redraw the bar.
TEST_F(ToolbarWindows, ChangedSettingsRedrawTheShownBar) {
  TqzBar* bar = AddBar("Tools", 3, dsTop);
  auto* button = static_cast<TqzBarButton*>(bar->GetItemLinks()->GetLink(0)->GetItem());
  TBitmap picture;
  picture.SetSize(8, 8);
  TqzBarDockingStyles notLeft;
  notLeft.Include(dsLeft);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"border", [&] { bar->SetBorderStyle(bbsNone); }},
      {"colour", [&] { bar->SetColor(clRed); }},
      {"mark", [&] { bar->SetShowMark(false); }},
      {"rest space", [&] { bar->SetUseRestSpace(true); }},
      {"sides", [&] { bar->SetNotDocking(notLeft); }},
      {"background", [&] { bar->SetBackgroundBitmap(&picture); }},
      {"recent items", [&] { bar->SetUseRecentItems(false); }},
      {"lowered button", [&] { button->SetLowered(true); }},
      {"drop-down enabled", [&] { button->SetDropDownEnabled(false); }},
  };
  HWND wnd = bar->GetBarControl()->GetHandle();
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    Pump();
    ASSERT_FALSE(GetUpdateRect(wnd, nullptr, false));
    change();
    EXPECT_TRUE(GetUpdateRect(wnd, nullptr, false));
  }
}

TEST_F(ToolbarWindows, LargeIconsSwitchedOnGrowTheShownBars) {
  TqzBar* bar = AddBar("Tools", 2, dsTop);
  auto* button = static_cast<TqzBarButton*>(bar->GetItemLinks()->GetLink(0)->GetItem());
  button->GetGlyph()->SetSize(16, 16);
  button->SetPaintStyle(psStandard);
  Pump();
  Integer small = bar->GetItemLinks()->GetLink(0)->GetItemRect().Height();
  Integer barHeight = bar->GetBarControl()->GetHeight();
  manager->SetLargeIcons(true);
  Pump();
  EXPECT_GE(bar->GetItemLinks()->GetLink(0)->GetItemRect().Height(), small + 16);
  EXPECT_GE(bar->GetBarControl()->GetHeight(), barHeight + 16);
  EXPECT_GE(Site(dsTop)->GetHeight(), bar->GetBarControl()->GetHeight());
}

TEST_F(ToolbarWindows, DockedBarsSitInRowsOfTheirSiteAndSizeIt) {
  TqzBar* first = AddBar("First", 3, dsTop);
  TqzBar* second = AddBar("Second", 2, dsTop);
  TqzBarControl* a = first->GetBarControl();
  TqzBarControl* b = second->GetBarControl();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  TqzDockControl* top = Site(dsTop);
  EXPECT_EQ(a->GetParent(), top);
  EXPECT_TRUE(IsWindowVisible(a->GetHandle()));
  // Both windows go into row 0 (their stored row), the first left of the second.
  ASSERT_EQ(top->GetRowCount(), 1);
  EXPECT_EQ(top->GetRow(0)->GetColCount(), 2);
  EXPECT_EQ(a->GetTop(), 0);
  EXPECT_EQ(b->GetTop(), 0);
  // The second comes first: its stored place is where the first one's is.
  EXPECT_EQ(top->GetRow(0)->GetCol(0)->GetBarControl(), b);
  EXPECT_EQ(b->GetLeft() + b->GetWidth(), a->GetLeft());
  EXPECT_EQ(top->GetHeight(), std::max(a->GetHeight(), b->GetHeight()));
  // A new row of its own: the site grows by the row's thickness.
  second->SetRow(1);
  EXPECT_EQ(second->GetRow(), 1);
  EXPECT_EQ(top->GetRowCount(), 2);
  EXPECT_EQ(b->GetTop(), a->GetHeight());
  EXPECT_EQ(top->GetHeight(), a->GetHeight() + b->GetHeight());
  // Every visible link got a place; the group start has a separator before it.
  TqzBarItemLinks* links = first->GetItemLinks();
  for (Integer i = 0; i < links->GetVisibleLinkCount(); ++i)
    EXPECT_FALSE(IsRectEmpty(&links->GetVisibleLink(i)->GetItemRect())) << i;
  EXPECT_EQ(links->GetVisibleLink(2)->GetItemRect().Left - links->GetVisibleLink(1)->GetItemRect().Right,
            a->SeparatorSize());
  EXPECT_EQ(a->GetLayoutInfo()->SeparatorEntryCount(), 1);
  // Hiding the bar frees its window and keeps its row for its return.
  second->SetVisible(false);
  EXPECT_EQ(second->GetBarControl(), nullptr);
  EXPECT_EQ(top->GetHeight(), a->GetHeight());
  second->SetVisible(true);
  EXPECT_EQ(second->GetRow(), 1);
}

// A shown bar comes back between its neighbours, where its stored place is; a bar moved into a
// row by its number goes after the row's last bar; a bar stored as sharing a row past the last
// one joins the last row.
TEST_F(ToolbarWindows, BarsJoinARowByPlaceWhenShownAndAtItsEndByNumber) {
  TqzBar* bars[] = {AddBar("First", 2, dsTop), AddBar("Second", 2, dsTop), AddBar("Third", 2, dsTop)};
  TqzDockControl* top = Site(dsTop);
  ASSERT_EQ(top->GetRowCount(), 1);
  TqzDockRow* row = top->GetRow(0);
  ASSERT_EQ(row->GetColCount(), 3);
  auto barAt = [&](Integer ACol) { return row->GetCol(ACol)->GetBarControl()->GetBar(); };
  TqzBar* leftmost = barAt(0);
  TqzBar* middle = barAt(1);
  const Integer middleLeft = middle->GetBarControl()->GetLeft();
  middle->SetVisible(false);
  Pump();
  middle->SetVisible(true);
  Pump();
  EXPECT_EQ(barAt(1), middle);
  EXPECT_EQ(middle->GetBarControl()->GetLeft(), middleLeft);

  leftmost->SetRow(1);
  Pump();
  ASSERT_EQ(leftmost->GetBarControl()->GetLeft(), 0);
  leftmost->SetRow(0);
  Pump();
  ASSERT_EQ(top->GetRowCount(), 1);
  EXPECT_EQ(barAt(2), leftmost);
  TqzBarControl* before = barAt(1)->GetBarControl();
  EXPECT_GE(leftmost->GetBarControl()->GetLeft(), before->GetLeft() + before->GetWidth());

  TqzBar* late = NewCommandBar("Late", 1);
  late->SetDockingStyle(dsTop);
  late->SetRow(5);
  late->SetVisible(true);
  Pump();
  EXPECT_EQ(top->GetRowCount(), 1);
  EXPECT_EQ(late->GetRow(), 0);
  EXPECT_EQ(row->GetColCount(), 4);
  for (TqzBar* bar : bars) EXPECT_FALSE(bar->GetOneOnRow()) << bar->GetCaption();
}

TEST_F(ToolbarWindows, AShortRowHidesTheLastLinksOfASingleLineBarBehindTheMark) {
  TqzBar* bar = AddBar("Long", 30, dsTop);
  TqzBarControl* window = bar->GetBarControl();
  TqzBarItemLinks* links = bar->GetItemLinks();
  ASSERT_NE(window, nullptr);
  Integer full = window->GetFullLength();
  ASSERT_GT(full, Site(dsTop)->GetClientWidth()) << "the fixture needs a bar longer than the form";
  EXPECT_TRUE(window->GetLinksHidden());
  EXPECT_TRUE(window->ShowsMark());
  EXPECT_EQ(window->GetWidth(), Site(dsTop)->GetClientWidth());
  Integer shown = 0;
  for (Integer i = 0; i < links->GetVisibleLinkCount(); ++i)
    if (!IsRectEmpty(&links->GetVisibleLink(i)->GetItemRect())) ++shown;
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 30);
  // The bar uses recent items: the links made visible last count as used last, so the newest
  // show and the oldest wait behind the mark.
  EXPECT_FALSE(IsRectEmpty(&links->GetLink(29)->GetItemRect()));
  EXPECT_EQ(links->GetLink(0)->GetVisibleIndex(), -1);
  // A wider form shows them all.
  form->SetWidth(full + 200);
  Pump();
  EXPECT_FALSE(window->GetLinksHidden());
  EXPECT_FALSE(IsRectEmpty(&links->GetVisibleLink(29)->GetItemRect()));
}

TEST_F(ToolbarWindows, RowZonesTellJoiningARowFromANewOne) {
  AddBar("First", 2, dsTop);
  TqzBar* second = AddBar("Second", 2, dsTop);
  second->SetRow(1);
  TqzDockControl* top = Site(dsTop);
  Integer t0 = top->RowThickness(0);
  Integer t1 = top->RowThickness(1);
  ASSERT_GT(t0, 10);
  struct Case {
    Integer across;
    Integer row;
    bool newRow;
  } const kCases[] = {
      {-20, 0, true},            // before the split line ahead of the first row: a new first row
      {-23 + 9, 0, true},        // on that split line: a new first row
      {2, 0, false},             // inside row 0 before its split line
      {t0 + t1 + 9, 2, true},    // the split line after the last row: a new last row
      {t0 + t1 + 20, 2, false},  // beyond the split line after the last row
  };
  for (const Case& c : kCases) {
    bool newRow = false;
    TPoint p = top->SiteToScreen(TPoint(30, c.across));
    Integer row = top->RowAtPoint(p, newRow);
    EXPECT_EQ(row, c.row) << c.across;
    if (c.row < top->GetRowCount()) {
      EXPECT_EQ(newRow, c.newRow) << c.across;
    }
  }
}

TEST_F(ToolbarWindows, AFloatingBarDocksAfterRestingOverTheSiteAndFloatsAgainWhenDraggedOff) {
  TqzBar* bar = AddBar("Tools", 3, dsNone);
  bar->SetFloatLeft(200);
  bar->SetFloatTop(200);
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  Pump();
  ASSERT_TRUE(window->IsFloating());
  POINT grab = CaptionPoint(window);
  POINT over = Site(dsTop)->SiteToScreen(TPoint(60, 4));
  // Moving over the site and releasing at once keeps the bar floating.
  InputMouseMove(grab);
  InputMouseButton(grab, MouseButton::Left, true);
  InputMouseMove({over.X, over.Y});
  InputMouseButton(over, MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(window->IsFloating());
  EXPECT_EQ(bar->GetDockingStyle(), dsNone);
  EXPECT_FALSE(manager->GetBars()->IsDragging());
  EXPECT_EQ(GetCapture(), nullptr);
  // Resting there past WaitForDockingTime docks it in a row of the top site.
  Later();
  bar->SetFloatLeft(200);
  bar->SetFloatTop(200);
  grab = CaptionPoint(window);
  InputMouseMove(grab);
  InputMouseButton(grab, MouseButton::Left, true);
  InputMouseMove(over);
  InputPause(manager->GetWaitForDockingTime() + 5);
  InputMouseButton(over, MouseButton::Left, false);
  Pump();
  EXPECT_FALSE(window->IsFloating());
  EXPECT_EQ(window->GetDockControl(), Site(dsTop));
  EXPECT_EQ(bar->GetDockingStyle(), dsTop);
  EXPECT_EQ(bar->GetDockedDockingStyle(), dsTop);
  EXPECT_EQ(bar->GetRow(), 0);
  EXPECT_EQ(bar->GetDockedLeft(), window->GetLeft());
  // Dragged off by its grip it floats where it was dropped, held where it was grabbed.
  Later();
  POINT grip = GripPoint(window);
  POINT away{300, 250};
  RECT docked;
  GetWindowRect(window->GetHandle(), &docked);
  InputMouseMove(grip);
  InputMouseButton(grip, MouseButton::Left, true);
  InputMouseMove({200, 200});
  InputMouseMove(away);
  InputMouseButton(away, MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(window->IsFloating());
  EXPECT_EQ(bar->GetDockingStyle(), dsNone);
  RECT r;
  GetWindowRect(window->GetHandle(), &r);
  EXPECT_EQ(bar->GetFloatLeft(), r.Left);
  EXPECT_EQ(bar->GetFloatTop(), r.Top);
  EXPECT_TRUE(r.Left <= away.X && away.X < r.Right && r.Top <= away.Y && away.Y < r.Bottom);
  EXPECT_EQ(away.X - r.Left, grip.X - docked.Left);
  EXPECT_EQ(away.Y - r.Top, grip.Y - docked.Top);
  EXPECT_EQ(Site(dsTop)->GetHeight(), 0);
}

// A bar dragged off its site, back onto it and off again keeps one docked and one floating window
// and switches between them; the in-place edit is gone while it moves and comes back in the
// window the bar ends in, and the window left unused then goes.
TEST_F(ToolbarWindows, AMovedBarSwitchesBetweenItsKeptDockedAndFloatingWindows) {
  TqzBar* bar = AddBar("Tools", 2, dsTop);
  bar->SetAlphaBlendValue(153);
  auto* edit = new TqzBarEdit(form);
  edit->SetWidth(80);
  bar->GetItemLinks()->AddLinkForItem(edit);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  HWND docked = window->GetHandle();
  auto editWindow = [&] {
    auto* control = dynamic_cast<TqzBarEditControl*>(bar->GetItemLinks()->GetLink(2)->GetControl());
    return control ? control->GetEditWindow() : nullptr;
  };
  ASSERT_NE(editWindow(), nullptr);
  struct TStep {
    TqzBarDockingStyle style;
    HWND handle, keptDocked, keptFloating, edit;
    int alpha;  // the window's layered alpha, -1 when not layered
  };
  auto layeredAlpha = [](HWND AWindow) {
    BYTE alpha = 0;
    if (!(GetWindowLong(AWindow, GWL_EXSTYLE) & WS_EX_LAYERED) ||
        !GetLayeredWindowAttributes(AWindow, nullptr, &alpha, nullptr))
      return -1;
    return static_cast<int>(alpha);
  };
  struct TStepLog : TObject {
    TqzBarControl* window;
    std::function<HWND()> edit;
    std::function<int(HWND)> alpha;
    std::vector<TStep> steps;
    void Changed(TqzBarManager*, TqzBar* ABar) {
      steps.push_back({ABar->GetDockingStyle(), window->GetHandle(), window->GetKeptHandle(true),
                       window->GetKeptHandle(false), edit(), alpha(window->GetHandle())});
    }
  } log;
  log.window = window;
  log.edit = editWindow;
  log.alpha = layeredAlpha;
  manager->SetOnBarDockingStyleChange(MakeEvent<&TStepLog::Changed>(&log));
  POINT grip = GripPoint(window);
  POINT away{300, 250};
  POINT over = Site(dsTop)->SiteToScreen(TPoint(60, 4));
  ScriptDragOffAndBackOnto(grip, away, over);
  InputMouseMove(away);
  InputPause(5);
  InputMouseButton(away, MouseButton::Left, false);
  Pump();
  ASSERT_EQ(log.steps.size(), 3u);
  const TStep& off = log.steps[0];
  const TStep& on = log.steps[1];
  const TStep& offAgain = log.steps[2];
  EXPECT_EQ(off.style, dsNone);
  EXPECT_NE(off.handle, docked);
  EXPECT_EQ(off.keptDocked, docked);
  EXPECT_EQ(on.style, dsTop);
  EXPECT_EQ(on.handle, docked) << "docking again takes the kept docked window back";
  EXPECT_EQ(on.keptFloating, off.handle);
  EXPECT_EQ(offAgain.handle, off.handle) << "floating again takes the kept floating window back";
  for (const TStep& step : log.steps) EXPECT_EQ(step.edit, nullptr) << "no in-place window while moving";
  // The bar's alpha is the floating window's, each time it floats; a docked window is opaque.
  EXPECT_EQ(off.alpha, 153);
  EXPECT_EQ(on.alpha, -1);
  EXPECT_EQ(offAgain.alpha, 153);

  // The end: the floating window stays, the docked one is gone, the edit is back in the bar.
  EXPECT_EQ(window->GetHandle(), off.handle);
  EXPECT_FALSE(IsWindow(docked));
  EXPECT_EQ(window->GetKeptHandle(true), nullptr);
  EXPECT_EQ(window->GetKeptHandle(false), nullptr);
  EXPECT_TRUE(IsWindowVisible(window->GetHandle()));
  ASSERT_NE(editWindow(), nullptr);
  EXPECT_EQ(GetParent(editWindow()), window->GetHandle());
  RECT r;
  GetWindowRect(window->GetHandle(), &r);
  EXPECT_EQ(bar->GetFloatLeft(), r.Left);
  EXPECT_EQ(bar->GetFloatTop(), r.Top);
  manager->SetOnBarDockingStyleChange({});
}

// Grabbed far along its row and dragged off, a bar floats narrower than where it was grabbed;
// dragged back onto the site in the same move, it docks held where it was grabbed at the start.
TEST_F(ToolbarWindows, ABarDockedAgainInOneMoveIsHeldWhereTheMoveGrabbedIt) {
  TqzBar* bar = AddBar("Tools", 4, dsTop);
  auto* label = new TqzBarLabel(form);
  label->SetCaption("Label");
  bar->GetItemLinks()->AddLinkForItem(label);
  bar->SetFloatClientWidth(30);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  const TRect r = bar->GetItemLinks()->GetLink(4)->GetItemRect();
  const TPoint on = window->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  RECT docked;
  GetWindowRect(window->GetHandle(), &docked);
  const Integer grabbedAt = on.X - docked.Left;
  TSize floating;
  window->CalcSizeForDockingStyle(dsNone, floating);
  ASSERT_GT(grabbedAt, floating.cx) << "the floating bar is narrower than where it was grabbed";
  TqzDockControl* top = Site(dsTop);
  const TPoint origin = top->SiteToScreen(TPoint(0, 0));
  const POINT over = top->SiteToScreen(TPoint(grabbedAt + 40, 4));
  const POINT away{300, 250};
  ScriptDragOffAndBackOnto({on.X, on.Y}, away, over);
  InputMouseButton({over.X + 2, over.Y}, MouseButton::Left, false);
  Pump();
  ASSERT_FALSE(window->IsFloating());
  ASSERT_EQ(window->GetDockControl(), top);
  EXPECT_EQ(window->GetLeft(), over.X + 2 - origin.X - grabbedAt);
  EXPECT_EQ(window->GetDragOffset().X, grabbedAt);
}

TEST_F(ToolbarWindows, CtrlKeepsADraggedBarFloatingAndEscEndsTheDrag) {
  TqzBar* bar = AddBar("Tools", 2, dsNone);
  bar->SetFloatLeft(200);
  bar->SetFloatTop(200);
  TqzBarControl* window = bar->GetBarControl();
  Pump();
  POINT grab = CaptionPoint(window);
  POINT over = Site(dsTop)->SiteToScreen(TPoint(60, 4));
  InputMouseMove(grab);
  InputMouseButton(grab, MouseButton::Left, true);
  InputKey(VK_CONTROL, true);
  InputMouseMove(over);
  InputPause(40);
  InputMouseMove({over.X + 3, over.Y});
  InputKey(VK_ESCAPE, true);
  InputKey(VK_ESCAPE, false);
  InputKey(VK_CONTROL, false);
  InputMouseButton(over, MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(window->IsFloating());
  EXPECT_FALSE(manager->GetBars()->IsDragging());
  EXPECT_EQ(GetCapture(), nullptr);
}

// Keys other than Ctrl and Esc reach the window with the focus while a bar is dragged.
TEST_F(ToolbarWindows, KeysOtherThanCtrlAndEscReachTheFocusDuringADrag) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 200, 100, 21);
  TqzBar* bar = AddBar("Tools", 2, dsNone);
  bar->SetFloatLeft(200);
  bar->SetFloatTop(200);
  Pump();
  SetFocus(edit->GetHandle());
  POINT grab = CaptionPoint(bar->GetBarControl());
  const POINT to{grab.X + 20, grab.Y + 10};
  InputMouseMove(grab);
  InputMouseButton(grab, MouseButton::Left, true);
  InputMouseMove(to);
  InputKey('A', true, 'a');
  InputKey('A', false);
  InputMouseMove({to.X + 5, to.Y});
  InputMouseButton({to.X + 5, to.Y}, MouseButton::Left, false);
  Pump();
  EXPECT_FALSE(manager->GetBars()->IsDragging());
  EXPECT_EQ(GetFocus(), edit->GetHandle());
  EXPECT_EQ(edit->GetText(), "a");
}

// While the customizing form is open it is the window that holds the mouse during a drag.
TEST_F(ToolbarWindows, ADragWhileCustomizingHoldsTheMouseForTheCustomizingForm) {
  TqzBar* bar = AddBar("Tools", 2, dsTop);
  struct TCaptureLog : TObject {
    std::vector<HWND> captures;
    void Docking(TqzBar*, TqzBarDockingStyle, TqzDockControl*, bool&) { captures.push_back(GetCapture()); }
  } log;
  manager->SetIsCustomizing(true);
  Pump();
  ASSERT_NE(ActiveCustomizingForm(), nullptr);
  const HWND dialog = ActiveCustomizingForm()->GetHandle();
  manager->SetOnDocking(MakeEvent<&TCaptureLog::Docking>(&log));
  ScriptDrag(GripPoint(bar->GetBarControl()), {300, 250});
  Pump();
  manager->SetOnDocking({});
  ASSERT_FALSE(log.captures.empty());
  for (HWND capture : log.captures) EXPECT_EQ(capture, dialog);
  EXPECT_EQ(GetCapture(), nullptr);
  manager->SetIsCustomizing(false);
}

// Scripted drags of a floating bar over a top site that holds "Left" and "Right" in its first row:
// where it ends, and that every way of ending the loop lets go of the mouse.
TEST_F(ToolbarWindows, ScriptedDragsDockOrFloatAsTheMouseAndKeysSay) {
  // A bar placed from its stored values goes before those stored at or after its own.
  TqzBar* right = AddBar("Right", 2, dsTop);
  TqzBar* left = AddBar("Left", 2, dsTop);
  right->SetDockedLeft(200);
  Pump();
  TqzBar* moved = AddBar("Moved", 2, dsNone);
  TqzDockControl* top = Site(dsTop);
  ASSERT_EQ(top->GetRowCount(), 1);
  ASSERT_EQ(top->GetRow(0)->GetColCount(), 2);
  const Integer rowThickness = top->RowThickness(0);
  const Integer rightLeft = right->GetBarControl()->GetLeft();
  ASSERT_EQ(rightLeft, 200);
  // Points over the site: on row 0 just ahead of "Right", and on the split line after the row.
  const POINT onRow = top->SiteToScreen(TPoint(rightLeft - 4, 4));
  const POINT newRow = top->SiteToScreen(TPoint(60, rowThickness + 9));
  const POINT away{300, 250};
  // A timer of the test's own that takes the capture away in the middle of the loop.
  static bool sTakeCapture = false;
  struct Case {
    const char* name;
    std::function<void()> script;  // from the press on the caption to the release
    TqzBarDockingStyle style;
    Integer row;
    const TqzBar* after;  // the bar the moved one stands before in its row; null for none
  } const kCases[] = {
      {"resting on the split line docks it in a new last row",
       [&] {
         InputMouseMove(newRow);
         InputPause(manager->GetWaitForDockingTime() + 5);
         InputMouseButton(newRow, MouseButton::Left, false);
       },
       dsTop, 1, nullptr},
      {"resting on the row band joins it before the first bar at or after the point",
       [&] {
         InputMouseMove(onRow);
         InputPause(manager->GetWaitForDockingTime() + 5);
         InputMouseButton(onRow, MouseButton::Left, false);
       },
       dsTop, 0, right},
      {"moving on after the rest docks it too",
       [&] {
         InputMouseMove(newRow);
         InputPause(manager->GetWaitForDockingTime() + 5);
         InputMouseMove({newRow.X + 3, newRow.Y});
         InputMouseButton({newRow.X + 3, newRow.Y}, MouseButton::Left, false);
       },
       dsTop, 1, nullptr},
      {"Ctrl pressed mid-drag floats a docked bar again",
       [&] {
         InputMouseMove(newRow);
         InputPause(manager->GetWaitForDockingTime() + 5);
         InputMouseMove({newRow.X + 3, newRow.Y});
         InputKey(VK_CONTROL, true);
         InputMouseButton({newRow.X + 3, newRow.Y}, MouseButton::Left, false);
         InputKey(VK_CONTROL, false);
       },
       dsNone, 0, nullptr},
      {"Ctrl released mid-drag lets it dock after a rest",
       [&] {
         InputKey(VK_CONTROL, true);
         InputMouseMove(newRow);
         InputPause(manager->GetWaitForDockingTime() + 5);
         InputKey(VK_CONTROL, false);
         InputPause(manager->GetWaitForDockingTime() + 5);
         InputMouseButton(newRow, MouseButton::Left, false);
       },
       dsTop, 1, nullptr},
      {"Esc ends the loop before the rest is over",
       [&] {
         InputMouseMove(newRow);
         InputKey(VK_ESCAPE, true);
         InputKey(VK_ESCAPE, false);
         InputPause(manager->GetWaitForDockingTime() + 5);
         InputMouseButton(newRow, MouseButton::Left, false);
       },
       dsNone, 0, nullptr},
      {"losing the capture ends the loop where the bar is",
       [&] {
         InputMouseMove(away);
         sTakeCapture = true;
         InputPause(manager->GetWaitForDockingTime() + 5);
         InputMouseMove(newRow);
         InputPause(manager->GetWaitForDockingTime() + 5);
         InputMouseButton(newRow, MouseButton::Left, false);
       },
       dsNone, 0, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    moved->SetDockingStyle(dsNone);
    moved->SetFloatLeft(200);
    moved->SetFloatTop(200);
    Pump();
    Later();
    TqzBarControl* window = moved->GetBarControl();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsFloating());
    UINT_PTR timer = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {
      if (!sTakeCapture) return;
      sTakeCapture = false;
      ReleaseCapture();
    });
    POINT grab = CaptionPoint(window);
    InputMouseMove(grab);
    InputMouseButton(grab, MouseButton::Left, true);
    c.script();
    Pump();
    KillTimer(nullptr, timer);
    sTakeCapture = false;
    EXPECT_FALSE(manager->GetBars()->IsDragging());
    EXPECT_EQ(GetCapture(), nullptr);
    // Nothing of the loop is left to dock the bar later.
    static_cast<FakeClock&>(CurrentClock()).Advance(100);
    Pump();
    window = moved->GetBarControl();
    EXPECT_EQ(moved->GetDockingStyle(), c.style);
    if (c.style == dsNone) {
      RECT r;
      GetWindowRect(window->GetHandle(), &r);
      EXPECT_EQ(moved->GetFloatLeft(), r.Left);
      EXPECT_EQ(moved->GetFloatTop(), r.Top);
      continue;
    }
    EXPECT_EQ(window->GetDockControl(), top);
    EXPECT_EQ(moved->GetRow(), c.row);
    EXPECT_EQ(moved->GetDockedLeft(), window->GetLeft()) << "the stored position reads back";
    EXPECT_EQ(moved->GetDockedTop(), window->GetTop());
    EXPECT_EQ(moved->GetOneOnRow(), c.after == nullptr);
    if (c.after) {
      TqzDockRow* row = top->GetRow(c.row);
      Integer mine = -1, theirs = -1;
      for (Integer i = 0; i < row->GetColCount(); ++i) {
        if (row->GetCol(i)->GetBarControl() == window) mine = i;
        if (row->GetCol(i)->GetBarControl()->GetBar() == c.after) theirs = i;
      }
      EXPECT_EQ(mine + 1, theirs);
    }
  }
  EXPECT_EQ(left->GetRow(), 0);
}

// A handler that fails while a bar is dragged ends the drag like any other end: the mouse, the
// docking timer and the dragging state are let go, and the next drag moves the bar.
TEST_F(ToolbarWindows, AHandlerThatFailsMidDragLeavesTheNextDragWorking) {
  TqzBar* bar = AddBar("Tools", 2, dsTop);
  struct TFailOnce : TObject {
    Integer calls = 0;
    void Docking(TqzBar*, TqzBarDockingStyle, TqzDockControl*, bool&) {
      if (++calls == 1) Abort();
    }
  } handler;
  manager->SetOnDocking(MakeEvent<&TFailOnce::Docking>(&handler));
  const POINT away{300, 250};
  ScriptDrag(GripPoint(bar->GetBarControl()), away);
  Pump();
  ASSERT_GE(handler.calls, 1);
  EXPECT_FALSE(manager->GetBars()->IsDragging());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(bar->GetDockingStyle(), dsTop);
  Later();
  ScriptDrag(GripPoint(bar->GetBarControl()), away);
  Pump();
  EXPECT_EQ(bar->GetDockingStyle(), dsNone);
  EXPECT_FALSE(manager->GetBars()->IsDragging());
  EXPECT_EQ(GetCapture(), nullptr);
  manager->SetOnDocking({});
}

// The manager's WaitForDockingTime is how long a floating bar must rest over a site to dock.
TEST_F(ToolbarWindows, AFloatingBarDocksAfterTheManagersWaitForDockingTime) {
  manager->SetWaitForDockingTime(300);
  TqzBar* bar = AddBar("Tools", 2, dsNone);
  const POINT over = Site(dsTop)->SiteToScreen(TPoint(60, 4));
  for (UINT rest : {150u, 350u}) {
    SCOPED_TRACE(rest);
    bar->SetFloatLeft(200);
    bar->SetFloatTop(200);
    Pump();
    Later();
    POINT grab = CaptionPoint(bar->GetBarControl());
    InputMouseMove(grab);
    InputMouseButton(grab, MouseButton::Left, true);
    InputMouseMove(over);
    InputPause(rest);
    InputMouseButton(over, MouseButton::Left, false);
    Pump();
    EXPECT_EQ(bar->GetDockingStyle(), rest < 300 ? dsNone : dsTop);
  }
}

TEST_F(ToolbarWindows, BarsThatMayNotDockDoNotMove) {
  TqzBar* bar = AddBar("Fixed", 2, dsTop);
  TqzBarDockingStyles all;
  for (TqzBarDockingStyle style : {dsNone, dsLeft, dsTop, dsRight, dsBottom}) all.Include(style);
  bar->SetNotDocking(all);
  TqzBarControl* window = bar->GetBarControl();
  EXPECT_FALSE(window->CanMoveBar());
  Integer left = window->GetLeft();
  ScriptDrag(GripPoint(window), {300, 250});
  Pump();
  EXPECT_FALSE(window->IsFloating());
  EXPECT_EQ(window->GetLeft(), left);
}

TEST_F(ToolbarWindows, DoubleClickFloatsADockedBarAndDocksAFloatingOne) {
  TqzBar* bar = AddBar("Tools", 2, dsNone);
  bar->SetFloatLeft(220);
  bar->SetFloatTop(180);
  TqzBarControl* window = bar->GetBarControl();
  Pump();
  // Never docked: the top site, in a new last row.
  AddBar("Other", 2, dsTop);
  ScriptDoubleClick(CaptionPoint(window));
  Pump();
  window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(bar->GetDockingStyle(), dsTop);
  EXPECT_EQ(bar->GetRow(), 1);
  Later();
  ScriptDoubleClick(GripPoint(window));
  Pump();
  EXPECT_EQ(bar->GetDockingStyle(), dsNone);
  EXPECT_TRUE(bar->GetBarControl()->IsFloating());
}

TEST_F(ToolbarWindows, DoubleClickDocksBackIntoThePlacedSiteTheBarCameFrom) {
  auto* placed = new TqzBarDockControl(form);
  placed->SetParent(form);
  placed->SetAlign(dalBottom);
  placed->SetBarManager(manager);
  TqzBar* bar = AddBar("Tools", 2, dsTop);
  bar->SetDockControl(placed);
  Pump();
  ASSERT_EQ(bar->GetBarControl()->GetDockControl(), placed);
  EXPECT_EQ(bar->GetDockingStyle(), dsBottom);
  EXPECT_EQ(bar->GetDockedDockControl(), placed);
  // Each move makes the window anew: the program hears the bar hide and show again.
  struct TDockLog : TObject {
    std::vector<String> events;
    void Visible(TqzBarManager*, TqzBar* ABar) { events.push_back(ABar->GetVisible() ? "shown" : "hidden"); }
    void Style(TqzBarManager*, TqzBar*) { events.push_back("docking"); }
  } log;
  manager->SetOnBarVisibleChange(MakeEvent<&TDockLog::Visible>(&log));
  manager->SetOnBarDockingStyleChange(MakeEvent<&TDockLog::Style>(&log));
  const std::vector<String> kRemade{"hidden", "shown", "docking"};
  ScriptDoubleClick(GripPoint(bar->GetBarControl()));
  Pump();
  EXPECT_TRUE(bar->GetBarControl()->IsFloating());
  EXPECT_EQ(bar->GetDockControl(), nullptr);
  EXPECT_EQ(log.events, kRemade);
  Later();
  log.events.clear();
  ScriptDoubleClick(CaptionPoint(bar->GetBarControl()));
  Pump();
  EXPECT_EQ(bar->GetBarControl()->GetDockControl(), placed);
  EXPECT_EQ(bar->GetDockControl(), placed);
  EXPECT_EQ(bar->GetDockingStyle(), dsBottom);
  EXPECT_EQ(log.events, kRemade);
  // Docked into a manager's own side, the bar forgets the placed site.
  log.events.clear();
  bar->DockTo(dsLeft);
  Pump();
  EXPECT_EQ(bar->GetBarControl()->GetDockControl(), Site(dsLeft));
  EXPECT_EQ(bar->GetDockControl(), nullptr);
  EXPECT_EQ(bar->GetDockedDockControl(), nullptr);
  EXPECT_EQ(log.events, kRemade);
  manager->SetOnBarVisibleChange({});
  manager->SetOnBarDockingStyleChange({});
}

TEST_F(ToolbarWindows, TheCloseButtonHidesTheBarOnlyWhenReleasedOverIt) {
  struct TCloseLog : TObject {
    Integer closed = 0;
    void Closed(TqzBarManager*, TqzBar*) { ++closed; }
  } log;
  manager->SetOnBarClose(MakeEvent<&TCloseLog::Closed>(&log));
  TqzBar* bar = AddBar("Tools", 2, dsNone);
  TqzBarControl* window = bar->GetBarControl();
  Pump();
  ASSERT_TRUE(window->HasCloseButton());
  RECT r;
  GetWindowRect(window->GetHandle(), &r);
  TRect close = window->CloseButtonRect();
  POINT on{r.Left + (close.Left + close.Right) / 2, r.Top + (close.Top + close.Bottom) / 2};
  ScriptDrag(on, {on.X - 40, on.Y + 40}, 2);
  Pump();
  EXPECT_TRUE(bar->GetVisible());
  EXPECT_EQ(log.closed, 0);
  Later();
  ScriptClick(on);
  Pump();
  EXPECT_FALSE(bar->GetVisible());
  EXPECT_EQ(bar->GetBarControl(), nullptr);
  EXPECT_EQ(log.closed, 1);
}

// A click on a toolbar button runs the item's click once, whatever kind of button it is and
// however its glyph stands; the press makes the toolbar active and kept down with the mouse held
// by the button, and the release over another place runs nothing and leaves the toolbar inactive.
TEST_F(ToolbarWindows, AClickOnAButtonRunsItsItemAndAPressReleasedElsewhereDoesNot) {
  TClickLog log;
  TqzBar* bar = manager->GetBars()->AddBar();
  bar->SetCaption("Commands");
  auto* plain = new TqzBarButton(form);
  plain->SetCaption("Plain");
  plain->SetPaintStyle(psCaption);
  auto* left = new TqzBarLargeButton(form);
  left->SetCaption("Left");
  left->SetGlyphLayout(glLeft);
  auto* top = new TqzBarLargeButton(form);
  top->SetCaption("Top");
  auto* disabled = new TqzBarButton(form);
  disabled->SetCaption("Off");
  disabled->SetPaintStyle(psCaption);
  disabled->SetEnabled(false);
  for (TqzBarItem* item : std::initializer_list<TqzBarItem*>{plain, left, top, disabled}) {
    item->SetOnClick(MakeEvent<&TClickLog::Clicked>(&log));
    bar->GetItemLinks()->AddLinkForItem(item);
  }
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  auto centre = [&](Integer AIndex) {
    TRect r = bar->GetItemLinks()->GetLink(AIndex)->GetItemRect();
    TPoint p = window->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    return POINT{p.X, p.Y};
  };

  for (Integer i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Later();
    ScriptMouseMove(centre(i));
    Pump();
    InputMouseButton(centre(i), MouseButton::Left, true);
    Pump();
    EXPECT_TRUE(window->GetActive());
    EXPECT_TRUE(window->GetKeptDown());
    EXPECT_EQ(GetCapture(), window->GetHandle());
    EXPECT_EQ(window->GetSelectedControl(), bar->GetItemLinks()->GetLink(i)->GetControl());
    InputMouseButton(centre(i), MouseButton::Left, false);
    Pump();
    EXPECT_FALSE(window->GetActive()) << "the click closes the chain";
    EXPECT_EQ(GetCapture(), nullptr);
  }
  EXPECT_EQ(log.clicked, (std::vector<String>{"Plain", "Left", "Top"}));

  log.clicked.clear();
  Later();
  ScriptDrag(centre(1), {centre(1).X, centre(1).Y + 200}, 2);
  Pump();
  Later();
  ScriptClick(centre(3));
  Pump();
  EXPECT_TRUE(log.clicked.empty());
  EXPECT_FALSE(window->GetActive()) << "a press on a disabled button leaves the toolbar inactive";
}

// The drop-down menu of a button on a bar docked at the bottom opens above the button: the menu
// hangs from the bar already while it places itself.
TEST_F(ToolbarWindows, TheDropDownMenuOfABottomBarsButtonHangsFromItsBar) {
  TqzBarPopupMenu* dropDown = NewPopupMenu({"Mail"});
  TqzBar* bar = AddItemBar(NewSplitButton(dropDown), dsBottom);
  TqzBarControl* window = bar->GetBarControl();
  auto* control = dynamic_cast<TqzBarButtonControl*>(bar->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  control->DropDownMenu(false);
  Pump();
  TqzBarSubMenuControl* menu = control->GetChildMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetOpenerBar(), window);
  EXPECT_EQ(menu->GetOpenerControl(), control);
  EXPECT_EQ(dropDown->GetOwnerItemControl(), nullptr) << "only while the menu opens";
  RECT menuRect;
  GetWindowRect(menu->GetHandle(), &menuRect);
  // The work area has room below the bottom bar, so the menu hangs below its button.
  TPoint buttonBottom = window->ClientToScreen(TPoint(0, control->GetItemRect().Bottom));
  EXPECT_EQ(menuRect.Top, buttonBottom.Y);
  window->ChangeActive(false);
  Pump();
  EXPECT_EQ(dropDown->GetMenuControl(), nullptr);
}

TEST_F(ToolbarWindows, ASplitButtonsArrowOpensItsMenuBelowItAndItsMainPartRunsIt) {
  TClickLog log;
  TqzBarPopupMenu* dropDown = NewPopupMenu({"Mail", "Fax"});
  for (Integer i = 0; i < dropDown->GetItemLinks()->GetCount(); ++i)
    dropDown->GetItemLinks()->GetLink(i)->GetItem()->SetOnClick(MakeEvent<&TClickLog::Clicked>(&log));
  TqzBarButton* send = NewSplitButton(dropDown);
  send->SetOnClick(MakeEvent<&TClickLog::Clicked>(&log));
  // A menu holding the button cannot be its drop-down.
  auto* holding = new TqzBarPopupMenu(form);
  holding->GetItemLinks()->AddLinkForItem(send);
  EXPECT_THROW(send->SetDropDownMenu(holding), Exception);
  EXPECT_EQ(send->GetDropDownMenu(), dropDown);
  TqzBar* bar = AddItemBar(send, dsTop);
  TqzBarControl* window = bar->GetBarControl();
  auto* control = dynamic_cast<TqzBarButtonControl*>(bar->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->GetPartRects().size(), 2u);
  auto partCentre = [&](Integer APart) {
    TRect r = control->GetPartRects()[APart];
    TPoint p = window->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    return POINT{p.X, p.Y};
  };
  auto click = [&](POINT AAt) {
    Later();
    ScriptMouseMove(AAt);
    Pump();
    ScriptClick(AAt);
    Pump();
  };
  // The arrow opens the menu under the button and runs nothing.
  click(partCentre(1));
  TqzBarSubMenuControl* menu = control->GetChildMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(control->IsDroppedDown());
  EXPECT_TRUE(log.clicked.empty());
  RECT menuRect;
  GetWindowRect(menu->GetHandle(), &menuRect);
  TRect item = control->GetItemRect();
  TPoint below = window->ClientToScreen(TPoint(item.Left, item.Bottom));
  EXPECT_EQ(menuRect.Left, below.X);
  EXPECT_EQ(menuRect.Top, below.Y);
  // An entry of the menu runs and closes it.
  TRect fax = dropDown->GetItemLinks()->GetLink(1)->GetItemRect();
  TPoint faxAt = menu->ClientToScreen(TPoint((fax.Left + fax.Right) / 2, (fax.Top + fax.Bottom) / 2));
  click({faxAt.X, faxAt.Y});
  EXPECT_EQ(log.clicked, (std::vector<String>{"Fax"}));
  EXPECT_FALSE(control->IsDroppedDown());
  EXPECT_EQ(control->GetChildMenu(), nullptr);
  // With the menu open, the main part runs the button and closes the menu.
  click(partCentre(1));
  ASSERT_TRUE(control->IsDroppedDown());
  click(partCentre(0));
  EXPECT_EQ(log.clicked, (std::vector<String>{"Fax", "Send"}));
  EXPECT_FALSE(control->IsDroppedDown());
  EXPECT_EQ(dropDown->GetMenuControl(), nullptr);
  EXPECT_FALSE(window->GetActive());
  // From the keyboard, Down opens it with its first entry selected.
  window->SelectControlFocused(control);
  SendMessage(window->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  Pump();
  ASSERT_NE(control->GetChildMenu(), nullptr);
  EXPECT_EQ(control->GetChildMenu()->GetSelectedControl(), dropDown->GetItemLinks()->GetLink(0)->GetControl());
  window->ChangeActive(false);
  Pump();
  EXPECT_EQ(dropDown->GetMenuControl(), nullptr);
  // Its key tip opens the menu and runs nothing; a plain button's key tip has no menu to open.
  auto* node = dynamic_cast<TqzBarButtonLikeControlAccessibilityHelper*>(control->GetAccessibilityHelper());
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->HasDropDown());
  node->KeyTipExecute();
  Pump();
  EXPECT_TRUE(control->IsDroppedDown());
  EXPECT_EQ(log.clicked, (std::vector<String>{"Fax", "Send"}));
  // The menu's key tips replace the toolbar's.
  TqzBarNavigationController* controller = NavigationControllerInstance();
  ASSERT_TRUE(controller->AreKeyTipsShown());
  EXPECT_EQ(controller->GetActiveContainer()->BarHelperObject(), control->GetChildMenu()->GetAccessibilityHelper());
  EXPECT_EQ(controller->GetKeyTips().size(), static_cast<size_t>(dropDown->GetItemLinks()->GetVisibleLinkCount()));
  NavigationControllerInstance()->EndKeyboardNavigation();
  window->ChangeActive(false);
  Pump();
  EXPECT_EQ(dropDown->GetMenuControl(), nullptr);
  // The bar lays the button out anew, without its drop-down part.
  send->SetButtonStyle(bsChecked);
  control = dynamic_cast<TqzBarButtonControl*>(bar->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetPartRects().size(), 1u);
  node = dynamic_cast<TqzBarButtonLikeControlAccessibilityHelper*>(control->GetAccessibilityHelper());
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(node->HasDropDown());
}

// A drop-down opened without a press on its toolbar (a key tip, the program) makes the toolbar take
// the keyboard with the button selected, as a press would: Esc in the menu comes back to it.
TEST_F(ToolbarWindows, ADropDownOpenedWithoutAPressMakesItsToolbarTakeTheKeyboard) {
  // The mouse is away: nothing turns hot once the toolbar lets go.
  SetCursorPos(700, 700);
  TqzBarPopupMenu* dropDown = NewPopupMenu({"Mail"});
  TqzBar* bar = AddBar("Tools", 2, dsTop);
  bar->GetItemLinks()->AddLinkForItem(NewSplitButton(dropDown));
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  auto* control = dynamic_cast<TqzBarButtonControl*>(bar->GetItemLinks()->GetLink(2)->GetControl());
  ASSERT_NE(control, nullptr);
  ASSERT_FALSE(window->GetActive());
  control->DropDownMenu(false);
  Pump();
  TqzBarSubMenuControl* menu = control->GetChildMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(window->GetActive());
  EXPECT_EQ(window->GetSelectedControl(), control);
  EXPECT_EQ(manager->GetFocusedBarControl(), window);
  SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_EQ(dropDown->GetMenuControl(), nullptr);
  EXPECT_FALSE(control->IsDroppedDown());
  EXPECT_TRUE(window->GetActive()) << "Esc closes only the menu";
  EXPECT_EQ(window->GetSelectedControl(), control);
  window->ChangeActive(false);
  Pump();
  EXPECT_EQ(window->GetSelectedControl(), nullptr);
}

// A menu-bar entry opened by its key tip is selected with its bar taking the keyboard, so that it
// shows lit (sunken) as its menu's opener; Esc in the menu leaves it selected (raised).
TEST_F(ToolbarWindows, AMenuBarEntryOpenedByItsKeyTipShowsLitAsItsMenusOpener) {
  // The mouse is away: nothing is hot.
  SetCursorPos(700, 700);
  TqzBar* bar = manager->GetBars()->AddBar();
  auto* file = new TqzBarSubItem(form);
  file->SetCaption("&File");
  auto* open = new TqzBarButton(form);
  open->SetCaption("Open");
  file->GetItemLinks()->AddLinkForItem(open);
  bar->GetItemLinks()->AddLinkForItem(file);
  bar->SetIsMainMenu(true);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  // The colour of the entry's top-left pixel, where its edge begins.
  auto corner = [&](TqzBarItemControl* AEntry) {
    UpdateWindow(form->GetHandle());
    TRect r = AEntry->GetItemRect();
    TPoint at = AEntry->GetParent()->ClientToScreen(TPoint(r.Left, r.Top));
    RECT window;
    GetWindowRect(form->GetHandle(), &window);
    PixelImage image = screen.WindowImage(form->GetHandle());
    uint32_t p = image.pixels[static_cast<size_t>(at.Y - window.Top) * image.width + (at.X - window.Left)];
    // Pixels read as 0xRRGGBB, colours as 0xBBGGRR.
    return static_cast<TColor>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
  };
  for (TqzBarManagerStyle style : {bmsStandard, bmsEnhanced}) {
    manager->SetStyle(style);
    manager->GetBars()->RebuildAll();
    Pump();
    TqzBarControl* window = bar->GetBarControl();
    auto* entry = dynamic_cast<TqzBarSubItemControl*>(bar->GetItemLinks()->GetLink(0)->GetControl());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(corner(entry), ColorToRGB(clBtnFace)) << style;
    auto* node = dynamic_cast<TqzBarSubItemControlAccessibilityHelper*>(entry->GetAccessibilityHelper());
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->DropDownByKey()) << style;
    Pump();
    ASSERT_NE(entry->GetSubMenu(), nullptr) << style;
    EXPECT_TRUE(window->GetActive()) << style;
    EXPECT_EQ(window->GetSelectedControl(), entry) << style;
    EXPECT_EQ(ActiveBarControl(), entry->GetSubMenu()) << "the menu heads the chain";
    EXPECT_EQ(corner(entry), ColorToRGB(clBtnShadow)) << style;
    SendMessage(entry->GetSubMenu()->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ(entry->GetSubMenu(), nullptr) << style;
    EXPECT_EQ(window->GetSelectedControl(), entry) << style;
    EXPECT_EQ(corner(entry), ColorToRGB(clBtnHighlight)) << style;
    window->ChangeActive(false);
    Pump();
  }
}

TEST_F(ToolbarWindows, AFloatingBarsClientLiesInsideItsFrameInWindowCoordinates) {
  TqzBar* bar = AddBar("Tools", 2, dsNone);
  auto* window = dynamic_cast<TqzBarControl*>(bar->GetBarControl());
  ASSERT_NE(window, nullptr);
  RECT w;
  GetWindowRect(window->GetHandle(), &w);
  EXPECT_EQ(window->GetScreenRect(), TRect(w));
  EXPECT_EQ(window->GetWindowRectAtOrigin(), TRect(0, 0, w.Right - w.Left, w.Bottom - w.Top));
  TPoint origin = window->ClientToScreen(TPoint(0, 0));
  TRect client = window->GetClientRectInWindow();
  // Below the caption, inside the frame.
  EXPECT_GT(client.Top, 0);
  EXPECT_EQ(client.Left, origin.X - w.Left);
  EXPECT_EQ(client.Top, origin.Y - w.Top);
  EXPECT_EQ(client.Width(), window->GetClientWidth());
  EXPECT_EQ(client.Height(), window->GetClientHeight());
  EXPECT_EQ(window->ClientPointToWindow(TPoint(3, 4)), TPoint(client.Left + 3, client.Top + 4));
}

TEST_F(ToolbarWindows, AFloatingBarOffEveryMonitorComesBackToTheWorkArea) {
  TqzBar* bar = AddBar("Tools", 2, dsNone);
  TqzBarControl* window = bar->GetBarControl();
  SetCursorPos(100, 100);
  SetWindowPos(window->GetHandle(), nullptr, -5000, -5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r;
  GetWindowRect(window->GetHandle(), &r);
  TRect work;
  WorkAreaAtPoint(TPoint(100, 100), work);
  EXPECT_EQ(r.Left, work.Left);
  EXPECT_EQ(r.Top, work.Top);
}

// A floating toolbar follows its form: with HideFloatingBarsWhenInactive it hides while another
// form or no window of the program has the user, and always while the form is minimized; without
// the option it only redraws its caption. The toolbar itself stays visible throughout.
TEST_F(ToolbarWindows, FloatingToolbarsHideAndShowWithTheirFormsActivity) {
  for (bool hides : {true, false}) {
    manager->SetHideFloatingBarsWhenInactive(hides);
    SetActiveWindow(form->GetHandle());
    TqzBar* bar = AddBar("Tools", 2, dsNone);
    HWND window = bar->GetBarControl()->GetHandle();
    ASSERT_TRUE(IsWindowVisible(window)) << hides;
    EXPECT_TRUE(manager->IsMainFormActive());

    TForm other(nullptr, 0);
    other.SetBounds(300, 300, 120, 80);
    other.Show();
    Pump();
    EXPECT_FALSE(manager->IsMainFormActive());
    EXPECT_EQ(IsWindowVisible(window) != 0, !hides) << "another form took the user; hides " << hides;
    EXPECT_TRUE(bar->GetVisible());
    SetActiveWindow(form->GetHandle());
    Pump();
    EXPECT_TRUE(IsWindowVisible(window)) << "back on its form; hides " << hides;

    SetActiveWindow(nullptr);
    Pump();
    EXPECT_EQ(IsWindowVisible(window) != 0, !hides) << "the program lost the user; hides " << hides;
    SetActiveWindow(form->GetHandle());
    Pump();
    EXPECT_TRUE(IsWindowVisible(window)) << hides;

    SendMessage(form->GetHandle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Pump();
    EXPECT_FALSE(IsWindowVisible(window)) << "minimized; hides " << hides;
    SendMessage(form->GetHandle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    SetActiveWindow(form->GetHandle());
    Pump();
    EXPECT_TRUE(IsWindowVisible(window)) << "restored; hides " << hides;
    EXPECT_TRUE(bar->GetVisible());
    bar->SetVisible(false);
    Pump();
  }
}

// The option changed while another form has the user applies at once.
TEST_F(ToolbarWindows, FloatingToolbarsFollowTheOptionChangedWhileTheFormIsInactive) {
  SetActiveWindow(form->GetHandle());
  TqzBar* bar = AddBar("Tools", 2, dsNone);
  HWND window = bar->GetBarControl()->GetHandle();
  TForm other(nullptr, 0);
  other.SetBounds(300, 300, 120, 80);
  other.Show();
  Pump();
  ASSERT_FALSE(manager->IsMainFormActive());
  ASSERT_FALSE(IsWindowVisible(window));
  manager->SetHideFloatingBarsWhenInactive(false);
  Pump();
  EXPECT_TRUE(IsWindowVisible(window));
  manager->SetHideFloatingBarsWhenInactive(true);
  Pump();
  EXPECT_FALSE(IsWindowVisible(window));
  SetActiveWindow(form->GetHandle());
  Pump();
  EXPECT_TRUE(IsWindowVisible(window));
  bar->SetVisible(false);
}

// A new arrow width of the manager lays its toolbars out anew: a drop-down button widens at once.
TEST_F(ToolbarWindows, ANewButtonArrowWidthWidensTheDropDownButtonsOnScreen) {
  TqzBar* bar = AddItemBar(NewSplitButton(NewPopupMenu({})), dsTop);
  TqzBarItemControl* control = bar->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_NE(control, nullptr);
  const Integer before = control->GetItemRect().Width();
  manager->SetButtonArrowWidth(manager->GetButtonArrowWidth() + 10);
  Pump();
  control = bar->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetItemRect().Width(), before + 10);
}

TEST_F(ToolbarWindows, ButtonCaptionsDrawWholeInsideTheirTextRectangles) {
  TqzBar* bar = AddBar("Standard", 3, dsTop);
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  for (Integer i = 0; i < bar->GetItemLinks()->GetCount(); ++i) {
    TqzBarItemLink* link = bar->GetItemLinks()->GetLink(i);
    TqzBarItemControl* control = link->GetControl();
    TRect item = link->GetItemRect();
    // A caption-only button's text rectangle: the item less its text indents.
    TRect text(item.Left + control->TextIndent(), item.Top, item.Right - control->TextIndent(), item.Bottom);
    TRect ink = InkBounds(screen, window, item);
    ASSERT_FALSE(IsRectEmpty(&ink)) << i;
    EXPECT_GE(ink.Left, text.Left) << i;
    EXPECT_LE(ink.Right, text.Right) << i;
    EXPECT_GE(ink.Width(), control->CaptionWidth() - 3) << i;
    EXPECT_LE(ink.Width(), control->CaptionWidth() + 1) << i;
  }
}

TEST_F(ToolbarWindows, AGroupSeparatorIsDrawnBetweenItsButtonsAcrossAndAlongTheBar) {
  // Shadow-coloured pixels of the window inside R (client coordinates).
  auto shadowPixels = [&](TqzBarControl* AWindow, const TRect& R) {
    HWND root = GetAncestor(AWindow->GetHandle(), GA_ROOT);
    PixelImage image = screen.WindowImage(root);
    RECT window;
    GetWindowRect(root, &window);
    TPoint origin = AWindow->ClientToScreen(TPoint(0, 0));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const uint32_t wanted = (GetRValue(shadow) << 16) | (GetGValue(shadow) << 8) | GetBValue(shadow);
    Integer count = 0;
    for (Integer y = R.Top; y < R.Bottom; ++y)
      for (Integer x = R.Left; x < R.Right; ++x) {
        Integer ix = x + origin.X - window.Left, iy = y + origin.Y - window.Top;
        if (ix >= 0 && iy >= 0 && ix < image.width && iy < image.height &&
            (image.pixels[static_cast<size_t>(iy) * image.width + ix] & 0xFFFFFF) == wanted)
          ++count;
      }
    return count;
  };
  for (TqzBarDockingStyle style : {dsTop, dsLeft}) {
    TqzBar* bar = AddBar("Standard", 3, style);
    TqzBarControl* window = bar->GetBarControl();
    ASSERT_NE(window, nullptr) << style;
    const TCustomqzBarControlViewInfo* layout = window->GetLayoutInfo();
    ASSERT_EQ(layout->SeparatorEntryCount(), 1) << style;
    const TRect r = layout->GetSeparatorInfo(0).Bounds;
    EXPECT_GT(shadowPixels(window, r), std::max(r.Width(), r.Height()) / 2) << style;
    bar->SetVisible(false);
    Pump();
  }
}

// The pixels of a window, frame included, as its top-level window shows them.
struct TWindowPixels {
  Integer width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(Integer X, Integer Y) const { return pixels[static_cast<size_t>(Y) * width + X] & 0xFFFFFF; }
};

TWindowPixels WindowPixels(const HeadlessBackend& AScreen, HWND AWnd) {
  HWND root = GetAncestor(AWnd, GA_ROOT);
  PixelImage image = AScreen.WindowImage(root);
  RECT rootRect, r;
  GetWindowRect(root, &rootRect);
  GetWindowRect(AWnd, &r);
  TWindowPixels result;
  result.width = r.Right - r.Left;
  result.height = r.Bottom - r.Top;
  for (Integer y = 0; y < result.height; ++y)
    for (Integer x = 0; x < result.width; ++x)
      result.pixels.push_back(
          image.pixels[static_cast<size_t>(y + r.Top - rootRect.Top) * image.width + (x + r.Left - rootRect.Left)]);
  return result;
}

// What the faded look makes of the pixels inside R (a rectangle of the same pixels).
TWindowPixels Faded(const TWindowPixels& AImage, const TRect& R) {
  TWindowPixels part;
  part.width = R.Width();
  part.height = R.Height();
  uint32_t* bits = nullptr;
  HBITMAP bitmap = CreateDibSection32(part.width, part.height, &bits);
  for (Integer y = 0; y < part.height; ++y)
    for (Integer x = 0; x < part.width; ++x)
      bits[static_cast<size_t>(y) * part.width + x] = AImage.At(R.Left + x, R.Top + y);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BlendAreaWithBtnFace(dc, TRect(0, 0, part.width, part.height));
  part.pixels.assign(bits, bits + static_cast<size_t>(part.width) * part.height);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return part;
}

// While another manager customizes, this manager's bars look faded, frame and client alike: each
// part is its normal look blended with the button face. They look normal again afterwards.
TEST_F(ToolbarWindows, TheBarsOfAManagerThatIsNotTheActiveOneLookFaded) {
  TqzBar* docked = AddBar("Standard", 4, dsTop);
  TqzBar* floating = AddBar("Floating", 3, dsNone);
  floating->SetFloatClientWidth(200);
  floating->SetFloatLeft(180);
  floating->SetFloatTop(200);
  Pump();
  std::vector<TqzBarControl*> windows{docked->GetBarControl(), floating->GetBarControl()};
  for (TqzBarControl* window : windows) window->RepaintAll();
  Pump();
  std::vector<TWindowPixels> normal;
  for (TqzBarControl* window : windows) normal.push_back(WindowPixels(screen, window->GetHandle()));

  auto* otherForm = new TForm(nullptr, 0);
  auto* other = new TqzBarManager(otherForm);
  other->SetIsCustomizing(true);
  Pump();
  ASSERT_TRUE(manager->IsOtherManagerActive());
  const String folder = TestOutputFolder();
  EXPECT_TRUE(screen.SaveScreenPng(folder + "/bar-toolbars-inactive-manager.png"));
  for (size_t k = 0; k < windows.size(); ++k) {
    TqzBarControl* window = windows[k];
    TWindowPixels faded = WindowPixels(screen, window->GetHandle());
    ASSERT_EQ(faded.width, normal[k].width);
    ASSERT_EQ(faded.height, normal[k].height);
    const TRect client = window->GetClientRectInWindow();
    const TWindowPixels frame = Faded(normal[k], TRect(0, 0, faded.width, faded.height));
    const TWindowPixels inside = Faded(normal[k], client);
    Integer wrongFrame = 0, wrongClient = 0, frameCount = 0;
    for (Integer y = 0; y < faded.height; ++y)
      for (Integer x = 0; x < faded.width; ++x) {
        TPoint p(x, y);
        if (PtInRect(&client, p)) {
          wrongClient += faded.At(x, y) != inside.At(x - client.Left, y - client.Top);
        } else {
          ++frameCount;
          wrongFrame += faded.At(x, y) != frame.At(x, y);
        }
      }
    EXPECT_GT(frameCount, 0) << k;
    EXPECT_EQ(wrongFrame, 0) << k;
    EXPECT_EQ(wrongClient, 0) << k;
  }

  other->SetIsCustomizing(false);
  Pump();
  // The form takes the activation back from the closed customizing form, and the floating
  // caption, drawn in the form's activity colour, is drawn again with it.
  SetActiveWindow(form->GetHandle());
  for (TqzBarControl* window : windows) window->RepaintAll();
  Pump();
  for (size_t k = 0; k < windows.size(); ++k) {
    EXPECT_EQ(WindowPixels(screen, windows[k]->GetHandle()).pixels, normal[k].pixels) << k;
  }
  delete otherForm;
}

TEST_F(ToolbarWindows, Screenshot) {
  TqzBar* menu = manager->GetBars()->AddBar();
  menu->SetCaption("Menu");
  AddCaptionButtons(menu->GetItemLinks(), {"&File", "&Edit", "&View", "&Help"});
  menu->SetIsMainMenu(true);
  menu->SetDockingStyle(dsTop);
  menu->SetVisible(true);
  AddBar("Standard", 5, dsTop, 1);
  TqzBar* floating = AddBar("Floating", 4, dsNone);
  floating->SetFloatClientWidth(160);
  floating->SetFloatLeft(150);
  floating->SetFloatTop(150);
  Pump();
  const String folder = TestOutputFolder();
  EXPECT_TRUE(screen.SaveScreenPng(folder + "/bar-toolbars.png"));
}

// The toolbar that takes the keyboard becomes the manager's focused bar window; clearing its
// selection hands that back to the one before and the focus back to the window that had it.
TEST_F(ToolbarWindows, TheToolbarThatTakesTheKeyboardIsFocusedUntilItsSelectionClears) {
  auto* edit = new TWinControl(form);
  edit->SetParent(form);
  edit->SetBounds(10, 200, 80, 20);
  Pump();
  ::SetFocus(edit->GetHandle());
  TqzBarControl* first = AddBar("First", 3, dsTop)->GetBarControl();
  TqzBarControl* second = AddBar("Second", 3, dsTop, 1)->GetBarControl();
  TqzBarItemControl* control = first->GetItemLinks()->GetVisibleLink(1)->GetControl();
  first->SelectControlFocused(control);
  EXPECT_TRUE(first->IsFocusedBar());
  EXPECT_TRUE(first->GetActive());
  EXPECT_EQ(first->GetSelectedControl(), control);
  second->SelectControlFocused(nullptr);
  EXPECT_TRUE(second->IsFocusedBar());
  // Given no control, the toolbar selects its first one.
  EXPECT_EQ(second->GetSelectedControl(), second->GetItemLinks()->GetVisibleLink(0)->GetControl());
  second->ClearSelection();
  EXPECT_TRUE(first->IsFocusedBar());
  first->ClearSelection();
  EXPECT_EQ(manager->GetFocusedBarControl(), nullptr);
  EXPECT_EQ(GetFocus(), edit->GetHandle());
  // A focused window that goes gives the keyboard back to the one before it.
  first->SelectControlFocused(control);
  second->SelectControlFocused(nullptr);
  delete second->GetBar();
  EXPECT_EQ(manager->GetFocusedBarControl(), first);
  first->ClearSelection();
  EXPECT_EQ(manager->GetFocusedBarControl(), nullptr);
}

// Taking the keyboard without a control, a toolbar passes over the links that cannot be selected.
TEST_F(ToolbarWindows, AToolbarTakingTheKeyboardSelectsItsFirstSelectableControl) {
  auto* hosted = new TWinControl(form);
  hosted->SetParent(form);
  hosted->SetBounds(0, 0, 60, 20);
  auto* container = new TqzBarControlContainerItem(form);
  container->SetControl(hosted);
  TqzBar* bar = AddItemBar(container, dsTop);
  auto* button = new TqzBarButton(form);
  button->SetCaption("Open");
  bar->GetItemLinks()->AddLinkForItem(button);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  window->SelectControlFocused(nullptr);
  EXPECT_EQ(window->GetSelectedControl(), bar->GetItemLinks()->GetLink(1)->GetControl());
  window->ClearSelection();
}

// A toolbar that gives the keyboard back makes the bar under the cursor track it anew at once,
// though the mouse did not move.
TEST_F(ToolbarWindows, ClearingTheSelectionLetsTheBarUnderTheCursorTrackTheMouse) {
  TqzBarControl* first = AddBar("First", 3, dsTop)->GetBarControl();
  TqzBarControl* second = AddBar("Second", 3, dsTop, 1)->GetBarControl();
  RECT r;
  GetWindowRect(second->GetHandle(), &r);
  SetCursorPos((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  Pump();
  first->SelectControlFocused(nullptr);
  Pump();
  MSG msg;
  while (PeekMessage(&msg, second->GetHandle(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
  }
  first->ClearSelection();
  EXPECT_TRUE(PeekMessage(&msg, second->GetHandle(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE));
  EXPECT_EQ(second->GetLastMousePos(), TPoint(-1, -1));
}

// A toolbar whose kind asks for the keyboard first: a press in it while it is active but not the
// focused bar window takes the keyboard instead of reaching the control.
class TPressNeedsFocusBar : public TqzBarControl {
 public:
  using TqzBarControl::TqzBarControl;
  Word KindFlags() override { return TqzBarControl::KindFlags() | qzKindPressNeedsFocus; }
};

TEST_F(ToolbarWindows, APressInAToolbarThatNeedsTheKeyboardFirstTakesIt) {
  TqzBar* bar = manager->GetBars()->AddBar();
  for (Integer i = 0; i < 2; ++i) bar->GetItemLinks()->AddLinkForItem(new TqzBarButton(form));
  auto* window = new TPressNeedsFocusBar(manager, bar);
  window->ChangeDockSite(nullptr, dsNone);
  window->Rebuild();
  TqzBarItemControl* control = bar->GetItemLinks()->GetLink(1)->GetControl();
  ASSERT_NE(control, nullptr);
  window->ChangeActive(true);
  ASSERT_TRUE(window->GetActive());
  ASSERT_FALSE(window->IsFocusedBar());
  window->PressItemControl(control);
  EXPECT_TRUE(window->IsFocusedBar());
  EXPECT_EQ(window->GetSelectedControl(), control);
  window->ClearSelection();
  delete window;
}

// A caption button a host placed in a floating bar's caption clicks when released over it, and
// only then; it never starts a drag of the bar.
TEST_F(ToolbarWindows, ACaptionButtonClicksOnlyWhenReleasedOverIt) {
  struct TClickLog : TObject {
    Integer clicks = 0;
    void Clicked(TObject*) { ++clicks; }
  } log;
  TqzBar* bar = AddBar("Tools", 3, dsNone);
  TqzBarCaptionButton* button = bar->GetCaptionButtons()->AddButton();
  button->SetOnClick(MakeEvent<&TClickLog::Clicked>(&log));
  TqzBarControl* window = bar->GetBarControl();
  TRect caption = window->CaptionRect();
  button->SetBounds(TRect(caption.Left + 2, caption.Top, caption.Left + 2 + caption.Height(), caption.Bottom));
  RECT r;
  GetWindowRect(window->GetHandle(), &r);
  POINT on{r.Left + caption.Left + 2 + caption.Height() / 2, r.Top + (caption.Top + caption.Bottom) / 2};
  ScriptDrag(on, {on.X + 60, on.Y + 60}, 2);
  Pump();
  EXPECT_EQ(log.clicks, 0);
  EXPECT_EQ(button->GetState(), 0);
  RECT after;
  GetWindowRect(window->GetHandle(), &after);
  EXPECT_EQ(after.Left, r.Left);
  Later();
  ScriptClick(on);
  Pump();
  EXPECT_EQ(log.clicks, 1);
  EXPECT_TRUE(bar->GetVisible());
}

// A bar without border docked at the bottom over the whole row looks like a status bar: a strip
// along its top and a size grip at its right end that answers as the bottom-right corner.
TEST_F(ToolbarWindows, TheStatusBarLookHasAStripAndASizeGrip) {
  TqzBar* bar = manager->GetBars()->AddBar();
  bar->SetBorderStyle(bbsNone);
  bar->SetWholeRow(true);
  for (Integer i = 0; i < 2; ++i) bar->GetItemLinks()->AddLinkForItem(new TqzBarButton(form));
  bar->SetDockingStyle(dsBottom);
  bar->SetVisible(true);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_TRUE(bar->ShowsSizeGrip());
  TSize grip;
  window->Painter()->GetSizeGripSize(manager, grip);
  ASSERT_GT(grip.cx, 0);
  RECT r;
  GetWindowRect(window->GetHandle(), &r);
  TPoint client = window->ClientToScreen(TPoint(0, 0));
  EXPECT_EQ(client.Y - r.Top, window->Painter()->ClassRef()->CaptionStripHeight());
  EXPECT_EQ(r.Right - (client.X + window->GetClientWidth()), grip.cx);
  EXPECT_EQ(SendMessage(window->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(r.Right - 2, r.Bottom - 2)), HTBOTTOMRIGHT);
  EXPECT_EQ(window->GetLastHitCode(), 17);
  // The grip is drawn: dark lines in its square.
  PixelImage image = screen.WindowImage(form->GetHandle());
  RECT formRect;
  GetWindowRect(form->GetHandle(), &formRect);
  Integer dark = 0;
  for (Integer y = r.Bottom - grip.cy; y < r.Bottom; ++y)
    for (Integer x = r.Right - grip.cx; x < r.Right; ++x) {
      uint32_t p = image.pixels[static_cast<size_t>(y - formRect.Top) * image.width + (x - formRect.Left)];
      if ((p & 0xFF) < 0x90 && ((p >> 8) & 0xFF) < 0x90) ++dark;
    }
  EXPECT_GT(dark, 3);
  // Without SizeGrip the right end is client area again.
  bar->SetSizeGrip(false);
  Pump();
  GetWindowRect(window->GetHandle(), &r);
  client = window->ClientToScreen(TPoint(0, 0));
  EXPECT_EQ(r.Right, client.X + window->GetClientWidth());
}

// The grip shows only where it can size the form: not while the form is maximized, nor when a
// bar below the status bar keeps it off the form's bottom edge.
TEST_F(ToolbarWindows, TheSizeGripShowsOnlyAtTheBottomOfARestoredForm) {
  TqzBar* bar = manager->GetBars()->AddBar();
  bar->SetBorderStyle(bbsNone);
  bar->SetWholeRow(true);
  bar->GetItemLinks()->AddLinkForItem(new TqzBarButton(form));
  bar->SetDockingStyle(dsBottom);
  bar->SetVisible(true);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  // The grip takes the window's right end out of its client area.
  auto gripShown = [window] {
    RECT r;
    GetWindowRect(window->GetHandle(), &r);
    return r.Right > window->ClientToScreen(TPoint(0, 0)).X + window->GetClientWidth();
  };
  ASSERT_TRUE(bar->ShowsSizeGrip());
  ASSERT_TRUE(gripShown());
  ShowWindow(form->GetHandle(), SW_MAXIMIZE);
  Pump();
  EXPECT_FALSE(bar->ShowsSizeGrip());
  EXPECT_FALSE(gripShown());
  ShowWindow(form->GetHandle(), SW_RESTORE);
  Pump();
  EXPECT_TRUE(bar->ShowsSizeGrip());
  EXPECT_TRUE(gripShown());
  TqzBar* below = AddBar("Below", 1, dsBottom, 1);
  ASSERT_EQ(below->GetRow(), 1);
  EXPECT_FALSE(bar->ShowsSizeGrip());
}

// The bar's window follows the bar's transparency, glyph and whole-row setting as they change.
TEST_F(ToolbarWindows, WindowsFollowTheBarsTransparencyGlyphAndWholeRow) {
  TqzBar* floating = AddBar("Floating", 1, dsNone);
  HWND handle = floating->GetBarControl()->GetHandle();
  for (int alpha : {128, 200, 255}) {
    floating->SetAlphaBlendValue(static_cast<Byte>(alpha));
    BYTE got = 255;
    bool layered = (GetWindowLong(handle, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    if (layered) GetLayeredWindowAttributes(handle, nullptr, &got, nullptr);
    EXPECT_EQ(layered, alpha < 255) << alpha;
    EXPECT_EQ(got, alpha);
  }
  Pump();
  ASSERT_FALSE(GetUpdateRect(handle, nullptr, false));
  floating->GetGlyph()->SetSize(16, 16);
  EXPECT_TRUE(GetUpdateRect(handle, nullptr, false));

  TqzBar* first = AddBar("First", 1, dsTop);
  TqzBar* second = AddBar("Second", 1, dsTop);
  ASSERT_EQ(Site(dsTop)->GetRowCount(), 1);
  second->SetWholeRow(true);
  Pump();
  EXPECT_EQ(Site(dsTop)->GetRowCount(), 2);
  EXPECT_NE(first->GetRow(), second->GetRow());
  EXPECT_TRUE(second->GetVisible());
}

// Over the grip of a bar that can move the cursor shows that it can be dragged; elsewhere it is the
// arrow. A bar that may dock nowhere leaves the cursor alone.
TEST_F(ToolbarWindows, TheGripShowsTheMoveCursorWhenTheBarCanMove) {
  TqzBar* bar = AddBar("Tools", 2, dsTop);
  TqzBarControl* window = bar->GetBarControl();
  TqzBarDockingStyles all;
  for (TqzBarDockingStyle style : {dsNone, dsLeft, dsTop, dsRight, dsBottom}) all.Include(style);
  TRect item = bar->GetItemLinks()->GetLink(0)->GetItemRect();
  TPoint onItem = window->ClientToScreen(TPoint(item.Left + 2, item.Top + 2));
  struct Case {
    const char* name;
    bool fixed;
    POINT at;
    TCursor cursor;
  } cases[] = {
      {"grip", false, GripPoint(window), crSizeAll},
      {"item", false, {onItem.X, onItem.Y}, crDefault},
      {"grip of a fixed bar", true, GripPoint(window), crHandPoint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar->SetNotDocking(c.fixed ? all : TqzBarDockingStyles());
    window->SetCursor(crHandPoint);
    SetCursorPos(c.at.X, c.at.Y);
    SendMessage(window->GetHandle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window->GetHandle()),
                MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(window->GetCursor(), c.cursor);
  }
}

// A docked toolbar of a form that is not the active one does not follow the mouse.
TEST_F(ToolbarWindows, ADockedBarOfAnInactiveFormDoesNotFollowTheMouse) {
  TqzBar* bar = AddBar("Tools", 2, dsTop);
  TqzBarControl* window = bar->GetBarControl();
  TRect item = bar->GetItemLinks()->GetLink(0)->GetItemRect();
  TPoint p = window->ClientToScreen(TPoint((item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2));
  TForm other(nullptr, 0);
  other.SetBounds(600, 500, 120, 80);
  other.Show();
  Pump();
  ASSERT_NE(Screen()->GetActiveCustomForm(), form);
  ScriptMouseMove({p.X, p.Y});
  Pump();
  EXPECT_TRUE(window->IsMouseBlocked(false));
  EXPECT_EQ(window->GetSelectedControl(), nullptr);
  SetActiveWindow(form->GetHandle());
  Pump();
  ScriptMouseMove({p.X + 1, p.Y});
  Pump();
  EXPECT_FALSE(window->IsMouseBlocked(false));
  EXPECT_EQ(window->GetSelectedControl(), bar->GetItemLinks()->GetLink(0)->GetControl());
}

// A press on a floating toolbar lying under another brings it in front, without activating it.
TEST_F(ToolbarWindows, APressBringsAFloatingBarInFront) {
  TqzBar* lower = AddBar("Lower", 2, dsNone);
  TqzBar* upper = AddBar("Upper", 2, dsNone);
  HWND lowerWnd = lower->GetBarControl()->GetHandle();
  HWND upperWnd = upper->GetBarControl()->GetHandle();
  SetWindowPos(upperWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  auto above = [](HWND a, HWND b) {
    for (HWND w = GetWindow(b, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV))
      if (w == a) return true;
    return false;
  };
  ASSERT_TRUE(above(upperWnd, lowerWnd));
  HWND active = GetActiveWindow();
  SendMessage(lowerWnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(form->GetHandle()),
              MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_TRUE(above(lowerWnd, upperWnd));
  EXPECT_EQ(GetActiveWindow(), active);
}

// Only a floating toolbar in the flat style counts as a flat window.
TEST_F(ToolbarWindows, OnlyAFloatingBarInTheFlatStyleIsFlat) {
  TqzBar* docked = AddBar("Docked", 1, dsTop);
  TqzBar* floating = AddBar("Floating", 1, dsNone);
  for (TqzBarManagerStyle style : {bmsFlat, bmsEnhanced}) {
    manager->SetStyle(style);
    Pump();
    EXPECT_TRUE(docked->GetBarControl()->IsNotFlatFloating()) << style;
    EXPECT_EQ(floating->GetBarControl()->IsNotFlatFloating(), style != bmsFlat) << style;
  }
}

// A new font given to the toolbar window lays its controls out in it at once.
TEST_F(ToolbarWindows, ANewWindowFontLaysTheControlsOutAnew) {
  TqzBar* bar = AddBar("Tools", 2, dsTop);
  TqzBarControl* window = bar->GetBarControl();
  Integer before = bar->GetItemLinks()->GetLink(0)->GetItemRect().Width();
  window->GetFont()->SetSize(window->GetFont()->GetSize() * 2);
  EXPECT_GT(bar->GetItemLinks()->GetLink(0)->GetItemRect().Width(), before);
}

// A caption button shows its hint while it is hot; the keyboard's button turns pressed with the
// mouse's. A shown window draws a button changed by code at once.
TEST_F(ToolbarWindows, CaptionButtonsShowTheirHintWhileHot) {
  TqzBar* bar = AddBar("Tools", 2, dsNone);
  TqzBarCaptionButtons* buttons = bar->GetCaptionButtons();
  TqzBarCaptionButton* pin = buttons->AddButton();
  pin->SetHint("Pin");
  pin->SetBounds(TRect(4, 4, 14, 14));
  auto passTime = [&](Integer AMilliseconds) {
    for (Integer t = 0; t < AMilliseconds; t += 10) {
      static_cast<FakeClock&>(CurrentClock()).Advance(10);
      Pump();
    }
  };
  auto hintShown = [] {
    TqzBarHintWindow* window = BarHintWindow();
    return window && window->HandleAllocated() && IsWindowVisible(window->GetHandle());
  };
  buttons->UpdateStatesAtPoint(TPoint(8, 8), false);
  EXPECT_EQ(pin->GetState(), 2);
  EXPECT_EQ(manager->GetHintObject(), pin);
  passTime(1100);
  ASSERT_TRUE(hintShown());
  auto* info = dynamic_cast<TqzBarHintViewInfo*>(BarHintWindow()->GetViewInfo());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetText(), "Pin");
  buttons->UpdateStatesAtPoint(TPoint(80, 80), false);
  EXPECT_EQ(pin->GetState(), 0);
  EXPECT_FALSE(hintShown());

  // Selected from the keyboard, the button follows the press wherever the mouse is.
  NavigationControllerInstance()->MoveSelection(false, BarHelperRef(pin->GetAccessibilityHelper()));
  ASSERT_TRUE(pin->IsKeyboardSelected());
  buttons->UpdateStatesAtPoint(TPoint(80, 80), true);
  EXPECT_EQ(pin->GetState(), 4);
  buttons->UpdateStatesAtPoint(TPoint(80, 80), false);
  EXPECT_EQ(pin->GetState(), 2);
  NavigationControllerInstance()->EndKeyboardNavigation();
}

// The bar's font, its own or the manager's, and MultiLine reach a shown bar at once.
TEST_F(ToolbarWindows, FontAndMultiLineChangesReachTheShownBar) {
  TqzBar* bar = AddBar("Tools", 12, dsTop);
  TqzBarControl* window = bar->GetBarControl();
  TqzBarItemLinks* links = bar->GetItemLinks();
  // The links used last are the ones a short row shows.
  TqzBarItemLink* shown = links->GetLink(11);
  const Integer size = window->GetFont()->GetSize();
  const Integer width = shown->GetItemRect().Width();
  ASSERT_GT(width, 0);
  bar->GetFont()->SetSize(size * 2);
  EXPECT_EQ(window->GetFont()->GetSize(), size * 2);
  EXPECT_GT(shown->GetItemRect().Width(), width);
  bar->SetUseOwnFont(false);
  EXPECT_EQ(window->GetFont()->GetSize(), size);
  EXPECT_EQ(shown->GetItemRect().Width(), width);
  manager->GetFont()->SetColor(clRed);
  EXPECT_EQ(window->GetFont()->GetColor(), clRed);

  // A single-line bar hides what finds no room behind its mark; multi-line it wraps instead.
  form->SetWidth(5 * width + (form->GetWidth() - form->GetClientWidth()));
  Pump();
  ASSERT_TRUE(window->GetLinksHidden());
  const Integer oneLine = window->GetHeight();
  bar->SetMultiLine(true);
  Pump();
  EXPECT_FALSE(window->GetLinksHidden());
  EXPECT_GT(window->GetHeight(), oneLine);
  EXPECT_EQ(Site(dsTop)->GetHeight(), window->GetHeight());
  bar->SetMultiLine(false);
  Pump();
  EXPECT_TRUE(window->GetLinksHidden());
  EXPECT_EQ(window->GetHeight(), oneLine);
}


// A whole-row bar keeps its row to itself while it is hidden: a bar dropped there gets a row of its
// own, and both are laid out when the whole-row bar comes back.
TEST_F(ToolbarWindows, AHiddenWholeRowBarKeepsItsRowToItself) {
  TqzBar* whole = AddBar("Whole", 2, dsTop, 0);
  whole->SetWholeRow(true);
  TqzBar* other = AddBar("Other", 2, dsTop, 1);
  Pump();
  TqzDockControl* site = Site(dsTop);
  ASSERT_EQ(site->GetRowCount(), 2);
  TqzDockRow* wholeRow = whole->GetDockRow();
  whole->SetVisible(false);
  Pump();
  ASSERT_EQ(whole->GetDockRow(), wholeRow);
  // Just above the first row, past the split line: the first row's band.
  TPoint drop = site->ClientToScreen(TPoint(40, -4));
  site->MoveBarControl(other->GetBarControl(), drop);
  EXPECT_NE(other->GetDockRow(), wholeRow);
  whole->SetVisible(true);
  Pump();
  TRect a = whole->GetBarControl()->GetBoundsRect();
  TRect b = other->GetBarControl()->GetBoundsRect();
  TRect both;
  EXPECT_FALSE(IntersectRect(&both, &a, &b));
}

// While customizing, a press on a toolbar's empty area selects the bar and ends the window's
// active state that a press on one of its items began.
TEST_F(ToolbarWindows, WhileCustomizingAPressBesideTheItemsEndsTheActiveState) {
  TqzBar* bar = AddBar("Tools", 2, dsTop);
  bar->SetUseRestSpace(true);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  manager->SetIsCustomizing(true);
  Pump();
  TRect item = bar->GetItemLinks()->GetLink(0)->GetItemRect();
  TPoint onItem = window->ClientToScreen(TPoint((item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2));
  ScriptClick({onItem.X, onItem.Y});
  Pump();
  ASSERT_TRUE(window->GetActive());
  Later();
  TPoint empty = window->ClientToScreen(TPoint(window->GetClientWidth() - 3, (item.Top + item.Bottom) / 2));
  ASSERT_GT(empty.X, onItem.X + item.Width() * 2);
  ScriptClick({empty.X, empty.Y});
  Pump();
  EXPECT_FALSE(window->GetActive());
  manager->SetIsCustomizing(false);
}

// A toolbar that took the keyboard and goes inactive by other means (a press elsewhere ends its
// active state) gives the keyboard back as clearing its selection would.
TEST_F(ToolbarWindows, AToolbarThatGoesInactiveGivesTheKeyboardBack) {
  auto* edit = new TWinControl(form);
  edit->SetParent(form);
  edit->SetBounds(10, 200, 80, 20);
  Pump();
  ::SetFocus(edit->GetHandle());
  TqzBarControl* window = AddBar("Tools", 3, dsTop)->GetBarControl();
  window->SelectControlFocused(window->GetItemLinks()->GetVisibleLink(1)->GetControl());
  ASSERT_TRUE(window->IsFocusedBar());
  window->ChangeActive(false);
  EXPECT_FALSE(window->IsFocusedBar());
  EXPECT_EQ(manager->GetFocusedBarControl(), nullptr);
  EXPECT_EQ(GetFocus(), edit->GetHandle());
}

}  // namespace

namespace {

// A failure in a handler that runs when a double click docks the bar leaves the next double clicks
// floating and docking it as usual.
TEST_F(ToolbarWindows, AHandlerThatFailsWhileADoubleClickDocksLeavesTheNextOnesWorking) {
  TqzBar* bar = AddBar("Tools", 2, dsNone);
  bar->SetFloatLeft(220);
  bar->SetFloatTop(180);
  Pump();
  struct TFailOnce : TObject {
    Integer calls = 0;
    void Changed(TqzBarManager*, TqzBar*) {
      if (++calls == 1) Abort();
    }
  } handler;
  manager->SetOnBarDockingStyleChange(MakeEvent<&TFailOnce::Changed>(&handler));
  ScriptDoubleClick(CaptionPoint(bar->GetBarControl()));
  Pump();
  ASSERT_EQ(handler.calls, 1);
  EXPECT_EQ(bar->GetDockingStyle(), dsTop);
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetDockControl(), Site(dsTop));
  Later();
  ScriptDoubleClick(GripPoint(window));
  Pump();
  EXPECT_TRUE(bar->GetBarControl()->IsFloating());
  Later();
  ScriptDoubleClick(CaptionPoint(bar->GetBarControl()));
  Pump();
  EXPECT_EQ(bar->GetBarControl()->GetDockControl(), Site(dsTop));
  EXPECT_TRUE(bar->GetBarControl()->GetVisible());
  EXPECT_EQ(handler.calls, 3);
  manager->SetOnBarDockingStyleChange({});
}

// A press on a toolbar item that takes no click (a label) grips the bar like its grip does:
// dragged off, the bar floats.
TEST_F(ToolbarWindows, APressOnALabelDragsItsToolbar) {
  TqzBar* bar = AddBar("Tools", 2, dsTop);
  auto* label = new TqzBarLabel(form);
  label->SetCaption("Label");
  bar->GetItemLinks()->AddLinkForItem(label);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  TqzBarItemLink* link = bar->GetItemLinks()->GetLink(2);
  ASSERT_NE(link->GetControl(), nullptr);
  ASSERT_FALSE(link->GetControl()->IsClickable());
  const TRect r = link->GetItemRect();
  ASSERT_FALSE(IsRectEmpty(&r));
  const TPoint on = window->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  ScriptDrag({on.X, on.Y}, {300, 250});
  Pump();
  EXPECT_TRUE(window->IsFloating());
  EXPECT_EQ(bar->GetDockingStyle(), dsNone);
  EXPECT_FALSE(manager->GetBars()->IsDragging());
}

// A menu open from a docked toolbar hangs from where its toolbar was: when the toolbar's site
// changes its size under it, menu mode ends.
TEST_F(ToolbarWindows, AMenuOpenFromAToolbarClosesWhenItsSiteChangesSize) {
  TqzBar* bar = AddBar("Menu", 1, dsTop);
  auto* file = new TqzBarSubItem(form);
  file->SetCaption("File");
  file->GetItemLinks()->AddLinkForItem(new TqzBarButton(form));
  bar->GetItemLinks()->AddLinkForItem(file);
  Pump();
  const TRect r = bar->GetItemLinks()->GetLink(1)->GetItemRect();
  const TPoint on = bar->GetBarControl()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  ScriptClick({on.X, on.Y});
  Pump();
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(file->GetItemLinks()->GetBarControl());
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(ActiveBarControl(), menu);
  const Integer before = Site(dsTop)->GetHeight();
  TqzBar* other = NewCommandBar("Other", 2);
  other->SetDockingStyle(dsTop);
  other->SetRow(1);
  other->SetOneOnRow(true);
  other->SetVisible(true);
  ASSERT_GT(Site(dsTop)->GetHeight(), before);
  EXPECT_EQ(file->GetItemLinks()->GetBarControl(), nullptr);
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

// A toolbar kind that acts after every resize of its window.
class TResizeCountingBar : public TqzBarControl {
 public:
  using TqzBarControl::TqzBarControl;
  void AfterResize(bool AFlag) override {
    ++resizes;
    flag = AFlag;
  }
  Integer resizes = 0;
  bool flag = true;
};

// A floating window of its own for a new bar with one button.
TResizeCountingBar* NewCountingWindow(TqzBarManager* AManager, TComponent* AOwner) {
  TqzBar* bar = AManager->GetBars()->AddBar();
  bar->GetItemLinks()->AddLinkForItem(new TqzBarButton(AOwner));
  auto* window = new TResizeCountingBar(AManager, bar);
  window->ChangeDockSite(nullptr, dsNone);
  window->Rebuild();
  return window;
}

TEST_F(ToolbarWindows, AfterResizeRunsWhenTheWindowIsResized) {
  TResizeCountingBar* window = NewCountingWindow(manager, form);
  const Integer before = window->resizes;
  window->SetBounds(window->GetLeft(), window->GetTop(), window->GetWidth() + 30, window->GetHeight());
  EXPECT_GT(window->resizes, before);
  EXPECT_FALSE(window->flag);
  delete window;
}

// A move that starts lays the window out for its size and makes its controls anew.
TEST_F(ToolbarWindows, AMoveThatStartsSizesAndRebuildsTheWindow) {
  TResizeCountingBar* window = NewCountingWindow(manager, form);
  TqzBarItemLink* link = window->GetBar()->GetItemLinks()->GetLink(0);
  const Integer before = window->resizes;
  TWeakRef<TqzBarItemControl> control(link->GetControl());
  window->SetMoving(true);
  EXPECT_GT(window->resizes, before);
  EXPECT_FALSE(control);
  EXPECT_NE(link->GetControl(), nullptr);
  window->SetMoving(false);
  delete window;
}

// A quick popup whose kind blocks the other bars: while a mark has it open, only the popup
// itself answers the mouse.
class TBlockingQuickControl : public TqzBarQuickControl {
 public:
  using TqzBarQuickControl::TqzBarQuickControl;
  bool BlocksOtherBars() override { return true; }
};

TqzBarControl* NewBlockingQuickControl(TqzBarControl* AParent, TqzBar* ABar) {
  return new TBlockingQuickControl(AParent, ABar);
}

class TBlockingMarkBar : public TqzBarControl {
 public:
  using TqzBarControl::TqzBarControl;
  TqzQuickControlFactory QuickControlClass() override { return &NewBlockingQuickControl; }
};

TEST_F(ToolbarWindows, AQuickPopupThatBlocksOtherBarsTakesTheirMouse) {
  TqzBarControl* other = AddBar("Other", 2, dsTop)->GetBarControl();
  TqzBar* bar = manager->GetBars()->AddBar();
  bar->GetItemLinks()->AddLinkForItem(new TqzBarButton(form));
  auto* window = new TBlockingMarkBar(manager, bar);
  window->ChangeDockSite(nullptr, dsNone);
  window->Rebuild();
  const TPoint overOther = other->ClientToScreen(TPoint(other->GetClientWidth() / 2, other->GetClientHeight() / 2));
  InputMouseMove({overOther.X, overOther.Y});
  Pump();
  ASSERT_FALSE(other->IsMouseBlocked(false));
  window->ChangeMarkState(2);
  TqzBarControl* popup = window->GetQuickPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(OpenQuickPopup(), popup);
  EXPECT_TRUE(other->IsMouseBlocked(false));
  const TPoint overPopup = popup->ClientToScreen(TPoint(1, 1));
  InputMouseMove({overPopup.X, overPopup.Y});
  Pump();
  EXPECT_FALSE(popup->IsMouseBlocked(false));
  window->ChangeMarkState(0);
  EXPECT_EQ(OpenQuickPopup(), nullptr);
  InputMouseMove({overOther.X, overOther.Y});
  Pump();
  EXPECT_FALSE(other->IsMouseBlocked(false));
  delete window;
}

// A whole-row bar in a placed site spans that site, however wide the manager's own site is.
TEST_F(ToolbarWindows, AWholeRowBarInAPlacedSiteSpansThatSite) {
  auto* panel = new TWinControl(form);
  panel->SetParent(form);
  panel->SetBounds(0, 120, 200, 100);
  auto* placed = new TqzBarDockControl(form);
  placed->SetParent(panel);
  placed->SetBarManager(manager);
  TqzBar* bar = AddBar("Whole", 2, dsTop);
  bar->SetWholeRow(true);
  bar->SetDockControl(placed);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_EQ(window->GetDockControl(), placed);
  ASSERT_NE(placed->GetClientWidth(), Site(dsTop)->GetClientWidth());
  TSize size;
  window->CalcSizeForDockingStyle(dsTop, size);
  EXPECT_EQ(size.cx, placed->GetClientWidth());
  EXPECT_EQ(window->GetWidth(), placed->GetClientWidth());
}

}  // namespace

// Whether a point counts as over a toolbar: the focused toolbar takes its whole bounds, the
// others the window under the point (a menu open over the bar covers it).
TEST_F(ToolbarWindows, APointIsOverTheBarWithinTheFocusedBarsBoundsOrOverItsOwnWindow) {
  TqzBarControl* window = AddBar("Clips", 3, dsTop)->GetBarControl();
  auto centre = [&](Integer AIndex) {
    const TRect r = window->GetItemLinks()->GetVisibleLink(AIndex)->GetItemRect();
    return TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  const TPoint onFirst = centre(0), onLast = centre(2);
  const TPoint below(onFirst.X, window->GetClientHeight() + 40);
  // A menu opens over the last button, running right from its left edge.
  TqzBarPopupMenu* popup = NewPopupMenu({"Cut", "Copy"});
  const TRect last = window->GetItemLinks()->GetVisibleLink(2)->GetItemRect();
  const TPoint at = window->ClientToScreen(TPoint(last.Left, last.Top));
  popup->PopupForOwner(at.X, at.Y, 0, 0, false, nullptr, false, nullptr);
  ASSERT_NE(popup->GetMenuControl(), nullptr);
  struct Case {
    const char* what;
    bool focused;
    TPoint point;
    bool over;
  };
  const Case kCases[] = {
      {"an uncovered button", false, onFirst, true},
      {"a button under the open menu", false, onLast, false},
      {"below the bar", false, below, false},
      {"focused: under the open menu", true, onLast, true},
      {"focused: below the bar", true, below, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    manager->SetFocusedBarControl(c.focused ? window : nullptr);
    EXPECT_EQ(window->IsPointOverBar(c.point), c.over);
    const TPoint s = window->ClientToScreen(c.point);
    SetCursorPos(s.X, s.Y);
    EXPECT_EQ(window->IsCursorOverWindow(), c.over && !c.focused);
  }
  manager->SetFocusedBarControl(nullptr);
  popup->GetMenuControl()->Dismiss();
}

// A docked toolbar asked to rebuild does so once its message comes, in every look but the
// standard one; a floating one never.
TEST_F(ToolbarWindows, ARequestedRebuildComesForADockedBarOutsideTheStandardLook) {
  struct Case {
    TqzBarManagerStyle style;
    TqzBarDockingStyle docking;
    bool rebuilt;
  };
  const Case kCases[] = {{bmsEnhanced, dsTop, true}, {bmsFlat, dsBottom, true}, {bmsStandard, dsTop, false},
                         {bmsEnhanced, dsNone, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.style << " " << c.docking);
    manager->SetStyle(c.style);
    TqzBar* bar = AddBar("Clips", 2, c.docking);
    // A new control may take the old one's address: the old one's guard tells whether it went.
    TqzObjectGuard before(bar->GetItemLinks()->GetLink(0)->GetControl());
    bar->GetBarControl()->RequestRebuild();
    Pump();
    EXPECT_EQ(!before.Alive(), c.rebuilt);
    delete bar;
  }
}

// A dismissed toolbar hides at once where it stands, and activates nothing.
TEST_F(ToolbarWindows, ADismissedToolbarHidesWithoutActivatingAnything) {
  for (TqzBarDockingStyle docking : {dsTop, dsNone}) {
    SCOPED_TRACE(docking);
    TqzBarControl* window = AddBar("Clips", 2, docking)->GetBarControl();
    const TRect bounds = window->GetBoundsRect();
    HWND active = GetActiveWindow();
    window->Dismiss();
    EXPECT_FALSE(IsWindowVisible(window->GetHandle()));
    EXPECT_EQ(window->GetBoundsRect(), bounds);
    EXPECT_EQ(GetActiveWindow(), active);
    delete window->GetBar();
  }
}
