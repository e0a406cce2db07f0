// The form caption helper: the caption's layout, hit test, border-icon presses and painting.

#include "toolkit/ribbon/qzRibbonFormCaptionHelper.h"

#include <algorithm>

#include "gdi/DeviceContexts.h"
#include "gdi/Regions.h"
#include "gdi/SysMetrics.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "user/Cursors.h"
#include "user/Input.h"
#include "user/Painting.h"
#include "user/ProgramEnd.h"
#include "user/PopupMenus.h"
#include "user/Rects.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"

// Hooks the ribbon's window procedure and runs the form's caption inside the ribbon's area. Frame
// data from SetFrameInfo and icons from SetBorderIcons feed CalculateLayout, whose regions and
// rectangles the hit tests, presses and painting then read. Over the caption the ribbon answers as
// transparent, so that the form gets the mouse and can hand it to NCHitTest, CaptionMouseDown and
// CaptionMouseUp. These keep FHotIcon and FPressedIcon, from which DrawBorderIcons picks each
// icon's state. With a glass frame the helper neither draws nor presses the border icons.
TAVREN_CLASS_IMPL(TqzRibbonFormCaptionHelper)

namespace {

// Placement runs from the right edge to the left in this order, so the close icon is outermost and
// a missing icon leaves no gap.
constexpr TBorderIcon kLayoutOrder[] = {biSystemMenu, biHelp, biMaximize, biMinimize};

TqzRibbonFormCaptionHelper::TIconId IconIdOf(TBorderIcon AIcon) {
  switch (AIcon) {
    case biSystemMenu: return TqzRibbonFormCaptionHelper::iiClose;
    case biMinimize: return TqzRibbonFormCaptionHelper::iiMinimize;
    case biMaximize: return TqzRibbonFormCaptionHelper::iiMaximize;
    default: return TqzRibbonFormCaptionHelper::iiHelp;
  }
}

// Right and bottom edges excluded, as everywhere here.
bool Holds(const TRect& R, const TPoint& P) { return PtInRect(&R, P) != 0; }

bool HasFixedFrame(const TqzFormFrameInfo& AInfo) {
  return AInfo.FormBorderStyle == bsSingle || AInfo.FormBorderStyle == bsDialog ||
         AInfo.FormBorderStyle == bsToolWindow || AInfo.FormStyle == fsMDIChild;
}

// Screen coordinates are negative on a monitor left of or above the primary one, so each half is
// read as signed: 0xFFF6 gives -10, not 65526.
TPoint SignedPoint(LPARAM LParam) {
  return TPoint(static_cast<short>(LOWORD(LParam)), static_cast<short>(HIWORD(LParam)));
}

// A DC without a clip region counts as clipped to the whole plane.
HRGN CurrentClipOf(HDC DC) {
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn answers 1 when the DC has a clip region, 0 when it has none and -1 on an error; the
  // last two both get the large rectangle. The caller deletes the region returned.
  if (GetClipRgn(DC, clip) != 1) {
    DeleteObject(clip);
    clip = CreateRectRgn(0, 0, 30000, 30000);
  }
  return clip;
}

// The offset from logical to device coordinates, without scaling. With the viewport origin at (10,
// 20) and the window origin at (0, 0), logical (5, 5) is device (15, 25). Clip regions need it
// because GDI takes them in device coordinates.
TPoint DCOrigin(HDC DC) {
  POINT viewport, window;
  GetViewportOrgEx(DC, &viewport);
  GetWindowOrgEx(DC, &window);
  return TPoint(viewport.X - window.X, viewport.Y - window.Y);
}

// The rectangle, in the DC's logical coordinates, becomes its whole clip, whatever clip it had.
void SetClipToRect(HDC DC, const TRect& R) {
  const TPoint origin = DCOrigin(DC);
  HRGN clip = CreateRectRgn(R.Left + origin.X, R.Top + origin.Y, R.Right + origin.X, R.Bottom + origin.Y);
  SelectClipRgn(DC, clip);
  // SelectClipRgn works on a copy, so the region can be deleted right away.
  DeleteObject(clip);
}

}  // namespace

// GetParent also answers the owner of a popup window. A form that has neither qualifies; one that
// has qualifies only as a dialog belonging to the application's own window.
bool UsesGlassFrame(const TqzFormFrameInfo& AInfo) {
  if (AInfo.NoGlassFrame || AInfo.FormStyle == fsMDIChild || !AInfo.Wnd || !DwmCompositionEnabled()) return false;
  HWND parent = GetParent(AInfo.Wnd);
  if (!parent) return true;
  return AInfo.FormBorderStyle == bsDialog && Application() && parent == Application()->GetHandle();
}

// Measures the standard frame by letting it shrink a 500 by 500 test rectangle. The result holds
// four widths, not a rectangle: a client area of (8, 31, 492, 492) and a caption of 23 rows give 8
// on each side. An iconic or absent window gives zeros.
TRect GetFormFrameInsets(HWND AWnd) {
  if (!AWnd || IsIconic(AWnd)) return TRect{};
  WINDOWPOS position{};
  position.hwnd = AWnd;
  position.flags = 0x71F;
  NCCALCSIZE_PARAMS params{};
  params.rgrc[0] = TRect{0, 0, 500, 500};
  params.lppos = &position;
  // Asking DefWindowProc directly passes by the form's own WM_NCCALCSIZE handler, which gives the
  // caption rows to the client area. The answer therefore still contains the caption, and it is
  // taken off below.
  DefWindowProc(AWnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
  const TRect c = params.rgrc[0];
  return TRect{c.Left, c.Top - GetSystemMetrics(SM_CYCAPTION), 500 - c.Right, 500 - c.Bottom};
}

// ---- Life ------------------------------------------------------------------------------------

TqzRibbonFormCaptionHelper::TqzRibbonFormCaptionHelper(TqzCustomRibbon* ARibbon)
    : FRibbon(ARibbon), FPainter(dynamic_cast<IqzRibbonFormNonClientPainter*>(ARibbon)),
      FCaptionBitmap(std::make_unique<TkvBitmap>(0, 0)) {
  // The ribbon's procedure is kept before it is replaced: RibbonWndProc forwards to it, and the
  // destructor puts it back.
  FSavedWndProc = FRibbon->GetWindowProc();
  FRibbon->SetWindowProc(MakeEvent<&TqzRibbonFormCaptionHelper::RibbonWndProc>(this));
}

// The ribbon must still exist here, since its window procedure is restored. The timer goes first,
// so that no tick comes while the rest is taken down.
TqzRibbonFormCaptionHelper::~TqzRibbonFormCaptionHelper() {
  FMouseLeaveTimer.reset();
  FRibbon->SetWindowProc(FSavedWndProc);
  DeleteRegions();
}

// Mouse handling and painting depend on this: without a window handle there is nothing to convert
// points with or draw on, and during loading the ribbon is incomplete.
bool TqzRibbonFormCaptionHelper::IsRibbonReady() {
  return FRibbon->HandleAllocated() && !FRibbon->GetComponentState().Contains(csLoading);
}

// ---- What the ribbon answers -----------------------------------------------------------------

HRGN TqzRibbonFormCaptionHelper::ApplicationButtonRegion() {
  // Null means there is no button to cut out of the caption. A region that is returned belongs to
  // the caller, and CalculateRegions deletes it.
  if (!HasFormWindow() || IsMinimized() || !FPainter) return nullptr;
  return FPainter->GetApplicationButtonRegion();
}

String TqzRibbonFormCaptionHelper::FormCaptionText() { return FPainter ? FPainter->GetFormCaptionText() : String(); }

TRect TqzRibbonFormCaptionHelper::FormBorderWidths() { return FPainter ? FPainter->GetBorderWidths() : TRect{}; }

Integer TqzRibbonFormCaptionHelper::FormCaptionHeight() {
  // A minimized form is nothing but caption, so the whole window height counts.
  if (HasFormWindow() && IsMinimized()) return FFrameInfo.WindowRect.Height();
  return FPainter ? FPainter->GetFormCaptionHeight() : 0;
}

// ---- Layout ----------------------------------------------------------------------------------

TRect TqzRibbonFormCaptionHelper::CaptionWindowRect() {
  TRect r;
  if (!HasFormWindow()) {
    r = FRibbon->GetClientRect();
  } else {
    r = FFrameInfo.WindowRect;
    // A maximized window reaches past the screen edges by its frame, so the insets are taken off
    // to leave the visible part. The bottom follows from the caption height and needs no inset.
    if (IsMaximized()) {
      const TRect insets = GetFormFrameInsets(FFrameInfo.Wnd);
      r.Left += insets.Left;
      r.Top += insets.Top;
      r.Right -= insets.Right;
    }
  }
  r.Bottom = r.Top + FormCaptionHeight();
  return r;
}

HRGN TqzRibbonFormCaptionHelper::CreateCaptionRegion() {
  if (!HasFormWindow()) return nullptr;
  const TRect& w = FFrameInfo.WindowRect;
  return CreateRectRgn(w.Left, w.Top, w.Right, w.Top + FormCaptionHeight());
}

// For a minimized form this is the window rectangle less one border width at the right, since its
// client area is of no use for placing icons. A failing GetClientRect gives an empty rectangle.
TRect TqzRibbonFormCaptionHelper::FormClientArea() {
  if (!HasFormWindow()) return FRibbon->GetClientRect();
  if (IsMinimized()) {
    TRect r = FFrameInfo.WindowRect;
    r.Right -= FormBorderWidths().Left;
    return r;
  }
  TRect r;
  if (!GetClientRect(FFrameInfo.Wnd, &r)) r = TRect{};
  return r;
}

// Resets each handle to null after deletion, so calling it again, or before the first layout, does
// no harm.
void TqzRibbonFormCaptionHelper::DeleteRegions() {
  for (HRGN* region : {&FCaptionRegion, &FCaptionClientRegion, &FCaptionHitRegion}) {
    if (*region) DeleteObject(*region);
    *region = nullptr;
  }
}

// Builds three regions, each from the one before: the caption in window coordinates, the same in
// client coordinates without the side borders, and that without the application button. The last
// decides what the form gets from the mouse; the second clips the painting.
void TqzRibbonFormCaptionHelper::CalculateRegions() {
  DeleteRegions();
  FCaptionRegion = CreateCaptionRegion();
  const Integer height = FormCaptionHeight();
  const TRect borders = FormBorderWidths();
  if (FCaptionRegion) {
    FCaptionClientRegion = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(FCaptionClientRegion, FCaptionRegion, nullptr, RGN_COPY);
    TRect window;
    // A window 500 wide with side borders of 8 and no top border first loses the strips 0..8 and
    // 492..500; the remaining 8..492 then moves to 0..484 in client coordinates. A maximized
    // window is neither cut nor moved.
    if (HasFormWindow() && !IsMaximized() && GetWindowRect(FFrameInfo.Wnd, &window)) {
      const Integer width = window.Width();
      for (const TRect& side : {TRect{0, 0, borders.Left, height}, TRect{width - borders.Right, 0, width, height}}) {
        HRGN cut = CreateRectRgnIndirect(&side);
        CombineRgn(FCaptionClientRegion, FCaptionClientRegion, cut, RGN_DIFF);
        DeleteObject(cut);
      }
      OffsetRgn(FCaptionClientRegion, -borders.Left, -borders.Top);
    }
  }
  if (FCaptionClientRegion) {
    FCaptionHitRegion = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(FCaptionHitRegion, FCaptionClientRegion, nullptr, RGN_COPY);
    if (HRGN button = ApplicationButtonRegion()) {
      CombineRgn(FCaptionHitRegion, FCaptionHitRegion, button, RGN_DIFF);
      DeleteObject(button);
    }
  }
  if (HasFormWindow() && IsMinimized()) {
    FCaptionBounds = FFrameInfo.WindowRect;
  } else if (HasFormWindow()) {
    TRect client;
    if (!GetClientRect(FFrameInfo.Wnd, &client)) client = TRect{};
    // The bounds reach over the borders on both sides, so they may start at negative coordinates.
    // The bottom is a placeholder until the caption height is added below.
    FCaptionBounds = TRect{client.Left - borders.Left, client.Top - borders.Top, client.Right + borders.Right, 0};
  } else {
    FCaptionBounds = FRibbon->GetClientRect();
  }
  FCaptionBounds.Bottom = FCaptionBounds.Top + height;
  // The sizes are held at 0 or more, because the bounds can come out negative while the window has
  // no proper size.
  FCaptionBitmap->SetSize(std::max(FCaptionBounds.Width(), 0), std::max(height, 0));
}

void TqzRibbonFormCaptionHelper::CalculateBorderIconRects() {
  // With glass the system places the buttons, so just their common area is asked for. If the call
  // fails, the former area stays.
  if (UsesGlassFrame(FFrameInfo)) {
    if (HasFormWindow()) {
      TRect bounds;
      if (DwmGetWindowAttribute(FFrameInfo.Wnd, DWMWA_CAPTION_BUTTON_BOUNDS, &bounds, sizeof(bounds)) == S_OK)
        FBorderIconsArea = bounds;
    }
    return;
  }
  const bool small = !HasFormWindow() || FFrameInfo.FormBorderStyle == bsToolWindow ||
                     FFrameInfo.FormBorderStyle == bsSizeToolWin;
  const Integer bw = GetSystemMetrics(small ? SM_CXSMSIZE : SM_CXSIZE);
  const Integer bh = GetSystemMetrics(small ? SM_CYSMSIZE : SM_CYSIZE);
  // An odd spare row goes above the icons: a caption of 31 rows and icons of 18 leave d = 13 and e
  // = 6, so the slot spans 7..25.
  const Integer d = FormCaptionHeight() - bh;
  const Integer e = d / 2;
  TRect slot;
  slot.Top = d - e;
  slot.Bottom = slot.Top + bh - (HasFormWindow() && IsMinimized() ? 1 : 0);
  slot.Right = FormClientArea().Right;
  slot.Left = slot.Right - bw;
  FBorderIconsArea = slot;
  // Each present icon takes the slot and moves it one width to the left, while the area grows
  // along. With a right edge of 500, a width of 20 and no help icon, close gets 480..500, maximize
  // 460..480 and minimize 440..460, so the area is 440..500. An absent icon gets an empty
  // rectangle, which no point can hit.
  for (TBorderIcon icon : kLayoutOrder) {
    if (!FBorderIcons.Contains(icon)) {
      FBorderIconRects[icon] = TRect{};
      continue;
    }
    FBorderIconRects[icon] = slot;
    FBorderIconsArea.Left = slot.Left;
    OffsetRect(&slot, -bw, 0);
  }
}

void TqzRibbonFormCaptionHelper::CalculateSystemIconRects() {
  // Both rectangles are emptied first, so a form without a system menu or with another border
  // style has no icon and the caption text starts at 0.
  FSystemIconRect = FFormIconRect = TRect{};
  if (!HasFormWindow() || !(GetWindowLong(FFrameInfo.Wnd, GWL_STYLE) & WS_SYSMENU)) return;
  if (FFrameInfo.FormBorderStyle != bsSingle && FFrameInfo.FormBorderStyle != bsSizeable) return;
  const Integer top = GetFormFrameInsets(FFrameInfo.Wnd).Top;
  if (UsesGlassFrame(FFrameInfo)) {
    const Integer caption = GetSystemMetrics(SM_CYCAPTION);
    if (caption < 24) return;
    // The side is rounded down to an even number: a caption of 26 rows gives 23 and then 22.
    // Captions under 24 rows have shown no icon by now.
    const Integer side = (caption - 3) & ~1;
    FSystemIconRect = FFormIconRect = TRect{0, top, side, top + side};
    return;
  }
  FSystemIconRect = TRect{0, top, GetSystemMetrics(SM_CYSIZE) + 2, FormCaptionHeight() - 2};
  const Integer icon = GetSystemMetrics(SM_CYSMICON);
  FFormIconRect = TRect{0, top, icon, top + icon};
  // Centres the small icon in the hit area: with rows 4..28 and an icon of 16 it moves down by 4
  // to 8..24.
  OffsetRect(&FFormIconRect, 0, (FSystemIconRect.Height() - icon) / 2);
  if (IsMinimized()) OffsetRect(&FFormIconRect, 4, 2);
}

// Fills the space between the form icon and the border icons, so both must have been laid out
// before.
void TqzRibbonFormCaptionHelper::CalculateCaptionTextRect() {
  TRect r = FormClientArea();
  r.Top += 1;
  r.Left = FFormIconRect.Right;
  r.Bottom = FormCaptionHeight();
  if (!FBorderIcons.Empty()) r.Right = FBorderIconsArea.Left;
  FCaptionTextRect = r;
}

// The order matters: the text rectangle reads the form icon and the border icon area that the two
// steps before it set.
void TqzRibbonFormCaptionHelper::CalculateLayout() {
  CalculateRegions();
  CalculateBorderIconRects();
  CalculateSystemIconRects();
  CalculateCaptionTextRect();
}

void TqzRibbonFormCaptionHelper::SetFrameInfo(const TqzFormFrameInfo& AInfo) {
  // The form reports its frame on every size and activation message; equal data ends here without
  // a new layout.
  if (AInfo == FFrameInfo) return;
  FFrameInfo = AInfo;
  if (FFrameInfo.Wnd) CalculateLayout();
}

void TqzRibbonFormCaptionHelper::SetBorderIcons(TBorderIcons AIcons) {
  FBorderIcons = AIcons;
  // Icons that were hot or pressed may be gone from the new set, so both states are cleared.
  FHotIcon = FPressedIcon = iiNone;
  CalculateLayout();
}

void TqzRibbonFormCaptionHelper::RibbonRecreated() {
  CalculateLayout();
  if (FPainter) FPainter->CheckHiddenState();
}

// ---- Window procedure and hit tests ----------------------------------------------------------

void TqzRibbonFormCaptionHelper::RibbonWndProc(TMessage& Message) {
  // In the designer the ribbon behaves like an ordinary control, with its caption handling left
  // out.
  if (FRibbon->IsDesignTime()) {
    FSavedWndProc(Message);
    return;
  }
  switch (Message.Msg) {
    case WM_SIZE:
      // The layout comes first, so that whatever the ribbon does on the new size already finds
      // matching regions.
      CalculateLayout();
      FSavedWndProc(Message);
      break;
    case WM_PAINT:
      // Tells PaintCaption that the ribbon's canvas is set up for a paint message, so that it
      // draws there directly. It must fall on an exception too, or later painting would take that
      // path outside a paint message.
      FClientDrawing = true;
      try {
        FSavedWndProc(Message);
      } catch (...) {
        FClientDrawing = false;
        throw;
      }
      FClientDrawing = false;
      break;
    case WM_ERASEBKGND:
      // A nonzero answer says the background is done, which keeps the system from erasing it and
      // causing flicker.
      Message.Result = 1;
      break;
    case WM_SHOWWINDOW:
      FHotIcon = FPressedIcon = iiNone;
      if (LOWORD(Message.WParam) != 0) CalculateLayout();
      FSavedWndProc(Message);
      break;
    case WM_NCHITTEST: {
      const TPoint p = FRibbon->ScreenToClient(SignedPoint(Message.LParam));
      // HTTRANSPARENT passes the hit test on to the form lying below, which then treats the point
      // as its caption. While a window has the mouse captured, the ribbon answers for itself.
      if (FCaptionHitRegion && !GetCapture() && PtInRegion(FCaptionHitRegion, p.X, p.Y))
        Message.Result = HTTRANSPARENT;
      else
        FSavedWndProc(Message);
      break;
    }
    default:
      FSavedWndProc(Message);
  }
}

// Layout rectangles are in the form's client coordinates and points in the ribbon's, so the
// comparisons rest on the ribbon lying at the client area's origin.
TPoint TqzRibbonFormCaptionHelper::ScreenToRibbon(const TPoint& P) { return FRibbon->ScreenToClient(P); }

TqzRibbonFormCaptionHelper::TIconId TqzRibbonFormCaptionHelper::BorderIconAt(const TPoint& P) {
  for (TBorderIcon icon : kLayoutOrder)
    if (FBorderIcons.Contains(icon) && Holds(FBorderIconRects[icon], P)) return IconIdOf(icon);
  return iiNone;
}

void TqzRibbonFormCaptionHelper::SetHotIcon(TIconId AIcon) {
  // Hit tests come with nearly every mouse move; the icons are repainted just when the hot one
  // changes.
  if (AIcon == FHotIcon) return;
  FHotIcon = AIcon;
  RepaintBorderIcons();
}

void TqzRibbonFormCaptionHelper::NCHitTest(TMessage& Message) {
  // HTCAPTION is the starting answer, so the system moves the form by any part of the caption not
  // claimed below.
  Message.Result = HTCAPTION;
  const TPoint p = ScreenToRibbon(SignedPoint(Message.LParam));
  if (Holds(FBorderIconsArea, p)) {
    StartMouseLeaveTimer();
    for (TBorderIcon icon : {biSystemMenu, biMinimize, biMaximize, biHelp})
      if (FBorderIcons.Contains(icon) && Holds(FBorderIconRects[icon], p)) {
        SetHotIcon(IconIdOf(icon));
        // An answer other than a caption button code keeps the standard frame from handling the
        // press itself; CaptionMouseDown does it.
        Message.Result = HTNOWHERE;
        break;
      }
    return;
  }
  if (Holds(FSystemIconRect, p)) Message.Result = HTSYSMENU;
  SetHotIcon(iiNone);
}

// Hit tests stop once the cursor is elsewhere, so nothing would report that it has left the icons.
// The timer looks every 20 ms instead, and one that is running is kept.
void TqzRibbonFormCaptionHelper::StartMouseLeaveTimer() {
  if (FMouseLeaveTimer) return;
  FMouseLeaveTimer = std::make_unique<TTimer>(nullptr);
  FMouseLeaveTimer->SetInterval(20);
  FMouseLeaveTimer->SetOnTimer(MakeEvent<&TqzRibbonFormCaptionHelper::MouseLeaveTimerTick>(this));
  FMouseLeaveTimer->SetEnabled(true);
}

void TqzRibbonFormCaptionHelper::MouseLeaveTimerTick(TObject*) {
  if (!HasFormWindow() || !IsRibbonReady()) {
    FMouseLeaveTimer.reset();
    return;
  }
  POINT cursor;
  GetCursorPos(&cursor);
  POINT client = cursor;
  ScreenToClient(FFrameInfo.Wnd, &client);
  bool left = !Holds(FBorderIconsArea, client);
  // The cursor can be within the area while another window covers it. For a minimized form the
  // window under the cursor must be the form itself, otherwise the form's child there must be the
  // ribbon.
  if (!left) {
    if (IsMinimized())
      left = WindowFromPoint(cursor) != FFrameInfo.Wnd;
    else
      left = RealChildWindowFromPoint(FFrameInfo.Wnd, client) != FRibbon->GetHandle();
  }
  if (!left) return;
  FHotIcon = iiNone;
  FMouseLeaveTimer.reset();
  RepaintBorderIcons();
}

// ---- Presses ---------------------------------------------------------------------------------

bool TqzRibbonFormCaptionHelper::CaptionMouseDown(const TPoint& P, TMouseButton Button) {
  if (!IsRibbonReady() || Button != mbLeft || UsesGlassFrame(FFrameInfo)) return false;
  const TPoint p = ScreenToRibbon(P);
  if (!Holds(FBorderIconsArea, p)) return false;
  FPressedIcon = BorderIconAt(p);
  RepaintBorderIcons();
  if (HasFormWindow()) {
    // With the capture the form gets the release wherever the mouse has gone by then, as a client
    // message.
    SetCapture(FFrameInfo.Wnd);
    FCaptured = true;
  }
  return true;
}

bool TqzRibbonFormCaptionHelper::CaptionMouseUp(const TPoint& P, TMouseButton Button) {
  if (!IsRibbonReady()) return false;
  const TPoint p = ScreenToRibbon(P);
  if (Button == mbRight) return ShowSystemMenu(P, p);
  if (Button != mbLeft) return false;
  bool handled = false;
  if (!UsesGlassFrame(FFrameInfo) && Holds(FBorderIconsArea, p) && FPressedIcon != iiNone) {
    // A release on another icon than the pressed one cancels: the press ends below, but no command
    // is sent.
    if (BorderIconAt(p) == FPressedIcon && HasFormWindow()) {
      WPARAM command = 0;
      switch (FPressedIcon) {
        case iiClose:
          NoteCloseRequest(FFrameInfo.Wnd, "the caption's close button");
          command = SC_CLOSE;
          break;
        case iiMinimize: command = IsMinimized() ? SC_RESTORE : SC_MINIMIZE; break;
        case iiMaximize: command = IsMaximized() ? SC_RESTORE : SC_MAXIMIZE; break;
        default: command = SC_CONTEXTHELP; break;
      }
      // The command is posted, not sent, so the form carries it out after the press has been
      // cleared and the capture released.
      PostMessage(FFrameInfo.Wnd, WM_SYSCOMMAND, command, 0);
    }
    FPressedIcon = iiNone;
    RepaintBorderIcons();
    handled = true;
  }
  // Once the helper has captured the mouse for the form, every left release ends the form's capture.
  if (FCaptured && HasFormWindow() && GetCapture() == FFrameInfo.Wnd) ReleaseCapture();
  return handled;
}

bool TqzRibbonFormCaptionHelper::ShowSystemMenu(const TPoint& AScreenPoint, const TPoint& ARibbonPoint) {
  if (Holds(FBorderIconsArea, ARibbonPoint) || !HasFormWindow()) return false;
  // TPM_RETURNCMD makes the call return the chosen command instead of sending it, so it is posted
  // to the form here.
  const UINT command = static_cast<UINT>(TrackPopupMenu(GetSystemMenu(FFrameInfo.Wnd, FALSE), TPM_RETURNCMD,
                                                        AScreenPoint.X, AScreenPoint.Y, 0, FFrameInfo.Wnd, nullptr));
  // A dismissed menu answers 0, which the form gets as a command that does nothing.
  PostMessage(FFrameInfo.Wnd, WM_SYSCOMMAND, command, 0);
  return true;
}

bool TqzRibbonFormCaptionHelper::IsCaptionPoint(Integer X, Integer Y) {
  if (!FCaptionRegion || !IsRibbonReady()) return false;
  // Every point counts while minimized, because the whole window is caption then.
  if (IsMinimized()) return true;
  const TPoint p = ScreenToRibbon(TPoint(X, Y));
  return FCaptionHitRegion && PtInRegion(FCaptionHitRegion, p.X, p.Y);
}

// The region is in window coordinates and belongs to the caller; null means there is no form
// window to shape.
HRGN TqzRibbonFormCaptionHelper::CreateWindowRegion() {
  auto* form = dynamic_cast<TCustomForm*>(FRibbon->GetOwner());
  TRect r;
  if (!form || !form->HandleAllocated() || !GetWindowRect(form->GetHandle(), &r)) return nullptr;
  const Integer w = r.Width();
  const Integer h = r.Height();
  if (!HasFixedFrame(FFrameInfo)) return CreateRoundRectRgn(0, 0, w + 1, h + 1, 9, 9);
  // A fixed frame gets rounded corners at the top alone: the rounded strip covers rows 0 to 18,
  // and the plain rectangle from row 9 down fills in its lower corners and the rest.
  HRGN region = CreateRoundRectRgn(0, 0, w + 1, 18, 9, 9);
  HRGN body = CreateRectRgn(0, 9, w + 1, h + 1);
  CombineRgn(region, region, body, RGN_OR);
  DeleteObject(body);
  return region;
}

// ---- Painting --------------------------------------------------------------------------------

void TqzRibbonFormCaptionHelper::DrawBorderIcons(TCanvas* ACanvas) {
  if (UsesGlassFrame(FFrameInfo) || !FPainter) return;
  for (TBorderIcon icon : {biSystemMenu, biMinimize, biMaximize, biHelp}) {
    if (!FBorderIcons.Contains(icon)) continue;
    const TIconId id = IconIdOf(icon);
    // The kinds passed on are 0 minimize, 1 maximize, 2 restore, 3 close and 4 help, so a
    // minimized or maximized form shows restore in place of the matching icon.
    Integer kind;
    switch (icon) {
      case biSystemMenu: kind = 3; break;
      case biMinimize: kind = IsMinimized() ? 2 : 0; break;
      case biMaximize: kind = IsMaximized() ? 2 : 1; break;
      default: kind = 4; break;
    }
    Integer state;
    // On an active form, 0 is normal, 1 hot and 2 pressed with the mouse on it. While one icon is
    // pressed no other lights up. An inactive form uses 3, or 4 for the hot icon, and shows no
    // press.
    if (FFrameInfo.IsActive)
      state = FPressedIcon == iiNone ? (FHotIcon == id ? 1 : 0) : (FPressedIcon == id && FHotIcon == id ? 2 : 0);
    else
      state = FHotIcon == id ? 4 : 3;
    FPainter->DrawNonClientBorderIcon(ACanvas, FBorderIconRects[icon], kind, state);
  }
}

// Composes the caption off screen and copies it in one go, so no half-drawn state shows. The DC is
// saved and restored around it, leaving the caller's clip as it was.
void TqzRibbonFormCaptionHelper::PaintThroughBitmap(TCanvas* ACanvas) {
  if (!FPainter) return;
  HDC dc = ACanvas->GetHandle();
  const int saved = SaveDC(dc);
  TCanvas* bitmapCanvas = FCaptionBitmap->GetCanvas();
  FCaptionBitmap->GetkvCanvas()->FillWithColor(TRect{0, 0, FCaptionBitmap->GetWidth(), FCaptionBitmap->GetHeight()}, 0);
  FPainter->DrawNonClientCaption(bitmapCanvas, FCaptionBounds, FFrameInfo);
  DrawBorderIcons(bitmapCanvas);
  if (!IsMinimized() && FCaptionClientRegion) {
    HRGN clip = CurrentClipOf(dc);
    HRGN caption = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(caption, FCaptionClientRegion, nullptr, RGN_COPY);
    const TPoint origin = DCOrigin(dc);
    OffsetRgn(caption, origin.X, origin.Y);
    // The caption is intersected with the clip already there, so a caller such as
    // RepaintBorderIcons can limit the copy to a smaller part.
    CombineRgn(clip, clip, caption, RGN_AND);
    SelectClipRgn(dc, clip);
    DeleteObject(caption);
    DeleteObject(clip);
  }
  BitBlt(dc, 0, 0, FRibbon->GetWidth(), FRibbon->GetHeight(), bitmapCanvas->GetHandle(), 0, 0, SRCCOPY);
  RestoreDC(dc, saved);
}

// Takes the caption out of the DC's clip, so what is drawn on it afterwards leaves the finished
// caption alone. This clip stays in force after the return.
void TqzRibbonFormCaptionHelper::ExcludeCaptionFromClip(HDC DC) {
  if (!FCaptionClientRegion) return;
  HRGN clip = CurrentClipOf(DC);
  HRGN caption = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(caption, FCaptionClientRegion, nullptr, RGN_COPY);
  const TPoint origin = DCOrigin(DC);
  OffsetRgn(caption, origin.X, origin.Y);
  CombineRgn(clip, clip, caption, RGN_DIFF);
  SelectClipRgn(DC, clip);
  DeleteObject(caption);
  DeleteObject(clip);
}

void TqzRibbonFormCaptionHelper::PaintCaption(TCanvas* ACanvas) {
  if (!IsRibbonReady() || !FPainter) return;
  // Picks the target: during a paint message or with glass the ribbon's canvas is drawn on
  // directly, a minimized form needs the canvas handed in and draws nothing without one, and
  // otherwise the bitmap is copied to the ribbon's canvas.
  if (FClientDrawing || UsesGlassFrame(FFrameInfo)) {
    TCanvas* canvas = FRibbon->GetCanvas();
    HDC dc = canvas->GetHandle();
    const int saved = SaveDC(dc);
    if (FCaptionClientRegion) SelectClipRgn(dc, FCaptionClientRegion);
    FPainter->DrawNonClientCaption(canvas, FCaptionBounds, FFrameInfo);
    DrawBorderIcons(canvas);
    RestoreDC(dc, saved);
    // This must follow RestoreDC, which would bring back the old clip and undo the exclusion.
    ExcludeCaptionFromClip(dc);
  } else if (IsMinimized()) {
    if (ACanvas) PaintThroughBitmap(ACanvas);
  } else {
    TCanvas* canvas = FRibbon->CanvasOrScreen()->GetCanvas();
    PaintThroughBitmap(canvas);
    ExcludeCaptionFromClip(canvas->GetHandle());
  }
}

void TqzRibbonFormCaptionHelper::DrawCaptionArea(TCanvas* ACanvas) {
  if (ACanvas)
    PaintThroughBitmap(ACanvas);
  else
    PaintCaption(nullptr);
}

// Redraws the whole caption through the bitmap but clips the copy to the icon area. It is called
// whenever the hot or pressed icon changes, without waiting for a paint message.
void TqzRibbonFormCaptionHelper::RepaintBorderIcons() {
  if (!IsRibbonReady() || UsesGlassFrame(FFrameInfo)) return;
  const TRect& area = FBorderIconsArea;
  if (IsMinimized() && HasFormWindow()) {
    HDC dc = GetDCEx(FFrameInfo.Wnd, nullptr, 0x200013);
    const int saved = SaveDC(dc);
    SetClipToRect(dc, area);
    TCanvas canvas;
    canvas.SetHandle(dc);
    PaintThroughBitmap(&canvas);
    // The DC is detached from the temporary canvas before it is restored and released, so the
    // canvas no longer holds it when it is destroyed.
    canvas.SetHandle(nullptr);
    RestoreDC(dc, saved);
    ReleaseDC(FFrameInfo.Wnd, dc);
    return;
  }
  TCanvas* canvas = FRibbon->CanvasOrScreen()->GetCanvas();
  // The lock keeps other threads that lock the canvas from using it while its clip is changed.
  canvas->Lock();
  HDC dc = canvas->GetHandle();
  const int saved = SaveDC(dc);
  SetClipToRect(dc, area);
  PaintThroughBitmap(canvas);
  RestoreDC(dc, saved);
  canvas->Unlock();
}
