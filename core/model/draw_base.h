// The element record and the small records of the curve and hatch stores.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace jorvak {

static_assert(std::endian::native == std::endian::little,
              "geometry areas are copied byte for byte into little-endian files");

// Element type codes. There is no 20; 24 and 38 only come from files.
enum ElementType : uint8_t {
  kPoint = 0, kLine = 1, kCircle = 2, kArc = 3, kSymbol = 4, kEllipse = 5, kCurve = 6, kHatch = 7,
  kLinearDim = 16, kDiameterDim = 17, kLeaderDim = 18, kRadiusDim = 19, kChamferDim = 21,
  kAngleDim = 22, kCoordinateDim = 23, kFileDim = 24,
  kNote = 32, kLeaderNote = 33, kArrow = 34, kTwoLineArrow = 35, kThreeLineArrow = 36,
  kBalloon = 37, kFileAnnotation = 38,
};

inline constexpr int kGeometryBytes = 72;
inline constexpr int kCurveBlockPoints = 100;

// One element of the drawing. The geometry area is a byte block because
// files, undo images and the work file copy it byte for byte; its layout per
// type (reals at multiples of 8, flag bytes in the place of a real) is read
// and written through the accessors below. A fresh slot is all zeros.
struct tgDrawBase {
  uint8_t Type = 0;
  uint8_t Color = 0;
  uint8_t LineType = 0;
  uint8_t LineWidth = 0;
  int16_t Page = 0;
  int16_t Layer = 0;
  int32_t Text1 = 0;
  int32_t Text2 = 0;
  int32_t Text3 = 0;
  uint8_t Trapped = 0;
  uint8_t Deleted = 0;
  uint8_t OnScreen = 0;
  uint8_t WorkMark = 0;
  // Set by the stretch command on lines and linear dimensions; kept in
  // memory only, the files do not store them.
  uint8_t FirstEndFlag = 0;
  uint8_t SecondEndFlag = 0;
  std::array<uint8_t, kGeometryBytes> Geometry{};

  // Accessors by byte offset into the geometry area.
  double Real(int offset) const { return Load<double>(offset); }
  void SetReal(int offset, double v) { Store(offset, v); }
  int32_t Int(int offset) const { return Load<int32_t>(offset); }
  void SetInt(int offset, int32_t v) { Store(offset, v); }
  uint8_t Byte(int offset) const { return Geometry.at(offset); }
  void SetByte(int offset, uint8_t v) { Geometry.at(offset) = v; }
  // The n-th real of the area (offset 8 * n), as the layouts count them.
  double R(int n) const { return Real(8 * n); }
  void SetR(int n, double v) { SetReal(8 * n, v); }

  bool operator==(const tgDrawBase&) const = default;

 private:
  template <class T> T Load(int offset) const {
    T v;
    std::memcpy(&v, Geometry.data() + Checked(offset, sizeof(T)), sizeof(T));
    return v;
  }
  template <class T> void Store(int offset, T v) {
    std::memcpy(Geometry.data() + Checked(offset, sizeof(T)), &v, sizeof(T));
  }
  static int Checked(int offset, std::size_t width) {
    if (offset < 0 || offset + static_cast<int>(width) > kGeometryBytes) throw std::out_of_range("geometry offset");
    return offset;
  }
};

// Curve geometry: block index, point count and closed flag in the area.
inline constexpr int kCurveBlockOffset = 0;
inline constexpr int kCurveCountOffset = 4;
inline constexpr int kCurveClosedOffset = 8;
// Hatching geometry: list index and segment count.
inline constexpr int kHatchListOffset = 0;
inline constexpr int kHatchCountOffset = 4;

struct tgPoint {
  double x = 0;
  double y = 0;
  bool operator==(const tgPoint&) const = default;
};

// One block of the curve point store: room for the points of one curve.
struct tgP100 {
  std::array<tgPoint, kCurveBlockPoints> P{};
  bool operator==(const tgP100&) const = default;
};

// One hatch segment.
struct tgP2 {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const tgP2&) const = default;
};
using tgP2Array = std::vector<tgP2>;

}  // namespace jorvak
