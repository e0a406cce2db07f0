/*
 * Runs the modal drag of a bar item or one of its links: DragItemOrLink takes the mouse capture,
 * pumps messages until release, Escape or lost capture, then cleans up. Each mouse move finds the
 * bar window and link under the cursor and turns them into a drag state, which sets the cursor and
 * the insertion mark. The release acts on the last state: delete the link, change its group start,
 * or insert a link at the target. Menus may open and close on the way, so window pointers are
 * checked for being live before use, and the dragged link's pointer is cleared before the link is
 * freed.
 */
#include "toolkit/bars/qzBarDragInfo.h"

#include <cstdlib>

#include "gdi/DeviceContexts.h"
#include "gdi/Drawing.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarRoutines.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/WindowPos.h"
#include "vcl/Forms.h"

TAVREN_CLASS_IMPL(TqzBarDragInfo)

namespace {

// Where the message being handled happened: the cursor may be further on already.
TPoint MessagePoint() {
  // The position is packed as two signed 16-bit halves, and the macros keep the sign: a point 100
  // pixels left of the primary monitor reads as -100, where a plain low word would give 65436.
  DWORD pos = GetMessagePos();
  return TPoint(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
}

// The link's control is the first of a new row: the one before it ends its row.
bool StartsRow(TqzBarItemLink* ALink) { return ALink && ALink->GetControl() && ALink->GetControl()->GetStartsRow(); }

// The step is -1 or 1 among the visible links; past either end the result is null. With three
// visible links, index 2 and step 1 give 3, which is out of range.
TqzBarItemLink* VisibleNeighbour(TqzBarItemLink* ALink, Integer AStep) {
  TqzBarItemLinks* links = ALink->GetLinks();
  Integer index = ALink->GetVisibleIndex() + AStep;
  return links && index >= 0 && index < links->GetVisibleLinkCount() ? links->GetVisibleLink(index) : nullptr;
}

}  // namespace

// ---- The manager's entry ---------------------------------------------------------------------------

TqzBarItem* TqzBarManager::GetDraggingItem() const { return FDragInfo ? FDragInfo->GetDraggedItem() : nullptr; }

TqzBarItemLink* TqzBarManager::GetDraggingLink() const { return FDragInfo ? FDragInfo->GetDraggedLink() : nullptr; }

void TqzBarManager::SetDraggingItem(TqzBarItem* AItem) {
  if (!FDragInfo) FDragInfo = std::make_unique<TqzBarDragInfo>(this);
  FDragInfo->SetDraggedItem(AItem);
}

void TqzBarManager::SetDraggingLink(TqzBarItemLink* ALink) {
  if (!FDragInfo) FDragInfo = std::make_unique<TqzBarDragInfo>(this);
  FDragInfo->SetDraggedLink(ALink);
}

// A drag already running wins: a nested call returns at once. EndDrag runs on the exception path
// too, since otherwise the capture, the cursor and the inverted mark would outlive the drag.
void TqzBarManager::DragItemOrLink(TqzBarItem* AItem, TqzBarItemLink* ALink) {
  if (!AItem || IsDragging()) return;
  if (!FDragInfo) FDragInfo = std::make_unique<TqzBarDragInfo>(this);
  TqzBarMovingScope moving;
  FDragInfo->BeginDrag(AItem, ALink);
  try {
    FDragInfo->RunDragLoop();
  } catch (...) {
    FDragInfo->EndDrag();
    throw;
  }
  FDragInfo->EndDrag();
}

// ---- Drag ------------------------------------------------------------------------------------------

TqzBarDragInfo::~TqzBarDragInfo() = default;

// The stored pointer may outlast its window, because the drag loop dispatches messages and menus
// close under it; callers get null then.
TCustomqzBarControl* TqzBarDragInfo::GetTargetWindow() const {
  return FTargetWindow && IsLiveBarControl(FTargetWindow) ? FTargetWindow : nullptr;
}

void TqzBarDragInfo::BeginDrag(TqzBarItem* AItem, TqzBarItemLink* ALink) {
  FItem = AItem;
  FLink = ALink;
  // Kept in the link's own item coordinates, which is what Regroup measures its distance from;
  // without a link it stays at the origin and is not used.
  FPressPoint = TPoint();
  if (ALink) {
    if (TCustomqzBarControl* window = ALink->GetBarControl(); window && window->HandleAllocated())
      FPressPoint = ALink->ScreenToItemPoint(window->ScreenToClient(MessagePoint()));
  }
  FDefaultCursor = Screen()->GetCursor();
  FCaptureWindow = FBarManager->GetDialogOwnerWindow();
  // The capture has to be set before the pending mouse messages are dispatched, and the loop below
  // runs only while this window still holds it.
  SetCapture(FCaptureWindow);
  // What the mouse did before the drag took it goes its usual way, to the capture window now: the
  // loop follows only what comes after (a release already waiting does not drop at once).
  DispatchPendingMouseMessages();
}

void TqzBarDragInfo::RunDragLoop() {
  MSG msg;
  // Losing the capture to another window ends the drag without a drop, as does a cleared item.
  while (FItem && GetCapture() == FCaptureWindow) {
    BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (!got) {
      // The quit message was taken by this inner loop, so it is posted again for the loops outside
      // to end as well.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    switch (msg.message) {
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) return;
        // Ctrl changes the state at once, without waiting for a mouse move; no deferral is open
        // here, so SetDragState redraws cursor and mark directly.
        if (msg.wParam == VK_CONTROL && HasDropTarget()) SetDragState(qzDragCopy);
        break;
      case WM_KEYUP:
        if (msg.wParam == VK_CONTROL && HasDropTarget()) SetDragState(qzDragMove);
        break;
      case WM_MOUSEMOVE:
        MouseMoved(TPoint(msg.pt.X, msg.pt.Y));
        break;
      case WM_LBUTTONUP:
        Drop();
        return;
      default:
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        break;
    }
  }
}

// Also runs after a drop, when FLink may already be null because the link was deleted or moved.
// The state is reset while the window pointers still stand, as taking the mark away needs the
// window it was drawn in.
void TqzBarDragInfo::EndDrag() {
  if (FCaptureWindow && GetCapture() == FCaptureWindow) ReleaseCapture();
  FCaptureWindow = nullptr;
  SetDragState(qzDragNone);
  if (FLink)
    if (TqzBarItemControl* control = FLink->GetControl())
      if (TCustomqzBarControl* window = control->GetParent(); window && IsLiveBarControl(window))
        window->RepaintControl(control);
  FItem = nullptr;
  FLink = nullptr;
  FTargetWindow = nullptr;
  FMarkWindow = nullptr;
  FTargetLink = nullptr;
}

// Cursor and mark are held back until EndDeferred, so one move applies them once, after target and
// state agree. The target window can refuse the point through accept. Over the dragged link
// itself, or a spot that would leave it where it is, the state is regroup instead of move.
void TqzBarDragInfo::MouseMoved(const TPoint& P) {
  BeginDeferred();
  UpdateTarget(P);
  bool accept = true;
  if (TCustomqzBarControl* target = GetTargetWindow()) {
    TPoint client = target->ScreenToClient(P);
    target->DragOverPoint(client.X, client.Y, accept);
  }
  if (!accept || !HasDropTarget())
    SetDragState(qzDragNoDrop);
  else if (IsCopyMode())
    SetDragState(qzDragCopy);
  else if (FTargetLink && FTargetLink->GetControl() && FLink && (FTargetLink == FLink || IsSamePlace()))
    SetDragState(qzDragRegroup);
  else
    SetDragState(qzDragMove);
  EndDeferred();
}

TCustomqzBarControl* TqzBarDragInfo::WindowAt(const TPoint& P) const {
  HWND wnd = WindowFromPoint(P);
  for (TCustomqzBarControl* window : BarControlsOfManager(FBarManager)) {
    if (!window->HandleAllocated() || !IsWindowVisible(window->GetHandle()) || !window->OwnsWindow(wnd)) continue;
    // The first bar that owns the window settles the answer: one that is not being designed gives
    // null, and the search does not go on to the second loop.
    return window->IsDesigning() ? window : nullptr;
  }
  // A toolbar on a disabled form (the customizing form disables its owner) is not the window the
  // system finds at the point: the bar whose window lies there is.
  HWND under = FindWindowAtScreenPoint(P);
  for (Integer i = 0; i < FBarManager->GetBars()->GetCount(); ++i) {
    TqzBarControl* window = FBarManager->GetBars()->GetBar(i)->GetBarControl();
    if (window && window->HandleAllocated() && window->GetHandle() == under)
      return window->IsDesigning() ? window : nullptr;
  }
  return nullptr;
}

void TqzBarDragInfo::UpdateTarget(const TPoint& P) {
  TCustomqzBarControl* window = WindowAt(P);
  TqzBarItemLink* link = nullptr;
  bool vertical = false, before = false, atSeparator = false;
  if (window) window->LinkAtPoint(window->ScreenToClient(P), link, vertical, before, atSeparator);
  // Crossing from one half of a link to the other changes only FBefore; that is enough to have the
  // mark redrawn, while menus and selection below react to a new link only.
  if (window != FTargetWindow || link != FTargetLink || vertical != FVertical || before != FBefore ||
      atSeparator != FAtSeparator)
    FModified = true;
  bool newLink = link != FTargetLink;
  FTargetWindow = window;
  FTargetLink = link;
  FVertical = vertical;
  FBefore = before;
  FAtSeparator = atSeparator;
  if (!newLink) return;
  // The mark must go before selection or menus repaint anything: inverting pixels that have
  // changed since would leave traces instead of restoring them.
  ShowMark(false);
  TqzBarItemControl* control = link ? link->GetControl() : nullptr;
  auto* subItem = dynamic_cast<TqzBarSubItemControl*>(control);
  if (window && (subItem || dynamic_cast<TqzBarSubItemControl*>(window->GetSelectedControl()))) {
    // Resting on a sub-item opens its menu, so that the link can be dropped inside; moving on
    // closes it again.
    window->SetHotControl(control);
    // Setting the hot control can close menus and rebuild windows, so the window and the link's
    // control are checked again before the menu opens.
    if (subItem && IsLiveBarControl(window) && link->GetControl() == subItem && !subItem->IsDroppedDown() &&
        SubItemTakes(subItem, FItem))
      subItem->OpenSubMenu(true);
  } else if (!control && window && IsOpenedFromSelection(window)) {
    // An empty menu keeps the entry that opened it selected, and so stays open to take the link.
  } else {
    // The selection follows the mouse, off every link too.
    FBarManager->ChangeSelectedItemControl(control);
    if (window && IsLiveBarControl(window)) window->ChangeSelection(control);
  }
  // Paints the new selection now, before EndDeferred inverts the mark on top of it.
  if (window && IsLiveBarControl(window)) window->Update();
}

bool TqzBarDragInfo::IsOpenedFromSelection(TCustomqzBarControl* AWindow) const {
  TqzBarItemControl* selected = FBarManager->GetSelectedItemControl();
  TCustomqzBarControl* opener = selected ? selected->GetParent() : nullptr;
  return opener && opener->IsAncestorOf(AWindow);
}

bool SubItemTakes(TqzBarSubItemControl* AControl, TqzBarItem* AItem) {
  auto* item = dynamic_cast<TCustomqzBarSubItem*>(AControl->GetItem());
  String message;
  return item && item->GetItemLinks()->AcceptsItem(AItem, message);
}

// A link counts only while it has a control. Without a link, a window takes the drop only when it
// shows no links at all, as an empty toolbar or menu does.
bool TqzBarDragInfo::HasDropTarget() const {
  TCustomqzBarControl* target = GetTargetWindow();
  if (!target) return false;
  if (FTargetLink) return FTargetLink->GetControl() != nullptr;
  return target->GetItemLinks() && target->GetItemLinks()->GetVisibleLinkCount() == 0;
}

// Ctrl held, or a command from the list: both always make a new link. The key state is the one
// of the messages the loop took, so a key pressed after them does not count yet.
bool TqzBarDragInfo::IsCopyMode() const { return GetKeyState(VK_CONTROL) < 0 || !FLink; }

// Tells whether a move would change nothing. With A, B, C in one group and B dragged, the far half
// of A and the near half of C are both B's own place. Group borders matter: the near side of B's
// own separator would put it at the end of the previous group, which is a real move.
bool TqzBarDragInfo::IsSamePlace() const {
  if (!HasDropTarget()) return true;
  if (!FLink) return false;
  TqzBarItemLink* target = FTargetLink;
  if (target == FLink) return !(FAtSeparator && FBefore);
  if (!target || target->GetLinks() != FLink->GetLinks()) return false;
  if (target == VisibleNeighbour(FLink, -1)) return !FLink->GetBeginGroup() && !FBefore && !FAtSeparator;
  if (target == VisibleNeighbour(FLink, 1)) return FBefore && (FAtSeparator || !target->GetBeginGroup());
  return false;
}

void TqzBarDragInfo::SetDragState(Byte AState) {
  // With the target link forgotten, the next move over the same link counts as reaching a new one.
  if (AState == qzDragNoDrop) FTargetLink = nullptr;
  if (FDragState == AState && !FModified) return;
  FDragState = AState;
  FModified = true;
  if (FLockCount == 0) ApplyCursorAndMark();
}

void TqzBarDragInfo::EndDeferred() {
  if (--FLockCount == 0 && FModified) ApplyCursorAndMark();
}

void TqzBarDragInfo::ApplyCursorAndMark() {
  FModified = false;
  // Indexed by the drag state, so its order must follow the state constants; with no drag the
  // cursor saved by BeginDrag comes back.
  static const TCursor kCursors[] = {0, crqzBarDragNoDrop, crqzBarDrag, crqzBarDrag, crqzBarDragCopy, crqzBarDrag};
  Screen()->SetCursor(FDragState == qzDragNone ? FDefaultCursor : kCursors[FDragState]);
  switch (FDragState) {
    case qzDragCategory:
      break;
    case qzDragCopy:
      // Hiding first is what moves the mark: ShowMark does nothing when the mark is already
      // visible, and its place is calculated only on showing.
      ShowMark(false);
      ShowMark(true);
      break;
    case qzDragMove:
      ShowMark(false);
      if (!IsSamePlace()) ShowMark(true);
      break;
    default:
      ShowMark(false);
      break;
  }
}

// Hiding draws in the window and rectangle stored at showing, whatever the target is by now;
// neither may change while the mark is visible. With no live target nothing is shown and the flag
// stays false.
void TqzBarDragInfo::ShowMark(bool AShow) {
  if (AShow == FMarkVisible) return;
  if (AShow) {
    FMarkWindow = GetTargetWindow();
    if (!FMarkWindow) return;
    CalcMark();
  }
  FMarkVisible = AShow;
  // The mark is inverted pixels: drawing it again takes it away.
  if (FMarkWindow && IsLiveBarControl(FMarkWindow)) DrawMark();
}

// Places the mark at the start or end edge of a link. The far half of A and the near half of B
// beside it mean the same gap, so both give B's start edge. If B begins a row or a group, the mark
// stays at A's end, and a drop before a separator is marked at the end of the link preceding it.
void TqzBarDragInfo::CalcMark() {
  FMarkVertical = FVertical;
  TqzBarItemLink* link = FTargetLink;
  if (!link) {
    FMarkRect = FMarkWindow->GetClientRect();
    FMarkAtStart = true;
    return;
  }
  bool atStart = FBefore || FAtSeparator;
  if (FAtSeparator && FBefore) {
    if (TqzBarItemLink* previous = VisibleNeighbour(link, -1)) {
      link = previous;
      atStart = false;
    }
  } else if (!atStart) {
    TqzBarItemLink* next = VisibleNeighbour(link, 1);
    if (next && !StartsRow(next) && !next->GetBeginGroup()) {
      link = next;
      atStart = true;
    }
  }
  FMarkRect = link->GetItemRect();
  FMarkAtStart = atStart;
}

void TqzBarDragInfo::DrawMark() {
  HWND wnd = FMarkWindow->GetHandle();
  HDC dc = GetDC(wnd);
  if (!dc) return;
  const TRect& r = FMarkRect;
  POINT p[12];
  if (!FMarkVertical) {
    // The mark is 6 pixels wide and lies inside the link's rectangle: with Left 10 and Right 33, x
    // is 10 at the start and 27 at the end.
    Integer x = FMarkAtStart ? r.Left : r.Right - 6, t = r.Top, b = r.Bottom;
    const POINT lines[12] = {{x, t},         {x + 6, t},     {x + 1, t + 1}, {x + 5, t + 1},
                             {x + 2, t + 2}, {x + 2, b - 2}, {x + 3, t + 2}, {x + 3, b - 2},
                             {x + 1, b - 2}, {x + 5, b - 2}, {x, b - 1},     {x + 6, b - 1}};
    std::copy(lines, lines + 12, p);
  } else {
    Integer y = FMarkAtStart ? r.Top : r.Bottom - 6, l = r.Left, rt = r.Right;
    const POINT lines[12] = {{l, y},          {l, y + 6},      {l + 1, y + 1},  {l + 1, y + 5},
                             {l + 2, y + 2},  {rt - 2, y + 2}, {l + 2, y + 3},  {rt - 2, y + 3},
                             {rt - 2, y + 1}, {rt - 2, y + 5}, {rt - 1, y},     {rt - 1, y + 6}};
    std::copy(lines, lines + 12, p);
  }
  const DWORD counts[6] = {2, 2, 2, 2, 2, 2};
  SetROP2(dc, R2_NOT);
  PolyPolyline(dc, p, counts, 6);
  SetROP2(dc, R2_COPYPEN);
  ReleaseDC(wnd, dc);
}

// ---- Dropping ----------------------------------------------------------------------------------------

void TqzBarDragInfo::Drop() {
  switch (FDragState) {
    case qzDragNoDrop:
      if (FLink) DeleteDraggedLink();
      break;
    case qzDragRegroup:
      Regroup();
      break;
    case qzDragCopy:
    case qzDragMove: {
      // Read before the state is reset on the next line. The reset takes the mark away and
      // restores the cursor before Insert changes the windows.
      bool copy = FDragState == qzDragCopy;
      SetDragState(qzDragNone);
      Insert(copy);
      break;
    }
    default:
      break;
  }
}

void TqzBarDragInfo::DeleteDraggedLink() {
  TqzBarItemLink* link = FLink;
  // Cleared before the delete, so that EndDrag does not reach for the freed link.
  FLink = nullptr;
  delete link;
  FBarManager->DesignerModified();
}

void TqzBarDragInfo::Regroup() {
  TCustomqzBarControl* window = FLink->GetBarControl();
  TqzBarItemControl* control = FLink->GetControl();
  if (!window || !control || !window->HandleAllocated()) return;
  TPoint p = FLink->ScreenToItemPoint(window->ScreenToClient(MessagePoint()));
  // Measured along the bar from the press point. Pressed at 8 and released at 12, the distance is
  // 4 and the link begins a group; released at 4 it is -4 and the group start is removed; up to 3
  // either way changes nothing.
  Integer distance = window->IsVerticalLayout() ? p.Y - FPressPoint.Y : p.X - FPressPoint.X;
  if (std::abs(distance) <= 3) return;
  bool beginGroup = distance > 0;
  FBarManager->ChangeSelectedItemControl(control);
  if (FLink->GetBeginGroup() == beginGroup) return;
  FLink->SetBeginGroup(beginGroup);
  FBarManager->DesignerModified();
}

void TqzBarDragInfo::Insert(bool ACopy) {
  TCustomqzBarControl* target = GetTargetWindow();
  if (!target || !target->GetItemLinks()) return;
  TqzBarItemLinks* links = target->GetItemLinks();
  TqzBarItemLink* link = nullptr;
  // Three nested holds, released in the opposite order on both the normal and the exception path;
  // a hold left open would keep the bars from updating.
  FBarManager->LockDesignerModified(true);
  FBarManager->BeginUpdate();
  links->BeginUpdate();
  // A moved link is gone as far as its new place's checks go.
  if (!ACopy && FLink) FLink->SetGoingToBeDeleted(true);
  try {
    link = links->AddLink();
    if (FLink) {
      link->Assign(FLink);
      // Assign may bring the source's group start along; whether the new link begins a group is
      // decided by the drop place below.
      link->SetBeginGroup(false);
    } else {
      link->SetItem(FItem);
    }
    link->RegisterUse(links->UsesRecentItems());
    if (TqzBarItemLink* at = FTargetLink) {
      bool before = FAtSeparator || FBefore;
      // The old link still holds its place here. Moving A behind C in A, B, C, D takes index 3,
      // giving A, B, C, A, D; deleting the old one leaves B, C, A, D.
      link->SetIndex(before ? at->GetIndex() : at->GetIndex() + 1);
      // Dropped behind the separator or on the near half of a group's first link, the new link
      // becomes the first of that group, so the group start passes from the target to it. Before
      // the separator, the target keeps it.
      if ((FAtSeparator && !FBefore) || (!FAtSeparator && FBefore && at->GetBeginGroup())) {
        link->SetBeginGroup(true);
        at->SetBeginGroup(false);
      }
    }
    if (!ACopy && FLink) {
      TqzBarItemLink* old = FLink;
      // As in DeleteDraggedLink, the pointer goes first; the catch block also relies on it being
      // null once the old link is gone.
      FLink = nullptr;
      old->PassGroupStartOn();
      delete old;
    }
  } catch (...) {
    if (FLink) FLink->SetGoingToBeDeleted(false);
    links->EndUpdate();
    FBarManager->EndUpdate();
    FBarManager->LockDesignerModified(false);
    throw;
  }
  links->EndUpdate();
  FBarManager->EndUpdate();
  FBarManager->LockDesignerModified(false);
  if (!ACopy) FBarManager->DesignerModified();
  // The link may still have no control after the updates end; a rebuild of the live target gives
  // it the chance to get one, and without one there is nothing to select.
  if (!link->GetControl() && IsLiveBarControl(target)) target->Rebuild();
  TqzBarItemControl* control = link->GetControl();
  if (!control) return;
  FBarManager->ChangeSelectedItemControl(control);
  // A toolbar that takes the link closes the menus open elsewhere.
  if (TCustomqzBarControl* active = ActiveBarControl(); active && active != target && dynamic_cast<TqzBarControl*>(target)) {
    HideActiveBarControl();
    // Hiding the menus can rebuild or free windows, so both the target and the link's control are
    // looked up anew.
    if (IsLiveBarControl(target) && (control = link->GetControl())) target->SelectControlFocused(control);
  }
  DesignControllerInstance()->ChangeSelection(link, 0);
}
