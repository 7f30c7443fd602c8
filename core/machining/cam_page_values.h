#pragma once
// What the machining commands and their writers read of the CAM page: the
// parameter edits, the number and arc settings, the coolant and direction
// buttons and the tool memos. The main window fills it when asked; tests
// build it by hand.
#include <string>
#include <vector>

namespace jv {

// The values of the parameter edits, as the user typed them.
struct CamParameters {
  double Diameter = 0, S = 0, AZF = 0, ZF = 0, F = 0, IZ = 0, R = 0, BZ = 0, Q = 0, EZ = 0, XY = 0, FA = 0;
};

// How a contour is entered (the three approach buttons).
enum class ApproachKind { LineIn, ArcIn, ArcInOut };

struct CamPageValues {
  CamParameters Params;
  int FloatPoint = 3;         // decimals of NC numbers
  bool ArcsByRadius = true;   // R words instead of I and J
  int CoolantTag = 0;         // 0 none, 7 or 8
  std::string CoolantCaption; // "M07" or "M08"
  ApproachKind Approach = ApproachKind::LineIn;
  bool ToLeftDown = true;
  std::vector<std::string> ToolHeader, ToolFooter;  // CP932
};

}  // namespace jv
