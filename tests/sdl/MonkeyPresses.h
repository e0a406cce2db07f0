#pragma once
// The mouse presses and keys the program takes, as its dispatcher hands them to its windows: what
// became of a click or a key the random driver sent when it did not do what it should (whether
// the program had it at all, and on which window). Call on the program's thread.

#include <string>

#include "rtl/WinTypes.h"

// Starts recording (once: the hook outlives a restart of the program on the same thread).
void WatchPresses();
// Forgets the presses taken so far.
void ForgetPresses();
// The presses taken since the last ForgetPresses, oldest first: where and on what window class,
// and how long ago; "none" when none came.
std::string PressesTaken();
// The window the program finds at a screen point now, as a press there would go: its class, its
// place on the screen and the classes of the windows it lies in.
std::string WindowAt(POINT screen);

// Starts recording the keys pressed (once, as WatchPresses).
void WatchKeys();
void ForgetKeys();
// Whether a press of the key (a virtual key code) went to a window inside `root` since the last
// ForgetKeys; the keys taken since then, and where each went, in `taken` (for a report).
bool KeyTakenIn(int vk, HWND root, std::string* taken);
