/*
 * Turns keys, paging clicks and drags into position changes and paints a track, ticks and a bitmap
 * thumb. User moves go through MoveTo to SetPosition, which clamps, asks OnChanging, stores,
 * redraws the thumb and then reports the change. Painting keeps a thumbless picture in
 * FBackground, so a move repaints just the thumb and the strip it left. FStale marks that picture
 * as out of date, and the next Paint rebuilds it. Drawing also records FTrackRect and FThumbRect,
 * which the mouse and cursor code use for hit tests, so input depends on the bar having been
 * painted.
 */
#include "toolkit/controls/WbTrkBar.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "gdi/Bitmaps.h"
#include "gdi/Blits.h"
#include "gdi/DeviceContexts.h"
#include "gdi/Icons.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Math.h"
#include "rtl/Resources.h"
#include "toolkit/controls/WbGrafx.h"
#include "user/Cursors.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "vcl/ControlsUnpublished.h"
#include "vcl/GraphicsBlits.h"
#include "vcl/Themes.h"
#include "vcl/Timers.h"

namespace {
// Pixels kept free at both ends of the thumb's travel. Track, ticks, thumb and the paging test all
// add it, so they stay aligned.
constexpr Integer kBorder = 4;
// Milliseconds: a held track press waits 200 before its first repeat, then repeats at intervals of
// 100.
constexpr Cardinal kFirstRepeat = 200, kNextRepeat = 100;

Integer ClampToInteger(Int64 v) { return Integer(std::clamp<Int64>(v, INT_MIN, INT_MAX)); }
}  // namespace

// Streaming leaves out values equal to their Default, so each default here has to match the
// initial value: the member initialisers in the header, and for Width, Height and TabStop the
// calls in the constructor. Changing one side alone would make saved forms load with a different
// value.
TAVREN_CLASS_IMPL_PUBLISHED(TWbTrackBar,
    PROPERTY(CustomThumb),
    PROPERTY(HighlightColor).Idents(ColorIdentMap).Default(clHighlight),
    PROPERTY(HotTrackColor).Idents(ColorIdentMap).Default(TColor(1350640)),
    PROPERTY(HotTrackColorType).Default(htctActual),
    PROPERTY(Max).Default(10),
    PROPERTY(Min).Default(0),
    PROPERTY(Orientation).Default(orHorizontal),
    PROPERTY(PageSize).Default(1),
    PROPERTY(PointerType).Default(ptStandard),
    PROPERTY(Position),
    PROPERTY(ShowFocusRect).Default(true),
    PROPERTY(ShowTicks).Default(true),
    PROPERTY(TabOnEnter).Default(false),
    PROPERTY(ThumbStyle).Default(tsPointer),
    PROPERTY(TickColor).Idents(ColorIdentMap).Default(clBtnShadow),
    PROPERTY(TickStep).Default(1),
    PROPERTY(TickStyle).Default(tkStandard),
    PROPERTY(TrackColor).Idents(ColorIdentMap).Default(cl3DLight),
    PROPERTY(TrackOffset).Default(20),
    PROPERTY(TrackFrame).Default(fsStatus),
    PROPERTY(TrackFrameColor).Idents(ColorIdentMap).Default(clBtnShadow),
    PROPERTY(TrackWidth).Default(8),
    PROPERTY(Transparent).Default(false),
    PROPERTY(OnChange),
    PROPERTY(OnChanging),
    PROPERTY(OnDrawTick),
    PROPERTY(OnMouseEnter),
    PROPERTY(OnMouseLeave),
    PROPERTY(Align).Default(alNone),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&Self::IsColorStored>(),
    PROPERTY(Constraints),
    PROPERTY(DragMode).Default(dmManual),
    PROPERTY(Height).Default(35),
    PROPERTY(ParentColor).Default(true),
    PROPERTY(ParentShowHint).Default(true),
    PROPERTY(PopupMenu),
    PROPERTY(TabOrder),
    PROPERTY(TabStop).Default(true),
    PROPERTY(Width).Default(200),
    PROPERTY(OnContextPopup),
    PROPERTY(OnDragDrop),
    PROPERTY(OnDragOver),
    PROPERTY(OnEndDock),
    PROPERTY(OnEndDrag),
    PROPERTY(OnEnter),
    PROPERTY(OnExit),
    PROPERTY(OnKeyDown),
    PROPERTY(OnKeyPress),
    PROPERTY(OnKeyUp),
    PROPERTY(OnMouseDown),
    PROPERTY(OnMouseMove),
    PROPERTY(OnMouseUp),
    PROPERTY(OnStartDock),
    PROPERTY(OnStartDrag),
    // The bar draws no text and docks nothing; its value changes by its own keys and wheel.
    UNPUBLISHED(Action),
    UNPUBLISHED(BorderWidth),
    UNPUBLISHED(Ctl3D),
    UNPUBLISHED(DoubleBuffered),
    UNPUBLISHED(Font),
    UNPUBLISHED(ImeMode),
    UNPUBLISHED(ImeName),
    UNPUBLISHED(ParentBackground),
    UNPUBLISHED(ParentCtl3D),
    UNPUBLISHED(ParentFont),
    UNPUBLISHED(OnCanResize),
    UNPUBLISHED(OnDblClick),
    UNPUBLISHED(OnResize),
    UNPUBLISHED_DOCKING,
    UNPUBLISHED_MOUSE_WHEEL)
TAVREN_MESSAGE_TABLE(TWbTrackBar,
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd),
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode),
    MESSAGE_HANDLER(WM_SETCURSOR, WMSetCursor),
    MESSAGE_HANDLER(WM_SIZE, WMSize),
    MESSAGE_HANDLER(WM_SETFOCUS, WMFocusChanged),
    MESSAGE_HANDLER(WM_KILLFOCUS, WMFocusChanged),
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged),
    MESSAGE_HANDLER(CM_PARENTCOLORCHANGED, CMParentColorChanged),
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave))

TWbTrackBar::TWbTrackBar(TComponent* AOwner)
    : TCustomControl(AOwner),
      FCustomThumb(std::make_unique<TBitmap>()),
      FThumb(std::make_unique<TBitmap>()),
      FThumbHot(std::make_unique<TBitmap>()),
      FThumbMask(std::make_unique<TBitmap>()),
      FThumbDisabled(std::make_unique<TBitmap>()),
      FBackground(std::make_unique<TBitmap>()) {
  SetBounds(GetLeft(), GetTop(), 200, 35);
  SetTabStop(true);
  // The bar is the timer's owner and frees it with its other components, so the destructor doesn't
  // mention it.
  FTimer = new TTimer(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(kFirstRepeat);
  FTimer->SetOnTimer(MakeEvent<&TWbTrackBar::TimerTick>(this));
  // Hooked up before any image is assigned: this event is what makes a new CustomThumb take
  // effect.
  FCustomThumb->SetOnChange(MakeEvent<&TWbTrackBar::CustomThumbChanged>(this));
  LoadThumbBitmaps();
  FHorizontalCursor = LoadCursor(HInstance, "WBTRKBAR_H_CURSOR");
  FVerticalCursor = LoadCursor(HInstance, "WBTRKBAR_V_CURSOR");
}

TWbTrackBar::~TWbTrackBar() {
  if (FHorizontalCursor) DestroyCursor(FHorizontalCursor);
  if (FVerticalCursor) DestroyCursor(FVerticalCursor);
}

// ---- Thumb images -----------------------------------------------------------------------------

TThumbStyle TWbTrackBar::EffectiveStyle() const {
  // With themes on, the two plain styles are swapped for their XP images at load time. FThumbStyle
  // keeps the chosen value, so the property reads back unchanged.
  if (ThemeServices()->ThemesEnabled()) {
    if (FThumbStyle == tsBox) return tsXPBox;
    if (FThumbStyle == tsPointer) return tsXPPointer;
  }
  return FThumbStyle;
}

// Fills the four thumb bitmaps for the current style, orientation and colours, then derives the
// thumb's measurements. Whatever changes one of those inputs has to call this again, normally
// through ThumbsChanged.
void TWbTrackBar::LoadThumbBitmaps() {
  const TThumbStyle style = EffectiveStyle();
  const bool vertical = FOrientation == orVertical;
  if (style == tsCustom) {
    // A custom image is three equal columns: normal, mask, disabled. A width of 33 gives columns
    // of 11; a width of 35 also gives 11 and leaves the last two pixels unused.
    const Integer third = FCustomThumb->GetWidth() / 3, h = FCustomThumb->GetHeight();
    auto cut = [&](TBitmap* to, Integer index) {
      to->SetSize(third, h);
      to->GetCanvas()->CopyRect({0, 0, third, h}, FCustomThumb->GetCanvas(), {index * third, 0, (index + 1) * third, h});
    };
    cut(FThumb.get(), 0);
    // The custom image has no hot column, so the hot thumb looks like the normal one.
    cut(FThumbHot.get(), 0);
    cut(FThumbMask.get(), 1);
    cut(FThumbDisabled.get(), 2);
  } else {
    const char* base = nullptr;
    switch (style) {
      case tsBox: base = vertical ? "WBTRKBAR_V_BOX" : "WBTRKBAR_H_BOX"; break;
      case tsMixer: base = vertical ? "WBTRKBAR_V_MIXER" : "WBTRKBAR_H_MIXER"; break;
      case tsPointer:
        base = vertical ? "WBTRKBAR_V_PTR" : FPointerType == ptWin95 ? "WBTRKBAR_WIN95" : "WBTRKBAR_H_PTR";
        break;
      case tsFlat: base = vertical ? "WBTRKBAR_V_FLAT" : "WBTRKBAR_H_FLAT"; break;
      case tsXPPointer: base = vertical ? "WBTRKBAR_V_XPPTR" : "WBTRKBAR_H_XPPTR"; break;
      default: base = vertical ? "WBTRKBAR_V_XPBOX" : "WBTRKBAR_H_XPBOX"; break;
    }
    const String name = base;
    // The XP images keep their own colours; the others are drawn in placeholder colours that the
    // table below replaces.
    const bool recoloured = style != tsXPPointer && style != tsXPBox;
    TColor a, b, c;
    // Chooses the three hot-track tones: the colour itself twice plus a mix with white, or one
    // derived colour k and two darker shades of it.
    if (FHotTrackColorType == htctActual) {
      a = b = FHotTrackColor;
      c = MixColors(clWhite, FHotTrackColor, 190);
    } else {
      TColor k = OppositeHueColor(FHotTrackColor, 140);
      a = DarkenColor(k, 15);
      b = DarkenColor(k, 30);
      c = k;
    }
    const TColor oldColors[14] = {clSilver, clGray, clOlive, clYellow, clGreen, clBlue,    clNavy,
                                  clAqua,   clRed,  clMaroon, clFuchsia, clTeal, clPurple, clLime};
    // Paired with oldColors by index, so clRed becomes a, clMaroon b and clFuchsia c. Both arrays
    // need the same order and the length 14 passed to CreateMappedRes.
    const TColor newColors[14] = {clBtnFace,
                                  clBtnShadow,
                                  cl3DDkShadow,
                                  cl3DLight,
                                  LightenColor(clBtnShadow, 30),
                                  TColor(ColorToRGB(FHighlightColor) + 1),
                                  DarkenColor(FHighlightColor, 30),
                                  LightenColor(FHighlightColor, 30),
                                  a,
                                  b,
                                  c,
                                  clBtnShadow,
                                  DarkenColor(clBtnShadow, 30),
                                  LightenColor(clBtnShadow, 30)};
    auto load = [&](TBitmap* to, const String& resource, bool mapped) {
      HBITMAP handle = mapped ? CreateMappedRes(HInstance, resource.c_str(), oldColors, newColors, 14)
                              : LoadBitmap(HInstance, resource.c_str());
      // A missing resource raises here rather than leaving an empty thumb whose size would be used
      // for the layout.
      if (!handle) throw EResNotFound("Resource " + resource + " not found");
      to->SetHandle(handle);
    };
    load(FThumb.get(), name, recoloured);
    load(FThumbHot.get(), name + "_HOT", recoloured);
    load(FThumbDisabled.get(), name + "_DISABLED", recoloured);
    // The mask is loaded unmapped because DrawThumb combines it bit by bit; recolouring would
    // change which pixels let the background through.
    load(FThumbMask.get(), name + "_MASK", false);
  }
  // FThumbWidth is measured along the track and FThumbHeight across it. A vertical bar's bitmap 20
  // wide and 10 high therefore gives FThumbWidth 10 and FThumbHeight 20.
  const bool turned = vertical;
  FThumbWidth = turned ? FThumb->GetHeight() : FThumb->GetWidth();
  FThumbHeight = turned ? FThumb->GetWidth() : FThumb->GetHeight();
  FHalfWidth = FThumbWidth / 2;
}

// Needed whenever something in the cached background changes. Until the next Paint, RedrawThumb
// does nothing, so a half-updated picture is not shown.
void TWbTrackBar::MarkStale() {
  FStale = true;
  Invalidate();
}

void TWbTrackBar::ThumbsChanged() {
  LoadThumbBitmaps();
  MarkStale();
}

// Does no reload itself: the assignment raises the bitmap's change event, and CustomThumbChanged
// does the rest.
void TWbTrackBar::SetCustomThumb(TBitmap* Value) { FCustomThumb->Assign(Value); }

void TWbTrackBar::CustomThumbChanged(TObject*) {
  // Set directly rather than through SetThumbStyle, which would return early if the style were
  // already tsCustom and would otherwise reset TrackWidth.
  FThumbStyle = tsCustom;
  ThumbsChanged();
}

// For properties that decide which bitmaps are loaded or how they are coloured, so a change
// reloads the images. The second macro below is for those that alter just the painted background.
#define WB_THUMB_SETTER(Name, Type)          \
  void TWbTrackBar::Set##Name(Type Value) {  \
    if (Value == F##Name) return;            \
    F##Name = Value;                         \
    ThumbsChanged();                         \
  }
WB_THUMB_SETTER(HighlightColor, TColor)
WB_THUMB_SETTER(HotTrackColor, TColor)
WB_THUMB_SETTER(HotTrackColorType, TWbHotTrackColorType)
WB_THUMB_SETTER(Orientation, TOrientation)
WB_THUMB_SETTER(PointerType, TPointerType)
#undef WB_THUMB_SETTER

#define WB_REPAINT_SETTER(Name, Type)        \
  void TWbTrackBar::Set##Name(Type Value) {  \
    if (Value == F##Name) return;            \
    F##Name = Value;                         \
    MarkStale();                             \
  }
WB_REPAINT_SETTER(ShowTicks, bool)
WB_REPAINT_SETTER(TickColor, TColor)
WB_REPAINT_SETTER(TickStyle, TTickStyle)
WB_REPAINT_SETTER(TrackColor, TColor)
WB_REPAINT_SETTER(TrackOffset, Word)
WB_REPAINT_SETTER(TrackFrame, TFrameStyle)
WB_REPAINT_SETTER(TrackFrameColor, TColor)
WB_REPAINT_SETTER(Transparent, bool)
#undef WB_REPAINT_SETTER

void TWbTrackBar::SetTickStep(TPositiveInteger Value) {
  // TickPositions divides by the step, so values below 1 are ignored and the old step stays.
  if (Value < 1 || Value == FTickStep) return;
  FTickStep = Value;
  MarkStale();
}

void TWbTrackBar::SetTrackWidth(Word Value) {
  // Widths under 4 are raised before the comparison, so setting 2 on a bar already at 4 changes
  // nothing.
  Value = std::max<Word>(Value, 4);
  if (Value == FTrackWidth) return;
  FTrackWidth = Value;
  MarkStale();
}

void TWbTrackBar::SetThumbStyle(TThumbStyle Value) {
  if (Value == FThumbStyle) return;
  FThumbStyle = Value;
  // A new style brings its own track width, 6 for mixer and flat and 8 otherwise, replacing one
  // set earlier. While loading, the width is left alone, so the streamed value survives in
  // whichever order the properties arrive.
  if (!GetComponentState().Contains(csLoading)) FTrackWidth = Value == tsMixer || Value == tsFlat ? 6 : 8;
  ThumbsChanged();
}

// ---- Range and position -------------------------------------------------------------------------

void TWbTrackBar::SetMax(Integer Value) {
  // Max always ends above Min, which the divisions by Max - Min rely on. With Min 0, setting Max
  // to -5 gives 1.
  if (Value == FMax) return;
  FMax = Value;
  if (FMin >= FMax) FMax = FMin + 1;  // Min is below the old Max: + 1 still fits
  if (FPosition > FMax) SetPosition(FMax);
  MarkStale();
}

void TWbTrackBar::SetMin(Integer Value) {
  if (Value == FMin) return;
  FMin = Value;
  // Here Min gives way, not Max: with Max 10, setting Min to 20 gives 9.
  if (FMin >= FMax) FMin = FMax - 1;  // Max is above the old Min: - 1 still fits
  if (FPosition < FMin) SetPosition(FMin);
  MarkStale();
}

bool TWbTrackBar::DoChanging(Integer NewPos) {
  // Starts as true, so a handler has to clear it to refuse the move.
  bool allow = true;
  FOnChanging(this, NewPos, allow);
  return allow;
}

// The value is stored before the redraw and before Change, so an OnChange handler reads the new
// position. A refused move leaves position and picture untouched.
void TWbTrackBar::SetPosition(Integer Value) {
  if (Value == FPosition) return;
  Value = std::clamp(Value, FMin, FMax);
  if (!DoChanging(Value)) return;
  FPosition = Value;
  RedrawThumb();
  Change();
  MarkDesignerModified(this);
}

// Takes 64 bits because callers add a page to the position: 2147483647 + 1 would overflow an
// Integer but is cut back here. CanMoveTo sees the value before SetPosition clamps it to Min..Max.
void TWbTrackBar::MoveTo(Int64 Value) {
  Integer v = ClampToInteger(Value);
  if (CanMoveTo(v)) SetPosition(v);
}

Integer TWbTrackBar::TrackLength() const {
  const Integer extent = FOrientation == orHorizontal ? GetWidth() : GetHeight();
  // A bar 200 wide with a thumb of 11 leaves 200 - 11 - 8 = 181 pixels of travel.
  return extent - FThumbWidth - 2 * kBorder;
}

// ---- Drawing -------------------------------------------------------------------------------------

void TWbTrackBar::DrawTrack(TCanvas* Canvas) {
  // The track starts and ends half a thumb inside the border, so it runs between the thumb's
  // centres at Min and Max. With width 200 and a thumb of 11 it spans 9 to 191.
  if (FOrientation == orHorizontal)
    FTrackRect = {FHalfWidth + kBorder, FTrackOffset, GetWidth() - kBorder - FHalfWidth, FTrackOffset + FTrackWidth};
  else
    FTrackRect = {FTrackOffset, FHalfWidth + kBorder, FTrackOffset + FTrackWidth, GetHeight() - kBorder - FHalfWidth};
  Canvas->GetBrush()->SetColor(GetEnabled() ? FTrackColor : clBtnFace);
  Canvas->FillRect(FTrackRect);
  if (FTrackFrame == fsFlat)
    PaintSides(Canvas, FTrackRect, FTrackFrameColor, FTrackFrameColor, AllSides);
  else
    PaintBorder(Canvas, FTrackRect, FTrackFrame);
}

// Lists each tick's value and pixel, using the thumb's own arithmetic so that a tick lies under
// the thumb's centre. With 181 pixels of travel over 0..10, value 5 gives Trunc(90.5) = 90, and 4
// + 90 + 5 puts the tick at 99.
void TWbTrackBar::TickPositions(std::vector<std::pair<Integer, Integer>>& Ticks) {
  Ticks.clear();
  // A bar too small for its thumb would draw them backwards, off the track.
  const Integer length = TrackLength();
  if (length < 0) return;
  // 64-bit copies, so that max - min and the steps past max cannot overflow when the range spans
  // all Integers.
  const Int64 min = FMin, max = FMax, step = FTickStep;
  const double factor = double(length) / double(max - min);
  auto pixel = [&](Int64 i) { return Int64(Trunc(double(i - min) * factor)); };
  // The first multiple of TickStep at or above v (the remainder test is on the value).
  auto multipleFrom = [step](Int64 v) {
    // Division truncates towards zero, so the result may lie below v and need one more step. With
    // step 3, 4 gives 3 and then 6, while -4 gives -3, which is already high enough.
    Int64 m = v / step * step;
    return m < v ? m + step : m;
  };
  auto add = [&](Int64 i) {
    const Integer d = Integer(pixel(i));
    const Integer at = FOrientation == orHorizontal ? kBorder + d + FHalfWidth
                                                    : GetHeight() - FThumbWidth - d - kBorder + FHalfWidth;
    Ticks.emplace_back(Integer(i), at);
  };
  const Int64 first = multipleFrom(min);
  // A range may hold no multiple at all: 1..2 with step 5 starts at 5 and draws nothing.
  if (first > max) return;
  constexpr Int64 kMostTicks = 4096;
  if ((max - first) / step < kMostTicks) {
    for (Int64 i = first; i <= max; i += step) add(i);
    return;
  }
  // Thousands of multiples (a range of billions would take minutes): the first multiple
  // that falls on each pixel draws the same picture.
  Int64 next = first;
  // Visits pixels instead of values, so it adds at most length + 1 ticks. The variable next
  // carries the first unused multiple forward, which prevents a value from being added twice.
  for (Int64 d = 0; d <= length && next <= max; ++d) {
    // Estimates the value where pixel d begins. The search starts one step earlier to absorb
    // rounding, then walks up to the pixel. A length of 0 makes factor 0, and the division is
    // skipped.
    const Int64 near = factor > 0 ? min + Int64(double(d) / factor) : min;
    Int64 m = std::max(next, multipleFrom(near - step));
    while (m <= max && pixel(m) < d) m += step;
    if (m > max) break;
    if (pixel(m) == d) {
      add(m);
      m += step;
    }
    next = m;
  }
}

void TWbTrackBar::DrawTicks(TCanvas* Canvas) {
  std::vector<std::pair<Integer, Integer>> ticks;
  TickPositions(ticks);
  Canvas->GetPen()->SetColor(FTickColor);
  const bool horizontal = FOrientation == orHorizontal;
  // The sides follow the ThumbStyle property, not the look the theme gives it.
  bool first = true, second = true;
  if (horizontal) {
    // Pointer thumbs get ticks on one side: the bottom for a horizontal Win95 pointer, the top or
    // left for the others. The remaining styles keep both.
    if (FThumbStyle == tsPointer && FPointerType == ptWin95) first = false;
    else if (FThumbStyle == tsPointer || FThumbStyle == tsXPPointer) second = false;
  } else if (FThumbStyle == tsPointer || FThumbStyle == tsXPPointer) {
    second = false;
  }
  auto line = [Canvas](Integer x1, Integer y1, Integer x2, Integer y2) {
    Canvas->MoveTo(x1, y1);
    Canvas->LineTo(x2, y2);
  };
  for (const auto& [value, at] : ticks) {
    // The owner gets the tick's place along the track with 0 for the other coordinate, and decides
    // side and length itself. When the background is stale, one Paint runs this twice, on the
    // window's canvas and on FBackground, so a handler must draw on the canvas it is given.
    if (FTickStyle == tkOwnerDraw) {
      DrawTick(Canvas, horizontal ? TPoint{at, 0} : TPoint{0, at}, value);
      continue;
    }
    if (horizontal) {
      if (first) line(at, 4, at, 10);
      if (second) line(at, GetHeight() - 10, at, GetHeight() - 4);
    } else {
      if (first) line(4, at, 10, at);
      if (second) line(GetWidth() - 10, at, GetWidth() - 4, at);
    }
  }
}

void TWbTrackBar::UpdateBackground() {
  const TRect client{0, 0, GetWidth(), GetHeight()};
  FBackground->SetSize(GetWidth(), GetHeight());
  TCanvas* canvas = FBackground->GetCanvas();
  if (FTransparent) {
    // Copies what the window shows now, so it has to run after the parent's background is painted
    // and before the thumb is drawn.
    canvas->CopyRect(client, GetCanvas(), client);
  } else {
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(client);
  }
  DrawTrack(canvas);
  if (FShowTicks) DrawTicks(canvas);
  FStale = false;
}

// Moves the thumb to FPosition with as little repainting as possible: restore the strip it left,
// compose the new thumb off screen, then copy it over in one step to avoid flicker.
void TWbTrackBar::DrawThumb(TCanvas* Canvas) {
  // Pointers sit 2 pixels higher on the track, except a horizontal one of the Win95 type.
  Integer p = 0;
  if (FThumbStyle == tsPointer || FThumbStyle == tsXPPointer)
    p = FOrientation == orHorizontal && FPointerType == ptWin95 ? 0 : 2;
  // A bar too small for its thumb keeps it at the start rather than moving it backwards.
  const Integer length = std::max(TrackLength(), 0);
  // Multiplied in 64 bits before dividing, since length times a wide range overflows an Integer.
  // Position 5 of 0..10 over 181 pixels gives 90, so an 11-pixel thumb covers 94 to 105.
  const Integer travel = Integer(Int64(length) * (Int64(FPosition) - FMin) / (Int64(FMax) - FMin));
  // Centres the thumb across the track: track width 8, thumb height 20, offset 20 and p = 2 give
  // -6 + 20 - 2 = 12.
  const Integer c = (FTrackWidth - FThumbHeight) / 2 + FTrackOffset - p;
  TRect r;
  if (FOrientation == orHorizontal) {
    r = {kBorder + travel, c, kBorder + travel + FThumbWidth, c + FThumbHeight};
  } else {
    // A vertical bar counts from the bottom, so higher positions lie further up.
    const Integer bottom = GetHeight() - travel - kBorder;
    r = {c, bottom - FThumbWidth, c + FThumbHeight, bottom};
  }
  // Has to come before the background's handle is taken, because UpdateBackground resizes that
  // bitmap.
  if (FStale) UpdateBackground();
  HDC dc = Canvas->GetHandle();
  HDC background = FBackground->GetCanvas()->GetHandle();
  // Put back what the previous thumb covered and the new one does not.
  TRect uncovered;
  // The thumb moves along one axis, so the part left behind is a single rectangle, the kind
  // SubtractRect can return. Going from 94 to 99 restores pixels 94 to 98; a longer jump restores
  // the whole old thumb.
  if (!(FThumbRect == TRect()) && SubtractRect(&uncovered, &FThumbRect, &r))
    BitBlt(dc, uncovered.Left, uncovered.Top, uncovered.Width(), uncovered.Height(), background, uncovered.Left,
           uncovered.Top, SRCCOPY);
  FThumbRect = r;
  const Integer w = FThumb->GetWidth(), h = FThumb->GetHeight();
  TBitmap work;
  work.SetSize(w, h);
  HDC workDc = work.GetCanvas()->GetHandle();
  BitBlt(workDc, 0, 0, w, h, background, r.Left, r.Top, SRCCOPY);
  // White mask pixels keep the background and black ones clear it. The OR below then adds the
  // image, which must be black wherever the mask is white.
  BitBlt(workDc, 0, 0, w, h, FThumbMask->GetCanvas()->GetHandle(), 0, 0, SRCAND);
  // Disabled wins over hot, so a bar disabled under the mouse still looks disabled.
  TBitmap* image = !GetEnabled() ? FThumbDisabled.get() : FHot ? FThumbHot.get() : FThumb.get();
  BitBlt(workDc, 0, 0, w, h, image->GetCanvas()->GetHandle(), 0, 0, SRCPAINT);
  BitBlt(dc, r.Left, r.Top, w, h, workDc, 0, 0, SRCCOPY);
}

void TWbTrackBar::RedrawThumb() {
  // Drawing over a stale background would rebuild it here, and a transparent bar would then copy
  // the old thumb into it. The pending Paint draws the thumb instead.
  if (!HandleAllocated() || FStale) return;
  DrawThumb(GetCanvas());
  // What a window DC draws reaches the screen when the DC is given back: the thumb moved by a
  // key or a drag shows at once, not at the bar's next paint.
  if (auto* canvas = dynamic_cast<TControlCanvas*>(GetCanvas())) canvas->FreeHandle();
}

void TWbTrackBar::Paint() {
  TCanvas* canvas = GetCanvas();
  if (Focused() && FShowFocusRect) canvas->DrawFocusRect(GetClientRect());
  DrawTrack(canvas);
  if (FShowTicks) DrawTicks(canvas);
  // Everything under the old thumb is drawn already, the focus frame included: nothing to put back.
  FThumbRect = {};
  // Comes last because it may copy the window for a transparent bar and because the thumb must
  // cover track and ticks.
  DrawThumb(canvas);
}

void TWbTrackBar::Loaded() {
  inherited::Loaded();
  ThumbsChanged();
}

// ---- Messages ------------------------------------------------------------------------------------

void TWbTrackBar::WMEraseBkgnd(TMessage& Message) {
  // A repaint takes the background anew: a transparent bar's copy of its parent would otherwise
  // put back pieces of a picture the parent no longer shows where the thumb leaves.
  FStale = true;
  if (!FTransparent) {
    InheritedMessage(Message);
    return;
  }
  // The message carries the device context in WParam; the result 1 reports the background as
  // erased.
  PaintParentBackground(this, reinterpret_cast<HDC>(Message.WParam), false);
  Message.Result = 1;
}

// Without this a dialog would use the arrow keys to move the focus, and KeyDown would not see
// them.
void TWbTrackBar::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

void TWbTrackBar::WMSetCursor(TMessage& Message) {
  TPoint p;
  GetCursorPos(&p);
  p = ScreenToClient(p);
  // Tested against the thumb as last drawn. Elsewhere on the bar, or if the cursor resource failed
  // to load, the inherited handling picks the cursor.
  if (p.X >= FThumbRect.Left && p.X < FThumbRect.Right && p.Y >= FThumbRect.Top && p.Y < FThumbRect.Bottom) {
    HCURSOR cursor = FOrientation == orVertical ? FVerticalCursor : FHorizontalCursor;
    if (cursor) {
      ::SetCursor(cursor);
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage(Message);
}

void TWbTrackBar::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  // The shape decides the orientation: 35 by 200 becomes vertical, and a square stays horizontal.
  // An Orientation set by hand lasts until the next resize that contradicts it.
  SetOrientation(GetHeight() > GetWidth() ? orVertical : orHorizontal);
  MarkStale();
}

void TWbTrackBar::WMFocusChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Both focus messages come here, since the focus frame has to appear or vanish.
  Repaint();
}

void TWbTrackBar::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  // The track's colour depends on the enabled state and is part of the cached background, so
  // redrawing the thumb would not be enough.
  MarkStale();
}

void TWbTrackBar::CMParentColorChanged(TMessage& Message) {
  InheritedMessage(Message);
  MarkStale();
}

void TWbTrackBar::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  // LParam is 0 when the mouse left the bar itself rather than a child. During a drag the thumb
  // stays hot even with the mouse outside.
  if (Message.LParam == 0 && !FSliding && FHot) {
    FHot = false;
    RedrawThumb();
  }
}

// ---- Keyboard and mouse ----------------------------------------------------------------------------

void TWbTrackBar::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  const bool vertical = FOrientation == orVertical;
  Int64 v = FPosition;
  // Read after the inherited call, so a handler that sets Key to 0 suppresses the move. Other keys
  // leave v at the current position, which SetPosition ignores.
  switch (Key) {
    case VK_PRIOR: v += FPageSize; break;
    case VK_NEXT: v -= FPageSize; break;
    // End and Home follow the picture: on a vertical bar Max is at the top, so Home goes to Max.
    case VK_END: v = vertical ? FMin : FMax; break;
    case VK_HOME: v = vertical ? FMax : FMin; break;
    case VK_LEFT:
    case VK_DOWN:
    case VK_SUBTRACT:
      // The limit checks keep v unchanged at the ends, so holding an arrow there raises no further
      // change events.
      if (FPosition > FMin) --v;
      break;
    case VK_UP:
    case VK_RIGHT:
    case VK_ADD:
      if (FPosition < FMax) ++v;
      break;
    default: break;
  }
  MoveTo(v);
}

void TWbTrackBar::KeyPress(Char& Key) {
  if (!TabOnEnterKey(this, FTabOnEnter, Key)) inherited::KeyPress(Key);
}

void TWbTrackBar::EndPaging() {
  // Restoring the long interval matters as much as stopping: the next press would otherwise repeat
  // after 100 instead of 200.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(kFirstRepeat);
  FPaging = false;
}

// Starts a drag on the thumb or pages on the track. TimerTick calls it again with the first press
// point, so each repeat tests afresh where the thumb now is.
void TWbTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (CanFocus() && !Focused()) SetFocus();
  const TRect& t = FThumbRect;
  if (Button == mbLeft && X >= t.Left && X < t.Right && Y >= t.Top && Y < t.Bottom) {
    // Paging may bring the thumb under the press point; the held press then turns into a drag.
    if (FPaging) EndPaging();
    SetMouseCapture(true);
    FSliding = true;
    // Remembers how far from the thumb's centre it was gripped, so it doesn't jump on the first
    // move. Pressing at 97 on a thumb covering 94 to 105 stores 97 - 94 - 5 = -2.
    FGrab = {X - t.Left - (t.Right - t.Left) / 2, Y - t.Top - (t.Bottom - t.Top) / 2};
    return;
  }
  const TRect& k = FTrackRect;
  if (Button != mbLeft || X < k.Left || X >= k.Right || Y < k.Top || Y >= k.Bottom) return;
  FTimer->SetEnabled(true);
  FPressPoint = {X, Y};
  const double factor = double(TrackLength()) / (double(FMax) - FMin);
  // Compares the press with the thumb's left or top edge; a press on the thumb itself has already
  // returned above.
  const bool increase = FOrientation == orHorizontal
                            ? X >= kBorder + Trunc((double(FPosition) - FMin) * factor)
                            : Y < kBorder + Trunc((double(FMax) - FPosition) * factor);
  if (!FPaging) {
    FPagingUp = increase;
    FPaging = true;
  }
  // FPagingUp keeps the direction of the first press. Once the thumb has passed the press point
  // the direction flips and paging ends, instead of stepping back and forth.
  if (increase == FPagingUp)
    MoveTo(Int64(FPosition) + (increase ? FPageSize : -Int64(FPageSize)));
  else
    EndPaging();
}

void TWbTrackBar::TimerTick(TObject*) {
  // The first tick came after the long delay; from here on the short one applies.
  FTimer->SetInterval(kNextRepeat);
  if (!GetMouseCapture()) return;
  try {
    MouseDown(mbLeft, {}, FPressPoint.X, FPressPoint.Y);
  } catch (...) {
    // Handlers run inside MouseDown. If one throws, the timer is stopped so that the same error
    // doesn't return with every tick.
    FTimer->SetEnabled(false);
    FTimer->SetInterval(kFirstRepeat);
    throw;
  }
}

void TWbTrackBar::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!FSliding) {
    TPoint p;
    GetCursorPos(&p);
    p = ScreenToClient(p);
    FHot = p.X >= FThumbRect.Left && p.X < FThumbRect.Right && p.Y >= FThumbRect.Top && p.Y < FThumbRect.Bottom;
    RedrawThumb();
    return;
  }
  const TRect& k = FTrackRect;
  const double range = double(FMax) - FMin;
  double v;
  if (FOrientation == orHorizontal) {
    if (k.Right - k.Left <= 0) return;
    // Inverts the drawing arithmetic: with the track at 9 to 191 and range 0..10, a centre at 100
    // gives 91 / 182 * 10 = 5.
    v = double(X - FGrab.X - k.Left) / double(k.Right - k.Left) * range + FMin;
  } else {
    if (k.Bottom - k.Top <= 0) return;
    v = double(k.Bottom - (Y - FGrab.Y)) / double(k.Bottom - k.Top) * range + FMin;
  }
  // Clamped before rounding, so dragging far beyond the track ends at Min or Max.
  v = std::clamp(v, double(FMin), double(FMax));
  MoveTo(Round(v));
}

void TWbTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  // Releasing a button of any kind stops the repeat, but a drag ends with the left one alone.
  EndPaging();
  if (FSliding && Button == mbLeft) {
    FSliding = false;
    SetMouseCapture(false);
    // The thumb turns normal even if the mouse is still over it; the next MouseMove makes it hot
    // again.
    FHot = false;
    RedrawThumb();
  }
}

// Makes the class known by name, so it has to run before a form holding this bar is loaded from a
// stream.
void WbTrkBarStart() { RegisterClasses({TWbTrackBar::ClassInfo()}); }
