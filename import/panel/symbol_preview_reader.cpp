/*
 * Reads three symbol layouts through one path. ReadSymbolPreview checks the magic, which fixes the
 * record size, and DecodeFigure brings each record into a common Figure that is then added to the
 * store. Texts follow their record in the newer two layouts and must be consumed before the next
 * record can be found. The TCADPanel methods choose the format and share ReadSymbolFile, which
 * turns file failures into an error text.
 */
#include "import/panel/symbol_preview_reader.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/files/byte_io.h"
#include "core/files/figure_file.h"
#include "import/panel/cad_panel.h"
#include "import/panel/preview_files.h"

namespace {

// Each magic has 11 characters, which leaves one byte for its end.
constexpr std::size_t kMagicBytes = 12;
// The older files carry no colour; the low byte of this value paints black.
constexpr int kNoColor = 32768;
const std::string kSymbolLayer;

// The defaults stand for what a layout lacks: the oldest files keep kNoColor and zero lengths, and
// Sibling7 keeps secondLength 0, so no second text is read.
struct Figure {
  int kind = 0, color = kNoColor, style = 0;
  int16_t textLength = 0, secondLength = 0;
  std::array<double, 5> v{};
};

int CodeAbove4IsZero(uint8_t code) { return code > 4 ? 0 : code; }

// The span must be one whole record of the given format. `reals` is where its five doubles begin,
// so the sizes are 16 + 40 = 56, 8 + 40 = 48, 4 + 40 = 44 and, for version 1, 2 + 40 = 42.
Figure DecodeFigure(std::span<const uint8_t> bytes, TSymbolPreviewFormat format, bool version1) {
  const TRecordFields rec(bytes);
  Figure g;
  std::size_t reals = 0;
  switch (format) {
    case TSymbolPreviewFormat::Native:
    case TSymbolPreviewFormat::Sibling7:
      g.kind = rec.U8(0);
      // Stored colours count from 0 and the panel's from 1: byte 0 becomes 1.
      g.color = rec.U8(1) + 1;
      g.style = CodeAbove4IsZero(rec.U8(2));
      g.textLength = rec.I16(4);
      if (format == TSymbolPreviewFormat::Native) g.secondLength = rec.I16(6);
      reals = format == TSymbolPreviewFormat::Native ? 16 : 8;
      break;
    case TSymbolPreviewFormat::SiblingOld:
      if (version1) {
        // Version 1 packs both codes into one word: 0x0021 gives kind 1 and style index 2, which
        // the table turns into 1.
        const uint16_t word = static_cast<uint16_t>(rec.I16(0));
        static constexpr std::array<int, 8> kCodes{0, 2, 1, 3, 4, 0, 0, 0};
        g.kind = word & 7;
        g.style = kCodes[(word >> 4) & 7];
        reals = 2;
      } else {
        g.kind = rec.U8(0);
        g.style = CodeAbove4IsZero(rec.U8(1));
        reals = 4;
      }
      break;
  }
  for (std::size_t i = 0; i < 5; ++i) g.v[i] = rec.F64(reals + 8 * i);
  return g;
}

// A text of `length` bytes and its zero; false when the file ends inside it.
bool ReadText(jv::ByteReader& r, int16_t length, std::string& text) {
  // A zero or negative length takes no bytes and leaves `text` as it was; length 5 takes six
  // bytes.
  if (length <= 0) return true;
  const auto bytes = r.take(static_cast<std::size_t>(length) + 1);
  text = jv::FixedText(bytes);
  return !r.failed();
}

}  // namespace

TSymbolPreviewResult ReadSymbolPreview(TPanelStore& panel, std::span<const uint8_t> bytes,
                                       TSymbolPreviewFormat format) {
  TSymbolPreviewResult result;
  jv::ByteReader r(bytes);
  const auto head = r.take(kMagicBytes);
  if (r.failed()) return result;
  const std::string magic = jv::FixedText(head);
  bool version1 = false;
  std::size_t recordBytes = 56;
  switch (format) {
    case TSymbolPreviewFormat::Native:
      if (magic != "JORVAK SYM1") return result;
      break;
    case TSymbolPreviewFormat::Sibling7:
      if (magic != "HVSYMBOL V7") return result;
      recordBytes = 48;
      break;
    case TSymbolPreviewFormat::SiblingOld:
      version1 = magic == "HVSYMBOL V1";
      if (!version1 && magic != "HVSYMBOL V2") return result;
      recordBytes = version1 ? 42 : 44;
      break;
  }
  // Set before any figure is read, so a file holding nothing but its magic is accepted.
  result.accepted = true;
  const bool texts = format != TSymbolPreviewFormat::SiblingOld;
  while (true) {
    const auto rec = r.take(recordBytes);
    if (r.failed()) break;
    const Figure g = DecodeFigure(rec, format, version1);
    switch (g.kind) {
      case jv::kFigureLine:
        panel.AddLine(g.v[0], g.v[1], g.v[2], g.v[3], g.style, 1, g.color, kSymbolLayer);
        break;
      case jv::kFigureCircle:
        panel.AddCircle(g.v[0], g.v[1], g.v[2], g.style, 1, g.color, kSymbolLayer);
        break;
      case jv::kFigureArc:
        panel.AddArc(g.v[0], g.v[1], g.v[2], g.v[3], g.v[4], g.style, 1, g.color, kSymbolLayer);
        break;
      case jv::kFigureText: {
        // In the oldest layout a text record is passed over, and no bytes are taken after it.
        if (!texts) break;
        std::string text, second;
        // The second text is never drawn, but it has to be read to reach the next record.
        if (!ReadText(r, g.textLength, text) || !ReadText(r, g.secondLength, second)) {
          result.cutShort = true;
          return result;
        }
        if (g.textLength > 0) panel.AddText(g.v[0], g.v[1], g.v[2], g.v[3], g.color, text, kSymbolLayer);
        break;
      }
      default: break;
    }
  }
  return result;
}

namespace {

bool ReadSymbolFile(TPanelStore& panel, const std::string& fileName, TSymbolPreviewFormat format,
                    std::string& error) {
  std::error_code ec;
  // A missing file counts as success, while something that exists but is not a regular file is
  // reported below.
  if (!std::filesystem::exists(fileName, ec)) return true;  // the panel stays as it was
  const auto bytes = PreviewFileBytes(fileName);
  if (!bytes) {
    error = fileName + " cannot be read";
    return false;
  }
  // Only a cut text is an error here: a wrong magic adds nothing and still returns true. Figures
  // added before the cut stay in the panel.
  if (ReadSymbolPreview(panel, *bytes, format).cutShort) {
    error = fileName + " is cut short";
    return false;
  }
  return true;
}

}  // namespace

bool TCADPanel::ReadJvs(const std::string& fileName, std::string& error) {
  return ReadSymbolFile(*this, fileName, TSymbolPreviewFormat::Native, error);
}

bool TCADPanel::ReadHS7(const std::string& fileName, std::string& error) {
  return ReadSymbolFile(*this, fileName, TSymbolPreviewFormat::Sibling7, error);
}

// Takes both older versions; the magic in the file decides which record layout applies.
bool TCADPanel::ReadHVS(const std::string& fileName, std::string& error) {
  return ReadSymbolFile(*this, fileName, TSymbolPreviewFormat::SiblingOld, error);
}
