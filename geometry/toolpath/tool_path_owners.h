#pragma once
// Owners of a tool path and of its options, freed when they go out of scope.
#include <memory>

#include "geometry/toolpath/tool_path.h"
#include "geometry/toolpath/tool_path_options.h"

struct ToolPathFree {
  void operator()(ToolPath* p) const { FreeToolPath(p); }
};
using ToolPathOwner = std::unique_ptr<ToolPath, ToolPathFree>;

struct ToolPathOptionsFree {
  void operator()(ToolPathOptions* o) const { FreeToolPathOptions(o); }
};
using ToolPathOptionsOwner = std::unique_ptr<ToolPathOptions, ToolPathOptionsFree>;
