// Texts, attributes, attribute definitions and multi-line texts.

#include <string>

#include "import/dwg/model/table_items.h"
#include "import/dwg/readers/dwg_entity_readers.h"

namespace jv::dwg {

// Fills text models from a DWG bit stream whose fields have no tags, so each value is known only
// by its place in the sequence. The ReadEntData methods take geometry and content, and the
// ReadData methods take the style handle after the base class has read its part. References later
// turns that handle into a style object. Reads whose result is dropped still move the stream on,
// and removing one would shift the fields after it.
void TdwgText::ReadData(TdwgBits& Bits) {
  TdwgEntity::ReadData(Bits);
  styleHandle = ReadH(Bits);
}

void TdwgText::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFText>();
  if (R2000()) {
    // A set bit means the field is absent.
    const int flags = Bits.ReadRC();
    const double elevation = (flags & 0x01) == 0 ? Bits.ReadRD() : 0.0;
    const TFPoint insertion = Bits.Read2RD();
    e.Point = {insertion.X, insertion.Y, elevation};
    if ((flags & 0x02) == 0) {
      // The insertion point serves as the default the second point is coded against, so it must be
      // read first. With flags 0x03 neither elevation nor second point is stored: the elevation is
      // 0 and Point2 copies Point.
      e.Point2.X = Bits.ReadDD(insertion.X);
      e.Point2.Y = Bits.ReadDD(insertion.Y);
      e.Point2.Z = elevation;
    } else {
      e.Point2 = e.Point;
    }
    e.Extrusion = Bits.ReadBE(version);
    Bits.ReadBT(version);
    // From here an absent field leaves the value the model entity already holds. Angles are stored
    // in radians and kept in degrees.
    if ((flags & 0x04) == 0) e.Oblique = ToSingle(Bits.ReadRD() * kRadToDeg);
    if ((flags & 0x08) == 0) e.Rotation = ToSingle(Bits.ReadRD() * kRadToDeg);
    e.Height = Bits.ReadRD();
    if ((flags & 0x10) == 0) e.WidthFactor = ToSingle(Bits.ReadRD());
    e.SetTextValue(ZeroEnded(Bits.ReadT()));
    if ((flags & 0x20) == 0) e.SetGeneration(static_cast<std::uint8_t>(Bits.ReadBS()));
    if ((flags & 0x40) == 0) e.HAlign = static_cast<std::uint8_t>(Bits.ReadBS());
    if ((flags & 0x80) == 0) e.VAlign = static_cast<std::uint8_t>(Bits.ReadBS());
    return;
  }
  // Both points lie at the elevation in the text's plane, as from R2000 on.
  const double elevation = Bits.ReadBD();
  e.Point = Bits.Read2RD();
  e.Point2 = Bits.Read2RD();
  // Z is set after both reads because each assignment above replaces the whole point.
  e.Point.Z = e.Point2.Z = elevation;
  e.Extrusion = Bits.Read3BD();
  Bits.ReadBD();
  e.Oblique = ToSingle(Bits.ReadBD() * kRadToDeg);
  e.Rotation = ToSingle(Bits.ReadBD() * kRadToDeg);
  e.Height = Bits.ReadBD();
  e.WidthFactor = ToSingle(Bits.ReadBD());
  e.SetTextValue(ZeroEnded(Bits.ReadT()));
  e.SetGeneration(static_cast<std::uint8_t>(Bits.ReadBS()));
  e.HAlign = static_cast<std::uint8_t>(Bits.ReadBS());
  e.VAlign = static_cast<std::uint8_t>(Bits.ReadBS());
}

void TdwgText::References(TdwgObjectSource& Reader) {
  E<TcdDXFText>().SetStyle(ObjByHandle<TcdDXFStyle>(Reader, styleHandle));
  TdwgEntity::References(Reader);
}

// An attribute is a text with more fields behind it, so the text part must be read to its end
// before the tag.
void TdwgAttrib::ReadEntData(TdwgBits& Bits) {
  TdwgText::ReadEntData(Bits);
  auto& e = E<TcdDXFAttrib>();
  e.Tag = ZeroEnded(Bits.ReadT());
  Bits.ReadBS();
  e.Flags = static_cast<std::uint8_t>(Bits.ReadRC());
}

void TdwgAttdef::ReadEntData(TdwgBits& Bits) {
  TdwgText::ReadEntData(Bits);
  auto& e = E<TcdDXFAttdef>();
  e.Tag = ZeroEnded(Bits.ReadT());
  Bits.ReadBS();
  e.Flags = static_cast<std::uint8_t>(Bits.ReadRC());
  Bits.ReadT();
}

// --- multi-line text ---

namespace {

// Tabs and line feeds become the value's own codes; a trailing zero byte
// of the file goes.
std::string MTextValue(const std::string& Raw) {
  std::string out;
  out.reserve(Raw.size());
  // Only one closing zero byte is dropped, and back() is not called on an empty string. "A", tab,
  // "B", zero comes out as "A^IB".
  const size_t n = !Raw.empty() && Raw.back() == '\0' ? Raw.size() - 1 : Raw.size();
  for (size_t i = 0; i < n; ++i) {
    if (Raw[i] == '\t')
      out += "^I";
    else if (Raw[i] == '\n')
      out += "^J";
    else
      out += Raw[i];
  }
  return out;
}

}  // namespace

void TdwgMText::ReadData(TdwgBits& Bits) {
  TdwgEntity::ReadData(Bits);
  styleHandle = ReadH(Bits);
}

void TdwgMText::ReadEntData(TdwgBits& Bits) {
  auto& e = E<TcdDXFMText>();
  e.Point = Bits.Read3BD();
  e.Extrusion = Bits.Read3BD();
  e.XDirection = Bits.Read3BD();
  e.ReferenceWidth = ToSingle(Bits.ReadBD());
  e.Height = Bits.ReadBD();
  e.Attachment = static_cast<std::uint8_t>(Bits.ReadBS());
  Bits.ReadBS();
  Bits.Read2BD();
  e.Text = MTextValue(Bits.ReadT());
  if (R2000()) {
    Bits.ReadBS();
    e.LineSpacingFactor = ToSingle(Bits.ReadBD());
    Bits.ReadB();
  }
  if (R2004()) Bits.Skip(2);
}

void TdwgMText::References(TdwgObjectSource& Reader) {
  // The style is replaced only when the handle leads to one; otherwise the entity keeps the Style
  // it had.
  if (auto* style = ObjByHandle<TcdDXFStyle>(Reader, styleHandle)) E<TcdDXFMText>().Style = style;
  TdwgEntity::References(Reader);
}

}  // namespace jv::dwg
