/*
 * Drives a ribbon on an X desktop with mouse and key input and checks the program's state as well
 * as the pixels and windows the X server reports. RibbonDesktop makes the form, manager and
 * ribbon; MainWindowOnDesktop adds the three groups and shows the form. Tests take their points
 * from the layout once the form is up, since the rectangles depend on it, then send input through
 * Drive together with the condition that tells it has taken effect. The commands that ran are read
 * from the recorded clicks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ribbon/MainWindowGroups.h"
#include "tests/sdl/DesktopFixture.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/ribbon/qzRibbonForm.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "toolkit/ribbon/qzRibbonKeyTipWindows.h"
#include "user/Painting.h"

namespace {

// A ribbon form on the desktop with a bar manager and a ribbon bound to it.
class RibbonDesktop : public NoWindowManagerTest {
 protected:
  void SetUp() override {
    NoWindowManagerTest::SetUp();
    // A skip in the base does not leave this method by itself. Returning here keeps form null,
    // which the delete in TearDown accepts.
    if (IsSkipped()) return;
    form = new TqzRibbonForm(nullptr, 0);
    form->SetCaption("Ribbon");
    form->SetBounds(60, 60, 760, 320);
    manager = new TqzBarManager(form);
    ribbon = TClassOf<TqzRibbon>(TqzRibbon::ClassInfo()).Create(form);
    ribbon->SetParent(form);
    ribbon->SetBarManager(manager);
  }
  void TearDown() override {
    // The controller is reached globally and outlives the form, so navigation ends first; a test
    // that stopped with key tips up would otherwise leave it pointing into a deleted ribbon.
    NavigationControllerInstance()->EndKeyboardNavigation();
    delete form;
    NoWindowManagerTest::TearDown();
  }
  // The middle of a rectangle of a window's client area, on the screen.
  static POINT MiddleOf(TWinControl* AWindow, const TRect& R) {
    return AWindow->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
  }
  // What the ribbon's window holds at a point of the screen, as the X server gives pixels.
  uint32_t Drawn(const POINT& P) {
    const TPoint client = ribbon->ScreenToClient(P);
    HDC dc = GetDC(ribbon->GetHandle());
    const COLORREF c = GetPixel(dc, client.X, client.Y);
    ReleaseDC(ribbon->GetHandle(), dc);
    // A COLORREF has red in its lowest byte; this puts red on top, so that pure red, 0x0000FF
    // there, becomes 0xFF0000 and compares directly with X().Pixel.
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }

  TqzRibbonForm* form = nullptr;
  TqzBarManager* manager = nullptr;
  TqzRibbon* ribbon = nullptr;
};

TEST_F(RibbonDesktop, ATwoTabRibbonSwitchesTabsByClickAndWheelMinimizesByCtrlF1AndRecoloursAtOnce) {
  for (const char* caption : {"Home", "View"}) {
    TqzRibbonTab* tab = ribbon->GetTabs()->Add();
    tab->SetCaption(caption);
    TqzBar* bar = manager->GetBars()->AddBar();
    bar->SetCaption(caption);
    auto* button = new TqzBarLargeButton(form);
    button->SetCaption(caption);
    bar->GetItemLinks()->AddLinkForItem(button);
    bar->SetVisible(true);
    tab->GetGroups()->AddGroup()->SetToolBar(bar);
  }
  ribbon->SetColorSchemeName("Blue");
  ASSERT_NE(ShowAndWait(form), 0);
  TqzRibbonTab* home = ribbon->GetTabs()->GetTab(0);
  TqzRibbonTab* view = ribbon->GetTabs()->GetTab(1);
  TqzRibbonTabsViewInfo* row = ribbon->GetViewInfo()->GetTabsViewInfo();
  // Read once and used for the wheel as well, which needs only a point over the ribbon.
  const POINT onView = MiddleOf(ribbon, row->Find(view)->GetBounds());
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(onView); }, [&] { return ribbon->GetActiveTab() == view; }));
  // The wheel turned up (X's button 4) over the ribbon goes one tab back.
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(onView, 4); }, [&] { return ribbon->GetActiveTab() == home; }));
  // Control is held around F1 and let go again, so the same steps can be sent twice: first to hide
  // the groups, then to bring them back.
  auto ctrlF1 = [](XDriver& x) {
    x.Hold("Control_L", true);
    x.Key("F1");
    x.Hold("Control_L", false);
  };
  EXPECT_TRUE(Drive(ctrlF1, [&] { return !ribbon->GetShowTabGroups(); })) << "Ctrl+F1 minimizes";
  Shot("minimized");
  EXPECT_TRUE(Drive(ctrlF1, [&] { return ribbon->GetShowTabGroups(); })) << "and shows the groups again";

  // Right of the tab headers the row shows the scheme's background.
  const TRect& bounds = row->GetBounds();
  const POINT sample = ribbon->ClientToScreen(TPoint(bounds.Right - 30, (bounds.Top + bounds.Bottom) / 2));
  // Waits until the desktop shows what the window holds; otherwise the colour kept as blue could
  // be one from before the last paint.
  ASSERT_TRUE(RunUntil([&] { return X().Pixel(sample) == Drawn(sample); }));
  const uint32_t blue = X().Pixel(sample);
  ribbon->SetColorSchemeName("Black");
  // Read from the window straight after the change, with no wait between, which is what proves the
  // immediate redraw. The screen may lag behind and gets its own wait below.
  const uint32_t black = Drawn(sample);
  EXPECT_NE(black, blue) << "the window is drawn in the new scheme at once";
  EXPECT_TRUE(RunUntil([&] { return X().Pixel(sample) == black; }, 3000)) << std::hex << X().Pixel(sample);
  Shot("black");
}

class MainWindowOnDesktop : public RibbonDesktop, protected MainWindowGroups {
 protected:
  void SetUp() override {
    RibbonDesktop::SetUp();
    // The base SetUp returns normally after a skip, with manager and ribbon still null, so the
    // groups must not be built.
    if (IsSkipped()) return;
    BuildGroups(form, manager, ribbon);
    ASSERT_NE(ShowAndWait(form), 0);
  }
  // The item rectangle is relative to the bar control that holds the link. It is read on each
  // call, because scrolling moves the buttons.
  POINT Face(Integer AButton) {
    TqzBarItemLink* link = buttons[AButton]->GetLink(0);
    return MiddleOf(link->GetBarControl(), link->GetItemRect());
  }
};

TEST_F(MainWindowOnDesktop, EveryButtonRunsItsCommandOnceByClickAndByItsKeyTip) {
  std::vector<String> all;
  for (size_t i = 0; i < buttons.size(); ++i) {
    all.push_back(buttons[i]->GetCaption());
    const POINT face = Face(i);
    // The count must reach exactly i + 1. A command that ran twice would add a second name and
    // show in this count or in the comparison after the loop.
    EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(face); }, [&] { return clicks.Names.size() == i + 1; }))
        << buttons[i]->GetCaption();
  }
  EXPECT_EQ(clicks.Names, all);
  // The groups the mouse left go back to their normal look.
  EXPECT_TRUE(RunUntil([&] { return Group(0)->GetViewState() == 0 && Group(1)->GetViewState() == 0; }));

  // Alt shows the groups' key tips, "Y1" to "Y8"; typing one runs its button's command.
  clicks.Names.clear();
  // Each pass presses Alt anew, because running a command puts the key tips away, as the last
  // check in the loop confirms.
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_TRUE(Drive([](XDriver& x) { x.Key("Alt_L"); }, [] { return NavigationControllerInstance()->AreKeyTipsShown(); }))
        << "Alt shows the key tips";
    if (i == 0) Shot("key-tips");
    // Typed in small letters although the tips show capitals; the first button gets "y1".
    const std::string tip = "y" + std::to_string(i + 1);
    EXPECT_TRUE(Drive([&](XDriver& x) { x.Type(tip); }, [&] { return clicks.Names.size() == i + 1; })) << tip;
    EXPECT_FALSE(NavigationControllerInstance()->AreKeyTipsShown());
  }
  EXPECT_EQ(clicks.Names, all);
}

TEST_F(MainWindowOnDesktop, KeyTipWindowsLetClicksThroughAndADisabledOneIsTranslucent) {
  // A separate set of tip windows, not the navigation controller's, so that the test can choose
  // where each tip lies and whether it is enabled.
  TInterfacePtr<IqzBarKeyTipWindowsManager> tips(new TqzRibbonKeyTipWindows(ribbon));
  TObject* enabled = nullptr;
  TObject* disabled = nullptr;
  const POINT add = Face(0), remove = Face(1);
  tips->AddKeyTipWindow("A", TPoint(add.X, add.Y), 2, 2, true, enabled);
  tips->AddKeyTipWindow("D", TPoint(remove.X, remove.Y), 2, 2, false, disabled);
  // Taken before the tips are shown, so that comparing with it leaves just the new windows.
  const std::vector<XWindow> before = X().TopWindows();
  tips->ShowKeyTipWindows();
  std::vector<XWindow> shown;
  ASSERT_TRUE(RunUntil([&] { return (shown = NewTopWindows(X(), before)).size() == 2; })) << "the tips came up";
  for (TObject* tip : {enabled, disabled}) {
    auto* window = static_cast<TqzRibbonKeyTipWindow*>(tip);
    RECT r;
    // The X window belonging to a tip is found by its place: the rectangle the program reports
    // must equal the geometry X reports. If none matches, native stays 0 and the assertion below
    // stops the test.
    GetWindowRect(window->GetHandle(), &r);
    XWindow native = 0;
    for (XWindow w : shown)
      if (X().Geometry(w) == r) native = w;
    ASSERT_NE(native, 0u) << "a tip lies where the program put it";
    // 153 of 255, as X's 32-bit opacity.
    const double opacity = X().Opacity(native) / 4294967295.0;
    // The tolerance is a little over one step of 255, about 0.0039, so rounding in the conversion
    // passes while a wrong opacity does not.
    EXPECT_NEAR(opacity, tip == enabled ? 1.0 : 0.6, 0.005);
  }
  Shot("tips");
  // The tips were placed from these same points, so the clicks fall where the tips were put.
  for (const POINT& p : {add, remove}) {
    const size_t count = clicks.Names.size();
    EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(p); }, [&] { return clicks.Names.size() == count + 1; }));
  }
  EXPECT_EQ(clicks.Names, (std::vector<String>{"Add", "Delete"})) << "each click went through its tip";
}

TEST_F(MainWindowOnDesktop, ANarrowFormCollapsesAGroupWhosePopupRunsACommand) {
  KeepButtonsLarge();
  form->SetWidth(400);
  // The groups are fitted while messages are handled, so the collapse is waited for and not read
  // straight after the width is set.
  ASSERT_TRUE(RunUntil([&] { return Group(2)->GetCollapsed(); }));
  TqzRibbonGroupBarControl* help = Group(2);
  const POINT mark = MiddleOf(help, help->GetClientRect());
  // Looked up on every call, since the popup comes and goes during the test; the result is null
  // while none is open.
  auto popup = [&] { return dynamic_cast<TqzBarControl*>(help->GetQuickPopup()); };
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(mark); }, [&] { return popup() && IsWindowVisible(popup()->GetHandle()); }))
      << "the collapsed group opens";
  ASSERT_NE(popup(), nullptr);
  Shot("collapsed-popup");
  // Visible link 1 is the second button of the Help group. Its rectangle is in the popup's
  // coordinates, so the popup and not the group converts it to the screen.
  TqzBarItemLink* about = popup()->GetItemLinks()->GetVisibleLink(1);
  const POINT onAbout = MiddleOf(popup(), about->GetItemRect());
  // Waits for both effects, the command having run and the popup having closed.
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(onAbout); }, [&] { return !clicks.Names.empty() && !popup(); }));
  EXPECT_EQ(clicks.Names, (std::vector<String>{"About"}));
}

TEST_F(MainWindowOnDesktop, GroupsThatMayNotCollapseScrollByTheirButtonToTheLastCommand) {
  KeepButtonsLarge();
  // With the buttons kept large and collapsing forbidden, scrolling is all that is left to fit the
  // row into the narrow form.
  for (Integer i = 0; i < 3; ++i) tab->GetGroups()->GetGroup(i)->SetCanCollapse(false);
  form->SetWidth(330);
  TqzRibbonGroupsDockControlViewInfo* fit = tab->GetDockControl()->GetViewInfo();
  ASSERT_TRUE(RunUntil([&] { return fit->ShowsRightScrollButton(); }));
  TqzRibbonGroupsDockControlSite* site = ribbon->GetGroupsSite();
  // Three pixels in from the site's right edge at half its height, a point on the scroll button.
  const POINT right = site->ClientToScreen(TPoint(site->GetClientWidth() - 3, site->GetClientHeight() / 2));
  // Held down, the button steps on until the row's right end shows.
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.MoveTo(right);
        // Only the press is sent here; the release follows once the condition holds, so the button
        // is down for the whole scroll.
        x.Button(1, true);
      },
      [&] { return !fit->ShowsRightScrollButton(); }));
  // Released before the next click, which would otherwise begin with the button already down.
  EXPECT_TRUE(Drive([](XDriver& x) { x.Button(1, false); }));
  // The offset turns negative as the row moves left.
  EXPECT_LT(fit->GetScrollOffset(), 0);
  EXPECT_FALSE(fit->ShowsRightScrollButton()) << "the row's right end came into view";
  Shot("scrolled");
  // Taken after the scrolling, which has moved the button. Index 7 is the last of 3 + 3 + 2
  // buttons, "About".
  const POINT about = Face(7);
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(about); }, [&] { return !clicks.Names.empty(); }));
  EXPECT_EQ(clicks.Names, (std::vector<String>{"About"}));
}

}  // namespace
