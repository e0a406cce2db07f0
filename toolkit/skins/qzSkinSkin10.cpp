/*
 * Defines the painter, registration and loader procedures of the skin "Skin10".
 */
#include "toolkit/skins/qzSkinSkin10.h"

QZ_DEFINE_SKIN_UNIT(10)
