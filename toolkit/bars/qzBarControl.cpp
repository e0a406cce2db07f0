// The bar window core: construction and destruction, the list of live bar windows, links and
// their controls, the painter, canvases and metrics, the active chain and closing.

#include "toolkit/bars/qzBarControl.h"

#include <algorithm>
#include <memory>

#include "toolkit/bars/qzBarActiveChain.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarDropDownState.h"
#include "toolkit/bars/qzBarQuickControl.h"
#include "toolkit/bars/qzBarShadow.h"
#include "toolkit/bars/qzBarSubMenuControl.h"

#include "gdi/Regions.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"

// Runs a bar window from construction to closing. A window builds controls for its links once it
// has a handle, then computes its metrics, item rectangles and view info in that order. Refresh
// repeats the item and view steps, rebuilding the controls first when asked. Windows also hang
// together in two ways: opener and opened pointers between parent and child bars, and a global
// active chain threaded through FPrevActiveBar. Closing deactivates a window and then climbs its
// openers, and since handlers on the way may destroy windows, object links and the live list are
// consulted before a pointer is used again.
TAVREN_CLASS_IMPL(TCustomqzBarControl)

namespace {

// The live bar windows, and the head of the active chain with what it was started under.
std::vector<TCustomqzBarControl*> gLiveBarControls;
// The newest activated window. Older ones are reached through FPrevActiveBar, which records
// activation order and need not match FOpenerBar.
TCustomqzBarControl* gActiveBarControl = nullptr;
// Reset when a chain starts from nothing, in SetActive, so windows that join a running chain share
// the value.
bool gMenusExpanded = false;

}  // namespace

TCustomqzBarControl* ActiveBarControl() { return gActiveBarControl; }

bool IsActiveBarControlUsable() {
  return gActiveBarControl && gActiveBarControl->HandleAllocated() &&
         IsWindowEnabledUpChain(gActiveBarControl->GetHandle());
}

// The bar examined is the head of the active chain, or the open quick control when there is no
// chain. If its selected item is dropped down the answer is true, except that with ACheckMouse the
// cursor must also be outside that item. Otherwise the result is true only when the examined bar
// has an opener and is not ABarControl itself.
bool IsOtherPopupOpen(TCustomqzBarControl* ABarControl, bool ACheckMouse) {
  TCustomqzBarControl* reference = gActiveBarControl;
  if (!reference) reference = OpenQuickControl();
  if (!reference) return false;
  if (TqzBarItemControl* selected = reference->GetSelectedControl(); selected && selected->IsDroppedDown()) {
    if (!ACheckMouse) return true;
    TRect screen;
    ItemControlScreenBounds(selected, screen);
    TPoint cursor;
    GetCursorPos(&cursor);
    return !PtInRect(&screen, cursor);
  }
  return ABarControl != reference && reference->GetOpenerBar();
}

// Only the top left corner is converted to screen coordinates; width and height carry over. An
// item at (10,5)-(40,25) in a parent whose client origin is (200,100) gives (210,105)-(240,125).
// The control must have a parent.
void ItemControlScreenBounds(TqzBarItemControl* AControl, TRect& R) {
  const TRect bounds = AControl->GetItemRect();
  const TPoint topLeft = AControl->GetParent()->ClientToScreen(bounds.TopLeft());
  R = Bounds(topLeft.X, topLeft.Y, bounds.Width(), bounds.Height());
}

// Closing the head is enough to start with, because HideBar goes on to close its openers.
void HideActiveBarControl() {
  if (gActiveBarControl) gActiveBarControl->CloseOnce();
}

// Climbs the openers and returns the last window reached, or null for null. The climb ends early
// at a window being destroyed and at a detached popup whose opener is not one, so such a popup
// counts as its own root.
TCustomqzBarControl* RootBarControl(TCustomqzBarControl* AControl) {
  TCustomqzBarControl* root = AControl;
  while (root && !root->IsDestroying() && root->GetOpenerBar() && !root->StopsOpenerWalk()) root = root->GetOpenerBar();
  return root;
}

// Null when the climb ends at a submenu window, meaning that no toolbar stands at the root.
TCustomqzBarControl* RootToolbarOfControl(TCustomqzBarControl* AControl) {
  TCustomqzBarControl* root = RootBarControl(AControl);
  return dynamic_cast<TqzBarSubMenuControl*>(root) ? nullptr : root;
}

bool MenusExpanded() { return gMenusExpanded; }

void SetMenusExpanded(bool Value) { gMenusExpanded = Value; }

void RegisterLiveBarControl(TCustomqzBarControl* AControl) { gLiveBarControls.push_back(AControl); }

// Called from the destructor; from then on IsLiveBarControl answers false for this pointer.
void UnregisterLiveBarControl(TCustomqzBarControl* AControl) { std::erase(gLiveBarControls, AControl); }

// Compares addresses and does not dereference AControl, so it may be asked about a window that has
// already been destroyed.
bool IsLiveBarControl(TCustomqzBarControl* AControl) {
  return AControl && std::find(gLiveBarControls.begin(), gLiveBarControls.end(), AControl) != gLiveBarControls.end();
}

std::vector<TCustomqzBarControl*> BarControlsOfManager(TqzBarManager* AManager) {
  std::vector<TCustomqzBarControl*> result;
  for (TCustomqzBarControl* control : gLiveBarControls)
    if (control->GetControlBarManager() == AManager) result.push_back(control);
  return result;
}

void RefreshBarControlsOf(TqzBarManager* AManager) {
  // A refresh may open or close windows: walk a copy and skip the ones gone meanwhile.
  std::vector<TCustomqzBarControl*> windows = gLiveBarControls;
  for (TCustomqzBarControl* window : windows) {
    // Liveness is tested first because the manager test dereferences the window.
    if (!IsLiveBarControl(window) || window->GetControlBarManager() != AManager) continue;
    window->ClearBackgroundCache();
    window->Refresh(false);
  }
}

// The window registers itself before it has a handle, so code that walks the live list must expect
// windows without one. It starts hidden with placeholder bounds and an empty background cache.
TCustomqzBarControl::TCustomqzBarControl(TComponent* AOwner) : TCustomControl(AOwner) {
  FPaintCanvas = std::make_unique<TkvCanvas>(GetCanvas());
  FShadow = std::make_unique<TqzBarShadow>(this);
  RegisterLiveBarControl(this);
  TControlStyle style = GetControlStyle();
  style.Exclude(csCaptureMouse);
  SetControlStyle(style);
  UpdateDoubleClickStyle();
  SetColor(clBtnFace);
  SetVisible(false);
  SetBounds(100, 100, 50, 30);
  FBackgroundCache = std::make_unique<TBitmap>();
}

// Double clicks are accepted when the manager has a style other than bmsStandard or is
// customizing. Without a manager they are left out, so the constructor can call this whatever the
// owner is.
void TCustomqzBarControl::UpdateDoubleClickStyle() {
  TControlStyle style = GetControlStyle();
  TqzBarManager* manager = GetControlBarManager();
  if (manager && (manager->GetEffectiveStyle() != bmsStandard || manager->GetIsCustomizing()))
    style.Include(csDoubleClicks);
  else
    style.Exclude(csDoubleClicks);
  SetControlStyle(style);
}

void TCustomqzBarControl::BeforeDestruction() {
  // A window it opened that is already going (its owner is being destroyed too) outlives this one
  // for a while: it forgets its opener now rather than reach it later.
  if (FOpenedBar && FOpenedBar->IsDestroying()) {
    // The pointer is cleared only if it still names this window, since the opened bar may have
    // been given another opener meanwhile.
    if (FOpenedBar->FOpenerBar == this) FOpenedBar->FOpenerBar = nullptr;
    FOpenedBar = nullptr;
  }
  // The opened bar goes before its opener. Its own BeforeDestruction finds this window as opener
  // and clears FOpenedBar here, so no dangling pointer stays behind.
  delete FOpenedBar;
  if (FOpenerBar && FOpenerBar->FOpenedBar == this) FOpenerBar->FOpenedBar = nullptr;
  // The window's node leaves the keyboard navigation while the window is whole: a navigation that
  // drops its key tips with it still asks the node for its parent, which the window answers.
  ReleaseAccessibilityHelper(FAccessibilityHelper);
  inherited::BeforeDestruction();
}

TCustomqzBarControl::~TCustomqzBarControl() {
  ReleaseAccessibilityHelper(FAccessibilityHelper);
  // The watch was started with this window as its target, so it has to end before the window is
  // gone.
  StopMouseLeaveWatch(this);
  // A hint shown or waiting to come up for the window goes with it.
  TqzBarManager* manager = GetControlBarManager();
  if (manager && manager->GetHintObject() == this) {
    manager->HideHint();
    manager->SetHintObject(nullptr);
  }
  NotifyDestroying();
  // The links go back to their unexpanded order while FItemLinks is still attached; after that
  // their controls are destroyed and the collection is told that it has no bar.
  CollapseContainerLinks();
  if (FItemLinks) {
    DestroyLinkControls();
    FItemLinks->SetBarControl(nullptr);
  }
  // If this window heads the active chain, the previous one becomes the head. The loop below then
  // clears FPrevActiveBar in windows activated after this one, which cuts the chain there: with A,
  // B, C activated in turn, destroying B leaves C with no predecessor.
  if (gActiveBarControl == this) gActiveBarControl = FPrevActiveBar;
  UnregisterLiveBarControl(this);
  for (TCustomqzBarControl* other : gLiveBarControls)
    if (other->FPrevActiveBar == this) other->FPrevActiveBar = nullptr;
  // Turns Ref to null in links held elsewhere. HideBar and CloseOnce rely on this to notice that
  // the window was destroyed in the middle of a call.
  InvalidateObjectLinks(this);
  FViewInfo.reset();
}

HRESULT TCustomqzBarControl::QueryInterface(const TInterfaceId& IID, void** Obj) {
  return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
}

// The manager is the component's owner, and the result is null when the owner is something else.
// Methods such as IsDesigning and IsUpdateLocked use it unchecked, so they need a window owned by
// a manager.
TqzBarManager* TCustomqzBarControl::GetControlBarManager() const {
  return dynamic_cast<TqzBarManager*>(const_cast<TCustomqzBarControl*>(this)->GetOwner());
}

// ---- The manager's focused bar window ----------------------------------------------------------

TCustomqzBarControl* TqzBarManager::GetFocusedBarControl() const {
  // Goes through an object link rather than a plain pointer, so a focused window that has been
  // destroyed reads as null.
  return FFocusedBarLink ? dynamic_cast<TCustomqzBarControl*>(FFocusedBarLink->Ref) : nullptr;
}

void TqzBarManager::SetFocusedBarControl(TCustomqzBarControl* AWindow) {
  if (GetFocusedBarControl() == AWindow) return;
  ReleaseObjectLink(FFocusedBarLink);
  FFocusedBarLink = LinkToObject(AWindow);
}

// ---- The manager's mouse tracking ---------------------------------------------------------------

void TqzBarManager::StartMouseTracking(TCustomqzBarControl* AWindow) {
  // Nothing happens when the window is already tracked, so repeated mouse moves do not restart the
  // watch.
  TCustomqzBarControl* tracked = FMouseTrackingBar.Get();
  if (tracked == AWindow) return;
  // Taken before MouseLeave runs, because that call may destroy AWindow and the raw pointer could
  // not tell.
  TWeakRef<TCustomqzBarControl> window(AWindow);
  if (tracked) tracked->MouseLeave();
  // The previous window's leave handling may have closed the new one.
  if (!window || !AWindow->HandleAllocated()) return;
  FMouseTrackingBar = window;
  // The watch takes the whole window, frame included, in client coordinates.
  TRect screen = AWindow->GetScreenRect();
  // The client origin lies inside the frame, so the corner usually comes out negative. A window at
  // (100,100) with its client origin at (103,120) gives (-3,-20), and the full window size is then
  // added to it.
  TPoint topLeft = AWindow->ScreenToClient(screen.TopLeft());
  StartMouseLeaveWatch(AWindow, TRect(topLeft.X, topLeft.Y, topLeft.X + screen.Width(), topLeft.Y + screen.Height()),
                       AWindow);
}

// Ignored unless AWindow is the tracked one, so a late stop from the previous window cannot end
// the watch of its successor.
void TqzBarManager::StopMouseTracking(TCustomqzBarControl* AWindow) {
  if (!AWindow || FMouseTrackingBar.Get() != AWindow) return;
  FMouseTrackingBar = TWeakRef<TCustomqzBarControl>();
  StopMouseLeaveWatch(AWindow);
}

bool TqzBarManager::IsMouseTracked(TCustomqzBarControl* AWindow) const {
  return AWindow && FMouseTrackingBar.Get() == AWindow;
}

TCustomqzBarControl* TqzBarManager::GetMouseTrackingBar() const { return FMouseTrackingBar.Get(); }

bool TCustomqzBarControl::IsFocusedBar() { return GetControlBarManager()->GetFocusedBarControl() == this; }

void TCustomqzBarControl::ClearSelectionIfFocused() {
  if (IsFocusedBar()) ClearSelection();
}

// ---- Wiring --------------------------------------------------------------------------------------

void TCustomqzBarControl::SetOpenerBar(TCustomqzBarControl* Value) {
  FOpenerBar = Value;
  if (Value && Value->FOpenedBar != this) Value->SetOpenedBar(this);
}

void TCustomqzBarControl::SetOpenedBar(TCustomqzBarControl* Value) {
  FOpenedBar = Value;
  if (Value && Value->FOpenerBar != this) Value->SetOpenerBar(this);
}

// Moves the window to another link collection. The old one is collapsed, loses its controls and is
// told that it has no bar before the new one is attached. Without a handle no controls are made
// here; CreateWnd makes them later.
void TCustomqzBarControl::SetItemLinks(TqzBarItemLinks* ALinks) {
  if (FItemLinks == ALinks) return;
  CollapseContainerLinks();
  if (FItemLinks) {
    DestroyControls();
    FItemLinks->SetBarControl(nullptr);
  }
  // Both pointers refer to links of the old collection and would otherwise outlast the change.
  FCurrentLink = nullptr;
  FTrackedLink = nullptr;
  FItemLinks = ALinks;
  if (FItemLinks) {
    FItemLinks->SetBarControl(this);
    if (HandleAllocated()) CreateControls();
  }
}

void TCustomqzBarControl::CreateControls() {
  // Creating and destroying exclude each other as well as themselves: a nested call from inside
  // either one returns without doing anything.
  if (FBusyFlags & (qzBusyCreatingControls | qzBusyDestroyingControls)) return;
  FBusyFlags |= qzBusyCreatingControls;
  try {
    CreateLinkControls();
  } catch (...) {
    // The flag is cleared on failure too; left set, it would make later calls to CreateControls,
    // DestroyControls and Refresh return at once.
    FBusyFlags &= ~qzBusyCreatingControls;
    throw;
  }
  FBusyFlags &= ~qzBusyCreatingControls;
}

void TCustomqzBarControl::DestroyControls() {
  if (FBusyFlags & (qzBusyCreatingControls | qzBusyDestroyingControls)) return;
  FBusyFlags |= qzBusyDestroyingControls;
  // The view info and the capture pointer are dropped before the controls, so neither is left
  // holding a control that has been destroyed.
  if (FViewInfo) FViewInfo->Clear();
  FCaptureControl = nullptr;
  DestroyLinkControls();
  FBusyFlags &= ~qzBusyDestroyingControls;
}

void TCustomqzBarControl::CreateLinkControls() {
  if (!FItemLinks) return;
  // The count is read again on each pass, so a collection that changes while controls are made is
  // not overrun.
  for (Integer i = 0; i < FItemLinks->GetFullMenuLinkCount(); ++i) FItemLinks->GetFullMenuLink(i)->CreateControl();
}

void TCustomqzBarControl::DestroyLinkControls() {
  if (!FItemLinks) return;
  for (Integer i = 0; i < FItemLinks->GetCount(); ++i) FItemLinks->GetLink(i)->DestroyControl();
}

void TCustomqzBarControl::NotifyDestroying() {
  if (FOnDestroying) FOnDestroying(this);
}

void TCustomqzBarControl::ReleaseHostedWindows() {
  // A window being destroyed skips the leave handling and only releases what its controls host.
  if (!IsDestroying()) MouseLeave();
  if (!FItemLinks) return;
  for (Integer i = 0; i < FItemLinks->GetFullMenuLinkCount(); ++i)
    if (TqzBarItemControl* control = FItemLinks->GetFullMenuLink(i)->GetControl()) control->ReleaseHostedWindow();
}

// The mouse move posted at the end lets the bar under the cursor find its item again, because the
// previous control objects are gone.
void TCustomqzBarControl::RecreateControls(bool ARecreate) {
  if (!ARecreate) return;
  DestroyControls();
  CreateControls();
  PostMouseMoveToBarUnderCursor();
}

// Rebuilds the layout, and the controls too if ARecreate is set. It does nothing without a handle,
// during destruction, or while controls are being made or destroyed or another refresh runs, so
// handlers called from here may ask for a refresh without recursing.
void TCustomqzBarControl::Refresh(bool ARecreate) {
  if (IsDestroying() || !HandleAllocated() ||
      (FBusyFlags & (qzBusyCreatingControls | qzBusyDestroyingControls | qzBusyRefreshing)))
    return;
  if (IsUpdateLocked()) {
    // The last EndUpdate rebuilds the window.
    GetControlBarManager()->RequestRebuildAfterUpdate(this);
    return;
  }
  FBusyFlags |= qzBusyRefreshing;
  // The controls may be made anew: the manager's selection lets go of its control here and takes
  // the new control of the same link afterwards.
  TqzBarItemLink* selected = nullptr;
  if (IsCustomizing()) {
    TqzBarManager* manager = GetControlBarManager();
    TqzBarItemControl* control = manager->GetSelectedItemControl();
    if (control && control->GetParent() == this) {
      // The link is remembered rather than the control, because links survive RecreateControls and
      // controls do not.
      selected = control->GetLink();
      manager->ChangeSelectedItemControl(nullptr);
    }
    FCurrentLink = nullptr;
  }
  RecreateControls(ARecreate);
  CalcItemsRect();
  CalcViewInfo();
  FBusyFlags &= ~qzBusyRefreshing;
  // Done after the busy flag is cleared and only if the link has a control again; otherwise the
  // selection stays empty.
  if (selected && selected->GetControl()) SetSelectedControl(selected->GetControl());
  RepaintAll();
}

bool TCustomqzBarControl::HasLinkControl(TqzBarItemControl* AControl) {
  return AControl && FItemLinks && FItemLinks->HasItemControl(AControl);
}

// ---- Handle ------------------------------------------------------------------------------------

void TCustomqzBarControl::CreateWnd() {
  // The font is in place before the window is: taking it makes nothing anew.
  AssignBarFont();
  inherited::CreateWnd();
  // The view info is made once and kept when the handle is made anew. It must exist before
  // CalcViewInfo, and the metrics are computed ahead of the item rectangles.
  if (!FViewInfo) FViewInfo.reset(static_cast<TCustomqzBarControlViewInfo*>(ViewInfoClass()->Factory(this)));
  CreateControls();
  UpdateWindowBlend();
  CalcMetrics();
  CalcItemsRect();
  CalcViewInfo();
}

void TCustomqzBarControl::SetDockingStyle(TqzBarDockingStyle AStyle) {
  if (FDockingStyle == AStyle) return;
  FDockingStyle = AStyle;
  ClearBackgroundCache();
  // The font change message is sent because the docking style can affect the font; the cached
  // background was drawn for the old style and has already been dropped.
  Perform(CM_FONTCHANGED, 0, 0);
  UpdateWindowBlend();
}

void TCustomqzBarControl::DestroyWindowHandle() {
  // The contents are released while the handle still exists, so hosted windows are let go before
  // their parent window is destroyed.
  ReleaseWindowContents();
  inherited::DestroyWindowHandle();
}

void TCustomqzBarControl::ReleaseWindowContents() {
  FShadow->SetVisible(false);
  ReleaseHostedWindows();
  DestroyControls();
}

// ---- Painter, canvas and metrics ---------------------------------------------------------------

TqzBarPainter* TCustomqzBarControl::Painter() {
  // The first source that applies wins: the window's own painter, then the opener's, then the dock
  // site's, then the manager's default. A chain of opened menus therefore shares the look of the
  // bar it came from, unless a window in between has its own painter.
  if (FOwnPainter) return FOwnPainter;
  if (FOpenerBar) return FOpenerBar->Painter();
  // A site that has already let go of its manager (the manager is going) has no painter to give.
  TqzDockControl* site = GetDockControl();
  if (site && site->GetBarManager()) return site->GetPainter();
  return GetControlBarManager()->GetDefaultPainter();
}

// Gives a canvas for measuring at any time. Before the window has a handle it is a screen canvas
// made on demand; once there is a handle that one is dropped and the paint canvas gets the font.
// The pointer must not be kept across the creation of the handle, since the screen canvas is then
// freed.
TkvCanvas* TCustomqzBarControl::ActiveCanvas() {
  if (HandleAllocated()) {
    if (FScreenCanvas) {
      FScreenCanvas.reset();
      SetUpCanvasFont();
    }
    return FPaintCanvas.get();
  }
  if (!FScreenCanvas) {
    FScreenCanvas = std::make_unique<TkvScreenCanvas>();
    SetUpCanvasFont();
  }
  return FScreenCanvas.get();
}

void TCustomqzBarControl::SetUpCanvasFont() {
  // The flag stops a nested call while the font is being assigned.
  if (FBusyFlags & qzBusySettingFont) return;
  FBusyFlags |= qzBusySettingFont;
  TkvCanvas* canvas = FScreenCanvas ? static_cast<TkvCanvas*>(FScreenCanvas.get()) : FPaintCanvas.get();
  canvas->AssignFont(GetFont());
  if (RotatesText()) {
    // Text running downwards, TrueType only.
    canvas->CurrentFont()->SetOrientation(-900);
  }
  FBusyFlags &= ~qzBusySettingFont;
}

Integer TCustomqzBarControl::TextSize() { return Painter()->ClassRef()->BarTextSize(ActiveCanvas()); }

Integer TCustomqzBarControl::BaseTextSize() { return Painter()->ClassRef()->ReferenceTextSize(); }

Integer TCustomqzBarControl::IconAreaSize() { return Painter()->MenuIconAreaSize(this); }

Integer TCustomqzBarControl::PopupTopOffset() { return Painter()->BarContentIndent(); }

// Fills the cached sizes that layout reads later. FRatio does not fall below 1: a text size of 24
// on a base of 16 gives 1.5, while 12 on 16 would be 0.75 and becomes 1.0.
void TCustomqzBarControl::CalcMetrics() {
  FTextSize = TextSize();
  Integer base = BaseTextSize();
  // A painter without a base size gives 1.0, not a division by zero.
  FRatio = std::max(base > 0 ? static_cast<double>(FTextSize) / base : 1.0, 1.0);
  // Integer division with a floor of 4: a text size of 30 gives 6, and 12 gives 2, which is raised
  // to 4.
  FMenuArrowHeight = std::max(FTextSize / 5, 4);
  FIconAreaSize = IconAreaSize();
  // The edit metrics come from "0" in the edit font; the canvas font is put back after.
  TkvCanvas* canvas = ActiveCanvas();
  auto saved = std::make_unique<TFont>();
  saved->Assign(canvas->CurrentFont());
  canvas->AssignFont(GetEditFont());
  TSize zero = canvas->MeasureText("0");
  canvas->AssignFont(saved.get());
  FEditTextSize = static_cast<Cardinal>(Painter()->ClassRef()->EditControlHeight(this, zero.cy));
  FComboArrowWidth = static_cast<Cardinal>(Painter()->ComboArrowWidthFor(this, zero.cx));
}

TFont* TCustomqzBarControl::GetEditFont() { return GetControlBarManager()->GetEditFont(); }

HBRUSH TCustomqzBarControl::BackgroundBrush() { return Painter()->ClassRef()->ToolbarBrush(this); }

HBRUSH TCustomqzBarControl::DownBrush() { return Painter()->ClassRef()->DownBrush(this); }

HBRUSH TCustomqzBarControl::DownSelectedBrush() { return Painter()->ClassRef()->DownSelectedBrush(this); }

HBRUSH TCustomqzBarControl::SelectedBrush() { return Painter()->ClassRef()->SelectedBrush(this); }

HBRUSH TCustomqzBarControl::GetOwnerLinkBrush() { return Painter()->ClassRef()->OwnerLinkBrush(GetControlBarManager()); }

bool TCustomqzBarControl::JoinsOpenedMenus() { return Painter()->ClassRef()->BarWindowFlag(this); }

// A size base of 0 means the item has none of its own. The fallback is the cached text size, so
// CalcMetrics must have run before.
Integer TCustomqzBarControl::ItemHeightFor(TqzBarItemControl* AControl) {
  Integer base = AControl->GetSizeBase();
  return base != 0 ? base : FTextSize;
}

// ---- State -------------------------------------------------------------------------------------

Word TCustomqzBarControl::KindFlags() { return FOpenerBar ? FOpenerBar->KindFlags() : qzKindRoot; }

bool TCustomqzBarControl::IsDesigning() { return GetControlBarManager()->IsDesigning(); }

// During customizing, focus may go to the customizing form or a child of it, provided the target
// is not this window. In other cases the selected control decides, and with nothing selected the
// answer is yes.
bool TCustomqzBarControl::CanLoseFocusTo(TqzBarManager* AManager, HWND AWnd) {
  if (AManager && AManager->GetIsCustomizing()) {
    TqzBarCustomizingForm* form = ActiveCustomizingForm();
    if (form && form->HandleAllocated() && AWnd && (AWnd == form->GetHandle() || IsChild(form->GetHandle(), AWnd)))
      return !HandleAllocated() || AWnd != GetHandle();
  }
  TqzBarItemControl* selected = GetSelectedControl();
  return selected ? selected->AllowsActivationOf(AManager) : true;
}

// True at design time as well, unlike the manager's GetIsCustomizing used alone elsewhere. The two
// tests are not interchangeable.
bool TCustomqzBarControl::IsCustomizing() {
  TqzBarManager* manager = GetControlBarManager();
  return manager->GetIsCustomizing() || manager->IsDesigning();
}

bool TCustomqzBarControl::IsUpdateLocked() { return GetControlBarManager()->IsUpdateLocked(); }

bool TCustomqzBarControl::CanActivate() {
  return Application()->GetActive() || IsWindowActive() || GetControlBarManager()->GetIsCustomizing();
}

// Despite the name, this tests for enabled windows: the window and its parents must all be
// enabled. The climb ends at the first window without WS_CHILD, so the owner of a popup is not
// examined.
bool TCustomqzBarControl::IsWindowActive() {
  if (!HandleAllocated()) return false;
  for (HWND wnd = GetHandle(); wnd; wnd = (GetWindowLong(wnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(wnd) : nullptr)
    if (!IsWindowEnabled(wnd)) return false;
  return true;
}

// The state is frozen while customizing. ViewStateChanged receives the old value, because the
// field already holds the new one.
void TCustomqzBarControl::SetViewState(Byte AState) {
  if (GetControlBarManager()->GetIsCustomizing() || FViewState == AState) return;
  Byte old = FViewState;
  FViewState = AState;
  ViewStateChanged(old);
}

// Follows openers, not window parents. A window is not its own ancestor, and null gives false.
bool TCustomqzBarControl::IsAncestorOf(TCustomqzBarControl* AWindow) {
  for (TCustomqzBarControl* opener = AWindow ? AWindow->FOpenerBar : nullptr; opener; opener = opener->FOpenerBar)
    if (opener == this) return true;
  return false;
}

void TCustomqzBarControl::GetBarBounds(TRect& R) { R = GetBoundsRect(); }

void TCustomqzBarControl::ControlRect(TqzBarItemControl* AControl, TRect& R) {
  R = AControl ? AControl->GetItemRect() : TRect();
}

void TCustomqzBarControl::ControlBounds(TqzBarItemControl* AControl, TRect& R) { ControlRect(AControl, R); }

// The region is new on each call and belongs to the caller, who must delete it. A null control
// gives an empty rectangle.
HRGN TCustomqzBarControl::ControlRegion(TqzBarItemControl* AControl) {
  TRect r;
  ControlBounds(AControl, r);
  RECT rect = r;
  return CreateRectRgnIndirect(&rect);
}

// The first visible link gets no spacing even if it begins a group, since nothing stands before it
// to be separated from.
Integer TCustomqzBarControl::GroupSpacingBefore(TqzBarItemLink* ALink) {
  return ALink->GetBeginGroup() && ALink->GetVisibleIndex() > 0 ? SeparatorSize() : 0;
}

void TCustomqzBarControl::WindowPosChanged(const WINDOWPOS* APos) {
  bool shows = HasShadow();
  // A change of z-order alone leaves the outline where it was. The outline is worked out only for
  // a shadow that shows, so a shadow coming up takes it anew: the window may have moved while hidden.
  if (shows && (!APos || (APos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE) ||
                !FShadow->PartCount() || !FShadow->GetVisible()))
    UpdateShadowGeometry();
  FShadow->SetVisible(shows);
  ClearBackgroundCache();
}

// A shadow needs a visible top level window and a painter that draws it flat; a docked bar, being
// a child window, has none.
bool TCustomqzBarControl::HasShadow() {
  return ShadowAllowed() && HandleAllocated() && IsWindowVisible(GetHandle()) &&
         !(GetWindowLong(GetHandle(), GWL_STYLE) & WS_CHILD);
}

bool TCustomqzBarControl::ShadowAllowed() { return Painter()->IsWindowFlat(this); }

void TCustomqzBarControl::UpdateShadowGeometry() {
  // Drawn joined to its opener, the two cast one outline.
  TRect opener;
  // Without a join the opener rectangle stays empty and only this window's outline counts.
  if (TouchesOwnerBounds() && Painter()->IsControlFlat(this)) opener = FOwnerBounds;
  FShadow->SetRects(opener, GetScreenRect());
}

void TCustomqzBarControl::Resize() {
  inherited::Resize();
  if (OwnsBar() && HandleAllocated() && !IsDestroying())
    Painter()->ClassRef()->AdjustWindowShape(GetHandle(), GetWindowRectAtOrigin(), true);
}

void TCustomqzBarControl::ClearBackgroundCache() { FBackgroundCache->SetSize(0, 0); }

void TCustomqzBarControl::RepaintAll() {
  if (!HandleAllocated()) return;
  // A region value of 1 asks for the whole frame to be painted. Invalidate then covers the client
  // area, which the frame message does not.
  SendMessage(GetHandle(), WM_NCPAINT, 1, 0);
  Invalidate();
}

// R is relative to the window's top left corner, while WM_NCPAINT expects its region in screen
// coordinates, hence the shift. SendMessage returns only after the message is handled, so the
// region can be deleted right after it.
void TCustomqzBarControl::RepaintNonClientRect(const TRect& R) {
  if (!HandleAllocated()) return;
  TRect window = GetScreenRect();
  RECT r = R;
  OffsetRect(&r, window.Left, window.Top);
  HRGN region = CreateRectRgnIndirect(&r);
  SendMessage(GetHandle(), WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
  DeleteObject(region);
}

TColor TCustomqzBarControl::GetCaptionSysColor() {
  return Painter()->ClassRef()->CaptionSysColor(IsManagerFormActive(GetControlBarManager()) ? 1 : 0);
}

// ---- Hints ---------------------------------------------------------------------------------------

void TCustomqzBarControl::ActivateHintFor(bool AShow, const String& AText, TObject* AObject) {
  GetControlBarManager()->ActivateHint(AShow, AText, AObject);
}

TqzBarCustomHintViewInfo* TCustomqzBarControl::CreateHintInfo(const String& AHint, TqzBarScreenTip* AScreenTip,
                                                               const String& AShortCut) {
  return Painter()->CreateHintViewInfo(GetControlBarManager(), AHint, AScreenTip, AShortCut);
}

void TCustomqzBarControl::ShowTipAt(const TPoint& APos, const String& AHint, TqzBarScreenTip* AScreenTip) {
  if (TqzBarHintWindow* window = BarHintWindow()) window->ShowViewInfoAt(CreateHintInfo(AHint, AScreenTip, ""), APos);
}

void TCustomqzBarControl::PlaceHint(const TRect& AItemRect, const TPoint& ACursor, Integer AHintHeight, TPoint& APos) {
  Painter()->ClassRef()->PlaceHint(this, AItemRect, ACursor, AHintHeight, APos);
}

// ---- Active chain and closing -----------------------------------------------------------------

bool TCustomqzBarControl::StopsOpenerWalk() {
  return IsDetachedPopup() && FOpenerBar && !FOpenerBar->IsDetachedPopup();
}

bool TCustomqzBarControl::IsInActiveChain() {
  // With no chain at all any window counts as inside.
  if (!gActiveBarControl) return true;
  // Every opener counts, also above a detached popup: the window a collapsed group or the quick
  // control popped up from takes the press that closes it; stopped there, the press would count as
  // outside the chain, close the popup and open it again at once.
  for (TCustomqzBarControl* bar = gActiveBarControl; bar; bar = bar->FOpenerBar)
    if (bar == this) return true;
  return false;
}

// A request is dropped if the state is already right or the window cannot be activated.
// Deactivating while customizing is the exception and goes through even when FActive is already
// false. The hint is hidden in all cases.
void TCustomqzBarControl::ChangeActive(bool AActive) {
  TqzBarManager* manager = GetControlBarManager();
  manager->HideHint();
  bool customizing = manager->GetIsCustomizing();
  if ((AActive == FActive || !CanActivate()) && !(customizing && !AActive)) return;
  SetActive(AActive);
}

void TCustomqzBarControl::SetActive(bool AActive) {
  FActive = AActive;
  if (AActive) {
    // A window shown again after Esc closed it closes its chain as usual.
    FClosedByEsc = false;
    // Must come before this window is made the head, because the test recognises a new chain by
    // the empty head.
    if (!gActiveBarControl) gMenusExpanded = IsCustomizing();
    FPrevActiveBar = gActiveBarControl;
    gActiveBarControl = this;
    if (!IsCustomizing() && FItemLinks) FItemLinks->UpdateActions();
    return;
  }
  FKeptDown = false;
  if (IsCustomizing())
    FCurrentLink = nullptr;
  else
    SetSelectedControl(nullptr);
  // Only the head is taken off; a window deactivated further down stays linked. The check after it
  // clears the head if the window now there is dead or inactive, so the chain does not resume from
  // such a window.
  if (gActiveBarControl == this) gActiveBarControl = FPrevActiveBar;
  if (gActiveBarControl && (!IsLiveBarControl(gActiveBarControl) || !gActiveBarControl->FActive))
    gActiveBarControl = nullptr;
}

void TCustomqzBarControl::SelectControlFocused(TqzBarItemControl* AControl) {
  SetSelectedControl(AControl);
  ChangeActive(true);
}

// The selection goes first and activity second. SetActive clears the selection again only if the
// change is accepted, so it is gone even when ChangeActive refuses.
void TCustomqzBarControl::ClearSelection() {
  SetSelectedControl(nullptr);
  ChangeActive(false);
}

// Deactivates this window and then closes its opener, which repeats the step upwards. After Esc
// the climb is skipped, so only this level closes.
void TCustomqzBarControl::HideBar() {
  // Deactivating may destroy the window, so its members may be read afterwards only if the link
  // still has its Ref.
  TkvObjectLink* self = LinkToObject(this);
  ChangeActive(false);
  if (self->Ref && FOpenerBar && !FClosedByEsc) FOpenerBar->CloseOnce();
  ReleaseObjectLink(self);
}

// Wraps HideBar so that a close arriving while one is running is ignored. The flag is a member, so
// on both ways out it is cleared only if the window still exists.
void TCustomqzBarControl::CloseOnce() {
  if (FBusyFlags & qzBusyClosing) return;
  FBusyFlags |= qzBusyClosing;
  TkvObjectLink* self = LinkToObject(this);
  try {
    HideBar();
  } catch (...) {
    if (self->Ref) FBusyFlags &= ~qzBusyClosing;
    ReleaseObjectLink(self);
    throw;
  }
  if (self->Ref) FBusyFlags &= ~qzBusyClosing;
  ReleaseObjectLink(self);
}

void TCustomqzBarControl::CloseOnEscape() {
  FClosedByEsc = true;
  CloseOnce();
}

// The kind flags choose between dropping the selection with the window left open and closing this
// level as Esc does.
void TCustomqzBarControl::CancelMode() {
  if (KindFlags() & qzKindCancelClearsSelection)
    ChangeSelection(nullptr);
  else
    CloseOnEscape();
}

// ---- Placement and the owner -------------------------------------------------------------------

void TCustomqzBarControl::FitOnScreen(TPoint& P, const TRect&, Integer AHeight) {
  TRect work;
  WorkAreaAtPoint(P, work);
  if (P.Y + AHeight > work.Bottom) P.Y = GetClientOrigin().Y - AHeight;
}

// The owner window counts only while owner bounds are set; empty bounds give null even if
// FOwnerWindow has a value.
TWinControl* TCustomqzBarControl::OwnerControl() { return IsRectEmpty(&FOwnerBounds) ? nullptr : FOwnerWindow; }

// With a handle the system's rectangle is used. Without one the stored bounds are shifted by the
// parent's client origin, or taken as screen coordinates when there is no parent.
TRect TCustomqzBarControl::GetScreenRect() {
  if (HandleAllocated()) {
    RECT window{};
    ::GetWindowRect(GetHandle(), &window);
    return window;
  }
  TRect r = GetBoundsRect();
  if (TWinControl* parent = GetParent()) {
    TPoint origin = parent->ClientToScreen(TPoint(0, 0));
    OffsetRect(&r, origin.X, origin.Y);
  }
  return r;
}

TRect TCustomqzBarControl::GetWindowRectAtOrigin() {
  TRect r = GetScreenRect();
  return TRect(0, 0, r.Width(), r.Height());
}

// The distance from the window's corner to its client area, that is, the frame's left and top
// thickness. It is zero without a handle.
TPoint TCustomqzBarControl::ClientOriginInWindow() {
  if (!HandleAllocated()) return TPoint(0, 0);
  TRect window = GetScreenRect();
  TPoint origin = ClientToScreen(TPoint(0, 0));
  return TPoint(origin.X - window.Left, origin.Y - window.Top);
}

TRect TCustomqzBarControl::GetClientRectInWindow() {
  TPoint origin = ClientOriginInWindow();
  return TRect(origin.X, origin.Y, origin.X + GetClientWidth(), origin.Y + GetClientHeight());
}

TPoint TCustomqzBarControl::ClientPointToWindow(const TPoint& P) {
  TPoint offset;
  ClientOffset(offset);
  return TPoint(P.X + offset.X, P.Y + offset.Y);
}

// True when an edge of the window coincides exactly with the opposite edge of the owner and the
// two overlap along it. Meeting at a corner or standing one pixel apart does not count.
bool TCustomqzBarControl::TouchesOwnerBounds() {
  if (IsRectEmpty(&FOwnerBounds)) return false;
  TRect r = GetScreenRect();
  const TRect& o = FOwnerBounds;
  bool overlapX = r.Left < o.Right && o.Left < r.Right;
  bool overlapY = r.Top < o.Bottom && o.Top < r.Bottom;
  return ((r.Top == o.Bottom || r.Bottom == o.Top) && overlapX) || ((r.Left == o.Right || r.Right == o.Left) && overlapY);
}

// Called for press and for release, and at most one of the two answers true. With
// qzKindContextOnRelease set it is the release, unless customizing moves it to the press. A
// detached popup without that flag gets neither outside customizing.
bool TCustomqzBarControl::ContextPopupOnPress(bool AOnPress) {
  bool onPress = (!(KindFlags() & qzKindContextOnRelease) && !IsDetachedPopup()) ||
                 GetControlBarManager()->GetIsCustomizing();
  return AOnPress ? onPress : (KindFlags() & qzKindContextOnRelease) && !onPress;
}

void TCustomqzBarControl::UpdateDoubleBuffered() {
  SetDoubleBuffered(HasCustomBackground() || GetControlBarManager()->IsOtherManagerActive());
}

// ---- Container links -----------------------------------------------------------------------------

void TCustomqzBarControl::ExpandContainerLinks() {
  if (!FItemLinks) return;
  std::vector<TCustomqzBarContainerItem*> seen;
  for (Integer i = 0; i < FItemLinks->GetFullMenuLinkCount(); ++i) {
    TqzBarItemLink* link = FItemLinks->GetFullMenuLink(i);
    auto* item = dynamic_cast<TCustomqzBarContainerItem*>(link->GetItem());
    if (!item) continue;
    // The same container item may be linked more than once in a bar; the item is told whether this
    // is its first link in this pass.
    bool first = std::find(seen.begin(), seen.end(), item) == seen.end();
    if (first) seen.push_back(item);
    Integer position = link->GetIndex();
    bool replaced = item->ReplacesOwnLink();
    FExpandedLinks.push_back({link, item, position, replaced});
    item->ExpandLinksInto(FItemLinks, position + 1, link, first);
    // A container that replaces its own link steps out once its links are in. With it at index 1
    // the new links enter at 2 and slide to 1 when it leaves, so stepping i back makes the loop
    // visit them and expand nested containers too.
    if (replaced) {
      link->AttachToCollection(nullptr);
      --i;
    }
  }
}

void TCustomqzBarControl::CollapseContainerLinks() {
  if (FExpandedLinks.empty()) return;
  // The records move to a local first, so a nested call finds nothing to collapse.
  std::vector<TExpandedLink> expanded = std::move(FExpandedLinks);
  FExpandedLinks.clear();
  // Undone last to first, because each position was recorded with the earlier expansions already
  // in place.
  for (auto it = expanded.rbegin(); it != expanded.rend(); ++it) {
    if (!FItemLinks) break;
    it->Item->CollapseLinksFrom(FItemLinks, it->Position);
    if (it->Replaced) {
      it->Link->AttachToCollection(FItemLinks);
      // The index is limited to the last place: position 5 in a collection that now holds 4 links
      // becomes 3.
      it->Link->SetIndex(std::min(it->Position, FItemLinks->GetCount() - 1));
    }
  }
  for (const TExpandedLink& entry : expanded) entry.Item->MarkGeneratedItemsStale();
}

// Gives the one pixel strip along the edge shared with the owner, one pixel short at the ends, or
// an empty rectangle if they do not touch. A window at (100,50)-(300,250) below an owner at
// (100,20)-(160,50) gives (1,0)-(59,1) relative to the window.
void TCustomqzBarControl::GetOwnerJoinRect(bool AToScreen, TRect& R) {
  R = TRect();
  if (!TouchesOwnerBounds()) return;
  TRect window = GetScreenRect();
  TRect owner = FOwnerBounds;
  OffsetRect(&owner, -window.Left, -window.Top);
  Integer width = window.Width();
  Integer height = window.Height();
  if (window.Top == FOwnerBounds.Bottom || window.Bottom == FOwnerBounds.Top) {
    bool top = window.Top == FOwnerBounds.Bottom;
    Integer y = top ? 0 : height - 1;
    R = TRect(std::max(owner.Left + 1, 1), y, std::min(owner.Right - 1, width - 1), y + 1);
    // In screen coordinates the strip moves one pixel across the edge, onto the owner's side: the
    // example becomes (101,49)-(159,50), the owner's bottom row.
    if (AToScreen) OffsetRect(&R, window.Left, window.Top + (top ? -1 : 1));
  } else {
    bool left = window.Left == FOwnerBounds.Right;
    Integer x = left ? 0 : width - 1;
    R = TRect(x, std::max(owner.Top + 1, 1), x + 1, std::min(owner.Bottom - 1, height - 1));
    if (AToScreen) OffsetRect(&R, window.Left + (left ? -1 : 1), window.Top);
  }
}
