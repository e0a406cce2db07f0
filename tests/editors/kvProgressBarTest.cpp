/*
 * Tests a progress bar editor on three levels: its Properties object alone, the live control on a
 * form, and the view info that lays the control out. The Properties tests work without a form of
 * their own. The fixture tests build a bar with MakeBar, change it through SetPosition or
 * GetBarProperties, call Pump, and then compare BarViewInfo's rectangles with the pixels on the
 * form. Animated cases move on with PassTime between readings. The registry test and the theme
 * test change state shared by the whole process, so each ends by putting it back.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "EditTestProperties.h"
#include "EditorsTestSupport.h"
#include "rtl/TypInfo.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvLabel.h"
#include "toolkit/editors/kvProgressBar.h"
#include "toolkit/foundation/qzOffice11.h"
#include "vcl/StdCtrls.h"

namespace {

TEST(ProgressBarProperties, BoundsPullEachOtherAndTheLevels) {
  TkvProgressBarProperties p(nullptr);
  EXPECT_EQ(p.GetMax(), 100);
  EXPECT_EQ(p.GetMin(), 0);
  p.SetPeakValue(60);
  // Lowering the maximum drags the levels down with it: the peak goes from 60 to 50, and the
  // overload value also ends at 50.
  p.SetMax(50);
  EXPECT_EQ(p.GetOverloadValue(), 50);
  EXPECT_EQ(p.GetPeakValue(), 50);
  // A minimum above the maximum wins and pushes the maximum up. With 0..50, setting 70 gives the
  // range 70..70, and both levels, which have to lie within it, move to 70.
  p.SetMin(70);
  EXPECT_EQ(p.GetMax(), 70);
  EXPECT_EQ(p.GetOverloadValue(), 70);
  EXPECT_EQ(p.GetPeakValue(), 70);
  // The same rule the other way round: a maximum of 20 below the minimum of 70 pulls the minimum
  // down, leaving 20..20. That is why the overload value of 500 set next ends at 20.
  p.SetMax(20);
  EXPECT_EQ(p.GetMin(), 20);
  p.SetOverloadValue(500);
  EXPECT_EQ(p.GetOverloadValue(), 20);
}

TEST(ProgressBarProperties, SettersWithSideEffects) {
  TkvProgressBarProperties p(nullptr);
  // The counter is attached before the first setter, since the count checked below covers the
  // speed and both style calls.
  ChangeCounter counter;
  counter.Attach(&p);
  // The speed has an upper limit of 20, and a larger value is cut to it rather than refused.
  p.SetAnimationSpeed(50);
  EXPECT_EQ(p.GetAnimationSpeed(), 20);
  // Choosing the animation style also replaces the begin colour, so code that wants its own colour
  // with this style has to set it after the style.
  p.SetBarStyle(kvbsAnimation);
  EXPECT_EQ(p.GetBeginColor(), static_cast<TColor>(0x00D328));
  p.SetBarStyle(kvbsAnimation);
  // The three setter calls so far, one of which changes a colour as well as the style, come to two
  // notifications in total.
  EXPECT_EQ(counter.count, 2);
  // The marquee forces the text style to kvtsText and holds it there: the request for a percentage
  // below is dropped, not kept for later. Once the marquee is off, a new call to SetShowTextStyle
  // takes effect again.
  p.SetMarquee(true);
  EXPECT_EQ(p.GetShowTextStyle(), kvtsText);
  p.SetShowTextStyle(kvtsPercent);
  EXPECT_EQ(p.GetShowTextStyle(), kvtsText);
  p.SetMarquee(false);
  p.SetShowTextStyle(kvtsPosition);
  EXPECT_EQ(p.GetShowTextStyle(), kvtsPosition);
  // Setting a text switches the text style from position to kvtsText by itself, so the text is
  // shown without a second call.
  p.SetText("Working");
  EXPECT_EQ(p.GetShowTextStyle(), kvtsText);
  // A peak marker is at least one pixel thick, so 0 becomes 1.
  p.SetPeakSize(0);
  EXPECT_EQ(p.GetPeakSize(), 1);

  TkvProgressBarProperties copy(nullptr);
  ChangeCounter copyCounter;
  copyCounter.Attach(&copy);
  p.SetMin(10);
  p.SetMax(40);
  // Assign copies several differing values, among them the range, the style and the text, yet the
  // receiver reports them as a single change.
  copy.Assign(&p);
  EXPECT_EQ(copyCounter.count, 1);
  EXPECT_EQ(copy.GetMin(), 10);
  EXPECT_EQ(copy.GetMax(), 40);
  EXPECT_EQ(copy.GetBarStyle(), kvbsAnimation);
  EXPECT_EQ(copy.GetText(), "Working");
}

TEST(ProgressBarProperties, DisplayValueAndText) {
  TkvProgressBarProperties p(nullptr);
  // Each case pairs an edit value with the number the bar should show: a number stays as it is, a
  // numeric string is converted, and both unreadable text and Null count as 0 instead of raising
  // an error.
  struct Case {
    Variant value;
    double number;
  } cases[] = {{Variant(42.5), 42.5}, {Variant(String("17")), 17}, {Variant(String("abc")), 0}, {Null(), 0}};
  for (const Case& c : cases) {
    Variant shown;
    p.MakeDisplayValue(c.value, shown, false);
    EXPECT_EQ(shown.AsDouble(), c.number);
  }
  // Text styles are tried on the default range 0..100, where the position 50 is also 50 percent,
  // so the two results differ only in the percent sign.
  EXPECT_EQ(p.EditValueToDisplayText(Variant(50.0), true), "50 %");
  p.SetShowTextStyle(kvtsPosition);
  EXPECT_EQ(p.EditValueToDisplayText(Variant(50.0), true), "50");
}

// A display takes no clicks: the form text names no click handlers for it, nor any of the
// framework's controls' properties that the bar does not publish.
TEST(ProgressBarProperties, PublishesNoClickEventsAndOnlyItsOwnProperties) {
  for (const char* name : {"OnMouseDown", "OnMouseEnter", "Position", "Properties", "TabOrder", "Transparent", "Hint"})
    EXPECT_TRUE(IsPublishedProp(TkvProgressBar::ClassInfo(), name)) << name;
  for (const char* name : {"OnClick", "OnDblClick", "Action", "Color", "Font", "ParentBackground", "OnMouseWheel",
                           "OnResize", "Ctl3D", "DoubleBuffered", "DockSite", "ImeName", "OnUnDock"})
    EXPECT_FALSE(IsPublishedProp(TkvProgressBar::ClassInfo(), name)) << name;
}

// The unit's end takes the bar's and the label's entries back; a new start makes them again.
TEST(ProgressBarProperties, TheUnitEndTakesItsRegistryEntriesBack) {
  TkvRegisteredClasses* registry = EditPropertiesRegistry();
  // These two checks stop the test before anything is unregistered. From the first End call on,
  // only EXPECT is used, so a failed check still reaches the Start calls and the entries come
  // back.
  ASSERT_GE(registry->IndexOfClass(TkvProgressBarProperties::ClassInfo()), 0);
  ASSERT_GE(registry->IndexOfClass(TkvLabelProperties::ClassInfo()), 0);
  kvProgressBarEnd();
  kvLabelEnd();
  EXPECT_LT(registry->IndexOfClass(TkvProgressBarProperties::ClassInfo()), 0);
  EXPECT_LT(registry->IndexOfClass(TkvLabelProperties::ClassInfo()), 0);
  EXPECT_EQ(TheFilterEditsController()->FindHelper(TkvProgressBarProperties::ClassInfo()), nullptr);
  // The units start in the reverse of the order in which they ended. Other tests in this process,
  // such as the filter row test, look up the bar's helper and depend on this restart.
  kvLabelStart();
  kvProgressBarStart();
  EXPECT_GE(registry->IndexOfClass(TkvProgressBarProperties::ClassInfo()), 0);
  EXPECT_GE(registry->IndexOfClass(TkvLabelProperties::ClassInfo()), 0);
}

// A filter row edits a bar's position with a spin edit that has no buttons and keeps to the bar's
// range, whatever the spin Properties' own change handling does with their buttons.
TEST(ProgressBarProperties, FilterRowsTakeASpinEditWithinTheBarsRange) {
  TkvFilterEditHelperClass helper = TheFilterEditsController()->FindHelper(TkvProgressBarProperties::ClassInfo());
  ASSERT_EQ(helper, FilterEditHelperOf<TkvFilterProgressBarHelper>());
  EXPECT_EQ(helper->FilterEditorClass(), TkvSpinEdit::ClassInfo());
  TkvProgressBarProperties bar(nullptr);
  bar.SetMax(250);
  bar.SetMin(50);
  TkvSpinEditProperties row(nullptr);
  // The helper copies the bar's range into the spin Properties. With 50..250 both bounds must
  // count as defined, not merely hold the right numbers.
  helper->InitFilterProperties(&row, &bar, helper->KeepsButtons());
  EXPECT_EQ(row.GetButtons()->GetCount(), 0);
  // Changing an ordinary property runs the spin Properties' change handling, after which the
  // button count must still be 0.
  row.SetIncrement(5);
  EXPECT_EQ(row.GetButtons()->GetCount(), 0);
  EXPECT_EQ(row.GetMinValue(), 50);
  EXPECT_EQ(row.GetMaxValue(), 250);
  EXPECT_TRUE(row.IsBoundDefined(0) && row.IsBoundDefined(1));
}

// Fixture for tests that need a shown bar. The form owns each bar it makes, so a test need not
// delete it.
class ProgressBarTest : public EditorsTest {
 protected:
  // The default width of 104 leaves a fill area of 100 pixels inside the border, so on the range
  // 0..100 one pixel stands for one position. Automatic sizing is switched off before SetBounds so
  // that the height asked for is kept, and Pump lets the shown form lay out and paint before a
  // test reads anything.
  TkvProgressBar* MakeBar(Integer Width = 104, Integer Height = 20) {
    auto* bar = new TkvProgressBar(form);
    bar->SetParent(form);
    bar->SetAutoSize(false);
    bar->GetEditStyle()->SetBorderStyle(ebsSingle);
    bar->SetBounds(10, 10, Width, Height);
    form->Show();
    Pump();
    return bar;
  }
};

// A form keeps the bar's place in the tab order; the bar's text is measured on one line in the
// text rectangle's width.
TEST_F(ProgressBarTest, TheTabOrderIsWrittenAndTheTextMeasuredInItsOwnRectangle) {
  TkvProgressBar* bar = MakeBar();
  bar->SetName("Total");
  bar->SetTabOrder(0);
  EXPECT_NE(WriteComponentToText(bar).find("TabOrder = 0"), std::string::npos);
  TkvEditSizeRequest request;
  bar->GetSizeRequest(request);
  EXPECT_EQ(request.LineCount, 1);
  // The text rectangle must really be narrower than the control; otherwise the next check could
  // not tell which of the two widths was requested.
  ASSERT_LT(bar->BarViewInfo()->TextRect.Width(), bar->GetWidth());
  EXPECT_EQ(request.Width, bar->BarViewInfo()->TextRect.Width());
}

TEST_F(ProgressBarTest, HalfwayFillsHalfTheAreaAndSaysSo) {
  TkvProgressBar* bar = MakeBar();
  bar->SetPosition(50);
  Pump();
  TkvCustomProgressBarViewInfo* info = bar->BarViewInfo();
  ASSERT_EQ(info->FillArea.Width(), 100);
  EXPECT_EQ(info->BarRect.Width(), 50);
  EXPECT_EQ(info->Text, "50 %");
  // Solid blue in the filled half, the window colour beyond it (away from the text).
  EXPECT_EQ(ColorToRGB(FormPixel(10 + 3, 10 + 3)), static_cast<TColor>(0x800000));
  EXPECT_EQ(ColorToRGB(FormPixel(10 + 100, 10 + 3)), ColorToRGB(info->BackgroundColor));
  // The position is kept within the range and read back from the view.
  bar->SetPosition(150);
  EXPECT_EQ(bar->GetPosition(), 100);
  bar->SetPosition(-5);
  EXPECT_EQ(bar->GetPosition(), 0);
}

// The natural size holds the bar and one text line measured as an edit's text: a width asked
// for is the text's width, an open one measures the empty text as nothing.
TEST_F(ProgressBarTest, NaturalSizeHoldsOneMeasuredLineInTheWidthAskedFor) {
  TkvProgressBar* bar = MakeBar();
  std::unique_ptr<TkvCustomEditViewData> data(bar->MakeViewData());
  TkvCanvas* canvas = ScreenCanvasInstance();
  TkvEditSizeRequest open, wide;
  wide.Width = 80;
  TSize inOpen, inWide;
  // Both requests measure an empty value and differ only in the width, so the difference in the
  // results comes from the request alone.
  data->GetEditContentSize(canvas, Variant(), open, inOpen);
  data->GetEditContentSize(canvas, Variant(), wide, inWide);
  EXPECT_EQ(inWide.cx - inOpen.cx, 80);
  EXPECT_EQ(inWide.cy, inOpen.cy);
  EXPECT_GE(inOpen.cy, canvas->TextHeightOf("Zg"));
  // A larger font makes a taller bar.
  bar->GetEditStyle()->GetFont()->SetSize(bar->GetEditStyle()->GetFont()->GetSize() * 2);
  std::unique_ptr<TkvCustomEditViewData> larger(bar->MakeViewData());
  TSize inLarger;
  larger->GetEditContentSize(canvas, Variant(), open, inLarger);
  EXPECT_GT(inLarger.cy, inOpen.cy);
}

TEST_F(ProgressBarTest, AnEmptyRangeCountsAsOneAndClampsOnlyTheGeometry) {
  TkvProgressBar* bar = MakeBar();
  bar->GetBarProperties()->SetMin(10);
  bar->GetBarProperties()->SetMax(10);
  // With minimum and maximum both 10 the position is not clamped, so 30 is kept and read back. The
  // span counts as 1, which avoids a division by zero; 30 lies far past it, so the percentage is
  // cut to 100 and the bar fills the whole area.
  bar->SetPosition(30);
  Pump();
  TkvCustomProgressBarViewInfo* info = bar->BarViewInfo();
  EXPECT_EQ(bar->GetPosition(), 30);
  EXPECT_EQ(info->Percent(), 100);
  EXPECT_EQ(info->BarRect, info->FillArea);
  // A position of 5 lies below the minimum and would give a negative length, so the bar's width is
  // held at 0.
  bar->SetPosition(5);
  Pump();
  EXPECT_EQ(info->BarRect.Width(), 0);
  EXPECT_LE(info->Percent(), 100);
}

TEST_F(ProgressBarTest, OverloadPartAndPeakHold) {
  TkvProgressBar* bar = MakeBar();
  TkvProgressBarProperties* p = bar->GetBarProperties();
  p->SetShowOverload(true);
  p->SetShowPeak(true);
  // With the overload value at 80, position 90 splits the fill: pixels 0 to 80 belong to the
  // normal bar and 80 to 90 to the overload part, with no gap or overlap between them.
  bar->SetPosition(90);
  Pump();
  TkvCustomProgressBarViewInfo* info = bar->BarViewInfo();
  ASSERT_TRUE(info->OverloadShown);
  const Integer left = info->FillArea.Left;
  ASSERT_EQ(info->FillArea.Width(), 100);
  EXPECT_EQ(info->OverloadRect.Left, left + 80);
  EXPECT_EQ(info->OverloadRect.Right, left + 90);
  EXPECT_EQ(info->BarRect.Right, info->OverloadRect.Left);
  EXPECT_EQ(ColorToRGB(FormPixel(10 + info->OverloadRect.Left + 2, 10 + 3)), static_cast<TColor>(0x8080FF));
  bar->SetPosition(70);
  Pump();
  EXPECT_FALSE(info->OverloadShown);
  // The peak keeps the highest position reached. After 90, 70 and 40 it still reads 90, and its
  // marker stays 90 pixels from the left while the bar shrinks back.
  bar->SetPosition(40);
  Pump();
  EXPECT_EQ(p->GetPeakValue(), 90);
  EXPECT_EQ(info->PeakRect.Left, left + 90);
  EXPECT_EQ(ColorToRGB(FormPixel(10 + info->PeakRect.Left, 10 + 3)), static_cast<TColor>(0x0000FF));
}

TEST_F(ProgressBarTest, GlowAnimationMovesBySpeedAndStopsAtZero) {
  TkvProgressBar* bar = MakeBar(300);
  TkvProgressBarProperties* p = bar->GetBarProperties();
  p->SetBarStyle(kvbsAnimation);
  p->SetAnimationSpeed(20);
  bar->SetPosition(100);
  Pump();
  TkvCustomProgressBarViewInfo* info = bar->BarViewInfo();
  ASSERT_TRUE(info->AnimationRunning());
  Integer before = info->AnimationOffset();
  // At speed 20 this step of time moves the glow by 40 pixels. The bar is 300 wide and full, which
  // leaves the glow room to travel.
  PassTime(30);
  EXPECT_EQ(info->AnimationOffset(), before + 40);
  // Speed 0 stops the animation altogether but keeps the offset, so the glow stands still where it
  // was instead of jumping back to its start.
  p->SetAnimationSpeed(0);
  Pump();
  EXPECT_FALSE(info->AnimationRunning());
  before = info->AnimationOffset();
  PassTime(90);
  EXPECT_EQ(info->AnimationOffset(), before);
}

TEST_F(ProgressBarTest, CycleRestartsAfterTheDelay) {
  TkvProgressBar* bar = MakeBar(100);
  TkvProgressBarProperties* p = bar->GetBarProperties();
  p->SetMarquee(true);
  p->SetAnimationSpeed(20);
  p->SetAnimationRestartDelay(300);
  Pump();
  TkvCustomProgressBarViewInfo* info = bar->BarViewInfo();
  ASSERT_TRUE(info->AnimationRunning());
  const Integer start = info->AnimationOffset();
  // The block runs past the end and comes back to its start, then rests for the delay.
  PassTime(30 * 5);
  EXPECT_EQ(info->AnimationOffset(), start);
  EXPECT_TRUE(info->RestartDelayRunning());
  // A restart of the animation meanwhile leaves the block resting for the rest of the delay.
  p->SetAnimationPath(kvapPingPong);
  p->SetAnimationPath(kvapCycle);
  Pump();
  EXPECT_TRUE(info->RestartDelayRunning());
  // The delay of 300 is passed in two steps, 90 and then 210. During the first the block must not
  // move; after the second the delay is over and the block has already left its start.
  PassTime(90);
  EXPECT_EQ(info->AnimationOffset(), start);
  PassTime(210);
  EXPECT_FALSE(info->RestartDelayRunning());
  EXPECT_GT(info->AnimationOffset(), start);
}

TEST_F(ProgressBarTest, LEDGapsOnlyWhereAWholeCellFits) {
  TkvProgressBar* bar = MakeBar(104, 20);
  bar->GetBarProperties()->SetBarStyle(kvbsLEDs);
  bar->SetPosition(100);
  // The text is hidden so that no glyph can cover the pixels sampled below.
  bar->GetBarProperties()->SetShowText(false);
  Pump();
  TkvCustomProgressBarViewInfo* info = bar->BarViewInfo();
  const Integer p = info->LEDSize();
  // A cell is two thirds of the fill height, rounded down, plus 2 pixels. A height of 16, for
  // example, gives 10 + 2 = 12: offset 11 (p - 1) must then show the background and offset 9 (p -
  // 3) the bar colour.
  ASSERT_EQ(p, info->FillArea.Height() * 2 / 3 + 2);
  const Integer y = 10 + info->FillArea.Top + 3;
  EXPECT_EQ(ColorToRGB(FormPixel(10 + info->FillArea.Left + p - 1, y)), ColorToRGB(info->BackgroundColor));
  EXPECT_EQ(ColorToRGB(FormPixel(10 + info->FillArea.Left + p - 3, y)), static_cast<TColor>(0x800000));
  // A bar narrower than one cell shows no gap.
  bar->SetPosition(10);
  Pump();
  ASSERT_LT(info->BarRect.Width(), p);
  for (Integer x = info->BarRect.Left; x < info->BarRect.Right; ++x)
    EXPECT_EQ(ColorToRGB(FormPixel(10 + x, y)), static_cast<TColor>(0x800000)) << x;
}

// The overload boundary falls on a whole LED already in a view's first layout, where no bar of
// an earlier one tells the cell size.
TEST_F(ProgressBarTest, OverloadBoundaryFallsOnAWholeLEDInTheFirstLayout) {
  TkvProgressBar* bar = MakeBar(104, 20);
  TkvProgressBarProperties* p = bar->GetBarProperties();
  p->SetBarStyle(kvbsLEDs);
  p->SetShowOverload(true);
  bar->SetPosition(90);
  std::unique_ptr<TkvCustomEditViewData> data(bar->MakeViewData());
  // A view info made by hand has never been laid out, unlike the control's own. Its value has to
  // be loaded before ComputeViewInfo, which works out the rectangles from it. The point (-1, -1)
  // lies outside the bar, so no mouse is over it.
  TkvCustomProgressBarViewInfo fresh;
  data->LoadDisplayValue(bar->GetKvCanvas(), Variant(90.0), &fresh);
  data->ComputeViewInfo(bar->GetKvCanvas(), TRect(0, 0, 104, 20), TPoint{-1, -1}, 0, TShiftState{}, &fresh, false);
  ASSERT_TRUE(fresh.OverloadShown);
  const Integer cell = fresh.LEDSize();
  // A cell size of 0 would make the remainder below a division by zero, so the test stops here in
  // that case. With a cell of 12 the plain boundary at 80 would cut a LED, whereas a multiple such
  // as 72 or 84 would not.
  ASSERT_GT(cell, 2);
  EXPECT_EQ(fresh.BarRect.Width() % cell, 0);
  EXPECT_EQ(fresh.OverloadRect.Left, fresh.BarRect.Right);
}

TEST_F(ProgressBarTest, InvertedTextShowsOverBothHalves) {
  TkvProgressBar* bar = MakeBar(104, 24);
  bar->SetPosition(50);
  Pump();
  TkvCustomProgressBarViewInfo* info = bar->BarViewInfo();
  // Somewhere in the text's rows, a pixel is neither the bar colour nor the background.
  bool inverted = false;
  for (Integer x = 30; x < 80 && !inverted; ++x)
    for (Integer y = info->FillArea.Top; y < info->FillArea.Bottom; ++y) {
      TColor c = ColorToRGB(FormPixel(10 + x, 10 + y));
      // Inverting a colour flips all its 24 bits: the bar's 0x800000 becomes 0x7FFFFF, and a white
      // background becomes black.
      if (c == static_cast<TColor>(0x7FFFFF) || c == static_cast<TColor>(0x000000)) inverted = true;
    }
  EXPECT_TRUE(inverted);
}

// A theme whose chunk segments have a red leading edge and a green far half across the bar, so
// that the bar shows which cross-section of the segment was cut and whether it kept its way round.
class SegmentTheme : public LoggingTheme {
 public:
  // Logs each call through the base class first, so the test can count draws, and then paints only
  // parts 3 and 4, the horizontal and the vertical chunk. The green half is painted after the red
  // edge and covers part of it. The rest of the near half is left unpainted and keeps whatever
  // colour lies beneath.
  HRESULT DrawThemeBackground(HTHEME Theme, HDC DC, int Part, int State, const RECT* R, const RECT* Clip) override {
    LoggingTheme::DrawThemeBackground(Theme, DC, Part, State, R, Clip);
    if (Part != 3 && Part != 4) return S_OK;
    const bool horizontal = Part == 3;
    TRect edge = *R, far = *R;
    if (horizontal) {
      edge.Right = edge.Left + 4;
      far.Top = (R->Top + R->Bottom) / 2;
    } else {
      edge.Bottom = edge.Top + 4;
      far.Left = (R->Left + R->Right) / 2;
    }
    SolidFillRect(DC, edge, 0x0000FF);
    SolidFillRect(DC, far, 0x00FF00);
    return S_OK;
  }
};

// Under a theme the filled bar is one cross-section of the theme's chunk, cut clear of the
// segment's edge and stretched along the bar; it is drawn again only when its size changes.
TEST_F(ProgressBarTest, ThemedChunkIsOneCrossSectionStretchedAlongTheBar) {
  SegmentTheme theme;
  SetThemeProvider(&theme);
  // Windows learn of the new theme provider only through this message, so it follows each call to
  // SetThemeProvider.
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
  TkvProgressBar* bar = MakeBar(124, 24);
  bar->GetEditStyle()->GetLookAndFeel()->SetNativeStyle(true);
  TkvProgressBarProperties* p = bar->GetBarProperties();
  p->SetBarStyle(kvbsGradient);
  p->SetShowText(false);
  bar->SetPosition(50);
  Pump();
  TkvCustomProgressBarViewInfo* info = bar->BarViewInfo();
  ASSERT_TRUE(info->NativeStyle);
  auto chunks = [&](const std::string& Entry) { return std::count(theme.log.begin(), theme.log.end(), Entry); };
  auto pixel = [&](Integer X, Integer Y) { return ColorToRGB(FormPixel(10 + X, 10 + Y)); };
  TRect b = info->BarRect;
  ASSERT_GT(b.Width(), 10);
  // The chunk is drawn once, as a segment 9 pixels wide and as high as the bar. The samples at
  // both ends and the middle must agree: green in the lower half and the bar's own blue at the
  // top. Red there would mean that the segment's edge had been stretched too.
  EXPECT_EQ(chunks("Progress 3,1 9x" + std::to_string(b.Height())), 1);
  for (Integer x : {b.Left, (b.Left + b.Right) / 2, b.Right - 1}) {
    EXPECT_EQ(pixel(x, b.Top), static_cast<TColor>(0x800000)) << x;
    EXPECT_EQ(pixel(x, b.Bottom - 1), static_cast<TColor>(0x00FF00)) << x;
  }
  theme.log.clear();
  // Going from 50 to 80 changes only the bar's length. The segment's height stays the same, so no
  // new chunk may be logged, and the green at the new right end shows that the kept one was
  // stretched further.
  bar->SetPosition(80);
  Pump();
  b = info->BarRect;
  EXPECT_EQ(std::count_if(theme.log.begin(), theme.log.end(),
                          [](const std::string& e) { return e.rfind("Progress 3,", 0) == 0; }),
            0);
  EXPECT_EQ(pixel(b.Right - 1, b.Bottom - 1), static_cast<TColor>(0x00FF00));

  // Turned upright, the roles of width and height swap: part 4 is drawn 9 pixels high in the bar's
  // width, and the green half now lies on the right instead of at the bottom.
  bar->SetBounds(10, 10, 24, 124);
  p->SetOrientation(kvorVertical);
  Pump();
  b = info->BarRect;
  ASSERT_GT(b.Height(), 10);
  EXPECT_EQ(chunks("Progress 4,1 " + std::to_string(b.Width()) + "x9"), 1);
  for (Integer y : {b.Top, b.Bottom - 1}) {
    EXPECT_EQ(pixel(b.Left, y), static_cast<TColor>(0x800000)) << y;
    EXPECT_EQ(pixel(b.Right - 1, y), static_cast<TColor>(0x00FF00)) << y;
  }
  // The theme lives on this function's stack, so the provider has to be reset before it goes out
  // of scope. The bar is deleted first, while the theme it draws with still exists, and the
  // message then tells the remaining windows.
  delete bar;
  SetThemeProvider(nullptr);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
}

using ProgressBarScreenshot = EditorsTest;

// Draws a sheet of bars for viewing by eye; apart from saving the picture it checks nothing.
// Without an output folder in the environment it is skipped, not failed.
TEST_F(ProgressBarScreenshot, EachBarStyle) {
  const char* output = std::getenv("TAVREN_TEST_OUTPUT");
  if (!output || !*output) GTEST_SKIP() << "TAVREN_TEST_OUTPUT is not set";
  mkdir(output, 0755);
  form->SetBounds(10, 10, 560, 420);
  form->SetColor(clBtnFace);
  const char* kNames[] = {"Solid", "LEDs", "Gradient", "Gradient LEDs", "Bitmap", "Bitmap LEDs", "Animation",
                          "Animation LEDs"};
  auto* pattern = new TBitmap();
  pattern->SetSize(8, 8);
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = 0; x < 8; ++x) pattern->GetCanvas()->SetPixel(x, y, ((x + y) / 2) % 2 ? 0x40A0F0 : 0x2060C0);
  for (Integer i = 0; i < 8; ++i) {
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption(kNames[i]);
    label->SetBounds(10, 14 + i * 30, 110, 16);
    auto* bar = new TkvProgressBar(form);
    bar->SetParent(form);
    bar->SetAutoSize(false);
    bar->SetBounds(120, 10 + i * 30, 260, 22);
    TkvProgressBarProperties* p = bar->GetBarProperties();
    // The row number is cast straight to the bar style, so kNames must keep the order of the
    // enumeration. Speed 0 holds the animated styles still, and positions run from 35 to 91 in
    // steps of 8.
    p->SetBarStyle(static_cast<TkvProgressBarBarStyle>(i));
    p->SetAnimationSpeed(0);
    if (i >= 4 && i <= 5) p->SetForegroundImage(pattern);
    if (i == 1 || i == 3) p->SetBarBevelOuter(kvbvRaised);
    bar->SetPosition(35 + i * 8);
  }
  // Each extra row has a setup function that runs before its position is set. The lambdas capture
  // nothing, which is what lets them convert to a plain function pointer. The rows start at 250,
  // directly below the eight styles.
  struct Extra {
    const char* name;
    void (*setup)(TkvProgressBarProperties*);
    double position;
  } extras[] = {
      {"Overload", [](TkvProgressBarProperties* p) { p->SetShowOverload(true); p->SetBarStyle(kvbsGradient); }, 92},
      {"Peak", [](TkvProgressBarProperties* p) { p->SetShowPeak(true); p->SetPeakValue(80); }, 45},
      {"Solid text", [](TkvProgressBarProperties* p) { p->SetSolidTextColor(true); p->SetText("Converting"); }, 60},
  };
  for (Integer i = 0; i < 3; ++i) {
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetCaption(extras[i].name);
    label->SetBounds(10, 254 + i * 30, 110, 16);
    auto* bar = new TkvProgressBar(form);
    bar->SetParent(form);
    bar->SetAutoSize(false);
    bar->SetBounds(120, 250 + i * 30, 260, 22);
    extras[i].setup(bar->GetBarProperties());
    bar->SetPosition(extras[i].position);
  }
  auto* vertical = new TkvProgressBar(form);
  vertical->SetParent(form);
  vertical->SetAutoSize(false);
  vertical->SetBounds(420, 10, 28, 320);
  vertical->GetBarProperties()->SetOrientation(kvorVertical);
  vertical->GetBarProperties()->SetBarStyle(kvbsGradientLEDs);
  vertical->GetBarProperties()->SetTextOrientation(kvorVertical);
  // Raster faces do not turn; a TrueType face does.
  vertical->GetEditStyle()->GetFont()->SetName("Tahoma");
  vertical->SetPosition(64);
  auto* glass = new TkvProgressBar(form);
  glass->SetParent(form);
  glass->SetAutoSize(false);
  glass->SetBounds(470, 10, 28, 320);
  glass->GetBarProperties()->SetOrientation(kvorVertical);
  glass->GetBarProperties()->SetBarStyle(kvbsAnimation);
  glass->GetBarProperties()->SetAnimationSpeed(0);
  glass->SetPosition(40);
  form->Show();
  Pump();
  // SetForegroundImage leaves the pattern with the test, which frees it only after the form has
  // been shown and pumped.
  delete pattern;
  EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), String(output) + "/editors-progress-bars.png"));
}

}  // namespace
