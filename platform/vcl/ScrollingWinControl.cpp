// Scrolling containers and frames. The scroll bars keep their range and position; scrolling
// moves the children, which is what the system's containers need of them.

#include <algorithm>

#include "controls/ScrollBars.h"
#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "vcl/CaptionRows.h"
#include "vcl/Forms.h"

// Keeps a scroll position per axis and turns each change of it into an opposite move of the
// container's children. Range changes, Assign and ScrollInView all go through SetPosition, which
// clamps the value and calls ScrollBy on the control. Frames build on this container and load
// their contents from a resource once constructed.
TFormSetScrollPosProc FormSetScrollPos = SetScrollPos;
TFormSetScrollInfoProc FormSetScrollInfo = SetScrollInfo;

void TControlScrollBar::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TControlScrollBar*>(Source);
  if (!other) {
    inherited::Assign(Source);
    return;
  }
  FIncrement = other->FIncrement;
  FRange = other->FRange;
  FTracking = other->FTracking;
  FVisible = other->FVisible;
  // Comes last because it clamps against the range just copied, and it moves the children, which a
  // plain field copy would not.
  SetPosition(other->FPosition);
}

bool TControlScrollBar::IsScrollBarVisible() const {
  if (!FVisible || !FControl) return false;
  TRect client = FControl->GetClientRect();
  return FRange > (FKind == sbHorizontal ? client.Width() : client.Height());
}

void TControlScrollBar::SetRange(Integer Value) {
  FRange = std::max(Value, 0);
  // Reapplies the position under the new limit. With extent 200 and position 300, cutting the
  // range to 400 lowers the position to 200 and moves the children back by 100.
  SetPosition(FPosition);
}

void TControlScrollBar::SetPosition(Integer Value) {
  Integer extent = 0;
  if (FControl) {
    TRect client = FControl->GetClientRect();
    extent = FKind == sbHorizontal ? client.Width() : client.Height();
  }
  // The furthest position shows the end of the range at the client's edge. A range smaller than
  // the client allows only 0.
  Value = std::clamp(Value, 0, std::max(FRange - extent, 0));
  if (Value == FPosition) return;
  // Old minus new, since children move against the scroll: going from 0 to 50 gives -50.
  Integer delta = FPosition - Value;
  FPosition = Value;
  if (FControl) {
    if (FKind == sbHorizontal)
      FControl->ScrollBy(delta, 0);
    else
      FControl->ScrollBy(0, delta);
  }
}

void TControlScrollBar::SetVisible(bool Value) { FVisible = Value; }

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::ScrollBy(Integer DeltaX, Integer DeltaY) {
  // Holds off realignment until all the children have moved.
  DisableAlign();
  for (Integer i = 0; i < GetControlCount(); ++i) {
    TControl* control = GetControls(i);
    control->SetBounds(control->GetLeft() + DeltaX, control->GetTop() + DeltaY, control->GetWidth(), control->GetHeight());
  }
  EnableAlign();
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
  if (!AControl || !ContainsControl(AControl) || AControl == this) return;
  TRect client = GetClientRect();
  TPoint origin = AControl->ClientToScreen({0, 0});
  TPoint mine = ClientToScreen({0, 0});
  // Going through screen coordinates makes this work for controls nested at any depth.
  Integer left = origin.X - mine.X, top = origin.Y - mine.Y;
  if (FHorzScrollBar->IsScrollBarVisible()) {
    if (left < 0)
      FHorzScrollBar->SetPosition(FHorzScrollBar->GetPosition() + left);
    else if (left + AControl->GetWidth() > client.Right)
      FHorzScrollBar->SetPosition(FHorzScrollBar->GetPosition() + left + AControl->GetWidth() - client.Right);
  }
  // Same rule as across: with top 180, height 50 and client bottom 200, the position grows by 30,
  // just enough to show the lower edge.
  if (FVertScrollBar->IsScrollBarVisible()) {
    if (top < 0)
      FVertScrollBar->SetPosition(FVertScrollBar->GetPosition() + top);
    else if (top + AControl->GetHeight() > client.Bottom)
      FVertScrollBar->SetPosition(FVertScrollBar->GetPosition() + top + AControl->GetHeight() - client.Bottom);
  }
}

// ---- Frames -------------------------------------------------------------------------------------

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FWidth = 320;
  FHeight = 240;
}

void TCustomFrame::AfterConstruction() {
  inherited::AfterConstruction();
  // The comparison is for the exact class, so the two base classes skip loading while descendants
  // must have a resource.
  if (ClassType() == TFrame::ClassInfo() || ClassType() == TCustomFrame::ClassInfo()) return;
  if (!InitInheritedComponent(this, TFrame::ClassInfo()))
    throw EResNotFound(Format("Resource %s not found", ClassName()));
  KeepClearOfCaptions(this);
}
