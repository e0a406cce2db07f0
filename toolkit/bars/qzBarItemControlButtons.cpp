// Button controls: the button-like base and the control of a TqzBarButton link.

#include "toolkit/bars/qzBarItemControlButtons.h"

#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/foundation/qzOffice11.h"
#include "vcl/Menus.h"

TAVREN_CLASS_IMPL(TqzBarButtonLikeControlDrawParams)
TAVREN_CLASS_IMPL(TqzBarButtonLikeControl)
TAVREN_CLASS_IMPL(TqzBarButtonControl)
TAVREN_CLASS_IMPL(TqzBarApplicationMenuButtonControlDrawParams)
TAVREN_CLASS_IMPL(TqzBarApplicationMenuButtonControl)

// ---- Button-like -------------------------------------------------------------------------------

namespace {

// The one control of the program whose drop-down waits to open, and the one whose drop-down
// waits to close, with their thread timers.
constexpr UINT kDropDownDelay = 400;
TqzBarButtonLikeControl* gPendingOpen = nullptr;
UINT_PTR gOpenTimer = 0;
TqzBarButtonLikeControl* gPendingClose = nullptr;
UINT_PTR gCloseTimer = 0;

void CancelPendingOpen() {
  if (gOpenTimer) KillTimer(nullptr, gOpenTimer);
  gOpenTimer = 0;
  gPendingOpen = nullptr;
}

void CancelPendingClose() {
  if (gCloseTimer) KillTimer(nullptr, gCloseTimer);
  gCloseTimer = 0;
  gPendingClose = nullptr;
}

// The wait ends before the control runs, so a control that waits again from there keeps its
// new timer (ended after, the new wait would be killed at once and the drop-down never open).
void OpenTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  TqzBarButtonLikeControl* control = gPendingOpen;
  CancelPendingOpen();
  if (control) control->Activate(true);
}

void CloseTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  TqzBarButtonLikeControl* control = gPendingClose;
  CancelPendingClose();
  if (control) control->Deactivate(true);
}

}  // namespace

TqzBarButtonLikeControl::~TqzBarButtonLikeControl() {
  if (gPendingOpen == this) CancelPendingOpen();
  if (gPendingClose == this) CancelPendingClose();
}

void TqzBarButtonLikeControl::Activate(bool AByMouse) {
  if (IsDroppedDown()) {
    // Back on its control before the wait ran out: the drop-down stays.
    if (gPendingOpen == this) CancelPendingOpen();
    if (gPendingClose == this) CancelPendingClose();
    return;
  }
  inherited::Activate(AByMouse);
  if (!HasDropDown() || !IsActionable()) return;
  bool openNow = AByMouse;
  TCustomqzBarControl* parent = GetParent();
  if (IsInToolbarWindow()) {
    if (!parent->IsCustomizing() && !parent->GetKeptDown()) return;
    openNow = true;
  }
  TqzBarManager* manager = GetBarManager();
  if (openNow || (manager && manager->IsCustomizingOrDesigning())) {
    if (TqzBarButtonLikeControl* closing = gPendingClose) {
      CancelPendingClose();
      TkvObjectLink* self = LinkToObject(this);
      closing->Deactivate(true);
      const bool alive = self->Ref != nullptr;
      ReleaseObjectLink(self);
      if (!alive) return;
    }
    OpenDropDown(true);
    return;
  }
  if (gPendingClose == this) CancelPendingClose();
  CancelPendingOpen();
  gPendingOpen = this;
  gOpenTimer = SetTimer(nullptr, 0, kDropDownDelay, OpenTimerProc);
}

void TqzBarButtonLikeControl::Deactivate(bool AFlag) {
  TCustomqzBarControl* parent = GetParent();
  TqzBarManager* manager = GetBarManager();
  if (AFlag || !parent || IsInToolbarWindow() || parent->IsDestroying() ||
      (manager && manager->IsCustomizingOrDesigning())) {
    inherited::Deactivate(AFlag);
    CloseUp(GetChildMenu() != nullptr);
    return;
  }
  if (gPendingOpen == this) CancelPendingOpen();
  if (IsDroppedDown()) {
    CancelPendingClose();
    gPendingClose = this;
    gCloseTimer = SetTimer(nullptr, 0, kDropDownDelay, CloseTimerProc);
  }
}

void TqzBarButtonLikeControl::CloseUp(bool AClose) {
  if (gPendingOpen == this) CancelPendingOpen();
  if (gPendingClose == this) CancelPendingClose();
  if (AClose)
    if (TqzBarSubMenuControl* window = GetChildMenu()) window->Dismiss();
  Repaint();
}

TClassOf<TqzBarItemControlDrawParams> TqzBarButtonLikeControl::DrawParamsClass() {
  return TqzBarButtonLikeControlDrawParams::ClassInfo();
}

void TqzBarButtonLikeControl::FillDrawParams(bool ARefresh) {
  inherited::FillDrawParams(ARefresh);
  TqzBarButtonLikeControlDrawParams* params = ButtonParams();
  if (ARefresh) {
    params->GroupPlaceCopy = GetViewInfo() ? GetViewInfo()->GetActualGroupPlace() : 0;
    params->HotLookB = LookFlagB();
    params->HotLookA = LookFlagA();
    params->GrayGlyphLook = DrawsGlyphGray();
  }
  params->ButtonSize = TSize(GetDropArrowWidth(), GetParent() ? GetParent()->GetMenuArrowHeight() : 4);
}

void TqzBarButtonLikeControl::DrawInRect(const TRect& R, Byte) { Painter()->DrawButtonItem(GetDrawParams(), R); }

// A second press on a button whose drop-down is open closes it.
void TqzBarButtonLikeControl::SelectInBar(bool ASelected, bool& AHandled) {
  if (!ASelected) {
    inherited::SelectInBar(ASelected, AHandled);
    return;
  }
  TCustomqzBarControl* parent = GetParent();
  if (!parent || !parent->GetKeptDown() || !IsDroppedDown()) return;
  // The press is spent on closing: it opens nothing again.
  AHandled = true;
  parent->ClearSelection();
}

Integer TqzBarButtonLikeControl::GetDropArrowWidth() {
  if (auto* menu = dynamic_cast<TqzBarSubMenuControl*>(GetParent())) return menu->GetButtonArrowWidth();
  return Painter()->SplitArrowWidth(GetBarManager());
}

bool TqzBarButtonLikeControl::IsActionable() {
  TqzBarManager* manager = GetBarManager();
  return IsEnabled() || (manager && manager->IsDesigning());
}

void TqzBarButtonLikeControl::ActivateByKey(bool) {
  if (GetParent()) GetParent()->SetKeptDown(true);
}

bool TqzBarButtonLikeControl::WantsKey(Word AKey) {
  if (inherited::WantsKey(AKey)) return true;
  if (!HasDropDown()) return false;
  if (dynamic_cast<TqzBarSubMenuControl*>(GetParent())) return AKey == VK_RIGHT;
  return AKey == VK_UP || AKey == VK_DOWN;
}

void TqzBarButtonLikeControl::KeyDown(Word& AKey, TShiftState) {
  if (!WantsKey(AKey) || !IsEnabled()) return;
  AKey = 0;
  ActivateByKey(false);
}

bool TqzBarButtonLikeControl::LookFlagA() { return Painter()->ClassRef()->ArrowUsesTextColor(GetDrawParams()); }

bool TqzBarButtonLikeControl::LookFlagB() { return Painter()->ButtonItemHeightExtra(this) != 0; }

// ---- Button ------------------------------------------------------------------------------------

TqzBarButton* TqzBarButtonControl::GetButton() const { return dynamic_cast<TqzBarButton*>(GetItem()); }

TqzBarPaintStyle TqzBarButtonControl::GetPaintStyle() {
  TqzBarPaintStyle style = GetLink() ? GetLink()->GetPaintStyle() : psStandard;
  if (style == psStandard && IsInToolbarWindow()) AdjustPaintStyle(style);
  return style;
}

void TqzBarButtonControl::AdjustPaintStyle(TqzBarPaintStyle& AStyle) {
  if (!HasImage(GetViewSize())) AStyle = psCaption;
}

TqzBarButtonControl::~TqzBarButtonControl() {
  if (TqzBarSubMenuControl* window = FDroppedDown ? GetChildMenu() : nullptr) {
    window->SetOpenerControl(nullptr);
    window->Dismiss();
  }
}

// Only while this control opened it: one menu serves every link of the item, and a button of
// another bar that goes, or closes up, must not close the menu the user is working in.
TqzBarSubMenuControl* TqzBarButtonControl::GetDropDownWindow() const {
  TqzBarButton* button = GetButton();
  TqzBarSubMenuControl* window = button && button->GetDropDownMenu() ? button->GetDropDownMenu()->GetMenuControl() : nullptr;
  return window && window->GetOpenerControl() == this ? window : nullptr;
}

void TqzBarButtonControl::DropDownMenu(bool AByMouse) {
  TqzBarButton* button = GetButton();
  TCustomqzBarControl* parent = GetParent();
  if (IsDroppedDown() || !IsEnabled() || !button || !button->GetDropDownEnabled() || !button->GetDropDownMenu() ||
      !parent || !parent->HandleAllocated())
    return;
  FDroppedDown = true;
  // The window takes the keyboard with this control selected, however the drop-down was asked for
  // (a press has done so already): the menu then hangs in the active chain from its opener.
  TkvObjectLink* self = LinkToObject(this);
  parent->SelectControlFocused(this);
  bool alive = self->Ref != nullptr;
  if (!alive || !IsLiveBarControl(parent)) {
    ReleaseObjectLink(self);
    return;
  }
  Repaint();
  TRect r = GetItemRect();
  TPoint at(r.Left, r.Bottom);
  if (GetPaintType() == qzPaintMenu)
    at = TPoint(r.Right, r.Top - parent->PopupTopOffset());
  else if (parent->IsVertical())
    at = TPoint(r.Right, r.Top);
  at = parent->ClientToScreen(at);
  button->DropDown(this, at.X, at.Y, AByMouse);
  alive = self->Ref != nullptr;
  ReleaseObjectLink(self);
  if (!alive) return;
  // The menu may refuse to open (it is open elsewhere already): the button shows closed again; left
  // dropped down, it could never open again.
  // Once it is open, the looks that draw the button joined to it show that.
  if (!GetChildMenu()) {
    FDroppedDown = false;
    Repaint();
  } else if (Painter()->ClassRef()->ClicksRepaintWholeButton()) {
    Repaint();
  }
}

void TqzBarButtonControl::DropDownClosed() {
  FDroppedDown = false;
  Repaint();
}

void TqzBarButtonControl::CloseUp(bool AClose) {
  inherited::CloseUp(AClose);
  FDroppedDown = false;
}

void TqzBarButtonControl::ActivateByKey(bool AFlag) {
  inherited::ActivateByKey(AFlag);
  DropDownMenu(AFlag);
}

void TqzBarButtonControl::SelectInBar(bool ASelected, bool& AHandled) {
  TCustomqzBarControl* parent = GetParent();
  if (ASelected && parent && parent->GetKeptDown() && IsDroppedDown() && GetHotPart() == 0) {
    if (parent->KindFlags() & qzKindSplitPressClears) parent->ClearSelection();
    parent->SetSelectedControl(this);
    return;
  }
  inherited::SelectInBar(ASelected, AHandled);
}

void TqzBarButtonControl::UserActivate(bool AByMouse) {
  TCustomqzBarControl* parent = GetParent();
  bool toolbar = IsInToolbarWindow();
  if (toolbar && !parent->GetKeptDown()) return;
  // A press on the arrow part opens the drop-down at once (a drop-down waiting to close elsewhere
  // closes first). The press is the one being handled: a quick click may have let the button go
  // already.
  if (HasDropDown() && AByMouse && GetHotPart() == 1) {
    Activate(true);
    return;
  }
  if (toolbar || HasDropDown()) Repaint();
}

void TqzBarButtonControl::DoClick(bool AByMouse) {
  // A mouse click on the arrow part of a split button, or outside the parts, runs nothing; a key
  // clicks the button wherever the mouse rests.
  if (AByMouse && GetHotPart() != 0) return;
  // The check styles' Down toggles in the item's own click, which the inherited click runs;
  // toggled here as well, it would come back to where it was.
  Deactivate(true);
  inherited::DoClick(AByMouse);
}

bool TqzBarButtonControl::IsDrawnSelected() {
  return (IsSelected() && !(GetParent() && GetParent()->IsCustomizing())) || GetClickState();
}

Byte TqzBarButtonControl::GetViewStructure() {
  if (GetViewInfo() && GetViewInfo()->GetViewLevel() == ivlSmallIcon) return qzContentIcon;
  return inherited::GetViewStructure();
}

Byte TqzBarButtonControl::GetContentKind() {
  bool menu = GetPaintType() == qzPaintMenu;
  switch (GetPaintStyle()) {
    case psStandard:
      if (menu) return qzContentIcon | qzContentText;
      return HasImage(GetViewSize()) ? qzContentIcon : qzContentText;
    case psCaption:
      return qzContentText;
    case psCaptionInMenu:
      return menu ? qzContentText : qzContentIcon;
    default:
      return qzContentIcon | qzContentText;
  }
}

Integer TqzBarButtonControl::GetPartCount() { return GetDrawParams()->HasDropDownPart ? 2 : 1; }

void TqzBarButtonControl::FillDrawParams(bool ARefresh) {
  inherited::FillDrawParams(ARefresh);
  if (!ARefresh) return;
  TqzBarButtonLikeControlDrawParams* params = ButtonParams();
  TqzBarButton* button = GetButton();
  params->ShortCutText = ShortCutOf() ? ShortCutToText(ShortCutOf()) : String();
  params->PressedLook = PressedLookNow();
  params->DownLook = button && button->GetDown();
  params->PushedLook = params->PressedLook;
  params->DropDownOpen = FDroppedDown;
  params->OpenLook = Painter()->ClassRef()->IsFlat() && IsDroppedDown();
  params->ButtonLook = true;
  params->DropDownEnabledLook = button && button->GetDropDownEnabled();
  params->SpecialLookCopy = SpecialLook();
  params->LoweredLook = button && button->GetLowered();
}

void TqzBarButtonControl::CalcPartRects() {
  inherited::CalcPartRects();
  std::vector<TRect> parts = GetPartRects();
  Painter()->CalcButtonPartRects(GetDrawParams(), GetItemRect(), parts);
  SetPartRects(parts);
}

Integer TqzBarButtonControl::GetHeight() {
  Integer h = inherited::GetHeight();
  TqzBarButton* button = GetButton();
  if (button && button->GetLowered()) h += 2 * Painter()->ClassRef()->ButtonBorderWidth(this);
  return h;
}

Integer TqzBarButtonControl::GetWidth() {
  Integer w = inherited::GetWidth();
  Painter()->AddButtonExtraWidth(GetDrawParams(), w);
  TqzBarButton* button = GetButton();
  if (button && button->GetLowered()) w += 2 * Painter()->ClassRef()->ButtonBorderWidth(this);
  return w;
}

Integer TqzBarButtonControl::NormalHeight() {
  Integer h = inherited::NormalHeight();
  if (GetDrawParams()->ContentParts & qzContentText) h = std::max(h, RotatedExtent().cy);
  return h;
}

bool TqzBarButtonControl::CountsUse() {
  TqzBarButton* button = GetButton();
  return IsInToolbarWindow() || (button && button->GetCloseSubMenuOnClick());
}

bool TqzBarButtonControl::HasDropDown() {
  TqzBarButton* button = GetButton();
  return button && (button->GetButtonStyle() == bsDropDown || button->GetButtonStyle() == bsCheckedDropDown);
}

bool TqzBarButtonControl::PressedLookNow() {
  TqzBarButton* button = GetButton();
  bool check = button && (button->GetButtonStyle() == bsChecked || button->GetButtonStyle() == bsCheckedDropDown);
  return (IsDrawnSelected() && IsPressedUnderMouse() && GetHotPart() == 0) || (GetClickState() && !check);
}

bool TqzBarButtonControl::LookFlagA() { return !LookFlagB() || inherited::LookFlagA(); }

bool TqzBarButtonControl::LookFlagB() {
  TqzBarPainterClass painter = Painter()->ClassRef();
  if (!painter->IsFlat()) return false;
  TqzBarButton* button = GetButton();
  // Asked while the draw parameters are filled, before PressedLook is: the look of now counts.
  bool pressed = PressedLookNow();
  bool down = button && button->GetDown();
  bool selected = IsDrawnSelected();
  if ((pressed || (down && selected)) && painter->ButtonHotTracks()) return true;
  // A white button face is a high-contrast scheme: there a closed button is lit as well.
  return (pressed || down || selected) && ((HighContrastWhiteFace() && !FDroppedDown) || inherited::LookFlagB());
}

bool TqzBarButtonControl::CapturesMouseOnPress() {
  return !IsDroppedDown() && IsInToolbarWindow();
}

// ---- Application menu buttons ----------------------------------------------------------------------

void TqzBarApplicationMenuButtonControl::InvalidateParent() {
  if (GetParent() && GetParent()->HandleAllocated()) GetParent()->Invalidate();
}

Byte TqzBarApplicationMenuButtonControl::GetContentKind() {
  return HasImage(GetViewSize()) ? qzContentIcon | qzContentText : qzContentText;
}

TClassOf<TqzBarItemControlDrawParams> TqzBarApplicationMenuButtonControl::DrawParamsClass() {
  return TqzBarApplicationMenuButtonControlDrawParams::ClassInfo();
}

void TqzBarApplicationMenuButtonControl::FillDrawParams(bool ARefresh) {
  inherited::FillDrawParams(ARefresh);
  if (ARefresh)
    static_cast<TqzBarApplicationMenuButtonControlDrawParams*>(GetDrawParams())->NaturalWidth =
        TqzBarButtonLikeControl::GetLengthInBar();
}

void TqzBarApplicationMenuButtonControl::DrawInRect(const TRect& R, Byte) {
  Painter()->DrawAppMenuExtra(GetDrawParams(), R);
}

Integer TqzBarApplicationMenuButtonControl::GetLengthInBar() {
  Integer width = GetItem() ? GetItem()->GetWidth() : 0;
  return width != 0 ? width : TqzBarButtonLikeControl::GetLengthInBar();
}
