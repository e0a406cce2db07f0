#include <gtest/gtest.h>

#include <cstdlib>

#include "MainWindowRibbon.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/ribbon/qzRibbonGroupBar.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "user/Input.h"
#include "user/InputEvents.h"
#include "user/MessageBox.h"
#include "user/ModalResponder.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "vcl/ImgList.h"

namespace {

TEST_F(MainWindowRibbon, EveryGroupShowsItsButtonsInOneRowInGroupOrder) {
  Integer right = -1;
  for (TqzBar* bar : bars) {
    TqzBarControl* window = bar->GetBarControl();
    ASSERT_NE(window, nullptr) << bar->GetCaption();
    EXPECT_EQ(window->GetParent(), static_cast<TWinControl*>(tab->GetDockControl()));
    EXPECT_TRUE(IsWindowVisible(window->GetHandle()));
    EXPECT_GT(window->GetLeft(), right) << bar->GetCaption() << " stands right of the group before it";
    EXPECT_EQ(window->GetTop(), 0);
    right = window->GetLeft() + window->GetWidth();
    for (Integer i = 0; i < bar->GetItemLinks()->GetVisibleLinkCount(); ++i)
      EXPECT_NE(bar->GetItemLinks()->GetVisibleLink(i)->GetControl(), nullptr) << bar->GetCaption() << " " << i;
  }
  SavePicture("ribbon-main-groups");
}

TEST_F(MainWindowRibbon, TheGroupsFitToThePixelAndAPixelLessReducesTheLastGroupOnly) {
  FitTo(2000);
  const std::vector<Integer> full = Widths();
  const Integer gap = ribbon->GetGroupsPainter()->DockedBarSpacing();
  EXPECT_EQ(gap, 2);
  const Integer total = full[0] + full[1] + full[2] + 2 * gap;
  EXPECT_EQ(Fit()->TotalWidth(), total);

  FitTo(total);
  EXPECT_EQ(Widths(), full) << "the trailing gap does not count";
  EXPECT_FALSE(Fit()->ShowsRightScrollButton());

  FitTo(total - 1);
  const std::vector<Integer> reduced = Widths();
  EXPECT_EQ(reduced[0], full[0]);
  EXPECT_EQ(reduced[1], full[1]);
  EXPECT_LT(reduced[2], full[2]);
  EXPECT_FALSE(Group(2)->GetCollapsed()) << "a reduction step was enough";
  EXPECT_LE(Fit()->TotalWidth(), total - 1);
}

// A group's window cannot serve as the form's main menu: the manager has none while a group's
// toolbar is marked as one.
TEST_F(MainWindowRibbon, AGroupIsNoMainMenu) {
  TqzBar* bar = bars[0];
  bar->SetIsMainMenu(true);
  ASSERT_NE(bar->GetBarControl(), nullptr);
  EXPECT_EQ(manager->GetMainMenuBar(), nullptr);
  EXPECT_EQ(manager->GetMainMenuBarControl(), nullptr);
  // Another bar taking the role takes it from the group's toolbar.
  TqzBar* menu = manager->GetBars()->AddBar();
  menu->SetIsMainMenu(true);
  EXPECT_FALSE(bar->GetIsMainMenu());
  EXPECT_EQ(manager->GetMainMenuBar(), menu);
  delete menu;
  EXPECT_EQ(manager->GetMainMenuBar(), nullptr);
}

// Every control of a group takes its item's alignment, not only the last of a bar that uses the
// rest of its row as on a toolbar.
TEST_F(MainWindowRibbon, EveryControlOfAGroupTakesItsItemsAlignment) {
  ASSERT_FALSE(bars[0]->GetUseRestSpace());
  buttons[0]->SetAlign(iaRight);
  buttons[1]->SetAlign(iaCenter);
  Pump();
  TqzBarItemLinks* links = bars[0]->GetItemLinks();
  ASSERT_NE(links->GetLink(0)->GetControl(), nullptr);
  EXPECT_EQ(links->GetLink(0)->GetControl()->GetAlign(), iaRight);
  EXPECT_EQ(links->GetLink(1)->GetControl()->GetAlign(), iaCenter);
}

struct TGroupEvents : TObject {
  std::vector<String> Log;
  void Collapsed(TqzCustomRibbon*, TqzRibbonTab*, TqzRibbonTabGroup* AGroup) {
    Log.push_back("collapsed " + AGroup->GetToolBar()->GetCaption());
  }
  void Expanded(TqzCustomRibbon*, TqzRibbonTab*, TqzRibbonTabGroup* AGroup) {
    Log.push_back("expanded " + AGroup->GetToolBar()->GetCaption());
  }
};

// From the full width down to a sliver: the groups are reduced from the right and collapsed (each
// reported once) only when no group can be reduced further; widening undoes it all.
TEST_F(MainWindowRibbon, NarrowingReducesThenCollapsesAndWideningExpands) {
  TGroupEvents events;
  ribbon->SetOnTabGroupCollapsed(MakeEvent<&TGroupEvents::Collapsed>(&events));
  ribbon->SetOnTabGroupExpanded(MakeEvent<&TGroupEvents::Expanded>(&events));
  FitTo(2000);
  const std::vector<Integer> full = Widths();
  const Integer total = Fit()->TotalWidth();
  std::vector<Integer> before = full;
  for (Integer width = total; width >= 40; width -= 3) {
    SCOPED_TRACE(width);
    const size_t seen = events.Log.size();
    FitTo(width);
    if (events.Log.size() > seen && seen == 0) {
      EXPECT_EQ(events.Log[0], "collapsed Help");
      for (Integer i = 0; i < 2; ++i) EXPECT_LT(before[i], full[i]) << "every group was reduced before any collapsed";
    }
    EXPECT_TRUE(Fit()->TotalWidth() <= width || Fit()->ShowsRightScrollButton());
    before = Widths();
  }
  EXPECT_EQ(events.Log, (std::vector<String>{"collapsed Help", "collapsed Edit", "collapsed File"}));
  for (Integer i = 0; i < 3; ++i) EXPECT_TRUE(Group(i)->GetCollapsed());
  EXPECT_TRUE(Fit()->ShowsRightScrollButton()) << "at 40 pixels even the collapsed row does not fit";

  events.Log.clear();
  FitTo(2000);
  EXPECT_EQ(events.Log, (std::vector<String>{"expanded File", "expanded Edit", "expanded Help"}));
  EXPECT_EQ(Widths(), full);
  EXPECT_FALSE(Fit()->ShowsLeftScrollButton());
  EXPECT_FALSE(Fit()->ShowsRightScrollButton());
  EXPECT_EQ(Fit()->GetScrollOffset(), 0);
}

// The collapsed and expanded events come after the fit is finished: the links already have their
// new rectangles (none while collapsed).
TEST_F(MainWindowRibbon, TheGroupEventsComeAfterTheFitIsFinished) {
  struct TRecorder : TObject {
    std::vector<String> Log;
    void Collapsed(TqzCustomRibbon*, TqzRibbonTab*, TqzRibbonTabGroup* AGroup) {
      TqzBar* bar = AGroup->GetToolBar();
      const TRect r = bar->GetItemLinks()->GetLink(0)->GetItemRect();
      Log.push_back("collapsed " + bar->GetCaption() + (IsRectEmpty(&r) ? "" : " before its links"));
    }
    void Expanded(TqzCustomRibbon*, TqzRibbonTab*, TqzRibbonTabGroup* AGroup) {
      TqzBar* bar = AGroup->GetToolBar();
      const TRect r = bar->GetItemLinks()->GetLink(0)->GetItemRect();
      Log.push_back("expanded " + bar->GetCaption() + (IsRectEmpty(&r) ? " before its links" : ""));
    }
  } events;
  ribbon->SetOnTabGroupCollapsed(MakeEvent<&TRecorder::Collapsed>(&events));
  ribbon->SetOnTabGroupExpanded(MakeEvent<&TRecorder::Expanded>(&events));
  FitTo(2000);
  EXPECT_FALSE(Fit()->Calculate(TRect(0, 0, 2000, 100))) << "nothing to report";
  EXPECT_TRUE(Fit()->Calculate(TRect(0, 0, 40, 100)));
  EXPECT_EQ(events.Log, (std::vector<String>{"collapsed File", "collapsed Edit", "collapsed Help"}));
  EXPECT_FALSE(Fit()->Calculate(TRect(0, 0, 40, 100))) << "still collapsed: nothing to report";
  events.Log.clear();
  EXPECT_TRUE(Fit()->Calculate(TRect(0, 0, 2000, 100)));
  EXPECT_EQ(events.Log, (std::vector<String>{"expanded File", "expanded Edit", "expanded Help"}));
}

// A tab's groups site is a placed site of no side: it draws with the ribbon's bar painter, keeps
// one row, shows no designer outline and no menu; shown again, it lays its groups out anew.
TEST_F(MainWindowRibbon, TheGroupsSiteAnswersAsARibbonSiteAndLaysOutAsItShows) {
  TqzRibbonGroupsDockControl* dock = tab->GetDockControl();
  TqzBarDockControl* site = dock;
  EXPECT_EQ(site->GetPainter(), ribbon->GetGroupsPainter());
  EXPECT_FALSE(site->KeepsBarRows());
  EXPECT_FALSE(site->ShowsDesignOutline());
  // The ribbon places the site and keeps its bars there whatever a stored layout says.
  EXPECT_EQ(site->GetAlign(), dalNone);
  EXPECT_FALSE(site->IsReplaceableOnRestore());
  // A right click beside the groups opens no menu: the site offers none outside the designer.
  TqzBarControl* last = bars.back()->GetBarControl();
  const TPoint beside(last->GetLeft() + last->GetWidth() + 5, 5);
  ASSERT_LT(beside.X, dock->GetClientWidth());
  SendMouse(dock->GetHandle(), WM_RBUTTONDOWN, beside, MK_RBUTTON);
  SendMouse(dock->GetHandle(), WM_RBUTTONUP, beside);
  Pump();
  EXPECT_FALSE(DesignControllerInstance()->HasCustomizingPopup());
  EXPECT_EQ(DesignControllerInstance()->GetToolbarsPopup(), nullptr);

  form->SetWidth(1400);
  Pump();
  const std::vector<Integer> before = Widths();
  dock->SetVisible(false);
  bars[2]->SetCaption("Help and everything about the program");
  Pump();
  EXPECT_EQ(Widths(), before) << "hidden, the site does not lay out";
  dock->SetVisible(true);
  EXPECT_GT(Widths()[2], before[2]);
}

// Groups that may not collapse are scrolled once they are reduced as far as they go: each step
// of the right button moves the row 10 pixels until its right end shows, never further; the
// left button shows as soon as the row has moved.
TEST_F(MainWindowRibbon, GroupsThatMayNotCollapseAreScrolledInStepsOfTen) {
  KeepButtonsLarge();
  for (Integer i = 0; i < 3; ++i) tab->GetGroups()->GetGroup(i)->SetCanCollapse(false);
  form->SetBounds(0, 0, 330, 300);
  Pump();
  TqzRibbonGroupsDockControl* dock = tab->GetDockControl();
  const Integer width = dock->AvailableWidth(), row = Fit()->TotalWidth();
  ASSERT_GT(row, width);
  EXPECT_TRUE(Fit()->ShowsRightScrollButton());
  EXPECT_FALSE(Fit()->ShowsLeftScrollButton());
  EXPECT_EQ(Fit()->GetScrollOffset(), 0);
  EXPECT_LE(dock->GetLeft() + dock->GetWidth(), ribbon->GetClientWidth() - 10) << "room for the right button";
  Integer expected = 0;
  for (Integer step = 0; expected > width - row || step < 2; ++step) {
    Fit()->ScrollStep(true, width);
    expected = std::max(expected - 10, width - row);
    ASSERT_EQ(Fit()->GetScrollOffset(), expected) << "step " << step;
    EXPECT_TRUE(Fit()->ShowsLeftScrollButton());
    EXPECT_EQ(Fit()->ShowsRightScrollButton(), expected > width - row);
  }
  SavePicture("ribbon-main-scrolled");
  Fit()->ScrollStep(false, width);
  EXPECT_EQ(Fit()->GetScrollOffset(), width - row + 10);
  EXPECT_TRUE(Fit()->ShowsRightScrollButton());
  // Widening until the right end shows keeps the row at the right edge with the left button only.
  Fit()->UpdateScrollButtons(row - 5);
  EXPECT_TRUE(Fit()->ShowsLeftScrollButton());
  EXPECT_FALSE(Fit()->ShowsRightScrollButton());
  EXPECT_EQ(Fit()->GetScrollOffset(), -5);
}

TEST_F(MainWindowRibbon, PicturesOfTheRibbonNarrowed) {
  const struct {
    Integer Width;
    bool Large;
    const char* Name;
  } kShots[] = {{560, false, "ribbon-main-reduced"}, {330, false, "ribbon-main-reduced-more"},
                {400, true, "ribbon-main-collapsed"}};
  for (const auto& shot : kShots) {
    if (shot.Large) KeepButtonsLarge();
    form->SetBounds(0, 0, shot.Width, 300);
    Pump();
    EXPECT_LE(tab->GetDockControl()->GetLeft() + tab->GetDockControl()->GetWidth(), ribbon->GetClientWidth());
    SavePicture(shot.Name);
  }
  EXPECT_TRUE(Group(2)->GetCollapsed());
}

}  // namespace

// A click on each button runs its command once; no point of a group's frame or caption strip
// answers anything but client area, so a group is never dragged or floated.
TEST_F(MainWindowRibbon, AClickOnEachButtonRunsItsCommandAndNoPointMovesAGroup) {
  std::vector<String> captions;
  for (TqzBarLargeButton* button : buttons) {
    TqzBarItemLink* link = button->GetLink(0);
    TCustomqzBarControl* window = link->GetBarControl();
    const TRect& r = link->GetItemRect();
    const TPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    static_cast<FakeClock&>(CurrentClock()).Advance(1000);
    SendMouse(window->GetHandle(), WM_MOUSEMOVE, centre);
    SendMouse(window->GetHandle(), WM_LBUTTONDOWN, centre, MK_LBUTTON);
    SendMouse(window->GetHandle(), WM_LBUTTONUP, centre);
    Pump();
    captions.push_back(button->GetCaption());
  }
  EXPECT_EQ(clicks.Names, captions);

  TqzRibbonGroupBarControl* group = Group(0);
  TRect window;
  GetWindowRect(group->GetHandle(), &window);
  const TPoint points[] = {{window.Left + 1, window.Top + 1},
                           {(window.Left + window.Right) / 2, window.Bottom - 4},
                           {window.Right - 2, (window.Top + window.Bottom) / 2}};
  // Nor does the press that follows find a caption to move the group by.
  for (const TPoint& p : points) {
    EXPECT_EQ(SendMessage(group->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(p.X, p.Y)), HTCLIENT) << p.X << "," << p.Y;
    EXPECT_EQ(group->GetLastHitCode(), HTCLIENT) << p.X << "," << p.Y;
  }
}

TEST_F(MainWindowRibbon, PicturesInTheBlackAndSilverSchemes) {
  for (const char* scheme : {"Black", "Silver"}) {
    ribbon->SetColorSchemeName(scheme);
    Pump();
    EXPECT_EQ(ribbon->GetColorSchemeName(), scheme);
    SavePicture((std::string("ribbon-main-groups-") + scheme).c_str());
  }
}

// Pointing at a group and its first button shows both hot; leaving brings the normal look back
// over the whole button, whose place is taller than one row.
TEST_F(MainWindowRibbon, PointingAtAGroupShowsItsHotLook) {
  TqzRibbonGroupBarControl* edit = Group(1);
  const TPoint body(4, 4);  // the top of the first button's place, above its row
  auto pixel = [&](TqzRibbonGroupBarControl* AGroup, const TPoint& AAt) { return ShownPixel(AGroup, AAt); };
  const uint32_t normal = pixel(edit, body);
  EXPECT_EQ(pixel(Group(0), body), normal) << "groups look alike";
  InputMouseMove(edit->ClientToScreen(body));
  PassTime(500);  // the fade to the hot look
  EXPECT_EQ(edit->GetViewState(), 1);
  EXPECT_NE(pixel(edit, body), normal);
  InputMouseMove(form->ClientToScreen(TPoint(10, form->GetClientHeight() - 10)));
  PassTime(500);
  EXPECT_EQ(pixel(edit, body), normal);

  // Across the buttons and out again: each button's place ends in the group's normal look,
  // also the one left while the group was hot.
  auto places = [&] {
    std::vector<uint32_t> result;
    for (Integer i = 3; i < 6; ++i) {
      const TRect& place = buttons[i]->GetLink(0)->GetItemRect();
      result.push_back(pixel(edit, TPoint(place.Left + 2, place.Top + 2)));
    }
    return result;
  };
  const std::vector<uint32_t> before = places();
  for (TqzBarLargeButton* button : {buttons[3], buttons[4]}) {
    const TRect& place = button->GetLink(0)->GetItemRect();
    InputMouseMove(edit->ClientToScreen(TPoint((place.Left + place.Right) / 2, (place.Top + place.Bottom) / 2)));
    PassTime(500);
  }
  InputMouseMove(form->ClientToScreen(TPoint(10, form->GetClientHeight() - 10)));
  PassTime(500);
  EXPECT_EQ(places(), before);
}

// A button whose click brings a box up: while the box has the input the button shows no hot look,
// wherever the pointer is (still over the button, or gone to the box); once the box has gone it
// looks as the pointer says again.
TEST_F(MainWindowRibbon, AButtonThatBroughtABoxUpIsNotHotWhileTheBoxHasTheInput) {
  TqzRibbonGroupBarControl* edit = Group(1);
  TqzBarLargeButton* trim = buttons[4];
  const TRect& place = trim->GetLink(0)->GetItemRect();
  const TPoint centre((place.Left + place.Right) / 2, (place.Top + place.Bottom) / 2);
  const TPoint corner(place.Left + 2, place.Top + 2);
  auto pixel = [&] { return ShownPixel(edit, corner); };
  const uint32_t normal = pixel();
  struct TBox : TObject {
    HWND Owner = nullptr;
    void Show(TObject*) { MessageBox(Owner, "Trim", "Box", MB_OK); }
  } box;
  box.Owner = form->GetHandle();
  trim->SetOnClick(MakeEvent<&TBox::Show>(&box));
  struct Look {
    bool Hot;
    uint32_t Pixel;
  };
  std::vector<Look> looks;
  auto look = [&] {
    PassTime(500);
    looks.push_back({edit->GetSelectedControl() != nullptr, pixel()});
  };
  int boxes = 0;
  SetModalResponder([&](const ModalRequest& request) {
    ++boxes;
    look();  // the pointer still over the button
    RECT r;
    GetWindowRect(request.window, &r);
    InputMouseMove({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    look();  // the pointer over the box
    return IDOK;
  });
  InputMouseMove(edit->ClientToScreen(centre));
  PassTime(500);
  EXPECT_NE(edit->GetSelectedControl(), nullptr) << "pointed at, the button is hot";
  EXPECT_NE(pixel(), normal);
  InputMouseButton(edit->ClientToScreen(centre), MouseButton::Left, true);
  InputMouseButton(edit->ClientToScreen(centre), MouseButton::Left, false);
  PassTime(100);
  SetModalResponder(nullptr);
  ASSERT_EQ(boxes, 1);
  ASSERT_EQ(looks.size(), 2u);
  for (size_t i = 0; i < looks.size(); ++i) {
    SCOPED_TRACE(i ? "the pointer over the box" : "the pointer still over the button");
    EXPECT_FALSE(looks[i].Hot);
    EXPECT_EQ(looks[i].Pixel, normal);
  }
  // The box gone, the pointer over the box's place: the button stays as it is until pointed at.
  PassTime(500);
  EXPECT_EQ(pixel(), normal);
  InputMouseMove(edit->ClientToScreen(centre));
  PassTime(500);
  EXPECT_NE(edit->GetSelectedControl(), nullptr) << "pointed at again, the button is hot again";
}

TEST_F(MainWindowRibbon, AGroupFontTheUserSetsReachesTheGroupWindowsAndWidensThem) {
  form->SetWidth(1400);  // room for the larger groups at full size
  Pump();
  const std::vector<Integer> before = Widths();
  ribbon->GetFonts()->GetGroup()->SetSize(16);
  Pump();
  EXPECT_TRUE(ribbon->GetFonts()->GetAssignedFonts().Contains(afGroup));
  for (size_t i = 0; i < bars.size(); ++i) {
    EXPECT_EQ(Group(i)->GetFont()->GetSize(), 16) << i;
    EXPECT_GT(Widths()[i], before[i]) << "the captions beside the glyphs are wider, group " << i;
  }
  // Given back, the font follows the manager's again, and so do the windows.
  const std::vector<Integer> widened = Widths();
  ribbon->GetFonts()->SetAssignedFonts(TqzRibbonAssignedFonts());
  Pump();
  for (size_t i = 0; i < bars.size(); ++i) {
    EXPECT_EQ(Group(i)->GetFont()->GetSize(), manager->GetFont()->GetSize()) << i;
    EXPECT_LT(Widths()[i], widened[i]) << i;
  }
}

namespace {

TEST(RibbonCaptionButtonGlyph, TheSquareGrowsByStepsOfTheButtonsSmallerSide) {
  const struct {
    Integer Width, Height, Side;
  } kCases[] = {{16, 16, 12}, {30, 30, 22}, {34, 34, 22}, {46, 46, 44}, {46, 16, 12}, {8, 8, 12}};
  for (const auto& c : kCases) EXPECT_EQ(RibbonCaptionGlyphSide(c.Width, c.Height), c.Side) << c.Width << "x" << c.Height;
}

struct TCaptionClicks : TObject {
  Integer Count = 0;
  void Clicked(TObject*) { ++Count; }
};

// Two caption buttons stand from the right of the caption strip, as high as it, side by side,
// as soon as they are added; a press and release on one clicks it, a release elsewhere does
// not. A glyph given to a shown button shows at once.
TEST_F(MainWindowRibbon, CaptionButtonsStandAtTheRightOfTheStripAndClick) {
  TCaptionClicks clicks;
  TqzBarCaptionButtons* buttons = bars[0]->GetCaptionButtons();
  for (Integer i = 0; i < 2; ++i) buttons->AddButton()->SetOnClick(MakeEvent<&TCaptionClicks::Clicked>(&clicks));
  TqzRibbonGroupBarControl* group = Group(0);
  const TRect strip = ribbon->GetCaptionRect(TRect(0, 0, group->GetWidth(), group->GetHeight()), qzSkinPartToolbar);
  const Integer h = strip.Height(), right = strip.Right;
  ASSERT_GT(h, 10);
  EXPECT_EQ(buttons->GetButton(0)->GetBounds(), TRect(right - h - 1, strip.Top, right, strip.Bottom));
  EXPECT_EQ(buttons->GetButton(1)->GetBounds(), TRect(right - 2 * h - 2, strip.Top, right - h - 1, strip.Bottom));

  TPoint offset;
  group->ClientOffset(offset);
  const TRect& first = buttons->GetButton(0)->GetBounds();
  const TPoint on((first.Left + first.Right) / 2 - offset.X, (first.Top + first.Bottom) / 2 - offset.Y);
  SendMouse(group->GetHandle(), WM_LBUTTONDOWN, on, MK_LBUTTON);
  EXPECT_EQ(buttons->GetButton(0)->GetState(), 4);
  SendMouse(group->GetHandle(), WM_LBUTTONUP, on);
  EXPECT_EQ(clicks.Count, 1);
  SendMouse(group->GetHandle(), WM_LBUTTONDOWN, on, MK_LBUTTON);
  SendMouse(group->GetHandle(), WM_LBUTTONUP, TPoint(5, 5));
  EXPECT_EQ(clicks.Count, 1) << "released off the button";

  Pump();
  TBitmap glyph;
  glyph.SetSize(8, 8);
  // The bottom left pixel is the transparent colour.
  glyph.GetCanvas()->GetBrush()->SetColor(clWhite);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect(TRect(1, 0, 8, 7));
  const TPoint centre((first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2);
  HDC dc = GetWindowDC(group->GetHandle());
  EXPECT_NE(GetPixel(dc, centre.X, centre.Y), RGB(255, 0, 0));
  buttons->GetButton(0)->SetGlyph(&glyph);
  EXPECT_EQ(GetPixel(dc, centre.X, centre.Y), RGB(255, 0, 0));
  ReleaseDC(group->GetHandle(), dc);
  SavePicture("ribbon-group-caption-buttons");
}

// Alt shows a caption button's key tip with the others, centred on the button, on the caption
// strip's key-tip line as a collapsed group's.
TEST_F(MainWindowRibbon, ACaptionButtonsKeyTipStandsOnTheCaptionStrip) {
  TqzBarCaptionButton* button = bars[0]->GetCaptionButtons()->AddButton();
  button->SetKeyTip("Q");
  Pump();
  SetFocus(form->GetHandle());
  for (bool down : {true, false}) {
    InputKey(VK_MENU, down);
    Pump();
  }
  TqzBarNavigationController* controller = NavigationControllerInstance();
  const TqzBarKeyTipInfo* tip = nullptr;
  for (const auto& data : controller->GetKeyTips())
    if (data->Info.KeyTip == "Q") tip = &data->Info;
  ASSERT_NE(tip, nullptr) << controller->GetKeyTips().size() << " key tips";
  TqzRibbonGroupBarControl* group = Group(0);
  RECT window;
  GetWindowRect(group->GetHandle(), &window);
  const TRect& bounds = button->GetBounds();
  EXPECT_EQ(tip->Anchor, TPoint(window.Left + (bounds.Left + bounds.Right) / 2, group->KeyTipLine(3)));
  EXPECT_EQ(tip->HorzAlign, 2);
  EXPECT_EQ(tip->VertAlign, 1);
  EXPECT_TRUE(tip->Visible);
  controller->EndKeyboardNavigation();
}

TEST_F(MainWindowRibbon, PointingAtAGroupFadesItToItsHotLookAndLeavingFadesItBack) {
  TqzRibbonGroupBarControl* group = Group(0);
  HDC dc = GetWindowDC(group->GetHandle());
  // A pixel of the group's caption strip, clear of its caption.
  RECT window;
  GetWindowRect(group->GetHandle(), &window);
  const TPoint probe(4, window.Bottom - window.Top - 5);
  const COLORREF normal = GetPixel(dc, probe.X, probe.Y);
  PointAtAndLeave(group, TPoint(group->GetClientWidth() - 3, 3),
                  [&] { EXPECT_NE(GetPixel(dc, probe.X, probe.Y), normal) << "it ends on its hot look"; });
  EXPECT_EQ(GetPixel(dc, probe.X, probe.Y), normal) << "it ends on its normal look";
  ReleaseDC(group->GetHandle(), dc);
}

}  // namespace

// A button's hint opens below the ribbon, leaving the group in view; near the bottom of the work
// area it opens above the ribbon instead.
TEST_F(MainWindowRibbon, WhatOpensFromAGroupOpensBelowTheRibbonOrAboveIt) {
  TRect work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const Integer hint = 20;
  struct Case {
    const char* Name;
    Integer FormTop;
    bool Below;
  };
  const Case kCases[] = {{"room below", work.Top, true}, {"at the bottom", work.Bottom - 120, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.Name);
    form->SetBounds(0, c.FormTop, 760, 300);
    Pump();
    TRect ribbonRect, groupRect;
    GetWindowRect(ribbon->GetHandle(), &ribbonRect);
    GetWindowRect(Group(1)->GetHandle(), &groupRect);
    TPoint p(groupRect.Left + 10, groupRect.Top + 10);
    Group(1)->FitOnScreen(p, groupRect, hint);
    EXPECT_EQ(p.X, groupRect.Left + 10) << "x stays";
    if (c.Below)
      EXPECT_EQ(p.Y, ribbonRect.Bottom) << "right below the ribbon";
    else
      EXPECT_EQ(p.Y + hint, ribbonRect.Top - 2) << "ending just above the ribbon";
  }
}

// A group the window is too narrow for expands as soon as it may no longer collapse, and the row
// scrolls instead; allowed again, it collapses again.
TEST_F(MainWindowRibbon, ChangingWhetherAGroupMayCollapseRefitsTheRowAtOnce) {
  KeepButtonsLarge();
  form->SetBounds(0, 0, 330, 300);
  Pump();
  ASSERT_TRUE(Group(2)->GetCollapsed());
  TqzRibbonTabGroup* help = tab->GetGroups()->GetGroup(2);
  help->SetCanCollapse(false);
  Pump();
  EXPECT_FALSE(Group(2)->GetCollapsed());
  help->SetCanCollapse(true);
  Pump();
  EXPECT_TRUE(Group(2)->GetCollapsed());
}

// A longer caption needs a wider group: the row is fitted again at once; a collapsed group's
// hint is its caption.
TEST_F(MainWindowRibbon, ANewGroupCaptionRefitsTheRowAndNamesTheCollapsedGroup) {
  form->SetWidth(1400);
  Pump();
  const std::vector<Integer> before = Widths();
  bars[2]->SetCaption("Help and everything about the program");
  Pump();
  EXPECT_GT(Widths()[2], before[2]) << "the caption is wider than the buttons";
  EXPECT_EQ(Widths()[0], before[0]);
  EXPECT_EQ(Group(2)->MarkHint(), "Help and everything about the program");
}
