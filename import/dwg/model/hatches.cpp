// Loops of filled areas and the fill lines of hatches.
#include "import/dwg/model/hatches.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "import/dwg/model/converter.h"

namespace jv::dwg {

namespace {

// Edge ends nearer than this join.
constexpr double kJoinDistance = 0.0005;

double Dist(const TF2DPoint& A, const TF2DPoint& B) { return std::hypot(A.X - B.X, A.Y - B.Y); }

std::unique_ptr<Tcd2DCurve> CopyOf(const Tcd2DCurve& Edge) {
  std::unique_ptr<Tcd2DCurve> c = Edge.Create();
  c->Assign(Edge);
  return c;
}

// The edge among Edges[From..] whose start or end lies nearest to P, within
// the join distance; the next edge is tried first since files mostly list
// edges in order.
size_t NearestEdge(const std::vector<std::unique_ptr<Tcd2DCurve>>& Edges, size_t From, const TF2DPoint& P) {
  const auto gap = [&](size_t i) {
    return std::min(Dist(Edges[i]->GetStartPoint(), P), Dist(Edges[i]->GetEndPoint(), P));
  };
  // A next edge that touches P within 1e-12 is taken at once, without measuring the others.
  if (From < Edges.size() && gap(From) < 1e-12) return From;
  size_t best = Edges.size();
  // Starting from the join distance lets one strict comparison serve as limit and as minimum: a
  // gap of exactly 0.0005 does not join, and on a tie the earlier edge stays. No match returns
  // Edges.size().
  double best_gap = kJoinDistance;
  for (size_t i = From; i < Edges.size(); ++i)
    if (const double g = gap(i); g < best_gap) {
      best_gap = g;
      best = i;
    }
  return best;
}

// The end of Edge away from P.
TF2DPoint FarEnd(const Tcd2DCurve& Edge, const TF2DPoint& P) {
  return Dist(Edge.GetStartPoint(), P) < Dist(Edge.GetEndPoint(), P) ? Edge.GetEndPoint() : Edge.GetStartPoint();
}

}  // namespace

void ParseLinesHatch(const std::vector<TcdHatchEdge>& Edges, const TF2DPoint& Base, const TF2DPoint& Direction,
                     std::vector<double>& Out) {
  Out.clear();
  const TF2DPoint n{-Direction.Y, Direction.X};
  for (const TcdHatchEdge& e : Edges) {
    // Signed distances of the two ends from the line. For an edge from (4,0) to (4,4), Base (0,1)
    // and Direction (1,0), sa is -1 and sb is 3; f becomes 0.25, the crossing (4,1) and the
    // distance put out 4.
    const double sa = (e.A.X - Base.X) * n.X + (e.A.Y - Base.Y) * n.Y;
    const double sb = (e.B.X - Base.X) * n.X + (e.B.Y - Base.Y) * n.Y;
    // Half-open: an end on the line counts with the side above it.
    if ((sa > 0) == (sb > 0)) continue;
    // An end on the line is taken as it stands, so that the two edges of a
    // vertex give the same crossing.
    const double f = sa / (sa - sb);
    const TF2DPoint x = sa == 0   ? e.A
                        : sb == 0 ? e.B
                                  : TF2DPoint{e.A.X + (e.B.X - e.A.X) * f, e.A.Y + (e.B.Y - e.A.Y) * f};
    Out.push_back((x.X - Base.X) * Direction.X + (x.Y - Base.Y) * Direction.Y);
  }
  std::sort(Out.begin(), Out.end());
  // Two edges meeting at a vertex on the line from the same side cross
  // there twice: neither counts.
  size_t kept = 0;
  for (size_t i = 0; i < Out.size(); ++i) {
    // Exact equality is enough because such edges take the shared vertex unchanged. Values go in
    // pairs, so parity holds: 1, 3, 3, 5 becomes 1, 5, and three equal values leave one.
    if (i + 1 < Out.size() && Out[i + 1] == Out[i]) {
      ++i;
      continue;
    }
    Out[kept++] = Out[i];
  }
  Out.resize(kept);
}

// --- point loops ---

void TcdCADPolyPolygon::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFObjectEntity::AssignEntity(Source);
  if (auto* s = As<TcdCADPolyPolygon>(Source); s && s != this) {
    Color = s->Color;
    Boundaries = s->Boundaries;
  }
}

void TcdCADPolyPolygon::CloseBoundary() {
  for (Loop& l : Boundaries)
    if (l.size() == 2 && std::fabs(l[0].X - l[1].X) > 1e-6 && std::fabs(l[0].Y - l[1].Y) > 1e-6)
      l.push_back(l[0]);
}

// The order matters: the loops must exist before the box, and the box before ParseLines, which
// takes its range of lines from it. The box is moved out of the hatch's plane only after the fill
// is made in that plane.
void TcdCADPolyPolygon::Loaded(TcdDXFConverter* Converter) {
  this->Converter = Converter;
  CalcFMatrix();
  if (!Layer && Converter) Layer = Converter->LayerByName("0");
  MakeBorderPolylines(Converter);
  CloseBoundary();
  Box = BadRect();
  for (const Loop& l : Boundaries)
    for (const TF2DPoint& p : l) ExpandFRect(Box, {p.X, p.Y, 0});
  if (IsBadRect(Box)) return;
  NormalizeFRect(Box);
  ParseLines();
  FBoxTransformation(Converter);
}

// --- loops of edges ---

void TcdCADGradientPolygon::AssignEntity(TcdDXFEntity* Source) {
  TcdCADPolyPolygon::AssignEntity(Source);
  if (auto* s = As<TcdCADGradientPolygon>(Source); s && s != this) {
    FillValue = s->FillValue;
    GradientName = s->GradientName;
  }
}

void TcdCADCurvePolygon::AssignEntity(TcdDXFEntity* Source) {
  TcdCADGradientPolygon::AssignEntity(Source);
  auto* s = As<TcdCADCurvePolygon>(Source);
  if (!s || s == this) return;
  BoundaryData.reset();
  if (s->BoundaryData) {
    BoundaryData = std::make_unique<std::vector<std::unique_ptr<Tcd2DBoundaryList>>>();
    for (const auto& b : *s->BoundaryData) {
      auto copy = std::make_unique<Tcd2DBoundaryList>();
      // A null path is copied as an empty one; MakeBorderPolylines ends its pass at either.
      if (b) {
        copy->PathFlags = b->PathFlags;
        for (const auto& e : b->Edges) copy->Edges.push_back(e ? CopyOf(*e) : nullptr);
      }
      BoundaryData->push_back(std::move(copy));
    }
  }
  Offset = s->Offset;
  Extrusion = s->Extrusion;
  OCSMatrix = s->OCSMatrix;
}

void TcdCADCurvePolygon::CalcFMatrix() {
  if (!HasOwnPlane()) return;
  TFMatrix4x3 turn;
  MatFromExtr(Extrusion, turn, 0);
  OCSMatrix = MatXMat(StdMat({1, 1, 1}, Offset), turn);
  // Gives WithSavedMatrix a matrix to use before the first Invoke; one already there is kept.
  if (!SavedMatrix) SavedMatrix = std::make_unique<TFMatrix4x3>(IdentityMat());
}

void TcdCADCurvePolygon::FBoxTransformation(TcdDXFConverter* Converter) {
  // On import the box stays in the hatch's own plane; IsInvoke makes the same distinction.
  if (Converter && Converter->ImportMode == TcdImportMode::imImport) return;
  if (HasOwnPlane()) TransRectCorners(Box, OCSMatrix);
}

void TcdCADCurvePolygon::MakeBorderPolylines(TcdDXFConverter*) {
  if (!BoundaryData) return;
  Boundaries.clear();
  auto& data = *BoundaryData;
  // Sampling comes before chaining, since arcs and splines know their ends from their samples, and
  // an earlier pass will have cleared those.
  for (const auto& b : data) {
    if (!b) break;
    for (auto e = b->Edges.rbegin(); e != b->Edges.rend(); ++e)
      if (*e) (*e)->Loaded();
  }
  for (size_t bi = 0; bi < data.size(); ++bi) {
    Tcd2DBoundaryList* b = data[bi].get();
    // A null or empty path ends the pass, while a text box is merely skipped.
    if (!b || b->Edges.empty()) break;
    if (b->GetIsTextBox()) continue;
    auto& edges = b->Edges;
    edges.erase(std::remove(edges.begin(), edges.end(), nullptr), edges.end());
    if (edges.empty()) continue;
    // Chain: edges [0, n) are joined; head and tail are the open ends.
    size_t n = 1;
    TF2DPoint head = edges[0]->GetStartPoint(), tail = edges[0]->GetEndPoint();
    while (n < edges.size()) {
      if (size_t i = NearestEdge(edges, n, tail); i < edges.size()) {
        // The swap keeps the joined edges in front, at the price of the order of the others.
        std::swap(edges[n], edges[i]);
        tail = FarEnd(*edges[n], tail);
        ++n;
      } else if (size_t j = NearestEdge(edges, n, head); j < edges.size()) {
        // Taken out before the insert: j lies at or past n, so the erase leaves the chain's
        // positions alone, and the insert at the front shifts the chain by one, which ++n accounts
        // for.
        std::unique_ptr<Tcd2DCurve> e = std::move(edges[j]);
        edges.erase(edges.begin() + static_cast<std::ptrdiff_t>(j));
        head = FarEnd(*e, head);
        edges.insert(edges.begin(), std::move(e));
        ++n;
      } else {
        break;
      }
    }
    if (n < edges.size()) {
      // Edges that meet neither open end become a path of their own right behind this one, chained
      // in the next turn. At least one edge stays here, so the splitting comes to an end.
      auto rest = std::make_unique<Tcd2DBoundaryList>();
      rest->PathFlags = b->PathFlags;
      for (size_t i = n; i < edges.size(); ++i) rest->Edges.push_back(std::move(edges[i]));
      edges.resize(n);
      data.insert(data.begin() + static_cast<std::ptrdiff_t>(bi) + 1, std::move(rest));
      b = data[bi].get();
    }
    Loop loop;
    for (size_t i = 0; i < b->Edges.size(); ++i) {
      Tcd2DCurve& e = *b->Edges[i];
      const int count = e.GetCount();
      // An edge whose end lies nearer than its start to the loop's last point is read backwards:
      // with 3 points, indices 2, 1, 0.
      const bool forward =
          loop.empty() || Dist(e.GetStartPoint(), loop.back()) < Dist(e.GetEndPoint(), loop.back());
      for (int k = 0; k < count; ++k) loop.push_back(e.GetPoints(forward ? k : count - 1 - k));
      e.ClearPoints();
    }
    Boundaries.push_back(std::move(loop));
  }
}

template <class Step> auto TcdCADCurvePolygon::WithSavedMatrix(TcdDXFConverter* Converter, Step step) {
  TcdCADIterate* p = Converter ? Converter->Params : nullptr;
  if (!p || !SavedMatrix) return step();
  const TFMatrix4x3 walk = p->Matrix;
  p->Matrix = *SavedMatrix;
  // The result is held so that the walk's matrix is back before returning; step therefore has to
  // return a value.
  auto result = step();
  p->Matrix = walk;
  return result;
}

bool TcdCADCurvePolygon::IsInvoke(TcdDXFConverter* Converter) {
  if (Converter && Converter->ImportMode == TcdImportMode::imImport)
    return TcdCADPolyPolygon::IsInvoke(Converter);
  // Outside import mode Box has already been turned by OCSMatrix, so it goes with the matrix from
  // before Invoke's product; the product would apply the plane twice.
  return WithSavedMatrix(Converter, [&] { return TcdCADPolyPolygon::IsInvoke(Converter); });
}

bool TcdCADCurvePolygon::GetBoxPoints(bool AllCorners, TcdCADPointProc Proc, void* Data) {
  return WithSavedMatrix(Converter, [&] { return TcdCADPolyPolygon::GetBoxPoints(AllCorners, Proc, Data); });
}

void TcdCADCurvePolygon::Invoke(TcdDXFConverter* Converter, TcdCADEntityProc Proc, void* Data) {
  TcdCADIterate* p = Converter ? Converter->Params : nullptr;
  if (!HasOwnPlane() || !p) {
    TcdCADPolyPolygon::Invoke(Converter, Proc, Data);
    return;
  }
  const TcdCADIterate saved = *p;
  if (!SavedMatrix) SavedMatrix = std::make_unique<TFMatrix4x3>();
  *SavedMatrix = p->Matrix;
  p->Matrix = MatXMat(OCSMatrix, p->Matrix);
  p->Insert = nullptr;
  // Zero scales make DoScale2D work them out again for the new matrix; otherwise it would keep the
  // old ones.
  p->XScale = p->YScale = 0;
  if (Proc) Proc(Data, this);
  *p = saved;
}

// --- hatches ---

void TcdCADHatch::SetFLines(const TcdLines& Source) {
  FLines = std::make_unique<TcdLines>();
  FLines->Assign(Source);
}

void TcdCADHatch::AssignEntity(TcdDXFEntity* Source) {
  TcdCADCurvePolygon::AssignEntity(Source);
  auto* s = As<TcdCADHatch>(Source);
  if (!s || s == this) return;
  FLines.reset();
  if (s->FLines) SetFLines(*s->FLines);
  PatternLines.clear();
  for (const auto& l : s->PatternLines) {
    auto copy = std::make_unique<TcdPatternLine>();
    copy->Angle = l->Angle;
    copy->BasePoint = l->BasePoint;
    copy->Offset = l->Offset;
    copy->IsDash = l->IsDash;
    if (l->Lines) {
      copy->Lines = std::make_unique<TcdLines>();
      copy->Lines->Assign(*l->Lines);
    }
    PatternLines.push_back(std::move(copy));
  }
  PatternName = s->PatternName;
  SweepCode = s->SweepCode;
  Index = s->Index;
  PointValue1 = s->PointValue1;
  CountValue = s->CountValue;
  PatternLineCount = s->PatternLineCount;
  PointValue2 = s->PointValue2;
  // Not copied: ParseLines makes them again. The taken counts stay, so that call still gives back
  // this hatch's old share.
  FillSegments.clear();
}

void TcdCADHatch::ParseLines() {
  FillSegments.clear();
  // The fills of one read share the bounds; a hatch outside any read has
  // them to itself.
  TcdDXFConverter::PatternFill own;
  TcdDXFConverter* read = Converter;
  while (read && read->Parent) read = read->Parent;
  TcdDXFConverter::PatternFill& fills = read ? read->PatternFills : own;
  // The earlier fill's share goes back first and is zeroed, so that it is not given back twice:
  // with 2000 segments in the read and 500 of them from here, the new fill starts at 1500.
  fills.segments -= std::exchange(taken_segments_, 0);
  fills.tried -= std::exchange(taken_tried_, 0);
  const auto room = [](size_t bound, int64_t taken) {
    // Bound 10 with 4 taken leaves 6; at or past the bound, or on a negative count, nothing is
    // left.
    return taken >= 0 && static_cast<size_t>(taken) < bound ? bound - static_cast<size_t>(taken) : 0;
  };
  Room left{room(kMaxFillSegments, fills.segments), room(kMaxPatternLines, fills.tried)};
  const size_t lines = left.lines;
  bool whole = true;
  const size_t count = std::min(PatternLines.size(), static_cast<size_t>(std::max(PatternLineCount, 0)));
  for (size_t i = 0; i < count && whole; ++i)
    if (PatternLines[i]) whole = ParsePatternLine(*PatternLines[i], left);
  taken_segments_ = static_cast<int64_t>(FillSegments.size() / 2);
  taken_tried_ = static_cast<int64_t>(lines - left.lines);
  fills.segments += taken_segments_;
  fills.tried += taken_tried_;
  fills.cut = fills.cut || !whole;
}

bool TcdCADHatch::ParsePatternLine(const TcdPatternLine& Line, Room& Left) {
  const double a = Radian(Line.Angle);
  const TFPoint o = Line.Offset;
  if (o.X == 0 && o.Y == 0) return true;
  // An offset along the lines would lay them all on one another, so such a family is skipped. The
  // near-upright angle is tested by X, since its tangent grows without bound. Returning true here
  // means just that nothing was cut short.
  if (std::fabs(std::numbers::pi / 2 - a) < 1e-6) {
    if (o.X == 0) return true;
  } else if (o.X != 0 && std::fabs(o.Y / o.X - std::tan(a)) < 1e-5) {
    return true;
  }
  if (!(Box.Right - Box.Left > 0) || !(Box.Top - Box.Bottom > 0)) return true;
  const TF2DPoint d{std::cos(a), std::sin(a)};
  const TF2DPoint n{-d.Y, d.X};
  // At angle 0 an offset of (1, 2) gives 2: its X part slides the lines along themselves. Negative
  // when the offset points against n.
  const double step = o.X * n.X + o.Y * n.Y;  // distance between neighbouring lines
  if (step == 0 || !std::isfinite(step)) return true;
  // Each family that gets here overwrites the code, so the last one decides. At 135 degrees d is
  // about (-0.71, 0.71), its signs differ and the code is 5.
  if (std::fabs(d.X) >= 0.001 && std::fabs(d.Y) < 0.001)
    SweepCode = 2;
  else if (std::fabs(d.X) < 0.001)
    SweepCode = 3;
  else
    SweepCode = (d.X > 0) == (d.Y > 0) ? 4 : 5;

  const TFPoint b = Line.BasePoint;
  const auto across = [&](double x, double y) { return (x - b.X) * n.X + (y - b.Y) * n.Y; };
  const double c[4] = {across(Box.Left, Box.Top), across(Box.Right, Box.Top), across(Box.Left, Box.Bottom),
                       across(Box.Right, Box.Bottom)};
  const double lo = *std::min_element(c, c + 4), hi = *std::max_element(c, c + 4);
  const double k_lo = std::ceil(std::min(lo / step, hi / step));
  const double k_hi = std::floor(std::max(lo / step, hi / step));
  if (!(k_hi >= k_lo)) return true;

  // The loops' edges by their reach across the lines, so that each line
  // meets only the edges it can cross.
  struct Reach {
    double lo, hi;
    TcdHatchEdge edge;
  };
  std::vector<Reach> reaches;
  for (const Loop& l : Boundaries)
    for (size_t i = 0; i < l.size(); ++i) {
      const TF2DPoint& p = l[i];
      // The modulo joins the last point to the first, so a loop need not repeat it.
      const TF2DPoint& q = l[(i + 1) % l.size()];
      // Chained edges can share their joints exactly, which leaves zero-length edges here.
      if (p.X == q.X && p.Y == q.Y) continue;
      const double sp = across(p.X, p.Y), sq = across(q.X, q.Y);
      reaches.push_back({std::min(sp, sq), std::max(sp, sq), {p, q}});
    }
  std::sort(reaches.begin(), reaches.end(), [](const Reach& x, const Reach& y) { return x.lo < y.lo; });

  std::unique_ptr<TcdLines> dashes;
  if (Line.IsDash && Line.Lines && !Line.Lines->IsSolid()) {
    dashes = std::make_unique<TcdLines>();
    dashes->Assign(*Line.Lines);
    double turn = std::fmod(Line.Angle, 360.0);
    // fmod keeps the sign: -90 becomes 270 and falls in the half turn whose ticks are reversed.
    if (turn < 0) turn += 360;
    if (turn >= 180) std::reverse(dashes->Ticks.begin(), dashes->Ticks.end());
  }

  std::vector<Reach> active;
  std::vector<TcdHatchEdge> edges;
  std::vector<double> cuts;
  std::vector<TFPoint> pieces;
  size_t next = 0;
  const double lines = k_hi - k_lo + 1;
  const size_t segmentsEnd = FillSegments.size() / 2 + Left.segments;
  for (double j = 0; j < lines; ++j) {
    if (Left.lines == 0 || FillSegments.size() / 2 >= segmentsEnd) return false;
    --Left.lines;
    // With step -2 and k from -3 to 0, k runs down from 0 and the distances are 0, 2, 4, 6. The
    // sorted edges can then enter once and leave for good.
    const double k = step > 0 ? k_lo + j : k_hi - j;  // the distance grows with j
    const double at = k * step;
    while (next < reaches.size() && reaches[next].lo <= at) active.push_back(reaches[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [at](const Reach& r) { return r.hi < at; }),
                 active.end());
    edges.clear();
    for (const Reach& r : active) edges.push_back(r.edge);
    // Lies k whole offsets from the base point, so the origin handed to HatchLine moves along the
    // line as well as across it.
    const TFPoint base{b.X + k * o.X, b.Y + k * o.Y, 0};
    ParseLinesHatch(edges, {base.X, base.Y}, d, cuts);
    for (size_t i = 0; i + 1 < cuts.size(); i += 2) {
      const TFPoint p1{base.X + cuts[i] * d.X, base.Y + cuts[i] * d.Y, 0};
      const TFPoint p2{base.X + cuts[i + 1] * d.X, base.Y + cuts[i + 1] * d.Y, 0};
      if (!dashes) {
        FillSegments.push_back(p1);
        FillSegments.push_back(p2);
        continue;
      }
      pieces.clear();
      dashes->HatchLine(p1, p2, base, pieces);
      FillSegments.insert(FillSegments.end(), pieces.begin(), pieces.end());
    }
    // A line of many pieces is cut at the bound, not past it.
    if (FillSegments.size() / 2 > segmentsEnd) {
      FillSegments.resize(segmentsEnd * 2);
      Left.segments = 0;
      return false;
    }
  }
  Left.segments = segmentsEnd - FillSegments.size() / 2;
  return true;
}

}  // namespace jv::dwg
