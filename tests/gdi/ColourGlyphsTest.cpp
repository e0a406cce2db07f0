#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gdi/ColourGlyphs.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// A strike's picture lands where FreeType places it, turned about the pen as outline glyphs turn
// (counter-clockwise, y upward): a two-pixel picture [red, blue] standing on the baseline.
TEST(ColourGlyphs, PictureTurnsAboutThePen) {
  const uint32_t pair[] = {kRed, kBlue};
  struct Case {
    int angle;
    int left, top, width, height;
    std::vector<uint32_t> colour;
  };
  const Case kCases[] = {
      {0, 0, 1, 2, 1, {kRed, kBlue}},
      {900, -1, 2, 1, 2, {kBlue, kRed}},  // runs upward, its top to the left
      {1800, -2, 0, 2, 1, {kBlue, kRed}},
      {2700, 0, 0, 1, 2, {kRed, kBlue}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.angle);
    GlyphImage glyph = ScaledColourGlyph(pair, 2, 1, 2, 0, 1, 1.0, c.angle);
    EXPECT_EQ(glyph.left, c.left);
    EXPECT_EQ(glyph.top, c.top);
    EXPECT_EQ(glyph.width, c.width);
    EXPECT_EQ(glyph.height, c.height);
    EXPECT_EQ(glyph.colour, c.colour);
    EXPECT_TRUE(glyph.coverage.empty());
  }
}

// Made smaller, each pixel averages the premultiplied pixels it covers (a half-covered one is half
// transparent, its colour kept), and its place scales with it.
TEST(ColourGlyphs, SmallerPictureAveragesItsPixels) {
  std::vector<uint32_t> picture(4 * 4, 0);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 2; ++x) picture[static_cast<size_t>(y) * 4 + x] = kRed;
  }
  picture[2] = picture[3] = picture[6] = picture[7] = kBlue;  // top right: blue, bottom right: clear
  GlyphImage glyph = ScaledColourGlyph(picture.data(), 4, 4, 4, 2, 6, 0.5, 0);
  EXPECT_EQ(glyph.left, 1);
  EXPECT_EQ(glyph.top, 3);
  ASSERT_EQ(glyph.width, 2);
  ASSERT_EQ(glyph.height, 2);
  EXPECT_EQ(glyph.colour, (std::vector<uint32_t>{kRed, kBlue, kRed, 0}));
  picture[15] = kBlue;
  picture[10] = kBlue;
  glyph = ScaledColourGlyph(picture.data(), 4, 4, 4, 0, 4, 0.5, 0);
  EXPECT_EQ(glyph.colour[3], 0x80000080u);
  // Nothing to draw from nothing.
  EXPECT_EQ(ScaledColourGlyph(nullptr, 0, 0, 0, 0, 0, 0.5, 0).width, 0);
}

}  // namespace
