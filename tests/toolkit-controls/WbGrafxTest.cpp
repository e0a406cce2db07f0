// Gradients and transparent copies.

#include <gtest/gtest.h>

#include "WbTestSupport.h"
#include "toolkit/controls/WbGrafx.h"
#include "vcl/Graphics.h"

namespace {
// The solid-fill test runs over this list, so a direction missing here is not covered by it.
const TGradientDirection kAllDirections[] = {gdDiagonalUp,     gdDiagonalDown,   gdHorizontalEnd, gdHorizontalCenter,
                                             gdHorizontalBox,  gdVerticalEnd,    gdVerticalCenter, gdVerticalBox,
                                             gdSquareBox,      gdBigSquareBox};
}

// With the same colour at both ends, no direction may leave a gap or round to another shade. The
// white ground would show either, since all 30 x 20 = 600 pixels must be red. Pixel values hold
// red in the lowest byte, so red reads as 0x0000FF.
TEST(WbGradients, EqualColoursFillSolidInEveryDirection) {
  for (TGradientDirection d : kAllDirections) {
    SCOPED_TRACE(int(d));
    TBitmap bitmap;
    FillBitmap(bitmap, 30, 20, clWhite);
    PaintGradientArea(bitmap.GetCanvas(), {0, 0, 30, 20}, d, clRed, clRed, 1);
    EXPECT_EQ(CountPixels(bitmap, 0x0000FF), 600);
  }
}

TEST(WbGradients, EmptyAreaPaintsNothingAndNegativeExtentsKeepTheirSize) {
  TBitmap bitmap;
  FillBitmap(bitmap, 10, 10, clWhite);
  // This area is 0 wide and the next one 0 high; both must leave the 100 white pixels untouched.
  PaintGradientArea(bitmap.GetCanvas(), {2, 2, 2, 8}, gdVerticalEnd, clRed, clBlue, 1);
  PaintGradientArea(bitmap.GetCanvas(), {2, 2, 8, 2}, gdVerticalEnd, clRed, clBlue, 1);
  EXPECT_EQ(CountPixels(bitmap, 0xFFFFFF), 100);
  // Right minus left is -4, and so is bottom minus top. The area becomes 4 x 4 going right and
  // down from (2, 2), which gives 16 pixels ending at (5, 5). Going up and left instead would
  // leave just 4 of them on the bitmap.
  PaintGradientArea(bitmap.GetCanvas(), {2, 2, -2, -2}, gdHorizontalEnd, clRed, clRed, 1);
  EXPECT_EQ(CountPixels(bitmap, 0x0000FF), 16);
  EXPECT_EQ(PixelAt(bitmap, 5, 5), 0x0000FFu);
}

TEST(WbGradients, LinearEndsAndCentres) {
  struct Case {
    TGradientDirection Direction;
    Integer Width, Height;
    TPoint StartAt, StopAt;
  };
  // Vertical directions change colour from left to right and horizontal ones from top to bottom.
  // The centre and box kinds reach the second colour halfway, so a size of 41 gives them an exact
  // middle at index 20.
  const Case kCases[] = {
      {gdVerticalEnd, 40, 1, {0, 0}, {39, 0}},       // one line still runs left to right
      {gdHorizontalEnd, 12, 40, {5, 0}, {5, 39}},
      {gdVerticalCenter, 41, 10, {0, 5}, {20, 5}},
      {gdHorizontalCenter, 10, 41, {5, 40}, {5, 20}},
      {gdSquareBox, 41, 41, {0, 0}, {20, 20}},
      {gdDiagonalUp, 30, 30, {0, 29}, {29, 0}},
      {gdDiagonalDown, 30, 30, {0, 0}, {29, 29}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(int(c.Direction));
    TBitmap bitmap;
    FillBitmap(bitmap, c.Width, c.Height, clWhite);
    PaintGradientArea(bitmap.GetCanvas(), {0, 0, c.Width, c.Height}, c.Direction, clBlack, clWhite, 1);
    // Within a step or two of the ends.
    EXPECT_LE(PixelAt(bitmap, c.StartAt.X, c.StartAt.Y) & 0xFF, 0x18u);
    // Black to white runs through greys, so the red byte alone tells how far the gradient has got.
    EXPECT_GE(PixelAt(bitmap, c.StopAt.X, c.StopAt.Y) & 0xFF, 0xE4u);
    // Pure black and pure white together must not fill the area, which proves that there are
    // shades in between.
    EXPECT_EQ(CountPixels(bitmap, 0xFFFFFF) + CountPixels(bitmap, 0) < c.Width * c.Height, true);
  }
}

TEST(WbGradients, BoxGradientsAreSymmetric) {
  for (TGradientDirection d : {gdSquareBox, gdBigSquareBox, gdHorizontalBox, gdVerticalBox}) {
    // An even width has two middle columns and an odd one has a single column, so rounding in the
    // halves would show up in one of them.
    for (Integer w : {20, 21}) {
      SCOPED_TRACE(testing::Message() << int(d) << " width " << w);
      TBitmap bitmap;
      FillBitmap(bitmap, w, 15, clWhite);
      PaintGradientArea(bitmap.GetCanvas(), {0, 0, w, 15}, d, clNavy, clYellow, 1);
      for (Integer y = 0; y < 15; ++y)
        for (Integer x = 0; x < w; ++x) {
          ASSERT_EQ(PixelAt(bitmap, x, y), PixelAt(bitmap, w - 1 - x, y)) << x << "," << y;
          ASSERT_EQ(PixelAt(bitmap, x, y), PixelAt(bitmap, x, 14 - y)) << x << "," << y;
        }
      // The corner is near the edge colour, the centre is the centre colour.
      EXPECT_GE(PixelAt(bitmap, 0, 0) >> 16, 0x40u);
      // w / 2 is 10 for both widths: the right one of the two middle columns at 20, the exact
      // middle at 21. Row 7 is the middle of 15.
      EXPECT_EQ(PixelAt(bitmap, w / 2, 7), 0x00FFFFu);
    }
  }
  // Too small for a box: one fill in the edge colour.
  TBitmap bitmap;
  // One short side is enough: the area is 20 high but just 4 wide, and all 80 pixels take the navy
  // edge colour.
  FillBitmap(bitmap, 4, 20, clWhite);
  PaintGradientArea(bitmap.GetCanvas(), {0, 0, 4, 20}, gdSquareBox, clNavy, clYellow, 1);
  EXPECT_EQ(CountPixels(bitmap, 0x800000), 80);
}

// Olive is the transparent colour, so a tile leaves just its two marked corners on the target, and
// counting those shows where tiles landed and where they were cut.
TEST(WbTransparency, TilesAreCutAtTheEdges) {
  TBitmap tile;
  FillBitmap(tile, 16, 16, clOlive);
  tile.GetCanvas()->SetPixel(0, 0, clRed);
  tile.GetCanvas()->SetPixel(15, 15, clBlue);
  TBitmap target;
  FillBitmap(target, 40, 20, clWhite);
  PaintTransparentTiled(target.GetCanvas(), &tile, {0, 0, 40, 20}, clOlive);
  // Tiles start at 0, 16 and 32 across and at 0 and 16 down; the last ones are cut.
  EXPECT_EQ(CountPixels(target, 0x0000FF), 6);
  // The blue corner lies at 15 and 31 across and 15 down. The third column would need x = 47 and
  // the second row y = 31, both outside 40 x 20.
  EXPECT_EQ(CountPixels(target, 0xFF0000), 2);
  EXPECT_EQ(PixelAt(target, 16, 16), 0x0000FFu);
  EXPECT_EQ(PixelAt(target, 31, 15), 0xFF0000u);
  EXPECT_EQ(CountPixels(target, 0xFFFFFF), 800 - 8);
  // The last step ORs the image in, and the canvas stays so.
  EXPECT_EQ(target.GetCanvas()->GetCopyMode(), cmSrcPaint);
}

TEST(WbTransparency, FullCopyGoesToTheDestinationsPlace) {
  TBitmap image;
  FillBitmap(image, 4, 4, clOlive);
  image.GetCanvas()->GetBrush()->SetColor(clRed);
  // FillRect leaves out the right and bottom edges, so this makes a 2 x 2 red square inside an
  // olive border.
  image.GetCanvas()->FillRect({1, 1, 3, 3});
  TBitmap target;
  FillBitmap(target, 10, 10, clWhite);
  // The source starts at (0, 0) but the target at (5, 5), so the red square begins at (6, 6) and
  // the olive border leaves (5, 5) white.
  PaintTransparentBitmapFull(target.GetCanvas(), &image, {5, 5, 9, 9}, {0, 0, 4, 4}, clOlive);
  EXPECT_EQ(CountPixels(target, 0x0000FF), 4);
  EXPECT_EQ(PixelAt(target, 6, 6), 0x0000FFu);
  EXPECT_EQ(PixelAt(target, 5, 5), 0xFFFFFFu);
  // Stretched twice as large.
  FillBitmap(target, 10, 10, clWhite);
  PaintTransparentStretched(target.GetCanvas(), &image, {0, 0, 8, 8}, clOlive);
  // Doubling 4 x 4 to 8 x 8 turns the 2 x 2 square into 4 x 4, so 16 pixels are red and the other
  // 84 of 100 stay white.
  EXPECT_EQ(CountPixels(target, 0x0000FF), 16);
  EXPECT_EQ(CountPixels(target, 0xFFFFFF), 84);
}
