// Status-bar panel styles: the base style, the text style and the registry of styles.
#include "toolkit/ribbon/qzStatusBar.h"

#include "rtl/ClassRegistry.h"
#include "toolkit/ribbon/qzRibbonStrs.h"

// Keeps the settings that panel styles share (alignment, colour, font), draws a text panel with
// its image, and holds the list of style classes. A style reaches its bar through its panel and
// the panel's collection, and falls back or does nothing when that chain is broken. Changes travel
// the other way, through PanelChanged to the panel and on to its collection. Colour and font
// either follow the bar or are the style's own; SetColor or a change to the font object makes them
// its own. Assign resets a style through the virtual RestoreDefaults before it copies. The class
// list is filled by qzStatusBarStart and freed by qzStatusBarEnd.
TAVREN_CLASS_IMPL(TqzStatusBarPanel)
TAVREN_CLASS_IMPL(TqzStatusBarPainter)
TAVREN_CLASS_IMPL(TqzStatusBarPanelStyle)
TAVREN_CLASS_IMPL_PUBLISHED(TqzStatusBarTextPanelStyle, PROPERTY(Alignment).Default(taLeftJustify),
                            PROPERTY(AutoHint).Default(false),
                            PROPERTY(Color).Stored<&TqzStatusBarPanelStyle::IsColorStored>(),
                            PROPERTY(ImageIndex).Default(-1), PROPERTY(EllipsisType).Default(qzetNone),
                            PROPERTY(Font).Stored<&TqzStatusBarPanelStyle::IsFontStored>(),
                            PROPERTY(ParentFont).Default(true), PROPERTY(OnGetText))

namespace {

// Created on first request by RegisteredStatusBarPanelStyles and deleted by qzStatusBarEnd;
// callers only borrow the pointer.
TkvRegisteredClasses* registeredStyles = nullptr;
// Stops a late request from creating the list again after qzStatusBarEnd has deleted it.
bool unitFinalized = false;

}  // namespace

IqzStatusBarSite* TqzStatusBarPanel::StatusBar() const {
  TCollection* panels = GetCollection();
  // The collection's owner is the status bar, found by a cross-cast to the interface; an owner
  // that does not implement it gives nullptr, as does a panel outside a collection.
  return panels ? dynamic_cast<IqzStatusBarSite*>(panels->GetOwner()) : nullptr;
}

// ---- Base style -------------------------------------------------------------------------------

TqzStatusBarPanelStyle::TqzStatusBarPanelStyle(TqzStatusBarPanel* AOwner)
    : FOwner(AOwner), FFont(std::make_unique<TFont>()) {
  FFont->SetOnChange(TNotifyEvent::Of<&TqzStatusBarPanelStyle::OwnFontChanged>(this));
  FParentFont = true;
  // During construction this runs the base version even for derived styles. It copies the bar's
  // font, if there is one, so the style starts out looking like its bar.
  ParentFontChanged();
}

TqzStatusBarPanelStyle::~TqzStatusBarPanelStyle() {
  // The font is destroyed after this body, so its notification is disconnected first and cannot
  // call back into a style that is going away.
  FFont->SetOnChange(TNotifyEvent());
  FOwner = nullptr;
}

TPersistent* TqzStatusBarPanelStyle::GetOwner() { return FOwner; }

IqzStatusBarSite* TqzStatusBarPanelStyle::GetStatusBar() const { return FOwner ? FOwner->StatusBar() : nullptr; }

// Copies from another panel style as one collection update. A source that is null or of another
// kind goes to the inherited Assign.
void TqzStatusBarPanelStyle::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzStatusBarPanelStyle*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  BeginPanelsUpdate();
  try {
    DoAssign(source);
  } catch (...) {
    // The update count of the collection must be balanced on failure too, or the collection would
    // stay locked against updates.
    EndPanelsUpdate();
    throw;
  }
  EndPanelsUpdate();
}

void TqzStatusBarPanelStyle::BeginPanelsUpdate() {
  if (FOwner && FOwner->GetCollection()) FOwner->GetCollection()->BeginUpdate();
}

void TqzStatusBarPanelStyle::EndPanelsUpdate() {
  if (FOwner && FOwner->GetCollection()) FOwner->GetCollection()->EndUpdate();
}

void TqzStatusBarPanelStyle::PanelChanged(bool AllItems) {
  if (FOwner) FOwner->PanelChanged(AllItems);
}

void TqzStatusBarPanelStyle::AdjustTextColor(TColor& AColor, bool Active) {
  // A colour that was chosen explicitly passes through untouched; only the clDefault placeholder
  // is resolved by the bar.
  if (AColor != clDefault) return;
  if (IqzStatusBarSite* bar = GetStatusBar()) bar->GetDefaultTextColor(AColor, Active);
}

bool TqzStatusBarPanelStyle::CanBeRemoved() { return true; }
bool TqzStatusBarPanelStyle::AllowsFreeWidth() { return true; }

void TqzStatusBarPanelStyle::NotifyPanel() {
  if (FOwner) FOwner->UpdatePanel();
}

void TqzStatusBarPanelStyle::AdjustContentRect(TRect& R) {
  IqzStatusBarSite* bar = GetStatusBar();
  if (!bar || !FOwner) return;
  TCollection* panels = bar->StatusBarPanels();
  // Only the last panel lies under the size grip. With three panels, index 2 gives up the grip's
  // width: a right edge of 300 and a grip 16 wide leave 284.
  if (panels && FOwner->GetIndex() == panels->GetCount() - 1 && bar->ShowsSizeGrip())
    R.Right -= bar->StatusBarPainter()->SizeGripSize(bar).cx;
}

TColor TqzStatusBarPanelStyle::GetDefaultColor() {
  IqzStatusBarSite* bar = GetStatusBar();
  return bar ? bar->StatusBarColor() : clBtnFace;
}

void TqzStatusBarPanelStyle::DoAssign(TqzStatusBarPanelStyle* Source) {
  // Virtual, so a derived style's fields are reset here as well. Derived DoAssign overrides
  // therefore copy their own fields after calling this one.
  RestoreDefaults();
  FAlignment = Source->FAlignment;
  if (Source->FColorAssigned) {
    // Not through SetColor, which skips the value this style already stores.
    FColor = Source->FColor;
    FColorAssigned = true;
    PanelChanged(false);
  }
  // Copying the font raises OwnFontChanged, which ends the following state set by RestoreDefaults.
  // A source that follows its bar leaves this style with the font of its own bar, not the
  // source's.
  if (!Source->GetParentFont())
    SetFont(Source->GetFont());
  else
    ParentFontChanged();
}

void TqzStatusBarPanelStyle::DrawContent(TkvCanvas* Canvas, TRect R, TqzStatusBarPainter* Painter) {
  if (IqzStatusBarSite* bar = GetStatusBar()) Painter->DrawPanel(bar, FOwner, Canvas, R);
}

Integer TqzStatusBarPanelStyle::GetMinWidth() { return 20; }
Integer TqzStatusBarPanelStyle::ExtraQuery() { return 0; }
bool TqzStatusBarPanelStyle::DrawsItemFrames() { return false; }
void TqzStatusBarPanelStyle::ExtraNotification() {}
void TqzStatusBarPanelStyle::VisibleChanged() {}

// Refreshes the copy of the bar's font while the style follows it. Without a bar or a bar font the
// present font stays, and so does the following state.
void TqzStatusBarPanelStyle::ParentFontChanged() {
  if (!FParentFont) return;
  IqzStatusBarSite* bar = GetStatusBar();
  if (bar && bar->StatusBarFont()) {
    FFont->Assign(bar->StatusBarFont());
    FParentFont = true;  // the copy's change notification switched it off
  }
}

void TqzStatusBarPanelStyle::RestoreDefaults() {
  FAlignment = taLeftJustify;
  // FColor keeps its old value; clearing the flag is enough to make GetColor answer the default
  // colour again.
  FColorAssigned = false;
  SetParentFont(true);
  PanelChanged(false);
}

void TqzStatusBarPanelStyle::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  PanelChanged(false);
}

// On a new style FColor is black but unassigned, so this answers the bar's colour, or clBtnFace
// without a bar.
TColor TqzStatusBarPanelStyle::GetColor() { return FColorAssigned ? FColor : GetDefaultColor(); }

void TqzStatusBarPanelStyle::SetColor(TColor Value) {
  // Setting the stored value changes nothing: black on a new style leaves the colour unassigned.
  if (FColor == Value) return;
  FColor = Value;
  FColorAssigned = true;
  PanelChanged(false);
}

void TqzStatusBarPanelStyle::SetFont(TFont* Value) { FFont->Assign(Value); }

// Turning it on copies the bar's font at once. Turning it off keeps the font last copied as the
// style's own and sends no change to the panel.
void TqzStatusBarPanelStyle::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  ParentFontChanged();
}

// Runs on a change to the font object, including one made through the pointer from GetFont, so
// editing the font is enough to detach it from the bar.
void TqzStatusBarPanelStyle::OwnFontChanged(TObject*) {
  FParentFont = false;
  PanelChanged(false);
}

// ---- Text -------------------------------------------------------------------------------------

TqzStatusBarTextPanelStyle::TqzStatusBarTextPanelStyle(TqzStatusBarPanel* AOwner) : TqzStatusBarPanelStyle(AOwner) {
  FImageIndex = -1;
}

void TqzStatusBarTextPanelStyle::RestoreDefaults() {
  FAutoHint = false;
  FImageIndex = -1;
  FEllipsisType = qzetNone;
  inherited::RestoreDefaults();
}

void TqzStatusBarTextPanelStyle::DoAssign(TqzStatusBarPanelStyle* Source) {
  inherited::DoAssign(Source);
  // A source of another style class contributes only the base settings; the text fields then keep
  // the defaults that the inherited call restored.
  if (auto* source = dynamic_cast<TqzStatusBarTextPanelStyle*>(Source)) {
    SetAutoHint(source->FAutoHint);
    SetImageIndex(source->FImageIndex);
    SetEllipsisType(source->FEllipsisType);
  }
}

void TqzStatusBarTextPanelStyle::SetAutoHint(bool Value) {
  if (FAutoHint == Value) return;
  if (IqzStatusBarSite* bar = GetStatusBar()) {
    TCollection* panels = bar->StatusBarPanels();
    // Clears the flag on the bar's text styles, this one included, before the new value is stored.
    // Turning it on here thus takes it from the style that had it. Panels with no style or another
    // kind fail the cast and are skipped.
    for (Integer i = 0; panels && i < panels->GetCount(); ++i) {
      auto* panel = static_cast<TqzStatusBarPanel*>(panels->GetItems(i));
      if (auto* text = dynamic_cast<TqzStatusBarTextPanelStyle*>(panel->GetPanelStyle())) text->FAutoHint = false;
    }
  }
  FAutoHint = Value;
}

void TqzStatusBarTextPanelStyle::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  PanelChanged(false);
}

void TqzStatusBarTextPanelStyle::SetEllipsisType(TqzStatusBarEllipsisType Value) {
  if (FEllipsisType == Value) return;
  FEllipsisType = Value;
  PanelChanged(false);
}

void TqzStatusBarTextPanelStyle::DrawContent(TkvCanvas* Canvas, TRect R, TqzStatusBarPainter* Painter) {
  // The panel itself is painted first, so the image and text land on top of it.
  inherited::DrawContent(Canvas, R, Painter);
  IqzStatusBarSite* bar = GetStatusBar();
  if (!bar) return;
  const bool enabled = bar->StatusBarControl()->GetEnabled();
  TCustomImageList* images = bar->StatusBarImages();
  if (images && FImageIndex >= 0 && FImageIndex < images->GetCount()) {
    // Centres the image vertically: with Top 0, Bottom 20 and a height of 16, it is drawn at 10 -
    // 8 = 2.
    images->Draw(Canvas->GetCanvas(), R.Left + 1, (R.Top + R.Bottom) / 2 - images->GetHeight() / 2, FImageIndex,
                 enabled);
    // With Left 4 and a 16 pixel image, the image is drawn at 5 and Left becomes 22; the text
    // margin below moves it to 24.
    R.Left += images->GetWidth() + 2;
  }
  Canvas->CurrentBrush()->SetStyle(bsClear);
  TColor color = GetFont()->GetColor();
  // The painter has the first say on the colour; the style's own adjustment acts only if the
  // colour is still clDefault afterwards.
  Painter->AdjustTextColor(bar, color, true);
  AdjustTextColor(color, true);
  Canvas->AssignFont(GetFont());
  // Set after AssignFont, which would otherwise bring back the font's unadjusted colour.
  Canvas->CurrentFont()->SetColor(color);
  R.Left += 2;
  R.Right -= 2;
  String text = GetPanel()->GetText();
  // Starts as the full rectangle, so a painter that leaves it alone still gives the text a valid
  // place.
  TRect textRect = R;
  Painter->GetPanelTextRect(bar, GetPanel(), R, textRect);
  if (FOnGetText) FOnGetText(this, textRect, text);
  // Both tables are indexed by enum value: alignment in the order left, right, centre, and
  // ellipsis in the order none, truncate, smart path. Reordering either enum would select the
  // wrong flags.
  static constexpr Integer kAlign[] = {ktfAlignLeft, ktfAlignRight, ktfAlignHCenter};
  static constexpr Integer kEllipsis[] = {0, ktfEndEllipsis, ktfPathEllipsis};
  Canvas->PaintText(text, textRect, ktfSingleLine | ktfAlignVCenter | kAlign[GetAlignment()] | kEllipsis[FEllipsisType],
                    enabled);
  Canvas->CurrentBrush()->SetStyle(bsSolid);
}

// ---- Registry ---------------------------------------------------------------------------------

TkvRegisteredClasses* RegisteredStatusBarPanelStyles() {
  // Answers nullptr once qzStatusBarEnd has run, until qzStatusBarStart runs again.
  if (!registeredStyles && !unitFinalized) registeredStyles = new TkvRegisteredClasses(false);
  return registeredStyles;
}

void qzStatusBarStart() {
  // Must come before the list is requested; after an earlier qzStatusBarEnd the request would
  // otherwise answer nullptr and the AddClass calls would have no list.
  unitFinalized = false;
  TkvRegisteredClasses* styles = RegisteredStatusBarPanelStyles();
  styles->AddClass(TqzStatusBarTextPanelStyle::ClassInfo(), ResourceStringText(sqzStatusBarTextPanelStyle));
  styles->AddClass(TqzStatusBarContainerPanelStyle::ClassInfo(),
                   ResourceStringText(sqzStatusBarContainerPanelStyle));
  styles->AddClass(TqzStatusBarKeyboardStatePanelStyle::ClassInfo(),
                   ResourceStringText(sqzStatusBarKeyboardStatePanelStyle));
  styles->AddClass(TqzStatusBarStateIndicatorPanelStyle::ClassInfo(),
                   ResourceStringText(sqzStatusBarStateIndicatorPanelStyle));
  RegisterClasses({TqzStatusBarContainerControl::ClassInfo()});
}

void qzStatusBarEnd() {
  if (registeredStyles) {
    registeredStyles->RemoveClass(TqzStatusBarTextPanelStyle::ClassInfo());
    registeredStyles->RemoveClass(TqzStatusBarContainerPanelStyle::ClassInfo());
    registeredStyles->RemoveClass(TqzStatusBarKeyboardStatePanelStyle::ClassInfo());
    registeredStyles->RemoveClass(TqzStatusBarStateIndicatorPanelStyle::ClassInfo());
  }
  UnRegisterClass(TqzStatusBarContainerControl::ClassInfo());
  delete registeredStyles;
  registeredStyles = nullptr;
  unitFinalized = true;
}
