// 200 labels drawn with DrawText on a 741 x 436 surface, against cairo drawing the same strings
// in the same face and size; prints the time of each and their ratio. Then 200 file names in
// Japanese, whose characters come from an installed face the interface face falls back to, and 200
// with emoji, whose pictures come from the colour emoji face and are scaled to the line: the
// first pass (finding the faces, rendering the glyphs) and the best of the warm ones. Last, 200
// names in Hebrew and Arabic, shaped and put in visual order on every pass, and 200 in Greek and
// Cyrillic, whose precomposed letters take the plain path.

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "gdi/DcSurface.h"
#include "gdi/Gdi.h"

namespace {

constexpr int kTextWidth = 741;
constexpr int kTextHeight = 436;
constexpr int kLabels = 200;
constexpr int kTextPasses = 60;

std::vector<std::string> Labels() {
  const char* words[] = {"Convert", "Video", "Audio", "Bitrate", "Output folder", "Frame rate", "Profile",
                         "Windows Media", "Resolution", "Preview", "Settings", "Add files", "Remove", "Start"};
  std::vector<std::string> labels;
  for (int i = 0; i < kLabels; ++i) {
    labels.push_back(std::string(words[i % 14]) + " " + std::to_string(i) + ": " + words[(i * 5 + 3) % 14]);
  }
  return labels;
}

// File names as a list shows them: Japanese words with ASCII numbers and extensions.
std::vector<std::string> JapaneseNames() {
  const char* words[] = {"\u52D5\u753B", "\u65C5\u884C", "\u5BB6\u65CF", "\u97F3\u697D\u30D5\u30A1\u30A4\u30EB",
                         "\u6771\u4EAC\u306E\u591C", "\u8A95\u751F\u65E5", "\u4F1A\u8B70\u306E\u9332\u753B"};
  std::vector<std::string> names;
  for (int i = 0; i < kLabels; ++i) names.push_back(std::string(words[i % 7]) + "_" + std::to_string(i) + ".mp4");
  return names;
}

// File names with an emoji or two among Latin words, as people name holiday clips.
std::vector<std::string> EmojiNames() {
  const char* emoji[] = {"\U0001F389", "\U0001F600", "\U0001F44D", "\U0001F3AC", "\U0001F30D", "\U0001F382",
                         "\U0001F436"};
  std::vector<std::string> names;
  for (int i = 0; i < kLabels; ++i) {
    names.push_back(std::string("Party ") + emoji[i % 7] + " " + std::to_string(i) + emoji[(i * 3 + 1) % 7] + ".mov");
  }
  return names;
}

// File names in right-to-left scripts, Arabic ones joined, with Latin numbers and extensions.
std::vector<std::string> RightToLeftNames() {
  const char* words[] = {"\u05E9\u05DC\u05D5\u05DD", "\u05D7\u05EA\u05D5\u05E0\u05D4", "\u0645\u062D\u0645\u062F",
                         "\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645", "\u0631\u062D\u0644\u0629"};
  std::vector<std::string> names;
  for (int i = 0; i < kLabels; ++i) names.push_back(std::string(words[i % 5]) + " " + std::to_string(i) + ".mp4");
  return names;
}

// File names in Greek and Cyrillic, with Latin numbers and extensions.
std::vector<std::string> GreekCyrillicNames() {
  const char* words[] = {"\u0393\u03B5\u03B9\u03AC", "\u0394\u03B9\u03B1\u03BA\u03BF\u03C0\u03AD\u03C2",
                         "\u041F\u0440\u0438\u0432\u0435\u0442", "\u041C\u043E\u0441\u043A\u0432\u0430 \u043B\u0435\u0442\u043E\u043C",
                         "\u0421\u0432\u0430\u0434\u044C\u0431\u0430"};
  std::vector<std::string> names;
  for (int i = 0; i < kLabels; ++i) names.push_back(std::string(words[i % 5]) + " " + std::to_string(i) + ".mp4");
  return names;
}

template <class F>
double Milliseconds(F&& pass) {
  auto start = std::chrono::steady_clock::now();
  pass();
  std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count();
}

// A DC with the interface font over its own pixels.
class TextTarget {
 public:
  TextTarget() : pixels_(static_cast<size_t>(kTextWidth) * kTextHeight, 0xFFFFFFFF) {
    dc_ = CreateSurfaceDC(MakeSurface32(pixels_.data(), kTextWidth, kTextHeight, kTextWidth * 4), POINT{0, 0}, nullptr);
    LOGFONT font;
    font.lfHeight = -11;
    std::snprintf(font.lfFaceName, LF_FACESIZE, "Tahoma");
    font_ = CreateFontIndirect(&font);
    old_ = SelectObject(dc_, font_);
    SetBkMode(dc_, TRANSPARENT);
  }
  ~TextTarget() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }
  void Pass(const std::vector<std::string>& labels) {
    for (int i = 0; i < kLabels; ++i) {
      RECT rect{(i % 4) * 185, (i / 4) * 8, (i % 4) * 185 + 180, (i / 4) * 8 + 16};
      DrawText(dc_, labels[i].c_str(), -1, &rect, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOPREFIX);
    }
  }

 private:
  std::vector<uint32_t> pixels_;
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

// The same strings through cairo's text API, in the face the interface font maps to.
class CairoTarget {
 public:
  CairoTarget() {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kTextWidth, kTextHeight);
    cr_ = cairo_create(surface_);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    cairo_select_font_face(cr_, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, 11);
    options_ = cairo_font_options_create();
    cairo_font_options_set_antialias(options_, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr_, options_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }
  ~CairoTarget() {
    cairo_font_options_destroy(options_);
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  void Pass(const std::vector<std::string>& labels) {
    for (int i = 0; i < kLabels; ++i) {
      cairo_move_to(cr_, (i % 4) * 185, (i / 4) * 8 + 12);
      cairo_show_text(cr_, labels[i].c_str());
    }
    cairo_surface_flush(surface_);
  }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
  cairo_font_options_t* options_;
};

// A fresh target's first pass over the names (finding the faces, rendering the glyphs), then the
// best of the warm ones.
void NamesPass(const std::vector<std::string>& names, const char* what, double asciiLabels) {
  TextTarget target;
  const double cold = Milliseconds([&] { target.Pass(names); });
  double best = 1e30;
  for (int i = 0; i < kTextPasses; ++i) best = std::min(best, Milliseconds([&] { target.Pass(names); }));
  std::printf("text: %d %s, DrawText first pass %.3f ms, then %.3f ms (ASCII labels: %.3f ms)\n", kLabels, what, cold,
              best, asciiLabels);
}

}  // namespace

void RunTextBench() {
  std::vector<std::string> labels = Labels();
  TextTarget ours;
  CairoTarget cairo;
  // Warm both glyph caches, then alternate the passes so that both see the same machine.
  ours.Pass(labels);
  cairo.Pass(labels);
  double bestOurs = 1e30, bestCairo = 1e30;
  for (int i = 0; i < kTextPasses; ++i) {
    bestOurs = std::min(bestOurs, Milliseconds([&] { ours.Pass(labels); }));
    bestCairo = std::min(bestCairo, Milliseconds([&] { cairo.Pass(labels); }));
  }
  std::printf("text: %d labels, DrawText %.3f ms, cairo %.3f ms, DrawText/cairo %.2f (goal: at most 1.0)\n", kLabels,
              bestOurs, bestCairo, bestOurs / bestCairo);

  NamesPass(JapaneseNames(), "Japanese file names", bestOurs);
  NamesPass(EmojiNames(), "file names with emoji", bestOurs);
  NamesPass(RightToLeftNames(), "Hebrew and Arabic file names", bestOurs);
  NamesPass(GreekCyrillicNames(), "Greek and Cyrillic file names", bestOurs);
}
