#include "cam/commands/pocket_path_writer.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/display/cutter_paths.h"
#include "cam/nc_arc_words.h"
#include "core/machining/nc_words.h"
#include "core/machining/stage_list.h"
#include "geometry/base/curve_query.h"
#include "geometry/contours/edge_query.h"

namespace jv {
namespace {

// Sweeps beyond this are whole circles.
constexpr double kFullCircle = 2 * std::numbers::pi - 1e-9;

class PocketLevelWriter {
 public:
  PocketLevelWriter(const CamPageValues& page, CamState& cam, CamPoint p, double z, bool firstLevel,
                    NcStageOutput& out)
      : page_(page), cam_(&cam), out_(&out), w_(NcWordsOf(page, cam)),
        tolerance_(PocketMoveTolerance(page.FloatPoint)), toolR_(cam.ToolDiameter / 2),
        xyFeed_(NcWhole(page.Params.F)), zFeed_(FormatIntWord("F", NcWhole(page.Params.ZF))), z_(z),
        record_(firstLevel), cur_(p) {}

  // Writes nothing: collects the cutting moves as they would be written.
  PocketLevelWriter(const CamPageValues& page, const CamState& cam, CamPoint p, std::vector<PocketCut>& cuts)
      : page_(page), w_(NcWordsOf(page, cam)), tolerance_(PocketMoveTolerance(page.FloatPoint)),
        toolR_(cam.ToolDiameter / 2), xyFeed_(0), z_(0), record_(false), cur_(p), cuts_(&cuts) {}

  void Item(const ToolPathItem& item) {
    switch (item.kind) {
      case kToolPathPlunge: {
        const auto* at = std::get_if<ToolPathPoint>(&item.payload);
        if (!at || !at->valid) return;
        cur_ = {at->point.x, at->point.y};
        Plunge();
        return;
      }
      case kToolPathRetract: {
        const auto* at = std::get_if<ToolPathPoint>(&item.payload);
        if (!at || !at->valid) return;
        Line("G00" + w_.Z(page_.Params.IZ));
        cur_ = {at->point.x, at->point.y};
        motion_ = 0;
        return;
      }
      case kToolPathFeedLink: {
        const auto* link = std::get_if<ToolPathSegment>(&item.payload);
        if (!link || !Beyond(link->to.x, link->to.y)) return;
        Line(Motion(1) + w_.X(link->to.x) + w_.Y(link->to.y) + Feed());
        Cut({cur_, {link->to.x, link->to.y}});
        cur_ = {link->to.x, link->to.y};
        if (record_) out_->Move(kMoveFeed, link->from.x, link->from.y, link->to.x, link->to.y, 0, 0);
        return;
      }
      case kToolPathRapid: {
        const auto* link = std::get_if<ToolPathSegment>(&item.payload);
        if (!link || !link->fromValid || !link->toValid) return;
        // Modal rapid: the retract before it wrote G00.
        Line(w_.X(link->to.x) + w_.Y(link->to.y));
        if (record_) out_->Move(kMoveRapid, link->from.x, link->from.y, link->to.x, link->to.y, 0, 0);
        cur_ = {link->to.x, link->to.y};
        Plunge();
        return;
      }
      case kToolPathContourPass: {
        const auto* pass = std::get_if<Contour*>(&item.payload);
        if (!pass || !*pass) return;
        for (void* e : PtrItems((*pass)->edges)) PassEdge(*static_cast<const Edge*>(e));
        return;
      }
      default:
        return;  // a re-plunge is written with the rapid link before it
    }
  }

  // Back above the stage's start at the height the last retract left.
  void Return(CamPoint p) {
    Line("G00" + w_.X(p.x) + w_.Y(p.y));
    if (out_) out_->Move(kMoveRapid, cur_.x, cur_.y, p.x, p.y, 0, 0);
  }

 private:
  void Line(const std::string& text) {
    if (cam_) AddStageLine(*cam_, text);
  }
  void Cut(const PocketCut& cut) {
    if (cuts_) cuts_->push_back(cut);
  }

  void Plunge() {
    Cut({cur_, cur_});
    Line(w_.ZMove(page_.Params.R));
    Line("G01" + w_.Z(z_) + zFeed_);
    feedPending_ = true;
    motion_ = 1;
  }

  // The motion code when it is not the modal one, which it becomes.
  std::string Motion(int code) {
    if (motion_ == code) return {};
    motion_ = code;
    return MotionCodeText(code);
  }

  // The XY feed on the first feed move after a plunge only.
  std::string Feed() {
    if (!feedPending_) return {};
    feedPending_ = false;
    return "F" + std::to_string(xyFeed_);
  }

  bool Beyond(double x, double y) const { return std::hypot(x - cur_.x, y - cur_.y) > tolerance_; }

  // How far the tool turns about c from where it stands to (x, y), the way
  // of the G code, 0 to 2 pi.
  double TurnFromTool(Point2 c, double x, double y, int code) const {
    const double turn = std::atan2(y - c.y, x - c.x) - std::atan2(cur_.y - c.y, cur_.x - c.x);
    const double t = std::fmod(code == 3 ? turn : -turn, 2 * std::numbers::pi);
    return t < 0 ? t + 2 * std::numbers::pi : t;
  }

  void PassEdge(const Edge& edge) {
    Point2 s{}, e{};
    GetEdgeStartPoint(&edge, &s);
    if (edge.curve && edge.curve->kind == kCurveLine) {
      GetEdgeEndPoint(&edge, &e);
      if (!Beyond(e.x, e.y)) return;
      Line(Motion(1) + w_.X(e.x) + w_.Y(e.y) + Feed());
      Cut({cur_, {e.x, e.y}});
      cur_ = {e.x, e.y};
      if (record_) out_->Move(kMoveToolFeed, s.x, s.y, e.x, e.y, 0, toolR_);
      return;
    }
    Point2 c{};
    double r = 0, a = 0, sweep = 0;
    int direction = 0;
    if (!edge.curve || !GetArcInfo(edge.curve, &c, &r, &a, &sweep, &direction)) return;
    // The angles where the tool enters and leaves the arc, and which way
    // it turns there.
    const bool forward = edge.sense == 1, ccw = direction == 1;
    const double signedSweep = ccw ? sweep : -sweep;
    const double from = forward ? a : a + signedSweep, to = forward ? a + signedSweep : a;
    const int code = forward == ccw ? 3 : 2;
    // A whole circle ends where it starts: cut it as two halves so that it
    // is not left out as too short.
    if (sweep > kFullCircle) {
      const double half = (to - from) / 2;
      ArcPiece(c, r, from, from + half, sweep / 2, code);
      ArcPiece(c, r, from + half, to, sweep / 2, code);
      return;
    }
    ArcPiece(c, r, from, to, sweep, code);
  }

  // The arc about c from angle `from` to angle `to` as travelled, `sweep`
  // apart (given, not recomputed, so that a half circle stays one exactly).
  void ArcPiece(Point2 c, double r, double from, double to, double sweep, int code) {
    const double ex = c.x + r * std::cos(to), ey = c.y + r * std::sin(to);
    // An arc that stays within the resolution is left out; one that ends
    // there but goes round first is not. ArcBlocks leaves out an arc whose
    // ends are written alike when all of it lies within their rounding
    // (a control would cut it as a full circle) and splits it otherwise.
    if (!Beyond(ex, ey) && (sweep <= std::numbers::pi || 2 * r <= tolerance_)) return;
    // Pieces shorter than the resolution left out before it leave the tool
    // a little off the arc's start. Where that puts the arc's end behind
    // the tool on its circle, the arc from the tool on would be taken for
    // nearly a whole turn: an arc of at most a half turn is then left out.
    if (sweep <= std::numbers::pi && TurnFromTool(c, ex, ey, code) > std::numbers::pi + sweep / 2) return;
    const std::vector<NcArcBlock> blocks =
        ArcBlocks(w_, page_.ArcsByRadius, code == 2, cur_.x, cur_.y, ex, ey, c.x, c.y, SignedArcRadius(r, 0, sweep));
    if (blocks.empty()) return;
    for (const NcArcBlock& arc : blocks) {
      Line(Motion(arc.Code) + arc.Words + Feed());
      Cut(RunOf(arc));
    }
    cur_ = {ex, ey};
    // Recorded by its counter-clockwise angle pair.
    const double a1 = code == 3 ? from : to, a2 = code == 3 ? to : from;
    if (record_) out_->Move(code == 3 ? kMoveToolArcCcw : kMoveToolArcCw, c.x, c.y, r, a1, a2, toolR_);
  }

  // The move a control runs for the block, in drawing coordinates.
  PocketCut RunOf(const NcArcBlock& b) const {
    const double x = w_.OriginX, y = w_.OriginY;
    PocketCut cut{{b.Sx + x, b.Sy + y}, {b.Ex + x, b.Ey + y}};
    if (b.Code == 1) return cut;
    cut.centre = {b.Cx + x, b.Cy + y};
    cut.turn = b.Turn < 0 ? -1 : 1;
    cut.sweep = std::fabs(b.Turn);
    return cut;
  }

  const CamPageValues& page_;
  CamState* cam_ = nullptr;
  NcStageOutput* out_ = nullptr;
  const NcWords w_;
  const double tolerance_;
  const double toolR_;
  const int xyFeed_;
  const std::string zFeed_;
  const double z_;
  const bool record_;
  CamPoint cur_;
  int motion_ = -1;
  bool feedPending_ = true;  // until the first plunge
  std::vector<PocketCut>* cuts_ = nullptr;
};

}  // namespace

double PocketMoveTolerance(int floatPoint) {
  switch (floatPoint) {
    case 2: return 0.01;
    case 4: return 0.0001;
    default: return 0.001;
  }
}

void WritePocketPath(const CamPageValues& page, CamState& cam, const ToolPath& path, CamPoint p, double z,
                     bool firstLevel, NcStageOutput& out) {
  PocketLevelWriter writer(page, cam, p, z, firstLevel, out);
  for (void* item : PtrItems(path.items)) writer.Item(*static_cast<const ToolPathItem*>(item));
  writer.Return(p);
}

std::vector<PocketCut> PocketPathCuts(const CamPageValues& page, const CamState& cam, const ToolPath& path,
                                      CamPoint p) {
  std::vector<PocketCut> cuts;
  PocketLevelWriter writer(page, cam, p, cuts);
  for (void* item : PtrItems(path.items)) writer.Item(*static_cast<const ToolPathItem*>(item));
  return cuts;
}

}  // namespace jv
