/*
 * Drives the themed bar painter through its drawing and metric calls and checks what reaches the
 * theme or the pixels. The fixture installs a recording theme as the theme provider, so a test
 * clears the recorded calls, draws one thing into an off-screen bitmap and then compares class,
 * part, state and rectangle. Where the painter is expected to draw without the theme, the bitmap
 * is first filled with a telltale colour and single pixels are read back. Dock site and status bar
 * tests look at the background caches of real docked bars instead. A theme local to a test must be
 * swapped out again before it goes out of scope, since the provider is held by pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarControlTestSupport.h"
#include "BarsTestSupport.h"
#include "PainterTestSupport.h"
#include "RecordingTheme.h"
#include "gdi/SysColors.h"
#include "gdi/UxTheme.h"
#include "user/Rects.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarExtItemsCombos.h"
#include "toolkit/bars/qzBarItemControlStatics.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarStandardPainter.h"
#include "toolkit/bars/qzBarFlatPainter.h"
#include "toolkit/bars/qzBarXPPainter.h"
#include "user/Messages.h"

namespace {

// The provider is set before the broadcast, so windows that answer the message already find the
// new theme. A null provider stands for visual styles being off. The object passed in stays with
// the caller and must live until the next switch.
void SwitchXPTheme(ThemeProvider* AProvider) {
  SetThemeProvider(AProvider);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
}

// A bar window that is the main menu.
class TMainMenuBarControl : public TTestBarControl {
  TAVREN_CLASS(TMainMenuBarControl, TTestBarControl)
 public:
  using TTestBarControl::TTestBarControl;
  bool IsMainMenu() override { return mainMenu; }
  // A background picture stands in as lime wherever the window fills its own background.
  void FillBackground(HDC DC, const TRect& R, bool AOffset, TColor AColor, HBRUSH ABrush) override {
    // Without the picture flag the window behaves as its base class does, so only a test that sets
    // the flag sees lime.
    if (!picture) {
      TTestBarControl::FillBackground(DC, R, AOffset, AColor, ABrush);
      return;
    }
    HBRUSH lime = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(DC, &R, lime);
    DeleteObject(lime);
  }
  // Both flags are read at the moment of the call, so a test can flip them after the window has
  // been shown.
  bool mainMenu = false;
  bool picture = false;
};
TAVREN_CLASS_IMPL(TMainMenuBarControl)

class XPPainter : public BarManagerOnForm {
 protected:
  // The theme is in place before the style is chosen and the window is built, so everything
  // created here already starts out themed. The form owns the menu item, while the window is
  // deleted by hand in TearDown.
  void SetUp() override {
    BarManagerOnForm::SetUp();
    SwitchXPTheme(&theme);
    form->SetBounds(0, 0, 300, 200);
    manager->SetStyle(bmsXP);
    menu = new TqzBarSubItem(form);
    window = new TMainMenuBarControl(manager);
    window->SetParent(form);
    window->SetBounds(20, 20, 250, 150);
    window->SetVisible(true);
    form->Show();
    // Pixel checks in the tests have to stay within these 60 by 60 pixels.
    bitmap.SetSize(60, 60);
    // This canvas is made on the bitmap's own canvas, so what a painter draws through it can be
    // read back with the bitmap's GetPixel.
    canvas = std::make_unique<TkvCanvas>(bitmap.GetCanvas());
  }
  // The window goes first, while the manager it was created with still exists. The theme is
  // detached before the base tear-down because it is a member of this fixture and dies soon after.
  // A test that deleted the window itself must have set the pointer to null, which makes the
  // delete here harmless.
  void TearDown() override {
    delete window;
    SwitchXPTheme(nullptr);
    BarManagerOnForm::TearDown();
  }
  TqzBarButtonControl* AddButton(const char* ACaption, TqzBarButtonStyle AStyle) {
    return AddButtonControl(form, menu, window, ACaption, AStyle, canvas.get());
  }
  // A colour combo of AWidth (0: its own) shown in the window; its control.
  TqzBarColorComboControl* AddColorCombo(Integer AWidth = 0) {
    auto* combo = new TqzBarColorCombo(form);
    if (AWidth > 0) combo->SetWidth(AWidth);
    menu->GetItemLinks()->AddLinkForItem(combo);
    window->SetItemLinks(menu->GetItemLinks());
    window->Refresh(true);
    return dynamic_cast<TqzBarColorComboControl*>(menu->GetItemLinks()->GetLink(0)->GetControl());
  }
  // Asked for anew at each use, because the manager's default painter changes class when the theme
  // is switched.
  TqzBarPainter* Painter() { return manager->GetDefaultPainter(); }
  // The one call drawn since the last clear.
  TRecordingTheme::TCall Only() {
    // A wrong count is reported without stopping the test, and an empty call is returned when
    // nothing was drawn, so the caller's own checks fail rather than reading from an empty list.
    // Callers must clear the calls before drawing.
    EXPECT_EQ(theme.calls.size(), 1u);
    return theme.calls.empty() ? TRecordingTheme::TCall{} : theme.calls.back();
  }

  // Declared in the fixture so that it outlives SetUp, the test body and TearDown, through all of
  // which the provider may point at it.
  TRecordingTheme theme;
  TqzBarSubItem* menu = nullptr;
  TMainMenuBarControl* window = nullptr;
  TBitmap bitmap;
  std::unique_ptr<TkvCanvas> canvas;
};

TEST_F(XPPainter, TheManagerPicksTheThemedPainterOnlyWithVisualStyles) {
  EXPECT_EQ(Painter()->ClassType(), TqzBarXPPainter::ClassInfo());
  // The metrics come from the theme.
  EXPECT_EQ(Painter()->SeparatorThickness(), 7);
  EXPECT_EQ(Painter()->ButtonHeightExtra(), 6);
  TRect borders;
  Painter()->GetEditBorders(qzPaintHorizontal, borders);
  EXPECT_EQ(borders, TRect(3, 3, 3, 3));
  // Turning the theme off and on again within one test shows that the choice follows the theme
  // message and is not fixed when the style is set.
  SwitchXPTheme(nullptr);
  EXPECT_EQ(Painter()->ClassType(), TqzBarEnhancedPainter::ClassInfo());
  SwitchXPTheme(&theme);
  EXPECT_EQ(Painter()->ClassType(), TqzBarXPPainter::ClassInfo());
}

TEST_F(XPPainter, ButtonStatesComeFromTheDrawFlags) {
  TqzBarButtonControl* control = AddButton("Open", bsDropDown);
  auto* params = control->ButtonParams();
  params->PaintKind = qzPaintHorizontal;
  // Each row lists the flags and the toolbar part and state they must lead to. Disabled wins over
  // everything: pressed, down and hot together still give state 4. Pressed wins over hot with
  // state 3. An open drop-down looks held down (part 1, state 5) unless the button is split, where
  // the main half moves to part 3 and stays at state 1.
  struct Case {
    const char* name;
    bool enabled, pressed, down, open, hot, split;
    int part, state;
  } cases[] = {
      {"normal", true, false, false, false, false, false, 1, 1},
      {"hot", true, false, false, false, true, false, 1, 2},
      {"pressed", true, true, false, false, true, false, 1, 3},
      {"down", true, false, true, false, false, false, 1, 5},
      {"open without split", true, false, false, true, false, false, 1, 5},
      {"open split", true, false, false, true, false, true, 3, 1},
      {"disabled", false, true, true, false, true, false, 1, 4},
  };
  for (const Case& c : cases) {
    // The enabled state is set on the item here, while the other looks are written straight into
    // the draw parameters.
    control->GetItem()->SetEnabled(c.enabled);
    params->PushedLook = c.pressed;
    params->DownLook = c.down;
    params->DropDownOpen = c.open;
    params->SelectedLook = c.hot;
    // A split button needs both the button look and the drop-down part, so the two flags are
    // driven together.
    params->ButtonLook = c.split;
    params->HasDropDownPart = c.split;
    // Without this the calls of earlier rows would add up and Only would report more than one.
    theme.calls.clear();
    Painter()->DrawImageFrame(params, canvas->DCHandle(), TRect(0, 0, 22, 22), false, true,
                              control->GetBackgroundBrush());
    TRecordingTheme::TCall call = Only();
    EXPECT_EQ(call.themeClass, u"ToolBar") << c.name;
    EXPECT_EQ(call.part, c.part) << c.name;
    EXPECT_EQ(call.state, c.state) << c.name;
  }
}

// A hot menu item shows its picture on a themed hot button; one without picture (the check's
// place) keeps the brush its row is highlighted with.
TEST_F(XPPainter, AHotMenuPictureStandsOnAThemedButton) {
  TqzBarButtonControl* control = AddButton("Open", bsDefault);
  auto* params = control->ButtonParams();
  params->PaintKind = qzPaintMenu;
  params->SelectedLook = true;
  params->DownLook = false;
  params->PushedLook = false;
  // The flag is handed to DrawImageFrame as its fourth argument: with a picture one themed call is
  // expected, without one none at all.
  const struct {
    bool absent;
    size_t calls;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.absent);
    // Lime is laid down first, so the highlight colour read back later can only come from the
    // painter.
    bitmap.GetCanvas()->GetBrush()->SetColor(clLime);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 60, 60));
    theme.calls.clear();
    Painter()->DrawImageFrame(params, canvas->DCHandle(), TRect(0, 0, 22, 22), c.absent, true,
                              SysColorBrushCode(COLOR_HIGHLIGHT));
    ASSERT_EQ(theme.calls.size(), c.calls);
    if (c.calls) {
      // Part 1 in state 2 is the same pair that a hot button on a toolbar gets.
      EXPECT_EQ(theme.calls[0].part, 1);
      EXPECT_EQ(theme.calls[0].state, 2);
    } else {
      EXPECT_EQ(bitmap.GetCanvas()->GetPixel(11, 11), static_cast<TColor>(ColorToRGB(clHighlight)));
    }
  }
}

// The band beside the icon column of a selected menu item is highlighted when the item leaves its
// picture out, though it has one.
TEST_F(XPPainter, ASelectedMenuItemWithoutItsPictureHasItsBandHighlighted) {
  TqzBarButtonControl* control = AddButton("Open", bsDefault);
  // A new picture rebuilds the window's controls: the button's control is asked for again.
  control->GetItem()->GetGlyph()->SetSize(16, 16);
  TqzBarItemLinks* links = menu->GetItemLinks();
  // The button was added last, so its link is the last visible one. The pointer from AddButton is
  // overwritten and must not be used after the picture has changed.
  control = dynamic_cast<TqzBarButtonControl*>(links->GetVisibleLink(links->GetVisibleLinkCount() - 1)->GetControl());
  ASSERT_NE(control, nullptr);
  control->FillDrawParams(true);
  auto* params = control->ButtonParams();
  params->TargetCanvas = canvas.get();
  params->PaintKind = qzPaintMenu;
  params->SelectedLook = true;
  params->DownLook = false;
  const TRect item(0, 0, 60, 22);
  TRect icon;
  Painter()->GetMenuIconRect(item, window->IconAreaSize(), icon);
  // The column at icon.Right is sampled below, so it has to lie inside the item, which is 60
  // pixels wide.
  ASSERT_LT(icon.Right, 59);
  const TColor highlight = static_cast<TColor>(ColorToRGB(clHighlight));
  // Only the low bit differs between the rows. With it set the column right at the icon's edge is
  // not highlighted; with text alone the highlight reaches that edge. Five pixels further in, the
  // highlight is expected in both cases.
  const struct {
    Byte parts;
    bool highlighted;
  } cases[] = {{static_cast<Byte>(1 | qzContentText), false}, {qzContentText, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.parts));
    params->ContentParts = c.parts;
    bitmap.GetCanvas()->GetBrush()->SetColor(clLime);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 60, 60));
    Painter()->DrawMenuItemBand(params, item);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(icon.Right, 11) == highlight, c.highlighted);
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(icon.Right + 5, 11), highlight);
  }
}

// Over a menu picture the themed look fills the text area of an item with the menu's background
// brush as it is (the selected brush under a selection), also for a control with a brush of its
// own; the standard look lets the picture show there, under that control's own shade too, and
// keeps the shade of a link that is not recently used.
TEST_F(XPPainter, AMenuItemsTextAreaTakesTheMenusBrushOverAPicture) {
  TqzBarButtonControl* control = AddButton("Open", bsDefault);
  control->FillDrawParams(true);
  auto* params = control->ButtonParams();
  params->TargetCanvas = canvas.get();
  params->PaintKind = qzPaintMenu;
  params->DownLook = false;
  params->ContentParts = qzContentText;
  window->picture = true;
  HBRUSH own = CreateSolidBrush(RGB(0, 0, 128));
  const TRect item(0, 0, 60, 22);
  // The expected menu colour is read out of the window's own brush rather than written down, so
  // the test holds for whatever colour scheme is active.
  LOGBRUSH menuBrush{};
  GetObject(window->BackgroundBrush(), sizeof menuBrush, &menuBrush);
  const auto menuColour = static_cast<TColor>(menuBrush.lbColor);
  // The expected colour tells which layer won: lime is the window's picture showing through, navy
  // is the control's own brush, and the menu colour or the highlight comes from the themed look.
  // The third row keeps the own brush and still expects the highlight, so selection outranks it.
  const struct {
    const char* look;
    TqzBarPainterClass painter;
    bool ownBrush, selected;
    TColor text;
    bool nonRecent = false;
  } cases[] = {
      {"themed", BarPainterClassOf<TqzBarXPPainter>(), false, false, menuColour},
      {"themed, own brush", BarPainterClassOf<TqzBarXPPainter>(), true, false, menuColour},
      {"themed, selected", BarPainterClassOf<TqzBarXPPainter>(), true, true,
       static_cast<TColor>(ColorToRGB(clHighlight))},
      {"standard, own brush", BarPainterClassOf<TqzBarStandardPainter>(), true, false, clLime},
      {"standard, own brush, not recent", BarPainterClassOf<TqzBarStandardPainter>(), true, false, clNavy, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.look);
    // The exchange hands back the brush that was there before. It is put back after each draw, so
    // the control no longer refers to the test's brush when that is deleted at the end.
    HBRUSH previous = control->ExchangeOwnBrush(c.ownBrush ? own : nullptr);
    control->SetNonRecent(c.nonRecent);
    params->SelectedLook = c.selected;
    // Red is neither the picture nor the control's shade, so a text area left unpainted fails
    // instead of passing by chance.
    bitmap.GetCanvas()->GetBrush()->SetColor(clRed);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 60, 60));
    c.painter->DrawMenuItemBand(params, item);
    control->ExchangeOwnBrush(previous);
    control->SetNonRecent(false);
    // Column 50 is far enough right to lie in the text area, and row 11 is the middle of the
    // 22-pixel item.
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(50, 11), c.text);
  }
  window->picture = false;
  DeleteObject(own);
}

// The separator of a toolbar is as thick as the style's thinnest one, not its usual size.
TEST_F(XPPainter, TheSeparatorIsAsThickAsTheThinnestThemedOne) {
  // Only the minimum size is changed, to 4 by 5; other size kinds keep the recording theme's
  // answer. A separator thickness of 4 therefore proves that the minimum was asked for.
  struct TMinimumTheme : TRecordingTheme {
    HRESULT GetThemePartSize(HTHEME ATheme, HDC DC, int APart, int AState, const RECT* ARect, THEMESIZE AKind,
                             SIZE* ASize) override {
      TRecordingTheme::GetThemePartSize(ATheme, DC, APart, AState, ARect, AKind, ASize);
      if (AKind == TS_MIN) *ASize = SIZE{4, 5};
      return S_OK;
    }
  } minimum;
  SwitchXPTheme(&minimum);
  EXPECT_EQ(Painter()->SeparatorThickness(), 4);
  EXPECT_EQ(Painter()->SeparatorOffset(), 1);
  // The gripper still measures 7 although the minimum width is 4, so it does not follow the
  // minimum size as the separator does.
  EXPECT_EQ(Painter()->GripperWidth(window), 7);
  // The local theme is about to go out of scope, so the fixture's theme must be installed again
  // before the test ends. The thickness of 7 afterwards also shows that the metrics are taken
  // afresh on each switch.
  SwitchXPTheme(&theme);
  EXPECT_EQ(Painter()->SeparatorThickness(), 7);
}

// In a combo's edit area the text stands as in the flat look, two pixels lower than in a list row.
TEST_F(XPPainter, AComboTextInItsEditAreaIsTheFlatLooks) {
  auto* combo = new TqzBarColorCombo(form);
  combo->GetItems()->Add("Red");
  combo->SetText("Red");
  // Black text on a white ground makes any other pixel count as ink. The same item, rectangle and
  // index of -1 are used for each drawing, so only the painter and the interior flag can move the
  // text.
  auto draw = [&](TqzBarPainter* APainter, bool AInterior, TBitmap& ATarget) {
    ATarget.SetSize(40, 24);
    TCanvas* target = ATarget.GetCanvas();
    target->GetBrush()->SetColor(clWhite);
    target->GetFont()->SetColor(clBlack);
    APainter->DrawEditDropDownItem(combo, target, TRect(0, 0, 40, 24), -1, AInterior);
  };
  // Scans from the top, row by row, and gives the first row with a pixel that is not white, or -1
  // for a blank bitmap.
  auto firstInkRow = [](TBitmap& ABitmap) {
    for (Integer y = 0; y < ABitmap.GetHeight(); ++y)
      for (Integer x = 0; x < ABitmap.GetWidth(); ++x)
        if (ABitmap.GetCanvas()->GetPixel(x, y) != static_cast<TColor>(0xFFFFFF)) return y;
    return -1;
  };
  TBitmap themed, flat, row;
  draw(Painter(), true, themed);
  draw(BarPainterClassOf<TqzBarFlatPainter>(), true, flat);
  draw(Painter(), false, row);
  // Makes sure that text was drawn at all; two blank bitmaps would both give -1 and compare as
  // equal. If the list row's ink starts at row 4, for example, the edit area's must start at row
  // 6.
  ASSERT_GE(firstInkRow(row), 0);
  EXPECT_EQ(firstInkRow(themed), firstInkRow(flat));
  EXPECT_EQ(firstInkRow(themed), firstInkRow(row) + 2);
}

TEST_F(XPPainter, SpinButtonsAreThemedPartsInTheButtonsState) {
  TqzBarButtonControl* control = AddButton("Count", bsDefault);
  TqzBarSpinEditDrawParams spin(control);
  spin.TargetCanvas = canvas.get();
  // The hot and pressed fields name a part, and the state depends on whether it is the part being
  // drawn: with the down button hot, the up button stays at state 1. A disabled control gives
  // state 4 even when the part is both hot and pressed.
  struct Case {
    const char* name;
    bool enabled;
    Integer hot, pressed, part;
    int themePart, state;
  } cases[] = {
      {"up normal", true, qzNoHotPart, -1, qzSpinUpPart, 1, 1},
      {"down hot", true, qzSpinDownPart, -1, qzSpinDownPart, 2, 2},
      {"up beside the hot one", true, qzSpinDownPart, -1, qzSpinUpPart, 1, 1},
      {"up pressed", true, qzSpinUpPart, qzSpinUpPart, qzSpinUpPart, 1, 3},
      {"disabled", false, qzSpinUpPart, qzSpinUpPart, qzSpinUpPart, 1, 4},
  };
  for (const Case& c : cases) {
    spin.EnabledLook = c.enabled;
    spin.HotPartIndex = c.hot;
    spin.PressedPart = c.pressed;
    theme.calls.clear();
    Painter()->DrawSpinButton(&spin, TRect(2, 3, 19, 13), c.part);
    TRecordingTheme::TCall call = Only();
    EXPECT_EQ(call.themeClass, u"Spin") << c.name;
    EXPECT_EQ(call.part, c.themePart) << c.name;
    EXPECT_EQ(call.state, c.state) << c.name;
    // The theme must get the button's rectangle unchanged, with no inset applied by the painter.
    EXPECT_EQ(call.rect, TRect(2, 3, 19, 13)) << c.name;
  }
}

TEST_F(XPPainter, SplitPartsSeparatorsMdiButtonsAndGrips) {
  TqzBarButtonControl* control = AddButton("Paste", bsDropDown);
  auto* params = control->ButtonParams();
  params->PaintKind = qzPaintHorizontal;
  params->EnabledLook = true;
  params->DropDownEnabledLook = true;
  params->DropDownOpen = true;
  theme.calls.clear();
  Painter()->DrawArrowPartBackground(params, TRect(20, 0, 33, 22), control->GetBackgroundBrush());
  EXPECT_EQ(Only().part, 4);  // the split button's drop-down part
  EXPECT_EQ(Only().state, 3);
  // The drop-down is still marked open here, so the state going from 3 to 4 shows that disabled
  // outranks open.
  params->DropDownEnabledLook = false;
  theme.calls.clear();
  Painter()->DrawArrowPartBackground(params, TRect(20, 0, 33, 22), control->GetBackgroundBrush());
  EXPECT_EQ(Only().state, 4);

  HDC DC = canvas->DCHandle();
  theme.calls.clear();
  // The flag and the shape of the rectangle go together: true with a wide, 7-pixel-high strip
  // gives part 6, false with a tall, 7-pixel-wide one gives part 5.
  Painter()->DrawBarSeparator(window, DC, true, window->BackgroundBrush(), TRect(0, 0, 60, 7));
  EXPECT_EQ(Only().part, 6);
  theme.calls.clear();
  Painter()->DrawBarSeparator(window, DC, false, window->BackgroundBrush(), TRect(0, 0, 7, 22));
  EXPECT_EQ(Only().part, 5);

  // An inactive child's buttons are drawn disabled.
  struct Case {
    Integer button, state;
    int part, themeState;
  } cases[] = {{0, 1, 16, 4}, {1, 2, 22, 2}, {2, 4, 20, 3}, {2, 0, 20, 1}};
  for (const Case& c : cases) {
    theme.calls.clear();
    Painter()->DrawMDIButton(window, c.button, TRect(0, 0, 16, 14), DC, c.state);
    TRecordingTheme::TCall call = Only();
    EXPECT_EQ(call.themeClass, u"Window");
    EXPECT_EQ(call.part, c.part);
    EXPECT_EQ(call.state, c.themeState);
  }

  theme.calls.clear();
  // No brush is passed, and the grip still has to arrive at the theme as a single call.
  Painter()->DrawSizeGrip(window, DC, nullptr, TRect(40, 40, 60, 60));
  EXPECT_EQ(Only().themeClass, u"Status");
  EXPECT_EQ(Only().part, 3);
  TSize grip;
  Painter()->GetSizeGripSize(manager, grip);
  EXPECT_EQ(grip, TSize(7, 9));
}

TEST_F(XPPainter, TheMainMenuHighlightsItsHotItemAndTicksAreFlat) {
  window->mainMenu = true;
  AddButton("Open", bsDefault);
  auto* entry = new TqzBarSubItem(form);
  entry->SetCaption("File");
  TqzBarItemLinks* links = menu->GetItemLinks();
  links->AddLinkForItem(entry);
  // The controls are fetched only after this refresh, because the entry was linked by hand and a
  // refresh may replace controls made earlier. That is why the control returned by AddButton is
  // not kept.
  window->Refresh(true);
  auto* button = dynamic_cast<TqzBarButtonControl*>(links->GetLink(0)->GetControl());
  auto* control = dynamic_cast<TqzBarSubItemControl*>(links->GetLink(1)->GetControl());
  ASSERT_NE(button, nullptr);
  ASSERT_NE(control, nullptr);
  button->FillDrawParams(true);
  button->GetDrawParams()->TargetCanvas = canvas.get();
  control->FillDrawParams(true);
  TqzBarItemControlDrawParams* params = control->GetDrawParams();
  params->TargetCanvas = canvas.get();
  params->PaintKind = qzPaintHorizontal;
  params->SelectedLook = true;
  theme.calls.clear();
  // The ground is the button face colour, so the highlight found in the middle of the frame must
  // have been drawn by the painter, without the theme.
  bitmap.GetCanvas()->GetBrush()->SetColor(clBtnFace);
  bitmap.GetCanvas()->FillRect(TRect(0, 0, 60, 60));
  Painter()->DrawImageFrame(params, canvas->DCHandle(), TRect(0, 0, 30, 22), false, true,
                            control->GetBackgroundBrush());
  EXPECT_TRUE(theme.calls.empty());
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(15, 11), static_cast<TColor>(ColorToRGB(clHighlight)));
  // The main menu entry must not shift its content when pressed, unlike the plain button checked
  // below.
  EXPECT_TRUE(Painter()->SuppressesPressedShift(control));
  // A plain button on the main menu bar is not one of its menu entries: it keeps the themed face.
  EXPECT_FALSE(Painter()->SuppressesPressedShift(button));
  auto* buttonParams = button->ButtonParams();
  buttonParams->PaintKind = qzPaintHorizontal;
  buttonParams->SelectedLook = true;
  theme.calls.clear();
  Painter()->DrawImageFrame(buttonParams, canvas->DCHandle(), TRect(0, 0, 30, 22), false, true,
                            button->GetBackgroundBrush());
  EXPECT_EQ(Only().part, 1);
  EXPECT_EQ(Only().state, 2);
  // The check mark is the flat look's: one colour, no embossed copy.
  bitmap.GetCanvas()->FillRect(TRect(0, 0, 60, 60));
  Painter()->PaintCheckMark(control, canvas->DCHandle(), 1, 30, 30);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(31, 32), static_cast<TColor>(ColorToRGB(clBlack)));
  EXPECT_NE(bitmap.GetCanvas()->GetPixel(30, 30), static_cast<TColor>(0xC0C0C0));
}

TEST_F(XPPainter, ProgressIsTheThemedBarWithItsContentCutToThePosition) {
  TqzBarButtonControl* control = AddButton("Progress", bsDefault);
  TqzBarProgressControlDrawParams params(control);
  params.TargetCanvas = canvas.get();
  params.PaintKind = qzPaintHorizontal;
  // The filled width is the position's share of the content: 50 of 0 to 100 is half of 94 pixels,
  // so the right edge is 3 + 47 = 50, and 100 reaches 97. An empty range (5 to 5), a reversed one
  // (10 to 0) and position 0 draw no chunk. A smooth bar makes no themed chunk call either, even
  // at 50.
  struct Case {
    Integer min, max, position;
    bool smooth;
    size_t calls;   // the bar, then the chunk part
    Integer right;  // of the filled part; the content is (3, 3, 97, 9)
  } cases[] = {{0, 100, 50, false, 2, 50}, {0, 100, 0, false, 1, 0},  {0, 100, 100, false, 2, 97},
               {5, 5, 5, false, 1, 0},     {10, 0, 5, false, 1, 0},   {0, 100, 50, true, 1, 0}};
  for (const Case& c : cases) {
    params.Min = c.min;
    params.Max = c.max;
    params.Position = c.position;
    params.Smooth = c.smooth;
    theme.calls.clear();
    // The bar is wider than the test bitmap, which does no harm because only the recorded calls
    // are compared.
    Painter()->DrawProgressBar(&params, TRect(0, 0, 100, 12), clBlue);
    // This stops the test on a wrong count, since the calls are indexed right below.
    ASSERT_EQ(theme.calls.size(), c.calls) << c.position;
    EXPECT_EQ(theme.calls[0].themeClass, u"Progress");
    EXPECT_EQ(theme.calls[0].part, 1);
    if (c.calls > 1) {
      EXPECT_EQ(theme.calls[1].part, 3);
      EXPECT_EQ(theme.calls[1].rect, TRect(3, 3, c.right, 9)) << c.position;
    }
  }
}

TEST_F(XPPainter, MenusTakeAShadowFrameAndThemedSeparators) {
  auto* links = new TqzBarSubItem(form);
  auto* item = new TqzBarButton(form);
  item->SetCaption("Open");
  links->GetItemLinks()->AddLinkForItem(item);
  auto* popup = new TqzBarSubMenuControl(manager);
  popup->SetItemLinks(links->GetItemLinks());
  // The popup is shown before its link is asked for a control, which the separator call below
  // needs.
  popup->Popup(TPoint(100, 100));
  HDC DC = canvas->DCHandle();
  theme.calls.clear();
  // The border and the inner frame are drawn one after the other on nested rectangles, so column 0
  // shows the shadow line and column 1 the menu colour just inside it.
  Painter()->DrawMenuBorder(popup, DC, TRect(0, 0, 40, 40));
  Painter()->DrawMenuInnerFrame(popup, DC, popup->BackgroundBrush(), TRect(1, 1, 39, 39));
  EXPECT_TRUE(theme.calls.empty());
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(0, 20), static_cast<TColor>(ColorToRGB(clBtnShadow)));
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(1, 20), static_cast<TColor>(ColorToRGB(clMenu)));
  // The calls need no clearing here: the list was just found empty, so the separator's call is the
  // only one.
  Painter()->DrawMenuSeparatorItem(popup, links->GetItemLinks()->GetLink(0)->GetControl(), TRect(2, 10, 38, 20),
                                   canvas.get());
  TRecordingTheme::TCall call = Only();
  EXPECT_EQ(call.themeClass, u"ToolBar");
  EXPECT_EQ(call.part, 6);
  EXPECT_EQ(call.rect, TRect(2, 10, 38, 20));
  popup->Dismiss();
}

// Edits take their colours from the edit class: the style's colours where it gives them (the
// window colour stays the fill of an enabled edit), the system's otherwise.
TEST_F(XPPainter, EditColoursComeFromTheEditClass) {
  // The small RGB values are the recording theme's own answers. They look like no system colour,
  // so a match proves that the theme was asked. The enabled background is the window colour in
  // both rows.
  struct Case {
    bool themed;
    TColor back, disabledBack, text, disabledText;
  } cases[] = {
      {true, static_cast<TColor>(ColorToRGB(clWindow)), static_cast<TColor>(RGB(4, 2, 7)),
       static_cast<TColor>(RGB(1, 3, 7)), static_cast<TColor>(RGB(4, 3, 7))},
      {false, static_cast<TColor>(ColorToRGB(clWindow)), static_cast<TColor>(ColorToRGB(clWindow)),
       static_cast<TColor>(ColorToRGB(clWindowText)), static_cast<TColor>(ColorToRGB(clGrayText))},
  };
  TqzBarButtonControl* control = AddButton("Name", bsDefault);
  for (const Case& c : cases) {
    // The flag is flipped without a theme message, so the painter must look the colours up when
    // asked and not keep those of the previous row.
    theme.editColours = c.themed;
    EXPECT_EQ(Painter()->EditBackgroundColor(control), c.back) << c.themed;
    EXPECT_EQ(Painter()->EditDisabledColor(control), c.disabledBack) << c.themed;
    EXPECT_EQ(Painter()->EditTextColor(), c.text) << c.themed;
    EXPECT_EQ(Painter()->EditDisabledTextColor(), c.disabledText) << c.themed;
  }
}

// A combo's drop button that lets its background through stands on the edit area's colour, the
// disabled one on the disabled edit's.
TEST_F(XPPainter, ASeeThroughComboButtonStandsOnTheEditArea) {
  // Reports every part as see-through, which makes the painter lay a ground under the button
  // before the theme draws it.
  struct TSeeThroughTheme : TRecordingTheme {
    BOOL IsThemeBackgroundPartiallyTransparent(HTHEME, int, int) override { return TRUE; }
  } seeThrough;
  seeThrough.editColours = true;
  SwitchXPTheme(&seeThrough);
  TqzBarItemControl* control = AddColorCombo();
  ASSERT_NE(control, nullptr);
  TqzBarItem* combo = control->GetItem();
  control->FillDrawParams(true);
  TqzBarItemControlDrawParams* params = control->GetDrawParams();
  params->TargetCanvas = canvas.get();
  struct Case {
    bool enabled;
    TColor area;
    int state;
  } cases[] = {{true, static_cast<TColor>(ColorToRGB(clWindow)), 1}, {false, static_cast<TColor>(RGB(4, 2, 7)), 4}};
  for (const Case& c : cases) {
    // Item and draw parameters are changed together, so whichever of the two the painter consults
    // gives the same answer.
    combo->SetEnabled(c.enabled);
    params->EnabledLook = c.enabled;
    params->SelectedLook = false;
    params->DropDownOpen = false;
    // Lime must be gone at (12, 12) afterwards; if it is still there, the painter left out the
    // ground under the button.
    bitmap.GetCanvas()->GetBrush()->SetColor(clLime);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 60, 60));
    seeThrough.calls.clear();
    Painter()->ComboDrawDropButton(params, TRect(10, 10, 25, 30));
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(12, 12), c.area) << c.enabled;
    ASSERT_EQ(seeThrough.calls.size(), 1u);
    EXPECT_EQ(seeThrough.calls[0].themeClass, u"ComboBox");
    EXPECT_EQ(seeThrough.calls[0].state, c.state);
  }
  combo->SetEnabled(true);
  // The see-through theme is local, so it has to be replaced before it goes out of scope.
  SwitchXPTheme(&theme);
}

// The edit's frame is the themed text part round the content the theme leaves; an idle edit on a
// toolbar (and a control framing its whole item) shows the bar's background there instead. The
// content stays out of reach and the clipping is whole again afterwards.
TEST_F(XPPainter, EditBordersAreThemedFramesRoundTheContent) {
  auto* control = AddColorCombo(120);
  ASSERT_NE(control, nullptr);
  TqzBarItem* combo = control->GetItem();
  control->CalcPartRects();
  control->FillDrawParams(true);
  // This cast is unchecked and relies on the control being a colour combo; the later cast to the
  // combo's own parameters rests on the same fact.
  auto* params = static_cast<TqzBarEditLikeControlDrawParams*>(control->GetDrawParams());
  params->TargetCanvas = canvas.get();
  // One corner pixel is filled with the window's brush and read back, which gives the background
  // colour as it really appears in this bitmap.
  FillWith(canvas->DCHandle(), TRect(59, 59, 60, 60), window->BackgroundBrush());
  const TColor background = bitmap.GetCanvas()->GetPixel(59, 59);
  // Being idle on a toolbar suppresses the frame, while being hot, in a menu or disabled brings it
  // back. Framing the whole item suppresses it even when the edit is hot.
  struct Case {
    const char* name;
    bool selected, enabled, whole;
    Byte paintKind;
    int state;  // of the themed frame; 0: the background instead
  } cases[] = {
      {"idle on a toolbar", false, true, false, qzPaintHorizontal, 0},
      {"hot on a toolbar", true, true, false, qzPaintHorizontal, 1},
      {"in a menu", false, true, false, qzPaintMenu, 1},
      {"disabled", false, false, false, qzPaintHorizontal, 4},
      {"framing its whole item", true, true, true, qzPaintHorizontal, 0},
  };
  for (const Case& c : cases) {
    combo->SetEnabled(c.enabled);
    params->SelectedLook = c.selected;
    params->EnabledLook = c.enabled;
    params->FramesWholeItemLook = c.whole;
    params->PaintKind = c.paintKind;
    bitmap.GetCanvas()->GetBrush()->SetColor(clLime);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 60, 60));
    theme.calls.clear();
    // The rectangle goes in as the outer frame and comes back as the content, 3 pixels smaller on
    // each side: 10 becomes 13, 50 becomes 47 and 32 becomes 29. This holds whether or not the
    // themed frame is drawn.
    TRect r(10, 10, 50, 32);
    Painter()->DrawEditBorder(params, r);
    EXPECT_EQ(r, TRect(13, 13, 47, 29)) << c.name;
    if (c.state) {
      TRecordingTheme::TCall call = Only();
      EXPECT_EQ(call.themeClass, u"Edit") << c.name;
      EXPECT_EQ(call.part, 1) << c.name;
      EXPECT_EQ(call.state, c.state) << c.name;
      EXPECT_EQ(call.rect, TRect(10, 10, 50, 32)) << c.name;
    } else {
      EXPECT_TRUE(theme.calls.empty()) << c.name;
      EXPECT_EQ(bitmap.GetCanvas()->GetPixel(11, 11), background) << c.name;
      // The background may cover only the border ring, so the content keeps its lime.
      EXPECT_EQ(bitmap.GetCanvas()->GetPixel(20, 20), static_cast<TColor>(ColorToRGB(clLime))) << c.name;
    }
    // A second fill over the whole bitmap tests the clipping. If the content were still excluded,
    // (20, 20) would stay lime instead of turning blue.
    bitmap.GetCanvas()->GetBrush()->SetColor(clBlue);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 60, 60));
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(20, 20), static_cast<TColor>(ColorToRGB(clBlue))) << c.name;
  }
  combo->SetEnabled(true);

  // The image button of the colour combo is a themed toolbar button under its dots. It sinks by
  // the pressed look alone, as its dots do: while its dialog runs it shows hot.
  struct ButtonCase {
    bool hot, pressed, enabled, dialogRuns;
    int state;
  } buttons[] = {{false, false, true, false, 1}, {true, false, true, false, 2}, {true, true, true, false, 3},
                 {true, true, false, false, 4}, {true, false, true, true, 2}};
  params->PaintKind = qzPaintHorizontal;
  for (const ButtonCase& b : buttons) {
    combo->SetEnabled(b.enabled);
    params->EnabledLook = b.enabled;
    params->SelectedLook = b.hot;
    params->PressedLook = b.pressed;
    static_cast<TqzBarColorComboControlDrawParams*>(params)->ButtonPressed = b.dialogRuns;
    theme.calls.clear();
    Painter()->DrawImageEditButton(params, TRect(30, 12, 44, 30));
    ASSERT_EQ(theme.calls.size(), 1u) << b.state;
    EXPECT_EQ(theme.calls[0].themeClass, u"ToolBar");
    EXPECT_EQ(theme.calls[0].part, 1);
    EXPECT_EQ(theme.calls[0].state, b.state);
    EXPECT_EQ(theme.calls[0].rect, TRect(30, 12, 44, 30));
  }
  combo->SetEnabled(true);
}

// The image part of an image edit has one frame of the bar's background; the base look's second,
// inner frame would cover the themed edge.
TEST_F(XPPainter, AnImageEditFrameIsOneLineOfTheBarsBackground) {
  auto* control = AddColorCombo(120);
  ASSERT_NE(control, nullptr);
  control->FillDrawParams(true);
  TqzBarItemControlDrawParams* params = control->GetDrawParams();
  params->TargetCanvas = canvas.get();
  FillWith(canvas->DCHandle(), TRect(59, 59, 60, 60), window->BackgroundBrush());
  const TColor background = bitmap.GetCanvas()->GetPixel(59, 59);
  bitmap.GetCanvas()->GetBrush()->SetColor(clLime);
  bitmap.GetCanvas()->FillRect(TRect(0, 0, 40, 40));
  Painter()->DrawImageEditFrame(params, TRect(10, 10, 30, 30));
  // The right and bottom edges of the rectangle are exclusive, so the frame's last column and row
  // are 29. Rows 11 and 28, one pixel inside, must still be lime, which proves that the frame is a
  // single line.
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(15, 10), background);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(10, 20), background);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(29, 29), background);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(15, 11), static_cast<TColor>(ColorToRGB(clLime)));
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(15, 28), static_cast<TColor>(ColorToRGB(clLime)));
}

}  // namespace

namespace {

// Dock sites of the themed look on a bigger form, with theme parts drawn black so that the site's
// light and dark lines stand out of its background.
class XPDockSites : public XPPainter {
 protected:
  // Fills the part black first and then passes the call on, so it is still recorded as usual.
  struct TBlackTheme : TRecordingTheme {
    HRESULT DrawThemeBackground(HTHEME ATheme, HDC DC, int APart, int AState, const RECT* ARect,
                                const RECT* AClip) override {
      FillRect(DC, ARect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      return TRecordingTheme::DrawThemeBackground(ATheme, DC, APart, AState, ARect, AClip);
    }
  };
  // The base set-up runs in full and is then adjusted. Its window is removed to leave the form
  // free for the dock sites, and the pointer is cleared because TearDown deletes it again.
  void SetUp() override {
    XPPainter::SetUp();
    SwitchXPTheme(&black);
    delete window;
    window = nullptr;
    form->SetBounds(0, 0, 400, 300);
  }
  TBlackTheme black;
};

// The site's background gives each row of bordered toolbars a light line before it; only a site
// against its parent's top or left edge leaves the first row's line out.
TEST_F(XPDockSites, OnlyASiteAgainstTheLeadingEdgeLeavesItsFirstRowsLineOut) {
  auto* placed = new TqzBarDockControl(form);
  placed->SetParent(form);
  placed->SetBarManager(manager);
  // Without an alignment the site keeps its own bounds, 100 pixels away from the form's left and
  // top edges, so it does not count as a leading-edge site.
  placed->SetAlign(dalNone);
  placed->SetBounds(100, 100, 200, 60);
  const struct {
    TqzBarDockingStyle style;  // dsNone: the freely placed site
    bool leadingLine;
  } cases[] = {{dsTop, false}, {dsBottom, true}, {dsLeft, false}, {dsRight, true}, {dsNone, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    TqzBar* bar = NewCommandBar("Bar", 2);
    if (c.style == dsNone)
      bar->SetDockControl(placed);
    else
      bar->SetDockingStyle(c.style);
    bar->SetVisible(true);
    // Docking and painting are left to the message loop, which must run before the site and its
    // background cache are examined.
    Pump();
    TqzDockControl* site = bar->GetBarControl()->GetDockControl();
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site, c.style == dsNone ? placed : manager->GetBars()->GetDockControl(c.style));
    ASSERT_FALSE(site->GetBackgroundCache()->GetEmpty());
    TCanvas* cache = site->GetBackgroundCache()->GetCanvas();
    const TRect bounds = bar->GetBarControl()->GetBoundsRect();
    const bool vertical = site->IsVertical();
    const TColor light = static_cast<TColor>(ColorToRGB(clBtnHighlight));
    // The middle is taken across the row's thickness: from left to right on a vertical site, from
    // top to bottom on a horizontal one.
    const Integer middle = vertical ? (bounds.Left + bounds.Right) / 2 : (bounds.Top + bounds.Bottom) / 2;
    // The body of the row must not be light itself, or finding a light pixel at its edge would
    // prove nothing.
    ASSERT_NE(vertical ? cache->GetPixel(middle, bounds.Top + 5) : cache->GetPixel(bounds.Left + 5, middle), light);
    // On a vertical site rows stand side by side, so the line before the first one is at its left
    // edge; on a horizontal site it is at the top. The sample lies 5 pixels along the line to keep
    // clear of the corner.
    const TColor line = vertical ? cache->GetPixel(bounds.Left, bounds.Top + 5) : cache->GetPixel(bounds.Left + 5, bounds.Top);
    EXPECT_EQ(line == light, c.leadingLine);
    // Each case starts with its site empty again, so the next bar is not placed behind one left
    // over from this case.
    delete bar;
    Pump();
  }
}

// A row closes with a dark line only against a following row that takes lines too: not before a
// row of borderless bars, and not at the end of the site.
TEST_F(XPDockSites, ADarkLineSeparatesOnlyRowsThatBothTakeLines) {
  TqzBar* first = NewCommandBar("First", 2);
  TqzBar* second = NewCommandBar("Second", 2);
  for (TqzBar* bar : {first, second}) {
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
  }
  // Both bars are docked at the top, and this puts the second in a row of its own below the first.
  second->SetRow(1);
  const TColor dark = static_cast<TColor>(ColorToRGB(clBtnShadow));
  for (TqzBarBorderStyle secondBorder : {bbsSingle, bbsNone}) {
    SCOPED_TRACE(static_cast<int>(secondBorder));
    second->SetBorderStyle(secondBorder);
    Pump();
    TqzDockControl* site = manager->GetBars()->GetDockControl(dsTop);
    ASSERT_EQ(site->GetRowCount(), 2);
    // The cached background may date from before the border change, so it is dropped and painted
    // again before any pixel is read.
    site->ClearBackgroundCache();
    site->Repaint();
    ASSERT_FALSE(site->GetBackgroundCache()->GetEmpty());
    TCanvas* cache = site->GetBackgroundCache()->GetCanvas();
    const TRect upper = first->GetBarControl()->GetBoundsRect();
    const TRect lower = second->GetBarControl()->GetBoundsRect();
    ASSERT_LE(upper.Bottom, lower.Top);
    // Bottom is exclusive, so the closing line of the upper row is at Bottom - 1. It is dark when
    // the second bar has a single border and absent when it has none. The lower row has nothing
    // after it and must not end in a dark line in either case.
    EXPECT_EQ(cache->GetPixel(upper.Left + 5, upper.Bottom - 1) == dark, secondBorder == bbsSingle);
    EXPECT_NE(cache->GetPixel(lower.Left + 5, lower.Bottom - 1), dark);
  }
}

// A status-bar-like toolbar shows the status bar's themed background, drawn once into the window's
// cache and copied from there afterwards.
TEST_F(XPPainter, AStatusBarLikeToolbarShowsTheThemedStatusBackground) {
  delete window;
  window = nullptr;
  TqzBar* bar = NewCommandBar("Status", 1);
  // Docked at the bottom, without a border and over the whole row, the bar meets the test for
  // being like a status bar, which is asserted below before anything is drawn.
  bar->SetDockingStyle(dsBottom);
  bar->SetBorderStyle(bbsNone);
  bar->SetWholeRow(true);
  bar->SetVisible(true);
  Pump();
  ASSERT_TRUE(bar->IsStatusBarLike());
  TqzBarControl* status = bar->GetBarControl();
  const TRect client = status->GetClientRect();
  ASSERT_FALSE(IsRectEmpty(&client));
  // Counts the calls for the status background alone, skipping other parts. Each must cover the
  // whole client area from the origin, even if only a small piece was asked for, because the
  // result is kept for later fills.
  auto statusCalls = [&] {
    size_t count = 0;
    for (const TRecordingTheme::TCall& call : theme.calls)
      if (call.themeClass == u"Status" && call.part == 0) {
        EXPECT_EQ(call.rect, TRect(0, 0, client.Width(), client.Height()));
        ++count;
      }
    return count;
  };
  theme.calls.clear();
  // Emptying the cache forces the next fill to draw the background anew, whatever earlier painting
  // had put there.
  status->GetBackgroundCache()->SetSize(0, 0);
  TBitmap target;
  target.SetSize(client.Width(), client.Height());
  HDC DC = target.GetCanvas()->GetHandle();
  status->FillBackground(DC, client, false, clNone, status->BackgroundBrush());
  EXPECT_EQ(statusCalls(), 1u);
  // The calls are not cleared in between, so a count that stays at 1 means this smaller fill made
  // no new status background call.
  status->FillBackground(DC, TRect(2, 2, 10, 10), false, clNone, status->BackgroundBrush());
  EXPECT_EQ(statusCalls(), 1u);
  // The bar is removed and its pending messages are handled while the theme and the manager are
  // still in place.
  delete bar;
  Pump();
}

}  // namespace
