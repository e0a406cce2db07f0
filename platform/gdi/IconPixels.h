#pragma once
// An icon's picture as a desktop's window icons take it (_NET_WM_ICON).

#include <cstdint>
#include <vector>

#include "gdi/GdiTypes.h"

// 0xAARRGGBB pixels with straight alpha, rows top first: a 32-bit image's own alpha, or, for an
// image without alpha, opaque where the AND mask is clear. Empty, with sizes 0, for a handle that
// is no icon.
std::vector<uint32_t> IconArgbPixels(HICON icon, int* width, int* height);
