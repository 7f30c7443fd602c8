#pragma once
// The machining state the machining commands share for the whole run: the
// stages of the NC program being built, the hole list, the machining origin,
// the tool position and the automatic-hole area. Plain data; the drawing
// window's display reads it, the machining commands and the CAM page fill it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace jv {

// One recorded tool move of a stage, replayed on the drawing. The meaning of
// the six reals depends on the kind (rapid and feed lines, arcs, circles,
// tool outlines).
struct tgClData {
  std::int16_t Kind = 0;
  std::int16_t Color = 12;
  std::array<double, 6> D{};
};

// One machining operation: its cutter-location moves, its NC lines, where
// the tool enters it and where the tool stands when it is done.
struct tgCamStge {
  std::vector<tgClData> Moves;
  std::vector<std::string> Lines;  // CP932
  double StartX = 0, StartY = 0;
  double EndX = 0, EndY = 0;
};

// A hole of a drilling command or a point of the mouse-mill path; the flag
// marks a rapid leg of the mouse-mill path.
struct tgHole {
  std::uint8_t Flag = 0;
  double x = 0, y = 0;
};

struct CamPoint {
  double x = 0, y = 0;
};

// The automatic-hole command collects holes inside this area; far outside
// any drawing until the user sets it.
inline constexpr double kOpenHoleArea = 100000;
struct HoleArea {
  double XMin = -kOpenHoleArea, XMax = kOpenHoleArea;
  double YMin = -kOpenHoleArea, YMax = kOpenHoleArea;
};

// The picked circle of the closed-contour command, with the radius the tool
// centre runs on.
struct MillCircleValue {
  double x = 0, y = 0, r = 0;
};

struct CamState {
  std::vector<tgCamStge> Stages;  // a stage is known by its index here
  std::vector<tgHole> Holes;
  CamPoint MachiningOrigin;
  CamPoint ToolPosition;
  HoleArea AutoHoleArea;
  // Copied from the CAM page when the user confirms the parameters, so that
  // a command's later steps and its writer see the confirmed values.
  double ToolDiameter = 0;
  bool ToLeft = true;  // the tool runs on the left of the machined contour
  double StartZ = 0, EndZ = 0;
  MillCircleValue MillCircle;
  std::string StageName;  // CP932; the stage's first line is "(" + StageName + ")"
};

// The one machining state of the program.
CamState& Cam();

// Empties the stage list and opens the automatic-hole area again (the stage
// grid is the main window's and is emptied by its owner).
void InitMachining(CamState& cam);

}  // namespace jv
