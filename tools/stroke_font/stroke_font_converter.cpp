/*
 * Each drawable CP932 code is turned into a Unicode character and looked up in the SHX font, with
 * a Hershey glyph as fallback. Points from either source pass through CellUnit and Put, which
 * scale them into one cell grid, and Finish closes the glyph. BuildTable then encodes the entries,
 * shares equal byte strings and writes the offsets ahead of the data.
 */
#include "tools/stroke_font/stroke_font_converter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "app/controls/text_forms.h"
#include "import/dwg/fonts/shx_font.h"
#include "platform/text/cp932.h"

namespace jv::strokefont {
namespace {

// Hershey capitals (21 units from -12 to the baseline at 9) become about
// 70 cell units high on a baseline at 25, so descenders stay in the cell.
constexpr double kHersheyScale = 3.3;
constexpr double kHersheyBaseline = 25;
constexpr double kCellCentre = 48;
constexpr double kShxScale = 100.0 / 32;

// The upper limit of 127 keeps bit 7 of both coordinates free for the flags that Encode puts
// there.
int CellUnit(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 127); }

// Appends a move or a stroke; a move after a move replaces it.
void Put(CellGlyph& g, int x, int y, bool penUp) {
  if (penUp && !g.empty() && g.back().penUp) g.pop_back();
  // A stroke that consists of one repeated point leaves only its move, which the next move or
  // Finish removes.
  if (!penUp && !g.empty() && g.back().x == x && g.back().y == y) return;  // no zero-length strokes
  g.push_back({x, y, penUp, false});
}

// Drops a trailing move and marks the end; empty when nothing is drawn.
CellGlyph Finish(CellGlyph g) {
  while (!g.empty() && g.back().penUp) g.pop_back();
  if (g.empty()) return {};
  g.back().last = true;
  return g;
}

// Decodes just the first character, of one to three bytes; an empty, cut-off or four-byte sequence
// gives 0.
uint32_t DecodeUtf8(const std::string& s) {
  if (s.empty()) return 0;
  const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i])); };
  if (b(0) < 0x80) return b(0);
  if ((b(0) & 0xE0) == 0xC0 && s.size() >= 2) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
  if ((b(0) & 0xF0) == 0xE0 && s.size() >= 3) return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
  return 0;
}

// Two bytes per entry: x with the last flag, then y with the pen-up flag. A move to (48, 25)
// becomes 30 99 in hex, and a final stroke to (48, 94) becomes B0 5E.
void Encode(const CellGlyph& g, std::vector<uint8_t>& out) {
  for (const StrokeEntry& e : g) {
    out.push_back(static_cast<uint8_t>(e.x | (e.last ? 0x80 : 0)));
    out.push_back(static_cast<uint8_t>(e.y | (e.penUp ? 0x80 : 0)));
  }
}

}  // namespace

std::vector<HersheyGlyph> ReadHershey(const std::string& path) {
  std::ifstream in(path);
  std::vector<HersheyGlyph> glyphs;
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 8) continue;
    // The pair count includes the pair of edges, so a glyph with a count of 1 has no strokes. It
    // is still stored, because BuildTable finds glyphs by position.
    const int pairs = std::atoi(line.substr(5, 3).c_str());
    std::string data = line.substr(8);
    // A long glyph goes on in the next lines.
    while (static_cast<int>(data.size()) < 2 * pairs && std::getline(in, line)) data += line;
    if (static_cast<int>(data.size()) < 2 * pairs || pairs < 1) continue;
    HersheyGlyph g;
    // Coordinates are letters counted from 'R': 'M' is -5 and 'W' is 5.
    g.left = data[0] - 'R';
    g.right = data[1] - 'R';
    std::vector<std::array<int, 2>> stroke;
    for (int i = 1; i < pairs; ++i) {
      // The pair " R" lifts the pen and is not a point.
      if (data[2 * i] == ' ' && data[2 * i + 1] == 'R') {
        if (!stroke.empty()) g.strokes.push_back(std::move(stroke));
        stroke.clear();
        continue;
      }
      stroke.push_back({data[2 * i] - 'R', data[2 * i + 1] - 'R'});
    }
    // No pen lift follows the last stroke, so it is added here.
    if (!stroke.empty()) g.strokes.push_back(std::move(stroke));
    glyphs.push_back(std::move(g));
  }
  return glyphs;
}

// Flips y, since the cell's y grows upwards: 9 lands on 25, and -12 on 25 + 21 * 3.3, rounded to
// 94.
CellGlyph HersheyCellGlyph(const HersheyGlyph& glyph) {
  CellGlyph g;
  for (const auto& stroke : glyph.strokes) {
    for (size_t i = 0; i < stroke.size(); ++i)
      Put(g, CellUnit(kCellCentre + stroke[i][0] * kHersheyScale),
          CellUnit(kHersheyBaseline + (9 - stroke[i][1]) * kHersheyScale), i == 0);
  }
  return Finish(std::move(g));
}

CellGlyph ShxCellGlyph(jv::dwg::TcdSHXFont& font, uint32_t unicode) {
  jv::dwg::ShxPoly poly;
  double endX = 0, endY = 0;
  if (unicode == 0 || !font.GetSymbol(unicode, 0, 0, false, false, false, false, poly, endX, endY)) return {};
  CellGlyph g;
  // The first point is forced to be a move, so a glyph never starts with a stroke.
  for (const jv::dwg::ShxPoint& p : poly) Put(g, CellUnit(p.X * kShxScale), CellUnit(p.Y * kShxScale), !p.PenDown || g.empty());
  return Finish(std::move(g));
}

uint32_t UnicodeOfCp932(uint16_t code) {
  const std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  const std::string utf8 = Utf8FromCp932(bytes);
  const uint32_t u = DecodeUtf8(utf8);
  // Both values count as no character; the full-width question mark is U+FF1F and is unaffected.
  return u == 0xFFFD || u == '?' ? 0 : u;
}

std::vector<uint8_t> BuildTable(const Sources& sources) {
  // The full-width forms of ASCII, for the Hershey glyphs.
  std::map<uint16_t, int> asciiOf;
  for (int c = 0x21; c < 0x7F; ++c) asciiOf[ToFullWidthChar(static_cast<uint16_t>(c))] = c;

  // Offsets start at 0, so slots without a glyph point here.
  std::vector<uint8_t> data{0x80, 0x80};  // the empty glyph: a move to (0, 0), last
  std::map<std::vector<uint8_t>, uint32_t> stored;
  std::vector<uint32_t> offsets(kStrokeFontSlots, 0);
  for (uint32_t code = 0x8140; code <= 0xEAFF; ++code) {
    if (!IsDrawableCode(static_cast<uint16_t>(code))) continue;
    CellGlyph g;
    if (sources.kst) g = ShxCellGlyph(*sources.kst, UnicodeOfCp932(static_cast<uint16_t>(code)));
    const auto ascii = asciiOf.find(static_cast<uint16_t>(code));
    if (g.empty() && ascii != asciiOf.end() && sources.hershey &&
        static_cast<size_t>(ascii->second - 32) < sources.hershey->size())
      g = HersheyCellGlyph((*sources.hershey)[ascii->second - 32]);
    if (g.empty()) continue;
    std::vector<uint8_t> bytes;
    Encode(g, bytes);
    // The offset is the data size before the bytes are appended; for a repeated glyph, emplace
    // returns the earlier entry.
    auto [it, added] = stored.emplace(bytes, static_cast<uint32_t>(data.size()));
    if (added) data.insert(data.end(), bytes.begin(), bytes.end());
    offsets[StrokeFontSlot(static_cast<uint16_t>(code))] = it->second;
  }
  std::vector<uint8_t> table;
  table.reserve(kStrokeFontHeadBytes + data.size());
  // Offsets are relative to the glyph data and written low byte first.
  for (uint32_t o : offsets)
    for (int i = 0; i < 4; ++i) table.push_back(static_cast<uint8_t>(o >> (8 * i)));
  table.insert(table.end(), data.begin(), data.end());
  return table;
}

}  // namespace jv::strokefont
