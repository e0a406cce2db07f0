// TCustomLabel: text painted on the parent, sized to the text while AutoSize is on.

#include "gdi/Text.h"
#include "rtl/SysUtils.h"
#include "vcl/StdCtrls.h"

// Draws a caption straight onto the parent and, while auto-sizing is on, keeps the control's
// bounds fitted to it. Setters that change the measured extent run AdjustBounds as well as
// repainting; alignment and layout only repaint. Paint and AdjustBounds both take their flags from
// TextFormat, so measured and drawn text wrap and treat ampersands alike. A typed accelerator
// reaches CMDialogChar, which hands the focus to FFocusControl because a graphic control has no
// window to receive it.
TAVREN_MESSAGE_TABLE(TCustomLabel,
    MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged),
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged),
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar))

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csSetCaption);
  FControlStyle.Include(csOpaque);
  FControlStyle.Include(csReplicatable);
  SetBounds(0, 0, 65, 17);
  // Setting the field directly measures nothing here, so the 65 by 17 size stands until a later
  // change runs AdjustBounds.
  FAutoSize = true;
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (GetTransparent() == Value) return;
  if (Value)
    FControlStyle.Exclude(csOpaque);
  else
    FControlStyle.Include(csOpaque);
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (FShowAccelChar == Value) return;
  FShowAccelChar = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  // The old link is dropped before the new one is made, so assigning the same control again still
  // leaves it registered for Notification.
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TCustomLabel::SetAutoSize(bool Value) {
  inherited::SetAutoSize(Value);
  AdjustBounds();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Loaded() {
  inherited::Loaded();
  // AdjustBounds returns early while csLoading is set, so the size is worked out here from the
  // loaded text, font and flags.
  AdjustBounds();
}

UINT TCustomLabel::TextFormat() const {
  // Indexed by FAlignment, so the entries must keep the order of TAlignment: left, right, centre.
  static constexpr UINT kAlignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT format = DT_EXPANDTABS | kAlignments[FAlignment];
  if (FWordWrap) format |= DT_WORDBREAK;
  if (!FShowAccelChar) format |= DT_NOPREFIX;
  return format;
}

void TCustomLabel::Paint() {
  TCanvas* canvas = GetCanvas();
  TRect rect = GetClientRect();
  if (!GetTransparent()) {
    canvas->GetBrush()->SetColor(GetColor());
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->FillRect(rect);
  }
  canvas->GetBrush()->SetStyle(bsClear);
  canvas->SetFont(GetFont());
  String caption = GetText();
  // An empty caption would measure as nothing; a blank keeps the line's height.
  const String text = caption.empty() ? String(" ") : caption;
  // The text is drawn with raw GDI calls, so the font must already be selected into the handle
  // before it is used.
  canvas->RequiredState(TCanvasState{csHandleValid, csFontValid});
  HDC dc = canvas->GetHandle();
  UINT format = TextFormat();
  if (FLayout != tlTop) {
    RECT measured = rect;
    DrawText(dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
    // With a height of 40 and text 16 high, spare is 24: bottom layout moves the top down by 24,
    // centre layout by 12.
    Integer spare = rect.Height() - measured.Height();
    rect.Top += FLayout == tlBottom ? spare : spare / 2;
  }
  SetBkMode(dc, TRANSPARENT);
  if (!GetEnabled()) {
    // Disabled text is embossed: a highlight copy one pixel right and down goes first, and the
    // shadow copy drawn later covers most of it.
    TRect shifted = Rect(rect.Left + 1, rect.Top + 1, rect.Right + 1, rect.Bottom + 1);
    SetTextColor(dc, ColorToRGB(clBtnHighlight));
    DrawText(dc, text.c_str(), -1, &shifted, format);
    SetTextColor(dc, ColorToRGB(clBtnShadow));
  } else {
    SetTextColor(dc, ColorToRGB(GetFont()->GetColor()));
  }
  DrawText(dc, text.c_str(), -1, &rect, format);
}

void TCustomLabel::AdjustBounds() {
  if (GetComponentState().Contains(csLoading) || !GetAutoSize()) return;
  String text = GetText();
  // FWidth limits the lines only when wrapping is on. For a label at 10, 100 wide, whose text
  // needs 60, right alignment moves the left edge to 50 and centring moves it to 30.
  TSize size = TextSizeInFont(GetFont(), text.empty() ? " " : text, TextFormat(), FWidth);
  Integer left = FLeft;
  Integer width = size.cx;
  // The label grows away from the edge its alignment keeps.
  if (FAlignment == taRightJustify) left += FWidth - width;
  else if (FAlignment == taCenter) left += (FWidth - width) / 2;
  SetBounds(left, FTop, width, size.cy);
}

bool TCustomLabel::MeasureCaption(TSize& Size) {
  const String text = GetText();
  if (!GetAutoSize() || FWordWrap || FAlignment != taLeftJustify || text.empty() || GetBiDiMode() == bdRightToLeft)
    return false;
  Size = TextSizeInFont(GetFont(), text, TextFormat(), FWidth);
  return true;
}

void TCustomLabel::CMTextChanged(TMessage&) {
  // Invalidating first marks the old area before the bounds can shrink, and covers labels that do
  // not auto-size.
  Invalidate();
  AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& Message) {
  if (!FFocusControl || !GetEnabled() || !FShowAccelChar) return;
  if (IsAccel(static_cast<Word>(Message.WParam), GetText()) && FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    // A non-zero result marks the character as handled; the other paths leave the result alone.
    Message.Result = 1;
  }
}

// Typed text arrives one byte per character message, so only a one-byte hot key can be named by
// one; the lead byte of a longer letter is shared by many letters and names none of them.
bool IsAccel(Word VK, const String& Str) {
  const String hotkey = GetHotkey(Str);
  return hotkey.size() == 1 && hotkey == UpperCase(String(1, static_cast<Char>(VK & 0xFF)));
}

TSize TextSizeInFont(TFont* Font, const String& Text, UINT Format, Integer Width) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font->GetHandle());
  RECT rect{0, 0, Width, 0};
  DrawText(dc, Text.c_str(), -1, &rect, Format | DT_CALCRECT);
  // The previous font goes back before the shared screen DC is released, so the caller's font is
  // not left selected in it.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return {rect.Width(), rect.Height()};
}
