#pragma once
// The pure rules behind the CAM and VIEW pages: the checks of the machining
// parameters, the reordering of stage rows, the assembly of the NC program,
// block numbering and the writing of NC files.
#include <string>
#include <vector>

#include "core/machining/cam_page_values.h"
#include "platform/files/atomic_file.h"

namespace jv {

inline constexpr int kFirstMillingCommand = 0xB040;
bool IsPocketCommand(int commandNo);

// 0 when the parameters suit the command, else the text id of the first
// check that fails.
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
