// The groups dock control of a ribbon tab: the fit of its groups and their scrolling.

#include "toolkit/ribbon/qzRibbonGroupsDock.h"

#include <cstdlib>

#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonGroupBar.h"
#include "toolkit/ribbon/qzRibbonNavigation.h"
#include "user/WindowPos.h"

// Fits the groups of a tab into the width of their dock, scrolls the row when it stays too wide,
// and puts the group windows in their places. Calculate rebuilds the groups, reduces them through
// FitGroups and then updates the scroll state, which depends on their final sizes. SetBounds of
// the dock control reads that state to leave room for the scroll buttons, and PlaceGroups lines up
// the windows from the scroll offset. ScrollBy changes the state and applies the bounds again,
// which leads back to SetBounds.
TAVREN_CLASS_IMPL(TqzRibbonGroupsDockControlViewInfo)
TAVREN_CLASS_IMPL(TqzRibbonGroupsDockControl)

// ---- View info -------------------------------------------------------------------------------

std::vector<TqzRibbonGroupBarControl*> TqzRibbonGroupsDockControlViewInfo::VisibleGroups() const {
  // Built anew on each call, in the order of the tab's groups. Groups without a tool bar are left
  // out, as are windows docked elsewhere or being destroyed.
  std::vector<TqzRibbonGroupBarControl*> result;
  TqzRibbonTabGroups* groups = FDockControl->GetTab()->GetGroups();
  for (Integer i = 0; i < groups->GetCount(); ++i) {
    TqzBar* toolbar = groups->GetGroup(i)->GetToolBar();
    auto* window = toolbar ? dynamic_cast<TqzRibbonGroupBarControl*>(toolbar->GetBarControl()) : nullptr;
    if (window && window->GetDockControl() == FDockControl && !window->IsDestroying()) result.push_back(window);
  }
  return result;
}

Integer TqzRibbonGroupsDockControlViewInfo::GroupGap() const {
  return FDockControl->GetTab()->GetRibbon() ? FDockControl->GetPainter()->DockedBarSpacing() : 0;
}

Integer TqzRibbonGroupsDockControlViewInfo::TotalWidth() const {
  const std::vector<TqzRibbonGroupBarControl*> groups = VisibleGroups();
  Integer total = 0;
  for (TqzRibbonGroupBarControl* group : groups) total += group->GroupViewInfo()->GetTotalSize().cx;
  if (groups.size() >= 2) total += GroupGap() * static_cast<Integer>(groups.size() - 1);
  return total;
}

// The trailing gap after the last group does not count.
bool TqzRibbonGroupsDockControlViewInfo::GroupsFit(const std::vector<TqzRibbonGroupBarControl*>& AGroups,
                                                   Integer AWidth) const {
  const Integer gap = GroupGap();
  Integer sum = 0;
  // Two groups of 100 with a gap of 2 fit into 202 but not into 201. An empty list fits.
  for (TqzRibbonGroupBarControl* group : AGroups) {
    const Integer width = group->GroupViewInfo()->GetTotalSize().cx;
    if (AWidth < sum + width) return false;
    sum += width + gap;
  }
  return true;
}

template <class TStep>
bool TqzRibbonGroupsDockControlViewInfo::RunStage(const std::vector<TqzRibbonGroupBarControl*>& AGroups,
                                                  Integer AWidth, bool ARepeat, TStep AStep) {
  // Works from the last group to the first and tests the fit after each step, so no group gives up
  // more than needed. The step stands first in the condition and runs at least once per group;
  // without ARepeat it runs exactly once.
  for (auto group = AGroups.rbegin(); group != AGroups.rend(); ++group) {
    while (AStep(*group) && !GroupsFit(AGroups, AWidth) && ARepeat) {
    }
    if (GroupsFit(AGroups, AWidth)) return true;
  }
  return false;
}

bool TqzRibbonGroupsDockControlViewInfo::Calculate(const TRect& ABounds) {
  const Integer width = ABounds.Width();
  const std::vector<TqzRibbonGroupBarControl*> groups = VisibleGroups();
  // Taken before the groups are rebuilt and fitted, so that the events below report only the
  // difference between the old and the new result.
  std::vector<bool> collapsedBefore;
  for (TqzRibbonGroupBarControl* group : groups) {
    group->HandleNeeded();
    collapsedBefore.push_back(group->GetCollapsed());
  }
  for (TqzRibbonGroupBarControl* group : groups) group->GroupViewInfo()->RebuildItems();
  FitGroups(groups, width);
  UpdateScrollButtons(width);
  TqzRibbonTab* tab = FDockControl->GetTab();
  TqzCustomRibbon* ribbon = tab->GetRibbon();
  if (!ribbon) return false;
  bool reported = false;
  // The groups as they are now: a handler of an earlier event may have removed some.
  for (size_t i = 0; i < collapsedBefore.size(); ++i) {
    const std::vector<TqzRibbonGroupBarControl*> current = VisibleGroups();
    if (i >= current.size()) break;
    const bool collapsed = current[i]->GetCollapsed();
    if (collapsed == collapsedBefore[i]) continue;
    reported = true;
    if (collapsed)
      ribbon->DoTabGroupCollapsed(tab, current[i]->TabGroup());
    else
      ribbon->DoTabGroupExpanded(tab, current[i]->TabGroup());
  }
  return reported;
}

// Every group finishes its layout afterwards, also when the fit fails.
void TqzRibbonGroupsDockControlViewInfo::FitGroups(const std::vector<TqzRibbonGroupBarControl*>& AGroups,
                                                   Integer AWidth) {
  // The destructor runs on return and on an exception alike. It holds a reference, so the list
  // must outlive this object, as the parameter does.
  struct TFinish {
    const std::vector<TqzRibbonGroupBarControl*>& Groups;
    ~TFinish() {
      for (TqzRibbonGroupBarControl* group : Groups) group->GroupViewInfo()->FinishLayout();
    }
  } finish{AGroups};
  for (TqzRibbonGroupBarControl* group : AGroups) group->GroupViewInfo()->CalculateLayout();
  // The stages go from mild to severe, and one is tried on the whole row before the next begins:
  // fewer columns, folded items, smaller levels, and collapsed groups last. PrepareReduction has
  // to precede them, as ReduceStep works on what it recorded.
  if (!GroupsFit(AGroups, AWidth)) {
    for (TqzRibbonGroupBarControl* group : AGroups) group->GroupViewInfo()->PrepareReduction();
    const auto info = [](TqzRibbonGroupBarControl* AGroup) { return AGroup->GroupViewInfo(); };
    bool fits = RunStage(AGroups, AWidth, true, [&](TqzRibbonGroupBarControl* g) { return info(g)->NarrowColumnedItem(); }) ||
                RunStage(AGroups, AWidth, true, [&](TqzRibbonGroupBarControl* g) { return info(g)->FoldColumnedItem(); });
    for (TqzBarItemViewLevel level : {ivlSmallIconWithText, ivlSmallIcon, ivlControlOnly})
      fits = fits || RunStage(AGroups, AWidth, true, [&](TqzRibbonGroupBarControl* g) { return info(g)->ReduceStep(level); });
    // Runs without repeating: the step returns true for a group that can collapse however often it
    // is called, so repeating it would never end while the row is too wide.
    if (!fits)
      RunStage(AGroups, AWidth, false, [&](TqzRibbonGroupBarControl* g) {
        TqzRibbonTabGroup* tabGroup = g->TabGroup();
        if (!tabGroup || !tabGroup->GetCanCollapse()) return false;
        info(g)->SetCollapsed(true);
        // The fit test reads the total size, so the collapsed group has to be laid out again
        // first.
        info(g)->CalculateLayout();
        return true;
      });
  }
}

// Keeps the end at which the row stood when the width changes. With a total of 500 and only the
// left button shown, a width of 300 gives the offset -200 and a width of 350 gives -150. With both
// buttons, the right one goes as soon as the end of the row comes into view. With only the right
// one, nothing changes while the row is too wide.
void TqzRibbonGroupsDockControlViewInfo::UpdateScrollButtons(Integer AWidth) {
  const Integer total = TotalWidth();
  if (AWidth >= total) {
    FScrollLeft = FScrollRight = false;
    FScrollOffset = 0;
  } else if (!FScrollLeft && !FScrollRight) {
    FScrollRight = true;
  } else if (FScrollLeft && !FScrollRight) {
    FScrollOffset = AWidth - total;
  } else if (FScrollLeft && FScrollRight && AWidth >= total + FScrollOffset) {
    FScrollRight = false;
    FScrollOffset = AWidth - total;
  }
}

void TqzRibbonGroupsDockControlViewInfo::ScrollBy(Integer ADelta, Integer AWidth) {
  const Integer total = TotalWidth();
  FScrollOffset += ADelta;
  // Limits the offset at both ends. With a total of 500 and a width of 300, -250 becomes -200 and
  // 50 becomes 0.
  FScrollOffset = FScrollOffset <= 0 ? std::max(FScrollOffset, AWidth - total) : 0;
  FScrollLeft = FScrollOffset < 0;
  FScrollRight = AWidth < total + FScrollOffset;
  // Applies the bounds again after the flags are set, because SetBounds reads them to make room
  // for the buttons.
  FDockControl->SetBoundsRect(FDockControl->GetTab()->GetGroupsDockBounds());
}

void TqzRibbonGroupsDockControlViewInfo::ResetScrolling() {
  FScrollLeft = FScrollRight = false;
  FScrollOffset = 0;
}

// ---- Dock control ----------------------------------------------------------------------------

TqzRibbonGroupsDockControl::TqzRibbonGroupsDockControl(TqzRibbonTab* ATab)
    : TqzCustomRibbonDockControl(nullptr), FTab(ATab) {
  SetAllowDocking(false);
  SetVisible(false);
}

// Made on first use rather than in the constructor, so that a descendant's ViewInfoClass decides.
TqzRibbonGroupsDockControlViewInfo* TqzRibbonGroupsDockControl::GetViewInfo() {
  if (!FViewInfo) FViewInfo.reset(ViewInfoClass().Create(this));
  return FViewInfo.get();
}

TClassOf<TqzRibbonGroupsDockControlViewInfo> TqzRibbonGroupsDockControl::ViewInfoClass() {
  return TqzRibbonGroupsDockControlViewInfo::ClassInfo();
}

TqzRibbonGroupsDockControl::~TqzRibbonGroupsDockControl() = default;

TqzBarControlFactory TqzRibbonGroupsDockControl::BarControlClass() {
  return {TqzRibbonGroupBarControl::ClassInfo(), &NewRibbonGroupBarControl};
}

TClassOf<TqzBarAccessibilityHelper> TqzRibbonGroupsDockControl::GetAccessibilityHelperClass() {
  return TqzRibbonGroupsDockControlAccessibilityHelper::ClassInfo();
}

void TqzRibbonGroupsDockControl::ArrangeRows() {
  // A call that comes back here while UpdateGroupsLayout is running returns at once through
  // FArranging.
  if (FArranging || !GetVisible() || !HandleAllocated() || !GetBarManager()) return;
  FArranging = true;
  try {
    FTab->UpdateGroupsLayout();
  } catch (...) {
    // Left set, the flag would turn every later call into a no-op.
    FArranging = false;
    throw;
  }
  FArranging = false;
}

TqzBarPainter* TqzRibbonGroupsDockControl::GetPainter() {
  TqzCustomRibbon* ribbon = FTab->GetRibbon();
  return ribbon ? ribbon->GetGroupsPainter() : inherited::GetPainter();
}

void TqzRibbonGroupsDockControl::VisibleChanged() {
  if (!HandleAllocated() || !GetVisible()) return;
  ArrangeRows();
  UpdateBars();
}

// Comes from the tab and not from the control's own width, which SetBounds reduces for the scroll
// buttons.
Integer TqzRibbonGroupsDockControl::AvailableWidth() { return FTab->GetGroupsDockBounds().Width(); }

void TqzRibbonGroupsDockControl::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TqzCustomRibbon* ribbon = FTab->GetRibbon();
  const bool laidOut = ribbon && !ribbon->GetComponentState().Contains(csDestroying) && !ribbon->IsLoading();
  if (laidOut) {
    TqzRibbonGroupsDockControlSite* site = ribbon->GetGroupsSite();
    const Integer button = std::abs(ribbon->GetFonts()->GetTabHeader()->GetHeight()) + 2;
    // The distance that brings the left edge to the button's width. With a font height of -13, the
    // button is 15 wide; from a left edge of 4 and a width of 300, shift is 11. The left button
    // gives 15 and 289 with the right edge still at 304, and the right button then takes another
    // 11 off the width.
    const Integer shift = button - ALeft;
    if (GetViewInfo()->ShowsLeftScrollButton()) {
      ALeft += shift;
      AWidth -= shift;
    }
    if (GetViewInfo()->ShowsRightScrollButton()) AWidth -= shift;
    site->GetViewInfo()->Calculate();
  }
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  // While the ribbon is loading or being destroyed, only the bounds are set and no group is
  // placed.
  if (!laidOut) return;
  PlaceGroups();
  ribbon->GetGroupsSite()->Invalidate();
}

void TqzRibbonGroupsDockControl::PlaceGroups() {
  const std::vector<TqzRibbonGroupBarControl*> groups = GetViewInfo()->VisibleGroups();
  TqzCustomRibbon* ribbon = FTab->GetRibbon();
  Integer x = GetViewInfo()->GetScrollOffset();
  // The dock has moved right to make room for the button, so the groups move left by the same
  // distance within it and keep their place in the ribbon.
  if (GetViewInfo()->ShowsLeftScrollButton() && ribbon)
    x += ribbon->GetViewInfo()->GetGroupsDockMargins().Left - GetLeft();
  const Integer gap = GetViewInfo()->GroupGap();
  HDWP batch = BeginDeferWindowPos(static_cast<int>(groups.size()));
  for (TqzRibbonGroupBarControl* group : groups) {
    const TSize size = group->GroupViewInfo() ? group->GroupViewInfo()->GetTotalSize() : TSize();
    const TRect r(x, 0, x + size.cx, size.cy);
    // Advanced before the test for unchanged bounds, as the groups that follow need it even when
    // this one is skipped.
    x = r.Right + gap;
    if (group->GetLeft() == r.Left && group->GetTop() == r.Top && group->GetWidth() == r.Width() &&
        group->GetHeight() == r.Height())
      continue;
    // DeferWindowPos may return another handle, which has to replace the old one. After a null
    // result, the remaining groups go through SetBoundsRect and EndDeferWindowPos is not called.
    if (group->HandleAllocated() && batch)
      batch = DeferWindowPos(batch, group->GetHandle(), nullptr, r.Left, r.Top, r.Width(), r.Height(),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    else
      group->SetBoundsRect(r);
  }
  if (batch) EndDeferWindowPos(batch);
}

void TqzRibbonGroupsDockControl::MakeRectVisible(const TRect& R) {
  const Integer client = GetClientWidth();
  if (R.Left >= 0 && client >= R.Right) return;
  // A rectangle that is too wide or cut off at the left goes to the left edge, any other one ends
  // at the right edge. With a client width of 300, one from 280 to 340 gets the target 240 and the
  // row scrolls by -40.
  const Integer target = R.Width() > client || R.Left < 0 ? 0 : client - R.Width();
  // The width the scroll buttons scroll over, the groups area less its margins: over the whole
  // area the row would stop 8 pixels short of its end, and the last group's right edge stay hidden.
  if (target != R.Left) GetViewInfo()->ScrollBy(target - R.Left, AvailableWidth());
}

void TqzRibbonGroupsDockControl::FillBackground(HDC DC, const TRect& R, TColor, HBRUSH,
                                                const TRect& ASiteRect) {
  TqzCustomRibbon* ribbon = FTab->GetRibbon();
  TqzRibbonGroupsDockControlSite* site = ribbon ? ribbon->GetGroupsSite() : nullptr;
  if (!site) return;
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
  POINT old;
  // Moves the origin so that the groups area, drawn in the site's coordinates, continues under the
  // dock: when both rectangles start at the same point and the dock's left is 15, the site's x of
  // 15 falls on the dock's 0.
  OffsetWindowOrgEx(DC, ASiteRect.Left - R.Left + GetLeft(), ASiteRect.Top - R.Top + GetTop(), &old);
  TCanvas canvas;
  canvas.SetHandle(DC);
  ribbon->GetPainter()->DrawGroupsArea(&canvas, site->GetClientRect());
  // The DC belongs to the caller, so the canvas lets go of it before it is destroyed; RestoreDC
  // then brings back the clip region and the origin.
  canvas.SetHandle(nullptr);
  RestoreDC(DC, saved);
}
