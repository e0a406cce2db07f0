// The caret's state and its blinking. Inverting twice gives back the pixels under it, so the
// caret can come and go without the window repainting.

#include "user/Caret.h"

#include "gdi/Blits.h"
#include "gdi/DeviceContexts.h"
#include "gdi/SysMetrics.h"
#include "user/Painting.h"
#include "user/Timers.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"

namespace {

// The blink timer's id on the caret's window: out of the range programs number their timers in.
constexpr UINT_PTR kBlinkTimerId = 0xCA7E7000;
constexpr UINT kDefaultBlinkTime = 530;

struct CaretState {
  HWND window = nullptr;
  HBITMAP bitmap = nullptr;
  int width = 0;
  int height = 0;
  POINT position;
  int hideCount = 0;
  // Must change together with every Invert, since the surface itself can't tell whether the caret
  // is drawn.
  bool on = false;           // its pixels are inverted right now
  bool pausedForPaint = false;
};

CaretState gCaret;
UINT gBlinkTime = kDefaultBlinkTime;

// Draws or erases alike, because XOR applied twice restores the pixels. It uses the present
// position and size and leaves gCaret.on to the caller.
void Invert() {
  HDC dc = GetDC(gCaret.window);
  if (!dc) return;
  HBITMAP shape = gCaret.bitmap;
  // The value 1 marks a grey caret and is no real bitmap, so it can't be selected into a DC and
  // takes the solid path.
  if (shape && shape != reinterpret_cast<HBITMAP>(1)) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, shape);
    BitBlt(dc, gCaret.position.X, gCaret.position.Y, gCaret.width, gCaret.height, source, 0, 0, SRCINVERT);
    SelectObject(source, old);
    DeleteDC(source);
  } else {
    PatBlt(dc, gCaret.position.X, gCaret.position.Y, gCaret.width, gCaret.height, DSTINVERT);
  }
  ReleaseDC(gCaret.window, dc);
}

// Has to run before the position, size or window changes: erasing works only with the geometry the
// caret was drawn with.
void TurnOff() {
  if (!gCaret.on) return;
  Invert();
  gCaret.on = false;
}

void BlinkTick(HWND, UINT, UINT_PTR, DWORD) {
  if (!gCaret.window || gCaret.hideCount > 0 || gCaret.pausedForPaint) return;
  Invert();
  gCaret.on = !gCaret.on;
}

// Shows the caret at once and starts the blink over, as after a move or ShowCaret.
void TurnOnAndRestartBlink() {
  if (gCaret.hideCount > 0 || !gCaret.window) return;
  // Inverting a caret that is already on would erase it.
  if (!gCaret.on) {
    Invert();
    gCaret.on = true;
  }
  // Setting a timer under the same id replaces the running one, so the caret stays lit for a full
  // interval after each move.
  SetTimer(gCaret.window, kBlinkTimerId, gBlinkTime, BlinkTick);
}

bool Owns(HWND window) { return gCaret.window && (window == nullptr || window == gCaret.window); }

}  // namespace

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height) {
  if (!IsWindow(window)) return FALSE;
  // The old caret goes first, even when the bitmap then proves unreadable and the call fails.
  DestroyCaret();
  if (bitmap && bitmap != reinterpret_cast<HBITMAP>(1)) {
    BITMAP info;
    if (!GetObject(bitmap, sizeof info, &info)) return FALSE;
    width = info.bmWidth;
    height = info.bmHeight;
  }
  gCaret.window = window;
  gCaret.bitmap = bitmap;
  gCaret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  gCaret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  gCaret.position = {0, 0};
  // One ShowCaret brings this to 0 and makes the new caret visible.
  gCaret.hideCount = 1;
  gCaret.on = false;
  gCaret.pausedForPaint = false;
  return TRUE;
}

BOOL DestroyCaret() {
  if (!gCaret.window) return FALSE;
  // When the window is already gone there are no pixels to restore and no timer to stop, so only
  // the state is cleared.
  if (IsWindow(gCaret.window)) {
    TurnOff();
    KillTimer(gCaret.window, kBlinkTimerId);
  }
  gCaret = CaretState();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!gCaret.window) return FALSE;
  if (gCaret.position.X == x && gCaret.position.Y == y) return TRUE;
  TurnOff();
  gCaret.position = {x, y};
  // Does nothing while the caret is hidden; the new position then takes effect at the ShowCaret
  // that reveals it.
  TurnOnAndRestartBlink();
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  if (!point || !gCaret.window) return FALSE;
  *point = gCaret.position;
  return TRUE;
}

BOOL GetCaretScreenRect(HWND* window, RECT* screen) {
  if (!window || !screen || !gCaret.window) return FALSE;
  POINT at = gCaret.position;
  if (!ClientToScreen(gCaret.window, &at)) return FALSE;
  *window = gCaret.window;
  *screen = {at.X, at.Y, at.X + gCaret.width, at.Y + gCaret.height};
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  if (!Owns(window) || gCaret.hideCount == 0) return FALSE;
  // Hides nest: after two HideCaret calls the count goes 2, 1, 0, and only the second ShowCaret
  // draws.
  if (--gCaret.hideCount == 0) TurnOnAndRestartBlink();
  return TRUE;
}

BOOL HideCaret(HWND window) {
  if (!Owns(window)) return FALSE;
  // Only the step from 0 to 1 touches the pixels and the timer; further hides just count.
  if (gCaret.hideCount++ == 0) {
    TurnOff();
    KillTimer(gCaret.window, kBlinkTimerId);
  }
  return TRUE;
}

UINT GetCaretBlinkTime() { return gBlinkTime; }

BOOL SetCaretBlinkTime(UINT milliseconds) {
  if (milliseconds == 0) return FALSE;
  gBlinkTime = milliseconds;
  // A visible caret takes the new interval at once; a hidden one picks it up when shown.
  if (gCaret.window && gCaret.hideCount == 0) SetTimer(gCaret.window, kBlinkTimerId, gBlinkTime, BlinkTick);
  return TRUE;
}

void CaretPaintBegins(HWND window) {
  if (!gCaret.window || window != gCaret.window || gCaret.pausedForPaint) return;
  // Remembers whether the caret was lit, so that a paint falling in the dark half of the blink
  // doesn't light it afterwards.
  gCaret.pausedForPaint = gCaret.on;
  TurnOff();
}

void CaretPaintEnds(HWND window) {
  if (window != gCaret.window || !gCaret.pausedForPaint) return;
  gCaret.pausedForPaint = false;
  // A HideCaret during the paint leaves the caret off here.
  if (gCaret.hideCount == 0) {
    Invert();
    gCaret.on = true;
  }
}

// Resets the state without drawing or calling anything on the window.
void CaretEnd() { gCaret = CaretState(); gBlinkTime = kDefaultBlinkTime; }
