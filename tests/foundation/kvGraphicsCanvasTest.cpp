/*
 * Checks text flag conversion, clipping, saved canvas state, frames, tiling, text layout and the
 * copying of a parent's background. The drawing tests paint on small in-memory bitmaps with a
 * known fill colour and read single pixels back through PixelOf, so a pixel still holding the fill
 * colour proves that nothing was drawn there. Regions are compared as whole shapes with SameAs.
 * The last two tests build real windows with ParentImageFixture, and the very last also swaps the
 * global theme provider, which it has to unset again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gdi/Gdi.h"
#include "gdi/UxTheme.h"
#include "toolkit/foundation/kvGraphics.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"

namespace {

// Returns a COLORREF, whose bytes run 0x00BBGGRR, while the bitmaps are filled with 0xAARRGGBB
// values. Red is therefore 0xFFFF0000 going in and 0x0000FF coming out. X and Y are logical
// coordinates, so a shifted window origin shifts what is read.
COLORREF PixelOf(TkvBitmap& B, Integer X, Integer Y) { return GetPixel(B.GetCanvas()->GetHandle(), X, Y); }

}  // namespace

TEST(KvTextFlags, ConvertToDrawTextFormat) {
  struct Case {
    Integer flags;
    UINT format;
  };
  // DT_NOPREFIX is present unless ktfShowPrefix is given. Word breaking brings DT_EDITCONTROL with
  // it unless ktfNoCharBreak is set, and ktfNoCharBreak alone adds nothing. Left and top alignment
  // add no bits either, nor does the bit 0x8000.
  const Case cases[] = {
      {0, DT_NOPREFIX},
      {ktfShowPrefix, 0},
      {ktfWordBreak, DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL},
      {ktfWordBreak | ktfNoCharBreak, DT_NOPREFIX | DT_WORDBREAK},
      {ktfNoCharBreak, DT_NOPREFIX},
      {ktfAlignRight | ktfAlignVCenter | ktfSingleLine, DT_NOPREFIX | DT_RIGHT | DT_VCENTER | DT_SINGLELINE},
      {ktfAlignHCenter | ktfAlignBottom | ktfNoClip | ktfExpandTabs,
       DT_NOPREFIX | DT_CENTER | DT_BOTTOM | DT_NOCLIP | DT_EXPANDTABS},
      {ktfEndEllipsis | ktfMeasureOnly | ktfPathEllipsis,
       DT_NOPREFIX | DT_END_ELLIPSIS | DT_CALCRECT | DT_PATH_ELLIPSIS},
      {0x8000 | ktfAlignLeft | ktfAlignTop, DT_NOPREFIX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.flags);
    EXPECT_EQ(KvTextFlagsToDT(c.flags), c.format);
  }
}

TEST(KvCanvas, ClipRegionsWithOrigins) {
  TkvBitmap b(40, 40);
  TkvCanvas* canvas = b.GetkvCanvas();
  std::unique_ptr<TkvRegion> none(canvas->CopyClipRegion());
  TkvRegion whole(0, 0, 30000, 30000);
  // With no clip region set, the copy is not empty but this large rectangle.
  EXPECT_TRUE(none->SameAs(&whole));

  // Logical (0, 0) at device (10, 5): clip regions read and set in logical coordinates.
  SetWindowOrgEx(canvas->DCHandle(), -10, -5, nullptr);
  canvas->ApplyClipRegion(new TkvRegion(0, 0, 4, 4));
  std::unique_ptr<TkvRegion> logical(canvas->CopyClipRegion(true));
  TkvRegion expected(0, 0, 4, 4);
  EXPECT_TRUE(logical->SameAs(&expected));
  // The window origin (-10, -5) adds 10 to x and 5 to y on the way to the device, so the logical
  // region 0, 0, 4, 4 is 10, 5, 14, 9 here.
  std::unique_ptr<TkvRegion> device(canvas->CopyClipRegion(false));
  TkvRegion expectedDevice(10, 5, 14, 9);
  EXPECT_TRUE(device->SameAs(&expectedDevice));

  canvas->PushClip();
  // Takes the two left columns from the current clip: 0, 0, 4, 4 less 0, 0, 2, 4 leaves 2, 0, 4,
  // 4. PopClip must then bring back the full region saved by PushClip.
  canvas->ApplyClipRegion(new TkvRegion(0, 0, 2, 4), roSubtract);
  std::unique_ptr<TkvRegion> cut(canvas->CopyClipRegion());
  TkvRegion expectedCut(2, 0, 4, 4);
  EXPECT_TRUE(cut->SameAs(&expectedCut));
  canvas->PopClip();
  std::unique_ptr<TkvRegion> restored(canvas->CopyClipRegion());
  EXPECT_TRUE(restored->SameAs(&expected));
}

TEST(KvCanvas, PopsWithNothingSavedChangeNothing) {
  TkvBitmap b(10, 10);
  TkvCanvas* canvas = b.GetkvCanvas();
  canvas->ClipToRect(Rect(1, 1, 5, 5));
  canvas->CurrentBrush()->SetColor(clRed);
  // Nothing has been pushed yet, so each of these three calls must leave the red brush and the
  // clip rectangle as they are.
  canvas->PopDC();
  canvas->PopClip();
  canvas->PopState();
  EXPECT_EQ(canvas->CurrentBrush()->GetColor(), clRed);
  std::unique_ptr<TkvRegion> clip(canvas->CopyClipRegion());
  TkvRegion expected(1, 1, 5, 5);
  EXPECT_TRUE(clip->SameAs(&expected));

  canvas->PushState();
  canvas->CurrentBrush()->SetColor(clBlue);
  canvas->CurrentFont()->SetColor(clGreen);
  canvas->PopState();
  EXPECT_EQ(canvas->CurrentBrush()->GetColor(), clRed);
}

TEST(KvCanvas, FramesAndBevelsOnPixels) {
  TkvBitmap b(6, 6, 0xFFFFFFFF);
  TkvCanvas* canvas = b.GetkvCanvas();
  // A line width beyond the rectangle fills it and nothing outside.
  canvas->PaintFrame(Rect(1, 1, 4, 4), clRed, 10);
  // The rectangle 1, 1, 4, 4 covers pixels 1 to 3, as its right and bottom edges are exclusive.
  // Pixel (4, 4) is thus the first one outside it.
  EXPECT_EQ(PixelOf(b, 2, 2), 0x0000FFu);
  EXPECT_EQ(PixelOf(b, 4, 4), 0xFFFFFFu);
  EXPECT_EQ(PixelOf(b, 0, 0), 0xFFFFFFu);

  struct Case {
    bool sunken, outer;
    TColor leftTop, rightBottom;
  };
  // Outer and inner edges use different colour pairs, and sunken swaps light for dark: a raised
  // outer edge is cl3DLight at left and top, while a sunken inner edge has cl3DLight at right and
  // bottom.
  const Case cases[] = {{false, true, cl3DLight, cl3DDkShadow},
                        {false, false, clBtnHighlight, clBtnShadow},
                        {true, true, clBtnShadow, clBtnHighlight},
                        {true, false, cl3DDkShadow, cl3DLight}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sunken " << c.sunken << " outer " << c.outer);
    TkvBitmap bevel(6, 6, 0xFF00FF00);
    bevel.GetkvCanvas()->PaintBevel(Rect(0, 0, 6, 6), c.sunken, c.outer);
    // The samples lie in the middle of each side, away from the corners where the two colours
    // meet. The centre pixel must keep the green fill, because a bevel is one pixel wide and does
    // not fill.
    EXPECT_EQ(PixelOf(bevel, 0, 3), ColorToRGB(c.leftTop));
    EXPECT_EQ(PixelOf(bevel, 3, 0), ColorToRGB(c.leftTop));
    EXPECT_EQ(PixelOf(bevel, 5, 3), ColorToRGB(c.rightBottom));
    EXPECT_EQ(PixelOf(bevel, 3, 5), ColorToRGB(c.rightBottom));
    EXPECT_EQ(PixelOf(bevel, 3, 3), 0x00FF00u);
  }
}

TEST(KvCanvas, FillTiledAnchorsAtTheOrigin) {
  TkvBitmap tile(2, 1);
  tile.SetPixels(TRGBColors{0xFFFF0000, 0xFF0000FF});  // red, blue
  TkvBitmap b(5, 2, 0xFFFFFFFF);
  // The tile's phase comes from logical 0, not from the left edge of the rectangle. Anchored at
  // the rectangle, column 1 would show the tile's first pixel, red, instead of blue.
  b.GetkvCanvas()->FillTiled(Rect(1, 0, 4, 2), &tile, false);
  EXPECT_EQ(PixelOf(b, 0, 0), 0xFFFFFFu);
  EXPECT_EQ(PixelOf(b, 1, 0), 0xFF0000u);  // odd column: the tile's second pixel
  EXPECT_EQ(PixelOf(b, 2, 1), 0x0000FFu);
  EXPECT_EQ(PixelOf(b, 4, 0), 0xFFFFFFu);

  // Left of the origin the grid goes on: logical -2 starts a tile as 0 does.
  TkvBitmap n(4, 1, 0xFFFFFFFF);
  // Logical -2 now falls on device column 0, so columns 0, 1 and 2 are logical -2, -1 and 0.
  // Logical -1 must take tile column 1, although the C++ remainder of -1 by 2 is -1.
  n.GetkvCanvas()->WriteWindowOrg(TPoint(-2, 0));
  n.GetkvCanvas()->FillTiled(Rect(-2, 0, 2, 1), &tile, false);
  // The origin goes back to zero before reading, since PixelOf would otherwise count from -2.
  n.GetkvCanvas()->WriteWindowOrg(TPoint(0, 0));
  EXPECT_EQ(PixelOf(n, 0, 0), 0x0000FFu);
  EXPECT_EQ(PixelOf(n, 1, 0), 0xFF0000u);
  EXPECT_EQ(PixelOf(n, 2, 0), 0x0000FFu);
}

TEST(KvCanvas, MeasuringAndFittingText) {
  TkvBitmap b(200, 50);
  TkvCanvas* canvas = b.GetkvCanvas();
  // The rectangle starts with no width, so the height checked below can't depend on a usable width
  // being passed in.
  TRect r = Rect(10, 10, 10, 40);
  canvas->MeasureTextInRect("Hello world", r, ktfAlignLeft);
  EXPECT_EQ(r.Left, 10);
  EXPECT_GT(r.Height(), 0);

  r = Rect(0, 0, 150, 20);
  // Right-aligned text keeps the right edge and moves the left one: the result hugs 150 instead of
  // starting at 0.
  canvas->MeasureTextInRect("Hi", r, ktfAlignRight | ktfSingleLine);
  EXPECT_EQ(r.Right, 150);
  EXPECT_GT(r.Left, 100);

  TRect fit;
  FitTextInRows(canvas->DCHandle(), "one two three", 0, false, fit);
  EXPECT_EQ(fit, TRect{});
  // A single word has no place to break, so allowing two rows must not make it wider than its
  // one-line width. The four words below can wrap, and so must come out narrower than on one line.
  const Integer single = TextSizeOnDC(canvas->DCHandle(), "short").cx;
  FitTextInRows(canvas->DCHandle(), "short", 2, false, fit);
  EXPECT_LE(fit.Width(), single);
  FitTextInRows(canvas->DCHandle(), "one two three four", 2, true, fit);
  EXPECT_LT(fit.Width(), TextSizeOnDC(canvas->DCHandle(), "one two three four").cx);

}

TEST(KvCanvas, SplittingTextIntoLinesOfAWidth) {
  TkvBitmap b(10, 10);
  TkvCanvas* canvas = b.GetkvCanvas();
  struct Case {
    const char* text;
    const char* widthOf;  // R is as wide as this text
    std::vector<String> lines;
  };
  // Lines break at spaces, and the space at the break is dropped. In the second case the width
  // reaches into "cc" but does not hold all of it, so the whole word moves to the next line.
  const Case cases[] = {
      {"aa bb cc dd", "aa bb", {"aa bb", "cc dd"}},
      {"aa bb cc dd", "aa bb c", {"aa bb", "cc dd"}},
      {"aa bb cc", "aa", {"aa", "bb", "cc"}},
      // A word wider than R stays whole on a line of its own.
      {"aa wwwwwwww bb", "aa bb", {"aa", "wwwwwwww", "bb"}},
      {"one", "o", {"one"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<String> lines;
    // The width is measured with the same canvas that does the splitting, so the expected lines
    // don't depend on the size of the font.
    SplitTextToWidth(c.text, canvas, Rect(0, 0, TextSizeOnDC(canvas->DCHandle(), c.widthOf).cx, 10), lines);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST(KvCanvas, EllipsizeTextStaysInsideItsBuffer) {
  // Starts non-empty so that the first check shows the result being cleared, not just left alone.
  String result = "x";
  EllipsizeText(nullptr, nullptr, "", 100, result);
  EXPECT_EQ(result, "");
  EllipsizeText(nullptr, nullptr, "abc", 0, result);
  EXPECT_EQ(result, "");
  for (size_t length : {10u, 4093u, 5000u, 20000u}) {
    SCOPED_TRACE(length);
    EllipsizeText(nullptr, nullptr, String(length, 'W'), 60, result);
    // Must stop the test here: with fewer than three characters, size() - 3 would wrap around and
    // substr would throw.
    ASSERT_GE(result.size(), 3u);
    EXPECT_EQ(result.substr(result.size() - 3), "...");
    EXPECT_LT(result.size(), length);
    EXPECT_LE(TextSizeOnDC(ScreenCanvasInstance()->DCHandle(), result).cx, 60) << result;
  }
}

// Disabled text: a highlight copy one pixel right and below, the shadow copy where the enabled
// text would be; the brush style and font colour are as before.
TEST(KvCanvas, DisabledTextDrawsTwoCopiesAndRestoresState) {
  const TRect r = Rect(5, 5, 55, 25);
  TkvBitmap enabled(60, 30, 0xFF00FF00);
  enabled.GetkvCanvas()->CurrentFont()->SetColor(clBlack);
  // A clear brush leaves the green fill between the strokes, so this reference bitmap shows only
  // which pixels the glyph covers.
  enabled.GetkvCanvas()->CurrentBrush()->SetStyle(bsClear);
  enabled.GetkvCanvas()->PaintText("H", r, ktfSingleLine, true);

  TkvBitmap b(60, 30, 0xFF00FF00);
  TkvCanvas* canvas = b.GetkvCanvas();
  canvas->CurrentFont()->SetColor(clBlack);
  canvas->PaintText("H", r, ktfSingleLine, false);
  EXPECT_EQ(canvas->CurrentFont()->GetColor(), clBlack);
  EXPECT_EQ(canvas->CurrentBrush()->GetStyle(), bsSolid);

  // Glyph edges are smoothed, so only pixels that the enabled text covers fully or not at all
  // are compared.
  auto at = [&enabled](Integer X, Integer Y) { return X < 0 || Y < 0 ? 0x00FF00u : PixelOf(enabled, X, Y); };
  Integer shadowPixels = 0;
  for (Integer y = 0; y < 30; ++y)
    for (Integer x = 0; x < 60; ++x) {
      SCOPED_TRACE(testing::Message() << x << ", " << y);
      const COLORREF p = PixelOf(b, x, y);
      // Where both copies cover a pixel the shadow colour is expected, so the shadow has to be
      // drawn after the highlight.
      if (at(x, y) == 0) {
        EXPECT_EQ(p, ColorToRGB(clBtnShadow));
        ++shadowPixels;
      } else if (at(x, y) == 0x00FF00u && at(x - 1, y - 1) == 0) {
        EXPECT_EQ(p, ColorToRGB(clBtnHighlight));
      } else if (at(x, y) == 0x00FF00u && at(x - 1, y - 1) == 0x00FF00u) {
        EXPECT_EQ(p, 0x00FF00u);
      }
    }
  // Without this the loop would also pass if the reference text covered no pixel fully.
  EXPECT_GT(shadowPixels, 0);
}

TEST(KvCanvas, ChineseOrArabicText) {
  // Both arguments count: plain ASCII or empty text fails even with a matching first argument, and
  // the same non-ASCII text that passes with 136 fails with 0.
  EXPECT_FALSE(IsChineseOrArabicText(134, "abc"));
  EXPECT_TRUE(IsChineseOrArabicText(136, "\xe4\xb8\xad"));
  EXPECT_FALSE(IsChineseOrArabicText(0, "\xe4\xb8\xad"));
  EXPECT_FALSE(IsChineseOrArabicText(134, ""));
}

namespace {

// A white form; at its origin a blue window of 40 x 40 holding a red child window at (10, 10),
// and after them in the child order a window at (5, 5) whose background is copied.
struct ParentImageFixture {
  ParentImageFixture() : form(new TForm(nullptr, 0)) {
    // Without a border the client area starts at the form's corner and has the full 100 x 100
    // pixels.
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 100, 100);
    form->SetColor(clWhite);
    TWinControl* panel = NewWindow(form.get(), Rect(0, 0, 40, 40), clBlue);
    NewWindow(panel, Rect(10, 10, 20, 20), clRed);
    control = NewWindow(form.get(), Rect(5, 5, 55, 55), clBlack);
  }
  TWinControl* NewWindow(TWinControl* Parent, const TRect& R, TColor Color) {
    // The form owns every window, whatever its parent, so deleting the form frees them all and the
    // control pointer needs no delete.
    auto* window = new TWinControl(form.get());
    window->SetParent(Parent);
    window->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    window->SetColor(Color);
    return window;
  }
  std::unique_ptr<TForm> form;
  TWinControl* control = nullptr;
};

// Paints the parent when asked, as a theme does.
class ParentPaintingTheme : public ThemeProvider {
 public:
  // Fills with grey, a colour no window of the fixture has, so a pixel tells whether the themed
  // call or the plain copy painted it.
  HRESULT DrawThemeParentBackground(HWND, HDC dc, const RECT* rect) override {
    FillRect(dc, rect, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    return S_OK;
  }
};

}  // namespace

// The copy lands with the control's (0, 0) at the bitmap's; with siblings, each one shows its
// own child windows as well.
TEST(KvCanvas, CopyParentImageShowsSiblingsWithTheirChildWindows) {
  ParentImageFixture f;
  TkvBitmap alone(50, 50);
  CopyParentImage(f.control, alone.GetkvCanvas(), Rect(0, 0, 50, 50), false);
  // The control sits at (5, 5), so bitmap pixel (10, 10) is form pixel (15, 15), inside the red
  // child. Without siblings only the white form shows there.
  EXPECT_EQ(PixelOf(alone, 10, 10), 0xFFFFFFu);

  TkvBitmap b(50, 50);
  CopyParentImage(f.control, b.GetkvCanvas(), Rect(0, 0, 50, 50), true);
  EXPECT_EQ(PixelOf(b, 2, 2), ColorToRGB(clBlue));
  EXPECT_EQ(PixelOf(b, 10, 10), ColorToRGB(clRed));
  // Form pixel (50, 50) lies beyond the 40 x 40 blue window, so the form itself shows.
  EXPECT_EQ(PixelOf(b, 45, 45), 0xFFFFFFu);
}

// The themed call paints unless the parent is double-buffered; where it fails, the plain copy.
TEST(KvCanvas, DrawParentBackgroundThemedOrCopied) {
  ParentImageFixture f;
  ParentPaintingTheme theme;
  SetThemeProvider(&theme);
  TkvBitmap themed(50, 50);
  DrawParentBackground(f.control, themed.GetkvCanvas(), Rect(0, 0, 50, 50));
  f.form->SetDoubleBuffered(true);
  TkvBitmap buffered(50, 50);
  DrawParentBackground(f.control, buffered.GetkvCanvas(), Rect(0, 0, 50, 50));
  // The provider is a local object held by a global setting, so it is unset before the test ends.
  // This also gives the last drawing no provider to paint with.
  SetThemeProvider(nullptr);
  // Left on, double buffering would itself lead to the plain copy, and the last case would no
  // longer test the fallback.
  f.form->SetDoubleBuffered(false);
  TkvBitmap failed(50, 50);
  DrawParentBackground(f.control, failed.GetkvCanvas(), Rect(0, 0, 50, 50));

  EXPECT_EQ(PixelOf(themed, 45, 45), 0x808080u);
  EXPECT_EQ(PixelOf(buffered, 45, 45), 0xFFFFFFu);
  EXPECT_EQ(PixelOf(failed, 45, 45), 0xFFFFFFu);
}
