#pragma once
// Every library's units, started in their defined order (the forms' classes, skins, colour schemes
// and editors registered before any window is made) and ended in reverse. The program and its
// tests start the same set, so a window behaves alike in both.

#include "rtl/WinTypes.h"

// The program's largest window of fixed size, caption and frame included: the main window (the
// clip editor, the largest dialog, is smaller each way). The desktop's scale is lowered until it
// fits the screen's work area (SetLargestWindow, backend/BackendStart.h).
constexpr SIZE kProgramLargestWindow{747, 461};

void ProgramUnitsStart();
void ProgramUnitsEnd();
