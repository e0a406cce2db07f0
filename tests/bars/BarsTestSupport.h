#pragma once
// What the bars' tests share: a recorder of a component list's change events, a form with a bar
// manager on the headless screen, and the folder the tests save their pictures in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <utility>
#include <vector>

#include "backend/HeadlessBackend.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarItems.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "user/Messages.h"
#include "user/Painting.h"
#include "user/WindowTree.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

struct TChangeLog : TObject {
  std::vector<std::pair<TComponent*, Integer>> changes;
  void Changed(TObject*, TComponent* AComponent, Integer AAction) { changes.emplace_back(AComponent, AAction); }
};

class BarManagerOnForm : public testing::Test {
 protected:
  void SetUp() override {
    SetDisplayBackend(&screen);
    form = new TForm(nullptr, 0);
    manager = new TqzBarManager(form);
  }
  void TearDown() override {
    delete form;
    SetDisplayBackend(nullptr);
  }
  // Delivers what is queued, then paints what it invalidated.
  void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    UpdateAllWindows();
  }
  // Adds a caption-only button for each caption to the links.
  void AddCaptionButtons(TqzBarItemLinks* ALinks, std::initializer_list<const char*> ACaptions) {
    for (const char* caption : ACaptions) AddCaptionButton(ALinks, caption);
  }
  // Adds AButtons caption-only buttons "Cmd0", "Cmd1", ... to the links.
  void AddCommandButtons(TqzBarItemLinks* ALinks, Integer AButtons) {
    for (Integer i = 0; i < AButtons; ++i) AddCaptionButton(ALinks, String("Cmd") + IntToStr(i));
  }
  // A new bar of the manager with AButtons such buttons, not yet shown.
  TqzBar* NewCommandBar(const char* ACaption, Integer AButtons) {
    TqzBar* bar = manager->GetBars()->AddBar();
    if (ACaption) bar->SetCaption(ACaption);
    AddCommandButtons(bar->GetItemLinks(), AButtons);
    return bar;
  }
  // A new popup menu with a button for each caption.
  TqzBarPopupMenu* NewPopupMenu(std::initializer_list<const char*> ACaptions) {
    auto* menu = new TqzBarPopupMenu(form);
    for (const char* caption : ACaptions) {
      auto* item = new TqzBarButton(form);
      item->SetCaption(caption);
      menu->GetItemLinks()->AddLinkForItem(item);
    }
    return menu;
  }
  // A caption-only split button "Send" whose arrow opens ADropDown.
  TqzBarButton* NewSplitButton(TqzBarPopupMenu* ADropDown) {
    auto* send = new TqzBarButton(form);
    send->SetCaption("Send");
    send->SetPaintStyle(psCaption);
    send->SetButtonStyle(bsDropDown);
    send->SetDropDownMenu(ADropDown);
    return send;
  }
  HeadlessBackend screen;
  TForm* form = nullptr;
  TqzBarManager* manager = nullptr;

 private:
  void AddCaptionButton(TqzBarItemLinks* ALinks, const String& ACaption) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(ACaption);
    item->SetPaintStyle(psCaption);
    ALinks->AddLinkForItem(item);
  }
};

// Where the tests save their pictures: the folder TAVREN_TEST_OUTPUT names, else test-output in
// the working folder; made when it is missing.
inline String TestOutputFolder() {
  const char* dir = std::getenv("TAVREN_TEST_OUTPUT");
  String folder = dir ? dir : "test-output";
  std::filesystem::create_directories(folder);
  return folder;
}

// The pixel (0xRRGGBB) that a window shows at P of its client area.
inline uint32_t WindowPixelAt(const HeadlessBackend& AScreen, TWinControl* AWindow, TPoint P) {
  // Child windows draw into their top-level window's surface.
  HWND root = GetAncestor(AWindow->GetHandle(), GA_ROOT);
  PixelImage image = AScreen.WindowImage(root);
  RECT window;
  GetWindowRect(root, &window);
  P = AWindow->ClientToScreen(P);
  return image.pixels[static_cast<size_t>(P.Y - window.Top) * image.width + (P.X - window.Left)] & 0xFFFFFF;
}

// The bounds, in the window's client coordinates, of the text-dark pixels that a window shows inside
// the client rectangle R; empty when there are none.
inline TRect InkBounds(const HeadlessBackend& AScreen, TWinControl* AWindow, const TRect& R) {
  // Child windows draw into their top-level window's surface.
  HWND root = GetAncestor(AWindow->GetHandle(), GA_ROOT);
  PixelImage image = AScreen.WindowImage(root);
  RECT window;
  GetWindowRect(root, &window);
  TPoint origin = AWindow->ClientToScreen(TPoint(0, 0));
  Integer dx = origin.X - window.Left, dy = origin.Y - window.Top;
  TRect ink(R.Right, R.Bottom, R.Left, R.Top);
  for (Integer y = R.Top; y < R.Bottom; ++y)
    for (Integer x = R.Left; x < R.Right; ++x) {
      Integer ix = x + dx, iy = y + dy;
      if (ix < 0 || iy < 0 || ix >= image.width || iy >= image.height) continue;
      uint32_t p = image.pixels[static_cast<size_t>(iy) * image.width + ix];
      if (((p >> 16) & 0xFF) >= 0x60 || ((p >> 8) & 0xFF) >= 0x60 || (p & 0xFF) >= 0x60) continue;
      ink = TRect(std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1), std::max(ink.Bottom, y + 1));
    }
  return ink.Left < ink.Right ? ink : TRect();
}

// A 16 x 16 glyph: a navy square Inset pixels in on fuchsia, its transparent colour.
inline void PaintTestGlyph(TBitmap& AGlyph, Integer AInset = 4) {
  AGlyph.SetSize(16, 16);
  AGlyph.GetCanvas()->GetBrush()->SetColor(clFuchsia);
  AGlyph.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  AGlyph.GetCanvas()->GetBrush()->SetColor(clNavy);
  AGlyph.GetCanvas()->FillRect(TRect(AInset, AInset, 16 - AInset, 16 - AInset));
  AGlyph.SetTransparentColor(clFuchsia);
}
