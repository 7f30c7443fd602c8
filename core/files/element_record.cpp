/*
 * Turns drawing elements into their byte records and back. A record is a head, up to three texts,
 * a payload whose size depends on the type, and for curves and hatches a trailing list of points
 * or segments. Reading decodes the head and passes it to the body reader, which fills one
 * ElementRecord; writing lays the same parts down in the same order, so the two must change
 * together. RecordOfElement gathers an element's strings, points and segments from the drawing's
 * tables into a record of that same form.
 */
#include "core/files/element_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "core/model/element_store.h"
#include "core/model/stored_texts.h"
#include "geometry/base/file_angles.h"
#include "platform/text/cp932.h"

namespace jv {
namespace {

constexpr std::size_t kPointBytes = 16;
constexpr std::size_t kSegmentBytes = 32;
constexpr std::size_t kArcStartOffset = 24;  // the fourth and fifth reals: start and end angle

}  // namespace

bool IsElementType(int type) { return PayloadBytes(type) >= 0; }

// Size of the fixed part only: the points of a curve and the segments of a hatch come after it and
// are not counted. The -1 for other types is what IsElementType and both directions test.
int PayloadBytes(int type) {
  switch (type) {
    case kPoint: return 16;
    case kLine: case kSymbol: return 32;
    case kCircle: case kArc: case kCoordinateDim: case kNote: case kLeaderNote: return 40;
    case kDiameterDim: case kLeaderDim: case kBalloon: return 48;
    case kEllipse: case kRadiusDim: case kChamferDim: case kFileDim: case kFileAnnotation: return 56;
    case kLinearDim: return 64;
    case kAngleDim: case kArrow: case kTwoLineArrow: case kThreeLineArrow: return 72;
    case kCurve: return 12;
    case kHatch: return 8;
    default: return -1;
  }
}

// `out` may be reused, so what an earlier record left is cleared first. On any status but Ok it
// stays partly filled.
RecordStatus ReadElementBody(ByteReader& r, const RecordHead& head, ElementRecord& out) {
  out.head = head;
  out.texts = {};
  out.geometry = {};
  out.points.clear();
  out.segments.clear();
  out.pointsCut = false;
  for (int i = 0; i < 3; ++i) {
    const int len = head.textLen[i];
    if (len < 0) return RecordStatus::BadLength;
    if (len == 0) continue;
    // A text that is present takes one byte more than its length, for the ending zero: length 5
    // takes 6 bytes. Length 0 takes none at all.
    const auto bytes = r.take(static_cast<std::size_t>(len) + 1);
    if (r.failed()) return RecordStatus::Truncated;
    out.texts[i] = FixedText(bytes.first(len));
  }
  const int n = PayloadBytes(head.type);
  if (n < 0) return RecordStatus::UnknownType;
  if (!r.bytes(out.geometry.data(), n)) return RecordStatus::Truncated;
  if (head.type == kCurve) {
    int32_t count;
    std::memcpy(&count, out.geometry.data() + kCurveCountOffset, 4);
    if (count < 0) return RecordStatus::BadLength;
    // Checked before the resize, so a damaged count cannot ask for a huge allocation; dividing
    // avoids an overflowing product. With 100 bytes left, 100 / 16 = 6, so a count of 7 is
    // Truncated.
    if (static_cast<std::size_t>(count) > r.remaining() / kPointBytes) return RecordStatus::Truncated;
    const int kept = std::min<int32_t>(count, kCurveBlockPoints);
    out.points.resize(kept);
    for (auto& p : out.points) {
      p.x = r.f64();
      p.y = r.f64();
    }
    // Points beyond the block's capacity are passed over, so that the reader stands at the end of
    // this record.
    r.skip((count - kept) * kPointBytes);
    out.pointsCut = count > kept;
    // The count in the geometry must match the points kept, not the count read.
    const int32_t k = kept;
    std::memcpy(out.geometry.data() + kCurveCountOffset, &k, 4);
  } else if (head.type == kArc) {
    // Angles many turns apart run from where each lies in the turn, as
    // every reader takes them; whole turns apart, a whole circle. An angle
    // that is not finite is damage, which stays for the drawing's check.
    double a[2];
    std::memcpy(a, out.geometry.data() + kArcStartOffset, sizeof a);
    if (std::isfinite(a[0]) && std::isfinite(a[1])) {
      const ArcAngles turn = ArcInOneTurn(a[0], a[1], 2 * std::numbers::pi);
      a[0] = turn.start;
      a[1] = turn.end;
      std::memcpy(out.geometry.data() + kArcStartOffset, a, sizeof a);
    }
  } else if (head.type == kHatch) {
    int32_t count;
    std::memcpy(&count, out.geometry.data() + kHatchCountOffset, 4);
    if (count < 0) return RecordStatus::BadLength;
    // Unlike a curve's points, segments have no upper limit but the bytes left.
    if (static_cast<std::size_t>(count) > r.remaining() / kSegmentBytes) return RecordStatus::Truncated;
    out.segments.resize(count);
    for (auto& s : out.segments) {
      s.x1 = r.f64();
      s.y1 = r.f64();
      s.x2 = r.f64();
      s.y2 = r.f64();
    }
  }
  return r.failed() ? RecordStatus::Truncated : RecordStatus::Ok;
}

RecordStatus ReadElementRecord(ByteReader& r, HeadFormat f, ElementRecord& out) {
  const auto head = r.take(HeadBytes(f));
  if (r.failed()) return RecordStatus::Truncated;
  return ReadElementBody(r, DecodeHead(head, f), out);
}

// Returns how many of the three texts had to be shortened, 0 when all went out whole. `rec` itself
// is not changed.
int WriteElementRecord(ByteWriter& w, HeadFormat f, const ElementRecord& rec) {
  // A head holds 16-bit lengths and a reader stops a text at its first zero
  // byte; texts made by this program hold no zeros.
  static_assert(kStoredTextBytes == std::numeric_limits<int16_t>::max());
  std::array<std::string, 3> texts;
  int cut = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string_view t = StoredText(rec.texts[i]);
    if (t.size() != rec.texts[i].size()) ++cut;
    texts[i] = FixedText({reinterpret_cast<const uint8_t*>(t.data()), t.size()});
  }
  RecordHead h = rec.head;
  // Lengths come from the texts as written; those in `rec.head` are ignored.
  for (int i = 0; i < 3; ++i) h.textLen[i] = static_cast<int16_t>(texts[i].size());
  std::array<uint8_t, 24> head{};
  EncodeHead(head, f, h);
  w.bytes(head.data(), HeadBytes(f));
  for (const auto& t : texts)
    if (!t.empty()) w.text0(t);
  const int n = PayloadBytes(h.type);
  if (n < 0) return cut;
  // A copy, whose count is replaced by the size of the list that follows, so a stale count in the
  // record cannot put a reader out of step.
  std::array<uint8_t, kGeometryBytes> g = rec.geometry;
  if (h.type == kCurve) {
    const int32_t count = static_cast<int32_t>(rec.points.size());
    std::memcpy(g.data() + kCurveCountOffset, &count, 4);
  } else if (h.type == kHatch) {
    const int32_t count = static_cast<int32_t>(rec.segments.size());
    std::memcpy(g.data() + kHatchCountOffset, &count, 4);
  }
  w.bytes(g.data(), n);
  // Both lists are written whatever the type, so a record of another type must hold them empty, as
  // the two functions that fill records here leave them.
  for (const auto& p : rec.points) {
    w.f64(p.x);
    w.f64(p.y);
  }
  for (const auto& s : rec.segments) {
    w.f64(s.x1);
    w.f64(s.y1);
    w.f64(s.x2);
    w.f64(s.y2);
  }
  return cut;
}

// The texts, points and segments are copied out of the drawing. A block or list index out of range
// gives an empty list, which is then written with count 0.
ElementRecord RecordOfElement(const Drawing& d, const tgDrawBase& e) {
  ElementRecord rec;
  rec.head.type = e.Type;
  rec.head.page = e.Page;
  rec.head.layer = e.Layer;
  rec.head.lineType = e.LineType;
  rec.head.lineWidth = e.LineWidth;
  rec.head.color = e.Color;
  const int32_t texts[3] = {e.Text1, e.Text2, e.Text3};
  for (int i = 0; i < 3; ++i) rec.texts[i] = GetElementString(d, texts[i]);
  rec.geometry = e.Geometry;
  if (e.Type == kCurve) {
    const int32_t block = e.Int(kCurveBlockOffset);
    const int count = std::clamp<int32_t>(e.Int(kCurveCountOffset), 0, kCurveBlockPoints);
    if (block >= 0 && static_cast<std::size_t>(block) < d.CurvePoints.size())
      rec.points = d.CurvePoints[block].P.first(count);
  } else if (e.Type == kHatch) {
    const int32_t list = e.Int(kHatchListOffset);
    if (list >= 0 && static_cast<std::size_t>(list) < d.Hatches.size()) {
      const auto& segs = d.Hatches[list];
      // Clamped in 64 bits, where both the stored count and the list size fit: with 4 segments, a
      // count of 10 becomes 4 and -3 becomes 0.
      const std::size_t count = std::clamp<int64_t>(e.Int(kHatchCountOffset), 0, int64_t(segs.size()));
      rec.segments.assign(segs.begin(), segs.begin() + count);
    }
  }
  return rec;
}

}  // namespace jv
