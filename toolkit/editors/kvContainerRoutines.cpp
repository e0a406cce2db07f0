// The container unit's routines, the framework-access class, buffered painting and the unit's
// start and end.

#include "gdi/Regions.h"
#include "rtl/ClassRegistry.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvContainer.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"
#include "user/Caret.h"
#include "user/Painting.h"

// Supplies the helpers that containers and popups share: rectangle arithmetic, window regions,
// buffered painting, tests of which window belongs to which control, and calls into protected
// control handlers. The ownership tests build on one another: OwnsWindow checks the control's own
// window, IsDescendantWindow the native children, and BelongsToPopupsOf recursively the child
// controls and the shown popups, which need not be native children. Most functions keep no state;
// the popup tests read the list of shown popups. kvContainerStart must run before popups are used,
// and kvContainerEnd undoes it.
bool PopupGuardSwitch = false;
bool ScrollBarInfoAvailable = false;

Integer BorderWidthOf(TkvContainerBorderStyle BorderStyle) {
  // Indexed by the enum's value, so the table needs one width per border style, in the order of
  // their declaration.
  static const Integer kWidths[] = {0, 1, 2, 2, 2, 1, 1};
  return kWidths[BorderStyle];
}

TRect LocalBoundsOf(TControl* Control) { return TRect(0, 0, Control->GetWidth(), Control->GetHeight()); }

// The shadow is 3 pixels wide and starts 3 pixels in. For (0, 0, 100, 20) the strips are (3, 20,
// 100, 23) and (100, 3, 103, 23), which meet without overlapping. Each is clipped out after
// filling, so later painting on the canvas does not cover it.
void PaintShadowStrips(TkvCanvas* Canvas, const TRect& R) {
  const TRect strips[] = {TRect(R.Left + 3, R.Bottom, R.Right, R.Bottom + 3),
                          TRect(R.Right, R.Top + 3, R.Right + 3, R.Bottom + 3)};
  for (const TRect& strip : strips) {
    Canvas->FillWithColor(strip, clBtnShadow);
    Canvas->ClipOutRect(strip);
  }
}

void GrowRectOnEdges(TRect& R, Integer Width, TkvBorders Edges) {
  if (Edges.Contains(bLeft)) R.Left -= Width;
  if (Edges.Contains(bTop)) R.Top -= Width;
  if (Edges.Contains(bRight)) R.Right += Width;
  if (Edges.Contains(bBottom)) R.Bottom += Width;
}

// The test is the reverse of the one in GrowRectOnEdges: the sides missing from Edges move
// inwards. With just bLeft and a width of 2, (0, 0, 50, 20) becomes (0, 2, 48, 18).
void ShrinkRectOffEdges(TRect& R, Integer Width, TkvBorders Edges) {
  if (!Edges.Contains(bLeft)) R.Left += Width;
  if (!Edges.Contains(bTop)) R.Top += Width;
  if (!Edges.Contains(bRight)) R.Right -= Width;
  if (!Edges.Contains(bBottom)) R.Bottom -= Width;
}

namespace {

// A rectangle with swapped edges counts as empty too, which lets callers skip bands that come out
// negative.
bool IsEmptyRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// The four bands of R around Inner: left, top, right, bottom.
void BandsOutside(const TRect& R, const TRect& Inner, TRect Bands[4]) {
  // Left and right take the full height, top and bottom just the part between them, so no pixel is
  // in two bands. For R (0, 0, 100, 50) and Inner (10, 5, 90, 45) they are (0, 0, 10, 50), (10, 0,
  // 90, 5), (90, 0, 100, 50) and (10, 45, 90, 50). Inner is expected to lie within R.
  Bands[0] = TRect(R.Left, R.Top, Inner.Left, R.Bottom);
  Bands[1] = TRect(Inner.Left, R.Top, Inner.Right, Inner.Top);
  Bands[2] = TRect(Inner.Right, R.Top, R.Right, R.Bottom);
  Bands[3] = TRect(Inner.Left, Inner.Bottom, Inner.Right, R.Bottom);
}

}  // namespace

void FillRectOutside(TkvCanvas* Canvas, const TRect& R, const TRect& Inner, TColor Color) {
  if (IsEmptyRect(R) || R == Inner) return;
  // With an empty inner rectangle there is nothing to leave out, and bands built around it would
  // depend on its meaningless corner.
  if (IsEmptyRect(Inner)) {
    Canvas->FillWithColor(R, Color);
    return;
  }
  TRect bands[4];
  BandsOutside(R, Inner, bands);
  for (const TRect& band : bands) {
    if (!IsEmptyRect(band)) Canvas->FillWithColor(band, Color);
  }
}

// Equal rectangles need no test of their own here: the four bands are then empty and nothing is
// invalidated.
void InvalidateRectOutside(HWND Window, const TRect& R, const TRect& Inner, bool Erase) {
  if (IsEmptyRect(Inner)) {
    RECT r = R;
    InvalidateRect(Window, &r, Erase);
    return;
  }
  TRect bands[4];
  BandsOutside(R, Inner, bands);
  for (const TRect& band : bands) {
    if (IsEmptyRect(band)) continue;
    RECT r = band;
    InvalidateRect(Window, &r, Erase);
  }
}

void InvalidateWindowRect(TWinControl* Control, const TRect& R, bool Erase) {
  if (!Control->HandleAllocated()) return;
  RECT r = R;
  InvalidateRect(Control->GetHandle(), &r, Erase);
}

HWND TopLevelAncestorWindow(HWND Window) {
  for (HWND w = Window; w; w = GetParent(w)) {
    // The style is tested before climbing because GetParent returns the owner of a popup window;
    // without the test the search would run on into the owner. A window that is not a child is its
    // own answer.
    if (!(GetWindowLong(w, GWL_STYLE) & WS_CHILD)) return w;
  }
  return nullptr;
}

bool TextsEqual(const String& A, const String& B, bool CaseSensitive) {
  return CaseSensitive ? AnsiCompareStr(A, B) == 0 : AnsiCompareText(A, B) == 0;
}

void QueryCursorPos(TPoint& P) {
  POINT p;
  GetCursorPos(&p);
  P = p;
}

TShiftState CurrentShiftState() {
  return KeyboardStateToShiftState();
}

Integer MapMouseButton(TMouseButton Button) {
  switch (Button) {
    case mbLeft: return 1;
    case mbRight: return 2;
    case mbMiddle: return 3;
  }
  return 0;
}

void CopyFont(TFont* Dest, TFont* Source) { Dest->Assign(Source); }

// Accepts a container or the control inside one, and gives nullptr for the rest, including null.
TkvContainer* ContainerOfControl(TControl* Control) {
  if (auto* container = dynamic_cast<TkvContainer*>(Control)) return container;
  if (auto* inner = dynamic_cast<IkvContainerInnerControl*>(Control)) return inner->HostContainer();
  return nullptr;
}

bool QueryScrollBarInfo(HWND Window, LONG Object, SCROLLBARINFO& Info) {
  // Windows checks the size field, so it must be set before the call or the call fails.
  Info.cbSize = sizeof(SCROLLBARINFO);
  return GetScrollBarInfo(Window, Object, &Info) != FALSE;
}

bool NativeThemeOpen(bool NativeStyle, Integer ThemeKind) {
  // The style is tested first, so no theme is opened for a control that is not drawn natively.
  return NativeStyle && ObtainTheme(static_cast<TqzThemedObjectType>(ThemeKind)) != nullptr;
}

// Gives the corner between the two scroll bars relative to the inner control's window, not to the
// screen. With the corner at (300, 200) and the window at (100, 50), the rectangle starts at (200,
// 150). It stays empty unless both scroll bars exist and are visible.
void SizeGripScreenRect(TWinControl* InnerControl, TRect& R) {
  R = TRect();
  auto* inner = dynamic_cast<IkvContainerInnerControl*>(InnerControl);
  TkvContainer* container = inner ? inner->HostContainer() : nullptr;
  if (!container || !InnerControl->HandleAllocated()) return;
  TkvControlScrollBar* horz = container->GetHScrollBar();
  TkvControlScrollBar* vert = container->GetVScrollBar();
  if (!horz || !vert || !horz->GetVisible() || !vert->GetVisible()) return;
  TPoint corner = container->ClientToScreen(TPoint(vert->GetLeft(), horz->GetTop()));
  RECT window;
  GetWindowRect(InnerControl->GetHandle(), &window);
  R = Bounds(corner.X - window.Left, corner.Y - window.Top, vert->GetWidth(), horz->GetHeight());
}

void DisableWindowInto(std::vector<HWND>& List, HWND Window) {
  // A window that was disabled already is not listed, so ReenableWindows does not enable what
  // somebody else had disabled.
  if (!IsWindowEnabled(Window)) return;
  EnableWindow(Window, FALSE);
  List.push_back(Window);
}

void ReenableWindows(const std::vector<HWND>* List) {
  if (!List) return;
  for (HWND window : *List) {
    // Windows on the list may have been destroyed since, so each handle is tested first.
    if (IsWindow(window)) EnableWindow(window, TRUE);
  }
}

bool DrainMessages(HWND Window, UINT First, UINT Last, bool All) {
  bool removed = false;
  MSG msg;
  while (PeekMessage(&msg, Window, First, Last, PM_REMOVE)) {
    // PeekMessage hands out WM_QUIT whatever the filter says. It is posted again so the main loop
    // still ends, and it does not count as removed.
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    removed = true;
    if (!All) break;
  }
  return removed;
}

// The control's own window gives false here; OwnsWindow adds that case. Native children are tried
// first, then windows that belong through popups and child controls.
bool IsDescendantWindow(TWinControl* Control, HWND Window) {
  if (!Control || !Window || !Control->HandleAllocated() || Window == Control->GetHandle()) return false;
  if (IsChild(Control->GetHandle(), Window)) return true;
  return BelongsToPopupsOf(Control, Window);
}

bool OwnsWindow(TWinControl* Control, HWND Window, bool WithDescendants) {
  if (!Control) return false;
  if (Control->HandleAllocated() && Window == Control->GetHandle()) return true;
  return WithDescendants && IsDescendantWindow(Control, Window);
}

bool IsOwnWindow(TWinControl* Control, HWND Window) { return OwnsWindow(Control, Window, false); }

bool IsChildOfControlWindow(TWinControl* Control, HWND Window) {
  return Control->HandleAllocated() && IsChild(Control->GetHandle(), Window);
}

bool IsWindowShown(TWinControl* Control) { return Control->HandleAllocated() && IsWindowVisible(Control->GetHandle()); }

// The caller owns the region returned; with Skip there is none. For (0, 0, 100, 20) the shadow
// adds (3, 3, 103, 23), which leaves the upper right and lower left corners open. Exclude is cut
// last, so the hole goes through the shadow too.
HRGN BuildContainerRegion(HWND, const TRect& R, bool Skip, bool WithShadow, const TRect& Exclude) {
  if (Skip) return nullptr;
  HRGN region = CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
  if (WithShadow) {
    HRGN shadow = CreateRectRgn(R.Left + 3, R.Top + 3, R.Right + 3, R.Bottom + 3);
    CombineRgn(region, region, shadow, RGN_OR);
    DeleteObject(shadow);
  }
  if (!IsEmptyRect(Exclude)) {
    HRGN cut = CreateRectRgn(Exclude.Left, Exclude.Top, Exclude.Right, Exclude.Bottom);
    CombineRgn(region, region, cut, RGN_DIFF);
    DeleteObject(cut);
  }
  return region;
}

void SetWindowRegionIfChanged(HWND Window, const TRect& R, bool Skip, bool WithShadow, const TRect& Exclude) {
  HRGN region = BuildContainerRegion(Window, R, Skip, WithShadow, Exclude);
  // GetWindowRgn copies into an existing region, so one has to be made first, and the copy is
  // deleted after the comparison.
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  int kind = GetWindowRgn(Window, current);
  bool hasCurrent = kind != ERROR && kind != NULLREGION;
  // Without a region of its own the window compares as the empty region.
  bool differs = !region || !EqualRgn(region, current);
  DeleteObject(current);
  // Setting a region repaints the window, so it happens just on a change. A null region with a
  // current one removes it, two nulls do nothing, and an equal region is not handed over and must
  // be deleted here.
  if ((region || hasCurrent) && differs) {
    SetWindowRgn(Window, region, TRUE);  // the window owns the region now
  } else if (region) {
    DeleteObject(region);
  }
}

void ApplyInnerControlRegion(TWinControl* Control, const TkvInnerControlClip& Clip) {
  if (!Control->HandleAllocated()) return;
  HRGN region = nullptr;
  if (!Clip.FullyVisible) {
    const TRect& r = Clip.VisibleRect;
    region = CreateRectRgn(r.Left, r.Top, r.Right, r.Bottom);
  }
  // A null region lifts the clipping for a control that is fully visible. The window takes over
  // the region, so it must not be deleted here.
  SetWindowRgn(Control->GetHandle(), region, TRUE);
}

namespace {

// Ends a buffered paint onto its target with the window's caret hidden meanwhile, also when the
// window's painting raised: the buffer is never left open, the caret never left hidden.
class TBufferedPaintEnd {
 public:
  TBufferedPaintEnd(HWND AWindow, HPAINTBUFFER ABuffer) : FWindow(AWindow), FBuffer(ABuffer) {}
  ~TBufferedPaintEnd() {
    HideCaret(FWindow);
    // TRUE copies the buffer to the target. Without a buffer this step is left out, but the caret
    // calls still pair up, which they must because hiding is counted.
    if (FBuffer) UxEndBufferedPaint(FBuffer, TRUE);
    ShowCaret(FWindow);
  }
  TBufferedPaintEnd(const TBufferedPaintEnd&) = delete;
  TBufferedPaintEnd& operator=(const TBufferedPaintEnd&) = delete;

 private:
  HWND FWindow;
  HPAINTBUFFER FBuffer;
};

}  // namespace

void PaintBufferedInto(HDC DC, const TRect& R, HWND Window, bool AOpaque) {
  RECT rect = R;
  HDC paintDC = nullptr;
  HPAINTBUFFER buffer = UxBeginBufferedPaint(DC, &rect, 2, nullptr, &paintDC);
  // Created before the check below, so the early return ends the buffer as well. It also has to
  // outlive the two messages, since its destructor puts the finished picture on the target.
  TBufferedPaintEnd end(Window, buffer);
  if (!buffer || !paintDC) return;
  SendMessage(Window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paintDC), 0);
  // The window paints its background and then its content into the buffer, so its procedure must
  // answer WM_PRINTCLIENT by drawing to the given device context.
  SendMessage(Window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(paintDC), PRF_CLIENT);
  // GDI drawing does not set the alpha values, so an opaque result has them raised to 255 for the
  // whole rectangle.
  if (AOpaque) UxBufferedPaintSetAlpha(buffer, &rect, 255);
}

// Paints the whole client area at once, outside WM_PAINT, and leaves the window's update region as
// it is.
void PaintBufferedWindow(HWND Window) {
  RECT client;
  GetClientRect(Window, &client);
  HDC dc = GetDC(Window);
  PaintBufferedInto(dc, client, Window);
  ReleaseDC(Window, dc);
}

void PaintBufferedOnPaint(HWND Window, bool AOpaque) {
  PAINTSTRUCT paint;
  // BeginPaint validates the window, so WM_PAINT does not repeat, and only the part that needs
  // painting is buffered.
  HDC dc = BeginPaint(Window, &paint);
  PaintBufferedInto(dc, paint.rcPaint, Window, AOpaque);
  EndPaint(Window, &paint);
}

// Searches the child controls to any depth, then the shown popups, and follows each popup found in
// the same way. A drop-down opened from within another drop-down therefore still belongs to the
// outer control.
bool BelongsToPopupsOf(TWinControl* Control, HWND Window) {
  for (Integer i = 0; i < Control->GetControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(Control->GetControls(i));
    if (!child) continue;
    if (child->HandleAllocated() && Window == child->GetHandle()) return true;
    if (BelongsToPopupsOf(child, Window)) return true;
    if (IsChildOfControlWindow(child, Window)) return true;
  }
  auto shownHolds = [&](TkvCustomPopupWindow* popup) {
    return (popup->HandleAllocated() && Window == popup->GetHandle()) || BelongsToPopupsOf(popup, Window);
  };
  if (dynamic_cast<TkvCustomPopupWindow*>(Control)) {
    for (Integer i = 0; i < VisiblePopupCount(); ++i) {
      TkvCustomPopupWindow* popup = VisiblePopup(i);
      TControl* owner = popup->GetOwnerControl();
      // For a popup, the popups owned by controls placed on it count as well. Leaving out Control
      // itself keeps the search from calling itself on the same popup.
      if (popup != Control && owner && GetParentForm(owner) == Control && shownHolds(popup)) return true;
    }
  }
  for (Integer i = 0; i < VisiblePopupCount(); ++i) {
    TkvCustomPopupWindow* popup = VisiblePopup(i);
    if (popup != Control && popup->GetOwnerControl() == Control && shownHolds(popup)) return true;
  }
  return false;
}

// ---- _TkvContainerAccess -------------------------------------------------------------------

namespace {

// Reaches the framework's protected handlers: a member pointer named through a descendant.
struct TControlAccess : TWinControl {
  using P = TControlAccess;
  // A protected member may be named through a class derived from its own, and the resulting
  // pointer has the base class's type, so it applies to any control without a cast. A virtual
  // handler still runs the control's own override.
  static void CallDragCanceled(TControl* C) { (C->*&P::DragCanceled)(); }
  static void CallBeginAutoDrag(TControl* C) { (C->*&P::BeginAutoDrag)(); }
  static void CallClick(TControl* C) { (C->*&P::Click)(); }
  static void CallDblClick(TControl* C) { (C->*&P::DblClick)(); }
  static bool CallDoMouseWheel(TControl* C, TShiftState S, Integer D, TPoint M) { return (C->*&P::DoMouseWheel)(S, D, M); }
  static void CallDragOver(TControl* C, TObject* S, Integer X, Integer Y, TDragState St, bool& A) {
    (C->*&P::DragOver)(S, X, Y, St, A);
  }
  static void CallKeyDown(TWinControl* C, Word& K, TShiftState S) { (C->*&P::KeyDown)(K, S); }
  static void CallKeyPress(TWinControl* C, Char& K) { (C->*&P::KeyPress)(K); }
  static void CallKeyUp(TWinControl* C, Word& K, TShiftState S) { (C->*&P::KeyUp)(K, S); }
  static void CallMouseMove(TControl* C, TShiftState S, Integer X, Integer Y) { (C->*&P::MouseMove)(S, X, Y); }
  static void CallMouseUp(TControl* C, TMouseButton B, TShiftState S, Integer X, Integer Y) {
    (C->*&P::MouseUp)(B, S, X, Y);
  }
};

}  // namespace

void _TkvContainerAccess::BeginAutoDrag(TControl* Control) { TControlAccess::CallBeginAutoDrag(Control); }
void _TkvContainerAccess::Click(TControl* Control) { TControlAccess::CallClick(Control); }
void _TkvContainerAccess::DblClick(TControl* Control) { TControlAccess::CallDblClick(Control); }
void _TkvContainerAccess::DragCanceled(TControl* Control) { TControlAccess::CallDragCanceled(Control); }
bool _TkvContainerAccess::DoMouseWheel(TControl* Control, TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  return TControlAccess::CallDoMouseWheel(Control, Shift, WheelDelta, MousePos);
}
void _TkvContainerAccess::DragOver(TControl* Control, TObject* Source, Integer X, Integer Y, TDragState State,
                                   bool& Accept) {
  TControlAccess::CallDragOver(Control, Source, X, Y, State, Accept);
}
// Key is passed on by reference, so a handler that sets it to 0 tells the caller that the key is
// used up. KeyPress and KeyUp work the same way.
void _TkvContainerAccess::KeyDown(TWinControl* Control, Word& Key, TShiftState Shift) {
  TControlAccess::CallKeyDown(Control, Key, Shift);
}
void _TkvContainerAccess::KeyPress(TWinControl* Control, Char& Key) { TControlAccess::CallKeyPress(Control, Key); }
void _TkvContainerAccess::KeyUp(TWinControl* Control, Word& Key, TShiftState Shift) {
  TControlAccess::CallKeyUp(Control, Key, Shift);
}
void _TkvContainerAccess::MouseMove(TControl* Control, TShiftState Shift, Integer X, Integer Y) {
  TControlAccess::CallMouseMove(Control, Shift, X, Y);
}
void _TkvContainerAccess::MouseUp(TControl* Control, TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TControlAccess::CallMouseUp(Control, Button, Shift, X, Y);
}

// ---- Unit start and end --------------------------------------------------------------------

void kvContainerStart() {
  // GetScrollBarInfo is part of this platform's user layer, always bound.
  ScrollBarInfoAvailable = true;
  GroupDescendentsWith(TkvStyleController::ClassInfo(), TControl::ClassInfo());
  RegisterClass(TkvStyleController::ClassInfo());
  // The hooks belong to the thread that runs this, so the unit must be started on the thread that
  // owns the windows.
  InstallPopupHooks();
}

void kvContainerEnd() {
  // Undone in reverse order. After this the popup list is gone, so IsVisiblePopup answers false
  // and a later Dismiss does nothing.
  RemovePopupHooks();
  UnRegisterClass(TkvStyleController::ClassInfo());
  ScrollBarInfoAvailable = false;
}
