#pragma once
// Turns a read JWW drawing into panel records: lines, then circles, arcs
// and ellipses, then points, texts, solids and dimensions, then the copies
// of the block references, each definition scaled, turned and moved as its
// reference places it, nested ones within it.
#include "import/panel/jww_reader.h"
#include "import/panel/panel_store.h"

// Block copies past this bound are left out (a small file could nest its
// blocks into billions of copies). Every entry of a definition copied
// counts, nested references included.
inline constexpr long kMaxJwwBlockCopies = 1'000'000;
// References nested deeper than this are taken for damage.
inline constexpr int kMaxJwwBlockNesting = 256;

struct JwwImported {
  bool copiesCut = false;  // the bound on block copies was reached
};

// A reference that names no definition, one inside its own definition,
// nested past the bound or placed by values no drawing has is counted in
// the panel's LeftOut as "BLOCK".
JwwImported ImportJww(TPanelStore& panel, const TJwwDrawing& drawing);
