#include <gtest/gtest.h>

#include <set>

#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarRoutines.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "user/WindowStyles.h"
#include "toolkit/editors/kvStyles.h"
#include "vcl/StdCtrls.h"

namespace {

// A colour as the screen's pixels hold it (0xRRGGBB).
uint32_t ScreenColour(TColor AColor) {
  const uint32_t rgb = ColorToRGB(AColor);
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// A docked toolbar holding a container item with an edit box of the form, and a button after it.
class ContainerItems : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 200);
    form->SetColor(clBtnFace);
    form->Show();
    edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(0, 0, 120, 21);
    edit->SetText("clip-01.avi");
    container = new TqzBarControlContainerItem(form);
    container->SetName("ClipName");
    container->SetControl(edit);
    button = new TqzBarButton(form);
    button->SetCaption("Open");
    bar = manager->GetBars()->AddBar();
    bar->SetCaption("Clip");
    bar->GetItemLinks()->AddLinkForItem(container);
    bar->GetItemLinks()->AddLinkForItem(button);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
  }
  TqzBarItemLink* Link(Integer AIndex) { return bar->GetItemLinks()->GetLink(AIndex); }

  TEdit* edit = nullptr;
  TqzBarControlContainerItem* container = nullptr;
  TqzBarButton* button = nullptr;
  TqzBar* bar = nullptr;
};

TEST_F(ContainerItems, TheControlLivesInABorderlessChildFormOfTheBarWindow) {
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  TPlaceForm* place = container->GetPlaceForm();
  EXPECT_EQ(edit->GetParent(), place);
  ASSERT_TRUE(place->HandleAllocated());
  EXPECT_EQ(::GetParent(place->GetHandle()), window->GetHandle());
  LONG style = GetWindowLong(place->GetHandle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_CHILD);
  EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME | WS_BORDER));
  EXPECT_TRUE(IsWindowVisible(edit->GetHandle()));
  // The form covers the item's place exactly, the edit the whole form.
  TRect item = Link(0)->GetItemRect();
  EXPECT_EQ(TRect(place->GetLeft(), place->GetTop(), place->GetLeft() + place->GetWidth(),
                  place->GetTop() + place->GetHeight()),
            item);
  EXPECT_EQ(item.Width(), 120);
  EXPECT_EQ(item.Height(), 21);
  EXPECT_EQ(edit->GetBoundsRect(), TRect(0, 0, 120, 21));
  // The next link starts behind the control.
  EXPECT_GE(Link(1)->GetItemRect().Left, item.Right);
  EXPECT_EQ(container->GetPlaceForm()->GetBarItemControl(), Link(0)->GetControl());
}

TEST_F(ContainerItems, OneControlServesOneContainerItem) {
  auto* second = new TqzBarControlContainerItem(form);
  try {
    second->SetControl(edit);
    FAIL() << "a second item took the control";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "You cannot assign the same control to more than one TqzBarControlContainerItem");
  }
  EXPECT_EQ(second->GetControl(), nullptr);
  EXPECT_EQ(container->GetControl(), edit);
  // The same item again changes nothing.
  container->SetControl(edit);
  EXPECT_EQ(container->GetControl(), edit);
  EXPECT_EQ(edit->GetParent(), container->GetPlaceForm());
}

TEST_F(ContainerItems, AResizedControlRebuildsTheBar) {
  Integer buttonLeft = Link(1)->GetItemRect().Left;
  edit->SetWidth(170);
  Pump();
  EXPECT_EQ(Link(0)->GetItemRect().Width(), 170);
  EXPECT_EQ(Link(1)->GetItemRect().Left, buttonLeft + 50);
  EXPECT_EQ(container->GetPlaceForm()->GetWidth(), 170);
  EXPECT_EQ(edit->GetWidth(), 170);
}

TEST_F(ContainerItems, TheControlOutlivesTheBarWindowAndComesBack) {
  edit->SetText("clip-02.avi");
  bar->SetVisible(false);
  Pump();
  TPlaceForm* place = container->GetPlaceForm();
  EXPECT_FALSE(place->GetVisible());
  EXPECT_EQ(place->GetParentWindow(), nullptr);
  EXPECT_EQ(edit->GetText(), "clip-02.avi");
  bar->SetVisible(true);
  Pump();
  EXPECT_EQ(::GetParent(place->GetHandle()), bar->GetBarControl()->GetHandle());
  EXPECT_TRUE(IsWindowVisible(edit->GetHandle()));
  EXPECT_EQ(edit->GetText(), "clip-02.avi");
}

TEST_F(ContainerItems, TheBarTracksTheMouseOverAnItemUntilItsControlIsPlaced) {
  auto* empty = new TqzBarControlContainerItem(form);
  bar->GetItemLinks()->AddLinkForItem(empty);
  Pump();
  auto* placed = static_cast<TqzBarControlContainerControl*>(Link(0)->GetControl());
  auto* holder = static_cast<TqzBarControlContainerControl*>(Link(2)->GetControl());
  ASSERT_TRUE(placed->GetPlaced());
  EXPECT_FALSE(placed->NeedsMouseTracking());
  ASSERT_FALSE(holder->GetPlaced());
  EXPECT_TRUE(holder->NeedsMouseTracking());
  EXPECT_FALSE(Link(1)->GetControl()->NeedsMouseTracking());
}

TEST_F(ContainerItems, AFreedControlLeavesThePlaceHolder) {
  delete edit;
  edit = nullptr;
  Pump();
  EXPECT_EQ(container->GetControl(), nullptr);
  EXPECT_FALSE(container->GetPlaceForm()->GetVisible());
  // The place holder is as long as the item's name and the bar's font size.
  auto* control = Link(0)->GetControl();
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(Link(0)->GetItemRect().Width(),
            control->TextExtent("ClipName").cx + bar->GetBarControl()->GetFont()->GetSize());
  // A clBtnShadow frame on the item's edge; inside it the hatch on the bar's background colour,
  // also where the bar paints a gradient of its own.
  for (TqzBarManagerStyle style : {bmsEnhanced, bmsOffice11}) {
    SCOPED_TRACE(static_cast<int>(style));
    manager->SetStyle(style);
    Pump();
    TqzBarControl* window = bar->GetBarControl();
    const TRect r = Link(0)->GetItemRect();
    const uint32_t shadow = ScreenColour(clBtnShadow);
    const uint32_t background = ScreenColour(BrushColor(window->BackgroundBrush(), clBtnFace));
    for (TPoint edge : {TPoint(r.Left, r.Top + r.Height() / 2), TPoint(r.Right - 1, r.Top + r.Height() / 2),
                        TPoint(r.Left + 2, r.Top), TPoint(r.Left + 2, r.Bottom - 1)})
      EXPECT_EQ(WindowPixelAt(screen, window, edge), shadow) << edge.X << "," << edge.Y;
    // Left of the name: nothing but the hatch's two colours, and both of them.
    std::set<uint32_t> hatch;
    for (Integer y = r.Top + 1; y < r.Bottom - 1; ++y)
      for (Integer x = r.Left + 1; x < r.Left + 4; ++x) hatch.insert(WindowPixelAt(screen, window, TPoint(x, y)));
    EXPECT_EQ(hatch, (std::set<uint32_t>{shadow, background}));
  }
}

TEST_F(ContainerItems, ALinkTheBarCannotShowHidesTheControl) {
  // A button before the control and a form too narrow for both: the bar hides the control's link.
  auto* wide = new TqzBarButton(form);
  wide->SetCaption("Convert all clips");
  bar->GetItemLinks()->AddLinkForItem(wide)->SetIndex(0);
  form->SetWidth(180);
  Pump();
  EXPECT_TRUE(bar->GetBarControl()->GetLinksHidden());
  EXPECT_FALSE(container->GetPlaceForm()->GetVisible());
  form->SetWidth(420);
  Pump();
  EXPECT_TRUE(container->GetPlaceForm()->GetVisible());
  EXPECT_TRUE(IsWindowVisible(edit->GetHandle()));
}

// A place that comes out empty hides the form; form and control stay in the bar window with their
// windows, and the next layout shows them again.
TEST_F(ContainerItems, AnEmptyPlaceHidesTheControlInItsBarWindow) {
  TqzBarControl* window = bar->GetBarControl();
  auto* control = dynamic_cast<TqzBarControlContainerControl*>(Link(0)->GetControl());
  ASSERT_NE(control, nullptr);
  TPlaceForm* place = container->GetPlaceForm();
  ASSERT_TRUE(place->GetVisible());
  const HWND editWindow = edit->GetHandle();
  Link(0)->SetItemRect(TRect());
  control->CalcPartRects();
  EXPECT_FALSE(place->GetVisible());
  EXPECT_EQ(place->GetParentWindow(), window->GetHandle());
  EXPECT_TRUE(edit->HandleAllocated());
  EXPECT_EQ(edit->GetHandle(), editWindow);
  window->Rebuild();
  Pump();
  EXPECT_TRUE(IsWindowVisible(edit->GetHandle()));
}

// Among the links a toolbar has no room for, the item is an entry of the "More Buttons" popup as a
// command is: as long as its caption and the bar's font size, captioned after half that size of
// room, no place holder; the mouse selects it and a click closes the popup.
// A place holder is measured by its bar's text height, in a toolbar and in a menu, also when the
// item's own style sets a larger font.
TEST_F(ContainerItems, APlaceHolderTakesTheBarsTextHeightWhateverItsOwnFont) {
  container->SetControl(nullptr);
  Pump();
  TqzBarItemControl* placeHolder = Link(0)->GetControl();
  ASSERT_NE(placeHolder, nullptr);
  const Integer across = placeHolder->GetThicknessInBar();

  auto* sub = new TqzBarSubItem(form);
  sub->GetItemLinks()->AddLinkForItem(container);
  auto* menu = new TqzBarSubMenuControl(manager);
  menu->SetItemLinks(sub->GetItemLinks());
  menu->Popup(TPoint(100, 100));
  ASSERT_TRUE(menu->HandleAllocated());
  TqzBarItemControl* entry = sub->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_NE(entry, nullptr);
  const Integer text = menu->GetTextSizeValue();

  auto* style = new TkvStyle(form);
  style->GetFont()->SetHeight(-40);
  container->SetStyle(style);
  ASSERT_TRUE(style->GetAssignedValues().Contains(kvStyles::svFont));
  Pump();
  EXPECT_EQ(Link(0)->GetControl()->GetThicknessInBar(), across);
  // The menu made its entries anew for the item's changed style.
  entry = sub->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->MenuHeight(), text);
  EXPECT_EQ(entry->MenuWidth(), entry->TextExtent("ClipName").cx + 2 * text +
                                    entry->Painter()->ClassRef()->ContainerExtraWidth() + 6);
  menu->Dismiss();
}

TEST_F(ContainerItems, TheItemIsACommandAmongTheLinksAToolbarHasNoRoomFor) {
  container->SetCaption("Clip name");
  auto* wide = new TqzBarButton(form);
  wide->SetCaption("Convert all clips");
  bar->GetItemLinks()->AddLinkForItem(wide)->SetIndex(0);
  form->SetWidth(180);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_TRUE(window->GetLinksHidden());
  TRect mark;
  window->MarkScreenRect(mark);
  ScriptClick({(mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2});
  Pump();
  TqzBarControl* popup = window->GetQuickPopup();
  ASSERT_NE(popup, nullptr);
  TqzBarItemControl* entry = nullptr;
  for (Integer i = 0; i < popup->GetItemLinks()->GetVisibleLinkCount() && !entry; ++i)
    if (popup->GetItemLinks()->GetVisibleLink(i)->GetItem() == container)
      entry = popup->GetItemLinks()->GetVisibleLink(i)->GetControl();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(container->GetPlaceForm()->GetVisible()) << "the control itself stays out of the popup";
  const TRect r = entry->GetItemRect();
  const Integer fontSize = popup->GetFont()->GetSize();
  EXPECT_EQ(r.Width(), entry->CaptionWidth() + fontSize);
  // Captioned from the end of the glyph's room; a place holder's frame would be clBtnShadow.
  TRect ink = InkBounds(screen, popup, r);
  ASSERT_FALSE(IsRectEmpty(&ink));
  EXPECT_GE(ink.Left, r.Left + fontSize / 2);
  EXPECT_LE(ink.Left, r.Left + fontSize / 2 + 3);
  const uint32_t shadowPixel = ScreenColour(clBtnShadow);
  EXPECT_NE(WindowPixelAt(screen, popup, TPoint(r.Left, (r.Top + r.Bottom) / 2)), shadowPixel);
  EXPECT_NE(WindowPixelAt(screen, popup, TPoint(r.Left + 3, r.Top + 3)), shadowPixel);
  TPoint centre = popup->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  ScriptMouseMove({centre.X, centre.Y});
  Pump();
  EXPECT_EQ(popup->GetSelectedControl(), entry);
  ScriptClick({centre.X, centre.Y});
  Pump();
  EXPECT_EQ(window->GetQuickPopup(), nullptr);
}

TEST_F(ContainerItems, AHiddenLinkOrItemHidesTheControl) {
  struct Case {
    const char* what;
    void (*hide)(TqzBarItemLink*, TqzBarControlContainerItem*);
    void (*show)(TqzBarItemLink*, TqzBarControlContainerItem*);
  };
  const Case kCases[] = {
      {"link", [](TqzBarItemLink* L, TqzBarControlContainerItem*) { L->SetVisible(false); },
       [](TqzBarItemLink* L, TqzBarControlContainerItem*) { L->SetVisible(true); }},
      {"item", [](TqzBarItemLink*, TqzBarControlContainerItem* I) { I->SetVisible(ivNever); },
       [](TqzBarItemLink*, TqzBarControlContainerItem* I) { I->SetVisible(ivAlways); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    c.hide(Link(0), container);
    Pump();
    EXPECT_FALSE(IsWindowVisible(edit->GetHandle()));
    EXPECT_EQ(edit->GetText(), "clip-01.avi");
    c.show(Link(0), container);
    Pump();
    EXPECT_TRUE(IsWindowVisible(edit->GetHandle()));
  }
}

// The bar window goes without being asked (the system destroys it with the window it belongs
// to): the program's control is given back first and keeps its text.
TEST_F(ContainerItems, TheControlOutlivesABarWindowTheSystemDestroys) {
  edit->SetText("clip-03.avi");
  DestroyWindow(bar->GetBarControl()->GetHandle());
  Pump();
  EXPECT_FALSE(container->GetPlaceForm()->GetVisible());
  EXPECT_EQ(container->GetPlaceForm()->GetParentWindow(), nullptr);
  EXPECT_EQ(edit->GetText(), "clip-03.avi");
}

TEST_F(ContainerItems, Screenshot) {
  // The extra kinds side by side: the edit in its container, a place holder, a static text, a
  // progress bar and a spin edit.
  auto* empty = new TqzBarControlContainerItem(form);
  empty->SetName("PlaceForAControl");
  bar->GetItemLinks()->AddLinkForItem(empty)->SetBeginGroup(true);
  TqzBar* more = manager->GetBars()->AddBar();
  more->SetCaption("More");
  auto* status = new TqzBarStatic(form);
  status->SetCaption("Ready");
  status->SetBorderStyle(sbsLowered);
  more->GetItemLinks()->AddLinkForItem(status);
  auto* progress = new TqzBarProgressItem(form);
  progress->SetCaption("Converting");
  progress->SetPosition(40);
  more->GetItemLinks()->AddLinkForItem(progress);
  auto* quality = new TqzBarSpinEdit(form);
  quality->SetCaption("Quality:");
  quality->SetShowCaption(true);
  quality->SetWidth(70);
  quality->SetMaxValue(100);
  quality->SetValue(85);
  quality->SetPrefix(" %");
  more->GetItemLinks()->AddLinkForItem(quality)->SetBeginGroup(true);
  more->SetDockingStyle(dsTop);
  more->SetRow(1);
  more->SetVisible(true);
  Pump();
  const String folder = TestOutputFolder();
  struct Style {
    TqzBarManagerStyle style;
    const char* name;
  } styles[] = {{bmsStandard, "standard"}, {bmsEnhanced, "enhanced"}, {bmsFlat, "flat"},
                {bmsOffice11, "office11"}, {bmsXP, "xp"}};
  for (const Style& style : styles) {
    manager->SetStyle(style.style);
    manager->GetBars()->RebuildAll();
    Pump();
    EXPECT_TRUE(screen.SaveScreenPng(folder + "/bar-extra-items-" + style.name + ".png")) << style.name;
  }
}

}  // namespace
