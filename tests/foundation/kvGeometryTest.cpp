/*
 * Checks the rectangle and point routines as plain value functions, then the two value objects
 * that wrap a rectangle and a size. The objects are watched through one small event receiver whose
 * count rises when a change is reported, so the tests can tell a real change from a repeated or
 * ignored one. The last test reaches a rectangle by class and property name instead of through its
 * own methods.
 */
#include <gtest/gtest.h>

#include <functional>

#include "rtl/ClassRegistry.h"
#include "rtl/Exceptions.h"
#include "rtl/TypInfo.h"
#include "toolkit/foundation/kvGeometry.h"

namespace {

TEST(RectRoutines, ResultsOfTheRectangleOperations) {
  const TRect r{10, 20, 30, 60};
  struct Case {
    const char* name;
    TRect actual;
    TRect expected;
  };
  // Several rows pin behaviour that is easy to break. Corners are taken as given, so {10, 20, 1,
  // 2} stays inverted. Centering halves the sum of the edges and truncates toward zero: (-5 + 0 -
  // 2) / 2 gives -3, where halving the spare width first would give -5 + 1 = -4. An empty second
  // rectangle adds nothing to a union, though plain minima and maxima would give {0, 0, 5, 9}.
  const Case cases[] = {
      {"inflated", RectInflated(r, 2, -3), {8, 23, 32, 57}},
      {"inflated sides", RectInflatedSides(r, 1, 2, 3, 4), {9, 18, 33, 64}},
      {"inside margins", RectInsideMargins(r, {1, 2, 3, 4}), {11, 22, 27, 56}},
      {"shifted", RectShiftedByPoint(r, {-10, 5}), {0, 25, 20, 65}},
      {"bounds", MakeBoundsRect(5, 6, 7, 8), {5, 6, 12, 14}},
      {"from corners", MakeRectFromCorners(r, {1, 2}), {10, 20, 1, 2}},
      {"right at", RectWithRightAt(r, 50, 5), {45, 20, 50, 60}},
      {"bottom at", RectWithBottomAt(r, 50, 5), {10, 45, 30, 50}},
      {"moved to left", RectMovedToLeft(r, 0), {0, 20, 20, 60}},
      {"horizontal slice", RectHorzSlice(r, 1, 2), {1, 20, 2, 60}},
      {"vertical slice", RectVertSlice(r, 1, 2), {10, 1, 30, 2}},
      {"with width", RectWithWidth(r, 5), {10, 20, 15, 60}},
      {"with height", RectWithHeight(r, 5), {10, 20, 30, 25}},
      {"left at", RectWithLeftAt(r, 1, 5), {1, 20, 6, 60}},
      {"horizontal span", RectWithHorzSpan(r, 1, 5), {1, 20, 6, 60}},
      {"top at", RectWithTopAt(r, 1, 5), {10, 1, 30, 6}},
      {"shifted horizontally", RectShiftedHorz(r, -4), {6, 20, 26, 60}},
      {"centered size", RectCenteredSize({0, 0, 10, 10}, {4, 6}), {3, 2, 7, 8}},
      {"centered 5 in 10", RectCentered({0, 0, 10, 10}, 5, 5), {2, 2, 7, 7}},
      {"centered 12 in 10", RectCentered({0, 0, 10, 10}, 12, 12), {-1, -1, 11, 11}},
      {"centered odd negative", RectCentered({-5, -5, 0, 0}, 2, 2), {-3, -3, -1, -1}},
      {"union with empty", RectsUnion({5, 5, 5, 5}, {0, 0, 0, 9}), {5, 5, 5, 5}},
      {"union", RectsUnion(r, {0, 0, 1, 1}), {0, 0, 30, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
  // The same truncation toward zero applies here: -3 / 2 is -1, not -2.
  EXPECT_EQ(RectCenterPoint({-3, -3, 0, 0}), (TPoint{-1, -1}));
  EXPECT_EQ(PointNegated(PointShifted({1, -2}, 3, 4)), (TPoint{-4, -2}));
  EXPECT_EQ(RectSizeOf(r), (TSize{20, 40}));
}

TEST(RectRoutines, IntersectionContainmentAndHits) {
  // Starts non-zero so that the check after the miss proves the output is cleared, not merely left
  // alone.
  TRect out{1, 1, 1, 1};
  EXPECT_FALSE(RectIntersection({0, 0, 10, 10}, {10, 0, 20, 10}, out));  // touching edges only
  EXPECT_EQ(out, TRect{});
  EXPECT_TRUE(RectIntersection({0, 0, 10, 10}, {5, -5, 20, 5}, out));
  EXPECT_EQ(out, (TRect{5, 0, 10, 5}));
  EXPECT_TRUE(RectEncloses({0, 0, 10, 10}, {0, 0, 10, 10}));
  EXPECT_FALSE(RectEncloses({0, 0, 10, 10}, {0, 0, 11, 10}));
  const TRect r{0, 0, 10, 10};
  // Left and top edges belong to the rectangle, right and bottom do not, so adjoining rectangles
  // never both claim a point.
  EXPECT_TRUE(RectHoldsXY(r, 0, 0));
  EXPECT_FALSE(RectHoldsXY(r, 10, 5));
  EXPECT_FALSE(RectHoldsXY(r, 5, 10));
  // Zero width alone makes it void, despite the height of 10.
  EXPECT_TRUE(RectIsVoid({5, 0, 5, 10}));
}

class TChangeCounter : public TObject {
 public:
  // Ignores the sender, which lets one counter serve both a rectangle and a size.
  void Changed(TObject*) { ++Count; }
  Integer Count = 0;
};

TEST(GeometryValues, ReportOnlyRealChanges) {
  TChangeCounter counter;
  TkvRect rect;
  rect.SetOnChange(MakeEvent<&TChangeCounter::Changed>(&counter));
  rect.SetSide(2, 5);
  rect.SetSide(2, 5);
  rect.SetSide(0, 0);
  EXPECT_EQ(counter.Count, 1);
  EXPECT_EQ(rect.RectRef(), (TRect{0, 0, 5, 0}));
  EXPECT_EQ(rect.GetSide(7), 0);  // any other index reads Bottom

  TkvSize size;
  size.SetOnChange(MakeEvent<&TChangeCounter::Changed>(&counter));
  size.SetByIndex(1, -4);  // a negative width is stored as 0: no change
  EXPECT_EQ(counter.Count, 1);
  size.SetByIndex(1, 6);
  // Index 0 is the height; the count carries on from the rectangle, so two real changes take it
  // from 1 to 3.
  size.SetByIndex(0, 3);
  EXPECT_EQ(counter.Count, 3);
  EXPECT_EQ(size.SizeRef(), (TSize{6, 3}));
  EXPECT_TRUE(size.IsValueStored(0));
  size.SetByIndex(0, 0);
  EXPECT_FALSE(size.IsValueStored(0));
}

TEST(GeometryValues, AssignCopiesTheValueAndReportsOnce) {
  TChangeCounter counter;
  TkvRect source, rect;
  source.AssignRect({1, 2, 3, 4});
  rect.SetOnChange(MakeEvent<&TChangeCounter::Changed>(&counter));
  rect.Assign(&source);
  rect.Assign(&source);
  TkvSize other;
  rect.Assign(&other);  // anything but a rectangle is ignored
  EXPECT_EQ(rect.RectRef(), (TRect{1, 2, 3, 4}));
  EXPECT_TRUE(rect.EqualsRectObject(&source));
  EXPECT_EQ(counter.Count, 1);

  TkvSize size;
  other.SetSize({7, 9});
  size.Assign(&other);
  EXPECT_EQ(size.SizeRef(), (TSize{7, 9}));
  EXPECT_TRUE(size.EqualsSizeObject(&other));
  EXPECT_EQ(size.GetValue(5), 7);  // any non-zero index reads Width
  // Unlike the rectangle, which ignores a foreign source, a size raises an error.
  EXPECT_THROW(size.Assign(&rect), EConvertError);
}

TEST(GeometryValues, RectStreamsByName) {
  // Lookup by name works only if the class is already registered; a failure here ends the test
  // before the property is written.
  ASSERT_EQ(static_cast<TClass>(GetClass("TkvRect")), TkvRect::ClassInfo());
  TkvRect rect;
  SetOrdProp(&rect, GetPropInfo(&rect, "Bottom"), 12);
  EXPECT_EQ(rect.RectRef().Bottom, 12);
}

}  // namespace
