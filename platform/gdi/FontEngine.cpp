/*
 * Turns a LOGFONT into a sized font with metrics, advances and glyph images, using FreeType to
 * read and rasterize faces and HarfBuzz for shaping. FontInstance::For hands out shared instances
 * from a cache; building one maps the font file, opens the face, computes the metrics and sets up
 * a fallback. A character goes through Resolve, which finds the instance whose face has it, and
 * that owner then measures or renders the glyph index. Images stay in per-instance maps under one
 * common byte budget, so a returned image reference holds only until the cache is next cleared.
 * The caches are plain statics without a lock, so callers must not enter from two threads at once.
 */
#include "gdi/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <numbers>
#include <utility>

#include "gdi/ColourGlyphs.h"

namespace {

constexpr size_t kGlyphBudget = 16u << 20;  // bytes of coverage kept across all instances
constexpr size_t kInstanceLimit = 96;
constexpr double kMaxPixels = 2000;  // beyond this a font is a mistake, not a design

// Started on first use and kept for the life of the process. A failed start is remembered as null,
// and LoadFace then leaves every font without a face.
FT_Library Library() {
  static FT_Library library = [] {
    FT_Library created = nullptr;
    if (FT_Init_FreeType(&created) != 0) created = nullptr;
    return created;
  }();
  return library;
}

// A font file mapped read-only: FreeType reads the tables and glyphs it needs, and only their
// pages are brought in. Reading a whole file into memory cost every page of it and of its growing
// copies at each start, a few hundred page faults for one face.
struct MappedFontFile {
  const FT_Byte* data = nullptr;
  size_t size = 0;
  MappedFontFile(const FT_Byte* Data, size_t Size) : data(Data), size(Size) {}
  // A copy would unmap the same pages a second time, so the mapping can only be shared through a
  // pointer.
  MappedFontFile(const MappedFontFile&) = delete;
  MappedFontFile& operator=(const MappedFontFile&) = delete;
  ~MappedFontFile() { munmap(const_cast<FT_Byte*>(data), size); }
};

// Font files are mapped once and shared by all sizes made from them.
std::shared_ptr<const MappedFontFile> FileBytes(const std::string& path) {
  // The map keeps its own reference, so a file once mapped stays mapped until the process ends.
  // Failures are not recorded, and a path that could not be opened is tried again on the next
  // request.
  static std::map<std::string, std::shared_ptr<const MappedFontFile>> files;
  auto it = files.find(path);
  if (it != files.end()) return it->second;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info{};
  void* data = MAP_FAILED;
  // mmap refuses a length of zero, and only a regular file has a size that can be relied on here;
  // in other cases `data` stays MAP_FAILED and the caller gets null.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    data = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  // A mapping outlives its descriptor, so the file can be closed at once whether or not mmap
  // succeeded.
  close(fd);
  if (data == MAP_FAILED) return nullptr;
  auto bytes = std::make_shared<const MappedFontFile>(static_cast<const FT_Byte*>(data), static_cast<size_t>(info.st_size));
  files[path] = bytes;
  return bytes;
}

// The sum of glyphBytes_ over all live instances. Keep, the destructor and ClearGlyphCache must
// change both together, or the budget check drifts.
size_t totalGlyphBytes = 0;
// Every constructed instance, fallbacks included, so that ClearGlyphCache reaches them all. The
// pointers are not owned; the destructor takes its own out.
std::list<FontInstance*> liveInstances;

std::string CacheKey(const LOGFONT& font) {
  // A name that fills the whole array has no terminator, hence the bounded length.
  std::string face(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
  std::transform(face.begin(), face.end(), face.begin(), [](unsigned char c) { return std::tolower(c); });
  bool antialiased = font.lfQuality != NONANTIALIASED_QUALITY;
  // Arial at height -16, width 0, weight 700, upright, antialiased and pitch 0 gives
  // "arial|-16|0|1|0|1|0".
  return face + '|' + std::to_string(font.lfHeight) + '|' + std::to_string(font.lfWidth) + '|' +
         std::to_string(font.lfWeight >= FW_SEMIBOLD) + '|' + std::to_string(font.lfItalic != 0) + '|' +
         std::to_string(antialiased) + '|' + std::to_string(font.lfPitchAndFamily);
}

// Colour emoji fonts hold pictures at fixed sizes (strikes) and no outlines; those are the only
// faces without outlines worth drawing with.
bool IsColourBitmapFace(FT_Face face) { return !FT_IS_SCALABLE(face) && FT_HAS_COLOR(face) && FT_HAS_FIXED_SIZES(face); }

// The strike to scale from for an em of that many pixels: the smallest at least as large (a picture
// made smaller keeps its detail), else the largest.
int StrikeFor(FT_Face face, double pixels) {
  // Needs at least one strike, which IsColourBitmapFace has checked. Strike sizes are in 64ths of
  // a pixel. With strikes of 32, 64 and 128, a request for 40 pixels picks 64, and one for 200
  // picks 128.
  int best = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i) {
    FT_Pos size = face->available_sizes[i].y_ppem, bestSize = face->available_sizes[best].y_ppem;
    bool large = size >= pixels * 64, bestLarge = bestSize >= pixels * 64;
    if (large ? !bestLarge || size < bestSize : !bestLarge && size > bestSize) best = i;
  }
  return best;
}

}  // namespace

struct FontInstance::FreeTypeFace {
  // FreeType reads straight from this mapping. The destructor body closes the face before the
  // members are released, so the bytes are still there while FT_Done_Face runs.
  std::shared_ptr<const MappedFontFile> bytes;
  FT_Face face = nullptr;
  ~FreeTypeFace() {
    if (face) FT_Done_Face(face);
  }
};

std::shared_ptr<FontInstance> FontInstance::For(const LOGFONT& font) {
  // Most recently used first; the list holds the instances alive while fonts come and go.
  static std::list<std::pair<std::string, std::shared_ptr<FontInstance>>> cache;
  std::string key = CacheKey(font);
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->first == key) {
      // Splicing moves the list node to the front without copying the instance or its key.
      if (it != cache.begin()) cache.splice(cache.begin(), cache, it);
      return cache.front().second;
    }
  }
  auto instance = std::make_shared<FontInstance>(font);
  cache.emplace_front(key, instance);
  // The 97th entry pushes out the least recently used one. Only the cache's reference goes;
  // callers still holding the font keep it alive.
  if (cache.size() > kInstanceLimit) cache.pop_back();
  return instance;
}

FontInstance::FontInstance(const LOGFONT& font, bool withFallback) : FontInstance(font, FindFontFace(font), withFallback) {}

// Takes a face already chosen, as InstalledFallback needs; the other constructor looks the face up
// from the LOGFONT first.
FontInstance::FontInstance(const LOGFONT& font, FontFace face, bool withFallback) : face_(std::move(face)) {
  // -1 means not measured yet, because 0 is a valid advance.
  std::fill(std::begin(asciiAdvances_), std::end(asciiAdvances_), int16_t{-1});
  antialiased_ = font.lfQuality != NONANTIALIASED_QUALITY;
  // The face must be loaded before the metrics, which read its tables and set its size.
  LoadFace();
  ComputeMetrics(font, withFallback);
  // Registered last, so that an exception thrown above leaves no dangling pointer in the list.
  liveInstances.push_back(this);
}

FontInstance::~FontInstance() {
  totalGlyphBytes -= glyphBytes_;
  liveInstances.remove(this);
}

void FontInstance::LoadFace() {
  // Each early return leaves ft_ null. The instance still works: it has made-up metrics and
  // average-width advances, and its text glyphs are empty images.
  if (face_.path.empty() || !Library()) return;
  auto ft = std::make_unique<FreeTypeFace>();
  ft->bytes = FileBytes(face_.path);
  if (!ft->bytes) return;
  if (FT_New_Memory_Face(Library(), ft->bytes->data, static_cast<FT_Long>(ft->bytes->size), face_.index, &ft->face) != 0) {
    ft->face = nullptr;
    return;
  }
  // A face with neither outlines nor colour strikes is dropped here, and the local pointer closes
  // it on return.
  if (!FT_IS_SCALABLE(ft->face) && !IsColourBitmapFace(ft->face)) return;
  ft_ = std::move(ft);
}

void FontInstance::ComputeMetrics(const LOGFONT& font, bool withFallback) {
  // Design units of the face; made-up ones (a sans face's proportions) without a face.
  double unitsPerEm = 2048, winAscent = 1854, winDescent = 434, lineGap = 67, hheaAscent = 1854, hheaDescent = 434;
  double averageWidth = 1176, maxAdvance = 2048, underlinePos = -217, underlineThick = 150, strikePos = 530,
         strikeThick = 102;
  FT_Face face = ft_ ? ft_->face : nullptr;
  // Negative heights are the em (character) height, positive ones the cell height, 0 the
  // default interface size.
  Int64 asked = font.lfHeight == 0 ? -11 : font.lfHeight;
  double strikeEm = 0;  // pixels to the em of a colour bitmap face's strike
  if (face && IsColourBitmapFace(face)) {
    // No design units: the strike's pixel metrics stand for them, on the same em as the defaults.
    int strike = StrikeFor(face, static_cast<double>(std::min<Int64>(std::abs(asked), static_cast<Int64>(kMaxPixels))));
    // Selecting the strike fills face->size->metrics for it, and it stays selected for the later
    // glyph loads.
    FT_Select_Size(face, strike);
    strikeEm = face->available_sizes[strike].y_ppem / 64.0;
    // With a strike of 128 pixels one pixel stands for 2048 / 128 = 16 units, so an ascender of
    // 100 pixels becomes 1600 units and the code below needs no special case.
    double perPixel = unitsPerEm / strikeEm;
    const FT_Size_Metrics& size = face->size->metrics;
    hheaAscent = winAscent = size.ascender / 64.0 * perPixel;
    hheaDescent = winDescent = -size.descender / 64.0 * perPixel;
    lineGap = std::max(0.0, size.height / 64.0 * perPixel - winAscent - winDescent);
    maxAdvance = averageWidth = size.max_advance / 64.0 * perPixel;
  } else if (face) {
    unitsPerEm = face->units_per_EM;
    hheaAscent = face->ascender;
    // FreeType gives the descender as a negative number; here descents are positive distances
    // below the baseline.
    hheaDescent = -face->descender;
    winAscent = hheaAscent;
    winDescent = hheaDescent;
    lineGap = std::max(0, face->height - face->ascender + face->descender);
    maxAdvance = face->max_advance_width;
    underlinePos = face->underline_position;
    underlineThick = face->underline_thickness;
    // FreeType marks a missing OS/2 table with version 0xFFFF. The table's Windows ascent and
    // descent replace the general ones unless both are zero.
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
      if (os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
      }
      if (os2->xAvgCharWidth > 0) averageWidth = os2->xAvgCharWidth;
      strikePos = os2->yStrikeoutPosition;
      strikeThick = os2->yStrikeoutSize;
    }
    metrics_.fixedPitch = FT_IS_FIXED_WIDTH(face);
  }
  double cell = winAscent + winDescent;
  // With the made-up units and a height of -11 the ascent is 1854 * 11 / 2048 = 9.96, rounded up
  // to 10, and the descent 2.33, rounded up to 3, so the cell is 13 pixels high.
  if (asked < 0) {
    pixelsY_ = std::min<double>(static_cast<double>(-asked), kMaxPixels);
    double scale = pixelsY_ / unitsPerEm;
    // The small subtraction stops a product that should be whole, but comes out a hair above it,
    // from being rounded up by an extra pixel.
    metrics_.ascent = static_cast<int>(std::ceil(winAscent * scale - 1e-6));
    metrics_.descent = static_cast<int>(std::ceil(winDescent * scale - 1e-6));
    metrics_.height = metrics_.ascent + metrics_.descent;
  } else {
    metrics_.height = static_cast<int>(std::min<Int64>(asked, static_cast<Int64>(kMaxPixels)));
    // Here the cell is given and the em follows from it: a height of 16 with a cell of 2288 units
    // gives an em of 16 * 2048 / 2288 = 14.3 pixels and an ascent of 13.
    pixelsY_ = metrics_.height * unitsPerEm / cell;
    metrics_.ascent = static_cast<int>(std::lround(winAscent * metrics_.height / cell));
    // Taken as the remainder rather than rounded by itself, so that ascent and descent add up to
    // exactly the height asked for.
    metrics_.descent = metrics_.height - metrics_.ascent;
  }
  double scaleY = pixelsY_ / unitsPerEm;
  pixelsX_ = pixelsY_;
  if (font.lfWidth != 0) {
    // lfWidth asks for an average character width: scale horizontally to reach it.
    double natural = averageWidth * scaleY;
    // At an 11 pixel em an average of 1176 units is 6.32 pixels wide, so a width of 12 stretches
    // the horizontal em to about 20.9. The sign of lfWidth is ignored.
    if (natural > 0) pixelsX_ = std::clamp(pixelsY_ * std::abs(static_cast<double>(font.lfWidth)) / natural, 1.0, kMaxPixels);
  }
  double scaleX = pixelsX_ / unitsPerEm;
  metrics_.internalLeading = std::max(0, metrics_.height - static_cast<int>(std::lround(pixelsY_)));
  // Takes from the line gap whatever the Windows cell already has beyond the general ascent and
  // descent, so that space is not counted twice. With the made-up units 67 are left, which is 0.36
  // pixels at an 11 pixel em and rounds to 0.
  double externalUnits = lineGap - ((winAscent + winDescent) - (hheaAscent + hheaDescent));
  metrics_.externalLeading = std::max(0, static_cast<int>(std::lround(externalUnits * scaleY)));
  // RenderIndex thickens a made-up bold by one pixel, so the average and maximum widths grow by
  // the same amount.
  int bolden = face_.syntheticBold ? 1 : 0;
  metrics_.aveCharWidth = static_cast<int>(std::lround(averageWidth * scaleX)) + bolden;
  metrics_.maxCharWidth = static_cast<int>(std::lround(maxAdvance * scaleX)) + bolden;
  metrics_.weight = font.lfWeight == FW_DONTCARE ? FW_NORMAL : font.lfWeight;
  metrics_.underlineThickness = std::max(1, static_cast<int>(std::lround(underlineThick * scaleY)));
  // Fonts place the underline at a negative height; the sign is turned so that the position counts
  // downwards, and it stays at least one pixel below the baseline.
  metrics_.underlinePosition = std::max(1, static_cast<int>(std::lround(-underlinePos * scaleY)));
  metrics_.strikeoutThickness = std::max(1, static_cast<int>(std::lround(strikeThick * scaleY)));
  metrics_.strikeoutPosition = std::max(1, static_cast<int>(std::lround(strikePos * scaleY)));
  // Later lines override earlier ones: a symbol face is decorative even when it is fixed pitch,
  // and a fixed-pitch serif face counts as modern.
  if (face_.family.find("Serif") != std::string::npos) metrics_.family = FF_ROMAN;
  if (metrics_.fixedPitch) metrics_.family = FF_MODERN;
  if (face_.symbol != SymbolFace::None) metrics_.family = FF_DECORATIVE;
  if (strikeEm > 0) {
    // A value above 0 also marks the instance as a picture font, which the advance, rendering and
    // Resolve code test for.
    strikeScale_ = pixelsY_ / strikeEm;
  } else if (face) {
    // Sizes are in 64ths of a point, and at 72 dots per inch a point is a pixel: an 11 pixel em is
    // passed as 704.
    FT_Set_Char_Size(face, std::lround(pixelsX_ * 64), std::lround(pixelsY_ * 64), 72, 72);
  }
  // Fallback instances are built with withFallback false, which ends the recursion here.
  if (!withFallback || face_.symbol != SymbolFace::None || !face) return;
  withFallback_ = true;
  fallbackFont_ = font;
  std::strcpy(fallbackFont_.lfFaceName, "Verdana");
  fallbackFont_.lfWidth = 0;
  // A negative height asks for the same em, so fallback glyphs match in size even when the two
  // faces have different cell heights.
  fallbackFont_.lfHeight = -static_cast<LONG>(std::lround(pixelsY_));
  if (face_.family != "DejaVu Sans") {
    fallback_ = std::make_unique<FontInstance>(fallbackFont_, false);
    // A fallback without a face is thrown away, so Resolve may use fallback_->ft_ without a test.
    if (!fallback_->ft_) fallback_.reset();
  }
}

// Opens each installed face once and then finds it again by path and index. One that failed to
// open stays in the list without a face, so it answers null instead of being opened anew for each
// character. Needs fallbackFont_, so it may be called only when withFallback_ is set.
FontInstance* FontInstance::InstalledFallback(char32_t ch) {
  FontFace found = FallbackFaceFor(ch, fallbackFont_.lfWeight >= FW_SEMIBOLD, fallbackFont_.lfItalic != 0);
  if (found.path.empty()) return nullptr;
  for (auto& open : installedFallbacks_) {
    if (open->face_.path == found.path && open->face_.index == found.index) return open->ft_ ? open.get() : nullptr;
  }
  installedFallbacks_.push_back(std::unique_ptr<FontInstance>(new FontInstance(fallbackFont_, std::move(found), false)));
  return installedFallbacks_.back()->ft_ ? installedFallbacks_.back().get() : nullptr;
}

FontInstance::Resolved FontInstance::Resolve(char32_t ch) {
  if (!ft_) return {this, 0};
  // Pictographs try an installed colour face before this font's own glyph; a fallback that has
  // only outlines is not taken at this point.
  if (withFallback_ && IsPictograph(ch)) {
    FontInstance* installed = InstalledFallback(ch);
    if (installed && installed->strikeScale_ > 0) {
      if (unsigned colour = FT_Get_Char_Index(installed->ft_->face, ch); colour != 0) return {installed, colour};
    }
  }
  unsigned index = FT_Get_Char_Index(ft_->face, ch);
  // Index 0 is the missing glyph. ASCII stays with this face even then, so basic text does not mix
  // faces.
  if (index != 0 || !withFallback_ || ch < 0x80) return {this, index};
  // The pinned faces first, so that what they have measures the same everywhere.
  if (fallback_) {
    unsigned other = FT_Get_Char_Index(fallback_->ft_->face, ch);
    if (other != 0) return {fallback_.get(), other};
  }
  if (FontInstance* installed = InstalledFallback(ch)) {
    unsigned other = FT_Get_Char_Index(installed->ft_->face, ch);
    if (other != 0) return {installed, other};
  }
  // Nobody has the character: this face's own missing glyph, index 0, is used.
  return {this, index};
}

int FontInstance::Advance(char32_t ch) {
  // ASCII has a flat table for speed, and other characters go to a map.
  if (ch < 128 && asciiAdvances_[ch] >= 0) return asciiAdvances_[ch];
  if (ch >= 128) {
    auto it = advances_.find(ch);
    if (it != advances_.end()) return it->second;
  }
  int advance = 0;
  if (face_.symbol != SymbolFace::None) {
    // Symbols are drawn in a square one em wide, so the advance is the em as RenderSymbol rounds
    // it.
    advance = static_cast<int>(std::lround(pixelsX_));
  } else if (!ft_) {
    advance = ch < 32 ? 0 : metrics_.aveCharWidth;
  } else {
    Resolved resolved = Resolve(ch);
    // Made-up boldness comes from this font, not from the fallback that owns the glyph, so it is
    // passed along.
    advance = resolved.owner->IndexAdvance(resolved.glyphIndex, face_.syntheticBold);
  }
  if (ch < 128) asciiAdvances_[ch] = static_cast<int16_t>(std::min(advance, 32767));
  else advances_[ch] = advance;
  return advance;
}

const GlyphImage& FontInstance::Glyph(char32_t ch, int escapement) {
  if (escapement == 0 && ch < 128 && asciiGlyphs_[ch]) return *asciiGlyphs_[ch];
  // The angle is in tenths of a degree, and % keeps the sign of its left side, so 3600 is added
  // before a second %: -900 becomes 2700.
  int angle = ((escapement % 3600) + 3600) % 3600;
  uint64_t key = (static_cast<uint64_t>(angle) << 32) | ch;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  const GlyphImage& stored = Keep(key, face_.symbol != SymbolFace::None ? RenderSymbol(ch) : Render(ch, angle));
  // Points into the glyph map; ClearGlyphCache has to reset it together with the map.
  if (angle == 0 && ch < 128) asciiGlyphs_[ch] = &stored;
  return stored;
}

const GlyphImage& FontInstance::Keep(uint64_t key, GlyphImage image) {
  size_t bytes = image.coverage.size() + image.colour.size() * sizeof(uint32_t) + sizeof(GlyphImage) + 32;
  // Clears the images of all instances, not just the oldest, and does so before the insertion so
  // that the new image survives. Four antialiased images of 2000 by 2000 pixels fit in the 16 MiB;
  // a fifth empties the cache. References returned earlier are invalid after that.
  if (totalGlyphBytes + bytes > kGlyphBudget) ClearGlyphCache();
  glyphBytes_ += bytes;
  totalGlyphBytes += bytes;
  // Elements of the map keep their address until they are erased.
  return glyphs_.emplace(key, std::move(image)).first->second;
}

// The result is this instance or a fallback it owns, so it must not be used after this one is
// gone.
FontInstance& FontInstance::FaceFor(char32_t ch) { return *Resolve(ch).owner; }

void FontInstance::ShapingFontDeleter::operator()(hb_font_t* font) const { hb_font_destroy(font); }

hb_font_t* FontInstance::ShapingFont() {
  // Built on first use. Null means there is nothing to shape with: no face was loaded, or it is
  // the symbol face.
  if (shaping_ || !ft_ || face_.symbol != SymbolFace::None) return shaping_.get();
  // The blob points into the mapped file without copying it. FileBytes keeps that mapping for
  // good, so no release callback is needed.
  hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(ft_->bytes->data), static_cast<unsigned>(ft_->bytes->size),
                                   HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(face_.index));
  // HarfBuzz counts references: the face holds the blob and the font holds the face, so dropping
  // these handles leaves shaping_ as the one owner to release.
  hb_blob_destroy(blob);
  shaping_.reset(hb_font_create(face));
  unsigned unitsPerEm = hb_face_get_upem(face);
  hb_face_destroy(face);
  // HarfBuzz's default scale is the design units; this size's em is pixelsX_ wide (a colour
  // bitmap face's strike is scaled to the em as well).
  shapingScale_ = unitsPerEm > 0 ? pixelsX_ / unitsPerEm : 0;
  return shaping_.get();
}

// Glyph indices mean something only in the face they came from, so here and in GlyphAt the owner
// must be the instance that supplied the index.
int FontInstance::GlyphAdvance(FontInstance& owner, unsigned glyphIndex) {
  return owner.IndexAdvance(glyphIndex, face_.syntheticBold);
}

const GlyphImage& FontInstance::GlyphAt(FontInstance& owner, unsigned glyphIndex, int escapement) {
  int angle = ((escapement % 3600) + 3600) % 3600;
  // The style asked for is part of the key, because one glyph of an owner can be needed both plain
  // and with a made-up bold or slant.
  bool bold = face_.syntheticBold, italic = face_.syntheticItalic;
  // Apart from the characters' keys (below 2^53): the top bit, then what this font makes up.
  uint64_t key = (uint64_t{1} << 63) | (static_cast<uint64_t>(bold) << 62) | (static_cast<uint64_t>(italic) << 61) |
                 (static_cast<uint64_t>(angle) << 32) | glyphIndex;
  auto it = owner.glyphs_.find(key);
  if (it != owner.glyphs_.end()) return it->second;
  return owner.Keep(key, owner.RenderIndex(glyphIndex, angle, bold, italic));
}

// The cache holds the plain advance, and the bold pixel is added after the lookup, so one entry
// serves both styles. A glyph that fails to load is stored as 0 and not tried again.
int FontInstance::IndexAdvance(unsigned glyphIndex, bool bold) {
  if (!ft_) return metrics_.aveCharWidth;
  auto it = glyphAdvances_.find(glyphIndex);
  int advance = 0;
  if (it != glyphAdvances_.end()) {
    advance = it->second;
  } else {
    FT_Face face = ft_->face;
    if (strikeScale_ > 0) {
      // The strike's advance, scaled as its picture is; the picture itself is not decoded here.
      if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_COLOR | FT_LOAD_BITMAP_METRICS_ONLY) == 0)
        advance = static_cast<int>(std::lround(face->glyph->advance.x / 64.0 * strikeScale_));
    } else if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT) == 0) {
      // Rounds 64ths to whole pixels: 6.5 pixels is 416, and (416 + 32) >> 6 gives 7.
      advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    }
    glyphAdvances_.emplace(glyphIndex, advance);
  }
  // Pictures are not thickened and get no extra pixel. When both the request and the owner are
  // bold, it is still added once.
  if (strikeScale_ == 0 && (bold || face_.syntheticBold)) advance += 1;
  return advance;
}

GlyphImage FontInstance::Render(char32_t ch, int angle) {
  if (!ft_) return {};
  Resolved resolved = Resolve(ch);
  return resolved.owner->RenderIndex(resolved.glyphIndex, angle, face_.syntheticBold, face_.syntheticItalic);
}

GlyphImage FontInstance::RenderIndex(unsigned glyphIndex, int angle, bool bold, bool italic) const {
  GlyphImage image;
  if (!ft_) return image;
  if (strikeScale_ > 0) return RenderColour(glyphIndex, angle);
  FT_Face face = ft_->face;
  // Embedded bitmaps are refused because thickening, slanting and turning work on outlines only.
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return image;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return image;
  // 64 units are one pixel, horizontally only, which matches the pixel IndexAdvance adds.
  if (bold || face_.syntheticBold) FT_Outline_EmboldenXY(&slot->outline, 64, 0);
  if (italic || face_.syntheticItalic) {
    // 0x366A is about 0.21 in 16.16 fixed point, so a point 10 pixels above the baseline moves
    // about 2 pixels to the right.
    FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees, as GDI slants
    FT_Outline_Transform(&slot->outline, &shear);
  }
  // Turned after slanting, so that the slant follows the text's own baseline. At 900 the cosine is
  // 0 and the sine 1, a quarter turn counterclockwise.
  if (angle != 0) {
    double radians = angle * std::numbers::pi / 1800.0;
    FT_Fixed c = static_cast<FT_Fixed>(std::lround(std::cos(radians) * 0x10000));
    FT_Fixed s = static_cast<FT_Fixed>(std::lround(std::sin(radians) * 0x10000));
    FT_Matrix rotation = {c, -s, s, c};
    FT_Outline_Transform(&slot->outline, &rotation);
  }
  if (FT_Render_Glyph(slot, antialiased_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return image;
  const FT_Bitmap& bitmap = slot->bitmap;
  image.left = slot->bitmap_left;
  image.top = slot->bitmap_top;
  image.width = static_cast<int>(bitmap.width);
  image.height = static_cast<int>(bitmap.rows);
  image.coverage.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    // FreeType may pad its rows, so the pitch can exceed the width; the copy is packed without
    // gaps and has to be made row by row.
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    uint8_t* out = image.coverage.data() + static_cast<size_t>(y) * image.width;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      // One bit per pixel, highest bit first: x = 10 is in byte 1 under the mask 0x20. Expanding
      // to 0 or 255 gives both modes the same coverage format.
      for (int x = 0; x < image.width; ++x) out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    } else {
      std::memcpy(out, row, image.width);
    }
  }
  return image;
}

// A colour glyph is drawn as it is, whatever the text colour, bold or slant asked for: its picture
// is what other programs show, and a made-up bold or slant of a picture would only blur it.
GlyphImage FontInstance::RenderColour(unsigned glyphIndex, int angle) const {
  FT_Face face = ft_->face;
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_COLOR) != 0) return {};
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  // Anything but top-down BGRA rows yields an empty image.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.pitch <= 0) return {};
  // FreeType's BGRA rows are premultiplied, 4-byte aligned pixels.
  return ScaledColourGlyph(reinterpret_cast<const uint32_t*>(bitmap.buffer), static_cast<int>(bitmap.width),
                           static_cast<int>(bitmap.rows), bitmap.pitch / 4, face->glyph->bitmap_left,
                           face->glyph->bitmap_top, strikeScale_, angle);
}

// The few glyphs of the caption-button symbol face the system draws with, as shapes in a unit
// square (u to the right, v downward).
GlyphImage FontInstance::RenderSymbol(char32_t ch) const {
  int size = std::max(1, static_cast<int>(std::lround(pixelsX_)));
  GlyphImage image;
  image.width = size;
  image.height = size;
  image.left = 0;
  // Centres the square in the cell: with a height of 13, a size of 11 and an ascent of 10 the top
  // is 10 - 1 = 9 pixels above the baseline.
  image.top = metrics_.ascent - (metrics_.height - size) / 2;
  image.coverage.assign(static_cast<size_t>(size) * size, 0);
  double px = 1.0 / size;
  // A ninth of the size, but at least one pixel, in units of the square: 2 pixels at size 18.
  double stroke = std::max(1.0, size / 9.0) * px;
  auto inBox = [](double u, double v, double l, double t, double r, double b) { return u >= l && u < r && v >= t && v < b; };
  auto frame = [&](double u, double v, double l, double t, double r, double b, double topThickness) {
    return inBox(u, v, l, t, r, b) && !inBox(u, v, l + stroke, t + topThickness, r - stroke, b - stroke);
  };
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Each pixel is tested at its centre and is either fully on or off, so these shapes have no
      // soft edges.
      double u = (x + 0.5) * px, v = (y + 0.5) * px;
      bool on = false;
      switch (ch) {
        case U'r':  // close: a cross
          on = inBox(u, v, 0.2, 0.2, 0.8, 0.8) &&
               (std::abs(u - v) < stroke * 0.75 || std::abs(u + v - 1.0) < stroke * 0.75);
          break;
        case U'0':  // minimise: a bar at the bottom
          on = inBox(u, v, 0.2, 0.7, 0.65, 0.7 + 2 * stroke);
          break;
        case U'1':  // maximise: a window with a thick title
          on = frame(u, v, 0.15, 0.15, 0.85, 0.85, 2 * stroke);
          break;
        case U'2':  // restore: two overlapping windows
          on = frame(u, v, 0.35, 0.1, 0.9, 0.6, 2 * stroke) ||
               frame(u, v, 0.1, 0.4, 0.65, 0.9, 2 * stroke);
          // Clears the inside of the front window, where the lines of the one behind would
          // otherwise show through.
          if (inBox(u, v, 0.1 + stroke, 0.4 + 2 * stroke, 0.65 - stroke, 0.9 - stroke)) on = false;
          break;
        // In all four arrows the half-width grows by one unit for each unit away from the tip.
        case U'3': on = u >= 0.3 && u <= 0.65 && std::abs(v - 0.5) <= (u - 0.3); break;   // left
        case U'4': on = u >= 0.35 && u <= 0.7 && std::abs(v - 0.5) <= (0.7 - u); break;   // right
        case U'5': on = v >= 0.3 && v <= 0.65 && std::abs(u - 0.5) <= (v - 0.3); break;   // up
        case U'6': on = v >= 0.35 && v <= 0.7 && std::abs(u - 0.5) <= (0.7 - v); break;   // down
        case U'a':  // check mark
          on = (u >= 0.2 && u <= 0.4 && std::abs(v - (0.5 + (u - 0.2))) < stroke * 1.2) ||
               (u >= 0.4 && u <= 0.8 && std::abs(v - (0.7 - (u - 0.4))) < stroke * 1.2);
          break;
        // Other characters give a blank square of the full size, not an empty image.
        default: break;
      }
      if (on) image.coverage[static_cast<size_t>(y) * size + x] = 255;
    }
  }
  return image;
}

// Drops every image but keeps the advances. The ASCII shortcuts point into the maps, so they must
// go in the same step, and image references handed out earlier stop being valid.
void ClearGlyphCache() {
  for (FontInstance* instance : liveInstances) {
    instance->glyphs_.clear();
    std::fill(std::begin(instance->asciiGlyphs_), std::end(instance->asciiGlyphs_), nullptr);
    instance->glyphBytes_ = 0;
  }
  totalGlyphBytes = 0;
}
