#pragma once
// Colour glyphs (emoji) come from bitmap fonts with fixed strikes: a picture drawn for one size
// (109 pixels to the em, say). Here such a picture becomes the glyph of the line's size, turned
// with its text, as other desktop programs scale these fonts.

#include <cstddef>
#include <cstdint>

#include "gdi/FontEngine.h"

// pixels: the strike's premultiplied B, G, R, A picture, width x height, pitch pixels from a row
// to the next; left and top place its top-left corner from the pen as FreeType does (top counts
// upward). The glyph is that picture scaled by `scale` and turned by angle (tenths of a degree,
// counter-clockwise) about the pen; empty when the picture is.
GlyphImage ScaledColourGlyph(const uint32_t* pixels, int width, int height, ptrdiff_t pitch, int left, int top,
                             double scale, int angle);
