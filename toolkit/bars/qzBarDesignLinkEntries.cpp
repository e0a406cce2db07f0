// The link context menu's deletion entries, its sub-menus (position, view levels, button group)
// and its check entries, with what their clicks do to the customizing link.

#include "rtl/TypInfo.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarStrs.h"
#include "vcl/Menus.h"

namespace {

// The button-group entries are a radio group of their own.
constexpr Integer kButtonGroupGroup = -1001;

// The level entries come first in their sub-menu, one per level in level order.
constexpr TqzBarItemRealViewLevel kViewLevels[] = {ivlLargeIconWithText, ivlSmallIconWithText, ivlSmallIcon,
                                                   ivlControlOnly};

// The caption is the enumerator's own name, read from its type information, so a caption made here
// does not come from the resource strings.
template <class E>
String EnumText(E AValue) {
  return GetEnumName(&TTypeInfoOf<E>::Info, static_cast<Integer>(AValue));
}

// Turns the tag given to AddMenuCommand back into its enumerator. Both casts are unchecked: Sender
// must be a bar item, and its tag must have been set from a value of E.
template <class E>
E TagOf(TObject* Sender) {
  return static_cast<E>(static_cast<TqzBarItem*>(Sender)->GetTag());
}

}  // namespace

// The mark is set once, while the menu is built. The click handlers work from the link or the
// entry's tag and never read the button's own down state, so the link stays the source of truth.
TqzBarButton* TqzBarDesignController::AddCheckEntry(TqzBarItemLinks* ALinks, bool ABeginGroup, TNotifyEvent AOnClick,
                                                    const String& ACaption, bool ADown, intptr_t ATag) {
  TqzBarItemLink* entry = AddMenuCommand(ALinks, TqzBarButton::ClassInfo(), ABeginGroup, ATag, AOnClick, ACaption);
  auto* button = static_cast<TqzBarButton*>(entry->GetItem());
  button->SetButtonStyle(bsChecked);
  button->SetDown(ADown);
  return button;
}

// The entry has no click handler and tag 0; it only opens its sub-menu. Callers add the entries
// through the returned item's GetItemLinks.
TqzBarSubItem* TqzBarDesignController::AddSubMenuEntry(TqzBarItemLinks* ALinks, bool ABeginGroup,
                                                       const String& ACaption) {
  return static_cast<TqzBarSubItem*>(
      AddMenuCommand(ALinks, TqzBarSubItem::ClassInfo(), ABeginGroup, 0, TNotifyEvent(), ACaption)->GetItem());
}

// ---- Deleting ----------------------------------------------------------------------------------

bool TqzBarDesignController::SelectionMayBeDeleted(TqzBarManager* AManager) {
  // Without a manager there is no selection to ask, so the delete entry ends up disabled.
  if (!AManager) return false;
  TList selected;
  AManager->CollectSelectedObjects(&selected);
  // One deletable object is enough: if the second of three selected objects agrees, the loop stops
  // there with true. Objects that are not selectable bar items are passed over, and an empty
  // selection gives false.
  for (Integer i = 0; i < selected.GetCount(); ++i)
    if (auto* object = dynamic_cast<IqzBarSelectableItem*>(static_cast<TObject*>(selected.GetItems(i))))
      if (object->CanBeDeleted(false)) return true;
  return false;
}

// ALink must not be nil; FillLinkContextMenu has tested it. Both entries get their enabled state
// now, and it does not follow later changes of the selection while the menu is open.
void TqzBarDesignController::AddDeleteEntries(TqzBarItemLinks* ALinks, TqzBarItemLink* ALink, bool ASelection,
                                              bool AItems) {
  if (ASelection) {
    TqzBarItem* entry = AddMenuCommand(ALinks, TqzBarButton::ClassInfo(), true, 0,
                                       MakeEvent<&TqzBarDesignController::DeleteSelectionClick>(this),
                                       ResourceStringText(sqzBarDeleteCommand))
                            ->GetItem();
    static_cast<TqzBarButton*>(entry)->SetShortCut(VK_DELETE);
    // This entry asks the whole selection of the manager, while the item entry below asks only the
    // item of the link the menu was opened for.
    entry->SetEnabled(SelectionMayBeDeleted(ALink->GetBarManager()));
  }
  if (AItems) {
    TqzBarItem* entry = AddMenuCommand(ALinks, TqzBarButton::ClassInfo(), false, 0,
                                       MakeEvent<&TqzBarDesignController::DeleteItemsClick>(this),
                                       ResourceStringText(sqzBarDeleteItemCommand))
                            ->GetItem();
    static_cast<TqzBarButton*>(entry)->SetShortCut(scCtrl | VK_DELETE);
    // A link without an item leaves the entry visible but disabled.
    entry->SetEnabled(ALink->GetItem() && ALink->GetItem()->CanBeDeleted(true));
  }
}

// The focus test is off because the command was picked from the menu, so it must work wherever the
// keyboard focus is.
void TqzBarDesignController::DeleteSelectionClick(TObject*) { DeleteSelection(false, false); }

void TqzBarDesignController::DeleteItemsClick(TObject*) { DeleteSelection(true, false); }

// ---- Position ----------------------------------------------------------------------------------

void TqzBarDesignController::AddPositionEntries(TqzBarItemLinks* ALinks, TqzBarItemLink* ALink) {
  // Each entry carries its position as the tag, which PositionClick reads back; the entry matching
  // the link's present position starts out down.
  TqzBarSubItem* menu = AddSubMenuEntry(ALinks, true, ResourceStringText(sqzBarPositionCommand));
  for (TqzBarItemPosition position : {ipBeginsNewRow, ipBeginsNewColumn, ipContinuesRow})
    AddCheckEntry(menu->GetItemLinks(), false, MakeEvent<&TqzBarDesignController::PositionClick>(this),
                  EnumText(position), ALink->GetPosition() == position, position);
}

void TqzBarDesignController::PositionClick(TObject* Sender) {
  // The reference is weak: if the link was freed while the menu was open, the click does nothing.
  // The same test opens the other handlers that change the link.
  TqzBarItemLink* link = FCustomizingLink.Get();
  if (!link) return;
  // The link changes first, so the selected objects are notified when the new position is already
  // in place.
  link->SetPosition(TagOf<TqzBarItemPosition>(Sender));
  NotifySelectedObjects(qzLinkActionPosition);
}

// ---- View levels -------------------------------------------------------------------------------

void TqzBarDesignController::AddViewLevelEntries(TqzBarItemLinks* ALinks, TqzBarItemLink* ALink) {
  // ChangeViewLevels finds the level entries by their index, so nothing may be inserted before
  // them in this sub-menu. The order is four level entries, the entry for all levels, then four
  // entries that choose a single level.
  TqzBarSubItem* menu = AddSubMenuEntry(ALinks, false, ResourceStringText(sqzBarViewLevelsCommand));
  TqzBarItemLinks* entries = menu->GetItemLinks();
  // Collects all nine buttons (4 + 1 + 4), so that the last loop can set them to keep the sub-menu
  // open.
  std::vector<TqzBarButton*> buttons;
  for (TqzBarItemRealViewLevel level : kViewLevels)
    buttons.push_back(AddCheckEntry(entries, false, MakeEvent<&TqzBarDesignController::ViewLevelClick>(this),
                                    EnumText(level), ALink->GetViewLevels().Contains(level), level));
  buttons.push_back(static_cast<TqzBarButton*>(
      AddMenuCommand(entries, TqzBarButton::ClassInfo(), true, 0,
                     MakeEvent<&TqzBarDesignController::AllViewLevelsClick>(this),
                     ResourceStringText(sqzBarAllViewLevelsCommand))
          ->GetItem()));
  // These entries reuse the level tags of the first four, and only the handler differs: it
  // replaces the set instead of toggling one level. The separator comes before the first of them
  // only.
  for (TqzBarItemRealViewLevel level : kViewLevels)
    buttons.push_back(static_cast<TqzBarButton*>(
        AddMenuCommand(entries, TqzBarButton::ClassInfo(), level == kViewLevels[0], level,
                       MakeEvent<&TqzBarDesignController::OnlyViewLevelClick>(this),
                       EnumText(level) + ResourceStringText(sqzBarOnlyViewLevelSuffix))
            ->GetItem()));
  // Several levels are set one after another: the menu stays open.
  for (TqzBarButton* button : buttons) button->SetCloseSubMenuOnClick(false);
}

void TqzBarDesignController::ViewLevelClick(TObject* Sender) {
  TqzBarItemLink* link = FCustomizingLink.Get();
  if (!link) return;
  // The toggle works on a local set. With {ivlSmallIcon, ivlControlOnly} on the link, a click on
  // ivlSmallIcon passes {ivlControlOnly} on, and a second click puts it back.
  TqzBarItemViewLevels levels = link->GetViewLevels();
  auto level = TagOf<TqzBarItemRealViewLevel>(Sender);
  if (levels.Contains(level))
    levels.Exclude(level);
  else
    levels.Include(level);
  ChangeViewLevels(Sender, levels);
}

void TqzBarDesignController::AllViewLevelsClick(TObject* Sender) { ChangeViewLevels(Sender, qzAllBarItemViewLevels); }

// The other levels are dropped whatever the link had before: the new set holds just the tag's
// level.
void TqzBarDesignController::OnlyViewLevelClick(TObject* Sender) {
  ChangeViewLevels(Sender, TqzBarItemViewLevels{TagOf<TqzBarItemRealViewLevel>(Sender)});
}

// The three view-level handlers end here. Sender must be an entry of the view-levels sub-menu,
// because the marks to refresh are found through it.
void TqzBarDesignController::ChangeViewLevels(TObject* Sender, TqzBarItemViewLevels ALevels) {
  TqzBarItemLink* link = FCustomizingLink.Get();
  if (!link) return;
  link->SetViewLevels(ALevels);
  auto* entry = static_cast<TqzBarItem*>(Sender);
  // The clicked item's first link lies in the sub-menu, and that link's list holds the sibling
  // entries. An item without links leaves nothing to refresh, but the link has still changed.
  TqzBarItemLinks* entries = entry->GetLinkCount() > 0 ? entry->GetLink(0)->GetLinks() : nullptr;
  // Since the sub-menu stays open after a click, its marks must be renewed by hand. The bound
  // stops after the four level entries; the commands behind them carry no mark. The levels are
  // read back from the link, so the marks show what it really holds.
  for (Integer i = 0; entries && i < static_cast<Integer>(std::size(kViewLevels)) && i < entries->GetCount(); ++i)
    if (auto* button = dynamic_cast<TqzBarButton*>(entries->GetLink(i)->GetItem()))
      button->SetDown(link->GetViewLevels().Contains(kViewLevels[i]));
  NotifySelectedObjects(qzLinkActionViewLevels);
}

// ---- Button group ------------------------------------------------------------------------------

void TqzBarDesignController::AddButtonGroupEntries(TqzBarItemLinks* ALinks, TqzBarItemLink* ALink) {
  // The shared group index makes the three position entries exclude one another. The two commands
  // after them have no mark and work on all selected links, not just on the customizing link.
  TqzBarSubItem* menu = AddSubMenuEntry(ALinks, false, ResourceStringText(sqzBarButtonGroupCommand));
  TqzBarItemLinks* entries = menu->GetItemLinks();
  for (TqzBarButtonGroupPosition position : {bgpNone, bgpStart, bgpMember})
    AddCheckEntry(entries, false, MakeEvent<&TqzBarDesignController::ButtonGroupClick>(this), EnumText(position),
                  ALink->GetButtonGroup() == position, position)
        ->SetGroupIndex(kButtonGroupGroup);
  AddMenuCommand(entries, TqzBarButton::ClassInfo(), true, 0, MakeEvent<&TqzBarDesignController::GroupLinksClick>(this),
                 ResourceStringText(sqzBarGroupCommand));
  AddMenuCommand(entries, TqzBarButton::ClassInfo(), false, 0,
                 MakeEvent<&TqzBarDesignController::UngroupLinksClick>(this), ResourceStringText(sqzBarUngroupCommand));
}

// Changes the customizing link alone; other selected links are reached through the group and
// ungroup commands.
void TqzBarDesignController::ButtonGroupClick(TObject* Sender) {
  if (TqzBarItemLink* link = FCustomizingLink.Get()) link->SetButtonGroup(TagOf<TqzBarButtonGroupPosition>(Sender));
}

void TqzBarDesignController::GroupLinksClick(TObject*) { SetSelectedLinksButtonGroup(true); }

void TqzBarDesignController::UngroupLinksClick(TObject*) { SetSelectedLinksButtonGroup(false); }

void TqzBarDesignController::SetSelectedLinksButtonGroup(bool AGroup) {
  // Works from the list rather than from the customizing link, so it needs only the window's links
  // to be alive.
  TqzBarItemLinks* links = GetCustomizingLinks();
  if (!links) return;
  // The update bracket covers the whole loop, and it must be closed on the exception path too, or
  // the list would stay locked in its update.
  links->BeginUpdate();
  try {
    TqzBarItemLink* first = nullptr;
    // With links 1, 3 and 4 selected, grouping makes all three members and then turns link 1 into
    // the start. The selected links need not be neighbours; those between them keep their setting.
    // A single selected link becomes a start without members.
    for (Integer i = 0; i < links->GetCount(); ++i) {
      TqzBarItemLink* link = links->GetLink(i);
      if (!link->IsSelectedInDesigner()) continue;
      link->SetButtonGroup(AGroup ? bgpMember : bgpNone);
      if (!first) first = link;
    }
    if (AGroup && first) first->SetButtonGroup(bgpStart);
  } catch (...) {
    links->EndUpdate();
    throw;
  }
  links->EndUpdate();
}

// ---- Check entries -----------------------------------------------------------------------------

void TqzBarDesignController::VisibleClick(TObject*) {
  // The new state is the opposite of the link's present one, not of the entry's mark, so a mark
  // that is out of date cannot turn the click around.
  TqzBarItemLink* link = FCustomizingLink.Get();
  if (!link) return;
  link->SetVisible(!link->GetVisible());
  NotifySelectedObjects(qzLinkActionVisible);
}

void TqzBarDesignController::MostRecentlyUsedClick(TObject*) {
  TqzBarItemLink* link = FCustomizingLink.Get();
  if (!link) return;
  // Toggled on the link itself, before the selected objects hear of the action.
  link->SetMostRecentlyUsed(!link->GetMostRecentlyUsed());
  NotifySelectedObjects(qzLinkActionMostRecentlyUsed);
}
