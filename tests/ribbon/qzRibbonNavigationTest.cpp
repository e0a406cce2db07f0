/*
 * Sends key presses to a form with a ribbon and checks what keyboard navigation makes of them:
 * which key tips are up, where they stand, which element is selected and which commands ran. The
 * navigation controller holds the key tips and the active container of the current level, and the
 * ribbon's key tip manager holds the matching windows, so some tests read both sides. A test
 * focuses the form, presses Alt to start navigation and goes on from there. A second fixture adds
 * a sub-item whose menu forms one more level.
 */
#include <gtest/gtest.h>

#include "MainWindowRibbon.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/ribbon/qzRibbonKeyTipWindows.h"
#include "toolkit/ribbon/qzRibbonNavigation.h"
#include "user/Focus.h"
#include "user/InputEvents.h"

namespace {

TqzBarNavigationController* Controller() { return NavigationControllerInstance(); }

// The key tips the controller holds, in order.
std::vector<String> KeyTipTexts() {
  std::vector<String> texts;
  for (const auto& data : Controller()->GetKeyTips()) texts.push_back(data->KeyTipUpperText());
  return texts;
}

// Adds key presses and recorded walks to the main window fixture. The controller is not part of
// the fixture, so its state has to be reset between walks and at the end of a test.
class RibbonKeyTips : public MainWindowRibbon {
 protected:
  void TearDown() override {
    // Navigation ends before the base class tears down, while the windows it refers to still
    // exist.
    Controller()->EndKeyboardNavigation();
    MainWindowRibbon::TearDown();
  }
  // Pumps after the key down and again after the key up, so the effect of one half is in place
  // before the other is sent.
  void Press(UINT AKey) {
    InputKey(AKey, true);
    Pump();
    InputKey(AKey, false);
    Pump();
  }
  // The selection after each key, from the navigation that Alt starts.
  std::vector<String> Walk(std::initializer_list<UINT> AKeys) {
    // Ends whatever an earlier walk left running, so a test can call this several times and start
    // from the same place. The new navigation is left running on return, which lets a test press
    // Enter on the last element.
    Controller()->EndKeyboardNavigation();
    SetFocus(form->GetHandle());
    Press(VK_MENU);
    std::vector<String> path;
    // Alt itself is not recorded: the path has one entry per key in AKeys, and a key that moves
    // nothing repeats the entry before it.
    for (UINT key : AKeys) {
      Press(key);
      path.push_back(Selected());
    }
    return path;
  }
};

TEST(RibbonQuickAccessKeyTips, LinksAreNumberedByPlace) {
  // Places 0 to 8 give one digit, place + 1. Places 9 to 17 give "0" and the digit 18 - place, so
  // 11 gives "07". From 18 on it is "0" and the character place - 18 after "A": 43 gives "0Z" and
  // 44 the next character code, "[". Place 45 has no key tip.
  const struct {
    Integer Index;
    const char* KeyTip;
  } kCases[] = {{0, "1"}, {8, "9"}, {9, "09"}, {11, "07"}, {17, "01"}, {18, "0A"}, {43, "0Z"}, {44, "0["}, {45, ""}};
  for (const auto& c : kCases) EXPECT_EQ(QuickAccessKeyTip(c.Index), c.KeyTip) << c.Index;
}

TEST_F(RibbonKeyTips, WithoutTabHeadersAltShowsTheGroupsKeyTipsAndTypingOneRunsItsCommand) {
  SetFocus(form->GetHandle());
  Press(VK_MENU);
  ASSERT_TRUE(Controller()->AreKeyTipsShown());
  // The numbering runs on across the groups, one key tip for each of the eight buttons.
  EXPECT_EQ(KeyTipTexts(), (std::vector<String>{"Y1", "Y2", "Y3", "Y4", "Y5", "Y6", "Y7", "Y8"}));
  TInterfacePtr<IqzBarKeyTipWindowsManager> windows;
  ASSERT_TRUE(ribbon->GetAccessibilityHelper()->KeyTipsAvailable(windows));
  auto* shown = dynamic_cast<TqzRibbonKeyTipWindows*>(windows.Get());
  ASSERT_NE(shown, nullptr);
  // One window per key tip, so the manager agrees with the controller's list above.
  EXPECT_EQ(shown->WindowCount(), 8);
  // A large button's tip hangs from the caption strip, centred on the button.
  const TRect& add = buttons[0]->GetLink(0)->GetItemRect();
  // The item's rectangle is in the group window's client coordinates. Only X of the converted
  // point is used, so its Y of 0 has no meaning.
  const TPoint addCentre = Group(0)->ClientToScreen(TPoint((add.Left + add.Right) / 2, 0));
  const TqzRibbonKeyTipWindow* first = shown->Window(0);
  // Halving the width and the button's edges can each round down, hence the tolerance of one
  // pixel.
  EXPECT_NEAR(first->GetLeft() + first->GetWidth() / 2, addCentre.X, 1);
  EXPECT_EQ(first->GetTop() + first->GetHeight() / 2, Group(0)->KeyTipLine(2));
  // The picture is written only when the variable names a folder; otherwise the test runs the same
  // without it.
  if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
    UpdateAllWindows();
    EXPECT_TRUE(screen.SaveScreenPng(std::string(root) + "/ribbon-main-key-tips.png"));
  }
  // Y5 is the fifth button in order: Add, Delete, Clear, Effect, Trim. The first key alone fits
  // all eight key tips, so the command runs with the second.
  Press('Y');
  Press('5');
  EXPECT_EQ(clicks.Names, (std::vector<String>{"Trim"}));
  EXPECT_FALSE(Controller()->AreKeyTipsShown());
}

// Keyboard navigation finds a form's ribbon, from the form or any window inside the ribbon, only
// while the ribbon shows its tab headers or its groups.
TEST_F(RibbonKeyTips, AFormsRibbonLeadsTheNavigationOnlyWhileItShowsHeadersOrGroups) {
  const HWND windows[] = {form->GetHandle(), ribbon->GetHandle(), Group(0)->GetHandle()};
  for (HWND window : windows) EXPECT_TRUE(RibbonNavigationRoot(window).Get() != nullptr);
  // The tab headers are off at this point, so hiding the groups leaves the ribbon with neither,
  // and the same three windows now lead nowhere.
  ribbon->SetShowTabGroups(false);
  Pump();
  for (HWND window : windows) EXPECT_TRUE(RibbonNavigationRoot(window).Get() == nullptr);
  ribbon->SetShowTabHeaders(true);
  Pump();
  // The groups are still hidden, so the headers alone must be enough. The group's window is left
  // out of this round.
  for (HWND window : {form->GetHandle(), ribbon->GetHandle()})
    EXPECT_TRUE(RibbonNavigationRoot(window).Get() != nullptr);
}

// A drop-down button's key tip opens its menu, whose key tips replace the ribbon's; typing one
// of them runs that entry.
TEST_F(RibbonKeyTips, ADropDownButtonsKeyTipOpensItsMenuWithTheMenusKeyTips) {
  auto* menu = new TqzBarPopupMenu(form);
  for (const char* caption : {"&Start", "&End"}) {
    auto* entry = new TqzBarButton(form);
    entry->SetCaption(caption);
    entry->SetOnClick(MakeEvent<&TClicks::Clicked>(&clicks));
    menu->GetItemLinks()->AddLinkForItem(entry);
  }
  // Button 4 is Trim, whose key tip is Y5. With a drop-down menu the same keys open the menu where
  // they ran the command before.
  buttons[4]->SetButtonStyle(bsDropDown);
  buttons[4]->SetDropDownMenu(menu);
  Pump();
  SetFocus(form->GetHandle());
  Press(VK_MENU);
  ASSERT_TRUE(Controller()->AreKeyTipsShown());
  Press('Y');
  Press('5');
  ASSERT_NE(menu->GetMenuControl(), nullptr) << "Trim's key tip opens its menu";
  // Opening the menu must not count as a click on the button itself.
  EXPECT_TRUE(clicks.Names.empty());
  // The letters come from the ampersands in the captions "&Start" and "&End". The recorded name
  // below keeps the ampersand, because it is the raw caption.
  EXPECT_EQ(KeyTipTexts(), (std::vector<String>{"S", "E"}));
  Press('E');
  EXPECT_EQ(clicks.Names, (std::vector<String>{"&End"}));
  EXPECT_FALSE(Controller()->AreKeyTipsShown());
}

// Reduced to small buttons, a column of three puts its rows' key tips on the top, middle and
// caption-top lines and a column of two on the top and caption-top lines. A button that shows
// an image starts its tip at the image's centre; one without has its tip centred on it.
TEST_F(RibbonKeyTips, SmallButtonsHangTheirKeyTipsFromTheirRowsLines) {
  TImageList* small16 = NewColourImages(form, 16, 2);
  manager->SetImages(small16);
  // True when no visible button of the group is at the large level and the group is not collapsed.
  // Both parts are needed, since a collapsed group has no small buttons on show to measure.
  auto small = [&](size_t AGroup) {
    TqzBarItemLinks* links = bars[AGroup]->GetItemLinks();
    for (Integer i = 0; i < links->GetVisibleLinkCount(); ++i)
      if (links->GetVisibleLink(i)->GetControl()->GetViewInfo()->GetViewLevel() == ivlLargeIconWithText) return false;
    return !Group(AGroup)->GetCollapsed();
  };
  // Narrows the form by 10 pixels at a time until both groups qualify. The last width tried is
  // 210; if none fits, the assertion below stops the test before any position is checked.
  for (Integer width = 760; width > 200 && !(small(0) && small(2)); width -= 10) {
    form->SetBounds(0, 0, width, 300);
    Pump();
  }
  ASSERT_TRUE(small(0) && small(2)) << "File and Help reduced to small buttons without collapsing";
  // Link is the place in the group's column, Line the KeyTipLine index expected for it, and Image
  // tells whether the button shows an image.
  struct TCase {
    size_t Group;
    Integer Link, Line;
    bool Image;
  };
  auto check = [&](const TCase& c) {
    SCOPED_TRACE(testing::Message() << "group " << c.Group << " link " << c.Link);
    UpdateAllWindows();
    TqzBarItemControl* control = bars[c.Group]->GetItemLinks()->GetVisibleLink(c.Link)->GetControl();
    // The data is asked of the button's helper directly, so no navigation has to be running and no
    // key tip window is needed.
    const std::unique_ptr<TqzBarKeyTipData> data = control->GetAccessibilityHelper()->NewKeyTipData();
    EXPECT_EQ(data->Info.Anchor.Y, Group(c.Group)->KeyTipLine(c.Line));
    EXPECT_EQ(data->Info.VertAlign, 2);
    // With an image the anchor is the middle of the glyph and HorzAlign is 1; without one it is
    // the middle of the whole button and HorzAlign is 2. The vertical rule is the same for both.
    const TRect around = c.Image ? control->GetViewInfo()->GetGlyphBounds() : control->GetItemRect();
    EXPECT_EQ(data->Info.Anchor.X, Group(c.Group)->ClientToScreen(TPoint((around.Left + around.Right) / 2, 0)).X);
    EXPECT_EQ(data->Info.HorzAlign, c.Image ? 1 : 2);
    EXPECT_TRUE(data->Info.Enabled);
  };
  for (const TCase& c : {TCase{0, 0, 0, true}, TCase{0, 1, 1, true}, TCase{0, 2, 2, true}, TCase{2, 0, 0, true},
                         TCase{2, 1, 2, true}})
    check(c);
  manager->SetImages(nullptr);  // no image left at the small size
  Pump();
  // The same button as in the last case above, so the line stays 2 and just the horizontal anchor
  // and alignment change.
  check(TCase{2, 1, 2, false});
  // The lines: the client area's top, the caption strip's top, halfway between them, and the
  // group's bottom less 2.
  TqzRibbonGroupBarControl* file = Group(0);
  // KeyTipLine answers in screen coordinates, while the client offset and the caption's top count
  // from the window's corner, so the window's top is added to both.
  RECT window;
  GetWindowRect(file->GetHandle(), &window);
  TPoint client;
  file->ClientOffset(client);
  const Integer caption =
      ribbon->GetCaptionRect(TRect(0, 0, file->GetWidth(), file->GetHeight()), qzSkinPartToolbar).Top;
  EXPECT_EQ(file->KeyTipLine(0), window.Top + client.Y);
  EXPECT_EQ(file->KeyTipLine(2), window.Top + caption);
  // The sum is halved before the window's top is added, which fixes the rounding: offsets 2 and 71
  // give 36 wherever the window stands.
  EXPECT_EQ(file->KeyTipLine(1), window.Top + (client.Y + caption) / 2);
  EXPECT_EQ(file->KeyTipLine(3), window.Bottom - 2);
}

TEST_F(RibbonKeyTips, TabsAndCollapsedGroupsTakeTheirKeyTipsFromTheirSettings) {
  // Buttons that cannot shrink leave collapsing as the way to fit 400 pixels, so the Help group is
  // collapsed here.
  KeepButtonsLarge();
  form->SetBounds(0, 0, 400, 300);
  Pump();
  ASSERT_TRUE(Group(2)->GetCollapsed());
  auto* help = static_cast<TqzRibbonGroupBarControlAccessibilityHelper*>(Group(2)->GetAccessibilityHelper());
  EXPECT_TRUE(help->IsSelectableTarget()) << "a collapsed group is one element";
  EXPECT_FALSE(help->HasKeyTip()) << "only its popup is a key-tip level";
  // "Z" followed by the first letter of the caption, "Help".
  EXPECT_EQ(help->KeyTipText(), "ZH");
  // The literal is split because a hex escape takes in every hex digit that follows, and the "d"
  // of "dition" is one. The two bytes are one character in UTF-8.
  bars[2]->SetCaption("\xC3\x89" "dition");
  EXPECT_EQ(help->KeyTipText(), "Z\xC3\x89") << "the whole first character, not its first byte";
  bars[2]->SetCaption("");
  EXPECT_EQ(help->KeyTipText(), "Z");
  // An assigned key tip replaces the derived one completely, without the leading "Z".
  bars[2]->SetKeyTip("Q");
  EXPECT_EQ(help->KeyTipText(), "Q");
  EXPECT_FALSE(static_cast<TqzRibbonGroupBarControlAccessibilityHelper*>(Group(0)->GetAccessibilityHelper())->HasKeyTip())
      << "an expanded group is no key-tip level of its own";

  auto* node = static_cast<TqzRibbonTabAccessibilityHelper*>(tab->GetAccessibilityHelper());
  // An empty key tip and "2A" both fall back to "Y", "H" is taken as it is, and "HOME" is cut to
  // three characters.
  const struct {
    const char* Assigned;
    const char* Shown;
  } kTabs[] = {{"", "Y"}, {"2A", "Y"}, {"H", "H"}, {"HOME", "HOM"}};
  for (const auto& c : kTabs) {
    tab->SetKeyTip(c.Assigned);
    EXPECT_EQ(node->KeyTipText(), c.Shown) << c.Assigned;
  }
  EXPECT_THROW(Group(0)->KeyTipLine(4), Exception);
}

TEST_F(RibbonKeyTips, WithTabHeadersTheTabComesFirstAndItsKeyTipShowsItsGroups) {
  ribbon->SetShowTabHeaders(true);
  Pump();
  SetFocus(form->GetHandle());
  Press(VK_MENU);
  ASSERT_TRUE(Controller()->AreKeyTipsShown());
  EXPECT_EQ(KeyTipTexts(), (std::vector<String>{"Y"})) << "the tab (no application button without a quick access toolbar above)";
  EXPECT_TRUE(tab->GetAccessibilityHelper()->IsCurrentSelection()) << "navigation starts on the active tab";
  // Typing the tab's key tip goes one level down, from the single tab to the eight buttons of its
  // groups. Esc then undoes just that step and leaves the key tips showing.
  Press('Y');
  EXPECT_EQ(KeyTipTexts().size(), 8u) << "the tab's groups";
  Press(VK_ESCAPE);
  EXPECT_EQ(KeyTipTexts(), (std::vector<String>{"Y"})) << "Esc goes back to the level above";
}

// Without tab headers, Alt then Tab puts the keyboard on the first group's first item, drawn
// focused; Tab goes on from there.
TEST_F(RibbonKeyTips, WithoutTabHeadersAltThenTabFocusesTheFirstGroupsFirstItem) {
  TqzBarItemControl* first = bars[0]->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_NE(first, nullptr);
  // A window DC has its origin at the window's corner, not the client area's, so the client offset
  // is added to the item's position. The probe lies 2 pixels inside the button's left edge at half
  // height.
  HDC dc = GetWindowDC(Group(0)->GetHandle());
  const TRect item = first->GetItemRect();
  TPoint offset;
  Group(0)->ClientOffset(offset);
  const TPoint probe(item.Left + offset.X + 2, (item.Top + item.Bottom) / 2 + offset.Y);
  // Read before any key is pressed, so the later comparison shows the change made by selecting the
  // button.
  const COLORREF idle = GetPixel(dc, probe.X, probe.Y);
  EXPECT_EQ(Walk({VK_TAB}), (std::vector<String>{"Add"}));
  EXPECT_FALSE(Controller()->AreKeyTipsShown());
  EXPECT_TRUE(first->IsSelected());
  Pump();
  EXPECT_NE(GetPixel(dc, probe.X, probe.Y), idle) << "drawn selected";
  ReleaseDC(Group(0)->GetHandle(), dc);
  SavePicture("ribbon-alt-tab-first-item");
  // The walk starts navigation afresh, so its first Tab lands on Add again and the second moves
  // on.
  EXPECT_EQ(Walk({VK_TAB, VK_TAB}), (std::vector<String>{"Add", "Delete"}));
}

TEST_F(RibbonKeyTips, ArrowsMoveByPlaceAcrossTheGroupsAndUpToTheTab) {
  // Down enters the groups from the tab. Effect is the first button of the second group, so the
  // third Right crosses the border and Left crosses back.
  EXPECT_EQ(Walk({VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_DOWN, VK_UP}),
            (std::vector<String>{"Add", "Delete", "Clear", "Effect", "Clear", "Clear", "Home"}))
      << "Right crosses into the next group; Down finds nothing below; Up leaves the groups for the tab";
  EXPECT_EQ(Walk({VK_DOWN, VK_LEFT}), (std::vector<String>{"Add", "Add"})) << "no wrap-around at the row's ends";
  // Seven Rights lead from Add to About, the eighth button; the eighth Right has nowhere to go and
  // repeats it.
  EXPECT_EQ(Walk({VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT}),
            (std::vector<String>{"Add", "Delete", "Clear", "Effect", "Trim", "Crop", "Help", "About", "About"}));
  EXPECT_TRUE(clicks.Names.empty());
  // The walk left About selected, so Enter runs it. Moving over the others had run nothing.
  Press(VK_RETURN);
  EXPECT_EQ(clicks.Names, (std::vector<String>{"About"}));
}

TEST_F(RibbonKeyTips, ACollapsedGroupIsOneElementOfTheRowAndEnterOpensItWithItsFirstItemSelected) {
  KeepButtonsLarge();
  // At this width Help collapses while the middle group stays open, so the row mixes buttons with
  // a collapsed group.
  form->SetBounds(0, 0, 560, 300);
  Pump();
  ASSERT_TRUE(Group(2)->GetCollapsed());
  ASSERT_FALSE(Group(1)->GetCollapsed());
  EXPECT_EQ(Walk({VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_DOWN}),
            (std::vector<String>{"Add", "Delete", "Clear", "Effect", "Trim", "Crop", "Help", "Help"}));
  EXPECT_EQ(Group(2)->GetMarkState(), 1) << "the selected collapsed group looks hot";
  Press(VK_RETURN);
  TqzBarControl* popup = Group(2)->GetQuickPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Selected(), "Help") << "the popup's first button";
  // The collapsed group and its first button are both called "Help", so the name alone cannot show
  // that the selection moved into the popup. The popup's own selected control does.
  EXPECT_EQ(popup->GetSelectedControl(), popup->GetItemLinks()->GetLink(0)->GetControl());
  Press(VK_RIGHT);
  EXPECT_EQ(Selected(), "About");
  Press(VK_UP);
  EXPECT_EQ(Selected(), "About") << "Up stays inside the popup";
  Press(VK_ESCAPE);
  EXPECT_EQ(Group(2)->GetQuickPopup(), nullptr);
  EXPECT_EQ(Selected(), "Help") << "Esc returns to the collapsed group";
  // Left reaches the last button of the group before, which shows that the selection is back in
  // the ribbon's row.
  Press(VK_LEFT);
  EXPECT_EQ(Selected(), "Crop");
}

}  // namespace

namespace {

// A sub-item in the Help group: Recent (One, Two).
class RibbonMenuKeyTips : public RibbonKeyTips {
 protected:
  void SetUp() override {
    // The base class makes the form and the bars used below, so it has to run first.
    RibbonKeyTips::SetUp();
    recent = new TqzBarSubItem(form);
    recent->SetCaption("&Recent");
    for (const char* caption : {"&One", "&Two"}) {
      auto* button = new TqzBarButton(form);
      button->SetCaption(caption);
      button->SetOnClick(MakeEvent<&TClicks::Clicked>(&clicks));
      recent->GetItemLinks()->AddLinkForItem(button);
    }
    bars[2]->GetItemLinks()->AddLinkForItem(recent);
    Pump();
    SetFocus(form->GetHandle());
  }
  // Null while the menu is closed, which the test uses to tell whether it is open.
  TqzBarSubMenuControl* Menu() {
    return dynamic_cast<TqzBarSubMenuControl*>(recent->GetItemLinks()->GetBarControl());
  }
  TqzBarSubItem* recent = nullptr;
};

TEST_F(RibbonMenuKeyTips, ASubItemsKeyTipOpensItsMenuWhoseKeyTipsShowUntilEscGoesBack) {
  Press(VK_MENU);
  ASSERT_TRUE(Controller()->AreKeyTipsShown());
  // The eight buttons of the ribbon and Recent, which was added last and takes "R" from its
  // ampersand. Kept for comparison after Esc.
  const std::vector<String> groupTips = KeyTipTexts();
  ASSERT_EQ(groupTips.size(), 9u);
  EXPECT_EQ(groupTips.back(), "R");
  Press('R');
  TqzBarSubMenuControl* menu = Menu();
  ASSERT_NE(menu, nullptr) << "the key tip opens the menu";
  EXPECT_EQ(KeyTipTexts(), (std::vector<String>{"O", "T"})) << "the menu's key tips replace the group's";
  EXPECT_EQ(Controller()->GetActiveContainer()->BarHelperObject(), menu->GetAccessibilityHelper());
  // Each stands left of its caption, in the middle of the icon column, level with its item.
  const TqzBarKeyTipInfo& two = Controller()->GetKeyTips()[1]->Info;
  TRect band;
  menu->GetSideBandRect(band);
  const TRect item = recent->GetItemLinks()->GetLink(1)->GetControl()->GetAccessibilityHelper()->ScreenRect(CHILDID_SELF);
  EXPECT_EQ(two.Anchor, TPoint(menu->ClientToScreen(TPoint(0, 0)).X + band.Right + menu->GetTextStart() / 2,
                               (item.Top + item.Bottom) / 2));
  EXPECT_EQ(two.HorzAlign, 1);
  EXPECT_EQ(two.VertAlign, 1);
  TInterfacePtr<IqzBarKeyTipWindowsManager> windows;
  ASSERT_TRUE(ribbon->GetAccessibilityHelper()->KeyTipsAvailable(windows));
  EXPECT_EQ(static_cast<TqzRibbonKeyTipWindows*>(windows.Get())->WindowCount(), 2);
  if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
    UpdateAllWindows();
    EXPECT_TRUE(screen.SaveScreenPng(std::string(root) + "/ribbon-menu-key-tips.png"));
  }

  Press(VK_ESCAPE);
  EXPECT_EQ(Menu(), nullptr) << "Esc closes the menu";
  EXPECT_EQ(KeyTipTexts(), groupTips) << "and the group's key tips show again";
  // The manager fetched while the menu was open is asked again: its count went from 2 for the menu
  // to 9 for the ribbon.
  EXPECT_EQ(static_cast<TqzRibbonKeyTipWindows*>(windows.Get())->WindowCount(), 9);

  // Esc closed one level and left navigation running, so the sub-item's key tip works again
  // without another Alt.
  Press('R');
  Press('T');
  EXPECT_EQ(clicks.Names, (std::vector<String>{"&Two"}));
  EXPECT_EQ(Menu(), nullptr);
  EXPECT_FALSE(Controller()->AreKeyTipsShown());
}

}  // namespace
