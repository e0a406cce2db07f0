/*
 * Starts and ends the ribbon's units from one place, so that their order is written down only
 * here.
 */
#include "toolkit/ribbon/RibbonUnits.h"

#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonForm.h"
#include "toolkit/ribbon/qzRibbonSkins.h"
#include "toolkit/ribbon/qzStatusBar.h"

void RibbonStart() {
  qzRibbonSkinsStart();
  qzStatusBarStart();
  qzRibbonStart();
  qzRibbonFormStart();
}

void RibbonEnd() {
  qzRibbonFormEnd();
  qzRibbonEnd();
  qzStatusBarEnd();
  qzRibbonSkinsEnd();
}
