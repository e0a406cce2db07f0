// The calculator control: layout and fitting, painting, mouse and keys, and the engine.

#include <cmath>

#include "rtl/FormatSettings.h"
#include "rtl/Math.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvCalc.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvTextEdit.h"
#include "toolkit/foundation/kvClasses.h"
#include "toolkit/foundation/kvLookAndFeels.h"
#include "user/Clipboard.h"
#include "user/Rects.h"
#include "user/User.h"
#include "vcl/Buttons.h"

// Draws a calculator keypad in one window and runs a left-to-right calculation engine behind it.
// Mouse and key handlers turn input into a button kind, show that button pressed and pass it to
// PerformButton, which works on FState, FPending, FOperand and FMemory. The number being worked on
// is kept as text and reached through ReadDisplay and WriteDisplay, so the engine parses it again
// whenever it needs a value. Sizing runs from Resize through FitToSize to Layout, which places the
// buttons and also resets the engine.
TAVREN_CLASS_IMPL(TkvCustomCalculator)
TAVREN_MESSAGE_TABLE(TkvCustomCalculator, MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged),
                     MESSAGE_HANDLER(WM_SETFOCUS, WMFocus), MESSAGE_HANDLER(WM_KILLFOCUS, WMFocus))

namespace {

// Colours hold blue in the high byte and red in the low one, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr TColor kMaroon = 0x000080, kRed = 0x0000FF, kBlue = 0xFF0000, kNavy = 0x800000;

struct ButtonInfo {
  const char* Caption;
  TColor Color;
};
// Rows must stay in the order of TkvCalcButtonKind, because Layout uses the row index as the kind.
// The "," caption is only a placeholder that Layout replaces with the decimal separator in force.
constexpr ButtonInfo kButtons[kvCalcButtonCount] = {
    {"Back", kMaroon}, {"CE", kMaroon}, {"C", kMaroon},   {"MC", kRed},    {"MR", kRed},    {"MS", kRed},
    {"M+", kRed},      {"0", kBlue},    {"1", kBlue},     {"2", kBlue},    {"3", kBlue},    {"4", kBlue},
    {"5", kBlue},      {"6", kBlue},    {"7", kBlue},     {"8", kBlue},    {"9", kBlue},    {"+/-", kBlue},
    {",", kBlue},      {"/", kRed},     {"*", kRed},      {"-", kRed},     {"+", kRed},     {"sqrt", kNavy},
    {"%", kNavy},      {"1/x", kNavy},  {"=", kRed}};

// The main block, row by row, five columns.
constexpr TkvCalcButtonKind kMainBlock[4][5] = {{cbNum7, cbNum8, cbNum9, cbDiv, cbSqrt},
                                                 {cbNum4, cbNum5, cbNum6, cbMul, cbPercent},
                                                 {cbNum1, cbNum2, cbNum3, cbSub, cbRev},
                                                 {cbNum0, cbSign, cbDecimal, cbAdd, cbEqual}};
constexpr TkvCalcButtonKind kMemoryColumn[4] = {cbMemoryClear, cbMemoryRecall, cbMemoryStore, cbMemoryAdd};

// Both range tests rely on the enumerators being contiguous: the ten digits in rising order, and
// the four operators from cbDiv to cbAdd. PerformButton and ButtonForChar also do arithmetic on
// cbNum0.
bool IsDigit(TkvCalcButtonKind Kind) { return Kind >= cbNum0 && Kind <= cbNum9; }
bool IsArithmetic(TkvCalcButtonKind Kind) { return Kind >= cbDiv && Kind <= cbAdd; }

// Height of five button rows with six gaps, for button height H. For H = 22 the gap is 3 and the
// result 5 * 22 + 6 * 3 = 128. It must agree with the FCalcHeight formula in FitToSize, which
// searches with this function.
Integer CalcHeightFor(Integer H) { return 5 * H + 6 * MulDiv(H, 3, 22); }

}  // namespace

TkvCustomCalculator::TkvCustomCalculator(TComponent* AOwner) : TkvControl(AOwner) {
  // Made at its own size with its own metrics: fitting now, with the height still 0, would size
  // it for the wrong client.
  FFitting = true;
  SetWidth(FCalcWidth);
  SetHeight(FCalcHeight);
  FFitting = false;
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csOpaque);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetTabStop(true);
  StoreKeys(TkvControlKeys{kAll, kArrows, kChars, kTab});
  Layout();
}

// ---- Layout -------------------------------------------------------------------------------

void TkvCustomCalculator::Layout() {
  const Integer W = FButtonWidth, H = FButtonHeight, L = FWideButtonWidth, gx = FGapX, gy = FGapY;
  // Left edge of the main block: a margin, the memory column, two more gaps and 4 extra pixels.
  // With W = 28 and gx = 3 that is 41, so five columns end at 41 + 140 + 12 = 193, one gap short
  // of the full width of 196.
  const Integer main = 3 * gx + W + 4;
  for (Integer i = 0; i < kvCalcButtonCount; ++i) {
    // A fresh button drops its old Bounds, Down and Grayed, which is why the memory buttons have
    // to be grayed again at the end.
    FButtons[i] = TkvCalcButton();
    FButtons[i].Kind = static_cast<TkvCalcButtonKind>(i);
    FButtons[i].Caption = kButtons[i].Caption;
    FButtons[i].CaptionColor = kButtons[i].Color;
  }
  FButtons[cbDecimal].Caption = String(1, FormatSettings.DecimalSeparator);
  for (Integer r = 0; r < 4; ++r) {
    // Row 0 of the tables sits below the top row of wide buttons, hence r + 1.
    const Integer top = gy + (r + 1) * (H + gy);
    FButtons[kMemoryColumn[r]].Bounds = TRect(gx, top, gx + W, top + H);
    for (Integer c = 0; c < 5; ++c) {
      const Integer left = main + c * (W + gx);
      FButtons[kMainBlock[r][c]].Bounds = TRect(left, top, left + W, top + H);
    }
  }
  // The top row ends at the main block's right edge; its buttons are one (vertical) gap apart.
  Integer right = main + 5 * W + 4 * gx;
  // Placed from right to left. With L = 48, gy = 3 and a right edge of 193, "C" spans 145 to 193,
  // "CE" 94 to 142 and "Back" 43 to 91.
  for (TkvCalcButtonKind kind : {cbClear, cbCancelEntry, cbBack}) {
    FButtons[kind].Bounds = TRect(right - L, gy, right, gy + H);
    right -= L + gy;
  }
  // Every layout pass, and so every refit, drops the pending operation and the memory. The display
  // text is left alone.
  ResetState();
  UpdateMemoryButtons();
}

void TkvCustomCalculator::ResetState() {
  // cbEqual as the pending operation means that nothing is pending, since ApplyPending ignores it.
  FPending = cbEqual;
  FState = csResultShown;
  FMemory = 0;
}

// Derives all metrics from one button height h, using the proportions of a 22 pixel button: 28
// wide, gap 3, font size 8. MulDiv rounds to the nearest integer, so sizes don't grow quite
// evenly.
void TkvCustomCalculator::FitToSize() {
  const TRect client = GetClientRect();
  Integer h = 22;
  if (FAutoFontSize) {
    // The width is turned into the height it could carry, and the smaller of the two limits
    // decides. A client of 396 by 262 gives a target of 262.
    const Integer target = std::min(client.Height(), MulDiv(client.Width(), 131, 198));
    Integer difference = std::abs(target);
    // Calculated heights only grow with h, so the search can stop at the first candidate that is
    // no closer. For a target of 262, 44 gives 256, 45 gives 261 and 46 gives 266, so h becomes
    // 45. A zero or tiny target stops at the first step and leaves h at 22, which is the minimum.
    for (Integer candidate = 22;; ++candidate) {
      const Integer d = std::abs(CalcHeightFor(candidate) - target);
      if (d >= difference) break;
      difference = d;
      h = candidate;
    }
  } else {
    // Without automatic font size the font leads: a button is two text lines high, whatever size
    // the control has.
    h = 2 * CanvasOrScreen()->LineHeightForFont(GetFont());
  }
  FButtonHeight = h;
  FButtonWidth = MulDiv(h, 28, 22);
  FGapX = FGapY = MulDiv(h, 3, 22);
  FWideButtonWidth = MulDiv(FButtonWidth, 17, 10);
  FFontSize = MulDiv(h, 8, 22);
  FCalcHeight = 5 * h + 6 * FGapY;
  FCalcWidth = 6 * FButtonWidth + 8 * FGapX + 4;
  Layout();
}

void TkvCustomCalculator::Resize() {
  // Forcing the client size resizes again; that inner pass finds the same metrics.
  if (!FFitting) {
    FFitting = true;
    FitToSize();
    SetClientWidth(FCalcWidth);
    SetClientHeight(FCalcHeight);
    FFitting = false;
  }
  inherited::Resize();
}

void TkvCustomCalculator::SetAutoFontSize(bool Value) {
  if (FAutoFontSize == Value) return;
  FAutoFontSize = Value;
  // Goes through CMFontChanged, which outside loading also turns ParentFont off.
  Perform(CM_FONTCHANGED, 0, 0);
}

void TkvCustomCalculator::SetCalcBorderStyle(TkvCalcBorderStyle Value) {
  if (FCalcBorderStyle == Value) return;
  FCalcBorderStyle = Value;
  // The border is made of window styles set in CreateParams, so a change needs a new window.
  RecreateWnd();
}

// Points in the gaps give cbNone. PtInRect leaves out the right and bottom edges. Grayed buttons
// are found too, so callers have to test Grayed themselves.
TkvCalcButtonKind TkvCustomCalculator::ButtonAt(const TPoint& P) const {
  for (const TkvCalcButton& button : FButtons)
    if (PtInRect(&button.Bounds, P)) return button.Kind;
  return cbNone;
}

// ---- Window and painting ------------------------------------------------------------------

void TkvCustomCalculator::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN | WS_TABSTOP;
  // Without this class style Windows sends the second of two quick clicks as a normal button
  // press, so fast clicking on a digit enters it twice.
  Params.WindowClass.style &= ~static_cast<UINT>(CS_DBLCLKS);
  if (FIsPopup || FCalcBorderStyle != cbsSingleBorder) return;
  if (NewStyleControls && GetCtl3D()) {
    Params.Style &= ~static_cast<DWORD>(WS_BORDER);
    Params.ExStyle |= WS_EX_CLIENTEDGE;
  } else {
    Params.Style |= WS_BORDER;
  }
}

TkvCustomLookAndFeelPainterClass TkvCustomCalculator::GetCalcPainter() { return PainterOfKind(lfStandard); }

// The order of the tests is the priority: disabled beats pressed, pressed beats hot, and hot beats
// the default look of "=". A button held by the mouse but dragged off is excluded from hot and
// looks released.
TkvButtonState TkvCustomCalculator::ButtonState(const TkvCalcButton& Button) {
  if (Button.Grayed || !GetEnabled()) return kvbsDisabled;
  if (Button.Down) return kvbsPressed;
  if (Button.Kind == FHotButton && Button.Kind != FMouseButton) return kvbsHot;
  if (Focused() && Button.Kind == cbEqual) return kvbsDefault;
  return kvbsNormal;
}

void TkvCustomCalculator::Paint() {
  if (!HandleAllocated()) return;
  TkvCustomLookAndFeelPainterClass painter = GetCalcPainter();
  TkvCanvas* canvas = GetKvCanvas();
  canvas->SetBrushColor(GetColor());
  painter->PaintWindowContent(canvas, GetClientRect());
  canvas->AssignFont(GetFont());
  if (FAutoFontSize) {
    canvas->CurrentFont()->SetSize(FFontSize);
    // Size 10 is first reached at a button height of 27, where 27 * 8 / 22 rounds up to 10; from
    // there on captions are bold.
    canvas->CurrentFont()->SetStyle(FFontSize >= 10 ? TFontStyles{fsBold} : TFontStyles{});
  }
  for (const TkvCalcButton& button : FButtons) {
    if (!canvas->AreaVisible(button.Bounds)) continue;
    const TkvButtonState state = ButtonState(button);
    // The painter draws only the face, with an empty caption, and the text follows separately so
    // that each button keeps its own caption colour.
    painter->PaintButton(canvas, button.Bounds, "", state, true, clDefault, clDefault, false);
    TRect text = button.Bounds;
    if (state == kvbsPressed) OffsetRect(&text, painter->ButtonPressedTextShift(), painter->ButtonPressedTextShift());
    // A clear brush keeps the text from filling its background over the face. It is set back to
    // solid before the next button is drawn.
    canvas->CurrentBrush()->SetStyle(bsClear);
    canvas->CurrentFont()->SetColor(button.CaptionColor);
    canvas->PaintText(button.Caption, text, ktfSingleLine | ktfAlignHCenter | ktfAlignVCenter,
                      state != kvbsDisabled);
    canvas->CurrentBrush()->SetStyle(bsSolid);
  }
  if (FShowFocusRect && Focused()) canvas->DrawFocusFrame(RectInflated(FButtons[cbEqual].Bounds, -3, -3));
}

// Does nothing for cbNone or before the window exists, so Layout can reach it from the
// constructor.
void TkvCustomCalculator::RepaintButton(TkvCalcButtonKind Kind) {
  if (Kind != cbNone && HandleAllocated()) InvalidateArea(&FButtons[Kind].Bounds, false);
}

void TkvCustomCalculator::SetEnabled(bool Value) {
  inherited::SetEnabled(Value);
  Invalidate();
}

void TkvCustomCalculator::FireFocusChanged() {
  inherited::FireFocusChanged();
  // Only "=" shows the focus, through its default look and the focus frame, so it alone needs
  // repainting.
  RepaintButton(cbEqual);
}

void TkvCustomCalculator::WMFocus(TMessage& Message) {
  InheritedMessage(Message);
  if (!IsBeingDestroyed()) FireFocusChanged();
}

void TkvCustomCalculator::CMFontChanged(TMessage& Message) {
  if (!GetComponentState().Contains(csLoading)) SetParentFont(false);
  InheritedMessage(Message);
}

// ---- Mouse --------------------------------------------------------------------------------

bool TkvCustomCalculator::WantsFocusOnClick() {
  // The popup form never asks for the focus on a click, so typing stays with the edit.
  return !FIsPopup && !IsDesignTime() && (CanFocus() || !GetParentForm());
}

void TkvCustomCalculator::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The inherited call can run handlers that destroy this control, so the weak reference is tested
  // before any member is touched.
  TWeakRef<TkvCustomCalculator> self(this);
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self || Button != mbLeft) return;
  const TkvCalcButtonKind kind = ButtonAt({X, Y});
  if (kind == cbNone || FButtons[kind].Grayed) return;
  // With the capture, the release arrives even outside the control, and tracking can end properly.
  SetMouseCapture(true);
  FTracking = true;
  FMouseButton = kind;
  FButtons[kind].Down = true;
  RepaintButton(kind);
}

bool TkvCustomCalculator::HotTracks() {
  return GetCalcPainter()->ButtonHotTracks() && GetEnabled() && GetDragAndDropState() != ddsInProcess;
}

void TkvCustomCalculator::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  const TkvCalcButtonKind under = ButtonAt({X, Y});
  // While a button is held, only that button reacts: it rises when the pointer leaves it and sinks
  // again on return. Hot tracking is suspended until the release.
  if (FTracking) {
    const bool down = under == FMouseButton;
    if (FMouseButton != cbNone && FButtons[FMouseButton].Down != down) {
      FButtons[FMouseButton].Down = down;
      RepaintButton(FMouseButton);
    }
  } else if (HotTracks() && under != FHotButton) {
    const TkvCalcButtonKind old = FHotButton;
    FHotButton = under;
    if (old != cbNone && !FButtons[old].Grayed) RepaintButton(old);
    if (under != cbNone && !FButtons[under].Grayed) RepaintButton(under);
  }
}

void TkvCustomCalculator::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomCalculator> self(this);
  const TkvCalcButtonKind pressed = FMouseButton;
  // Down is still true only if the pointer was over the pressed button at the end, so dragging off
  // before the release cancels the click. Releasing another mouse button ends the tracking too,
  // but performs nothing.
  const bool wasDown = pressed != cbNone && FButtons[pressed].Down;
  if (FTracking) {
    FTracking = false;
    SetMouseCapture(false);
    if (pressed != cbNone) {
      FButtons[pressed].Down = false;
      RepaintButton(pressed);
    }
  }
  FMouseButton = cbNone;
  // Comes after all tracking state is cleared, because the button's events may destroy the
  // control; the inherited call then needs the weak reference.
  if (wasDown && Button == mbLeft) PerformButton(pressed);
  if (self) inherited::MouseUp(Button, Shift, X, Y);
}

void TkvCustomCalculator::MouseLeave() {
  inherited::MouseLeave();
  if (FHotButton == cbNone || !HotTracks()) return;
  const TkvCalcButtonKind old = FHotButton;
  FHotButton = cbNone;
  RepaintButton(old);
}

// ---- Keys ---------------------------------------------------------------------------------

TkvCalcButtonKind TkvCustomCalculator::ButtonForKey(Word Key, TShiftState Shift) const {
  const bool ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_RETURN: return cbEqual;
    case VK_ESCAPE: return cbClear;
    case VK_DELETE: return cbCancelEntry;
    // Ctrl+C isn't "C" here: it reaches KeyPress as character 3 and copies.
    case 'C': return ctrl ? cbNone : cbClear;
    case 'L': return ctrl ? cbMemoryClear : cbNone;
    case 'M': return ctrl ? cbMemoryStore : cbNone;
    case 'P': return ctrl ? cbMemoryAdd : cbNone;
    case 'R': return ctrl ? cbMemoryRecall : cbRev;
    case VK_F9: return cbSign;
    default: return cbNone;
  }
}

// Covers the keys that depend on the keyboard layout, while ButtonForKey covers the rest. Comma
// and point both mean the decimal button, whatever separator is in force.
TkvCalcButtonKind TkvCustomCalculator::ButtonForChar(Char Key) const {
  switch (Key) {
    case 8: return cbBack;
    case '%': return cbPercent;
    case '*': return cbMul;
    case '+': return cbAdd;
    case ',':
    case '.': return cbDecimal;
    case '-': return cbSub;
    case '/': return cbDiv;
    case '=': return cbEqual;
    case '@': return cbSqrt;
    default: return Key >= '0' && Key <= '9' ? static_cast<TkvCalcButtonKind>(cbNum0 + (Key - '0')) : cbNone;
  }
}

void TkvCustomCalculator::ReleaseKeyButton() {
  if (FKeyButton == cbNone) return;
  FButtons[FKeyButton].Down = false;
  RepaintButton(FKeyButton);
  FKeyButton = cbNone;
}

// A held key repeats only "Back"; any other button acts once until its key goes up.
void TkvCustomCalculator::PressKeyButton(TkvCalcButtonKind Kind) {
  if (Kind == cbNone || Kind == FKeyButton) return;
  ReleaseKeyButton();
  FKeyButton = Kind;
  FButtons[Kind].Down = true;
  RepaintButton(Kind);
  // Paints the pressed look at once, before the action runs.
  if (HandleAllocated()) UpdateWindow(GetHandle());
  // "Back" is left to KeyPress, which performs it for every repeated character; acting here as
  // well would delete twice on the first press.
  if (Kind != cbBack) PerformButton(Kind);
}

void TkvCustomCalculator::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  PressKeyButton(ButtonForKey(Key, Shift));
}

void TkvCustomCalculator::KeyPress(Char& Key) {
  inherited::KeyPress(Key);
  if (Key == 22) PasteFromClipboard();
  if (Key == 3) CopyToClipboard();
  PressKeyButton(ButtonForChar(Key));
  if (FKeyButton == cbBack) PerformButton(cbBack);
}

void TkvCustomCalculator::KeyUp(Word& Key, TShiftState Shift) {
  inherited::KeyUp(Key, Shift);
  // Any key going up releases the button, not just the key that pressed it.
  ReleaseKeyButton();
}

// ---- The engine ---------------------------------------------------------------------------

void TkvCustomCalculator::Beep() {
  if (FBeepOnError) MessageBeep(0);
}

void TkvCustomCalculator::ShowError() {
  // In this state GetDisplayValue gives 0 instead of parsing the error text, and only "C", "CE" or
  // a pasted number leads out.
  FState = csError;
  WriteDisplay(ResourceStringText(skvEditError));
  Beep();
}

// Overflow is an error like a division by zero: an infinite or undefined result would be shown
// as text that the display could not read back.
void TkvCustomCalculator::ShowValue(Extended80 Value) {
  if (std::isfinite(Value))
    SetDisplayValue(Value);
  else
    ShowError();
}

// The first input after a result replaces it with "0" and starts an operand. While an operand is
// being entered, this does nothing.
void TkvCustomCalculator::BeginNumber() {
  if (FState != csResultShown) return;
  FState = csOperandEntered;
  WriteDisplay("0");
}

void TkvCustomCalculator::UpdateMemoryButtons() {
  const bool empty = FMemory == 0;
  for (TkvCalcButtonKind kind : {cbMemoryClear, cbMemoryRecall}) {
    FButtons[kind].Grayed = empty;
    RepaintButton(kind);
  }
}

// Computes FOperand, the left side, with X, the right side. With "=" or "%" pending the display
// stays as it is.
void TkvCustomCalculator::ApplyPending(Extended80 X) {
  switch (FPending) {
    case cbDiv:
      if (X == 0)
        ShowError();
      else
        ShowValue(FOperand / X);
      break;
    case cbMul: ShowValue(FOperand * X); break;
    case cbSub: ShowValue(FOperand - X); break;
    case cbAdd: ShowValue(FOperand + X); break;
    default: break;
  }
}

// The press event fires first, even for a press that is then refused because of the error state.
// After that, digits and the decimal separator edit the text, and the other buttons work on its
// value.
void TkvCustomCalculator::PerformButton(TkvCalcButtonKind Button) {
  OnCalcButtonPress(this, Button);
  if (Button >= cbNone) return;
  if (FState == csError && Button != cbCancelEntry && Button != cbClear) {
    ShowError();
    return;
  }
  const Char decimal = FormatSettings.DecimalSeparator;
  if (Button == cbDecimal) {
    BeginNumber();
    String display = ReadDisplay();
    if (display.find(decimal) == String::npos) WriteDisplay(display + decimal);
  } else if (IsDigit(Button)) {
    BeginNumber();
    String display = ReadDisplay();
    if (display == "0") display.clear();
    // The limit counts characters and excuses the minus sign but not the decimal separator. With
    // precision 15, "-" raises it from 15 to 16.
    const size_t minus = display.find('-');
    const size_t signLength = minus == String::npos ? 0 : minus + 1;
    if (display.size() < std::max<size_t>(2, FPrecision) + signLength)
      WriteDisplay(display + Char('0' + (Button - cbNum0)));
    else
      Beep();
  } else {
    switch (Button) {
      case cbBack: {
        // On a shown result this puts "0" in its place first, so "Back" clears a result instead of
        // shortening it.
        BeginNumber();
        String display = ReadDisplay();
        if (display.size() == 1 || (display.size() == 2 && display[0] == '-'))
          WriteDisplay("0");
        else if (!display.empty())
          WriteDisplay(display.substr(0, display.size() - 1));
        break;
      }
      // The state is unchanged, so a negated result is still replaced by the next digit.
      case cbSign: ShowValue(-GetDisplayValue()); break;
      case cbSqrt:
      case cbRev: {
        // With an operator pending, the outcome is its right side: 9 + 16 sqrt = gives 9 + 4 = 13.
        // Otherwise it is a finished result. The state is set before the value is shown, since
        // ShowError must be able to overwrite it.
        FState = IsArithmetic(FPending) ? csOperandEntered : csResultShown;
        const Extended80 value = GetDisplayValue();
        if (Button == cbSqrt ? value < 0 : value == 0)
          ShowError();
        else
          ShowValue(Button == cbSqrt ? std::sqrt(value) : 1 / value);
        break;
      }
      case cbDiv:
      case cbMul:
      case cbSub:
      case cbAdd:
      case cbPercent:
      case cbEqual: {
        // Only an entered operand triggers the pending operation, so pressing "+" and then "*"
        // merely swaps the operator. There is no precedence: 2 + 3 * 4 = shows 5 at "*" and ends
        // at 20.
        if (FState == csOperandEntered) {
          FState = csResultShown;
          Extended80 x = GetDisplayValue();
          // For "+" and "-" the percentage is taken of the left side: 200 + 10 % uses 20 and gives
          // 220. For "*" and "/" it is a plain hundredth: 200 * 10 % gives 20.
          if (Button == cbPercent) {
            if (FPending == cbDiv || FPending == cbMul)
              x = x / 100;
            else if (FPending == cbSub || FPending == cbAdd)
              x = FOperand * x / 100;
          }
          ApplyPending(x);
        }
        FPending = Button;
        // The result becomes the next left side, read back from the display and so with its
        // rounding. After an error it is 0.
        FOperand = GetDisplayValue();
        if (Button == cbPercent || Button == cbEqual) OnResult(this);
        break;
      }
      case cbCancelEntry:
      case cbClear:
        FState = csResultShown;
        SetDisplayValue(0);
        FPending = cbEqual;
        break;
      case cbMemoryAdd:
      case cbMemoryStore:
        FState = csResultShown;
        // Memory takes the value as displayed, not the unrounded result behind it.
        FMemory = Button == cbMemoryAdd ? FMemory + GetDisplayValue() : GetDisplayValue();
        UpdateMemoryButtons();
        break;
      case cbMemoryRecall:
        // Forcing the result state makes BeginNumber start a new operand, so a recalled value
        // counts as entered and 5 + MR = adds it.
        FState = csResultShown;
        BeginNumber();
        SetDisplayValue(FMemory);
        break;
      case cbMemoryClear:
        FMemory = 0;
        UpdateMemoryButtons();
        break;
      default: break;
    }
  }
}

Extended80 TkvCustomCalculator::GetDisplayValue() {
  if (FState == csError) return 0;
  String text = Trim(ReadDisplay());
  if (text.empty()) text = "0";
  return StrToFloat80(StripThousandSeparators(text, FormatSettings), FormatSettings);
}

// Writes and reports only when the text differs. Digits, "Back" and the separator go straight to
// WriteDisplay and don't raise OnDisplayChange here.
void TkvCustomCalculator::SetDisplayValue(Extended80 Value) {
  const String text = Float80ToStrF(Value, ffGeneral, std::max<Integer>(2, FPrecision), 0, FormatSettings);
  if (text == ReadDisplay()) return;
  WriteDisplay(text);
  OnDisplayChange(this);
}

void TkvCustomCalculator::RequestClose(TObject* /*Sender*/, TkvEditCloseUpReason Reason) { OnCloseRequest(this, Reason); }

// ---- Clipboard ----------------------------------------------------------------------------

void TkvCustomCalculator::CopyToClipboard() { SetClipboardString(HandleAllocated() ? GetHandle() : nullptr, ReadDisplay()); }

void TkvCustomCalculator::PasteFromClipboard() {
  String text;
  if (!GetClipboardString(HandleAllocated() ? GetHandle() : nullptr, text)) return;
  const String currency = FormatSettings.CurrencyString;
  // The test for an empty currency string is needed, because an empty string is found at every
  // position and the loop would never end.
  for (size_t at; !currency.empty() && (at = text.find(currency)) != String::npos;) text.erase(at, currency.size());
  Extended80 value = 0;
  if (TryStrToFloat80(Trim(text), value, FormatSettings)) {
    // A pasted number is an operand, in the error state too; only a value too large fails.
    FState = csOperandEntered;
    ShowValue(value);
  } else {
    SetDisplayValue(0);
  }
}
