/*
 * Exercises the application menu from its component down to the popup window, with its three
 * areas: the items, the extra pane of entries and the row of bottom buttons. Tests fill the menu
 * component first and then call Open, which pops up a window built from that content and pumps
 * messages until it is laid out. Input arrives as scripted clicks and keys, as messages sent to
 * the window, or through the navigation nodes, and a shared recorder notes which handlers ran and
 * with what sender. A test painter supplies fixed margins and text size, so layout results can be
 * computed exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "rtl/Math.h"
#include "toolkit/bars/qzBarApplicationMenu.h"
#include "toolkit/bars/qzBarApplicationMenuControl.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "user/Messages.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "vcl/Forms.h"

namespace {

// A painter with room round the panes for the bottom buttons, as the skinned looks give.
class TAppMenuPainter : public TqzBarPainter {
  QZ_BAR_PAINTER_CLASS(TAppMenuPainter)
 public:
  using TqzBarPainter::TqzBarPainter;
  // Left, top, right and bottom: the 27 pixels at the bottom are the margin in which the button
  // row is placed.
  void GetAppMenuMargins(TRect& AMargins) override { AMargins = TRect(4, 16, 4, 27); }
  Integer ReferenceTextSize() override { return referenceTextSize; }
  // Draws as the base painter does and keeps the last rectangle, so a test can read it after
  // forcing a repaint.
  void DrawAppMenuPane(TqzBarSubMenuControl* AMenu, TkvCanvas* ACanvas, const TRect& R, HBRUSH ABrush) override {
    TqzBarPainter::DrawAppMenuPane(AMenu, ACanvas, R, ABrush);
    paneDrawn = R;
  }
  // Static, so it can be changed without reaching a painter, but the value carries over to later
  // tests: whoever changes it puts 19 back.
  static inline Integer referenceTextSize = 19;
  TRect paneDrawn;
};

// The application menu drawn with that painter.
class TTestApplicationMenu : public TqzBarCustomApplicationMenu {
 public:
  using TqzBarCustomApplicationMenu::TqzBarCustomApplicationMenu;
  // The painter is a member of this component and the window only gets its address, so the window
  // has to be gone before the component is. The fixture's teardown dismisses the window first for
  // that reason.
  TqzBarSubMenuControl* CreateMenuControl() override {
    TqzBarSubMenuControl* menu = TqzBarCustomApplicationMenu::CreateMenuControl();
    menu->SetOwnPainter(&painter);
    return menu;
  }
  TAppMenuPainter painter{nullptr};
};

// A menu whose window puts its pane in a site of its own kind.
class TOwnPaneSite : public TqzBarExtraPaneDockControl {
  TAVREN_CLASS(TOwnPaneSite, TqzBarExtraPaneDockControl)
 public:
  using TqzBarExtraPaneDockControl::TqzBarExtraPaneDockControl;
};
TAVREN_CLASS_IMPL(TOwnPaneSite)
class TOwnPaneMenuWindow : public TqzBarApplicationMenuControl {
  TAVREN_CLASS(TOwnPaneMenuWindow, TqzBarApplicationMenuControl)
 public:
  using TqzBarApplicationMenuControl::TqzBarApplicationMenuControl;
  // The window asks for this class when it makes the site of its pane, so overriding it is enough
  // to change the site's type.
  TClassOf<TqzBarExtraPaneDockControl> GetExtraPaneDockControlClass() override { return TOwnPaneSite::ClassInfo(); }
};
TAVREN_CLASS_IMPL(TOwnPaneMenuWindow)
class TOwnPaneMenu : public TTestApplicationMenu {
 public:
  using TTestApplicationMenu::TTestApplicationMenu;
  TClassOf<TqzBarSubMenuControl> GetMenuControlClass() override { return TOwnPaneMenuWindow::ClassInfo(); }
};

// Both handlers append to the one list of senders, in call order, while the clicks themselves are
// kept apart. A test that checks senders after a click may need to clear the list first.
struct TRecorder : TObject {
  std::vector<Integer> paneClicks;
  std::vector<TObject*> senders;
  Integer clicks = 0;
  void PaneClicked(TObject* Sender, Integer AIndex) {
    senders.push_back(Sender);
    paneClicks.push_back(AIndex);
  }
  void Clicked(TObject* Sender) {
    senders.push_back(Sender);
    ++clicks;
  }
};

// Holds one menu component per test on a shown form. The window exists between Open and Close, and
// a null menu control is how the tests recognise a closed menu.
class ApplicationMenu : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 500, 400);
    form->Show();
    // The mouse rests away from the menus: only what a test does with it makes anything hot.
    SetCursorPos(700, 700);
    menu = new TTestApplicationMenu(form);
  }
  // An open window is dismissed while the menu and its painter still exist, and only then does the
  // base teardown run.
  void TearDown() override {
    Close();
    BarManagerOnForm::TearDown();
  }
  // Without links the button belongs to the form but stands in no menu, which is what a bottom
  // button needs as its user button.
  TqzBarButton* Button(const char* ACaption, TqzBarItemLinks* ALinks = nullptr) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(ACaption);
    item->SetOnClick(MakeEvent<&TRecorder::Clicked>(&recorder));
    if (ALinks) ALinks->AddLinkForItem(item);
    return item;
  }
  // Wraps a user button that records clicks; the menu shows an internal item in its place, so the
  // two must not be confused when senders are compared.
  TqzBarApplicationMenuButton* BottomButton(const char* ACaption, Integer AWidth) {
    TqzBarApplicationMenuButton* button = menu->GetButtons()->AddButton();
    button->SetItem(Button(ACaption));
    button->SetWidth(AWidth);
    return button;
  }
  // Pumping lets the window finish its layout before anyone asks for rectangles. The result is
  // null if nothing opened, so callers assert on it before use.
  TqzBarApplicationMenuControl* Open() {
    menu->PopupForOwner(60, 60, 0, 0, false, nullptr, false, nullptr);
    Pump();
    return static_cast<TqzBarApplicationMenuControl*>(menu->GetMenuControl());
  }
  // Does nothing when no window is up, so the teardown can call it after a test that already
  // closed the menu.
  void Close() {
    if (menu && menu->GetMenuControl()) menu->GetMenuControl()->Dismiss();
  }
  // Sets the pane's click handler too, so a test that adds entries this way needs no handler of
  // its own.
  void AddEntries(std::initializer_list<const char*> APaths) {
    for (const char* path : APaths)
      static_cast<TqzBarExtraPaneItem*>(menu->GetExtraPane()->GetItems()->Add())->SetText(path);
    menu->GetExtraPane()->SetOnItemClick(MakeEvent<&TRecorder::PaneClicked>(&recorder));
  }
  // Opens the menu with the items, two entries and the bottom buttons "Options" and AExit.
  TqzBarApplicationMenuControl* OpenWithThreeGroups(std::initializer_list<const char*> AItems, const char* AExit) {
    for (const char* caption : AItems) Button(caption, menu->GetItemLinks());
    AddEntries({"/clips/a.avi", "/clips/b.avi"});
    BottomButton("Options", 60);
    BottomButton(AExit, 60);
    return Open();
  }
  // The link of the control selected in the menu or in its pane; nil for none.
  static TqzBarItemLink* SelectedLink(TqzBarApplicationMenuControl* AWindow) {
    // Asks the menu window even when the selection is in the pane, because it answers for all of
    // its groups.
    TqzBarItemControl* selected = AWindow->NavigationSelection();
    return selected ? selected->GetLink() : nullptr;
  }
  // The rectangle is relative to the window: one of 10, 20, 70, 40 has its middle at 40, 30, which
  // is then moved to screen coordinates for the scripted mouse.
  POINT Centre(TCustomqzBarControl* AWindow, const TRect& R) {
    TPoint p = AWindow->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    return {p.X, p.Y};
  }
  TTestApplicationMenu* menu = nullptr;
  TRecorder recorder;
};

TEST_F(ApplicationMenu, ThePaneWidensTheMenuByItsRatioOrItsScaledSize) {
  Button("&New document", menu->GetItemLinks());
  Button("&Open", menu->GetItemLinks());
  struct TCase {
    Integer size;
    double ratio;
    Integer reference;
  };
  // A look without a reference text size scales nothing: the pane is Size wide.
  for (TCase c : {TCase{0, 2.5, 19}, TCase{0, 1.0, 19}, TCase{190, 2.5, 19}, TCase{190, 2.5, 0}}) {
    // All three values are set before Open, so that the window is measured with them.
    TAppMenuPainter::referenceTextSize = c.reference;
    menu->GetExtraPane()->SetSize(c.size);
    menu->GetExtraPane()->SetWidthRatio(c.ratio);
    TqzBarApplicationMenuControl* window = Open();
    ASSERT_NE(window, nullptr);
    TSize items, whole;
    // The qualified call bypasses the application menu's own override and measures the items
    // alone; the plain call below includes the pane.
    window->TqzBarSubMenuControl::GetContentSize(items);
    window->GetContentSize(whole);
    // A size of 0 means the ratio decides: items 100 wide at 2.5 give a pane of 250. Otherwise the
    // size is scaled by the window's text size over the reference, so 190 at a reference of 19
    // gives 10 pixels for each unit of text size. With no reference, 190 stays 190.
    Integer pane = !c.size       ? static_cast<Integer>(Round(items.cx * c.ratio))
                   : c.reference ? MulDiv(c.size, window->GetTextSizeValue(), c.reference)
                                 : c.size;
    if (!c.reference) {
      EXPECT_EQ(window->GetRatio(), 1.0);
    }
    EXPECT_EQ(window->GetExtraPaneWidth(), pane) << c.size << " " << c.ratio;
    EXPECT_EQ(whole.cx, items.cx + pane);
    // The pane takes the right part of the items' area; the items keep their own width.
    EXPECT_EQ(window->GetExtraPaneRect().Width(), pane);
    EXPECT_EQ(window->GetItemsRect().Right, window->GetExtraPaneRect().Left);
    EXPECT_EQ(window->GetItemsRect().Width(), items.cx);
    Close();
  }
  // The painter's text size is static, so the usual value is restored for the tests that follow.
  TAppMenuPainter::referenceTextSize = 19;
}

TEST_F(ApplicationMenu, AWindowOfItsOwnPutsThePaneInASiteOfItsOwn) {
  // The fixture's menu is replaced before anything is put in it; the teardown then works on the
  // new one through the same field.
  delete menu;
  menu = new TOwnPaneMenu(form);
  Button("&Open", menu->GetItemLinks());
  TqzBarApplicationMenuControl* window = Open();
  ASSERT_NE(window, nullptr);
  // Compares exact classes, so a window of the base class would not pass.
  ASSERT_EQ(window->ClassType(), TOwnPaneMenuWindow::ClassInfo());
  ASSERT_NE(window->GetExtraPaneDockControl(), nullptr);
  EXPECT_EQ(window->GetExtraPaneDockControl()->ClassType(), TOwnPaneSite::ClassInfo());
  EXPECT_EQ(window->GetExtraPaneDockControl()->GetParent(), window);
}

TEST_F(ApplicationMenu, AMenuWithoutItemsIsAHundredPixelsWideBeforeThePane) {
  TqzBarApplicationMenuControl* window = Open();
  ASSERT_NE(window, nullptr);
  TSize whole;
  window->GetContentSize(whole);
  // The whole of 350 less the pane's 250 leaves 100 for the missing items, and 250 is 2.5 times
  // that 100.
  EXPECT_EQ(window->GetExtraPaneWidth(), 250);
  EXPECT_EQ(whole.cx, 350);
}

// The panes' frame goes round the items, the extra pane and the side band of the menu's owner.
TEST_F(ApplicationMenu, ThePanesAreDrawnOverTheSideBandTheItemsAndTheExtraPane) {
  Button("&New document", menu->GetItemLinks());
  menu->SetBarSize(24);
  TqzBarApplicationMenuControl* window = Open();
  ASSERT_NE(window, nullptr);
  // Forces the painting to happen inside this call, so that the painter has recorded its rectangle
  // by the time it is read below.
  RedrawWindow(window->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  TRect band;
  window->GetSideBandRect(band);
  ASSERT_EQ(band.Width(), 24);
  const TRect& drawn = menu->painter.paneDrawn;
  EXPECT_EQ(drawn.Left, band.Left);
  EXPECT_EQ(drawn.Right, window->GetExtraPaneRect().Right);
  EXPECT_EQ(drawn.Top, window->GetItemsRect().Top);
  EXPECT_EQ(drawn.Bottom, window->GetItemsRect().Bottom);
}

TEST_F(ApplicationMenu, BottomButtonsStandRightAlignedAndThoseThatDoNotFitAreLeftOut) {
  Button("&New document", menu->GetItemLinks());
  BottomButton("Options", 60);
  BottomButton("Exit", 80);
  // Wider than the menu can hold, so it gets no place in the row, though it still has its link.
  BottomButton("Far too wide", 2000);
  TqzBarApplicationMenuControl* window = Open();
  ASSERT_NE(window, nullptr);
  TqzBarItemLinks* buttons = window->GetButtonLinks();
  ASSERT_EQ(buttons->GetCount(), 3);
  const TRect& row = window->GetButtonsRect();
  TRect first = buttons->GetLink(0)->GetItemRect(), second = buttons->GetLink(1)->GetItemRect();
  EXPECT_EQ(first.Width(), 60);
  EXPECT_EQ(second.Width(), 80);
  // The buttons are placed from the right with a gap of 6. If the row ends at 300, the second
  // spans 220 to 300 and the first 154 to 214.
  EXPECT_EQ(second.Left - first.Right, 6);
  EXPECT_EQ(second.Right, row.Right);
  EXPECT_EQ(first.Top, row.Top);
  EXPECT_EQ(first.Bottom, row.Bottom);
  EXPECT_TRUE(IsRectEmpty(&buttons->GetLink(2)->GetItemRect()));
  // The row lies in the bottom margin, under the items and the pane.
  EXPECT_GE(row.Top, window->GetItemsRect().Bottom + 4);
  EXPECT_GT(row.Height(), 0);
  // A click on a bottom button runs the user's button with that button as sender, and closes.
  recorder.senders.clear();
  ScriptClick(Centre(window, second));
  Pump();
  EXPECT_EQ(recorder.clicks, 1);
  ASSERT_EQ(recorder.senders.size(), 1u);
  // The window shows internal items, yet the handler must see the user's own button as sender,
  // here the one behind the second bottom button.
  EXPECT_EQ(recorder.senders[0], menu->GetButtons()->GetItem(1)->GetItem());
  EXPECT_EQ(menu->GetMenuControl(), nullptr);
}

TEST_F(ApplicationMenu, AButtonFollowsItsUserButtonUntilThatGoes) {
  TqzBarApplicationMenuButton* button = BottomButton("Options", 0);
  TqzBarButton* user = button->GetItem();
  // The internal item exists as soon as the button has a user button; the menu need not be open.
  TqzBarApplicationMenuButtonItem* shown = button->GetInternalItem();
  ASSERT_NE(shown, nullptr);
  EXPECT_LT(manager->IndexOfItem(shown), 0) << "no command of the program";
  EXPECT_EQ(shown->GetCaption(), "Options");
  // The state follows at the button's next change notice (a caption change gives one).
  user->SetEnabled(false);
  user->SetHint("Change the settings");
  // Set last on purpose: the notice it raises makes the shown item take over the enabled state and
  // the hint set before it.
  user->SetCaption("Settings");
  EXPECT_EQ(shown->GetCaption(), "Settings");
  EXPECT_FALSE(shown->GetEnabled());
  EXPECT_EQ(shown->GetHint(), "Change the settings");
  EXPECT_EQ(shown->GetVisible(), ivAlways);
  // Deleting the user button clears the reference to it and resets the shown item: hidden, without
  // a caption, and enabled again although it was disabled a moment ago.
  delete user;
  EXPECT_EQ(button->GetItem(), nullptr);
  EXPECT_EQ(shown->GetVisible(), ivNever);
  EXPECT_EQ(shown->GetCaption(), "");
  EXPECT_TRUE(shown->GetEnabled());
}

TEST_F(ApplicationMenu, ThePaneListsItsEntriesUnderTheHeaderAndReportsTheClickedOne) {
  for (const char* caption : {"&New", "&Open", "&Save", "Save &as", "&Print", "E&xit"})
    Button(caption, menu->GetItemLinks());
  TqzBarApplicationMenuExtraPane* pane = menu->GetExtraPane();
  EXPECT_EQ(pane->GetHeader(), "Recent Documents");
  // The default header and ratio are in place, so neither counts as a value to be stored.
  EXPECT_FALSE(pane->IsHeaderStored());
  EXPECT_FALSE(pane->IsWidthRatioStored());
  auto* first = static_cast<TqzBarExtraPaneItem*>(pane->GetItems()->Add());
  // The caption is made from the file name: the folders and the last extension go, so
  // "Report.final.doc" shows as "Report.final" behind its number.
  first->SetText("/home/user/docs/Report.final.doc");
  auto* second = static_cast<TqzBarExtraPaneItem*>(pane->GetItems()->Add());
  second->SetText("/home/user/clips/holiday.avi");
  // A display text takes the place of the name derived from the path.
  second->SetDisplayText("Holiday");
  pane->SetOnItemClick(MakeEvent<&TRecorder::PaneClicked>(&recorder));
  TqzBarApplicationMenuControl* window = Open();
  ASSERT_NE(window, nullptr);
  TqzBarControl* paneWindow = window->GetExtraPaneBar()->GetBarControl();
  ASSERT_NE(paneWindow, nullptr);
  EXPECT_EQ(paneWindow->GetParent(), window->GetExtraPaneDockControl());
  EXPECT_TRUE(IsWindowVisible(paneWindow->GetHandle()));
  // The site lies on the pane rectangle and its toolbar window fills it.
  EXPECT_EQ(window->GetExtraPaneDockControl()->GetBoundsRect(), window->GetExtraPaneRect());
  EXPECT_EQ(paneWindow->GetWidth(), window->GetExtraPaneRect().Width());
  EXPECT_EQ(paneWindow->GetHeight(), window->GetExtraPaneRect().Height());
  TqzBarItemLinks* links = paneWindow->GetItemLinks();
  // The header is a link as well, so two entries make three, and entry n stands at visible link n
  // + 1 when counted from 0.
  ASSERT_EQ(links->GetVisibleLinkCount(), 3);
  EXPECT_EQ(links->GetVisibleLink(0)->GetCaption(), "Recent Documents");
  EXPECT_EQ(links->GetVisibleLink(1)->GetCaption(), "&1 Report.final");
  EXPECT_EQ(links->GetVisibleLink(2)->GetCaption(), "&2 Holiday");
  // One entry a row, across the pane.
  TRect header = links->GetVisibleLink(0)->GetItemRect(), entry = links->GetVisibleLink(2)->GetItemRect();
  EXPECT_GE(entry.Top, header.Bottom);
  EXPECT_EQ(entry.Right, paneWindow->GetClientWidth());
  ScriptClick(Centre(paneWindow, entry));
  Pump();
  ASSERT_EQ(recorder.paneClicks.size(), 1u);
  // The reported index counts entries from 0 without the header, so a click on visible link 2
  // reports 1.
  EXPECT_EQ(recorder.paneClicks[0], 1);
  EXPECT_EQ(recorder.senders[0], menu);
  EXPECT_EQ(menu->GetMenuControl(), nullptr) << "the click closes the menu";
  EXPECT_EQ(manager->GetBars()->GetCount(), 0) << "the pane's bar goes with the window";
}

TEST_F(ApplicationMenu, TheArrowsWalkItemsEntriesAndButtonsAsGroupsAndWrap) {
  TqzBarApplicationMenuControl* window = OpenWithThreeGroups({"&New", "&Open", "&Save", "&Print"}, "E&xit");
  ASSERT_NE(window, nullptr);
  TqzBarItemLinks* own = menu->GetItemLinks();
  TqzBarItemLinks* pane = window->GetExtraPaneBar()->GetBarControl()->GetItemLinks();
  TqzBarItemLinks* buttons = window->GetButtonLinks();
  auto selected = [&] { return SelectedLink(window); };
  // Sends the key straight to the menu window; the pane gets no message of its own even while the
  // selection is in it.
  auto press = [&](WPARAM AKey) {
    SendMessage(window->GetHandle(), WM_KEYDOWN, AKey, 0);
    Pump();
  };
  // Down from nothing: the menu's items, then the entries (never the header), then the buttons.
  const std::vector<TqzBarItemLink*> down = {own->GetLink(0), own->GetLink(1), own->GetLink(2), own->GetLink(3),
                                             pane->GetVisibleLink(1), pane->GetVisibleLink(2),
                                             buttons->GetLink(0), buttons->GetLink(1), own->GetLink(0)};
  // Four items, two entries and two buttons make eight stops; the ninth step has to be the first
  // item again.
  for (size_t i = 0; i < down.size(); ++i) {
    press(VK_DOWN);
    EXPECT_EQ(selected(), down[i]) << "step " << i;
  }
  press(VK_UP);
  EXPECT_EQ(selected(), buttons->GetLink(1)) << "up from the first item wraps to the last button";
  // Two steps up from the last button: the first button, then the last entry.
  press(VK_UP);
  press(VK_UP);
  EXPECT_EQ(selected(), pane->GetVisibleLink(2));
  // Two more: the first entry, then the last item, with the header skipped on the way.
  press(VK_UP);
  press(VK_UP);
  EXPECT_EQ(selected(), own->GetLink(3)) << "up from the first entry leaves the pane";
  // The navigation nodes walk the same groups; the pane's node hands its keys to the menu's.
  TqzBarAccessibilityHelper* node = window->GetAccessibilityHelper();
  // The node's children are the item views plus one for the site that holds the pane.
  EXPECT_EQ(node->ChildTotal(), window->GetLayoutInfo()->GetItemViewInfoCount() + 1) << "the pane's site last";
  EXPECT_EQ(window->GetExtraPaneDockControl()->GetAccessibilityHelper()->ParentNode(), node);
  Word key = VK_DOWN;
  node->ProcessNavKey(key);
  EXPECT_EQ(selected(), pane->GetVisibleLink(1));
  key = VK_DOWN;
  // With an entry selected, a key given to the pane's node continues from that entry.
  window->GetExtraPaneBar()->GetBarControl()->GetAccessibilityHelper()->ProcessNavKey(key);
  EXPECT_EQ(selected(), pane->GetVisibleLink(2));
  key = VK_UP;
  node->ProcessNavKey(key);
  node->ProcessNavKey(key);
  EXPECT_EQ(selected(), own->GetLink(3));
  // With no entry selected, the pane's node starts at the menu's first item.
  key = VK_UP;
  // The selection is on the menu's fourth item, outside the pane, so the node does not step up
  // from it but goes to the first item.
  window->GetExtraPaneBar()->GetBarControl()->GetAccessibilityHelper()->ProcessNavKey(key);
  EXPECT_EQ(selected(), own->GetLink(0));
  // Brings the selection from the first item back to the fourth, so that the next Down lands on
  // the first entry.
  for (Integer i = 0; i < 3; ++i) press(VK_DOWN);
  // Enter on an entry runs it; an accelerator finds a bottom button.
  press(VK_DOWN);
  press(VK_RETURN);
  ASSERT_EQ(recorder.paneClicks.size(), 1u);
  EXPECT_EQ(recorder.paneClicks[0], 0);
  EXPECT_EQ(menu->GetMenuControl(), nullptr);
  window = Open();
  ASSERT_NE(window, nullptr);
  // The window is a new one with nothing selected; the accelerator is looked up among the bottom
  // buttons too.
  press('X');
  EXPECT_EQ(recorder.clicks, 1) << "E&xit";
  EXPECT_EQ(menu->GetMenuControl(), nullptr);
}

// Left and Right look for the nearest control that way: from any item into the pane, from an
// entry back to the items, along the bottom buttons.
TEST_F(ApplicationMenu, LeftAndRightCrossBetweenItemsEntriesAndButtons) {
  TqzBarApplicationMenuControl* window = OpenWithThreeGroups({"&New", "&Open", "&Save", "&Print", "E&xport"}, "Exit");
  ASSERT_NE(window, nullptr);
  TqzBarItemLinks* own = menu->GetItemLinks();
  TqzBarItemLinks* pane = window->GetExtraPaneBar()->GetBarControl()->GetItemLinks();
  TqzBarItemLinks* buttons = window->GetButtonLinks();
  auto selected = [&] { return SelectedLink(window); };
  // These keys go through the scripted input rather than to a chosen window, so they take the
  // route of real key presses.
  auto press = [&](UINT AKey) {
    ScriptKeyPress(AKey);
    Pump();
  };
  TqzBarItemLink* lowest = own->GetLink(4);
  // The fifth item is there to lie lower than both entries; without that the next Right would not
  // test the nearest-entry rule.
  ASSERT_GE(lowest->GetItemRect().Top, pane->GetVisibleLink(2)->GetItemRect().Bottom) << "the last item lies below the entries";
  for (Integer i = 0; i < 5; ++i) press(VK_DOWN);
  ASSERT_EQ(selected(), lowest);
  press(VK_RIGHT);
  EXPECT_EQ(selected(), pane->GetVisibleLink(2)) << "the nearest entry, though beside no entry";
  press(VK_UP);
  EXPECT_EQ(selected(), pane->GetVisibleLink(1));
  press(VK_LEFT);
  TqzBarItemLink* back = selected();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetLinks(), own) << "back to an item of the menu";
  // Along the buttons.
  for (TqzBarItemLink* link = back; link != buttons->GetLink(0); link = selected()) {
    press(VK_DOWN);
    ASSERT_NE(selected(), back) << "the walk goes on";
  }
  press(VK_RIGHT);
  EXPECT_EQ(selected(), buttons->GetLink(1));
  press(VK_LEFT);
  EXPECT_EQ(selected(), buttons->GetLink(0));
  EXPECT_EQ(menu->GetMenuControl(), window) << "nothing closed the menu";
}

TEST_F(ApplicationMenu, TypingAnEntrysNumberRunsIt) {
  Button("&New", menu->GetItemLinks());
  AddEntries({"/clips/a.avi", "/clips/b.avi"});
  ASSERT_NE(Open(), nullptr);
  ScriptKeyPress(VK_DOWN);
  // The entry's caption starts with "&2", so the digit is its accelerator; the reported index is
  // counted from 0 and is therefore 1.
  ScriptKeyPress('2');
  Pump();
  ASSERT_EQ(recorder.paneClicks.size(), 1u);
  EXPECT_EQ(recorder.paneClicks[0], 1);
  EXPECT_EQ(menu->GetMenuControl(), nullptr);
}

// With nothing to start from, the accelerator walk starts after the first link, as in any menu:
// of two items with the same accelerator the second answers, ambiguously.
TEST_F(ApplicationMenu, AnAcceleratorWithoutAStartLinkIsLookedForAfterTheFirstLink) {
  Button("&Open", menu->GetItemLinks());
  Button("&Options", menu->GetItemLinks());
  TqzBarApplicationMenuControl* window = Open();
  ASSERT_NE(window, nullptr);
  bool ambiguous = false;
  // No start link is given. The walk begins after link 0, so "&Options" is met before "&Open", and
  // the flag is set because both answer to O.
  EXPECT_EQ(window->AccelTarget('O', TShiftState(), ambiguous, nullptr), menu->GetItemLinks()->GetLink(1));
  EXPECT_TRUE(ambiguous);
}

TEST_F(ApplicationMenu, ABottomButtonSelectedByKeyDoesNotScrollTheItems) {
  for (Integer i = 0; i < 80; ++i) Button(("Item " + std::to_string(i)).c_str(), menu->GetItemLinks());
  BottomButton("Exit", 60);
  TqzBarApplicationMenuControl* window = Open();
  ASSERT_NE(window, nullptr);
  // The rest proves something only if the items really overflow the window.
  ASSERT_TRUE(window->CanScrollDown()) << "taller than the work area";
  // Up with nothing selected goes to the last stop of the walk, which is the single bottom button.
  // The button row lies outside the scrolled items, so the scroll index has to stay 0.
  SendMessage(window->GetHandle(), WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(window->NavigationSelection(), window->GetButtonLinks()->GetLink(0)->GetControl());
  EXPECT_EQ(window->GetScrollIndex(), 0);
}

TEST_F(ApplicationMenu, EscInThePaneClosesTheMenu) {
  Button("&New document", menu->GetItemLinks());
  TqzBarApplicationMenuControl* window = Open();
  ASSERT_NE(window, nullptr);
  TqzBarControl* paneWindow = window->GetExtraPaneBar()->GetBarControl();
  ASSERT_NE(paneWindow, nullptr);
  // Calls the pane window's Esc handling directly; the whole menu has to close, not the pane
  // alone.
  paneWindow->CloseOnEscape();
  Pump();
  EXPECT_EQ(menu->GetMenuControl(), nullptr);
}

TEST_F(ApplicationMenu, MenusOpenedFromItCoverThePane) {
  auto* sub = new TqzBarSubItem(form);
  sub->SetCaption("&Save as");
  menu->GetItemLinks()->AddLinkForItem(sub);
  Button("Plain copy", sub->GetItemLinks());
  TqzBarApplicationMenuControl* window = Open();
  ASSERT_NE(window, nullptr);
  auto* control = static_cast<TqzBarSubItemControl*>(menu->GetItemLinks()->GetLink(0)->GetControl());
  control->OpenSubMenu(false);
  Pump();
  TqzBarSubMenuControl* child = control->GetSubMenu();
  ASSERT_NE(child, nullptr);
  TRect pane = window->GetExtraPaneRect();
  TPoint origin = window->ClientToScreen(TPoint(pane.Left, pane.Top));
  // The child window takes the pane's exact place and size in screen coordinates, whatever its own
  // content would need.
  EXPECT_EQ(child->GetBoundsRect(), TRect(origin.X, origin.Y, origin.X + pane.Width(), origin.Y + pane.Height()));
  // Its items describe themselves; the menu's own do not; neither shows shortcuts; both are large.
  EXPECT_FALSE(menu->GetItemLinks()->GetEffectiveShowDescriptions());
  EXPECT_TRUE(sub->GetItemLinks()->GetEffectiveShowDescriptions());
  EXPECT_FALSE(sub->GetItemLinks()->GetEffectiveShowShortCuts());
  EXPECT_EQ(menu->GetItemLinks()->GetEffectiveItemSize(), misLarge);
  // Large rows are twice a text line high, two and a half where the description shows.
  EXPECT_EQ(menu->GetItemLinks()->GetLink(0)->GetItemRect().Height(), 2 * window->GetTextSizeValue());
  EXPECT_EQ(sub->GetItemLinks()->GetLink(0)->GetItemRect().Height(),
            static_cast<Integer>(Round(2.5 * child->GetTextSizeValue())));
  // The menu's own items show no descriptions by default; this option turns them on.
  menu->GetItemOptions()->SetShowDescriptions(true);
  EXPECT_TRUE(menu->GetItemLinks()->GetEffectiveShowDescriptions());
}

TEST_F(ApplicationMenu, WhileCustomizingItOpensWithItsItemsOnly) {
  Button("&New document", menu->GetItemLinks());
  BottomButton("Exit", 60);
  // Has to be set before the menu opens, because the checks concern what the window creates as it
  // opens.
  manager->SetIsCustomizing(true);
  TqzBarApplicationMenuControl* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetExtraPaneBar(), nullptr);
  EXPECT_EQ(window->GetExtraPaneDockControl(), nullptr);
  EXPECT_EQ(window->GetButtonLinks()->GetCount(), 0);
  EXPECT_EQ(window->GetExtraPaneWidth(), 0);
  EXPECT_EQ(manager->GetBars()->GetCount(), 0);
  // The window built for customizing is closed before the mode ends, so it does not live on into
  // the normal state.
  Close();
  manager->SetIsCustomizing(false);
}

TEST_F(ApplicationMenu, ItsItemsShowTheirHintsUnderTheMouseWhereAPlainMenusDoNot) {
  TqzBarButton* save = Button("&Save", menu->GetItemLinks());
  save->SetHint("Saves the document");
  auto* popup = new TqzBarPopupMenu(form);
  TqzBarButton* cut = Button("Cu&t", popup->GetItemLinks());
  cut->SetHint("Cuts the selection");
  struct TCase {
    TqzBarCustomPopupMenu* menu;
    TqzBarButton* button;
    bool hints;
  };
  // Both menus run through the same steps, and what differs is the kind of menu: the plain popup
  // must withhold a hint its button does have.
  for (TCase c : {TCase{menu, save, true}, TCase{popup, cut, false}}) {
    c.menu->PopupForOwner(60, 60, 0, 0, false, nullptr, false, nullptr);
    Pump();
    TqzBarSubMenuControl* window = c.menu->GetMenuControl();
    ASSERT_NE(window, nullptr);
    TqzBarItemControl* control = c.menu->GetItemLinks()->GetLink(0)->GetControl();
    ASSERT_NE(control, nullptr);
    POINT p = Centre(window, control->GetItemRect());
    // The set-up parked the mouse away from the menus, so it is moved onto the item before the
    // hint is asked for.
    SetCursorPos(p.X, p.Y);
    String hint, shortcut;
    bool vetoed = false;
    EXPECT_EQ(control->GetHintTexts(hint, shortcut, vetoed), c.hints) << c.button->GetCaption();
    if (c.hints) {
      EXPECT_EQ(hint, c.button->GetHint());
    }
    // Dismissed through its own window, since Close knows just the fixture's menu and not the
    // popup.
    window->Dismiss();
    Pump();
  }
  delete popup;
}

TEST_F(ApplicationMenu, ItsItemsShortcutsWorkWhileItIsClosed) {
  TqzBarButton* save = Button("&Save", menu->GetItemLinks());
  save->SetShortCut(TextToShortCut("Ctrl+S"));
  // The menu is never opened here. The result tells whether one of its items took the shortcut, so
  // an unassigned one gives false.
  EXPECT_TRUE(menu->TryShortCut(TextToShortCut("Ctrl+S")));
  EXPECT_EQ(recorder.clicks, 1);
  EXPECT_FALSE(menu->TryShortCut(TextToShortCut("Ctrl+D")));
}


// A bottom button whose glyph changes repaints the menu, which lays its buttons out as it paints:
// the menu's controls are not made anew.
TEST_F(ApplicationMenu, ABottomButtonsNewGlyphRepaintsTheMenu) {
  Button("&New document", menu->GetItemLinks());
  TqzBarApplicationMenuButton* button = BottomButton("Options", 60);
  TqzBarApplicationMenuControl* window = Open();
  ASSERT_NE(window, nullptr);
  TqzBarItemControl* control = window->GetButtonLinks()->GetLink(0)->GetControl();
  ASSERT_NE(control, nullptr);
  // Watches the control object, so the test can tell a control that was kept from one deleted and
  // replaced.
  TqzObjectGuard alive(control);
  // Clears any painting still pending after the opening, so that an update region found later
  // comes from the new glyph.
  ValidateRect(window->GetHandle(), nullptr);
  TBitmap glyph;
  glyph.SetSize(16, 16);
  button->GetInternalItem()->SetGlyph(&glyph);
  EXPECT_TRUE(alive.Alive());
  EXPECT_TRUE(GetUpdateRect(window->GetHandle(), nullptr, false));
  // The repaint lays the buttons out again, so the control is checked once more after it.
  Pump();
  EXPECT_TRUE(alive.Alive());
}

}  // namespace

// A change that rebuilds the shown menu window from one of its own controls (a bottom button's
// or an item's) leaves the window whole: its items and its button row stand laid out again.
TEST_F(ApplicationMenu, AChangeThatRebuildsItFromOneOfItsControlsKeepsItWhole) {
  // Large icons are switched on so that the two cases with large glyphs affect the layout.
  manager->SetLargeIcons(true);
  struct Case {
    const char* name;
    // A plain function pointer, which works because none of the lambdas below captures anything;
    // all they touch arrives as arguments.
    void (*change)(TqzBarItem* AItem, TqzBarItem* AButton);
  } cases[] = {
      {"a bottom button's large glyph",
       [](TqzBarItem*, TqzBarItem* AButton) {
         TBitmap glyph;
         glyph.SetSize(32, 32);
         AButton->SetLargeGlyph(&glyph);
       }},
      {"a bottom button's caption", [](TqzBarItem*, TqzBarItem* AButton) { AButton->SetCaption("Quit now"); }},
      {"a bottom button hidden and shown",
       [](TqzBarItem*, TqzBarItem* AButton) {
         // Hiding and showing in a row changes the window twice before any message is pumped.
         AButton->SetVisible(ivNever);
         AButton->SetVisible(ivAlways);
       }},
      {"an item's large glyph",
       [](TqzBarItem* AItem, TqzBarItem*) {
         TBitmap glyph;
         glyph.SetSize(32, 32);
         AItem->SetLargeGlyph(&glyph);
       }},
      {"an item's caption", [](TqzBarItem* AItem, TqzBarItem*) { AItem->SetCaption("&Open a clip"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TqzBarButton* item = Button("&New document", menu->GetItemLinks());
    TqzBarApplicationMenuButton* button = BottomButton("Exit", 60);
    TqzBarApplicationMenuControl* window = Open();
    ASSERT_NE(window, nullptr);
    // Taken before the change and used after it, so the window has to keep the same list of links
    // through its rebuild.
    TqzBarItemLinks* buttons = window->GetButtonLinks();
    ASSERT_EQ(buttons->GetCount(), 1);
    // The change is made to the internal item the window shows, not to the user button behind it.
    c.change(item, button->GetInternalItem());
    Pump();
    // The very same window must still be up; a new one in its place would fail here.
    ASSERT_EQ(menu->GetMenuControl(), window) << "still open";
    ASSERT_NE(buttons->GetLink(0)->GetControl(), nullptr);
    // A rebuilt row is right-aligned again, which shows that the layout ran and not just that the
    // control was made.
    EXPECT_EQ(buttons->GetLink(0)->GetItemRect().Right, window->GetButtonsRect().Right);
    ASSERT_NE(menu->GetItemLinks()->GetLink(0)->GetControl(), nullptr);
    EXPECT_FALSE(IsRectEmpty(&menu->GetItemLinks()->GetLink(0)->GetItemRect()));
    Close();
    Pump();
    // Each round starts from an empty menu: the buttons are cleared so that the count is 1 again,
    // and the item is deleted so that link 0 is the next round's. Both happen after the window has
    // closed.
    menu->GetButtons()->Clear();
    delete item;
  }
}
