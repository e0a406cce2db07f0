#pragma once
// The program's icon, as the framework's application keeps it: the resource "MAINICON", shown on
// the caption of every form that has one. Loaded on first use at the big and the small icon
// sizes (each drawn for itself where the resource has it, rather than one scaled).

#include "rtl/WinTypes.h"

// Null when the program has no such resource.
HICON ApplicationIconHandle(bool Small);
// Unit end: frees the icons.
void AppIconEnd();
