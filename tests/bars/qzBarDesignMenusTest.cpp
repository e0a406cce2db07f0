#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BarsTestSupport.h"
#include "gdi/SysColors.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarControlEditors.h"
#include "toolkit/bars/qzBarCustPopup.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "user/Input.h"
#include "user/InputEvents.h"
#include "user/Messages.h"
#include "user/ModalResponder.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"

// A toolkit user's helper: the context menu of its windows hides nothing.
class TOfferEveryActionHelper : public TCustomqzBarControlDesignHelper {
  TAVREN_CLASS(TOfferEveryActionHelper, TCustomqzBarControlDesignHelper)
 public:
  Integer GetDesignActions() override { return 0; }
};
TAVREN_CLASS_IMPL(TOfferEveryActionHelper)

namespace {

// A toolkit user's command that supports every link action; shown as a button.
class TEveryActionButton : public TqzBarButton {
 public:
  using TqzBarButton::TqzBarButton;
  Integer EditOperations() override { return 0xFFF; }
};

// Toolbars use the helper that hides nothing while the scope lasts.
struct EveryActionOnToolbars {
  EveryActionOnToolbars() {
    DesignControllerInstance()->RegisterDesignHelper(TqzBarControl::ClassInfo(),
                                                     DesignHelperClassOf<TOfferEveryActionHelper>());
  }
  ~EveryActionOnToolbars() {
    DesignControllerInstance()->UnregisterDesignHelper(TqzBarControl::ClassInfo(),
                                                       DesignHelperClassOf<TOfferEveryActionHelper>());
  }
};

// A toolbar "A" with the buttons A0 A1 A2 on a shown form.
class DesignMenus : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 480, 300);
    form->Show();
    a = manager->GetBars()->AddBar();
    a->SetCaption("A");
    AddCaptionButtons(a->GetItemLinks(), {"A0", "A1", "A2"});
    a->SetDockingStyle(dsTop);
    a->SetVisible(true);
    Pump();
  }
  void TearDown() override {
    SetModalResponder(nullptr);
    if (TqzBarCustomizingPopup* popup = DesignControllerInstance()->GetCustomizingPopup()) popup->Dismiss();
    if (TqzBarToolbarsPopup* popup = DesignControllerInstance()->GetToolbarsPopup()) popup->Dismiss();
    manager->SetIsCustomizing(false);
    DesignControllerInstance()->ClearInternalItems();
    DesignControllerInstance()->SetLastSelectedItem(nullptr);
    BarManagerOnForm::TearDown();
  }
  static POINT At(TqzBarItemLink* ALink) {
    TRect r = ALink->GetItemRect();
    TPoint p = ALink->GetBarControl()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    return {p.X, p.Y};
  }
  void Click(POINT AAt, MouseButton AButton) {
    InputMouseMove(AAt);
    Pump();
    InputMouseButton(AAt, AButton, true);
    Pump();
    InputMouseButton(AAt, AButton, false);
    Pump();
  }
  // The captions of a popup's entries, a group start written as "|" before the entry and a
  // checked entry marked with "*".
  static std::vector<String> Entries(TqzBarSubMenuControl* APopup) { return Entries(APopup->GetItemLinks()); }
  static std::vector<String> Entries(TqzBarItemLinks* links) {
    std::vector<String> entries;
    for (Integer i = 0; i < links->GetCount(); ++i) {
      TqzBarItemLink* link = links->GetLink(i);
      String text = (link->GetBeginGroup() && i > 0 ? "|" : "") + link->GetItem()->GetCaption();
      if (auto* button = dynamic_cast<TqzBarButton*>(link->GetItem()); button && button->GetDown()) text += "*";
      entries.push_back(text);
    }
    return entries;
  }
  static TqzBarItemLink* Entry(TqzBarSubMenuControl* APopup, const String& ACaption) {
    return Entry(APopup->GetItemLinks(), ACaption);
  }
  static TqzBarItemLink* Entry(TqzBarItemLinks* links, const String& ACaption) {
    for (Integer i = 0; i < links->GetCount(); ++i)
      if (links->GetLink(i)->GetItem()->GetCaption() == ACaption) return links->GetLink(i);
    return nullptr;
  }
  TqzBarItemLink* Link(Integer AIndex) { return a->GetItemLinks()->GetLink(AIndex); }
  // A caption-only command supporting every link action, appended to the links.
  TqzBarItem* AddEveryActionButton(TqzBarItemLinks* ALinks, const char* ACaption) {
    auto* item = new TEveryActionButton(form);
    item->SetCaption(ACaption);
    item->SetPaintStyle(psCaption);
    ALinks->AddLinkForItem(item);
    return item;
  }
  // The links of the context menu's sub-menu entry.
  static TqzBarItemLinks* SubEntries(TqzBarSubMenuControl* APopup, const String& ACaption) {
    TqzBarItemLink* entry = Entry(APopup, ACaption);
    return entry ? static_cast<TqzBarSubItem*>(entry->GetItem())->GetItemLinks() : nullptr;
  }
  TqzBar* a = nullptr;
};

TEST_F(DesignMenus, ALinkIsDeletedFromItsContextMenuWhileCustomizing) {
  manager->SetIsCustomizing(true);
  Pump();
  TqzBarDesignController* controller = DesignControllerInstance();
  Link(1)->SetBeginGroup(true);
  Pump();
  Click(At(Link(1)), MouseButton::Right);
  TqzBarCustomizingPopup* popup = controller->GetCustomizingPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(IsWindowVisible(popup->GetHandle()));
  // The menu owns its links: it is their owner and the window that shows them.
  TqzBarItemLinks* own = popup->TqzBarSubMenuControl::GetItemLinks();
  EXPECT_EQ(own->GetLinksOwner(), static_cast<IqzBarLinksOwner*>(popup));
  EXPECT_EQ(own->GetOwnerComponent(), popup);
  EXPECT_EQ(popup->CreateBarControl(), popup);
  EXPECT_TRUE(own->IsMenuLinks());
  EXPECT_EQ(controller->GetCustomizingLink(), Link(1));
  EXPECT_EQ(manager->GetSelectedLink(), Link(1));
  // The selection queries see the link the open menu was built for.
  const struct {
    const char* query;
    bool answer, expected;
  } queries[] = {
      {"IsCustomizingTarget of the link", controller->IsCustomizingTarget(Link(1)), true},
      {"IsCustomizingTarget of another link", controller->IsCustomizingTarget(Link(0)), false},
      {"IsCustomizingLinkOf its item", controller->IsCustomizingLinkOf(Link(1)->GetItem()), true},
      {"IsCustomizingLinkOf another item", controller->IsCustomizingLinkOf(Link(0)->GetItem()), false},
  };
  for (const auto& q : queries) EXPECT_EQ(q.answer, q.expected) << q.query;
  // A toolbar offers the paint styles, with the link's own one checked.
  EXPECT_EQ(Entries(popup), (std::vector<String>{"&Reset", "&Delete", "|&Name:", "|Defa&ult style*",
                                                 "&Text Only (Always)", "Text &Only (in Menus)", "Image &and Text",
                                                 "|Begin a &Group*"}));
  // The entries answer the mouse although the manager customizes.
  Click(At(Entry(popup, "&Delete")), MouseButton::Left);
  EXPECT_EQ(controller->GetCustomizingPopup(), nullptr);
  ASSERT_EQ(a->GetItemLinks()->GetCount(), 2);
  EXPECT_EQ(Link(0)->GetCaption(), "A0");
  EXPECT_EQ(Link(1)->GetCaption(), "A2");
  EXPECT_EQ(controller->GetCustomizingLink(), nullptr);
  // The toolbar's links outlive the link the menu was built for: a new command goes at their end.
  EXPECT_EQ(controller->GetCustomizingLinks(), a->GetItemLinks());
  TqzBarItemLink* added = controller->AddNewItemLink(TqzBarButton::ClassInfo());
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetIndex(), 2);
}

TEST_F(DesignMenus, TheContextMenuEntriesChangeTheLink) {
  manager->SetIsCustomizing(true);
  Pump();
  TqzBarDesignController* controller = DesignControllerInstance();
  std::vector<String> messages;
  SetModalResponder([&](const ModalRequest& ARequest) {
    messages.push_back(ARequest.text);
    return IDOK;
  });
  struct Case {
    const char* entry;
    const char* expected;
  } cases[] = {{"Image &and Text", "style 3 group 0 caption First"},
               {"Begin a &Group", "style 3 group 0 caption First"},  // disabled on the first link
               {"&Reset", "style 0 group 0 caption A0"}};
  Link(0)->SetUserCaption("First");
  for (const Case& c : cases) {
    Click(At(Link(0)), MouseButton::Right);
    TqzBarCustomizingPopup* popup = controller->GetCustomizingPopup();
    ASSERT_NE(popup, nullptr) << c.entry;
    TqzBarItemLink* entry = Entry(popup, c.entry);
    ASSERT_NE(entry, nullptr) << c.entry;
    entry->GetItem()->Click();
    Pump();
    TqzBarItemLink* link = Link(0);
    String state = "style " + std::to_string(link->GetUserPaintStyle()) + " group " +
                   std::to_string(link->GetBeginGroup()) + " caption " + link->GetCaption();
    EXPECT_EQ(state, c.expected) << c.entry;
    if (TqzBarCustomizingPopup* open = controller->GetCustomizingPopup()) open->Dismiss();
  }

  // Renaming: the link takes the name, the item keeps its caption; a blank name is refused.
  for (const char* name : {"Renamed", ""}) {
    Click(At(Link(2)), MouseButton::Right);
    TqzBarCustomizingPopup* popup = controller->GetCustomizingPopup();
    ASSERT_NE(popup, nullptr);
    auto* edit = static_cast<TqzBarEdit*>(Entry(popup, "&Name:")->GetItem());
    EXPECT_EQ(edit->GetText(), name[0] ? "A2" : "Renamed");
    edit->SetText(name);
    Pump();
    if (TqzBarCustomizingPopup* open = controller->GetCustomizingPopup()) open->Dismiss();
  }
  EXPECT_EQ(Link(2)->GetCaption(), "Renamed");
  EXPECT_EQ(Link(2)->GetItem()->GetCaption(), "A2");
  EXPECT_EQ(messages, (std::vector<String>{"A command name cannot be blank. Please enter a name."}));
}

// A selected command in one place that is not the customized link takes the change made through
// the context menu; Esc on a selected command selects the toolbar it stands on.
TEST_F(DesignMenus, OtherSelectedCommandsFollowTheContextMenuAndEscSelectsTheToolbar) {
  manager->SetIsCustomizing(true);
  Pump();
  TqzBarDesignController* controller = DesignControllerInstance();
  Link(0)->SetViewLevels(TqzBarItemViewLevels{ivlSmallIcon});
  Click(At(Link(0)), MouseButton::Right);
  TqzBarCustomizingPopup* popup = controller->GetCustomizingPopup();
  ASSERT_NE(popup, nullptr);
  Entry(popup, "Image &and Text")->GetItem()->Click();
  Pump();
  if (TqzBarCustomizingPopup* open = controller->GetCustomizingPopup()) open->Dismiss();
  ASSERT_EQ(controller->GetCustomizingLink(), Link(0));
  struct Case {
    Integer code;
    const char* expected;
  } cases[] = {{qzLinkActionPaintStyle, "style 3 levels 1"},
               {qzLinkActionViewLevels, "style 3 levels 0"},
               {qzLinkActionReset, "style 0 levels 0"}};
  for (const Case& c : cases) {
    Link(2)->GetItem()->ApplyCustomizingAction(c.code);
    bool allLevels = Link(2)->GetViewLevels() == Link(1)->GetViewLevels();
    String state = "style " + std::to_string(Link(2)->GetUserPaintStyle()) + " levels " + std::to_string(allLevels);
    EXPECT_EQ(state, c.expected) << c.code;
  }
  // The customized link's own item takes nothing from itself.
  controller->ChangeSelection(Link(0), 0);
  Link(0)->SetUserPaintStyle(psCaption);
  Link(0)->GetItem()->ApplyCustomizingAction(qzLinkActionReset);
  EXPECT_EQ(Link(0)->GetUserPaintStyle(), psCaption);

  // Esc asks the selected command to select its parent.
  controller->ChangeSelection(Link(1), 0);
  ASSERT_TRUE(manager->IsSelected(Link(1)->GetItem()));
  EXPECT_EQ(Link(1)->GetItem()->DesignOwner(), a);
  EXPECT_TRUE(Link(1)->GetItem()->SelectDesignParent());
  EXPECT_TRUE(manager->IsSelected(a));
  EXPECT_EQ(controller->GetLastSelectedItem(), static_cast<IqzBarSelectableItem*>(a));
  EXPECT_EQ(a->GetBarControl()->GetSelectedControl(), nullptr);
}

TEST_F(DesignMenus, ARightClickOnAToolbarListsTheToolbars) {
  TqzBar* other = manager->GetBars()->AddBar();
  other->SetCaption("B");
  TqzBarDesignController* controller = DesignControllerInstance();
  Click(At(Link(0)), MouseButton::Right);
  TqzBarToolbarsPopup* popup = controller->GetToolbarsPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(IsWindowVisible(popup->GetHandle()));
  EXPECT_EQ(Entries(popup), (std::vector<String>{"A*", "B", "|&Customize..."}));
  Click(At(Entry(popup, "B")), MouseButton::Left);
  EXPECT_TRUE(other->GetVisible());
  EXPECT_EQ(controller->GetToolbarsPopup(), nullptr);

  // Nothing to list and no customizing: no popup.
  a->SetAllowClose(false);
  other->SetAllowClose(false);
  manager->SetCanCustomize(false);
  Click(At(Link(0)), MouseButton::Right);
  EXPECT_EQ(controller->GetToolbarsPopup(), nullptr);
}

TEST_F(DesignMenus, ARightClickOnTheDockSiteListsTheToolbarsAndADoubleClickCustomizes) {
  TqzDockControl* site = a->GetBarControl()->GetDockControl();
  ASSERT_NE(site, nullptr);
  // Right of the toolbar the site shows itself.
  RECT bar;
  GetWindowRect(a->GetBarControl()->GetHandle(), &bar);
  RECT area;
  GetWindowRect(site->GetHandle(), &area);
  ASSERT_LT(bar.Right + 20, area.Right);
  POINT free{bar.Right + 10, (bar.Top + bar.Bottom) / 2};
  ASSERT_EQ(WindowFromPoint(free), site->GetHandle());
  TqzBarDesignController* controller = DesignControllerInstance();
  Click(free, MouseButton::Right);
  TqzBarToolbarsPopup* popup = controller->GetToolbarsPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Entries(popup), (std::vector<String>{"A*", "|&Customize..."}));
  popup->Dismiss();

  Click(free, MouseButton::Left);
  InputMouseButton(free, MouseButton::Left, true);
  InputMouseButton(free, MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(manager->GetIsCustomizing());
  EXPECT_NE(ActiveCustomizingForm(), nullptr);
  // While customizing the site has no toolbars list.
  Click(free, MouseButton::Right);
  EXPECT_EQ(controller->GetToolbarsPopup(), nullptr);
}

// A sub-item with no links of its own: its open menu is empty, and a right click there is one on
// the sub-item.
TEST_F(DesignMenus, ARightClickInAnEmptyMenuIsOneOnItsOpener) {
  auto* sub = new TqzBarSubItem(form);
  sub->SetCaption("Empty");
  TqzBarItemLink* subLink = a->GetItemLinks()->AddLinkForItem(sub);
  manager->SetIsCustomizing(true);
  Pump();
  Click(At(subLink), MouseButton::Left);
  auto* opener = dynamic_cast<TqzBarSubItemControl*>(subLink->GetControl());
  ASSERT_NE(opener, nullptr);
  TqzBarSubMenuControl* menu = opener->GetSubMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GetItemLinks()->GetVisibleLinkCount(), 0);
  RECT r;
  GetWindowRect(menu->GetHandle(), &r);
  Click({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, MouseButton::Right);
  TqzBarDesignController* controller = DesignControllerInstance();
  TqzBarCustomizingPopup* popup = controller->GetCustomizingPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(controller->GetCustomizingLink(), subLink);
  EXPECT_EQ(controller->GetCustomizingBarControl(), a->GetBarControl());
  ASSERT_NE(Entry(popup, "&Delete"), nullptr);
}

// A menu's links offer no paint styles but the most recently used flag, to the commands that
// support it (the toolkit's own support it only in a form designer).
TEST_F(DesignMenus, AMenuLinksContextMenuOffersMostRecentlyUsedButNoPaintStyles) {
  auto* sub = new TqzBarSubItem(form);
  sub->SetCaption("Sub");
  for (const char* caption : {"S0", "S1"}) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(caption);
    sub->GetItemLinks()->AddLinkForItem(item);
  }
  AddEveryActionButton(sub->GetItemLinks(), "S2");
  TqzBarItemLink* subLink = a->GetItemLinks()->AddLinkForItem(sub);
  manager->SetIsCustomizing(true);
  Pump();
  Click(At(subLink), MouseButton::Left);
  TqzBarItemLink* inMenu = sub->GetItemLinks()->GetLink(1);
  ASSERT_NE(inMenu->GetControl(), nullptr);
  Click(At(inMenu), MouseButton::Right);
  TqzBarDesignController* controller = DesignControllerInstance();
  TqzBarCustomizingPopup* popup = controller->GetCustomizingPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(controller->GetCustomizingLink(), inMenu);
  EXPECT_EQ(Entries(popup), (std::vector<String>{"&Reset", "&Delete", "|&Name:", "|Begin a &Group"}));
  popup->Dismiss();

  TqzBarItemLink* every = sub->GetItemLinks()->GetLink(2);
  if (!every->GetControl()) Click(At(subLink), MouseButton::Left);
  ASSERT_NE(every->GetControl(), nullptr);
  Click(At(every), MouseButton::Right);
  popup = controller->GetCustomizingPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(controller->GetCustomizingLink(), every);
  EXPECT_EQ(Entries(popup), (std::vector<String>{"&Reset", "|&Delete", "Delete Item", "&Delete", "|&Name:",
                                                 "|Begin a &Group", "&Visible*", "&Most recently used*"}));
  Entry(popup, "&Most recently used")->GetItem()->Click();
  EXPECT_FALSE(every->GetMostRecentlyUsed());
}

// A toolbar offers a command's deletion and visibility entries; the deletions work on the
// selection, with their keys shown beside them.
TEST_F(DesignMenus, ACommandSupportingEveryActionGetsTheEntriesOfItsWindow) {
  AddEveryActionButton(a->GetItemLinks(), "E");
  manager->SetIsCustomizing(true);
  Pump();
  TqzBarDesignController* controller = DesignControllerInstance();
  Click(At(Link(3)), MouseButton::Right);
  TqzBarCustomizingPopup* popup = controller->GetCustomizingPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(manager->GetSelectedLink(), Link(3));
  EXPECT_EQ(Entries(popup), (std::vector<String>{"&Reset", "|&Delete", "Delete Item", "&Delete", "|&Name:",
                                                 "|Defa&ult style*", "&Text Only (Always)", "Text &Only (in Menus)",
                                                 "Image &and Text", "|Begin a &Group", "&Visible*"}));
  TqzBarItemLinks* entries = popup->GetItemLinks();
  auto* deleteSelection = static_cast<TqzBarButton*>(entries->GetLink(1)->GetItem());
  auto* deleteItem = static_cast<TqzBarButton*>(Entry(popup, "Delete Item")->GetItem());
  EXPECT_EQ(deleteSelection->GetShortCut(), VK_DELETE);
  EXPECT_EQ(deleteItem->GetShortCut(), scCtrl | VK_DELETE);
  EXPECT_TRUE(deleteSelection->GetEnabled());
  EXPECT_TRUE(deleteItem->GetEnabled());
  Entry(popup, "&Visible")->GetItem()->Click();
  EXPECT_FALSE(Link(3)->GetVisible());
  Link(3)->SetVisible(true);
  popup->Dismiss();

  // Both deletions free the selected link at run time; the command stays.
  TqzBarItem* item = Link(3)->GetItem();
  for (const char* caption : {"Delete Item", "&Delete"}) {
    Pump();
    ASSERT_EQ(a->GetItemLinks()->GetCount(), 4) << caption;
    Click(At(Link(3)), MouseButton::Right);
    popup = controller->GetCustomizingPopup();
    ASSERT_NE(popup, nullptr) << caption;
    Entry(popup, caption)->GetItem()->Click();
    EXPECT_EQ(a->GetItemLinks()->GetCount(), 3) << caption;
    EXPECT_EQ(item->GetLinkCount(), 0) << caption;
    if (TqzBarCustomizingPopup* open = controller->GetCustomizingPopup()) open->Dismiss();
    a->GetItemLinks()->AddLinkForItem(item);
  }
}

// Where the window's helper offers them, the sub-menus set the link's position, view levels and
// button group.
TEST_F(DesignMenus, TheSubMenusSetPositionViewLevelsAndButtonGroup) {
  EveryActionOnToolbars everyAction;
  TqzBarItem* every = AddEveryActionButton(a->GetItemLinks(), "E");
  a->GetItemLinks()->AddLinkForItem(every);
  manager->SetIsCustomizing(true);
  Pump();
  TqzBarDesignController* controller = DesignControllerInstance();
  auto open = [&]() {
    if (TqzBarCustomizingPopup* popup = controller->GetCustomizingPopup()) popup->Dismiss();
    Click(At(Link(3)), MouseButton::Right);
    return controller->GetCustomizingPopup();
  };
  TqzBarCustomizingPopup* popup = open();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(controller->GetCustomizingLink(), Link(3));
  EXPECT_EQ(Entries(popup),
            (std::vector<String>{"&Reset", "|&Delete", "Delete Item", "&Delete", "|&Name:", "|Defa&ult style*",
                                 "&Text Only (Always)", "Text &Only (in Menus)", "Image &and Text", "|&Position",
                                 "View&Levels", "ButtonG&roup", "|Begin a &Group", "&Visible*",
                                 "&Most recently used*"}));

  TqzBarItemLinks* positions = SubEntries(popup, "&Position");
  EXPECT_EQ(Entries(positions), (std::vector<String>{"ipBeginsNewRow*", "ipBeginsNewColumn", "ipContinuesRow"}));
  Entry(positions, "ipContinuesRow")->GetItem()->Click();
  EXPECT_EQ(Link(3)->GetPosition(), ipContinuesRow);

  // The level entries keep their menu open and show the levels after every click.
  popup = open();
  ASSERT_NE(popup, nullptr);
  TqzBarItemLinks* levels = SubEntries(popup, "View&Levels");
  EXPECT_EQ(Entries(levels), (std::vector<String>{"ivlLargeIconWithText*", "ivlSmallIconWithText*", "ivlSmallIcon*",
                                                  "ivlControlOnly*", "|All", "|ivlLargeIconWithText ONLY",
                                                  "ivlSmallIconWithText ONLY", "ivlSmallIcon ONLY",
                                                  "ivlControlOnly ONLY"}));
  for (Integer i = 0; i < levels->GetCount(); ++i)
    EXPECT_FALSE(static_cast<TqzBarButton*>(levels->GetLink(i)->GetItem())->GetCloseSubMenuOnClick()) << i;
  const struct {
    const char* entry;
    TqzBarItemViewLevels levels;
  } clicks[] = {
      {"ivlSmallIcon ONLY", {ivlSmallIcon}},
      {"ivlLargeIconWithText", {ivlLargeIconWithText, ivlSmallIcon}},
      {"ivlSmallIcon", {ivlLargeIconWithText}},
      {"All", qzAllBarItemViewLevels},
  };
  const TqzBarItemRealViewLevel order[] = {ivlLargeIconWithText, ivlSmallIconWithText, ivlSmallIcon, ivlControlOnly};
  for (const auto& c : clicks) {
    Entry(levels, c.entry)->GetItem()->Click();
    EXPECT_TRUE(Link(3)->GetViewLevels() == c.levels) << c.entry;
    std::vector<String> checks = Entries(levels);
    for (Integer i = 0; i < 4; ++i)
      EXPECT_EQ(checks[i].ends_with('*'), c.levels.Contains(order[i])) << c.entry << " " << checks[i];
  }

  // The button group of the link, and of every selected link: both links of the selected command.
  popup = open();
  ASSERT_NE(popup, nullptr);
  TqzBarItemLinks* group = SubEntries(popup, "ButtonG&roup");
  EXPECT_EQ(Entries(group), (std::vector<String>{"bgpNone*", "bgpStart", "bgpMember", "|Group", "Ungroup"}));
  Entry(group, "bgpMember")->GetItem()->Click();
  EXPECT_EQ(Link(3)->GetButtonGroup(), bgpMember);
  ASSERT_TRUE(manager->IsSelected(every));
  Entry(group, "Group")->GetItem()->Click();
  EXPECT_EQ(Link(3)->GetButtonGroup(), bgpStart);
  EXPECT_EQ(Link(4)->GetButtonGroup(), bgpMember);
  EXPECT_EQ(Link(2)->GetButtonGroup(), bgpNone);
  Entry(group, "Ungroup")->GetItem()->Click();
  EXPECT_EQ(Link(3)->GetButtonGroup(), bgpNone);
  EXPECT_EQ(Link(4)->GetButtonGroup(), bgpNone);
}

// Clicking a level in the open "View&Levels" menu sets it and leaves the menu open.
TEST_F(DesignMenus, TheViewLevelsMenuStaysOpenWhileLevelsAreClicked) {
  EveryActionOnToolbars everyAction;
  AddEveryActionButton(a->GetItemLinks(), "E");
  manager->SetIsCustomizing(true);
  Pump();
  Click(At(Link(3)), MouseButton::Right);
  TqzBarCustomizingPopup* popup = DesignControllerInstance()->GetCustomizingPopup();
  ASSERT_NE(popup, nullptr);
  TqzBarItemLink* opener = Entry(popup, "View&Levels");
  ASSERT_NE(opener->GetControl(), nullptr);
  Click(At(opener), MouseButton::Left);
  auto* control = dynamic_cast<TqzBarSubItemControl*>(opener->GetControl());
  ASSERT_NE(control, nullptr);
  TqzBarSubMenuControl* menu = control->GetSubMenu();
  ASSERT_NE(menu, nullptr);
  TqzBarItemLink* only = Entry(menu->GetItemLinks(), "ivlSmallIcon ONLY");
  ASSERT_NE(only->GetControl(), nullptr);
  Click(At(only), MouseButton::Left);
  EXPECT_TRUE(Link(3)->GetViewLevels() == TqzBarItemViewLevels{ivlSmallIcon});
  ASSERT_EQ(control->GetSubMenu(), menu);
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  EXPECT_EQ(DesignControllerInstance()->GetCustomizingPopup(), popup);
}

// A link-list editor's entry adds a new command's link right after the link the menu was opened
// for, and selects it there.
TEST_F(DesignMenus, ALinkListEditorAddsANewCommandAfterTheCustomizingLink) {
  manager->GetCategories()->Clear();
  manager->GetCategories()->Add("File");
  manager->GetCategories()->Add("Default");
  manager->SetIsCustomizing(true);
  Pump();
  TqzBarDesignController* controller = DesignControllerInstance();
  const struct {
    TqzBarControlEditorClass editor;
    const char* entry;
    TClass itemClass;
    const char* name;
    const char* caption;
  } cases[] = {
      {BarControlEditorClassOf<TqzAddButtonEditor>(), "Add &Button", TqzBarButton::ClassInfo(), "qzBarButton1",
       "New Button"},
      {BarControlEditorClassOf<TqzAddSubItemEditor>(), "Add &SubItem", TqzBarSubItem::ClassInfo(), "qzBarSubItem1",
       "New SubItem"},
  };
  for (const auto& c : cases) {
    Click(At(Link(0)), MouseButton::Right);
    TqzBarCustomizingPopup* popup = controller->GetCustomizingPopup();
    ASSERT_NE(popup, nullptr) << c.entry;
    Integer count = a->GetItemLinks()->GetCount();
    c.editor->AddEntries(popup->GetItemLinks());
    TqzBarItemLink* entry = Entry(popup, c.entry);
    ASSERT_NE(entry, nullptr) << c.entry;
    EXPECT_TRUE(entry->GetItem()->GetEnabled()) << c.entry;
    entry->GetItem()->Click();
    ASSERT_EQ(a->GetItemLinks()->GetCount(), count + 1) << c.entry;
    TqzBarItem* added = Link(1)->GetItem();
    EXPECT_EQ(added->ClassType(), c.itemClass) << c.entry;
    EXPECT_EQ(added->GetName(), c.name) << c.entry;
    EXPECT_EQ(added->GetCaption(), c.caption) << c.entry;
    EXPECT_EQ(added->GetOwner(), form) << c.entry;
    EXPECT_EQ(added->GetCategory(), 1) << c.entry;
    EXPECT_EQ(added->BarManager(), manager) << c.entry;
    Pump();
    EXPECT_EQ(a->GetBarControl()->GetSelectedControl(), Link(1)->GetControl()) << c.entry;
    if (TqzBarCustomizingPopup* open = controller->GetCustomizingPopup()) open->Dismiss();
  }

  // "Add &Item" lists the item classes listed for the designer; an entry adds one of its class.
  Click(At(Link(0)), MouseButton::Right);
  TqzBarCustomizingPopup* popup = controller->GetCustomizingPopup();
  ASSERT_NE(popup, nullptr);
  BarControlEditorClassOf<TqzItemsEditorEx>()->AddEntries(popup->GetItemLinks());
  TqzBarItemLinks* classes = SubEntries(popup, "Add &Item");
  ASSERT_NE(classes, nullptr);
  ASSERT_EQ(classes->GetCount(), ItemClassListInstance()->ListedItemClassCount());
  EXPECT_EQ(Entries(classes)[0], "TqzBarButton");
  Entry(classes, "TqzBarEdit")->GetItem()->Click();
  EXPECT_EQ(Link(1)->GetItem()->ClassType(), TqzBarEdit::ClassInfo());
  EXPECT_EQ(Link(1)->GetItem()->GetName(), "qzBarEdit1");
}

// While customizing, the selected link's control is framed: solid while it is the last object
// selected, dotted once another object (its bar) was selected after it.
TEST_F(DesignMenus, TheSelectedLinkIsFramedSolidOrDotted) {
  manager->SetIsCustomizing(true);
  Pump();
  Click(At(Link(1)), MouseButton::Left);
  ASSERT_EQ(manager->GetSelectedLink(), Link(1));
  TqzBarDesignController* controller = DesignControllerInstance();
  ASSERT_TRUE(controller->WantsDefaultSelection(Link(1)));
  HWND window = a->GetBarControl()->GetHandle();
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  // The pixels along the top edge of a link's control, two rows deep.
  auto edge = [&](TqzBarItemLink* ALink, Integer ARow) {
    TRect r = ALink->GetItemRect();
    HDC dc = GetDC(window);
    std::vector<COLORREF> pixels;
    for (Integer x = r.Left + 2; x < r.Right - 2; ++x) pixels.push_back(GetPixel(dc, x, r.Top + ARow));
    ReleaseDC(window, dc);
    return pixels;
  };
  auto all = [&](const std::vector<COLORREF>& APixels, COLORREF AColor) {
    return std::all_of(APixels.begin(), APixels.end(), [&](COLORREF c) { return c == AColor; });
  };
  EXPECT_TRUE(all(edge(Link(1), 0), ink));
  EXPECT_TRUE(all(edge(Link(1), 1), ink));
  EXPECT_FALSE(all(edge(Link(0), 0), ink));
  EXPECT_FALSE(all(edge(Link(2), 1), ink));

  controller->ChangeSelection(a, 0);
  Pump();
  ASSERT_TRUE(Link(1)->IsSelectedInDesigner());
  EXPECT_FALSE(controller->WantsDefaultSelection(Link(1)));
  std::vector<COLORREF> dotted = edge(Link(1), 0);
  EXPECT_FALSE(all(dotted, ink));
  EXPECT_NE(dotted[0], dotted[1]);
  EXPECT_EQ(dotted[0], dotted[2]);
  // No frame once customizing ends.
  manager->SetIsCustomizing(false);
  Pump();
  EXPECT_FALSE(all(edge(Link(1), 0), ink));
  EXPECT_FALSE(all(edge(Link(1), 1), ink));
}

// Leaving the name box of a link's context menu gives the focus back to the customizing form; the
// menu stays above the form and ends in the ordinary band.
TEST_F(DesignMenus, TheContextMenuStaysAboveTheCustomizingFormWhenItsNameBoxIsLeft) {
  manager->SetIsCustomizing(true);
  Pump();
  TqzBarCustomizingForm* customizing = ActiveCustomizingForm();
  ASSERT_NE(customizing, nullptr);
  Click(At(Link(2)), MouseButton::Right);
  TqzBarCustomizingPopup* popup = DesignControllerInstance()->GetCustomizingPopup();
  ASSERT_NE(popup, nullptr);
  ::SetFocus(customizing->lbBarsList->GetHandle());
  Pump();
  auto* edit = dynamic_cast<TqzBarWinControl*>(Entry(popup, "&Name:")->GetControl());
  ASSERT_NE(edit, nullptr);
  edit->SetInPlaceActive(true);
  Pump();
  ASSERT_NE(GetFocus(), customizing->lbBarsList->GetHandle());
  edit->SetInPlaceActive(false);
  Pump();
  EXPECT_EQ(GetFocus(), customizing->lbBarsList->GetHandle());
  ASSERT_EQ(DesignControllerInstance()->GetCustomizingPopup(), popup);
  // The popup comes before the form in the z order, and is topmost no longer.
  bool popupFirst = false;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w == customizing->GetHandle()) break;
    if (w == popup->GetHandle()) popupFirst = true;
  }
  EXPECT_TRUE(popupFirst);
  EXPECT_FALSE(GetWindowLong(popup->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(DesignMenus, TheMovingStateLeavesTheKeysToTheLoop) {
  // With the moving state set, Del does not reach the design selection; afterwards it does.
  manager->SetIsCustomizing(true);
  Pump();
  Click(At(Link(1)), MouseButton::Left);
  ASSERT_EQ(manager->GetSelectedLink(), Link(1));
  // Del works on the bars while the keyboard is in their form.
  ::SetFocus(form->GetHandle());
  {
    TqzBarMovingScope moving;
    EXPECT_TRUE(DesignControllerInstance()->IsMoving());
    InputKey(VK_DELETE, true);
    InputKey(VK_DELETE, false);
    Pump();
    EXPECT_EQ(a->GetItemLinks()->GetCount(), 3);
  }
  EXPECT_FALSE(DesignControllerInstance()->IsMoving());
  InputKey(VK_DELETE, true);
  InputKey(VK_DELETE, false);
  Pump();
  EXPECT_EQ(a->GetItemLinks()->GetCount(), 2);
}

}  // namespace
