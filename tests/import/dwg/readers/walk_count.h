#pragma once
// The entities a drawing's walk of its current layout meets, inserts
// expanded.

#include "import/dwg/model/converter.h"

namespace jv::dwg {

inline int WalkCount(TcdDXFConverter& Conv) {
  int count = 0;
  TcdCADIterate params;
  Conv.ExpandInserts = 1;
  Conv.Iterate([](void* d, TcdDXFEntity*) { ++*static_cast<int*>(d); }, &count, params);
  return count;
}

}  // namespace jv::dwg
