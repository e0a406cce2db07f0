/*
 * Defines the painter, registration and loader procedures of the skin "Skin03".
 */
#include "toolkit/skins/qzSkinSkin03.h"

QZ_DEFINE_SKIN_UNIT(03)
