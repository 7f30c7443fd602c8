#include "core/files/figure_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "core/files/byte_io.h"
#include "core/files/file_io.h"
#include "core/files/folder_names.h"
#include "geometry/base/file_angles.h"
#include "platform/text/cp932.h"

namespace jv {
namespace {

struct KindInfo {
  const char* magic;
  std::size_t compared;  // magic bytes that must match
  std::size_t head;      // bytes before the first record
};

constexpr KindInfo Info(FigureFileKind k) {
  switch (k) {
    case FigureFileKind::Frame: return {"JORVAK WK1", 10, 11};
    case FigureFileKind::Symbol: return {"JORVAK SYM1", 11, 12};
    case FigureFileKind::TitleBlock: return {"HVTITLE V7", 10, 11};
  }
  return {"", 0, 0};
}

bool IsKnownFigure(uint8_t t) {
  return t == kFigureLine || t == kFigureCircle || t == kFigureArc || t == kFigureText;
}

// Reads a text of the given length and its zero byte; a length of 0 or
// below is no text. False when the file ends inside it (what is there is kept).
bool ReadFigureText(ByteReader& r, int16_t len, std::string& out) {
  if (len <= 0) return true;
  const std::size_t want = static_cast<std::size_t>(len);
  const std::size_t have = std::min(want, r.remaining());
  out = FixedText(r.take(have));
  if (have < want || !r.skip(1)) return false;
  return true;
}

// Past a million kilometres a coordinate or size is no drawing's.
constexpr double kMaxFigureValue = 1e12;

// A figure whose values no drawing has: damage, left out.
bool Damaged(const Figure& g) {
  for (double v : g.reals)
    if (!(std::fabs(v) <= kMaxFigureValue)) return true;
  const auto& r = g.reals;
  constexpr double kTurn = 2 * std::numbers::pi;
  if (g.type == kFigureArc) return !IsFileAngle(r[3], kTurn) || !IsFileAngle(r[4], kTurn);
  if (g.type == kFigureText) return !IsFileAngle(r[2], kTurn);
  return false;
}

}  // namespace

FigureFile ParseFigureFile(std::span<const uint8_t> bytes, FigureFileKind kind) {
  FigureFile f;
  const KindInfo info = Info(kind);
  if (bytes.size() < info.head || std::memcmp(bytes.data(), info.magic, info.compared) != 0) {
    f.status = FigureFileStatus::WrongMagic;
    return f;
  }
  f.status = FigureFileStatus::Read;
  ByteReader r(bytes);
  r.skip(info.head);
  while (r.remaining() >= kFigureRecordBytes) {
    if (kind == FigureFileKind::Symbol && f.figures.size() >= kMaxSymbolFigures) {
      f.tooMany = true;
      return f;
    }
    ByteReader rec(r.take(kFigureRecordBytes));
    Figure g;
    g.type = rec.u8();
    g.colour = rec.u8();
    g.lineType = rec.u8();
    g.width = rec.u8();
    const int16_t len1 = rec.i16();
    const int16_t len2 = rec.i16();
    g.slant = rec.u8();
    rec.skip(7);  // a zero byte and six reserved ones
    for (double& v : g.reals) v = rec.f64();
    // Passed over, but counted: a figure may have been lost to damage.
    // Only text records carry texts, so the next record is where it was.
    if (!IsKnownFigure(g.type)) {
      ++f.skipped;
      continue;
    }
    if (g.type == kFigureText) {
      const bool whole = ReadFigureText(r, len1, g.text1) && ReadFigureText(r, len2, g.text2);
      if (Damaged(g))
        ++f.damaged;
      else
        f.figures.push_back(std::move(g));
      if (!whole) {
        f.cutShort = true;
        return f;
      }
      continue;
    }
    if (Damaged(g)) {
      ++f.damaged;
      continue;
    }
    if (g.type == kFigureArc) {
      // As every reader takes arcs: many turns apart, from where each end lies.
      const ArcAngles turn = ArcInOneTurn(g.reals[3], g.reals[4], 2 * std::numbers::pi);
      g.reals[3] = turn.start;
      g.reals[4] = turn.end;
    }
    f.figures.push_back(std::move(g));
  }
  f.cutShort = r.remaining() > 0;
  return f;
}

FigureFile ReadFigureFile(const std::filesystem::path& path, FigureFileKind kind) {
  const auto bytes = ReadWholeFile(path);
  if (!bytes) return {};
  return ParseFigureFile(*bytes, kind);
}

FigureFile ReadFigureFileIn(const std::filesystem::path& folder, const std::string& name, FigureFileKind kind) {
  const auto path = ResolveStoredName(folder, name);
  if (!path) return {};
  return ReadFigureFile(*path, kind);
}

std::vector<uint8_t> FigureFileBytes(FigureFileKind kind, std::span<const Figure> figures) {
  const KindInfo info = Info(kind);
  ByteWriter w;
  w.bytes(info.magic, info.compared);
  w.zeros(info.head - info.compared);
  for (const Figure& g : figures) {
    const bool text = g.type == kFigureText;
    const std::string t1 = text ? std::string(Cp932FitBytes(g.text1, INT16_MAX)) : std::string();
    const std::string t2 = text ? std::string(Cp932FitBytes(g.text2, INT16_MAX)) : std::string();
    w.u8(g.type);
    w.u8(g.colour);
    w.u8(g.lineType);
    w.u8(g.width);
    w.i16(static_cast<int16_t>(t1.size()));
    w.i16(static_cast<int16_t>(t2.size()));
    w.u8(text ? g.slant : 0);
    w.zeros(7);
    for (double v : g.reals) w.f64(v);
    if (!t1.empty()) w.text0(t1);
    if (!t2.empty()) w.text0(t2);
  }
  return std::move(w.out());
}

Figure MirroredFigure(const Figure& g, double angle) {
  Figure m = g;
  auto& r = m.reals;
  r[0] = -r[0];
  switch (g.type) {
    case kFigureLine: r[2] = -r[2]; break;
    case kFigureArc:
      // Counter-clockwise from start to end stays so with the ends swapped.
      r[3] = std::numbers::pi - g.reals[4];
      r[4] = std::numbers::pi - g.reals[3];
      break;
    case kFigureText: {
      // The mirrored baseline, turned half a turn where it would run from
      // right to left once placed.
      const double mirrored = std::numbers::pi - g.reals[2];
      r[2] = std::cos(mirrored + angle) < -1e-9 ? mirrored - std::numbers::pi : mirrored;
      break;
    }
    default: break;
  }
  return m;
}

}  // namespace jv
