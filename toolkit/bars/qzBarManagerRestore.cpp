// The manager's list of bars to show again: toolbars whose windows went with the windows they
// belonged to (a form re-creating its window takes the floating toolbars it owns along) come
// back where they were once there are windows for them again.

#include <algorithm>
#include <utility>

#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "vcl/Forms.h"

void TqzBarManager::StartRecordingRestorableBars() {
  if (!FRestorableBars) FRestorableBars = std::make_unique<std::vector<TqzBar*>>();
}

void TqzBarManager::RecordRestorableBar(TqzBar* ABar) {
  if (FRestorableBars && std::find(FRestorableBars->begin(), FRestorableBars->end(), ABar) == FRestorableBars->end())
    FRestorableBars->push_back(ABar);
}

void TqzBarManager::ForgetRestorableBar(TqzBar* ABar) {
  if (FRestorableBars) std::erase(*FRestorableBars, ABar);
}

void TqzBarManager::AbandonBarControl(TCustomqzBarControl* AWindow) { FAbandonedBarControls.emplace_back(AWindow); }

bool TqzBarManager::IsRestorableBar(TqzBar* ABar) const {
  return FRestorableBars && std::find(FRestorableBars->begin(), FRestorableBars->end(), ABar) != FRestorableBars->end();
}

void TqzBarManager::ShowWaitingBars(TqzDockControl* ASite) {
  RestoreRecordedBars([ASite](TqzBar* ABar) {
    return ABar->GetDockingStyle() != dsNone && ABar->GetEffectiveDockControl() == ASite;
  });
}

void TqzBarManager::RestoreBarsOfOwner() {
  for (TqzDockControl* site : GetDockSites())
    if (site->GetVisible() && !site->HandleAllocated()) site->HandleNeeded();
  RestoreRecordedBars([](TqzBar* ABar) {
    TqzDockControl* site = ABar->GetEffectiveDockControl();
    return !site || site->HandleAllocated();
  });
  if (FRestorableBars && FRestorableBars->empty()) FRestorableBars.reset();
}

void TqzBarManager::RestoreRecordedBars(const std::function<bool(TqzBar*)>& ATakes) {
  // The windows left behind go before any window is made anew (a dock site's would get a new
  // system window with the site's).
  for (const TWeakRef<TCustomqzBarControl>& window : std::exchange(FAbandonedBarControls, {})) delete window.Get();
  if (!FRestorableBars || IsDestroying()) return;
  std::vector<TqzBar*> due;
  for (auto bar = FRestorableBars->rbegin(); bar != FRestorableBars->rend(); ++bar)
    if (ATakes(*bar)) due.push_back(*bar);
  for (TqzBar* bar : due) {
    // Showing a bar may run the program's handlers, which may free others still due.
    if (std::find(FRestorableBars->begin(), FRestorableBars->end(), bar) == FRestorableBars->end()) continue;
    ForgetRestorableBar(bar);
    // The bar is shown anew, where its stored position says.
    bar->SetVisible(true);
    // A floating toolbar waits to show until its form is the active one; the form's window is only
    // being made now, so it cannot be yet: the toolbar comes back with the form it was shown with.
    TqzBarControl* window = bar->GetBarControl();
    TCustomForm* form = GetParentForm();
    if (window && window->IsFloating() && !window->GetVisible() && (!form || form->GetVisible()))
      window->SetVisible(true);
  }
}
