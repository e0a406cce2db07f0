/*
 * Runs check boxes through googletest in three ways: as bare properties objects, as live controls
 * on a shown form, and as view data and view info laid out for a grid cell. Live tests take a box
 * from the fixture, change it by setters or scripted input, then call Pump before reading results
 * that depend on messages or a new layout. The painting tests call PaintCheckArea on small bitmaps
 * and compare single pixels or whole images. Theme tests swap in a process-wide provider for their
 * own duration, so the theme object must outlive its use.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "EditorsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "toolkit/editors/kvCheckBox.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "vcl/ActnList.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "rtl/TypInfo.h"
#include "rtl/Writer.h"
#include "vcl/StdCtrls.h"

namespace {

// Uses a properties object with no owner, so no editor or form takes part in the mapping between
// values, states and texts.
TEST(CheckBoxProperties, ValuesStayApartAndMapToStates) {
  TkvCheckBoxProperties p(nullptr);
  EXPECT_TRUE(p.GetDisplayGrayed().empty());
  EXPECT_FALSE(p.IsDisplayGrayedStored());
  EXPECT_EQ(p.GetDisplayChecked(), "True");
  EXPECT_FALSE(p.IsDisplayCheckedStored());
  // Equal to another value, or Null: refused outside loading.
  p.SetValueChecked(Variant(false));
  p.SetValueChecked(Null());
  // Still True after both refusals above; the strict comparison would also catch a value that
  // merely converts to True.
  EXPECT_TRUE(VarSameTypeAndValue(p.GetValueChecked(), Variant(true)));
  p.SetValueChecked(Variant(String("yes")));
  EXPECT_EQ(VarToStr(p.GetValueChecked()), "yes");
  EXPECT_TRUE(p.IsValueCheckedStored());
  p.SetDisplayGrayed("unknown");
  // One row for each way to a state: "yes" equals the new checked value, False equals the
  // unchecked value left at its default, "abc" equals none of the values and falls back to grayed,
  // and Null is grayed as well.
  const std::pair<Variant, TkvCheckBoxState> cases[] = {
      {Variant(String("yes")), cbsChecked}, {Variant(false), cbsUnchecked}, {Variant(String("abc")), cbsGrayed},
      {Null(), cbsGrayed}};
  for (const auto& c : cases) EXPECT_EQ(p.StateOf(c.first), c.second) << VarToStr(c.first);
  EXPECT_EQ(p.EditValueToDisplayText(Variant(String("abc")), true), "unknown");
  auto accepts = [&](Variant value) { return p.AcceptsEditValue(value); };
  // Showing and accepting differ: "abc" is displayed with the grayed text above, yet it is refused
  // as an edit value, while Null is taken.
  EXPECT_FALSE(accepts(Variant(String("abc"))));
  EXPECT_TRUE(accepts(Null()));
}

// Supplies a box on the base fixture's form. The form owns each box, so tests don't delete them.
class CheckBoxTest : public EditorsTest {
 protected:
  // Shows the form and pumps before returning, so a test starts with a box that has a window and a
  // computed layout. The ampersand in the default caption makes P the accelerator, which the
  // accelerator test relies on.
  TkvCheckBox* MakeBox(const String& Caption = "Show &Preview") {
    auto* box = new TkvCheckBox(form);
    box->SetParent(form);
    box->SetCaption(Caption);
    box->SetBounds(10, 10, 140, 21);
    form->Show();
    Pump();
    return box;
  }
  // A point near the left edge and about halfway down a 21-pixel box, in screen coordinates
  // because the scripted mouse works in those.
  POINT Inside(TkvCheckBox* Box) {
    TPoint p = Box->ClientToScreen(TPoint(8, 10));
    return POINT{p.X, p.Y};
  }
};

// A theme whose check box is larger than the classic one.
class LargeCheckTheme : public LoggingTheme {
 public:
  // Gives a size for part 3 only, the check box. Width and height differ on purpose of the checks
  // below: swapping them would give 15x17 and fail.
  HRESULT GetThemePartSize(HTHEME, HDC, int Part, int, const RECT*, THEMESIZE, SIZE* Size) override {
    if (Part != 3) return E_NOTIMPL;
    *Size = SIZE{17, 15};
    return S_OK;
  }
};

// The theme in use while it lives: it lives on a test's stack, and the units' end would call into
// it after the test.
struct ThemeInUse {
  // Installing the provider alone doesn't reach windows that already exist; the broadcast tells
  // them to drop what they took from the previous theme.
  explicit ThemeInUse(ThemeProvider* Theme) {
    SetThemeProvider(Theme);
    SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
  }
  // Clears the provider before the broadcast, so windows answering the message no longer find the
  // dying theme.
  ~ThemeInUse() {
    SetThemeProvider(nullptr);
    SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
  }
};

// Under a theme the box shows its parent's background, unless it is transparent or told not to;
// that is its default, which the form does not store. The box takes the theme's size.
TEST_F(CheckBoxTest, AThemedBoxShowsItsParentsBackground) {
  LargeCheckTheme theme;
  // Declared after the theme, so it is destroyed first and the theme still exists while it is
  // being withdrawn.
  ThemeInUse inUse(&theme);
  TkvCheckBox* box = MakeBox();
  box->SetName("Preview");
  EXPECT_TRUE(box->GetParentBackground());
  EXPECT_EQ(WriteComponentToText(box).find("ParentBackground"), std::string::npos);
  box->GetEditStyle()->GetLookAndFeel()->SetNativeStyle(true);
  // The look is applied to the layout through messages, so the view info is read only after they
  // have run.
  Pump();
  ASSERT_TRUE(box->CheckViewInfo()->NativeStyle);
  EXPECT_EQ(box->CheckViewInfo()->CheckRect.Width(), 17);
  EXPECT_EQ(box->CheckViewInfo()->CheckRect.Height(), 15);
  // The rectangle alone would only prove the measuring; the log entry shows the theme was called
  // for the part at that size.
  EXPECT_NE(std::find(theme.log.begin(), theme.log.end(), "Button 3,1 17x15"), theme.log.end());
  EXPECT_TRUE(box->NeedsParentBackground());
  box->SetTransparent(true);
  // Transparency and ParentBackground are switched off again one at a time, so each refusal has a
  // single cause.
  EXPECT_FALSE(box->NeedsParentBackground());
  box->SetTransparent(false);
  box->SetParentBackground(false);
  EXPECT_FALSE(box->NeedsParentBackground());
  EXPECT_NE(WriteComponentToText(box).find("ParentBackground = False"), std::string::npos);
  // Turned on again so that the last refusal can come only from the native style being off.
  box->SetParentBackground(true);
  box->GetEditStyle()->GetLookAndFeel()->SetNativeStyle(false);
  Pump();
  EXPECT_FALSE(box->NeedsParentBackground());
  // Without the native style the theme's 17 pixels no longer count, although the theme is still
  // installed.
  EXPECT_EQ(box->CheckViewInfo()->CheckRect.Width(), SharedCheckBoxSize().cx);
}

TEST_F(CheckBoxTest, StateWritesItsValue) {
  TkvCheckBox* box = MakeBox();
  EXPECT_EQ(box->GetState(), cbsUnchecked);
  EXPECT_TRUE(VarSameTypeAndValue(box->GetEditValueProp(), Variant(false)));
  box->SetChecked(true);
  EXPECT_TRUE(VarSameTypeAndValue(box->GetEditValueProp(), Variant(true)));
  // The grayed state can be set from code while AllowGrayed is still off. That property decides
  // what Space cycles through, as the next test shows.
  box->SetState(cbsGrayed);
  // The grayed state is written as Null, not as False, so the two remain distinguishable in the
  // edit value.
  EXPECT_TRUE(VarIsNull(box->GetEditValueProp()));
  EXPECT_EQ(box->CheckViewInfo()->State, cbsGrayed);
}

// With AllowGrayed off, Space moves between two states; with it on, it goes through three.
TEST_F(CheckBoxTest, SpaceTogglesAndCyclesThroughGrayedWhenAllowed) {
  TkvCheckBox* box = MakeBox();
  box->SetFocus();
  Pump();
  Integer clicks = 0;
  struct Counter : TObject {
    Integer* count;
    void Click(TObject*) { ++*count; }
  } counter;
  counter.count = &clicks;
  box->SetOnClick(MakeEvent<&Counter::Click>(&counter));
  ScriptKeyPress(VK_SPACE);
  Pump();
  EXPECT_EQ(box->GetState(), cbsChecked);
  // One key press, down and up, must raise a single click.
  EXPECT_EQ(clicks, 1);
  ScriptKeyPress(VK_SPACE);
  Pump();
  EXPECT_EQ(box->GetState(), cbsUnchecked);
  box->GetCheckBoxProperties()->SetAllowGrayed(true);
  // The second press left the box unchecked, so the cycle starts there: unchecked to grayed,
  // grayed to checked, checked back to unchecked.
  const TkvCheckBoxState cycle[] = {cbsGrayed, cbsChecked, cbsUnchecked};
  for (TkvCheckBoxState expected : cycle) {
    ScriptKeyPress(VK_SPACE);
    Pump();
    EXPECT_EQ(box->GetState(), expected);
  }
}

TEST_F(CheckBoxTest, AClickTogglesOnlyWhenReleasedOverTheBox) {
  TkvCheckBox* box = MakeBox();
  ScriptClick(Inside(box));
  Pump();
  EXPECT_TRUE(box->GetChecked());
  // The box is 140 wide, so x = 200 lies 60 pixels past its right edge. Pressing inside and
  // releasing there must leave the check from the first click as it was.
  TPoint outside = box->ClientToScreen(TPoint(200, 10));
  ScriptDrag(Inside(box), POINT{outside.X, outside.Y});
  Pump();
  EXPECT_TRUE(box->GetChecked());
}

// A new caption is shown at once, and its accelerator works.
TEST_F(CheckBoxTest, ANewCaptionIsShownAtOnce) {
  TkvCheckBox* box = MakeBox();
  box->SetCaption("Keep &Going");
  Pump();
  EXPECT_EQ(box->CheckViewInfo()->Text, "Keep &Going");
  // A result of 1 means the box took the character. G is marked only in the new caption, so a box
  // still using the old one would not answer.
  EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'G', 0), 1);
  EXPECT_TRUE(box->GetChecked());
}

// AutoSize makes a multi-line caption's lines fit in its area's width; a single line stays one.
TEST_F(CheckBoxTest, AutoSizeHoldsTheCaptionsLines) {
  TkvCheckBox* box = MakeBox("Show the preview of each converted video while it runs");
  // AutoSize is off while the bounds are set, so the 120 by 21 is taken as given; turning it on
  // then lets the box work out its own height.
  box->SetAutoSize(false);
  box->SetBounds(10, 10, 120, 21);
  box->SetAutoSize(true);
  Pump();
  const Integer single = box->GetHeight();
  box->GetCheckBoxProperties()->SetMultiLine(true);
  Pump();
  // The growth must exceed a whole line of text, so a few pixels of extra padding would not pass.
  EXPECT_GT(box->GetHeight(), single + box->GetKvCanvas()->TextHeightOf("Gg"));
  // Only the height may follow the caption; the width is the limit the lines are wrapped to.
  EXPECT_EQ(box->GetWidth(), 120);
}

// In a grid a left or right caption adds its width to the box's; a centred one is not drawn and
// adds none.
TEST_F(CheckBoxTest, AnInplaceBoxIsAsWideAsWhatItDraws) {
  TkvCheckBox* box = MakeBox();
  TkvCheckBoxProperties* p = box->GetCheckBoxProperties();
  // Makes new view data on each call, so an alignment set between two calls is picked up. Returns
  // the content's width together with the check's.
  auto width = [&] {
    std::unique_ptr<TkvCustomEditViewData> data(p->MakeViewData(box->GetEditStyle(), true, false));
    auto* check = static_cast<TkvCustomCheckBoxViewData*>(data.get());
    // The view data stands apart from the control, so the caption to measure is given to it
    // directly.
    check->Caption = "Show Preview";
    TSize size;
    check->GetEditContentSize(box->GetKvCanvas(), Variant(), TkvEditSizeRequest(), size);
    return std::make_pair(size.cx, check->CheckSize().cx);
  };
  auto [left, checkWidth] = width();
  // The 4 is the room around the check, 2 on each side; whatever goes beyond it is the caption's
  // share.
  EXPECT_GT(left, checkWidth + 4);
  p->SetHorzAlignment(taCenter);
  EXPECT_EQ(width().first, checkWidth + 4);
}

// A best-fit column in a grid is as wide as the box measures itself: laid out at that width, the
// caption's area holds the whole caption, beside the box on either side, classic or themed.
TEST_F(CheckBoxTest, AnInplaceBoxMeasuredWideEnoughHoldsItsWholeCaption) {
  LargeCheckTheme theme;
  ThemeInUse inUse(&theme);
  TkvCheckBox* box = MakeBox();
  TkvCheckBoxProperties* p = box->GetCheckBoxProperties();
  const String caption = "Show Preview";
  TkvCanvas* canvas = box->GetKvCanvas();
  // Runs four combinations, since classic and themed checks differ in size and the caption can lie
  // on either side of the check.
  for (bool native : {false, true}) {
    box->GetEditStyle()->GetLookAndFeel()->SetNativeStyle(native);
    for (TAlignment alignment : {taLeftJustify, taRightJustify}) {
      SCOPED_TRACE(std::string(native ? "themed, " : "classic, ") + (alignment == taLeftJustify ? "left" : "right"));
      p->SetHorzAlignment(alignment);
      std::unique_ptr<TkvCustomEditViewData> data(p->MakeViewData(box->GetEditStyle(), true, false));
      auto* check = static_cast<TkvCustomCheckBoxViewData*>(data.get());
      // Guards the themed half: if the theme were not in effect, both passes would measure the
      // classic box.
      ASSERT_EQ(check->NativeStyle, native);
      check->Caption = caption;
      TSize size;
      check->GetEditSize(canvas, Variant(false), size, TkvEditSizeRequest());
      TkvCustomCheckBoxViewInfo info;
      // Lays the box out in exactly the measured size, with the mouse point outside it so that no
      // hot state comes in.
      check->ComputeViewInfo(canvas, TRect(0, 0, size.cx, size.cy), TPoint(-1, -1), 0, TShiftState(), &info, false);
      // The canvas may hold another font, so the text is measured with the one the layout chose.
      canvas->AssignFont(info.Font);
      // Equality checks both directions: a narrower area would cut the caption, a wider one would
      // mean the measuring asked for too much.
      EXPECT_EQ(info.TextRect.Width(), canvas->TextWidthOf(caption)) << "the caption fits with nothing to spare";
      EXPECT_EQ(info.CheckRect.Width(), check->CheckSize().cx);
    }
  }
}

// A multi-line caption stands at the top of its area: the focus frame goes around it there.
TEST_F(CheckBoxTest, TheFocusFrameSurroundsAMultiLineCaptionAtTheTop) {
  TkvCheckBox* box = MakeBox("Show Preview");
  box->GetCheckBoxProperties()->SetMultiLine(true);
  box->SetAutoSize(false);
  // 60 pixels is far more than one line needs, so text at the top and centred text land in clearly
  // different places.
  box->SetBounds(10, 10, 140, 60);
  // Without the focus the frame's rectangle would be empty and there would be nothing to compare.
  box->SetFocus();
  Pump();
  ASSERT_TRUE(box->Focused());
  // The pointer is kept across the later switch to a single line: the box lays itself out again in
  // the same object, so the reads after that Pump see the new rectangles.
  const TkvCustomCheckBoxViewInfo* info = box->CheckViewInfo();
  ASSERT_FALSE(IsRectEmpty(&info->FocusRect));
  TkvCanvas* canvas = box->GetKvCanvas();
  canvas->AssignFont(info->Font);
  // The frame lies one pixel outside the text, above and below; the bottom is taken from the
  // text's height, not from the area's, which is taller.
  EXPECT_EQ(info->FocusRect.Top, info->TextRect.Top - 1);
  EXPECT_EQ(info->FocusRect.Bottom, info->TextRect.Top + canvas->TextHeightOf("Show Preview") + 1);
  // A single line is centred in its area, and so is the frame around it.
  box->GetCheckBoxProperties()->SetMultiLine(false);
  Pump();
  // Top plus bottom is twice the middle, which avoids halves. A difference of 1 is therefore half
  // a pixel, the rounding of an odd height.
  const Integer textMiddle = info->TextRect.Top + info->TextRect.Bottom;
  EXPECT_LE(std::abs(info->FocusRect.Top + info->FocusRect.Bottom - textMiddle), 1);
}

// A box narrower than the check draws the check at its own size, placed as the caption's alignment
// says, and leaves no room for the caption.
TEST_F(CheckBoxTest, ACheckWiderThanItsAreaKeepsItsSizeAndIsPlacedByTheAlignment) {
  TkvCheckBox* box = MakeBox();
  TkvCheckBoxProperties* p = box->GetCheckBoxProperties();
  const TSize size = SharedCheckBoxSize();
  box->SetAutoSize(false);
  box->SetBounds(10, 10, size.cx + 4, 30);
  Pump();
  // The check's area is the client rectangle inset by 2, narrower than the check.
  const TRect client = box->CheckViewInfo()->ClientRect;
  const Integer area = client.Width() - 4;
  // The rest means something only if the check really doesn't fit, whatever size the shared check
  // box has here.
  ASSERT_LT(area, size.cx);
  const Integer start = client.Left + 2;
  // Where the check goes when it is too wide. With a check of 13 and an area of 11, the offsets
  // from the start are 0 for left, (11 - 13) / 2 = -1 for centre and 11 - 13 = -2 for right, so it
  // sticks out on the right, on both sides or on the left.
  struct Case {
    TAlignment alignment;
    Integer left;  // of the check, in the box
  } const kCases[] = {
      {taLeftJustify, start}, {taCenter, start + (area - size.cx) / 2}, {taRightJustify, start + area - size.cx}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    p->SetHorzAlignment(c.alignment);
    Pump();
    const TkvCustomCheckBoxViewInfo* info = box->CheckViewInfo();
    EXPECT_EQ(info->CheckRect.Width(), size.cx);
    EXPECT_EQ(info->CheckRect.Height(), size.cy);
    EXPECT_EQ(info->CheckRect.Left, c.left);
    // The product is zero for an empty rectangle, and a single pixel is let through too.
    EXPECT_LE(info->TextRect.Width() * info->TextRect.Height(), 1) << "no room for the caption";
  }
}

TEST_F(CheckBoxTest, AcceleratorFocusesAndToggles) {
  TkvCheckBox* box = MakeBox();
  // P comes from the fixture's default caption, "Show &Preview".
  EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'P', 0), 1);
  Pump();
  EXPECT_TRUE(box->GetChecked());
}

TEST(CheckBoxPainting, GlyphStripImageByStateAndPress) {
  // Six images of one pixel's width, each its own colour.
  const TColor colours[] = {0x000010, 0x000020, 0x000030, 0x000040, 0x000050, 0x000060};
  TBitmap strip;
  // The strip is 24 by 4 pixels, and image i covers columns i * 4 to i * 4 + 3.
  strip.SetSize(6 * 4, 4);
  for (Integer i = 0; i < 6; ++i) {
    strip.GetCanvas()->GetBrush()->SetColor(colours[i]);
    strip.GetCanvas()->FillRect(TRect(i * 4, 0, i * 4 + 4, 4));
  }
  // Each image's transparent colour is its bottom-left pixel: keep it apart.
  for (Integer i = 0; i < 6; ++i) strip.GetCanvas()->SetPixel(i * 4, 3, 0x123456);
  TkvBitmap target(8, 8);
  // With six images the pressed ones follow the normal ones, so the index is the state plus 3:
  // pressed and checked is 1 + 3 = 4. With four images there is no pressed image for the checked
  // state, and image 1 is used again.
  struct Case {
    TkvCheckBoxState state;
    Integer button, count, image;
  } cases[] = {{cbsUnchecked, kvcbsNormal, 6, 0}, {cbsChecked, kvcbsNormal, 6, 1}, {cbsGrayed, kvcbsNormal, 6, 2},
               {cbsChecked, kvcbsPressed, 6, 4}, {cbsGrayed, kvcbsPressed, 6, 5}, {cbsChecked, kvcbsPressed, 4, 1}};
  for (const Case& c : cases) {
    std::unique_ptr<TBitmap> glyph(new TBitmap());
    // Works on a copy, because the four-image case cuts the width to 16 and the full strip is
    // needed again afterwards.
    glyph->Assign(&strip);
    if (c.count == 4) glyph->SetWidth(16);
    PaintCheckArea(target.GetkvCanvas(), TRect(0, 0, 4, 4), c.state, c.button, glyph.get(), c.count, cbs3D, false,
                   clBlack, clWhite, true, false, false, true, nullptr, nssGrayedChecked);
    // Pixel (2, 1) lies inside the image, away from the corner that sets the transparent colour,
    // so it tells which image was drawn.
    EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixel(2, 1)), colours[c.image]) << c.state << " " << c.button;
    // Pixel (0, 3) is the transparent corner and must show the background colour given to the
    // call, not the strip's 0x123456.
    EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixel(0, 3)), ColorToRGB(clWhite)) << c.state << " " << c.button;
  }
  // Without a background (a transparent box) the transparent pixels show what lies beneath.
  target.GetCanvas()->GetBrush()->SetColor(clRed);
  // Red occurs neither in the strip nor in the call's colours, so finding it later proves that the
  // pixel was left alone.
  target.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  PaintCheckArea(target.GetkvCanvas(), TRect(0, 0, 4, 4), cbsChecked, kvcbsNormal, &strip, 6, cbs3D, false, clBlack,
                 clWhite, false, false, false, true, nullptr, nssGrayedChecked);
  EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixel(0, 3)), ColorToRGB(clRed));
  EXPECT_EQ(ColorToRGB(target.GetCanvas()->GetPixel(2, 1)), colours[1]);
}

TEST(CheckBoxPainting, NullStyleDecidesTheGrayedLook) {
  // Paints one classic check, without a glyph, on a new bitmap and returns all its pixels, so two
  // looks can be compared as a whole.
  auto paint = [](TkvCheckBoxState State, TkvCheckBoxNullValueShowingStyle Null) {
    TkvBitmap target(13, 13);
    PaintCheckArea(target.GetkvCanvas(), TRect(0, 0, 13, 13), State, kvcbsNormal, nullptr, 0, cbs3D, false, clBlack,
                   clWhite, true, false, false, true, nullptr, Null);
    TRGBColors pixels;
    target.GetPixels(pixels);
    return pixels;
  };
  // The null style should affect the grayed state only. With nssUnchecked a grayed box must match
  // an unchecked one pixel for pixel; the other two styles must look different from it.
  EXPECT_EQ(paint(cbsGrayed, nssUnchecked), paint(cbsUnchecked, nssGrayedChecked));
  EXPECT_NE(paint(cbsGrayed, nssInactive), paint(cbsUnchecked, nssGrayedChecked));
  EXPECT_NE(paint(cbsGrayed, nssGrayedChecked), paint(cbsUnchecked, nssGrayedChecked));
}

TEST(CheckBoxPainting, ClassicFrameAndInteriorKeepTheirPlaceWithOrWithoutBackground) {
  for (bool background : {true, false}) {
    TkvBitmap target(13, 13);
    // Red beforehand shows which pixels the painting skips when it is told to draw no background.
    target.GetCanvas()->GetBrush()->SetColor(clRed);
    target.GetCanvas()->FillRect(TRect(0, 0, 13, 13));
    PaintCheckArea(target.GetkvCanvas(), TRect(0, 0, 13, 13), cbsUnchecked, kvcbsNormal, nullptr, 0, cbsUltraFlat,
                   false, clBlack, clLime, background, false, false, true, nullptr, nssGrayedChecked);
    // Reads along the middle row, which crosses the left frame, the interior and the right frame
    // of the 13-pixel square.
    auto at = [&](Integer X) { return ColorToRGB(target.GetCanvas()->GetPixel(X, 6)); };
    // The inset ring in the background colour, the one-pixel frame, then the interior from two in.
    EXPECT_EQ(at(0), ColorToRGB(background ? clLime : clRed)) << background;
    // The frame stands at columns 1 and 11 in both passes; only the outer ring changes with the
    // background flag.
    EXPECT_EQ(at(1), ColorToRGB(clBtnShadow)) << background;
    EXPECT_EQ(at(2), ColorToRGB(clWindow)) << background;
    EXPECT_EQ(at(10), ColorToRGB(clWindow)) << background;
    EXPECT_EQ(at(11), ColorToRGB(clBtnShadow)) << background;
  }
}

using CheckBoxScreenshot = EditorsTest;

// Draws a sheet for people to look at, so it runs only when an output directory is named; the one
// thing checked is that the picture was saved.
TEST_F(CheckBoxScreenshot, EachStateAndBorderStyle) {
  const char* output = std::getenv("TAVREN_TEST_OUTPUT");
  if (!output || !*output) GTEST_SKIP() << "TAVREN_TEST_OUTPUT is not set";
  // The result is ignored because the directory may already exist; if it can't be used, saving the
  // picture fails at the end.
  mkdir(output, 0755);
  form->SetBounds(10, 10, 620, 250);
  form->SetColor(clBtnFace);
  const std::pair<TkvEditBorderStyle, const char*> borders[] = {
      {ebsNone, "None"}, {ebsSingle, "Single"}, {ebsThick, "Thick"}, {ebsFlat, "Flat"}, {ebs3D, "3D"},
      {ebsUltraFlat, "UltraFlat"}, {ebsOffice11, "Office11"}};
  const char* states[] = {"Unchecked", "Checked", "Grayed", "Disabled"};
  // One row for each border style, 28 pixels apart, with four boxes across, 130 apart. The last
  // box ends at 90 + 3 * 130 + 125 = 605 and the last row at 30 + 6 * 28 + 21 = 219, both within
  // the 620 by 250 form; a further row needs a taller one.
  for (Integer b = 0; b < 7; ++b) {
    auto* title = new TLabel(form);
    title->SetParent(form);
    title->SetCaption(borders[b].second);
    title->SetBounds(10, 34 + b * 28, 80, 16);
    for (Integer s = 0; s < 4; ++s) {
      auto* box = new TkvCheckBox(form);
      box->SetParent(form);
      box->GetEditStyle()->SetBorderStyle(borders[b].first);
      box->GetCheckBoxProperties()->SetAllowGrayed(true);
      box->SetCaption(states[s]);
      box->SetBounds(90 + s * 130, 30 + b * 28, 125, 21);
      // The first three columns use the index as the state, so the captions must keep the enum's
      // order. The fourth is a checked box, disabled just below.
      box->SetState(s == 3 ? cbsChecked : static_cast<TkvCheckBoxState>(s));
      if (s == 3) box->SetEnabled(false);
    }
  }
  form->Show();
  Pump();
  EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), String(output) + "/editors-check-boxes.png"));
}

}  // namespace

namespace {

TEST_F(CheckBoxTest, AnActionsCheckedDrivesTheBox) {
  TkvCheckBox* box = MakeBox();
  // A local action, which is gone at the end of the test while the box lives on with the form.
  TAction action(form);
  action.SetCaption("Show &Preview");
  action.SetChecked(true);
  box->SetAction(&action);
  EXPECT_TRUE(box->GetChecked());
  // The state now comes from the action, so the form need not store it.
  EXPECT_FALSE(box->IsStateStored());
  action.SetChecked(false);
  EXPECT_FALSE(box->GetChecked());
  // A grayed box is not linked, yet the action's change still hands it the action's Checked.
  box->SetState(cbsGrayed);
  action.SetChecked(true);
  EXPECT_EQ(box->GetState(), cbsChecked);
  // Breaks the link while the action still exists.
  box->SetAction(nullptr);
}

}  // namespace

namespace {

// A filter row edits a check box column with a combo box. The helper fills that combo from the
// column's properties and translates between its items and the column's values.
TEST_F(CheckBoxTest, AFilterRowPicksTheValueFromTheCheckedAndUncheckedTexts) {
  TkvFilterEditHelperClass helper = TheFilterEditsController()->FindHelper(TkvCheckBoxProperties::ClassInfo());
  ASSERT_NE(dynamic_cast<TkvFilterCheckBoxHelper*>(helper), nullptr);
  TkvCheckBoxProperties box(nullptr);
  // Values and texts are all different, so a helper that mixed up "Y" and "Yes" would be caught.
  box.SetValueChecked(Variant("Y"));
  box.SetValueUnchecked(Variant("N"));
  box.SetDisplayChecked("Yes");
  box.SetDisplayUnchecked("No");
  struct Handler : TObject {
    void Changed(TObject*) {}
  } handler;
  // The handler is here only to be left behind: the combo must not take over the column's
  // OnChange, which is checked below.
  box.SetOnChange(MakeEvent<&Handler::Changed>(&handler));
  // Made through the class the helper names, just as the helper expects its editor to be.
  auto* row = static_cast<TkvComboBox*>(static_cast<TClass>(helper->FilterEditorClass())->Create(form));
  row->SetParent(form);
  helper->InitEditorForFilter(row, &box);
  TkvComboBoxProperties* combo = row->GetActiveComboBoxProperties();
  ASSERT_EQ(combo->GetItems()->GetCount(), 2);
  EXPECT_EQ(combo->GetItems()->GetStrings(0), "Yes");
  EXPECT_EQ(combo->GetItems()->GetStrings(1), "No");
  EXPECT_EQ(combo->GetDropDownListStyle(), lsFixedList);
  EXPECT_FALSE(static_cast<bool>(combo->GetOnChange()));
  // A value to write, the item it must select, and what reading back must give. "N" selects item 1
  // and returns as "N" with the text "No"; "?" matches neither value, so nothing is selected and
  // it reads back as Null with an empty text.
  struct Case {
    Variant written;
    Integer item;
    Variant read;
    String text;
  };
  const Case kCases[] = {{Variant("N"), 1, Variant("N"), "No"},
                         {Variant("Y"), 0, Variant("Y"), "Yes"},
                         {Variant("?"), -1, Null(), ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    helper->WriteFilterValue(row, &box, c.written);
    EXPECT_EQ(row->GetItemIndex(), c.item);
    Variant value;
    // Starts with a text no case expects, so an empty result proves that the helper really wrote
    // it.
    String text = "-";
    helper->ReadFilterValue(row, &box, value, text);
    EXPECT_TRUE(VarSameTypeAndValue(value, c.read));
    EXPECT_EQ(text, c.text);
  }
  EXPECT_EQ(helper->FilterOperatorSet(nullptr, true), TkvFilterOperators(0x606));
  EXPECT_TRUE(helper->FiltersByDisplayText());
  // Removes the combo from the form at once, while the column's properties it was set up from
  // still exist.
  delete row;
}

}  // namespace

namespace {

// The published list decides what a form file can hold, so a property missing from it or added to
// it changes what is stored.
TEST_F(CheckBoxTest, OnlyTheBoxsOwnPropertiesArePublishedAndItsTabOrderIsWritten) {
  for (const char* name : {"Action", "Caption", "State", "Transparent", "TabOrder", "OnClick", "OnEditing",
                           "OnMouseEnter", "Hint", "Cursor", "RepositoryItem"})
    EXPECT_TRUE(IsPublishedProp(TkvCheckBox::ClassInfo(), name)) << name;
  for (const char* name : {"Color", "Font", "OnDblClick", "OnMouseWheel", "OnResize", "Ctl3D", "DoubleBuffered",
                           "BorderWidth", "DockSite", "ImeMode", "OnUnDock"})
    EXPECT_FALSE(IsPublishedProp(TkvCheckBox::ClassInfo(), name)) << name;
  TkvCheckBox* box = MakeBox();
  box->SetName("Preview");
  // Zero must be written out too, not dropped as if it were a default.
  box->SetTabOrder(0);
  EXPECT_NE(WriteComponentToText(box).find("TabOrder = 0"), std::string::npos);
}

// Events in the order they came.
struct EventLog : TObject {
  std::vector<String> events;
  void Clicked(TObject*) { events.push_back("click"); }
  void Changed(TObject*) { events.push_back("change"); }
  void ValueChanged(TObject*) { events.push_back("value"); }
  // Hands over the events and leaves the log empty, so each check sees only what happened since
  // the one before.
  std::vector<String> Take() { return std::exchange(events, {}); }
};

// The box raises its change when its state changes, before the value's own event; a new value
// that leaves the state as it was raises none.
TEST_F(CheckBoxTest, AChangeComesWithANewStateBeforeTheNewValue) {
  TkvCheckBox* box = MakeBox();
  box->SetFocus();
  Pump();
  EventLog log;
  box->SetOnClick(MakeEvent<&EventLog::Clicked>(&log));
  box->GetCheckBoxProperties()->SetOnChange(MakeEvent<&EventLog::Changed>(&log));
  box->GetCheckBoxProperties()->SetOnEditValueChanged(MakeEvent<&EventLog::ValueChanged>(&log));
  using Events = std::vector<String>;
  // Setting the state from code raises no click; only the key press further down does.
  box->SetChecked(true);
  EXPECT_EQ(log.Take(), (Events{"change", "value"}));
  // "abc" equals none of the box's values, so the state goes from checked to grayed and both
  // events come.
  box->SetEditValue(Variant(String("abc")));
  EXPECT_EQ(log.Take(), (Events{"change", "value"}));
  // "def" is grayed as well: the value is new but the state is not, so only the value's event
  // comes.
  box->SetEditValue(Variant(String("def")));
  EXPECT_EQ(log.Take(), (Events{"value"}));
  ScriptKeyPress(VK_SPACE);
  Pump();
  EXPECT_EQ(log.Take(), (Events{"click", "change", "value"}));
}

// Space released while the mouse holds the box down toggles it then, and the mouse's release
// does not toggle it again.
TEST_F(CheckBoxTest, SpaceReleasedOverAPressedBoxTogglesOnce) {
  TkvCheckBox* box = MakeBox();
  box->SetFocus();
  Pump();
  // Presses without releasing, so the key arrives while the mouse still holds the box.
  InputMouseButton(Inside(box), MouseButton::Left, true);
  Pump();
  ASSERT_EQ(box->CheckViewInfo()->CheckButtonState, kvcbsPressed);
  ScriptKeyPress(VK_SPACE);
  Pump();
  EXPECT_TRUE(box->GetChecked());
  // The release is over the box and would normally toggle it; the box must remember that Space has
  // already done so.
  InputMouseButton(Inside(box), MouseButton::Left, false);
  Pump();
  EXPECT_TRUE(box->GetChecked());
}

// In a grid the style's single border frames the box, in the highlight colour while hot.
TEST_F(CheckBoxTest, AnInplaceBoxWithASingleBorderHighlightsItWhenHot) {
  TkvCheckBox* box = MakeBox();
  box->GetEditStyle()->SetBorderStyle(ebsSingle);
  std::unique_ptr<TkvCustomEditViewData> data(
      box->GetCheckBoxProperties()->MakeViewData(box->GetEditStyle(), true, false));
  data->Enabled = true;
  // The same view info serves both layouts, so the second one must replace the hot colour left by
  // the first.
  TkvCustomCheckBoxViewInfo info;
  const TRect bounds(0, 0, 60, 20);
  // (8, 10) is inside the 60 by 20 cell and makes the box hot; (-5, -5) is outside.
  data->ComputeViewInfo(box->GetKvCanvas(), bounds, TPoint(8, 10), 0, TShiftState(), &info, true);
  EXPECT_EQ(info.CheckButtonState, kvcbsHot);
  EXPECT_EQ(info.BorderColor, clHighlight);
  data->ComputeViewInfo(box->GetKvCanvas(), bounds, TPoint(-5, -5), 0, TShiftState(), &info, true);
  EXPECT_EQ(info.BorderColor, clBtnShadow);
}

// The caption drawn on its own looks as it does within the whole box.
TEST_F(CheckBoxTest, TheCaptionAloneIsDrawnAsInTheWholeBox) {
  TkvCheckBox* box = MakeBox();
  TkvCustomCheckBoxViewInfo* info = box->CheckViewInfo();
  ASSERT_FALSE(info->Text.empty());
  const TRect& text = info->TextRect;
  // The focus frame is not part of the caption; emptied here, it can't make the two pictures
  // differ.
  info->FocusRect = TRect();
  TkvBitmap whole(info->Bounds.Width(), info->Bounds.Height());
  info->PaintContent(whole.GetkvCanvas());
  TkvBitmap caption(info->Bounds.Width(), info->Bounds.Height());
  // Starts from a copy of the whole box and wipes only the caption's area, so within that area
  // just PaintText's work is left to compare.
  caption.GetCanvas()->CopyRect(info->Bounds, whole.GetCanvas(), info->Bounds);
  caption.GetkvCanvas()->FillWithColor(text, info->BackgroundColor);
  info->PaintText(caption.GetkvCanvas());
  Integer inked = 0;
  for (Integer y = text.Top; y < text.Bottom; ++y)
    for (Integer x = text.Left; x < text.Right; ++x) {
      const TColor pixel = whole.GetCanvas()->GetPixel(x, y);
      // Stops at the first differing pixel, which would otherwise be reported for much of the
      // area.
      ASSERT_EQ(caption.GetCanvas()->GetPixel(x, y), pixel) << x << "," << y;
      if (ColorToRGB(pixel) != ColorToRGB(info->BackgroundColor)) ++inked;
    }
  // Two blank areas would also match, so some pixels must differ from the background.
  EXPECT_GT(inked, 0);
}

// Under a theme the box still draws its own frame, so its window keeps the region of its outer
// bounds; with a transparent border these lie two pixels in.
TEST_F(CheckBoxTest, AThemedBoxDrawsItsOwnFrame) {
  LargeCheckTheme theme;
  ThemeInUse inUse(&theme);
  TkvCheckBox* box = MakeBox();
  box->GetEditStyle()->SetBorderStyle(ebsSingle);
  box->GetEditStyle()->GetLookAndFeel()->SetNativeStyle(true);
  Pump();
  ASSERT_TRUE(box->CheckViewInfo()->NativeStyle);
  EXPECT_TRUE(box->IsBorderCustomDrawn());
  // The box around the window's region. A window without one gives ERROR, turned into a rectangle
  // that no outer bounds can equal.
  auto regionBox = [&] {
    RECT r{};
    return GetWindowRgnBox(box->GetHandle(), &r) == ERROR ? TRect(-1, -1, -1, -1) : TRect(r);
  };
  TRect outer;
  box->GetOuterBounds(outer);
  EXPECT_EQ(regionBox(), outer);
  box->GetEditStyle()->SetTransparentBorder(true);
  Pump();
  box->GetOuterBounds(outer);
  // For a box of 140 by 21 this is 2, 2, 138, 19.
  EXPECT_EQ(outer, TRect(2, 2, box->GetWidth() - 2, box->GetHeight() - 2));
  EXPECT_EQ(regionBox(), outer);
}

}  // namespace
