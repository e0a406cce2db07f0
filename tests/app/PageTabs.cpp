/*
 * Finds a tab's screen point by hit-testing a grid.
 */
#include "PageTabs.h"

#include <gtest/gtest.h>

#include "ScreenPoints.h"
#include "toolkit/controls/WbTabs.h"

// The first hit is near the tab's top left corner; the offset moves inward.
POINT TabPoint(TWbPageControl* APages, TWbTabSheet* APage) {
  for (Integer y = 1; y < 40; y += 2)
    for (Integer x = 1; x < APages->GetWidth(); x += 4)
      if (APages->TabAtPoint(x, y) == APage->GetPageIndex()) return ToScreen(APages, x + 8, y + 4);
  ADD_FAILURE() << "no tab for the page";
  return {0, 0};
}
