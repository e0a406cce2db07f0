#include <gtest/gtest.h>

#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "toolkit/bars/qzBarHints.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "vcl/Forms.h"

namespace {

// What the click handler saw, and a close-up handler that may free a link of the menu.
struct TControlClickLog : TObject {
  Integer clicks = 0;
  Integer closeUps = 0;
  bool sawClickedLink = false;
  TqzBarItemLink* clickedLink = nullptr;
  TqzBarItemLink* freeOnCloseUp = nullptr;
  void Clicked(TObject* Sender) {
    ++clicks;
    sawClickedLink = true;
    clickedLink = static_cast<TqzBarItem*>(Sender)->GetClickedLink();
  }
  void ClosedUp(TObject*) {
    ++closeUps;
    delete freeOnCloseUp;
    freeOnCloseUp = nullptr;
  }
};

// A main menu: File (Open, Save).
class ItemClicks : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    file = new TqzBarSubItem(form);
    file->SetCaption("&File");
    file->SetOnCloseUp(MakeEvent<&TControlClickLog::ClosedUp>(&log));
    open = Button("&Open");
    Button("&Save");
    bar = manager->GetBars()->AddBar();
    bar->SetCaption("Menu");
    bar->GetItemLinks()->AddLinkForItem(file);
    bar->SetIsMainMenu(true);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
  }
  TqzBarButton* Button(const char* ACaption) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(ACaption);
    item->SetOnClick(MakeEvent<&TControlClickLog::Clicked>(&log));
    file->GetItemLinks()->AddLinkForItem(item);
    return item;
  }
  POINT Centre(TqzBarItemLink* ALink) {
    TRect r = ALink->GetItemRect();
    TPoint p = ALink->GetBarControl()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    return {p.X, p.Y};
  }
  // Opens File and clicks its entry.
  void ClickEntry(Integer AIndex) {
    ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
    Pump();
    ASSERT_NE(file->GetItemLinks()->GetBarControl(), nullptr);
    ScriptClick(Centre(file->GetItemLinks()->GetLink(AIndex)));
    Pump();
  }

  TControlClickLog log;
  TqzBarSubItem* file = nullptr;
  TqzBarButton* open = nullptr;
  TqzBar* bar = nullptr;
};

TEST_F(ItemClicks, TheHandlerKnowsTheClickedLinkWhileItRuns) {
  TqzBarItemLink* link = file->GetItemLinks()->GetLink(0);
  ClickEntry(0);
  EXPECT_EQ(log.clicks, 1);
  EXPECT_EQ(log.clickedLink, link);
  EXPECT_EQ(open->GetClickedLink(), nullptr);
  // The menu closed on its own: File's close-up ran.
  EXPECT_EQ(log.closeUps, 1);
  EXPECT_EQ(file->GetItemLinks()->GetBarControl(), nullptr);
}

// Closing the menu frees the clicked link (and its control): the item's click still runs once,
// told that the link is gone.
TEST_F(ItemClicks, ALinkFreedByTheClosingReachesTheHandlerAsNil) {
  log.freeOnCloseUp = file->GetItemLinks()->GetLink(0);
  ClickEntry(0);
  EXPECT_EQ(log.closeUps, 1);
  EXPECT_EQ(file->GetItemLinks()->GetCount(), 1);
  EXPECT_EQ(log.clicks, 1);
  EXPECT_TRUE(log.sawClickedLink);
  EXPECT_EQ(log.clickedLink, nullptr);
  EXPECT_EQ(open->GetClickedLink(), nullptr);
}

// In an open menu an entry stands on the menu's background, or on the selected brush while it is
// selected; a non-recent entry tells the menu, which draws the lighter band under it meanwhile.
// In a toolbar the note has no menu to go to.
TEST_F(ItemClicks, AnEntryNamesTheBrushOfItsStateAndTellsItsMenuWhenItIsNonRecent) {
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(file->GetItemLinks()->GetBarControl());
  ASSERT_NE(menu, nullptr);
  TqzBarItemControl* control = file->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_NE(control, nullptr);
  ASSERT_NE(menu->SelectedBrush(), menu->BackgroundBrush());
  menu->SetSelectedControl(nullptr);
  EXPECT_EQ(control->GetStateMetric(), menu->BackgroundBrush());
  menu->SetSelectedControl(control);
  EXPECT_EQ(control->GetStateMetric(), menu->SelectedBrush());

  control->SetNonRecent(true);
  control->SetNonRecentHint();
  EXPECT_TRUE(menu->GetNextControlNonRecent());
  EXPECT_EQ(menu->BackgroundBrush(), menu->GetNonRecentBrush());
  control->ClearNonRecentHint();
  EXPECT_FALSE(menu->GetNextControlNonRecent());
  EXPECT_NE(menu->BackgroundBrush(), menu->GetNonRecentBrush());
  control->SetNonRecent(false);
  control->SetNonRecentHint();
  EXPECT_FALSE(menu->GetNextControlNonRecent());

  TqzBarItemControl* entry = bar->GetItemLinks()->GetLink(0)->GetControl();
  entry->SetNonRecent(true);
  entry->SetNonRecentHint();
  EXPECT_FALSE(menu->GetNextControlNonRecent());
}

// An item's tip shows at the point asked for: the item's hint, or its screen tip laid out by the
// window's painter.
TEST_F(ItemClicks, AnItemsTipShowsAtThePointWithItsScreenTip) {
  open->SetHint("Opens a file|Opens a file from the disk");
  TqzBarItemControl* entry = bar->GetItemLinks()->GetLink(0)->GetControl();
  file->SetHint("The file commands");
  entry->ShowItemTip(300, 200);
  TqzBarHintWindow* window = BarHintWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(IsWindowVisible(window->GetHandle()));
  RECT r;
  GetWindowRect(window->GetHandle(), &r);
  EXPECT_EQ(r.Left, 300);
  EXPECT_EQ(r.Top, 200);
  ASSERT_NE(window->GetViewInfo(), nullptr);
  EXPECT_EQ(dynamic_cast<TqzBarScreenTipViewInfo*>(window->GetViewInfo()), nullptr);

  auto* repository = new TqzBarScreenTipRepository(form);
  TqzBarScreenTip* tip = repository->GetItems()->Add();
  tip->GetHeader()->SetText("File");
  tip->GetDescription()->SetText("Opening, saving and printing");
  file->SetScreenTip(tip);
  entry->ShowItemTip(120, 140);
  ASSERT_TRUE(IsWindowVisible(window->GetHandle()));
  GetWindowRect(window->GetHandle(), &r);
  EXPECT_EQ(r.Left, 120);
  EXPECT_EQ(r.Top, 140);
  auto* info = dynamic_cast<TqzBarScreenTipViewInfo*>(window->GetViewInfo());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(window->GetClientWidth(), info->GetBounds().Width());
  ShowWindow(window->GetHandle(), SW_HIDE);
}


// A control picks the member of a width/height pair that runs along its bar: the first in an
// ordinary bar, the second in one with rotated text; the twin picks the other member.
TEST_F(ItemClicks, AControlPicksTheMembersOfAPairByItsBarsOrientation) {
  TqzBarItemControl* entry = bar->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->PickForOrientation(1, 2), 1);
  EXPECT_EQ(entry->PickAcrossOrientation(1, 2), 2);

  TqzBar* side = manager->GetBars()->AddBar();
  side->SetCaption("Side");
  side->GetItemLinks()->AddLinkForItem(open);
  side->SetRotateWhenVertical(true);
  side->SetDockingStyle(dsLeft);
  side->SetVisible(true);
  Pump();
  TqzBarItemControl* rotated = side->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_NE(rotated, nullptr);
  ASSERT_TRUE(rotated->IsInVerticalBar());
  EXPECT_EQ(rotated->PickForOrientation(1, 2), 2);
  EXPECT_EQ(rotated->PickAcrossOrientation(1, 2), 1);
}

}  // namespace
