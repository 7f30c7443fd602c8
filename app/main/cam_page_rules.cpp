#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/main/cam_page.h"

#include "platform/files/atomic_file.h"

namespace jv {

bool IsPocketCommand(int commandNo) { return commandNo == 0xB080 || commandNo == 0xB090 || commandNo == 0xB100; }

int CheckCamParameters(const CamParameters& p, int commandNo) {
  const bool milling = commandNo >= kFirstMillingCommand;
  const bool drilling = !milling;
  const bool pocket = IsPocketCommand(commandNo);
  if (p.Diameter <= 0 || p.Diameter > 300) return 0x900;
  if (p.S <= 0) return 0x901;
  if (milling && p.F <= 0) return 0x902;
  if (p.ZF <= 0) return 0x903;
  if (drilling && p.EZ > p.R) return 0x904;
  if (milling && p.BZ > p.IZ) return 0x905;
  if (milling && p.BZ < p.EZ) return 0x906;
  if (p.Q <= 0) return 0x907;
  if (pocket && (p.XY <= 0 || p.XY >= p.Diameter)) return 0x908;
  if (pocket && (p.FA < 0 || p.FA >= p.Diameter)) return 0x909;
  return 0;
}

std::vector<std::string> AssembleNcLines(const std::vector<std::string>& header,
                                         const std::vector<std::vector<std::string>>& stages,
                                         const std::vector<std::string>& footer) {
  std::vector<std::string> out = header;
  out.emplace_back();
  for (const auto& stage : stages) out.insert(out.end(), stage.begin(), stage.end());
  out.insert(out.end(), footer.begin(), footer.end());
  return out;
}

std::vector<std::string> NumberBlocks(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  int n = 0;
  char buf[32];
  for (const std::string& line : lines) {
    if (line.empty() || line == "%") {
      out.push_back(line);
      continue;
    }
    std::snprintf(buf, sizeof buf, "N%.3d", n++);
    out.push_back(buf + line);
  }
  return out;
}

SaveResult WriteNcFile(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return jv::WriteFileAtomically(std::filesystem::u8path(path), bytes);
}

}  // namespace jv
