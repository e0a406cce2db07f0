/*
 * Keeps a masked edit's colour and self-painted frame in step with its focus, mouse, read-only and
 * enabled state. Messages and setters update the state fields, then ApplyStateColor picks the
 * colour and RepaintFrame leads to WMNCPaint, which draws from those same fields. A flag marks
 * colour changes made by ApplyStateColor, so that CMColorChanged can tell them from a colour the
 * user sets. During loading the colours wait until Loaded applies them. A shared frame controller
 * may supply the values, and those taken from it are left out of the stored form.
 */
#include "toolkit/controls/WbEdit.h"

#include "controls/Edit.h"
#include "rtl/ClassRegistry.h"
#include "user/Painting.h"
#include "user/WindowEffects.h"
#include "user/WindowStyles.h"
#include "vcl/Graphics.h"
#include "vcl/Themes.h"

TAVREN_CLASS_IMPL(TWbCustomEdit)
TAVREN_MESSAGE_TABLE(TWbCustomEdit,
    MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint),
    MESSAGE_HANDLER(WM_NCCALCSIZE, WMNCCalcSize),
    MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest),
    MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown),
    MESSAGE_HANDLER(WM_LBUTTONUP, WMLButtonUp),
    MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk),
    MESSAGE_HANDLER(WM_RBUTTONDOWN, WMRButtonDown),
    MESSAGE_HANDLER(WM_SETCURSOR, WMSetCursor),
    MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus),
    MESSAGE_HANDLER(WM_SIZE, WMSize),
    MESSAGE_HANDLER(CM_ENTER, CMEnter),
    MESSAGE_HANDLER(CM_EXIT, CMExit),
    MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged),
    MESSAGE_HANDLER(CM_PARENTCOLORCHANGED, CMParentColorChanged),
    MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged),
    MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter),
    MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave))

TWbCustomEdit::TWbCustomEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner), FWindowCanvas(std::make_unique<TCanvas>()) {
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Exclude(csSetCaption);
}

TWbCustomEdit::~TWbCustomEdit() {
  // A controller freed earlier has already been cleared from the field by Notification, so this
  // call reaches a live one.
  if (FFrameController) FFrameController->RemoveControl(this);
}

bool TWbCustomEdit::UsesThemedFraming() {
  return FFramingPreference == fpXPThemes && ThemeServices()->ThemesEnabled();
}

// ---- State colours --------------------------------------------------------------------------------

void TWbCustomEdit::ApplyStateColor() {
  // Properties arrive one by one while the form loads; Loaded applies the colour once they are
  // complete.
  if (GetComponentState().Contains(csLoading)) return;
  // SetColor brings on CMColorChanged, which would otherwise take a state colour, such as the
  // disabled one, for the user's normal colour.
  FApplyingColor = true;
  try {
    // Disabled wins over focus, and focus over read-only. A focused read-only edit therefore shows
    // the focus colour unless FReadOnlyColorOnFocus is set.
    if (!GetEnabled())
      SetColor(FDisabledColor);
    else if (FHasFocus)
      SetColor(IsReadOnly() && FReadOnlyColorOnFocus ? FReadOnlyColor : FFocusColor);
    else
      SetColor(IsReadOnly() ? FReadOnlyColor : FNormalColor);
  } catch (...) {
    // The flag must drop on failure as well, or later colours set by the user would no longer be
    // adopted.
    FApplyingColor = false;
    throw;
  }
  FApplyingColor = false;
}

// Serves both mouse and focus changes. The field is set before the repaint because WMNCPaint reads
// it to choose between the hot and the normal frame.
void TWbCustomEdit::InteractionStateChanged(bool IsMouse, bool Active) {
  (IsMouse ? FMouseOver : FHasFocus) = Active;
  // The drop-down button shows hot while the edit has the focus or the mouse.
  if (FFrameHotTrack || FButtonVisible) RepaintFrame();
  ApplyStateColor();
}

void TWbCustomEdit::AdoptUserColor() {
  // The focus colour follows the normal one only while the two are equal, so the comparison must
  // come before FNormalColor changes. With both at clWindow, setting clYellow changes both; a
  // focus colour of clAqua would stay.
  if (FFocusColor == FNormalColor) FFocusColor = GetColor();
  FNormalColor = GetColor();
}

void TWbCustomEdit::CMColorChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (!FApplyingColor) AdoptUserColor();
  if (DrawsOwnFrame()) RepaintFrame();
}

void TWbCustomEdit::CMParentColorChanged(TMessage& Message) {
  InheritedMessage(Message);
  // An edit that doesn't follow its parent's colour keeps its own normal colour.
  if (GetParentColor()) AdoptUserColor();
  if (DrawsOwnFrame()) RepaintFrame();
}

void TWbCustomEdit::CMEnter(TMessage& Message) {
  // The state changes before the inherited handling, so code run from there already finds
  // HasFocus() true.
  InteractionStateChanged(false, true);
  InheritedMessage(Message);
}

void TWbCustomEdit::CMExit(TMessage& Message) {
  InheritedMessage(Message);
  // The focus state ends after the inherited handling. If that throws, as a failed validation
  // does, the edit keeps its focused look.
  InteractionStateChanged(false, false);
}

void TWbCustomEdit::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  // A nonzero LParam marks a message passed up from a child control, which doesn't count as the
  // mouse entering the edit itself.
  if (Message.LParam == 0) InteractionStateChanged(true, true);
}

void TWbCustomEdit::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  if (Message.LParam == 0) InteractionStateChanged(true, false);
}

void TWbCustomEdit::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  ApplyStateColor();
  // A WParam of 1 asks for the entire frame to be painted. The handle check avoids creating a
  // window just for this.
  if (HandleAllocated()) SendMessage(GetHandle(), WM_NCPAINT, 1, 0);
}

void TWbCustomEdit::SetReadOnly(bool Value) {
  if (Value == GetReadOnly()) return;
  // The base switch comes first because ReadOnlyChanged and ApplyStateColor both read the new
  // value back through it.
  TCustomMaskEdit::SetReadOnly(Value);
  ReadOnlyChanged();
  ApplyStateColor();
  if (HandleAllocated()) SendMessage(GetHandle(), WM_NCPAINT, 1, 0);
}

void TWbCustomEdit::ReadOnlyChanged() {
  if (GetReadOnly())
    ReadOnlySet();
  else
    ReadOnlyCleared();
}

// The state colours are applied again also for a value the edit already holds: a colour set
// directly in the meantime gives way to the state's.
void TWbCustomEdit::SetDisabledColor(TColor Value) {
  FDisabledColor = Value;
  if (!GetEnabled()) ApplyStateColor();
}

void TWbCustomEdit::SetFocusColor(TColor Value) {
  FFocusColor = Value;
  if (FHasFocus) ApplyStateColor();
}

void TWbCustomEdit::SetReadOnlyColor(TColor Value) {
  FReadOnlyColor = Value;
  if (IsReadOnly()) ApplyStateColor();
}

// ---- Frame -----------------------------------------------------------------------------------------

void TWbCustomEdit::RepaintFrame() {
  if (!HandleAllocated()) return;
  TRect client = GetClientRect();
  // The invalidation only queues a redraw, while the WM_NCPAINT sent next paints the frame at
  // once.
  InvalidateNonClientFrame(GetHandle(), client);
  SendMessage(GetHandle(), WM_NCPAINT, 1, 0);
}

void TWbCustomEdit::WMNCPaint(TMessage& Message) {
  // The inherited painting comes first, so the edit's own button and frame end up on top of it.
  InheritedMessage(Message);
  if (!DrawsOwnFrame() && !FButtonVisible) return;
  HDC dc = GetWindowDC(GetHandle());
  if (!dc) return;
  // The canvas only borrows this device context. It must be detached before ReleaseDC on both the
  // normal and the failing path, or it would hold a dead handle.
  FWindowCanvas->SetHandle(dc);
  try {
    // The button area also fills the strip around the text, so the frame is painted after it to
    // stay visible.
    if (FButtonVisible) PaintDropButtonArea(dc);
    const bool hot = FFrameHotTrack && (FHasFocus || FMouseOver);
    if (DrawsOwnFrame())
      PaintNonClientFrame(FWindowCanvas.get(), GetWidth(), GetHeight(), hot ? FFrameHotStyle : FFrameStyle,
                          GetColor(), hot ? FFrameHotColor : FFrameColor, FFrameSides);
  } catch (...) {
    FWindowCanvas->SetHandle(nullptr);
    ReleaseDC(GetHandle(), dc);
    throw;
  }
  FWindowCanvas->SetHandle(nullptr);
  ReleaseDC(GetHandle(), dc);
  Message.Result = 0;
}

void TWbCustomEdit::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  // The frame is drawn from the control's width and height, so a new size needs a new frame.
  if (DrawsOwnFrame()) RepaintFrame();
}

// Generates the plain frame setters: a value already held costs nothing, and a new one is
// repainted at once if the window exists.
#define WB_FRAME_SETTER(Name, Type)            \
  void TWbCustomEdit::Set##Name(Type Value) {  \
    if (Value == F##Name) return;              \
    F##Name = Value;                           \
    RepaintFrame();                            \
  }
WB_FRAME_SETTER(FrameColor, TColor)
WB_FRAME_SETTER(FrameHotColor, TColor)
WB_FRAME_SETTER(FrameHotStyle, TFrameStyle)
WB_FRAME_SETTER(FrameSides, TSides)
WB_FRAME_SETTER(FrameStyle, TFrameStyle)
#undef WB_FRAME_SETTER

void TWbCustomEdit::SetFrameVisible(bool Value) {
  if (Value == FFrameVisible) return;
  FFrameVisible = Value;
  // Showing the frame turns Ctl3D on, but hiding it doesn't turn Ctl3D off again. The window is
  // then recreated, so its creation styles are worked out anew.
  if (Value) SetCtl3D(true);
  if (HandleAllocated()) RecreateWnd();
}

void TWbCustomEdit::SetFramingPreference(TFramingPreference Value) {
  if (Value == FFramingPreference) return;
  FFramingPreference = Value;
  if (Value == fpCustomFraming) RepaintFrame();
}

void TWbCustomEdit::SetFrameHotTrack(bool Value) {
  if (Value == FFrameHotTrack) return;
  FFrameHotTrack = Value;
  if (Value) {
    // Hot tracking needs a visible frame, so it switches one on; turning tracking off leaves the
    // frame shown.
    SetFrameVisible(true);
    // While loading, the sides are left alone so that a FrameSides value already read from the
    // form survives.
    if (!GetComponentState().Contains(csLoading)) FFrameSides = AllSides;
  }
  RepaintFrame();
  Invalidate();
}

void TWbCustomEdit::SetFlatButtons(bool Value) {
  if (Value == FFlatButtons) return;
  FFlatButtons = Value;
  Invalidate();
}

void TWbCustomEdit::SetAlignment(TLeftRight Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  // The alignment is a creation style set in CreateParams, so an existing window has to be built
  // again.
  if (HandleAllocated()) RecreateWnd();
}

void TWbCustomEdit::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
  // The old alignment bits must be cleared first: ES_LEFT is zero, so adding it alone could not
  // undo ES_RIGHT.
  Params.Style &= ~(ES_MULTILINE | ES_RIGHT | ES_CENTER);
  Params.Style |= FAlignment == taRightJustify ? ES_RIGHT : ES_LEFT;
}

// ---- Keys, validation, controller, loading ------------------------------------------------------------

void TWbCustomEdit::KeyPress(Char& Key) {
  // An Enter turned into a Tab stops here and doesn't reach the inherited key handling.
  if (!TabOnEnterKey(this, FTabOnEnter, Key)) inherited::KeyPress(Key);
}

void TWbCustomEdit::ValidateError() {
  String message;
  // The handler may fill in a message. If it stays empty, the inherited error is raised; otherwise
  // the edit beeps and throws with that text.
  FOnValidateError(this, message);
  if (message.empty()) {
    inherited::ValidateError();
    return;
  }
  MessageBeep(0);
  throw EDBEditError(message);
}

// The same controller again is taken anew: it pushes its values once more.
void TWbCustomEdit::SetFrameController(TWbFrameController* Value) {
  if (FFrameController) FFrameController->RemoveControl(this);
  FFrameController = Value;
  if (Value) {
    Value->AddControl(this);
    // Asks to be told when the controller is freed; Notification then clears the pointer.
    Value->FreeNotification(this);
  }
}

void TWbCustomEdit::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFrameController) FFrameController = nullptr;
}

void TWbCustomEdit::Loaded() {
  inherited::Loaded();
  // The inherited Loaded must run first: it ends the loading state, during which ApplyStateColor
  // returns without doing anything.
  ApplyStateColor();
  InteractionStateChanged(false, false);
}

void TWbCustomEdit::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Reads older form data: a flat value of true becomes hot tracking with fsStatus at rest and
  // fsLowered when hot, while false only turns tracking off. The old style value goes to the hot
  // style.
  DefineLegacyFrameProperties(
      Filer,
      [this](bool flat) {
        SetFrameHotTrack(flat);
        if (flat) {
          SetFrameStyle(fsStatus);
          SetFrameHotStyle(fsLowered);
        }
      },
      [this](TFrameStyle style) { SetFrameHotStyle(style); });
}

bool TWbCustomEdit::IsColorStored() const {
  // A disabled edit shows its disabled colour: the user's colour is not what Color holds then.
  // A parent's colour is written too: ParentColor follows it in the stored form and wins on reading.
  return GetEnabled() && !IsTakenFromController(fcpColor);
}

bool TWbCustomEdit::IsFocusColorStored() const {
  // Comparing as RGB treats a system colour and a fixed colour of the same value as equal, so such
  // a focus colour isn't stored.
  return !IsTakenFromController(fcpFocusColor) && ColorToRGB(FFocusColor) != ColorToRGB(GetColor());
}

TAVREN_CLASS_IMPL_PUBLISHED(TWbMaskEdit,
    PROPERTY(Alignment).Default(taLeftJustify),
    PROPERTY(EditMask),
    PROPERTY(MaxLength).Default(0),
    PROPERTY(Text),
    PROPERTY(OnValidateError),
    WB_FRAMED_EDIT_PUBLISHED,
    UNPUBLISHED(OnMouseWheel),
    UNPUBLISHED(OnMouseWheelDown),
    UNPUBLISHED(OnMouseWheelUp))

void WbEditStart() { RegisterClasses({TWbMaskEdit::ClassInfo()}); }
