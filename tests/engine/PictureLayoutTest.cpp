/*
 * Checks the arithmetic that turns a source size, crop, requested frame and aspect into the crop
 * used, the frame written and the picture's place in it, and that which turns picture lengths and
 * odd rates into tidy fractions. Accepted layouts run from one table, each row checked on all of
 * its results; refused frame sizes are checked by the code of the exception thrown. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "engine/EngineError.h"
#include "engine/FrameRate.h"
#include "engine/PictureLayout.h"

namespace {

// Rectangles are left, top, right, bottom, the last two exclusive: {10, 20, 330, 260} is 320 x
// 240. An empty Crop takes the whole source, and a Frame of 0 x 0 the original size.
struct TLayoutCase {
  const char* Name;
  TSize Source;
  TRect Crop;
  TSize Frame;
  // Only the ratio counts: 5760:4320 is 4:3, so in a 720 x 480 frame the picture is 640 wide with
  // bars of 40. At 0:0 the picture fills the frame.
  TSize Aspect;
  TRect ExpectedCrop;
  TSize ExpectedFrame;
  // In frame coordinates: 16:9 across 320 is 180 high, and the 60 rows left of 240 split into bars
  // of 30, giving rows 30 to 210.
  TRect ExpectedPicture;
  AVRational Pixel = {1, 1};
};

TEST(PictureLayout, CropFrameAndBars) {
  const TLayoutCase cases[] = {
      {"whole picture", {320, 240}, {}, {0, 0}, {0, 0}, {0, 0, 320, 240}, {320, 240}, {0, 0, 320, 240}},
      {"odd source made even", {321, 241}, {}, {0, 0}, {0, 0}, {0, 0, 321, 241}, {320, 240}, {0, 0, 320, 240}},
      {"crop sets the source size", {640, 480}, {10, 20, 330, 260}, {0, 0}, {0, 0}, {10, 20, 330, 260}, {320, 240}, {0, 0, 320, 240}},
      {"crop clipped to the picture", {640, 480}, {600, -5, 700, 480}, {0, 0}, {0, 0}, {600, 0, 640, 480}, {40, 480}, {0, 0, 40, 480}},
      {"crop outside: whole picture", {640, 480}, {700, 0, 800, 480}, {320, 240}, {0, 0}, {0, 0, 640, 480}, {320, 240}, {0, 0, 320, 240}},
      {"16:9 in 4:3: letterbox", {640, 480}, {}, {320, 240}, {16, 9}, {0, 0, 640, 480}, {320, 240}, {0, 30, 320, 210}},
      {"4:3 in 16:9: pillarbox", {640, 480}, {}, {640, 360}, {4, 3}, {0, 0, 640, 480}, {640, 360}, {80, 0, 560, 360}},
      {"same shape fills", {640, 480}, {}, {320, 240}, {4, 3}, {0, 0, 640, 480}, {320, 240}, {0, 0, 320, 240}},
      // Pixels that are not square: the original size is the picture as shown, in square pixels.
      {"4:3 DVD", {720, 480}, {}, {0, 0}, {0, 0}, {0, 0, 720, 480}, {640, 480}, {0, 0, 640, 480}, {8, 9}},
      {"16:9 DVD: 853.3 made even", {720, 480}, {}, {0, 0}, {0, 0}, {0, 0, 720, 480}, {852, 480}, {0, 0, 852, 480}, {32, 27}},
      {"HDV", {1440, 1080}, {}, {0, 0}, {0, 0}, {0, 0, 1440, 1080}, {1920, 1080}, {0, 0, 1920, 1080}, {4, 3}},
      {"crop of a DVD as shown", {720, 480}, {90, 0, 630, 480}, {0, 0}, {0, 0}, {90, 0, 630, 480}, {480, 480}, {0, 0, 480, 480}, {8, 9}},
      {"its shape kept in its stored size", {720, 480}, {}, {720, 480}, {5760, 4320}, {0, 0, 720, 480}, {720, 480}, {40, 0, 680, 480}, {8, 9}},
      {"a shape within a pixel of the frame's fills it", {720, 480}, {}, {0, 0}, {23040, 12960}, {0, 0, 720, 480}, {852, 480}, {0, 0, 852, 480}, {32, 27}},
  };
  for (const TLayoutCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPictureLayout layout = LayoutPicture(c.Source, c.Crop, c.Frame, c.Aspect, c.Pixel);
    EXPECT_EQ(layout.Crop, c.ExpectedCrop);
    EXPECT_EQ(layout.FrameWidth, c.ExpectedFrame.cx);
    EXPECT_EQ(layout.FrameHeight, c.ExpectedFrame.cy);
    EXPECT_EQ(layout.Picture, c.ExpectedPicture);
  }
}

TEST(PictureLayout, RefusesSizesNoEncoderTakes) {
  // One zero side is refused; it does not ask for the original size as 0 x 0 does.
  for (TSize frame : {TSize{321, 240}, TSize{320, 0}, TSize{-320, 240}}) {
    SCOPED_TRACE(testing::Message() << frame.cx << "x" << frame.cy);
    try {
      LayoutPicture({640, 480}, {}, frame, {}, AVRational{1, 1});
      // Without this, a call that returns normally would pass unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const EEngineError& e) {
      EXPECT_EQ(e.Code(), erOutputParameters);
    }
  }
}

TEST(FrameRate, FrameLengthsGiveSmallFractions) {
  struct TCase {
    // In units of 100 ns: 10000000 / 400000 is 25 pictures a second. Zero and negative lengths
    // fall back to 25.
    Int64 Duration;
    AVRational Rate;
  };
  const TCase cases[] = {{333666, {30000, 1001}}, {417083, {24000, 1001}}, {166833, {60000, 1001}},
                         {400000, {25, 1}},       {666666, {15, 1}},       {3333333, {3, 1}},
                         {0, {25, 1}},            {-5, {25, 1}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Duration);
    const AVRational rate = RateOfFrameDuration(c.Duration);
    EXPECT_EQ(rate.num, c.Rate.num);
    EXPECT_EQ(rate.den, c.Rate.den);
  }
  const AVRational odd = TidyFrameRate(AVRational{90000, 1});
  EXPECT_EQ(odd.num, 25);
  const AVRational ntsc = TidyFrameRate(AVRational{2997, 100});  // the usual shorthand
  EXPECT_EQ(ntsc.num, 30000);
  EXPECT_EQ(ntsc.den, 1001);
}

}  // namespace
