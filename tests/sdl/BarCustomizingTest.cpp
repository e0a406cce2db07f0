// Customizing toolbars on a real desktop: with the customizing form open, a button dragged from a
// toolbar onto an empty toolbar (the usual way to fill a new one) moves there.

#include <unistd.h>

#include "DesktopFixture.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarItems.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"

namespace {

// Builds a toolbar docked at the top, with one caption-only button for each text in AButtons; an
// empty list gives the empty toolbar that serves as the drop target. The buttons belong to the
// form, while the bar only holds links to them.
TqzBar* AddToolbar(TqzBarManager* AManager, TForm* AForm, const char* ACaption, Integer ARow,
                   std::initializer_list<const char*> AButtons) {
  TqzBar* bar = AManager->GetBars()->AddBar();
  bar->SetCaption(ACaption);
  for (const char* caption : AButtons) {
    auto* item = new TqzBarButton(AForm);
    item->SetCaption(caption);
    item->SetPaintStyle(psCaption);
    bar->GetItemLinks()->AddLinkForItem(item);
  }
  bar->SetDockingStyle(dsTop);
  bar->SetRow(ARow);
  // A row past the last one is a new row of its own; a bar joins a row that exists.
  bar->SetOneOnRow(ARow >= AManager->GetBars()->GetDockControl(dsTop)->GetRowCount());
  bar->SetVisible(true);
  return bar;
}

// The rectangle is in the window's client coordinates; its middle is taken first and then
// converted, since the X script needs screen positions.
POINT ScreenCentre(TWinControl* AWindow, const TRect& R) {
  TPoint p = AWindow->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
  return {p.X, p.Y};
}

}  // namespace

TEST_F(WindowManagerTest, AButtonDraggedOntoAnEmptyToolbarMovesThere) {
  TForm* form = ShowForm("Toolbars", Bounds(160, 140, 460, 260));
  auto* manager = new TqzBarManager(form);
  TqzBar* tools = AddToolbar(manager, form, "Tools", 0, {"Open", "Save", "Print"});
  TqzBar* empty = AddToolbar(manager, form, "New", 1, {});
  ASSERT_NE(ShowAndWait(form), 0u);
  manager->SetIsCustomizing(true);
  // The customizing form needs the message loop to come up. The wait asks both the program and the
  // X server, so the drag does not start before the window really exists on the screen.
  ASSERT_TRUE(RunUntil([] {
    TqzBarCustomizingForm* custom = ActiveCustomizingForm();
    return custom && custom->GetVisible() && X().FindWindow("Customize");
  })) << "the customizing form did not come up";

  TqzBarItemLink* open = tools->GetItemLinks()->GetLink(0);
  // Both ends are worked out here, before the script's thread starts, so that thread handles plain
  // points and touches no controls.
  const POINT from = ScreenCentre(tools->GetBarControl(), open->GetItemRect());
  const POINT to = ScreenCentre(empty->GetBarControl(), empty->GetBarControl()->GetClientRect());
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.MoveTo(from);
        x.Button(1, true);
        // Ten small moves with pauses let the program's loop see a drag under way rather than one
        // jump. The last step multiplies by 10 / 10, so the pointer ends exactly on the target in
        // spite of integer division.
        for (int step = 1; step <= 10; ++step) {
          usleep(30000);
          x.MoveTo({from.X + (to.X - from.X) * step / 10, from.Y + (to.Y - from.Y) * step / 10});
        }
        usleep(100000);
        x.Button(1, false);
      },
      [&] { return empty->GetItemLinks()->GetCount() == 1 && !manager->IsDragging(); }))
      << "the button did not arrive on the empty toolbar";
  // The count must be right before link 0 is read, hence a fatal check.
  ASSERT_EQ(empty->GetItemLinks()->GetCount(), 1);
  EXPECT_EQ(empty->GetItemLinks()->GetLink(0)->GetCaption(), "Open");
  ASSERT_EQ(tools->GetItemLinks()->GetCount(), 2);
  EXPECT_EQ(tools->GetItemLinks()->GetLink(0)->GetCaption(), "Save");
  // The moved link also needs a control on its new toolbar, or it would be in the list without
  // being shown.
  EXPECT_NE(empty->GetItemLinks()->GetLink(0)->GetControl(), nullptr);
  // The condition never holds, so this simply runs the loop for 300 ms and lets painting settle
  // before the picture.
  RunUntil([] { return false; }, 300);
  Shot("dropped");
  manager->SetIsCustomizing(false);
}
