#pragma once
// A manager follows its form's activity (TqzBarManager::SetMainFormActive) as the owner window's
// messages tell of it.

#include "toolkit/bars/qzBar.h"

struct HELPINFO;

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
// Sends an activation message on between the manager's form and its customizing form, so that
// each keeps the active look while the user works in the other; while one is passed on, what the
// receiver would pass back is not.
void PassActivationOn(TqzBarManager* AManager, HWND ATarget, WPARAM AWParam, LPARAM ALParam);
