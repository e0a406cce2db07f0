// The managers' item hints: one hint at a time for all managers, shown after a pause and hidden
// after a while, on thread timers of the user-interface thread.

#include "toolkit/bars/qzBar.h"

namespace {

// Keeps one hint request for all managers at a time: ActivateHintCore records it and either has
// ShowHintNow show it at once or starts a timer that does so later. A shown hint then reuses
// gHintTimer for the wait before it is hidden. The timer procedures get no manager from the
// system, so gHintTimerManager tells them which one to call.
bool gHintRequested = false;
String gHintText;
TqzBarManager* gHintTimerManager = nullptr;
UINT_PTR gHintTimer = 0;
UINT_PTR gRecentHintTimer = 0;
bool gHintHiddenRecently = false;

bool IsHintWindowVisible() {
  TqzBarHintWindow* window = BarHintWindow();
  return window && window->HandleAllocated() && IsWindowVisible(window->GetHandle());
}

void HideHintWindow() {
  if (IsHintWindowVisible()) ShowWindow(BarHintWindow()->GetHandle(), SW_HIDE);
}

}  // namespace

bool KillHintTimer() { return KillTimerAndClear(nullptr, gHintTimer); }

bool KillRecentHintTimer() {
  if (!KillTimerAndClear(nullptr, gRecentHintTimer)) return false;
  gHintHiddenRecently = false;
  return true;
}

void TqzBarManager::ShowHintTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  // A system timer repeats until killed, so it goes first; ShowHintNow may then put the hide timer
  // in the same variable.
  KillHintTimer();
  TqzBarManager* manager = gHintTimerManager;
  if (manager && !manager->IsDestroying()) manager->ShowHintNow();
}

void TqzBarManager::HideHintTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  KillHintTimer();
  if (TqzBarManager* manager = gHintTimerManager) manager->HideHint();
}

void TqzBarManager::RecentHintTimerProc(HWND, UINT, UINT_PTR, DWORD) { KillRecentHintTimer(); }

void TqzBarManager::ActivateHint(bool AShow, const String& AHintText, TObject* AHintObject) {
  if (IsCustomizingOrDesigning() || !FShowHint || !BarHintWindow()) return;
  if (AShow && BarHintWindow()->GetScreenTipMode()) ActivateHintCore(false, "", nullptr);
  ActivateHintCore(AShow, AHintText, AHintObject);
}

void TqzBarManager::ActivateHintCore(bool AShow, const String& AHintText, TObject* AHintObject) {
  // A hide with no request standing ends here and leaves the timers and FHintObject as they are.
  if (!AShow && !gHintRequested) return;
  gHintRequested = AShow;
  gHintText = AHintText;
  // An item control asks with itself as the object: its own hint counts.
  bool wanted = AShow && (!AHintText.empty() || AHintObject);
  KillHintTimer();
  FHintObject = AHintObject;
  if (wanted) {
    if (IsHintWindowVisible() || gHintHiddenRecently) {
      ShowHintNow();
    } else {
      gHintTimerManager = this;
      gHintTimer = SetTimer(nullptr, 0, BarHintWindow()->GetShowDelay(), ShowHintTimerProc);
    }
  } else if (IsHintWindowVisible()) {
    HideHintWindow();
    if (AShow) {
      KillRecentHintTimer();
      // Raised after the kill, which would clear it. A request with a hint to show skips the pause
      // if it comes within these 400 ms.
      gHintHiddenRecently = true;
      gRecentHintTimer = SetTimer(nullptr, 0, 400, RecentHintTimerProc);
    }
  }
}

void TqzBarManager::ShowHintNow() {
  TqzBarHintWindow* window = BarHintWindow();
  bool shown = false;
  if (!gHintText.empty()) {
    shown = window->ShowHint(this, gHintText, "");
  } else if (auto* provider = dynamic_cast<IqzBarHintProvider*>(FHintObject)) {
    bool flag = false;
    String hint, shortCut;
    // A disabled item without FShowHintForDisabledItems leaves shown false, so the hint is hidden
    // below and no hide timer starts.
    if (provider->GetHintTexts(flag, hint, shortCut) && (provider->IsEnabled() || FShowHintForDisabledItems)) {
      if (!FShowShortCutInHint && !Application()->GetHintShortCuts()) shortCut.clear();
      shown = window->ShowHint(this, hint, shortCut);
    }
  }
  if (!shown) {
    HideHint();
    return;
  }
  gHintTimerManager = this;
  gHintTimer = SetTimer(nullptr, 0, window->GetHideDelay(), HideHintTimerProc);
}

// Called as a manager goes: its timers stop and its hint disappears before it leaves the list.
void ForgetManagerHints(TqzBarManager* AManager) {
  // The timers and the window are shared: a manager that was not the last to use them must not
  // stop another's hint.
  if (gHintTimerManager != AManager) return;
  KillHintTimer();
  KillRecentHintTimer();
  HideHintWindow();
  gHintTimerManager = nullptr;
  gHintRequested = false;
}
