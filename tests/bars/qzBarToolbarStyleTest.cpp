#include <gtest/gtest.h>

#include "BarsTestSupport.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

namespace {

class ToolbarStyles : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    Pump();
  }
  TqzBar* AddBar(const char* ACaption, TqzBarDockingStyle AStyle) {
    TqzBar* bar = NewCommandBar(ACaption, 3);
    bar->SetDockingStyle(AStyle);
    bar->SetFloatLeft(200);
    bar->SetFloatTop(160);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
};

}  // namespace

// Switching the manager's style reaches the windows that stand: each takes the new painter's frame
// (the grip area differs between the styles) and the double clicks of that style; a floating one
// comes back at its place.
TEST_F(ToolbarStyles, AStyleChangeGivesTheStandingBarWindowsTheNewFrameAndDoubleClicks) {
  manager->SetStyle(bmsEnhanced);
  TqzBar* docked = AddBar("Docked", dsTop);
  TqzBar* floating = AddBar("Floating", dsNone);
  TqzBarControl* dockedWindow = docked->GetBarControl();
  ASSERT_NE(dockedWindow, nullptr);
  const struct {
    TqzBarManagerStyle style;
    bool doubleClicks;
  } cases[] = {{bmsStandard, false}, {bmsFlat, true}, {bmsOffice11, true}, {bmsEnhanced, true}};
  for (const auto& c : cases) {
    const Integer leftBefore = dockedWindow->GetClientRectInWindow().Left;
    manager->SetStyle(c.style);
    Pump();
    EXPECT_EQ(docked->GetBarControl(), dockedWindow) << c.style << ": a docked window stays";
    TqzBarControl* floatingWindow = floating->GetBarControl();
    ASSERT_NE(floatingWindow, nullptr) << c.style;
    EXPECT_TRUE(floating->GetVisible()) << c.style;
    EXPECT_EQ(floatingWindow->GetScreenRect().TopLeft(), TPoint(200, 160)) << c.style;
    for (TqzBarControl* window : {dockedWindow, floatingWindow}) {
      TRect border = window->BorderSizes(window->GetDockingStyle());
      TRect client = window->GetClientRectInWindow();
      EXPECT_EQ(client.Left, border.Left) << c.style << " " << window->GetDockingStyle();
      EXPECT_EQ(client.Top, border.Top) << c.style << " " << window->GetDockingStyle();
      EXPECT_EQ(window->GetControlStyle().Contains(csDoubleClicks), c.doubleClicks) << c.style;
      EXPECT_EQ(window->MarkSizeMetric(), window->Painter()->MarkSize(window)) << c.style;
    }
    if (c.style == bmsStandard) {
      EXPECT_NE(dockedWindow->GetClientRectInWindow().Left, leftBefore);
    }
  }
}
