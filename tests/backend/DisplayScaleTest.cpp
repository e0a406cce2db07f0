// The factor the backend enlarges the program by, as the desktop's setting asks, and the ways
// between the program's pixels and the desktop's.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "backend/DisplayScale.h"

TEST(DisplayScale, TheProgramsVariableThenTheToolkitsThenTheDesktopsFontResolution) {
  struct Case {
    const char* forced;
    const char* gdkScale;
    const char* xftDpi;
    int factor;
  };
  const Case kCases[] = {
      {nullptr, nullptr, nullptr, 1},  {nullptr, nullptr, "", 1},      {nullptr, nullptr, "96", 1},
      {nullptr, nullptr, "192", 2},    {nullptr, nullptr, "191.5", 2}, {nullptr, nullptr, "120", 1},
      {nullptr, nullptr, "144", 2},    {nullptr, nullptr, "288", 3},   {nullptr, nullptr, "48", 1},
      {nullptr, nullptr, "-192", 1},   {nullptr, nullptr, "dense", 1}, {nullptr, nullptr, "nan", 1},
      {nullptr, nullptr, "96000", kMostDisplayScale},
      {nullptr, "2", "96", 2},         {nullptr, "1", "192", 1},       {"3", "2", "96", 3},
      {"1", "2", "192", 1},            {"", "2", nullptr, 2},
      // What is no whole factor is left out and the next setting decides.
      {"two", "2", nullptr, 2},        {"0", nullptr, "192", 2},       {"2.5", nullptr, nullptr, 1},
      {"9", nullptr, nullptr, 1},      {nullptr, "-1", "192", 2},      {"2x", "3", nullptr, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << (c.forced ? c.forced : "-") << " " << (c.gdkScale ? c.gdkScale : "-") << " "
                                    << (c.xftDpi ? c.xftDpi : "-"));
    EXPECT_EQ(DisplayScaleFrom(c.forced, c.gdkScale, c.xftDpi), c.factor);
  }
}

// The factor asked is lowered until the program's largest window (here the main window's 747 x
// 461) fits the work area: a laptop's screen at 144 or 192 dots per inch keeps the program's size.
TEST(DisplayScale, TheFactorAskedIsLoweredUntilTheLargestWindowFitsTheWorkArea) {
  struct Case {
    int asked;
    SIZE workArea;
    int factor;
  };
  constexpr SIZE kMain{747, 461};
  const Case kCases[] = {
      {2, {1366, 768}, 1}, {2, {1366, 740}, 1}, {2, {1600, 900}, 1},  {2, {1600, 870}, 1},
      {2, {1920, 1080}, 2}, {2, {3840, 2160}, 2}, {3, {3840, 2160}, 3}, {8, {3840, 2160}, 4},
      {1, {640, 480}, 1},   {3, {640, 480}, 1},   {2, {1494, 922}, 2},  {2, {1493, 922}, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.asked << " on " << c.workArea.cx << " x " << c.workArea.cy);
    EXPECT_EQ(FittingDisplayScale(c.asked, kMain, c.workArea), c.factor);
  }
  // No largest window given: the factor asked.
  EXPECT_EQ(FittingDisplayScale(2, {0, 0}, {1366, 768}), 2);
}

TEST(DisplayScale, PlacesOfTheDesktopGoToTheProgramsPixelDrawnThere) {
  const DisplayScale two(2);
  EXPECT_EQ(two.ToDevice(RECT{10, 20, 757, 481}), (RECT{20, 40, 1514, 962}));
  EXPECT_EQ(two.ToProgram(7), 3);
  EXPECT_EQ(two.ToProgram(-1), -1);
  EXPECT_EQ(two.ToProgram(-2), -1);
  EXPECT_EQ(two.ToProgram(-3), -2);
  // A window the desktop put at 101, 51: its first device column and the next are the program's
  // column 50, its own first pixel, and so on.
  EXPECT_EQ(two.ToProgram(POINT{101, 51}, POINT{101, 51}), (POINT{50, 25}));
  EXPECT_EQ(two.ToProgram(POINT{102, 52}, POINT{101, 51}), (POINT{50, 25}));
  EXPECT_EQ(two.ToProgram(POINT{103, 53}, POINT{101, 51}), (POINT{51, 26}));
  EXPECT_EQ(two.ToProgram(POINT{100, 50}, POINT{101, 51}), (POINT{49, 24}));
  EXPECT_EQ(two.WindowToProgram({101, 51}, 1494, 923), (RECT{50, 25, 797, 487}));
  // A work area: the program's pixels wholly inside it.
  EXPECT_EQ(two.InsideToProgram(RECT{1, 25, 3839, 2160}), (RECT{1, 13, 1919, 1080}));
  const DisplayScale one(1);
  EXPECT_EQ(one.ToProgram(POINT{101, 51}, POINT{7, 3}), (POINT{101, 51}));
  EXPECT_EQ(one.WindowToProgram({-5, 7}, 300, 200), (RECT{-5, 7, 295, 207}));
  EXPECT_EQ(DisplayScale(0).Factor(), 1);
}

TEST(DisplayScale, EachPixelBecomesASquareCutWhereTheWindowEnds) {
  const std::vector<uint32_t> source{1, 2, 3, 4, 5, 6};  // 3 x 2
  for (int factor : {2, 3}) {
    SCOPED_TRACE(factor);
    // One device pixel short of the whole each way, as a window sized by the desktop may be.
    const int width = 3 * factor - 1, height = 2 * factor - 1, pitch = width + 2;
    std::vector<uint32_t> target(static_cast<size_t>(pitch) * height, 0xDEAD);
    EnlargePixels(source.data(), 3 * sizeof(uint32_t), factor, target.data(), pitch * sizeof(uint32_t), width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < pitch; ++x)
        EXPECT_EQ(target[y * pitch + x], x < width ? source[(y / factor) * 3 + x / factor] : 0xDEADu) << x << "," << y;
  }
}
