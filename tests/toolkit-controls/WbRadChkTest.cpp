// The check box: its state cycle by mouse, Space and accelerator, read-only, glyph place and size.

#include <gtest/gtest.h>

#include "VclTestSupport.h"
#include "WbTestSupport.h"
#include "backend/ScriptedInput.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/controls/WbRadChk.h"
#include "user/VirtualKeys.h"
#include "vcl/ActnList.h"

namespace {

// Drives a check box with scripted mouse and keyboard input, with messages sent straight to it and
// with its setters, then reads back its state, glyph rectangle and painted pixels. The fixture
// makes a focused box on a small borderless form and ties its click event to a counter, so a test
// can tell a change that fires OnClick from a silent one. Settle has to run between scripted input
// and the checks on it. The counter belongs to the fixture and adds up over every box a test
// makes.
struct RadChkClicks : TObject {
  int Count = 0;
  void Click(TObject*) { ++Count; }
};

class WbCheckBoxTest : public VclTest {
 protected:
  // Shows the form before asking for focus, because a window that is not visible cannot take it.
  // Each call makes another form at the same place and leaves lastForm pointing at the newest.
  TWbCheckBox* NewBox() {
    TForm* form = NewForm(100, 100, 300, 200);
    // Without a border the client area starts at the form's own corner, which the screen point in
    // `inside` counts on.
    form->SetBorderStyle(bsNone);
    auto* box = new TWbCheckBox(form);
    box->SetParent(form);
    box->SetBounds(10, 10, 115, 17);
    box->SetCaption("&Mute");
    box->SetOnClick(MakeEvent<&RadChkClicks::Click>(&clicks));
    form->Show();
    box->SetFocus();
    Settle();
    lastForm = form;
    return box;
  }
  TForm* form() { return lastForm; }
  TForm* lastForm = nullptr;
  // Screen coordinates: the form's corner at 100 plus 15. The box starts at 10 on the form, so
  // this is its own point (5, 5), within its 115 x 17 pixels.
  POINT inside{100 + 15, 100 + 15};
  RadChkClicks clicks;
};

// A themed check-box part that leaves its outer ring of pixels out.
class RinglessTheme : public RecordingTheme {
 public:
  BOOL IsThemeBackgroundPartiallyTransparent(HTHEME, int, int) override { return TRUE; }
  // Shrinks the rectangle by one pixel on each side before the base class paints it: a 13 x 13
  // glyph gets an 11 x 11 part, and the ring around it keeps what was there before.
  HRESULT DrawThemeBackground(HTHEME Theme, HDC DC, int Part, int State, const RECT* Rect, const RECT* Clip) override {
    const RECT inner{Rect->Left + 1, Rect->Top + 1, Rect->Right - 1, Rect->Bottom - 1};
    return RecordingTheme::DrawThemeBackground(Theme, DC, Part, State, &inner, Clip);
  }
};

}  // namespace

TEST_F(WbCheckBoxTest, AThemedGlyphShowsWhatLiesBehindItWhereThePartLeavesPixelsOut) {
  RinglessTheme theme;
  theme.Colour = RGB(0, 0, 255);
  TWbCheckBox* box = NewBox();
  form()->SetColor(clRed);
  box->SetColor(clAqua);
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    box->SetTransparent(transparent);
    box->Repaint();
    HDC dc = GetDC(box->GetHandle());
    // The 13 x 13 glyph starts at (0, 2), so this pixel lies in the ring. It shows the form's red
    // and not the box's aqua, whether the box is transparent or not.
    EXPECT_EQ(GetPixel(dc, 0, 2) & 0xFFFFFF, ColorToRGB(clRed) & 0xFFFFFF);  // the glyph's corner
    EXPECT_EQ(GetPixel(dc, 6, 8) & 0xFFFFFF, RGB(0, 0, 255));              // the part itself
    ReleaseDC(box->GetHandle(), dc);
  }
}

TEST_F(WbCheckBoxTest, TheControlsAlignmentIsTheGlyphsSideMirroredForRightToLeftReading) {
  TWbCheckBox* box = NewBox();
  struct Case {
    TBiDiMode mode;
    TLeftRight alignment, answer;
  };
  // Read from left to right, the answer is taRightJustify whatever the alignment. Read from right
  // to left, it is the opposite of the alignment.
  const Case kCases[] = {{bdLeftToRight, taRightJustify, taRightJustify},
                         {bdLeftToRight, taLeftJustify, taRightJustify},
                         {bdRightToLeft, taRightJustify, taLeftJustify},
                         {bdRightToLeft, taLeftJustify, taRightJustify}};
  for (const Case& c : kCases) {
    box->SetBiDiMode(c.mode);
    box->SetAlignment(c.alignment);
    EXPECT_EQ(box->GetControlsAlignment(), c.answer) << c.mode << " " << c.alignment;
  }
}

TEST_F(WbCheckBoxTest, AStoredBoxThatTakesItsParentsColourStillDoesWhenRead) {
  TWbCheckBox* box = NewBox();
  form()->SetName("Window");
  box->SetName("Mute");
  const String text = WriteComponentToText(form());
  SCOPED_TRACE(text);
  // The search starts at the box's own object, so a colour stored for the form does not count. It
  // also matches longer names that end in Color.
  EXPECT_EQ(text.substr(text.find("object Mute")).find("Color ="), String::npos);
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TWbCheckBox*>(copy->FindComponent("Mute"));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->GetParentColor());
  delete copy;
}

TEST_F(WbCheckBoxTest, ClicksCycleTheStates) {
  struct Case {
    bool AllowGrayed;
    TCheckBoxState After[3];
  };
  // A new box is unchecked. With grey allowed three clicks give grayed, checked, unchecked;
  // without it they give checked, unchecked, checked.
  const Case kCases[] = {{true, {cbGrayed, cbChecked, cbUnchecked}}, {false, {cbChecked, cbUnchecked, cbChecked}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.AllowGrayed);
    TWbCheckBox* box = NewBox();
    box->SetAllowGrayed(c.AllowGrayed);
    for (TCheckBoxState expected : c.After) {
      ScriptClick(inside);
      Settle();
      EXPECT_EQ(box->GetState(), expected);
    }
  }
  // Three clicks on each of two boxes, all counted by the one fixture counter.
  EXPECT_EQ(clicks.Count, 6);
}

TEST_F(WbCheckBoxTest, SpaceThenEscapeLeavesTheState) {
  TWbCheckBox* box = NewBox();
  InputKey(VK_SPACE, true, ' ');
  Settle();
  EXPECT_TRUE(box->IsPressed());
  // Escape comes while Space is still down, so the later release of Space finds no press to
  // complete. The full key press further on shows that the box still reacts, and accounts for the
  // single click.
  InputKey(VK_ESCAPE, true);
  InputKey(VK_ESCAPE, false);
  InputKey(VK_SPACE, false);
  Settle();
  EXPECT_FALSE(box->IsPressed());
  EXPECT_EQ(box->GetState(), cbUnchecked);
  ScriptKeyPress(VK_SPACE);
  Settle();
  EXPECT_EQ(box->GetState(), cbChecked);
  EXPECT_EQ(clicks.Count, 1);
}

TEST_F(WbCheckBoxTest, ReadOnlyRefusesTheUserButNotTheCode) {
  TWbCheckBox* box = NewBox();
  box->SetReadOnly(true);
  ScriptKeyPress('M', kAlt, 'm');  // the accelerator, never clicked yet
  Settle();
  box->Perform(CM_DIALOGCHAR, 'm', 0);
  ScriptKeyPress(VK_SPACE);
  ScriptClick(inside);
  Settle();
  EXPECT_EQ(box->GetState(), cbUnchecked);
  EXPECT_EQ(clicks.Count, 0);
  // Setting the state from code passes the read-only box and fires OnClick, which is the one click
  // counted below.
  box->SetChecked(true);
  EXPECT_EQ(box->GetState(), cbChecked);
  box->SetState(cbChecked);  // unchanged: no click
  EXPECT_EQ(clicks.Count, 1);
  box->SetReadOnly(false);
  // The answer 1 says that the box took the character as its accelerator. The same message left
  // the state alone while the box was read-only.
  EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'm', 0), 1);
  EXPECT_EQ(box->GetState(), cbUnchecked);
}

TEST_F(WbCheckBoxTest, GlyphPlaceAndCustomStrip) {
  TWbCheckBox* box = NewBox();
  EXPECT_EQ(box->GlyphRect(), TRect(0, 2, 13, 15));
  box->SetAlignment(taLeftJustify);
  // With the glyph on the right its left edge is the box width less the glyph: 115 - 13 = 102.
  EXPECT_EQ(box->GlyphRect(), TRect(102, 2, 115, 15));
  TBitmap strip;
  // A strip holds nine images side by side, so 99 pixels of width give glyphs 11 wide, and the
  // height of 12 is taken as it is.
  FillBitmap(strip, 9 * 11, 12, clRed);
  box->SetCustomGlyphs(&strip);
  EXPECT_TRUE(box->GetUseCustomGlyphs());
  EXPECT_EQ(box->GlyphRect().Width(), 11);
  EXPECT_EQ(box->GlyphRect().Height(), 12);
  TBitmap empty;
  box->SetCustomGlyphs(&empty);
  EXPECT_FALSE(box->GetUseCustomGlyphs());
  EXPECT_EQ(box->GlyphRect().Width(), 13);
}

TEST_F(WbCheckBoxTest, AnActionsCheckedReachesTheBoxWithoutAClick) {
  TWbCheckBox* box = NewBox();
  TAction action(form());
  action.SetChecked(true);
  box->SetAction(&action);
  EXPECT_TRUE(box->GetChecked());
  EXPECT_EQ(clicks.Count, 0);
  action.SetChecked(false);
  EXPECT_FALSE(box->GetChecked());
  EXPECT_EQ(clicks.Count, 0);
  // A flag left on here would mean that the action's silent update went on muting clicks.
  EXPECT_FALSE(box->GetClicksDisabled());
  // The action is a local and ends before the form does, so the box lets go of it first.
  box->SetAction(nullptr);
}

TEST_F(WbCheckBoxTest, CustomStripShowsTheImageOfStatePressAndEnabled) {
  // Image i of the strip is filled with its own colour, with one pixel in the transparent colour
  // (the box's colour shows) and one in the mask colour (window colour shows).
  const COLORREF kImage[9] = {0x000010, 0x000020, 0x000030, 0x001000, 0x002000,
                              0x003000, 0x100000, 0x200000, 0x300000};
  TBitmap strip;
  FillBitmap(strip, 9 * 13, 13, clBlack);
  for (Integer i = 0; i < 9; ++i) {
    strip.GetCanvas()->GetBrush()->SetColor(TColor(kImage[i]));
    strip.GetCanvas()->FillRect({i * 13, 0, i * 13 + 13, 13});
    strip.GetCanvas()->SetPixel(i * 13 + 1, 1, clOlive);
    strip.GetCanvas()->SetPixel(i * 13 + 2, 2, clLime);
  }
  TWbCheckBox* box = NewBox();
  box->SetAllowGrayed(true);
  box->SetColor(clAqua);
  box->SetCustomGlyphs(&strip);
  auto glyphPixel = [&](Integer X, Integer Y) {
    box->Repaint();
    HDC dc = GetDC(box->GetHandle());
    COLORREF c = GetPixel(dc, X, Y + 2);  // the glyph sits 2 pixels down (AlignmentVertical avTop)
    ReleaseDC(box->GetHandle(), dc);
    return c & 0xFFFFFF;
  };
  struct Case {
    TCheckBoxState State;
    bool Pressed, Enabled;
    Integer Image;
  };
  // The image is the state's place (unchecked 0, checked 1, grayed 2), plus 3 when pressed or 6
  // when disabled: grayed and pressed is 2 + 3 = 5.
  const Case kCases[] = {{cbUnchecked, false, true, 0}, {cbChecked, false, true, 1}, {cbGrayed, false, true, 2},
                         {cbUnchecked, true, true, 3},  {cbChecked, true, true, 4},  {cbGrayed, true, true, 5},
                         {cbUnchecked, false, false, 6}, {cbChecked, false, false, 7}, {cbGrayed, false, false, 8}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Image);
    box->SetState(c.State);
    box->SetEnabled(c.Enabled);
    if (c.Pressed) {
      box->SetFocus();
      InputKey(VK_SPACE, true, ' ');
      Settle();
    }
    EXPECT_EQ(glyphPixel(6, 6), kImage[c.Image]);
    EXPECT_EQ(glyphPixel(1, 1), ColorToRGB(clAqua) & 0xFFFFFF);
    EXPECT_EQ(glyphPixel(2, 2), ColorToRGB(clWindow) & 0xFFFFFF);
    if (c.Pressed) {
      // Cancelling with Escape before Space is released ends the press without a click, so the
      // next case starts from an unpressed box.
      InputKey(VK_ESCAPE, true);
      InputKey(VK_ESCAPE, false);
      InputKey(VK_SPACE, false);
      Settle();
    }
  }
}
