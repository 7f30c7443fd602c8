// The element record and the small records of the curve and hatch stores.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

namespace jv {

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

// The points of one curve, at most kCurveBlockPoints of them. Only the
// points set take room, so a store of many short curves stays small; a
// point past them reads as (0, 0), as in a block of 100 zeroed points.
class CurveBlockPoints {
 public:
  CurveBlockPoints() = default;
  CurveBlockPoints(const CurveBlockPoints& o) { *this = o; }
  CurveBlockPoints& operator=(const CurveBlockPoints& o) {
    if (this != &o) assign(std::span(o.points_.get(), o.size_));
    return *this;
  }
  CurveBlockPoints(CurveBlockPoints&&) noexcept = default;
  CurveBlockPoints& operator=(CurveBlockPoints&&) noexcept = default;

  std::size_t size() const { return size_; }
  const tgPoint& operator[](std::size_t k) const {
    static const tgPoint zero;
    return k < size_ ? points_[k] : zero;
  }
  // Setting a point past the held ones holds the points up to it.
  tgPoint& operator[](std::size_t k) {
    if (k >= static_cast<std::size_t>(kCurveBlockPoints)) throw std::out_of_range("curve point index");
    if (k >= size_) {
      auto grown = std::make_unique<tgPoint[]>(k + 1);
      std::copy_n(points_.get(), size_, grown.get());
      points_ = std::move(grown);
      size_ = static_cast<uint8_t>(k + 1);
    }
    return points_[k];
  }
  // Holds exactly these points (the first kCurveBlockPoints of them).
  void assign(std::span<const tgPoint> points) {
    const std::size_t n = std::min(points.size(), static_cast<std::size_t>(kCurveBlockPoints));
    points_ = n ? std::make_unique<tgPoint[]>(n) : nullptr;
    std::copy_n(points.begin(), n, points_.get());
    size_ = static_cast<uint8_t>(n);
  }
  // The first `count` points, those past the held ones as (0, 0).
  std::vector<tgPoint> first(std::size_t count) const {
    std::vector<tgPoint> out(std::min(count, static_cast<std::size_t>(kCurveBlockPoints)));
    std::copy_n(points_.get(), std::min(out.size(), std::size_t(size_)), out.begin());
    return out;
  }
  // Equal when equal as blocks of 100 points.
  bool operator==(const CurveBlockPoints& o) const {
    for (std::size_t k = 0; k < std::max(size_, o.size_); ++k)
      if (!((*this)[k] == o[k])) return false;
    return true;
  }

 private:
  std::unique_ptr<tgPoint[]> points_;
  uint8_t size_ = 0;
};

// One block of the curve point store: the points of one curve.
struct tgP100 {
  CurveBlockPoints P;
  bool operator==(const tgP100&) const = default;
};

// One hatch segment.
struct tgP2 {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const tgP2&) const = default;
};
using tgP2Array = std::vector<tgP2>;

}  // namespace jv
