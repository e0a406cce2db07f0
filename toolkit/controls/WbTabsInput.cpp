// How a tab becomes current and how the tab control answers the user: selection with its
// veto-able changing event, mouse selection, hot tracking and per-tab hints, keys and
// accelerators, the strip buttons' clicks, and reordering tabs by dragging with a drop marker.

#include <algorithm>

#include "gdi/Bitmaps.h"
#include "gdi/Blits.h"
#include "gdi/DeviceContexts.h"
#include "gdi/Regions.h"
#include "toolkit/controls/WbTabs.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "user/Timers.h"
#include "user/VirtualKeys.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"

namespace {
// The id tells the hover timer apart in WMTimer, which passes other ids on.
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverInterval = 60;
// Milliseconds before the strip first scrolls under a drag, and between later scrolls.
constexpr Cardinal kDragScrollFirst = 400, kDragScrollNext = 300;
}  // namespace

// ---- Selection --------------------------------------------------------------------------------

bool TWbCustomTabControl::CanSelectTab(Integer Index) {
  if (FTabs->GetCount() == 0 || Index < 0 || Index >= FTabs->GetCount()) return false;
  TWbTabData* tab = FTabs->GetItems(Index);
  if (!tab->TabVisible) return false;
  if (!tab->TabEnabled && !GetComponentState().Contains(csDesigning)) return false;
  // The current tab passes without an event. For another tab this is more than a test: it raises
  // the changing event, so a caller that tries several tabs asks the handler about each one it
  // reaches.
  if (Index == FTabIndex) return true;
  bool allow = true;
  TabChanging(Index, allow);
  return allow;
}

void TWbCustomTabControl::SetTabIndex(Integer Value) {
  if (IsLoadingOrReading()) {
    // While loading, the tabs may not be there yet, so the value is stored unchecked. UpdateLayout
    // later looks for a selectable tab starting from it.
    FTabIndex = Value;
    return;
  }
  if (Value < 0 || Value >= FTabs->GetCount()) {
    // An index out of range means no current tab. This path asks no permission and raises neither
    // TabChanged nor PageChange.
    if (FTabIndex != -1) {
      FTabIndex = -1;
      InvalidateTabs();
    }
  } else {
    const Integer oldIndex = FTabIndex, oldFirst = FFirstVisibleTab;
    // The order matters: choosing the current tab again, or forcing one, must not raise the
    // changing event. The current tab still goes on, since it may have to be brought into view.
    if (Value == FTabIndex || FForcedChange || CanSelectTab(Value)) {
      FTabIndex = Value;
      // Without a scroller the tab's row moves next to the card, which does nothing on a single
      // row. With one, the strip moves just far enough: back to the tab, or forward until it is
      // fully shown.
      if (!FScrollerNeeded) {
        RotateRowsToFront(Value);
      } else if (Value < FFirstVisibleTab) {
        FFirstVisibleTab = Value;
      } else {
        while (FFirstVisibleTab < Value && !TabFullyShown(Value)) ++FFirstVisibleTab;
      }
      // Tabs may have moved, and a round current tab is larger than the others, so cached outlines
      // no longer fit.
      FRegionCache->Clear();
    }
    // A refused change leaves both values alone and so repaints and reports nothing.
    if (FFirstVisibleTab != oldFirst || FTabIndex != oldIndex) {
      InvalidateTabs();
      if (FScroller) FScroller->Invalidate();
    }
    if (FTabIndex != oldIndex) {
      TabChanged();
      PageChange();
      if (GetComponentState().Contains(csDesigning) && FPaintedOnce) MarkDesignerModified(this);
    }
  }
  if (FShowCloseButton && FCloseButton) FCloseButton->Invalidate();
  if (FShowMenuButton && FMenuButton) FMenuButton->Invalidate();
}

void TWbCustomTabControl::SetTabIndexForced(Integer Value, bool Forced) {
  // The flag lets SetTabIndex skip the question to the handler. It has to be cleared even on an
  // exception, or later ordinary changes could not be refused.
  FForcedChange = Forced;
  try {
    SetTabIndex(Value);
  } catch (...) {
    FForcedChange = false;
    throw;
  }
  FForcedChange = false;
}

bool TWbCustomTabControl::DoClose() {
  // Closing needs consent: unless the handler sets allow, the tab stays.
  bool allow = false;
  FOnClose(this, allow);
  return allow;
}

void TWbCustomTabControl::CloseButtonClick(TObject*) {
  if (FTabIndex != -1 && DoClose()) CloseActiveTab();
}

void TWbCustomTabControl::ScrollerDownLeft(TObject*) {
  // Exactly the opposite of ScrollerUpRight. On a standard top strip this gives false, which
  // scrolls back.
  ScrollTabs((FTabSequence == tsStandard) == (FTabOrientation == toRight));
}

void TWbCustomTabControl::ScrollerUpRight(TObject*) {
  ScrollTabs((FTabSequence == tsStandard) != (FTabOrientation == toRight));
}

// ---- Mouse ------------------------------------------------------------------------------------

void TWbCustomTabControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  const bool designing = GetComponentState().Contains(csDesigning);
  if (Button != mbLeft || !(GetEnabled() || designing)) return;
  const Integer i = TabAtPoint(X, Y);
  if (i >= 0 && FTabs->GetItems(i)->TabEnabled) {
    // With a tab stop, clicking the current tab moves the focus to the control. If the focus
    // cannot be had, the click is not reported.
    if (GetTabStop() && i == FTabIndex && !designing) {
      if (CanFocus()) SetFocus();
      if (!Focused()) return;
    }
    SetTabIndex(i);
    // The handler may have refused the change, in which case there was no click on a current tab
    // to report.
    if (FTabIndex == i) TabClick();
  }
  // This is -1 for a press outside the tabs, which keeps MouseMove from starting a drag.
  FPressedTab = i;
}

void TWbCustomTabControl::InvalidateTabArea() {
  if (!HandleAllocated()) return;
  TRect area = TabAreaRect();
  // InvalidateRect leaves out the right and bottom edges, while the area's rectangle ends on its
  // last pixel.
  ++area.Right, ++area.Bottom;
  InvalidateRect(GetHandle(), &area, FALSE);
}

void TWbCustomTabControl::ResetHotTracking() {
  StopHoverTimer();
  if (FHotTab != -1) {
    FHotTab = -1;
    InvalidateTabArea();
  }
}

void TWbCustomTabControl::StartHoverTimer() {
  if (FHoverTimer || !HandleAllocated()) return;
  // A failed SetTimer leaves the flag false, so the next tab entered tries again.
  FHoverTimer = SetTimer(GetHandle(), kHoverTimer, kHoverInterval, nullptr) != 0;
}

void TWbCustomTabControl::StopHoverTimer() {
  if (!FHoverTimer) return;
  // If the window is gone its timer went with it, and just the flag needs clearing.
  if (HandleAllocated()) KillTimer(GetHandle(), kHoverTimer);
  FHoverTimer = false;
}

void TWbCustomTabControl::WMTimer(TMessage& Message) {
  if (Message.WParam != kHoverTimer) return InheritedMessage(Message);
  POINT p;
  GetCursorPos(&p);
  TPoint at = ScreenToClient(TPoint{p.X, p.Y});
  // The cursor can leave the tabs without a mouse message reaching this control, for instance when
  // another window covers it, so the position is polled while a tab is hot.
  if (WindowFromPoint(p) != GetHandle() || TabAtPoint(at.X, at.Y) < 0) {
    ResetHotTracking();
    if (FTabHints) SetHint(FControlHint);
  }
}

void TWbCustomTabControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (!GetComponentState().Contains(csDesigning) && (FHotTrack || FTabHints)) {
    const Integer i = TabAtPoint(X, Y);
    if (i < 0) {
      const bool inArea = [&] { TRect r = TabAreaRect(); return PtInRect(&r, TPoint{X, Y}) != 0; }();
      if (FTabHints && (FHotTab != -1 || inArea)) Application()->CancelHint();
      ResetHotTracking();
      // No hint over the empty part of the strip; the control's own hint over the card. Without
      // tab hints the hint was never replaced, so a hint set in code stays.
      if (FTabHints) SetHint(inArea ? String() : FControlHint);
    } else if (i != FHotTab) {
      // The hot tab is recorded even without hot tracking, because the hints need to know when the
      // pointer enters another tab.
      FHotTab = i;
      if (FHotTrack) {
        // Only the strip repaints; such a paint leaves the card's shadow alone.
        FHotTrackOnly = true;
        InvalidateTabArea();
      }
      if (FTabHints) {
        Application()->CancelHint();
        if (!FTabs->GetItems(i)->Hint.empty()) SetHint(FTabs->GetItems(i)->Hint);
      }
      StartHoverTimer();
    }
  }
  inherited::MouseMove(Shift, X, Y);
  // FPressedTab comes from MouseDown. BeginDrag(false) waits until the pointer has moved past the
  // drag threshold, so a slightly shaky click stays a click.
  if (FAllowTabDragging && Shift.Contains(ssLeft) && FPressedTab >= 0 && FPressedTab < FTabs->GetCount() &&
      FTabs->GetItems(FPressedTab)->TabEnabled && !Dragging())
    BeginDrag(false);
}

void TWbCustomTabControl::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  if (FHotTab != -1) ResetHotTracking();
}

// ---- Keys -------------------------------------------------------------------------------------

void TWbCustomTabControl::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  const Integer n = FTabs->GetCount();
  // Also protects the remainders by n below.
  if (n == 0) return;
  const bool standard = FTabSequence == tsStandard, left = FTabOrientation == toLeft;
  Integer pick = FTabIndex;
  if (Key == VK_HOME || Key == VK_END) {
    // Where the visual start lies: index 0 unless the order runs backwards on screen.
    const bool flipped = left ? standard : !standard;
    // On a standard left strip the tabs run from bottom to top, so Home searches down from n - 1,
    // the topmost tab. On a standard top strip it starts at 0.
    const bool upward = (Key == VK_HOME) != flipped;
    for (Integer i = upward ? 0 : n - 1; i >= 0 && i < n; i += upward ? 1 : -1) {
      // Reaching the current tab means nothing nearer to that end can be selected, so the
      // selection stays.
      if (i == FTabIndex) break;
      if (CanSelectTab(i)) {
        pick = i;
        break;
      }
    }
  } else if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) {
    const bool rightDown = Key == VK_RIGHT || Key == VK_DOWN;
    const bool next = left ? rightDown != standard : rightDown == standard;
    // With no current tab the start is chosen so that the first step lands on an end: n - 1 steps
    // to 0 going forward, and 0 steps to n - 1 going back.
    Integer i = FTabIndex < 0 ? (next ? n - 1 : 0) : FTabIndex;
    const Integer start = i;
    for (;;) {
      // The search wraps: with four tabs, next from 3 is 0 and previous from 0 is 3. Tabs that
      // cannot be selected are passed over.
      i = next ? (i + 1) % n : (i + n - 1) % n;
      if (i == FTabIndex) break;
      if (CanSelectTab(i)) {
        pick = i;
        break;
      }
      // Ends the round when there is no current tab to stop at.
      if (i == start) break;
    }
  } else {
    return;
  }
  if (pick == FTabIndex) return;
  // CanSelectTab has already asked the handler about this tab; forcing the change avoids a second
  // question.
  SetTabIndexForced(pick);
  TabClick();
}

void TWbCustomTabControl::CMDialogChar(TMessage& Message) {
  if (CanFocus()) {
    for (Integer i = 0; i < FTabs->GetCount(); ++i) {
      TWbTabData* tab = FTabs->GetItems(i);
      if (!tab->TabEnabled || !tab->TabVisible || !IsAccel(Word(Message.WParam), tab->Caption)) continue;
      // The key counts as handled once a tab matches, even if the focus or the selection is then
      // refused.
      Message.Result = 1;
      SetFocus();
      if (Focused()) {
        SetTabIndex(i);
        if (FTabIndex == i) TabClick();
      }
      return;
    }
  }
  InheritedMessage(Message);
}

// ---- Dragging ---------------------------------------------------------------------------------

TRect TWbCustomTabControl::DropMarkerRect(Integer Target) const {
  const TRect R = TabClientRect(Target);
  // The marker sits where the dragged tab would land. In standard order, tab 3 over tab 1 marks
  // the near edge of tab 1, and tab 1 over tab 3 marks the far edge of tab 3.
  const bool before = FTabSequence == tsStandard ? Target < FTabIndex : Target > FTabIndex;
  // Half the depth moves the marker to the middle of a slanted edge.
  const Integer h = FFixedDimension / 2;
  const TWbTabStyle st = FTabStyle;
  const bool slantBefore = st == tsDoubleSlant || st == tsBackSlant;
  const bool slantAfter = st == tsSingleSlant || st == tsDoubleSlant;
  const bool square = st == tsCutCorner || st == tsRoundCorners;
  TRect m;
  switch (FTabOrientation) {
    case toTop:
    case toBottom:
      m.Top = FTabOrientation == toTop ? R.Top - 2 : R.Bottom + 2 - 8;
      m.Bottom = m.Top + 8;
      if (before) {
        // The marker is 15 long along the strip and centred on the edge: with R.Left at 100 and no
        // slant it covers 92 to 107.
        m.Left = R.Left - 8 + (slantBefore ? h : 0);
      } else {
        m.Left = R.Right + 8 - 15 - (slantAfter ? h : 0) + (square ? 1 : 0);
      }
      m.Right = m.Left + 15;
      break;
    case toLeft:
      m.Left = R.Left - 2, m.Right = m.Left + 8;
      // Left-side tabs run upwards, so the edge before a tab is its bottom one.
      if (before) m.Top = R.Bottom + 8 - 15 - (slantBefore ? h : 0) + (square ? 1 : 0);
      else m.Top = R.Top - 8 + (slantAfter ? h : 0);
      m.Bottom = m.Top + 15;
      break;
    case toRight:
      m.Left = R.Right + 3 - 8, m.Right = m.Left + 8;
      if (before) m.Top = R.Top - 8 + (slantBefore ? h + 1 : 0);
      else m.Top = R.Bottom + 8 - 15 - (slantAfter ? h : 0) + (square ? 1 : 0);
      m.Bottom = m.Top + 15;
      break;
  }
  TPoint origin = const_cast<TWbCustomTabControl*>(this)->ClientToScreen(TPoint{0, 0});
  OffsetRect(&m, origin.X, origin.Y);
  return m;
}

void TWbCustomTabControl::DrawDropMarker(const TRect& ScreenRect) {
  const Integer w = ScreenRect.Right - ScreenRect.Left, h = ScreenRect.Bottom - ScreenRect.Top;
  TBitmap marker;
  marker.SetSize(w, h);
  TCanvas* c = marker.GetCanvas();
  c->GetBrush()->SetColor(clBtnShadow);
  c->FillRect({0, 0, w, h});
  // Black leaves pixels unchanged under SRCINVERT. The two triangles cut the corners off the
  // block, and what remains visible is an arrow.
  c->GetBrush()->SetColor(clBlack);
  c->GetPen()->SetStyle(psClear);
  static constexpr TPoint shapes[4][6] = {
      {{0, 0}, {8, 8}, {0, 8}, {7, 8}, {15, 0}, {15, 8}},
      {{1, 0}, {8, 0}, {8, 8}, {-1, 15}, {8, 7}, {8, 15}},
      {{-1, 8}, {-1, -1}, {8, -1}, {7, -1}, {15, 0}, {15, 8}},
      {{0, 0}, {7, 0}, {0, 7}, {0, 7}, {8, 15}, {0, 15}},
  };
  c->Polygon(shapes[FTabOrientation], 3);
  c->Polygon(shapes[FTabOrientation] + 3, 3);
  c->GetPen()->SetStyle(psSolid);
  // The screen itself takes no drawing here: the marker goes onto the form that holds the control,
  // at the same place on the screen, over its children.
  TCustomForm* form = GetParentForm();
  if (!form || !form->HandleAllocated()) return;
  HWND window = form->GetHandle();
  RECT frame;
  GetWindowRect(window, &frame);
  // DCX_WINDOW makes the origin the window's outer corner, frame included, which is why the
  // offsets below are taken from GetWindowRect.
  HDC dc = GetDCEx(window, nullptr, DCX_CACHE | DCX_WINDOW);
  // Inverting makes drawing its own undo: a second call with the same rectangle restores the
  // pixels, provided nothing repainted them in between.
  BitBlt(dc, ScreenRect.Left - frame.Left, ScreenRect.Top - frame.Top, w, h, c->GetHandle(), 0, 0, SRCINVERT);
  ReleaseDC(window, dc);
}

void TWbCustomTabControl::ShowDropMarker(Integer Target) {
  HideDropMarker();
  // The rectangle is kept for erasing, because the tabs may have moved by then.
  FDropMarkerRect = DropMarkerRect(Target);
  DrawDropMarker(FDropMarkerRect);
  FDropMarkerShown = true;
}

void TWbCustomTabControl::HideDropMarker() {
  // Needed because of the inverting: hiding a marker that is not there would draw one.
  if (!FDropMarkerShown) return;
  DrawDropMarker(FDropMarkerRect);
  FDropMarkerShown = false;
}

void TWbCustomTabControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  if (!FAllowTabDragging || Source != this) return inherited::DragOver(Source, X, Y, State, Accept);
  if (State == dsDragLeave) {
    HideDropMarker();
    FDropTarget = -1;
    Accept = false;
    return;
  }
  const Integer i = TabAtPoint(X, Y);
  if (i == -1) {
    if (!FDragScrollTimer) {
      FDragScrollTimer = new TTimer(this);
      FDragScrollTimer->SetEnabled(false);
      FDragScrollTimer->SetOnTimer(MakeEvent<&TWbCustomTabControl::DragScrollTick>(this));
    }
    // A running timer is left alone; restarting it on each drag message would keep putting off the
    // first scroll.
    if (!FDragScrollTimer->GetEnabled()) {
      FDragScrollTimer->SetInterval(kDragScrollFirst);
      FDragScrollTimer->SetEnabled(true);
    }
  }
  Accept = i != -1 && i != FTabIndex;
  // The marker is redrawn only when the target changes, so moving within one tab does not make it
  // flicker.
  if (i == FDropTarget) return;
  FDropTarget = i;
  if (Accept) ShowDropMarker(i);
  else HideDropMarker();
}

void TWbCustomTabControl::DragScrollTick(TObject*) {
  FDragScrollTimer->SetInterval(kDragScrollNext);
  try {
    if (!Dragging()) return;
    POINT p;
    GetCursorPos(&p);
    const TPoint at = ScreenToClient(TPoint{p.X, p.Y});
    Integer dir = 0;
    switch (FTabOrientation) {
      case toTop:
      case toBottom: dir = at.X < 0 ? -1 : at.X >= GetWidth() ? 1 : 0; break;
      // Scrolling happens past the ends of the strip. On the left side the strip runs upwards, so
      // above the control means forward.
      case toLeft: dir = at.Y < 0 ? 1 : at.Y >= GetHeight() ? -1 : 0; break;
      case toRight: dir = at.Y < 0 ? -1 : at.Y >= GetHeight() ? 1 : 0; break;
    }
    if (FTabSequence == tsReverse) dir = -dir;
    if (dir != 0) {
      // The marker belongs to the old places of the tabs.
      HideDropMarker();
      FDropTarget = -1;
      ScrollTabs(dir > 0);
    }
  } catch (...) {
    FDragScrollTimer->SetEnabled(false);
    throw;
  }
}

void TWbCustomTabControl::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (FAllowTabDragging && Source == this) {
    if (FDragScrollTimer) FDragScrollTimer->SetEnabled(false);
    // The marker has to go before the tabs move and repaint, while the pixels under it are still
    // those it inverted.
    HideDropMarker();
    FDropTarget = -1;
    const Integer i = TabAtPoint(X, Y);
    if (i >= 0 && i != FTabIndex) MoveActiveTab(i);
  }
  inherited::DragDrop(Source, X, Y);
}
