#include <gtest/gtest.h>

#include <vector>

#include "gdi/Regions.h"
#include "gdi/SysMetrics.h"

#include "MainWindowRibbon.h"
#include "toolkit/bars/qzBarHooks.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "user/Focus.h"
#include "user/InputEvents.h"
#include "user/WindowPos.h"

namespace {

class CollapsedGroup : public MainWindowRibbon {
 protected:
  void SetUp() override {
    MainWindowRibbon::SetUp();
    KeepButtonsLarge();
    form->SetBounds(0, 0, 400, 300);
    Pump();
    ASSERT_TRUE(Group(2)->GetCollapsed());
  }
  // A left click at a point of the window's client area, as the mouse makes it.
  void Click(TWinControl* AWindow, const TPoint& P) {
    const TPoint screenPoint = AWindow->ClientToScreen(P);
    static_cast<FakeClock&>(CurrentClock()).Advance(1000);
    InputMouseMove(screenPoint);
    InputMouseButton(screenPoint, MouseButton::Left, true);
    Pump();
    InputMouseButton(screenPoint, MouseButton::Left, false);
    Pump();
  }
  TqzRibbonCollapsedGroupPopupBarControl* Popup() {
    return dynamic_cast<TqzRibbonCollapsedGroupPopupBarControl*>(Group(2)->GetQuickPopup());
  }
  TPoint Centre(TWinControl* AWindow) { return TPoint(AWindow->GetClientWidth() / 2, AWindow->GetClientHeight() / 2); }
  // What the window shows, row by row.
  static std::vector<COLORREF> Pixels(TWinControl* AWindow) {
    Pump();
    UpdateWindow(AWindow->GetHandle());
    std::vector<COLORREF> result;
    HDC dc = GetWindowDC(AWindow->GetHandle());
    for (Integer y = 0; y < AWindow->GetHeight(); ++y)
      for (Integer x = 0; x < AWindow->GetWidth(); ++x) result.push_back(GetPixel(dc, x, y));
    ReleaseDC(AWindow->GetHandle(), dc);
    return result;
  }
};

TEST_F(CollapsedGroup, PressingItOpensTheGroupBelowTheRibbonAndACommandRunsFromThere) {
  Click(Group(2), Centre(Group(2)));
  TqzRibbonCollapsedGroupPopupBarControl* popup = Popup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(IsWindowVisible(popup->GetHandle()));
  EXPECT_EQ(Group(2)->GetMarkState(), 2) << "the group looks pressed while its popup is open";
  EXPECT_FALSE(popup->GetCollapsed()) << "the popup shows the whole group";
  ASSERT_EQ(popup->GetItemLinks()->GetVisibleLinkCount(), 2);
  RECT popupRect, ribbonRect;
  GetWindowRect(popup->GetHandle(), &popupRect);
  GetWindowRect(ribbon->GetHandle(), &ribbonRect);
  EXPECT_GE(popupRect.Top, ribbonRect.Bottom) << "below the ribbon";
  // The frame's rounded corners leave nothing drawn there: the window is cut round them.
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(GetWindowRgn(popup->GetHandle(), shape), COMPLEXREGION);
  const Integer w = popupRect.Right - popupRect.Left, h = popupRect.Bottom - popupRect.Top;
  for (const TPoint corner : {TPoint(0, 0), TPoint(w - 1, 0), TPoint(0, h - 1), TPoint(w - 1, h - 1)})
    EXPECT_FALSE(PtInRegion(shape, corner.X, corner.Y)) << corner.X << "," << corner.Y;
  EXPECT_TRUE(PtInRegion(shape, w / 2, 0) && PtInRegion(shape, 0, h / 2));
  DeleteObject(shape);
  EXPECT_EQ(popupRect.Right - popupRect.Left, popup->GroupViewInfo()->GetTotalSize().cx);
  if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
    UpdateAllWindows();
    EXPECT_TRUE(screen.SaveScreenPng(std::string(root) + "/ribbon-main-collapsed-popup.png"));
  }
  TqzBarItemLink* about = popup->GetItemLinks()->GetVisibleLink(1);
  const TRect& r = about->GetItemRect();
  Click(popup, TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  EXPECT_EQ(clicks.Names, (std::vector<String>{"About"}));
  EXPECT_EQ(Popup(), nullptr) << "the command closed the popup";
  EXPECT_EQ(Group(2)->GetMarkState(), 0);
}

// The popup shows the group's caption buttons too; a click on one closes the popup and clicks
// the group's own button.
TEST_F(CollapsedGroup, ThePopupShowsTheGroupsCaptionButtons) {
  struct TClicks : TObject {
    std::vector<TObject*> Senders;
    void Clicked(TObject* Sender) { Senders.push_back(Sender); }
  } clicked;
  TqzBarCaptionButton* own = bars[2]->GetCaptionButtons()->AddButton();
  own->SetOnClick(MakeEvent<&TClicks::Clicked>(&clicked));
  Pump();
  Click(Group(2), Centre(Group(2)));
  TqzRibbonCollapsedGroupPopupBarControl* popup = Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetItemLinks()->GetVisibleLinkCount(), 2) << "each link once";
  TqzBarCaptionButtons* buttons = popup->GetBar()->GetCaptionButtons();
  ASSERT_EQ(buttons->GetCount(), 1);
  const TRect strip =
      ribbon->GetCaptionRect(TRect(0, 0, popup->GetWidth(), popup->GetHeight()), qzSkinPartToolbar);
  const TRect b = buttons->GetButton(0)->GetBounds();
  EXPECT_EQ(b, TRect(strip.Right - strip.Height() - 1, strip.Top, strip.Right, strip.Bottom));
  RECT window;
  GetWindowRect(popup->GetHandle(), &window);
  const TPoint on(window.Left + (b.Left + b.Right) / 2, window.Top + (b.Top + b.Bottom) / 2);
  static_cast<FakeClock&>(CurrentClock()).Advance(1000);
  InputMouseMove(on);
  InputMouseButton(on, MouseButton::Left, true);
  Pump();
  InputMouseButton(on, MouseButton::Left, false);
  Pump();
  EXPECT_EQ(clicked.Senders, (std::vector<TObject*>{own}));
  EXPECT_EQ(Popup(), nullptr) << "the click closed the popup";
  EXPECT_EQ(Group(2)->GetMarkState(), 0);
}

// Its caption fits in two rows with the drop-down arrow, as a large drop-down button's does, so a
// long caption makes the button no wider than half of it on one line and a bit.
TEST_F(CollapsedGroup, ItsCaptionTakesTwoRowsAsALargeDropDownButtonsDoes) {
  const String caption = "Help and Support Center";
  bars[2]->SetCaption(caption);
  Pump();
  ASSERT_TRUE(Group(2)->GetCollapsed());
  const Integer oneLine = TextWidthInFont(ribbon->GetFonts()->GetGroupFont(), caption);
  EXPECT_LT(ribbon->GetGroupsPainter()->GetCollapsedGroupWidth(Group(2)), oneLine * 3 / 4);
}

// A collapsed group is caption all over (its context menu opens wherever it is pointed at); an
// expanded group's caption is its strip only.
TEST_F(CollapsedGroup, ItIsCaptionAllOverAndItsHintIsItsCaption) {
  InputMouseMove(Group(2)->ClientToScreen(TPoint(Group(2)->GetClientWidth() / 2, 3)));
  Pump();
  EXPECT_TRUE(Group(2)->IsMouseOverCaption());
  EXPECT_EQ(Group(2)->MarkHint(), "Help");
  InputMouseMove(Group(0)->ClientToScreen(TPoint(Group(0)->GetClientWidth() / 2, 3)));
  Pump();
  EXPECT_FALSE(Group(0)->IsMouseOverCaption());
  RECT file;
  GetWindowRect(Group(0)->GetHandle(), &file);
  InputMouseMove(TPoint((file.Left + file.Right) / 2, file.Bottom - 6));
  Pump();
  EXPECT_TRUE(Group(0)->IsMouseOverCaption());
}

// The whole button is the group's mark: a change of its mark state repaints all of it.
TEST_F(CollapsedGroup, AChangeOfItsMarkRepaintsTheWholeButton) {
  Pixels(Group(2));
  RECT pending;
  ASSERT_FALSE(GetUpdateRect(Group(2)->GetHandle(), &pending, FALSE));
  Group(2)->RepaintMark();
  ASSERT_TRUE(GetUpdateRect(Group(2)->GetHandle(), &pending, FALSE));
  EXPECT_EQ(TRect(pending), Group(2)->GetClientRect());
}

// The toolbar's glyph is drawn through the bars' glyph drawer: its transparent colour (that of
// the bottom left pixel) is left out, and a glyph larger than 16 pixels is scaled down keeping its
// proportions.
TEST_F(CollapsedGroup, ItsToolbarGlyphShowsWithoutItsTransparentColourAtMostSixteenPixels) {
  TBitmap glyph;
  glyph.SetSize(32, 16);
  glyph.GetCanvas()->GetBrush()->SetColor(clFuchsia);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 32, 16));
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect(TRect(16, 0, 32, 16));
  bars[2]->SetGlyph(&glyph);
  Pump();
  ASSERT_TRUE(Group(2)->GetCollapsed());
  const std::vector<COLORREF> pixels = Pixels(Group(2));
  const Integer width = Group(2)->GetWidth();
  Integer left = width, right = -1, top = Group(2)->GetHeight(), bottom = -1, fuchsia = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const Integer x = static_cast<Integer>(i) % width, y = static_cast<Integer>(i) / width;
    if (pixels[i] == ColorToRGB(clFuchsia)) ++fuchsia;
    if (pixels[i] != ColorToRGB(clRed)) continue;
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  EXPECT_EQ(fuchsia, 0) << "the transparent colour is not drawn";
  ASSERT_GE(right, 0) << "the glyph is drawn";
  EXPECT_EQ(right - left + 1, 8) << "32 x 16 is drawn at 16 x 8: its red half is 8 wide";
  EXPECT_EQ(bottom - top + 1, 8);
}

// With no room below the ribbon in the work area the popup opens above the ribbon and the group.
TEST_F(CollapsedGroup, NearTheBottomOfTheWorkAreaThePopupOpensAboveTheRibbon) {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  form->SetBounds(0, work.Bottom - 140, 400, 300);
  Pump();
  ASSERT_TRUE(Group(2)->GetCollapsed());
  Click(Group(2), Centre(Group(2)));
  TqzRibbonCollapsedGroupPopupBarControl* popup = Popup();
  ASSERT_NE(popup, nullptr);
  RECT popupRect, ribbonRect, groupRect;
  GetWindowRect(popup->GetHandle(), &popupRect);
  GetWindowRect(ribbon->GetHandle(), &ribbonRect);
  GetWindowRect(Group(2)->GetHandle(), &groupRect);
  const Integer height = popupRect.Bottom - popupRect.Top;
  ASSERT_LT(work.Bottom - std::max<Integer>(ribbonRect.Bottom, groupRect.Bottom + 2), height) << "no room below";
  EXPECT_EQ(popupRect.Top, std::min<Integer>(ribbonRect.Top - height - 2, groupRect.Top - height - 4));
  EXPECT_EQ(popupRect.Left, groupRect.Left);
  InputKey(VK_ESCAPE, true);
  InputKey(VK_ESCAPE, false);
  Pump();
  EXPECT_EQ(Popup(), nullptr);
}

// A popup taller than the room on either side (a large group font) opens above, as far as the
// top of the work area and no further.
TEST_F(CollapsedGroup, FlippedAboveThePopupStaysInsideTheWorkArea) {
  ribbon->GetFonts()->GetGroup()->SetSize(130);
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  form->SetBounds(0, work.Top + 280, 400, 700);
  Pump();
  ASSERT_TRUE(Group(2)->GetCollapsed());
  // The wide captions scroll the row: the group comes into view first.
  tab->GetDockControl()->MakeRectVisible(Group(2)->GetBoundsRect());
  Pump();
  Click(Group(2), Centre(Group(2)));
  TqzRibbonCollapsedGroupPopupBarControl* popup = Popup();
  ASSERT_NE(popup, nullptr);
  RECT popupRect, ribbonRect;
  GetWindowRect(popup->GetHandle(), &popupRect);
  GetWindowRect(ribbon->GetHandle(), &ribbonRect);
  const Integer height = popupRect.Bottom - popupRect.Top;
  ASSERT_LT(work.Bottom - ribbonRect.Bottom, height) << "no room below";
  ASSERT_LT(ribbonRect.Top - work.Top, height) << "nor above";
  EXPECT_EQ(popupRect.Top, work.Top);
  InputKey(VK_ESCAPE, true);
  InputKey(VK_ESCAPE, false);
  Pump();
  EXPECT_EQ(Popup(), nullptr);
}

TEST_F(CollapsedGroup, AClickElsewhereClosesThePopupAndAClickOnTheGroupDoesNotOpenItAgain) {
  Click(Group(2), Centre(Group(2)));
  ASSERT_NE(Popup(), nullptr);
  Click(form, TPoint(10, form->GetClientHeight() - 10));
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_TRUE(clicks.Names.empty());
  Click(Group(2), Centre(Group(2)));
  ASSERT_NE(Popup(), nullptr);
  Click(Group(2), Centre(Group(2)));
  EXPECT_EQ(Popup(), nullptr) << "the press on the open group closes its popup";
}

// Pointing at the collapsed group fades it to its hot look and leaving fades it back; pressing it
// meanwhile ends the fade, which would paint over the pressed look.
TEST_F(CollapsedGroup, PointingAtItFadesItToHotAndBackAndAPressEndsTheFade) {
  TqzFader* fader = ribbon->GetFader();
  TqzRibbonGroupBarControl* group = Group(2);
  const std::vector<COLORREF> normal = Pixels(group);
  std::vector<COLORREF> hot;
  PointAtAndLeave(group, Centre(group), [&] { hot = Pixels(group); });
  EXPECT_NE(hot, normal) << "it ends on its hot look";
  EXPECT_EQ(Pixels(group), normal) << "it ends on its normal look";

  InputMouseMove(group->ClientToScreen(Centre(group)));
  Pump();
  ASSERT_NE(fader->FindElement(group), nullptr);
  Click(group, Centre(group));
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(fader->FindElement(group), nullptr) << "the press ends the fade";
  const std::vector<COLORREF> pressed = Pixels(group);
  PassTime(1000);
  EXPECT_EQ(Pixels(group), pressed) << "nothing paints over the pressed look";
  EXPECT_NE(pressed, hot);
}

// While the popup is open the other groups do not light up under the mouse.
TEST_F(CollapsedGroup, WhileThePopupIsOpenTheOtherGroupsIgnoreThePointer) {
  Click(Group(2), Centre(Group(2)));
  ASSERT_NE(Popup(), nullptr);
  InputMouseMove(Group(0)->ClientToScreen(TPoint(4, 4)));
  Pump();
  EXPECT_TRUE(Group(0)->IsMouseBlocked(false));
  EXPECT_EQ(Group(0)->GetViewState(), 0);
  InputMouseMove(Popup()->ClientToScreen(TPoint(4, 4)));
  Pump();
  EXPECT_FALSE(Popup()->IsMouseBlocked(false)) << "the popup itself follows the mouse";
  Click(form, TPoint(10, form->GetClientHeight() - 10));
  ASSERT_EQ(Popup(), nullptr);
  InputMouseMove(Group(0)->ClientToScreen(TPoint(6, 6)));
  Pump();
  EXPECT_FALSE(Group(0)->IsMouseBlocked(false));
  EXPECT_NE(Group(0)->GetViewState(), 0);
}

TEST_F(CollapsedGroup, SelectedByTheKeyboardACollapsedGroupLooksHotAndIsScrolledIntoView) {
  // The pointer away from the ribbon: only the keyboard makes the group hot here.
  InputMouseMove(TPoint(700, 500));
  Pump();
  tab->GetGroups()->GetGroup(0)->SetCanCollapse(false);
  form->SetBounds(0, 0, 310, 300);
  Pump();
  TqzRibbonGroupsDockControl* dock = tab->GetDockControl();
  ASSERT_TRUE(Group(2)->GetCollapsed());
  ASSERT_TRUE(dock->GetViewInfo()->ShowsRightScrollButton());
  ASSERT_GT(Group(2)->GetLeft() + Group(2)->GetWidth(), dock->GetClientWidth()) << "Help lies past the right edge";
  TqzBarAccessibilityHelper* help = Group(2)->GetAccessibilityHelper();
  NavigationControllerInstance()->MoveSelection(false, BarHelperRef(help));
  Pump();
  EXPECT_TRUE(help->IsCurrentSelection());
  EXPECT_EQ(Group(2)->GetMarkState(), 1) << "hot";
  EXPECT_LE(Group(2)->GetLeft() + Group(2)->GetWidth(), dock->GetClientWidth()) << "scrolled into view";
  EXPECT_LT(dock->GetViewInfo()->GetScrollOffset(), 0);
  const std::vector<COLORREF> selected = Pixels(Group(2));
  NavigationControllerInstance()->EndKeyboardNavigation();
  EXPECT_EQ(Group(2)->GetMarkState(), 0);
  // Pointed at, the group looks hot, which is not the keyboard's highlighted look.
  InputMouseMove(Group(2)->ClientToScreen(Centre(Group(2))));
  Pump();
  ASSERT_NE(Group(2)->GetViewState(), 0);
  EXPECT_NE(Pixels(Group(2)), selected);
}

TEST_F(CollapsedGroup, WhileThePopupIsOpenTheWheelDoesNotSwitchTabsAndATabSwitchClosesIt) {
  AddTab("View");
  Pump();
  const TPoint overRibbon = Group(0)->ClientToScreen(TPoint(4, 4));
  Click(Group(2), Centre(Group(2)));
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(ActiveBarWheelState(), 0) << "the popup is the active bar window and does not scroll";
  InputMouseWheel(overRibbon, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(ribbon->GetActiveTab(), tab);
  Click(form, TPoint(10, form->GetClientHeight() - 10));
  ASSERT_EQ(Popup(), nullptr);
  EXPECT_EQ(ActiveBarWheelState(), 3);
  InputMouseWheel(overRibbon, -WHEEL_DELTA);
  Pump();
  EXPECT_NE(ribbon->GetActiveTab(), tab) << "with nothing open the wheel switches tabs";
  ribbon->SetActiveTab(tab);
  Pump();
  Click(Group(2), Centre(Group(2)));
  ASSERT_NE(Popup(), nullptr);
  ribbon->SetActiveTab(ribbon->GetTabs()->GetTab(1));
  EXPECT_EQ(Popup(), nullptr) << "a tab switch closes the popup of the tab that went";
}

TEST_F(CollapsedGroup, ItsKeyTipOpensThePopupWithTheKeyTipsOfItsItemsAndEscClosesIt) {
  TqzBarNavigationController* controller = NavigationControllerInstance();
  auto typed = [&](UINT AKey) {
    InputKey(AKey, true);
    Pump();
    InputKey(AKey, false);
    Pump();
  };
  auto texts = [&] {
    std::vector<String> result;
    for (const auto& data : controller->GetKeyTips()) result.push_back(data->Info.KeyTip);
    return result;
  };
  // A collapsed group's own tip is "Z" and its caption's first character as it is; typed tips
  // match in either case.
  bars[2]->SetCaption("help");
  Pump();
  ASSERT_TRUE(Group(2)->GetCollapsed());
  SetFocus(form->GetHandle());
  typed(VK_MENU);
  EXPECT_EQ(texts(), (std::vector<String>{"Y1", "Y2", "Y3", "ZE", "Zh"})) << "File's buttons, then Edit and help collapsed";
  typed('Z');
  typed('H');
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(texts(), (std::vector<String>{"Y1", "Y2"})) << "the popup's items";
  typed(VK_ESCAPE);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(texts().size(), 5u) << "back to the groups' key tips";
  typed('Z');
  typed('H');
  typed('Y');
  typed('2');
  EXPECT_EQ(clicks.Names, (std::vector<String>{"About"}));
  EXPECT_EQ(Popup(), nullptr);
  controller->EndKeyboardNavigation();
}

}  // namespace
