/*
 * Checks the bar painter that leaves its drawing to a skin. A recording skin takes the place of a
 * real one: it notes each part it is asked for, with rectangle and state, and answers colours that
 * encode part and state. The fixtures put controls, menus and toolbars on a form, set the look
 * flags of their draw parameters by hand and call the painter straight onto a bitmap. The checks
 * then read the recorded calls or the bitmap's pixels, so a test clears the calls before the step
 * it examines. Toolbars must be given back their own painter before the fixture goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "BarControlTestSupport.h"
#include "BarsTestSupport.h"
#include "PainterTestSupport.h"
#include "gdi/Regions.h"
#include "rtl/Exceptions.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlCombos.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "backend/ScriptedInput.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/bars/qzBarExtItemsCombos.h"
#include "toolkit/bars/qzBarExtItemsDates.h"
#include "toolkit/bars/qzBarItemControlStatics.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarQuickControl.h"
#include "toolkit/bars/qzBarSkinnedPainter.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/foundation/kvLookAndFeels.h"
#include "user/Clock.h"
#include "user/Painting.h"
#include "user/Rects.h"

namespace {

// A skin source that records what it is asked to draw and answers fixed metrics.
class TRecordingSkin : public TObject, public IqzSkin {
  TAVREN_CLASS(TRecordingSkin, TObject)
 public:
  // One DrawBackground call. The origin and clip are kept because they tell where on the device
  // the part landed, which the rectangle alone does not.
  struct TCall {
    TRect rect;
    Integer part, state;
    // The DC's window origin and clip box (logical) as the part was drawn.
    TPoint origin;
    TRect clip;
  };
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  // References are not counted: the skin is a member of the fixture, which alone decides how long
  // it lives.
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }
  void DrawBackground(HDC DC, const TRect& R, Integer APart, Integer AState) override {
    // Throws before the call is recorded, so that tests can see what a painter restores when a
    // skin fails halfway.
    if (failDrawing) throw Exception("skin part missing");
    POINT origin{};
    GetWindowOrgEx(DC, &origin);
    RECT clip{};
    GetClipBox(DC, &clip);
    calls.push_back({R, APart, AState, TPoint(origin.X, origin.Y), TRect(clip)});
  }
  void DrawCaption(HDC, const String& AText, const TRect& R, Integer, Integer) override {
    captions.push_back(AText);
    captionRect = R;
  }
  // A fixed caption 15 pixels high at the top of the rectangle, for the toolbar frame test to
  // recognise.
  TRect GetCaptionRect(const TRect& R, Integer) override { return TRect(R.Left, R.Top, R.Right, R.Top + 15); }
  TRect GetContentOffsets(Integer) override { return offsets; }
  String GetSkinName() override { return skinName; }
  // Part and state can be told from the colour as long as the state is below 16: part 400 in state
  // 1 gives 6401. Tests compare pixels with the same formula.
  TColor GetPartColor(Integer APart, Integer AState) override { return static_cast<TColor>(APart * 16 + AState); }
  Integer GetPartOffset(Integer) override { return 1; }
  // The calls for one part id.
  std::vector<TCall> Of(Integer APart) const {
    // Keeps the order of drawing, so an index or back() picks out a certain call.
    std::vector<TCall> found;
    for (const TCall& c : calls)
      if (c.part == APart) found.push_back(c);
    return found;
  }
  std::vector<TCall> calls;
  std::vector<String> captions;
  TRect captionRect;
  // The face offsets that button heights and toolbar borders are computed from; tests may change
  // them.
  TRect offsets{3, 3, 3, 3};
  bool failDrawing = false;
  String skinName;
};
TAVREN_CLASS_IMPL(TRecordingSkin)

// The skinned painter with a text size of its own at ratio 1, so ratios are easy to make.
class TTestSkinnedPainter : public TqzBarSkinnedPainter {
  TAVREN_CLASS(TTestSkinnedPainter, TqzBarSkinnedPainter)
  QZ_BAR_PAINTER_CLASS(TTestSkinnedPainter)
 public:
  using TqzBarSkinnedPainter::TqzBarSkinnedPainter;
  // A window's ratio is its text size over this one, so a text size of 30 gives 1.5.
  Integer ReferenceTextSize() override { return 20; }
};
TAVREN_CLASS_IMPL(TTestSkinnedPainter)

class SkinnedPainter : public BarManagerOnForm {
 protected:
  // The painter is set before the window gets its parent and is shown, so its first painting
  // already goes through the recording skin. The bitmap is as large as the window, which lets item
  // rectangles in window coordinates be drawn on it unchanged.
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(0, 0, 300, 200);
    menu = new TqzBarSubItem(form);
    window = new TTestBarControl(manager);
    window->SetOwnPainter(&painter);
    window->SetParent(form);
    window->SetBounds(20, 20, 250, 150);
    window->SetVisible(true);
    form->Show();
    bitmap.SetSize(250, 150);
    canvas = std::make_unique<TkvCanvas>(bitmap.GetCanvas());
  }
  void TearDown() override {
    // The window was made with the manager, so it is deleted while the manager still exists.
    delete window;
    BarManagerOnForm::TearDown();
  }
  TqzBarButtonControl* AddButton(const char* ACaption, TqzBarButtonStyle AStyle) {
    return AddButtonControl(form, menu, window, ACaption, AStyle, canvas.get());
  }
  // A menu of the skinned look with one button, open at (100, 100).
  TqzBarSubMenuControl* OpenMenu(const char* ACaption) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(ACaption);
    menu->GetItemLinks()->AddLinkForItem(item);
    // The popup shares the item links of the fixture's sub-item, and a test changes the menu
    // through that sub-item. The caller dismisses the popup.
    auto* popup = new TqzBarSubMenuControl(manager);
    popup->SetOwnPainter(&painter);
    popup->SetItemLinks(menu->GetItemLinks());
    popup->Popup(TPoint(100, 100));
    return popup;
  }
  // A toolbar with one button docked at the top of the form.
  TqzBarControl* AddToolbar(const char* ACaption) {
    TqzBar* bar = manager->GetBars()->AddBar();
    bar->SetCaption(ACaption);
    bar->GetItemLinks()->AddLinkForItem(new TqzBarButton(form));
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    return bar->GetBarControl();
  }

  // The skin is declared before the painter that points to it, so it is built first and destroyed
  // last.
  TRecordingSkin skin;
  TTestSkinnedPainter painter{&skin};
  TqzBarSubItem* menu = nullptr;
  TTestBarControl* window = nullptr;
  TBitmap bitmap;
  std::unique_ptr<TkvCanvas> canvas;
};

TEST(SkinStates, FlagsGiveStateCodesByRule) {
  // The hot part counts before the selection: state 2 when it is the part asked about, 3 when it
  // is another one. In "other part hot" the item is not even selected, yet part 0 gets 3 because
  // part 1 is hot. The button state adds 4 for pressed, 5 for open, 6 for down and 7 for down and
  // lit. While customizing, press and heat are ignored, but down and open still show.
  struct Case {
    const char* name;
    bool selectable, selected, enabled, customizing, pressed, down, open, keyboard, dropDown, button;
    Integer hot, part, generic, buttonState;
  } cases[] = {
      {"idle", true, false, true, false, false, false, false, false, false, true, -1, 0, 0, 0},
      {"disabled", true, false, false, false, false, false, false, false, false, true, -1, 0, 1, 1},
      {"hot part", true, true, true, false, false, false, false, false, false, true, 0, 0, 2, 2},
      {"other part hot", true, false, true, false, false, false, false, false, true, true, 1, 0, 3, 3},
      {"disabled selected", true, true, false, false, false, false, false, false, false, true, -1, 0, 8, 8},
      {"pressed", true, true, true, false, true, false, false, false, false, true, 0, 0, 2, 4},
      {"down", true, false, true, false, false, true, false, false, false, true, -1, 0, 0, 6},
      {"down and hot", true, true, true, false, false, true, false, false, false, true, 0, 0, 2, 7},
      {"down by keyboard", true, true, true, false, false, true, false, true, false, true, -1, 0, 3, 7},
      {"down and open", true, true, true, false, false, true, true, false, true, true, -1, 0, 3, 3},
      {"open split", true, true, true, false, false, false, true, false, true, true, -1, 0, 3, 3},
      {"open sub-item", true, true, true, false, false, false, true, false, true, false, -1, 0, 3, 5},
      {"open arrow part", true, true, true, false, false, false, true, false, true, true, -1, 1, 3, 5},
      {"down arrow part", true, false, true, false, false, true, false, false, true, true, -1, 1, 0, 6},
      {"customizing down", true, false, true, true, false, true, false, false, false, true, -1, 0, 0, 6},
      {"customizing open", true, false, true, true, false, false, true, false, false, true, -1, 0, 0, 5},
      {"customizing", true, true, true, true, false, false, false, false, false, true, 0, 0, 2, 0},
      {"other part index", true, true, true, false, false, false, false, false, false, true, -1, 2, 3, 0},
  };
  for (const Case& c : cases) {
    // No control stands behind these parameters, so both functions have to work from the flags
    // alone.
    TqzBarButtonLikeControlDrawParams params(nullptr);
    params.SelectableLook = c.selectable;
    params.SelectedLook = c.selected;
    params.EnabledLook = c.enabled;
    params.CustomizingLook = c.customizing;
    params.PressedLook = c.pressed;
    params.DownLook = c.down;
    params.DropDownOpen = c.open;
    params.KeyboardSelection = c.keyboard;
    params.HasDropDownPart = c.dropDown;
    params.ButtonLook = c.button;
    params.HotPartIndex = c.hot;
    // The two functions get the same flags. They part ways in the "down" case, where the generic
    // state is 0 and the button state 6.
    EXPECT_EQ(SkinGenericState(&params, c.part), c.generic) << c.name;
    EXPECT_EQ(SkinButtonState(&params, c.part), c.buttonState) << c.name;
  }
}

TEST_F(SkinnedPainter, ButtonSizesComeFromTheFaceOffsetsAndStayEven) {
  // Height is the image plus the offsets above and below, made even: 16 + 3 + 3 = 22, and 16 + 2 +
  // 3 = 21 is raised to 22. A 13-pixel image gets the height of a 16-pixel one, and 20 + 4 + 4
  // gives 28.
  struct Case {
    TRect offsets;
    Integer image, height;
  } cases[] = {{TRect(3, 3, 3, 3), 16, 22}, {TRect(3, 3, 3, 3), 13, 22}, {TRect(3, 2, 3, 3), 16, 22},
               {TRect(3, 4, 3, 4), 20, 28}};
  for (const Case& c : cases) {
    skin.offsets = c.offsets;
    EXPECT_EQ(painter.ButtonHeightFor(c.image), c.height) << c.image;
  }
  // Without a skin source nothing is drawn and the sizes hold no frame.
  TqzBarSkinnedPainter bare(nullptr);
  // With no skin there are no offsets to add, so the height is that of the image.
  EXPECT_EQ(bare.ButtonHeightFor(16), 16);
}

TEST_F(SkinnedPainter, GroupedButtonsDrawTheirEndPiecesAndJoints) {
  // A plain button alone in a group: both end pieces and a face 2 pixels narrower.
  TqzBarButtonControl* plain = AddButton("Cut", bsDefault);
  auto* params = plain->ButtonParams();
  // The place in the group is set by hand: 4 is a button alone in its group, 3 the last one and 0
  // a button outside a group.
  params->GroupPlaceCopy = 4;
  TRect r = plain->GetPartRects()[0];
  skin.calls.clear();
  painter.DrawButtonItem(params, r);
  ASSERT_EQ(skin.Of(qzSkinPartGroupedButton).size(), 1u);
  // The face gives up one pixel at the left and one at the right, where the end pieces stand.
  EXPECT_EQ(skin.Of(qzSkinPartGroupedButton)[0].rect, TRect(r.Left + 1, r.Top, r.Right - 1, r.Bottom));
  EXPECT_EQ(skin.Of(qzSkinPartButtonGroupStart).size(), 1u);
  EXPECT_EQ(skin.Of(qzSkinPartButtonGroupEnd).size(), 1u);
  EXPECT_TRUE(skin.Of(qzSkinPartButtonGroupSeparator).empty());

  // The last small split button: its main part has no group piece; its arrow part has the end
  // piece at the right and the joint across its left edge.
  TqzBarButtonControl* split = AddButton("Paste", bsDropDown);
  params = split->ButtonParams();
  ASSERT_TRUE(params->HasDropDownPart);
  // The part rectangles must be current before they are read; the arrow's rectangle is what the
  // end piece and the joint are measured from.
  split->CalcPartRects();
  params->GroupPlaceCopy = 3;
  ASSERT_EQ(split->GetPartRects().size(), 2u);
  TRect arrow = split->GetPartRects()[1];
  skin.calls.clear();
  painter.DrawButtonItem(params, split->GetItemRect());
  // Two faces, one for the main part and one for the arrow part.
  EXPECT_EQ(skin.Of(qzSkinPartGroupedButton).size(), 2u);
  ASSERT_EQ(skin.Of(qzSkinPartButtonGroupEnd).size(), 1u);
  EXPECT_EQ(skin.Of(qzSkinPartButtonGroupEnd)[0].rect, TRect(arrow.Right - 2, arrow.Top, arrow.Right, arrow.Bottom));
  ASSERT_EQ(skin.Of(qzSkinPartButtonGroupSplitJoint).size(), 1u);
  // The joint is 2 pixels wide and straddles the border between the parts, one pixel on either
  // side.
  EXPECT_EQ(skin.Of(qzSkinPartButtonGroupSplitJoint)[0].rect,
            TRect(arrow.Left - 1, arrow.Top, arrow.Left + 1, arrow.Bottom));
  EXPECT_TRUE(skin.Of(qzSkinPartButtonGroupStart).empty());
  EXPECT_TRUE(skin.Of(qzSkinPartButtonGroupSeparator).empty());
  // Outside a group a split button draws its two small parts.
  params->GroupPlaceCopy = 0;
  // The same button with its group place set to 0 must use the split parts, with the drop-down
  // arrow drawn once.
  skin.calls.clear();
  painter.DrawButtonItem(params, split->GetItemRect());
  EXPECT_EQ(skin.Of(qzSkinPartSmallSplitMain).size(), 1u);
  EXPECT_EQ(skin.Of(qzSkinPartSmallSplitArrow).size(), 1u);
  EXPECT_EQ(skin.Of(qzSkinPartDropDownArrow).size(), 1u);
}

TEST_F(SkinnedPainter, MenuArrowsScaleWithTheWindowRatio) {
  window->fixedTextSize = 30;  // ratio 1.5 against the painter's 20
  TqzBarButtonControl* control = AddButton("Recent", bsDropDown);
  // The ratio is worked out here, so this has to follow the change of text size: 30 / 20 = 1.5.
  window->CalcMetrics();
  ASSERT_DOUBLE_EQ(window->GetRatio(), 1.5);
  auto* params = control->ButtonParams();
  params->PaintKind = qzPaintMenu;
  skin.calls.clear();
  painter.DrawButtonArrow(params, TRect(0, 0, 200, 30));
  // The menu paint kind picks the arrow pointing right, as the entry opens a submenu to its side.
  ASSERT_EQ(skin.Of(qzSkinPartArrowRight).size(), 1u);
  TRect arrow = skin.Of(qzSkinPartArrowRight)[0].rect;
  EXPECT_EQ(TSize(arrow.Width(), arrow.Height()), TSize(6, 10));
}

// A split menu entry that is not selected has a line in the skin's split-line colour before its
// arrow part, cut to a 14-pixel band at ratio 1; a selected one has none.
TEST_F(SkinnedPainter, ASplitMenuEntryShowsTheSplitLineUnlessSelected) {
  TqzBarButtonControl* control = AddButton("Recent", bsDropDown);
  auto* params = control->ButtonParams();
  params->PaintKind = qzPaintMenu;
  // The width of 20 fixes the arrow part: in a row 200 wide it begins at x = 180, where the line
  // is expected.
  params->ButtonSize = TSize(20, 7);
  const TColor line = static_cast<TColor>(qzSkinPartMenuSplitLine * 16);
  const TRect row(0, 0, 200, 22);
  for (bool selected : {false, true}) {
    // Painted white again for both passes, or the line of the unselected pass would still be there
    // in the selected one.
    bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 250, 150));
    params->SelectedLook = selected;
    painter.DrawSplitArrow(params, row);
    // The arrow part starts 20 pixels from the right; 22 high at the painter's 20 is 15.4 of line.
    const struct {
      // Rows 3 and 18 are the ends of the line; rows 2 and 19 lie just past them, and x = 181 just
      // beside it. That makes 16 rows, centred in a row 22 high with 3 left over above and below.
      Integer x, y;
      bool on;
    } pixels[] = {{180, 3, true}, {180, 18, true}, {180, 2, false}, {180, 19, false}, {181, 10, false}};
    for (const auto& p : pixels)
      EXPECT_EQ(bitmap.GetCanvas()->GetPixel(p.x, p.y) == line, p.on && !selected) << selected << " " << p.y;
  }
}

// A small button's drop part widens it outside menus, a split one by the text margin as well; the
// separator of a skinned bar is a dark and a light line across its middle.
TEST_F(SkinnedPainter, DropPartsWidenSmallButtonsAndSeparatorsAreTwoLines) {
  TqzBarButtonControl* control = AddButton("Paste", bsDropDown);
  auto* params = control->ButtonParams();
  // The drop part is as wide as this size, 11. A split button adds a text margin of 2, which makes
  // 13; menus and large glyphs add nothing.
  params->ButtonSize = TSize(11, 7);
  params->HasDropDownPart = true;
  const struct {
    Byte kind, glyphs;
    bool split;
    Integer extra;
  } cases[] = {{qzPaintHorizontal, qzGlyphSmall, true, 13},
               {qzPaintHorizontal, qzGlyphSmall, false, 11},
               {qzPaintMenu, qzGlyphSmall, true, 0},
               {qzPaintHorizontal, qzGlyphLarge, true, 0}};
  for (const auto& c : cases) {
    params->PaintKind = c.kind;
    params->GlyphSizeKind = c.glyphs;
    params->ButtonLook = c.split;
    Integer width = 40;
    // The width is passed by reference and the extra is added to it, so the 40 set before must
    // still be part of the result.
    painter.AddButtonExtraWidth(params, width);
    EXPECT_EQ(width, 40 + c.extra) << int(c.kind) << int(c.glyphs) << c.split;
  }
  const TColor dark = static_cast<TColor>(0xAAA6A2), light = static_cast<TColor>(0xEBE8E6);
  HDC DC = canvas->DCHandle();
  // With true the lines run across: in a rectangle 10 high row 4 is dark and row 5 light.
  painter.DrawBarSeparator(window, DC, true, nullptr, TRect(0, 0, 20, 10));
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(5, 4), dark);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(5, 5), light);
  // With false the lines stand upright, and their order is turned round: x = 34 is light and x =
  // 35 dark.
  painter.DrawBarSeparator(window, DC, false, nullptr, TRect(30, 0, 40, 20));
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(34, 5), light);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(35, 5), dark);
}

TEST_F(SkinnedPainter, InPlaceSubItemsTakeTheScaledArrowsAndTheGlyphColumnPart) {
  window->fixedTextSize = 30;  // ratio 1.5 against the painter's 20
  auto* item = new TqzBarInPlaceSubItem(form);
  item->SetCaption("Recent files");
  menu->GetItemLinks()->AddLinkForItem(item);
  window->SetItemLinks(menu->GetItemLinks());
  // The refresh gives the links their controls, so the link is asked for its control after it.
  window->Refresh(true);
  window->CalcMetrics();
  TqzBarItemControl* control = menu->GetItemLinks()->GetLink(0)->GetControl();
  // The parameters are filled from the item first; the lines below then override those the painter
  // should see.
  control->FillDrawParams(true);
  auto* params = dynamic_cast<TqzBarButtonLikeControlDrawParams*>(control->GetDrawParams());
  ASSERT_NE(params, nullptr);
  params->TargetCanvas = canvas.get();
  params->PaintKind = qzPaintMenu;
  params->ButtonSize = TSize(20, 7);
  // The text starts where the arrow-sized column ends, which is the button width of 20 set above.
  EXPECT_EQ(painter.InPlaceSubItemTextStart(params), 20);
  // Collapsed it points right, expanded down; each centred in the arrow part at the right end.
  struct Case {
    // Direction 3 points right and direction 1 down. The same arrow is 6 x 10 in one case and 10 x
    // 6 in the other, as it is turned.
    Integer direction, part;
    TSize size;
  } cases[] = {{3, qzSkinPartArrowRight, TSize(6, 10)}, {1, qzSkinPartArrowDown, TSize(10, 6)}};
  const TRect row(0, 0, 200, 30);
  for (const Case& c : cases) {
    skin.calls.clear();
    painter.DrawInPlaceSubItemArrow(params, c.direction, row);
    ASSERT_EQ(skin.Of(c.part).size(), 1u) << c.direction;
    TRect arrow = skin.Of(c.part)[0].rect;
    EXPECT_EQ(TSize(arrow.Width(), arrow.Height()), c.size) << c.direction;
    // Twice the arrow's centre, which avoids halving: 2 * 200 - 20 = 380, so the centre is at 190,
    // the middle of the part from 180 to 200.
    EXPECT_EQ(arrow.Left + arrow.Right, 2 * row.Right - 20) << c.direction;
  }
  // The face: the glyph column's part, the menu's selection band while selected.
  params->SelectedLook = false;
  skin.calls.clear();
  painter.DrawInPlaceSubItemFace(params, row);
  ASSERT_EQ(skin.calls.size(), 1u);
  EXPECT_EQ(skin.calls[0].part, qzSkinPartMenuGlyphColumn);
  EXPECT_EQ(skin.calls[0].rect, row);
  // Selected, the row takes the ordinary small button face in place of the glyph column's part,
  // not on top of it.
  params->SelectedLook = true;
  params->SelectableLook = true;
  params->EnabledLook = true;
  skin.calls.clear();
  painter.DrawInPlaceSubItemFace(params, row);
  EXPECT_TRUE(skin.Of(qzSkinPartMenuGlyphColumn).empty());
  EXPECT_EQ(skin.Of(qzSkinPartSmallButton).size(), 1u);
}

TEST_F(SkinnedPainter, CheckedMenuItemsShowTheirCheckParts) {
  TqzBarButtonControl* control = AddButton("Bold", bsChecked);
  auto* params = control->ButtonParams();
  params->PaintKind = qzPaintMenu;
  params->DownLook = true;
  struct Case {
    // The first flag says that the item has no picture. Then the check mark itself is drawn; with
    // a picture a frame is drawn for it instead.
    bool absent, enabled;
    Integer part, state;
  } cases[] = {{true, true, qzSkinPartMenuCheckMark, 0}, {false, true, qzSkinPartMenuCheckFrame, 0},
               {true, false, qzSkinPartMenuCheckMark, 1}};
  for (const Case& c : cases) {
    // The state is set on the item and not on the parameters, so the painter must ask the item to
    // arrive at state 1 for a disabled one.
    control->GetItem()->SetEnabled(c.enabled);
    skin.calls.clear();
    painter.PaintItemGlyph(params, canvas->DCHandle(), c.absent, TRect(3, 3, 19, 19), TRect(0, 0, 24, 22));
    ASSERT_EQ(skin.calls.size(), 1u);
    EXPECT_EQ(skin.calls[0].part, c.part);
    EXPECT_EQ(skin.calls[0].state, c.state);
    // A square of the area's smaller side, centred and one pixel in.
    EXPECT_EQ(skin.calls[0].rect, TRect(2, 1, 22, 21));
  }
}

// A glyph goes through the shared glyph drawer: a disabled item's picture is greyed like any other
// look's, an enabled one keeps its colour, and nothing is painted round it.
TEST_F(SkinnedPainter, GlyphsOfDisabledItemsAreGreyed) {
  TqzBarButtonControl* control = AddButton("Cut", bsDefault);
  TBitmap glyph;
  PaintTestGlyph(glyph);
  // A new glyph or state may rebuild the window's controls: the control is asked of its link anew.
  TqzBarItemLink* link = control->GetLink();
  auto* item = static_cast<TqzBarButton*>(control->GetItem());
  item->SetGlyph(&glyph);
  for (bool enabled : {true, false}) {
    item->SetEnabled(enabled);
    control = dynamic_cast<TqzBarButtonControl*>(link->GetControl());
    ASSERT_NE(control, nullptr);
    control->FillDrawParams(true);
    auto* params = control->ButtonParams();
    // Refilled parameters belong to the control just fetched, so canvas and paint kind are set
    // again in each pass.
    params->TargetCanvas = canvas.get();
    params->PaintKind = qzPaintHorizontal;
    // A large button's grey resting look does not reach a skinned face: its glyph keeps its colour.
    params->GrayGlyphLook = enabled;
    // Lime stands out from the glyph's colours, so a face or frame drawn round the picture would
    // show.
    bitmap.GetCanvas()->GetBrush()->SetColor(clLime);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 40, 40));
    painter.PaintItemGlyph(params, canvas->DCHandle(), false, TRect(4, 3, 20, 19), TRect(0, 0, 24, 22));
    // The painter may ignore the flag while drawing, but must hand it back as it was.
    EXPECT_EQ(params->GrayGlyphLook, enabled);
    // This pixel is inside the area but outside the glyph's rectangle; the one checked next is
    // inside the rectangle, in a part of the picture that lets the background through.
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(1, 1), static_cast<TColor>(ColorToRGB(clLime))) << enabled;
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(5, 4), static_cast<TColor>(ColorToRGB(clLime))) << enabled;
    // The middle of the glyph's rectangle (4, 3, 20, 19), where the test picture is navy.
    TColor centre = bitmap.GetCanvas()->GetPixel(12, 11);
    if (enabled)
      EXPECT_EQ(centre, static_cast<TColor>(ColorToRGB(clNavy)));
    else
      EXPECT_NE(centre, static_cast<TColor>(ColorToRGB(clNavy)));
  }
}

// A look-and-feel set up by the skinned look is never native; it takes the skin's name, and a skin
// without a name leaves the manager's own style (no visual styles here).
TEST_F(SkinnedPainter, TheLookAndFeelTakesTheSkinsName) {
  TkvLookAndFeel target(nullptr);
  // Set to true first, so the false expected below must come from the painter.
  target.SetNativeStyle(true);
  manager->SetStyle(bmsFlat);
  painter.SetupLookAndFeel(manager, &target);
  EXPECT_FALSE(target.GetNativeStyle());
  EXPECT_EQ(target.GetSkinName(), String());
  EXPECT_EQ(target.GetKind(), lfUltraFlat);
  // A kind that differs from the flat style's. With a named skin it must still be there at the
  // end, which shows that the kind is then left alone.
  target.SetKind(lfStandard);
  target.SetNativeStyle(true);
  skin.skinName = "Lilac";
  painter.SetupLookAndFeel(manager, &target);
  EXPECT_FALSE(target.GetNativeStyle());
  EXPECT_EQ(target.GetSkinName(), String("Lilac"));
  EXPECT_EQ(target.GetKind(), lfStandard);
}

TEST_F(SkinnedPainter, LargeSplitButtonsShowTheirArrowAfterTheCaption) {
  TqzBarButtonControl* control = AddButton("Paste", bsDropDown);
  auto* params = control->ButtonParams();
  params->GlyphSizeKind = qzGlyphLarge;
  params->PaintKind = qzPaintHorizontal;
  params->HasDropDownPart = true;
  params->ButtonLook = true;
  Integer line = canvas->TextHeightOf("Wg");
  // Exactly two lines high, as the arrow of a large button may need the second line.
  const TRect caption(10, 10, 60, 10 + 2 * line);
  // A caption that fits on one line: the arrow stands centred on the empty second line.
  params->CaptionText = "Paste";
  skin.calls.clear();
  painter.DrawItemCaption(params, caption, DT_SINGLELINE, 1);
  ASSERT_EQ(skin.Of(qzSkinPartDropDownArrow).size(), 1u);
  TRect arrow = skin.Of(qzSkinPartDropDownArrow)[0].rect;
  EXPECT_EQ(TSize(arrow.Width(), arrow.Height()), TSize(5, 4));
  // Sums of left and right compare the centres without rounding; a difference of 1 allows for an
  // odd width.
  EXPECT_LE(std::abs((arrow.Left + arrow.Right) - (caption.Left + caption.Right)), 1);
  EXPECT_GE(arrow.Top, caption.Top + line);
  // A caption that wraps: the arrow follows the text of the second line.
  params->CaptionText = "Paste Special";
  // Wide enough for "Special" and the arrow but not for both words, so the caption must break
  // after "Paste".
  TRect narrow(10, 10, 10 + canvas->TextWidthOf("Special") + 12, 10 + 2 * line);
  skin.calls.clear();
  painter.DrawItemCaption(params, narrow, DT_SINGLELINE, 1);
  ASSERT_EQ(skin.Of(qzSkinPartDropDownArrow).size(), 1u);
  arrow = skin.Of(qzSkinPartDropDownArrow)[0].rect;
  EXPECT_GE(arrow.Top, narrow.Top + line);
  // Placed after the word on the second line, the arrow ends up right of the middle, not centred
  // as before.
  EXPECT_GT(arrow.Left, (narrow.Left + narrow.Right) / 2);
  // The extent holds two rows; the part boundary of a large split button lies above them.
  TRect extent;
  painter.GetCaptionExtent(params, extent);
  EXPECT_EQ(extent.Height(), 2 * line);
  // The painter fills rectangles that already exist, so the vector is made with two entries.
  std::vector<TRect> parts(2, TRect(0, 0, 40, 66));
  painter.CalcButtonPartRects(params, TRect(0, 0, 40, 66), parts);
  EXPECT_EQ(parts[0].Bottom, 66 - (2 * line + 2));
  EXPECT_EQ(parts[1].Top, parts[0].Bottom);
}

// A caption leaves the background under it and hands the DC back drawing text opaque.
TEST_F(SkinnedPainter, CaptionsAreDrawnTransparentAndLeaveTheDCOpaque) {
  TqzBarButtonControl* control = AddButton("Paste", bsDefault);
  auto* params = control->ButtonParams();
  params->CaptionText = "Paste";
  for (Integer kind : {qzGlyphSmall, qzGlyphLarge}) {
    params->GlyphSizeKind = kind;
    bitmap.GetCanvas()->GetBrush()->SetColor(clLime);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 120, 60));
    HDC dc = canvas->DCHandle();
    // A red that is found nowhere else: if the text were drawn opaque, its background would leave
    // red pixels to count.
    SetBkColor(dc, RGB(255, 0, 0));
    // Set to transparent beforehand, so that OPAQUE afterwards must be the painter's doing.
    SetBkMode(dc, TRANSPARENT);
    const TRect caption(10, 10, 110, 10 + 2 * canvas->TextHeightOf("Wg"));
    painter.DrawItemCaption(params, caption, DT_SINGLELINE, 0);
    EXPECT_EQ(GetBkMode(dc), OPAQUE) << kind;
    Integer red = 0, ink = 0;
    for (Integer y = caption.Top; y < caption.Bottom; ++y)
      for (Integer x = caption.Left; x < caption.Right; ++x) {
        TColor pixel = bitmap.GetCanvas()->GetPixel(x, y);
        if (pixel == static_cast<TColor>(RGB(255, 0, 0))) ++red;
        if (pixel != static_cast<TColor>(ColorToRGB(clLime))) ++ink;
      }
    // No red alone would also hold if nothing were drawn, so some pixels must differ from the lime
    // as well.
    EXPECT_EQ(red, 0) << kind;
    EXPECT_GT(ink, 0) << kind;
  }
}

TEST_F(SkinnedPainter, MenuAndItemMetricsAndParts) {
  EXPECT_EQ(painter.ScrollArrowSize(20), 2);
  // The height of a text line plus 9, measured on the canvas so that the test does not depend on
  // the font.
  EXPECT_EQ(painter.MenuItemTextSize(canvas.get()), canvas->TextHeightOf("Wg") + 9);
  EXPECT_EQ(painter.SpinButtonWidth(qzPaintHorizontal, TRect(0, 0, 40, 20)), 17);
  EXPECT_EQ(painter.ComboArrowWidthFor(window, 7), 15);
  TSize arrow;
  painter.GetSpinArrowSize(20, arrow);
  EXPECT_EQ(arrow, TSize(5, 3));
  // A selected split menu item: the main part and the arrow part, hot while its menu is open.
  TqzBarButtonControl* control = AddButton("Recent", bsDropDown);
  // The band is drawn part by part, so the split entry's rectangles have to be worked out first.
  control->CalcPartRects();
  auto* params = control->ButtonParams();
  params->PaintKind = qzPaintMenu;
  params->SelectedLook = true;
  params->SelectableLook = true;
  params->EnabledLook = true;
  params->DropDownOpen = true;
  skin.calls.clear();
  painter.DrawMenuItemBand(params, control->GetItemRect());
  ASSERT_EQ(skin.calls.size(), 2u);
  // Neither part is named as hot; the open drop-down and the selection together light both.
  EXPECT_EQ(skin.calls[0].part, qzSkinPartSmallSplitMain);
  EXPECT_EQ(skin.calls[0].state, qzSkinStateHot);
  EXPECT_EQ(skin.calls[1].part, qzSkinPartSmallSplitArrow);
  EXPECT_EQ(skin.calls[1].state, qzSkinStateHot);
  // Without the selection the band is not drawn at all, even though the menu is still open.
  params->SelectedLook = false;
  skin.calls.clear();
  painter.DrawMenuItemBand(params, control->GetItemRect());
  EXPECT_TRUE(skin.calls.empty());
  // Borders, separators and screen tips are parts of the skin.
  skin.calls.clear();
  painter.DrawDropDownListBorder(canvas->DCHandle(), clNone, TRect(0, 0, 50, 80));
  painter.DrawMenuSeparatorLine(canvas.get(), TRect(0, 0, 50, 3));
  painter.DrawScreenTipBackground(canvas.get(), TRect(0, 0, 120, 60));
  // Three calls, in the order of the three paint calls above.
  ASSERT_EQ(skin.calls.size(), 3u);
  EXPECT_EQ(skin.calls[0].part, qzSkinPartMenuBorder);
  EXPECT_EQ(skin.calls[1].part, qzSkinPartMenuSeparator);
  EXPECT_EQ(skin.calls[2].part, qzSkinPartScreenTip);
  bitmap.GetCanvas()->GetBrush()->SetColor(clBtnFace);
  bitmap.GetCanvas()->FillRect(TRect(0, 0, 60, 60));
  painter.DrawScreenTipFooterLine(canvas.get(), TRect(0, 10, 60, 13));
  // The first row has the skin's footer line colour and the second is white; the button-face
  // background laid down before makes both visible.
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(5, 10), static_cast<TColor>(qzSkinPartScreenTipFooterLine * 16));
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(5, 11), static_cast<TColor>(0xFFFFFF));
}

TEST_F(SkinnedPainter, StaticItemsAndCaptionedSeparatorsTakeTheSkinsColours) {
  auto* label = new TqzBarStatic(form);
  label->SetCaption("Files");
  menu->GetItemLinks()->AddLinkForItem(label);
  window->SetItemLinks(menu->GetItemLinks());
  // The label's control exists after this refresh, so the link is asked for it below.
  window->Refresh(true);
  TqzBarItemControl* control = menu->GetItemLinks()->GetLink(0)->GetControl();
  control->FillDrawParams(true);
  auto* params = dynamic_cast<TqzBarStaticLikeControlDrawParams*>(control->GetDrawParams());
  ASSERT_NE(params, nullptr);
  params->TargetCanvas = canvas.get();
  TCanvas* pixels = bitmap.GetCanvas();
  const TColor border = static_cast<TColor>(qzSkinPartEditBorder * 16);
  // No border draws nothing and keeps the rectangle; any other draws the skin's frame inside it.
  struct Case {
    // The rectangle after the call is compared as well, because a drawn border shrinks it by one
    // pixel on each side: (10, 10, 60, 30) becomes (11, 11, 59, 29).
    TqzBarStaticBorderStyle style;
    TRect after;
    TColor corner;
  } cases[] = {{sbsNone, TRect(10, 10, 60, 30), clWhite},
               {sbsLowered, TRect(11, 11, 59, 29), border},
               {sbsBump, TRect(11, 11, 59, 29), border}};
  for (const Case& c : cases) {
    pixels->GetBrush()->SetColor(clWhite);
    pixels->FillRect(TRect(0, 0, 100, 40));
    params->BorderStyle = c.style;
    TRect r(10, 10, 60, 30);
    painter.DrawStaticBorder(params, r);
    EXPECT_EQ(r, c.after) << c.style;
    EXPECT_EQ(pixels->GetPixel(10, 10), c.corner) << c.style;
    EXPECT_EQ(pixels->GetPixel(59, 29), c.corner) << c.style;
    // The pixel just inside the corner must stay white, so the frame is one pixel thick and leaves
    // the inside unfilled.
    EXPECT_EQ(pixels->GetPixel(11, 11), clWhite) << c.style;
  }
  EXPECT_FALSE(painter.IsStaticSelected(params));
  // A captioned separator: the band in the separator colour, the caption after the left margin.
  const TColor band = static_cast<TColor>(qzSkinPartSeparatorBackground * 16);
  // Text alone, so no picture shifts the caption to the right.
  params->ContentParts = qzContentText;
  params->EnabledLook = true;
  params->Alignment = taLeftJustify;
  const TRect row(0, 40, 120, 60);
  painter.DrawSeparatorCaption(params, row);
  TRect margins;
  painter.GetSeparatorMargins(params, margins);
  // Looks for the leftmost pixel that is not the band's colour. If no text is drawn it stays at
  // 120, and the comparison with the margin fails.
  Integer textLeft = row.Right;
  for (Integer y = row.Top; y < row.Bottom; ++y)
    for (Integer x = row.Left; x < row.Right; ++x)
      if (pixels->GetPixel(x, y) != band) textLeft = std::min(textLeft, x);
  EXPECT_EQ(pixels->GetPixel(row.Right - 1, row.Top), band);
  // The first letter may begin a few pixels after the margin, so 4 are allowed, but it may not
  // begin before it.
  EXPECT_LT(textLeft, row.Left + margins.Left + 4);
  EXPECT_GE(textLeft, row.Left + margins.Left);
}

TEST_F(SkinnedPainter, ProgressBarsFillTheSkinsTroughWithItsParts) {
  TqzBarButtonControl* control = AddButton("Busy", bsDefault);
  // The parameters need a control but not one of a progress item, so a plain button lends itself.
  TqzBarProgressControlDrawParams params(control);
  params.TargetCanvas = canvas.get();
  const TRect bounds(0, 0, 100, 12);
  struct Case {
    Integer min, max, position;
    bool smooth;
    // The inset leaves 96 pixels, so half is 48 and a smooth fill ends at 2 + 48 = 50. Chunks are
    // 5 wide and 7 apart: the seventh spans 44 to 49, and an eighth would begin at 51, past the
    // end.
    std::vector<TRect> fills;  // inside the trough's 2-pixel inset: (2, 2, 98, 10)
  } cases[] = {
      {0, 100, 50, true, {TRect(2, 2, 50, 10)}},
      {0, 100, 50, false, {TRect(2, 2, 7, 10), TRect(9, 2, 14, 10), TRect(16, 2, 21, 10), TRect(23, 2, 28, 10),
                           TRect(30, 2, 35, 10), TRect(37, 2, 42, 10), TRect(44, 2, 49, 10)}},
      {0, 100, 0, false, {}},
      {0, 100, 100, true, {TRect(2, 2, 98, 10)}},
      {5, 5, 5, true, {}},  // an empty range draws the trough only
  };
  for (const Case& c : cases) {
    params.Min = c.min;
    params.Max = c.max;
    params.Position = c.position;
    params.Smooth = c.smooth;
    skin.calls.clear();
    painter.DrawProgressBar(&params, bounds, clHighlight);
    // The trough is drawn in each case, also with nothing to fill and when Min equals Max.
    ASSERT_EQ(skin.Of(qzSkinPartProgressBackground).size(), 1u) << c.position;
    EXPECT_EQ(skin.Of(qzSkinPartProgressBackground)[0].rect, bounds) << c.position;
    std::vector<TRect> fills;
    for (const auto& call : skin.Of(c.smooth ? qzSkinPartProgressSolid : qzSkinPartProgressChunk)) fills.push_back(call.rect);
    EXPECT_EQ(fills, c.fills) << c.position;
    // Smooth and chunked bars use different parts, and the one not asked for must not appear.
    EXPECT_TRUE(skin.Of(c.smooth ? qzSkinPartProgressChunk : qzSkinPartProgressSolid).empty()) << c.position;
  }
}

TEST_F(SkinnedPainter, AToolbarWindowLeavesItsWholeFrameToTheSkin) {
  TqzBarControl* toolbar = AddToolbar("Clipboard");
  ASSERT_NE(toolbar, nullptr);
  TqzBar* bar = toolbar->GetBar();
  toolbar->SetOwnPainter(&painter);
  TRect borders;
  painter.GetBarBorderSizes(bar, dsTop, borders, false);
  // The toolbar's borders are the skin's offsets and nothing besides, so the frame has the room
  // the skin wants.
  EXPECT_EQ(borders, skin.offsets);
  skin.calls.clear();
  toolbar->DrawFrameOn(canvas->DCHandle());
  ASSERT_EQ(skin.Of(qzSkinPartToolbar).size(), 1u);
  // One part covers the whole window, with no separate calls for its edges.
  EXPECT_EQ(skin.Of(qzSkinPartToolbar)[0].rect, TRect(0, 0, toolbar->GetWidth(), toolbar->GetHeight()));
  ASSERT_EQ(skin.captions.size(), 1u);
  EXPECT_EQ(skin.captions[0], "Clipboard");
  // The caption is drawn in the rectangle the skin itself answered, 15 high at the top of the
  // window.
  EXPECT_EQ(skin.captionRect, TRect(0, 0, toolbar->GetWidth(), 15));
  // The painter belongs to the fixture, so the toolbar lets go of it while both exist.
  toolbar->SetOwnPainter(nullptr);
}

TEST_F(SkinnedPainter, AToolbarsBackgroundIsItsSkinPartClippedToTheAskedRectangle) {
  TqzBarControl* toolbar = AddToolbar("Clipboard");
  ASSERT_NE(toolbar, nullptr);
  toolbar->SetOwnPainter(&painter);
  TPoint offset;
  toolbar->ClientOffset(offset);
  // The distance from the window's corner to its client area. If it were zero the two cases below
  // would be the same and prove nothing.
  ASSERT_NE(offset, TPoint(0, 0));
  const TRect whole(0, 0, toolbar->GetWidth(), toolbar->GetHeight());
  HDC DC = canvas->DCHandle();
  TqzBarCanvas* shared = BarCanvasInstance();
  // The shared canvas stacks its paint states; an equal count at the end shows that what was saved
  // was also restored.
  const Integer sharedStates = shared->PaintStateCount();
  // The same client rectangle through a client DC and through a whole-window DC: the window's part
  // lands at the window's corner either way, clipped to the rectangle.
  const TRect client(4, 2, 24, 12);
  TRect inWindow = client;
  // The same area counted from the window's corner, which is how the skin part is laid out.
  OffsetRect(&inWindow, offset.X, offset.Y);
  struct Case {
    const char* name;
    TRect clipRect;
    // For a client DC the origin is moved by the offset, so a part drawn from (0, 0) starts above
    // and left of the client area. The clip is read in logical units, so the client rectangle is
    // reported moved by the same offset, and both cases expect inWindow.
    TPoint origin;
    TRect clip;
  } cases[] = {{"client DC", client, offset, inWindow}, {"window DC", inWindow, TPoint(0, 0), inWindow}};
  for (const Case& c : cases) {
    skin.calls.clear();
    painter.FillToolbarBackground(toolbar, DC, clNone, nullptr, client, c.clipRect);
    ASSERT_EQ(skin.calls.size(), 1u) << c.name;
    EXPECT_EQ(skin.calls[0].part, qzSkinPartToolbar) << c.name;
    // The skin gets the full window rectangle even for a small area, so that the pattern fits
    // together across separate fills; the clip does the limiting.
    EXPECT_EQ(skin.calls[0].rect, whole) << c.name;
    EXPECT_EQ(skin.calls[0].origin, c.origin) << c.name;
    EXPECT_EQ(skin.calls[0].clip, c.clip) << c.name;
    // The DC and the shared canvas are as they were.
    POINT origin{};
    GetWindowOrgEx(DC, &origin);
    RECT box{};
    GetClipBox(DC, &box);
    EXPECT_EQ(TPoint(origin.X, origin.Y), TPoint(0, 0)) << c.name;
    EXPECT_EQ(TRect(box), TRect(0, 0, 250, 150)) << c.name;
    EXPECT_EQ(shared->PaintStateCount(), sharedStates) << c.name;
  }
  // A skin that fails leaves them as they were too.
  skin.failDrawing = true;
  // The exception must reach the caller, with origin, clip and saved states put back on the way
  // out.
  EXPECT_THROW(painter.FillToolbarBackground(toolbar, DC, clNone, nullptr, client, inWindow), Exception);
  skin.failDrawing = false;
  POINT origin{};
  GetWindowOrgEx(DC, &origin);
  RECT box{};
  GetClipBox(DC, &box);
  EXPECT_EQ(TPoint(origin.X, origin.Y), TPoint(0, 0));
  EXPECT_EQ(TRect(box), TRect(0, 0, 250, 150));
  EXPECT_EQ(shared->PaintStateCount(), sharedStates);
  // Where a dock site would show through, the window's part stands in the view state.
  toolbar->SetViewState(1);
  skin.calls.clear();
  painter.FillFromDockSite(toolbar, DC, clNone, nullptr, client, inWindow);
  ASSERT_EQ(skin.calls.size(), 1u);
  EXPECT_EQ(skin.calls[0].part, qzSkinPartToolbar);
  // Here the part is drawn into the asked rectangle itself and not over the whole window, with
  // view state 1 giving the hot state.
  EXPECT_EQ(skin.calls[0].rect, inWindow);
  EXPECT_EQ(skin.calls[0].state, qzSkinStateHot);
  toolbar->SetOwnPainter(nullptr);
}

TEST_F(SkinnedPainter, TheMarkIsItsSkinPartInTheMarkState) {
  TqzBarControl* toolbar = AddToolbar("Clipboard");
  ASSERT_NE(toolbar, nullptr);
  const TRect mark(200, 0, 213, 24);
  struct Case {
    // Mark states 0, 1 and 2 become normal, hot and pressed. A toolbar that hides links takes the
    // truncated part instead.
    Byte markState;
    bool linksHidden;
    Integer part, state;
  } cases[] = {{0, false, qzSkinPartMark, qzSkinStateNormal},
               {1, false, qzSkinPartMark, qzSkinStateHot},
               {2, false, qzSkinPartMark, qzSkinStatePressed},
               {0, true, qzSkinPartMarkTruncated, qzSkinStateNormal}};
  for (const Case& c : cases) {
    // The mark state goes to the test window and the hidden links to the toolbar; the last case is
    // drawn with the toolbar.
    window->SetMarkState(c.markState);
    toolbar->SetLinksHidden(c.linksHidden);
    skin.calls.clear();
    // The test window is no toolbar: it never hides links behind its mark.
    painter.DrawMarkGlyphs(c.linksHidden ? static_cast<TCustomqzBarControl*>(toolbar) : window, canvas->DCHandle(),
                           mark);
    ASSERT_EQ(skin.calls.size(), 1u) << int(c.markState) << c.linksHidden;
    EXPECT_EQ(skin.calls[0].part, c.part) << int(c.markState) << c.linksHidden;
    // The part fills the whole mark, with no margin taken off.
    EXPECT_EQ(skin.calls[0].rect, mark);
    EXPECT_EQ(skin.calls[0].state, c.state) << int(c.markState) << c.linksHidden;
  }
  toolbar->SetLinksHidden(false);
}

TEST_F(SkinnedPainter, HintsStayClearOfTheItemTheyBelongTo) {
  TqzBarSubMenuControl* popup = OpenMenu("Open");
  TRect work;
  WorkAreaAtPoint(TPoint(100, 100), work);
  // The entry is in client coordinates and the hint in screen ones, so the menu's corner is added
  // in the expected values.
  const TPoint corner = popup->ClientToScreen(TPoint(0, 0));
  const TRect entry(0, 10, 80, 30);
  TPoint pos;
  // In a menu the hint goes 20 pixels below the entry, whatever the cursor, ...
  painter.PlaceHint(popup, entry, TPoint(corner.X + 5, corner.Y + 12), 40, pos);
  // The entry ends at 30, so the hint's top is 30 + 20 below the corner. Its x follows the cursor.
  EXPECT_EQ(pos, TPoint(corner.X + 5, corner.Y + 30 + 20));
  // ... or 20 pixels above it when the work area ends first.
  Integer tall = work.Bottom - (corner.Y + 30 + 20) + 1;
  painter.PlaceHint(popup, entry, TPoint(corner.X + 5, corner.Y + 12), tall, pos);
  // Counted up from the entry's top at 10: the gap of 20 and then the hint's own height.
  EXPECT_EQ(pos, TPoint(corner.X + 5, corner.Y + 10 - tall - 20));
  popup->Dismiss();
  // A toolbar keeps the hint below the cursor while it fits.
  painter.PlaceHint(window, entry, TPoint(60, 60), 40, pos);
  // Measured from the cursor and not from the entry: 60 + 20 = 80.
  EXPECT_EQ(pos, TPoint(60, 80));
}

TEST_F(SkinnedPainter, CaptionColoursComeFromTheSkin) {
  TqzBarButtonControl* control = AddButton("Open", bsDefault);
  auto* params = control->ButtonParams();
  params->EnabledLook = true;
  params->SelectableLook = true;
  params->SelectedLook = false;
  // No hot part and no selection, so the colour asked for is that of the normal state, 0.
  params->HotPartIndex = -1;
  EXPECT_EQ(painter.ItemTextColor(control, false, false), static_cast<TColor>(qzSkinPartToolbarText * 16));
  params->PaintKind = qzPaintMenu;
  params->EnabledLook = false;
  TColor text, shadow;
  painter.DisabledCaptionColors(control, false, false, shadow, text);
  // The 1 added is the disabled state; in a menu the menu text part is asked, not the toolbar's.
  EXPECT_EQ(text, static_cast<TColor>(qzSkinPartMenuText * 16 + 1));
  // Text and shadow in one colour, so a disabled caption has no lighter edge.
  EXPECT_EQ(shadow, text);
}

TEST_F(SkinnedPainter, MenusTakeTheirColumnsBorderAndSeparatorsFromTheSkin) {
  TqzBarSubMenuControl* popup = OpenMenu("Open");
  HDC DC = canvas->DCHandle();
  TRect client = popup->GetClientRect();
  Integer start = painter.MenuTextStart(popup);
  // The two 2s cancel, so the column is as wide as the icon area, and the strip of 2 pixels
  // follows it.
  EXPECT_EQ(start, 2 + popup->GetIconAreaSizeValue() - 2);
  skin.calls.clear();
  painter.FillMenuBackground(popup, DC, clNone, nullptr, client);
  // Column, strip and content meet without a gap: the first ends at start, the second at start +
  // 2, and the third goes on to the right edge.
  ASSERT_EQ(skin.calls.size(), 3u);
  EXPECT_EQ(skin.calls[0].part, 380);
  EXPECT_EQ(skin.calls[0].rect, TRect(0, 0, start, client.Bottom));
  EXPECT_EQ(skin.calls[1].part, 410);
  EXPECT_EQ(skin.calls[1].rect, TRect(start, 0, start + 2, client.Bottom));
  EXPECT_EQ(skin.calls[2].part, 390);
  EXPECT_EQ(skin.calls[2].rect, TRect(start + 2, 0, client.Right, client.Bottom));
  // Large items: one content part for the column and its strip as well.
  menu->GetItemLinks()->GetItemOptions()->SetSize(misLarge);
  skin.calls.clear();
  painter.FillMenuBackground(popup, DC, clNone, nullptr, client);
  // Still three calls, but with the same part, so the menu looks like one surface.
  ASSERT_EQ(skin.calls.size(), 3u);
  for (const auto& call : skin.calls) EXPECT_EQ(call.part, 390);
  menu->GetItemLinks()->GetItemOptions()->SetSize(misNormal);

  skin.calls.clear();
  painter.DrawMenuBorder(popup, DC, TRect(0, 0, 80, 40));
  ASSERT_EQ(skin.Of(450).size(), 1u);
  EXPECT_EQ(skin.Of(450)[0].rect, TRect(0, 0, 80, 40));
  skin.calls.clear();
  painter.DrawMenuSeparatorItem(popup, popup->GetItemLinks()->GetLink(0)->GetControl(), TRect(0, 20, 80, 23),
                                canvas.get());
  ASSERT_EQ(skin.Of(400).size(), 1u);
  // The line begins 7 pixels after the text indent and sits at the bottom of its row, as high as
  // the painter's separator line, whatever the row's height.
  EXPECT_EQ(skin.Of(400)[0].rect, TRect(painter.MenuTextIndent(popup) + 7, 23 - painter.SeparatorLineHeight(), 80, 23));
  popup->Dismiss();
}

// A separator's rectangle starts after the menu's side band, as its row does: the band moves the
// line with the row and no further.
TEST_F(SkinnedPainter, ASideBandMovesTheSeparatorLineWithItsRow) {
  TqzBarSubMenuControl* popup = OpenMenu("Open");
  TqzBarItemControl* control = popup->GetItemLinks()->GetLink(0)->GetControl();
  Integer offset[2] = {0, 0};
  for (Integer side : {0, 1}) {
    // The band is set on the sub-item, and the open popup is checked to have taken it before the
    // row is worked out.
    menu->SetBarSize(side ? 24 : 0);
    ASSERT_EQ(popup->GetBarSize(), side ? 24 : 0);
    // The row begins 2 pixels in plus the band, so at 2 without a band and at 26 with one.
    TRect row(2 + popup->GetBarSize(), 20, 120, 23);
    skin.calls.clear();
    painter.DrawMenuSeparatorItem(popup, control, row, canvas.get());
    ASSERT_EQ(skin.Of(400).size(), 1u);
    // Measured from the row and not from the menu's edge, so a band counted twice would show as a
    // difference.
    offset[side] = skin.Of(400)[0].rect.Left - row.Left;
  }
  EXPECT_EQ(offset[1], offset[0]);
  popup->Dismiss();
}

// A menu window of the skinned look has rounded corners: its window region is the painter's outline
// of its whole window, and so has a popup toolbar (the quick control of a toolbar's mark). A docked
// toolbar keeps its plain rectangle.
TEST_F(SkinnedPainter, APopupWindowTakesTheOutlineOfItsLook) {
  TqzBarSubMenuControl* popup = OpenMenu("Open");
  ASSERT_TRUE(popup->HandleAllocated());
  RECT box{};
  // The call returns ERROR when a window has no region, so this already tells a shaped window from
  // a plain one.
  ASSERT_NE(GetWindowRgnBox(popup->GetHandle(), &box), ERROR);
  EXPECT_EQ(TRect(box.Left, box.Top, box.Right, box.Bottom),
            TRect(0, 0, popup->GetWidth() + 1, popup->GetHeight() + 1));
  // Sized again, the outline follows.
  popup->SetBounds(popup->GetLeft(), popup->GetTop(), popup->GetWidth() + 20, popup->GetHeight());
  ASSERT_NE(GetWindowRgnBox(popup->GetHandle(), &box), ERROR);
  // The box follows the new width, so the region is built anew on sizing and not kept from the
  // popup.
  EXPECT_EQ(box.Right, popup->GetWidth() + 1);
  popup->Dismiss();
  TqzBarControl* toolbar = AddToolbar("Clipboard");
  ASSERT_NE(toolbar, nullptr);
  toolbar->SetOwnPainter(&painter);
  // The docked toolbar is resized with the skinned painter in place, giving it the same occasion
  // to take an outline as the menu had.
  toolbar->SetBounds(toolbar->GetLeft(), toolbar->GetTop(), toolbar->GetWidth() + 10, toolbar->GetHeight());
  EXPECT_EQ(GetWindowRgnBox(toolbar->GetHandle(), &box), ERROR);
  TqzBarControl* quick = DesignControllerInstance()->ShowQuickControl(toolbar, TRect(100, 100, 110, 120));
  ASSERT_TRUE(quick->HandleAllocated());
  ASSERT_GT(quick->GetWidth(), 0);
  ASSERT_NE(GetWindowRgnBox(quick->GetHandle(), &box), ERROR);
  EXPECT_EQ(TRect(box.Left, box.Top, box.Right, box.Bottom),
            TRect(0, 0, quick->GetWidth() + 1, quick->GetHeight() + 1));
  // The caller deletes the quick control, and does so before the toolbar gives up the painter.
  delete quick;
  toolbar->SetOwnPainter(nullptr);
}

TEST_F(SkinnedPainter, AFailingSkinLeavesTheClipRegionAndOriginAsTheyWere) {
  TqzBarSubMenuControl* popup = OpenMenu("Open");
  HDC DC = canvas->DCHandle();
  const TRect clip(5, 5, 200, 100);
  // A clip narrower than the bitmap, so that a painter which resets the clip instead of restoring
  // it would be noticed.
  IntersectClipRect(DC, clip.Left, clip.Top, clip.Right, clip.Bottom);
  struct Case {
    const char* name;
    // The paint call is held as a function, so that one loop can run unlike painter methods
    // through the same checks.
    std::function<void()> paint;
  } cases[] = {
      {"menu border", [&] { painter.DrawMenuBorder(popup, DC, TRect(0, 0, 80, 40)); }},
      {"application menu frame", [&] { painter.DrawAppMenuFrame(popup, DC, TRect(0, 0, 80, 40)); }},
      {"application menu pane", [&] { painter.FillAppMenuPane(popup, DC, clNone, nullptr, TRect(0, 0, 80, 40)); }},
      {"scroll button", [&] { painter.DrawScrollButtonExtra(popup, canvas.get(), true); }},
      {"bar background", [&] { painter.DrawBarBackground(window, canvas.get()); }},
  };
  skin.failDrawing = true;
  for (const Case& c : cases) {
    EXPECT_THROW(c.paint(), Exception) << c.name;
    POINT origin{};
    GetWindowOrgEx(DC, &origin);
    RECT box{};
    GetClipBox(DC, &box);
    EXPECT_EQ(TPoint(origin.X, origin.Y), TPoint(0, 0)) << c.name;
    EXPECT_EQ(TRect(box), clip) << c.name;
    // Inside the frames that exclude the middle.
    EXPECT_TRUE(PtVisible(DC, 20, 20)) << c.name;
  }
  skin.failDrawing = false;
  // Removes the clip the test itself set, before the popup goes.
  SelectClipRgn(DC, nullptr);
  popup->Dismiss();
}

TEST_F(SkinnedPainter, ADateComboCalendarHeaderTakesTheSkinsHeaderColour) {
  TqzBar* bar = manager->GetBars()->AddBar();
  auto* combo = new TqzBarDateCombo(form);
  combo->SetWidth(180);
  bar->GetItemLinks()->AddLinkForItem(combo);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  TqzBarControl* toolbar = bar->GetBarControl();
  ASSERT_NE(toolbar, nullptr);
  toolbar->SetOwnPainter(&painter);
  // Lets the bar lay itself out, so that the edit part below has its final place.
  Pump();
  auto* control = dynamic_cast<TqzBarDateComboControl*>(combo->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  TRect edit = control->GetPartRects()[qzEditPart];
  TPoint at = toolbar->ClientToScreen(TPoint((edit.Left + edit.Right) / 2, (edit.Top + edit.Bottom) / 2));
  // The click into the edit part starts in-place editing.
  ScriptClick({at.X, at.Y});
  Pump();
  ASSERT_TRUE(control->GetInPlaceActive());
  // The calendar the combo drops paints with the toolbar's painter, whose skin is this one.
  TqzBarDateNavigator* navigator = combo->GetDatePopup();
  // The calendar is shown directly at a fixed place, so the test does not depend on where the
  // combo would drop it.
  SetWindowPos(navigator->GetHandle(), HWND_TOP, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Pump();
  UpdateAllWindows();
  const TRect header = navigator->HeaderRect();
  HDC DC = GetDC(navigator->GetHandle());
  // Two pixels from the header's left edge and halfway down, to stay clear of its text.
  const COLORREF pixel = GetPixel(DC, header.Left + 2, (header.Top + header.Bottom) / 2);
  ReleaseDC(navigator->GetHandle(), DC);
  EXPECT_EQ(pixel, ColorToRGB(static_cast<TColor>(qzSkinPartDateHeader * 16)));
  ShowWindow(navigator->GetHandle(), SW_HIDE);
  toolbar->SetOwnPainter(nullptr);
}

// A main menu in the skinned look with Edit (four buttons, two used often, so that its menu shows
// the expand mark) and Tools (a detachable sub-item: its menu shows the detach caption).
class SkinnedMenus : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    manager->SetMostRecentItemsPercents(50);
    bar = manager->GetBars()->AddBar();
    bar->SetCaption("Menu");
    edit = Sub("&Edit");
    for (const char* caption : {"Undo", "Cut", "Copy", "Paste"}) Button(caption, edit);
    // Cut and Undo get the use counts that make them the frequent half of four items at 50
    // percent; Copy and Paste are then held back behind the mark.
    for (Integer i : {1, 0}) {
      edit->GetItemLinks()->GetLink(i)->SetUseCount(10);
      edit->GetItemLinks()->GetLink(i)->SetRecentIndex(0);
    }
    tools = Sub("&Tools");
    for (const char* caption : {"Spell", "Count"}) Button(caption, tools);
    TqzBar* detached = manager->GetBars()->AddBar();
    detached->SetCaption("Tools");
    tools->SetDetachable(true);
    // The sub-item refers to the bar by its position in the collection, so the bar must have been
    // added first.
    tools->SetDetachingBar(detached->PositionInCollection());
    bar->SetIsMainMenu(true);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    // Menus take the painter of the bar that opened them.
    bar->GetBarControl()->SetOwnPainter(&painter);
    UpdateAllWindows();
    static_cast<FakeClock&>(CurrentClock()).Advance(2000);
  }
  void TearDown() override {
    // An open menu also paints with this fixture's painter, so it is closed first, and then the
    // bar gives the painter up.
    if (TCustomqzBarControl* head = ActiveBarControl()) head->CloseOnce();
    bar->GetBarControl()->SetOwnPainter(nullptr);
    BarManagerOnForm::TearDown();
  }
  TqzBarSubItem* Sub(const char* ACaption) {
    auto* item = new TqzBarSubItem(form);
    item->SetCaption(ACaption);
    bar->GetItemLinks()->AddLinkForItem(item);
    return item;
  }
  void Button(const char* ACaption, TqzBarSubItem* AParent) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(ACaption);
    AParent->GetItemLinks()->AddLinkForItem(item);
  }
  // Finds the bar's entry by its item and opens it without the mouse. The windows are painted
  // before it returns, so the skin's calls are there to read; null means that no entry shows the
  // item.
  TqzBarSubMenuControl* Open(TqzBarSubItem* AItem) {
    for (Integer i = 0; i < bar->GetItemLinks()->GetCount(); ++i) {
      auto* entry = dynamic_cast<TqzBarSubItemControl*>(bar->GetItemLinks()->GetLink(i)->GetControl());
      if (!entry || entry->GetItem() != AItem) continue;
      entry->OpenSubMenu(true);
      UpdateAllWindows();
      return entry->GetSubMenu();
    }
    return nullptr;
  }

  TRecordingSkin skin;
  TTestSkinnedPainter painter{&skin};
  TqzBar* bar = nullptr;
  TqzBarSubItem* edit = nullptr;
  TqzBarSubItem* tools = nullptr;
};

TEST_F(SkinnedMenus, TheDetachCaptionIsItsSkinPartAndLightsUpUnderTheMouse) {
  skin.calls.clear();
  TqzBarSubMenuControl* menu = Open(tools);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->HasDetachCaption());
  // The base room above the items: the caption and 3 pixels.
  EXPECT_EQ(menu->GetDetachAreaSize(), menu->GetDetachCaptionHeight() + 3);
  TRect caption;
  menu->GetDetachCaptionRect(caption);
  EXPECT_EQ(caption.Height(), menu->GetDetachCaptionHeight());
  ASSERT_FALSE(skin.Of(qzSkinPartMenuDetachCaption).empty());
  // Opening may paint the caption more than once, so the last call is the one that counts.
  EXPECT_EQ(skin.Of(qzSkinPartMenuDetachCaption).back().rect, caption);
  EXPECT_EQ(skin.Of(qzSkinPartMenuDetachCaption).back().state, 0);
  // Drawn after the border, which is not drawn over it.
  ASSERT_FALSE(skin.Of(qzSkinPartMenuBorder).empty());
  skin.calls.clear();
  // Changing the flag repaints the caption at once: the call is expected without updating the
  // windows first.
  menu->SetDetachCaptionHot(true);
  ASSERT_EQ(skin.Of(qzSkinPartMenuDetachCaption).size(), 1u);
  EXPECT_EQ(skin.Of(qzSkinPartMenuDetachCaption)[0].rect, caption);
  EXPECT_EQ(skin.Of(qzSkinPartMenuDetachCaption)[0].state, qzSkinStateHot);
  // A menu of a sub-item that is not detachable has none.
  menu->CloseOnce();
  // Being detachable is read when a menu opens, so the open one is closed first and a new one is
  // opened.
  tools->SetDetachable(false);
  skin.calls.clear();
  menu = Open(tools);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->HasDetachCaption());
  EXPECT_TRUE(skin.Of(qzSkinPartMenuDetachCaption).empty());
}

TEST_F(SkinnedMenus, TheExpandMarkShowsTheSkinsChevronsAndItsHotFace) {
  skin.calls.clear();
  TqzBarSubMenuControl* menu = Open(edit);
  ASSERT_NE(menu, nullptr);
  // Shows that two of the four buttons are held back; without a mark the rest of the test would
  // have nothing to look at.
  ASSERT_TRUE(menu->ShowsMark());
  TRect mark;
  menu->MarkRect(mark);
  // The chevrons: a square of the mark's height less 2, centred in it; no hot face while cold.
  Integer side = mark.Height() - 2;
  TRect square(mark.Left + (mark.Width() - side) / 2, mark.Top + 1, mark.Left + (mark.Width() - side) / 2 + side,
               mark.Top + 1 + side);
  ASSERT_EQ(skin.Of(qzSkinPartMenuExpandChevrons).size(), 1u);
  EXPECT_EQ(skin.Of(qzSkinPartMenuExpandChevrons)[0].rect, square);
  // Small button faces may belong to other items; what matters is that none covers the mark.
  for (const auto& call : skin.Of(qzSkinPartSmallButton)) {
    EXPECT_NE(call.rect, mark);
  }
  // Hot: the small button face in the hot state over the whole mark, the chevrons over it.
  skin.calls.clear();
  menu->ChangeMarkState(1);
  // The new state is painted here, so the calls are counted after it.
  UpdateAllWindows();
  ASSERT_EQ(skin.Of(qzSkinPartSmallButton).size(), 1u);
  EXPECT_EQ(skin.Of(qzSkinPartSmallButton)[0].rect, mark);
  EXPECT_EQ(skin.Of(qzSkinPartSmallButton)[0].state, qzSkinStateHot);
  ASSERT_EQ(skin.Of(qzSkinPartMenuExpandChevrons).size(), 1u);
  EXPECT_EQ(skin.Of(qzSkinPartMenuExpandChevrons)[0].rect, square);
  // Goes through the calls in drawing order: the chevrons have to come after the face, or it would
  // cover them.
  bool faceFirst = false;
  for (const auto& call : skin.calls) {
    if (call.part == qzSkinPartSmallButton) faceFirst = true;
    if (call.part == qzSkinPartMenuExpandChevrons) {
      EXPECT_TRUE(faceFirst);
    }
  }
}

TEST(SkinStates, EditAndSpinFlagsGiveStateCodesByRule) {
  // Part 0 is the edit box, 3 and 4 buttons. An open list gives the edit box 5 and editing gives
  // it 4, whichever part is hot. For a spin button, pressed needs the part itself to be the
  // pressed one: in "dots pressed" the flag is set but no part is named, so the spin state stays
  // hot, 2. Customizing turns everything to 0.
  struct Case {
    const char* name;
    bool selected, enabled, customizing, pressed, open, active;
    Integer hot, pressedPart, part, edit, spin;
  } cases[] = {
      {"idle", false, true, false, false, false, false, -1, -1, 0, 0, 0},
      {"disabled", false, false, false, false, false, false, -1, -1, 0, 1, 1},
      {"edit part hot", true, true, false, false, false, false, 0, -1, 0, 2, 2},
      {"open list", true, true, false, false, true, false, -1, -1, 0, 5, 0},
      {"editing", true, true, false, false, false, true, -1, -1, 0, 4, 0},
      {"button pressed", true, true, false, true, false, false, 3, 3, 3, 2, 5},
      {"button of an open list", true, true, false, false, true, false, 0, -1, 3, 5, 3},
      {"button while editing", false, true, false, false, false, true, -1, -1, 3, 2, 0},
      {"other part hot", true, true, false, false, false, false, 0, -1, 3, 3, 3},
      {"selected, nothing hot", true, true, false, false, false, false, -1, -1, 4, 3, 0},
      {"caption hot", true, true, false, false, false, false, 2, -1, 4, 3, 0},
      {"dots pressed", true, true, false, true, false, false, 4, -1, 4, 4, 2},
      {"dots of an open list", true, true, false, false, true, false, -1, -1, 4, 2, 0},
      {"customizing", true, true, true, true, true, true, 3, 3, 3, 0, 0},
      {"other part index", true, true, false, false, true, true, 0, -1, 2, 0, 3},
  };
  for (const Case& c : cases) {
    // The spin edit's parameters serve both functions, as they hold the pressed part besides the
    // flags the edit state needs.
    TqzBarSpinEditDrawParams params(nullptr);
    params.SelectableLook = true;
    params.SelectedLook = c.selected;
    params.EnabledLook = c.enabled;
    params.CustomizingLook = c.customizing;
    params.PressedLook = c.pressed;
    params.DropDownOpen = c.open;
    params.InPlaceActiveLook = c.active;
    params.HotPartIndex = c.hot;
    params.PressedPart = c.pressedPart;
    EXPECT_EQ(SkinEditState(&params, c.part), c.edit) << c.name;
    EXPECT_EQ(SkinSpinState(&params, c.part), c.spin) << c.name;
  }
}

// A combo and a spin edit drawn with the recording skin on a white bitmap.
class SkinnedEdits : public SkinnedPainter {
 protected:
  void SetUp() override {
    // The window, menu and canvas of the base fixture must exist before the items are added to
    // them.
    SkinnedPainter::SetUp();
    combo = new TqzBarCombo(form);
    combo->SetWidth(120);
    menu->GetItemLinks()->AddLinkForItem(combo);
    auto* spinItem = new TqzBarSpinEdit(form);
    spinItem->SetWidth(120);
    menu->GetItemLinks()->AddLinkForItem(spinItem);
    window->SetItemLinks(menu->GetItemLinks());
    window->Refresh(true);
    comboControl = dynamic_cast<TqzBarComboControl*>(menu->GetItemLinks()->GetLink(0)->GetControl());
    spin = dynamic_cast<TqzBarSpinEditControl*>(menu->GetItemLinks()->GetLink(1)->GetControl());
    // A failed check here ends the set-up and keeps the test body from running, so the tests may
    // use both controls without asking again.
    ASSERT_NE(comboControl, nullptr);
    ASSERT_NE(spin, nullptr);
    // Part rectangles come first, then the parameters filled from the controls, and last the
    // canvas, which sends the drawing to the bitmap.
    for (TqzBarItemControl* control : {static_cast<TqzBarItemControl*>(comboControl), static_cast<TqzBarItemControl*>(spin)}) {
      control->CalcPartRects();
      control->FillDrawParams(true);
      control->GetDrawParams()->TargetCanvas = canvas.get();
    }
    // Laying the window out may already have drawn through the skin, so the tests start with no
    // calls and a white bitmap.
    Clear();
  }
  void Clear() {
    skin.calls.clear();
    bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 250, 150));
  }
  TColor Pixel(Integer X, Integer Y) { return bitmap.GetCanvas()->GetPixel(X, Y); }
  // The same formula as the skin's GetPartColor, so an expected pixel can be named by part and
  // state.
  static TColor Colour(Integer APart, Integer AState) { return static_cast<TColor>(APart * 16 + AState); }

  TqzBarCombo* combo = nullptr;
  TqzBarComboControl* comboControl = nullptr;
  TqzBarSpinEditControl* spin = nullptr;
};

TEST_F(SkinnedEdits, TheDropButtonIsTheEditButtonFaceFramedOnlyWhenLit) {
  TqzBarItemControlDrawParams* params = comboControl->GetDrawParams();
  const TRect r = comboControl->GetPartRects()[qzComboButtonPart];
  ASSERT_FALSE(IsRectEmpty(&r));
  TRect borders;
  painter.GetEditBorders(params->PaintKind, borders);
  // The button less the edit borders: the place of the face when a frame is drawn, and in both
  // states the area the arrow is centred in.
  const TRect inner(r.Left + borders.Left, r.Top + borders.Top, r.Right - borders.Right, r.Bottom - borders.Bottom);
  // Idle: the face over the whole button, no frame, the arrow centred.
  painter.ComboDrawDropButton(params, r);
  ASSERT_EQ(skin.Of(qzSkinPartEditButton).size(), 1u);
  EXPECT_EQ(skin.Of(qzSkinPartEditButton)[0].rect, r);
  EXPECT_EQ(skin.Of(qzSkinPartEditButton)[0].state, 0);
  ASSERT_EQ(skin.Of(qzSkinPartDropDownArrow).size(), 1u);
  TRect arrow = skin.Of(qzSkinPartDropDownArrow)[0].rect;
  EXPECT_EQ(arrow.Width(), 5);
  // The arrow is 5 wide, so it starts 2 pixels left of the middle.
  EXPECT_EQ(arrow.Left, inner.Left + inner.Width() / 2 - 2);
  EXPECT_EQ(Pixel(r.Left, r.Top), clWhite);
  // Pressed on the button: hot, framed in the button border colour, the face inside the frame.
  Clear();
  // Pressed and hot together still ask for the hot state, as edit buttons have no pressed face of
  // their own.
  params->PressedLook = true;
  params->HotPartIndex = qzComboButtonPart;
  painter.ComboDrawDropButton(params, r);
  ASSERT_EQ(skin.Of(qzSkinPartEditButton).size(), 1u);
  EXPECT_EQ(skin.Of(qzSkinPartEditButton)[0].rect, inner);
  EXPECT_EQ(skin.Of(qzSkinPartEditButton)[0].state, qzSkinStateHot);
  EXPECT_EQ(skin.Of(qzSkinPartDropDownArrow)[0].state, qzSkinStateHot);
  // Two opposite corners show that the frame goes round the whole button.
  EXPECT_EQ(Pixel(r.Left, r.Top), Colour(qzSkinPartEditButtonBorder, qzSkinStateHot));
  EXPECT_EQ(Pixel(r.Right - 1, r.Bottom - 1), Colour(qzSkinPartEditButtonBorder, qzSkinStateHot));
  params->PressedLook = false;
  params->HotPartIndex = qzNoHotPart;
}

TEST_F(SkinnedEdits, EditColoursBorderAndSelectionComeFromTheSkin) {
  auto* params = static_cast<TqzBarEditLikeControlDrawParams*>(comboControl->GetDrawParams());
  EXPECT_EQ(painter.EditAreaColor(params), Colour(qzSkinPartEditBackground, 0));
  params->EnabledLook = false;
  EXPECT_EQ(painter.EditAreaColor(params), Colour(qzSkinPartEditBackground, 1));
  params->EnabledLook = true;
  // The border: one pixel in the edit border colour, none for a control framing its whole item.
  for (bool whole : {false, true}) {
    Clear();
    params->FramesWholeItemLook = whole;
    TRect r(10, 50, 90, 70);
    painter.DrawEditBorder(params, r);
    // The rectangle shrinks by one pixel on each side even when no border is drawn, so the
    // contents stand alike in both cases.
    EXPECT_EQ(r, TRect(11, 51, 89, 69));
    EXPECT_EQ(Pixel(10, 50), whole ? clWhite : Colour(qzSkinPartEditBorder, 0)) << whole;
  }
  params->FramesWholeItemLook = false;
  EXPECT_FALSE(painter.IsEditLabelSelected(params));
  // The selection: the small button face round the edit box, which stays clear, and a line at
  // the edit area's left in the selected line colour.
  TRect area;
  comboControl->GetEditAreaRect(area);
  for (bool enabled : {true, false}) {
    Clear();
    params->EnabledLook = enabled;
    painter.DrawEditSelection(params, comboControl->GetItemRect());
    // Selected without a hot part gives highlighted, and disabled has a highlighted state of its
    // own.
    Integer state = enabled ? qzSkinStateHighlighted : qzSkinStateDisabledHighlighted;
    ASSERT_EQ(skin.Of(qzSkinPartSmallButton).size(), 1u);
    EXPECT_EQ(skin.Of(qzSkinPartSmallButton)[0].state, state);
    // The line starts one row below the top of the area; the top pixel itself stays white.
    EXPECT_EQ(Pixel(area.Left, area.Top + 1), Colour(qzSkinPartEditSelectedLine, state));
    EXPECT_EQ(Pixel(area.Left, area.Top), clWhite);
  }
  params->EnabledLook = true;
}

// The look draws the custom-colour button as an edit button inside the edit box, beside the drop
// button: the edit area keeps the whole item after its caption and holds both.
TEST_F(SkinnedEdits, TheColourButtonStandsInsideTheEditArea) {
  auto* colors = new TqzBarColorCombo(form);
  colors->SetWidth(120);
  colors->SetShowCustomColorButton(true);
  menu->GetItemLinks()->AddLinkForItem(colors);
  // Makes the new item's control. Controls may be rebuilt by it, so this test goes on with the one
  // it fetches next.
  window->Refresh(true);
  auto* control = dynamic_cast<TqzBarColorComboControl*>(colors->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  control->CalcPartRects();
  control->FillDrawParams(true);
  const std::vector<TRect>& parts = control->GetPartRects();
  // Five parts, so the colour button's index is valid below.
  ASSERT_EQ(parts.size(), 5u);
  ASSERT_FALSE(IsRectEmpty(&parts[qzColorButtonPart]));
  TRect area;
  control->GetEditAreaRect(area);
  EXPECT_EQ(area.Right, control->GetItemRect().Right);
  EXPECT_LT(area.Left, parts[qzColorButtonPart].Left);
  EXPECT_GE(area.Right, parts[qzComboButtonPart].Right);
  // The text ends where the colour button begins, so the button takes its room from the text and
  // not from the item's end.
  EXPECT_EQ(parts[qzEditPart].Right, parts[qzColorButtonPart].Left);
}

TEST_F(SkinnedEdits, SpinButtonsGrowTowardEachOtherUnlessLitAndTheAreaIsFramed) {
  const std::vector<TRect>& parts = spin->GetPartRects();
  ASSERT_EQ(parts.size(), 5u);
  const TRect up = parts[qzSpinUpPart], down = parts[qzSpinDownPart];
  ASSERT_FALSE(IsRectEmpty(&up));
  EXPECT_EQ(parts[qzEditPart].Right, up.Left);
  // The two buttons share the line between them, with no gap.
  EXPECT_EQ(up.Bottom, down.Top);
  auto* params = static_cast<TqzBarSpinEditDrawParams*>(spin->GetDrawParams());
  EXPECT_EQ(params->ArrowSize, TSize(5, 3));
  // Neither hot nor pressed: no frame, the face one pixel inside the button grown toward the other.
  painter.DrawSpinButton(params, up, qzSpinUpPart);
  ASSERT_EQ(skin.Of(qzSkinPartEditButton).size(), 1u);
  // The face is inset by one pixel at the left, top and right but runs down to the button's full
  // bottom, toward the lower button.
  EXPECT_EQ(skin.Of(qzSkinPartEditButton)[0].rect, TRect(up.Left + 1, up.Top + 1, up.Right - 1, up.Bottom));
  EXPECT_EQ(skin.Of(qzSkinPartEditButton)[0].state, 0);
  EXPECT_EQ(Pixel(up.Left, up.Top), clWhite);
  // The arrow: the skin's arrow part over the triangle's bounds inside the button.
  ASSERT_EQ(skin.Of(qzSkinPartArrow).size(), 1u);
  TRect arrow = skin.Of(qzSkinPartArrow)[0].rect;
  EXPECT_TRUE(arrow.Left >= up.Left && arrow.Right <= up.Right && arrow.Top >= up.Top && arrow.Bottom <= up.Bottom);
  // Hot: its own size and a frame in the button border colour.
  Clear();
  params->HotPartIndex = qzSpinDownPart;
  painter.DrawSpinButton(params, down, qzSpinDownPart);
  ASSERT_EQ(skin.Of(qzSkinPartEditButton).size(), 1u);
  // When lit, the face is inset on all four sides, as the frame needs its pixel at the bottom too.
  EXPECT_EQ(skin.Of(qzSkinPartEditButton)[0].rect, TRect(down.Left + 1, down.Top + 1, down.Right - 1, down.Bottom - 1));
  EXPECT_EQ(skin.Of(qzSkinPartEditButton)[0].state, qzSkinStateHot);
  EXPECT_EQ(Pixel(down.Left, down.Top), Colour(qzSkinPartEditButtonBorder, qzSkinStateHot));
  // The area round the buttons: the highlighted button border colour while a part is hot, else
  // the edit background colour.
  struct Case {
    // A hot part anywhere in the control lights the frame, the edit part as well as a button;
    // without one the frame blends into the background, in state 0 or, disabled, 1.
    Integer hot;
    bool enabled;
    TColor frame;
  } cases[] = {{qzSpinDownPart, true, Colour(qzSkinPartEditButtonBorder, 3)},
               {qzEditPart, true, Colour(qzSkinPartEditButtonBorder, 3)},
               {qzNoHotPart, true, Colour(qzSkinPartEditBackground, 0)},
               {qzNoHotPart, false, Colour(qzSkinPartEditBackground, 1)}};
  for (const Case& c : cases) {
    Clear();
    params->HotPartIndex = c.hot;
    params->EnabledLook = c.enabled;
    painter.DrawSpinEditArea(params, TRect(20, 60, 40, 80));
    EXPECT_EQ(Pixel(20, 60), c.frame) << c.hot;
    // One pixel in, the area is still white: it is framed but not filled.
    EXPECT_EQ(Pixel(21, 61), clWhite) << c.hot;
  }
  params->HotPartIndex = qzNoHotPart;
  params->EnabledLook = true;
}

}  // namespace
