// The pocket path writer on hand-made tool paths: modal G codes and feed
// words, moves below the NC resolution, links, the G02/G03 choice by arc
// direction and edge sense, R words and the second level.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cam/commands/pocket_path_writer.h"
#include "core/display/cutter_paths.h"
#include "core/machining/stage_list.h"
#include "geometry/base/curve.h"
#include "geometry/base/tolerances.h"
#include "geometry/contours/contour.h"
#include "stage_output_double.h"
#include "tests/pi.h"

namespace {

using stage_test::Lines;
using stage_test::RecordedOutput;

// A tool path built item by item; the edges of a pass are lines and arcs
// given with their sense.
class PathBuilder {
 public:
  PathBuilder() : path_(NewToolPath()) {}
  ~PathBuilder() { FreeToolPath(path_); }
  PathBuilder(const PathBuilder&) = delete;
  PathBuilder& operator=(const PathBuilder&) = delete;

  PathBuilder& Point(std::uint8_t kind, double x, double y) {
    const Point2 p{x, y};
    AddToolPathPointItem(path_, false, kind, &p);
    return *this;
  }
  PathBuilder& Plunge(double x, double y) { return Point(kToolPathPlunge, x, y); }
  PathBuilder& Retract(double x, double y) { return Point(kToolPathRetract, x, y); }
  PathBuilder& Segment(std::uint8_t kind, double x1, double y1, double x2, double y2) {
    const Point2 a{x1, y1}, b{x2, y2};
    AddToolPathSegmentItem(path_, false, kind, &a, &b);
    return *this;
  }
  PathBuilder& Feed(double x1, double y1, double x2, double y2) { return Segment(kToolPathFeedLink, x1, y1, x2, y2); }
  PathBuilder& Rapid(double x1, double y1, double x2, double y2) { return Segment(kToolPathRapid, x1, y1, x2, y2); }
  // Starts a contour pass; edges follow.
  PathBuilder& Pass() {
    pass_ = NewContour(nullptr, NewPtrList());
    AddToolPathContourItem(path_, false, pass_);
    return *this;
  }
  PathBuilder& LineEdge(double x1, double y1, double x2, double y2) {
    const Point2 a{x1, y1}, b{x2, y2};
    return Edge(NewLineCurve(&a, &b), 1);
  }
  // The arc from `start` through the signed sweep (counter-clockwise when
  // positive), travelled along (sense 1) or against it.
  PathBuilder& ArcEdge(double cx, double cy, double r, double start, double sweep, int sense) {
    const Point2 c{cx, cy};
    return Edge(NewArcCurve(&c, r, start, sweep, 1), sense);
  }
  PathBuilder& Edge(Curve* curve, int sense) {
    AppendPtrListItem(pass_->edges, NewEdge(pass_, curve, sense));
    return *this;
  }
  const ToolPath& Path() const { return *path_; }

 private:
  ToolPath* path_;
  Contour* pass_ = nullptr;
};

struct Level {
  jv::CamState cam;
  RecordedOutput out;
  jv::CamPageValues page = stage_test::Page();
  Level() {
    cam.ToolDiameter = 4;
    jv::AddStage(cam);
  }
  ~Level() { EXPECT_EQ(stage_test::ArcsEndingWhereTheyStart(cam.Stages.back().Lines), Lines{}); }
  const Lines& Write(const PathBuilder& b, double z = -2, bool first = true, jv::CamPoint p = {0, 0}) {
    jv::WritePocketPath(page, cam, b.Path(), p, z, first, out);
    return cam.Stages.back().Lines;
  }
};

TEST(PocketPathWriter, FeedLinkBelowTheResolutionIsLeftOutAndTheToolStays) {
  PathBuilder b;
  b.Plunge(0, 0).Feed(0, 0, 0.008, 0).Feed(0.008, 0, 1, 0).Retract(1, 0);
  const Lines plunge = {"G00Z2.0", "G01Z-2.0F50"};
  {
    Level l;
    l.page.FloatPoint = 2;
    EXPECT_EQ(l.Write(b), (Lines{"G00Z2.0", "G01Z-2.0F50", "X1.0Y0.0F200", "G00Z10.0", "G00X0.0Y0.0"}));
    EXPECT_EQ(l.out.Kinds(), (std::vector<int>{jv::kMoveFeed, jv::kMoveRapid}));
    EXPECT_EQ(l.out.moves[1].d[0], 1);  // the retract put the tool at the link's end
  }
  {
    Level l;
    l.page.FloatPoint = 4;
    EXPECT_EQ(l.Write(b), (Lines{"G00Z2.0", "G01Z-2.0F50", "X0.008Y0.0F200", "X1.0Y0.0", "G00Z10.0",
                                 "G00X0.0Y0.0"}));
  }
}

TEST(PocketPathWriter, G01AndTheFeedWordOnlyWhereTheyChange) {
  // The plunge leaves G01 in force. A feed link after it takes the feed
  // word; the arc, the lines after it and the next link do not; after the
  // rapid link's plunge the next move takes it again.
  PathBuilder b;
  b.Plunge(0, 0).Feed(0, 0, 5, 0).Pass().ArcEdge(5, 2.5, 2.5, -kPi / 2, kPi, 1).LineEdge(5, 5, 0, 5);
  b.LineEdge(0, 5, 0, 7).Feed(0, 7, 0, 8);
  b.Retract(0, 8).Rapid(0, 8, 20, 8).Point(kToolPathReplunge, 20, 8).Feed(20, 8, 25, 8).Retract(25, 8);
  Level l;
  EXPECT_EQ(l.Write(b), (Lines{"G00Z2.0", "G01Z-2.0F50", "X5.0Y0.0F200", "G03X5.0Y5.0R2.5", "G01X0.0Y5.0",
                               "X0.0Y7.0", "X0.0Y8.0", "G00Z10.0", "X20.0Y8.0", "G00Z2.0", "G01Z-2.0F50",
                               "X25.0Y8.0F200", "G00Z10.0", "G00X0.0Y0.0"}));
  EXPECT_EQ(l.out.Kinds(), (std::vector<int>{1, 103, 101, 101, 1, 0, 1, 0}));
  EXPECT_EQ(l.out.moves[2].d[5], 2);  // the tool radius
}

TEST(PocketPathWriter, RapidLinkBeforeAPlungeApproachesTwiceAndBeforeAReplungeOnce) {
  PathBuilder b;
  b.Plunge(0, 0).Feed(0, 0, 5, 0).Retract(5, 0).Rapid(5, 0, 9, 0).Plunge(9, 0).Feed(9, 0, 9, 3).Retract(9, 3);
  Level l;
  EXPECT_EQ(l.Write(b), (Lines{"G00Z2.0", "G01Z-2.0F50", "X5.0Y0.0F200", "G00Z10.0", "X9.0Y0.0", "G00Z2.0",
                               "G01Z-2.0F50", "G00Z2.0", "G01Z-2.0F50", "X9.0Y3.0F200", "G00Z10.0",
                               "G00X0.0Y0.0"}));
}

TEST(PocketPathWriter, OpenRapidsAndInvalidPointsWriteNothing) {
  PathBuilder b;
  const Point2 to{3, 0};
  AddToolPathSegmentItem(const_cast<ToolPath*>(&b.Path()), false, kToolPathRapid, nullptr, &to);
  AddToolPathPointItem(const_cast<ToolPath*>(&b.Path()), false, kToolPathPlunge, nullptr);
  b.Plunge(3, 0).Feed(3, 0, 4, 0).Retract(4, 0);
  AddToolPathSegmentItem(const_cast<ToolPath*>(&b.Path()), false, kToolPathRapid, &to, nullptr);
  Level l;
  EXPECT_EQ(l.Write(b, -2, true, {3, 0}),
            (Lines{"G00Z2.0", "G01Z-2.0F50", "X4.0Y0.0F200", "G00Z10.0", "G00X3.0Y0.0"}));
}

// Arcs of radius 5 about the origin: every pairing of arc direction and edge
// sense, the code, the end point and the recorded pair.
struct ArcCase {
  const char* name;
  double start, sweep;
  int sense;
  const char* line;
  int kind;
  double a1, a2;
};

TEST(PocketPathWriter, ArcCodeFollowsDirectionAndSense) {
  const ArcCase cases[] = {
      {"CcwForward", 0, kPi / 2, 1, "G03X0.0Y5.0R5.0F200", 103, 0, kPi / 2},
      {"CwForward", 0, -kPi / 2, 1, "G02X0.0Y-5.0R5.0F200", 102, -kPi / 2, 0},
      {"CcwBackward", -kPi / 2, kPi / 2, -1, "G02X0.0Y-5.0R5.0F200", 102, -kPi / 2, 0},
      {"CwBackward", kPi / 2, -kPi / 2, -1, "G03X0.0Y5.0R5.0F200", 103, 0, kPi / 2},
  };
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(c.name);
    PathBuilder b;
    b.Plunge(5, 0).Pass().ArcEdge(0, 0, 5, c.start, c.sweep, c.sense).Retract(0, 0);
    Level l;
    const Lines& lines = l.Write(b, -2, true, {5, 0});
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], c.line);
    ASSERT_EQ(l.out.moves.size(), 2u);
    const stage_test::RecordedMove& m = l.out.moves[0];
    EXPECT_EQ(m.kind, c.kind);
    EXPECT_NEAR(std::remainder(m.d[3] - c.a1, 2 * kPi), 0, 1e-9);
    EXPECT_NEAR(m.d[4] - m.d[3], c.a2 - c.a1, 1e-9);
    EXPECT_EQ(m.d[5], 2);
  }
}

TEST(PocketPathWriter, RadiusSignByTheSweepAndIJWithoutRadii) {
  PathBuilder b;
  // A half circle up to (-5, 0), then three quarters on to (0, 5).
  b.Plunge(5, 0).Pass().ArcEdge(0, 0, 5, 0, kPi, 1).ArcEdge(0, 0, 5, kPi, 1.5 * kPi, 1).Retract(0, 5);
  {
    Level l;
    const Lines& lines = l.Write(b, -2, true, {5, 0});
    EXPECT_EQ(lines[2], "G03X-5.0Y0.0R5.0F200");
    EXPECT_EQ(lines[3], "X0.0Y5.0R-5.0");
  }
  {
    Level l;
    l.page.ArcsByRadius = false;
    const Lines& lines = l.Write(b, -2, true, {5, 0});
    EXPECT_EQ(lines[2], "G03X-5.0Y0.0I-5.0J0.0F200");
    EXPECT_EQ(lines[3], "X0.0Y5.0I5.0J0.0");
  }
}

TEST(PocketPathWriter, RingOfTwoHalfArcsAndAWholeCircleEdgeGiveTwoArcLines) {
  PathBuilder halves;
  halves.Plunge(7.5, 0).Pass().ArcEdge(0, 0, 7.5, 0, -kPi, 1).ArcEdge(0, 0, 7.5, kPi, -kPi, 1).Retract(7.5, 0);
  PathBuilder whole;
  const Point2 c{0, 0};
  whole.Plunge(7.5, 0).Pass().Edge(NewCircleCurve(&c, 7.5), -1).Retract(7.5, 0);
  for (const PathBuilder* b : {&halves, &whole}) {
    Level l;
    l.page.ArcsByRadius = false;
    const Lines& lines = l.Write(*b, -2, true, {7.5, 0});
    EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 4),
              (Lines{"G02X-7.5Y0.0I-7.5J0.0F200", "X7.5Y0.0I7.5J0.0"}));
  }
}

TEST(PocketPathWriter, ArcsWhoseEndHasTheStartsWordsAreLeftOut) {
  // At one decimal an arc of 0.02 would be cut as a whole circle.
  PathBuilder b;
  b.Plunge(5, 0).Pass().ArcEdge(0, 0, 5, 0, 0.004, 1).ArcEdge(0, 0, 5, 0.004, kPi / 2 - 0.004, 1).Retract(0, 5);
  Level l;
  l.page.FloatPoint = 1;
  const Lines& lines = l.Write(b, -2, true, {5, 0});
  EXPECT_EQ(lines[2], "G03X0.0Y5.0R5.0F200");
  EXPECT_EQ(l.out.moves.size(), 2u);
}

// A ring of four arcs a few tenths across, left over between two larger
// ones, at no decimals: the third arc stays within the rounding and is left
// out, which leaves the tool behind the fourth arc's end on its circle of
// radius 25. Taken from there, that arc of 0.2 degrees would be cut as a
// whole circle through the wall; it is left out too.
TEST(PocketPathWriter, ShortArcEndingBehindTheToolIsNotCutAsACircle) {
  struct Piece {
    double cx, cy, r, x0, y0, x1, y1;
    int sense;
  };
  const Piece ring[] = {{-30.0165, -10.8290, 25, -12.45654, 6.96560, -12.51726, 7.02532, 1},
                        {-36.5844, 13.7910, 25, -12.51726, 7.02532, -12.46573, 7.21137, 1},
                        {22.8268, 15.0984, 36.1631, -12.46573, 7.21137, -12.39602, 6.90568, -1},
                        {-30.0165, -10.8290, 25, -12.39602, 6.90568, -12.45654, 6.96560, 1}};
  for (const bool byRadius : {true, false}) {
    PathBuilder b;
    b.Plunge(-12.45654, 6.96560).Pass();
    for (const Piece& p : ring) {
      // Counter-clockwise from the end the pass starts at when travelled along.
      const double a0 = std::atan2(p.y0 - p.cy, p.x0 - p.cx), a1 = std::atan2(p.y1 - p.cy, p.x1 - p.cx);
      const double from = p.sense == 1 ? a0 : a1, to = p.sense == 1 ? a1 : a0;
      b.ArcEdge(p.cx, p.cy, p.r, from, std::remainder(to - from, 2 * kPi), p.sense);
    }
    b.Retract(-12.45654, 6.96560);
    Level l;
    l.page.FloatPoint = 0;
    l.page.ArcsByRadius = byRadius;
    for (const std::string& line : l.Write(b, -2, true, {-12.45654, 6.96560})) {
      if (line.find('X') == std::string::npos) continue;
      const double x = std::stod(line.substr(line.find('X') + 1)), y = std::stod(line.substr(line.find('Y') + 1));
      EXPECT_LE(std::hypot(x + 12.5, y - 7), 1.0) << line;
    }
  }
}

TEST(PocketPathWriter, SecondLevelRepeatsTheLinesAtItsDepthAndRecordsOnlyTheReturn) {
  PathBuilder b;
  b.Plunge(1, 1).Feed(1, 1, 5, 1).Pass().ArcEdge(5, 3, 2, -kPi / 2, kPi, 1).Retract(5, 5);
  Level first, second;
  const Lines& a = first.Write(b, -2, true, {1, 1});
  const Lines& c = second.Write(b, -3, false, {1, 1});
  ASSERT_EQ(a.size(), c.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == "G01Z-2.0F50")
      EXPECT_EQ(c[i], "G01Z-3.0F50");
    else
      EXPECT_EQ(c[i], a[i]);
  }
  EXPECT_EQ(first.out.Kinds(), (std::vector<int>{1, 103, 0}));
  EXPECT_EQ(second.out.Kinds(), (std::vector<int>{0}));
}

}  // namespace
