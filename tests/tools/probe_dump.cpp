#include "probe_dump.h"

#include <cstdio>
#include <set>
#include <vector>

#include "platform/text/cp932.h"

namespace probe {
namespace {

// Per type: how many reals lead the geometry area and at which offsets its
// byte fields stand. The first byte of the linear dimension is signed.
struct Layout {
  int reals;
  std::vector<int> bytes;
  bool firstByteSigned = false;
};

Layout LayoutOf(uint8_t type) {
  switch (type) {
    case jorvak::kPoint: return {2, {}};
    case jorvak::kLine: return {4, {}};
    case jorvak::kCircle:
    case jorvak::kArc: return {5, {}};
    case jorvak::kSymbol: return {4, {}};
    case jorvak::kEllipse: return {7, {}};
    case jorvak::kLinearDim: return {7, {56, 57, 58, 59, 60, 61}, true};
    case jorvak::kDiameterDim:
    case jorvak::kLeaderDim: return {5, {40, 41, 42}};
    case jorvak::kRadiusDim: return {6, {48, 49, 50}};
    case jorvak::kChamferDim: return {6, {48, 49}};
    case jorvak::kAngleDim: return {8, {64, 65, 66, 67, 68}};
    case jorvak::kCoordinateDim: return {4, {32, 33}};
    case jorvak::kFileDim: return {6, {48}};
    case jorvak::kNote: return {4, {32}};
    case jorvak::kLeaderNote: return {4, {32, 33}};
    case jorvak::kArrow: return {4, {64}};
    case jorvak::kTwoLineArrow: return {6, {64}};
    case jorvak::kThreeLineArrow: return {8, {64}};
    case jorvak::kBalloon: return {5, {40, 41}};
    case jorvak::kFileAnnotation: return {6, {48, 49, 50}};
    default: return {jorvak::kGeometryBytes / 8, {}};  // unknown: the whole area as reals
  }
}

std::string Real(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

std::string Text(const jorvak::Drawing& d, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(d.Strings.size())) return Quoted("");
  return Quoted(d.Strings[index]);
}

std::string Ints(const std::vector<int>& values) {
  std::string s;
  for (size_t i = 0; i < values.size(); ++i) s += (i ? "," : "") + std::to_string(values[i]);
  return s;
}

}  // namespace

std::string Quoted(const std::string& cp932) {
  std::string out = "\"";
  for (char c : jv::Utf8FromCp932(cp932)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string DumpElement(const jorvak::Drawing& d, size_t index) {
  const jorvak::tgDrawBase& e = d.Elements[index];
  std::string s = "element " + std::to_string(index) + " type=" + std::to_string(e.Type) +
                  " page=" + std::to_string(e.Page) + " layer=" + std::to_string(e.Layer) +
                  " color=" + std::to_string(e.Color) + " linetype=" + std::to_string(e.LineType) +
                  " width=" + std::to_string(e.LineWidth);
  if (e.Deleted) s += " deleted";
  if (e.Trapped) s += " trapped";
  std::string geom, tail;
  std::vector<int> bytes;
  if (e.Type == jorvak::kCurve) {
    bytes.push_back(e.Byte(jorvak::kCurveClosedOffset));
    const int32_t block = e.Int(jorvak::kCurveBlockOffset);
    const int32_t count = e.Int(jorvak::kCurveCountOffset);
    tail = " points=";
    if (block >= 0 && block < static_cast<int32_t>(d.CurvePoints.size())) {
      for (int32_t i = 0; i < count && i < jorvak::kCurveBlockPoints; ++i) {
        const jorvak::tgPoint& p = d.CurvePoints[block].P[i];
        tail += (i ? ";" : "") + Real(p.x) + "," + Real(p.y);
      }
    }
  } else if (e.Type == jorvak::kHatch) {
    const int32_t list = e.Int(jorvak::kHatchListOffset);
    const int32_t count = e.Int(jorvak::kHatchCountOffset);
    tail = " segments=";
    if (list >= 0 && list < static_cast<int32_t>(d.Hatches.size())) {
      const jorvak::tgP2Array& segs = d.Hatches[list];
      for (int32_t i = 0; i < count && i < static_cast<int32_t>(segs.size()); ++i) {
        const jorvak::tgP2& g = segs[i];
        tail += (i ? ";" : "") + Real(g.x1) + "," + Real(g.y1) + "," + Real(g.x2) + "," + Real(g.y2);
      }
    }
  } else {
    const Layout layout = LayoutOf(e.Type);
    for (int i = 0; i < layout.reals; ++i) geom += (i ? "," : "") + Real(e.R(i));
    for (size_t i = 0; i < layout.bytes.size(); ++i) {
      const uint8_t b = e.Byte(layout.bytes[i]);
      bytes.push_back(i == 0 && layout.firstByteSigned ? static_cast<int8_t>(b) : b);
    }
  }
  s += " geom=" + geom;
  if (!bytes.empty()) s += " bytes=" + Ints(bytes);
  s += tail;
  s += " text1=" + Text(d, e.Text1) + " text2=" + Text(d, e.Text2) + " text3=" + Text(d, e.Text3);
  return s;
}

std::string DumpDrawing(const jorvak::Drawing& d, const RunState& state) {
  std::string s;
  for (size_t p = 0; p < d.Pages.size(); ++p) {
    const jorvak::tgPage& page = d.Pages[p];
    s += "page " + std::to_string(p) + " name=" + Quoted(page.PageName) +
         " paper=" + std::to_string(page.PaperCode) + " orientation=" + std::to_string(page.Orientation) +
         " origin=" + Real(page.OriginX) + "," + Real(page.OriginY) + " scale=" + Real(page.PageScale) +
         " factor=" + Real(page.SizeFactor) + " frame=" + Quoted(page.FrameFile) +
         " shown=" + std::to_string(page.Shown ? 1 : 0) + "\n";
    for (size_t l = 0; l < page.Layers.size(); ++l) {
      s += "layer " + std::to_string(p) + "." + std::to_string(l) + " name=" + Quoted(page.Layers[l].LayerName) +
           " visible=" + std::to_string(page.Layers[l].LayerVisible ? 1 : 0) + "\n";
    }
  }
  for (size_t i = 0; i < d.Elements.size(); ++i) s += DumpElement(d, i) + "\n";
  // Undo and redo count the steps (groups), not the records in them.
  std::set<int32_t> undo, redo;
  for (const auto& u : d.UndoList) undo.insert(u.Group);
  for (const auto& r : d.RedoList) redo.insert(r.Group);
  s += "state command=" + std::to_string(state.command) + " step=" + std::to_string(state.step) +
       " modified=" + std::to_string(d.Modified ? 1 : 0) + " undo=" + std::to_string(undo.size()) +
       " redo=" + std::to_string(redo.size()) + "\n";
  return s;
}

}  // namespace probe
