// Tabs, their collection and their groups: joining the ribbon, visibility and activation, names
// and captions, and the toolbars the groups name (checked, bound after loading, released).

#include "toolkit/ribbon/qzRibbonTabs.h"

#include "rtl/Filer.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "toolkit/ribbon/qzRibbonGroupsSite.h"
#include "toolkit/ribbon/qzRibbonNavigation.h"
#include "toolkit/ribbon/qzRibbonStrs.h"

// ToolBar is published but not stored: a group streams its toolbar as a name, through the
// "ToolbarName" entry of DefineProperties. Reading only records that name; the tab's Loaded then
// has each group look it up in the ribbon's bar manager and bind the toolbar through SetToolBar.
TAVREN_CLASS_IMPL_PUBLISHED(TqzRibbonTab,
    PROPERTY(Active).Default(false),
    PROPERTY(Caption),
    PROPERTY(Groups),
    PROPERTY(KeyTip),
    PROPERTY(Visible).Default(true),
    PROPERTY_READ(VisibleIndex))
TAVREN_CLASS_IMPL(TqzRibbonTabCollection)
TAVREN_CLASS_IMPL_PUBLISHED(TqzRibbonTabGroup,
    PROPERTY(CanCollapse).Default(true),
    PROPERTY(ToolBar).Stored(false))
TAVREN_CLASS_IMPL(TqzRibbonTabGroups)

// ---- Tab -------------------------------------------------------------------------------------

TqzRibbonTab::TqzRibbonTab(TComponent* AOwner)
    : TkvComponentCollectionItem(AOwner),
      FGroups(std::make_unique<TqzRibbonTabGroups>(this)),
      FDockControl(std::make_unique<TqzRibbonGroupsDockControl>(this)) {}

TqzRibbonTab::~TqzRibbonTab() {
  ReleaseAccessibilityHelper(FAccessibilityHelper);
  // Kept for the ribbon, which asks it which neighbour takes over.
  FSavedIndex = PositionInCollection();
  // The groups go while the tab is still the ribbon's: a toolbar another tab holds too moves into
  // that tab's dock instead of floating.
  FGroups->Clear();
  // The position was read above because the tab has none once it is out of the collection. The
  // groups object and the dock control still exist during this call, so code that reacts to the
  // removal can reach them.
  TkvComponentCollectionItem::SetCollection(nullptr);
  FGroups.reset();
  FDockControl.reset();
}

// A parent that is not a ribbon gives no collection to join.
TkvComponentCollection* TqzRibbonTab::GetCollectionFromParent(TComponent* AParentComponent) {
  auto* ribbon = dynamic_cast<TqzCustomRibbon*>(AParentComponent);
  return ribbon ? ribbon->GetTabs() : nullptr;
}

// A tab named Tab1 with the caption Home is listed as Tab1 - 'Home'.
String TqzRibbonTab::GetDisplayName() { return Format("%s - '%s'", GetName(), FCaption); }

// The constructor of TqzRibbonTabGroups asks for this class, and AddGroup then makes its items
// from it.
TClassOf<TqzRibbonTabGroup> TqzRibbonTab::GetGroupClass() { return TqzRibbonTabGroup::ClassInfo(); }

// Leaving a ribbon only takes the dock control off its parent; the dock control keeps its bar
// manager. Joining one hands over the manager first, so that the dock control already has it when
// it enters the groups site.
void TqzRibbonTab::SetRibbon(TqzCustomRibbon* ARibbon) {
  if (FRibbon == ARibbon) return;
  FRibbon = ARibbon;
  if (!ARibbon) {
    FDockControl->SetParent(nullptr);
    return;
  }
  FDockControl->SetBarManager(ARibbon->IsBarManagerValid() ? ARibbon->GetBarManager() : nullptr);
  FDockControl->SetParent(ARibbon->GetGroupsSite());
}

// Without a manager only the dock control is told, and no toolbar is moved.
void TqzRibbonTab::SetBarManager(TqzBarManager* AManager) {
  FDockControl->SetBarManager(AManager);
  if (!AManager) return;
  for (Integer i = 0; i < FGroups->GetCount(); ++i)
    if (TqzBar* toolbar = FGroups->GetGroup(i)->GetToolBar()) FGroups->GetGroup(i)->DockToolbar(toolbar);
}

// DockToolbar leaves a toolbar where it is while another, active tab shows it. A toolbar shared by
// two tabs therefore comes over here only once that other tab is no longer the active one.
void TqzRibbonTab::DockGroupToolbars() {
  for (Integer i = 0; i < FGroups->GetCount(); ++i) {
    TqzBar* toolbar = FGroups->GetGroup(i)->GetToolBar();
    if (toolbar && toolbar->GetDockControl() != FDockControl.get()) FGroups->GetGroup(i)->DockToolbar(toolbar);
  }
}

// In the popup of a minimized ribbon the dock control already has its place, so the groups are
// only measured and placed within its client area. In the ribbon its visibility is decided first,
// and a hidden dock control is not laid out at all. A locked ribbon skips both.
void TqzRibbonTab::UpdateGroupsLayout() {
  if (!FRibbon || FRibbon->IsLocked()) return;
  if (FindHostPopupWindow(FDockControl.get(), false)) {
    FDockControl->GetViewInfo()->Calculate(FDockControl->GetClientRect());
    FDockControl->PlaceGroups();
    return;
  }
  const bool shown = FVisible && !FRibbon->GetHidden() && FRibbon->GetShowTabGroups() && GetActive();
  FDockControl->SetVisible(shown);
  if (!shown) return;
  const TRect bounds = GetGroupsDockBounds();
  // The layout is calculated for the new bounds before the control takes them, the same order the
  // groups popup uses.
  FDockControl->GetViewInfo()->Calculate(bounds);
  FDockControl->SetBoundsRect(bounds);
}

TqzBarAccessibilityHelper* TqzRibbonTab::GetAccessibilityHelper() {
  if (!FAccessibilityHelper) FAccessibilityHelper = BarHelperRef(GetAccessibilityHelperClass().Create(this));
  return FAccessibilityHelper->BarHelperObject();
}

TClassOf<TqzBarAccessibilityHelper> TqzRibbonTab::GetAccessibilityHelperClass() {
  return TqzRibbonTabAccessibilityHelper::ClassInfo();
}

// Tests the stored node instead of calling GetAccessibilityHelper, so that asking does not create
// one.
bool TqzRibbonTab::IsSelectedByKeyboard() { return FAccessibilityHelper && FAccessibilityHelper->IsCurrentSelection(); }

void TqzRibbonTab::RefreshBarFonts() {
  for (Integer row = 0; row < FDockControl->GetRowCount(); ++row) {
    TqzDockRow* dockRow = FDockControl->GetRow(row);
    for (Integer col = 0; col < dockRow->GetColCount(); ++col) {
      TqzBarControl* window = dockRow->GetCol(col)->GetBarControl();
      // A column may have no bar control, and one without a window handle is passed over.
      if (window && window->HandleAllocated()) window->ApplyBarFont();
    }
  }
}

void TqzRibbonTab::RefreshGroups() { FDockControl->ArrangeRows(); }

// Sets FVisible directly, so a hidden tab becomes visible without the ribbon's TabVisibleChanged
// being called.
void TqzRibbonTab::Activate() {
  FVisible = true;
  if (!FRibbon) return;
  FRibbon->GetViewInfo()->GetTabsViewInfo()->MakeTabVisible(this);
  // With the groups not shown in the ribbon, the toolbars still move into the dock control but it
  // is not made visible; the groups popup does that when it opens.
  if (!FRibbon->GetShowTabGroups()) {
    DockGroupToolbars();
    return;
  }
  UpdateGroupsLayout();
  DockGroupToolbars();
  // Shown outright, because UpdateGroupsLayout returns early while the ribbon is locked and may
  // have left the control hidden.
  FDockControl->SetVisible(true);
}

void TqzRibbonTab::Deactivate() {
  if (!IsDestroying()) FDockControl->SetVisible(false);
}

// In the groups site's client coordinates. A site of 800 by 90 with margins of 4 left and right, 2
// at the top and 3 at the bottom gives (4, 2, 796, 87). The result is empty without a ribbon.
TRect TqzRibbonTab::GetGroupsDockBounds() {
  if (!FRibbon) return TRect{};
  const TRect site = FRibbon->GetGroupsSite()->GetClientRect();
  const TRect margins = FRibbon->GetViewInfo()->GetGroupsDockMargins();
  return TRect{site.Left + margins.Left, site.Top + margins.Top, site.Right - margins.Right,
               site.Bottom - margins.Bottom};
}

// The ribbon alone holds which tab is active; the tab keeps no flag of its own.
bool TqzRibbonTab::GetActive() const { return FRibbon && FRibbon->GetActiveTab() == this; }

// Setting false does nothing: a tab stops being active when the ribbon makes another one active.
void TqzRibbonTab::SetActive(bool Value) {
  if (Value && FRibbon) FRibbon->SetActiveTab(this);
}

void TqzRibbonTab::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  if (FRibbon) FRibbon->Changed();
}

// The field changes before the ribbon is told, so the ribbon already reads the new state from the
// tab.
void TqzRibbonTab::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  if (FRibbon) FRibbon->TabVisibleChanged(this);
}

// Counts the visible tabs before this one: with three tabs and the middle one hidden, the third
// has index 1. A hidden tab, or one without a ribbon, answers -1.
Integer TqzRibbonTab::GetVisibleIndex() const {
  if (!FRibbon || !FVisible) return -1;
  Integer index = 0;
  TqzRibbonTabCollection* tabs = FRibbon->GetTabs();
  for (Integer i = 0; i < tabs->GetCount(); ++i) {
    if (tabs->GetTab(i) == this) return index;
    if (tabs->GetTab(i)->GetVisible()) ++index;
  }
  return -1;
}

// The old name has to be read before the inherited call replaces it. A tab named and captioned
// Tab1 that is renamed Home gets the caption Home, while the caption File would stay. While the
// tab or the control owning it is loading, the caption is left alone, as the form supplies it.
void TqzRibbonTab::SetName(const String& Value) {
  const String oldName = GetName();
  inherited::SetName(Value);
  auto* ownerControl = dynamic_cast<TControl*>(GetOwner());
  const bool ownerLoading = ownerControl && ownerControl->GetComponentState().Contains(csLoading);
  if (!IsLoading() && FCaption == oldName && !ownerLoading) SetCaption(Value);
}

// Names are bound only now, because the bars they name may be read from the form after the tab.
void TqzRibbonTab::Loaded() {
  inherited::Loaded();
  for (Integer i = FGroups->GetCount() - 1; i >= 0; --i) FGroups->GetGroup(i)->ResolveLoadedToolbar();
}

// Groups register their toolbar's free notification on the tab, so a toolbar's removal arrives
// here. Clearing the toolbar deletes the group, hence the walk from the last index down, which
// keeps the remaining indexes valid.
void TqzRibbonTab::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove || IsDestroying() || !FGroups || (FRibbon && FRibbon->IsBeingDestroyed())) return;
  for (Integer i = FGroups->GetCount() - 1; i >= 0; --i)
    if (FGroups->GetGroup(i)->GetToolBar() == AComponent) FGroups->GetGroup(i)->SetToolBar(nullptr);
}

void TqzRibbonTab::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzRibbonTab*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // The setters run inside one update. The catch block ends it as well before passing the
  // exception on, since a group that refuses a toolbar throws from SetGroups and would leave
  // BeginUpdate unmatched.
  if (FRibbon) FRibbon->BeginUpdate();
  try {
    SetActive(source->GetActive());
    SetCaption(source->GetCaption());
    SetGroups(source->GetGroups());
    SetKeyTip(source->GetKeyTip());
    SetVisible(source->GetVisible());
  } catch (...) {
    if (FRibbon) FRibbon->EndUpdate();
    throw;
  }
  if (FRibbon) FRibbon->EndUpdate();
}

// ---- Tab collection --------------------------------------------------------------------------

TqzRibbonTabCollection::TqzRibbonTabCollection(TqzCustomRibbon* ARibbon)
    : TkvComponentCollection(ARibbon, ARibbon->GetTabClass()), FRibbon(ARibbon) {}

TqzRibbonTabCollection::~TqzRibbonTabCollection() = default;

TClassOf<TqzBarAccessibilityHelper> TqzRibbonTabCollection::GetAccessibilityHelperClass() {
  return TqzRibbonTabCollectionAccessibilityHelper::ClassInfo();
}

// The ribbon hears of a tab that joined or left before the inherited handling runs; other actions
// go to the inherited method alone.
void TqzRibbonTabCollection::ItemNotification(TkvComponentCollectionItem* AItem, TkvCollectionAction AAction) {
  auto* tab = static_cast<TqzRibbonTab*>(AItem);
  if (AAction == ccnAdded)
    FRibbon->TabAdded(tab);
  else if (AAction == ccnExtracted)
    FRibbon->TabRemoved(tab);
  inherited::ItemNotification(AItem, AAction);
}

void TqzRibbonTabCollection::SetItemName(TkvComponentCollectionItem* AItem) {
  AItem->SetName(UniqueItemName(FRibbon->GetOwner(), FRibbon, AItem, "TqzRibbon", ""));
}

void TqzRibbonTabCollection::ReportChange(TkvComponentCollectionItem* AItem, TkvCollectionAction AAction) {
  inherited::ReportChange(AItem, AAction);
  // Only a report without an item, a change to the collection as a whole, leads to a new layout
  // here, and a locked ribbon is not disturbed.
  if (!AItem && !FRibbon->IsLocked()) FRibbon->Changed();
}

// ---- Groups ----------------------------------------------------------------------------------

TqzRibbonTabGroups::TqzRibbonTabGroups(TqzRibbonTab* ATab) : TCollection(ATab->GetGroupClass()), FTab(ATab) {}

// The groups go while the collection is still this class: each releases its toolbar through it.
TqzRibbonTabGroups::~TqzRibbonTabGroups() { Clear(); }

TPersistent* TqzRibbonTabGroups::GetOwner() { return FTab; }

void TqzRibbonTabGroups::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  inherited::Notify(Item, Action);
  if (FTab->GetRibbon()) FTab->GetRibbon()->Changed();
}

// The active tab's dock lays its rows out again, in the groups' new order.
void TqzRibbonTabGroups::Update(TCollectionItem* Item) {
  inherited::Update(Item);
  if (!FTab->GetRibbon()) return;
  FTab->GetRibbon()->Changed();
  if (FTab->GetActive()) FTab->GetDockControl()->RebuildRows();
}

TqzRibbonTabGroup::TqzRibbonTabGroup(TCollection* Collection) : TCollectionItem(Collection) {}

// Runs before the base destructor, while the group can still find its tab and ribbon through its
// collection.
TqzRibbonTabGroup::~TqzRibbonTabGroup() { ReleaseToolbar(); }

// The cast is unchecked, so a group may only be created in a TqzRibbonTabGroups.
TqzRibbonTab* TqzRibbonTabGroup::GetTab() const {
  auto* groups = static_cast<TqzRibbonTabGroups*>(GetCollection());
  return groups ? groups->GetTab() : nullptr;
}

TqzCustomRibbon* TqzRibbonTabGroup::GetRibbon() const {
  TqzRibbonTab* tab = GetTab();
  return tab ? tab->GetRibbon() : nullptr;
}

// While the tab loads, FToolbar is not bound yet, so the recorded name is looked up on each call;
// the answer is null if the manager has no such bar so far.
TqzBar* TqzRibbonTabGroup::GetToolBar() const {
  TqzRibbonTab* tab = GetTab();
  TqzCustomRibbon* ribbon = GetRibbon();
  if (tab && tab->IsLoading() && FHasLoadedToolbarName && ribbon && ribbon->IsBarManagerValid())
    return ribbon->GetBarManager()->FindBarByName(FLoadedToolbarName);
  return FToolbar;
}

// Null passes, since SetToolBar takes it as the request to delete the group. A group without a
// ribbon accepts no toolbar.
bool TqzRibbonTabGroup::CanUseToolbar(TqzBar* AToolbar) const {
  if (!AToolbar) return true;
  TqzCustomRibbon* ribbon = GetRibbon();
  return ribbon && AToolbar->GetBarManager() == ribbon->GetBarManager();
}

// Needs a ribbon and a tab, which CanUseToolbar has ensured for a toolbar that is not null. Only
// this tab's groups are searched: groups of different tabs may share one toolbar.
void TqzRibbonTabGroup::CheckToolbar(TqzBar* AToolbar) {
  TqzCustomRibbon* ribbon = GetRibbon();
  if (ribbon->GetQuickAccessToolbar()->GetToolbar() == AToolbar)
    throw EqzRibbonException(ResourceStringText(sqzRibbonToolbarIsQuickAccess));
  TqzRibbonTabGroups* groups = GetTab()->GetGroups();
  for (Integer i = 0; i < groups->GetCount(); ++i)
    if (groups->GetGroup(i) != this && groups->GetGroup(i)->FToolbar == AToolbar)
      throw EqzRibbonException(ResourceStringText(sqzRibbonToolbarInTab));
}

void TqzRibbonTabGroup::SetToolBar(TqzBar* Value) {
  // Null on a group that holds no toolbar also returns here, so such a group is not deleted.
  if (!CanUseToolbar(Value) || Value == FToolbar) return;
  TqzBar* old = FToolbar;
  ReleaseToolbar();
  // A group button on the quick access toolbar no longer shows the group's old toolbar, once the
  // new one is accepted.
  auto detachGroupButton = [&] {
    if (TqzCustomRibbon* ribbon = old ? GetRibbon() : nullptr)
      ribbon->GetQuickAccessToolbar()->GroupToolbarChanged(old, true);
  };
  if (Value) {
    CheckToolbar(Value);
    detachGroupButton();
    FToolbar = Value;
    // The group is no component, so its tab receives the notice when the toolbar is freed.
    FToolbar->FreeNotification(GetTab());
    DockToolbar(Value);
  } else {
    // Has to come before the deletion, because it finds the ribbon through this group. The
    // caller's pointer to the group is invalid once SetToolBar returns from here.
    detachGroupButton();
    // A group exists only with its toolbar.
    delete this;
  }
}

// The toolbar stays shown by another tab of the ribbon that holds it; otherwise it is no longer
// the ribbon's.
void TqzRibbonTabGroup::ReleaseToolbar() {
  if (!FToolbar) return;
  TqzBar* toolbar = FToolbar;
  // Cleared before anything is docked, so that a nested call finds nothing left to release.
  FToolbar = nullptr;
  TqzRibbonTab* tab = GetTab();
  if (tab) toolbar->RemoveFreeNotification(tab);
  // A toolbar being destroyed is not docked anywhere any more.
  if (toolbar->GetComponentState().Contains(csDestroying)) return;
  if (TqzCustomRibbon* ribbon = GetRibbon()) {
    TqzRibbonTabCollection* tabs = ribbon->GetTabs();
    for (Integer i = 0; i < tabs->GetCount(); ++i) {
      TqzRibbonTabGroups* groups = tabs->GetTab(i)->GetGroups();
      // A tab in destruction may already have dropped its groups object, hence the null test.
      if (tabs->GetTab(i) == tab || !groups) continue;
      // Straight into that tab's dock control: left in the active tab's, it would stay there
      // outside the laid-out groups until the other tab is activated.
      for (Integer j = 0; j < groups->GetCount(); ++j)
        if (groups->GetGroup(j)->FToolbar == toolbar) {
          DockBarTo(toolbar, tabs->GetTab(i)->GetDockControl());
          return;
        }
    }
  }
  UndockBar(toolbar);
}

// When tabs A and B share a toolbar and B is active and shows it, a request from A's group changes
// nothing; A fetches the toolbar through DockGroupToolbars when it is activated.
void TqzRibbonTabGroup::DockToolbar(TqzBar* AToolbar) {
  TqzRibbonTab* tab = GetTab();
  TqzCustomRibbon* ribbon = GetRibbon();
  if (!tab) return;
  TqzRibbonTab* active = ribbon ? ribbon->GetActiveTab() : nullptr;
  if (active != tab && active && AToolbar->GetDockControl() == active->GetDockControl()) return;
  DockBarTo(AToolbar, tab->GetDockControl());
}

void TqzRibbonTabGroup::ResolveLoadedToolbar() {
  if (!FHasLoadedToolbarName) return;
  TqzCustomRibbon* ribbon = GetRibbon();
  TqzBar* toolbar = ribbon && ribbon->IsBarManagerValid() ? ribbon->GetBarManager()->FindBarByName(FLoadedToolbarName)
                                                          : nullptr;
  // The flag goes down before SetToolBar runs, so GetToolBar stops searching by name and answers
  // FToolbar. If no bar has the name, the group stays without a toolbar instead of being deleted.
  FHasLoadedToolbarName = false;
  FLoadedToolbarName.clear();
  if (toolbar) SetToolBar(toolbar);
}

// The group's window lays out anew, so the group collapses or expands at once.
void TqzRibbonTabGroup::SetCanCollapse(bool Value) {
  if (Value == FCanCollapse) return;
  FCanCollapse = Value;
  if (TCustomqzBarControl* window = FToolbar ? FToolbar->GetBarControl() : nullptr) window->Rebuild();
}

// The toolbar is assigned last because a source without one deletes this group if it holds a
// toolbar; no member may be touched after that.
void TqzRibbonTabGroup::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzRibbonTabGroup*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  SetCanCollapse(source->GetCanCollapse());
  TqzBar* toolbar = source->GetToolBar();
  // A form updated from its ancestor names the ancestor's toolbar: this ribbon's of that name is
  // meant. Without one the group keeps what it has (set to none, it would go while assigned).
  TqzRibbonTab* tab = GetTab();
  TqzCustomRibbon* ribbon = GetRibbon();
  if (toolbar && tab && tab->GetComponentState().Contains(csUpdating)) {
    toolbar = ribbon && ribbon->IsBarManagerValid() ? ribbon->GetBarManager()->FindBarByName(toolbar->GetName())
                                                    : nullptr;
    if (!toolbar) return;
  }
  SetToolBar(toolbar);
}

// Without an ancestor the name is written whenever there is a toolbar. With one, it is written
// only on a difference: exactly one of the two has a toolbar, or both have and the names differ.
// Names are compared because the ancestor's toolbar is another object, even when it has the same
// name.
bool TqzRibbonTabGroup::StoresToolbarName(TFiler* Filer) const {
  auto* ancestor = dynamic_cast<TqzRibbonTabGroup*>(Filer->GetAncestor());
  if (!ancestor) return FToolbar != nullptr;
  if (!FToolbar || !ancestor->FToolbar) return FToolbar != ancestor->FToolbar;
  return FToolbar->GetName() != ancestor->FToolbar->GetName();
}

// The writer also runs for a group without a toolbar whose ancestor has one, and then writes an
// empty name.
void TqzRibbonTabGroup::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineProperty(
      "ToolbarName",
      [this](TReader* Reader) {
        FLoadedToolbarName = Reader->ReadString();
        FHasLoadedToolbarName = true;
      },
      [this](TWriter* Writer) { Writer->WriteString(FToolbar ? FToolbar->GetName() : String()); },
      StoresToolbarName(Filer));
}
