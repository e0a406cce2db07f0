/*
 * Defines the painter, registration and loader procedures of the skin "Skin18".
 */
#include "toolkit/skins/qzSkinSkin18.h"

QZ_DEFINE_SKIN_UNIT(18)
