// The import of the panel's records into a new drawing.
#include "import/panel/panel_import.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <string>
#include <unordered_map>

#include "core/model/element_constructors.h"
#include "core/model/finite_elements.h"
#include "core/model/page.h"
#include "core/model/pages_layers.h"
#include "core/model/paper_sheets.h"
#include "core/model/store_growth.h"
#include "core/model/stored_texts.h"
#include "core/window/draw_form.h"
#include "import/panel/cad_panel.h"
#include "import/panel/panel_circle_solid.h"
#include "platform/ui/error_boxes.h"

namespace {

// Extents minimums this small are noise, and ones this large are damage:
// either way the drawing is not shifted by them.
constexpr double kTinyShift = 0.00005;
constexpr double kAbsurdShift = 1e9;

double ShiftOf(double extMin) {
  const double a = std::fabs(extMin);
  return a < kTinyShift || a > kAbsurdShift || !std::isfinite(extMin) ? 0.0 : extMin;
}

// Panel colours 1..16 are the drawing's colour indices 0..15; black and
// white may stand for the automatic pen, and anything else takes it.
int ColourIndexOf(int panelColour, const jv::ModelSettings& s) {
  int ci = panelColour - 1;
  if (s.BlackConvertCheck && ci == 0) ci = s.AutoPenLine;
  if (s.WhiteConvertCheck && ci == 7) ci = s.AutoPenLine;
  if (ci < 0 || ci > 15) ci = s.AutoPenLine;
  return ci;
}

// The drawing knows line types 0..6; a stray code from a reader becomes solid.
int LineTypeOf(int style) { return style >= 0 && style <= 6 ? style : 0; }

struct ShiftedPanel {
  const TPanelStore& panel;
  double dx, dy;
};

// The shift taken off every point. A JWW drawing is measured from the
// centre of its paper: that centre lands on the centre of the page's sheet,
// and the page first takes the paper, landscape, when it is one it knows.
// Other sources shift by their extents minimum.
ShiftedPanel Shifted(const TPanelStore& panel, jv::tgPage& page) {
  if (panel.JwwPaperSize < 0) return {panel, ShiftOf(panel.ExtMinX), ShiftOf(panel.ExtMinY)};
  if (panel.JwwPaperSize < jv::kPaperCodes) {
    page.PaperCode = static_cast<uint8_t>(panel.JwwPaperSize);
    page.Orientation = 0;
  }
  const int code = page.PaperCode < jv::kPaperCodes ? page.PaperCode : 4;
  const double scale = page.PageScale > 0 ? page.PageScale : 1.0;
  double w = jv::kPaperSheets[code].width / scale, h = jv::kPaperSheets[code].height / scale;
  if (page.Orientation == 1) std::swap(w, h);
  return {panel, -(page.OriginX + w / 2), -(page.OriginY + h / 2)};
}

// A circle solid as a four-cornered one comes in: what bounds it, the
// drawing having no fills.
void AddCircleSolidOutline(jv::Drawing& d, int ci, int lt, const TCircleSolid& s) {
  const CircleSolidEdges edges = CircleSolidOutline(s);
  const bool allRound = CircleSolidAllRound(s), round = s.RadiusX == s.RadiusY;
  const double x = s.Centre.X, y = s.Centre.Y;
  for (const double k : edges.curves) {
    if (round && allRound)
      jv::AddCircleElement(d, ci, lt, 1, x, y, k * s.RadiusX);
    else if (round)
      jv::AddArcElement(d, ci, lt, 1, x, y, k * s.RadiusX, s.Rotation + s.StartAngle, s.Rotation + s.EndAngle);
    else
      jv::AddEllipseElement(d, ci, lt, 1, x, y, s.Rotation, 2 * k * s.RadiusX, 2 * k * s.RadiusY, s.StartAngle,
                            s.EndAngle);
  }
  for (const auto& [a, b] : edges.lines) jv::AddFileLineElement(d, ci, lt, 1, a.X, a.Y, b.X, b.Y);
}

// One record as elements of the current layer; records without a drawing
// counterpart and ones whose read fails give none.
// The text as a drawing keeps it, `cut` set where it was longer; always
// true, to stand in a record's read.
bool Kept(std::string& text, bool& cut) {
  if (jv::CutToStoredText(text)) cut = true;
  return true;
}

// A text longer than a drawing keeps is cut, and `cut` set.
void ImportRecord(jv::Drawing& d, const jv::ModelSettings& rules, const ShiftedPanel& src, int index,
                  int kind, int style, int width, int ci, bool& cut) {
  const TPanelStore& p = src.panel;
  const double dx = src.dx, dy = src.dy;
  const int lt = LineTypeOf(style);
  double x1, y1, x2, y2, x3, y3, x4, y4, r, a1, a2, rot, rx, ry, angle, height, offset;
  uint8_t arrow1, arrow2, arrow;
  std::string text;
  switch (static_cast<TEntitie>(kind)) {
    case TEntitie::etPoint:
      if (p.ReadPoint(index, x1, y1)) jv::AddPointElement(d, ci, x1 - dx, y1 - dy);
      break;
    case TEntitie::etLine:
      if (p.ReadLine(index, x1, y1, x2, y2)) jv::AddFileLineElement(d, ci, lt, 1, x1 - dx, y1 - dy, x2 - dx, y2 - dy);
      break;
    case TEntitie::etCircle:
      if (p.ReadCircle(index, x1, y1, r)) jv::AddCircleElement(d, ci, lt, 1, x1 - dx, y1 - dy, r);
      break;
    case TEntitie::etArc:
      if (p.ReadArc(index, x1, y1, r, a1, a2)) jv::AddArcElement(d, ci, lt, 1, x1 - dx, y1 - dy, r, a1, a2);
      break;
    case TEntitie::etElps:
      // The record holds half axes, the element full ones.
      if (p.ReadElps(index, x1, y1, rot, rx, ry, a1, a2))
        jv::AddEllipseElement(d, ci, lt, 1, x1 - dx, y1 - dy, rot, 2 * rx, 2 * ry, a1, a2);
      break;
    case TEntitie::etSolid:
      if (p.ReadSolid(index, x1, y1, x2, y2, x3, y3, x4, y4)) {
        const double xs[4] = {x1 - dx, x2 - dx, x3 - dx, x4 - dx}, ys[4] = {y1 - dy, y2 - dy, y3 - dy, y4 - dy};
        for (int k = 0; k < 4; ++k)
          jv::AddFileLineElement(d, ci, lt, 1, xs[k], ys[k], xs[(k + 1) % 4], ys[(k + 1) % 4]);
      }
      break;
    case TEntitie::etCircleSolid: {
      TCircleSolid solid;
      if (!p.ReadCircleSolid(index, solid)) break;
      solid.Centre = {solid.Centre.X - dx, solid.Centre.Y - dy};
      AddCircleSolidOutline(d, ci, lt, solid);
      break;
    }
    case TEntitie::etDim:
      if (p.ReadDim(index, x1, y1, x2, y2, x3, y3, angle, arrow1, arrow2, text) && Kept(text, cut))
        jv::AddLinearDimensionElement(d, ci, width, x1 - dx, y1 - dy, x2 - dx, y2 - dy, x3 - dx, y3 - dy, angle,
                                          0, arrow1, arrow2, 0, 0, 0, {text, "", ""});
      break;
    case TEntitie::etDimPie:
      if (p.ReadDimPie(index, x1, y1, x2, y2, r, arrow1, arrow2, text) && Kept(text, cut))
        jv::AddDiameterDimensionElement(d, ci, width, x1 - dx, y1 - dy, x2 - dx, y2 - dy, r, arrow1, arrow2, 0,
                                            {text, "", ""});
      break;
    case TEntitie::etDimR:
      if (p.ReadDimR(index, x1, y1, x2, y2, r, offset, arrow, text) && Kept(text, cut))
        jv::AddRadiusDimensionElement(d, ci, width, x1 - dx, y1 - dy, x2 - dx, y2 - dy, r, 0.0, arrow, 0, 0,
                                          {text, "", ""});
      break;
    case TEntitie::etText:
      if (p.ReadText(index, x1, y1, angle, height, text) && Kept(text, cut))
        jv::AddTextElement(d, rules, ci, x1 - dx, y1 - dy, angle, height, text, rules.FontBoxName, 0);
      break;
    default:  // hatches, splines and the other annotations have no counterpart
      break;
  }
}

// Room for about one element per record at once, so that the store does not
// copy itself while it fills. Only a hint: without the memory the store
// grows as it goes.
void ReserveElements(jv::Drawing& d, int records) {
  const size_t wanted = std::min(d.Elements.size() + static_cast<size_t>(records), jv::StoreSlotLimit);
  try {
    d.Elements.reserve(wanted);
  } catch (const std::exception&) {
  }
}

// Kinds whose record may give no element and lose nothing: a line too short
// to draw, a blank text.
bool DrawsNothingWhenRefused(int kind) {
  return kind == static_cast<int>(TEntitie::etLine) || kind == static_cast<int>(TEntitie::etText);
}

}  // namespace

jv::PanelTransfer jv::TransferPanelRecords(Drawing& d, const ModelSettings& rules, const TPanelStore& panel,
                                           bool layerMode) {
  PanelTransfer t;
  for (const auto* kinds : {&panel.LeftOut, &panel.Refused})
    for (const auto& [kind, count] : *kinds) t.leftOut[kind] += count;
  tgPage& page = d.Pages[d.CurrentPage];
  if (layerMode) page.Layers.clear();  // the source's layers come on first use
  std::unordered_map<std::string, int> layerIndex;
  const ShiftedPanel src = Shifted(panel, page);
  ReserveElements(d, panel.RecordLength());
  for (int i = 0; i < panel.RecordLength(); ++i) {
    int kind, style, width, colour;
    std::string layer;
    if (!panel.ReadHeader(i, kind, style, width, colour, layer)) continue;
    const int ci = ColourIndexOf(colour, rules);
    if (layerMode && !SelectImportLayer(d, &layerIndex, layer, &t.shortened)) {
      ++t.refusedByLayer;
      continue;
    }
    // A record whose elements overflow (an axis of 1e308 doubled) gives none.
    const StoreMark before = MarkStores(d);
    ImportRecord(d, rules, src, i, kind, style, width, ci, t.shortened);
    if (!KeepFiniteSince(d, before) || (d.Elements.size() == before.elements && !DrawsNothingWhenRefused(kind)))
      ++t.leftOut[PanelKindName(static_cast<TEntitie>(kind))];
  }
  // A page needs a layer even when the file brought none.
  if (page.Layers.empty()) page.Layers.push_back({"", 1});
  return t;
}

bool TDrawForm::SelectImportLayer(const std::string& name) {
  return !ImportLayerMode || jv::SelectImportLayer(drawing, ImportLayerIndex, name);
}

std::optional<size_t> TDrawForm::ImportFromPanel(const TCADPanel& panel, const std::string& fileName,
                                                 bool layerMode, bool* damaged) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  jv::PanelTransfer transfer;
  size_t nonFinite = 0;
  const bool imported = TryImportInto(fileName, [&](jv::tgPage&) {
    ImportLayerMode = layerMode;
    transfer = jv::TransferPanelRecords(drawing, DrawingRules(), panel, layerMode);
    return !drawing.Elements.empty();
  }, &nonFinite);
  QGuiApplication::restoreOverrideCursor();
  // What the read or the transfer left out, named whatever came; elements
  // that are not finite are damage besides.
  jv::AddNonFiniteKind(transfer.leftOut, nonFinite);
  jv::AddPaperSpaceKind(transfer.leftOut, panel.PaperSpaceLeftOut);
  jv::AddUnplacedCircleSolidKind(transfer.leftOut, panel.UnplacedCircleSolids);
  jv::AddParagraphsTakenKind(transfer.leftOut, panel.ParagraphsTaken);
  if (damaged) *damaged = nonFinite > 0;
  for (const std::string& reference : panel.UnreadReferences) jv::ShowReferenceNotFollowed(reference);
  if (imported) {
    jv::ShowShortened(fileName, transfer.shortened);
    jv::ShowUnreadCodePage(fileName, panel.UnreadCodePage);
    jv::ShowReplacedCharacters(fileName, panel.ReplacedCharacters);
    jv::ShowNumberedLayers(fileName, panel.NumberedLayers);
  }
  jv::ShowLeftOutKinds(transfer.leftOut);
  if (!imported) return std::nullopt;
  return transfer.refusedByLayer;
}
