#pragma once
// Menus the bars build for themselves: a menu window that owns its links, the customizing popup
// (a link's context menu while customizing, the ribbon's customize menu) and the toolbars popup
// (the list of toolbars a right click on a toolbar shows). Their links hold internal items of the
// design controller and are never customized themselves.

#include <memory>

#include "toolkit/bars/qzBarSubMenuControl.h"

// The window owns its links and is their owner: it shows them itself.
class TqzBarInternalSubMenuControl : public TqzBarSubMenuControl, public virtual IqzBarLinksOwner {
  TAVREN_CLASS(TqzBarInternalSubMenuControl, TqzBarSubMenuControl)
 public:
  explicit TqzBarInternalSubMenuControl(TComponent* AOwner);
  ~TqzBarInternalSubMenuControl() override;
  bool IsInternalMenu() override { return true; }

  // The design controller's internal items, whatever they are, may stand here.
  bool CanContainItem(TqzBarItem*, String& AMessage) override {
    AMessage.clear();
    return true;
  }
  TCustomqzBarControl* CreateBarControl() override { return this; }
  TComponent* GetOwnerComponent() override { return this; }
  TqzBarItemLinks* GetItemLinks() override { return FOwnLinks.get(); }

 private:
  std::unique_ptr<TqzBarSubMenuControlItemLinks> FOwnLinks;
};

class TqzBarCustomizingPopup : public TqzBarInternalSubMenuControl {
  TAVREN_CLASS(TqzBarCustomizingPopup, TqzBarInternalSubMenuControl)
 public:
  explicit TqzBarCustomizingPopup(TComponent* AOwner);
};

class TqzBarToolbarsPopup : public TqzBarInternalSubMenuControl {
  TAVREN_CLASS(TqzBarToolbarsPopup, TqzBarInternalSubMenuControl)
 public:
  using TqzBarInternalSubMenuControl::TqzBarInternalSubMenuControl;
};
