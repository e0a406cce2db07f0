#pragma once
// What the machine's fonts offer, asked of fontconfig as the program asks: the tests run with
// whatever set of fonts is installed (DejaVu alone, the set scripts/install-deps installs, a
// desktop's), so a test that needs a face for a script, colour emoji or a family asks here and
// measures what it gets, and skips what no installed face can show.

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <string>

#include "gdi/FontFaces.h"
#include "gdi/LogFont.h"

// The file of an installed face that has the character ("" when none has it); with colour, only
// a colour (emoji) face counts.
inline std::string InstalledFaceWith(char32_t ch, bool colour = false) {
  FcInit();
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* set = FcCharSetCreate();
  FcCharSetAddChar(set, ch);
  FcPatternAddCharSet(pattern, FC_CHARSET, set);
  if (colour) FcPatternAddBool(pattern, FC_COLOR, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* found = FcFontList(nullptr, pattern, objects);
  std::string path;
  FcChar8* file = nullptr;
  if (found && found->nfont > 0 && FcPatternGetString(found->fonts[0], FC_FILE, 0, &file) == FcResultMatch)
    path = reinterpret_cast<const char*>(file);
  if (found) FcFontSetDestroy(found);
  FcObjectSetDestroy(objects);
  FcCharSetDestroy(set);
  FcPatternDestroy(pattern);
  return path;
}

// Whether fontconfig lists the family among the installed ones.
inline bool FamilyInstalled(const char* family) {
  FcInit();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* found = FcFontList(nullptr, pattern, objects);
  const bool installed = found && found->nfont > 0;
  if (found) FcFontSetDestroy(found);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return installed;
}

// The family of the face the program draws a face name with (its own mapping of the interface
// names, opened by file where it is installed), read from that file: "" when it has none.
inline std::string DrawingFamily(const char* face, LONG weight = FW_NORMAL) {
  LOGFONT font;
  font.lfWeight = weight;
  std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
  const FontFace found = FindFontFace(font);
  if (found.path.empty()) return {};
  int count = 0;
  FcPattern* query = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(found.path.c_str()), found.index, nullptr, &count);
  std::string family;
  FcChar8* name = nullptr;
  if (query && FcPatternGetString(query, FC_FAMILY, 0, &name) == FcResultMatch) family = reinterpret_cast<const char*>(name);
  if (query) FcPatternDestroy(query);
  return family;
}
