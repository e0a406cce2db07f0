#pragma once
// A font at one size, as FreeType renders it: the metrics GetTextMetrics reports, whole-pixel
// advances (GDI positions glyphs on whole pixels and does not kern) and cached grey coverage
// bitmaps per glyph and angle (colour pictures for the glyphs of a colour bitmap face). Instances
// are shared by every font object with the same LOGFONT (escapement aside) and kept in a bounded
// cache; glyph bitmaps live under a byte budget.
// User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/FontFaces.h"
#include "gdi/LogFont.h"

struct hb_font_t;

struct FontMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = FW_NORMAL;
  int underlinePosition = 0;  // pixels below the baseline
  int underlineThickness = 1;
  int strikeoutPosition = 0;  // pixels above the baseline
  int strikeoutThickness = 1;
  bool fixedPitch = false;
  BYTE family = FF_SWISS;
};

// One glyph: rows top-down; left and top place its top-left corner relative to the pen position
// on the baseline (top counts upward, as FreeType does). An outline glyph is coverage of the text
// colour; a colour glyph (emoji) is a picture of its own, premultiplied B, G, R, A pixels.
struct GlyphImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> coverage;
  std::vector<uint32_t> colour;  // a colour glyph's pixels; then coverage is empty
};

class FontInstance {
 public:
  // The shared instance for the font (its escapement, orientation, underline and strike-out do
  // not matter here). Never null: without any font file it measures with made-up metrics.
  static std::shared_ptr<FontInstance> For(const LOGFONT& font);

  // withFallback: characters this face lacks come from the wide sans face, then from an installed
  // face that has them (FallbackFaceFor), at the same size: an outline face, or a colour bitmap
  // face (emoji) whose nearest strike is scaled to this size's em.
  explicit FontInstance(const LOGFONT& font, bool withFallback = true);
  ~FontInstance();
  FontInstance(const FontInstance&) = delete;
  FontInstance& operator=(const FontInstance&) = delete;

  const FontMetrics& Metrics() const { return metrics_; }
  const std::string& Family() const { return face_.family; }
  int Advance(char32_t ch);
  // Escapement in tenths of a degree, counter-clockwise. The reference stays valid until the next
  // call (the cache may be emptied to stay under its budget).
  const GlyphImage& Glyph(char32_t ch, int escapement);

  // Shaping works on glyphs of the faces that draw each character: this one or a fallback.
  // The instance whose face draws ch (itself when no face has it).
  FontInstance& FaceFor(char32_t ch);
  // HarfBuzz's font over this instance's face file, made on first use, at the face's design
  // units (null for a symbol face or without a face file); unitsToPixels scales its positions.
  hb_font_t* ShapingFont();
  double UnitsToPixels() const { return shapingScale_; }
  // A glyph of owner (this instance or one of its fallbacks) by index, as Advance and Glyph give a
  // character's: whole-pixel hinted advance, this font's bold and slant made up where asked.
  int GlyphAdvance(FontInstance& owner, unsigned glyphIndex);
  const GlyphImage& GlyphAt(FontInstance& owner, unsigned glyphIndex, int escapement);

 private:
  struct FreeTypeFace;
  struct Resolved {
    FontInstance* owner;
    unsigned glyphIndex;
  };
  FontInstance(const LOGFONT& font, FontFace face, bool withFallback);
  void LoadFace();
  void ComputeMetrics(const LOGFONT& font, bool withFallback);
  // The face of another file, at this size, that has ch; null when no installed face has it.
  FontInstance* InstalledFallback(char32_t ch);
  friend void ClearGlyphCache();
  Resolved Resolve(char32_t ch);
  GlyphImage Render(char32_t ch, int escapement);
  // Caches a rendered glyph under key, within the budget shared by every instance.
  const GlyphImage& Keep(uint64_t key, GlyphImage image);
  // The glyph of this face, emboldened or slanted also where the asking font makes them up.
  int IndexAdvance(unsigned glyphIndex, bool bold);
  GlyphImage RenderIndex(unsigned glyphIndex, int angle, bool bold, bool italic) const;
  GlyphImage RenderColour(unsigned glyphIndex, int angle) const;
  GlyphImage RenderSymbol(char32_t ch) const;

  FontFace face_;
  double pixelsX_ = 0;
  double pixelsY_ = 0;
  // A colour bitmap face: this size's pixels per pixel of its strike (0 for an outline face).
  double strikeScale_ = 0;
  bool antialiased_ = true;
  FontMetrics metrics_;
  std::unique_ptr<FreeTypeFace> ft_;
  std::unique_ptr<FontInstance> fallback_;  // for characters the face lacks
  LOGFONT fallbackFont_{};                   // what the fallbacks are made from
  bool withFallback_ = false;
  // Faces found through fontconfig for characters neither face has, opened at this size as needed.
  std::vector<std::unique_ptr<FontInstance>> installedFallbacks_;
  int16_t asciiAdvances_[128];
  std::unordered_map<char32_t, int> advances_;
  std::unordered_map<unsigned, int> glyphAdvances_;  // by glyph index, for shaped text
  std::unordered_map<uint64_t, GlyphImage> glyphs_;
  const GlyphImage* asciiGlyphs_[128] = {};  // upright ASCII glyphs, the common case
  size_t glyphBytes_ = 0;
  struct ShapingFontDeleter {
    void operator()(hb_font_t* font) const;
  };
  // Reads ft_'s mapped file: declared after it, so it goes first.
  std::unique_ptr<hb_font_t, ShapingFontDeleter> shaping_;
  double shapingScale_ = 0;
};

// Drops every cached glyph bitmap (the unit end calls it; tests use it to start cold).
void ClearGlyphCache();
