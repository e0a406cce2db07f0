/*
 * Defines the painter, registration and loader procedures of the skin "Skin20".
 */
#include "toolkit/skins/qzSkinSkin20.h"

QZ_DEFINE_SKIN_UNIT(20)
