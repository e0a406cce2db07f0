// Screen tips: their bands, the tips themselves and the repository that keeps them.

#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarStrs.h"

// ---- Bands ---------------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TqzBarCustomScreenTipBand,
    PROPERTY(Glyph),
    PROPERTY(Text),
    PROPERTY(TextAlign).Default(stbtaRight))
TAVREN_CLASS_IMPL(TqzBarScreenTipBand)
TAVREN_CLASS_IMPL(TqzBarScreenTipFooterBand)

TqzBarCustomScreenTipBand::TqzBarCustomScreenTipBand(TqzBarScreenTipBandType ABandType)
    : FBandType(ABandType), FGlyph(std::make_unique<TBitmap>()) {
  FGlyph->SetTransparent(true);
  // Changes made directly to the bitmap are reported as well, not only those made through
  // SetGlyph.
  FGlyph->SetOnChange(MakeEvent<&TqzBarCustomScreenTipBand::GlyphChanged>(this));
}

// The handler comes off first, so that the bitmap cannot call back into a band that is being
// destroyed.
TqzBarCustomScreenTipBand::~TqzBarCustomScreenTipBand() { FGlyph->SetOnChange(TNotifyEvent()); }

// The picture is copied into the band's own bitmap; the caller keeps Value.
void TqzBarCustomScreenTipBand::SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }

void TqzBarCustomScreenTipBand::SetText(const String& Value) {
  if (FText == Value) return;
  FText = Value;
  Changed();
}

void TqzBarCustomScreenTipBand::SetTextAlign(TqzBarScreenTipBandTextAlign Value) {
  if (FTextAlign == Value) return;
  FTextAlign = Value;
  Changed();
}

void TqzBarCustomScreenTipBand::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzBarCustomScreenTipBand*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // Going through the setters reports a change only where a value differs. The band type is not
  // copied, so a band keeps its place in the tip.
  SetText(source->FText);
  SetTextAlign(source->FTextAlign);
  SetGlyph(source->FGlyph.get());
}

TFont* TqzBarScreenTipBand::GetFont() {
  TqzBarScreenTipRepository* repository = FScreenTip ? FScreenTip->GetRepository() : nullptr;
  // A tip outside any repository draws with the plain hint font (there is no repository to ask: the
  // lookup would read through nil).
  return repository ? repository->GetFont(GetBandType()) : Screen()->GetHintFont();
}

TFont* TqzBarScreenTipFooterBand::GetFont() { return FRepository->GetFont(stbFooter); }

// ---- Screen tip ----------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TqzBarScreenTip,
    PROPERTY(Header),
    PROPERTY(Description),
    PROPERTY(Footer),
    PROPERTY(UseHintAsHeader).Default(false),
    PROPERTY(UseStandardFooter).Default(false),
    PROPERTY(Width).Default(0))

TqzBarScreenTip::TqzBarScreenTip(TComponent* AOwner) : TkvComponentCollectionItem(AOwner) {
  // The index is cast to the band type, so the array order and the first three enum values must
  // agree.
  for (Integer i = 0; i < 3; ++i)
    FBands[i] = std::make_unique<TqzBarScreenTipBand>(this, static_cast<TqzBarScreenTipBandType>(i));
}

TqzBarScreenTip::~TqzBarScreenTip() = default;

TqzBarScreenTipRepository* TqzBarScreenTip::GetRepository() const {
  // The cast is unchecked: it relies on the collection's parent being a repository, as the
  // constructor of TqzBarScreenTipCollection requires.
  return GetCollection() ? static_cast<TqzBarScreenTipRepository*>(GetCollection()->GetParentComponent()) : nullptr;
}

TkvComponentCollection* TqzBarScreenTip::GetCollectionFromParent(TComponent* AParentComponent) {
  auto* repository = dynamic_cast<TqzBarScreenTipRepository*>(AParentComponent);
  return repository ? repository->GetItems() : nullptr;
}

TqzBarCustomScreenTipBand* TqzBarScreenTip::BandInUse(Integer Index) const {
  // The repository's shared footer stands in for the tip's own at index 2 only; a tip without a
  // repository keeps its own footer even with the flag set.
  if (Index == 2 && FUseStandardFooter && GetRepository()) return GetRepository()->GetStandardFooter();
  return GetBand(Index);
}

void TqzBarScreenTip::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzBarScreenTip*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  for (Integer i = 0; i < 3; ++i) FBands[i]->Assign(source->FBands[i].get());
  FUseHintAsHeader = source->FUseHintAsHeader;
  FUseStandardFooter = source->FUseStandardFooter;
  FWidth = source->FWidth;
}

void TqzBarScreenTip::SetName(const String& NewName) {
  auto* ownerControl = dynamic_cast<TControl*>(GetOwner());
  // Must be worked out before the name changes, as it compares the header with the old name. A tip
  // "Tip1" with the header "Tip1" takes "Tip2" for both, while a header "Save" stays. A new tip
  // follows too, since its name and header are both empty. During loading the header is left
  // alone.
  bool follows = !GetComponentState().Contains(csLoading) &&
                 !(ownerControl && ownerControl->GetComponentState().Contains(csLoading)) &&
                 GetHeader()->GetText() == GetName();
  inherited::SetName(NewName);
  if (follows) GetHeader()->SetText(NewName);
}

String TqzBarScreenTip::GetDisplayName() {
  return Format(ResourceStringText(sqzBarScreenTipDisplayName), GetName(), GetHeader()->GetText());
}

Integer TqzBarScreenTip::GetEffectiveWidth() const {
  // A width that was set is used as it stands, without scaling by DPI.
  if (FWidth != 0) return FWidth;
  // The 108 extra pixels are the description's picture column of 94 plus an indent of 14, so the
  // text has 182 pixels either way: 210 - 28, or 318 - 28 - 108. At 144 dots per inch the widths
  // become 315 and 477.
  return ScaleByScreenDPI(GetDescription()->GetGlyph()->GetEmpty() ? 210 : 318, 96);
}

// ---- Collection ----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TqzBarScreenTipCollection)

TqzBarScreenTipCollection::TqzBarScreenTipCollection(TqzBarScreenTipRepository* ARepository,
                                                     TkvComponentCollectionItemClass AItemClass)
    : TkvComponentCollection(ARepository, AItemClass) {}

void TqzBarScreenTipCollection::SetItemName(TkvComponentCollectionItem* AItem) {
  TComponent* repository = GetParentComponent();
  AItem->SetName(UniqueItemName(repository->GetOwner(), repository, AItem, "TqzBar", ""));
}

// ---- Repository ----------------------------------------------------------------------------

TAVREN_CLASS_IMPL_PUBLISHED(TqzBarScreenTipRepository,
    PROPERTY(AssignedFonts).Default(TqzScreenTipRepositoryFonts{}),
    PROPERTY(Items),
    PROPERTY(DescriptionFont).Stored<&TqzBarScreenTipRepository::IsDescriptionFontStored>(),
    PROPERTY(FooterFont).Stored<&TqzBarScreenTipRepository::IsFooterFontStored>(),
    PROPERTY(HeaderFont).Stored<&TqzBarScreenTipRepository::IsHeaderFontStored>(),
    PROPERTY(StandardFooter),
    PROPERTY(ShowDescription).Default(true))

TqzBarScreenTipRepository::TqzBarScreenTipRepository(TComponent* AOwner)
    : TComponent(AOwner),
      FWorkingFont(std::make_unique<TFont>()),
      FStandardFooter(std::make_unique<TqzBarScreenTipFooterBand>(this)) {
  for (Integer i = 0; i < 3; ++i) {
    FFonts[i] = std::make_unique<TFont>();
    SetDefaultFont(FFonts[i].get(), static_cast<TqzBarScreenTipBandType>(i));
    // Hooked up only after the defaults are in, otherwise filling them in would mark every font as
    // assigned.
    FFonts[i]->SetOnChange(MakeEvent<&TqzBarScreenTipRepository::FontChanged>(this));
  }
}

TqzBarScreenTipRepository::~TqzBarScreenTipRepository() {
  // The tips go while the repository's fonts and footer still exist. The collection is made on
  // first request, so there may be none.
  if (FItems) FItems->FreeAllItems();
  for (auto& font : FFonts) font->SetOnChange(TNotifyEvent());
}

TqzBarScreenTipCollection* TqzBarScreenTipRepository::CreateItems() {
  return new TqzBarScreenTipCollection(this, TqzBarScreenTip::ClassInfo());
}

TqzBarScreenTipCollection* TqzBarScreenTipRepository::GetItems() {
  if (!FItems) FItems.reset(CreateItems());
  return FItems.get();
}

void TqzBarScreenTipRepository::SetDefaultFont(TFont* AFont, TqzBarScreenTipBandType ABandType) {
  // Without a screen object the font keeps its face and size, and only the colour and style below
  // are set.
  if (Screen()) AFont->Assign(Screen()->GetHintFont());
  AFont->SetColor(ScreenTipTextColour);
  // Bold is added to the styles of the hint font, so header and footer stand out from the
  // description.
  if (ABandType != stbDescription) AFont->SetStyle(AFont->GetStyle() + TFontStyles{fsBold});
}

void TqzBarScreenTipRepository::FontChanged(TObject* Sender) {
  // While loading, the set of assigned fonts comes from its own published property, and reading
  // the fonts must not add to it.
  if (GetComponentState().Contains(csLoading)) return;
  for (Integer i = 0; i < 3; ++i)
    if (Sender == FFonts[i].get()) FAssignedFonts.Include(static_cast<TqzBarScreenTipBandType>(i));
}

TFont* TqzBarScreenTipRepository::GetFont(TqzBarScreenTipBandType ABandType) {
  if (FAssignedFonts.Contains(ABandType)) return FFonts[ABandType].get();
  // The working font is refilled on each call, so unassigned bands follow the current hint font.
  // They also share this one object: asking for the footer font overwrites a header font obtained
  // before, so callers should copy the result at once, as the band view infos do.
  SetDefaultFont(FWorkingFont.get(), ABandType);
  return FWorkingFont.get();
}

void TqzBarScreenTipRepository::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzBarScreenTipRepository*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  GetItems()->Assign(source->GetItems());
  FStandardFooter->Assign(source->FStandardFooter.get());
  SetDescriptionFont(source->GetDescriptionFont());
  SetFooterFont(source->GetFooterFont());
  SetHeaderFont(source->GetHeaderFont());
  // Has to come after the font setters: changing a font runs FontChanged, which would leave fonts
  // marked as assigned that are defaults in the source.
  FAssignedFonts = source->FAssignedFonts;
  FShowDescription = source->FShowDescription;
}

void TqzBarScreenTipRepository::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Tips are passed on in collection order, and only those owned by Root, so a tip with another
  // owner is not handed out as a child here.
  TqzBarScreenTipCollection* items = GetItems();
  for (Integer i = 0; i < items->ItemCount(); ++i)
    if (items->ItemAt(i)->GetOwner() == Root) Proc(items->ItemAt(i));
}
