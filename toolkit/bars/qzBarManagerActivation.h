#pragma once
// A manager follows its form's activity. The form counts as active (its floating toolbars show)
// or not: going inactive closes the manager's menus and ends keyboard navigation, and with
// HideFloatingBarsWhenInactive (or when forced) hides the floating toolbars when the user went to
// another form, to another program or to none; coming back shows them unless the form is
// minimized. The toolbars themselves stay visible throughout: only their windows hide.

#include "toolkit/bars/qzBar.h"

struct HELPINFO;

// AOtherWindow is the window taking over (nil for none).
void SetMainFormActive(TqzBarManager* AManager, bool AActive, bool AForceHide, HWND AOtherWindow);
bool IsMainFormActive(TqzBarManager* AManager);
// HideFloatingBarsWhenInactive changed: while the form is inactive its floating toolbars hide or
// show again at once.
void FloatingBarsRuleChanged(TqzBarManager* AManager);
// The owner window's activity messages: activation of the form and of the application, showing
// and hiding, minimizing and restoring, and cancel mode as a modal window comes up.
void HandleActivityMessage(TqzBarManager* AManager, HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
// F1: the help of the entry selected in the open menus (or of the entry that opened them), else of
// the item under the mouse on a bar window, shown as a popup where the form has a help button and
// as the application's help otherwise.
void ShowBarItemHelp(TqzBarManager* AManager, const HELPINFO* AInfo);
// The manager goes: what was kept of its form's activity goes with it.
void ForgetManagerActivity(TqzBarManager* AManager);
