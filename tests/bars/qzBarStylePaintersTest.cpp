#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "BarControlTestSupport.h"
#include "BarsTestSupport.h"
#include "PainterTestSupport.h"
#include "RecordingTheme.h"
#include "gdi/Drawing.h"
#include "gdi/SysColors.h"
#include "gdi/SysMetrics.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarItemControlStatics.h"
#include "toolkit/bars/qzBarOffice11Painter.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/bars/qzBarXPPainter.h"
#include "toolkit/foundation/kvLookAndFeelPainters.h"
#include "toolkit/foundation/qzOffice11.h"
#include "toolkit/bars/qzBarStandardPainter.h"
#include "user/Painting.h"
#include "user/Rects.h"

namespace {

// Button items in a bar window on a form, and a bitmap to draw on.
class StylePainters : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(0, 0, 260, 200);
    menu = new TqzBarSubItem(form);
    window = ShowTestBarWindow(manager, form);
    form->Show();
    bitmap.SetSize(40, 40);
    Clear();
  }
  void TearDown() override {
    delete window;
    BarManagerOnForm::TearDown();
  }
  TqzBarButtonControl* AddButton(const char* ACaption) { return AddButtonControl(form, menu, window, ACaption); }
  void Clear() {
    bitmap.GetCanvas()->GetBrush()->SetColor(clBtnFace);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 40, 40));
  }
  HDC DC() { return bitmap.GetCanvas()->GetHandle(); }
  TColor Pixel(Integer X, Integer Y) { return bitmap.GetCanvas()->GetPixel(X, Y); }
  Integer Count(TColor AColor) {
    Integer n = 0;
    for (Integer y = 0; y < 40; ++y)
      for (Integer x = 0; x < 40; ++x) n += Pixel(x, y) == static_cast<TColor>(ColorToRGB(AColor));
    return n;
  }
  static TColor Sys(TColor AColor) { return static_cast<TColor>(ColorToRGB(AColor)); }
  // The item placed on the menu's window, its control drawing onto the bitmap.
  TqzBarItemControl* Placed(TqzBarItem* AItem) {
    menu->GetItemLinks()->AddLinkForItem(AItem);
    window->SetItemLinks(menu->GetItemLinks());
    window->Refresh(true);
    TqzBarItemControl* control = AItem->GetLink(0)->GetControl();
    control->GetDrawParams()->TargetCanvas = &canvas;
    return control;
  }

  TqzBarSubItem* menu = nullptr;
  TTestBarControl* window = nullptr;
  TBitmap bitmap;
  TkvCanvas canvas{bitmap.GetCanvas()};
};

TEST_F(StylePainters, TheStyleChoosesThePainterAndAWindowKeepsItsOwn) {
  EXPECT_EQ(manager->GetDefaultPainter()->ClassType(), TqzBarEnhancedPainter::ClassInfo());
  TqzBarStandardPainter own(nullptr);
  window->SetOwnPainter(&own);
  struct Case {
    TqzBarManagerStyle style;
    TkvLookAndFeelKind kind;
    TClass painter;
  } cases[] = {
      {bmsStandard, lfFlat, TqzBarStandardPainter::ClassInfo()},
      {bmsEnhanced, lfFlat, TqzBarEnhancedPainter::ClassInfo()},
      // No visual styles here: the themed style falls back to Enhanced.
      {bmsXP, lfFlat, TqzBarEnhancedPainter::ClassInfo()},
      {bmsUseLookAndFeel, lfStandard, TqzBarStandardPainter::ClassInfo()},
      {bmsUseLookAndFeel, lfFlat, TqzBarEnhancedPainter::ClassInfo()},
      {bmsFlat, lfFlat, TqzBarFlatPainter::ClassInfo()},
      {bmsUseLookAndFeel, lfUltraFlat, TqzBarFlatPainter::ClassInfo()},
      {bmsOffice11, lfFlat, TqzBarOffice11Painter::ClassInfo()},
      {bmsUseLookAndFeel, lfOffice11, TqzBarOffice11Painter::ClassInfo()},
  };
  for (const Case& c : cases) {
    manager->SetStyle(c.style);
    manager->GetLookAndFeel()->SetKind(c.kind);
    EXPECT_EQ(manager->GetDefaultPainter()->ClassType(), c.painter) << c.style << " " << c.kind;
    EXPECT_EQ(window->Painter(), &own);
  }
  window->SetOwnPainter(nullptr);
  EXPECT_EQ(window->Painter(), manager->GetDefaultPainter());
}

TEST_F(StylePainters, ANewStyleRepaintsTheManagersBarWindows) {
  AddButton("Open");
  HWND wnd = window->GetHandle();
  ValidateRect(wnd, nullptr);
  manager->SetStyle(bmsEnhanced);  // unchanged: nothing to do
  EXPECT_FALSE(GetUpdateRect(wnd, nullptr, false));
  manager->SetStyle(bmsStandard);
  EXPECT_TRUE(GetUpdateRect(wnd, nullptr, false));
  EXPECT_EQ(window->Painter()->ClassType(), TqzBarStandardPainter::ClassInfo());
}

// Themes switched on or off give the themed style another painter: the windows repaint with it.
TEST_F(StylePainters, AThemeSwitchRepaintsTheManagersBarWindows) {
  AddButton("Open");
  manager->SetStyle(bmsXP);
  HWND wnd = window->GetHandle();
  EXPECT_EQ(manager->GetPainterClass(), TqzBarEnhancedPainter::ClassInfo());
  TRecordingTheme theme;
  for (ThemeProvider* provider : {static_cast<ThemeProvider*>(&theme), static_cast<ThemeProvider*>(nullptr)}) {
    ValidateRect(wnd, nullptr);
    SetThemeProvider(provider);
    SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
    EXPECT_TRUE(GetUpdateRect(wnd, nullptr, false)) << (provider != nullptr);
    EXPECT_EQ(manager->GetPainterClass(),
              provider ? TqzBarXPPainter::ClassInfo() : TqzBarEnhancedPainter::ClassInfo());
    EXPECT_EQ(manager->ThemedToolbarBrush() != nullptr, provider != nullptr);
  }
}

TEST_F(StylePainters, UnderTheLookAndFeelStyleALookAndFeelChangeIsANewStyle) {
  AddButton("Open");
  HWND wnd = window->GetHandle();
  TkvLookAndFeel* lookAndFeel = manager->GetLookAndFeel();
  // A style of the manager's own ignores the look-and-feel.
  ValidateRect(wnd, nullptr);
  lookAndFeel->SetKind(lfStandard);
  EXPECT_FALSE(GetUpdateRect(wnd, nullptr, false));
  EXPECT_EQ(window->Painter()->ClassType(), TqzBarEnhancedPainter::ClassInfo());
  manager->SetStyle(bmsUseLookAndFeel);
  EXPECT_EQ(window->Painter()->ClassType(), TqzBarStandardPainter::ClassInfo());
  ValidateRect(wnd, nullptr);
  lookAndFeel->SetKind(lfUltraFlat);
  EXPECT_TRUE(GetUpdateRect(wnd, nullptr, false));
  EXPECT_EQ(window->Painter()->ClassType(), TqzBarFlatPainter::ClassInfo());
}

TEST_F(StylePainters, ASkinnedLookAndFeelTakesTheSkinnedPainterClass) {
  ExtendedStylePaintersInstance()->AddPainter("BarsSkin", PainterClassOf<TkvOffice11LookAndFeelPainter>(), nullptr);
  manager->SetStyle(bmsUseLookAndFeel);
  manager->GetLookAndFeel()->SetKind(lfUltraFlat);
  manager->GetLookAndFeel()->SetSkinName("BarsSkin");
  ASSERT_NE(manager->GetLookAndFeel()->GetSkinPainter(), nullptr);
  // No skinned-look unit has installed a class: the Standard painter stands in.
  EXPECT_EQ(window->Painter()->ClassType(), TqzBarStandardPainter::ClassInfo());
  TqzBarManager::SetSkinnedPainterClass(TqzBarOffice11Painter::ClassInfo());
  EXPECT_EQ(window->Painter()->ClassType(), TqzBarOffice11Painter::ClassInfo());
  TqzBarManager::SetSkinnedPainterClass(nullptr);
  manager->GetLookAndFeel()->SetSkinName("");
  EXPECT_EQ(window->Painter()->ClassType(), TqzBarFlatPainter::ClassInfo());
  ExtendedStylePaintersInstance()->RemovePainter("BarsSkin");
}

TEST_F(StylePainters, TheLookAndFeelTakesTheManagersStyle) {
  TkvLookAndFeel target(nullptr);
  struct Case {
    TqzBarManagerStyle style;
    TkvLookAndFeelKind kind;
    bool native;
  } cases[] = {
      {bmsStandard, lfStandard, false}, {bmsEnhanced, lfFlat, false},      {bmsFlat, lfUltraFlat, false},
      {bmsOffice11, lfOffice11, false}, {bmsXP, lfOffice11, true},
  };
  for (const Case& c : cases) {
    manager->SetStyle(c.style);
    BarPainterClassOf<TqzBarPainter>()->SetupLookAndFeel(manager, &target);
    EXPECT_EQ(target.GetNativeStyle(), c.native) << c.style;
    if (!c.native) {
      EXPECT_EQ(target.GetKind(), c.kind) << c.style;
    }
  }
  manager->SetStyle(bmsUseLookAndFeel);
  manager->GetLookAndFeel()->SetKind(lfUltraFlat);
  BarPainterClassOf<TqzBarPainter>()->SetupLookAndFeel(manager, &target);
  EXPECT_EQ(target.GetKind(), lfUltraFlat);
  EXPECT_FALSE(target.GetNativeStyle());
}

TEST_F(StylePainters, MetricsByStyle) {
  TqzBarPainterClass base = BarPainterClassOf<TqzBarPainter>();
  TqzBarPainterClass standard = BarPainterClassOf<TqzBarStandardPainter>();
  TqzBarPainterClass enhanced = BarPainterClassOf<TqzBarEnhancedPainter>();
  TqzBarPainterClass flat = FlatPainterInstance();
  TqzBarPainterClass office11 = BarPainterClassOf<TqzBarOffice11Painter>();
  struct Case {
    const char* name;
    Integer (*value)(TqzBarPainterClass, TCustomqzBarControl*);
    Integer base, standard, enhanced, flat, office11;
  } cases[] = {
      {"gripper area", [](TqzBarPainterClass P, TCustomqzBarControl* W) { return P->GripperAreaSize(W); }, 0, 9, 6, 6, 8},
      {"gripper offset", [](TqzBarPainterClass P, TCustomqzBarControl*) { return P->GripperOffset(); }, 0, 2, 1, 1, 3},
      {"quick customizing",
       [](TqzBarPainterClass P, TCustomqzBarControl*) { return Integer(P->SupportsQuickCustomizing()); }, 1, 0, 1, 1, 1},
      {"menu group indent", [](TqzBarPainterClass P, TCustomqzBarControl*) { return P->MenuGroupIndent(); }, 0, 2,
       12, 8, 8},
      {"content indent", [](TqzBarPainterClass P, TCustomqzBarControl*) { return P->BarContentIndent(); }, 0, 2, 2, 1, 1},
      {"menu frame", [](TqzBarPainterClass P, TCustomqzBarControl*) { return P->MenuFrameWidth(); }, 2, 3, 3, 2, 2},
      {"floating inset", [](TqzBarPainterClass P, TCustomqzBarControl*) { return P->FloatingFrameInset(); }, 0, 4,
       4, 0, 0},
      {"edit height for 13", [](TqzBarPainterClass P, TCustomqzBarControl* W) { return P->EditControlHeight(W, 13); },
       22, 19, 19, 20, 20},
      {"button height for 16", [](TqzBarPainterClass P, TCustomqzBarControl*) { return P->ButtonHeightFor(16); }, 22,
       22, 22, 22, 22},
      {"close button to system",
       [](TqzBarPainterClass P, TCustomqzBarControl*) { return Integer(P->LeavesCloseButtonToSystem()); }, 0, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value(base, window), c.base) << c.name;
    EXPECT_EQ(c.value(standard, window), c.standard) << c.name;
    EXPECT_EQ(c.value(enhanced, window), c.enhanced) << c.name;
    EXPECT_EQ(c.value(flat, window), c.flat) << c.name;
    EXPECT_EQ(c.value(office11, window), c.office11) << c.name;
  }
  // A class operation answers alike through an instance.
  TqzBarEnhancedPainter instance(nullptr);
  EXPECT_EQ(instance.ClassRef(), enhanced);
  EXPECT_EQ(instance.GripperAreaSize(window), 6);
}

TEST_F(StylePainters, ALatchedButtonPressedAgainSinksByStyle) {
  // Two pixels in the classic looks, one where the instance is flat (themed), none in the flat looks.
  TqzBarXPPainter themed(nullptr);
  struct Case {
    TqzBarPainter* painter;
    Integer shift;
  } cases[] = {{BarPainterClassOf<TqzBarStandardPainter>(), 2}, {&themed, 1}, {FlatPainterInstance(), 0}};
  for (const Case& c : cases) {
    TRect r(0, 0, 10, 10);
    c.painter->ShiftPressedRect(true, true, r);
    EXPECT_EQ(r.Left, c.shift) << c.painter->ClassName();
  }
}

TEST_F(StylePainters, MenuAndGripMetrics) {
  TqzBarPainterClass base = BarPainterClassOf<TqzBarPainter>();
  EXPECT_EQ(base->ScrollArrowSize(19), 5);
  EXPECT_EQ(base->MenuArrowWidth(19), 13);
  TSize grip;
  base->GetSizeGripSize(manager, grip);
  EXPECT_EQ(grip, TSize(GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CXHSCROLL)));
  // A "0" 16 pixels high gives a check 17 high with an odd inset of 5: it becomes 14.
  TkvCanvas canvas(bitmap.GetCanvas());
  for (Integer size = 8; size < 40 && canvas.TextHeightOf("0") != 16; ++size) bitmap.GetCanvas()->GetFont()->SetHeight(-size);
  ASSERT_EQ(canvas.TextHeightOf("0"), 16);
  Integer height = 0, width = 0;
  base->GetMenuCheckSize(&canvas, 19, height, width);
  EXPECT_EQ(height, 14);
  EXPECT_EQ(width, 13);
}

TEST_F(StylePainters, SpinAndDotsButtons) {
  TqzBarPainterClass base = BarPainterClassOf<TqzBarPainter>();
  TSize arrow;
  base->GetSpinArrowSize(20, arrow);
  EXPECT_EQ(arrow, TSize(7, 4));
  EXPECT_EQ(base->SpinButtonWidth(qzPaintHorizontal, TRect(0, 0, 30, 20)), 17);
  // A dots button 21 wide: three 3 x 3 dots 6 pixels apart, the first 3 pixels in, 3 up.
  TqzBarButtonControl* control = AddButton("Colour");
  TkvCanvas canvas(bitmap.GetCanvas());
  auto* params = control->GetDrawParams();
  params->TargetCanvas = &canvas;
  params->EnabledLook = true;
  base->DrawDotsButton(params, TRect(0, 0, 21, 20));
  TColor text = Sys(clBtnText);
  for (Integer x : {3, 5, 9, 11, 15, 17}) EXPECT_EQ(Pixel(x, 15), text) << x;
  for (Integer x : {2, 6, 8, 12, 14, 18}) EXPECT_NE(Pixel(x, 15), text) << x;
  EXPECT_EQ(Pixel(3, 13), Sys(clBtnFace));
  EXPECT_EQ(Pixel(3, 17), Sys(clBtnFace));
  EXPECT_EQ(Count(clBtnText), 27);
}

// A push button's caption is written in the button's colours, which stay in the DC after it; only
// the background mode goes back to what it was.
TEST_F(StylePainters, APushButtonCaptionLeavesTheButtonColoursBehind) {
  TqzBarPainterClass base = BarPainterClassOf<TqzBarPainter>();
  for (bool opaque : {false, true}) {
    SCOPED_TRACE(opaque);
    Clear();
    SetTextColor(DC(), RGB(255, 0, 0));
    SetBkColor(DC(), RGB(0, 0, 255));
    SetBkMode(DC(), opaque ? TRANSPARENT : OPAQUE);
    base->DrawPushButtonText(DC(), TRect(0, 0, 40, 20), opaque, "Today", 0);
    EXPECT_EQ(GetTextColor(DC()), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetBkColor(DC()), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetBkMode(DC()), opaque ? TRANSPARENT : OPAQUE);
    EXPECT_GT(Count(clBtnText), 0);
  }
}

TEST_F(StylePainters, StaticBorderWidths) {
  TqzBarPainter* base = BarPainterClassOf<TqzBarPainter>();
  struct Case {
    TqzBarStaticBorderStyle style;
    Integer width;
  } cases[] = {{sbsNone, 0}, {sbsLowered, 1}, {sbsRaised, 1}, {sbsEtched, 2}, {sbsBump, 2}};
  for (const Case& c : cases) {
    TRect widths;
    base->GetStaticBorderWidths(nullptr, c.style, widths);
    EXPECT_EQ(widths, TRect(c.width, c.width, c.width, c.width)) << c.style;
  }
}

// The manager's image-list background colour (fuchsia unless set) belongs to the lists: a glyph
// keeps it and loses only its own transparent colour (its bottom-left pixel); a disabled glyph is
// greyed.
TEST_F(StylePainters, GlyphsKeepTheListBackgroundColourAndDisabledOnesAreGreyed) {
  TqzBarButtonControl* control = AddButton("Open");
  TBitmap glyph;
  glyph.SetSize(16, 16);
  glyph.GetCanvas()->GetBrush()->SetColor(clFuchsia);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  glyph.GetCanvas()->GetBrush()->SetColor(clNavy);
  glyph.GetCanvas()->FillRect(TRect(3, 3, 13, 13));
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect(TRect(0, 15, 1, 16));
  control->GetItem()->SetGlyph(&glyph);
  // An icon that comes lays the bar out anew, with a new control.
  control = dynamic_cast<TqzBarButtonControl*>(menu->GetItemLinks()->GetVisibleLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  control->FillDrawParams(true);
  TkvCanvas canvas(bitmap.GetCanvas());
  auto* params = control->GetDrawParams();
  params->TargetCanvas = &canvas;
  params->ContentParts = qzContentIcon;
  TqzBarPainter* base = BarPainterClassOf<TqzBarPainter>();
  for (bool enabled : {true, false}) {
    control->GetItem()->SetEnabled(enabled);
    Clear();
    TRect placed;
    base->DrawItemGlyph(params, DC(), TRect(0, 0, 22, 22), TRect(), false, false, placed);
    EXPECT_EQ(Count(clNavy) > 0, enabled);
    EXPECT_EQ(Count(clFuchsia) > 0, enabled);
    EXPECT_EQ(Count(clRed), 0);
  }
}

// A button centres its glyph in the first GlyphExtent of its area; an edit's glyph part keeps all
// of its area, whatever its width.
TEST_F(StylePainters, AGlyphCentresInTheButtonBoxOrInTheWholeKeptArea) {
  TqzBarButtonControl* control = AddButton("Open");
  TkvCanvas canvas(bitmap.GetCanvas());
  auto* params = control->GetDrawParams();
  params->TargetCanvas = &canvas;
  params->GlyphExtent = TSize(23, 22);
  TqzBarPainter* base = BarPainterClassOf<TqzBarPainter>();
  TSize image = control->GlyphSize(params->GlyphSizeKind, 0);
  struct Case {
    Byte paintKind;
    bool keep;
    Integer left, top;
  } cases[] = {
      {qzPaintHorizontal, false, 4 + (23 - image.cx) / 2, 2 + (36 - image.cy) / 2},
      {qzPaintHorizontal, true, 4 + (30 - image.cx) / 2, 2 + (36 - image.cy) / 2},
      {qzPaintRotated, false, 4 + (30 - image.cx) / 2, 2 + (22 - image.cy) / 2},
      {qzPaintRotated, true, 4 + (30 - image.cx) / 2, 2 + (36 - image.cy) / 2},
  };
  for (const Case& c : cases) {
    params->PaintKind = c.paintKind;
    TRect placed;
    base->DrawItemGlyph(params, DC(), TRect(4, 2, 34, 38), TRect(), true, c.keep, placed);
    EXPECT_EQ(placed.TopLeft(), TPoint(c.left, c.top)) << int(c.paintKind) << c.keep;
  }
}

// In a look whose glyphs follow a pressed button, a centred glyph moves a pixel right and down for
// each of the down and pressed looks; a large glyph stays where it is (only its caption moves).
TEST_F(StylePainters, OnlyACentredGlyphMovesWhenDownOrPressed) {
  TqzBarButtonControl* control = AddButton("Open");
  TkvCanvas canvas(bitmap.GetCanvas());
  auto* params = dynamic_cast<TqzBarButtonLikeControlDrawParams*>(control->GetDrawParams());
  ASSERT_NE(params, nullptr);
  params->TargetCanvas = &canvas;
  params->PaintKind = qzPaintHorizontal;
  params->GlyphExtent = TSize(22, 22);
  TqzBarPainter* standard = BarPainterClassOf<TqzBarStandardPainter>();
  for (Byte kind : {qzGlyphSmall, qzGlyphLarge}) {
    params->GlyphSizeKind = kind;
    params->DownLook = params->PushedLook = false;
    TRect still, moved;
    standard->DrawItemGlyph(params, DC(), TRect(0, 0, 36, 36), TRect(), true, false, still);
    params->DownLook = params->PushedLook = true;
    standard->DrawItemGlyph(params, DC(), TRect(0, 0, 36, 36), TRect(), true, false, moved);
    Integer shift = kind == qzGlyphLarge ? 0 : 2;
    EXPECT_EQ(moved, TRect(still.Left + shift, still.Top + shift, still.Right + shift, still.Bottom + shift))
        << int(kind);
  }
}

// Records the area a glyph's frame goes round.
class TFrameAreaPainter : public TqzBarPainter {
  TAVREN_CLASS(TFrameAreaPainter, TqzBarPainter)
  QZ_BAR_PAINTER_CLASS(TFrameAreaPainter)
 public:
  using TqzBarPainter::TqzBarPainter;
  void DrawImageFrame(TqzBarItemControlDrawParams*, HDC, const TRect& R, bool, bool, HBRUSH) override { area = R; }
  static inline TRect area;
};
TAVREN_CLASS_IMPL(TFrameAreaPainter)

// On a toolbar the hot, pressed or down frame of a small glyph goes round the whole button, its
// caption included, not round the box the glyph is centred in.
TEST_F(StylePainters, AButtonsGlyphFrameGoesRoundTheWholeButton) {
  TqzBarButtonControl* control = AddButton("Open");
  TBitmap glyph;
  glyph.SetSize(16, 16);
  control->GetItem()->SetGlyph(&glyph);
  control = dynamic_cast<TqzBarButtonControl*>(menu->GetItemLinks()->GetVisibleLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  control->FillDrawParams(true);
  TkvCanvas canvas(bitmap.GetCanvas());
  auto* params = control->GetDrawParams();
  params->TargetCanvas = &canvas;
  params->PaintKind = qzPaintHorizontal;
  params->ContentParts = qzContentIcon | qzContentText;
  params->HasDropDownPart = false;
  BarPainterClassOf<TFrameAreaPainter>()->DrawButtonItem(params, TRect(2, 3, 38, 25));
  EXPECT_EQ(TFrameAreaPainter::area, TRect(2, 3, 38, 25));
}

TEST_F(StylePainters, ATrailingAmpersandMarksNoAccelerator) {
  TqzBarButtonControl* control = AddButton("Exit");
  auto render = [&](const char* AText) {
    Clear();
    bitmap.GetCanvas()->GetFont()->SetOrientation(-900);
    BarPainterClassOf<TqzBarPainter>()->DrawCaptionText(control, DC(), DT_SINGLELINE, false, false, true, false, true,
                                                        0, TRect(5, 2, 25, 38), AText);
    std::vector<TColor> pixels;
    for (Integer y = 0; y < 40; ++y)
      for (Integer x = 0; x < 40; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  };
  // Both show "Exit&" without an underline: a lone "&" at the end marks nothing.
  EXPECT_EQ(render("Exit&"), render("Exit&&"));
  EXPECT_NE(render("E&xit&"), render("Exit&&"));
}

// Records the size the drop button asks its arrow in.
class TArrowSizePainter : public TqzBarPainter {
  TAVREN_CLASS(TArrowSizePainter, TqzBarPainter)
  QZ_BAR_PAINTER_CLASS(TArrowSizePainter)
 public:
  using TqzBarPainter::TqzBarPainter;
  void DrawComboArrow(TqzBarItemControlDrawParams*, const TRect&, TColor, Integer ASize) override { size = ASize; }
  static inline Integer size = 0;
};
TAVREN_CLASS_IMPL(TArrowSizePainter)

TEST_F(StylePainters, DropButtonArrowsAreOddSized) {
  TqzBarButtonControl* control = AddButton("Open");
  TkvCanvas canvas(bitmap.GetCanvas());
  control->GetDrawParams()->TargetCanvas = &canvas;
  TqzBarPainter* painter = BarPainterClassOf<TArrowSizePainter>();
  for (auto [width, size] : {std::pair{12, 3}, {16, 5}}) {
    painter->ComboDrawDropButton(control->GetDrawParams(), TRect(0, 0, width, 20));
    EXPECT_EQ(TArrowSizePainter::size, size) << width;
  }
}

TEST_F(StylePainters, StandardTicks) {
  TqzBarButtonControl* control = AddButton("Check");
  TqzBarPainterClass standard = BarPainterClassOf<TqzBarStandardPainter>();
  standard->PaintCheckMark(control, DC(), 1, 10, 10);
  EXPECT_GT(Count(clBlack), 0);
  EXPECT_GT(Count(clWhite), 0);
  EXPECT_EQ(Pixel(13, 14), Sys(static_cast<TColor>(0xC0C0C0)));  // the top row of the tick
  Clear();
  control->GetItem()->SetEnabled(false);
  standard->PaintCheckMark(control, DC(), 1, 10, 10);
  EXPECT_EQ(Count(clBlack), 0);
  EXPECT_GT(Count(clBtnShadow), 0);
  EXPECT_GT(Count(clBtnHighlight), 0);
  // The base painter draws no tick.
  Clear();
  BarPainterClassOf<TqzBarPainter>()->PaintCheckMark(control, DC(), 1, 10, 10);
  EXPECT_EQ(Count(clBtnShadow), 0);
}

TEST_F(StylePainters, StandardBrushesAndShadow) {
  TqzBarButtonControl* control = AddButton("Open");
  TqzBarPainterClass standard = BarPainterClassOf<TqzBarStandardPainter>();
  EXPECT_EQ(standard->ItemBackgroundBrush(control, qzPaintHorizontal, true, false, false), window->DownBrush());
  EXPECT_EQ(standard->ItemBackgroundBrush(control, qzPaintHorizontal, true, true, false), window->DownSelectedBrush());
  EXPECT_EQ(standard->ItemBackgroundBrush(control, qzPaintMenu, false, true, true), window->SelectedBrush());
  EXPECT_EQ(standard->ItemBackgroundBrush(control, qzPaintHorizontal, false, true, true),
            control->GetBackgroundBrush());
  // A disabled down item is not shown selected in a menu either.
  control->GetItem()->SetEnabled(false);
  EXPECT_EQ(standard->ItemBackgroundBrush(control, qzPaintMenu, true, true, true), control->GetBackgroundBrush());
  control->GetItem()->SetEnabled(true);
  // The disabled shadow is embossed: highlight one pixel right and down, shadow at the place.
  bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
  bitmap.GetCanvas()->FillRect(TRect(0, 0, 40, 40));
  standard->FillDisabledShadow(control, DC(), TRect(5, 5, 10, 10));
  EXPECT_EQ(Pixel(5, 5), Sys(clBtnShadow));
  EXPECT_EQ(Pixel(10, 10), Sys(clBtnHighlight));
  EXPECT_EQ(Pixel(4, 4), Sys(clWhite));
}

TEST_F(StylePainters, EnhancedMarkRisesWhenHotAndSinksWhenPressed) {
  TqzBarPainterClass enhanced = BarPainterClassOf<TqzBarEnhancedPainter>();
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  struct Case {
    Byte state;
    TColor topLeft, bottomRight;
  } cases[] = {{0, static_cast<TColor>(0xFF0000), static_cast<TColor>(0xFF0000)},
               {1, clBtnHighlight, clBtnShadow},
               {2, clBtnShadow, clBtnHighlight}};
  for (const Case& c : cases) {
    Clear();
    window->SetMarkState(c.state);
    enhanced->DrawMarkBackground(window, DC(), brush, TRect(5, 5, 20, 30));
    EXPECT_EQ(Pixel(5, 5), Sys(c.topLeft)) << int(c.state);
    EXPECT_EQ(Pixel(19, 29), Sys(c.bottomRight)) << int(c.state);
    // The inside comes from the window's background with the brush.
    EXPECT_EQ(Pixel(10, 10), static_cast<TColor>(0xFF0000)) << int(c.state);
  }
  DeleteObject(brush);
}

// A docked Enhanced toolbar has one raised grip strip, 3 pixels across, 1 pixel inside its
// frame and 1 pixel short of the frame at both ends; nothing drawn later covers it.
TEST_F(StylePainters, EnhancedDockedBorderHasOneGripStripOnePixelIn) {
  TqzBar* bar = manager->GetBars()->AddBar();
  bar->GetItemLinks()->AddLinkForItem(new TqzBarButton(form))->GetItem()->SetCaption("Open");
  for (TqzBarDockingStyle side : {dsTop, dsLeft}) {
    SCOPED_TRACE(int(side));
    bar->SetDockingStyle(side);
    bar->SetVisible(true);
    Pump();
    TqzBarControl* docked = bar->GetBarControl();
    ASSERT_NE(docked, nullptr);
    const TRect whole = docked->GetWindowRectAtOrigin();
    const Integer W = whole.Width(), H = whole.Height();
    TBitmap frame;
    frame.SetSize(W, H);
    frame.GetCanvas()->GetBrush()->SetColor(clLime);
    frame.GetCanvas()->FillRect(TRect(0, 0, W, H));
    HDC dc = frame.GetCanvas()->GetHandle();
    docked->Painter()->DrawDockedBorder(docked, dc, docked->BackgroundBrush(), whole);
    // Paint over everything: the strip has left the clip region.
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, W, H};
    FillRect(dc, &all, red);
    DeleteObject(red);
    SelectClipRgn(dc, nullptr);
    auto at = [&](Integer X, Integer Y) { return frame.GetCanvas()->GetPixel(X, Y); };
    const bool horizontal = side == dsTop;
    // Across the strip (from the frame's inside, 2 pixels in): covered, highlight, face, shadow,
    // covered; along it the ends stop 1 pixel short of the frame's inside.
    auto across = [&](Integer I) { return horizontal ? at(2 + I, H / 2) : at(W / 2, 2 + I); };
    auto along = [&](Integer I) { return horizontal ? at(3, I) : at(I, 3); };
    const Integer length = horizontal ? H : W;
    EXPECT_EQ(across(0), Sys(clRed));
    EXPECT_EQ(across(1), Sys(clBtnHighlight));
    EXPECT_EQ(across(2), Sys(clBtnFace));
    EXPECT_EQ(across(3), Sys(clBtnShadow));
    EXPECT_EQ(across(4), Sys(clRed));
    EXPECT_EQ(along(2), Sys(clRed));
    EXPECT_EQ(along(3), Sys(clBtnHighlight));
    EXPECT_EQ(along(length - 4), Sys(clBtnShadow));
    EXPECT_EQ(along(length - 3), Sys(clRed));
  }
}

TEST_F(StylePainters, FlatTicksFramesAndBrushes) {
  TqzBarButtonControl* control = AddButton("Check");
  TqzBarPainterClass flat = FlatPainterInstance();
  flat->PaintCheckMark(control, DC(), 1, 10, 10);
  EXPECT_EQ(Pixel(11, 12), Sys(clBlack));  // the first row of the tick
  Clear();
  // A disabled tick is grey and one pixel lower.
  control->GetItem()->SetEnabled(false);
  flat->PaintCheckMark(control, DC(), 1, 10, 10);
  EXPECT_NE(Pixel(11, 12), Sys(clBtnShadow));
  EXPECT_EQ(Pixel(11, 13), Sys(clBtnShadow));
  EXPECT_EQ(Count(clBlack), 0);
  // The selection frame is one pixel of the highlight colour.
  Clear();
  flat->DrawSelectedFrame(DC(), TRect(5, 5, 20, 20));
  EXPECT_EQ(Pixel(5, 5), Sys(clHighlight));
  EXPECT_EQ(Pixel(19, 12), Sys(clHighlight));
  EXPECT_EQ(Pixel(6, 6), Sys(clBtnFace));
  // States take the manager's flat tints, through the window that draws with the flat painter.
  manager->SetStyle(bmsFlat);
  EXPECT_EQ(flat->ToolbarBrush(window), manager->FlatFaceBrush());
  EXPECT_EQ(flat->SelectedBrush(window), manager->FlatHotBrush());
  EXPECT_EQ(flat->ItemBackgroundBrush(control, qzPaintHorizontal, true, false, false), manager->FlatPressedBrush());
  EXPECT_EQ(flat->ItemBackgroundBrush(control, qzPaintHorizontal, true, true, false), manager->FlatPressedHotBrush());
  // Caption buttons: the inactive caption colour at rest (whatever the window's state), framed when hot.
  Clear();
  flat->DrawCaptionButtonFace(window, DC(), 0, TRect(0, 0, 16, 14));
  EXPECT_EQ(Pixel(0, 0), Sys(clInactiveCaption));
  flat->DrawCaptionButtonFace(window, DC(), 1, TRect(20, 0, 36, 14));
  EXPECT_EQ(Pixel(20, 0), Sys(clHighlight));
  EXPECT_NE(Pixel(28, 7), Sys(clHighlight));
  EXPECT_NE(Pixel(28, 7), Sys(clBtnFace));
}

// Records whether a glyph's frame was drawn with the brush handed in.
class TFrameBrushFlatPainter : public TqzBarFlatPainter {
  TAVREN_CLASS(TFrameBrushFlatPainter, TqzBarFlatPainter)
  QZ_BAR_PAINTER_CLASS(TFrameBrushFlatPainter)
 public:
  using TqzBarFlatPainter::TqzBarFlatPainter;
  void FrameItemBackground(TqzBarItemControl*, HDC, bool AUseBrush, HBRUSH, const TRect&) override {
    usedBrush = AUseBrush;
  }
  static inline bool usedBrush = false;
};
TAVREN_CLASS_IMPL(TFrameBrushFlatPainter)

// An element whose drop-down is open stands on the window's owner-link tint, in a menu as on a
// bar; the glyph frame of a non-recent entry takes the brush it is given, as its band does.
TEST_F(StylePainters, FlatOpenedAndNonRecentEntries) {
  TqzBarButtonControl* control = AddButton("Open");
  auto* params = control->ButtonParams();
  TqzBarPainterClass flat = FlatPainterInstance();
  manager->SetStyle(bmsFlat);
  EXPECT_EQ(window->GetOwnerLinkBrush(), manager->FlatFaceBrush());
  params->DropDownOpen = true;
  for (Byte kind : {qzPaintMenu, qzPaintHorizontal})
    for (bool down : {false, true})
      EXPECT_EQ(flat->ItemBackgroundBrush(control, kind, down, true, false),
                down ? window->DownSelectedBrush() : window->GetOwnerLinkBrush())
          << int(kind) << down;
  // The window's owner-link brush is its painter's.
  manager->SetStyle(bmsOffice11);
  EXPECT_EQ(window->GetOwnerLinkBrush(), BarPainterClassOf<TqzBarOffice11Painter>()->OwnerLinkBrush(manager));
  params->DropDownOpen = false;
  params->SelectedLook = false;
  params->DownLook = false;
  params->PushedLook = false;
  params->PaintKind = qzPaintMenu;
  TqzBarPainterClass recording = BarPainterClassOf<TFrameBrushFlatPainter>();
  for (bool nonRecent : {false, true}) {
    control->SetNonRecent(nonRecent);
    TFrameBrushFlatPainter::usedBrush = !nonRecent;
    recording->DrawImageFrame(params, DC(), TRect(5, 5, 30, 30), true, true, window->SelectedBrush());
    EXPECT_EQ(TFrameBrushFlatPainter::usedBrush, nonRecent);
  }
}

// In a combo's own edit area the flat look sets the text two pixels lower, clear of its border;
// in the list it stays where the other looks put it.
TEST_F(StylePainters, FlatComboTextSitsLowerInTheEditArea) {
  auto* combo = new TqzBarCombo(form);
  combo->SetText("Wg");
  auto inkTop = [&](TqzBarPainterClass APainter, bool AInterior) {
    TCanvas* canvas = bitmap.GetCanvas();
    canvas->GetBrush()->SetColor(clWhite);
    canvas->GetFont()->SetColor(clBlack);
    APainter->DrawEditDropDownItem(combo, canvas, TRect(0, 0, 40, 30), -1, AInterior);
    for (Integer y = 0; y < 40; ++y)
      for (Integer x = 0; x < 40; ++x)
        if (Pixel(x, y) != Sys(clWhite)) return y;
    return -1;
  };
  TqzBarPainterClass base = BarPainterClassOf<TqzBarPainter>();
  Integer top = inkTop(base, false);
  ASSERT_GT(top, 0);
  EXPECT_EQ(inkTop(base, true), top);
  EXPECT_EQ(inkTop(FlatPainterInstance(), false), top);
  EXPECT_EQ(inkTop(FlatPainterInstance(), true), top + 2);
}

// A combo's entry and an edit's value are drawn from the top of their area, however tall it is;
// the edit's value leaves the DC painting opaque backgrounds again.
TEST_F(StylePainters, ComboEntriesAndEditValuesStartAtTheTopOfTheirArea) {
  auto* combo = new TqzBarCombo(form);
  combo->SetText("Wg");
  auto* edit = new TqzBarEdit(form);
  edit->SetText("Wg");
  auto inkTop = [&]() {
    for (Integer y = 0; y < 40; ++y)
      for (Integer x = 0; x < 40; ++x)
        if (Pixel(x, y) != Sys(clWhite)) return y;
    return -1;
  };
  TqzBarPainterClass base = BarPainterClassOf<TqzBarPainter>();
  TCanvas* canvas = bitmap.GetCanvas();
  canvas->GetBrush()->SetColor(clWhite);
  canvas->GetFont()->SetColor(clBlack);
  Integer lineHeight = canvas->TextHeight("Wg");
  base->DrawEditDropDownItem(combo, canvas, TRect(0, 0, 40, lineHeight), -1, false);
  Integer top = inkTop();
  ASSERT_GE(top, 0);
  base->DrawEditDropDownItem(combo, canvas, TRect(0, 0, 40, 40), -1, false);
  EXPECT_EQ(inkTop(), top);
  TkvCanvas kv(canvas);
  SetBkMode(DC(), TRANSPARENT);
  base->DrawEditValue(edit, nullptr, TRect(0, 0, 40, 40), &kv);
  // The content margins put the text 2 pixels down, not in the middle of the area.
  EXPECT_EQ(inkTop(), top + 2);
  EXPECT_EQ(GetBkMode(DC()), OPAQUE);
}

// The flat look's combo drop button, spin buttons and static border.
TEST_F(StylePainters, FlatComboButtonSpinButtonsAndStaticBorder) {
  TqzBarPainterClass flat = FlatPainterInstance();
  auto* combo = new TqzBarCombo(form);
  TqzBarItemControl* control = Placed(combo);
  ASSERT_NE(dynamic_cast<TqzBarCustomEditControl*>(control), nullptr);
  TqzBarItemControlDrawParams* params = control->GetDrawParams();
  params->EnabledLook = true;
  params->PaintKind = qzPaintHorizontal;
  // At rest: a frame in the edit's colour, a column of it toward the edit, the brush inside.
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  TRect face(10, 5, 24, 25);
  flat->DrawComboButtonFace(params, face, red);
  EXPECT_EQ(face, TRect(11, 6, 23, 24));
  for (TPoint p : {TPoint(10, 5), TPoint(23, 24), TPoint(9, 15)}) EXPECT_EQ(Pixel(p.X, p.Y), Sys(clWindow)) << p.X;
  EXPECT_EQ(Pixel(8, 15), Sys(clBtnFace));
  EXPECT_EQ(Pixel(12, 12), static_cast<TColor>(RGB(255, 0, 0)));
  // Selected: the selection frame one pixel outside, the brush over the whole button.
  Clear();
  params->SelectedLook = true;
  face = TRect(10, 5, 24, 25);
  flat->DrawComboButtonFace(params, face, red);
  EXPECT_EQ(Pixel(9, 4), Sys(clHighlight));
  EXPECT_EQ(Pixel(24, 25), Sys(clHighlight));
  EXPECT_EQ(Pixel(10, 5), static_cast<TColor>(RGB(255, 0, 0)));
  DeleteObject(red);

  // Spin buttons: the one under the pointer is raised, the other stays flat; a disabled arrow is
  // one shadow-coloured triangle with no highlight copy.
  TqzBarSpinEditDrawParams spin(control);
  spin.TargetCanvas = &canvas;
  spin.ArrowSize = TSize(7, 4);
  spin.EnabledLook = true;
  spin.SelectedLook = true;
  spin.HotPartIndex = qzSpinUpPart;
  Clear();
  flat->DrawSpinButton(&spin, TRect(0, 0, 17, 10), qzSpinUpPart);
  flat->DrawSpinButton(&spin, TRect(0, 10, 17, 20), qzSpinDownPart);
  EXPECT_EQ(Pixel(0, 0), Sys(clHighlight));
  EXPECT_NE(Pixel(0, 10), Sys(clHighlight));
  EXPECT_EQ(Count(clBtnText), 2 * 16);
  Clear();
  spin.EnabledLook = false;
  flat->DrawSpinArrow(&spin, TPoint(10, 10), qzSpinDownPart);
  EXPECT_EQ(Count(clBtnShadow), 16);
  EXPECT_EQ(Count(clBtnHighlight), 0);

  // A static border is a band in the shadow colour; what lies inside stays.
  TqzBarStaticLikeControlDrawParams framed(control);
  framed.TargetCanvas = &canvas;
  framed.DrawsBorder = true;
  framed.BorderStyle = sbsBump;
  framed.BorderWidths = TRect(2, 2, 2, 2);
  Clear();
  TRect r(5, 5, 30, 20);
  flat->DrawStaticBorder(&framed, r);
  EXPECT_EQ(r, TRect(7, 7, 28, 18));
  EXPECT_EQ(Pixel(5, 5), Sys(clBtnShadow));
  EXPECT_EQ(Pixel(6, 12), Sys(clBtnShadow));
  EXPECT_EQ(Pixel(7, 7), Sys(clBtnFace));
  EXPECT_EQ(Count(clBtnShadow), 25 * 15 - 21 * 11);
}

TEST_F(StylePainters, ToolbarFrameWidthsByDockingStyle) {
  TqzBar* bar = manager->GetBars()->AddBar();
  TqzBarPainterClass standard = BarPainterClassOf<TqzBarStandardPainter>();
  TqzBarPainterClass flat = FlatPainterInstance();
  TRect r;
  // Floating: the frame and the caption band (the bar has no window yet, so it counts as captioned).
  standard->GetBarBorderSizes(bar, dsNone, r, false);
  Integer x = standard->FloatBorderX() + 4, y = standard->FloatBorderY();
  EXPECT_EQ(r, TRect(x, y + standard->FloatingCaptionHeight() + 2, x, y + 1));
  // Docked with a border: the margins and, without a window that shows a grip, the docked indent.
  bar->SetBorderStyle(bbsSingle);
  standard->GetBarBorderSizes(bar, dsTop, r, false);
  EXPECT_EQ(r, TRect(2, 2, 2, 2));
  // Without a border nothing, except the strip and the grip of the status-bar look.
  bar->SetBorderStyle(bbsNone);
  flat->GetBarBorderSizes(bar, dsLeft, r, false);
  EXPECT_EQ(r, TRect());
  bar->SetWholeRow(true);
  bar->SetDockingStyle(dsBottom);
  flat->GetBarBorderSizes(bar, dsBottom, r, true);
  TSize grip;
  flat->GetSizeGripSize(manager, grip);
  EXPECT_EQ(r, TRect(0, 2, grip.cx, 0));
}

// A floating toolbar is no wider than its buttons, and in the looks whose caption shows the mark
// its caption band is too short for the caption: the letters run on to the band's edge and are cut
// there (no ellipsis stands in for them).
TEST_F(StylePainters, ALongFloatingCaptionIsCutAtTheBandEdge) {
  TqzBar* bar = manager->GetBars()->AddBar();
  bar->SetCaption("WWWWWWWWWW");
  for (const char* caption : {"Left", "Centre"})
    bar->GetItemLinks()->AddLinkForItem(new TqzBarButton(form))->GetItem()->SetCaption(caption);
  bar->SetFloatLeft(300);
  bar->SetFloatTop(300);
  bar->SetDockingStyle(dsNone);
  bar->SetVisible(true);
  for (TqzBarManagerStyle style : {bmsFlat, bmsOffice11}) {
    manager->SetStyle(style);
    Pump();
    TqzBarControl* floating = bar->GetBarControl();
    ASSERT_NE(floating, nullptr);
    ASSERT_TRUE(floating->ShowsMark());
    PixelImage image = screen.WindowImage(floating->GetHandle());
    TRect mark;
    floating->MarkRect(mark);
    auto at = [&](Integer x, Integer y) {
      return image.pixels[static_cast<size_t>(y) * image.width + x] & 0xFFFFFF;
    };
    // Ink is what differs from the band's own colour on that row (taken left of the text).
    auto inked = [&](Integer x, Integer y) { return at(x, y) != at(4, y); };
    // The band's last three columns before the mark: a cut letter's strokes cross several rows
    // there, where the dots of an ellipsis would lie on one.
    std::set<Integer> rows;
    for (Integer x = mark.Left - 3; x < mark.Left; ++x)
      for (Integer y = mark.Top; y < mark.Bottom; ++y)
        if (inked(x, y)) rows.insert(y);
    EXPECT_GE(rows.size(), 3u) << style;
  }
}

TEST_F(StylePainters, Office11MarginsFramesAndFaces) {
  TqzBarPainterClass office11 = BarPainterClassOf<TqzBarOffice11Painter>();
  // The main menu has no body round it: margins only across the bar.
  TqzBar* bar = manager->GetBars()->AddBar();
  struct Case {
    bool mainMenu;
    Integer style;
    TRect margins;
  } cases[] = {{true, 2, TRect(0, 2, 0, 2)}, {true, 4, TRect(0, 2, 0, 2)}, {true, 1, TRect(2, 0, 2, 0)},
               {false, 2, TRect(2, 2, 2, 2)}};
  for (const Case& c : cases) {
    bar->SetIsMainMenu(c.mainMenu);
    TRect margins;
    office11->GetDockedMargins(bar, c.style, margins);
    EXPECT_EQ(margins, c.margins) << c.mainMenu << c.style;
  }
  // A floating frame: two outer rings, one inner ring whose corners take the outer colour.
  office11->DrawFloatingBorder(window, DC(), nullptr, TRect(), TRect(0, 0, 30, 30));
  TColor outer = Sys(Office11Color(24)), inner = Sys(Office11Color(25));
  ASSERT_NE(outer, inner);
  EXPECT_EQ(Pixel(0, 15), outer);
  EXPECT_EQ(Pixel(1, 15), outer);
  EXPECT_EQ(Pixel(2, 15), inner);
  EXPECT_EQ(Pixel(2, 2), outer);
  EXPECT_EQ(Pixel(3, 15), Sys(clBtnFace));
  // A hot toolbar button gets a state gradient inside the selection frame.
  TqzBarButtonControl* control = AddButton("Open");
  TkvCanvas canvas(bitmap.GetCanvas());
  auto* params = control->ButtonParams();
  params->TargetCanvas = &canvas;
  params->SelectedLook = true;
  params->PaintKind = qzPaintHorizontal;
  Clear();
  office11->DrawImageFrame(params, DC(), TRect(5, 5, 30, 30), false, true, window->SelectedBrush());
  EXPECT_NE(Pixel(17, 17), Sys(clBtnFace));
  EXPECT_EQ(Pixel(5, 17), Pixel(29, 17));  // the frame
  EXPECT_NE(Pixel(5, 17), Pixel(17, 17));
}

// A docked toolbar's mark reaches into its frame on the docking sides; the menu bar's does not.
TEST_F(StylePainters, Office11MarkReachesIntoTheFrameOfABodiedToolbar) {
  manager->SetStyle(bmsOffice11);
  TqzBar* bar = manager->GetBars()->AddBar();
  for (const char* caption : {"Left", "Centre"})
    bar->GetItemLinks()->AddLinkForItem(new TqzBarButton(form))->GetItem()->SetCaption(caption);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqzBarControl* docked = bar->GetBarControl();
  ASSERT_NE(docked, nullptr);
  TqzBarPainter* painter = docked->Painter();
  struct Case {
    bool mainMenu;
    TqzBarDockingStyle style;
    TRect growth;  // left, top, right and bottom moved outwards
    TRect border;  // the docked border: the margins round the body
  } cases[] = {{false, dsTop, TRect(0, 1, 2, 1), TRect(2, 2, 2, 2)},
               {false, dsLeft, TRect(1, 0, 1, 2), TRect(2, 2, 2, 2)},
               {true, dsTop, TRect(), TRect(0, 2, 0, 2)},
               {true, dsLeft, TRect(), TRect(2, 0, 2, 0)}};
  for (const Case& c : cases) {
    bar->SetIsMainMenu(c.mainMenu);
    bar->SetDockingStyle(c.style);
    Pump();
    // A bar moved to another side shows in a window made for it.
    docked = bar->GetBarControl();
    ASSERT_NE(docked, nullptr);
    TRect plain, grown;
    painter->GetMarkRect(docked, plain);
    painter->GetBarMarkRect(docked, grown);
    ASSERT_FALSE(IsRectEmpty(&plain)) << c.style;
    EXPECT_EQ(TRect(plain.Left - grown.Left, plain.Top - grown.Top, grown.Right - plain.Right,
                    grown.Bottom - plain.Bottom),
              c.growth)
        << c.mainMenu << c.style;
    // The menu bar lies on the button face; toolbars take the menu brush.
    EXPECT_EQ(painter->BarBrush(docked) == SysColorBrushCode(COLOR_BTNFACE), c.mainMenu) << c.mainMenu;
    TRect border;
    painter->GetDockedBorderRect(docked, border);
    EXPECT_EQ(border, c.border) << c.mainMenu << c.style;
  }
}

// The edit hooks of the flat and Office-11 looks, and the Office-11 edit button's ground in a menu.
TEST_F(StylePainters, FlatAndOffice11EditHooks) {
  TqzBarPainterClass flat = FlatPainterInstance();
  TqzBarPainterClass office11 = BarPainterClassOf<TqzBarOffice11Painter>();
  EXPECT_TRUE(flat->EditFlag277(qzPaintMenu, true));
  EXPECT_FALSE(flat->EditFlag277(qzPaintMenu, false));
  EXPECT_FALSE(flat->EditFlag277(qzPaintHorizontal, true));
  EXPECT_TRUE(office11->EditFlag277(qzPaintMenu, true));
  struct Case {
    Integer value, answer, result;
  } cases[] = {{0, 1, 0}, {3, 1, 0}, {1, 0, -2}, {5, 0, 2}};
  for (const Case& c : cases) {
    Integer result = 99;
    EXPECT_EQ(office11->EditFlag250(c.value, result), c.answer) << c.value;
    EXPECT_EQ(result, c.result) << c.value;
  }
  auto* edit = new TqzBarEdit(form);
  TqzBarItemControl* control = Placed(edit);
  TqzBarItemControlDrawParams* params = control->GetDrawParams();
  params->PaintKind = qzPaintMenu;
  office11->DrawEditButtonArea(params, 0, window->SelectedBrush(), TRect(5, 5, 15, 15));
  // The menu item brush (B7 of the Office-11 table) as a reference patch.
  RECT reference{25, 5, 35, 15}, selected{25, 20, 35, 30};
  FillRect(DC(), &reference, Office11Brush(7));
  FillRect(DC(), &selected, window->SelectedBrush());
  EXPECT_EQ(Pixel(10, 10), Pixel(30, 10));
  EXPECT_NE(Pixel(10, 10), Pixel(30, 25));
  EXPECT_EQ(Pixel(20, 10), Sys(clBtnFace));
}

// A docked toolbar's frame: the site along its start and its top, the body's corners rounded in
// the corner colour softened toward the site and the body, the shadow under the body up to the
// mark, the mark's gradient reaching the window's edge with its start joined to the body and its
// outer corners rounded into the site, and the window's corners on the site. Nothing of the
// frame is left unpainted. The menu bar has only the site on its margins.
TEST_F(StylePainters, Office11DockedBodyIsRoundedAndClosedByTheMark) {
  manager->SetStyle(bmsOffice11);
  TqzBar* bar = manager->GetBars()->AddBar();
  for (const char* caption : {"Left", "Centre"})
    bar->GetItemLinks()->AddLinkForItem(new TqzBarButton(form))->GetItem()->SetCaption(caption);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqzBarControl* docked = bar->GetBarControl();
  ASSERT_NE(docked, nullptr);
  TqzBarPainter* painter = docked->Painter();
  const TRect whole = docked->GetWindowRectAtOrigin();
  const Integer W = whole.Width(), H = whole.Height();
  TRect mark;
  painter->GetBarMarkRect(docked, mark);
  const TRect client = docked->GetClientRectInWindow();
  OffsetRect(&mark, client.Left, client.Top);
  ASSERT_EQ(mark.Right, W);
  const TColor lime = Sys(clLime);
  TBitmap frame, gradient;
  for (TBitmap* b : {&frame, &gradient}) {
    b->SetSize(W, H);
    b->GetCanvas()->GetBrush()->SetColor(clLime);
    b->GetCanvas()->FillRect(TRect(0, 0, W, H));
  }
  auto at = [&](Integer X, Integer Y) { return frame.GetCanvas()->GetPixel(X, Y); };
  // The site's gradient and the body's (the window less a pixel at its top and bottom) at a pixel;
  // the site as painted may stray a step from the gradient's formula.
  auto Near = [](TColor A, TColor B) {
    for (Integer shift : {0, 8, 16})
      if (std::abs(static_cast<int>((A >> shift) & 0xFF) - static_cast<int>((B >> shift) & 0xFF)) > 1) return false;
    return true;
  };
  TqzDockControl* site = docked->GetDockControl();
  const TRect bounds = docked->GetBoundsRect();
  auto siteAt = [&](Integer X) {
    return Sys(GradientColorAt(site->GetClientRect(), bounds.Left + X, Office11Color(0), Office11Color(1), true));
  };
  auto bodyAt = [&](Integer Y) { return GradientColorAt(TRect(0, 1, W, H - 1), Y, Office11Color(2), Office11Color(3), false); };
  auto mix = [](Integer ASlot, TColor AWith) { return Sys(ColorMix(Office11Color(ASlot), AWith, 50)); };
  PaintSplitGradient(gradient.GetCanvas()->GetHandle(), mark, Office11Color(4), Office11Color(7), false);

  painter->DrawDockedBorder(docked, frame.GetCanvas()->GetHandle(), docked->BackgroundBrush(), whole);
  // The margins along the start and the top show the site.
  for (TPoint p : {TPoint(0, H / 2), TPoint(1, H / 2), TPoint(W / 2, 0), TPoint(W / 2, 1)})
    EXPECT_TRUE(Near(at(p.X, p.Y), siteAt(p.X))) << p.X << "," << p.Y;
  // Rounded corners at the start, the top one and the one above the shadow.
  for (Integer y : {2, H - 2}) {
    Integer in = y == 2 ? 1 : -1;
    EXPECT_EQ(at(2, y), Sys(Office11Color(11))) << y;
    EXPECT_EQ(at(1, y), mix(11, siteAt(1))) << y;
    EXPECT_EQ(at(2, y - in), mix(11, siteAt(2))) << y;
    EXPECT_EQ(at(3, y), mix(11, bodyAt(y))) << y;
    EXPECT_EQ(at(2, y + in), mix(11, bodyAt(y + in))) << y;
  }
  // The body's last line, then the shadow up to the mark and the site under the mark.
  EXPECT_NE(at(W / 2, H - 2), lime);
  EXPECT_EQ(at(W / 2, H - 1), Sys(Office11Color(10)));
  EXPECT_TRUE(Near(at(mark.Left, H - 1), siteAt(mark.Left)));
  for (Integer y = mark.Top + 1; y < mark.Bottom - 1; ++y)
    EXPECT_EQ(at(W - 1, y), gradient.GetCanvas()->GetPixel(W - 1, y)) << y;
  // The mark's start: the joint on the body's last line in the blend colour mixed with the body's
  // gradient there, the corner above it on the window's background.
  EXPECT_EQ(mark.Bottom - 1, H - 2);
  EXPECT_EQ(at(mark.Left, mark.Bottom - 1), mix(12, bodyAt(H - 2)));
  EXPECT_NE(at(mark.Left, mark.Top), lime);
  EXPECT_NE(at(mark.Left, mark.Top), gradient.GetCanvas()->GetPixel(mark.Left, mark.Top));
  EXPECT_NE(at(W - 1, mark.Top), gradient.GetCanvas()->GetPixel(W - 1, mark.Top));
  EXPECT_NE(at(W - 1, mark.Top), lime);
  for (Integer y = 0; y < H; ++y)
    for (Integer x = 0; x < W; ++x)
      if (x < 2 || x >= W - 2 || y < 2 || y >= H - 2) {
        ASSERT_NE(at(x, y), lime) << x << "," << y;
      }

  bar->SetIsMainMenu(true);
  Pump();
  // A main menu takes the whole row; its two margin rows at the top and the bottom show the site.
  const TRect menuWhole = docked->GetWindowRectAtOrigin();
  const Integer mh = menuWhole.Height();
  frame.SetSize(menuWhole.Width(), mh);
  frame.GetCanvas()->FillRect(menuWhole);
  painter->DrawDockedBorder(docked, frame.GetCanvas()->GetHandle(), docked->BackgroundBrush(), menuWhole);
  for (Integer y : {0, 1, mh - 2, mh - 1}) EXPECT_NE(at(menuWhole.Width() / 2, y), lime) << y;
  EXPECT_EQ(at(1, 2), lime);
  EXPECT_EQ(at(menuWhole.Width() - 1, mh / 2), lime);
}

// A toolbar floating in a manager of the flat style asks the Office-11 look for plain filling: the
// flat frame, its background without the toolbar gradient and solid item faces. Floating in the
// Office-11 style it keeps the look's rings, gradient and state gradients.
TEST_F(StylePainters, Office11PlainFillingForAToolbarFloatingInTheFlatStyle) {
  TqzBar* bar = manager->GetBars()->AddBar();
  bar->GetItemLinks()->AddLinkForItem(new TqzBarButton(form))->GetItem()->SetCaption("Open");
  bar->SetDockingStyle(dsNone);
  bar->SetVisible(true);
  ASSERT_NE(Office11Color(2), Office11Color(3));
  ASSERT_NE(Office11Color(47), Office11Color(48));
  TqzBarOffice11Painter own(nullptr);
  for (TqzBarManagerStyle style : {bmsOffice11, bmsFlat}) {
    manager->SetStyle(style);
    Pump();
    TqzBarControl* floating = bar->GetBarControl();
    ASSERT_NE(floating, nullptr);
    floating->SetOwnPainter(&own);
    const bool plain = style == bmsFlat;
    const TRect whole = floating->GetWindowRectAtOrigin(), client = floating->GetClientRectInWindow();
    TBitmap picture;
    picture.SetSize(whole.Width(), whole.Height());
    HDC dc = picture.GetCanvas()->GetHandle();
    auto at = [&](Integer X, Integer Y) { return picture.GetCanvas()->GetPixel(X, Y); };
    // Reference patches of the border brush and the window's background.
    const Integer y = whole.Height() / 2, right = whole.Width() - 1;
    RECT border{right - 1, 0, right, 1}, back{right - 1, 1, right, 2};
    FillRect(dc, &border, Office11Brush(10));
    FillRect(dc, &back, floating->BackgroundBrush());
    const TColor borderColor = at(right - 1, 0), backColor = at(right - 1, 1);
    ASSERT_NE(borderColor, backColor);
    picture.GetCanvas()->GetBrush()->SetColor(clLime);
    picture.GetCanvas()->FillRect(TRect(0, 2, whole.Width(), whole.Height()));
    own.DrawFloatingBorder(floating, dc, floating->BackgroundBrush(), client, whole);
    if (plain) {
      EXPECT_EQ(at(0, y), borderColor);
      for (Integer x = 1; x < client.Left; ++x) EXPECT_EQ(at(x, y), backColor) << x;
    } else {
      EXPECT_EQ(at(0, y), Sys(Office11Color(24)));
      EXPECT_EQ(at(1, y), Sys(Office11Color(24)));
      EXPECT_EQ(at(2, y), Sys(Office11Color(25)));
      EXPECT_EQ(at(3, y), Sys(clLime));
    }
    EXPECT_EQ(at(client.Left, y), Sys(clLime)) << style;
    // The client area: the toolbar gradient from top to bottom, or the background alone.
    TRect area(0, 0, floating->GetClientWidth(), floating->GetClientHeight());
    own.FillFromBarBitmap(floating, dc, clNone, floating->BackgroundBrush(), area, area);
    EXPECT_EQ(at(5, 0) == at(5, area.Bottom - 1), plain) << style;
    if (plain) {
      EXPECT_EQ(at(5, 0), backColor);
    }
    // A pressed button's face: the flat pressed colour, or the pressed gradient (whose ends are
    // one colour here, which gives the pressed hot colour).
    auto* control = dynamic_cast<TqzBarButtonControl*>(bar->GetItemLinks()->GetLink(0)->GetControl());
    ASSERT_NE(control, nullptr);
    TkvCanvas canvas(picture.GetCanvas());
    auto* params = control->ButtonParams();
    params->TargetCanvas = &canvas;
    params->PaintKind = qzPaintHorizontal;
    params->PushedLook = true;
    own.DrawImageFrame(params, dc, TRect(0, 0, 20, 20), false, true, floating->SelectedBrush());
    if (Office11Color(44) == Office11Color(45)) {
      EXPECT_EQ(at(10, 10), Sys(Office11Color(plain ? 47 : 48))) << style;
    } else {
      EXPECT_EQ(at(10, 10) == Sys(Office11Color(47)), plain) << style;
    }
    floating->SetOwnPainter(nullptr);
  }
}

// An opened entry of a bar and the popup under it are one shape: the strip between them takes the
// opened gradient's colour of the edge it touches. A plain button and a menu's items keep the flat
// rule, the owner-link brush.
TEST_F(StylePainters, Office11OpenedEntryJoinsItsPopupInTheColourOfTheTouchingEdge) {
  TqzBarOffice11Painter office11(nullptr);
  ASSERT_NE(Office11Color(32), Office11Color(33));
  ASSERT_FALSE(window->IsVertical());
  auto* sub = new TqzBarSubItem(form);
  sub->SetCaption("More");
  Placed(sub);
  TqzBarItemControl* button = AddButton("Open");
  // Adding the button made the window's controls anew.
  TqzBarItemControl* entry = sub->GetLink(0)->GetControl();
  RECT probe{39, 39, 40, 40};
  FillRect(DC(), &probe, window->GetOwnerLinkBrush());
  const TColor link = Pixel(39, 39);
  ASSERT_NE(link, Sys(Office11Color(32)));
  ASSERT_NE(link, Sys(Office11Color(33)));
  const TRect item(5, 5, 30, 25), below(6, 25, 29, 26), above(6, 4, 29, 5);
  struct Case {
    const char* name;
    TqzBarItemControl* control;
    Byte paintKind;
    TRect join;
    TColor expected;
  } cases[] = {{"entry, popup below", entry, qzPaintHorizontal, below, Sys(Office11Color(33))},
               {"entry, popup above", entry, qzPaintHorizontal, above, Sys(Office11Color(32))},
               {"plain button", button, qzPaintHorizontal, below, link},
               {"menu item", entry, qzPaintMenu, below, link}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TqzBarItemControlDrawParams* params = c.control->GetDrawParams();
    params->DropDownOpen = true;
    params->PaintKind = c.paintKind;
    Clear();
    office11.FillOwnerJoin(window, DC(), c.control, c.join, item);
    EXPECT_EQ(Pixel(c.join.Left, c.join.Top), c.expected);
    EXPECT_EQ(Pixel(c.join.Right - 1, c.join.Top), c.expected);
    EXPECT_EQ(Pixel(17, 15), Sys(clBtnFace));
    params->DropDownOpen = false;
  }
}

// Edits in an Office-11 menu start at the captions of the buttons and frame only when selected.
TEST_F(StylePainters, Office11MenuEditsLineUpWithTheCaptions) {
  TqzBarPainterClass office11 = BarPainterClassOf<TqzBarOffice11Painter>();
  TqzBarButtonControl* control = AddButton("Open");
  auto* params = control->GetDrawParams();
  for (Byte kind : {qzPaintMenu, qzPaintHorizontal})
    for (bool selected : {false, true}) {
      params->PaintKind = kind;
      params->SelectedLook = selected;
      control->SetNonRecent(true);
      EXPECT_EQ(office11->IsEditFramedSelected(params), kind == qzPaintMenu && selected) << int(kind) << selected;
      EXPECT_EQ(office11->EditGlyphSpacing(params),
                kind == qzPaintMenu ? office11->MenuCaptionIndent(params) : control->GlyphPartWidth());
    }
  TRect margins;
  office11->GetEditMenuMargins(params, margins);
  EXPECT_EQ(margins, TRect(window->IconAreaSize() - control->TextIndent(), 0, 0, 0));
}

// A checked entry of the quick-customizing menu has its check framed as selected.
TEST_F(StylePainters, FlatQuickCustomizingCheck) {
  TqzBarButtonControl* control = AddButton("Open");
  TqzBarPainterClass flat = FlatPainterInstance();
  // The check square is as wide as the row is high; the flat one lies a pixel inside it, so that
  // its frame and the strip beside it meet the entry's face.
  struct Case {
    TqzBarPainterClass painter;
    TRect square;
  } squares[] = {{BarPainterClassOf<TqzBarPainter>(), TRect(10, 4, 30, 24)}, {flat, TRect(11, 5, 29, 23)}};
  for (const Case& c : squares) {
    TRect square(10, 4, 200, 24);
    Integer right = 0;
    c.painter->SetQuickItemRect(control, DC(), true, right, square);
    EXPECT_EQ(right, 30);
    EXPECT_EQ(square, c.square);
  }
  // A checked square is left to its check; an unchecked one shows the window's own background
  // round the smaller square.
  manager->SetStyle(bmsFlat);
  RECT probe{39, 39, 40, 40};
  FillRect(DC(), &probe, window->BackgroundBrush());
  const TColor face = Pixel(39, 39);
  ASSERT_NE(face, Sys(clBtnFace));
  for (bool checked : {true, false}) {
    Clear();
    TRect square(2, 4, 200, 24);
    Integer right = 0;
    flat->SetQuickItemRect(control, DC(), checked, right, square);
    EXPECT_EQ(Count(face), checked ? 0 : 20 * 20) << checked;
    EXPECT_EQ(Pixel(1, 4), Sys(clBtnFace));
  }
  Clear();
  flat->DrawQuickItemCheck(control, DC(), 0, TRect(5, 5, 20, 20));
  EXPECT_EQ(Count(clBtnFace), 40 * 40);
  flat->DrawQuickItemCheck(control, DC(), 1, TRect(5, 5, 20, 20));
  EXPECT_NE(Pixel(5, 12), Sys(clBtnFace));
  EXPECT_EQ(Pixel(12, 12), Sys(clBtnFace));
  EXPECT_NE(Pixel(21, 12), Sys(clBtnFace));
  EXPECT_EQ(Pixel(22, 12), Sys(clBtnFace));
}

TEST_F(StylePainters, ButtonSheetPerStyle) {
  auto* open = new TqzBarButton(form);
  open->SetCaption("&Open");
  auto* save = new TqzBarButton(form);
  save->SetCaption("&Save");
  save->SetButtonStyle(bsDropDown);
  auto* bold = new TqzBarButton(form);
  bold->SetCaption("&Bold");
  bold->SetButtonStyle(bsChecked);
  bold->SetDown(true);
  auto* exit = new TqzBarButton(form);
  exit->SetCaption("E&xit");
  exit->SetEnabled(false);
  TBitmap glyph;
  PaintTestGlyph(glyph, 3);
  for (TqzBarButton* item : {open, save, bold, exit}) {
    item->SetGlyph(&glyph);
    item->SetPaintStyle(psCaptionGlyph);
    menu->GetItemLinks()->AddLinkForItem(item);
  }
  window->SetItemLinks(menu->GetItemLinks());
  const String folder = TestOutputFolder();
  struct Sheet {
    TqzBarManagerStyle style;
    const char* name;
  } sheets[] = {{bmsStandard, "standard"}, {bmsEnhanced, "enhanced"}, {bmsFlat, "flat"}, {bmsOffice11, "office11"}};
  for (const Sheet& sheet : sheets) {
    manager->SetStyle(sheet.style);
    window->Refresh(true);
    window->ChangeActive(true);
    window->SetSelectedControl(menu->GetItemLinks()->GetVisibleLink(0)->GetControl());
    UpdateWindow(form->GetHandle());
    EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), folder + "/bar-buttons-" + sheet.name + ".png"));
    window->ChangeActive(false);
  }
}

// The default look, recording which rings of an edit's border take a brush and where a static
// caption starts.
class TBorderRecordingPainter : public TqzBarPainter {
  TAVREN_CLASS(TBorderRecordingPainter, TqzBarPainter)
  QZ_BAR_PAINTER_CLASS(TBorderRecordingPainter)
 public:
  using TqzBarPainter::TqzBarPainter;
  void FrameItemBackground(TqzBarItemControl*, HDC, bool AUseBrush, HBRUSH, const TRect&) override {
    rings.push_back(AUseBrush);
  }
  void DrawCaptionText(TqzBarItemControl*, HDC, UINT, bool, bool, bool, bool, bool, Integer, const TRect& R,
                       const String&) override {
    captionRect = R;
  }
  Integer MenuCaptionIndent(TqzBarItemControlDrawParams*) override { return 37; }
  std::vector<bool> rings;
  TRect captionRect;
};
TAVREN_CLASS_IMPL(TBorderRecordingPainter)

// A ring of an edit's border takes the bar window's brush as a brush (not the window's own
// background) where the edit stands in a non-recent band, and the inner ring also round a
// selected or disabled edit.
TEST_F(StylePainters, EditBorderRingsTakeTheBrushForNonRecentSelectedAndDisabledEdits) {
  auto* edit = new TqzBarEdit(form);
  TqzBarItemControl* control = Placed(edit);
  auto* params = dynamic_cast<TqzBarEditLikeControlDrawParams*>(control->GetDrawParams());
  ASSERT_NE(params, nullptr);
  auto* painter = BarPainterClassOf<TBorderRecordingPainter>();
  struct Case {
    bool selected, enabled, nonRecent, whole;
    std::vector<bool> rings;  // the outer ring (when not an edge), then the inner one
  } cases[] = {
      {false, true, false, false, {false, false}},
      {false, true, true, false, {true, true}},
      {true, true, false, false, {true}},
      {false, false, false, false, {false, true}},
      {true, true, false, true, {false}},
      {true, true, true, true, {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selected << c.enabled << c.nonRecent << c.whole);
    params->SelectedLook = c.selected;
    params->EnabledLook = c.enabled;
    params->FramesWholeItemLook = c.whole;
    control->SetNonRecent(c.nonRecent);
    painter->rings.clear();
    TRect r(2, 2, 38, 22);
    painter->DrawEditBorder(params, r);
    EXPECT_EQ(painter->rings, c.rings);
    EXPECT_EQ(r, TRect(4, 4, 36, 20));
  }
  control->SetNonRecent(false);
}

// A left-aligned static item with a glyph in a menu starts its caption where menu captions start
// (the painter's MenuCaptionIndent), its glyph in a button's width before it; on a bar the caption
// follows that width.
TEST_F(StylePainters, StaticCaptionInAMenuStartsAtTheMenuCaptionIndent) {
  auto* label = new TqzBarStatic(form);
  label->SetCaption("Ready");
  TqzBarItemControl* control = Placed(label);
  auto* params = dynamic_cast<TqzBarStaticLikeControlDrawParams*>(control->GetDrawParams());
  ASSERT_NE(params, nullptr);
  params->ContentParts = qzContentIcon | qzContentText;
  params->GlyphExtent = TSize(23, 22);
  auto* painter = BarPainterClassOf<TBorderRecordingPainter>();
  struct Case {
    Byte kind;
    TAlignment alignment;
    Integer left, right;
    bool glyphAtStart;
  } cases[] = {
      {qzPaintMenu, taLeftJustify, 2 + 37, 38, true},
      {qzPaintMenu, taCenter, 2, 38, false},
      {qzPaintMenu, taRightJustify, 2, 36, false},
      {qzPaintHorizontal, taLeftJustify, 2 + 23 + 2, 38, true},
  };
  TSize image = control->GlyphSize(params->GlyphSizeKind, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.alignment);
    params->PaintKind = c.kind;
    params->Alignment = c.alignment;
    painter->DrawStaticItem(params, TRect(2, 2, 38, 22));
    EXPECT_EQ(painter->captionRect.Left, c.left);
    EXPECT_EQ(painter->captionRect.Right, c.right);
    if (c.glyphAtStart) {
      EXPECT_EQ(control->GetViewInfo()->GetGlyphBounds().Left, 2 + (23 - image.cx) / 2);
    }
  }
}

// A static item with a glyph and no caption centres the glyph in the whole item, along a bar and
// down a rotated one, when the item is set wider than a button.
TEST_F(StylePainters, IconOnlyStaticItemCentresItsGlyphInTheWholeItem) {
  auto* label = new TqzBarStatic(form);
  TqzBarItemControl* control = Placed(label);
  auto* params = dynamic_cast<TqzBarStaticLikeControlDrawParams*>(control->GetDrawParams());
  ASSERT_NE(params, nullptr);
  params->ContentParts = qzContentIcon;
  params->GlyphExtent = TSize(23, 22);
  auto* painter = BarPainterClassOf<TBorderRecordingPainter>();
  TSize image = control->GlyphSize(params->GlyphSizeKind, 0);
  const struct {
    Byte kind;
    TRect item;
  } cases[] = {{qzPaintHorizontal, TRect(2, 2, 62, 24)}, {qzPaintRotated, TRect(2, 2, 24, 62)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    params->PaintKind = c.kind;
    painter->DrawStaticItem(params, c.item);
    TRect glyph = control->GetViewInfo()->GetGlyphBounds();
    EXPECT_EQ(glyph.Left, c.item.Left + (c.item.Width() - image.cx) / 2);
    EXPECT_EQ(glyph.Top, c.item.Top + (c.item.Height() - image.cy) / 2);
  }
}

// A disabled edit shows the colour its bar window's background brush fills with, a system-colour
// code among them.
TEST_F(StylePainters, DisabledEditTakesTheColourOfTheBarBrush) {
  auto* edit = new TqzBarEdit(form);
  TqzBarItemControl* control = Placed(edit);
  TqzBarPainterClass painter = BarPainterClassOf<TqzBarPainter>();
  ASSERT_EQ(window->BackgroundBrush(), SysColorBrushCode(COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(painter->EditDisabledColor(control)), ColorToRGB(clBtnFace));
  control->GetDrawParams()->EnabledLook = false;
  EXPECT_EQ(ColorToRGB(painter->EditAreaColor(control->GetDrawParams())), ColorToRGB(clBtnFace));
}

}  // namespace
