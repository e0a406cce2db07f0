/*
 * Supplies the site, the panels and the painter that a panel style works with, so that a test can
 * create a style and watch its effects. AddPanel puts a panel into the bar's collection and has it
 * create its style; the bar answers the site's questions from public fields that a test may set.
 * Drawing goes to a bitmap of 200 x 30, while counters and the list of frames record the calls.
 */
#pragma once
// A small status bar for the panel styles' tests: panels in an owned collection, each owning its
// style, and a painter that records the cells it frames and the panels it fills.

#include <memory>
#include <string>
#include <vector>

#include "toolkit/ribbon/qzStatusBar.h"
#include "vcl/Controls.h"

class TTestStatusBarPainter : public TqzStatusBarPainter {
 public:
  // Leaves the colour as the caller passed it, so the site's default text colours come through
  // unchanged.
  void AdjustTextColor(IqzStatusBarSite*, TColor&, bool) override {}
  TSize SizeGripSize(IqzStatusBarSite*) override { return TSize{13, 13}; }
  Integer SeparatorWidth() override { return 3; }
  void DrawCellFrame(IqzStatusBarSite*, Integer, const TRect& R, TkvCanvas* Canvas) override {
    frames.push_back(R);
    // Fills only the top row of the cell; the rest keeps what was drawn before.
    Canvas->FillWithColor(TRect{R.Left, R.Top, R.Right, R.Top + 1}, clBtnShadow);
  }
  void DrawPanel(IqzStatusBarSite*, TqzStatusBarPanel*, TkvCanvas* Canvas, const TRect& R) override {
    ++panelFills;
    Canvas->FillWithColor(R, clBtnFace);
  }
  void GetPanelTextRect(IqzStatusBarSite*, TqzStatusBarPanel*, const TRect& R, TRect& TextRect) override {
    // No margins are taken off, so text positions follow directly from the panel's rectangle.
    TextRect = R;
  }
  void DrawBackground(IqzStatusBarSite*, TkvCanvas* Canvas, const TRect& R) override {
    Canvas->FillWithColor(R, clBtnFace);
  }
  std::vector<TRect> frames;
  int panelFills = 0;
};

class TTestStatusBarPanel : public TqzStatusBarPanel {
 public:
  explicit TTestStatusBarPanel(TCollection* Collection) : TqzStatusBarPanel(Collection) {}
  // The style was created with a pointer to this panel, so it goes first, while the panel's fields
  // are still there.
  ~TTestStatusBarPanel() override { FStyle.reset(); }
  String GetText() override { return text; }
  bool GetVisible() override { return visible; }
  Integer GetBevel() override { return 1; }
  TqzStatusBarPanelStyle* GetPanelStyle() override { return FStyle.get(); }
  void SetPanelStyleClass(TqzStatusBarPanelStyleClass Value) override {
    // The old style is deleted before the new one is made, so pointers to it end here. A null
    // class leaves the panel without a style.
    FStyle.reset();
    if (Value) FStyle.reset(Value.Create(this));
  }
  void UpdatePanel() override { ++updates; }
  String text;
  bool visible = true;
  int updates = 0;

 private:
  std::unique_ptr<TqzStatusBarPanelStyle> FStyle;
};

class TTestStatusBar : public TWinControl, public IqzStatusBarSite {
 public:
  explicit TTestStatusBar(TComponent* AOwner)
      : TWinControl(AOwner), panels(this, TqzStatusBarPanel::ClassInfo()), canvasBitmap(200, 30) {}
  // Members are destroyed in reverse order, which would take the painter, bitmap and font before
  // the panels. Clearing here lets panels and styles go while those still exist.
  ~TTestStatusBar() override { panels.Clear(); }

  // A panel with a style of the class.
  template <class TStyle>
  TStyle* AddPanel() {
    // Constructed directly, because the collection's own item class is the base TqzStatusBarPanel.
    // The cast in Panel relies on every item being made this way.
    auto* panel = new TTestStatusBarPanel(&panels);
    panel->SetPanelStyleClass(TStyle::ClassInfo());
    // The cast holds because the panel has just created its style from TStyle's class.
    return static_cast<TStyle*>(panel->GetPanelStyle());
  }
  TTestStatusBarPanel* Panel(Integer Index) { return static_cast<TTestStatusBarPanel*>(panels.GetItems(Index)); }
  // As while the status bar is read from a form.
  using TWinControl::Updated;
  using TWinControl::Updating;

  TWinControl* StatusBarControl() override { return this; }
  TColor StatusBarColor() override { return clBtnFace; }
  TFont* StatusBarFont() override { return &font; }
  TCustomImageList* StatusBarImages() override { return images; }
  TkvCanvas* StatusBarCanvas() override { return canvasBitmap.GetkvCanvas(); }
  TCollection* StatusBarPanels() override { return &panels; }
  bool ShowsSizeGrip() override { return sizeGrip; }
  void GetDefaultTextColor(TColor& Color, bool Active) override { Color = Active ? clBtnText : clGrayText; }
  void RefreshStatusBar() override { ++refreshes; }
  bool CanChangePanelStyle() override { return true; }
  TqzStatusBarPainter* StatusBarPainter() override { return &painter; }

  TOwnedCollection panels;
  TFont font;
  TkvBitmap canvasBitmap;
  TTestStatusBarPainter painter;
  // Null unless a test sets a list, which the bar does not own.
  TCustomImageList* images = nullptr;
  bool sizeGrip = false;
  int refreshes = 0;
};
