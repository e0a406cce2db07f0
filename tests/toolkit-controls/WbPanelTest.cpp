// Panels and group boxes: border arithmetic, enabled-state memory, edge-keeping resizes, grid,
// caption placement, group-box geometry and accelerator.

#include <gtest/gtest.h>

#include "Screenshots.h"
#include "VclTestSupport.h"
#include "WbTestSupport.h"
#include "rtl/Writer.h"
#include "toolkit/controls/WbPanel.h"
#include "toolkit/controls/WbRadChk.h"
#include "toolkit/controls/WbTrkBar.h"

using WbPanelTest = VclTest;

// The panel has neither owner nor parent and is never shown, so the expected rectangles come from
// AdjustBorderRect's arithmetic alone.
TEST_F(WbPanelTest, BorderRectFollowsStylesSidesAndBevelWidth) {
  TWbPanel panel(nullptr);
  struct Case {
    TFrameStyleEx Outer, Inner;
    TSides Sides;
    Integer BevelWidth;
    TRect Expected;
  };
  // Outer and inner frames add up, but only on the sides in the set. fsRaised with fsFlat takes 3
  // pixels in all, here from left and top only, so {0, 0, 100, 60} becomes {3, 3, 100, 60}. With
  // an empty set both frames count for nothing. In the last case BevelWidth is 2 and the two
  // frames take 4 pixels from the bottom, 60 to 56.
  const Case kCases[] = {
      {fsStatus, fsNone, AllSides, 3, {3, 3, 97, 57}},
      {fsRaised, fsFlat, TSides{sdLeft, sdTop}, 1, {3, 3, 100, 60}},
      {fsRaised, fsLowered, TSides{}, 1, {0, 0, 100, 60}},
      {fsFlatRounded, fsPopup, TSides{sdBottom}, 2, {0, 0, 100, 56}},
  };
  // One panel serves all cases, so each case must set all four properties. The check after the
  // loop relies on what the last case leaves behind.
  for (const auto& c : kCases) {
    panel.SetBorderOuter(c.Outer);
    panel.SetBorderInner(c.Inner);
    panel.SetBorderSides(c.Sides);
    panel.SetBevelWidth(c.BevelWidth);
    EXPECT_EQ(panel.AdjustBorderRect({0, 0, 100, 60}, false), c.Expected);
  }
  // BorderWidth applies to all four sides, whatever the side set says. The last case still takes 4
  // from the bottom, so the bottom is 60 - 4 - 4 = 52 while the other sides move by 4 alone.
  panel.SetBorderWidth(4);
  EXPECT_EQ(panel.AdjustBorderRect({0, 0, 100, 60}, true), TRect(4, 4, 96, 52));
}

TEST_F(WbPanelTest, DisablingRemembersEachChildsOwnState) {
  TForm* form = NewForm();
  auto* panel = new TWbPanel(form);
  panel->SetParent(form);
  auto* a = new TWbPanel(form);
  auto* b = new TWbPanel(form);
  a->SetParent(panel);
  b->SetParent(panel);
  // Disabled by its own setting before the panel is, so enabling the panel later must not switch
  // it on.
  b->SetEnabled(false);
  panel->SetEnabled(false);
  EXPECT_FALSE(a->GetEnabled());
  auto* added = new TWbPanel(form);  // joins while the panel is disabled
  added->SetParent(panel);
  // Added's own state was noted as enabled when it joined. Disabling it while the panel is
  // disabled does not change that note, so it comes back enabled below.
  added->SetEnabled(false);
  panel->SetEnabled(true);
  EXPECT_TRUE(a->GetEnabled());
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_TRUE(added->GetEnabled());
  // A child freed meanwhile leaves no entry behind.
  panel->SetEnabled(false);
  // One entry each for a, b and added.
  EXPECT_EQ(panel->GetEnabledStates().size(), 3u);
  delete b;
  EXPECT_EQ(panel->GetEnabledStates().size(), 2u);
  // There is no expectation here: restoring the states walks the remaining entries and must not
  // reach the freed child.
  panel->SetEnabled(true);
}

TEST_F(WbPanelTest, BottomAndRightPanelsKeepTheirEdge) {
  TForm* form = NewForm();
  auto* bottom = new TWbPanel(form);
  bottom->SetParent(form);
  bottom->SetAlign(alBottom);
  bottom->SetHeight(40);
  // The edge is read after the panel has been aligned and sized, since aligning may move it.
  // Growing from 40 to 70 must then move Top up by 30 instead of pushing the bottom edge down.
  const Integer edge = bottom->GetTop() + bottom->GetHeight();
  bottom->SetHeight(70);
  EXPECT_EQ(bottom->GetTop() + bottom->GetHeight(), edge);
  auto* right = new TWbPanel(form);
  right->SetParent(form);
  right->SetBounds(100, 10, 50, 50);
  right->SetAlign(alRight);
  // Read only after SetAlign, because the bounds given before it need not survive the alignment.
  // Widening from 50 to 80 has to move Left by 30 to the left.
  const Integer rightEdge = right->GetLeft() + right->GetWidth();
  right->SetWidth(80);
  EXPECT_EQ(right->GetLeft() + right->GetWidth(), rightEdge);
}

TEST_F(WbPanelTest, GroupBoxGeometry) {
  TForm* form = NewForm();
  auto* box = new TWbGroupBox(form);
  box->SetParent(form);
  box->SetBounds(0, 0, 200, 105);
  // Taken before any caption is set and not passed through AdjustClientRect, so despite its name
  // this is the plain client rectangle that the adjusted one is compared with.
  TRect withCaption = box->GetClientRect();
  box->SetCaption("Video");
  TRect client = box->GetClientRect();
  box->AdjustClientRect(client);
  // AdjustClientRect changes the rectangle in place, so the run without a caption starts from a
  // fresh one of the box's full size. Only the tops are compared.
  TRect empty{0, 0, 200, 105};
  box->SetCaption("");
  box->AdjustClientRect(empty);
  EXPECT_EQ(client.Top, empty.Top);  // gsFlat: the same offset with or without a caption
  EXPECT_GT(client.Top, withCaption.Top);
  box->SetCaption("&Audio");
  TRect c = box->CaptionRect();
  EXPECT_EQ(c.Left, 8);
  // Right to left mirrors the caption's inset of 8 to the right side: 200 - 8 = 192. The mode
  // stays on for the next check, where gsTopLine has an inset of 4 and the caption ends at 196.
  box->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(box->CaptionRect().Right, 200 - 8);
  box->SetGroupStyle(gsTopLine);
  EXPECT_EQ(box->CaptionRect().Right, 200 - 4);
  // A custom style has no caption place of its own, so the rectangle is empty although a caption
  // is set.
  box->SetGroupStyle(gsCustom);
  EXPECT_EQ(box->CaptionRect(), TRect());
}

TEST_F(WbPanelTest, OnConstrainedResizeSetsTheLimitsOfANewSize) {
  TForm* form = NewForm();
  auto* panel = new TWbPanel(form);
  panel->SetParent(form);
  struct Limits : TObject {
    void Fire(TObject*, Integer& MinWidth, Integer& MinHeight, Integer& MaxWidth, Integer& MaxHeight) {
      MinWidth = 40, MinHeight = 30, MaxWidth = 120, MaxHeight = 90;
    }
  } limits;
  panel->SetOnConstrainedResize(MakeEvent<&Limits::Fire>(&limits));
  // Each dimension breaks a different limit: the width 300 is cut to the maximum 120, the height
  // 10 is raised to the minimum 30. The handler passes the limits back through its reference
  // parameters.
  panel->SetBounds(0, 0, 300, 10);
  EXPECT_EQ(panel->GetWidth(), 120);
  EXPECT_EQ(panel->GetHeight(), 30);
}

TEST_F(WbPanelTest, ADisabledTransparentGroupBoxShowsOnlyTheShadowOfItsCaption) {
  TForm* form = NewForm();
  form->SetColor(clBlack);
  auto* box = new TWbGroupBox(form);
  box->SetParent(form);
  box->SetBounds(0, 0, 200, 80);
  box->SetTransparent(true);
  box->GetFont()->SetHeight(-20);
  box->SetCaption("Video");
  box->SetEnabled(false);
  form->Show();
  Settle();
  TBitmap shot;
  // Black like the form, so that any lighter pixel in the caption rectangle can only come from the
  // caption's drawing.
  FillBitmap(shot, 200, 80, clBlack);
  box->PaintTo(shot.GetCanvas()->GetHandle(), 0, 0);
  // The shadow is clBtnShadow (128 grey); the highlight copy, drawn while the caption is still
  // clipped out, leaves nothing brighter.
  const TRect c = box->CaptionRect();
  Integer grey = 0, bright = 0;
  for (Integer y = c.Top; y < c.Bottom; ++y)
    for (Integer x = c.Left; x < c.Right; ++x) {
      // A COLORREF holds blue, green and red from the high byte down, so the shift by 8 picks
      // green. The shadow's 128 lies between 0x40 (64) and 0x90 (144). Fainter pixels of smoothed
      // edges are not counted at all.
      const Cardinal green = (PixelAt(shot, x, y) >> 8) & 0xFF;
      if (green > 0x90) ++bright;
      else if (green > 0x40) ++grey;
    }
  // Without this the test would also pass if no caption were drawn.
  EXPECT_GT(grey, 20);
  EXPECT_EQ(bright, 0);
}

TEST_F(WbPanelTest, TransparentPanelWithoutFullRepaintLeavesTheBackground) {
  TForm* form = NewForm(100, 100, 200, 100);
  form->SetBorderStyle(bsNone);
  form->SetColor(clRed);
  auto* panel = new TWbPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 50, 50);
  panel->SetBorderOuter(fsNone);
  panel->SetTransparent(true);
  form->Show();
  Settle();
  TBitmap shot;
  // White is neither the panel's nor the parent's colour in this check, so the middle pixel tells
  // whether the erase painted anything.
  FillBitmap(shot, 50, 50, clWhite);
  panel->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(shot.GetCanvas()->GetHandle()), 0);
  EXPECT_EQ(PixelAt(shot, 25, 25), 0x0000FFu);  // the parent's red
  panel->SetFullRepaint(false);
  FillBitmap(shot, 50, 50, clWhite);
  // The message still answers 1, meaning the background counts as erased, yet the white fill must
  // remain.
  EXPECT_EQ(panel->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(shot.GetCanvas()->GetHandle()), 0), 1);
  EXPECT_EQ(PixelAt(shot, 25, 25), 0xFFFFFFu);
}

TEST_F(WbPanelTest, DockedClientsGetCaptionBars) {
  TForm* form = NewForm(100, 100, 460, 240);
  form->SetCaption("Docking");
  auto* site = new TWbPanel(form);
  site->SetParent(form);
  site->SetBounds(10, 10, 200, 140);
  site->SetDockSite(true);
  site->SetCaption("");
  auto* strip = new TWbPanel(form);
  strip->SetParent(form);
  strip->SetAlign(alBottom);
  strip->SetHeight(70);
  strip->SetDockSite(true);
  strip->SetCaption("");
  // Clients start as ordinary children of the form and change parent when docked. They have no
  // frame of their own.
  auto client = [&](const char* caption, TColor color) {
    auto* c = new TWbPanel(form);
    c->SetParent(form);
    c->SetBounds(300, 10, 80, 60);
    c->SetCaption(caption);
    c->SetColor(color);
    c->SetBorderOuter(fsNone);
    return c;
  };
  TWbPanel* files = client("Files", clWindow);
  TWbPanel* preview = client("Preview", TColor(0xE0F0E0));
  TWbPanel* log = client("Log", clInfoBk);
  files->ManualDock(site, nullptr, alTop);
  preview->ManualDock(site, nullptr, alBottom);
  log->ManualDock(strip);
  // The cast shows that the site made the panel's own kind of dock manager. The assertion stops
  // the test before a null pointer is used.
  auto* manager = dynamic_cast<TWbPanelDockManager*>(site->GetDockManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(site->GetDoubleBuffered());
  EXPECT_TRUE(manager->GrabberOnTop());
  // The raised frame takes 2 pixels and the caption bar 14, so the client begins at 16.
  EXPECT_EQ(files->GetTop(), 2 + 14);  // inside the raised border
  auto* stripManager = dynamic_cast<TWbPanelDockManager*>(strip->GetDockManager());
  ASSERT_NE(stripManager, nullptr);
  EXPECT_FALSE(stripManager->GrabberOnTop());  // a bottom panel puts the bar on the left
  // The same 2 + 14, measured from the left because the bar stands upright here.
  EXPECT_EQ(log->GetLeft(), 2 + 14);
  form->Show();
  Settle();
  EXPECT_TRUE(SaveWindowShot(form->GetHandle(), "wb-panel-docking"));
  // The subclassing comes off with the manager.
  site->SetDockManager(nullptr);
  // A message sent after the manager has gone must still find a working window procedure.
  // Returning from the call is the whole check.
  site->Perform(WM_COMMAND, 0, 0);
}

// A panel keeps its own dock tree by default (not stored); a group box publishes neither that
// choice, nor a resize veto, nor AutoSize; neither stores the framework's bevels or border, which
// the frame styles replace.
TEST_F(WbPanelTest, DockTreeDefaultsAndWhatAGroupBoxLeavesOut) {
  TForm* form = NewForm();
  auto* panel = new TWbPanel(form);
  panel->SetName("Strip");
  panel->SetParent(form);
  EXPECT_TRUE(panel->GetUseDockManager());
  // A property at its default is left out of the text, so its absence shows that True is the
  // default. Only the changed value is written below.
  EXPECT_EQ(WriteComponentToText(panel).find("UseDockManager"), std::string::npos);
  panel->SetUseDockManager(false);
  EXPECT_NE(WriteComponentToText(panel).find("UseDockManager = False"), std::string::npos);
  for (const char* name : {"UseDockManager", "OnCanResize", "OnConstrainedResize", "AutoSize"}) {
    EXPECT_TRUE(IsPublishedProp(TWbPanel::ClassInfo(), name)) << name;
    EXPECT_FALSE(IsPublishedProp(TWbGroupBox::ClassInfo(), name)) << name;
  }
  for (const char* name : {"BevelInner", "BevelOuter", "BorderStyle", "Action", "ParentBackground", "DoubleBuffered",
                           "ImeMode", "ImeName", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseWheel",
                           "OnMouseWheelDown", "OnMouseWheelUp"}) {
    EXPECT_FALSE(IsPublishedProp(TWbPanel::ClassInfo(), name)) << name;
    EXPECT_FALSE(IsPublishedProp(TWbGroupBox::ClassInfo(), name)) << name;
  }
  // This searches for a part of a name, so it rules out every written property containing "Bevel",
  // not just the two in the list above.
  EXPECT_EQ(WriteComponentToText(panel).find("Bevel"), std::string::npos);
}

// A colour taken from the parent is not stored: read back, it would cut the control off from its
// parent's colour.
TEST_F(WbPanelTest, AColourTakenFromTheParentIsNotStored) {
  TForm* form = NewForm();
  form->SetColor(clAqua);
  TControl* controls[] = {new TWbPanel(form), new TWbGroupBox(form), new TWbTrackBar(form)};
  for (TControl* control : controls) {
    control->SetParent(form);
    control->SetParentColor(true);
    // Confirms that the colour really came from the parent. Otherwise a missing entry in the text
    // would prove nothing.
    ASSERT_EQ(control->GetColor(), clAqua);
    const String written = WriteComponentToText(control);
    // The leading space keeps longer names ending in "Color", such as GridColor, from matching.
    EXPECT_EQ(written.find(" Color ="), String::npos) << written;
    // A colour set directly ends the following of the parent, so from here on it has to be stored.
    control->SetColor(clYellow);
    EXPECT_NE(WriteComponentToText(control).find(" Color = clYellow"), String::npos);
  }
}

// Grid points sit on the last pixel of every whole cell; dotted lines take every second pixel
// from one past the line's start; a size of 0 draws no columns or rows.
TEST_F(WbPanelTest, GridMarksTheLastPixelOfEveryWholeCell) {
  TForm* form = NewForm();
  auto* panel = new TWbPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 20, 12);
  panel->SetCaption("");
  panel->SetBorderOuter(fsNone);
  panel->SetColor(clWhite);
  panel->SetGridColor(clRed);
  panel->SetShowGrid(true);
  struct Case {
    TWbGridStyle Style;
    Word XSize, YSize;
    const char* Rows[12];
  };
  // With cells of 8 by 5 on a 20 by 12 face, columns fall at x = 7 and 15 and rows at y = 4 and 9.
  // The next would be 23 and 14, outside the face, and the partial cells left over at the right
  // and bottom get no mark. Dotted lines take the odd positions 1, 3, 5 and so on.
  const Case kCases[] = {
      {gsDots, 8, 5,
       {"....................", "....................", "....................", "....................",
        ".......X.......X....", "....................", "....................", "....................",
        "....................", ".......X.......X....", "....................", "...................."}},
      {gsSolidLines, 8, 5,
       {".......X.......X....", ".......X.......X....", ".......X.......X....", ".......X.......X....",
        "XXXXXXXXXXXXXXXXXXXX", ".......X.......X....", ".......X.......X....", ".......X.......X....",
        ".......X.......X....", "XXXXXXXXXXXXXXXXXXXX", ".......X.......X....", ".......X.......X...."}},
      {gsDottedLines, 8, 5,
       {"....................", ".......X.......X....", "....................", ".......X.......X....",
        ".X.X.X.X.X.X.X.X.X.X", ".......X.......X....", "....................", ".......X.......X....",
        "....................", ".X.X.X.X.X.X.X.X.X.X", "....................", ".......X.......X...."}},
      {gsSolidLines, 0, 5,
       {"....................", "....................", "....................", "....................",
        "XXXXXXXXXXXXXXXXXXXX", "....................", "....................", "....................",
        "....................", "XXXXXXXXXXXXXXXXXXXX", "....................", "...................."}},
  };
  form->Show();
  Settle();
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Style << " " << c.XSize);
    panel->SetGridStyle(c.Style);
    panel->SetGridXSize(c.XSize);
    panel->SetGridYSize(c.YSize);
    TBitmap shot;
    // Black is neither of the two expected colours, so a pixel the panel fails to paint shows up
    // as a mismatch.
    FillBitmap(shot, 20, 12, clBlack);
    panel->PaintTo(shot.GetCanvas()->GetHandle(), 0, 0);
    ExpectPixels(shot, c.Rows, {{'.', 0xFFFFFF}, {'X', 0x0000FF}});
  }
}

// The caption block sits at the top, in the middle or one pixel above the bottom of the face less
// TextMargin; a disabled panel draws it embossed.
TEST_F(WbPanelTest, CaptionFollowsVerticalAlignmentAndMargin) {
  TForm* form = NewForm();
  auto* panel = new TWbPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 100, 60);
  panel->SetBorderOuter(fsNone);
  panel->SetColor(clWhite);
  panel->SetCaption("Xy");
  panel->GetFont()->SetColor(clRed);
  form->Show();
  Settle();
  TBitmap measure;
  // The block height must be measured in the panel's own font, since every expected position below
  // the top is worked out from it.
  measure.GetCanvas()->SetFont(panel->GetFont());
  const Integer h = measure.GetCanvas()->TextHeight("Xy");
  struct Case {
    TAlignmentVertical Alignment;
    Integer Margin, BlockTop;
  };
  // With a text height of 13, for example, the block tops would be 0, 5, 23, 46 and 41. The margin
  // is taken off the face before the bottom is found: 60 - 5 - 13 - 1 = 41.
  const Case kCases[] = {{avTop, 0, 0},
                         {avTop, 5, 5},
                         {avCenter, 0, (60 - h) / 2},
                         {avBottom, 0, 60 - h - 1},
                         {avBottom, 5, 55 - h - 1}};
  // The first and last rows holding a pixel the predicate picks (captions are drawn smoothed).
  auto inkRows = [&](auto Picks, Integer& first, Integer& last) {
    TBitmap shot;
    FillBitmap(shot, 100, 60, clBlack);
    panel->PaintTo(shot.GetCanvas()->GetHandle(), 0, 0);
    // -1 stands for no matching row, which the callers check before they trust the result. Rows
    // are scanned downwards, so the first hit fixes the top and the latest one the bottom.
    first = -1, last = -1;
    for (Integer y = 0; y < 60; ++y)
      for (Integer x = 0; x < 100; ++x)
        if (Picks(PixelAt(shot, x, y))) {
          if (first < 0) first = y;
          last = y;
        }
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Alignment << " margin " << c.Margin);
    panel->SetAlignmentVertical(c.Alignment);
    panel->SetTextMargin(c.Margin);
    Integer first, last;
    inkRows([](COLORREF c) { return c != 0xFFFFFF; }, first, last);
    ASSERT_GE(first, 0);
    // Glyphs need not fill the whole text height, so the ink is only required to lie within the
    // block, not to touch its edges.
    EXPECT_GE(first, c.BlockTop);
    EXPECT_LT(last, c.BlockTop + h);
  }
  panel->SetAlignmentVertical(avTop);
  panel->SetTextMargin(0);
  panel->SetEnabled(false);
  // The highlight is found as pixels brighter than the face, and nothing can be brighter than the
  // white used so far.
  panel->SetColor(clBtnFace);
  // Only the lowest byte, red, is compared: darker than the face counts as shadow, brighter as
  // highlight.
  const COLORREF face = ColorToRGB(clBtnFace) & 0xFF;
  Integer shadowFirst, shadowLast, lightFirst, lightLast;
  inkRows([face](COLORREF c) { return (c & 0xFF) < face; }, shadowFirst, shadowLast);
  inkRows([face](COLORREF c) { return (c & 0xFF) > face; }, lightFirst, lightLast);
  ASSERT_GE(shadowFirst, 0);
  EXPECT_EQ(lightLast, shadowLast + 1);  // the highlight one pixel lower, under the shadow
}

// A group box's accelerator focuses its first child; a box that cannot take the focus leaves the
// character to others.
TEST_F(WbPanelTest, GroupBoxAcceleratorFocusesItsFirstChild) {
  TForm* form = NewForm();
  auto* other = new TWbCheckBox(form);
  other->SetParent(form);
  other->SetBounds(10, 150, 100, 17);
  auto* box = new TWbGroupBox(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 200, 105);
  box->SetCaption("&Video");
  auto* first = new TWbCheckBox(form);
  first->SetParent(box);
  first->SetBounds(8, 30, 100, 17);
  auto* second = new TWbCheckBox(form);
  second->SetParent(box);
  second->SetBounds(8, 60, 100, 17);
  form->Show();
  // The focus starts outside the box, so a change of focus can only come from the accelerator.
  other->SetFocus();
  Settle();
  // A character that does not match the caption is answered with 0, and the focus stays where it
  // was.
  EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'a', 0), 0);
  EXPECT_TRUE(other->Focused());
  // The lower-case letter matches the capital V of "&Video", and the answer 1 marks the character
  // as used. The focus goes to the first of the two check boxes.
  EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'v', 0), 1);
  EXPECT_TRUE(first->Focused());
  // Moves the focus out again before the box is disabled, so that the last check can show it was
  // not taken back.
  other->SetFocus();
  box->SetEnabled(false);
  EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'v', 0), 0);
  EXPECT_TRUE(other->Focused());
}
