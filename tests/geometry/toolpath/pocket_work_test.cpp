// The work of the ring and zigzag pockets on outlines drawn as many short
// lines, counted (geometry/base/kernel_work.h) rather than timed, as the
// pocket command runs them: it must grow about as the lines do. The results
// were right, but late: the rings of a circle of a thousand lines whose
// last ring runs round a disk a thousandth across linked half a million
// crossings of its offset lines, each put in order along its piece (half a
// minute; four minutes for two thousand lines, the window frozen), and the
// zigzag of a D of 300 lines tried ten million ray directions through a
// joint (most of a minute). The shapes are those of the reports: tool 4,
// step-over 1.6.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/base/curve.h"
#include "geometry/base/kernel_work.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour_offset.h"
#include "geometry/contours/contour_roles.h"
#include "geometry/contours/edge_query.h"
#include "geometry/contours/list_owners.h"
#include "geometry/contours/region_building.h"
#include "geometry/toolpath/pocket_contour_parallel.h"
#include "geometry/toolpath/pocket_zigzag.h"
#include "geometry/toolpath/tool_path_options.h"
#include "geometry/toolpath/tool_path_owners.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kToolRadius = 2, kStepOver = 1.6;

// A closed outline of lines: straight runs, and arcs drawn as n lines each.
class LineOutline {
 public:
  LineOutline& To(Point2 p) {
    points_.push_back(p);
    return *this;
  }
  // The arc about c from the last point, turning by sweep, as n lines.
  LineOutline& Arc(Point2 c, double sweep, int n) {
    const Point2 from = points_.back();
    const double r = std::hypot(from.x - c.x, from.y - c.y), a0 = std::atan2(from.y - c.y, from.x - c.x);
    for (int k = 1; k <= n; ++k) To({c.x + r * std::cos(a0 + sweep * k / n), c.y + r * std::sin(a0 + sweep * k / n)});
    return *this;
  }
  int Lines() const { return static_cast<int>(points_.size()); }
  PtrList* Curves() const {
    PtrList* curves = NewPtrList();
    for (size_t i = 0; i < points_.size(); ++i)
      AppendPtrListItem(curves, NewLineCurve(&points_[i], &points_[(i + 1) % points_.size()]));
    return curves;
  }

 private:
  std::vector<Point2> points_;
};

// A circle of radius 6.801 (its last ring runs round a disk 0.001 across).
LineOutline Circle(int n) {
  return LineOutline().To({6.801, 0}).Arc({0, 0}, 2 * kPi * (n - 1) / n, n - 1);
}

// A D twice r tall and 20 + r long whose half circle is n lines.
LineOutline NearlyClosingD(int n, double r = 6.801) {
  return LineOutline().To({0, 0}).To({20, 0}).Arc({20, r}, kPi, n).To({0, 2 * r});
}

// A slot `length` long and twice r wide whose ends are n lines each.
LineOutline Slot(int n, double r = 6.801, double length = 40) {
  return LineOutline().To({0, 0}).To({length, 0}).Arc({length, r}, kPi, n).To({0, 2 * r}).Arc({0, r}, kPi * (n - 1) / n, n - 1);
}

// A rectangle 40 x 30 whose corners are quarter circles of radius r (2.001:
// the tool radius and a thousandth) of n lines each.
LineOutline RoundedRectangle(int n, double r = 2.001) {
  return LineOutline()
      .To({r, 0})
      .To({40 - r, 0})
      .Arc({40 - r, r}, kPi / 2, n)
      .To({40, 30 - r})
      .Arc({40 - r, 30 - r}, kPi / 2, n)
      .To({r, 30})
      .Arc({r, 30 - r}, kPi / 2, n)
      .To({0, r})
      .Arc({r, r}, kPi / 2 * (n - 1) / n, n - 1);
}

// The D of the zigzag report: 40 x 50, its half circle of radius 25 n lines.
LineOutline ZigzagD(int n) { return LineOutline().To({0, 0}).To({40, 0}).Arc({40, 25}, kPi, n).To({0, 50}); }

// The tool-centre regions of the outline, built as the pocket command
// builds them.
RegionListOwner Centres(const LineOutline& outline) {
  CurveListOwner curves(outline.Curves());
  RegionListOwner walls(NewPtrList());
  BuildRegionsFromCurves(curves.get(), nullptr, 0, 1e-4, walls.get());
  for (void* r : PtrItems(walls.get())) MarkSetBoundary(static_cast<ContourSet*>(r));
  SmoothArcJoints(walls.get());
  RegionListOwner centres(NewPtrList());
  for (void* r : PtrItems(walls.get())) OffsetContours(static_cast<ContourSet*>(r), -kToolRadius, nullptr, centres.get());
  return centres;
}

enum class Pocket { kRings, kZigzag };

// The pocket's result code; 1 is success.
int Cut(Pocket pocket, const LineOutline& outline, Point2 start) {
  RegionListOwner centres = Centres(outline);
  ToolPathOptionsOwner options(NewToolPathOptions());
  SetStartPointOption(options.get(), &start);
  SetStepOverOption(options.get(), kStepOver);
  SetToolRadiusOption(options.get(), kToolRadius);
  SetInnerStartOption(options.get(), 1);
  SetAuxFlagOption(options.get(), 1);
  SetResidualPassOption(options.get(), 0);
  SetFlagBitsOption(options.get(), kPocketReachEverything);
  ToolPathOwner path(NewToolPath());
  if (pocket == Pocket::kRings) return PocketContourParallel(centres.get(), options.get(), path.get());
  SetAngleOption(options.get(), 0.012345 * kPi / 180);
  return PocketZigzag(centres.get(), options.get(), path.get());
}

struct WorkCase {
  const char* name;
  Pocket pocket;
  std::function<LineOutline()> outline;
  Point2 start;
};
void PrintTo(const WorkCase& c, std::ostream* os) { *os << c.name; }

class PocketWork : public testing::TestWithParam<WorkCase> {};

// Each count stays within this many a line of the outline. The rows take
// up to about a third of it; the faults took from a hundred to a hundred
// thousand times as much (half a billion link steps for the circle of a
// thousand lines, a billion ray tests for the D of 300).
constexpr std::uint64_t kWorkPerLine = 100;

TEST_P(PocketWork, GrowsAsTheLines) {
  KernelToleranceScope scope(1e-6);
  const WorkCase& c = GetParam();
  const LineOutline outline = c.outline();
  const KernelWork before = ThreadKernelWork();
  ASSERT_EQ(Cut(c.pocket, outline, c.start), 1);
  const KernelWork work = KernelWorkSince(before);
  const std::uint64_t bound = kWorkPerLine * static_cast<std::uint64_t>(outline.Lines());
  EXPECT_LE(work.rayTests, bound);
  EXPECT_LE(work.edgePairs, bound);
  EXPECT_LE(work.linkSteps, bound);
  EXPECT_LE(work.nearestOffers, bound);
}

const WorkCase kCases[] = {
    // the ring pocket of the report, its last ring round a disk 0.001 across
    {"RingsCircle1000", Pocket::kRings, [] { return Circle(1000); }, {0.3, 0}},
    {"RingsCircle2000", Pocket::kRings, [] { return Circle(2000); }, {0.3, 0}},
    {"RingsNearlyClosingD2000", Pocket::kRings, [] { return NearlyClosingD(2000); }, {10, 6.8}},
    {"RingsSlot1000", Pocket::kRings, [] { return Slot(1000); }, {20, 6.8}},
    // the tool-centre region's corners a thousandth round
    {"RingsRoundedRectangle700", Pocket::kRings, [] { return RoundedRectangle(700); }, {20.3, 15.1}},
    // the last ring's offset of a half circle vanishes by a thousandth: the
    // offset lines of its end cross one another past the end's centre
    {"RingsVanishedEndD2000", Pocket::kRings, [] { return NearlyClosingD(2000, 6.799); }, {10, 6.8}},
    {"RingsVanishedEndsSlot1000", Pocket::kRings, [] { return Slot(1000, 6.799); }, {20, 6.8}},
    // corners a thousandth tighter than the tool: the tool-centre region's
    // corners are sharp
    {"RingsTightCorners700", Pocket::kRings, [] { return RoundedRectangle(700, 1.999); }, {20.3, 15.1}},
    // a slot 0.01 long a thousandth wider than the tool: its tool-centre
    // region is a strip whose ends are offset lines far longer than it
    {"RingsShortSlot300", Pocket::kRings, [] { return Slot(300, 2.0005, 0.01); }, {0.005, 2.0005}},
    // its start beside the joint of the half circle and the long side
    {"ZigzagD300", Pocket::kZigzag, [] { return ZigzagD(300); }, {32.499931462, 25.020917317}},
    {"ZigzagD600", Pocket::kZigzag, [] { return ZigzagD(600); }, {32.499931462, 25.020917317}},
};

INSTANTIATE_TEST_SUITE_P(Pockets, PocketWork, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
