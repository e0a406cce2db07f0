#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "RibbonFixture.h"
#include "RibbonTestSupport.h"
#include "backend/ScriptedInput.h"
#include "toolkit/bars/qzBarItems.h"
#include "toolkit/bars/qzBarSkinIntf.h"
#include "toolkit/bars/qzBarSkinnedPainter.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/InputEvents.h"
#include "user/Rects.h"

namespace {

// A toolbar and its menu drawn by the skinned bar painter with the ribbon as the skin: their
// parts are the ribbon's atlas pieces, in each colour scheme.
class RibbonSkinnedBars : public RibbonOnForm {
 protected:
  void SetUp() override {
    RibbonOnForm::SetUp();
    AddTab("Home");
    painter = std::make_unique<TqzBarSkinnedPainter>(ribbon);
    bar = AddBar("Tools");
    bar->SetDockingStyle(dsTop);
    open = AddButton("Open");
    loop = AddButton("Loop");
    loop->SetButtonStyle(bsChecked);
    loop->SetDown(true);
    AddButton("Convert");
    AddButton("Stop");
    // The menu opens under the last item, leaving the toolbar's caption in view.
    effects = new TqzBarSubItem(form);
    effects->SetCaption("Effects");
    bar->GetItemLinks()->AddLinkForItem(effects);
    for (const char* caption : {"Brightness", "Mirror", "Crop"}) {
      auto* item = new TqzBarButton(form);
      item->SetCaption(caption);
      effects->GetItemLinks()->AddLinkForItem(item);
    }
    effects->GetItemLinks()->GetLink(2)->SetBeginGroup(true);
    auto* mirror = static_cast<TqzBarButton*>(effects->GetItemLinks()->GetLink(1)->GetItem());
    mirror->SetButtonStyle(bsChecked);
    mirror->SetDown(true);
    // The painter is the window's before it first paints.
    bar->SetVisible(true);
    Toolbar()->SetOwnPainter(painter.get());
    Toolbar()->Refresh(true);
    Pump();
  }
  TqzBarButton* AddButton(const char* ACaption) {
    auto* button = new TqzBarButton(form);
    button->SetCaption(ACaption);
    button->SetPaintStyle(psCaption);
    bar->GetItemLinks()->AddLinkForItem(button);
    return button;
  }
  TCustomqzBarControl* Toolbar() { return bar->GetBarControl(); }
  // The window's pixel at a point of its whole rectangle.
  static COLORREF WindowPixel(TWinControl* AWindow, const TPoint& P) {
    Pump();
    UpdateAllWindows();
    HDC dc = GetWindowDC(AWindow->GetHandle());
    const COLORREF c = GetPixel(dc, P.X, P.Y);
    ReleaseDC(AWindow->GetHandle(), dc);
    return c;
  }

  std::unique_ptr<TqzBarSkinnedPainter> painter;
  TqzBar* bar = nullptr;
  TqzBarButton* open = nullptr;
  TqzBarButton* loop = nullptr;
  TqzBarSubItem* effects = nullptr;
};

TEST_F(RibbonSkinnedBars, AToolbarAndItsMenuDrawTheRibbonsAtlasPiecesInEachScheme) {
  const char* root = std::getenv("TAVREN_TEST_OUTPUT");
  COLORREF previous = CLR_INVALID;
  for (const char* scheme : {"Blue", "Black", "Silver"}) {
    SCOPED_TRACE(scheme);
    ribbon->SetColorSchemeName(scheme);
    Toolbar()->RepaintAll();
    // The toolbar's window is the scheme's toolbar piece, and the checked button its button face
    // in the down state, drawn over it.
    const Integer w = Toolbar()->GetWidth(), h = Toolbar()->GetHeight();
    TPoint offset;
    Toolbar()->ClientOffset(offset);
    TRect face = loop->GetLink(0)->GetItemRect();
    OffsetRect(&face, offset.X, offset.Y);
    RibbonSurface expected(w, h, clFuchsia);
    ribbon->DrawBackground(expected.DC(), TRect(0, 0, w, h), qzSkinPartToolbar, qzSkinStateNormal);
    const TPoint body(w - 5, h - 8);  // the caption band, right of the caption
    EXPECT_EQ(WindowPixel(Toolbar(), body), expected.At(body.X, body.Y)) << "the toolbar's piece";
    ribbon->DrawBackground(expected.DC(), face, qzSkinPartSmallButton, qzSkinStateDown);
    const TPoint inFace(face.Left + 3, face.Top + 3);
    EXPECT_EQ(WindowPixel(Toolbar(), inFace), expected.At(inFace.X, inFace.Y)) << "the checked face";
    EXPECT_NE(WindowPixel(Toolbar(), body), previous) << "each scheme tints the toolbar";
    previous = WindowPixel(Toolbar(), body);

    // The menu the toolbar opens draws with the toolbar's painter.
    const TRect& r = effects->GetLink(0)->GetItemRect();
    const TPoint at = Toolbar()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    ScriptClick(POINT{at.X, at.Y});
    Pump();
    auto* menu = dynamic_cast<TqzBarSubMenuControl*>(effects->GetItemLinks()->GetBarControl());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(IsWindowVisible(menu->GetHandle()));
    EXPECT_EQ(menu->Painter(), painter.get());
    if (root && *root) {
      UpdateAllWindows();
      RECT shown;
      GetWindowRect(form->GetHandle(), &shown);
      EXPECT_TRUE(SaveScreenPicture(screen, TRect(shown), std::string("ribbon-skinned-toolbar-") + scheme));
    }
    HideActiveBarControl();
    // The mouse goes, and with it the toolbar's hot look.
    InputMouseMove(form->ClientToScreen(TPoint(600, 20)));
    PassTime(600);  // and no second click makes a double click
  }
}

}  // namespace
