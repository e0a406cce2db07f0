/*
 * Checks the label control from its bare flag and rectangle helpers up to the pixels it paints on
 * a real form. Most tests build a label through the fixture, which shows the form and pumps
 * messages, then change properties, pump again and read sizes, view-info fields or form pixels.
 * The second pump matters because the checks look at results of layout and painting. In-place
 * labels are built directly, since they take their ground and paint options from a host. The last
 * test judges no looks: it saves a picture, and only when an environment variable names a
 * directory.
 */
#include <sys/stat.h>

#include <cstdlib>

#include "EditorsTestSupport.h"
#include "gdi/TextLayout.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvLabel.h"
#include "user/VirtualKeys.h"
#include "vcl/StdCtrls.h"

namespace {

TEST(LabelRoutines, TextFlagsInBothModesAndClampedSizes) {
  // Each row gives one set of inputs and the two flag words expected from it. The modes treat the
  // accelerator in opposite ways: the platform word gains DT_NOPREFIX when accel is false, while
  // the toolkit word gains ktfShowPrefix when it is true. The first platform value is 0 because
  // DT_LEFT and DT_TOP are themselves zero. A nonzero tab width turns on tab expansion in both.
  struct Case {
    TAlignment horz;
    TkvEditVertAlignment vert;
    bool ellipsis, wrap, accel;
    Integer tab;
    Integer platform, toolkit;
  } cases[] = {
      {taLeftJustify, taTopJustify, false, false, true, 0, 0, ktfAlignLeft | ktfAlignTop | ktfShowPrefix},
      {taRightJustify, taBottomJustify, true, false, false, 0, DT_RIGHT | DT_BOTTOM | DT_END_ELLIPSIS | DT_NOPREFIX,
       ktfAlignRight | ktfAlignBottom | ktfEndEllipsis},
      {taCenter, taVCenter, false, true, true, 8, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_EXPANDTABS | DT_TABSTOP,
       ktfAlignHCenter | ktfAlignVCenter | ktfWordBreak | ktfShowPrefix | ktfExpandTabs},
  };
  for (const Case& c : cases) {
    // The seventh argument selects the flag set: true for the platform's DT_ values, false for the
    // toolkit's own ktf values.
    EXPECT_EQ(BuildTextFlags(0, c.horz, c.vert, c.ellipsis, c.wrap, c.tab, true, c.accel), c.platform);
    EXPECT_EQ(BuildTextFlags(0, c.horz, c.vert, c.ellipsis, c.wrap, c.tab, false, c.accel), c.toolkit);
  }
  TRect r(10, 10, 20, 20);
  // The four amounts are added to the edges as signed numbers, so negative ones move left and top
  // outward: 10-1=9, 10-2=8, 20+3=23, 20+4=24.
  ExtendRectBy(r, -1, -2, 3, 4);
  EXPECT_EQ(r, TRect(9, 8, 23, 24));
  // An inverted rectangle counts as empty: 2-5 would be -3 and comes back as 0. The height below
  // is in order, so 9-2 gives a plain 7.
  EXPECT_EQ(RectWidthClamped(TRect(5, 0, 2, 0)), 0);
  EXPECT_EQ(RectHeightClamped(TRect(0, 2, 0, 9)), 7);
}

TEST(LabelProperties, EffectOffsetsByOrientation) {
  TkvLabelProperties p(nullptr);
  p.SetDepth(4);
  // A depth without an effect shifts nothing; the offsets appear once an effect is set.
  EXPECT_EQ(p.GetEffectOffsets(), TPoint(0, 0));
  p.SetLabelEffect(kvleCool);
  // Offsets are sizes, not directions: left and right both give +4 across, top and bottom both +4
  // down, and corners give both. Code that needs the direction has to look at the orientation
  // itself.
  const std::pair<TkvLabelOrientation, TPoint> cases[] = {
      {kvoLeft, {4, 0}}, {kvoRight, {4, 0}}, {kvoTop, {0, 4}}, {kvoBottom, {0, 4}}, {kvoLeftTop, {4, 4}},
      {kvoRightBottom, {4, 4}}};
  for (auto& c : cases) {
    p.SetOrientation(c.first);
    EXPECT_EQ(p.GetEffectOffsets(), c.second) << c.first;
  }
  // The source still holds the last orientation the loop set, so the copy must end up with
  // kvoRightBottom.
  TkvLabelProperties copy(nullptr);
  copy.Assign(&p);
  EXPECT_EQ(copy.GetDepth(), 4);
  EXPECT_EQ(copy.GetLabelEffect(), kvleCool);
  EXPECT_EQ(copy.GetOrientation(), kvoRightBottom);
}

class LabelTest : public EditorsTest {
 protected:
  // The form owns the label. Showing the form and pumping before returning lets callers read the
  // label's natural size at once, and the white ground keeps coloured pixels easy to tell apart.
  TkvLabel* MakeLabel(const String& Caption, Integer Size = 10) {
    auto* label = new TkvLabel(form);
    label->SetParent(form);
    label->GetEditStyle()->GetFont()->SetName("Arial");
    label->GetEditStyle()->GetFont()->SetSize(Size);
    label->SetCaption(Caption);
    form->SetColor(clWhite);
    form->Show();
    Pump();
    return label;
  }
  // Pixels of the label's area in Color.
  Integer CountColour(TkvLabel* Label, TColor Color) {
    // Both sides pass through ColorToRGB so that system colours such as clBtnShadow compare by
    // their real value. The scan reads the form, so anything else painted within the label's
    // bounds would count as well.
    Integer count = 0;
    for (Integer y = Label->GetTop(); y < Label->GetTop() + Label->GetHeight(); ++y)
      for (Integer x = Label->GetLeft(); x < Label->GetLeft() + Label->GetWidth(); ++x)
        count += ColorToRGB(FormPixel(x, y)) == ColorToRGB(Color);
    return count;
  }
};

TEST_F(LabelTest, CaptionAndEditValueAreOneText) {
  TkvLabel* label = MakeLabel("Total progress:");
  EXPECT_EQ(VarToStr(label->GetEditValueProp()), "Total progress:");
  label->SetEditValue(Variant(String("Converting file: a.avi")));
  EXPECT_EQ(label->GetCaption(), "Converting file: a.avi");
  // No pump separates the new value from this read, so the view info must already be current when
  // it is asked for.
  EXPECT_EQ(label->LabelViewInfo()->Text, "Converting file: a.avi");
  // The label takes no focus of its own.
  EXPECT_FALSE(label->CanFocus());
}

TEST_F(LabelTest, AcceleratorFocusesTheFocusControl) {
  TkvLabel* label = MakeLabel("&Folder");
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 40, 100, 20);
  // A label refuses to be its own focus control, and the reference stays null.
  label->SetFocusControl(label);
  EXPECT_EQ(label->GetFocusControl(), nullptr);
  label->SetFocusControl(edit);
  Pump();
  // The ampersand in the caption makes F the accelerator. A result of 1 reports the character as
  // handled, which stops the search for another taker.
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'F', 0), 1);
  EXPECT_TRUE(edit->Focused());
  // Destroying the target must clear the label's reference; otherwise the next accelerator would
  // reach a deleted control.
  delete edit;
  EXPECT_EQ(label->GetFocusControl(), nullptr);
}

TEST_F(LabelTest, AutoSizeCountsDepthAndAnEmptyCaptionIsOneSpace) {
  TkvLabel* label = MakeLabel("Progress");
  // These sizes are the baseline without an effect, so the growth measured below comes from the
  // depth alone.
  const Integer width = label->GetWidth(), height = label->GetHeight();
  label->GetLabelProperties()->SetLabelEffect(kvleExtrude);
  label->GetLabelProperties()->SetDepth(3);
  Pump();
  // The orientation is left at its default here, and the depth of 3 widens the label as well as
  // making it taller.
  EXPECT_EQ(label->GetWidth(), width + 3);
  EXPECT_EQ(label->GetHeight(), height + 3);
  // Taking the depth back to zero removes the extra pixels, so the width can be compared with that
  // of a bare space.
  label->GetLabelProperties()->SetDepth(0);
  label->SetCaption("");
  Pump();
  TkvScreenCanvas* screenCanvas = ScreenCanvasInstance();
  // The expected width is measured in the label's own font; a different font on the screen canvas
  // would give another width for the space.
  screenCanvas->AssignFont(label->GetEditStyle()->GetFont());
  EXPECT_EQ(label->GetWidth(), screenCanvas->TextWidthOf(" "));
  EXPECT_GT(label->GetHeight(), 0);
}

TEST_F(LabelTest, ExtrudedCopiesLieBehindTheText) {
  // A single "I" is one upright stem, which makes its left and right sides easy to probe.
  TkvLabel* label = MakeLabel("I", 14);
  label->GetEditStyle()->SetTextColor(clBlack);
  TkvLabelProperties* p = label->GetLabelProperties();
  p->SetShadowedColor(clRed);
  p->SetLabelEffect(kvleExtrude);
  p->SetDepth(3);
  Pump();
  // Right of and below the text's black pixels lie red ones; none lie left of or above.
  // Edges are smoothed: a red pixel is one where red clearly leads.
  auto reddish = [&](Integer X, Integer Y) {
    TColor c = ColorToRGB(FormPixel(X, Y));
    return GetRValue(c) > 150 && GetGValue(c) < 100 && GetBValue(c) < 100;
  };
  Integer behind = 0, before = 0;
  // Three columns are left out at each side so that probing two pixels left or right stays inside
  // the label.
  for (Integer y = label->GetTop(); y < label->GetTop() + label->GetHeight(); ++y)
    for (Integer x = label->GetLeft() + 3; x < label->GetLeft() + label->GetWidth() - 3; ++x) {
      // Only fully black pixels serve as starting points, which keeps the smoothed edges out of
      // the count.
      if (ColorToRGB(FormPixel(x, y)) != ColorToRGB(clBlack)) continue;
      // With a depth of 3 the copies reach up to three pixels out, so a probe two pixels to the
      // right of the stem's edge lands on one. The same probe to the left must find the plain
      // ground.
      behind += reddish(x + 2, y);
      before += reddish(x - 2, y);
    }
  EXPECT_GT(behind, 0);
  EXPECT_EQ(before, 0);
  // Cool draws one copy three pixels off; fun fades from the background.
  p->SetLabelEffect(kvleFun);
  Pump();
  // CountColour wants exact red, not merely reddish, so the fade has to reach the full shadow
  // colour somewhere.
  EXPECT_GT(CountColour(label, ColorToRGB(clRed)), 0);
  p->SetLabelEffect(kvleCool);
  Pump();
  EXPECT_GT(CountColour(label, ColorToRGB(clRed)), 0);
}

TEST_F(LabelTest, RaisedShowsAShadowOnlyFromTwelvePoints) {
  TkvLabel* small = MakeLabel("Raised", 8);
  small->GetLabelProperties()->SetLabelStyle(kvlsRaised);
  TkvLabel* large = MakeLabel("Raised", 12);
  // Both labels share one form and are counted by form pixels, so the larger one is moved down to
  // keep its shadow out of the smaller one's area.
  large->SetTop(40);
  large->GetLabelProperties()->SetLabelStyle(kvlsRaised);
  Pump();
  EXPECT_EQ(CountColour(small, clBtnShadow), 0);
  EXPECT_GT(CountColour(large, clBtnShadow), 0);
}

TEST_F(LabelTest, AngleIsTakenModulo360) {
  auto render = [&](Integer Angle) {
    TkvLabel* label = MakeLabel("Abc", 12);
    // Fixed bounds give each angle the same area, so the pixel lists have equal length and can be
    // compared one to one.
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 60, 60);
    label->GetLabelProperties()->SetAngle(Angle);
    Pump();
    std::vector<TColor> pixels;
    // The range 10 to 69 is exactly the 60 by 60 area set above.
    for (Integer y = 10; y < 70; ++y)
      for (Integer x = 10; x < 70; ++x) pixels.push_back(FormPixel(x, y));
    // The label has to go before the next render, or its text would show up in that picture too.
    delete label;
    return pixels;
  };
  // 450-360 is 90 and -90+360 is 270, so those pairs must match. The unequal pairs prove that the
  // angle changes the picture at all; without them, a label that ignored it would pass.
  const auto a90 = render(90), a450 = render(450), a270 = render(270), aMinus90 = render(-90), a0 = render(0);
  EXPECT_EQ(a90, a450);
  EXPECT_EQ(a270, aMinus90);
  EXPECT_NE(a90, a0);
  EXPECT_NE(a90, a270);
}

// A label that does not wrap still starts a row at each line break, as its natural size counts
// them; a turned label is measured with its accelerator mark as written.
TEST_F(LabelTest, LineBreaksStartRowsAndATurnedLabelMeasuresItsMarkAsWritten) {
  TkvLabel* label = MakeLabel("I\nI", 14);
  label->GetEditStyle()->SetTextColor(clBlack);
  Pump();
  // The text is black on white, so a low red value is enough to recognise ink.
  Integer lowerHalf = 0;
  const Integer middle = label->GetTop() + label->GetHeight() / 2;
  for (Integer y = middle; y < label->GetTop() + label->GetHeight(); ++y)
    for (Integer x = label->GetLeft(); x < label->GetLeft() + label->GetWidth(); ++x)
      lowerHalf += GetRValue(ColorToRGB(FormPixel(x, y))) < 100;
  EXPECT_GT(lowerHalf, 0) << "the second row is drawn under the first";

  TkvLabel* turned = MakeLabel("A&B", 12);
  turned->SetTop(60);
  turned->GetLabelProperties()->SetAngle(90);
  Pump();
  const TSize marked{turned->GetWidth(), turned->GetHeight()};
  turned->GetLabelProperties()->SetShowAccelChar(false);
  Pump();
  EXPECT_EQ(marked.cx, turned->GetWidth());
  EXPECT_EQ(marked.cy, turned->GetHeight()) << "the mark counts whether it is shown or not";
}

TEST_F(LabelTest, TheKeptPictureIsCopiedUntilSomethingChanges) {
  TkvLabel* label = MakeLabel("Kept");
  TkvCustomLabelViewInfo* info = label->LabelViewInfo();
  // A view computed after the last paint draws once more.
  label->Invalidate();
  Pump();
  // This count is the baseline, taken once the picture is up to date. The plain repaint that
  // follows must reuse that picture and leave the count alone.
  const Integer drawn = info->TextDrawCount;
  label->Invalidate();
  Pump();
  EXPECT_EQ(info->TextDrawCount, drawn);
  // A move counts as a change even though the text and size stay the same, so the text is drawn
  // again.
  label->SetLeft(label->GetLeft() + 5);
  Pump();
  EXPECT_GT(info->TextDrawCount, drawn);
}

// A right-justified label keeps its right edge when its text grows, but one read from a form
// keeps the Left it was stored with (its stored width is not read).
TEST_F(LabelTest, RightJustifiedLabelKeepsItsStoredLeftWhenRead) {
  // A separate root is used because the whole form is written out, deleted and read back, which
  // the fixture's form must not undergo.
  auto* root = new TForm(nullptr, 0);
  root->SetName("Window");
  auto* label = new TkvLabel(root);
  label->SetName("Caption");
  label->SetParent(root);
  label->GetLabelProperties()->GetAlignment()->SetHorz(taRightJustify);
  label->SetCaption("Right");
  label->SetLeft(200);
  root->Show();
  Pump();
  // The edge is taken after a pump, when the automatic width for the short caption is settled. The
  // longer caption must then grow to the left.
  const Integer right = label->GetLeft() + label->GetWidth();
  label->SetCaption("Right and longer");
  Pump();
  EXPECT_EQ(label->GetLeft() + label->GetWidth(), right);
  const Integer left = label->GetLeft();
  const String text = WriteComponentToText(root);
  delete root;
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  copy->Show();
  Pump();
  auto* read = static_cast<TkvLabel*>(copy->FindComponent("Caption"));
  ASSERT_NE(read, nullptr);
  // Left comes straight from the text. The width is worked out anew from the same caption and
  // font, so the right edge lands in the same place too; keeping the right edge during reading
  // would have shifted Left.
  EXPECT_EQ(read->GetLeft(), left);
  EXPECT_EQ(read->GetLeft() + read->GetWidth(), right);
  delete copy;
}

// In place, the label's ground is the host's: what lies under a transparent label, or what the
// host's background event paints.
struct HostBackground : TObject {
  // Done tells the view that the ground has been dealt with, and it is set even when there is no
  // canvas. The filled rectangle matches the 100 by 24 label in the test below.
  void Paint(TObject*, TkvCanvas* Canvas, bool& Done) {
    if (Canvas) FillRectColor(Canvas, TRect(0, 0, 100, 24), clLime);
    Done = true;
  }
};

TEST_F(LabelTest, InPlaceLabelsKeepTheHostsGround) {
  form->Show();
  for (bool event : {false, true}) {
    auto* label = new TkvLabel(form, true);
    label->SetParent(form);
    label->SetBounds(10, 50, 100, 24);
    label->SetCaption("x");
    // The event refers to this object, so the label is deleted at the end of the pass, before the
    // host goes out of scope.
    HostBackground host;
    if (event)
      label->GetEditViewInfo()->SetDrawBackgroundHandler(MakeEvent<&HostBackground::Paint>(&host));
    else
      label->SetTransparent(true);
    Pump();
    // The green laid underneath is the same colour as the handler's clLime, so one expectation
    // serves both passes.
    PaintUnderneath(label->GetHandle(), static_cast<TColor>(RGB(0, 255, 0)));
    Pump();
    // The probe sits 80 pixels in from the left, well clear of the short "x", so it sees ground
    // and not text.
    EXPECT_EQ(FormPixel(10 + 80, 50 + 12), static_cast<TColor>(RGB(0, 255, 0))) << "event " << event;
    delete label;
  }
}

// The host's end-ellipsis paint option alone ends an in-place label's cut text with "...".
TEST_F(LabelTest, AnInPlaceLabelTakesTheEllipsisFromItsHost) {
  form->Show();
  // Option value 2 is the host's end ellipsis and 0 is the control case. The label's own ellipsis
  // setting is never touched, so the difference comes from the host alone.
  for (Byte options : {0, 2}) {
    auto* label = new TkvLabel(form, true);
    label->SetParent(form);
    label->SetContentOptions(options);
    label->SetBounds(10, 50, 40, 24);
    label->SetCaption("A caption far too long for its cell");
    Pump();
    auto* info = static_cast<TkvCustomLabelViewInfo*>(label->GetEditViewInfo());
    EXPECT_EQ(info->ShowEndEllipsis, options == 2) << Integer{options};
    EXPECT_EQ((info->TextFlags & DT_END_ELLIPSIS) != 0, options == 2) << Integer{options};
    delete label;
  }
}

using LabelScreenshot = EditorsTest;

TEST_F(LabelScreenshot, EachStyleAndEffect) {
  const char* output = std::getenv("TAVREN_TEST_OUTPUT");
  if (!output || !*output) GTEST_SKIP() << "TAVREN_TEST_OUTPUT is not set";
  // The result is ignored, so a directory that already exists does no harm. Only the last path
  // component is created; its parent must be there.
  mkdir(output, 0755);
  form->SetBounds(10, 10, 560, 330);
  form->SetColor(clBtnFace);
  // Setup runs last so that it can override the common defaults, as "Outline" and "Filled" do with
  // the font size. It is a plain function pointer, so the lambdas passed in cannot capture
  // anything.
  auto add = [&](Integer X, Integer Y, const String& Caption, void (*Setup)(TkvLabel*)) {
    auto* label = new TkvLabel(form);
    label->SetParent(form);
    label->GetEditStyle()->GetFont()->SetName("Arial");
    label->GetEditStyle()->GetFont()->SetSize(16);
    label->GetEditStyle()->GetFont()->SetStyle(TFontStyles{fsBold});
    label->SetCaption(Caption);
    label->SetLeft(X);
    label->SetTop(Y);
    Setup(label);
  };
  add(10, 10, "Normal", [](TkvLabel*) {});
  add(10, 50, "Raised", [](TkvLabel* l) { l->GetLabelProperties()->SetLabelStyle(kvlsRaised); });
  add(10, 90, "Lowered", [](TkvLabel* l) { l->GetLabelProperties()->SetLabelStyle(kvlsLowered); });
  add(10, 130, "Outline", [](TkvLabel* l) {
    l->GetLabelProperties()->SetLabelStyle(kvlsOutLine);
    l->GetEditStyle()->GetFont()->SetSize(24);
  });
  add(10, 180, "Extrude", [](TkvLabel* l) {
    l->GetLabelProperties()->SetLabelEffect(kvleExtrude);
    l->GetLabelProperties()->SetDepth(4);
  });
  add(10, 220, "Cool shadow", [](TkvLabel* l) {
    l->GetLabelProperties()->SetLabelEffect(kvleCool);
    l->GetLabelProperties()->SetDepth(3);
  });
  add(10, 260, "Fun", [](TkvLabel* l) {
    l->GetLabelProperties()->SetLabelEffect(kvleFun);
    l->GetLabelProperties()->SetDepth(6);
    l->GetLabelProperties()->SetShadowedColor(clNavy);
    l->GetLabelProperties()->SetOrientation(kvoLeftTop);
  });
  add(220, 10, "Turned 30", [](TkvLabel* l) { l->GetLabelProperties()->SetAngle(30); });
  add(420, 10, "Up", [](TkvLabel* l) { l->GetLabelProperties()->SetAngle(90); });
  add(220, 150, "Filled", [](TkvLabel* l) {
    l->GetEditStyle()->GetFont()->SetSize(32);
    TBitmap stripes;
    stripes.SetSize(6, 6);
    // The sum x+y modulo 6 makes diagonal bands three pixels wide: (0,0) to (2,0) take the first
    // colour, (3,0) to (5,0) the second. Because the bitmap is also six pixels wide and high, the
    // bands join up when it is tiled.
    for (Integer y = 0; y < 6; ++y)
      for (Integer x = 0; x < 6; ++x) stripes.GetCanvas()->SetPixel(x, y, (x + y) % 6 < 3 ? 0x2050E0 : 0x20A0F0);
    l->GetLabelProperties()->SetGlyph(&stripes);
  });
  add(220, 230, "Framed", [](TkvLabel* l) { l->GetEditStyle()->SetBorderStyle(ebsSingle); });
  form->Show();
  Pump();
  EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), String(output) + "/editors-labels.png"));
}

}  // namespace
