#pragma once
// Timers and the time of day in milliseconds, on the window manager's clock (user/Clock.h).
// A timer posts nothing: WM_TIMER is made when the thread's queue has nothing else, at most one
// per timer, and the next one is due an interval after it was made.

#include "rtl/WinTypes.h"

using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// With a window: (window, id) names the timer, setting it again restarts it. Without one: a
// thread timer with a new id, which is answered. 0 on failure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
BOOL KillTimer(HWND window, UINT_PTR id);
// Holds a window timer back until what lies under the pointer may have changed: the pointer moved
// (or crossed into or out of a window of ours), or a window came, went, moved, showed, hid or
// changed place in z-order. The timer is then due one interval later and runs as before. A timer
// that only watches where the pointer is (a mouse-leave poll) thus costs no wake-up while the
// pointer rests. FALSE, and the timer runs on, when there is no such timer or the display would
// not tell of such a change now (the pointer is over another program's window). Setting the timer
// again ends the hold too.
BOOL ParkTimerUntilPointerChange(HWND window, UINT_PTR id);

DWORD GetTickCount();
ULONGLONG GetTickCount64();
DWORD timeGetTime();
void Sleep(DWORD milliseconds);
