// The ribbon's commands in context menus and in the quick access toolbar's customize menu:
// adding a command to or removing it from the quick access toolbar, "more commands", the
// toolbar's position and minimizing the ribbon; and the context menus of the ribbon's bar windows.

#include <algorithm>

#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonQuickAccessGroupButton.h"
#include "toolkit/ribbon/qzRibbonStrs.h"
#include "user/Input.h"
#include "user/Rects.h"

namespace {

// Builds the ribbon's command menus and runs the commands picked in them. AddContextItems fills a
// menu with buttons whose tag is one of these constants; a click comes back through
// ContextItemClick, and ExecuteContextCommand switches on the tag. Which command acts on what
// depends on shared state: the design controller's customizing link, and the bar window stored in
// FContextBarControl when the menu was filled. Ribbon bar windows open the menu themselves and get
// the click back through RunContextCommand, so that they can repaint afterwards. A menu must
// therefore be filled for its own window before its commands are run.
enum TContextCommand : intptr_t {
  ccMoreCommands = 1,
  ccQuickAccessPosition = 2,
  ccQuickAccessAddRemove = 3,
  ccMinimize = 4
};

// Whether the toolbar has a link of the item.
bool HoldsItem(TqzBar* AToolbar, TqzBarItem* AItem) {
  TqzBarItemLinks* links = AToolbar->GetItemLinks();
  for (Integer i = 0; i < links->GetCount(); ++i)
    if (links->GetLink(i)->GetItem() == AItem) return true;
  return false;
}

// The group's toolbar of a group window or of a group's popup; nil for other windows.
TqzBar* GroupToolbarOf(TCustomqzBarControl* AWindow) {
  // The cast also turns a nil window into a nil result, so callers may pass nil. A window that
  // owns its bar shows a stand-alone bar, and the group's real toolbar is then the source bar.
  auto* group = dynamic_cast<TqzRibbonGroupBarControl*>(AWindow);
  if (!group) return nullptr;
  return group->OwnsBar() ? group->GetSourceBar() : group->GetBar();
}

}  // namespace

void TqzCustomRibbon::AddContextItems(TqzBarItemLinks* ALinks, TqzRibbonPopupMenuItems AItems,
                                      TCustomqzBarControl* AWindow) {
  // The commands of the last menu go with it.
  FInternalComponents->Clear();
  // Remembered for ContextItemClick, which gets only the clicked item and must find the window the
  // menu was opened for.
  FContextBarControl = AWindow;
  // With rpmiItems the links already in the menu stay and the commands follow them; without it the
  // menu starts empty.
  if (!AItems.Contains(rpmiItems)) ALinks->Clear();
  TqzBarDesignController* controller = DesignControllerInstance();
  const TNotifyEvent click = MakeEvent<&TqzCustomRibbon::ContextItemClick>(this);
  // Each command's item is also put into FInternalComponents, so that the Clear at the start of
  // the next fill finds it.
  auto add = [&](intptr_t ATag, const String& ACaption, bool ABeginGroup) {
    TqzBarItemLink* link = controller->AddMenuCommand(ALinks, TqzBarButton::ClassInfo(), ABeginGroup, ATag, click, ACaption);
    FInternalComponents->Add(link->GetItem());
    return static_cast<TqzBarButton*>(link->GetItem());
  };
  if (AItems.Contains(rpmiQATAddRemoveItem)) {
    TqzBar* group = GroupToolbarOf(AWindow);
    // A customizing link takes precedence over the group: the command then concerns that one item,
    // even when the window belongs to a group.
    if (TqzBarItemLink* link = controller->GetCustomizingLink()) {
      if (FQuickAccessToolbar->ContainsLink(link)) {
        add(ccQuickAccessAddRemove, ResourceStringText(sqzRibbonQuickAccessRemove), false);
      } else {
        const String caption = link->GetItem() ? link->GetItem()->GetCaption() : String();
        TqzBarButton* command =
            add(ccQuickAccessAddRemove,
                caption.empty() ? ResourceStringText(sqzRibbonQuickAccessAdd)
                                : Format(ResourceStringText(sqzRibbonQuickAccessAddItem), caption),
                false);
        // The command stays visible but disabled when the toolbar already has the item through
        // another link. ContainsLink asks about this link, HoldsItem about the item behind it.
        command->SetEnabled(IsQuickAccessToolbarValid() && !HoldsItem(FQuickAccessToolbar->GetToolbar(), link->GetItem()));
      }
    } else if (group) {
      // The whole group, as one button. Without a link and without a group there is nothing to
      // add: the command would put a group button that opens no group on the toolbar.
      add(ccQuickAccessAddRemove, ResourceStringText(sqzRibbonQuickAccessAdd), false)
          ->SetEnabled(!FQuickAccessToolbar->HasGroupButton(group));
    }
  }
  // Only the first command after the add or remove entry starts a group. With that entry present,
  // "more commands" gets the separator and the position command does not; if "more commands" is
  // left out, the position command gets it. In an empty menu neither does.
  bool beginGroup = ALinks->GetCount() > 0;
  if (AItems.Contains(rpmiMoreCommands)) {
    add(ccMoreCommands, ResourceStringText(sqzRibbonMoreCommands), beginGroup);
    beginGroup = false;
  }
  // The caption names the place the toolbar would move to, not where it is, and must match the
  // toggle in ExecuteContextCommand.
  if (AItems.Contains(rpmiQATPosition))
    add(ccQuickAccessPosition,
        ResourceStringText(FQuickAccessToolbar->GetPosition() == qtpAboveRibbon ? sqzRibbonQuickAccessBelow
                                                                                : sqzRibbonQuickAccessAbove),
        beginGroup);
  if (AItems.Contains(rpmiMinimizeRibbon)) {
    TqzBarButton* minimize = add(ccMinimize, ResourceStringText(sqzRibbonMinimize), true);
    // A minimized ribbon shows the command checked; choosing it again restores the groups, since
    // the command toggles FShowTabGroups.
    if (!FShowTabGroups) {
      minimize->SetButtonStyle(bsChecked);
      minimize->SetDown(true);
    }
    minimize->SetEnabled(VisibleTabCount() > 0);
  }
}

void TqzCustomRibbon::ContextItemClick(TObject* Sender) {
  auto* item = dynamic_cast<TqzBarItem*>(Sender);
  if (!item) return;
  // A local weak reference, because running the command may destroy the window or fill another
  // menu; it is read again after the command before the window is closed.
  TWeakRef<TCustomqzBarControl> window = FContextBarControl;
  if (auto* ribbonWindow = dynamic_cast<TqzRibbonCustomBarControl*>(window.Get())) {
    ribbonWindow->RunContextCommand(item);
    return;
  }
  ExecuteContextCommand(item, nullptr);
  if (TCustomqzBarControl* menu = window.Get()) menu->CloseOnce();
}

// AWindow matters only for adding a whole group; nil is allowed and then no group is added.
void TqzCustomRibbon::ExecuteContextCommand(TqzBarItem* AItem, TqzRibbonCustomBarControl* AWindow) {
  switch (AItem->GetTag()) {
    case ccMoreCommands:
      DoMoreCommandsExecute();
      break;
    case ccQuickAccessPosition:
      FQuickAccessToolbar->SetPosition(FQuickAccessToolbar->GetPosition() == qtpAboveRibbon ? qtpBelowRibbon
                                                                                            : qtpAboveRibbon);
      break;
    case ccQuickAccessAddRemove: {
      TqzBarDesignController* controller = DesignControllerInstance();
      TqzBarItemLink* link = controller->GetCustomizingLink();
      TqzBar* toolbar = FQuickAccessToolbar->GetToolbar();
      if (!toolbar) break;
      // Mirrors the choice made in AddContextItems: without a customizing link the command means
      // the window's group.
      if (!link) {
        if (TqzBar* group = GroupToolbarOf(AWindow)) AddGroupButton(group);
        break;
      }
      if (!FQuickAccessToolbar->ContainsLink(link)) {
        toolbar->GetItemLinks()->AddLinkForItem(link->GetItem());
        break;
      }
      // A group button was created for the toolbar by AddGroupButton, so the item itself is
      // removed through the controller, not just its link as for ordinary commands below.
      if (dynamic_cast<TqzRibbonQuickAccessGroupButton*>(link->GetItem())) {
        controller->FreeCustomizingLinkItem();
        break;
      }
      // A link copied into the toolbar's popup stands for the toolbar's own; the popup goes
      // first, its copies with it: a copy left open would keep its source, the link freed
      // here, and use freed memory when it is clicked.
      TqzBarItemLink* own = link->GetSourceLink();
      TqzBarControl* window = toolbar->GetBarControl();
      if (window && window->GetQuickPopup()) window->ChangeMarkState(0);
      // The source link was fetched before the popup closed, because the customizing link may be
      // one of the copies that go with it.
      delete own;
      break;
    }
    case ccMinimize:
      SetShowTabGroups(!FShowTabGroups);
      break;
    default:
      break;
  }
}

void TqzCustomRibbon::AddGroupButton(TqzBar* AGroup) {
  TqzBar* toolbar = FQuickAccessToolbar->GetToolbar();
  if (!toolbar || !IsBarManagerValid()) return;
  auto* button = static_cast<TqzRibbonQuickAccessGroupButton*>(
      toolbar->GetItemLinks()->AddNewItemOfClass(TqzRibbonQuickAccessGroupButton::ClassInfo(), FBarManager)->GetItem());
  TStrings* categories = FBarManager->GetCategories();
  // IndexOf gives -1 when there is no "Default" category, and max turns that into 0, the first
  // category. With no categories at all the button's category is left alone.
  if (categories->GetCount() > 0) button->SetCategory(std::max<Integer>(categories->IndexOf("Default"), 0));
  button->SetToolbar(AGroup);
}

void TqzCustomRibbon::ShowCustomizePopup() {
  if (!IsBarManagerValid()) return;
  TqzRibbonPopupMenuItems items = FPopupMenuItems;
  // Without rpmiItems AddContextItems clears the menu first; the add or remove command is dropped
  // because this popup is opened with neither a link nor a window.
  items.Exclude(rpmiItems);
  items.Exclude(rpmiQATAddRemoveItem);
  DesignControllerInstance()->ShowCustomizingPopup(FBarManager, FGroupsPainter.get(), nullptr, nullptr,
                                                   [this, items](TqzBarItemLinks* ALinks) { AddContextItems(ALinks, items); });
}

// ---- Bar windows -----------------------------------------------------------------------------

bool TqzRibbonCustomBarControl::IsMouseOverCaption() {
  TqzCustomRibbon* ribbon = Ribbon();
  if (!ribbon || !HandleAllocated()) return false;
  RECT window;
  ::GetWindowRect(GetHandle(), &window);
  TRect strip(window.Left, window.Top, window.Right, window.Bottom);
  // The caption rectangle is computed for a window at the origin, so its top is an offset to add
  // to the screen position. With a window from 100 to 190 and a caption top of 74, the strip runs
  // from 174 to 190, the bottom edge excluded.
  strip.Top += ribbon->GetCaptionRect(TRect(0, 0, strip.Width(), strip.Height()), qzSkinPartToolbar).Top;
  POINT cursor;
  GetCursorPos(&cursor);
  return PtInRect(&strip, cursor) != 0;
}

void TqzRibbonCustomBarControl::RunContextCommand(TqzBarItem* AItem) {
  TqzCustomRibbon* ribbon = Ribbon();
  if (!ribbon) return;
  // The command may destroy this window, so afterwards it is reached only through the weak
  // reference, never through this.
  TWeakRef<TqzRibbonCustomBarControl> self(this);
  ribbon->ExecuteContextCommand(AItem, this);
  if (TqzRibbonCustomBarControl* window = self.Get()) window->RepaintAll();
}

TqzRibbonPopupMenuItems TqzRibbonCustomBarControl::ContextMenuItems() {
  TqzCustomRibbon* ribbon = Ribbon();
  if (!ribbon) return TqzRibbonPopupMenuItems();
  TqzRibbonPopupMenuItems items = ribbon->GetPopupMenuItems();
  items.Exclude(rpmiItems);
  if (!ribbon->IsQuickAccessToolbarValid()) items.Exclude(rpmiQATAddRemoveItem);
  return items;
}

void TqzRibbonCustomBarControl::ShowContextPopup(TqzBarItemControl* AControl) {
  if (IsCustomizing()) {
    inherited::ShowContextPopup(AControl);
    return;
  }
  TqzCustomRibbon* ribbon = Ribbon();
  // A right click on the window's empty area opens the menu only over the caption strip; over an
  // item control it opens anywhere.
  if (!ribbon || (!AControl && !IsMouseOverCaption())) return;
  TqzBarItemLink* link = AControl ? AControl->GetLink() : nullptr;
  DesignControllerInstance()->ShowCustomizingPopup(GetControlBarManager(), ribbon->GetGroupsPainter(), link, this,
                                                   [this, link](TqzBarItemLinks* ALinks) { ItemNotification(ALinks, link); });
}

// The link parameter is unused here: AddContextItems asks the design controller for the
// customizing link instead.
void TqzRibbonCustomBarControl::ItemNotification(TqzBarItemLinks* ALinks, TqzBarItemLink*) {
  if (TqzCustomRibbon* ribbon = Ribbon()) ribbon->AddContextItems(ALinks, ContextMenuItems(), this);
}
