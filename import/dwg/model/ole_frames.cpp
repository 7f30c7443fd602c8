/*
 * Holds an embedded OLE object's frame: hex text passed in one or more calls is appended to
 * BinData as bytes, and the rectangle comes unsorted from two corner points.
 */
#include <stdexcept>

#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

namespace {

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

}  // namespace

TFRect TcdDXFOle2Frame::GetBox() {
  TFRect r;
  r.Left = Point.X;
  r.Top = Point.Y;
  r.Z1 = Point.Z;
  r.Right = Point2.X;
  r.Bottom = Point2.Y;
  r.Z2 = Point2.Z;
  return r;
}

void TcdDXFOle2Frame::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFCustomVertex::AssignEntity(Source);
  auto* s = As<TcdDXFOle2Frame>(Source);
  if (!s || s == this) return;
  LeadByte = s->LeadByte;
  BinData = s->BinData;
  OleType = s->OleType;
  Point2 = s->Point2;
}

void TcdDXFOle2Frame::SetBinData(const std::string& Hex) {
  const bool first = BinData.empty();
  const bool compound = Hex.compare(0, 4, "D0CF") == 0;
  const size_t start = BinData.size();
  BinData.reserve(start + Hex.size() / 2);
  for (size_t i = 0; i + 1 < Hex.size(); i += 2) {
    const int hi = HexDigit(Hex[i]), lo = HexDigit(Hex[i + 1]);
    if (hi < 0 || lo < 0) {
      // Only this call's bytes are dropped, so a bad digit leaves earlier data as it was.
      BinData.resize(start);
      throw std::invalid_argument("'" + Hex.substr(i, 2) + "' is not a valid hexadecimal value");
    }
    BinData.push_back(static_cast<char>(hi * 16 + lo));
  }
  // From a first piece without the D0CF signature only byte 24 is kept, in LeadByte. BinData stays
  // empty, so the next piece counts as first again.
  if (first && !compound) {
    if (BinData.size() > 24) LeadByte = static_cast<uint8_t>(BinData[24]);
    BinData.clear();
  }
}

}  // namespace jv::dwg
