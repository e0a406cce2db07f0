// The bar unit's lookups between windows, controls and forms, and its key, mouse, sound and
// message-pump routines.

#include <algorithm>

#include "rtl/Math.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/editors/kvContainer.h"
#include "toolkit/foundation/kvClasses.h"
#include "toolkit/foundation/kvControls.h"
#include "user/KeyboardLayout.h"
#include "user/Sound.h"

namespace {

// Answers questions about windows, controls and forms, and wraps small key, mouse, sound, message
// and timer calls. Most lookups climb from a window handle with GetParent and map handles to
// controls with FindControl. GetParent gives a child window its parent but a top-level popup its
// owner, so this WS_CHILD test decides whether a climb stays inside one top-level window or goes
// on to the owner. The functions keep no state between calls.
bool IsChildWindow(HWND AWnd) { return (GetWindowLongPtr(AWnd, GWL_STYLE) & WS_CHILD) != 0; }

// Menu sounds by kind; the stop entry has no name, which stops a playing sound.
const char* const kBarSoundNames[] = {"MenuPopup", "MenuCommand", nullptr};
constexpr bool kBarSoundsOn = true;

// Takes and dispatches the messages of one range that are already queued; a quit request is put
// back for the loop that owns it.
void DispatchPendingMessages(UINT AFirst, UINT ALast) {
  MSG msg;
  // The peek leaves the message queued so that GetMessage takes it without ever blocking on an
  // empty queue. A quit request passes both calls whatever the range.
  while (PeekMessage(&msg, nullptr, AFirst, ALast, PM_NOREMOVE)) {
    BOOL got = GetMessage(&msg, nullptr, AFirst, ALast);
    if (got == -1) return;
    if (!got) {
      // GetMessage has consumed the quit request, so it is posted again with the same exit code.
      // Returning at once matters: another round would only fetch it again.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    DispatchMessage(&msg);
  }
}

}  // namespace

// ---- Lookups -------------------------------------------------------------------------------

TWinControl* OwnerWinControlOf(TComponent* AComponent) {
  for (TComponent* c = AComponent; c; c = c->GetOwner()) {
    if (auto* control = dynamic_cast<TWinControl*>(c)) return control;
  }
  return nullptr;
}

TWinControl* FindParentWinControlOfChild(HWND AWnd) {
  // The search starts at the parent, so a control for AWnd itself is not the answer. The top-level
  // window is still tested, in the round that reaches it, but its owner is not.
  while (AWnd && IsChildWindow(AWnd)) {
    AWnd = GetParent(AWnd);
    if (TWinControl* control = FindControl(AWnd)) return control;
  }
  return nullptr;
}

// A top-level window leads on to its owner: a popup of its own belongs to the control that made it.
TWinControl* ControlOfWindowChain(HWND AWnd) {
  for (; AWnd; AWnd = GetParent(AWnd))
    if (TWinControl* control = FindControl(AWnd)) return control;
  return nullptr;
}

TCustomForm* FormAboveControl(TWinControl* AControl, Integer AFormKind) {
  if (!AControl) return nullptr;
  HWND wnd = nullptr;
  try {
    wnd = AControl->GetHandle();
  } catch (const Exception&) {
    return nullptr;
  }
  TCustomForm* result = nullptr;
  // Kind 2 stops at the nearest form and kind 1 at the nearest MDI child form; otherwise the climb
  // goes on and the outermost form wins. For a control on form B embedded in form A, kind 2 gives
  // B and kind 0 gives A.
  while (wnd) {
    if (auto* form = dynamic_cast<TCustomForm*>(FindControl(wnd))) {
      result = form;
      if (AFormKind == 2 || (AFormKind == 1 && IsMDIChildForm(form))) break;
    }
    if (!IsChildWindow(wnd)) break;
    wnd = GetParent(wnd);
  }
  return result;
}

TCustomForm* FormOfComponent(TComponent* AComponent) { return FormAboveControl(OwnerWinControlOf(AComponent), 2); }

bool IsControlInside(TWinControl* AContainer, TControl* AControl) {
  if (!AContainer || !AControl) return false;
  auto* winControl = dynamic_cast<TWinControl*>(AControl);
  // A control without a window of its own is represented by its parent, so a label directly on the
  // container counts as inside.
  TWinControl* windowed = winControl ? winControl : AControl->GetParent();
  if (AContainer->HandleAllocated() && windowed && windowed->HandleAllocated()) {
    return windowed->GetHandle() == AContainer->GetHandle() || IsChild(AContainer->GetHandle(), windowed->GetHandle());
  }
  // Without both handles the window tree cannot be asked, so the chain of Parent controls decides.
  for (TControl* c = AControl; c; c = c->GetParent()) {
    if (c == AContainer) return true;
  }
  return false;
}

TWinControl* FindHostPopupWindow(TWinControl* AControl, bool AFollowParentBars) {
  if (!AControl || !AControl->HandleAllocated() || AControl->GetComponentState().Contains(csDestroying))
    return nullptr;
  HWND start = AControl->GetHandle();
  HWND top = start;
  for (;;) {
    // Climbs to the top-level window first; only there can an opener bar lead on to another
    // window, whose parents are then climbed in turn.
    if (IsChildWindow(top) && GetParent(top)) {
      top = GetParent(top);
      continue;
    }
    // A popup bar window leads on to the bar window that opened it, when asked.
    auto* bar = AFollowParentBars ? dynamic_cast<TCustomqzBarControl*>(FindControl(top)) : nullptr;
    TCustomqzBarControl* parentBar = bar ? bar->GetOpenerBar() : nullptr;
    if (!parentBar || !parentBar->HandleAllocated()) break;
    top = parentBar->GetHandle();
  }
  // Only a window above the control can host it, so a control that is itself the top has no host.
  if (top == start) return nullptr;
  return dynamic_cast<TkvCustomPopupWindow*>(FindControl(top));
}

bool IsMDIChildForm(TWinControl* AControl) {
  auto* form = dynamic_cast<TCustomForm*>(AControl);
  return form && !form->GetComponentState().Contains(csDesigning) && form->GetFormStyle() == fsMDIChild;
}

bool IsMDIFrameForm(TWinControl* AControl) {
  auto* form = dynamic_cast<TCustomForm*>(AControl);
  return form && !form->GetComponentState().Contains(csDesigning) && form->GetFormStyle() == fsMDIForm;
}

// The platform has no MDI client windows, so no form has an active MDI child.
HWND GetActiveMDIChildWindow() { return nullptr; }

TCustomForm* ActiveFormOfBars() {
  auto* form = dynamic_cast<TCustomForm*>(FindControl(GetActiveWindow()));
  if (!form || !IsWindowEnabledUpChain(form->GetHandle())) return nullptr;
  if (IsMDIFrameForm(form)) {
    if (auto* child = dynamic_cast<TCustomForm*>(FindControl(GetActiveMDIChildWindow()))) return child;
  }
  return form;
}

bool IsControlFormActive(TWinControl* AControl) {
  if (!AControl || !AControl->HandleAllocated()) return false;
  HWND active = GetActiveWindow();
  if (AControl->GetHandle() == active) return true;
  if (IsMDIChildForm(AControl)) {
    TForm* mainForm = Application() ? Application()->GetMainForm() : nullptr;
    // An MDI child lies inside the frame, so an active main form is not enough: the child must
    // also be the active one.
    return mainForm && mainForm->HandleAllocated() && mainForm->GetHandle() == active &&
           GetActiveMDIChildWindow() == AControl->GetHandle();
  }
  // GA_ROOT follows parents but not owners, so a control in a popup owned by the active window
  // does not count as active.
  return GetAncestor(AControl->GetHandle(), GA_ROOT) == active;
}

bool IsLoadingAsAncestor(TComponent* AComponent) {
  if (!AComponent) return false;
  TComponentState state = AComponent->GetComponentState();
  return state.Contains(csLoading) && state.Contains(csAncestor) && !state.Contains(csReading);
}

bool IsControlWindowVisible(TWinControl* AControl) {
  return AControl && AControl->HandleAllocated() && IsWindowVisible(AControl->GetHandle());
}

bool IsWindowEnabledUpChain(HWND AWnd) {
  if (!AWnd || !IsWindowEnabled(AWnd)) return false;
  // One disabled window anywhere up to the top-level window makes the answer false; owners are not
  // looked at.
  while (IsChildWindow(AWnd)) {
    AWnd = GetParent(AWnd);
    if (!AWnd) break;
    if (!IsWindowEnabled(AWnd)) return false;
  }
  return true;
}

bool IsFocusOrChildOfFocus(HWND AWnd) {
  HWND focus = GetFocus();
  if (!AWnd || !focus) return false;
  for (HWND w = AWnd; w; w = GetParent(w)) {
    if (w == focus) return true;
    // The top-level window is compared before the walk stops, so focus in a popup's owner does not
    // count.
    if (!IsChildWindow(w)) break;
  }
  return false;
}

bool IsWindowDescendantOf(HWND AWnd, HWND AAncestor) {
  if (!AWnd || !AAncestor) return false;
  // Starts above AWnd, so a window is not its own descendant. Unlike IsFocusOrChildOfFocus, this
  // walk also passes from a popup to its owner.
  for (HWND w = GetParent(AWnd); w; w = GetParent(w)) {
    if (w == AAncestor) return true;
  }
  return false;
}

HWND FindWindowAtScreenPoint(const TPoint& P) {
  HWND wnd = WindowFromPoint(P);
  while (wnd) {
    POINT client = P;
    ScreenToClient(wnd, &client);
    // This call looks at immediate children only, hence one round per level with the point
    // converted anew. Disabled children are found too, as only invisible ones are skipped.
    HWND child = ChildWindowFromPointEx(wnd, client, CWP_SKIPINVISIBLE);
    if (!child || child == wnd) break;
    wnd = child;
  }
  return wnd;
}

bool IsOtherProcessWindow(HWND AWnd) {
  if (!AWnd) return true;
  DWORD process = 0;
  GetWindowThreadProcessId(AWnd, &process);
  return process != GetCurrentProcessId();
}

void CancelModeOfActiveForm() {
  if (auto* form = dynamic_cast<TCustomForm*>(FindControl(GetActiveWindow()))) form->SendCancelMode(nullptr);
}

void ActivateTopLevelWindow(HWND AWnd) {
  while (AWnd && IsChildWindow(AWnd)) AWnd = GetParent(AWnd);
  if (AWnd) SetActiveWindow(AWnd);
}

// ---- Text, keys, mouse and sounds ----------------------------------------------------------

TShortCut ShortCutFromCharKey(Word ACharCode, LPARAM AKeyData) {
  if (ACharCode == 0) return 0;
  Integer result = ACharCode;
  if (GetKeyState(VK_SHIFT) < 0) result += scShift;
  if (GetKeyState(VK_CONTROL) < 0) result += scCtrl;
  // Bit 29 of the key data is set while Alt is held. Character 65 with Shift and Ctrl down gives
  // 65 + scShift + scCtrl.
  if (AKeyData & (1 << 29)) result += scAlt;
  return static_cast<TShortCut>(result);
}

String ShortCutHintSuffix(TShortCut AShortCut) {
  String text = ShortCutToText(AShortCut);
  return text.empty() ? String() : " (" + text + ")";
}

// Returns the 1-based position of the character after the last single marker, or 0 for none.
// "&File" gives 2, or 1 with the marker removed.
Integer AccelCharIndex(String& ACaption, bool ARemoveMarkers) {
  Integer result = 0;
  // 0-based i stands for the 1-based position i + 1; the length is read again on every step
  // because removing a marker shortens the caption (the first length would read past its end).
  for (size_t i = 0; i + 1 < ACaption.size(); ++i) {
    if (ACaption[i] != '&') continue;
    if (ARemoveMarkers)
      ACaption.erase(i, 1);
    else
      ++i;
    // A doubled marker stands for a literal ampersand and sets no position: with removal, "A&&B"
    // becomes "A&B" and the result stays 0.
    if (i < ACaption.size() && ACaption[i] != '&') result = static_cast<Integer>(i) + 1;
  }
  return result;
}

String StripAccelChars(const String& ACaption) {
  String result;
  StripAccelChar(ACaption, false, result);
  return result;
}

bool IsKeyTipChar(Word AKey) {
  UINT mapped = MapVirtualKey(AKey, MAPVK_VK_TO_CHAR);
  // Dead keys come back with the top bit set, so the upper bound rejects them; 0 means the key has
  // no character.
  if (mapped == 0 || mapped >= 0x10000 || mapped == ' ') return false;
  return IsPrintableKeyChar(static_cast<Char>(mapped));
}

bool IsButtonDownMessage(UINT AMsg) {
  switch (AMsg) {
    case WM_NCLBUTTONDOWN: case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDOWN: case WM_NCRBUTTONDBLCLK:
    // The second press of a double click arrives as a DBLCLK message instead of a DOWN one, so
    // both count.
    case WM_NCMBUTTONDOWN: case WM_NCMBUTTONDBLCLK: case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

bool IsMouseButtonDown(Integer AButtonKey, Integer ASwappedButtonKey) {
  // GetAsyncKeyState reports physical buttons, so with swapped buttons the primary one is asked
  // for as VK_RBUTTON.
  Integer key = GetSystemMetrics(SM_SWAPBUTTON) ? ASwappedButtonKey : AButtonKey;
  return GetAsyncKeyState(key) < 0;
}

bool IsPrimaryMouseButtonDown() { return IsMouseButtonDown(VK_LBUTTON, VK_RBUTTON); }

bool IsSecondaryMouseButtonDown() { return IsMouseButtonDown(VK_RBUTTON, VK_LBUTTON); }

void PlayBarSound(TqzBarSoundKind ASound) {
  // The kind indexes kBarSoundNames, so the two must keep the same order. SND_NODEFAULT keeps a
  // missing sound silent.
  if (kBarSoundsOn) PlaySoundA(kBarSoundNames[ASound], nullptr, SND_ALIAS | SND_NOWAIT | SND_NODEFAULT | SND_ASYNC);
}

void StopBarSound() { PlayBarSound(bskStop); }

void DispatchPendingMouseMessages() { DispatchPendingMessages(WM_MOUSEFIRST, WM_MOUSEWHEEL); }

void DispatchPendingPaints() { DispatchPendingMessages(WM_PAINT, WM_PAINT); }

bool DiscardPendingCharMessages(HWND AWnd) { return DrainMessages(AWnd, WM_CHAR, WM_CHAR, true); }

Integer ShowAppMessageBox(const String& AText, Integer AFlags) {
  return Application()->MessageBox(AText, Application()->GetTitle(), AFlags);
}

void EnumNamesToStringArray(const TTypeInfo* ATypeInfo, std::vector<String>& ANames) {
  ANames.clear();
  if (!ATypeInfo) return;
  // The 64-bit counter can step past the largest Integer, so the loop ends even there. For values
  // 1 to 3, the name of 2 is at index 1.
  for (Int64 v = ATypeInfo->MinValue; v <= ATypeInfo->MaxValue; ++v)
    ANames.push_back(GetEnumName(ATypeInfo, static_cast<Integer>(v)));
}

void SetElementNamesToArray(const TTypeInfo* ASetTypeInfo, std::vector<String>& ANames) {
  EnumNamesToStringArray(ASetTypeInfo ? ASetTypeInfo->CompType : nullptr, ANames);
}

String PathSeparatorText(bool ARegistry) { return ARegistry ? "\\" : "."; }

Integer BoolToTwo(bool AValue) { return AValue ? 2 : 0; }

Integer ScaleByScreenDPI(Integer AValue, Integer ABaseDPI) {
  // MulDiv rounds to the nearest integer: 5 at base 96 on a 120 DPI screen is 6.25 and gives 6.
  return MulDiv(AValue, Screen()->GetPixelsPerInch(), ABaseDPI);
}

void EnsureMinWidth(Integer& AWidth, Integer AMinWidth) { AWidth = std::max(AWidth, AMinWidth); }

TBitmap* CreateNotifyingBitmap(TNotifyEvent AOnChange) {
  auto* bitmap = new TBitmap();
  bitmap->SetOnChange(AOnChange);
  return bitmap;
}

void ReleaseObjectLinkVar(TkvObjectLink*& ALink) {
  TkvObjectLink* link = ALink;
  // The variable is cleared before the release, so code run by the release cannot find the old
  // link through it.
  ALink = nullptr;
  ReleaseObjectLink(link);
}

// ---- Windows and timers --------------------------------------------------------------------

void SetWindowZOrder(HWND AWnd, HWND AInsertAfter, bool AActivate, UINT AExtraFlags) {
  UINT flags = SWP_NOSIZE | SWP_NOMOVE | AExtraFlags;
  if (!AActivate) flags |= SWP_NOACTIVATE;
  SetWindowPos(AWnd, AInsertAfter, 0, 0, 0, 0, flags);
}

void SetWindowAlphaBlend(HWND AWnd, Byte AAlpha) {
  LONG_PTR exStyle = GetWindowLongPtr(AWnd, GWL_EXSTYLE);
  if (AAlpha < 255) {
    // The alpha call needs the layered style, so the style is set first.
    if (!(exStyle & WS_EX_LAYERED)) SetWindowLongPtr(AWnd, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    SetLayeredWindowAttributes(AWnd, 0, AAlpha, LWA_ALPHA);
  } else if (exStyle & WS_EX_LAYERED) {
    SetWindowLongPtr(AWnd, GWL_EXSTYLE, exStyle & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    // Without the layered style the window has to be painted again, frame and children included.
    RedrawWindow(AWnd, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

void ClearWindowHandle(HWND& AWnd, bool ADestroy) {
  if (ADestroy && AWnd) DestroyWindow(AWnd);
  AWnd = nullptr;
}

bool KillTimerAndClear(HWND AWnd, UINT_PTR& ATimerID) {
  // A failed KillTimer keeps the ID, so the caller can still tell that a timer is recorded; 0
  // means none.
  if (ATimerID == 0 || !KillTimer(AWnd, ATimerID)) return false;
  ATimerID = 0;
  return true;
}
