// The container panel style: a control over the panel that hosts other controls.
#include "toolkit/ribbon/qzStatusBar.h"

// Lets a status bar panel host other controls by placing a real child control over the panel's
// area. The style and its control point at each other, and SetContainer keeps that link one to
// one. Creating the style outside loading also creates the control. Destroying either side unlinks
// both before anything is freed, so neither destructor runs into the other. The control gets its
// bounds when the panel draws its content, and paints the bar's background and the panel beneath
// its children so that it blends in.
TAVREN_CLASS_IMPL(TqzStatusBarContainerControl)
TAVREN_CLASS_IMPL_PUBLISHED(TqzStatusBarContainerPanelStyle, PROPERTY(AlignControl).Default(true),
                            PROPERTY(Container))

namespace {

// OrDestroying makes a bar that is being destroyed count as well. The style's constructor leaves
// it out, while SetContainer needs it before deciding to free a control.
bool IsBuilding(IqzStatusBarSite* Bar, bool OrDestroying) {
  const TComponentState state = Bar->StatusBarControl()->GetComponentState();
  return state.Contains(csLoading) || state.Contains(csReading) || state.Contains(csUpdating) ||
         (OrDestroying && state.Contains(csDestroying));
}

}  // namespace

TqzStatusBarContainerControl* FindContainerControl(IqzStatusBarSite* StatusBar, const String& Name) {
  // The search covers the bar's owner, not the bar itself, because that owner also owns the
  // containers. No site, no owner or a component of another class under that name all give null.
  TComponent* owner = StatusBar ? StatusBar->StatusBarControl()->GetOwner() : nullptr;
  return owner ? dynamic_cast<TqzStatusBarContainerControl*>(owner->FindComponent(Name)) : nullptr;
}

// A null StyleClass means no style at all. A panel already of the wanted class keeps its style
// object and settings, and nothing happens when the bar does not allow the change.
void ChangePanelStyleClass(TqzStatusBarPanel* Panel, TqzStatusBarPanelStyleClass StyleClass) {
  TqzStatusBarPanelStyle* style = Panel->GetPanelStyle();
  const TClass current = style ? style->ClassType() : nullptr;
  const TClass wanted = StyleClass;
  IqzStatusBarSite* bar = Panel->StatusBar();
  if (current != wanted && bar && bar->CanChangePanelStyle()) Panel->SetPanelStyleClass(StyleClass);
}

// ---- Control ----------------------------------------------------------------------------------

TqzStatusBarContainerControl::TqzStatusBarContainerControl(TComponent* AOwner) : TkvControl(AOwner) {
  TControlStyle style = GetControlStyle();
  style.Include(csAcceptsControls);
  style.Include(csNoDesignVisible);
  SetControlStyle(style);
  SetTabStop(false);
}

TqzStatusBarContainerControl::~TqzStatusBarContainerControl() {
  TqzStatusBarContainerPanelStyle* style = FPanelStyle;
  if (!style) return;
  // Both pointers are cleared before the panel drops its style. The style's destructor calls
  // SetContainer(nullptr), which then finds nothing to do; with the link intact it would delete
  // this control a second time.
  FPanelStyle = nullptr;
  style->FContainer = nullptr;
  // The panel loses its style: a container panel without its container has nothing to show.
  if (TqzStatusBarPanel* panel = style->GetPanel()) ChangePanelStyleClass(panel, nullptr);
}

void TqzStatusBarContainerControl::Paint() {
  inherited::Paint();
  TkvCanvas* canvas = GetKvCanvas();
  IqzStatusBarSite* bar = FPanelStyle ? FPanelStyle->GetStatusBar() : nullptr;
  if (!bar) {
    canvas->FillWithColor(GetClientRect(), clBtnFace);
    return;
  }
  // The status bar's background continues behind the control.
  TRect under = bar->StatusBarControl()->GetClientRect();
  // The bar's rectangle is shifted into this control's coordinates. With the control at Left 100
  // and a bar 400 wide, it runs from -100 to 300, so the background lines up with the bar's own.
  under.Left -= GetLeft();
  under.Right -= GetLeft();
  under.Top -= GetTop();
  under.Bottom -= GetTop();
  TqzStatusBarPainter* painter = bar->StatusBarPainter();
  painter->DrawBackground(bar, canvas, under);
  painter->DrawPanel(bar, FPanelStyle->GetPanel(), canvas, GetClientRect());
}

// ---- Style ------------------------------------------------------------------------------------

TqzStatusBarContainerPanelStyle::TqzStatusBarContainerPanelStyle(TqzStatusBarPanel* AOwner)
    : TqzStatusBarPanelStyle(AOwner) {
  IqzStatusBarSite* bar = GetStatusBar();
  // While the bar is loading, reading or updating no control is created; SetContainer links one
  // later.
  if (!bar || IsBuilding(bar, false)) return;
  TWinControl* barControl = bar->StatusBarControl();
  auto* container = new TqzStatusBarContainerControl(barControl->GetOwner());
  // Both sides are linked before the control gets its parent, so whatever parenting sets off
  // already finds the style.
  container->FPanelStyle = this;
  FContainer = container;
  container->SetParent(barControl);
}

TqzStatusBarContainerPanelStyle::~TqzStatusBarContainerPanelStyle() { SetContainer(nullptr); }

bool TqzStatusBarContainerPanelStyle::CanBeRemoved() {
  // A container that comes from an ancestor form cannot be deleted in the descendant, so its style
  // has to stay too.
  return !(FContainer && FContainer->GetComponentState().Contains(csAncestor));
}

void TqzStatusBarContainerPanelStyle::VisibleChanged() {
  if (FContainer && GetPanel()) FContainer->SetVisible(GetPanel()->GetVisible());
}

void TqzStatusBarContainerPanelStyle::RestoreDefaults() {
  FAlignControl = true;
  inherited::RestoreDefaults();
}

void TqzStatusBarContainerPanelStyle::DoAssign(TqzStatusBarPanelStyle* Source) {
  inherited::DoAssign(Source);
  if (auto* source = dynamic_cast<TqzStatusBarContainerPanelStyle*>(Source)) {
    FAlignControl = source->FAlignControl;
    // The container is matched by name under this bar's owner, not copied.
    if (source->FContainer) SetContainer(FindContainerControl(GetStatusBar(), source->FContainer->GetName()));
  }
}

// Links are exclusive: taking over a control that another style holds leaves that style without
// one. Passing null gives the container up and frees it, unless the bar is being built or
// destroyed, when it is only unlinked.
void TqzStatusBarContainerPanelStyle::SetContainer(TqzStatusBarContainerControl* Value) {
  if (FContainer == Value) return;
  if (Value) {
    // A replaced control stays with its owner, no longer linked to this style.
    if (FContainer) FContainer->FPanelStyle = nullptr;
    if (Value->FPanelStyle && Value->FPanelStyle != this) Value->FPanelStyle->FContainer = nullptr;
    FContainer = Value;
    Value->FPanelStyle = this;
  } else {
    TqzStatusBarContainerControl* old = FContainer;
    // Unlinking comes before the delete, because the control's destructor would otherwise reach
    // back here and strip the panel of its style.
    FContainer = nullptr;
    old->FPanelStyle = nullptr;
    IqzStatusBarSite* bar = GetStatusBar();
    if (!bar || !IsBuilding(bar, true)) delete old;
  }
  VisibleChanged();
}

void TqzStatusBarContainerPanelStyle::DrawContent(TkvCanvas* Canvas, TRect R, TqzStatusBarPainter* Painter) {
  inherited::DrawContent(Canvas, R, Painter);
  if (!FContainer) return;
  AdjustContentRect(R);
  // The control follows the panel only through drawing, so a moved or resized panel repositions it
  // at its next paint.
  FContainer->SetBounds(R.Left, R.Top, R.Width(), R.Height());
  IqzStatusBarSite* bar = GetStatusBar();
  // In the designer the hosted controls keep the positions they were given. At run time each one
  // is stretched over the whole container, so several would cover one another.
  if (!FAlignControl || !bar || bar->StatusBarControl()->GetComponentState().Contains(csDesigning)) return;
  for (Integer i = 0; i < FContainer->GetControlCount(); ++i)
    FContainer->GetControls(i)->SetBounds(0, 0, FContainer->GetWidth(), FContainer->GetHeight());
}
