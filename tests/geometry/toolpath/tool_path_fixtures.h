// Small helpers for tool path tests: ownership and the kind sequence.
#pragma once

#include <memory>
#include <vector>

#include "geometry/toolpath/tool_path.h"

struct ToolPathFree {
  void operator()(ToolPath* p) const { FreeToolPath(p); }
};
using ToolPathOwner = std::unique_ptr<ToolPath, ToolPathFree>;

inline std::vector<int> Kinds(const ToolPath* path) {
  std::vector<int> out;
  for (void* item : PtrItems(path->items)) out.push_back(static_cast<ToolPathItem*>(item)->kind);
  return out;
}

inline const ToolPathItem* ItemAt(const ToolPath* path, int index) {
  PtrNode* n = GetFirstPtrNode(path->items);
  while (n && index-- > 0) n = n->next;
  return n ? static_cast<const ToolPathItem*>(n->item) : nullptr;
}
