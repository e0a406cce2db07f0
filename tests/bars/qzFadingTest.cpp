#include "toolkit/bars/qzFading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user/Clock.h"
#include "user/User.h"

namespace {

// An object whose normal look is black and hot look white, so that a blended frame's red channel
// is the frame's alpha. It records what it is asked to draw.
class TFadingButton : public TObject, public IqzFadingObject {
 public:
  bool Fades = true;
  // -100 means "leave the fader's own value alone". It has to differ from -1 and 0, since both of
  // those are passed as real settings below.
  Integer FadeInFrames = -100, FadeInDelay = -100, FadeOutFrames = -100, FadeOutDelay = -100;
  std::vector<std::string> drawn;
  // Borrowed addresses, used only to recognise an image when it comes back; the images belong to
  // whoever took the unique_ptrs. They follow the latest GetFadingParams call.
  TBitmap* normal = nullptr;
  TBitmap* hot = nullptr;

  bool CanFade() override { return Fades; }
  void DrawFadeImage(TBitmap* AImage) override {
    if (AImage == hot) {
      drawn.push_back("hot");
    } else if (AImage == normal) {
      drawn.push_back("normal");
    } else {
      // Any inner pixel would do, because both source images are filled with one colour. The low
      // byte is red: a blend at alpha 105 of white over black reads 105.
      TColor pixel = AImage->GetCanvas()->GetPixel(1, 1);
      drawn.push_back(std::to_string(pixel & 0xFF));
    }
  }
  // A count or delay is written only if the test has set it, so an untouched parameter keeps the
  // value the caller put in.
  void GetFadingParams(std::unique_ptr<TBitmap>& ANormalImage, std::unique_ptr<TBitmap>& AHotImage,
                       Integer& AFadeInFrameCount, Integer& AFadeInFrameDelay, Integer& AFadeOutFrameCount,
                       Integer& AFadeOutFrameDelay) override {
    ANormalImage = Filled(clBlack);
    AHotImage = Filled(clWhite);
    normal = ANormalImage.get();
    hot = AHotImage.get();
    if (FadeInFrames != -100) AFadeInFrameCount = FadeInFrames;
    if (FadeInDelay != -100) AFadeInFrameDelay = FadeInDelay;
    if (FadeOutFrames != -100) AFadeOutFrameCount = FadeOutFrames;
    if (FadeOutDelay != -100) AFadeOutFrameDelay = FadeOutDelay;
  }
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  // -1 stands for "not counted": releasing the interface must not delete a button that lives on
  // the test's stack.
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }

 private:
  static std::unique_ptr<TBitmap> Filled(TColor AColor) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(4, 4);
    bitmap->GetCanvas()->GetBrush()->SetColor(AColor);
    bitmap->GetCanvas()->FillRect(Rect(0, 0, 4, 4));
    return bitmap;
  }
};

class Fading : public testing::Test {
 protected:
  // Lets the fake clock run in steps of 10 ms, dispatching the timers that fall due.
  void PassTime(uint64_t AMilliseconds) {
    for (uint64_t t = 0; t < AMilliseconds; t += 10) {
      // The cast is unchecked, so the current clock has to be a FakeClock here. A time that is no
      // multiple of 10 is rounded up: 25 ms runs three steps.
      static_cast<FakeClock&>(CurrentClock()).Advance(10);
      // The queue is emptied after every step, so a tick is handled before the clock moves on to
      // the next one.
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
  }
  std::vector<std::string> Alphas(std::initializer_list<int> AValues) {
    std::vector<std::string> out;
    for (int v : AValues) out.push_back(std::to_string(v));
    return out;
  }
  TqzFader fader;
};

TEST_F(Fading, FadingInDrawsTwelveBlendsThenTheHotLook) {
  TFadingButton button;
  fader.FadeIn(&button);
  ASSERT_EQ(fader.ElementCount(), 1);
  EXPECT_TRUE(button.drawn.empty());  // nothing before the first tick
  // Thirteen ticks of 20 ms: twelve blends and one for the final image. Alpha grows by 255 div 12
  // = 21 a frame, so the twelfth blend is 252 and not 255, and the plain hot image completes the
  // fade.
  PassTime(13 * 20);
  std::vector<std::string> expected = Alphas({21, 42, 63, 84, 105, 126, 147, 168, 189, 210, 231, 252});
  expected.push_back("hot");
  EXPECT_EQ(button.drawn, expected);
  EXPECT_EQ(fader.ElementCount(), 0);
  // The element freed itself from its own tick: no timer is left to draw again.
  PassTime(200);
  EXPECT_EQ(button.drawn.size(), expected.size());
}

TEST_F(Fading, ReversingMidwayContinuesFromTheMatchingFrame) {
  TFadingButton button;
  fader.FadeIn(&button);
  PassTime(5 * 20);
  ASSERT_EQ(button.drawn.back(), "105");
  button.drawn.clear();
  fader.FadeOut(&button);
  // The pointer is good only while the animation runs. The element is gone after the eight ticks
  // below, so its frame is read before them.
  TqzFadingElement* element = fader.FindElement(&button);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetFrame(), 5);  // min(12, 105 div (256 div 13))
  fader.FadeOut(&button);             // the same direction changes nothing
  EXPECT_EQ(element->GetFrame(), 5);
  // Counting goes on from frame 5, so the ticks show frames 6 to 12 and then the normal image.
  // Frame 6 gives 255 - 6 * 21 = 129, and frame 11 gives 24. Frame 12 would give 3 by the same
  // sum, but 0 is expected.
  PassTime(8 * 20);
  // The last frame of fading out blends nothing of the hot look any more.
  std::vector<std::string> expected = Alphas({129, 108, 87, 66, 45, 24, 0});
  expected.push_back("normal");
  EXPECT_EQ(button.drawn, expected);
  EXPECT_EQ(fader.ElementCount(), 0);
}

TEST_F(Fading, ASeventhAnimationFinishesTheOldest) {
  TFadingButton buttons[7];
  // No time passes in this test. The hot image in the first button's log therefore comes from
  // starting the seventh fade, and those of the others from FinishAll.
  for (TFadingButton& b : buttons) fader.FadeIn(&b);
  EXPECT_EQ(fader.ElementCount(), TqzFader::MaxAnimationCount);
  EXPECT_EQ(buttons[0].drawn, std::vector<std::string>{"hot"});
  EXPECT_EQ(fader.FindElement(&buttons[0]), nullptr);
  for (int i = 1; i < 7; ++i) EXPECT_TRUE(buttons[i].drawn.empty());
  fader.FinishAll();
  EXPECT_EQ(fader.ElementCount(), 0);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(buttons[i].drawn, std::vector<std::string>{"hot"});
}

TEST_F(Fading, RemovingAnElementDiscardsItOrGivesTheFinalLook) {
  TFadingButton kept, discarded;
  fader.FadeIn(&kept);
  fader.FadeOut(&discarded);
  // True drops the animation without drawing; false draws the look it was heading for, which is
  // hot for a fade in.
  fader.RemoveElementOf(&discarded, true);
  fader.RemoveElementOf(&kept, false);
  EXPECT_TRUE(discarded.drawn.empty());
  EXPECT_EQ(kept.drawn, std::vector<std::string>{"hot"});
  EXPECT_EQ(fader.ElementCount(), 0);
  fader.RemoveElementOf(&kept, false);  // nothing runs for it any more
  PassTime(100);
  EXPECT_TRUE(discarded.drawn.empty());
}

TEST_F(Fading, ParametersOutOfRangeAreReplaced) {
  struct Case {
    Integer frames, delay;
    Integer expectedFrames, expectedDelay;
  };
  // Too many frames are cut to 32, while a negative count falls back to 12. A delay above 300 is
  // cut to 300, but 5 becomes 20 although 10 is accepted, so 20 is a replacement value and not the
  // lower limit. Zero frames is a valid setting.
  const Case kCases[] = {{40, 5, 32, 20}, {-1, 500, 12, 300}, {0, 10, 0, 10}, {32, 300, 32, 300}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, " << c.delay << " ms");
    TFadingButton button;
    button.FadeInFrames = button.FadeOutFrames = c.frames;
    button.FadeInDelay = button.FadeOutDelay = c.delay;
    fader.FadeIn(&button);
    TqzFadingElement* element = fader.FindElement(&button);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetFrameCount(fdFadeIn), c.expectedFrames);
    EXPECT_EQ(element->GetFrameCount(fdFadeOut), c.expectedFrames);
    EXPECT_EQ(element->GetFrameDelay(fdFadeIn), c.expectedDelay);
    EXPECT_EQ(element->GetFrameDelay(fdFadeOut), c.expectedDelay);
    EXPECT_EQ(element->GetTimerInterval(), static_cast<Cardinal>(c.expectedDelay));
    // The button ends with this pass of the loop, so its element has to go first.
    fader.RemoveElementOf(&button, true);
  }
}

TEST_F(Fading, ANewElementTicksAtTheFadeInIntervalUntilItReverses) {
  TFadingButton button;
  button.FadeInDelay = 30;
  button.FadeOutDelay = 100;
  // The first fade is a fade out, yet the timer starts with the fade-in delay of 30. Only a change
  // of direction picks the delay anew: to fade in it is 30 again, and back to fade out it becomes
  // 100.
  fader.FadeOut(&button);
  TqzFadingElement* element = fader.FindElement(&button);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetTimerInterval(), 30u);
  fader.FadeIn(&button);
  EXPECT_EQ(element->GetTimerInterval(), 30u);
  fader.FadeOut(&button);
  EXPECT_EQ(element->GetTimerInterval(), 100u);
  fader.RemoveElementOf(&button, true);
}

TEST_F(Fading, ZeroFramesShowTheFinalLookOnTheFirstTick) {
  TFadingButton button;
  button.FadeInFrames = 0;
  fader.FadeIn(&button);
  // With no frames there is nothing to divide 255 by, so full alpha is expected at once. The image
  // itself still waits for the first tick.
  EXPECT_EQ(fader.FindElement(&button)->Alpha(), 255);
  PassTime(20);
  EXPECT_EQ(button.drawn, std::vector<std::string>{"hot"});
}

TEST_F(Fading, ObjectsThatDoNotFadeAreIgnored) {
  TFadingButton refusing;
  refusing.Fades = false;
  TObject plain;
  // Three ways to be turned away: the object refuses in CanFade, it lacks the fading interface, or
  // there is no object. None may leave an element behind.
  fader.FadeIn(&refusing);
  fader.FadeIn(&plain);
  fader.FadeIn(nullptr);
  EXPECT_EQ(fader.ElementCount(), 0);
}

}  // namespace
