#pragma once
// Files dropped on a window from the desktop (a file manager's drag), handed over as the shell
// hands them: a window that takes files (DragAcceptFiles) is posted WM_DROPFILES with a drop,
// from which it reads the files' full paths and where they were dropped, and which it frees.
// A drop goes to the window under the point that takes files, or to its nearest ancestor that
// does; one on a dialog that takes none goes to the window the dialog stands over. A window that
// is disabled there (a modal window stands over it) is given the drop once it is enabled again:
// the files wait for the dialog to close, and the program's log says so.

#include <vector>

#include "rtl/Types.h"
#include "rtl/WinTypes.h"

struct HDROP__;
using HDROP = HDROP__*;

// wParam: the HDROP, the receiver's to free with DragFinish.
constexpr UINT WM_DROPFILES = 0x0233;

// Whether the window takes dropped files (WS_EX_ACCEPTFILES).
void DragAcceptFiles(HWND window, BOOL accept);

// With index 0xFFFFFFFF, how many files the drop holds. Else the length of that file's path
// (without the terminating zero) when buffer is null, or the path copied into buffer (size bytes,
// cut to fit, always terminated) and the number of bytes copied; 0 for an index past the end or
// a handle that is no drop.
UINT DragQueryFile(HDROP drop, UINT index, char* buffer, UINT size);
inline UINT DragQueryFileA(HDROP d, UINT i, char* b, UINT s) { return DragQueryFile(d, i, b, s); }
// Every path of the drop, in order, read in one pass (DragQueryFile reads the drop anew at each
// call: asked for each of a drop's files in turn, it costs the square of the drop's size); none
// for a handle that is no drop.
std::vector<String> DragQueryFiles(HDROP drop);
// Where the drop was, in the receiving window's client coordinates; TRUE when inside its client
// area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
// Frees the drop.
void DragFinish(HDROP drop);

// For display backends: the desktop dropped `paths` (full paths) at screenPoint. Posts
// WM_DROPFILES to the window that takes them there, or holds it for that window while it is
// disabled; false, and nothing posted or held, when none takes them.
bool DropFilesAt(POINT screenPoint, const std::vector<String>& paths);
// For the window manager, when a window is enabled: posts the drops held for the windows that
// are enabled now, and forgets those of windows that are gone.
void PostHeldDrops();
