#pragma once
// The built-in skin "Skin09" and its painter.

#include "toolkit/skins/qzSkinSkins.h"

QZ_DECLARE_SKIN_UNIT(09)
