/*
 * Finds the clip editor's effect bars and letterbox lines on the screen and reads their state,
 * leaving the mouse to the caller. Bars are looked up by name on each call, while the dropped
 * lines are looked for among the thread's windows. FormVideoEdit must exist, and the name must be
 * that of one of its bars.
 */
#include "MonkeyEditor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ScreenPoints.h"
#include "app/AppWindows.h"
#include "app/VideoEdit.h"
#include "controls/ListBox.h"
#include "user/User.h"

namespace {

TWbTrackBar* EffectBar(const char* effect) {
  return dynamic_cast<TWbTrackBar*>(FormVideoEdit->FindComponent(("trb" + std::string(effect)).c_str()));
}

// The letterbox list's lines while they are dropped down; null when they are not.
HWND DroppedLetterboxLines() {
  if (!LetterboxDropped()) return nullptr;
  HWND found = nullptr;
  // The dropped lines are a top-level window of their own, not a child of the form, so they are
  // found by window class.
  EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM data) -> BOOL {
    char kind[32] = {};
    GetClassName(window, kind, sizeof kind);
    if (IsWindowVisible(window) && std::string(kind) == "ComboLBox") *reinterpret_cast<HWND*>(data) = window;
    return TRUE;
  }, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace

TBarDrag EffectBarDrag(const char* effect, double place) {
  TWbTrackBar* bar = EffectBar(effect);
  // Update paints only what is marked invalid, so the bar is invalidated first.
  bar->Invalidate();
  bar->Update();
  const TRect thumb = bar->GetThumbRect(), track = bar->GetTrackRect();
  const Integer y = (thumb.Top + thumb.Bottom) / 2;
  const Integer to = track.Left + static_cast<Integer>(std::lround(place * (track.Right - track.Left)));
  TBarDrag drag;
  drag.Min = bar->GetMin();
  drag.Max = bar->GetMax();
  // Pressed at its middle, the thumb's middle follows the pointer along the track.
  drag.From = ToScreen(bar, thumb.Left + (thumb.Right - thumb.Left) / 2, y);
  drag.To = ToScreen(bar, to, y);
  const Integer length = std::max<Integer>(1, track.Right - track.Left);
  const double at = double(to - track.Left) / length;
  // Worked from the whole pixel the pointer reaches, not from place. On a track from 100 to 300
  // with positions 0 to 400, place 0.25 ends at pixel 150: Position 100, Slack 3.
  drag.Position = std::clamp<Integer>(static_cast<Integer>(std::lround(at * (drag.Max - drag.Min) + drag.Min)), drag.Min,
                                      drag.Max);
  drag.Slack = 1 + (drag.Max - drag.Min + length - 1) / length;
  return drag;
}

Integer EffectBarPosition(const char* effect) { return EffectBar(effect)->GetPosition(); }

bool EffectBarSliding(const char* effect) {
  TWbTrackBar* bar = EffectBar(effect);
  // A bar without a window cannot hold the mouse, so its handle is asked for only once it has one.
  return bar->HandleAllocated() && GetCapture() == bar->GetHandle();
}

bool EffectBarFocused(const char* effect) { return FormVideoEdit->GetActiveControl() == EffectBar(effect); }

POINT LetterboxPoint() { return ControlPoint(FormVideoEdit->cbLetterBox); }

bool LetterboxDropped() { return FormVideoEdit->cbLetterBox->GetDroppedDown(); }

bool LetterboxLinePoint(int line, POINT* point) {
  const HWND lines = DroppedLetterboxLines();
  if (!lines) return false;
  RECT item{}, client{};
  GetClientRect(lines, &client);
  // The list answers LB_ERR, which is negative, for a line it does not have. A line partly
  // scrolled out of view is refused too.
  if (SendMessage(lines, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item)) < 0 ||
      item.Bottom <= item.Top || item.Top < client.Top || item.Bottom > client.Bottom)
    return false;
  POINT middle{(item.Left + item.Right) / 2, (item.Top + item.Bottom) / 2};
  ClientToScreen(lines, &middle);
  *point = middle;
  return true;
}

int LetterboxLine() { return FormVideoEdit->cbLetterBox->GetItemIndex(); }
