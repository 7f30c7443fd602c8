// Byte strings written by hand for file fixtures, field by field as the
// format descriptions give them; independent of the writers under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace jv::test {

struct Bytes {
  std::vector<uint8_t> b;
  Bytes& raw(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& zero(std::size_t n) {
    b.insert(b.end(), n, 0);
    return *this;
  }
  Bytes& u8(unsigned v) {
    b.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  Bytes& le16(int v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    return *this;
  }
  Bytes& le32(int64_t v) {
    for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>((v >> (8 * k)) & 0xFF));
    return *this;
  }
  Bytes& real(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int k = 0; k < 8; ++k) b.push_back(static_cast<uint8_t>((u >> (8 * k)) & 0xFF));
    return *this;
  }
  Bytes& reals(std::initializer_list<double> vs) {
    for (double v : vs) real(v);
    return *this;
  }
  // A zero-terminated name in a field of `width` bytes.
  Bytes& name(const std::string& s, std::size_t width) {
    raw(s);
    return zero(width - s.size());
  }
  Bytes& add(const Bytes& o) {
    b.insert(b.end(), o.b.begin(), o.b.end());
    return *this;
  }
  std::size_t size() const { return b.size(); }
};

// The 24-byte head of the native file and the work file.
inline Bytes Head24(int type, int page = 0, int layer = 0, int lineType = 0, int width = 0, int t1 = 0, int t2 = 0,
                    int t3 = 0, int colour = 0) {
  Bytes h;
  h.le16(type).le16(page).le16(layer).zero(2).le16(lineType).le16(width).le16(t1).le16(t2).le16(t3).zero(2).le32(
      colour);
  return h;
}

// The 20-byte head of the QX7 file.
inline Bytes Head20(int type, int page = 0, int layer = 0, int lineType = 0, int width = 0, int t1 = 0, int t2 = 0,
                    int t3 = 0, int colour = 0) {
  Bytes h;
  h.le16(type).le16(page).le16(layer).le16(lineType).le16(width).le16(t1).le16(t2).le16(t3).le32(colour);
  return h;
}

// The 552-byte page payload.
inline Bytes PagePayload(const std::string& name, const std::string& frame = "", int paper = 4, int orientation = 0,
                         double ox = 0, double oy = 0, double scale = 1, double factor = 1) {
  Bytes p;
  p.name(name, 256).name(frame, 256).le16(paper).le16(orientation).zero(4).reals({ox, oy, scale, factor});
  return p;
}

inline Bytes LayerPayload(const std::string& name) {
  Bytes p;
  p.name(name, 256).zero(8);
  return p;
}

}  // namespace jv::test
