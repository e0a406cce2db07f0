#pragma once
// Where the random driver of the program (ProgramMonkeyTest.cpp) finds the main window's profile
// list, the lines it drops down, and the folders of the folder browser. It only finds places and
// counts lines. Call on the program's thread; `main` is the main window.

#include <string>

#include "rtl/Component.h"
#include "rtl/WinTypes.h"

// The profile list: its lines, its button (which drops it down), whether it has the focus.
int ProfileLines(TComponent* main);
// The line whose text its box shows, which its list starts from when dropped down; -1 when the
// text typed over it is none of its lines.
int ProfileListLine(TComponent* main);
POINT ProfileListPoint(TComponent* main);
bool ProfileListFocused(TComponent* main);
// Its list dropped down: the lines in sight (false when it is not dropped down) and the middle of
// one of them (false when it is out of sight).
bool ProfileLinesInSight(TComponent* main, int* first, int* count);
bool ProfileLinePoint(TComponent* main, int line, POINT* point);

// The folder browser while it is up: the name of the folder its tree has selected ("" for none)
// and the middle of its OK button.
std::string BrowsedFolder();
POINT BrowserOkPoint();
