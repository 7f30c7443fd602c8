/*
 * Reads what DWG objects have in common: the frame, extended data, the shared entity fields and
 * the handles behind them. ReadObjectFields drives it and ends in the virtual ReadData; for
 * entities that calls ReadEntData for the fields of the one kind and then goes on to the handles.
 * Reading stores handles as plain numbers, which GetOwner and References turn into objects later.
 * Errors are not thrown here: they travel as the failed state of the bit stream, which DropObject
 * sets on purpose.
 */
#include "import/dwg/readers/dwg_object.h"

#include <array>
#include <iterator>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/groups.h"

namespace jv::dwg {

bool FitsInObject(TdwgBits& Bits, std::int64_t Count, std::uint64_t MinBits) {
  if (Count <= 0) return true;
  const std::uint64_t left = Bits.Pos() < Bits.EndPos() ? Bits.EndPos() - Bits.Pos() : 0;
  // Divides rather than multiplies, so a huge count cannot overflow. With 100 bits left and 8 an
  // item, 12 items fit and 13 drop the object.
  if (MinBits == 0 || static_cast<std::uint64_t>(Count) <= left / MinBits) return true;
  DropObject(Bits);
  return false;
}

void DropObject(TdwgBits& Bits) {
  const std::uint64_t left = Bits.Pos() < Bits.EndPos() ? Bits.EndPos() - Bits.Pos() : 0;
  // One bit more than is left, so the skip runs over the end even when nothing remains.
  Bits.Skip(static_cast<std::int64_t>(left) + 1);
}

void TdwgObject::SkipHandles(TdwgBits& Bits, std::int32_t Count) {
  if (!R2004()) {
    // Count plays no part before R2004: the run is ended by the handle of code 3, which is
    // consumed too.
    SkipHandlesUntil(Bits, 3);
    return;
  }
  if (!FitsInObject(Bits, Count, 8)) return;
  for (std::int32_t i = 0; i < Count && !Bits.Failed(); ++i) ReadH(Bits);
}

bool TdwgObject::SkipHandlesUntil(TdwgBits& Bits, int Code) {
  // Each handle takes at least a byte and a failed stream stays failed, so
  // the loop ends at the object's end at the latest.
  int code = -1;
  while (!Bits.Failed()) {
    ReadH(Bits, code);
    if (!Bits.Failed() && code == Code) return true;
  }
  return false;
}

// Before R2004 the data names just the two ends of the owned run; from then on it lists every
// handle, and the ends are copied from the list so that both forms can be used alike. ownedCount
// has to be set by the field readers before this call; at 0 nothing is read.
void TdwgObject::ReadOwnedHandles(TdwgBits& Bits) {
  if (!R2004()) {
    firstOwned = ReadH(Bits);
    lastOwned = ReadH(Bits);
    return;
  }
  if (ownedCount <= 0 || !FitsInObject(Bits, ownedCount, 8)) return;
  ownedList.reserve(static_cast<std::size_t>(ownedCount));
  for (std::int32_t i = 0; i < ownedCount && !Bits.Failed(); ++i) ownedList.push_back(ReadH(Bits));
  firstOwned = ownedList.front();
  lastOwned = ownedList.back();
}

int DwgLineWeight(int Index) {
  static constexpr std::array<int, 24> kWeights{0,  5,  9,  13, 15, 18, 20,  25,  30,  35,  40,  50,
                                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  // Index 5 gives 18, that is 0.18 mm; an index outside the table gives 0. The largest weight,
  // 211, still fits the byte in which TdwgEntity keeps it.
  return Index >= 0 && Index < static_cast<int>(kWeights.size()) ? kWeights[Index] : 0;
}

// --- common entity data ---

void TdwgEntity::ReadData(TdwgBits& Bits) {
  if (Bits.ReadB() != 0) {
    // A block of size bytes that is not used. A negative size would move the position backwards,
    // so it drops the object.
    const std::int32_t size = Bits.ReadRL();
    if (size < 0) return DropObject(Bits);
    Bits.Skip(std::int64_t{size} * 8);
  }
  // R13 and R14 give the entity's size in bits here, which is where its
  // handles start: R2000 gives it in the object's frame.
  if (!R2000()) handlesAt = static_cast<std::uint32_t>(Bits.ReadRL());
  entityMode = static_cast<std::uint8_t>(Bits.ReadBB());
  const std::int32_t reactors = Bits.ReadBL();
  if (!R2000()) noLineTypeHandle = Bits.ReadB() != 0;
  const bool noLinks = Bits.ReadB() != 0;
  color = Bits.ReadBS();
  // Top bits 10 announce one more number. It is not used but must be read, or all later fields
  // would be taken from the wrong bits.
  if (R2004() && (color & 0xC000) == 0x8000) Bits.ReadBL();
  // A transparency follows when its flag is set.
  if (R2004() && (color & 0x2000) != 0) Bits.ReadBL();
  // 256 is kept whole, as its low byte would be 0, another colour. Other values lose their flag
  // bits: 0x2007 becomes 7.
  if (color != 256) color &= 0xFF;
  entity->SetLineTypeScale(Bits.ReadBD());
  int plotStyleFlags = 0;
  if (R2000()) {
    // Only the value 3 has a line type handle behind it; 2 clears the line type at once.
    const int lineTypeFlags = Bits.ReadBB();
    noLineTypeHandle = lineTypeFlags != 3;
    if (lineTypeFlags == 2) entity->SetLType(nullptr);
    plotStyleFlags = Bits.ReadBB();
  }
  entity->SetVisibility(Bits.ReadBS() == 0);
  if (R2000()) lineWeight = static_cast<std::uint8_t>(DwgLineWeight(Bits.ReadRC()));
  ReadEntData(Bits);
  // Fields this reader does not know end where the handles begin.
  if (handlesAt > Bits.Pos() && handlesAt <= Bits.EndPos()) Bits.SetPos(handlesAt);

  if (entityMode == 0) ownerHandle = ReadH(Bits);
  SkipHandles(Bits, reactors);
  int code = 0;
  // R13 and R14 store the layer and line type before the chain links, R2000 and later behind them,
  // hence the two mirrored blocks. A layer handle counts only with code 5.
  if (!R2000()) {
    const std::int32_t layer = ReadH(Bits, code);
    if (code == 5) layerHandle = layer;
    if (!noLineTypeHandle) lineTypeHandle = ReadH(Bits);
  }
  if (!noLinks) {
    if (!R2004()) ReadH(Bits);
    nextHandle = ReadH(Bits);
  } else {
    // Without links the next entity is the one with the following handle, so handle must be set
    // before the fields are read.
    nextHandle = handle + 1;
  }
  if (R2000()) {
    const std::int32_t layer = ReadH(Bits, code);
    if (code == 5) layerHandle = layer;
    if (!noLineTypeHandle) lineTypeHandle = ReadH(Bits);
  }
  // Read to step over it: polylines and inserts go on with their own handles right behind.
  if (plotStyleFlags == 3) ReadH(Bits);
}

// An entity with an owner handle goes to that object, the others to the ENTITIES section, mode 1
// marked as paper space. The next handle is passed on even when no owner was found, so that the
// chain goes on.
TcdDXFEntity* TdwgEntity::GetOwner(TdwgObjectSource& Reader) {
  TcdDXFEntity* owner = nullptr;
  if (ownerHandle != 0) {
    owner = Reader.ObjByHandle(ownerHandle);
  } else {
    if (entityMode == 1) entity->SetPaperSpace(1);
    owner = Reader.Converter().GetSection(csEntities);
  }
  Reader.SetNextHandle(nextHandle);
  return owner;
}

void TdwgEntity::References(TdwgObjectSource& Reader) {
  // A handle of 0 leaves the line type or layer untouched.
  if (lineTypeHandle != 0) entity->SetLType(ObjByHandle<TcdDXFLineType>(Reader, lineTypeHandle));
  if (layerHandle != 0) entity->SetLayer(ObjByHandle<TcdDXFLayer>(Reader, layerHandle));
  if (color != kNoColor) entity->SetColor(TcdDXFConverter::IntToColor(color));
  entity->SetLWeight(lineWeight);
}

// --- the object's frame ---

bool ReadObjectFields(TdwgObject& Object, TdwgBits& Bits) {
  if (Object.R2000()) Object.handlesAt = static_cast<std::uint32_t>(Bits.ReadRL());
  Object.ReadH(Bits);
  // Each block takes at least 18 bits, so the loop ends with the object.
  while (!Bits.Failed()) {
    const int size = Bits.ReadBS();
    if (size == 0 || Bits.Failed()) break;
    Object.ReadH(Bits);
    // The negative size is tested apart, because FitsInObject takes a negative count for none and
    // lets it pass.
    if (size < 0 || !FitsInObject(Bits, size, 8)) {
      DropObject(Bits);
      break;
    }
    const std::uint64_t start = Bits.Pos();
    const std::uint64_t end = start + std::uint64_t(size) * 8;
    Object.ReadXData(Bits, start, end);
    if (Bits.Failed()) break;
    // Set to the block's end whatever ReadXData consumed; the base version reads nothing at all.
    Bits.SetPos(end);
  }
  if (!Bits.Failed()) Object.ReadData(Bits);
  Object.damagedValue = Bits.DamagedValue();
  return !Bits.Failed();
}

bool HoldsDrawnEntities(const TcdDXFConverter& Converter, TcdDXFEntity* Group) {
  return Group && (Group == Converter.GetSection(csEntities) || As<TcdDXFBlock>(Group));
}

std::unique_ptr<TcdDXFEntity> TakeOutOfGroup(TcdDXFEntity* Group, TcdDXFEntity* Entity) {
  auto* group = As<TcdDXFGroup>(Group);
  if (!group) return nullptr;
  auto& list = group->Entities;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->get() != Entity) continue;
    std::unique_ptr<TcdDXFEntity> taken = std::move(*it);
    // A reverse iterator's base lies one behind its element. For the last of three children
    // it.base() is position 3, while next(it).base() is 2, the child itself.
    list.erase(std::next(it).base());
    return taken;
  }
  return nullptr;
}

// --- extended data ---

void SkipXDataValue(TdwgBits& Bits, int Code) {
  switch (Code) {
    case 0: {
      // A length byte, 16 further bits, then the characters: a string of 5 takes 8 + 16 + 40 = 64
      // bits.
      const int length = Bits.ReadRC();
      Bits.ReadRS();
      Bits.Skip(std::int64_t{length} * 8);
      break;
    }
    case 2: Bits.Skip(8); break;
    case 3: case 5: case 40: case 41: case 42: Bits.Skip(64); break;
    case 4: Bits.Skip(std::int64_t{Bits.ReadRC()} * 8); break;
    // A point: three doubles of 64 bits.
    case 10: case 11: case 12: case 13: Bits.Skip(192); break;
    case 70: Bits.Skip(16); break;
    case 71: Bits.Skip(32); break;
    default: break;
  }
}

// Handles are kept in 32 bits, so the upper four bytes are dropped: six zero bytes, then 01 2F
// give 303.
std::int32_t ReadXDataHandle(TdwgBits& Bits) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | static_cast<std::uint64_t>(Bits.ReadRC());
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

}  // namespace jv::dwg
