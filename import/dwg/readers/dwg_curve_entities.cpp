// Lightweight polylines, splines and leaders: entities with point lists
// whose lengths the data announce.

#include <algorithm>
#include <cmath>
#include <vector>

#include "import/dwg/model/groups.h"
#include "import/dwg/readers/dwg_entity_readers.h"

namespace jv::dwg {

namespace {

// Smallest encodings: a BD is two bits, a 3BD six, a DD two, an RD 64.
constexpr std::uint64_t kMinBD = 2;
constexpr std::uint64_t kMin3BD = 6;

}  // namespace

// Reads the flags, then the optional fields they announce, then all the counts, and last the
// points, bulges and widths as three separate lists. The flag bits are tested in the order the
// fields are stored, not in numeric order; changing it would put every later read out of step.
void TdwgLWPline::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFPolyline>();
  const int flags = Bits.ReadBS();
  e.SetClosed((flags & 0x200) != 0);
  if ((flags & 4) != 0) e.ConstantWidth = ToSingle(Bits.ReadBD());
  const double elevation = (flags & 8) != 0 ? Bits.ReadBD() : 0.0;
  if ((flags & 2) != 0) e.ZThick = ToSingle(Bits.ReadBD());
  if ((flags & 1) != 0) e.Extrusion = Bits.Read3BD();
  const std::int32_t points = Bits.ReadBL();
  const std::int32_t bulges = (flags & 0x10) != 0 ? Bits.ReadBL() : 0;
  const std::int32_t widths = (flags & 0x20) != 0 ? Bits.ReadBL() : 0;
  // Following points are two DDs (two bits each at least) from R2000 on.
  const std::uint64_t pointBits = R2000() ? 2 * kMinBD : 128;
  const auto n = [](std::int32_t c) { return std::int64_t{std::max(c, 0)}; };
  // The three lists are checked together, as one total of smallest sizes in bits, before memory is
  // reserved for them. From R2000 on, 10 points and 4 bulges need at least 10 * 4 + 4 * 2 = 48
  // bits. Negative counts are taken as zero so that they cannot offset the others.
  if (!FitsInObject(Bits, n(points) * pointBits + n(bulges) * kMinBD + n(widths) * 2 * kMinBD, 1))
    return;

  // Pointers to the vertices the polyline accepted, by which the later bulges and widths find
  // their vertex.
  std::vector<TcdDXFVertex*> vertices;
  vertices.reserve(static_cast<size_t>(std::max(points, 0)));
  TFPoint prev;
  for (std::int32_t i = 0; i < points && !Bits.Failed(); ++i) {
    TFPoint p;
    if (i == 0 || !R2000()) {
      p = Bits.Read2RD();
    } else {
      // Each coordinate defaults to the one of the point before, so an unchanged X costs only the
      // two code bits. That is why prev must be updated at every point.
      p.X = Bits.ReadDD(prev.X);
      p.Y = Bits.ReadDD(prev.Y);
    }
    prev = p;
    auto vertex = std::make_unique<TcdDXFVertex>();
    vertex->Point = {p.X, p.Y, elevation};
    TcdDXFVertex* raw = vertex.get();
    std::unique_ptr<TcdDXFEntity> child = std::move(vertex);
    if (e.AddEntity(child)) vertices.push_back(raw);
  }
  for (std::int32_t i = 0; i < bulges && !Bits.Failed(); ++i) {
    const double b = Bits.ReadBD();
    // A bulge without a vertex is still read, so that the widths start at the right bit.
    if (static_cast<size_t>(i) < vertices.size()) vertices[i]->Bulge = b;
  }
  for (std::int32_t i = 0; i < widths && !Bits.Failed(); ++i) {
    const TFPoint w = Bits.Read2BD();
    if (static_cast<size_t>(i) < vertices.size()) {
      vertices[i]->StartWidth = ToSingle(w.X);
      vertices[i]->EndWidth = ToSingle(w.Y);
    }
  }
}

// Bit 2 of the scenario announces fit data and bit 1 knots and control points; each is tested on
// its own. Results that are dropped are still read to keep the cursor in step.
void TdwgSpline::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFSpline>();
  const int scenario = Bits.ReadBS();
  const int degree = Bits.ReadBS();
  if (degree > 0) e.CurveDegree = degree;
  std::int32_t fits = 0, knots = 0, controls = 0;
  bool weighted = false;
  if ((scenario & 2) != 0) {
    Bits.ReadBD();
    e.BeginTangent = Bits.Read3BD();
    e.EndTangent = Bits.Read3BD();
    fits = Bits.ReadBL();
  }
  if ((scenario & 1) != 0) {
    Bits.ReadB();
    e.SetClosed(Bits.ReadB() != 0);
    Bits.ReadB();
    Bits.Read2BD();
    knots = Bits.ReadBL();
    controls = Bits.ReadBL();
    weighted = Bits.ReadB() != 0;
  }
  // A weighted control point takes at least 6 + 2 = 8 bits, because its weight follows it directly
  // instead of standing in a list of its own.
  const std::uint64_t controlBits = kMin3BD + (weighted ? kMinBD : 0);
  const auto n = [](std::int32_t c) { return std::int64_t{std::max(c, 0)}; };
  if (!FitsInObject(Bits, n(knots) * kMinBD + n(controls) * controlBits + n(fits) * kMin3BD, 1))
    return;
  if (knots > 0) e.Knots.reserve(static_cast<size_t>(knots));
  for (std::int32_t i = 0; i < knots && !Bits.Failed(); ++i) e.Knots.push_back(ToSingle(Bits.ReadBD()));
  if (controls > 0) e.Controls.reserve(static_cast<size_t>(controls));
  for (std::int32_t i = 0; i < controls && !Bits.Failed(); ++i) {
    e.Controls.push_back(Bits.Read3BD());
    if (weighted) e.Weights.push_back(Bits.ReadBD());
  }
  if (fits > 0) e.Fits.reserve(static_cast<size_t>(fits));
  for (std::int32_t i = 0; i < fits && !Bits.Failed(); ++i) e.Fits.push_back(Bits.Read3BD());
}

// --- leaders ---

void TdwgLeader::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFLeader>();
  Bits.ReadB();
  Bits.ReadBS();
  e.SplinePath = Bits.ReadBS() == 1 ? 1 : 0;
  const std::int32_t points = Bits.ReadBL();
  if (!FitsInObject(Bits, points, kMin3BD)) return;
  if (points > 0) e.Controls.reserve(static_cast<size_t>(points));
  for (std::int32_t i = 0; i < points && !Bits.Failed(); ++i) e.Controls.push_back(Bits.Read3BD());
  Bits.Read3BD();
  e.Extrusion = Bits.Read3BD();
  const TFPoint direction = Bits.Read3BD();
  // Only the direction in the XY plane counts: (0, 1, 0) gives an angle of 90 degrees.
  e.ArrowInsert->SetAngle(ToSingle(std::atan2(direction.Y, direction.X) * kRadToDeg));
  Bits.Read3BD();
  if (version >= kDwgR14) Bits.Read3BD();
  if (!R2000()) Bits.ReadBD();
  Bits.Read2BD();
  Bits.ReadB();
  e.HasArrow = static_cast<std::uint8_t>(Bits.ReadB());
  if (!R2000()) {
    Bits.ReadBS();
    const double arrowSize = Bits.ReadBD();
    // The stored size fills in only where none is set yet; a size still zero is settled in
    // References.
    if (e.ArrowSize == 0) e.ArrowSize = ToSingle(arrowSize);
    Bits.Skip(2);
    Bits.ReadBS();
  }
  Bits.ReadBS();
  Bits.Skip(2);
}

// Walks code and value pairs from Start to End. A 70 names the setting that the following 40
// carries: 70 with 40, then 40 with 2.5, sets DimScale to 2.5.
void TdwgLeader::ReadXData(TdwgBits& Bits, std::uint64_t Start, std::uint64_t End) {
  auto& e = E<TcdDXFLeader>();
  int overrideCode = 0;
  Bits.SetPos(Start);
  while (Bits.Pos() < End && !Bits.Failed()) {
    const int code = Bits.ReadRC();
    if (code == 70) {
      overrideCode = Bits.ReadRS();
    } else if (code == 40) {
      const double value = Bits.ReadRD();
      if (overrideCode == 40) e.DimScale = ToSingle(value);
      if (overrideCode == 41) e.ArrowSize = ToSingle(value);
    } else if (code == 5) {
      Bits.Skip(32);
      std::uint32_t h = 0;
      // The handle is stored high byte first, unlike what ReadRL expects: 00 00 01 2F gives 0x12F.
      for (int i = 0; i < 4; ++i) h = (h << 8) | static_cast<std::uint32_t>(Bits.ReadRC());
      annotationHandle = static_cast<std::int32_t>(h);
    } else {
      // Values of no interest must still be stepped over, or their bytes would be taken for codes.
      SkipXDataValue(Bits, code);
    }
  }
}

void TdwgLeader::References(TdwgObjectSource& Reader) {
  TdwgEntity::References(Reader);
  auto& e = E<TcdDXFLeader>();
  if (e.ArrowSize == 0) {
    e.ArrowSize = Reader.ArrowSize();
    // A reader's size of 5 with a DimScale of 2 becomes 2.5; the test keeps a zero scale from
    // dividing.
    if (e.DimScale > 0) e.ArrowSize /= e.DimScale;
  }
  // When the handle leads to no block, the arrow's insert keeps the block it has.
  if (auto* block = ObjByHandle<TcdDXFBlock>(Reader, annotationHandle)) e.ArrowInsert->Block = block;
}

}  // namespace jv::dwg
