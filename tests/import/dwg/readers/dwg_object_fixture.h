#pragma once
// Hand assembly of whole DWG objects for the object reader tests: a writer
// of the compressed value types on top of BitString, the common entity data
// of each version, and a stand-in for the file reader.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bit_string.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/readers/dwg_object.h"

namespace dwgtest {

using namespace jv::dwg;

inline constexpr std::uint8_t kR13 = 4;
inline constexpr std::uint8_t kR14 = 5;
inline constexpr std::uint8_t kR2000 = 6;
inline constexpr std::uint8_t kR2004 = 7;

// Writes values in their shortest form where the format has one.
class DwgWriter {
 public:
  explicit DwgWriter(std::uint8_t version) : version_(version) {}

  DwgWriter& Bits(std::string_view s) { bits_.Bits(s); return *this; }
  DwgWriter& B(int v) { bits_.Bits(v ? "1" : "0"); return *this; }
  DwgWriter& BB(int v) { B(v >> 1); return B(v & 1); }
  DwgWriter& RC(int v) { bits_.Byte(v & 0xFF); return *this; }
  DwgWriter& RS(int v) { RC(v); return RC(v >> 8); }
  DwgWriter& RL(std::int32_t v) { RS(v & 0xFFFF); return RS((v >> 16) & 0xFFFF); }
  DwgWriter& RD(double v) { bits_.Double(v); return *this; }
  DwgWriter& BS(int v) {
    if (v == 0) return Bits("10");
    if (v == 256) return Bits("11");
    if (v > 0 && v < 256) return Bits("01").RC(v);
    return Bits("00").RS(v);
  }
  DwgWriter& BL(std::int32_t v) {
    if (v == 0) return Bits("10");
    if (v > 0 && v < 256) return Bits("01").RC(v);
    return Bits("00").RL(v);
  }
  DwgWriter& BD(double v) {
    if (v == 0) return Bits("10");
    if (v == 1.0) return Bits("01");
    return Bits("00").RD(v);
  }
  DwgWriter& DD(double def, double v) { return v == def ? Bits("00") : Bits("11").RD(v); }
  DwgWriter& Pt2RD(double x, double y) { return RD(x).RD(y); }
  DwgWriter& Pt3RD(double x, double y, double z) { return RD(x).RD(y).RD(z); }
  DwgWriter& Pt2BD(double x, double y) { return BD(x).BD(y); }
  DwgWriter& Pt3BD(double x, double y, double z) { return BD(x).BD(y).BD(z); }
  DwgWriter& BT(double v) {
    if (version_ >= kR2000) return v == 0 ? B(1) : B(0).BD(v);
    return BD(v);
  }
  // The default extrusion (0, 0, 1).
  DwgWriter& BE() { return version_ >= kR2000 ? B(1) : Pt3BD(0, 0, 1); }
  DwgWriter& T(std::string_view s) {
    BS(static_cast<int>(s.size()));
    bits_.Text(s);
    return *this;
  }
  // An absolute handle reference with the given code.
  DwgWriter& H(int code, std::uint32_t value) {
    int n = 0;
    for (std::uint32_t v = value; v != 0; v >>= 8) ++n;
    RC(code << 4 | n);
    for (int i = n - 1; i >= 0; --i) RC(static_cast<int>((value >> (8 * i)) & 0xFF));
    return *this;
  }
  DwgWriter& Bytes(int count, int value) {
    for (int i = 0; i < count; ++i) RC(value);
    return *this;
  }

  // What precedes the object's own fields: the R2000 size, the own handle
  // and the end of the (empty) extended data.
  DwgWriter& Frame(std::uint32_t handle) {
    size_at_ = bits_.Size();
    if (version_ >= kR2000) RL(0);
    return H(0, handle).BS(0);
  }
  // Frame with one block of extended data bytes of an application.
  DwgWriter& FrameWithXData(std::uint32_t handle, const std::vector<std::uint8_t>& xdata) {
    size_at_ = bits_.Size();
    if (version_ >= kR2000) RL(0);
    H(0, handle).BS(static_cast<int>(xdata.size())).H(5, 0x12);
    for (std::uint8_t b : xdata) RC(b);
    return BS(0);
  }

  struct Common {
    int entityMode = 2;   // no owner handle
    std::uint32_t owner = 0x40;  // with entity mode 0
    int color = 1;
    int lineTypeFlags = 0;  // R2000: 3 means a line-type handle follows
    int lineWeight = 0;
    bool links = false;   // false: no links, next is own handle + 1
  };
  // The common entity data up to the type's own fields.
  DwgWriter& CommonHead(const Common& c) {
    B(0);
    if (version_ < kR2000) {
      size_at_ = bits_.Size();
      RL(0);
    }
    BB(c.entityMode).BL(0);
    if (version_ < kR2000) B(c.lineTypeFlags == 3 ? 0 : 1);
    B(c.links ? 0 : 1);
    BS(c.color);
    BD(1.0);
    if (version_ >= kR2000) BB(c.lineTypeFlags).BB(0);
    BS(0);
    if (version_ >= kR2000) RC(c.lineWeight);
    return *this;
  }
  // The common handles after the type's fields: layer and line type.
  DwgWriter& CommonHandles(const Common& c, std::uint32_t layer, std::uint32_t lineType) {
    if (c.entityMode == 0) H(4, c.owner);
    if (version_ < kR2004) H(3, 0);  // the extension dictionary ends the reactors
    if (version_ < kR2000) {
      H(5, layer);
      if (c.lineTypeFlags == 3) H(5, lineType);
    }
    if (c.links) {
      if (version_ < kR2004) H(4, 0);
      H(4, 0x99);
    }
    if (version_ >= kR2000) {
      H(5, layer);
      if (c.lineTypeFlags == 3) H(5, lineType);
    }
    return *this;
  }

  // The entity's size (R2000: in the frame; R13, R14: in the common data),
  // 0 unless set: the handles start here.
  DwgWriter& HandlesStartHere() {
    DwgWriter size(version_);
    size.RL(static_cast<std::int32_t>(bits_.Size()));
    bits_.Overwrite(size_at_, size.bits_);
    return *this;
  }

  std::uint8_t version() const { return version_; }
  std::vector<std::uint8_t> Pack() const { return bits_.Pack(); }
  std::size_t Size() const { return bits_.Size(); }

 private:
  std::uint8_t version_;
  BitString bits_;
  std::size_t size_at_ = 0;
};

// The file reader as the object readers see it.
class FakeSource : public TdwgObjectSource {
 public:
  TcdDXFConverter& Converter() override { return converter; }
  TcdDXFEntity* ObjByHandle(std::int32_t Handle) override {
    ++lookups;
    const auto it = objects.find(Handle);
    return it == objects.end() ? nullptr : it->second;
  }
  void SetNextHandle(std::int32_t Handle) override { next = Handle; }
  float ArrowSize() const override { return arrowSize; }

  TcdDXFConverter converter;
  std::map<std::int32_t, TcdDXFEntity*> objects;
  std::int32_t next = -1;
  float arrowSize = 0.25f;
  int lookups = 0;
};

// Reads the object from its bytes as the file reader does; false when it
// is dropped.
inline bool ReadObject(TdwgObject& object, const std::vector<std::uint8_t>& bytes, std::uint8_t version,
                       std::int32_t handle = 0x20) {
  object.version = version;
  object.handle = handle;
  TdwgBits bits(bytes);
  return ReadObjectFields(object, bits);
}

}  // namespace dwgtest
