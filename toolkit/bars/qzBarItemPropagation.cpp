// How an item's changes reach the controls that show its links.

#include <optional>

#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarItemPropagation.h"

namespace {

// Whether the control is the selected one of an active bar window, which looks after it itself.
bool IsHeldByActiveWindow(TqzBarItemControl* AControl) {
  TCustomqzBarControl* window = AControl->GetParent();
  return window && window->GetActive() && window->GetSelectedControl() == AControl;
}

// The controls of the item's links, taken before any of them reacts (a reaction may rebuild).
std::vector<TqzBarItemControl*> ControlsOf(const TqzBarItem* AItem) {
  std::vector<TqzBarItemControl*> controls;
  for (Integer i = 0; i < AItem->GetLinkCount(); ++i)
    if (TqzBarItemControl* control = AItem->GetLink(i)->GetControl()) controls.push_back(control);
  return controls;
}

// Runs AStep on the control of every link of the item that does not override the changed value
// (AOverride; nullopt: no link does). A step may rebuild a bar window, whose new controls show the
// change already: only the controls that stood when the walk began take a step.
template <class TStep>
void StepItemControls(const TqzBarItem* AItem, std::optional<TqzBarUserDefine> AOverride, TStep AStep) {
  std::vector<TqzBarItemControl*> before = ControlsOf(AItem);
  for (Integer i = 0; i < AItem->GetLinkCount(); ++i) {
    TqzBarItemLink* link = AItem->GetLink(i);
    TqzBarItemControl* control = link->GetControl();
    if (!control || (AOverride && link->GetUserDefine().Contains(*AOverride))) continue;
    if (std::find(before.begin(), before.end(), control) != before.end()) AStep(control);
  }
}

}  // namespace

void TqzBarItem::RepaintControls() {
  for (TqzBarItemControl* control : ControlsOf(this))
    if (!IsHeldByActiveWindow(control)) control->Repaint();
}

void TqzBarItem::RefreshControls() {
  for (TqzBarItemControl* control : ControlsOf(this)) control->RefreshNow();
}

void TqzBarItem::RebuildBarsOfKinds(Byte AKinds) {
  std::vector<TCustomqzBarControl*> windows;
  for (TqzBarItemControl* control : ControlsOf(this)) {
    TCustomqzBarControl* window = control->GetParent();
    if (!window || IsHeldByActiveWindow(control) || !(AKinds & (1 << window->BarKind()))) continue;
    if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
  }
  // A rebuild frees and remakes the window's controls, so the windows are gathered first.
  for (TCustomqzBarControl* window : windows)
    if (IsLiveBarControl(window)) window->Rebuild();
}

void TqzBarItem::CaptionChanged() {
  StepItemControls(this, udCaption, [](TqzBarItemControl* AControl) { AControl->UpdateInBar(); });
  NotifyChanged(false);
}

void TqzBarItem::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  if (!IsLoading()) EnabledChanged();
}

void TqzBarItem::EnabledChanged() {
  StepItemControls(this, std::nullopt, [](TqzBarItemControl* AControl) {
    ResetControlLayoutCache(AControl, false);
    AControl->EnabledChanged();
  });
}

// A glyph drawn anew in place is still the same bitmap, so the filtered copies the controls keep
// of it go with every change.
void TqzBarItem::GlyphChanged(TObject*) {
  StepItemControls(this, udGlyph, [](TqzBarItemControl* AControl) { ResetControlLayoutCache(AControl, true); });
  StepItemControls(this, udGlyph, [](TqzBarItemControl* AControl) { AControl->GlyphChanged(); });
  NotifyChanged(false);
}

void TqzBarItem::LargeGlyphChanged(TObject*) {
  StepItemControls(this, std::nullopt, [](TqzBarItemControl* AControl) { ResetControlLayoutCache(AControl, true); });
  StepItemControls(this, std::nullopt, [](TqzBarItemControl* AControl) { AControl->LargeGlyphChanged(); });
  NotifyChanged(false);
}

void TqzBarItem::HotGlyphChanged(TObject*) {
  StepItemControls(this, std::nullopt, [](TqzBarItemControl* AControl) {
    ResetControlLayoutCache(AControl, false);
    AControl->HotGlyphChanged();
  });
}

// Only menus show shortcuts.
void TqzBarItem::ShortCutChanged() {
  RebuildBarsOfKinds(qzBarKindMenu);
  NotifyChanged(false);
}

void TqzBarButton::PaintStyleChanged() {
  StepItemControls(this, udPaintStyle, [](TqzBarItemControl* AControl) { AControl->PaintStyleChanged(); });
}

void TqzBarItem::SetWidth(Integer Value) {
  if (Value < 0 || Value == FWidth) return;
  FWidth = Value;
  WidthChanged();
}

void TqzBarItem::WidthChanged() {
  StepItemControls(this, udWidth, [](TqzBarItemControl* AControl) { AControl->WidthChanged(); });
}

void TqzBarItem::StyleChanged(Integer AKind) {
  if (GetComponentState().Contains(csDestroying)) return;
  bool layout = AKind == 1;
  for (Integer i = 0; i < GetLinkCount(); ++i) {
    TqzBarItemLink* link = GetLink(i);
    if (!link->GetControl()) continue;
    if (layout)
      link->RecreateControl();
    else
      link->GetControl()->CalcWithItemFont();
  }
  if (layout)
    RebuildBarsOfKinds(qzAllBarKinds);
  else
    RepaintControls();
}

void ResetControlLayoutCache(TqzBarItemControl* AControl, bool AWidths) {
  AControl->InvalidateImageCache();
  if (AWidths) AControl->GetViewInfo()->ResetLevelWidths();
}

void TqzBarWindowItem::ShowTextInControls() {
  for (TqzBarItemControl* control : ControlsOf(this)) {
    auto* hosting = dynamic_cast<TqzBarWinControl*>(control);
    if (hosting && !hosting->GetInPlaceActive()) hosting->ReloadText();
    control->Repaint();
  }
}
