// The skin painter on a probe skin: every element picture is one flat colour per image and state,
// so a pixel tells which element drew, with which image and in which state. Without a skin the
// same operations must draw what the Office-11 painter draws.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../foundation/PainterTestSupport.h"
#include "SkinsTestSupport.h"
#include "rtl/DateUtils.h"
#include "toolkit/foundation/kvGeometry.h"
#include "toolkit/skins/qzSkinsLookAndFeelPainter.h"
#include "toolkit/skins/qzSkinsStrs.h"

// A skin painter class of its own, registered by the tests under "Probe".
class TProbeSkinPainter : public TqzSkinLookAndFeelPainter {
  TAVREN_CLASS(TProbeSkinPainter, TqzSkinLookAndFeelPainter)
};
TAVREN_CLASS_IMPL(TProbeSkinPainter)

// A skin painter class that answers an information object of its own and is never registered.
class TUnregisteredSkinPainter : public TqzSkinLookAndFeelPainter {
  TAVREN_CLASS(TUnregisteredSkinPainter, TqzSkinLookAndFeelPainter)
 public:
  // Shared by the whole class and merely borrowed: a test that sets it has to set it back to null
  // before the object it points to is destroyed.
  static inline TqzSkinLookAndFeelPainterInfo* Info = nullptr;
  // Answers directly instead of asking the registry, so this painter has skin information although
  // no registry entry holds its class.
  TqzSkinLookAndFeelPainterInfo* PainterInfo() override { return Info; }
};
TAVREN_CLASS_IMPL(TUnregisteredSkinPainter)

namespace {

constexpr Integer kFrame = 8;
// Nine images, because the indicator rows reach up to image index 8.
constexpr Integer kImages = 9;
constexpr Integer kStateCount = 4;
// This is also the order of the frames within each image of the painted strips. ProbeSkin::Paint
// turns a frame number into a state through this array, so it has to match the order given to
// SetStates.
constexpr TqzSkinElementState kStates[kStateCount] = {esNormal, esHot, esPressed, esDisabled};
constexpr TColor kBack = kUntouched;
constexpr Integer kPainterBackground = -1;
// 24 x 24 pixels with a 4-pixel margin to the surface's top left, so (4, 4) is the first pixel an
// operation may draw and (16, 16) the centre.
const TRect R = Rect(4, 4, 28, 28);

// Red holds the element's low byte, blue its high byte on top of 0x40, and green the image and
// state. Element 0x105 with image 2 gives red 0x05, blue 0x41 and green 0x20 plus the state. State
// values have to stay below 16, or they would run into the next image's range.
COLORREF Code(Integer Element, Integer Index, TqzSkinElementState State) {
  return RGB(Element & 0xFF, 0x10 * Index + State, 0x40 + (Element >> 8));
}
// Green 0xF0 lies above what Code gives for images 0 to 8, so a glyph pixel cannot be taken for an
// image pixel. There is no part for the state: a glyph's colour tells which element it belongs to
// and nothing more.
COLORREF GlyphCode(Integer Element) { return RGB(Element & 0xFF, 0xF0, 0xC0); }
// Green 0xE0 marks a fill colour and 0xE1 in TextColor a text colour, so a metric that answers the
// right element's wrong colour is noticed.
TColor ElementColor(Integer Element) { return static_cast<TColor>(RGB(Element & 0xFF, 0xE0, 0x11)); }
TColor TextColor(Integer Element) { return static_cast<TColor>(RGB(Element & 0xFF, 0xE1, 0x22)); }
// A COLORREF keeps red in its lowest byte, while the pictures take red in the highest of three:
// RGB(0x12, 0x34, 0x56) is stored as 0x563412 and becomes 0x123456.
uint32_t PainterRgb(COLORREF C) { return (GetRValue(C) << 16) | (GetGValue(C) << 8) | GetBValue(C); }

TkvCustomLookAndFeelPainter* Office11() { return PainterClassOf<TkvOffice11LookAndFeelPainter>(); }
// The same painter serves with and without a skin. What changes is whether the registry holds an
// entry for it, which ProbeSkin adds and removes around each of its tests.
TqzSkinLookAndFeelPainter* Probe() { return PainterClassOf<TProbeSkinPainter>(); }

using Surface = PainterSurface;

// Row by row, so a mismatch at position n of the vector lies at x = n % 40, y = n / 40.
std::vector<COLORREF> Pixels(Surface& S) {
  std::vector<COLORREF> all;
  for (Integer y = 0; y < 40; ++y)
    for (Integer x = 0; x < 40; ++x) all.push_back(S.At(x, y));
  return all;
}

using Draw = std::function<void(TkvCustomLookAndFeelPainter* Painter, TkvCanvas* Canvas)>;

// One operation and the single pixel that proves it. With the skin registered, the pixel is
// checked against element, index and state; without it, the whole surface is compared with the
// Office-11 painter's and those fields play no part.
struct DrawRow {
  const char* name;
  Draw draw;
  TPoint probe;
  Integer element;  // kPainterBackground: the probe keeps the background
  Integer index = 0;
  TqzSkinElementState state = esNormal;
  bool glyph = false;   // the element's glyph, not its image
  // Drawn the skin's way with or without a skin, or through an operation that is (the text of
  // headers and footer cells, the footer frame's colour).
  bool always = false;
};

// An event without a handler, so nothing but the painter itself draws a cell's background.
const TkvDrawBackgroundEvent kNoBackground;

// Shared by the test with the skin and the one without. The rows also pin down how arguments
// select images: a grayed check box is image 2, indicator glyphs 4 and 6 are images 0 and 8 while
// glyph 0 draws nothing, and a default button uses the normal state. Operations that layer several
// elements appear once per layer, with the probe moved to a pixel where that layer shows, such as
// (4, 4) for the button around a glyph and the centre for the glyph.
std::vector<DrawRow> DrawRows() {
  using P = TkvCustomLookAndFeelPainter;
  using C = TkvCanvas;
  // The centre of R, far enough from its edges that frames and content offsets of a few pixels do
  // not reach it.
  const TPoint mid{16, 16};
  return {
      {"check box checked, hot", [](P* p, C* c) { p->PaintCheckBox(c, R, kvbsHot, cbsChecked); }, mid,
       seEditorsCheckbox, 1, esHot},
      {"check box grayed, disabled", [](P* p, C* c) { p->PaintCheckBox(c, R, kvbsDisabled, cbsGrayed); }, mid,
       seEditorsCheckbox, 2, esDisabled},
      {"radio checked, pressed",
       [](P* p, C* c) { p->PaintRadioButton(c, 4, 4, kvbsPressed, true, false, clDefault, false); }, {8, 8},
       seEditorsRadioButton, 1, esPressed},
      {"expand button, expanded", [](P* p, C* c) { p->PaintExpandButton(c, R, true, clBlack); }, mid,
       seGridPlusMinus, 1, esNormal},
      {"small expand button", [](P* p, C* c) { p->PaintSmallExpandButton(c, R, false, clBlack, clWhite); }, mid,
       seGridPlusMinus, 0, esNormal},
      {"button, default", [](P* p, C* c) { p->PaintButton(c, R, "", kvbsDefault, true, clBtnFace, clDefault, false); },
       mid, seCommonButton, 0, esNormal},
      {"header, special, hot",
       [](P* p, C* c) {
         // Empty text and no font leave the header's picture alone at the probe. The final 1 is
         // what selects the special header element in place of the common one.
         p->PaintHeader(c, R, R, {}, kvAllBorders, kvbsHot, taLeftJustify, vaTop, false, false, "", nullptr, clBlack,
                        clWhite, kNoBackground, false, 1);
       },
       mid, seCommonHeaderSpecial, 0, esHot, false, true},
      {"header simple, pressed",
       [](P* p, C* c) {
         // The text is empty as well, so the centre pixel shows the pressed header picture and no
         // letter.
         p->PaintHeaderSimple(c, R, R, {}, kvAllBorders, kvbsPressed, taLeftJustify, vaTop, false, false, "", nullptr,
                              clBlack, clWhite, kNoBackground);
       },
       mid, seCommonHeader, 0, esPressed, false, true},
      {"background area", [](P* p, C* c) { p->PaintBackgroundArea(c, R, false, clWhite, nullptr); }, mid,
       seGridGridGroupPanel, 0, esNormal},
      {"footer cell",
       [](P* p, C* c) {
         p->PaintFooterCell(c, R, taLeftJustify, vaTop, false, "", nullptr, clBlack, clWhite, kNoBackground);
       },
       mid, seGridFooterCell, 0, esNormal, false, true},
      {"footer frame, right of the clipped part", [](P* p, C* c) { p->PaintFooterFrame(c, R); }, {26, 10},
       seGridFooterPanel, 0, esNormal, false, true},
      {"footer frame, clipped inside", [](P* p, C* c) { p->PaintFooterFrame(c, R); }, mid, kPainterBackground, 0, esNormal, false,
       true},
      {"footer content", [](P* p, C* c) { p->PaintFooterContent(c, R, TkvViewParams{}); }, mid, seGridFooterPanel, 0,
       esNormal},
      {"filter close button, hot", [](P* p, C* c) { p->PaintFilterCloseButton(c, R, kvbsHot); }, mid,
       seEditorsCloseButton, 0, esHot},
      {"filter drop-down, active", [](P* p, C* c) { p->PaintFilterDropDownButton(c, R, kvbsPressed, true); }, mid,
       seGridFilterButtonActive, 0, esPressed},
      {"filter drop-down", [](P* p, C* c) { p->PaintFilterDropDownButton(c, R, kvbsNormal, false); }, mid,
       seGridFilterButton, 0, esNormal},
      {"filter panel", [](P* p, C* c) { p->PaintFilterPanel(c, R, false, clWhite, nullptr); }, mid,
       seGridGridFilterPanel, 0, esNormal},
      {"indicator customize mark", [](P* p, C* c) { p->PaintIndicatorCustomizeMark(c, R, clBlack); }, mid,
       seGridIndicatorImages, 2, esNormal},
      {"indicator glyph 6", [](P* p, C* c) { p->PaintIndicatorGlyph(c, R, 6); }, mid, seGridIndicatorImages, 8,
       esNormal},
      {"indicator glyph 4", [](P* p, C* c) { p->PaintIndicatorGlyph(c, R, 4); }, mid, seGridIndicatorImages, 0,
       esNormal},
      {"indicator glyph 0", [](P* p, C* c) { p->PaintIndicatorGlyph(c, R, 0); }, mid, kPainterBackground},
      {"scroll bar thumb, horizontal, hot",
       [](P* p, C* c) { p->PaintScrollBarPart(c, true, R, sbpThumbnail, kvbsHot); }, mid, seCommonScrollThumbHorz, 0,
       esHot},
      {"size grip", [](P* p, C* c) { p->PaintSizeGrip(c, R, clWhite); }, mid, seCommonSizeGrip, 0, esNormal},
      {"progress chunk, vertical", [](P* p, C* c) { p->PaintProgressChunk(c, R, true); }, mid,
       seEditorsProgressChunkVert, 0, esNormal},
      {"progress frame", [](P* p, C* c) { p->PaintProgressFrame(c, R, false); }, mid, seEditorsProgressBorder, 0,
       esNormal},
      {"scheduler progress, chunk",
       [](P* p, C* c) { p->PaintSchedulerEventProgress(c, R, Rect(8, 8, 20, 20), TkvViewParams{}, false); }, mid,
       seEditorsProgressChunk, 0, esNormal},
      {"scheduler progress, border",
       [](P* p, C* c) { p->PaintSchedulerEventProgress(c, R, Rect(8, 8, 20, 20), TkvViewParams{}, false); }, {5, 5},
       seEditorsProgressBorder, 0, esNormal},
      {"group box background", [](P* p, C* c) { p->PaintGroupBoxBackground(c, R, R); }, mid,
       seCommonGroupPanelNoBorder, 0, esNormal},
      {"group box caption, left", [](P* p, C* c) { p->PaintGroupBoxCaption(c, R, 2); }, mid,
       seCommonGroupPanelCaptionLeft, 0, esNormal},
      {"group box content, inside", [](P* p, C* c) { p->PaintGroupBoxContent(c, R, 0); }, mid,
       seCommonGroupPanelNoBorder, 0, esNormal},
      {"group box content, frame", [](P* p, C* c) { p->PaintGroupBoxContent(c, R, 0); }, {4, 4},
       seCommonGroupPanelTop, 0, esNormal},
      {"panel frame, edge", [](P* p, C* c) { p->PaintPanelFrame(c, R); }, {5, 5}, seCommonGroupPanel, 0, esNormal},
      {"panel frame, inside", [](P* p, C* c) { p->PaintPanelFrame(c, R); }, mid, kPainterBackground},
      {"panel background hook", [](P* p, C* c) { p->PanelHook198(c, R, false); }, mid, seCommonGroupPanelNoBorder, 0,
       esNormal},
      {"track, second part",
       [](P* p, C* c) { p->PanelHook201(c, Rect(4, 4, 16, 28), Rect(16, 4, 28, 28), true, false, true); }, {20, 16},
       seEditorsTrackBarTrack, 3, esNormal},
      {"track, vertical, first part",
       [](P* p, C* c) { p->PanelHook201(c, Rect(4, 4, 16, 28), Rect(16, 4, 28, 28), false, true, false); }, {8, 16},
       seEditorsTrackBarTrackVert, 0, esNormal},
      {"thumb, vertical, both ticks, hot", [](P* p, C* c) { p->PaintTrackBarThumb(c, R, kvbsHot, false, 2); }, mid,
       seEditorsTrackBarThumbVertBoth, 0, esHot},
      {"thumb, ticks up", [](P* p, C* c) { p->PaintTrackBarThumb(c, R, kvbsNormal, true, 0); }, mid,
       seEditorsTrackBarThumbUp, 0, esNormal},
      {"splitter, horizontal, highlighted", [](P* p, C* c) { p->PaintSplitter(c, R, true, false, true); }, mid,
       seCommonSplitterHorz, 1, esNormal},
      {"navigator glyph of the second list",
       [](P* p, C* c) { p->PaintNavigatorGlyph(c, nullptr, kImages + 1, 0, TPoint{4, 4}, true, 0); }, {8, 8},
       seEditorsNavigatorVert, 1, esNormal},
      {"scheduler nav button, next, hot",
       [](P* p, C* c) { p->PaintSchedulerNavButtonFace(c, R, Rect(20, 20, 24, 24), true, kvbsHot); }, mid,
       seSchedulerNavButtonNext, 0, esHot},
      {"scheduler nav button arrow",
       [](P* p, C* c) { p->PaintSchedulerNavButtonFace(c, R, Rect(20, 20, 24, 24), true, kvbsHot); }, {22, 22},
       seSchedulerNavButtonNextArrow, 0, esHot},
      {"edit button 0: close", [](P* p, C* c) { p->PaintEditButton(c, R, 0, kvbsHot); }, mid, seEditorsCloseButton, 0,
       esHot},
      {"edit button 1: combo glyph", [](P* p, C* c) { p->PaintEditButton(c, R, 1, kvbsPressed); }, mid,
       seEditorsComboButtonGlyph, 0, esNormal, true},
      {"edit button 1: button under the glyph", [](P* p, C* c) { p->PaintEditButton(c, R, 1, kvbsPressed); }, {4, 4},
       seEditorsEditorButton, 0, esPressed},
      {"edit button 2: its own glyph", [](P* p, C* c) { p->PaintEditButton(c, R, 2, kvbsNormal); }, mid,
       seEditorsEditorButton, 0, esNormal, true},
      {"edit button 3: between the dots, the button's own glyph",
       [](P* p, C* c) { p->PaintEditButton(c, R, 3, kvbsHot); }, {14, 16}, seEditorsEditorButton, 0, esHot, true},
      {"edit button 4: spin up", [](P* p, C* c) { p->PaintEditButton(c, R, 4, kvbsNormal); }, mid,
       seEditorsSpinUpGlyph, 0, esNormal, true},
      {"edit button 5: spin down", [](P* p, C* c) { p->PaintEditButton(c, R, 5, kvbsNormal); }, mid,
       seEditorsSpinDownGlyph, 0, esNormal, true},
      {"edit button 6: spin left", [](P* p, C* c) { p->PaintEditButton(c, R, 6, kvbsNormal); }, mid,
       seEditorsSpinLeftGlyph, 0, esNormal, true},
      {"edit button 7: spin right", [](P* p, C* c) { p->PaintEditButton(c, R, 7, kvbsDisabled); }, mid,
       seEditorsSpinRightGlyph, 0, esNormal, true},
      {"group button", [](P* p, C* c) { p->PaintGroupButton(c, R, kvbsNormal, 1, 0, clNone); }, {4, 4},
       seEditorsEditorButton, 0, esNormal, false, true},
      {"scheduler navigator button", [](P* p, C* c) { p->PaintSchedulerNavigatorButton(c, R, kvbsPressed); }, {4, 4},
       seEditorsEditorButton, 0, esPressed, false, true},
      {"month header",
       [](P* p, C* c) { p->PaintMonthHeader(c, R, "", {}, TkvViewParams{}, 0, 0, kNoBackground); }, mid,
       seCommonHeader, 0, esNormal, false, true},
      {"indicator item", [](P* p, C* c) { p->PaintIndicatorItem(c, R, 0, clWhite, kNoBackground); }, mid,
       seCommonHeader, 0, esNormal, false, true},
  };
}

// Every element of the probe skin drawn in its code colours, 8 x 8 frames, nine images of four
// states; the edit-button glyphs in their own colour. The skin is registered as "Probe".
class ProbeSkin : public testing::Test {
 protected:
  // The order matters: the loop gives every element the same plain settings, the lines after it
  // override some of them, and registration comes last, so the painter first meets the skin in its
  // finished state.
  void SetUp() override {
    skin = new TqzSkin("Probe", false, nullptr);
    info = new TqzSkinLookAndFeelPainterInfo(skin);
    for (Integer e = 0; e < kqzSkinElementCount; ++e) {
      TqzSkinElement* element = info->Element(static_cast<TqzSkinElementId>(e));
      // An id without an element answers null and is passed over. The navigator gets 4-pixel
      // frames, unlike the other elements, so that the NavigatorGlyphExtent row expecting 4x4
      // cannot pass by reading some other element's size.
      if (element) Paint(element, e, e == seEditorsNavigator ? 4 : kFrame);
    }
    for (TqzSkinElementId id : {seEditorsComboButtonGlyph, seEditorsEditorButton, seEditorsSpinUpGlyph,
                                seEditorsSpinDownGlyph, seEditorsSpinLeftGlyph, seEditorsSpinRightGlyph}) {
      TqzSkinImage* glyph = info->Element(id)->GetGlyph();
      glyph->SetStates({esNormal, esHot, esPressed, esDisabled});
      // The strip is 8 * 9 * 4 = 288 pixels wide, one frame per image and state as for the element
      // pictures, but in one colour throughout.
      SetPicture(glyph, kFrame * kImages * kStateCount, kFrame, [id](Integer, Integer) { return PainterRgb(GlyphCode(id)); });
    }
    // Inside R this leaves the content from 6,4 to 25,24. The footer frame rows rely on it: (26,
    // 10) falls in the 3-pixel strip on the right and shows the element, while the centre is
    // clipped out and keeps the background.
    info->Element(seGridFooterPanel)->GetContentOffset()->AssignRect(Rect(2, 0, 3, 4));
    // A 2-pixel border puts (5, 5) on the panel frame's edge and the centre inside it, where
    // PaintPanelFrame must leave the background alone.
    info->Element(seCommonGroupPanel)->GetContentOffset()->AssignRect(Rect(2, 2, 2, 2));
    // Replaces the text colour given by the loop. The ellipsis dots are drawn in it, and lime has
    // no blue, whereas every image and glyph code has at least 0x40 of it.
    info->Element(seEditorsEditorButton)->SetTextColor(clLime);
    // The edit button's own glyph lies inside its content offset, the button shows around it.
    info->Element(seEditorsEditorButton)->GetContentOffset()->AssignRect(Rect(3, 3, 3, 3));
    // From this call on the registry owns info, and PainterInfo of the probe painter finds it
    // there. A failed registration ends the set-up, since every test after it would be checking
    // the painter without a skin.
    ASSERT_TRUE(ExtendedStylePaintersInstance()->AddPainter("Probe", Probe(), info));
  }
  // Leaves the registry as it was. The test without a skin asserts that the probe painter has no
  // information object, and would fail if an entry were left behind.
  void TearDown() override { ExtendedStylePaintersInstance()->RemovePainter("Probe"); }

  // Paints one strip holding all images side by side, each with its states next to one another. At
  // X = 45 with 8-pixel frames the frame number is 5, which is image 5 / 4 = 1 and state index 5 %
  // 4 = 1, hot.
  static void Paint(TqzSkinElement* Element, Integer Id, Integer FrameSize = kFrame) {
    Element->SetImageCount(kImages);
    TqzSkinImage* image = Element->GetImage();
    // Without margins the whole frame is stretched over the target, so any pixel of the drawn area
    // carries the code colour.
    image->GetMargins()->AssignRect(Rect(0, 0, 0, 0));
    image->SetStretch(smStretch);
    image->SetStates({esNormal, esHot, esPressed, esDisabled});
    // Content and bounds coincide unless a test sets an offset of its own, so metrics taken from
    // offsets are known to start at zero.
    Element->GetContentOffset()->AssignRect(Rect(0, 0, 0, 0));
    Element->SetColor(ElementColor(Id));
    Element->SetTextColor(TextColor(Id));
    SetPicture(image, FrameSize * kImages * kStateCount, FrameSize, [Id, FrameSize](Integer X, Integer) {
      const Integer frame = X / FrameSize;
      return PainterRgb(Code(Id, frame / kStateCount, kStates[frame % kStateCount]));
    });
  }

  TqzSkinColor* AddColorProperty(TqzSkinPersistent* Owner, Integer Name, TColor Value) {
    // The class handed to AddProperty is the one the property is created with, and the downcast
    // depends on the two naming the same type.
    auto* color = static_cast<TqzSkinColor*>(Owner->AddProperty(SkinStr(Name), TqzSkinColor::ClassInfo()));
    color->SetValue(Value);
    return color;
  }

  TqzSkin* skin = nullptr;
  // Valid until TearDown removes the entry, so no test may keep it anywhere that outlasts the
  // fixture.
  TqzSkinLookAndFeelPainterInfo* info = nullptr;  // owned by the registry
};

// These overloads bring numbers, sizes, points and rectangles to text, so one table can compare
// them all: a size reads 8x8, a point 8,8 and a rectangle left,top,right,bottom. A bool goes
// through the Integer version and reads 0 or 1.
std::string Str(Integer V) { return std::to_string(V); }
std::string Str(const TSize& S) { return Str(S.cx) + "x" + Str(S.cy); }
std::string Str(const TPoint& P) { return Str(P.X) + "," + Str(P.Y); }
std::string Str(const TRect& Q) { return Str(Q.Left) + "," + Str(Q.Top) + "," + Str(Q.Right) + "," + Str(Q.Bottom); }

// The ellipsis dots: where they are, and that the pixels beside them are not.
void ExpectDots(Surface& S, std::initializer_list<TPoint> Dots, TPoint Gap) {
  // The offending point is printed with a failure, because several dots are checked by the same
  // line.
  for (const TPoint& p : Dots) EXPECT_EQ(S.At(p.X, p.Y), ColorToRGB(clLime)) << Str(p);
  EXPECT_NE(S.At(Gap.X, Gap.Y), ColorToRGB(clLime)) << Str(Gap);
}

}  // namespace

// Each row proves three things with one pixel: the element, its image and its state, or for glyph
// rows the element alone. Failures do not stop the loop, and the trace names the row.
TEST_F(ProbeSkin, EveryDrawingOperationDrawsItsElementImageAndState) {
  for (const DrawRow& row : DrawRows()) {
    SCOPED_TRACE(row.name);
    // A new surface for each row, so no pixel left by an earlier operation can satisfy the check.
    Surface s;
    row.draw(Probe(), s.Canvas());
    // Background rows come first because kPainterBackground is no element number and must not be
    // turned into a code.
    const COLORREF expected = row.element == kPainterBackground ? ColorToRGB(kBack)
                              : row.glyph               ? GlyphCode(row.element)
                                                        : Code(row.element, row.index, row.state);
    EXPECT_EQ(s.At(row.probe.X, row.probe.Y), expected);
  }
}

TEST(SkinPainterWithoutSkin, DrawsAsTheOffice11PainterSaveTheSkinsOwnRows) {
  // "Probe" is not registered here: the painter has no information object at all.
  ASSERT_EQ(Probe()->PainterInfo(), nullptr);
  for (const DrawRow& row : DrawRows()) {
    if (row.always) continue;
    SCOPED_TRACE(row.name);
    Surface skinned, office;
    row.draw(Probe(), skinned.Canvas());
    row.draw(Office11(), office.Canvas());
    // All 1600 pixels are compared, not the probe alone, so a stray line or a shifted edge is
    // noticed too.
    EXPECT_EQ(Pixels(skinned), Pixels(office));
  }
}

// Each answer has one of four sources: a colour named in the skin, a property of the editors
// group, an element's own colours and sizes, or the Office-11 painter where the skin has nothing
// to offer. Every value set here is different, so an answer taken from the wrong name does not
// match.
TEST_F(ProbeSkin, ColoursAndMetricsComeFromTheSkinElseFromOffice11) {
  skin->AddColor(SkinStr(sqzSkinNameContentColor), static_cast<TColor>(0x010203));
  // A colour that is present but set to clDefault counts as not given, which is what sends the
  // even rows on to the Office-11 operation.
  skin->AddColor(SkinStr(sqzSkinNameContentEvenColor), clDefault);
  skin->AddColor(SkinStr(sqzSkinNameContentOddColor), static_cast<TColor>(0x020304));
  skin->AddColor(SkinStr(sqzSkinNameContentTextColor), static_cast<TColor>(0x030405));
  skin->AddColor(SkinStr(sqzSkinNameHeaderBackgroundColor), static_cast<TColor>(0x040506));
  skin->AddColor(SkinStr(sqzSkinNameHeaderBackgroundTextColor), static_cast<TColor>(0x050607));
  skin->AddColor(SkinStr(sqzSkinNameSelectionColor), static_cast<TColor>(0x060708));
  skin->AddColor(SkinStr(sqzSkinNameSelectionTextColor), static_cast<TColor>(0x070809));
  skin->AddColor(SkinStr(sqzSkinNameContainerBorderColor), static_cast<TColor>(0x08090A));
  skin->AddColor(SkinStr(sqzSkinNameContainerHighlightBorderColor), static_cast<TColor>(0x090A0B));
  // The editor colours are looked up on the editors group rather than on the skin as a whole, so
  // they are added as properties of that group.
  TqzSkinControlGroup* editors = info->Group(sgEditors);
  AddColorProperty(editors, sqzSkinNameBackgroundColor, static_cast<TColor>(0x0A0B0C));
  AddColorProperty(editors, sqzSkinNameBackgroundDisabledColor, static_cast<TColor>(0x0B0C0D));
  AddColorProperty(editors, sqzSkinNameTextColor, static_cast<TColor>(0x0C0D0E));
  AddColorProperty(editors, sqzSkinNameTextDisabledColor, static_cast<TColor>(0x0D0E0F));
  // The four sides differ, so reading the wrong one shows: FooterCellFrameWidth is expected to
  // answer 5.
  info->Element(seGridFooterCell)->GetContentOffset()->AssignRect(Rect(1, 5, 2, 3));
  // The vertical and the horizontal progress border get mirrored numbers.
  // ProgressFrameWidths(true) has to answer 1,2,3,4 and the scheduler's margins 4,3,2,1, which
  // tells the two elements apart.
  info->Element(seEditorsProgressBorderVert)->GetContentOffset()->AssignRect(Rect(1, 2, 3, 4));
  info->Element(seEditorsProgressBorder)->GetContentOffset()->AssignRect(Rect(4, 3, 2, 1));
  info->Element(seCommonGroupPanelCaptionTop)->GetContentOffset()->AssignRect(Rect(0, 6, 0, 1));
  info->Element(seSchedulerNavButtonNext)->GetContentOffset()->AssignRect(Rect(2, 1, 2, 1));
  TqzSkinLookAndFeelPainter* p = Probe();
  // Supplies the expected value where the skin has no answer, such as the navigator colour and
  // caption position 4, so those rows hold no fixed numbers.
  TkvCustomLookAndFeelPainter* o = Office11();
  // The expected text for an element's colour is computed with the same function that Paint used
  // to set it, so the table names elements and not colour numbers.
  const auto text = [](TqzSkinElementId Id) { return Str(TextColor(Id)); };
  const auto color = [](TqzSkinElementId Id) { return Str(ElementColor(Id)); };
  struct Row {
    const char* name;
    // Kept as a function so that the painter is asked in the loop below, one row at a time, and
    // not while the table is being built.
    std::function<std::string()> value;
    std::string expected;
  };
  const Row rows[] = {
      {"ContentColor", [&] { return Str(p->ContentColor()); }, Str(0x010203)},
      // clDefault asks the Office-11 operation, which answers the (skin's) content colour.
      {"ContentEvenColor, clDefault", [&] { return Str(p->ContentEvenColor()); }, Str(0x010203)},
      {"ContentOddColor", [&] { return Str(p->ContentOddColor()); }, Str(0x020304)},
      {"ContentTextColor", [&] { return Str(p->ContentTextColor()); }, Str(0x030405)},
      {"EditorBackgroundColor", [&] { return Str(p->EditorBackgroundColor(false)); }, Str(0x0A0B0C)},
      {"EditorBackgroundColor disabled", [&] { return Str(p->EditorBackgroundColor(true)); }, Str(0x0B0C0D)},
      {"EditorTextColor", [&] { return Str(p->EditorTextColor(false)); }, Str(0x0C0D0E)},
      {"EditorTextColor disabled", [&] { return Str(p->EditorTextColor(true)); }, Str(0x0D0E0F)},
      {"FilterBoxTextColor", [&] { return Str(p->FilterBoxTextColor()); }, text(seGridGridFilterPanel)},
      {"FixedSeparatorColor", [&] { return Str(p->FixedSeparatorColor()); }, color(seGridGridFixedLine)},
      {"grid line", [&] { return Str(p->DefaultColor18()); }, color(seGridGridLine)},
      {"FooterFrameColor", [&] { return Str(p->FooterFrameColor()); }, color(seGridGridLine)},
      {"group panel text", [&] { return Str(p->DefaultColor20()); }, text(seGridGridGroupPanel)},
      {"GridDetailsSiteColor", [&] { return Str(p->GridDetailsSiteColor()); }, color(seGridGroupRow)},
      {"group row text", [&] { return Str(p->DefaultColor22()); }, text(seGridGroupRow)},
      {"GroupByBoxColor", [&] { return Str(p->GroupByBoxColor()); }, Str(0x040506)},
      {"GroupByBoxTextColor", [&] { return Str(p->GroupByBoxTextColor()); }, Str(0x050607)},
      {"header colour", [&] { return Str(p->DefaultColor25()); }, color(seCommonHeader)},
      {"GroupTextColor", [&] { return Str(p->GroupTextColor()); }, text(seCommonHeader)},
      {"fixed line", [&] { return Str(p->DefaultColor31()); }, color(seGridGridFixedLine)},
      {"form content", [&] { return Str(p->DefaultColor32()); }, color(seFormFormContent)},
      {"category", [&] { return Str(p->DefaultColor33()); }, color(seVerticalGridCategory)},
      {"category text", [&] { return Str(p->DefaultColor34()); }, text(seVerticalGridCategory)},
      {"vertical grid line", [&] { return Str(p->DefaultColor35()); }, color(seVerticalGridGridLine)},
      {"band border", [&] { return Str(p->DefaultColor36()); }, color(seVerticalGridBandBorder)},
      {"SchedulerBackgroundColor", [&] { return Str(p->SchedulerBackgroundColor()); }, Str(0x010203)},
      {"content colour 43", [&] { return Str(p->DefaultColor43()); }, Str(0x010203)},
      {"navigator colour, absent", [&] { return Str(p->DefaultColor44()); }, Str(o->DefaultColor44())},
      {"appointment text 46", [&] { return Str(p->DefaultColor46(1, 2)); }, text(seSchedulerAppointment)},
      {"appointment text 47", [&] { return Str(p->DefaultColor47()); }, text(seSchedulerAppointment)},
      {"selection", [&] { return Str(p->DefaultColor48()); }, Str(0x060708)},
      {"selection text", [&] { return Str(p->DefaultColor49()); }, Str(0x070809)},
      {"card separator", [&] { return Str(p->DefaultColor50()); }, color(seGridCardSeparator)},
      {"ButtonGlyphColor", [&] { return Str(p->ButtonGlyphColor(kvbsHot, clRed)); }, text(seCommonButton)},
      {"ButtonGlyphColor disabled, no property", [&] { return Str(p->ButtonGlyphColor(kvbsDisabled, clRed)); },
       text(seCommonButton)},
      {"EditButtonCaptionColor", [&] { return Str(p->EditButtonCaptionColor()); }, Str(clLime)},
      {"ContainerFrameColor", [&] { return Str(p->ContainerFrameColor(false)); }, Str(0x08090A)},
      {"ContainerFrameColor highlighted", [&] { return Str(p->ContainerFrameColor(true)); }, Str(0x090A0B)},
      {"GroupBoxCaptionColor 1", [&] { return Str(p->GroupBoxCaptionColor(1)); },
       text(seCommonGroupPanelCaptionBottom)},
      {"GroupBoxCaptionColor 4", [&] { return Str(p->GroupBoxCaptionColor(4)); }, Str(o->GroupBoxCaptionColor(4))},
      {"ButtonFrameWidth", [&] { return Str(p->ButtonFrameWidth(kvbsNormal)); }, "0"},
      {"ButtonGroupFrameWidths", [&] { return Str(p->ButtonGroupFrameWidths(2, 0)); }, "2,2,2,2"},
      {"ExpandButtonExtent", [&] { return Str(p->ExpandButtonExtent()); }, "8"},
      {"CheckBoxExtent", [&] { return Str(p->CheckBoxExtent()); }, "8x8"},
      {"RadioButtonExtent", [&] { return Str(p->RadioButtonExtent()); }, "8x8"},
      {"FooterCellFrameWidth", [&] { return Str(p->FooterCellFrameWidth()); }, "5"},
      {"FilterCloseButtonExtent", [&] { return Str(p->FilterCloseButtonExtent()); }, "8,8"},
      {"ScrollBarMinThumbExtent", [&] { return Str(p->ScrollBarMinThumbExtent(true)); }, "8"},
      {"SizeGripExtent", [&] { return Str(p->SizeGripExtent()); }, "8x8"},
      {"SchedulerEventProgressMargins", [&] { return Str(p->SchedulerEventProgressMargins()); }, "4,3,2,1"},
      {"SchedulerNavButtonMetrics",
       [&] {
         // This operation answers through its two reference parameters. The borders are the offset
         // set on the next button above, and the arrow's size is one 8-pixel frame of its picture.
         TRect borders;
         TSize arrow;
         p->SchedulerNavButtonMetrics(true, borders, arrow);
         return Str(borders) + " " + Str(arrow);
       },
       "2,1,2,1 8x8"},
      {"EditButtonTextIndent", [&] { return Str(p->EditButtonTextIndent()); }, "1"},
      {"EditButtonExtent", [&] { return Str(p->EditButtonExtent()); }, "8x8"},
      {"NavigatorGlyphExtent", [&] { return Str(p->NavigatorGlyphExtent()); }, "4x4"},
      {"ProgressFrameWidths vertical", [&] { return Str(p->ProgressFrameWidths(true)); }, "1,2,3,4"},
      {"GroupBoxFrameWidths caption top", [&] { return Str(p->GroupBoxFrameWidths(true, 0)); }, "0,6,0,1"},
      {"GroupBoxFrameWidths frame 4", [&] { return Str(p->GroupBoxFrameWidths(false, 4)); }, "2,2,2,2"},
      {"GroupBoxFrameWidths caption 4", [&] { return Str(p->GroupBoxFrameWidths(true, 4)); },
       Str(o->GroupBoxFrameWidths(true, 4))},
      {"TrackBarThumbExtent", [&] { return Str(p->TrackBarThumbExtent(false)); }, "8x8"},
      {"TrackBarTrackWidth", [&] { return Str(p->TrackBarTrackWidth()); }, "8"},
      {"SplitterExtent", [&] { return Str(p->SplitterExtent(true)); }, "8x8"},
      {"HeaderFrameSides without left and top neighbours",
       [&] { return Str(p->HeaderFrameSides({bLeft, bTop}) == (o->HeaderFrameSides({bLeft, bTop}) - TkvBorders{bLeft, bTop})); },
       "1"},
      {"the skin's constant answers",
       [&] {
         // Three flags joined into one string: 001 means that the first two are false and that
         // indicator items are painted first.
         return Str(p->HeaderFlag120()) + Str(p->FooterCellsPaintedFirst()) + Str(p->IndicatorItemsPaintedFirst());
       },
       "001"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.value(), row.expected) << row.name;

  // Added after the table has run, because one of its rows checks the disabled button without this
  // property, when it takes the ordinary text colour. With the property present, the disabled
  // state uses it and the normal state must stay as it was.
  AddColorProperty(info->Element(seCommonButton), sqzSkinNameDisabledText, static_cast<TColor>(0x0E0F10));
  EXPECT_EQ(p->ButtonGlyphColor(kvbsDisabled, clRed), static_cast<TColor>(0x0E0F10));
  EXPECT_EQ(p->ButtonGlyphColor(kvbsNormal, clRed), TextColor(seCommonButton));
}

// The expected picture is built by hand from the element and one text call, then compared pixel by
// pixel with what PaintButton draws. That makes the text rectangle the only thing that can differ.
TEST_F(ProbeSkin, ButtonTextSitsOnWholePixels) {
  // The text rectangle inside the content offset: 21 high loses its last row, 16 high moves up.
  TqzSkinElement* button = info->Element(seCommonButton);
  button->GetContentOffset()->AssignRect(Rect(2, 2, 2, 2));
  struct Case {
    TRect bounds;
    TRect text;
    bool evenText;  // each rule shows only with text of one parity
  };
  // Centring rounds down, so each rule moves the text for one parity only. Text 13 high starts 4
  // down in 21 rows but 3 down in 20, while text 14 high starts 3 down in both. In the second case
  // text 14 high starts at row 3 in 2 to 18 but at row 2 in 1 to 18, while text 13 high starts at
  // row 3 either way.
  const Case cases[] = {{Rect(0, 0, 40, 25), Rect(2, 2, 38, 22), false},
                        {Rect(0, 0, 40, 20), Rect(2, 1, 38, 18), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Str(c.bounds));
    Surface painted, expected;
    Integer size = 7;
    // Tries font sizes from 8 upwards until the text height has the wanted parity, and gives up at
    // 30. Heights depend on the installed fonts, so no size can be fixed in advance.
    do {
      painted.Canvas()->CurrentFont()->SetSize(++size);
    } while (size < 30 && (painted.Canvas()->TextHeightOf("Wg") % 2 == 0) != c.evenText);
    // Both surfaces need the same size, or the letters would differ for a reason that has nothing
    // to do with their position.
    expected.Canvas()->CurrentFont()->SetSize(size);
    Probe()->PaintButton(painted.Canvas(), c.bounds, "Wg", kvbsNormal, true, clBtnFace, clDefault, false);
    // The button goes first and the text on top of it. The clear brush set below keeps the text
    // call from filling its background over the button's picture.
    button->Draw(expected.Canvas()->DCHandle(), c.bounds, 0, esNormal);
    expected.Canvas()->CurrentFont()->SetColor(TextColor(seCommonButton));
    expected.Canvas()->CurrentBrush()->SetStyle(bsClear);
    expected.Canvas()->PaintText("Wg", c.text, ktfAlignHCenter | ktfAlignVCenter | ktfShowPrefix | ktfSingleLine);
    EXPECT_EQ(Pixels(painted), Pixels(expected));
  }
}

TEST_F(ProbeSkin, EllipsisDotsGrowFromTwelvePixels) {
  // The button's content offset is 3: an 11-pixel content gets 1 x 1 dots, 12 pixels 2 x 2.
  Surface narrow, wide;
  // 17 - 2 * 3 = 11 pixels of content. The dots stand 3 apart, at 5, 8 and 11, all in row 8.
  Probe()->PaintEditButton(narrow.Canvas(), Rect(0, 0, 17, 17), 3, kvbsNormal);
  ExpectDots(narrow, {{5, 8}, {8, 8}, {11, 8}}, {6, 8});
  // The pixel under the first dot has to be free, which shows that the dot is one pixel high and
  // not two.
  EXPECT_NE(narrow.At(5, 9), ColorToRGB(clLime));
  Probe()->PaintEditButton(wide.Canvas(), Rect(0, 0, 18, 18), 3, kvbsNormal);
  // Each dot is checked at its top-left and bottom-right pixel, for example (4, 8) and (5, 9), and
  // the next one starts 4 further on. Column 6 lies just past the first dot, so a dot three pixels
  // wide would fail.
  ExpectDots(wide, {{4, 8}, {5, 9}, {8, 8}, {9, 9}, {12, 8}, {13, 9}}, {6, 8});
}

TEST_F(ProbeSkin, EditButtonGlyphNeedsARegisteredPainterClass) {
  // The button comes through PainterInfo; the spin glyph over it only from what the registry holds.
  TUnregisteredSkinPainter::Info = info;
  Surface s;
  PainterClassOf<TUnregisteredSkinPainter>()->PaintEditButton(s.Canvas(), R, 4, kvbsHot);
  // Cleared before the checks, because the registry owns the object and TearDown takes the entry
  // away while this static pointer would live on.
  TUnregisteredSkinPainter::Info = nullptr;
  EXPECT_EQ(s.At(4, 4), Code(seEditorsEditorButton, 0, esHot));
  // Kind 4 shows the spin-up glyph for the registered probe painter in the drawing table. For this
  // class the button's own glyph is left in its place, although both painters use the same
  // information object.
  EXPECT_EQ(s.At(16, 16), GlyphCode(seEditorsEditorButton));
}

// With the skin registered the other positions have caption elements, such as the left one in the
// drawing table. For position 4 the painter has to fall back to the Office-11 drawing, pixel for
// pixel.
TEST_F(ProbeSkin, CaptionPositionFourHasNoCaptionElement) {
  Surface skinned, office;
  Probe()->PaintGroupBoxCaption(skinned.Canvas(), R, 4);
  Office11()->PaintGroupBoxCaption(office.Canvas(), R, 4);
  EXPECT_EQ(Pixels(skinned), Pixels(office));
}

TEST_F(ProbeSkin, ClockHandsPointAtTheTime) {
  // The glass draws nothing here, so the hands show over the face.
  TqzSkinElement* glass = info->Element(seEditorsClockGlass);
  // Both steps are needed: clearing the image takes away the glass's picture, and clNone its fill
  // colour. Either one left in place would cover the hands and the face.
  glass->GetImage()->Clear();
  glass->SetColor(clNone);
  info->Element(seEditorsClockFace)->SetTextColor(clRed);
  // The hands take the text colour of the face element. Pure red has no blue while the face's code
  // has at least 0x40, so the two cannot be confused.
  const COLORREF face = Code(seEditorsClockFace, 0, esNormal), hand = ColorToRGB(clRed);
  struct Case {
    Word hour;
    std::vector<TPoint> onHands;
    std::vector<TPoint> offHands;
  };
  // Centre (20, 20), half sizes 18: at 3:00 the hour hand points right and the minute and second
  // hands up; at 12:00 all three point up.
  const Case cases[] = {{3, {{24, 20}, {30, 20}, {20, 12}, {20, 7}}, {{20, 30}, {10, 20}, {30, 30}}},
                        {12, {{20, 12}, {20, 7}}, {{30, 20}, {10, 20}, {20, 30}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour);
    Surface s;
    // Minutes and seconds are zero, so the hour hand stands exactly on its mark and the other two
    // point straight up, which keeps the probe points on whole pixels.
    Probe()->PaintClockFace(s.Canvas(), Rect(0, 0, 40, 40), EncodeTime(c.hour, 0, 0, 0), clWhite);
    for (const TPoint& p : c.onHands) EXPECT_EQ(s.At(p.X, p.Y), hand) << Str(p);
    // Compared with the face's own colour and not just with anything but red, so this also proves
    // that the face was drawn and that nothing else lies over it.
    for (const TPoint& p : c.offHands) EXPECT_EQ(s.At(p.X, p.Y), face) << Str(p);
  }
}
