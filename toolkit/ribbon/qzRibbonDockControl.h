#pragma once
// The common base of the ribbon's dock sites (a tab's groups, the quick access toolbar): sites the
// ribbon places itself, whose background is the ribbon's, and which tell the ribbon when they are
// shown or hidden.

#include "toolkit/bars/qzBarDockControl.h"

class TqzCustomRibbonDockControl : public TqzBarDockControl {
  TAVREN_CLASS(TqzCustomRibbonDockControl, TqzBarDockControl)
 public:
  // The ribbon places the site: it takes no side of its parent.
  explicit TqzCustomRibbonDockControl(TComponent* AOwner);

  // The bar windows paint the whole site.
  void FillBackground(HDC, const TRect&, TColor, HBRUSH, const TRect&) override {}
  // The ribbon draws behind the site, so the site is never double buffered for a background.
  bool HasCustomBackground() override { return false; }
  // The ribbon draws no designer outline around its sites.
  bool ShowsDesignOutline() override { return false; }
  // The ribbon keeps its bars in its sites whatever a stored layout says.
  bool IsReplaceableOnRestore() override { return false; }
  // The site is being painted into another device context (a copy of it is being made).
  virtual bool IsPaintingCopy() { return GetControlState().Contains(csPaintCopy); }
  // After the site was shown or hidden.
  virtual void VisibleChanged() {}
  // The bar windows and the site repaint.
  virtual void UpdateBars();

 protected:
  void WndProc(TMessage& Message) override;
};
