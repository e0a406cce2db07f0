/*
 * Defines the painter, registration and loader procedures of the skin "Skin16".
 */
#include "toolkit/skins/qzSkinSkin16.h"

QZ_DEFINE_SKIN_UNIT(16)
