/*
 * Turns a family, weight and slant into a fontconfig pattern and reads the file path and face
 * index from the best match.
 */
#include "platform/fonts/font_files.h"

#include <fontconfig/fontconfig.h>

namespace jv {

std::string MatchFontFile(const std::string& family, bool bold, bool italic, int& index) {
  index = 0;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must come before FcFontMatch: the configuration's rules first, then
  // defaults for whatever is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return {};
  std::string path;
  FcChar8* file = nullptr;
  // The string belongs to the match, so it is copied before the match is destroyed.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
    path = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FcPatternDestroy(match);
  return path;
}

}  // namespace jv
