// Hand-made TrueType faces and a font configuration of the test's own that
// sees them: faces that stand in for another with their own cmaps and
// character sets, as an installed font can without the test installing it.
#pragma once

#include <fontconfig/fontconfig.h>
#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace jv::dwg::testing_fixtures {

// The metrics every test face has, in font units.
inline constexpr int kTestUnitsPerEm = 1000;
inline constexpr int kTestWinAscent = 800, kTestWinDescent = 200;  // the cell: 1000 units
inline constexpr int kTestTypoAscender = 750;
inline constexpr int kTestAdvance = 500;

// One glyph: a box 400 units wide standing on the baseline.
struct TestGlyph {
  uint32_t code;  // in the face's cmap
  int16_t height;
};

struct TestFace {
  std::string family;
  uint16_t cmapEncoding = 1;  // of platform 3: 1 Unicode, 0 symbol
  std::array<uint8_t, 10> panose{};
  std::vector<TestGlyph> glyphs;
};

namespace detail {

inline void Be16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
inline void Be32(std::vector<uint8_t>& b, uint32_t v) {
  Be16(b, v >> 16);
  Be16(b, v & 0xFFFF);
}
inline void Zeros(std::vector<uint8_t>& b, size_t n) { b.insert(b.end(), n, 0); }

// Format 4, one segment per code and the closing 0xFFFF segment.
inline std::vector<uint8_t> CmapTable(const TestFace& f) {
  std::vector<std::pair<uint32_t, uint32_t>> map;  // code, glyph
  for (size_t i = 0; i < f.glyphs.size(); ++i) map.emplace_back(f.glyphs[i].code, uint32_t(i + 1));
  std::sort(map.begin(), map.end());
  map.emplace_back(0xFFFF, 0);
  const uint32_t segs = uint32_t(map.size());
  uint32_t range = 1;
  while (range * 2 <= segs) range *= 2;
  uint32_t selector = 0;
  for (uint32_t r = range; r > 1; r /= 2) ++selector;
  std::vector<uint8_t> t;
  Be16(t, 0);
  Be16(t, 1);
  Be16(t, 3);
  Be16(t, f.cmapEncoding);
  Be32(t, 12);
  Be16(t, 4);
  Be16(t, 16 + 8 * segs);
  Be16(t, 0);
  Be16(t, 2 * segs);
  Be16(t, 2 * range);
  Be16(t, selector);
  Be16(t, 2 * segs - 2 * range);
  for (auto [code, glyph] : map) Be16(t, code);
  Be16(t, 0);
  for (auto [code, glyph] : map) Be16(t, code);
  for (auto [code, glyph] : map) Be16(t, (glyph - code) & 0xFFFF);
  for (size_t i = 0; i < map.size(); ++i) Be16(t, 0);
  return t;
}

inline std::vector<uint8_t> NameTable(const std::string& family) {
  const std::pair<uint16_t, std::string> names[] = {{1, family}, {2, "Regular"}, {4, family}};
  std::vector<uint8_t> t, storage;
  Be16(t, 0);
  Be16(t, 3);
  Be16(t, 6 + 12 * 3);
  for (const auto& [id, text] : names) {
    for (uint32_t v : {3u, 1u, 0x409u, uint32_t(id), uint32_t(2 * text.size()), uint32_t(storage.size())}) Be16(t, v);
    for (char c : text) Be16(storage, static_cast<unsigned char>(c));
  }
  t.insert(t.end(), storage.begin(), storage.end());
  return t;
}

}  // namespace detail

// A TrueType file of the face: .notdef empty, then its glyphs in order.
inline std::vector<uint8_t> TrueTypeFile(const TestFace& f) {
  using namespace detail;
  const uint32_t glyphs = uint32_t(f.glyphs.size() + 1);
  std::vector<uint8_t> glyf, loca, hmtx;
  Be32(loca, 0);  // .notdef starts and ends at 0
  Be32(loca, 0);
  Be16(hmtx, kTestAdvance);
  Be16(hmtx, 0);
  for (const TestGlyph& g : f.glyphs) {
    // One clockwise contour of four on-curve points, as int16 deltas.
    for (int v : {1, 50, 0, 450, int(g.height), 3, 0}) Be16(glyf, uint32_t(v) & 0xFFFF);
    glyf.insert(glyf.end(), 4, 0x01);
    for (int dx : {50, 0, 400, 0}) Be16(glyf, uint32_t(dx) & 0xFFFF);
    for (int dy : {0, int(g.height), 0, -int(g.height)}) Be16(glyf, uint32_t(dy) & 0xFFFF);
    while (glyf.size() % 4) glyf.push_back(0);
    Be32(loca, uint32_t(glyf.size()));
    Be16(hmtx, kTestAdvance);
    Be16(hmtx, 50);
  }
  std::vector<uint8_t> head;
  Be32(head, 0x00010000);  // version
  Be32(head, 0x00010000);  // font revision
  Be32(head, 0);           // check sum adjustment: nobody checks it
  Be32(head, 0x5F0F3CF5);
  Be16(head, 0x000B);
  Be16(head, kTestUnitsPerEm);
  Zeros(head, 16);  // created, modified
  for (int v : {0, -kTestWinDescent, kTestAdvance, kTestWinAscent}) Be16(head, uint32_t(v) & 0xFFFF);
  for (int v : {0, 8, 2, 1, 0}) Be16(head, uint32_t(v));  // style, smallest size, direction, long loca
  std::vector<uint8_t> hhea;
  Be32(hhea, 0x00010000);
  for (int v : {kTestWinAscent, -kTestWinDescent, 0, kTestAdvance, 50, 50, 450, 1, 0, 0, 0, 0, 0, 0, 0})
    Be16(hhea, uint32_t(v) & 0xFFFF);
  Be16(hhea, glyphs);
  std::vector<uint8_t> maxp;
  Be32(maxp, 0x00010000);
  for (uint32_t v : {glyphs, 4u, 1u, 0u, 0u, 2u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}) Be16(maxp, v);
  std::vector<uint8_t> post;
  Be32(post, 0x00030000);  // no glyph names
  Zeros(post, 28);
  const bool symbol = f.cmapEncoding == 0;
  std::vector<uint8_t> os2;
  for (int v : {1, kTestAdvance, 400, 5, 0}) Be16(os2, uint32_t(v));
  Zeros(os2, 22);  // sub- and superscripts, strike-out, family class
  os2.insert(os2.end(), f.panose.begin(), f.panose.end());
  Zeros(os2, 16);  // Unicode ranges
  os2.insert(os2.end(), {'N', 'O', 'N', 'E'});
  for (int v : {0x40, 0x20, 0xFFFF, kTestTypoAscender, kTestTypoAscender - kTestUnitsPerEm, 0, kTestWinAscent,
                kTestWinDescent})
    Be16(os2, uint32_t(v) & 0xFFFF);
  Be32(os2, symbol ? 0x80000000u : 1u);  // the symbol or the Latin 1 code page
  Be32(os2, 0);

  // In the order of their tags, as the table directory lists them.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> tables = {
      {"OS/2", os2}, {"cmap", CmapTable(f)}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
      {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}, {"name", NameTable(f.family)}, {"post", post}};
  std::vector<uint8_t> file;
  Be32(file, 0x00010000);
  Be16(file, uint32_t(tables.size()));
  Be16(file, 128);  // search range of 10 tables: 8 * 16
  Be16(file, 3);
  Be16(file, uint32_t(tables.size() * 16 - 128));
  uint32_t at = uint32_t(12 + 16 * tables.size());
  for (const auto& [tag, data] : tables) {
    file.insert(file.end(), tag, tag + 4);
    Be32(file, 0);
    Be32(file, at);
    Be32(file, uint32_t(data.size()));
    at += uint32_t((data.size() + 3) / 4 * 4);
  }
  for (const auto& [tag, data] : tables) {
    file.insert(file.end(), data.begin(), data.end());
    while (file.size() % 4) file.push_back(0);
  }
  return file;
}

// The font configuration of the system plus the given faces and rules,
// current while this lives; the one before comes back after it.
class PrivateFontConfig {
 public:
  // `rules` are elements of a configuration file, read after the system's.
  PrivateFontConfig(const std::vector<TestFace>& faces, const std::string& rules) {
    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "jorvak-fonts-XXXXXX").string();
    if (ec || !mkdtemp(folder.data())) return;
    folder_ = folder;
    previous_ = FcConfigReference(nullptr);
    config_ = FcConfigCreate();
    const FcChar8* system = FcConfigFilename(nullptr);  // honours FONTCONFIG_FILE
    const std::string xml = std::string("<?xml version=\"1.0\"?><fontconfig><include ignore_missing=\"yes\">") +
                            (system ? reinterpret_cast<const char*>(system) : "fonts.conf") + "</include>" + rules +
                            "</fontconfig>";
    if (system) FcStrFree(const_cast<FcChar8*>(system));
    bool ok = FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue) &&
              FcConfigBuildFonts(config_);
    for (size_t i = 0; ok && i < faces.size(); ++i) {
      const std::filesystem::path file = folder_ / ("face" + std::to_string(i) + ".ttf");
      const std::vector<uint8_t> bytes = TrueTypeFile(faces[i]);
      std::ofstream(file, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      ok = FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(file.c_str()));
    }
    ok_ = ok && FcConfigSetCurrent(config_);
  }
  ~PrivateFontConfig() {
    if (previous_) {
      FcConfigSetCurrent(previous_);
      FcConfigDestroy(previous_);
    }
    if (config_) FcConfigDestroy(config_);
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }
  PrivateFontConfig(const PrivateFontConfig&) = delete;
  PrivateFontConfig& operator=(const PrivateFontConfig&) = delete;
  bool ok() const { return ok_; }

 private:
  std::filesystem::path folder_;
  FcConfig* previous_ = nullptr;
  FcConfig* config_ = nullptr;
  bool ok_ = false;
};

// A rule that puts `family` first for requests of `face`, as a font package
// that stands in for a Windows face adds one (with "prepend", so that it
// wins over whatever else the machine has installed).
inline std::string StandInRule(const std::string& face, const std::string& family) {
  return "<match target=\"pattern\"><test name=\"family\"><string>" + face +
         "</string></test><edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>" + family +
         "</string></edit></match>";
}

// A symbol face of Unicode cmap without Latin letters, as the office
// suite's symbol font that fontconfig gives for "Symbol": eta, capital
// omega and the empty set, symbol class and no x-height class.
inline TestFace UnicodeSymbolFace() {
  return {"Jorvak Test Unicode Symbols", 1, {5, 1, 0, 0, 0, 0, 0, 0, 0, 0},
          {{0x03B7, 500}, {0x03A9, 600}, {0x2205, 700}}};
}

}  // namespace jv::dwg::testing_fixtures
