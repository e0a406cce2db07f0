/*
 * Defines the painter, registration and loader procedures of the skin "Skin07".
 */
#include "toolkit/skins/qzSkinSkin07.h"

QZ_DEFINE_SKIN_UNIT(07)
