/*
 * Defines the painter, registration and loader procedures of the skin "Skin17".
 */
#include "toolkit/skins/qzSkinSkin17.h"

QZ_DEFINE_SKIN_UNIT(17)
