#pragma once
// What every skin unit does with its skin: check and register it with its painter class once the
// graphics library has started, and at unit end remove what it registered.

#include "toolkit/skins/qzSkinsLookAndFeelPainter.h"

class TqzSkinRegistration {
 public:
  TqzSkinRegistration(String ASkinName, String ARegisteredName, TkvCustomLookAndFeelPainterClass APainter,
                      bool AUserSkin);

  // Reads the skin from its resource and binds it, then registers the name with an information
  // object that holds that skin from its first question on. A missing resource or a stream that
  // cannot be read raises and registers nothing. A name the registry already holds keeps its
  // painter; this information object is then freed.
  void Load();
  // Removes the name only when this registration added it.
  void Unload();
  // The information object while registered, else nil.
  TqzSkinLookAndFeelPainterInfo* Info() const { return FInfo; }

 private:
  String FSkinName;
  String FRegisteredName;
  TkvCustomLookAndFeelPainterClass FPainter;
  bool FUserSkin;
  TqzSkinLookAndFeelPainterInfo* FInfo = nullptr;
};
