/*
 * Drives a ribbon's quick access toolbar with property changes, clicks and keys, then compares the
 * links, rectangles, popups and key tips that result. The tests share a fixture holding the form,
 * the ribbon, the toolbar `quick` with three buttons, and `group`, a toolbar on the first tab. A
 * typical test makes a change, calls Pump, and only then reads the layout. Links that do not fit
 * move to a popup behind the mark; with nothing hidden, that popup stays unseen and its customize
 * submenu opens instead. The keyboard tests use a derived fixture that ends navigation before the
 * windows go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "QuickAccessRibbon.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "toolkit/ribbon/qzRibbonNavigation.h"
#include "toolkit/ribbon/qzRibbonQuickAccessCustomize.h"
#include "toolkit/ribbon/qzRibbonQuickAccessPopup.h"
#include "user/Focus.h"

namespace {

TEST_F(QuickAccessRibbon, TheToolbarShowsItsButtonsInOneRowAboveTheTabsAndEndsWithTheMark) {
  ASSERT_NE(Window(), nullptr) << "the site makes quick access windows";
  EXPECT_EQ(Window()->GetParent(), static_cast<TWinControl*>(Site()));
  EXPECT_TRUE(IsWindowVisible(Window()->GetHandle()));
  EXPECT_EQ(ShownLinks(), 3);
  // Carries the right edge of the link before, so the first link must start at 0 and each later
  // one exactly where its neighbour ends. After the loop it is the width of the whole row, which
  // the client width check below builds on.
  Integer right = 0;
  for (Integer i = 0; i < 3; ++i) {
    const TRect r = quick->GetItemLinks()->GetVisibleLink(i)->GetItemRect();
    EXPECT_EQ(r.Left, right) << "one row without gaps, link " << i;
    EXPECT_EQ(r.Top, 0);
    right = r.Right;
  }
  EXPECT_TRUE(Window()->ShowsMark()) << "the ribbon has commands for the menus";
  EXPECT_EQ(Window()->GetClientWidth(), right + Window()->MarkSize()) << "the links and the mark, nothing more";
  TRect mark;
  Window()->MarkRect(mark);
  EXPECT_EQ(mark.Right, Window()->GetClientWidth());
  EXPECT_EQ(mark.Width() % 2, 1) << "the mark is always odd in width";
  EXPECT_TRUE(Window()->GetDoubleBuffered()) << "it paints off-screen first";
  // Asking through the base type checks the answer that code holding only a dock control gets.
  TqzDockControl* asSite = Site();
  EXPECT_EQ(asSite->GetPainter(), Window()->Painter()) << "asked as a dock site, the site answers its own painter";
  // `mark` still holds the odd, so nonzero, width measured above. A width of 0 after this call
  // therefore shows that the painter wrote the rectangle and did not just leave it alone.
  TqzRibbonQuickAccessPopupPainter popupPainter(ribbon);
  popupPainter.GetMarkRect(Window(), mark);
  EXPECT_EQ(mark.Width(), 0) << "a painter without a mark size gives the mark no room";

  TqzRibbonViewInfo* info = ribbon->GetViewInfo();
  const TRect site = SiteInRibbon();
  EXPECT_LE(site.Bottom, info->GetTabsViewInfo()->GetBounds().Top) << "above the tab row";
  EXPECT_TRUE(site.Left >= info->GetQuickAccessToolbarBounds().Left && site.Right <= info->GetQuickAccessToolbarBounds().Right);
  SavePicture("ribbon-quick-access-above");
}

// A command without an image shows the window's mark glyph in place of one: as small a button as
// the others, not its caption.
TEST_F(QuickAccessRibbon, ACommandWithoutAnImageShowsTheMarkGlyph) {
  auto* plain = new TqzBarButton(form);
  plain->SetCaption("A command with a long caption");
  // The new button gets the fourth link on the toolbar. Below, plain->GetLink(0) is this link,
  // counted among the item's own links, while GetLink(0) on the toolbar's links is the first of
  // the fixture's buttons.
  quick->GetItemLinks()->AddLinkForItem(plain);
  Pump();
  TqzBarItemControl* control = plain->GetLink(0)->GetControl();
  ASSERT_NE(control, nullptr);
  TBitmap* mark = Window()->ItemBitmap();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(TSize(mark->GetWidth(), mark->GetHeight()), TSize(16, 16));
  EXPECT_TRUE(control->HasImage(0));
  Integer index;
  TCustomImageList* list;
  TBitmap* glyph;
  EXPECT_TRUE(control->GetImageSource(0, 0, index, list, glyph));
  // The bitmaps are compared by address: the control must hand out the window's own bitmap, not a
  // copy that looks the same.
  EXPECT_EQ(glyph, mark);
  EXPECT_EQ(control->GetViewInfo()->GetViewLevel(), ivlSmallIcon);
  // The long caption would make the button wider than its neighbour if it were drawn, so equal
  // widths show that only the glyph takes room.
  EXPECT_EQ(plain->GetLink(0)->GetItemRect().Width(), quick->GetItemLinks()->GetLink(0)->GetItemRect().Width());
  SavePicture("ribbon-quick-access-mark-glyph");
}

TEST_F(QuickAccessRibbon, BelowTheRibbonTheToolbarFollowsTheGroupsAndTheRibbonGrows) {
  // Taken before the move, since the ribbon's height changes with the toolbar's place.
  const Integer aboveHeight = ribbon->GetHeight();
  ribbon->GetQuickAccessToolbar()->SetPosition(qtpBelowRibbon);
  Pump();
  const TRect site = SiteInRibbon();
  EXPECT_GE(site.Top, ribbon->GetGroupsSite()->GetTop() + ribbon->GetGroupsSite()->GetHeight()) << "under the groups";
  EXPECT_EQ(ribbon->GetViewInfo()->GetTabsViewInfo()->GetBounds().Top, 0) << "the tab row takes the top";
  // The strip above the tabs goes as the one under the groups appears, so the bound asks only that
  // the ribbon did not lose a whole strip. With a ribbon 150 high and a strip of 25, any height
  // over 125 passes.
  EXPECT_GT(ribbon->GetHeight(), aboveHeight - site.Height());
  EXPECT_EQ(ShownLinks(), 3);
  SavePicture("ribbon-quick-access-below");
}

// The gap before the mark is the scheme's for where the toolbar stands now, not for where its
// window was made: moved below, the window is not 7 pixels too wide, nor moved back too narrow.
TEST_F(QuickAccessRibbon, AMovedToolbarSizesItsWindowWithTheMarkIndentOfItsNewPlace) {
  auto* painter = dynamic_cast<TqzRibbonQuickAccessPainter*>(Window()->Painter());
  ASSERT_NE(painter, nullptr);
  // The toolbar starts above the ribbon, so every row is a real move, and the last row repeats the
  // first after a trip back. A window still using the indent of its former place would be off by
  // 12 - 5 = 7 pixels, too wide below and too narrow above.
  const struct {
    TqzQuickAccessToolbarPosition position;
    Integer indent;
  } kMoves[] = {{qtpBelowRibbon, 5}, {qtpAboveRibbon, 12}, {qtpBelowRibbon, 5}};
  for (const auto& move : kMoves) {
    SCOPED_TRACE(move.indent);
    ribbon->GetQuickAccessToolbar()->SetPosition(move.position);
    Pump();
    // Stops here if the painter still answers for the old place, because the widths below are
    // worked out from the indent in the table.
    ASSERT_EQ(painter->MarkIndent(), move.indent);
    ASSERT_EQ(ShownLinks(), 3);
    const TRect last = quick->GetItemLinks()->GetVisibleLink(2)->GetItemRect();
    // If the last link ends at 66, the client width must be 71 plus the mark's width below the
    // ribbon, and 78 plus the mark's width above it.
    EXPECT_EQ(Window()->GetClientWidth(), last.Right + move.indent + painter->MarkWidth());
    TRect mark;
    Window()->MarkRect(mark);
    EXPECT_EQ(mark.Left, last.Right + move.indent);
  }
}

TEST_F(QuickAccessRibbon, NarrowingHidesTheLinksThatDoNotFitAndTheMarkTellsSo) {
  // Seventeen more buttons join the fixture's three, which gives the 20 that the rest of the test
  // counts with.
  AddButtons(quick, 17);
  Pump();
  EXPECT_EQ(ShownLinks(), 20) << "all fit at full width";
  EXPECT_FALSE(Window()->GetLinksHidden());
  form->SetWidth(360);
  Pump();
  const Integer shown = ShownLinks();
  // Both bounds matter: at least one link must stay so that index shown - 1 exists further down,
  // and at least one must go so that there is something hidden to check.
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 20);
  EXPECT_TRUE(Window()->GetLinksHidden());
  // A link without room still counts as visible in the list and is told apart by its empty
  // rectangle. With 8 shown, links 0 to 7 have a rectangle and 8 to 19 have none, so links are
  // dropped from the end and never from the middle.
  for (Integer i = 0; i < 20; ++i)
    EXPECT_EQ(IsRectEmpty(&quick->GetItemLinks()->GetVisibleLink(i)->GetItemRect()), i >= shown) << "the first links stay, " << i;
  const TRect last = quick->GetItemLinks()->GetVisibleLink(shown - 1)->GetItemRect();
  TRect mark;
  Window()->MarkRect(mark);
  EXPECT_LE(last.Right, mark.Left) << "the mark keeps its place";
  EXPECT_LE(SiteInRibbon().Right, ribbon->GetClientWidth());
  SavePicture("ribbon-quick-access-narrowed");
  form->SetWidth(640);
  Pump();
  EXPECT_EQ(ShownLinks(), 20) << "widening shows them again";
  EXPECT_FALSE(Window()->GetLinksHidden());
}

TEST_F(QuickAccessRibbon, AGroupsToolbarMadeTheQuickAccessToolbarLeavesItsTab) {
  TqzRibbonTabGroups* groups = ribbon->GetTabs()->GetTab(0)->GetGroups();
  // The tab must start with exactly one group, or the count of 0 after the move would prove
  // nothing.
  ASSERT_EQ(groups->GetCount(), 1);
  // This replaces `quick` as the quick access toolbar without freeing it, which is why its docking
  // state can still be read below.
  ribbon->GetQuickAccessToolbar()->SetToolbar(group);
  Pump();
  EXPECT_EQ(groups->GetCount(), 0) << "the tab group is deleted";
  EXPECT_EQ(group->GetDockControl(), static_cast<TqzDockControl*>(Site()));
  // Moving the toolbar also changes the class of its window: it now has the quick access kind of
  // bar control.
  EXPECT_NE(dynamic_cast<TqzRibbonQuickAccessBarControl*>(group->GetBarControl()), nullptr);
  EXPECT_EQ(quick->GetDockControl(), nullptr) << "the replaced toolbar floats again";
  EXPECT_EQ(quick->GetDockedDockControl(), nullptr) << "and does not go back to the quick access site";
  EXPECT_EQ(quick->GetDockingStyle(), dsNone);
  EXPECT_TRUE(quick->GetVisible()) << "with its visibility kept";
}

TEST_F(QuickAccessRibbon, FreeingTheToolbarOrHidingTheSettingEmptiesTheStrip) {
  EXPECT_TRUE(Window()->IsShown());
  // A hidden window takes no room, though it keeps its handle.
  TSize size;
  Window()->CalcSize(dsTop, 1000, size);
  EXPECT_GT(size.cx, 0);
  Window()->SetVisible(false);
  // Makes sure the zero size below comes from the window being hidden and not from a missing
  // handle.
  ASSERT_TRUE(Window()->HandleAllocated());
  Window()->CalcSize(dsTop, 1000, size);
  EXPECT_EQ(size.cx, 0);
  EXPECT_EQ(size.cy, 0);
  // Shown again before the setting itself is tried, so that the hidden strip below is the effect
  // of the setting alone.
  Window()->SetVisible(true);
  Window()->CalcSize(dsTop, 1000, size);
  EXPECT_GT(size.cy, 0);
  ribbon->GetQuickAccessToolbar()->SetVisible(false);
  Pump();
  EXPECT_FALSE(Site()->GetVisible());
  EXPECT_FALSE(Window()->IsShown()) << "a window on a hidden strip is not shown";
  // Hidden, the strip's window still knows where it would stand.
  const TRect dock = ribbon->GetViewInfo()->GetQuickAccessToolbarDockBounds();
  EXPECT_EQ(TPoint(Site()->GetLeft(), Site()->GetTop()), dock.TopLeft());
  EXPECT_EQ(ribbon->GetViewInfo()->GetTabsViewInfo()->GetBounds().Top, 0);
  ribbon->GetQuickAccessToolbar()->SetVisible(true);
  Pump();
  EXPECT_TRUE(IsWindowVisible(Site()->GetHandle()));
  // `quick` points to freed memory from here on, so the rest of the test reads only the ribbon and
  // its site. The ribbon must have dropped its own reference to the toolbar as well.
  delete quick;
  Pump();
  EXPECT_EQ(ribbon->GetQuickAccessToolbar()->GetToolbar(), nullptr);
  EXPECT_FALSE(Site()->GetVisible());
  EXPECT_EQ(ribbon->GetViewInfo()->GetTabsViewInfo()->GetBounds().Top, 0);
}

TEST_F(QuickAccessRibbon, TheMarkOpensTheHiddenLinksInAPopupBelowItAndACommandRunsFromThere) {
  AddButtons(quick, 17);
  // The buttons keep the address of this local as their click handler's target, so clicks must be
  // sent only while it is in scope.
  TRunCommands commands;
  // Hooks every button, the hidden ones included, since the command run at the end is one the
  // toolbar has no room for. The static cast relies on each link of this toolbar holding a button.
  for (Integer i = 0; i < quick->GetItemLinks()->GetCount(); ++i)
    static_cast<TqzBarButton*>(quick->GetItemLinks()->GetLink(i)->GetItem())
        ->SetOnClick(MakeEvent<&TRunCommands::Clicked>(&commands));
  form->SetWidth(360);
  Pump();
  const Integer shown = ShownLinks();
  ASSERT_TRUE(Window()->GetLinksHidden());
  TRect mark;
  // Simulated clicks take screen coordinates, so the mark is asked for in those. The same
  // rectangle later serves to judge where the popup opened.
  Window()->MarkScreenRect(mark);
  Click(Centre(mark));
  auto* popup = dynamic_cast<TqzRibbonQuickAccessPopupBarControl*>(Window()->GetQuickPopup());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(IsWindowVisible(popup->GetHandle()));
  EXPECT_EQ(popup->Ribbon(), ribbon);
  TqzBarItemLinks* links = popup->GetItemLinks();
  // With 8 links shown the popup has 20 - 8 + 1 = 13 visible links: 0 to 11 stand for the hidden
  // ones and 12 is the customize entry, so 20 - shown is the index of that entry.
  ASSERT_EQ(links->GetVisibleLinkCount(), 20 - shown + 1) << "the links the toolbar had no room for, then customizing";
  EXPECT_NE(dynamic_cast<TqzRibbonQuickAccessPopupSubItem*>(links->GetVisibleLink(20 - shown)->GetItem()), nullptr);
  EXPECT_TRUE(popup->HasShadow());
  // The popup holds copies, and each copy knows the toolbar link it came from. The first copy must
  // stand for the first link that did not fit, so the order is carried over.
  EXPECT_EQ(links->GetVisibleLink(0)->GetSourceLink(), quick->GetItemLinks()->GetVisibleLink(shown));
  RECT r;
  GetWindowRect(popup->GetHandle(), &r);
  EXPECT_GE(r.Top, mark.Bottom) << "below the mark";
  // The smaller of the two edges equals r.Right just when r.Right is not past mark.Right, so this
  // is a "not greater than" check.
  EXPECT_EQ(r.Right, std::min<Integer>(mark.Right, r.Right)) << "ending at the mark or before it";
  const TRect& first = links->GetVisibleLink(0)->GetItemRect();
  EXPECT_EQ(first.Left, 3) << "inside the popup's margins";
  EXPECT_EQ(first.Top, 3);
  const TPoint entry = popup->ClientToScreen(links->GetVisibleLink(20 - shown)->GetItemRect().TopLeft());
  // Pending paints have to be carried out before the screen is composed, or the picture would lack
  // the popup's newest contents.
  UpdateAllWindows();
  const PixelImage shot = screen.ComposeScreen();
  // Pixels are stored row by row, hence Y times the width plus X. The probe lies one pixel inside
  // the entry's left edge, and the mask drops the top byte so that only the colour is compared
  // with black.
  EXPECT_NE(shot.pixels[entry.Y * shot.width + entry.X + 1] & 0xFFFFFF, 0u) << "the entry stands on the popup's background";
  // The picture is written only when the variable names a folder; unset or blank, the test runs
  // the same without it.
  if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
    UpdateAllWindows();
    EXPECT_TRUE(screen.SaveScreenPng(std::string(root) + "/ribbon-quick-access-mark-popup.png"));
  }
  // Counting back two skips the customize entry and gives the last hidden link. With 13 visible
  // links that is index 11, the copy of the toolbar's twentieth button, hence "Command 20" below.
  const TRect& last = links->GetVisibleLink(links->GetVisibleLinkCount() - 2)->GetItemRect();
  Click(popup->ClientToScreen(Centre(last)));
  // Comparing the whole list also shows that the command ran once and that no other command ran
  // with it.
  EXPECT_EQ(commands.Names, (std::vector<String>{"Command 20"}));
  EXPECT_EQ(Window()->GetQuickPopup(), nullptr) << "the command closed the popup";
}

// With every link shown the mark opens the customize menu itself: the popup holding its entry
// stays unseen. The menu shows or hides each link and carries the ribbon's commands.
TEST_F(QuickAccessRibbon, WithNothingHiddenTheMarkOpensTheCustomizeMenuWhoseChecksShowAndHideLinks) {
  // Answers null when the popup or its submenu is missing, and leaves it to the caller to stop the
  // test. The checks inside are EXPECT ones because ASSERT returns without a value and cannot be
  // used in a function that has one to return.
  auto openMenu = [&]() -> TqzBarSubMenuControl* {
    ClickMark();
    auto* popup = dynamic_cast<TqzRibbonQuickAccessPopupBarControl*>(Window()->GetQuickPopup());
    if (!popup) return nullptr;
    RECT box;
    // An empty window region means the popup exists and can own the submenu, yet has no pixel to
    // show.
    EXPECT_EQ(GetWindowRgnBox(popup->GetHandle(), &box), NULLREGION) << "the popup stays unseen";
    EXPECT_FALSE(popup->HasShadow());
    TqzBarItemLinks* links = popup->GetItemLinks();
    EXPECT_EQ(links->GetVisibleLinkCount(), 1) << "the customize entry alone";
    auto* entry = dynamic_cast<TqzRibbonQuickAccessPopupSubItemControl*>(links->GetVisibleLink(0)->GetControl());
    return entry ? entry->GetSubMenu() : nullptr;
  };
  TqzBarSubMenuControl* menu = openMenu();
  ASSERT_NE(menu, nullptr) << "the customize menu is open at once";
  TRect mark;
  Window()->MarkScreenRect(mark);
  RECT r;
  GetWindowRect(menu->GetHandle(), &r);
  EXPECT_GE(r.Top, mark.Bottom) << "below the mark";
  std::vector<String> captions;
  TqzBarItemLinks* items = menu->GetItemLinks();
  for (Integer i = 0; i < items->GetVisibleLinkCount(); ++i) captions.push_back(items->GetVisibleLink(i)->GetCaption());
  // The heading takes index 0, so each command stands one place further down here than on the
  // toolbar: visible link 2 in the menu is "Command 2", which is GetLink(1) on the toolbar. The
  // clicks below rely on this shift.
  EXPECT_EQ(captions, (std::vector<String>{"Customize Quick Access Toolbar", "Command 1", "Command 2", "Command 3",
                                           "&More Commands...", "&Show Quick Access Toolbar Below the Ribbon",
                                           "Mi&nimize the Ribbon"}));
  auto* second = dynamic_cast<TqzRibbonQuickAccessPopupSubItemButton*>(items->GetVisibleLink(2)->GetItem());
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->GetDown());
  EXPECT_NE(dynamic_cast<TqzRibbonQuickAccessPopupSubItemButtonControl*>(items->GetVisibleLink(2)->GetControl()), nullptr)
      << "the registry's control for the check items";
  if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
    EXPECT_TRUE(screen.SaveScreenPng(std::string(root) + "/ribbon-quick-access-customize-menu.png"));
  }

  Click(menu->ClientToScreen(Centre(items->GetVisibleLink(2)->GetItemRect())));
  EXPECT_FALSE(quick->GetItemLinks()->GetLink(1)->GetVisible()) << "unchecking hides the link";
  EXPECT_EQ(ShownLinks(), 2);
  EXPECT_EQ(Window()->GetQuickPopup(), nullptr) << "the click closed the menu and its popup";

  // The earlier menu closed with the click, so the menu, its links and the check item are all
  // fetched again; the old pointers must not be used.
  menu = openMenu();
  ASSERT_NE(menu, nullptr);
  items = menu->GetItemLinks();
  second = dynamic_cast<TqzRibbonQuickAccessPopupSubItemButton*>(items->GetVisibleLink(2)->GetItem());
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->GetDown()) << "the menu is filled anew";
  // The toolbar window kept as the keyboard's selection gives it up as a click closes the menu.
  TqzBarNavigationController* navigation = NavigationControllerInstance();
  // Puts the toolbar window in as the selection by hand, so that finding none after the click
  // shows it was given up.
  navigation->SetSelection(BarHelperRef(Window()->GetAccessibilityHelper()), nullptr);
  Click(menu->ClientToScreen(Centre(items->GetVisibleLink(2)->GetItemRect())));
  EXPECT_TRUE(quick->GetItemLinks()->GetLink(1)->GetVisible()) << "checking shows it again";
  EXPECT_FALSE(navigation->CurrentSelection());

  // Esc closes the menu and, nothing being hidden, the unseen popup with it.
  menu = openMenu();
  ASSERT_NE(menu, nullptr);
  InputKey(VK_ESCAPE, true);
  InputKey(VK_ESCAPE, false);
  Pump();
  EXPECT_EQ(Window()->GetQuickPopup(), nullptr);
  EXPECT_EQ(Window()->GetMarkState(), 0);
}

// The ribbon's commands at the end of the customize menu act on the ribbon.
TEST_F(QuickAccessRibbon, TheCustomizeMenusCommandsMoveTheToolbarAndMinimizeTheRibbon) {
  // Pairs a menu caption with the check that its command took effect. The check is a function
  // because it must look at the ribbon after the click, not when the table is built.
  struct TCase {
    const char* Caption;
    std::function<bool()> Done;
  };
  // The order matters. The entry that moves the toolbar is captioned for the opposite place, so
  // "Above the Ribbon" can be found only after the second case has moved the toolbar below.
  // Minimizing comes first and is not undone, which the check after the loop needs.
  const TCase cases[] = {
      {"Mi&nimize the Ribbon", [&] { return !ribbon->GetShowTabGroups(); }},
      {"&Show Quick Access Toolbar Below the Ribbon",
       [&] { return ribbon->GetQuickAccessToolbar()->GetPosition() == qtpBelowRibbon; }},
      {"&Show Quick Access Toolbar Above the Ribbon",
       [&] { return ribbon->GetQuickAccessToolbar()->GetPosition() == qtpAboveRibbon; }},
  };
  for (const TCase& c : cases) {
    ClickMark();
    auto* popup = dynamic_cast<TqzRibbonQuickAccessPopupBarControl*>(Window()->GetQuickPopup());
    ASSERT_NE(popup, nullptr) << c.Caption;
    auto* entry = dynamic_cast<TqzRibbonQuickAccessPopupSubItemControl*>(
        popup->GetItemLinks()->GetVisibleLink(0)->GetControl());
    ASSERT_TRUE(entry && entry->GetSubMenu()) << c.Caption;
    TqzBarSubMenuControl* menu = entry->GetSubMenu();
    // The entry is looked up by its caption; a caption that has not changed with the toolbar's
    // place leaves this null and stops the test before the click.
    TqzBarItemLink* command = nullptr;
    for (Integer i = 0; i < menu->GetItemLinks()->GetVisibleLinkCount(); ++i)
      if (menu->GetItemLinks()->GetVisibleLink(i)->GetCaption() == c.Caption) {
        command = menu->GetItemLinks()->GetVisibleLink(i);
      }
    ASSERT_NE(command, nullptr) << c.Caption;
    Click(menu->ClientToScreen(Centre(command->GetItemRect())));
    EXPECT_TRUE(c.Done()) << c.Caption;
  }
  ClickMark();
  auto* popup = dynamic_cast<TqzRibbonQuickAccessPopupBarControl*>(Window()->GetQuickPopup());
  ASSERT_NE(popup, nullptr);
  auto* entry =
      dynamic_cast<TqzRibbonQuickAccessPopupSubItemControl*>(popup->GetItemLinks()->GetVisibleLink(0)->GetControl());
  ASSERT_TRUE(entry && entry->GetSubMenu());
  TqzBarItemLinks* items = entry->GetSubMenu()->GetItemLinks();
  // Minimizing is the last entry of the menu, so it is reached from the end whatever number of
  // commands stands before it.
  auto* minimize = dynamic_cast<TqzBarButton*>(items->GetVisibleLink(items->GetVisibleLinkCount() - 1)->GetItem());
  ASSERT_NE(minimize, nullptr);
  EXPECT_TRUE(minimize->GetDown()) << "shown down while the ribbon is minimized";
  // Closes the menu again so that the test does not end with it open.
  InputKey(VK_ESCAPE, true);
  InputKey(VK_ESCAPE, false);
  Pump();
}

}  // namespace

namespace {

// A right press on a tab opens the ribbon's context menu with its commands; a ribbon without
// commands opens none.
// A right click on a group's command offers to add it to the quick access toolbar; on the
// toolbar, to remove it again.
TEST_F(QuickAccessRibbon, TheContextMenuOfACommandAddsItToTheToolbarAndRemovesItFromThere) {
  TqzBarItemLink* source = group->GetItemLinks()->GetLink(1);
  auto* command = static_cast<TqzBarButton*>(source->GetItem());
  // The ampersand is there to show that the caption goes into the menu text untouched: the entry
  // reads "&Add &Paste to Quick Access Toolbar", with two mnemonic marks.
  command->SetCaption("&Paste");
  Pump();
  TqzBarControl* groupWindow = group->GetBarControl();
  ASSERT_NE(groupWindow, nullptr);
  // Kept for two right clicks. Adding the command to the toolbar leaves the group as it is, so the
  // point still lies on the same command the second time.
  const TPoint onCommand = groupWindow->ClientToScreen(Centre(source->GetItemRect()));
  TqzBarCustomizingPopup* popup = ContextMenuAt(onCommand);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Captions(popup->GetItemLinks()),
            (std::vector<String>{"&Add &Paste to Quick Access Toolbar", "&More Commands...",
                                 "&Show Quick Access Toolbar Below the Ribbon", "Mi&nimize the Ribbon"}))
      << "the item's caption as stored";
  EXPECT_TRUE(popup->GetItemLinks()->GetLink(0)->GetItem()->GetEnabled());
  EXPECT_TRUE(popup->GetItemLinks()->GetLink(1)->GetBeginGroup());
  ClickEntry(popup->GetItemLinks()->GetLink(0));
  ASSERT_EQ(quick->GetItemLinks()->GetCount(), 4);
  // The toolbar gets a new link to the same item, not a copy of the item, so both places run one
  // command.
  EXPECT_EQ(quick->GetItemLinks()->GetLink(3)->GetItem(), command);
  EXPECT_EQ(ShownLinks(), 4);

  popup = ContextMenuAt(onCommand);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->GetItemLinks()->GetLink(0)->GetItem()->GetEnabled()) << "the toolbar holds it already";
  // The menu is closed before the next right click, so that the popup found then is a new one.
  popup->Dismiss();
  Pump();

  // Valid only until the entry is clicked: removing the command takes this very link away, and it
  // is not touched after that.
  TqzBarItemLink* added = quick->GetItemLinks()->GetLink(3);
  popup = ContextMenuAt(Window()->ClientToScreen(Centre(added->GetItemRect())));
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetItemLinks()->GetLink(0)->GetCaption(), "&Remove from Quick Access Toolbar");
  ClickEntry(popup->GetItemLinks()->GetLink(0));
  EXPECT_EQ(quick->GetItemLinks()->GetCount(), 3);
  // Removing takes off the toolbar's link alone. The item lives on, and the group's link to it
  // still holds.
  EXPECT_EQ(source->GetItem(), command) << "the group keeps its command";
  EXPECT_EQ(ShownLinks(), 3);

  // The mark is no command: only the ribbon's commands.
  TRect mark;
  Window()->MarkScreenRect(mark);
  popup = ContextMenuAt(Centre(mark));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Captions(popup->GetItemLinks()),
            (std::vector<String>{"&More Commands...", "&Show Quick Access Toolbar Below the Ribbon", "Mi&nimize the Ribbon"}));
  popup->Dismiss();
  Pump();
}

// An entry of a menu opened from a group offers the ribbon's commands as the group's own entries
// do: it can be added to the quick access toolbar from there.
TEST_F(QuickAccessRibbon, TheContextMenuOfAnEntryInAGroupsMenuOffersTheRibbonsCommands) {
  auto* sub = new TqzBarSubItem(form);
  sub->SetCaption("&More");
  auto* command = new TqzBarButton(form);
  command->SetCaption("&Cut");
  sub->GetItemLinks()->AddLinkForItem(command);
  // The link made here is kept because its rectangle is where the click must land to open the
  // submenu.
  TqzBarItemLink* subLink = group->GetItemLinks()->AddLinkForItem(sub);
  Pump();
  Click(group->GetBarControl()->ClientToScreen(Centre(subLink->GetItemRect())));
  // The submenu's links know the window showing them while it is open, so a null here means the
  // click opened nothing.
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(sub->GetItemLinks()->GetBarControl());
  ASSERT_NE(menu, nullptr);
  TqzBarItemLink* entry = sub->GetItemLinks()->GetLink(0);
  TqzBarCustomizingPopup* popup = ContextMenuAt(menu->ClientToScreen(Centre(entry->GetItemRect())));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Captions(popup->GetItemLinks()),
            (std::vector<String>{"&Add &Cut to Quick Access Toolbar", "&More Commands...",
                                 "&Show Quick Access Toolbar Below the Ribbon", "Mi&nimize the Ribbon"}));
  ClickEntry(popup->GetItemLinks()->GetLink(0));
  ASSERT_EQ(quick->GetItemLinks()->GetCount(), 4);
  EXPECT_EQ(quick->GetItemLinks()->GetLink(3)->GetItem(), command);
  // Closes whatever menu is still open before the test ends.
  HideActiveBarControl();
  Pump();
}

// A command copied into the mark's popup stands for the toolbar's own link: removing it there
// takes the link off the toolbar and closes the popup.
TEST_F(QuickAccessRibbon, RemovingAHiddenCommandFromTheMarksPopupTakesItsLinkOffTheToolbar) {
  AddButtons(quick, 17);
  form->SetWidth(360);
  Pump();
  ASSERT_TRUE(Window()->GetLinksHidden());
  ClickMark();
  TqzBarControl* markPopup = Window()->GetQuickPopup();
  ASSERT_NE(markPopup, nullptr);
  TqzBarItemLink* copy = markPopup->GetItemLinks()->GetVisibleLink(0);
  TqzBarItemLink* own = copy->GetSourceLink();
  // The link in the popup and the toolbar's own must be two objects, or the test would not show
  // that removing the one acts on the other.
  ASSERT_NE(own, copy);
  // With 17 buttons added to three this is 20, and 19 must be left. The popup goes too, so neither
  // it nor the copy is used after the click.
  const Integer before = quick->GetItemLinks()->GetCount();
  TqzBarCustomizingPopup* popup = ContextMenuAt(markPopup->ClientToScreen(Centre(copy->GetItemRect())));
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetItemLinks()->GetLink(0)->GetCaption(), "&Remove from Quick Access Toolbar");
  ClickEntry(popup->GetItemLinks()->GetLink(0));
  EXPECT_EQ(quick->GetItemLinks()->GetCount(), before - 1);
  EXPECT_EQ(Window()->GetQuickPopup(), nullptr);
}

// While customizing, a link's context menu leaves out what a ribbon window does not show: paint
// styles in a group; paint styles and group starts on the quick access toolbar.
TEST_F(QuickAccessRibbon, WhileCustomizingTheLinkMenusOfferOnlyWhatTheWindowsShow) {
  manager->SetIsCustomizing(true);
  Pump();
  // Gives back an empty list when no menu opens, so a missing menu shows up as a failed comparison
  // and not as a crash. The popup is dismissed each time to leave room for the next.
  auto entries = [&](TqzBarItemLink* ALink, TCustomqzBarControl* AWindow) {
    std::vector<String> captions;
    if (TqzBarCustomizingPopup* popup = ContextMenuAt(AWindow->ClientToScreen(Centre(ALink->GetItemRect())))) {
      captions = Captions(popup->GetItemLinks());
      popup->Dismiss();
      Pump();
    }
    return captions;
  };
  EXPECT_EQ(entries(group->GetItemLinks()->GetLink(1), group->GetBarControl()),
            (std::vector<String>{"&Reset", "&Delete", "&Name:", "Begin a &Group"}));
  // The same kind of link lacks "Begin a &Group" here, the one difference from the group's menu
  // above.
  EXPECT_EQ(entries(quick->GetItemLinks()->GetLink(1), Window()), (std::vector<String>{"&Reset", "&Delete", "&Name:"}));
  manager->SetIsCustomizing(false);
  // The controller is reached through a global accessor, so what customizing left in it is cleared
  // here and does not carry over to a later test.
  DesignControllerInstance()->ClearInternalItems();
  DesignControllerInstance()->SetLastSelectedItem(nullptr);
}

TEST_F(QuickAccessRibbon, ARightPressOnATabOpensTheRibbonsCommands) {
  TqzBarDesignController* controller = DesignControllerInstance();
  const TRect row = TabRow()->GetBounds();
  // Starts at the row's left edge, halfway down, and steps right a pixel at a time until the
  // ribbon reports a tab, so no tab position is written into the test. Reaching the right edge
  // means there was none.
  TPoint inTab(row.Left, (row.Top + row.Bottom) / 2);
  while (inTab.X < row.Right && !ribbon->GetTabAtPoint(inTab.X, inTab.Y)) ++inTab.X;
  ASSERT_LT(inTab.X, row.Right);
  // Five pixels further in, to be clear of the tab's edge.
  const TPoint at = ribbon->ClientToScreen(TPoint(inTab.X + 5, inTab.Y));
  auto rightClick = [&] {
    InputMouseMove(at);
    InputMouseButton(at, MouseButton::Right, true);
    Pump();
    InputMouseButton(at, MouseButton::Right, false);
    Pump();
  };
  rightClick();
  TqzBarCustomizingPopup* popup = controller->GetCustomizingPopup();
  ASSERT_NE(popup, nullptr);
  std::vector<String> captions;
  for (Integer i = 0; i < popup->GetItemLinks()->GetCount(); ++i)
    captions.push_back(popup->GetItemLinks()->GetLink(i)->GetCaption());
  EXPECT_EQ(captions, (std::vector<String>{"&More Commands...", "&Show Quick Access Toolbar Below the Ribbon",
                                           "Mi&nimize the Ribbon"}));
  // The first menu must be gone before the second right click, or the null check at the end could
  // meet the old popup.
  popup->Dismiss();
  Pump();
  // A default set is empty, so the ribbon has no command left to offer.
  ribbon->SetPopupMenuItems(TqzRibbonPopupMenuItems());
  rightClick();
  EXPECT_EQ(controller->GetCustomizingPopup(), nullptr);
}

}  // namespace

namespace {

// Adds key presses and a list of the shown key tips to the toolbar fixture, and leaves keyboard
// navigation when a test is over.
class QuickAccessKeyTips : public QuickAccessRibbon {
 protected:
  // Navigation ends first, while the windows whose helpers it may have selected still exist; the
  // base class cleans up after that.
  void TearDown() override {
    NavigationControllerInstance()->EndKeyboardNavigation();
    QuickAccessRibbon::TearDown();
  }
  // Messages are pumped after the press and again after the release, so that each is handled
  // before the next key arrives.
  static void Press(UINT AKey) {
    InputKey(AKey, true);
    Pump();
    InputKey(AKey, false);
    Pump();
  }
  // The key tips shown, in order.
  static std::vector<String> ShownKeyTips() {
    // Key tips that are kept but not visible at the current level are left out, and the order of
    // the controller's list is preserved.
    std::vector<String> texts;
    for (const auto& data : NavigationControllerInstance()->GetKeyTips())
      if (data->Info.Visible) texts.push_back(data->KeyTipUpperText());
    return texts;
  }
};

// Up from the tab reaches the toolbar; Left and Right move along its buttons to the mark at its
// end and back, never past either end.
TEST_F(QuickAccessKeyTips, ArrowsMoveAlongTheToolbarsButtonsToItsMark) {
  // Null when nothing is selected. Otherwise the answer is the helper object itself, so the checks
  // below compare identity.
  auto selected = [] {
    TqzBarHelperRef current = NavigationControllerInstance()->CurrentSelection();
    return current ? current->BarHelperObject() : nullptr;
  };
  auto button = [this](Integer AIndex) {
    return quick->GetItemLinks()->GetLink(AIndex)->GetControl()->GetAccessibilityHelper();
  };
  TqzBarAccessibilityHelper* mark = Window()->GetMarkAccessibilityHelper();
  SetFocus(form->GetHandle());
  // Pressing and releasing Alt starts keyboard navigation, which selects the active tab first.
  Press(VK_MENU);
  ASSERT_EQ(selected(), ribbon->GetActiveTab()->GetAccessibilityHelper());
  Press(VK_UP);
  TqzBarAccessibilityHelper* reached = selected();
  EXPECT_TRUE(reached == button(0) || reached == button(1) || reached == button(2)) << "a button of the toolbar";
  // Up may land on any of the three buttons, and three steps left reach the first from each of
  // them. From the last button two are enough, and the third already tries to pass the end.
  for (Integer i = 0; i < 3; ++i) Press(VK_LEFT);
  EXPECT_EQ(selected(), button(0));
  // Starting on the first button this walks 1, 2, mark, then presses Right once more to show that
  // the mark holds, and steps back to button 2.
  const std::pair<UINT, TqzBarAccessibilityHelper*> kSteps[] = {
      {VK_RIGHT, button(1)}, {VK_RIGHT, button(2)}, {VK_RIGHT, mark}, {VK_RIGHT, mark}, {VK_LEFT, button(2)}};
  for (const auto& [key, expected] : kSteps) {
    Press(key);
    EXPECT_EQ(selected(), expected);
  }
  // The table ends on the last button, so one more step right is needed to stand on the mark
  // before Enter.
  Press(VK_RIGHT);
  Press(VK_RETURN);
  EXPECT_NE(Window()->GetQuickPopup(), nullptr) << "Enter on the mark opens it";
  Press(VK_ESCAPE);
  EXPECT_EQ(Window()->GetQuickPopup(), nullptr);
  EXPECT_EQ(selected(), mark) << "Esc in the customize menu gives the keyboard back to the mark";
}

// While links are hidden the mark's key tip "00" opens its popup, where the hidden links keep
// the numbers they have on the toolbar; Esc goes back to the toolbar's level with the mark
// selected.
TEST_F(QuickAccessKeyTips, TheMarksKeyTipOpensTheHiddenLinksUnderTheirOwnNumbers) {
  // Nine more buttons make twelve, indexes 0 to 11, which the bounds and the loop below count on.
  AddButtons(quick, 9);
  form->SetWidth(300);
  Pump();
  ASSERT_TRUE(Window()->GetLinksHidden());
  const Integer shown = ShownLinks();
  ASSERT_GT(shown, 0);
  ASSERT_LT(shown, 12);
  SetFocus(form->GetHandle());
  Press(VK_MENU);
  ASSERT_TRUE(NavigationControllerInstance()->AreKeyTipsShown());
  std::vector<String> tips = ShownKeyTips();
  EXPECT_NE(std::find(tips.begin(), tips.end(), "00"), tips.end());
  // The numbers go by zero-based index. With 7 links shown, the tip for index 6 must be there and
  // the one for index 7 must not.
  EXPECT_NE(std::find(tips.begin(), tips.end(), QuickAccessKeyTip(shown - 1)), tips.end());
  EXPECT_EQ(std::find(tips.begin(), tips.end(), QuickAccessKeyTip(shown)), tips.end()) << "a hidden link shows none";

  // The tip has two characters, so it takes two presses; the popup opens when the second completes
  // it.
  Press('0');
  Press('0');
  ASSERT_NE(Window()->GetQuickPopup(), nullptr) << "the mark's key tip opens the popup";
  std::vector<String> hidden;
  // With 7 shown these are the tips for indexes 7 to 11. The lists are compared whole, so the
  // popup must keep their order and show no other tip, not even for its customize entry.
  for (Integer i = shown; i < 12; ++i) hidden.push_back(QuickAccessKeyTip(i));
  EXPECT_EQ(ShownKeyTips(), hidden);

  Press(VK_ESCAPE);
  EXPECT_EQ(Window()->GetQuickPopup(), nullptr);
  EXPECT_TRUE(Window()->GetMarkAccessibilityHelper()->IsCurrentSelection()) << "the mark is selected again";
  tips = ShownKeyTips();
  EXPECT_NE(std::find(tips.begin(), tips.end(), "00"), tips.end()) << "the toolbar's level again";
}

// The popup of hidden links closed some other way than by Esc leaves the keyboard's selection
// where it went; the keys go on working.
TEST_F(QuickAccessKeyTips, ThePopupClosedOtherwiseThanByEscDoesNotSelectTheMarkAgain) {
  AddButtons(quick, 9);
  form->SetWidth(300);
  Pump();
  ASSERT_TRUE(Window()->GetLinksHidden());
  SetFocus(form->GetHandle());
  Press(VK_MENU);
  Press('0');
  Press('0');
  TqzBarControl* popup = Window()->GetQuickPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(NavigationControllerInstance()->InNavigationMode());
  // Closes the popup from code, with no key involved, while navigation is still on. After this the
  // pointer is not used again.
  popup->CloseOnce();
  Pump();
  EXPECT_EQ(Window()->GetQuickPopup(), nullptr);
  EXPECT_FALSE(Window()->GetMarkAccessibilityHelper()->IsCurrentSelection());
  // Only the state after both presses is checked: navigation can still be left by keyboard, with
  // no key tips remaining.
  Press(VK_ESCAPE);
  Press(VK_ESCAPE);
  EXPECT_FALSE(NavigationControllerInstance()->AreKeyTipsShown());
}

}  // namespace

namespace {

// The form goes while the mark's popup is open: the toolbar, losing the focus as the windows go,
// frees the popup whose window is being destroyed; nothing reaches the freed popup afterwards.
TEST_F(QuickAccessRibbon, TheFormGoesWhileTheMarksPopupIsOpen) {
  ClickMark();
  ASSERT_NE(Window()->GetQuickPopup(), nullptr);
  // Nothing is checked after this: the test passes if the windows can be destroyed in this order
  // without touching the freed popup.
  delete form;
  // Cleared so that the fixture's teardown finds null in place of a pointer to the form just
  // deleted.
  form = nullptr;
}

TEST_F(QuickAccessRibbon, TheToolbarDrawsNothingWhileTheRibbonGoes) {
  HWND window = Window()->GetHandle();
  const TPoint probe(2, Window()->GetClientHeight() / 2);
  const COLORREF sentinel = RGB(1, 2, 3);
  // Only marks the ribbon as being destroyed. It and the toolbar's window still exist, so the
  // window can be asked to paint in that state.
  ribbon->Destroying();
  HDC dc = GetDC(window);
  const TRect client = Window()->GetClientRect();
  HBRUSH brush = CreateSolidBrush(sentinel);
  // Fills the window with a colour of the test's own, straight onto its device context. If any
  // painting follows, the probed pixel changes.
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  // FALSE asks for no background erase, so the fill stays until the window's paint handler runs.
  InvalidateRect(window, nullptr, FALSE);
  // Sends the paint message at once instead of waiting for the message loop, so the pixel can be
  // read on the next line.
  UpdateWindow(window);
  EXPECT_EQ(GetPixel(dc, probe.X, probe.Y), sentinel) << "the ribbon's background is no longer drawn";
  ReleaseDC(window, dc);
}

}  // namespace
