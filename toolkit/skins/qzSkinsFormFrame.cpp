// The geometry of a skinned frame: margins, border slices, caption buttons and hit testing.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "controls/ScrollBars.h"
#include "gdi/Gdi.h"
#include "toolkit/skins/qzSkinsForm.h"
#include "user/User.h"
#include "vcl/Forms.h"

// Works out where each piece of a skinned window's frame lies and answers questions about it.
// Calculate takes a snapshot of the window's style and rectangles, then derives fonts, colours,
// margins, caption buttons, scroll bar parts and button states in that order, since later steps
// read the results of earlier ones. The rectangles are kept in window coordinates, with the
// window's top left corner at 0,0. Hit testing, hover and thumb dragging read the stored
// rectangles, so they are only as fresh as the last Calculate; ClientFor turns the same margins
// into a client area.
TAVREN_CLASS_IMPL(TqzSkinFormNonClientAreaInfo)

namespace {

// Right and bottom edges are outside, so neighbouring rectangles never both claim a pixel and an
// empty rectangle, such as a button that was not placed, contains no point.
bool In(const TRect& R, const TPoint& P) { return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom; }

// A missing colour and one set to clDefault are treated alike: both give Default.
TColor SkinValueOr(TqzSkinColor* Color, TColor Default) {
  return Color && Color->GetValue() != clDefault ? Color->GetValue() : Default;
}

}  // namespace

TqzSkinFormNonClientAreaInfo::TqzSkinFormNonClientAreaInfo(TqzSkinFormController* AController)
    : FController(AController), FCaptionFont(std::make_unique<TFont>()) {
  // Without a window handle yet the caption starts empty. A title longer than 511 characters is
  // cut to fit the buffer.
  char text[512] = {};
  if (FController->Handle()) GetWindowText(FController->Handle(), text, sizeof text);
  FCaption = text;
}

TqzSkinFormNonClientAreaInfo::~TqzSkinFormNonClientAreaInfo() = default;

void TqzSkinFormNonClientAreaInfo::Calculate() {
  HWND window = FController->Handle();
  FInfo = WINDOWINFO{};
  GetWindowInfo(window, &FInfo);
  FHasMenuBar = GetMenu(window) != nullptr && !FController->IsMDIChild(window);
  FIsMDIClient = FController->IsMDIClient(window);
  TqzSkinLookAndFeelPainter* painter = FController->ActivePainter();
  // Null when no painter is active; the colours below then fall back to the system's, and the skin
  // adds nothing to the margins.
  FPainterInfo = painter ? painter->PainterInfo() : nullptr;
  FFrameSize = SystemFrame() ? TSize{GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME)} : TSize{4, 4};
  // Moved to the origin, so points must have the window's screen position subtracted before they
  // are tested against anything here.
  FWindowRect = Rect(0, 0, FInfo.rcWindow.Width(), FInfo.rcWindow.Height());

  FButtons = {};
  const DWORD style = FInfo.dwStyle;
  if (style & WS_SYSMENU) {
    if (!IsToolWindow() && !(FInfo.dwExStyle & WS_EX_DLGMODALFRAME)) FButtons.Include(fbIcon);
    FButtons.Include(fbClose);
  }
  // A restore button replaces the one whose state the window is in: minimized swaps out minimize,
  // maximized swaps out maximize. Both lines may include fbRestore, but FButtons is a set and
  // holds it once.
  if (style & WS_MINIMIZEBOX) FButtons.Include(IsMinimized() ? fbRestore : fbMinimize);
  if (style & WS_MAXIMIZEBOX) FButtons.Include(IsMaximized() ? fbRestore : fbMaximize);
  if (FInfo.dwExStyle & WS_EX_CONTEXTHELP) FButtons.Include(fbHelp);
  // Platforms older than the flag know no ICON_SMALL2.
  const WPARAM iconKind = IsWinXPOrLater ? ICON_SMALL2 : IsToolWindow() ? ICON_SMALL : ICON_BIG;
  // Asked of DefWindowProc directly instead of being sent, so the query does not pass through the
  // window's own procedure.
  FIcon = FButtons.Contains(fbIcon) ? reinterpret_cast<HICON>(DefWindowProc(window, WM_GETICON, iconKind, 0))
                                    : nullptr;

  const Integer delta = !IsToolWindow() && FPainterInfo ? FPainterInfo->FormCaptionFontDelta() - 1 : 0;
  // Tool windows take the small caption font, which no skin grows; a skin's growth is never negative.
  const Integer fontKey = IsToolWindow() ? -2 : delta;
  // The font is rebuilt and measured only when the key changes, as Calculate runs on many
  // messages. With a skin the key is its growth less one, so at least -1, and without one it is 0;
  // the tool window's -2 therefore never collides with either.
  if (fontKey != FFontKey) {
    FFontKey = fontKey;
    NONCLIENTMETRICS metrics;
    metrics.cbSize = sizeof metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    FCaptionFont->SetHandle(CreateFontIndirect(IsToolWindow() ? &metrics.lfSmCaptionFont : &metrics.lfCaptionFont));
    // A damaged skin may ask for any growth: the sum saturates instead of wrapping.
    if (delta != 0)
      FCaptionFont->SetSize(static_cast<Integer>(
          std::min<Int64>(Int64{FCaptionFont->GetSize()} + delta, std::numeric_limits<Integer>::max())));
    // The height is measured on the screen's device context and is needed by CalculateMargins. The
    // old font goes back in before the context is released, because a font must not stay selected
    // in a context that is given up.
    TSize text{0, 0};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FCaptionFont->GetHandle());
    GetTextExtentPoint32(dc, "Wg", 2, &text);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    FCaptionTextHeight = text.cy;
  }
  TqzSkinElement* caption = FPainterInfo ? FPainterInfo->FormFrame(FrameIndex(), 1) : nullptr;
  FTextColor = caption && caption->GetTextColor() != clDefault ? caption->GetTextColor() : clCaptionText;
  FInactiveTextColor =
      SkinValueOr(FPainterInfo ? FPainterInfo->ColorProperty(cpFormTextColorInactive) : nullptr, clInactiveCaptionText);
  // A skin's shadow colour of clDefault asks for no shadow at all.
  TqzSkinColor* shadow = FPainterInfo ? FPainterInfo->ColorProperty(cpFormTextShadowColor) : nullptr;
  FShadowColor = shadow ? shadow->GetValue() : clBtnShadow;

  // The order matters: CalculateMargins sets FBorders[1], which CalculateCaption divides among
  // icon, text and buttons.
  CalculateMargins();
  CalculateCaption();
  CalculateScrollBars();
  CalculateButtonStates();
}

void TqzSkinFormNonClientAreaInfo::CalculateScrollBars() {
  // Screen coordinates become window coordinates. The bars are then laid just outside the client
  // area, below it and to its right, in the room that ClientFor left for them.
  const TRect client = Rect(FInfo.rcClient.Left - FInfo.rcWindow.Left, FInfo.rcClient.Top - FInfo.rcWindow.Top,
                            FInfo.rcClient.Right - FInfo.rcWindow.Left, FInfo.rcClient.Bottom - FInfo.rcWindow.Top);
  const Integer cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  const bool horizontal = (FInfo.dwStyle & WS_HSCROLL) != 0, vertical = (FInfo.dwStyle & WS_VSCROLL) != 0;
  FScrollBars[0] = horizontal ? Rect(client.Left, client.Bottom, client.Right, client.Bottom + cy) : Rect(0, 0, 0, 0);
  FScrollBars[1] = vertical ? Rect(client.Right, client.Top, client.Right + cx, client.Bottom) : Rect(0, 0, 0, 0);
  FSizeBox = horizontal && vertical ? Rect(client.Right, client.Bottom, client.Right + cx, client.Bottom + cy)
                                    : Rect(0, 0, 0, 0);
  TqzSkinLookAndFeelPainter* painter = FController->ActivePainter();
  for (Integer bar = 0; bar < 2; ++bar) {
    for (TRect& part : FScrollParts[bar]) part = Rect(0, 0, 0, 0);
    FScrollEnabled[bar] = false;
    const TRect r = FScrollBars[bar];
    if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
    const bool isHorizontal = bar == 0;
    SCROLLINFO si;
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    GetScrollInfo(FController->Handle(), isHorizontal ? SB_HORZ : SB_VERT, &si);
    // While a thumb is dragged, the tracked position replaces the window's own, so the thumb is
    // laid out where the drag has it. A negative value means there is nothing to replace.
    if (FScrollTrackPos[bar] >= 0) si.nPos = FScrollTrackPos[bar];
    FScrollRanges[bar] = {si.nMin, si.nMax, static_cast<Integer>(si.nPage)};
    const Integer length = isHorizontal ? r.Width() : r.Height();
    // Arrows are square until the bar is too short for two of them: a bar 20 long and 17 thick
    // gets arrows of 10 and no track.
    const Integer arrow = std::min(isHorizontal ? r.Height() : r.Width(), length / 2);
    // Along the bar: positions from its start.
    const auto along = [&](Integer From, Integer To) {
      return isHorizontal ? Rect(r.Left + From, r.Top, r.Left + To, r.Bottom)
                          : Rect(r.Left, r.Top + From, r.Right, r.Top + To);
    };
    FScrollParts[bar][sbpLineUp] = along(0, arrow);
    FScrollParts[bar][sbpLineDown] = along(length - arrow, length);
    const Integer range = si.nMax - si.nMin + 1, track = length - 2 * arrow;
    // A page that covers the whole range leaves nothing to scroll. Such a bar keeps its arrows and
    // one undivided track, stored as sbpPageUp, but has no thumb.
    FScrollEnabled[bar] = range > 0 && static_cast<Integer>(si.nPage) < range;
    if (track <= 0) continue;
    if (!FScrollEnabled[bar]) {
      FScrollParts[bar][sbpPageUp] = along(arrow, length - arrow);
      continue;
    }
    const Integer minThumb = painter ? painter->ScrollBarMinThumbExtent(!isHorizontal) : arrow;
    // The thumb takes the page's share of the track, but no less than the minimum and no more than
    // the track. Take a bar of 200 with arrows of 17, range 0 to 99, page 25 and a small minimum:
    // the track is 166 and the thumb 166 * 25 / 100 = 41.
    const Integer thumb = std::min(track, std::max<Integer>(minThumb, track * static_cast<Integer>(si.nPage) / range));
    const Integer travel = std::max<Integer>(range - static_cast<Integer>(si.nPage), 1);
    // The position is scaled to the room the thumb can move in. Continuing the example, position
    // 30 of a travel of 75 gives 17 + 125 * 30 / 75 = 67, so the thumb covers 67 to 108. The clamp
    // keeps it on the track when the position lies outside the range.
    const Integer at = arrow + (track - thumb) * std::clamp(si.nPos - si.nMin, 0, travel) / travel;
    FScrollParts[bar][sbpPageUp] = along(arrow, at);
    FScrollParts[bar][sbpThumbnail] = along(at, at + thumb);
    FScrollParts[bar][sbpPageDown] = along(at + thumb, length - arrow);
  }
}

bool TqzSkinFormNonClientAreaInfo::AlphaBlended() const {
  auto* form = dynamic_cast<TCustomForm*>(FController->Control());
  return form && form->GetAlphaBlend();
}

// While a part is held down no other part shows hot, even with the pointer over it.
TkvButtonState TqzSkinFormNonClientAreaInfo::ScrollPartState(Integer Bar, Integer Part) const {
  if (!FScrollEnabled[Bar]) return kvbsDisabled;
  if (FPressedScrollPart != sbpNone) return Bar == FPressedScrollBar && Part == FPressedScrollPart ? kvbsPressed : kvbsNormal;
  return Bar == FHotScrollBar && Part == FHotScrollPart ? kvbsHot : kvbsNormal;
}

bool TqzSkinFormNonClientAreaInfo::SetHotScrollPart(Integer Bar, TkvScrollBarPart Part) {
  // Part is tested first for a reason: ScrollPartAt leaves Bar at 2 when it finds nothing, and
  // that must not index FScrollEnabled. The next line then sets Bar to 0, so that two "nothing
  // hot" states compare equal and cause no repaint.
  if (Part != sbpNone && !FScrollEnabled[Bar]) Part = sbpNone;
  if (Part == sbpNone) Bar = 0;
  const bool changed = Part != FHotScrollPart || Bar != FHotScrollBar;
  FHotScrollBar = Bar;
  FHotScrollPart = Part;
  return changed;
}

// The inverse of the thumb placement in CalculateScrollBars. Along is where the thumb begins,
// measured from the start of the bar.
Integer TqzSkinFormNonClientAreaInfo::ScrollPosFromThumb(Integer Bar, Integer Along) const {
  const TScrollRange& range = FScrollRanges[Bar];
  const bool isHorizontal = Bar == 0;
  const TRect& bar = FScrollBars[Bar];
  const auto extent = [&](const TRect& R) { return isHorizontal ? R.Width() : R.Height(); };
  const Integer arrow = extent(FScrollParts[Bar][sbpLineUp]);
  const Integer room = extent(bar) - 2 * arrow - extent(FScrollParts[Bar][sbpThumbnail]);
  const Integer travel = std::max<Integer>(range.Max - range.Min + 1 - range.Page, 0);
  // With no room to move or nothing to scroll, the lowest position is the answer; this also keeps
  // the division below from dividing by zero.
  if (room <= 0 || travel == 0) return range.Min;
  const Integer offset = std::clamp(Along - arrow, 0, room);
  // Half of room is added to round to the nearest position, and the product is taken in 64 bits so
  // that a long range cannot overflow it. With room 125 and travel 75, a thumb at 67 past an arrow
  // of 17 has offset 50: (3750 + 62) / 125 = 30.
  return range.Min + static_cast<Integer>((static_cast<int64_t>(offset) * travel + room / 2) / room);
}

// On a hit Bar is the bar's index, 0 for horizontal and 1 for vertical; on a miss it is left at 2,
// which is no valid index.
TkvScrollBarPart TqzSkinFormNonClientAreaInfo::ScrollPartAt(const TPoint& P, Integer& Bar) const {
  for (Bar = 0; Bar < 2; ++Bar)
    for (Integer part = sbpLineUp; part <= sbpPageDown; ++part)
      if (In(FScrollParts[Bar][part], P)) return static_cast<TkvScrollBarPart>(part);
  return sbpNone;
}

void TqzSkinFormNonClientAreaInfo::CalculateMargins() {
  FMargins = Rect(0, 0, 0, 0);
  const Integer edge = GetSystemMetrics(SM_CYEDGE);
  if (!SystemFrame() && HasBorder()) {
    if (FPainterInfo) FMargins = FPainterInfo->FormFrameSize(FrameIndex());
    // The caption height added below for a tool window does not include FFrameSize.cy, unlike that
    // of an ordinary skinned window, so it is added here.
    if (IsToolWindow()) FMargins.Top += FFrameSize.cy;
  }
  if (HasCaption()) {
    if (SystemFrame() || IsToolWindow()) {
      FMargins.Top += GetSystemMetrics(IsToolWindow() ? SM_CYSMCAPTION : SM_CYCAPTION);
    } else {
      // Room for the taller of icon and text, with an edge above and below. An icon of 16, text of
      // 15, an edge of 2 and a frame of 4 give 16 + 4 + 4 = 24.
      FMargins.Top += std::max<Integer>(GetSystemMetrics(SM_CYSMICON), FCaptionTextHeight) + 2 * edge + FFrameSize.cy;
    }
  }
  if (SystemFrame() && HasBorder()) {
    const Integer bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
    FMargins = Rect(FMargins.Left + bx, FMargins.Top + by, FMargins.Right + bx, FMargins.Bottom + by);
  }
  const Integer w = FWindowRect.Right, h = FWindowRect.Bottom;
  // FBorders runs left, top, right, bottom. The side slices fill only the height between top and
  // bottom, so the four do not overlap at the corners.
  FBorders[1] = Rect(0, 0, w, FMargins.Top);
  if (IsMaximized() && !SystemFrame() && HasSizingFrame()) {
    // A maximized sizing window hangs over the screen's edge by the system's frame width. The
    // caption slice moves down by the part of it the skin's own frame does not cover: 8 - 4 = 4,
    // for instance.
    const Integer shift = GetSystemMetrics(SM_CYFRAME) - FFrameSize.cy;
    FBorders[1] = Rect(0, shift, w, FMargins.Top + shift);
  }
  FBorders[3] = Rect(0, h - FMargins.Bottom, w, h);
  FBorders[0] = Rect(0, FBorders[1].Bottom, FMargins.Left, FBorders[3].Top);
  FBorders[2] = Rect(w - FMargins.Right, FBorders[1].Bottom, w, FBorders[3].Top);
}

void TqzSkinFormNonClientAreaInfo::CalculateCaption() {
  for (TRect& r : FButtonRects) r = Rect(0, 0, 0, 0);
  FCaptionTextRect = Rect(0, 0, 0, 0);
  // The rectangles were cleared first, so a window without a caption keeps no button or text area
  // from an earlier layout.
  if (!HasCaption()) return;
  const Integer edge = GetSystemMetrics(SM_CYEDGE);
  const bool maximizedFrame = IsMaximized() && HasSizingFrame() && !SystemFrame();
  TRect band = FBorders[1];
  band.Top += IsToolWindow() ? 2 : 1;
  const Integer inset = maximizedFrame ? GetSystemMetrics(SM_CXFRAME) : FFrameSize.cx;
  band = Rect(band.Left + inset, band.Top + edge, band.Right - inset, band.Bottom - edge);
  if (HasSizingFrame()) {
    if (IsMaximized())
      band.Top += FFrameSize.cy;
    else if (SystemFrame())
      band.Top += GetSystemMetrics(SM_CYFRAME) - 4;
  }

  Integer textLeft = band.Left + 7;
  if (FButtons.Contains(fbIcon)) {
    const Integer size = IsToolWindow() ? GetSystemMetrics(SM_CYSMCAPTION) - 2 * edge : GetSystemMetrics(SM_CYSMICON);
    const Integer top = band.Top + (band.Height() - size) / 2;
    FButtonRects[fbIcon] = Bounds(band.Left, top, size, size);
    textLeft = FButtonRects[fbIcon].Right + 5;
  }

  TqzSkinElement* caption = FPainterInfo ? FPainterInfo->FormFrame(FrameIndex(), 1) : nullptr;
  const TRect offset = caption ? caption->GetContentOffset()->RectRef() : Rect(0, 0, 0, 0);
  const Integer topMargin =
      SystemFrame() && HasSizingFrame() ? GetSystemMetrics(SM_CYFRAME) : offset.Top;
  // Buttons are squares as high as the caption slice less its top and bottom offsets; the lower
  // bound of 0 stops large offsets from turning them inside out.
  const Integer size = std::max<Integer>(FBorders[1].Height() - topMargin - offset.Bottom, 0);
  const Integer top = FBorders[1].Top + topMargin;
  // Right to left; a minimized window's restore button takes the minimize button's place.
  const TqzSkinFormButton order[] = {fbClose, IsMinimized() ? fbMaximize : fbRestore,
                                     IsMinimized() ? fbRestore : fbMaximize, fbMinimize, fbHelp};
  Integer right = band.Right;
  Integer leftmost = band.Right;
  for (TqzSkinFormButton button : order) {
    if (!FButtons.Contains(button) || FButtonRects[button].Right > 0) continue;
    // Each button ends 2 pixels left of the one before. With size 22 and a band ending at 300, the
    // first covers 278 to 300 and the second 254 to 276.
    FButtonRects[button] = Rect(right - size, top, right, top + size);
    leftmost = right - size;
    right = leftmost - 2;
  }
  // The text stops 5 pixels short of the leftmost button, or of the band's end when there is none,
  // and shrinks to zero width when the caption is too narrow.
  FCaptionTextRect = Rect(textLeft, band.Top, std::max(textLeft, leftmost - 5), band.Bottom);
}

// The result tells the mouse handlers whether a repaint is due. The tests go by precedence: an
// inactive window overrides everything, then a missing minimize or maximize style, then the mouse.
// A button held down shows pressed only while the pointer is over it; any other button under the
// pointer stays normal meanwhile.
bool TqzSkinFormNonClientAreaInfo::CalculateButtonStates() {
  bool changed = false;
  const DWORD style = FInfo.dwStyle;
  for (Integer b = 0; b < kqzSkinFormButtonCount; ++b) {
    TqzSkinElementState state = esNormal;
    if (!FActive)
      state = esActiveDisabled;
    else if ((b == fbMinimize && !(style & WS_MINIMIZEBOX)) || (b == fbMaximize && !(style & WS_MAXIMIZEBOX)))
      state = esDisabled;
    else if (b == FHotButton)
      state = FPressedButton == kqzNoButton ? esHot : (FPressedButton == b ? esPressed : esNormal);
    changed = changed || state != FButtonStates[b];
    FButtonStates[b] = state;
  }
  return changed;
}

Integer TqzSkinFormNonClientAreaInfo::ButtonAt(const TPoint& P) const {
  for (Integer b = 0; b < kqzSkinFormButtonCount; ++b)
    if (FButtons.Contains(static_cast<TqzSkinFormButton>(b)) && In(FButtonRects[b], P)) return b;
  return kqzNoButton;
}

// P is in window coordinates. The sizing edges are tested before the caption, so the outermost
// pixels resize the window even where a button reaches them.
LRESULT TqzSkinFormNonClientAreaInfo::HitTest(const TPoint& P) const {
  if (!In(FWindowRect, P)) return HTNOWHERE;
  const Integer w = FWindowRect.Right, h = FWindowRect.Bottom;
  if (HasSizingFrame() && !IsMaximized() && !IsMinimized()) {
    const TSize t = SystemFrame() ? FFrameSize : TSize{2, 2};
    const bool left = P.X < t.cx, right = P.X >= w - t.cx, top = P.Y < t.cy, bottom = P.Y >= h - t.cy;
    const bool inTopMargin = P.Y < FMargins.Top;
    // The top corners reach down the full top margin, not just the thin edge: with a margin of 30,
    // a point at 0,20 still sizes diagonally.
    if (left && inTopMargin) return HTTOPLEFT;
    if (right && inTopMargin) return HTTOPRIGHT;
    if (left && bottom) return HTBOTTOMLEFT;
    if (right && bottom) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (top) return HTTOP;
    if (right) return HTRIGHT;
    if (bottom) return HTBOTTOM;
  }
  if (In(FBorders[1], P)) {
    switch (ButtonAt(P)) {
      case fbIcon: return HTSYSMENU;
      case fbHelp: return HTHELP;
      case fbMinimize: return HTMINBUTTON;
      case fbMaximize: return HTMAXBUTTON;
      // The restore button answers as the button whose place it took.
      case fbRestore: return IsMinimized() ? HTMINBUTTON : HTMAXBUTTON;
      case fbClose: return HTCLOSE;
      default: return HTCAPTION;
    }
  }
  if (In(FScrollBars[0], P)) return HTHSCROLL;
  if (In(FScrollBars[1], P)) return HTVSCROLL;
  if (In(FSizeBox, P)) return HasSizingFrame() ? HTBOTTOMRIGHT : HTBORDER;
  // The other borders and the client area end here too; WMNCHitTest tells them apart.
  return HTNOWHERE;
}

// R is the proposed window rectangle, and the result is in the same coordinates. Margins and style
// come from the last Calculate, so WMNCCalcSize recalculates before calling this.
TRect TqzSkinFormNonClientAreaInfo::ClientFor(const TRect& R) const {
  TRect m = FMargins;
  if (IsMaximized() && HasSizingFrame()) {
    const Integer dx = GetSystemMetrics(SM_CXFRAME) - FFrameSize.cx, dy = GetSystemMetrics(SM_CYFRAME) - FFrameSize.cy;
    m = Rect(m.Left + dx, m.Top + dy, m.Right + dx, m.Bottom);
  }
  // When maximized with a sizing frame, the system's frame width stands in for the right margin
  // and is not added to it; the bar's width then comes on top.
  if (FInfo.dwStyle & WS_VSCROLL)
    m.Right = (IsMaximized() && HasSizingFrame() ? GetSystemMetrics(SM_CXFRAME) : m.Right) +
              GetSystemMetrics(SM_CXVSCROLL);
  if (FInfo.dwStyle & WS_HSCROLL)
    m.Bottom = (IsMaximized() && HasSizingFrame() ? FFrameSize.cy : m.Bottom) + GetSystemMetrics(SM_CYHSCROLL);
  // A window smaller than its frame gets an empty client area, never an inverted one.
  const Integer left = std::min(R.Left + m.Left, R.Right), top = std::min(R.Top + m.Top, R.Bottom);
  // For R from 100 to 110 with margins of 8 on both sides, left is 108 and the right edge, which
  // would be 102, is raised to 108.
  return Rect(left, top, std::max(left, R.Right - m.Right), std::max(top, R.Bottom - m.Bottom));
}
