// The island pocket on drawings whose figures share lines: rooms side by
// side, a room standing on a larger outline's side, a boss drawn with its
// diagonals or with a step in its corner, a U-shaped island whose mouth a
// lid closes, a frame of four bars. Rules that chose a figure at a branch
// by themselves once pocketed both rooms, one triangle of the boss
// (milling the other), or the gap of the U for an island (milling the
// lid), or took a sector for a round outline whose wall its arc lies on.
// The chain now asks where the ways differ, and the user's clicks
// build the figure meant: each figure is picked from every side, inside
// and out, on each of its sides, one pick at a time, each question
// answered by a click on the way along the figure meant; every program,
// run as a control runs it, must keep the tool radius from the walls of
// the figures meant, cut nothing outside the outline or inside an island,
// and cut all the tool reaches between them.
#include "cam_fixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <ostream>
#include <string>
#include <vector>

#include "core/contours/contour_chaining.h"
#include "core/geometry/geometry_helpers.h"
#include "platform/text/language_texts.h"
#include "pocket_reach.h"

namespace island_figures {
namespace {

using pocket_reach::P2;

constexpr int kIsland = 0xB100;
constexpr double kTool = 3, kStep = 1.2;

// A drawn line, a circle (r > 0), or an arc (r > 0, from x1 to y1
// degrees counter-clockwise).
struct Drawn {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, r = 0;
  bool arc = false;
};
using Drawing = std::vector<Drawn>;

Drawn Seg(double x0, double y0, double x1, double y1) { return {x0, y0, x1, y1, 0}; }
Drawn Ring(double cx, double cy, double r) { return {cx, cy, 0, 0, r}; }
Drawn ArcOf(double cx, double cy, double r, double from, double to) { return {cx, cy, from, to, r, true}; }
constexpr double kDeg = std::numbers::pi / 180;

// A closed polygon drawn as its sides, each a line of its own.
void AddPolygon(Drawing& d, const std::vector<P2>& p) {
  for (size_t k = 0; k < p.size(); ++k) d.push_back(Seg(p[k].x, p[k].y, p[(k + 1) % p.size()].x, p[(k + 1) % p.size()].y));
}
std::vector<P2> Box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// A figure meant by the picks: a polygon, a circle, or a segment of a
// circle (the arc from `from` to `to` degrees and its chord).
struct Figure {
  std::vector<P2> corners;
  double cx = 0, cy = 0, r = 0;
  double from = 0, to = 0;
  bool Segment() const { return r > 0 && from != to; }
};
Figure Polygon(std::vector<P2> corners) { return {std::move(corners), 0, 0, 0}; }
Figure Circle(double cx, double cy, double r) { return {{}, cx, cy, r}; }
Figure Segment(double cx, double cy, double r, double from, double to) { return {{}, cx, cy, r, from, to}; }
P2 OnCircle(double cx, double cy, double r, double degrees) {
  return {cx + r * std::cos(degrees * kDeg), cy + r * std::sin(degrees * kDeg)};
}

void AddWalls(const Figure& f, std::vector<pocket_reach::Wall>& walls) {
  if (f.Segment()) {
    const P2 a = OnCircle(f.cx, f.cy, f.r, f.from), b = OnCircle(f.cx, f.cy, f.r, f.to);
    walls.push_back(pocket_reach::WallArc(f.cx, f.cy, f.r, f.from, f.to));
    walls.push_back(pocket_reach::WallLine(b.x, b.y, a.x, a.y));
    return;
  }
  if (f.r > 0) {
    walls.push_back(pocket_reach::WallCircle(f.cx, f.cy, f.r));
    return;
  }
  for (size_t k = 0; k < f.corners.size(); ++k) {
    const P2 a = f.corners[k], b = f.corners[(k + 1) % f.corners.size()];
    walls.push_back(pocket_reach::WallLine(a.x, a.y, b.x, b.y));
  }
}

// The figure's walls as entries, for the answers to the chain's questions.
std::vector<jv::tgContour> WallEntries(const Figure& f) {
  std::vector<jv::tgContour> walls;
  jv::tgContour e;
  if (f.r > 0) {
    e.Kind = jv::kContourCounterClockwise;
    e.CX() = f.cx, e.CY() = f.cy, e.R() = f.r, e.StartAngle() = 0, e.EndAngle() = jv::kTwoPi;
    if (!f.Segment()) return {e};
    e.StartAngle() = f.from * kDeg, e.EndAngle() = f.to * kDeg;
    jv::tgContour chord;
    chord.Kind = jv::kContourLine;
    const P2 a = OnCircle(f.cx, f.cy, f.r, f.from), b = OnCircle(f.cx, f.cy, f.r, f.to);
    chord.X1() = b.x, chord.Y1() = b.y, chord.X2() = a.x, chord.Y2() = a.y;
    return {e, chord};
  }
  e.Kind = jv::kContourLine;
  for (size_t k = 0; k < f.corners.size(); ++k) {
    const P2 a = f.corners[k], b = f.corners[(k + 1) % f.corners.size()];
    e.X1() = a.x, e.Y1() = a.y, e.X2() = b.x, e.Y2() = b.y;
    walls.push_back(e);
  }
  return walls;
}

// Points from which a figure may be picked: a hair inside and outside the
// middle of each of its sides.
std::vector<P2> EverySide(const std::vector<P2>& corners, double hair = 0.2) {
  std::vector<P2> picks;
  double twice = 0;
  for (size_t k = 0; k < corners.size(); ++k) {
    const P2 a = corners[k], b = corners[(k + 1) % corners.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  const double in = twice > 0 ? 1 : -1;  // the inside lies left of a counter-clockwise side
  for (size_t k = 0; k < corners.size(); ++k) {
    const P2 a = corners[k], b = corners[(k + 1) % corners.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y), nx = -(b.y - a.y) / len, ny = (b.x - a.x) / len;
    const P2 m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    picks.push_back({m.x + in * hair * nx, m.y + in * hair * ny});
    picks.push_back({m.x - in * hair * nx, m.y - in * hair * ny});
  }
  return picks;
}

struct FigureCase {
  const char* name;
  Drawing drawing;
  // The outline's picks, then each island's: every pick of a figure is
  // tried with the first pick of every other.
  std::vector<std::vector<P2>> picks;
  std::vector<Figure> meant;  // the outline, then the islands, as meant
  P2 start;
};
void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

FigureCase Rooms(const char* name, bool sharedLineOnce) {
  Drawing d;
  AddPolygon(d, Box(0, 0, 30, 40));
  if (sharedLineOnce) {
    d.push_back(Seg(30, 0, 60, 0)), d.push_back(Seg(60, 0, 60, 40)), d.push_back(Seg(60, 40, 30, 40));
  } else {
    AddPolygon(d, Box(30, 0, 60, 40));
  }
  AddPolygon(d, Box(10, 15, 20, 25));
  std::vector<P2> outline = {{15, 0.1}};
  for (const P2& p : EverySide(Box(0, 0, 30, 40)))
    if (p.x < 30) outline.push_back(p);  // the shared side from A's side
  return {name, d, {outline, EverySide(Box(10, 15, 20, 25))}, {Polygon(Box(0, 0, 30, 40)), Polygon(Box(10, 15, 20, 25))},
          {5, 5}};
}

// A room (20,0)-(80,40) standing on the bottom side of (0,0)-(100,60),
// that side drawn whole along the room's, or in three with the room's
// bottom its middle; picked from inside the room.
FigureCase RoomOnALargerOutline(const char* name, bool bottomInThree) {
  Drawing d;
  if (bottomInThree) {
    d.push_back(Seg(0, 0, 20, 0)), d.push_back(Seg(20, 0, 80, 0)), d.push_back(Seg(80, 0, 100, 0));
  } else {
    d.push_back(Seg(0, 0, 100, 0));
    d.push_back(Seg(20, 0, 80, 0));
  }
  d.push_back(Seg(100, 0, 100, 60)), d.push_back(Seg(100, 60, 0, 60)), d.push_back(Seg(0, 60, 0, 0));
  d.push_back(Seg(80, 0, 80, 40)), d.push_back(Seg(80, 40, 20, 40)), d.push_back(Seg(20, 40, 20, 0));
  AddPolygon(d, Box(40, 15, 60, 25));
  return {name,
          d,
          {{{50, 0.1}, {20.2, 20}, {79.8, 20}, {50, 39.8}}, EverySide(Box(40, 15, 60, 25))},
          {Polygon(Box(20, 0, 80, 40)), Polygon(Box(40, 15, 60, 25))},
          {25, 5}};
}

// The outline (0,0)-(100,70) and a boss (20,10)-(70,50) with `more` drawn
// in or on it.
FigureCase Boss(const char* name, const Drawing& more, P2 start = {90, 60}) {
  Drawing d;
  AddPolygon(d, Box(0, 0, 100, 70));
  AddPolygon(d, Box(20, 10, 70, 50));
  d.insert(d.end(), more.begin(), more.end());
  return {name, d, {EverySide(Box(0, 0, 100, 70)), EverySide(Box(20, 10, 70, 50))},
          {Polygon(Box(0, 0, 100, 70)), Polygon(Box(20, 10, 70, 50))}, start};
}

// A U (20,20)-(60,60) open at the top (inner walls x 30 and 50, floor y
// 30) and a lid (20,60)-(60,68) across its mouth, in the outline
// (0,0)-(80,80). The gap between them is pocketed.
FigureCase ULid(const char* name, bool lidFirst) {
  const std::vector<P2> u = {{20, 20}, {60, 20}, {60, 60}, {50, 60}, {50, 30}, {30, 30}, {30, 60}, {20, 60}};
  Drawing d;
  AddPolygon(d, Box(0, 0, 80, 80));
  if (lidFirst) AddPolygon(d, Box(20, 60, 60, 68));
  AddPolygon(d, u);
  if (!lidFirst) AddPolygon(d, Box(20, 60, 60, 68));
  // The U's top beside the mouth lies under the lid's bottom: picked from
  // the lid's side, it is the lid.
  std::vector<P2> uPicks;
  for (const P2& p : EverySide(u))
    if (p.y < 60) uPicks.push_back(p);
  uPicks.push_back({25, 59.8});  // on the U's top, under the lid's bottom: from the U's side
  std::vector<P2> lidPicks = EverySide(Box(20, 60, 60, 68));
  lidPicks.push_back({25, 60.2});  // the same line, from the lid's side
  return {name, d, {{{40, 0.2}, {40, -0.2}, {79.8, 40}}, uPicks, lidPicks},
          {Polygon(Box(0, 0, 80, 80)), Polygon(u), Polygon(Box(20, 60, 60, 68))}, {5, 5}};
}

// Four bars (10,10)-(70,60) round a frame's inside, each drawn whole: the
// side bars stand on the others' sides.
FigureCase FrameOfBars() {
  const std::vector<std::vector<P2>> bars = {Box(10, 10, 70, 15), Box(10, 55, 70, 60), Box(10, 15, 15, 55),
                                             Box(65, 15, 70, 55)};
  Drawing d;
  AddPolygon(d, Box(0, 0, 80, 70));
  for (const auto& b : bars) AddPolygon(d, b);
  FigureCase c{"FrameOfFourBars", d, {{{40, 0.2}}}, {Polygon(Box(0, 0, 80, 70))}, {5, 5}};
  // A side bar's end lies on the long bar's side: picked from inside the
  // long bar, that is the long bar.
  const auto inBar = [&](P2 p) {
    return std::ranges::any_of(bars, [&](const auto& b) { return p.x > b[0].x && p.x < b[2].x && p.y > b[0].y && p.y < b[2].y; });
  };
  for (const auto& b : bars) {
    std::vector<P2> picks;
    for (const P2& p : EverySide(b))
      if (!inBar(p) || (p.x > b[0].x && p.x < b[2].x && p.y > b[0].y && p.y < b[2].y)) picks.push_back(p);
    c.picks.push_back(picks);
    c.meant.push_back(Polygon(b));
  }
  return c;
}

// The outline's sides cut where an island in its top right corner meets
// them: picked inside, the outline is the part of it round the island.
FigureCase CornerIslandOnCutSides() {
  Drawing d;
  AddPolygon(d, {{0, 0}, {60, 0}, {60, 25}, {60, 40}, {45, 40}, {0, 40}});
  d.push_back(Seg(60, 25, 45, 25)), d.push_back(Seg(45, 25, 45, 40));
  return {"CornerIslandOnTheOutlinesCutSides",
          d,
          {{{30, 0.1}, {30, -0.1}, {0.1, 20}}, {{44.9, 30}, {45.1, 30}, {52, 24.9}, {52, 25.1}}},
          {Polygon(Box(0, 0, 60, 40)), Polygon(Box(45, 25, 60, 40))},
          {5, 5}};
}

// An L-shaped outline with a square island drawn whole in the corner at
// the end of its lower arm, two sides on the outline's.
FigureCase IslandInTheEndOfAnLsArm() {
  const std::vector<P2> l = {{0, 0}, {60, 0}, {60, 25}, {27, 25}, {27, 55}, {0, 55}};
  Drawing d;
  AddPolygon(d, l);
  AddPolygon(d, Box(45, 0, 60, 15));
  std::vector<P2> island;
  for (const P2& p : EverySide(Box(45, 0, 60, 15)))
    if (p.y > 0 && p.x < 60) island.push_back(p);  // not from outside the part
  // Where the island's side lies on the outline's, a pick is as much on
  // the island: the smaller figure on its side is taken, as a room on an
  // outline's side is. The outline is picked on its own lines.
  std::vector<P2> outline = {{30, 0.2}};
  for (const P2& p : EverySide(l))
    if (p.x < 45) outline.push_back(p);
  return {"IslandInTheEndOfAnLsArm", d, {outline, island}, {Polygon(l), Polygon(Box(45, 0, 60, 15))}, {5, 5}};
}

// Two islands side by side, each drawn whole, the smaller's right side on
// a part of the larger's left: picked on the side they share, each is the
// one the pick lies in.
FigureCase UnequalIslandsSideBySide() {
  Drawing d;
  AddPolygon(d, Box(0, 0, 100, 60));
  AddPolygon(d, Box(20, 20, 40, 40));
  AddPolygon(d, Box(40, 15, 70, 45));
  const auto in = [](P2 p, double x0, double y0, double x1, double y1) {
    return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
  };
  std::vector<P2> small = {{39.8, 30}}, large = {{40.2, 30}};
  for (const P2& p : EverySide(Box(20, 20, 40, 40)))
    if (!in(p, 40, 15, 70, 45)) small.push_back(p);
  for (const P2& p : EverySide(Box(40, 15, 70, 45)))
    if (!in(p, 20, 20, 40, 40)) large.push_back(p);
  return {"UnequalIslandsSideBySide", d, {{{50, 0.2}}, small, large},
          {Polygon(Box(0, 0, 100, 60)), Polygon(Box(20, 20, 40, 40)), Polygon(Box(40, 15, 70, 45))}, {90, 5}};
}

// A boss R 30 at (30, 30) drawn as two half arcs and a quarter drawn
// again over the end of the lower one, in the square (-30,-30)-(90,90):
// picked on the quarter's start, on it, beside it, inside and out.
FigureCase BossOfTwoArcsAndAQuarterAgain() {
  Drawing d;
  AddPolygon(d, Box(-30, -30, 90, 90));
  d.push_back(ArcOf(30, 30, 30, 0, 180)), d.push_back(ArcOf(30, 30, 30, 180, 360));
  d.push_back(ArcOf(30, 30, 30, 270, 360));
  std::vector<P2> boss;
  for (const auto& [degrees, r] : {std::pair{270.0, 30.2}, {270.0, 29.8}, {315.0, 30.2}, {200.0, 29.8}, {90.0, 30.2}})
    boss.push_back(OnCircle(30, 30, r, degrees));
  return {"BossOfTwoArcsAndAQuarterAgain", d, {{{30, -29.8}, {-29.8, 30}}, boss},
          {Polygon(Box(-30, -30, 90, 90)), Circle(30, 30, 30)}, {-20, -20}};
}

// A round outline R 40 at (50, 50) of two arcs, with a segment island
// (the arc 30..90 and its chord) on its wall and a circle island: the
// outline picked where the segment's arc lies, inside and out, and
// elsewhere; the segment by its chord and by its arc.
FigureCase RoundOutlineWithASegmentIsland(const char* name, bool wallCutAtTheSegment) {
  Drawing d;
  if (wallCutAtTheSegment) {
    for (const auto& [from, to] : {std::pair{0.0, 30.0}, {30.0, 90.0}, {90.0, 180.0}, {180.0, 360.0}})
      d.push_back(ArcOf(50, 50, 40, from, to));
  } else {
    d.push_back(ArcOf(50, 50, 40, 0, 180)), d.push_back(ArcOf(50, 50, 40, 180, 360));
  }
  d.push_back(ArcOf(50, 50, 40, 30, 90));
  const P2 a = OnCircle(50, 50, 40, 30), b = OnCircle(50, 50, 40, 90);
  d.push_back(Seg(a.x, a.y, b.x, b.y));
  d.push_back(Ring(50, 40, 8));
  const P2 chordMiddle = OnCircle(50, 50, 40 * std::sqrt(0.75) + 0.2, 60);
  return {name,
          d,
          {{OnCircle(50, 50, 39.8, 60), OnCircle(50, 50, 40.2, 60), OnCircle(50, 50, 39.8, 200)},
           {chordMiddle, OnCircle(50, 50, 39.8, 75)},
           {{58, 40}}},
          {Circle(50, 50, 40), Segment(50, 50, 40, 30, 90), Circle(50, 40, 8)},
          {50, 20}};
}

const FigureCase kCases[] = {
    BossOfTwoArcsAndAQuarterAgain(),
    RoundOutlineWithASegmentIsland("RoundOutlineWithASegmentIslandOnItsWall", false),
    RoundOutlineWithASegmentIsland("RoundOutlineCutAtTheSegmentIsland", true),
    Rooms("RoomsAsTwoPolylines", false),
    Rooms("RoomsSharingOneLine", true),
    RoomOnALargerOutline("RoomOnALargerOutlinesWholeSide", false),
    RoomOnALargerOutline("RoomOnALargerOutlinesSideInThree", true),
    Boss("BossWithItsDiagonals", {Seg(20, 10, 70, 50), Seg(70, 10, 20, 50)}),
    Boss("BossWithAStepSquareInItsCorner", {Seg(60, 10, 70, 10), Seg(70, 10, 70, 20), Seg(70, 20, 60, 20),
                                            Seg(60, 20, 60, 10)}),
    Boss("BossWithALineFromItsCorner", {Seg(70, 10, 62, 18)}),
    ULid("ULidDrawnAfterTheU", false),
    ULid("ULidDrawnBeforeTheU", true),
    FrameOfBars(),
    UnequalIslandsSideBySide(),
    IslandInTheEndOfAnLsArm(),
    CornerIslandOnCutSides(),
    // a circle snapped tangent to the bottom wall, 0.000000001 over it as
    // its file wrote it: it touches the wall, it does not cross it
    {"CircleIslandTangentToTheWall",
     {Seg(0, 0, 60, 0), Seg(60, 0, 60, 40), Seg(60, 40, 0, 40), Seg(0, 40, 0, 0), Ring(30, 5 - 1e-9, 5)},
     {{{30, 0.2}}, {{35, 5}}},
     {Polygon(Box(0, 0, 60, 40)), Circle(30, 5 - 1e-9, 5)},
     {50, 30}},
};

class IslandFigures : public cam_test::CamTest, public testing::WithParamInterface<FigureCase> {
 public:
  IslandFigures() {
    jv::ProgramTexts().SetLines({"(B088)no fit", "(B08C)crossing at ", "(B08E)left out at ", "(B08F)outside at ",
                                 "(B103)open", "(B107)twice", "(B109)Island Z", "(B10A)narrow"});
    jv::CamParameters& p = camHost.page.Params;
    p.Diameter = kTool, p.S = 1000, p.ZF = 50, p.F = 200, p.IZ = 10, p.R = 2, p.BZ = 0, p.Q = 3, p.EZ = -3;
    p.XY = kStep, p.FA = 0;
    camHost.page.FloatPoint = 3;
    camHost.page.ArcsByRadius = false;
    camHost.page.ToolHeader.clear();
    camHost.page.ToolFooter.clear();
    for (const Drawn& e : GetParam().drawing)
      e.arc    ? Arc(e.x0, e.y0, e.r, e.x1 * kDeg, e.y1 * kDeg)
      : e.r > 0 ? Circle(e.x0, e.y0, e.r)
                : Line(e.x0, e.y0, e.x1, e.y1);
  }

  // The element a click at p picks: the nearest line, circle or arc.
  int Under(P2 p) const {
    int best = -1;
    double nearest = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < form.drawing.Elements.size(); ++i) {
      const jv::tgDrawBase& e = form.drawing.Elements[i];
      const double d = e.Type == jv::kCircle ? std::fabs(std::hypot(p.x - e.R(0), p.y - e.R(1)) - e.R(2))
                       : e.Type == jv::kArc ? jv::DistanceToArc(e.R(0), e.R(1), e.R(2), e.R(3), e.R(4), p.x, p.y)
                                            : jv::PointSegmentDistance(e.R(0), e.R(1), e.R(2), e.R(3), p.x, p.y);
      if (d < nearest) nearest = d, best = int(i);
    }
    return best;
  }

  // One island pocket of the picks, the outline first, each question the
  // chain asks answered by a click on the way along the figure meant; the
  // stage written.
  const jv::tgCamStge* PocketOf(const std::vector<P2>& picks, const std::vector<Figure>& meant, P2 start) {
    Start(kIsland);
    Event(jv::kEventCamParameters);
    for (size_t i = 0; i < picks.size(); ++i) {
      if (i > 0) Event(jv::kEventYes);
      Pick(Under(picks[i]), picks[i].x, picks[i].y);
      if (AnswerAlong(WallEntries(meant[i])) < 0) {
        ADD_FAILURE() << "no way offered at pick " << i << " runs along the figure meant";
        return nullptr;
      }
    }
    Event(jv::kEventNo);
    const size_t before = jv::Cam().Stages.size();
    Snap(start.x, start.y);
    return jv::Cam().Stages.size() > before ? &jv::Cam().Stages.back() : nullptr;
  }
};

TEST_P(IslandFigures, EveryPickCutsTheFiguresMeantAndAllTheToolReachesBetweenThem) {
  const FigureCase& c = GetParam();
  std::vector<pocket_reach::Wall> list;
  for (const Figure& f : c.meant) AddWalls(f, list);
  const pocket_reach::Walls walls(list, 2);
  const double radius = kTool / 2;
  const pocket_reach::Reach reach = pocket_reach::ReachOf(walls, radius, 0.1);
  for (size_t figure = 0; figure < c.picks.size(); ++figure)
    for (const P2& alternative : c.picks[figure]) {
      if (figure > 0 && &alternative == &c.picks[figure][0]) continue;  // tried with the outline's picks
      std::vector<P2> picks;
      for (size_t k = 0; k < c.picks.size(); ++k) picks.push_back(k == figure ? alternative : c.picks[k][0]);
      SCOPED_TRACE("figure " + std::to_string(figure) + " picked at " + std::to_string(alternative.x) + ", " +
                   std::to_string(alternative.y));
      ui.messages.clear();
      const jv::tgCamStge* stage = PocketOf(picks, c.meant, c.start);
      for (const auto& m : ui.messages) ADD_FAILURE() << m.text;
      if (!stage) {
        ADD_FAILURE() << "no stage";
        continue;
      }
      const pocket_reach::ControlRun run = pocket_reach::RunLines(stage->Lines);
      EXPECT_EQ(run.refused, 0);
      EXPECT_EQ(run.rapidsInMaterial, 0);
      P2 at;
      const double nearest = pocket_reach::NearestWall(walls, run.cuts, radius + 1, &at);
      EXPECT_GE(nearest, radius - 0.002) << "at " << at.x << ", " << at.y;
      int outside = 0;
      for (const pocket_reach::Cut& cut : run.cuts)
        cut.Sample(0.5, [&](P2 p) { outside += walls.Distance(p, 0.01) >= 0.01 && !walls.Inside(p); });
      EXPECT_EQ(outside, 0) << "points of cuts outside the region meant";
      P2 first;
      EXPECT_EQ(pocket_reach::UncutPoints(reach, run.cuts, radius, &first), 0)
          << "first at " << first.x << ", " << first.y;
    }
}

INSTANTIATE_TEST_SUITE_P(SharedLines, IslandFigures, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class IslandPick : public cam_test::CamTest {};

// Two squares side by side drawn as one island with a line between them:
// picked right on that line, either square is as much the figure as the
// other, and the chain asks which way, as the pocket of one outline does.
TEST_F(IslandPick, AsksWhereThePickLeavesTheChoice) {
  const int outline = Line(0, 0, 100, 0);
  Line(100, 0, 100, 60), Line(100, 60, 0, 60), Line(0, 60, 0, 0);
  Line(30, 20, 40, 20), Line(40, 20, 50, 20), Line(50, 20, 50, 30), Line(50, 30, 40, 30), Line(40, 30, 30, 30);
  Line(30, 30, 30, 20);
  const int between = Line(40, 20, 40, 30);
  Start(kIsland);
  Event(jv::kEventCamParameters);
  Pick(outline, 50, 0.2);
  ASSERT_EQ(form.input.ChainState, jv::kChainIdle);
  Event(jv::kEventYes);
  Pick(between, 40, 25);
  EXPECT_EQ(form.input.ChainState, jv::kChainBranchWait);
}

}  // namespace
}  // namespace island_figures
