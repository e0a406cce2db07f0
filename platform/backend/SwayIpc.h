#pragma once
// What the program asks sway itself (internal to the backend). sway's window manager for X
// programs (the one in its Xwayland) takes no X request to activate a window (by default it only
// marks the window urgent) nor to raise it, and places a floating window itself: it centres each
// window it maps on the screen, and again each time the window asks to be moved or sized. A
// modal window clicked behind its owner then stayed behind for good, and a dialog opened over its
// owner came up in the middle of the screen (while the X server still had it where the program
// put it, so that its drop-down lists opened elsewhere). sway takes such requests through its own
// channel, the IPC socket that SWAYSOCK names (set for every program sway starts), as its own
// commands about the X window. Where no sway runs, each call does nothing and answers false.

#include <string>

// Runs a sway command ("focus", "move position 10 20") on the window of sway's Xwayland with
// this X window id; true when sway ran it.
bool AskSwayAbout(unsigned long xWindow, const std::string& command);
// Whether the program runs under sway (SWAYSOCK names a socket that answers); asked once.
bool SwayRuns();
