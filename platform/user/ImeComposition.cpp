#include "user/ImeComposition.h"

#include <algorithm>
#include <utility>

#include "gdi/DeviceContexts.h"
#include "gdi/Drawing.h"
#include "gdi/GdiTypes.h"
#include "gdi/SysColors.h"
#include "gdi/Text.h"
#include "user/Backend.h"
#include "user/Caret.h"
#include "user/Focus.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "user/Painting.h"
#include "user/Window.h"
#include "user/WindowClasses.h"
#include "user/WindowPos.h"
#include "user/WindowStyles.h"
#include "user/WindowTree.h"

namespace {

constexpr const char* kCompositionClass = "IME";

struct Composition {
  HWND window = nullptr;  // the window composing; null while nothing is
  std::string text;
  // The platform's composition window and the font it draws in (the composing window's).
  HWND shown = nullptr;
  HFONT font = nullptr;
  bool classRegistered = false;
};

Composition gComposition;

LRESULT CompositionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
      HGDIOBJ old = SelectObject(dc, gComposition.font ? gComposition.font : GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      const std::string& text = gComposition.text;
      TextOut(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
      // Underlined, as the text of a composition is drawn on the desktops the program runs on.
      const RECT underline{0, client.Bottom - 1, client.Right, client.Bottom};
      FillRect(dc, &underline, GetSysColorBrush(COLOR_WINDOWTEXT));
      SelectObject(dc, old);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST: return HTTRANSPARENT;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

// The composition window over the caret of `window` (its client area's corner where it has none),
// as large as the text with its underline.
void ShowCompositionWindow(HWND window) {
  Composition& c = gComposition;
  if (!c.classRegistered) {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = CompositionProc;
    windowClass.lpszClassName = kCompositionClass;
    c.classRegistered = RegisterClass(&windowClass) != 0;
  }
  const HWND owner = GetAncestor(window, GA_ROOT);
  if (c.shown && (!IsWindow(c.shown) || GetWindow(c.shown, GW_OWNER) != owner)) {
    DestroyWindow(std::exchange(c.shown, nullptr));
  }
  if (!c.shown) {
    c.shown = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kCompositionClass, "", WS_POPUP, 0,
                             0, 1, 1, owner, nullptr, nullptr, nullptr);
    if (!c.shown) return;
  }
  c.font = reinterpret_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, c.font ? c.font : GetStockObject(DEFAULT_GUI_FONT));
  SIZE extent{};
  GetTextExtentPoint32(screen, c.text.c_str(), static_cast<int>(c.text.size()), &extent);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  HWND caretWindow = nullptr;
  RECT caret;
  if (!GetCaretScreenRect(&caretWindow, &caret) || caretWindow != window) {
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    caret = {corner.X, corner.Y, corner.X, corner.Y + extent.cy};
  }
  const int height = std::max<int>(extent.cy, caret.Height()) + 1;
  SetWindowPos(c.shown, HWND_TOPMOST, caret.Left, caret.Top, std::max<int>(extent.cx, 1), height,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(c.shown, nullptr, TRUE);
}

// The context every window has until it is given none: a handle of its own that names nothing.
HIMC DefaultContext() {
  static char context;
  return reinterpret_cast<HIMC>(&context);
}

// Ends the composition in the window composing it, its text committed there as it shows or
// dropped; the input method forgets it.
void EndComposition(bool commit) {
  Composition& c = gComposition;
  if (!c.window) return;
  const HWND window = std::exchange(c.window, nullptr);
  const std::string text = std::exchange(c.text, std::string());
  CurrentDisplayBackend().ForgetComposition();
  // Also under a window that keeps WM_IME_ENDCOMPOSITION from DefWindowProc.
  if (c.shown && IsWindow(c.shown)) ShowWindow(c.shown, SW_HIDE);
  if (!IsWindow(window)) return;
  SendMessage(window, WM_IME_ENDCOMPOSITION, 0, 0);
  if (!commit) return;
  // One WM_CHAR a byte, as TranslateMessage gives typed text.
  for (const char byte : text) {
    if (!IsWindow(window)) return;
    SendMessage(window, WM_CHAR, static_cast<unsigned char>(byte), 1);
  }
}

}  // namespace

std::string ImeCompositionText(HWND window) {
  return window && window == gComposition.window ? gComposition.text : std::string();
}

HIMC ImmGetContext(HWND window) {
  const Window* w = WindowFromHandle(window);
  return w && !w->noInputContext ? DefaultContext() : nullptr;
}

BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }

HIMC ImmAssociateContext(HWND window, HIMC context) {
  Window* w = WindowFromHandle(window);
  if (!w) return nullptr;
  const HIMC old = w->noInputContext ? nullptr : DefaultContext();
  w->noInputContext = context == nullptr;
  // A window that takes no composition any more ends the one it has.
  if (!context && gComposition.window == window) EndComposition(false);
  return old;
}

BOOL ImmAssociateContextEx(HWND window, HIMC context, DWORD flags) {
  if (!WindowFromHandle(window)) return FALSE;
  ImmAssociateContext(window, (flags & IACE_DEFAULT) ? DefaultContext() : context);
  return TRUE;
}

BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD) {
  if (!context || action != NI_COMPOSITIONSTR || (index != CPS_COMPLETE && index != CPS_CANCEL)) return FALSE;
  EndComposition(index == CPS_COMPLETE);
  return TRUE;
}

void CompleteComposition() { EndComposition(true); }

void RouteComposition(const std::string& text) {
  Composition& c = gComposition;
  HWND target = GetFocus();
  if (!target) target = GetActiveWindow();
  // The keys moved to another window while something was composed: that window's ends there.
  if (c.window && c.window != target) {
    const HWND old = std::exchange(c.window, nullptr);
    c.text.clear();
    if (IsWindow(old)) SendMessage(old, WM_IME_ENDCOMPOSITION, 0, 0);
  }
  if (!target) return;
  // A window the input method is off for takes no composition.
  if (!ImmGetContext(target)) return;
  if (text.empty()) {
    if (!c.window) return;
    c.window = nullptr;
    c.text.clear();
    SendMessage(target, WM_IME_ENDCOMPOSITION, 0, 0);
    return;
  }
  c.text = text;
  if (!c.window) {
    c.window = target;
    SendMessage(target, WM_IME_STARTCOMPOSITION, 0, 0);
  }
  SendMessage(target, WM_IME_COMPOSITION, 0, GCS_COMPSTR);
}

void DefaultImeComposition(HWND window, UINT message, LPARAM lParam) {
  Composition& c = gComposition;
  if (message == WM_IME_COMPOSITION && (lParam & GCS_COMPSTR) && window == c.window) {
    ShowCompositionWindow(window);
  } else if (message == WM_IME_ENDCOMPOSITION && c.shown && IsWindow(c.shown)) {
    ShowWindow(c.shown, SW_HIDE);
  }
}

void ImeCompositionEnd() {
  Composition& c = gComposition;
  if (c.shown && IsWindow(c.shown)) DestroyWindow(c.shown);
  if (c.classRegistered) UnregisterClass(kCompositionClass, nullptr);
  c = Composition();
}
