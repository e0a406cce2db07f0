// Bar window layout and painting: the layout info, the base layout pass that stacks links, and
// drawing the item controls clipped to their bounds before the background fills what is left.

#include "toolkit/bars/qzBarControl.h"

#include <algorithm>

#include "gdi/Regions.h"
#include "gdi/SysColors.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "user/WindowPos.h"

// Lays out a bar's visible links and paints their controls. CalcLayout gives the links their
// rectangles, CalcViewInfo copies these into the view info, and DrawControls reads them from
// there, so a change to the links has to pass through these steps in that order before painting.
// Paint works from front to back: whatever has been drawn is cut out of the clip, and the
// background fills the remainder. FBusyFlags and the view info decide together whether a control
// may be drawn at a given moment.
TAVREN_CLASS_IMPL(TCustomqzBarControlViewInfo)

// ---- Layout info -------------------------------------------------------------------------------

void TCustomqzBarControlViewInfo::Clear() {
  FItemViewInfos.clear();
  FSeparators.clear();
}

Integer TCustomqzBarControlViewInfo::IndexOfItemControl(TqzBarItemControl* AControl) const {
  for (size_t i = 0; i < FItemViewInfos.size(); ++i)
    if (FItemViewInfos[i]->GetControl() == AControl) return static_cast<Integer>(i);
  return -1;
}

void TCustomqzBarControlViewInfo::RemoveControlInfo(TqzBarItemControlViewInfo* AInfo) {
  std::erase(FItemViewInfos, AInfo);
}

// AIndex must name an existing separator, as the vector is not grown here. The separator's Control
// is left as it was.
void TCustomqzBarControlViewInfo::SetSeparatorInfo(Integer AIndex, const TRect& R, Byte AKind) {
  FSeparators[AIndex].Bounds = R;
  FSeparators[AIndex].Kind = AKind;
}

Integer TCustomqzBarControlViewInfo::FindSeparatorOfControl(TqzBarItemControl* AControl) const {
  for (size_t i = 0; i < FSeparators.size(); ++i)
    if (FSeparators[i].Control == AControl) return static_cast<Integer>(i);
  return -1;
}

// Drops the references this bar holds to the control: its layout entry, the mouse capture, and the
// current and tracked links when they are the control's own. The link is read from the control, so
// call this while the control still has it.
void TCustomqzBarControl::ForgetControl(TqzBarItemControl* AControl) {
  if (FViewInfo) FViewInfo->RemoveControlInfo(AControl->GetViewInfo());
  if (FCaptureControl == AControl) FCaptureControl = nullptr;
  TqzBarItemLink* link = AControl->GetLink();
  if (link && FCurrentLink == link) FCurrentLink = nullptr;
  if (link && FTrackedLink == link) FTrackedLink = nullptr;
}

// ---- Layout pass -------------------------------------------------------------------------------

void TCustomqzBarControl::CalcClientItemsRect() { FItemsRect = GetClientRect(); }

// AIndex counts only for the menu kind, where it is the first visible link to place, as in a
// scrolled menu. The horizontal and rotated kinds leave the placing to PlaceControls.
void TCustomqzBarControl::CalcLayout(Byte AKind, Integer AIndex) {
  FVisibleItemsRect = FItemsRect;
  AdjustVisibleItemsRect(FVisibleItemsRect);
  BeforeLayout();
  // Links this pass does not reach must not keep an old rectangle, because CalcViewInfo takes
  // every link whose rectangle is not empty.
  if (FItemLinks) FItemLinks->ClearItemRects();
  if (AKind == qzPaintMenu) {
    Integer bottom = 0;
    PlaceLinksFrom(AIndex, bottom);
  } else if (AKind == qzPaintHorizontal || AKind == qzPaintRotated) {
    PlaceControls();
    // The parts follow the rectangles where the placement left them (rows are centred last).
    if (FItemLinks)
      for (Integer i = 0; i < FItemLinks->GetVisibleLinkCount(); ++i)
        if (TqzBarItemControl* control = FItemLinks->GetVisibleLink(i)->GetControl()) control->CalcPartRects();
  }
  AfterLayout();
}

// Stacks links downwards at full width and reports in ABottom where the used area ends. With an
// area from 0 to 100 and rows 40 high without spacing, two rows fit and the third would span 80 to
// 120. If AcceptsPartialLink takes it, it keeps that rectangle and ABottom is 100; otherwise
// ABottom is 80.
void TCustomqzBarControl::PlaceLinksFrom(Integer AFirstIndex, Integer& ABottom) {
  Integer top = FVisibleItemsRect.Top;
  ABottom = top;
  if (!FItemLinks) return;
  bool placed = false;
  for (Integer i = std::max(AFirstIndex, 0); i < FItemLinks->GetVisibleLinkCount(); ++i) {
    TqzBarItemLink* link = FItemLinks->GetVisibleLink(i);
    TqzBarItemControl* control = link->GetControl();
    if (!control) continue;
    Integer linkTop = top + GroupSpacingBefore(link);
    TRect r(FVisibleItemsRect.Left, linkTop, FVisibleItemsRect.Right, linkTop + control->CalcHeight());
    if (r.Bottom > FVisibleItemsRect.Bottom) {
      if (AcceptsPartialLink(r)) {
        link->SetItemRect(r);
        control->CalcPartRects();
        ABottom = FVisibleItemsRect.Bottom;
      } else {
        // When not even the first row fits, the end reported includes the group spacing before
        // that row.
        ABottom = placed ? top : r.Top;
      }
      return;
    }
    link->SetItemRect(r);
    control->CalcPartRects();
    top = r.Bottom;
    ABottom = top;
    placed = true;
  }
}

void TCustomqzBarControl::CalcViewInfo() {
  if (!FViewInfo) return;
  FViewInfo->Calculate();
  if (!FItemLinks) return;
  for (Integer i = 0; i < FItemLinks->GetVisibleLinkCount(); ++i) {
    TqzBarItemLink* link = FItemLinks->GetVisibleLink(i);
    TqzBarItemControl* control = link->GetControl();
    // A view info that lists its controls itself (a toolbar's, a menu's) has them already.
    if (!control || IsRectEmpty(&link->GetItemRect()) || FViewInfo->IndexOfItemControl(control) >= 0) continue;
    control->GetViewInfo()->SetBounds(link->GetItemRect());
    FViewInfo->AppendControlInfo(control->GetViewInfo());
  }
}

// ---- Drawing -----------------------------------------------------------------------------------

bool TCustomqzBarControl::CanDrawControl(TqzBarItemControl* AControl) {
  if (IsDestroying() || !AControl || (FBusyFlags & qzBusyDrawingControl) || IsUpdateLocked()) return false;
  TqzBarItemLink* link = AControl->GetLink();
  if (!link || link->GetControl() != AControl || !HasLinkControl(AControl)) return false;
  TqzBarItem* item = link->GetItem();
  if (!item || item->GetComponentState().Contains(csDestroying)) return false;
  return FViewInfo && FViewInfo->HoldsControlInfo(AControl);
}

void TCustomqzBarControl::DrawControlWithBrush(TkvCanvas* ACanvas, TqzBarItemControl* AControl) {
  // CanDrawControl answers false while this flag is set, so a paint request raised by the drawing
  // itself does not start another control. It has to be cleared on an exception too, or the bar
  // would draw no more items.
  FBusyFlags |= qzBusyDrawingControl;
  try {
    DrawItemControl(AControl, ACanvas, AControl->GetItemRect());
  } catch (...) {
    FBusyFlags &= ~qzBusyDrawingControl;
    throw;
  }
  FBusyFlags &= ~qzBusyDrawingControl;
}

void TCustomqzBarControl::DrawItemControl(TqzBarItemControl* AControl, TkvCanvas* ACanvas, const TRect& R) {
  ACanvas->PushClip();
  try {
    ACanvas->ClipToRect(AControl->GetViewInfo()->GetBounds());
    TRect hosted;
    // The rectangle the control excludes is cut out, so its drawing cannot paint over that area.
    if (AControl->GetExcludeRect(hosted)) ACanvas->ClipOutRect(hosted);
    AControl->DrawOnCanvas(ACanvas, R, GetItemPaintKind());
  } catch (...) {
    ACanvas->PopClip();
    throw;
  }
  ACanvas->PopClip();
  // Drawn after the clip is restored, so neither the item's bounds nor the excluded area cuts the
  // frame.
  DrawDesignFrame(AControl, ACanvas, R);
}

void TCustomqzBarControl::DrawDesignFrame(TqzBarItemControl* AControl, TkvCanvas* ACanvas, const TRect& R) {
  TqzBarItemLink* link = AControl->GetLink();
  if (!link || !IsCustomizing() || !link->IsSelectedInDesigner()) return;
  // Solid round the selection the commands work on, dotted round the other places it shows.
  if (DesignControllerInstance()->WantsDefaultSelection(link))
    ACanvas->PaintFrame(R, static_cast<TColor>(GetSysColor(COLOR_WINDOWTEXT)), 2);
  else
    ACanvas->DrawFocusFrames(R, 2);
}

// The cut-outs pile up on the canvas and are not undone here; Paint's PushClip and PopClip pair
// limits them to one paint.
void TCustomqzBarControl::DrawControls() {
  if (!FViewInfo) return;
  TkvCanvas* canvas = ActiveCanvas();
  for (Integer i = 0; i < FViewInfo->GetItemViewInfoCount(); ++i) {
    TqzBarItemControlViewInfo* info = FViewInfo->GetItemViewInfoAt(i);
    TqzBarItemControl* control = info->GetControl();
    if (CanDrawControl(control)) DrawControlWithBrush(canvas, control);
    // Drawn or not, the item's area is kept from the background fill.
    canvas->ClipOutRect(info->GetBounds());
  }
}

void TCustomqzBarControl::Paint() {
  if (IsDestroying()) return;
  TkvCanvas* canvas = ActiveCanvas();
  canvas->PushClip();
  DrawControls();
  DrawBarParts(canvas);
  Painter()->DrawBarBackground(this, canvas);
  canvas->PopClip();
}

// ---- Background and the non-client area --------------------------------------------------------

void TCustomqzBarControl::FillBackgroundClipped(HDC DC, HRGN ARegion, bool AOffset, HBRUSH ABrush) {
  // GetClipRgn copies into an existing region, hence the empty one made first. It returns 1 only
  // if the DC had a clip; otherwise the null region passed to SelectClipRgn removes the clip set
  // here.
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  bool hadClip = GetClipRgn(DC, saved) == 1;
  ExtSelectClipRgn(DC, ARegion, RGN_AND);
  FillBackground(DC, GetWindowRectAtOrigin(), AOffset, clNone, ABrush);
  SelectClipRgn(DC, hadClip ? saved : nullptr);
  DeleteObject(saved);
}

HDC TCustomqzBarControl::GetWindowDC(HRGN) { return ::GetWindowDC(GetHandle()); }

void TCustomqzBarControl::ReleaseWindowDC(HDC DC) { ReleaseDC(GetHandle(), DC); }

void TCustomqzBarControl::PaintNonClient(TMessage& Message) {
  HDC dc = GetWindowDC(reinterpret_cast<HRGN>(Message.WParam));
  try {
    inherited::WndProc(Message);
    DrawFrameOn(dc);
  } catch (...) {
    ReleaseWindowDC(dc);
    throw;
  }
  ReleaseWindowDC(dc);
}
