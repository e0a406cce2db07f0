/*
 * Defines the painter, registration and loader procedures of the skin "Skin14".
 */
#include "toolkit/skins/qzSkinSkin14.h"

QZ_DEFINE_SKIN_UNIT(14)
