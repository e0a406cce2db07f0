// The ribbon's persistent parts: its fonts (following the bar manager's font until the user sets
// one) and the application button.

#include "gdi/Fonts.h"
#include "gdi/SysMetrics.h"
#include "rtl/ColorIdents.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonMenus.h"
#include "toolkit/ribbon/qzRibbonNavigation.h"

// Keeps the ribbon's fonts and application button and passes their changes on to the ribbon.
// UpdateFonts refills the fonts that are not in FAssignedFonts, while an edit from outside arrives
// in FontChanged, enters the font in that set and has the ribbon measure again. The font getters
// copy into one shared scratch font and colour the copy, so a returned font holds good until the
// next getter call. The button's setters store a value and, where the look depends on it, refresh
// the ribbon.
TAVREN_CLASS_IMPL_PUBLISHED(TqzRibbonFonts,
    PROPERTY(AssignedFonts).Default(TqzRibbonAssignedFonts{}),
    PROPERTY(DocumentNameColor).Idents(ColorIdentMap).Default(clDefault),
    PROPERTY(Group).Stored<&TqzRibbonFonts::IsGroupStored>(),
    PROPERTY(GroupHeader).Stored<&TqzRibbonFonts::IsGroupHeaderStored>(),
    PROPERTY(TabHeader).Stored<&TqzRibbonFonts::IsTabHeaderStored>())
TAVREN_CLASS_IMPL_PUBLISHED(TqzRibbonApplicationButton,
    PROPERTY(Glyph),
    PROPERTY(KeyTip),
    PROPERTY(Menu),
    PROPERTY(ScreenTip),
    PROPERTY(StretchGlyph).Default(true),
    PROPERTY(Visible).Default(true))

// ---- Fonts -----------------------------------------------------------------------------------

TqzRibbonFonts::TqzRibbonFonts(TqzCustomRibbon* ARibbon)
    : FRibbon(ARibbon), FCaptionFont(std::make_unique<TFont>()), FScratchFont(std::make_unique<TFont>()) {
  // The handler is attached to each font, so an edit made directly on a font object is noticed
  // without going through a setter here.
  for (auto& font : FFonts) {
    font = std::make_unique<TFont>();
    font->SetOnChange(MakeEvent<&TqzRibbonFonts::FontChanged>(this));
  }
}

TqzRibbonFonts::~TqzRibbonFonts() = default;

TPersistent* TqzRibbonFonts::GetOwner() { return FRibbon; }

// Answers clDefault when the ribbon has no colour scheme; the callers take that as "leave the
// font's colour alone".
TColor TqzRibbonFonts::SchemeColor(Integer APart, Integer AState) const {
  TqzCustomRibbonSkin* scheme = FRibbon->GetColorScheme();
  return scheme ? scheme->GetPartColor(APart, AState) : clDefault;
}

void TqzRibbonFonts::UpdateFonts() {
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = sizeof(metrics);
  // When the system call fails, the caption font keeps what it had before.
  if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    FCaptionFont->SetHandle(CreateFontIndirect(&metrics.lfCaptionFont));
  // Assign and SetColor below fire FontChanged. Without this flag each refill would be taken for a
  // user's edit, and the font would stop following the manager.
  FInternalChange = true;
  try {
    for (Integer i = afTabHeader; i <= afGroupHeader; ++i) {
      const auto index = static_cast<TqzRibbonAssignedFont>(i);
      if (FAssignedFonts.Contains(index)) continue;
      TFont* font = FFonts[i].get();
      font->Assign(FRibbon->GetFont());
      // The manager's font replaces the ribbon's own, which thus counts only while there is no
      // valid manager.
      if (FRibbon->IsBarManagerValid()) font->Assign(FRibbon->GetBarManager()->GetFont());
      // The tab header gets no colour here because its colour depends on the tab's state;
      // GetTabHeaderFont applies it at each request.
      const TColor color = index == afGroup ? SchemeColor(10133, 0) : index == afGroupHeader ? SchemeColor(10134, 0) : clDefault;
      if (color != clDefault) font->SetColor(color);
    }
  } catch (...) {
    // The flag must fall on failure too, or FontChanged would ignore every later edit.
    FInternalChange = false;
    throw;
  }
  FInternalChange = false;
}

// The size is scaled on a fresh copy of the caption font at each call, so the scaling never adds
// up over repeated calls.
TFont* TqzRibbonFonts::GetFormCaptionFont(bool AIsActive) {
  FScratchFont->Assign(FCaptionFont.get());
  if (TqzCustomRibbonSkin* scheme = FRibbon->GetColorScheme())
    FScratchFont->SetSize(scheme->ScaleFontSize(FScratchFont->GetSize()));
  // Over the composition frame the caption takes the system's caption colours.
  TColor color;
  if (FRibbon->GetViewInfo()->GetUseCompositionFrame()) {
    auto* form = dynamic_cast<TCustomForm*>(FRibbon->GetOwner());
    color = form && form->GetWindowState() == wsMaximized ? clWindow
            : AIsActive                                    ? clCaptionText
                                                           : clInactiveCaptionText;
  } else {
    // The scheme's state is 0 for an active form and 1 for an inactive one.
    color = SchemeColor(10130, AIsActive ? 0 : 1);
  }
  if (color != clDefault) FScratchFont->SetColor(color);
  return FScratchFont.get();
}

// Adds no scheme colour: UpdateFonts has already put it on a font that follows the manager, and a
// font the user set keeps its own colour.
TFont* TqzRibbonFonts::GetGroupFont() {
  FScratchFont->Assign(FFonts[afGroup].get());
  return FScratchFont.get();
}

// Unlike the group font, the scheme's colour is laid over the copy here even when the user set the
// font, unless the scheme answers clDefault.
TFont* TqzRibbonFonts::GetGroupHeaderFont() {
  FScratchFont->Assign(FFonts[afGroupHeader].get());
  const TColor color = SchemeColor(10134, 0);
  if (color != clDefault) FScratchFont->SetColor(color);
  return FScratchFont.get();
}

TFont* TqzRibbonFonts::GetTabHeaderFont(Integer AState) {
  FScratchFont->Assign(FFonts[afTabHeader].get());
  const TColor color = SchemeColor(10132, AState);
  if (color != clDefault) FScratchFont->SetColor(color);
  return FScratchFont.get();
}

void TqzRibbonFonts::FontChanged(TObject* Sender) {
  // Fonts read while the ribbon is loading are not entered as user changes here.
  if (FInternalChange || FRibbon->IsLoading()) return;
  for (Integer i = afTabHeader; i <= afGroupHeader; ++i)
    if (Sender == FFonts[i].get()) ApplyUserChange(static_cast<TqzRibbonAssignedFont>(i));
}

// A font the user set stays his: it no longer follows the manager's font.
void TqzRibbonFonts::ApplyUserChange(TqzRibbonAssignedFont AFont) {
  FAssignedFonts.Include(AFont);
  FontsChanged();
}

// The group windows take the fonts again, and the active tab's groups are fitted to what they
// measure now.
void TqzRibbonFonts::FontsChanged() {
  FRibbon->BeginUpdate();
  try {
    FRibbon->RefreshBarFonts();
  } catch (...) {
    FRibbon->EndUpdate();
    throw;
  }
  FRibbon->EndUpdate();
  // The groups are fitted after the update has ended, when the bars have taken their new fonts.
  if (FRibbon->GetVisible() && FRibbon->GetActiveTab()) FRibbon->GetActiveTab()->RefreshGroups();
}

// Taking a font out of the set makes it follow the manager again: going from {afGroup} to the
// empty set, UpdateFonts overwrites the group font at once. Putting one in freezes the font as it
// is now.
void TqzRibbonFonts::SetAssignedFonts(TqzRibbonAssignedFonts Value) {
  if (Value == FAssignedFonts) return;
  FAssignedFonts = Value;
  UpdateFonts();
  FontsChanged();
}

void TqzRibbonFonts::SetDocumentNameColor(TColor Value) {
  if (Value == FDocumentNameColor) return;
  FDocumentNameColor = Value;
  // The document name shows in the form's caption, which may lie in the ribbon's frame.
  if (FRibbon->HandleAllocated()) RedrawWindow(FRibbon->GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

void TqzRibbonFonts::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzRibbonFonts*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  FRibbon->BeginUpdate();
  try {
    SetDocumentNameColor(source->GetDocumentNameColor());
    for (Integer i = afTabHeader; i <= afGroupHeader; ++i) FFonts[i]->Assign(source->FFonts[i].get());
    // The set is copied after the fonts, because each font assignment can run FontChanged and
    // enter that font as the user's. Copied first, it would end up with fonts the source does not
    // list.
    FAssignedFonts = source->GetAssignedFonts();
  } catch (...) {
    FRibbon->EndUpdate();
    throw;
  }
  FRibbon->EndUpdate();
}

// ---- Application button ----------------------------------------------------------------------

TqzRibbonApplicationButton::TqzRibbonApplicationButton(TqzCustomRibbon* ARibbon)
    : FRibbon(ARibbon), FGlyph(std::make_unique<TBitmap>()) {
  FGlyph->SetOnChange(MakeEvent<&TqzRibbonApplicationButton::GlyphChanged>(this));
}

TqzRibbonApplicationButton::~TqzRibbonApplicationButton() = default;

TClassOf<TqzBarAccessibilityHelper> TqzRibbonApplicationButton::GetAccessibilityHelperClass() {
  return TqzRibbonApplicationButtonAccessibilityHelper::ClassInfo();
}

TPersistent* TqzRibbonApplicationButton::GetOwner() { return FRibbon; }

// The shared way out for changes that alter the button's look; the setters of the menu and the
// screen tip do not use it.
void TqzRibbonApplicationButton::Changed() {
  FRibbon->Changed();
  FRibbon->RefreshAll();
}

void TqzRibbonApplicationButton::GlyphChanged(TObject*) { Changed(); }

// A non-empty bitmap of less or other than 32 bit format goes through ClearTransparentPixels into
// FGlyph; a null, empty or 32 bit one is assigned as it is. Value itself is not kept, and a change
// of FGlyph reaches Changed through GlyphChanged.
void TqzRibbonApplicationButton::SetGlyph(TBitmap* Value) {
  if (Value && !Value->GetEmpty() && Value->GetPixelFormat() != pf32bit)
    ClearTransparentPixels(Value, FGlyph.get());
  else
    FGlyph->Assign(Value);
}

// The menu is not owned. The ribbon is registered for notice of its destruction, and the old
// menu's registration is withdrawn before the new one is made.
void TqzRibbonApplicationButton::SetMenu(TqzBarApplicationMenu* Value) {
  if (Value == FMenu) return;
  if (FMenu) FMenu->RemoveFreeNotification(FRibbon);
  FMenu = Value;
  if (FMenu) FMenu->FreeNotification(FRibbon);
}

void TqzRibbonApplicationButton::SetScreenTip(TqzBarScreenTip* Value) {
  if (Value == FScreenTip) return;
  if (FScreenTip) FScreenTip->RemoveFreeNotification(FRibbon);
  FScreenTip = Value;
  if (FScreenTip) FScreenTip->FreeNotification(FRibbon);
}

void TqzRibbonApplicationButton::SetStretchGlyph(bool Value) {
  if (Value == FStretchGlyph) return;
  FStretchGlyph = Value;
  Changed();
}

void TqzRibbonApplicationButton::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed();
}

// Drops the pointers to a component without touching it, so it can be called while that component
// is being destroyed. Other components are ignored.
void TqzRibbonApplicationButton::Forget(TComponent* AComponent) {
  if (AComponent == FMenu) FMenu = nullptr;
  if (AComponent == FScreenTip) FScreenTip = nullptr;
}

void TqzRibbonApplicationButton::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzRibbonApplicationButton*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // Several of the setters refresh the ribbon on their own; the update lock holds them together as
  // one change and is released on an exception as well.
  FRibbon->BeginUpdate();
  try {
    SetGlyph(source->GetGlyph());
    SetKeyTip(source->GetKeyTip());
    SetMenu(source->GetMenu());
    SetVisible(source->GetVisible());
    SetScreenTip(source->GetScreenTip());
    SetStretchGlyph(source->GetStretchGlyph());
  } catch (...) {
    FRibbon->EndUpdate();
    throw;
  }
  FRibbon->EndUpdate();
}
