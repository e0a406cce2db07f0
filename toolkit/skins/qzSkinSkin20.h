#pragma once
// The built-in skin "Skin20" and its painter.

#include "toolkit/skins/qzSkinSkins.h"

QZ_DECLARE_SKIN_UNIT(20)
