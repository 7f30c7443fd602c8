// Lines, points, circles, solids and faces, polylines and their vertices,
// inserts and dimensions.

#include <cmath>

#include "import/dwg/model/groups.h"
#include "import/dwg/readers/dwg_entity_readers.h"

namespace jv::dwg {

// R2000 stores the coordinates in pairs, X of both ends, then Y, then Z. The second of a pair is
// read with the first as its default, so the start's value has to be there before the end's is
// read. When the flag says Z is zero, neither Z is in the data and both keep the value the entity
// was made with.
void TdwgLine::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFLine>();
  if (R2000()) {
    const bool zIsZero = Bits.ReadB() != 0;
    e.Point1.X = Bits.ReadRD();
    e.Point2.X = Bits.ReadDD(e.Point1.X);
    e.Point1.Y = Bits.ReadRD();
    e.Point2.Y = Bits.ReadDD(e.Point1.Y);
    if (!zIsZero) {
      e.Point1.Z = Bits.ReadRD();
      e.Point2.Z = Bits.ReadDD(e.Point1.Z);
    }
  } else {
    e.Point1 = Bits.Read3BD();
    e.Point2 = Bits.Read3BD();
  }
  e.ZThick = ToSingle(Bits.ReadBT(version));
  e.Extrusion = Bits.ReadBE(version);
}

void TdwgPoint::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFPoint>();
  e.Point1 = Bits.Read3BD();
  e.ZThick = ToSingle(Bits.ReadBT(version));
  e.Extrusion = Bits.ReadBE(version);
  // Stepped over; the point keeps no field for it.
  Bits.ReadBD();
}

void TdwgCircle::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFCircle>();
  e.Point1 = Bits.Read3BD();
  e.Radius = Bits.ReadBD();
  e.ZThick = ToSingle(Bits.ReadBT(version));
  e.Extrusion = Bits.ReadBE(version);
}

// An arc's data is a circle's with two angles behind it, so the circle's reader has to run first.
// Angles are stored in radians and kept in degrees: 1.5708 becomes 90.
void TdwgArc::ReadEntData(TdwgBits& Bits) {
  TdwgCircle::ReadEntData(Bits);
  auto& e = E<TcdDXFArc>();
  e.StartAngle = Bits.ReadBD() * kRadToDeg;
  e.EndAngle = Bits.ReadBD() * kRadToDeg;
}

void TdwgEllipse::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFEllipse>();
  e.Point1 = Bits.Read3BD();
  e.MajorAxis = Bits.Read3BD();
  // Read as three plain numbers, not with ReadBE as for lines and circles, since here the
  // extrusion is stored in the form of a point.
  e.Extrusion = Bits.Read3BD();
  e.Ratio = Bits.ReadBD();
  e.StartAngle = Bits.ReadBD() * kRadToDeg;
  e.EndAngle = Bits.ReadBD() * kRadToDeg;
}

void TdwgSolid::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFSolid>();
  e.ZThick = ToSingle(Bits.ReadBT(version));
  // The corners lie at the elevation in their plane, as a DXF SOLID's do.
  const double elevation = Bits.ReadBD();
  for (TFPoint* corner : {&e.Point1, &e.Point2, &e.Point3, &e.Point4}) {
    *corner = Bits.Read2RD();
    // Set after the corner is assigned, because Read2RD replaces the whole point.
    corner->Z = elevation;
  }
  e.Extrusion = Bits.ReadBE(version);
}

void Tdwg3DFace::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXF3dFace>();
  if (R2000()) {
    // The flag is inverted: a 0 bit means that edge flags follow the corners. Without them the
    // entity keeps its own default.
    const bool edgeFlags = Bits.ReadB() == 0;
    const bool zIsZero = Bits.ReadB() != 0;
    e.Point1.X = Bits.ReadRD();
    e.Point1.Y = Bits.ReadRD();
    // The flag leaves out the first corner's Z only; the later corners still have a Z of their
    // own.
    e.Point1.Z = zIsZero ? 0.0 : Bits.ReadRD();
    TFPoint* corners[] = {&e.Point1, &e.Point2, &e.Point3, &e.Point4};
    for (int i = 1; i < 4; ++i) {
      // Each corner takes the one before it as default, the third the second's values and so on,
      // so the corners can be read in this order only.
      const TFPoint& prev = *corners[i - 1];
      corners[i]->X = Bits.ReadDD(prev.X);
      corners[i]->Y = Bits.ReadDD(prev.Y);
      corners[i]->Z = Bits.ReadDD(prev.Z);
    }
    if (edgeFlags) e.EdgeFlags = Bits.ReadBS();
  } else {
    e.Point1 = Bits.Read3BD();
    e.Point2 = Bits.Read3BD();
    e.Point3 = Bits.Read3BD();
    e.Point4 = Bits.Read3BD();
    e.EdgeFlags = Bits.ReadBS();
  }
}

// --- vertices and polylines ---

void TdwgVertex::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFVertex>();
  e.Flags = static_cast<std::uint8_t>(Bits.ReadRC());
  e.Point = Bits.Read3BD();
}

void TdwgVertex2D::ReadEntData(TdwgBits& Bits) {
  TdwgVertex::ReadEntData(Bits);
  auto& e = E<TcdDXFVertex>();
  // A width of -2.5 sets 2.5 at both ends. In that case no end width is stored, and reading one
  // would take the bulge in its place.
  const double startWidth = Bits.ReadBD();
  if (startWidth < 0) {
    // A negative start width stands for equal widths at both ends.
    e.StartWidth = e.EndWidth = ToSingle(-startWidth);
  } else {
    e.StartWidth = ToSingle(startWidth);
    e.EndWidth = ToSingle(Bits.ReadBD());
  }
  e.Bulge = Bits.ReadBD();
  Bits.ReadBD();
}

// A face record has neither flags nor a point in its data, so TdwgVertex is not called and the
// flags are set here. The four numbers are vertex indices.
void TdwgVertexFace::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFVertex>();
  e.Flags = TcdDXFVertex::kPolyFaceRecord;
  e.SetPolyFaceIndex1(Bits.ReadBS());
  e.SetPolyFaceIndex2(Bits.ReadBS());
  e.SetPolyFaceIndex3(Bits.ReadBS());
  e.SetPolyFaceIndex4(Bits.ReadBS());
}

// The vertex handles stand behind the common ones, so the base class reads first. On the way it
// calls ReadEntData, which from R2004 on sets the ownedCount that ReadOwnedHandles needs.
void TdwgPolyline::ReadData(TdwgBits& Bits) {
  TdwgEntity::ReadData(Bits);
  ReadOwnedHandles(Bits);
}

void TdwgPolyline::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFPolyline>();
  // Only the lowest bit is used: 1 and 5 close the polyline, 4 leaves it open.
  e.SetClosed((Bits.ReadBS() & 1) != 0);
  Bits.ReadBS();
  Bits.Read2BD();
  e.ZThick = ToSingle(Bits.ReadBT(version));
  // The elevation is kept as the Z of Point1, from where TcdDWGPolyline::AddEntity gives it to
  // vertices at Z 0.
  e.Point1 = TFPoint{0, 0, Bits.ReadBD()};
  e.Extrusion = Bits.ReadBE(version);
  if (R2004()) ownedCount = Bits.ReadBL();
}

void TdwgPolyline3D::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFPolyline>();
  Bits.ReadRC();
  // The first byte is passed over; the closing bit is in the second one.
  e.SetClosed((Bits.ReadRC() & 1) != 0);
  if (R2004()) ownedCount = Bits.ReadBL();
}

void TdwgMesh::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFPolyline>();
  e.Flags = Bits.ReadBS();
  e.SetClosed((e.Flags & 1) != 0);
  Bits.ReadBS();
  e.MCount = Bits.ReadBS();
  e.NCount = Bits.ReadBS();
  // The second pair of counts wins when it is not 0: 4 followed by 13 gives an MCount of 13, 4
  // followed by 0 stays 4.
  if (const int m = Bits.ReadBS(); m != 0) e.MCount = m;
  if (const int n = Bits.ReadBS(); n != 0) e.NCount = n;
  if (R2004()) ownedCount = Bits.ReadBL();
}

void TdwgPFace::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFPolyline>();
  // Set rather than read, as the data gives only the two counts here.
  e.Flags = TcdDXFPolyline::kPolyFaceMesh;
  e.MCount = Bits.ReadBS();
  e.NCount = Bits.ReadBS();
  if (R2004()) ownedCount = Bits.ReadBL();
}

// --- inserts ---

void TdwgInsert::ReadData(TdwgBits& Bits) {
  // Must come first: the block's handle follows the common handles, and hasAttribs is set by the
  // ReadEntData called inside.
  TdwgEntity::ReadData(Bits);
  blockHandle = ReadH(Bits);
  if (hasAttribs) ReadOwnedHandles(Bits);
}

void TdwgInsert::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFInsert>();
  e.Point = Bits.Read3BD();
  if (R2000()) {
    // The two bits tell which scales are stored. 3: none, all are 1. 2: one value for all three
    // axes. 1: X is 1, Y and Z follow. 0: X is stored in full, Y and Z follow with X as their
    // default.
    const int flags = Bits.ReadBB();
    const double x = (flags & 1) != 0 ? 1.0 : Bits.ReadRD();
    e.Scale = {x, x, x};
    if (flags < 2) {
      e.Scale.Y = Bits.ReadDD(x);
      e.Scale.Z = Bits.ReadDD(x);
    }
  } else {
    e.Scale = Bits.Read3BD();
  }
  e.SetAngle(ToSingle(Bits.ReadBD() * kRadToDeg));
  e.Extrusion = Bits.Read3BD();
  hasAttribs = Bits.ReadB() != 0;
  // The count is in the data only when there are attributes; reading it without them would shift
  // what follows.
  if (R2004() && hasAttribs) ownedCount = Bits.ReadBL();
}

void TdwgInsert::References(TdwgObjectSource& Reader) {
  // A handle that leads to no block leaves Block as it was, which TdwgDimension::References tests
  // afterwards.
  if (auto* block = ObjByHandle<TcdDXFBlock>(Reader, blockHandle)) E<TcdDXFInsert>().Block = block;
  TdwgEntity::References(Reader);
}

// The array's counts and spacings follow the fields of a plain insert.
void TdwgMInsert::ReadEntData(TdwgBits& Bits) {
  TdwgInsert::ReadEntData(Bits);
  auto& e = E<TcdDXFInsert>();
  e.Columns = Bits.ReadBS();
  e.Rows = Bits.ReadBS();
  e.ColumnSpacing = Bits.ReadBD();
  e.RowSpacing = Bits.ReadBD();
}

// --- dimensions ---

void TdwgDimension::ReadData(TdwgBits& Bits) {
  // Calls TdwgEntity directly, because TdwgInsert would take the first handle for the block and
  // might go on to owned handles.
  TdwgEntity::ReadData(Bits);
  blockHandle = ReadH(Bits);  // the dimension style, overwritten by the block
  blockHandle = ReadH(Bits);
}

void TdwgDimension::References(TdwgObjectSource& Reader) {
  TdwgInsert::References(Reader);
  auto& e = E<TcdDXFDimension>();
  // Without a block the dimension is drawn from its points, and it needs the converter for that.
  // The pointer is not owned, so the converter has to outlive its use.
  if (!e.Block) e.PendingConverter = &Reader.Converter();
}

// The part shared by all dimension kinds. The readers below call it first and then take their own
// points, whose order differs from kind to kind.
void TdwgDimension::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFDimension>();
  e.Extrusion = Bits.Read3BD();
  // The text's middle: a dimension whose block is missing is drawn from
  // its points, its text placed here.
  const TFPoint middle = Bits.Read2RD();
  const double elevation = Bits.ReadBD();
  e.MiddlePoint = {middle.X, middle.Y, elevation};
  e.DimFlags = static_cast<std::uint8_t>(Bits.ReadRC());
  // Cut at the terminating zero that is stored with the text.
  e.DimText = ZeroEnded(Bits.ReadT());
  Bits.Read2BD();
  e.Scale = Bits.Read3BD();
  // The block holds the dimension's picture where it lies. A DWG made from
  // a DXF, which has no groups for this scale, can hold nothing there:
  // drawn at that scale the whole picture would shrink to the origin.
  for (double* s : {&e.Scale.X, &e.Scale.Y, &e.Scale.Z})
    if (!std::isfinite(*s) || *s == 0) *s = 1;
  e.SetAngle(ToSingle(Bits.ReadBD() * kRadToDeg));
  if (R2000()) {
    // R2000 puts these in front of the insertion point; they are stepped over to reach it.
    Bits.ReadBS();
    Bits.ReadBS();
    Bits.Read2BD();
  }
  e.Point = Bits.Read2RD();
}

void TdwgDimOrdinate::ReadEntData(TdwgBits& Bits) {
  TdwgDimension::ReadEntData(Bits);
  auto& e = E<TcdDXFDimension>();
  e.DefPoint = Bits.Read3BD();
  e.LinDefPoint1 = Bits.Read3BD();
  e.LinDefPoint2 = Bits.Read3BD();
  // Added with OR, so that the flags from the common part stay.
  e.DimFlags |= static_cast<std::uint8_t>(Bits.ReadRC());
}

void TdwgDimLinear::ReadEntData(TdwgBits& Bits) {
  TdwgDimension::ReadEntData(Bits);
  auto& e = E<TcdDXFDimension>();
  e.LinDefPoint1 = Bits.Read3BD();
  e.LinDefPoint2 = Bits.Read3BD();
  // Here the definition point comes last, while ordinate, three-point angular and radius
  // dimensions have it first.
  e.DefPoint = Bits.Read3BD();
  Bits.ReadBD();  // the extension lines' slant
  e.DimRotation = Bits.ReadBD() * kRadToDeg;
}

void TdwgDimAligned::ReadEntData(TdwgBits& Bits) {
  TdwgDimension::ReadEntData(Bits);
  auto& e = E<TcdDXFDimension>();
  e.LinDefPoint1 = Bits.Read3BD();
  e.LinDefPoint2 = Bits.Read3BD();
  e.DefPoint = Bits.Read3BD();
  // No rotation follows, unlike in the linear dimension.
  Bits.ReadBD();
}

void TdwgDimAngular3P::ReadEntData(TdwgBits& Bits) {
  TdwgDimension::ReadEntData(Bits);
  auto& e = E<TcdDXFDimension>();
  e.DefPoint = Bits.Read3BD();
  e.LinDefPoint1 = Bits.Read3BD();
  e.LinDefPoint2 = Bits.Read3BD();
  // A fourth point is stored, but not kept.
  Bits.Read3BD();
}

void TdwgDimAngular2L::ReadEntData(TdwgBits& Bits) {
  TdwgDimension::ReadEntData(Bits);
  auto& e = E<TcdDXFDimension>();
  // This kind begins with a flat point that is passed over, and the definition point comes at the
  // very end.
  Bits.Read2RD();
  e.LinDefPoint1 = Bits.Read3BD();
  e.LinDefPoint2 = Bits.Read3BD();
  Bits.Read3BD();
  e.DefPoint = Bits.Read3BD();
}

void TdwgDimRadius::ReadEntData(TdwgBits& Bits) {
  TdwgDimension::ReadEntData(Bits);
  auto& e = E<TcdDXFDimension>();
  e.DefPoint = Bits.Read3BD();
  // Of a radius dimension only the definition point is kept; the second point and the number
  // behind it are stepped over.
  Bits.Read3BD();
  Bits.ReadBD();
}

}  // namespace jv::dwg
