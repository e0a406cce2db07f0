#pragma once
// The end of the program that nobody is asked about. A close may be refused (a window asks
// whether to cancel a conversion first); a signal (the desktop's logout, a terminal that went
// away, kill) cannot answer a question, so this end is told, not asked. The cause is written to
// the program's log at once; every top-level window of the thread is posted WM_ENDSESSION
// (wParam TRUE), so that each stops what it is doing without asking anything, and WM_QUIT after
// them ends every loop, modal ones included (a box that is up ends answering 0). The program's
// loop then ends as after a close, and what the program keeps at its end is kept.

#include "rtl/Types.h"

void EndSession(const String& Cause);
