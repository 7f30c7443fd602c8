#include "core/display/page_frame.h"

#include "platform/text/cp932.h"

#include <utility>

namespace jv {

std::optional<SheetSize> PaperSheet(int paperCode, int orientation) {
  static constexpr SheetSize kSheets[5] = {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}};
  if (paperCode < 0 || paperCode > 4) return std::nullopt;
  SheetSize s = kSheets[paperCode];
  if (orientation == 1) std::swap(s.width, s.height);
  return s;
}

std::vector<jv::Figure> LoadPageFrame(const std::filesystem::path& frameFolder, const jv::tgPage& page) {
  if (page.FrameFile.empty()) return {};
  jv::FigureFile f =
      jv::ReadFigureFileIn(frameFolder, page.FrameFile, jv::FigureFileKind::Frame);
  if (f.status != jv::FigureFileStatus::Read) return {};
  return std::move(f.figures);
}

void DrawPageFrame(DrawContext& dc, const jv::tgPage& page, bool showPaper,
                   std::span<const jv::Figure> frame, int color) {
  const double ox = page.OriginX;
  const double oy = page.OriginY;
  // Scales of 0 or below come only from damaged files; they count as 1.
  const double inv = page.PageScale > 0 ? 1.0 / page.PageScale : 1.0;
  const double sizeFactor = page.SizeFactor > 0 ? page.SizeFactor : 1.0;
  if (showPaper) {
    // Sheets of A0-A2 come only from files; they are outlined as well, with
    // their own size, since the page is laid out on them.
    if (const auto sheet = PaperSheet(page.PaperCode, page.Orientation)) {
      dc.SelectPen(color, 2, 1);
      dc.DrawRectangle(ox, oy, ox + sheet->width * inv, oy + sheet->height * inv);
    }
  }
  for (const jv::Figure& f : frame) {
    dc.SelectPen(color, f.lineType, f.width);
    const auto& r = f.reals;
    switch (f.type) {
      case jv::kFigureLine:
        dc.DrawLine(r[0] * inv + ox, r[1] * inv + oy, r[2] * inv + ox, r[3] * inv + oy);
        break;
      case jv::kFigureCircle:
        dc.DrawArc(r[0] * inv + ox, r[1] * inv + oy, r[2] * inv, 0, 6.283185307179586);
        break;
      case jv::kFigureArc:
        dc.DrawArc(r[0] * inv + ox, r[1] * inv + oy, r[2] * inv, r[3], r[4]);
        break;
      case jv::kFigureText:
        // The text drawing multiplies the height by the size factor again,
        // so frame texts keep their paper height on every page.
        dc.DrawText(r[0] * inv + ox, r[1] * inv + oy, r[2], r[3] / sizeFactor * inv, f.text1, f.slant != 0,
                    f.text2);
        break;
      default:
        break;
    }
  }
}

}  // namespace jv
