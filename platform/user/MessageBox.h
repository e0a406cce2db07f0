#pragma once
// Message boxes drawn by the window manager in the classic look: icon, wrapped text, a row of
// push buttons. The box is modal: its owner (or, for MB_TASKMODAL without one, every window of
// the thread) is disabled while the box's own loop runs; timers and other messages keep being
// dispatched. Keyboard: Enter presses the focused button, Esc cancels (when the box can be
// cancelled), Tab and the arrows move between buttons, a button's underlined letter (with or
// without Alt) presses it. The modal responder (user/ModalResponder.h) is asked once it shows.
//
// The box is an ordinary top-level window of the dialog class (WC_DIALOG), so a library above
// this one can give it another look by subclassing it (the skins do): its frame and caption are
// the non-client area; it asks its own window procedure for the rest, and draws the classic look
// wherever the answer is the default one:
//   WM_ERASEBKGND         the background (default: the face colour);
//   WM_CTLCOLORMSGBOX     wParam the DC, lParam the box: the text is drawn in the text colour the
//                         answer leaves in the DC (default: the window text colour);
//   WM_DRAWITEM           lParam a DRAWITEMSTRUCT (user/DrawItem.h) per button: ODT_BUTTON, CtlID
//                         the button's id, itemState ODS_SELECTED (pushed), ODS_FOCUS (focused,
//                         and so the default), ODS_HOTLIGHT (under the mouse), hDC with the box's
//                         font selected, rcItem, itemData the label (const char*, & before the
//                         mnemonic); TRUE when it was drawn.
// Its client area keeps the size of its content whatever frame it is given: the window grows or
// shrinks around it, keeping its centre. The box never leaves the work area: its text wraps
// (a word too long for a line, such as a long file name, breaks where it must), and a text taller
// than the work area allows ends in an ellipsis.

#include "rtl/Types.h"
#include "rtl/WinTypes.h"

// The class of the box's window.
constexpr const char* WC_DIALOG = "#32770";

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFMASK = 0x00000F00;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The id of the button chosen; 0 when the box could not be made, or when WM_QUIT ended its loop
// (WM_QUIT is posted again for the loops outside). A null or empty caption is replaced by the
// application's title: a box always says whose it is.
int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);
inline int MessageBoxA(HWND owner, const char* text, const char* caption, UINT flags) {
  return MessageBox(owner, text, caption, flags);
}

// The application's title, the caption of boxes shown without one. The framework's application
// object sets it with its own title; until then, or when set empty, it is the program file's name.
void SetApplicationTitle(const String& title);
String ApplicationTitle();

void MessageBoxEnd();
