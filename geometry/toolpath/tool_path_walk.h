// Stepping through a tool path item by item, and through a contour pass
// edge by edge, as the NC writer consumes it.
#pragma once

#include <cstdint>

#include "geometry/toolpath/tool_path.h"

inline constexpr std::uint8_t kToolPathWalkNotStarted = 20;

struct ToolPathWalk {
  PtrNode* item;  // null before the first step
  PtrNode* edge;  // the current edge of a contour pass, else null
  std::uint8_t kind;  // step code: the item's kind, or 10/11/12 for a pass edge
  // The item's payload alternative, or the current edge's Curve in a pass.
  void* payload;
  std::int32_t sense;  // the current edge's sense; -1 before the first step
};

ToolPathWalk* NewToolPathWalk();  // null when memory is exhausted
void FreeToolPathWalk(ToolPathWalk* walk);
// -4 for a path without items, else resets the walk and gives 1.
int BeginToolPathWalk(const ToolPath* path, ToolPathWalk* walk);
// 3 when a step was made, 1 when the walk is finished.
int NextToolPathStep(const ToolPath* path, ToolPathWalk* walk);
