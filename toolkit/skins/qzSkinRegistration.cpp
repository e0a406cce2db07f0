#include "toolkit/skins/qzSkinRegistration.h"

#include <memory>

#include "rtl/Resources.h"

TqzSkinRegistration::TqzSkinRegistration(String ASkinName, String ARegisteredName,
                                         TkvCustomLookAndFeelPainterClass APainter, bool AUserSkin)
    : FSkinName(std::move(ASkinName)),
      FRegisteredName(std::move(ARegisteredName)),
      FPainter(APainter),
      FUserSkin(AUserSkin) {}

void TqzSkinRegistration::Load() {
  TkvExtendedStylePainters* registry = ExtendedStylePaintersInstance();
  if (FInfo || !registry || !GdiPlusReady()) return;
  {
    // Read and bound whole, so that a skin that cannot be read stops its registration here. What
    // this made is let go at once and the information object reads the skin again at its first
    // question: a program shows one or two of the 21 skins, and holding all of them made 9 MB and
    // 2 200 page faults of its start, where each skin read into the memory the one before let go
    // costs one skin's.
    // The check binds with the registration's own class: the user skin's tells the root
    // look-and-feel here of what binding changed, which the read at the first question repeats.
    // Its pictures are checked in the resource's memory and not copied: the check's cost is the
    // program's start.
    auto skin = std::make_unique<TqzSkin>(FSkinName, false, HInstance);
    skin->SetKeepsPictures(false);
    skin->LoadFromResource(HInstance);
    std::unique_ptr<TqzSkinInfo> check(FUserSkin ? new TqzSkinUserLookAndFeelPainterInfo(skin.release())
                                                 : new TqzSkinLookAndFeelPainterInfo(skin.release()));
  }
  std::unique_ptr<TqzSkinLookAndFeelPainterInfo> info(
      FUserSkin ? new TqzSkinUserLookAndFeelPainterInfo(FSkinName, HInstance)
                : new TqzSkinLookAndFeelPainterInfo(FSkinName, HInstance));
  if (registry->AddPainter(FRegisteredName, FPainter, info.get())) FInfo = info.release();
}

void TqzSkinRegistration::Unload() {
  if (!FInfo) return;
  FInfo = nullptr;
  if (TkvExtendedStylePainters* registry = ExtendedStylePaintersInstance()) registry->RemovePainter(FRegisteredName);
}
