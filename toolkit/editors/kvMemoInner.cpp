// The memo's inner edit: the platform memo, its traffic handed to the memo editor, and its helper.

#include "controls/Edit.h"
#include "controls/ScrollBars.h"
#include "rtl/Variants.h"
#include "toolkit/editors/kvMemo.h"
#include "user/Messages.h"
#include "user/VirtualKeys.h"
#include "vcl/ControlsMessages.h"

namespace {

// The owner's clipboard flag for a scope, cleared also when the operation fails.
class TMemoClipboardScope {
 public:
  // Edit must not be null, as it is used at once. The handlers that open this scope test
  // GetOwnerMemo first, and that is a cast of the same owner pointer.
  explicit TMemoClipboardScope(TkvCustomEdit* Edit) : FEdit(Edit) { FEdit->SetClipboardOperation(true); }
  ~TMemoClipboardScope() {
    if (FEdit) FEdit->SetClipboardOperation(false);
  }

 private:
  // Weak, because a cut, paste or delete runs owner code that may destroy the editor before the
  // scope ends; the destructor then has no flag to clear.
  TWeakRef<TkvCustomEdit> FEdit;
};

}  // namespace

// The platform memo as a child of the memo editor. Keys, mouse, clipboard and focus arrive here
// first and are passed to the owner, which acts back on this memo through the helper. Owner code
// may destroy both controls, so many handlers hold a weak reference to this memo and test it
// before they touch a member again.
TAVREN_CLASS_IMPL(TkvCustomInnerMemo)

TAVREN_MESSAGE_TABLE(TkvCustomInnerMemo, MESSAGE_HANDLER(WM_KEYDOWN, WMKeyDown), MESSAGE_HANDLER(WM_CUT, WMCut),
                     MESSAGE_HANDLER(WM_PASTE, WMPaste), MESSAGE_HANDLER(WM_CLEAR, WMClear),
                     MESSAGE_HANDLER(WM_SETTEXT, WMSetText), MESSAGE_HANDLER(EM_REPLACESEL, EMReplaceSel),
                     MESSAGE_HANDLER(EM_SETSEL, EMSetSel), MESSAGE_HANDLER(WM_SETFONT, WMSetFont),
                     MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus), MESSAGE_HANDLER(WM_KILLFOCUS, WMKillFocus),
                     MESSAGE_HANDLER(WM_WINDOWPOSCHANGING, WMWindowPosChanging),
                     MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, WMWindowPosChanged),
                     MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint), MESSAGE_HANDLER(WM_IME_COMPOSITION, WMImeComposition),
                     MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave))

// ---- Life ---------------------------------------------------------------------------------------

TkvCustomInnerMemo::TkvCustomInnerMemo(TComponent* AOwner) : TMemo(AOwner) {
  FOwner = dynamic_cast<TkvCustomEdit*>(AOwner);
  FHelper = std::make_unique<TkvCustomInnerMemoHelper>(this);
  // The owner sets the size: its PlaceInnerEdit lays this memo around the editor's client
  // rectangle.
  SetAutoSize(false);
  SetParentColor(true);
  SetParentFont(true);
  if (!GetComponentState().Contains(csDesigning)) SetCursor(crIBeam);
  // SetBounds returns at once while this flag is set, so bounds take effect only from here on.
  FCreating = false;
}

// The helper holds a plain pointer to this memo, so it goes first, while the memo is still whole.
TkvCustomInnerMemo::~TkvCustomInnerMemo() { FHelper.reset(); }

// The memo's own interfaces win; what it lacks is looked up on the helper, so a caller holding
// only the memo still reaches the helper's interfaces.
HRESULT TkvCustomInnerMemo::QueryInterface(const TInterfaceId& IID, void** Obj) {
  if (GetInterface(this, IID, Obj) || (FHelper && GetInterface(FHelper.get(), IID, Obj))) return S_OK;
  return E_NOINTERFACE;
}

TkvContainer* TkvCustomInnerMemo::HostContainer() { return FOwner; }

TkvCustomEdit* TkvCustomInnerMemo::Owner() const { return FOwner; }

// Null when the owner is some other kind of edit or there is none, and also once the owner's
// destructor has passed its TkvCustomMemo part. Callers therefore test the result, and many then
// behave as a plain memo.
TkvCustomMemo* TkvCustomInnerMemo::GetOwnerMemo() const { return dynamic_cast<TkvCustomMemo*>(FOwner); }

bool TkvCustomInnerMemo::IsDestroying() const {
  return GetComponentState().Contains(csDestroying) || (GetOwnerMemo() && GetOwnerMemo()->IsBeingDestroyed());
}

void TkvCustomInnerMemo::CreateParams(TCreateParams& Params) {
  TMemo::CreateParams(Params);
  // A change of height only uncovers or hides lines, so it needs no full repaint. A change of
  // width does when it wraps the text anew: with ssVertical and word wrap CS_HREDRAW stays, while
  // with ssBoth, or without word wrap, it is cleared.
  Params.WindowClass.style &= ~CS_VREDRAW;
  if (GetScrollBars() == ssHorizontal || GetScrollBars() == ssBoth || !GetWordWrap())
    Params.WindowClass.style &= ~CS_HREDRAW;
}

void TkvCustomInnerMemo::CreateWindowHandle(const TCreateParams& Params) {
  // While the count is above zero WMSetText does not report to the owner. Text that reaches the
  // window as it is made is the old text coming back, not a new value.
  ++FTextSettingCount;
  try {
    TMemo::CreateWindowHandle(Params);
  } catch (...) {
    --FTextSettingCount;
    throw;
  }
  --FTextSettingCount;
  if (!GetOwnerMemo()) return;
  // A new window has no clipping region yet: the owner clips it again on its next placing.
  GetOwnerMemo()->ResetInnerControlBounds();
  // The bars are the container's and reflect the inner window, so a new window means reading their
  // state again.
  GetOwnerMemo()->UpdateInnerScrollBars(false);
}

void TkvCustomInnerMemo::CreateHandle() {
  // A child window needs its parent's window first. An owner that has no parent itself cannot make
  // one yet, so it is not asked to.
  if (GetOwnerMemo() && !GetOwnerMemo()->HandleAllocated() && GetOwnerMemo()->GetParent()) GetOwnerMemo()->HandleNeeded();
  TMemo::CreateHandle();
}

void TkvCustomInnerMemo::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  // Bounds are dropped, not remembered, while the memo is being constructed or FreezeBounds holds
  // them. The owner's SyncInnerEditLook relies on this when it changes the font and colour.
  if (FCreating || FBoundsHoldCount > 0) return;
  TkvInnerControlPositioning positioning(FOwner);
  TMemo::SetBounds(ALeft, ATop, AWidth, AHeight);
}

bool TkvCustomInnerMemo::CanFocus() { return GetOwnerMemo() ? GetOwnerMemo()->CanFocus() : TMemo::CanFocus(); }

void TkvCustomInnerMemo::DefaultHandler(TMessage& Message) {
  // The owner sees the message before the platform memo does, and by answering true it keeps it
  // from going further.
  if (GetOwnerMemo() && GetOwnerMemo()->PreviewInnerMessage(Message)) return;
  TMemo::DefaultHandler(Message);
}

bool TkvCustomInnerMemo::ExecuteAction(TBasicAction* Action) {
  // An action the memo itself does not take is offered to the owner's data binding; the binding is
  // not asked when the memo has taken it.
  return TMemo::ExecuteAction(Action) || (FOwner && FOwner->GetDataBinding()->ExecuteAction(Action));
}

bool TkvCustomInnerMemo::UpdateAction(TBasicAction* Action) {
  return TMemo::UpdateAction(Action) || (FOwner && FOwner->GetDataBinding()->UpdateAction(Action));
}

void TkvCustomInnerMemo::WndProc(TMessage& Message) {
  if (Message.Msg == CN_KEYDOWN && Message.WParam == VK_ESCAPE && !FEscapeKeyDown) {
    // The dialog code asked meanwhile lets the form have Esc.
    TWeakRef<TkvCustomInnerMemo> self(this);
    // The flag makes the nested WndProc call skip this branch, so the message is handled once and
    // does not recurse without end. It also stays up while dialog codes are asked for, where
    // AdjustDlgCode reads it.
    FEscapeKeyDown = true;
    try {
      WndProc(Message);
    } catch (...) {
      if (self) FEscapeKeyDown = false;
      throw;
    }
    if (self) FEscapeKeyDown = false;
    return;
  }
  if (GetOwnerMemo() && GetOwnerMemo()->HandleInnerCNKey(Message)) return;
  // With automatic dragging the press starts a drag of the whole editor and never reaches the
  // platform memo, so it neither moves the caret nor starts a selection. At design time the press
  // goes on as usual.
  if (GetOwnerMemo() && (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) &&
      GetOwnerMemo()->GetDragMode() == dmAutomatic && !GetOwnerMemo()->IsDesignTime()) {
    GetOwnerMemo()->BeginAutoDrag();
    return;
  }
  TMemo::WndProc(Message);
  // After the platform memo's answer, which offers Tab only to a memo that types tabs.
  if (Message.Msg == WM_GETDLGCODE) AdjustDlgCode(Message);
}

void TkvCustomInnerMemo::DoEnter() {
  TMemo::DoEnter();
  // Entering the memo selects its text when AutoSelect is on; SetFocusSafely turns that setting
  // off for a moment to avoid exactly this.
  if (GetAutoSelect()) SelectAll();
}

// ---- Traffic handed to the owner ----------------------------------------------------------------

void TkvCustomInnerMemo::KeyDown(Word& Key, TShiftState Shift) {
  // Cleared for each key and set again when the owner zeroes Key. WMKeyDown reads it after the
  // inherited handling to tell a key the owner used from one that nobody did.
  FKeyHandledByOwner = false;
  TWeakRef<TkvCustomInnerMemo> self(this);
  if (GetOwnerMemo()) Owner()->KeyDown(Key, Shift);
  if (!self) return;
  // A key set to zero is spent: the platform memo's own KeyDown and its event do not see it.
  if (Key == 0) FKeyHandledByOwner = true;
  if (Key != 0) TMemo::KeyDown(Key, Shift);
}

void TkvCustomInnerMemo::KeyPress(Char& Key) {
  FKeyHandledByOwner = false;
  // A Tab the memo does not want moves the focus; it is typed only with WantTabs.
  if (Key == '\t' && !(GetOwnerMemo() && GetOwnerMemo()->MemoProperties()->GetWantTabs())) Key = 0;
  // A dropped Tab leaves here before the owner is asked, so FKeyHandledByOwner stays false for it.
  if (Key == 0) return;
  TWeakRef<TkvCustomInnerMemo> self(this);
  if (GetOwnerMemo()) Owner()->KeyPress(Key);
  if (!self) return;
  if (Key == 0) {
    FKeyHandledByOwner = true;
    return;
  }
  TMemo::KeyPress(Key);
}

void TkvCustomInnerMemo::KeyUp(Word& Key, TShiftState Shift) {
  FKeyHandledByOwner = false;
  if (Key == VK_TAB && !(GetOwnerMemo() && GetOwnerMemo()->MemoProperties()->GetWantTabs())) Key = 0;
  if (Key == 0) return;
  TWeakRef<TkvCustomInnerMemo> self(this);
  if (GetOwnerMemo()) Owner()->KeyUp(Key, Shift);
  if (!self) return;
  if (Key == 0) {
    FKeyHandledByOwner = true;
    return;
  }
  TMemo::KeyUp(Key, Shift);
}

void TkvCustomInnerMemo::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomInnerMemo> self(this);
  TMemo::MouseDown(Button, Shift, X, Y);
  if (!self || !GetOwnerMemo()) return;
  // A second weak reference, since the owner can go away independently of this memo in its mouse
  // handler. The flag must be lowered on both the normal and the failing path, or the owner would
  // keep taking later presses for inner ones.
  TWeakRef<TkvCustomEdit> owner(FOwner);
  GetOwnerMemo()->SetInnerMouseDown(true);
  try {
    // Adding the memo's position turns its coordinates into the owner's. With the editor's client
    // rectangle starting at 1 the memo lies at -1, so a press at X 10 reaches the owner as 9.
    Owner()->MouseDown(Button, Shift, X + GetLeft(), Y + GetTop());
  } catch (...) {
    if (owner) owner->SetInnerMouseDown(false);
    throw;
  }
  if (owner) owner->SetInnerMouseDown(false);
}

void TkvCustomInnerMemo::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomInnerMemo> self(this);
  TMemo::MouseMove(Shift, X, Y);
  if (self && GetOwnerMemo()) Owner()->MouseMove(Shift, X + GetLeft(), Y + GetTop());
}

void TkvCustomInnerMemo::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvCustomInnerMemo> self(this);
  TMemo::MouseUp(Button, Shift, X, Y);
  if (self && GetOwnerMemo()) Owner()->MouseUp(Button, Shift, X + GetLeft(), Y + GetTop());
}

void TkvCustomInnerMemo::Click() {
  TWeakRef<TkvCustomInnerMemo> self(this);
  TMemo::Click();
  if (self && GetOwnerMemo()) GetOwnerMemo()->Click();
}

void TkvCustomInnerMemo::DblClick() {
  TWeakRef<TkvCustomInnerMemo> self(this);
  TMemo::DblClick();
  if (self && GetOwnerMemo()) GetOwnerMemo()->DblClick();
}

void TkvCustomInnerMemo::DragDrop(TObject* Source, Integer X, Integer Y) {
  // A drop is the owner's alone: the platform memo's own DragDrop is not called, and without an
  // owner memo nothing happens.
  if (GetOwnerMemo()) Owner()->DragDrop(Source, X + GetLeft(), Y + GetTop());
}

void TkvCustomInnerMemo::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
  if (GetOwnerMemo()) Owner()->DragOver(Source, X + GetLeft(), Y + GetTop(), State, Accept);
}

// ---- Messages -----------------------------------------------------------------------------------

void TkvCustomInnerMemo::WMKeyDown(TMessage& Message) {
  // The selection is noted before the platform memo acts, to see afterwards whether the key moved
  // anything.
  Integer start = GetSelStart(), length = GetSelLength();
  FKeyHandledByOwner = false;
  TWeakRef<TkvCustomInnerMemo> self(this);
  InheritedMessage(Message);
  if (!self || !GetOwnerMemo()) return;
  GetOwnerMemo()->PostRefresh();
  Word key = static_cast<Word>(Message.WParam);
  bool unchanged = GetSelStart() == start && GetSelLength() == length;
  // Reports a key that had no visible effect on the selection. Left with the caret at 0 and
  // nothing selected leaves start 0 and length 0 as they were, so it is reported; with the caret
  // at 5 it moves to 4 and is not. Up and Down are left out, as is a key the owner has spent.
  if (key != 0 && key != VK_UP && key != VK_DOWN && !FKeyHandledByOwner && unchanged)
    GetOwnerMemo()->FireKeyDownUnhandled(key, KeyDataToShiftState(Message.LParam));
}

void TkvCustomInnerMemo::AdjustDlgCode(TMessage& Message) {
  if (!GetOwnerMemo()) return;
  // GetKeyState is negative while Ctrl is held. Tab is then not claimed here, so Ctrl+Tab stays
  // free for moving the focus even when the memo types tabs.
  if (GetOwnerMemo()->WantsTabKey() && GetKeyState(VK_CONTROL) >= 0) Message.Result |= DLGC_WANTTAB;
  // Esc is the form's (a dialog's Cancel), not the memo's.
  if (FEscapeKeyDown) Message.Result &= ~DLGC_WANTALLKEYS;
}

void TkvCustomInnerMemo::WMCut(TMessage& Message) {
  if (!GetOwnerMemo()) return InheritedMessage(Message);
  TMemoClipboardScope scope(FOwner);
  // Nothing may be removed from a read-only memo, so a cut there only copies.
  if (GetReadOnly())
    GetOwnerMemo()->ClipboardCopy();
  else
    GetOwnerMemo()->ClipboardCut();
}

void TkvCustomInnerMemo::WMPaste(TMessage& Message) {
  if (GetReadOnly()) return;
  if (!GetOwnerMemo()) return InheritedMessage(Message);
  TMemoClipboardScope scope(FOwner);
  GetOwnerMemo()->ClipboardPaste();
}

void TkvCustomInnerMemo::WMClear(TMessage& Message) {
  // This test must come first. DeleteSelectedText raises the flag and then sends WM_CLEAR to this
  // memo again; that second message has to reach the platform memo, or the two would call each
  // other without end.
  if (GetOwnerMemo() && GetOwnerMemo()->IsDeletingSelection()) return InheritedMessage(Message);
  if (GetReadOnly()) return;
  if (!GetOwnerMemo()) return InheritedMessage(Message);
  TMemoClipboardScope scope(FOwner);
  GetOwnerMemo()->DeleteSelectedText();
}

void TkvCustomInnerMemo::WMSetText(TMessage& Message) {
  TWeakRef<TkvCustomInnerMemo> self(this);
  InheritedMessage(Message);
  // Text set from outside becomes the owner's new value. Text written by WriteInnerValue or during
  // window creation comes with the count raised and stops here.
  if (!self || FTextSettingCount > 0 || !GetOwnerMemo()) return;
  // Raised around the call so that, should the owner write the text back in answer, that
  // WM_SETTEXT is not reported as yet another value.
  ++FTextSettingCount;
  try {
    GetOwnerMemo()->AssignResetValue(Variant(GetText()));
  } catch (...) {
    if (self) --FTextSettingCount;
    throw;
  }
  if (self) --FTextSettingCount;
}

void TkvCustomInnerMemo::WMImeComposition(TMessage& Message) {
  // An input method types only into a memo its owner lets edit.
  if (GetOwnerMemo() && !GetOwnerMemo()->RequestEdit()) return;
  InheritedMessage(Message);
}

void TkvCustomInnerMemo::CMMouseLeave(TMessage& Message) {
  TWeakRef<TkvCustomInnerMemo> self(this);
  InheritedMessage(Message);
  // The owner loses its hot look with the mouse.
  if (self && GetOwnerMemo()) GetOwnerMemo()->RefreshViewInfo(true);
}

void TkvCustomInnerMemo::EMReplaceSel(TMessage& Message) {
  const char* text = reinterpret_cast<const char*>(Message.LParam);
  // Null counts as empty text. The string must outlive the inherited call, because LParam points
  // into its buffer.
  String normalised = NormalizeMemoLineBreaks(text ? String(text) : String());
  Message.LParam = reinterpret_cast<LPARAM>(normalised.c_str());
  TWeakRef<TkvCustomInnerMemo> self(this);
  InheritedMessage(Message);
  // The owner's value is taken from the display only after the platform memo has put the new text
  // in.
  if (self && GetOwnerMemo()) GetOwnerMemo()->UpdateEditValueFromDisplay();
}

void TkvCustomInnerMemo::EMSetSel(TMessage& Message) {
  TWeakRef<TkvCustomInnerMemo> self(this);
  InheritedMessage(Message);
  // Told after the platform memo has applied the message, so a handler reads the new selection.
  if (self) FOnSelectionChanged(this);
}

void TkvCustomInnerMemo::WMSetFont(TMessage& Message) {
  InheritedMessage(Message);
  // Sets both margins to 0 after the font, since a new font can bring margins of its own. The
  // message goes straight to the platform's window procedure, past this class's handlers.
  if (HandleAllocated()) CallWindowProc(FDefWndProc, GetHandle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

void TkvCustomInnerMemo::WMSetFocus(TMessage& Message) {
  TWeakRef<TkvCustomInnerMemo> self(this);
  InheritedMessage(Message);
  if (!self || IsDestroying() || !GetOwnerMemo()) return;
  HWND from = reinterpret_cast<HWND>(Message.WParam);
  // Focus coming from the editor's own window has only moved inside the same editor, so it is no
  // focus change to report.
  if (!(GetOwnerMemo()->HandleAllocated() && from == GetOwnerMemo()->GetHandle())) GetOwnerMemo()->FireFocusChanged();
}

void TkvCustomInnerMemo::WMKillFocus(TMessage& Message) {
  TWeakRef<TkvCustomInnerMemo> self(this);
  InheritedMessage(Message);
  if (self && !IsDestroying() && GetOwnerMemo()) GetOwnerMemo()->FireFocusChanged();
}

void TkvCustomInnerMemo::WMWindowPosChanging(TMessage& Message) {
  TWeakRef<TkvCustomInnerMemo> self(this);
  InheritedMessage(Message);
  if (self && GetOwnerMemo()) GetOwnerMemo()->UpdateInnerScrollBars(false);
}

void TkvCustomInnerMemo::WMWindowPosChanged(TMessage& Message) {
  TWeakRef<TkvCustomInnerMemo> self(this);
  InheritedMessage(Message);
  if (self && GetOwnerMemo()) GetOwnerMemo()->UpdateInnerScrollBars(false);
}

void TkvCustomInnerMemo::WMNCPaint(TMessage& Message) {
  // Without the system's scroll bar information the corner could not be measured, so the platform
  // paints the frame as it is.
  if (!ScrollBarInfoAvailable || !HandleAllocated()) return InheritedMessage(Message);
  // The container draws the bars: the frame is painted without them, then they come back.
  const LONG style = GetWindowLong(GetHandle(), GWL_STYLE);
  SetWindowLong(GetHandle(), GWL_STYLE, style & ~(WS_HSCROLL | WS_VSCROLL));
  try {
    InheritedMessage(Message);
  } catch (...) {
    // On failure the window gets its exact former style back, or it would be left without bars.
    SetWindowLong(GetHandle(), GWL_STYLE, style);
    throw;
  }
  // The bars come back from the ScrollBars setting, not from the old style: with ssVertical only
  // WS_VSCROLL returns, even if both bits were there before.
  LONG bars = 0;
  TScrollStyle scrollBars = GetScrollBars();
  if (scrollBars == ssHorizontal || scrollBars == ssBoth) bars |= WS_HSCROLL;
  if (scrollBars == ssVertical || scrollBars == ssBoth) bars |= WS_VSCROLL;
  SetWindowLong(GetHandle(), GWL_STYLE, (style & ~(WS_HSCROLL | WS_VSCROLL)) | bars);
  if (scrollBars == ssBoth) PaintBarCorner();
}

// Fills the square where the two bars meet, which belongs to neither. It spans the vertical bar's
// columns and the horizontal bar's rows, and is painted only when both bars can be seen.
void TkvCustomInnerMemo::PaintBarCorner() {
  SCROLLBARINFO vertical{}, horizontal{};
  vertical.cbSize = horizontal.cbSize = sizeof(SCROLLBARINFO);
  if (!GetScrollBarInfo(GetHandle(), OBJID_VSCROLL, &vertical) ||
      !GetScrollBarInfo(GetHandle(), OBJID_HSCROLL, &horizontal))
    return;
  const DWORD hidden = STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
  if ((vertical.rgstate[0] & hidden) || (horizontal.rgstate[0] & hidden)) return;
  RECT window;
  GetWindowRect(GetHandle(), &window);
  // The bars' square in window coordinates, moved by 2, 2.
  const LONG dx = 2 - window.Left, dy = 2 - window.Top;
  RECT corner{vertical.rcScrollBar.Left + dx, horizontal.rcScrollBar.Top + dy, vertical.rcScrollBar.Right + dx,
              horizontal.rcScrollBar.Bottom + dy};
  TkvCustomLookAndFeelPainterClass painter = GetOwnerMemo() ? GetOwnerMemo()->GetLookAndFeel()->ActivePainter() : nullptr;
  HDC dc = GetWindowDC(GetHandle());
  HBRUSH brush = CreateSolidBrush(ColorToRGB(painter ? painter->DefaultColor32() : clBtnFace));
  FillRect(dc, &corner, brush);
  DeleteObject(brush);
  ReleaseDC(GetHandle(), dc);
}

// ---- Helper -------------------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvCustomInnerMemoHelper)

TkvCustomInnerMemoHelper::TkvCustomInnerMemoHelper(TkvCustomInnerMemo* AMemo)
    : TkvInterfacedPersistent(nullptr), FMemo(AMemo) {}

TWinControl* TkvCustomInnerMemoHelper::InnerControl() { return FMemo; }
TkvContainer* TkvCustomInnerMemoHelper::HostContainer() { return FMemo->HostContainer(); }

// Goes past WndProc and the message table directly to the platform's procedure. The owner's
// ScrollContent scrolls this way, so its scroll messages are not handled by this class again. The
// memo must have its window.
LRESULT TkvCustomInnerMemoHelper::DefaultWindowProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  return CallWindowProc(FMemo->FDefWndProc, FMemo->GetHandle(), Msg, WParam, LParam);
}

void TkvCustomInnerMemoHelper::ReadInnerValue(Variant& Value) { Value = FMemo->GetLines()->GetText(); }

TNotifyEvent TkvCustomInnerMemoHelper::GetChangeHandler() { return FMemo->GetOnChange(); }
bool TkvCustomInnerMemoHelper::IsInnerReadOnly() { return FMemo->GetReadOnly(); }

// Holds are counted and may nest: after two freezes and one release SetBounds is still ignored. A
// release without a freeze does nothing, so the count does not fall below 0.
void TkvCustomInnerMemoHelper::FreezeBounds(bool Freeze) {
  if (Freeze)
    ++FMemo->FBoundsHoldCount;
  else if (FMemo->FBoundsHoldCount > 0)
    --FMemo->FBoundsHoldCount;
}

// Focuses the memo without selecting its text, by switching AutoSelect off for DoEnter. The old
// setting returns even when focusing fails.
void TkvCustomInnerMemoHelper::SetFocusSafely() {
  const bool autoSelect = FMemo->GetAutoSelect();
  FMemo->SetAutoSelect(false);
  try {
    if (FMemo->CanFocus()) FMemo->SetFocus();
  } catch (...) {
    FMemo->SetAutoSelect(autoSelect);
    throw;
  }
  FMemo->SetAutoSelect(autoSelect);
}

void TkvCustomInnerMemoHelper::WriteInnerValue(const Variant& Value) {
  // The same text again is written too: it puts the caret, selection, scroll and undo back to
  // their start, as any new text does.
  const String text = VarToStr(Value);
  if (!FMemo->HandleAllocated()) {
    FMemo->SetText(text);
    return;
  }
  TkvCustomMemo* owner = FMemo->GetOwnerMemo();
  // Two guards for the write: the count keeps WMSetText from handing the text to the owner as a
  // reset value, and the lock holds back change events. Both must be released on each way out.
  ++FMemo->FTextSettingCount;
  if (owner) owner->LockChangeEvents(true);
  try {
    if (owner && owner->IsInplace() && FMemo->GetWordWrap()) FMemo->GetLines()->Clear();
    FMemo->GetLines()->SetText(text);
  } catch (...) {
    --FMemo->FTextSettingCount;
    if (owner) owner->LockChangeEvents(false, false);
    throw;
  }
  --FMemo->FTextSettingCount;
  // The change the setting reported is the caller's to report, not a change of its own.
  if (owner) owner->LockChangeEvents(false, false);
}

void TkvCustomInnerMemoHelper::SetEditorParent(TWinControl* Editor) { FMemo->SetParent(Editor); }
void TkvCustomInnerMemoHelper::SetChangeHandler(TNotifyEvent Handler) { FMemo->SetOnChange(Handler); }
void TkvCustomInnerMemoHelper::SetInnerReadOnly(bool Value) { FMemo->SetReadOnly(Value); }
// Arrives at WMClear like any other WM_CLEAR, so the caller has to raise the owner's deleting flag
// first, as DeleteSelectedText does; otherwise WMClear would hand the deletion to the owner again.
void TkvCustomInnerMemoHelper::ClearSelection() { FMemo->Perform(WM_CLEAR, 0, 0); }
// WM_COPY has no handler in the message table, so the platform memo does the copying.
void TkvCustomInnerMemoHelper::CopyToClipboard() { FMemo->Perform(WM_COPY, 0, 0); }
TAlignment TkvCustomInnerMemoHelper::GetAlignment() { return FMemo->GetAlignment(); }
bool TkvCustomInnerMemoHelper::GetAutoSelect() { return FMemo->GetAutoSelect(); }
TEditCharCase TkvCustomInnerMemoHelper::GetCharCase() { return FMemo->GetCharCase(); }
bool TkvCustomInnerMemoHelper::GetHideSelection() { return FMemo->GetHideSelection(); }
TImeMode TkvCustomInnerMemoHelper::GetImeMode() { return FMemo->GetImeMode(); }
TImeName TkvCustomInnerMemoHelper::GetImeName() { return FMemo->GetImeName(); }
bool TkvCustomInnerMemoHelper::GetKeyHandledByOwner() { return FMemo->FKeyHandledByOwner; }
Integer TkvCustomInnerMemoHelper::GetMaxLength() { return FMemo->GetMaxLength(); }
bool TkvCustomInnerMemoHelper::GetOEMConvert() { return FMemo->GetOEMConvert(); }
TNotifyEvent TkvCustomInnerMemoHelper::GetSelectionChangedHandler() { return FMemo->GetOnSelectionChanged(); }
Integer TkvCustomInnerMemoHelper::GetSelLength() { return FMemo->GetSelLength(); }
Integer TkvCustomInnerMemoHelper::GetSelStart() { return FMemo->GetSelStart(); }
String TkvCustomInnerMemoHelper::GetSelText() { return FMemo->GetSelText(); }

// A selection lives in the window. Without one this call and the two selection setters below are
// dropped, and nothing is kept for later.
void TkvCustomInnerMemoHelper::SelectAll() {
  if (FMemo->HandleAllocated()) FMemo->SelectAll();
}

void TkvCustomInnerMemoHelper::SetAlignment(TAlignment Value) { FMemo->SetAlignment(Value); }
void TkvCustomInnerMemoHelper::SetAutoSelect(bool Value) { FMemo->SetAutoSelect(Value); }
void TkvCustomInnerMemoHelper::SetCharCase(TEditCharCase Value) { FMemo->SetCharCase(Value); }
void TkvCustomInnerMemoHelper::SetHideSelection(bool Value) { FMemo->SetHideSelection(Value); }
void TkvCustomInnerMemoHelper::SetKeyHandledByOwner(bool Value) { FMemo->FKeyHandledByOwner = Value; }
void TkvCustomInnerMemoHelper::SetImeMode(TImeMode Value) { FMemo->SetImeMode(Value); }
void TkvCustomInnerMemoHelper::SetImeName(const TImeName& Value) { FMemo->SetImeName(Value); }
void TkvCustomInnerMemoHelper::SetMaxLength(Integer Value) { FMemo->SetMaxLength(Value); }
void TkvCustomInnerMemoHelper::SetOEMConvert(bool Value) { FMemo->SetOEMConvert(Value); }
void TkvCustomInnerMemoHelper::SetSelectionChangedHandler(TNotifyEvent Value) { FMemo->SetOnSelectionChanged(Value); }

void TkvCustomInnerMemoHelper::SetSelLength(Integer Value) {
  if (FMemo->HandleAllocated()) FMemo->SetSelLength(Value);
}

void TkvCustomInnerMemoHelper::SetSelStart(Integer Value) {
  if (FMemo->HandleAllocated()) FMemo->SetSelStart(Value);
}

void TkvCustomInnerMemoHelper::SetSelText(const String& Value) { FMemo->SetSelText(Value); }
TPoint TkvCustomInnerMemoHelper::GetCaretPos() { return FMemo->GetCaretPos(); }
TStrings* TkvCustomInnerMemoHelper::GetLines() { return FMemo->GetLines(); }
TScrollStyle TkvCustomInnerMemoHelper::GetScrollBars() { return FMemo->GetScrollBars(); }
bool TkvCustomInnerMemoHelper::GetWantReturns() { return FMemo->GetWantReturns(); }
bool TkvCustomInnerMemoHelper::GetWantTabs() { return FMemo->GetWantTabs(); }
bool TkvCustomInnerMemoHelper::GetWordWrap() { return FMemo->GetWordWrap(); }
void TkvCustomInnerMemoHelper::SetCaretPos(const TPoint& Value) { FMemo->SetCaretPos(Value); }
void TkvCustomInnerMemoHelper::SetScrollBars(TScrollStyle Value) { FMemo->SetScrollBars(Value); }
void TkvCustomInnerMemoHelper::SetWantReturns(bool Value) { FMemo->SetWantReturns(Value); }
void TkvCustomInnerMemoHelper::SetWantTabs(bool Value) { FMemo->SetWantTabs(Value); }
void TkvCustomInnerMemoHelper::SetWordWrap(bool Value) { FMemo->SetWordWrap(Value); }
