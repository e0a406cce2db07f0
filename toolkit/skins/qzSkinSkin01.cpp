/*
 * Defines the painter, registration and loader procedures of the skin "Skin01".
 */
#include "toolkit/skins/qzSkinSkin01.h"

QZ_DEFINE_SKIN_UNIT(01)
