/*
 * Builds a check box in two layers: a glyph button that paints a small picture beside a caption,
 * and a check box that supplies the picture and the keyboard handling. Paint composes everything
 * in a buffer from a cached background, the glyph from GetGlyph and the styled text, then copies
 * it to the screen in one go. The message handlers mark that cache stale, and the next Paint
 * rebuilds it before drawing. User input goes through ChangeState to SetState, which fires Click
 * unless clicks are disabled. The action link and ActionChange disable them while they copy an
 * action's Checked into the button. Two colour name tables and the class registration close the
 * code.
 */
#include "toolkit/controls/WbRadChk.h"

#include "gdi/Edges.h"
#include "gdi/GdiTypes.h"
#include "gdi/TextLayout.h"
#include "rtl/ClassRegistry.h"
#include "rtl/SysUtils.h"
#include "toolkit/controls/WbGrafx.h"
#include "user/Messages.h"
#include "user/VirtualKeys.h"
#include "vcl/ControlsUnpublished.h"
#include "vcl/StdCtrls.h"
#include "vcl/Themes.h"

namespace {
// Asked afresh at each draw instead of being cached, so a theme switched on or off takes effect
// with the next paint.
bool CheckThemed() { return ThemeServices()->ThemesEnabled(); }
// The check-box part of the theme's button class.
constexpr int kCheckBoxPart = 3;
}  // namespace

// ---- TWbCustomGlyphButton -------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TWbCustomGlyphButton)
TAVREN_MESSAGE_TABLE(TWbCustomGlyphButton,
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd),
    MESSAGE_HANDLER(WM_SIZE, WMSize),
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged),
    MESSAGE_HANDLER(CM_PARENTCOLORCHANGED, CMParentColorChanged))

TWbCustomGlyphButton::TWbCustomGlyphButton(TComponent* AOwner)
    : TWbCustomButton(AOwner), FCustomGlyphs(std::make_unique<TBitmap>()), FBackground(std::make_unique<TBitmap>()) {
  // csSetCaption lets the caption follow the component's name until it is given its own text.
  FControlStyle.Include(csSetCaption);
  // csReplicatable declares that the control can be painted onto a foreign canvas, as replicating
  // grids do.
  FControlStyle.Include(csReplicatable);
  // Assigning a bitmap and editing the existing one in place both end in CustomGlyphsChanged
  // through this event.
  FCustomGlyphs->SetOnChange(MakeEvent<&TWbCustomGlyphButton::CustomGlyphsChanged>(this));
}

// The controller holds a pointer to each control it serves, so the button must leave its list
// before it goes away.
TWbCustomGlyphButton::~TWbCustomGlyphButton() {
  if (FFrameController) FFrameController->RemoveControl(this);
}

// Each generated setter returns early on an equal value, which spares a repaint, and otherwise
// repaints without touching FBackgroundStale: these properties affect the glyph or the layout, not
// the cached background.
#define WB_INVALIDATING_SETTER(Name, Type) \
  void TWbCustomGlyphButton::Set##Name(Type Value) { \
    if (Value == F##Name) return;                    \
    F##Name = Value;                                 \
    Invalidate();                                    \
  }
WB_INVALIDATING_SETTER(Alignment, TLeftRight)
WB_INVALIDATING_SETTER(DisabledColor, TColor)
WB_INVALIDATING_SETTER(FillColor, TColor)
WB_INVALIDATING_SETTER(FocusColor, TColor)
WB_INVALIDATING_SETTER(FrameColor, TColor)
WB_INVALIDATING_SETTER(ReadOnly, bool)
WB_INVALIDATING_SETTER(ReadOnlyColor, TColor)
WB_INVALIDATING_SETTER(TransparentColor, TColor)
WB_INVALIDATING_SETTER(WinMaskColor, TColor)
WB_INVALIDATING_SETTER(UseCustomGlyphs, bool)
#undef WB_INVALIDATING_SETTER

void TWbCustomGlyphButton::SetCustomGlyphs(TBitmap* Value) { FCustomGlyphs->Assign(Value); }

// A strip with content switches custom glyphs on and an emptied one switches them off, overriding
// what UseCustomGlyphs was set to before. The Invalidate here is still needed: when one strip
// replaces another the flag stays the same, and its setter returns without repainting.
void TWbCustomGlyphButton::CustomGlyphsChanged(TObject*) {
  SetUseCustomGlyphs(!FCustomGlyphs->GetEmpty());
  FBackgroundStale = true;
  Invalidate();
}

// The cache holds either a copy of what lies behind or a plain fill, so a change of mode makes it
// useless. It is marked before the base setter runs, so that a paint set off in there already
// rebuilds it.
void TWbCustomGlyphButton::SetTransparent(bool Value) {
  if (Value == GetTransparent()) return;
  FBackgroundStale = true;
  TWbCustomButton::SetTransparent(Value);
}

// Leaves the old controller before joining the new one, so the button is never on two lists. Null
// only detaches. FreeNotification makes the controller's destruction reach Notification, which
// clears the pointer.
void TWbCustomGlyphButton::SetFrameController(TWbFrameController* Value) {
  if (Value == FFrameController) return;
  if (FFrameController) FFrameController->RemoveControl(this);
  FFrameController = Value;
  if (Value) {
    Value->AddControl(this);
    Value->FreeNotification(this);
  }
}

// Without this reset the destructor and PullFrameControllerValues would use a controller that has
// been destroyed.
void TWbCustomGlyphButton::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFrameController) FFrameController = nullptr;
}

// Copies from the controller just the values selected in FFrameControllerNotifications. Most go
// straight into the fields rather than through the setters, and one Invalidate at the end covers
// them together. Without a controller, or while its frame is not visible, the button keeps its own
// values.
void TWbCustomGlyphButton::PullFrameControllerValues() {
  if (!FFrameController || !FFrameController->GetFrameVisible()) return;
  TWbFrameController* c = FFrameController;
  const TWbFrameControllerNotifications& n = FFrameControllerNotifications;
  // Not subject to the notification set: hot tracking is switched on with any visible controller
  // frame.
  SetHotTrack(true);
  if (n.Contains(fcpColor)) FFillColor = c->GetColor();
  if (n.Contains(fcpFrameColor)) FFrameColor = c->GetFrameColor();
  if (n.Contains(fcpFocusColor)) FFocusColor = c->GetFocusColor();
  if (n.Contains(fcpDisabledColor)) FDisabledColor = c->GetDisabledColor();
  if (n.Contains(fcpReadOnlyColor)) FReadOnlyColor = c->GetReadOnlyColor();
  if (n.Contains(fcpReadOnlyColorOnFocus)) FReadOnlyColorOnFocus = c->GetReadOnlyColorOnFocus();
  if (n.Contains(fcpFrameHotTrack)) FHotTrackStyle = c->GetFrameHotTrack() ? htsFrame : htsInterior;
  // Has to follow the line that sets FHotTrackStyle, since it tests the new style: the
  // controller's hot colour is taken over for a hot frame but not for a hot interior.
  if (n.Contains(fcpFrameHotColor) && FHotTrackStyle == htsFrame) SetHotTrackColor(c->GetFrameHotColor());
  Invalidate();
}

// The strip holds its glyphs side by side, so a strip 144 pixels wide with 9 glyphs gives 16 each.
// The test of FNumGlyphs guards the division; without a usable strip the width is 13.
Integer TWbCustomGlyphButton::GlyphWidth() const {
  return FUseCustomGlyphs && FNumGlyphs > 0 ? FCustomGlyphs->GetWidth() / FNumGlyphs : 13;
}

Integer TWbCustomGlyphButton::GlyphHeight() const { return FUseCustomGlyphs ? FCustomGlyphs->GetHeight() : 13; }

// Alignment names the side of the text, so taLeftJustify puts the glyph at the right edge, and
// right-to-left reading swaps the two. For a 13 pixel glyph in a control 21 high, y is 2 at the
// top, (21 - 13) / 2 = 4 in the centre and 21 - 13 - 2 = 6 at the bottom. Painting and text layout
// both rely on this rectangle.
TRect TWbCustomGlyphButton::GlyphRect() {
  const Integer w = GlyphWidth(), h = GlyphHeight();
  const bool rtl = UsesRightToLeftReading(this);
  const bool atRight = (FAlignment == taLeftJustify && !rtl) || (FAlignment == taRightJustify && rtl);
  const Integer x = atRight ? GetWidth() - w : 0;
  Integer y = 2;
  if (GetAlignmentVertical() == avCenter) y = (GetHeight() - h) / 2;
  if (GetAlignmentVertical() == avBottom) y = GetHeight() - h - 2;
  return {x, y, x + w, y + h};
}

// Index counts from 0: with a width of 13, index 4 copies the columns from 52 up to but not
// including 65. Bitmap is resized first, so its former size doesn't matter.
void TWbCustomGlyphButton::ExtractGlyph(Integer Index, TBitmap* Bitmap, Integer Height, Integer Width,
                                        TBitmap* Strip) {
  Bitmap->SetSize(Width, Height);
  Bitmap->GetCanvas()->CopyRect({0, 0, Width, Height}, Strip->GetCanvas(),
                                {Index * Width, 0, (Index + 1) * Width, Height});
}

// Works in stages on bitmaps of the glyph's size: GetGlyph draws the raw picture, then its
// transparent colour gives way to the background, and custom glyphs get their window colour. A
// null Canvas means the control's own.
void TWbCustomGlyphButton::DrawGlyph(TCanvas* Canvas) {
  if (!Canvas) Canvas = GetCanvas();
  const TRect at = GlyphRect();
  const Integer w = at.Width(), h = at.Height();
  const TRect whole{0, 0, w, h};
  TBitmap glyph;
  glyph.SetSize(w, h);
  GetGlyph(&glyph);
  TBitmap composed;
  composed.SetSize(w, h);
  // Takes the background from what is already on Canvas, so the caller must have drawn it there
  // before calling; Paint does so with FBackground.
  if (GetTransparent()) {
    composed.GetCanvas()->CopyRect(whole, Canvas, at);
    PaintTransparentBitmapFull(composed.GetCanvas(), &glyph, whole, whole, CheckThemed() ? clBtnFace : FTransparentColor);
  } else {
    composed.GetCanvas()->GetBrush()->SetColor(GetColor());
    // Swaps each pixel of the transparent colour for the brush colour, which is the control's own
    // colour here.
    composed.GetCanvas()->BrushCopy(whole, &glyph, whole, FTransparentColor);
  }
  TBitmap* final = &composed;
  TBitmap masked;
  // Pixels of FWinMaskColor in a custom strip become clWindow, so the inside of a drawn box
  // follows the user's colour scheme.
  if (FUseCustomGlyphs) {
    masked.SetSize(w, h);
    masked.GetCanvas()->GetBrush()->SetColor(clWindow);
    masked.GetCanvas()->BrushCopy(whole, &composed, whole, FWinMaskColor);
    final = &masked;
  }
  if (GetTransparent()) AdjustTransparentGlyph(final);
  Canvas->Draw(at.Left, at.Top, final);
}

// In transparent mode this reads the pixels now on the control's canvas, so it must run after the
// background has been erased and before Paint puts its buffer up. Run later, it would capture the
// old glyph and caption and draw them under the new ones.
void TWbCustomGlyphButton::UpdateBackground() {
  FBackground->SetSize(GetWidth(), GetHeight());
  const TRect client{0, 0, GetWidth(), GetHeight()};
  if (GetTransparent()) {
    FBackground->GetCanvas()->CopyRect(client, GetCanvas(), client);
  } else {
    FBackground->GetCanvas()->GetBrush()->SetColor(GetColor());
    FBackground->GetCanvas()->FillRect(client);
  }
  FBackgroundStale = false;
}

void TWbCustomGlyphButton::Paint() {
  const Integer W = GetWidth(), H = GetHeight();
  TBitmap buffer;
  buffer.SetSize(W, H);
  TCanvas* canvas = buffer.GetCanvas();
  canvas->SetFont(GetFont());
  canvas->GetBrush()->SetColor(GetColor());
  // Must come before the final copy to the screen, because a transparent background is read back
  // from there.
  if (FBackgroundStale) UpdateBackground();
  canvas->Draw(0, 0, FBackground.get());
  DrawGlyph(canvas);
  const bool rtl = UsesRightToLeftReading(this);
  const TRect glyph = GlyphRect();
  // The text gets the client area less a one pixel edge, the glyph and a gap of 4. At a width of
  // 100 with a 13 pixel glyph on the left, it runs from 1 + 13 + 4 = 18 to 99.
  TRect t{1, 1, W - 1, H - 1};
  if (glyph.Left == 0)
    t.Left += glyph.Width() + 4;
  else
    t.Right -= glyph.Width() + 4;
  DrawStyledText(canvas, t, DT_EXPANDTABS | DT_WORDBREAK | (rtl ? DT_RIGHT : 0));
  // Grown by one pixel on each side so that the focus rectangle surrounds the text instead of
  // touching it.
  t = {t.Left - 1, t.Top - 1, t.Right + 1, t.Bottom + 1};
  String caption = GetCaption();
  if (Focused() && !caption.empty()) {
    canvas->SetFont(GetFont());
    // The focus rectangle hugs the caption but never exceeds the text area: a caption 40 pixels
    // wide in an area of 83 gives min(83, 43) = 43. Right-to-left reading keeps the right edge
    // fixed and moves the left one.
    Integer e = std::min(t.Width(), canvas->TextWidth(Trim(caption)) + 3);
    if (rtl)
      t.Left = t.Right - e;
    else
      t.Right = t.Left + e;
    PaintDottedFocusRect(canvas, t);
  }
  GetCanvas()->Draw(0, 0, &buffer);
}

// An erase renews the pixels behind the control, so the copy taken from them earlier no longer
// holds.
void TWbCustomGlyphButton::WMEraseBkgnd(TMessage& Message) {
  FBackgroundStale = true;
  InheritedMessage(Message);
}

// The cached bitmap has the old size and would leave a newly gained strip of the control
// uncovered.
void TWbCustomGlyphButton::WMSize(TMessage& Message) {
  FBackgroundStale = true;
  InheritedMessage(Message);
}

void TWbCustomGlyphButton::CMEnabledChanged(TMessage& Message) {
  FBackgroundStale = true;
  InheritedMessage(Message);
}

// The opaque background is a stored fill, so a new colour would not show until the cache is
// rebuilt.
void TWbCustomGlyphButton::CMParentColorChanged(TMessage& Message) {
  FBackgroundStale = true;
  InheritedMessage(Message);
}

// When TabOnEnterKey reports the key as handled, the inherited handling is skipped, so the key
// isn't processed twice.
void TWbCustomGlyphButton::KeyPress(Char& Key) {
  if (!TabOnEnterKey(this, FTabOnEnter, Key)) inherited::KeyPress(Key);
}

TClassOf<TActionLink> TWbCustomGlyphButton::GetActionLinkClass() { return TWbCheckedActionLink::ClassInfo(); }

// With CheckDefaults set, a button that is already checked keeps its state; otherwise the action's
// Checked wins. Clicks are disabled meanwhile, so SetState changes the box without calling Click
// as if the user had done it.
void TWbCustomGlyphButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  inherited::ActionChange(Sender, CheckDefaults);
  if (auto* action = dynamic_cast<TCustomAction*>(Sender)) {
    if (!CheckDefaults || !GetChecked()) {
      FClicksDisabled = true;
      SetChecked(action->GetChecked());
      FClicksDisabled = false;
    }
  }
}

// The property has no writer and reports no data, so the old name is understood on loading but not
// saved again.
void TWbCustomGlyphButton::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Older versions stored the hot-tracking flag as "Flat".
  Filer->DefineProperty("Flat", [this](TReader* R) { SetHotTrack(R->ReadBoolean()); }, nullptr, false);
}

// ---- TWbCheckedActionLink ---------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TWbCheckedActionLink)

TWbCheckedActionLink::TWbCheckedActionLink(TObject* AClient)
    : TWinControlActionLink(AClient), FButton(dynamic_cast<TWbCustomGlyphButton*>(AClient)) {}

// Counts as linked just while button and action agree on Checked. IsCheckedStored builds on this:
// an agreeing value comes from the action and need not be saved, a differing one is.
bool TWbCheckedActionLink::IsCheckedLinked() {
  auto* action = dynamic_cast<TCustomAction*>(GetAction());
  return TWinControlActionLink::IsCheckedLinked() && FButton && action && FButton->GetChecked() == action->GetChecked();
}

void TWbCheckedActionLink::SetChecked(bool Value) {
  if (!IsCheckedLinked() && !dynamic_cast<TCustomAction*>(GetAction())) return;
  if (!FButton) return;
  // Keeps the update from the action from coming back as a Click. The flag is reset on the
  // exception path too, since a button left with clicks disabled would stay silent from then on.
  FButton->SetClicksDisabled(true);
  try {
    FButton->SetChecked(Value);
  } catch (...) {
    FButton->SetClicksDisabled(false);
    throw;
  }
  FButton->SetClicksDisabled(false);
}

// ---- TWbCustomCheckBox ----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TWbCustomCheckBox)
TAVREN_MESSAGE_TABLE(TWbCustomCheckBox,
    MESSAGE_HANDLER(CM_EXIT, CMExit),
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar))

TWbCustomCheckBox::TWbCustomCheckBox(TComponent* AOwner) : TWbCustomGlyphButton(AOwner) {
  SetAlignmentVertical(avTop);
  // Three states in three looks (normal, pressed, disabled), in the order that GetGlyph computes
  // its index.
  FNumGlyphs = 9;
}

bool TWbCustomCheckBox::IsCheckedStored() const {
  TActionLink* link = GetActionLink();
  return !link || !link->IsCheckedLinked();
}

// Left-to-right reading gives taRightJustify whatever Alignment says; right-to-left reading
// returns the opposite of Alignment.
TAlignment TWbCustomCheckBox::GetControlsAlignment() {
  if (!UsesRightToLeftReading(this)) return taRightJustify;
  return GetAlignment() == taRightJustify ? taLeftJustify : taRightJustify;
}

void TWbCustomCheckBox::ChangeState() {
  // Read-only refuses every interactive change, by mouse, Space or accelerator alike.
  if (GetReadOnly()) return;
  // With AllowGrayed the cycle runs unchecked, grayed, checked, unchecked. Without it a box set to
  // grayed by code goes to checked and the user can't bring the grayed state back.
  switch (FState) {
    case cbUnchecked: SetState(FAllowGrayed ? cbGrayed : cbChecked); break;
    case cbChecked: SetState(cbUnchecked); break;
    case cbGrayed: SetState(cbChecked); break;
  }
}

// The way in for code as well as for ChangeState, so ReadOnly is not tested here and a program can
// still set a read-only box. FState is stored before Click, so a handler sees the new state;
// setting the same state again raises no Click.
void TWbCustomCheckBox::SetState(TCheckBoxState Value) {
  if (Value == FState) return;
  FState = Value;
  ShowPressedState();
  if (!GetClicksDisabled()) Click();
}

// Picks the first source that applies: the custom strip, the system theme, the hot-tracking look,
// and last the classic frame control. Bitmap arrives in the size of GlyphRect.
void TWbCustomCheckBox::GetGlyph(TBitmap* Bitmap) {
  const Integer w = Bitmap->GetWidth(), h = Bitmap->GetHeight();
  const bool pressed = IsPressed();
  if (GetUseCustomGlyphs()) {
    // The state picks the place within a group of three and the look picks the group, disabled
    // before pressed. A pressed checked box is 1 + 3 = 4, and a disabled grayed one is 2 + 6 = 8,
    // the last of the nine.
    Integer index = FState + (!GetEnabled() ? 6 : pressed ? 3 : 0);
    ExtractGlyph(index, Bitmap, h, w, GetCustomGlyphs());
    return;
  }
  TRect r{0, 0, w, h};
  if (CheckThemed()) {
    // Check-box states: four per state of the box (normal, hot, pressed, disabled).
    int look = !GetEnabled() ? 4 : pressed ? 3 : IsMouseOver() ? 2 : 1;
    // Theme states count from 1, so checked (1) under the mouse (look 2) gives 1 * 4 + 2 = 6.
    int state = FState * 4 + look;
    HDC dc = Bitmap->GetCanvas()->GetHandle();
    // Asking for the handle would create the window, so it is passed only if it already exists.
    HTHEME theme = OpenThemeData(HandleAllocated() ? GetHandle() : nullptr, u"button");
    if (!theme) return;
    // Where the part leaves pixels out, what lies behind the glyph shows through them.
    if (IsThemeBackgroundPartiallyTransparent(theme, kCheckBoxPart, state)) {
      const TRect at = GlyphRect();
      const int saved = SaveDC(dc);
      // Shifts the origin so that the parent's background at the glyph's position lands at the
      // bitmap's corner: with the glyph at (0, 4), the pixel from (0, 4) goes to (0, 0). RestoreDC
      // must undo this before the box itself is drawn, as that uses the bitmap's own coordinates.
      OffsetViewportOrgEx(dc, -at.Left, -at.Top, nullptr);
      PaintParentBackground(this, dc, false);
      RestoreDC(dc, saved);
    }
    DrawThemeBackground(theme, dc, kCheckBoxPart, state, &r, nullptr);
    CloseThemeData(theme);
    return;
  }
  // Tests the property, not the mouse: with HotTrack on, the box has this look at rest as well.
  // The numbers of drawState follow PaintCheckGlyph and differ from the theme's order above.
  if (GetHotTrack()) {
    Integer drawState = !GetEnabled() ? 3 : pressed ? 1 : IsMouseOver() ? 2 : 0;
    TColor hotFrame, hotLight;
    // htctActual uses the chosen colour for the frame and a lighter mix with white beside it.
    // Otherwise both derive from the opposite hue, the light tone first and the frame as its
    // darker version.
    if (GetHotTrackColorType() == htctActual) {
      hotFrame = GetHotTrackColor();
      hotLight = MixColors(clWhite, GetHotTrackColor(), 190);
    } else {
      hotLight = OppositeHueColor(GetHotTrackColor(), 180);
      hotFrame = DarkenColor(hotLight, 30);
    }
    PaintCheckGlyph(Bitmap->GetCanvas(), r, FState, drawState, Focused(), GetReadOnly(), GetReadOnlyColorOnFocus(),
                    GetHotTrackStyle(), GetFrameColor(), GetFillColor(), GetFocusColor(), GetDisabledColor(),
                    GetReadOnlyColor(), GetHighlightColor(), hotFrame, hotLight);
    return;
  }
  UINT state = DFCS_BUTTONCHECK;
  if (FState == cbChecked) state |= DFCS_CHECKED;
  // The grayed look needs both flags: a three-state button that is also checked.
  if (FState == cbGrayed) state |= DFCS_BUTTON3STATE | DFCS_CHECKED;
  if (pressed) state |= DFCS_PUSHED;
  if (!GetEnabled()) state |= DFCS_INACTIVE;
  DrawFrameControl(Bitmap->GetCanvas()->GetHandle(), &r, DFC_BUTTON, state);
}

// Space only shows the box pressed here; the change waits for KeyUp. A held key that repeats
// therefore doesn't toggle the box again and again, and Escape can still call the press off by
// clearing FSpacePressed.
void TWbCustomCheckBox::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  if (GetReadOnly()) return;
  if (Key == VK_SPACE) {
    FSpacePressed = true;
    SetPressed(true);
    Repaint();
  } else if (Key == VK_ESCAPE) {
    FSpacePressed = false;
    SetPressed(false);
    Repaint();
  }
}

void TWbCustomCheckBox::KeyUp(Word& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  if (GetReadOnly() || Key != VK_SPACE) return;
  SetPressed(false);
  // A Space released without a noted press, for instance after Escape, changes nothing. The flag
  // is cleared before ChangeState because that can run a Click handler, which should find the key
  // press finished.
  if (FSpacePressed) {
    FSpacePressed = false;
    ChangeState();
  }
  Repaint();
}

// Takes back the pressed look when the focus leaves, since the key release may then go to another
// control.
void TWbCustomCheckBox::CMExit(TMessage& Message) {
  InheritedMessage(Message);
  SetPressed(false);
  Repaint();
}

void TWbCustomCheckBox::CMDialogChar(TMessage& Message) {
  if (IsAccel(Word(Message.WParam), GetCaption()) && CanFocus()) {
    SetFocus();
    // SetFocus may not succeed, for example when another control's exit handler holds on to the
    // focus, and then the box must not change. The key still counts as handled through Result. A
    // read-only box takes the focus but ChangeState leaves its state alone.
    if (Focused()) {
      ChangeState();
      Repaint();
    }
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

TAVREN_CLASS_IMPL_PUBLISHED(TWbCheckBox,
    PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(),
    PROPERTY(ParentBiDiMode).Default(true),
    PROPERTY(Alignment).Default(taRightJustify),
    PROPERTY(AlignmentVertical).Default(avTop),
    PROPERTY(AllowGrayed).Default(false),
    PROPERTY(Checked).Stored<&TWbCheckBox::IsCheckedStored>().Default(false),
    PROPERTY(State),
    PROPERTY(CustomGlyphs),
    PROPERTY(UseCustomGlyphs).Default(false),
    PROPERTY(DisabledColor).Idents(ColorIdentMap).Default(clBtnFace),
    PROPERTY(FillColor).Idents(ColorIdentMap).Default(clWindow),
    PROPERTY(FocusColor).Idents(ColorIdentMap).Default(clWindow),
    PROPERTY(FrameColor).Idents(ColorIdentMap).Default(clBtnShadow),
    PROPERTY(FrameController),
    PROPERTY(FrameControllerNotifications).Default(AllFrameControllerNotifications),
    PROPERTY(HighlightColor).Idents(ColorIdentMap).Default(clHighlight),
    PROPERTY(HotTrack).Default(false),
    PROPERTY(HotTrackColor).Idents(ColorIdentMap).Default(TColor(1350640)),
    PROPERTY(HotTrackColorType).Default(htctActual),
    PROPERTY(HotTrackStyle).Default(htsInterior),
    PROPERTY(LightTextStyle).Default(false),
    PROPERTY(TextStyle).Default(tsNormal),
    PROPERTY(TextHighlightColor).Idents(ColorIdentMap).Default(clBtnHighlight),
    PROPERTY(TextShadowColor).Idents(ColorIdentMap).Default(clBtnShadow),
    PROPERTY(TextShadowDepth).Default(2),
    PROPERTY(ReadOnly).Default(false),
    PROPERTY(ReadOnlyColor).Idents(ColorIdentMap).Default(clInfoBk),
    PROPERTY(ReadOnlyColorOnFocus).Default(false),
    PROPERTY(TabOnEnter).Default(false),
    PROPERTY(Transparent).Default(false),
    PROPERTY(TransparentColor).Idents(ColorIdentMap).Default(clOlive),
    PROPERTY(WinMaskColor).Idents(ColorIdentMap).Default(clLime),
    PROPERTY(Action),
    // What an action or the parent supplies is not written again.
    PROPERTY(Caption).Stored<&Self::IsCaptionStored>(),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&Self::IsColorStored>(),
    PROPERTY(Enabled).Stored<&Self::IsEnabledStored>().Default(true),
    PROPERTY(Font).Stored<&Self::IsFontStored>(),
    PROPERTY(Hint).Stored<&Self::IsHintStored>(),
    PROPERTY(ParentColor).Default(true),
    PROPERTY(ParentFont).Default(true),
    PROPERTY(ShowHint).Stored<&Self::IsShowHintStored>(),
    PROPERTY(TabOrder),
    PROPERTY(TabStop).Default(true),
    PROPERTY(Visible).Stored<&Self::IsVisibleStored>().Default(true),
    PROPERTY(OnClick).Stored<&Self::IsOnClickStored>(),
    PROPERTY(OnEnter),
    PROPERTY(OnExit),
    PROPERTY(OnKeyDown),
    PROPERTY(OnKeyPress),
    PROPERTY(OnKeyUp),
    PROPERTY(OnMouseDown),
    PROPERTY(OnMouseMove),
    PROPERTY(OnMouseUp),
    PROPERTY(OnMouseEnter),
    PROPERTY(OnMouseLeave),
    UNPUBLISHED(BorderWidth),
    UNPUBLISHED(Ctl3D),
    UNPUBLISHED(DoubleBuffered),
    UNPUBLISHED(ImeMode),
    UNPUBLISHED(ImeName),
    UNPUBLISHED(ParentBackground),
    UNPUBLISHED(ParentCtl3D),
    UNPUBLISHED(OnCanResize),
    UNPUBLISHED(OnDblClick),
    UNPUBLISHED(OnResize),
    UNPUBLISHED_DOCKING,
    UNPUBLISHED_MOUSE_WHEEL)

// ---- Named colours ----------------------------------------------------------------------------------

const TWbColorRec WbPseudoColors[2] = {{"Default", 0}, {"Custom", 0}};
// Values have blue in the high byte and red in the low one, so Red is 0x0000FF and Blue is
// 0xFF0000, the reverse of web notation.
const TWbColorRec WbStandardColors[16] = {
    {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},  {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},   {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},  {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF}};
// These are symbolic system colours rather than fixed values, so what they look like depends on
// the user's colour scheme.
const TWbColorRec WbSystemColors[25] = {
    {"ScrollBar", clScrollBar},         {"Background", clBackground},
    {"ActiveCaption", clActiveCaption}, {"InactiveCaption", clInactiveCaption},
    {"Menu", clMenu},                   {"Window", clWindow},
    {"WindowFrame", clWindowFrame},     {"MenuText", clMenuText},
    {"WindowText", clWindowText},       {"CaptionText", clCaptionText},
    {"ActiveBorder", clActiveBorder},   {"InactiveBorder", clInactiveBorder},
    {"AppWorkSpace", clAppWorkSpace},   {"Highlight", clHighlight},
    {"HighlightText", clHighlightText}, {"BtnFace", clBtnFace},
    {"BtnShadow", clBtnShadow},         {"GrayText", clGrayText},
    {"BtnText", clBtnText},             {"InactiveCaptionText", clInactiveCaptionText},
    {"BtnHighlight", clBtnHighlight},   {"3DDkShadow", cl3DDkShadow},
    {"3DLight", cl3DLight},             {"InfoText", clInfoText},
    {"InfoBk", clInfoBk}};

// Registration lets a stored form create the check box from its class name, so it has to run
// before such a form is loaded.
void WbRadChkStart() { RegisterClasses({TWbCheckBox::ClassInfo()}); }
