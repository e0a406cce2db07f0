// The ribbon area's layout: heights, the application button, the tab row's neighbours, the
// groups site and the quick access toolbar strip, the hit test and the painting order.

#include "toolkit/ribbon/qzRibbonViewInfo.h"

#include <algorithm>
#include <cstdlib>

#include "gdi/Regions.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonForm.h"
#include "toolkit/ribbon/qzRibbonQuickAccess.h"
#include "user/Rects.h"
#include "vcl/Forms.h"

// Computes where the parts of the ribbon go and uses the results for hit tests and painting.
// Calculate takes its steps in a fixed order, because later rectangles start from earlier ones:
// the application button, the quick access toolbar beside it, the caption text in what is left,
// then the groups, the help button and the tab row that ends at it. Layout, hit test and painting
// ask the same predicates what is shown, which keeps them in step. Whether the ribbon draws its
// form's caption has to be settled first, since several predicates and measures depend on it.
TAVREN_CLASS_IMPL(TqzRibbonViewInfo)

TqzRibbonViewInfo::TqzRibbonViewInfo(TqzCustomRibbon* ARibbon)
    : FRibbon(ARibbon), FTabsViewInfo(std::make_unique<TqzRibbonTabsViewInfo>(ARibbon)) {}

TqzRibbonViewInfo::~TqzRibbonViewInfo() = default;

// ---- Predicates ------------------------------------------------------------------------------

bool TqzRibbonViewInfo::IsBarManagerUsable(bool AForce) {
  // With AForce the answer is what it would be if the ribbon were not hidden; the predicates below
  // pass the flag on in the same sense.
  return FRibbon->IsBarManagerValid() && (AForce || !FRibbon->GetHidden());
}

bool TqzRibbonViewInfo::AreTabHeadersShown(bool AForce) {
  return (AForce || !FRibbon->GetHidden()) && FRibbon->GetShowTabHeaders();
}

bool TqzRibbonViewInfo::IsQuickAccessToolbarShown(bool AForce) {
  TqzRibbonQuickAccessToolbar* toolbar = FRibbon->GetQuickAccessToolbar();
  // GetToolbar can be null, so it is tested before its visibility is read. Code that has seen true
  // here uses the toolbar without another test.
  return IsBarManagerUsable(AForce) && toolbar->GetVisible() && toolbar->GetToolbar() &&
         toolbar->GetToolbar()->GetVisible();
}

bool TqzRibbonViewInfo::IsQuickAccessToolbarBelow() {
  return FRibbon->GetQuickAccessToolbar()->GetPosition() == qtpBelowRibbon;
}

bool TqzRibbonViewInfo::IsQuickAccessToolbarInCaption(bool AForce) {
  return FUseNonClientDrawing && !IsQuickAccessToolbarBelow() && IsQuickAccessToolbarShown(AForce);
}

bool TqzRibbonViewInfo::AreGroupsShownInRibbon(bool AForce) {
  // This can also be true while the groups popup of a minimized ribbon is open, although the
  // groups are not in the ribbon then. The height and the groups site therefore test
  // IsTabGroupsPopupShown as well.
  return IsBarManagerUsable(AForce) && (FRibbon->GetShowTabGroups() || FRibbon->IsTabGroupsPopupShown()) &&
         FRibbon->VisibleTabCount() > 0;
}

bool TqzRibbonViewInfo::IsApplicationButtonShown(bool AForce) {
  // Without a caption of its own the ribbon shows the button only together with a quick access
  // toolbar above the tabs.
  return (AForce || !FRibbon->GetHidden()) && FRibbon->GetApplicationButton()->GetVisible() &&
         AreTabHeadersShown(AForce) &&
         (FUseNonClientDrawing || (IsQuickAccessToolbarShown(AForce) && !IsQuickAccessToolbarBelow()));
}

bool TqzRibbonViewInfo::IsHelpButtonShown() {
  return !FRibbon->GetHidden() && AreTabHeadersShown(false) && static_cast<bool>(FRibbon->GetOnHelpButtonClick());
}

// The platform has no MDI child windows, so there is never an active child to serve.
bool TqzRibbonViewInfo::AreMDIButtonsShown() { return false; }

bool TqzRibbonViewInfo::ShouldBeHidden() {
  // A form that is minimized, narrower than 300 or lower than 250 hides the ribbon. At design
  // time, or without a parent form, it stays.
  if (FRibbon->IsDesignTime()) return false;
  TCustomForm* form = GetParentForm(FRibbon);
  if (!form) return false;
  return form->GetWindowState() == wsMinimized || form->GetWidth() < 300 || form->GetHeight() < 250;
}

// ---- Calculation -----------------------------------------------------------------------------

void TqzRibbonViewInfo::Calculate(const TRect& ABounds) {
  // The flag is cleared by the destructor of done, so an exception on the way can't leave it set.
  FCalculating = true;
  struct TDone {
    bool& flag;
    ~TDone() { flag = false; }
  } done{FCalculating};
  FBounds = ABounds;
  // The ribbon draws its form's caption and frame only on a ribbon form.
  FUseNonClientDrawing = FRibbon->GetSupportNonClientDrawing() && FRibbon->RibbonForm() && FRibbon->GetFormCaptionHelper();
  FUseCompositionFrame = FUseNonClientDrawing && UsesGlassFrame(FRibbon->GetFormCaptionHelper()->GetFrameInfo());
  FRibbon->GetFonts()->UpdateFonts();
  // The order matters: the toolbar starts from the application button's right edge, and the
  // caption text from the toolbar's.
  CalculateApplicationButton();
  CalculateQuickAccessToolbar();
  CalculateCaption();
  // When the hidden state no longer fits the form, it is flipped and the whole calculation runs
  // again, which then finds the two equal and does the part below. The steps above this test
  // depend on the hidden state too, so they have to be repeated as well.
  if (ShouldBeHidden() == FRibbon->GetHidden()) {
    RebuildTabViewInfos();
    CalculateGroupsSite();
    CalculateMDIButtons();
    CalculateHelpButton();
    CalculateTabs();
    // A ribbon hidden at run time keeps just the height of the caption it draws, or 0 without one.
    FCalculatedHeight = (!FRibbon->GetHidden() || FRibbon->IsDesignTime()) ? GetRibbonHeight() : CaptionHeight();
    FRibbon->SetHeight(FCalculatedHeight);
  } else {
    FRibbon->SetHidden(!FRibbon->GetHidden());
    Calculate(ABounds);
    // A ribbon that went hidden hides the active tab's groups as well.
    if (FRibbon->GetHidden())
      if (TqzRibbonTab* tab = FRibbon->GetActiveTab()) tab->UpdateGroupsLayout();
  }
}

void TqzRibbonViewInfo::RebuildTabViewInfos() {
  // The view infos are thrown away and made anew for the visible tabs alone, in tab order, so the
  // row's first and last items are the first and last visible headers. A pointer to one must not
  // be kept across a calculation.
  FTabsViewInfo->Clear();
  TqzRibbonTabCollection* tabs = FRibbon->GetTabs();
  for (Integer i = 0; i < tabs->GetCount(); ++i) {
    TqzRibbonTab* tab = tabs->GetTab(i);
    if (!tab->GetVisible()) continue;
    auto* info = static_cast<TqzRibbonTabViewInfo*>(GetTabViewInfoClass().Create(tab));
    FTabsViewInfo->Add(info);
  }
}

TClassOf<TqzRibbonTabViewInfo> TqzRibbonViewInfo::GetTabViewInfoClass() { return TqzRibbonTabViewInfo::ClassInfo(); }

TClassOf<TqzRibbonPainter> TqzRibbonViewInfo::GetPainterClass() { return TqzRibbonPainter::ClassInfo(); }

Integer TqzRibbonViewInfo::GetTabsHeight() {
  if (!AreTabHeadersShown(false)) return 0;
  return 2 * std::abs(FRibbon->GetFonts()->GetTabHeader()->GetHeight()) + 2;
}

Integer TqzRibbonViewInfo::CaptionHeight() { return FUseNonClientDrawing ? FRibbon->GetFormCaptionHeight() : 0; }

Integer TqzRibbonViewInfo::TabsTop() {
  // This is the distance from the ribbon's top to the tab row: the caption, else a toolbar strip
  // above the tabs, else 0. A toolbar below the ribbon doesn't push the tabs down.
  if (FUseNonClientDrawing) return CaptionHeight();
  return IsQuickAccessToolbarShown(false) && !IsQuickAccessToolbarBelow() ? GetQuickAccessToolbarHeight() : 0;
}

TRect TqzRibbonViewInfo::GetGroupsDockMargins() { return TRect{4, 3, 4, 4}; }

Integer TqzRibbonViewInfo::GetGroupsHeight(bool AForce) {
  if (!AForce && !AreGroupsShownInRibbon(false)) return 0;
  // The 3 and 4 are the top and bottom of GetGroupsDockMargins and have to change with them:
  // groups 90 high give a site of 97, and the dock inside it is 90 again.
  return FRibbon->GroupsHeight() + 3 + 4;
}

Integer TqzRibbonViewInfo::GetRibbonHeight() {
  // While the groups popup of a minimized ribbon is open the ribbon is its tab row alone; the
  // popup shows the groups, and a quick access toolbar below them lies outside the ribbon.
  const bool popup = FRibbon->IsTabGroupsPopupShown();
  // The bounds used here must come from the current calculation, so the toolbar and groups steps
  // go first. The lowest part shown decides the height.
  Integer height;
  if (IsQuickAccessToolbarShown(false) && IsQuickAccessToolbarBelow() && !popup)
    height = FQuickAccessToolbarBounds.Bottom;
  else if (AreGroupsShownInRibbon(false) && !popup)
    height = FGroupsSiteBounds.Bottom;
  else
    height = TabsTop() + GetTabsHeight() + 1;
  // In the designer a ribbon with almost nothing to show is given 24 pixels, and Paint then draws
  // a placeholder instead of the parts.
  FDesignPlaceholder = FRibbon->IsDesignTime() && height < 8;
  return FDesignPlaceholder ? 24 : height;
}

// ---- Application button ----------------------------------------------------------------------

Integer TqzRibbonViewInfo::ScaledToScreen(Integer AValue) { return ScaleByScreenDPI(AValue, 96); }

TSize TqzRibbonViewInfo::GetApplicationButtonSkinSize() {
  TqzCustomRibbonSkin* scheme = FRibbon->GetColorScheme();
  return scheme ? scheme->GetApplicationButtonSize() : TSize(0, 0);
}

TSize TqzRibbonViewInfo::GetApplicationButtonSize() {
  TSize size = GetApplicationButtonSkinSize();
  return TSize(ScaledToScreen(size.cx), ScaledToScreen(size.cy));
}

TRect TqzRibbonViewInfo::GetApplicationButtonMargins() {
  return TRect{ScaledToScreen(4), ScaledToScreen(10), ScaledToScreen(4), ScaledToScreen(0)};
}

TRect TqzRibbonViewInfo::GetApplicationButtonBounds() {
  if (!IsApplicationButtonShown(false)) return TRect{};
  TSize size = GetApplicationButtonSize();
  TRect margins = GetApplicationButtonMargins();
  return TRect{0, 0, size.cx + margins.Left + margins.Right, size.cy + margins.Top + margins.Bottom};
}

TRect TqzRibbonViewInfo::GetApplicationButtonImageBounds() {
  if (!IsApplicationButtonShown(false)) return TRect{};
  TRect bounds = GetApplicationButtonBounds();
  TSize size = GetApplicationButtonSize();
  // The image is centred and doesn't follow the single margins: at 96 DPI the top margin of 10 and
  // the bottom margin of 0 become 5 pixels above and 5 below.
  const Integer left = bounds.Left + (bounds.Width() - size.cx) / 2;
  const Integer top = bounds.Top + (bounds.Height() - size.cy) / 2;
  return TRect{left, top, left + size.cx, top + size.cy};
}

HRGN TqzRibbonViewInfo::CreateApplicationButtonRegion() {
  if (!IsApplicationButtonShown(false)) return nullptr;
  // A call makes a new region, which the caller takes over. Null stands for no button.
  return CreateRectRgnIndirect(&FApplicationButtonBounds);
}

Integer TqzRibbonViewInfo::GetApplicationButtonState() {
  return FRibbon->IsApplicationButtonSelectedByKeyboard() ? 1 : FRibbon->GetApplicationButtonState();
}

void TqzRibbonViewInfo::CalculateApplicationButton() {
  FApplicationButtonBounds = GetApplicationButtonBounds();
  FApplicationButtonImageBounds = GetApplicationButtonImageBounds();
}

// ---- Caption ---------------------------------------------------------------------------------

String TqzRibbonViewInfo::GetDocumentName() { return FRibbon->GetDocumentName(); }

String TqzRibbonViewInfo::GetCaptionText() {
  TCustomForm* form = dynamic_cast<TCustomForm*>(FRibbon->GetOwner());
  const String caption = form ? form->GetCaption() : String();
  const String document = GetDocumentName();
  return document.empty() ? caption : document + " - " + caption;
}

TRect TqzRibbonViewInfo::GetCaptionAreaBounds() {
  // The caption helper is used without a test, so this may be called only while
  // FUseNonClientDrawing is set, as CalculateCaption sees to.
  TRect r = FRibbon->GetFormCaptionHelper()->GetCaptionTextRect();
  if (FRibbon->GetHidden()) return r;
  TqzCustomRibbonSkin* scheme = FRibbon->GetColorScheme();
  const Integer indent = scheme ? scheme->CaptionIndent() : 0;
  if (IsQuickAccessToolbarInCaption(false))
    r.Left = FQuickAccessToolbarBounds.Right + indent;
  else if (IsApplicationButtonShown(false))
    r.Left = FApplicationButtonBounds.Right;
  r.Bottom = CaptionHeight();
  return r;
}

// Centred over the whole ribbon when the text fits there inside the caption area.
TRect TqzRibbonViewInfo::GetCaptionTextBounds() {
  TRect area = GetCaptionAreaBounds();
  area.Left += 4;
  area.Right -= 4;
  const Integer width = TextWidthInFont(FRibbon->GetFonts()->GetFormCaptionFont(true), GetCaptionText()) +
                        (FUseCompositionFrame ? 20 : 0);
  TRect candidate{FBounds.Left + 4, area.Top, FBounds.Right - 4, area.Bottom};
  // Half of the spare room goes to the left, and the right side gives up one pixel less, so the
  // text has a little room in hand. In a ribbon 800 wide a text of 192 leaves 600 spare and lands
  // at 304 to 497.
  const Integer d = candidate.Width() - width;
  if (d >= 0) {
    candidate.Left += d / 2;
    candidate.Right -= d / 2 - 1;
  }
  // If the centred text would leave the area, for instance because of a long toolbar, the whole
  // area is used instead.
  return candidate.Left >= area.Left && candidate.Right <= area.Right ? candidate : area;
}

void TqzRibbonViewInfo::CalculateCaption() { FCaptionBounds = FUseNonClientDrawing ? GetCaptionTextBounds() : TRect{}; }

// ---- Quick access toolbar --------------------------------------------------------------------

TRect TqzRibbonViewInfo::GetQuickAccessToolbarMargins() {
  if (IsQuickAccessToolbarBelow()) return TRect{2, 2, 2, 2};
  TqzCustomRibbonSkin* scheme = FRibbon->GetColorScheme();
  TRect margins;
  // The strip begins under the application button by the override width, and this margin brings
  // the toolbar out again. With the button ending at 50 and an override of 12, the strip starts at
  // 38 and the toolbar at 38 + 13 = 51, before the skin's left indent is added.
  margins.Left = (scheme ? scheme->QuickAccessOverrideWidth(IsApplicationButtonShown(false)) : 0) + 1;
  const TSize size = FQuickAccessToolbarSize;
  // Room on the right is kept when there is a toolbar and the popup menu has no items. The | 1
  // makes the first part odd: a toolbar 22 high gives 13 + 12 = 25.
  margins.Right = (size.cx != 0 && FRibbon->GetPopupMenuItems().Empty()) ? (((size.cy + 2) / 2) | 1) + 12 : 0;
  if (FUseNonClientDrawing) {
    // An odd remainder goes to the top: a toolbar 22 high in a caption of 31 has 5 pixels above
    // and 4 below.
    const Integer free = CaptionHeight() - size.cy;
    margins.Bottom = free / 2;
    margins.Top = free - margins.Bottom;
  } else {
    margins.Top = 4;
    margins.Bottom = 5;
  }
  return margins;
}

// The toolbar's size is what its quick access window reports for the width the strip leaves;
// without that window there is nothing to show in the strip.
TSize TqzRibbonViewInfo::GetQuickAccessToolbarSize() {
  if (!IsQuickAccessToolbarShown(false)) return TSize(0, 0);
  auto* window = dynamic_cast<TqzRibbonQuickAccessBarControl*>(FRibbon->GetQuickAccessToolbar()->GetToolbar()->GetBarControl());
  if (!window) return TSize(0, 0);
  const TRect margins = GetQuickAccessToolbarMargins();
  TSize size;
  // The maximum is for the whole strip, so the margins come off before the window is asked.
  window->CalcSize(dsTop, MaximalQuickAccessToolbarWidth() - margins.Left - margins.Right, size);
  return size;
}

// In the caption the toolbar keeps to the caption text's strip, leaving room for the text.
Integer TqzRibbonViewInfo::MaximalQuickAccessToolbarWidth() {
  Integer left = 0;
  Integer right = FBounds.Right;
  if (IsQuickAccessToolbarBelow()) return std::max(right - left, 0);
  TqzCustomRibbonSkin* scheme = FRibbon->GetColorScheme();
  if (IsApplicationButtonShown(false))
    left = FApplicationButtonBounds.Right - (scheme ? scheme->QuickAccessOverrideWidth(true) : 0);
  if (FUseNonClientDrawing) {
    const TRect& text = FRibbon->GetFormCaptionHelper()->GetCaptionTextRect();
    left = std::max(left, text.Left + (scheme ? scheme->CaptionIndent() : 0));
    // The strip stops 70 pixels before the end of the text rectangle on a composition frame and 50
    // otherwise: with the rectangle ending at 700 it may reach 630 or 650.
    right = text.Right - 70 + (FUseCompositionFrame ? 0 : 20);
  }
  return std::max(right - left, 0);
}

Integer TqzRibbonViewInfo::GetQuickAccessToolbarLeft() {
  if (IsQuickAccessToolbarBelow()) return FBounds.Left;
  TqzCustomRibbonSkin* scheme = FRibbon->GetColorScheme();
  Integer left;
  if (IsApplicationButtonShown(false))
    left = FApplicationButtonBounds.Right - (scheme ? scheme->QuickAccessOverrideWidth(true) : 0);
  else if (FUseNonClientDrawing)
    left = FRibbon->GetFormCaptionHelper()->GetCaptionTextRect().Left + 4;
  else
    left = FBounds.Left + 2;
  return left + (scheme ? scheme->QuickAccessLeftIndent() : 0);
}

Integer TqzRibbonViewInfo::GetQuickAccessToolbarTop() {
  if (!IsQuickAccessToolbarBelow()) return 0;
  // The groups site starts one pixel up in the tab row, hence the pixel taken off here. With no
  // caption, tabs of 24 and groups of 97, the site covers 23 to 120 and the toolbar starts at 120.
  return CaptionHeight() + GetTabsHeight() + GetGroupsHeight(false) - (AreTabHeadersShown(false) ? 1 : 0);
}

Integer TqzRibbonViewInfo::GetQuickAccessToolbarWidth() {
  if (!IsQuickAccessToolbarShown(false)) return 0;
  if (IsQuickAccessToolbarBelow()) return FBounds.Right;
  TRect margins = GetQuickAccessToolbarMargins();
  return FQuickAccessToolbarSize.cx + margins.Left + margins.Right;
}

Integer TqzRibbonViewInfo::GetQuickAccessToolbarHeight() {
  if (!IsQuickAccessToolbarShown(false)) return 0;
  TRect margins = GetQuickAccessToolbarMargins();
  return FQuickAccessToolbarSize.cy + margins.Top + margins.Bottom;
}

TRect TqzRibbonViewInfo::GetQuickAccessToolbarBounds() {
  const Integer left = GetQuickAccessToolbarLeft();
  const Integer top = GetQuickAccessToolbarTop();
  return TRect{left, top, left + GetQuickAccessToolbarWidth(), top + GetQuickAccessToolbarHeight()};
}

TRect TqzRibbonViewInfo::GetQuickAccessToolbarDockBounds() {
  TRect bounds = GetQuickAccessToolbarBounds();
  TRect margins = GetQuickAccessToolbarMargins();
  bounds = TRect{bounds.Left + margins.Left, bounds.Top + margins.Top, bounds.Right - margins.Right,
                 bounds.Bottom - margins.Bottom};
  // A strip below the ribbon is as wide as the ribbon, but the dock takes just the toolbar's own
  // width.
  bounds.Right = bounds.Left + FQuickAccessToolbarSize.cx;
  return bounds;
}

void TqzRibbonViewInfo::CalculateQuickAccessToolbar() {
  TqzRibbonQuickAccessDockControl* dock = FRibbon->GetQuickAccessToolbar()->GetDockControl();
  dock->PrepareWindows();
  // The size has to be stored before the bounds are asked for, since the margins and the strip's
  // height are derived from it.
  FQuickAccessToolbarSize = GetQuickAccessToolbarSize();
  const bool shown = IsQuickAccessToolbarShown(false);
  FQuickAccessToolbarBounds = shown ? GetQuickAccessToolbarBounds() : TRect{};
  dock->Place(shown, GetQuickAccessToolbarDockBounds());
}

// ---- Groups site -----------------------------------------------------------------------------

TRect TqzRibbonViewInfo::GetGroupsSiteBounds() {
  TRect bounds = FBounds;
  // With headers shown, the site overlaps the tab row by one pixel. Painting copes with this by
  // drawing the row first and taking its headers out of the clip region.
  bounds.Top += TabsTop() + GetTabsHeight() - (AreTabHeadersShown(false) ? 1 : 0);
  bounds.Bottom = bounds.Top + GetGroupsHeight(false);
  return bounds;
}

TRect TqzRibbonViewInfo::GetGroupsDockBounds() {
  TRect site = GetGroupsSiteBounds();
  TRect margins = GetGroupsDockMargins();
  // These bounds are relative to the site, not to the ribbon, so the site's own position doesn't
  // enter.
  return TRect{margins.Left, margins.Top, site.Width() - margins.Right, site.Height() - margins.Bottom};
}

void TqzRibbonViewInfo::CalculateGroupsSite() {
  if (!AreGroupsShownInRibbon(false) || FRibbon->IsTabGroupsPopupShown()) {
    FGroupsSiteBounds = TRect{};
    FGroupsDockBounds = TRect{};
  } else {
    FGroupsSiteBounds = GetGroupsSiteBounds();
    FGroupsDockBounds = GetGroupsDockBounds();
  }
  TqzRibbonGroupsDockControlSite* site = FRibbon->GetGroupsSite();
  // While the groups popup of a minimized ribbon holds the site, the popup places it.
  if (site && site->GetParent() == FRibbon) {
    site->SetBoundsRect(FGroupsSiteBounds);
    site->GetViewInfo()->Calculate();
    if (AreGroupsShownInRibbon(false) && !FRibbon->IsTabGroupsPopupShown())
      for (Integer i = 0; i < FRibbon->GetTabs()->GetCount(); ++i) FRibbon->GetTabs()->GetTab(i)->UpdateGroupsLayout();
  }
}

// ---- Tab row and its neighbours --------------------------------------------------------------

void TqzRibbonViewInfo::CalculateMDIButtons() {
  for (TRect& r : FMDIButtonBounds) r = TRect{};
  if (!AreMDIButtonsShown()) return;
  const Integer side = GetTabsHeight() - 2;
  const Integer top = FBounds.Top + TabsTop();
  Integer right = FBounds.Right;
  for (Integer i = 2; i >= 0; --i) {
    FMDIButtonBounds[i] = TRect{right - side, top, right, top + side};
    right -= side;
  }
}

void TqzRibbonViewInfo::CalculateHelpButton() {
  FHelpButtonBounds = TRect{};
  if (!IsHelpButtonShown()) return;
  // The button is a square two pixels lower than the row: a row of 24 gives a side of 22.
  const Integer side = GetTabsHeight() - 2;
  const Integer top = FBounds.Top + TabsTop();
  const Integer right = AreMDIButtonsShown() ? FMDIButtonBounds[0].Left : FBounds.Right;
  FHelpButtonBounds = TRect{right - side, top, right, top + side};
}

TRect TqzRibbonViewInfo::TabsAreaBounds() {
  TRect r;
  // The application button's rectangle is empty when the button isn't shown, so its right edge of
  // 0 gives way to the minimum of 8.
  r.Left = std::max(FApplicationButtonBounds.Right, 8);
  if (IsHelpButtonShown())
    r.Right = FHelpButtonBounds.Left - 1;
  else if (AreMDIButtonsShown())
    r.Right = FMDIButtonBounds[0].Left - 1;
  else
    r.Right = FBounds.Right - 6;
  r.Top = FBounds.Top + TabsTop();
  r.Bottom = r.Top + GetTabsHeight();
  return r;
}

void TqzRibbonViewInfo::CalculateTabs() {
  // The row reads this flag while it calculates, so it is set first.
  FTabsViewInfo->SetHasSeparatorAfterLastTab(IsHelpButtonShown() || AreMDIButtonsShown());
  if (AreTabHeadersShown(false) && FTabsViewInfo->GetCount() > 0) FTabsViewInfo->Calculate(TabsAreaBounds());
}

// ---- Hit test --------------------------------------------------------------------------------

TqzRibbonHitInfo TqzRibbonViewInfo::HitTest(Integer X, Integer Y) {
  TqzRibbonHitInfo hit;
  const TPoint p(X, Y);
  if (AreMDIButtonsShown())
    for (Integer i = 0; i < 3; ++i)
      if (PtInRect(&FMDIButtonBounds[i], p)) {
        hit.Kind = static_cast<TqzRibbonHitKind>(rhkMDIMinimize + i);
        return hit;
      }
  if (IsHelpButtonShown() && PtInRect(&FHelpButtonBounds, p)) {
    hit.Kind = rhkHelpButton;
    return hit;
  }
  if (AreTabHeadersShown(false) && FTabsViewInfo->HitTest(p, hit)) return hit;
  if (TqzRibbonGroupsDockControlSite* site = FRibbon->GetGroupsSite())
    if (site->GetViewInfo()->HitTest(X, Y, hit)) return hit;
  // The button is tested last and by its image alone, so a tab or group wins where they overlap,
  // and the margins around the image don't react.
  if (IsApplicationButtonShown(false) && PtInRect(&FApplicationButtonImageBounds, p)) hit.Kind = rhkApplicationButton;
  return hit;
}

TqzRibbonTab* TqzRibbonViewInfo::GetTabAtPoint(Integer X, Integer Y) {
  const TPoint p(X, Y);
  for (Integer i = 0; i < FTabsViewInfo->GetCount(); ++i) {
    TqzRibbonTabViewInfo* info = FTabsViewInfo->GetItem(i);
    // Whole header rectangles are compared, so unlike HitTest this also finds a header that lies
    // under a scroll button.
    if (PtInRect(&info->GetBounds(), p)) return info->GetTab();
  }
  return nullptr;
}

Integer TqzRibbonViewInfo::ElementState(TqzRibbonHitKind AKind) {
  TqzRibbonController* controller = FRibbon->GetController();
  if (controller->GetHotElement() != AKind) return 0;
  if (controller->GetPressedElement() == AKind) return 2;
  // A hot element looks hot only while the pressed kind sorts before rhkApplicationButton; with a
  // later kind held down elsewhere it stays plain. The order of the enumeration matters here.
  return controller->GetPressedElement() < rhkApplicationButton ? 1 : 0;
}

// ---- Painting --------------------------------------------------------------------------------

void TqzRibbonViewInfo::Paint(TCanvas* ACanvas) {
  TqzRibbonPainter* painter = FRibbon->GetPainter();
  if (FDesignPlaceholder) {
    painter->DrawDesignPlaceholder(ACanvas);
    return;
  }
  HDC dc = ACanvas->GetHandle();
  TRect background = FBounds;
  // The caption strip is left out; the background begins below it.
  background.Top = std::max(background.Top, CaptionHeight());
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, background.Left, background.Top, background.Right, background.Bottom);
  painter->DrawBackground(ACanvas, background);
  RestoreDC(dc, saved);
  if (AreMDIButtonsShown())
    for (Integer i = 0; i < 3; ++i)
      painter->DrawMDIButton(ACanvas, FMDIButtonBounds[i], ElementState(static_cast<TqzRibbonHitKind>(rhkMDIMinimize + i)), i);
  if (IsHelpButtonShown()) painter->DrawHelpButton(ACanvas, FHelpButtonBounds, ElementState(rhkHelpButton));
  if (IsQuickAccessToolbarShown(false) && !IsQuickAccessToolbarInCaption(false))
    painter->DrawQuickAccessToolbar(ACanvas, FQuickAccessToolbarBounds, true);
  // The edge is drawn when neither groups nor a toolbar border the row from below. Drawn after the
  // row, it would be clipped away where the headers lie.
  if (AreTabHeadersShown(false) && !AreGroupsShownInRibbon(false) &&
      !(IsQuickAccessToolbarShown(false) && IsQuickAccessToolbarBelow()))
    painter->DrawTabRowEdge(ACanvas);
  if (AreTabHeadersShown(false)) FTabsViewInfo->Paint(ACanvas);
  if (AreGroupsShownInRibbon(false)) painter->DrawGroupsArea(ACanvas, FGroupsSiteBounds);
  if (IsApplicationButtonShown(false))
    painter->DrawApplicationButton(ACanvas, FApplicationButtonImageBounds, GetApplicationButtonState());
}
