// The navigation controller: the keyboard selection, navigation mode, the key-tip wait and the key
// tips shown.

#include "toolkit/bars/qzBarNavigation.h"

#include <algorithm>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarActiveChain.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarQuickControl.h"
#include "toolkit/foundation/kvControls.h"
#include "user/Input.h"
#include "user/KeyboardLayout.h"
#include "user/WindowEffects.h"

// Turns keys into moves of the selection among bar items and into key tips typed by letter.
// WantsKey tells whether a key would be taken, and HandleKey acts on it: first for a key-tip wait,
// then for tips on screen, then by offering it to the selected node, and last by moving to a
// neighbour. A wait begun by StartKeyTipsWaiting ends in SetKeyTipContainer, which collects and
// shows the tips. One shared controller holds the selection, the wait and the active tip
// container, and ForgetNode clears what refers to a node that goes.
TAVREN_CLASS_IMPL(TqzBarNavigationController)

namespace {

TqzBarNavigationController* gController = nullptr;

// How long Alt or F10 must be held, in milliseconds, before the key tips show.
constexpr Cardinal kKeyTipWaitMs = 500;

// Compares the nodes behind the references. Two null references count as the same, so clearing a
// tip container that is already null does nothing.
bool SameNode(const TqzBarHelperRef& A, const TqzBarHelperRef& B) {
  return (A ? A->BarHelperObject() : nullptr) == (B ? B->BarHelperObject() : nullptr);
}

Integer DirectionOfArrowKey(Word AKey) {
  switch (AKey) {
    case VK_LEFT:
      return kvNavigateLeft;
    case VK_UP:
      return kvNavigateUp;
    case VK_RIGHT:
      return kvNavigateRight;
    case VK_DOWN:
      return kvNavigateDown;
  }
  return -1;
}

}  // namespace

// Null before CreateNavigationController and again after FreeNavigationController.
TqzBarNavigationController* NavigationControllerInstance() { return gController; }

void CreateNavigationController() {
  if (!gController) gController = new TqzBarNavigationController();
}

void FreeNavigationController() {
  delete gController;
  gController = nullptr;
}

TqzBarNavigationController::TqzBarNavigationController() = default;

TqzBarNavigationController::~TqzBarNavigationController() {
  // Goes first, while the active container can still supply the windows manager that hides the
  // tips.
  FreeKeyTips();
  EndKeyTipsWaiting(false);
}

// ---- Selection -------------------------------------------------------------------------------------

// With no bar window active, an open quick control still takes the keys: the arrows walk its links.
TCustomqzBarControl* TqzBarNavigationController::NavigationBarControl() {
  TCustomqzBarControl* active = ActiveBarControl();
  if (!active) return OpenQuickControl();
  // An active bar that is unusable or being customized yields null, with no fallback to an open
  // quick control.
  if (!IsActiveBarControlUsable() || active->IsCustomizing()) return nullptr;
  return active;
}

// The selected control of the navigated bar window wins. FSelectedObject answers when there is no
// such window or nothing is selected in it.
TqzBarHelperRef TqzBarNavigationController::CurrentSelection() {
  if (TCustomqzBarControl* bar = NavigationBarControl())
    if (TqzBarItemControl* control = bar->GetSelectedControl()) return BarHelperRef(control->GetAccessibilityHelper());
  return FSelectedObject;
}

TqzBarHelperRef TqzBarNavigationController::CurrentSelectionParent() {
  if (TCustomqzBarControl* bar = NavigationBarControl()) return BarHelperRef(bar->GetAccessibilityHelper());
  return FSelectedParent;
}

bool TqzBarNavigationController::IsNavigatedBarWindow(TCustomqzBarControl* AWindow) {
  return FNavigationMode && AWindow && AWindow == NavigationBarControl();
}

bool TqzBarNavigationController::IsArrowOrTabKey(Word AKey) {
  // The codes for left, up, right and down run from 37 to 40, so one range test covers them.
  // GetKeyState is negative while a key is down, which leaves Ctrl+Tab out.
  return (AKey >= VK_LEFT && AKey <= VK_DOWN) || (AKey == VK_TAB && GetKeyState(VK_CONTROL) >= 0);
}

bool TqzBarNavigationController::IsNavigationKeyForSelection(Word AKey) {
  bool result = true;
  TqzBarHelperRef parent = CurrentSelectionParent();
  if (!IsArrowOrTabKey(AKey)) {
    // With a bar or quick control active, Alt and F10 do not count as navigation keys by
    // themselves. Otherwise Alt does, and F10 does if the parent's manager uses it for the menu.
    if (ActiveBarControl() || OpenQuickControl())
      result = false;
    else if (AKey == VK_MENU)
      result = true;
    else if (AKey == VK_F10)
      result = parent && parent->OwningBarManager()->GetUseF10ForMenu();
    else
      result = false;
  }
  if (result) return true;
  TqzBarHelperRef selection = CurrentSelection();
  // A key refused so far still counts if the selected node accepts it. The parent is asked only
  // when nothing is selected.
  if (selection) return selection->AcceptsKey(AKey);
  return parent && parent->AcceptsKey(AKey);
}

bool TqzBarNavigationController::WantsKey(Word AKey) {
  if (IsNavigationKeyForSelection(AKey)) {
    TqzBarHelperRef parent = CurrentSelectionParent();
    if (parent && parent->MayEnterChildren(AKey)) return true;
  }
  if (IsWaitingForKeyTips() || AreKeyTipsShown()) return IsKeyTipKey(AKey);
  return false;
}

// True for any key-tip character, even one that no tip begins with, and for Escape while tips
// show. APrefixFound tells a real match apart, but is not needed here.
bool TqzBarNavigationController::IsKeyTipKey(Word AKey) {
  bool prefix;
  std::unique_ptr<TqzBarKeyTipInfo> exact;
  return MatchKeyTip(AKey, prefix, exact);
}

void TqzBarNavigationController::HandleKey(Word AKey, TqzBarHelperRef ASelectionParent, TqzBarHelperRef ASelection) {
  // Lets MatchKeyTip beep on a character that fits no tip; a mere query through WantsKey stays
  // silent.
  TqzBarFlagScope handling(FHandlingKey);
  bool prefix;
  std::unique_ptr<TqzBarKeyTipInfo> exact;
  if (IsWaitingForKeyTips()) {
    // Another key has come, so a timer tick that finds this flag cleared shows no tips.
    FAltPressed = false;
    if (MatchKeyTip(AKey, prefix, exact)) {
      if (prefix) {
        // Must run before the wait ends: it matches against the tips of FWaitingRoot, which
        // EndKeyTipsWaiting clears.
        TypeKeyTipChar(AKey);
        EndKeyTipsWaiting(false);
      }
      return;
    }
  }
  if (AreKeyTipsShown() && AKey != VK_ESCAPE) {
    // A tip character is used up here even without a match, and the tips stay. Any other key
    // removes them and goes on as a navigation key.
    if (MatchKeyTip(AKey, prefix, exact)) {
      if (prefix) TypeKeyTipChar(AKey);
      return;
    }
    ResetKeyTips();
  }
  if (!ASelectionParent) ASelectionParent = CurrentSelectionParent();
  if (!ASelection) ASelection = CurrentSelection();
  // With tips on screen, Escape only leaves their container; navigation mode is not ended here.
  if (AKey == VK_ESCAPE && AreKeyTipsShown()) {
    LeaveActiveKeyTipContainer();
    return;
  }
  TqzBarHelperRef target = ASelection ? ASelection : ASelectionParent;
  if (!target) return;
  Word key = AKey;
  if (AKey == VK_MENU || AKey == VK_ESCAPE || AKey == VK_F10) {
    // The node may use Escape for itself first. Alt and F10 leave navigation mode without asking
    // it.
    if (AKey == VK_ESCAPE && target->ProcessNavKey(key)) return;
    FNavigationMode = false;
    target->LoseSelection(nullptr);
    return;
  }
  if (target->ProcessNavKey(key)) return;
  TqzBarHelperRef next;
  // With nothing selected, a key the parent did not process selects the first selectable node,
  // whatever its direction.
  if (!ASelection) {
    if (ASelectionParent) next = BarHelperRef(ASelectionParent->BarHelperObject()->FirstSelectableDescendant());
  } else if (AKey == VK_TAB) {
    // The argument is true while Shift is up, so Tab and Shift+Tab go opposite ways.
    next = ASelection->AdjacentSibling(GetKeyState(VK_SHIFT) >= 0);
  } else if (Integer direction = DirectionOfArrowKey(AKey); direction >= 0) {
    next = ASelection->NeighbourInDirection(direction);
  }
  // Only Tab asks for the focus as well. Without a neighbour, next is null and the selection stays
  // where it is.
  MoveSelection(AKey == VK_TAB, next, ASelection);
}

void TqzBarNavigationController::MoveSelection(bool ASetFocus, const TqzBarHelperRef& ANew, TqzBarHelperRef AOld) {
  if (!ANew) return;
  if (!AOld) AOld = CurrentSelection();
  if (SameNode(ANew, AOld)) return;
  // The old node gives up the selection first and is told which node follows; one that is already
  // selected returned above.
  if (AOld) AOld->LoseSelection(ANew);
  ANew->BecomeSelected(ASetFocus);
}

void TqzBarNavigationController::EnterNavigation(const TqzBarHelperRef& ARoot) {
  TqzBarHelperRef object = ARoot->DefaultNavigationObject();
  if (!object) return;
  // Set only once there is something to select, and before BecomeSelected, so the node is selected
  // with the mode already on.
  FNavigationMode = true;
  object->BecomeSelected(false);
}

void TqzBarNavigationController::DeselectCurrent() {
  if (TqzBarHelperRef selected = FSelectedObject) selected->LoseSelection(nullptr);
}

void TqzBarNavigationController::ForgetNode(TqzBarAccessibilityHelper* ANode) {
  auto is = [ANode](const TqzBarHelperRef& ARef) { return ARef && ARef->BarHelperObject() == ANode; };
  if (is(FSelectedObject)) FSelectedObject = nullptr;
  // A selection cannot outlive its parent, so both references go.
  if (is(FSelectedParent)) {
    FSelectedObject = nullptr;
    FSelectedParent = nullptr;
  }
  // If the node holds the tips, all of them go. Otherwise only the tips that would run this node
  // are dropped.
  if (is(FKeyTipState.ActiveContainer)) SetKeyTipContainer(nullptr, String());
  else DropKeyTipsOf(ANode);
  // A wait for a node that goes would collect the key tips of a freed owner when it ends (a crash).
  if (is(FWaitingRoot)) ClearWait();
}

// A shown key tip runs its node: the tip of a node that goes would run a freed object when typed (a
// crash), so it leaves the list and the screen with its node.
void TqzBarNavigationController::DropKeyTipsOf(TqzBarAccessibilityHelper* ANode) {
  TqzBarKeyTipList& tips = FKeyTipState.KeyTips;
  auto runsNode = [ANode](const std::unique_ptr<TqzBarKeyTipData>& AData) {
    return AData->Info.Action.Data() == static_cast<TObject*>(ANode);
  };
  if (std::none_of(tips.begin(), tips.end(), runsNode)) return;
  TInterfacePtr<IqzBarKeyTipWindowsManager> windows;
  // The windows are hidden before the entries are erased, since each entry hides its own window.
  if (FKeyTipState.ActiveContainer && FKeyTipState.ActiveContainer->KeyTipsAvailable(windows) && windows)
    for (auto& data : tips)
      if (runsNode(data)) data->HideTipWindow(windows.Get());
  tips.erase(std::remove_if(tips.begin(), tips.end(), runsNode), tips.end());
}

// Leaving keyboard handling also leaves navigation mode: nothing is selected any more.
void TqzBarNavigationController::EndKeyboardNavigation() {
  FAltPressed = false;
  if (TqzBarHelperRef selection = CurrentSelection())
    if (TqzBarManager* manager = selection->OwningBarManager()) manager->HideHint();
  DeselectCurrent();
  // DeselectCurrent covers only FSelectedObject. The selected control of a bar window is a second
  // source of CurrentSelection and is released here.
  if (TqzBarHelperRef selection = CurrentSelection()) selection->LoseSelection(nullptr);
  FNavigationMode = false;
  ResetKeyTips();
}

// ---- Key tips --------------------------------------------------------------------------------------

void TqzBarNavigationController::ResetKeyTips() {
  EndKeyTipsWaiting(false);
  SetKeyTipContainer(nullptr, String());
}

void TqzBarNavigationController::StartKeyTipsWaiting(const TqzBarHelperRef& ARoot) {
  if (!ARoot) throw Exception("");
  // Neither tips on screen nor a wait for the same root restarts the timer, so the 500 ms run from
  // the first call.
  if (AreKeyTipsShown()) return;
  if (IsWaitingForKeyTips()) {
    if (SameNode(ARoot, FWaitingRoot)) return;
    // A wait for another root (Alt in a second form within the wait) starts anew: raising here,
    // inside the keyboard hook, would leave the old root's wait running, and its tips would show
    // over the wrong form.
    ClearWait();
  }
  FWaitingRoot = ARoot;
  FWaitTimer = std::make_unique<TkvTimer>(nullptr);
  FWaitTimer->SetInterval(kKeyTipWaitMs);
  FWaitTimer->SetOnTimer(MakeEvent<&TqzBarNavigationController::WaitTimerTick>(this));
}

void TqzBarNavigationController::WaitTimerTick(TObject*) {
  if (!FAltPressed) {
    FWaitTimer.reset();
    return;
  }
  // Held long enough, the key shows the tips; unless another program took the keyboard meanwhile
  // (a window manager's menu on Alt+Space): they would float over its menu, and the next letter
  // would run a command. The wait ends either way.
  EndKeyTipsWaiting(KeyPressedAlone(VK_MENU) || KeyPressedAlone(VK_F10));
}

void TqzBarNavigationController::ClearWait() {
  FWaitTimer.reset();
  FWaitingRoot = nullptr;
}

void TqzBarNavigationController::EndKeyTipsWaiting(bool AShow) {
  FAltPressed = false;
  // Copied because ClearWait empties FWaitingRoot before the tips are shown for it.
  TqzBarHelperRef root = FWaitingRoot;
  ClearWait();
  if (root && AShow) SetKeyTipContainer(root, String());
}

void TqzBarNavigationController::FreeKeyTips() {
  TInterfacePtr<IqzBarKeyTipWindowsManager> windows;
  if (FKeyTipState.ActiveContainer && FKeyTipState.ActiveContainer->KeyTipsAvailable(windows))
    for (auto& data : FKeyTipState.KeyTips) data->HideTipWindow(windows.Get());
  FKeyTipState.KeyTips.clear();
}

void TqzBarNavigationController::SetKeyTipContainer(const TqzBarHelperRef& AContainer, const String& ATyped) {
  if (!SameNode(AContainer, FKeyTipState.ActiveContainer)) {
    // Must come before the container changes, because FreeKeyTips asks the old one for the windows
    // manager.
    if (FKeyTipState.ActiveContainer) FreeKeyTips();
    FKeyTipState.ActiveContainer = AContainer;
    FKeyTipState.TypedText.clear();
    if (AContainer) {
      FKeyTipState.TypedText = AnsiUpperCase(ATyped);
      AContainer->BarHelperObject()->CollectKeyTips(FKeyTipState.KeyTips);
      RefreshKeyTipWindows();
    }
  } else if (AContainer && !AnsiSameText(FKeyTipState.TypedText, ATyped)) {
    // In the same container the tips are kept and only filtered again by the new text.
    FKeyTipState.TypedText = AnsiUpperCase(ATyped);
    RefreshKeyTipWindows();
  }
}

void TqzBarNavigationController::RefreshKeyTipWindows() {
  TInterfacePtr<IqzBarKeyTipWindowsManager> windows;
  if (!FKeyTipState.ActiveContainer || !FKeyTipState.ActiveContainer->KeyTipsAvailable(windows) || !windows) return;
  for (auto& data : FKeyTipState.KeyTips) {
    if (!data->Info.Visible) continue;
    // Searching at position 0 only makes this a prefix test. After "F" is typed, the tips "FA" and
    // "FB" stay and "H" is hidden.
    if (!FKeyTipState.TypedText.empty() && data->KeyTipUpperText().rfind(FKeyTipState.TypedText, 0) != 0)
      data->HideTipWindow(windows.Get());
    else
      data->ShowTipWindow(windows.Get());
  }
  windows->ShowKeyTipWindows();
}

void TqzBarNavigationController::LeaveActiveKeyTipContainer() { LeaveKeyTipContainer(FKeyTipState.ActiveContainer); }

// The result says whether the key belongs to key tips at all, APrefixFound whether some tip begins
// with the text it makes, and AExact which tip it completes.
bool TqzBarNavigationController::MatchKeyTip(Word AKey, bool& APrefixFound, std::unique_ptr<TqzBarKeyTipInfo>& AExact) {
  APrefixFound = false;
  AExact.reset();
  if (AreKeyTipsShown() && AKey == VK_ESCAPE) return true;
  if (!IsKeyTipChar(AKey)) return false;
  TqzBarKeyTipList waitingList;
  const TqzBarKeyTipList* list = &FKeyTipState.KeyTips;
  String typed = FKeyTipState.TypedText;
  if (!AreKeyTipsShown()) {
    typed.clear();
    // During a wait no tips are stored yet, so the root's tips are collected into a temporary list
    // just for this match.
    if (FWaitingRoot) FWaitingRoot->BarHelperObject()->CollectKeyTips(waitingList);
    list = &waitingList;
  }
  // With "F" typed, the A key gives "FA": the tip "FA" is then exact, while "FAB" is only a prefix
  // match.
  String candidate = typed + AnsiUpperCase(KeyToText(AKey));
  for (const auto& data : *list) {
    String text = data->KeyTipUpperText();
    if (text.rfind(candidate, 0) != 0) continue;
    APrefixFound = true;
    if (text == candidate) AExact = std::make_unique<TqzBarKeyTipInfo>(data->Info);
    // The first tip that begins with the candidate decides, so the list order matters when one tip
    // is the start of another.
    break;
  }
  if (!APrefixFound && FHandlingKey) MessageBeep(BEEP_SIMPLE);
  return true;
}

void TqzBarNavigationController::TypeKeyTipChar(Word AKey) {
  bool prefix;
  std::unique_ptr<TqzBarKeyTipInfo> exact;
  MatchKeyTip(AKey, prefix, exact);
  if (exact) {
    ClearWait();
    // AExact is a copy of the tip's data, so the action can run even if it makes the tip list go
    // away. A disabled tip uses up the key without running.
    if (exact->Enabled && exact->Action) exact->Action();
    return;
  }
  TqzBarHelperRef container = FKeyTipState.ActiveContainer;
  if (!container) {
    // A letter typed during the wait opens the root's tips at once, already filtered by that
    // letter.
    container = FWaitingRoot;
    ClearWait();
  }
  // The text grows by the character the key types, the text that matched, not by the key code read
  // as a character: the keypad's 7 would read as "g" and hide the tip "7" it just matched (a plainly
  // wrong result).
  if (container) SetKeyTipContainer(container, FKeyTipState.TypedText + AnsiUpperCase(KeyToText(AKey)));
}

String TqzBarNavigationController::KeyToText(Word AKey) {
  BYTE state[256];
  GetKeyboardState(state);
  WORD chars[2] = {0, 0};
  // ToAscii returns 1 only for a single complete character. Dead keys and keys without a character
  // give an empty string.
  if (ToAscii(AKey, MapVirtualKey(AKey, MAPVK_VK_TO_VSC), state, chars, 0) != 1) return String();
  return String(1, static_cast<char>(chars[0]));
}
