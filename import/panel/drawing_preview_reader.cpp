/*
 * Turns the bytes of a drawing into panel records in one forward pass: header, page section, then
 * elements. The first page record supplies the dimension scale and the place of the frame, which
 * is drawn from a second file before the elements are read. Records carry no size of their own, so
 * each step must consume exactly the bytes of its kind, even for data it does not show, or the
 * next head is read from the wrong place. The panel methods at the end fetch the bytes, choose the
 * head format and turn the result into a bool and an error text.
 */
#include "import/panel/drawing_preview_reader.h"

#include <cstring>
#include <optional>
#include <string>

#include "core/files/byte_io.h"
#include "core/files/figure_file.h"
#include "core/model/draw_base.h"
#include "import/panel/cad_panel.h"
#include "platform/ui/ui_services.h"

namespace {

using jv::HeadFormat;

constexpr std::size_t kSkippedHead = 10 + 1248;  // magic and header
constexpr std::size_t kPageBytes = 552;
constexpr std::size_t kLayerBytes = 264;
constexpr int kFrameColor = 14;
const std::string kPageLayer = "Page0";
const std::string kFrameLayer;

// Where the frame comes from and how it is placed, filled from the first page record by ReadPages
// and used by AddFrame.
struct FramePlace {
  std::string fileName;
  double originX = 0, originY = 0, scale = 1.0;
};


// The frame of the first page: native frame files hold 56-byte figure
// records, QX7 title files 48-byte ones with their reals 8 bytes earlier.
void AddFrame(TPanelStore& panel, const FramePlace& place, HeadFormat format, const TPreviewFileLookup& files) {
  // A frame is optional: without a lookup, a file or the expected magic the preview goes on
  // without one, and no error is reported.
  if (!files) return;
  const auto bytes = files(place.fileName);
  if (!bytes) return;
  const bool native = format == HeadFormat::Native;
  jv::ByteReader r(*bytes);
  const auto magic = r.take(11);
  // Both magic texts are ten characters in a field of eleven bytes, so the figure records start at
  // byte 11.
  if (r.failed() || jv::FixedText(magic) != (native ? "JORVAK WK1" : "HVTITLE V7")) return;
  // A frame cannot be drawn at no scale.
  if (place.scale == 0) return;
  const std::size_t recordBytes = native ? 56 : 48;
  const std::size_t reals = native ? 16 : 8;
  // Positions and lengths are divided by the scale, then positions are moved by the origin: with
  // scale 2 and origin 10, x = 100 lands at 60. An arc's v(3) and v(4) and a text's v(2) pass
  // unscaled.
  const double s = 1.0 / place.scale;
  const double ox = place.originX, oy = place.originY;
  while (true) {
    const auto rec = r.take(recordBytes);
    // The figure list has no end mark here; it ends where no whole record is left.
    if (r.failed()) return;
    const TRecordFields f(rec);
    const int style = f.U8(2) > 4 ? 0 : f.U8(2);
    // The fifth real, v(4), ends exactly at the record's end in both layouts: 16 + 40 = 56 and 8 +
    // 40 = 48.
    auto v = [&](int i) { return f.F64(reals + 8 * i); };
    switch (f.U8(0)) {
      case jv::kFigureLine:
        panel.AddLine(v(0) * s + ox, v(1) * s + oy, v(2) * s + ox, v(3) * s + oy, style, 1, kFrameColor, kFrameLayer);
        break;
      case jv::kFigureCircle:
        panel.AddCircle(v(0) * s + ox, v(1) * s + oy, v(2) * s, style, 1, kFrameColor, kFrameLayer);
        break;
      case jv::kFigureArc:
        panel.AddArc(v(0) * s + ox, v(1) * s + oy, v(2) * s, v(3), v(4), style, 1, kFrameColor, kFrameLayer);
        break;
      case jv::kFigureText: {
        const int16_t len = f.I16(4);
        std::string text;
        // Texts follow their record and take one byte more than the stored length, so a length of
        // 5 consumes 6 bytes.
        if (len > 0) text = jv::FixedText(r.take(static_cast<std::size_t>(len) + 1));
        // The font name follows also a record without text, so the next
        // record starts after it.
        if (native && f.I16(6) > 0) r.skip(static_cast<std::size_t>(f.I16(6)) + 1);
        // Tested before adding, so a text cut off by the end of the file is left out.
        if (r.failed()) return;
        if (len > 0) panel.AddText(v(0) * s + ox, v(1) * s + oy, v(2), v(3) * s, kFrameColor, text, kFrameLayer);
        break;
      }
      default: break;
    }
  }
}

// Reads the page section; false when the file ended inside a page record.
bool ReadPages(jv::ByteReader& r, HeadFormat format, TPanelStore& panel, std::optional<FramePlace>& frame) {
  // Pages and their layers form nested lists, each closed by an end record: the inner loop's end
  // record closes one page's layers, the outer one's closes the section. Running out of heads also
  // counts as a normal end.
  const std::size_t headBytes = jv::HeadBytes(format);
  while (r.remaining() >= headBytes) {
    const auto head = jv::DecodeHead(r.take(headBytes), format);
    if (head.type == jv::kEndRecord) return true;
    if (head.type != jv::kPageRecord) continue;
    const auto page = r.take(kPageBytes);
    if (r.failed()) return false;
    // Later pages are still walked to reach the elements, but their frame and dimension scale are
    // ignored. The last real read, at 544, ends at 552, the size of the page record.
    if (!frame) {
      const TRecordFields f(page);
      frame = FramePlace{jv::FixedText(page.subspan(256, 256)), f.F64(520), f.F64(528), f.F64(536)};
      panel.SetDimScale(f.F64(544));
    }
    while (r.remaining() >= headBytes) {
      if (jv::DecodeHead(r.take(headBytes), format).type == jv::kEndRecord) break;
      if (!r.skip(kLayerBytes)) return false;
    }
  }
  return true;
}

// Payload bytes after the head and texts by kind (a curve's points and a
// hatching's segments follow); -1 for a kind the format does not list.
int PayloadBytes(int kind) {
  switch (kind) {
    case 0: return 16;
    case 1: case 4: return 32;
    case 2: case 3: case 23: case 32: case 33: return 40;
    case 5: case 19: case 21: case 24: case 38: return 56;
    case 6: return 12;
    case 7: return 8;
    case 16: return 64;
    case 17: case 18: case 20: case 37: return 48;
    case 22: case 34: case 35: case 36: return 72;
    default: return -1;
  }
}

// Next goes on to the following head, Stop ends the reading as complete, and Cut ends it as
// incomplete.
enum class Step { Next, Stop, Cut };

// One element's payload after its head and texts.
Step ReadElement(jv::ByteReader& r, const jv::RecordHead& h, const std::string& text, TPanelStore& panel) {
  using namespace jv;
  // The caller has already turned away unlisted kinds; a size of -1 would become a huge count in
  // the cast below.
  const int size = PayloadBytes(h.type);
  const auto payload = r.take(static_cast<std::size_t>(size));
  if (r.failed()) return Step::Cut;
  const TRecordFields p(payload);
  auto v = [&](int i) { return p.F64(8 * i); };
  const int style = h.lineType, width = h.lineWidth;
  // The panel keeps the colour's low byte; unsigned, so that any file value
  // wraps instead of overflowing.
  const int color = static_cast<int>(static_cast<uint32_t>(h.color) + 1u);
  const bool first = h.page == 0;
  switch (h.type) {
    case kCurve: {
      const int32_t n = p.I32(4);
      // The count is checked against the bytes left before memory is taken for it. Dividing avoids
      // an overflowing product: 100 bytes left allow 6 points of 16 bytes.
      if (n < 0 || static_cast<std::size_t>(n) > r.remaining() / 16) return Step::Stop;
      TArrayDPoint points(static_cast<std::size_t>(n));
      for (TDPoint& q : points) {
        q.X = r.f64();
        q.Y = r.f64();
      }
      panel.AddSpline(points, p.I32(8) != 0, style, width, color, kPageLayer);
      return Step::Next;
    }
    case kHatch: {
      const int32_t n = p.I32(4);
      if (n < 0 || static_cast<std::size_t>(n) > r.remaining() / 32) return Step::Stop;
      for (int32_t i = 0; i < n; ++i) {
        const double x1 = r.f64(), y1 = r.f64(), x2 = r.f64(), y2 = r.f64();
        // Segments of other pages are read and dropped, which keeps the reader in step with the
        // next head.
        if (first) panel.AddLine(x1, y1, x2, y2, style, width, color, kPageLayer);
      }
      return Step::Next;
    }
    default: break;
  }
  // The payload is already taken, so returning here leaves the reader at the next head.
  if (!first) return Step::Next;
  switch (h.type) {
    case kPoint: panel.AddPoint(v(0), v(1), color, kPageLayer); break;
    case kLine: panel.AddLine(v(0), v(1), v(2), v(3), style, width, color, kPageLayer); break;
    case kCircle: case kArc: panel.AddArc(v(0), v(1), v(2), v(3), v(4), style, width, color, kPageLayer); break;
    case kEllipse:
      // The fourth and fifth reals are halved for the panel: a stored 30 is passed as 15.
      panel.AddElps(v(0), v(1), v(2), v(3) / 2, v(4) / 2, v(5), v(6), style, width, color, kPageLayer);
      break;
    case kLinearDim:
      // The seven reals fill bytes 0 to 55; the two single-byte values are read from 57 and 58,
      // behind them.
      panel.AddDim(v(0), v(1), v(2), v(3), v(4), v(5), v(6), p.U8(57), p.U8(58), color, text, kPageLayer);
      break;
    case kDiameterDim: case kLeaderDim:
      panel.AddDimPie(v(0), v(1), v(2), v(3), v(4), p.U8(40), p.U8(41), color, text, kPageLayer);
      break;
    case kRadiusDim:
      if (p.U8(49) != 0)  // the through-centre flag, beside the arrow
        panel.AddDimRin(v(0), v(1), v(2), v(3), v(4), v(5), p.U8(48), color, text, kPageLayer);
      else
        panel.AddDimR(v(0), v(1), v(2), v(3), v(4), v(5), p.U8(48), color, text, kPageLayer);
      break;
    case kChamferDim: panel.AddDimCf(v(0), v(1), v(2), v(3), v(4), v(5), p.U8(48), color, text, kPageLayer); break;
    case kAngleDim:
      panel.AddDimAngl(v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), 9, 9, color, text, kPageLayer);
      break;
    // Uses the scale ReadPages stored in the panel, so pages must be read before elements: 3 at a
    // dimension scale of 10 becomes 30.
    case kNote: panel.AddText(v(0), v(1), v(2), v(3) * panel.DimScale(), color, text, kPageLayer); break;
    case kLeaderNote: panel.AddTxArrow(v(0), v(1), v(2), v(3), p.U8(32), color, text, kPageLayer); break;
    case kArrow: panel.AddSecAr1(v(0), v(1), v(2), v(3), p.U8(64), color, kPageLayer); break;
    case kTwoLineArrow: panel.AddSecAr2(v(0), v(1), v(2), v(3), v(4), v(5), p.U8(64), color, kPageLayer); break;
    case kThreeLineArrow:
      panel.AddSecAr3(v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), p.U8(64), color, kPageLayer);
      break;
    case kBalloon: panel.AddBaln(v(0), v(1), v(2), v(3), v(4), p.U8(40), color, text, kPageLayer); break;
    default: break;  // symbols and the kinds the preview does not show
  }
  return Step::Next;
}

}  // namespace

TDrawingPreviewResult ReadDrawingPreview(TPanelStore& panel, std::span<const uint8_t> bytes, HeadFormat format,
                                         const TPreviewFileLookup& frameFiles) {
  TDrawingPreviewResult result;
  // Clears a scale left by an earlier drawing; it stays 1 when no page record is found.
  panel.SetDimScale(1.0);
  jv::ByteReader r(bytes);
  if (!r.skip(kSkippedHead)) return {false, -1};
  std::optional<FramePlace> frame;
  const bool pagesWhole = ReadPages(r, format, panel, frame);
  // Drawn before the page result is tested, so a file cut in a later page still shows its first
  // page's frame.
  if (frame) AddFrame(panel, *frame, format, frameFiles);
  if (!pagesWhole) return {false, -1};
  const std::size_t headBytes = jv::HeadBytes(format);
  while (r.remaining() >= headBytes) {
    const auto head = jv::DecodeHead(r.take(headBytes), format);
    std::string text1;
    // All three texts must be consumed to reach the payload, though the first alone is kept.
    for (int i = 0; i < 3; ++i) {
      if (head.textLen[i] <= 0) continue;
      const auto text = r.take(static_cast<std::size_t>(head.textLen[i]) + 1);
      if (r.failed()) return {false, -1};
      if (i == 0) text1 = jv::FixedText(text);
    }
    // The payload size of an unlisted kind is unknown: what follows cannot
    // be read as records.
    if (PayloadBytes(head.type) < 0) return {true, static_cast<uint16_t>(head.type)};
    const Step step = ReadElement(r, head, text1, panel);
    if (step == Step::Cut) return {false, -1};
    if (step == Step::Stop) break;
  }
  return result;
}

namespace {

bool ReadDrawingBytes(TCADPanel& panel, std::span<const uint8_t> bytes, const std::string& fileName,
                      HeadFormat format, std::string& error) {
  const TDrawingPreviewResult read = ReadDrawingPreview(panel, bytes, format, PreviewFilesIn(panel.TitlePath));
  // An unlisted kind is signalled by sound alone; the read still succeeds with what came before
  // it.
  if (read.unlistedKind >= 0) jv::Ui().Beep();
  if (!read.complete) {
    error = fileName + " is cut short";
    return false;
  }
  return true;
}

bool ReadDrawingFile(TCADPanel& panel, const std::string& fileName, HeadFormat format, std::string& error) {
  const auto bytes = PreviewFileBytes(fileName);
  if (!bytes) {
    error = fileName + " cannot be read";
    return false;
  }
  return ReadDrawingBytes(panel, *bytes, fileName, format, error);
}

}  // namespace

bool TCADPanel::ReadJv1Bytes(std::span<const uint8_t> bytes, const std::string& fileName, std::string& error) {
  return ReadDrawingBytes(*this, bytes, fileName, HeadFormat::Native, error);
}

bool TCADPanel::ReadJv1(const std::string& fileName, std::string& error) {
  return ReadDrawingFile(*this, fileName, HeadFormat::Native, error);
}

// Only the first page is ever shown, whatever the caller asks.
bool TCADPanel::ReadQX7(const std::string& fileName, bool /*FirstPageOnly*/, std::string& error) {
  return ReadDrawingFile(*this, fileName, HeadFormat::Qx7, error);
}
