// The scroll-bar model, the window-bar driver and the drawn vertical bar.

#include <algorithm>
#include <memory>

#include "controls/ScrollBars.h"
#include "gdi/Gdi.h"
#include "rtl/Math.h"
#include "toolkit/inspector/JyScrollControl.h"
#include "toolkit/inspector/JyThemesSupport.h"
#include "user/Rects.h"
#include "user/User.h"

// Keeps a scroll position inside its range and has the owning control shift its content to match.
// SetPosition is the centre: it clamps the value, lets Update show it, then asks the owner for the
// delta and hands that to ScrollContent. The window-bar class passes the numbers to the system,
// while the drawn class only invalidates its owner and paints later from the same fields. The
// drawn parts are computed from bounds and position at the moment of asking, so painting and hit
// testing share one geometry.
TAVREN_CLASS_IMPL(TJyCustomScrollBar)
TAVREN_CLASS_IMPL(TJyScrollBar)
TAVREN_CLASS_IMPL(TJyVertScrollBar)

// ---- The model ----------------------------------------------------------------------------------

TJyCustomScrollBar::TJyCustomScrollBar(TJyCustomScrollControl* Owner, TCanvas* Canvas)
    : FCanvas(Canvas), FOwner(Owner) {}

// K must be 0 or 1. Another value would address the vertical window bar here, while SetPosition
// and SendScroll would treat the bar as horizontal.
void TJyCustomScrollBar::SetKind(Integer K) {
  FKind = K;
  FBar = K == 0 ? SB_HORZ : SB_VERT;
}

// A range that shrinks below the position takes the position with it: a list sized anew for
// fewer lines would otherwise open scrolled past its end.
void TJyCustomScrollBar::SetMax(Integer V) {
  FMax = std::max(V, 0);
  // Written directly because an empty range has nothing to scroll: SetPosition would stop before
  // ScrollContent anyway.
  if (FMax == 0) FPosition = 0;
  SetVisible(FMax > 0 || !FAutoHide);
  if (FPosition > FMax) SetPosition(FMax);
  Update();
}

void TJyCustomScrollBar::SetPageSize(Integer V) {
  if (V == FPageSize) return;
  // The floor of 8 also keeps a drawn thumb visible, since ThumbRect takes the page size as its
  // height in pixels.
  FPageSize = std::max(V, 8);
  Update();
}

void TJyCustomScrollBar::SetPosition(Integer V) {
  FOldPosition = FPosition;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. With a range of 0 to 20, 25 becomes 20 and -1 becomes 0.
  FPosition = std::max(std::clamp(V, FMin, std::max(FMin, FMax)), 0);
  Update();
  // During BeginUpdate or manual scrolling the position is still stored and shown, but the content
  // stays where it is.
  if (FMax == 0 || FUpdateCount > 0 || FManualScroll) return;
  if (FKind == 1)
    FOwner->ScrollContent(this, 0, FOwner->GetVertScrollDelta(FOldPosition, FPosition));
  else
    FOwner->ScrollContent(this, FOwner->GetHorzScrollDelta(FOldPosition, FPosition), 0);
}

// SendMessage returns only after the owner has handled the code, so a step made from code takes
// the same path as a click on the window's bar, and the position is already new on return.
void TJyCustomScrollBar::SendScroll(WPARAM Code) {
  if (FMax < 1) return;
  SendMessage(FOwner->GetHandle(), FKind == 1 ? WM_VSCROLL : WM_HSCROLL, Code, 0);
}

void TJyCustomScrollBar::LineDown() { SendScroll(SB_LINEDOWN); }
void TJyCustomScrollBar::LineUp() { SendScroll(SB_LINEUP); }
void TJyCustomScrollBar::PageDown() { SendScroll(SB_PAGEDOWN); }
void TJyCustomScrollBar::PageUp() { SendScroll(SB_PAGEUP); }

// ---- The window's bar ---------------------------------------------------------------------------

void TJyScrollBar::SetVisible(bool V) {
  inherited::SetVisible(V);
  if (FOwner->HandleAllocated()) ShowScrollBar(FOwner->GetHandle(), FBar, V);
}

void TJyScrollBar::Update() {
  // FBar is -1 until SetKind has run, and then there is no window bar to address.
  if (!FOwner->HandleAllocated() || FBar < 0) return;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // Without auto-hide, a bar with nothing to scroll is shown disabled instead of being removed by
  // the system.
  if (!FAutoHide) info.fMask |= SIF_DISABLENOSCROLL;
  info.nMin = FMin;
  info.nMax = FMax;
  info.nPage = static_cast<UINT>(std::max(FPageSize, 0));
  info.nPos = FPosition;
  SetScrollInfo(FOwner->GetHandle(), FBar, &info, TRUE);
}

// ---- The drawn vertical bar ---------------------------------------------------------------------

TJyVertScrollBar::TJyVertScrollBar(TJyCustomScrollControl* Owner, TCanvas* Canvas)
    : TJyCustomScrollBar(Owner, Canvas) {
  FPageSize = 8;
}

void TJyVertScrollBar::Update() {
  if (FOwner->HandleAllocated()) FOwner->Invalidate();
}

Integer TJyVertScrollBar::ButtonSize() { return GetSystemMetrics(SM_CXVSCROLL); }

TRect TJyVertScrollBar::GetBarRect() { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }

TRect TJyVertScrollBar::GetLocalRect() { return Rect(0, 0, FWidth, FHeight); }

// Stores the bounds in the owner's client coordinates without repainting, so a caller that moves a
// visible bar has to invalidate it.
void TJyVertScrollBar::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
}

TRect TJyVertScrollBar::UpArrowRect() {
  const TRect r = GetBarRect();
  return Rect(r.Left, r.Top, r.Right, r.Top + ButtonSize());
}

TRect TJyVertScrollBar::DownArrowRect() {
  const TRect r = GetBarRect();
  return Rect(r.Left, r.Bottom - ButtonSize(), r.Right, r.Bottom);
}

// Spreads the positions over the track length left beside the thumb. With arrows 17 high, a track
// of 100, page 20 and maximum 40, position 10 gives 10 * 80 / 40 = 20, so the thumb runs from 39
// to 59.
TRect TJyVertScrollBar::ThumbRect() {
  if (FMax <= 0) return TRect{};
  const TRect r = GetBarRect();
  const Integer top =
      ButtonSize() + 2 + static_cast<Integer>(Round(double(FPosition) * (TrackLength() - FPageSize) / FMax));
  return Rect(r.Left, top, r.Right, top + FPageSize);
}

TRect TJyVertScrollBar::PageUpRect() {
  const TRect r = GetBarRect(), up = UpArrowRect(), thumb = ThumbRect();
  return Rect(r.Left, up.Bottom, r.Right, thumb.Top);
}

TRect TJyVertScrollBar::PageDownRect() {
  const TRect r = GetBarRect(), down = DownArrowRect(), thumb = ThumbRect();
  return Rect(r.Left, thumb.Bottom, r.Right, down.Top);
}

void TJyVertScrollBar::SetState(Integer& State, Integer Bit, bool On, const TRect& Part) {
  const Integer next = On ? (State | Bit) : (State & ~Bit);
  // Mouse moves within one part change no bit and so cause no repaint.
  if (next == State) return;
  State = next;
  if (FOwner->HandleAllocated()) InvalidateRect(FOwner->GetHandle(), &Part, FALSE);
}

void TJyVertScrollBar::MouseMove(TShiftState, Integer X, Integer Y) {
  const TPoint p{X, Y};
  const TRect up = UpArrowRect(), down = DownArrowRect(), thumb = ThumbRect();
  SetState(FUpState, kPartHot, PtInRect(&up, p), up);
  SetState(FDownState, kPartHot, PtInRect(&down, p), down);
  SetState(FThumbState, kPartHot, PtInRect(&thumb, p), thumb);
  if (!(FThumbState & kPartPressed) || FMax <= 0) return;
  // A bar no taller than its two arrows has no track to drag along.
  const double step = double(TrackLength()) / FMax;
  if (step <= 0) return;
  // With a track of 100 and a maximum of 40 a step is 2.5 pixels, so Y 69 below a 17-pixel arrow
  // gives 50 / 2.5 = 20. A pointer beyond the track is clamped by SetPosition.
  SetPosition(static_cast<Integer>(Round((Y - ButtonSize() - 2) / step)));
}

void TJyVertScrollBar::Paint() {
  const TRect r = GetBarRect();
  const Integer b = ButtonSize();
  // ThumbRect is empty here and its zero edges could not divide the track, so the track is drawn
  // in one piece.
  if (FMax < 1) {
    DrawTrack(r, false);
  } else {
    const TRect thumb = ThumbRect();
    DrawTrack(Rect(r.Left, r.Top + b, r.Right, thumb.Top), false);
    DrawThumb();
    DrawTrack(Rect(r.Left, thumb.Bottom, r.Right, r.Bottom - b), false);
  }
  DrawArrow(UpArrowRect(), 0);
  DrawArrow(DownArrowRect(), 1);
}

namespace {

Integer PartState(Integer State, bool Enabled) {
  if (!Enabled) return 4;
  // Pressed is tested before hot because a held part usually carries both bits.
  if (State & kPartPressed) return 3;
  if (State & kPartHot) return 2;
  return 1;
}

}  // namespace

void TJyVertScrollBar::DrawTrack(const TRect& Rect, bool Dark) {
  if (Rect.Height() <= 0) return;
  if (IsThemed()) {
    DrawThemed(FOwner->GetHandle(), FCanvas->GetHandle(), Rect, u"scrollbar", 6, 1);
    return;
  }
  if (Dark) {
    FCanvas->GetBrush()->SetColor(cl3DDkShadow);
  } else {
    // Built on the first unthemed paint and kept for the bar's lifetime, because the brush refers
    // to it at each fill.
    if (!FTrackPattern) {
      // Every other pixel light, as the system draws scroll-bar tracks.
      FTrackPattern = std::make_unique<TBitmap>();
      FTrackPattern->SetPixelFormat(pf24bit);
      FTrackPattern->SetSize(8, 8);
      for (Integer y = 0; y < 8; ++y)
        for (Integer x = 0; x < 8; ++x)
          FTrackPattern->GetCanvas()->SetPixel(x, y, ((x + y) & 1) ? clScrollBar : clBtnHighlight);
    }
    FCanvas->GetBrush()->SetBitmap(FTrackPattern.get());
  }
  FCanvas->FillRect(Rect);
  // The canvas is shared with the owner's own painting, which must not go on filling with the
  // pattern.
  FCanvas->GetBrush()->SetBitmap(nullptr);
}

void TJyVertScrollBar::DrawArrow(const TRect& Rect, Integer Which) {
  const Integer state = Which == 0 ? FUpState : FDownState;
  if (IsThemed()) {
    // The down arrow's states follow the up arrow's four, so a pressed down arrow is 3 + 4 = 7.
    DrawThemed(FOwner->GetHandle(), FCanvas->GetHandle(), Rect, u"scrollbar", 1,
               PartState(state, true) + (Which == 0 ? 0 : 4));
    return;
  }
  UINT flags = (Which == 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN) | DFCS_ADJUSTRECT;
  if (state & kPartPressed) flags |= DFCS_FLAT;
  if (!FEnabled) flags |= DFCS_INACTIVE;
  // DFCS_ADJUSTRECT makes the call write to the rectangle, so it gets a copy.
  TRect r = Rect;
  DrawFrameControl(FCanvas->GetHandle(), &r, DFC_SCROLL, flags);
}

void TJyVertScrollBar::DrawThumb() {
  TRect r = ThumbRect();
  if (IsThemed()) {
    DrawThemed(FOwner->GetHandle(), FCanvas->GetHandle(), r, u"scrollbar", 3, PartState(FThumbState, true));
    if (r.Height() > 16) DrawThemed(FOwner->GetHandle(), FCanvas->GetHandle(), r, u"scrollbar", 9, 2);
    return;
  }
  FCanvas->GetBrush()->SetColor(clBtnFace);
  FCanvas->FillRect(r);
  DrawEdge(FCanvas->GetHandle(), &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
}
