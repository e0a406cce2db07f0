/*
 * Checks the shadow that popup windows cast, from bare geometry up to real menus. The first tests
 * hand an opener and a window rectangle to SetRects, which lays out the strips, and then read back
 * their bounds, fading and alpha pixels. The later ones show the strips as windows over a form,
 * and open popup menus to see the shadow appear, hide and move with its menu. The colour depth is
 * shared screen state, so it is reset after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarsTestSupport.h"
#include "gdi/DeviceContexts.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarShadow.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "user/Clock.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "user/WindowPos.h"

namespace {

// Kind 0 is a strip lying under a bottom edge and kind 1 one standing at a right edge; ends holds
// the fade flags, or-ed together.
struct PartSpec {
  Byte kind, ends;
  TRect rect;
};

std::vector<PartSpec> PartsOf(const TqzBarShadow& AShadow) {
  std::vector<PartSpec> parts;
  for (Integer i = 0; i < AShadow.PartCount(); ++i) {
    TqzBarShadowPart* part = AShadow.GetPart(i);
    parts.push_back({part->GetStripKind(), part->GetFadedEnds(), part->GetBoundsRect()});
  }
  return parts;
}

class Shadows : public BarManagerOnForm {
 protected:
  void TearDown() override {
    // The last outline case leaves the screen at 8 bits per pixel; without this reset the tests
    // that follow would inherit it.
    SetScreenBitsPerPixel(0);
    BarManagerOnForm::TearDown();
  }
};

// The outline for a window alone, below its opener and beside it, with and without layering.
TEST_F(Shadows, TheStripsFollowTheWindowAndItsJoinedOpener) {
  constexpr Byte L = qzShadowFadeLeft, R = qzShadowFadeRight, T = qzShadowFadeTop;
  // An empty opener means a window alone. A strip is the edge moved 4 pixels right and down: the
  // window (100, 100, 300, 400) gives (104, 400, 304, 404) below and (300, 104, 304, 400) at the
  // right. Beside a menu item the opener's own bottom strip stops at the window's left edge, x =
  // 100, and so fades at its left end alone. The parts are listed in the order the shadow must
  // hold them.
  struct Case {
    const char* name;
    int bits;
    TRect opener, window;
    std::vector<PartSpec> parts;
  } const kCases[] = {
      {"free popup", 32, TRect(), TRect(100, 100, 300, 400),
       {{0, L | R, TRect(104, 400, 304, 404)}, {1, T, TRect(300, 104, 304, 400)}}},
      {"below a toolbar button", 32, TRect(100, 80, 150, 100), TRect(100, 100, 300, 400),
       {{1, T, TRect(150, 84, 154, 100)}, {0, L | R, TRect(104, 400, 304, 404)}, {1, T, TRect(300, 104, 304, 400)}}},
      {"above a wider button", 32, TRect(100, 400, 350, 420), TRect(120, 100, 300, 400),
       {{1, T, TRect(300, 104, 304, 400)}, {0, L | R, TRect(104, 420, 354, 424)}, {1, T, TRect(350, 404, 354, 420)}}},
      {"beside a menu item", 32, TRect(50, 150, 100, 170), TRect(100, 140, 300, 400),
       {{1, T, TRect(300, 144, 304, 400)},
        {0, L, TRect(54, 170, 100, 174)},
        {0, L | R, TRect(104, 400, 304, 404)}}},
      // Alone, a window ending at the screen's top casts its two strips all the same.
      {"free window ending at the top", 32, TRect(), TRect(100, -300, 300, 0),
       {{0, L | R, TRect(104, 0, 304, 4)}, {1, T, TRect(300, -296, 304, 0)}}},
      {"256 colours: 2 pixels", 8, TRect(), TRect(100, 100, 300, 400),
       {{0, L | R, TRect(102, 400, 302, 402)}, {1, T, TRect(300, 102, 302, 400)}}},
  };
  for (const Case& c : kCases) {
    SetScreenBitsPerPixel(c.bits);
    TqzBarShadow shadow(nullptr);
    shadow.SetRects(c.opener, c.window);
    std::vector<PartSpec> parts = PartsOf(shadow);
    // Fatal on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(parts.size(), c.parts.size()) << c.name;
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i].kind, c.parts[i].kind) << c.name << " " << i;
      EXPECT_EQ(parts[i].ends, c.parts[i].ends) << c.name << " " << i;
      EXPECT_EQ(parts[i].rect, c.parts[i].rect) << c.name << " " << i;
    }
  }
}

TEST_F(Shadows, LayeredStripsFadeOutwardsAndAtTheirEnds) {
  TqzBarShadow shadow(nullptr);
  shadow.SetRects(TRect(), TRect(100, 100, 300, 400));
  TqzBarShadowPart* bottom = shadow.GetPart(0);
  const std::vector<uint32_t>& image = bottom->GetAlphaImage();
  // The alpha is the top byte of a pixel; rows are stored from the top, GetWidth() pixels apart.
  auto alpha = [&](Integer x, Integer y) { return image[static_cast<size_t>(y) * bottom->GetWidth() + x] >> 24; };
  // From the edge outwards: 60, 45, 30, 15; the end pixels keep 1/5 .. 4/5 of that.
  for (Integer y = 0; y < 4; ++y) EXPECT_EQ(alpha(100, y), static_cast<uint32_t>(15 * (4 - y)));
  // The strip is 200 pixels long, so x = 0 and x = 199 are its outermost pixels: 60 * 1/5 = 12. At
  // x = 3 it is 60 * 4/5 = 48, and from x = 4 the full 60.
  EXPECT_EQ(alpha(0, 0), 12u);
  EXPECT_EQ(alpha(3, 0), 48u);
  EXPECT_EQ(alpha(199, 0), 12u);
  EXPECT_EQ(alpha(4, 0), 60u);
  TqzBarShadowPart* right = shadow.GetPart(1);
  EXPECT_EQ(right->GetAlphaImage()[0] >> 24, 12u);
  // The standing strip is 4 pixels wide, so this is row 10, column 3: past the faded top end and
  // farthest from the window, hence 15.
  EXPECT_EQ(right->GetAlphaImage()[static_cast<size_t>(10) * 4 + 3] >> 24, 15u);
}

TEST_F(Shadows, AStripTooShortForItsFadedEndsStaysHiddenAndClicksFallThrough) {
  form->SetBounds(40, 30, 420, 300);
  form->Show();
  TqzBarShadow shadow(form);
  // The window is 2 pixels wide, so its bottom strip would be 2 pixels long, less than two faded
  // ends of 4. The right strip, (102, 104, 106, 300), is long enough and is shown.
  shadow.SetRects(TRect(), TRect(100, 100, 102, 300));
  shadow.SetVisible(true);
  TqzBarShadowPart* bottom = shadow.GetPart(0);
  EXPECT_FALSE(bottom->IsUsable());
  EXPECT_FALSE(bottom->HandleAllocated() && IsWindowVisible(bottom->GetHandle()));
  TqzBarShadowPart* right = shadow.GetPart(1);
  ASSERT_TRUE(right->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(right->GetHandle()));
  EXPECT_EQ(SendMessage(right->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(103, 150)), HTTRANSPARENT);
  // The point lies on the right strip and over the form; because the strip answers HTTRANSPARENT,
  // the search goes on to the form beneath.
  EXPECT_EQ(WindowFromPoint(TPoint(103, 150)), form->GetHandle());
  shadow.SetVisible(false);
  EXPECT_FALSE(right->HandleAllocated());
}

// A window moved while hidden casts its shadow where it stands once it shows again.
TEST_F(Shadows, AWindowMovedWhileHiddenShowsItsShadowWhereItNowStands) {
  form->SetBounds(40, 30, 420, 300);
  form->Show();
  auto* popup = new TqzBarPopupMenu(form);
  auto* item = new TqzBarButton(form);
  item->SetCaption("Cut");
  popup->GetItemLinks()->AddLinkForItem(item);
  manager->SetStyle(bmsFlat);
  // Without an animation the menu stands as soon as it is popped up, so its shadow can be expected
  // at once.
  manager->SetMenuAnimations(maNone);
  popup->PopupForOwner(100, 100, 0, 0, true, nullptr, false, nullptr);
  TqzBarSubMenuControl* menu = popup->GetMenuControl();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->GetShadow()->GetVisible());
  HWND wnd = menu->GetHandle();
  const UINT still = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE;
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0, still | SWP_HIDEWINDOW);
  EXPECT_FALSE(menu->GetShadow()->GetVisible());
  // The flags hold neither show nor hide, so the window moves while it stays hidden.
  SetWindowPos(wnd, nullptr, 160, 130, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0, still | SWP_SHOWWINDOW);
  ASSERT_TRUE(menu->GetShadow()->GetVisible());
  RECT window;
  GetWindowRect(wnd, &window);
  ASSERT_EQ(window.Left, 160);
  EXPECT_EQ(menu->GetShadow()->GetPart(0)->GetBoundsRect(),
            TRect(window.Left + 4, window.Bottom, window.Right + 4, window.Bottom + 4));
  menu->Dismiss();
}

TEST_F(Shadows, AFlatMenuCastsItsShadowOnceItStands) {
  form->SetBounds(40, 30, 420, 300);
  form->Show();
  auto* popup = new TqzBarPopupMenu(form);
  for (const char* caption : {"Cut", "Copy", "Paste"}) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(caption);
    popup->GetItemLinks()->AddLinkForItem(item);
  }
  for (TqzBarManagerStyle style : {bmsEnhanced, bmsFlat}) {
    manager->SetStyle(style);
    manager->SetMenuAnimations(maUnfold);
    popup->PopupForOwner(100, 100, 0, 0, true, nullptr, false, nullptr);
    TqzBarSubMenuControl* menu = popup->GetMenuControl();
    ASSERT_NE(menu, nullptr);
    // Rolling out: no shadow yet.
    EXPECT_FALSE(menu->GetShadow()->GetVisible());
    // The key reaches the menu while it is still unrolling; right after it the flat style must
    // have its shadow, so the menu has to be at its final size by then.
    SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(menu->GetShadow()->GetVisible(), style == bmsFlat) << style;
    if (style == bmsFlat) {
      RECT window;
      GetWindowRect(menu->GetHandle(), &window);
      ASSERT_EQ(menu->GetShadow()->PartCount(), 2);
      EXPECT_EQ(menu->GetShadow()->GetPart(0)->GetBoundsRect(),
                TRect(window.Left + 4, window.Bottom, window.Right + 4, window.Bottom + 4));
      // On the composed screen the strip darkens what lies under it, most at the menu's edge and
      // less outwards; past the strip the form shows as it is.
      UpdateAllWindows();
      PixelImage shot = screen.ComposeScreen();
      auto green = [&](Integer X, Integer Y) { return (shot.pixels[static_cast<size_t>(Y) * shot.width + X] >> 8) & 0xFF; };
      const Integer x = (window.Left + window.Right) / 2;
      // Bottom is the strip's innermost row, Bottom + 3 its outermost and Bottom + 4 the first row
      // past it. The column in the menu's middle keeps clear of the faded ends.
      EXPECT_LT(green(x, window.Bottom), green(x, window.Bottom + 3));
      EXPECT_LT(green(x, window.Bottom + 3), green(x, window.Bottom + 4));
      EXPECT_LT(green(window.Right, (window.Top + window.Bottom) / 2), green(window.Right + 4, (window.Top + window.Bottom) / 2));
      EXPECT_TRUE(screen.SaveScreenPng(TestOutputFolder() + "/bar-menu-shadow-flat.png"));
    }
    // Dismissing ends the menu control, so the pointer serves just for the lookup below, and the
    // next style fetches a new control after its popup.
    menu->Dismiss();
    EXPECT_FALSE(IsLiveBarControl(menu));
  }
}

}  // namespace
