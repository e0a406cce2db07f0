#include <gtest/gtest.h>

#include <string>

#include "BarsTestSupport.h"
#include "toolkit/bars/qzBarMenuAnimation.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "gdi/ImageFiles.h"
#include "user/Clock.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/WindowPos.h"

namespace {

// A popup menu of ten buttons opened without its own message loop.
class MenuAnimation : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    popup = new TqzBarPopupMenu(form);
    for (int i = 0; i < 10; ++i) {
      auto* item = new TqzBarButton(form);
      item->SetCaption(("Command " + std::to_string(i)).c_str());
      popup->GetItemLinks()->AddLinkForItem(item);
    }
  }
  void TearDown() override {
    if (TqzBarSubMenuControl* open = popup->GetMenuControl()) open->Dismiss();
    BarManagerOnForm::TearDown();
  }
  void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  TqzBarSubMenuControl* Open(TqzBarMenuAnimations AEffect, Integer X, Integer Y) {
    manager->SetMenuAnimations(AEffect);
    popup->PopupForOwner(X, Y, 0, 0, true, nullptr, false, nullptr);
    return popup->GetMenuControl();
  }
  static RECT Rect(HWND AWnd, bool AClient) {
    RECT r;
    if (AClient)
      GetClientRect(AWnd, &r);
    else
      GetWindowRect(AWnd, &r);
    return r;
  }

  TqzBarPopupMenu* popup = nullptr;
};

// Frames for a client size: count, the first frame's client size, the last (a slide's end step
// then jumps to the full height).
TEST_F(MenuAnimation, UnfoldAndSlideGrowByTheirStepsToTheFinalSize) {
  struct Case {
    TqzBarMenuAnimations effect;
    Integer width, height, frames;
    TSize first, last;
  } const kCases[] = {
      {maUnfold, 200, 300, 25, {8, 108}, {200, 300}},
      {maUnfold, 300, 200, 25, {108, 8}, {300, 200}},
      {maSlide, 150, 400, 23, {150, 17}, {150, 391}},
  };
  for (const Case& c : kCases) {
    TqzBarSubMenuControl* menu = Open(maNone, 100, 100);
    ASSERT_NE(menu, nullptr);
    HWND wnd = menu->GetHandle();
    RECT window = Rect(wnd, false), client = Rect(wnd, true);
    Integer frameW = window.Width() - client.Width(), frameH = window.Height() - client.Height();
    SetWindowPos(wnd, nullptr, 100, 100, c.width + frameW, c.height + frameH, SWP_NOZORDER | SWP_NOACTIVATE);
    TqzBarMenuAnimation animation(menu, c.effect);
    EXPECT_EQ(animation.FrameCount(), c.frames) << c.effect;
    ASSERT_TRUE(animation.Step());
    client = Rect(wnd, true);
    EXPECT_EQ(client.Width(), c.first.cx) << c.effect;
    EXPECT_EQ(client.Height(), c.first.cy) << c.effect;
    // Opening down and to the right: the top-left corner stays.
    EXPECT_EQ(Rect(wnd, false).Left, 100);
    EXPECT_EQ(Rect(wnd, false).Top, 100);
    Integer steps = 1;
    while (animation.Step()) ++steps;
    EXPECT_EQ(steps, c.frames);
    client = Rect(wnd, true);
    EXPECT_EQ(client.Width(), c.last.cx) << c.effect;
    EXPECT_EQ(client.Height(), c.last.cy) << c.effect;
    EXPECT_EQ(animation.FinalBounds().Height() - frameH, c.height) << c.effect;
    menu->Dismiss();
    Pump();
  }
}

TEST_F(MenuAnimation, AMenuOpeningUpAndLeftGrowsFromItsBottomRightCornerAndAKeyFinishesIt) {
  TRect wa;
  WorkAreaAtPoint(TPoint(10, 10), wa);
  TqzBarSubMenuControl* menu = Open(maUnfold, wa.Right - 10, wa.Bottom - 10);
  ASSERT_NE(menu, nullptr);
  HWND wnd = menu->GetHandle();
  EXPECT_TRUE(menu->IsAnimating());
  EXPECT_FALSE(IsWindowVisible(wnd));
  // It flipped away from the preferred directions, which stay.
  EXPECT_TRUE(menu->OpensLeft());
  EXPECT_TRUE(menu->OpensUp());
  EXPECT_EQ(menu->GetHorzDirection(), 1);
  EXPECT_EQ(menu->GetVertDirection(), 1);
  RECT final = Rect(wnd, false);
  // One frame a tick of the window's timer.
  static_cast<FakeClock&>(CurrentClock()).Advance(10);
  Pump();
  EXPECT_TRUE(IsWindowVisible(wnd));
  RECT frame = Rect(wnd, false);
  EXPECT_EQ(frame.Right, final.Right);
  EXPECT_EQ(frame.Bottom, final.Bottom);
  EXPECT_LT(frame.Width(), final.Width());
  SendMessage(wnd, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_FALSE(menu->IsAnimating());
  EXPECT_FALSE(menu->GetAnimateOnShow());
  EXPECT_EQ(Rect(wnd, false), final);
}

// The frames leave nothing to paint; a request to paint the menu (something of it changed) ends
// the roll-out at once.
TEST_F(MenuAnimation, APaintRequestDuringTheRollOutShowsTheFinishedMenu) {
  TqzBarSubMenuControl* menu = Open(maSlide, 100, 100);
  ASSERT_NE(menu, nullptr);
  HWND wnd = menu->GetHandle();
  ASSERT_TRUE(menu->IsAnimating());
  RECT final = Rect(wnd, false);
  static_cast<FakeClock&>(CurrentClock()).Advance(10);
  Pump();
  ASSERT_TRUE(menu->IsAnimating());
  EXPECT_LT(Rect(wnd, false).Height(), final.Height());
  InvalidateRect(wnd, nullptr, FALSE);
  Pump();
  EXPECT_FALSE(menu->IsAnimating());
  EXPECT_EQ(Rect(wnd, false), final);
}

// Each frame shows its part of the finished menu: the bottom rows of a menu rolling down, the top
// rows of one rolling up from its bottom edge. The saved pictures show menus half way out.
TEST_F(MenuAnimation, EachFrameShowsItsPartOfTheFinishedMenu) {
  TRect wa;
  WorkAreaAtPoint(TPoint(10, 10), wa);
  struct Case {
    const char* name;
    TqzBarMenuAnimations effect;
    TPoint at;
    bool topRows;
  } const kCases[] = {
      {"bar-menu-unfolding", maUnfold, TPoint(100, 100), false},
      {"bar-menu-sliding", maSlide, TPoint(300, 100), false},
      {"bar-menu-unfolding-up", maUnfold, TPoint(wa.Right - 10, wa.Bottom - 10), true},
  };
  // The client area's pixels as the window shows them.
  auto clientPixels = [&](TqzBarSubMenuControl* AMenu, TSize& ASize) {
    RECT window = Rect(AMenu->GetHandle(), false), client = Rect(AMenu->GetHandle(), true);
    TPoint origin = AMenu->ClientToScreen(TPoint(0, 0));
    PixelImage image = screen.WindowImage(AMenu->GetHandle());
    ASize = TSize(client.Width(), client.Height());
    std::vector<uint32_t> pixels;
    for (Integer y = 0; y < ASize.cy; ++y)
      for (Integer x = 0; x < ASize.cx; ++x)
        pixels.push_back(image.pixels[static_cast<size_t>(origin.Y - window.Top + y) * image.width +
                                      (origin.X - window.Left + x)] & 0xFFFFFF);
    return pixels;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TqzBarSubMenuControl* menu = Open(c.effect, c.at.X, c.at.Y);
    ASSERT_NE(menu, nullptr);
    for (int frame = 0; frame < 7; ++frame) {
      static_cast<FakeClock&>(CurrentClock()).Advance(10);
      Pump();
    }
    ASSERT_TRUE(menu->IsAnimating());
    EXPECT_TRUE(screen.SaveScreenPng(TestOutputFolder() + "/" + c.name + ".png"));
    TSize shown, final;
    std::vector<uint32_t> frame = clientPixels(menu, shown);
    menu->FinishAnimation();
    UpdateAllWindows();
    std::vector<uint32_t> finished = clientPixels(menu, final);
    ASSERT_LT(shown.cy, final.cy);
    const Integer top = c.topRows ? 0 : final.cy - shown.cy;
    Integer differing = 0;
    for (Integer y = 0; y < shown.cy; ++y)
      for (Integer x = 0; x < shown.cx; ++x)
        if (frame[y * shown.cx + x] != finished[(top + y) * final.cx + x]) ++differing;
    EXPECT_EQ(differing, 0);
    menu->Dismiss();
    Pump();
  }
}

// A random choice picks each of unfold, slide and fade for about a third of the menus.
TEST_F(MenuAnimation, ARandomChoiceSharesTheMenusBetweenUnfoldSlideAndFade) {
  Integer counts[5] = {};
  for (int i = 0; i < 300; ++i) {
    TqzBarSubMenuControl* menu = Open(maRandom, 100, 100);
    ASSERT_NE(menu, nullptr);
    TqzBarMenuAnimations effect = menu->GetEffectiveAnimation();
    ++counts[effect];
    // Only unfold and slide roll out; fading shows the window at once.
    EXPECT_EQ(menu->IsAnimating(), effect != maFade) << effect;
    menu->Dismiss();
    Pump();
  }
  EXPECT_EQ(counts[maNone] + counts[maRandom], 0);
  for (TqzBarMenuAnimations effect : {maUnfold, maSlide, maFade}) {
    EXPECT_GT(counts[effect], 60) << effect;
    EXPECT_LT(counts[effect], 140) << effect;
  }
}

TEST_F(MenuAnimation, FadingAndNoAnimationShowTheMenuAtOnce) {
  for (TqzBarMenuAnimations effect : {maNone, maFade}) {
    TqzBarSubMenuControl* menu = Open(effect, 100, 100);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->IsAnimating()) << effect;
    EXPECT_TRUE(IsWindowVisible(menu->GetHandle())) << effect;
    menu->Dismiss();
    Pump();
  }
}


// A fading menu blends in over 150 ms as it opens and stands opaque afterwards.
TEST_F(MenuAnimation, AFadingMenuBlendsInOverAHundredAndFiftyMilliseconds) {
  const uint64_t before = CurrentClock().Now();
  // Over the bare desktop, whose colour differs from the menu's.
  TqzBarSubMenuControl* menu = Open(maFade, 700, 600);
  ASSERT_NE(menu, nullptr);
  EXPECT_GE(CurrentClock().Now() - before, 150u);
  EXPECT_FALSE(menu->IsAnimating());
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  RECT r = Rect(menu->GetHandle(), false);
  PixelImage screenImage = screen.ComposeScreen();
  PixelImage menuImage = screen.WindowImage(menu->GetHandle());
  ASSERT_GT(menuImage.width, 10);
  // Opaque: the screen shows the menu's own pixel.
  const uint32_t shown = screenImage.pixels[(r.Top + 5) * screenImage.width + r.Left + 5];
  EXPECT_EQ(shown & 0xFFFFFF, menuImage.pixels[5 * menuImage.width + 5] & 0xFFFFFF);
}

}  // namespace
