// Reading back the DXF text the writer produced: its lines and the groups
// of each entity of the ENTITIES section.
#pragma once

#include <algorithm>
#include <cstdio>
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

// The header's points in order, x and y each: $EXTMIN, $EXTMAX, $LIMMIN,
// $LIMMAX; it ends early at the first one missing or not a point.
inline std::vector<double> HeaderPoints(const std::string& text) {
  const auto lines = DxfLines(text);
  std::vector<double> v;
  for (const char* name : {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX"}) {
    const auto at = std::find(lines.begin(), lines.end(), name);
    if (lines.end() - at <= 4 || at[1] != " 10" || at[3] != " 20") break;
    v.push_back(std::strtod(at[2].c_str(), nullptr));
    v.push_back(std::strtod(at[4].c_str(), nullptr));
  }
  return v;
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

// A DXF file as the program exported it before its export named itself:
// an empty HEADER (or one with only the version and the code page), the
// five line types, the layer "NULL" first, then `layers`, and the entity
// lines `entities` (each group as two lines, codes right-aligned), every
// line ended with CR LF.
inline std::string OldDxfExport(const std::vector<std::string>& layers, const std::vector<std::string>& entities,
                                bool versionInHeader = false) {
  std::vector<std::string> lines = {"  0", "SECTION", "  2", "HEADER"};
  if (versionInHeader)
    lines.insert(lines.end(), {"  9", "$ACADVER", "  1", "AC1009", "  9", "$DWGCODEPAGE", "  3", "ANSI_932"});
  lines.insert(lines.end(),
               {"  0", "ENDSEC", "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", " 70", "    9",
                "  0", "LTYPE", "  2", "CONTINUOUS", " 70", "   64", "  3", "SOLID", " 72", "   65", " 73", "    0",
                " 40", "0.0", "  0", "LTYPE", "  2", "DASHED", " 70", "   64", "  3",
                "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _", " 72", "   65", " 73", "    2", " 40", "4.0", " 49",
                "3.0", " 49", "-1.0", "  0", "LTYPE", "  2", "DOT", " 70", "   64", "  3",
                "...............................................", " 72", "   65", " 73", "    2", " 40", "2.0",
                " 49", "1.0", " 49", "-1.0", "  0", "LTYPE", "  2", "DASHDOT", " 70", "   64", "  3",
                "____ _ ____ _ ____ _ ____ _ ____ _ ____ _ ____", " 72", "   65", " 73", "    4", " 40", "8.0", " 49",
                "5.0", " 49", "-1.0", " 49", "1.0", " 49", "-1.0", "  0", "LTYPE", "  2", "DIVIDE", " 70", "   64",
                "  3", "_____ _ _ _____ _ _ _____ _ _ _____ _ _ ____", " 72", "   65", " 73", "    6", " 40", "10.0",
                " 49", "5.0", " 49", "-1.0", " 49", "1.0", " 49", "-1.0", " 49", "1.0", " 49", "-1.0", "  0",
                "ENDTAB", "  0", "TABLE", "  2", "LAYER", " 70", "    2"});
  std::vector<std::string> names = {"NULL"};
  names.insert(names.end(), layers.begin(), layers.end());
  for (const std::string& name : names)
    lines.insert(lines.end(), {"  0", "LAYER", "  2", name, " 70", "   64", " 62", "    7", "  6", "CONTINUOUS"});
  lines.insert(lines.end(), {"  0", "ENDTAB", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
  lines.insert(lines.end(), entities.begin(), entities.end());
  lines.insert(lines.end(), {"  0", "ENDSEC", "  0", "EOF"});
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A real as the writer writes it.
inline std::string DxfReal(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.12f", v);
  return buf;
}

// An old export's LINE and TEXT, as it wrote them.
inline std::vector<std::string> OldDxfLine(const std::string& layer, const std::string& lineType, int aci,
                                           double x1, double y1, double x2, double y2) {
  return {"  0", "LINE", "  8", layer, "  6", lineType, " 62", std::to_string(aci), " 10", DxfReal(x1),
          " 20", DxfReal(y1), " 11", DxfReal(x2), " 21", DxfReal(y2)};
}
inline std::vector<std::string> OldDxfText(const std::string& layer, int aci, double x, double y, double height,
                                           double degrees, const std::string& text) {
  return {"  0", "TEXT", "  8", layer, " 62", std::to_string(aci), " 10", DxfReal(x), " 20", DxfReal(y),
          " 40", DxfReal(height), " 41", "0.7", " 50", DxfReal(degrees), "  1", text};
}

// A Python that has the ezdxf library (an independent DXF reader), or
// empty when none is installed.
inline std::string PythonWithEzdxf() {
  for (const char* candidate : {"/usr/bin/python3", "python3"})
    if (std::system((std::string(candidate) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0) return candidate;
  return {};
}

}  // namespace jv::test
