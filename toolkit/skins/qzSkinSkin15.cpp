/*
 * Defines the painter, registration and loader procedures of the skin "Skin15".
 */
#include "toolkit/skins/qzSkinSkin15.h"

QZ_DEFINE_SKIN_UNIT(15)
