// The edit popup window: its size and position rules, the grip corner away from the editor,
// resizing with the mouse through a size frame, the close button and the window region.

#include <algorithm>

#include "toolkit/editors/kvDropDownEdit.h"
#include "user/Rects.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "user/Input.h"

namespace {

// Only one popup is resized at a time: the mouse capture sees to that.
struct TSizingState {
  // Null while no resize runs. FinishSizing clears it before it releases the capture, so
  // AbandonSizing can tell a finished resize from a lost one.
  TkvCustomEditPopupWindow* Popup = nullptr;  // the popup being resized
  bool Sizing = false;
  // Set while a sizing cursor is shown over a border without a resize, so that MouseMove puts the
  // default cursor back once instead of at each move.
  bool CursorSet = false;
  // For a right or bottom edge this is the distance from that edge, for a left or top edge the
  // distance from 0. A grab at X 195 in a window 200 wide stores 5.
  TPoint Grab;       // offset of the grab point from the moving edges
  TPoint Direction;  // -1, 0 or +1 on each axis
  TRect FrameRect;
  // The rectangle FinishSizing applies, in screen coordinates. Each grab overwrites it through
  // ShowSizeFrame, so nothing from an earlier resize is applied.
  TRect LastFrameRect;
};
TSizingState GSizing;

// The rectangles, grab point and direction stay as they are, since the next MouseDown on a border
// fills them again.
void ClearSizingFlags() {
  GSizing.Sizing = false;
  GSizing.CursorSet = false;
  GSizing.Popup = nullptr;
}

// Both tests matter: the state is shared by all popups, and a popup must not act on a resize that
// belongs to another one.
bool SizingPopup(const TkvCustomEditPopupWindow* Popup) { return GSizing.Sizing && GSizing.Popup == Popup; }

// Keeps the calculating flag for the length of a scope.
class TCalculatingScope {
 public:
  // The previous value is saved, not assumed false, so an inner scope that ends leaves an outer
  // one still calculating.
  explicit TCalculatingScope(TkvCustomEditPopupWindow* Popup) : FPopup(Popup), FSaved(Popup->GetCalculating()) {
    FPopup->SetCalculating(true);
  }
  ~TCalculatingScope() { FPopup->SetCalculating(FSaved); }

 private:
  TkvCustomEditPopupWindow* FPopup;
  bool FSaved;
};

// Gives screen coordinates, the space in which SizeTo builds the frame and FinishSizing sets the
// bounds.
TRect WindowScreenRect(HWND Window) {
  RECT r{};
  GetWindowRect(Window, &r);
  return TRect(r.Left, r.Top, r.Right, r.Bottom);
}

}  // namespace

// True whichever popup is being resized; code that cares about one popup uses SizingPopup.
bool EditPopupSizing() { return GSizing.Sizing; }

TAVREN_CLASS_IMPL(TkvCustomEditPopupWindow)
TAVREN_CLASS_IMPL(TkvPopupEditPopupWindow)

TAVREN_MESSAGE_TABLE(TkvCustomEditPopupWindow, MESSAGE_HANDLER(KVM_POPUPREPLAYCHAR, KVMPopupReplayChar),
                     MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp), MESSAGE_HANDLER(WM_CAPTURECHANGED, WMCaptureChanged),
                     MESSAGE_HANDLER(WM_CANCELMODE, WMCancelMode))

TkvCustomEditPopupWindow::TkvCustomEditPopupWindow(TControl* OwnerControl, TkvContainerViewInfoClass ViewInfoClass)
    : TkvCustomPopupWindow(OwnerControl, TClasses{TkvContainerStyle::ClassInfo(), ViewInfoClass}),
      FOwnerEditor(dynamic_cast<IkvEditPopupOwner*>(OwnerControl)) {
  // The close button states used below are 1 for idle, 2 for hovered and 3 for pressed.
  GetEditViewInfo()->CloseButtonState = 1;
}

TkvCustomEditPopupWindow::~TkvCustomEditPopupWindow() {
  FSizeFrame.reset();
  // A popup freed in the middle of a resize leaves no sizing behind for the next one.
  if (GSizing.Popup == this) ClearSizingFlags();
}

// The interface is handed out just while the owner control is still there. An owner that does not
// implement it gives null as well, so callers test the result.
IkvEditPopupOwner* TkvCustomEditPopupWindow::GetOwnerEditor() { return GetOwnerControl() ? FOwnerEditor : nullptr; }

// The cast is unchecked: the view info class given to the constructor must descend from
// TkvCustomEditPopupWindowViewInfo.
TkvCustomEditPopupWindowViewInfo* TkvCustomEditPopupWindow::GetEditViewInfo() const {
  return static_cast<TkvCustomEditPopupWindowViewInfo*>(GetViewInfo());
}

void TkvCustomEditPopupWindow::RefreshOwnerBounds() {
  if (IkvEditPopupOwner* owner = GetOwnerEditor()) SetOwnerBounds(owner->PopupOwnerBounds());
}

void TkvCustomEditPopupWindow::TakeOwnerLooks() {
  TkvCustomEditPopupWindowViewInfo* info = GetEditViewInfo();
  IkvEditPopupOwner* owner = GetOwnerEditor();
  // Without an owner the popup falls back to the standard look and no skin painter, so a painter
  // of a former owner is not kept.
  info->LookAndFeelKind = owner ? owner->PopupControlsLookAndFeelKind() : lfStandard;
  info->SkinPainter = owner ? owner->PopupSkinPainter() : nullptr;
}

// The result holds four border thicknesses, not a rectangle: Left + Right is the width the borders
// take, and Right - Left means nothing.
TRect TkvCustomEditPopupWindow::BorderMarginsRect() {
  TRect margins;
  GetEditViewInfo()->BorderMargins(margins);
  return margins;
}

// ---- Size and position ---------------------------------------------------------------------

TSize TkvCustomEditPopupWindow::MinimumSize() {
  TkvCustomEditPopupWindowViewInfo* info = GetEditViewInfo();
  const TRect b = BorderMarginsRect();
  TSize size{b.Left + b.Right, b.Top + b.Bottom};
  // The caption-like panel needs room for the close button and the grip side by side. With borders
  // of 3 and 3, a button 16 wide and a grip 13 wide, the least width is 6 + 16 + 13 + 10 = 45.
  if (FSizeable && FSysPanelStyle) size.cx += info->CloseButtonSize().cx + info->GripCellSize().cx + 10;
  return size;
}

void TkvCustomEditPopupWindow::AdjustToChildren() {
  // 3 is the bottom right corner, the one for a popup that opens down and to the right.
  // ComputePosition picks the real corner once the place is known.
  GetEditViewInfo()->GripCorner = 3;
  RefreshOwnerBounds();
  IkvEditPopupOwner* owner = GetOwnerEditor();
  if (!owner) return;
  TakeOwnerLooks();
  const TRect b = BorderMarginsRect();
  const TSize minimum = MinimumSize();
  Integer contentWidth = 0, contentHeight = 0;
  owner->MeasurePopupContent(contentWidth, contentHeight);
  Integer width, height;
  if (FAutoSize)
    width = b.Left + b.Right + contentWidth;
  else
    width = FPopupWidth != 0 ? FPopupWidth : GetOwnerBounds().Width();
  // The configured minimums bind here for a sizeable popup; the borders' own minimum is applied in
  // SetBounds below, sizeable or not.
  if (FSizeable && FMinWidth > 0) width = std::max(width, FMinWidth);
  if (FAutoSize)
    height = b.Top + b.Bottom + contentHeight;
  else
    height = FPopupHeight > 0 ? FPopupHeight : std::max(FMinHeight, minimum.cy);
  if (FSizeable && FMinHeight > 0) height = std::max(height, FMinHeight);
  // While the flag is set CanResize skips its own limits and the lookup list's say, so the size
  // worked out here is not altered by them.
  TCalculatingScope calculating(this);
  SetBounds(GetLeft(), GetTop(), std::max(width, minimum.cx), std::max(height, minimum.cy));
}

// The inherited method chooses the place; this one then reads from the result which way the popup
// went, and puts the grip in the corner farthest from the editor.
void TkvCustomEditPopupWindow::ComputePosition(TPoint& Point) {
  RefreshOwnerBounds();
  TkvCustomPopupWindow::ComputePosition(Point);
  const TRect o = OwnerScreenBounds();
  const TRect w = NearestMonitorWorkArea(Point);
  const Integer x = Point.X, y = Point.Y, right = x + GetWidth(), bottom = y + GetHeight();
  // The popup counts as opened leftward when it is right-aligned with the editor and not pushed
  // against the work area's left edge, when it stands wholly left of the editor, or when the
  // screen's right edge stopped it. An editor from 100 to 300 and a right-aligned popup 250 wide
  // give x 50 and right 300.
  const bool left = (GetAlignHorz() == 2 && right == o.Right && w.Left < x) || right == o.Left ||
                    (right == w.Right && x < o.Right);
  const bool up = (GetAlignVert() == 2 && bottom == o.Bottom && w.Top < y) || bottom == o.Top ||
                  (bottom == w.Bottom && y < o.Bottom);
  // The corners are numbered 0 top left, 1 top right, 2 bottom left and 3 bottom right. A popup
  // that opened up and to the right gets 1.
  GetEditViewInfo()->GripCorner = left ? (up ? 0 : 2) : (up ? 1 : 3);
  // Moves the window down by its shadow strip, so that the panel and not the shadow touches the
  // editor. It comes after the tests above, which need the unshifted position.
  if (FShadow && up) Point.Y += kvEditPopupShadowSize;
}

bool TkvCustomEditPopupWindow::ClipsToWorkArea() {
  IkvEditPopupOwner* owner = GetOwnerEditor();
  return owner && owner->PopupClampsToWorkArea();
}

TSize TkvCustomEditPopupWindow::MaxContentSize() {
  RefreshOwnerBounds();
  const TRect o = OwnerScreenBounds();
  const TRect w = NearestMonitorWorkArea(o.TopLeft());
  const Integer shadow = FShadow ? kvEditPopupShadowSize : 0;
  TSize size;
  // Direction 1 places the popup above or below, so it may use the full width and the taller of
  // the two free strips. With a work area from 0 to 1040, an editor from 500 to 521 and no shadow,
  // that is max(519, 500) = 519.
  if (GetDirection() == 1) {
    size.cx = w.Width();
    size.cy = std::max(w.Bottom - o.Bottom, o.Top - w.Top + shadow);
  } else {
    size.cx = std::max(w.Right - o.Right, o.Left - w.Left + shadow) + 1;
    size.cy = w.Height();
  }
  const TRect b = BorderMarginsRect();
  // The borders come off last, and a screen too small for them gives 0 rather than a negative
  // size.
  return TSize{std::max(size.cx - b.Left - b.Right, 0), std::max(size.cy - b.Top - b.Bottom, 0)};
}

// Limits are applied by changing the two arguments, and the result is true in every case. SizeTo
// therefore compares the returned size with the current one to see whether anything is left of the
// request.
bool TkvCustomEditPopupWindow::CanResize(Integer& NewWidth, Integer& NewHeight) {
  if (FSizeable && !FCalculating && (NewWidth != GetWidth() || NewHeight != GetHeight())) {
    const TSize minimum = MinimumSize();
    NewWidth = std::max(NewWidth, std::max(minimum.cx, FMinWidth));
    NewHeight = std::max(NewHeight, std::max(minimum.cy, FMinHeight));
    IkvEditPopupOwner* owner = GetOwnerEditor();
    // The lookup list is asked only if the size still differs after the minimums, and it is asked
    // in content sizes, so the borders are taken off first and added again afterwards.
    if ((NewWidth != GetWidth() || NewHeight != GetHeight()) && owner && owner->PopupShowsLookupList()) {
      const TRect b = BorderMarginsRect();
      TSize content{NewWidth - b.Left - b.Right, NewHeight - b.Top - b.Bottom};
      if (owner->PopupListResizable(content, MaxContentSize())) {
        NewWidth = std::max(content.cx + b.Left + b.Right, minimum.cx);
        NewHeight = std::max(content.cy + b.Top + b.Bottom, minimum.cy);
      } else {
        // A refusal becomes the present size, which SizeTo treats as no change.
        NewWidth = GetWidth();
        NewHeight = GetHeight();
      }
    }
  }
  TkvCustomPopupWindow::CanResize(NewWidth, NewHeight);
  return true;
}

void TkvCustomEditPopupWindow::AdjustClientRect(TRect& Rect) {
  const TRect b = BorderMarginsRect();
  // The incoming rectangle is replaced, not narrowed: the children get the window less its
  // borders.
  Rect = TRect(b.Left, b.Top, GetWidth() - b.Right, GetHeight() - b.Bottom);
}

// ---- Showing and closing -------------------------------------------------------------------

void TkvCustomEditPopupWindow::Present(TWinControl* FocusControl) {
  TControl* ownerControl = GetOwnerControl();
  // A hidden owner lets go of its popup before the inherited showing starts.
  if (IkvEditPopupOwner* owner = GetOwnerEditor(); owner && ownerControl && !ownerControl->GetVisible())
    owner->ReleasePopup();
  TkvCustomPopupWindow::Present(FocusControl);
}

bool TkvCustomEditPopupWindow::HandlesOwnerClick(HWND, UINT, const TPoint& MousePoint, TShiftState) {
  // Only points on the owner count, so clicks elsewhere are left to the other rules of the popup.
  return GetOwnerEditor() && RectHoldsPoint(OwnerScreenBounds(), MousePoint);
}

void TkvCustomEditPopupWindow::FireShown() {
  // The inherited call is made only if the popup outlived the layout and region steps, which call
  // into the owner.
  TWeakRef<TkvCustomEditPopupWindow> self(this);
  Relayout();
  UpdateWindowRegion();
  if (self) TkvCustomPopupWindow::FireShown();
}

void TkvCustomEditPopupWindow::FireClosing() {
  TWeakRef<TkvCustomEditPopupWindow> self(this);
  TkvCustomPopupWindow::FireClosing();
  // The size frame must not outlast the popup on the screen. The weak reference guards the field
  // in case the closing code freed the window.
  if (self) FSizeFrame.reset();
}

void TkvCustomEditPopupWindow::FireClosed() {
  ClearSizingFlags();
  TkvCustomPopupWindow::FireClosed();
}

void TkvCustomEditPopupWindow::CloseForModalResult() {
  IkvEditPopupOwner* owner = GetOwnerEditor();
  if (!owner) {
    Dismiss();
    return;
  }
  const TModalResult result = GetModalResult();
  // With an owner the close goes through EndPopup so that the editor learns the reason: mrOk
  // accepts the value, mrCancel cancels it, and other results give pcrNone.
  owner->EndPopup(result == mrOk ? pcrAccept : result == mrCancel ? pcrCancel : pcrNone);
}

void TkvCustomEditPopupWindow::CreateParams(TCreateParams& Params) {
  TkvCustomPopupWindow::CreateParams(Params);
  IkvEditPopupOwner* owner = GetOwnerEditor();
  // The system's class shadow is asked for just with native theming under desktop composition. The
  // style belongs to the window class, so it has to be set before the handle is created.
  if (owner && owner->PopupUsesNativeTheme() && DwmCompositionEnabled()) Params.WindowClass.style |= CS_DROPSHADOW;
}

// ---- Layout --------------------------------------------------------------------------------

void TkvCustomEditPopupWindow::UpdateLayoutInfo() {
  TkvCustomEditPopupWindowViewInfo* info = GetEditViewInfo();
  // The layout works in window coordinates that start at 0, 0, whatever the position on the
  // screen.
  info->Bounds = TRect(0, 0, GetWidth(), GetHeight());
  // The looks come first: a popup that has just been skinned would otherwise be laid out for the
  // old painter and painted with the new one, leaving bands unpainted.
  TakeOwnerLooks();
  info->Calculate();
}

void TkvCustomEditPopupWindow::Relayout() {
  RefreshOwnerBounds();
  UpdateLayoutInfo();
  // The content is placed after the calculation because ClientRect comes from it.
  if (IkvEditPopupOwner* owner = GetOwnerEditor()) owner->PositionPopupContent(GetEditViewInfo()->ClientRect);
  // Without a handle the layout and the content's position are still brought up to date; only the
  // repaint is left out.
  if (!HandleAllocated()) return;
  InvalidateRect(GetHandle(), nullptr, TRUE);
  Update();
}

void TkvCustomEditPopupWindow::InvalidateArea(const TRect& R) {
  if (HandleAllocated()) InvalidateRect(GetHandle(), &R, TRUE);
}

void TkvCustomEditPopupWindow::UpdateWindowRegion() {
  if (!HandleAllocated()) return;
  TkvCustomEditPopupWindowViewInfo* info = GetEditViewInfo();
  const bool castsShadow = FShadow && !FNativeStyle;
  TRect r(0, 0, GetWidth(), GetHeight());
  // The shadow lies inside the window's own bounds, along the right and bottom, so the panel is
  // that much smaller than the window.
  if (castsShadow) {
    r.Right -= kvEditPopupShadowSize;
    r.Bottom -= kvEditPopupShadowSize;
  }
  TRect notch;
  if (castsShadow && info->PanelAtTop()) {
    // Opened above the editor: the shadow must not fall on the editor itself.
    const TRect o = OwnerScreenBounds();
    const TRect window = WindowScreenRect(GetHandle());
    // The screen coordinates are turned into window coordinates by taking off window.Left. With
    // the editor from 100 to 300 and the window at 80, the notch starts at 20 and ends at 220 less
    // the shadow size.
    notch = TRect(o.Left - window.Left, GetHeight() - kvEditPopupShadowSize,
                  o.Right - kvEditPopupShadowSize - window.Left, GetHeight());
  }
  SetWindowRegionIfChanged(GetHandle(), r, FNativeStyle, FShadow, notch);
}

void TkvCustomEditPopupWindow::Resize() {
  TkvCustomPopupWindow::Resize();
  // The region is built from the window's width and height, so a new size with the old region
  // would be cut off or shaped wrongly.
  UpdateWindowRegion();
}

void TkvCustomEditPopupWindow::ReplayChar(Char Ch) {
  // The character goes to whichever window has the focus now, which may be a control inside the
  // popup; with no focus it is dropped.
  if (HWND focus = GetFocus()) SendMessage(focus, WM_CHAR, static_cast<Byte>(Ch), 0);
}

void TkvCustomEditPopupWindow::KVMPopupReplayChar(TMessage& Message) {
  if (IsVisiblePopup(this)) ReplayChar(static_cast<Char>(Message.WParam));
}

// ---- Mouse ---------------------------------------------------------------------------------

void TkvCustomEditPopupWindow::SetCloseButtonState(Byte State) {
  TkvCustomEditPopupWindowViewInfo* info = GetEditViewInfo();
  // Mouse moves call this often, and the early return spares a repaint when nothing changes.
  if (info->CloseButtonState == State) return;
  info->CloseButtonState = State;
  // The themed state follows too: set only when laid out, a themed button would show its old state.
  if (info->CloseButtonThemeState != 0) info->CloseButtonThemeState = State;
  InvalidateArea(info->CloseButtonRect);
}

void TkvCustomEditPopupWindow::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TkvCustomEditPopupWindowViewInfo* info = GetEditViewInfo();
  TPoint direction;
  if (Button != mbLeft) {
    // only the left button presses or sizes
  } else if (RectHoldsPoint(info->CloseButtonRect, TPoint(X, Y))) {
    if (info->CloseButtonState != 3) SetCloseButtonState(3);
  } else if (HasMouseCapture() && info->SizingPointAt(X, Y, direction)) {
    GSizing.Popup = this;
    GSizing.Direction = direction;
    // Keeps the pointer's distance from the edge it moves, so that the edge does not snap to the
    // pointer on the first move.
    GSizing.Grab = TPoint(direction.X == -1 ? X : GetWidth() - X, direction.Y == -1 ? Y : GetHeight() - Y);
    GSizing.Sizing = true;
    SetCursor(EditPopupSizingCursor(direction));
    // Must follow the Popup and Sizing assignments, as ShowSizeFrame does nothing for a popup that
    // is not sizing. The window's own rectangle is recorded, so a click without a move changes no
    // size.
    ShowSizeFrame(WindowScreenRect(GetHandle()));
  }
  TkvCustomPopupWindow::MouseDown(Button, Shift, X, Y);
}

void TkvCustomEditPopupWindow::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  if (SizingPopup(this)) {
    // During a resize neither the close button nor the cursor is updated; only the frame follows
    // the pointer.
    SizeTo(X, Y);
  } else {
    TkvCustomEditPopupWindowViewInfo* info = GetEditViewInfo();
    const bool overButton = RectHoldsPoint(info->CloseButtonRect, TPoint(X, Y));
    const bool buttonHeld = Shift.Contains(ssLeft) || Shift.Contains(ssRight) || Shift.Contains(ssMiddle);
    // A pressed close button stays pressed while the left button is held, wherever the pointer
    // goes: its release closes the popup.
    const bool pressHeld = info->CloseButtonState == 3 && Shift.Contains(ssLeft);
    if (info->CloseButtonState != 1 && !overButton && !pressHeld)
      SetCloseButtonState(1);
    else if (info->CloseButtonState == 1 && overButton && !buttonHeld)
      SetCloseButtonState(2);
    TPoint direction;
    if (info->SizingPointAt(X, Y, direction)) {
      SetCursor(EditPopupSizingCursor(direction));
      GSizing.CursorSet = true;
    } else if (GSizing.CursorSet) {
      SetCursor(crDefault);
      GSizing.CursorSet = false;
    }
  }
  TkvCustomPopupWindow::MouseMove(Shift, X, Y);
}

// The window keeps its size during the drag and just the frame changes, so each move is measured
// against the original edges, not the previous move.
void TkvCustomEditPopupWindow::SizeTo(Integer X, Integer Y) {
  TkvCustomEditPopupWindowViewInfo* info = GetEditViewInfo();
  const TPoint dir = GSizing.Direction;
  const Integer width = GetWidth(), height = GetHeight();
  const TPoint grab(dir.X == -1 ? GSizing.Grab.X : width - GSizing.Grab.X,
                    dir.Y == -1 ? GSizing.Grab.Y : height - GSizing.Grab.Y);
  // Gives the distance from the grab point in window coordinates. Width 200 grabbed at 195 and a
  // pointer at 215 give dx 20, hence a frame 220 wide.
  Integer dx = X - grab.X, dy = Y - grab.Y;
  const TRect& cell = info->GripCellRect;
  if (!IsRectEmpty(&cell)) {
    // Inside the window only the grip itself drags outward: the bands would make the window jump.
    const bool grabInCell = RectHoldsPoint(cell, grab);
    // With width 200 and a band grabbed at 197 outside the grip, X 199 gives dx 2, which is
    // dropped; X 201 gives 4, which counts.
    if (dir.X == 1 && dx > 0 && X <= width && !(grabInCell && X >= cell.Left && X < cell.Right)) dx = 0;
    if (dir.Y == 1 && dy > 0 && Y <= height && !(grabInCell && Y >= cell.Top && Y < cell.Bottom)) dy = 0;
  }
  // Only the edges on the grip's side move.
  if (dir.X == 0 || (dir.X == 1) == info->GripAtLeft()) dx = 0;
  // With the panel at the top the popup grows upward, so its bottom edge is fixed; otherwise its
  // top edge is.
  if (dir.Y == 0 || (dir.Y == 1) == info->PanelAtTop()) dy = 0;
  const TRect window = WindowScreenRect(GetHandle());
  TRect r = window;
  (dir.X == 1 ? r.Right : r.Left) += dx;
  (dir.Y == 1 ? r.Bottom : r.Top) += dy;
  Integer newWidth = r.Width(), newHeight = r.Height();
  if (!CanResize(newWidth, newHeight)) return;
  if (newWidth == width && newHeight == height) {
    // Back at the window's own size: the frame follows, nothing is recorded (a frame left at the
    // last other size would have the release apply a size the pointer came back from).
    ShowSizeFrame(window);
    return;
  }
  // CanResize may have changed the size, so the rectangle is rebuilt from the fixed edge. With the
  // grip at the left the right edge holds: right 500 and width 220 put the left at 280.
  if (info->GripAtLeft())
    r.Left = r.Right - newWidth;
  else
    r.Right = r.Left + newWidth;
  if (info->PanelAtTop())
    r.Top = r.Bottom - newHeight;
  else
    r.Bottom = r.Top + newHeight;
  // One column stays over the editor.
  const TRect o = OwnerScreenBounds();
  // For an editor from 100 to 300 the left edge stops at 299 and the right edge at 101.
  r.Left = std::min(r.Left, o.Right - 1);
  r.Right = std::max(r.Right, o.Left + 1);
  // The work area is that of the monitor near the pointer, so the limit changes when the drag
  // crosses to another monitor.
  const TRect area = NearestMonitorWorkArea(ClientToScreen(TPoint(X, Y)));
  r = TRect(std::max(r.Left, area.Left), std::max(r.Top, area.Top), std::min(r.Right, area.Right),
            std::min(r.Bottom, area.Bottom));
  if (r == window) return;
  // Tells the owner that the size now comes from the user, before the frame shows it.
  if (IkvEditPopupOwner* owner = GetOwnerEditor()) owner->PopupSizeChangedByUser();
  ShowSizeFrame(r);
}

void TkvCustomEditPopupWindow::FinishSizing() {
  // The flag goes first: releasing the capture must not read as a resize lost midway.
  GSizing.Sizing = false;
  GSizing.Popup = nullptr;
  SetCaptureControl(nullptr);
  FSizeFrame.reset();
  const TRect last = GSizing.LastFrameRect;
  // This is where the window takes the new size, once, from the last rectangle the frame was
  // given.
  if (!IsRectEmpty(&last)) SetBounds(last.Left, last.Top, last.Width(), last.Height());
  Relayout();
  TPoint direction;
  const TPoint p = ScreenToClient(Mouse()->GetCursorPos());
  // The borders have moved under the pointer, so the cursor is chosen by a new hit test instead of
  // being reset.
  SetCursor(GetEditViewInfo()->SizingPointAt(p.X, p.Y, direction) ? EditPopupSizingCursor(direction) : crDefault);
}

void TkvCustomEditPopupWindow::AbandonSizing() {
  // Also reached through the capture change that FinishSizing causes; the popup is null by then
  // and the size just chosen is kept.
  if (GSizing.Popup != this) return;
  ClearSizingFlags();
  FSizeFrame.reset();
  SetCursor(crDefault);
}

void TkvCustomEditPopupWindow::WMLButtonUp(TMessage& Message) {
  // The resize ends before the framework lets the capture go, which would read as a resize lost.
  if (SizingPopup(this)) FinishSizing();
  InheritedMessage(Message);
}

void TkvCustomEditPopupWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The release of any button ends a press of the close button; a resize ended at WMLButtonUp.
  TkvCustomEditPopupWindowViewInfo* info = GetEditViewInfo();
  if (info->CloseButtonState == 3) {
    if (CloseQuery()) {
      // Ending the popup may free this window, so no member is touched afterwards until the weak
      // reference and the visibility have been checked.
      TWeakRef<TkvCustomEditPopupWindow> self(this);
      if (IkvEditPopupOwner* owner = GetOwnerEditor())
        owner->EndPopup(pcrNone);
      else
        Dismiss();
      if (!self || !GetVisible()) return;
    }
    // Reached when the close was refused or the popup is still visible: the button goes from
    // pressed to hovered.
    SetCloseButtonState(2);
  }
  TkvCustomPopupWindow::MouseUp(Button, Shift, X, Y);
}

void TkvCustomEditPopupWindow::MouseLeaveHook(TControl* Control) {
  TkvCustomPopupWindow::MouseLeaveHook(Control);
  // Leaving ends even a pressed state, so a later release does not close the popup.
  SetCloseButtonState(1);
  SetCursor(crDefault);
  GSizing.CursorSet = false;
}

// A resize that loses the capture or is cancelled is dropped without a size: the frame would
// otherwise stay on the screen with the sizing state stuck on.
void TkvCustomEditPopupWindow::WMCaptureChanged(TMessage& Message) {
  AbandonSizing();
  InheritedMessage(Message);
}

void TkvCustomEditPopupWindow::WMCancelMode(TMessage& Message) {
  AbandonSizing();
  InheritedMessage(Message);
}

void TkvCustomEditPopupWindow::ShowSizeFrame(const TRect& R) {
  // An empty rectangle takes the frame off the screen and leaves LastFrameRect as it was.
  if (R.Width() <= 0 || R.Height() <= 0) {
    FSizeFrame.reset();
    return;
  }
  if (!SizingPopup(this)) return;
  if (!FSizeFrame) {
    // The frame is made on first use in a resize, at least 2 pixels thick so that it can be seen
    // with thin borders, and shown without taking the focus from the editor.
    FSizeFrame = std::make_unique<TkvSizeFrame>(std::max(GetEditViewInfo()->FrameWidth(), 2));
    FSizeFrame->ShowWithoutActivation();
  }
  FSizeFrame->PlaceOnRect(R);
  GSizing.FrameRect = R;
  GSizing.LastFrameRect = R;
}

// ---- Copied settings -----------------------------------------------------------------------

void TkvCustomEditPopupWindow::SetClientEdge(bool Value) {
  // This setter and those below write two copies, one for the window's size rules and one for the
  // view info's layout and painting. Setting just one would make them disagree. None of them lays
  // out again, so a change on a shown popup needs a Relayout.
  FClientEdge = Value;
  GetEditViewInfo()->ClientEdge = Value;
}

void TkvCustomEditPopupWindow::SetSizeable(bool Value) {
  FSizeable = Value;
  GetEditViewInfo()->Sizeable = Value;
}

void TkvCustomEditPopupWindow::SetSysPanelStyle(bool Value) {
  FSysPanelStyle = Value;
  GetEditViewInfo()->SysPanelStyle = Value;
}

void TkvCustomEditPopupWindow::SetShowCloseButton(bool Value) {
  FShowCloseButton = Value;
  GetEditViewInfo()->ShowCloseButton = Value;
}

void TkvCustomEditPopupWindow::SetBorderStyle(TkvEditPopupBorderStyle Value) {
  FBorderStyle = Value;
  GetEditViewInfo()->PopupBorderStyle = Value;
}

void TkvCustomEditPopupWindow::SetNativeStyle(bool Value) {
  FNativeStyle = Value;
  GetEditViewInfo()->NativeStyle = Value;
}

void TkvCustomEditPopupWindow::SetShadow(bool Value) {
  // The window's copy is read by ComputePosition, MaxContentSize and UpdateWindowRegion, so it
  // should be set before the popup is placed.
  FShadow = Value;
  GetEditViewInfo()->Shadow = Value;
}
