#pragma once
// The built-in skin "Skin06" and its painter.

#include "toolkit/skins/qzSkinSkins.h"

QZ_DECLARE_SKIN_UNIT(06)
