#pragma once
// What every skin unit does with its skin: register it with its painter class once the graphics
// library has started, read it from the resources when it is first drawn with, and at unit end
// remove what it registered.

#include "toolkit/skins/qzSkinsLookAndFeelPainter.h"

class TqzSkinRegistration {
 public:
  TqzSkinRegistration(String ASkinName, String ARegisteredName, TkvCustomLookAndFeelPainterClass APainter,
                      bool AUserSkin);

  // Registers the name with an information object that has no skin yet: a program shows one or
  // two of the 21 skins, and reading them all cost a tenth of a second at every start. A skin
  // whose resource is missing is reported on the error stream and left out: the other skins still
  // start. A name the registry already holds keeps its painter; this skin is then freed.
  void Load();
  // Removes the name only when this registration added it.
  void Unload();
  // The information object while registered, else nil. The first call reads the skin from the
  // resources; a stream that cannot be read is reported on the error stream once, and the
  // information object stays without a skin (its painter draws as the look-and-feel without one).
  TqzSkinLookAndFeelPainterInfo* Info();

 private:
  String FSkinName;
  String FRegisteredName;
  TkvCustomLookAndFeelPainterClass FPainter;
  bool FUserSkin;
  TqzSkinLookAndFeelPainterInfo* FInfo = nullptr;
  // The skin was read into FInfo, or failed to be.
  bool FRead = false;
};
