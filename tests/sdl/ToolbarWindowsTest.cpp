// A toolbar moved between the sides of its form and floating, by the program and by the mouse, and
// its menu opened and closed by the keys, under each window manager: every window it gets shows
// where the bar is, a floating one above its form, and the form keeps the keys throughout.

#include <algorithm>
#include <type_traits>

#include <unistd.h>

#include "DesktopFixture.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarItems.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "user/Input.h"
#include "vcl/StdCtrls.h"

namespace {

template <class Manager>
class ToolbarWindows : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(Manager::value); }
  static void TearDownTestSuite() { StopDesktop(); }

  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped()) return;
    form = ShowForm("Toolbars", Bounds(160, 140, 460, 300));
    edit = Place<TEdit>(form, Bounds(120, 140, 200, 24));
    manager = new TqzBarManager(form);
    bar = manager->GetBars()->AddBar();
    bar->SetCaption("Tools");
    for (const char* caption : {"Open", "Save"}) Add(new TqzBarButton(form), caption);
    more = new TqzBarSubItem(form);
    Add(more, "More");
    for (const char* caption : {"Print", "Send"}) {
      auto* item = new TqzBarButton(form);
      item->SetCaption(caption);
      more->GetItemLinks()->AddLinkForItem(item);
    }
    bar->SetFloatLeft(200);
    bar->SetFloatTop(500);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
  }
  void Add(TqzBarItem* AItem, const char* ACaption) {
    AItem->SetCaption(ACaption);
    if (auto* button = dynamic_cast<TqzBarButton*>(AItem)) button->SetPaintStyle(psCaption);
    bar->GetItemLinks()->AddLinkForItem(AItem);
  }
  // The bar's window shown on the X screen at the given side (a window of its own when floating).
  bool ShownAt(TqzBarDockingStyle AStyle) {
    TqzBarControl* window = bar->GetBarControl();
    if (!window || !window->HandleAllocated() || !IsWindowVisible(window->GetHandle())) return false;
    if (window->GetDockingStyle() != AStyle) return false;
    if (AStyle != dsNone) return true;
    const XWindow floating = X().FindWindow("Tools");
    if (!floating) return false;
    // Above its form, as the screen stacks them.
    const std::vector<XDriver::Stacked> order = X().Stack();
    const XWindow formWindow = X().FindWindow("Toolbars");
    auto at = [&](XWindow AWindow) {
      return std::find_if(order.begin(), order.end(), [&](const XDriver::Stacked& s) { return s.client == AWindow; });
    };
    const auto above = at(floating), below = at(formWindow);
    return above != order.end() && below != order.end() && above > below;
  }
  // A letter typed on the X screen reaches the form's edit. weston gives the keys on to the form
  // or the floating bar only some time after a window of the bar went: they are typed once it has.
  void TypeIntoTheForm(const char* AStep) {
    if (Manager::value == XWindowManager::Weston) {
      EXPECT_TRUE(WaitForKeysOn({X().FindWindow("Toolbars"), X().FindWindow("Tools")}))
          << AStep << ": weston gave no window of the program the keys";
    }
    const size_t length = edit->GetText().size();
    EXPECT_TRUE(Drive([](XDriver& x) { x.Type("a"); }, [&] { return edit->GetText().size() > length; }))
        << AStep << ": the form's edit lost the keys";
  }
  // Drags the docked bar by its grip away from the form, where it floats, and by its caption back
  // onto the form's top side.
  void DragOutAndBack() {
    TqzBarControl* docked = bar->GetBarControl();
    RECT dockedFrame;
    GetWindowRect(docked->GetHandle(), &dockedFrame);
    const POINT grip = {dockedFrame.Left + 3, (dockedFrame.Top + dockedFrame.Bottom) / 2};
    // Far from every side of the form, and on a way that leaves the sides at once: a loaded program
    // sees only some of the pointer's steps (unread moves collapse into the latest), and a drag
    // along a side (the left one, where a tiling window manager puts the form at the screen's
    // edge) docked the bar there at the first step seen, the last one still within its reach.
    const POINT away = {grip.X + 500, grip.Y + 360};
    EXPECT_TRUE(Drive([&](XDriver& x) { x.Drag(grip, away); },
                      [&] { return ShownAt(dsNone) && !manager->GetBars()->IsDragging(); }))
        << "the bar did not float";
    Shot("floated");
    TypeIntoTheForm("floated by the mouse");
    if (bar->GetDockingStyle() != dsNone) return;
    RECT frame;
    GetWindowRect(bar->GetBarControl()->GetHandle(), &frame);
    const POINT caption = {frame.Left + 12, frame.Top + 4};
    const POINT top = Screen(form, 200, 4);
    // Held still over the side a moment: the bar docks when the pointer rests there.
    auto dragBack = [&](XDriver& x) {
      x.MoveTo(caption);
      x.Button(1, true);
      for (int step = 1; step <= 10; ++step) {
        usleep(30000);
        x.MoveTo({caption.X + (top.X - caption.X) * step / 10, caption.Y + (top.Y - caption.Y) * step / 10});
      }
      usleep(300000);
      x.Button(1, false);
    };
    EXPECT_TRUE(Drive(dragBack, [&] { return ShownAt(dsTop) && !manager->GetBars()->IsDragging(); }))
        << "the bar did not dock again";
    Shot("docked");
    TypeIntoTheForm("docked by the mouse");
  }
  POINT Screen(TWinControl* AWindow, Integer AX, Integer AY) {
    const TPoint p = AWindow->ClientToScreen(TPoint(AX, AY));
    return {p.X, p.Y};
  }

  TForm* form = nullptr;
  TEdit* edit = nullptr;
  TqzBarManager* manager = nullptr;
  TqzBar* bar = nullptr;
  TqzBarSubItem* more = nullptr;
};

template <XWindowManager W>
using Under = std::integral_constant<XWindowManager, W>;
using Managers = testing::Types<Under<XWindowManager::Openbox>, Under<XWindowManager::IceWM>,
                                Under<XWindowManager::Metacity>, Under<XWindowManager::KWin>,
                                Under<XWindowManager::I3>, Under<XWindowManager::Weston>>;
TYPED_TEST_SUITE(ToolbarWindows, Managers);

TYPED_TEST(ToolbarWindows, MovedBetweenSidesAndFloatingByProgramAndMouseTheFormKeepsTheKeys) {
  ASSERT_NE(this->ShowAndWait(this->form), 0u);
  this->edit->SetFocus();
  ASSERT_TRUE(this->RunUntil([&] { return this->ShownAt(dsTop); }));
  this->TypeIntoTheForm("docked");

  // Set by the program, there and back again: each side has a window made for it.
  for (TqzBarDockingStyle style : {dsNone, dsLeft, dsNone, dsTop}) {
    this->bar->SetDockingStyle(style);
    ASSERT_TRUE(this->RunUntil([&] { return this->ShownAt(style); })) << "side " << style;
    this->TypeIntoTheForm("set");
  }
  this->Shot("set");

  // Dragged by its grip out of the dock to float, and by its caption back onto the top side; not
  // under weston, which places a new window where it likes and keeps it there when the program
  // moves it, so that a floating bar cannot follow the pointer.
  if (TypeParam::value != XWindowManager::Weston) this->DragOutAndBack();

  // Its menu opened by a click, walked and closed by the keys, twice: the keys come back to the form.
  for (int round = 0; round < 2; ++round) {
    TqzBarItemControl* entry = this->more->GetLink(0)->GetControl();
    ASSERT_NE(entry, nullptr);
    const TRect& r = entry->GetItemRect();
    const POINT on = this->Screen(this->bar->GetBarControl(), (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    const std::vector<XWindow> before = this->X().TopWindows();
    // A press soon after the last one on the same entry is its double click, which expands an
    // open menu: a person's next click comes later.
    auto click = [&](XDriver& x) {
      if (round > 0) usleep((GetDoubleClickTime() + 200) * 1000);
      x.Click(on);
    };
    EXPECT_TRUE(this->Drive(click, [&] { return !NewTopWindows(this->X(), before).empty(); }))
        << "round " << round << ": the menu did not open";
    if (round == 0) this->Shot("menu");
    EXPECT_TRUE(this->Drive(
        [&](XDriver& x) {
          x.Key("Down");
          x.Key("Escape");
          x.Key("Escape");
        },
        [&] { return NewTopWindows(this->X(), before).empty(); }))
        << "the menu did not close";
    this->TypeIntoTheForm("menu closed");
  }
}

}  // namespace
