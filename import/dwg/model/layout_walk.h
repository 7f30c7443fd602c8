// The walk record handed with every entity of a layout walk, and the box
// test of a clipped walk.
#pragma once

#include <cstdint>

#include "import/dwg/model/cad_colors.h"
#include "import/dwg/model/geometry.h"

namespace jv::dwg {

class TcdDXFInsert;

struct TcdCADIterate {
  TFMatrix4x3 Matrix = IdentityMat();  // entity coordinates to output coordinates
  TcdDXFInsert* Insert = nullptr;      // innermost insert being expanded
  int32_t Color = clByLayer;           // that insert's own colour
  float XScale = 0;                    // 0: not computed yet
  float YScale = 0;
  float Angle = 0;  // degrees
  int32_t Rotated = 0;
};

// -1: Box (taken through M) and Clip do not overlap, or one is invalid;
// 1: the box lies inside Clip; 0: it overlaps. Only X and Y count.
int FRectClipState(const TFRect& Box, const TFRect& Clip, const TFMatrix4x3& M);

}  // namespace jv::dwg
