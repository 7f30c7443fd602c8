#pragma once
// The NC view's interpreter: splits one program block into words and runs
// its G and M words against a small modal machine (position, motion mode,
// absolute or incremental input, drilling cycle). The understood subset is
// what the machining writers produce plus the usual set-up codes; anything
// else is passed over silently. Moves go to a sink as 3-D lines, so the
// interpreter runs without a window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace jv {

// Capacities of the block record; longer input is cut to them.
inline constexpr int kNcMaxWords = 32;
inline constexpr std::size_t kNcMaxNumberText = 82;
inline constexpr std::size_t kNcMaxLineLength = 255;

struct NcWord {
  std::int32_t Letter = '*';
  double Value = 0;  // as written, not scaled
};

// Presence bits of the axis words of a block.
enum NcWordFlag : std::uint32_t {
  kNcHasX = 1u << 16,
  kNcHasY = 1u << 17,
  kNcHasZ = 1u << 18,
  kNcHasI = 1u << 19,
  kNcHasJ = 1u << 20,
  kNcHasR = 1u << 21,
};

struct NcBlock {
  std::array<NcWord, kNcMaxWords> Words{};
  std::int32_t WordCount = 0;
  std::uint32_t Flags = 0;
  // The last such word of the block, in program units; 0 when not given.
  double X = 0, Y = 0, Z = 0, I = 0, J = 0, R = 0;
};

// Run states of the simulation; the interpreter sets the last three.
enum NcRunState : std::int32_t {
  kNcIdle = 0,
  kNcRunning = 1,
  kNcSingleStep = 2,
  kNcPauseRequested = 3,
  kNcStopM00 = 4,
  kNcStopM01 = 5,
  kNcProgramEnd = 6,
};

inline constexpr std::uint32_t kNcWhite = 0xFFFFFF;
inline constexpr std::uint32_t kNcYellow = 0xFFFF00;

struct NcMachineState {
  double X = 0, Y = 0, Z = 0;
  std::int32_t MotionMode = 0;  // 0 rapid, 1 feed, 2 clockwise, 3 counter-clockwise
  std::uint8_t Absolute = 1;    // 1 G90, 0 G91
  std::int32_t CycleMode = 0;   // 1 while a drilling cycle is active
  double InitialLevel = 0;      // Z of the last G43 or G92 (cycle holes start where the tool stands)
  double CycleBottom = 0;
  // The R height of the cycle: later blocks of the cycle drill down from it
  // too, as the drilling writer gives R only on the cycle's own line.
  double CycleRLevel = 0;
  // 1 after G98: cycle holes retract to the height the tool came from (or
  // the R height when that is lower); 0 after G99, as at the start: to R.
  std::uint8_t RetractToStart = 0;
  std::uint32_t FeedColor = kNcWhite;  // 0xRRGGBB
  std::uint32_t PenColor = kNcWhite;   // colour of the next move
};

// Why the last executed block drew nothing of its arc.
enum NcBlockFault : std::int32_t {
  kNcNoFault = 0,
  kNcRadiusTooShort,  // R shorter than half the chord
  kNcRadiiDiffer,     // I and J put the end off the circle
  kNcZeroRadius,      // I and J put the centre on the start or the end
};

enum NcLineStyle : std::int32_t { kNcSolid = 0, kNcDotted = 1, kNcDashDot = 2 };

// Receives the moves of the executed blocks.
class NcPathSink {
 public:
  virtual ~NcPathSink() = default;
  virtual void Line3D(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t style,
                      std::uint32_t color) = 0;
  // Told before the chords of an arc are drawn: its centre and turn, for a
  // sink that follows the path rather than drawing it.
  virtual void ArcCentre(double cx, double cy, bool clockwise) {}
};

// The text of an editor line as a block: cut to the record's line length,
// nothing for a line holding "%", and without the comment from the first "(".
std::optional<std::string> PrepareBlockText(std::string_view line);
// The same as a view into the line.
std::optional<std::string_view> PrepareBlockView(std::string_view line);

class NcInterpreter {
 public:
  NcBlock Block;
  NcMachineState State;
  // The CAM page's Z retract height, where G28/G30 and G92 take the tool.
  double RetractHeight = 0;
  NcPathSink* Sink = nullptr;
  // Set by ExecuteBlock: an arc block a control would refuse, which is not
  // drawn; the program goes on from the block's end point.
  NcBlockFault Fault = kNcNoFault;

  // Fills Block from a block text; returns the word count.
  std::int32_t ParseBlock(std::string_view text);
  // Runs Block; M00, M01, M02 and M30 set runState.
  void ExecuteBlock(std::int32_t& runState);
  // The machine part of a fresh drawing or run: the tool at (0, 0, retract
  // height), rapid and absolute, no cycle, white pen.
  void StartProgram();

  void SetPosition(double x, double y, double z);
  void RapidMove(double x, double y, double z);
  void FeedMove(double x, double y, double z);
  // Arcs in the plane of the current Z from the position to (ex, ey) around
  // (cx, cy); full circles from and back to the position.
  void ArcMoveCW(double ex, double ey, double cx, double cy);
  void ArcMoveCCW(double ex, double ey, double cx, double cy);
  void FullCircleCW(double cx, double cy);
  void FullCircleCCW(double cx, double cy);
  // The hole at (x, y) from the tool's height down to the R height and the
  // cycle bottom and back to the retract height, where the tool then stands.
  void DrawCycleHole(double x, double y, double rLevel);

 private:
  void Line(double x1, double y1, double z1, double x2, double y2, double z2, std::int32_t style, std::uint32_t color);
  void AxisTarget(double& x, double& y, double& z) const;
  void ArcMove(bool clockwise);
  // The centre of the R-form arc from the position to (ex, ey); false when
  // there is no such arc.
  bool RadiusCentre(double ex, double ey, bool clockwise, double& cx, double& cy) const;
  void Arc(double ex, double ey, double cx, double cy, bool clockwise);
  void Chords(double cx, double cy, double r, double from, double to, bool clockwise, double ex, double ey);
};

}  // namespace jv
