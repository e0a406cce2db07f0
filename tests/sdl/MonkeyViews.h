#pragma once
// What the random driver of the program (ProgramMonkeyTest.cpp) reads of its views, apart
// from the driver itself: the list view's and the memo's headers cannot meet the clip editor's
// controls in one file (their enumerators share names). Call on the program's thread.

#include <cstdint>
#include <string>
#include <vector>

#include "rtl/Types.h"
#include "rtl/WinTypes.h"

class TFrameFileList;
class TVideoList;

// Where a row the list view shows says other than the task list holds (the source's name, its
// length, the trimmed length, the destination), a row at a time; "" when every row in sight
// agrees. A row the destination editor covers shows what is being typed, which the list holds too.
std::string DrawnRowsFault(TFrameFileList* frame, const TVideoList& list);
// Where the rows the screen shows disagree with the task list, read from the screen's pixels: in
// each column, two rows in sight whose cells hold the same text show the same pixels there, and two
// whose texts differ (each whole in its cell) show different ones. The selected row, the row being
// edited, what its editor covers and the row under the pointer are left out (their looks follow
// their states), and the rows the pointer's picture reaches where the screen shows it
// (`pointerPicture`, on the screen). `screen`:
// the screen's pixels, `width` a row, with nothing over the list; "" when the screen agrees.
std::string ScreenRowsFault(TFrameFileList* frame, const TVideoList& list, const std::vector<uint32_t>& screen,
                            int width, int height, const RECT& pointerPicture);
// Whether the middle of the row lies in the list's sight (the list may be scrolled, or the window
// too small to show it).
bool RowInSight(TFrameFileList* frame, Integer row);
// Whether the row's destination cell lies in the list's sight (a widened column may push it out,
// a column dragged narrow hide it).
bool DestinationInSight(TFrameFileList* frame, Integer row);
// Whether a ribbon of the program's fades a look in or out (the window shows a frame between two
// looks it paints).
bool RibbonFading();
// The text of the Log window, as its Save writes it.
String LogWindowText();
