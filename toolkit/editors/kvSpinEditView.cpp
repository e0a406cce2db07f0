// The spin buttons' layout (all placed at once, by SpinButtons.Position) and their painting:
// arrows, the shared frame lines of the flat styles, the theme's spin parts and the delimiter.

#include <algorithm>

#include "gdi/UxTheme.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Math.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvSpinEdit.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"

// Places the spin buttons, then paints them from the rectangles, theme parts and delimiter line
// stored in the view info. PlaceAll cuts the buttons out of the editor's area, and StretchButtons
// later aligns and clips them and derives the delimiter from their final edges. The button index
// carries meaning in both halves: even steps down or left, odd up or right, and 2 and 3 are the
// optional fast pair. The delimiter's two points being equal means that there is no line.
TAVREN_CLASS_IMPL(TkvSpinEditViewData)
TAVREN_CLASS_IMPL(TkvSpinEditViewInfo)

namespace {

bool IsEmptySpinRect(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

// Rectangles that do not overlap give the zero rectangle, never one with negative width or height.
TRect Clipped(const TRect& R, const TRect& By) {
  TRect result(std::max(R.Left, By.Left), std::max(R.Top, By.Top), std::min(R.Right, By.Right),
               std::min(R.Bottom, By.Bottom));
  return IsEmptySpinRect(result) ? TRect() : result;
}

bool IsActive(const TkvEditButtonViewInfo* Button) {
  return Button->State == ebsPressed || Button->State == ebsSelected;
}

}  // namespace

// ---- Layout ----------------------------------------------------------------------------------

TkvSpinEditButtonsPosition TkvSpinEditViewData::Position() {
  return static_cast<TkvCustomSpinEditProperties*>(Properties)->GetSpinButtons()->GetPosition();
}

void TkvSpinEditViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& ABounds, const TPoint& P, Integer Button,
                                          TShiftState Shift, TkvCustomEditViewInfo* ViewInfo, bool IsMouseEvent) {
  TkvCustomTextEditViewData::ComputeViewInfo(Canvas, ABounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  HTHEME theme = NativeStyle ? ObtainTheme(totSpin) : nullptr;
  const bool vertical = Position() == sbpVert;
  for (auto& info : ViewInfo->Buttons) {
    // Without a theme the native fields are cleared, so none keep a part or state from an earlier
    // computation.
    if (!theme) {
      info->NativePart = info->NativeState = 0;
      info->PartiallyTransparent = false;
      continue;
    }
    // The part is looked up by button index: the stacked pair uses the vertical spin parts 2 and
    // 1, while the fast pair keeps the horizontal parts 4 and 3 in every layout. The state table
    // follows the order of State: disabled, normal, pressed, hot.
    const Integer kParts[] = {vertical ? 2 : 4, vertical ? 1 : 3, 4, 3};
    const Integer kStates[] = {4, 1, 3, 2};
    info->NativePart = kParts[std::clamp<Integer>(info->Index, 0, 3)];
    info->NativeState = kStates[info->State];
    info->PartiallyTransparent = UxIsThemeBackgroundPartiallyTransparent(theme, info->NativePart, info->NativeState);
  }
}

void TkvSpinEditViewData::FillButtonViewInfo(TkvCanvas* Canvas, TkvCustomEditViewInfo* ViewInfo,
                                             TkvEditButton* Button, Integer Index, TRect& R) {
  TkvCustomTextEditViewData::FillButtonViewInfo(Canvas, ViewInfo, Button, Index, R);
  TkvEditButtonViewInfo* info = ViewInfo->Buttons[Index].get();
  // Must agree with PlaceAll, which puts buttons 0 and 2 at the left end in this layout.
  if (Position() == sbpHorzLeftRight && info->Index % 2 == 0) info->LeftAlignment = true;
}

void TkvSpinEditViewData::PlaceButton(TkvCanvas* Canvas, TkvCustomEditViewInfo* ViewInfo, Integer Index, TRect& R) {
  // The framework asks from the last button down: all are placed at its first question.
  if (Index != ViewInfo->ButtonCount() - 1) return;
  // R is passed on by reference and shrinks by the width of every button placed, so it comes back
  // as the space left beside them.
  PlaceAll(Canvas, static_cast<TkvSpinEditViewInfo*>(ViewInfo), R);
}

void TkvSpinEditViewData::PlaceAll(TkvCanvas* Canvas, TkvSpinEditViewInfo* ViewInfo, TRect& Area) {
  const Integer count = ViewInfo->ButtonCount();
  const TkvSpinEditButtonsPosition position = Position();
  ViewInfo->ButtonsPosition = position;
  // Cleared before the early return, so an empty area or a lone button leaves empty rectangles
  // instead of old ones.
  for (auto& info : ViewInfo->Buttons) info->Bounds = info->VisibleBounds = TRect();
  if (IsEmptySpinRect(Area) || count < 2) return;
  auto button = [&](Integer Number) { return ViewInfo->Buttons[Number].get(); };
  const Integer w = EditButtonWidth(Canvas, button(count - 1));
  ViewInfo->ArrowSize = ArrowSize(TSize{w + 2, Area.Height() / 2 + 2}, adUp).cy;
  TkvCustomLookAndFeelPainter* painter = GetEditStyle()->GetLookAndFeel()->GetSkinPainter();
  Integer horzWidth, fastWidth;
  if (painter) {
    // For an extent of 17 and an ArrowSize of 3 the step buttons are 8 + 3 = 11 wide, and the fast
    // ones 1 + 33 / 2 = 17.
    const Integer extent = painter->EditButtonExtent().cy;
    horzWidth = extent / 2 + ViewInfo->ArrowSize;
    fastWidth = (extent & 1) + horzWidth * 3 / 2;
  } else {
    horzWidth = NativeStyle ? NativeHorzButtonWidth(Canvas, ViewInfo) : 4 * ViewInfo->ArrowSize - 3;
    fastWidth = MulDiv(horzWidth, 3, 2);
  }
  bool customDrawn = false;
  // A call with no button and index 0 only asks whether a handler draws the buttons itself. The
  // one-pixel gap is reserved for native buttons that no handler claims.
  ViewInfo->OnDrawButton(ViewInfo, nullptr, 0, customDrawn);
  FDelimiter = NativeStyle && !customDrawn ? 1 : 0;
  // Under composition the themed buttons that do not reach the bottom end a pixel above it.
  const Integer raised = NativeStyle && DwmCompositionEnabled() ? 1 : 0;
  // Each call cuts a button off the right end of Area, so the order of the calls is the order on
  // screen from right to left.
  auto takeRight = [&](Integer Number, Integer Width, Integer Lift) {
    button(Number)->Bounds = TRect(Area.Right - Width, Area.Top, Area.Right, Area.Bottom - Lift);
    Area.Right -= Width;
  };
  auto takeLeft = [&](Integer Number, Integer Width) {
    button(Number)->Bounds = TRect(Area.Left, Area.Top, Area.Left + Width, Area.Bottom - raised);
    Area.Left += Width;
  };
  // From left to right this gives 2, 0, 1, 3 for the buttons on the right, 2, then 1 above 0, then
  // 3 for the vertical layout, and 2, 0, text, 1, 3 when they are split between both ends.
  const bool fast = count == 4;
  if (fast) takeRight(3, fastWidth, raised);
  if (position == sbpVert) {
    // The lower button takes the odd pixel: a height of 20 with a delimiter of 1 gives 9 for up, 1
    // for the gap and 10 for down.
    const Integer upHeight = (Area.Height() - FDelimiter) / 2;
    button(1)->Bounds = TRect(Area.Right - w, Area.Top, Area.Right, Area.Top + upHeight);
    button(0)->Bounds = TRect(Area.Right - w, Area.Top + upHeight + FDelimiter, Area.Right, Area.Bottom);
    Area.Right -= w;
  } else {
    takeRight(1, horzWidth, raised);
    Area.Right -= FDelimiter;
    if (position == sbpHorzRight) {
      takeRight(0, horzWidth, 0);
    } else {
      if (fast) takeLeft(2, fastWidth);
      takeLeft(0, horzWidth);
    }
  }
  // In the split layout button 2 already stands at the left end, so taking it here would place it
  // twice.
  if (fast && position != sbpHorzLeftRight) takeRight(2, fastWidth, raised);
  for (auto& info : ViewInfo->Buttons) info->VisibleBounds = info->Bounds;
}

Integer TkvSpinEditViewData::NativeHorzButtonWidth(TkvCanvas* Canvas, TkvSpinEditViewInfo* ViewInfo) {
  // Half the height of one line of text in the editor's font, whatever the editor's own height.
  TSize offsets;
  GetContentOffsetSize(offsets);
  Canvas->AssignFont(GetEditStyle()->GetEffectiveFont());
  TRect border, client;
  GetBorderExtent(border);
  GetClientExtent(Canvas, ViewInfo, client);
  const Integer height = offsets.cy + Canvas->TextHeightOf("Zg") + border.Top + border.Bottom - client.Top -
                         client.Bottom - 1;
  // Half is rounded up, so a height of 17 gives 9. The lower limit of zero keeps large client
  // extents from producing a negative width, which would make Area grow.
  return std::max<Integer>(0, (height + 1) / 2);
}

void TkvSpinEditViewData::StretchButtons(TkvCustomEditViewInfo* ViewInfo, Integer Total, Integer Remaining) {
  TkvCustomTextEditViewData::StretchButtons(ViewInfo, Total, Remaining);
  auto* info = static_cast<TkvSpinEditViewInfo*>(ViewInfo);
  // Reset first, because the early returns below must leave no line from the previous layout.
  info->DelimiterFrom = info->DelimiterTo = TPoint();
  if (info->ButtonCount() < 2) return;
  TkvEditButtonViewInfo* down = info->Buttons[0].get();
  TkvEditButtonViewInfo* up = info->Buttons[1].get();
  const TkvSpinEditButtonsPosition position = Position();
  if (position == sbpVert) {
    // Button 0 is reported as fixed in width in this layout and takes the horizontal edges that
    // button 1 ended with, so the stacked pair stays aligned.
    down->Bounds.Left = up->Bounds.Left;
    down->Bounds.Right = up->Bounds.Right;
  }
  // Computed again after the bounds have changed; PlaceAll had set the visible part to the whole
  // button.
  for (auto& button : info->Buttons) button->VisibleBounds = Clipped(button->Bounds, Bounds);
  if (!NativeStyle || position == sbpHorzLeftRight) return;
  if (position == sbpVert) {
    // Bottom is exclusive, so it names the first row of the gap: an up button on rows 0 to 9 puts
    // the line on row 10. The right edge of button 0 serves the same way below.
    info->DelimiterFrom = TPoint(up->Bounds.Left, up->Bounds.Bottom);
    info->DelimiterTo = TPoint(up->Bounds.Right, up->Bounds.Bottom);
  } else {
    info->DelimiterFrom = TPoint(down->Bounds.Right, down->Bounds.Top);
    info->DelimiterTo = TPoint(down->Bounds.Right, down->Bounds.Bottom);
  }
}

bool TkvSpinEditViewData::IsButtonFixedWidth(Integer Index) { return Index == 0 && Position() == sbpVert; }

// ---- Painting --------------------------------------------------------------------------------

void TkvSpinEditViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  TkvCustomTextEditViewInfo::CopyFrom(Other);
  auto* other = dynamic_cast<TkvSpinEditViewInfo*>(Other);
  // A source of another kind has no spin fields to give, so the ones here stay as they are.
  if (!other) return;
  ArrowSize = other->ArrowSize;
  ButtonsPosition = other->ButtonsPosition;
  DelimiterFrom = other->DelimiterFrom;
  DelimiterTo = other->DelimiterTo;
}

void TkvSpinEditViewInfo::MoveBy(Integer DX, Integer DY) {
  TkvCustomTextEditViewInfo::MoveBy(DX, DY);
  if (DelimiterFrom == DelimiterTo) return;
  // Both ends move by the same amount, so the line keeps its length and direction and still lies
  // beside the moved buttons.
  DelimiterFrom = TPoint(DelimiterFrom.X + DX, DelimiterFrom.Y + DY);
  DelimiterTo = TPoint(DelimiterTo.X + DX, DelimiterTo.Y + DY);
}

void TkvSpinEditViewInfo::PaintContent(TkvCanvas* Canvas) {
  // The inherited content goes first, so the delimiter is filled over it.
  TkvCustomTextEditViewInfo::PaintContent(Canvas);
  if (DelimiterFrom == DelimiterTo) return;
  // One pixel wide, along the line, within the border.
  const bool vertical = DelimiterFrom.X == DelimiterTo.X;
  const TRect line = vertical ? TRect(DelimiterFrom.X, DelimiterFrom.Y, DelimiterFrom.X + 1, DelimiterTo.Y)
                              : TRect(DelimiterFrom.X, DelimiterFrom.Y, DelimiterTo.X, DelimiterFrom.Y + 1);
  const TRect clipped = Clipped(line, BorderRect);
  if (!IsEmptySpinRect(clipped)) FillRectColor(Canvas, clipped, BackgroundColor);
}

// Picks the sides framed in the shadow colour: 1 is left, 2 top, 4 right and 8 bottom. A side
// shared with a neighbour is left to one of the two buttons, so the line is not doubled. In the
// vertical layout with fast buttons, for example, button 0 gets kind C, right and bottom, because
// button 2 frames its left and button 1 its top. An unknown index or position gets all four sides.
Integer TkvSpinEditViewInfo::FlatFrameEdges(const TkvEditButtonViewInfo* Button) const {
  constexpr Integer A = 1 | 2 | 8, B = 2 | 4 | 8, C = 4 | 8, D = 1 | 4 | 8, E = 1 | 2 | 4 | 8;
  const bool fast = ButtonCount() == 4;
  if (Button->Index < 0 || Button->Index > 3) return E;
  switch (ButtonsPosition) {
    case sbpHorzLeftRight: {
      const Integer kinds[] = {E, E, A, B};
      return kinds[Button->Index];
    }
    case sbpHorzRight: {
      const Integer kinds[] = {fast ? B : E, B, E, B};
      return kinds[Button->Index];
    }
    case sbpVert: {
      const Integer kinds[] = {fast ? C : D, fast ? B : E, E, B};
      return kinds[Button->Index];
    }
  }
  return E;
}

void TkvSpinEditViewInfo::DrawHotFlatButtonBorder(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button,
                                                  TColor& Background, TColor& TextColor, TRect& Content, TRect& R) {
  // Indexed by State in the order disabled, normal, pressed, hot.
  const TColor kFaces[] = {clBtnFace, clBtnFace, clBtnText, clBtnShadow};
  Background = Button->Transparent ? BackgroundColor : kFaces[Button->State];
  const Integer edges = FlatFrameEdges(Button);
  // Each side once: the frame kind's in the shadow colour, the others in the face colour.
  for (Integer edge : {1, 2, 4, 8}) {
    // A fresh copy for each side keeps all four measured from the same outer rectangle. R is then
    // inset by one pixel all round, whichever sides were in shadow.
    TRect side = R;
    DrawFrameEdges(Canvas, side, edge, (edges & edge) ? clBtnShadow : Background);
  }
  R = TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
  TextColor = clBtnText;
  // The pressed face is itself clBtnText, so text in that colour would vanish on it. A transparent
  // hot button has no dark face behind it and uses the shadow colour instead.
  if (IsActive(Button)) TextColor = Button->Transparent && Button->State == ebsSelected ? clBtnShadow : clBtnHighlight;
  Content = R;
}

void TkvSpinEditViewInfo::DrawNativeButtonFrame(TkvCanvas*, TkvEditButtonViewInfo*, TColor& Background,
                                                TColor& TextColor, TRect& Content, TRect& R) {
  Background = BackgroundColor;
  TextColor = clBtnText;
  // The theme's part shows its own arrow; only a custom-drawn button gets the content.
  bool claimed = false;
  // The same question as in PlaceAll, so the space reserved and the content drawn follow the same
  // answer.
  if (ButtonCount() > 0) OnDrawButton(this, nullptr, 0, claimed);
  Content = claimed ? R : TRect();
}

void TkvSpinEditViewInfo::DrawUltraFlatButtonBorder(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button,
                                                    TColor& Background, TColor& TextColor, TRect& Content,
                                                    TRect& R, bool Office11) {
  if (!IsActive(Button)) {
    TkvCustomTextEditViewInfo::DrawUltraFlatButtonBorder(Canvas, Button, Background, TextColor, Content, R, Office11);
    return;
  }
  TextColor = clBtnText;
  Background = Button->Transparent ? BackgroundColor : FlatButtonStateColor(Button->State == ebsPressed, Office11);
  // The state colour on every side that is not the editor's own border line.
  Integer edges = 0;
  if (R.Left > BorderRect.Left) edges |= 1;
  if (R.Top > BorderRect.Top) edges |= 2;
  if (R.Right < BorderRect.Right) edges |= 4;
  if (R.Bottom < BorderRect.Bottom) edges |= 8;
  const bool bordered = Inplace ? (PaintOptions & 4) != 0 : BorderStyle != cbsNone;
  // Without a border there is no line to share, so the button is framed on all sides. With one, a
  // button that touches the border at the top, right and bottom gets only its left side.
  if (!bordered) edges = 1 | 2 | 4 | 8;
  DrawFrameEdges(Canvas, R, edges, EditHighlightColor(Office11));
  Content = R;
}

void TkvSpinEditViewInfo::DrawNativeButtonBackground(TkvCanvas* Canvas, TkvEditButtonViewInfo* Button,
                                                     const TRect& R) {
  // Part and state were chosen in ComputeViewInfo; when no theme is available nothing is drawn.
  if (HTHEME theme = ObtainTheme(totSpin))
    UxDrawThemeBackground(theme, Canvas->DCHandle(), Button->NativePart, Button->NativeState, &R, nullptr);
}

void TkvSpinEditViewInfo::DrawButtonContent(TkvCanvas* Canvas, Integer Index, const TRect& R, TColor TextColor,
                                            TColor, bool Offset) {
  TkvEditButtonViewInfo* button = Buttons[Index].get();
  const bool vertical = ButtonsPosition == sbpVert;
  const bool fast = button->Index >= 2;
  const bool down = button->Index % 2 == 0;
  if (Painter) {
    // In the order of State, like the theme's state table in ComputeViewInfo.
    const TkvButtonState kStates[] = {kvbsDisabled, kvbsNormal, kvbsPressed, kvbsHot};
    const Integer glyph = vertical ? (down ? 5 : 4) : (down ? 6 : 7);
    Painter->PaintEditButton(Canvas, R, glyph, kStates[button->State]);
    return;
  }
  TkvArrowDirection direction = down ? adLeft : adRight;
  // Only the stacked pair points up and down. The fast buttons stand beside it and keep their left
  // and right arrows.
  if (vertical && !fast) direction = down ? adDown : adUp;
  Canvas->PushClip();
  // Arrows shifted by a pixel must not spill over the button's edge. The clip is pushed before and
  // popped after, so later painting is not confined to R.
  Canvas->ClipToRect(R);
  const bool pressed = button->State == ebsPressed;
  if (button->State == ebsDisabled) {
    // Embossed: the highlight one pixel right and down, the shadow over it.
    DrawArrows(Canvas, ArrowSize, R, direction, fast, true, clBtnHighlight);
    DrawArrows(Canvas, ArrowSize, R, direction, fast, false, clBtnShadow);
  } else {
    DrawArrows(Canvas, ArrowSize, R, direction, fast, pressed || Offset, TextColor);
  }
  Canvas->PopClip();
}
