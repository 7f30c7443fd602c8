#pragma once
// The pure rules behind the CAM and VIEW pages: the checks of the machining
// parameters, the reordering of stage rows, the assembly of the NC program,
// block numbering and the writing of NC files.
#include <optional>
#include <string>
#include <vector>

#include "core/machining/cam_page_values.h"
#include "platform/files/atomic_file.h"
#include "platform/ui/refusals.h"

namespace jv {

inline constexpr int kFirstMillingCommand = 0xB040;
bool IsPocketCommand(int commandNo);

// The parameter edits, in the page's order.
enum class CamField { Diameter, S, AZF, ZF, F, IZ, R, BZ, Q, EZ, XY, FA };
inline constexpr int kCamFieldCount = 12;
double CamParameters::*CamFieldMember(CamField field);

// Whether the command reads the edit; the others are closed while it runs.
bool CamFieldUsed(CamField field, int commandNo);

// The values an edit takes, bounds included: what the NC words can write
// and what the writers' loops and the contour offset end on in good time.
struct CamFieldRange {
  double lo, hi;
};
CamFieldRange CamFieldRangeOf(CamField field);

// The refused text id (0: the values suit the command), and for an edit
// that holds no number (kNotANumberText) or a value outside its range
// (kOutOfRangeText, the range going with the text) the edit.
struct CamRefusal {
  int text = 0;
  std::optional<CamField> field;
};

// The checks of the page's OK, on the values as typed (NaN where an edit
// does not hold a number, +-infinity for one past the doubles): first every
// edit the command reads must hold a finite number, then the page's own
// checks (0x900 .. 0x909) in their order, then every edit the command reads
// must lie in its range.
CamRefusal CamParametersRefusal(const CamParameters& typed, int commandNo);

// The refusal's text id alone.
int CheckCamParameters(const CamParameters& p, int commandNo);

// Takes the item at from out and puts it at to; the items between move one
// place towards from. Out-of-range or equal positions change nothing.
template <class T>
void MoveRow(std::vector<T>& rows, int from, int to) {
  const int n = static_cast<int>(rows.size());
  if (from == to || from < 0 || to < 0 || from >= n || to >= n) return;
  T taken = std::move(rows[from]);
  rows.erase(rows.begin() + from);
  rows.insert(rows.begin() + to, std::move(taken));
}

// Header, one empty line, the stages' lines in order, footer.
std::vector<std::string> AssembleNcLines(const std::vector<std::string>& header,
                                         const std::vector<std::vector<std::string>>& stages,
                                         const std::vector<std::string>& footer);

// Puts "N000", "N001", ... in front of every line but empty ones and "%".
std::vector<std::string> NumberBlocks(const std::vector<std::string>& lines);

// Writes the lines with CRLF ends through a temporary file renamed over the
// target, so a failed write leaves any old file whole and says why. path is
// UTF-8.
SaveResult WriteNcFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace jv
