// REGION, 3DSOLID and BODY objects: their ACIS data as the body's text.

#include "import/dwg/readers/dwg_acis_data.h"
#include "import/dwg/readers/dwg_entity_readers.h"

namespace jv::dwg {

void TdwgACISEntity::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFACISEntity>();
  TdwgACISData data = ReadACISData(Bits, Bits.EndPos());
  e.SATText = std::move(data.Text);
  e.TextSource = data.TextSource;
  // Fields this reader skips (the wireframe the body was last shown as)
  // lie between the data and the handles. Where the entity's size says
  // where the handles start, the common read steps over them. Without it,
  // the pair of bytes that ended those fields in the drawings met is
  // looked for, and without the pair the handles are read right after
  // the data; handles read from inside those fields would drop the body
  // and break the entity chain.
  if (handlesAt > Bits.Pos() && handlesAt <= Bits.EndPos()) {
    handlesFound = true;
    return;
  }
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
