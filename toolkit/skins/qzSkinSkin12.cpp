/*
 * Defines the painter, registration and loader procedures of the skin "Skin12".
 */
#include "toolkit/skins/qzSkinSkin12.h"

QZ_DEFINE_SKIN_UNIT(12)
