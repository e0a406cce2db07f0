// The bar unit's globals, its start and its end.

#include <span>

#include "rtl/ClassRegistry.h"
#include "rtl/Resources.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarApplicationMenu.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarFlatPainter.h"
#include "toolkit/bars/qzBarHooks.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlCombos.h"
#include "toolkit/bars/qzBarItemControlStatics.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarQuickCust.h"

namespace {

// Stays false before the first start, so the instances made on demand can already be had then. The
// last end sets it, and from that moment the getters below hand out what still exists but make
// nothing new. A later start clears it again.
bool gUnitFinalized = false;
// Nested starts and ends: only the first start and the last end act.
Integer gStartCount = 0;
// Stands at 32 until the first refresh asks the screen itself.
Integer gScreenBitsPerPixel = 32;
HBRUSH gCheckerBrush = nullptr;
TqzBarSystemController* gSystemController = nullptr;
TqzBarCanvas* gBarCanvas = nullptr;
TqzBarManagerList* gManagers = nullptr;
// Filled on demand by ItemClassListInstance rather than by the start, yet freed by the end along
// with the rest.
TqzBarItemList* gItemClasses = nullptr;

struct CursorEntry {
  TCursor Id;
  const char* Resource;
};
const CursorEntry kBarCursors[] = {{crqzBarDrag, "QZBARDRAGCURSOR"},
                                   {crqzBarDragCopy, "QZBARDRAGCOPYCURSOR"},
                                   {crqzBarDragNoDrop, "QZBARDRAGNODROPCURSOR"},
                                   {crqzBarEditSizing, "QZBAREDITSIZINGCURSOR"}};

void LoadBarCursors() {
  if (!Screen()) return;
  for (const CursorEntry& entry : kBarCursors) {
    // A program linked without the bars' cursors keeps the screen's default for those ids.
    if (HCURSOR cursor = LoadCursor(HInstance, entry.Resource)) Screen()->SetCursors(entry.Id, cursor);
  }
}

// The item kinds in the order the designer lists them, each registered with the control class
// that shows it.
struct ItemClassEntry {
  // Both class references are stored as plain pointers to class data; the table owns nothing. Two
  // item kinds may share one control class, as the list item and the container item do.
  TPersistentClass ItemClass;
  bool Listed;
  // The control class that shows the item kind.
  TClass ControlClass = nullptr;
};
const ItemClassEntry kItemClasses[] = {
    {TqzBarButton::ClassInfo(), true, TqzBarButtonControl::ClassInfo()},
    {TqzBarEdit::ClassInfo(), true, TqzBarEditControl::ClassInfo()},
    {TCustomqzBarCombo::ClassInfo(), true, TCustomqzBarComboControl::ClassInfo()},
    {TqzBarCombo::ClassInfo(), true, TqzBarComboControl::ClassInfo()},
    {TqzBarSubItem::ClassInfo(), true, TqzBarSubItemControl::ClassInfo()},
    {TqzBarListItem::ClassInfo(), true, TqzBarContainerItemControl::ClassInfo()},
    {TqzBarContainerItem::ClassInfo(), true, TqzBarContainerItemControl::ClassInfo()},
    {TqzBarExtraPaneListItem::ClassInfo(), false, TqzBarContainerItemControl::ClassInfo()},
    {TqzBarLabel::ClassInfo(), false, TqzBarCustomStaticControl::ClassInfo()},
    {TqzBarSeparator::ClassInfo(), true, TqzBarSeparatorControl::ClassInfo()},
    {TqzBarApplicationMenuButtonItem::ClassInfo(), false, TqzBarApplicationMenuButtonControl::ClassInfo()},
    {TqzBarQuickCustExtButton::ClassInfo(), false, TqzBarQuickCustExtButtonControl::ClassInfo()},
    {TqzBarQuickCustItem::ClassInfo(), false, TqzBarQuickCustItemControl::ClassInfo()},
    {TqzBarQuickAccessItem::ClassInfo(), false, TqzBarSubItemControl::ClassInfo()},
};

// The streamable bar classes, and the components placed on forms.
std::span<const TPersistentClass> StreamedClasses() {
  static const TPersistentClass classes[] = {
      TqzBar::ClassInfo(),
      TqzBarGroup::ClassInfo(),
      TqzBarScreenTip::ClassInfo(),
      TqzBarScreenTipBand::ClassInfo(),
      TqzBarScreenTipCollection::ClassInfo(),
      TqzBarApplicationMenuButtons::ClassInfo(),
      TqzBarApplicationMenuButton::ClassInfo(),
      TqzBarManager::ClassInfo(),
      TqzBarScreenTipRepository::ClassInfo(),
      TqzBarPopupMenu::ClassInfo(),
      TqzBarDockControl::ClassInfo()};
  return classes;
}

}  // namespace

bool IsBarUnitFinalized() { return gUnitFinalized; }

TqzBarManagerList* BarManagerList() { return gManagers; }

TqzBarItemList* ItemClassListInstance() {
  // The flag keeps a late caller during the end from making a second list that nobody would free.
  // After the end the result is null, so callers that can run that late must test it.
  if (!gItemClasses && !gUnitFinalized) gItemClasses = new TqzBarItemList();
  return gItemClasses;
}

TqzBarCanvas* BarCanvasInstance() {
  // The same rule as for the item class list: made on first use, null once the end has freed it.
  if (!gBarCanvas && !gUnitFinalized) gBarCanvas = new TqzBarCanvas();
  return gBarCanvas;
}

// The flat painter's class reference is the one instance of its class, made on first use.
TqzBarFlatPainter* FlatPainterInstance() { return BarPainterClassOf<TqzBarFlatPainter>(); }

void RefreshScreenBitsPerPixel() {
  // A null window gives the DC of the whole screen. It is a shared resource and has to be released
  // in the same call.
  HDC screen = GetDC(nullptr);
  gScreenBitsPerPixel = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
}

Integer ScreenBitsPerPixel() { return gScreenBitsPerPixel; }

void RebuildCheckerBrush() {
  // A brush made after the end would have no owner left to free it.
  if (gUnitFinalized) return;
  TBitmap bitmap;
  bitmap.SetSize(8, 8);
  TCanvas* canvas = bitmap.GetCanvas();
  canvas->GetBrush()->SetColor(clBtnHighlight);
  canvas->FillRect(TRect(0, 0, 8, 8));
  // The highlight colour already covers all 64 pixels, so just the other half is set. Pixel (0, 0)
  // has equal parities and becomes the face colour, (1, 0) differs and stays highlighted, (1, 1)
  // is face again.
  for (Integer y = 0; y < 8; ++y)
    for (Integer x = 0; x < 8; ++x)
      if (x % 2 == y % 2) canvas->SetPixel(x, y, clBtnFace);
  // The pattern brush keeps its own copy of the pixels, so the bitmap may go when this function
  // returns. Whoever holds the handle from CheckerboardBrush must fetch it again after a rebuild,
  // because the old one is freed here.
  HBRUSH brush = CreatePatternBrush(bitmap.GetHandle());
  FreeGDIHandle(gCheckerBrush);
  gCheckerBrush = brush;
}

HBRUSH CheckerboardBrush() { return gCheckerBrush; }

void qzBarStart() {
  // The count rises even when nothing else happens, so each start needs its own end. After two
  // starts the first end brings it from 2 to 1 and returns; the second reaches 0 and tears down.
  if (gStartCount++ > 0) return;
  // Has to come before the steps below: RebuildCheckerBrush does nothing while the flag is set,
  // which it still is on a start that follows a complete end.
  gUnitFinalized = false;
  for (TPersistentClass streamed : StreamedClasses()) RegisterClass(streamed);
  gManagers = new TqzBarManagerList();
  CreateNavigationController();
  gSystemController = new TqzBarSystemController();
  RefreshScreenBitsPerPixel();
  RebuildCheckerBrush();
  for (const ItemClassEntry& entry : kItemClasses) RegisterBarItemClass(entry.ItemClass, entry.ControlClass, entry.Listed);
  LoadBarCursors();
  // Wakes the sound system before the first menu opens.
  StopBarSound();
}

void qzBarEnd() {
  // The test for zero comes first so that an end without a start leaves the count at 0 instead of
  // driving it negative, which would make the next start go wrong.
  if (gStartCount == 0 || --gStartCount > 0) return;
  // Set before anything is freed, so that destructors running below cannot bring a list or canvas
  // back to life through the getters.
  gUnitFinalized = true;
  for (TPersistentClass streamed : StreamedClasses()) UnRegisterClass(streamed);
  delete gSystemController;
  gSystemController = nullptr;
  FreeDesignController();
  RemoveBarHooks();
  // The pointer is cleared after the delete, so BarManagerList still answers with the list while
  // its destructor runs. The item class list and the canvas outlive it and stay reachable during
  // that time.
  delete gManagers;
  gManagers = nullptr;
  FreeNavigationController();
  delete gItemClasses;
  gItemClasses = nullptr;
  delete gBarCanvas;
  gBarCanvas = nullptr;
  FreeGDIHandle(gCheckerBrush);
}
