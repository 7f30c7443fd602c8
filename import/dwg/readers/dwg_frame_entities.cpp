// Entities placed in a frame: viewports, raster images and OLE frames.

#include <algorithm>

#include "import/dwg/readers/dwg_entity_readers.h"

namespace jv::dwg {

// --- viewports ---

void TdwgViewport::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFViewport>();
  e.Center = Bits.Read3BD();
  e.Width = ToSingle(Bits.ReadBD());
  e.Height = ToSingle(Bits.ReadBD());
  // Before R2000 the entity data ends here. Target, direction, twist and view height are then
  // filled by ReadXData from the extended data.
  if (!R2000()) return;
  e.ViewTarget = Bits.Read3BD();
  e.ViewDirection = Bits.Read3BD();
  e.TwistAngle = ToSingle(Bits.ReadBD() * kRadToDeg);
  e.ViewHeight = ToSingle(Bits.ReadBD());
  Bits.ReadBD();
  Bits.ReadBD();  // front and back clip: the model clips to the frame only
  Bits.ReadBD();
  Bits.ReadBD();
  const TFPoint center = Bits.Read2RD();
  e.ViewCenter = {center.X, center.Y};
  // Values the model does not keep must still be passed at their exact width, because nothing in
  // the bit stream marks where the next field starts. Skip counts bits, so this is three pairs of
  // 64-bit reals.
  Bits.Skip(3 * 128);
  Bits.ReadBS();
  // Held in a member because the handles it counts are read later, in ReadData, which checks the
  // count before looping.
  frozenCount = Bits.ReadBL();
  e.StatusFlags = Bits.ReadBL();
  Bits.ReadT();
  Bits.ReadRC();
  Bits.Skip(2);
  Bits.Read3BD();
  Bits.Read3BD();
  Bits.Read3BD();
  Bits.ReadBD();
  Bits.ReadBS();
  if (R2004()) Bits.Skip(2);
}

void TdwgViewport::ReadData(TdwgBits& Bits) {
  TdwgEntity::ReadData(Bits);
  auto& e = E<TcdDXFViewport>();
  if (!R2000()) {
    headerHandle = ReadH(Bits);
    return;
  }
  if (!FitsInObject(Bits, frozenCount, 8)) return;
  for (std::int32_t i = 0; i < frozenCount && !Bits.Failed(); ++i) e.FrozenLayers.push_back(ReadH(Bits));
  e.BoundaryHandle = ReadH(Bits);
  // The viewport entity header, R2000 only; the named and the base UCS.
  for (int i = R2004() ? 1 : 0; i < 3; ++i) ReadH(Bits);
}

// Several values share a group code, so their order gives the meaning: targets and reals count the
// points and reals met so far.
void TdwgViewport::ReadXData(TdwgBits& Bits, std::uint64_t Start, std::uint64_t End) {
  auto& e = E<TcdDXFViewport>();
  Bits.SetPos(Start);
  while (Bits.Pos() < End && !Bits.Failed()) {
    const int code = Bits.ReadRC();
    switch (code) {
      case 3: e.FrozenLayers.push_back(ReadXDataHandle(Bits)); break;
      case 5: handle = ReadXDataHandle(Bits); break;
      case 10: {
        const TFPoint p = Bits.Read3RD();
        if (targets == 0) e.ViewTarget = p;
        if (targets == 1) e.ViewDirection = p;
        ++targets;
        break;
      }
      case 40: {
        // Reals 0, 10, 5, 7 give twist 0, view height 10, then one Offset call with X = 5 and
        // another with Y = 7. Later reals are read and dropped.
        const double v = Bits.ReadRD();
        if (reals == 0) e.TwistAngle = ToSingle(v * kRadToDeg);
        if (reals == 1) e.ViewHeight = ToSingle(v);
        if (reals == 2) e.Offset({v, 0, 0});
        if (reals == 3) e.Offset({0, v, 0});
        ++reals;
        break;
      }
      default: SkipXDataValue(Bits, code); break;
    }
  }
}

void TdwgViewport::References(TdwgObjectSource& Reader) {
  auto& e = E<TcdDXFViewport>();
  if (e.BoundaryHandle != 0) e.SetBoundary(Reader.ObjByHandle(e.BoundaryHandle));
  TdwgEntity::References(Reader);
}

// --- raster images ---

void TdwgImageEnt::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFImageEnt>();
  Bits.ReadBL();
  e.Point1 = Bits.Read3BD();
  e.Point2 = Bits.Read3BD();
  e.Point3 = Bits.Read3BD();
  e.Point4 = Bits.Read2RD();
  Bits.ReadBS();
  Bits.Skip(25);
  if (Bits.ReadBS() == 1) {
    Bits.Skip(2 * 128);
    return;
  }
  const std::int32_t vertices = Bits.ReadBL();
  // Widened to 64 bits before multiplying: 16,777,216 vertices times 128 would already overflow 32
  // bits.
  if (FitsInObject(Bits, vertices, 128)) Bits.Skip(std::int64_t{std::max(vertices, 0)} * 128);
}

void TdwgImageEnt::ReadData(TdwgBits& Bits) {
  TdwgEntity::ReadData(Bits);
  E<TcdDXFImageEnt>().ImageDefHandle = ReadH(Bits);
}

// --- OLE frames ---

void TdwgOLE2Frame::ReadEntData(TdwgBits& Bits) {
  // The data length counts the 128 bytes of fixed fields before the data.
  constexpr std::int32_t kFixedBytes = 128;
  auto& e = E<TcdDXFOle2Frame>();
  Bits.ReadBS();
  if (R2000()) Bits.ReadBS();
  const std::int32_t length = Bits.ReadBL();
  // From here to the data lie the 128 fixed bytes: 2 skipped, 96 in four points, 22 skipped, 1 for
  // the type and 7 skipped.
  Bits.Skip(16);
  e.Point = Bits.Read3RD();
  Bits.Read3RD();
  e.Point2 = Bits.Read3RD();
  Bits.Read3RD();
  Bits.Skip(176);
  e.OleType = static_cast<std::uint8_t>(Bits.ReadRC());
  Bits.Skip(56);
  // A length of 1128 leaves 1000 data bytes; 128 or less leaves BinData untouched.
  if (length > kFixedBytes && FitsInObject(Bits, length - kFixedBytes, 8))
    e.BinData = Bits.ReadBytes(static_cast<std::size_t>(length - kFixedBytes));
  if (R2000()) Bits.Skip(8);
}

}  // namespace jv::dwg
