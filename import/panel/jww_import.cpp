#include "import/panel/jww_import.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "geometry/base/file_angles.h"

int PanelColorOfJww(int penColor) {
  switch (penColor) {
    case 1: return 7;
    case 3: return 2;
    case 4: return 5;
    case 5: return 4;
    case 6: return 3;
    case 7: return 12;
    case 8: return 11;
    default: return 0;
  }
}

int PanelStyleOfJww(int penStyle) {
  switch (penStyle) {
    case 2: case 9: return 2;
    case 3: case 4: return 1;
    case 5: case 6: return 3;
    case 7: case 8: return 4;
    default: return 0;
  }
}

namespace {

// The layer group is not kept: layer n of every group meets on panel layer "n".
std::string LayerOf(const CDataHead& h) { return std::to_string(h.Layer); }

// An arc angle of either sign as the smaller and the larger end.
void Span(double start, double arc, double& a1, double& a2) {
  if (arc > 0) {
    a1 = start;
    a2 = start + arc;
  } else {
    a1 = start + arc;
    a2 = start;
  }
}

constexpr double kDegree = 0.017453292519943295;  // pi / 180
constexpr double kTurn = 6.283185307179586;     // 2 pi

// A coordinate or length past a million kilometres is no drawing's: damage.
constexpr double kMaxJwwLength = 1e12;

bool Lengths(std::initializer_list<double> values) {
  for (double v : values)
    if (!(std::fabs(v) <= kMaxJwwLength)) return false;
  return true;
}

// A record holding a value no drawing has is counted as left out; the
// store refuses NaN and infinities alike, and huge coordinates would come
// in as points a million kilometres away.
bool Sound(TPanelStore& panel, const char* kind, bool sound) {
  if (!sound) ++panel.LeftOut[kind];
  return sound;
}

}  // namespace

void ImportJww(TPanelStore& panel, const TJwwDrawing& d) {
  panel.JwwPaperSize = d.JWWHd.PaperSize;
  for (const CDataSen& s : d.JWWSen)
    if (Sound(panel, "LINE", Lengths({s.StartX, s.StartY, s.EndX, s.EndY})))
      panel.AddLine(s.StartX, s.StartY, s.EndX, s.EndY, PanelStyleOfJww(s.PenStyle), 1,
                    PanelColorOfJww(s.PenColor), LayerOf(s));
  for (const CDataEnko& e : d.JWWEnko) {
    const int style = PanelStyleOfJww(e.PenStyle), color = PanelColorOfJww(e.PenColor);
    if (!Sound(panel, "ARC",
               Lengths({e.CenterX, e.CenterY, e.Radius}) && IsFileAngle(e.StartAngle, kTurn) &&
                   IsFileAngle(e.ArcAngle, kTurn) && IsFileAngle(e.TiltAngle, kTurn) && IsFileScale(e.Flatness)))
      continue;
    double a1 = 0, a2 = 0;
    if (e.Flatness == 1.0 && e.FullCircle != 0) {
      panel.AddCircle(e.CenterX, e.CenterY, e.Radius, style, 1, color, LayerOf(e));
    } else if (e.Flatness == 1.0) {
      // A circular arc's tilt only turns its start.
      Span(e.StartAngle + e.TiltAngle, e.ArcAngle, a1, a2);
      panel.AddArc(e.CenterX, e.CenterY, e.Radius, a1, a2, style, 1, color, LayerOf(e));
    } else {
      // An ellipse's angles are measured in its own turned frame.
      Span(e.StartAngle, e.ArcAngle, a1, a2);
      panel.AddElps(e.CenterX, e.CenterY, e.TiltAngle, e.Radius, e.Radius * e.Flatness, a1, a2, style, 1, color,
                    LayerOf(e));
    }
  }
  for (const CDataTen& t : d.JWWTen)
    if (Sound(panel, "POINT", Lengths({t.X, t.Y})))
      panel.AddPoint(t.X, t.Y, PanelColorOfJww(t.PenColor), LayerOf(t));
  for (const CDataMoji& m : d.JWWMoji)
    if (Sound(panel, "TEXT", Lengths({m.StartX, m.StartY, m.SizeX}) && IsFileAngle(m.Angle, 360)))
      panel.AddText(m.StartX, m.StartY, m.Angle * kDegree, m.SizeX, PanelColorOfJww(m.PenColor), m.Text, LayerOf(m));
}
