// Toolbars: the bar definitions of a manager, their collection and caption buttons, and the
// manager's toolbar operations.

#include <utility>

#include "rtl/ColorIdents.h"
#include "rtl/SysUtils.h"
#include "user/Rects.h"
#include "user/WindowTree.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarNameEd.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/foundation/kvClasses.h"

// ---- Caption buttons -----------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TqzBarCaptionButton,
    PROPERTY(Enabled).Default(true),
    PROPERTY(Hint),
    PROPERTY(KeyTip),
    PROPERTY(ScreenTip),
    PROPERTY(OnClick))

TqzBarCaptionButton::TqzBarCaptionButton(TCollection* Collection)
    : TCollectionItem(Collection), FGlyph(std::make_unique<TBitmap>()),
      FFreeNotificator(std::make_unique<TkvFreeNotificator>(nullptr)) {
  // The watch tells the button when its screen tip is freed elsewhere, so ScreenTipFreed can drop
  // the pointer before CreateHintViewInfo would use it.
  FFreeNotificator->SetOnFreeNotification(MakeEvent<&TqzBarCaptionButton::ScreenTipFreed>(this));
}

TqzBarCaptionButton::~TqzBarCaptionButton() {
  ReleaseAccessibilityHelper(FAccessibilityHelper);
  // The hint shown for the button goes with it.
  TqzBarCaptionButtons* buttons = GetButtons();
  // A button without a collection has no bar to ask, so the chain starts with a null test. A bar
  // without a manager also ends here.
  TqzBarManager* manager = buttons ? buttons->GetBar()->GetBarManager() : nullptr;
  // The manager keeps a plain pointer to the object whose hint is shown. Left set, it would point
  // at a destroyed button.
  if (manager && manager->GetHintObject() == this) {
    manager->HideHint();
    manager->SetHintObject(nullptr);
  }
}

HRESULT TqzBarCaptionButton::QueryInterface(const TInterfaceId& IID, void** Obj) {
  return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
}

void TqzBarCaptionButton::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzBarCaptionButton*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // The setter is used here because a changed value must also reset the state to 0 or 1. The
  // fields after it are copied directly.
  SetEnabled(source->FEnabled);
  FGlyph->Assign(source->FGlyph.get());
  FHint = source->FHint;
  FKeyTip = source->FKeyTip;
  FBounds = source->FBounds;
  FOnClick = source->FOnClick;
}

TqzBarCaptionButtons* TqzBarCaptionButton::GetButtons() const {
  return static_cast<TqzBarCaptionButtons*>(GetCollection());
}

// The states set in this code are 0 for idle, 1 for disabled, 2 for under the pointer or selected
// by keyboard and 4 for pressed. The hint goes with state 2: entering it passes true to the
// window, and a change to another state passes false. An unchanged state returns early, so
// repeated pointer moves over one button neither ask for the hint again nor report a change.
void TqzBarCaptionButton::SetState(Integer Value) {
  if (FState == Value) return;
  FState = Value;
  if (TqzBarControl* window = GetButtons()->GetBar()->GetBarControl()) window->ShowCaptionButtonHint(FState == 2, this);
  Changed(false);
}

void TqzBarCaptionButton::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  // The state follows the flag at once. UpdateStatesAtPoint skips disabled buttons, so the 1 stays
  // until the button is enabled again and starts from 0.
  FState = Value ? 0 : 1;
  Changed(false);
}

void TqzBarCaptionButton::SetGlyph(TBitmap* Value) {
  FGlyph->Assign(Value);
  Changed(false);
}

void TqzBarCaptionButton::SetScreenTip(TqzBarScreenTip* Value) {
  if (FScreenTip == Value) return;
  // The old tip is unwatched before the pointer is replaced, since afterwards nothing here
  // remembers which component was watched.
  if (FScreenTip) FFreeNotificator->Unwatch(FScreenTip);
  FScreenTip = Value;
  if (FScreenTip) FFreeNotificator->Watch(FScreenTip);
}

void TqzBarCaptionButton::ScreenTipFreed(TComponent* AComponent) {
  // The comparison keeps a notice about another component from clearing the current tip.
  if (AComponent == FScreenTip) FScreenTip = nullptr;
}

// A button has a hint in state 2 and in no other, so a pressed one reports none. On false AHint is
// left as the caller passed it, which is why GetHintTexts clears it first.
bool TqzBarCaptionButton::GetHintText(String& AHint) const {
  if (FState != 2) return false;
  AHint = FHint;
  return true;
}

bool TqzBarCaptionButton::GetHintTexts(bool& AFlag, String& AHint, String& AShortCut) {
  AFlag = false;
  AShortCut.clear();
  AHint.clear();
  return GetHintText(AHint);
}

TqzBarCustomHintViewInfo* TqzBarCaptionButton::CreateHintViewInfo(const String& AHint, const String& AShortCut) {
  TqzBar* bar = GetButtons()->GetBar();
  return bar->GetPainter()->CreateHintViewInfo(bar->GetBarManager(), AHint, FScreenTip, AShortCut);
}

void TqzBarCaptionButton::GetHintPosition(const TPoint& ACursorPos, Integer AWindowHeight, TPoint& APos) {
  // The cursor position is the answer for a bar without a window. With one, the painter receives
  // it as the starting value and may place the hint elsewhere.
  APos = ACursorPos;
  if (TqzBarControl* window = GetButtons()->GetBar()->GetBarControl())
    window->Painter()->ClassRef()->PlaceHint(window, TRect(), ACursorPos, AWindowHeight, APos);
}

void TqzBarCaptionButton::Click() { FOnClick(this); }

TAVREN_CLASS_IMPL(TqzBarCaptionButtons)

TqzBarCaptionButtons::TqzBarCaptionButtons(TqzBar* ABar)
    : TCollection(TqzBarCaptionButton::ClassInfo()), FBar(ABar) {}

TqzBarCaptionButtons::~TqzBarCaptionButtons() {
  // The buttons go while the collection is still whole: their destructors ask it for the bar.
  BeginUpdate();
  while (GetCount() > 0) delete GetItems(GetCount() - 1);
  ReleaseAccessibilityHelper(FAccessibilityHelper);
}

TPersistent* TqzBarCaptionButtons::GetOwner() { return FBar; }

void TqzBarCaptionButtons::Update(TCollectionItem* Item) {
  // A null Item stays null through the cast, so the bar and its window must be ready for a change
  // that names no single button.
  FBar->CaptionButtonsChanged(static_cast<TqzBarCaptionButton*>(Item));
}

// Returns the index of the first enabled button holding the point, or -1 for none. Where bounds
// overlap, the lower index wins. PtInRect counts the left and top edges as inside but not the
// right and bottom ones, so two buttons that share an edge never both match.
Integer TqzBarCaptionButtons::HitTest(const TPoint& P) const {
  for (Integer i = 0; i < GetCount(); ++i)
    if (GetButton(i)->GetEnabled() && PtInRect(&GetButton(i)->GetBounds(), P)) return i;
  return -1;
}

void TqzBarCaptionButtons::UpdateStatesAtPoint(const TPoint& P, bool APressed) {
  for (Integer i = 0; i < GetCount(); ++i) {
    TqzBarCaptionButton* button = GetButton(i);
    // A disabled button keeps its state 1. Without this test, moving the pointer would set it to 0
    // or 2 and make it look usable.
    if (!button->GetEnabled()) continue;
    if (PtInRect(&button->GetBounds(), P) || button->IsKeyboardSelected())
      button->SetState(APressed ? 4 : 2);
    else
      button->SetState(0);
  }
}

TRect TqzBarCaptionButtons::GetBoundsRect() const {
  TRect result;
  for (Integer i = 0; i < GetCount(); ++i) {
    const TRect& r = GetButton(i)->GetBounds();
    // Empty bounds are left out, as they would otherwise stretch the union towards their own
    // corner. The first filled rectangle replaces the empty result and later ones widen it: (10,
    // 2, 26, 18) and (28, 2, 44, 18) give (10, 2, 44, 18). With no filled bounds the result stays
    // empty.
    if (IsRectEmpty(&r)) continue;
    if (IsRectEmpty(&result)) {
      result = r;
      continue;
    }
    result = TRect(std::min(result.Left, r.Left), std::min(result.Top, r.Top), std::max(result.Right, r.Right),
                   std::max(result.Bottom, r.Bottom));
  }
  return result;
}

// ---- Toolbar -------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TqzBar,
    PROPERTY(AllowClose).Default(true),
    PROPERTY(AllowCustomizing).Default(true),
    PROPERTY(AllowQuickCustomizing).Default(true),
    PROPERTY(AllowReset).Default(true),
    PROPERTY(AlphaBlendValue).Default(255),
    PROPERTY(BackgroundBitmap),
    PROPERTY(BorderStyle).Default(bbsSingle),
    PROPERTY(Caption),
    PROPERTY(CaptionButtons),
    PROPERTY(Color).Idents(ColorIdentMap).Default(clDefault),
    PROPERTY(DockControl),
    PROPERTY(DockedDockControl),
    PROPERTY(DockedDockingStyle).Stored<&TqzBar::IsDockedDockingStyleStored>(),
    PROPERTY(DockedLeft),
    PROPERTY(DockedTop),
    PROPERTY(DockingStyle).Stored<&TqzBar::IsDockingStyleStored>(),
    PROPERTY(FloatLeft),
    PROPERTY(FloatTop),
    PROPERTY(FloatClientWidth),
    PROPERTY(FloatClientHeight),
    PROPERTY(Font),
    PROPERTY(Glyph),
    PROPERTY(Hidden).Default(false),
    PROPERTY(IsMainMenu).Default(false),
    PROPERTY(ItemLinks),
    PROPERTY(KeyTip),
    PROPERTY(MultiLine).Default(false),
    PROPERTY(NotDocking),
    PROPERTY(OldName),
    PROPERTY(OneOnRow),
    PROPERTY(RotateWhenVertical).Default(true),
    PROPERTY(Row),
    PROPERTY(ShowMark).Default(true),
    PROPERTY(SizeGrip).Default(true),
    PROPERTY(UseOwnFont),
    PROPERTY(UseRecentItems).Default(true),
    PROPERTY(UseRestSpace).Default(false),
    PROPERTY(Visible),
    PROPERTY(WholeRow))

TqzBar::TqzBar(TComponent* AOwner)
    : TkvComponentCollectionItem(AOwner), FBackgroundBitmap(std::make_unique<TBitmap>()),
      FCaptionButtons(std::make_unique<TqzBarCaptionButtons>(this)), FEditFont(std::make_unique<TFont>()),
      FGlyph(std::make_unique<TBitmap>()), FMergeData(std::make_unique<TqzBarMergeData>()) {
  FFont = std::make_unique<TFont>();
  // From here on, a change of the font made outside an FInternalFontChange scope marks the bar as
  // having its own font. Code that copies the manager's font in must open that scope first.
  FFont->SetOnChange(MakeEvent<&TqzBar::FontChanged>(this));
  FGlyph->SetOnChange(MakeEvent<&TqzBar::GlyphChanged>(this));
}

TqzBar::~TqzBar() {
  TqzBarManager* manager = GetBarManager();
  // The deletion is reported first, while the links, the window and the merge data still exist for
  // a handler to look at.
  if (manager && !manager->IsDestroying()) manager->DoBarDelete(this);
  if (manager) manager->ForgetRestorableBar(this);
  if (TqzBarDesignController* controller = ExistingDesignController()) controller->ForgetLastSelected(this);
  // Merging is undone in both directions: this bar leaves the one it was merged into, then the
  // bars merged into this one are released. Otherwise either side would keep a pointer to a
  // destroyed bar.
  if (FMergeData->MergedWith) FMergeData->MergedWith->UnMergeBar(this, false);
  if (!FMergeData->MergedBars.empty()) UnMergeBar(nullptr, false);
  // A bar that goes is hidden first, which the program hears of while the manager lives.
  try {
    SetVisible(false);
  } catch (...) {
    // A handler that fails cannot keep the bar: it goes all the same.
  }
  // SetVisible may not have finished the job: while the manager loads it stores just the loaded
  // value, and a handler may have thrown. The flag and the window are therefore settled here
  // directly.
  FVisible = false;
  if (FItemLinks) FItemLinks->FreeBarControl();
  SetRowObject(nullptr);
  // The bar itself, whether or not its window may serve as main menu.
  if (manager && manager->FMainMenuBar == this) manager->SetMainMenuBar(nullptr);
  // The links go after the window, the row and the main menu role have been given up, since the
  // window is freed through them.
  FItemLinks.reset();
  // The handlers point at this bar. Detached, they cannot call back into it while its members are
  // being destroyed.
  FFont->SetOnChange(TNotifyEvent());
  FGlyph->SetOnChange(TNotifyEvent());
}

TqzBarItemLinks* TqzBar::GetItemLinks() { return FItemLinks.get(); }

void TqzBar::SetItemLinks(TqzBarItemLinks* Value) {
  if (FItemLinks) FItemLinks->Assign(Value);
}

bool TqzBar::CanContainItem(TqzBarItem* AItem, String& AMessage) { return AItem->CanBePlacedOn(0, this, AMessage); }

bool TqzBar::ExecuteShortCut(TShortCut AShortCut) { return FItemLinks && FItemLinks->ExecuteShortCut(AShortCut); }

TkvComponentCollection* TqzBar::GetCollectionFromParent(TComponent* AParentComponent) {
  auto* manager = dynamic_cast<TqzBarManager*>(AParentComponent);
  return manager ? manager->GetBars() : nullptr;
}

TqzBars* TqzBar::GetManagerBars() const { return static_cast<TqzBars*>(GetCollection()); }

TqzBarManager* TqzBar::GetBarManager() const {
  // The manager is reached through the collection, so a bar that has not been attached yet has
  // none. Setters can run in that phase, which is why they test the result for null.
  return GetCollection() ? GetManagerBars()->GetBarManager() : nullptr;
}

HRESULT TqzBar::QueryInterface(const TInterfaceId& IID, void** Obj) {
  return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
}

// A bar without a manager may go freely. At design time a predefined bar may be deleted too; at
// run time it must be neither predefined nor closed to closing. The manager's own check comes last
// and can still refuse.
bool TqzBar::CanDelete() const {
  TqzBarManager* manager = GetBarManager();
  if (!manager) return true;
  bool allowed = manager->IsDesigning() || (!FPredefined && CanBeClosed());
  return allowed && manager->CanDeleteComponent(const_cast<TqzBar*>(this));
}

void TqzBar::DeleteIfAllowed(IqzBarSelectableItem*& ARef, bool) {
  if (!CanDelete()) return;
  // The reference is cleared before the bar is destroyed, so the caller is not left with a pointer
  // to it. Nothing of the bar may be touched after the delete.
  ARef = nullptr;
  delete this;
}

void TqzBar::CollectOwner(TList* AList) {
  TPersistent* owner = DesignOwner();
  // The owner is added once, however many selected bars share it.
  if (owner && AList->IndexOf(owner) < 0) AList->Add(owner);
}

void TqzBar::GetNextSelectable(IqzBarSelectableItem*& ARef) {
  TqzBars* bars = GetManagerBars();
  ARef = nullptr;
  if (!bars || bars->GetCount() < 2) return;
  // The step wraps at the end: with three bars, position 2 gives (2 + 1) % 3 = 0, the first bar.
  // With fewer than two bars there is no other one to select and the reference stays null.
  ARef = bars->GetBar((PositionInCollection() + 1) % bars->GetCount());
}

TPersistent* TqzBar::DesignOwner() {
  TqzBarManager* manager = GetBarManager();
  return manager ? manager->GetOwner() : nullptr;
}

Integer TqzBar::SelectionStatus() {
  TqzBarManager* manager = GetBarManager();
  return manager ? manager->GetSelectionStatus(this) : 0;
}

void TqzBar::SelectInDesigner(Integer AMode) {
  if (TqzBarManager* manager = GetBarManager()) manager->SelectComponent(this, AMode);
}

void TqzBar::SetParentComponent(TComponent* Value) {
  // This must be worked out before the inherited call, which puts the bar into the collection;
  // afterwards a first attachment could not be told from a later one.
  bool attaching = GetCollectionFromParent(Value) && !GetCollection();
  inherited::SetParentComponent(Value);
  TqzBarManager* manager = GetBarManager();
  if (!attaching || !manager) return;
  // The links need the manager, so they are made here and not in the constructor. Until then
  // FItemLinks is null, and a recent items setting made earlier is handed over on the next line.
  FItemLinks = std::make_unique<TqzBarControlItemLinks>(manager, this);
  FItemLinks->SetUseRecentItems(FUseRecentItems);
  {
    // The scope tells FontChanged that this copy is the manager's font. Without it, attaching a
    // bar would set FUseOwnFont and later changes of the manager's font would pass it by.
    TqzBarFlagScope internal(FInternalFontChange);
    FFont->Assign(manager->GetFont());
  }
  if (!manager->IsLoading()) {
    manager->DoBarAdd(this);
    Changed();
  }
}

void TqzBar::SetName(const String& NewName) {
  // While the name is locked, a new one is kept in FOldName and the component keeps the name it
  // has.
  if (FNameLocked)
    FOldName = NewName;
  else
    inherited::SetName(NewName);
}

bool TqzBar::IsManagerLoading() const {
  TqzBarManager* manager = GetBarManager();
  // While the loaded bars are being set up this is false although the manager still loads. The
  // setters then act at once and no longer store values for later, which ApplyLoadedValues relies
  // on.
  return manager && manager->IsLoading() && !manager->IsSettingUpLoadedBars();
}

void TqzBar::Changed() { SignalChanged(false); }

void TqzBar::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzBar*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  SetAllowClose(source->FAllowClose);
  FAllowCustomizing = source->FAllowCustomizing;
  FAllowQuickCustomizing = source->FAllowQuickCustomizing;
  FAllowReset = source->FAllowReset;
  FBorderStyle = source->FBorderStyle;
  // Captions are unique within a manager, so copying from a bar of the same manager leaves this
  // bar's caption as it was.
  SetCaption(source->FCaption);
  FCaptionButtons->Assign(source->FCaptionButtons.get());
  SetDockedDockingStyle(source->FDockedDockingStyle);
  SetDockedLeft(source->FDockedLeft);
  SetDockedTop(source->FDockedTop);
  SetFloatLeft(source->FFloatLeft);
  SetFloatTop(source->FFloatTop);
  SetFloatClientWidth(source->FFloatClientWidth);
  SetFloatClientHeight(source->FFloatClientHeight);
  SetHidden(source->FHidden);
  SetIsMainMenu(source->FIsMainMenu);
  if (FItemLinks && source->FItemLinks) FItemLinks->Assign(source->FItemLinks.get());
  FNotDocking = source->FNotDocking;
  FOldName = source->FOldName;
  FOneOnRow = source->FOneOnRow;
  FRotateWhenVertical = source->FRotateWhenVertical;
  SetRow(source->FRow);
  FShowMark = source->FShowMark;
  FSizeGrip = source->FSizeGrip;
  FWholeRow = source->FWholeRow;
  // The docked site is set before DockTo, which replaces it when it really docks the bar. A copy
  // that ends up floating keeps the source's site to return to.
  SetDockedDockControl(source->FDockedDockControl);
  DockTo(source->GetDockingStyle(), source->FDockControl);
  SetUseRecentItems(source->FUseRecentItems);
  FUseRestSpace = source->FUseRestSpace;
  FColor = source->FColor;
  FFont->Assign(source->FFont.get());
  // This must follow the font copy: that copy runs FontChanged, which sets FUseOwnFont. The setter
  // then puts the source's flag back and, where it is false, fetches the manager's font again.
  SetUseOwnFont(source->FUseOwnFont);
  // Visibility comes last, so a window made by it starts with the copied side, row, font and
  // links.
  SetVisible(source->GetVisible());
}

void TqzBar::SetAllowClose(bool Value) {
  if (FAllowClose == Value) return;
  FAllowClose = Value;
  // A floating window shows or drops its close button.
  if (TqzBarControl* window = GetBarControl(); window && window->IsFloating()) window->UpdateCaption();
  Changed();
}

void TqzBar::SetAllowQuickCustomizing(bool Value) {
  if (FAllowQuickCustomizing == Value) return;
  FAllowQuickCustomizing = Value;
  TqzBarControl* window = GetBarControl();
  if (!window) return;
  // The floating caption and the docked mark offer the quick customizing or not.
  if (window->IsFloating())
    window->UpdateCaption();
  else if (GetBarManager() && GetBarManager()->SupportsRecentItems())
    window->Rebuild();
}

void TqzBar::SetBackgroundBitmap(TBitmap* Value) {
  // This is read before the new picture overwrites the old one. Replacing an empty bitmap with
  // null changes nothing to see and needs no new layout.
  bool had = !FBackgroundBitmap->GetEmpty();
  FBackgroundBitmap->Assign(Value);
  if (TqzBarControl* window = GetBarControl(); window && (Value || had)) window->RefreshLayout();
}

void TqzBar::GlyphChanged(TObject*) {
  if (TqzBarControl* window = GetBarControl()) window->GlyphChanged();
}

void TqzBar::SetAlphaBlendValue(Byte Value) {
  if (FAlphaBlendValue == Value) return;
  FAlphaBlendValue = Value;
  if (TqzBarControl* window = GetBarControl(); window && window->IsFloating()) window->UpdateWindowBlend();
}

void TqzBar::SetSizeGrip(bool Value) {
  if (FSizeGrip == Value) return;
  FSizeGrip = Value;
  if (TqzBarControl* window = GetBarControl(); window && IsStatusBarLike()) window->RefreshLayout();
}

bool TqzBar::ShowsSizeGrip() const {
  if (!IsStatusBarLike() || !FSizeGrip) return false;
  TqzBarManager* manager = GetBarManager();
  TWinControl* owner = manager ? manager->GetOwnerControl() : nullptr;
  // A maximized owner cannot be resized by its corner, so the grip is left out.
  if (owner && owner->HandleAllocated() && IsZoomed(owner->GetHandle())) return false;
  // The grip belongs in the bottom edge of the form, so each control on the way up must reach the
  // bottom of its parent's client area. A bar at top 580 with height 20 fits a client height of
  // 600; at top 560 it does not and gets no grip. The walk ends at an MDI child, which is resized
  // by itself within its parent.
  for (TWinControl* control = GetBarControl(); control && control->GetParent(); control = control->GetParent()) {
    auto* form = dynamic_cast<TCustomForm*>(control);
    if (form && form->GetFormStyle() == fsMDIChild) break;
    if (control->GetTop() + control->GetHeight() != control->GetParent()->GetClientHeight()) return false;
  }
  return true;
}

void TqzBar::SetWholeRow(bool Value) {
  if (FWholeRow == Value) return;
  FWholeRow = Value;
  TqzBarControl* window = GetBarControl();
  if (!window || window->IsFloating() || IsManagerLoading()) return;
  // Shown again out of its row, the bar takes a row of its own or joins the others.
  SetVisible(false);
  SetRowObject(nullptr);
  SetVisible(true);
}

void TqzBar::SetBorderStyle(TqzBarBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  if (TqzBarControl* window = GetBarControl()) window->RefreshLayout();
}

void TqzBar::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  if (TqzBarControl* window = GetBarControl()) window->RefreshLayout();
}

void TqzBar::SetNotDocking(TqzBarDockingStyles Value) {
  if (FNotDocking == Value) return;
  FNotDocking = Value;
  if (TqzBarControl* window = GetBarControl()) window->Rebuild();
}

void TqzBar::SetRotateWhenVertical(bool Value) {
  if (FRotateWhenVertical == Value) return;
  FRotateWhenVertical = Value;
  // A vertical bar turns its text or puts it upright.
  if (TqzBarControl* window = GetBarControl()) window->Perform(CM_FONTCHANGED, 0, 0);
}

void TqzBar::SetShowMark(bool Value) {
  if (FShowMark == Value) return;
  FShowMark = Value;
  if (TqzBarControl* window = GetBarControl()) window->Rebuild();
}

void TqzBar::SetUseRestSpace(bool Value) {
  if (FUseRestSpace == Value) return;
  FUseRestSpace = Value;
  if (TqzBarControl* window = GetBarControl()) window->Rebuild();
}

void TqzBar::SetCaption(const String& Value) {
  TqzBarManager* manager = GetBarManager();
  if (FCaption == Value) return;
  // A caption already used by another bar of the manager is refused silently and the old one
  // stays. Callers that need the new caption to take effect must pick a free one first, as
  // CreateToolbar does with MakeUniqueBarCaption.
  if (TqzBar* other = manager ? manager->FindBarByCaption(Value) : nullptr)
    if (other != this) return;
  FCaption = Value;
  if (TqzBarControl* window = GetBarControl()) window->UpdateCaption();
  Changed();
}

void TqzBar::CaptionButtonsChanged(TqzBarCaptionButton* AButton) {
  if (TqzBarControl* window = GetBarControl()) window->CaptionButtonsChanged(AButton);
}

TqzBarDockingStyle TqzBar::GetDockedDockingStyle() const {
  // A placed site knows its own side, so that side takes precedence over the stored one.
  return FDockedDockControl ? FDockedDockControl->GetDockingStyle() : FDockedDockingStyle;
}

void TqzBar::SetDockedDockingStyle(TqzBarDockingStyle Value) {
  if (FDockedDockingStyle == Value) return;
  FDockedDockingStyle = Value;
  FHasBeenDocked = true;
  Changed();
}

void TqzBar::SetDockedLeft(Integer Value) {
  // Docked positions are offsets within a site and are held at 0 or above. Floating positions
  // below are stored unchanged, since a monitor left of or above the primary one has negative
  // screen coordinates.
  FDockedLeft = std::max<Integer>(Value, 0);
  Changed();
  RepositionBarControl();
}

void TqzBar::SetDockedTop(Integer Value) {
  FDockedTop = std::max<Integer>(Value, 0);
  Changed();
  RepositionBarControl();
}

void TqzBar::SetFloatLeft(Integer Value) {
  FFloatLeft = Value;
  Changed();
  RepositionBarControl();
}

void TqzBar::SetFloatTop(Integer Value) {
  FFloatTop = Value;
  Changed();
  RepositionBarControl();
}

void TqzBar::SetFloatClientWidth(Integer Value) {
  FFloatClientWidth = Value;
  Changed();
  RepositionBarControl();
}

void TqzBar::SetFloatClientHeight(Integer Value) {
  FFloatClientHeight = Value;
  Changed();
  RepositionBarControl();
}

void TqzBar::RepositionBarControl() {
  // Between the start and the end of an update, position changes are merely noted. Setting left,
  // top, width and height in one update thus moves the window once, in Updated, and not through
  // three half-finished positions.
  if (GetComponentState().Contains(csUpdating)) {
    FRepositionDue = true;
    return;
  }
  UpdateControlPosition();
}

void TqzBar::Updated() {
  inherited::Updated();
  // The flag is cleared before the window moves, so a change made during the move can ask for
  // another one.
  if (std::exchange(FRepositionDue, false)) UpdateControlPosition();
}

void TqzBar::SetHidden(bool Value) {
  if (FHidden == Value) return;
  FHidden = Value;
  Changed();
}

TqzBarDockingStyle TqzBar::GetDockingStyle() const {
  TqzBarManager* manager = GetBarManager();
  // During loading SetDockingStyle leaves FDockingStyle alone, so for a bar loading as an ancestor
  // the waiting value is the true one. GetVisible does the same with FLoadedVisible.
  if (manager && IsLoadingAsAncestor(const_cast<TqzBar*>(this)) && manager->IsLoading()) return FLoadedDockingStyle;
  return FDockingStyle;
}

// Moves the bar to another side. For a visible bar going from dsTop to dsLeft, the top window is
// freed, the new side is stored, a window is made and placed on the left, and then the change is
// reported. While the manager loads, the value just waits for ApplyLoadedValues.
void TqzBar::SetDockingStyle(TqzBarDockingStyle Value) {
  if (IsManagerLoading()) {
    FLoadedDockingStyle = Value;
    return;
  }
  if (FDockingStyle == Value) return;
  // Nested in the DockControl setter, that setter places the window.
  const bool nested = FChangingDockingStyle;
  TqzBarControl* window = GetBarControl();
  // A window of another side is made anew for the new one: the bar hides and shows again.
  const bool hide = !nested && window && window->GetDockingStyle() != Value;
  if (hide) SetVisible(false);
  // The new side must be stored before the bar is shown again, because the new window is made from
  // it.
  FDockingStyle = Value;
  // Floating does not clear this mark: once docked, the bar remembers that it has been.
  if (Value != dsNone) FHasBeenDocked = true;
  if (nested) return;
  if (FDockControl) {
    // A side chosen by itself is the manager's own site there: the placed site is left.
    TqzBarFlagScope changing(FChangingDockingStyle);
    SetDockControl(nullptr);
  }
  if (hide) SetVisible(true);
  FireDockingStyleChange();
}

void TqzBar::FireDockingStyleChange() {
  TqzBarManager* manager = GetBarManager();
  // Setting up loaded bars restores a known state, so no docking event is sent for it.
  if (!manager || manager->IsSettingUpLoadedBars()) return;
  manager->DoBarDockingStyleChange(this);
  SignalChanged(true);
}

// Docks the bar to a side or a placed site, or floats it with dsNone and no site. A site foreign
// to this bar is refused and nothing changes.
void TqzBar::DockTo(TqzBarDockingStyle AStyle, TqzDockControl* ASite) {
  if (IsForeignDockControl(ASite)) return;
  // A site that stands for a side is fully described by that side, so it is treated as no placed
  // site.
  if (ASite && ASite->HasDockingStyle()) ASite = nullptr;
  // Floating skips this, so the bar still knows the site it last docked into.
  if (AStyle != dsNone || ASite) FDockedDockControl = ASite;
  // A bar in a placed site at the top that is sent to the manager's own top keeps its style, and
  // SetDockingStyle would return early without moving it. SetDockControl handles that case as well
  // as a new site; the other setter handles a plain change of side.
  if (AStyle == GetDockingStyle() || (ASite && ASite != FDockControl))
    SetDockControl(ASite);
  else
    SetDockingStyle(AStyle);
}

bool TqzBar::CanDock() const {
  // The set must hold all five values, floating included, before docking counts as impossible. The
  // bar's set and the manager's are judged separately, and either one is enough.
  auto refusesAll = [](TqzBarDockingStyles AStyles) {
    for (TqzBarDockingStyle style : {dsNone, dsLeft, dsTop, dsRight, dsBottom})
      if (!AStyles.Contains(style)) return false;
    return true;
  };
  TqzBarManager* manager = GetBarManager();
  return !refusesAll(FNotDocking) && !(manager && refusesAll(manager->GetNotDocking()));
}

void TqzBar::SetOneOnRow(bool Value) {
  // While the site tears down its bar windows, the setting stays as it is.
  if (TqzDockControl* site = GetDockControl(); site && site->IsDestroyingBarControls()) return;
  FOneOnRow = Value;
}

void TqzBar::SetRow(Integer Value) {
  Value = std::max<Integer>(Value, 0);
  TqzDockControl* site = FDockRow ? FDockRow->GetDockControl() : nullptr;
  // For a docked bar the row is its live index in the site, not FRow, so that index decides
  // whether there is anything to do. GetRow reads it the same way.
  if (site && site->IndexOfRow(FDockRow) == Value) return;
  FRow = Value;
  // Without a row the number waits for the site the bar docks into.
  if (site) MoveToRow(site, Value);
  Changed();
}

Integer TqzBar::GetRow() const {
  TqzDockControl* site = FDockRow ? FDockRow->GetDockControl() : nullptr;
  return site ? site->IndexOfRow(FDockRow) : FRow;
}

void TqzBar::SetIsMainMenu(bool Value) {
  TqzBarManager* manager = GetBarManager();
  if (FIsMainMenu == Value) return;
  // The update stays open over the whole exchange, so the moment with no main menu is not acted on
  // between its steps. Both exits below close it, or the manager would stay locked.
  if (manager) manager->BeginUpdate();
  try {
    if (Value) {
      // A manager has one main menu. The old one gives up the role first, which clears
      // FMainMenuBar, and then this bar takes it; the other order would let the old bar's change
      // run against the new holder.
      if (manager && manager->FMainMenuBar && manager->FMainMenuBar != this) manager->FMainMenuBar->SetIsMainMenu(false);
      FIsMainMenu = true;
      if (manager) manager->SetMainMenuBar(this);
      // These fields are written directly, since the setters would each lay out or reshow the
      // window. One rebuild at the end covers both.
      FWholeRow = true;
      FMultiLine = true;
    } else {
      FIsMainMenu = false;
      if (manager && manager->FMainMenuBar == this) manager->SetMainMenuBar(nullptr);
      FMultiLine = false;
      FWholeRow = false;
    }
    // A main menu lies and draws otherwise: a docked window is laid out anew, a floating one
    // shows its new caption.
    if (TqzBarControl* window = GetBarControl(); window && manager && !manager->IsLoading()) {
      if (window->IsFloating())
        window->UpdateCaption();
      else
        window->Rebuild();
    }
    Changed();
  } catch (...) {
    if (manager) manager->EndUpdate();
    throw;
  }
  if (manager) manager->EndUpdate();
}

void TqzBar::SetMultiLine(bool Value) {
  // A main menu keeps wrapping its links, so switching this off is ignored until it gives up that
  // role.
  if (FMultiLine == Value || (!Value && FIsMainMenu)) return;
  FMultiLine = Value;
  // A docked bar wraps its links into rows or lines them up; a floating one always wraps.
  if (TqzBarControl* window = GetBarControl(); window && !window->IsFloating()) window->Rebuild();
}

bool TqzBar::GetVisible() const {
  TqzBarManager* manager = GetBarManager();
  if (manager && IsLoadingAsAncestor(const_cast<TqzBar*>(this)) && manager->IsLoading()) return FLoadedVisible;
  return FVisible;
}

// Shows the bar by making its window, or hides it by freeing that window; a hidden bar has none.
// The order is flag, window, change notice, event, so a handler sees the final state. Without a
// manager the flag alone is kept, as there is nothing to place a window in.
void TqzBar::SetVisible(bool Value) {
  TqzBarManager* manager = GetBarManager();
  if (Value && manager && manager->IsDestroying()) return;
  if (IsManagerLoading()) {
    // A visibility that differs from the loaded one is a decision of its own, so the bar no longer
    // counts as hidden for being empty.
    if (Value != FLoadedVisible) FHiddenBecauseEmpty = false;
    FLoadedVisible = Value;
    return;
  }
  // Hidden by the program while it waited for a window, the bar stays hidden.
  if (!Value && manager) manager->ForgetRestorableBar(this);
  if (FVisible == Value) return;
  FHiddenBecauseEmpty = false;
  FVisible = Value;
  if (Value && manager) {
    // The window must be attached before PlaceBarControl can give it a site and a position.
    if (FItemLinks) FItemLinks->AttachBarControl();
    PlaceBarControl();
  } else if (FItemLinks) {
    FItemLinks->FreeBarControl();
  }
  Changed();
  if (manager && !manager->IsDestroying()) manager->DoBarVisibleChange(this);
}

void TqzBar::ApplyLoadedValues() {
  // The mark separates loaded bars from those added at run time; CanDelete uses it to keep loaded
  // ones from being deleted outside design time.
  FPredefined = true;
  // The side is settled before the visibility, so the window is made once, where it belongs. A
  // loaded site takes precedence over a loaded style.
  if (FLoadedDockControl)
    SetDockControl(FLoadedDockControl);
  else
    SetDockingStyle(FLoadedDockingStyle);
  SetVisible(FLoadedVisible);
}

void TqzBar::SetUseOwnFont(bool Value) {
  if (FUseOwnFont == Value) return;
  FUseOwnFont = Value;
  // The flag is already false here, which ManagerFontChanged needs: it leaves a bar with its own
  // font alone.
  if (!FUseOwnFont) ManagerFontChanged();
  UpdateEditFont();
}

void TqzBar::ManagerFontChanged() {
  TqzBarManager* manager = GetBarManager();
  if (FUseOwnFont || !manager) return;
  {
    TqzBarFlagScope internal(FInternalFontChange);
    FFont->Assign(manager->GetFont());
  }
  UpdateEditFont();
}

void TqzBar::FontChanged(TObject*) {
  // A change from outside makes the font the bar's own, so setting the font is enough and
  // UseOwnFont need not be set first. A copy of the manager's font still goes on to refresh the
  // edit font and the window.
  if (!FInternalFontChange) FUseOwnFont = true;
  UpdateEditFont();
  if (TqzBarControl* window = GetBarControl()) window->ApplyBarFont();
}

void TqzBar::UpdateEditFont() {
  TqzBarManager* manager = GetBarManager();
  // The edit font follows the bar's font when the bar has its own or has no manager to ask;
  // otherwise the manager supplies it.
  FEditFont->Assign(FUseOwnFont || !manager ? FFont.get() : manager->GetEditFont());
}

void TqzBar::ResetWithConfirmation() {
  String text = Format(ResourceStringText(sqzBarResetToolbarQuery), FCaption);
  if (ShowAppMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK) Reset();
}

// ---- Collection ----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TqzBars)

TqzBars::TqzBars(TqzBarManager* AManager)
    : TkvComponentCollection(AManager, TqzBar::ClassInfo()), FBarManager(AManager) {
  // Each of the four sides gets a site that belongs to the manager. Floating needs none.
  for (TqzBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom})
    FDockControls[style] = new TqzDockControl(AManager, style);
}

TqzBars::~TqzBars() {
  KillDockingTimer();
  // The bars' windows go before the sites they sit in.
  for (Integer i = 0; i < GetCount(); ++i)
    if (TqzBarItemLinks* links = GetBar(i)->GetItemLinks()) links->FreeBarControl();
  for (TqzDockControl*& site : FDockControls) {
    TqzDockControl* gone = site;
    // The entry is cleared before the site is destroyed, so a lookup made on its way out finds
    // null and not a half-destroyed site. The site is also cut off from the manager first.
    site = nullptr;
    if (gone) gone->SetBarManager(nullptr);
    delete gone;
  }
  // The bars go while this is still their manager's collection: each asks it for the manager on
  // its way out. Nothing is reported any more.
  BeginUpdate();
  while (ItemCount() > 0) delete ItemAt(ItemCount() - 1);
}

void TqzBars::SetItemName(TkvComponentCollectionItem* AItem) {
  // For a manager named BarManager1 the first bar is called BarManager1Bar1, the next
  // BarManager1Bar2.
  AItem->SetName(FBarManager->MakeUniqueBarName(FBarManager->GetName() + "Bar"));
}

void TqzBars::ReportChange(TkvComponentCollectionItem* AItem, TkvCollectionAction AAction) {
  inherited::ReportChange(AItem, AAction);
  // Of the actions reported here, a plain change alone marks the design as modified.
  if (AAction == ccnChanged) FBarManager->DesignerModified();
}

// ---- The manager's toolbar operations ------------------------------------------------------

TqzBar* TqzBarManager::FindBarByName(const String& AName) const {
  for (Integer i = 0; i < FBars->GetCount(); ++i)
    if (FBars->GetBar(i)->GetName() == AName) return FBars->GetBar(i);
  return nullptr;
}

TqzBar* TqzBarManager::FindBarByCaption(const String& ACaption) const {
  for (Integer i = 0; i < FBars->GetCount(); ++i)
    if (FBars->GetBar(i)->GetCaption() == ACaption) return FBars->GetBar(i);
  return nullptr;
}

String TqzBarManager::MakeUniqueBarCaption(const String& ABase) const {
  // The first free number is taken, so gaps are filled: with Bar1 and Bar3 in use, the base Bar
  // gives Bar2.
  for (Integer n = 1;; ++n)
    if (!FindBarByCaption(ABase + IntToStr(n))) return ABase + IntToStr(n);
}

String TqzBarManager::MakeUniqueBarName(const String& ABase) const {
  TComponent* owner = const_cast<TqzBarManager*>(this)->GetOwner();
  for (Integer n = 1;; ++n) {
    String name = ABase + IntToStr(n);
    // The form holds the bars: a name taken by another of its components would not stream (setting
    // it would raise).
    if (!FindBarByName(name) && !(owner && owner->FindComponent(name))) return name;
  }
}

TqzBar* TqzBarManager::CreateToolbar(bool AAsMainMenu, bool AAskName) {
  String caption = MakeUniqueBarCaption(ResourceStringText(sqzBarCustomToolbarName));
  // The dialog can edit the suggested caption. Cancelling returns null before a bar is made, so
  // nothing has to be undone.
  if (AAskName && !ExecuteBarNameDialog(caption, qzNameKindToolbar, qzNameModeAdd, nullptr, this)) return nullptr;
  TqzBar* bar = nullptr;
  // Both updates are closed in reverse order on the normal path and on failure, so neither the
  // manager nor the collection stays locked.
  BeginUpdate();
  FBars->BeginUpdate();
  try {
    bar = FBars->AddBar();
    bar->SetCaption(caption);
    TWinControl* owner = GetOwnerControl();
    TRect workArea;
    WorkAreaAtPoint(TPoint(owner->GetLeft(), owner->GetTop()), workArea);
    Integer left = owner->GetLeft() - 50;
    // The floating place is 50 to the left of the owner, or 10 to its right when that would leave
    // the work area. With the work area starting at 0, an owner at left 200 gives 150; one at left
    // 30 and 800 wide would give -20 and so gets 840.
    if (left < workArea.Left) left = owner->GetLeft() + owner->GetWidth() + 10;
    Integer top = owner->GetTop();
    if (top < workArea.Top) top = workArea.Top + 10;
    bar->SetFloatLeft(left);
    bar->SetFloatTop(top);
    bar->SetDockingStyle(dsTop);
    if (AAsMainMenu) {
      bar->SetRow(0);
      // The role is taken before the bar is shown, so the window is laid out as a main menu from
      // the start.
      bar->SetIsMainMenu(true);
      bar->SetVisible(true);
    } else {
      // A row of its own behind the bars docked at the top.
      Integer rows = 0;
      for (Integer i = 0; i < FBars->GetCount(); ++i) {
        TqzBar* other = FBars->GetBar(i);
        // Hidden bars and those on other sides do not count. Visible top bars in rows 0, 0 and 1
        // give row 2; with none the new bar gets row 0.
        if (other != bar && other->GetVisible() && other->GetDockingStyle() == dsTop)
          rows = std::max(rows, other->GetRow() + 1);
      }
      bar->SetRow(rows);
      // The setting is on just while the bar is being placed, which gives it a row for itself.
      // Switched off afterwards, it lets other bars join that row later.
      bar->SetOneOnRow(true);
      bar->SetVisible(true);
      bar->SetOneOnRow(false);
    }
    DesignControllerInstance()->ChangeSelection(bar, 0);
  } catch (...) {
    FBars->EndUpdate();
    EndUpdate();
    throw;
  }
  FBars->EndUpdate();
  EndUpdate();
  return bar;
}

void TqzBarManager::SetAutoHideEmptyBars(bool Value) {
  if (FAutoHideEmptyBars == Value) return;
  FAutoHideEmptyBars = Value;
  // With the feature off, no bar may still count as hidden for being empty, so the marks are
  // cleared. Switching it on leaves the bars as they are here.
  if (!Value)
    for (Integer i = 0; i < FBars->GetCount(); ++i) FBars->GetBar(i)->SetHiddenBecauseEmpty(false);
}

void TqzBarManager::RenameToolbar(TqzBar* ABar) {
  String caption = ABar->GetCaption();
  // The dialog works on a copy, so cancelling leaves the bar's caption alone. SetCaption still has
  // the last word and refuses a caption in use by another bar.
  if (ExecuteBarNameDialog(caption, qzNameKindToolbar, qzNameModeRename, ABar, this)) ABar->SetCaption(caption);
}

void TqzBarManager::ResetToolbar(TqzBar* ABar) { ABar->ResetWithConfirmation(); }

void TqzBar::SetUseRecentItems(bool Value) {
  if (FUseRecentItems == Value) return;
  FUseRecentItems = Value;
  // The links learn the value before the window is rebuilt, since the rebuild reads from them.
  // Before the bar is attached there are no links yet, and SetParentComponent passes the stored
  // value on.
  if (FItemLinks) FItemLinks->SetUseRecentItems(Value);
  if (TqzBarControl* window = GetBarControl()) window->Rebuild();
}
