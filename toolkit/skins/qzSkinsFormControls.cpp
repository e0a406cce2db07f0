// Plain framework controls inside skinned forms: push buttons, panels and frames drawn through
// the form's skin painter; and the text and buttons of skinned message boxes.

#include "controls/Button.h"
#include "gdi/Gdi.h"
#include "toolkit/skins/qzSkinsForm.h"
#include "user/DrawItem.h"
#include "user/User.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

// Draws buttons, panels, frames and message box parts with the skin painter found through the
// controller's parent chain. WindowProc sends everything to the saved procedure while no painter
// is found; otherwise it takes over erasing and painting and offers other messages to
// HandleMessage. WM_PAINT, and for panels and frames WM_PRINTCLIENT, end in the Paint method of
// the control's class, which draws on a DC wrapped in a temporary canvas. The FPainting flag is
// shared by both routes and stops a paint from starting inside another. Button state and text are
// kept in a view info object that messages update and Paint reads.
TAVREN_CLASS_IMPL(TqzSkinControlViewInfo)
TAVREN_CLASS_IMPL(TqzSkinButtonViewInfo)
TAVREN_CLASS_IMPL(TqzSkinCustomController)
TAVREN_CLASS_IMPL(TqzSkinButtonController)
TAVREN_CLASS_IMPL(TqzSkinPanelController)
TAVREN_CLASS_IMPL(TqzSkinFrameController)

namespace {

// "The parent's colour": the skin's panel look instead of a colour of its own.
constexpr TColor kDefaultPanelColor = static_cast<TColor>(0x20000000);

// A canvas over a DC for the length of one paint.
class TDCCanvas {
 public:
  explicit TDCCanvas(HDC DC) : FKv(&FCanvas) { FCanvas.SetHandle(DC); }
  // Detaches the DC and does not release it: it belongs to whoever started the paint.
  ~TDCCanvas() { FCanvas.SetHandle(nullptr); }
  TkvCanvas* operator->() { return &FKv; }
  TkvCanvas* Get() { return &FKv; }

 private:
  // Declared before FKv, which is constructed with its address and is destroyed before it.
  TCanvas FCanvas;
  TkvCanvas FKv;
};

}  // namespace

// ---- Common -----------------------------------------------------------------------------------

TqzSkinWinController* TqzSkinCustomController::ParentControllerFor(HWND) {
  // This is where a control is left unskinned: if UpdatePainter refuses it, it gets no parent and
  // so inherits no painter, and WindowProc then passes its messages through.
  if (!UpdatePainter()) return nullptr;
  TCustomForm* form = Control() ? GetParentForm(Control()) : nullptr;
  // HandleAllocated is asked first because GetHandle would create the form's window if it did not
  // exist yet.
  return form && form->HandleAllocated() ? SkinWinControllerOf(form->GetHandle()) : nullptr;
}

void TqzSkinCustomController::Refresh() {
  // The parent is looked up anew on every refresh, before the inherited part redraws, so a changed
  // skin decision already shows in that redraw.
  if (Handle()) SetParentController(ParentControllerFor(Handle()));
  inherited::Refresh();
}

bool TqzSkinCustomController::HandlePrintClient(TMessage& Message) {
  if (Message.Msg != WM_PRINTCLIENT) return false;
  // A child that copies its parent's image while this control paints asks for it again: the
  // paint in progress is not started over.
  if (!FPainting && !((Message.LParam & PRF_CHECKVISIBLE) && !IsWindowVisible(Handle()))) {
    FPainting = true;
    Paint(reinterpret_cast<HDC>(Message.WParam));
    FPainting = false;
  }
  // Counts as handled even when nothing was painted, so the saved procedure does not draw its own
  // look into the DC.
  Message.Result = 0;
  return true;
}

TRect TqzSkinControlViewInfo::Bounds() const {
  RECT r{};
  GetWindowRect(FController->Handle(), &r);
  // Moves the window's screen rectangle to the origin: a window from (100, 50) to (175, 75) gives
  // (0, 0, 75, 25). Borders are included.
  return Rect(0, 0, r.Width(), r.Height());
}

TqzSkinControlViewInfo* TqzSkinCustomController::ViewInfo() {
  if (!FViewInfo) FViewInfo.reset(ViewInfoClass().Create(this));
  return FViewInfo.get();
}

void TqzSkinCustomController::WindowProc(TMessage& Message) {
  // HandleMessage is asked just for messages other than painting and erasing. When it returns
  // true, neither branch below applies and the saved procedure is not called from here, so a
  // handler that needs it must call it itself.
  if (!IsSkinned() || (Message.Msg != WM_PAINT && Message.Msg != WM_ERASEBKGND && !HandleMessage(Message))) {
    CallSavedProc(Message);
    return;
  }
  if (Message.Msg == WM_ERASEBKGND)
    HandleEraseBackground(Message);
  else if (Message.Msg == WM_PAINT)
    HandlePaint(Message);
}

// Reports the background as erased without drawing; Paint supplies the background itself, which
// avoids a flash between the two.
void TqzSkinCustomController::HandleEraseBackground(TMessage& Message) { Message.Result = 1; }

void TqzSkinCustomController::HandlePaint(TMessage& Message) {
  if (FPainting) return;
  FPainting = true;
  // A DC in WParam comes from a caller that wants the image drawn there, so BeginPaint and
  // EndPaint are left out.
  if (Message.WParam) {
    Paint(reinterpret_cast<HDC>(Message.WParam));
  } else {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    Paint(dc);
    EndPaint(Handle(), &ps);
  }
  FPainting = false;
  Message.Result = 0;
}

// ---- Buttons ----------------------------------------------------------------------------------

// State and text start with each new window; a refresh (another skin, the switch) keeps a hot or
// held button as it is.
void TqzSkinButtonController::Refresh() {
  TqzSkinButtonViewInfo* info = Info();
  // Filled in before the inherited refresh, which repaints at once and reads these values.
  if (Handle() && Handle() != info->StateWindow) {
    info->StateWindow = Handle();
    ReadText();
    info->Pressed = false;
    info->State = IsWindowEnabled(Handle()) ? kvbsNormal : kvbsDisabled;
  }
  inherited::Refresh();
}

void TqzSkinButtonController::ReadText() {
  // Holds up to 255 characters; longer text is cut.
  char text[256] = {};
  GetWindowText(Handle(), text, sizeof text);
  Info()->Text = text;
}

void TqzSkinButtonController::SetState(TkvButtonState Value) {
  if (!IsWindowEnabled(Handle())) Value = kvbsDisabled;
  // Mouse moves call this again and again; returning on an unchanged state saves a repaint for
  // each of them.
  if (Value == Info()->State) return;
  Info()->State = Value;
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

bool TqzSkinButtonController::HandleMessage(TMessage& Message) {
  const UINT msg = Message.Msg;
  if (msg == WM_ENABLE) {
    // As in the other branches, the saved procedure runs first, so that the window's enabled state
    // or text is already the new one when it is read afterwards.
    CallSavedProc(Message);
    SetState(Message.WParam ? kvbsNormal : kvbsDisabled);
    return true;
  }
  if (msg == BM_SETSTATE) {
    CallSavedProc(Message);
    // Kept apart from State, which a mouse leave sets to normal: when the pointer returns to a
    // button still held down, the next move shows it pressed again, not hot.
    Info()->Pressed = Message.WParam != 0;
    SetState(Info()->Pressed ? kvbsPressed : kvbsNormal);
    return true;
  }
  if (msg == WM_MOUSEMOVE || msg == WM_MOUSEHOVER) {
    CallSavedProc(Message);
    POINT cursor{};
    GetCursorPos(&cursor);
    // While the button has captured the mouse, it receives moves from outside its area too; those
    // must not make it look hot or pressed.
    if (WindowFromPoint(cursor) == Handle()) SetState(Info()->Pressed ? kvbsPressed : kvbsHot);
    return true;
  }
  if (msg == WM_MOUSELEAVE || msg == CM_MOUSELEAVE) {
    CallSavedProc(Message);
    SetState(kvbsNormal);
    return true;
  }
  if (msg == WM_SETTEXT) {
    CallSavedProc(Message);
    ReadText();
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return true;
  }
  if (msg == WM_UPDATEUISTATE) {
    CallSavedProc(Message);
    const WORD action = LOWORD(Message.WParam);
    if (action == UIS_SET || action == UIS_CLEAR) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return true;
  }
  return false;
}

void TqzSkinButtonController::Paint(HDC DC) {
  TqzSkinLookAndFeelPainter* painter = ActivePainter();
  if (!painter) return;
  TDCCanvas canvas(DC);
  const TRect bounds = Bounds();
  // The parent's image goes underneath, so that it shows wherever the skin leaves the button
  // transparent.
  CopyParentImage(Control(), canvas.Get(), bounds, false);
  const TqzSkinButtonViewInfo* info = Info();
  const TkvButtonState state = IsWindowEnabled(Handle()) ? info->State : kvbsDisabled;
  // Receives an empty caption, because the text is drawn below in the control's own font, with
  // line breaks if the style asks for them.
  painter->PaintButton(canvas.Get(), bounds, String(), state, true, clBtnFace, clDefault, false);
  const String& text = info->Text;
  if (!text.empty()) {
    canvas->AssignFont(Control()->GetFont());
    canvas->CurrentBrush()->SetStyle(bsClear);
    const bool multiLine = (GetWindowLong(Handle(), GWL_STYLE) & BS_MULTILINE) != 0;
    const Integer flags = ktfAlignHCenter | ktfAlignVCenter | ktfShowPrefix | (multiLine ? ktfWordBreak : ktfSingleLine);
    // Disabled text is drawn twice for an engraved look: a highlight copy one pixel right and
    // down, then the normal text over it.
    if (state == kvbsDisabled) {
      canvas->CurrentFont()->SetColor(clBtnHighlight);
      canvas->PaintText(text, RectShifted(bounds, 1, 1), flags);
    }
    canvas->CurrentFont()->SetColor(painter->ButtonGlyphColor(state, clDefault));
    canvas->PaintText(text, bounds, flags);
    canvas->CurrentBrush()->SetStyle(bsSolid);
  }
  if (GetFocus() == Handle()) canvas->DrawFocusFrame(RectInflated(bounds, -4, -4));
}

// ---- Panels -----------------------------------------------------------------------------------

bool TqzSkinPanelController::HandleMessage(TMessage& Message) { return HandlePrintClient(Message); }

void TqzSkinPanelController::Paint(HDC DC) {
  TqzSkinLookAndFeelPainter* painter = ActivePainter();
  auto* panel = dynamic_cast<TCustomPanel*>(Control());
  if (!painter || !panel) return;
  TDCCanvas canvas(DC);
  const TRect bounds = Bounds();
  // A panel keeps its own colour if it does not show its parent's background and the colour
  // differs from clBtnFace; otherwise the skin's panel look is used.
  const bool ownColor = !panel->GetParentBackground() && panel->GetColor() != clBtnFace;
  const TColor color = ownColor ? panel->GetColor() : kDefaultPanelColor;
  painter->PaintPanelBackground(canvas.Get(), panel, bounds, color, color);
  if (!ownColor) painter->PanelHook198(canvas.Get(), bounds, false);
  if (panel->GetBevelInner() != bvNone || panel->GetBevelOuter() != bvNone) painter->PaintPanelFrame(canvas.Get(), bounds);
  const String caption = panel->GetCaption();
  if (!caption.empty()) {
    canvas->AssignFont(panel->GetFont());
    canvas->CurrentBrush()->SetStyle(bsClear);
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
    if (panel->GetAlignment() == taRightJustify) flags |= DT_RIGHT;
    else if (panel->GetAlignment() == taCenter) flags |= DT_CENTER;
    if (panel->GetBiDiMode() != bdLeftToRight) flags |= DT_RTLREADING;
    RECT r = bounds;
    // The caption is drawn by the platform straight onto the DC, so mode, font and colour are set
    // there and not through the canvas.
    SetBkMode(DC, TRANSPARENT);
    SelectObject(DC, panel->GetFont()->GetHandle());
    SetTextColor(DC, ColorToRGB(panel->GetFont()->GetColor()));
    DrawText(DC, caption.c_str(), -1, &r, flags);
    canvas->CurrentBrush()->SetStyle(bsSolid);
  }
  // Children without a window of their own are painted last, over the background and caption.
  panel->PaintControls(DC, nullptr);
}

// ---- Frames -----------------------------------------------------------------------------------

bool TqzSkinFrameController::HandleMessage(TMessage& Message) { return HandlePrintClient(Message); }

void TqzSkinFrameController::Paint(HDC DC) {
  auto* frame = dynamic_cast<TWinControl*>(Control());
  if (!frame) return;
  const TRect bounds = Bounds();
  // Either the parent's image or the form's skin background is drawn. If the frame has neither,
  // just its windowless children are painted.
  if (frame->GetParentBackground()) {
    TDCCanvas canvas(DC);
    CopyParentImage(frame, canvas.Get(), bounds, false);
  } else if (auto* form = dynamic_cast<TqzSkinFormController*>(ParentController())) {
    form->FormPainter()->PaintBackground(DC, bounds);
  }
  frame->PaintControls(DC, nullptr);
}

// ---- Message boxes ----------------------------------------------------------------------------

bool TqzSkinMessageBoxController::HandleMessage(TMessage& Message) {
  TqzSkinLookAndFeelPainter* painter = ActivePainter();
  if (Message.Msg == WM_CTLCOLORMSGBOX) {
    // The text reads on the skin's form background.
    TqzSkinLookAndFeelPainterInfo* info = painter->PainterInfo();
    TqzSkinElement* content = info ? info->Element(seFormFormContent) : nullptr;
    const TColor text = content && content->GetTextColor() != clDefault && content->GetTextColor() != clNone
                            ? content->GetTextColor()
                            : clWindowText;
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetTextColor(dc, ColorToRGB(text));
    SetBkMode(dc, TRANSPARENT);
    // With a null brush the platform fills nothing behind the text, so the skin background stays
    // visible. A stock object need not be deleted.
    Message.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    return true;
  }
  if (Message.Msg == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
    // Here the item must name the box window itself as its owner; other items go to the inherited
    // handler.
    if (!item || item->CtlType != ODT_BUTTON || item->hwndItem != Handle()) return inherited::HandleMessage(Message);
    // The box's buttons look like the program's: its skinned push buttons, in the box's font.
    TDCCanvas canvas(item->hDC);
    LOGFONT font;
    // Copies the font selected in the DC through its description, so boxFont gets a new handle and
    // not the one the DC is using. A size mismatch means no full description was read, and the
    // canvas keeps its font.
    if (GetObject(GetCurrentObject(item->hDC, OBJ_FONT), sizeof font, &font) == sizeof font) {
      TFont boxFont;
      boxFont.SetHandle(CreateFontIndirect(&font));
      canvas->AssignFont(&boxFont);
    }
    // The first match wins: a button that is both selected and focused is drawn pressed, and it
    // still gets its focus frame below.
    const TkvButtonState state = (item->itemState & ODS_SELECTED)   ? kvbsPressed
                                 : (item->itemState & ODS_HOTLIGHT) ? kvbsHot
                                 : (item->itemState & ODS_FOCUS)    ? kvbsDefault
                                                                    : kvbsNormal;
    const TRect bounds = item->rcItem;
    // The caption travels in the item data as a C string; null is drawn as empty text.
    const char* label = reinterpret_cast<const char*>(item->itemData);
    painter->PaintButton(canvas.Get(), bounds, label ? label : "", state, true, clBtnFace, clDefault, false);
    if (item->itemState & ODS_FOCUS) canvas->DrawFocusFrame(painter->ButtonFocusBounds(canvas.Get(), bounds));
    Message.Result = TRUE;
    return true;
  }
  return inherited::HandleMessage(Message);
}
