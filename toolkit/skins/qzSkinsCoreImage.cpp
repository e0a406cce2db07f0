/*
 * Holds the picture of a skin image together with the settings that decide how it is cut and
 * drawn. The encoded bytes are kept and decoded on first need; after that the pixels serve the
 * drawing, while the bytes still serve copying and comparing. Setters ignore equal values and
 * otherwise go through Changed, which marks the frame geometry as outdated and tells the listener.
 */
#include "toolkit/skins/qzSkinsCore.h"

TAVREN_CLASS_IMPL_PUBLISHED(TqzSkinImage,
    PROPERTY(Gradient).Default(gmHorizontal),
    PROPERTY(GradientBeginColor).Idents(ColorIdentMap).Default(clNone),
    PROPERTY(GradientEndColor).Idents(ColorIdentMap).Default(clNone),
    PROPERTY(ImageLayout).Default(ilHorizontal),
    PROPERTY(Margins),
    PROPERTY(OnChange),
    PROPERTY(States),
    PROPERTY(Stretch).Default(smStretch))

TqzSkinImage::TqzSkinImage(TqzSkinElement* AOwner)
    : FOwner(AOwner), FMargins(this) {
  // The margins are an object of their own, so an edit to one side has to be passed on to reach
  // Changed.
  FMargins->SetOnChange(MakeEvent<&TqzSkinImage::MarginsChanged>(this));
}

TqzSkinImage::~TqzSkinImage() = default;

TPersistent* TqzSkinImage::GetOwner() { return FOwner; }

void TqzSkinImage::Changed() {
  FDirty = true;
  if (FOnChange) FOnChange(this);
}

void TqzSkinImage::MarginsChanged(TObject*) { Changed(); }

void TqzSkinImage::DecodePicture() {
  if (FDecoded || FEncoded.empty()) return;
  // Set before loading, so a picture that fails to decode is not tried again on every call.
  FDecoded = true;
  TMemoryStream stream;
  stream.WriteBuffer(FEncoded.data(), static_cast<Integer>(FEncoded.size()));
  stream.SetPosition(0);
  FPicture = std::make_unique<TqzPNGImage>();
  try {
    FPicture->LoadFromStream(&stream);
  } catch (const Exception&) {
    // The header was sound but the pixels are not: the picture stays empty and draws nothing.
    FPicture->ReplaceGPImage(nullptr);
  }
  // Only the geometry is outdated. Decoding is no change to the image, so OnChange is not called.
  FDirty = true;
}

TqzPNGImage* TqzSkinImage::Picture() {
  DecodePicture();
  // Callers get an empty picture and not null. The image keeps ownership.
  if (!FPicture) FPicture = std::make_unique<TqzPNGImage>();
  return FPicture.get();
}

void TqzSkinImage::SetPicture(TqzPNGImage* APicture) {
  // Bytes left here would still give the old size, and a later decoding would replace the new
  // picture.
  FEncoded.clear();
  FNotKept = false;
  if (!FPicture) FPicture = std::make_unique<TqzPNGImage>();
  FPicture->Assign(APicture);
  Changed();
}

TSize TqzSkinImage::PictureSize() {
  // The recorded size answers without decoding anything.
  if (!FEncoded.empty() || FNotKept) return FEncodedSize;
  return FPicture ? FPicture->GetSize() : TSize{};
}

bool TqzSkinImage::Empty() {
  if (FNotKept) return false;
  // A picture that passed the reader's checks may still decode to nothing: only its pixels tell.
  DecodePicture();
  return !FPicture || FPicture->GetEmpty();
}

void TqzSkinImage::Clear() {
  FEncoded.clear();
  FNotKept = false;
  FPicture.reset();
  FSourceName.clear();
  Changed();
}

String TqzSkinImage::SourceName() {
  // Without a name of its own, a picture is named after its place in the owner.
  if (!FSourceName.empty() || Empty() || !FOwner) return FSourceName;
  return FOwner->Path() + FOwner->GetImageName(this);
}

void TqzSkinImage::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TqzSkinImage*>(Source);
  if (!source) return;  // any other source is ignored
  if (source->Empty()) {
    Clear();
  } else {
    // The copy takes the bytes and leaves decoding until its picture is needed.
    FEncoded = source->FEncoded;
    FEncodedSize = source->FEncodedSize;
    FDecoded = false;
    FPicture.reset();
    // A source set through SetPicture has no bytes, so its pixels are copied.
    if (FEncoded.empty() && source->FPicture) {
      FPicture = std::make_unique<TqzPNGImage>();
      FPicture->Assign(source->FPicture.get());
    }
    // Asked through the method, so that a name derived from the source's owner is kept in the
    // copy.
    FSourceName = source->SourceName();
    FDirty = true;
  }
  SetGradientBeginColor(source->FGradientBeginColor);
  SetGradientEndColor(source->FGradientEndColor);
  SetGradient(source->FGradient);
  SetImageLayout(source->FImageLayout);
  FMargins->Assign(source->FMargins.get());
  SetStates(source->FStates);
  SetStretch(source->FStretch);
}

bool TqzSkinImage::Compare(TqzSkinImage* AImage) {
  if (FImageLayout != AImage->FImageLayout || Empty() != AImage->Empty() || !(FStates == AImage->FStates) ||
      FGradient != AImage->FGradient || FGradientBeginColor != AImage->FGradientBeginColor ||
      FGradientEndColor != AImage->FGradientEndColor || FStretch != AImage->FStretch ||
      !(Size() == AImage->Size()) || !FMargins->EqualsRectObject(AImage->FMargins.get()))
    return false;
  // Equal bytes settle the matter cheaply. Different bytes prove nothing, since the same pixels
  // can be encoded in several ways, so the pixels decide.
  if (!FEncoded.empty() && FEncoded == AImage->FEncoded) return true;
  return Picture()->IsEqualImage(AImage->Picture());
}

void TqzSkinImage::SetGradient(TqzSkinGradientMode AValue) {
  if (AValue == FGradient) return;
  FGradient = AValue;
  Changed();
}

void TqzSkinImage::SetGradientBeginColor(TColor AValue) {
  if (AValue == FGradientBeginColor) return;
  FGradientBeginColor = AValue;
  Changed();
}

void TqzSkinImage::SetGradientEndColor(TColor AValue) {
  if (AValue == FGradientEndColor) return;
  FGradientEndColor = AValue;
  Changed();
}

void TqzSkinImage::SetImageLayout(TqzSkinImageLayout AValue) {
  if (AValue == FImageLayout) return;
  FImageLayout = AValue;
  Changed();
}

void TqzSkinImage::SetStates(const TqzSkinElementStates& AValue) {
  if (AValue == FStates) return;
  // The set of states determines the number and order of frames, so the next CheckInfo has to cut
  // the picture anew.
  FStates = AValue;
  Changed();
}

void TqzSkinImage::SetStretch(TqzSkinStretchMode AValue) {
  if (AValue == FStretch) return;
  FStretch = AValue;
  Changed();
}
