#include "toolkit/skins/qzSkinRegistration.h"

#include <cstdio>
#include <memory>

#include "rtl/Resources.h"
#include "toolkit/skins/qzSkinsStrs.h"

TqzSkinRegistration::TqzSkinRegistration(String ASkinName, String ARegisteredName,
                                         TkvCustomLookAndFeelPainterClass APainter, bool AUserSkin)
    : FSkinName(std::move(ASkinName)),
      FRegisteredName(std::move(ARegisteredName)),
      FPainter(APainter),
      FUserSkin(AUserSkin) {}

void TqzSkinRegistration::Load() {
  TkvExtendedStylePainters* registry = ExtendedStylePaintersInstance();
  if (FInfo || !registry || !GdiPlusReady()) return;
  const String type = SkinStr(sqzSkinResourceType);
  // A skin whose resource is missing is reported and left out: raising here would end the
  // program's start for one skin.
  if (!FindResource(HInstance, FSkinName.c_str(), type.c_str())) {
    std::fprintf(stderr, "The skin %s is left out: it is not among the resources\n", FSkinName.c_str());
    return;
  }
  std::unique_ptr<TqzSkinLookAndFeelPainterInfo> info(FUserSkin ? new TqzSkinUserLookAndFeelPainterInfo(nullptr)
                                                                 : new TqzSkinLookAndFeelPainterInfo(nullptr));
  FRead = false;
  if (registry->AddPainter(FRegisteredName, FPainter, info.get())) FInfo = info.release();
}

TqzSkinLookAndFeelPainterInfo* TqzSkinRegistration::Info() {
  if (!FInfo || FRead) return FInfo;
  FRead = true;
  std::unique_ptr<TqzSkin> skin;
  try {
    skin = std::make_unique<TqzSkin>(FSkinName, false, nullptr);
    skin->LoadFromResource(HInstance);
    // Binding may raise (a property of the wrong class): the skin is only the information
    // object's once bound.
    FInfo->SetSkin(skin.get());
    static_cast<void>(skin.release());
  } catch (const Exception& e) {
    if (skin && FInfo->GetSkin() == skin.get()) FInfo->SetSkin(nullptr);
    std::fprintf(stderr, "The skin %s cannot be read: %s\n", FSkinName.c_str(), e.Message().c_str());
  }
  return FInfo;
}

void TqzSkinRegistration::Unload() {
  if (!FInfo) return;
  FInfo = nullptr;
  FRead = false;
  if (TkvExtendedStylePainters* registry = ExtendedStylePaintersInstance()) registry->RemovePainter(FRegisteredName);
}
