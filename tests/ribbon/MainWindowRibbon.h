#pragma once
// A ribbon as the program's main window has it, on the headless screen.

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "MainWindowGroups.h"
#include "RibbonFixture.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzFading.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "user/InputEvents.h"
#include "user/Painting.h"
#include "user/WindowPos.h"

// A ribbon as the program's main window has it: one tab without headers, three groups of large
// buttons with 32 x 32 images and the glyph at the left.
class MainWindowRibbon : public RibbonOnForm, protected MainWindowGroups {
 protected:
  void SetUp() override {
    RibbonOnForm::SetUp();
    form->SetBounds(0, 0, 760, 300);
    BuildGroups(form, manager, ribbon);
    Pump();
  }
  // Each group's total width as the last fit left it.
  std::vector<Integer> Widths() {
    std::vector<Integer> result;
    for (size_t i = 0; i < bars.size(); ++i) result.push_back(Group(i)->GroupViewInfo()->GetTotalSize().cx);
    return result;
  }
  TqzRibbonGroupsDockControlViewInfo* Fit() { return tab->GetDockControl()->GetViewInfo(); }
  // What the keyboard selected: a button's caption, a group's caption for a collapsed group, the
  // tab's caption, or "" for nothing.
  static String Selected() {
    TqzBarHelperRef current = NavigationControllerInstance()->CurrentSelection();
    TObject* owner = current ? current->BarHelperObject()->GetOwnerObject() : nullptr;
    if (auto* control = dynamic_cast<TqzBarItemControl*>(owner)) return control->GetItem()->GetCaption();
    if (auto* group = dynamic_cast<TqzRibbonGroupBarControl*>(owner)) return group->GetBar()->GetCaption();
    if (auto* node = dynamic_cast<TqzRibbonTab*>(owner)) return node->GetCaption();
    return String();
  }
  void FitTo(Integer AWidth) { Fit()->Calculate(TRect(0, 0, AWidth, 100)); }
  // Points at the group (client point AAt) until its fade to the hot look ends, runs AWhileHot,
  // then leaves it until the fade back ends; the fader's animations are checked on the way.
  void PointAtAndLeave(TqzRibbonGroupBarControl* AGroup, const TPoint& AAt, const std::function<void()>& AWhileHot) {
    TqzFader* fader = ribbon->GetFader();
    ASSERT_NE(fader, nullptr);
    InputMouseMove(AGroup->ClientToScreen(AAt));
    Pump();
    const TqzFadingElement* in = fader->FindElement(AGroup);
    ASSERT_NE(in, nullptr) << "the group fades in";
    EXPECT_EQ(in->GetDirection(), fdFadeIn);
    EXPECT_TRUE(in->HasImages());
    PassTime(1000);
    EXPECT_EQ(fader->FindElement(AGroup), nullptr);
    AWhileHot();
    InputMouseMove(form->ClientToScreen(TPoint(10, form->GetClientHeight() - 10)));
    PassTime(30);
    const TqzFadingElement* out = fader->FindElement(AGroup);
    ASSERT_NE(out, nullptr) << "leaving fades it back";
    EXPECT_EQ(out->GetDirection(), fdFadeOut);
    PassTime(1000);
    EXPECT_EQ(fader->FindElement(AGroup), nullptr);
  }
  // The pixel the screen shows at the group's client point AAt, once everything has painted.
  uint32_t ShownPixel(TqzRibbonGroupBarControl* AGroup, const TPoint& AAt) {
    Pump();
    UpdateAllWindows();
    const PixelImage shot = screen.WindowImage(form->GetHandle());
    const TPoint p = AGroup->ClientToScreen(AAt);
    TRect window;
    GetWindowRect(form->GetHandle(), &window);
    return shot.pixels[size_t(p.Y - window.Top) * shot.width + size_t(p.X - window.Left)];
  }
  void SavePicture(const char* AName) {
    if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
      Pump();
      EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), std::string(root) + "/" + AName + ".png"));
    }
  }
};
