/*
 * Names the built-in skins and runs their unit starts and ends as one step each. A start hands the
 * unit loader a load and an unload procedure; the skin itself is read when the loader runs the
 * first of them.
 */
#include "toolkit/skins/qzSkinSkins.h"

#include "rtl/SysUtils.h"
#include "toolkit/skins/qzSkinSkin01.h"
#include "toolkit/skins/qzSkinSkin02.h"
#include "toolkit/skins/qzSkinSkin03.h"
#include "toolkit/skins/qzSkinSkin04.h"
#include "toolkit/skins/qzSkinSkin05.h"
#include "toolkit/skins/qzSkinSkin06.h"
#include "toolkit/skins/qzSkinSkin07.h"
#include "toolkit/skins/qzSkinSkin08.h"
#include "toolkit/skins/qzSkinSkin09.h"
#include "toolkit/skins/qzSkinSkin10.h"
#include "toolkit/skins/qzSkinSkin11.h"
#include "toolkit/skins/qzSkinSkin12.h"
#include "toolkit/skins/qzSkinSkin13.h"
#include "toolkit/skins/qzSkinSkin14.h"
#include "toolkit/skins/qzSkinSkin15.h"
#include "toolkit/skins/qzSkinSkin16.h"
#include "toolkit/skins/qzSkinSkin17.h"
#include "toolkit/skins/qzSkinSkin18.h"
#include "toolkit/skins/qzSkinSkin19.h"
#include "toolkit/skins/qzSkinSkin20.h"

// Pads to two digits: 7 gives "Skin07", 12 gives "Skin12". The units use the result both as
// resource name and as registered name, so the format must match the resources.
String BuiltInSkinName(Integer Number) { return Format("Skin%.2d", Number); }

// The calls are written out and do not follow kqzBuiltInSkinCount: a further unit needs its
// include, a line here and one in qzSkinSkinsEnd.
void qzSkinSkinsStart() {
  qzSkinSkin01Start();
  qzSkinSkin02Start();
  qzSkinSkin03Start();
  qzSkinSkin04Start();
  qzSkinSkin05Start();
  qzSkinSkin06Start();
  qzSkinSkin07Start();
  qzSkinSkin08Start();
  qzSkinSkin09Start();
  qzSkinSkin10Start();
  qzSkinSkin11Start();
  qzSkinSkin12Start();
  qzSkinSkin13Start();
  qzSkinSkin14Start();
  qzSkinSkin15Start();
  qzSkinSkin16Start();
  qzSkinSkin17Start();
  qzSkinSkin18Start();
  qzSkinSkin19Start();
  qzSkinSkin20Start();
}

void qzSkinSkinsEnd() {
  qzSkinSkin20End();
  qzSkinSkin19End();
  qzSkinSkin18End();
  qzSkinSkin17End();
  qzSkinSkin16End();
  qzSkinSkin15End();
  qzSkinSkin14End();
  qzSkinSkin13End();
  qzSkinSkin12End();
  qzSkinSkin11End();
  qzSkinSkin10End();
  qzSkinSkin09End();
  qzSkinSkin08End();
  qzSkinSkin07End();
  qzSkinSkin06End();
  qzSkinSkin05End();
  qzSkinSkin04End();
  qzSkinSkin03End();
  qzSkinSkin02End();
  qzSkinSkin01End();
}
