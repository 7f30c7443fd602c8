#pragma once
// What the pocket commands share on the drawing window: the pick of a
// circle or of a contour element, and the stage written from the start
// point and listed, or dropped.
#include <functional>
#include <string>

class TDrawForm;

namespace jv {

// Lines, circles and arcs.
inline constexpr int kPickLinesCirclesArcs = 0x0E;

enum class PocketPick {
  Refused,    // not a line, circle or arc (beeped), or the chain did not start
  Circle,     // appended to the work buffer and drawn as collected
  Full,       // a circle with no room left in the work buffer
  Chaining,   // the contour choice runs with the command at the choice step
};

// Who the chain is for: a pocket's outline (asks at every branch), the
// outline of a pocket with islands, or one of its islands. The last two
// ask where the ways from a branch differ (BranchChoice::AskBetweenWays):
// only the user knows whether a line inside a figure is one of its edges.
enum class PocketContourRole { Outline, IslandsOutline, Island };

// A picked circle goes to the work buffer as it is; a line or arc starts
// the chaining from the current point.
PocketPick PickPocketContour(TDrawForm& form, int event, int choiceStep,
                             PocketContourRole role = PocketContourRole::Outline);

// The CAM values the pocket writers read, taken from the page when the
// start point is given.
void TakePocketValues();

// A new stage written by `write`, listed with the caption and the tool's
// position as its start and P as its end, or dropped when nothing was
// written.
void AddPocketStage(TDrawForm& form, double px, double py, const std::function<bool()>& write,
                    const std::string& caption);

}  // namespace jv
