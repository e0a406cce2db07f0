/*
 * Checks a ribbon group's layout arithmetic against exact pixel values, using fake items held by a
 * fake site. The fixture first lets the calculator choose levels and group places and then
 * arranges the items. The tests read the results back from the items' bounds and levels and from
 * the site's content size and separators. Shrinking is a second phase: PrepareReduction runs once
 * on the arranged group, then step calls report through their bool result whether anything could
 * still give way. Sites are reused within looping tests, so those loops clear the items before
 * building the next case.
 */
#include "toolkit/ribbon/qzRibbonGroupLayoutCalculator.h"

#include <gtest/gtest.h>

#include "RibbonLayoutFakes.h"

namespace {

constexpr Integer kRowHeight = 22;
// Matches the row count of 3 passed to the calculator in the fixture, so both must change
// together; the literal 22, 44 and 66 in the expected rectangles also depend on it.
constexpr Integer kGroupHeight = 3 * kRowHeight;

// One-row items: small icon with text or small icon.
TFakeItemViewInfo* SmallItem(Integer AWidth = 50) {
  auto* item = new TFakeItemViewInfo;
  item->Permitted = {ivlSmallIconWithText, ivlSmallIcon};
  // Widths is indexed by view level: large icon, small icon with text, small icon, control only. A
  // 0 marks a level that Permitted leaves out.
  item->Widths = {0, AWidth, 22, 0};
  return item;
}

// Large buttons that may become one-row items.
TFakeItemViewInfo* LargeItem(Integer AWidth = 40) {
  auto* item = new TFakeItemViewInfo;
  item->Permitted = {ivlLargeIconWithText, ivlSmallIconWithText, ivlSmallIcon};
  // The text form, at 60, is wider than the default large form, at 40. Reducing one button alone
  // would therefore widen its column; the gain comes from stacking several in one.
  item->Widths = {AWidth, 60, 22, 0};
  return item;
}

class RibbonGroupLayout : public testing::Test {
 protected:
  TInterfacePtr<TFakeLayoutSite> site{new TFakeLayoutSite};
  TInterfacePtr<IqzRibbonGroupLayoutCalculator> calculator{new TqzRibbonGroupLayoutCalculator(kRowHeight, 3)};

  // The order matters: arranging places items by the levels and group places that PrepareItems has
  // settled.
  void Prepare() {
    calculator->PrepareItems(site.Get());
    calculator->ArrangeItems(site.Get());
  }
  TFakeItemViewInfo& Item(size_t AIndex) { return (*site.Get())[AIndex]; }
};

TEST_F(RibbonGroupLayout, EmptyGroupTakesItsMinimumWidthAndNeverReduces) {
  for (Integer minWidth : {0, 12, 30, 45}) {
    SCOPED_TRACE(minWidth);
    site->MinWidth = minWidth;
    Prepare();
    // An empty group is never narrower than 30: minimum widths of 0 and 12 both give 30, while 45
    // is kept as it is.
    EXPECT_EQ(site->ContentSize, TSize(std::max(minWidth, 30), kGroupHeight));
    calculator->PrepareReduction(site.Get());
    EXPECT_FALSE(calculator->NarrowColumnedItem(site.Get()));
    EXPECT_FALSE(calculator->FoldColumnedItem(site.Get()));
    for (TqzBarItemViewLevel level : {ivlSmallIconWithText, ivlSmallIcon, ivlControlOnly})
      EXPECT_FALSE(calculator->ReduceStep(site.Get(), level));
  }
}

TEST_F(RibbonGroupLayout, OneRowItemsFillColumnsOfThreeRowsAndCentreShortColumns) {
  struct Case {
    Integer count;
    std::vector<TRect> bounds;  // after the left indent of 2
    Integer contentWidth;
    std::vector<Integer> rowsUsed;
  };
  // Free height is shared around the rows. One row leaves 44, so it starts at 22. Two rows leave
  // 22, split as 8 above, 7 between and 7 below. A fourth item opens a second column directly at
  // 52, and the width is 2 + 50 + 50 + 2 = 104.
  const Case kCases[] = {
      {1, {{2, 22, 52, 44}}, 54, {1}},
      {2, {{2, 8, 52, 30}, {2, 37, 52, 59}}, 54, {2, 2}},
      {4, {{2, 0, 52, 22}, {2, 22, 52, 44}, {2, 44, 52, 66}, {52, 22, 102, 44}}, 104, {3, 3, 3, 1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.count);
    site->Items.clear();
    for (Integer i = 0; i < c.count; ++i) site->Add(SmallItem());
    Prepare();
    EXPECT_EQ(site->ContentSize, TSize(c.contentWidth, kGroupHeight));
    for (Integer i = 0; i < c.count; ++i) {
      EXPECT_EQ(Item(i).Bounds, c.bounds[i]) << "item " << i;
      // LayoutValueA holds the number of rows used in the item's column, so items sharing a column
      // carry the same value.
      EXPECT_EQ(Item(i).LayoutValueA, c.rowsUsed[i]) << "item " << i;
      EXPECT_EQ(Item(i).Level, ivlSmallIconWithText);
      EXPECT_EQ(Item(i).CalculateCount, 1);
    }
  }
}

TEST_F(RibbonGroupLayout, NarrowGroupIsCentredInItsCaptionWidth) {
  site->Add(SmallItem(20));
  site->MinWidth = 60;
  Prepare();
  EXPECT_EQ(site->ContentSize.cx, 60);
  // The content needs 2 + 20 + 2 = 24 of the 60, so everything shifts right by 18 and the item
  // spans 20 to 40.
  EXPECT_EQ(Item(0).Bounds, TRect(2 + (60 - 24) / 2, 22, 22 + (60 - 24) / 2, 44));
}

TEST_F(RibbonGroupLayout, BeginGroupAddsASeparatorInFrontOfItsColumn) {
  site->Add(LargeItem(40));
  site->Add(LargeItem(40))->BeginGroup = true;
  site->Add(SmallItem(50))->BeginGroup = true;
  Prepare();
  // Asserted rather than expected, because the lines below index both separators.
  ASSERT_EQ(site->Separators.size(), 2u);
  // A separator takes 8 pixels of width between columns: the first button ends at 2 + 40 = 42, and
  // the next one starts at 50.
  EXPECT_EQ(site->Separators[0].Bounds, TRect(42, 5, 50, kGroupHeight - 6));
  EXPECT_TRUE(site->Separators[0].IsVertical);
  EXPECT_EQ(Item(1).Bounds, TRect(50, 0, 90, kGroupHeight));
  EXPECT_EQ(site->Separators[1].Bounds, TRect(90, 5, 98, kGroupHeight - 6));
  EXPECT_EQ(Item(2).Bounds, TRect(98, 22, 148, 44));
  EXPECT_EQ(site->ContentSize.cx, 150);
}

TEST_F(RibbonGroupLayout, ButtonGroupsKeepTheirGapInARowAndBetweenColumns) {
  struct Spec {
    TqzBarButtonGroupPosition group;
    TqzBarItemPosition position;
  };
  struct Case {
    const char* name;
    std::vector<Spec> items;
    std::vector<Integer> lefts;
    std::vector<Byte> places;
  };
  // Grouped items start at the small icon level and are 22 wide, while plain ones keep their 20. A
  // gap of 3 appears where grouped and plain items meet. In the first case the lefts are 2, then 2
  // + 20 + 3 = 25, then 25 + 22 = 47, then 47 + 22 + 3 = 72.
  const Case kCases[] = {
      {"plain item, then a group of two and a plain item on its row",
       {{bgpNone, ipBeginsNewRow}, {bgpStart, ipContinuesRow}, {bgpMember, ipContinuesRow}, {bgpNone, ipContinuesRow}},
       {2, 25, 47, 72},
       {0, 1, 3, 0}},
      {"a group starting the next column",
       {{bgpNone, ipBeginsNewRow}, {bgpStart, ipBeginsNewColumn}},
       {2, 25},
       {0, 4}},
      {"a plain column after a column that ends a group",
       {{bgpStart, ipBeginsNewRow}, {bgpNone, ipBeginsNewColumn}},
       {2, 27},
       {4, 0}},
      {"group members never get a gap between them",
       {{bgpStart, ipBeginsNewRow}, {bgpMember, ipBeginsNewRow}, {bgpMember, ipBeginsNewColumn}},
       {2, 24, 46},
       {1, 2, 3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    site->Items.clear();
    for (const Spec& spec : c.items) {
      auto* item = site->Add(SmallItem(20));
      item->ButtonGroupLevel = ivlSmallIcon;
      item->ButtonGroup = spec.group;
      item->Position = spec.position;
    }
    Prepare();
    for (size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(Item(i).GroupPlace, c.places[i]) << "item " << i;
      EXPECT_EQ(Item(i).Bounds.Left, c.lefts[i]) << "item " << i;
    }
  }
}

TEST_F(RibbonGroupLayout, ButtonGroupPlacesAndStartingLevels) {
  struct Case {
    const char* name;
    std::vector<TqzBarButtonGroupPosition> groups;
    std::vector<bool> beginGroups;
    std::vector<Byte> places;
  };
  // Places are 1 for the first of a group, 2 for a middle one, 3 for the last, 4 for a group of
  // one and 0 for no group. A member counts only if it directly continues a started group, so a
  // separator in between leaves the start alone with 4 and the member with 0.
  const Case kCases[] = {
      {"start, member, member", {bgpStart, bgpMember, bgpMember}, {false, false, false}, {1, 2, 3}},
      {"start alone", {bgpStart, bgpNone}, {false, false}, {4, 0}},
      {"member first", {bgpMember, bgpMember}, {false, false}, {0, 0}},
      {"member behind a separator", {bgpStart, bgpMember}, {false, true}, {4, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    site->Items.clear();
    for (size_t i = 0; i < c.groups.size(); ++i) {
      auto* item = site->Add(LargeItem());
      item->ButtonGroup = c.groups[i];
      item->BeginGroup = c.beginGroups[i];
      item->ButtonGroupLevel = ivlSmallIcon;
    }
    Prepare();
    for (size_t i = 0; i < c.groups.size(); ++i) {
      EXPECT_EQ(Item(i).GroupPlace, c.places[i]) << "item " << i;
      // Only an item that really got a place starts at ButtonGroupLevel. The others ignore it and
      // start at their large level, although every item here has it set.
      EXPECT_EQ(Item(i).Level, c.places[i] ? ivlSmallIcon : ivlLargeIconWithText) << "item " << i;
    }
  }

  // A fixed large button never joins a group; an item without levels takes the kind's own.
  site->Items.clear();
  auto* fixed = site->Add(LargeItem());
  fixed->Permitted = {ivlLargeIconWithText};
  fixed->ButtonGroup = bgpStart;
  // With the fixed button refused as a start, this member has no group to continue and gets place
  // 0 too.
  site->Add(LargeItem())->ButtonGroup = bgpMember;
  auto* free = site->Add(new TFakeItemViewInfo);
  free->Permitted = {};
  calculator->PrepareItems(site.Get());
  EXPECT_EQ(Item(0).GroupPlace, 0);
  EXPECT_EQ(Item(1).GroupPlace, 0);
  EXPECT_EQ(Item(2).Level, ivlDefault);
}

TEST_F(RibbonGroupLayout, SingleItemsTakeTheirAlignInTheColumn) {
  // The widest item sets the column width of 80. The centred 40 starts at 2 + (80 - 40) / 2 = 22
  // and the right-aligned one at 2 + 80 - 40 = 42. In the second column, which begins at 82, the
  // client-aligned item is stretched from 40 to 80.
  site->Add(SmallItem(80));
  site->Add(SmallItem(40))->Align = iaCenter;
  site->Add(SmallItem(40))->Align = iaRight;
  site->Add(SmallItem(80))->Position = ipBeginsNewColumn;
  site->Add(SmallItem(40))->Align = iaClient;
  Prepare();
  EXPECT_EQ(Item(0).Bounds.Left, 2);
  EXPECT_EQ(Item(1).Bounds.Left, 22);
  EXPECT_EQ(Item(2).Bounds.Left, 42);
  EXPECT_EQ(Item(4).Bounds.Left, 82);
  EXPECT_EQ(Item(4).Bounds.Right, 162);
}

// Level 1 turns whole-height items into one-row items where the neighbouring one-row units
// leave room for them.
TEST_F(RibbonGroupLayout, WholeHeightReductionNeedsFreeRowsAroundTheItem) {
  struct Case {
    // L a large button, B one that begins a group, F one that stays large; S a one-row item, R one
    // on the row of the item before it.
    const char* items;
    bool firstStep;
    const char* levelsAfter;  // large buttons keep their letter, s reduced
    Integer rowsOfFirstReduced;
  };
  // Free rows are counted in columns of three. In SSLS the button takes the third row below the
  // two items before it. In LLLL the three rightmost buttons fill one column, so the first stays
  // large. FLF fails because the fixed neighbours offer no row to share.
  const Case kCases[] = {
      {"SSLS", true, "SSsS", 3},
      {"L", false, "L", 0},
      {"LLL", true, "sss", 3},
      {"LLLL", true, "Lsss", 3},
      {"SL", true, "Ss", 2},
      {"FLF", false, "FLF", 0},
      // A row of two items is one unit: the button still fits above it and the single item.
      {"LSRS", true, "sSRS", 3},
      // A new group ends the run: each button stands alone, without room to fit.
      {"LB", false, "LB", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.items);
    site->Items.clear();
    for (const char* p = c.items; *p; ++p) {
      if (*p == 'S' || *p == 'R') {
        site->Add(SmallItem())->Position = *p == 'R' ? ipContinuesRow : ipBeginsNewRow;
      } else {
        auto* item = site->Add(LargeItem());
        if (*p == 'F') item->Permitted = {ivlLargeIconWithText};
        item->BeginGroup = *p == 'B';
      }
    }
    Prepare();
    calculator->PrepareReduction(site.Get());
    EXPECT_EQ(calculator->ReduceStep(site.Get(), ivlSmallIconWithText), c.firstStep);
    // One step converts everything that fits, so a second call at the same level must find nothing
    // left.
    EXPECT_FALSE(calculator->ReduceStep(site.Get(), ivlSmallIconWithText));
    std::string levels;
    for (size_t i = 0; i < site->Items.size(); ++i) {
      char kind = c.items[i];
      bool large = Item(i).Level == ivlLargeIconWithText;
      // One-row items keep their letter whatever their level, so only a button that has left the
      // large level shows up as s.
      levels += kind == 'S' || kind == 'R' || large ? kind : 's';
    }
    EXPECT_EQ(levels, c.levelsAfter);
    for (size_t i = 0; i < site->Items.size(); ++i)
      if (levels[i] == 's') {
        EXPECT_EQ(Item(i).LayoutValueA, c.rowsOfFirstReduced);
        EXPECT_EQ(Item(i).Bounds.Height(), kRowHeight);
        break;
      }
  }
}

TEST_F(RibbonGroupLayout, ThreeReducedLargeButtonsShareOneColumn) {
  for (int i = 0; i < 3; ++i) site->Add(LargeItem(40));
  Prepare();
  // Three separate columns: 2 + 3 * 40 + 2 = 124. Stacked in one column they need only the 60 of
  // the text form, giving 64.
  EXPECT_EQ(site->ContentSize.cx, 124);
  calculator->PrepareReduction(site.Get());
  ASSERT_TRUE(calculator->ReduceStep(site.Get(), ivlSmallIconWithText));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Item(i).Bounds, TRect(2, i * kRowHeight, 62, (i + 1) * kRowHeight));
    // LayoutValueB is the item's zero-based row within its column.
    EXPECT_EQ(Item(i).LayoutValueB, i);
  }
  EXPECT_EQ(site->ContentSize.cx, 64);
}

// Levels 2 and 3 reduce single items column by column from the right, never rows of several.
TEST_F(RibbonGroupLayout, ColumnReductionLeavesRowsOfSeveralItems) {
  // The row of two is 70 wide in total, which becomes the floor for the left column once the
  // single item below it drops from 90 to 22.
  auto* left = site->Add(SmallItem(35));
  auto* right = site->Add(SmallItem(35));
  right->Position = ipContinuesRow;
  auto* single = site->Add(SmallItem(90));
  single->Permitted = {ivlSmallIconWithText, ivlSmallIcon, ivlControlOnly};
  single->Widths = {0, 90, 22, 16};
  auto* other = site->Add(SmallItem(50));
  other->Position = ipBeginsNewColumn;
  other->Permitted = {ivlSmallIconWithText, ivlSmallIcon, ivlControlOnly};
  other->Widths = {0, 50, 22, 16};
  Prepare();
  calculator->PrepareReduction(site.Get());

  // The right column first, then the left one.
  ASSERT_TRUE(calculator->ReduceStep(site.Get(), ivlSmallIcon));
  EXPECT_EQ(other->Level, ivlSmallIcon);
  EXPECT_EQ(single->Level, ivlSmallIconWithText);
  ASSERT_TRUE(calculator->ReduceStep(site.Get(), ivlSmallIcon));
  EXPECT_EQ(single->Level, ivlSmallIcon);
  EXPECT_FALSE(calculator->ReduceStep(site.Get(), ivlSmallIcon));

  // The next level starts again at the right column; the single item, now narrower than the
  // row of two, gains the column nothing, and the row is never reduced.
  ASSERT_TRUE(calculator->ReduceStep(site.Get(), ivlControlOnly));
  // This step takes the right column from 22 to 16. In the left column, going from 22 to 16 would
  // still leave 70, so the next call returns false.
  EXPECT_EQ(other->Level, ivlControlOnly);
  EXPECT_FALSE(calculator->ReduceStep(site.Get(), ivlControlOnly));
  EXPECT_EQ(single->Level, ivlSmallIcon);
  EXPECT_EQ(left->Level, ivlSmallIconWithText);
  EXPECT_EQ(right->Level, ivlSmallIconWithText);
}

TEST_F(RibbonGroupLayout, ColumnReductionSkipsItemsThatWouldNotNarrowTheColumn) {
  auto* row1 = site->Add(SmallItem(60));
  auto* row2 = site->Add(SmallItem(60));
  row2->Position = ipContinuesRow;
  // The small icon level is permitted here and would take the item from 90 to 22, so the refusal
  // below rests on the column width alone.
  auto* single = site->Add(SmallItem(90));
  Prepare();
  calculator->PrepareReduction(site.Get());
  // The row of two (120) keeps the column as wide as the single item: reducing it gains nothing.
  EXPECT_FALSE(calculator->ReduceStep(site.Get(), ivlSmallIcon));
  EXPECT_EQ(single->Level, ivlSmallIconWithText);
  EXPECT_EQ(row1->Level, ivlSmallIconWithText);
}

TEST_F(RibbonGroupLayout, ColumnedItemsNarrowColumnByColumnThenFold) {
  auto* columned = new TFakeColumnedItem;
  columned->Permitted = {ivlLargeIconWithText};
  site->Add(SmallItem(50));
  site->Add(columned);
  Prepare();
  EXPECT_FALSE(columned->Collapsed);
  EXPECT_EQ(columned->Columns, 3);
  // The three columns are 30 wide each and start right after the small item, at 52; the item
  // occupies the full group height.
  EXPECT_EQ(columned->Bounds, TRect(52, 0, 142, kGroupHeight));
  EXPECT_EQ(site->ContentSize.cx, 144);

  calculator->PrepareReduction(site.Get());
  // Each successful call removes one column of 30: 144 becomes 114, then 84. With one column left,
  // narrowing returns false and only folding remains.
  const Integer kWidths[] = {114, 84};
  for (Integer width : kWidths) {
    ASSERT_TRUE(calculator->NarrowColumnedItem(site.Get()));
    EXPECT_EQ(site->ContentSize.cx, width);
  }
  EXPECT_FALSE(calculator->NarrowColumnedItem(site.Get()));
  ASSERT_TRUE(calculator->FoldColumnedItem(site.Get()));
  EXPECT_TRUE(columned->Collapsed);
  // The folded form is 40 wide, more than the single column of 30 before it, so a successful fold
  // does not by itself mean a narrower group.
  EXPECT_EQ(columned->Bounds, TRect(52, 0, 92, kGroupHeight));
  EXPECT_FALSE(calculator->FoldColumnedItem(site.Get()));
  EXPECT_FALSE(calculator->NarrowColumnedItem(site.Get()));
}

TEST_F(RibbonGroupLayout, ColumnedItemThatCannotCollapseIsNeverFolded) {
  auto* columned = new TFakeColumnedItem;
  columned->Collapsible = false;
  site->Add(columned);
  Prepare();
  EXPECT_FALSE(calculator->FoldColumnedItem(site.Get()));
  EXPECT_FALSE(columned->Collapsed);
}

// Whatever the order of steps, no item is asked for a level it does not permit (the fakes raise).
TEST_F(RibbonGroupLayout, FullReductionAsksOnlyPermittedLevels) {
  // The permitted sets have holes on purpose: this item skips the text form, and the last one
  // jumps from large straight to control only. Stepping blindly to the next level would hit a
  // level they lack.
  site->Add(LargeItem())->Permitted = {ivlLargeIconWithText, ivlSmallIcon};
  site->Add(SmallItem())->Permitted = {ivlSmallIconWithText};
  auto* grouped = site->Add(SmallItem());
  grouped->ButtonGroup = bgpStart;
  grouped->ButtonGroupLevel = ivlSmallIconWithText;
  site->Add(SmallItem())->ButtonGroup = bgpMember;
  site->Add(LargeItem())->Permitted = {ivlLargeIconWithText};
  site->Add(LargeItem())->BeginGroup = true;
  site->Add(LargeItem())->Permitted = {ivlLargeIconWithText, ivlControlOnly};
  Prepare();
  calculator->PrepareReduction(site.Get());
  // Kept outside the level loop, so the width may not grow when moving from one level to the next
  // either. A step that leaves the width unchanged is accepted.
  Integer previousWidth = site->ContentSize.cx;
  for (TqzBarItemViewLevel level : {ivlSmallIconWithText, ivlSmallIcon, ivlControlOnly}) {
    SCOPED_TRACE(level);
    int steps = 0;
    while (calculator->ReduceStep(site.Get(), level)) {
      // Bounds the loop: if ReduceStep kept returning true, the test would fail at the twentieth
      // step of a level instead of hanging.
      ASSERT_LT(++steps, 20);
      EXPECT_LE(site->ContentSize.cx, previousWidth);
      previousWidth = site->ContentSize.cx;
    }
  }
}

}  // namespace
