// The inner text edit: the native EDIT inside a text editor, handing its traffic to its owner.

#include "controls/Edit.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvTextEdit.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "user/Caret.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "vcl/ControlsMessages.h"

// Runs a native edit window on behalf of the editor that owns it, passing keys, mouse, clipboard
// and focus events on to that editor. Keyboard messages enter through the message handlers, which
// note text and selection, run the inherited handling and then compare, while KeyDown, KeyPress
// and KeyUp offer the key to the owner in between and record in FKeyHandledByOwner whether it was
// consumed. Alignment is fixed when the window is made, so a focus change may rebuild the window,
// and a timer keeps double clicks working across that rebuild. Outside calls can destroy this
// control, so a weak reference is checked before members are used again.
TAVREN_CLASS_IMPL(TkvCustomInnerTextEdit)

TAVREN_MESSAGE_TABLE(TkvCustomInnerTextEdit, MESSAGE_HANDLER(WM_CHAR, WMChar), MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown),
                     MESSAGE_HANDLER(WM_IME_CHAR, WMImeChar), MESSAGE_HANDLER(WM_IME_COMPOSITION, WMImeComposition),
                     MESSAGE_HANDLER(WM_CUT, WMCut), MESSAGE_HANDLER(WM_PASTE, WMPaste),
                     MESSAGE_HANDLER(WM_CLEAR, WMClear), MESSAGE_HANDLER(WM_UNDO, WMUndo),
                     MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode), MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd),
                     MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint), MESSAGE_HANDLER(WM_PAINT, WMPaint),
                     MESSAGE_HANDLER(WM_SIZE, WMSize), MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus),
                     MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus), MESSAGE_HANDLER(WM_LBUTTONDOWN, WMLButtonDown),
                     MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk), MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter),
                     MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave), MESSAGE_HANDLER(EM_SETSEL, EMSetSel))

// ---- Life ----------------------------------------------------------------------------------

TkvCustomInnerTextEdit::TkvCustomInnerTextEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  // Stays null when the owner is not a TkvCustomEdit; the handlers therefore test FOwnerEdit and
  // fall back to plain edit behaviour.
  FOwnerEdit = dynamic_cast<TkvCustomEdit*>(AOwner);
  FDoubleClickTimer = std::make_unique<TkvTimer>(nullptr);
  FDoubleClickTimer->SetEnabled(false);
  // The system's double-click time, so that the timer accepts a second press for as long as
  // Windows itself would.
  FDoubleClickTimer->SetInterval(GetDoubleClickTime());
  FDoubleClickTimer->SetOnTimer(MakeEvent<&TkvCustomInnerTextEdit::DoubleClickTimerTick>(this));
  FHelper = std::make_unique<TkvCustomInnerTextEditHelper>(this);
  FControlStyle = FControlStyle + TControlStyle{csDoubleClicks};
  // The editor places it on its client rectangle.
  SetAutoSize(false);
  SetParentColor(true);
  SetParentFont(false);
  // FAlignment is the alignment asked for, FShownAlignment the one the window is made with; they
  // differ while a focused edit is shown left-aligned.
  FAlignment = FShownAlignment = kvEditDefaultHorzAlignment;
  FEchoMode = eemNormal;
  // From here on SetBounds takes effect; while this flag is set it drops the request.
  FCreating = false;
}

TkvCustomInnerTextEdit::~TkvCustomInnerTextEdit() {
  // The reset leaves FHelper null, a state that QueryInterface and UpdateShownAlignment test for.
  FHelper.reset();
  FDoubleClickTimer.reset();
}

// The control's own interfaces come first, so the helper answers only for those the control lacks.
HRESULT TkvCustomInnerTextEdit::QueryInterface(const TInterfaceId& IID, void** Obj) {
  // The inner-edit interfaces are the helper's.
  if (GetInterface(this, IID, Obj) || (FHelper && GetInterface(FHelper.get(), IID, Obj))) return S_OK;
  return E_NOINTERFACE;
}

// A cross-cast from the editor to its extra interface: null when there is no owner or the owner
// does not implement it, so callers must test the result.
IkvInnerTextEditOwner* TkvCustomInnerTextEdit::OwnerExtras() { return dynamic_cast<IkvInnerTextEditOwner*>(FOwnerEdit); }

// The owner's teardown counts as well, because focus messages can still arrive here while the
// editor is going away.
bool TkvCustomInnerTextEdit::IsDestroying() const {
  return GetComponentState().Contains(csDestroying) || (FOwnerEdit && FOwnerEdit->IsBeingDestroyed());
}

// ---- Window ------------------------------------------------------------------------------

void TkvCustomInnerTextEdit::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // Indexed by the alignment value, so the order must stay left, right, center: a value of 1 picks
  // ES_RIGHT.
  const DWORD alignments[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  Params.Style = (Params.Style & ~(ES_LEFT | ES_RIGHT | ES_CENTER | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) |
                 alignments[FShownAlignment] | ES_AUTOHSCROLL;
  Params.ExStyle &= ~WS_EX_CLIENTEDGE;
}

void TkvCustomInnerTextEdit::CreateWindowHandle(const TCreateParams& Params) {
  // Made without a caption; the text follows through the native procedure, so that the window's
  // birth is no change.
  TCreateParams params = Params;
  params.Caption.clear();
  TCustomEdit::CreateWindowHandle(params);
  if (!HandleAllocated()) return;
  // Params still holds the caption, since only the copy was cleared. Calling FDefWndProc directly
  // keeps WM_SETTEXT out of this class's own message handling.
  CallWindowProc(FDefWndProc, GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Params.Caption.c_str()));
  SetMargins();
}

void TkvCustomInnerTextEdit::CreateHandle() {
  // The owner's window is needed first, as this one is created inside it. An owner without a
  // parent is not asked, since it could not make a window yet.
  if (FOwnerEdit && !FOwnerEdit->HandleAllocated() && FOwnerEdit->GetParent()) FOwnerEdit->HandleNeeded();
  TCustomEdit::CreateHandle();
}

void TkvCustomInnerTextEdit::SetMargins() {
  // Left margin 0 and right margin 1, in pixels. Creation, a resize and a font change each call
  // this again, because the native edit may have altered its margins.
  if (HandleAllocated()) CallWindowProc(FDefWndProc, GetHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 1));
}

void TkvCustomInnerTextEdit::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // A request made during construction or while a hold is counted is dropped, not stored, so
  // whoever releases the hold must place the control again.
  if (FCreating || FBoundsHoldCount > 0) return;
  TkvInnerControlPositioning positioning(FOwnerEdit);
  TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
}

bool TkvCustomInnerTextEdit::CanFocus() { return FOwnerEdit ? FOwnerEdit->CanFocus() : TCustomEdit::CanFocus(); }

bool TkvCustomInnerTextEdit::ExecuteAction(TBasicAction* Action) {
  // The owner's data binding gets the action only when the edit itself did not take it.
  return TCustomEdit::ExecuteAction(Action) || (FOwnerEdit && FOwnerEdit->GetDataBinding()->ExecuteAction(Action));
}

bool TkvCustomInnerTextEdit::UpdateAction(TBasicAction* Action) {
  return TCustomEdit::UpdateAction(Action) || (FOwnerEdit && FOwnerEdit->GetDataBinding()->UpdateAction(Action));
}

void TkvCustomInnerTextEdit::DefaultHandler(TMessage& Message) {
  // The owner sees a message before the native edit does; a true answer ends its handling here.
  if (FOwnerEdit && FOwnerEdit->PreviewInnerMessage(Message)) return;
  TCustomEdit::DefaultHandler(Message);
}

void TkvCustomInnerTextEdit::WndProc(TMessage& Message) {
  if (FOwnerEdit && FOwnerEdit->HandleInnerCNKey(Message)) return;
  TCustomEdit::WndProc(Message);
  // A new font brings margins of its own (the platform edit resets them); the text keeps to the
  // editor's content offsets, where the reset margins would leave it misplaced.
  if (Message.Msg == WM_SETFONT) SetMargins();
}

// ---- Alignment and password ----------------------------------------------------------------

void TkvCustomInnerTextEdit::UpdateShownAlignment() {
  // Rebuilding the window sends focus messages that lead back here; FAlignmentChanging stops that
  // recursion.
  if (IsDestroying() || !FHelper || FHelper->FAlignmentChanging) return;
  // Left alignment is forced only while focused and only when another one was asked for; once
  // focus is lost the same call restores FAlignment.
  const bool left = FHelper->UseLeftAlignmentOnEditing() && FAlignment != taLeftJustify && Focused();
  ApplyShownAlignment(left ? taLeftJustify : FAlignment);
  if (FOwnerEdit) FOwnerEdit->RefreshViewInfo(false);
}

void TkvCustomInnerTextEdit::ApplyShownAlignment(TAlignment Value) {
  if (FShownAlignment == Value) return;
  FShownAlignment = Value;
  // Without a window nothing needs rebuilding: CreateParams reads FShownAlignment when the window
  // is made.
  if (!HandleAllocated()) return;
  // The native edit takes its alignment when its window is made.
  FHelper->FAlignmentChanging = true;
  try {
    RecreateWnd();
  } catch (...) {
    // Left set, the flag would make every later UpdateShownAlignment return early.
    FHelper->FAlignmentChanging = false;
    throw;
  }
  FHelper->FAlignmentChanging = false;
}

void TkvCustomInnerTextEdit::UpdateNativePasswordChar() {
  Char native = '\0';
  // Password mode without a stored character shows '*'. In the other modes the zero character
  // makes the native edit show its text plainly.
  if (FEchoMode == eemPassword) native = FStoredPasswordChar ? FStoredPasswordChar : '*';
  TCustomEdit::SetPasswordChar(native);
}

// ---- Traffic handed to the owner -----------------------------------------------------------

void TkvCustomInnerTextEdit::KeyDown(Word& Key, TShiftState Shift) {
  // A key press ends the wait for a second click, so a later press is not turned into a double
  // click.
  FDoubleClickTimer->SetEnabled(false);
  FKeyHandledByOwner = false;
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  if (FOwnerEdit) FOwnerEdit->KeyDown(Key, Shift);
  if (!self) return;
  // The owner consumes a key by setting it to zero. WMKeyDown reads the flag afterwards to decide
  // whether the key went unhandled.
  if (Key == 0) FKeyHandledByOwner = true;
  if (Key != 0) TCustomEdit::KeyDown(Key, Shift);
}

void TkvCustomInnerTextEdit::KeyPress(Char& Key) {
  FKeyHandledByOwner = false;
  // Tab is never typed here: the owner hears it as no character.
  if (Key == '\t') Key = 0;
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  if (FOwnerEdit) FOwnerEdit->KeyPress(Key);
  if (!self) return;
  if (Key == 0) {
    FKeyHandledByOwner = true;
    return;
  }
  // Enter and Escape are dropped for an in-place editor or when a popup has just closed, and Enter
  // also when beeping is off; a single-line native edit would answer them with a beep.
  if (Key == '\r' || Key == 27) {
    IkvInnerTextEditOwner* extras = OwnerExtras();
    bool drop = FOwnerEdit && FOwnerEdit->IsInplace();
    if (!drop && extras && extras->TakePopupJustClosed()) drop = true;
    if (!drop && Key == '\r' && extras && !extras->GetBeepOnEnter()) drop = true;
    if (drop) {
      Key = 0;
      return;
    }
  }
  TCustomEdit::KeyPress(Key);
}

void TkvCustomInnerTextEdit::KeyUp(Word& Key, TShiftState Shift) {
  // The flag describes only the event in progress, so each key handler clears it before asking the
  // owner.
  FKeyHandledByOwner = false;
  // Likewise the release of Tab.
  if (Key == VK_TAB) Key = 0;
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  if (FOwnerEdit) FOwnerEdit->KeyUp(Key, Shift);
  if (!self) return;
  if (Key == 0) {
    FKeyHandledByOwner = true;
    return;
  }
  TCustomEdit::KeyUp(Key, Shift);
}

void TkvCustomInnerTextEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  TCustomEdit::MouseDown(Button, Shift, X, Y);
  if (!self || !FOwnerEdit) return;
  // The owner's handler may destroy the owner, this control or both, so the flag is cleared
  // through this separate reference and no member is touched after the call.
  TWeakRef<TkvCustomEdit> owner(FOwnerEdit);
  FOwnerEdit->SetInnerMouseDown(true);
  try {
    // Mouse positions are shifted into the owner's coordinates: with the edit at left 4, a press
    // at X 3 reaches the owner as 7.
    FOwnerEdit->MouseDown(Button, Shift, X + GetLeft(), Y + GetTop());
  } catch (...) {
    if (owner) owner->SetInnerMouseDown(false);
    throw;
  }
  if (owner) owner->SetInnerMouseDown(false);
}

void TkvCustomInnerTextEdit::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  TCustomEdit::MouseMove(Shift, X, Y);
  if (self && FOwnerEdit) FOwnerEdit->MouseMove(Shift, X + GetLeft(), Y + GetTop());
}

void TkvCustomInnerTextEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  TCustomEdit::MouseUp(Button, Shift, X, Y);
  if (self && FOwnerEdit) FOwnerEdit->MouseUp(Button, Shift, X + GetLeft(), Y + GetTop());
}

void TkvCustomInnerTextEdit::Click() {
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  TCustomEdit::Click();
  if (self && FOwnerEdit) FOwnerEdit->Click();
}

void TkvCustomInnerTextEdit::DblClick() {
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  TCustomEdit::DblClick();
  if (self && FOwnerEdit) FOwnerEdit->DblClick();
}

void TkvCustomInnerTextEdit::DragDrop(TObject* Source, Integer X, Integer Y) {
  if (FOwnerEdit) FOwnerEdit->DragDrop(Source, X + GetLeft(), Y + GetTop());
}

void TkvCustomInnerTextEdit::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  if (FOwnerEdit) FOwnerEdit->DragOver(Source, X + GetLeft(), Y + GetTop(), State, Accept);
}

void TkvCustomInnerTextEdit::InnerMouseLeave(TControl*) {
  if (FOwnerEdit) FOwnerEdit->RefreshViewInfo(true);
}

void TkvCustomInnerTextEdit::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  // LParam names the child control concerned; zero means this control itself.
  auto* control = reinterpret_cast<TControl*>(Message.LParam);
  InnerMouseEnter(control ? control : this);
}

void TkvCustomInnerTextEdit::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  auto* control = reinterpret_cast<TControl*>(Message.LParam);
  InnerMouseLeave(control ? control : this);
}

// ---- Keys and characters -------------------------------------------------------------------

void TkvCustomInnerTextEdit::WMChar(TMessage& Message) {
  TkvCustomInnerTextEditPrevState state;
  // Taken before the inherited handling, which runs KeyPress and may change the text, so that
  // StateChanged has something to compare with.
  SaveState(state, true);
  FKeyHandledByOwner = false;
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  InheritedMessage(Message);
  if (!self) return;
  IkvInnerTextEditOwner* extras = OwnerExtras();
  // FImeCount is the number of characters still due from WMImeChar. With 2 set there, the first
  // WM_CHAR leaves 1 and the second 0, and only then may the saved selection be applied.
  if (FImeCount > 0) {
    --FImeCount;
    if (FImeCount == 0 && extras && extras->IsCompletionPending()) FHelper->ApplyImeSelection();
  }
  if (!extras) return;
  extras->ClearLookupTextChangeLock();
  // A character that the owner consumed or that changed nothing leaves a pending completion as it
  // is.
  if (!FKeyHandledByOwner && StateChanged(state)) extras->SetCompletionPending(false);
}

void TkvCustomInnerTextEdit::WMKeyDown(TMessage& Message) {
  IkvInnerTextEditOwner* extras = OwnerExtras();
  if (FOwnerEdit && extras && FOwnerEdit->IsPopupOpen()) {
    auto* properties = dynamic_cast<TkvCustomTextEditProperties*>(FOwnerEdit->GetEffectiveProperties());
    TWinControl* list = extras->LookupListControl();
    if (properties && list && list->HandleAllocated() &&
        properties->KeyBelongsToPopup(static_cast<Word>(Message.WParam), KeyDataToShiftState(Message.LParam))) {
      // The open list gets the keys that belong to it. A zero result means it handled the key; any
      // other result lets the key continue to the edit below.
      Message.Result = SendMessage(list->GetHandle(), WM_KEYDOWN, Message.WParam, Message.LParam);
      if (Message.Result == 0) return;
    }
  }
  TkvCustomInnerTextEditPrevState state;
  SaveState(state, true);
  FKeyHandledByOwner = false;
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  InheritedMessage(Message);
  if (!self || !FOwnerEdit) return;
  Word key = static_cast<Word>(Message.WParam);
  // Reported as unhandled only if the owner did not consume the key and neither text nor selection
  // moved, for example Left with the caret already at the start.
  if (key != 0 && !FKeyHandledByOwner && !StateChanged(state))
    FOwnerEdit->FireKeyDownUnhandled(key, KeyDataToShiftState(Message.LParam));
}

void TkvCustomInnerTextEdit::WMImeChar(TMessage& Message) {
  const WPARAM code = Message.WParam;
  // A code with a non-zero high byte is a double-byte character and arrives as two WM_CHAR
  // messages, so 0x82A0 sets the count to 2 and 0x0041 sets it to 1.
  if ((code & 0xFF00) != 0) {
    FImeCount = 2;
    FPendingLeadByte = static_cast<Char>(code & 0xFF);
  } else {
    FImeCount = 1;
  }
  FHelper->SaveImeSelection();
  InheritedMessage(Message);
}

// Input methods are disabled where typing could not be accepted: in a read-only editor and in the
// no-typing and strict-list styles.
TImeMode TkvCustomInnerTextEdit::EffectiveImeMode() {
  if (!FOwnerEdit) return FImeMode;
  if (FOwnerEdit->IsEffectivelyReadOnly()) return imDisable;
  if (auto* text = dynamic_cast<TkvCustomTextEdit*>(FOwnerEdit)) {
    const Byte style = text->TextProperties()->EditingStyleCode();
    if (style == kvEditingNoTyping || style == kvEditingStrictList) return imDisable;
  }
  return FImeMode;
}

void TkvCustomInnerTextEdit::WMImeComposition(TMessage& Message) {
  // Composition changes the text without an ordinary key press, so the owner's permission is asked
  // here; a refusal drops the message.
  if (FOwnerEdit && !FOwnerEdit->RequestEdit()) return;
  InheritedMessage(Message);
}

void TkvCustomInnerTextEdit::WMGetDlgCode(TMessage& Message) {
  InheritedMessage(Message);
  Message.Result |= DLGC_WANTCHARS;
  if (!FOwnerEdit) return;
  // GetKeyState is negative while a key is down, so Tab is claimed only without Ctrl and Ctrl+Tab
  // stays available for navigation.
  if ((FOwnerEdit->WantsTabKey() || FOwnerEdit->GetEffectiveProperties()->WantsTabKey()) &&
      GetKeyState(VK_CONTROL) >= 0)
    Message.Result |= DLGC_WANTTAB;
  // In-place editors and open popups need Enter and Escape too, which a dialog would otherwise
  // take for its default and cancel buttons.
  if (FOwnerEdit->IsInplace() || FOwnerEdit->IsPopupOpen()) Message.Result |= DLGC_WANTALLKEYS;
}

// ---- Clipboard -----------------------------------------------------------------------------

namespace {

// The owner's clipboard flag for a scope, cleared also when the operation fails.
class TClipboardScope {
 public:
  // The editor must not be null; callers test FOwnerEdit before making a scope.
  explicit TClipboardScope(TkvCustomEdit* Edit) : FEdit(Edit) { FEdit->SetClipboardOperation(true); }
  ~TClipboardScope() {
    if (FEdit) FEdit->SetClipboardOperation(false);
  }

 private:
  // Weak, because the clipboard operation may destroy the editor before the scope ends.
  TWeakRef<TkvCustomEdit> FEdit;
};

}  // namespace

void TkvCustomInnerTextEdit::WMCut(TMessage& Message) {
  if (!FOwnerEdit) return InheritedMessage(Message);
  TClipboardScope scope(FOwnerEdit);
  // A read-only edit keeps its text, so Cut only copies.
  if (GetReadOnly())
    FOwnerEdit->ClipboardCopy();
  else
    FOwnerEdit->ClipboardCut();
}

void TkvCustomInnerTextEdit::WMPaste(TMessage& Message) {
  if (GetReadOnly()) return;
  if (!FOwnerEdit) return InheritedMessage(Message);
  TClipboardScope scope(FOwnerEdit);
  FOwnerEdit->ClipboardPaste();
}

void TkvCustomInnerTextEdit::WMClear(TMessage& Message) {
  if (GetReadOnly()) return;
  IkvInnerTextEditOwner* extras = OwnerExtras();
  if (!FOwnerEdit || !extras) return InheritedMessage(Message);
  TClipboardScope scope(FOwnerEdit);
  // Deletion goes through the owner instead of the native edit, under the same clipboard flag as
  // Cut and Paste.
  extras->DeleteSelectedText();
}

void TkvCustomInnerTextEdit::WMUndo(TMessage& Message) {
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  InheritedMessage(Message);
  if (!self) return;
  if (IkvInnerTextEditOwner* extras = OwnerExtras()) extras->UndoHook();
}

// ---- Painting and size ---------------------------------------------------------------------

void TkvCustomInnerTextEdit::WMPaint(TMessage& Message) {
  // On glass with composition active the edit is painted through a buffer, as plain GDI text
  // drawing does not set the alpha that glass needs.
  if (FOwnerEdit && FOwnerEdit->GetOnGlass() && DwmCompositionEnabled() && HandleAllocated()) {
    PaintBufferedOnPaint(GetHandle());
    Message.Result = 0;
    return;
  }
  InheritedMessage(Message);
}

void TkvCustomInnerTextEdit::WMSize(TMessage& Message) {
  InheritedMessage(Message);
  SetMargins();
}

// ---- Focus and clicks ----------------------------------------------------------------------

void TkvCustomInnerTextEdit::WMSetFocus(TMessage& Message) {
  // Runs before the inherited handling, so any rebuild of the window is over when the edit deals
  // with the focus.
  if (!IsDestroying()) UpdateShownAlignment();
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  InheritedMessage(Message);
  if (!self || IsDestroying() || !FOwnerEdit) return;
  HWND from = reinterpret_cast<HWND>(Message.WParam);
  // WParam is the window that lost the focus. Coming from the owner's own window, the focus never
  // left the editor, so no change is reported.
  if (!(FOwnerEdit->HandleAllocated() && from == FOwnerEdit->GetHandle())) FOwnerEdit->FireFocusChanged();
}

void TkvCustomInnerTextEdit::WMKillFocus(TMessage& Message) {
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  InheritedMessage(Message);
  if (!self || IsDestroying()) return;
  FDoubleClickTimer->SetEnabled(false);
  UpdateShownAlignment();
  // UpdateShownAlignment may rebuild the window and refresh the owner, so the reference is tested
  // a second time.
  if (self && FOwnerEdit) FOwnerEdit->FireFocusChanged();
}

// True means the press was spent on starting the owner's automatic drag and the caller must not
// pass it to the edit.
bool TkvCustomInnerTextEdit::StartedOwnerDrag() {
  if (!FOwnerEdit || FOwnerEdit->GetDragMode() != dmAutomatic || FOwnerEdit->IsDesignTime()) return false;
  FOwnerEdit->BeginAutoDrag();
  return true;
}

void TkvCustomInnerTextEdit::WMLButtonDown(TMessage& Message) {
  if (FHelper->UseLeftAlignmentOnEditing() && FShownAlignment != taLeftJustify && FAlignment != taLeftJustify) {
    // The click switches the alignment, and the window with it: a second click soon after
    // arrives at a new window as a press, and is turned into the double click it is.
    TWeakRef<TkvCustomInnerTextEdit> self(this);
    // Taking the focus runs WMSetFocus, which rebuilds the window left-aligned before the press is
    // handled, so the caret is placed against the text as now shown.
    SetFocus();
    if (!self) return;
    InheritedMessage(Message);
    if (self) FDoubleClickTimer->SetEnabled(true);
    return;
  }
  if (StartedOwnerDrag()) return;
  if (FDoubleClickTimer->GetEnabled()) {
    // Off and on again restarts the interval. While it runs, WMLButtonDblClk drops a double click
    // from the system, so the same clicks are not counted twice.
    FDoubleClickTimer->SetEnabled(false);
    FDoubleClickTimer->SetEnabled(true);
    Message.Msg = WM_LBUTTONDBLCLK;
  }
  InheritedMessage(Message);
}

void TkvCustomInnerTextEdit::WMLButtonDblClk(TMessage& Message) {
  if (StartedOwnerDrag() || FDoubleClickTimer->GetEnabled()) return;
  InheritedMessage(Message);
}

void TkvCustomInnerTextEdit::EMSetSel(TMessage& Message) {
  TWeakRef<TkvCustomInnerTextEdit> self(this);
  InheritedMessage(Message);
  // Reported after the inherited handling, so a listener reads the new selection.
  if (self) FOnSelectionChanged(this);
}

// ---- State and caret -----------------------------------------------------------------------

void TkvCustomInnerTextEdit::SaveState(TkvCustomInnerTextEditPrevState& State, bool WithText) {
  // TextSaved records whether Text was filled in; StateChanged compares the text only then.
  State.TextSaved = WithText;
  if (WithText) State.Text = GetText();
  State.SelStart = FHelper->GetSelStart();
  State.SelLength = FHelper->GetSelLength();
}

bool TkvCustomInnerTextEdit::StateChanged(const TkvCustomInnerTextEditPrevState& State) {
  // Without a window there is nothing to compare, so the state counts as changed and WMKeyDown
  // does not report the key as unhandled.
  if (!HandleAllocated()) return true;
  if (State.SelStart != FHelper->GetSelStart() || State.SelLength != FHelper->GetSelLength()) return true;
  return State.TextSaved && !AnsiSameText(State.Text, GetText());
}

// Finds the caret's character index by a binary search over the x positions of the characters,
// which rise along a single left-to-right line. With 5 characters and the caret before index 3,
// low and high go from 0 and 4 to 2 and 4, then 2 and 3, and 3 is returned.
Integer TkvCustomInnerTextEdit::CaretCharIndex() {
  const Integer length = static_cast<Integer>(GetText().size());
  // An empty text has its caret before the first character; never ask for a position at -1.
  if (length == 0 || !HandleAllocated()) return 0;
  POINT caret;
  GetCaretPos(&caret);
  auto xOf = [this](Integer index) {
    // The low word is read as signed, because characters scrolled out to the left have negative
    // positions.
    return static_cast<Integer>(static_cast<int16_t>(LOWORD(SendMessage(GetHandle(), EM_POSFROMCHAR, index, 0))));
  };
  Integer low = 0, high = length - 1;
  do {
    const Integer middle = (low + high) / 2;
    if (xOf(middle) < caret.X)
      low = middle;
    else
      high = middle;
  } while (high - low >= 2);
  if (xOf(low) == caret.X) return low;
  // A caret matching neither candidate stands after the last character: with 5 characters the
  // search ends at 3 and 4, and the result is 5.
  return xOf(high) == caret.X ? high : high + 1;
}
