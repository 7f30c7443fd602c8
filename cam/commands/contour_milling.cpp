/*
 * Turns an approach point P, a start point S and a contour or circle into the NC lines and
 * recorded moves of a milling stage. SplitContourAtStart or CircleToolPath prepares the geometry
 * first; WriteContourNc then writes the head, one ContourPassWriter pass per depth and the foot.
 * Two things are carried from line to line: the modal motion code and the point where the tool
 * stands as written. ApproachPath shares its arc geometry with the pass writer, so the moves
 * tested for clearance are those that are cut.
 */
#include "cam/commands/contour_milling.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cam/nc_arc_words.h"
#include "core/machining/nc_words.h"
#include "core/machining/stage_list.h"
#include "core/geometry/geometry_helpers.h"

namespace jv {
namespace {

constexpr double kTolerance = 0.00005;

double Direction(double fromX, double fromY, double toX, double toY) {
  return jv::PseudoAngleToRad(jv::PseudoAngle(fromX, fromY, toX, toY));
}

struct Pt {
  double x = 0, y = 0;
};

// The counter-clockwise angle pair of an approach or exit arc around A from
// `first` to `second`.
void ArcAngles(Pt a, Pt first, Pt second, double& a1, double& a2) {
  // An arc that ends on the positive x axis must end at a full turn, not at 0: from 330 degrees to
  // 0 becomes 330 to 360. One that passes the axis starts below 0 instead: from 350 to 20 becomes
  // -10 to 20.
  constexpr double kZeroAngle = 5e-8;
  a1 = Direction(a.x, a.y, first.x, first.y);
  a2 = Direction(a.x, a.y, second.x, second.y);
  if (std::fabs(a1) < kZeroAngle) a1 = 0;
  if (std::fabs(a2) < kZeroAngle) a2 = kTwoPi;
  if (a1 > a2) a1 -= kTwoPi;
  if (a2 - a1 > std::numbers::pi) a2 -= kTwoPi;
  jv::NormalizeArcAngles(a1, a2);
}

// The 30-degree arcs into and out of the contour: centre A a quarter of the
// approach along it, radius three quarters, so that the entry arc ends
// tangent to the path at S.
struct ApproachArcs {
  Pt a, e, t;
  double radius = 0;
  double in1 = 0, in2 = 0, out1 = 0, out2 = 0;  // angle pairs, counter-clockwise
};

// For an approach 8 long, A lies 2 from P and the radius is 6, which puts S on the circle. E and T
// lie 5.196 further along than A (6 times cos 30) and 3 to either side (6 times sin 30). With
// toLeft E is on the right, so the tool turns counter-clockwise through S to T.
ApproachArcs MakeApproachArcs(Pt p, Pt s, bool toLeft) {
  ApproachArcs arcs;
  double ux = 0, uy = 0;
  const double len = jv::UnitVector(p.x, p.y, s.x, s.y, ux, uy);
  const double nx = uy, ny = -ux;  // right-hand normal of the approach
  arcs.a = {p.x + len / 4 * ux, p.y + len / 4 * uy};
  arcs.radius = 0.75 * len;
  const double along = std::sqrt(3.0) * 0.375 * len, side = 0.375 * len;
  const Pt w{arcs.a.x + along * ux, arcs.a.y + along * uy};
  const double sign = toLeft ? 1 : -1;
  arcs.e = {w.x + sign * side * nx, w.y + sign * side * ny};
  arcs.t = {w.x - sign * side * nx, w.y - sign * side * ny};
  if (toLeft) {  // counter-clockwise: E to S in, S to T out
    ArcAngles(arcs.a, arcs.e, s, arcs.in1, arcs.in2);
    ArcAngles(arcs.a, s, arcs.t, arcs.out1, arcs.out2);
  } else {  // clockwise: the same pairs seen from the other end
    ArcAngles(arcs.a, s, arcs.e, arcs.in1, arcs.in2);
    ArcAngles(arcs.a, arcs.t, s, arcs.out1, arcs.out2);
  }
  return arcs;
}

}  // namespace

// The pieces join end to end and close at P. Both arcs turn the same way about the same centre, so
// the exit arc carries on where the entry arc stopped.
std::vector<PathPiece> ApproachPath(ApproachKind kind, bool toLeft, CamPoint p, CamPoint s) {
  if (kind == ApproachKind::LineIn) return {{p.x, p.y, s.x, s.y}, {s.x, s.y, p.x, p.y}};
  const ApproachArcs a = MakeApproachArcs({p.x, p.y}, {s.x, s.y}, toLeft);
  std::vector<PathPiece> path = {{p.x, p.y, a.e.x, a.e.y},
                                 {a.e.x, a.e.y, s.x, s.y, true, a.a.x, a.a.y, !toLeft}};
  if (kind == ApproachKind::ArcIn) {
    path.push_back({s.x, s.y, p.x, p.y});
  } else {
    path.push_back({s.x, s.y, a.t.x, a.t.y, true, a.a.x, a.a.y, !toLeft});
    path.push_back({a.t.x, a.t.y, p.x, p.y});
  }
  return path;
}

namespace {

// One depth pass around the contour, or around cam.MillCircle: the plunge
// at P, the approach to S, the contour and the exit back to P.
class ContourPassWriter {
 public:
  // Keeps references to the page, the state and the output, which must outlive the writer. The
  // arcs are worked out once, since P and S are the same at every depth.
  ContourPassWriter(const CamPageValues& page, CamState& cam, NcStageOutput& out, Pt p, Pt s)
      : page_(page), cam_(cam), out_(out), w_(NcWordsOf(page, cam)), toolR_(cam.ToolDiameter / 2),
        xyFeed_(FormatIntWord("F", NcWhole(page.Params.F))), p_(p), s_(s),
        arcs_(MakeApproachArcs(p, s, cam.ToLeft)) {}

 private:
  void Line(const std::string& text) { AddStageLine(cam_, text); }
  // The motion code, left out while it is the modal one.
  std::string Motion(const char* code) {
    // An empty result means the control still holds this code from an earlier line.
    if (modal_ == code) return {};
    modal_ = code;
    return code;
  }
  // The lines of an approach arc from `from` to `to`; the arc in leaves its
  // motion code out while modal, the arc out always carries it.
  void ArcLines(double radius, double a1, double a2, Pt centre, Pt from, Pt to, bool modal) {
    for (const NcArcBlock& arc : ArcBlocks(w_, page_.ArcsByRadius, !cam_.ToLeft, from.x, from.y, to.x, to.y,
                                           centre.x, centre.y, SignedArcRadius(radius, a1, a2))) {
      const char* code = MotionCodeText(arc.Code);
      Line((modal ? Motion(code) : std::string(code)) + arc.Words);
    }
  }

 public:
  // The approach is recorded on every pass, the contour and the exit when
  // `first` is set.
  void Pass(std::span<const jv::tgContour> contour, bool fullCircle, double z, bool first) {
    const bool arcIn = page_.Approach != ApproachKind::LineIn;
    const int arcKind = cam_.ToLeft ? 3 : 2;
    Line("G01" + w_.Z(z) + FormatIntWord("F", NcWhole(page_.Params.ZF)));
    // Each pass begins with a written G01, so what the last pass left modal does not matter.
    modal_ = "G01";
    // Where the tool stands as written: an arc left out does not move it.
    Pt cur = s_;
    if (!arcIn) {
      // The plunge's G01 still holds here, but its feed was the one for Z, so the XY feed has to
      // be given.
      Line(w_.X(s_.x) + w_.Y(s_.y) + xyFeed_);
      out_.Move(1, p_.x, p_.y, s_.x, s_.y, 0, 0);
    } else {
      const ApproachArcs& a = arcs_;
      Line("G01" + w_.X(a.e.x) + w_.Y(a.e.y) + xyFeed_);
      // With the arc left out the tool is still at E, and the first contour entry has to be
      // reckoned from there rather than from S.
      if (SameXYWords(w_, a.e.x, a.e.y, s_.x, s_.y))
        cur = a.e;
      else
        ArcLines(a.radius, a.in1, a.in2, a.a, a.e, s_, true);
      out_.Move(1, p_.x, p_.y, a.e.x, a.e.y, 0, 0);
      out_.Move(arcKind, a.a.x, a.a.y, a.radius, a.in1, a.in2, 0);
      out_.Move(100, a.e.x, a.e.y, toolR_, 0, 0, 0);
    }
    if (fullCircle) {
      const MillCircleValue& c = cam_.MillCircle;
      // The circle must carry on in the direction the entry arc has at S. A counter-clockwise arc
      // (ToLeft) leads into a counter-clockwise circle from inside, but into a clockwise one from
      // outside.
      const bool inside = jv::PointDistance(p_.x, p_.y, c.x, c.y) < c.r;
      // A full circle always carries its code.
      for (const NcArcBlock& arc : FullCircleBlocks(w_, inside != cam_.ToLeft, s_.x, s_.y, c.x, c.y)) {
        modal_ = MotionCodeText(arc.Code);
        Line(modal_ + arc.Words);
      }
      out_.Move(20, c.x, c.y, c.r, 0, 0, 0);
    } else {
      for (const jv::tgContour& e : contour) cur = Entry(e, cur, first);
    }
    // Line in and arc in share this straight way back; only arc in and out goes on to the second
    // arc below.
    if (page_.Approach != ApproachKind::ArcInOut) {
      Line(Motion("G01") + w_.X(p_.x) + w_.Y(p_.y));
      Pt end = s_;
      // The move is drawn from the end of the last entry; a full circle, or an empty contour, ends
      // at S.
      if (!fullCircle && !contour.empty()) jv::EntryEnd(contour.back(), end.x, end.y);
      if (first) out_.Move(1, end.x, end.y, p_.x, p_.y, 0, 0);
      return;
    }
    const ApproachArcs& a = arcs_;
    // The arc starts from the point as written, which is short of S when the last entries were
    // left out.
    if (!SameXYWords(w_, cur.x, cur.y, a.t.x, a.t.y))
      ArcLines(a.radius, a.out1, a.out2, a.a, cur, a.t, false);
    Line("G01" + w_.X(p_.x) + w_.Y(p_.y) + xyFeed_);
    if (first) {
      out_.Move(arcKind, a.a.x, a.a.y, a.radius, a.out1, a.out2, 0);
      out_.Move(1, a.t.x, a.t.y, p_.x, p_.y, 0, 0);
      out_.Move(100, a.t.x, a.t.y, toolR_, 0, 0, 0);
    }
  }

 private:
  // One contour entry from the current point; returns where the tool then
  // stands.
  Pt Entry(const jv::tgContour& e, Pt cur, bool first) {
    // Moves `cur`, a copy, to the entry's end, or leaves it where it was if the entry gave no
    // line, so the next entry starts from the tool's real place.
    AddContourEntryLine(cam_, w_, page_.ArcsByRadius, e, cur.x, cur.y, modal_);
    if (first) RecordContourEntry(e, toolR_, out_);
    return cur;
  }

  const CamPageValues& page_;
  CamState& cam_;
  NcStageOutput& out_;
  const NcWords w_;
  const double toolR_;
  const std::string xyFeed_;
  Pt p_, s_;
  ApproachArcs arcs_;
  // Empty until the first plunge, and then kept up to date by Motion, the full circle and the
  // contour entries alike.
  std::string modal_;
};

}  // namespace

// Takes the name from cam.StageName, which must therefore be set before the call.
void AddMillingStageHead(const CamPageValues& page, CamState& cam, const NcWords& w, double x, double y) {
  AddStageHead(cam, cam.StageName, page.ToolHeader);
  AddStageLine(cam, "G90G00" + w.X(x) + w.Y(y));
  AddStageLine(cam, FormatIntWord("M03S", NcWhole(page.Params.S)));
  if (page.CoolantTag != 0) AddStageLine(cam, page.CoolantCaption);
}

std::vector<std::string> ContourEntryLines(const NcWords& w, bool arcsByRadius, const jv::tgContour& e,
                                           double fromX, double fromY, std::string& modal) {
  double ex = 0, ey = 0;
  jv::EntryEnd(e, ex, ey);
  std::vector<std::string> lines;
  const auto add = [&](const std::string& code, const std::string& words) {
    std::string line;
    // Only a change of code is written: after G01, a second line entry gives just its X and Y
    // words, and an arc after it brings its own code.
    if (modal != code) line = modal = code;
    lines.push_back(line + words);
  };
  if (e.Kind == jv::kContourLine) {
    add("G01", w.X(ex) + w.Y(ey));
  } else {
    // The arc is worded from the tool's written place, not from the entry's own start, as an entry
    // before it may have been left out.
    for (const NcArcBlock& arc : ArcBlocks(w, arcsByRadius, e.Kind == jv::kContourClockwise, fromX, fromY, ex, ey,
                                           e.CX(), e.CY(), SignedArcRadius(e.R(), e.StartAngle(), e.EndAngle())))
      add(MotionCodeText(arc.Code), arc.Words);
  }
  return lines;
}

// Compares the words themselves, so the resolution is that of the NC format and no separate
// tolerance has to match it.
bool SameXYWords(const NcWords& w, double x1, double y1, double x2, double y2) {
  return w.X(x1) == w.X(x2) && w.Y(y1) == w.Y(y2);
}

bool AddContourEntryLine(CamState& cam, const NcWords& w, bool arcsByRadius, const jv::tgContour& e,
                         double& x, double& y, std::string& modal, const std::string& suffix) {
  const std::vector<std::string> lines = ContourEntryLines(w, arcsByRadius, e, x, y, modal);
  // Leaves before (x, y) is moved; the next entry then bridges the gap from the old point.
  if (lines.empty()) return false;
  for (size_t k = 0; k < lines.size(); ++k) AddStageLine(cam, k == 0 ? lines[k] + suffix : lines[k]);
  jv::EntryEnd(e, x, y);
  return true;
}

void RecordContourEntry(const jv::tgContour& e, double toolR, NcStageOutput& out) {
  if (e.Kind == jv::kContourLine)
    out.Move(101, e.X1(), e.Y1(), e.X2(), e.Y2(), 0, toolR);
  else
    out.Move(e.Kind == jv::kContourClockwise ? 102 : 103, e.CX(), e.CY(), e.R(), e.StartAngle(), e.EndAngle(),
             toolR);
  double ex = 0, ey = 0;
  jv::EntryEnd(e, ex, ey);
  out.Move(100, ex, ey, toolR, 0, 0, 0);
}

bool IsValidApproachPoint(const jv::tgDrawBase& e, double x, double y) {
  switch (e.Type) {
    case jv::kLine:
      // The foot of the point must fall within the line, because SplitContourAtStart cuts the line
      // at that foot.
      return jv::ProjectsInsideSegment(e.R(0), e.R(1), e.R(2), e.R(3), x, y);
    case jv::kCircle:
      return std::fabs(jv::PointDistance(e.R(0), e.R(1), x, y) - e.R(2)) > kTolerance;
    case jv::kArc:
      // At the centre there is no direction to test; SplitContourAtStart then cuts the arc at its
      // middle.
      return jv::PointDistance(e.R(0), e.R(1), x, y) < kTolerance ||
             jv::AngleInArc(e.R(0), e.R(1), e.R(3), e.R(4), x, y);
    default:
      return false;
  }
}

void SplitContourAtStart(jv::ContourBuffer& b, double x, double y) {
  jv::tgContour& first = b[0];
  // The slot just past the last entry; the count is raised only after it is filled.
  jv::tgContour& copy = b[b.ContourCount];
  copy = first;
  ++b.ContourCount;
  if (first.Kind == jv::kContourLine) {
    double la = 0, lb = 0, lc = 0;
    jv::LineEquation(first.X1(), first.Y1(), first.X2(), first.Y2(), la, lb, lc);
    // The signed distance from the line; stepping back by it along (la, lb) gives the foot. For a
    // line from (0, 0) to (10, 0) and a point (4, 3) the cut is at (4, 0): the first entry keeps 4
    // to 10 and the copy at the end takes 0 to 4.
    const double d = la * x + lb * y + lc;
    const double fx = x - la * d, fy = y - lb * d;
    first.X1() = fx, first.Y1() = fy;
    copy.X2() = fx, copy.Y2() = fy;
    return;
  }
  double t = jv::PointDistance(first.CX(), first.CY(), x, y) < kTolerance
                 ? first.StartAngle() + std::fabs(first.EndAngle() - first.StartAngle()) / 2
                 : Direction(first.CX(), first.CY(), x, y);
  // Brings the direction into the range of an arc that starts below 0: on an arc from -30 to 30
  // degrees, 350 becomes -10.
  if (t > first.EndAngle()) t -= kTwoPi;
  // The first entry keeps what is travelled after the cut and the copy what comes before it, so
  // which angle moves depends on the direction of travel.
  if (first.Kind == jv::kContourClockwise) {  // travels from EndAngle down to StartAngle
    first.EndAngle() = t;
    copy.StartAngle() = t;
  } else {
    first.StartAngle() = t;
    copy.EndAngle() = t;
  }
}

bool CircleToolPath(double cx, double cy, double r, double px, double py, double offset, MillCircleValue& circle,
                    double& sx, double& sy) {
  const double d = jv::PointDistance(px, py, cx, cy);
  // With r 10 and offset 3, a point 15 from the centre gives 13 and one 4 from it gives 7.
  const double toolR = d >= r ? r + offset : r - offset;
  if (toolR <= 0) return false;
  circle = {cx, cy, toolR};
  // From the centre no direction leads to the wall, so S is put straight above it; this also
  // avoids dividing by a distance of 0.
  if (d < kTolerance) {
    sx = cx, sy = cy + toolR;
  } else {
    sx = cx + (px - cx) / d * toolR;
    sy = cy + (py - cy) / d * toolR;
  }
  return true;
}

bool WriteContourNc(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> contour,
                    double px, double py, double sx, double sy, bool fullCircle, NcStageOutput& out) {
  const CamParameters& par = page.Params;
  const NcWords w = NcWordsOf(page, cam);
  cam.StageName = ToolStageName("MILL-", cam.ToolDiameter);
  // Drawn from where the previous stage left the tool, so it has to come before ToolPosition is
  // set to P.
  out.Rapid(cam.ToolPosition.x, cam.ToolPosition.y, px, py);
  out.Move(100, px, py, cam.ToolDiameter / 2, 0, 0, 0);
  cam.ToolPosition = {px, py};
  AddMillingStageHead(page, cam, w, px, py);
  AddStageLine(cam, w.ZMove(par.R));
  ContourPassWriter passes(page, cam, out, {px, py}, {sx, sy});
  // Each pass goes one step deeper, the last one to the end Z exactly.
  double z = par.BZ;
  int further = 0;
  bool complete = true;
  for (bool first = true;; first = false) {
    // From BZ 0 to EZ -5 with Q 2 the passes run at -2, -4 and -5.
    z -= par.Q;
    if (z < par.EZ) z = par.EZ;
    passes.Pass(contour, fullCircle, z, first);
    // The tolerance spares another pass for a remainder too small to matter. A step Q of 0 may
    // never get here; the limit below then ends the loop after 101 passes.
    if (std::fabs(z - par.EZ) < kTolerance) break;
    if (++further > kMaxFurtherPasses) {
      complete = false;
      break;
    }
  }
  // Written after a stage cut short as well, so the tool is still raised and the stage closed.
  AddStageLine(cam, "G00" + w.Z(par.IZ));
  AddStageFoot(cam, page.ToolFooter);
  return complete;
}

// Adds only the lines of the pass to the last stage: no head, retract or foot, and ToolPosition is
// left alone, so the caller sees to those.
void WriteContourPass(const CamPageValues& page, CamState& cam, std::span<const jv::tgContour> contour,
                      CamPoint p, CamPoint s, double z, bool record, NcStageOutput& out) {
  ContourPassWriter(page, cam, out, {p.x, p.y}, {s.x, s.y}).Pass(contour, false, z, record);
}

}  // namespace jv
