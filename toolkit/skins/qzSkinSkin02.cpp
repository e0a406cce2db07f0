/*
 * Defines the painter, registration and loader procedures of the skin "Skin02".
 */
#include "toolkit/skins/qzSkinSkin02.h"

QZ_DEFINE_SKIN_UNIT(02)
