// SXF feature comments: a first pass collects the layers and the figures
// with their placements, a second pass adds the features, each figure's
// features moved and scaled by its placement.
#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "import/panel/cad_panel.h"
#include "import/panel/panel_painter.h"

namespace {

// Thrown for a missing field or a malformed number. ReadSXF catches it and turns it into its
// message, so it does not reach the caller.
struct SxfError : std::runtime_error {
  SxfError() : std::runtime_error("sxf") {}
};

// Fields separated by commas and by blanks or control characters outside
// quotes; a quoted field keeps its commas and blanks, "" inside stands for
// one quote, and a comma at the very end adds an empty field.
std::vector<std::string> SplitCommaText(const std::string& s) {
  std::vector<std::string> out;
  size_t p = 0;
  const size_t n = s.size();
  auto blank = [&](size_t i) { return i < n && static_cast<unsigned char>(s[i]) <= ' '; };
  while (blank(p)) ++p;
  while (p < n) {
    std::string field;
    if (s[p] == '"') {
      ++p;
      // A quoted field without a closing quote runs to the end of the text, commas and blanks
      // included.
      while (p < n) {
        if (s[p] == '"') {
          if (p + 1 < n && s[p + 1] == '"') {
            field += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        field += s[p++];
      }
    } else {
      const size_t start = p;
      while (p < n && static_cast<unsigned char>(s[p]) > ' ' && s[p] != ',') ++p;
      field = s.substr(start, p - start);
    }
    out.push_back(std::move(field));
    while (blank(p)) ++p;
    if (p < n && s[p] == ',') {
      // Text "a,,b" needs no help: the second comma starts a field that ends at once, giving a, an
      // empty field and b. After "a," the outer loop would stop without that last field, so it is
      // added here.
      if (p + 1 == n) out.emplace_back();
      do ++p;
      while (blank(p));
    }
  }
  return out;
}

std::string Removed(std::string s, char c) {
  std::erase(s, c);
  return s;
}
std::string Replaced(std::string s, char from, char to) {
  for (char& c : s)
    if (c == from) c = to;
  return s;
}

enum class Clean { Quoted, Polyline, Plain, Dim, Label };

// Drops everything up to the first opening bracket, then turns the file's single quotes into the
// double quotes SplitCommaText knows, or removes them where the arguments are bare numbers. Where
// the closing bracket is kept, it follows the last quoted argument as a field of its own and so
// shifts none of the others.
std::vector<std::string> Fields(const std::string& line, Clean clean) {
  const size_t open = line.find('(');
  std::string s = open == std::string::npos ? line : line.substr(open + 1);
  switch (clean) {
    case Clean::Quoted: {
      s = Removed(s, '\\');
      std::string t;
      for (size_t i = 0; i < s.size(); ++i) {
        // A doubled quote has to shrink to one: SplitCommaText would read a field starting with ""
        // as empty and split the name off as the next field.
        if (s[i] == '\'' && i + 1 < s.size() && s[i + 1] == '\'') {
          t += "' ";
          ++i;
        } else {
          t += s[i];
        }
      }
      s = Replaced(t, '\'', '"');
      break;
    }
    // Coordinate lists stand in brackets inside quotes: '(1,2)','(3,4)' becomes "1,2","3,4", two
    // fields that the caller splits once more into numbers.
    case Clean::Polyline: s = Removed(Removed(Replaced(s, '\'', '"'), '('), ')'); break;
    // The closing bracket has to go, since it would cling to the last number and make Line::To
    // refuse it.
    case Clean::Plain: s = Removed(Removed(s, '\''), ')'); break;
    case Clean::Dim: s = Replaced(Removed(s, '\\'), '\'', '"'); break;
    case Clean::Label: s = Removed(Removed(Replaced(Removed(s, '\\'), '\'', '"'), '('), ')'); break;
  }
  return SplitCommaText(s);
}

// The fields of one feature, read by position from 0. Callers need not check the field count
// first, because reading past the end throws just as a bad number does.
class Line {
 public:
  explicit Line(std::vector<std::string> f) : f_(std::move(f)) {}
  const std::string& Str(size_t i) const {
    if (i >= f_.size()) throw SxfError();
    return f_[i];
  }
  int Int(size_t i) const { return To<int>(Str(i)); }
  double Num(size_t i) const { return To<double>(Str(i)); }

  // The whole text as a number, or the syntax error.
  template <class T>
  static T To(const std::string& t) {
    // from_chars takes no leading plus sign, so one is stepped over. The end check below refuses
    // leftovers: "12x" is an error, and so is "1.5" read as an int.
    const char* b = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
    T v{};
    const auto [end, ec] = std::from_chars(b, t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || b == end) throw SxfError();
    return v;
  }

 private:
  std::vector<std::string> f_;
};

struct PlacedFigure {
  std::string name;
  double x = 0, y = 0, angle = 0, scaleX = 0, scaleY = 0;
};

// Finds the name anywhere in the line, also inside a longer name, so the order in which ReadSXF
// tests the names matters.
bool Has(const std::string& line, const char* name) { return line.find(name) != std::string::npos; }

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kSame = 0.00005;

// atan2 gives -π to π, so straight down comes as -π/2 and leaves as 3π/2. A tiny negative angle
// plus 2π can round to 2π itself; the second test makes that 0, which keeps the result below a
// full turn.
double DirectionFrom0To2Pi(double x1, double y1, double x2, double y2) {
  double a = std::atan2(y2 - y1, x2 - x1);
  if (a < 0) a += 2 * std::numbers::pi;
  if (a >= 2 * std::numbers::pi) a = 0;
  return a;
}

}  // namespace

// Returns an empty text on success and a message otherwise. It does not clear the store first, and
// records added before a syntax error stay in it.
std::string TCADPanel::ReadSXF(const std::string& fileName) {
  std::ifstream in(fileName);
  if (!in) return fileName + "Is Not Found...";
  std::vector<std::string> layers;
  std::vector<PlacedFigure> figures;
  // Counts lines of the second pass only; it stays 0 while the first pass reads.
  int lineCount = 0;
  std::string result;
  try {
    std::string text;
    while (std::getline(in, text)) {
      if (Has(text, "layer_feature")) {
        const Line f(Fields(text, Clean::Quoted));
        layers.push_back(f.Str(0));
        AddLayer(f.Str(0));
      } else if (Has(text, "sfig_org_feature")) {
        const Line f(Fields(text, Clean::Quoted));
        figures.push_back(PlacedFigure{f.Str(0)});
      } else if (Has(text, "sfig_locate_feature")) {
        const Line f(Fields(text, Clean::Quoted));
        const std::string& name = f.Str(1);
        const double x = f.Num(2), y = f.Num(3), angle = f.Num(4), sx = f.Num(5), sy = f.Num(6);
        // A placement reaches the figures of its name whose sfig_org_feature line came earlier;
        // when a name is placed twice, the later placement wins.
        for (PlacedFigure& fig : figures) {
          if (fig.name == name) fig = PlacedFigure{fig.name, x, y, angle, sx, sy};
        }
      }
    }
    // The first loop ended by setting the stream's fail bit, and seekg does not move until that is
    // cleared.
    in.clear();
    in.seekg(0);

    // Without figures the features stand as they are.
    double ox = 0, oy = 0, scale = 1;
    if (!figures.empty()) {
      // Features ahead of the first sfig_org_feature line take the first figure's placement as
      // well.
      ox = figures[0].x;
      oy = figures[0].y;
      scale = figures[0].scaleX;
    }
    size_t nextFigure = 0;
    // Both capture by reference, so the values set at a figure's line hold for the features after
    // it. With scale 2 and ox 100, x 5 becomes 110.
    auto px = [&](double x) { return x * scale + ox; };
    auto py = [&](double y) { return y * scale + oy; };
    auto layerOf = [&](const Line& f) {
      // Layer numbers count from 1 in the order of the layer_feature lines. A number outside the
      // list gives a name one lower: 5 in a file of three layers becomes "4".
      const int n = f.Int(0);
      return n >= 1 && static_cast<size_t>(n) <= layers.size() ? layers[static_cast<size_t>(n) - 1]
                                                                : std::to_string(n - 1);
    };
    // Every SXF line type is drawn solid.
    const int style = 0;

    while (std::getline(in, text)) {
      if (Has(text, "sfig_org_feature")) {
        // Both passes meet the figure lines in the same order, so a running count finds the
        // placement without comparing names.
        if (nextFigure < figures.size()) {
          const PlacedFigure& fig = figures[nextFigure];
          ox = fig.x;
          oy = fig.y;
          scale = fig.scaleX;
        }
        ++nextFigure;
      } else if (Has(text, "polyline_feature")) {
        // This branch has to come before the one for line_feature, a name that polyline_feature
        // contains.
        const Line f(Fields(text, Clean::Polyline));
        const int color = f.Int(1), width = f.Int(3);
        const std::string layer = layerOf(f);
        std::vector<std::string> xList = SplitCommaText(f.Str(5));
        const size_t vertices = xList.size();
        const Line xs(std::move(xList)), ys(SplitCommaText(f.Str(6)));
        // The x list sets the number of vertices. One vertex adds no line, surplus y values are
        // ignored, and a shorter y list throws once the segments before the gap have been added.
        for (size_t i = 1; i < vertices; ++i) {
          AddLine(px(xs.Num(i - 1)), py(ys.Num(i - 1)), px(xs.Num(i)), py(ys.Num(i)), style, width, color, layer);
        }
      } else if (Has(text, "line_feature")) {
        const Line f(Fields(text, Clean::Plain));
        AddLine(px(f.Num(4)), py(f.Num(5)), px(f.Num(6)), py(f.Num(7)), style, f.Int(3), f.Int(1), layerOf(f));
      } else if (Has(text, "circle_feature")) {
        const Line f(Fields(text, Clean::Plain));
        AddCircle(px(f.Num(4)), py(f.Num(5)), f.Num(6) * scale, style, f.Int(3), f.Int(1), layerOf(f));
      } else if (Has(text, "arc_feature")) {
        const Line f(Fields(text, Clean::Plain));
        double s = f.Num(8), e = f.Num(9);
        // Flag 1 marks a clockwise arc, while AddArc wants counter-clockwise angles, so the ends
        // change places. From 90 to 0 becomes 0 to 90; from 0 to 270 becomes -90 to 0, the same
        // quarter.
        if (f.Int(7) == 1) {
          if (s == 0) e -= 360;
          std::swap(s, e);
        }
        AddArc(px(f.Num(4)), py(f.Num(5)), f.Num(6) * scale, s * kRadiansPerDegree, e * kRadiansPerDegree, style, f.Int(3), f.Int(1),
               layerOf(f));
      } else if (Has(text, "linear_dim_feature")) {
        const Line f(Fields(text, Clean::Dim));
        const double x1 = f.Num(9), y1 = f.Num(10), x2 = f.Num(16), y2 = f.Num(17);
        double b = 0;
        TPanelPainter::DimVector(b, x1, y1, x2, y2);
        b += std::numbers::pi;
        // Level and upright dimensions get a fixed direction whichever end comes first, so their
        // text point moves left or down by half the room: with room 10, x 50 becomes 45.
        if (std::fabs(y1 - y2) < kSame) b = std::numbers::pi;
        else if (std::fabs(x1 - x2) < kSame) b = 3 * std::numbers::pi / 2;
        const double room = f.Num(38);
        const double tx = f.Num(35) + std::cos(b) * room / 2, ty = f.Num(36) + std::sin(b) * room / 2;
        // The value is not used, but reading it still makes a dimension with a malformed field 37
        // a syntax error.
        f.Num(37);
        const double a = DirectionFrom0To2Pi(f.Num(11), f.Num(12), f.Num(13), f.Num(14));
        AddDim(px(tx), py(ty), px(x1), py(y1), px(x2), py(y2), a, static_cast<uint8_t>(f.Int(22)),
               static_cast<uint8_t>(f.Int(27)), f.Int(1), f.Str(34), layerOf(f));
      } else if (Has(text, "angular_dim_feature")) {
        const Line f(Fields(text, Clean::Dim));
        const double cx = f.Num(4), cy = f.Num(5);
        double s = f.Num(7);
        const double e = f.Num(8);
        // Keeps the start below the end across the zero direction: 350 to 10 becomes -10 to 10.
        if (s > e) s -= 360;
        const double r1 = std::hypot(f.Num(10) - cx, f.Num(11) - cy);
        const double r2 = std::hypot(f.Num(17) - cx, f.Num(18) - cy);
        AddDimAngl(px(f.Num(36)), py(f.Num(37)), px(cx), py(cy), s * kRadiansPerDegree, e * kRadiansPerDegree, r1, r2,
                   static_cast<uint8_t>(f.Int(23)), static_cast<uint8_t>(f.Int(28)), f.Int(1), f.Str(35), layerOf(f));
      } else if (Has(text, "radius_dim_feature")) {
        const Line f(Fields(text, Clean::Dim));
        const double cx = f.Num(4), cy = f.Num(5);
        const double r = std::hypot(f.Num(10) - cx, f.Num(11) - cy);
        AddDimR(px(f.Num(16)), py(f.Num(17)), px(cx), py(cy), r, 0.0, static_cast<uint8_t>(f.Int(8)), f.Int(1),
                f.Str(15), layerOf(f));
      } else if (Has(text, "diameter_dim_feature")) {
        const Line f(Fields(text, Clean::Dim));
        const double x1 = f.Num(10), y1 = f.Num(11), x2 = f.Num(15), y2 = f.Num(16);
        double d = std::hypot(x2 - x1, y2 - y1);
        // Keeps the division below from being 0/0 when both ends coincide; the centre is then that
        // point.
        if (d == 0) d = 0.00001;
        const double mx = x1 + (d / 2) * (x2 - x1) / d, my = y1 + (d / 2) * (y2 - y1) / d;
        AddDimPie(px(f.Num(21)), py(f.Num(22)), px(mx), py(my), d / 2, static_cast<uint8_t>(f.Int(8)),
                  static_cast<uint8_t>(f.Int(13)), f.Int(1), f.Str(20), layerOf(f));
      } else if (Has(text, "text_string_feature")) {
        const Line f(Fields(text, Clean::Quoted));
        double x = f.Num(4), y = f.Num(5);
        const double h = f.Num(6), w = f.Num(7);
        // Moves the base point towards the text's lower left corner, in file units, so that px and
        // py scale the shift too. Code 5 with width 20 and height 4 takes (100, 50) to (90, 48).
        switch (f.Int(11)) {
          case 2: x -= w / 2; break;
          case 5: x -= w / 2; y -= h / 2; break;
          case 7: y -= h; break;
          case 8: x -= w / 2; y -= h; break;
          case 9: x -= w; y -= h; break;
          default: break;
        }
        AddText(px(x), py(y), f.Num(9) * kRadiansPerDegree, h * scale, f.Int(2), f.Str(3), layerOf(f));
      } else if (Has(text, "label_feature")) {
        const Line f(Fields(text, Clean::Label));
        const Line xs(SplitCommaText(f.Str(5))), ys(SplitCommaText(f.Str(6)));
        // The leader's second vertex goes in first and its first vertex second. A leader of one
        // vertex is a syntax error, and vertices past the second are ignored.
        AddTxArrow(px(xs.Num(1)), py(ys.Num(1)), px(xs.Num(0)), py(ys.Num(0)), static_cast<uint8_t>(f.Int(7)),
                   f.Int(1), f.Str(11), layerOf(f));
      }
      ++lineCount;
    }
  } catch (const SxfError&) {
    result = "SXF Syntax Error Line is : " + std::to_string(lineCount);
  }
  // Reached after a syntax error too, but not when the file could not be opened.
  SetDimScale(1.0);
  return result;
}
