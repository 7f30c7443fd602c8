#pragma once
// Geometry routines the panel's readers share.

// Direction of the vector (dx, dy), counter-clockwise from +X in [0, 2π).
// A vector within 5e-5 of an axis direction takes that axis's angle
// exactly, so one just below +X gives 0, not nearly 2π.
double PanelDirectionAngle(double dx, double dy);

// An arc runs counter-clockwise from start to end: a start past the end
// is taken one turn back.
void PanelNormalizeArc(double& start, double end);
