/*
 * Checks the container control on a visible form: its geometry and window region, focus and hot
 * styles, keys, context menus, colours, skins and native themes. Most tests create a container on
 * the fixture's form, change its style, let messages run with Pump, and then read the view info or
 * pixels of the form. Layout and painting follow from messages, so the checks come after Pump.
 * Mouse and typing tests go through scripted input, which takes screen coordinates. A test that
 * installs a skin painter or theme provider takes it out again before it ends.
 */
#include "EditorsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "gdi/UxTheme.h"
#include "toolkit/editors/kvButtons.h"
#include "toolkit/editors/kvRadioGroup.h"
#include "toolkit/foundation/kvGeometry.h"
#include "user/InputEvents.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

namespace {

using Container = EditorsTest;

// Each container is 100 by 60, and the rectangles and points here are in its own coordinates.
// borderRect is also the expected client rectangle.
struct GeometryCase {
  const char* name;
  TkvLookAndFeelKind kind;
  TkvBorders edges;
  bool transparentBorder;
  bool shadow;
  TRect borderRect;
  TRect trackingBounds;
  TPoint inRegion;
  TPoint outOfRegion;  // (-1, -1): the region leaves nothing out
};

TEST_F(Container, GeometryFollowsBorderEdgesTransparencyAndShadow) {
  const TkvBorders all = kvAllBorders;
  const TkvBorders topBottom{bTop, bBottom};
  // A transparent ring of one pixel plus an ultra-flat border of one puts the content at 2, hence
  // (2, 2, 98, 58). A shadow takes three more at the right and bottom, giving 95 and 55. An opaque
  // border has no ring, so the content starts at 1.
  const GeometryCase kCases[] = {
      {"single, transparent: outer ring cut", lfUltraFlat, all, true, false, TRect(2, 2, 98, 58), TRect(1, 1, 99, 59),
       TPoint(1, 1), TPoint(0, 0)},
      {"shadow: L-shaped region", lfUltraFlat, all, true, true, TRect(2, 2, 95, 55), TRect(1, 1, 96, 56),
       TPoint(98, 58), TPoint(97, 2)},
      {"top and bottom edges: side bands left out", lfUltraFlat, topBottom, true, false, TRect(2, 2, 98, 58),
       TRect(2, 1, 98, 59), TPoint(2, 0 + 1), TPoint(1, 30)},
      {"opaque border", lfUltraFlat, all, false, false, TRect(1, 1, 99, 59), TRect(0, 0, 100, 60), TPoint(0, 0),
       TPoint(-1, -1)},
      {"opaque, top and bottom edges", lfUltraFlat, topBottom, false, false, TRect(0, 1, 100, 59),
       TRect(0, 0, 100, 60), TPoint(0, 0), TPoint(-1, -1)},
      {"3-D border fills the transparent ring", lfStandard, all, true, false, TRect(2, 2, 98, 58),
       TRect(0, 0, 100, 60), TPoint(0, 0), TPoint(-1, -1)},
  };
  form->Show();
  for (const GeometryCase& c : kCases) {
    SCOPED_TRACE(c.name);
    auto* container = new TTestContainer(form);
    container->SetParent(form);
    container->SetBounds(10, 10, 100, 60);
    TkvContainerStyle* style = container->GetStyle();
    style->GetLookAndFeel()->SetKind(c.kind);
    style->SetEdges(c.edges);
    style->SetTransparentBorder(c.transparentBorder);
    style->SetShadow(c.shadow);
    Pump();
    TkvContainerViewInfo* info = container->GetViewInfo();
    EXPECT_EQ(info->BorderRect, c.borderRect);
    EXPECT_EQ(info->ClientRect, c.borderRect);
    // The tracking bounds include the border but not the transparent ring. With only top and
    // bottom edges the side bands drop out too, so they start at x = 2.
    TRect tracking;
    container->GetMouseTrackingBounds(tracking);
    EXPECT_EQ(tracking, c.trackingBounds);
    HWND window = container->GetHandle();
    EXPECT_TRUE(InWindowRegion(window, c.inRegion.X, c.inRegion.Y));
    // A negative x marks a case with nothing cut away, where there is no outside point to probe.
    if (c.outOfRegion.X >= 0) {
      EXPECT_FALSE(InWindowRegion(window, c.outOfRegion.X, c.outOfRegion.Y));
      // What the region leaves out shows the form.
      EXPECT_EQ(FormPixel(10 + c.outOfRegion.X, 10 + c.outOfRegion.Y), ColorToRGB(clBtnFace));
    }
    EXPECT_EQ(FormPixel(10 + 50, 10 + 30), ColorToRGB(clWindow));
    // Each case puts its container at the same place, so the one before has to be gone.
    delete container;
  }
}

TEST_F(Container, UltraFlatBorderTurnsHighlightedWhenFocused) {
  auto* container = new TTestContainer(form);
  container->SetParent(form);
  container->SetBounds(10, 10, 100, 60);
  container->GetStyle()->GetLookAndFeel()->SetKind(lfUltraFlat);
  auto* other = new TTestContainer(form);
  other->SetParent(form);
  other->SetBounds(10, 100, 100, 60);
  form->Show();
  // The hot style depends on the mouse, so the cursor is placed before the first pixel is read.
  // Only the focus then changes between the two readings.
  SetCursorPos(390, 290);
  other->SetFocus();
  Pump();
  // Column 0 is the transparent ring, so the frame is in column 1 of the container.
  EXPECT_EQ(FormPixel(10 + 1, 10 + 30), ColorToRGB(clBtnShadow));
  container->SetFocus();
  Pump();
  EXPECT_TRUE(container->Focused());
  EXPECT_EQ(FormPixel(10 + 1, 10 + 30), ColorToRGB(clHighlight));
}

TEST_F(Container, TypedKeysReachOnlyTheInnerWindowAndCtrlTabIsLeftAlone) {
  auto* container = new TTestContainer(form);
  container->SetParent(form);
  container->SetBounds(10, 10, 150, 30);
  auto* edit = new TEdit(form);
  // An edit that sizes itself to its font would not keep the height of the client area.
  edit->SetAutoSize(false);
  edit->SetParent(container);
  container->SetInnerControl(edit);
  auto* next = new TEdit(form);
  next->SetParent(form);
  next->SetBounds(10, 60, 100, 24);
  form->Show();
  Pump();
  // The inner control covers the client area, in the container's colours.
  EXPECT_EQ(edit->GetBoundsRect(), container->GetViewInfo()->ClientRect);
  container->SetFocus();
  Pump();
  // Focusing the container passes the focus on to the inner control's window, which is why typed
  // text lands there and the container counts no key.
  EXPECT_EQ(GetFocus(), edit->GetHandle());
  ScriptTypeText("ab");
  Pump();
  EXPECT_EQ(edit->GetText(), "ab");
  EXPECT_EQ(container->keyDowns, 0);

  // The container's own key handling: Tab moves on, Ctrl+Tab is not consumed.
  Word key = VK_TAB;
  // Key is passed by reference, and zero on return means the container consumed it. The method is
  // called directly because typed keys go to the inner window.
  _TkvContainerAccess::KeyDown(container, key, TShiftState{ssCtrl});
  EXPECT_EQ(key, VK_TAB);
  key = VK_TAB;
  _TkvContainerAccess::KeyDown(container, key, TShiftState{});
  EXPECT_EQ(key, 0);
  // next follows the container in the tab order, so it receives the focus.
  EXPECT_EQ(GetFocus(), next->GetHandle());
}

// Who a context request asks, in order.
struct TAskLog : TObject {
  std::vector<TObject*> asked;
  // Leaves the handled flag as it is, so the request counts as not taken and goes on to the next
  // one to ask.
  void Popup(TObject* Sender, TPoint, bool&) { asked.push_back(Sender); }
};

// A right click that nobody takes asks the control and then its form, once each.
TEST_F(Container, ARightClickAsksTheControlAndThenItsFormOnce) {
  TAskLog log;
  form->SetOnContextPopup(MakeEvent<&TAskLog::Popup>(&log));
  auto* container = new TTestContainer(form);
  auto* button = new TkvButton(form);
  auto* radio = new TkvRadioButton(form);
  TControl* controls[] = {container, button, radio};
  for (Integer i = 0; i < 3; ++i) {
    controls[i]->SetParent(form);
    // Rows 40 apart with controls 30 high, so a click at (20, 15) within one control cannot touch
    // another.
    controls[i]->SetBounds(10, 10 + 40 * i, 120, 30);
    controls[i]->SetOnContextPopup(MakeEvent<&TAskLog::Popup>(&log));
  }
  form->Show();
  Pump();
  for (TControl* control : controls) {
    SCOPED_TRACE(control->ClassName());
    log.asked.clear();
    const TPoint at = control->ClientToScreen(TPoint(20, 15));
    ScriptClick(POINT{at.X, at.Y}, MouseButton::Right);
    Pump();
    // The comparison covers order and number: a control asked twice, or the form asked first,
    // would fail.
    EXPECT_EQ(log.asked, (std::vector<TObject*>{control, form}));
  }
  // While a descendant holds the popup-menu lock the request ends at the container unheard.
  container->RaisePopupMenuLock(true);
  log.asked.clear();
  const TPoint at = container->ClientToScreen(TPoint(20, 15));
  ScriptClick(POINT{at.X, at.Y}, MouseButton::Right);
  Pump();
  EXPECT_TRUE(log.asked.empty());
  // Undoes the lock raised above.
  container->RaisePopupMenuLock(false);
  form->SetOnContextPopup({});
  ScriptMouseMove(POINT{1200, 1000});  // no later test starts with the mouse over a control
  Pump();
}

TEST_F(Container, AUserColorMarksTheNormalStyleAndParentColorClearsIt) {
  auto* container = new TTestContainer(form);
  container->SetParent(form);
  container->SetBounds(10, 10, 100, 30);
  form->Show();
  Pump();
  // The starting point: the window colour comes from the style's default, with nothing assigned
  // and the parent's colour not in use.
  EXPECT_FALSE(container->GetParentColor());
  EXPECT_EQ(container->GetColor(), clWindow);
  EXPECT_FALSE(container->GetStyle()->GetAssignedValues().Contains(svColor));
  container->SetColor(clYellow);
  EXPECT_TRUE(container->GetStyle()->GetAssignedValues().Contains(svColor));
  EXPECT_EQ(container->GetStyle()->GetColor(), clYellow);
  Pump();
  EXPECT_EQ(FormPixel(10 + 50, 10 + 15), ColorToRGB(clYellow));
  // Taking the parent's colour has to drop the style's own one as well, or the yellow would go on
  // winning over the form's colour.
  container->SetParentColor(true);
  EXPECT_FALSE(container->GetStyle()->GetAssignedValues().Contains(svColor));
  EXPECT_EQ(container->GetColor(), clBtnFace);
  Pump();
  EXPECT_EQ(FormPixel(10 + 50, 10 + 15), ColorToRGB(clBtnFace));
}

// Looks like a label: it takes its parent's colour unless it is given one.
class TParentColoredContainer : public TTestContainer {
  TAVREN_CLASS(TParentColoredContainer, TTestContainer)
 public:
  using TTestContainer::TTestContainer;
  bool DefaultParentColor() override { return true; }
};
TAVREN_CLASS_IMPL(TParentColoredContainer)

TEST_F(Container, ALabelLikeContainerFollowsItsParentsColour) {
  auto* container = new TParentColoredContainer(form);
  // Called by hand here. This step applies DefaultParentColor, so ParentColor is checked only
  // after it.
  container->AfterConstruction();
  EXPECT_TRUE(container->GetParentColor());
  container->SetParent(form);
  container->SetBounds(10, 10, 100, 30);
  // Set after the container has its parent, so the container has to pick up a later change and not
  // just the colour it found at the start.
  form->SetColor(clAqua);
  form->Show();
  Pump();
  EXPECT_EQ(container->GetColor(), clAqua);
  EXPECT_FALSE(container->GetStyle()->GetAssignedValues().Contains(svColor));
  EXPECT_EQ(FormPixel(10 + 50, 10 + 15), ColorToRGB(clAqua));
  // A colour of its own stays.
  auto* colored = new TParentColoredContainer(form);
  colored->GetStyle()->SetColor(clYellow);
  // The colour was assigned before this step, which must then leave ParentColor off although the
  // class asks for it by default.
  colored->AfterConstruction();
  EXPECT_FALSE(colored->GetParentColor());
}

// Stands for a skin's painter: its container frames are olive, brighter when highlighted.
class TFrameSkinPainter : public TkvUltraFlatLookAndFeelPainter {
 public:
  TColor ContainerFrameColor(bool Highlighted) override { return Highlighted ? clYellow : clOlive; }
};

TEST_F(Container, ASkinPainterDrawsAOnePixelFrameInItsContainerFrameColour) {
  TkvCustomLookAndFeelPainterClass skin = PainterClassOf<TFrameSkinPainter>();
  // The look and feel finds the painter by this name, so it must be registered before SetSkinName
  // is called below.
  ASSERT_TRUE(ExtendedStylePaintersInstance()->AddPainter("FrameSkin", skin, nullptr));
  auto* container = new TTestContainer(form);
  container->SetParent(form);
  container->SetBounds(10, 10, 100, 60);
  container->GetStyle()->GetLookAndFeel()->SetSkinName("FrameSkin");
  // A 3-D border is normally two pixels wide. The expected width of 1 below shows that the skin's
  // frame replaces it.
  container->GetStyle()->SetBorderStyle(cbs3D);
  form->Show();
  Pump();
  TkvContainerViewInfo* info = container->GetViewInfo();
  EXPECT_EQ(info->Painter, skin);
  EXPECT_EQ(info->BorderWidth, 1);
  // The transparent border gives way to the skin's frame.
  EXPECT_EQ(info->BorderRect, TRect(2, 2, 98, 58));
  // The only control of the form has the focus: its frame is the highlighted one.
  ASSERT_TRUE(container->Focused());
  EXPECT_EQ(FormPixel(10 + 1, 10 + 30), ColorToRGB(clYellow));
  // One pixel further in is already content, so the frame is a single pixel wide.
  EXPECT_EQ(FormPixel(10 + 2, 10 + 30), ColorToRGB(clWindow));
  auto* other = new TTestContainer(form);
  other->SetParent(form);
  other->SetBounds(10, 100, 100, 60);
  // Moving the focus away is what turns the frame from the highlighted colour to the plain one.
  other->SetFocus();
  Pump();
  EXPECT_EQ(FormPixel(10 + 1, 10 + 30), ColorToRGB(clOlive));
  // Deleted while the painter is still registered, because its style refers to the skin.
  delete container;
  ExtendedStylePaintersInstance()->RemovePainter("FrameSkin");
}

TEST_F(Container, TheHotStyleNeedsTheMouseWithoutButtonsOrKeysAndHotTrack) {
  auto* container = new TTestContainer(form);
  container->SetParent(form);
  container->SetBounds(10, 10, 100, 60);
  container->GetStyle()->SetBorderStyle(cbsSingle);
  container->GetStyleHot()->SetBorderColor(clRed);
  // The focus is elsewhere: a focused container shows its focused style, hot or not.
  auto* other = new TTestContainer(form);
  other->SetParent(form);
  other->SetBounds(10, 100, 100, 60);
  // Places the form so that the screen point (5, 5), used below to take the mouse away, lies
  // outside it.
  form->SetBounds(100, 100, 300, 200);
  form->Show();
  other->SetFocus();
  Pump();
  struct Case {
    const char* name;
    bool hotTrack;
    // Zero stands for no key.
    UINT heldKey;
    TPoint at;
    bool hot;
  };
  // Only the first case meets every condition. The ring case fails because x = 0 lies outside the
  // tracking bounds, which start at 1 for a transparent border of this kind.
  const Case kCases[] = {
      {"over the control", true, 0, TPoint(50, 30), true},
      {"on the transparent ring", true, 0, TPoint(0, 30), false},
      {"with Ctrl held", true, VK_CONTROL, TPoint(50, 30), false},
      {"hot tracking off", false, 0, TPoint(50, 30), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    container->GetStyle()->SetHotTrack(c.hotTrack);
    // Each case starts with the mouse away, and the time passed lets a hot state left by the
    // previous case end.
    ScriptMouseMove(TPoint(5, 5));
    PassTime(50);
    // Pressed before the mouse moves in, so that the key is already down when the move is handled.
    // It is released after the checks, so the next case starts without it.
    if (c.heldKey) InputKey(c.heldKey, true);
    ScriptMouseMove(container->ClientToScreen(c.at));
    Pump();
    EXPECT_EQ(container->ActiveStyle() == container->GetStyleHot(), c.hot);
    // The hot style alone has a red border; without it the container shows the default
    // clWindowFrame of its normal style.
    EXPECT_EQ(container->GetViewInfo()->BorderColor, c.hot ? clRed : clWindowFrame);
    if (c.heldKey) InputKey(c.heldKey, false);
  }
  // Leaving the tracking bounds ends the hot state through the mouse-leave watch.
  container->GetStyle()->SetHotTrack(true);
  ScriptMouseMove(container->ClientToScreen(TPoint(50, 30)));
  Pump();
  ASSERT_EQ(container->ActiveStyle(), container->GetStyleHot());
  ScriptMouseMove(TPoint(5, 5));
  PassTime(50);
  EXPECT_EQ(container->ActiveStyle(), container->GetStyle());
}

// Visual styles in use: every class opens; the content lies one pixel inside; navy frames, silver
// fill.
class NavyTheme : public ThemeProvider {
 public:
  BOOL IsThemeActive() override { return TRUE; }
  BOOL IsAppThemed() override { return TRUE; }
  // Any non-zero handle means the class was opened. It is never followed here, and closing it does
  // nothing.
  HTHEME OpenThemeData(HWND, const char16_t*) override { return reinterpret_cast<HTHEME>(1); }
  HRESULT CloseThemeData(HTHEME) override { return S_OK; }
  HRESULT GetThemeBackgroundContentRect(HTHEME, HDC, int, int, const RECT* Bounds, RECT* Content) override {
    *Content = RectInflated(*Bounds, -1, -1);
    return S_OK;
  }
  // A COLORREF holds blue in its high byte, so 0x800000 is half-strength blue, which is navy.
  // Every property other than the border colour gets silver.
  HRESULT GetThemeColor(HTHEME, int, int, int Property, COLORREF* Color) override {
    *Color = Property == TMT_BORDERCOLOR ? 0x800000 : 0xC0C0C0;
    return S_OK;
  }
};

void SwitchTheme(ThemeProvider* Provider) {
  // The provider changes before the broadcast, so windows that react to the message already ask
  // the new one.
  SetThemeProvider(Provider);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
}

TEST_F(Container, ANativeStyleContainerLeavesItsFrameToTheTheme) {
  NavyTheme theme;
  SwitchTheme(&theme);
  auto* container = new TTestContainer(form);
  container->SetParent(form);
  container->SetBounds(10, 10, 100, 60);
  container->GetStyle()->GetLookAndFeel()->SetNativeStyle(true);
  container->GetStyle()->SetBorderStyle(cbsSingle);
  form->Show();
  Pump();
  TkvContainerViewInfo* info = container->GetViewInfo();
  EXPECT_TRUE(info->NativeStyle);
  EXPECT_FALSE(container->IsBorderCustomDrawn());
  // No window region: the theme's frame is drawn whole.
  EXPECT_TRUE(InWindowRegion(container->GetHandle(), 0, 0));
  EXPECT_EQ(FormPixel(10, 10 + 30), static_cast<TColor>(0x800000));
  // The theme's content rectangle lies one pixel in, so the navy frame is column 0 and the content
  // starts at column 1. There is no transparent ring in between.
  EXPECT_EQ(FormPixel(10 + 1, 10 + 30), ColorToRGB(clWindow));
  // Disabled without a colour of its own, it takes the theme's fill colour.
  container->SetEnabled(false);
  Pump();
  // The view info fetched before the control was disabled is read again: it is recalculated in
  // place, so the pointer stays valid.
  EXPECT_EQ(info->BackgroundColor, static_cast<TColor>(0xC0C0C0));
  // The container goes first, while the provider it was drawn with is still installed. The
  // provider is then taken out before theme, a local object, is destroyed.
  delete container;
  SwitchTheme(nullptr);
}

}  // namespace
