#include "import/dwg/model/layouts.h"

#include <algorithm>

namespace jv::dwg {

TcdDXFLayout::TcdDXFLayout(int Sheet) {
  PaperSpace = Sheet;
  if (Sheet == 0) {
    Kind = 1;
  } else if (Sheet == 1) {
    Name = "Layout1";
    BlockName = "*PAPER_SPACE";
  } else {
    Name.clear();
    BlockName.clear();
  }
}

void TcdDXFLayout::SetBox(const TFRect& R) {
  Clipped = true;
  UnionFRect(ClipBox, R);
}

void TcdDXFLayout::DoClip() {
  if (!Clipped || IsBadRect(ClipBox)) return;
  Box.Left = std::max(Box.Left, ClipBox.Left);
  Box.Top = std::min(Box.Top, ClipBox.Top);
  Box.Right = std::min(Box.Right, ClipBox.Right);
  Box.Bottom = std::max(Box.Bottom, ClipBox.Bottom);
}

}  // namespace jv::dwg
