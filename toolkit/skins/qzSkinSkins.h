#pragma once
// The twenty built-in skins "Skin01" to "Skin20", one unit each (qzSkinSkin01 to qzSkinSkin20):
// each is read from its resource of type "QZSKINS" once the graphics library has started and is
// registered with the painter registry under its name, with a painter class of its own. This
// header holds what the units share; each unit's header declares its painter class.

#include "toolkit/skins/qzSkinRegistration.h"
#include "toolkit/skins/qzSkinsLookAndFeelPainter.h"

constexpr Integer kqzBuiltInSkinCount = 20;

// The name of built-in skin Number (1 to 20): "Skin01".
String BuiltInSkinName(Integer Number);

// A skin unit's painter class and its unit start and end.
#define QZ_DECLARE_SKIN_UNIT(NN)                                        \
  class TqzSkin##NN##Painter : public TqzSkinLookAndFeelPainter {        \
    TAVREN_CLASS(TqzSkin##NN##Painter, TqzSkinLookAndFeelPainter)        \
   public:                                                              \
    TqzSkinLookAndFeelPainterInfo* PainterInfo() override;              \
    String PainterUnitName() override;                                  \
  };                                                                    \
  void qzSkinSkin##NN##Start();                                         \
  void qzSkinSkin##NN##End();

// What a skin unit does: its start queues the skin's loading with the graphics library's unit
// loader, its end withdraws it (unloading it when it was loaded).
#define QZ_DEFINE_SKIN_UNIT(NN)                                                                          \
  TAVREN_CLASS_IMPL(TqzSkin##NN##Painter)                                                                \
  namespace {                                                                                            \
  TqzSkinRegistration& SkinRegistration##NN() {                                                          \
    static TqzSkinRegistration registration(BuiltInSkinName(1##NN - 100), BuiltInSkinName(1##NN - 100), \
                                            PainterClassOf<TqzSkin##NN##Painter>(), false);              \
    return registration;                                                                                 \
  }                                                                                                      \
  void LoadSkin##NN() { SkinRegistration##NN().Load(); }                                                 \
  void UnloadSkin##NN() { SkinRegistration##NN().Unload(); }                                             \
  }                                                                                                      \
  TqzSkinLookAndFeelPainterInfo* TqzSkin##NN##Painter::PainterInfo() { return SkinRegistration##NN().Info(); } \
  String TqzSkin##NN##Painter::PainterUnitName() { return "qzSkinSkin" #NN; }                            \
  void qzSkinSkin##NN##Start() { UnitsLoaderInstance()->RegisterUnitProcs(&LoadSkin##NN, &UnloadSkin##NN); } \
  void qzSkinSkin##NN##End() { UnitsLoaderInstance()->UnregisterUnitProcs(&UnloadSkin##NN); }

// Unit starts of qzSkinSkin01 to qzSkinSkin20, in that order. Ends in reverse.
void qzSkinSkinsStart();
void qzSkinSkinsEnd();
