/*
 * Exercises the base look-and-feel painter by drawing small glyphs and composed parts into
 * in-memory bitmaps and reading the pixels back. Base() supplies the painter, while Surface
 * supplies the canvas, a known starting colour and the ways to compare the result: one pixel, a
 * text picture or a bounding box. The radio-button tests take one shared glyph list and compare
 * its geometry and colour tables with what is painted. The composition tests at the end derive
 * painters with a frame of known width, so that the arithmetic of bounds and widths can be checked
 * without pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "toolkit/foundation/kvGeometry.h"
#include "toolkit/foundation/kvLookAndFeelPainters.h"
#include "toolkit/foundation/kvLookAndFeels.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"

namespace {

// Hands out a painter that the tests call but do not own: no test frees the pointer.
TkvCustomLookAndFeelPainter* Base() { return PainterClassOf<TkvCustomLookAndFeelPainter>(); }

// A small 32-bit surface filled with one colour, read back as a map of "#" (the colour asked
// for) and "." (anything else).
class Surface {
 public:
  // The fill happens before a test can paint, so a pixel still in this colour was left alone.
  // Tests that must tell "painted" from "untouched" pass a colour the painter is not asked for,
  // mostly red, instead of the white default.
  Surface(Integer W, Integer H, TColor Fill = clWhite) : FBitmap(W, H), FWidth(W), FHeight(H) {
    Canvas()->FillWithColor(Rect(0, 0, W, H), Fill);
  }
  TkvCanvas* Canvas() { return FBitmap.GetkvCanvas(); }
  // Reads the device context directly, so the result is a plain RGB value. For a point outside the
  // bitmap GetPixel answers CLR_INVALID, which equals no real colour, and Is() is then false.
  COLORREF At(Integer X, Integer Y) { return GetPixel(FBitmap.GetCanvas()->GetHandle(), X, Y); }
  // Colours such as clBtnFace are indices into the system palette, so they are resolved before the
  // comparison. Two system colours that the desktop shows with the same RGB value therefore cannot
  // be told apart here.
  bool Is(Integer X, Integer Y, TColor Color) { return At(X, Y) == ColorToRGB(Color); }
  // One string per pixel row, top row first, so that a failed comparison prints both pictures.
  std::vector<std::string> Map(TColor Color) {
    std::vector<std::string> rows;
    for (Integer y = 0; y < FHeight; ++y) {
      std::string row;
      for (Integer x = 0; x < FWidth; ++x) row += Is(x, y, Color) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  // The box around every pixel of Color: (left, top, right, bottom), all 0 when there is none.
  TRect BoxOf(TColor Color) {
    // The box starts inside out, so the first hit sets all four sides: a single pixel at (4, 2)
    // gives (4, 2, 5, 3). Right and bottom are exclusive. A hit makes Right at least 1, which is
    // why Right == 0 can stand for "no such pixel" below.
    TRect box{FWidth, FHeight, 0, 0};
    for (Integer y = 0; y < FHeight; ++y)
      for (Integer x = 0; x < FWidth; ++x)
        if (Is(x, y, Color)) box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                                    std::max(box.Bottom, y + 1)};
    return box.Right == 0 ? TRect{0, 0, 0, 0} : box;
  }
  TkvBitmap& Bitmap() { return FBitmap; }

 private:
  TkvBitmap FBitmap;
  Integer FWidth, FHeight;
};

// The middle point is the tip and the three points run clockwise on screen. In a 9 x 9 box the
// centre is (4, 4): the tip lies one pixel from it in the arrow's direction, the base one pixel
// the other way and two pixels to either side. For adUp that gives (2, 5), (4, 3), (6, 5).
TEST(BasePainterGlyphs, ArrowTrianglesOfANineByNineBox) {
  struct Case {
    TkvArrowDirection Direction;
    TPoint P0, P1, P2;
  };
  const Case cases[] = {
      {adUp, {2, 5}, {4, 3}, {6, 5}},
      {adDown, {6, 3}, {4, 5}, {2, 3}},
      {adLeft, {5, 6}, {3, 4}, {5, 2}},
      {adRight, {3, 2}, {5, 4}, {3, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Direction));
    TPoint p[3];
    ComputeArrowTriangle(Rect(0, 0, 9, 9), p, c.Direction, false);
    EXPECT_EQ(p[0], c.P0);
    EXPECT_EQ(p[1], c.P1);
    EXPECT_EQ(p[2], c.P2);
    // A wider box is first made square about its centre.
    TPoint q[3];
    // The 15 x 9 box becomes a 9 x 9 one starting at x = (15 - 9) / 2 = 3, so the tip moves by 3
    // and keeps its height: for adUp from (4, 3) to (7, 3).
    ComputeArrowTriangle(Rect(0, 0, 15, 9), q, c.Direction, true);
    EXPECT_EQ(q[1], PointShifted(c.P1, 3, 0));
  }
}

TEST(BasePainterGlyphs, ArrowsOfDegenerateBoxesStayInPlace) {
  // A single pixel, an empty box and a column one pixel wide and 26 high. None has room for a real
  // triangle, so the points may reach one pixel left of the box and its exclusive right edge, but
  // no further: x stays within 3 to 5 for the first box.
  for (const TRect& r : {Rect(4, 4, 5, 5), Rect(4, 4, 4, 4), Rect(4, 4, 5, 30)}) {
    for (TkvArrowDirection d : {adUp, adDown, adLeft, adRight}) {
      TPoint p[3];
      ComputeArrowTriangle(r, p, d, true);
      for (const TPoint& point : p) {
        EXPECT_GE(point.X, r.Left - 1);
        EXPECT_LE(point.X, r.Right);
      }
    }
  }
}

// The picture is the adDown triangle (6, 3), (4, 5), (2, 3) with its outline included: columns 2
// to 6 in row 3, columns 3 to 5 in row 4 and the tip in row 5.
TEST(BasePainterGlyphs, DownArrowOnPixels) {
  Surface s(9, 9);
  Base()->PaintArrow(s.Canvas(), Rect(0, 0, 9, 9), adDown, clBlack);
  const std::vector<std::string> expected{".........", ".........", ".........", "..#####..", "...###...",
                                          "....#....", ".........", ".........", "........."};
  EXPECT_EQ(s.Map(clBlack), expected);
}

TEST(BasePainterGlyphs, DropDownArrowInSixteenPixels) {
  Surface s(16, 10);
  Base()->PaintButtonArrow(s.Canvas(), Rect(0, 0, 16, 10), clBlack);
  // Right and bottom are exclusive: the arrow covers columns 3 to 11 and rows 3 to 7, nine pixels
  // by five.
  EXPECT_EQ(s.BoxOf(clBlack), Rect(3, 3, 12, 8));
}

// The bar lies in row 5, columns 2 to 8. A collapsed node adds the upright over the same span, so
// its box is 7 x 7; an expanded node keeps the bar, so its box is one pixel high.
TEST(BasePainterGlyphs, ExpandCrossArms) {
  for (bool expanded : {false, true}) {
    SCOPED_TRACE(expanded);
    Surface s(11, 11);
    Base()->DrawExpandCross(s.Canvas(), Rect(0, 0, 11, 11), clBlack, expanded);
    EXPECT_EQ(s.BoxOf(clBlack), expanded ? Rect(2, 5, 9, 6) : Rect(2, 2, 9, 9));
  }
}

// Four different colours keep the layers apart: red below, blue for the frame, white for the face
// and the button text colour for the cross. The pixel at (4, 2) belongs to the upright, which is
// there because the button is painted collapsed.
TEST(BasePainterGlyphs, SmallExpandButtonFramesFillsAndCrosses) {
  Surface s(9, 9, clRed);
  Base()->PaintSmallExpandButton(s.Canvas(), Rect(0, 0, 9, 9), false, clBlue, clWhite);
  EXPECT_TRUE(s.Is(0, 0, clBlue));
  EXPECT_TRUE(s.Is(8, 8, clBlue));
  EXPECT_TRUE(s.Is(1, 1, clWhite));
  EXPECT_TRUE(s.Is(4, 4, clBtnText));
  EXPECT_TRUE(s.Is(4, 2, clBtnText));
}

TEST(BasePainterGlyphs, CheckBoxShowsItsMarkOnlyWhenChecked) {
  struct Case {
    TkvCheckBoxState CheckState;
    TkvButtonState State;
    bool Marked;
  };
  // A grayed box counts as unmarked in the base painter, while a disabled one keeps its mark and
  // changes its colour to clGrayText.
  const Case cases[] = {{cbsUnchecked, kvbsNormal, false},
                        {cbsChecked, kvbsNormal, true},
                        {cbsGrayed, kvbsNormal, false},
                        {cbsChecked, kvbsDisabled, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.CheckState << " " << c.State);
    Surface s(13, 13, clRed);
    Base()->PaintCheckBox(s.Canvas(), Rect(0, 0, 13, 13), c.State, c.CheckState);
    const TColor face = Base()->CheckBoxFaceColor(c.State);
    const TColor mark = c.State == kvbsDisabled ? clGrayText : clBtnText;
    EXPECT_TRUE(s.Is(2, 2, face));
    EXPECT_TRUE(s.Is(0, 0, clRed));  // the base draws no frame
    // A right edge above 0 means that at least one pixel has the mark colour. The shape of the
    // mark is left open.
    EXPECT_EQ(s.BoxOf(mark).Right > 0, c.Marked);
  }
}

TEST(BasePainterGlyphs, ButtonGlyphColours) {
  // Disabled wins over the colour asked for, clDefault falls back to the button text colour, and
  // another colour passes through in an enabled state.
  EXPECT_EQ(Base()->ButtonGlyphColor(kvbsDisabled, clRed), clBtnShadow);
  EXPECT_EQ(Base()->ButtonGlyphColor(kvbsNormal, clDefault), clBtnText);
  EXPECT_EQ(Base()->ButtonGlyphColor(kvbsHot, clRed), clRed);
}

TEST(BasePainterGlyphs, FillBackgroundHonoursTransparency) {
  TkvBitmap tile(2, 2);
  tile.GetkvCanvas()->FillWithColor(Rect(0, 0, 2, 2), clBlue);
  struct Case {
    bool Transparent;
    TBitmap* Bitmap;
    TColor Expected;
  };
  // The bitmap counts only for a transparent background: without one the red stays, with one the
  // tile shows, and an opaque background takes its colour even though a tile is given.
  const Case cases[] = {{true, nullptr, clRed}, {false, &tile, clLime}, {true, &tile, clBlue}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Transparent << " " << (c.Bitmap != nullptr));
    Surface s(4, 4, clRed);
    Base()->FillBackground(s.Canvas(), Rect(0, 0, 4, 4), c.Transparent, clLime, c.Bitmap);
    // The tile is 2 x 2, so the pixel at (3, 3) can be blue only if the tile is repeated over the
    // rectangle, not drawn once in its corner.
    EXPECT_TRUE(s.Is(3, 3, c.Expected));
  }
}

TEST(BasePainterGlyphs, MonthArrowsFollowTheRequest) {
  struct Case {
    Integer Arrows;
    bool Previous, Next;
  };
  // The request is a bit mask: 1 is the arrow on the left, 2 the one on the right and 3 both.
  const Case cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Arrows);
    Surface s(40, 16);
    Base()->PaintMonthNavArrows(s.Canvas(), Rect(0, 0, 40, 16), c.Arrows, 6, clBlack);
    const std::vector<std::string> map = s.Map(clBlack);
    bool left = false, right = false;
    for (const std::string& row : map) {
      // The 40 columns are cut in halves at 20. Any black pixel in a half counts as its arrow, so
      // the exact place and size may change without breaking the test.
      left = left || row.substr(0, 20).find('#') != std::string::npos;
      right = right || row.substr(20).find('#') != std::string::npos;
    }
    EXPECT_EQ(left, c.Previous);
    EXPECT_EQ(right, c.Next);
  }
}

TEST(BasePainterGlyphs, ClockAtThreePointsHourRightAndMinuteUp) {
  Surface s(60, 60, clRed);
  // The time is a fraction of a day, so three o'clock is 3.0 / 24 = 0.125. The face is centred on
  // (30, 30).
  Base()->PaintClockFace(s.Canvas(), Rect(0, 0, 60, 60), 3.0 / 24, clWhite);
  const TColor hand = static_cast<TColor>(0x808000);
  EXPECT_TRUE(s.Is(30 + 15, 30, hand));
  // Probed two columns beside the centre line, since at this time the second hand also points up
  // and covers the minute hand in column 30.
  EXPECT_TRUE(s.Is(32, 20, hand));
  EXPECT_TRUE(s.Is(30, 12, clRed));  // the second hand, pointing up as well
  // This probe and the next lie opposite the hour and the minute hand, where just the face shows.
  EXPECT_TRUE(s.Is(30 - 15, 30, clWhite));
  EXPECT_TRUE(s.Is(30, 30 + 15, clWhite));
  // The hour dot at twelve keeps its centre colour; the canvas's clip comes back whole.
  EXPECT_TRUE(s.Is(30, 2, hand));
  s.Canvas()->FillWithColor(Rect(0, 0, 60, 60), clBlue);
  EXPECT_TRUE(s.Is(30, 2, clBlue));

  // Six tenths of a second later the hands still show 3:00:00: the milliseconds are dropped.
  Surface later(60, 60, clRed);
  // Rounding 0.6 up to a whole second would turn the second hand by 6 degrees. At 18 pixels from
  // the centre that is about 2 pixels sideways, enough to take it off the probes in column 30.
  Base()->PaintClockFace(later.Canvas(), Rect(0, 0, 60, 60), (3 * 3600 + 0.6) / 86400, clWhite);
  EXPECT_TRUE(later.Is(30, 12, clRed));
  EXPECT_TRUE(later.Is(30, 8, clRed));
}

// Glyph 0 draws no black pixel, so BoxOf gives the all-zero box. Glyph 1 covers columns 2 to 6 and
// the full height.
TEST(BasePainterGlyphs, IndicatorGlyphs) {
  Surface empty(8, 9);
  Base()->PaintIndicatorGlyph(empty.Canvas(), Rect(0, 0, 8, 9), 0);
  EXPECT_EQ(empty.BoxOf(clBlack), Rect(0, 0, 0, 0));
  Surface arrow(8, 9);
  Base()->PaintIndicatorGlyph(arrow.Canvas(), Rect(0, 0, 8, 9), 1);
  EXPECT_EQ(arrow.BoxOf(clBlack), Rect(2, 0, 7, 9));
  EXPECT_TRUE(arrow.Is(1, 0, clWhite));
}

// The colour changes from one row to the next within a column. An index other than the two
// patterns can yield null, so a caller has to check the result before using it.
TEST(BasePainterGlyphs, ScrollPatternsAlternate) {
  TBitmap* light = ScrollPatternBitmap(0);
  TBitmap* dark = ScrollPatternBitmap(1);
  ASSERT_NE(light, nullptr);
  ASSERT_NE(dark, nullptr);
  EXPECT_EQ(ColorToRGB(light->GetCanvas()->GetPixel(1, 0)), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(ColorToRGB(light->GetCanvas()->GetPixel(1, 1)), ColorToRGB(clBtnFace));
  EXPECT_EQ(ColorToRGB(dark->GetCanvas()->GetPixel(0, 1)), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(ColorToRGB(dark->GetCanvas()->GetPixel(0, 0)), ColorToRGB(clBlack));
  EXPECT_EQ(ScrollPatternBitmap(2), nullptr);
}

// ---- Radio-button images ------------------------------------------------------------------

TEST(RadioButtonImages, ScansStopAtTheBitmapsEdge) {
  // Everything is black except (4, 2). From (2, 2) the scan returns the first point that ends the
  // run: just outside the bitmap upwards, downwards and to the left, and the white pixel itself to
  // the right. A zero step has to return the start, as the scan could not advance.
  TkvBitmap bitmap(5, 5);
  bitmap.GetkvCanvas()->FillWithColor(Rect(0, 0, 5, 5), clBlack);
  bitmap.GetCanvas()->SetPixel(4, 2, clWhite);
  struct Case {
    Integer DX, DY;
    TPoint Expected;
  };
  const Case cases[] = {{0, -1, {2, -1}}, {0, 1, {2, 5}}, {-1, 0, {-1, 2}}, {1, 0, {4, 2}}, {0, 0, {2, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.DX << "," << c.DY);
    EXPECT_EQ(ScanColorRun(&bitmap, 2, 2, c.DX, c.DY, clBlack), c.Expected);
  }
  // A start outside the bitmap comes back unchanged.
  EXPECT_EQ(ScanColorRun(&bitmap, 9, 9, 1, 0, clBlack), (TPoint{9, 9}));
}

TEST(RadioButtonImages, KeysAndGeometry) {
  // Pins the key of one combination, so a change in how the arguments are packed into it shows up
  // here.
  EXPECT_EQ(TkvRadioButtonImageList::ImageKey(lfOffice11, kvbsHot, true, false, false), 29);
  TkvRadioButtonImageList* list = RadioButtonGlyphList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Images()->GetCount(), 128);
  const TSize size = list->GlyphSize();
  EXPECT_GT(size.cx, 4);
  EXPECT_GT(size.cy, 4);
  // The pattern divides the glyph into numbered regions: 0 is the corner outside the circle, 1 and
  // 2 the outer edge on the left and right, 6 the dot. These numbers are the indices of the colour
  // array in the ColourMaps test. The probes are derived from the glyph's size, as that is not
  // fixed here.
  EXPECT_EQ(list->PatternIndexAt(0, 0), 0);
  EXPECT_EQ(list->PatternIndexAt(size.cx / 2, size.cy / 2), 6);
  EXPECT_EQ(list->PatternIndexAt(0, size.cy / 2), 1);
  EXPECT_EQ(list->PatternIndexAt(size.cx - 1, size.cy / 2), 2);
  EXPECT_EQ(Base()->RadioButtonExtent(), size);
}

TEST(RadioButtonImages, ColourMaps) {
  // The caller owns the array, and each call overwrites the entries checked after it. Index 5 is
  // the inside of the button and index 6 its dot.
  TColor colors[7];
  TkvRadioButtonImageList::ColorMap(lfStandard, kvbsNormal, true, false, false, colors);
  EXPECT_EQ(colors[1], clBtnShadow);
  EXPECT_EQ(colors[3], cl3DDkShadow);
  EXPECT_EQ(colors[5], clWindow);
  EXPECT_EQ(colors[6], clWindowText);
  TkvRadioButtonImageList::ColorMap(lfUltraFlat, kvbsDisabled, true, true, false, colors);
  EXPECT_EQ(colors[1], clBtnShadow);
  EXPECT_EQ(colors[5], clBtnFace);
  EXPECT_EQ(colors[6], clBtnShadow);
  TkvRadioButtonImageList::ColorMap(lfUltraFlat, kvbsNormal, false, false, true, colors);
  EXPECT_EQ(colors[1], clHighlight);
  // An unchecked button has no pattern of its own: its dot takes the colour of the inside and so
  // disappears.
  EXPECT_EQ(colors[6], colors[5]);
}

TEST(RadioButtonImages, PaintedMaskedOrOverABackground) {
  TkvRadioButtonImageList* list = RadioButtonGlyphList();
  ASSERT_NE(list, nullptr);
  const TSize size = list->GlyphSize();
  // The surface is one pixel larger than the glyph on each side and the glyph is painted at (1,
  // 1), so that point is its corner, region 0. With clDefault the corner lets the red through;
  // with clLime as background it is filled.
  Surface masked(size.cx + 2, size.cy + 2, clRed);
  PainterClassOf<TkvStandardLookAndFeelPainter>()->PaintRadioButton(masked.Canvas(), 1, 1, kvbsNormal, true, false,
                                                                    clDefault, false);
  EXPECT_TRUE(masked.Is(1, 1, clRed));
  EXPECT_TRUE(masked.Is(1 + size.cx / 2, 1 + size.cy / 2, clWindowText));
  Surface filled(size.cx + 2, size.cy + 2, clRed);
  PainterClassOf<TkvStandardLookAndFeelPainter>()->PaintRadioButton(filled.Canvas(), 1, 1, kvbsNormal, true, false,
                                                                    clLime, false);
  EXPECT_TRUE(filled.Is(1, 1, clLime));
}

TEST(RadioButtonImages, ColourChangeRebuildsWithTheSameGeometry) {
  TkvRadioButtonImageList* list = RadioButtonGlyphList();
  ASSERT_NE(list, nullptr);
  const TSize size = list->GlyphSize();
  const TRect dot = list->DotRect();
  // SendMessage returns after the window has handled the message, so the rebuild can be checked at
  // once. The size and the dot were copied beforehand, and the image list is fetched again through
  // the same glyph list.
  SendMessage(PaletteListenerWindow(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(list->Images()->GetCount(), 128);
  EXPECT_EQ(list->GlyphSize(), size);
  EXPECT_EQ(list->DotRect(), dot);
}

}  // namespace

namespace {

// A base painter whose header frame is three pixels wide, so the frame terms show.
class TBaseTestWideHeaderPainter : public TkvCustomLookAndFeelPainter {
 public:
  Integer HeaderFrameWidth() override { return 3; }
};

// Frames only its left and top header sides itself: bordered right and bottom sides draw outside.
class TBaseTestSidedHeaderPainter : public TBaseTestWideHeaderPainter {
 public:
  // The borders asked for are ignored, so the right and bottom sides count as not framed whatever
  // the caller passes.
  TkvBorders HeaderFrameSides(TkvBorders) override { return {bLeft, bTop}; }
};

// A background handler that says it has drawn the background and counts the calls.
class TBaseTestBackgroundDrawer : public TObject {
 public:
  Integer Calls = 0;
  // Paints nothing although it answers true, so the surface's own colour stays visible and a fill
  // by the painter would show.
  bool Draw(TkvCanvas*, const TRect&) {
    ++Calls;
    return true;
  }
};

}  // namespace

TEST(BasePainterCompositions, ButtonFaceAndCaptionArea) {
  // Without a caption only the face is painted (the base paints no frame).
  Surface plain(20, 20, clRed);
  Base()->PaintButton(plain.Canvas(), Rect(0, 0, 20, 20), String(), kvbsNormal, true, clDefault, clDefault, false);
  EXPECT_EQ(plain.BoxOf(clBtnFace), Rect(0, 0, 20, 20));

  // A 17-pixel face loses its odd bottom row and, being below 18, starts its text area one pixel
  // higher: the caption lands where the canvas puts it in (0, -1, 40, 16).
  // The text is made an even number of pixels high, so that centring shows the one-pixel move.
  Surface button(40, 17, clRed);
  // Height 17 minus an even text height halves to the same whole number as 16 minus it, so
  // starting at -1 moves the text up: height 12 gives top 2 in (0, 16) but -1 + 2 = 1 in (-1, 16).
  // With height 13 both give 1 and the move would be invisible. The loop tries a few font heights
  // until the text is even.
  Integer fontHeight = -10;
  while (button.Canvas()->MeasureText("Ok").cy % 2 != 0 && fontHeight > -16)
    button.Canvas()->CurrentFont()->SetHeight(--fontHeight);
  ASSERT_EQ(button.Canvas()->MeasureText("Ok").cy % 2, 0);
  Base()->PaintButton(button.Canvas(), Rect(0, 0, 40, 17), "Ok", kvbsNormal, true, clDefault, clDefault, false);
  Surface expected(40, 17, clBtnFace);
  expected.Canvas()->CurrentFont()->SetHeight(button.Canvas()->CurrentFont()->GetHeight());
  expected.Canvas()->CurrentFont()->SetColor(clBtnText);
  expected.Canvas()->CurrentBrush()->SetStyle(bsClear);
  expected.Canvas()->PaintText("Ok", Rect(0, -1, 40, 16),
                               ktfAlignHCenter | ktfAlignVCenter | ktfShowPrefix | ktfSingleLine);
  // Glyph edges are smoothed: compare where the face shows through, not one text colour.
  EXPECT_NE(expected.Map(clBtnFace), Surface(40, 17, clBtnFace).Map(clBtnFace));
  EXPECT_EQ(button.Map(clBtnFace), expected.Map(clBtnFace));
  EXPECT_EQ(button.Canvas()->CurrentBrush()->GetStyle(), bsSolid);
}

TEST(BasePainterCompositions, HeaderTextWidthCountsTheFrameOnceAtMost) {
  TBaseTestWideHeaderPainter painter;
  Surface s(8, 8);
  const Integer text = s.Canvas()->TextWidthOf("Name");
  const struct {
    TkvBorders borders;
    Integer width;
  } cases[] = {{{}, text + 4}, {{bLeft}, text + 7}, {{bRight}, text + 1}, {{bLeft, bRight}, text + 4}};
  for (const auto& c : cases) EXPECT_EQ(painter.HeaderTextWidth(s.Canvas(), c.borders, "Name", nullptr), c.width);
  // The full width does count both sides: 10 for the content, twice the frame of 3, and 4 more.
  EXPECT_EQ(painter.HeaderWidthForContent(10), 10 + 6 + 4);
}

TEST(BasePainterCompositions, BoundsAndMappings) {
  // The content loses the frame on every bordered side; the drawing bounds grow only on bordered
  // sides that the painter does not frame itself.
  TBaseTestSidedHeaderPainter painter;
  const TRect r = Rect(10, 10, 50, 30);
  // Left moves from 10 to 13 and bottom from 30 to 27. In the next check right and bottom grow by
  // 3, being bordered but not framed by the painter; left and top are framed by it and stay.
  EXPECT_EQ(painter.HeaderContentBounds(r, {bLeft, bBottom}), Rect(13, 10, 50, 27));
  EXPECT_EQ(painter.HeaderDrawBounds(r, {}, kvAllBorders), Rect(10, 10, 53, 33));
  EXPECT_EQ(painter.HeaderDrawBounds(r, {}, {bLeft, bTop}), r);

  // The focus rectangle lies 4 pixels in, or is the whole button when that leaves nothing.
  EXPECT_EQ(Base()->ButtonFocusBounds(nullptr, Rect(0, 0, 20, 10)), Rect(4, 4, 16, 6));
  EXPECT_EQ(Base()->ButtonFocusBounds(nullptr, Rect(0, 0, 20, 8)), Rect(0, 0, 20, 8));

  // The native style and unknown styles pick the standard radio images.
  const std::pair<Byte, TkvLookAndFeelKind> kinds[] = {{kvpsFlat, lfFlat},         {kvpsStandard, lfStandard},
                                                       {kvpsUltraFlat, lfUltraFlat}, {kvpsNative, lfStandard},
                                                       {kvpsOffice11, lfOffice11}, {9, lfStandard}};
  for (const auto& [style, kind] : kinds) EXPECT_EQ(PainterStyleToKind(style), kind) << int(style);

  // Only the line-up button points up (or left); every other part points down (or right).
  for (TkvScrollBarPart part : {sbpNone, sbpLineDown, sbpThumbnail, sbpPageUp, sbpPageDown}) {
    EXPECT_EQ(ScrollArrowDirection(false, part), adDown) << int(part);
    EXPECT_EQ(ScrollArrowDirection(true, part), adRight) << int(part);
  }
  EXPECT_EQ(ScrollArrowDirection(false, sbpLineUp), adUp);
  EXPECT_EQ(ScrollArrowDirection(true, sbpLineUp), adLeft);
}

TEST(BasePainterCompositions, BackgroundsTextAndBrushes) {
  // A background handler that draws itself keeps the content fill away.
  TBaseTestBackgroundDrawer drawer;
  Surface content(10, 10, clRed);
  Base()->PaintContent(content.Canvas(), Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), kvbsNormal, taLeftJustify, vaTop,
                       false, false, String(), nullptr, clBlack, clLime,
                       MakeEvent<&TBaseTestBackgroundDrawer::Draw>(&drawer), false);
  EXPECT_EQ(drawer.Calls, 1);
  EXPECT_TRUE(content.Is(5, 5, clRed));

  // A header section's text leaves the brush solid, also when there is no text to draw.
  Surface section(10, 10, clRed);
  // Set to clear first, so that a solid brush afterwards must come from the call.
  section.Canvas()->CurrentBrush()->SetStyle(bsClear);
  Base()->PaintHeaderSectionText(section.Canvas(), Rect(0, 0, 10, 10), kvbsNormal, taLeftJustify, vaTop, false, false,
                                 String(), nullptr, clBlack);
  EXPECT_EQ(section.Canvas()->CurrentBrush()->GetStyle(), bsSolid);
  EXPECT_TRUE(section.Is(5, 5, clRed));

  // A size grip over clNone fills nothing first: the caller's brush colour stays.
  Surface grip(16, 16, clRed);
  grip.Canvas()->SetBrushColor(clYellow);
  Base()->PaintSizeGrip(grip.Canvas(), Rect(0, 0, 16, 16), clNone);
  EXPECT_EQ(grip.Canvas()->CurrentBrush()->GetColor(), clYellow);
  // The missing fill must not stop the grip itself: its shadow lines are still there.
  EXPECT_NE(grip.BoxOf(clBtnShadow), Rect(0, 0, 0, 0));
}
