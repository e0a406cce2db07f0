#pragma once
// The program's start and end: the product globals, the conversion core's services (with the
// handler of every exception no window handles) and the windows, each made once, in order.

#include <vector>

#include "rtl/Types.h"

// Everything after the product globals up to the message loop: the services, the exception
// handler and the windows. False when the start failed: the reason has been shown in one box,
// the application told to end and nothing written back to the settings. Settings that cannot be
// kept do not fail it: the program starts on its defaults and a box says where and why. From
// here on every end of the program is written to the run's log (user/ProgramEnd.h).
// The message loop shows the main window once the start is done. Files named (the command line's:
// paths, relative to the current folder, or file addresses) are added last, as dropped files are,
// over the main window shown.
bool StartConverter(const std::vector<String>& Files = {});
// After the main window closed: the profile and the folders are written back to configure.ini
// (once per run, through the end's keeper, user/ProgramEnd.h), the services go, then the windows.
void EndConverter();

// The product globals, the start with the names of the command line (each a file or a folder,
// its options read: app/CommandLine.h), the message loop and the end; the process's exit code.
int RunConverter(const std::vector<String>& Names);
