// The angle, arc-length and coordinate dimension commands.
#include <cmath>
#include <optional>
#include <string>

#include "platform/ui/error_boxes.h"
#include "commands/create/command_support.h"
#include "commands/create/dimension_geometry.h"
#include "commands/create/dimension_support.h"
#include "core/geometry/geometry_helpers.h"
#include "core/model/element_constructors.h"
#include "core/window/command_host.h"

namespace {

using namespace jv;
using jv::tgDrawBase;

// Kept between the steps of one operation.
struct PickedAngleLine {
  int index = -1;
  // A copy, so the later steps measure the line as it was when picked and hold no pointer into the
  // drawing.
  tgDrawBase record;
  DPoint pick;
};
PickedAngleLine g_lines[2];
DPoint g_vertex;
int g_arc = -1;
// The coordinate dimension's origin lasts while the command runs.
DPoint g_origin, g_measured;


// "ﾟ" (CP932) after an angle in degrees, "L" before an arc length.
const std::string kDegreeMark = "\xdf";
const std::string kArcLengthMark = "L";


// Makes the angle or arc-length dimension; the text is centred on its arc
// while the centring button is down.
int MakeAngleDimension(TDrawForm& form, const std::string& text, DPoint t, DPoint centre, double start, double end,
                        double ext1, double ext2) {
  const DimensionStyle s = CurrentDimensionStyle();
  // A scratch record that is not stored: it hands the text point, centre and angles to
  // CenterAngleDimensionText in R(0) to R(5). Just R(0) and R(1) are read back, so centring can
  // move the text but not the centre or the angles.
  tgDrawBase e;
  e.Type = jv::kAngleDim;
  for (int i = 0; const double r : {t.x, t.y, centre.x, centre.y, start, end}) e.SetR(i++, r);
  if (s.centreText) form.CenterAngleDimensionText(e);
  return jv::AddAngleDimensionElement(form.drawing, s.colour, s.width, e.R(0), e.R(1), centre.x, centre.y, start,
                                          end, ext1, ext2, s.arrow, s.arrow, 0, 0, s.textSlant, {text, "", ""},
                                          form.Painter());
}

}  // namespace

// Each call handles one event of the current step: 1 and 2 pick the two lines, 3 places the text.
// A refused event returns without entering another step, so the same pick can be tried again with
// the earlier ones kept.
void TDrawForm::AngleDimensionCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x5101, 1 << jv::kLine, 0);
    case 1:
    case 2: {
      const int step = CommandStep();
      const tgDrawBase* e = event == kEventPickedElement ? PickedRecord(*this) : nullptr;
      if (!e || e->Type != jv::kLine) return Beep();
      if (step == 2) {
        if (input.PickedElement == g_lines[0].index) return ShowErrorText(0x5103);
        const tgDrawBase& a = g_lines[0].record;
        double vx, vy;
        // A result of 0 means there is no vertex to measure the angle around, so the second line
        // is refused.
        if (jv::IntersectLines(a.R(0), a.R(1), a.R(2), a.R(3), e->R(0), e->R(1), e->R(2), e->R(3), vx, vy) == 0)
          return ShowErrorText(0x5104);
        g_vertex = {vx, vy};
      }
      // Stored after the checks, so a refused second line leaves g_lines[1] alone. Step 1 fills
      // entry 0 and step 2 entry 1.
      g_lines[step - 1] = {input.PickedElement, *e, CurrentPoint(*this)};
      if (step == 1) return EnterStep(*this, 2, 0x5102, 1 << jv::kLine, 0);
      return EnterStep(*this, 3, 0x5105, kPickFreePoint, 0);
    }
    default: {
      if (event != kEventFreePoint) return Beep();
      const DPoint t = CurrentPoint(*this);
      const AngleMeasure m =
          MeasureAngle(g_lines[0].record, g_lines[0].pick, g_lines[1].record, g_lines[1].pick, g_vertex, t);
      // Angles are not scaled: the factor the value text applies is taken
      // out first.
      const double factor = MainWindowHost ? MainWindowHost->DimensionScale() : 1.0;
      // With a factor of 2, an angle of 90 is passed on as 45 and comes out as 90 again. A factor
      // of 0 cannot be divided by, so the angle then goes in as it is.
      const std::string text = DimensionValueText(factor != 0 ? m.degrees / factor : m.degrees, true) + kDegreeMark;
      KeepNewElement(*this,
                     MakeAngleDimension(*this, text, t, g_vertex, m.start, m.end, m.firstExtension, m.secondExtension));
      return Restart(*this);
    }
  }
}

void TDrawForm::ArcLengthDimensionCommand(int event) {
  PickAndPlaceSteps(*this, event, 0x5111, {jv::kArc}, g_arc, [this](const tgDrawBase& arc, DPoint t) {
    const double r = arc.R(2), start = arc.R(3), end = arc.R(4);
    // The length is the radius times the angle between the ends in radians: a radius of 10 from 0
    // to 1.5 gives 15.
    const std::string text = kArcLengthMark + DimensionValueText(r * std::fabs(end - start), true);
    // The extension lines run from the arc out to the dimension arc.
    return MakeAngleDimension(*this, text, t, {arc.R(0), arc.R(1)}, start, end, r, r);
  });
}

// Step 1 takes the origin, step 2 the measured point and step 3 the text position. After a
// dimension is made the command goes back to step 2, not to the start, so g_origin must stay
// untouched by the later steps.
void TDrawForm::CoordinateDimensionCommand(int event) {
  switch (CommandStep()) {
    case 0: return EnterStep(*this, 1, 0x5121, kPointPickMask, kPointInputFlags);
    case 1: {
      const std::optional<DPoint> p = PointInput(*this, event);
      if (!p) return;
      g_origin = *p;
      return EnterStep(*this, 2, 0x5122, kPointPickMask, kPointInputFlags);
    }
    case 2: {
      // A free point is refused before PointInput sees it; the origin step has no such check.
      if (event == kEventFreePoint) return Beep();
      const std::optional<DPoint> q = PointInput(*this, event);
      if (!q) return;
      g_measured = *q;
      return EnterStep(*this, 3, 0x5123, kPickFreePoint, 0);
    }
    default: {
      if (event != kEventFreePoint) return Beep();
      // The values are signed differences from the origin: an origin at x = 10 and a point at x =
      // 4 give -6.
      std::string x = DimensionValueText(g_measured.x - g_origin.x, false);
      std::string y = DimensionValueText(g_measured.y - g_origin.y, false);
      // Padded before the letters are added; each text then gains one letter, so the two stay
      // equally long.
      PadToSameLength(x, y);
      const DimensionStyle s = CurrentDimensionStyle();
      KeepNewElement(*this, jv::AddCoordinateDimensionElement(drawing, s.colour, s.width, input.CurrentPoint.x,
                                                                  input.CurrentPoint.y, g_measured.x, g_measured.y,
                                                                  s.arrow, s.textSlant, "Y" + y, "X" + x, Painter()));
      // The next measured point is taken from the same origin.
      return EnterStep(*this, 2, 0x5124, kPointPickMask, kPointInputFlags);
    }
  }
}
