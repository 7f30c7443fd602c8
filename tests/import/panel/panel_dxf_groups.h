#pragma once
// DXF text for the panel reader's tests, written from its group pairs.
#include <string>
#include <utility>
#include <vector>

namespace panel_dxf_groups {

using Groups = std::vector<std::pair<int, std::string>>;

inline std::string Text(const Groups& groups) {
  std::string s;
  for (const auto& [code, value] : groups) s += std::to_string(code) + "\n" + value + "\n";
  return s;
}

// A BLOCKS section of `blocks` (empty: none), then ENTITIES.
inline std::string Dxf(const Groups& entities, const Groups& blocks = {}) {
  std::string s;
  if (!blocks.empty()) s = Text({{0, "SECTION"}, {2, "BLOCKS"}}) + Text(blocks) + Text({{0, "ENDSEC"}});
  return s + Text({{0, "SECTION"}, {2, "ENTITIES"}}) + Text(entities) + Text({{0, "ENDSEC"}, {0, "EOF"}});
}

inline Groups operator+(Groups a, const Groups& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace panel_dxf_groups
