/*
 * Checks a group box's caption placement, border, client margins, painting and keyboard behaviour
 * against numbers worked out by hand. The fixture puts a 185 x 105 box at 20, 20 on a shown form;
 * a test changes a property, usually pumps messages so that layout and painting catch up, then
 * reads the box's view info or the form's pixels. Caption sizes are measured with the box's own
 * font, so the expected rectangles do not depend on one font's metrics. Tests that install a theme
 * provider or a skin painter change state shared beyond the box and put it back at their end.
 */
#include <algorithm>
#include <memory>

#include "EditTestFixture.h"
#include "EditorsTestSupport.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvContainer.h"
#include "toolkit/editors/kvGroupBox.h"
#include "toolkit/foundation/kvLookAndFeelPainters.h"
#include "toolkit/foundation/qzOffice11.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "vcl/ExtCtrls.h"
#include "user/VirtualKeys.h"
#include "vcl/ControlsMessages.h"
#include "vcl/StdCtrls.h"

namespace {

// Resolves system colours such as clBtnFace to plain RGB, because a pixel read from the form holds
// RGB and would not compare equal to a system colour's index.
TColor RgbColor(TColor Color) { return static_cast<TColor>(ColorToRGB(Color)); }

// The group box as a program would publish it.
class TTestGroupBox : public TkvCustomGroupBox {
 public:
  using TkvCustomGroupBox::TkvCustomGroupBox;
  // Turns the client rectangle into four margin widths. AdjustClientRect is given an empty
  // rectangle and is expected to fill it in, not to shrink it; right and bottom are then measured
  // back from the full control size. With a non-client band the bottom margin therefore includes
  // the band's height.
  TRect ClientMargins() {
    TRect r;
    AdjustClientRect(r);
    return TRect(r.Left, r.Top, GetWidth() - r.Right, GetHeight() - r.Bottom);
  }
  // Four border widths held in a TRect, not a rectangle. MakeViewData hands over a new object,
  // which the unique_ptr frees.
  TRect BorderExtent() {
    std::unique_ptr<TkvCustomEditViewData> data(MakeViewData());
    TRect r;
    data->GetBorderExtent(r);
    return r;
  }
};

// The form owns the box. As the box sits at 20, 20, a pixel x, y of the box is read as
// FormPixel(20 + x, 20 + y) throughout.
class GroupBox : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    form->SetBounds(0, 0, 400, 300);
    form->SetColor(clBtnFace);
    box = new TTestGroupBox(form);
    box->SetParent(form);
    box->SetLeft(20);
    box->SetTop(20);
    box->SetCaption("Output");
    form->Show();
    Pump();
  }
  TkvGroupBoxViewInfo* Info() { return box->GroupViewInfo(); }
  // Measures the text the box really draws, after any handling of accelerator marks, in the
  // caption's font. The font is assigned on each call because the screen canvas is shared.
  TSize Caption() {
    TkvScreenCanvas* canvas = ScreenCanvasInstance();
    canvas->AssignFont(box->GetCaptionTextFont());
    return canvas->MeasureText(box->GetCaptionText());
  }
  TTestGroupBox* box = nullptr;
};

// The default size matters beyond this test: later ones use 185 and 105 as fixed numbers.
TEST_F(GroupBox, ANewBoxIsTheDefaultSizeTakesNoFocusAndHasNoTabStop) {
  EXPECT_EQ(box->GetWidth(), 185);
  EXPECT_EQ(box->GetHeight(), 105);
  EXPECT_FALSE(box->GetTabStop());
  EXPECT_FALSE(box->WantsFocusOnClick());
  EXPECT_EQ(box->GetAlignment(), alTopLeft);
  EXPECT_FALSE(box->GetPanelStyle()->GetActive());
}

// A panel style of a descendant's own, with a larger indent to start with.
class TWidePanelStyle : public TkvPanelStyle {
 public:
  explicit TWidePanelStyle(TkvCustomGroupBox* AOwner) : TkvPanelStyle(AOwner) { SetCaptionIndent(6); }
};

class TWidePanelGroupBox : public TkvCustomGroupBox {
 public:
  using TkvCustomGroupBox::TkvCustomGroupBox;
  // A virtual call made from the base constructor would not reach this override, so the test below
  // passes only if the panel style is created after the base part is built.
  TkvPanelStyle* CreatePanelStyle() override { return new TWidePanelStyle(this); }
};

TEST_F(GroupBox, ADescendantsPanelStyleFactoryMakesItsPanelStyle) {
  auto* wide = new TWidePanelGroupBox(form);
  wide->SetParent(form);
  wide->SetCaption("Wide");
  Pump();
  EXPECT_NE(dynamic_cast<TWidePanelStyle*>(wide->GetPanelStyle()), nullptr);
  EXPECT_EQ(wide->GetPanelStyle()->GetCaptionIndent(), 6);
  // Supplying a style of its own does not switch the panel look on; that takes SetActive.
  EXPECT_FALSE(wide->IsPanelStyleActive());
  wide->GetPanelStyle()->SetActive(true);
  EXPECT_TRUE(wide->IsPanelStyleActive());
  EXPECT_EQ(wide->GroupViewInfo()->CaptionRect.Left, wide->GroupViewInfo()->Bounds.Left +
                                                         BorderWidthOf(wide->GroupViewInfo()->BorderStyle) + 6);
}

TEST_F(GroupBox, CaptionRectanglesFollowTheThirteenPlacesWithAndWithoutShadow) {
  // The fixture never sets a size, so these are the box's default width and height.
  const Integer W = 185, H = 105;
  for (bool shadow : {false, true}) {
    box->GetStyle()->SetShadow(shadow);
    for (Integer a = alTopLeft; a <= alCenterCenter; ++a) {
      const auto alignment = static_cast<TkvCaptionAlignment>(a);
      SCOPED_TRACE(String(shadow ? "shadow " : "") + IntToStr(a));
      box->SetAlignment(alignment);
      Pump();
      const TSize extent = Caption();
      const Integer w = extent.cx, t = extent.cy;
      // Only top and left captions (and panels) cast a shadow.
      const Integer position = CaptionPositionOf(alignment);
      // The shadow takes 3 pixels off the right and bottom, which moves captions that are centred
      // or tied to those edges. With a caption 40 wide, alTopCenter starts at (185 - 40) / 2 = 72
      // without a shadow and at (182 - 40) / 2 = 71 with one.
      const Integer s = shadow && (position == kvcpTop || position == kvcpLeft) ? 3 : 0;
      EXPECT_EQ(Info()->Shadow, s == 3);
      TRect expected;
      switch (alignment) {
        case alTopLeft: expected = TRect(8, 0, 8 + w, t); break;
        case alTopCenter: expected = TRect((W - s - w) / 2, 0, (W - s - w) / 2 + w, t); break;
        case alTopRight: expected = TRect(W - 8 - s - w, 0, W - 8 - s, t); break;
        case alBottomLeft: expected = TRect(8, H - t, 8 + w, H); break;
        case alBottomCenter: expected = TRect((W - w) / 2, H - t, (W - w) / 2 + w, H); break;
        case alBottomRight: expected = TRect(W - 8 - w, H - t, W - 8, H); break;
        // A side caption is rotated, so the line height t becomes its width and the text width w
        // its height. Left captions get one pixel more in height than right ones.
        case alLeftTop: expected = TRect(0, 8, t, 8 + w + 1); break;
        case alLeftCenter: {
          // d is the caption's bottom, where text reading upwards begins. For w = 40 and no
          // shadow, d = 105 - 65 / 2 = 73, so the rectangle runs from 73 - 41 = 32 to 73.
          const Integer d = H - s - (H - s - w) / 2;
          expected = TRect(0, d - w - 1, t, d);
          break;
        }
        case alLeftBottom: expected = TRect(0, H - s - 8 - w - 1, t, H - s - 8); break;
        case alRightTop: expected = TRect(W - t, 8, W, 8 + w); break;
        case alRightCenter: expected = TRect(W - t, (H - w) / 2, W, (H - w) / 2 + w); break;
        case alRightBottom: expected = TRect(W - t, H - 8 - w, W, H - 8); break;
        // Only alCenterCenter gets here.
        default: expected = TRect((W - w) / 2, (H - t) / 2, (W - w) / 2 + w, (H - t) / 2 + t); break;
      }
      EXPECT_EQ(Info()->CaptionRect, expected);
      EXPECT_EQ(Info()->CaptionTextRect, expected);
    }
  }
}

TEST_F(GroupBox, TheFrameRunsThroughTheCaptionsMiddleAndChildrenAlignBelowIt) {
  box->GetStyle()->SetBorderStyle(cbsSingle);
  box->GetStyle()->SetTransparentBorder(false);
  const Integer h = box->CaptionLineHeight();
  ASSERT_GT(h, 8);
  struct Case {
    TkvCaptionAlignment alignment;
    TRect border;
    TRect margins;
  };
  // For a line height of 13, a top caption gives a border of 13 / 2 + 1 = 7 and a client margin of
  // 17. Side captions lack the extra pixel, so their border is 6 with the same margin of 17.
  const Case cases[] = {
      {alTopLeft, TRect(1, h / 2 + 1, 1, 1), TRect(1, h + 4, 1, 1)},
      {alBottomRight, TRect(1, 1, 1, h / 2 + 1), TRect(1, 1, 1, h + 4)},
      {alLeftCenter, TRect(h / 2, 1, 1, 1), TRect(h + 4, 1, 1, 1)},
      {alRightTop, TRect(1, 1, h / 2, 1), TRect(1, 1, h + 4, 1)},
      // A centred caption keeps the framework's values.
      {alCenterCenter, TRect(1, 1, 1, 1), TRect(1, 1, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Integer(c.alignment));
    box->SetAlignment(c.alignment);
    EXPECT_EQ(box->BorderExtent(), c.border);
    EXPECT_EQ(box->ClientMargins(), c.margins);
  }
  // The panel style keeps the framework's border.
  box->SetAlignment(alTopLeft);
  box->GetPanelStyle()->SetActive(true);
  EXPECT_EQ(box->BorderExtent(), TRect(1, 1, 1, 1));
  EXPECT_EQ(box->ClientMargins(), TRect(1, 1, 1, 1));
}

TEST_F(GroupBox, TheAlignedChildFillsTheClientArea) {
  auto* child = new TPanel(form);
  child->SetParent(box);
  child->SetAlign(alClient);
  Pump();
  const TRect margins = box->ClientMargins();
  EXPECT_EQ(child->GetBoundsRect(), TRect(margins.Left, margins.Top, 185 - margins.Right, 105 - margins.Bottom));
  // Nothing asks for a realignment here: changing the alignment must itself move the child, as the
  // wide margin goes from the top to the bottom.
  box->SetAlignment(alBottomLeft);
  Pump();
  EXPECT_EQ(child->GetBoundsRect().Top, box->ClientMargins().Top);
  EXPECT_EQ(child->GetBoundsRect().Bottom, 105 - box->ClientMargins().Bottom);
}

TEST_F(GroupBox, ThePanelStylePlacesTheCaptionInsideByItsIndent) {
  box->GetStyle()->SetBorderStyle(cbsSingle);
  box->GetStyle()->SetTransparentBorder(false);
  TkvPanelStyle* panel = box->GetPanelStyle();
  panel->SetActive(true);
  // Indents below 2 are raised to 2, and the getter reports the raised value.
  for (Integer indent : {0, 1}) {
    panel->SetCaptionIndent(indent);
    EXPECT_EQ(panel->GetCaptionIndent(), 2);
  }
  panel->SetCaptionIndent(6);
  const Integer W = 185, H = 105;
  struct Case {
    TkvCaptionAlignment alignment;
    Integer left;  // -1: centred
    Integer top;   // -1: centred
  };
  // Here -2 means set against the far edge, right or bottom, less the border and the indent.
  // Numbers such as 1 + 6 are the border width plus the indent.
  const Case cases[] = {
      {alTopLeft, 1 + 6, 1 + 6},       {alTopCenter, -1, 1 + 6},        {alBottomRight, -2, -2},
      {alCenterCenter, -1, -1},        {alLeftCenter, 1 + 6, -1},       {alRightBottom, -2, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Integer(c.alignment));
    box->SetAlignment(c.alignment);
    Pump();
    const TRect r = Info()->CaptionRect;
    const TSize extent = Caption();
    EXPECT_EQ(r.Width(), extent.cx);
    EXPECT_EQ(r.Height(), extent.cy);
    // The indent is taken only from the edge the caption leans on; a centred caption has the whole
    // width inside the border. At alBottomRight the area ends at 185 - 1 - 6 = 178, while at
    // alTopCenter it runs from 1 to 184, so a caption 40 wide starts at 1 + 143 / 2 = 72.
    const Integer areaLeft = 1 + (CaptionHorzPlace(c.alignment) == 0 ? 6 : 0);
    const Integer areaRight = W - 1 - (CaptionHorzPlace(c.alignment) == 2 ? 6 : 0);
    const Integer areaTop = 1 + (CaptionVertPlace(c.alignment) == 0 ? 6 : 0);
    const Integer areaBottom = H - 1 - (CaptionVertPlace(c.alignment) == 2 ? 6 : 0);
    const Integer left = c.left == -1 ? areaLeft + (areaRight - areaLeft - extent.cx) / 2
                         : c.left == -2 ? areaRight - extent.cx
                                        : c.left;
    const Integer top = c.top == -1 ? areaTop + (areaBottom - areaTop - extent.cy) / 2
                        : c.top == -2 ? areaBottom - extent.cy
                                      : c.top;
    EXPECT_EQ(r.Left, left);
    EXPECT_EQ(r.Top, top);
    // The panel draws side captions unrotated.
    EXPECT_FALSE(box->IsCaptionRotated());
  }
  // Word wrap breaks a long caption over lines inside the area.
  box->SetAlignment(alTopLeft);
  // Narrow enough that the long caption set next needs at least two lines, yet it must still end
  // inside the one-pixel border.
  box->SetWidth(80);
  box->SetCaption("Keep the source frame rate");
  panel->SetWordWrap(true);
  Pump();
  EXPECT_LE(Info()->CaptionRect.Right, 80 - 1);
  EXPECT_GE(Info()->CaptionRect.Height(), 2 * box->CaptionLineHeight());
}

TEST_F(GroupBox, TheOffice11BackgroundKindLaysOutAndRepaintsOnlyUnderOffice11) {
  TkvPanelStyle* panel = box->GetPanelStyle();
  panel->SetActive(true);
  RECT pending;
  for (const auto& [kind, office11] : {std::pair{lfStandard, false}, std::pair{lfOffice11, true}}) {
    SCOPED_TRACE(office11);
    box->GetLookAndFeel()->SetKind(kind);
    Pump();
    // Nothing may be waiting to be painted at this point, or the check after the setter could not
    // tell whose update region it sees.
    ASSERT_FALSE(GetUpdateRect(box->GetHandle(), &pending, FALSE));
    // Switches to a kind that differs from the current one, so the setter always has a real change
    // to act on.
    panel->SetOfficeBackgroundKind(panel->GetOfficeBackgroundKind() == pobkGradient ? pobkStyleColor : pobkGradient);
    EXPECT_EQ(GetUpdateRect(box->GetHandle(), &pending, FALSE) != FALSE, office11);
  }
}

TEST_F(GroupBox, AnOffice11PanelFillsByItsBackgroundKindUnlessTheNativeLookRules) {
  LoggingTheme theme;
  SetThemeProvider(&theme);
  // Lets windows that already exist notice the new provider. The same message follows the
  // provider's removal at the end, which has to come before the local theme object goes out of
  // scope.
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
  // With no caption and no border, the middle pixel read below can only show the background fill.
  box->SetCaption("");
  box->GetStyle()->SetBorderStyle(cbsNone);
  box->GetStyle()->SetColor(clYellow);
  box->GetPanelStyle()->SetActive(true);
  box->GetLookAndFeel()->SetKind(lfOffice11);
  const TColor mix = RgbColor(ColorMix(Office11Color(0), Office11Color(1), 50));
  struct Case {
    bool native;
    TkvPanelOffice11BackgroundKind kind;
    bool mixed;
  };
  const Case cases[] = {{false, pobkOffice11Color, true}, {false, pobkStyleColor, false}, {true, pobkOffice11Color, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.native);
    SCOPED_TRACE(Integer(c.kind));
    box->GetLookAndFeel()->SetNativeStyle(c.native);
    box->GetPanelStyle()->SetOfficeBackgroundKind(c.kind);
    box->Invalidate();
    Pump();
    // The view info counts as native in all three cases, even where the look's own native flag is
    // off. The fill is therefore chosen by that flag and the background kind, not by this field.
    ASSERT_TRUE(Info()->NativeStyle);
    EXPECT_EQ(FormPixel(20 + 92, 20 + 52) == mix, c.mixed);
    if (c.kind == pobkStyleColor) {
      EXPECT_EQ(FormPixel(20 + 92, 20 + 52), RgbColor(clYellow));
    }
  }
  SetThemeProvider(nullptr);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
}

TEST_F(GroupBox, SideCaptionsReadUpOnTheLeftAndDownOnTheRight) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left ? "left" : "right");
    // Each side starts from a fresh box, and the fixture's pointer is replaced so that Info()
    // follows the new one.
    delete box;
    box = new TTestGroupBox(form);
    box->SetParent(form);
    box->SetBounds(20, 20, 185, 105);
    // Underscores leave a thin line at the foot of the text, so the ink's position shows which way
    // the text is turned. The white background and the missing border keep other colours out of
    // the scan.
    box->SetCaption("____");
    box->SetColor(clWhite);
    box->GetStyle()->SetBorderStyle(cbsNone);
    box->SetAlignment(left ? alLeftCenter : alRightCenter);
    Pump();
    LOGFONT font{};
    GetObject(box->GetCaptionTextFont()->GetHandle(), sizeof(font), &font);
    // Escapement is in tenths of a degree, counter-clockwise: 900 reads upwards, 2700 downwards.
    EXPECT_EQ(font.lfEscapement, left ? 900 : 2700);
    const TRect r = Info()->CaptionTextRect;
    // Underscores lie at the text's foot: on the right of a caption reading up, on the left of
    // one reading down; the ink runs along the side.
    Integer inkTop = 1000, inkBottom = -1, inkLeft = 1000, inkRight = -1;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x)
        if (FormPixel(20 + x, 20 + y) != RgbColor(clWhite)) {
          inkTop = std::min(inkTop, y), inkBottom = std::max(inkBottom, y);
          inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
        }
    // inkBottom still holds its starting -1 if no ink was found, and the comparisons below would
    // then mean nothing.
    ASSERT_GE(inkBottom, 0);
    // The ink must be far taller than wide, which an unrotated row of underscores would fail.
    EXPECT_GT(inkBottom - inkTop, 3 * (inkRight - inkLeft));
    const Integer middle = (r.Left + r.Right) / 2;
    if (left)
      EXPECT_GE(inkLeft, middle);
    else
      EXPECT_LT(inkRight, middle);
  }
}

TEST_F(GroupBox, EveryFrameStyleDrawsItsLinesWithAndWithoutCtl3D) {
  box->SetCaption("");
  box->GetStyle()->SetBorderColor(clNavy);
  box->GetStyle()->SetTransparentBorder(false);
  const TColor face = RgbColor(clBtnFace);
  struct Case {
    TkvContainerBorderStyle style;
    bool ctl3D;
    TColor outer, inner;
  };
  // The colours expected in the box's first and second pixel columns. A one-line frame leaves the
  // second at the face colour, and cbs3D without Ctl3D falls back to a single window-frame line.
  const Case cases[] = {
      {cbsNone, true, face, face},
      {cbsSingle, true, RgbColor(clNavy), face},
      {cbsThick, true, RgbColor(clNavy), RgbColor(clNavy)},
      {cbsFlat, true, RgbColor(clBtnShadow), RgbColor(clBtnHighlight)},
      {cbs3D, true, RgbColor(clBtnShadow), RgbColor(clBtnHighlight)},
      {cbs3D, false, RgbColor(clWindowFrame), face},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Integer(c.style) * 10 + c.ctl3D);
    box->GetStyle()->SetBorderStyle(c.style);
    box->SetCtl3D(c.ctl3D);
    Pump();
    // The middle of the left edge; the empty caption leaves the top line whole.
    EXPECT_EQ(FormPixel(20 + 0, 20 + 52), c.outer);
    EXPECT_EQ(FormPixel(20 + 1, 20 + 52), c.inner);
    // BorderRect lies inside the frame, so stepping back by the frame's width gives the row of its
    // outer line.
    const Integer top = Info()->BorderRect.Top - BorderWidthOf(c.style);
    // Column 8 is where a top left caption would start, so a gap left for the empty caption would
    // show here.
    EXPECT_EQ(FormPixel(20 + 8, 20 + top), c.outer);
    EXPECT_EQ(FormPixel(20 + 92, 20 + top), c.outer);
  }
  EXPECT_TRUE(IsRectEmpty(&Info()->CaptionRect));
}

// Guards against comparing the old and new caption without regard to case, which would keep the
// old text.
TEST_F(GroupBox, TheCaptionTextFollowsAChangeOfLetterCase) {
  box->SetCaption("options");
  EXPECT_EQ(box->GetCaptionText(), "options");
  box->SetCaption("Options");
  EXPECT_EQ(box->GetCaptionText(), "Options");
  // Side captions drop their accelerator marks.
  box->SetCaption("&Save && go&");
  box->SetAlignment(alLeftTop);
  // A single mark vanishes, a doubled one becomes one ampersand, and a lone mark at the end turns
  // into an underscore.
  EXPECT_EQ(box->GetCaptionText(), "Save & go_");
}

TEST_F(GroupBox, ItsAcceleratorFocusesTheFirstChild) {
  box->SetCaption("&Options");
  auto* first = new TEdit(form);
  first->SetParent(box);
  first->SetBounds(10, 30, 80, 21);
  auto* second = new TEdit(form);
  second->SetParent(box);
  second->SetBounds(10, 60, 80, 21);
  auto* outside = new TEdit(form);
  outside->SetParent(form);
  outside->SetBounds(220, 30, 80, 21);
  form->Show();
  // Focus starts outside the box, so both a refused and an accepted character can be told from
  // where it ends up.
  outside->SetFocus();
  Pump();
  // A result of 0 means nobody took the character; 1 means it was handled.
  EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'x', 0), 0);
  EXPECT_EQ(GetFocus(), outside->GetHandle());
  EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'o', 0), 1);
  Pump();
  EXPECT_EQ(GetFocus(), first->GetHandle());
  // The flag is up only while the accelerator moves the focus and must be down again afterwards.
  EXPECT_FALSE(box->IsFocusingByAccelerator());

  // A character the box does not take goes on to its children.
  auto* keep = new TButton(form);
  keep->SetParent(box);
  keep->SetCaption("&Keep");
  EXPECT_EQ(box->Perform(CM_DIALOGCHAR, 'k', 0), 1);
}

TEST_F(GroupBox, ABoxSmallerThanItsMarginsLaysOutNothingInsideOut) {
  box->GetPanelStyle()->SetActive(true);
  // Far too small for the caption and its indents. The rectangle may come out empty, but its right
  // or bottom must not pass before its left or top.
  box->SetBounds(20, 20, 6, 4);
  Pump();
  const TRect r = Info()->CaptionRect;
  EXPECT_GE(r.Width(), 0);
  EXPECT_GE(r.Height(), 0);
}

// The theme's group-box part draws the frame over the whole control, its caption side moved in to
// the caption's middle; the caption itself stays clear of it.
TEST_F(GroupBox, NativelyTheThemesGroupBoxPartDrawsTheFrameThroughTheCaption) {
  LoggingTheme theme;
  SetThemeProvider(&theme);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
  box->GetStyle()->GetLookAndFeel()->SetNativeStyle(true);
  box->GetStyle()->SetBorderStyle(cbsSingle);
  Pump();
  ASSERT_TRUE(Info()->NativeStyle);
  const Integer half = box->CaptionLineHeight() / 2;
  auto size = [](Integer W, Integer H) { return std::to_string(W) + "x" + std::to_string(H); };
  struct Case {
    TkvCaptionAlignment alignment;
    bool enabled;
    std::string drawn;  // "Button part,state WxH"; BP_GROUPBOX 4, GBS_NORMAL 1, GBS_DISABLED 2
  };
  // The caption's side loses half a line height, in height for top and bottom captions and in
  // width for side ones. With a line height of 13, half is 6 and the first case expects 185x99. A
  // centred caption takes nothing off.
  const Case cases[] = {
      {alTopLeft, true, "Button 4,1 " + size(185, 105 - half)},
      {alBottomCenter, true, "Button 4,1 " + size(185, 105 - half)},
      {alLeftTop, true, "Button 4,1 " + size(185 - half, 105)},
      {alRightBottom, true, "Button 4,1 " + size(185 - half, 105)},
      {alCenterCenter, true, "Button 4,1 " + size(185, 105)},
      {alTopLeft, false, "Button 4,2 " + size(185, 105 - half)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn);
    box->SetAlignment(c.alignment);
    box->SetEnabled(c.enabled);
    Pump();
    // Cleared after the pump, so that only the painting caused by the Invalidate below counts.
    theme.log.clear();
    box->Invalidate();
    Pump();
    EXPECT_NE(std::find(theme.log.begin(), theme.log.end(), c.drawn), theme.log.end());
    // The theme fills what it draws in navy: never under the caption, always right beside it.
    const TRect caption = Info()->CaptionRect;
    for (Integer y = caption.Top; y < caption.Bottom; ++y)
      for (Integer x = caption.Left; x < caption.Right; ++x)
        ASSERT_NE(FormPixel(20 + x, 20 + y), static_cast<TColor>(0x800000)) << x << "," << y;
  }
  box->SetAlignment(alTopLeft);
  box->SetEnabled(true);
  Pump();
  const TRect caption = Info()->CaptionRect;
  // The drawn part starts half a line down, so this row, 4 pixels past the caption, is the frame's
  // top edge. TColor keeps blue in the high byte, which makes 0x800000 navy.
  EXPECT_EQ(FormPixel(20 + caption.Right + 4, 20 + half), static_cast<TColor>(0x800000));
  SetThemeProvider(nullptr);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
}

// ---- Under a skin ------------------------------------------------------------------------------

// Stands for a skin: a caption band 3 + 4 thick, frame widths of 5 around the content, a maroon
// caption painted as a band of its own.
class TGroupSkinPainter : public TkvUltraFlatLookAndFeelPainter {
 public:
  // The four numbers are widths, not corners. With a caption, 3 and 4 add up to the 7 pixel band;
  // the 5 around the content and the frame width of 1 add up to the 6 pixel margins the test
  // expects.
  TRect GroupBoxFrameWidths(bool HasCaption, Integer) override {
    return HasCaption ? TRect(3, 3, 4, 4) : TRect(5, 5, 5, 5);
  }
  TColor GroupBoxCaptionColor(Integer) override { return clMaroon; }
  void PaintGroupBoxCaption(TkvCanvas* Canvas, const TRect& R, Integer) override { Canvas->FillWithColor(R, clAqua); }
  void PaintGroupBoxContent(TkvCanvas* Canvas, const TRect& R, Integer) override { Canvas->FillWithColor(R, clSilver); }
  Integer FrameWidth() override { return 1; }
};

TEST_F(GroupBox, UnderASkinTheCaptionLivesInTheNonClientBand) {
  TkvCustomLookAndFeelPainterClass skin = PainterClassOf<TGroupSkinPainter>();
  // The painter has to be registered under its name before the box asks for that name.
  ExtendedStylePaintersInstance()->AddPainter("GroupSkin", skin, nullptr);
  box->GetStyle()->GetLookAndFeel()->SetSkinName("GroupSkin");
  box->SetColor(clWhite);
  Pump();
  ASSERT_TRUE(box->HasNonClientCaption());
  const Integer band = 3 + 4;
  // The window's client area starts below the band.
  RECT client{};
  GetClientRect(box->GetHandle(), &client);
  // 105 - 7 = 98: the band is taken out of the client area, not drawn over it.
  EXPECT_EQ(client.Bottom, 105 - band);
  TPoint origin = box->ClientToScreen(TPoint(0, 0));
  TPoint formOrigin = form->ClientToScreen(TPoint(0, 0));
  EXPECT_EQ(origin.Y - formOrigin.Y, 20 + band);
  // The content margins: frame widths and the painter's frame, and the caption line above them.
  const Integer h = box->CaptionLineHeight();
  // The left margin is 5 + 1 = 6. The bottom one is 6 + 7 = 13 because ClientMargins measures from
  // the full height of 105, while client coordinates start below the band.
  EXPECT_EQ(box->ClientMargins(), TRect(6, h + 6 + 3, 6, 6 + band));
  // The band is painted on WM_NCPAINT with the skin's caption, in the skin's colour.
  const TRect caption = Info()->CaptionRect;
  // Negative because the rectangle is in client coordinates and the band lies above their origin.
  EXPECT_EQ(caption.Top, -band);
  EXPECT_EQ(FormPixel(20 + 1, 20 + 1), RgbColor(clAqua));
  bool maroon = false;
  // The caption is taller than the band, so the search goes on below it; one pixel in the skin's
  // caption colour is enough.
  for (Integer y = 0; y < band + caption.Height() && !maroon; ++y)
    for (Integer x = 0; x < 60 && !maroon; ++x) maroon = FormPixel(20 + x, 20 + y) == RgbColor(clMaroon);
  EXPECT_TRUE(maroon);
  // A rename that only changes letter case is drawn in the band too.
  box->SetCaption("output");
  Pump();
  box->SetCaption("OUTPUT");
  Pump();
  EXPECT_EQ(box->GetCaptionText(), "OUTPUT");
  // The box leaves the skin before its painter is removed below, and its window must recompute the
  // non-client part to get all 105 rows back.
  box->GetStyle()->GetLookAndFeel()->SetSkinName("");
  Pump();
  EXPECT_FALSE(box->HasNonClientCaption());
  GetClientRect(box->GetHandle(), &client);
  EXPECT_EQ(client.Bottom, 105);
  ExtendedStylePaintersInstance()->RemovePainter("GroupSkin");
}

}  // namespace
