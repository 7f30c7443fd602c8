/*
 * Reads AutoCAD SHX fonts of three layouts and turns their shape byte codes into polylines whose
 * points carry a bulge and a pen state. Loading parses the index and the font information; a
 * shape's bytes are fetched when it is first drawn, from the memory image or again from the file.
 * ShxInterpreter runs the codes, and Cached keeps the result at the origin and unit scale, once
 * for horizontal and once for vertical text. Drawing a symbol copies that result to the wanted
 * place, and subshape references come back through the same calls with a depth count. Loading must
 * come first, as lookups rely on the index it builds.
 */
#include "import/dwg/fonts/shx_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string_view>

namespace jv::dwg {

namespace {

// A shape that refers to itself, directly or through others, must end; real
// fonts nest subshapes two or three deep.
constexpr int kMaxSubshapeDepth = 8;
// Subshapes of subshapes multiply their points; a glyph of a real font has a
// few hundred. Beyond this a shape is taken as damaged.
constexpr size_t kMaxShapePoints = 20000;
// SHX files are a few megabytes at most; larger ones are not read whole.
constexpr uint64_t kMaxFileBytes = 64u << 20;

// Radians in one degree.
constexpr double kDegree = std::numbers::pi / 180.0;

// Vector directions of the codes 16 to 255 (low four bits), per unit length.
constexpr double kDirX[16] = {1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5, 0, 0.5, 1, 1};
// These are not unit vectors: the larger component is 1, so a diagonal step of length 4 moves 4 in
// both x and y.
constexpr double kDirY[16] = {0, 0.5, 1, 1, 1, 1, 1, 0.5, 0, -0.5, -1, -1, -1, -1, -1, -0.5};

// Reads little-endian numbers from a byte image without passing its end;
// the first short read makes every later one fail too.
class ByteCursor {
 public:
  // Keeps a reference, so the bytes must outlive the cursor. A position past the end is accepted
  // and makes the first read fail.
  ByteCursor(const std::vector<uint8_t>& bytes, size_t pos) : bytes_(bytes), pos_(pos) {}
  bool ok() const { return ok_; }
  size_t pos() const { return pos_; }
  size_t remaining() const { return pos_ < bytes_.size() ? bytes_.size() - pos_ : 0; }
  uint8_t u8() {
    if (!ok_ || remaining() < 1) return fail();
    return bytes_[pos_++];
  }
  uint16_t u16() {
    if (!ok_ || remaining() < 2) return fail();
    uint16_t v = uint16_t(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  // The halves are read in separate statements to fix their order, low half first.
  uint32_t u32() {
    uint32_t lo = u16();
    uint32_t hi = u16();
    return lo | hi << 16;
  }

 private:
  // Returns 0, which the wider readers pass on as their own result, so callers must ask ok() to
  // tell a failure from a stored 0.
  uint8_t fail() {
    ok_ = false;
    return 0;
  }
  const std::vector<uint8_t>& bytes_;
  size_t pos_;
  bool ok_ = true;
};

struct Signature {
  std::string_view text;
  uint8_t kind;
};
constexpr Signature kSignatures[] = {
    {"AutoCAD-86 shapes 1.1", TcdSHXFont::kShapeFile},
    {"AutoCAD-86 shapes 1.0", TcdSHXFont::kShapeFile},
    {"AutoCAD-86 bigfont 1.0", TcdSHXFont::kBigFont},
    {"AutoCAD-86 unifont 1.0", TcdSHXFont::kUnicodeFont},
};

// Splits a definition into its name (up to the first 0 byte, at most 129
// characters kept) and the position of the first shape byte after that 0.
void SplitDefinition(TcdSHXRecord& rec) {
  // The bytes 'A', 0, 20 give the name "A" and Start 2. Without a 0 byte Start equals the size, so
  // the interpreter finds no codes to run.
  auto zero = std::find(rec.Def.begin(), rec.Def.end(), uint8_t{0});
  size_t nameLen = size_t(zero - rec.Def.begin());
  rec.Name.assign(rec.Def.begin(), rec.Def.begin() + std::min<size_t>(nameLen, 129));
  rec.Start = int32_t(zero == rec.Def.end() ? rec.Def.size() : nameLen + 1);
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& file, int64_t offset, size_t len) {
  // The offset is compared with the size first, so the subtraction after it cannot wrap. An empty
  // result means either out of range or a length of 0; callers compare the size to tell them
  // apart.
  if (offset < 0 || uint64_t(offset) > file.size() || len > file.size() - size_t(offset)) return {};
  return {file.begin() + offset, file.begin() + offset + ptrdiff_t(len)};
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& name, int64_t offset,
                                                  size_t len) {
  std::ifstream in(name, std::ios::binary);
  if (!in || offset < 0) return std::nullopt;
  in.seekg(offset);
  std::vector<uint8_t> bytes(len);
  // A short read counts as a failure, while a length of 0 succeeds with an empty vector.
  if (len != 0 && !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(len)))
    return std::nullopt;
  return bytes;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& name) {
  // Opened at its end, so the position is the file's size, known before any memory is taken.
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  std::streamoff size = in.tellg();
  if (size < 0 || uint64_t(size) > kMaxFileBytes) return std::nullopt;
  in.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size != 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

void SortByNumber(std::vector<TcdSHXRecord>& shapes) {
  // FindSymbol's binary search needs this order. The sort is stable, so of several shapes with one
  // number the first in the index is the one found.
  std::stable_sort(shapes.begin(), shapes.end(),
                   [](const TcdSHXRecord& a, const TcdSHXRecord& b) { return a.Number < b.Number; });
}

// Widens the box by the drawn strokes of an interpreted shape: both ends of
// every pen-down step and, for arcs, five points along the arc.
void ComputeBox(ShxShapeCache& c) {
  double minX = 100000, minY = 100000, maxX = -100000, maxY = -100000;
  bool any = false;
  auto widen = [&](double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  const ShxPoly& p = c.Polys;
  for (size_t k = 1; k < p.size(); ++k) {
    // A point's pen state tells how it was reached, so a pen-up point adds nothing by itself; it
    // counts as the start of a following drawn step.
    if (!p[k].PenDown) continue;
    any = true;
    const ShxPoint& q = p[k - 1];
    widen(q.X, q.Y);
    widen(p[k].X, p[k].Y);
    double b = p[k].Bulge;
    double dx = p[k].X - q.X, dy = p[k].Y - q.Y;
    double len = std::hypot(dx, dy);
    if (b == 0 || len == 0) continue;
    // The centre lies on the chord's left normal, h (1 - b^2) / (2 b) from
    // its middle, h being half the chord; b = tan(theta / 4).
    double d = (len / 2) * (1 - b * b) / (2 * b);
    double cx = (q.X + p[k].X) / 2 - dy / len * d;
    double cy = (q.Y + p[k].Y) / 2 + dx / len * d;
    double theta = 4 * std::atan(b);
    // The starting point is turned about the centre in fifths of the sweep, which makes the box
    // near but not exact: a half circle of radius 1 reaches 0.951, the sine of 72 degrees.
    for (int j = 1; j <= 5; ++j) {
      double a = theta * j / 5;
      double ux = q.X - cx, uy = q.Y - cy;
      widen(cx + ux * std::cos(a) - uy * std::sin(a), cy + ux * std::sin(a) + uy * std::cos(a));
    }
  }
  // With nothing drawn, as for a blank, the huge starting values must not reach the caller.
  if (!any) minX = minY = maxX = maxY = 0;
  c.MinX = minX;
  c.MaxX = maxX;
  c.MinY = minY;
  c.MaxY = maxY;
  // A top beyond 90000 in either direction flattens the box to zero height; the X range stays.
  if (std::fabs(c.MaxY) > 90000) c.MaxY = c.MinY = 0;
}

}  // namespace

TcdSHXFont::TcdSHXFont(std::string fileName) : FileName(std::move(fileName)) {
  CodeIndex.fill(-1);
}

bool TcdSHXFont::Load() {
  // Without a memory image ReadDefinition goes back to FileName for each shape, so the file has to
  // stay readable and unchanged after loading.
  memory_.reset();
  auto bytes = ReadWholeFile(FileName);
  return bytes && Parse(*bytes);
}

bool TcdSHXFont::LoadFromMemory(std::vector<uint8_t> bytes) {
  // The image is kept, because the index holds only offsets into it.
  memory_ = std::move(bytes);
  return Parse(*memory_);
}

bool TcdSHXFont::Parse(const std::vector<uint8_t>& file) {
  const Signature* found = nullptr;
  for (const Signature& s : kSignatures)
    if (file.size() >= s.text.size() && std::memcmp(file.data(), s.text.data(), s.text.size()) == 0)
      found = &s;
  if (!found) return false;
  Shapes.clear();
  CodeIndex.fill(-1);
  Above = Below = 0;
  Modes = FontType = Encoding = 0;
  RangeCount = 0;
  Extended = false;
  ExtHeight = ExtWidth = 0;
  Kind = found->kind;
  if (Kind == kShapeFile) ParseNormSHX(file);
  else if (Kind == kBigFont) ParseBigSHX(file);
  else ParseUnicodeSHX(file);
  // A matching signature is enough to count as loaded. A damaged index shows up as fewer shapes,
  // or as shapes that later fail to draw.
  Loaded = true;
  return true;
}

void TcdSHXFont::PrepareShapes(bool withCodeIndex) {
  // Clearing before resizing gives fresh records, without polylines cached from an earlier load.
  // NumChars must be set before the call.
  Shapes.clear();
  if (withCodeIndex) CodeIndex.fill(-1);
  Shapes.resize(NumChars);
}

void TcdSHXFont::ParseNormSHX(const std::vector<uint8_t>& file) {
  // The count stands at byte 28, the index follows at 30 with four bytes per entry, and the
  // definitions come after it.
  ByteCursor r(file, 28);
  uint16_t n = r.u16();
  // An index longer than the file is damage: keep the entries that are there.
  n = uint16_t(std::min<size_t>(n, r.remaining() / 4));
  NumChars = n;
  PrepareShapes(true);
  for (size_t i = 0; i < n; ++i) {
    Shapes[i].Number = r.u16();
    Shapes[i].DefLength = r.u16();
    // CodeIndex holds positions in Shapes, so Shapes must stay in file order here; sorting would
    // point the codes at other shapes. When a number repeats, the later entry wins.
    if (Shapes[i].Number >= 1 && Shapes[i].Number <= 255) CodeIndex[Shapes[i].Number] = int(i);
  }
  int64_t pos = int64_t(r.pos());
  bool infoRead = false;
  for (TcdSHXRecord& rec : Shapes) {
    // The index stores lengths but no offsets, so each offset is the sum of the lengths before it.
    // With two entries the index ends at 38, where the first definition starts.
    rec.Offset = pos;
    if (rec.Number == 0 && !infoRead) {
      infoRead = true;
      rec.Def = Slice(file, pos, rec.DefLength);
      SplitDefinition(rec);
      size_t s = size_t(rec.Start);
      // A record too short for these three bytes leaves the values at the 0 set by Parse.
      if (rec.Def.size() >= s + 3) {
        Above = rec.Def[s];
        Below = rec.Def[s + 1];
        Modes = rec.Def[s + 2];
      }
    }
    pos += rec.DefLength;
  }
}

void TcdSHXFont::ParseBigSHX(const std::vector<uint8_t>& file) {
  Extended = false;
  ByteCursor r(file, 27);
  r.u16();  // the entry count; replaced by the number of entries kept
  uint16_t ranges = r.u16();
  RangeCount = 0;
  for (uint16_t i = 0; i < ranges && r.ok(); ++i) {
    uint16_t start = r.u16(), end = r.u16();
    // Ranges that do not fit the array are still read, as the index starts right after the last of
    // them.
    if (r.ok() && RangeCount < Ranges.size()) Ranges[RangeCount++] = {start, end};
  }
  Shapes.clear();
  size_t indexEnd = file.size();
  bool first = true;
  // An entry takes 8 bytes. The limit on the number of shapes keeps it within the 16 bits of
  // NumChars.
  while (r.ok() && r.pos() + 8 <= std::min(indexEnd, file.size()) && Shapes.size() < 0xFFFF) {
    TcdSHXRecord rec;
    rec.Number = r.u16();
    rec.DefLength = r.u16();
    rec.Offset = r.u32();
    // The first entry's definition is taken to follow the index directly, so its offset marks
    // where the entries end.
    if (first) indexEnd = size_t(rec.Offset);
    // Number 0 is the font information and counts only as the first entry; later zeros are dropped
    // as unused slots.
    bool keep = first || rec.Number != 0;
    if (keep && rec.Number == 0) {
      rec.Def = Slice(file, rec.Offset, rec.DefLength);
      SplitDefinition(rec);
      size_t s = size_t(rec.Start);
      // Exactly five bytes after the name mark an extended font, whose subshape references have a
      // longer form. Any other length of three or more is read as above, below and modes.
      if (rec.Def.size() == s + 5) {
        Extended = true;
        ExtHeight = rec.Def[s];
        Modes = rec.Def[s + 2];
        ExtWidth = rec.Def[s + 3];
      } else if (rec.Def.size() >= s + 3) {
        Above = rec.Def[s];
        Below = rec.Def[s + 1];
        Modes = rec.Def[s + 2];
      }
    }
    first = false;
    if (keep) Shapes.push_back(std::move(rec));
  }
  NumChars = uint16_t(Shapes.size());
  // Each entry carries its own offset, so the order can change freely for the binary search.
  SortByNumber(Shapes);
}

void TcdSHXFont::ParseUnicodeSHX(const std::vector<uint8_t>& file) {
  ByteCursor r(file, 25);
  uint16_t n = r.u16();
  // Every record takes at least its four index bytes.
  n = uint16_t(std::min<size_t>(n, r.remaining() / 4));
  NumChars = n;
  PrepareShapes(false);
  if (n == 0) return;
  TcdSHXRecord& info = Shapes[0];
  info.Number = r.u16();
  info.DefLength = r.u16();
  info.Offset = int64_t(r.pos());
  info.Def = Slice(file, info.Offset, info.DefLength);
  SplitDefinition(info);
  size_t s = size_t(info.Start);
  if (info.Def.size() >= s + 5) {
    Above = info.Def[s];
    Below = info.Def[s + 1];
    Modes = info.Def[s + 2];
    Encoding = info.Def[s + 3];
    FontType = info.Def[s + 4];
  }
  // There is no separate index: each record's number and length stand right before its definition,
  // so the walk jumps from one record to the next.
  size_t pos = size_t(info.Offset) + info.DefLength;
  for (size_t i = 1; i < n; ++i) {
    ByteCursor rec(file, pos);
    Shapes[i].Number = rec.u16();
    Shapes[i].DefLength = rec.u16();
    if (!rec.ok()) {
      // The file ended before this record, so the ones read so far are kept and the count follows.
      Shapes.resize(i);
      NumChars = uint16_t(i);
      break;
    }
    Shapes[i].Offset = int64_t(rec.pos());
    pos = rec.pos() + Shapes[i].DefLength;
  }
  SortByNumber(Shapes);
}

bool TcdSHXFont::ReadDefinition(int pos) {
  if (pos < 0 || size_t(pos) >= Shapes.size()) return false;
  TcdSHXRecord& rec = Shapes[size_t(pos)];
  std::optional<std::vector<uint8_t>> bytes;
  if (memory_) {
    std::vector<uint8_t> s = Slice(*memory_, rec.Offset, rec.DefLength);
    // Comparing sizes lets a definition of length 0 succeed, while one that runs past the image
    // fails.
    if (s.size() == rec.DefLength) bytes = std::move(s);
  } else {
    bytes = ReadFileBytes(FileName, rec.Offset, rec.DefLength);
  }
  if (!bytes) return false;
  rec.Def = std::move(*bytes);
  SplitDefinition(rec);
  return true;
}

int TcdSHXFont::FindSymbol(uint32_t number, bool useCodeIndex) const {
  // Number 0 is the font information, not a symbol. The answer -1 is passed on as a position and
  // refused there.
  if (number == 0) return -1;
  // Numbers above 255 have no slot in CodeIndex and count as not found.
  if (useCodeIndex) return number <= 255 ? CodeIndex[number] : -1;
  auto it = std::lower_bound(Shapes.begin(), Shapes.end(), number,
                             [](const TcdSHXRecord& r, uint32_t n) { return r.Number < n; });
  return it != Shapes.end() && it->Number == number ? int(it - Shapes.begin()) : -1;
}

bool TcdSHXFont::BigFontInRange(uint8_t byte) const {
  for (size_t i = 0; i < RangeCount; ++i)
    if (byte >= (Ranges[i].first & 0xFF) && byte <= Ranges[i].second) return true;
  return false;
}

bool TcdSHXFont::BigFontWordInRange(uint16_t code) const {
  // The high byte decides whether a code belongs to the big font: 0x8140 is tested as 0x81.
  return BigFontInRange(uint8_t(code >> 8));
}

// The interpreter of one shape's byte codes, drawing into one list.
struct ShxInterpreter {
  // Position and scale are references, so their final values go back to the caller: a subshape
  // moves the pen and may change the scale of the shape that uses it. The pen state is a member,
  // so the outer shape's pen is as it was after a subshape.
  TcdSHXFont& font;
  const TcdSHXRecord& rec;
  double& x;
  double& y;
  double& scale;
  bool vertical;
  bool mirrored;
  ShxPoly& out;
  int depth;

  size_t i = 0;
  bool pen = true;

  // s8 and u8 do not check the end themselves; ask has() for the operand bytes before calling
  // them.
  bool has(size_t n) const { return i + n <= rec.Def.size(); }
  int8_t s8() { return int8_t(rec.Def[i++]); }
  uint8_t u8() { return rec.Def[i++]; }
  // The bulge and pen state describe the step leading to this point, not the one after it.
  void append(double bulge = 0) { out.push_back({x, y, bulge, pen}); }
  void move(double dx, double dy, double bulge = 0) {
    // The bulge is a ratio and needs no scaling, unlike the offsets.
    x += dx * scale;
    y += dy * scale;
    append(bulge);
  }
  // Two half circles back to the start: the point opposite (px, py) on a
  // circle through it about (cx, cy).
  void fullCircle(double cx, double cy, bool clockwise) {
    double sx = x, sy = y;
    // A bulge of 1 is half a turn, as 4 * atan(1) is 180 degrees. One arc back to its own start
    // would have no chord and so no bulge, hence the two halves.
    double b = clockwise ? -1 : 1;
    x = 2 * cx - sx;
    y = 2 * cy - sy;
    append(b);
    x = sx;
    y = sy;
    append(b);
  }

  // Answers false when the shape fails; running out of bytes ends it well.
  bool run() {
    i = size_t(rec.Start);
    // The pen-up starting point keeps the first stroke from joining whatever is already in the
    // list. It also makes a shape without strokes give a list that is not empty, which Cached
    // needs to tell it from a failure.
    out.push_back({x, y, 0, false});
    double stackX[4], stackY[4];
    int stackSize = 0;
    bool skip = false;
    while (i < rec.Def.size()) {
      // Tested before each code, since nested references can multiply the points quickly.
      if (out.size() > kMaxShapePoints) return false;
      uint8_t code = u8();
      // A skipped code still reads its operands, otherwise they would be taken for codes. That is
      // why the cases below read first and test act afterwards.
      bool act = !skip;
      skip = false;
      switch (code) {
        case 0:
          return true;
        case 1:
          if (act) pen = true;
          break;
        case 2:
          if (act) pen = false;
          break;
        case 3: {
          if (!has(1)) return true;
          uint8_t n = u8();
          // A divisor of 0 is ignored. The scale stays changed until another code alters it.
          if (act && n != 0) scale /= n;
          break;
        }
        case 4: {
          if (!has(1)) return true;
          uint8_t n = u8();
          if (act) scale *= n;
          break;
        }
        case 5:
          // A fifth saved position is dropped, and so is a restore from an empty stack. Only the
          // position is saved, not the scale or the pen.
          if (act && stackSize < 4) {
            stackX[stackSize] = x;
            stackY[stackSize] = y;
            ++stackSize;
          }
          break;
        case 6:
          if (act && stackSize > 0) {
            --stackSize;
            x = stackX[stackSize];
            y = stackY[stackSize];
            // Added pen-up, so the jump back to the saved position draws nothing.
            out.push_back({x, y, 0, false});
          }
          break;
        case 7:
          if (!subshape(act)) return false;
          if (i > rec.Def.size()) return true;
          break;
        case 8: {
          if (!has(2)) return true;
          double dx = s8(), dy = s8();
          if (act) move(dx, dy);
          break;
        }
        case 9:
          while (has(2)) {
            double dx = s8(), dy = s8();
            // The pair (0, 0) ends the list and adds no point of its own.
            if (dx == 0 && dy == 0) break;
            if (act) move(dx, dy);
          }
          break;
        case 10: {
          if (!has(2)) return true;
          uint8_t r = u8(), oct = u8();
          if (act) octantArc(r, oct);
          break;
        }
        case 11: {
          if (!has(5)) return true;
          uint8_t startOff = u8(), endOff = u8(), hi = u8(), lo = u8(), oct = u8();
          if (act) fractionalArc(startOff, endOff, (hi << 8) | lo, oct);
          break;
        }
        case 12: {
          if (!has(3)) return true;
          double dx = s8(), dy = s8(), b = s8();
          // A byte of 127 gives a bulge of 1, a half circle; negative values bend clockwise.
          if (act) move(dx, dy, b / 127.0);
          break;
        }
        case 13:
          while (has(2)) {
            double dx = s8(), dy = s8();
            // The closing pair has no bulge byte, so it is tested before one is read.
            if (dx == 0 && dy == 0) break;
            if (!has(1)) return true;
            double b = s8();
            if (act) move(dx, dy, b / 127.0);
          }
          break;
        case 14:
          // The next code is meant for vertical text, so horizontal text reads past it.
          if (act) skip = !vertical;
          break;
        case 15:
          break;  // no meaning; nothing to read
        default:
          if (act) {
            // The high four bits are the length, the low four the direction: 0x21 moves 2 in x and
            // 1 in y.
            double len = code >> 4;
            move(len * kDirX[code & 15], len * kDirY[code & 15]);
          }
          break;
      }
    }
    // A long list in the last code can pass the limit after the test at the loop's head.
    return out.size() <= kMaxShapePoints;
  }

  // Code 7. Consumes the reference bytes even when skipped; a reference
  // running past the end ends the shape (signalled by moving i past it).
  bool subshape(bool act) {
    if (font.Extended) {
      if (!has(7)) {
        i = rec.Def.size() + 1;
        return true;
      }
      u8();  // not used
      // The two bytes are read in separate statements, because the operands of | have no fixed
      // order of evaluation. The high byte comes first, unlike the numbers in the index.
      uint16_t number = uint16_t(u8() << 8);
      number = uint16_t(number | u8());
      double ox = u8(), oy = u8();
      u8();  // width and height are not used
      u8();
      if (!act) return true;
      // Set rather than added: the two bytes place the part from the origin of the run, not from
      // the current pen position.
      x = ox * scale;
      y = oy * scale;
      // Run without the cache, straight into the same list and with the same position and scale.
      return font.InterpretDirect(font.FindSymbol(number, false), x, y, scale, vertical,
                                  mirrored, out, depth + 1);
    }
    uint32_t number;
    if (font.Kind == TcdSHXFont::kShapeFile) {
      if (!has(1)) {
        i = rec.Def.size() + 1;
        return true;
      }
      number = u8();
    } else {
      if (!has(2)) {
        i = rec.Def.size() + 1;
        return true;
      }
      number = uint32_t(u8()) << 8;
      number |= u8();
    }
    if (!act) return true;
    // A reference that cannot be drawn makes the whole outer shape fail.
    return font.ProcessSymb(number, x, y, scale, vertical, mirrored, out, depth + 1);
  }

  void octantArc(uint8_t r, uint8_t oct) {
    double radius = r * scale;
    bool clockwise = oct & 0x80;
    int s = (oct >> 4) & 7;
    int c = oct & 15;
    // The pen stands on the circle at s * 45 degrees, so the centre lies one radius back from it.
    double cx = x - radius * std::cos(s * 45 * kDegree);
    double cy = y - radius * std::sin(s * 45 * kDegree);
    // Eight octants or more make a whole circle: more cannot be drawn, and
    // a bulge of tan(90 degrees) or beyond is not an arc any reader expects.
    if (c == 0 || c >= 8) {
      fullCircle(cx, cy, clockwise);
      return;
    }
    int e = clockwise ? s - c : s + c;
    x = cx + radius * std::cos(e * 45 * kDegree);
    y = cy + radius * std::sin(e * 45 * kDegree);
    // A bulge is the tangent of a quarter of the sweep, and a quarter of 45 degrees is 11.25.
    // Radius 1 with octant byte 0x02 starts at 0 degrees, ends a quarter turn on at (x - 1, y + 1)
    // and has the bulge tan(22.5) = 0.414.
    double b = std::tan(c * 11.25 * kDegree);
    append(clockwise ? -b : b);
  }

  void fractionalArc(uint8_t startOff, uint8_t endOff, int r, uint8_t oct) {
    double radius = r * scale;
    bool clockwise = oct & 0x80;
    int s = (oct >> 4) & 7;
    int c = oct & 15;
    if (c == 0) c = 8;
    // Offsets are 256ths of an octant, rounded up to whole degrees: 128 gives 22.5, so 23, and 64
    // gives 11.25, so 12.
    double startDeg = std::ceil(startOff * 45.0 / 256.0);
    double endDeg = std::ceil(endOff * 45.0 / 256.0);
    // An end offset of 0 means that the last octant is used in full.
    if (endDeg < 0.9) endDeg = 45;
    // Measured from the first octant's edge, not from the arc's start. With the offsets 128 and 64
    // and octant byte 0x12 the arc runs from 45 + 23 = 68 to 45 + 45 + 12 = 102 degrees.
    double span = (c - 1) * 45 + endDeg;
    double a0 = clockwise ? s * 45 - startDeg : s * 45 + startDeg;
    double a1 = clockwise ? s * 45 - span : s * 45 + span;
    double cx = x - radius * std::cos(a0 * kDegree);
    double cy = y - radius * std::sin(a0 * kDegree);
    // As for code 10: a sweep of a whole turn or more is drawn as one circle.
    if (std::fabs(a1 - a0) >= 360) {
      fullCircle(cx, cy, clockwise);
      return;
    }
    x += radius * (std::cos(a1 * kDegree) - std::cos(a0 * kDegree));
    y += radius * (std::sin(a1 * kDegree) - std::sin(a0 * kDegree));
    // The sign of the sweep carries the direction, so a clockwise arc gets a negative bulge. The
    // test above keeps a quarter of the sweep below 90 degrees, where the tangent is finite.
    append(std::tan((a1 - a0) * kDegree / 4));
  }
};

bool TcdSHXFont::InterpretDirect(int pos, double& x, double& y, double& scale, bool vertical,
                                 bool mirrored, ShxPoly& out, int depth) {
  if (pos < 0 || size_t(pos) >= Shapes.size() || depth > kMaxSubshapeDepth) return false;
  TcdSHXRecord& rec = Shapes[size_t(pos)];
  // Busy is tested before reading, because a second run of the same shape would replace, and at
  // its end clear, the bytes the outer run is still reading.
  if (rec.Busy || !ReadDefinition(pos)) return false;
  rec.Busy = true;
  ShxInterpreter run{*this, rec, x, y, scale, vertical, mirrored, out, depth};
  bool ok = run.run();
  rec.Busy = false;
  // The codes are dropped after each run, since the polylines are what Cached keeps.
  rec.Def.clear();
  rec.Def.shrink_to_fit();
  return ok;
}

ShxShapeCache* TcdSHXFont::Cached(int pos, bool vertical, int depth) {
  if (pos < 0 || size_t(pos) >= Shapes.size()) return nullptr;
  TcdSHXRecord& rec = Shapes[size_t(pos)];
  // Number 0 is the font information, wherever it stands; a file without it
  // (a line-type shape file) draws its first shape too.
  if (rec.Number == 0) return nullptr;
  ShxShapeCache& cache = vertical ? rec.Vertical : rec.Horizontal;
  // Failed is remembered, so a shape that could not be drawn is not read and run again at each
  // use.
  if (cache.Polys.empty() && !cache.Failed) {
    // Run from the origin at scale 1, so the final position is the advance and the final scale is
    // the factor the shape leaves behind.
    double ax = 0, ay = 0, sc = 1;
    ShxPoly list;
    bool ok = InterpretDirect(pos, ax, ay, sc, vertical, false, list, depth);
    if (ok && !list.empty()) {
      cache.Polys = std::move(list);
      cache.AdvanceX = ax;
      cache.AdvanceY = ay;
      cache.Scale = sc;
      ComputeBox(cache);
    } else {
      cache.Failed = true;
    }
  }
  return cache.Polys.empty() ? nullptr : &cache;
}

bool TcdSHXFont::ProcessSymb(uint32_t number, double& x, double& y, double& scale, bool vertical,
                             bool mirrored, ShxPoly& out, int depth) {
  ShxShapeCache* c = Cached(FindSymbol(number, Kind == kShapeFile), vertical, depth);
  // Nothing has been added to out at this point, so a failure leaves the caller's list, position
  // and scale untouched.
  if (!c) return false;
  for (const ShxPoint& p : c->Polys) out.push_back({x + p.X * scale, y + p.Y * scale, p.Bulge, p.PenDown});
  // The pen ends where the shape's own strokes end at the running scale.
  x += c->AdvanceX * scale;
  y += c->AdvanceY * scale;
  // Must come last: the points and the advance use the scale from before the shape. At running
  // scale 2, an advance of 6 moves the pen 12, and a shape ending at 0.5 leaves 1.
  scale *= c->Scale;
  return true;
}

const ShxShapeCache* TcdSHXFont::ShapeMetrics(uint32_t number, bool vertical) {
  // Null when the number is unknown or its shape fails. The pointer leads into Shapes and ends
  // with the next successful parse; sizes are at scale 1.
  return Cached(FindSymbol(number, Kind == kShapeFile), vertical, 0);
}

bool TcdSHXFont::GetSymbol(uint32_t number, double x0, double y0, bool vertical, bool mirrored,
                           bool underline, bool overline, ShxPoly& out, double& endX,
                           double& endY) {
  double x = x0, y = y0, scale = 1;
  if (!ProcessSymb(number, x, y, scale, vertical, mirrored, out, 0)) return false;
  endX = x;
  endY = y;
  // Lines of consecutive characters join: each is shifted left by 15 % of
  // its own character's advance.
  double w = x - x0;
  // With an advance of 8 from x0 = 0 and Above = 10 the line runs from -1.2 to 6.8 at y = -2. It
  // starts with a pen-up point, and the end position given to the caller does not include it.
  if (underline) {
    out.push_back({x0 - 0.15 * w, y0 - 0.2 * Above, 0, false});
    out.push_back({x - 0.15 * w, y0 - 0.2 * Above, 0, true});
  }
  if (overline) {
    out.push_back({x0 - 0.15 * w, y0 + 1.2 * Above, 0, false});
    out.push_back({x - 0.15 * w, y0 + 1.2 * Above, 0, true});
  }
  return true;
}

bool TcdSHXFont::GetScaledSymbol(uint32_t number, double x0, double y0, double ratio,
                                 bool vertical, bool mirrored, bool underline, bool overline,
                                 ShxPoly& out, double& endX, double& endY) {
  ShxPoly scratch;
  double ex = 0, ey = 0;
  // Drawn at the origin first, so the ratio scales the glyph and its lines but not the insertion
  // point, which is added afterwards.
  if (!GetSymbol(number, 0, 0, vertical, mirrored, underline, overline, scratch, ex, ey))
    return false;
  for (const ShxPoint& p : scratch)
    out.push_back({x0 + ratio * p.X, y0 + ratio * p.Y, p.Bulge, p.PenDown});
  endX = x0 + ratio * ex;
  endY = y0 + ratio * ey;
  return true;
}

}  // namespace jv::dwg
