/*
 * Turns drawings and preview panel records into lines of text that a test can compare. DumpDrawing
 * writes each page followed by its layers, then the elements through DumpElement, then one state
 * line; CountDrawing and DumpPanelRecord are called on their own. The element's type decides where
 * its numbers come from: curves and hatches hold an index into CurvePoints or Hatches, while the
 * others are read from their own geometry area by the table in LayoutOf. The drawing is only read,
 * and nothing is kept between calls.
 */
#include "probe_dump.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <vector>

#include "platform/text/cp932.h"

namespace probe {
namespace {

// Per type: how many reals lead the geometry area and at which offsets its
// byte fields stand. The first byte of the linear dimension is signed.
struct Layout {
  int reals;
  // Offsets count from the start of the geometry area, as the reals do. Seven reals of 8 bytes end
  // at 56, where the linear dimension's bytes begin.
  std::vector<int> bytes;
  bool firstByteSigned = false;
};

// Curves and hatches have no case because DumpElement handles them before asking; here they would
// fall to the default.
Layout LayoutOf(uint8_t type) {
  switch (type) {
    case jv::kPoint: return {2, {}};
    case jv::kLine: return {4, {}};
    case jv::kCircle:
    case jv::kArc: return {5, {}};
    case jv::kSymbol: return {4, {}};
    case jv::kEllipse: return {7, {}};
    case jv::kLinearDim: return {7, {56, 57, 58, 59, 60, 61}, true};
    case jv::kDiameterDim:
    case jv::kLeaderDim: return {5, {40, 41, 42}};
    case jv::kRadiusDim: return {6, {48, 49, 50}};
    case jv::kChamferDim: return {6, {48, 49}};
    case jv::kAngleDim: return {8, {64, 65, 66, 67, 68}};
    case jv::kCoordinateDim: return {4, {32, 33}};
    case jv::kFileDim: return {6, {48}};
    case jv::kNote: return {4, {32}};
    case jv::kLeaderNote: return {4, {32, 33}};
    // Four reals end at 32 but the byte stands at 64, so what lies between is not printed.
    case jv::kArrow: return {4, {64}};
    case jv::kTwoLineArrow: return {6, {64}};
    case jv::kThreeLineArrow: return {8, {64}};
    case jv::kBalloon: return {5, {40, 41}};
    case jv::kFileAnnotation: return {6, {48, 49, 50}};
    default: return {jv::kGeometryBytes / 8, {}};  // unknown: the whole area as reals
  }
}

// Whole, however large: the largest double has 309 digits before the point.
std::string Real(double v) {
  // Sign, 309 digits, point, six decimals and the closing NUL make 318 characters, so 400 hold any
  // finite value.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

// An index outside Strings gives an empty quoted text, so the field is still written and looks the
// same as an empty string.
std::string Text(const jv::Drawing& d, int32_t index) {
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
  // Escaping must follow the conversion: in CP932 the second byte of a character can be 0x5C, the
  // backslash, while in UTF-8 that byte is only ever a backslash.
  for (char c : jv::Utf8FromCp932(cp932)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The index must be below Elements.size(), as it is not checked here. The line comes back without
// a line break.
std::string DumpElement(const jv::Drawing& d, size_t index) {
  const jv::tgDrawBase& e = d.Elements[index];
  std::string s = "element " + std::to_string(index) + " type=" + std::to_string(e.Type) +
                  " page=" + std::to_string(e.Page) + " layer=" + std::to_string(e.Layer) +
                  " color=" + std::to_string(e.Color) + " linetype=" + std::to_string(e.LineType) +
                  " width=" + std::to_string(e.LineWidth);
  if (e.Deleted) s += " deleted";
  if (e.Trapped) s += " trapped";
  // The branches fill these in any order; the end of the method fixes the printed order as geom,
  // bytes, tail, texts.
  std::string geom, tail;
  std::vector<int> bytes;
  if (e.Type == jv::kCurve) {
    bytes.push_back(e.Byte(jv::kCurveClosedOffset));
    const int32_t block = e.Int(jv::kCurveBlockOffset);
    const int32_t count = e.Int(jv::kCurveCountOffset);
    tail = " points=";
    // A block index out of range leaves "points=" empty instead of reading outside CurvePoints.
    if (block >= 0 && block < static_cast<int32_t>(d.CurvePoints.size())) {
      // The count is stored in the element, so the loop also stops at kCurveBlockPoints; a
      // negative count prints no point.
      for (int32_t i = 0; i < count && i < jv::kCurveBlockPoints; ++i) {
        const jv::tgPoint& p = d.CurvePoints[block].P[i];
        tail += (i ? ";" : "") + Real(p.x) + "," + Real(p.y);
      }
    }
  } else if (e.Type == jv::kHatch) {
    const int32_t list = e.Int(jv::kHatchListOffset);
    const int32_t count = e.Int(jv::kHatchCountOffset);
    tail = " segments=";
    if (list >= 0 && list < static_cast<int32_t>(d.Hatches.size())) {
      const jv::tgP2Array& segs = d.Hatches[list];
      // Here the bound is the list's own length: a count of 5 over 2 segments prints 2.
      for (int32_t i = 0; i < count && i < static_cast<int32_t>(segs.size()); ++i) {
        const jv::tgP2& g = segs[i];
        tail += (i ? ";" : "") + Real(g.x1) + "," + Real(g.y1) + "," + Real(g.x2) + "," + Real(g.y2);
      }
    }
  } else {
    const Layout layout = LayoutOf(e.Type);
    for (int i = 0; i < layout.reals; ++i) geom += (i ? "," : "") + Real(e.R(i));
    for (size_t i = 0; i < layout.bytes.size(); ++i) {
      const uint8_t b = e.Byte(layout.bytes[i]);
      // The byte 241 prints as -15 when signed and as 241 otherwise.
      bytes.push_back(i == 0 && layout.firstByteSigned ? static_cast<int8_t>(b) : b);
    }
  }
  // "geom=" is written even when empty, as for curves and hatches, but "bytes=" only when the type
  // has some.
  s += " geom=" + geom;
  if (!bytes.empty()) s += " bytes=" + Ints(bytes);
  s += tail;
  s += " text1=" + Text(d, e.Text1) + " text2=" + Text(d, e.Text2) + " text3=" + Text(d, e.Text3);
  return s;
}

// Command and step come in through RunState; the rest of the state line is taken from the drawing.
std::string DumpDrawing(const jv::Drawing& d, const RunState& state) {
  std::string s;
  for (size_t p = 0; p < d.Pages.size(); ++p) {
    const jv::tgPage& page = d.Pages[p];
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

// Counts the bytes as stored in CP932, not those of the UTF-8 dump. A string used by two fields
// counts twice, and deleted elements are included.
std::string CountDrawing(const jv::Drawing& d) {
  size_t bytes = 0;
  const auto text = [&](int32_t index) {
    if (index >= 0 && index < static_cast<int32_t>(d.Strings.size())) bytes += d.Strings[index].size();
  };
  for (size_t i = 0; i < d.Elements.size(); ++i) {
    text(d.Elements[i].Text1);
    text(d.Elements[i].Text2);
    text(d.Elements[i].Text3);
  }
  return "count elements=" + std::to_string(d.Elements.size()) + " text-bytes=" + std::to_string(bytes) + "\n";
}

// Returns an empty string when the header cannot be read. Style and width are read with the header
// but not printed.
std::string DumpPanelRecord(const TPanelStore& panel, int32_t index) {
  int kind = 0, style = 0, width = 0, color = 0;
  std::string layer;
  if (!panel.ReadHeader(index, kind, style, width, color, layer)) return "";
  // Eight places are enough for the longest kinds, the solid and the circle solid.
  double g[8] = {};
  size_t n = 0;  // the numbers of g in use
  std::string tail;
  switch (static_cast<TEntitie>(kind)) {
    // A failed read sets n to 0, so the numbers in g are left out and geom stays empty.
    case TEntitie::etPoint: n = panel.ReadPoint(index, g[0], g[1]) ? 2 : 0; break;
    case TEntitie::etLine: n = panel.ReadLine(index, g[0], g[1], g[2], g[3]) ? 4 : 0; break;
    case TEntitie::etCircle: n = panel.ReadCircle(index, g[0], g[1], g[2]) ? 3 : 0; break;
    case TEntitie::etArc: n = panel.ReadArc(index, g[0], g[1], g[2], g[3], g[4]) ? 5 : 0; break;
    case TEntitie::etElps: n = panel.ReadElps(index, g[0], g[1], g[2], g[3], g[4], g[5], g[6]) ? 7 : 0; break;
    case TEntitie::etSolid: n = panel.ReadSolid(index, g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7]) ? 8 : 0; break;
    case TEntitie::etCircleSolid: {
      TCircleSolid c;
      // Leaving here keeps n at 0 and also drops the fill field.
      if (!panel.ReadCircleSolid(index, c)) break;
      // The order of this list is the order printed in geom; the fill is no real and goes into the
      // tail.
      const double values[] = {c.Centre.X, c.Centre.Y, c.Rotation, c.RadiusX,
                               c.RadiusY,  c.StartAngle, c.EndAngle, c.Inner};
      std::copy(std::begin(values), std::end(values), g);
      n = 8;
      tail = " fill=" + std::to_string(static_cast<int>(c.Fill));
      break;
    }
    case TEntitie::etText: {
      std::string text;
      n = panel.ReadText(index, g[0], g[1], g[2], g[3], text) ? 4 : 0;
      tail = " text=" + Quoted(text);
      break;
    }
    default: break;
  }
  std::string geom;
  for (size_t i = 0; i < n; ++i) geom += (i ? "," : "") + Real(g[i]);
  return "preview record " + std::to_string(index) + " kind=" + std::to_string(kind) +
         " color=" + std::to_string(color) + " layer=" + Quoted(layer) + " geom=" + geom + tail;
}

}  // namespace probe
