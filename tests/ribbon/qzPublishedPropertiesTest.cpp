// What the ribbon and the bar manager's dock site publish, read from their type information.

#include <gtest/gtest.h>

#include "tests/rtl/PublishedLists.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/ribbon/qzRibbon.h"

namespace {

// Each entry pairs a class's type information with the names it is expected to publish: the shared
// list first, then the class's own names in one string separated by spaces.
TEST(QzPublishedProperties, TheRibbonAndTheDockSitePublishTheirListsAndNothingElse) {
  // Adjacent literals join with nothing between them, so a line that another follows must end in a
  // space. Without it "UseOwnColor" and "UseOwnSunkenBorder" would become one name.
  const TPublishedList lists[] = {
      {TqzBarDockControl::ClassInfo(),
       {kPublishedByEveryControl,
        "Align AllowDocking AllowZeroSizeInDesignTime Anchors BarManager Color ParentColor SunkenBorder UseOwnColor "
        "UseOwnSunkenBorder Visible BackgroundBitmap OnClick OnDblClick OnMouseDown OnMouseMove OnMouseUp "
        "OnResize"}},
      {TqzRibbon::ClassInfo(),
       {kPublishedByEveryControl,
        "ApplicationButton BarManager ColorSchemeName DocumentName Fonts HelpButtonScreenTip PopupMenuItems "
        "QuickAccessToolbar ShowTabGroups ShowTabHeaders SupportNonClientDrawing Tabs TabOrder TabStop Enabled "
        "DragCursor DragKind DragMode OnApplicationMenuClick OnHelpButtonClick OnHideMinimizedByClick "
        "OnMoreCommandsExecute OnTabChanged OnTabChanging OnTabGroupCollapsed OnTabGroupExpanded OnClick "
        "OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress "
        "OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnMouseWheel OnMouseWheelDown "
        "OnMouseWheelUp OnResize OnStartDock OnStartDrag"}},
  };
  // EXPECT, not ASSERT, lets the ribbon's list be checked even when the dock site's differs.
  for (const TPublishedList& list : lists) EXPECT_TRUE(PublishesItsList(list));
}

}  // namespace
