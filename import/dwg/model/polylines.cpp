// Polylines and meshes: vertices to points, bulges to arc points, dash
// pieces, the raised copy of a Z thickness and the box.
#include <cmath>
#include <numbers>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

namespace {

constexpr uint8_t kFaceRecord = TcdDXFVertex::kPolyFaceRecord;

void Append(std::vector<TFPoint>& To, const std::vector<TFPoint>& From) {
  To.insert(To.end(), From.begin(), From.end());
}

// In [0, 2*pi).
double AngleOf(double dy, double dx) {
  double a = std::atan2(dy, dx);
  if (a < 0) a += 2 * std::numbers::pi;
  return a;
}

}  // namespace

int TcdDXFPolyline::GetCount() const {
  if (!Converter || Converter->WholePolylines) return static_cast<int>(Vertexes.size());
  return SegmentEntities ? static_cast<int>(SegmentEntities->size()) : 0;
}

TcdDXFEntity* TcdDXFPolyline::GetEntity(int Index) const {
  if (Index < 0 || Index >= GetCount()) return nullptr;
  if (!Converter || Converter->WholePolylines) return Vertexes[Index].get();
  return (*SegmentEntities)[Index].get();
}

TcdDXFVertex* TcdDXFPolyline::GetVertex(int Index) const {
  return static_cast<TcdDXFVertex*>(Vertexes[Index].get());
}

bool TcdDXFPolyline::GetIsPolygonMesh() const {
  // Before the first load there are no points to compare with.
  return MCount > 1 && NCount > 1 &&
         (PolyPoints.empty() || static_cast<size_t>(MCount) * NCount == PolyPoints.size());
}

// Flags must equal kPolyFaceMesh exactly; one more bit makes this false. A face record adds four
// indices, so a single record already passes the size test.
bool TcdDXFPolyline::GetIsPolyFaceMesh() const {
  return PolyFaceIndexList && Flags == kPolyFaceMesh &&
         ((MCount > 1 && NCount > 0) || PolyFaceIndexList->size() > 1);
}

bool TcdDXFPolyline::GetBoxPoints(bool AllCorners, TcdCADPointProc Proc, void* Data) {
  if (AllCorners && Box.Right >= Box.Left && DottedList) {
    std::vector<TFPoint> scratch;
    const std::vector<TFPoint>& list = DottedList == &PolyPoints ? CurvePoints(scratch) : *DottedList;
    if (list.size() < 9) {
      if (Proc)
        for (const TFPoint& p : list) Proc(Data, p);
      return true;
    }
  }
  return TcdDXFEntity::GetBoxPoints(AllCorners, Proc, Data);
}

void TcdDXFPolyline::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFPenLine::AssignEntity(Source);
  auto* src = As<TcdDXFPolyline>(Source);
  // Vertexes is cleared next, so copying from itself would lose the vertices. The point lists are
  // not copied: Loaded builds them anew.
  if (!src || src == this) return;
  Vertexes.clear();
  for (const auto& v : src->Vertexes) {
    auto copy = std::make_unique<TcdDXFVertex>();
    copy->AssignEntity(v.get());
    Vertexes.push_back(std::move(copy));
  }
  Flags = src->Flags;
  MCount = src->MCount;
  NCount = src->NCount;
  StartWidth = src->StartWidth;
  EndWidth = src->EndWidth;
  ConstantWidth = src->ConstantWidth;
}

// A count of 0 or less gives way to the default, because ApplyBulgeByPoint divides by it.
int TcdDXFPolyline::PartsInCircle() const {
  const int n = Converter ? Converter->NumberOfPartsInCircle : 0;
  return n > 0 ? n : TcdDXFConverter::kDefaultPartsInCircle;
}

std::vector<TFPoint>& TcdDXFPolyline::OwnDotted() {
  OwnDottedList.clear();
  DottedList = &OwnDottedList;
  return OwnDottedList;
}

// The order matters: SetLines comes before DoVertexes asks Lines whether to cut dashes,
// CreateDottedList settles which list DottedList points to before DoZThick doubles it, and the box
// comes last.
void TcdDXFPolyline::Loaded(TcdDXFConverter* Converter) {
  this->Converter = Converter;
  Box = BadRect();
  if (!Layer && Converter) Layer = Converter->LayerByName("0");
  SetLines();
  // The flags stay as read, thickness or not: every reader of the polyline
  // takes its closing side from them.
  ScaleLines(Converter);
  ReloadPolyPoints();
  CreateDottedList();
  DoZThick();
  ApplyBox();
}

void TcdDXFPolyline::ReloadPolyPoints() {
  PolyPoints.clear();
  DottedList = nullptr;
  OwnDottedList.clear();
  PolyFaceIndexList.reset();
  SegmentEntities.reset();
  if (Vertexes.empty()) return;
  if (const char* end = Vertexes.back()->GetSrcEnd()) SrcEnd = end;
  DoVertexes();
  DoArrows();
}

// A full MCount by NCount grid gives its points as they stand; any other list is walked one side
// at a time, from each vertex to the next. In both, frame control vertices are skipped and face
// records give indices instead of points.
void TcdDXFPolyline::DoVertexes() {
  auto face = [&](const TcdDXFVertex* v) {
    if (!PolyFaceIndexList) PolyFaceIndexList = std::make_unique<std::vector<int32_t>>();
    for (int32_t i : {v->GetPolyFaceIndex1(), v->GetPolyFaceIndex2(), v->GetPolyFaceIndex3(),
                      v->GetPolyFaceIndex4()})
      PolyFaceIndexList->push_back(i);
  };
  const size_t count = Vertexes.size();
  // As size_t, -1 times -1 is 1 and would match a single vertex, hence the sign tests.
  if (static_cast<size_t>(MCount) * static_cast<size_t>(NCount) == count && MCount >= 0 && NCount >= 0) {
    for (size_t i = 0; i < count; ++i) {
      const TcdDXFVertex* v = GetVertex(static_cast<int>(i));
      if (v->Flags & TcdDXFVertex::kSplineFrameControl) continue;
      if (v->Flags == kFaceRecord)
        face(v);
      else
        PolyPoints.push_back(v->Point);
    }
    return;
  }
  const int n = PartsInCircle();
  std::vector<TFPoint>& dotted = OwnDotted();
  std::vector<TFPoint> dashes, arc;
  const bool dashed = !Lines->IsSolid();
  const bool closed = GetClosed() || GetIsMeshNClosed();
  const bool import = Converter && Converter->ImportMode == TcdImportMode::imImport;
  for (size_t i = 0; i < count; ++i) {
    const TcdDXFVertex* v = GetVertex(static_cast<int>(i));
    if (v->Flags & TcdDXFVertex::kSplineFrameControl) continue;
    if (v->Flags == kFaceRecord) {
      face(v);
      continue;
    }
    const TFPoint p = v->Point;
    const double b = v->Bulge;
    size_t next = i + 1;
    // The last vertex starts a side only if the polyline is closed: four vertices give four sides
    // closed, three open.
    if (next == count) {
      if (!closed) {
        PolyPoints.push_back(Ext(p));
        continue;
      }
      next = 0;
    }
    const TFPoint q = GetVertex(static_cast<int>(next))->Point;
    // Two equal points make no side, as neither a bulge nor a dash has a direction there; the
    // point itself is kept.
    if (!PointsDiffer(p, q)) {
      PolyPoints.push_back(Ext(p));
      continue;
    }
    if (b != 0) {
      // The arc is computed before Ext, which then converts its points. It ends on q, which the
      // next vertex adds again; such repeats add nothing in GetArea.
      ApplyBulgeByPoint(p, q, n, arc, b);
      for (TFPoint& a : arc) a = Ext(a);
      if (dashed) {
        dashes.clear();
        Lines->Curve(arc, dashes, false);
        Append(dotted, dashes);
      }
      Append(PolyPoints, arc);
    } else {
      // In import mode a straight side also becomes an entity, built from p and q before Ext.
      // OnCreate gets it before anything is assigned.
      if (import) {
        auto line = std::make_unique<TcdDXFLine>();
        if (Converter->OnCreate) Converter->OnCreate.Code(Converter->OnCreate.Data, line.get());
        line->AssignEntity(this);
        line->SetVisibility(GetVisibility());
        line->SetPaperSpace(PaperSpace);
        line->Point1 = p;
        line->Point2 = q;
        line->Loaded(Converter);
        AddSegment(std::move(line));
      }
      PolyPoints.push_back(Ext(p));
      if (dashed) {
        dashes.clear();
        Lines->Line(Ext(p), Ext(q), dashes);
        Append(dotted, dashes);
      }
    }
  }
}

void TcdDXFPolyline::AddSegment(std::unique_ptr<TcdDXFEntity> Segment) {
  if (!SegmentEntities) SegmentEntities = std::make_unique<std::vector<std::unique_ptr<TcdDXFEntity>>>();
  SegmentEntities->push_back(std::move(Segment));
}

// B is the tangent of a quarter of the arc's angle and must not be 0. The centre lies on the
// chord's perpendicular bisector, u half-chords from its middle. From (0,0) to (2,0) with B = 0.5,
// u is 0.75 and the centre (1, 0.75); with B = 1, u is 0 and the arc is a half circle about the
// chord's middle.
TFPoint BulgeCentre(const TFPoint& P1, const TFPoint& P2, double B) {
  const double mx = (P1.X + P2.X) / 2, my = (P1.Y + P2.Y) / 2;
  const double hx = P1.X - mx, hy = P1.Y - my;
  const double u = (1 - B * B) / 2 / B;
  return {mx + hy * u, my - hx * u, P1.Z};
}

// Fills List with P1, N computed points and P2, so both ends are exact. For the chord (0,0) to
// (2,0) with B = 0.5 the arc's middle is (1, -0.5), which gives r = 1.25.
void TcdDXFPolyline::ApplyBulgeByPoint(const TFPoint& P1, const TFPoint& P2, int N,
                                       std::vector<TFPoint>& List, double B) {
  const double mx = (P1.X + P2.X) / 2, my = (P1.Y + P2.Y) / 2;
  const TFPoint k = BulgeCentre(P1, P2, B);
  const double kx = k.X, ky = k.Y;
  // The point of the arc above the chord's middle gives the radius.
  const double r = std::hypot(mx - B * (P1.Y - my) - kx, my + B * (P1.X - mx) - ky);
  double a = AngleOf(P1.Y - ky, P1.X - kx);
  double e = AngleOf(P2.Y - ky, P2.X - kx);
  // A positive bulge runs counterclockwise, so a must lie below e; a negative one runs clockwise,
  // with a above e. From (0,0) to (2,0) with B = 1, a is pi and e is 0: a becomes -pi, and the arc
  // passes (1, -1) rather than (1, 1).
  if (B > 0 && a > e) a -= 2 * std::numbers::pi;
  if (B < 0 && a < e) e -= 2 * std::numbers::pi;
  if (Converter && Converter->ImportMode == TcdImportMode::imImport) {
    auto seg = std::make_unique<TcdDXFArc>();
    if (Converter->OnCreate) Converter->OnCreate.Code(Converter->OnCreate.Data, seg.get());
    // The pen and line type only: the segment needs none of the vertices.
    seg->TcdDXFPenLine::AssignEntity(this);
    seg->SetVisibility(GetVisibility());
    seg->SetPaperSpace(PaperSpace);
    seg->Layer = Layer;
    seg->Point1 = {kx, ky, P1.Z};
    seg->Radius = r;
    seg->StartAngle = Degree(e);
    seg->EndAngle = Degree(a);
    // After a counterclockwise bulge e is the larger angle; the swap makes StartAngle the smaller
    // one for both directions.
    if (seg->StartAngle > seg->EndAngle) std::swap(seg->StartAngle, seg->EndAngle);
    seg->Loaded(Converter);
    AddSegment(std::move(seg));
  }
  List.clear();
  List.push_back(P1);
  // The step is negative for a counterclockwise arc, so subtracting it raises t; after N steps t
  // reaches e.
  const double step = (a - e) / N;
  const double dz = (P2.Z - P1.Z) / 15;
  double t = a, z = P1.Z;
  for (int k = 0; k < N; ++k) {
    t -= step;
    List.push_back({r * std::cos(t) + kx, r * std::sin(t) + ky, z});
    z += dz;
  }
  List.push_back(P2);
}

// For solid lines and meshes DottedList is PolyPoints itself, not a copy; otherwise it stays as
// DoVertexes left it.
void TcdDXFPolyline::CreateDottedList() {
  if (Lines->IsSolid() || GetIsPolygonMesh()) {
    OwnDottedList.clear();
    DottedList = &PolyPoints;
  }
}

// Appends a copy of every point, shifted by the thickness: four points become eight, and
// raised_from_ is 4, the index of the first shifted one.
void TcdDXFPolyline::DoZThick() {
  raised_from_ = kNotRaised;
  if (ZThick == 0 || GetIsPolygonMesh()) return;
  raised_from_ = PolyPoints.size();
  TFPoint offset{0, 0, ZThick};
  offset = Ext(offset);
  auto raise = [&](std::vector<TFPoint>& list) {
    const size_t n = list.size();
    list.reserve(2 * n);
    for (size_t i = 0; i < n; ++i) {
      const TFPoint& p = list[i];
      list.push_back({p.X + offset.X, p.Y + offset.Y, p.Z + offset.Z});
    }
  };
  if (DottedList) raise(*DottedList);
  // If both are one list it is raised already, and a second pass would double it again.
  if (DottedList != &PolyPoints) raise(PolyPoints);
}

void TcdDXFPolyline::DoExtrusions() {
  if (!IsExtruded(Extrusion)) return;
  for (TFPoint& p : PolyPoints) DoExtrusion(p, Extrusion);
}

void TcdDXFPolyline::ApplyBox(const TFPoint* Points, size_t Count) {
  Box = BadRect();
  for (size_t i = 0; i < Count; ++i) ExpandFRect(Box, Points[i]);
  AddThickness(Box);
  // A wide line reaches half its width past its points: width 4 adds 2 on each side.
  if (ConstantWidth != 0) {
    const double h = ConstantWidth / 2.0;
    Box.Left -= h;
    Box.Bottom -= h;
    Box.Right += h;
    Box.Top += h;
  }
}

// Sums trapezoids between the sides and the Y axis, with the side from last point to first
// included, so an open polyline is measured as if closed. The sign follows the direction, hence
// fabs. A 2 by 1 rectangle at the origin sums to 4, area 2.
double TcdDXFPolyline::GetArea() const {
  const size_t n = PolyPoints.size();
  if (n <= 2) return 0;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const TFPoint& p = PolyPoints[i];
    const TFPoint& q = PolyPoints[i == 0 ? n - 1 : i - 1];
    sum += (p.X + q.X) * (p.Y - q.Y);
  }
  return std::fabs(sum) / 2;
}

// Visits import segments only: with WholePolylines or no converter it visits nothing, though
// GetCount then reports the vertices.
void TcdDXFPolyline::Iterate(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  if (!Converter || Converter->WholePolylines || !SegmentEntities) return;
  for (const auto& s : *SegmentEntities) s->Invoke(Converter, Proc, Data);
}

}  // namespace jv::dwg
