// A press on a skinned form's own scroll bar, followed until the button is let go: the skinned bar
// lies where the skin's margins put it, so it is tracked by its own geometry.

#include "controls/ScrollBars.h"
#include "toolkit/skins/qzSkinsForm.h"
#include "user/User.h"

namespace {

// Follows one press on a form's own scroll bar from button down to release in a message loop of
// its own. The pressed part and drag position live in the form's non-client info, which the frame
// painter reads, so each change there is followed by a redraw. Arrows and page areas send a scroll
// message at once and then on a timer; the thumb sends positions worked out from the mouse. Mouse
// capture keeps the loop alive, and losing it ends the tracking.
constexpr UINT_PTR kSkinScrollRepeatTimer = 0xFFF9;
constexpr UINT kSkinScrollRepeatInterval = 50;

WORD SkinScrollCodeOf(TkvScrollBarPart Part) {
  switch (Part) {
    case sbpLineUp: return SB_LINEUP;
    case sbpLineDown: return SB_LINEDOWN;
    case sbpPageUp: return SB_PAGEUP;
    default: return SB_PAGEDOWN;
  }
}

}  // namespace

void TqzSkinFormController::TrackScrollBar(Integer Bar, TkvScrollBarPart Part, const TPoint& P) {
  HWND window = Handle();
  TqzSkinFormNonClientAreaInfo* info = FNonClientInfo.get();
  const UINT message = Bar == 0 ? WM_HSCROLL : WM_VSCROLL;
  const bool thumb = Part == sbpThumbnail;
  const auto along = [Bar](const TPoint& Q) { return Bar == 0 ? Q.X : Q.Y; };
  const TRect& thumbRect = info->ScrollPartRect(Bar, sbpThumbnail);
  // Distance from the thumb's leading edge to the press, kept so that the thumb does not jump
  // under the mouse.
  const Integer grab = along(P) - (Bar == 0 ? thumbRect.Left : thumbRect.Top);
  const auto send = [&](WORD Code, Integer Pos) {
    SendMessage(window, message, MAKEWPARAM(Code, static_cast<WORD>(Pos)), 0);
  };
  const auto redraw = [&] {
    Recalculate();
    PaintFrame();
  };
  Integer trackPos = GetScrollPos(window, Bar == 0 ? SB_HORZ : SB_VERT);
  bool over = true;
  TPoint cursor = P;
  SetCapture(window);
  StopMouseLeaveWatch(this);
  info->SetHotScrollPart(Bar, sbpNone);
  info->SetPressedScrollPart(Bar, Part);
  if (!thumb) send(SkinScrollCodeOf(Part), 0);
  redraw();
  // The first wait is longer than the repeats: with a double-click time of 500 ms it is 400 ms.
  // Setting the same timer id again on the first tick shortens it to 50 ms.
  SetTimer(window, kSkinScrollRepeatTimer, GetDoubleClickTime() * 4 / 5, nullptr);
  MSG msg;
  for (;;) {
    // The quit message is posted again so that the outer message loop also sees it.
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Checked after each wait, because handlers run by the last pass may have destroyed the window
    // or taken the capture.
    if (!IsWindow(window) || Destroyed() || GetCapture() != window) break;
    if (msg.message == WM_TIMER && msg.hwnd == window && msg.wParam == kSkinScrollRepeatTimer) {
      SetTimer(window, kSkinScrollRepeatTimer, kSkinScrollRepeatInterval, nullptr);
      // A page area repeats only while the thumb has not reached the mouse.
      Integer bar = Bar;
      if (!thumb && over && info->ScrollPartAt(cursor, bar) == Part && bar == Bar) {
        send(SkinScrollCodeOf(Part), 0);
        redraw();
      }
      continue;
    }
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      RECT r{};
      GetWindowRect(window, &r);
      // Screen to window coordinates, since the bar lies outside the client area.
      cursor = TPoint{msg.pt.X - r.Left, msg.pt.Y - r.Top};
      if (thumb) {
        // With the bar's top at 40, the thumb's at 70 and a press at 75, grab is 5; the mouse at
        // 95 then gives 95 - 5 - 40 = 50, the thumb's offset along the bar.
        const Integer pos = info->ScrollPosFromThumb(Bar, along(cursor) - grab -
                                                              (Bar == 0 ? info->ScrollBarRect(Bar).Left
                                                                        : info->ScrollBarRect(Bar).Top));
        if (msg.message == WM_LBUTTONUP) {
          send(SB_THUMBPOSITION, trackPos);
          break;
        }
        if (pos != trackPos) {
          trackPos = pos;
          info->SetScrollTrackPos(Bar, pos);
          send(SB_THUMBTRACK, pos);
          redraw();
        }
      } else {
        if (msg.message == WM_LBUTTONUP) break;
        Integer bar = Bar;
        const bool nowOver = info->ScrollPartAt(cursor, bar) == Part && bar == Bar;
        // Leaving the part lifts its pressed look and pauses the repeat; coming back resumes both.
        if (nowOver != over) {
          over = nowOver;
          info->SetPressedScrollPart(Bar, over ? Part : sbpNone);
          redraw();
        }
      }
      continue;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (!IsWindow(window) || Destroyed()) return;
  KillTimer(window, kSkinScrollRepeatTimer);
  if (GetCapture() == window) ReleaseCapture();
  info->SetPressedScrollPart(Bar, sbpNone);
  info->SetScrollTrackPos(Bar, -1);
  send(SB_ENDSCROLL, 0);
  redraw();
}
