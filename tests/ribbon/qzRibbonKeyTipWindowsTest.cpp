/*
 * Checks the key tip windows of a ribbon through the manager interface. Each test builds a manager
 * on the fixture's ribbon, adds tips from a text, a screen anchor, two alignment codes and an
 * enabled flag, and inspects the window handed back through the last argument. Size and place are
 * read straight after adding, before anything is shown; only the last test shows its windows, and
 * it pumps messages before querying their handles.
 */
#include <gtest/gtest.h>

#include "RibbonFixture.h"
#include "toolkit/ribbon/qzRibbonKeyTipWindows.h"
#include "user/WindowPos.h"
#include "user/WindowStyles.h"

namespace {

using RibbonKeyTipWindows = RibbonOnForm;

// The cast is unchecked, so pass only objects that really are key tip windows, such as those
// AddKeyTipWindow hands back.
TqzRibbonKeyTipWindow* AsWindow(TObject* AWindow) { return static_cast<TqzRibbonKeyTipWindow*>(AWindow); }

TEST_F(RibbonKeyTipWindows, AWindowTakesItsTextsSizeAndItsPlaceFromTheAnchor) {
  TInterfacePtr<IqzBarKeyTipWindowsManager> manager(new TqzRibbonKeyTipWindows(ribbon));
  TObject* narrow = nullptr;
  manager->AddKeyTipWindow("I", TPoint(0, 0), 1, 1, true, narrow);
  EXPECT_EQ(AsWindow(narrow)->GetWidth(), 16) << "one narrow character still makes a 16-pixel window";
  const struct {
    Byte Horz, Vert;
    Integer DX, DY;  // in halves of the window's size: -2 ends at the anchor, 0 starts there
  } kCases[] = {{0, 0, -2, -2}, {1, 1, 0, 0}, {2, 1, -1, 0}, {2, 2, -1, -1}, {1, 0, 0, -2}};
  // In both directions code 0 ends the window at the anchor, 1 starts it there and 2 centres it.
  for (const auto& c : kCases) {
    TObject* window = nullptr;
    manager->AddKeyTipWindow("WWW", TPoint(100, 50), c.Horz, c.Vert, true, window);
    const Integer w = AsWindow(window)->GetWidth(), h = AsWindow(window)->GetHeight();
    EXPECT_GT(w, 16);
    // Centring needs its own branch because -1 / 2 is 0 in integer division. For a width of 31 the
    // centred left is 100 - 15 = 85, while -2 gives 100 - 31 = 69.
    EXPECT_EQ(AsWindow(window)->GetLeft(), 100 + (c.DX == -1 ? -(w / 2) : c.DX / 2 * w)) << int(c.Horz);
    EXPECT_EQ(AsWindow(window)->GetTop(), 50 + (c.DY == -1 ? -(h / 2) : c.DY / 2 * h)) << int(c.Vert);
  }
}

// A tip anchored in the ribbon stays within it, however its alignment would place it; one
// anchored outside the ribbon stands where its anchor puts it.
TEST_F(RibbonKeyTipWindows, ATipOfTheRibbonStaysWithinIt) {
  TInterfacePtr<IqzBarKeyTipWindowsManager> manager(new TqzRibbonKeyTipWindows(ribbon));
  RECT bounds;
  GetWindowRect(ribbon->GetHandle(), &bounds);
  const Integer x = (bounds.Left + bounds.Right) / 2;
  TObject* onTop = nullptr;
  TObject* onBottom = nullptr;
  TObject* below = nullptr;
  manager->AddKeyTipWindow("Y7", TPoint(x, bounds.Top), 2, 2, true, onTop);
  // Bottom is exclusive, so Bottom - 1 is the ribbon's last row. Vertical code 1 would hang the
  // tip below the ribbon from there, so it has to move up.
  manager->AddKeyTipWindow("Y8", TPoint(x, bounds.Bottom - 1), 2, 1, true, onBottom);
  manager->AddKeyTipWindow("Q1", TPoint(x, bounds.Bottom + 20), 2, 2, true, below);
  // Staying inside both edges is possible only if the ribbon is taller than a tip.
  ASSERT_GT(bounds.Bottom - bounds.Top, AsWindow(onTop)->GetHeight());
  EXPECT_EQ(AsWindow(onTop)->GetTop(), bounds.Top);
  EXPECT_EQ(AsWindow(onBottom)->GetTop() + AsWindow(onBottom)->GetHeight(), bounds.Bottom);
  EXPECT_EQ(AsWindow(below)->GetTop(), bounds.Bottom + 20 - AsWindow(below)->GetHeight() / 2);
}

TEST_F(RibbonKeyTipWindows, ShownWindowsLetClicksThroughAndADisabledOneStaysTranslucent) {
  // The class pointer is kept beside the interface for the WindowCount call at the end.
  auto* windows = new TqzRibbonKeyTipWindows(ribbon);
  TInterfacePtr<IqzBarKeyTipWindowsManager> manager(windows);
  TPoint centre = ribbon->ClientToScreen(TPoint(100, 10));
  TObject* enabled = nullptr;
  TObject* disabled = nullptr;
  manager->AddKeyTipWindow("F", centre, 2, 2, true, enabled);
  manager->AddKeyTipWindow("Y", TPoint(centre.X + 60, centre.Y), 2, 2, false, disabled);
  manager->ShowKeyTipWindows();
  Pump();
  auto layered = [](TObject* AWindow) {
    return (GetWindowLong(AsWindow(AWindow)->GetHandle(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
  };
  for (TObject* window : {enabled, disabled}) {
    const HWND handle = AsWindow(window)->GetHandle();
    EXPECT_TRUE(IsWindowVisible(handle));
    EXPECT_TRUE(GetWindowLong(handle, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT r;
    GetWindowRect(handle, &r);
    // The probe is the tip's own centre, where the tip itself would be found if it took the mouse.
    const HWND below = WindowFromPoint(POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    EXPECT_NE(below, handle) << "the mouse reaches the window below";
  }
  EXPECT_FALSE(layered(enabled));
  EXPECT_TRUE(layered(disabled));
  AsWindow(disabled)->SetText("YZ");
  EXPECT_TRUE(layered(disabled)) << "a new text keeps it translucent";
  AsWindow(disabled)->SetEnabled(true);
  EXPECT_FALSE(layered(disabled)) << "enabling makes it opaque";

  TqzRibbonKeyTipWindow stranger(nullptr);
  EXPECT_THROW(manager->RemoveKeyTipWindow(&stranger), Exception);
  manager->RemoveKeyTipWindow(enabled);
  // One of two windows is left, so the refused removal took none out.
  EXPECT_EQ(windows->WindowCount(), 1);
}

}  // namespace
