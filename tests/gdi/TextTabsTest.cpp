#include <gtest/gtest.h>

#include <string>

#include "TextCanvas.h"

namespace {

// A fixed-pitch face's advance and line, and the default tab stop (every eight average
// characters), as the face drawing Courier New measures them: 7, 14 and 56 pixels at -11 in
// Liberation Mono.
struct MonoMeasures {
  int advance, line, tab;
};
MonoMeasures Measure(HDC dc) {
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SIZE one{};
  GetTextExtentPoint32(dc, "x", 1, &one);
  return {one.cx, metrics.tmHeight, 8 * metrics.tmAveCharWidth};
}

// The first stop beyond x, every `every` pixels.
int NextStop(int x, int every) { return (x / every + 1) * every; }

TEST(TextTabs, TabbedExtentFollowsTheStops) {
  TextCanvas canvas(8, 8);
  canvas.UseFont("Courier New", -11);
  const auto [a, line, tab] = Measure(canvas.dc());
  ASSERT_GT(a, 0);
  ASSERT_LT(a, 10);  // the stops below are laid out for characters narrower than 10 pixels
  ASSERT_GT(tab, 0);
  const int stops[] = {10, 30};
  const int every20[] = {20};
  struct Case {
    std::string text;
    int positions;
    const int* tabs;
    int width;
  };
  const Case kCases[] = {
      {"ab", 0, nullptr, 2 * a},
      {"\t", 0, nullptr, tab},
      {"a\tb", 0, nullptr, tab + a},
      {"abcdefghi\tx", 0, nullptr, NextStop(9 * a, tab) + a},
      {"a\tb", 1, every20, NextStop(a, 20) + a},
      // a and b reach the given stops 10 and 30; past the last stop given, the default stops.
      {"a\tb\tc\td", 2, stops, NextStop(30 + a, tab) + a},
      {std::string(10000, 'x'), 0, nullptr, (10000 * a) & 0xFFFF},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text.substr(0, 16));
    DWORD extent = GetTabbedTextExtent(canvas.dc(), c.text.data(), static_cast<int>(c.text.size()), c.positions, c.tabs);
    EXPECT_EQ(LOWORD(extent), c.width);
    EXPECT_EQ(HIWORD(extent), line);
  }
}

TEST(TextTabs, TabbedTextOutDrawsRunsAtTheirStops) {
  TextCanvas canvas(200, 20);
  canvas.UseFont("Courier New", -11);
  const auto [a, line, tab] = Measure(canvas.dc());
  SetBkMode(canvas.dc(), TRANSPARENT);
  LONG answer = TabbedTextOut(canvas.dc(), 4, 2, "\tI", 2, 0, nullptr, 4);
  EXPECT_EQ(LOWORD(answer), tab + a);
  RECT ink = canvas.Ink();
  EXPECT_GE(ink.Left, 4 + tab);
  EXPECT_LE(ink.Right, 4 + tab + a);
  // The origin moves the stops: from origin 0 the first stop is at one tab, so the run starts there.
  canvas.Clear();
  TabbedTextOut(canvas.dc(), 4, 2, "\tI", 2, 0, nullptr, 0);
  ink = canvas.Ink();
  EXPECT_GE(ink.Left, tab);
  EXPECT_LE(ink.Right, tab + a);
}

TEST(TextTabs, JustificationWidensTheBreaksOfTheNextOutput) {
  TextCanvas canvas(200, 20);
  canvas.UseFont("Courier New", -11);
  SetBkMode(canvas.dc(), TRANSPARENT);
  TextOut(canvas.dc(), 0, 0, "I I I", 5);
  RECT plain = canvas.Ink();
  canvas.Clear();
  ASSERT_TRUE(SetTextJustification(canvas.dc(), 11, 2));
  TextOut(canvas.dc(), 0, 0, "I I I", 5);
  RECT wide = canvas.Ink();
  EXPECT_EQ(wide.Left, plain.Left);
  EXPECT_EQ(wide.Right, plain.Right + 11);
  // A text with fewer breaks takes only the first breaks' shares: 5 of the 11.
  canvas.Clear();
  SetTextJustification(canvas.dc(), 0, 0);
  TextOut(canvas.dc(), 0, 0, "I I", 3);
  RECT pair = canvas.Ink();
  canvas.Clear();
  SetTextJustification(canvas.dc(), 11, 2);
  TextOut(canvas.dc(), 0, 0, "I I", 3);
  EXPECT_EQ(canvas.Ink().Right, pair.Right + 5);
  SetTextJustification(canvas.dc(), 0, 0);
  canvas.Clear();
  TextOut(canvas.dc(), 0, 0, "I I I", 5);
  EXPECT_EQ(canvas.Ink().Right, plain.Right);
}

}  // namespace
