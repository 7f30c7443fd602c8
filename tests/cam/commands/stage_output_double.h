#pragma once
// The writers' drawing caught as a list of recorded moves, and the CAM page
// the writer tests share.
#include <string>
#include <vector>

#include "cam/cam_page_values.h"
#include "cam/commands/contour_milling.h"

namespace stage_test {

using Lines = std::vector<std::string>;

struct RecordedMove {
  int kind;
  double d[6];
};

class RecordedOutput : public jv::NcStageOutput {
 public:
  std::vector<RecordedMove> moves;
  int rapids = 0;
  void Move(int kind, double d1, double d2, double d3, double d4, double d5, double d6) override {
    moves.push_back({kind, {d1, d2, d3, d4, d5, d6}});
  }
  void Rapid(double, double, double, double) override { ++rapids; }
  std::vector<int> Kinds() const {
    std::vector<int> k;
    for (const auto& m : moves) k.push_back(m.kind);
    return k;
  }
};

// Tool 4 (radius 2), speed 1000, Z feed 50, XY feed 200, retract 10,
// approach height 2, passes of 2 from 0 to -3; three decimals, R words.
inline jv::CamPageValues Page() {
  jv::CamPageValues page;
  page.Params.Diameter = 4, page.Params.S = 1000, page.Params.ZF = 50, page.Params.F = 200;
  page.Params.IZ = 10, page.Params.R = 2, page.Params.BZ = 0, page.Params.Q = 2, page.Params.EZ = -3;
  page.FloatPoint = 3;
  page.ArcsByRadius = true;
  page.ToolHeader = {"M01"};
  page.ToolFooter = {"M05"};
  return page;
}

inline jorvak::tgContour LineEntry(double x1, double y1, double x2, double y2) {
  jorvak::tgContour e;
  e.Kind = jorvak::kContourLine;
  e.X1() = x1, e.Y1() = y1, e.X2() = x2, e.Y2() = y2;
  return e;
}

}  // namespace stage_test
