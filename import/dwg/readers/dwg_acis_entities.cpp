// REGION, 3DSOLID and BODY objects: their ACIS data as the body's text.

#include "import/dwg/readers/dwg_acis_data.h"
#include "import/dwg/readers/dwg_entity_readers.h"

namespace jv::dwg {

void TdwgACISEntity::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFACISEntity>();
  TdwgACISData data = ReadACISData(Bits, Bits.EndPos());
  e.SATText = std::move(data.Text);
  e.TextSource = data.TextSource;
  // Fields this reader skips lie between the data and the handles; the
  // pair of bytes that ends them shows where the handles start. R13 and
  // R14 give no other way to find them, and handles read from inside
  // those fields would drop the body and break the entity chain. Without
  // the pair the handles are read right after the data.
  const std::uint64_t start = Bits.Pos();
  handlesFound = ScanRegionHandles(Bits, Bits.EndPos());
  if (!handlesFound) Bits.SetPos(start);
}

void TdwgACISEntity::References(TdwgObjectSource& Reader) {
  if (!handlesTrusted) {
    layerHandle = 0;
    lineTypeHandle = 0;
  }
  TdwgEntity::References(Reader);
}

void TdwgRegion::ReadEntData(TdwgBits& Bits) {
  TdwgACISEntity::ReadEntData(Bits);
  handlesTrusted = handlesFound;
}

}  // namespace jv::dwg
