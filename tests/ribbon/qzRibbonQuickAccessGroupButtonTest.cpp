/*
 * Checks the quick access toolbar's button that stands for a whole ribbon group. A press, a key
 * tip or the Down key opens the group as a popup with links copied from the group's toolbar. The
 * tests follow the button through its life: where it may be placed, how it is added and removed by
 * context menu, and what becomes of it when its group or the quick access toolbar goes away. The
 * toolbar starts with three commands, so a group button added by a test is its fourth link.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "QuickAccessRibbon.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/ribbon/qzRibbonQuickAccess.h"
#include "toolkit/ribbon/qzRibbonQuickAccessGroupButton.h"
#include "user/Focus.h"

namespace {

// Helpers that add a group button and find its control and its place on screen. They all go
// through the button's first link, so they need a button that is on the toolbar.
class QuickAccessGroupButton : public QuickAccessRibbon {
 protected:
  // A group button at the end of the quick access toolbar, showing AGroup.
  TqzRibbonQuickAccessGroupButton* AddGroupButton(TqzBar* AGroup) {
    // Creates the item and its link in one step. The button has no group yet when it is linked,
    // and the group is assigned afterwards. AGroup may be null, which leaves the button without
    // one.
    auto* button = static_cast<TqzRibbonQuickAccessGroupButton*>(
        quick->GetItemLinks()->AddNewItemOfClass(TqzRibbonQuickAccessGroupButton::ClassInfo(), manager)->GetItem());
    button->SetToolbar(AGroup);
    Pump();
    return button;
  }
  // Looks the control up anew at each call. The tests call it again after a popup has closed and
  // do not rely on the pointer they had before.
  TqzRibbonQuickAccessGroupButtonControl* ControlOf(TqzRibbonQuickAccessGroupButton* AButton) {
    return dynamic_cast<TqzRibbonQuickAccessGroupButtonControl*>(AButton->GetLink(0)->GetControl());
  }
  TPoint ButtonCentre(TqzRibbonQuickAccessGroupButton* AButton) {
    // The link's rectangle is in the toolbar window's client coordinates, while a click needs a
    // screen position.
    return Window()->ClientToScreen(Centre(AButton->GetLink(0)->GetItemRect()));
  }
};

TEST_F(QuickAccessGroupButton, ItShowsItsGroupAndOpensItAsAPopupWhoseCommandsRun) {
  TRunCommands commands;
  // One handler for every item of the group, so the recorded names tell which command ran.
  for (Integer i = 0; i < group->GetItemLinks()->GetCount(); ++i)
    group->GetItemLinks()->GetLink(i)->GetItem()->SetOnClick(MakeEvent<&TRunCommands::Clicked>(&commands));
  TqzRibbonQuickAccessGroupButton* button = AddGroupButton(group);
  ASSERT_EQ(button->GetToolbar(), group);
  EXPECT_EQ(button->GetCaption(), "Clipboard");
  // The three commands and the new button.
  EXPECT_EQ(ShownLinks(), 4);
  TqzRibbonQuickAccessGroupButtonControl* control = ControlOf(button);
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->IsEnabled());
  EXPECT_EQ(control->GetHint(), "Clipboard");
  const TRect& place = button->GetLink(0)->GetItemRect();
  EXPECT_EQ(place.Width(), place.Height()) << "a square as high as the toolbar";

  Click(ButtonCentre(button));
  TqzRibbonQuickAccessGroupButtonPopupBarControl* popup = control->GetPopup();
  ASSERT_NE(popup, nullptr) << "a press opens the group";
  EXPECT_TRUE(IsWindowVisible(popup->GetHandle()));
  EXPECT_EQ(popup->Ribbon(), ribbon);
  EXPECT_EQ(popup->GetCaptionText(), "Clipboard") << "the group's caption strip";
  ASSERT_EQ(popup->GetItemLinks()->GetCount(), 3);
  // The popup has links of its own, and each remembers the group's link it was made from. The
  // group's toolbar keeps its links while the popup is open.
  EXPECT_EQ(popup->GetItemLinks()->GetLink(0)->GetSourceLink(), group->GetItemLinks()->GetLink(0));
  RECT r;
  GetWindowRect(popup->GetHandle(), &r);
  // The lower left corner of the button on screen. The popup starts at the same X, 2 pixels
  // further down.
  const TPoint buttonBottom = Window()->ClientToScreen(TPoint(place.Left, place.Bottom));
  EXPECT_EQ(r.Top, buttonBottom.Y + 2) << "right below the button";
  EXPECT_EQ(r.Left, buttonBottom.X);
  RECT ribbonRect;
  GetWindowRect(ribbon->GetHandle(), &ribbonRect);
  EXPECT_LT(r.Top, ribbonRect.Bottom) << "over the ribbon, not below it";
  SavePicture("ribbon-quick-access-group-button");
  if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
    UpdateAllWindows();
    EXPECT_TRUE(screen.SaveScreenPng(std::string(root) + "/ribbon-quick-access-group-popup.png"));
  }

  // A press on the open button closes the popup and does not open it again.
  Click(ButtonCentre(button));
  EXPECT_EQ(control->GetPopup(), nullptr);
  // Messages still waiting could open the popup again after the click, so they are handled before
  // the second look.
  Pump();
  EXPECT_EQ(ControlOf(button)->GetPopup(), nullptr);

  // After the press that closed it, the next press must open the popup again: the button is not
  // left in a state that swallows clicks.
  Click(ButtonCentre(button));
  popup = ControlOf(button)->GetPopup();
  ASSERT_NE(popup, nullptr);
  // The second link stands for the group's second item, so clicking it has to record "Command 2"
  // and nothing else.
  TqzBarItemLink* second = popup->GetItemLinks()->GetLink(1);
  Click(popup->ClientToScreen(Centre(second->GetItemRect())));
  EXPECT_EQ(commands.Names, (std::vector<String>{"Command 2"}));
  EXPECT_EQ(ControlOf(button)->GetPopup(), nullptr) << "the command closed the popup";
}

// A change of the group's bar reaches the button that shows it: the button is painted anew.
TEST_F(QuickAccessGroupButton, AChangedGroupBarRepaintsItsButton) {
  TqzRibbonQuickAccessGroupButton* button = AddGroupButton(group);
  auto* groupWindow = dynamic_cast<TqzRibbonGroupBarControl*>(group->GetBarControl());
  ASSERT_NE(groupWindow, nullptr);
  // Paints whatever is still waiting, so that the update region is empty. The assertion below
  // confirms it, and any area found later then comes from the notification.
  UpdateWindow(Window()->GetHandle());
  RECT pending;
  ASSERT_FALSE(GetUpdateRect(Window()->GetHandle(), &pending, FALSE));
  groupWindow->NotifyBarChanged();
  // The toolbar's window has to be invalidated, although the change was reported by the group's
  // window.
  ASSERT_TRUE(GetUpdateRect(Window()->GetHandle(), &pending, FALSE));
  TRect place = button->GetLink(0)->GetItemRect();
  // The invalid area must touch the button's place; it may be larger. IntersectRect returns zero
  // when the two rectangles have nothing in common.
  EXPECT_TRUE(IntersectRect(&place, &place, &pending));
}

// Without a group the button is disabled, named "GroupButton" and opens nothing; a toolbar that is
// no group of the ribbon is not taken; a group's toolbar that goes leaves the button without one.
TEST_F(QuickAccessGroupButton, WithoutAGroupItIsADisabledGroupButtonThatOpensNothing) {
  TqzRibbonQuickAccessGroupButton* button = AddGroupButton(nullptr);
  EXPECT_EQ(button->GetCaption(), "GroupButton");
  // The caption is derived from the group, so there is nothing to store. For the same reason the
  // assignment below has no effect.
  EXPECT_FALSE(button->IsCaptionStored());
  button->SetCaption("Other");
  EXPECT_EQ(button->GetCaption(), "GroupButton") << "the caption is the group's";
  TqzRibbonQuickAccessGroupButtonControl* control = ControlOf(button);
  ASSERT_NE(control, nullptr);
  EXPECT_FALSE(control->IsEnabled());
  Click(ButtonCentre(button));
  EXPECT_EQ(ControlOf(button)->GetPopup(), nullptr);

  // A bar that belongs to no group of the ribbon. Assigning it raises no error; the button just
  // stays without a toolbar.
  TqzBar* floating = AddBar("Floating");
  button->SetToolbar(floating);
  EXPECT_EQ(button->GetToolbar(), nullptr) << "no group of the ribbon";
  button->SetToolbar(group);
  ASSERT_EQ(button->GetToolbar(), group);
  delete group;
  // The fixture's pointer would otherwise still refer to the freed bar.
  group = nullptr;
  Pump();
  EXPECT_EQ(button->GetToolbar(), nullptr) << "the freed group's toolbar is let go";
  EXPECT_EQ(button->GetCaption(), "GroupButton");
}

TEST_F(QuickAccessGroupButton, ItIsRefusedOffTheQuickAccessToolbarForAToolbarOutsideTheRibbonAndTwice) {
  TqzRibbonQuickAccessGroupButton* placed = AddGroupButton(group);
  ASSERT_EQ(placed->GetToolbar(), group);
  // Owned by the form and not linked anywhere, so that CanBePlacedOn can be asked about it freely.
  auto* loose = new TqzRibbonQuickAccessGroupButton(form);
  TqzBar* floating = AddBar("Floating");
  TqzBar* target = quick;
  // The cases run in order and share one button. It has no group in the first two, which are
  // therefore refused for the place alone. The last two ask about the right toolbar and are
  // refused for the group that Prepare assigns.
  const struct {
    const char* Case;
    std::function<void()> Prepare;
    Integer Kind;
    TqzBar** Target;
    const char* Message;
  } kCases[] = {
      {"a menu", [] {}, 1, &target, "You can place TqzRibbonQuickAccessGroupButton only on TqzRibbonQuickAccessToolbar"},
      {"a group", [] {}, 0, &group, "You can place TqzRibbonQuickAccessGroupButton only on TqzRibbonQuickAccessToolbar"},
      {"no group", [&] { loose->SetToolbar(floating); }, 0, &target,
       "Quick Access Group Button's Toolbar is not docked in the Ribbon"},
      {"the same group", [&] { loose->SetToolbar(group); }, 0, &target,
       "The Quick Access Toolbar already contains GroupButton with the same toolbar"},
  };
  for (const auto& c : kCases) {
    // Runs right before the question, since it sets the toolbar that this case is about.
    c.Prepare();
    String message;
    EXPECT_FALSE(loose->CanBePlacedOn(c.Kind, *c.Target, message)) << c.Case;
    EXPECT_EQ(message, c.Message) << c.Case;
  }
  // Takes away the group left by the last case. With no group there is nothing to be outside the
  // ribbon or on the toolbar twice.
  loose->SetToolbar(nullptr);
  String message;
  EXPECT_TRUE(loose->CanBePlacedOn(0, quick, message)) << "a button without a group goes anywhere on the toolbar";
  // Adding a link asks the same question and turns the refusal into an exception. The target here
  // is the group's own toolbar, so the place is wrong even for a button without a group.
  EXPECT_THROW(group->GetItemLinks()->AddLinkForItem(loose), Exception) << "the links refuse it";
}

TEST_F(QuickAccessGroupButton, ASecondLinkOfTheButtonIsRefusedUnlessTheFirstIsMovingAway) {
  TqzRibbonQuickAccessGroupButton* placed = AddGroupButton(group);
  TqzBarItemLinks* links = quick->GetItemLinks();
  // Remembered so that a link left behind by the refused attempt can be deleted again.
  const Integer count = links->GetCount();
  // The message is compared as well as the type, so the exception is caught here by hand.
  try {
    links->AddLinkForItem(placed);
    ADD_FAILURE() << "a copy of the button beside itself is accepted";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "The Quick Access Toolbar already contains GroupButton with the same toolbar");
  }
  while (links->GetCount() > count) delete links->GetLink(links->GetCount() - 1);
  // The button must be back to its one link, because the next step marks that link and adds
  // another.
  ASSERT_EQ(placed->GetLinkCount(), 1);
  // The link a customizing drag moves along the toolbar no longer counts.
  placed->GetLink(0)->SetGoingToBeDeleted(true);
  EXPECT_NO_THROW(links->AddLinkForItem(placed));
  // The marked link still exists and is counted here; it is just passed over when looking for a
  // duplicate.
  EXPECT_EQ(placed->GetLinkCount(), 2);
}

// The designer's menu of the quick access toolbar ends with the entry that adds a group button.
TEST(QuickAccessGroupButtonEditor, TheToolbarsDesignMenuOffersToAddAGroupButton) {
  TqzBarControlEditorList editors;
  // Asks the design helper class registered for the toolbar's control, so no form or ribbon is
  // needed.
  DesignHelperClassOf<TqzRibbonQuickAccessBarControlDesignHelper>()->GetEditors(editors);
  ASSERT_FALSE(editors.empty());
  // The entry is looked for at the end of the list, so one appended after it would make this fail.
  EXPECT_EQ(editors.back()->GetEntryCaption(), "Add Gro&upButton");
  EXPECT_EQ(editors.back()->GetNewItemClass(String()), TqzRibbonQuickAccessGroupButton::ClassInfo());
}

// The group's context menu puts the whole group on the toolbar; on the toolbar the button is
// offered for removal, which frees it.
TEST_F(QuickAccessGroupButton, TheGroupsContextMenuAddsItAsAButtonThatTheToolbarsRemoves) {
  TqzBarControl* window = group->GetBarControl();
  ASSERT_NE(window, nullptr);
  RECT box;
  GetWindowRect(window->GetHandle(), &box);
  // Four pixels above the window's lower edge, in the middle: on the group's caption strip and not
  // on one of its buttons, whose menu would be about that button.
  const TPoint onCaption((box.Left + box.Right) / 2, box.Bottom - 4);
  TqzBarCustomizingPopup* popup = ContextMenuAt(onCaption);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetItemLinks()->GetLink(0)->GetCaption(), "&Add to Quick Access Toolbar");
  ClickEntry(popup->GetItemLinks()->GetLink(0));
  // The three commands and the new button, which is appended at index 3.
  ASSERT_EQ(quick->GetItemLinks()->GetCount(), 4);
  auto* button = dynamic_cast<TqzRibbonQuickAccessGroupButton*>(quick->GetItemLinks()->GetLink(3)->GetItem());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetToolbar(), group);
  EXPECT_TRUE(ribbon->GetQuickAccessToolbar()->HasGroupButton(group));

  // The menu is built anew at each opening, so this one has to reflect that the group is on the
  // toolbar by now.
  popup = ContextMenuAt(onCaption);
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->GetItemLinks()->GetLink(0)->GetItem()->GetEnabled()) << "the group is there already";
  // The menu is closed without choosing anything, and the messages are handled before the next one
  // is opened.
  popup->Dismiss();
  Pump();

  TqzBarItemLink* onToolbar = quick->GetItemLinks()->GetLink(3);
  popup = ContextMenuAt(Window()->ClientToScreen(Centre(onToolbar->GetItemRect())));
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->GetItemLinks()->GetLink(0)->GetCaption(), "&Remove from Quick Access Toolbar");
  // Taken before the click, because the button is freed by it and the plain pointer must not be
  // used afterwards. The weak reference turns empty instead.
  TWeakRef<TqzRibbonQuickAccessGroupButton> gone(button);
  ClickEntry(popup->GetItemLinks()->GetLink(0));
  EXPECT_FALSE(gone) << "the button is freed";
  EXPECT_EQ(quick->GetItemLinks()->GetCount(), 3);
}

// A group that gives up its toolbar takes it from the button; a replaced quick access toolbar
// frees its group buttons.
TEST_F(QuickAccessGroupButton, AGroupLettingGoOfItsToolbarOrANewQuickAccessToolbarEndsTheButton) {
  TqzRibbonQuickAccessGroupButton* button = AddGroupButton(group);
  ASSERT_EQ(button->GetToolbar(), group);
  TqzBar* other = AddBar("Other");
  other->SetVisible(true);
  // The ribbon group that shows the fixture's toolbar, as the first group of the first tab.
  TqzRibbonTabGroup* tabGroup = ribbon->GetTabs()->GetTab(0)->GetGroups()->GetGroup(0);
  // A toolbar the group refuses leaves the button showing the old one.
  EXPECT_THROW(tabGroup->SetToolBar(quick), EqzRibbonException);
  EXPECT_EQ(button->GetToolbar(), group);
  // Assigns the group's toolbar once more after the refused attempt, so the next line is a change
  // from one accepted toolbar to another.
  tabGroup->SetToolBar(group);
  tabGroup->SetToolBar(other);
  EXPECT_EQ(button->GetToolbar(), nullptr);

  // A second group button. The first is still on the toolbar but has had no group since the change
  // above.
  TWeakRef<TqzRibbonQuickAccessGroupButton> gone(AddGroupButton(other));
  ASSERT_TRUE(gone);
  TqzBar* replacement = AddBar("Replacement");
  ribbon->GetQuickAccessToolbar()->SetToolbar(replacement);
  EXPECT_FALSE(gone);
  // Both group buttons are gone, the one showing a group and the one without, and the three
  // commands are left.
  EXPECT_EQ(quick->GetItemLinks()->GetCount(), 3) << "the commands stay";
}

}  // namespace

namespace {

// The group button's key tip opens the group with its items' key tips; Esc closes it again.
TEST_F(QuickAccessGroupButton, ItsKeyTipOpensTheGroupWithItsKeyTips) {
  TqzRibbonQuickAccessGroupButton* button = AddGroupButton(group);
  TqzBarNavigationController* controller = NavigationControllerInstance();
  auto press = [](UINT AKey) {
    InputKey(AKey, true);
    Pump();
    InputKey(AKey, false);
    Pump();
  };
  // Takes just the key tips marked visible, since the controller's list can also hold hidden ones.
  auto shownTips = [&] {
    std::vector<String> tips;
    for (const auto& data : controller->GetKeyTips())
      if (data->Info.Visible) tips.push_back(data->KeyTipUpperText());
    return tips;
  };
  SetFocus(form->GetHandle());
  press(VK_MENU);
  ASSERT_TRUE(controller->AreKeyTipsShown());
  // Kept so that the level Esc returns to can be compared with the one navigation started on.
  const std::vector<String> tips = shownTips();
  // The button is at place 3 of the toolbar, and the first nine places are numbered from 1.
  EXPECT_NE(std::find(tips.begin(), tips.end(), "4"), tips.end()) << "the fourth link of the toolbar";
  press('4');
  TqzRibbonQuickAccessGroupButtonPopupBarControl* popup = ControlOf(button)->GetPopup();
  ASSERT_NE(popup, nullptr) << "the key tip opens the group";
  // The popup is now the level the controller works on, so the next Esc applies to it and not to
  // the toolbar.
  EXPECT_EQ(controller->GetActiveContainer()->BarHelperObject(), popup->GetAccessibilityHelper());
  EXPECT_EQ(shownTips().size(), 3u) << "the group's commands";
  press(VK_ESCAPE);
  EXPECT_EQ(ControlOf(button)->GetPopup(), nullptr);
  EXPECT_TRUE(ControlOf(button)->GetAccessibilityHelper()->IsCurrentSelection()) << "the keyboard is back on the button";
  EXPECT_EQ(shownTips(), tips) << "with the toolbar's key tips";
  // This fixture class has no teardown that ends navigation, so the test does it itself after Esc
  // has left it running.
  controller->EndKeyboardNavigation();
}

// Selected from the keyboard, the button opens its group with the Down key, as a drop-down button
// of a toolbar does; Left and Right leave it to the toolbar.
TEST_F(QuickAccessGroupButton, DownOnTheSelectedButtonOpensItsGroup) {
  TqzRibbonQuickAccessGroupButton* button = AddGroupButton(group);
  TqzRibbonQuickAccessGroupButtonControl* control = ControlOf(button);
  ASSERT_NE(control, nullptr);
  EXPECT_TRUE(control->WantsKey(VK_DOWN));
  EXPECT_TRUE(control->WantsKey(VK_UP));
  EXPECT_FALSE(control->WantsKey(VK_RIGHT));
  // Selects the button directly, with no Alt and no key tips, and the key is then sent straight to
  // the toolbar's window. This tests the control's own key handling apart from the navigation
  // controller.
  Window()->SelectControlFocused(control);
  SendMessage(Window()->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  Pump();
  EXPECT_NE(ControlOf(button)->GetPopup(), nullptr);
  // Takes the toolbar out of its active state before the fixture is torn down.
  Window()->ChangeActive(false);
  Pump();
}

}  // namespace
