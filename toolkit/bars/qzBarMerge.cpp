// Merging toolbars: one bar's links shown in another while the merged bar hides, undone around
// customizing.

#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/foundation/kvClasses.h"

// Keeps each merge in two places that must change together: the target's MergedBars list and the
// source's MergedWith pointer. MergeBar checks the request, links both sides, passes the links to
// MergeFrom and hides the source, and UnMergeBar takes this back. Entering customizing saves each
// bar's list and unmerges it; leaving replays the saved lists through MergeBar. Between the two, a
// free notificator takes destroyed bars out of the saved lists.
TAVREN_CLASS_IMPL(TqzBarMergeData)

TqzBarMergeData::TqzBarMergeData() : FFreeNotificator(std::make_unique<TkvFreeNotificator>(nullptr)) {
  FFreeNotificator->SetOnFreeNotification(MakeEvent<&TqzBarMergeData::SavedBarFreed>(this));
}

TqzBarMergeData::~TqzBarMergeData() = default;

void TqzBarMergeData::SaveMergedBars() {
  SavedMergedBars = MergedBars;
  // A bar deleted while customizing then leaves the list through SavedBarFreed, instead of being
  // merged again through a dangling pointer.
  for (TqzBar* bar : SavedMergedBars) FFreeNotificator->Watch(bar);
}

void TqzBarMergeData::ForgetSaved(TqzBar* ABar) {
  SavedMergedBars.erase(std::remove(SavedMergedBars.begin(), SavedMergedBars.end(), ABar), SavedMergedBars.end());
}

// The static cast holds because SaveMergedBars gives the notificator nothing but bars.
void TqzBarMergeData::SavedBarFreed(TComponent* AComponent) { ForgetSaved(static_cast<TqzBar*>(AComponent)); }

namespace {

[[noreturn]] void MergeError(Integer AIdent) { throw Exception(ResourceStringText(AIdent)); }

template <class... Args>
[[noreturn]] void MergeError(Integer AIdent, const Args&... AArgs) {
  throw Exception(Format(ResourceStringText(AIdent), AArgs...));
}

// Changing a bar's visibility because of merging; an MDI child's recorded bounds would be kept
// around the change, but this platform has no MDI.
void SetMergedVisibility(TqzBar* ABar, bool AVisible) {
  if (ABar->GetVisible() != AVisible) ABar->SetVisible(AVisible);
}

}  // namespace

void TqzBar::MergeBar(TqzBar* ABar, bool ASaveVisibility) {
  // Merges are one level deep: a bar that is merged takes no others, and a bar that holds merged
  // bars cannot be merged itself. These checks come before the first change, so a refused merge
  // leaves both bars as they were.
  if (FMergeData->MergedWith) MergeError(sqzBarCantMergeWithMergedBar);
  if (!ABar || ABar == this) MergeError(sqzBarCantMergeBar);
  TqzBarMergeData* source = ABar->GetMergeData();
  if (source->MergedWith == this) MergeError(sqzBarBarAlreadyMerged, ABar->GetCaption(), FCaption);
  if (!source->MergedBars.empty()) MergeError(sqzBarBarHasMergedBars, ABar->GetCaption());
  bool wasMerged = source->MergedWith != nullptr;
  // A bar merged elsewhere moves over. It is not shown in between, which would only make it flash
  // up before it hides again below.
  if (wasMerged) source->MergedWith->UnMergeBar(ABar, false);
  source->MergedWith = this;
  FMergeData->MergedBars.push_back(ABar);
  if (FItemLinks && ABar->GetItemLinks()) {
    TqzBarManager* manager = GetBarManager();
    SetBarBeingMerged(ABar);
    manager->BeginUpdate();
    try {
      FItemLinks->MergeFrom(ABar->GetItemLinks());
    } catch (...) {
      manager->EndUpdate();
      SetBarBeingMerged(nullptr);
      throw;
    }
    manager->EndUpdate();
    SetBarBeingMerged(nullptr);
  }
  // A bar that moves keeps its first record. Say a visible bar is merged into one bar, which
  // stores true and hides it, and then into a second: reading GetVisible now would store false,
  // and the bar would stay hidden after unmerging.
  if (!wasMerged && ASaveVisibility) source->VisibleBeforeMerging = ABar->GetVisible();
  SetMergedVisibility(ABar, false);
}

// A null ABar takes out all the bars merged here. A bar that is merged nowhere is ignored, while
// one merged into another bar raises an error.
void TqzBar::UnMergeBar(TqzBar* ABar, bool ARestoreVisibility) {
  if (ABar == this) MergeError(sqzBarCantUnmergeBar);
  if (ABar) {
    TqzBar* target = ABar->GetMergeData()->MergedWith;
    if (!target) return;
    if (target != this) MergeError(sqzBarBarNotMerged, ABar->GetCaption(), FCaption);
  }
  if (FMergeData->MergedBars.empty()) return;
  // A copy, because the loop below erases from MergedBars while it walks.
  std::vector<TqzBar*> bars = ABar ? std::vector<TqzBar*>{ABar} : FMergeData->MergedBars;
  if (FItemLinks) {
    TqzBarManager* manager = GetBarManager();
    manager->BeginUpdate();
    try {
      FItemLinks->Unmerge(ABar);
    } catch (...) {
      manager->EndUpdate();
      throw;
    }
    manager->EndUpdate();
  }
  for (auto it = bars.rbegin(); it != bars.rend(); ++it) {
    TqzBar* bar = *it;
    // Both sides of the relation are cleared before the bar shows, so code that runs on the
    // visibility change finds it unmerged already.
    bar->GetMergeData()->MergedWith = nullptr;
    auto& merged = FMergeData->MergedBars;
    merged.erase(std::remove(merged.begin(), merged.end(), bar), merged.end());
    if (ARestoreVisibility) SetMergedVisibility(bar, bar->GetMergeData()->VisibleBeforeMerging);
  }
}

void TqzBarManager::UnmergeAllForCustomizing() {
  for (Integer i = 0; i < FBars->GetCount(); ++i) {
    TqzBar* bar = FBars->GetBar(i);
    // Saving must come first, since UnMergeBar empties the list. Visibility waits for the second
    // loop, when no bar of this manager holds merged bars any more.
    bar->GetMergeData()->SaveMergedBars();
    bar->UnMergeBar(nullptr, false);
  }
  // Bars of this manager show again; other managers' bars (child menus) stay hidden.
  for (Integer i = 0; i < FBars->GetCount(); ++i) {
    TqzBar* bar = FBars->GetBar(i);
    for (TqzBar* merged : bar->GetMergeData()->SavedMergedBars)
      if (merged->GetBarManager() == this) SetMergedVisibility(merged, merged->GetMergeData()->VisibleBeforeMerging);
  }
}

void TqzBarManager::RestoreMergesAfterCustomizing() {
  for (Integer i = 0; i < FBars->GetCount(); ++i) {
    TqzBar* bar = FBars->GetBar(i);
    std::vector<TqzBar*> saved = std::move(bar->GetMergeData()->SavedMergedBars);
    bar->GetMergeData()->SavedMergedBars.clear();
    // This manager's bars were shown again for customizing, so their present visibility is
    // recorded anew. Other managers' bars stayed hidden, and recording that would overwrite their
    // stored value with false.
    for (TqzBar* merged : saved) bar->MergeBar(merged, merged->GetBarManager() == this);
  }
}

void TqzBarManager::SetIsCustomizing(bool Value) {
  if (FIsCustomizing == Value || (Value && ActiveCustomizingForm())) return;
  // Open menus close; the windows that stay give up their item controls, made for the old state.
  std::vector<TCustomqzBarControl*> windows = BarControlsOfManager(this);
  // Closing one window can take others in the copied list with it, so each is checked to be alive
  // before it is touched.
  for (auto window = windows.rbegin(); window != windows.rend(); ++window)
    if (IsLiveBarControl(*window)) (*window)->CloseOnce();
  for (auto window = windows.rbegin(); window != windows.rend(); ++window)
    if (IsLiveBarControl(*window)) (*window)->DestroyControls();
  // Set after the old controls are gone and before the link lists are rebuilt, which depend on the
  // new state.
  FIsCustomizing = Value;
  // Items shown only while customizing come and go.
  for (Integer i = 0; i < FBars->GetCount(); ++i) FBars->GetBar(i)->GetItemLinks()->RebuildLinkLists();
  for (Integer i = 0; i < GetItemCount(); ++i)
    if (TqzBarItemLinks* links = GetItem(i)->GetItemLinks()) links->RebuildLinkLists();
  for (TqzBarCustomPopupMenu* menu : FPopupMenus) menu->GetItemLinks()->RebuildLinkLists();
  if (Value) {
    UnmergeAllForCustomizing();
    ShowCustomizingForm(this, true);
  } else {
    ShowCustomizingForm(this, false);
    // The saved order is the order of merging, so the links come back in the same sequence. A
    // manager being destroyed skips this.
    if (!IsDestroying()) RestoreMergesAfterCustomizing();
  }
  // Every window shows its items for the new state (customizing draws them otherwise).
  for (TCustomqzBarControl* window : BarControlsOfManager(this)) {
    if (!IsLiveBarControl(window)) continue;
    if (auto* toolbar = dynamic_cast<TqzBarControl*>(window)) toolbar->RefreshFrame();
    window->Rebuild();
  }
}
