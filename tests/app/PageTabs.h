#pragma once
// Where a page's tab stands on the screen, for tests that click it.

#include "rtl/WinTypes.h"

class TWbPageControl;
class TWbTabSheet;

// The middle of the page's tab, found by asking the page control what lies under its points; a
// test failure and (0, 0) when no point is the tab's.
POINT TabPoint(TWbPageControl* APages, TWbTabSheet* APage);
