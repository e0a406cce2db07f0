#pragma once
// Text an input method is composing (a Korean syllable while its letters are typed): the backend
// hands it on with InputComposition (user/InputEvents.h), in order with the keys. The window with
// the keys hears WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION (GCS_COMPSTR) each time the text
// changes, and WM_IME_ENDCOMPOSITION once it is committed or dropped; the committed text follows as
// typed characters (WM_CHAR), before the key that ended the composition. A window that leaves
// these messages to DefWindowProc gets the platform's composition window: the text underlined,
// in the window's font, over its caret, as the platform's input methods show it for programs that
// draw none themselves (every edit of the program does so).
//
// A composition belongs to the window it started in. Before a press of any mouse button on a
// window of the program, a change of the focus or of the active window (the program's own or the
// desktop's), it is committed there as it shows, at that window's caret: WM_IME_ENDCOMPOSITION,
// then the text as its WM_CHAR messages, sent at once; the desktop's input method forgets it
// (DisplayBackend::ForgetComposition). So a click never moves it, a command never reads a field
// without it, and the focus never takes it along to another window.

#include <string>

#include "rtl/WinTypes.h"

// The text being composed for `window`, UTF-8; "" when none is.
std::string ImeCompositionText(HWND window);

// Input contexts. Every window has the default one, until ImmAssociateContext gives it none: the
// input method is then off while the window has the keys (a control that takes no text); IACE_DEFAULT
// gives it the default back. ImmGetContext answers null for a window without one.
struct HIMC__;
using HIMC = HIMC__*;
constexpr DWORD IACE_DEFAULT = 0x0010;
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
HIMC ImmAssociateContext(HWND window, HIMC context);
BOOL ImmAssociateContextEx(HWND window, HIMC context, DWORD flags);
// NI_COMPOSITIONSTR with CPS_COMPLETE commits what is composed to its window, as it shows;
// CPS_CANCEL drops it. Both make the desktop's input method forget it.
constexpr DWORD NI_COMPOSITIONSTR = 0x0015;
constexpr DWORD CPS_COMPLETE = 0x0001;
constexpr DWORD CPS_CANCEL = 0x0004;
BOOL ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value);

// For the window manager: hands the composition on to the window with the keys ("" ends it), as
// input is routed; commits it before a press, a focus or an activation moves anything; the default
// handling of the WM_IME_ messages; the end of the user library.
void RouteComposition(const std::string& text);
void CompleteComposition();
void DefaultImeComposition(HWND window, UINT message, LPARAM lParam);
void ImeCompositionEnd();
