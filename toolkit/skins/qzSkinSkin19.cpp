/*
 * Defines the painter, registration and loader procedures of the skin "Skin19".
 */
#include "toolkit/skins/qzSkinSkin19.h"

QZ_DEFINE_SKIN_UNIT(19)
