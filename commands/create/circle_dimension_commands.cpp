// The circle dimension commands: diameters and radii of circles and arcs,
// with or without a leader, and the shortening of an inner radius line.
#include <string>

#include "platform/ui/error_boxes.h"
#include "commands/create/command_support.h"
#include "commands/create/dimension_support.h"
#include "core/display/draw_context.h"
#include "core/display/element_drawing.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"
#include "core/model/undo_history.h"
#include "core/window/command_host.h"

namespace {

using namespace jv;
using jv::tgDrawBase;

// Kept between the steps of one operation.
int g_circle = -1;
int g_radiusDimension = -1;

// "φ" (CP932) before a diameter, "R" before a radius.
const std::string kDiameterMark = "\x83\xd3";
const std::string kRadiusMark = "R";

// The byte of a radius dimension that tells the outer form from the inner.
constexpr int kOuterFlagOffset = 49;

enum class CircleDimension { Diameter, LeaderDiameter, OuterRadius, InnerRadius, LeaderRadius };

int MakeCircleDimension(TDrawForm& form, CircleDimension kind, DPoint t, double cx, double cy, double r) {
  const DimensionStyle s = CurrentDimensionStyle();
  jv::Drawing& d = form.drawing;
  const bool diameter = kind == CircleDimension::Diameter || kind == CircleDimension::LeaderDiameter;
  const jv::DimTexts texts{
      (diameter ? kDiameterMark : kRadiusMark) + form.DimensionValueText(diameter ? 2 * r : r, true), "", ""};
  switch (kind) {
    case CircleDimension::Diameter:
      return jv::AddDiameterDimensionElement(d, s.colour, s.width, t.x, t.y, cx, cy, r, s.arrow, s.arrow,
                                                 s.textSlant, texts, form.Painter());
    case CircleDimension::OuterRadius:
    case CircleDimension::InnerRadius:
      return jv::AddRadiusDimensionElement(d, s.colour, s.width, t.x, t.y, cx, cy, r, 0, s.arrow,
                                               kind == CircleDimension::OuterRadius ? 1 : 0, s.textSlant, texts,
                                               form.Painter());
    default:
      return jv::AddLeaderDimensionElement(d, s.colour, s.width, t.x, t.y, cx, cy, r, s.arrow, s.arrow,
                                               s.textSlant, texts, form.Painter());
  }
}

// The steps every circle dimension shares: a circle or arc, then the free
// point of the text.
void CircleDimensionSteps(TDrawForm& form, int event, int firstPrompt, CircleDimension kind) {
  PickAndPlaceSteps(form, event, firstPrompt, {jv::kCircle, jv::kArc}, g_circle,
                    [&](const tgDrawBase& c, DPoint t) {
                      const double cx = c.R(0), cy = c.R(1);
                      // The text point never lies on the centre.
                      if (t.x == cx && t.y == cy) t.x += 1;
                      return MakeCircleDimension(form, kind, t, cx, cy, c.R(2));
                    });
}

bool Running(int command) { return MainWindowHost && MainWindowHost->RunningCommand() == command; }

}  // namespace

void TDrawForm::DiameterDimensionCommand(int event) {
  CircleDimensionSteps(*this, event, 0x5041,
                       Running(5050) ? CircleDimension::LeaderDiameter : CircleDimension::Diameter);
}

void TDrawForm::RadiusDimensionCommand(int event) {
  CircleDimensionSteps(*this, event, 0x5061,
                       Running(5080) ? CircleDimension::InnerRadius : CircleDimension::OuterRadius);
}

void TDrawForm::LeaderRadiusDimensionCommand(int event) {
  CircleDimensionSteps(*this, event, 0x5091, CircleDimension::LeaderRadius);
}

void TDrawForm::RadiusLeaderShortenCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x5071, kPickDimensions | kPickCurrentLayerOnly, 0);
    case 1: {
      const tgDrawBase* e = event == kEventPickedElement ? PickedRecord(*this) : nullptr;
      if (!e) return Beep();
      if (e->Type != jv::kRadiusDim) return ShowErrorText(0x5072);
      if (e->Byte(kOuterFlagOffset) != 0) return ShowErrorText(0x5073);
      g_radiusDimension = input.PickedElement;
      return EnterStep(*this, 2, 0x5074, 0x3F, kInputSnappedPoint | kInputCoordinates);
    }
    default: {
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      const int i = g_radiusDimension;
      const tgDrawBase* dim = KeptElement(*this, i, {jv::kRadiusDim});
      if (!dim) return Restart(*this);
      const double d = jv::PointDistance(dim->R(2), dim->R(3), p->x, p->y);
      // The line must start inside the circle.
      if (dim->R(4) <= d) return ShowErrorText(0x5075);
      if (jv::RecordUndo(drawing, 2, i)) jv::CommitUndoGroup(drawing);
      DrawElement(i, kColorErase);
      drawing.Elements[i].SetR(5, d);
      DrawElement(i, drawing.Elements[i].Trapped ? kColorTrapped : drawing.Elements[i].Color);
      return Restart(*this);
    }
  }
}
