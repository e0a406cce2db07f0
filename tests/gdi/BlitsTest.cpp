/*
 * Checks the calls that combine a source, a brush and a destination into new pixels, along with
 * gradient fills. The tests use tiny canvases whose result can be worked out by hand, and often
 * compare Map's letters: r, g and b for the pure colours, # for black, . for white and ? for
 * another colour. Raster operations come first, because the later copies rely on them. Later tests
 * cover what surrounds the operation: depth conversion, overlap, absent source pixels, scaling,
 * keys, masks and alpha.
 */
#include <gtest/gtest.h>

#include "PixelCanvas.h"

namespace {

// With pattern 0xF0, source 0xCC and destination 0xAA in every channel, a raster operation leaves
// its own index byte in every channel: one run checks the whole truth table of each code.
TEST(Blits, EveryRasterOperationFollowsItsTruthTable) {
  PixelCanvas source(1, 1, RGB(0xCC, 0xCC, 0xCC));
  PixelCanvas dest(1, 1);
  HBRUSH pattern = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
  SelectObject(dest.dc(), pattern);
  // The index sits in bits 16 to 23 and the low word stays zero, so the operation has to be chosen
  // from that byte alone. The destination is reset each time because many operations read it.
  for (DWORD index = 0; index < 256; ++index) {
    dest.Clear(RGB(0xAA, 0xAA, 0xAA));
    ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, index << 16));
    ASSERT_EQ(dest.At(0, 0), RGB(index, index, index)) << "rop " << index;
  }
  struct Named {
    DWORD rop;
    BYTE expected;
  };
  // These codes have non-zero low words, which must not change the outcome. SRCPAINT is 0xCC |
  // 0xAA = 0xEE, and MERGECOPY is 0xF0 & 0xCC = 0xC0.
  const Named named[] = {{SRCCOPY, 0xCC},   {SRCPAINT, 0xEE},   {SRCAND, 0x88},    {SRCINVERT, 0x66},
                         {MERGECOPY, 0xC0}, {PATINVERT, 0x5A},  {DSTINVERT, 0x55}, {0x00B8074A, 0xB8},
                         {PATCOPY, 0xF0},   {WHITENESS, 0xFF},  {BLACKNESS, 0x00}, {0x00220326, 0x22}};
  for (const Named& n : named) {
    dest.Clear(RGB(0xAA, 0xAA, 0xAA));
    BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, n.rop);
    EXPECT_EQ(dest.At(0, 0), RGB(n.expected, n.expected, n.expected)) << std::hex << n.rop;
  }
  // The brush is swapped out first so that it is no longer selected when it is deleted.
  SelectObject(dest.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(pattern);
}

TEST(Blits, SourceCopyKeepsAlphaAndPatBltUsesTheBrush) {
  PixelCanvas source(2, 1);
  PixelCanvas dest(2, 1);
  source.SetRaw(0, 0, 0x80112233);
  // Between 32-bit surfaces SRCCOPY moves the whole value, including the 0x80 in the top byte that
  // COLORREF cannot express.
  BitBlt(dest.dc(), 0, 0, 2, 1, source.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(dest.Raw(0, 0), 0x80112233u);
  SelectObject(dest.dc(), GetStockObject(BLACK_BRUSH));
  PatBlt(dest.dc(), 1, 0, 1, 1, PATCOPY);
  EXPECT_EQ(dest.Map()[0], "?#");
  PatBlt(dest.dc(), 0, 0, 2, 1, DSTINVERT);
  EXPECT_EQ(dest.Map()[0][1], '.');
  // An operation that reads a source must be refused here, not run with made-up source pixels.
  EXPECT_FALSE(PatBlt(dest.dc(), 0, 0, 1, 1, SRCCOPY));  // PatBlt has no source
}

TEST(Blits, MonochromeSourcesAndDestinationsUseTextAndBackgroundColours) {
  const BYTE rows[2] = {0x50, 0};  // 0 1 0 1
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, rows);
  HDC monoDc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(monoDc, mono);
  PixelCanvas colour(4, 1);
  // The colours of the destination DC count: 0 bits take its text colour and 1 bits its
  // background, so 0 1 0 1 becomes red, blue, red, blue.
  SetTextColor(colour.dc(), RGB(255, 0, 0));
  SetBkColor(colour.dc(), RGB(0, 0, 255));
  BitBlt(colour.dc(), 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY);
  EXPECT_EQ(colour.Map()[0], "rbrb");

  // Back to monochrome: the source DC's background colour becomes white, the rest black.
  SetBkColor(colour.dc(), RGB(255, 0, 0));
  // The canvas now holds rbrb, so the bits become 1 0 1 0. That is the inverse of what the bitmap
  // held before, so a copy that did nothing would be noticed.
  BitBlt(monoDc, 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(monoDc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(monoDc, 1, 0), RGB(0, 0, 0));
  SelectObject(monoDc, old);
  DeleteDC(monoDc);
  DeleteObject(mono);
}

TEST(Blits, FreshMemoryDcMakesMonochromeCompatibleBitmaps) {
  // A new memory DC holds a 1 x 1 monochrome bitmap, and compatible bitmaps follow what is
  // selected. Code wanting colour must pass a DC that already has a colour surface, as the canvas
  // does.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
  BITMAP info;
  ASSERT_EQ(GetObject(bitmap, sizeof(info), &info), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(info.bmBitsPixel, 1);
  PixelCanvas canvas(2, 2);
  HBITMAP colour = CreateCompatibleBitmap(canvas.dc(), 4, 4);
  GetObject(colour, sizeof(info), &info);
  EXPECT_EQ(info.bmBitsPixel, 32);
  DeleteObject(colour);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(Blits, OverlappingCopyWithinOneSurfaceAndPartlyMissingSource) {
  PixelCanvas canvas(4, 2);
  SetPixel(canvas.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(canvas.dc(), 1, 0, RGB(0, 255, 0));
  SetPixel(canvas.dc(), 0, 1, RGB(0, 0, 255));
  // Columns 0 to 2 move to 1 to 3 on the same surface, turning "rg.." into "rrg.". Copying in
  // place from left to right would read pixels already overwritten and smear red across the row.
  BitBlt(canvas.dc(), 1, 0, 3, 2, canvas.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.Map(), (Rows{"rrg.", "bb.."}));
  BitBlt(canvas.dc(), 0, 1, 4, 1, canvas.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.Map()[1], "rrg.");
  PixelCanvas small(1, 1, RGB(0, 0, 0));
  // Destination x reads source x - 1, so the one existing pixel lands at x 1. The others have no
  // source and must keep what they held.
  BitBlt(canvas.dc(), 0, 0, 4, 2, small.dc(), -1, 0, SRCCOPY);  // only source pixel (0, 0) exists
  EXPECT_EQ(canvas.Map()[0], "r#g.");
}

// A source smaller than the copy asks for gives only the pixels it has, whatever its depth and
// the operation, as a thumb image and its mask are copied over a background.
TEST(Blits, ASourceSmallerThanAskedGivesOnlyItsOwnPixels) {
  for (const int bits : {1, 4, 8, 24, 32}) {
    for (const DWORD rop : {SRCCOPY, SRCAND, SRCPAINT, MERGECOPY}) {
      SCOPED_TRACE(testing::Message() << bits << " bits, rop " << std::hex << rop);
      HBITMAP small = CreateBitmap(2, 2, 1, UINT(bits), nullptr);
      HDC smallDc = CreateCompatibleDC(nullptr);
      HGDIOBJ old = SelectObject(smallDc, small);
      // The bitmap was created without bits, so it is blackened before use. Black yields black
      // with SRCCOPY, SRCAND and MERGECOPY, while SRCPAINT ORs in zero and leaves the white canvas
      // as it was.
      PatBlt(smallDc, 0, 0, 2, 2, BLACKNESS);
      PixelCanvas dest(8, 6);
      ASSERT_TRUE(BitBlt(dest.dc(), 0, 0, 8, 6, smallDc, 1, 1, rop));
      // Source x is destination x - 2 and source y is destination y - 4, so the four source pixels
      // land at x 2 to 3, y 4 to 5. Both rectangles start at negative positions and need clipping
      // together.
      ASSERT_TRUE(BitBlt(dest.dc(), -3, -3, 40, 40, smallDc, -5, -7, rop));
      // The extents are vast and the source position lies far outside the bitmap; the call must
      // still succeed and change nothing.
      ASSERT_TRUE(BitBlt(dest.dc(), 2, 2, 1 << 20, 1 << 20, smallDc, 1 << 30, -(1 << 30), rop));
      // The first copy has only the source's pixel (1, 1), the second all four, the third none.
      if (rop == SRCPAINT)
        EXPECT_EQ(dest.Map(), (Rows{"........", "........", "........", "........", "........", "........"}));
      else
        EXPECT_EQ(dest.Map(), (Rows{"#.......", "........", "........", "........", "..##....", "..##...."}));
      SelectObject(smallDc, old);
      DeleteDC(smallDc);
      DeleteObject(small);
    }
  }
}

TEST(Blits, StretchMirrorsAndAverages) {
  PixelCanvas source(4, 1);
  SetPixel(source.dc(), 0, 0, RGB(255, 0, 0));
  SetPixel(source.dc(), 1, 0, RGB(0, 255, 0));
  SetPixel(source.dc(), 2, 0, RGB(0, 0, 255));
  PixelCanvas dest(4, 1);
  // A width of -4 from x 3 covers pixels 3 down to 0, so "rgb." arrives as ".bgr". Mirroring the
  // source instead, as the next call does, must give the same row.
  StretchBlt(dest.dc(), 3, 0, -4, 1, source.dc(), 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(dest.Map()[0], ".bgr");
  StretchBlt(dest.dc(), 0, 0, 4, 1, source.dc(), 3, 0, -4, 1, SRCCOPY);
  EXPECT_EQ(dest.Map()[0], ".bgr");
  PixelCanvas wide(8, 1);
  StretchBlt(wide.dc(), 0, 0, 8, 1, source.dc(), 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(wide.Map()[0], "rrggbb..");

  PixelCanvas stripes(4, 1, RGB(0, 0, 0));
  SetPixel(stripes.dc(), 1, 0, RGB(255, 255, 255));
  SetPixel(stripes.dc(), 3, 0, RGB(255, 255, 255));
  PixelCanvas half(2, 1);
  // HALFTONE averages the pixels that merge: black and white give 255 / 2 = 127.5, expected as
  // 128. COLORONCOLOR drops pixels instead, and the black one at x 0 is what remains.
  SetStretchBltMode(half.dc(), HALFTONE);
  StretchBlt(half.dc(), 0, 0, 2, 1, stripes.dc(), 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(half.At(0, 0), RGB(128, 128, 128));
  SetStretchBltMode(half.dc(), COLORONCOLOR);
  StretchBlt(half.dc(), 0, 0, 2, 1, stripes.dc(), 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(half.At(0, 0), RGB(0, 0, 0));
}

TEST(Blits, TransparentBltSkipsTheKeyColour) {
  PixelCanvas source(3, 1, RGB(255, 0, 255));
  SetPixel(source.dc(), 1, 0, RGB(0, 0, 255));
  PixelCanvas dest(3, 1);
  // Source pixels equal to the key leave the white destination alone, so just the blue middle one
  // crosses.
  EXPECT_TRUE(TransparentBlt(dest.dc(), 0, 0, 3, 1, source.dc(), 0, 0, 3, 1, RGB(255, 0, 255)));
  EXPECT_EQ(dest.Map()[0], ".b.");
}

TEST(Blits, MaskBltPicksForegroundWhereTheMaskIsSet) {
  const BYTE rows[2] = {0xA0, 0};  // 1 0 1 0
  HBITMAP mask = CreateBitmap(4, 1, 1, 1, rows);
  PixelCanvas source(4, 1, RGB(255, 0, 0));
  PixelCanvas dest(4, 1, RGB(0, 0, 255));
  // MAKEROP4 takes the operation for set mask bits first, then the one for clear bits. Index 0xAA
  // is the destination itself, so clear bits keep blue and 1 0 1 0 gives "rbrb".
  EXPECT_TRUE(MaskBlt(dest.dc(), 0, 0, 4, 1, source.dc(), 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
  EXPECT_EQ(dest.Map()[0], "rbrb");
  DeleteObject(mask);
}

TEST(Blits, AlphaBlendConstantAndPremultiplied) {
  PixelCanvas source(1, 1, RGB(255, 255, 255));
  PixelCanvas dest(1, 1, RGB(0, 0, 0));
  // The third field is the constant alpha: 255 * 128 / 255 + 0 * 127 / 255 = 128.
  BLENDFUNCTION constant{AC_SRC_OVER, 0, 128, 0};
  EXPECT_TRUE(AlphaBlend(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 1, 1, constant));
  EXPECT_EQ(dest.At(0, 0), RGB(128, 128, 128));

  source.SetRaw(0, 0, 0x80404040);  // half-transparent grey, premultiplied
  dest.Clear(RGB(255, 255, 255));
  BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 1, 1, perPixel);
  // Premultiplied colour is added without scaling it again: 0x40 + 255 * (255 - 128) / 255 = 64 +
  // 127 = 191, or 0xBF.
  EXPECT_EQ(dest.At(0, 0), RGB(0xBF, 0xBF, 0xBF));
  EXPECT_FALSE(AlphaBlend(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 2, 1, perPixel));  // outside the source
}

TEST(Blits, GradientFillRectanglesAndTriangles) {
  PixelCanvas canvas(256, 2);
  // Vertex colours have 16 bits, with the visible value in the high byte. At x 128 of 256, red is
  // 0xFF00 / 2 = 0x7F80, so 127. The bottom edge 1 is excluded, leaving row 1 white.
  TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {256, 1, 0xFF00, 0, 0, 0}};
  GRADIENT_RECT r{0, 1};
  EXPECT_TRUE(GradientFill(canvas.dc(), v, 2, &r, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(canvas.At(128, 0), RGB(127, 0, 0));
  EXPECT_EQ(canvas.At(0, 1), RGB(255, 255, 255));
  // One pixel wide, and zero wide: no division by zero.
  TRIVERTEX one[2] = {{5, 1, 0x8000, 0x8000, 0, 0}, {6, 2, 0xFF00, 0xFF00, 0xFF00, 0}};
  EXPECT_TRUE(GradientFill(canvas.dc(), one, 2, &r, 1, GRADIENT_FILL_RECT_H));
  // A single column takes the first vertex's colour, 0x8000 or 128, and not the second's.
  EXPECT_EQ(canvas.At(5, 1), RGB(128, 128, 0));
  TRIVERTEX none[2] = {{7, 1, 0, 0, 0, 0}, {7, 2, 0, 0, 0, 0}};
  EXPECT_TRUE(GradientFill(canvas.dc(), none, 2, &r, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(canvas.At(7, 1), RGB(255, 255, 255));
  TRIVERTEX tri[3] = {{10, 0, 0xFF00, 0, 0, 0}, {20, 0, 0xFF00, 0, 0, 0}, {10, 2, 0xFF00, 0, 0, 0}};
  GRADIENT_TRIANGLE t{0, 1, 2};
  EXPECT_TRUE(GradientFill(canvas.dc(), tri, 3, &t, 1, GRADIENT_FILL_TRIANGLE));
  EXPECT_EQ(canvas.At(11, 0), RGB(255, 0, 0));
  // Index 5 lies beyond the two vertices passed, so the call must fail instead of reading past the
  // array.
  GRADIENT_RECT bad{0, 5};
  EXPECT_FALSE(GradientFill(canvas.dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

}  // namespace
