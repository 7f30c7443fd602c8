#include "core/files/save_names.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "platform/text/ascii_case.h"

namespace jv {
namespace {

struct KindRule {
  SavedKind kind;
  const char* extension;  // added as written
  bool toldByExtension;   // read back only under its own extension
};

constexpr KindRule kRules[] = {
    {SavedKind::Drawing, "jv1", true},       {SavedKind::Qx7, "QX7", true},
    {SavedKind::Dxf, "DXF", true},           {SavedKind::Symbol, "jvs", true},
    {SavedKind::Frame, "jvw", true},         {SavedKind::NcProgram, "nc", false},
    {SavedKind::Metafile, "emf", false},
};

// Every extension the program reads or writes a kind of file under.
constexpr std::string_view kProgramExtensions[] = {"jv1", "qx7", "qx4", "dxf", "dwg", "jww",
                                                   "jvs", "hs7", "hvs", "jvw", "nc",  "emf"};

}  // namespace

std::string SaveName(const std::string& chosen, SavedKind kind) {
  const KindRule& rule = *std::ranges::find(kRules, kind, &KindRule::kind);
  // A name ending in its dot has no extension yet.
  const bool endsInDot = !chosen.empty() && chosen.back() == '.';
  std::string extension = std::filesystem::path(chosen).extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  if (endsInDot) extension.clear();
  if (!extension.empty()) {
    if (AsciiEqualNoCase(extension, rule.extension)) return chosen;
    const bool program =
        std::ranges::any_of(kProgramExtensions, [&](std::string_view e) { return AsciiEqualNoCase(e, extension); });
    if (!rule.toldByExtension && !program) return chosen;
  }
  return chosen + (endsInDot ? "" : ".") + rule.extension;
}

}  // namespace jv
