// The plain edit with glyph and preview box, and the small buttons of the button edits.

#include "toolkit/inspector/JyEdit.h"

#include <algorithm>

#include "controls/Edit.h"
#include "gdi/Gdi.h"
#include "rtl/DateUtils.h"
#include "rtl/SysUtils.h"
#include "toolkit/inspector/JyScrollControl.h"
#include "toolkit/inspector/JyThemesSupport.h"
#include "user/Rects.h"
#include "user/User.h"
#include "vcl/Forms.h"

// ---- Margins ------------------------------------------------------------------------------------

void TJyMargins::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TJyMargins*>(Source)) {
    // The fields are written directly rather than through the setters, so the window is rebuilt
    // once for all four margins instead of up to four times.
    FTop = other->FTop;
    FBottom = other->FBottom;
    FRight = other->FRight;
    FLeft = other->FLeft;
    if (FOwner->HandleAllocated()) FOwner->RecreateWindow();
    return;
  }
  // Reached when the source is null or is not a margins object.
  inherited::Assign(Source);
}

void TJyMargins::Set(Integer& Field, Integer Value) {
  // Stored even without a window; the margin then takes effect when CreateWnd calls
  // UpdateEditRect. There is no test for an unchanged value, so setting the same margin again
  // still rebuilds an existing window.
  Field = Value;
  if (FOwner->HandleAllocated()) FOwner->RecreateWindow();
}

// ---- The custom edit ----------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TJyCustomEdit,
    MESSAGE_HANDLER(WM_PAINT, WMPaint),
    MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint),
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode),
    MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, WMWindowPosChanged),
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged))

TJyCustomEdit::TJyCustomEdit(TComponent* AOwner)
    : TCustomEdit(AOwner),
      FCanvas(std::make_unique<TControlCanvas>()),
      FGlyph(std::make_unique<TBitmap>()),
      FInnerMargins(std::make_unique<TJyMargins>(this)) {
  // Ties the canvas to this control, so the device context it draws on is the edit's own.
  FCanvas->SetControl(this);
  // From here on a change inside the bitmap, not just a new glyph through SetGlyph, runs
  // UpdateGlyph.
  FGlyph->SetOnChange(MakeEvent<&TJyCustomEdit::GlyphChanged>(this));
  SetBorderStyle(bsSingle);
  SetColor(clWindow);
  SetBounds(GetLeft(), GetTop(), 121, 20);
  SetParentColor(false);
  SetTabStop(true);
  if (Screen()) RegisterScreenCursor(crReversedArrow, "REVERSEDARROW");
}

// Detaches the canvas while the control is still there; the canvas, glyph and margins are freed
// after this body has run.
TJyCustomEdit::~TJyCustomEdit() { FCanvas->SetControl(nullptr); }

// The typed getters convert the current text on each call and cache nothing, so text that is half
// typed can raise here.
bool TJyCustomEdit::GetAsBoolean() { return StrToBool(GetText()); }
TDateTime TJyCustomEdit::GetAsDateTime() { return StrToDateTime(GetText()); }
double TJyCustomEdit::GetAsFloat() { return StrToFloat(GetText()); }
Integer TJyCustomEdit::GetAsInteger() { return StrToInt(GetText()); }
void TJyCustomEdit::SetAsDateTime(TDateTime Value) { SetText(DateTimeToStr(Value)); }
void TJyCustomEdit::SetAsFloat(double Value) { SetText(FloatToStr(Value)); }
void TJyCustomEdit::SetAsInteger(Integer Value) { SetText(IntToStr(Value)); }

void TJyCustomEdit::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_CLIPCHILDREN;
  // A formatting rectangle needs a multi-line edit; a password edit stays single-line.
  if (GetPasswordChar() == '\0') Params.Style |= ES_MULTILINE;
  // Indexed by the enum value, so the order must stay that of TAlignment: left, right, centre.
  static constexpr DWORD kAlignments[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  Params.Style |= kAlignments[FAlignment];
}

void TJyCustomEdit::CreateWnd() {
  // The formatting rectangle belongs to the window and is lost with it. Setting it here, after the
  // window exists, is what lets other methods apply a change by simply recreating the window.
  inherited::CreateWnd();
  UpdateEditRect();
}

Integer TJyCustomEdit::TextHeight() {
  // The canvas has a font of its own. It takes the edit's font first, and RequiredState then
  // selects it into the device context; otherwise the metrics would be those of another font.
  FCanvas->GetFont()->Assign(GetFont());
  FCanvas->RequiredState(TCanvasState{csHandleValid, csFontValid});
  TEXTMETRIC metrics{};
  GetTextMetrics(FCanvas->GetHandle(), &metrics);
  return metrics.tmHeight;
}

TRect TJyCustomEdit::GetEditRect() {
  const TRect client = GetClientRect();
  TRect r;
  r.Left = FInnerMargins->GetLeft();
  // The right edge stays one pixel inside the client area: a client width of 121 with no margin
  // gives 120.
  r.Right = client.Width() - FInnerMargins->GetRight() - 1;
  const Integer height = TextHeight();
  switch (FVerticalAlignment) {
    case vaTop:
      r.Top = FInnerMargins->GetTop();
      r.Bottom = r.Top + height;
      break;
    case vaMiddle:
      // Only the text height counts here, not the top and bottom margins. With a client height of
      // 20 and a text height of 13 the top is 19 / 2 - 13 / 2 = 9 - 6 = 3 and the bottom 16.
      r.Top = (client.Height() - 1) / 2 - height / 2;
      r.Bottom = r.Top + height;
      break;
    case vaBottom:
      r.Bottom = client.Height() - FInnerMargins->GetBottom();
      r.Top = r.Bottom - height;
      break;
  }
  // Preview box and glyph push the text to the right, on top of the left margin. With both shown
  // and a glyph 16 wide the shift is 27 + 20 = 47, while the box ends at 41, which leaves a gap of
  // 6 pixels. Painted uses the same widths, so these numbers must change together.
  if (FShowPreview) r.Left += 27;
  if (!FGlyph->GetEmpty()) r.Left += FGlyph->GetWidth() + 4;
  return r;
}

TRect TJyCustomEdit::GetPreviewRect() {
  const TRect client = GetClientRect();
  // The box stands right of the glyph: a glyph 16 wide gives g = 20 and a box from 21 to 41;
  // without a glyph it runs from 1 to 21.
  const Integer g = FGlyph->GetEmpty() ? 0 : FGlyph->GetWidth() + 4;
  TRect r = Rect(client.Left + g + 1, client.Top + 1, client.Left + g + 21, client.Bottom - 1);
  if (FPreviewBorder) InflateRect(&r, -1, -1);
  return r;
}

void TJyCustomEdit::UpdateEditRect() {
  // Without a window there is nothing to send to, and TextHeight needs a device context. CreateWnd
  // makes up for the skipped call later.
  if (!HandleAllocated()) return;
  TRect r = GetEditRect();
  // Only a multi-line edit obeys this message, so a password edit ignores it. The message does not
  // redraw the text either; callers that need a repaint must ask for it.
  SendMessage(GetHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TJyCustomEdit::UpdateGlyph() {
  if (!FGlyph->GetEmpty()) {
    // The bottom left pixel of the glyph names the colour that is left out when it is drawn.
    FGlyph->SetTransparentColor(FGlyph->GetCanvas()->GetPixel(0, FGlyph->GetHeight() - 1));
    FGlyph->SetTransparent(true);
  }
  UpdateEditRect();
  if (HandleAllocated()) RecreateWnd();
}

void TJyCustomEdit::GlyphChanged(TObject*) { UpdateGlyph(); }

void TJyCustomEdit::InvalidatePreview() {
  if (!HandleAllocated()) return;
  const TRect r = GetPreviewRect();
  // FALSE keeps the background from being erased before the preview is drawn again.
  InvalidateRect(GetHandle(), &r, FALSE);
}

void TJyCustomEdit::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  // Horizontal alignment is a window style set in CreateParams, so it takes a new window to apply
  // it.
  if (HandleAllocated()) RecreateWnd();
}

void TJyCustomEdit::SetPasswordCharText(const String& Value) {
  // Raised before anything is changed, so a refused text leaves the old password character in
  // force.
  if (Value.size() > 1) throw EConvertError(Format("'%s' is not a password character", Value.c_str()));
  SetPasswordChar(Value.empty() ? '\0' : Value[0]);
}

void TJyCustomEdit::SetVerticalAlignment(TVerticalAlignment Value) {
  if (Value == FVerticalAlignment) return;
  FVerticalAlignment = Value;
  // The new window gets its formatting rectangle from the new alignment through CreateWnd.
  if (HandleAllocated()) RecreateWnd();
}

void TJyCustomEdit::SetShowPreview(bool Value) {
  if (Value == FShowPreview) return;
  FShowPreview = Value;
  // Showing or hiding the box moves the text, so the rectangle is set first and the whole control
  // is then repainted, as setting the rectangle alone redraws nothing.
  UpdateEditRect();
  if (HandleAllocated()) Invalidate();
}

void TJyCustomEdit::SetPreviewBorder(bool Value) {
  if (Value == FPreviewBorder) return;
  FPreviewBorder = Value;
  InvalidatePreview();
}

void TJyCustomEdit::WMPaint(TMessage& Message) {
  if (GetBorderStyle() == bsSingle && GetBorderWidth() > 0) {
    HDC dc = GetDC(GetHandle());
    HBRUSH brush = CreateSolidBrush(ColorToRGB(GetColor()));
    TRect r = GetClientRect();
    // Fills the border area with the edit's colour, one frame of one pixel per ring: a border
    // width of 2 frames the client rectangle and then the one a pixel further in.
    for (Integer ring = 0; ring < GetBorderWidth(); ++ring) {
      FrameRect(dc, &r, brush);
      InflateRect(&r, -1, -1);
    }
    DeleteObject(brush);
    ReleaseDC(GetHandle(), dc);
  }
  // The edit paints itself first; what PaintContent and Painted draw must come later or it would
  // be covered.
  InheritedMessage(Message);
  if (!UsesEditText()) {
    // The caret is inverted over what the edit painted: it goes while the content covers that.
    const bool caretHidden = HideCaret(GetHandle()) != FALSE;
    try {
      PaintContent();
    } catch (...) {
      // HideCaret calls add up, so each successful one needs its ShowCaret even when painting
      // raises; otherwise the caret would stay hidden.
      if (caretHidden) ShowCaret(GetHandle());
      throw;
    }
    if (caretHidden) ShowCaret(GetHandle());
  }
  Painted();
  // Gives back the device context that drawing took, so none is held between paint messages.
  FCanvas->FreeHandle();
}

void TJyCustomEdit::WMNCPaint(TMessage& Message) {
  InheritedMessage(Message);
  if (!IsThemed() || GetBorderStyle() != bsSingle) return;
  HDC dc = GetWindowDC(GetHandle());
  TRect window;
  GetWindowRect(GetHandle(), &window);
  // A window device context has its origin at the window's corner, while GetWindowRect answers in
  // screen coordinates.
  OffsetRect(&window, -window.Left, -window.Top);
  TRect inner = window;
  InflateRect(&inner, -2, -2);
  // Cutting out the inside leaves a ring two pixels wide, so the themed background cannot cover
  // the client area. For a window of 121 by 20 the part cut out is 2, 2 to 119, 18.
  ExcludeClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
  DrawThemed(GetHandle(), dc, window, u"edit", 1, 0);
  ReleaseDC(GetHandle(), dc);
}

void TJyCustomEdit::WMGetDlgCode(TMessage& Message) {
  // The answer is built afresh, without the inherited one. Arrows and characters stay with the
  // edit, while Tab goes on moving the focus unless WantTabs is set.
  Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
  if (FWantTabs) Message.Result |= DLGC_WANTTAB;
}

void TJyCustomEdit::WMWindowPosChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Glyph and preview box are placed by the client height, so a new size calls for a full repaint
  // and not just the uncovered strip.
  if (HandleAllocated()) Invalidate();
}

void TJyCustomEdit::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  // The small buttons read the edit's Enabled state in ThemeState but get no change of their own,
  // so the controls the edit owns are repainted here.
  for (Integer i = 0; i < GetComponentCount(); ++i)
    if (auto* control = dynamic_cast<TControl*>(GetComponents(i))) control->Invalidate();
}

void TJyCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (CanFocus() && !Focused()) SetFocus();
  // The glyph's hit area is its width over the full height of the control: a glyph 16 wide takes x
  // from 0 to 15. The mouse button is not tested.
  if (!FGlyph->GetEmpty() && X >= 0 && Y >= 0 && X < FGlyph->GetWidth() && Y < GetHeight()) DoGlyphClick();
}

// ---- The edit -----------------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TJyEdit, MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged))

void TJyEdit::KeyPress(Char& Key) {
  inherited::KeyPress(Key);
  // Return has no line to break here; swallowing it also spares the beep.
  if (Key == '\r') Key = '\0';
}

void TJyEdit::Resize() {
  inherited::Resize();
  UpdateEditRect();
  // A size given after the form is read is meant to stay, so automatic sizing is turned off;
  // during reading the setting is left alone.
  if (!GetComponentState().Contains(csReading)) SetAutoSize(false);
}

void TJyEdit::Change() {
  inherited::Change();
  TextChanged();
}

void TJyEdit::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  // The formatting rectangle is as high as the text, so a new font needs a new one.
  UpdateEditRect();
}

void TJyEdit::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  // Covers the same strip, x up to 2, in which MouseDown selects the whole text; change both
  // together.
  SetCursor(X <= 2 ? crReversedArrow : crDefault);
}

void TJyEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // Comes after the inherited call, which has given the edit the focus by then if it can take it.
  if (X <= 2) SelectAll();
}

void TJyEdit::Painted() {
  TControlCanvas* canvas = GetCanvas();
  TBitmap* glyph = GetGlyph();
  if (!glyph->GetEmpty()) {
    // Centres the glyph, then lifts it by 2 pixels under a single border: a client height of 20
    // and a glyph of 16 give 2, then 0.
    Integer y = (GetClientHeight() - glyph->GetHeight()) / 2;
    if (GetBorderStyle() == bsSingle) y -= 2;
    canvas->Draw(2, y, glyph);
  }
  if (!GetShowPreview()) return;
  const Integer g = glyph->GetEmpty() ? 0 : glyph->GetWidth() + 4;
  TRect box = Rect(g + 1, 1, g + 21, GetClientHeight() - 1);
  if (GetPreviewBorder()) {
    canvas->GetBrush()->SetColor(RGB(128, 128, 128));
    canvas->FrameRect(box);
  }
  // The preview is inset by a pixel whether or not the frame is drawn, so switching the frame does
  // not move it. Without a glyph it spans x from 2 to 20.
  InflateRect(&box, -1, -1);
  DrawPreview(box);
}

// ---- Small buttons ------------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TJySmallButton, MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd))

TJySmallButton::TJySmallButton(TComponent* AOwner)
    : TCustomControl(AOwner), FOwnerEdit(dynamic_cast<TJyCustomEdit*>(AOwner)) {}

void TJySmallButton::SetHot(bool Value) {
  if (Value == FHot) return;
  FHot = Value;
  Invalidate();
}

void TJySmallButton::SetDown(bool Value) {
  if (Value == FDown) return;
  FDown = Value;
  Invalidate();
}

Integer TJySmallButton::ThemeState() const {
  // The order sets the precedence: a disabled edit wins over a pressed button, and pressed wins
  // over hot. Without an owner edit the button cannot look disabled.
  if (FOwnerEdit && !FOwnerEdit->GetEnabled()) return 4;
  if (FDown) return 3;
  if (FHot) return 2;
  return 1;
}

void TJySmallButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // The focus goes to the edit, and the button already looks pressed, before the press event runs,
  // so its handler finds both in place.
  if (FOwnerEdit && FOwnerEdit->GetVisible() && FOwnerEdit->CanFocus()) FOwnerEdit->SetFocus();
  SetDown(true);
  FOnPress(this);
}

void TJySmallButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  // FDown decides, not the mouse button: if SetDown(false) was called during the press, no release
  // event follows.
  if (!FDown) return;
  SetDown(false);
  FOnRelease(this);
}

void TJySmallButton::MouseEnter() {
  inherited::MouseEnter();
  SetHot(true);
}

void TJySmallButton::MouseLeave() {
  inherited::MouseLeave();
  SetHot(false);
}

// A nonzero result tells Windows that the background is done, which avoids a flash before Paint
// draws.
void TJySmallButton::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

TJyExecuteButton::TJyExecuteButton(TComponent* AOwner) : TJySmallButton(AOwner) { SetWidth(21); }

void TJyExecuteButton::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect r = GetClientRect();
  if (IsThemed()) {
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(r);
    TRect grown = r;
    // One pixel larger on each side, so the outermost line of the themed button falls outside the
    // client area and is clipped.
    InflateRect(&grown, 1, 1);
    DrawThemed(GetHandle(), canvas->GetHandle(), grown, u"button", 1, ThemeState());
  } else if (GetDown()) {
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->GetPen()->SetColor(clBtnShadow);
    canvas->Rectangle(r);
  } else {
    UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
    if (OwnerEdit() && !OwnerEdit()->GetEnabled()) flags |= DFCS_INACTIVE;
    DrawFrameControl(canvas->GetHandle(), &r, DFC_BUTTON, flags);
  }
  canvas->SetFont(GetFont());
  // Takes a fresh client rectangle because DrawFrameControl has shrunk r to the inside of the
  // frame.
  TGraphicsProvider::DrawTextRect(canvas, GetClientRect(), false, GetCaption(), taCenter);
}

TDropDownButton::TDropDownButton(TComponent* AOwner) : TJySmallButton(AOwner) { SetWidth(16); }

void TDropDownButton::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect r = GetClientRect();
  if (IsThemed()) {
    DrawThemed(GetHandle(), canvas->GetHandle(), r, u"combobox", 1, ThemeState());
    return;
  }
  UINT flags = DFCS_SCROLLCOMBOBOX | DFCS_ADJUSTRECT;
  // Pressed and inactive are separate flags here and can both be set, whereas ThemeState picks a
  // single state.
  if (GetDown()) flags |= DFCS_PUSHED;
  if (OwnerEdit() && !OwnerEdit()->GetEnabled()) flags |= DFCS_INACTIVE;
  DrawFrameControl(canvas->GetHandle(), &r, DFC_SCROLL, flags);
}
