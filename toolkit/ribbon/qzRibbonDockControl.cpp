// The common base of the ribbon's dock sites.

#include "toolkit/ribbon/qzRibbonDockControl.h"

#include "toolkit/bars/qzBar.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "toolkit/ribbon/qzRibbonTabs.h"
#include "user/WindowPos.h"

TAVREN_CLASS_IMPL(TqzCustomRibbonDockControl)

void TqzCustomRibbonDockControl::UpdateBars() {
  RepaintBars();
  Invalidate();
}

void TqzCustomRibbonDockControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      // A double click means something to the site only in the designer.
      if (!GetBarManager() || !GetBarManager()->IsDesigning()) {
        Message.Result = 0;
        return;
      }
      break;
    case WM_RBUTTONDOWN:
      // A ribbon's site offers the ribbon's context menu, as its tabs do (none when the ribbon
      // has no items for it), not the bar manager's list of toolbars to hide.
      if (GetBarManager() && !GetBarManager()->GetIsCustomizing()) {
        if (auto* groups = dynamic_cast<TqzRibbonGroupsDockControl*>(this))
          if (TqzCustomRibbon* ribbon = groups->GetTab()->GetRibbon()) ribbon->ShowCustomizePopup();
        Message.Result = 0;
        return;
      }
      break;
    case CM_VISIBLECHANGED:
      // The window goes out of sight before the layout hears of it.
      if (!Message.WParam && HandleAllocated()) ShowWindow(GetHandle(), SW_HIDE);
      inherited::WndProc(Message);
      VisibleChanged();
      return;
    default:
      break;
  }
  inherited::WndProc(Message);
}
