/*
 * Defines the painter, registration and loader procedures of the skin "Skin11".
 */
#include "toolkit/skins/qzSkinSkin11.h"

QZ_DEFINE_SKIN_UNIT(11)
