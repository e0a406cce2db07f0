// The design controller's own menus: the customizing popup with the link context menu, and the
// toolbars popup.

#include "toolkit/bars/qzBarControlEditors.h"
#include "toolkit/bars/qzBarCustPopup.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarStrs.h"
#include "user/Input.h"
#include "user/WindowPos.h"

TAVREN_CLASS_IMPL(TCustomqzBarControlDesignHelper)
TAVREN_CLASS_IMPL(TqzBarControlDesignHelper)
TAVREN_CLASS_IMPL(TqzBarSubMenuControlDesignHelper)
TAVREN_CLASS_IMPL(TqzBarApplicationMenuControlDesignHelper)

namespace {

// Gives screen coordinates. The point starts at zero, so a failing GetCursorPos yields the origin
// instead of undefined values.
TPoint CursorPoint() {
  POINT p{};
  GetCursorPos(&p);
  return p;
}

// The paint-style entries in order of their styles; their tags are the styles.
constexpr Integer kPaintStyleTexts[] = {sqzBarDefaultStyleCommand, sqzBarTextOnlyAlwaysCommand,
                                        sqzBarTextOnlyInMenusCommand, sqzBarImageAndTextCommand};
// Must differ from the group index of the button-group entries (-1001), so that the two sets of
// radio marks stay independent.
constexpr Integer kPaintStyleGroup = -1000;

}  // namespace

// ---- Design helpers ----------------------------------------------------------------------------

void TCustomqzBarControlDesignHelper::GetEditors(TqzBarControlEditorList& AEditors) {
  // Asks for the existing controller only, so listing editors never creates one, not even after
  // the unit's end; the list is then left as it was. Entries already in AEditors stay in front.
  if (TqzBarDesignController* controller = ExistingDesignController()) {
    const TqzBarControlEditorList& registered = controller->GetRegisteredEditors();
    AEditors.insert(AEditors.end(), registered.begin(), registered.end());
  }
}

void TqzBarSubMenuControlDesignHelper::GetEditors(TqzBarControlEditorList& AEditors) {
  // The registered editors come first, so the separator editor is the last one this helper adds.
  inherited::GetEditors(AEditors);
  AEditors.push_back(BarControlEditorClassOf<TqzAddSeparatorEditor>());
}

// Two tables work together: the pair list finds a helper class for a window class, and the map
// leads from that class to its static instance, whose virtual methods do the work.
void TqzBarDesignController::RegisterDesignHelper(TClass ABarControlClass,
                                                  TqzBarControlDesignHelperClass AHelperClass) {
  FHelperClasses[AHelperClass->ClassType()] = AHelperClass;
  FDesignHelpers.AddPair(ABarControlClass, AHelperClass->ClassType());
}

void TqzBarDesignController::UnregisterDesignHelper(TClass ABarControlClass,
                                                    TqzBarControlDesignHelperClass AHelperClass) {
  // Only the pairing goes. The map entry stays, because the same helper class may still be paired
  // with another window class, and GetDesignHelper reaches it only through a pairing.
  FDesignHelpers.RemovePair(ABarControlClass, AHelperClass->ClassType());
}

// Never returns nil, so FillLinkContextMenu can call the result directly. A window class without a
// pairing finds nothing in the map and gets the base helper.
TqzBarControlDesignHelperClass TqzBarDesignController::GetDesignHelper(TClass ABarControlClass) {
  TClass helperClass = FDesignHelpers.PairedClassOf(ABarControlClass);
  auto found = FHelperClasses.find(helperClass);
  return found != FHelperClasses.end() ? found->second : DesignHelperClassOf<TCustomqzBarControlDesignHelper>();
}

// Editors are listed in the order of registration, and duplicates are not filtered: an editor
// registered twice is listed twice.
void TqzBarDesignController::RegisterBarControlEditor(TqzBarControlEditorClass AEditorClass) {
  FEditors.push_back(AEditorClass);
}

// ---- Customizing popup -------------------------------------------------------------------------

TqzBarCustomizingPopup* TqzBarDesignController::GetCustomizingPopup() const { return FCustomizingPopup.Get(); }

TqzBarToolbarsPopup* TqzBarDesignController::GetToolbarsPopup() const { return FToolbarsPopup.Get(); }

TCustomqzBarControl* TqzBarDesignController::GetCustomizingBarControl() const {
  return FCustomizingBarControl.Get();
}

TqzBarItemLinks* TqzBarDesignController::GetCustomizingLinks() const { return FCustomizingLinks.Get(); }

void TqzBarDesignController::ShowCustomizingPopup(TqzBarManager* AManager, TqzBarPainter* APainter,
                                                  TqzBarItemLink* ALink, TCustomqzBarControl* ABarControl,
                                                  const TqzBarPopupFillProc& AFill) {
  // One customizing popup at a time; the entries of the previous one go with their items.
  if (TqzBarCustomizingPopup* previous = FCustomizingPopup.Get()) previous->Dismiss();
  // The old popup has to be dismissed first, since its links refer to the items freed here.
  ClearInternalItems();
  // Set only after the previous popup was dismissed: its close-up handler clears this reference
  // and could otherwise wipe out the new window.
  FCustomizingBarControl = ABarControl;
  FCustomizingLink = ALink;
  // The manager owns the popup, and the controller keeps just a weak reference, which goes empty
  // when the popup is destroyed.
  auto* popup = new TqzBarCustomizingPopup(AManager);
  FCustomizingPopup = popup;
  // Asking for the handle of a control that has none would create its window, hence the test
  // before it.
  if (ABarControl && ABarControl->HandleAllocated()) popup->SetOwnerWindowHandle(ABarControl->GetHandle());
  popup->SetOwnPainter(APainter);
  popup->SetOnCloseUp(MakeEvent<&TqzBarDesignController::CustomizingPopupClosedUp>(this));
  TqzBarItemLinks* links = popup->GetItemLinks();
  try {
    AFill(links);
  } catch (...) {
    // A failing fill must not leave a half-built popup behind; the exception still reaches the
    // caller.
    popup->Dismiss();
    throw;
  }
  // This is the normal way out when the fill procedure has nothing to offer, for instance a link
  // context menu without a last selected item.
  if (links->GetCount() == 0) {
    popup->Dismiss();
    return;
  }
  // The window is read again through the weak reference, because the fill procedure ran in between
  // and the raw pointer may no longer be valid.
  if (TCustomqzBarControl* window = FCustomizingBarControl.Get())
    if (TqzBarItemControl* selected = window->GetSelectedControl()) selected->Deactivate(false);
  AManager->DoShowCustomizingPopup(links);
  // The manager's call may end the popup. The weak reference tells whether it is still there; the
  // local pointer cannot.
  if (FCustomizingPopup) popup->Popup(CursorPoint());
}

// Only the window is forgotten. The customizing link stays set, so an entry's click that arrives
// after the closing still finds its target.
void TqzBarDesignController::CustomizingPopupClosedUp(TObject*) { FCustomizingBarControl = nullptr; }

void TqzBarDesignController::SetCustomizingPopupTopmost(bool AOn) {
  TqzBarCustomizingPopup* popup = FCustomizingPopup.Get();
  if (!popup || !popup->HandleAllocated()) return;
  constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  TqzBarItemLink* link = FCustomizingLink.Get();
  // The bar windows take part only while the link is alive and has a control; otherwise the popup
  // alone changes its band.
  TCustomqzBarControl* window = link && link->GetControl() ? FCustomizingBarControl.Get() : nullptr;
  if (AOn) {
    SetWindowPos(popup->GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, kFlags);
    // Each window of the link's chain goes right below the one before, so the topmost band
    // takes them along in order.
    HWND above = popup->GetHandle();
    // For a menu C opened from B, which was opened from toolbar A, the order becomes popup, C, B,
    // A from top to bottom. A window without a handle is skipped, and the next one goes below the
    // last window placed.
    for (TCustomqzBarControl* w = window; w; w = w->GetOpenerBar()) {
      if (!w->HandleAllocated()) continue;
      SetWindowPos(w->GetHandle(), above, 0, 0, 0, 0, kFlags);
      above = w->GetHandle();
    }
    return;
  }
  if (window) {
    // HWND_NOTOPMOST puts a window above all ordinary ones, so the last one moved ends on top. The
    // walk therefore runs the other way, from the root bar to the menus it opened, and the popup
    // comes last: A, B, C, popup gives the same stacking as before.
    for (TCustomqzBarControl* w = RootBarControl(window); w; w = w->GetOpenedBar())
      if (w->HandleAllocated()) SetWindowPos(w->GetHandle(), HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
  }
  SetWindowPos(popup->GetHandle(), HWND_NOTOPMOST, 0, 0, 0, 0, kFlags);
}

void TqzBarDesignController::FreeCustomizingLink() {
  TqzBarItemLink* link = FCustomizingLink.Get();
  // Cleared before the deletion, so that code running during the link's destruction does not find
  // it as the customizing link. Deleting nil does nothing.
  FCustomizingLink = nullptr;
  delete link;
}

void TqzBarDesignController::FreeCustomizingLinkItem() {
  TqzBarItemLink* link = FCustomizingLink.Get();
  FCustomizingLink = nullptr;
  // The item takes all its links along, this one included, so the link must not be touched after
  // this.
  if (link) delete link->GetItem();
}

// ---- Link context menu -------------------------------------------------------------------------

void TqzBarDesignController::ShowLinkContextMenu(TCustomqzBarControl* ABarControl, TqzBarItemLink* ALink) {
  TqzBarManager* manager = ABarControl->GetControlBarManager();
  FCustomizingLinks = ABarControl->GetItemLinks();
  // The fill procedure captures by reference. That holds because ShowCustomizingPopup calls it
  // before returning and does not keep it.
  ShowCustomizingPopup(manager, ABarControl->Painter(), ALink, ABarControl, [&](TqzBarItemLinks* ALinks) {
    // The entries' items pass through the manager's item list on their way to being internal:
    // its watchers (the customizing form's commands list) hear of it once.
    TqzBarComponentList* items = manager->GetItemList();
    items->BeginUpdate();
    try {
      FillLinkContextMenu(ABarControl, ALink, ALinks);
    } catch (...) {
      // The item list must leave its update state even when the filling fails, or its watchers
      // would not be told of later changes.
      items->EndUpdate();
      throw;
    }
    items->EndUpdate();
  });
}

void TqzBarDesignController::FillLinkContextMenu(TCustomqzBarControl* ABarControl, TqzBarItemLink* ALink,
                                                 TqzBarItemLinks* ALinks) {
  // Adding no entries is enough to show no menu, since ShowCustomizingPopup dismisses an empty
  // popup.
  if (!ALink || !FLastSelectedItem) return;
  // The last selected object says what it supports, and the helper takes away what the window's
  // kind does not offer. For a toolbar, 0xFFF & ~0x9C0 leaves 0x63F: bits 0 to 5, 9 and 10, so the
  // paint styles stay while position, view levels, button group and most recently used go.
  Integer actions = GetDesignHelper(ABarControl->ClassType())->FilterDesignActions(FLastSelectedItem->EditOperations());
  auto offered = [actions](Integer AAction) { return (actions & (1 << AAction)) != 0; };
  ALinks->BeginUpdate();
  try {
    if (offered(qzLinkActionReset))
      AddMenuCommand(ALinks, TqzBarButton::ClassInfo(), true, 0,
                     MakeEvent<&TqzBarDesignController::ResetLinkClick>(this),
                     ResourceStringText(sqzBarResetLinkCommand));
    AddDeleteEntries(ALinks, ALink, offered(qzLinkActionDeleteSelection), offered(qzLinkActionDeleteItems));
    // It has the caption of the delete-selection entry but a narrower effect: it frees the
    // customizing link alone, whatever else is selected.
    if (offered(qzLinkActionDeleteLink))
      AddMenuCommand(ALinks, TqzBarButton::ClassInfo(), false, 0,
                     MakeEvent<&TqzBarDesignController::DeleteLinkClick>(this),
                     ResourceStringText(sqzBarDeleteCommand));
    if (offered(qzLinkActionRename)) {
      TqzBarItemLink* entry = AddMenuCommand(ALinks, TqzBarEdit::ClassInfo(), true, 0, TNotifyEvent(),
                                             ResourceStringText(sqzBarNameEditCaption));
      auto* edit = static_cast<TqzBarEdit*>(entry->GetItem());
      // The text goes in before the change handler is attached; in the other order, filling the
      // edit could already count as a rename.
      edit->SetText(ALink->GetCaption());
      edit->SetOnChange(MakeEvent<&TqzBarDesignController::RenameLinkChange>(this));
    }
    if (offered(qzLinkActionPaintStyle)) AddPaintStyleEntries(ALinks, ALink);
    if (offered(qzLinkActionPosition)) AddPositionEntries(ALinks, ALink);
    if (offered(qzLinkActionViewLevels)) AddViewLevelEntries(ALinks, ALink);
    if (offered(qzLinkActionButtonGroup)) AddButtonGroupEntries(ALinks, ALink);
    // The first link of a window has nothing to be set apart from.
    if (offered(qzLinkActionBeginGroup))
      AddCheckEntry(ALinks, true, MakeEvent<&TqzBarDesignController::BeginGroupClick>(this),
                    ResourceStringText(sqzBarBeginGroupCommand), ALink->GetBeginGroup())
          ->SetEnabled(ALink->GetIndex() > 0);
    // The separator is wanted here only when the begin-group entry above is missing, as that one
    // already starts the group.
    if (offered(qzLinkActionVisible))
      AddCheckEntry(ALinks, !offered(qzLinkActionBeginGroup), MakeEvent<&TqzBarDesignController::VisibleClick>(this),
                    ResourceStringText(sqzBarVisibleCommand), ALink->GetVisible());
    if (offered(qzLinkActionMostRecentlyUsed))
      AddCheckEntry(ALinks, false, MakeEvent<&TqzBarDesignController::MostRecentlyUsedClick>(this),
                    ResourceStringText(sqzBarMostRecentlyUsedCommand), ALink->GetMostRecentlyUsed());
  } catch (...) {
    ALinks->EndUpdate();
    throw;
  }
  ALinks->EndUpdate();
}

void TqzBarDesignController::AddPaintStyleEntries(TqzBarItemLinks* ALinks, TqzBarItemLink* ALink) {
  // Items without a paint style still get the four entries, but disabled.
  bool enabled = ALink->GetItem() && ALink->GetItem()->HasPaintStyle();
  // The style is also the index into kPaintStyleTexts, so the table needs one text for every value
  // from psStandard to psCaptionGlyph; a new style needs its text at the same place.
  for (Integer style = psStandard; style <= psCaptionGlyph; ++style) {
    TqzBarItemLink* entry = AddMenuCommand(ALinks, TqzBarButton::ClassInfo(), style == psStandard, style,
                                           MakeEvent<&TqzBarDesignController::PaintStyleClick>(this),
                                           ResourceStringText(kPaintStyleTexts[style]));
    auto* button = static_cast<TqzBarButton*>(entry->GetItem());
    button->SetButtonStyle(bsChecked);
    button->SetGroupIndex(kPaintStyleGroup);
    button->SetDown(ALink->GetUserPaintStyle() == style);
    button->SetEnabled(enabled);
  }
}

// Handlers call this after changing the link. The manager is reached through the link, so once the
// link is gone nobody is notified.
void TqzBarDesignController::NotifySelectedObjects(Integer AAction) {
  TqzBarItemLink* link = FCustomizingLink.Get();
  TqzBarManager* manager = link ? link->GetBarManager() : nullptr;
  if (!manager) return;
  // The objects are gathered into a local list first, so an object that changes the selection in
  // response does not disturb the loop.
  TList selected;
  manager->CollectSelectedObjects(&selected);
  for (Integer i = 0; i < selected.GetCount(); ++i)
    if (auto* object = dynamic_cast<IqzBarSelectableItem*>(static_cast<TObject*>(selected.GetItems(i))))
      object->ApplyCustomizingAction(AAction);
}

void TqzBarDesignController::ResetLinkClick(TObject*) {
  TqzBarItemLink* link = FCustomizingLink.Get();
  if (!link) return;
  // Stores an empty set, which clears all the link's user-define flags in one step.
  link->SetUserDefine(TqzBarUserDefines());
  NotifySelectedObjects(qzLinkActionReset);
}

// Sends no notification: NotifySelectedObjects finds the manager through the link, which no longer
// exists.
void TqzBarDesignController::DeleteLinkClick(TObject*) { FreeCustomizingLink(); }

// Runs on every change of the edit's text, not just at the end of the input, so the link's caption
// follows the typing.
void TqzBarDesignController::RenameLinkChange(TObject* Sender) {
  TqzBarItemLink* link = FCustomizingLink.Get();
  if (!link) return;
  String text = static_cast<TqzBarEdit*>(Sender)->GetText();
  // An empty name is refused: the link keeps its last non-empty caption. The popup is told to
  // close before the message box opens.
  if (text.empty()) {
    if (TqzBarCustomizingPopup* popup = FCustomizingPopup.Get()) popup->CloseOnce();
    ShowAppMessageBox(ResourceStringText(sqzBarBlankCommandName), MB_OK | MB_ICONERROR);
    return;
  }
  // At run time the new name is the link's own; the item and its other links keep theirs.
  link->SetUserCaption(text);
}

void TqzBarDesignController::PaintStyleClick(TObject* Sender) {
  TqzBarItemLink* link = FCustomizingLink.Get();
  if (!link) return;
  // The tag is the style that AddPaintStyleEntries stored while building the entry.
  link->SetUserPaintStyle(static_cast<TqzBarPaintStyle>(static_cast<TqzBarItem*>(Sender)->GetTag()));
  NotifySelectedObjects(qzLinkActionPaintStyle);
}

void TqzBarDesignController::BeginGroupClick(TObject*) {
  TqzBarItemLink* link = FCustomizingLink.Get();
  if (!link) return;
  // Flips the link's present state; the entry that leads here is disabled for the first link of a
  // window.
  link->SetBeginGroup(!link->GetBeginGroup());
  NotifySelectedObjects(qzLinkActionBeginGroup);
}

// ---- Toolbars popup ----------------------------------------------------------------------------

void TqzBarDesignController::ShowToolbarsPopup(TqzBarManager* AManager, TqzBarPainter* APainter) {
  if (TqzBarToolbarsPopup* previous = FToolbarsPopup.Get()) previous->Dismiss();
  // The internal items are shared by both kinds of popup, so building this list also frees the
  // items of an earlier customizing popup.
  ClearInternalItems();
  auto* popup = new TqzBarToolbarsPopup(AManager);
  FToolbarsPopup = popup;
  popup->SetOwnPainter(APainter);
  TqzBarItemLinks* links = popup->GetItemLinks();
  try {
    FillToolbarsList(links);
    // The manager is called before the entries are counted, so links added during the call can
    // still make an otherwise empty list appear.
    AManager->DoShowToolbarsPopup(links);
  } catch (...) {
    // The popup may already be gone when the exception arrives, and dismissing it through the
    // local pointer would then touch freed memory.
    if (FToolbarsPopup) popup->Dismiss();
    throw;
  }
  // Has to come before the count: the links belong to the popup and go with it.
  if (!FToolbarsPopup) return;
  if (links->GetCount() == 0) {
    popup->Dismiss();
    return;
  }
  // Done only once it is certain that something will show, so an empty list leaves an open bar
  // menu alone.
  HideActiveBarControl();
  popup->SetAnimateOnShow(true);
  popup->Popup(CursorPoint());
}
