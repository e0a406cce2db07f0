// The progress bar's layout: its rectangles from the position, the peak held, the moving block,
// and the animation that moves it.

#include <algorithm>
#include <climits>
#include <cmath>

#include "rtl/SysUtils.h"
#include "user/Rects.h"
#include "toolkit/editors/kvProgressBar.h"
#include "toolkit/foundation/qzThemeManager.h"

namespace {

// Milliseconds between two animation steps. Speed changes the length of a step, not this interval.
constexpr Integer kAnimationInterval = 30;
// Pixels kept between the animation offset and the edges: the cycle path runs this far beyond
// them, the other path turns this far inside.
constexpr Integer kHalfBlock = 25;

// Pixels of Extent that Share covers, truncated toward zero.
Integer PixelsOf(Integer Extent, double Share) { return static_cast<Integer>(std::trunc(Extent * Share)); }

}  // namespace

TAVREN_CLASS_IMPL(TkvCustomProgressBarViewInfo)
TAVREN_CLASS_IMPL(TkvCustomProgressBarViewData)

TClassOf<TkvCustomEditViewData> TkvCustomProgressBarProperties::GetViewDataClass() {
  return TkvCustomProgressBarViewData::ClassInfo();
}

TClassOf<TkvCustomEditViewInfo> TkvCustomProgressBarProperties::GetViewInfoClass() {
  // The view data methods cast their view info to this class with static_cast, so a descendant
  // that returns another class must derive it from this one.
  return TkvCustomProgressBarViewInfo::ClassInfo();
}

TClass TkvCustomProgressBarProperties::GetEditorClass() { return TkvProgressBar::ClassInfo(); }

// ---- View data ------------------------------------------------------------------------------

void TkvCustomProgressBarViewData::EditValueToDisplayText(const Variant& Value, String& Text) {
  Text = Properties->EditValueToDisplayText(Value, true);
}

void TkvCustomProgressBarViewData::LoadDisplayValue(TkvCanvas*, const Variant& Value,
                                                    TkvCustomEditViewInfo* ViewInfo) {
  // The position is converted and clamped here, before the layout uses it. With the range 10 to
  // 20, a value that cannot be read counts as 0 and is shown as 10.
  auto* info = static_cast<TkvCustomProgressBarViewInfo*>(ViewInfo);
  info->Position = BarProperties()->ClampViewPosition(TkvCustomProgressBarProperties::DisplayNumber(Value));
}

void TkvCustomProgressBarViewData::AssignToViewInfo(TkvCustomProgressBarViewInfo* ViewInfo) {
  // Path, marquee, orientation, style and speed go through setters because a change there can
  // restart the animation; the rest are plain fields. The restart delay may follow them, since it
  // is read later, when a run ends.
  TkvCustomProgressBarProperties* p = BarProperties();
  ViewInfo->SetAnimationPath(p->GetAnimationPath());
  ViewInfo->SetMarquee(p->GetMarquee());
  ViewInfo->SetOrientation(p->GetOrientation());
  ViewInfo->SetBarStyle(p->GetBarStyle());
  ViewInfo->SetAnimationSpeed(p->GetAnimationSpeed());
  ViewInfo->AnimationRestartDelay = p->GetAnimationRestartDelay();
  ViewInfo->BarBevelOuter = p->GetBarBevelOuter();
  // Colours are resolved here, so the view info holds RGB values even where the Properties name a
  // system colour.
  ViewInfo->BeginColor = ColorToRGB(p->GetBeginColor());
  ViewInfo->EndColor = ColorToRGB(p->GetEndColor());
  ViewInfo->BarBorderWidth = p->GetBorderWidth();
  ViewInfo->OverloadBeginColor = ColorToRGB(p->GetOverloadBeginColor());
  ViewInfo->OverloadEndColor = ColorToRGB(p->GetOverloadEndColor());
  ViewInfo->OverloadValue = p->GetOverloadValue();
  ViewInfo->PeakColor = ColorToRGB(p->GetPeakColor());
  ViewInfo->PeakSize = p->GetPeakSize();
  ViewInfo->ShowOverload = p->GetShowOverload();
  ViewInfo->ShowPeak = p->GetShowPeak();
  ViewInfo->ShowText = p->GetShowText();
  ViewInfo->ShowTextStyle = p->GetShowTextStyle();
  ViewInfo->SolidTextColor = p->GetSolidTextColor();
  ViewInfo->BarOwnText = p->GetText();
  ViewInfo->TextOrientation = p->GetTextOrientation();
  ViewInfo->Min = p->GetMinValue();
  ViewInfo->Max = p->GetMaxValue();
}

void TkvCustomProgressBarViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& ABounds, const TPoint& P,
                                                   Integer Button, TShiftState Shift, TkvCustomEditViewInfo* ViewInfo,
                                                   bool IsMouseEvent) {
  // Order matters below: the base fills the rectangles, the Properties are copied in, then the
  // geometry is worked out, and the text comes last because BarText reads the copied settings and
  // position.
  TkvCustomEditViewData::ComputeViewInfo(Canvas, ABounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  auto* info = static_cast<TkvCustomProgressBarViewInfo*>(ViewInfo);
  info->TextRect = info->ClientRect;
  info->TextFlags = TextFlags();
  // Bounds used for measuring are not a real place on screen. Going on would store rectangles of
  // that size, and could restart the animation and raise the peak.
  if (ABounds.Right == kvMeasuringBounds.Right || ABounds.Bottom == kvMeasuringBounds.Bottom) return;
  AssignToViewInfo(info);
  if (!Inplace) info->Transparent = Edit && Edit->GetTransparent();
  // The sample position must be set before ComputeLayout, which derives the bar's length from it.
  if (ShowsSample()) info->Position = 30;
  ComputeLayout(info, false);
  info->Text = info->BarText();
}

// Turns the position into rectangles. It first works out bar, overload and peak in locals, then
// compares them with those held, so that a position change too small to move a pixel leaves the
// view as it was. It also writes back to the Properties: the peak reached and the two change
// flags.
void TkvCustomProgressBarViewData::ComputeLayout(TkvCustomProgressBarViewInfo* Info, bool Full) {
  TkvCustomProgressBarProperties* p = BarProperties();
  const bool horizontal = Info->GetOrientation() == kvorHorizontal;
  const bool marquee = Info->GetMarquee();
  const Integer border = Info->BarBorderWidth;
  // The peak held: the Properties keep the highest position reached.
  Info->PeakPosition = std::max(Info->Position, std::min(Info->Max, std::max(Info->Min, p->GetPeakValue())));
  // Feeds the peak back so that the next layout starts from it. With 60 held and the position at
  // 40 the peak stays 60; a position of 75 raises it to 75.
  p->RaisePeakValue(Info->PeakPosition);

  const bool native = Info->NativeStyle && ObtainTheme(totProgress) != nullptr;
  // Without theme data the view falls back to the plain layout. The outcome is written back so
  // that later readers of NativeStyle follow the same choice as these rectangles.
  Info->NativeStyle = native;
  TRect area, fill;
  // Themed margins depend on the case. For an area of 100 by 20 with no border, the last branch
  // gives the fill (3, 3, 98, 18): three pixels at left and top, two at right and bottom.
  if (native) {
    area = Info->Bounds;
    if (Inplace)
      fill = RectInflated(area, -(border + 2), -(border + 2));
    else if (IsAnimationStyle(Info->GetBarStyle()))
      fill = RectInflated(area, -(border + 1), -(border + 1));
    else
      fill = TRect(area.Left + border + 3, area.Top + border + 3, area.Right - border - 2, area.Bottom - border - 2);
  } else {
    area = Inplace ? Info->Bounds : Info->BorderRect;
    fill = RectInflated(Info->BorderRect, -border, -border);
  }
  Info->FillArea = fill;

  // The geometry never leaves the fill area, whatever the position (an empty range, a bar
  // still loading); the text keeps the value itself.
  const double range = Info->Range();
  auto share = [&](double Value) { return std::clamp((Value - Info->Min) / range, 0.0, 1.0); };
  // A marquee has no position, so its bar takes the whole fill area.
  const double filled = marquee ? 1.0 : share(Info->Position);
  // A horizontal bar grows from the left, a vertical one from the bottom. In a fill from 0 to 200,
  // a share of 0.25 ends at 50 horizontally and starts at 150 vertically.
  TRect bar = fill;
  if (!marquee) {
    if (horizontal)
      bar.Right = fill.Left + PixelsOf(fill.Width(), filled);
    else
      bar.Top = fill.Bottom - PixelsOf(fill.Height(), filled);
  }

  TRect overload;
  Info->OverloadShown = !marquee && Info->ShowOverload && !native && Info->Position >= Info->OverloadValue;
  // Splits the filled part at the overload level. In a fill 200 wide with the range 0 to 100,
  // position 80 and level 50, the bar covers 0 to 100 and the overload 100 to 160.
  if (Info->OverloadShown) {
    overload = bar;
    const double level = share(Info->OverloadValue);
    if (horizontal) {
      overload.Left = fill.Left + PixelsOf(fill.Width(), level);
      overload.Right = std::min(overload.Right, fill.Right);
      bar.Right = overload.Left;
    } else {
      // Vertical coordinates run downward, so the overload lies above the bar and its bottom edge
      // is the bar's new top.
      overload.Top = fill.Bottom - PixelsOf(fill.Height(), filled);
      overload.Bottom = std::max(fill.Bottom - PixelsOf(fill.Height(), level), fill.Top);
      bar.Top = overload.Bottom;
    }
    // LEDs end on a whole cell: the boundary moves back with the bar's end.
    const Integer led = Info->LEDSizeOf(bar);
    // Both edges move by the same amount, so no gap opens: with cells of 12 and a bar 100 wide the
    // remainder is 4, and the boundary goes to 96. The size test keeps the remainder from dividing
    // by 0.
    if (IsLEDStyle(Info->GetBarStyle()) && led > 0) {
      if (horizontal) {
        Integer cut = bar.Width() % led;
        bar.Right -= cut;
        overload.Left -= cut;
      } else {
        Integer cut = bar.Height() % led;
        bar.Top += cut;
        overload.Bottom += cut;
      }
    }
  }

  TRect peak;
  Info->PeakShown = Info->ShowPeak && !marquee;
  if (Info->PeakShown) {
    // The marker is held wholly inside the fill. At the full share of a fill 200 wide, a marker of
    // 2 pixels starts at 198 rather than 200.
    const double level = share(Info->PeakPosition);
    if (horizontal) {
      Integer left = std::min(fill.Left + PixelsOf(fill.Width(), level), fill.Right - Info->PeakSize);
      peak = TRect(left, fill.Top, left + Info->PeakSize, fill.Bottom);
    } else {
      Integer bottom = std::max(fill.Bottom - PixelsOf(fill.Height(), level), fill.Top + Info->PeakSize);
      peak = TRect(fill.Left, bottom - Info->PeakSize, fill.Right, bottom);
    }
  }

  // The foreground picture, drawn once over the background colour when it is transparent.
  if (p->HasForegroundImage() && (p->GetForegroundImageChanged() || !Info->ForegroundImage)) {
    TBitmap* source = p->GetForegroundImage();
    auto copy = std::make_unique<TBitmap>();
    if (p->GetTransparentImage()) {
      copy->SetSize(source->GetWidth(), source->GetHeight());
      copy->GetCanvas()->GetBrush()->SetColor(Info->BackgroundColor);
      copy->GetCanvas()->FillRect(TRect(0, 0, source->GetWidth(), source->GetHeight()));
      source->SetTransparent(true);
      copy->GetCanvas()->Draw(0, 0, source);
    } else {
      copy->Assign(source);
    }
    Info->ForegroundImage = std::move(copy);
    // Cleared after the copy is finished: a change notice raised while the source is being handled
    // would otherwise leave the flag set and cause another rebuild at the next layout.
    p->SetForegroundImageChanged(false);
  } else if (!p->HasForegroundImage()) {
    Info->ForegroundImage.reset();
  }

  // Integer division, so an odd block length loses one pixel. The rectangle is centred on the
  // start of the bar, or on the top of the bounds when vertical, and does not include the
  // animation offset.
  const Integer half = Info->BlockLength() / 2;
  Info->BlockRect = horizontal ? TRect(bar.Left - half, bar.Top, bar.Left + half, bar.Bottom)
                               : TRect(bar.Left, Info->Bounds.Top - half, bar.Right, Info->Bounds.Top + half);

  // Overload and peak count only while shown; a stale rectangle of a hidden part must not force an
  // update.
  const bool differs = bar != Info->BarRect || area != Info->BarArea ||
                       (Info->OverloadShown && overload != Info->OverloadRect) ||
                       (Info->PeakShown && peak != Info->PeakRect);
  // The old rectangles stay when the position alone changed and nothing visible moved. In a fill
  // 200 wide with the range 0 to 10000, going from 5000 to 5010 still gives 100 pixels.
  if (!p->GetPositionChanged() || Full || differs) {
    // Compared before BarArea is overwritten, and joined with the earlier value so that a change
    // already noted is not lost.
    Info->AreaChanged = Info->AreaChanged || area != Info->BarArea;
    Info->BarArea = area;
    Info->BarRect = bar;
    Info->OverloadRect = overload;
    Info->PeakRect = peak;
    Info->RectanglesChanged = true;
  } else {
    Info->RectanglesChanged = false;
  }
  // The flag covers one layout. Left set, it would make the next change of another property look
  // like a mere position change.
  p->SetPositionChanged(false);
}

void TkvCustomProgressBarViewData::GetEditContentSize(TkvCanvas* Canvas, const Variant& Value,
                                                      const TkvEditSizeRequest& Request, TSize& Size) {
  TkvCustomEditViewData::GetEditContentSize(Canvas, Value, Request, Size);
  // The font must be on the canvas before the text is measured with it.
  Canvas->AssignFont(GetEditStyle()->GetEffectiveFont());
  Integer barWidth = 0;
  // The width comes from the edit's latest layout; without an edit the bar adds nothing. A bar of
  // 100 in an unthemed edit outside a container counts as 104, plus the text and 3 more pixels.
  if (Edit) barWidth = static_cast<TkvCustomProgressBarViewInfo*>(Edit->GetEditViewInfo())->BarRect.Width();
  if (!Inplace && !NativeStyle) barWidth += 4;
  TSize text;
  MeasureEditText(Canvas, this, String(), text, TextFlags(), 0, Request, false);
  Size.cx += barWidth + text.cx + 3;
  Size.cy += text.cy;
}

// ---- View info: values and copies -------------------------------------------------------------

TkvCustomProgressBarViewInfo::TkvCustomProgressBarViewInfo() = default;

TkvCustomProgressBarViewInfo::~TkvCustomProgressBarViewInfo() = default;

// Takes over values and rectangles, but not the timers, offset or direction, so a copy does not
// disturb the animation of either view. Another kind of view info still gets the base copy.
void TkvCustomProgressBarViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  if (auto* other = dynamic_cast<TkvCustomProgressBarViewInfo*>(Other)) {
    Position = other->Position;
    PeakPosition = other->PeakPosition;
    Min = other->Min;
    Max = other->Max;
    BarArea = other->BarArea;
    BarRect = other->BarRect;
    OverloadRect = other->OverloadRect;
    PeakRect = other->PeakRect;
    OverloadShown = other->OverloadShown;
    PeakShown = other->PeakShown;
  }
  TkvCustomTextEditViewInfo::CopyFrom(Other);
}

// A rectangle added to this class must join this list, or it stays behind when the view moves. The
// animation offset needs no shift because its edges are measured from the bounds.
void TkvCustomProgressBarViewInfo::MoveBy(Integer DX, Integer DY) {
  TkvCustomTextEditViewInfo::MoveBy(DX, DY);
  for (TRect* r : {&BarArea, &FillArea, &BarRect, &OverloadRect, &PeakRect, &BlockRect}) OffsetRect(r, DX, DY);
}

// Compares the results of two layouts and invalidates the whole bounds when text, geometry or
// visibility differ. Without a window handle there is nothing to invalidate, and the base answer
// stands.
bool TkvCustomProgressBarViewInfo::RepaintDifference(TWinControl* Control, const TRect& Inner,
                                                     TkvCustomEditViewInfo* Older) {
  bool changed = TkvCustomEditViewInfo::RepaintDifference(Control, Inner, Older);
  auto* older = dynamic_cast<TkvCustomProgressBarViewInfo*>(Older);
  if (!older || !Control->HandleAllocated()) return changed;
  if (older->Text != Text || older->BarRect != BarRect || older->OverloadRect != OverloadRect ||
      older->PeakRect != PeakRect || older->BarArea != BarArea || older->OverloadShown != OverloadShown ||
      older->PeakShown != PeakShown) {
    InvalidateRect(Control->GetHandle(), &Bounds, false);
    changed = true;
  }
  return changed;
}

double TkvCustomProgressBarViewInfo::RelativePosition() const {
  if (FMarquee) return 1;
  return std::clamp((Position - Min) / Range(), 0.0, 1.0);
}

Integer TkvCustomProgressBarViewInfo::Percent() const {
  // Rounds to a whole number, halves to even in the default rounding mode: position 75 in the
  // range 50 to 250 is 12.5 and reads 12. The result is capped at 100 but has no lower bound of
  // its own; LoadDisplayValue keeps the position from falling below Min.
  return static_cast<Integer>(std::min(100.0, std::nearbyint(100 * (Position - Min) / Range())));
}

String TkvCustomProgressBarViewInfo::BarText() const {
  if (!ShowText) return String();
  // Tested ahead of the style, so a marquee shows its own text whatever style the view holds.
  if (FMarquee) return BarOwnText;
  switch (ShowTextStyle) {
    case kvtsPercent:
      return IntToStr(Percent()) + " %";
    case kvtsPosition:
      return FloatToStr(Position);
    case kvtsText:
      break;
  }
  return BarOwnText;
}

// One cell with its gap, from the bar's thickness: 15 pixels give 15 * 2 / 3 + 2 = 12. For bitmap
// LEDs a smaller picture sets the size instead, so one 8 pixels wide gives 8, while one of 20 is
// ignored.
Integer TkvCustomProgressBarViewInfo::LEDSizeOf(const TRect& Bar) const {
  const bool horizontal = FOrientation == kvorHorizontal;
  Integer size = horizontal ? Bar.Height() * 2 / 3 + 2 : Bar.Width() * 2 / 3 + 2;
  if (FBarStyle == kvbsBitmapLEDs && ForegroundImage) {
    Integer image = horizontal ? ForegroundImage->GetWidth() : ForegroundImage->GetHeight();
    if (image > 0 && image < size) size = image;
  }
  return size;
}

// ---- Animation --------------------------------------------------------------------------------

void TkvCustomProgressBarViewInfo::SetAnimationPath(TkvProgressBarAnimationPath Value) {
  // AssignToViewInfo calls these setters at each full layout. Without the comparison the block
  // would jump back to its start whenever the position changed.
  if (FAnimationPath == Value) return;
  FAnimationPath = Value;
  RestartAnimation();
}

void TkvCustomProgressBarViewInfo::SetMarquee(bool Value) {
  if (FMarquee == Value) return;
  FMarquee = Value;
  RestartAnimation();
}

void TkvCustomProgressBarViewInfo::SetOrientation(TkvProgressBarOrientation Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  RestartAnimation();
}

void TkvCustomProgressBarViewInfo::SetBarStyle(TkvProgressBarBarStyle Value) {
  if (FBarStyle == Value) return;
  FBarStyle = Value;
  RestartAnimation();
}

void TkvCustomProgressBarViewInfo::SetAnimationSpeed(Byte Value) {
  // Going from one speed to another keeps the block where it is; leaving 0 starts it afresh.
  if (FAnimationSpeed == Value) return;
  FAnimationSpeed = Value;
  // A running timer keeps its 30 ms: the speed is the step.
  if (Value == 0)
    FAnimationTimer.reset();
  else if (!FAnimationTimer)
    RestartAnimation();
}

// Needs an edit, because the steps are shown by invalidating that edit's window. In-place views
// and design mode stay still.
bool TkvCustomProgressBarViewInfo::AnimationShouldRun() {
  return (IsAnimationStyle(FBarStyle) || FMarquee) && FAnimationSpeed > 0 && !Designing && !Inplace && Edit;
}

void TkvCustomProgressBarViewInfo::RestartAnimation() {
  // A restart delay under way runs on: the block rests at its new start until it ends.
  FAnimationTimer.reset();
  if (!AnimationShouldRun()) return;
  // Places the block before the timer exists, so the first tick already steps from the proper
  // start.
  ResetOffset();
  FAnimationTimer = std::make_unique<TkvTimer>(nullptr);
  FAnimationTimer->SetInterval(kAnimationInterval);
  FAnimationTimer->SetOnTimer(MakeEvent<&TkvCustomProgressBarViewInfo::AnimationTick>(this));
}

// The edges bound the filled part, measured from the corner of the bounds. With a height of 200
// and a share of 0.25, the vertical run lies between 150 and 200.
Integer TkvCustomProgressBarViewInfo::StartEdge() const {
  if (FOrientation == kvorHorizontal) return 0;
  return Bounds.Height() - PixelsOf(Bounds.Height(), RelativePosition());
}

Integer TkvCustomProgressBarViewInfo::EndEdge() const {
  if (FOrientation == kvorHorizontal) return PixelsOf(Bounds.Width(), RelativePosition());
  return Bounds.Height();
}

// The cycle path starts outside the edge and the other inside it. Horizontally that is -25 or 25;
// vertically, with an end edge of 200, it is 225 or 175, and the block moves upward.
void TkvCustomProgressBarViewInfo::ResetOffset() {
  Integer offset = FAnimationPath == kvapCycle ? -kHalfBlock : kHalfBlock;
  if (FOrientation == kvorHorizontal) {
    FAnimationDirection = 1;
    FAnimationOffset = offset + StartEdge();
  } else {
    FAnimationDirection = -1;
    FAnimationOffset = -offset + EndEdge();
  }
}

void TkvCustomProgressBarViewInfo::BeginRestartDelay() {
  if (AnimationRestartDelay == 0) return;
  if (!FRestartDelayTimer) {
    FRestartDelayTimer = std::make_unique<TkvTimer>(nullptr);
    FRestartDelayTimer->SetOnTimer(MakeEvent<&TkvCustomProgressBarViewInfo::RestartDelayTick>(this));
  }
  // Set each time, since the timer is kept and the delay may have changed since the last run.
  FRestartDelayTimer->SetInterval(AnimationRestartDelay);
  FRestartDelayTimer->SetEnabled(true);
}

void TkvCustomProgressBarViewInfo::AdvanceAnimation() {
  if (RestartDelayRunning()) return;
  // Speed 10 moves the block 20 pixels per tick. The edges are read after the step because the
  // position may have changed since the last one.
  FAnimationOffset += 2 * FAnimationSpeed * FAnimationDirection;
  const Integer start = StartEdge(), end = EndEdge();
  if (FAnimationPath == kvapCycle) {
    // Over a full width of 200 the cycle begins at -25; twelve steps of 20 reach 215, and the
    // thirteenth gives 235, beyond 225, so the block returns to its start.
    if (FAnimationOffset >= start - kHalfBlock && FAnimationOffset <= end + kHalfBlock) return;
    ResetOffset();
    BeginRestartDelay();
    return;
  }
  const bool forward = FAnimationDirection > 0;
  // Turns only when moving toward the edge it has passed. With a width of 200 and speed 10, the
  // block goes from 25 to 185, passes 175, turns and steps back one pixel to 184.
  if ((forward && FAnimationOffset > end - kHalfBlock) || (!forward && FAnimationOffset < start + kHalfBlock)) {
    FAnimationDirection = -FAnimationDirection;
    FAnimationOffset += FAnimationDirection;
    BeginRestartDelay();
  }
}

void TkvCustomProgressBarViewInfo::AnimationTick(TObject*) {
  // Checked again at each tick, because some conditions, such as the edit or design mode, do not
  // pass through a setter that stops the timer.
  if (!AnimationShouldRun()) {
    // Freed after the tick has unwound: the timer is still on the stack.
    FAnimationTimer->SetEnabled(false);
    return;
  }
  AdvanceAnimation();
  RepaintControl();
}

// Makes the delay fire once. The timer is disabled rather than freed, since this runs inside its
// own event.
void TkvCustomProgressBarViewInfo::RestartDelayTick(TObject*) { FRestartDelayTimer->SetEnabled(false); }

void TkvCustomProgressBarViewInfo::RepaintControl() {
  // A step of the block alters none of the rectangles compared in ComputeLayout, so the flag is
  // raised by hand.
  RectanglesChanged = true;
  if (Edit && Edit->HandleAllocated()) InvalidateRect(Edit->GetHandle(), &Bounds, false);
}
