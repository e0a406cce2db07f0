#include <gtest/gtest.h>


#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "gdi/SysMetrics.h"
#include "rtl/SysUtils.h"
#include "user/Clock.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "vcl/Forms.h"

namespace {

struct TCloseClicks : TObject {
  Integer count = 0;
  void Clicked(TObject*) { ++count; }
};

// A main menu of four entries on a shown form; the manager's close button is off until a test
// turns it on.
class MainMenuCloseButton : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->SetColor(clBtnFace);
    form->Show();
    manager->SetOnCloseButtonClick(MakeEvent<&TCloseClicks::Clicked>(&clicks));
    menu = manager->GetBars()->AddBar();
    menu->SetCaption("Menu");
    AddCaptionButtons(menu->GetItemLinks(), {"&File", "&Edit", "&View", "&Help"});
    menu->SetIsMainMenu(true);
    menu->SetDockingStyle(dsTop);
    menu->SetFloatLeft(120);
    menu->SetFloatTop(120);
    menu->SetVisible(true);
    Pump();
    Later();
  }
  // Clicks before are long past: no double click joins them.
  void Later() { static_cast<FakeClock&>(CurrentClock()).Advance(2000); }
  TqzBarControl* Window() { return menu->GetBarControl(); }
  TRect Button() {
    TRect r;
    Window()->GetMDIButtonRect(r);
    return r;
  }
  POINT ScreenPoint(const TPoint& AClient) {
    TPoint p = Window()->ClientToScreen(AClient);
    return {p.X, p.Y};
  }
  POINT ButtonCentre() {
    TRect r = Button();
    return ScreenPoint(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
  // The pixel of the window's client point, as 0xRRGGBB.
  uint32_t Pixel(const TPoint& AClient) {
    HWND root = GetAncestor(Window()->GetHandle(), GA_ROOT);
    UpdateWindow(root);
    PixelImage image = screen.WindowImage(root);
    RECT window;
    GetWindowRect(root, &window);
    POINT p = ScreenPoint(AClient);
    return image.pixels[static_cast<size_t>(p.Y - window.Top) * image.width + (p.X - window.Left)] & 0xFFFFFF;
  }
  static uint32_t Rgb(int AIndex) {
    COLORREF c = GetSysColor(AIndex);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  TqzBar* menu = nullptr;
  TCloseClicks clicks;
};

}  // namespace

// Off, the menu lays out as ever; on, the button takes the system's menu-button size less 2 by
// less 4 at the far end of the bar (in the last row of a floating menu that has room, at the foot
// of a vertical one), clear of every entry, and the bar grows by it along its length.
TEST_F(MainMenuCloseButton, TheButtonTakesItsPlaceAtTheFarEndOfTheMenuOnlyWhileShown) {
  const TSize size(GetSystemMetrics(SM_CXMENUSIZE) - 2, GetSystemMetrics(SM_CYMENUSIZE) - 4);
  for (TqzBarDockingStyle style : {dsTop, dsLeft, dsNone}) {
    manager->SetShowCloseButton(false);
    menu->SetDockingStyle(style);
    Pump();
    TqzBarControl* window = Window();
    ASSERT_NE(window, nullptr) << style;
    EXPECT_FALSE(window->ShowsMDIButtons()) << style;
    const TRect none = Button();
    EXPECT_TRUE(IsRectEmpty(&none)) << style;
    const bool vertical = style == dsLeft;
    const Integer fullWithout = vertical ? window->FullHeight(style) : window->FullWidth(style);

    manager->SetShowCloseButton(true);
    Pump();
    ASSERT_EQ(Window(), window) << style;
    EXPECT_TRUE(window->ShowsMDIButtons()) << style;
    const TRect button = Button();
    EXPECT_EQ(button.Width(), size.cx) << style;
    EXPECT_EQ(button.Height(), size.cy) << style;
    const TRect client = window->GetClientRect();
    TRect inside;
    IntersectRect(&inside, &button, &client);
    EXPECT_EQ(inside, button) << style << ": within the client area";
    for (Integer i = 0; i < menu->GetItemLinks()->GetCount(); ++i) {
      TRect item = menu->GetItemLinks()->GetLink(i)->GetItemRect(), overlap;
      EXPECT_FALSE(IntersectRect(&overlap, &item, &button)) << style << " entry " << i;
    }
    const Integer along = vertical ? size.cy : size.cx;
    EXPECT_EQ(vertical ? window->FullHeight(style) : window->FullWidth(style), fullWithout + along) << style;
    if (style == dsTop) {
      EXPECT_EQ(button.Right, client.Right - window->MarkSize());
      EXPECT_EQ(button.Top, (client.Height() - size.cy) / 2);
    }
    if (style == dsLeft) {
      EXPECT_EQ(button.Bottom, client.Bottom - window->MarkSize());
      EXPECT_NEAR(button.Left, (client.Width() - size.cx) / 2, 1) << "centred across";
    }
    if (style == dsNone) {
      // The four entries fit in one row: the button ends it.
      TRect last = menu->GetItemLinks()->GetLink(3)->GetItemRect();
      EXPECT_EQ(button.Right, client.Right);
      EXPECT_GE(button.Left, last.Right);
      EXPECT_LT(button.Top, last.Bottom);
    }
  }
}

// The default look draws the system close glyph in the button; with FlatCloseButton it sits in a
// raised edge that sinks while the button is pressed. Without the button that place is plain bar.
TEST_F(MainMenuCloseButton, TheButtonIsDrawnInItsStateAndNothingIsDrawnWithoutIt) {
  menu->GetItemLinks()->GetLink(3)->SetVisible(false);
  Pump();
  auto darkPixels = [&](const TRect& R) {
    Integer n = 0;
    for (Integer y = R.Top; y < R.Bottom; ++y)
      for (Integer x = R.Left; x < R.Right; ++x) n += Pixel(TPoint(x, y)) == Rgb(COLOR_WINDOWTEXT);
    return n;
  };
  manager->SetShowCloseButton(true);
  Pump();
  const TRect button = Button();
  ASSERT_FALSE(IsRectEmpty(&button));
  EXPECT_GT(darkPixels(button), 10) << "the cross";
  const String folder = TestOutputFolder();
  EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), folder + "/main-menu-close-button.png"));
  manager->SetFlatCloseButton(true);
  Pump();
  EXPECT_EQ(Pixel(button.TopLeft()), Rgb(COLOR_BTNHIGHLIGHT)) << "raised";
  EXPECT_EQ(Pixel(TPoint(button.Right - 1, button.Bottom - 1)), Rgb(COLOR_BTNSHADOW)) << "raised";
  EXPECT_GT(darkPixels(button), 10) << "the flat cross";
  EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), folder + "/main-menu-close-button-flat.png"));
  ScriptMouseMove(ButtonCentre());
  Pump();
  EXPECT_EQ(Window()->MDIButtonState(), 2) << "hot";
  SendMessage(Window()->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON,
              MAKELPARAM((button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2));
  Pump();
  EXPECT_EQ(Window()->MDIButtonState(), 4) << "pressed over it";
  EXPECT_EQ(Pixel(button.TopLeft()), Rgb(COLOR_BTNSHADOW)) << "sunken";
  EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), folder + "/main-menu-close-button-flat-pressed.png"));
  SendMessage(Window()->GetHandle(), WM_CANCELMODE, 0, 0);
  Pump();
  EXPECT_EQ(Window()->MDIButtonState(), 0);
  EXPECT_EQ(clicks.count, 0);

  manager->SetShowCloseButton(false);
  Pump();
  // Where the button was is plain background again.
  EXPECT_EQ(darkPixels(button), 0);
}

// A click on the button raises the manager's close-button notification; a press released off the
// button, or a click where the button would be while it is off, raises nothing.
TEST_F(MainMenuCloseButton, OnlyAClickReleasedOverTheButtonRaisesTheNotification) {
  manager->SetShowCloseButton(true);
  Pump();
  const POINT on = ButtonCentre();
  ScriptDrag(on, {on.X - 60, on.Y + 40}, 2);
  Pump();
  EXPECT_EQ(clicks.count, 0);
  EXPECT_EQ(Window()->MDIButtonState(), 0);
  EXPECT_NE(GetCapture(), Window()->GetHandle());
  Later();
  ScriptClick(on);
  Pump();
  EXPECT_EQ(clicks.count, 1);
  EXPECT_TRUE(menu->GetVisible()) << "the bar itself stays";
  EXPECT_NE(GetCapture(), Window()->GetHandle());

  manager->SetShowCloseButton(false);
  Pump();
  Later();
  ScriptClick(on);
  Pump();
  EXPECT_EQ(clicks.count, 1);
}

// The flat looks draw only the glyph on the bar, and put it in the selection frame on the
// selected tint while the cursor is over it.
TEST_F(MainMenuCloseButton, TheFlatLooksFrameTheButtonOnlyWhileHot) {
  manager->SetShowCloseButton(true);
  const String folder = TestOutputFolder();
  const struct {
    TqzBarManagerStyle style;
    const char* name;
  } kLooks[] = {{bmsFlat, "flat"}, {bmsOffice11, "office11"}};
  for (const auto& look : kLooks) {
    manager->SetStyle(look.style);
    // Off the bar: its leave watch notices at its next tick.
    ScriptMouseMove({5, 5});
    Pump();
    Later();
    Pump();
    ASSERT_EQ(Window()->MDIButtonState(), 0) << look.name;
    const TRect button = Button();
    ASSERT_FALSE(IsRectEmpty(&button)) << look.name;
    auto colour = [](HBRUSH ABrush) {
      LOGBRUSH info{};
      GetObject(ABrush, sizeof(info), &info);
      return static_cast<uint32_t>((GetRValue(info.lbColor) << 16) | (GetGValue(info.lbColor) << 8) |
                                   GetBValue(info.lbColor));
    };
    const TPoint corner(button.Left + 1, button.Top + 1);
    const uint32_t selected = colour(Window()->SelectedBrush());
    EXPECT_NE(Pixel(corner), selected) << look.name << ": no tint while idle";
    Integer dark = 0;
    for (Integer y = button.Top; y < button.Bottom; ++y)
      for (Integer x = button.Left; x < button.Right; ++x) dark += Pixel(TPoint(x, y)) == Rgb(COLOR_BTNTEXT);
    EXPECT_GT(dark, 10) << look.name << ": the cross";
    ScriptMouseMove(ButtonCentre());
    Pump();
    ASSERT_EQ(Window()->MDIButtonState(), 2) << look.name;
    EXPECT_EQ(Pixel(corner), selected) << look.name << ": the selected tint";
    EXPECT_NE(Pixel(button.TopLeft()), Pixel(corner)) << look.name << ": framed";
    EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), folder + "/main-menu-close-button-" + look.name + "-hot.png"));
  }
}
