// The walk record handed with every entity of a layout walk, the box test
// of a clipped walk, and what a consumer derives from the record and the
// entity: colour, layer, line style, scale and rotation, arc painting.
#pragma once

#include <cstdint>

#include "import/dwg/model/cad_colors.h"
#include "import/dwg/model/geometry.h"

namespace jv::dwg {

class TcdDXFArc;
class TcdDXFEntity;
class TcdDXFInsert;
class TcdDXFLayer;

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

// The colour to draw with: by layer and by block are resolved through the
// layer and the chain of inserts; clNone when nothing decides.
int32_t EntColor(TcdDXFEntity* Entity, TcdDXFInsert* Insert);
// Entities on layer "0" or without a layer take the layer of the insert.
TcdDXFLayer* EntLayer(TcdDXFEntity* Entity, TcdDXFInsert* Insert);
// 0 continuous, 1 dashed, 2 dotted, 3 dash-dot.
uint8_t EntStyle(TcdDXFEntity* Entity);
// Fills XScale, YScale (negative X for a mirroring matrix) and Angle from
// the matrix, unless a scale is already there.
void DoScale2D(TcdCADIterate& Params);
void TextParms(TcdCADIterate& Params);

// What the painting of an arc needs, in output coordinates; angles in
// radians in [0, 2*pi).
struct TcdArcParams {
  TFRect Box = BadRect();
  TFPoint Center, EndPoint, StartPoint;
  double StartAngle = 0, EndAngle = 0;
  double HalfWidth = 0, HalfHeight = 0;
  uint8_t Valid = 0;
};
TcdArcParams EntArc(TcdDXFArc* Arc, const TcdCADIterate& Params);

}  // namespace jv::dwg
