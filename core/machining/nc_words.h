#pragma once
// The words every G-code writer builds its lines from: numbers by the CAM
// page's decimals setting, X and Y relative to the machining origin, whole
// feeds and speeds, the approach move and the signed arc radius; and the
// frame every machining stage's lines sit in.
#include <string>
#include <vector>

#include "core/machining/cam_page_values.h"
#include "core/machining/cam_state.h"

namespace jv {

// The decimals the CAM page offers for NC numbers.
inline constexpr int kNcMinDecimals = 0;
inline constexpr int kNcMaxDecimals = 3;

// What a word of the programs written here holds: six digits before the
// point (999999.999 at three decimals), as the larger controls take, and
// far within what the NC view reads of a number, so that every reader
// takes a word for the same number. Feeds and speeds are whole numbers of
// six digits at most.
inline constexpr int kNcWholeDigits = 6;
inline constexpr double kNcWordMax = 999999.999;
inline constexpr int kNcWholeMax = 999999;

// While one lives, the numbers the formatters below were given past what a
// word holds (or not numbers at all) are noted in it; they are written cut
// to the limit, so the stage they belong to must be refused. The stage
// runners hold one around each writer. Watches nest: the innermost notes.
class NcWordWatch {
 public:
  NcWordWatch();
  ~NcWordWatch();
  NcWordWatch(const NcWordWatch&) = delete;
  NcWordWatch& operator=(const NcWordWatch&) = delete;

  bool Passed() const { return passed_; }
  // The first number past a word's room.
  double First() const { return first_; }
  void Note(double value);

 private:
  NcWordWatch* outer_;
  bool passed_ = false;
  double first_ = 0;
};

// The value with 0, 1, 2, 4 or (any other setting) 3 decimals, trailing
// zeros cut but one kept after the point: 1.5, 2.0, 12.345; "2." at 0
// decimals.
std::string FormatNumber(double value, int floatPoint);

// prefix + n with at least two digits: F05, F100, M03S1000.
std::string FormatIntWord(const std::string& prefix, int n);

// A feed or speed as its word takes it: cut toward zero; one past a word's
// room (or not a number) is noted and given as the limit.
int NcWhole(double value);

// The R word's value: negative when the arc as travelled spans more than a
// half circle.
double SignedArcRadius(double r, double startAngle, double endAngle);

// The settings one stage is written with.
struct NcWords {
  int FloatPoint = 3;
  double OriginX = 0, OriginY = 0;
  double ApproachFeed = 0;  // 0: rapid approach

  std::string Number(double v) const { return FormatNumber(v, FloatPoint); }
  std::string X(double x) const { return "X" + Number(x - OriginX); }
  std::string Y(double y) const { return "Y" + Number(y - OriginY); }
  std::string Z(double z) const { return "Z" + Number(z); }
  std::string I(double i) const { return "I" + Number(i); }
  std::string J(double j) const { return "J" + Number(j); }
  std::string R(double r) const { return "R" + Number(r); }
  // The move down to a height: G01 with the whole approach feed, or G00.
  std::string ZMove(double z) const;
};

NcWords NcWordsOf(const CamPageValues& page, const CamState& cam);

// "(" + name + ")" and the tool header lines; the tool footer lines and the
// empty line that close every stage.
void AddStageHead(CamState& cam, const std::string& stageName, const std::vector<std::string>& toolHeader);
void AddStageFoot(CamState& cam, const std::vector<std::string>& toolFooter);

}  // namespace jv
