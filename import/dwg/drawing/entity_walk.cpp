#include "import/dwg/drawing/entity_walk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <string>
#include <system_error>
#include <thread>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/files/dxf_spaces.h"
#include "core/files/dxf_text_justification.h"
#include "core/model/element_constructors.h"
#include "core/model/finite_elements.h"
#include "core/model/note_text_metrics.h"
#include "geometry/base/block_placement.h"
#include "geometry/base/file_angles.h"
#include "import/dwg/drawing/walk_shapes.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/flat_entities.h"
#include "import/dwg/model/hatches.h"
#include "import/dwg/model/layout_walk.h"
#include "import/dwg/model/layouts.h"
#include "import/dwg/model/table_items.h"
#include "import/dwg/model/text_codepages.h"

namespace jv::dwg {

namespace {

using Walk = EntityWalk;

// The walk's scale for radii and heights: only a uniform one can be applied
// to a circle or a text.
double UniformScale(const TcdCADIterate& P) {
  const double x = std::fabs(P.XScale), y = std::fabs(P.YScale);
  if (x == 0 || y == 0) return 1;
  return std::fabs(x - y) <= 1e-9 * std::max(x, y) ? x : 1;
}

TFPoint Minus(const TFPoint& A, const TFPoint& B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }
TFPoint Plus(const TFPoint& A, const TFPoint& B) { return {A.X + B.X, A.Y + B.Y, A.Z + B.Z}; }

TFPoint OutOfPlane(const TcdDXFPenLine& E, TFPoint P) {
  if (IsExtruded(E.Extrusion)) DoExtrusion(P, E.Extrusion);
  return P;
}

// A 2-D polyline keeps its vertices in its own plane; a 3-D polyline and
// a mesh keep them in the world.
bool VerticesInPlane(const TcdDXFPolyline& P) {
  constexpr int32_t k3dPolyline = 8, kPolygonMesh = 16;
  return IsExtruded(P.Extrusion) && !(P.Flags & (k3dPolyline | kPolygonMesh | TcdDXFPolyline::kPolyFaceMesh));
}

// True when the matrix turns and scales its plane alike in every
// direction (mirrored or not): circles stay circles under it.
bool KeepsCircles(const TFMatrix4x3& M) {
  const double ax = M.M[0][0], ay = M.M[0][1], bx = M.M[1][0], by = M.M[1][1];
  const double a = std::hypot(ax, ay), b = std::hypot(bx, by);
  const double near = 1e-9 * std::max(a, b);
  return std::fabs(a - b) <= near && std::fabs(ax * bx + ay * by) <= near * std::max(a, b);
}

// The curve Centre + U cos t + V sin t of an entity's plane (t from Start
// to End, degrees) through the walk's matrix: an ellipse, or an elliptic
// arc, where the matrix stretches it.
void AddPlaneCurve(const ShapePen& Pen, const TcdDXFPenLine& E, const TFPoint& Centre, const TFPoint& U,
                   const TFPoint& V, double Start, double End, bool Full) {
  const TFPoint c = OutOfPlane(E, Centre);
  const TFPoint u = Minus(OutOfPlane(E, Plus(Centre, U)), c);
  const TFPoint v = Minus(OutOfPlane(E, Plus(Centre, V)), c);
  const double toRad = std::numbers::pi / 180;
  AddCurveThrough(Pen, c, u, v, Start * toRad, End * toRad, Full);
}

double Direction(const TFPoint& From, const TFPoint& To) {
  double a = std::atan2(To.Y - From.Y, To.X - From.X) * 180 / std::numbers::pi;
  if (a < 0) a += 360;
  return a;
}

void AddArc(Walk& w, TcdDXFArc& a, int ci, int lt) {
  const TFMatrix4x3& m = w.params.Matrix;
  const TFPoint pc = Through(a.Point1, m);
  const TFPoint ps = Through(a.GetStartingPoint(), m);
  const TFPoint pe = Through(a.GetEndingPoint(), m);
  const double r = a.Radius * UniformScale(w.params);
  // Turned with the insert, then into one turn as every reader takes arcs.
  const ArcAngles turn = ArcInOneTurn(a.StartAngle + w.params.Angle, a.EndAngle + w.params.Angle, 360);
  const double A = turn.start, B = turn.end;
  const double span = B - A;
  const double as = Direction(pc, ps), ae = Direction(pc, pe);
  const auto on = [&](double deg) {
    const double rad = deg * std::numbers::pi / 180;
    return std::array<double, 2>{pc.X + r * std::cos(rad), pc.Y + r * std::sin(rad)};
  };
  const auto apart = [](std::array<double, 2> p, std::array<double, 2> q) { return std::hypot(p[0] - q[0], p[1] - q[1]); };
  // A mirroring matrix turns the arc's direction round.
  const bool turned = apart(on(as), on(A)) >= 0.005 || apart(on(ae), on(B)) >= 0.005;
  const double start = turned ? as - span : as;
  const double toRad = std::numbers::pi / 180;
  jv::AddArcElement(w.target.drawing, ci, lt, 1, pc.X, pc.Y, r, start * toRad, (start + span) * toRad);
}

// The name a user knows the entity's kind by, as a DXF file writes it.
std::string KindOf(TcdDXFEntity* e) {
  if (As<TcdCADPolyPolygon>(e) || As<TcdFlatHatch>(e)) return "HATCH";
  if (As<TcdDXFImageEnt>(e)) return "IMAGE";
  if (As<TcdDXFMText>(e)) return "MTEXT";
  // A block written among the entities: its name is no kind.
  if (As<TcdDXFBlock>(e)) return "BLOCK";
  if (As<TcdDXFInsert>(e)) return As<TcdDXFDimension>(e) ? "DIMENSION" : "INSERT";
  std::string name = e->EntName();
  name = name.substr(0, name.find(' '));
  return name.empty() ? "?" : name;
}

// The class's answers, by the same class tests as As.
WalkedClass ClassOf(TcdDXFEntity* e) {
  using Shape = WalkedClass::Shape;
  WalkedClass k;
  if (As<TcdDXF3dFace>(e))
    k.shape = Shape::Face;
  else if (As<TcdDXFSolid>(e))
    k.shape = Shape::Solid;
  else if (As<TcdDXFShape>(e))
    k.shape = Shape::ShapeRef;
  else if (As<TcdDXFPoint>(e))
    k.shape = Shape::Point;
  else if (As<TcdDXFLine>(e))
    k.shape = Shape::Line;
  else if (As<TcdDXFEllipse>(e))
    k.shape = Shape::Ellipse;
  else if (As<TcdDXFArc>(e))
    k.shape = Shape::Arc;
  else if (As<TcdDXFCircle>(e))
    k.shape = Shape::Circle;
  else if (As<TcdDXFSpline>(e))
    k.shape = Shape::Spline;
  else if (As<TcdDXFPolyline>(e))
    k.shape = Shape::Polyline;
  else if (As<TcdDXFText>(e))
    k.shape = Shape::Text;
  else if (As<TcdCADHatch>(e))
    k.shape = Shape::Hatch;
  k.arc = As<TcdDXFArc>(e) != nullptr;
  k.ellipse = As<TcdDXFEllipse>(e) != nullptr;
  k.text = As<TcdDXFText>(e) != nullptr;
  k.shapeRef = As<TcdDXFShape>(e) != nullptr;
  k.hatch = As<TcdCADHatch>(e) != nullptr;
  k.penLine = As<TcdDXFPenLine>(e) != nullptr;
  const std::type_info& type = typeid(*e);
  k.alone = type == typeid(TcdDXFLine) || type == typeid(TcdDXFPoint) || type == typeid(TcdDXFSolid) ||
            type == typeid(TcdDXF3dFace) || type == typeid(TcdDXFCircle) || type == typeid(TcdDXFArc) ||
            type == typeid(TcdDXFEllipse) || type == typeid(TcdDXFText);
  // A table is drawn through its block, a viewport only looks at the
  // model, a text that gave nothing is blank and a line too short to draw.
  k.table = As<TcdDXFAcadTable>(e) != nullptr;
  k.nothingLost = k.table || As<TcdDXFViewport>(e) || k.text ||
                  (As<TcdDXFLine>(e) && !As<TcdDXFSolid>(e) && !As<TcdDXFPoint>(e));
  return k;
}

WalkedClass ClassIn(Walk& w, TcdDXFEntity* e) {
  const std::type_info* type = &typeid(*e);
  for (const auto& [known, k] : w.classes)
    if (known == type) return k;
  w.classes.emplace_back(type, ClassOf(e));
  return w.classes.back().second;
}

// The extrusion the entity's points are taken out of its plane by, if
// any: a line or a point has world ends, a 3-D polyline or a mesh world
// vertices, whatever it says.
const TFPoint* ExtrusionOf(const WalkedClass& k, TcdDXFEntity* e) {
  if (k.shape == WalkedClass::Shape::Line || k.shape == WalkedClass::Shape::Point) return nullptr;
  if (k.shape == WalkedClass::Shape::Polyline) {
    constexpr int32_t k3dPolyline = 8, kPolygonMesh = 16;
    const auto* p = static_cast<TcdDXFPolyline*>(e);
    if (p->Flags & (k3dPolyline | kPolygonMesh | TcdDXFPolyline::kPolyFaceMesh)) return nullptr;
  }
  if (k.penLine) return &static_cast<TcdDXFPenLine*>(e)->Extrusion;
  if (k.text) return &static_cast<TcdDXFText*>(e)->Extrusion;
  if (k.hatch) return &static_cast<TcdCADHatch*>(e)->Extrusion;
  return nullptr;
}

// An angle, parameter or size no file means (NaN, infinite, or absurdly
// large), or an extrusion no plane can be made of: the entity is damage
// and gives nothing, named with the kinds left out. A hatch's pattern
// lines count with it.
bool HoldsDamage(const WalkedClass& k, TcdDXFEntity* e) {
  if (const TFPoint* n = ExtrusionOf(k, e); n && !IsFileDirection(n->X, n->Y, n->Z)) return true;
  if (k.arc) {
    const auto* a = static_cast<TcdDXFArc*>(e);
    if (!IsFileAngle(a->StartAngle, 360) || !IsFileAngle(a->EndAngle, 360)) return true;
    if (k.ellipse && !IsFileScale(static_cast<TcdDXFEllipse*>(e)->Ratio)) return true;
  } else if (k.text) {
    const auto* t = static_cast<TcdDXFText*>(e);
    return !IsFileAngle(t->Rotation, 360) || !IsFileScale(t->Height);
  } else if (k.shapeRef) {
    const auto* s = static_cast<TcdDXFShape*>(e);
    return !IsFileAngle(s->Rotation, 360) || !IsFileScale(s->Size);
  } else if (k.hatch) {
    for (const auto& line : static_cast<TcdCADHatch*>(e)->PatternLines)
      if (line && !IsFileAngle(line->Angle, 360)) return true;
  }
  return false;
}

// The first n points as one chain of lines.
void AddChain(Walk& w, const std::vector<TFPoint>& points, size_t n, bool closed, int ci, int lt) {
  if (n < 2) return;
  std::vector<TFPoint> out;
  out.reserve(n);
  for (size_t k = 0; k < n; ++k) out.push_back(Through(points[k], w.params.Matrix));
  for (size_t k = 1; k < n; ++k)
    jv::AddFileLineElement(w.target.drawing, ci, lt, 1, out[k - 1].X, out[k - 1].Y, out[k].X, out[k].Y);
  if (closed) jv::AddFileLineElement(w.target.drawing, ci, lt, 1, out[n - 1].X, out[n - 1].Y, out[0].X, out[0].Y);
}

jv::DxfExportKind ExportKindOf(const Walk& w) {
  return w.converter ? w.converter->ExportKind : w.exportKind;
}

// The line type code of an entity: the program's own export by the names
// it wrote, another file by the class of its dash pattern.
int LineTypeOf(Walk& w, const WalkedClass& k, TcdDXFEntity* e) {
  if (ExportKindOf(w) == jv::DxfExportKind::Foreign) return EntStyle(e);
  if (!w.exportLineTypesFound) {
    w.exportLineTypesFound = true;
    for (const jv::DxfExportLineType& t : jv::kDxfExportLineTypes)
      if (const TcdLines* lines = w.converter->LinesByName(t.name)) w.exportLineTypes.emplace_back(lines, t.lineType);
  }
  const auto* pen = k.penLine ? static_cast<const TcdDXFPenLine*>(e) : nullptr;
  if (pen && !k.hatch)
    for (const auto& [lines, code] : w.exportLineTypes)
      if (pen->Lines == lines) return code;
  return EntStyle(e);
}

// The colour index of an entity's colour; entities repeat a few colours.
int ColourIndexOf(Walk& w, uint32_t colour) {
  if (!w.colourKnown || colour != w.lastColour) {
    w.lastColourIndex = RGBToColorIndex(colour, w.target.rules.AutoPenLine);
    w.lastColour = colour;
    w.colourKnown = true;
  }
  return w.lastColourIndex;
}

// Makes the drawing's layer of a model's layer current: the target is
// asked once per layer, by its name (layer 0 for none); false where it
// refused. `Key` tells the layers apart; `NameOf` gives the name.
template <class NameOf> bool OnLayer(Walk& w, const void* Key, NameOf&& nameOf) {
  jv::Drawing& d = w.target.drawing;
  auto [place, fresh] = w.chosenLayers.try_emplace(Key, -1);
  if (fresh) {
    const std::string& name = nameOf();
    bool shown;
    if (name.size() > kMaxKeptLayerNameBytes) {
      w.target.shortened = true;
      shown = w.target.selectLayer(ShortenedCp932(name, kMaxKeptLayerNameBytes));
    } else {
      shown = w.target.selectLayer(name);
    }
    if (shown) place->second = d.CurrentLayer;
  }
  if (place->second < 0) return false;
  d.CurrentLayer = static_cast<int16_t>(place->second);
  return true;
}

const std::string& LayerName(const TcdDXFLayer* Layer) {
  static const std::string kDefaultLayer = "0";
  return Layer ? Layer->Name : kDefaultLayer;
}

// The drawing's name of a model's layer. The file's layers are named
// first, in the order the file lists them, so that names that meet once
// their characters are replaced take their numbers alike on every road.
const std::string& DrawingLayerName(Walk& w, const TcdDXFLayer* Layer) {
  std::optional<jv::ImportedLayerNames>& names = w.target.layerNames;
  if (!names) {
    const TcdDXFConverter* c = w.converter;
    const bool utf8 = c && c->TextsFromUtf8;
    names.emplace(c && !utf8 ? c->GetCodePage() : 0, utf8);
    for (int i = 0; c && i < c->GetCount(csLayers); ++i)
      if (const auto* listed = As<TcdDXFLayer>(c->GetLayer(i))) names->Of(listed->Name, false);
  }
  return names->Of(LayerName(Layer));
}

// An entity's colour index and line type code.
struct EntityPen {
  int colour = 0;
  int lineType = 0;
};

EntityPen PenOf(Walk& w, const WalkedClass& k, TcdDXFEntity* e) {
  const jv::ModelSettings& rules = w.target.rules;
  int ci = ColourIndexOf(w, static_cast<uint32_t>(EntColor(e, w.params.Insert)));
  if (rules.BlackConvertCheck && ci == 0) ci = rules.AutoPenLine;
  if (rules.WhiteConvertCheck && ci == 7) ci = rules.AutoPenLine;
  return {ci, LineTypeOf(w, k, e)};
}

// The elements of an entity of class `k` with its pen; `OnLayer` makes its
// layer current, false leaves it out. Reads nothing of the model but the
// entity itself.
template <class OnLayerFn>
void ConvertShape(Walk& w, const WalkedClass& k, TcdDXFEntity* e, EntityPen entityPen, OnLayerFn&& onLayer) {
  using Shape = WalkedClass::Shape;
  jv::Drawing& d = w.target.drawing;
  TcdCADIterate& p = w.params;
  DoScale2D(p);
  const int ci = entityPen.colour, lt = entityPen.lineType;
  const TFMatrix4x3& m = p.Matrix;
  const ShapePen pen{d, m, ci, lt};
  const auto line = [&](const TFPoint& a, const TFPoint& b, int type, int width) {
    jv::AddFileLineElement(d, ci, type, width, a.X, a.Y, b.X, b.Y);
  };

  if (k.shape == Shape::Face) {
    const auto* f = static_cast<TcdDXF3dFace*>(e);
    // A face keeps its corners in outline order.
    const TFPoint c[4] = {Through(f->Point1, m), Through(f->Point2, m), Through(f->Point3, m), Through(f->Point4, m)};
    if (!onLayer()) return;
    const bool triangle = c[3].X == c[2].X && c[3].Y == c[2].Y;
    line(c[0], c[1], lt, 1);
    line(c[1], c[2], lt, 1);
    if (!triangle) line(c[2], c[3], lt, 1);
    line(triangle ? c[2] : c[3], c[0], lt, 1);
  } else if (k.shape == Shape::Solid) {
    const auto* s = static_cast<TcdDXFSolid*>(e);
    const TFPoint c[4] = {Through(s->Point1, m), Through(s->Point2, m), Through(s->Point3, m), Through(s->Point4, m)};
    if (!onLayer()) return;
    line(c[0], c[1], lt, 1);
    line(c[1], c[3], lt, 1);
    if (c[3].X == c[2].X && c[3].Y == c[2].Y) {
      line(c[3], c[0], lt, 1);
    } else {
      line(c[3], c[2], lt, 1);
      line(c[2], c[0], lt, 1);
    }
  } else if (k.shape == Shape::ShapeRef) {
    const auto* sh = static_cast<TcdDXFShape*>(e);
    if (sh->Font && onLayer()) AddShapeStrokes(pen, *sh);
  } else if (k.shape == Shape::Point) {
    const auto* pt = static_cast<TcdDXFPoint*>(e);
    if (!onLayer()) return;
    const TFPoint at = Through(pt->Point1, m);
    jv::AddPointElement(d, ci, at.X, at.Y);
  } else if (k.shape == Shape::Line) {
    const auto* l = static_cast<TcdDXFLine*>(e);
    if (!onLayer()) return;
    const int width = std::clamp(static_cast<int>(l->Thickness), 0, 3);
    const TFPoint a = Through(l->Point1, m), b = Through(l->Point2, m);
    // A line seen end-on is nothing in the plan; one too short to hold is
    // lost, and named.
    if (jv::IsRefusedFileLine(a.X, a.Y, b.X, b.Y) && (a.X != b.X || a.Y != b.Y))
      w.lost = true;
    else
      line(a, b, lt, width);
  } else if (k.shape == Shape::Ellipse) {
    auto* el = static_cast<TcdDXFEllipse*>(e);
    if (!onLayer()) return;
    // The centre and axis lie in the entity's plane once loaded.
    const TcdCurveParams cp = el->Params();
    const TFPoint& axis = el->MajorAxis;
    AddPlaneCurve(pen, *el, el->Point1, {axis.X, axis.Y, 0}, {-axis.Y * el->Ratio, axis.X * el->Ratio, 0}, cp.Start,
                  cp.End, cp.End - cp.Start >= 360 - 1e-9);
  } else if (k.shape == Shape::Arc) {
    auto* a = static_cast<TcdDXFArc*>(e);
    if (!onLayer()) return;
    // An insert scaled unequally in X and Y makes an arc elliptic.
    const TcdCurveParams cp = a->Params();
    if (KeepsCircles(m) && !IsExtruded(a->Extrusion))
      AddArc(w, *a, ci, lt);
    else
      AddPlaneCurve(pen, *a, a->Point1, {a->Radius, 0, 0}, {0, a->Radius, 0}, cp.Start, cp.End, false);
  } else if (k.shape == Shape::Circle) {
    auto* c = static_cast<TcdDXFCircle*>(e);
    if (!onLayer()) return;
    const TFPoint pc = Through(c->Point1, m);
    if (KeepsCircles(m) && !IsExtruded(c->Extrusion))
      jv::AddCircleElement(d, ci, lt, 1, pc.X, pc.Y, c->Radius * UniformScale(p));
    else
      AddPlaneCurve(pen, *c, c->Point1, {c->Radius, 0, 0}, {0, c->Radius, 0}, 0, 360, true);
  } else if (k.shape == Shape::Spline) {
    auto* sp = static_cast<TcdDXFSpline*>(e);
    // A spline or leader has no vertices: its drawn path is its curve, in
    // plan without the raised copy of a thickness.
    const size_t n = std::min(sp->PolyPoints.size(), sp->RaisedFrom());
    if (n >= 2 && onLayer()) AddChain(w, sp->PolyPoints, n, sp->GetClosed(), ci, lt);
  } else if (k.shape == Shape::Polyline) {
    auto* pl = static_cast<TcdDXFPolyline*>(e);
    if (pl->Vertexes.size() < 2 || !onLayer()) return;
    const size_t before = d.Elements.size();
    if (const MeshShown mesh = AddMeshEdges(pen, *pl); mesh != MeshShown::NoMesh) {
      // A mesh that gave nothing is named by the walk; one that gave part
      // of itself is named here.
      if (mesh == MeshShown::Damaged && d.Elements.size() != before) ++w.leftOut[KindOf(e)];
      return;
    }
    if (!VerticesInPlane(*pl)) {
      AddPolylineSegments(pen, *pl);
      return;
    }
    // Out of the polyline's plane first (a mirrored part lies in a plane
    // seen from below), then through the walk's matrix.
    TFMatrix4x3 plane;
    MatFromExtr(pl->Extrusion, plane, 0);
    const TFMatrix4x3 own = MatXMat(plane, m);
    AddPolylineSegments(ShapePen{d, own, ci, lt}, *pl);
  } else if (k.shape == Shape::Text) {
    auto* t = static_cast<TcdDXFText*>(e);
    std::string value = NoteValueOf(*t);
    if (value.size() > kMaxKeptTextBytes) {
      value = ShortenedCp932(value, kMaxKeptTextBytes);
      w.target.shortened = true;
    }
    DoScale2D(p);
    if (!onLayer()) return;
    // The text's direction and up, out of its own plane as its point is
    // (a text seen from below is mirrored), then through the walk's
    // matrix: the height follows the up (an insert scaled (1, -2) doubles
    // it), and a mirror makes the note run back from the far end with its
    // letters upright, covering what the mirrored text covers.
    const double r = t->Rotation * std::numbers::pi / 180;
    const TFPoint& s0 = t->NoteAnchor;
    TFPoint ownAlong{std::cos(r), std::sin(r), 0}, ownUp{-std::sin(r), std::cos(r), 0};
    if (IsExtruded(t->Extrusion)) {
      DoExtrusion(ownAlong, t->Extrusion);
      DoExtrusion(ownUp, t->Extrusion);
    }
    const TFPoint at = Through(s0, m);
    const TFPoint along = Minus(Through(Plus(s0, ownAlong), m), at);
    const TFPoint up = Minus(Through(Plus(s0, ownUp), m), at);
    const jv::PlacedText placed = jv::TextThrough({along.X, along.Y}, {up.X, up.Y});
    if (!placed.drawn) {
      // In a plane standing on edge to the plan the text flattens to a
      // line: left out and named, as a circle there is. The runs of a
      // multi-line text name it once a copy (its first run starts one).
      auto* owner = t->MTextChild ? As<TcdDXFMText>(w.params.Insert) : nullptr;
      if (owner && owner->Block && !owner->Block->Entities.empty() && owner->Block->Entities.front().get() == e)
        w.edgeOnOwner = nullptr;
      if (!owner)
        w.lost = true;
      else if (std::exchange(w.edgeOnOwner, owner) != owner)
        ++w.leftOut[KindOf(owner)];
      return;
    }
    // Justified where it stands, by its note's length there.
    jv::DxfTextRun run;
    run.height = t->Height;
    run.widthFactor = t->WidthFactor;
    run.before = t->NoteBefore;
    run.span = t->NoteSpan;
    run.room = t->NoteRoom;
    const jv::TextPlace note = jv::NoteOfDxfRun(run, NoteRuleOf(*t, ExportKindOf(w), value), {at.X, at.Y}, placed,
                                                jv::NoteTextLength(value));
    jv::AddTextElement(d, w.target.rules, ci, note.X, note.Y, placed.angle, note.Height, value, "", 0);
  } else if (k.shape == Shape::Hatch) {
    auto* h = static_cast<TcdCADHatch*>(e);
    // A pattern gives the lines the engine draws for it (their dashes
    // already cut); a solid or gradient fill gives nothing.
    const std::vector<TFPoint>& pieces = h->FillSegments;
    if (pieces.size() < 2 || !onLayer()) return;
    for (size_t k = 0; k + 1 < pieces.size(); k += 2) line(Through(pieces[k], m), Through(pieces[k + 1], m), 0, 1);
  }
}

void Convert(Walk& w, const WalkedClass& k, TcdDXFEntity* e, bool& layerRefused) {
  DoScale2D(w.params);
  const TcdDXFLayer* layer = EntLayer(e, w.params.Insert);
  ConvertShape(w, k, e, PenOf(w, k, e), [&] {
    if (!w.target.selectLayer ||
        OnLayer(w, layer, [&w, layer]() -> const std::string& { return DrawingLayerName(w, layer); }))
      return true;
    layerRefused = true;
    ++w.target.refusedByLayer;
    return false;
  });
}

// An entity whose arithmetic on finite but absurd numbers overflows (a
// spline through z = 1e308, an ellipse's axis of 1e308 turned, a bulge of
// 1e308) gives no element: it is damage, named with the kinds left out.
void OnEntity(void* data, TcdDXFEntity* e) {
  Walk& w = *static_cast<Walk*>(data);
  const WalkedClass k = ClassIn(w, e);
  if (HoldsDamage(k, e)) {
    ++w.leftOut[KindOf(e)];
    return;
  }
  const jv::StoreMark before = jv::MarkStores(w.target.drawing);
  bool layerRefused = false;
  w.lost = false;
  Convert(w, k, e, layerRefused);
  if (std::exchange(w.lost, false)) {
    ++w.leftOut[KindOf(e)];
    return;
  }
  // A table whose cells' block the file lacks gives nothing of them.
  const bool losesNothing = k.nothingLost && !(k.table && !static_cast<TcdDXFAcadTable*>(e)->TableInsert);
  if (!jv::KeepFiniteSince(w.target.drawing, before) ||
      (w.target.drawing.Elements.size() == before.elements && !layerRefused && !losesNothing))
    ++w.leftOut[KindOf(e)];
}

// The space a walk took: the file's entities of one paper-space value (0
// the model), or a layout kept as a block of its own.
struct TakenSpace {
  int32_t entities = 0;
  const TcdDXFLayout* layout = nullptr;
};

// The entities of the paper space a user would miss: those of the file's
// entities that lie on a sheet the walk did not take, and those of the
// layouts kept as blocks of their own but the one it took; a viewport
// shows the model, and is none.
size_t PaperSpaceEntities(TcdDXFConverter& Converter, const TakenSpace& Taken) {
  const auto drawn = [](TcdDXFEntity* e) { return e && !As<TcdDXFViewport>(e); };
  size_t count = 0;
  for (int i = 0; i < Converter.GetCount(csEntities); ++i)
    if (TcdDXFEntity* e = Converter.GetEntity(i);
        drawn(e) && e->GetPaperSpace() != 0 && e->GetPaperSpace() != Taken.entities)
      ++count;
  for (int i = 0; i < Converter.GetLayoutsCount(); ++i) {
    const TcdDXFLayout* layout = Converter.GetLayout(i);
    if (!layout || layout == Taken.layout || layout->Image || !layout->Block || layout->GetPaperSpace() == 0) continue;
    for (int k = 0; k < layout->Block->GetCount(); ++k)
      if (drawn(layout->Block->GetEntity(k))) ++count;
  }
  return count;
}

// Walks one more layout after the current one gave nothing; its left-out
// counts replace the current one's when it gives elements.
bool WalkOtherLayout(TcdDXFConverter& Converter, TcdDXFLayout& Layout, Walk& Current) {
  jv::Drawing& d = Current.target.drawing;
  const size_t before = d.Elements.size();
  TcdCADIterate params;
  Walk other{Current.target, params, {}, &Converter};
  Converter.Params = &params;
  Converter.CurrentPaperSpace = Layout.GetPaperSpace();
  Layout.Iterate(&Converter, &OnEntity, &other);
  if (d.Elements.size() == before) return false;
  Current.leftOut = std::move(other.leftOut);
  return true;
}

// What the walk of an entity on the second thread needs: the entity, and
// what the reading thread found of the model for it.
struct HandedEntity {
  std::unique_ptr<TcdDXFEntity> entity;
  WalkedClass k;
  EntityPen pen;
  jv::DxfExportKind exportKind = jv::DxfExportKind::Foreign;
  const void* layer = nullptr;  // told apart only, never read
  bool named = false;           // the first of its layer: `layerName` holds the name
  std::string layerName;
};

// Marks that the walk of the model would hand `Entity` itself to its proc.
struct WouldWalk {
  const TcdDXFEntity* entity = nullptr;
  bool handed = false;
};

void MarkWalked(void* data, TcdDXFEntity* e) {
  auto& m = *static_cast<WouldWalk*>(data);
  m.handed = m.handed || e == m.entity;
}

}  // namespace

// The walk of plain top-level entities on a second thread while the file
// is read on: the reading thread hands them over in batches, through a
// bounded queue, with what they need of the model found beforehand; the
// second thread reads nothing of the model, so the model may change (and
// go, when the read fails) meanwhile. The reading thread walks every other
// entity itself, once the second one has walked all it was given: the
// drawing takes the elements in the order of the file.
class HandedWalk {
 public:
  HandedWalk(ImportTarget& Target) : own_{Target.drawing, Target.rules, Target.selectLayer} {
    params_.Matrix = IdentityMat();
    batch_.reserve(kBatch);
  }
  HandedWalk(const HandedWalk&) = delete;
  HandedWalk& operator=(const HandedWalk&) = delete;
  ~HandedWalk() { Stop(); }

  // False when no thread could be had: the reading thread walks alone.
  bool Start() {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }

  // Whether the layer was named to the second thread before.
  bool Named(const void* Layer) { return !named_.insert(Layer).second; }

  // Takes the entity; a failure of the walk on the second thread comes
  // out here, as it would have from the walk of the entity where it came.
  void Hand(HandedEntity&& Entity, Walk& Reading) {
    batch_.push_back(std::move(Entity));
    if (batch_.size() >= kBatch) Flush(Reading);
  }

  // Waits until all handed over is walked; after this the reading thread
  // may walk into the drawing itself.
  void Drain(Walk& Reading) {
    Flush(Reading);
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || failure_; });
    TakeLeftOut(Reading, lock);
    if (failure_) Rethrow();
  }

  // Drains, and gives what the second thread's walk counted to `Target`.
  void End(Walk& Reading) {
    Drain(Reading);
    Stop();
    Reading.target.shortened = Reading.target.shortened || own_.shortened;
    Reading.target.refusedByLayer += own_.refusedByLayer;
  }

  // After a failed read: walks what was handed over, names nothing (the
  // model may be gone) and gives the walk's own failure where the read
  // did not fail by it.
  std::exception_ptr EndAfterFailure() noexcept {
    try {
      if (!batch_.empty()) {
        std::unique_lock lock(mutex_);
        queue_.push_back(std::move(batch_));
        work_.notify_one();
      }
      {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return (queue_.empty() && !busy_) || failure_; });
      }
    } catch (...) {
      // Locks do not fail here; the thread ends below either way.
    }
    Stop();
    leftOut_.clear();
    return told_ ? nullptr : failure_;
  }

 private:
  static constexpr size_t kBatch = 64;
  static constexpr size_t kMostBatches = 16;  // so many entities wait at most

  void Flush(Walk& Reading) {
    if (batch_.empty()) return;
    std::unique_lock lock(mutex_);
    space_.wait(lock, [this] { return queue_.size() < kMostBatches || failure_; });
    TakeLeftOut(Reading, lock);
    if (failure_) Rethrow();
    queue_.push_back(std::move(batch_));
    lock.unlock();
    work_.notify_one();
    batch_ = std::vector<HandedEntity>();
    batch_.reserve(kBatch);
  }

  // The entities that gave nothing, named on the reading thread (their
  // names are in the file's text, which the second thread does not read).
  void TakeLeftOut(Walk& Reading, std::unique_lock<std::mutex>& lock) {
    if (leftOut_.empty()) return;
    std::vector<std::unique_ptr<TcdDXFEntity>> given = std::move(leftOut_);
    leftOut_.clear();
    lock.unlock();
    for (const auto& e : given) ++Reading.leftOut[KindOf(e.get())];
    given.clear();
    lock.lock();
  }

  // On the reading thread, which takes the failure on as the read's own.
  [[noreturn]] void Rethrow() {
    told_ = true;
    std::rethrow_exception(failure_);
  }

  void Stop() noexcept {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    work_.notify_one();
    thread_.join();
  }

  void Run() {
    for (;;) {
      std::vector<HandedEntity> batch;
      {
        std::unique_lock lock(mutex_);
        work_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (stopping_) return;
        batch = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
      }
      space_.notify_one();
      std::vector<std::unique_ptr<TcdDXFEntity>> leftOut;
      std::exception_ptr failure;
      try {
        for (HandedEntity& h : batch)
          if (!WalkOne(h)) leftOut.push_back(std::move(h.entity));
        batch.clear();  // the entities are freed here
      } catch (...) {
        failure = std::current_exception();
      }
      {
        std::lock_guard lock(mutex_);
        busy_ = false;
        if (failure) failure_ = failure;
        for (auto& e : leftOut) leftOut_.push_back(std::move(e));
      }
      idle_.notify_all();
      space_.notify_one();
      if (failure) return;
    }
  }

  // False when the entity gave no element and lost something.
  bool WalkOne(HandedEntity& h) {
    // As each walk of a top-level entity begins.
    params_.Insert = nullptr;
    params_.Color = clByLayer;
    params_.XScale = params_.YScale = 0;
    walk_.exportKind = h.exportKind;
    jv::Drawing& d = own_.drawing;
    const jv::StoreMark before = jv::MarkStores(d);
    bool layerRefused = false;
    ConvertShape(walk_, h.k, h.entity.get(), h.pen, [&] {
      if (!own_.selectLayer ||
          OnLayer(walk_, h.layer, [&h]() -> const std::string& { return h.layerName; }))
        return true;
      layerRefused = true;
      ++own_.refusedByLayer;
      return false;
    });
    const bool lost = std::exchange(walk_.lost, false);
    if (!jv::KeepFiniteSince(d, before) || lost) return false;
    return d.Elements.size() != before.elements || layerRefused || h.k.nothingLost;
  }

  // The second thread's own: its walk and the counts it makes.
  ImportTarget own_;
  TcdCADIterate params_;
  EntityWalk walk_{own_, params_};
  // The reading thread's own.
  std::vector<HandedEntity> batch_;
  std::unordered_set<const void*> named_;
  // Shared, under the mutex.
  std::mutex mutex_;
  std::condition_variable work_, space_, idle_;
  std::deque<std::vector<HandedEntity>> queue_;
  std::vector<std::unique_ptr<TcdDXFEntity>> leftOut_;
  std::exception_ptr failure_;
  bool busy_ = false;
  bool stopping_ = false;
  bool told_ = false;  // the reading thread took the failure on
  std::thread thread_;
};

ImportWalk::ImportWalk(TcdDXFConverter& Converter, ImportTarget& Target)
    : converter_(Converter), walk_{Target, params_, {}, &Converter}, before_(Target.drawing.Elements.size()) {
  params_.Matrix = IdentityMat();
  Converter.ExpandInserts = 1;
  Converter.ImportMode = TcdImportMode::imImport;
  Converter.ModelStream = [this](std::unique_ptr<TcdDXFEntity>& e) { Stream(e); };
}

ImportWalk::~ImportWalk() = default;

void ImportWalk::Stream(std::unique_ptr<TcdDXFEntity>& owned) {
  TcdDXFEntity* e = owned.get();
  const WalkedClass k = ClassIn(walk_, e);
  if (k.alone && !handedOff_ && !HoldsDamage(k, e) && !(k.shape == WalkedClass::Shape::Text &&
                                                         static_cast<TcdDXFText*>(e)->MText)) {
    if (!handed_) {
      handed_ = std::make_unique<HandedWalk>(walk_.target);
      if (!handed_->Start()) {
        handed_.reset();
        handedOff_ = true;
      }
    }
    if (handed_) {
      // The walk of the model as it would go, with no proc: the converter
      // counts and sets up as for the walk here.
      WouldWalk would{e};
      converter_.IterateEntity(e, &MarkWalked, &would, params_);
      if (!would.handed) return;
      HandedEntity h{nullptr, k, PenOf(walk_, k, e), converter_.ExportKind, nullptr, false, std::string()};
      const TcdDXFLayer* layer = EntLayer(e, params_.Insert);
      h.layer = layer;
      if (!handed_->Named(layer)) {
        h.named = true;
        // Named only where the drawing keeps the file's layers.
        if (walk_.target.selectLayer) h.layerName = DrawingLayerName(walk_, layer);
      }
      h.entity = std::move(owned);
      handed_->Hand(std::move(h), walk_);
      return;
    }
  }
  if (handed_) handed_->Drain(walk_);
  converter_.IterateEntity(e, &OnEntity, &walk_, params_);
}

std::exception_ptr ImportWalk::EndAfterFailure() noexcept {
  if (!handed_) return nullptr;
  std::exception_ptr failure = handed_->EndAfterFailure();
  handed_.reset();
  return failure;
}

void ImportWalk::Finish() {
  TcdDXFConverter& converter = converter_;
  ImportTarget& target = walk_.target;
  converter.ModelStream = nullptr;
  if (handed_) {
    handed_->End(walk_);
    handed_.reset();
  }
  // What the read kept, counted with what it handed over.
  converter.Iterate(&OnEntity, &walk_, params_);
  converter.EndEntityWalks();
  // A drawing kept wholly on a paper sheet (or wholly in the model while a
  // sheet is current) gives the space that holds something.
  const int32_t current = converter.CurrentPaperSpace;
  TakenSpace taken{current, nullptr};
  if (target.drawing.Elements.size() == before_) {
    TcdCADIterate* const savedParams = converter.Params;
    for (int i = 0; i < converter.GetLayoutsCount(); ++i) {
      TcdDXFLayout* layout = converter.GetLayout(i);
      if (!layout || layout->Image || layout->GetPaperSpace() == current) continue;
      if (jv::TakesPaperSpace(false, WalkOtherLayout(converter, *layout, walk_))) {
        // A layout of its own block gives that block alone.
        taken = {layout->Block ? 0 : layout->GetPaperSpace(), layout};
        break;
      }
    }
    converter.CurrentPaperSpace = current;
    converter.Params = savedParams;
  }
  // What the layouts not taken hold is said, whichever space was taken.
  target.paperSpaceLeftOut = PaperSpaceEntities(converter, taken);
  target.leftOut = std::move(walk_.leftOut);
  for (const auto& [kind, count] : converter.UnreadKinds) target.leftOut[kind] += count;
}

void WalkIntoDrawing(TcdDXFConverter& Converter, ImportTarget& Target) {
  ImportWalk walk(Converter, Target);
  walk.Finish();
}

}  // namespace jv::dwg
