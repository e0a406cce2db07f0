/*
 * Defines the painter and registration of "Skin08"; 108 - 100 avoids the invalid octal 08.
 */
#include "toolkit/skins/qzSkinSkin08.h"

QZ_DEFINE_SKIN_UNIT(08)
