// Press tracking of the custom button and the control button's glyph strip and repeat clicks.

#include <gtest/gtest.h>

#include <memory>

#include "VclTestSupport.h"
#include "WbTestSupport.h"
#include "backend/ScriptedInput.h"
#include "rtl/TypInfo.h"
#include "toolkit/controls/WbButton.h"
#include "vcl/Timers.h"

namespace {

// Tests the buttons in two settings. Where mouse input matters, a borderless form is shown at
// (100, 100) and raw button and move events are sent to screen points; property and drawing tests
// use buttons with no owner or parent. The probe class counts the ChangeState calls made when a
// press completes, and the click log stamps each click with the fixture's fake time, so that
// repeat intervals can be compared exactly. Input is followed by Settle() before any state is
// read.
class TProbeButton : public TWbCustomButton {
  TAVREN_CLASS(TProbeButton, TWbCustomButton)
 public:
  using TWbCustomButton::TWbCustomButton;
  int Changes = 0;

 protected:
  // Stands in for the reaction to a completed press, without calling the inherited method, so
  // Changes goes up by one for each press that counts and stays put for a cancelled one.
  void ChangeState() override { ++Changes; }
};

struct ClickLog : TObject {
  std::vector<uint64_t> At;
  // Must be set before the first click arrives, as Click uses it without a check.
  FakeClock* Clock = nullptr;
  void Click(TObject*) { At.push_back(Clock->Now()); }
};

using WbButtonTest = VclTest;

}  // namespace

TAVREN_CLASS_IMPL(TProbeButton)

TEST_F(WbButtonTest, PressActsOnlyWhenReleasedOverTheButton) {
  TForm* form = NewForm(100, 100, 300, 200);
  // Without a border the client area starts at the form's own corner, so a screen point is 100
  // plus the client coordinate: 100 + 20 is x = 20 on the form, inside the button's 10 to 110.
  form->SetBorderStyle(bsNone);
  auto* button = new TProbeButton(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 100, 20);
  form->Show();
  Settle();
  POINT inside{100 + 20, 100 + 15}, outside{100 + 200, 100 + 100};
  InputMouseButton(inside, MouseButton::Left, true);
  Settle();
  EXPECT_TRUE(button->IsPressed());
  // Moving off lifts the button but doesn't end the tracking, which is why moving back on presses
  // it again.
  InputMouseMove(outside);
  Settle();
  EXPECT_FALSE(button->IsPressed());
  InputMouseMove(inside);
  Settle();
  EXPECT_TRUE(button->IsPressed());  // back on: pressed again
  InputMouseMove(outside);
  InputMouseButton(outside, MouseButton::Left, false);
  Settle();
  // Released off the button, the press ends without a ChangeState call.
  EXPECT_EQ(button->Changes, 0);
  EXPECT_FALSE(button->IsTracking());
  ScriptClick(inside);
  Settle();
  EXPECT_EQ(button->Changes, 1);
  // A right release while a left press is tracked ends the tracking like a left one.
  InputMouseButton(inside, MouseButton::Left, true);
  InputMouseButton(inside, MouseButton::Right, true);
  InputMouseButton(inside, MouseButton::Right, false);
  Settle();
  EXPECT_EQ(button->Changes, 2);
  EXPECT_FALSE(button->IsTracking());
  // The left button is still held in the scripted input, so it is let go here.
  InputMouseButton(inside, MouseButton::Left, false);
  Settle();
}

TEST_F(WbButtonTest, GlyphStripSetsTheImageCount) {
  struct Case {
    Integer Width, Height;
    TNumGlyphs Expected;
  };
  // A strip holds square images side by side: 64 / 16 gives 4 and 32 / 16 gives 2. 96 / 16 would
  // be 6, more than the limit of 4, so the count falls to 1.
  const Case kCases[] = {{64, 16, 4}, {96, 16, 1}, {40, 16, 3}, {32, 16, 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Width);
    TWbControlButton button(nullptr);
    // Starting from 3 makes an unchanged count tell apart from the fallback of 1.
    button.SetNumGlyphs(3);
    TBitmap glyph;
    FillBitmap(glyph, c.Width, c.Height, clRed);
    button.SetGlyph(&glyph);
    EXPECT_EQ(button.GetNumGlyphs(), c.Expected);  // 40 x 16 is no whole strip: unchanged
  }
  // A count read from a stored form stays within the strip's 1 to 4 images.
  TWbControlButton button(nullptr);
  button.SetNumGlyphs(0);
  EXPECT_EQ(button.GetNumGlyphs(), 1);
  button.SetNumGlyphs(9);
  EXPECT_EQ(button.GetNumGlyphs(), 4);
}

TEST_F(WbButtonTest, ControlButtonPublishesWhatAStoredFormSets) {
  // A stored form sets properties by name, so each of these must stay published. The check goes on
  // after a failure and prints the name, so one run lists all that are missing.
  const char* const kNames[] = {"Flat", "Glyph", "NumGlyphs", "Delay", "InitialDelay", "RepeatClicks", "Style",
                                "Action", "Caption", "Color", "DragCursor", "DragKind", "DragMode", "Enabled",
                                "Hint", "ParentShowHint", "PopupMenu", "ShowHint", "Visible", "OnClick",
                                "OnContextPopup", "OnDragDrop", "OnDragOver", "OnEndDock", "OnEndDrag",
                                "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnMouseEnter", "OnMouseLeave",
                                "OnStartDock", "OnStartDrag"};
  for (const char* name : kNames) EXPECT_TRUE(IsPublishedProp(TWbControlButton::ClassInfo(), name)) << name;
  TWbControlButton button(nullptr);
  EXPECT_EQ(button.GetDragMode(), dmManual);
  EXPECT_EQ(button.GetColor(), clBtnFace);
}

TEST_F(WbButtonTest, ControlButtonRepeatsOnTheClockAndOnceMoreOnRelease) {
  TForm* form = NewForm(100, 100, 200, 100);
  form->SetBorderStyle(bsNone);
  auto* button = new TWbControlButton(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 17, 21);
  button->SetRepeatClicks(true);
  button->SetStyle(cbsUp);
  ClickLog log;
  // The log reads the fixture's own fake clock, the one the expected times below are measured on.
  log.Clock = &clock;
  button->SetOnClick(MakeEvent<&ClickLog::Click>(&log));
  form->Show();
  Settle();
  POINT inside{100 + 15, 100 + 15};
  InputMouseButton(inside, MouseButton::Left, true);
  Settle();
  EXPECT_TRUE(button->GetDown());
  const uint64_t start = clock.Now();
  while (log.At.size() < 3) Application()->HandleMessage();
  // The press itself logs nothing: the first click comes after an initial 400, then one every 100.
  EXPECT_EQ(log.At[0] - start, 400u);
  EXPECT_EQ(log.At[1] - start, 500u);
  EXPECT_EQ(log.At[2] - start, 600u);
  InputMouseButton(inside, MouseButton::Left, false);
  Settle();
  // Three repeats plus the click made by the release.
  EXPECT_EQ(log.At.size(), 4u);
  EXPECT_FALSE(button->GetDown());
  EXPECT_FALSE(button->GetRepeatTimer()->GetEnabled());
  // Time enough for ten more repeats, which would show up in the log if the timer were still
  // running.
  clock.Advance(1000);
  Settle();
  EXPECT_EQ(log.At.size(), 4u);
}

TEST_F(WbButtonTest, StyledCaptionShiftsRightAlignedText) {
  TProbeButton button(nullptr);
  button.SetCaption("Go");
  // Black on white, so any pixel that isn't white counts as ink.
  button.GetFont()->SetColor(clBlack);
  TBitmap plain, shifted;
  FillBitmap(plain, 60, 20, clWhite);
  FillBitmap(shifted, 60, 20, clWhite);
  button.DrawStyledText(plain.GetCanvas(), {0, 0, 60, 20}, DT_SINGLELINE);
  button.DrawStyledText(shifted.GetCanvas(), {0, 0, 60, 20}, DT_SINGLELINE | DT_RIGHT);
  // Right-aligned text ends TextShadowDepth pixels before the right edge, even in tsNormal.
  Integer lastInk = -1;
  // Columns are scanned from left to right and each one with ink overwrites the last, leaving the
  // rightmost. With no ink at all the value stays -1 and fails the lower bound below.
  for (Integer x = 0; x < 60; ++x)
    for (Integer y = 0; y < 20; ++y)
      if (PixelAt(shifted, x, y) != 0xFFFFFF) lastInk = x;
  // The last column is 59, so ink must stop at least two columns short of it; the lower bound of
  // 50 shows that the text really went to the right.
  EXPECT_LE(lastInk, 57);
  EXPECT_GE(lastInk, 50);
  EXPECT_GT(CountPixels(plain, 0xFFFFFF), 0);
}

// The glyph sits centred inside the face; pressed, it moves one pixel right and down, and with
// visual styles one pixel right only.
TEST_F(WbButtonTest, PressedGlyphMovesDownOnlyWithoutVisualStyles) {
  TForm* form = NewForm(100, 100, 200, 100);
  form->SetBorderStyle(bsNone);
  auto* button = new TWbControlButton(form);
  button->SetParent(form);
  button->SetBounds(10, 10, 21, 21);
  TBitmap glyph;
  FillBitmap(glyph, 6, 6, clRed);
  // The bottom left pixel, not the top left one, which must stay red for the corner search below
  // to find it.
  glyph.GetCanvas()->SetPixel(0, 5, clOlive);  // the corner pixel names the transparent colour
  button->SetGlyph(&glyph);
  form->Show();
  Settle();
  // Repaints the form and reads its window row by row until the first red pixel, which is the
  // glyph's top left corner relative to the button at (10, 10). Both loops stop once it is found;
  // (-1, -1) means no red was seen.
  auto glyphCorner = [&] {
    form->Repaint();
    HDC dc = GetDC(form->GetHandle());
    TPoint corner{-1, -1};
    for (Integer y = 0; y < 21 && corner.X < 0; ++y)
      for (Integer x = 0; x < 21 && corner.X < 0; ++x)
        if ((GetPixel(dc, 10 + x, 10 + y) & 0xFFFFFF) == 0x0000FF) corner = {x, y};
    ReleaseDC(form->GetHandle(), dc);
    return corner;
  };
  struct Case {
    bool Themed, Down;
    TPoint Corner;
  };
  // At rest the corner is (21 - 6) / 2, cut to 7, both ways. Pressed it is (8, 8) without a theme
  // and (8, 7) with one.
  const Case kCases[] = {{false, false, {7, 7}}, {false, true, {8, 8}}, {true, false, {7, 7}}, {true, true, {8, 7}}};
  POINT inside{100 + 20, 100 + 20};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Themed << c.Down);
    // Lives for one pass of the loop, so the theme is in place before the press and gone before
    // the next case.
    std::unique_ptr<RecordingTheme> theme;
    if (c.Themed) theme = std::make_unique<RecordingTheme>();
    if (c.Down) {
      InputMouseButton(inside, MouseButton::Left, true);
      Settle();
      ASSERT_TRUE(button->GetDown());
    }
    EXPECT_EQ(glyphCorner(), c.Corner);
    if (c.Down) {
      // Lets the button up again, as the next case expects to start from rest.
      InputMouseButton(inside, MouseButton::Left, false);
      Settle();
    }
  }
}
