/*
 * Reads the work file's lines, circles and arcs and draws them moved to a given point.
 * DrawWorkFileAt calls PasteFigures anew each time, so a second call removes the first drawing
 * only if the point, the view and the file are unchanged.
 */
#include "core/interaction/paste_preview.h"

#include "core/files/work_file.h"
#include "core/geometry/geometry_helpers.h"
#include "core/interaction/rubber_band.h"

namespace jv {

std::vector<PasteFigure> PasteFigures(const std::filesystem::path& workFile) {
  // A damaged record ends the figures quietly: the paste command reports
  // the damage when it reads the file itself.
  const jv::WorkFile file = jv::ReadWorkFile(workFile);
  std::vector<PasteFigure> out;
  for (const jv::ElementRecord& r : file.records) {
    const int type = r.head.type;
    if (type != jv::kLine && type != jv::kCircle && type != jv::kArc) continue;
    // The raw geometry goes into a temporary element so that R can read its values. Five are
    // copied for each type, and drawing uses those the type needs.
    jv::tgDrawBase e;
    e.Geometry = r.geometry;
    out.push_back({type, r.head.lineType, r.head.lineWidth, {e.R(0), e.R(1), e.R(2), e.R(3), e.R(4)}});
  }
  return out;
}

void DrawWorkFileAt(DrawContext& dc, const std::filesystem::path& workFile, double x, double y) {
  for (const PasteFigure& f : PasteFigures(workFile)) {
    dc.SelectPen(kColorXor, f.LineType, f.LineWidth);
    const auto& v = f.Values;
    // The offset applies to positions alone; radii and angles stay as stored.
    if (f.Type == jv::kLine) dc.DrawLine(v[0] + x, v[1] + y, v[2] + x, v[3] + y);
    if (f.Type == jv::kCircle) dc.DrawArc(v[0] + x, v[1] + y, v[2], 0, jv::kTwoPi);
    if (f.Type == jv::kArc) dc.DrawArc(v[0] + x, v[1] + y, v[2], v[3], v[4]);
  }
}

}  // namespace jv
