#pragma once
// Where the random driver of the program (ProgramMonkeyTest.cpp) finds the main window's profile
// list, the lines it drops down, and the folders of the folder browser. It only finds places and
// counts lines. Call on the program's thread; `main` is the main window.

#include <string>

#include "rtl/Component.h"
#include "rtl/WinTypes.h"

// The profile list: its lines, its button (which drops it down), whether it has the focus.
int ProfileLines(TComponent* main);
POINT ProfileListPoint(TComponent* main);
bool ProfileListFocused(TComponent* main);
// Its list dropped down: the lines in sight (false when it is not dropped down) and the middle of
// one of them (false when it is out of sight).
bool ProfileLinesInSight(TComponent* main, int* first, int* count);
bool ProfileLinePoint(TComponent* main, int line, POINT* point);
// The line its list, dropped down, stands on (which its keys step from): the one its box names,
// or starts to name when text was typed over it; -1 for none, or when it is not dropped down.
int ProfileDroppedLine(TComponent* main);

// The folder browser while it is up: the name of the folder its tree has selected ("" for none)
// and the middle of its OK button.
std::string BrowsedFolder();
POINT BrowserOkPoint();
