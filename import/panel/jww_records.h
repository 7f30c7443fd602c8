#pragma once
// One JWW record as panel records, where a block reference puts it (or
// where it stands, for the drawing's main list): lines, circles, arcs,
// ellipses, points and texts as themselves, a solid as a panel solid (its
// four corners going round) or a circle solid (what it fills of a circle
// or ellipse), a dimension as its line, text, extension lines and end
// marks.
#include <string>

#include "import/panel/jww_reader.h"
#include "import/panel/panel_store.h"
#include "platform/memory/copy_budget.h"

// Panel colour of a JWW pen colour, panel line style of a JWW pen style.
int PanelColorOfJww(int penColor);
int PanelStyleOfJww(int penStyle);

// (x, y) -> (a x + b y + tx, c x + d y + ty): where a block reference puts
// what its definition holds. Nested references compose.
struct JwwPlace {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Moved at most: what it places keeps its own size and turn exactly.
  bool Shift() const { return a == 1 && b == 0 && c == 0 && d == 1; }
  // Where the drawing's main list stands: the values of a record that
  // passed the coordinate bound need no second look.
  bool Identity() const { return Shift() && tx == 0 && ty == 0; }
  TDPoint At(double x, double y) const { return {a * x + b * y + tx, c * x + d * y + ty}; }
  TDPoint Along(double x, double y) const { return {a * x + b * y, c * x + d * y}; }
  // Where the definition a reference inserts lands: scaled, turned and
  // moved by the reference, then placed as the reference itself is.
  JwwPlace Then(const CDataBlock& reference) const;
};

// Whether a reference is placed by values a drawing has (a finite point
// within the coordinate bound, sound scales and turn).
bool IsSoundReference(const CDataBlock& reference);

// Each adds the record placed by `place` on the panel layer `layer`. A
// record holding a value no drawing has, or placed past the coordinate
// bound, adds nothing and is counted in the panel's LeftOut by kind
// ("LINE", "ARC", "POINT", "TEXT", "SOLID", "DIMENSION"); a circle solid
// whose sound numbers fill nothing it knows is counted in the panel's
// UnplacedCircleSolids.
void AddJwwRecord(TPanelStore& panel, const CDataSen& line, const JwwPlace& place, const std::string& layer);
void AddJwwRecord(TPanelStore& panel, const CDataEnko& curve, const JwwPlace& place, const std::string& layer);
void AddJwwRecord(TPanelStore& panel, const CDataTen& point, const JwwPlace& place, const std::string& layer);
void AddJwwRecord(TPanelStore& panel, const CDataMoji& text, const JwwPlace& place, const std::string& layer);
void AddJwwRecord(TPanelStore& panel, const CDataSolid& solid, const JwwPlace& place, const std::string& layer);
void AddJwwRecord(TPanelStore& panel, const CDataSunpou& dimension, const JwwPlace& place, const std::string& layer);

// What a copy of a definition's entry weighs, known before it is made: the
// records it gives at most and the bytes of its text (a nested reference
// nothing: its own entries weigh).
jv::CopyWeight JwwCopyWeight(const TJWWBlockList::Entry& entry);

// The panel layer of a record: its layer number; the layer group is not
// kept, so layer n of every group meets on panel layer "n".
std::string JwwLayerOf(const CDataHead& head);
