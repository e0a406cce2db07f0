// The main window's pictures: the ribbon's 32 x 32 command images, the glyphs of Browse, Advance
// and Convert (with alpha), the program's icon (16, 32 and 48 pixels), and the preview pane's still,
// position bar, knob and play and pause buttons (opaque, drawn on the pane's black).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <cairo.h>

using NamedPicture = std::pair<std::string, std::vector<uint8_t>>;

std::vector<NamedPicture> MainWindowPictures();

// The program's icon, what the program does: the Convert glyph, and a simpler drawing of it at 16
// pixels and less, where the film's holes and the arrow's rim would blur. PaintProgramIcon draws
// it into a square of `size` units from the origin; ProgramIcon answers a surface of `size` pixels
// (the caller destroys it).
void PaintProgramIcon(cairo_t* cr, int size);
cairo_surface_t* ProgramIcon(int size);
