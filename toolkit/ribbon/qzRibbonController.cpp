// The ribbon's input: hot tracking, presses and clicks on its elements, holding a scroll button
// (one long step, then short repeats while the mouse stays on it), the wheel, and hints.

#include "toolkit/ribbon/qzRibbonController.h"

#include "toolkit/bars/qzBarDropDownState.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "toolkit/ribbon/qzRibbonMenus.h"
#include "toolkit/ribbon/qzRibbonStrs.h"
#include "toolkit/ribbon/qzRibbonTabGroupsPopup.h"
#include "user/Cursors.h"
#include "user/Input.h"
#include "user/Rects.h"
#include "vcl/Forms.h"

// Turns mouse, wheel and key input on the ribbon into hot and pressed elements, tab activation,
// scrolling, menus and hints. Mouse handlers hit-test the point through the ribbon's view info and
// pass the resulting kind to the setters, which store it and invalidate the old and new elements.
// Hot, pressed, scrolling and hint elements are kept apart, because a hint can outlast or precede
// the others. While a scroll button is held, a timer repeats the step and hot tracking is blocked;
// MouseUp or CancelMode must end that state. Hint texts and positions are answered from the stored
// hint element, not from a new hit test.
TAVREN_CLASS_IMPL(TqzRibbonController)

namespace {

// Delays in milliseconds, steps in units of the tab scroll offset. A press on a tab scroll button
// steps 14 at once; the first tick comes after 400 ms and later ones every 20 ms, 3 each. Held for
// a nominal 500 ms, that is 14 plus six ticks of 3, or 32 in all.
constexpr Integer kFirstScrollDelay = 400;
constexpr Integer kScrollRepeatDelay = 20;
constexpr Integer kTabScrollFirstStep = 14;
constexpr Integer kTabScrollRepeatStep = 3;

// Relies on the enum's order: the scroll kinds must stay together, from rhkTabScrollLeft to
// rhkGroupsScrollRight.
bool IsScrollKind(TqzRibbonHitKind AKind) { return AKind >= rhkTabScrollLeft && AKind <= rhkGroupsScrollRight; }

}  // namespace

TqzRibbonController::TqzRibbonController(TqzCustomRibbon* ARibbon)
    : FRibbon(ARibbon), FScrollTimer(std::make_unique<TTimer>(nullptr)) {
  // The timer must be idle until StartScrolling, as a tick has meaning only while
  // FScrollingElement is set. It has no owner component; the unique_ptr frees it.
  FScrollTimer->SetEnabled(false);
  FScrollTimer->SetOnTimer(MakeEvent<&TqzRibbonController::ScrollTimerTick>(this));
}

TqzRibbonController::~TqzRibbonController() = default;

HRESULT TqzRibbonController::QueryInterface(const TInterfaceId& IID, void** Obj) {
  return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
}

// ---- Hints -----------------------------------------------------------------------------------

bool TqzRibbonController::CanHaveHint(TqzRibbonHitKind AKind) {
  // Tells by kind alone whether a hint is possible; HasHint then checks the current state. The
  // range test needs the help button and the window buttons to stay at the end of the enum.
  return AKind == rhkTab || AKind == rhkApplicationButton || AKind >= rhkHelpButton;
}

bool TqzRibbonController::HasHint(TqzRibbonHitKind AKind) {
  if (!CanHaveHint(AKind)) return false;
  switch (AKind) {
    // A tab's hint only repeats its caption, so it is offered only when the tabs are truncated.
    case rhkTab: return FRibbon->GetViewInfo()->GetTabsViewInfo()->GetTruncated() && FHintTab;
    case rhkApplicationButton:
      return FRibbon->GetApplicationButton()->GetScreenTip() && !FRibbon->IsApplicationMenuOpen();
    case rhkHelpButton: return FRibbon->GetHelpButtonScreenTip() != nullptr;
    default: return true;
  }
}

bool TqzRibbonController::GetHintTexts(bool& AFlag, String& AHint, String& AShortCut) {
  AFlag = false;
  AHint.clear();
  AShortCut.clear();
  // The out parameters are already reset, so a caller that gets false sees empty texts. Past this
  // test FHintTab and the screen tips used below are not nil.
  if (!HasHint(FHintElement)) return false;
  auto firstBand = [](TqzBarScreenTip* ATip) { return ATip ? ATip->GetHeader()->GetText() : String(); };
  switch (FHintElement) {
    case rhkTab: AHint = FHintTab->GetCaption(); break;
    case rhkApplicationButton: AHint = firstBand(FRibbon->GetApplicationButton()->GetScreenTip()); break;
    case rhkHelpButton: AHint = firstBand(FRibbon->GetHelpButtonScreenTip()); break;
    case rhkMDIMinimize: AHint = ResourceStringText(sqzRibbonMinimizeWindow); break;
    case rhkMDIRestore: AHint = ResourceStringText(sqzRibbonRestoreWindow); break;
    case rhkMDIClose: AHint = ResourceStringText(sqzRibbonCloseWindow); break;
    default: break;
  }
  return true;
}

// The application and help buttons show their screen tips; tabs and the MDI buttons a plain hint.
TqzBarCustomHintViewInfo* TqzRibbonController::CreateHintViewInfo(const String& AHint, const String& AShortCut) {
  TqzBarScreenTip* tip = FHintElement == rhkApplicationButton ? FRibbon->GetApplicationButton()->GetScreenTip()
                         : FHintElement == rhkHelpButton      ? FRibbon->GetHelpButtonScreenTip()
                                                              : nullptr;
  return ::CreateHintViewInfo(FRibbon->IsBarManagerValid() ? FRibbon->GetBarManager() : nullptr, AHint, AShortCut,
                              FRibbon->GetGroupsPainter(), tip);
}

void TqzRibbonController::GetHintPosition(const TPoint& ACursorPos, Integer AWindowHeight, TPoint& APos) {
  if (FHintElement != rhkApplicationButton) {
    APos = TPoint(ACursorPos.X, ACursorPos.Y + 20);
    return;
  }
  const TRect& button = FRibbon->GetViewInfo()->GetApplicationButtonRect();
  APos = FRibbon->ClientToScreen(TPoint(button.Left, button.Bottom));
  const TRect work = MonitorWorkAreaOf(FRibbon->GetHandle());
  // The hint goes below the button unless the work area leaves too little room. With the work area
  // ending at 1040, the button's bottom at 1000 and a hint 60 high, only 40 remain, so the hint is
  // placed to end at the ribbon's top edge instead.
  if (work.Bottom - APos.Y < AWindowHeight) {
    APos = FRibbon->ClientToScreen(TPoint(button.Left, 0));
    APos.Y -= AWindowHeight;
  }
}

void TqzRibbonController::UpdateHint(const TqzRibbonHitInfo& AHit) {
  if (FRibbon->IsLocked() || !FRibbon->IsBarManagerValid()) return;
  // The tab is compared as well as the kind, so moving from one tab to the next renews the hint,
  // while moving within one tab does not restart it.
  if (AHit.Kind == FHintElement && AHit.Tab == FHintTab) return;
  const TqzRibbonHitKind old = FHintElement;
  // Both fields are set before ActivateHint, because GetHintTexts, CreateHintViewInfo and
  // GetHintPosition answer from them.
  FHintElement = AHit.Kind;
  FHintTab = AHit.Kind == rhkTab ? AHit.Tab : nullptr;
  if (CanHaveHint(FHintElement))
    FRibbon->GetBarManager()->ActivateHint(true, "", this);
  else if (CanHaveHint(old))
    HideHint();
}

// Hides the window but keeps the hint element, so UpdateHint does not bring the hint back while
// the mouse stays on the same element.
void TqzRibbonController::HideHint() {
  if (FRibbon->IsBarManagerValid()) FRibbon->GetBarManager()->HideHint();
}

// Unlike HideHint this also forgets the element, so the next tracked move over it can activate the
// hint again.
void TqzRibbonController::DropHintElement() {
  FHintElement = rhkNone;
  FHintTab = nullptr;
  HideHint();
}

bool TqzRibbonController::IsTrackingBlocked() {
  // A held scroll button blocks tracking, so the hot element does not change while the mouse
  // wanders off it.
  if (!FRibbon->IsBarManagerValid() || FRibbon->IsDesignTime() || FScrollingElement != rhkNone) return true;
  // The groups popup of a minimized ribbon may hold the activation while the mouse is on the tabs.
  TqzRibbonTabGroupsPopupWindow* popup = FRibbon->GetTabGroupsPopup();
  const bool active = IsControlFormActive(FRibbon) || (popup && IsControlFormActive(popup));
  return !active || IsOtherPopupOpen(nullptr, false);
}

// ---- Elements --------------------------------------------------------------------------------

void TqzRibbonController::InvalidateElement(TqzRibbonHitKind AKind) {
  if (!FRibbon->HandleAllocated()) return;
  TqzRibbonViewInfo* info = FRibbon->GetViewInfo();
  if (IsScrollKind(AKind)) {
    TRect row = info->GetTabsViewInfo()->GetBounds();
    InvalidateRect(FRibbon->GetHandle(), &row, false);
    FRibbon->GetGroupsSite()->GetViewInfo()->Invalidate();
  } else if (AKind >= rhkHelpButton) {
    // One rectangle spans the three window buttons, from the left top of button 0 to the right
    // bottom of button 2, so it needs them laid out in that order.
    TRect mdi{info->GetMDIButtonBounds(0).Left, info->GetMDIButtonBounds(0).Top, info->GetMDIButtonBounds(2).Right,
              info->GetMDIButtonBounds(2).Bottom};
    InvalidateRect(FRibbon->GetHandle(), &mdi, false);
    TRect help = info->GetHelpButtonBounds();
    InvalidateRect(FRibbon->GetHandle(), &help, false);
  }
}

void TqzRibbonController::SetHotElement(TqzRibbonHitKind AKind) {
  if (AKind == FHotElement) return;
  const TqzRibbonHitKind old = FHotElement;
  FHotElement = AKind;
  if (FRibbon->GetViewInfo()->IsApplicationButtonShown(false) && !FRibbon->IsApplicationMenuOpen())
    FRibbon->SetApplicationButtonState(0);
  InvalidateElement(old);
  InvalidateElement(AKind);
}

void TqzRibbonController::SetPressedElement(TqzRibbonHitKind AKind) {
  if (AKind == FPressedElement) return;
  const TqzRibbonHitKind old = FPressedElement;
  FPressedElement = AKind;
  // The capture brings the button release to the ribbon even when the mouse has left it; MouseUp
  // gives it back.
  if (AKind > rhkApplicationButton && FRibbon->HandleAllocated()) SetCapture(FRibbon->GetHandle());
  InvalidateElement(old);
  InvalidateElement(AKind);
}

// ---- Mouse -----------------------------------------------------------------------------------

void TqzRibbonController::MouseMove(TShiftState, Integer X, Integer Y) {
  const TqzRibbonHitInfo hit = FRibbon->GetViewInfo()->HitTest(X, Y);
  if (FRibbon->GetViewInfo()->IsApplicationButtonShown(false)) {
    // The application button's state is set before the tracking test, so it stays pressed while
    // its menu is open, even though tracking may be blocked then.
    if (FRibbon->IsApplicationMenuOpening() || FRibbon->IsApplicationMenuOpen())
      FRibbon->SetApplicationButtonState(2);
    else
      FRibbon->SetApplicationButtonState(hit.Kind == rhkApplicationButton ? 1 : 0);
  }
  if (IsTrackingBlocked()) return;
  FRibbon->SetHotObject(hit.Kind == rhkTab ? hit.Tab : nullptr);
  SetHotElement(hit.Kind);
  UpdateHint(hit);
}

void TqzRibbonController::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  HideHint();
  // An open application menu is closed before the press is handled, and only if its window is
  // visible.
  if (FRibbon->IsApplicationMenuOpen())
    if (TqzBarApplicationMenu* menu = FRibbon->GetApplicationButton()->GetMenu())
      if (TqzBarSubMenuControl* window = menu->GetMenuControl(); window && IsWindowVisible(window->GetHandle()))
        window->CloseOnce();
  const TqzRibbonHitInfo hit = FRibbon->GetViewInfo()->HitTest(X, Y);
  if (hit.Kind == rhkTab) {
    // The first click of a double click has made the tab active, so the second finds it active and
    // toggles the minimized state. A double press on another tab is handled as an ordinary one.
    if (!FRibbon->IsDesignTime() && Shift.Contains(ssDouble) && hit.Tab == FRibbon->GetActiveTab())
      FRibbon->SetShowTabGroups(!FRibbon->GetShowTabGroups());
    else
      TabMouseDown(hit.Tab, Button, Shift);
  } else if (hit.Kind == rhkApplicationButton && Button == mbLeft) {
    if (Shift.Contains(ssDouble)) {
      // Returns right after Close, without recording a pressed element on a ribbon whose form is
      // closing.
      if (TCustomForm* form = GetParentForm(FRibbon)) form->Close();
      return;
    }
    // When the menu was shown the press ends here and no pressed element is set; otherwise it is
    // recorded below like other left presses.
    if (FRibbon->ShowApplicationMenu()) return;
  } else if (IsScrollKind(hit.Kind) && Button == mbLeft) {
    StartScrolling(hit.Kind);
  } else if (Button == mbRight && !FRibbon->IsDesignTime()) {
    // The tab row and a quick access strip below the ribbon offer the ribbon's context menu.
    TqzRibbonViewInfo* info = FRibbon->GetViewInfo();
    const POINT p{X, Y};
    const TRect tabs = info->GetTabsViewInfo()->GetBounds();
    const TRect quick = info->GetQuickAccessToolbarBounds();
    const bool quickBelow = FRibbon->IsQuickAccessToolbarValid() &&
                            FRibbon->GetQuickAccessToolbar()->GetPosition() == qtpBelowRibbon;
    if (PtInRect(&tabs, p) || (quickBelow && PtInRect(&quick, p))) FRibbon->ShowCustomizePopup();
  }
  if (Button == mbLeft) SetPressedElement(hit.Kind);
}

void TqzRibbonController::TabMouseDown(TqzRibbonTab* ATab, TMouseButton Button, TShiftState Shift) {
  // At design time a press with any button only selects the tab, and opens neither the menu nor
  // the groups popup.
  if (FRibbon->IsDesignTime()) {
    if (FRibbon->IsBarManagerValid()) FRibbon->SetActiveTab(ATab);
    return;
  }
  if (Button == mbRight) {
    FRibbon->ShowCustomizePopup();
    return;
  }
  if (Button != mbLeft) return;
  FRibbon->SetActiveTab(ATab);
  // A press that has just closed the groups popup on this tab does not open it again.
  TqzRibbonTabGroupsPopupWindow* popup = FRibbon->GetTabGroupsPopup();
  // TakeOwnerClick is asked on each left press that finds a popup, before the other conditions, so
  // it is not skipped when the groups are shown or the press is a double one.
  const bool closedByThisPress = popup && popup->TakeOwnerClick();
  if (!Shift.Contains(ssDouble) && !FRibbon->GetShowTabGroups() && !closedByThisPress) FRibbon->ShowTabGroupsPopup();
}

void TqzRibbonController::MouseUp(TMouseButton Button, TShiftState, Integer X, Integer Y) {
  // Releasing any button ends scrolling, not only the left one that started it.
  StopScrolling();
  if (Button != mbLeft) return;
  if (GetCapture() == FRibbon->GetHandle()) ReleaseCapture();
  if (FRibbon->GetViewInfo()->IsApplicationButtonShown(false)) FRibbon->SetApplicationMenuOpening(false);
  // The click must be tested before the pressed element is reset, since ClickAt compares against
  // it.
  ClickAt(X, Y);
  SetPressedElement(rhkNone);
}

// The platform has no MDI children, so of the buttons a click reaches only the help button.
void TqzRibbonController::ClickAt(Integer X, Integer Y) {
  const TqzRibbonHitInfo hit = FRibbon->GetViewInfo()->HitTest(X, Y);
  // Press and release must hit the same kind of element; pressing the help button and releasing
  // elsewhere does nothing.
  if (hit.Kind != FPressedElement) return;
  if (hit.Kind == rhkHelpButton) FRibbon->DoHelpButtonClick();
}

void TqzRibbonController::MouseLeave() {
  if (CanHaveHint(FHintElement)) DropHintElement();
  FRibbon->SetHotObject(nullptr);
  SetHotElement(rhkNone);
}

// Ends a hold that will get no button release, so the timer does not go on scrolling and tracking
// is unblocked.
void TqzRibbonController::CancelMode() {
  FRibbon->SetHotObject(nullptr);
  StopScrolling();
  DropHintElement();
}

void TqzRibbonController::KeyDown(Word&, TShiftState) { HideHint(); }

// ---- Scrolling -------------------------------------------------------------------------------

void TqzRibbonController::StartScrolling(TqzRibbonHitKind AKind) {
  if (!IsScrollKind(AKind)) return;
  FScrollingElement = AKind;
  // Set anew on each press, because the ticks of the last hold left the short repeat delay in the
  // timer. The element is stored first since ScrollStep reads its direction from it.
  FScrollTimer->SetInterval(kFirstScrollDelay);
  ScrollStep(false);
  FScrollTimer->SetEnabled(true);
}

void TqzRibbonController::ScrollTimerTick(TObject*) {
  FScrollTimer->SetInterval(kScrollRepeatDelay);
  TPoint p;
  GetCursorPos(&p);
  p = FRibbon->ScreenToClient(p);
  // Off the button the tick does nothing, but the timer keeps running, so scrolling resumes when
  // the mouse comes back with the button still down.
  if (FRibbon->GetViewInfo()->HitTest(p.X, p.Y).Kind == FScrollingElement) ScrollStep(true);
}

// The groups scroll with the active tab's groups dock control, over the width the groups have.
void TqzRibbonController::ScrollStep(bool ARepeat) {
  DropHintElement();
  TqzRibbonTabsViewInfo* tabs = FRibbon->GetViewInfo()->GetTabsViewInfo();
  // The step sizes apply to the tab row only. From an offset of 20, a first step left asks for 6
  // and the next repeat for 3. The groups get just a direction and the available width, and
  // without an active tab nothing scrolls.
  const Integer step = ARepeat ? kTabScrollRepeatStep : kTabScrollFirstStep;
  if (FScrollingElement == rhkTabScrollLeft) {
    tabs->SetScrollOffset(tabs->GetScrollOffset() - step);
  } else if (FScrollingElement == rhkTabScrollRight) {
    tabs->SetScrollOffset(tabs->GetScrollOffset() + step);
  } else if (TqzRibbonTab* active = FRibbon->GetActiveTab()) {
    TqzRibbonGroupsDockControl* dock = active->GetDockControl();
    dock->GetViewInfo()->ScrollStep(FScrollingElement == rhkGroupsScrollRight, dock->AvailableWidth());
  }
}

void TqzRibbonController::StopScrolling() {
  // The old element is kept for repainting after the field is cleared. MouseUp calls this even
  // when nothing scrolls, and then nothing is invalidated.
  const TqzRibbonHitKind old = FScrollingElement;
  FScrollingElement = rhkNone;
  FScrollTimer->SetEnabled(false);
  if (old != rhkNone) InvalidateElement(old);
}

// ---- Wheel -----------------------------------------------------------------------------------

bool TqzRibbonController::ActivateNeighbourTab(Integer ADirection) {
  if (!FRibbon->CanSwitchTabsByWheel()) return false;
  TqzRibbonTab* active = FRibbon->GetActiveTab();
  const Integer count = FRibbon->VisibleTabCount();
  if (count == 0) return false;
  TqzRibbonTab* next;
  // Without a visible active tab the wheel enters from the end it moves away from: with five
  // visible tabs, down picks index 0 and up index 4.
  if (!active || !active->GetVisible())
    next = FRibbon->VisibleTab(ADirection > 0 ? 0 : count - 1);
  else
    next = FRibbon->VisibleTab(active->GetVisibleIndex() + ADirection);
  // There is no wrapping: past the first or last tab the index has no tab, and the result false
  // says that nothing was switched.
  if (!next) return false;
  FRibbon->SetActiveTab(next);
  return true;
}

// Wheel down moves to the next higher visible index, wheel up to the next lower; shift state and
// position play no part.
bool TqzRibbonController::WheelDown(TShiftState, const TPoint&) { return ActivateNeighbourTab(1); }

bool TqzRibbonController::WheelUp(TShiftState, const TPoint&) { return ActivateNeighbourTab(-1); }
