#pragma once
// Where the random driver of the program (ProgramMonkeyTest.cpp) finds the Settings dialog's rows
// and the lines of the list a row drops down (the profile list and the folder browser are in
// MonkeyProfile.h: their toolkit's headers and the inspector's cannot meet in one source). It only
// finds places and counts lines; what a setting holds after a person changed it is worked out
// from what was done. Call on the program's thread.

#include "rtl/WinTypes.h"

// The Settings dialog's rows by their names, top to bottom, and where each one's choice lies in
// the profile's nine indexes (TStoredSettings::Selection; the sound's codec row offers one line,
// kept in none).
constexpr int kSettingsRows = 9;
extern const char* const kSettingsRowNames[kSettingsRows];
int SettingsRowIndex(int row);
// The name of each of the profile's nine indexes, for reports.
extern const char* const kSelectionNames[9];

// A row of the Settings dialog while it is up: whether it takes a change, whether it shows (its
// group not folded), how many lines it offers and the middle of its value.
bool SettingsRowEnabled(int row);
bool SettingsRowShown(int row);
int SettingsRowLines(int row);
POINT SettingsRowPoint(int row);
// The row the dialog has selected; -1 for none (or the dialog down).
int SettingsRowSelected();
// The list a row shows dropped down: its lines in sight (false when none is dropped down) and
// the middle of one of them (false when it is out of sight).
bool SettingsLinesInSight(int* first, int* count);
bool SettingsLinePoint(int line, POINT* point);
