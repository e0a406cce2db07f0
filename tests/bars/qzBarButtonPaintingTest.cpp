// The default drawing of button items by the base painter: caption, glyph area, arrows and the
// looks that decide them; and how painter classes are made and asked.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BarControlTestSupport.h"
#include "BarsTestSupport.h"
#include "PainterTestSupport.h"
#include "gdi/SysColors.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarOffice11Painter.h"
#include "toolkit/bars/qzBarSkinnedPainter.h"
#include "toolkit/bars/qzBarStandardPainter.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarXPPainter.h"

namespace {

// What the recording painter was asked to draw.
struct TArrowCall {
  TRect rect;
  bool dropDownArrow;  // DrawDropDownArrow rather than DrawArrow
  bool flat, selected, enabled;
  Integer direction, size;
};
struct TCaptionCall {
  UINT format;
  bool flat, clip, rotated, selected, enabled;
  String text;
};

// The base look, recording its arrows, captions and glyph areas instead of drawing them. Class
// operations run on the class's own instance, so the records are shared.
class TRecordingButtonPainter : public TqzBarPainter {
  TAVREN_CLASS(TRecordingButtonPainter, TqzBarPainter)
  QZ_BAR_PAINTER_CLASS(TRecordingButtonPainter)
 public:
  using TqzBarPainter::TqzBarPainter;
  void DrawDropDownArrow(HDC, const TRect& R, TColor, bool AFlat, bool ASelected, bool AEnabled,
                         Integer ADirection) override {
    arrows.push_back({R, true, AFlat, ASelected, AEnabled, ADirection, 0});
  }
  void DrawArrow(HDC, const TRect& R, TColor, bool AFlat, bool ASelected, bool AEnabled, Integer ADirection,
                 Integer AArrowSize) override {
    arrows.push_back({R, false, AFlat, ASelected, AEnabled, ADirection, AArrowSize});
  }
  void DrawCaptionText(TqzBarItemControl*, HDC, UINT AFormat, bool AFlat, bool AClip, bool ARotated, bool ASelected,
                       bool AEnabled, Integer, const TRect&, const String& AText) override {
    captions.push_back({AFormat, AFlat, AClip, ARotated, ASelected, AEnabled, AText});
    drawnBy = this;
  }
  void DrawItemCaption(TqzBarItemControlDrawParams* AParams, const TRect& R, UINT AFormat, Integer AAlignment) override {
    ++itemCaptions;
    TqzBarPainter::DrawItemCaption(AParams, R, AFormat, AAlignment);
  }
  void DrawItemGlyph(TqzBarItemControlDrawParams*, HDC, const TRect& AGlyphArea, const TRect& AFrameArea, bool,
                     bool, TRect& AGlyphRect) override {
    glyphArea = AGlyphArea;
    frameArea = AFrameArea;
    AGlyphRect = TRect(AGlyphArea.Left, AGlyphArea.Top, AGlyphArea.Left, AGlyphArea.Bottom);
  }
  bool IsFlatInstance() override { return flatInstance; }
  static void Reset() {
    arrows.clear();
    captions.clear();
    itemCaptions = 0;
    drawnBy = nullptr;
  }
  static inline std::vector<TArrowCall> arrows;
  static inline std::vector<TCaptionCall> captions;
  static inline TqzBarPainter* drawnBy = nullptr;
  static inline Integer itemCaptions = 0;
  TRect glyphArea, frameArea;
  bool flatInstance = false;
};
TAVREN_CLASS_IMPL(TRecordingButtonPainter)

// The base look with the flat look's framing (IsFlat) and nothing else of it.
class TFlatOnlyPainter : public TqzBarPainter {
  TAVREN_CLASS(TFlatOnlyPainter, TqzBarPainter)
  QZ_BAR_PAINTER_CLASS(TFlatOnlyPainter)
 public:
  using TqzBarPainter::TqzBarPainter;
  bool IsFlat() override { return true; }
};
TAVREN_CLASS_IMPL(TFlatOnlyPainter)

// Counts how often the controls ask whether a click repaints the whole button.
class TClickRepaintPainter : public TqzBarPainter {
  TAVREN_CLASS(TClickRepaintPainter, TqzBarPainter)
  QZ_BAR_PAINTER_CLASS(TClickRepaintPainter)
 public:
  using TqzBarPainter::TqzBarPainter;
  bool ClicksRepaintWholeButton() override {
    ++asked;
    return false;
  }
  static inline Integer asked = 0;
};
TAVREN_CLASS_IMPL(TClickRepaintPainter)

class ButtonPainting : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    window = ShowTestBarWindow(manager, form);
    menu = new TqzBarSubItem(form);
    form->SetBounds(0, 0, 260, 200);
    // Text size 16 and font height -11: a sub-item's arrow strip starts 13 pixels before the end.
    window->fixedTextSize = 16;
    window->GetFont()->SetHeight(-11);
    form->Show();
    bitmap.SetSize(40, 40);
    bitmap.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 40, 40));
    canvas = std::make_unique<TkvCanvas>(bitmap.GetCanvas());
    TRecordingButtonPainter::Reset();
  }
  void TearDown() override {
    canvas.reset();
    delete window;
    BarManagerOnForm::TearDown();
  }
  // A button's parameters aimed at the bitmap, with a 7-pixel menu arrow.
  TqzBarButtonLikeControlDrawParams* Params(TqzBarButtonStyle AStyle = bsDefault) {
    TqzBarButtonControl* control = AddButtonControl(form, menu, window, "Open", AStyle, canvas.get());
    TqzBarButtonLikeControlDrawParams* params = control->ButtonParams();
    params->ButtonSize.cy = 7;
    return params;
  }
  TColor Pixel(Integer X, Integer Y) { return bitmap.GetCanvas()->GetPixel(X, Y); }
  static TColor Sys(TColor AColor) { return static_cast<TColor>(ColorToRGB(AColor)); }

  TqzBarSubItem* menu = nullptr;
  TTestBarControl* window = nullptr;
  TBitmap bitmap;
  std::unique_ptr<TkvCanvas> canvas;
  TRecordingButtonPainter painter{nullptr};
};

// The arrow of an open drop-down sinks a pixel when it has room for it (wider than 9 pixels) or
// stands in a menu, unless the painter object is flat; in a menu it points right at the menu
// arrow's size, elsewhere it points down.
TEST_F(ButtonPainting, AnOpenDropDownArrowSinksWhenItHasRoomOrStandsInAMenu) {
  struct Case {
    Byte paintKind;
    Integer width;
    bool open, flatInstance;
    Integer shift;
  } cases[] = {
      {qzPaintHorizontal, 9, true, false, 0},  {qzPaintHorizontal, 10, true, false, 1},
      {qzPaintHorizontal, 10, false, false, 0}, {qzPaintHorizontal, 10, true, true, 0},
      {qzPaintMenu, 9, true, false, 1},         {qzPaintMenu, 9, true, true, 0},
  };
  TqzBarButtonLikeControlDrawParams* params = Params(bsDropDown);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.paintKind) << " " << c.width << " " << c.open << c.flatInstance);
    params->PaintKind = c.paintKind;
    params->DropDownOpen = c.open;
    painter.flatInstance = c.flatInstance;
    TRecordingButtonPainter::Reset();
    painter.DrawButtonArrow(params, TRect(10, 0, 10 + c.width, 22));
    ASSERT_EQ(TRecordingButtonPainter::arrows.size(), 1u);
    const TArrowCall& arrow = TRecordingButtonPainter::arrows[0];
    EXPECT_EQ(arrow.rect, TRect(10 + c.shift, c.shift, 10 + c.width + c.shift, 22 + c.shift));
    EXPECT_EQ(arrow.flat, c.flatInstance);
    const bool inMenu = c.paintKind == qzPaintMenu;
    EXPECT_EQ(arrow.dropDownArrow, !inMenu);
    EXPECT_EQ(arrow.direction, inMenu ? 3 : 1);
    if (inMenu) {
      EXPECT_EQ(arrow.size, 7);
    }
  }
}

// The arrow is enabled only while both the item and its drop-down are.
TEST_F(ButtonPainting, TheDropDownArrowIsEnabledWithTheItemAndItsDropDown) {
  TqzBarButtonLikeControlDrawParams* params = Params(bsDropDown);
  for (auto [enabled, dropDownEnabled] : {std::pair{true, true}, {true, false}, {false, true}}) {
    params->EnabledLook = enabled;
    params->DropDownEnabledLook = dropDownEnabled;
    TRecordingButtonPainter::Reset();
    painter.DrawButtonArrow(params, TRect(0, 0, 11, 22));
    ASSERT_EQ(TRecordingButtonPainter::arrows.size(), 1u);
    EXPECT_EQ(TRecordingButtonPainter::arrows[0].enabled, enabled && dropDownEnabled);
  }
}

// A sub-item's arrow points down only in a horizontal bar; it takes a strip at the far end of the
// item (from the bar font's height and the text size), a pixel smaller outside menus.
TEST_F(ButtonPainting, ASubItemArrowPointsDownOnlyInAHorizontalBar) {
  struct Case {
    Byte paintKind;
    bool open;
    TRect arrow;
    Integer direction, size;
  } cases[] = {
      {qzPaintHorizontal, false, TRect(87, 0, 100, 22), 1, 6},
      {qzPaintHorizontal, true, TRect(88, 1, 101, 23), 1, 6},
      {qzPaintRotated, false, TRect(0, 9, 100, 22), 3, 6},
      // In a menu the arrow rectangle starts the text size less the arrow size before the end.
      {qzPaintMenu, true, TRect(91, 0, 100, 22), 3, 7},
  };
  TqzBarButtonLikeControlDrawParams* params = Params();
  params->HasDropDownPart = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.paintKind) << " " << c.open);
    params->PaintKind = c.paintKind;
    params->DropDownOpen = c.open;
    TRecordingButtonPainter::Reset();
    painter.DrawSubItemArrow(params, TRect(0, 0, 100, 22));
    ASSERT_EQ(TRecordingButtonPainter::arrows.size(), 1u);
    const TArrowCall& arrow = TRecordingButtonPainter::arrows[0];
    EXPECT_FALSE(arrow.dropDownArrow);
    EXPECT_EQ(arrow.rect, c.arrow);
    EXPECT_EQ(arrow.direction, c.direction);
    EXPECT_EQ(arrow.size, c.size);
  }
}

// A lowered button is framed by a sunken one-pixel edge and draws everything inside it.
TEST_F(ButtonPainting, ALoweredButtonDrawsASunkenEdgeAndItsContentInside) {
  TqzBarButtonLikeControlDrawParams* params = Params();
  params->GlyphSizeKind = qzGlyphLarge;
  params->LoweredLook = true;
  painter.DrawButtonItem(params, TRect(0, 0, 30, 22));
  EXPECT_EQ(Pixel(0, 0), Sys(clBtnShadow));
  EXPECT_EQ(Pixel(29, 21), Sys(clBtnHighlight));
  EXPECT_EQ(painter.glyphArea, TRect(1, 1, 29, 21));
  EXPECT_EQ(painter.frameArea, TRect(1, 1, 29, 21));
  params->LoweredLook = false;
  painter.DrawButtonItem(params, TRect(0, 0, 30, 22));
  EXPECT_EQ(painter.glyphArea, TRect(0, 0, 30, 22));
}

// A button's caption is drawn by the painter object (a skinned painter keeps its skin there) in one
// line with the button's hot looks, straight by DrawCaptionText; DrawButtonCaption goes through
// DrawItemCaption and cuts it with an ellipsis.
TEST_F(ButtonPainting, AButtonsCaptionIsOneLineInTheHotLooksOfThePainterObject) {
  TqzBarButtonLikeControlDrawParams* params = Params();
  ASSERT_TRUE(params->ContentParts & qzContentText);
  params->HotLookA = true;
  params->HotLookB = false;
  params->EnabledLook = true;
  params->PaintKind = qzPaintRotated;
  painter.DrawButtonItem(params, TRect(0, 0, 22, 40));
  ASSERT_EQ(TRecordingButtonPainter::captions.size(), 1u);
  TCaptionCall caption = TRecordingButtonPainter::captions[0];
  EXPECT_EQ(TRecordingButtonPainter::drawnBy, &painter);
  EXPECT_EQ(TRecordingButtonPainter::itemCaptions, 0);
  EXPECT_EQ(caption.format, UINT(DT_SINGLELINE));
  EXPECT_TRUE(caption.flat);
  EXPECT_FALSE(caption.clip);
  EXPECT_TRUE(caption.rotated);
  EXPECT_FALSE(caption.selected);
  EXPECT_TRUE(caption.enabled);
  EXPECT_EQ(caption.text, params->CaptionText);

  TRecordingButtonPainter::Reset();
  painter.DrawButtonCaption(params, TRect(0, 0, 40, 22), TRect(0, 0, 0, 22));
  ASSERT_EQ(TRecordingButtonPainter::captions.size(), 1u);
  EXPECT_EQ(TRecordingButtonPainter::captions[0].format, UINT(DT_SINGLELINE | DT_END_ELLIPSIS));
  EXPECT_EQ(TRecordingButtonPainter::itemCaptions, 1);
  TRecordingButtonPainter::Reset();
  params->ContentParts = qzContentIcon;
  painter.DrawButtonCaption(params, TRect(0, 0, 40, 22), TRect(0, 0, 0, 22));
  EXPECT_TRUE(TRecordingButtonPainter::captions.empty());
}

// The face and the arrow part look down by the framing of the look: the flat look shows an open or
// selected button down, the classic one only a link outside the recent ones.
TEST_F(ButtonPainting, FaceAndArrowLookDownByTheFramingOfTheLook) {
  struct Case {
    bool flat;
    Byte paintKind;
    bool open, selected, nonRecent;
    bool buttonDown, arrowDown;
  } cases[] = {
      {false, qzPaintHorizontal, true, true, false, false, false},
      {false, qzPaintHorizontal, false, false, true, true, false},
      {true, qzPaintHorizontal, false, true, false, true, false},
      {true, qzPaintHorizontal, true, false, false, true, false},
      {true, qzPaintMenu, true, false, false, true, true},
      {true, qzPaintMenu, false, true, false, true, false},
  };
  TqzBarButtonLikeControlDrawParams* params = Params(bsDropDown);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flat << int(c.paintKind) << c.open << c.selected << c.nonRecent);
    TqzBarPainter* look = c.flat ? static_cast<TqzBarPainter*>(BarPainterClassOf<TFlatOnlyPainter>())
                                 : BarPainterClassOf<TqzBarPainter>();
    params->PaintKind = c.paintKind;
    params->DropDownOpen = c.open;
    params->SelectedLook = c.selected;
    params->ItemControl->SetNonRecent(c.nonRecent);
    EXPECT_EQ(look->IsButtonDrawnDown(params), c.buttonDown);
    EXPECT_EQ(look->IsArrowDrawnDown(params), c.arrowDown);
  }
  params->ItemControl->SetNonRecent(false);
}

// The glyph's background is filled with the brush (rather than left to the bar window) for a link
// outside the recent ones, for an absent glyph that shows a state, and for a control with a brush
// of its own.
TEST_F(ButtonPainting, TheGlyphBackgroundTakesTheBrushByState) {
  TqzBarPainterClass look = BarPainterClassOf<TqzBarPainter>();
  TqzBarItemControl* control = Params()->ItemControl;
  struct Case {
    bool nonRecent, down, absent, selected, pressed, fills;
  } cases[] = {
      {false, false, true, false, false, false}, {false, true, true, false, false, true},
      {false, false, true, true, false, true},   {false, false, true, false, true, true},
      {false, true, false, true, true, false},   {true, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    control->SetNonRecent(c.nonRecent);
    EXPECT_EQ(look->FillsGlyphBackground(control, c.down, c.absent, c.selected, c.pressed), c.fills)
        << c.nonRecent << c.down << c.absent << c.selected << c.pressed;
  }
  control->SetNonRecent(false);
}

// A button's drop-down and a sub-item's menu ask the painter, once they are open, whether the whole
// button is to be repainted.
TEST_F(ButtonPainting, OpeningADropDownAsksWhetherTheClickRepaintsTheWholeButton) {
  form->SetBounds(40, 30, 420, 300);
  TqzBar* bar = manager->GetBars()->AddBar();
  bar->GetItemLinks()->AddLinkForItem(NewSplitButton(NewPopupMenu({"Mail"})));
  auto* sub = new TqzBarSubItem(form);
  sub->SetCaption("File");
  sub->GetItemLinks()->AddLinkForItem(NewSplitButton(NewPopupMenu({"Fax"})));
  bar->GetItemLinks()->AddLinkForItem(sub);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TClickRepaintPainter own(nullptr);
  bar->GetBarControl()->SetOwnPainter(&own);
  auto* button = dynamic_cast<TqzBarButtonControl*>(bar->GetItemLinks()->GetLink(0)->GetControl());
  auto* entry = dynamic_cast<TqzBarSubItemControl*>(bar->GetItemLinks()->GetLink(1)->GetControl());
  ASSERT_NE(button, nullptr);
  ASSERT_NE(entry, nullptr);
  TClickRepaintPainter::asked = 0;
  button->DropDownMenu(false);
  Pump();
  ASSERT_NE(button->GetChildMenu(), nullptr);
  EXPECT_EQ(TClickRepaintPainter::asked, 1);
  button->GetChildMenu()->Dismiss();
  Pump();
  TClickRepaintPainter::asked = 0;
  entry->OpenSubMenu(true);
  Pump();
  ASSERT_NE(entry->GetSubMenu(), nullptr);
  EXPECT_EQ(TClickRepaintPainter::asked, 1);
  entry->CloseSubMenu();
  Pump();
  bar->GetBarControl()->SetOwnPainter(nullptr);
}

// Every painter class is made through its class reference with the data argument (the virtual
// constructor), and its class operations answer alike through the class and through an object.
TEST_F(ButtonPainting, EveryPainterClassIsMadeByReferenceAndAnswersItsClassOperationsAlike) {
  TqzBarItemControl* control = Params()->ItemControl;
  const TClass classes[] = {TqzBarPainter::ClassInfo(),         TqzBarStandardPainter::ClassInfo(),
                            TqzBarEnhancedPainter::ClassInfo(), TqzBarFlatPainter::ClassInfo(),
                            TqzBarOffice11Painter::ClassInfo(), TqzBarXPPainter::ClassInfo(),
                            TqzBarSkinnedPainter::ClassInfo()};
  for (TClass cls : classes) {
    SCOPED_TRACE(cls->Name);
    std::unique_ptr<TqzBarPainter> object(static_cast<TqzBarPainter*>(cls->Create(nullptr)));
    ASSERT_EQ(object->ClassType(), cls);
    TqzBarPainterClass ref = object->ClassRef();
    ASSERT_EQ(ref->ClassType(), cls);
    ASSERT_NE(ref, object.get());
    EXPECT_EQ(object->IsFlat(), ref->IsFlat());
    EXPECT_EQ(object->IsFlatOnColouredFace(), ref->IsFlatOnColouredFace());
    EXPECT_EQ(object->ClicksRepaintWholeButton(), ref->ClicksRepaintWholeButton());
    EXPECT_EQ(object->ButtonHotTracks(), ref->ButtonHotTracks());
    EXPECT_EQ(object->ButtonBorderWidth(control), ref->ButtonBorderWidth(control));
    EXPECT_EQ(object->MenuCheckIndent(control), ref->MenuCheckIndent(control));
    EXPECT_EQ(object->DrawsItemBackground(control), ref->DrawsItemBackground(control));
    EXPECT_EQ(object->ItemBackgroundBrush(control, qzPaintHorizontal, false, false, false),
              ref->ItemBackgroundBrush(control, qzPaintHorizontal, false, false, false));
    EXPECT_EQ(object->ComboButtonBorder(), ref->ComboButtonBorder());
    EXPECT_EQ(object->DockRowGap(), ref->DockRowGap());
    EXPECT_EQ(object->FloatingCaptionHeight(), ref->FloatingCaptionHeight());
    EXPECT_EQ(object->ReferenceTextSize(), ref->ReferenceTextSize());
    EXPECT_EQ(object->MenuArrowWidth(16), ref->MenuArrowWidth(16));
    TRect viaObject(0, 0, 10, 10), viaClass(0, 0, 10, 10);
    object->ShiftPressedArrowRect(true, viaObject);
    ref->ShiftPressedArrowRect(true, viaClass);
    EXPECT_EQ(viaObject, viaClass);
  }
}

}  // namespace
