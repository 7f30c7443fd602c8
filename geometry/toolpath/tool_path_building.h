// The linking steps every pocket routine shares: entering a contour pass,
// closing a path and joining two paths.
#pragma once

#include "geometry/toolpath/tool_path.h"

// Contour flag set once a pass has been emitted for it.
inline constexpr std::uint32_t kContourUsedInPass = 4;

// Appends the contour as a pass (the path takes it over), entering at the
// location when one is given, with the moves that bring the tool there.
// 0 when the contour cannot be started at the location, else 1.
int AppendContourPass(Contour* contour, const Point2* entryPoint,
                      const ContourLocation* entryLocation, ToolPath* path);
// Ends the path with a retract and an open rapid (once).
int FinishToolPath(ToolPath* path);
// Moves every item of other to the end of path, linked by retract, rapid
// and plunge unless other starts where path ends.
int JoinToolPaths(ToolPath* path, ToolPath* other);
