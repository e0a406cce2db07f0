/*
 * Implements the mouse, hover and painting behaviour of two button classes. TWbCustomButton is a
 * windowed control that takes the focus; it keeps the pressed and hover flags, draws styled
 * captions, and leaves the visible result of a change to ShowPressedState, ShowFocusState and
 * ChangeState. TWbControlButton paints itself as a plain, arrow or drop-down button and can repeat
 * its click while held. In both, a left press starts tracking and the release ends it, with a
 * click or state change only if the pointer is still inside. Hover flags are set by the enter and
 * leave messages and read again when painting or invalidating.
 */
#include "toolkit/controls/WbButton.h"

#include <algorithm>

#include "gdi/TextLayout.h"
#include "gdi/Text.h"
#include "toolkit/controls/WbGrafx.h"
#include "user/Focus.h"
#include "user/Input.h"
#include "user/Painting.h"
#include "user/WindowPos.h"
#include "vcl/ControlsUnpublished.h"
#include "vcl/Forms.h"
#include "vcl/Themes.h"
#include "vcl/Timers.h"

namespace {
// Asked again on each call, so a switch of theme is picked up at the next paint.
bool ThemesOn() { return ThemeServices()->ThemesEnabled(); }
// The upper bounds are exclusive: in a client 115 wide, X = 114 is inside and X = 115 is not. The
// tests against zero matter because a captured mouse also reports negative coordinates.
bool Inside(TControl* Control, Integer X, Integer Y) {
  return X >= 0 && X < Control->GetClientWidth() && Y >= 0 && Y < Control->GetClientHeight();
}
}  // namespace

// ---- TWbCustomButton ---------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TWbCustomButton)
TAVREN_MESSAGE_TABLE(TWbCustomButton,
    MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter),
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave),
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged),
    MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged),
    MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus),
    MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus),
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd))

TWbCustomButton::TWbCustomButton(TComponent* AOwner) : TCustomControl(AOwner) {
  // Assigning the set replaces the flags left by the base constructor. csCaptureMouse is what lets
  // MouseMove and MouseUp arrive after the pointer has left the button; without it a release
  // outside would go unseen and tracking would not end.
  FControlStyle = TControlStyle{csCaptureMouse, csSetCaption, csDoubleClicks, csReplicatable, csReflector};
  SetBounds(GetLeft(), GetTop(), 115, 17);
  SetTabStop(true);
}

// Name must match a field called F plus that name. Setting an unchanged value does nothing, and
// Invalidate only marks the window, so several changes in a row can be covered by one paint.
#define WB_INVALIDATING_SETTER(Class, Name, Type) \
  void Class::Set##Name(Type Value) {             \
    if (Value == F##Name) return;                 \
    F##Name = Value;                              \
    Invalidate();                                 \
  }
WB_INVALIDATING_SETTER(TWbCustomButton, AlignmentVertical, TAlignmentVertical)
WB_INVALIDATING_SETTER(TWbCustomButton, HotTrack, bool)
WB_INVALIDATING_SETTER(TWbCustomButton, HighlightColor, TColor)
WB_INVALIDATING_SETTER(TWbCustomButton, HotTrackColor, TColor)
WB_INVALIDATING_SETTER(TWbCustomButton, HotTrackColorType, TWbHotTrackColorType)
WB_INVALIDATING_SETTER(TWbCustomButton, LightTextStyle, bool)
WB_INVALIDATING_SETTER(TWbCustomButton, TextStyle, TTextStyle)
WB_INVALIDATING_SETTER(TWbCustomButton, TextHighlightColor, TColor)
WB_INVALIDATING_SETTER(TWbCustomButton, TextShadowColor, TColor)
WB_INVALIDATING_SETTER(TWbCustomButton, TextShadowDepth, Integer)
WB_INVALIDATING_SETTER(TWbCustomButton, ThemeAware, bool)
WB_INVALIDATING_SETTER(TWbCustomButton, Transparent, bool)
#undef WB_INVALIDATING_SETTER

void TWbCustomButton::DrawStyledText(TCanvas* Canvas, const TRect& Rect, UINT Flags) {
  // With a clear brush the text is drawn without a background box. The layers below overlap by a
  // pixel or so, and a filled box would wipe out the layer drawn before it. The solid style is put
  // back at the end.
  Canvas->GetBrush()->SetStyle(bsClear);
  Canvas->SetFont(GetFont());
  String caption = GetCaption();
  HDC dc = Canvas->GetHandle();
  auto draw = [&](TRect r, Integer dx, Integer dy, TColor color) {
    // The rectangle is a by-value copy, so shifting one layer does not move the next.
    r = {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
    Canvas->GetFont()->SetColor(color);
    // DrawText works on the raw handle, behind the canvas's back. A new font colour reaches the
    // device context only when RequiredState selects it, so this must follow SetColor and come
    // before DrawText.
    Canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
    DrawText(dc, caption.c_str(), -1, &r, Flags);
  };
  TRect measure = Rect;
  Canvas->RequiredState({csHandleValid, csFontValid});
  // DT_CALCRECT draws nothing; it only resizes the copy in measure, from which the height of the
  // wrapped caption is taken.
  DrawText(dc, caption.c_str(), -1, &measure,
           DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER | DT_CENTER);
  const Integer h = measure.Bottom - measure.Top;
  TRect r = Rect;
  // For a rectangle from 0 to 40 and a text height of 16, avTop gives 0 to 16, avCenter 12 to 28,
  // and avBottom 23 to 40, one pixel taller than the text. A centred text of height 50 starts at
  // -5 and spills over equally at both ends.
  switch (FAlignmentVertical) {
    case avTop: r.Bottom = r.Top + h; break;
    case avCenter:
      r.Top = (r.Top + r.Bottom - h) / 2;
      r.Bottom = r.Top + h;
      break;
    case avBottom: r.Top = r.Bottom - h - 1; break;
  }
  TRect t = r;
  // The draw lambda captures Flags by reference, so this change reaches the layers drawn below.
  if (UsesRightToLeftReading(this)) Flags |= DT_RTLREADING;
  const bool right = (Flags & DT_RIGHT) != 0;
  if (GetEnabled()) {
    // Raised text has its highlight up and to the left and its shadow down and to the right;
    // recessed text swaps the two colours. The light style drops one layer, and in both cases the
    // one that remains is the highlight: at -1, -1 for raised and at 1, 1 for recessed.
    if (FTextStyle == tsRaised || FTextStyle == tsRecessed) {
      TColor ul = FTextStyle == tsRaised ? FTextHighlightColor : FTextShadowColor;
      TColor lr = FTextStyle == tsRaised ? FTextShadowColor : FTextHighlightColor;
      if (FTextStyle == tsRecessed || !FLightTextStyle) draw(t, 1, 1, lr);
      if (FTextStyle == tsRaised || !FLightTextStyle) draw(r, -1, -1, ul);
    } else if (FTextStyle == tsShadow) {
      // With a depth of 2, left-aligned text stays put and its shadow falls 2 right and 2 down.
      // Right-aligned text instead moves 2 left while the shadow only moves down, which keeps the
      // same distance between them without pushing the shadow past the right edge.
      draw(t, right ? 0 : FTextShadowDepth, FTextShadowDepth, FTextShadowColor);
    }
    draw(r, right ? -FTextShadowDepth : 0, 0, GetFont()->GetColor());
  } else {
    // The order gives the etched look of disabled text: the grey layer must cover the light one,
    // leaving only its lower right rim visible.
    draw(r, 1, 1, clBtnHighlight);
    draw(r, 0, 0, clBtnShadow);
  }
  Canvas->GetBrush()->SetStyle(bsSolid);
}

void TWbCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !GetEnabled()) return;
  ::SetFocus(GetHandle());
  // SetFocus runs focus handlers before it returns, and one of them may send the focus elsewhere.
  // In that case the press is dropped before any flag is set.
  if (!Focused()) return;
  FPressed = true;
  ShowPressedState();
  FTracking = true;
}

void TWbCustomButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!FTracking) return;
  bool over = Inside(this, X, Y);
  // Redraws only when the pointer crosses the edge. Dragging out clears FPressed once, further
  // moves outside do nothing, and coming back sets it again.
  if (over == FPressed) return;
  FPressed = over;
  ShowPressedState();
}

void TWbCustomButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (!FTracking) return;
  FTracking = false;
  FPressed = false;
  // Both flags are already cleared here, so code run by ChangeState sees a released button.
  // ShowPressedState comes last so that it shows the new state and the release together.
  if (Inside(this, X, Y)) ChangeState();
  ShowPressedState();
}

void TWbCustomButton::InvalidateHotTrack() {
  // The handle test comes first because GetHandle would create the window just to invalidate it.
  if (!HandleAllocated() || !(FHotTrack || (FThemeAware && ThemesOn()))) return;
  TRect r = HotTrackBounds();
  InvalidateRect(GetHandle(), &r, FALSE);
}

void TWbCustomButton::CMMouseEnter(TMessage& Message) {
  // The VCL passes a child's enter and leave messages up to its parent with the child in LParam.
  // Only a zero LParam concerns this control itself, so others go on without touching the hover
  // flag.
  if (Message.LParam != 0) {
    InheritedMessage(Message);
    return;
  }
  FMouseOver = true;
  InheritedMessage(Message);
  InvalidateHotTrack();
}

void TWbCustomButton::CMMouseLeave(TMessage& Message) {
  if (Message.LParam != 0) {
    InheritedMessage(Message);
    return;
  }
  FMouseOver = false;
  InheritedMessage(Message);
  InvalidateHotTrack();
}

void TWbCustomButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (!GetEnabled() && GetParent()) {
    // The form gives up this control as its focused one before the window is disabled, so that
    // keyboard input is not left with a disabled window.
    if (TCustomForm* form = GetParentForm()) form->DefocusControl(this, false);
  }
  if (HandleAllocated()) EnableWindow(GetHandle(), GetEnabled());
  Invalidate();
}

void TWbCustomButton::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  Repaint();
}

void TWbCustomButton::WMSetFocus(TMessage& Message) {
  InheritedMessage(Message);
  ShowFocusState();
}

void TWbCustomButton::WMKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  ShowFocusState();
}

void TWbCustomButton::WMEraseBkgnd(TMessage& Message) {
  if (!FTransparent) {
    InheritedMessage(Message);
    return;
  }
  PaintParentBackground(this, reinterpret_cast<HDC>(Message.WParam), false);
  // A nonzero result tells Windows that the background is done, so it does not erase over what was
  // just painted.
  Message.Result = 1;
}

// ---- TWbControlButton --------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TWbControlButton,
    PROPERTY(Flat).Default(false),
    PROPERTY(Glyph),
    PROPERTY(NumGlyphs).Default(1),
    PROPERTY(Delay).Default(100),
    PROPERTY(InitialDelay).Default(400),
    PROPERTY(RepeatClicks).Default(false),
    PROPERTY(Style).Default(cbsNone),
    PROPERTY(Action),
    PROPERTY(Caption),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&Self::IsColorStored>().Default(clBtnFace),
    // Published beside Color, though the class lists Color alone: a button that follows its
    // parent's colour writes no Color, and without ParentColor it would be read back with the face
    // colour its constructor gives it.
    PROPERTY(ParentColor).Default(false),
    PROPERTY(DragMode).Default(dmManual),
    PROPERTY(ParentShowHint).Default(true),
    PROPERTY(PopupMenu),
    PROPERTY(OnContextPopup),
    PROPERTY(OnDragDrop),
    PROPERTY(OnDragOver),
    PROPERTY(OnEndDock),
    PROPERTY(OnEndDrag),
    PROPERTY(OnMouseDown),
    PROPERTY(OnMouseMove),
    PROPERTY(OnMouseUp),
    PROPERTY(OnMouseEnter),
    PROPERTY(OnMouseLeave),
    PROPERTY(OnStartDock),
    PROPERTY(OnStartDrag),
    // A part of a larger control (the spin buttons): that control places it and gives it its font.
    UNPUBLISHED(Align),
    UNPUBLISHED(Anchors),
    UNPUBLISHED(Constraints),
    UNPUBLISHED(Font),
    UNPUBLISHED(ParentFont),
    UNPUBLISHED(OnCanResize),
    UNPUBLISHED(OnDblClick),
    UNPUBLISHED(OnResize),
    UNPUBLISHED_MOUSE_WHEEL)
TAVREN_MESSAGE_TABLE(TWbControlButton,
    MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter),
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave))

TWbControlButton::TWbControlButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  // csClickEvents is left out, so the VCL does not raise a click on release and MouseUp calls
  // Click itself; adding the flag would give two clicks. Without csDoubleClicks the second press
  // of a fast pair arrives as an ordinary press.
  FControlStyle = TControlStyle{csCaptureMouse};
  SetColor(clBtnFace);
  SetBounds(GetLeft(), GetTop(), 17, 21);
  // Listening to the bitmap itself means that SetGlyph needs no repaint of its own and that direct
  // edits of the glyph are noticed too.
  FGlyph->SetOnChange(MakeEvent<&TWbControlButton::GlyphChanged>(this));
}

TWbControlButton::~TWbControlButton() = default;

void TWbControlButton::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Repaint();
}

void TWbControlButton::SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }

void TWbControlButton::GlyphChanged(TObject*) {
  const Integer w = FGlyph->GetWidth(), h = FGlyph->GetHeight();
  // Guesses the number of square images in the strip: 64 by 16 gives 4, while 80 by 16 would give
  // 5 and falls back to 1. A width that is no multiple of the height keeps the old count. Since a
  // new glyph can overwrite the count, set NumGlyphs after the glyph.
  if (h != 0 && w % h == 0) FNumGlyphs = w / h < 5 ? w / h : 1;
  Invalidate();
}

void TWbControlButton::SetNumGlyphs(TNumGlyphs Value) {
  Value = std::clamp(Value, 1, 4);
  if (Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TWbControlButton::SetStyle(TWbControlButtonStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Invalidate();
}

// A press counts wherever the pointer is, but hovering counts only while the button is enabled.
bool TWbControlButton::Active() { return FDown || (FMouseOver && GetEnabled()); }

void TWbControlButton::GetGlyphSize(TPoint& Size) {
  // The count can be 0, because GlyphChanged stores that for a bitmap with a height but no width;
  // the test avoids dividing by it.
  Size = {FNumGlyphs > 0 ? FGlyph->GetWidth() / FNumGlyphs : 0, FGlyph->GetHeight()};
}

void TWbControlButton::Paint() {
  TRect r = GetClientRect();
  if (FStyle == cbsNone) {
    // The call shrinks r to the area inside the border, and the glyph is then centred in what is
    // left.
    DrawPlainButton(r);
    if (FGlyph->GetEmpty()) return;
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    TPoint size;
    GetGlyphSize(size);
    TRect g = RectCenteredIn(r, size.X, size.Y);
    if (FDown) {
      Integer dy = ThemesOn() ? 0 : 1;
      g = {g.Left + 1, g.Top + dy, g.Right + 1, g.Bottom + dy};
    }
    DrawButtonGlyph(g);
  } else if (FStyle == cbsDropDown) {
    DrawDropDownButton(r);
  } else {
    DrawArrowButton(r);
  }
}

namespace {
// A negative d enlarges the rectangle, which DrawDropDownButton relies on.
TRect Shrunk(const TRect& R, Integer d) { return {R.Left + d, R.Top + d, R.Right - d, R.Bottom - d}; }
// Theme states of the scroll-bar, spin and combo-box parts: normal, hot, pressed, disabled.
int ThemeState(bool Down, bool Active, bool Enabled) { return Down ? 3 : Active ? 2 : Enabled ? 1 : 4; }
}  // namespace

void TWbControlButton::DrawPlainButton(TRect& Rect) {
  TCanvas* canvas = GetCanvas();
  if (ThemesOn()) {
    if (!FFlat || Active()) {
      TBitmap part;
      part.SetSize(Rect.Width(), Rect.Height());
      // The part is drawn larger than the bitmap, which cuts off its outer edge. For a 17 by 21
      // button it runs from -1, -2 to 19, 23, losing one pixel on the left and two on the other
      // sides.
      TRect over{-1, -2, Rect.Width() + 2, Rect.Height() + 2};
      DrawThemedPart(part.GetCanvas()->GetHandle(), u"scrollbar", 2, ThemeState(FDown, Active(), GetEnabled()), over);
      canvas->Draw(Rect.Left, Rect.Top, &part);
    } else {
      canvas->GetBrush()->SetColor(GetColor());
      canvas->FillRect(Rect);
    }
    Rect = Shrunk(Rect, 2);
    return;
  }
  if (FFlat) {
    // An idle flat button gets no border, so Rect keeps its full size and the fill below covers
    // all of it.
    if (Active()) Rect = PaintBorder(canvas, Rect, FDown ? fsStatus : fsPopup);
    canvas->GetBrush()->SetColor(GetColor());
  } else {
    Rect = FDown ? PaintBox(canvas, Rect, clBtnShadow) : PaintBorder(canvas, Rect, fsRaised);
    canvas->GetBrush()->SetColor(clBtnFace);
  }
  canvas->FillRect(Rect);
}

void TWbControlButton::DrawArrowButton(TRect& Rect) {
  TCanvas* canvas = GetCanvas();
  const Integer direction = FStyle == cbsUp ? 0 : FStyle == cbsDown ? 1 : FStyle == cbsLeft ? 2 : 3;
  if (ThemesOn()) {
    if (FFlat && !Active()) {
      canvas->GetBrush()->SetColor(GetColor());
      canvas->FillRect(Rect);
      PaintDirectionArrow(canvas, Rect, true, GetEnabled(), FDown, direction);
    } else {
      // The theme numbers its parts differently from the arrow directions above: left is direction
      // 2 but part 4, and right is 3 in both.
      const int part = FStyle == cbsUp ? 1 : FStyle == cbsDown ? 2 : FStyle == cbsRight ? 3 : 4;
      DrawThemedPart(canvas->GetHandle(), u"spin", part, ThemeState(FDown, Active(), GetEnabled()), Rect);
    }
    Rect = Shrunk(Rect, 2);
    return;
  }
  if (!FFlat)
    Rect = FDown ? PaintBox(canvas, Rect, clBtnShadow) : PaintBorder(canvas, Rect, fsButtonUp);
  else if (Active())
    Rect = PaintBorder(canvas, Rect, FDown ? fsStatus : fsPopup);
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(Rect);
  PaintDirectionArrow(canvas, Rect, false, GetEnabled(), FDown, direction);
}

void TWbControlButton::DrawDropDownButton(TRect& Rect) {
  TCanvas* canvas = GetCanvas();
  if (ThemesOn()) {
    // Growing by one pixel puts the outermost ring of the part beyond the control's bounds. The
    // later shrink by 2 leaves Rect one pixel inside the original.
    Rect = Shrunk(Rect, -1);
    if (FFlat && !Active()) {
      canvas->GetBrush()->SetColor(GetColor());
      canvas->FillRect(Rect);
      PaintDropDownArrow(canvas, Rect, true, GetEnabled(), FDown);
    } else {
      DrawThemedPart(canvas->GetHandle(), u"combobox", 1, ThemeState(FDown, Active(), GetEnabled()), Rect);
    }
    Rect = Shrunk(Rect, 2);
    return;
  }
  if (FFlat) {
    if (Active()) Rect = PaintBorder(canvas, Rect, FDown ? fsStatus : fsPopup);
    canvas->GetBrush()->SetColor(GetColor());
  } else {
    Rect = FDown ? PaintBox(canvas, Rect, clBtnShadow) : PaintBorder(canvas, Rect, fsButtonUp);
    canvas->GetBrush()->SetColor(clBtnFace);
  }
  canvas->FillRect(Rect);
  PaintDropDownArrow(canvas, Rect, false, GetEnabled(), FDown);
}

void TWbControlButton::DrawButtonGlyph(const TRect& Rect) {
  TPoint size;
  GetGlyphSize(size);
  // The second image serves as the disabled picture if there is one. With four images in a 64 by
  // 16 strip, a disabled button copies columns 16 to 32.
  const Integer image = FNumGlyphs >= 2 && !GetEnabled() ? 1 : 0;
  TBitmap work;
  work.SetSize(Rect.Width(), Rect.Height());
  // Starts from what is already on the canvas, so the button face must be painted before this
  // method runs. It shows through the transparent pixels, and the finished image goes to the
  // screen in one step.
  work.GetCanvas()->CopyRect({0, 0, Rect.Width(), Rect.Height()}, GetCanvas(), Rect);
  PaintTransparentBitmapFull(work.GetCanvas(), FGlyph.get(), {0, 0, Rect.Width(), Rect.Height()},
                             {image * size.X, 0, (image + 1) * size.X, size.Y}, FGlyph->GetTransparentColor());
  GetCanvas()->Draw(Rect.Left, Rect.Top, &work);
}

void TWbControlButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button == mbLeft && GetEnabled()) {
    if (!FDown) {
      FDown = true;
      Invalidate();
    }
    FTracking = true;
  }
  if (FRepeatClicks) {
    if (!FRepeatTimer) {
      // The button is the timer's owner, so the timer is freed along with it.
      FRepeatTimer = new TTimer(this);
      FRepeatTimer->SetOnTimer(MakeEvent<&TWbControlButton::RepeatTimerTick>(this));
    }
    // Earlier ticks leave the interval at FDelay, so the longer first wait must be set again for a
    // new press. With 400 and 100, clicks come at about 400, 500 and 600 ms.
    FRepeatTimer->SetInterval(FInitialDelay);
    FRepeatTimer->SetEnabled(true);
  }
}

void TWbControlButton::RepeatTimerTick(TObject*) {
  FRepeatTimer->SetInterval(FDelay);
  // Skips the click if the button is up or has lost the mouse capture. The timer itself runs on
  // until MouseUp stops it.
  if (!FDown || !GetMouseCapture()) return;
  try {
    Click();
  } catch (...) {
    // Stops the timer before passing the exception on, so that a failing click handler does not
    // raise the same error at every tick.
    FRepeatTimer->SetEnabled(false);
    throw;
  }
}

void TWbControlButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (FTracking) {
    FTracking = false;
    const bool inside = Inside(this, X, Y);
    // The button is released and repainted before Click, so it looks up even while a long handler
    // or a modal dialog runs. Ticks arriving meanwhile are ignored because FDown is false.
    FDown = false;
    FMouseOver = false;
    Repaint();
    if (inside) Click();
    if ((FFlat || ThemesOn()) && GetEnabled()) {
      // The click handler may have moved windows or taken time, so the hover state is worked out
      // from the present cursor position, not from X and Y. The message is sent with a zero LParam
      // so that the handlers below take it as the button's own.
      TPoint cursor;
      GetCursorPos(&cursor);
      Perform(FindDragTarget(cursor, false) == this ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
    }
  }
  if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
}

void TWbControlButton::CMMouseEnter(TMessage& Message) {
  if (Message.LParam != 0) {
    InheritedMessage(Message);
    return;
  }
  FMouseOver = true;
  InheritedMessage(Message);
  // Only flat and themed buttons look different under the pointer, so others skip the repaint,
  // though the flag is kept up to date for Active.
  if (FFlat || ThemesOn()) Repaint();
}

void TWbControlButton::CMMouseLeave(TMessage& Message) {
  if (Message.LParam != 0) {
    InheritedMessage(Message);
    return;
  }
  FMouseOver = false;
  InheritedMessage(Message);
  if (FFlat || ThemesOn()) Repaint();
}
