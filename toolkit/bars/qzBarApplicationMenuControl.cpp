// The application menu's window: sizes with the extra pane, the bottom button row, showing the
// pane's toolbar in its dock site, painting the pane frame; the pane's site and toolbar window.

#include "toolkit/bars/qzBarApplicationMenuControl.h"

#include <algorithm>

#include "rtl/Math.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "user/WindowPos.h"
#include "toolkit/bars/qzBarApplicationMenu.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/foundation/kvGeometry.h"

// Shows an application menu as one window with three groups of links: the items, a toolbar docked
// in a site at the right, and a row of bottom buttons. AfterConstruction makes the site, a hidden
// bar and the button links; ShowAnimated fills them from the model, calculates the layout and
// shows the children before the window itself. The pane's toolbar passes selection, accelerators,
// Esc and painting style to the menu window, so the two act as one menu. Up, Down and Tab step
// through the groups by NeighbourLink, while Left and Right search by position on the screen.
TAVREN_CLASS_IMPL(TqzBarApplicationMenuControlViewInfo)
TAVREN_CLASS_IMPL(TqzBarExtraPaneDockControl)
TAVREN_CLASS_IMPL(TqzBarExtraPaneControlViewInfo)
TAVREN_CLASS_IMPL(TqzBarExtraPaneControl)
TAVREN_CLASS_IMPL(TqzBarApplicationMenuControl)
TAVREN_CLASS_IMPL(TqzBarApplicationMenuControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzBarExtraPaneControlAccessibilityHelper)
TAVREN_CLASS_IMPL(TqzBarExtraPaneDockControlAccessibilityHelper)

namespace {

// The gap between two bottom buttons.
constexpr Integer kButtonGap = 6;

TqzBarControl* NewExtraPaneControl(TComponent* AOwner, TqzBar* ABar) { return new TqzBarExtraPaneControl(AOwner, ABar); }

// Makes the links those of the items, in order. Links that already are stay, with their controls:
// the window shows itself again after a rebuild, which may come from one of those controls, and
// relinking would free that control under it and, telling the window, rebuild it once more.
void LinkItems(TqzBarItemLinks* ALinks, const std::vector<TqzBarItem*>& AItems) {
  // The counts are compared first, which keeps AItems[i] in range in the loop; the loop stops at
  // the first link that differs.
  bool same = ALinks->GetCount() == static_cast<Integer>(AItems.size());
  for (Integer i = 0; same && i < ALinks->GetCount(); ++i) same = ALinks->GetLink(i)->GetItem() == AItems[i];
  if (same) return;
  ALinks->Clear();
  for (TqzBarItem* item : AItems) ALinks->AddLinkForItem(item);
}

}  // namespace

// ---- Layout info ---------------------------------------------------------------------------------

void TqzBarApplicationMenuControlViewInfo::Calculate() {
  // The base class knows the menu's items only. The buttons are appended after them, which is how
  // PaintItems later finds their bounds to leave them out of the pane frame.
  TqzBarSubMenuControlViewInfo::Calculate();
  auto* menu = static_cast<TqzBarApplicationMenuControl*>(GetBarControl());
  TqzBarItemLinks* buttons = menu->GetButtonLinks();
  if (GetItemViewInfoCount() == 0 || !buttons) return;
  for (Integer i = 0; i < buttons->GetVisibleLinkCount(); ++i) {
    TqzBarItemLink* link = buttons->GetVisibleLink(i);
    TqzBarItemControl* control = link->GetControl();
    // CalcLayout leaves an empty rectangle on a button that did not fit, so such a button gets no
    // entry here and is not drawn.
    if (!control || IsRectEmpty(&link->GetItemRect())) continue;
    control->GetViewInfo()->SetBounds(link->GetItemRect());
    AppendControlInfo(control->GetViewInfo());
  }
}

// ---- The pane's dock site ------------------------------------------------------------------------

TqzBarExtraPaneDockControl::TqzBarExtraPaneDockControl(TComponent* AOwner) : TqzDockControl(AOwner) {
  // The site is for the pane's own bar, which ShowAnimated puts there by code.
  SetAllowDocking(false);
}

TqzBarApplicationMenuControl* TqzBarExtraPaneDockControl::MenuControl() const {
  return dynamic_cast<TqzBarApplicationMenuControl*>(GetParent());
}

TqzBarControlFactory TqzBarExtraPaneDockControl::BarControlClass() {
  // The class and the function that makes an instance must name the same window type. MenuControl
  // and PaneWindow find each other by that type.
  return {TqzBarExtraPaneControl::ClassInfo(), &NewExtraPaneControl};
}

// The site holds one bar, so the first column of the first row fills the whole client area. When
// the window already has these bounds nothing is done, which spares a new layout and repaint.
void TqzBarExtraPaneDockControl::ArrangeRows() {
  if (GetRowCount() == 0 || GetRow(0)->GetColCount() == 0) return;
  TqzBarControl* window = GetRow(0)->GetCol(0)->GetBarControl();
  TRect client = GetClientRect();
  if (window->GetLeft() == client.Left && window->GetTop() == client.Top && window->GetWidth() == client.Width() &&
      window->GetHeight() == client.Height())
    return;
  if (window->HandleAllocated()) {
    // An existing window is moved by the system call, without activating it or changing its place
    // among its siblings; before the handle exists the bounds are just stored.
    SetWindowPos(window->GetHandle(), nullptr, client.Left, client.Top, client.Width(), client.Height(),
                 SWP_NOACTIVATE | SWP_NOZORDER);
    SendMessage(window->GetHandle(), WM_NCPAINT, 1, 0);
  } else {
    window->SetBounds(client.Left, client.Top, client.Width(), client.Height());
  }
  // The entries are laid out for the new size.
  window->CalcViewInfoNow();
  window->Invalidate();
}

// ---- The pane's toolbar window -------------------------------------------------------------------

void TqzBarExtraPaneControlViewInfo::CalcSeparatorRect(TqzBarItemLink* ALink, const TRect& ABounds) {
  // The separator takes the strip right above the item, which PlaceControls left free, across the
  // full width of the items. With a separator size of 5 and an item starting at 40 it covers 35 to
  // 40.
  auto* pane = static_cast<TqzBarExtraPaneControl*>(GetBarControl());
  const TRect& items = pane->GetItemsRect();
  Integer s = pane->SeparatorSize();
  AppendSeparatorEntry(TRect(items.Left, ABounds.Top - s, items.Right, ABounds.Top), 0, ALink->GetControl());
}

// Nil while the bar is not docked in a pane site whose parent is the menu window. The callers must
// cope with that: the painting methods draw nothing, and the others fall back on what a plain
// toolbar does.
TqzBarApplicationMenuControl* TqzBarExtraPaneControl::MenuControl() const {
  auto* site = dynamic_cast<TqzBarExtraPaneDockControl*>(GetDockControl());
  return site ? site->MenuControl() : nullptr;
}

// The entries start 2 pixels in from the left edge that a toolbar would give them.
void TqzBarExtraPaneControl::CalcClientItemsRect() {
  TqzBarControl::CalcClientItemsRect();
  TRect r = GetItemsRect();
  r.Left += 2;
  SetItemsRect(r);
}

// One entry per row over the items' width, a separator's thickness before each group start.
void TqzBarExtraPaneControl::PlaceControls() {
  TqzBarItemLinks* links = GetItemLinks();
  if (!links) return;
  const TRect& items = GetItemsRect();
  // The running top adds the group spacing and then the height. From 0, an entry of height 20
  // takes 0 to 20; a following one of height 60 that starts a group with spacing 5 takes 25 to 85.
  // A link without a control takes no room.
  Integer top = items.Top;
  for (Integer i = 0; i < links->GetVisibleLinkCount(); ++i) {
    TqzBarItemLink* link = links->GetVisibleLink(i);
    TqzBarItemControl* control = link->GetControl();
    if (!control) continue;
    top += GroupSpacingBefore(link);
    Integer h = control->CalcHeight();
    link->SetItemRect(TRect(items.Left, top, items.Right, top + h));
    link->SetRowHeight(h);
    top += h;
  }
}

// The colour is handed on to the painter together with the menu window, so the pane is painted in
// the menu's style and not as a toolbar.
void TqzBarExtraPaneControl::FillBackground(HDC DC, const TRect& R, bool, TColor AColor, HBRUSH) {
  TqzBarApplicationMenuControl* menu = MenuControl();
  if (!menu) return;
  Painter()->FillAppMenuPane(menu, DC, AColor, BackgroundBrush(), R);
}

void TqzBarExtraPaneControl::DrawBarParts(TkvCanvas* ACanvas) {
  TqzBarApplicationMenuControl* menu = MenuControl();
  if (!menu) return;
  TCustomqzBarControlViewInfo* info = GetLayoutInfo();
  for (Integer i = 0; i < info->SeparatorEntryCount(); ++i) {
    const TRect& r = info->GetSeparatorInfo(i).Bounds;
    FillBackground(ACanvas->DCHandle(), r, false, clNone, nullptr);
    Painter()->DrawAppMenuSeparator(menu, ACanvas->DCHandle(), true, BackgroundBrush(), r);
    // The finished separator is cut out of the clip region, or the background that Paint fills
    // last would cover it.
    ACanvas->ClipOutRect(r);
  }
}

// The pane's background is its own, whatever the painter gives toolbars.
void TqzBarExtraPaneControl::Paint() {
  if (IsDestroying()) return;
  // The background comes last and fills what the parts before it left in the clip region, so the
  // order must stay. The clip is restored on the exception path too, because the canvas outlives
  // this call.
  TkvCanvas* canvas = ActiveCanvas();
  canvas->PushClip();
  try {
    DrawControls();
    DrawBarParts(canvas);
    FillBackground(canvas->DCHandle(), GetClientRect(), false, clNone, nullptr);
  } catch (...) {
    canvas->PopClip();
    throw;
  }
  canvas->PopClip();
}

// The entries draw over the pane's own background: their faces may leave it showing.
void TqzBarExtraPaneControl::DrawItemControl(TqzBarItemControl* AControl, TkvCanvas* ACanvas, const TRect& R) {
  if (!IsRectEmpty(&R)) FillBackground(ACanvas->DCHandle(), R, false, clNone, nullptr);
  TqzBarControl::DrawItemControl(AControl, ACanvas, R);
}

// The pane counts as active whenever the menu window does, so keys meant for the open menu are not
// refused because the pane is the window asked.
bool TqzBarExtraPaneControl::IsInActiveChain() {
  TqzBarApplicationMenuControl* menu = MenuControl();
  return TqzBarControl::IsInActiveChain() || (menu && menu->IsInActiveChain());
}

// The menu searches its items, the pane and the buttons together, so a letter typed while the pane
// has the keyboard can reach an item outside it.
TqzBarItemLink* TqzBarExtraPaneControl::AccelTarget(Word AKey, TShiftState AShift, bool& AAmbiguous,
                                                     TqzBarItemLink* AAfterLink) {
  TqzBarApplicationMenuControl* menu = MenuControl();
  if (!menu) return TqzBarControl::AccelTarget(AKey, AShift, AAmbiguous, AAfterLink);
  return menu->AccelTarget(AKey, AShift, AAmbiguous, AAfterLink);
}

// This method, Painter, SelectAndPress and ContextPopupOnPress give the menu window's answer, so
// that the pane looks and behaves as a part of the menu and not as a toolbar of its own.
Word TqzBarExtraPaneControl::KindFlags() {
  TqzBarApplicationMenuControl* menu = MenuControl();
  return menu ? menu->KindFlags() : TqzBarControl::KindFlags();
}

TqzBarPainter* TqzBarExtraPaneControl::Painter() {
  TqzBarApplicationMenuControl* menu = MenuControl();
  return menu ? menu->Painter() : TqzBarControl::Painter();
}

void TqzBarExtraPaneControl::SelectAndPress(TqzBarItemControl* AControl, bool ASelectOnly) {
  TqzBarApplicationMenuControl* menu = MenuControl();
  if (!menu) {
    TqzBarControl::SelectAndPress(AControl, ASelectOnly);
    return;
  }
  menu->SelectAndPress(AControl, ASelectOnly);
}

bool TqzBarExtraPaneControl::ContextPopupOnPress(bool AOnPress) {
  TqzBarApplicationMenuControl* menu = MenuControl();
  return menu ? menu->ContextPopupOnPress(AOnPress) : TqzBarControl::ContextPopupOnPress(AOnPress);
}

void TqzBarExtraPaneControl::CloseOnEscape() {
  TqzBarApplicationMenuControl* menu = MenuControl();
  if (!menu) {
    TqzBarControl::CloseOnEscape();
    return;
  }
  // Only the menu window goes: what opened it stays as it was.
  menu->MarkClosedByEsc();
  menu->Dismiss();
}

void TqzBarExtraPaneControl::HideBar() {
  TqzBarApplicationMenuControl* menu = MenuControl();
  // Hiding the bar may end with the menu window being freed. The link shows whether it is still
  // there before CloseOnce is called on it.
  TkvObjectLink* menuLink = LinkToObject(menu);
  TqzBarControl::HideBar();
  if (menuLink->Ref) menu->CloseOnce();
  ReleaseObjectLink(menuLink);
}

void TqzBarExtraPaneControl::CreateLinkControls() {
  // Containers are replaced by the links they hold before the controls are made, so that the held
  // links get controls too. While customizing, the containers stay as they are.
  if (!IsCustomizing()) ExpandContainerLinks();
  TqzBarControl::CreateLinkControls();
}

void TqzBarExtraPaneControl::DestroyLinkControls() {
  // This undoes the expansion made in CreateLinkControls, and does so before the controls are
  // destroyed.
  CollapseContainerLinks();
  TqzBarControl::DestroyLinkControls();
}

void TqzBarExtraPaneControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCCALCSIZE:
      // No frame: the client area is the whole window.
      if (Message.WParam) {
        Message.Result = 0;
        return;
      }
      break;
    case WM_KEYDOWN:
      // Tab walks the column like Down, Shift+Tab like Up.
      if (Message.WParam == VK_TAB) Message.WParam = KeyboardStateToShiftState().Empty() ? VK_DOWN : VK_UP;
      break;
    default:
      break;
  }
  TqzBarControl::WndProc(Message);
}

// ---- The menu window -----------------------------------------------------------------------------

TqzBarApplicationMenuControl::TqzBarApplicationMenuControl(TComponent* AOwner) : TqzBarSubMenuControl(AOwner) {}

// The pane's site and bar are made once the window is whole, so that a descendant's
// HasExtraPane and GetExtraPaneDockControlClass decide them.
void TqzBarApplicationMenuControl::AfterConstruction() {
  // HasExtraPane is asked here and again for each layout and showing, so the later code tests the
  // site and bar pointers as well as that answer.
  TqzBarSubMenuControl::AfterConstruction();
  TqzBarManager* manager = GetControlBarManager();
  if (HasExtraPane()) {
    // The site's owner is the owner of this window, not the window itself, so it can be freed on
    // its own. The free notification lets Notification clear the pointer.
    FExtraPaneDockControl = GetExtraPaneDockControlClass().Create(GetOwner());
    FExtraPaneDockControl->FreeNotification(this);
    FExtraPaneDockControl->SetAlign(alNone);
    FExtraPaneDockControl->SetBarManager(manager);
    FExtraPaneDockControl->SetParent(this);
    TqzBars* bars = manager->GetBars();
    // The bar is set up inside one update of the manager's bars, and the exception path ends that
    // update too, so that the collection is not left locked.
    bars->BeginUpdate();
    try {
      FExtraPaneBar = bars->AddBar();
      FExtraPaneBar->FreeNotification(this);
      FExtraPaneBar->SetAllowQuickCustomizing(false);
      FExtraPaneBar->SetAllowCustomizing(false);
      TqzBarDockingStyles notDocking;
      notDocking.Include(dsNone);
      FExtraPaneBar->SetNotDocking(notDocking);
      // The bar stays hidden and out of customizing until ShowAnimated docks it in the site and
      // makes it visible.
      FExtraPaneBar->SetHidden(true);
      FExtraPaneBar->SetFont(GetFont());
      FExtraPaneBar->SetUseOwnFont(false);
    } catch (...) {
      bars->EndUpdate();
      throw;
    }
    bars->EndUpdate();
  }
  // The button links exist even without a pane, but ShowAnimated fills them only together with it,
  // so the row stays empty while customizing.
  FButtonLinks = std::make_unique<TqzBarApplicationMenuButtonItemLinks>(manager, nullptr);
  FButtonLinks->SetBarControl(this);
}

TqzBarApplicationMenuControl::~TqzBarApplicationMenuControl() = default;

// The window's children go with it before its destructor runs: the pane's bar and site go first.
void TqzBarApplicationMenuControl::BeforeDestruction() {
  if (FButtonLinks) {
    // The links are cut off from the window first, so that freeing them and their controls does
    // not call back into a window that is going away.
    FButtonLinks->SetBarControl(nullptr);
    FButtonLinks.reset();
  }
  // Each pointer is cleared before its object is deleted, so that code called during the deletion
  // finds no pane instead of one half destroyed. The bar goes before the site because its window
  // stands in that site.
  TqzBar* bar = FExtraPaneBar;
  FExtraPaneBar = nullptr;
  delete bar;
  TqzDockControl* site = FExtraPaneDockControl;
  FExtraPaneDockControl = nullptr;
  delete site;
  TqzBarSubMenuControl::BeforeDestruction();
}

void TqzBarApplicationMenuControl::Notification(TComponent* AComponent, TOperation Operation) {
  TqzBarSubMenuControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // The bar and the site have owners other than this window and may go first. BeforeDestruction
  // then deletes null, which does nothing.
  if (AComponent == FExtraPaneBar) FExtraPaneBar = nullptr;
  if (AComponent == FExtraPaneDockControl) FExtraPaneDockControl = nullptr;
}

// Nil when the links belong to anything but an application menu. GetContentSize then adds no pane
// width and ShowAnimated fills no pane.
TqzBarCustomApplicationMenu* TqzBarApplicationMenuControl::ApplicationMenu() const {
  TqzBarItemLinks* links = GetItemLinks();
  return links ? dynamic_cast<TqzBarCustomApplicationMenu*>(links->GetOwnerComponent()) : nullptr;
}

bool TqzBarApplicationMenuControl::HasExtraPane() { return !IsCustomizing(); }

TClassOf<TqzBarExtraPaneDockControl> TqzBarApplicationMenuControl::GetExtraPaneDockControlClass() {
  return TqzBarExtraPaneDockControl::ClassInfo();
}

void TqzBarApplicationMenuControl::SetItemLinks(TqzBarItemLinks* ALinks) {
  TqzBarSubMenuControl::SetItemLinks(ALinks);
  // The buttons follow the same links owner as the items. The test is needed because the button
  // links do not exist before AfterConstruction or after BeforeDestruction.
  if (FButtonLinks) FButtonLinks->SetLinksOwner(ALinks ? ALinks->GetLinksOwner() : nullptr);
}

bool TqzBarApplicationMenuControl::IsButtonControl(TqzBarItemControl* AControl) const {
  return AControl && FButtonLinks && FButtonLinks->HasItemControl(AControl);
}

// The buttons live in links of their own, which the base class does not search, so they have to be
// accepted here as controls of this window.
bool TqzBarApplicationMenuControl::HasLinkControl(TqzBarItemControl* AControl) {
  return TqzBarSubMenuControl::HasLinkControl(AControl) || IsButtonControl(AControl);
}

// The area for child menus is the pane's rectangle in screen coordinates. Without a pane, or
// before the window has a handle to convert coordinates with, the answer is false and R is left
// untouched.
bool TqzBarApplicationMenuControl::ChildMenuBounds(TRect& R) {
  if (!HasExtraPane() || !HandleAllocated()) return false;
  TPoint topLeft = ClientToScreen(TPoint(FExtraPaneRect.Left, FExtraPaneRect.Top));
  R = TRect(topLeft.X, topLeft.Y, topLeft.X + FExtraPaneRect.Width(), topLeft.Y + FExtraPaneRect.Height());
  return true;
}

// ---- Sizes ---------------------------------------------------------------------------------------

void TqzBarApplicationMenuControl::GetContentSize(TSize& ASize) {
  TqzBarSubMenuControl::GetContentSize(ASize);
  // An empty menu still gets a width, since the pane's width may be a multiple of it: 100 with the
  // default ratio of 2.5 gives a pane of 250 and a total of 350.
  if (ASize.cx == 0) ASize.cx = 100;
  if (!HasExtraPane()) return;
  TqzBarCustomApplicationMenu* menu = ApplicationMenu();
  if (!menu) return;
  TqzBarApplicationMenuExtraPane* pane = menu->GetExtraPane();
  if (pane->GetSize() != 0) {
    // A painter without a reference size does not scale the pane (dividing by it would divide by
    // zero).
    Integer reference = Painter()->ClassRef()->ReferenceTextSize();
    // The pane's size is given for the reference text size and grows with the text. A size of 300
    // at text size 12 with a reference of 9 becomes 400.
    FExtraPaneWidth = reference > 0 ? MulDiv(pane->GetSize(), GetTextSizeValue(), reference) : pane->GetSize();
  } else {
    FExtraPaneWidth = static_cast<Integer>(Round(ASize.cx * pane->GetWidthRatio()));
  }
  // The width stays in FExtraPaneWidth, and CalcClientItemsRect cuts the same amount off the items
  // again. The two must agree, or the items would be wider or narrower than measured.
  ASize.cx += FExtraPaneWidth;
}

void TqzBarApplicationMenuControl::ItemsAreaOffset(TRect& R) {
  TqzBarSubMenuControl::ItemsAreaOffset(R);
  TRect margins;
  Painter()->GetAppMenuMargins(margins);
  // The painter's margins are scaled to the window's ratio and added to what the base class asks
  // for: a margin of 4 at ratio 1.5 adds 6.
  double ratio = GetRatio();
  R.Left += static_cast<Integer>(Round(margins.Left * ratio));
  R.Top += static_cast<Integer>(Round(margins.Top * ratio));
  R.Right += static_cast<Integer>(Round(margins.Right * ratio));
  R.Bottom += static_cast<Integer>(Round(margins.Bottom * ratio));
}

void TqzBarApplicationMenuControl::CalcClientItemsRect() {
  TqzBarSubMenuControl::CalcClientItemsRect();
  TRect items = GetItemsRect();
  TRect content;
  Painter()->ClassRef()->GetMenuContentMargins(this, content);
  TRect client = GetClientRect();
  // This is taken before the items are narrowed, so the button row runs under the pane as well.
  // With items ending at 360, a client bottom of 400 and a content margin of 5, the buttons stand
  // from 364 to 394.
  FButtonsRect = TRect(items.Left, items.Bottom + 4, items.Right + 1, client.Bottom - content.Bottom - 1);
  if (HasExtraPane()) {
    // The pane takes the right part of the items' rectangle at the same height. Items from 0 to
    // 700 with a pane width of 500 become items from 0 to 200 and a pane from 200 to 700.
    FExtraPaneRect = items;
    items.Right -= FExtraPaneWidth;
    FExtraPaneRect.Left = items.Right;
    SetItemsRect(items);
  } else {
    FExtraPaneRect = TRect();
  }
}

// The buttons stand in a row at the right of the buttons rectangle, 6 pixels apart; those that do
// not fit are left out.
void TqzBarApplicationMenuControl::CalcLayout(Byte AKind, Integer AIndex) {
  TqzBarSubMenuControl::CalcLayout(AKind, AIndex);
  if (!FButtonLinks) return;
  // The old rectangles are cleared first, so a button that no longer fits keeps an empty one.
  // Calculate and CanNavigateTo take that as the sign to pass it over.
  FButtonLinks->ClearItemRects();
  Integer left = FButtonsRect.Left;
  TqzBarItemLink* last = nullptr;
  Integer placed = 0;
  for (Integer i = 0; i < FButtonLinks->GetVisibleLinkCount(); ++i) {
    TqzBarItemLink* link = FButtonLinks->GetVisibleLink(i);
    link->CreateControl();
    TqzBarItemControl* control = link->GetControl();
    if (!control) continue;
    Integer right = left + control->CalcWidth();
    // The first button that does not fit ends the row, even if a narrower one follows.
    if (right > FButtonsRect.Right) break;
    link->SetItemRect(TRect(left, FButtonsRect.Top, right, FButtonsRect.Bottom));
    last = link;
    ++placed;
    left = right + kButtonGap;
  }
  if (!last) return;
  // The row is built from the left and then moved as a whole to the right edge. In a rectangle
  // from 0 to 300, widths of 80 and 100 give 0 to 80 and 86 to 186; the shift of 114 makes them
  // 114 to 194 and 200 to 300.
  Integer shift = FButtonsRect.Right - last->GetItemRect().Right;
  for (Integer i = 0; i < placed; ++i) {
    TqzBarItemLink* link = FButtonLinks->GetVisibleLink(i);
    TRect r = link->GetItemRect();
    if (IsRectEmpty(&r)) continue;
    OffsetRect(&r, shift, 0);
    link->SetItemRect(r);
    // The inner parts are calculated after the move, because they depend on the final position.
    if (link->GetControl()) link->GetControl()->CalcPartRects();
  }
}

// ---- Keys ----------------------------------------------------------------------------------------

TqzBarExtraPaneControl* TqzBarApplicationMenuControl::PaneWindow() const {
  // Nil until the bar has been docked and given its window, and again once BeforeDestruction has
  // cleared the bar.
  return FExtraPaneBar ? dynamic_cast<TqzBarExtraPaneControl*>(FExtraPaneBar->GetBarControl()) : nullptr;
}

// The groups come in the order the keys walk them: items, pane, buttons. Groups with nothing to
// show are left out, so NeighbourLink can step from one to the next without testing for empty
// ones.
std::vector<TqzBarItemLinks*> TqzBarApplicationMenuControl::NavigationGroups() {
  std::vector<TqzBarItemLinks*> groups;
  if (GetItemLinks() && GetItemLinks()->GetVisibleLinkCount() > 0) groups.push_back(GetItemLinks());
  // The pane counts with an entry under its header.
  if (TqzBarExtraPaneControl* pane = PaneWindow(); pane && pane->GetItemLinks()->GetVisibleLinkCount() > 1)
    groups.push_back(pane->GetItemLinks());
  if (FButtonLinks && FButtonLinks->GetVisibleLinkCount() > 0) groups.push_back(FButtonLinks.get());
  return groups;
}

namespace {

// The empty rectangle test keeps the keyboard off bottom buttons that did not fit in the row.
bool CanNavigateTo(TqzBarItemLink* ALink) {
  TqzBarItemControl* control = ALink->GetControl();
  return control && control->CanSelect() && !IsRectEmpty(&ALink->GetItemRect());
}

// The first selectable link of the group from its start (or its end), nil for none.
TqzBarItemLink* EdgeLink(TqzBarItemLinks* ALinks, bool AFromEnd) {
  Integer count = ALinks->GetVisibleLinkCount();
  for (Integer k = 0; k < count; ++k) {
    TqzBarItemLink* link = ALinks->GetVisibleLink(AFromEnd ? count - 1 - k : k);
    if (CanNavigateTo(link)) return link;
  }
  return nullptr;
}

}  // namespace

// The search has three stages: a start from the outer edge when ALink is in no group, the rest of
// ALink's own group, then the other groups in a circle. Down enters a group at its start and Up at
// its end.
TqzBarItemLink* TqzBarApplicationMenuControl::NeighbourLink(TqzBarItemLink* ALink, bool AUp) {
  std::vector<TqzBarItemLinks*> groups = NavigationGroups();
  if (groups.empty()) return nullptr;
  size_t group = groups.size();
  for (size_t g = 0; g < groups.size(); ++g)
    if (ALink && groups[g]->IndexOf(ALink) >= 0) group = g;
  // With nothing selected, Down takes the first selectable link of the earliest group and Up the
  // last one of the latest group.
  if (group == groups.size()) {
    for (size_t k = 0; k < groups.size(); ++k)
      if (TqzBarItemLink* link = EdgeLink(groups[AUp ? groups.size() - 1 - k : k], AUp)) return link;
    return nullptr;
  }
  TqzBarItemLinks* links = groups[group];
  for (Integer i = ALink->GetVisibleIndex() + (AUp ? -1 : 1); i >= 0 && i < links->GetVisibleLinkCount(); i += AUp ? -1 : 1)
    if (CanNavigateTo(links->GetVisibleLink(i))) return links->GetVisibleLink(i);
  // The last round comes back to the group it started from, so a lone group wraps round to its own
  // other end, and a single selectable link is its own neighbour. With three groups, Up from group
  // 0 tries 2, then 1, then 0.
  for (size_t k = 1; k <= groups.size(); ++k) {
    size_t next = (group + (AUp ? groups.size() - k : k)) % groups.size();
    if (TqzBarItemLink* link = EdgeLink(groups[next], AUp)) return link;
  }
  return nullptr;
}

TqzBarItemLink* TqzBarApplicationMenuControl::FirstOwnLink() {
  return GetItemLinks() ? EdgeLink(GetItemLinks(), false) : nullptr;
}

// The pane's selection is asked for first. SelectForNavigation keeps a selection in one of the two
// windows at a time, so the order matters only if some other code selected in both.
TqzBarItemControl* TqzBarApplicationMenuControl::NavigationSelection() {
  if (TqzBarExtraPaneControl* pane = PaneWindow())
    if (TqzBarItemControl* selected = pane->GetSelectedControl()) return selected;
  return GetSelectedControl();
}

void TqzBarApplicationMenuControl::SelectForNavigation(TqzBarItemControl* AControl) {
  TqzBarExtraPaneControl* pane = PaneWindow();
  // The window that loses the selection is cleared before the other one gets it, so the menu and
  // the pane do not both show a selected control.
  bool inPane = pane && AControl && AControl->GetParent() == pane;
  if (inPane) {
    SetSelectedControl(nullptr);
    pane->SetSelectedControl(AControl);
  } else {
    if (pane) pane->SetSelectedControl(nullptr);
    SetSelectedControl(AControl);
  }
}

void TqzBarApplicationMenuControl::SelectAndPress(TqzBarItemControl* AControl, bool ASelectOnly) {
  if (!AControl) return;
  // The selection moves as the keyboard moves it, whichever window (the menu or the pane) holds
  // the control and whatever held the selection before.
  TCustomqzBarControl* window = AControl->GetParent();
  // Moving the selection can run code that frees the window, so it is watched and the key is sent
  // only if it survived.
  TkvObjectLink* windowLink = LinkToObject(window);
  NavigationControllerInstance()->MoveSelection(false, BarHelperRef(AControl->GetAccessibilityHelper()));
  bool alive = windowLink->Ref != nullptr;
  ReleaseObjectLink(windowLink);
  // The press is an Enter key sent to the window that holds the control, so it takes the same path
  // as Enter typed by the user.
  if (!ASelectOnly && alive && window->HandleAllocated()) SendMessage(window->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
}

TqzBarItemLink* TqzBarApplicationMenuControl::AccelTarget(Word AKey, TShiftState AShift, bool& AAmbiguous,
                                                          TqzBarItemLink* AAfterLink) {
  AAmbiguous = false;
  // Alt is dropped from the shift state, so Alt with a letter matches the same links as the letter
  // alone.
  AShift.Exclude(ssAlt);
  std::vector<TqzBarItemLinks*> collections;
  if (GetItemLinks()) collections.push_back(GetItemLinks());
  if (TqzBarExtraPaneControl* pane = PaneWindow()) collections.push_back(pane->GetItemLinks());
  if (FButtonLinks) collections.push_back(FButtonLinks.get());
  // The three groups are joined into one list, so that the walk below goes round all of them and
  // matches are counted across the whole menu.
  std::vector<TqzBarItemLink*> order;
  for (TqzBarItemLinks* links : collections)
    for (Integer i = 0; i < links->GetFullMenuLinkCount(); ++i) order.push_back(links->GetFullMenuLink(i));
  if (order.empty()) return nullptr;
  // The walk starts after the link it is given and tries that link last; as in a menu's own links,
  // without one it starts after the first link.
  size_t start = AAfterLink ? order.size() - 1 : 0;
  for (size_t i = 0; AAfterLink && i < order.size(); ++i)
    if (order[i] == AAfterLink) start = i;
  TqzBarItemLink* found = nullptr;
  Integer matches = 0;
  // With four links and AAfterLink at index 1, the order tried is 2, 3, 0, 1. Without a link it is
  // 1, 2, 3, 0; a link that is not in the list gives 0, 1, 2, 3.
  for (size_t k = 1; k <= order.size(); ++k) {
    TqzBarItemLink* link = order[(start + k) % order.size()];
    if (!link->GetItem() || !link->GetItem()->AccelUsableFor(link) || !link->MatchesAccel(AKey, AShift)) continue;
    if (!found) found = link;
    ++matches;
  }
  // The first match decides: if its item is disabled the answer is nil, even when a later match is
  // enabled. Disabled matches still count towards AAmbiguous when the first one is enabled.
  if (!found || !found->GetItem()->GetEnabled()) return nullptr;
  AAmbiguous = matches > 1;
  return found;
}

void TqzBarApplicationMenuControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_KEYDOWN) {
    Word key = static_cast<Word>(Message.WParam);
    TShiftState shift = KeyboardStateToShiftState();
    // Ctrl+Tab is left alone and goes to the base class; Tab alone acts as Down and Shift+Tab as
    // Up.
    if (key == VK_TAB && !shift.Contains(ssCtrl)) key = shift.Contains(ssShift) ? VK_UP : VK_DOWN;
    TqzBarItemControl* selected = NavigationSelection();
    // The selected control is offered the arrow first, since it may use it itself. If it declines,
    // the selection moves, and the message ends here even when there is no neighbour to move to.
    if ((key == VK_UP || key == VK_DOWN) && !ForwardKeyToSelected(key)) {
      TqzBarItemLink* link = NeighbourLink(selected ? selected->GetLink() : nullptr, key == VK_UP);
      if (link && link->GetControl()) SelectForNavigation(link->GetControl());
      return;
    }
    // Enter on a pane entry goes to the pane.
    if (key == VK_RETURN && selected && selected->GetParent() != this) {
      SendMessage(selected->GetParent()->GetHandle(), WM_KEYDOWN, VK_RETURN, Message.LParam);
      return;
    }
  }
  TqzBarSubMenuControl::WndProc(Message);
}

// ---- Showing -------------------------------------------------------------------------------------

void TqzBarApplicationMenuControl::ShowAnimated() {
  TqzBarCustomApplicationMenu* menu = ApplicationMenu();
  // The pane is shown only when it is wanted and the model, bar and site all still exist, since
  // each of them can be missing on its own.
  bool pane = HasExtraPane() && menu && FExtraPaneBar && FExtraPaneDockControl;
  if (pane) {
    std::vector<TqzBarItem*> items;
    TqzBarApplicationMenuButtons* buttons = menu->GetButtons();
    for (Integer i = 0; i < buttons->GetCount(); ++i)
      if (TqzBarItem* item = buttons->GetItem(i)->GetInternalItem()) items.push_back(item);
    // Links and list strings are brought up to date before the layout below, which measures them.
    // A button whose internal item is already gone is left out.
    LinkItems(FButtonLinks.get(), items);
    menu->GetExtraPane()->FillListItem();
    items.clear();
    if (TqzBarItem* list = menu->GetExtraPane()->GetListItem()) items.push_back(list);
    LinkItems(FExtraPaneBar->GetItemLinks(), items);
  }
  HandleNeeded();
  // This sets FExtraPaneRect and FButtonsRect. The site takes its bounds from the former, so the
  // calculation must come before it is placed.
  CalcItemsRect();
  if (pane) {
    // The site's window first, so that the toolbar window is made in it at once.
    FExtraPaneDockControl->SetBounds(FExtraPaneRect.Left, FExtraPaneRect.Top, FExtraPaneRect.Width(),
                                     FExtraPaneRect.Height());
    FExtraPaneDockControl->HandleNeeded();
    FExtraPaneBar->SetDockControl(FExtraPaneDockControl);
    FExtraPaneBar->SetBorderStyle(bbsNone);
    FExtraPaneBar->SetVisible(true);
    // The menu window is shown past the framework's visibility, so are its children.
    constexpr UINT kShow = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
    SetWindowPos(FExtraPaneDockControl->GetHandle(), nullptr, 0, 0, 0, 0, kShow);
    // The toolbar window is looked up only now, because docking the bar and making it visible is
    // what creates it.
    if (TqzBarControl* window = FExtraPaneBar->GetBarControl(); window && window->HandleAllocated())
      SetWindowPos(window->GetHandle(), nullptr, 0, 0, 0, 0, kShow);
  }
  // The menu window itself comes last, so that the pane is already in place when it appears.
  TqzBarSubMenuControl::ShowAnimated();
}

// ---- Painting ------------------------------------------------------------------------------------

void TqzBarApplicationMenuControl::PaintItems() {
  TqzBarSubMenuControl::PaintItems();
  TkvCanvas* canvas = ActiveCanvas();
  TRect content;
  Painter()->ClassRef()->GetMenuContentMargins(this, content);
  TRect client = GetClientRect();
  canvas->PushClip();
  try {
    // Painting is held inside the menu's content margins, so the pane frame cannot run over the
    // window's own frame.
    canvas->ClipToRect(TRect(client.Left + content.Left, client.Top + content.Top, client.Right - content.Right,
                             client.Bottom - content.Bottom));
    // The buttons are drawn: the frame of the panes goes round them.
    TCustomqzBarControlViewInfo* info = GetLayoutInfo();
    // Calculate appended the buttons to the same layout info as the items, so they are picked out
    // here by their control.
    for (Integer i = 0; i < info->GetItemViewInfoCount(); ++i)
      if (IsButtonControl(info->GetItemViewInfoAt(i)->GetControl()))
        canvas->ClipOutRect(info->GetItemViewInfoAt(i)->GetBounds());
    TRect band;
    GetSideBandRect(band);
    // One frame is drawn round the items, the pane and the side band together, so the three look
    // like a single surface.
    TRect panes = RectsUnion(RectsUnion(GetItemsRect(), FExtraPaneRect), band);
    Painter()->DrawAppMenuPane(this, canvas, panes, BackgroundBrush());
  } catch (...) {
    canvas->PopClip();
    throw;
  }
  canvas->PopClip();
}

void TqzBarApplicationMenuControl::DrawNonClient(HDC DC, const TRect& R) { Painter()->DrawAppMenuFrame(this, DC, R); }

void TqzBarApplicationMenuControl::DrawItemControl(TqzBarItemControl* AControl, TkvCanvas* ACanvas, const TRect& R) {
  // A bottom button draws itself whole; the menu items get their frame and separators.
  if (IsButtonControl(AControl)) {
    // The call names the common base class on purpose: it goes past the submenu's own drawing,
    // which would add the item frame and separators.
    if (!IsRectEmpty(&R)) TCustomqzBarControl::DrawItemControl(AControl, ACanvas, R);
    return;
  }
  TqzBarSubMenuControl::DrawItemControl(AControl, ACanvas, R);
}

// ---- Navigation nodes ------------------------------------------------------------------------------

TqzBarApplicationMenuControl* TqzBarApplicationMenuControlAccessibilityHelper::MenuControl() const {
  return static_cast<TqzBarApplicationMenuControl*>(GetOwnerObject());
}

Integer TqzBarApplicationMenuControlAccessibilityHelper::ChildTotal() {
  // The pane's site counts as one more child after the controls. ChildAt and IndexOfChild rely on
  // that same last place, so the three must change together.
  return TqzBarSubMenuControlAccessibilityHelper::ChildTotal() + (MenuControl()->GetExtraPaneDockControl() ? 1 : 0);
}

TkvAccessibilityHelper* TqzBarApplicationMenuControlAccessibilityHelper::ChildAt(Integer AIndex) {
  Integer controls = TqzBarSubMenuControlAccessibilityHelper::ChildTotal();
  if (AIndex < controls) return TqzBarSubMenuControlAccessibilityHelper::ChildAt(AIndex);
  // An index past the controls can only mean the site, provided the caller stays below ChildTotal,
  // which counts the site only while it exists.
  return MenuControl()->GetExtraPaneDockControl()->GetAccessibilityHelper();
}

Integer TqzBarApplicationMenuControlAccessibilityHelper::IndexOfChild(TkvAccessibilityHelper* AChild) {
  TqzDockControl* site = MenuControl()->GetExtraPaneDockControl();
  if (site && AChild == site->GetAccessibilityHelper()) return TqzBarSubMenuControlAccessibilityHelper::ChildTotal();
  return TqzBarSubMenuControlAccessibilityHelper::IndexOfChild(AChild);
}

// Left and Right search the menu by geometry: from the items into the pane, along the buttons.
// A sub-item that opens its menu by the key has it first.
bool TqzBarApplicationMenuControlAccessibilityHelper::MoveSideways(Word AKey) {
  TqzBarApplicationMenuControl* menu = MenuControl();
  TqzBarItemControl* selected = menu->NavigationSelection();
  if (!selected) return false;
  if (selected->GetParent() == menu) {
    // The key may open a submenu or run code that closes this menu. If the window is gone the
    // answer is true, so that the caller does not go on with a helper whose window no longer
    // exists.
    TkvObjectLink* self = LinkToObject(menu);
    bool taken = menu->ForwardKeyToSelected(AKey);
    bool alive = self->Ref != nullptr;
    ReleaseObjectLink(self);
    if (taken || !alive) return true;
  }
  TqzBarHelperRef next = ItemNeighbourInDirection(selected, AKey == VK_LEFT ? kvNavigateLeft : kvNavigateRight);
  // False lets ProcessNavKey hand the key to the base class when nothing lies in that direction.
  if (!next) return false;
  NavigationControllerInstance()->MoveSelection(false, next, BarHelperRef(selected->GetAccessibilityHelper()));
  return true;
}

TqzBarHelperRef TqzBarApplicationMenuControlAccessibilityHelper::ItemNeighbourInDirection(TqzBarItemControl* AControl,
                                                                                        Integer ADirection) {
  TqzBarApplicationMenuControl* menu = MenuControl();
  TRect strip;
  // The strip is the area in screen coordinates that the search for a target is given. For an item
  // of the menu it keeps the item's own left and right but takes the full height of the items; for
  // a button or a pane entry it is the whole client area of the window that holds it.
  if (AControl->GetParent() == menu && !menu->IsButtonControl(AControl)) {
    // An item of the menu looks across the whole height of the items (down to the buttons when
    // the pane shows no entry).
    TRect item = GetItemControlBounds(AControl);
    const TRect& items = menu->GetItemsRect();
    Integer bottom = items.Bottom;
    TqzBarExtraPaneControl* pane = menu->PaneWindow();
    // The header is a visible link too, so fewer than two means that the pane has no entry to go
    // to.
    if (!pane || pane->GetItemLinks()->GetVisibleLinkCount() < 2) {
      TRect content;
      menu->Painter()->ClassRef()->GetMenuContentMargins(menu, content);
      bottom = menu->GetClientRect().Bottom - content.Bottom;
    }
    TPoint top = menu->ClientToScreen(TPoint(0, items.Top));
    // Client heights are turned into screen coordinates through the top: with items from 10 to 200
    // and their top at 110 on the screen, the strip ends at 300.
    strip = TRect(item.Left, top.Y, item.Right, top.Y + bottom - items.Top);
  } else {
    TCustomqzBarControl* window = AControl->GetParent();
    TPoint origin = window->ClientToScreen(TPoint(0, 0));
    strip = TRect(origin.X, origin.Y, origin.X + window->GetClientWidth(), origin.Y + window->GetClientHeight());
  }
  TqzBarAccessibilityHelper* item = AControl->GetAccessibilityHelper();
  std::vector<TqzBarAccessibilityHelper*> candidates;
  CollectNavigationTargets(item, candidates, true, ADirection, strip);
  return BarHelperRef(FindNearestNavigationTarget(item, candidates, ADirection, false));
}

bool TqzBarApplicationMenuControlAccessibilityHelper::ProcessNavKey(Word& AKey) {
  if ((AKey == VK_LEFT || AKey == VK_RIGHT) && MoveSideways(AKey)) return true;
  bool byTab = AKey == VK_TAB;
  Word key = AKey;
  // Any of Shift, Ctrl or Alt held with Tab turns it to Up. AKey itself is not changed, so the
  // base class gets the key as it came.
  if (byTab) key = KeyboardStateToShiftState() * TShiftState{ssShift, ssCtrl, ssAlt} != TShiftState() ? VK_UP : VK_DOWN;
  if (key != VK_UP && key != VK_DOWN) return TqzBarSubMenuControlAccessibilityHelper::ProcessNavKey(AKey);
  TqzBarApplicationMenuControl* menu = MenuControl();
  TqzBarItemControl* selected = menu->NavigationSelection();
  // The selected control may act on the key in a way that closes the menu. After that neither the
  // menu nor the selection may be touched, so the method ends at once.
  TkvObjectLink* self = LinkToObject(menu);
  bool taken = selected && selected->GetParent() == menu && menu->ForwardKeyToSelected(key);
  bool alive = self->Ref != nullptr;
  ReleaseObjectLink(self);
  if (taken || !alive) return true;
  TqzBarItemLink* link = menu->NeighbourLink(selected ? selected->GetLink() : nullptr, key == VK_UP);
  TqzBarItemControl* control = link ? link->GetControl() : nullptr;
  // The key counts as used even with nowhere to go, so no other handler moves the selection.
  if (!control) return true;
  TqzBarHelperRef next = BarHelperRef(control->GetAccessibilityHelper());
  // The old control gives up the selection before the new one takes it, and is told which one
  // follows.
  if (selected) selected->GetAccessibilityHelper()->LoseSelection(next);
  next->BecomeSelected(byTab);
  return true;
}

void TqzBarApplicationMenuControlAccessibilityHelper::ItemKeyTipPlacement(TqzBarItemControl* AControl, TPoint& AAnchor,
                                                                         Byte& AVertAlign, Byte& AHorzAlign) {
  if (!MenuControl()->IsButtonControl(AControl)) {
    TqzBarSubMenuControlAccessibilityHelper::ItemKeyTipPlacement(AControl, AAnchor, AVertAlign, AHorzAlign);
    return;
  }
  TRect r = GetItemControlBounds(AControl);
  // The key tip is anchored at the middle of the button: bounds of 100 to 180 across and 300 to
  // 330 down give the point 140, 315.
  AAnchor = TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  AVertAlign = 2;
  AHorzAlign = 1;
}

// The parent is the control that opened the menu window, if it has a navigation node; otherwise
// there is none.
TqzBarAccessibilityHelper* TqzBarApplicationMenuControlAccessibilityHelper::KeyTipParent() {
  auto* owner = dynamic_cast<IqzBarAccessibleObject*>(MenuControl()->OwnerControl());
  return owner ? owner->GetAccessibilityHelper() : nullptr;
}

TClassOf<TqzBarAccessibilityHelper> TqzBarExtraPaneControl::GetAccessibilityHelperClass() {
  return TqzBarExtraPaneControlAccessibilityHelper::ClassInfo();
}

bool TqzBarExtraPaneControlAccessibilityHelper::ProcessNavKey(Word& AKey) {
  auto* pane = static_cast<TqzBarExtraPaneControl*>(GetOwnerObject());
  TqzBarApplicationMenuControl* menu = pane->MenuControl();
  if (!menu) return TqzBarControlAccessibilityHelper::ProcessNavKey(AKey);
  // Up or Down with no entry selected starts at the menu's first item.
  if ((AKey == VK_UP || AKey == VK_DOWN) && !pane->GetSelectedControl()) {
    // With no selectable item in the menu nothing is selected, but the key still counts as used.
    TqzBarItemLink* first = menu->FirstOwnLink();
    if (first) NavigationControllerInstance()->MoveSelection(false, BarHelperRef(first->GetControl()->GetAccessibilityHelper()));
    return true;
  }
  // The menu's helper does the rest, since it knows all three groups and finds the pane's
  // selection through NavigationSelection.
  return menu->GetAccessibilityHelper()->ProcessNavKey(AKey);
}

TqzBarHelperRef TqzBarExtraPaneControlAccessibilityHelper::ItemNeighbourInDirection(TqzBarItemControl* AControl,
                                                                                  Integer ADirection) {
  auto* pane = static_cast<TqzBarExtraPaneControl*>(GetOwnerObject());
  TqzBarApplicationMenuControl* menu = pane->MenuControl();
  if (!menu) return TqzBarControlAccessibilityHelper::ItemNeighbourInDirection(AControl, ADirection);
  // The menu's helper runs the search for pane entries too. It sees that the control's parent is
  // the pane and looks across the pane's client area.
  return static_cast<TCustomqzBarControlAccessibilityHelper*>(menu->GetAccessibilityHelper())
      ->ItemNeighbourInDirection(AControl, ADirection);
}

TClassOf<TqzBarAccessibilityHelper> TqzBarExtraPaneDockControl::GetAccessibilityHelperClass() {
  return TqzBarExtraPaneDockControlAccessibilityHelper::ClassInfo();
}

TkvAccessibilityHelper* TqzBarExtraPaneDockControlAccessibilityHelper::ParentNode() {
  // The site names the menu window as its parent, matching the child that the menu's helper
  // reports, so that walking up and down the tree meets the same nodes.
  TqzBarApplicationMenuControl* menu = static_cast<TqzBarExtraPaneDockControl*>(DockControl())->MenuControl();
  return menu ? menu->GetAccessibilityHelper() : TqzDockControlAccessibilityHelper::ParentNode();
}
