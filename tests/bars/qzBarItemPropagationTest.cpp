#include <gtest/gtest.h>

#include <functional>

#include "BarsTestSupport.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "user/Painting.h"

namespace {

// A docked toolbar of three caption buttons on a shown form: item and link changes made by code
// reach the controls on screen.
class ItemPropagation : public BarManagerOnForm {
 public:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    Pump();
    bar = NewCommandBar("Tools", 3);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
  }
  TqzBarItemLink* Link(Integer AIndex) { return bar->GetItemLinks()->GetLink(AIndex); }
  TqzBarItem* Item(Integer AIndex) { return Link(AIndex)->GetItem(); }
  HWND BarWindow() { return bar->GetBarControl()->GetHandle(); }
  TqzBar* bar = nullptr;
};

// What the bar looks like after the change: the links' widths and left edges.
struct TBarPicture {
  Integer width0, width1, left2;
  bool shown1;
};

TEST_F(ItemPropagation, ChangesLayTheShownBarOutAnew) {
  struct TCase {
    const char* name;
    std::function<void(ItemPropagation&)> change;
    std::function<void(const TBarPicture& ABefore, const TBarPicture& AAfter)> check;
  };
  const TCase cases[] = {
      {"a longer caption widens the button",
       [](ItemPropagation& T) { T.Item(0)->SetCaption("A much longer caption"); },
       [](const TBarPicture& B, const TBarPicture& A) { EXPECT_GT(A.width0, B.width0); }},
      {"a place with a caption of its own widens",
       [](ItemPropagation& T) { T.Link(0)->SetUserCaption("A much longer caption"); },
       [](const TBarPicture& B, const TBarPicture& A) { EXPECT_GT(A.width0, B.width0); }},
      {"a hidden place gives its room to the next",
       [](ItemPropagation& T) { T.Link(1)->SetVisible(false); },
       [](const TBarPicture& B, const TBarPicture& A) {
         EXPECT_FALSE(A.shown1);
         EXPECT_LT(A.left2, B.left2);
       }},
      {"an item never visible leaves the bar",
       [](ItemPropagation& T) { T.Item(1)->SetVisible(ivNever); },
       [](const TBarPicture& B, const TBarPicture& A) {
         EXPECT_FALSE(A.shown1);
         EXPECT_LT(A.left2, B.left2);
       }},
      {"a group start makes room for its separator",
       [](ItemPropagation& T) { T.Link(2)->SetBeginGroup(true); },
       [](const TBarPicture& B, const TBarPicture& A) { EXPECT_GT(A.left2, B.left2); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    auto picture = [this] {
      return TBarPicture{Link(0)->GetItemRect().Width(), Link(1)->GetItemRect().Width(), Link(2)->GetItemRect().Left,
                         Link(1)->GetControl() != nullptr};
    };
    TBarPicture before = picture();
    ASSERT_TRUE(before.shown1);
    c.change(*this);
    Pump();
    c.check(before, picture());
  }
}

// A place that overrides a value keeps it when the item's value changes.
TEST_F(ItemPropagation, APlaceWithItsOwnCaptionIgnoresTheItems) {
  Link(0)->SetUserCaption("Mine");
  Pump();
  Integer width = Link(0)->GetItemRect().Width();
  Item(0)->SetCaption("A much longer caption");
  Pump();
  EXPECT_EQ(Link(0)->GetItemRect().Width(), width);
  EXPECT_EQ(Link(0)->GetCaption(), "Mine");
}

// Hidden and shown again, a place and its item come back where they were.
TEST_F(ItemPropagation, HiddenPlacesComeBack) {
  Integer left = Link(2)->GetItemRect().Left;
  Link(1)->SetVisible(false);
  Item(1)->SetVisible(ivNever);
  Pump();
  Link(1)->SetVisible(true);
  Pump();
  EXPECT_EQ(Link(1)->GetControl(), nullptr);
  Item(1)->SetVisible(ivAlways);
  Pump();
  ASSERT_NE(Link(1)->GetControl(), nullptr);
  EXPECT_EQ(Link(2)->GetItemRect().Left, left);
}

// Changes that only alter the look repaint the control: disabling, a checked button going down.
TEST_F(ItemPropagation, LookChangesRepaintTheControl) {
  auto* button = static_cast<TqzBarButton*>(Item(0));
  button->SetButtonStyle(bsChecked);
  Pump();
  const std::function<void()> changes[] = {
      [&] { button->SetEnabled(false); },
      [&] { button->SetEnabled(true); },
      [&] { button->SetDown(true); },
  };
  for (const auto& change : changes) {
    ASSERT_FALSE(GetUpdateRect(BarWindow(), nullptr, false));
    change();
    EXPECT_TRUE(GetUpdateRect(BarWindow(), nullptr, false));
    Pump();
  }
  // The repaint showed the disabled look.
  button->SetEnabled(false);
  Pump();
  EXPECT_FALSE(Link(0)->GetControl()->GetDrawParams()->EnabledLook);
}

}  // namespace
