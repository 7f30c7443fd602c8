#pragma once
// The writers' drawing caught as a list of recorded moves, and the CAM page
// the writer tests share.
#include <cctype>
#include <string>
#include <vector>

#include "core/machining/cam_page_values.h"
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

// The G02 and G03 lines whose X and Y words are those of the position
// before them, which a control cuts as full circles. Full circles written
// as such carry no X or Y.
inline Lines ArcsEndingWhereTheyStart(const Lines& lines) {
  Lines found;
  std::string x, y, motion;
  for (const std::string& l : lines) {
    if (l.empty() || l[0] == '(') continue;
    std::string nx = x, ny = y;
    bool moves = false;
    for (size_t i = 0; i < l.size();) {
      const char letter = l[i];
      size_t j = i + 1;
      while (j < l.size() && (std::isdigit(static_cast<unsigned char>(l[j])) || l[j] == '.' || l[j] == '-')) ++j;
      const std::string value = l.substr(i + 1, j - i - 1);
      if (letter == 'G' && value.size() == 2 && value[0] == '0' && value[1] <= '3') motion = value;
      if (letter == 'X') nx = value, moves = true;
      if (letter == 'Y') ny = value, moves = true;
      i = j;
    }
    if (moves && (motion == "02" || motion == "03") && nx == x && ny == y) found.push_back(l);
    x = nx, y = ny;
  }
  return found;
}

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

inline jv::tgContour LineEntry(double x1, double y1, double x2, double y2) {
  jv::tgContour e;
  e.Kind = jv::kContourLine;
  e.X1() = x1, e.Y1() = y1, e.X2() = x2, e.Y2() = y2;
  return e;
}

}  // namespace stage_test
