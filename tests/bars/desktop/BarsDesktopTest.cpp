#include <gtest/gtest.h>

#include <vector>

#include "tests/sdl/DesktopFixture.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/foundation/kvGraphics.h"
#include "user/Painting.h"

namespace {

struct TDesktopMenuClicks : TObject {
  std::vector<TObject*> senders;
  void Clicked(TObject* Sender) { senders.push_back(Sender); }
};

// A form with a bar manager and a popup menu of large items that show their descriptions.
class BarsDesktop : public NoWindowManagerTest {
 protected:
  void SetUp() override {
    NoWindowManagerTest::SetUp();
    if (IsSkipped()) return;
    form = ShowForm("Menus", Bounds(60, 60, 500, 360));
    manager = new TqzBarManager(form);
    popup = new TqzBarPopupMenu(form);
    popup->GetItemOptions()->SetSize(misLarge);
    popup->GetItemOptions()->SetShowDescriptions(true);
    Add("Convert", "Converts the chosen videos to the output format with the settings of the profile");
    Add("Preview", "Plays the selected video in the preview pane");
    Add("Remove", "");
  }
  void TearDown() override {
    if (TqzBarSubMenuControl* window = popup ? popup->GetMenuControl() : nullptr) window->Dismiss();
    NoWindowManagerTest::TearDown();
  }
  TqzBarButton* Add(const char* ACaption, const char* ADescription) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(ACaption);
    item->SetDescription(ADescription);
    item->SetOnClick(MakeEvent<&TDesktopMenuClicks::Clicked>(&clicks));
    popup->GetItemLinks()->AddLinkForItem(item);
    return item;
  }
  TqzBarItemControl* Control(Integer AIndex) { return popup->GetItemLinks()->GetLink(AIndex)->GetControl(); }
  // The middle of an item's row, on the screen.
  POINT MiddleOf(Integer AIndex) {
    const TRect& r = Control(AIndex)->GetItemRect();
    return popup->GetMenuControl()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
  // What the menu window drew at a point of the screen, as the X server gives pixels.
  uint32_t Drawn(const POINT& P) {
    TqzBarSubMenuControl* window = popup->GetMenuControl();
    const TPoint client = window->ScreenToClient(P);
    HDC dc = GetDC(window->GetHandle());
    const COLORREF c = GetPixel(dc, client.X, client.Y);
    ReleaseDC(window->GetHandle(), dc);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }

  TForm* form = nullptr;
  TqzBarManager* manager = nullptr;
  TqzBarPopupMenu* popup = nullptr;
  TDesktopMenuClicks clicks;
};

// The menu shows each description under its caption, whole: the menu is wide enough for two lines
// of it, in the standard and the flat look. Hovering an item selects it and a click runs it once
// and closes the menu.
TEST_F(BarsDesktop, APopupMenuOfLargeItemsShowsTheirDescriptionsAndRunsTheClickedOne) {
  ASSERT_NE(ShowAndWait(form), 0);
  for (TqzBarManagerStyle style : {bmsStandard, bmsFlat}) {
    manager->SetStyle(style);
    const std::vector<XWindow> before = X().TopWindows();
    popup->PopupForOwner(140, 120, 0, 0, false, nullptr, false, nullptr);
    TqzBarSubMenuControl* window = popup->GetMenuControl();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(WaitForNewTopWindow(X(), before), 0u);
    // The long description keeps to its two lines, with no ellipsis on the second.
    TqzBarItemControl* convert = Control(0);
    TRect text;
    window->Painter()->ClassRef()->GetMenuTextRect(convert->GetDrawParams(), convert->GetItemRect(), text);
    const Integer width = text.Right - window->GetTextSizeValue() - text.Left;
    const String description = convert->GetDrawParams()->DescriptionText;
    EXPECT_GT(TextWidthInFont(window->GetFont(), description), width) << style << ": the description takes two lines";
    EXPECT_LT(TextWidthInFont(window->GetFont(), description), 2 * width) << style << ": and fits them";
    // The X server shows what the menu drew, in the middle of the description's first line.
    const TRect& row = convert->GetItemRect();
    const POINT sample = window->ClientToScreen(TPoint(text.Left + 2, row.Top + row.Height() / 2));
    EXPECT_TRUE(RunUntil([&] { return X().Pixel(sample) == Drawn(sample); })) << style;
    Shot(style == bmsFlat ? "flat" : "standard");
    if (style == bmsFlat) break;
    window->Dismiss();
    EXPECT_TRUE(RunUntil([&] { return popup->GetMenuControl() == nullptr; })) << style;
  }
  TqzBarSubMenuControl* window = popup->GetMenuControl();
  const POINT preview = MiddleOf(1);
  EXPECT_TRUE(Drive([&](XDriver& x) { x.MoveTo(preview); },
                    [&] { return window->GetSelectedControl() == Control(1); }));
  Shot("hot");
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Click(preview); }, [&] { return !clicks.senders.empty(); }));
  ASSERT_EQ(clicks.senders.size(), 1u);
  EXPECT_EQ(clicks.senders[0], popup->GetItemLinks()->GetLink(1)->GetItem());
  EXPECT_TRUE(RunUntil([&] { return popup->GetMenuControl() == nullptr; }));
}

}  // namespace
