// The walk's shapes that need more than a point or two: curves taken
// through the walk's matrix, polyline bulges and mesh edges.
#pragma once

#include <vector>

#include "core/model/drawing.h"
#include "import/dwg/model/geometry.h"

namespace jv::dwg {

class TcdDXFPolyline;
class TcdDXFShape;

struct ShapePen {
  jv::Drawing& drawing;
  const TFMatrix4x3& matrix;
  int color = 0;
  int lineType = 0;
};

TFPoint Through(const TFPoint& P, const TFMatrix4x3& M);

// The curve Centre + U cos t + V sin t for t from T0 to T1 (radians,
// T1 > T0; Full for the whole curve), taken through the matrix: a circle
// or arc when its image is round, else an ellipse. False when the image
// is flat and nothing was made.
bool AddCurveThrough(const ShapePen& Pen, const TFPoint& Centre, const TFPoint& U, const TFPoint& V, double T0,
                     double T1, bool Full);

// The arc of a polyline segment from P to Q with bulge B (tan of a quarter
// of its angle, positive counter-clockwise).
bool AddBulgeArc(const ShapePen& Pen, const TFPoint& P, const TFPoint& Q, double B);

// A plain polyline: its straight segments as lines, its bulged ones as arcs.
void AddPolylineSegments(const ShapePen& Pen, const TcdDXFPolyline& Poly);

// A polyface or polygon mesh: the visible edges of its faces, each once.
// NoMesh for a plain polyline (nothing drawn); Damaged when a part that
// names vertices the mesh lacks, or the whole of a polygon mesh whose
// counts do not make its vertices, was left out.
enum class MeshShown { NoMesh, Whole, Damaged };
MeshShown AddMeshEdges(const ShapePen& Pen, const TcdDXFPolyline& Poly);

// A shape through its shape file: its strokes as lines, its arcs as arcs.
// False when the file lacks the shape.
bool AddShapeStrokes(const ShapePen& Pen, const TcdDXFShape& Shape);

}  // namespace jv::dwg
