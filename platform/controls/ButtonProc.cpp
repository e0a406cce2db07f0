// The BUTTON window procedure: pressing with the mouse and Space, clicks and what they do to
// check boxes and radio groups, the BM_ messages, and notifications to the parent.

#include "controls/Button.h"
#include "controls/ButtonControl.h"
#include "gdi/Gdi.h"
#include "user/Cursors.h"
#include "controls/WindowStyle.h"
#include "user/User.h"

namespace {

constexpr char kButtonClass[] = "Button";

DWORD TypeOf(HWND window) { return StyleOf(window) & BS_TYPEMASK; }

bool IsCheckBox(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsThreeState(DWORD type) { return type == BS_3STATE || type == BS_AUTO3STATE; }

void Notify(HWND window, WORD code) {
  HWND parent = GetParent(window);
  if (!parent) return;
  WPARAM id = static_cast<WPARAM>(GetWindowLongPtr(window, GWLP_ID));
  // The identifier goes in the low word, cut to 16 bits, and the code in the high word: identifier
  // 0x64 with BN_KILLFOCUS gives 0x00070064.
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(window));
}

void Redraw(HWND window) { InvalidateRect(window, nullptr, FALSE); }

void SetPushed(HWND window, ButtonState& state, bool pushed) {
  // Mouse moves come here again and again while the button is held; only a real change causes a
  // redraw.
  if (state.pushed == pushed) return;
  state.pushed = pushed;
  Redraw(window);
}

void SetCheck(HWND window, ButtonState& state, WPARAM check) {
  DWORD type = TypeOf(window);
  if (!IsCheckBox(type) && !IsRadio(type)) return;
  // Only the three-state types can hold the indeterminate state. Elsewhere it becomes checked, as
  // does any value above 2.
  if (check == BST_INDETERMINATE && !IsThreeState(type)) check = BST_CHECKED;
  if (check > BST_INDETERMINATE) check = BST_CHECKED;
  if (IsRadio(type)) {
    // The checked radio button of a group is the one Tab stops at.
    DWORD style = StyleOf(window);
    // This comes before the test for an unchanged check, so the tab stop is put right even when
    // the check stays the same.
    SetWindowLong(window, GWL_STYLE, static_cast<LONG>(check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP)));
  }
  if (state.check == check) return;
  state.check = check;
  Redraw(window);
}

// Unchecks the other automatic radio buttons of the group: the siblings from the nearest
// WS_GROUP window at or before this one up to the next WS_GROUP window.
void UncheckGroup(HWND window) {
  HWND first = window;
  // With siblings A (WS_GROUP), B, C and D (WS_GROUP), a click on C walks back to A, then unchecks
  // A and B, skips C and stops at D. Without any WS_GROUP before it, the group starts at the first
  // sibling.
  while (!(GetWindowLong(first, GWL_STYLE) & WS_GROUP)) {
    HWND previous = GetWindow(first, GW_HWNDPREV);
    if (!previous) break;
    first = previous;
  }
  for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    // The first window usually has WS_GROUP itself, so it must not end the walk.
    if (sibling != first && (GetWindowLong(sibling, GWL_STYLE) & WS_GROUP)) break;
    if (sibling == window) continue;
    // The low style bits mean other things in other window classes, so the sibling is first asked
    // whether it is a radio button at all.
    if ((SendMessage(sibling, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
        (GetWindowLong(sibling, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
      SendMessage(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

// What a click does before the parent hears of it.
void Click(HWND window, ButtonState& state) {
  switch (TypeOf(window)) {
    case BS_AUTOCHECKBOX:
      SetCheck(window, state, state.check ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      // Goes round from unchecked (0) to checked (1) to indeterminate (2) and back to 0.
      SetCheck(window, state, (state.check + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      SetCheck(window, state, BST_CHECKED);
      UncheckGroup(window);
      break;
    default:
      break;
  }
  // The parent hears last, so it reads the new check with BM_GETCHECK. It may destroy the button
  // in answer; ButtonProc keeps the state until the outer message returns.
  Notify(window, BN_CLICKED);
}

// An owner-drawn button is painted now, through its parent; the others are only invalidated and
// paint with the next WM_PAINT.
void FocusChanged(HWND window, const ButtonState& state) {
  if (TypeOf(window) == BS_OWNERDRAW)
    PaintOwnerDrawnFocus(window, state);
  else
    Redraw(window);
}

bool NotifiesDoubleClicks(HWND window) {
  DWORD type = TypeOf(window);
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == BS_OWNERDRAW || type == BS_USERBUTTON ||
         (StyleOf(window) & BS_NOTIFY);
}

// The right and bottom edges are outside: in a client area 80 wide, x = 79 is in and 80 is not.
// Coordinates are signed, as a captured mouse can be left of or above the button.
bool Inside(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  return x >= client.Left && x < client.Right && y >= client.Top && y < client.Bottom;
}

// Tells the dialog code what kind of button this is. UncheckGroup relies on the radio button flag
// in the answer.
LRESULT DialogCode(HWND window) {
  DWORD type = TypeOf(window);
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
  if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW || type == BS_PUSHBOX) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
  if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  return DLGC_BUTTON;
}

LRESULT Handle(HWND window, ButtonState& state, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCDESTROY:
      state.destroyed = true;
      SetWindowLongPtr(window, 0, 0);
      return DefWindowProc(window, message, wParam, lParam);
    case WM_PAINT: {
      // A DC in wParam is the caller's (a double-buffered parent class paints into its buffer).
      if (wParam) {
        PaintButton(window, state, reinterpret_cast<HDC>(wParam));
        return 0;
      }
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      PaintButton(window, state, dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintButton(window, state, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painting covers the client area
    case WM_NCHITTEST:
      // A group box lets clicks through to what it frames.
      if (TypeOf(window) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
      // The notification replaces the press: tracking stays false, so the release that follows
      // makes no click. For the other types the second press counts as an ordinary one, and two
      // quick clicks are two clicks.
      if (NotifiesDoubleClicks(window)) {
        Notify(window, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (TypeOf(window) == BS_GROUPBOX) return 0;
      // The mouse first, then the focus, as the platform's button does: when moving the focus
      // runs a loop of its own (a box saying the field left is not valid), that loop cancels the
      // press, and the button is not left holding a mouse whose button went up meanwhile.
      SetCapture(window);
      SetFocus(window);
      // SetFocus runs other windows' handlers, which may destroy this button or take the capture.
      // The state can still be read here because ButtonProc holds it while the message runs.
      if (state.destroyed || GetCapture() != window) return 0;
      state.tracking = true;
      SetPushed(window, state, true);
      return 0;
    case WM_MOUSEMOVE:
      // Dragging off the button lets it up and dragging back presses it again, as long as the
      // mouse is held.
      if (state.tracking) SetPushed(window, state, Inside(window, lParam));
      return 0;
    case WM_LBUTTONUP:
      if (!state.tracking) return 0;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED: with tracking still set,
      // that handler would clear the pushed state and the click would be lost.
      state.tracking = false;
      if (GetCapture() == window) ReleaseCapture();
      if (state.pushed && Inside(window, lParam)) {
        SetPushed(window, state, false);
        Click(window, state);
      } else {
        SetPushed(window, state, false);
      }
      return 0;
    case WM_CAPTURECHANGED:
      // The capture went elsewhere during a press, so the press is cancelled without a click.
      if (state.tracking) {
        state.tracking = false;
        SetPushed(window, state, false);
      }
      return 0;
    case WM_KEYDOWN:
      // Space does nothing while the mouse holds the button. Repeated key downs change nothing
      // further.
      if (wParam == VK_SPACE && TypeOf(window) != BS_GROUPBOX && !state.tracking) {
        state.spaceDown = true;
        SetPushed(window, state, true);
      }
      return 0;
    case WM_KEYUP:
      // A release counts only if the press came here too. If the pushed state was cleared in
      // between, as by a mouse press released outside the button, there is no click.
      if (wParam == VK_SPACE && state.spaceDown) {
        state.spaceDown = false;
        if (state.pushed) {
          SetPushed(window, state, false);
          Click(window, state);
        }
      }
      return 0;
    case WM_SETFOCUS:
      state.focused = true;
      FocusChanged(window, state);
      if (StyleOf(window) & BS_NOTIFY) Notify(window, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      state.focused = false;
      // Losing the focus with Space down cancels the press. The redraw is needed for owner-drawn
      // buttons, as FocusChanged has them draw only the focus change.
      if (state.spaceDown) {
        state.spaceDown = false;
        state.pushed = false;
        Redraw(window);
      }
      FocusChanged(window, state);
      if (StyleOf(window) & BS_NOTIFY) Notify(window, BN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      Redraw(window);
      return 0;
    case WM_SETTEXT: {
      LRESULT result = DefWindowProc(window, message, wParam, lParam);
      Redraw(window);
      return result;
    }
    case WM_SETFONT:
      // The handle is only kept for painting; the button never deletes it.
      state.font = reinterpret_cast<HFONT>(wParam);
      if (lParam) Redraw(window);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state.font);
    case WM_GETDLGCODE:
      return DialogCode(window);
    case BM_GETCHECK:
      return static_cast<LRESULT>(state.check);
    case BM_SETCHECK:
      SetCheck(window, state, wParam);
      return 0;
    case BM_GETSTATE:
      // The check takes the low two bits, so the parts do not overlap: checked, pushed and focused
      // gives 1 + 4 + 8 = 13.
      return static_cast<LRESULT>(state.check | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
      SetPushed(window, state, wParam != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD style = StyleOf(window);
      // Only the low word, with the button's own styles, is replaced: 0x50010001 set to
      // BS_PUSHBUTTON becomes 0x50010000, still a visible child with a tab stop.
      SetWindowLong(window, GWL_STYLE, static_cast<LONG>((style & 0xFFFF0000u) | LOWORD(wParam)));
      if (lParam) Redraw(window);
      return 0;
    }
    case BM_CLICK:
      // Clicks at once, without the pressed look, the capture or a change of focus.
      if (IsWindowEnabled(window) && TypeOf(window) != BS_GROUPBOX) Click(window, state);
      return 0;
    case BM_GETIMAGE:
      return wParam == state.imageType ? reinterpret_cast<LRESULT>(state.image) : 0;
    case BM_SETIMAGE: {
      if (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON) return 0;
      // The old image is handed back only when it is of the same type as the new one; otherwise
      // the answer is null. The button does not free either.
      HANDLE previous = state.imageType == wParam ? state.image : nullptr;
      state.image = reinterpret_cast<HANDLE>(lParam);
      state.imageType = static_cast<UINT>(wParam);
      Redraw(window);
      return reinterpret_cast<LRESULT>(previous);
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<ButtonState*>(GetWindowLongPtr(window, 0));
  if (!state) {
    // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no state and get the
    // default handling.
    if (message != WM_NCCREATE) return DefWindowProc(window, message, wParam, lParam);
    // Owned through the window's extra bytes until WM_NCDESTROY.
    SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(new ButtonState));
    return DefWindowProc(window, message, wParam, lParam);
  }
  // Messages nest. If the parent destroys the button on BN_CLICKED, WM_NCDESTROY runs at a count
  // of 2 and leaves 1, so the state survives; the click's own message then brings the count to 0
  // and deletes it.
  ++state->busy;
  LRESULT result = Handle(window, *state, message, wParam, lParam);
  if (--state->busy == 0 && state->destroyed) delete state;
  return result;
}

}  // namespace

void ButtonStart() {
  WNDCLASS c;
  // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would come, and so no BN_DOUBLECLICKED. CS_GLOBALCLASS
  // makes the class available to every module.
  c.style = CS_DBLCLKS | CS_GLOBALCLASS;
  c.lpfnWndProc = ButtonProc;
  // Room for the one pointer to the state, which ButtonProc keeps at offset 0.
  c.cbWndExtra = sizeof(void*);
  c.hCursor = LoadCursor(nullptr, IDC_ARROW);
  c.lpszClassName = kButtonClass;
  RegisterClass(&c);
}

void ButtonEnd() { UnregisterClass(kButtonClass, nullptr); }
