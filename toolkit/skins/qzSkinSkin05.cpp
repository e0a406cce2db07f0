/*
 * Defines the painter, registration and loader procedures of the skin "Skin05".
 */
#include "toolkit/skins/qzSkinSkin05.h"

QZ_DEFINE_SKIN_UNIT(05)
