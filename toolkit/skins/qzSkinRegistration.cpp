#include "toolkit/skins/qzSkinRegistration.h"

#include <cstdio>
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
  std::unique_ptr<TqzSkinLookAndFeelPainterInfo> info;
  try {
    auto skin = std::make_unique<TqzSkin>(FSkinName, false, nullptr);
    skin->LoadFromResource(HInstance);
    // The information object owns the skin once made; a skin it cannot bind stays ours to free.
    info.reset(FUserSkin ? new TqzSkinUserLookAndFeelPainterInfo(skin.get())
                         : new TqzSkinLookAndFeelPainterInfo(skin.get()));
    skin.release();
  } catch (const Exception& e) {
    std::fprintf(stderr, "The skin %s is left out: %s\n", FSkinName.c_str(), e.Message().c_str());
    return;
  }
  if (registry->AddPainter(FRegisteredName, FPainter, info.get())) FInfo = info.release();
}

void TqzSkinRegistration::Unload() {
  if (!FInfo) return;
  FInfo = nullptr;
  if (TkvExtendedStylePainters* registry = ExtendedStylePaintersInstance()) registry->RemovePainter(FRegisteredName);
}
