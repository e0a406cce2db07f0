/*
 * Puts one drawing of the program's icon into a folder tree, as a PNG for each pixel size and as
 * one SVG. WriteThemeIcons runs the writers in turn and stops at the first failure, so files
 * written before it stay on disk. Each writer makes its folder first, as cairo creates files but
 * not directories.
 */
#include "ThemeIcons.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "MainWindowPictures.h"

namespace {

bool MakeFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) return true;
  std::fprintf(stderr, "app-pictures: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
  return false;
}

bool Written(cairo_status_t status, const std::string& path) {
  if (status == CAIRO_STATUS_SUCCESS) return true;
  std::fprintf(stderr, "app-pictures: cannot write %s: %s\n", path.c_str(), cairo_status_to_string(status));
  return false;
}

bool WritePng(const std::string& folder, const std::string& name, int size) {
  const std::string dir = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
  if (!MakeFolder(dir)) return false;
  cairo_surface_t* icon = ProgramIcon(size);
  const std::string path = dir + "/" + name + ".png";
  const bool ok = Written(cairo_surface_write_to_png(icon, path.c_str()), path);
  cairo_surface_destroy(icon);
  return ok;
}

bool WriteSvg(const std::string& folder, const std::string& name) {
  const std::string dir = folder + "/scalable/apps";
  if (!MakeFolder(dir)) return false;
  const std::string path = dir + "/" + name + ".svg";
  // The last size, 256, gives the drawing's units, well above the 16 at which the simpler drawing
  // is used. The list must keep its largest size at the end.
  const int size = kThemeIconSizes[std::size(kThemeIconSizes) - 1];
  cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), size, size);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  PaintProgramIcon(cr, size);
  cairo_destroy(cr);
  // Finishing writes out the rest of the SVG, so the status is read only after it.
  cairo_surface_finish(surface);
  const bool ok = Written(cairo_surface_status(surface), path);
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace

bool WriteThemeIcons(const std::string& folder, const std::string& name) {
  for (int size : kThemeIconSizes)
    if (!WritePng(folder, name, size)) return false;
  return WriteSvg(folder, name);
}
