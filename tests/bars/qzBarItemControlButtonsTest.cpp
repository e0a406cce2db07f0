#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "BarControlTestSupport.h"
#include "BarsTestSupport.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "gdi/SysColors.h"
#include "gdi/TextLayout.h"
#include "user/Messages.h"
#include "vcl/Forms.h"

namespace {

struct TClickCount : TObject {
  Integer count = 0;
  void Clicked(TObject*) { ++count; }
};

// Buttons in a bar window on a form.
class BarButtons : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(0, 0, 260, 200);
    form->SetColor(clBtnFace);
    menu = new TqzBarSubItem(form);
    links = menu->GetItemLinks();
    window = new TTestBarControl(manager);
    window->SetParent(form);
    window->SetBounds(20, 20, 200, 150);
    window->SetVisible(true);
    form->Show();
  }
  void TearDown() override {
    delete window;
    BarManagerOnForm::TearDown();
  }
  TqzBarButton* Add(const char* ACaption, TqzBarButtonStyle AStyle = bsDefault) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(ACaption);
    item->SetButtonStyle(AStyle);
    item->SetOnClick(MakeEvent<&TClickCount::Clicked>(&clicks));
    links->AddLinkForItem(item);
    return item;
  }
  void ShowLinks() {
    window->SetItemLinks(links);
    window->Refresh(false);
  }
  TqzBarButtonControl* Control(Integer AIndex) {
    return dynamic_cast<TqzBarButtonControl*>(links->GetVisibleLink(AIndex)->GetControl());
  }

  TqzBarSubItem* menu = nullptr;
  TqzBarItemLinks* links = nullptr;
  TTestBarControl* window = nullptr;
  TClickCount clicks;
};

TEST_F(BarButtons, ButtonLinksGetButtonControls) {
  Add("Open");
  ShowLinks();
  ASSERT_NE(Control(0), nullptr);
  EXPECT_EQ(Control(0)->GetDrawParams()->ClassType(), TqzBarButtonLikeControlDrawParams::ClassInfo());
  EXPECT_TRUE(Control(0)->CanJoinButtonGroup());
}

TEST_F(BarButtons, SplitArrowWidthFollowsTheManager) {
  TqzBarPainter* painter = manager->GetDefaultPainter();
  struct Case {
    Integer arrowWidth;
    bool largeIcons;
    Integer expected;
  } cases[] = {{11, false, 11}, {11, true, 23}, {12, false, 13}};
  for (const Case& c : cases) {
    manager->SetButtonArrowWidth(c.arrowWidth);
    manager->SetLargeIcons(c.largeIcons);
    EXPECT_EQ(painter->SplitArrowWidth(manager), c.expected) << c.arrowWidth << " " << c.largeIcons;
  }
}

TEST_F(BarButtons, ContentFollowsPaintStyleAndImage) {
  TqzBarButton* plain = Add("Plain");
  TqzBarButton* pictured = Add("Pictured");
  pictured->GetGlyph()->SetSize(16, 16);
  TqzBarButton* captioned = Add("Captioned");
  captioned->GetGlyph()->SetSize(16, 16);
  captioned->SetPaintStyle(psCaptionGlyph);
  ShowLinks();
  EXPECT_EQ(Control(0)->GetContentKind(), qzContentText);
  EXPECT_EQ(Control(1)->GetContentKind(), qzContentIcon);
  EXPECT_EQ(Control(2)->GetContentKind(), qzContentIcon | qzContentText);
  // At ivlSmallIcon a button shows its icon place even without an image.
  Control(0)->GetViewInfo()->SetViewLevel(ivlSmallIcon);
  EXPECT_EQ(Control(0)->GetViewStructure(), qzContentIcon);
  (void)plain;
}

TEST_F(BarButtons, SplitButtonsAddTheirArrowPartAndItsClickRunsNothing) {
  Add("Send", bsDropDown);
  Add("Send", bsDefault);
  ShowLinks();
  TqzBarButtonControl* split = Control(0);
  TqzBarButtonControl* plain = Control(1);
  Integer arrow = manager->GetDefaultPainter()->SplitArrowWidth(manager);
  EXPECT_EQ(split->CalcWidth(), plain->CalcWidth() + arrow);
  ASSERT_EQ(split->GetPartRects().size(), 2u);
  EXPECT_EQ(split->GetPartRects()[1].Width(), arrow);
  EXPECT_EQ(split->GetPartRects()[0].Right, split->GetPartRects()[1].Left);
  // A mouse click on the arrow part runs nothing; one on the button part runs the item. A key
  // (Enter) runs it wherever the mouse rests, on the arrow part too.
  TRect arrowPart = split->GetPartRects()[1];
  split->TrackHotPart(TPoint(arrowPart.Left + 1, arrowPart.Top + 1));
  split->DoClick(true);
  EXPECT_EQ(clicks.count, 0);
  split->DoClick(false);
  EXPECT_EQ(clicks.count, 1);
  TRect buttonPart = split->GetPartRects()[0];
  split->TrackHotPart(TPoint(buttonPart.Left + 1, buttonPart.Top + 1));
  split->DoClick(true);
  EXPECT_EQ(clicks.count, 2);
}

TEST_F(BarButtons, CheckButtonsToggleDownWhenClicked) {
  TqzBarButton* check = Add("Bold", bsChecked);
  TqzBarButton* plain = Add("Plain");
  ShowLinks();
  Control(0)->DoClick(false);
  EXPECT_TRUE(check->GetDown());
  Control(0)->DoClick(false);
  EXPECT_FALSE(check->GetDown());
  Control(1)->DoClick(false);
  EXPECT_FALSE(plain->GetDown());
  EXPECT_EQ(clicks.count, 3);
}

struct TPressedLookProbe : TObject {
  TqzBarButtonControl* control = nullptr;
  bool pressed = false;
  bool hotLookB = false;
  void Clicked(TObject*) {
    control->FillDrawParams(true);
    pressed = control->ButtonParams()->PressedLook;
    hotLookB = control->ButtonParams()->HotLookB;
  }
};

// A button is drawn pressed while its click runs; in the flat looks its pressed face comes with
// the first drawing, not one drawing late.
TEST_F(BarButtons, APressedButtonHasItsFlatPressedFaceAtOnce) {
  manager->SetStyle(bmsFlat);
  TqzBarButton* item = Add("Open");
  ShowLinks();
  TPressedLookProbe probe;
  probe.control = Control(0);
  item->SetOnClick(MakeEvent<&TPressedLookProbe::Clicked>(&probe));
  probe.control->DoClick(false);
  EXPECT_TRUE(probe.pressed);
  EXPECT_TRUE(probe.hotLookB);
}

TEST_F(BarButtons, PressedAndDownShiftCaptions) {
  TqzBarPainter* painter = manager->GetDefaultPainter();
  struct Case {
    bool down, pressed;
    Integer shift;
  } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 2}};
  for (const Case& c : cases) {
    TRect r(0, 0, 10, 10);
    painter->ShiftPressedRect(c.down, c.pressed, r);
    EXPECT_EQ(r.Left, c.shift) << c.down << c.pressed;
  }
}

TEST_F(BarButtons, ShortCutTextFillsTheDrawParameters) {
  TqzBarButton* open = Add("Open");
  open->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
  ShowLinks();
  Control(0)->FillDrawParams(true);
  EXPECT_EQ(Control(0)->GetDrawParams()->ShortCutText, "Ctrl+O");
}

// In a menu the shortcut widens its item by the shortcut text and the menu's text size less 6.
TEST_F(BarButtons, AMenuItemsShortCutWidensItByItsTextAndTheTextSizeLessSix) {
  TqzBarButton* withKey = Add("Open");
  withKey->SetShortCut(ShortCut('O', TShiftState{ssCtrl}));
  Add("Open");
  window->paintKind = qzPaintMenu;
  ShowLinks();
  ASSERT_TRUE(links->GetEffectiveShowShortCuts());
  Integer shortCut = Control(0)->TextExtent("Ctrl+O").cx;
  ASSERT_GT(shortCut, 0);
  const Integer textSize = window->GetTextSizeValue();
  ASSERT_GT(textSize, 6);
  EXPECT_EQ(Control(0)->CalcWidth(), Control(1)->CalcWidth() + shortCut + textSize - 6);
}

// Draws a caption on a button-face bitmap and answers its pixels.
struct TCaptionPixels {
  TBitmap bitmap;
  TCaptionPixels(TqzBarItemControl* AControl, const char* AText, bool AEnabled, bool ASelected, bool ARotated) {
    bitmap.SetSize(60, 60);
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->FillRect(TRect(0, 0, 60, 60));
    canvas->GetFont()->SetName("Tahoma");
    canvas->GetFont()->SetHeight(-11);
    if (ARotated) canvas->GetFont()->SetOrientation(-900);
    AControl->Painter()->DrawCaptionText(AControl, canvas->GetHandle(), DT_SINGLELINE, false, false, ARotated,
                                         ASelected, AEnabled, 0, TRect(4, 4, 56, 56), AText);
  }
  Integer Count(TColor AColor) {
    Integer n = 0;
    for (Integer y = 0; y < 60; ++y)
      for (Integer x = 0; x < 60; ++x) n += bitmap.GetCanvas()->GetPixel(x, y) == static_cast<TColor>(ColorToRGB(AColor));
    return n;
  }
};

TEST_F(BarButtons, CaptionColoursByState) {
  Add("Wg");
  ShowLinks();
  TColor text = static_cast<TColor>(GetSysColor(COLOR_BTNTEXT));
  TColor highlight = static_cast<TColor>(GetSysColor(COLOR_BTNHIGHLIGHT));
  TColor shadow = static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW));
  TColor gray = static_cast<TColor>(GetSysColor(COLOR_GRAYTEXT));
  TCaptionPixels enabled(Control(0), "Wg", true, false, false);
  EXPECT_GT(enabled.Count(text), 0);
  EXPECT_EQ(enabled.Count(shadow), 0);
  // Disabled: embossed, the highlight copy one pixel right and down under the shadow copy.
  TCaptionPixels disabled(Control(0), "Wg", false, false, false);
  EXPECT_GT(disabled.Count(highlight), 0);
  EXPECT_GT(disabled.Count(shadow), 0);
  EXPECT_EQ(disabled.Count(text), 0);
  TCaptionPixels selected(Control(0), "Wg", false, true, false);
  EXPECT_GT(selected.Count(gray), 0);
  EXPECT_EQ(selected.Count(highlight), 0);
}

TEST_F(BarButtons, RotatedCaptionsUnderlineTheirAcceleratorByHand) {
  Add("File");
  ShowLinks();
  TCaptionPixels marked(Control(0), "&File", true, false, true);
  TCaptionPixels plain(Control(0), "File", true, false, true);
  std::set<Integer> columns;
  Integer differing = 0;
  for (Integer y = 0; y < 60; ++y)
    for (Integer x = 0; x < 60; ++x)
      if (marked.bitmap.GetCanvas()->GetPixel(x, y) != plain.bitmap.GetCanvas()->GetPixel(x, y)) {
        columns.insert(x);
        ++differing;
      }
  // One short line along the "F" only.
  EXPECT_EQ(columns.size(), 1u);
  EXPECT_GT(differing, 2);
  EXPECT_LT(differing, 15);
}

// Records where the default look fills glyph backgrounds and puts check marks.
class TRecordingPainter : public TqzBarPainter {
  TAVREN_CLASS(TRecordingPainter, TqzBarPainter)
  QZ_BAR_PAINTER_CLASS(TRecordingPainter)
 public:
  using TqzBarPainter::TqzBarPainter;
  void FillItemBackground(TqzBarItemControl*, HDC, bool, HBRUSH, const TRect& R) override { fills.push_back(R); }
  void PaintCheckMark(TqzBarItemControl*, HDC, Integer AScale, Integer ATop, Integer ALeft) override {
    ticks.push_back({AScale, ATop, ALeft});
  }
  static inline std::vector<TRect> fills;
  static inline std::vector<std::array<Integer, 3>> ticks;
};
TAVREN_CLASS_IMPL(TRecordingPainter)

TEST_F(BarButtons, MenuGlyphsStretchOnWholePixels) {
  TqzBarButton* item = Add("Open");
  item->GetGlyph()->SetSize(16, 16);
  window->paintKind = qzPaintMenu;
  window->fixedTextSize = 28;  // a ratio of about 1.5
  ShowLinks();
  window->CalcMetrics();
  TqzBarItemControl* control = Control(0);
  control->FillDrawParams(true);
  TBitmap bitmap;
  bitmap.SetSize(40, 40);
  struct Case {
    Integer width, height, expected;
  } cases[] = {{30, 30, 24}, {29, 30, 24}, {29, 29, 23}};
  for (const Case& c : cases) {
    TRect glyph;
    manager->GetDefaultPainter()->DrawItemGlyph(control->GetDrawParams(), bitmap.GetCanvas()->GetHandle(),
                                                TRect(0, 0, c.width, c.height), TRect(), false, false, glyph);
    EXPECT_EQ(glyph.Width(), c.expected) << c.width << "x" << c.height;
    EXPECT_EQ(control->GetViewInfo()->GetGlyphBounds(), glyph);
  }
  manager->SetStretchGlyphs(false);
  TRect glyph;
  manager->GetDefaultPainter()->DrawItemGlyph(control->GetDrawParams(), bitmap.GetCanvas()->GetHandle(),
                                              TRect(0, 0, 30, 30), TRect(), false, false, glyph);
  EXPECT_EQ(glyph, TRect(7, 7, 23, 23));
}

TEST_F(BarButtons, CheckedMenuItemsWithoutGlyphGetATickSizedByTheFont) {
  TqzBarButton* item = Add("Bold", bsChecked);
  item->SetDown(true);
  window->paintKind = qzPaintMenu;
  TRecordingPainter* painter = BarPainterClassOf<TRecordingPainter>();
  window->SetOwnPainter(painter);
  ShowLinks();
  TqzBarItemControl* control = Control(0);
  control->FillDrawParams(true);
  TBitmap bitmap;
  bitmap.SetSize(40, 40);
  struct Case {
    Integer fontSize;
    TRect area;
    std::array<Integer, 3> tick;  // scale, top, left
    TRect background;
  } cases[] = {
      {8, TRect(0, 0, 17, 17), {1, 5, 4}, TRect(0, 0, 17, 17)},   // no room for a frame: not inset
      {8, TRect(0, 0, 20, 20), {1, 6, 5}, TRect(1, 1, 19, 19)},
      {16, TRect(0, 0, 40, 40), {2, 13, 11}, TRect(1, 1, 39, 39)},
  };
  for (const Case& c : cases) {
    window->GetFont()->SetSize(c.fontSize);
    TRecordingPainter::fills.clear();
    TRecordingPainter::ticks.clear();
    TRect glyph;
    painter->DrawItemGlyph(control->GetDrawParams(), bitmap.GetCanvas()->GetHandle(), c.area, TRect(), true, false, glyph);
    ASSERT_EQ(TRecordingPainter::ticks.size(), 1u);
    EXPECT_EQ(TRecordingPainter::ticks[0], c.tick) << c.fontSize << " " << c.area.Right;
    ASSERT_EQ(TRecordingPainter::fills.size(), 1u);
    EXPECT_EQ(TRecordingPainter::fills[0], c.background);
  }
  window->SetOwnPainter(nullptr);
}

TEST_F(BarButtons, Screenshot) {
  Add("&Open");
  Add("&Save", bsDropDown);
  TqzBarButton* bold = Add("&Bold", bsChecked);
  bold->SetDown(true);
  Add("E&xit")->SetEnabled(false);
  ShowLinks();
  window->ChangeActive(true);
  window->SetSelectedControl(Control(0));
  UpdateWindow(form->GetHandle());
  const String folder = TestOutputFolder();
  EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), folder + "/bar-buttons.png"));
}

}  // namespace

namespace {

Integer glyphDrawerRuns = 0;
bool CountGlyphDraws(TkvCanvas*, TCustomImageList*, Integer, TkvGlyphDrawMode, TRect&, TBitmap*) {
  ++glyphDrawerRuns;
  return false;
}

// Opens the painter's glyph drawing to the test.
struct TOpenGlyphPainter : TqzBarPainter {
  using TqzBarPainter::DrawGlyphImage;
};

TBitmap* SolidImage(TBitmap& AImage, TColor AColour) {
  AImage.SetSize(8, 8);
  AImage.GetCanvas()->GetBrush()->SetColor(AColour);
  AImage.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  return &AImage;
}

// A list of 8 x 8 images, each of one colour.
TImageList* SolidList(TComponent* AOwner, std::initializer_list<TColor> AColours) {
  auto* list = new TImageList(AOwner);
  list->SetWidth(8);
  list->SetHeight(8);
  for (TColor colour : AColours) {
    TBitmap image;
    list->Add(SolidImage(image, colour), nullptr);
  }
  return list;
}

// Draws the control's glyph at (4, 4)-(12, 12) over the background (2, 2)-(14, 14) of the target.
void DrawGlyphOf(TqzBarItemControl* AControl, TBitmap& ATarget, HBRUSH ABrush) {
  TkvCanvas canvas(ATarget.GetCanvas());
  TqzBarItemControlDrawParams* params = AControl->GetDrawParams();
  params->TargetCanvas = &canvas;
  auto paint = &TOpenGlyphPainter::DrawGlyphImage;
  (AControl->Painter()->*paint)(params, canvas.DCHandle(), TRect(4, 4, 12, 12), TRect(2, 2, 14, 14), ABrush);
  params->TargetCanvas = nullptr;
}

}  // namespace

TEST_F(BarButtons, FilteredGlyphsAreRenderedOnceWithoutTheDrawHookUntilTheirSourceChanges) {
  TImageList* list = SolidList(form, {clNavy, clMaroon});
  manager->SetImages(list);
  TqzBarButton* item = Add("Cut");
  item->SetImageIndex(0);
  item->SetEnabled(false);
  ShowLinks();
  TqzBarButtonControl* control = Control(0);
  TBitmap target;
  target.SetSize(20, 20);
  HBRUSH face = CreateSolidBrush(RGB(200, 200, 200));
  HBRUSH other = CreateSolidBrush(RGB(90, 160, 90));
  auto pixels = [&] {
    std::vector<TColor> all;
    for (Integer y = 0; y < 20; ++y)
      for (Integer x = 0; x < 20; ++x) all.push_back(target.GetCanvas()->GetPixel(x, y));
    return all;
  };
  // The drawer sizes its shared scratch target to what it draws: a target left at 1 x 1 shows that
  // the call drew from the cache.
  Integer renders = 0;
  auto draw = [&](HBRUSH ABrush) {
    TkvBitmap* scratch = ScratchTargetBitmap(1, 1);
    DrawGlyphOf(control, target, ABrush);
    if (scratch->GetWidth() != 1) ++renders;
  };
  // A program's draw hook takes no part in a rendering that goes into the cache.
  TkvGlyphDrawHook saved = GlyphDrawHook;
  GlyphDrawHook = CountGlyphDraws;
  glyphDrawerRuns = 0;
  draw(face);
  std::vector<TColor> first = pixels();
  target.GetCanvas()->FillRect(TRect(0, 0, 20, 20));
  draw(face);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(pixels(), first);
  // Another image of the same list is another glyph.
  item->SetImageIndex(1);
  draw(face);
  EXPECT_EQ(renders, 2);
  EXPECT_NE(pixels(), first);
  // So is a picture put in its list under the same index.
  const std::vector<TColor> maroon = pixels();
  TBitmap olive;
  list->Replace(1, SolidImage(olive, clOlive), nullptr);
  draw(face);
  EXPECT_EQ(renders, 3);
  EXPECT_NE(pixels(), maroon);
  draw(other);
  EXPECT_EQ(renders, 4);
  TBitmap* glyph = item->GetGlyph();
  glyph->SetSize(8, 8);
  glyph->GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  draw(other);
  EXPECT_EQ(renders, 5);
  // A picture drawn anew into the same glyph is a new glyph too.
  glyph->GetCanvas()->GetBrush()->SetColor(clMaroon);
  glyph->GetCanvas()->FillRect(TRect(0, 0, 8, 8));
  draw(other);
  EXPECT_EQ(renders, 6);
  EXPECT_EQ(glyphDrawerRuns, 0);
  EXPECT_EQ(GlyphDrawHook, &CountGlyphDraws);
  // Without a solid brush the drawer blends onto the pixels beneath, which no cache can hold: each
  // draw renders, and asks the hook.
  draw(nullptr);
  draw(nullptr);
  EXPECT_EQ(renders, 8);
  EXPECT_EQ(glyphDrawerRuns, 2);
  GlyphDrawHook = saved;
  DeleteObject(face);
  DeleteObject(other);
}

// One list as Images and HotImages: moving HotImages to another list leaves Images watching it, so
// freeing it takes it out of Images and the button draws without it.
TEST_F(BarButtons, AListStillHeldByAnotherPropertyIsLetGoWhenFreed) {
  TImageList* shared = SolidList(form, {clRed});
  manager->SetImages(shared);
  manager->SetHotImages(shared);
  manager->SetHotImages(SolidList(form, {clNavy}));
  TqzBarButton* item = Add("Cut");
  item->SetImageIndex(0);
  ShowLinks();
  delete shared;
  EXPECT_EQ(manager->GetImages(), nullptr);
  TBitmap target;
  target.SetSize(20, 20);
  HBRUSH face = CreateSolidBrush(RGB(200, 200, 200));
  DrawGlyphOf(Control(0), target, face);
  EXPECT_NE(target.GetCanvas()->GetPixel(8, 8), clRed);
  DeleteObject(face);
  window->Invalidate();
  Pump();
}

// The disabled list holds pictures that look disabled already; a glyph of the item's own (which
// the list does not stand for) takes the disabled look.
TEST_F(BarButtons, DisabledListImagesAreDrawnAsTheyStand) {
  manager->SetImages(SolidList(form, {clRed}));
  manager->SetDisabledImages(SolidList(form, {clNavy}));
  TqzBarButton* item = Add("Cut");
  item->SetImageIndex(0);
  item->SetEnabled(false);
  ShowLinks();
  TBitmap target;
  target.SetSize(20, 20);
  HBRUSH face = CreateSolidBrush(RGB(200, 200, 200));
  DrawGlyphOf(Control(0), target, face);
  EXPECT_EQ(target.GetCanvas()->GetPixel(8, 8), clNavy);
  TBitmap own;
  SolidImage(own, clNavy)->GetCanvas()->SetPixel(0, 7, clWhite);
  item->SetGlyph(&own);
  DrawGlyphOf(Control(0), target, face);
  EXPECT_NE(target.GetCanvas()->GetPixel(8, 8), clNavy);
  DeleteObject(face);
}
