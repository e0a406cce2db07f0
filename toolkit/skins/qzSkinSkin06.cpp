/*
 * Defines the painter, registration and loader procedures of the skin "Skin06".
 */
#include "toolkit/skins/qzSkinSkin06.h"

QZ_DEFINE_SKIN_UNIT(06)
