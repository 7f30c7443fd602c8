// Hatches: gradient fields, boundary paths of edges or polylines, and the
// pattern lines. A solid fill arrives as a curve polygon.

#include <algorithm>

#include "import/dwg/readers/dwg_entity_readers.h"

namespace jv::dwg {

namespace {

// Smallest encodings of the items a hatch counts.
constexpr std::uint64_t kMinPathBits = 3 * 2;       // BL flags, BL count, BL handles
constexpr std::uint64_t kMinEdgeBits = 8;           // RC type
// A BD or BS can shrink to its 2-bit prefix, so a line without dashes takes at least 2 + 4 + 4 + 2
// = 12 bits.
constexpr std::uint64_t kMinPatternLineBits = 12;   // BD, 2BD, 2BD, BS
constexpr std::uint64_t kPoint2RDBits = 128;

constexpr std::uint64_t kMinGradientColorBits = 2 + 2 + 2 + 8;  // BD, BS, BL, RC

// A gradient colour: a value, a short, the true colour (0x..RRGGBB) and a
// byte; the colour as the model keeps it (red in the low byte).
int GradientColor(TdwgBits& Bits) {
  Bits.ReadBD();
  Bits.ReadBS();
  const auto rgb = static_cast<std::uint32_t>(Bits.ReadBL());
  Bits.ReadRC();
  // Swaps red and blue and drops the top byte: 0xC3FF8040 (red FF, green 80, blue 40) becomes
  // 0x4080FF.
  return static_cast<int>((rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF));
}

TF2DPoint Read2D(TdwgBits& Bits) {
  const TFPoint p = Bits.Read2RD();
  return {p.X, p.Y};
}

// Radius (an ellipse's axis ratio), start and end angle and direction.
void ReadArcSweep(TdwgBits& Bits, Tcd2DArc& Arc) {
  Arc.Radius = Bits.ReadBD();
  Arc.StartAngle = Bits.ReadBD() * kRadToDeg;
  Arc.EndAngle = Bits.ReadBD() * kRadToDeg;
  Arc.SetCounterClockWise(Bits.ReadB() != 0);
}

// Gives null for an unknown edge type or a spline whose counts cannot fit in the object; ReadPaths
// tests for that before storing the edge.
std::unique_ptr<Tcd2DCurve> ReadEdge(TdwgBits& Bits) {
  switch (Bits.ReadRC()) {
    case Tcd2DCurve::kLine: {
      auto line = std::make_unique<Tcd2DLine>();
      line->StartPoint = Read2D(Bits);
      line->EndPoint = Read2D(Bits);
      return line;
    }
    case Tcd2DCurve::kArc: {
      auto arc = std::make_unique<Tcd2DArc>();
      arc->Center = Read2D(Bits);
      ReadArcSweep(Bits, *arc);
      return arc;
    }
    case Tcd2DCurve::kEllipse: {
      auto ellipse = std::make_unique<Tcd2DEllipse>();
      ellipse->SetIsAngleInParam(false);
      ellipse->Center = Read2D(Bits);
      ellipse->MajorAxis = Read2D(Bits);
      ReadArcSweep(Bits, *ellipse);
      return ellipse;
    }
    case Tcd2DCurve::kSpline: {
      auto spline = std::make_unique<Tcd2DSpline>();
      // A degree of zero or less is ignored, and the curve keeps the degree it was constructed
      // with.
      if (const std::int32_t degree = Bits.ReadBL(); degree > 0) spline->CurveDegree = degree;
      const bool rational = Bits.ReadB() != 0;
      Bits.ReadB();
      const std::int32_t knots = Bits.ReadBL();
      const std::int32_t controls = Bits.ReadBL();
      // Both counts are checked before the first knot is added, so a damaged count cannot make the
      // loops grow the spline beyond what the object could hold.
      if (!FitsInObject(Bits, knots, 2) || !FitsInObject(Bits, controls, kPoint2RDBits)) return nullptr;
      for (std::int32_t i = 0; i < knots && !Bits.Failed(); ++i)
        spline->AddKnot(ToSingle(Bits.ReadBD()));
      for (std::int32_t i = 0; i < controls && !Bits.Failed(); ++i) {
        spline->AddControl(Read2D(Bits));
        // The weight follows its control point in the stream. It is read to reach the next point,
        // but the model curve does not receive it.
        if (rational) Bits.ReadBD();
      }
      return spline;
    }
    default:
      return nullptr;
  }
}

}  // namespace

// Returns false when the colour count cannot fit, and ReadEntData then gives up on the rest of the
// hatch. A nonzero first value marks a real gradient; with zero the same fields are present and
// are read over.
bool TdwgHatch::ReadGradient(TdwgBits& Bits) {
  auto& e = E<TcdCADGradientPolygon>();
  const std::int32_t gradient = Bits.ReadBL();
  Bits.ReadBL();
  Bits.ReadBD();
  Bits.ReadBD();
  Bits.ReadBL();
  Bits.ReadBD();
  const std::int32_t colors = Bits.ReadBL();
  // Plain pattern fills announce colours too: they are read over, and the
  // fill keeps its common colour.
  if (!FitsInObject(Bits, colors, kMinGradientColorBits)) return false;
  for (std::int32_t i = 0; i < colors && !Bits.Failed(); ++i) {
    const int c = GradientColor(Bits);
    if (i == 0 && gradient != 0) e.SetColor(c);  // the model draws one colour
  }
  // The name is in the stream for plain fills too, so it is read in both cases and cleared
  // afterwards when there is no gradient.
  e.GradientName = Bits.ReadT();
  if (gradient != 0)
    color = kNoColor;
  else
    e.GradientName.clear();
  return true;
}

// The result tells whether a path had flag 4 set. ReadEntData needs it because one more real then
// follows the pattern data. A path count that cannot fit also gives false.
bool TdwgHatch::ReadPaths(TdwgBits& Bits) {
  auto& e = E<TcdCADCurvePolygon>();
  Bits.ReadB();
  const std::int32_t paths = Bits.ReadBL();
  if (!FitsInObject(Bits, paths, kMinPathBits)) return false;
  if (!e.BoundaryData) e.BoundaryData = std::make_unique<std::vector<std::unique_ptr<Tcd2DBoundaryList>>>();
  bool pixelSize = false;
  for (std::int32_t p = 0; p < paths && !Bits.Failed(); ++p) {
    const std::int32_t flags = Bits.ReadBL();
    pixelSize = pixelSize || (flags & 4) != 0;
    auto list = std::make_unique<Tcd2DBoundaryList>();
    list->PathFlags = static_cast<std::uint8_t>(flags);
    // A path with flag 0x20 is still decoded to its end to keep the position right, but its edges
    // are discarded and an empty list takes its place in BoundaryData.
    const bool keep = (flags & 0x20) == 0;
    if ((flags & 2) != 0) {
      const bool bulges = Bits.ReadB() != 0;
      Bits.ReadB();
      const std::int32_t vertices = Bits.ReadBL();
      // With bulges a vertex takes at least 128 + 2 = 130 bits, so 1000 of them need 130,000. When
      // they cannot fit, the loop ends without storing this path; earlier paths stay.
      if (!FitsInObject(Bits, vertices, kPoint2RDBits + (bulges ? 2 : 0))) break;
      auto poly = std::make_unique<Tcd2DPolyline>();
      poly->SetHasBulge(bulges);
      for (std::int32_t i = 0; i < vertices && !Bits.Failed(); ++i) {
        poly->AddVertex(Read2D(Bits));
        if (bulges) poly->AddBulge(ToSingle(Bits.ReadBD()));
      }
      if (keep) list->Edges.push_back(std::move(poly));
    } else {
      const std::int32_t edges = Bits.ReadBL();
      if (!FitsInObject(Bits, edges, kMinEdgeBits)) break;
      for (std::int32_t i = 0; i < edges && !Bits.Failed(); ++i)
        if (auto edge = ReadEdge(Bits); edge && keep) list->Edges.push_back(std::move(edge));
    }
    Bits.ReadBL();
    e.BoundaryData->push_back(std::move(list));
  }
  return pixelSize;
}

void TdwgHatch::ReadPatternLines(TdwgBits& Bits) {
  auto& e = E<TcdCADHatch>();
  Bits.Read2BD();
  Bits.ReadB();
  const int lines = Bits.ReadBS();
  if (!FitsInObject(Bits, lines, kMinPatternLineBits)) return;
  // This is the count the file announces; PatternLines may end up shorter when reading stops
  // early.
  e.PatternLineCount = lines;
  for (int i = 0; i < lines && !Bits.Failed(); ++i) {
    auto line = std::make_unique<TcdPatternLine>();
    line->Angle = Bits.ReadBD() * kRadToDeg;
    line->BasePoint = Bits.Read2BD();
    line->Offset = Bits.Read2BD();
    const int dashes = Bits.ReadBS();
    if (!FitsInObject(Bits, dashes, 2)) return;
    // A line without dashes keeps Lines null and IsDash at its default, so Lines must be tested
    // before use.
    if (dashes > 0) {
      line->Lines = std::make_unique<TcdLines>();
      for (int d = 0; d < dashes && !Bits.Failed(); ++d) line->Lines->AddTick(ToSingle(Bits.ReadBD()));
      line->IsDash = 1;
    }
    e.PatternLines.push_back(std::move(line));
  }
}

void TdwgHatch::ReadEntData(TdwgBits& Bits) {
  if (R2004() && !ReadGradient(Bits)) return;
  {
    // The block ends the life of this reference before entity may be replaced below, which would
    // leave it dangling. PatternName also has to be set while entity is still a hatch.
    auto& e = E<TcdCADCurvePolygon>();
    e.Offset = {0, 0, Bits.ReadBD()};
    e.Extrusion = Bits.Read3BD();
    E<TcdCADHatch>().PatternName = Bits.ReadT();
  }
  const bool solid = Bits.ReadB() != 0;
  if (solid) {
    // The swap sits between the common fields and the paths: AssignEntity needs the old entity,
    // which the move then frees, and ReadPaths must fill the new one. The new polygon is not a
    // hatch, so ReadPatternLines is not called for it.
    auto polygon = std::make_unique<TcdCADCurvePolygon>();
    polygon->AssignEntity(entity.get());
    entity = std::move(polygon);
  }
  const bool pixelSize = ReadPaths(Bits);
  Bits.ReadBS();
  Bits.ReadBS();
  if (!solid) ReadPatternLines(Bits);
  // Present in the stream just when a path had flag 4; reading it otherwise would shift the seed
  // count that follows.
  if (pixelSize) Bits.ReadBD();
  const std::int32_t seeds = Bits.ReadBL();
  if (FitsInObject(Bits, seeds, kPoint2RDBits)) Bits.Skip(std::int64_t{std::max(seeds, 0)} * 128);
}

}  // namespace jv::dwg
