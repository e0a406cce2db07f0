// The label's settings, its style and the unit's start and end.

#include "rtl/ClassRegistry.h"
#include "rtl/TypInfo.h"
#include "toolkit/editors/kvLabel.h"

// Stores the settings that the label's view is built from and names the editor and style classes
// that go with them. Setters report changes through the base class, the picture reports its own
// through GlyphChanged, and Assign gathers a whole copy under one change lock. kvLabelStart and
// kvLabelEnd are counted, so the classes are registered by the first start and removed by the
// matching last end.
TAVREN_CLASS_IMPL(TkvCustomLabelProperties)
TAVREN_CLASS_IMPL(TkvLabelEditStyle)

TkvCustomLabelProperties::TkvCustomLabelProperties(TPersistent* AOwner) : TkvCustomEditProperties(AOwner) {}

TkvCustomLabelProperties::~TkvCustomLabelProperties() = default;

TClass TkvCustomLabelProperties::GetEditorClass() { return TkvLabel::ClassInfo(); }

TkvCustomEditStyleClass TkvCustomLabelProperties::GetStyleClass() { return TkvLabelEditStyle::ClassInfo(); }

// Uses the same conversion as EditValueToDisplayText, so both give the same text for a value;
// focus plays no part.
void TkvCustomLabelProperties::MakeDisplayValue(const Variant& EditValue, Variant& DisplayValue, bool) {
  DisplayValue = Variant(VarToStr(EditValue));
}

String TkvCustomLabelProperties::EditValueToDisplayText(const Variant& EditValue, bool) { return VarToStr(EditValue); }

// The offsets carry no direction; painting takes that from the orientation. With a depth of 5,
// kvoLeft and kvoRight give (5, 0), kvoTop and kvoBottom (0, 5), and the corner orientations (5,
// 5). Without an effect the depth is ignored.
TPoint TkvCustomLabelProperties::GetEffectOffsets() {
  if (FLabelEffect == kvleNormal) return TPoint{0, 0};
  switch (FOrientation) {
    case kvoLeft:
    case kvoRight:
      return TPoint{FDepth, 0};
    case kvoTop:
    case kvoBottom:
      return TPoint{0, FDepth};
    default:
      return TPoint{FDepth, FDepth};
  }
}

TBitmap* TkvCustomLabelProperties::GetGlyph() {
  // Reading creates an empty picture, so HasGlyph is the way to test for one without making it.
  // The handler is attached at once, so that drawing into the returned bitmap also counts as a
  // change.
  if (!FGlyph) {
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->SetOnChange(MakeEvent<&TkvCustomLabelProperties::GlyphChanged>(this));
  }
  return FGlyph.get();
}

void TkvCustomLabelProperties::SetGlyph(TBitmap* Value) {
  // Passing null destroys the bitmap, so pointers obtained earlier from GetGlyph become invalid.
  if (!Value)
    FGlyph.reset();
  else
    GetGlyph()->Assign(Value);
  // Needed for the null case, where no bitmap is left to raise a change event.
  NotifyChanged();
}

void TkvCustomLabelProperties::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvCustomLabelProperties*>(Source);
  // A source of another kind is left entirely to the base class.
  if (!source) return TkvCustomEditProperties::Assign(Source);
  LockChanges();
  try {
    TkvCustomEditProperties::Assign(Source);
    SetAngle(source->FAngle);
    SetDepth(source->FDepth);
    // Reads the field, not GetGlyph, so the source is not given an empty picture; if it has none,
    // this object's picture is freed.
    SetGlyph(source->FGlyph.get());
    SetLabelEffect(source->FLabelEffect);
    SetLabelStyle(source->FLabelStyle);
    SetOrientation(source->FOrientation);
    SetPenWidth(source->FPenWidth);
    SetShadowedColor(source->FShadowedColor);
    SetShowAccelChar(source->FShowAccelChar);
    SetShowEndEllipsis(source->FShowEndEllipsis);
    SetWordWrap(source->FWordWrap);
  } catch (...) {
    // The lock must be released on failure too, or later changes would stay held back. Settings
    // copied before the exception remain.
    UnlockChanges(true);
    throw;
  }
  UnlockChanges(true);
}

TAVREN_CLASS_IMPL_PUBLISHED(TkvLabelProperties, PROPERTY(Alignment).Stored<&TkvCustomEditProperties::IsAlignmentStored>(),
                            PROPERTY(Angle).Default(0), PROPERTY(Depth).Default(Word{0}), PROPERTY(Glyph),
                            PROPERTY(LabelEffect).Default(kvleNormal), PROPERTY(LabelStyle).Default(kvlsNormal),
                            PROPERTY(Orientation).Default(kvoRightBottom), PROPERTY(PenWidth).Default(1),
                            PROPERTY(ShadowedColor).Default(clGrayText), PROPERTY(ShowAccelChar).Default(true),
                            PROPERTY(ShowEndEllipsis).Stored(false), PROPERTY(Transparent).Stored(false),
                            PROPERTY(WordWrap).Default(false))

// A label's own style draws no border unless one is asked for; the states keep the container's.
TkvContainerBorderStyle TkvLabelEditStyle::FallbackBorderStyle() {
  return IsRootStyle() ? cbsNone : TkvEditStyle::FallbackBorderStyle();
}

// ---- Unit start and end -------------------------------------------------------------------------

namespace {

Integer GLabelPropertiesStartCount = 0;

}  // namespace

void kvLabelStart() {
  // The first call sees 0 and registers; a second sees 1 and only raises the count.
  if (GLabelPropertiesStartCount++ > 0) return;
  RegisterClasses({TkvLabel::ClassInfo(), TkvLabelProperties::ClassInfo()});
  EditPropertiesRegistry()->AddClass(TkvLabelProperties::ClassInfo(), ResourceStringText(skvEditLabelDescription));
  TheFilterEditsController()->AddHelper(TkvLabelProperties::ClassInfo(), FilterEditHelperOf<TkvFilterTextEditHelper>());
}

void kvLabelEnd() {
  // An end without a start is ignored, which keeps the count from going negative. From 2 the count
  // drops to 1 and nothing is removed; from 1 it reaches 0 and the removal runs.
  if (GLabelPropertiesStartCount == 0 || --GLabelPropertiesStartCount > 0) return;
  UnRegisterClass(TkvLabelProperties::ClassInfo());
  UnRegisterClass(TkvLabel::ClassInfo());
  TheFilterEditsController()->RemoveHelper(TkvLabelProperties::ClassInfo(),
                                           FilterEditHelperOf<TkvFilterTextEditHelper>());
  EditPropertiesRegistry()->RemoveClass(TkvLabelProperties::ClassInfo());
}
