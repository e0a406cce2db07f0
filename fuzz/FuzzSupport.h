#pragma once
// What the harnesses share: forms read from untrusted text onto the headless screen, shown,
// painted and freed; the queue run between steps; the registry stand-in's file.

#include "rtl/Types.h"

class TComponent;
class TForm;
class TkvCustomDropDownEdit;

// Runs everything queued and paints every window that needs it.
void FuzzPump();
// A new form read from Text, shown and painted; nullptr when the reader refuses the text (a
// damaged form raises the reader's errors, which the harness expects). The form is the caller's.
TForm* FuzzShowForm(const String& Text);
// Paints Control and each control on it into a bitmap of its own, as a printout would.
void FuzzPaintAll(TComponent* Root);
// Frees a form and runs what its going queued.
void FuzzFreeForm(TForm* Form);
// The registry stand-in's file, in a folder of this process's own (made on first use).
String FuzzRegistryFile();
// Errors that reach the application's handler while the queue runs: an editor's validation
// error or a conversion error is what a person typing is told; anything else fails the harness.
void FuzzWatchApplicationErrors();
// Opens Edit's drop-down and closes it again. Some drop-downs run a loop of their own while open:
// a timer ends it from inside.
void FuzzUseDropDown(TkvCustomDropDownEdit* Edit);
