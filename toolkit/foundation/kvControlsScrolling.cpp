// The scroll bars and size grip a TkvControl owns and lays out itself, the settling of the two
// bars' mutual dependence, wheel scrolling by lines and middle-button automatic scrolling.

#include <algorithm>
#include <cstdlib>

#include "gdi/SysMetrics.h"
#include "rtl/Resources.h"
#include "toolkit/foundation/kvControls.h"
#include "user/Timers.h"
#include "user/VirtualKeys.h"

// Scroll parameters flow from RefreshScrollBars through CalculateScrollBarsParams and
// StoreScrollBarParams into each bar's Data, and reach the real bars only in ApplyData. Bars and
// grip are created and destroyed together, and a non-null FSizeGrip is the sign that all three
// exist. User scrolling by bar, wheel or automatic scrolling ends in ScrollContent. Because
// handlers reached from there may free the control, the wheel, line and automatic scrolling code
// holds weak references and tests them before going on.
TAVREN_CLASS_IMPL(TkvControlScrollBar)
TAVREN_CLASS_IMPL(TkvSizeGrip)

// ---- TkvControlScrollBar -------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TkvControlScrollBar, MESSAGE_HANDLER(CM_DESIGNHITTEST, CMDesignHitTest))

TkvControlScrollBar::TkvControlScrollBar(TComponent* AOwner) : TkvScrollBar(AOwner) {
  SetVisible(false);
  SetColor(clBtnFace);
  FControlStyle.Exclude(csFramed);
  FControlStyle.Include(csNoDesignVisible);
  SetTabStop(false);
}

// Range and steps are set only for a bar that is to be shown, so a hidden one keeps its last
// values. Visibility comes last, so the bar appears with its new range already in place.
void TkvControlScrollBar::ApplyData() {
  if (Data.Visible) {
    SetRangeAndPosition(Data.Min, Data.Max, Data.Position, Data.PageSize, true);
    SetSmallChange(Data.SmallChange);
    SetLargeChange(Data.LargeChange);
  }
  SetEnabled(Data.Enabled);
  if (GetVisible() != Data.Visible) SetVisible(Data.Visible);
}

// A TkvControl parent decides through FocusOnScrollBarClick whether a click takes the focus;
// another window parent takes it whenever it can. Without a window parent nothing happens.
void TkvControlScrollBar::FocusOwnerOnClick() {
  auto* owner = dynamic_cast<TWinControl*>(GetParent());
  if (!owner) return;
  if (auto* control = dynamic_cast<TkvControl*>(owner)) {
    if (control->FocusOnScrollBarClick(this)) control->SetFocus();
  } else if (owner->CanFocus()) {
    owner->SetFocus();
  }
}

void TkvControlScrollBar::WndProc(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN) {
    // Moving the focus runs other controls' handlers, which may free this bar; the message is then
    // dropped instead of being passed to a dead object.
    TWeakRef<TkvControlScrollBar> self(this);
    FocusOwnerOnClick();
    if (!self) return;
  }
  inherited::WndProc(Message);
}

// ---- TkvSizeGrip ---------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TkvSizeGrip, MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd))

TkvSizeGrip::TkvSizeGrip(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  FControlStyle.Include(csNoDesignVisible);
  FLookAndFeel = std::make_unique<TkvLookAndFeel>(this);
  FLookAndFeel->SetOnChanged(MakeEvent<&TkvSizeGrip::LookAndFeelChanged>(this));
  SetVisible(false);
}

TkvSizeGrip::~TkvSizeGrip() = default;

void TkvSizeGrip::LookAndFeelChanged(TkvLookAndFeel*, TkvLookAndFeelValues) { Invalidate(); }

void TkvSizeGrip::Paint() {
  TkvCustomLookAndFeelPainterClass painter = FLookAndFeel->ActivePainter();
  GetCanvas()->GetBrush()->SetColor(painter ? painter->DefaultColor32() : clBtnFace);
  GetCanvas()->FillRect(GetClientRect());
}

// ---- Creating and placing the bars ---------------------------------------------------------

void TkvControl::CreateScrollBars() {
  // A second call is harmless: an existing grip means the bars are there too.
  if (!UsesScrollBars() || FSizeGrip) return;
  // No component owner is given, so DestroyScrollBars has to delete all three itself.
  FHScrollBar = new TkvControlScrollBar(nullptr);
  FHScrollBar->SetKind(sbHorizontal);
  FVScrollBar = new TkvControlScrollBar(nullptr);
  FVScrollBar->SetKind(sbVertical);
  for (TkvControlScrollBar* bar : {FHScrollBar, FVScrollBar}) {
    bar->SetOnScroll(MakeEvent<&TkvControl::ScrollBarScroll>(this));
    bar->GetLookAndFeel()->AttachToMaster(FLookAndFeel.get());
    bar->SetControlStyle(bar->GetControlStyle() + TControlStyle{csReplicatable});
  }
  // Created last, since the other methods test only FSizeGrip before they use the bars.
  FSizeGrip = new TkvSizeGrip(nullptr);
  FSizeGrip->GetLookAndFeel()->AttachToMaster(FLookAndFeel.get());
  FSizeGrip->SetControlStyle(FSizeGrip->GetControlStyle() + TControlStyle{csReplicatable});
  if (TkvSettingsController* controller = SettingsControllerInstance()) controller->AddControl(this);
}

void TkvControl::DestroyScrollBars() {
  if (!FSizeGrip) return;
  // The controller keeps plain pointers, so the control leaves its list first. The grip is then
  // deleted before the bars, which makes the methods guarded by FSizeGrip do nothing while the
  // bars go.
  if (TkvSettingsController* controller = SettingsControllerInstance()) controller->RemoveControl(this);
  delete FSizeGrip;
  FSizeGrip = nullptr;
  delete FVScrollBar;
  FVScrollBar = nullptr;
  delete FHScrollBar;
  FHScrollBar = nullptr;
}

void TkvControl::RecreateScrollBars() {
  if (!UsesScrollBars()) {
    DestroyScrollBars();
    return;
  }
  // Bars that already exist are kept; only missing ones are made.
  CreateScrollBars();
}

void TkvControl::AdoptScrollBars() {
  if (!UsesScrollBars() || !FSizeGrip) return;
  FHScrollBar->SetParent(this);
  FVScrollBar->SetParent(this);
  FSizeGrip->SetParent(this);
}

bool TkvControl::IsOwnScrollControl(TControl* Control) {
  return Control && (Control == FHScrollBar || Control == FVScrollBar || Control == FSizeGrip);
}

void TkvControl::ScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, Integer& ScrollPos) {
  ScrollContent(static_cast<TkvControlScrollBar*>(Sender)->GetKind(), ScrollCode, ScrollPos);
}

bool TkvControl::HorzScrollBarShown() {
  if (!UsesScrollBars() || !FHScrollBar) return false;
  // During a calculation the real bars still show the old state, so the answer comes from the
  // pending Data. Page sizes worked out from it then fit the round in progress.
  return FCalculatingScrollBarsParams ? FHScrollBar->Data.Visible : FHScrollBar->IsShown();
}

bool TkvControl::VertScrollBarShown() {
  if (!UsesScrollBars() || !FVScrollBar) return false;
  return FCalculatingScrollBarsParams ? FVScrollBar->Data.Visible : FVScrollBar->IsShown();
}

TRect TkvControl::HorzScrollBarBounds() {
  TRect client = ClientArea();
  // The bar lies just outside the client area. With a client area of (0, 0, 283, 183) and bars 17
  // thick, the horizontal bar gets (0, 183, 283, 200), the vertical one (283, 0, 300, 183) and the
  // grip (283, 183, 300, 200).
  return TRect(client.Left, client.Bottom, client.Right, client.Bottom + FHScrollBar->GetHeight());
}

TRect TkvControl::VertScrollBarBounds() {
  TRect client = ClientArea();
  return TRect(client.Right, client.Top, client.Right + FVScrollBar->GetWidth(), client.Bottom);
}

TRect TkvControl::SizeGripBounds() {
  return TRect(FVScrollBar->GetLeft(), FHScrollBar->GetTop(), FVScrollBar->GetLeft() + FVScrollBar->GetWidth(),
               FHScrollBar->GetTop() + FHScrollBar->GetHeight());
}

void TkvControl::PlaceScrollBars() {
  if (!FSizeGrip) return;
  if (HorzScrollBarShown()) FHScrollBar->SetBoundsRect(HorzScrollBarBounds());
  if (VertScrollBarShown()) FVScrollBar->SetBoundsRect(VertScrollBarBounds());
  // The grip takes its place from the bars' current positions, so it must come after them.
  if (FSizeGrip->GetVisible()) FSizeGrip->SetBoundsRect(SizeGripBounds());
}

void TkvControl::RaiseScrollBars() {
  if (!FSizeGrip) return;
  FHScrollBar->BringToFront();
  FVScrollBar->BringToFront();
  FSizeGrip->BringToFront();
}

void TkvControl::RefreshScrollBarStates() {
  if (!FSizeGrip) return;
  for (TControl* control : std::initializer_list<TControl*>{FHScrollBar, FVScrollBar, FSizeGrip})
    if (control->GetVisible()) control->Invalidate();
}

// ---- Scroll parameters and the settling of the two bars ------------------------------------

void TkvControl::StoreScrollBarParams(TScrollBarKind Kind, Integer AMin, Integer AMax, Integer ASmallChange,
                                      Integer APageSize, Integer APosition, bool AllowShow, bool AllowHide) {
  if (!FSizeGrip) return;
  TkvScrollBarData& data = Kind == sbHorizontal ? FHScrollBar->Data : FVScrollBar->Data;
  bool kindWanted = Kind == sbHorizontal ? (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
                                         : (FScrollBars == ssVertical || FScrollBars == ssBoth);
  // Permission needs both the caller's consent and an FScrollBars setting that includes this bar.
  data.AllowShow = AllowShow && kindWanted;
  data.AllowHide = AllowHide;
  if (!data.AllowShow) {
    data.Visible = false;
    return;
  }
  // 64-bit: Max - Min + 1 overflows for ranges near the integer limits.
  if (AMin > AMax || APageSize >= int64_t(AMax) - AMin + 1 || APosition < AMin) {
    if (AllowHide) {
      data.Visible = false;
    } else {
      data.Visible = true;
      data.Enabled = false;
    }
    return;
  }
  data.Min = AMin;
  data.Max = AMax;
  data.Position = APosition;
  data.PageSize = APageSize;
  data.SmallChange = static_cast<SmallInt>(ASmallChange);
  data.LargeChange = static_cast<SmallInt>(APageSize);
  data.Enabled = true;
  data.Visible = true;
}

void TkvControl::EndScrollBarsUpdate() {
  // An unmatched call does nothing, as the count stops at 0. Only the call that brings it to 0
  // refreshes, and then once, however many refreshes were asked for while locked.
  if (FScrollBarLockCount > 0 && --FScrollBarLockCount == 0 && FUpdateScrollBarsNeeded) {
    FUpdateScrollBarsNeeded = false;
    RefreshScrollBars();
  }
}

void TkvControl::CalculateScrollBarsParams() {
  FCalculatingScrollBarsParams = true;
  // Both start hidden, so a bar appears only if the content needs it. If round one turns on the
  // vertical bar and round two, with less width, the horizontal one, round three changes nothing
  // and ends the loop.
  FHScrollBar->Data.Visible = false;
  FVScrollBar->Data.Visible = false;
  // Showing one bar shrinks the other's page: repeat until the visibility settles. Two bars have
  // four states, so more rounds than that mean the descendant's answers cycle (an unbounded loop
  // would hang there).
  for (int round = 0; round < 4; ++round) {
    bool hVisible = FHScrollBar->Data.Visible, vVisible = FVScrollBar->Data.Visible;
    ComputeScrollBarParams();
    if (hVisible == FHScrollBar->Data.Visible && vVisible == FVScrollBar->Data.Visible) break;
  }
  FCalculatingScrollBarsParams = false;
}

// Deals with two bars that are there only because of each other: if each page would hold its whole
// range once the other bar's thickness is added, both are hidden.
void TkvControl::CheckAutoHide() {
  TkvScrollBarData& h = FHScrollBar->Data;
  TkvScrollBarData& v = FVScrollBar->Data;
  if (!(h.Visible && h.Enabled && h.AllowHide && v.Visible && v.Enabled && v.AllowHide)) return;
  if (!AutoHidesScrollBar(sbHorizontal) || !AutoHidesScrollBar(sbVertical)) return;
  Integer hThickness = FHScrollBar->GetHeight(), vThickness = FVScrollBar->GetWidth();
  // With a range of 0 to 99, a page of 83 and a vertical bar 17 wide, 17 + 83 reaches 100 and the
  // check goes on; a page of 82 would keep both bars.
  if (vThickness + int64_t(h.PageSize) < int64_t(h.Max) - h.Min + 1) return;
  if (hThickness + int64_t(v.PageSize) < int64_t(v.Max) - v.Min + 1) return;
  TkvScrollBarData hCopy = h, vCopy = v;
  // The widened page now covers the range, and hiding is allowed, so StoreScrollBarParams marks
  // the bar hidden.
  StoreScrollBarParams(sbHorizontal, hCopy.Min, hCopy.Max, hCopy.SmallChange, hCopy.PageSize + vThickness,
                       hCopy.Position, hCopy.AllowShow, true);
  StoreScrollBarParams(sbVertical, vCopy.Min, vCopy.Max, vCopy.SmallChange, vCopy.PageSize + hThickness,
                       vCopy.Position, vCopy.AllowShow, true);
}

void TkvControl::ApplyScrollBarsData() {
  FHScrollBar->ApplyData();
  FVScrollBar->ApplyData();
}

void TkvControl::RefreshScrollBars() {
  if (!UsesScrollBars() || !FSizeGrip) return;
  // While locked only the wish is noted; EndScrollBarsUpdate carries it out.
  if (FScrollBarLockCount > 0) {
    FUpdateScrollBarsNeeded = true;
    return;
  }
  // AfterResize below may lead back into this method. Only the outermost call records the starting
  // visibility, against which nested calls recognise a cycle.
  bool outermost = !FUpdatingScrollBars;
  if (outermost) {
    FInitialHScrollBarVisible = FHScrollBar->IsShown();
    FInitialVScrollBarVisible = FVScrollBar->IsShown();
  }
  bool wasUpdating = FUpdatingScrollBars;
  FUpdatingScrollBars = true;
  bool hBefore = FHScrollBar->IsShown(), vBefore = FVScrollBar->IsShown();
  try {
    if (!FInitialSettingOfScrollBarsParams) {
      CalculateScrollBarsParams();
      CheckAutoHide();
      if (!outermost && FHScrollBar->Data.Visible == FInitialHScrollBarVisible &&
          FVScrollBar->Data.Visible == FInitialVScrollBarVisible) {
        // Back where the outermost refresh began: showing one bar hides the other and so on. Stop
        // here with each bar that changed shown, but disabled.
        FInitialSettingOfScrollBarsParams = true;
        for (TkvControlScrollBar* bar : {FHScrollBar, FVScrollBar}) {
          bool initial = bar == FHScrollBar ? FInitialHScrollBarVisible : FInitialVScrollBarVisible;
          if (bar->IsShown() != initial) {
            bar->Data.Visible = true;
            bar->Data.Enabled = false;
            bar->ApplyData();
          }
        }
      } else {
        ApplyScrollBarsData();
      }
    }
    // A bar that appeared or vanished changes the room for the content, so the resize path runs
    // instead of placing the bars here. Only a pass that changed neither bar places them, and the
    // grip shows only when both do.
    if (FHScrollBar->IsShown() != hBefore || FVScrollBar->IsShown() != vBefore) {
      AfterResize();
    } else {
      FSizeGrip->SetVisible(FHScrollBar->IsShown() && FVScrollBar->IsShown());
      PlaceScrollBars();
      if (KeepsScrollBarsOnTop()) RaiseScrollBars();
    }
  } catch (...) {
    // Flags are restored on failure too; otherwise later refreshes would take themselves for
    // nested ones.
    FUpdatingScrollBars = wasUpdating;
    if (outermost) FInitialSettingOfScrollBarsParams = false;
    throw;
  }
  FUpdatingScrollBars = wasUpdating;
  if (outermost) FInitialSettingOfScrollBarsParams = false;
}

void TkvControl::WMNCCalcSize(TMessage& Message) {
  InheritedMessage(Message);
  // Posted, not sent, so the bars are resized only after this message has been handled.
  if (HandleAllocated()) PostMessage(GetHandle(), KVM_SCROLLBARMETRICS, 0, 0);
}

void TkvControl::KVMScrollBarMetrics(TMessage&) {
  if (!UsesScrollBars() || !FSizeGrip) return;
  Integer height = GetSystemMetrics(SM_CYHSCROLL), width = GetSystemMetrics(SM_CXVSCROLL);
  // Unchanged metrics stop here. Without this test the resize could bring another WM_NCCALCSIZE
  // and another posted message without end.
  if (FHScrollBar->GetHeight() == height && FVScrollBar->GetWidth() == width) return;
  FHScrollBar->SetHeight(height);
  FVScrollBar->SetWidth(width);
  AfterResize();
}

// ---- Wheel and line scrolling --------------------------------------------------------------

bool TkvControl::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  TWeakRef<TkvControl> self(this);
  bool handled = inherited::DoMouseWheel(Shift, WheelDelta, MousePos);
  if (handled || !self) return handled;
  Integer kind = WheelScrollKind();
  if (kind == 0) return false;
  // Kind 1 scrolls sideways, any other non-zero kind up and down. A positive delta goes left or
  // up; only its sign counts, the distance comes from the line setting.
  TkvDirection direction = kind == 1 ? (WheelDelta > 0 ? dirLeft : dirRight) : (WheelDelta > 0 ? dirUp : dirDown);
  Integer lines = Mouse() ? Mouse()->GetWheelScrollLines() : 3;
  // Each step may free the control, so the weak reference is tested before the next.
  for (Integer i = 0; i < lines && self; ++i) ScrollLine(direction);
  return true;
}

void TkvControl::ScrollLine(TkvDirection Direction) {
  if (Direction == dirNone) return;
  if (!UsesScrollBars() && !ScrollsWithoutBars(Direction)) return;
  TScrollBarKind kind = Direction == dirLeft || Direction == dirRight ? sbHorizontal : sbVertical;
  TScrollCode code = Direction == dirLeft || Direction == dirUp ? scLineUp : scLineDown;
  TkvControlScrollBar* bar = kind == sbHorizontal ? FHScrollBar : FVScrollBar;
  // Without a bar the position starts at 0; ScrollContent gets it by reference and may change it.
  Integer position = bar ? bar->GetPosition() : 0;
  TWeakRef<TkvControl> self(this);
  ScrollContent(kind, code, position);
  if (self) Update();
}

// ---- Middle-button automatic scrolling -----------------------------------------------------

namespace {

constexpr UINT kAutoScrollTick = 20;
// The speed sets how many ticks pass between line scrolls, 13 minus the speed: speed 12 scrolls on
// each 20 ms tick, speed 1 on every twelfth, or every 240 ms.
constexpr Integer kMaxAutoScrollSpeed = 12;

struct AutoScrollState {
  TPoint Start;
  Integer AnchorSize = 0;
  bool HorzShown = false;
  bool VertShown = false;
  TkvDirection Direction = dirNone;
  Integer Speed = 1;
  // Once set it stays set, and decides what releasing the middle button does.
  bool LeftNeutralZone = false;
};

TCursor NeutralCursor(const AutoScrollState& S) {
  if (S.HorzShown && S.VertShown) return crkvFullScroll;
  return S.HorzShown ? crkvHorScroll : crkvVerScroll;
}

TCursor DirectionCursor(const AutoScrollState& S) {
  switch (S.Direction) {
    case dirLeft:
      return crkvLeftScroll;
    case dirRight:
      return crkvRightScroll;
    case dirUp:
      return crkvUpScroll;
    case dirDown:
      return crkvDownScroll;
    default:
      return NeutralCursor(S);
  }
}

// Turns the pointer's screen position into direction and speed. Around the start point lies a
// neutral square the size of the anchor, where nothing scrolls.
void UpdateDirection(AutoScrollState& S, const TPoint& P) {
  TRect neutral(S.Start.X - S.AnchorSize / 2, S.Start.Y - S.AnchorSize / 2, S.Start.X + S.AnchorSize / 2,
                S.Start.Y + S.AnchorSize / 2);
  // An axis without a bar gets a practically endless zone, so moving along it never starts a
  // scroll.
  if (!S.HorzShown) neutral.Left = -0x3FFFFFFF, neutral.Right = 0x3FFFFFFF;
  if (!S.VertShown) neutral.Top = -0x3FFFFFFF, neutral.Bottom = 0x3FFFFFFF;
  if (P.X >= neutral.Left && P.X < neutral.Right && P.Y >= neutral.Top && P.Y < neutral.Bottom) {
    S.Direction = dirNone;
    S.Speed = 0;
    return;
  }
  S.LeftNeutralZone = true;
  Integer h = P.X - S.Start.X, v = P.Y - S.Start.Y;
  Integer distance;
  // With both bars the larger offset wins, and a tie goes to the vertical.
  if (!S.HorzShown || (S.VertShown && std::abs(v) >= std::abs(h))) {
    S.Direction = v < 0 ? dirUp : dirDown;
    distance = std::abs(v);
  } else {
    S.Direction = h < 0 ? dirLeft : dirRight;
    distance = std::abs(h);
  }
  // Speed grows by one for each 5 pixels beyond the anchor's edge. With an anchor of 28 and the
  // pointer 40 below the start, (40 - 14) / 5 + 1 gives 6, so a line every 7 ticks; from 69 pixels
  // on it stays at 12.
  S.Speed = std::clamp((distance - S.AnchorSize / 2) / 5 + 1, 1, kMaxAutoScrollSpeed);
}

const char* AnchorBitmapName(const AutoScrollState& S) {
  if (S.HorzShown && S.VertShown) return "KV_FULLSCROLLBITMAP";
  return S.HorzShown ? "KV_HORSCROLLBITMAP" : "KV_VERSCROLLBITMAP";
}

// The anchor: a round top-most window showing the bitmap, centred on the start point.
HWND CreateAnchorWindow(HWND Owner, const AutoScrollState& S, HBITMAP Bitmap, const BITMAP& Info) {
  HWND anchor = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP,
                               S.Start.X - Info.bmWidth / 2, S.Start.Y - Info.bmHeight / 2, Info.bmWidth,
                               Info.bmHeight, Owner, nullptr, HInstance, nullptr);
  if (!anchor) return nullptr;
  // The system owns the region after this call, so it is not deleted here, unlike the outline
  // region below.
  SetWindowRgn(anchor, CreateEllipticRgn(0, 0, Info.bmWidth + 1, Info.bmHeight + 1), FALSE);
  // Shown without activation, so the focus stays where it was.
  ShowWindow(anchor, SW_SHOWNOACTIVATE);
  if (Bitmap) {
    HDC dc = GetDC(anchor);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, Bitmap);
    BitBlt(dc, 0, 0, Info.bmWidth, Info.bmHeight, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    HRGN outline = CreateEllipticRgn(0, 0, Info.bmWidth + 1, Info.bmHeight + 1);
    FrameRgn(dc, outline, GetSysColorBrush(COLOR_WINDOWTEXT), 1, 1);
    DeleteObject(outline);
    ReleaseDC(anchor, dc);
  }
  return anchor;
}

}  // namespace

void TkvControl::AfterMouseButtonDown(TMouseButton Button, Integer X, Integer Y) {
  if (Button == mbMiddle) {
    AutoScroll();
    return;
  }
  if (GetDragMode() == dmAutomatic && Button == mbLeft && GetMouseCapture() &&
      (!IsDesignTime() || AllowsDesignDragAt(X, Y, TShiftState{ssLeft})) && MayStartDrag(X, Y)) {
    TWeakRef<TkvControl> self(this);
    Integer detected = DragDetectLoop(GetHandle());
    // The loop dispatches messages that may free the control, and only its answer 1, the pointer
    // having left the threshold area, starts a drag.
    if (self && detected == 1) BeginDrag(true, -1);
  }
}

// Runs its own message loop, so the call returns only when scrolling is over. It ends on Escape,
// another button press, the wheel, a lost capture, the end of the program or the control's
// destruction.
void TkvControl::AutoScroll() {
  AutoScrollState state;
  state.HorzShown = HorzScrollBarShown();
  state.VertShown = VertScrollBarShown();
  if (!state.HorzShown && !state.VertShown) return;
  TWeakRef<TkvControl> self(this);
  FAutoScrolling = true;
  state.Start = CursorPosOrInvalid();
  HBITMAP bitmap = LoadBitmap(HInstance, AnchorBitmapName(state));
  BITMAP info{};
  if (bitmap) GetObject(bitmap, sizeof(info), &info);
  // Without the bitmap the anchor is a plain round window of 28 by 28, and the neutral zone keeps
  // a sensible size.
  if (!bitmap) info.bmWidth = info.bmHeight = 28;
  HWND anchor = CreateAnchorWindow(GetHandle(), state, bitmap, info);
  state.AnchorSize = info.bmWidth;
  Integer ticks = 0;
  HCURSOR savedCursor = ::GetCursor();
  ::SetCursor(Screen()->GetCursors(NeutralCursor(state)));
  // A timer without a window posts its ticks with a null hwnd, which is how the loop tells them
  // from other timers.
  UINT_PTR timer = SetTimer(nullptr, 0, kAutoScrollTick, nullptr);
  HWND handle = GetHandle();
  SetCapture(handle);
  TPoint lastPoint = state.Start;
  MSG msg;
  // The control may go inside a dispatched message: every round asks whether it still lives.
  while (self && GetCapture() == handle) {
    BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (got <= 0) {
      // The quit message was taken from the queue here, so it is posted again for the outer loop
      // to see.
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_PAINT && msg.hwnd == anchor) {
      // The anchor was painted once by hand. Its paint message is only marked as done, since
      // dispatching it would let the window draw over the bitmap.
      ValidateRect(anchor, nullptr);
      continue;
    }
    if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_ESCAPE) {
      DispatchMessage(&msg);
      break;
    }
    if (msg.message == WM_TIMER && msg.hwnd == nullptr && msg.wParam == timer) {
      ++ticks;
      if (state.Direction != dirNone && ticks % (kMaxAutoScrollSpeed + 1 - state.Speed) == 0) ScrollLine(state.Direction);
      continue;
    }
    if (msg.message == WM_MOUSEMOVE) {
      // The position is relative to the window that got the message, while the start point is in
      // screen coordinates.
      TPoint p = MessagePoint(msg.lParam);
      ::ClientToScreen(msg.hwnd, &p);
      if (p == lastPoint) continue;
      lastPoint = p;
      UpdateDirection(state, p);
      ::SetCursor(Screen()->GetCursors(DirectionCursor(state)));
      continue;
    }
    if ((msg.message >= WM_LBUTTONDOWN && msg.message <= WM_RBUTTONDBLCLK) || msg.message == WM_MBUTTONDOWN ||
        msg.message == WM_MBUTTONDBLCLK || msg.message == WM_MOUSEWHEEL)
      break;
    if (msg.message == WM_MBUTTONUP) {
      // Press, drag and release ends the scrolling here. A plain click, released before the
      // pointer left the neutral zone, keeps it going until another event ends it.
      if (state.LeftNeutralZone) {
        DispatchMessage(&msg);
        break;
      }
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // The clean-up uses only local values, because the control may be gone; the capture is released
  // only if it is still held by this window.
  if (GetCapture() == handle) ReleaseCapture();
  KillTimer(nullptr, timer);
  if (anchor) DestroyWindow(anchor);
  if (bitmap) DeleteObject(bitmap);
  ::SetCursor(savedCursor);
  if (self) FAutoScrolling = false;
}
