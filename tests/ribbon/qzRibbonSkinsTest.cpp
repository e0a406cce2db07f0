/*
 * Checks how the ribbon skins cut their parts out of the atlases and which part each drawing
 * operation puts where. Most tests draw on a fuchsia surface, so that untouched pixels can be told
 * apart, and several compare the result pixel by pixel with the same parts drawn by hand through
 * Handles. The cut table supplies the expected number of parts and, in the last test, the mask for
 * the atlas pictures. Low-colour tests change the screen depth before they create a skin and put
 * it back afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RibbonTestSupport.h"
#include "gdi/Gdi.h"
#include "toolkit/ribbon/qzRibbonSkins.h"
#include "vcl/Graphics.h"

namespace {

// Whether a part's own picture has a pixel that is not fully transparent.
bool HasVisiblePixel(TqzSkinnedRect* Part) {
  // The picture still belongs to the part, so it is not disposed here.
  GpBitmap* image = Part->GetImage();
  UINT w = 0, h = 0;
  GdipGetImageWidth(image, &w);
  GdipGetImageHeight(image, &h);
  GpRect all{0, 0, static_cast<INT>(w), static_cast<INT>(h)};
  BitmapData data;
  // A failed lock counts as no visible pixel, so the caller's expectation fails instead of unread
  // memory being examined.
  if (GdipBitmapLockBits(image, &all, ImageLockModeRead, PixelFormat32bppARGB, &data) != Ok) return false;
  bool visible = false;
  // The loops end through their conditions rather than a return, so the bits are unlocked on the
  // way out. Stride is in bytes, hence the division by 4 to step in pixels, and alpha is the top
  // byte of each.
  for (UINT y = 0; y < h && !visible; ++y)
    for (UINT x = 0; x < w && !visible; ++x)
      visible = (static_cast<const uint32_t*>(data.Scan0)[y * data.Stride / 4 + x] >> 24) != 0;
  GdipBitmapUnlockBits(image, &data);
  return visible;
}

// Runs the same walk over the table that yields the parts, so the expected count follows the table
// when rows are added.
Integer RibbonTableParts() {
  Integer parts = 0;
  for (const TqzRibbonCutRow& row : kRibbonCutRows)
    ForEachRibbonPart(row, [&](const TqzRibbonCutRow&, const TqzRibbonPiece&, int, int, int, int, int) { ++parts; });
  return parts;
}

TEST(RibbonSkins, TheThreeSchemesAreRegisteredInOrderWithEveryPartCut) {
  const Integer tableParts = RibbonTableParts();
  TqzBarSkinManager* manager = BarSkinManagerInstance();
  ASSERT_EQ(manager->GetSkinCount(), 3);
  const char* names[] = {"Blue", "Black", "Silver"};
  for (Integer i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    auto* skin = dynamic_cast<TqzCustomRibbonSkin*>(manager->GetSkin(i));
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetName(), names[i]);
    EXPECT_EQ(skin->SchemeName(), names[i]);
    EXPECT_FALSE(skin->GetLowColors());
    // Parts are cut on first drawing, and nothing has been drawn here, so the cut is asked for
    // directly.
    skin->CutParts();
    EXPECT_EQ(skin->GetCount(), tableParts);  // every cutter together cuts each part once
    for (Integer e = 0; e < rseCount; ++e)
      for (Integer s = 0; s < 9; ++s) {
        TqzSkinnedRect* part = skin->Handles(static_cast<TqzRibbonSkinElement>(e))[s];
        // Many slots are empty, because an element has parts only for the states its table row
        // lists.
        if (!part) continue;
        SCOPED_TRACE(testing::Message() << "part " << part->GetID());
        // A resting tab is the tab row itself: its picture is empty on purpose.
        if (e == rseTab && s == 0) continue;
        EXPECT_TRUE(HasVisiblePixel(part));
      }
  }
  // The lookup ignores case: the skin is registered as Silver.
  EXPECT_EQ(manager->FindSkin("silver"), manager->GetSkin(2));
}

// A scheme whose own atlas is missing from the program.
class TAtlaslessSkin : public TqzBlueRibbonSkin {
  TAVREN_CLASS(TAtlaslessSkin, TqzBlueRibbonSkin)
 public:
  // Asks for a resource that does not exist and counts the calls, so a test can see whether a
  // later paint tries again.
  GpBitmap* LoadSchemeImage() override {
    ++loads;
    return LoadRibbonAtlas("NO_SUCH_RIBBON_ATLAS");
  }
  int loads = 0;
};

TAVREN_CLASS_IMPL(TAtlaslessSkin)

TEST(RibbonSkins, ASchemeDecodesItsAtlasesOnlyWhenItFirstDraws) {
  // A skin of the test's own, because the manager's skins may already have been cut by another
  // test and would not start at 0 parts.
  auto skin = std::make_unique<TqzBlackRibbonSkin>();
  EXPECT_EQ(skin->GetCount(), 0);
  RibbonSurface surface(30, 30, clFuchsia);
  skin->DrawSmallButton(surface.DC(), TRect{2, 2, 26, 26}, 2);
  EXPECT_FALSE(surface.IsAll(ColorToRGB(clFuchsia)));
  EXPECT_EQ(skin->GetCount(), RibbonTableParts());
  skin->CutParts();  // once cut, never again
  EXPECT_EQ(skin->GetCount(), RibbonTableParts());
}

TEST(RibbonSkins, ASchemeWhoseAtlasCannotBeReadDrawsNoPartsAndTriesOnce) {
  auto skin = std::make_unique<TAtlaslessSkin>();
  RibbonSurface surface(30, 30, clFuchsia);
  // Two paints, since a skin that forgot its failure would load again on the second and bring the
  // count to 2.
  for (int paint = 0; paint < 2; ++paint) skin->DrawSmallButton(surface.DC(), TRect{2, 2, 26, 26}, 2);
  EXPECT_TRUE(surface.IsAll(ColorToRGB(clFuchsia)));
  EXPECT_EQ(skin->loads, 1);
  EXPECT_EQ(skin->GetCount(), 0);  // the parts of the atlases read before it are freed too
  // Every slot must be null and not merely unused: a pointer left to a freed part would be drawn
  // at the next paint.
  for (Integer e = 0; e < rseCount; ++e)
    for (TqzSkinnedRect* part : skin->Handles(static_cast<TqzRibbonSkinElement>(e))) EXPECT_EQ(part, nullptr);
}

TEST(RibbonSkins, AStateWithoutAPartDrawsNothing) {
  TqzCustomRibbonSkin* skin = RibbonSkin("Blue");
  RibbonSurface surface(30, 30, clFuchsia);
  // The small button's parts begin at state 2, so 0 and 1 find an empty slot.
  for (Integer state : {0, 1}) skin->DrawSmallButton(surface.DC(), TRect{2, 2, 26, 26}, state);
  skin->DrawGroupBackground(surface.DC(), TRect{2, 2, 26, 26}, 1);
  EXPECT_TRUE(surface.IsAll(ColorToRGB(clFuchsia)));
  // The same surface and rectangle with a state that has a part. It shows that the blank result
  // above came from the states and not from the setup.
  skin->DrawSmallButton(surface.DC(), TRect{2, 2, 26, 26}, 2);
  EXPECT_FALSE(surface.IsAll(ColorToRGB(clFuchsia)));
}

TEST(RibbonSkins, QuickAccessToolbarIsSkippedWhenItsWidthLessHalfItsHeightIsUnderThatHalf) {
  TqzCustomRibbonSkin* skin = RibbonSkin("Blue");
  struct Case {
    Integer width;
    bool drawn;
  };
  // Height 26: half 13; 25 - 13 < 13, 26 - 13 = 13.
  for (const Case& c : {Case{25, false}, Case{26, true}, Case{80, true}}) {
    SCOPED_TRACE(c.width);
    RibbonSurface surface(100, 30, clFuchsia);
    skin->DrawQuickAccessToolbar(surface.DC(), TRect{0, 0, c.width, 26}, true, false, false, false, false);
    EXPECT_EQ(!surface.IsAll(ColorToRGB(clFuchsia)), c.drawn);
  }
}

// Operations that work out which part to draw from their arguments draw exactly the part their
// rule names: status-bar parts, form border buttons, tab and group scroll buttons.
TEST(RibbonSkins, ComputedStatesDrawThePartTheirRuleNames) {
  TqzCustomRibbonSkin* skin = RibbonSkin("Black");
  // One pixel smaller than the surface on each side, so drawing outside the rectangle shows up as
  // a difference too.
  const TRect r{1, 1, 25, 25};
  auto drawsPart = [&](const std::function<void(HDC)>& Draw, TqzRibbonSkinElement Element, Integer Entry) {
    RibbonSurface drawn(26, 26, clFuchsia), expected(26, 26, clFuchsia);
    Draw(drawn.DC());
    // An empty slot leaves the expected surface untouched, so the operation must then draw nothing
    // at all to match.
    if (TqzSkinnedRect* part = skin->Handles(Element)[static_cast<size_t>(Entry)]) part->DrawOn(expected.DC(), r, 255);
    for (Integer y = 0; y < 26; ++y)
      for (Integer x = 0; x < 26; ++x)
        if (drawn.At(x, y) != expected.At(x, y)) return false;
    return true;
  };
  // Status bar: the first set when d, else the second; entry a x 4 + b + 2 x (1 - c).
  for (Integer a = 0; a < 2; ++a)
    for (Integer b = 0; b < 2; ++b)
      for (bool c : {false, true})
        for (bool d : {false, true}) {
          // For a = 1, b = 0 and c false the entry is 4 + 0 + 2 = 6, in the set that d chooses.
          SCOPED_TRACE(testing::Message() << "status bar " << a << b << c << d);
          EXPECT_TRUE(drawsPart([&](HDC DC) { skin->DrawStatusBarPart(DC, r, a, b, c, d); },
                                d ? rseStatusBarPart : rseStatusBarPartAlt, a * 4 + b + (c ? 0 : 2)));
        }
  // Form border buttons: the second set when c, or when b and not a.
  for (Integer state : {0, 1, 2, 3, 4, 5, 8})
    for (Integer flags = 0; flags < 8; ++flags) {
      // Of the eight combinations, 0, 1 and 3 use the first set. Flag b alone, value 2, selects
      // the second, a cancels that in 3, and from 4 on c selects it whatever the others are.
      const bool a = flags & 1, b = flags & 2, c = flags & 4;
      SCOPED_TRACE(testing::Message() << "border button " << state << " " << flags);
      EXPECT_TRUE(drawsPart([&](HDC DC) { skin->DrawFormBorderButton(DC, r, state, a, b, c); },
                            c || (b && !a) ? rseFormBorderButtonAlt : rseFormBorderButton, state));
    }
  // Scroll buttons: entry right x 3 + (1 for state 2, 2 for state 4, else 0).
  for (Integer state = 0; state < 5; ++state)
    for (bool right : {false, true}) {
      SCOPED_TRACE(testing::Message() << "scroll button " << state << " " << right);
      // State 4 on the right gives 3 + 2 = 5. States 1 and 3 have no picture of their own and fall
      // back to the resting entry, 0 or 3.
      const Integer entry = (right ? 3 : 0) + (state == 2 ? 1 : state == 4 ? 2 : 0);
      EXPECT_TRUE(drawsPart([&](HDC DC) { skin->DrawTabScrollButton(DC, r, state, right); }, rseTabScrollButton, entry));
      EXPECT_TRUE(
          drawsPart([&](HDC DC) { skin->DrawGroupScrollButton(DC, r, state, right); }, rseGroupScrollButton, entry));
    }
}

// Operations with a layout of their own draw their parts where their rule places them: each case
// compares the operation with the parts drawn by hand into the rule's rectangles.
TEST(RibbonSkins, LayoutOperationsDrawTheirPartsWhereTheirRulesPlaceThem) {
  TqzCustomRibbonSkin* skin = RibbonSkin("Blue");
  // Draws one part by hand at full opacity and skips an empty slot, so expected pictures can be
  // put together from single parts.
  auto part = [&](HDC DC, TqzRibbonSkinElement Element, Integer Entry, const TRect& R) {
    if (TqzSkinnedRect* p = skin->Handles(Element)[static_cast<size_t>(Entry)]) p->DrawOn(DC, R, 255);
  };
  // The window is 120 by 90, the size of the surfaces compared below, so the far frame edges are
  // at 120 and 90. In the cases, SizeState 1 stands for minimized and 2 for maximized.
  auto frame = [](bool Active, TFormBorderStyle Style, Byte SizeState = 0) {
    TqzFormFrameInfo info;
    info.IsActive = Active;
    info.WindowRect = TRect{0, 0, 120, 90};
    info.FormBorderStyle = Style;
    info.SizeState = SizeState;
    return info;
  };
  const TRect caption{0, 0, 120, 31};
  auto drawCaption = [&](bool Active, Byte SizeState) {
    // The returned function runs only after drawCaption has ended, so it must copy Active and
    // SizeState. Captured by reference they would be gone by then. The same goes for the two
    // helpers below.
    return [=](HDC DC) { skin->DrawFormCaption(DC, caption, frame(Active, bsSizeable, SizeState)); };
  };
  // Beside a 31-pixel caption, a 4-pixel bottom band in one look (then left out), the lower sides
  // down to SideEnd.
  auto borders = [&](TqzRibbonSkinElement Bottom, Integer Entry, Integer SideEnd) {
    return [=](HDC DC) {
      part(DC, rseFormBorderLeft, Entry, TRect{0, 0, 4, 31});
      part(DC, rseFormBorderRight, Entry, TRect{116, 0, 120, 31});
      part(DC, Bottom, Entry, TRect{0, 86, 120, 90});
      // Keeps the lower sides off the bottom band already drawn. They show only down to row 85,
      // yet SideEnd still sets the rectangle each side part is drawn into.
      ExcludeClipRect(DC, 0, 86, 120, 90);
      part(DC, rseFormBorderLeftLower, Entry, TRect{0, 31, 4, SideEnd});
      part(DC, rseFormBorderRightLower, Entry, TRect{116, 31, 120, SideEnd});
    };
  };
  // A toolbar 100 x 26: the left part Width wide, 3 pixels in from the top and 4 from the bottom,
  // Down pixels lower; the body after it up to 13 (half the height) short of the right edge.
  auto quickAccess = [&](TqzRibbonSkinElement Left, Integer Entry, Integer Width, Integer Down) {
    return [=](HDC DC) {
      // With Down = 1 the rows run from 4 to 23 instead of 3 to 22. The body starts where the left
      // part ends and stops at 100 - 13 = 87.
      part(DC, Left, Entry, TRect{0, 3 + Down, Width, 22 + Down});
      part(DC, rseQuickAccessBody, Entry, TRect{Width, 3 + Down, 87, 22 + Down});
    };
  };
  struct Case {
    const char* name;
    std::function<void(HDC)> operation, expected;
  };
  const Case cases[] = {
      {"caption, normal, inactive", drawCaption(false, 0), [&](HDC DC) { part(DC, rseFormCaption, 1, caption); }},
      {"caption, maximized", drawCaption(true, 2), [&](HDC DC) { part(DC, rseFormCaptionNarrow, 0, caption); }},
      {"caption, minimized, inactive", drawCaption(false, 1),
       [&](HDC DC) {
         // A minimized form has nothing below its caption, so the last of the 31 rows becomes the
         // bottom line.
         part(DC, rseFormCaption, 1, TRect{0, 0, 120, 30});
         part(DC, rseFormBottomLine, 1, TRect{0, 30, 120, 31});
       }},
      {"borders, sizeable",
       [&](HDC DC) { skin->DrawFormBorders(DC, TRect{4, 0, 4, 4}, frame(true, bsSizeable), 31); },
       borders(rseFormBorderBottom, 0, 89)},
      {"borders, dialog, inactive",
       [&](HDC DC) { skin->DrawFormBorders(DC, TRect{4, 0, 4, 4}, frame(false, bsDialog), 31); },
       borders(rseFormBorderBottomAlt, 1, 90)},
      {"borders, thin bottom, no caption",
       [&](HDC DC) { skin->DrawFormBorders(DC, TRect{4, 2, 4, 1}, frame(true, bsSizeable), 0); },
       [&](HDC DC) {
         // With a bottom width of 1 the band shrinks to a line between the sides, from 4 to 116.
         // Without a caption the lower sides start at the top width, 2, and end at 90 - 1 = 89.
         part(DC, rseFormBottomLine, 0, TRect{4, 89, 116, 90});
         part(DC, rseFormBorderLeftLower, 0, TRect{0, 2, 4, 89});
         part(DC, rseFormBorderRightLower, 0, TRect{116, 2, 120, 89});
       }},
      {"quick access, application button, flag A",
       [&](HDC DC) { skin->DrawQuickAccessToolbar(DC, TRect{0, 0, 100, 26}, true, false, true, true, false); },
       quickAccess(rseQuickAccessLeftBesideButton, 1, 15, 1)},
      {"quick access, flags A and B",
       [&](HDC DC) { skin->DrawQuickAccessToolbar(DC, TRect{0, 0, 100, 26}, true, true, false, true, false); },
       quickAccess(rseQuickAccessLeft, 0, 7, 1)},
      {"quick access, plain",
       [&](HDC DC) { skin->DrawQuickAccessToolbar(DC, TRect{0, 0, 100, 26}, false, false, false, false, false); },
       quickAccess(rseQuickAccessLeft, 0, 7, 0)},
      // u = 21 div 7 = 3.
      {"quick access mark", [&](HDC DC) { skin->DrawQuickAccessMark(DC, TRect{0, 0, 14, 21}, 2); },
       [&](HDC DC) { part(DC, rseQuickAccessMark, 2, TRect{3, 9, 11, 15}); }},
      {"quick access mark, more", [&](HDC DC) { skin->DrawQuickAccessMarkMore(DC, TRect{0, 0, 14, 21}, 0); },
       [&](HDC DC) { part(DC, rseQuickAccessMarkMore, 0, TRect{4, 9, 12, 15}); }},
      {"bar part 60", [&](HDC DC) { skin->DrawBarPart60(DC, TRect{0, 0, 40, 14}); },
       [&](HDC DC) { part(DC, rseBarPart60, 0, TRect{28, 0, 39, 11}); }},
      {"bar part 59", [&](HDC DC) { skin->DrawBarPart59(DC, TRect{0, 0, 40, 14}); },
       [&](HDC DC) { part(DC, rseBarPart59, 0, TRect{26, 1, 37, 12}); }},
      {"MDI button, hot restore", [&](HDC DC) { skin->DrawMDIButton(DC, TRect{0, 0, 22, 22}, 1, 1); },
       [&](HDC DC) {
         // State 2 of the small button serves as the hot face. The 9 pixel glyph starts at (22 -
         // 9) div 2 = 6 across and one pixel lower, at 7, down.
         part(DC, rseSmallButton, 2, TRect{0, 0, 22, 22});
         part(DC, rseCaptionGlyphRestore, 1, TRect{6, 7, 15, 16});
       }},
      {"MDI button, resting minimize", [&](HDC DC) { skin->DrawMDIButton(DC, TRect{0, 0, 22, 22}, 0, 0); },
       [&](HDC DC) {
         // The small button has no part for a resting state, so the face is a plain fill in the
         // colour of part 10065.
         FillRectExcluding(DC, TRect{0, 0, 22, 22}, skin->GetPartColor(10065, 0), false);
         part(DC, rseCaptionGlyphMinimize, 0, TRect{6, 7, 15, 16});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New surfaces for each case, because the border cases cut a band out of the clip region and
    // later drawing on the same DC would miss it.
    RibbonSurface drawn(120, 90, clFuchsia), expected(120, 90, clFuchsia);
    c.operation(drawn.DC());
    c.expected(expected.DC());
    // Two blank surfaces would also be equal, so the operation must have drawn something for the
    // comparison to count.
    EXPECT_FALSE(drawn.IsAll(ColorToRGB(clFuchsia)));
    // Counted rather than asserted pixel by pixel, so a mismatch gives one message with its size.
    Integer differing = 0;
    for (Integer y = 0; y < 90; ++y)
      for (Integer x = 0; x < 120; ++x)
        if (drawn.At(x, y) != expected.At(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
  }
}

TEST(RibbonSkins, CaptionButtonsCentreTheirGlyphOnePixelDown) {
  TqzCustomRibbonSkin* skin = RibbonSkin("Black");
  RibbonSurface surface(25, 25, clFuchsia);
  skin->DrawCaptionButton(surface.DC(), TRect{0, 0, 25, 25}, 0, 3);  // close, no background
  // The 9 x 9 glyph at (8, 9): nothing drawn outside it.
  for (Integer y = 0; y < 25; ++y)
    for (Integer x = 0; x < 25; ++x) {
      // (25 - 9) div 2 = 8 centres the glyph across, and the extra pixel down makes it start at
      // row 9. It therefore covers columns 8 to 16 and rows 9 to 17.
      if (x < 8 || x >= 17 || y < 9 || y >= 18) {
        // Stops at the first stray pixel, which the message names, instead of reporting hundreds.
        ASSERT_EQ(surface.At(x, y), ColorToRGB(clFuchsia)) << x << "," << y;
      }
    }
  EXPECT_FALSE(surface.IsAll(ColorToRGB(clFuchsia)));
}

// The wide glyph keeps to its rectangle: one pixel is left free at the bottom, or at the top.
TEST(RibbonSkins, WideGlyphsLeaveOneRowOfTheirRectangleFree) {
  TqzCustomRibbonSkin* skin = RibbonSkin("Blue");
  struct Case {
    bool topDown;
    Integer freeRow;
  };
  // The rectangle covers rows 4 to 10, so the free row is its last one for part 61 and its first
  // one for part 62.
  for (const Case& c : {Case{false, 10}, Case{true, 4}}) {
    SCOPED_TRACE(c.topDown);
    RibbonSurface surface(60, 16, clFuchsia);
    const TRect r{0, 4, 60, 11};  // 7 high: the glyph is 18 wide, centred at 21..39
    if (c.topDown)
      skin->DrawBarPart62(surface.DC(), r);
    else
      skin->DrawBarPart61(surface.DC(), r);
    // Without this a glyph that draws nothing would pass, since the loop looks only at changed
    // pixels.
    bool inside = false;
    for (Integer y = 0; y < 16; ++y)
      for (Integer x = 0; x < 60; ++x) {
        if (surface.At(x, y) == ColorToRGB(clFuchsia)) continue;
        ASSERT_TRUE(x >= 21 && x < 39 && y >= r.Top && y < r.Bottom && y != c.freeRow) << x << "," << y;
        inside = true;
      }
    EXPECT_TRUE(inside);
  }
}

// On a low-colour screen every look is drawn in system colours.
class LowColorSkin : public testing::Test {
 protected:
  // Set before the test body, so a skin created there sees the low depth. TearDown runs even when
  // an assertion ends the test early, so the depth does not carry over into other tests.
  void SetUp() override { SetScreenBitsPerPixel(8); }
  void TearDown() override { SetScreenBitsPerPixel(0); }
};

TEST_F(LowColorSkin, StateFamiliesDrawAFrameAndAFill) {
  auto skin = NewRibbonSkin<TqzBlueRibbonSkin>();
  ASSERT_TRUE(skin->GetLowColors());
  struct Case {
    Integer state;
    TColor frame, fill;
  };
  // States 2 and 6 pair a white frame with a highlight fill, and 4 keeps the fill but has a shadow
  // frame. States 0 and 3 look at rest. State 0 has no atlas part for a small button, yet in low
  // colours it is drawn.
  const Case cases[] = {{2, clWhite, clHighlight}, {6, clWhite, clHighlight}, {4, clBtnShadow, clHighlight},
                        {0, clBtnShadow, clBtnFace}, {3, clBtnShadow, clBtnFace}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    RibbonSurface surface(20, 20, clFuchsia);
    skin->DrawSmallButton(surface.DC(), TRect{2, 2, 18, 18}, c.state);
    // The rectangle ends before 18, so (2, 2) is a corner of the frame and (17, 10) lies on its
    // right edge. (10, 10) is in the fill and (1, 1) just outside.
    EXPECT_EQ(surface.At(2, 2), ColorToRGB(c.frame));
    EXPECT_EQ(surface.At(17, 10), ColorToRGB(c.frame));
    EXPECT_EQ(surface.At(10, 10), ColorToRGB(c.fill));
    EXPECT_EQ(surface.At(1, 1), ColorToRGB(clFuchsia));
  }
  RibbonSurface tab(20, 20, clFuchsia);
  skin->DrawTab(tab.DC(), TRect{0, 0, 20, 20}, 2);
  EXPECT_EQ(tab.At(0, 10), ColorToRGB(clWhite));
  EXPECT_EQ(tab.At(10, 19), ColorToRGB(clHighlight));  // open at the bottom
  // The size grip stays visible on a button-face status bar.
  RibbonSurface grip(14, 14, clBtnFace);
  skin->DrawStatusBarSizeGrip(grip.DC(), TRect{0, 0, 14, 14});
  EXPECT_FALSE(grip.IsAll(ColorToRGB(clBtnFace)));
}

}  // namespace

namespace {

// Works from the pictures back to the table: a visible pixel outside all parts would never be
// drawn, which points to a rectangle that is missing or misplaced.
TEST(RibbonAtlases, HaveTheirSizesAndNothingOutsideTheTablesRectangles) {
  struct Atlas {
    const char* name;
    TqzRibbonAtlas atlas;
  };
  // The three schemes share one set of rows, so the same rectangles are checked against each
  // scheme's picture.
  const Atlas atlases[] = {{"RIBBONCOMMON", raCommon}, {"RIBBONBLUE", raScheme}, {"RIBBONBLACK", raScheme},
                           {"RIBBONSILVER", raScheme}, {"FORMBLUE", raForm},     {"FORMBLACK", raForm},
                           {"FORMSILVER", raForm}};
  for (const Atlas& a : atlases) {
    SCOPED_TRACE(a.name);
    // The caller owns the loaded picture, which is why it is disposed at the end of each round.
    GpBitmap* image = LoadRibbonAtlas(a.name);
    ASSERT_NE(image, nullptr);
    UINT w = 0, h = 0;
    GdipGetImageWidth(image, &w);
    GdipGetImageHeight(image, &h);
    EXPECT_EQ(static_cast<int>(w), kRibbonAtlasWidth[a.atlas]);
    EXPECT_EQ(static_cast<int>(h), kRibbonAtlasHeight[a.atlas]);
    // One flag per pixel, row after row. A part marks its whole cell, transparent pixels included.
    std::vector<bool> covered(static_cast<size_t>(w) * h, false);
    for (const TqzRibbonCutRow& row : kRibbonCutRows) {
      if (row.atlas != a.atlas) continue;
      ForEachRibbonPart(row, [&](const TqzRibbonCutRow& r, const TqzRibbonPiece&, int, int, int, int x, int y) {
        // The index is not checked here. It relies on each part lying inside its atlas, which the
        // cut table's own test verifies.
        for (int yy = y; yy < y + r.height; ++yy)
          for (int xx = x; xx < x + r.width; ++xx) covered[static_cast<size_t>(yy) * w + xx] = true;
      });
    }
    GpRect all{0, 0, static_cast<INT>(w), static_cast<INT>(h)};
    BitmapData data;
    ASSERT_EQ(GdipBitmapLockBits(image, &all, ImageLockModeRead, PixelFormat32bppARGB, &data), Ok);
    // Only pixels with some alpha count, so fully transparent space between the parts is allowed.
    int stray = 0;
    for (UINT y = 0; y < h; ++y)
      for (UINT x = 0; x < w; ++x)
        if (!covered[static_cast<size_t>(y) * w + x] &&
            (static_cast<const uint32_t*>(data.Scan0)[y * data.Stride / 4 + x] >> 24) != 0)
          ++stray;
    GdipBitmapUnlockBits(image, &data);
    GdipDisposeImage(image);
    EXPECT_EQ(stray, 0);
  }
}

}  // namespace
