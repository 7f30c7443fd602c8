#pragma once
// What the chamfer and fillet commands keep for the whole run.

namespace jv {

// The last accepted chamfer distance and fillet radius, offered as the
// repeat value when the commands ask again.
struct ChamferFilletValues {
  double chamferDistance = 10;
  double filletRadius = 10;
};
ChamferFilletValues& BlendValues();

}  // namespace jv
