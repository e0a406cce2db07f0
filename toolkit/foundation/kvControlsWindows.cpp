// The toolkit's small top-level windows: the animated hint kept inside the work area, the popup
// form that opens against an owner rectangle, the click-through drag image and the size frame.

#include <algorithm>

#include "gdi/SysMetrics.h"
#include "rtl/Mbcs.h"
#include "toolkit/foundation/kvControls.h"
#include "user/WindowEffects.h"

// Implements four top-level windows that place, shape and paint themselves. The hint clamps its
// bounds, then animates or simply appears without taking activation. The popup takes its owner's
// font, fits itself to its children, computes a position from its final size and hides again once
// it loses activation. The drag image builds on the popup, adding translucency and display without
// activation, and the size frame builds on the drag image, cutting its window down to a patterned
// band with a region. Sizes must therefore be settled before positions, and a region before the
// bounds that apply it.
TAVREN_CLASS_IMPL(TkvBaseHintWindow)
TAVREN_CLASS_IMPL(TkvPopupWindow)
TAVREN_CLASS_IMPL(TkvCustomDragImage)
TAVREN_CLASS_IMPL(TkvSizeFrame)

namespace {

// Hints of this many characters or more (not bytes of their UTF-8 form) appear at once.
constexpr size_t kMaxAnimatedHintLength = 100;

// CharNext steps over a whole multi-byte character, so a lead byte and its trail bytes count once.
size_t HintCharCount(const String& Hint) {
  size_t count = 0;
  for (const char* p = Hint.c_str(); *p; p = CharNext(p)) ++count;
  return count;
}

// Indexed directly by FAnimationStyle values 0 to 7, so the order is part of the meaning of that
// field. AnimationFlags resolves 8 and 9 before it gets here.
const DWORD kAnimationFlags[] = {AW_HOR_POSITIVE, AW_HOR_NEGATIVE, AW_VER_POSITIVE, AW_VER_NEGATIVE,
                                 AW_CENTER,       AW_HIDE,         AW_ACTIVATE,     AW_BLEND};

// A failed query counts as off, the same as a setting the user has disabled.
bool SystemSettingOn(UINT Action) {
  BOOL on = FALSE;
  return SystemParametersInfo(Action, 0, &on, 0) && on;
}

}  // namespace

// ---- TkvBaseHintWindow ---------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TkvBaseHintWindow, MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd))

TkvBaseHintWindow::TkvBaseHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}

void TkvBaseHintWindow::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  if (FStandardHint) return;
  if (FBorderStyle == 0) Params.Style &= ~WS_BORDER;
  Params.ExStyle |= WS_EX_TOPMOST;
}

// The work area is that of the monitor nearest the requested corner. The far edge is limited first
// and the near edge last, so a hint larger than the area keeps its top left visible. With an area
// of 0 to 1920, a left of 1900 and a width of 200 give 1720; a width of 2000 gives -80, then 0.
void TkvBaseHintWindow::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TRect area = NearestMonitorWorkArea({ALeft, ATop});
  ALeft = std::max(std::min(ALeft, area.Right - AWidth), area.Left);
  ATop = std::max(std::min(ATop, area.Bottom - AHeight), area.Top);
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TkvBaseHintWindow::ActivateHint(TRect R, const String& AHint) {
  if (FStandardHint) {
    inherited::ActivateHint(R, AHint);
    return;
  }
  SetCaption(AHint);
  // The bounds stay those SetBounds kept inside the work area: setting them back to the unclamped R
  // would report a place the hint is not at, and a recreated window would reappear there.
  SetBounds(R.Left, R.Top, R.Width(), R.Height());
  // BeforeShow runs ahead of the animation on XP and later. On older systems it has to wait until
  // afterwards, because Animate clears the window region there first.
  if (IsWinXPOrLater) BeforeShow();
  if (HintCharCount(AHint) < kMaxAnimatedHintLength) Animate();
  if (!IsWinXPOrLater) BeforeShow();
  // Still needed when Animate did nothing: a long hint, animation switched off or a style without
  // flags would otherwise leave the window hidden.
  ShowNoActivate();
  Invalidate();
}

// Returns 0 for no animation. Style 9 asks for none, and the system tooltip setting overrides
// every style. Style 8 follows the system: it becomes 7 (blend) when tooltip fading is on, else 2
// (slide downwards).
DWORD TkvBaseHintWindow::AnimationFlags() const {
  Byte style = FAnimationStyle;
  if (style == 9 || !SystemSettingOn(SPI_GETTOOLTIPANIMATION)) return 0;
  if (style == 8) style = SystemSettingOn(SPI_GETTOOLTIPFADE) ? 7 : 2;
  if (style > 7) return 0;
  return kAnimationFlags[style] | AW_SLIDE;
}

void TkvBaseHintWindow::Animate() {
  DWORD flags = AnimationFlags();
  if (!flags) return;
  if (!IsWinXPOrLater) ClearRegion();
  AnimateWindow(GetHandle(), FAnimationDelay, flags);
}

void TkvBaseHintWindow::ClearRegion() { SetWindowRgn(GetHandle(), nullptr, TRUE); }

void TkvBaseHintWindow::ShowNoActivate() { ShowWindow(GetHandle(), SW_SHOWNOACTIVATE); }

// A result of 1 tells Windows the background is already erased, which avoids a flash of the
// background before painting.
void TkvBaseHintWindow::WMEraseBkgnd(TMessage& Message) {
  if (FNeedEraseBackground)
    InheritedMessage(Message);
  else
    Message.Result = 1;
}

// ---- TkvPopupWindow ------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TkvPopupWindow, MESSAGE_HANDLER(WM_ACTIVATE, WMActivate),
                     MESSAGE_HANDLER(WM_ACTIVATEAPP, WMActivateApp),
                     MESSAGE_HANDLER(CM_VISIBLECHANGED, CMVisibleChanged))

TkvPopupWindow::TkvPopupWindow(TComponent*) : TForm(nullptr, 0) {
  // The component passed in is not used: the form is created with no owner, so whoever creates the
  // popup is responsible for freeing it.
  FKvCanvas = std::make_unique<TkvCanvas>(GetCanvas());
  // The form's own frame is switched off because PaintBorder draws the border inside the client
  // area.
  TForm::SetBorderStyle(bsNone);
  SetDefaultMonitor(dmDesktop);
  SetFormStyle(fsStayOnTop);
}

TkvPopupWindow::~TkvPopupWindow() = default;

// The order matters: ComputePosition reads the current width and height, so AdjustToChildren must
// have set them already.
void TkvPopupWindow::OpenPopup() {
  TakeOwnerFont();
  AdjustToChildren();
  TPoint p;
  ComputePosition(p);
  SetBounds(p.X, p.Y, GetWidth(), GetHeight());
  Show();
}

void TkvPopupWindow::ClosePopup() { Hide(); }

void TkvPopupWindow::Deactivate() {
  inherited::Deactivate();
  ClosePopup();
}

// FOwnerBounds is in client coordinates of FOwnerParent when there is one, and is taken as screen
// coordinates when there is none.
TRect TkvPopupWindow::OwnerScreenBounds() {
  if (!FOwnerParent) return FOwnerBounds;
  TPoint topLeft = FOwnerParent->ClientToScreen(FOwnerBounds.TopLeft());
  TPoint bottomRight = FOwnerParent->ClientToScreen(FOwnerBounds.BottomRight());
  return TRect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
}

void TkvPopupWindow::TakeOwnerFont() {
  if (FOwnerParent) GetFont()->Assign(FOwnerParent->GetFont());
}

// Must agree with what PaintBorder draws: styles 1 and 2 paint one line, style 3 paints two nested
// ones.
Integer TkvPopupWindow::BorderWidthOfStyle() {
  switch (FBorderStyle) {
    case 1:
    case 2:
      return 1;
    case 3:
      return 2;
    default:
      return 0;
  }
}

// Callers pass 0 to 3 for left, top, right and bottom; here each side gets the same offset.
Integer TkvPopupWindow::BorderOffset(Integer) { return BorderWidthOfStyle() + FBorderSpace; }

TRect TkvPopupWindow::ContentBounds() {
  TRect r = GetClientRect();
  return TRect(r.Left + BorderOffset(0), r.Top + BorderOffset(1), r.Right - BorderOffset(2), r.Bottom - BorderOffset(3));
}

// Measures the children first, then moves them inwards to make room for the border. With style 3
// and a border space of 2 the offset is 4, so a 100 by 50 child at 0,0 moves to 4,4 and the window
// becomes 108 by 58. Without children the size is left alone.
void TkvPopupWindow::AdjustToChildren() {
  if (!FAdjustable) return;
  Integer right = 0, bottom = 0;
  for (Integer i = 0; i < GetControlCount(); ++i) {
    TControl* child = GetControls(i);
    right = std::max(right, child->GetLeft() + child->GetWidth());
    bottom = std::max(bottom, child->GetTop() + child->GetHeight());
  }
  for (Integer i = 0; i < GetControlCount(); ++i) {
    TControl* child = GetControls(i);
    child->SetBounds(child->GetLeft() + BorderOffset(0), child->GetTop() + BorderOffset(1), child->GetWidth(),
                     child->GetHeight());
  }
  if (GetControlCount() > 0 || right != 0 || bottom != 0) {
    SetWidth(BorderOffset(0) + right + BorderOffset(2));
    SetHeight(BorderOffset(1) + bottom + BorderOffset(3));
  }
}

// Takes the old style's offsets off the children, so the next AdjustToChildren can add those of
// the new style. FBorderStyle must change last, since BorderOffset reads it.
void TkvPopupWindow::SwitchBorderStyle(Byte Style) {
  for (Integer i = 0; i < GetControlCount(); ++i) {
    TControl* child = GetControls(i);
    child->SetBounds(child->GetLeft() - BorderOffset(0), child->GetTop() - BorderOffset(1), child->GetWidth(),
                     child->GetHeight());
  }
  FBorderStyle = Style;
}

// With FDirection 1 the popup opens above or below the owner, otherwise beside it. Alignment 0
// means left or top, 1 centred, 2 right or bottom. The alignments are local copies, so a flip
// lasts for this opening only.
void TkvPopupWindow::ComputePosition(TPoint& Point) {
  Byte alignHorz = FAlignHorz, alignVert = FAlignVert;
  const TRect o = OwnerScreenBounds();
  const Integer width = GetWidth(), height = GetHeight();
  // A point on the owner's edge or centre line, rather than the popup's corner, picks the monitor,
  // so a popup reaching onto the next screen is still fitted to the owner's one.
  TPoint anchor;
  if (alignHorz == 1) Point.X = anchor.X = (o.Left + o.Right - width) / 2;
  if (alignVert == 1) Point.Y = anchor.Y = (o.Top + o.Bottom - height) / 2;

  auto placeHorz = [&] {
    if (FDirection == 1) {
      if (alignHorz == 0) Point.X = anchor.X = o.Left;
      if (alignHorz == 2) Point.X = o.Right - width, anchor.X = o.Right;
    } else {
      if (alignHorz == 0) Point.X = o.Left - width, anchor.X = o.Left;
      if (alignHorz == 2) Point.X = anchor.X = o.Right;
    }
  };
  auto placeVert = [&] {
    if (FDirection == 1) {
      if (alignVert == 0) Point.Y = o.Top - height, anchor.Y = o.Top;
      if (alignVert == 2) Point.Y = anchor.Y = o.Bottom;
    } else {
      if (alignVert == 0) Point.Y = anchor.Y = o.Top;
      if (alignVert == 2) Point.Y = o.Bottom - height, anchor.Y = o.Bottom;
    }
  };
  placeHorz();
  placeVert();
  const TRect w = NearestMonitorWorkArea(anchor);

  if (FDirection == 1) {
    bool moreRoomAbove = w.Bottom - o.Bottom < o.Top - w.Top;
    // Flips only when the popup overflows and the other side has more room. With an owner from 980
    // to 1000, a height of 200 and a work area of 0 to 1040, the bottom would be 1200; 40 below is
    // less than 980 above, so the popup goes to 780.
    if (alignVert == 2 && Point.Y + height > w.Bottom && moreRoomAbove)
      alignVert = 0;
    else if (alignVert == 0 && Point.Y < w.Top && !moreRoomAbove)
      alignVert = 2;
    placeVert();
  } else {
    bool moreRoomLeft = w.Right - o.Right < o.Left - w.Left;
    if (alignHorz == 2 && Point.X + width > w.Right && moreRoomLeft)
      alignHorz = 0;
    else if (alignHorz == 0 && Point.X < w.Left && !moreRoomLeft)
      alignHorz = 2;
    placeHorz();
  }

  // Sliding is limited to the axis across the opening direction, or to a centred one; along the
  // opening direction it could push the popup over its owner. The left or top edge is corrected
  // last and wins when the popup is larger than the work area.
  if (FDirection == 1 || alignHorz == 1) {
    if (Point.X + width > w.Right) Point.X = w.Right - width;
    if (Point.X < w.Left) Point.X = w.Left;
  }
  if (FDirection == 0 || alignVert == 1) {
    if (Point.Y + height > w.Bottom) Point.Y = w.Bottom - height;
    if (Point.Y < w.Top) Point.Y = w.Top;
  }
}

void TkvPopupWindow::Paint() {
  inherited::Paint();
  PaintBorder();
}

void TkvPopupWindow::PaintBorder() {
  TRect r(0, 0, GetWidth(), GetHeight());
  switch (FBorderStyle) {
    case 1:
      FKvCanvas->PaintFrame(r, FFrameColor, 1);
      break;
    case 2:
      FKvCanvas->PaintBevel(r, false, false);
      break;
    case 3:
      FKvCanvas->PaintBevel(r, false, true);
      FKvCanvas->PaintBevel(TRect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), false, false);
      break;
    default:
      break;
  }
}

void TkvPopupWindow::WMActivate(TMessage& Message) {
  InheritedMessage(Message);
  if (LOWORD(Message.WParam) != WA_INACTIVE) {
    // On activation LParam holds the window being deactivated. It can be null, and it may be
    // destroyed while the popup is open, hence the IsWindow test here and in WMActivateApp.
    FPrevActiveWindow = reinterpret_cast<HWND>(Message.LParam);
    // The window that lost activation to the popup keeps its active caption.
    if (FPrevActiveWindow && IsWindow(FPrevActiveWindow)) SendMessage(FPrevActiveWindow, WM_NCACTIVATE, TRUE, 0);
  }
}

void TkvPopupWindow::WMActivateApp(TMessage& Message) {
  DefaultHandler(Message);
  if (!Message.WParam) {
    // Another application is now active, so the caption kept lit by WMActivate must be drawn
    // inactive again.
    if (FPrevActiveWindow && IsWindow(FPrevActiveWindow)) SendMessage(FPrevActiveWindow, WM_NCACTIVATE, FALSE, 0);
    ClosePopup();
  }
}

void TkvPopupWindow::CMVisibleChanged(TMessage& Message) {
  InheritedMessage(Message);
  AfterVisibilityChange();
}

// ---- TkvCustomDragImage --------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TkvCustomDragImage, MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd),
                     MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest))

TkvCustomDragImage::TkvCustomDragImage(TComponent* AOwner) : TkvPopupWindow(AOwner) {
  SetBounds(0, 0, 0, 0);
  SetAlphaBlend(true);
  // 180 of 255 is about 71% opaque.
  SetAlphaBlendValue(180);
}

void TkvCustomDragImage::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Owned by the active form, the image stays above it in the window order. The form must not
  // become its own owner, hence the last test.
  if (Screen() && Screen()->GetActiveForm() && Screen()->GetActiveForm() != this)
    Params.WndParent = Screen()->GetActiveForm()->GetHandle();
  // Windows keeps the pixels beneath the image, sparing the windows below some repainting as it
  // goes away.
  Params.WindowClass.style |= CS_SAVEBITS;
}

void TkvCustomDragImage::ShowWithoutActivation() {
  ShowWindow(GetHandle(), SW_SHOWNA);
  // Paints at once instead of waiting for the next paint message.
  Update();
}

// ---- TkvSizeFrame --------------------------------------------------------------------------

TkvSizeFrame::TkvSizeFrame(Integer AFrameWidth)
    : TkvCustomDragImage(nullptr), FFrameWidth(AFrameWidth), FRegion(std::make_unique<TkvRegion>()) {
  SetAlphaBlend(false);
  // A 50% checker in black and white.
  FPattern = std::make_unique<TBitmap>();
  FPattern->SetWidth(8);
  FPattern->SetHeight(8);
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = 0; x < 8; ++x) FPattern->GetCanvas()->SetPixel(x, y, (x + y) % 2 ? clWhite : clBlack);
  GetCanvas()->GetBrush()->SetBitmap(FPattern.get());
}

// The brush only borrows FPattern, so it must let go before the member is destroyed.
TkvSizeFrame::~TkvSizeFrame() { GetCanvas()->GetBrush()->SetBitmap(nullptr); }

void TkvSizeFrame::Paint() { GetCanvas()->FillRect(GetClientRect()); }

// SetBounds cuts FRegion in place, so each placement starts from a fresh full rectangle, in window
// coordinates.
void TkvSizeFrame::PlaceOnRect(const TRect& R) {
  FRegion = std::make_unique<TkvRegion>(0, 0, R.Width(), R.Height());
  SetBounds(R.Left, R.Top, R.Width(), R.Height());
}

void TkvSizeFrame::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  // A frame too thick to leave an interior gets no new region.
  if (!HandleAllocated() || !FRegion || 2 * FFrameWidth >= AWidth || 2 * FFrameWidth >= AHeight) return;
  if (!FFill) {
    // The region shrunk by the frame width, cut out of the region: a band along its edge.
    auto inner = std::make_unique<TkvRegion>();
    inner->CombineWith(FRegion.get(), roSet, false);
    // Intersecting copies moved in all four directions trims every side. For 100 by 60 and a frame
    // width of 4 the interior is 4 to 96 by 4 to 56.
    const TPoint shifts[] = {{FFrameWidth, 0}, {0, FFrameWidth}, {-FFrameWidth, 0}, {0, -FFrameWidth}};
    for (const TPoint& shift : shifts) {
      auto moved = new TkvRegion();
      moved->CombineWith(FRegion.get(), roSet, false);
      moved->MoveBy(shift.X, shift.Y);
      inner->CombineWith(moved, roIntersect);
    }
    FRegion->CombineWith(inner.release(), roSubtract);
  }
  ApplyRegion();
}

// Setting a region forces a redraw, so an unchanged one is skipped. CombineRgn needs an existing
// destination handle, hence the empty regions; after SetWindowRgn the copy belongs to the system
// and must not be deleted.
void TkvSizeFrame::ApplyRegion() {
  HRGN current = CreateRectRgn(0, 0, 0, 0);
  bool same = GetWindowRgn(GetHandle(), current) != ERROR && FRegion->SameAsHandle(current);
  DeleteObject(current);
  if (same) return;
  // The window takes the handle over; our region keeps a copy.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(copy, FRegion->GetHandle(), nullptr, RGN_COPY);
  SetWindowRgn(GetHandle(), copy, TRUE);
}
