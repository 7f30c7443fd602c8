/*
 * Turns polylines, meshes, font shapes and curves of a CAD model into line, arc, circle and
 * ellipse elements of a drawing. The pen carries the drawing, matrix, colour and line type, and
 * nothing is kept between calls. Points go through the pen's matrix with their Z, but the elements
 * get only X and Y. Bulged segments of polylines and of shape strokes both pass through
 * AddBulgeArc to AddCurveThrough; when that gives false, the segment is drawn as its straight
 * chord.
 */
#include "import/dwg/drawing/walk_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "core/model/element_constructors.h"
#include "geometry/base/block_placement.h"
#include "geometry/base/mesh_edges.h"
#include "import/dwg/fonts/shx_font.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

TFPoint Difference(const TFPoint& A, const TFPoint& B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }
TFPoint Sum(const TFPoint& A, const TFPoint& B) { return {A.X + B.X, A.Y + B.Y, A.Z + B.Z}; }

// Takes points already through the matrix; it applies none itself.
void Line(const ShapePen& Pen, const TFPoint& A, const TFPoint& B) {
  jv::AddFileLineElement(Pen.drawing, Pen.color, Pen.lineType, 1, A.X, A.Y, B.X, B.Y);
}

bool SamePlace(const TFPoint& A, const TFPoint& B) { return A.X == B.X && A.Y == B.Y && A.Z == B.Z; }

// The vertices that lie on the drawn path: spline frame points and face
// records are not.
std::vector<const TcdDXFVertex*> PathVertices(const TcdDXFPolyline& Poly) {
  std::vector<const TcdDXFVertex*> out;
  out.reserve(Poly.Vertexes.size());
  for (int k = 0; k < static_cast<int>(Poly.Vertexes.size()); ++k) {
    const TcdDXFVertex* v = Poly.GetVertex(k);
    // The face record test compares the whole flag value, so a vertex that has that bit among
    // others stays in the path.
    if (v->Flags == TcdDXFVertex::kPolyFaceRecord || (v->Flags & TcdDXFVertex::kSplineFrameControl)) continue;
    out.push_back(v);
  }
  return out;
}

}  // namespace

// Row vector times matrix, with row 3 as the shift. The sum is held in long double and rounded to
// double once per coordinate.
TFPoint Through(const TFPoint& P, const TFMatrix4x3& M) {
  TFPoint r;
  double* out[3] = {&r.X, &r.Y, &r.Z};
  for (int i = 0; i < 3; ++i) {
    const long double v = static_cast<long double>(P.X) * M.M[0][i] + static_cast<long double>(P.Y) * M.M[1][i] +
                          static_cast<long double>(P.Z) * M.M[2][i] + M.M[3][i];
    *out[i] = static_cast<double>(v);
  }
  return r;
}

bool AddCurveThrough(const ShapePen& Pen, const TFPoint& Centre, const TFPoint& U, const TFPoint& V, double T0,
                     double T1, bool Full) {
  const TFPoint c = Through(Centre, Pen.matrix);
  // U and V are directions, so the image of the centre is subtracted to take the matrix's shift
  // out again.
  const TFPoint u = Difference(Through(Sum(Centre, U), Pen.matrix), c);
  const TFPoint v = Difference(Through(Sum(Centre, V), Pen.matrix), c);
  // What every road that places blocks makes of the image.
  const jv::PlaneCurve w = jv::CurveOfConjugates(c.X, c.Y, u.X, u.Y, v.X, v.Y, T0, T1, Full);
  if (!w.drawn) return false;
  jv::Drawing& d = Pen.drawing;
  if (w.round) {
    if (Full) return jv::AddCircleElement(d, Pen.color, Pen.lineType, 1, c.X, c.Y, w.a) >= 0;
    return jv::AddArcElement(d, Pen.color, Pen.lineType, 1, c.X, c.Y, w.a, w.t0, w.t1) >= 0;
  }
  // The ellipse takes whole axes, hence the doubling; the circle and arc above take w.a as the
  // radius.
  return jv::AddEllipseElement(d, Pen.color, Pen.lineType, 1, c.X, c.Y, w.rotation, 2 * w.a, 2 * w.b, w.t0, w.t1) >=
         0;
}

bool AddBulgeArc(const ShapePen& Pen, const TFPoint& P, const TFPoint& Q, double B) {
  if (std::fabs(B) < jv::kLeastArcBulge) return false;
  const TFPoint k = BulgeCentre(P, Q, B);
  const double r = std::hypot(P.X - k.X, P.Y - k.Y);
  // Written as a negation so that a NaN radius is turned away too.
  if (!(r > 0)) return false;
  double from = std::atan2(P.Y - k.Y, P.X - k.X), to = std::atan2(Q.Y - k.Y, Q.X - k.X);
  // A negative bulge runs clockwise: the same arc from Q to P.
  if (B < 0) std::swap(from, to);
  // With P (1,0), Q (0,1) and a quarter-turn bulge below zero, the centre is (1,1): after the swap
  // from is 180 degrees and to is -90, which becomes 270, a sweep of 90.
  if (to <= from) to += kTwoPi;  // both within a half turn of 0
  const TFPoint centre{k.X, k.Y, P.Z};
  return AddCurveThrough(Pen, centre, {r, 0, 0}, {0, r, 0}, from, to, false);
}

void AddPolylineSegments(const ShapePen& Pen, const TcdDXFPolyline& Poly) {
  const std::vector<const TcdDXFVertex*> path = PathVertices(Poly);
  const size_t n = path.size();
  if (n < 2) return;
  // Four vertices give four segments when closed, the last going back to path[0] through the
  // modulo, and three when open, where the last vertex's bulge goes unused.
  const size_t segments = Poly.GetClosed() ? n : n - 1;
  for (size_t k = 0; k < segments; ++k) {
    const TcdDXFVertex& v = *path[k];
    const TcdDXFVertex& w = *path[(k + 1) % n];
    if (v.Bulge != 0 && !SamePlace(v.Point, w.Point) && AddBulgeArc(Pen, v.Point, w.Point, v.Bulge)) continue;
    Line(Pen, Through(v.Point, Pen.matrix), Through(w.Point, Pen.matrix));
  }
}

MeshShown AddMeshEdges(const ShapePen& Pen, const TcdDXFPolyline& Poly) {
  std::vector<TFPoint> points;
  std::vector<jv::MeshFace> faces;
  for (int k = 0; k < static_cast<int>(Poly.Vertexes.size()); ++k) {
    const TcdDXFVertex* v = Poly.GetVertex(k);
    // Face records are kept apart so that they take no place in points, whose positions the mesh
    // edges refer to.
    if (v->Flags == TcdDXFVertex::kPolyFaceRecord)
      faces.push_back({v->GetPolyFaceIndex1(), v->GetPolyFaceIndex2(), v->GetPolyFaceIndex3(), v->GetPolyFaceIndex4()});
    else if (!(v->Flags & TcdDXFVertex::kSplineFrameControl))
      points.push_back(Through(v->Point, Pen.matrix));
  }
  const int32_t flags = Poly.Flags | (Poly.GetIsMeshMClosed() ? jv::kMeshClosedM : 0);
  const jv::MeshEdgeList mesh = jv::MeshEdgesOf(flags, Poly.MCount, Poly.NCount, faces, points.size());
  if (!mesh.mesh) return MeshShown::NoMesh;
  // The ends index points directly, so both must be below the points.size() passed above.
  for (const jv::MeshEdge& e : mesh.edges) Line(Pen, points[e.from], points[e.to]);
  return mesh.damaged ? MeshShown::Damaged : MeshShown::Whole;
}

bool AddShapeStrokes(const ShapePen& Pen, const TcdDXFShape& Shape) {
  TcdSHXFont& font = *Shape.Font;
  // A file with a font record scales its ascent to the size, as text does.
  const double ratio = font.GetAbove() > 0 ? Shape.Size / font.GetAbove() : Shape.Size;
  ShxPoly strokes;
  double endX = 0, endY = 0;
  if (!font.GetScaledSymbol(Shape.Number, 0, 0, ratio, false, false, false, false, strokes, endX, endY))
    return false;
  const double turn = Shape.Rotation * std::numbers::pi / 180, c = std::cos(turn), s = std::sin(turn);
  // The strokes lie in the shape's own plane: a mirrored shape is drawn
  // there and taken out of it with its insertion point.
  TFPoint at = Shape.Point1;
  TFMatrix4x3 own = Pen.matrix;
  if (IsExtruded(Shape.Extrusion)) {
    DoPreExtrusion(at, Shape.Extrusion);
    TFMatrix4x3 plane;
    MatFromExtr(Shape.Extrusion, plane, 0);
    // Points are row vectors, so the plane's matrix comes first and the walk's second.
    own = MatXMat(plane, Pen.matrix);
  }
  // The pen holds its matrix by reference, so own must outlive it.
  const ShapePen pen{Pen.drawing, own, Pen.color, Pen.lineType};
  const auto place = [&](const ShxPoint& q) {
    return TFPoint{at.X + q.X * c - q.Y * s, at.Y + q.X * s + q.Y * c, at.Z};
  };
  // The pen starts down at the shape's origin.
  TFPoint from = at;
  for (const ShxPoint& q : strokes) {
    const TFPoint to = place(q);
    // The bulge belongs to the stroke that ends at q, whereas a polyline vertex holds that of the
    // segment it starts.
    if (q.PenDown && !SamePlace(from, to) && !(q.Bulge != 0 && AddBulgeArc(pen, from, to, q.Bulge)))
      Line(pen, Through(from, own), Through(to, own));
    // Moves with the pen up draw nothing but still shift the start of the next stroke.
    from = to;
  }
  return true;
}

}  // namespace jv::dwg
