#include <functional>
#include <memory>

#include "EditorsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvButtons.h"
#include "vcl/ControlsMessages.h"

namespace {

// A menu that records where it was asked to open instead of running its loop.
class TRecordingMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;
  // Gathers one point per call, so a test that keeps the menu over several rounds has to clear it
  // between them.
  std::vector<TPoint> popups;
  void Popup(Integer X, Integer Y) override { popups.push_back(TPoint(X, Y)); }
};

// Derives from TObject so that its methods can be bound as event handlers through MakeEvent.
struct Counter : TObject {
  int clicks = 0;
  int menuRequests = 0;
  void Click(TObject*) { ++clicks; }
  // Setting Handled reports the request as dealt with; the split button test can therefore count
  // requests without giving the button a menu.
  void MenuRequested(TObject*, TPopupMenu*&, bool& Handled) {
    ++menuRequests;
    Handled = true;
  }
};

// The form sits at a fixed place away from the screen's corner, so that the point (5, 5) used by
// the tests lies outside it and outside its buttons.
class Buttons : public EditorsTest {
 protected:
  // The base class must run first because it supplies the form that is placed and shown here.
  void SetUp() override {
    EditorsTest::SetUp();
    form->SetBounds(100, 100, 400, 300);
    form->Show();
    Pump();
  }
  // The form owns the button, so a test may leave it behind or delete it early. The 90 by 26 size
  // is relied on by tests that compute arrow or pixel positions from it.
  TkvButton* NewButton(Integer Left, Integer Top, const char* Caption = "Button") {
    auto* button = new TkvButton(form);
    button->SetParent(form);
    button->SetBounds(Left, Top, 90, 26);
    button->SetCaption(Caption);
    // Pins the look, so that the states and pixels tested do not depend on the look and feel a new
    // button starts with.
    button->GetLookAndFeel()->SetKind(lfUltraFlat);
    return button;
  }
  // Scripted input takes screen points, while the tests think in a control's own coordinates.
  TPoint Screen(TControl* Control, Integer X, Integer Y) { return Control->ClientToScreen(TPoint(X, Y)); }
  // A glyph strip of 16 x 16 images, each a square of its own colour on the transparent colour.
  static std::unique_ptr<TBitmap> Strip(Integer Width, Integer Height) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(Width, Height);
    // The whole strip starts as fuchsia, which then shows as a border two pixels wide around each
    // square.
    bitmap->GetCanvas()->GetBrush()->SetColor(clFuchsia);
    bitmap->GetCanvas()->FillRect(TRect(0, 0, Width, Height));
    for (Integer x = 0; x < Width; x += 16) {
      // The grey tells the pictures apart: the first is 0x202020, the second 0x404040 and the
      // third, at x = 32, 32 / 16 + 1 = 3 times 0x202020 = 0x606060. Tests look for these exact
      // values.
      bitmap->GetCanvas()->GetBrush()->SetColor(static_cast<TColor>(0x202020 * (x / 16 + 1)));
      bitmap->GetCanvas()->FillRect(TRect(x + 2, 2, x + 14, Height - 2));
    }
    return bitmap;
  }
  Counter counter;
};

// Each case changes a fresh button in one way and reads the state it would draw in. The last case
// sets two things at once to fix their order of precedence.
TEST_F(Buttons, StateFollowsEnabledPressedHotDefaultAndSpeedMode) {
  struct Case {
    const char* name;
    // A std::function rather than a plain function pointer, because the hot case captures the
    // fixture to reach Screen.
    std::function<void(TkvButton*)> setUp;
    TkvButtonState state;
  };
  const Case kCases[] = {
      {"plain", [](TkvButton*) {}, kvbsNormal},
      {"disabled", [](TkvButton* b) { b->SetEnabled(false); }, kvbsDisabled},
      {"focused draws as the default button", [](TkvButton* b) { b->SetFocus(); }, kvbsDefault},
      {"down in a group", [](TkvButton* b) { b->SetGroupIndex(1), b->SetDown(true); }, kvbsPressed},
      {"the form's default button", [](TkvButton* b) { b->SetDefault(true); }, kvbsDefault},
      {"speed mode has no default look", [](TkvButton* b) { b->SetCanBeFocused(false), b->SetDefault(true); },
       kvbsNormal},
      {"hot under the mouse", [this](TkvButton* b) { ScriptMouseMove(Screen(b, 20, 10)); }, kvbsHot},
      {"disabled wins over down", [](TkvButton* b) { b->SetGroupIndex(1), b->SetDown(true), b->SetEnabled(false); },
       kvbsDisabled},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Parks the mouse off the form first. Every button appears at the same place, so a mouse left
    // there by the hot case would light the next one.
    ScriptMouseMove(TPoint(5, 5));
    TkvButton* button = NewButton(10, 10);
    Pump();
    c.setUp(button);
    Pump();
    EXPECT_EQ(button->ButtonState(), c.state);
    delete button;
    Pump();
  }
}

// A state without a colour of its own falls back on Normal, and the normal state in turn falls
// back on Default. The steps below build on one another, so their order matters.
TEST_F(Buttons, StateColoursFallBackOnNormalAndDefault) {
  TkvButton* button = NewButton(10, 10);
  TkvButtonColors* colors = button->GetColors();
  colors->SetNormal(clRed);
  EXPECT_EQ(colors->FaceColorFor(kvbsHot), clRed);
  EXPECT_EQ(colors->FaceColorFor(kvbsPressed), clRed);
  EXPECT_EQ(colors->FaceColorFor(kvbsNormal), clRed);
  // The fallback on Normal is for the face; the text colour stays at clDefault.
  EXPECT_EQ(colors->TextColorFor(kvbsHot), clDefault);
  // clNone takes the colour out of the assigned set, which opens the way to the second fallback.
  colors->SetNormal(clNone);
  EXPECT_FALSE(colors->GetAssignedColors().Contains(kvbcNormal));
  colors->SetDefault(clLime);
  EXPECT_EQ(colors->FaceColorFor(kvbsNormal), clLime);
  // The fallback does not chain: with Normal unassigned, the hot state does not go on to the lime
  // Default colour.
  EXPECT_EQ(colors->FaceColorFor(kvbsHot), clDefault);
  // The set of assigned colours is the designer's: at run time setting it does nothing.
  colors->SetAssignedColors({});
  // The empty set passed above has not cleared the lime colour assigned earlier.
  EXPECT_TRUE(colors->GetAssignedColors().Contains(kvbcDefault));
}

// A shared non-zero group index makes the two buttons exclude each other. The action on the first
// one shows that being released by a neighbour reaches the action too.
TEST_F(Buttons, SpeedButtonsOfAGroupStayDownLikeRadioButtons) {
  TkvButton* first = NewButton(10, 10, "One");
  TkvButton* second = NewButton(110, 10, "Two");
  for (TkvButton* b : {first, second}) b->SetGroupIndex(1);
  auto* action = new TAction(form);
  first->SetAction(action);
  ScriptClick(Screen(first, 20, 10));
  Pump();
  EXPECT_TRUE(first->GetDown());
  // Checks the action by hand, so that the unchecking expected below is a real change and not just
  // its starting value.
  action->SetChecked(true);
  ScriptClick(Screen(second, 20, 10));
  Pump();
  EXPECT_FALSE(first->GetDown());
  EXPECT_FALSE(action->GetChecked()) << "a released button unchecks its action";
  EXPECT_TRUE(second->GetDown());
  // A down button is released only by another button of its group, unless all may be up.
  ScriptClick(Screen(second, 20, 10));
  Pump();
  EXPECT_TRUE(second->GetDown());
  // Set on one button, the permission spreads to the whole group, as the next line reads it from
  // the other button.
  second->SetAllowAllUp(true);
  EXPECT_TRUE(first->GetAllowAllUp());
  // The same click that left the button down before now releases it.
  ScriptClick(Screen(second, 20, 10));
  Pump();
  EXPECT_FALSE(second->GetDown());
}

// Clicks on both sides of the border between the two parts, and at the last pixel column, to fix
// where the arrow part begins.
TEST_F(Buttons, ASplitButtonOpensItsMenuOnlyFromItsArrowPart) {
  TkvButton* button = NewButton(10, 10);
  button->SetKind(kvbkDropDownButton);
  button->SetOnClick(MakeEvent<&Counter::Click>(&counter));
  button->SetOnDropDownMenuPopup(MakeEvent<&Counter::MenuRequested>(&counter));
  Pump();
  struct Case {
    Integer x;
    bool menu;
  };
  // The arrow part is the last 15 of the 90 columns: x = 74 still clicks, x = 75 asks for the
  // menu, and so does x = 89.
  const Case kCases[] = {{20, false}, {90 - 16, false}, {90 - 15, true}, {90 - 1, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.x);
    // One counter serves all the cases, so it starts from zero in each.
    counter.clicks = counter.menuRequests = 0;
    ScriptClick(Screen(button, c.x, 10));
    Pump();
    EXPECT_EQ(counter.menuRequests, c.menu ? 1 : 0);
    // The main part clicks (the arrow part's release belongs to the menu's own loop).
    if (!c.menu) {
      EXPECT_EQ(counter.clicks, 1);
    }
  }
}

TEST_F(Buttons, ADropDownButtonNearTheBottomOpensItsMenuAbove) {
  auto* menu = new TRecordingMenu(form);
  for (int i = 0; i < 3; ++i) {
    auto* item = new TMenuItem(menu);
    item->SetCaption("Item");
    menu->GetItems()->Add(item);
  }
  // Measured after the items are added, since the expected position above the button depends on
  // the full height.
  const Integer height = PopupMenuHeight(menu);
  TRect area = NearestMonitorWorkArea(TPoint(0, 0));
  for (bool nearBottom : {false, true}) {
    SCOPED_TRACE(nearBottom);
    // With its top 60 pixels above the end of the work area, the form leaves too little room for
    // three items under the button.
    form->SetTop(nearBottom ? area.Bottom - 60 : 100);
    TkvButton* button = NewButton(10, 10);
    button->SetKind(kvbkDropDown);
    button->SetDropDownMenu(menu);
    Pump();
    // Posted rather than sent, so the menu opens from the message loop during the next Pump.
    PostMessage(button->GetHandle(), KVM_DROPDOWNMENU, 0, 0);
    Pump();
    ASSERT_EQ(menu->popups.size(), 1u);
    TPoint below = Screen(button, 0, button->GetHeight());
    // Opening upwards, the menu ends two pixels above the button. With below.Y = 900, a height of
    // 70 and a button 26 high, it starts at 900 - 70 - 26 - 2 = 802 and ends at 872, while the
    // button's top is at 874.
    EXPECT_EQ(menu->popups[0].Y, nearBottom ? below.Y - height - button->GetHeight() - 2 : below.Y);
    // The recording menu returns at once, and by then the button must no longer count its menu as
    // open.
    EXPECT_FALSE(button->IsMenuOpen());
    // The menu is shared by both rounds, and the size check expects exactly one point in each.
    menu->popups.clear();
    delete button;
  }
}

// The value -1 is legal and means a free margin, so -2 is the first value refused; the earlier 3
// survives it. The second half reads the result of the message: 1 when the button took the
// character, 0 when it did not.
TEST_F(Buttons, MarginBelowMinusOneIsIgnoredAndTheAcceleratorClicks) {
  TkvButton* button = NewButton(10, 10, "&Go");
  button->SetMargin(3);
  button->SetMargin(-2);
  EXPECT_EQ(button->GetMargin(), 3);
  button->SetOnClick(MakeEvent<&Counter::Click>(&counter));
  EXPECT_EQ(button->Perform(CM_DIALOGCHAR, 'g', 0), 1);
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(button->Perform(CM_DIALOGCHAR, 'x', 0), 0);
  EXPECT_EQ(counter.clicks, 1);
  // A speed button takes its accelerator; a disabled button does not.
  button->SetCanBeFocused(false);
  EXPECT_EQ(button->Perform(CM_DIALOGCHAR, 'g', 0), 1);
  EXPECT_EQ(counter.clicks, 2);
  button->SetEnabled(false);
  EXPECT_EQ(button->Perform(CM_DIALOGCHAR, 'g', 0), 0);
  EXPECT_EQ(counter.clicks, 2);
}

// Follows the picture along its chain: the glyph takes the index from the action and the images
// from the action's list. Each link is then cut in turn.
TEST_F(Buttons, TheGlyphShowsTheActionsImageFromItsListsImages) {
  auto* images = new TCustomImageList(form, 16, 16);
  auto strip = Strip(32, 16);
  images->AddMasked(strip.get(), clFuchsia);
  auto* list = new TActionList(form);
  // The form owns the action, so it outlives the deletion of its list further down and can be
  // asked about it.
  auto* action = new TAction(form);
  action->SetActionList(list);
  action->SetImageIndex(1);
  action->SetCaption("Convert");
  TkvButton* button = NewButton(10, 10);
  button->SetAction(action);
  TkvButtonGlyph* glyph = button->GetGlyphObject();
  // The list has no images yet: the index alone shows nothing.
  EXPECT_EQ(glyph->GetImages(), nullptr);
  EXPECT_EQ(glyph->GetImageIndex(), 1);

  list->SetImages(images);
  // Giving the list its images reaches the glyph at once, without the action being assigned again.
  EXPECT_EQ(glyph->GetImages(), images);
  EXPECT_EQ(glyph->GetImageIndex(), 1);
  // A repeated update from the same action must not lose the images.
  button->UpdateAction(action);
  EXPECT_EQ(glyph->GetImages(), images);
  action->SetImageIndex(0);
  EXPECT_EQ(glyph->GetImageIndex(), 0);
  Pump();
  // The image is drawn: the first picture's square shows left of the caption.
  bool found = false;
  // Scans the left half of the button along its middle row, 10 + 26 / 2 = 23, and stops at the
  // first hit. 0x202020 is the strip's first picture, which fits the index 0 just set.
  for (Integer x = 10; x < 10 + button->GetWidth() / 2 && !found; ++x) found = FormPixel(x, 10 + 13) == 0x202020;
  EXPECT_TRUE(found);

  // A freed image list or action list leaves no picture behind; so does leaving the action.
  delete images;
  EXPECT_EQ(list->GetImages(), nullptr);
  EXPECT_EQ(glyph->GetImages(), nullptr);
  auto* others = new TCustomImageList(form, 16, 16);
  // A new image list proves that the glyph still follows the action list after the first images
  // were freed.
  list->SetImages(others);
  EXPECT_EQ(glyph->GetImages(), others);
  delete list;
  EXPECT_EQ(action->GetActionList(), nullptr);
  EXPECT_EQ(glyph->GetImages(), nullptr);
  button->SetAction(nullptr);
  EXPECT_EQ(glyph->GetImageIndex(), -1);
}

// The count is guessed from the shape of the picture, as its width divided by its height.
TEST_F(Buttons, GlyphStripsGiveTheirImageCount) {
  struct Case {
    Integer width;
    Integer numGlyphs;
  };
  // 64 / 16 = 4 and 48 / 16 = 3 are taken as counts. 80 / 16 = 5 is too many, 20 does not divide
  // evenly and 0 has no picture, so all three give 1.
  const Case kCases[] = {{64, 4}, {48, 3}, {80, 1}, {20, 1}, {16, 1}, {0, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.width);
    TkvButtonGlyph glyph;
    auto strip = Strip(c.width, 16);
    glyph.SetGlyph(strip.get());
    EXPECT_EQ(glyph.GetNumGlyphs(), c.numGlyphs);
    // A picture 0 pixels wide has no image to prepare.
    EXPECT_EQ(glyph.ImageIndexForState(kvbsNormal) >= 0, c.width > 0);
  }
}

// With two pictures the pressed state shares the index of the normal one; with three it gets its
// own.
TEST_F(Buttons, ThePressedImageIsTheThirdOfAStrip) {
  for (Integer count : {2, 3}) {
    SCOPED_TRACE(count);
    TkvButtonGlyph glyph;
    auto strip = Strip(16 * count, 16);
    glyph.SetGlyph(strip.get());
    Integer up = glyph.ImageIndexForState(kvbsNormal);
    Integer pressed = glyph.ImageIndexForState(kvbsPressed);
    EXPECT_EQ(pressed == up, count < 3);
    // The pressed image shows the strip's own third picture.
    auto image = std::make_unique<TBitmap>();
    image->SetSize(16, 16);
    // Copies the prepared image out of the shared list, so that the check looks at what would be
    // drawn and not just at the index.
    glyph.GetGlyphList()->GetImageAt(pressed, image.get(), nullptr);
    // The point (8, 8) lies inside the square, clear of its transparent border.
    EXPECT_EQ(image->GetCanvas()->GetPixel(8, 8), count < 3 ? 0x202020 : 0x606060);
  }
}

// With both margin and spacing at -1, the space left over is split evenly before the picture,
// between picture and caption, and after the caption.
TEST_F(Buttons, FreeMarginAndSpacingSplitTheWidthInThree) {
  TkvButtonGlyph glyph;
  auto strip = Strip(16, 16);
  glyph.SetGlyph(strip.get());
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(200, 40);
  TkvCanvas canvas(bitmap->GetCanvas());
  TRect client(10, 5, 160, 35);
  TPoint glyphPos;
  TRect textRect;
  glyph.ComputeLayout(&canvas, client, TPoint(0, 0), "Open", blGlyphLeft, -1, -1, kvbsNormal, 0, false, glyphPos,
                      textRect);
  const Integer textWidth = textRect.Width();
  // For a caption 29 pixels wide, (150 - 16 - 29) / 3 = 35: the picture starts at 10 + 35 = 45,
  // the caption at 45 + 16 + 35 = 96, and 35 pixels stay free at the right.
  const Integer third = (150 - 16 - textWidth) / 3;
  EXPECT_EQ(glyphPos, TPoint(10 + third, 5 + (30 - 16) / 2));
  EXPECT_EQ(textRect.Left, 10 + third + 16 + third);
  // The right gap also takes the remainder of the division by three, which is at most 2.
  EXPECT_NEAR(150 - (textRect.Right - 10), third, 2);
}

TEST_F(Buttons, LayoutPlacesPictureAndCaptionByMarginAndSpacing) {
  TkvButtonGlyph glyph;
  auto strip = Strip(16, 16);
  glyph.SetGlyph(strip.get());
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(200, 40);
  TkvCanvas canvas(bitmap->GetCanvas());
  const TRect client(10, 5, 160, 35);  // 150 x 30
  TPoint g;
  TRect t;
  // This first call only measures the caption; its width and height feed the expected positions of
  // all the cases.
  glyph.ComputeLayout(&canvas, client, TPoint(0, 0), "Open", blGlyphLeft, 0, 0, kvbsNormal, 0, false, g, t);
  const Integer tw = t.Width(), th = t.Height();
  ASSERT_GT(tw, 0);
  // The caption's height is counted with one extra pixel when it is centred, so it may stand one
  // pixel higher than the picture's rule would put it.
  const Integer middleY = 5 + (30 - 16) / 2, textY = 5 + (30 - th - 1) / 2;
  const Integer middleX = 10 + (150 - 16) / 2, textX = 10 + (150 - tw) / 2;
  struct Case {
    const char* name;
    TButtonLayout layout;
    Integer margin, spacing;
    UINT biDiFlags;
    TPoint glyph, text;
  };
  // The client spans x from 10 to 160 and y from 5 to 35. On the right, a margin of 4 puts the
  // picture at 160 - 4 - 16 = 140, and the caption ends 3 pixels before it. At the bottom, a
  // margin of 2 puts it at 35 - 2 - 16 = 17, and the caption ends at 16.
  const Case kCases[] = {
      {"left", blGlyphLeft, 4, 3, 0, {14, middleY}, {10 + 4 + 16 + 3, textY}},
      {"right", blGlyphRight, 4, 3, 0, {140, middleY}, {140 - 3 - tw, textY}},
      {"right to left swaps the sides", blGlyphLeft, 4, 3, DT_RIGHT | DT_RTLREADING, {140, middleY},
       {140 - 3 - tw, textY}},
      {"top", blGlyphTop, 2, 1, 0, {middleX, 7}, {textX, 7 + 16 + 1}},
      {"bottom", blGlyphBottom, 2, 1, 0, {middleX, 5 + 30 - 2 - 16}, {textX, 5 + 30 - 2 - 16 - 1 - th}},
      {"free spacing halves what the margin leaves", blGlyphLeft, 4, -1, 0, {14, middleY},
       {14 + 16 + (150 - 4 - 16 - tw) / 2, textY}},
      {"free margin centres picture and caption", blGlyphLeft, -1, 4, 0, {10 + (150 - 16 - 4 - tw) / 2, middleY},
       {10 + (150 - 16 - 4 - tw) / 2 + 16 + 4, textY}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    glyph.ComputeLayout(&canvas, client, TPoint(0, 0), "Open", c.layout, c.margin, c.spacing, kvbsNormal, c.biDiFlags,
                        false, g, t);
    EXPECT_EQ(g, c.glyph);
    EXPECT_EQ(t.TopLeft(), c.text);
    EXPECT_EQ(t.Width(), tw);
    // A pressed button's content moves by the painter's shift.
    glyph.ComputeLayout(&canvas, client, TPoint(1, 1), "Open", c.layout, c.margin, c.spacing, kvbsNormal,
                        c.biDiFlags, false, g, t);
    // The shift moves picture and caption together, so their distance stays the same.
    EXPECT_EQ(g, TPoint(c.glyph.X + 1, c.glyph.Y + 1));
    EXPECT_EQ(t.TopLeft(), TPoint(c.text.X + 1, c.text.Y + 1));
  }
}

// Without a picture the spacing of 4 plays no part in the position; just the text's own margins
// do.
TEST_F(Buttons, ACaptionWithoutPictureKeepsItsTextMarginsAndLineBreaks) {
  TkvButtonGlyph glyph;
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(200, 80);
  TkvCanvas canvas(bitmap->GetCanvas());
  const TRect client(0, 0, 150, 80);
  TPoint g;
  TRect one, two;
  glyph.ComputeLayout(&canvas, client, TPoint(0, 0), "Open", blGlyphLeft, -1, 4, kvbsNormal, 0, false, g, one);
  // One pixel of margin on the left and two on the right: the caption (and the margins) centred.
  EXPECT_EQ(one.Left, (150 - (one.Width() + 3)) / 2 + 1);
  glyph.ComputeLayout(&canvas, client, TPoint(0, 0), "Open\nFile", blGlyphLeft, -1, 4, kvbsNormal, 0, false, g, two);
  // The line feed in the caption starts a second line, so the measured height doubles.
  EXPECT_EQ(two.Height(), 2 * one.Height());
}

// Draws the same caption normal and disabled on grey, and compares the boxes around the dark and
// the light pixels.
TEST_F(Buttons, ADisabledCaptionIsEmbossed) {
  TkvButtonGlyph glyph;
  const TColor highlight = ColorToRGB(clBtnHighlight);
  // The scan counts a pixel as light above 0xC0, so a darker system highlight colour would make
  // the test meaningless.
  ASSERT_GT(highlight & 0xFF, 0xC0);
  for (TkvButtonState state : {kvbsNormal, kvbsDisabled}) {
    SCOPED_TRACE(state);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(80, 30);
    TCanvas* c = bitmap->GetCanvas();
    c->GetBrush()->SetColor(clGray);
    c->FillRect(TRect(0, 0, 80, 30));
    c->GetFont()->SetColor(clBlack);
    TkvCanvas canvas(c);
    glyph.DrawCaption(&canvas, "Hdg", TRect(10, 5, 60, 25), state, 0, false);
    // The boxes start inside out: the first pixel found sets all four sides, and a Right of -1
    // means that none was found.
    TRect dark(1000, 1000, -1, -1), light(1000, 1000, -1, -1);
    for (Integer y = 0; y < 30; ++y)
      for (Integer x = 0; x < 80; ++x) {
        TColor p = c->GetPixel(x, y);
        // Clearly lighter or darker than the grey ground (smoothed edges count by their majority).
        TRect* box = (p & 0xFF) > 0xC0 ? &light : ((p & 0xFF) < 0x40 ? &dark : nullptr);
        if (!box) continue;
        box->Left = std::min(box->Left, x), box->Top = std::min(box->Top, y);
        box->Right = std::max(box->Right, x), box->Bottom = std::max(box->Bottom, y);
      }
    ASSERT_GE(dark.Right, 0);
    if (state == kvbsNormal) {
      EXPECT_LT(light.Right, 0) << "no highlight copy";
    } else {
      // The highlight copy lies one pixel right of and below the text.
      EXPECT_GT(light.Right, dark.Right);
      EXPECT_GT(light.Bottom, dark.Bottom);
    }
    // The brush style is given back.
    EXPECT_EQ(c->GetBrush()->GetStyle(), bsSolid);
  }
}

// Both glyphs hold the same 16 by 16 picture, so they differ just by their places in the shared
// list.
TEST_F(Buttons, GlyphsOfOneSizeShareAListFreedWithTheLast) {
  auto strip = Strip(16, 16);
  auto first = std::make_unique<TkvButtonGlyph>();
  auto second = std::make_unique<TkvButtonGlyph>();
  first->SetGlyph(strip.get());
  second->SetGlyph(strip.get());
  // Asking for an index is what prepares the images, and even equal pictures get separate entries.
  EXPECT_NE(first->ImageIndexForState(kvbsNormal), second->ImageIndexForState(kvbsNormal));
  ASSERT_NE(first->GetGlyphList(), nullptr);
  EXPECT_EQ(first->GetGlyphList(), second->GetGlyphList());
  EXPECT_EQ(GlyphCacheInstance()->ListCount(), 1);
  first.reset();
  // The second glyph still uses the list, so freeing the first one must not take it away.
  EXPECT_EQ(GlyphCacheInstance()->ListCount(), 1);
  second.reset();
  // The cache itself goes with its last list, so the accessor returns null until a glyph needs it
  // again.
  EXPECT_EQ(GlyphCacheInstance(), nullptr);
}

}  // namespace

namespace {

// A menu whose item handler frees the button that opened it, or the menu itself.
class TFreeingMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;
  TComponent* victim = nullptr;
  // When the victim is the menu, the object deletes itself here, so nothing may touch it
  // afterwards in this method.
  void Popup(Integer, Integer) override { delete victim; }
};

// The button's code is still running when Popup returns, so it has to notice that it, or its menu,
// is gone before going on.
TEST_F(Buttons, AMenuThatFreesItsButtonOrItselfLeavesNothingBehind) {
  for (bool freeMenu : {false, true}) {
    SCOPED_TRACE(freeMenu ? "menu freed" : "button freed");
    auto* menu = new TFreeingMenu(form);
    TkvButton* button = NewButton(10, 10);
    button->SetKind(kvbkDropDown);
    button->SetDropDownMenu(menu);
    // The cast gives both branches one pointer type.
    menu->victim = freeMenu ? static_cast<TComponent*>(menu) : button;
    Pump();
    PostMessage(button->GetHandle(), KVM_DROPDOWNMENU, 0, 0);
    Pump();
    // Just the survivor can be examined: a button whose menu died must have dropped its pointer
    // and its open state.
    if (freeMenu) {
      EXPECT_EQ(button->GetDropDownMenu(), nullptr);
      EXPECT_FALSE(button->IsMenuOpen());
      delete button;
    } else {
      delete menu;
    }
  }
}

}  // namespace

namespace {

// The rows holding dark ink in a column band of a picture read through Pixel.
std::pair<Integer, Integer> InkRows(const std::function<TColor(Integer, Integer)>& Pixel, Integer Left, Integer Top,
                                    Integer Right, Integer Bottom) {
  // Both stay -1 when no row holds ink, which the caller checks for.
  Integer first = -1, last = -1;
  for (Integer y = Top; y < Bottom; ++y)
    for (Integer x = Left; x < Right; ++x) {
      TColor c = Pixel(x, y);
      // Dark means that the three channels add up to less than 288, an average under 0x60, so pale
      // smoothed edges do not count.
      if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 0x60) {
        if (first < 0) first = y;
        last = y;
        // One dark pixel settles the row.
        break;
      }
    }
  return {first, last};
}

}  // namespace

// The caption mixes tall letters with one that hangs below the line, so cutting it at the top or
// the bottom would shorten its rows of ink.
TEST_F(Buttons, ACaptionShowsWholeAndCentredUpAndDown) {
  for (TkvLookAndFeelKind kind : {lfFlat, lfStandard, lfUltraFlat, lfOffice11}) {
    SCOPED_TRACE(kind);
    TkvButton* button = NewButton(20, 20, "Hdg");
    button->GetLookAndFeel()->SetKind(kind);
    button->SetBounds(20, 20, 90, 25);
    Pump();
    // The same text drawn plainly in the button's font is the measure of its ink.
    auto plain = std::make_unique<TBitmap>();
    plain->SetSize(90, 40);
    plain->GetCanvas()->GetBrush()->SetColor(clWhite);
    plain->GetCanvas()->FillRect(TRect(0, 0, 90, 40));
    plain->GetCanvas()->SetFont(button->GetFont());
    plain->GetCanvas()->GetFont()->SetColor(clBlack);
    plain->GetCanvas()->TextOut(10, 10, "Hdg");
    auto expected =
        InkRows([&](Integer x, Integer y) { return plain->GetCanvas()->GetPixel(x, y); }, 0, 0, 90, 40);
    ASSERT_GE(expected.first, 0);
    // Inside the frame: the caption stands between columns 30 and 60.
    auto shown = InkRows([&](Integer x, Integer y) { return FormPixel(x, y); }, 20 + 30, 20 + 3, 20 + 60, 20 + 22);
    // Equal spans mean that no row of the caption was cut off.
    EXPECT_EQ(shown.second - shown.first, expected.second - expected.first);
    // Counts the free rows on each side inside the 25 rows from 20 to 44. Ink from 28 to 38 gives
    // 8 above and 6 below, within the tolerance of 3.
    const Integer above = shown.first - 20, below = 20 + 25 - 1 - shown.second;
    EXPECT_LE(std::abs(above - below), 3) << above << " above, " << below << " below";
    delete button;
  }
}

// Compares the text of an untouched button with that of a changed one, then reads the second back
// into a fresh form.
TEST(ButtonForms, AButtonStoresOnlyWhatDiffersAndItsAssignedColours) {
  auto* root = new TForm(nullptr, 0);
  root->SetName("Window");
  auto* button = new TkvButton(root);
  button->SetName("Start");
  button->SetParent(root);
  const String plain = WriteComponentToText(root);
  SCOPED_TRACE(plain);
  for (const char* name : {"Colors", "Kind", "Margin", "Spacing", "NumGlyphs", "Layout", "PopupAlignment", "Down",
                           "GroupIndex", "AllowAllUp", "CanBeFocused", "UseSystemPaint"})
    EXPECT_EQ(plain.find(name), String::npos) << name;
  button->GetColors()->SetHot(clRed);
  button->GetColors()->SetNormal(clDefault);  // clDefault stays unassigned
  button->SetKind(kvbkDropDownButton);
  button->SetMargin(2);
  const String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  EXPECT_NE(text.find("Colors.Hot"), String::npos);
  EXPECT_EQ(text.find("Colors.Normal"), String::npos);
  EXPECT_EQ(text.find("AssignedColors"), String::npos);
  delete root;
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TkvButton*>(copy->FindComponent("Start"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetColors()->GetHot(), clRed);
  // The set is not in the text, so reading the Hot colour alone must have rebuilt it.
  EXPECT_EQ(read->GetColors()->GetAssignedColors(), TkvButtonAssignedColors{kvbcHot});
  EXPECT_EQ(read->GetKind(), kvbkDropDownButton);
  EXPECT_EQ(read->GetMargin(), 2);
  // Writing the copy again must give the same text, which also catches properties not checked one
  // by one above.
  EXPECT_EQ(WriteComponentToText(copy), text);
  delete copy;
}

// A press that leaves the button and comes back over it lights the button as it lets the mouse
// go; the button goes out again when the mouse leaves it.
TEST_F(Buttons, AButtonLitAsItsPressEndsGoesOutWhenTheMouseLeaves) {
  TkvButton* button = NewButton(10, 10);
  button->SetOnClick(MakeEvent<&Counter::Click>(&counter));
  Pump();
  ScriptMouseMove(Screen(button, 20, 10));
  Pump();
  InputMouseButton(Screen(button, 20, 10), MouseButton::Left, true);
  Pump();
  // Leaves the button, which is 90 pixels wide, with the mouse button still held.
  ScriptMouseMove(Screen(button, 200, 100));
  Pump();
  // Time has to pass as well as messages, so that a leave noticed by a timer is seen too.
  PassTime(200);
  EXPECT_FALSE(button->IsHot());
  ScriptMouseMove(Screen(button, 30, 12));
  Pump();
  InputMouseButton(Screen(button, 30, 12), MouseButton::Left, false);
  Pump();
  // The release came over the button, so the excursion does not cost the click.
  EXPECT_EQ(counter.clicks, 1);
  EXPECT_EQ(button->ButtonState(), kvbsHot);
  ScriptMouseMove(TPoint(5, 5));
  Pump();
  PassTime(200);
  EXPECT_FALSE(button->IsHot());
  EXPECT_NE(button->ButtonState(), kvbsHot);
}
