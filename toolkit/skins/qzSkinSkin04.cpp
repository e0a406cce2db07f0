/*
 * Defines the painter, registration and loader procedures of the skin "Skin04".
 */
#include "toolkit/skins/qzSkinSkin04.h"

QZ_DEFINE_SKIN_UNIT(04)
