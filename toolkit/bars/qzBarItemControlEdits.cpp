// In-place item controls: the hosted window's subclassing, focus, keys and mouse; the edit layout
// and its sizing while customizing; the edit control over the "EDIT" window.

#include "toolkit/bars/qzBarItemControlEdits.h"

#include "controls/Edit.h"
#include "gdi/Blits.h"
#include "gdi/DeviceContexts.h"
#include "rtl/Resources.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarHooks.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/editors/kvContainer.h"
#include "user/Focus.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"
#include "vcl/Forms.h"

// Hosts a real window, such as an "EDIT", inside a bar item and routes its messages through the
// item control. HookWindow subclasses the window, HookedWindowProc finds the control again, and
// InnerWndProc fires the item's events, lets the bar have its share and passes the rest to the
// previous procedure. SetInPlaceActive starts and ends the editing: it remembers the focus, has
// PrepareInPlace show the window, and on leaving commits the text and gives the focus back. Event
// handlers and closing bars can destroy the control at many points, hence the guards. The edit
// layout between them computes caption, glyph and edit parts and lets a drag resize the edit.
TAVREN_CLASS_IMPL(TqzBarEditLikeControlDrawParams)
TAVREN_CLASS_IMPL(TqzBarWinControl)
TAVREN_CLASS_IMPL(TqzBarCustomEditControl)
TAVREN_CLASS_IMPL(TqzBarEditControl)

namespace {

// The control a hooked window belongs to.
constexpr const char* kHookedControlProp = "qzBarWinControl";

bool KeyIsDown(int AKey) { return GetKeyState(AKey) < 0; }

// The halves are signed: with the mouse captured, a point left of the window arrives as 0xFFFB and
// must read as -5, not 65531.
TPoint PointOf(LPARAM AParam) {
  return TPoint(static_cast<short>(LOWORD(AParam)), static_cast<short>(HIWORD(AParam)));
}

// Reverse of PointOf: the cast keeps the low 16 bits, so negative coordinates survive the round
// trip.
LPARAM ParamOf(const TPoint& P) { return MAKELPARAM(static_cast<WORD>(P.X), static_cast<WORD>(P.Y)); }

// The messages that MouseMessage sorts between editor and bar window. Mouse moves and the right
// button have cases of their own in InnerWndProc.
bool IsHostedMouseMessage(UINT AMsg) {
  switch (AMsg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---- The hosted window ---------------------------------------------------------------------------

TqzBarWinControl::~TqzBarWinControl() {
  // A descendant that still holds its window has unhooked it in its own destructor.
  FHookedWindow = nullptr;
}

TqzBarWindowItem* TqzBarWinControl::GetWindowItem() const { return dynamic_cast<TqzBarWindowItem*>(GetItem()); }

bool TqzBarWinControl::EditorHidden() const {
  auto* combo = dynamic_cast<TCustomqzBarCombo*>(GetItem());
  return combo && !combo->GetShowEditor();
}

LRESULT TqzBarWinControl::HookedWindowProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  auto* control = static_cast<TqzBarWinControl*>(GetProp(AWnd, kHookedControlProp));
  // Without the property no control stands behind the window, and the default procedure answers.
  if (!control) return DefWindowProc(AWnd, AMsg, AWParam, ALParam);
  TMessage message{AMsg, AWParam, ALParam, 0};
  control->InnerWndProc(message);
  return message.Result;
}

void TqzBarWinControl::HookWindow() {
  HWND window = GetInnerWindow();
  // One hook at a time: a second hooking would store HookedWindowProc as its own predecessor and
  // recurse without end.
  if (!window || FHookedWindow) return;
  // The property goes in before the procedure is swapped, because the first message through the
  // new procedure already looks for it.
  SetProp(window, kHookedControlProp, this);
  FPrevWndProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TqzBarWinControl::HookedWindowProc)));
  FHookedWindow = window;
}

void TqzBarWinControl::UnhookWindow() {
  if (!FHookedWindow) return;
  // Editing ends while the window is still hooked, so its text can be read and the messages of the
  // focus change still reach the previous procedure.
  SetInPlaceActive(false);
  HWND window = FHookedWindow;
  // Cleared early, so a nested call returns at once. The window may also be gone already, hence
  // the IsWindow test.
  FHookedWindow = nullptr;
  if (IsWindow(window)) {
    // The old procedure returns before the property goes. In the other order a message in between
    // would find no control and land in the default procedure.
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevWndProc));
    RemoveProp(window, kHookedControlProp);
  }
  FPrevWndProc = nullptr;
}

void TqzBarWinControl::PassToPrevWndProc(TMessage& Message) {
  // Once unhooked there is no procedure to call, and the message's result stays as it is.
  if (FPrevWndProc && FHookedWindow)
    Message.Result = CallWindowProc(FPrevWndProc, FHookedWindow, Message.Msg, Message.WParam, Message.LParam);
}

TRect TqzBarWinControl::GetInnerRect() {
  // An empty rectangle means that no point counts as being on the editor. CursorOnInner and
  // MouseMessage rely on this for disabled items and hidden editors.
  if (!IsEnabled() || EditorHidden()) return TRect();
  return FInnerRect;
}

void TqzBarWinControl::SetInnerRect(const TRect& R) {
  // Stored even while the window is hidden. Starting to edit places the window from this value.
  FInnerRect = R;
  HWND window = GetInnerWindow();
  if (!window || !IsWindowVisible(window)) return;
  // A combo that hides its editor keeps it without size: it takes the keys but shows nothing.
  const TRect place = GetInnerRect();
  RECT current{};
  GetWindowRect(window, &current);
  // GetWindowRect answers in screen coordinates, while a child is placed in its parent's. The
  // comparison spares a window already in place from being moved again at each paint.
  POINT topLeft{current.Left, current.Top};
  ScreenToClient(GetParent()->GetHandle(), &topLeft);
  if (topLeft.X == place.Left && topLeft.Y == place.Top && current.Width() == place.Width() &&
      current.Height() == place.Height())
    return;
  SetWindowPos(window, nullptr, place.Left, place.Top, place.Width(), place.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  AfterInnerPlaced();
}

bool TqzBarWinControl::CursorOnInner() {
  POINT cursor{};
  GetCursorPos(&cursor);
  TRect inner = GetInnerRect();
  return PtInRect(&inner, GetParent()->ScreenToClient(TPoint(cursor.X, cursor.Y))) != 0;
}

void TqzBarWinControl::ForwardPress(bool AByMouse) {
  HWND window = GetInnerWindow();
  // A press on the frame or a drop button lies outside the hosted window, so Windows does not
  // deliver it there. It is sent on here, which is how a combo's InnerWndProc learns of a press on
  // its button. With a hidden editor the inner rectangle is empty and presses anywhere on the item
  // go this way.
  if (!AByMouse || !window || !GetParent()->HandleAllocated() || CursorOnInner()) return;
  POINT inWindow{};
  GetCursorPos(&inWindow);
  ScreenToClient(window, &inWindow);
  WPARAM keys = MK_LBUTTON | (KeyIsDown(VK_SHIFT) ? MK_SHIFT : 0) | (KeyIsDown(VK_CONTROL) ? MK_CONTROL : 0);
  SendMessage(window, WM_LBUTTONDOWN, keys, ParamOf(TPoint(inWindow.X, inWindow.Y)));
}

// The whole text, however long: only the item's MaxLength limits it, through the window's limit (a
// read cut at 255 characters would store typed text cut).
void TqzBarWinControl::GetInnerText(String& AText) {
  AText.clear();
  HWND window = GetInnerWindow();
  if (!window) return;
  Integer length = GetWindowTextLength(window);
  if (length <= 0) return;
  // One place more for the terminating null: for "abc" the length is 3, the buffer 4, and the
  // final resize to the count read drops the null. The reported length can exceed the real one, so
  // the count read decides.
  AText.resize(static_cast<size_t>(length) + 1);
  Integer read = GetWindowText(window, AText.data(), length + 1);
  AText.resize(static_cast<size_t>(std::max(read, 0)));
}

void TqzBarWinControl::ReloadText() {
  // SetWindowText raises EN_CHANGE before it returns. With the flag set, InnerWndProc does not
  // report the control's own loading as typing by the user.
  FInternalUpdate = true;
  try {
    LoadText();
  } catch (...) {
    FInternalUpdate = false;
    throw;
  }
  FInternalUpdate = false;
}

void TqzBarWinControl::PrepareInPlace() { FBufferedPaint = GetParent()->RefreshesEdits(); }

void TqzBarWinControl::RequestBufferedRedraw() {
  HWND window = GetInnerWindow();
  // Requests made before the posted message arrives join into one repaint.
  if (FRedrawPending || !window) return;
  FRedrawPending = true;
  PostMessage(window, qzRedrawBufferedMessage, 0, 0);
}

bool TqzBarWinControl::PaintBuffered(TMessage& Message) {
  HWND window = GetInnerWindow();
  if (!FBufferedPaint || !window) return false;
  if (Message.Msg == WM_PAINT) {
    PaintBufferedOnPaint(window);
    Message.Result = 1;
    return true;
  }
  // Without a pending request the message is not handled here and goes the usual way.
  if (Message.Msg != qzRedrawBufferedMessage || !FRedrawPending) return false;
  // Cleared after the repaint: its own colour questions ask for no further one.
  PaintBufferedWindow(window);
  FRedrawPending = false;
  return true;
}

void TqzBarWinControl::LoadText() {
  TqzBarWindowItem* item = GetWindowItem();
  SetInnerText(item ? item->GetText() : String());
}

void TqzBarWinControl::SetInnerText(const String& AText) {
  if (HWND window = GetInnerWindow()) SetWindowText(window, AText.c_str());
  // With no visible editor the text is part of the item's own drawing, which has to follow the
  // change.
  if (EditorHidden()) Repaint();
}

void TqzBarWinControl::StoreText() {
  String text;
  GetInnerText(text);
  if (TqzBarWindowItem* item = GetWindowItem()) item->SetText(text);
}

// Starts or ends the editing. The flag flips before anything else, so calls that come back through
// focus changes or Deactivate return at once. Starting ends with PrepareInPlace, while ending
// commits the text, then decides where the focus goes.
void TqzBarWinControl::SetInPlaceActive(bool AFlag) {
  if (FInPlaceActive == AFlag) return;
  FInPlaceActive = AFlag;
  TCustomqzBarControl* parent = GetParent();
  if (AFlag) {
    // Taken before PrepareInPlace, which moves the focus to the editor.
    FPrevFocus = GetFocus();
    if (!GetActive()) Activate(true);
    parent->SelectControlFocused(this);
    PrepareInPlace();
    return;
  }
  TqzBarManager* manager = GetBarManager();
  // A plain Esc ends the editing without storing, even where leaving it otherwise stores.
  bool cancelled = KeyIsDown(VK_ESCAPE) && !KeyIsDown(VK_CONTROL) && !KeyIsDown(VK_MENU);
  HWND window = GetInnerWindow();
  // Asked before CommitText, which may hide the window and so shift the focus.
  bool hadFocus = window && (GetFocus() == window || IsChild(window, GetFocus()));
  // Enter and Tab have stored the text before they get here. This covers the other ways out, such
  // as a click elsewhere, and depends on the manager's setting.
  CommitText(manager && manager->GetAlwaysSaveText() && !cancelled);
  // The form's activation is changing the floating toolbars: the focus goes where the activation
  // takes it.
  if (manager && manager->IsSwitchingFloatingBars()) {
    FPrevFocus = nullptr;
    return;
  }
  // The focus goes back only while the editor still holds it: a click into another window has
  // given it where the user wants it, and pulling it back would take it from there.
  HWND target = FPrevFocus;
  // Cleared before SetFocus below, whose messages may start the next editing and set it anew.
  FPrevFocus = nullptr;
  if (!hadFocus) return;
  // The window that had the focus may have gone or been hidden meanwhile. The manager's form
  // stands in for it, or the window next in Z order when the form is hidden.
  if (!target || !IsWindow(target) || !IsWindowVisible(target)) {
    TCustomForm* form = manager ? dynamic_cast<TCustomForm*>(manager->GetOwner()) : nullptr;
    target = form && form->HandleAllocated() ? form->GetHandle() : nullptr;
    if (target && !IsWindowVisible(target)) target = GetWindow(target, GW_HWNDNEXT);
  }
  if (!target) return;
  // Leaving the name box of a customizing popup for the customizing form would bring the form
  // over the popup: the popup and its bar windows stay above while the focus moves.
  TqzBarDesignController* controller = ExistingDesignController();
  TqzBarCustomizingForm* customizing = ActiveCustomizingForm();
  bool keepPopupAbove = controller && controller->HasCustomizingPopup() && customizing &&
                        customizing->HandleAllocated() &&
                        (target == customizing->GetHandle() || IsChild(customizing->GetHandle(), target));
  if (keepPopupAbove) controller->SetCustomizingPopupTopmost(true);
  SetFocus(target);
  if (keepPopupAbove) controller->SetCustomizingPopupTopmost(false);
}

void TqzBarWinControl::FilterMenuKeyDown(Word& AKey, TShiftState AShift) {
  // Counts key-downs seen with the menu keys, so FilterMenuKeyUp can tell a release that belongs
  // to the editor from a stray one.
  ++FMenuKeyCount;
  if (AKey == VK_MENU) {
    AKey = 0;
    return;
  }
  if (AKey != VK_F10) return;
  FMenuKeyCount = 0;
  TqzObjectGuard guard(this);
  GetParent()->CloseOnce();
  // Shift+F10 stops here. Plain F10 is offered to the bars' keyboard hook, and goes on to the
  // window if the hook leaves it.
  if (AShift.Contains(ssShift) || RunBarKeyboardHookDirect(AKey, 0)) AKey = 0;
}

// Tells Alt pressed alone from Alt with another key. Alone, the count is 1 when Alt comes up, and
// the bars are told. With Alt+X the release of X resets the count from 2 to 0, so the release of
// Alt after it is swallowed.
void TqzBarWinControl::FilterMenuKeyUp(Word& AKey) {
  if (FMenuKeyCount == 0) {
    // A key-up whose key-down the editor never saw.
    AKey = 0;
    return;
  }
  FMenuKeyCount = 0;
  if (AKey != VK_MENU) return;
  // Fetched before the bar closes, since closing may end this control. From CloseOnce on, just
  // locals are used.
  TqzBarManager* manager = GetBarManager();
  GetParent()->CloseOnce();
  // The bars never saw this Alt go down (the editor kept it): the release tells them it came alone.
  if (manager) manager->SetMenuKeyReleasedInEditor(true);
  // Bit 31 set: a key-up.
  bool taken = RunBarKeyboardHookDirect(AKey, static_cast<LPARAM>(0xC0000000u));
  if (manager) manager->SetMenuKeyReleasedInEditor(false);
  if (taken) AKey = 0;
}

void TqzBarWinControl::EditorKeyDown(Word& AKey, TShiftState AShift) {
  // Menu keys and Alt combinations skip the item's key event and go through the menu filter.
  if (AKey == VK_F10 || AKey == VK_MENU || AShift.Contains(ssAlt)) {
    FilterMenuKeyDown(AKey, AShift);
    return;
  }
  TqzObjectGuard guard(this);
  // The handler gets the key by reference: if it zeroes or changes it, the switch below works with
  // the new value. It may also destroy the control, which the guard finds out.
  if (TqzBarWindowItem* item = GetWindowItem()) item->FireKeyDown(AKey, AShift);
  if (!guard.Alive()) {
    AKey = 0;
    return;
  }
  TCustomqzBarControl* parent = GetParent();
  HWND window = GetInnerWindow();
  bool visible = window && IsWindowVisible(window);
  switch (AKey) {
    case VK_TAB:
      StoreText();
      if (visible && guard.Alive()) {
        // The key's WM_CHAR may already be queued. Left there, it would reach the editor as a tab
        // character after the bar has moved on.
        DiscardPendingCharMessages(window);
        // The bar window handles the Tab itself and moves its selection, which ends the editing
        // here.
        parent->Perform(WM_KEYDOWN, VK_TAB, 0);
      }
      AKey = 0;
      break;
    case VK_RETURN:
      GetLink()->GetSourceLink()->RegisterUse(true);
      StoreText();
      if (visible && guard.Alive()) {
        // Clearing the selection ends the editing and may take the bar with it, so the parent is
        // checked for being alive before it is closed.
        parent->ClearSelection();
        DiscardPendingCharMessages(window);
        if (IsLiveBarControl(parent)) parent->CloseOnce();
      }
      AKey = 0;
      break;
    case VK_ESCAPE:
      // Nothing is stored on this path. SetInPlaceActive also sees Esc held down and drops the
      // text even where the manager asks for saving.
      parent->ClearSelection();
      DiscardPendingCharMessages(window);
      if (IsLiveBarControl(parent)) parent->CancelMode();
      AKey = 0;
      break;
    default:
      break;
  }
}

void TqzBarWinControl::EditorKeyPress(Char& AKey) {
  // A handler that zeroes the character keeps it from the editor.
  if (TqzBarWindowItem* item = GetWindowItem()) item->FireKeyPress(AKey);
}

void TqzBarWinControl::EditorKeyUp(Word& AKey, TShiftState AShift) {
  if (AKey == VK_MENU || AShift.Contains(ssAlt)) {
    FilterMenuKeyUp(AKey);
    return;
  }
  if (TqzBarWindowItem* item = GetWindowItem()) item->FireKeyUp(AKey, AShift);
}

void TqzBarWinControl::KillFocus(TMessage& Message) {
  HWND focused = reinterpret_cast<HWND>(Message.WParam);
  // An open drop-down hears first where the focus went.
  CloseUp(focused);
  TCustomqzBarControl* parent = GetParent();
  if (FInPlaceActive) {
    // The previous procedure gets the message now, because closing the bar can unhook the window.
    // Msg set to 0 then tells InnerWndProc not to pass it a second time.
    PassToPrevWndProc(Message);
    parent->CloseOnce();
    Message.Msg = 0;
    return;
  }
  // Not in place, the loss of focus matters just for an item in a toolbar window, and just when
  // the focus leaves that bar.
  if (!IsInToolbarWindow() || !parent->HandleAllocated()) return;
  // The bar window the focus went to: the parent itself, or the window holding the focused one.
  HWND owner = focused;
  if (owner && owner != parent->GetHandle()) {
    // Climbs at most two levels. A focused edit has its bar as parent, while a window inside a
    // hosted container needs one step more.
    owner = ::GetParent(owner);
    if (owner && !dynamic_cast<TqzBarControl*>(FindControl(owner))) owner = ::GetParent(owner);
  }
  if (owner == parent->GetHandle()) return;
  HWND window = GetInnerWindow();
  PassToPrevWndProc(Message);
  DiscardPendingCharMessages(window);
  parent->CloseOnce();
  Message.Msg = 0;
}

void TqzBarWinControl::MouseMessage(TMessage& Message) {
  HWND window = GetInnerWindow();
  TCustomqzBarControl* parent = GetParent();
  POINT p{};
  if (Message.Msg == WM_MOUSEWHEEL) {
    // The wheel message carries screen coordinates and the others client ones, so its point comes
    // from the cursor.
    GetCursorPos(&p);
    ScreenToClient(parent->GetHandle(), &p);
  } else {
    TPoint local = PointOf(Message.LParam);
    p = {local.X, local.Y};
    MapWindowPoints(window, parent->GetHandle(), &p, 1);
  }
  TPoint inParent(p.X, p.Y);
  TRect inner = GetInnerRect();
  TRect item = GetItemRect();
  // The edit area holds the window and its frame; a press on the frame is the editor's.
  TRect area = inner;
  // The edit area runs to the item's right edge, so a combo's drop button counts as part of it and
  // its presses stay with the editor.
  if (auto* edit = dynamic_cast<TqzBarCustomEditControl*>(this)) edit->GetEditAreaRect(area);
  // A press on the caption or glyph part belongs to the bar window.
  if (GetCapture() != window && !PtInRect(&inner, inParent) && !PtInRect(&area, inParent) && PtInRect(&item, inParent))
    Message.Msg = 0;
}

// First stop for each message of the hosted window. Each case lets the item or the bar act and may
// mark the message as consumed. What is left goes to the previous procedure, provided the control
// is still alive.
void TqzBarWinControl::InnerWndProc(TMessage& Message) {
  TqzObjectGuard guard(this);
  TqzBarWindowItem* item = GetWindowItem();
  bool consumed = false;
  switch (Message.Msg) {
    case WM_SETFOCUS:
      if (item) item->FireEnter();
      break;
    case WM_KILLFOCUS:
      KillFocus(Message);
      consumed = Message.Msg == 0;
      // The zero was just KillFocus's signal, so the message number is put back. The item is then
      // fetched again, as closing the bar may have changed it.
      Message.Msg = WM_KILLFOCUS;
      if (guard.Alive() && (item = GetWindowItem())) item->FireExit();
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      Word key = static_cast<Word>(Message.WParam);
      EditorKeyDown(key, KeyDataToShiftState(Message.LParam));
      consumed = key == 0;
      // A key replaced by a handler reaches the window in its new form.
      Message.WParam = key;
      break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      Word key = static_cast<Word>(Message.WParam);
      EditorKeyUp(key, KeyDataToShiftState(Message.LParam));
      consumed = key == 0;
      Message.WParam = key;
      break;
    }
    case WM_CHAR: {
      Char ch = static_cast<Char>(Message.WParam);
      EditorKeyPress(ch);
      consumed = ch == 0;
      // Char may be signed: without the cast, the character 0xE9 would widen to a huge value with
      // its upper bits set.
      Message.WParam = static_cast<unsigned char>(ch);
      break;
    }
    case WM_COMMAND:
      // The bar window sends the editor's change notifications back here.
      if (HIWORD(Message.WParam) == EN_CHANGE) {
        // Loading text from code raises the same notification and is not reported to the item.
        if (!FInternalUpdate && item) item->FireCurChange();
        consumed = true;
      }
      break;
    case WM_MOUSEMOVE: {
      // Hot tracking goes on over the hosted window.
      POINT p{PointOf(Message.LParam).X, PointOf(Message.LParam).Y};
      MapWindowPoints(GetInnerWindow(), GetParent()->GetHandle(), &p, 1);
      GetParent()->Perform(WM_MOUSEMOVE, Message.WParam, ParamOf(TPoint(p.X, p.Y)));
      break;
    }
    case WM_RBUTTONDOWN: {
      POINT p{PointOf(Message.LParam).X, PointOf(Message.LParam).Y};
      MapWindowPoints(GetInnerWindow(), GetParent()->GetHandle(), &p, 1);
      SendMessage(GetParent()->GetHandle(), WM_RBUTTONDOWN, Message.WParam, ParamOf(TPoint(p.X, p.Y)));
      // The editor does not see the right press: it belongs to the bar window.
      consumed = true;
      break;
    }
    default:
      if (IsHostedMouseMessage(Message.Msg)) {
        MouseMessage(Message);
        consumed = Message.Msg == 0;
      }
      break;
  }
  if (guard.Alive() && !consumed) PassToPrevWndProc(Message);
}

// ---- Overrides of the item control ---------------------------------------------------------------

void TqzBarWinControl::EnabledChanged() {
  SetInPlaceActive(false);
  inherited::EnabledChanged();
}

// Where text is turned no editing happens in place: a click runs the item's OnClick.
bool TqzBarWinControl::ClickFiresItem() { return GetParent() && GetParent()->RotatesText(); }

bool TqzBarWinControl::CanSelect() {
  TqzBarItem* item = GetItem();
  return inherited::CanSelect() && item && item->GetCanSelect();
}

void TqzBarWinControl::Deactivate(bool AFlag) {
  // The editing ends while the control still counts as active, ahead of the inherited handling.
  SetInPlaceActive(false);
  inherited::Deactivate(AFlag);
}

bool TqzBarWinControl::OwnsWindow(HWND AWnd) {
  if (inherited::OwnsWindow(AWnd)) return true;
  HWND window = GetInnerWindow();
  return AWnd && window && (AWnd == window || IsChild(window, AWnd));
}

void TqzBarWinControl::UserActivate(bool AByMouse) {
  // In this order, because the forwarded press needs the window shown and placed.
  SetInPlaceActive(true);
  ForwardPress(AByMouse);
}

void TqzBarWinControl::SelectInBar(bool ASelected, bool& AHandled) {
  // Selecting an item already being edited must not start the selection over. Just the press is
  // handed on.
  if (!ASelected || !FInPlaceActive) {
    inherited::SelectInBar(ASelected, AHandled);
    return;
  }
  AHandled = true;
  // The bar window's press beside the edit part goes on to the editor as it came: a double click
  // stays one (it selects a word there), at its point in the editor.
  TCustomqzBarControl* parent = GetParent();
  HWND window = GetInnerWindow();
  TMessage message{};
  if (!window || !parent->GetCurrentMouseMessage(message) || CursorOnInner()) return;
  POINT p{PointOf(message.LParam).X, PointOf(message.LParam).Y};
  MapWindowPoints(parent->GetHandle(), window, &p, 1);
  SendMessage(window, message.Msg, message.WParam, ParamOf(TPoint(p.X, p.Y)));
}

// Another manager's bar window may not take the activation from an editor in place (the case of
// an MDI child's bars beside the main form's does not arise: there are no MDI forms here).
bool TqzBarWinControl::AllowsActivationOf(TqzBarManager* AManager) {
  return inherited::AllowsActivationOf(AManager) && AManager == GetBarManager();
}

// ---- Edit layout ---------------------------------------------------------------------------------

TqzBarCustomEditControl::~TqzBarCustomEditControl() = default;

TFont* TqzBarCustomEditControl::EditFont() {
  TqzBarEdit* edit = GetEdit();
  TkvStyle* style = edit ? edit->GetStyleEdit() : nullptr;
  // The item's own font counts when its style has one assigned. Otherwise the bar's edit font
  // applies.
  if (style && style->GetAssignedValues().Contains(kvStyles::svFont)) return style->GetFont();
  return GetParent()->GetEditFont();
}

bool TqzBarCustomEditControl::ShowsCaption() {
  // In a menu the caption shows whatever the item's ShowCaption says.
  if (GetPaintType() == qzPaintMenu) return true;
  TqzBarItem* item = GetItem();
  return item && item->GetShowCaption();
}

bool TqzBarCustomEditControl::IsDrawnSelected() { return inherited::IsDrawnSelected() && !GetParent()->IsCustomizing(); }

TqzBarItemViewLevels TqzBarCustomEditControl::GetPossibleViewLevels() {
  TqzBarItemViewLevels levels = inherited::GetPossibleViewLevels();
  levels.Include(ivlControlOnly);
  return levels;
}

Byte TqzBarCustomEditControl::GetContentKind() {
  Byte parts = ShowsCaption() ? qzContentText : 0;
  if (HasImage(GetViewSize()) && Painter()->ClassRef()->EditShowsButton(GetDrawParams())) parts |= qzContentIcon;
  return parts;
}

TClassOf<TqzBarItemControlDrawParams> TqzBarCustomEditControl::DrawParamsClass() {
  return TqzBarEditLikeControlDrawParams::ClassInfo();
}

void TqzBarCustomEditControl::FillDrawParams(bool ARefresh) {
  inherited::FillDrawParams(ARefresh);
  if (!ARefresh) return;
  EditParams()->FramesWholeItemLook = FramesWholeItem();
  EditParams()->InPlaceActiveLook = GetInPlaceActive();
}

void TqzBarCustomEditControl::CalcPartRects() {
  // GetPartCount is virtual, so a descendant's extra part, such as the drop button, gets an empty
  // slot that it fills afterwards.
  std::vector<TRect> parts(GetPartCount(), TRect());
  Painter()->CalcEditPartRects(GetDrawParams(), GetItemRect(), parts);
  SetPartRects(parts);
}

void TqzBarCustomEditControl::UpdateBrushes() {
  inherited::UpdateBrushes();
  TkvCanvas* canvas = GetCanvas();
  if (!canvas) return;
  TqzSavedItemFont saved;
  SelectItemFont(EditFont(), nullptr, saved);
  // Measured with the edit font selected, since the bar's font may differ. GetHeight uses the
  // result for items with a font of their own.
  FEditFontHeight = GetParent()->Painter()->ClassRef()->BarTextSize(canvas);
  RestoreFont(saved);
}

void TqzBarCustomEditControl::DrawInRect(const TRect& R, Byte) {
  Painter()->DrawEditItem(GetDrawParams(), R);
  // The frame leaves the clip region before the edit area is painted, so that painting cannot run
  // over it.
  ExcludeEditFrame();
  PaintEditArea();
}

void TqzBarCustomEditControl::GetTextMargins(Byte AKind, TRect& AMargins) {
  Painter()->ClassRef()->GetEditPartMargins(GetDrawParams(), AKind, AMargins);
}

Integer TqzBarCustomEditControl::TextPartWidth() {
  if (!(GetDrawParams()->ContentParts & qzContentText)) return 0;
  TRect margins;
  GetTextMargins(1, margins);
  // A caption of 40 with margins of 3 on both sides takes 46. Without a caption the part takes no
  // room at all, margins included.
  return CaptionWidth() + margins.Left + margins.Right;
}

Integer TqzBarCustomEditControl::ExtraWidth() { return GetLink() ? GetLink()->GetWidth() : 0; }

Integer TqzBarCustomEditControl::GlyphPartWidth() {
  if (!(GetDrawParams()->ContentParts & qzContentIcon)) return 0;
  TRect margins;
  GetTextMargins(0, margins);
  return GlyphSize(GetDrawParams()->GlyphSizeKind, 0).cx + margins.Left + margins.Right;
}

Integer TqzBarCustomEditControl::GetHeight() {
  TqzBarEdit* edit = GetEdit();
  TkvStyle* style = edit ? edit->GetStyleEdit() : nullptr;
  bool ownFont = style && style->GetAssignedValues().Contains(kvStyles::svFont);
  // The window's edit text size holds the edit borders and margins already; the text size of an
  // item's own font does not, and the edit would cut its text without them.
  Integer height = ownFont ? Painter()->ClassRef()->EditControlHeight(GetParent(), FEditFontHeight)
                           : static_cast<Integer>(GetParent()->GetEditTextSize());
  // An item with a caption is at least as high as the bar asks for, so the larger of the two
  // heights wins.
  if (ShowsCaption()) height = std::max(height, GetParent()->ItemHeightFor(this));
  return height;
}

bool TqzBarCustomEditControl::IsClickable() {
  if (!inherited::IsClickable()) return false;
  if (GetParent()->IsCustomizing() || GetPaintType() == qzPaintMenu) return true;
  // On a bar, the caption and glyph beside the edit do not react to a click. In menus and while
  // customizing the whole item does.
  return GetHotPart() != qzEditGlyphPart && GetHotPart() != qzEditCaptionPart;
}

void TqzBarCustomEditControl::GetEditAreaRect(TRect& R) {
  R = GetItemRect();
  if (IsRectEmpty(&R)) return;
  // Normally the edit starts after caption and glyph: an item from 10 to 210 with parts of 46 and
  // 20 gives 76 to 210. A client-aligned item on a bar that does not stretch it is measured from
  // the right: a width of 100 gives 110 to 210.
  if (GetAlign() == iaClient && !(GetParent()->KindFlags() & qzKindStretchesClient))
    R.Left = R.Right - ExtraWidth();
  else
    R.Left += TextPartWidth() + GlyphPartWidth();
}

void TqzBarCustomEditControl::ExcludeEditFrame() {
  TRect r;
  if (FramesWholeItem() && GetPaintType() != qzPaintMenu)
    r = GetItemRect();
  else
    GetEditAreaRect(r);
  AdjustFrameRect(r);
  TRect inner = r;
  // The border call works on a copy, so the band between the outer rectangle and what is left
  // inside can be cut from the clip region.
  Painter()->DrawEditBorder(GetDrawParams(), inner);
  ExcludeFrameBandFromClip(GetCanvas(), r, inner);
}

HBRUSH TqzBarCustomEditControl::GetEditBrush() {
  // The control owns the brush and keeps it for reuse. The caller must not delete the handle, and
  // its colour is set anew at each request.
  if (!FEditBrush) FEditBrush = std::make_unique<TBrush>();
  FEditBrush->SetColor(Painter()->EditAreaColor(GetDrawParams()));
  return FEditBrush->GetHandle();
}

// ---- Sizing while customizing --------------------------------------------------------------------

bool TqzBarCustomEditControl::IsEditSizingPoint(const TPoint& P) {
  TqzBarManager* manager = GetBarManager();
  if (!manager || !manager->IsCustomizingOrDesigning()) return false;
  TRect r = GetItemRect();
  if (P.Y < r.Top || P.Y >= r.Bottom) return false;
  // Strips of 7 pixels at both ends, with the right bound excluded: for an item from 10 to 210
  // they are 10 to 16 and 203 to 209.
  return (P.X >= r.Right - 7 && P.X < r.Right) || (P.X >= r.Left && P.X < r.Left + 7);
}

void TqzBarCustomEditControl::BeginEditSizing(const TPoint& P) {
  TRect r = GetItemRect();
  // On an item narrower than 14 pixels the strips overlap, and the right edge wins.
  FDragsRightEdge = P.X >= r.Right - 7;
  FDragWidth = r.Width();
  // The item is drawn afresh first, so the inverted frame lies on a finished picture.
  DrawOnCanvas(GetCanvas(), r, 0);
  InvertSizingFrame(FDragWidth);
}

void TqzBarCustomEditControl::TrackEditSizing(const TPoint& P) {
  TRect r = GetItemRect();
  // The edge not dragged stays fixed. With the item from 10 to 210, the mouse at 260 on the right
  // edge gives 250, and at 30 on the left edge 180.
  Integer width = std::max(FDragsRightEdge ? P.X - r.Left : r.Right - P.X, MinimumWidth());
  if (width == FDragWidth) return;
  // Inverting the same frame a second time restores the pixels. So FDragWidth must hold the width
  // last drawn until that frame is removed.
  InvertSizingFrame(FDragWidth);
  FDragWidth = width;
  InvertSizingFrame(FDragWidth);
}

void TqzBarCustomEditControl::EndEditSizing(bool AApply) {
  // Takes the last frame off the screen, whether the width is applied or not.
  InvertSizingFrame(FDragWidth);
  TRect edit;
  GetEditAreaRect(edit);
  // The edit keeps room for at least its minimum width whatever the drag left (with a wide glyph
  // part the stored width would reach 0 or below, an edit with no room to type).
  Integer width = std::max(FDragWidth - (edit.Left - GetItemRect().Left), MinEditWidth());
  if (AApply && width != ExtraWidth())
    GetLink()->SetUserWidth(width);
  else
    Repaint();
}

void TqzBarCustomEditControl::InvertSizingFrame(Integer AWidth) {
  TRect r = GetItemRect();
  if (FDragsRightEdge)
    r.Right = r.Left + AWidth;
  else
    r.Left = r.Right - AWidth;
  // The frame is drawn on the screen's own device context, so the rectangle moves to screen
  // coordinates with its size kept.
  TPoint topLeft = GetParent()->ClientToScreen(TPoint(r.Left, r.Top));
  OffsetRect(&r, topLeft.X - r.Left, topLeft.Y - r.Top);
  HDC dc = GetDC(nullptr);
  PatBlt(dc, r.Left, r.Top, r.Width(), 2, DSTINVERT);
  PatBlt(dc, r.Left, r.Bottom - 2, r.Width(), 2, DSTINVERT);
  // The side strips leave out the 2 pixels at top and bottom: a corner inverted twice would show
  // no frame.
  PatBlt(dc, r.Left, r.Top + 2, 2, r.Height() - 4, DSTINVERT);
  PatBlt(dc, r.Right - 2, r.Top + 2, 2, r.Height() - 4, DSTINVERT);
  ReleaseDC(nullptr, dc);
}

// ---- The edit control ----------------------------------------------------------------------------

TqzBarEditControl::TqzBarEditControl(TqzBarItemLink* ALink) : TqzBarCustomEditControl(ALink) { HookWindow(); }

// Unhooked here, where this class's overrides still apply. In a base class destructor the virtual
// calls would no longer reach them, and the window would stay undestroyed.
TqzBarEditControl::~TqzBarEditControl() { UnhookWindow(); }

void TqzBarEditControl::CreateEditWindow() {
  TCustomqzBarControl* parent = GetParent();
  // The edit is a child window, so it needs the bar's handle. Without one nothing is created, and
  // a later HookWindow can try again.
  if (FEditWindow || !parent || !parent->HandleAllocated()) return;
  DWORD style = static_cast<DWORD>(Painter()->ClassRef()->EditInnerStyle()) | WS_CHILD;
  // The size is provisional. PrepareInPlace and SetInnerRect give the window its real place.
  FEditWindow = CreateWindowEx(0, "EDIT", "", style, 0, 0, 100, 100, parent->GetHandle(), nullptr, HInstance, nullptr);
}

void TqzBarEditControl::HookWindow() {
  CreateEditWindow();
  inherited::HookWindow();
  if (!FEditWindow) return;
  ReloadText();
  TqzBarEdit* edit = GetEdit();
  // A limit of 0 means the largest text the edit control allows, so an item without a maximum is
  // not restricted.
  SendMessage(FEditWindow, EM_LIMITTEXT, edit ? static_cast<WPARAM>(edit->GetMaxLength()) : 0, 0);
}

void TqzBarEditControl::UnhookWindow() {
  inherited::UnhookWindow();
  HWND window = FEditWindow;
  // Forgotten before it is destroyed. The subclassing is already off, so the window's WM_DESTROY
  // no longer reaches InnerWndProc.
  FEditWindow = nullptr;
  if (window && IsWindow(window)) DestroyWindow(window);
}

bool TqzBarEditControl::PaintsText() { return !(GetInPlaceActive() && IsEnabled()); }

void TqzBarEditControl::UserActivate(bool AByMouse) {
  inherited::UserActivate(AByMouse);
  // Selects the whole text, -1 standing for its end. It comes after the forwarded press, which
  // would otherwise leave just a caret.
  if (GetInPlaceActive() && FEditWindow) SendMessage(FEditWindow, EM_SETSEL, 0, -1);
}

bool TqzBarEditControl::GetExcludeRect(TRect& R) {
  // While the control paints the text itself, nothing needs leaving out. Otherwise the edit part
  // is the window's to paint.
  if (PaintsText() || GetPartRects().empty()) return false;
  R = GetPartRects()[qzEditPart];
  return true;
}

void TqzBarEditControl::CommitText(bool AApply) {
  // A hidden window still gives up its text, so storing afterwards works.
  if (FEditWindow) ShowWindow(FEditWindow, SW_HIDE);
  if (AApply) StoreText();
}

void TqzBarEditControl::AfterInnerPlaced() {
  if (FEditWindow) Painter()->ClassRef()->SetEditRect(this, FEditWindow);
}

void TqzBarEditControl::SetInPlaceActive(bool AFlag) {
  if (AFlag && !GetInPlaceActive() && FEditWindow) {
    TqzBarEdit* edit = GetEdit();
    // Set at each start, as the item's setting may have changed. A hidden editor still gets the
    // keys but must not let them alter its text.
    SendMessage(FEditWindow, EM_SETREADONLY, (edit && edit->GetReadOnly()) || EditorHidden(), 0);
  }
  // Ending the editing can run handlers that destroy the control, so the repaint asks first.
  TqzObjectGuard guard(this);
  inherited::SetInPlaceActive(AFlag);
  if (guard.Alive()) Repaint();
}

void TqzBarEditControl::SetInnerText(const String& AText) {
  String current;
  // The old text is read before it is replaced, to tell the painter's selection call whether the
  // text really changed.
  GetInnerText(current);
  inherited::SetInnerText(AText);
  if (FEditWindow) Painter()->ClassRef()->SelectEditText(this, FEditWindow, current != AText);
}

void TqzBarEditControl::PrepareInPlace() {
  inherited::PrepareInPlace();
  RefreshForEditing();
  if (!FEditWindow) return;
  SendMessage(FEditWindow, WM_SETFONT, reinterpret_cast<WPARAM>(EditFont()->GetHandle()), 0);
  TRect r = GetInnerRect();
  SetWindowPos(FEditWindow, nullptr, r.Left, r.Top, r.Width(), r.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // Follows the font and the size, on which the room for the text depends. The focus goes in last,
  // when the editor is placed and filled.
  AfterInnerPlaced();
  ReloadText();
  SetFocus(FEditWindow);
}

void TqzBarEditControl::InnerWndProc(TMessage& Message) {
  if (Message.Msg == WM_DESTROY) {
    // Destroyed from outside: the control lets go of it without destroying it again.
    SetInPlaceActive(false);
    PassToPrevWndProc(Message);
    FEditWindow = nullptr;
    // Called by class name to take off just the hook. The override of this class is the one that
    // destroys the window.
    TqzBarWinControl::UnhookWindow();
    return;
  }
  if (PaintBuffered(Message)) return;
  inherited::InnerWndProc(Message);
}

void TqzBarEditControl::PaintEditArea() {
  const std::vector<TRect>& parts = GetPartRects();
  if (parts.empty()) return;
  // Each paint brings the window to the current part rectangle. While the window is hidden, this
  // just records the place for the next editing.
  if (IsEnabled()) SetInnerRect(parts[qzEditPart]);
  if (!PaintsText()) return;
  TqzSavedItemFont saved;
  SelectItemFont(EditFont(), nullptr, saved);
  try {
    Painter()->DrawEditInnerWindow(this, GetCanvas(), parts[qzEditPart]);
  } catch (...) {
    // The canvas must get its former font back even when drawing fails, since the bar goes on
    // using it.
    RestoreFont(saved);
    throw;
  }
  RestoreFont(saved);
}
