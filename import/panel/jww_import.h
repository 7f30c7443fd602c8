#pragma once
// Turns a read JWW drawing into panel records: lines, then circles, arcs
// and ellipses, then points, texts, solids and dimensions, then the copies
// of the block references, each definition scaled, turned and moved as its
// reference places it, nested ones within it.
#include "import/panel/jww_reader.h"
#include "import/panel/panel_store.h"

// References nested deeper than this are taken for damage.
inline constexpr int kMaxJwwBlockNesting = 256;
// References one import meets at most, the drawing's own included: room
// for a drawing whose references each give a copy or more to spend the
// copies' budget first.
inline constexpr long kMaxJwwReferencesMet = 2 * jv::CopyBudget::kBound.elements;

struct JwwImported {
  bool copiesCut = false;  // the copies' budget was spent
};

// A reference that names no definition, one inside its own definition,
// nested past the bound or placed by values no drawing has is counted in
// the panel's LeftOut as "BLOCK". Every entry of a definition copied is
// taken from the panel's budget of copies (a small file could nest its
// blocks into billions of copies); once it is spent, or more references
// than kMaxJwwReferencesMet were met, no more are made, and the panel's
// Copies name the definition placed in the drawing whose copies were cut.
JwwImported ImportJww(TPanelStore& panel, const TJwwDrawing& drawing);
