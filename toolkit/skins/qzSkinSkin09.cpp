/*
 * Defines the painter and registration of "Skin09"; 109 - 100 avoids the invalid octal 09.
 */
#include "toolkit/skins/qzSkinSkin09.h"

QZ_DEFINE_SKIN_UNIT(09)
