// The island pocket through the command, the real kernel, and the NC view's
// interpreter, on layouts of islands the pocket once milled away: an island
// in a corner of the outline (two sides on its walls), islands inside other
// islands (a boss with its chamfer circle, a hole and a pin), islands picked
// after the two circles of a ring (the ring writer took the ring and left
// them out), and a contour beside the outline picked as an island (its
// inside was pocketed outside the part). Every cutting move, as the
// interpreter runs it, keeps the tool radius and the allowance from every
// picked wall, measured exactly between the move (line or arc) and the wall,
// and lies inside the outline and outside every island. And all the tool
// reaches is cut, unless the note of a part left out is given: rings that
// met the ring round an island or a hub once stopped there, and spots
// between islands where the tool just fits were left without a word.
#include "cam_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "cam/commands/pocket_room.h"
#include "cam/nc_arc_words.h"
#include "core/contours/entry_geometry.h"
#include "core/geometry/geometry_helpers.h"
#include "geometry/base/tolerances.h"
#include "platform/text/language_texts.h"
#include "pocket_reach.h"

namespace island_layouts {
namespace {

constexpr int kIsland = 0xB100;

// A picked contour: a rectangle of four lines, picked on the middle of its
// bottom side, or a circle, picked at its right; `side` is how far off the
// line the pick lies, outside the figure when positive.
struct Shape {
  bool circle = false;
  double a = 0, b = 0, c = 0, d = 0;  // x0 y0 x1 y1, or cx cy r
  double side = 0;
};
Shape Rect(double x0, double y0, double x1, double y1) { return {false, x0, y0, x1, y1}; }
Shape Round(double cx, double cy, double r) { return {true, cx, cy, r, 0}; }
Shape PickedOutside(Shape s, double by = 0.2) {
  s.side = by;
  return s;
}
Shape PickedInside(Shape s, double by = 0.2) { return PickedOutside(s, -by); }

jv::tgContour LineWall(double x0, double y0, double x1, double y1) {
  jv::tgContour e;
  e.Kind = jv::kContourLine;
  e.X1() = x0, e.Y1() = y0, e.X2() = x1, e.Y2() = y1;
  return e;
}
jv::tgContour ArcWall(double cx, double cy, double r, double from, double to) {
  jv::tgContour e;
  e.Kind = jv::kContourCounterClockwise;
  e.CX() = cx, e.CY() = cy, e.R() = r, e.StartAngle() = from, e.EndAngle() = to;
  return e;
}

std::vector<jv::tgContour> WallsOf(const Shape& s) {
  if (s.circle) return {ArcWall(s.a, s.b, s.c, 0, jv::kTwoPi)};
  return {LineWall(s.a, s.b, s.c, s.b), LineWall(s.c, s.b, s.c, s.d), LineWall(s.c, s.d, s.a, s.d),
          LineWall(s.a, s.d, s.a, s.b)};
}

// The same walls as the reach measures them.
std::vector<pocket_reach::Wall> MeasuredWalls(const Shape& s) {
  if (s.circle) return {pocket_reach::WallCircle(s.a, s.b, s.c)};
  return {pocket_reach::WallLine(s.a, s.b, s.c, s.b), pocket_reach::WallLine(s.c, s.b, s.c, s.d),
          pocket_reach::WallLine(s.c, s.d, s.a, s.d), pocket_reach::WallLine(s.a, s.d, s.a, s.b)};
}

// A cutting move as the interpreter ran it, as an entry: a line, or the
// arc about its centre at the radius of its start (its end lies on it too,
// or the move is measured by its chords).
jv::tgContour EntryOf(const pocket_reach::Cut& cut) {
  if (!cut.arc) return LineWall(cut.from.x, cut.from.y, cut.to.x, cut.to.y);
  const double r = std::hypot(cut.from.x - cut.c.x, cut.from.y - cut.c.y);
  double a0 = std::atan2(cut.from.y - cut.c.y, cut.from.x - cut.c.x);
  double a1 = std::atan2(cut.to.y - cut.c.y, cut.to.x - cut.c.x);
  if (cut.clockwise) std::swap(a0, a1);  // the same points, counter-clockwise
  while (a1 <= a0 + 1e-12) a1 += jv::kTwoPi;
  return ArcWall(cut.c.x, cut.c.y, r, a0, a1);
}

double Distance(const jv::tgContour& move, const jv::tgContour& wall) {
  if (move.IsLine() && std::hypot(move.X2() - move.X1(), move.Y2() - move.Y1()) < 1e-9)
    return jv::DistanceToEntry(wall, move.X1(), move.Y1());  // a plunge where it stands
  return jv::DistanceBetweenEntries(move, wall);
}

// The least distance between a cutting move and a wall. An arc whose ends
// lie at radii the words' rounding made differ runs as a spiral between
// them, as a control runs it: measured by its chords, which lie at most a
// thousandth nearer to what the arc turns round.
double Distance(const pocket_reach::Cut& cut, const jv::tgContour& wall) {
  using pocket_reach::Dist;
  if (!cut.arc || std::fabs(Dist(cut.from, cut.c) - Dist(cut.to, cut.c)) < 1e-9) return Distance(EntryOf(cut), wall);
  double least = std::numeric_limits<double>::infinity();
  cut.Chords([&](pocket_reach::P2 a, pocket_reach::P2 b) {
    least = std::min(least, Distance(LineWall(a.x, a.y, b.x, b.y), wall));
  });
  return least;
}

// What the tool reaches and the program leaves uncut: nothing; a part,
// which the note of a part left out tells; or either.
enum class Uncut { kNothing, kSaid, kNothingOrSaid };

// The least distance from the point to the cuts (arcs by their chords).
double NearestCut(const std::vector<pocket_reach::Cut>& cuts, pocket_reach::P2 p) {
  double least = std::numeric_limits<double>::infinity();
  for (const pocket_reach::Cut& cut : cuts)
    cut.Chords([&](pocket_reach::P2 a, pocket_reach::P2 b) {
      least = std::min(least, jv::DistanceToEntry(LineWall(a.x, a.y, b.x, b.y), p.x, p.y));
    });
  return least;
}

// Whether a picked island lies inside another picked island.
bool IslandInsideAnother(const std::vector<Shape>& picks) {
  const auto box = [](const Shape& s) {
    return s.circle ? std::array<double, 4>{s.a - s.c, s.b - s.c, s.a + s.c, s.b + s.c}
                    : std::array<double, 4>{s.a, s.b, s.c, s.d};
  };
  for (size_t i = 1; i < picks.size(); ++i)
    for (size_t j = 1; j < picks.size(); ++j) {
      const auto a = box(picks[i]), b = box(picks[j]);
      if (i != j && a[0] >= b[0] && a[1] >= b[1] && a[2] <= b[2] && a[3] <= b[3]) return true;
    }
  return false;
}

struct Layout {
  const char* name;
  std::vector<Shape> picks;  // the outline first
  double tool, step, allowance;
  double px, py;             // the start point
  bool refused;              // an island outside the outline
  Uncut uncut = Uncut::kNothing;
  int decimals = 3;
  // Places the tool centre fits in, too small for the reach's raster: the
  // material there is cut too, unless said.
  std::vector<pocket_reach::P2> spots = {};
};
void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class IslandLayouts : public cam_test::CamTest, public testing::WithParamInterface<Layout> {
 public:
  IslandLayouts() {
    jv::ProgramTexts().SetLines({"(B088)no fit", "(B08C)crossing at ", "(B08E)left out at ", "(B08F)outside at ",
                                 "(B107)twice", "(B109)Island Z", "(B10A)narrow", "(B10C)adds nothing at "});
    const Layout& l = GetParam();
    jv::CamParameters& p = camHost.page.Params;
    p.Diameter = l.tool, p.S = 1000, p.ZF = 50, p.F = 200, p.IZ = 10, p.R = 2, p.BZ = 0, p.Q = 2, p.EZ = -3;
    p.XY = l.step, p.FA = l.allowance;
    camHost.page.FloatPoint = l.decimals;
    camHost.page.ArcsByRadius = false;
    camHost.page.ToolHeader.clear();
    camHost.page.ToolFooter.clear();
  }

  // Draws the shapes and picks them in order, the first as the outline:
  // a rectangle at the middle of its bottom side, a circle at its right.
  void PickAll(const std::vector<Shape>& shapes, double px, double py) {
    std::vector<std::pair<int, jv::EntryPoint>> picks;
    for (const Shape& s : shapes) {
      if (s.circle) {
        picks.push_back({Circle(s.a, s.b, s.c), {s.a + s.c + s.side, s.b}});
        continue;
      }
      const int bottom = Line(s.a, s.b, s.c, s.b);
      Line(s.c, s.b, s.c, s.d);
      Line(s.c, s.d, s.a, s.d);
      Line(s.a, s.d, s.a, s.b);
      picks.push_back({bottom, {(s.a + s.c) / 2, s.b - s.side}});
    }
    Start(kIsland);
    Event(jv::kEventCamParameters);
    for (size_t i = 0; i < picks.size(); ++i) {
      if (i > 0) Event(jv::kEventYes);
      Pick(picks[i].first, picks[i].second.x, picks[i].second.y);
      // Where the chain asks (an island's sides on the outline's walls),
      // the user answers along the shape picked.
      const std::vector<jv::tgContour> walls = WallsOf(shapes[i]);
      EXPECT_GE(AnswerAlong(walls), 0) << "no way offered along shape " << i;
    }
    Event(jv::kEventNo);
    Snap(px, py);
  }

  KernelToleranceScope tolerances_;
};

TEST_P(IslandLayouts, EveryCutKeepsTheRadiusFromEveryPickedWallInsideTheOutline) {
  const Layout& l = GetParam();
  PickAll(l.picks, l.px, l.py);
  if (l.refused) {
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text.rfind("outside at ", 0), 0u) << ui.messages.back().text;
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(camHost.hint, Hint(0xB102));
    return;
  }
  bool said = false, addsNothingSaid = false;
  const bool nested = IslandInsideAnother(l.picks);
  for (const auto& m : ui.messages) {
    const bool leftOut = m.text.rfind("left out at ", 0) == 0;
    const bool addsNothing = m.text.rfind("adds nothing at ", 0) == 0;
    said = said || leftOut;
    addsNothingSaid = addsNothingSaid || addsNothing;
    if (addsNothing && nested) continue;
    if (!leftOut || l.uncut == Uncut::kNothing) ADD_FAILURE() << m.text;
  }
  // An island inside another adds nothing to what stays; it is said.
  EXPECT_EQ(addsNothingSaid, nested);
  if (l.uncut == Uncut::kSaid) EXPECT_TRUE(said) << "the note of the part left out";
  ASSERT_EQ(jv::Cam().Stages.size(), 1u);
  const pocket_reach::ControlRun run = pocket_reach::RunLines(jv::Cam().Stages[0].Lines);
  EXPECT_EQ(run.refused, 0);
  EXPECT_EQ(run.rapidsInMaterial, 0);
  ASSERT_FALSE(run.cuts.empty());
  // The words' rounding moves a tool centre by at most this, and the
  // chords of a spiral lie a thousandth inside it.
  const double keep = l.tool / 2 + l.allowance - std::max(0.002, jv::WordsStrayBound(l.decimals) + 0.001);
  const std::vector<jv::tgContour> outline = WallsOf(l.picks[0]);
  int gouges = 0, outside = 0;
  double nearest = std::numeric_limits<double>::infinity();
  for (const pocket_reach::Cut& cut : run.cuts) {
    double least = std::numeric_limits<double>::infinity();
    for (const Shape& s : l.picks)
      for (const jv::tgContour& w : WallsOf(s)) least = std::min(least, Distance(cut, w));
    nearest = std::min(nearest, least);
    if (least < keep) {
      if (++gouges <= 3) ADD_FAILURE() << "a cut from " << cut.from.x << " " << cut.from.y << " comes " << least;
      continue;
    }
    // Clear of every wall, the move lies on one side of each.
    bool in = jv::InsideWalls(outline, cut.from.x, cut.from.y);
    for (size_t k = 1; k < l.picks.size(); ++k)
      in = in && !jv::InsideWalls(WallsOf(l.picks[k]), cut.from.x, cut.from.y);
    if (!in && ++outside <= 3) ADD_FAILURE() << "a cut from " << cut.from.x << " " << cut.from.y << " is outside";
  }
  EXPECT_EQ(gouges, 0) << "of " << run.cuts.size() << " cuts; nearest " << nearest;
  EXPECT_EQ(outside, 0) << "of " << run.cuts.size() << " cuts";
  if (said) return;
  // Unless a part is said to be left out, all the tool reaches is cut, but
  // for what the words' rounding moves.
  const double radius = l.tool / 2 + l.allowance, cell = 2 * radius + 2;
  std::vector<pocket_reach::Walls> islands;
  for (size_t k = 1; k < l.picks.size(); ++k) islands.emplace_back(MeasuredWalls(l.picks[k]), cell);
  const pocket_reach::Reach reach =
      pocket_reach::ReachOf(pocket_reach::Walls(MeasuredWalls(l.picks[0]), cell), islands, radius,
                            std::min(0.2, l.tool / 10));
  pocket_reach::P2 first;
  const int uncut = pocket_reach::UncutPoints(reach, run.cuts, radius + jv::WordsStrayBound(l.decimals) + 1e-3, &first);
  EXPECT_EQ(uncut, 0) << uncut * reach.step * reach.step << " mm2 of " << reach.Area() << " uncut, the first at "
                      << first.x << " " << first.y;
  int spotsUncut = 0;
  for (const pocket_reach::P2& spot : l.spots)
    if (NearestCut(run.cuts, spot) > radius + jv::WordsStrayBound(l.decimals) + 1e-3 && ++spotsUncut <= 3)
      ADD_FAILURE() << "the spot at " << spot.x << " " << spot.y << " is not cut";
  EXPECT_EQ(spotsUncut, 0) << "of " << l.spots.size() << " spots";
}

// The outline (0,0)-(100,70) with the island (20,10)-(70,50), each picked
// on its bottom side from either side, with rings: where a ring from the
// outline met the ring round the island (the gap below the island a whole
// number of step-overs), the rings stopped, and a U round the island was
// left uncut (1 966 mm2 at tool 1, step-over 0.5). Only the outline picked
// from outside and the island from inside started the contours where they
// meet; every side gives the same program now.
Layout RingsMeetingTheIsland(const char* name, bool outlineOutside, bool islandInside, double tool, double step) {
  const Shape outline = outlineOutside ? PickedOutside(Rect(0, 0, 100, 70)) : PickedInside(Rect(0, 0, 100, 70));
  const Shape island = islandInside ? PickedInside(Rect(20, 10, 70, 50)) : PickedOutside(Rect(20, 10, 70, 50));
  return {name, {outline, island}, tool, step, 0, 85, 30, false};
}

// Forty circle islands of radius 6 in five rows of eight, every four about
// a spot where the tool centre fits by 0.0005: a tool of 10 there reaches a
// crescent of some 40 mm2 that no other place reaches. The offset drops
// such spots; each is cut, or the note tells of a part left out.
Layout FortyCircleIslands() {
  const double r = 6, apart = (r + 5.0005) * std::numbers::sqrt2;
  Layout l{"FortyCircleIslandsTool10Step9_9", {Rect(-18, -18, 7 * apart + 18, 4 * apart + 18)}, 10, 9.9, 0, -12, -12,
           false, Uncut::kNothingOrSaid, 1};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 5; ++j) {
      l.picks.push_back(Round(i * apart, j * apart, r));
      if (i < 7 && j < 4) l.spots.push_back({(i + 0.5) * apart, (j + 0.5) * apart});
    }
  return l;
}

// Tool 10 at step-overs up to the diameter on layouts where a ring meets
// an island exactly: the outline (0,0)-(100,70) and the island
// (20,15)-(45,45), the gap below the island one step-over at 5 in tool
// centres, and the same gap above, left or right of an island; an island
// a tool's width from the bottom wall, whose corners at step-overs above
// the radius get rings of their own, found where the walls and the island
// moved by the radius leave room (they met along a line, and the corners
// were left); two islands a tool's width apart; an island two step-overs
// from three walls at 5; a hub two step-overs from the ring round it; and
// a round boss. The rings that met the island's side along a line were
// given up there, and the rest of the pocket (1 152 mm2 at 5) was left
// with only the note of a part left out.
std::vector<Layout> RingsMeetingExactly() {
  const struct {
    const char* name;
    std::vector<Shape> picks;
    double px, py;
  } layouts[] = {
      {"IslandAStepAboveTheBottom", {PickedOutside(Rect(0, 0, 100, 70)), PickedOutside(Rect(20, 15, 45, 45))}, 72.5,
       30},
      {"IslandAStepBelowTheTop", {PickedOutside(Rect(0, 0, 100, 70)), PickedOutside(Rect(20, 22, 45, 55))}, 72.5, 30},
      {"IslandAStepFromTheLeft", {PickedOutside(Rect(0, 0, 100, 70)), PickedOutside(Rect(15, 22, 45, 48))}, 72.5, 30},
      {"IslandAStepFromTheRight", {PickedOutside(Rect(0, 0, 100, 70)), PickedOutside(Rect(55, 22, 85, 48))}, 25, 30},
      {"IslandAToolsWidthAboveTheBottom", {PickedOutside(Rect(0, 0, 100, 70)), PickedOutside(Rect(20, 10, 45, 45))},
       72.5, 30},
      {"IslandsAToolsWidthApart",
       {PickedOutside(Rect(0, 0, 100, 70)), PickedOutside(Rect(20, 20, 40, 50)), PickedOutside(Rect(50, 20, 70, 50))},
       85, 35},
      {"IslandTwoStepsFromThreeWalls", {PickedOutside(Rect(0, 0, 100, 70)), PickedOutside(Rect(20, 20, 50, 50))}, 75,
       35},
      {"HubInACircle", {Round(0, 0, 40), Round(0, 0, 10)}, 0, 25},
      {"RoundBoss", {PickedOutside(Rect(0, 0, 100, 70)), Round(35, 35, 15)}, 80, 35},
  };
  std::vector<Layout> rows;
  for (const auto& l : layouts)
    for (const double step : {1.0, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 7.0, 7.5, 8.0, 9.0, 9.9}) {
      static std::deque<std::string> names;  // the rows keep pointers into it
      names.push_back(std::string("Tool10") + l.name + "Step" + std::to_string(int(step)) + "_" +
                      std::to_string(int(std::lround(step * 10)) % 10));
      rows.push_back({names.back().c_str(), l.picks, 10, step, 0, l.px, l.py, false});
    }
  return rows;
}

// Two or three islands in a row, each 2r + n step-overs from the next and
// from the left and bottom walls (n = 0, 1, 2, 4), a room above and beside
// them: where the rings from either side of a gap meet exactly (n = 2
// the first time), a ring turned there with a loop through both islands;
// where the tool just fits (n = 0) at a step-over of half the tool, most
// of the pocket was left uncut. Tools 1, 3, 6 and 10 at step-overs of a
// quarter and a half of the tool.
std::vector<Layout> IslandsApart() {
  std::vector<Layout> rows;
  for (const double tool : {1.0, 3.0, 6.0, 10.0})
    for (const int islands : {2, 3})
      for (const double share : {0.25, 0.5})
        for (const int n : {0, 1, 2, 4}) {
          const double step = tool * share, gap = tool + n * step, wide = 8 * tool, high = 10 * tool;
          const double right = gap + islands * (wide + gap) + 7 * tool, top = gap + high + 6 * tool;
          static std::deque<std::string> names;  // the rows keep pointers into it
          names.push_back("Tool" + std::to_string(int(tool)) + "Islands" + std::to_string(islands) + "Apart" +
                          std::to_string(n) + "StepsOf" + (share == 0.25 ? "AQuarter" : "AHalf"));
          Layout l{names.back().c_str(), {PickedOutside(Rect(0, 0, right, top))}, tool, step, 0, right - tool * 1.5,
                   top / 2, false};
          for (int k = 0; k < islands; ++k) {
            const double x = gap + k * (wide + gap);
            l.picks.push_back(PickedOutside(Rect(x, gap, x + wide, gap + high)));
          }
          rows.push_back(l);
        }
  return rows;
}

const Layout kLayouts[] = {
    // two sides of the island on the outline's walls
    {"IslandInTheBottomLeftCorner", {Rect(0, 0, 60, 40), Rect(0, 0, 15, 15)}, 3, 1.2, 0, 50, 30, false},
    // two sides of the island on parts of the outline's sides: four lines
    // meet at the outline's corner, and the outline's chain goes on round
    // the outline there rather than asking (the island's pick answered)
    {"IslandInTheTopRightCorner", {Rect(0, 0, 60, 40), Rect(45, 25, 60, 40)}, 3, 1.2, 0, 5, 5, false},
    {"IslandInTheBottomRightCorner", {Rect(0, 0, 60, 40), Rect(45, 0, 60, 15)}, 3, 1.2, 0, 5, 30, false},
    {"Tool10IslandInTheTopRightCorner", {Rect(0, 0, 100, 80), Rect(70, 50, 100, 80)}, 10, 9.5, 0, 10, 10, false},
    {"IslandAgainstOneWall", {Rect(0, 0, 60, 40), Rect(45, 10, 60, 20)}, 3, 1.2, 0.2, 5, 5, false},
    // the island parts the pocket in two
    {"IslandAcrossTheWholeHeight", {Rect(0, 0, 60, 40), Rect(25, 0, 35, 40)}, 3, 1.2, 0, 5, 5, false},
    // fixed-size islands at tool 10, step-overs near the diameter
    {"Tool10IslandInACorner", {Rect(0, 0, 100, 80), Rect(0, 0, 30, 30)}, 10, 9.5, 0, 60, 50, false},
    {"Tool10SquareIsland", {Rect(0, 0, 100, 80), Rect(35, 30, 65, 50)}, 10, 9, 0, 5, 5, false},
    {"Tool10IslandInACornerAndOneInside", {Rect(0, 0, 100, 80), Rect(0, 0, 20, 20), Rect(50, 35, 70, 55)}, 10, 8, 0.5,
     40, 60, false},
    // a boss drawn with its chamfer circle, picked either way round
    {"BossThenItsChamferCircle", {Rect(0, 0, 60, 40), Round(30, 20, 6.5), Round(30, 20, 6)}, 3, 1.2, 0, 5, 5, false},
    {"ChamferCircleThenItsBoss", {Rect(0, 0, 60, 40), Round(30, 20, 6), Round(30, 20, 6.5)}, 3, 1.2, 0, 5, 5, false},
    {"BossAndItsFilletCircle", {Rect(0, 0, 60, 40), Round(30, 20, 6), Round(30, 20, 6.06)}, 1, 0.4, 0, 5, 5, false},
    {"SquareInsideASquareBoss", {Rect(0, 0, 60, 40), Rect(20, 10, 40, 30), Rect(25, 15, 35, 25)}, 3, 1.2, 0, 5, 5,
     false},
    {"BossItsHoleAndAPin", {Rect(0, 0, 60, 40), Round(30, 20, 10), Round(30, 20, 6), Round(30, 20, 2)}, 1, 0.4, 0, 5,
     5, false},
    // islands after the two circles of a ring
    {"HubThenBoss", {Round(0, 0, 40), Round(0, 0, 10), Round(25, 0, 4)}, 3, 1.2, 0, 0, 20, false},
    {"HubThenSquareBoss", {Round(0, 0, 40), Round(0, 0, 10), Rect(22, -3, 28, 3)}, 3, 1.2, 0, 0, 20, false},
    {"BossThenHub", {Round(0, 0, 40), Round(25, 0, 4), Round(0, 0, 10)}, 3, 1.2, 0, 0, 20, false},
    // circle islands at few decimals: arcs beside them came 0.08 and 0.8
    // nearer, past the rounding of a straight move
    {"CircleIslandsAtOneDecimal", {Rect(0, 0, 60, 40), Round(17.2362, 18.2874, 6.2056), Round(44.7845, 17.5696, 2.2237)},
     3.5164, 1.6343, 0.2, 2, 2, false, Uncut::kNothing, 1},
    {"CircleIslandsAtNoDecimals", {Rect(0, 0, 60, 40), Round(17.57, 21.89, 6.04), Round(43.26, 19.68, 2.13)}, 7, 4.6,
     0.1, 2, 2, false, Uncut::kNothing, 0},
    // the corners of four islands 5.0015 from the middle: the tool's centre
    // fits in a spot of hundredths there, which the offset drops; the note
    // tells of the part left out
    {"Tool10SpotBetweenFourIslands",
     {Rect(0, 0, 100, 100), Rect(20, 20, 47, 45.998125), Rect(53, 20, 80, 45.998125), Rect(53, 54.001875, 80, 80),
      Rect(20, 54.001875, 47, 80)},
     10, 8, 0, 10, 90, false, Uncut::kSaid},
    // a feed link passes the island's corner between two of the points it
    // is checked at: only where it crosses the region's edge does it show
    // that it would cut into the island
    {"Tool10LinkPastTheIslandsCorner", {Rect(0, 0, 100, 80), Rect(19.5, 14.5, 24.5, 27.5)}, 10, 9.5, 0, 8, 8, false},
    // two islands well inside, a step-over of eight with tool 10: the
    // link moves and rows between them keep the radius from both
    {"Tool10TwoIslandsStepEight", {Rect(0, 0, 100, 80), Rect(8, 58, 18, 71), Rect(30, 24, 43, 27)}, 10, 8, 0, 8, 8,
     false},
    RingsMeetingTheIsland("RingsOutlinePickedOutsideIslandInside", true, true, 1, 0.5),
    RingsMeetingTheIsland("RingsOutlinePickedInsideIslandInside", false, true, 1, 0.5),
    RingsMeetingTheIsland("RingsOutlinePickedOutsideIslandOutside", true, false, 1, 0.5),
    RingsMeetingTheIsland("RingsOutlinePickedInsideIslandOutside", false, false, 1, 0.5),
    RingsMeetingTheIsland("RingsMeetingTheIslandTool1Step0_2", true, true, 1, 0.2),
    RingsMeetingTheIsland("RingsMeetingTheIslandTool1Step0_3", true, true, 1, 0.3),
    RingsMeetingTheIsland("RingsMeetingTheIslandTool1Step0_45", true, true, 1, 0.45),
    RingsMeetingTheIsland("RingsMeetingTheIslandTool1Step0_75", true, true, 1, 0.75),
    RingsMeetingTheIsland("RingsMeetingTheIslandTool1Step0_9", true, true, 1, 0.9),
    RingsMeetingTheIsland("RingsMeetingTheIslandTool2Step0_4", true, true, 2, 0.4),
    RingsMeetingTheIsland("RingsMeetingTheIslandTool2Step0_8", true, true, 2, 0.8),
    RingsMeetingTheIsland("RingsMeetingTheIslandTool2Step1_6", true, true, 2, 1.6),
    // a circle of radius 40 with a hub and three islands, each a step-over
    // from the hub and from the outline in tool centres: the ring round the
    // islands touches the hub, and a third of the ring was lost there
    {"HubAndThreeIslandsTool10Step1",
     {Round(0, 0, 40), Round(0, 0, 10), Round(25, 0, 4), Round(-12.5, 21.650635, 4), Round(-12.5, -21.650635, 4)}, 10,
     1, 0, 0, 32, false},
    {"HubAndThreeIslandsAQuarterApartTool10Step1",
     {Round(0, 0, 40), Round(0, 0, 10), Round(25, 0, 3), Round(0, 25, 3), Round(-25, 0, 3)}, 10, 1, 0, 0, -32, false},
    FortyCircleIslands(),
    // a contour beside the outline picked as an island
    {"CircleBesideTheOutline", {Rect(0, 0, 60, 40), Round(70, 20, 5)}, 3, 1.2, 0, 5, 5, true},
    {"SquareBesideTheOutline", {Rect(0, 0, 60, 40), Rect(20, 10, 35, 30), Rect(70, 10, 85, 30)}, 3, 1.2, 0, 5, 5,
     true},
    {"SquareBesideTouchingTheOutline", {Rect(0, 0, 60, 40), Rect(60, 10, 75, 30)}, 3, 1.2, 0, 5, 5, true},
};

INSTANTIATE_TEST_SUITE_P(Islands, IslandLayouts, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(RingsMeetingExactly, IslandLayouts, testing::ValuesIn(RingsMeetingExactly()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(IslandsApart, IslandLayouts, testing::ValuesIn(IslandsApart()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace island_layouts

