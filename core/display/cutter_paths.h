#pragma once
// The recorded tool moves of the machining stages on the drawing window:
// each move as its kind draws it, whole stages plain or highlighted, the
// swept outline of the tool between two points, and the outline's rubber
// band of the mouse mill.
#include "core/machining/cam_state.h"
#include "core/display/draw_context.h"

#include <span>
#include <vector>

namespace jv {

// Kinds of recorded moves.
enum CutterMoveKind : int {
  kMoveRapid = 0,        // x1, y1, x2, y2: dashed arrowed line
  kMoveFeed = 1,         // x1, y1, x2, y2: arrowed line
  kMoveArcCw = 2,        // cx, cy, r, a1, a2: travelled from a2 to a1
  kMoveArcCcw = 3,       // cx, cy, r, a1, a2: travelled from a1 to a2
  kMoveCircle = 20,      // cx, cy, r: a full-circle cut
  kMoveToolAt = 100,     // cx, cy, tool radius: the tool standing at a point
  kMoveToolFeed = 101,   // as 1, tool radius in the sixth value
  kMoveToolArcCw = 102,  // as 2, tool radius in the sixth value
  kMoveToolArcCcw = 103, // as 3, tool radius in the sixth value
  kMoveOutlineDashed = 1000,  // x1, y1, x2, y2, tool radius: swept outline
  kMoveOutline = 1001,
};

// How recorded paths are drawn: the arrowheads' size and whether the tool
// is shown all along its moves or only where each move ends.
struct CutterPathStyle {
  double HeadLength = 0;    // tip to base
  double HeadHalfBase = 0;  // base centre to either corner
  bool FinePath = false;
};

// Centres of the tool circles a move of kind 101 to 103 is drawn with, in
// the order they are drawn; none for other kinds or without a tool radius.
// Along the move there is one circle per step of about the tool radius, and
// at least the two ends and the middle.
std::vector<DPoint> ToolCircleCentres(const tgClData& move, bool finePath);

// One move as its kind draws it, in the colour index given, width 1. Kinds
// not listed above draw nothing.
void DrawCutterMove(DrawContext& dc, const tgClData& move, int color, const CutterPathStyle& style);

// All moves of a stage in their order, each in its own colour or all in the
// highlight colour.
void DrawStagePath(DrawContext& dc, const tgCamStge& stage, bool highlight, const CutterPathStyle& style);

// The paths of the listed stages (the stage grid's column 0, top to bottom),
// the one numbered `highlighted` in the highlight colour. Draws over what is
// shown; numbers that name no stage are passed over.
void DrawAllStagePaths(DrawContext& dc, const CamState& cam, std::span<const int> listedStages, int highlighted,
                       const CutterPathStyle& style);

// Appends the move to the last stage and draws it. False, drawing nothing,
// when there is no stage to take it.
bool RecordCutterMove(DrawContext& dc, CamState& cam, const tgClData& move, const CutterPathStyle& style);

// The tool of radius r swept from the first point to the second, in the
// current pen: the arrowed centre line, the tool at both points and the two
// side lines. Nothing when the points are not 0.00005 apart.
void DrawToolOutline(DrawContext& dc, double x1, double y1, double x2, double y2, double r,
                     const CutterPathStyle& style);

// The outline's rubber band: where it starts and the cursor point it was
// last drawn to.
struct ToolOutlineBand {
  DPoint Anchor, Last;
};

// Preview flags 1 (start at the point), 4 (remove the last outline) and 8
// (draw to the point), drawn in not-XOR so that drawing again removes it.
void ToolOutlinePreview(DrawContext& dc, ToolOutlineBand& band, double x, double y, int flags, double radius,
                        const CutterPathStyle& style);

}  // namespace jv
