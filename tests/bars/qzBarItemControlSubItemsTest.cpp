#include <gtest/gtest.h>

#include <vector>

#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "gdi/UxTheme.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace {

// Visual styles switched on, so that the XP look is the one drawn.
class TActiveTheme : public ThemeProvider {
 public:
  BOOL IsThemeActive() override { return TRUE; }
  BOOL IsAppThemed() override { return TRUE; }
  HTHEME OpenThemeData(HWND, const char16_t*) override { return reinterpret_cast<HTHEME>(1); }
  HRESULT CloseThemeData(HTHEME) override { return S_OK; }
};

void SwitchTheme(ThemeProvider* AProvider) {
  SetThemeProvider(AProvider);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
}

struct TSubItemClicks : TObject {
  Integer count = 0;
  void Clicked(TObject*) { ++count; }
};

// A docked toolbar with a list of recent clips, and a main menu whose File menu holds the same
// list (spread into the menu in place).
class ContainerControls : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    recent = new TqzBarListItem(form);
    recent->SetCaption("Recent");
    recent->GetItems()->Add("clip-01.avi");
    recent->GetItems()->Add("-");
    recent->GetItems()->Add("clip-02.avi");
    recent->SetOnClick(MakeEvent<&TSubItemClicks::Clicked>(&clicks));
    file = new TqzBarSubItem(form);
    file->SetCaption("&File");
    file->GetItemLinks()->AddLinkForItem(recent);
    menuBar = manager->GetBars()->AddBar();
    menuBar->SetCaption("Menu");
    menuBar->GetItemLinks()->AddLinkForItem(file);
    menuBar->SetIsMainMenu(true);
    menuBar->SetDockingStyle(dsTop);
    menuBar->SetVisible(true);
    toolbar = manager->GetBars()->AddBar();
    toolbar->SetCaption("Clips");
    toolbar->GetItemLinks()->AddLinkForItem(recent);
    toolbar->SetDockingStyle(dsTop);
    toolbar->SetRow(1);
    toolbar->SetVisible(true);
    Pump();
  }
  POINT Centre(TqzBarItemLink* ALink) {
    TRect r = ALink->GetItemRect();
    TPoint p = ALink->GetBarControl()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    return {p.X, p.Y};
  }
  TqzBarSubMenuControl* MenuOf(TCustomqzBarSubItem* AItem) {
    return dynamic_cast<TqzBarSubMenuControl*>(AItem->GetItemLinks()->GetBarControl());
  }

  TSubItemClicks clicks;
  TqzBarListItem* recent = nullptr;
  TqzBarSubItem* file = nullptr;
  TqzBar* menuBar = nullptr;
  TqzBar* toolbar = nullptr;
};

TEST_F(ContainerControls, OnAToolbarAListOpensAMenuOfItsEntriesThatGoWhenItCloses) {
  TqzBarItemLink* entry = toolbar->GetItemLinks()->GetLink(0);
  auto* control = dynamic_cast<TqzBarContainerItemControl*>(entry->GetControl());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetDrawParams()->CaptionText, "Recent");
  EXPECT_TRUE(control->IsExpandable());
  for (Integer round = 0; round < 2; ++round) {
    ScriptClick(Centre(entry));
    Pump();
    auto* menu = dynamic_cast<TContainerItemSubMenuControl*>(MenuOf(recent));
    ASSERT_NE(menu, nullptr) << round;
    EXPECT_EQ(menu->GetContainerItem(), recent);
    EXPECT_FALSE(menu->IsCustomizing());
    // Below the entry, with one entry per clip; the "-" starts a group.
    TqzBarItemLinks* links = recent->GetItemLinks();
    ASSERT_EQ(links->GetCount(), 2) << round;
    EXPECT_EQ(links->GetLink(1)->GetCaption(), "&2 clip-02.avi");
    EXPECT_TRUE(links->GetLink(1)->GetBeginGroup());
    RECT r;
    GetWindowRect(menu->GetHandle(), &r);
    TRect e = entry->GetItemRect();
    EXPECT_EQ(TPoint(r.Left, r.Top), entry->GetBarControl()->ClientToScreen(TPoint(e.Left, e.Bottom)));
    // The second clip: the list's entry and click, the menu closed and its entries gone.
    ScriptClick(Centre(links->GetLink(1)));
    Pump();
    EXPECT_EQ(recent->GetItemIndex(), 2);
    EXPECT_EQ(clicks.count, round + 1);
    EXPECT_EQ(MenuOf(recent), nullptr);
    EXPECT_EQ(links->GetCount(), 0);
  }
}

// An entry clicked while the list's own place is active (its menu open on the toolbar), as a
// program may click it, takes its entry but is no click of the list.
TEST_F(ContainerControls, AnEntryClickedWhileTheListsPlaceIsActiveIsNoClickOfTheList) {
  ScriptClick(Centre(toolbar->GetItemLinks()->GetLink(0)));
  Pump();
  ASSERT_NE(MenuOf(recent), nullptr);
  ASSERT_EQ(recent->GetActiveLink(), toolbar->GetItemLinks()->GetLink(0));
  recent->GetItemLinks()->GetLink(1)->GetItem()->Click();
  EXPECT_EQ(recent->GetItemIndex(), 2);
  EXPECT_EQ(clicks.count, 0);
  ScriptKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(MenuOf(recent), nullptr);
}

// The list's popup event comes before its menu is built, so before the list is asked for its
// entries (OnGetData, where a list fills them); opening the menu is no click of the list.
struct TListEvents : TObject {
  TqzBarListItem* list = nullptr;
  std::vector<String> order;
  void Popup(TObject*) { order.push_back("popup"); }
  void GetData(TObject*) {
    order.push_back("data");
    list->GetItems()->Add("clip-03.avi");
  }
};

TEST_F(ContainerControls, TheListsPopupEventComesBeforeItIsAskedForItsEntries) {
  TListEvents events;
  events.list = recent;
  recent->SetOnPopup(MakeEvent<&TListEvents::Popup>(&events));
  recent->SetOnGetData(MakeEvent<&TListEvents::GetData>(&events));
  ScriptClick(Centre(toolbar->GetItemLinks()->GetLink(0)));
  Pump();
  ASSERT_NE(MenuOf(recent), nullptr);
  EXPECT_EQ(events.order, (std::vector<String>{"popup", "data"}));
  TqzBarItemLinks* links = recent->GetItemLinks();
  ASSERT_EQ(links->GetCount(), 3);
  EXPECT_EQ(links->GetLink(2)->GetCaption(), "&3 clip-03.avi");
  EXPECT_EQ(clicks.count, 0);
  ScriptKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(MenuOf(recent), nullptr);
}

// While the bars are customized the menus show the list as one entry, named in parentheses; it
// opens nothing then.
TEST_F(ContainerControls, WhileCustomizingAMenuShowsTheListAsOneEntryInParentheses) {
  manager->SetIsCustomizing(true);
  TqzBarSubItemControl* fileControl = dynamic_cast<TqzBarSubItemControl*>(menuBar->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_NE(fileControl, nullptr);
  fileControl->OpenSubMenu(true);
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(file->GetItemLinks()->GetCount(), 1);
  auto* control = dynamic_cast<TqzBarContainerItemControl*>(file->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->GetCaption(), "(Recent)");
  EXPECT_FALSE(control->IsExpandable());
  control->OpenSubMenu(true);
  EXPECT_EQ(MenuOf(recent), nullptr);
  // The toolbar's entry keeps its plain caption.
  auto* toolbarControl = dynamic_cast<TqzBarContainerItemControl*>(toolbar->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_NE(toolbarControl, nullptr);
  EXPECT_EQ(toolbarControl->GetCaption(), "Recent");
  fileControl->CloseSubMenu();
  manager->SetIsCustomizing(false);
}

// While customizing, a menu that closes gives the selection back to the entry that opened it,
// which shows closed again.
TEST_F(ContainerControls, WhileCustomizingAClosingMenuHandsTheSelectionBackToItsEntry) {
  manager->SetIsCustomizing(true);
  auto* fileControl = dynamic_cast<TqzBarSubItemControl*>(menuBar->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_NE(fileControl, nullptr);
  fileControl->OpenSubMenu(true);
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  menu->SetSelectedControl(file->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_NE(manager->GetSelectedItemControl(), fileControl);
  menu->Dismiss();
  EXPECT_EQ(MenuOf(file), nullptr);
  EXPECT_EQ(manager->GetSelectedItemControl(), fileControl);
  EXPECT_FALSE(fileControl->IsDroppedDown());
  EXPECT_FALSE(fileControl->GetActive());
  manager->SetIsCustomizing(false);
}

// A menu-bar entry's caption looks: flat in the flat styles; lit while selected only where the
// painter draws an open main-menu entry without the pressed shift (the XP look).
TEST_F(ContainerControls, AMenuBarEntryTakesItsCaptionLooksFromThePainter) {
  struct Case {
    TqzBarManagerStyle style;
    bool flat, litWhenSelected;
  };
  const Case kCases[] = {
      {bmsStandard, false, false}, {bmsFlat, true, false}, {bmsXP, false, true}, {bmsOffice11, true, false}};
  TActiveTheme theme;
  SwitchTheme(&theme);
  for (const Case& c : kCases) {
    manager->SetStyle(c.style);
    Pump();
    auto* entry = dynamic_cast<TqzBarSubItemControl*>(menuBar->GetItemLinks()->GetLink(0)->GetControl());
    ASSERT_NE(entry, nullptr) << c.style;
    entry->FillDrawParams(true);
    EXPECT_EQ(entry->ButtonParams()->HotLookA, c.flat) << c.style;
    EXPECT_FALSE(entry->ButtonParams()->HotLookB) << c.style;
    menuBar->GetBarControl()->SetSelectedControl(entry);
    entry->FillDrawParams(true);
    EXPECT_EQ(entry->ButtonParams()->HotLookA, c.flat) << c.style;
    EXPECT_EQ(entry->ButtonParams()->HotLookB, c.litWhenSelected) << c.style;
    menuBar->GetBarControl()->SetSelectedControl(nullptr);
  }
  manager->SetStyle(bmsStandard);
  SwitchTheme(nullptr);
}

// Inside a menu a sub-item always shows its caption, and its glyph only when it has one; on a
// toolbar it shows what its ShowCaption asks, the glyph standing in for a hidden caption.
TEST_F(ContainerControls, ASubItemShowsItsCaptionInMenusWhateverShowCaptionSays) {
  auto* exportItem = new TqzBarSubItem(form);
  exportItem->SetCaption("Export");
  exportItem->SetShowCaption(false);
  file->GetItemLinks()->AddLinkForItem(exportItem);
  toolbar->GetItemLinks()->AddLinkForItem(exportItem);
  Pump();
  auto* fileControl = dynamic_cast<TqzBarSubItemControl*>(menuBar->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_NE(fileControl, nullptr);
  fileControl->OpenSubMenu(true);
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  TqzBarItemControl* inMenu = file->GetItemLinks()->GetLink(file->GetItemLinks()->GetCount() - 1)->GetControl();
  ASSERT_NE(inMenu, nullptr);
  EXPECT_EQ(inMenu->GetContentKind(), qzContentText);
  TqzBarItemControl* onToolbar = toolbar->GetItemLinks()->GetLink(1)->GetControl();
  ASSERT_NE(onToolbar, nullptr);
  EXPECT_EQ(onToolbar->GetContentKind(), qzContentIcon);
  exportItem->SetShowCaption(true);
  // The change rebuilds the toolbar: its controls are new ones.
  onToolbar = toolbar->GetItemLinks()->GetLink(1)->GetControl();
  ASSERT_NE(onToolbar, nullptr);
  EXPECT_EQ(onToolbar->GetContentKind(), qzContentText);
  fileControl->CloseSubMenu();
}


// Only the flat looks draw a menu joined to the entry it hangs from, and never a menu beside a menu.
TEST_F(ContainerControls, AMenuIsJoinedToItsToolbarEntryOnlyInTheFlatLooks) {
  auto* more = new TqzBarSubItem(form);
  more->SetCaption("More");
  more->GetItemLinks()->AddLinkForItem(new TqzBarButton(form));
  file->GetItemLinks()->AddLinkForItem(more);
  for (TqzBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsFlat, bmsOffice11}) {
    manager->SetStyle(style);
    Pump();
    auto* entry = dynamic_cast<TqzBarSubItemControl*>(menuBar->GetItemLinks()->GetLink(0)->GetControl());
    ASSERT_NE(entry, nullptr);
    entry->OpenSubMenu(false);
    TqzBarSubMenuControl* fileMenu = MenuOf(file);
    ASSERT_NE(fileMenu, nullptr) << style;
    const bool flat = style == bmsFlat || style == bmsOffice11;
    EXPECT_EQ(fileMenu->OwnerControl(), flat ? menuBar->GetBarControl() : nullptr) << style;
    TqzBarSubItemControl* moreEntry = nullptr;
    for (Integer i = 0; i < file->GetItemLinks()->GetCount(); ++i)
      if (file->GetItemLinks()->GetLink(i)->GetItem() == more)
        moreEntry = dynamic_cast<TqzBarSubItemControl*>(file->GetItemLinks()->GetLink(i)->GetControl());
    ASSERT_NE(moreEntry, nullptr) << style;
    moreEntry->OpenSubMenu(false);
    ASSERT_NE(MenuOf(more), nullptr) << style;
    EXPECT_EQ(MenuOf(more)->OwnerControl(), nullptr) << style;
    entry->CloseSubMenu();
    Pump();
  }
}

// The events a sub-item fires, in order.
struct TSubItemEvents : TObject {
  std::vector<String> fired;
  void Popup(TObject*) { fired.push_back("popup"); }
  void Click(TObject*) { fired.push_back("click"); }
};

// A File menu on the menu bar that holds a sub-item "More" with one command.
class NestedSubItem : public ContainerControls {
 protected:
  void SetUp() override {
    ContainerControls::SetUp();
    more = new TqzBarSubItem(form);
    more->SetCaption("More");
    auto* command = new TqzBarButton(form);
    command->SetCaption("Command");
    more->GetItemLinks()->AddLinkForItem(command);
    file->GetItemLinks()->AddLinkForItem(more);
    Pump();
  }
  TqzBarSubItemControl* FileEntry() {
    return dynamic_cast<TqzBarSubItemControl*>(menuBar->GetItemLinks()->GetLink(0)->GetControl());
  }
  TqzBarItemLink* MoreLink() { return file->GetItemLinks()->GetLink(file->GetItemLinks()->GetCount() - 1); }
  TqzBarSubItem* more = nullptr;
};

// Opening a sub-menu fires the sub item's popup event, then its click event.
TEST_F(NestedSubItem, OpeningFiresThePopupEventThenTheClickEvent) {
  TSubItemEvents events;
  more->SetOnPopup(MakeEvent<&TSubItemEvents::Popup>(&events));
  more->SetOnClick(MakeEvent<&TSubItemEvents::Click>(&events));
  FileEntry()->OpenSubMenu(true);
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  auto* moreEntry = dynamic_cast<TqzBarSubItemControl*>(MoreLink()->GetControl());
  ASSERT_NE(moreEntry, nullptr);
  moreEntry->OpenSubMenu(true);
  ASSERT_NE(MenuOf(more), nullptr);
  EXPECT_EQ(events.fired, (std::vector<String>{"popup", "click"}));
  FileEntry()->CloseSubMenu();
}

// A press on the entry of an open sub-menu inside a menu closes it in the standard look; in the
// other looks the sub-menu stays open.
TEST_F(NestedSubItem, APressOnAnOpenSubItemClosesItsMenuOnlyInTheStandardLook) {
  for (TqzBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsOffice11}) {
    manager->SetStyle(style);
    Pump();
    FileEntry()->OpenSubMenu(true);
    Pump();
    ASSERT_NE(MenuOf(file), nullptr) << style;
    ScriptClick(Centre(MoreLink()));
    Pump();
    ASSERT_NE(MenuOf(more), nullptr) << style;
    ScriptClick(Centre(MoreLink()));
    Pump();
    EXPECT_EQ(MenuOf(more) == nullptr, style == bmsStandard) << style;
    ASSERT_NE(MenuOf(file), nullptr) << style;
    FileEntry()->CloseSubMenu();
    Pump();
  }
}

// An entry whose item was disabled while its sub-menu was open still closes the menu on a press in
// the standard look: only the opening asks for an enabled entry.
TEST_F(NestedSubItem, APressClosesTheOpenMenuOfAnEntryDisabledMeanwhile) {
  manager->SetStyle(bmsStandard);
  Pump();
  FileEntry()->OpenSubMenu(true);
  Pump();
  auto* moreEntry = dynamic_cast<TqzBarSubItemControl*>(MoreLink()->GetControl());
  ASSERT_NE(moreEntry, nullptr);
  moreEntry->OpenSubMenu(true);
  Pump();
  more->SetEnabled(false);
  Pump();
  moreEntry = dynamic_cast<TqzBarSubItemControl*>(MoreLink()->GetControl());
  ASSERT_NE(moreEntry, nullptr);
  ASSERT_NE(MenuOf(more), nullptr);
  moreEntry->UserActivate(true);
  Pump();
  EXPECT_EQ(MenuOf(more), nullptr);
  FileEntry()->CloseSubMenu();
}

// While customizing, an entry that closes its own menu (another entry took the selection) leaves
// the selection where it is: only a menu that closes by itself hands it back to its entry.
TEST_F(ContainerControls, WhileCustomizingAnEntryClosingItsMenuLeavesTheSelectionAlone) {
  manager->SetIsCustomizing(true);
  auto* fileControl = dynamic_cast<TqzBarSubItemControl*>(menuBar->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_NE(fileControl, nullptr);
  fileControl->OpenSubMenu(true);
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  TqzBarItemControl* other = toolbar->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_NE(other, nullptr);
  manager->SetSelectedItemControl(other);
  Pump();
  fileControl->Deactivate(true);
  Pump();
  EXPECT_EQ(MenuOf(file), nullptr);
  EXPECT_FALSE(fileControl->IsDroppedDown());
  EXPECT_EQ(manager->GetSelectedItemControl(), other);
  manager->SetIsCustomizing(false);
}

// Opened by the keyboard a sub-menu selects its first selectable entry; opened by the mouse it
// selects nothing.
TEST_F(NestedSubItem, OpenedByTheKeyboardTheMenuSelectsItsFirstEntry) {
  FileEntry()->OpenSubMenu(true);
  Pump();
  auto* moreEntry = dynamic_cast<TqzBarSubItemControl*>(MoreLink()->GetControl());
  ASSERT_NE(moreEntry, nullptr);
  moreEntry->UserActivate(true);
  ASSERT_NE(MenuOf(more), nullptr);
  EXPECT_EQ(MenuOf(more)->GetSelectedControl(), nullptr);
  moreEntry->CloseSubMenu();
  ASSERT_EQ(MenuOf(more), nullptr);
  moreEntry->PressAt(mbLeft, TShiftState());
  ASSERT_NE(MenuOf(more), nullptr);
  EXPECT_EQ(MenuOf(more)->GetSelectedControl(), more->GetItemLinks()->GetLink(0)->GetControl());
  FileEntry()->CloseSubMenu();
}

// A program opens a sub-item's menu as a key would, from the entry shown in a visible bar: the
// entry is selected and the menu selects its first entry. A sub-item shown nowhere opens nothing.
TEST_F(NestedSubItem, DropDownFromCodeOpensTheMenuOfTheShownEntry) {
  file->DropDownFromCode(true);
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  EXPECT_EQ(menuBar->GetBarControl()->GetSelectedControl(), FileEntry());
  EXPECT_NE(MenuOf(file)->GetSelectedControl(), nullptr);
  FileEntry()->CloseSubMenu();
  Pump();
  more->DropDownFromCode(false);
  Pump();
  EXPECT_EQ(MenuOf(more), nullptr);
}

// The keys a sub-item takes to open its menu: Enter everywhere; Right inside a menu; Up and Down on
// a bar.
TEST_F(NestedSubItem, ASubItemTakesTheKeysThatOpenItsMenu) {
  FileEntry()->OpenSubMenu(true);
  Pump();
  auto* moreEntry = dynamic_cast<TqzBarSubItemControl*>(MoreLink()->GetControl());
  ASSERT_NE(moreEntry, nullptr);
  struct Case {
    Word key;
    bool onBar, inMenu;
  } cases[] = {{VK_RETURN, true, true}, {VK_UP, true, false}, {VK_DOWN, true, false},
               {VK_RIGHT, false, true}, {VK_LEFT, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(FileEntry()->WantsKey(c.key), c.onBar) << c.key;
    EXPECT_EQ(moreEntry->WantsKey(c.key), c.inMenu) << c.key;
  }
  FileEntry()->CloseSubMenu();
}

// A sub-item of a frame's manager shown in the form's menu bar by merging opens a menu of the
// manager whose bar shows it, in that manager's look.
class MergedSubItems : public BarManagerOnForm {};

TEST_F(MergedSubItems, AMergedSubItemOpensAMenuOfTheManagerShowingIt) {
  form->SetBounds(40, 30, 420, 300);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* frameManager = new TqzBarManager(panel);
  form->Show();
  manager->SetStyle(bmsFlat);
  TqzBar* menuBar = manager->GetBars()->AddBar();
  menuBar->SetCaption("Menu");
  menuBar->SetIsMainMenu(true);
  menuBar->SetDockingStyle(dsTop);
  menuBar->SetVisible(true);
  TqzBar* frameMenu = frameManager->GetBars()->AddBar();
  frameMenu->SetCaption("Frame menu");
  auto* clip = new TqzBarSubItem(panel);
  clip->SetCaption("&Clip");
  clip->GetItemLinks()->AddLinkForItem(new TqzBarButton(panel));
  frameMenu->GetItemLinks()->AddLinkForItem(clip);
  frameMenu->SetVisible(true);
  menuBar->Merge(frameMenu);
  Pump();
  ASSERT_EQ(clip->GetBarManager(), frameManager);
  TqzBarItemLink* link = menuBar->GetItemLinks()->GetLink(0);
  ASSERT_EQ(link->GetItem(), clip);
  TRect r = link->GetItemRect();
  TPoint at = link->GetBarControl()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  ScriptClick({at.X, at.Y});
  Pump();
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(clip->GetItemLinks()->GetBarControl());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetOwner(), manager);
  ScriptKeyPress(VK_ESCAPE);
  Pump();
}

}  // namespace
