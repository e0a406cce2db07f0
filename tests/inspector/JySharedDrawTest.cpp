// Colour maths, the Office 2003 scheme and the classic expand box.

#include <gtest/gtest.h>

#include <memory>

#include "TestTheme.h"
#include "gdi/Gdi.h"
#include "rtl/Exceptions.h"
#include "toolkit/inspector/JyConsts.h"
#include "toolkit/inspector/JyInspectorCommon.h"
#include "toolkit/inspector/JySharedDraw.h"
#include "toolkit/inspector/JyThemesSupport.h"

// Checks the drawing helpers by exact result, so a change in rounding or in a pixel's place shows
// up. Colour functions are called directly, while the drawing ones paint into small off-screen
// bitmaps whose pixels are read back. The scheme colours are tested twice, once plainly and once
// with a test theme installed for the length of the test. The last test looks at a few entries of
// the constant name tables.
TEST(JySharedDraw, ColourMathsRoundsAsSpecified) {
  struct Case {
    const char* what;
    TColor got;
    COLORREF expected;
  };
  // The mix weighs the first colour by w and the second by 255 - w, then divides by 256 and drops
  // the fraction. White over black at 255 gives 255 * 255 / 256 = 254, and the green of the last
  // row gives (100 * 128 + 100 * 127) / 256 = 99.
  const Case cases[] = {
      {"blend halfway rounds half to even", TGraphicsProvider::BlendColor(clBlack, clWhite, 0.5), RGB(128, 128, 128)},
      {"blend at 0 keeps the first colour", TGraphicsProvider::BlendColor(RGB(10, 20, 30), clWhite, 0), RGB(10, 20, 30)},
      {"blend resolves system colours", TGraphicsProvider::BlendColor(clWindow, clWindow, 0.3), ColorToRGB(clWindow)},
      {"mix white over black at 255", TMaskProvider::MixColors(clWhite, clBlack, 255), RGB(254, 254, 254)},
      {"mix at 0 is almost the second", TMaskProvider::MixColors(clWhite, clBlack, 0), RGB(0, 0, 0)},
      {"blend colours is the mix", BlendColors(RGB(200, 100, 0), RGB(0, 100, 200), 128), RGB(100, 99, 99)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(static_cast<COLORREF>(c.got), c.expected);
  }
  // The weight runs from 0 to 255, so 256 is the first value refused.
  EXPECT_THROW(TMaskProvider::MixColors(clWhite, clBlack, 256), EAssertionFailed);
  EXPECT_THROW(BlendColors(clWhite, clBlack, 300), EAssertionFailed);
  // A negative weight would carry between the packed channels: refused the same way.
  EXPECT_THROW(TMaskProvider::MixColors(clWhite, clBlack, -1), EAssertionFailed);
}

// Indexes 0 to 12 hold colours, and those on either side give clNone. TColor values are compared
// as they stand: a name such as cl3DLight must come back unresolved, whereas index 3 comes back as
// the system's actual colour.
TEST(JySharedDraw, OfficeColoursWithoutThemes) {
  EXPECT_EQ(OfficeColor(13), clNone);
  EXPECT_EQ(OfficeColor(-1), clNone);
  EXPECT_EQ(OfficeColor(1), cl3DLight);
  EXPECT_EQ(OfficeColor(8), TColor(RGB(254, 145, 178)));
  EXPECT_EQ(OfficeColor(3), TColor(GetSysColor(COLOR_HOTLIGHT)));
  EXPECT_EQ(OfficeColor(0), BlendColors(clHighlight, clWindow, 80));
  EXPECT_EQ(OfficeColor(2), cl3DLight);
  EXPECT_EQ(OfficeColor(10), clWindow);
  EXPECT_EQ(OfficeColor(11), clBtnFace);
  EXPECT_EQ(OfficeColor(12), clGrayText);
}

TEST(JySharedDraw, OfficeColoursWithThemes) {
  TestTheme theme;
  ThemeScope scope(&theme);
  // Stops here if the theme did not take hold, since the table below would then fail row after row
  // for that one reason.
  ASSERT_TRUE(IsThemed());
  const struct {
    Integer index;
    TColor expected;
  } cases[] = {
      {0, TColor(RGB(255, 238, 194))},
      {1, TColor(RGB(255, 213, 140))},
      {2, TColor(RGB(255, 166, 76))},
      {3, TColor(GetSysColor(COLOR_HOTLIGHT))},
      {4, TColor(RGB(255, 213, 140))},
      {5, TColor(RGB(255, 173, 85))},
      {6, TColor(RGB(255, 244, 204))},
      {7, TColor(RGB(255, 208, 145))},
      {8, TColor(RGB(254, 145, 78))},
      {9, TColor(RGB(255, 211, 142))},
      {10, clInactiveCaptionText},
      {11, BlendColors(clHighlight, clInactiveCaptionText, 132)},
      {12, TColor(RGB(127, 157, 185))},
      {13, clNone},
  };
  for (const auto& c : cases) EXPECT_EQ(OfficeColor(c.index), c.expected) << c.index;
}

TEST(JySharedDraw, ExpandBoxShowsPlusWhenCollapsed) {
  for (bool expanded : {false, true}) {
    SCOPED_TRACE(expanded);
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(12, 12);
    TCanvas* canvas = bitmap.GetCanvas();
    // Red is neither the ink nor the paper colour, so a pixel the box did not touch can be told
    // apart.
    canvas->GetBrush()->SetColor(clRed);
    canvas->FillRect(Rect(0, 0, 12, 12));
    // From (1, 1) the box reaches (9, 9), with its centre at (5, 5). The pixel at (4, 5) lies on
    // the bar both signs share, and (5, 3) lies on the upright that only the plus has.
    DrawExpandBox(canvas, Point(1, 1), expanded, false, clBtnFace);
    const COLORREF ink = ColorToRGB(clWindowText), paper = ColorToRGB(clWindow);
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(1, 1)), ink);     // frame
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(9, 9)), ink);     // frame's far corner
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(4, 5)), ink);     // minus bar
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(5, 3)), expanded ? paper : ink);  // the plus's upright
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(11, 11)), RGB(255, 0, 0));       // nothing outside
  }
}

TEST(JySharedDraw, GradientOfOneLineIsTheFirstColour) {
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(8, 4);
  TCanvas* canvas = bitmap.GetCanvas();
  canvas->GetBrush()->SetColor(clRed);
  canvas->FillRect(Rect(0, 0, 8, 4));
  // The bottom edge is exclusive, so only row 1 is painted. With a single line there is no
  // distance to spread the colours over; row 2 must stay red.
  TGraphicsProvider::DrawGradient(canvas, Rect(0, 1, 8, 2), clBlue, clWhite);
  EXPECT_EQ(ColorToRGB(canvas->GetPixel(3, 1)), ColorToRGB(clBlue));
  EXPECT_EQ(ColorToRGB(canvas->GetPixel(3, 2)), RGB(255, 0, 0));
}

TEST(JySharedDraw, AlphaBitmapBlendsOverTheCanvas) {
  TBitmap picture;
  picture.SetPixelFormat(pf32bit);
  picture.SetSize(2, 1);
  auto* row = static_cast<uint32_t*>(picture.GetScanLine(0));
  row[0] = 0xFF0000FFu;  // opaque blue
  // Keeps full blue under zero alpha, so any blue reaching the target would show that alpha was
  // ignored.
  row[1] = 0x000000FFu;  // transparent
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(4, 1);
  target.GetCanvas()->GetBrush()->SetColor(clRed);
  target.GetCanvas()->FillRect(Rect(0, 0, 4, 1));
  // Drawn at x = 1, the picture covers pixels 1 and 2. Both end at 254, not 255, through the same
  // division by 256 as in the colour mix, even where the picture is transparent.
  DrawBitmap(target.GetCanvas(), 1, 0, &picture);
  EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixel(1, 0)), RGB(0, 0, 254));
  EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixel(2, 0)), RGB(254, 0, 0));
  // Drawn again by the other routine, the opaque pixel keeps its full 255.
  TDrawProvider::DrawGraphic(target.GetCanvas(), 1, 0, &picture);
  EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixel(1, 0)), RGB(0, 0, 255));
}

TEST(JyConsts, NameTablesAreComplete) {
  // Looks at the first entry and at the final pair, a name followed by its value, because an entry
  // lost or added in between would shift everything after it.
  EXPECT_STREQ(WebColorNames[0], "transparent");
  EXPECT_STREQ(WebColorNames[280], "yellowgreen");
  EXPECT_STREQ(WebColorNames[281], "#9ACD32");
  EXPECT_STREQ(ColorConstantNames[51], "clWindowText");
}
