#pragma once
// What the program asks sway itself (internal to the backend). sway's window manager for X
// programs (the one in its Xwayland) takes no X request to activate a window (by default it only
// marks the window urgent) nor to raise it, and places a floating window itself: it centres each
// window it maps on the screen, and again each time the window asks to be moved or sized. A
// modal window clicked behind its owner then stayed behind for good, and a dialog opened over its
// owner came up in the middle of the screen (while the X server still had it where the program
// put it, so that its drop-down lists opened elsewhere). sway takes such requests through its own
// channel, its IPC socket, as its own commands about the X window. Where no sway runs, each call
// does nothing and answers Unreached.

#include <string>
#include <vector>

// What sway made of a command: ran it, knows of no such window (yet: it knows of a window only
// once Xwayland has given it a picture), refused it otherwise, or cannot be reached.
enum class SwayAnswer { Done, NoSuchWindow, Refused, Unreached };
// Runs sway commands ("focus", "move position 10 20, focus") on the window of sway's Xwayland
// with this X window id.
SwayAnswer AskSwayAbout(unsigned long xWindow, const std::string& command);
// Has sway focus these windows of its Xwayland in turn, in one go: each is raised over the ones
// before it, the last keeps the keys.
SwayAnswer FocusUnderSway(const std::vector<unsigned long>& bottomFirst);
// Whether the program runs under sway, whose socket the other calls use from then on: the one
// SWAYSOCK names (set for every program sway starts), or else, for a program started from
// elsewhere (a shell sway did not start), the one sway opened for itself when sway is the process
// that runs the X display's window manager (`windowManagerProcess`, 0 when unknown).
bool ReachSway(int windowManagerProcess);
