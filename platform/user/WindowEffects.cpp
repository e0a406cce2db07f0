#include "user/WindowEffects.h"

#include "user/Backend.h"
#include "user/Clock.h"
#include "user/Painting.h"
#include "user/Timers.h"
#include "user/Window.h"
#include "user/WindowInternals.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"

namespace {

// A blend shows a new picture about every 10 ms.
constexpr DWORD kBlendFrame = 10;

// The native window at a part of its own opacity (255: as the program set it).
void SetBlendLevel(Window* w, BYTE level) {
  const bool layered = (w->exStyle & WS_EX_LAYERED) != 0;
  const BYTE own = layered && (w->layeredFlags & LWA_ALPHA_FLAG) ? w->layeredAlpha : 255;
  const COLORREF key = layered && (w->layeredFlags & LWA_COLORKEY_FLAG) ? w->layeredKey : 0xFFFFFFFF;
  CurrentDisplayBackend().SetNativeWindowLayering(w->handle, static_cast<BYTE>(own * level / 255), key,
                                                  layered && w->perPixelAlpha, (w->exStyle & WS_EX_TRANSPARENT) != 0);
}

// Fades a shown top-level window in or out over the time, then gives it back its own layering.
void Blend(HWND window, DWORD time, bool in) {
  const uint64_t start = CurrentClock().Now();
  for (;;) {
    Window* w = WindowFromHandle(window);
    if (!w || !w->nativeCreated) return;
    const uint64_t elapsed = CurrentClock().Now() - start;
    if (elapsed >= time) {
      NativeLayeringChanged(w);
      return;
    }
    const BYTE level = static_cast<BYTE>(elapsed * 255 / time);
    SetBlendLevel(w, in ? level : static_cast<BYTE>(255 - level));
    Sleep(kBlendFrame);
  }
}

}  // namespace

BOOL AnimateWindow(HWND window, DWORD time, DWORD flags) {
  if (!IsWindow(window)) return FALSE;
  bool visible = (GetWindowLong(window, GWL_STYLE) & WS_VISIBLE) != 0;
  // Only a top-level window blends: its native window carries the opacity. The other effects
  // show and hide at once.
  Window* w = WindowFromHandle(window);
  const bool blends = (flags & AW_BLEND) && time > 0 && w->IsTopLevel();
  if (flags & AW_HIDE) {
    if (!visible) return FALSE;
    if (blends) Blend(window, time, false);
    ShowWindow(window, SW_HIDE);
    if (Window* hidden = WindowFromHandle(window)) NativeLayeringChanged(hidden);
    return TRUE;
  }
  if (visible) return FALSE;
  if (blends && w->nativeCreated) SetBlendLevel(w, 0);
  ShowWindow(window, (flags & AW_ACTIVATE) ? SW_SHOW : SW_SHOWNA);
  if (blends)
    if (Window* shown = WindowFromHandle(window); shown && shown->nativeCreated) SetBlendLevel(shown, 0);
  UpdateWindow(window);
  if (blends) Blend(window, time, true);
  return TRUE;
}

BOOL MessageBeep(UINT) {
  CurrentDisplayBackend().Beep();
  return TRUE;
}
