/*
 * Implements a push button drawn from a set of bitmaps, one per look, which can also stick down as
 * a member of a group. Input handlers only move FState, FDown and FTracking and ask for a repaint;
 * Paint turns that state into an image through ChooseImage, places it with CalcLayout and composes
 * everything off screen. Mouse and keyboard presses both end in Finish, which settles the state
 * before Click runs. Buttons of a group know each other only through a message broadcast by their
 * common parent. All live buttons share one pattern bitmap for the stuck-down face, counted by
 * constructor and destructor.
 */
#include "toolkit/controls/WbBmpBtn.h"

#include "gdi/Bitmaps.h"
#include "gdi/Blits.h"
#include "gdi/DeviceContexts.h"
#include "gdi/Text.h"
#include "gdi/TextLayout.h"
#include "rtl/ClassRegistry.h"
#include "toolkit/controls/WbGrafx.h"
#include "user/VirtualKeys.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// ---- TWbButtonBitmaps ---------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TWbButtonBitmaps,
    PROPERTY(Up),
    PROPERTY(UpAndFocused),
    PROPERTY(Disabled),
    PROPERTY(Down),
    PROPERTY(StayDown),
    PROPERTY(Hot),
    PROPERTY(TransparentColor).Idents(ColorIdentMap).Default(clOlive),
    PROPERTY(OnChange))

TWbButtonBitmaps::TWbButtonBitmaps() {
  // All six images exist from the start and report their changes to the same handler; a look that
  // was not supplied is an empty bitmap, not a null one, which is why the button asks Present
  // before using it.
  for (auto* image : {&FUp, &FUpAndFocused, &FDisabled, &FDown, &FStayDown, &FHot}) {
    *image = std::make_unique<TBitmap>();
    (*image)->SetOnChange(MakeEvent<&TWbButtonBitmaps::ImageChanged>(this));
  }
}

TWbButtonBitmaps::~TWbButtonBitmaps() = default;

void TWbButtonBitmaps::Assign(TPersistent* Source) {
  // A source of another class is left to the inherited method. The colour goes through its setter,
  // so it notifies only if it differs.
  auto* other = dynamic_cast<TWbButtonBitmaps*>(Source);
  if (!other) {
    inherited::Assign(Source);
    return;
  }
  SetUp(other->GetUp());
  SetUpAndFocused(other->GetUpAndFocused());
  SetDisabled(other->GetDisabled());
  SetDown(other->GetDown());
  SetStayDown(other->GetStayDown());
  SetHot(other->GetHot());
  SetTransparentColor(other->GetTransparentColor());
}

void TWbButtonBitmaps::SetTransparentColor(TColor Value) {
  // An unchanged colour notifies nobody. A changed one reaches the button's BitmapsChanged,
  // because both the transparent drawing and the embossed disabled image depend on it.
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  FOnChange(this);
}

// ---- The shared stuck-down pattern ----------------------------------------------------------------

namespace {

// Counts the live buttons. The pattern is made on first use and freed by the last button's
// destructor, so it does not wait for the end of the program.
Integer gPatternUsers = 0;
std::unique_ptr<TBitmap> gPattern;

// clBtnFace with white where column and row have the same parity.
TBitmap* DownPattern() {
  // Pixel (0, 0) is white and (1, 0) is face colour; since 8 is even, the checks continue unbroken
  // where tiles meet.
  if (!gPattern) {
    gPattern = std::make_unique<TBitmap>();
    gPattern->SetSize(8, 8);
    for (Integer y = 0; y < 8; ++y)
      for (Integer x = 0; x < 8; ++x) gPattern->GetCanvas()->SetPixel(x, y, (x % 2) == (y % 2) ? clWhite : clBtnFace);
  }
  return gPattern.get();
}

// Null and empty both count as absent, so callers may pass either.
bool Present(TBitmap* Bitmap) { return Bitmap && !Bitmap->GetEmpty(); }

// The disabled look made from Up: its dark lines (the ink of a monochrome copy) drawn in the
// highlight one pixel down and right and then in the shadow colour, on the button face. Each layer
// paints only where the ink is: merging and or-ing the copy into the face instead would whiten
// the face and leave a black silhouette. The transparent colour is never ink, or the image's
// surround would be embossed as one block.
std::unique_ptr<TBitmap> EmbossedImage(TBitmap* Up, TColor TransparentColor) {
  // Up must not be empty here; Paint and ChooseImage see to that, as they come this way only when
  // there is no Disabled image but there is an Up image.
  const Integer w = Up->GetWidth(), h = Up->GetHeight();
  const COLORREF transparent = ColorToRGB(TransparentColor);
  TBitmap mono;
  mono.SetMonochrome(true);
  mono.SetSize(w, h);
  TCanvas* source = Up->GetCanvas();
  TCanvas* ink = mono.GetCanvas();
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) {
      COLORREF c = ColorToRGB(source->GetPixel(x, y)) & 0xFFFFFF;
      // The weights for red, green and blue add up to 100. Pure blue gives 255 * 11 / 100 = 28 and
      // is ink, yellow gives 226 and is not. The default transparent colour, olive (128, 128, 0),
      // gives 113 and would be ink without the comparison below.
      const Integer luminance = (Integer(c & 0xFF) * 30 + Integer((c >> 8) & 0xFF) * 59 + Integer(c >> 16) * 11) / 100;
      ink->SetPixel(x, y, c != transparent && luminance < 128 ? clWhite : clBlack);
    }
  auto result = std::make_unique<TBitmap>();
  result->SetSize(w, h);
  TCanvas* c = result->GetCanvas();
  c->GetBrush()->SetColor(clBtnFace);
  c->FillRect({0, 0, w, h});
  HDC dc = c->GetHandle();
  HDC monoDc = ink->GetHandle();
  // Where the copy is white the brush is painted, elsewhere the face stays (DSPDxax).
  for (auto [offset, colour] : {std::pair{1, clBtnHighlight}, std::pair{0, clBtnShadow}}) {
    // The highlight goes first, so that the shadow, drawn in place, wins wherever the two overlap.
    c->GetBrush()->SetColor(colour);
    // BitBlt works on the bare handle and knows nothing of the canvas, so the new brush has to be
    // selected into the DC before the call.
    c->RequiredState({csHandleValid, csBrushValid});
    // Blitting from monochrome to colour turns 0 bits into the text colour and 1 bits into the
    // background colour. Black and white here give the raster operation a clean mask.
    SetTextColor(dc, 0);
    SetBkColor(dc, 0xFFFFFF);
    BitBlt(dc, offset, offset, w, h, monoDc, 0, 0, 0x00E20746);
  }
  return result;
}

TRect Moved(const TRect& R, Integer dx, Integer dy) { return {R.Left + dx, R.Top + dy, R.Right + dx, R.Bottom + dy}; }

}  // namespace

// ---- TWbBmpButton ---------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TWbBmpButton,
    PROPERTY(Bitmaps),
    PROPERTY(AllowAllUp).Default(false),
    PROPERTY(ButtonBorder).Default(bbNone),
    PROPERTY(ButtonSize).Default(bszButtonToBitmap),
    PROPERTY(ButtonStyle).Default(bsAutoDetect),
    PROPERTY(CaptionDownOffset).Default(1),
    // The face colour is the button's own, always stored; it never follows the parent's.
    PROPERTY(Color).Idents(ColorIdentMap),
    UNPUBLISHED(ParentColor),
    // The group comes before Down: a stored down button is read into its group, not refused.
    PROPERTY(GroupIndex).Default(0),
    PROPERTY(Down).Default(false),
    PROPERTY(Layout).Default(blGlyphLeft),
    PROPERTY(Margin).Default(-1),
    PROPERTY(ModalResult).Default(0),
    PROPERTY(ShowDownPattern).Default(true),
    PROPERTY(ShowFocus).Default(true),
    PROPERTY(Spacing).Default(4),
    PROPERTY(Action),
    PROPERTY(Caption),
    PROPERTY(Constraints),
    PROPERTY(DragMode).Default(dmManual),
    PROPERTY(ParentFont).Default(true),
    PROPERTY(ParentShowHint).Default(true),
    PROPERTY(PopupMenu),
    PROPERTY(TabOrder),
    PROPERTY(TabStop).Default(true),
    PROPERTY(OnContextPopup),
    PROPERTY(OnDblClick),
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
    PROPERTY(OnMouseEnter),
    PROPERTY(OnMouseLeave),
    PROPERTY(OnStartDock),
    PROPERTY(OnStartDrag),
    // A button is placed by its anchors and docks nothing.
    UNPUBLISHED(Align),
    UNPUBLISHED(BorderWidth),
    UNPUBLISHED(Ctl3D),
    UNPUBLISHED(DockSite),
    UNPUBLISHED(DoubleBuffered),
    UNPUBLISHED(ImeMode),
    UNPUBLISHED(ImeName),
    UNPUBLISHED(ParentBackground),
    UNPUBLISHED(ParentCtl3D),
    UNPUBLISHED(UseDockManager),
    UNPUBLISHED(OnCanResize),
    UNPUBLISHED(OnDockDrop),
    UNPUBLISHED(OnDockOver),
    UNPUBLISHED(OnGetSiteInfo),
    UNPUBLISHED(OnMouseWheel),
    UNPUBLISHED(OnMouseWheelDown),
    UNPUBLISHED(OnMouseWheelUp),
    UNPUBLISHED(OnResize),
    UNPUBLISHED(OnUnDock))
TAVREN_MESSAGE_TABLE(TWbBmpButton,
    MESSAGE_HANDLER(CM_WBBUTTONPRESSED, CMButtonPressed),
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar),
    MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter),
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave),
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMLookChanged),
    MESSAGE_HANDLER(CM_FONTCHANGED, CMLookChanged),
    MESSAGE_HANDLER(CM_TEXTCHANGED, CMLookChanged),
    MESSAGE_HANDLER(CM_SYSCOLORCHANGE, CMLookChanged),
    MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus),
    MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus),
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode),
    MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk))

TWbBmpButton::TWbBmpButton(TComponent* AOwner) : TCustomControl(AOwner), FBitmaps(std::make_unique<TWbButtonBitmaps>()) {
  FBitmaps->SetOnChange(MakeEvent<&TWbBmpButton::BitmapsChanged>(this));
  FControlStyle = TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks};
  TControl::SetColor(clBtnFace);
  // This already runs the size rule, which reads FBitmaps; the images are still empty, so 80 by 30
  // stays.
  SetBounds(GetLeft(), GetTop(), 80, 30);
  SetTabStop(true);
  ++gPatternUsers;
}

TWbBmpButton::~TWbBmpButton() {
  if (--gPatternUsers == 0) gPattern.reset();
}

// An explicit style wins; only bsAutoDetect asks the global NewStyleControls.
bool TWbBmpButton::NewStyle() const {
  return FButtonStyle == bsNew || (FButtonStyle == bsAutoDetect && NewStyleControls);
}

void TWbBmpButton::ApplySizeRule() {
  // While the button is being loaded its properties arrive one by one, so the rule waits for
  // Loaded. Without an Up image there is no size to follow.
  if (GetComponentState().Contains(csLoading) || FButtonSize == bszNeither || !Present(FBitmaps->GetUp())) return;
  if (FButtonSize == bszButtonToBitmap) {
    // The border's thickness is added on both sides: a 16 by 16 image needs 16 without a border,
    // 18 with a single one, and 20 or 22 with the new or old button border.
    const Integer b = FButtonBorder == bbNone ? 0 : FButtonBorder == bbSingle ? 1 : NewStyle() ? 2 : 3;
    const Integer w = FBitmaps->GetUp()->GetWidth() + 2 * b, h = FBitmaps->GetUp()->GetHeight() + 2 * b;
    // The inherited method is called because this class's SetBounds would come back here.
    if (w != GetWidth() || h != GetHeight()) inherited::SetBounds(GetLeft(), GetTop(), w, h);
  }
  Invalidate();
}

// The requested size is applied first and then corrected, so with bszButtonToBitmap and an Up
// image only the position given by the caller lasts.
void TWbBmpButton::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  ApplySizeRule();
}

void TWbBmpButton::Loaded() {
  // Makes up for the size rule skipped during loading.
  inherited::Loaded();
  ApplySizeRule();
}

void TWbBmpButton::BitmapsChanged(TObject*) {
  // Only this mode takes its size from the image; the others just need repainting.
  if (FButtonSize == bszButtonToBitmap) ApplySizeRule();
  Invalidate();
}

// Generates setters that ignore an equal value. Resize is true for the properties that
// ApplySizeRule reads, which are the border, the size mode and the style that decides the border's
// thickness.
#define WB_BMP_SETTER(Name, Type, Resize)       \
  void TWbBmpButton::Set##Name(Type Value) {    \
    if (Value == F##Name) return;               \
    F##Name = Value;                            \
    if (Resize) ApplySizeRule();                \
    Invalidate();                               \
  }
WB_BMP_SETTER(ButtonBorder, TButtonBorder, true)
WB_BMP_SETTER(ButtonSize, TBtnSize, true)
WB_BMP_SETTER(ButtonStyle, TButtonStyle, true)
WB_BMP_SETTER(CaptionDownOffset, Integer, false)
WB_BMP_SETTER(Layout, TButtonLayout, false)
WB_BMP_SETTER(ShowDownPattern, bool, false)
WB_BMP_SETTER(ShowFocus, bool, false)
WB_BMP_SETTER(Spacing, Integer, false)
#undef WB_BMP_SETTER

void TWbBmpButton::SetMargin(Integer Value) {
  // The value -1 asks CalcLayout to work out the margin; anything lower is refused and the old
  // margin stays.
  if (Value == FMargin || Value < -1) return;
  FMargin = Value;
  Invalidate();
}

void TWbBmpButton::SetAllowAllUp(bool Value) {
  // The broadcast hands the new value to the rest of the group, whose members store it directly
  // and do not broadcast again.
  FAllowAllUp = Value;
  UpdateExclusive();
}

void TWbBmpButton::SetGroupIndex(Integer Value) {
  // Joining a group imposes this button's AllowAllUp on its members and, if this button is down,
  // releases the one that was down.
  FGroupIndex = Value;
  UpdateExclusive();
}

void TWbBmpButton::UpdateExclusive() {
  // Groups exist per parent: equal indexes under different parents do not affect each other. For a
  // plain button this puts FState back to bsUp, which MouseUp relies on before Finish repaints.
  if (FGroupIndex != 0 && GetParent()) {
    TMessage msg{CM_WBBUTTONPRESSED, WPARAM(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
    GetParent()->Broadcast(msg);
  } else {
    FState = bsUp;
  }
}

void TWbBmpButton::SetDown(bool Value) {
  // Outside a group a button cannot stay down. Within one, a button that is down refuses to be
  // released unless AllowAllUp is set; a sibling going down releases it through CMButtonPressed
  // instead.
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown || (FDown && !FAllowAllUp)) return;
  FDown = Value;
  FState = Value ? bsExclusive : bsUp;
  Invalidate();
  // The broadcast must follow the assignment to FDown, because the siblings read GetDown of the
  // sender to decide whether to let go.
  if (Value) UpdateExclusive();
}

void TWbBmpButton::CMButtonPressed(TMessage& Message) {
  auto* sender = reinterpret_cast<TWbBmpButton*>(Message.LParam);
  // The parent's broadcast also comes back to the sender, which must not release itself.
  if (Integer(Message.WParam) != FGroupIndex || sender == this) return;
  if (sender->GetDown() && FDown) {
    // The field is set directly: SetDown would refuse the release where AllowAllUp is false. If A
    // is down and B is clicked, B sets itself down and A lets go here.
    FDown = false;
    FState = bsUp;
    Invalidate();
  }
  FAllowAllUp = sender->GetAllowAllUp();
}

// Each look falls back to a more general one and finally to Up. The result is not owned by the
// caller; an image made for the occasion is kept alive by Embossed, which must outlive its use.
TBitmap* TWbBmpButton::ChooseImage(std::unique_ptr<TBitmap>& Embossed) {
  TWbButtonBitmaps* b = FBitmaps.get();
  switch (FState) {
    case bsUp:
      // The hot look takes precedence over the focused one.
      if (FMouseOver && Present(b->GetHot())) return b->GetHot();
      if (Focused() && FShowFocus && Present(b->GetUpAndFocused())) return b->GetUpAndFocused();
      return b->GetUp();
    case bsDisabled: {
      if (Present(b->GetDisabled())) return b->GetDisabled();
      // The embossed image is built anew for each painting, so it needs no update when Up or the
      // colours change.
      Embossed = EmbossedImage(b->GetUp(), b->GetTransparentColor());
      return Embossed.get();
    }
    case bsDown: return Present(b->GetDown()) ? b->GetDown() : b->GetUp();
    case bsExclusive:
      if (Present(b->GetStayDown())) return b->GetStayDown();
      return Present(b->GetDown()) ? b->GetDown() : b->GetUp();
  }
  return b->GetUp();
}

void TWbBmpButton::CalcLayout(const TRect& Client, TBitmap* Image, TRect& CaptionRect, TRect& GlyphRect) {
  const Integer W = Client.Width(), H = Client.Height();
  TPoint G{0, 0};
  // Only bszNeither sets the image beside the caption. In the other modes it covers the face, so
  // its size stays zero here and the caption is placed as if alone.
  if (Present(Image) && FButtonSize == bszNeither) G = {Image->GetWidth(), Image->GetHeight()};
  TRect text{0, 0, W, 0};
  const String caption = GetCaption();
  if (!caption.empty()) {
    GetCanvas()->SetFont(GetFont());
    GetCanvas()->RequiredState({csHandleValid, csFontValid});
    // DT_CALCRECT only measures and draws nothing, so the font must already be selected into this
    // DC.
    DrawText(GetCanvas()->GetHandle(), caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE);
  } else {
    text = {};
  }
  const TPoint T{text.Width(), text.Height()};
  TPoint glyphAt, textAt;
  const bool horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
  if (horizontal) {
    glyphAt.Y = H / 2 - G.Y / 2;
    textAt.Y = H / 2 - T.Y / 2;
  } else {
    glyphAt.X = W / 2 - G.X / 2;
    textAt.X = W / 2 - T.X / 2;
  }
  Integer S = FSpacing, M = FMargin;
  // With only one of the two there is no gap to keep. This also turns an automatic spacing of -1
  // into 0, so a lone caption or glyph is centred when the margin is automatic.
  if (T.X == 0 || G.X == 0) S = 0;
  // From here on one axis is enough: E is the room along it, g and t are the lengths of glyph and
  // text.
  const Integer E = horizontal ? W : H, g = horizontal ? G.X : G.Y, t = horizontal ? T.X : T.Y;
  // Examples with E = 100, g = 16 and t = 40. Both automatic: (100 - 56) / 3 = 14 for margin and
  // gap. Spacing 4 only: 50 - 60 / 2 = 20, which centres the pair. Margin 10 only: 74 / 2 - 20 =
  // 17, which centres the text in the room beyond the glyph.
  if (M == -1 && S == -1) {
    M = (E - (g + t)) / 3;
    S = M;
  } else if (M == -1) {
    M = E / 2 - (g + S + t) / 2;
  } else if (S == -1) {
    S = (E - (M + g)) / 2 - t / 2;
  }
  switch (FLayout) {
    case blGlyphLeft:
      glyphAt.X = M;
      textAt.X = M + G.X + S;
      break;
    // Right and bottom layouts measure the margin from the far edge and put the text before the
    // glyph.
    case blGlyphRight:
      glyphAt.X = W - M - G.X;
      textAt.X = glyphAt.X - S - T.X;
      break;
    case blGlyphTop:
      glyphAt.Y = M;
      textAt.Y = M + G.Y + S;
      break;
    case blGlyphBottom:
      glyphAt.Y = H - M - G.Y;
      textAt.Y = glyphAt.Y - S - T.Y;
      break;
  }
  CaptionRect = Moved(text, Client.Left + textAt.X, Client.Top + textAt.Y);
  GlyphRect = G.X || G.Y ? TRect{Client.Left + glyphAt.X, Client.Top + glyphAt.Y, Client.Left + glyphAt.X + G.X,
                                 Client.Top + glyphAt.Y + G.Y}
                         : TRect{};
}

void TWbBmpButton::Paint() {
  // Enabling and disabling only invalidate the button, so FState catches up here. Dropping
  // FTracking keeps a press begun before the disabling from ending in a click.
  if (!GetEnabled()) {
    FState = bsDisabled;
    FTracking = false;
  } else if (FState == bsDisabled) {
    FState = bsUp;
  }
  const Integer W = GetWidth(), H = GetHeight();
  // Everything is drawn into a bitmap and copied in one go at the end, which avoids flicker.
  TBitmap buffer;
  buffer.SetSize(W, H);
  TCanvas* canvas = buffer.GetCanvas();
  const Integer bevel = NewStyle() ? 1 : 2;
  TRect r{0, 0, W, H};
  canvas->GetBrush()->SetColor(GetColor());
  switch (FButtonBorder) {
    case bbNone: PaintParentBackground(this, canvas, false); break;
    case bbSingle:
      canvas->FillRect(r);
      canvas->GetBrush()->SetColor(clBlack);
      canvas->FrameRect(r);
      r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
      break;
    case bbButton:
      r = DrawButtonFace(canvas, {0, 0, W, H}, bevel, FButtonStyle, !NewStyle(), FState == bsDown || FState == bsExclusive,
                         FFocused && FShowFocus);
      r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
      break;
  }
  if (FState == bsExclusive && FButtonBorder != bbNone) {
    if (FShowDownPattern) canvas->GetBrush()->SetBitmap(DownPattern());
    const Integer pull = NewStyle() ? 2 : 1;
    // The rectangle has already been inset, so it grows back by the bevel. From 3 to 17 it becomes
    // 2 to 16 in the new style and 1 to 18 in the old.
    TRect fill{r.Left - bevel, r.Top - bevel, r.Right - pull + bevel, r.Bottom - pull + bevel};
    canvas->FillRect(fill);
    // The pattern is shared by all buttons, so the brush lets go of it before further drawing.
    canvas->GetBrush()->SetBitmap(nullptr);
  }
  std::unique_ptr<TBitmap> embossed;
  TBitmap* image = nullptr;
  // Up is the condition for the other looks, except that a disabled button can do with its
  // Disabled image alone.
  if (Present(FBitmaps->GetUp()) || (FState == bsDisabled && Present(FBitmaps->GetDisabled())))
    image = ChooseImage(embossed);
  TRect captionRect, glyphRect;
  CalcLayout(r, image, captionRect, glyphRect);
  if (Present(image)) {
    const TColor transparent = FBitmaps->GetTransparentColor();
    const TRect whole{0, 0, image->GetWidth(), image->GetHeight()};
    switch (FButtonSize) {
      case bszNeither: PaintTransparentBitmap(canvas, image, glyphRect, whole, transparent); break;
      case bszButtonToBitmap: PaintTransparentBitmapFull(canvas, image, r, whole, transparent); break;
      case bszStretchToButton: PaintTransparentStretched(canvas, image, r, transparent); break;
      case bszTileToButton: PaintTransparentTiled(canvas, image, r, transparent); break;
    }
  }
  const String caption = GetCaption();
  if (!caption.empty()) {
    canvas->SetFont(GetFont());
    // A clear brush keeps the text from painting a box over the image.
    canvas->GetBrush()->SetStyle(bsClear);
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    HDC dc = canvas->GetHandle();
    // The rectangle is taken by value because DrawText wants a modifiable one and some callers
    // pass a temporary. The colour changes between calls, so the font is selected again before
    // each.
    auto draw = [&](TRect at, TColor color) {
      canvas->GetFont()->SetColor(color);
      canvas->RequiredState({csHandleValid, csFontValid, csBrushValid});
      DrawText(dc, caption.c_str(), -1, &at, flags);
    };
    if (FState == bsDisabled) {
      // White one pixel down and right, then grey on top, gives the caption the same embossed look
      // as the image.
      draw(Moved(captionRect, 1, 1), clWhite);
      draw(captionRect, TColor(0x808080));
    } else {
      const Integer d = FState == bsDown || FState == bsExclusive ? FCaptionDownOffset : 0;
      draw(Moved(captionRect, d, d), GetFont()->GetColor());
    }
    canvas->GetBrush()->SetStyle(bsSolid);
    // The focus rectangle surrounds the caption, so a button without one shows focus only through
    // its image or border.
    if (Focused() && FShowFocus) {
      canvas->GetBrush()->SetColor(clBtnFace);
      canvas->DrawFocusRect({captionRect.Left - 2, captionRect.Top - 2, captionRect.Right + 2, captionRect.Bottom + 2});
    }
  }
  GetCanvas()->Draw(0, 0, &buffer);
}

void TWbBmpButton::Click() {
  // The form gets the result before the inherited call, so a handler run by that call can still
  // replace it.
  if (TCustomForm* form = GetParentForm()) form->SetModalResult(FModalResult);
  inherited::Click();
}

// Ends a press. A plain button only repaints, as its callers have already set FState to bsUp; a
// grouped one toggles if clicked, or returns to the stuck-down look if it was down. Click comes
// last, so its handlers see the settled Down value.
void TWbBmpButton::Finish(bool Clicked) {
  if (FGroupIndex == 0) {
    Repaint();
  } else if (Clicked) {
    SetDown(!FDown);
  } else {
    if (FDown) FState = bsExclusive;
    Repaint();
  }
  if (Clicked) Click();
}

void TWbBmpButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // SetFocus delivers WM_SETFOCUS before it returns, so FFocused is up to date for the test below.
  // If the focus does not arrive, no press begins.
  if (GetEnabled() && !FFocused && IsWindowVisible(GetHandle())) SetFocus();
  if (Button == mbLeft && GetEnabled() && FFocused) {
    // A button that is stuck down keeps its look, but the press is tracked all the same so that it
    // can be released.
    if (!FDown) {
      FState = bsDown;
      Repaint();
    }
    FTracking = true;
  }
}

void TWbBmpButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!FTracking) return;
  // The row just below the button still counts as inside.
  const bool inside = X >= 0 && X < GetClientWidth() && Y >= 0 && Y <= GetClientHeight();
  // Dragging off a pressed button lets it rise and dragging back presses it again; one that is
  // stuck down looks the same either way. Repainting only on a change spares a redraw for each
  // mouse move.
  TWbButtonState state = inside ? (FDown ? bsExclusive : bsDown) : (FDown ? bsExclusive : bsUp);
  if (state != FState) {
    FState = state;
    Repaint();
  }
}

void TWbBmpButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (!FTracking) return;
  // Cleared before Finish, since a click handler may run for long or show a dialog and the press
  // must be over by then.
  FTracking = false;
  // The same test as in MouseMove, so the click agrees with the look shown: at a height of 30, Y =
  // 30 still clicks and 31 does not.
  const bool inside = X >= 0 && X < GetClientWidth() && Y >= 0 && Y <= GetClientHeight();
  UpdateExclusive();
  Finish(inside);
}

void TWbBmpButton::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  // Enter clicks at once, while Space presses now and clicks on release. Key is tested after the
  // inherited call, so a handler that sets it to zero there suppresses both.
  if (Key == VK_RETURN) {
    Click();
  } else if (Key == VK_SPACE && GetEnabled()) {
    if (!FDown) {
      FState = bsDown;
      Repaint();
    }
    FTracking = true;
  }
}

void TWbBmpButton::KeyUp(Word& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  // The release of any key ends a press, whether Space or the mouse began it.
  if (!FTracking) return;
  FTracking = false;
  FState = bsUp;
  // There is no position to check as with the mouse, so the release counts as a click.
  Finish(true);
}

// The button has no click events of the framework's kind: a double click reaches OnDblClick only
// on a button that is stuck down.
void TWbBmpButton::WMLButtonDblClk(TMessage& Message) {
  InheritedMessage(Message);
  if (FDown) DblClick();
}

void TWbBmpButton::CMDialogChar(TMessage& Message) {
  // Only a button the user can see takes its accelerator: the same letter on a hidden page
  // belongs to that page.
  if (GetEnabled() && IsAccel(Word(Message.WParam), GetCaption()) && CanFocus()) {
    Click();
    // A nonzero result marks the accelerator as used.
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

void TWbBmpButton::CMMouseEnter(TMessage& Message) {
  // Set before the inherited call, so handlers and any painting they cause already find the new
  // value. Only a button with a Hot image looks different under the mouse and needs a repaint.
  if (Message.LParam == 0) FMouseOver = true;
  InheritedMessage(Message);
  if (Message.LParam == 0 && Present(FBitmaps->GetHot())) Invalidate();
}

void TWbBmpButton::CMMouseLeave(TMessage& Message) {
  if (Message.LParam == 0) FMouseOver = false;
  InheritedMessage(Message);
  if (Message.LParam == 0 && Present(FBitmaps->GetHot())) Invalidate();
}

void TWbBmpButton::CMLookChanged(TMessage& Message) {
  // Serves changes of enabled state, font, caption and system colours alike: Paint reads them all
  // afresh, so invalidating is enough.
  InheritedMessage(Message);
  Invalidate();
}

void TWbBmpButton::WMSetFocus(TMessage& Message) {
  // Set ahead of the inherited handling, because MouseDown tests this field right after SetFocus
  // returns.
  FFocused = true;
  InheritedMessage(Message);
  Invalidate();
}

void TWbBmpButton::WMKillFocus(TMessage& Message) {
  FFocused = false;
  InheritedMessage(Message);
  Invalidate();
}

// A plain button is a push button: while it has the focus Enter presses it, not the dialog's
// default button. One that sticks down in a group is a switch, and leaves Enter to the default.
void TWbBmpButton::WMGetDlgCode(TMessage& Message) {
  InheritedMessage(Message);
  // Added to the inherited answer instead of replacing it, so the keys requested there are kept.
  Message.Result |= DLGC_BUTTON | (FGroupIndex == 0 ? DLGC_UNDEFPUSHBUTTON : 0);
}

// Registration lets the class be found by name when a stored form is loaded, so it has to run
// before that.
void WbBmpBtnStart() { RegisterClasses({TWbBmpButton::ClassInfo()}); }
