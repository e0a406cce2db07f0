#pragma once
// Whether the active bar window can take the keyboard: what the keyboard hook and the keyboard
// navigation ask before they hand it keys.

// The active bar window has a window, and it and its parents up the child chain are enabled.
bool IsActiveBarControlUsable();
