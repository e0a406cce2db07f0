/*
 * Paints command images, button glyphs, preview parts and the program icon with cairo, and returns
 * them as named BMP and icon files in memory. Each painter uses fixed coordinates that suit one
 * canvas size; Draw makes that canvas, runs the painter and encodes the result, while the icon is
 * scaled to its size instead. Painters and helpers share the context's state: the source, line
 * width and cap stay set until changed, and a plain fill or stroke empties the path while the
 * _preserve forms keep it. Later shapes cover earlier ones, so the order of the steps is part of
 * the picture.
 */
#include "MainWindowPictures.h"

#include <cmath>
#include <functional>

#include "Bmp.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Colour {
  double r, g, b;
};
// Takes 0xRRGGBB and scales each channel to the 0 to 1 range cairo expects; bits above the low 24
// are ignored.
Colour Hex(unsigned v) { return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0}; }

void Source(cairo_t* cr, unsigned v, double alpha = 1) {
  Colour c = Hex(v);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// A vertical gradient from `top` to `bottom` between y0 and y1.
void Vertical(cairo_t* cr, double y0, double y1, unsigned top, unsigned bottom) {
  // Only sets the source; the caller still has to fill or stroke. Above y0 and below y1 the end
  // colours carry on, as cairo pads gradients by default.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  Colour a = Hex(top), b = Hex(bottom);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  cairo_set_source(cr, p);
  // The context holds its own reference to the pattern, so this one can be released at once.
  cairo_pattern_destroy(p);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Starts a separate sub-path, so no line runs from an earlier current point to the first corner.
  // The corners then go clockwise from the upper right, and cairo joins one arc to the next with
  // the straight sides. The radius must not exceed half the shorter side.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Draws on a transparent (or, with `background`, filled) surface and returns its file.
std::vector<uint8_t> Draw(int w, int h, bool alpha, const std::function<void(cairo_t*)>& paint, unsigned background = 0) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  if (!alpha) {
    Source(cr, background);
    cairo_paint(cr);
  }
  // Set here for every painter, so that outlines and arrow heads get rounded corners without
  // asking for them.
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  paint(cr);
  cairo_destroy(cr);
  // The pixels are read after the context is gone and before the surface is released; the returned
  // bytes don't depend on either.
  std::vector<uint8_t> file = alpha ? AlphaBmp(surface) : OpaqueBmp(surface);
  cairo_surface_destroy(surface);
  return file;
}

// ---- Command images --------------------------------------------------------------------------

// A strip of film: a dark band with sprocket holes and a sky-blue frame.
void FilmStrip(cairo_t* cr, double x, double y, double w, double h) {
  RoundedRect(cr, x, y, w, h, 2.5);
  Vertical(cr, y, y + h, 0x4a5566, 0x262d37);
  cairo_fill_preserve(cr);
  Source(cr, 0x1b2028);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  const double hole = 2.4, band = (h - 2 * hole - 4) / 2;
  // Holes are added as long as they end 1.5 short of the right edge: a strip 24 wide gets four, at
  // offsets 2.5, 7, 11.5 and 16, as a fifth at 20.5 would end at 22.9, past 22.5.
  for (double hx = x + 2.5; hx + hole <= x + w - 1.5; hx += 4.5) {
    Source(cr, 0xe9edf2);
    cairo_rectangle(cr, hx, y + 1.6, hole, hole - 0.4);
    cairo_rectangle(cr, hx, y + h - 1.6 - hole + 0.4, hole, hole - 0.4);
    cairo_fill(cr);
  }
  // The picture frame starts 4.9 below the strip's top and ends as far above its bottom, clear of
  // the holes, which end at 3.6. At a height of 19 it is 9.2 high; the strip must be higher than
  // 9.8 for any frame to remain.
  const double fy = y + 2 + hole + 0.5, fh = h - 2 * (2 + hole + 0.5);
  (void)band;
  RoundedRect(cr, x + 2.5, fy, w - 5, fh, 1);
  Vertical(cr, fy, fy + fh, 0x9fd0ff, 0x3c82d0);
  cairo_fill(cr);
  // A hill in the frame, so it reads as a picture.
  cairo_move_to(cr, x + 2.5, fy + fh);
  cairo_curve_to(cr, x + w * 0.35, fy + fh * 0.35, x + w * 0.55, fy + fh * 0.45, x + w - 2.5, fy + fh * 0.6);
  cairo_line_to(cr, x + w - 2.5, fy + fh);
  cairo_close_path(cr);
  Source(cr, 0x4f9a45);
  cairo_fill(cr);
}

// A round badge in the lower right with a white rim.
void Badge(cairo_t* cr, unsigned top, unsigned bottom) {
  // The rim is what the smaller disc leaves uncovered, 8 - 6.6 = 1.4 wide. With its centre at 23
  // the badge reaches 31, inside the 32-pixel canvas. The path must be empty on entry, or the arc
  // would be joined to it.
  cairo_arc(cr, 23, 23, 8, 0, 2 * kPi);
  Source(cr, 0xffffff);
  cairo_fill(cr);
  cairo_arc(cr, 23, 23, 6.6, 0, 2 * kPi);
  Vertical(cr, 16.4, 29.6, top, bottom);
  cairo_fill(cr);
}

// Strokes whatever path the caller has built and clears it. The round cap stays set afterwards.
void WhiteStroke(cairo_t* cr, double width) {
  Source(cr, 0xffffff);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

void Add(cairo_t* cr) {
  FilmStrip(cr, 2, 4, 24, 19);
  Badge(cr, 0x5fd068, 0x23902f);
  // Both bars go into one path and are stroked together. Each reaches 3.8 from the badge's centre,
  // and the round caps add 1.2, so the sign stays within the 6.6 radius of the coloured disc.
  cairo_move_to(cr, 23, 19.2);
  cairo_line_to(cr, 23, 26.8);
  cairo_move_to(cr, 19.2, 23);
  cairo_line_to(cr, 26.8, 23);
  WhiteStroke(cr, 2.4);
}

void Delete(cairo_t* cr) {
  FilmStrip(cr, 2, 4, 24, 19);
  Badge(cr, 0xf2665a, 0xc0281e);
  cairo_move_to(cr, 20.2, 20.2);
  cairo_line_to(cr, 25.8, 25.8);
  cairo_move_to(cr, 25.8, 20.2);
  cairo_line_to(cr, 20.2, 25.8);
  WhiteStroke(cr, 2.4);
}

// A broom leaning over the strip: a wooden handle and a fan of straw.
void Clear(cairo_t* cr) {
  FilmStrip(cr, 2, 4, 24, 19);
  cairo_move_to(cr, 29.5, 9);
  cairo_line_to(cr, 20.5, 20.5);
  Source(cr, 0x5b3a1c);
  cairo_set_line_width(cr, 3.2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The path is kept for a second, narrower stroke: 3.2 under 1.8 leaves a dark outline of 0.7 on
  // each side of the handle.
  cairo_stroke_preserve(cr);
  Vertical(cr, 9, 20, 0xd7a063, 0x9a6430);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  cairo_move_to(cr, 18.2, 18.4);
  cairo_line_to(cr, 23.2, 22.4);
  cairo_line_to(cr, 20.5, 30.5);
  cairo_curve_to(cr, 16.5, 30.5, 12.5, 28.5, 10.5, 26.5);
  cairo_close_path(cr);
  Vertical(cr, 18, 30.5, 0xffe07a, 0xd9a21f);
  cairo_fill_preserve(cr);
  Source(cr, 0x8a6410);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Source(cr, 0xa87c18);
  for (double t : {0.3, 0.55, 0.8}) {
    // Each line joins the points at the same fraction t of the fan's upper and lower edges: t =
    // 0.3 runs from (19.7, 19.6) to (13.5, 27.7).
    cairo_move_to(cr, 18.2 + 5 * t, 18.4 + 4 * t);
    cairo_line_to(cr, 10.5 + 10 * t, 26.5 + 4 * t);
  }
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  // The binding comes last to cover the place where handle and straw meet; it still has the round
  // cap set for the handle.
  cairo_move_to(cr, 17.6, 18.8);
  cairo_line_to(cr, 23.6, 23.4);
  Source(cr, 0xc0392b);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

// A sun, bright on the left and dark on the right.
void Effect(cairo_t* cr) {
  const double cx = 16, cy = 16;
  for (int i = 0; i < 12; ++i) {
    // Rays are 30 degrees apart and shifted by 15, so none is vertical and the sign of the cosine
    // puts six on each side. Each is stroked on its own because the colour differs.
    const double a = i * kPi / 6 + kPi / 12;
    cairo_move_to(cr, cx + 10 * std::cos(a), cy + 10 * std::sin(a));
    cairo_line_to(cr, cx + 14 * std::cos(a), cy + 14 * std::sin(a));
    std::cos(a) < 0 ? Source(cr, 0xf2a413) : Source(cr, 0x4a505c);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  // Angles grow clockwise on the screen, since y points down, so this arc passes through the left.
  // Closing it adds the vertical diameter, where the dark half meets it.
  cairo_arc(cr, cx, cy, 7.8, kPi / 2, 3 * kPi / 2);
  cairo_close_path(cr);
  Vertical(cr, 8, 24, 0xffe066, 0xf29a0e);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 7.8, -kPi / 2, kPi / 2);
  cairo_close_path(cr);
  Vertical(cr, 8, 24, 0x6b7280, 0x2f343d);
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 7.8, 0, 2 * kPi);
  Source(cr, 0x3a3f48, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// Scissors, open, points up.
void Trim(cairo_t* cr) {
  // Draws one blade from its lower end at y = 19 to its tip at y = 3. The third corner lies 4.2
  // from the tip, back towards the start, whichever way the blade leans: from 18.5 to 9 it is at
  // 13.2, from 13.5 to 23 at 18.8.
  auto blade = [cr](double fromX, double toX) {
    cairo_move_to(cr, fromX, 19);
    cairo_line_to(cr, toX, 3);
    cairo_line_to(cr, toX + (toX < fromX ? 4.2 : -4.2), 5.4);
    cairo_close_path(cr);
    // The gradient spans both blades in fixed coordinates, so the left one comes out lighter than
    // the right one.
    cairo_pattern_t* p = cairo_pattern_create_linear(8, 0, 24, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.93, 0.95, 0.97);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.56, 0.61, 0.68);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    Source(cr, 0x4b5360);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  };
  blade(18.5, 9);
  blade(13.5, 23);
  for (double x : {10.0, 22.0}) {
    cairo_arc(cr, x, 24.5, 4.6, 0, 2 * kPi);
    Source(cr, 0xc0281e);
    cairo_set_line_width(cr, 3.2);
    // The same ring is stroked twice, wide and dark, then narrow and light, which leaves a dark
    // edge on both sides of the light line.
    cairo_stroke_preserve(cr);
    Source(cr, 0xf06a5e);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, 12.6, 20.6);
  cairo_line_to(cr, 14.6, 18.2);
  cairo_move_to(cr, 19.4, 20.6);
  cairo_line_to(cr, 17.4, 18.2);
  Source(cr, 0xc0281e);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  // The pivot is painted last, over the place where the blades cross.
  cairo_arc(cr, 16, 15.6, 1.5, 0, 2 * kPi);
  Source(cr, 0x2f343d);
  cairo_fill(cr);
}

// Two crop corners around a picture.
void Crop(cairo_t* cr) {
  cairo_rectangle(cr, 9.5, 9.5, 13, 13);
  Vertical(cr, 9.5, 22.5, 0x9fd0ff, 0x3c82d0);
  cairo_fill(cr);
  // Square caps lengthen each open end by half the line width, so the arms that start at 2.5 reach
  // 0.8.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_line_width(cr, 3.4);
  cairo_move_to(cr, 8, 2.5);
  cairo_line_to(cr, 8, 24);
  cairo_line_to(cr, 29.5, 24);
  Source(cr, 0x3a414c);
  cairo_stroke(cr);
  // Stroked after the dark corner, so the blue one lies on top where they cross, at (8, 8) and
  // (24, 24).
  cairo_move_to(cr, 2.5, 8);
  cairo_line_to(cr, 24, 8);
  cairo_line_to(cr, 24, 29.5);
  Source(cr, 0x2a6fc0);
  cairo_stroke(cr);
}

// A blue disc with a highlight, for Help and About.
void Disc(cairo_t* cr) {
  cairo_arc(cr, 16, 16, 14, 0, 2 * kPi);
  Vertical(cr, 2, 30, 0x6fb2ff, 0x1a56b0);
  cairo_fill_preserve(cr);
  Source(cr, 0x153f85);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The scaling turns a unit circle into an ellipse 21 wide and 12 high. It is undone before the
  // gradient is set, as the path keeps its shape while the gradient's coordinates, 9.5 - 6 to 9.5
  // + 6, are meant unscaled.
  cairo_save(cr);
  cairo_translate(cr, 16, 9.5);
  cairo_scale(cr, 10.5, 6);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 3.5, 0, 15.5);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Help(cairo_t* cr) {
  Disc(cr);
  // The hook runs clockwise over the top, from 189 to 405 degrees, and ends at the lower right
  // near (19.3, 15.5). The curve continues from that point down to the stem's end.
  cairo_arc(cr, 16, 12.2, 4.6, kPi * 1.05, kPi * 2.25);
  cairo_curve_to(cr, 18.6, 15.8, 16, 16.2, 16, 19.2);
  WhiteStroke(cr, 3.2);
  cairo_arc(cr, 16, 24, 2, 0, 2 * kPi);
  Source(cr, 0xffffff);
  cairo_fill(cr);
}

void About(cairo_t* cr) {
  Disc(cr);
  cairo_arc(cr, 16, 8.8, 2.2, 0, 2 * kPi);
  Source(cr, 0xffffff);
  cairo_fill(cr);
  cairo_move_to(cr, 13.2, 13.4);
  cairo_line_to(cr, 17.6, 13.4);
  cairo_line_to(cr, 17.6, 23.2);
  cairo_move_to(cr, 13.6, 23.8);
  cairo_line_to(cr, 20.2, 23.8);
  WhiteStroke(cr, 2.8);
}

// ---- Button glyphs ---------------------------------------------------------------------------

void Folder(cairo_t* cr) {
  cairo_move_to(cr, 1.5, 3.5);
  cairo_line_to(cr, 6, 3.5);
  cairo_line_to(cr, 7.5, 5);
  cairo_line_to(cr, 14.5, 5);
  cairo_line_to(cr, 14.5, 13.5);
  cairo_line_to(cr, 1.5, 13.5);
  cairo_close_path(cr);
  Source(cr, 0xd99a2b);
  cairo_fill_preserve(cr);
  Source(cr, 0xa06a12);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The front flap covers the lower part of the back, and its outline reuses the line width of 1
  // set above.
  cairo_move_to(cr, 1.5, 13.5);
  cairo_line_to(cr, 3.2, 7.5);
  cairo_line_to(cr, 15.5, 7.5);
  cairo_line_to(cr, 14.5, 13.5);
  cairo_close_path(cr);
  Vertical(cr, 7.5, 13.5, 0xffdc7a, 0xf0b43c);
  cairo_fill_preserve(cr);
  Source(cr, 0xa06a12);
  cairo_stroke(cr);
}

void Sliders(cairo_t* cr) {
  const double rows[3] = {3.5, 8, 12.5}, knobs[3] = {5, 11, 7.5};
  for (int i = 0; i < 3; ++i) {
    cairo_move_to(cr, 1.5, rows[i]);
    cairo_line_to(cr, 14.5, rows[i]);
    Source(cr, 0x5b626d);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 3; ++i) {
    // The knob is centred on its rail and must come after it to cover it. With half its 0.8
    // outline, the lowest one ends at 12.5 + 2.7 + 0.4 = 15.6, just inside the 16-pixel canvas.
    RoundedRect(cr, knobs[i] - 1.8, rows[i] - 2.7, 3.6, 5.4, 1);
    Vertical(cr, rows[i] - 2.7, rows[i] + 2.7, 0x7fb8f5, 0x2a6fc0);
    cairo_fill_preserve(cr);
    Source(cr, 0x1d4f8c);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
}

// The Convert glyph: a round green arrow over a strip of film.
void Convert(cairo_t* cr) {
  FilmStrip(cr, 8, 14, 40, 30);
  const double cx = 40, cy = 30, r = 13;
  // Rebuilds the same three-quarter circle, 171 to 441 degrees, for each pass. The white pass is
  // 8.5 wide and the green one 5.5, which leaves a rim of 1.5 on each side.
  auto arc = [&] {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, kPi * 0.95, kPi * 2.45);
  };
  arc();
  Source(cr, 0xffffff);
  cairo_set_line_width(cr, 8.5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  arc();
  cairo_set_line_width(cr, 5.5);
  // A flat end stops the green exactly at the arc's last angle, where the head takes over.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  Vertical(cr, cy - r, cy + r, 0x5fd068, 0x1f8a2c);
  cairo_stroke(cr);
  // The head at the end of the arc, pointing along it.
  const double a = kPi * 2.45, ex = cx + r * std::cos(a), ey = cy + r * std::sin(a);
  // (tx, ty) is the clockwise direction of travel at the arc's end and (nx, ny) points outwards
  // from the centre. The end is near (42, 42.8), so the tip, 7.5 further along, lands near (34.6,
  // 44). The base lies 1 back, overlapping the arc, and 6.8 to either side. The angle must stay
  // equal to the end angle in the arc above.
  const double tx = -std::sin(a), ty = std::cos(a), nx = std::cos(a), ny = std::sin(a);
  cairo_move_to(cr, ex + 7.5 * tx, ey + 7.5 * ty);
  cairo_line_to(cr, ex + 6.8 * nx - 1 * tx, ey + 6.8 * ny - 1 * ty);
  cairo_line_to(cr, ex - 6.8 * nx - 1 * tx, ey - 6.8 * ny - 1 * ty);
  cairo_close_path(cr);
  Source(cr, 0xffffff);
  cairo_set_line_width(cr, 3);
  // Half of this stroke falls inside the head and is covered by the green fill, so 1.5 shows
  // outside, the same as the arc's rim.
  cairo_stroke_preserve(cr);
  Source(cr, 0x23902f);
  cairo_fill(cr);
}

// The Convert glyph drawn for 16 pixels, where its fine parts would blur: a frame of film with
// one row of holes above and below, and a thick round arrow over its lower right corner.
void SmallConvert(cairo_t* cr) {
  // The half-pixel offset makes the 1-wide outline cover whole pixels, 0 to 1 on the left, instead
  // of smearing over two. The holes and the frame are filled, not stroked, and so sit on whole
  // coordinates.
  cairo_rectangle(cr, 0.5, 1.5, 12, 10);
  Vertical(cr, 1.5, 11.5, 0x4a5566, 0x262d37);
  cairo_fill_preserve(cr);
  Source(cr, 0x1b2028);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Source(cr, 0xe9edf2);
  for (int x = 2; x <= 10; x += 2) {
    cairo_rectangle(cr, x, 2, 1, 1);
    cairo_rectangle(cr, x, 10, 1, 1);
  }
  cairo_fill(cr);
  cairo_rectangle(cr, 1, 4, 11, 5);
  Vertical(cr, 4, 9, 0x9fd0ff, 0x3c82d0);
  cairo_fill(cr);
  cairo_move_to(cr, 1, 9);
  cairo_curve_to(cr, 4, 5.5, 6, 6, 12, 7);
  cairo_line_to(cr, 12, 9);
  cairo_close_path(cr);
  Source(cr, 0x4f9a45);
  cairo_fill(cr);
  const double cx = 10.5, cy = 10, r = 3.4, from = kPi, to = kPi * 2.3;
  const double ex = cx + r * std::cos(to), ey = cy + r * std::sin(to);
  const double tx = -std::sin(to), ty = std::cos(to), nx = std::cos(to), ny = std::sin(to);
  // Same construction as the head in Convert, with its base 0.6 behind the arc's end. It adds to
  // the current path, so each use follows a stroke that has emptied it.
  auto head = [&] {
    cairo_move_to(cr, ex + 3.2 * tx, ey + 3.2 * ty);
    cairo_line_to(cr, ex + 3 * nx - 0.6 * tx, ey + 3 * ny - 0.6 * ty);
    cairo_line_to(cr, ex - 3 * nx - 0.6 * tx, ey - 3 * ny - 0.6 * ty);
    cairo_close_path(cr);
  };
  // A white rim first, so that the arrow reads over the film.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, from, to);
  Source(cr, 0xffffff);
  cairo_set_line_width(cr, 3.6);
  cairo_stroke(cr);
  head();
  // Gives the head the rim the arc has: half of 1.6 shows outside, and the arc's is (3.6 - 2) / 2,
  // both 0.8.
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_arc(cr, cx, cy, r, from, to);
  Vertical(cr, cy - r, cy + r, 0x4cc457, 0x1f8a2c);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  head();
  Source(cr, 0x23902f);
  cairo_fill(cr);
}

// ---- Preview pane ----------------------------------------------------------------------------

// Shown while nothing plays: a dark screen with a faint play sign.
void Still(cairo_t* cr) {
  cairo_pattern_t* p = cairo_pattern_create_radial(120, 80, 10, 120, 90, 160);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.17, 0.22, 0.30);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.04, 0.06);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  for (int i = 0; i < 11; ++i) {
    // All 22 holes are gathered in one path and filled once below. The last column ends at 8 + 215
    // + 11 = 234 of 240, and the lower row mirrors the upper one, since 180 - 6 - 7 = 167.
    cairo_rectangle(cr, 8 + i * 21.5, 6, 11, 7);
    cairo_rectangle(cr, 8 + i * 21.5, 167, 11, 7);
  }
  Source(cr, 0xffffff, 0.08);
  cairo_fill(cr);
  cairo_arc(cr, 120, 90, 30, 0, 2 * kPi);
  Source(cr, 0xffffff, 0.10);
  cairo_fill_preserve(cr);
  Source(cr, 0xffffff, 0.35);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_move_to(cr, 111, 75);
  cairo_line_to(cr, 135, 90);
  cairo_line_to(cr, 111, 105);
  cairo_close_path(cr);
  Source(cr, 0xffffff, 0.55);
  cairo_fill(cr);
}

void Bar(cairo_t* cr) {
  // A radius of half the height makes the ends semicircles. The outline's centre runs half a pixel
  // inside the 214-wide picture, so the 1-wide line isn't cut off.
  RoundedRect(cr, 0.5, 1.5, 213, 5, 2.5);
  Vertical(cr, 1.5, 6.5, 0x15181d, 0x3a404a);
  cairo_fill_preserve(cr);
  Source(cr, 0x5d6570);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void Knob(cairo_t* cr) {
  RoundedRect(cr, 0.5, 0.5, 5, 13, 1.5);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 6, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.98, 0.99, 1);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.67, 0.74);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  Source(cr, 0x8a93a0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The callback should only add shapes to the path: it starts with an empty one, and the white
// source and the fill are applied here after it returns.
void RoundButton(cairo_t* cr, const std::function<void()>& glyph) {
  cairo_arc(cr, 9, 9, 8.3, 0, 2 * kPi);
  Vertical(cr, 0.7, 17.3, 0x5b6677, 0x222831);
  cairo_fill_preserve(cr);
  Source(cr, 0x8994a5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  glyph();
  Source(cr, 0xffffff);
  cairo_fill(cr);
}

}  // namespace

void PaintProgramIcon(cairo_t* cr, int size) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The small drawing is made on a 16-unit grid and is used unscaled, which keeps its edges on
  // whole pixels.
  if (size <= 16) {
    SmallConvert(cr);
    return;
  }
  // The glyph's film and arrow span about 50 of its units around (33, 31); from 64 pixels on, the
  // icon keeps a margin, as the desktop's large icons do.
  const double scale = size / (size >= 64 ? 56.0 : 52.0);
  // Transformations apply to the drawing in reverse order: the glyph's centre moves to the origin,
  // is scaled there, then goes to the middle of the icon. The context is left transformed, so a
  // caller that draws more has to save and restore it.
  cairo_translate(cr, size / 2.0, size / 2.0);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -33, -31);
  Convert(cr);
}

// The caller owns the returned surface and must release it with cairo_surface_destroy.
cairo_surface_t* ProgramIcon(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  PaintProgramIcon(cr, size);
  cairo_destroy(cr);
  return surface;
}

std::vector<NamedPicture> MainWindowPictures() {
  std::vector<NamedPicture> pictures;
  // Names paired with their painters; the entries share a 32 by 32 canvas, which the painters'
  // coordinates assume.
  const std::pair<const char*, void (*)(cairo_t*)> commands[] = {
      {"command_add.bmp", Add},   {"command_delete.bmp", Delete}, {"command_clear.bmp", Clear},
      {"command_effect.bmp", Effect}, {"command_trim.bmp", Trim},  {"command_crop.bmp", Crop},
      {"command_help.bmp", Help}, {"command_about.bmp", About}};
  for (const auto& [name, paint] : commands) pictures.push_back({name, Draw(32, 32, true, paint)});
  pictures.push_back({"glyph_browse.bmp", Draw(16, 16, true, Folder)});
  pictures.push_back({"glyph_advance.bmp", Draw(16, 16, true, Sliders)});
  pictures.push_back({"glyph_convert.bmp", Draw(64, 56, true, Convert)});
  std::vector<cairo_surface_t*> icons{ProgramIcon(16), ProgramIcon(32), ProgramIcon(48)};
  pictures.push_back({"program.ico", IconFile(icons)});
  // Released only after IconFile has read their pixels and built its own bytes.
  for (cairo_surface_t* icon : icons) cairo_surface_destroy(icon);
  // The pictures from here on are opaque on the default black background, so the corners that the
  // rounded shapes leave free come out black.
  pictures.push_back({"preview_still.bmp", Draw(240, 180, false, Still)});
  pictures.push_back({"preview_bar.bmp", Draw(214, 8, false, Bar)});
  pictures.push_back({"preview_knob.bmp", Draw(6, 14, false, Knob)});
  pictures.push_back({"main_play.bmp", Draw(18, 18, false, [](cairo_t* cr) {
                        RoundButton(cr, [cr] {
                          cairo_move_to(cr, 7, 5);
                          cairo_line_to(cr, 13, 9);
                          cairo_line_to(cr, 7, 13);
                          cairo_close_path(cr);
                        });
                      })});
  pictures.push_back({"main_pause.bmp", Draw(18, 18, false, [](cairo_t* cr) {
                        // The two bars are symmetrical about the button's centre at 9: 6 to 8.3
                        // and 9.7 to 12.
                        RoundButton(cr, [cr] {
                          cairo_rectangle(cr, 6, 5, 2.3, 8);
                          cairo_rectangle(cr, 9.7, 5, 2.3, 8);
                        });
                      })});
  return pictures;
}
