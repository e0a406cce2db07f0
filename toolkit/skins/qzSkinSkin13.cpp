/*
 * Defines the painter, registration and loader procedures of the skin "Skin13".
 */
#include "toolkit/skins/qzSkinSkin13.h"

QZ_DEFINE_SKIN_UNIT(13)
