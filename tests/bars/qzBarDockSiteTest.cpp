#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "BarsTestSupport.h"
#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "rtl/Writer.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarFlatPainter.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarItems.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Rects.h"
#include "user/WindowPos.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace {

// A dock site placed on a shown form, with its manager.
class PlacedDockSite : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    site = new TqzBarDockControl(form);
    site->SetName("BarDockControl1");
    site->SetParent(form);
    site->SetBarManager(manager);
    Pump();
  }
  TqzBar* AddBar(const char* ACaption, Integer AButtons) {
    TqzBar* bar = NewCommandBar(ACaption, AButtons);
    bar->SetDockControl(site);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  bool Listed(TqzBarManager* AManager, TqzDockControl* ASite) {
    for (Integer i = 0; i < AManager->GetDockControlCount(); ++i)
      if (AManager->GetDockControl(i) == ASite) return true;
    return false;
  }
  TqzBarDockControl* site = nullptr;
};

TEST_F(PlacedDockSite, HoldsItsBarsAndGoesBackToTheFormStream) {
  manager->SetName("BarManager1");
  EXPECT_EQ(site->GetAlign(), dalTop);
  EXPECT_EQ(site->TControl::GetAlign(), alTop);
  EXPECT_TRUE(Listed(manager, site));
  // Without rows the site takes no room; a bar docked into it gives it the bar's thickness.
  EXPECT_EQ(site->GetHeight(), 0);
  TqzBar* bar = AddBar("Tools", 3);
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetParent(), site);
  EXPECT_EQ(bar->GetDockingStyle(), dsTop);
  EXPECT_EQ(site->GetHeight(), window->GetHeight());
  site->SetAlign(dalLeft);
  site->SetSunkenBorder(true);
  site->SetColor(clRed);

  String text = WriteComponentToText(form);
  EXPECT_NE(text.find("object BarDockControl1: TqzBarDockControl"), String::npos) << text;
  EXPECT_NE(text.find("Align = dalLeft"), String::npos) << text;
  EXPECT_NE(text.find("SunkenBorder = True"), String::npos) << text;
  EXPECT_NE(text.find("Color = clRed"), String::npos) << text;
  EXPECT_NE(text.find("DockControl = BarDockControl1"), String::npos) << text;
  // The site gives the side: the form keeps no side of its own for the bar.
  EXPECT_EQ(text.find(" DockingStyle = "), String::npos) << text;
  // The anchors follow the alignment and the site is visible: neither is stored.
  const String written = text.substr(text.find("object BarDockControl1"));
  EXPECT_EQ(written.find("Anchors"), String::npos) << written;
  EXPECT_EQ(written.find("\n    Visible"), String::npos) << written;

  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* readManager = dynamic_cast<TqzBarManager*>(copy->FindComponent("BarManager1"));
  auto* readSite = dynamic_cast<TqzBarDockControl*>(copy->FindComponent("BarDockControl1"));
  ASSERT_NE(readManager, nullptr);
  ASSERT_NE(readSite, nullptr);
  EXPECT_EQ(readSite->GetBarManager(), readManager);
  EXPECT_TRUE(Listed(readManager, readSite));
  EXPECT_EQ(readSite->GetAlign(), dalLeft);
  EXPECT_EQ(readSite->GetDockingStyle(), dsLeft);
  EXPECT_TRUE(readSite->GetSunkenBorder());
  EXPECT_TRUE(readSite->GetUseOwnColor());
  EXPECT_EQ(readSite->GetColor(), clRed);
  TqzBar* readBar = readManager->GetBars()->GetBar(0);
  EXPECT_EQ(readBar->GetDockControl(), readSite);
  EXPECT_EQ(readBar->GetDockingStyle(), dsLeft);
  delete copy;
}

// A site that gives the bars docked in it a look of its own.
class TOwnLookDockSite : public TqzBarDockControl {
 public:
  using TqzBarDockControl::TqzBarDockControl;
  TqzBarPainter* GetPainter() override { return &painter; }
  TqzBarFlatPainter painter{nullptr};
};

TEST_F(PlacedDockSite, ADockedBarDrawsWithItsSitesPainterUntilItFloats) {
  auto* own = new TOwnLookDockSite(form);
  own->SetParent(form);
  own->SetBarManager(manager);
  own->SetAlign(dalBottom);
  TqzBar* bar = NewCommandBar("Tools", 2);
  bar->SetDockControl(own);
  bar->SetVisible(true);
  TqzBar* other = AddBar("Other", 1);
  Pump();
  ASSERT_NE(bar->GetBarControl(), nullptr);
  EXPECT_EQ(bar->GetBarControl()->Painter(), &own->painter);
  EXPECT_EQ(other->GetBarControl()->Painter(), manager->GetDefaultPainter());
  bar->SetDockingStyle(dsNone);
  Pump();
  EXPECT_EQ(bar->GetBarControl()->Painter(), manager->GetDefaultPainter());
}

TEST_F(PlacedDockSite, ChangingTheSideRedocksEveryBar) {
  TqzBar* first = AddBar("First", 4);
  TqzBar* second = AddBar("Second", 2);
  second->SetRow(1);
  TqzBarControl* a = first->GetBarControl();
  TqzBarControl* b = second->GetBarControl();
  ASSERT_TRUE(a->IsDockedHorizontally());
  EXPECT_GT(a->GetWidth(), a->GetHeight());

  site->SetAlign(dalRight);
  Pump();
  EXPECT_EQ(site->TControl::GetAlign(), alRight);
  for (TqzBarControl* window : {a, b}) {
    EXPECT_EQ(window->GetDockingStyle(), dsRight);
    EXPECT_EQ(window->GetDockControl(), site);
    EXPECT_GT(window->GetHeight(), window->GetWidth());
    EXPECT_EQ(window->GetBar()->GetDockingStyle(), dsRight);
  }
  // The rows stay: two columns side by side, the site as wide as both and flush right.
  EXPECT_EQ(site->GetRowCount(), 2);
  EXPECT_EQ(b->GetLeft(), a->GetWidth());
  EXPECT_EQ(site->GetWidth(), a->GetWidth() + b->GetWidth());
  EXPECT_EQ(site->GetLeft() + site->GetWidth(), form->GetClientWidth());
}

TEST_F(PlacedDockSite, ColourIsTheManagersUntilTheSiteChoosesItsOwn) {
  struct Step {
    const char* what;
    std::function<void()> act;
    bool useOwn, parentColor;
    TColor color;
  };
  const Step kSteps[] = {
      {"manager picks", [&] { manager->SetDockColor(clYellow); }, false, false, clYellow},
      {"manager follows the form", [&] { manager->SetAutoDockColor(true); }, false, true, form->GetColor()},
      {"site picks", [&] { site->SetColor(clRed); }, true, false, clRed},
      {"manager's change passes by", [&] { manager->SetDockColor(clAqua); }, true, false, clRed},
      {"site gives it back", [&] { site->SetUseOwnColor(false); }, false, false, clAqua},
      {"site follows its parent", [&] { site->SetParentColor(true); }, true, true, form->GetColor()},
  };
  for (const Step& step : kSteps) {
    step.act();
    EXPECT_EQ(site->GetUseOwnColor(), step.useOwn) << step.what;
    EXPECT_EQ(site->GetParentColor(), step.parentColor) << step.what;
    EXPECT_EQ(site->GetColor(), step.color) << step.what;
  }
}

TEST_F(PlacedDockSite, SunkenBorderFramesTheRows) {
  TqzBar* bar = AddBar("Tools", 2);
  TqzBarControl* window = bar->GetBarControl();
  Integer plain = site->GetHeight();
  EXPECT_FALSE(site->GetSunkenBorder());
  // The manager's border is the site's until the site takes its own, and frames it at once.
  manager->SetSunkenBorder(true);
  EXPECT_TRUE(site->GetSunkenBorder());
  Pump();
  EXPECT_EQ(site->GetHeight(), plain + 2);
  EXPECT_EQ(window->GetTop(), 0);
  site->SetUseOwnSunkenBorder(true);
  manager->SetSunkenBorder(false);
  EXPECT_TRUE(site->GetSunkenBorder());
  site->RecreateFrames();
  Pump();
  EXPECT_EQ(site->GetHeight(), plain + 2);
  EXPECT_EQ(site->GetClientHeight(), plain);
  EXPECT_EQ(window->GetTop(), 0);
  // Giving the border back to the manager takes the frame away.
  site->SetUseOwnSunkenBorder(false);
  Pump();
  EXPECT_FALSE(site->GetSunkenBorder());
  EXPECT_EQ(site->GetHeight(), plain);
  EXPECT_EQ(site->GetClientHeight(), plain);
}

TEST_F(PlacedDockSite, DraggedBarsFindThePlacedSiteUnlessItRefuses) {
  TqzBar* bar = AddBar("Tools", 2);
  site->SetBounds(0, 120, form->GetClientWidth(), 0);
  site->SetAlign(dalNone);
  site->SetBounds(0, 120, form->GetClientWidth(), 0);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  TqzBars* bars = manager->GetBars();
  TPoint inside = site->SiteToScreen(TPoint(30, 2));
  TqzBarDockingStyle style;
  TqzDockControl* target;
  bars->GetDockingTarget(window, inside, style, target);
  EXPECT_EQ(target, site);
  EXPECT_EQ(style, dsTop);
  site->SetAllowDocking(false);
  bars->GetDockingTarget(window, inside, style, target);
  EXPECT_EQ(target, nullptr);
  EXPECT_EQ(style, dsNone);
}

// A shown bar taken out of its placed site goes to the manager's site of the same side; given a
// side, it leaves the placed site for the side's own. Into or out of a placed site the window is
// made anew: the bar is hidden and shown again, and the program hears of the docking change each
// time, also when the side stays the same. A site of another manager is ignored.
TEST_F(PlacedDockSite, ABarLeavesItsPlacedSiteForTheManagersSiteOfTheSide) {
  struct TDockLog : TObject {
    std::vector<String> events;
    void Visible(TqzBarManager*, TqzBar* ABar) { events.push_back(ABar->GetVisible() ? "shown" : "hidden"); }
    void Style(TqzBarManager*, TqzBar*) { events.push_back("docking"); }
  } log;
  TqzBar* bar = AddBar("Tools", 2);
  TqzBars* bars = manager->GetBars();
  manager->SetOnBarVisibleChange(MakeEvent<&TDockLog::Visible>(&log));
  manager->SetOnBarDockingStyleChange(MakeEvent<&TDockLog::Style>(&log));
  const std::vector<String> kRemade{"hidden", "shown", "docking"};

  bar->SetDockControl(nullptr);
  EXPECT_EQ(bar->GetDockingStyle(), dsTop);
  ASSERT_NE(bar->GetBarControl(), nullptr);
  EXPECT_EQ(bar->GetBarControl()->GetDockControl(), bars->GetDockControl(dsTop));
  EXPECT_EQ(log.events, kRemade);

  log.events.clear();
  bar->SetDockControl(site);
  EXPECT_EQ(bar->GetBarControl()->GetDockControl(), site);
  EXPECT_EQ(log.events, kRemade);

  // A new side makes the window anew as well: the program hears the bar hide and show again.
  log.events.clear();
  bar->SetDockingStyle(dsLeft);
  EXPECT_EQ(bar->GetDockControl(), nullptr);
  ASSERT_NE(bar->GetBarControl(), nullptr);
  EXPECT_EQ(bar->GetBarControl()->GetDockControl(), bars->GetDockControl(dsLeft));
  EXPECT_EQ(bar->GetBarControl()->GetDockingStyle(), dsLeft);
  EXPECT_EQ(log.events, kRemade);
  log.events.clear();
  bar->SetDockingStyle(dsBottom);
  EXPECT_EQ(bar->GetBarControl()->GetDockControl(), bars->GetDockControl(dsBottom));
  EXPECT_EQ(log.events, kRemade);

  auto* otherForm = new TForm(nullptr, 0);
  auto* otherManager = new TqzBarManager(otherForm);
  auto* foreign = new TqzBarDockControl(otherForm);
  foreign->SetParent(otherForm);
  foreign->SetBarManager(otherManager);
  log.events.clear();
  bar->SetDockControl(foreign);
  bar->SetDockedDockControl(foreign);
  EXPECT_EQ(bar->GetDockControl(), nullptr);
  EXPECT_NE(bar->GetDockedDockControl(), foreign);
  EXPECT_TRUE(log.events.empty());
  delete otherForm;

  // The side to dock back to is the placed site's while the bar keeps one. The bar floats here: a
  // docked bar stores the site it stands in whenever it is laid out.
  bar->SetDockingStyle(dsNone);
  bar->SetDockedDockControl(site);
  site->SetAlign(dalRight);
  EXPECT_EQ(bar->GetDockedDockingStyle(), dsRight);
  manager->SetOnBarVisibleChange({});
  manager->SetOnBarDockingStyleChange({});
}

// Dragged bars dock only into sites they can reach: not into a hidden one, nor where another
// window covers the site. Bar windows go into and out of a site, or the side's own site.
TEST_F(PlacedDockSite, HiddenOrCoveredSitesTakeNoBars) {
  TqzBar* bar = AddBar("Tools", 2);
  auto* holder = new TPanel(form);
  holder->SetParent(form);
  holder->SetAlign(alNone);
  holder->SetBounds(0, 100, 300, 80);
  auto* inner = new TqzBarDockControl(form);
  inner->SetParent(holder);
  inner->SetAlign(dalNone);
  inner->SetBounds(0, 30, 300, 10);
  inner->SetBarManager(manager);
  Pump();
  TqzBars* bars = manager->GetBars();
  TqzBarControl* window = bar->GetBarControl();
  const TPoint inside = inner->SiteToScreen(TPoint(30, 2));
  auto target = [&] {
    TqzBarDockingStyle style;
    TqzDockControl* found;
    bars->GetDockingTarget(window, inside, style, found);
    return found;
  };
  EXPECT_EQ(target(), inner);
  inner->SetVisible(false);
  EXPECT_EQ(target(), nullptr);
  inner->SetVisible(true);
  auto* cover = new TPanel(form);
  cover->SetParent(form);
  cover->SetBounds(0, 120, 300, 40);
  cover->BringToFront();
  Pump();
  EXPECT_EQ(target(), nullptr);
  delete cover;
  EXPECT_EQ(target(), inner);

  Integer row, col;
  bars->RemoveFromDockSite(dsTop, site, window);
  EXPECT_FALSE(site->FindColumn(window, row, col));
  bars->InsertIntoDockSite(dsTop, site, site->SiteToScreen(TPoint(4, 2)), window);
  EXPECT_TRUE(site->FindColumn(window, row, col));
  TqzBar* left = NewCommandBar("Left", 2);
  left->SetDockingStyle(dsLeft);
  left->SetVisible(true);
  TqzBarControl* leftWindow = left->GetBarControl();
  TqzDockControl* leftSite = bars->GetDockControl(dsLeft);
  bars->RemoveFromDockSite(dsLeft, nullptr, leftWindow);
  EXPECT_FALSE(leftSite->FindColumn(leftWindow, row, col));
  bars->InsertIntoDockSite(dsLeft, nullptr, leftSite->SiteToScreen(TPoint(2, 4)), leftWindow);
  EXPECT_TRUE(leftSite->FindColumn(leftWindow, row, col));
  bars->RemoveFromDockSite(dsNone, nullptr, leftWindow);  // no site: nothing
  EXPECT_TRUE(leftSite->FindColumn(leftWindow, row, col));
}

TEST_F(PlacedDockSite, SiteAndManagerForgetEachOtherWhicheverGoesFirst) {
  TqzBar* bar = AddBar("Tools", 2);
  // The site goes: its bar leaves it and the manager's list, and hides with it.
  delete site;
  site = nullptr;
  EXPECT_EQ(manager->GetDockControlCount(), 0);
  EXPECT_EQ(manager->GetDockControl(0), nullptr);
  EXPECT_EQ(bar->GetDockControl(), nullptr);
  EXPECT_FALSE(bar->GetVisible());
  EXPECT_EQ(bar->GetBarControl(), nullptr);
  // The manager goes: a site that outlives it forgets it.
  auto* other = new TqzBarDockControl(nullptr);
  other->SetBarManager(manager);
  delete manager;
  manager = nullptr;
  EXPECT_EQ(other->GetBarManager(), nullptr);
  delete other;
}

// A site that no longer serves the manager keeps none of its bars' windows: the bars hide.
TEST_F(PlacedDockSite, ASiteLeavingItsManagerHidesItsBars) {
  TqzBar* bar = AddBar("Tools", 2);
  TqzBar* floating = NewCommandBar("Floating", 1);
  floating->SetDockingStyle(dsNone);
  floating->SetVisible(true);
  Pump();
  ASSERT_EQ(site->GetControlCount(), 1);
  site->SetBarManager(nullptr);
  Pump();
  EXPECT_FALSE(bar->GetVisible());
  EXPECT_EQ(bar->GetBarControl(), nullptr);
  EXPECT_EQ(site->GetControlCount(), 0);
  EXPECT_TRUE(floating->GetVisible());
}

// While the manager is locked its dock sites do not draw; at its end every window is laid out and
// drawn anew, an open menu whose links changed meanwhile too.
TEST_F(PlacedDockSite, AnUpdateHoldsTheSitesDrawingAndRebuildsAnOpenMenuAtItsEnd) {
  TqzBar* bar = AddBar("Tools", 2);
  auto* sub = new TqzBarSubItem(form);
  sub->SetCaption("More");
  AddCaptionButtons(sub->GetItemLinks(), {"One"});
  TqzBarItemLink* subLink = bar->GetItemLinks()->AddLinkForItem(sub);
  Pump();
  auto* control = dynamic_cast<TqzBarSubItemControl*>(subLink->GetControl());
  ASSERT_NE(control, nullptr);
  control->OpenSubMenu(false);
  Pump();
  TqzBarSubMenuControl* menu = control->GetSubMenu();
  ASSERT_NE(menu, nullptr);
  manager->BeginUpdate();
  manager->BeginUpdate();
  EXPECT_FALSE(IsWindowVisible(site->GetHandle()));
  AddCaptionButtons(sub->GetItemLinks(), {"Two"});
  EXPECT_EQ(sub->GetItemLinks()->GetLink(1)->GetControl(), nullptr);
  manager->EndUpdate();
  EXPECT_FALSE(IsWindowVisible(site->GetHandle()));
  manager->EndUpdate();
  EXPECT_TRUE(IsWindowVisible(site->GetHandle()));
  ASSERT_EQ(control->GetSubMenu(), menu);
  EXPECT_NE(sub->GetItemLinks()->GetLink(1)->GetControl(), nullptr);
  control->CloseSubMenu();
}

// The form's width reaches the site through its alignment: a multi-line toolbar wraps into more
// rows when the form narrows, and the site grows with it (and shrinks back when it widens).
TEST_F(PlacedDockSite, AResizedFormRelaysTheDockedBarsAndTheSiteFollows) {
  TqzBar* bar = AddBar("Tools", 8);
  bar->SetMultiLine(true);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  Integer oneRow = window->GetHeight();
  ASSERT_EQ(site->GetHeight(), oneRow);
  ASSERT_LT(window->GetWidth(), form->GetClientWidth());

  form->SetWidth(window->GetWidth() / 2);
  Pump();
  EXPECT_GT(window->GetHeight(), oneRow);
  EXPECT_EQ(site->GetHeight(), window->GetHeight());
  EXPECT_LE(window->GetWidth(), site->GetClientWidth());

  form->SetWidth(420);
  Pump();
  EXPECT_EQ(window->GetHeight(), oneRow);
  EXPECT_EQ(site->GetHeight(), oneRow);
}

// Row numbers given while the manager is locked may ask for rows nobody fills; the end of the
// lock drops them and lays out what changed meanwhile.
TEST_F(PlacedDockSite, TheEndOfAnUpdateDropsEmptyRowsAndLaysTheRowsOut) {
  TqzBar* first = AddBar("First", 3);
  AddBar("Second", 2);
  TqzBar* third = AddBar("Third", 2);
  TqzBarControl* a = first->GetBarControl();
  TqzBarControl* c = third->GetBarControl();
  ASSERT_EQ(site->GetRowCount(), 1);
  manager->BeginUpdate();
  third->SetRow(2);
  EXPECT_EQ(third->GetRow(), 2);
  EXPECT_EQ(site->GetRowCount(), 3);
  manager->EndUpdate();
  Pump();
  EXPECT_EQ(site->GetRowCount(), 2);
  EXPECT_EQ(third->GetRow(), 1);
  EXPECT_EQ(c->GetTop(), a->GetHeight());
  EXPECT_EQ(c->GetLeft(), 0);
  EXPECT_EQ(site->GetHeight(), a->GetHeight() + c->GetHeight());
  // A hidden bar keeps its row through the end of a lock: it comes back where it was.
  third->SetVisible(false);
  manager->BeginUpdate();
  manager->EndUpdate();
  third->SetVisible(true);
  Pump();
  EXPECT_EQ(third->GetRow(), 1);
}

// A bottom site grows upwards and a right site leftwards: the far edge stays on the form's, and a
// control filling the rest of the form ends where the site begins.
TEST_F(PlacedDockSite, AFarSideSiteGrowsInwardsAndTheRestOfTheFormFollows) {
  auto* rest = new TPanel(form);
  rest->SetParent(form);
  rest->SetAlign(alClient);
  for (TqzBarDockAlign align : {dalBottom, dalRight}) {
    site->SetAlign(align);
    TqzBar* bar = AddBar("Tools", 3);
    Pump();
    TqzBarControl* window = bar->GetBarControl();
    ASSERT_NE(window, nullptr) << align;
    if (align == dalBottom) {
      EXPECT_EQ(site->GetHeight(), window->GetHeight());
      EXPECT_EQ(site->GetTop() + site->GetHeight(), form->GetClientHeight());
      EXPECT_EQ(rest->GetTop() + rest->GetHeight(), site->GetTop());
    } else {
      EXPECT_EQ(site->GetWidth(), window->GetWidth());
      EXPECT_EQ(site->GetLeft() + site->GetWidth(), form->GetClientWidth());
      EXPECT_EQ(rest->GetLeft() + rest->GetWidth(), site->GetLeft());
    }
    bar->SetVisible(false);
    Pump();
    EXPECT_EQ(align == dalBottom ? site->GetHeight() : site->GetWidth(), 0) << align;
  }
}

// The form re-creating its window takes the floating toolbar it owns along, and the sites' windows
// go and come with the form's: every toolbar is shown again where it was.
TEST_F(PlacedDockSite, ToolbarsComeBackWhereTheyWereWhenTheFormRecreatesItsWindow) {
  TqzBar* placed = AddBar("Placed", 3);
  TqzBar* topSite = AddBar("Top", 2);
  topSite->SetDockControl(nullptr);
  topSite->SetDockingStyle(dsTop);
  TqzBar* floating = AddBar("Floating", 2);
  floating->SetDockControl(nullptr);
  floating->SetFloatLeft(500);
  floating->SetFloatTop(120);
  floating->SetDockingStyle(dsNone);
  Pump();
  struct Before {
    TqzBar* bar;
    TRect bounds;
  };
  std::vector<Before> before;
  for (TqzBar* bar : {placed, topSite, floating}) {
    ASSERT_TRUE(bar->GetBarControl() && bar->GetBarControl()->HandleAllocated()) << bar->GetCaption();
    before.push_back({bar, bar->GetBarControl()->GetBoundsRect()});
  }
  HWND oldForm = form->GetHandle();
  HWND oldFloating = floating->GetBarControl()->GetHandle();

  form->Perform(CM_RECREATEWND, 0, 0);
  Pump();
  ASSERT_NE(form->GetHandle(), oldForm);
  EXPECT_FALSE(IsWindow(oldFloating));
  for (const Before& b : before) {
    TqzBarControl* window = b.bar->GetBarControl();
    ASSERT_NE(window, nullptr) << b.bar->GetCaption();
    EXPECT_TRUE(b.bar->GetVisible()) << b.bar->GetCaption();
    ASSERT_TRUE(window->HandleAllocated()) << b.bar->GetCaption();
    EXPECT_TRUE(IsWindowVisible(window->GetHandle())) << b.bar->GetCaption();
    EXPECT_EQ(window->GetBoundsRect(), b.bounds) << b.bar->GetCaption();
  }
  EXPECT_EQ(placed->GetBarControl()->GetParent(), site);
  EXPECT_EQ(topSite->GetBarControl()->GetDockingStyle(), dsTop);
  EXPECT_EQ(GetWindow(floating->GetBarControl()->GetHandle(), GW_OWNER), form->GetHandle());
}

// The form's new window first gives the dock sites theirs, with the toolbars docked there; the
// floating toolbars come back after them.
TEST_F(PlacedDockSite, DockedToolbarsComeBackBeforeFloatingOnesWhenTheFormRecreatesItsWindow) {
  struct TVisibleLog : TObject {
    std::vector<String> shown;
    void Visible(TqzBarManager*, TqzBar* ABar) {
      if (ABar->GetVisible()) shown.push_back(ABar->GetCaption());
    }
  } log;
  TqzBar* floating = AddBar("Floating", 2);
  floating->SetDockControl(nullptr);
  floating->SetDockingStyle(dsNone);
  AddBar("Placed", 2);
  TqzBar* top = AddBar("Top", 2);
  top->SetDockControl(nullptr);
  top->SetDockingStyle(dsTop);
  Pump();
  manager->SetOnBarVisibleChange(MakeEvent<&TVisibleLog::Visible>(&log));
  form->Perform(CM_RECREATEWND, 0, 0);
  Pump();
  manager->SetOnBarVisibleChange({});
  ASSERT_EQ(log.shown.size(), 3u);
  EXPECT_EQ(log.shown.back(), "Floating");
}

// Sides taken from or given back to the manager's bars restyle its bar windows as a new style
// does: a floating toolbar takes a new window, which the program hears of.
TEST_F(PlacedDockSite, NotDockingRestylesTheBarWindowsAsAStyleDoes) {
  struct TVisibleLog : TObject {
    std::vector<String> events;
    void Visible(TqzBarManager*, TqzBar* ABar) { events.push_back(ABar->GetVisible() ? "shown" : "hidden"); }
  } log;
  TqzBar* floating = AddBar("Floating", 2);
  floating->SetDockControl(nullptr);
  floating->SetDockingStyle(dsNone);
  Pump();
  TqzBarDockingStyles notLeft;
  notLeft.Include(dsLeft);
  manager->SetOnBarVisibleChange(MakeEvent<&TVisibleLog::Visible>(&log));
  // The same sides again change nothing.
  manager->SetNotDocking(notLeft);
  manager->SetNotDocking(notLeft);
  manager->SetOnBarVisibleChange({});
  EXPECT_EQ(log.events, (std::vector<String>{"hidden", "shown"}));
  EXPECT_TRUE(floating->GetVisible());
}

// A toolbar whose window goes with the form's is hidden, and the program hears of it. One that the
// program hides itself while it waits for the form's new window stays hidden; the others come back.
TEST_F(PlacedDockSite, AToolbarHiddenWhileItsWindowIsGoneStaysHidden) {
  struct TVisibleLog : TObject {
    std::vector<String> events;
    void Visible(TqzBarManager*, TqzBar* ABar) {
      events.push_back(ABar->GetCaption() + (ABar->GetVisible() ? " shown" : " hidden"));
    }
  } log;
  TqzBar* kept = AddBar("Kept", 2);
  TqzBar* hidden = AddBar("Hidden", 2);
  TqzBar* docked = AddBar("Docked", 2);
  for (TqzBar* bar : {kept, hidden}) {
    bar->SetDockControl(nullptr);
    bar->SetDockingStyle(dsNone);
  }
  Pump();
  manager->SetOnBarVisibleChange(MakeEvent<&TVisibleLog::Visible>(&log));
  DestroyWindow(form->GetHandle());
  Pump();
  for (TqzBar* bar : {kept, hidden, docked}) {
    EXPECT_FALSE(bar->GetVisible()) << bar->GetCaption();
    EXPECT_EQ(bar->GetBarControl(), nullptr) << bar->GetCaption();
  }
  std::sort(log.events.begin(), log.events.end());
  EXPECT_EQ(log.events, (std::vector<String>{"Docked hidden", "Hidden hidden", "Kept hidden"}));
  manager->SetOnBarVisibleChange({});
  hidden->SetVisible(false);
  form->Hide();
  form->Show();
  Pump();
  ASSERT_NE(kept->GetBarControl(), nullptr);
  EXPECT_TRUE(kept->GetVisible());
  ASSERT_TRUE(kept->GetBarControl()->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(kept->GetBarControl()->GetHandle()));
  EXPECT_FALSE(hidden->GetVisible());
  EXPECT_EQ(hidden->GetBarControl(), nullptr);
  ASSERT_NE(docked->GetBarControl(), nullptr);
  EXPECT_TRUE(docked->GetVisible());
  EXPECT_EQ(docked->GetBarControl()->GetParent(), site);
}

}  // namespace
