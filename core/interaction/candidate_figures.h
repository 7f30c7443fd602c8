#pragma once
// The solutions a command offers while the user chooses one: up to eight
// lines, circles or arcs in not-XOR, so drawing the set again removes it.
#include "core/display/draw_context.h"

#include <array>

namespace jv {

struct Candidate {
  int Kind = 0;  // 1 line (x1, y1, x2, y2), 2 circle (cx, cy, r), 3 arc (cx, cy, r, start, end)
  double R1 = 0, R2 = 0, R3 = 0, R4 = 0, R5 = 0;
};

struct CandidateList {
  static constexpr int kCapacity = 8;
  std::array<Candidate, kCapacity> Items{};
  int Count = 0;

  // A ninth and later candidate is dropped without notice.
  void AddCandidate(int kind, double r1, double r2, double r3, double r4, double r5);
  // Empties the list and leaves the pen in copy mode; shown candidates must
  // be removed with DrawCandidates first.
  void ClearCandidates(DrawContext& dc);
  // Draws every candidate once in not-XOR; calling it again removes them.
  void DrawCandidates(DrawContext& dc) const;
};

}  // namespace jv
