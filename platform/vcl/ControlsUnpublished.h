#pragma once
// In a control's published list: withdraws the framework's docking properties and events, or its
// mouse-wheel events, together (UNPUBLISHED, rtl/TypInfo.h).

#include "rtl/TypInfo.h"

#define UNPUBLISHED_DOCKING                                                                                \
  UNPUBLISHED(DockSite), UNPUBLISHED(UseDockManager), UNPUBLISHED(OnDockDrop), UNPUBLISHED(OnDockOver),      \
      UNPUBLISHED(OnGetSiteInfo), UNPUBLISHED(OnUnDock)
#define UNPUBLISHED_MOUSE_WHEEL UNPUBLISHED(OnMouseWheel), UNPUBLISHED(OnMouseWheelDown), UNPUBLISHED(OnMouseWheelUp)
