// The bitmap button: size rule, image inside the border, groups, layout and key clicks.

#include <gtest/gtest.h>

#include "VclTestSupport.h"
#include "WbTestSupport.h"
#include "backend/ScriptedInput.h"
#include "controls/Button.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/controls/WbBmpBtn.h"
#include "user/VirtualKeys.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

namespace {

struct Clicks : TObject {
  int Count = 0;
  void Click(TObject*) { ++Count; }
};

// 56 x 24, red with olive (transparent) corners.
void UpBitmap(TBitmap& Bitmap, TColor Face = clRed) {
  FillBitmap(Bitmap, 56, 24, Face);
  for (TPoint p : {TPoint{0, 0}, TPoint{55, 0}, TPoint{0, 23}, TPoint{55, 23}})
    Bitmap.GetCanvas()->SetPixel(p.X, p.Y, clOlive);
}

class WbBmpButtonTest : public VclTest {
 protected:
  TWbBmpButton* NewButton(TForm* form, Integer Left = 10) {
    auto* button = new TWbBmpButton(form);
    button->SetParent(form);
    button->SetLeft(Left);
    button->SetTop(10);
    TBitmap up;
    UpBitmap(up);
    button->GetBitmaps()->SetUp(&up);
    return button;
  }
};

}  // namespace

TEST_F(WbBmpButtonTest, SizeRuleFollowsBorderAndStyle) {
  struct Case {
    TButtonBorder Border;
    TButtonStyle Style;
    Integer Width, Height;
  };
  const Case kCases[] = {{bbButton, bsNew, 60, 28},     {bbButton, bsWin31, 62, 30}, {bbButton, bsAutoDetect, 60, 28},
                         {bbSingle, bsWin31, 58, 26},   {bbNone, bsNew, 56, 24}};
  TForm* form = NewForm();
  for (const auto& c : kCases) {
    TWbBmpButton* button = NewButton(form);
    button->SetButtonBorder(c.Border);
    button->SetButtonStyle(c.Style);
    EXPECT_EQ(button->GetWidth(), c.Width);
    EXPECT_EQ(button->GetHeight(), c.Height);
    button->SetBounds(0, 0, 100, 100);  // snaps back
    EXPECT_EQ(button->GetWidth(), c.Width);
    delete button;
  }
}

// The face colour is the button's own: always stored, never taken from the parent.
TEST_F(WbBmpButtonTest, TheFaceColourIsAlwaysStored) {
  TForm* form = NewForm();
  form->SetColor(clAqua);
  TWbBmpButton* button = NewButton(form);
  EXPECT_EQ(button->GetColor(), clBtnFace);
  button->SetDragMode(dmAutomatic);
  button->SetParentShowHint(false);
  const String written = WriteComponentToText(button);
  EXPECT_NE(written.find(" Color = clBtnFace"), String::npos) << written;
  EXPECT_EQ(written.find("ParentColor"), String::npos) << written;
  // The framework's drag and hint settings are stored and read back.
  TWbBmpButton copy(nullptr);
  ReadComponentFromText(written, &copy);
  EXPECT_EQ(copy.GetDragMode(), dmAutomatic);
  EXPECT_FALSE(copy.GetParentShowHint());
}

TEST_F(WbBmpButtonTest, BorderedImageStaysInsideTheBorder) {
  TForm* form = NewForm();
  TWbBmpButton* button = NewButton(form);
  button->SetButtonBorder(bbSingle);
  ASSERT_EQ(button->GetWidth(), 58);
  form->Show();
  Settle();
  TBitmap shot;
  FillBitmap(shot, 58, 26, clWhite);
  button->PaintTo(shot.GetCanvas()->GetHandle(), 0, 0);
  EXPECT_EQ(PixelAt(shot, 0, 0), 0u);       // the border
  EXPECT_EQ(PixelAt(shot, 57, 25), 0u);
  EXPECT_EQ(PixelAt(shot, 2, 2), 0x0000FFu);  // the image, one pixel in
  EXPECT_EQ(PixelAt(shot, 55, 23), 0x0000FFu);
  EXPECT_EQ(PixelAt(shot, 56, 24), ColorToRGB(clBtnFace));
  EXPECT_EQ(PixelAt(shot, 1, 1), ColorToRGB(clBtnFace));  // a transparent corner shows the face
}

// A button border keeps both bevel lines: the image starts one pixel inside the face.
TEST_F(WbBmpButtonTest, ButtonBorderKeepsItsBevels) {
  TForm* form = NewForm();
  TWbBmpButton* button = NewButton(form);
  button->SetButtonStyle(bsNew);
  button->SetButtonBorder(bbButton);
  button->SetTabStop(false);  // unfocused: no focus frame around the bevels
  ASSERT_EQ(button->GetWidth(), 60);
  form->Show();
  Settle();
  TBitmap shot;
  FillBitmap(shot, 60, 28, clWhite);
  button->PaintTo(shot.GetCanvas()->GetHandle(), 0, 0);
  EXPECT_EQ(PixelAt(shot, 0, 14), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(PixelAt(shot, 1, 14), ColorToRGB(cl3DLight));
  EXPECT_EQ(PixelAt(shot, 2, 14), ColorToRGB(clBtnFace));
  EXPECT_EQ(PixelAt(shot, 58, 14), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(shot, 30, 14), 0x0000FFu);
}

TEST_F(WbBmpButtonTest, GroupedButtonsStickAndReleaseEachOther) {
  TForm* form = NewForm(100, 100, 300, 100);
  form->SetBorderStyle(bsNone);
  TWbBmpButton* first = NewButton(form, 10);
  TWbBmpButton* second = NewButton(form, 100);
  TWbBmpButton* loose = NewButton(form, 200);
  first->SetGroupIndex(1);
  second->SetGroupIndex(1);
  loose->SetDown(true);
  EXPECT_FALSE(loose->GetDown());  // no group, no sticking
  first->SetDown(true);
  EXPECT_EQ(first->GetState(), bsExclusive);
  form->Show();
  Settle();
  ScriptClick({100 + 120, 100 + 20});
  Settle();
  EXPECT_TRUE(second->GetDown());
  EXPECT_FALSE(first->GetDown());
  ScriptClick({100 + 120, 100 + 20});  // a down button stays down without AllowAllUp
  Settle();
  EXPECT_TRUE(second->GetDown());
  second->SetAllowAllUp(true);
  EXPECT_TRUE(first->GetAllowAllUp());
  ScriptClick({100 + 120, 100 + 20});
  Settle();
  EXPECT_FALSE(second->GetDown());
}

TEST_F(WbBmpButtonTest, GlyphBesideTheCaptionSplitsTheFreeSpaceInThree) {
  TForm* form = NewForm();
  TWbBmpButton* button = NewButton(form);
  button->SetButtonSize(bszNeither);
  button->SetBounds(0, 0, 200, 30);
  button->SetCaption("Apply");
  button->SetMargin(-1);
  button->SetSpacing(-1);
  TRect caption, glyph;
  TBitmap image;
  FillBitmap(image, 20, 16, clRed);
  button->CalcLayout({0, 0, 200, 30}, &image, caption, glyph);
  const Integer gap1 = glyph.Left, gap2 = caption.Left - glyph.Right, gap3 = 200 - caption.Right;
  EXPECT_EQ(gap1, gap2);
  EXPECT_LE(std::abs(gap3 - gap1), 2);
  EXPECT_EQ(glyph.Top, 7);
  // Covering the face, the image takes no part and the caption is centred.
  button->SetButtonSize(bszButtonToBitmap);
  button->CalcLayout({0, 0, 200, 30}, &image, caption, glyph);
  EXPECT_EQ(glyph, TRect());
  EXPECT_LE(std::abs((caption.Left + caption.Right) / 2 - 100), 1);
}

// A double click reaches OnDblClick on a button stuck down in its group, and never otherwise.
TEST_F(WbBmpButtonTest, DoubleClickReachesOnlyAStuckDownButton) {
  TForm* form = NewForm(100, 100, 300, 100);
  form->SetBorderStyle(bsNone);
  TWbBmpButton* grouped = NewButton(form, 10);
  TWbBmpButton* loose = NewButton(form, 100);
  grouped->SetGroupIndex(1);
  Clicks groupedDouble, looseDouble;
  grouped->SetOnDblClick(MakeEvent<&Clicks::Click>(&groupedDouble));
  loose->SetOnDblClick(MakeEvent<&Clicks::Click>(&looseDouble));
  form->Show();
  Settle();
  ScriptDoubleClick({100 + 30, 100 + 20});  // the first click sticks it down
  ScriptDoubleClick({100 + 120, 100 + 20});
  Settle();
  EXPECT_TRUE(grouped->GetDown());
  EXPECT_EQ(groupedDouble.Count, 1);
  EXPECT_EQ(looseDouble.Count, 0);
}

// The release of any key ends a press and clicks, whichever began it; Enter clicks on key down.
TEST_F(WbBmpButtonTest, AnyKeyReleaseEndsThePress) {
  TForm* form = NewForm(100, 100, 300, 100);
  form->SetBorderStyle(bsNone);
  TWbBmpButton* button = NewButton(form);
  Clicks clicks;
  button->SetOnClick(MakeEvent<&Clicks::Click>(&clicks));
  form->Show();
  button->SetFocus();
  Settle();
  InputKey(VK_SPACE, true, ' ');
  Settle();
  EXPECT_EQ(button->GetState(), bsDown);
  InputKey(VK_SHIFT, true);
  InputKey(VK_SHIFT, false);
  Settle();
  EXPECT_EQ(clicks.Count, 1);  // Shift let go while Space is held
  EXPECT_EQ(button->GetState(), bsUp);
  InputKey(VK_SPACE, false);
  Settle();
  EXPECT_EQ(clicks.Count, 1);  // the press had ended
  // A mouse press ended by a key: the mouse's release afterwards clicks no more.
  InputMouseButton({100 + 20, 100 + 20}, MouseButton::Left, true);
  Settle();
  EXPECT_EQ(button->GetState(), bsDown);
  ScriptKeyPress(VK_CONTROL);
  Settle();
  EXPECT_EQ(clicks.Count, 2);
  InputMouseButton({100 + 20, 100 + 20}, MouseButton::Left, false);
  Settle();
  EXPECT_EQ(clicks.Count, 2);
  InputKey(VK_RETURN, true, '\r');
  Settle();
  EXPECT_EQ(clicks.Count, 3);  // on key down
  InputKey(VK_RETURN, false);
  Settle();
}

// In a dialog with a default button, Enter on a focused bitmap button presses that button, as on a
// focused push button of the framework's, and the default button gives up its default look
// meanwhile; a button that sticks down in a group is a switch and leaves Enter to the default.
TEST_F(WbBmpButtonTest, EnterPressesTheFocusedButtonNotTheDialogsDefault) {
  TForm* form = NewForm(100, 100, 300, 100);
  form->SetBorderStyle(bsNone);
  auto* ok = new TButton(form);
  ok->SetParent(form);
  ok->SetBounds(200, 10, 75, 25);
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 60, 80, 21);
  TWbBmpButton* apply = NewButton(form);
  TWbBmpButton* grouped = NewButton(form, 100);
  grouped->SetGroupIndex(1);
  grouped->SetAllowAllUp(true);
  Clicks applied;
  apply->SetOnClick(MakeEvent<&Clicks::Click>(&applied));
  form->Show();
  const auto isDefaultLook = [&] {
    return (GetWindowLong(ok->GetHandle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  };
  apply->SetFocus();
  Settle();
  EXPECT_FALSE(isDefaultLook());
  ScriptKeyPress(VK_RETURN);
  Settle();
  EXPECT_EQ(applied.Count, 1);
  EXPECT_EQ(form->GetModalResult(), mrNone);
  // Away from it, Enter is the default button's again.
  for (TWinControl* focus : {static_cast<TWinControl*>(edit), static_cast<TWinControl*>(grouped)}) {
    SCOPED_TRACE(focus->ClassName());
    form->SetModalResult(mrNone);
    focus->SetFocus();
    Settle();
    EXPECT_TRUE(isDefaultLook());
    ScriptKeyPress(VK_RETURN);
    Settle();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    EXPECT_EQ(applied.Count, 1);
  }
}

// Two pages each with a "&Reset": Alt+R presses the one the user sees, never the hidden page's.
TEST_F(WbBmpButtonTest, AltWithTheAcceleratorPressesOnlyTheShownButton) {
  TForm* form = NewForm(100, 100, 300, 100);
  auto* hiddenPage = new TPanel(form);
  hiddenPage->SetParent(form);
  hiddenPage->SetVisible(false);
  auto* shownPage = new TPanel(form);
  shownPage->SetParent(form);
  Clicks hidden, shown;
  for (auto [page, clicks] : {std::pair{hiddenPage, &hidden}, std::pair{shownPage, &shown}}) {
    TWbBmpButton* button = NewButton(form);
    button->SetParent(page);
    button->SetCaption("&Reset");
    button->SetOnClick(MakeEvent<&Clicks::Click>(clicks));
  }
  form->Show();
  Settle();
  ScriptKeyPress('R', kAlt);
  Settle();
  EXPECT_EQ(shown.Count, 1);
  EXPECT_EQ(hidden.Count, 0);
}

// A button stored stuck down in its group reads back stuck down, whatever order the values come in.
TEST_F(WbBmpButtonTest, AStoredDownButtonReadsBackDown) {
  TForm* form = NewForm();
  TWbBmpButton* button = NewButton(form);
  button->SetGroupIndex(2);
  button->SetDown(true);
  const String written = WriteComponentToText(button);
  auto* copy = new TWbBmpButton(form);
  copy->SetParent(form);
  ReadComponentFromText(written, copy);
  EXPECT_EQ(copy->GetGroupIndex(), 2);
  EXPECT_TRUE(copy->GetDown()) << written;
  EXPECT_EQ(copy->GetState(), bsExclusive);
}

// Disabled without a Disabled bitmap: the up image's dark shape embossed on the face (shadow in
// place, highlight one pixel down and right), the rest of the face untouched.
TEST_F(WbBmpButtonTest, DisabledWithoutItsBitmapShowsTheUpImageEmbossed) {
  TForm* form = NewForm();
  auto* button = new TWbBmpButton(form);
  button->SetParent(form);
  button->SetButtonBorder(bbSingle);
  TBitmap up;
  FillBitmap(up, 56, 24, clWhite);
  up.GetCanvas()->GetBrush()->SetColor(clBlack);
  up.GetCanvas()->FillRect({20, 7, 30, 17});
  button->GetBitmaps()->SetUp(&up);
  button->SetEnabled(false);
  form->Show();
  Settle();
  TBitmap shot;
  FillBitmap(shot, 58, 26, clWhite);
  button->PaintTo(shot.GetCanvas()->GetHandle(), 0, 0);
  // The image sits one pixel inside the single border.
  EXPECT_EQ(PixelAt(shot, 1 + 25, 1 + 10), ColorToRGB(clBtnShadow));
  EXPECT_EQ(PixelAt(shot, 1 + 30, 1 + 12), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(PixelAt(shot, 1 + 25, 1 + 17), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(PixelAt(shot, 1 + 5, 1 + 5), ColorToRGB(clBtnFace));
  EXPECT_EQ(button->GetState(), bsDisabled);
}

// The hot image shows while the mouse is over the button and goes when it leaves.
TEST_F(WbBmpButtonTest, HotImageFollowsTheMouse) {
  TForm* form = NewForm(100, 100, 300, 100);
  form->SetBorderStyle(bsNone);
  TWbBmpButton* button = NewButton(form);
  TBitmap hot;
  UpBitmap(hot, clLime);
  button->GetBitmaps()->SetHot(&hot);
  button->SetTabStop(false);
  ScriptMouseMove({100 + 200, 100 + 60});  // wherever an earlier test left it, not on the button
  form->Show();
  Settle();
  auto face = [&] {
    TBitmap shot;
    FillBitmap(shot, 56, 24, clWhite);
    button->PaintTo(shot.GetCanvas()->GetHandle(), 0, 0);
    return PixelAt(shot, 28, 12);
  };
  EXPECT_EQ(face(), 0x0000FFu);
  ScriptMouseMove({100 + 30, 100 + 20});
  Settle();
  EXPECT_EQ(face(), 0x00FF00u);
  ScriptMouseMove({100 + 200, 100 + 60});
  Settle();
  EXPECT_EQ(face(), 0x0000FFu);
}
