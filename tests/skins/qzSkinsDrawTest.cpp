// Drawing elements on pixels: state frames, nine parts, borders, fill and alpha, tiles, the
// element cache.

#include <gtest/gtest.h>

#include <functional>

#include "SkinsTestSupport.h"
#include "gdi/DeviceContexts.h"
#include "toolkit/skins/qzSkinsCore.h"

namespace {

// In COLORREF order, so red is 0x1E and blue 0x5A. It is the colour expected wherever nothing was
// drawn on a surface made without a colour of its own.
constexpr COLORREF kBackground = 0x5A3C1E;

// Turns the 0xRRGGBB values used for the test pictures into a COLORREF, where red is the lowest
// byte: 0x102030 becomes 0x302010.
COLORREF Rgb(uint32_t Value) { return RGB(Value >> 16, (Value >> 8) & 0xFF, Value & 0xFF); }

// A skin with a single element to draw. The skin has to be declared before the pointer, because
// members are initialised in that order and the pointer is taken from the skin, which keeps the
// element.
struct ElementFixture {
  ElementFixture() : skin("Draw", false, nullptr), element(skin.AddGroup("Common")->AddElement("E")) {}
  TqzSkin skin;
  TqzSkinElement* element;
};

}  // namespace

TEST(SkinDraw, StateFramesPickTheirBlock) {
  ElementFixture f;
  TqzSkinImage* image = f.element->GetImage();
  // Six frames of 15 x 20: two images of normal, hot and pressed; frame k coloured 0x10 * (k + 1).
  SetPicture(image, 90, 20, [](Integer x, Integer) { return 0x10u * static_cast<uint32_t>(x / 15 + 1); });
  // Three states times the two images set below give six frames, so each is 90 / 6 = 15 wide.
  image->SetStates({esNormal, esHot, esPressed});
  f.element->SetImageCount(2);
  EXPECT_EQ(image->Size(), (TSize{15, 20}));
  // Frames run through the states of one image before the next image starts. Hot is the second
  // state, so image 1 uses frame 1 * 3 + 1 = 4, which starts at 4 * 15 = 60 and has the colour
  // 0x50.
  EXPECT_EQ(image->GetStateRect(1, esHot), (TRect{60, 0, 75, 20}));
  struct Case {
    Integer index;
    TqzSkinElementState state;
    COLORREF expected;
  };
  // Disabled is not among the states of the picture and falls back to the first frame of its
  // image. Index 2 is already past the two images, and there nothing is drawn.
  const Case cases[] = {{1, esHot, Rgb(0x50)},      {0, esDisabled, Rgb(0x10)}, {0, esPressed, Rgb(0x30)},
                        {1, esNormal, Rgb(0x40)},   {2, esNormal, kBackground}, {9, esHot, kBackground}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index * 100 + c.state);
    SkinSurface surface;
    f.element->Draw(surface.DC(), TRect{0, 0, 9, 9}, c.index, c.state);
    EXPECT_EQ(surface.At(4, 4), c.expected);
    // A corner is checked as well as the middle, since the frame is stretched over the whole
    // rectangle.
    EXPECT_EQ(surface.At(0, 8), c.expected);
  }
}

TEST(SkinDraw, MarginsShrinkOnSmallDestinations) {
  ElementFixture f;
  TqzSkinImage* image = f.element->GetImage();
  SetPicture(image, 30, 10, [](Integer, Integer) { return 0x808080u; });
  image->SetStates({esNormal});
  struct Case {
    TRect margins;
    TRect dest;
    TRect left, middle, right;
    bool middleVisible, rightVisible;
  };
  const Case cases[] = {
      // 10 + 10 on 12 pixels become 6 + 6; the middle column has no width.
      {{10, 0, 10, 0}, {0, 0, 12, 5}, {0, 0, 6, 5}, {6, 0, 6, 5}, {6, 0, 12, 5}, false, true},
      // No right margin: the left column covers the destination alone.
      {{10, 0, 0, 0}, {0, 0, 7, 5}, {0, 0, 7, 5}, {7, 0, 7, 5}, {7, 0, 7, 5}, false, false},
  };
  for (const Case& c : cases) {
    image->GetMargins()->AssignRect(c.margins);
    TRect parts[9];
    // The flags start as true, so a false found afterwards was written by the call.
    bool visible[9] = {true, true, true, true, true, true, true, true, true};
    image->CalculateParts(c.dest, parts, visible, true);
    // The parts are numbered down the columns: 1, 4 and 7 are the middle row of the left, middle
    // and right column. With no top or bottom margin that row has the full height of 5.
    EXPECT_EQ(parts[1], c.left);
    EXPECT_TRUE(visible[1]);
    // In the second case the left margin of 10 is cut to the width of 7. The middle and right
    // columns then both start at 7 with no width, and are not visible.
    EXPECT_EQ(parts[4], c.middle);
    EXPECT_EQ(visible[4], c.middleVisible);
    EXPECT_EQ(parts[7], c.right);
    EXPECT_EQ(visible[7], c.rightVisible);
  }
}

TEST(SkinDraw, StretchModesGradientsAndTiles) {
  ElementFixture f;
  TqzSkinImage* image = f.element->GetImage();
  image->SetStates({esNormal});

  // Unscaled and centred: a 3 x 3 frame in the middle of 9 x 9; a 12 x 12 frame overflows both sides.
  SetPicture(image, 3, 3, [](Integer, Integer) { return 0x00FF00u; });
  // The frame starts at (9 - 3) / 2 = 3 and covers pixels 3 to 5, so 2 is still background.
  image->SetStretch(smNoResize);
  SkinSurface small;
  f.element->Draw(small.DC(), TRect{0, 0, 9, 9}, 0, esNormal);
  EXPECT_EQ(small.At(4, 4), Rgb(0x00FF00));
  EXPECT_EQ(small.At(3, 3), Rgb(0x00FF00));
  EXPECT_EQ(small.At(2, 2), kBackground);
  SetPicture(image, 12, 12, [](Integer, Integer) { return 0x00FF00u; });
  SkinSurface overflow(16, 16);
  // The rectangle is 8 wide and the frame 12, so the frame starts at 4 + (8 - 12) / 2 = 2 and ends
  // before 14. Pixels 2 and 13 are painted, 1 and 14 are not.
  f.element->Draw(overflow.DC(), TRect{4, 4, 12, 12}, 0, esNormal);
  EXPECT_EQ(overflow.At(2, 2), Rgb(0x00FF00)) << "the frame reaches past the rectangle on both sides";
  EXPECT_EQ(overflow.At(13, 13), Rgb(0x00FF00));
  EXPECT_EQ(overflow.At(1, 1), kBackground);
  EXPECT_EQ(overflow.At(14, 14), kBackground);

  // A gradient centre with no end colour is filled with the begin colour; the frame stays.
  SetPicture(image, 3, 3, [](Integer x, Integer y) { return x == 1 && y == 1 ? 0x0000FFu : 0xFF0000u; });
  image->SetStretch(smStretch);
  // A margin of one pixel on each side makes the blue pixel of the picture its centre and the red
  // ring its frame.
  image->GetMargins()->AssignRect(TRect{1, 1, 1, 1});
  // The centre is expected in this colour and not in the blue of the picture, so the gradient
  // takes the place of the middle part.
  image->SetGradientBeginColor(RGB(0, 0xFF, 0xFF));
  SkinSurface gradient;
  f.element->Draw(gradient.DC(), TRect{0, 0, 9, 9}, 0, esNormal);
  EXPECT_EQ(gradient.At(4, 4), RGB(0, 0xFF, 0xFF));
  EXPECT_EQ(gradient.At(0, 4), Rgb(0xFF0000));
  EXPECT_EQ(gradient.At(8, 8), Rgb(0xFF0000));

  // Tiles repeat from the top-left and are cut at the far edges.
  image->SetGradientBeginColor(clNone);
  // Without margins the whole 2 x 2 picture is the tile.
  image->GetMargins()->AssignRect(TRect{});
  SetPicture(image, 2, 2, [](Integer x, Integer y) { return (x + y) % 2 ? 0xFFFFFFu : 0x000000u; });
  image->SetStretch(smTile);
  SkinSurface tiles;
  f.element->Draw(tiles.DC(), TRect{0, 0, 9, 9}, 0, esNormal);
  // Row 8 repeats row 0 of the tile. Nine columns hold four whole tiles and one cut one, so x = 8
  // shows the first column again.
  for (Integer x = 0; x < 9; ++x) EXPECT_EQ(tiles.At(x, 8), (x + 8) % 2 ? Rgb(0xFFFFFF) : Rgb(0)) << x;
}

TEST(SkinDraw, BordersFillAndGlyphWithoutAnImage) {
  ElementFixture f;
  TqzSkinBorders* borders = f.element->GetBorders();
  // Indexed as the borders are: left, top, right, bottom.
  const COLORREF sides[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
  for (Integer side = 0; side < 4; ++side) borders->Items(side)->SetColor(static_cast<TColor>(sides[side]));
  borders->GetTop()->SetThin(2);
  f.element->SetColor(RGB(0x40, 0x40, 0x40));
  SkinSurface surface;
  f.element->Draw(surface.DC(), TRect{0, 0, 9, 9}, 0, esNormal);
  // Left first, then top over it, then right and bottom over those.
  EXPECT_EQ(surface.At(0, 0), sides[1]);
  EXPECT_EQ(surface.At(0, 4), sides[0]);
  // The second row of the top border, there because its width is 2.
  EXPECT_EQ(surface.At(4, 1), sides[1]);
  EXPECT_EQ(surface.At(8, 4), sides[2]);
  EXPECT_EQ(surface.At(0, 8), sides[3]);
  // The left border is 1 wide and the top one 2 high, so (1, 2) is the first pixel inside both.
  EXPECT_EQ(surface.At(1, 2), RGB(0x40, 0x40, 0x40)) << "the fill starts inside the borders";

  // No image, no colour, no borders: only the glyph, inside the content offset.
  for (Integer side = 0; side < 4; ++side) borders->Items(side)->SetColor(clNone);
  f.element->SetColor(clDefault);
  SetPicture(f.element->GetGlyph(), 1, 1, [](Integer, Integer) { return 0x00FFFFu; });
  f.element->GetGlyph()->SetStates({esNormal});
  // An offset of 3 on each side of the 9 x 9 rectangle leaves pixels 3 to 5 for the glyph.
  f.element->GetContentOffset()->AssignRect(TRect{3, 3, 3, 3});
  SkinSurface glyph;
  f.element->Draw(glyph.DC(), TRect{0, 0, 9, 9}, 0, esNormal);
  EXPECT_EQ(glyph.At(4, 4), Rgb(0x00FFFF));
  EXPECT_EQ(glyph.At(2, 2), kBackground);
}

TEST(SkinDraw, AlphaFillBlendsAndOpaquePicturesSkipTheFill) {
  ElementFixture f;
  f.element->SetColor(RGB(0xFF, 0xFF, 0xFF));
  f.element->SetAlpha(128);
  EXPECT_TRUE(f.element->HasAlpha());
  // On black, white at alpha 128 comes out as about 128 in each channel. The tolerance of 2 allows
  // for rounding in the blend.
  SkinSurface blend(9, 9, 0);
  f.element->Draw(blend.DC(), TRect{0, 0, 9, 9}, 0, esNormal);
  COLORREF mixed = blend.At(4, 4);
  EXPECT_NEAR(GetRValue(mixed), 128, 2);
  EXPECT_NEAR(GetBValue(mixed), 128, 2);

  // The fill brush follows the colour; clNone fills nothing and leaves the brush for the next one.
  struct Step {
    TColor color;
    COLORREF expected;
  };
  // The step with clNone stands between red and blue. It must leave the surface black, and the
  // blue after it must not be painted with the red brush.
  for (const Step& step : {Step{RGB(0xFF, 0, 0), RGB(128, 0, 0)}, Step{clNone, RGB(0, 0, 0)},
                           Step{RGB(0, 0, 0xFF), RGB(0, 0, 128)}}) {
    f.element->SetColor(step.color);
    SkinSurface black(9, 9, 0);
    f.element->Draw(black.DC(), TRect{0, 0, 9, 9}, 0, esNormal);
    const COLORREF c = black.At(4, 4);
    EXPECT_NEAR(GetRValue(c), GetRValue(step.expected), 2) << step.color;
    EXPECT_NEAR(GetBValue(c), GetBValue(step.expected), 2) << step.color;
  }

  // The alpha of the element is still 128, yet the opaque picture makes HasAlpha false. The last
  // check is exact because nothing is blended: neither the fill nor the background shows.
  SetPicture(f.element->GetImage(), 1, 1, [](Integer, Integer) { return 0x102030u; });
  f.element->GetImage()->SetStates({esNormal});
  EXPECT_FALSE(f.element->HasAlpha()) << "an opaque picture decides";
  SkinSurface opaque;
  f.element->Draw(opaque.DC(), TRect{0, 0, 9, 9}, 0, esNormal);
  EXPECT_EQ(opaque.At(4, 4), Rgb(0x102030));
}

TEST(SkinDraw, CacheRendersOncePerSizeStateAndIndex) {
  ElementFixture f;
  f.element->SetColor(RGB(0x11, 0x22, 0x33));
  TqzSkinElementCache cache;
  cache.CheckCacheState(f.element, TRect{0, 0, 9, 9}, esNormal, 0);
  cache.CheckCacheState(f.element, TRect{0, 0, 9, 9}, esNormal, 0);
  // The same size at another place. The position is not part of what decides on rendering; Draw
  // gets it as a rectangle of its own.
  cache.CheckCacheState(f.element, TRect{5, 5, 14, 14}, esNormal, 0);
  EXPECT_EQ(cache.RenderCount(), 1) << "a move keeps the picture";
  SkinSurface surface(16, 16);
  cache.Draw(surface.DC(), TRect{5, 5, 14, 14});
  EXPECT_EQ(surface.At(5, 5), RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(surface.At(4, 4), kBackground);
  // Each of the three calls alters one thing, first the height, then the state, then the index.
  // Each costs one rendering, so 1 + 3 = 4.
  cache.CheckCacheState(f.element, TRect{0, 0, 9, 8}, esNormal, 0);
  cache.CheckCacheState(f.element, TRect{0, 0, 9, 8}, esHot, 0);
  cache.CheckCacheState(f.element, TRect{0, 0, 9, 8}, esHot, 1);
  EXPECT_EQ(cache.RenderCount(), 4);

  // A translucent element is kept with its alpha and blended onto what is under it.
  f.element->SetColor(RGB(0xFF, 0xFF, 0xFF));
  f.element->SetAlpha(128);
  cache.CheckCacheState(f.element, TRect{0, 0, 9, 8}, esHot, 1);
  EXPECT_EQ(cache.RenderCount(), 4) << "a change of the element's values alone keeps the picture";
  // The new height makes the cache render again, and only now does it take in the colour and alpha
  // set above.
  cache.CheckCacheState(f.element, TRect{0, 0, 9, 9}, esHot, 1);
  SkinSurface black(9, 9, 0);
  cache.Draw(black.DC(), TRect{0, 0, 9, 9});
  const COLORREF mixed = black.At(4, 4);
  EXPECT_NEAR(GetRValue(mixed), 128, 2);
  EXPECT_NEAR(GetGValue(mixed), 128, 2);
  cache.FreeCache();
  SkinSurface untouched;
  cache.Draw(untouched.DC(), TRect{0, 0, 9, 9});
  EXPECT_EQ(untouched.At(4, 4), kBackground) << "a freed cache draws nothing";

  // A missing element draws as the empty element: white, framed in red.
  SkinSurface empty;
  // A null element is replaced by a drawable one, so callers can draw the result without a check.
  SkinElementOrEmpty(nullptr)->Draw(empty.DC(), TRect{0, 0, 9, 9}, 0, esNormal);
  EXPECT_EQ(empty.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(empty.At(4, 4), RGB(255, 255, 255));
}

TEST(SkinDraw, ALowColourDeviceIsPaintedThroughABufferOfWhatItShows) {
  ElementFixture f;
  f.element->SetColor(RGB(0xFF, 0xFF, 0xFF));
  f.element->SetAlpha(128);
  f.element->GetBorders()->GetLeft()->SetColor(clRed);
  struct Case {
    int bits;
    bool lowColour;
  };
  // The same drawing is done at both colour depths, and the pixels expected are the same for the
  // two.
  for (const Case& c : {Case{8, true}, Case{32, false}}) {
    SCOPED_TRACE(c.bits);
    SetScreenBitsPerPixel(c.bits);
    SkinSurface surface(16, 16, static_cast<TColor>(RGB(0, 0, 0xFF)));
    EXPECT_EQ(TqzSkinCanvas::IsLowColorDevice(surface.DC()), c.lowColour);
    // The rectangle starts at (4, 4) and not at the origin, so a buffer copied back to the wrong
    // place would show in the checks below.
    f.element->Draw(surface.DC(), TRect{4, 4, 12, 12}, 0, esNormal);
    EXPECT_EQ(surface.At(4, 8), RGB(255, 0, 0)) << "the left border at the rectangle's own place";
    const COLORREF mixed = surface.At(8, 8);
    // White at half strength over blue: red rises from 0 to about 128, while blue is 255 in both
    // and stays there.
    EXPECT_NEAR(GetRValue(mixed), 128, 2);
    EXPECT_NEAR(GetBValue(mixed), 255, 2) << "the fill blends over what the device showed";
    EXPECT_EQ(surface.At(3, 8), RGB(0, 0, 0xFF));
    EXPECT_EQ(surface.At(12, 8), RGB(0, 0, 0xFF));
  }
  // The colour depth outlives this test, so it is set back to 0 for those that follow.
  SetScreenBitsPerPixel(0);
}

TEST(SkinDraw, ACachedElementLooksAsTheElementDrawnDirectly) {
  ElementFixture f;
  // A half transparent picture over the element's own opaque fill: the element is opaque.
  f.element->GetImage()->SetStates({esNormal});
  SetPicture(f.element->GetImage(), 4, 4, [](Integer, Integer) { return 0x404040u; }, 0x80);
  f.element->SetColor(RGB(0, 0xFF, 0));
  // HasAlpha answers true because of the picture, although the fill below it is opaque. The test
  // depends on that, since the cache then has to keep the alpha right by itself.
  ASSERT_TRUE(f.element->HasAlpha());
  SkinSurface direct(9, 9, static_cast<TColor>(RGB(0xFF, 0, 0)));
  f.element->Draw(direct.DC(), TRect{0, 0, 9, 9}, 0, esNormal);
  TqzSkinElementCache cache;
  cache.CheckCacheState(f.element, TRect{0, 0, 9, 9}, esNormal, 0);
  SkinSurface cached(9, 9, static_cast<TColor>(RGB(0xFF, 0, 0)));
  cache.Draw(cached.DC(), TRect{0, 0, 9, 9});
  EXPECT_EQ(cached.At(4, 4), direct.At(4, 4));
  // The fill has no red, so the 0x40 comes from the picture alone. Had the surface shown through,
  // its red of 0xFF would have raised the value.
  EXPECT_EQ(GetRValue(direct.At(4, 4)), 0x40) << "nothing of the red under it shows";
}

TEST(SkinDraw, ACachedGradientCentreLooksAsTheCentreDrawnDirectly) {
  ElementFixture f;
  TqzSkinImage* image = f.element->GetImage();
  image->SetStates({esNormal});
  SetPicture(image, 3, 3, [](Integer, Integer) { return 0x404040u; }, 0x80);
  image->GetMargins()->AssignRect(TRect{1, 1, 1, 1});
  // The centre is a gradient but the frame around it is half transparent, so the element as a
  // whole still counts as translucent.
  ASSERT_TRUE(f.element->HasAlpha());
  for (TqzSkinGradientMode mode : {gmHorizontal, gmVertical, gmForwardDiagonal}) {
    image->SetGradientBeginColor(RGB(0, 0x80, 0xFF));
    image->SetGradientEndColor(RGB(0xFF, 0x80, 0));
    image->SetGradient(mode);
    SkinSurface direct(9, 9, static_cast<TColor>(RGB(0xFF, 0, 0)));
    f.element->Draw(direct.DC(), TRect{0, 0, 9, 9}, 0, esNormal);
    TqzSkinElementCache cache;
    cache.CheckCacheState(f.element, TRect{0, 0, 9, 9}, esNormal, 0);
    SkinSurface cached(9, 9, static_cast<TColor>(RGB(0xFF, 0, 0)));
    cache.Draw(cached.DC(), TRect{0, 0, 9, 9});
    // Columns 1 to 7 lie inside the margins of one pixel, so the loop compares the gradient centre
    // and leaves out the frame.
    for (Integer x = 1; x < 8; ++x) EXPECT_EQ(cached.At(x, 4), direct.At(x, 4)) << "mode " << Integer{mode} << " x " << x;
  }
}
