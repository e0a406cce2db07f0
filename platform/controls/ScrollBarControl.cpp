// The SCROLLBAR window class: a bar filling the client area (SBS_VERT or SBS_HORZ) that sends
// WM_VSCROLL/WM_HSCROLL to its parent, or a size box (SBS_SIZEBOX, SBS_SIZEGRIP).

#include <strings.h>

#include <memory>

#include "controls/ScrollBarState.h"
#include "gdi/Gdi.h"
#include "user/Cursors.h"
#include "controls/WindowStyle.h"
#include "user/User.h"

namespace {

constexpr char kScrollBarClass[] = "ScrollBar";

// The window's extra bytes at offset 0 hold the only pointer to its values. It is null before
// WM_NCCREATE and after WM_NCDESTROY, and it means something only for windows of this class.
ScrollBarValues* StateOf(HWND window) {
  return reinterpret_cast<ScrollBarValues*>(GetWindowLongPtr(window, 0));
}


bool IsSizeBox(HWND window) { return (StyleOf(window) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0; }

// Shared by WM_PAINT and WM_PRINTCLIENT, so it draws only to the dc it is given. The layout is
// computed afresh each time from the client area and values, so no stored geometry can go stale.
void Paint(HWND window, HDC dc) {
  ScrollBarValues* values = StateOf(window);
  RECT client;
  GetClientRect(window, &client);
  if (IsSizeBox(window)) {
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (StyleOf(window) & SBS_SIZEGRIP) DrawFrameControl(dc, &client, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    return;
  }
  HWND parent = GetParent(window);
  // The parent may choose the trough brush. A bar without a parent asks itself, and the message
  // then ends in DefWindowProc.
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessage(parent ? parent : window, WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  // The default answer is the plain scroll bar colour; the classic trough is checkered.
  if (brush == GetSysColorBrush(COLOR_SCROLLBAR)) brush = nullptr;
  bool enabled = IsWindowEnabled(window) != FALSE;
  bool vertical = (StyleOf(window) & SBS_VERT) != 0;
  DrawScrollBar(dc, LayoutScrollBar(client, vertical, *values, enabled), *values, enabled, brush);
}

void Redraw(HWND window, bool redraw) {
  if (redraw) InvalidateRect(window, nullptr, FALSE);
}

// Turns a key into the same messages a click would send. Arrow keys across the bar's axis are
// ignored, while the page, Home and End keys work for both directions. The position is not changed
// here: the parent has to answer the code by setting it. SB_ENDSCROLL follows so that a key press
// ends like a mouse press.
LRESULT KeyDown(HWND window, WPARAM key) {
  bool vertical = ControlScrollBarVertical(window);
  WORD code;
  switch (key) {
    case VK_UP: if (!vertical) return 0; code = SB_LINEUP; break;
    case VK_DOWN: if (!vertical) return 0; code = SB_LINEDOWN; break;
    case VK_LEFT: if (vertical) return 0; code = SB_LINELEFT; break;
    case VK_RIGHT: if (vertical) return 0; code = SB_LINERIGHT; break;
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_END: code = SB_BOTTOM; break;
    default: return 0;
  }
  SendScrollCode({window, SB_CTL}, code, 0);
  SendScrollCode({window, SB_CTL}, SB_ENDSCROLL, 0);
  return 0;
}

LRESULT ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ScrollBarValues* values = StateOf(window);
  // Messages can arrive before the values exist and after they are freed; the cases below use them
  // without a check.
  if (!values && message != WM_NCCREATE) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_NCCREATE: {
      auto state = std::make_unique<ScrollBarValues>();
      state->max = 0;  // a control starts with an empty range
      // From here the window owns the values, until WM_NCDESTROY deletes them.
      SetWindowLongPtr(window, 0, reinterpret_cast<LONG_PTR>(state.release()));
      return DefWindowProc(window, message, wParam, lParam);
    }
    case WM_NCDESTROY:
      // Clearing the slot before the delete lets any later StateOf see null instead of a freed
      // pointer.
      SetWindowLongPtr(window, 0, 0);
      delete values;
      return DefWindowProc(window, message, wParam, lParam);
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      Paint(window, dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(window, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is done, since Paint fills the client area itself and a separate
      // erase would flicker.
      return 1;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick clicks arrives as a double click. It
    // has to count as a press too, or fast clicking on an arrow would lose every other step.
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Both the tracking loop and the sizing command take screen coordinates.
      ClientToScreen(window, &p);
      if (StyleOf(window) & SBS_SIZEGRIP) {
        HWND root = GetAncestor(window, GA_ROOT);
        // Sizing the top-level window by its bottom-right corner.
        if (root && root != window) {
          // The low digit of the command names the edge to size: 17 - 10 + 1 = 8, the bottom-right
          // corner, making 0xF008.
          SendMessage(root, WM_SYSCOMMAND, SC_SIZE + (HTBOTTOMRIGHT - HTLEFT + 1),
                      MAKELPARAM(static_cast<WORD>(p.X), static_cast<WORD>(p.Y)));
        }
        return 0;
      }
      if (!IsSizeBox(window)) TrackScrollBar({window, SB_CTL}, p);
      return 0;
    }
    case WM_KEYDOWN:
      return KeyDown(window, wParam);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case SBM_SETPOS: {
      // Read before Apply, because the message answers with the old position.
      int previous = values->pos;
      SCROLLINFO info;
      info.fMask = SIF_POS;
      info.nPos = static_cast<int>(wParam);
      values->Apply(info);
      Redraw(window, lParam != 0);
      return previous;
    }
    case SBM_GETPOS:
      return values->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      // A new range can push the position to another value through the clamping, so the old one is
      // saved first.
      int previous = values->pos;
      SCROLLINFO info;
      info.fMask = SIF_RANGE;
      info.nMin = static_cast<int>(wParam);
      info.nMax = static_cast<int>(lParam);
      values->Apply(info);
      Redraw(window, message == SBM_SETRANGEREDRAW);
      return previous;
    }
    case SBM_GETRANGE:
      if (wParam) *reinterpret_cast<int*>(wParam) = values->min;
      if (lParam) *reinterpret_cast<int*>(lParam) = values->max;
      return 0;
    case SBM_ENABLE_ARROWS: {
      UINT arrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
      // FALSE tells the caller that nothing changed, and the repaint is spared.
      if (arrows == values->disabledArrows) return FALSE;
      values->disabledArrows = arrows;
      InvalidateRect(window, nullptr, FALSE);
      return TRUE;
    }
    case SBM_SETSCROLLINFO: {
      auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (!info) return values->pos;
      int pos = values->Apply(*info);
      Redraw(window, wParam != 0);
      return pos;
    }
    case SBM_GETSCROLLINFO: {
      auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
      // A mask without any known field is refused.
      if (!info || !(info->fMask & SIF_ALL)) return FALSE;
      values->Fill(*info);
      return TRUE;
    }
    case SBM_GETSCROLLBARINFO: {
      auto* info = reinterpret_cast<SCROLLBARINFO*>(lParam);
      ScrollBarGeometry g;
      // The order matters: the null test protects the read of cbSize, and the size must match
      // before anything is written to the record.
      if (!info || info->cbSize != sizeof(SCROLLBARINFO) || !ScrollBarScreenGeometry({window, SB_CTL}, &g)) return FALSE;
      FillScrollBarInfo(g, *values, IsWindowEnabled(window) != FALSE, info);
      // Element 0 describes the bar as a whole; the others follow the order of ScrollBarPart.
      if (!IsWindowVisible(window)) info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
      return TRUE;
    }
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

// Lets other code reach the values from a bare window handle. The class check must come before
// StateOf, because another class may keep anything in its extra bytes. Sixteen characters are
// enough: a longer name is cut to 15, which can't equal the nine of "ScrollBar".
ScrollBarValues* ControlScrollBarValues(HWND control) {
  char name[16];
  if (!IsWindow(control) || !GetClassName(control, name, sizeof name) || strcasecmp(name, kScrollBarClass) != 0) return nullptr;
  return StateOf(control);
}

bool ControlScrollBarVertical(HWND control) { return (StyleOf(control) & SBS_VERT) != 0; }

void RegisterScrollBarClass() {
  WNDCLASS c;
  c.style = CS_DBLCLKS | CS_GLOBALCLASS;
  c.lpfnWndProc = ScrollBarProc;
  // Room for the pointer that StateOf reads; without it there is no slot at offset 0.
  c.cbWndExtra = sizeof(void*);
  c.hCursor = LoadCursor(nullptr, IDC_ARROW);
  c.lpszClassName = kScrollBarClass;
  RegisterClass(&c);
}

void UnregisterScrollBarClass() { UnregisterClass(kScrollBarClass, nullptr); }
