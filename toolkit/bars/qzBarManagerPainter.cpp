// The manager's default painter: the painter class of the style in force.

#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarOffice11Painter.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarStandardPainter.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarXPPainter.h"

namespace {
// Chooses the painter a manager draws its bars with, caches it and replaces it when the look
// changes. PainterClassForStyle maps the painter kind to a class, and GetDefaultPainter makes an
// instance of that class on demand and keeps it in FDefaultPainter. Style, docking, look-and-feel
// and theme changes drop the instance and then call StyleChanged, which passes the new look on to
// bar windows, the customizing form and dock sites. The skinned class is one variable shared by
// all managers, while each manager owns its painter.
TClass GSkinnedPainterClass = nullptr;
}  // namespace

TClass TqzBarManager::GetSkinnedPainterClass() {
  return GSkinnedPainterClass ? GSkinnedPainterClass : TqzBarStandardPainter::ClassInfo();
}

// Only stores the class. A cached painter is replaced when GetDefaultPainter next compares
// classes, and null brings the standard painter back for kind 5.
void TqzBarManager::SetSkinnedPainterClass(TClass AClass) { GSkinnedPainterClass = AClass; }

TClass TqzBarManager::PainterClassForStyle() const {
  switch (GetPainterKind()) {
    case 0:
      return TqzBarStandardPainter::ClassInfo();
    case 5:
      return GetSkinnedPainterClass();
    case 2:
      return TqzBarFlatPainter::ClassInfo();
    case 3:
      return TqzBarXPPainter::ClassInfo();
    case 4:
      return TqzBarOffice11Painter::ClassInfo();
    default:
      return TqzBarEnhancedPainter::ClassInfo();
  }
}

TqzBarPainter* TqzBarManager::GetDefaultPainter() {
  TClass wanted = PainterClassForStyle();
  // Comparing classes on each call catches a changed kind or skinned class even when nothing reset
  // the painter. The manager keeps ownership, so a returned pointer lasts only until the next
  // replacement.
  if (!FDefaultPainter || FDefaultPainter->ClassType() != wanted)
    FDefaultPainter.reset(static_cast<TqzBarPainter*>(wanted->Factory(FLookAndFeel->GetSkinPainter())));
  return FDefaultPainter.get();
}

TClass TqzBarManager::GetPainterClass() { return GetDefaultPainter()->ClassType(); }

void TqzBarManager::SetStyle(TqzBarManagerStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  // Dropped before StyleChanged, so windows that ask for a painter during the update get a new
  // one.
  FDefaultPainter.reset();
  StyleChanged();
}

void TqzBarManager::SetNotDocking(TqzBarDockingStyles Value) {
  if (FNotDocking == Value) return;
  FNotDocking = Value;
  FDefaultPainter.reset();
  StyleChanged();
}

void TqzBarManager::AssignStyleToLookAndFeel(TkvLookAndFeel* ALookAndFeel) const {
  if (!ALookAndFeel) return;
  switch (FStyle) {
    // These numbers are ApplyStyle's own: standard is 1 here, but painter kind 0 in
    // PainterClassForStyle.
    case bmsStandard: ALookAndFeel->ApplyStyle(1); break;
    case bmsEnhanced: ALookAndFeel->ApplyStyle(0); break;
    case bmsFlat: ALookAndFeel->ApplyStyle(2); break;
    case bmsXP: ALookAndFeel->ApplyStyle(3); break;
    case bmsOffice11: ALookAndFeel->ApplyStyle(4); break;
    case bmsUseLookAndFeel:
      ALookAndFeel->SetKind(FLookAndFeel->GetKind());
      ALookAndFeel->SetNativeStyle(FLookAndFeel->GetNativeStyle());
      break;
  }
}

void TqzBarManager::AssignChildLookAndFeel(TkvLookAndFeel* ALookAndFeel) {
  if (!ALookAndFeel) return;
  ALookAndFeel->ClearAssignedValues();
  ALookAndFeel->SetSkinName("");
  switch (GetPainterKind()) {
    case 2: ALookAndFeel->ApplyStyle(2); break;
    case 3: ALookAndFeel->ApplyStyle(3); break;
    case 4: ALookAndFeel->ApplyStyle(4); break;
    case 5: ALookAndFeel->Assign(FLookAndFeel.get()); break;
    default: ALookAndFeel->ApplyStyle(0); break;
  }
}

void TqzBarManager::LookAndFeelChanged(TkvLookAndFeel*, TkvLookAndFeelValues) {
  if (FStyle != bmsUseLookAndFeel) return;
  FDefaultPainter.reset();
  StyleChanged();
}

// Themes on or off choose another painter for the XP style and another toolbar brush.
void TqzBarManager::ThemeChanged() {
  if (IsDestroying()) return;
  FreeBrushes();
  CreateBrushes();
  FDefaultPainter.reset();
  StyleChanged();
}

void TqzBarManager::StyleChanged() {
  // Each bar's window takes the new style first: its metrics and frame come from the painter.
  if (FBars)
    for (Integer i = 0; i < FBars->GetCount(); ++i)
      if (TqzBarControl* window = FBars->GetBar(i)->GetBarControl()) window->BarStyleChanged();
  RefreshBarControlsOf(this);
  CustomizingFormStyleChanged(this);
  // The form's components may include sites of other managers, so a site is redrawn only if it
  // reports this one. Its cached background goes first, or the repaint could reuse the old look.
  auto redraw = [this](TqzDockControl* ASite) {
    if (!ASite || ASite->GetBarManager() != this) return;
    ASite->ClearBackgroundCache();
    ASite->Invalidate();
  };
  if (FBars)
    for (TqzBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom}) redraw(FBars->GetDockControl(style));
  if (TComponent* form = GetOwner())
    for (Integer i = 0; i < form->GetComponentCount(); ++i) redraw(dynamic_cast<TqzDockControl*>(form->GetComponents(i)));
}
