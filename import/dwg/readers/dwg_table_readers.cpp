/*
 * Reads the objects that are not drawn themselves: blocks, layers, text styles, line types,
 * viewports, layouts, image definitions and the draw order. Fields have no tags, so each ReadData
 * takes them strictly in stored order and reads even those it discards. Blocks, layers, styles,
 * line types and viewports begin with ReadTableCommon. GetOwner then names the section or table
 * that takes the entry, and References resolves the handles kept as numbers.
 */
#include "import/dwg/readers/dwg_table_readers.h"

#include <algorithm>

#include "import/dwg/model/converter.h"
#include "platform/text/ascii_case.h"

namespace jv::dwg {

namespace {

// The converter's table of that slot, made when the drawing has none yet.
TcdDXFEntity* TableOf(TcdDXFConverter& Converter, TConvSection Slot, const char* Name) {
  if (TcdDXFTable* table = Converter.GetSection(Slot)) return table;
  auto* table = static_cast<TcdDXFTable*>(Converter.NewEntity(Converter.GetSection(csTables), CreateEntity<TcdDXFTable>));
  if (!table) return nullptr;
  table->Name = Name;
  // Entered in the slot, so that the next entry finds this table and does not make a second one.
  Converter.SetSection(Slot, table);
  return table;
}

// The handles after a style or layer entry's control object: up to the
// extension dictionary (code 3) before R2004, one handle from then on.
void SkipEntryHandles(TdwgObject& Object, TdwgBits& Bits) {
  if (Object.R2004())
    Object.ReadH(Bits);
  else
    Object.SkipHandlesUntil(Bits, 3);
}

}  // namespace

// Reads the start shared by table entries, up to the two flag bits, and leaves the position at the
// entry's own fields. The flags come back as 64 and 16, apart from the low bits that blocks and
// styles add.
TdwgTableEntry ReadTableCommon(TdwgObject& Object, TdwgBits& Bits) {
  TdwgTableEntry entry;
  if (!Object.R2000()) Bits.ReadRL();
  Bits.ReadBL();
  if (Object.R2004()) Bits.ReadB();
  entry.name = Bits.ReadT();
  // Stored with their terminating zero; a name ends there.
  if (const auto zero = entry.name.find('\0'); zero != std::string::npos) entry.name.resize(zero);
  if (Bits.ReadB() != 0) entry.flags |= 64;
  Bits.ReadBS();
  if (Bits.ReadB() != 0) entry.flags |= 16;
  return entry;
}

// --- block headers ---

TcdDXFEntity* TdwgBlock::GetOwner(TdwgObjectSource& Reader) { return Reader.Converter().GetSection(csBlocks); }

void TdwgBlock::ReadData(TdwgBits& Bits) {
  auto& e = static_cast<TcdDXFBlock&>(*entity);
  const TdwgTableEntry entry = ReadTableCommon(*this, Bits);
  e.Name = entry.name;
  int flags = entry.flags;
  if (Bits.ReadB() != 0) flags |= 1;
  if (Bits.ReadB() != 0) flags |= 2;
  if (Bits.ReadB() != 0) flags |= 4;
  if (Bits.ReadB() != 0) flags |= 8;
  e.Flags = static_cast<std::uint8_t>(flags);
  if (R2000()) Bits.ReadB();
  // A block with bit 4 or 8 set has no count in its data, so ownedCount stays 0.
  if (R2004() && (flags & 12) == 0) ownedCount = Bits.ReadBL();
  e.BasePoint = Bits.Read3BD();
  e.XrefPath = Bits.ReadT();
  // What an external reference draws is in another file: name, flags, base point and path are
  // enough, and the owned handles stay 0.
  if ((flags & TcdDXFBlock::kExternalReference) != 0) return;
  if (R2000()) {
    // Insert counts end with a zero byte; a failed stream reads zeros.
    while (Bits.ReadRC() != 0) {
    }
    Bits.ReadT();
    const std::int32_t preview = Bits.ReadBL();
    // The preview's size in bytes. A negative one passes this test as none, so it is raised to 0
    // before the skip.
    if (!FitsInObject(Bits, preview, 8)) return;
    Bits.Skip(std::int64_t{std::max(preview, 0)} * 8);
  }
  // The owned run begins one handle after the first of code 5. When the object ends before that,
  // the stream has failed already.
  if (!SkipHandlesUntil(Bits, 5)) return;
  ReadH(Bits);
  ReadOwnedHandles(Bits);
}

// --- layers ---

TcdDXFEntity* TdwgLayer::GetOwner(TdwgObjectSource& Reader) {
  return TableOf(Reader.Converter(), csLayers, "LAYER");
}

void TdwgLayer::ReadData(TdwgBits& Bits) {
  auto& e = static_cast<TcdDXFLayer&>(*entity);
  e.Name = ReadTableCommon(*this, Bits).name;
  int flags = 0;
  if (R2000()) {
    // R2000 packs the flags into one number, of which five bits are used. R13 and R14 store four
    // single bits, lowest first: 0, 1, 0, 0 gives 2, a layer that is off.
    flags = Bits.ReadBS() & 0x1F;
  } else {
    for (int bit = 0; bit < 4; ++bit)
      if (Bits.ReadB() != 0) flags |= 1 << bit;
  }
  if (R2004()) {
    Bits.Skip(2);
    color = Bits.ReadBL() & 0xFFFFFF;
  } else {
    color = Bits.ReadBS();
  }
  // A layer that is off keeps that as a negative colour.
  if ((flags & 2) != 0) color = -color;
  e.Flags = static_cast<std::uint8_t>(flags & ~2);
  // Bit 16 is the plot flag: 0x11 gives 1, 0x01 gives 0. Older files have no such bit and leave
  // the field alone.
  if (R2000()) e.Plottable = static_cast<std::uint8_t>((flags >> 4) & 1);
  ReadH(Bits);
  SkipEntryHandles(*this, Bits);
  ReadH(Bits);
  if (R2000()) ReadH(Bits);
  int code = 0;
  const std::int32_t lineType = ReadH(Bits, code);
  // With any other code the handle is not taken, and References then leaves the layer's lines
  // alone.
  if (code == 5) lineTypeHandle = lineType;
}

void TdwgLayer::References(TdwgObjectSource& Reader) {
  auto& e = static_cast<TcdDXFLayer&>(*entity);
  e.Pen.Color = TcdDXFConverter::IntToColor(color);
  // Points into the line type itself, which must therefore live as long as the layer uses it.
  if (auto* lineType = ObjByHandle<TcdDXFLineType>(Reader, lineTypeHandle)) e.Lines = &lineType->Lines;
}

// --- text styles ---

TcdDXFEntity* TdwgStyle::GetOwner(TdwgObjectSource& Reader) {
  return TableOf(Reader.Converter(), csStyles, "STYLE");
}

void TdwgStyle::ReadData(TdwgBits& Bits) {
  auto& e = E<TcdDXFStyle>();
  const TdwgTableEntry entry = ReadTableCommon(*this, Bits);
  e.Name = entry.name;
  int flags = entry.flags;
  if (Bits.ReadB() != 0) flags |= 1;
  if (Bits.ReadB() != 0) flags |= 8;
  e.Flags = static_cast<std::uint8_t>(flags);
  Bits.ReadBD();
  e.WidthFactor = ToSingle(Bits.ReadBD());
  e.Oblique = ToSingle(Bits.ReadBD() * kRadToDeg);
  e.Generation = static_cast<std::uint8_t>(Bits.ReadRC());
  e.LastHeight = ToSingle(Bits.ReadBD());
  e.PrimaryFont = Bits.ReadT();
  e.BigFont = Bits.ReadT();
  ReadH(Bits);
  SkipEntryHandles(*this, Bits);
}

// Looks for the first string in the block, the font's face name, and steps over the values in
// front of it. An unknown code skips nothing, but its own byte was read, so the loop still moves
// on. ReadObjectFields sets the position to the block's end afterwards, so leaving early does no
// harm.
void TdwgStyle::ReadXData(TdwgBits& Bits, std::uint64_t Start, std::uint64_t End) {
  auto& e = E<TcdDXFStyle>();
  Bits.SetPos(Start);
  while (Bits.Pos() < End && !Bits.Failed()) {
    const int code = Bits.ReadRC();
    if (code != 0) {
      SkipXDataValue(Bits, code);
      continue;
    }
    const int length = Bits.ReadRC();
    Bits.ReadRS();
    // An empty string ends the scan: no face name follows it.
    if (length == 0) return;
    std::string face = Bits.ReadBytes(static_cast<std::size_t>(length));
    if (Bits.Failed()) return;
    // The first block that gives a name wins; later ones do not replace it.
    if (e.FontName.empty()) e.FontName = std::move(face);
    return;
  }
}

// --- line types ---

TcdDXFEntity* TdwgLType::GetOwner(TdwgObjectSource& Reader) {
  return TableOf(Reader.Converter(), csLTypes, "LTYPE");
}

void TdwgLType::ReadData(TdwgBits& Bits) {
  auto& e = static_cast<TcdDXFLineType&>(*entity);
  e.Name = ReadTableCommon(*this, Bits).name;
  Bits.ReadT();
  Bits.ReadBD();
  Bits.ReadRC();
  const int dashes = Bits.ReadRC();
  // BD, BS, 2RD, 2BD, BS at their shortest.
  if (!FitsInObject(Bits, dashes, 2 + 2 + 128 + 4 + 2)) return;
  for (int i = 0; i < dashes && !Bits.Failed(); ++i) {
    // Only the dash length is kept; the other fields are read to reach the next dash.
    e.Lines.AddTick(ToSingle(Bits.ReadBD()));
    Bits.ReadBS();
    Bits.Read2RD();
    Bits.Read2BD();
    Bits.ReadBS();
  }
}

// --- viewport table entries ---

void TdwgVPort::ReadData(TdwgBits& Bits) {
  name = ReadTableCommon(*this, Bits).name;
  // Makes the comparison independent of case: "*Active" is found as well.
  for (char& c : name) c = jv::AsciiUpper(c);
  // Other entries are of no use, so the rest of their data stays unread.
  if (name != "*ACTIVE") return;
  Bits.Read2BD();
  Bits.Read2RD();
  Bits.Read3BD();
  viewDirection = Bits.Read3BD();
  twistAngle = ToSingle(Bits.ReadBD() * kRadToDeg);
  Bits.Read3BD();
  Bits.Skip(4);
  if (R2000()) Bits.Skip(8);
  Bits.Read2RD();
  Bits.Read2RD();
  Bits.ReadB();
  circleZoom = Bits.ReadBS();
}

TcdDXFEntity* TdwgVPort::GetOwner(TdwgObjectSource& Reader) {
  TcdDXFConverter& converter = Reader.Converter();
  // The first active entry read is the drawing's view.
  if (name == "*ACTIVE" && converter.HasVPort == 0) {
    // Also the latch that keeps later active entries from replacing this view.
    converter.HasVPort = 1;
    converter.ViewTwist = twistAngle;
    converter.ViewDirection = viewDirection;
  }
  // No container takes the entry: its values were copied to the converter.
  return nullptr;
}

// --- layouts ---

void TdwgLayout::ReadData(TdwgBits& Bits) {
  auto& e = E<TcdDXFLayout>();
  if (!R2000()) Bits.ReadRL();
  Bits.ReadBL();
  if (R2004()) Bits.ReadB();
  // Plot settings.
  Bits.ReadT();
  Bits.ReadT();
  Bits.ReadBS();
  for (int i = 0; i < 6; ++i) Bits.ReadBD();
  Bits.ReadT();
  Bits.Read2BD();
  // Kept until References stores it in the entity; the plot settings around it are read only to
  // pass them.
  paperUnits = Bits.ReadBS();
  Bits.ReadBS();
  Bits.ReadBS();
  Bits.Read2BD();
  Bits.Read2BD();
  if (!R2004()) Bits.ReadT();
  Bits.Read2BD();
  Bits.ReadT();
  Bits.ReadBS();
  Bits.Read3BD();
  if (R2004())
    for (int i = 0; i < 3; ++i) Bits.ReadBS();
  // The layout itself.
  e.Name = Bits.ReadT();
  Bits.ReadBS();
  Bits.ReadBS();
  Bits.Read3BD();
  Bits.Read2RD();
  Bits.Read2RD();
  Bits.Read3BD();
  Bits.Read3BD();
  Bits.Read3BD();
  Bits.ReadBD();
  Bits.ReadBS();
  Bits.Read3BD();
  Bits.Read3BD();
  if (R2004()) Bits.ReadBS();
  int code = 0;
  std::int32_t h = 0;
  // Two runs of handles precede the block's. With codes 4, 4, 3, 5, 4 the first loop stops at the
  // 3, and the second passes the 5 and takes the last 4. The first loop also ends at a null
  // handle, and both end when the stream fails.
  do {
    h = ReadH(Bits, code);
  } while (!Bits.Failed() && h != 0 && code != 3 && code != 5);
  do {
    h = ReadH(Bits, code);
  } while (!Bits.Failed() && code != 4);
  blockHandle = h;
}

void TdwgLayout::References(TdwgObjectSource& Reader) {
  auto& e = E<TcdDXFLayout>();
  e.Spare = paperUnits;
  // Nil when the handle leads to something other than a block.
  e.Block = ObjByHandle<TcdDXFBlock>(Reader, blockHandle);
  TdwgEntity::References(Reader);
}

// --- image definitions and the draw-order table ---

void TdwgImageDef::ReadData(TdwgBits& Bits) {
  if (!R2000()) Bits.ReadRL();
  Bits.ReadBL();
  if (Bits.ReadBB() == 3) Bits.ReadB();
  // Two doubles in front of the file name.
  Bits.Skip(128);
  E<TcdDXFImageDef>().FileName = Bits.ReadT();
}

void TdwgSortEntsTable::ReadData(TdwgBits& Bits) {
  auto& e = static_cast<TcdDXFSortEntsTable&>(*entity);
  if (!R2000()) Bits.ReadRL();
  const std::int32_t reactors = Bits.ReadBL();
  if (R2004()) Bits.ReadB();
  const std::int32_t entries = Bits.ReadBL();
  // Two handles an entry, a byte each at least.
  if (!FitsInObject(Bits, entries, 16)) return;
  // The handles come as two separate lists with the owner and reactors between them. Entry i of
  // SortHandles belongs to entry i of EntityHandles, so both loops must run over the same count. A
  // stream that fails midway can leave them uneven, but then the whole object is dropped.
  for (std::int32_t i = 0; i < entries && !Bits.Failed(); ++i) e.SortHandles.push_back(ReadH(Bits));
  ReadH(Bits);
  SkipHandles(Bits, reactors);
  ReadH(Bits);
  for (std::int32_t i = 0; i < entries && !Bits.Failed(); ++i) e.EntityHandles.push_back(ReadH(Bits));
}

}  // namespace jv::dwg
