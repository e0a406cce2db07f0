#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/PictureFilter.h"

namespace {

// A decoded picture of one grey, as a decoder hands it over.
AvFramePtr GreyPicture(int width, int height, uint8_t luma) {
  AvFramePtr frame = NewFrame();
  frame->format = AV_PIX_FMT_YUV420P;
  frame->width = width;
  frame->height = height;
  if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
  for (int y = 0; y < height; ++y) memset(frame->data[0] + y * frame->linesize[0], luma, size_t(width));
  for (int plane = 1; plane < 3; ++plane)
    for (int y = 0; y < (height + 1) / 2; ++y)
      memset(frame->data[plane] + y * frame->linesize[plane], 128, size_t((width + 1) / 2));
  return frame;
}

// The bars around the picture stay black whatever the width of the picture: the scaler writes
// whole blocks of pixels, which must not reach into the bar beside the picture, nor into the row
// below or the next plane.
TEST(PictureFilter, BarsStayBlackBesidePicturesOfAnyWidth) {
  struct TCase {
    const char* Name;
    TRect Picture;
  } cases[] = {
      {"pillarbox, a width of no whole block", {26, 0, 132, 120}},
      {"pillarbox, narrow", {74, 0, 86, 120}},
      {"picture against the right edge", {22, 0, 160, 120}},
      {"letterbox and pillarbox", {10, 12, 148, 108}},
      {"letterbox only", {0, 14, 160, 106}},
  };
  const uint8_t white = 235;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPictureLayout layout{{0, 0, 100, 100}, 160, 120, c.Picture};
    PictureFilter filter(PictureLayouts(layout), 0, 0);
    const AvFramePtr source = GreyPicture(100, 100, white);
    for (int pass = 0; pass < 2; ++pass) {  // the second picture comes from the pool
      const AvFramePtr out = filter.Apply(source.get());
      ASSERT_EQ(out->width, 160);
      ASSERT_EQ(out->height, 120);
      int wrong = 0;
      for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x) {
          const bool inside = x >= c.Picture.Left && x < c.Picture.Right && y >= c.Picture.Top && y < c.Picture.Bottom;
          const uint8_t luma = out->data[0][y * out->linesize[0] + x];
          const uint8_t u = out->data[1][(y / 2) * out->linesize[1] + x / 2];
          const uint8_t v = out->data[2][(y / 2) * out->linesize[2] + x / 2];
          const bool right = inside ? abs(luma - white) <= 2 : luma == 16 && u == 128 && v == 128;
          if (!right && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(luma);
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

}  // namespace
