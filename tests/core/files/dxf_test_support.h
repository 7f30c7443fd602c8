// Reading back the DXF text the writer produced: its lines and the groups
// of each entity of the ENTITIES section.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace jv::test {

inline std::vector<std::string> DxfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

using DxfGroups = std::vector<std::pair<std::string, std::string>>;

// The entities between "ENTITIES" and the section's end, each as its
// groups (the leading "  0" group included).
inline std::vector<DxfGroups> DxfEntities(const std::string& text) {
  const auto lines = DxfLines(text);
  std::vector<DxfGroups> out;
  bool inside = false;
  for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
    const auto& code = lines[k];
    const auto& value = lines[k + 1];
    if (code == "  2" && value == "ENTITIES") {
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (code == "  0" && value == "ENDSEC") break;
    if (code == "  0") out.emplace_back();
    if (!out.empty()) out.back().emplace_back(code, value);
  }
  return out;
}

inline std::string GroupValue(const DxfGroups& g, const std::string& code) {
  for (const auto& [c, v] : g)
    if (c == code) return v;
  return "<missing " + code + ">";
}

inline int CountEntities(const std::vector<DxfGroups>& es, const std::string& name) {
  int n = 0;
  for (const auto& e : es) n += e.front().second == name;
  return n;
}

// A Python that has the ezdxf library (an independent DXF reader), or
// empty when none is installed.
inline std::string PythonWithEzdxf() {
  for (const char* candidate : {"/usr/bin/python3", "python3"})
    if (std::system((std::string(candidate) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0) return candidate;
  return {};
}

}  // namespace jv::test
