#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/main/cam_page.h"

#include "core/machining/nc_words.h"
#include "platform/files/atomic_file.h"

namespace jv {

bool IsPocketCommand(int commandNo) { return commandNo == 0xB080 || commandNo == 0xB090 || commandNo == 0xB100; }

double CamParameters::*CamFieldMember(CamField field) {
  static constexpr double CamParameters::*kMembers[kCamFieldCount] = {
      &CamParameters::Diameter, &CamParameters::S,  &CamParameters::AZF, &CamParameters::ZF,
      &CamParameters::F,        &CamParameters::IZ, &CamParameters::R,   &CamParameters::BZ,
      &CamParameters::Q,        &CamParameters::EZ, &CamParameters::XY,  &CamParameters::FA};
  return kMembers[static_cast<int>(field)];
}

bool CamFieldUsed(CamField field, int commandNo) {
  const bool milling = commandNo >= kFirstMillingCommand;
  const bool zLevel = commandNo == 0xB110;
  const bool onPath = commandNo == 0xB060 || commandNo == 0xB070;  // the tool centre on the path: no allowance
  switch (field) {
    case CamField::F: return milling;
    case CamField::BZ: return milling && !zLevel;
    case CamField::FA: return milling && !zLevel && !onPath;
    case CamField::EZ: return !zLevel;
    case CamField::XY: return IsPocketCommand(commandNo);
    default: return true;
  }
}

CamFieldRange CamFieldRangeOf(CamField field) {
  // Lengths no finer than the page's three decimals write; feeds and
  // speeds whole and at least 1 (a word of 0 stops the machine), the
  // approach feed from 0 (rapid); heights and steps as far as a word goes.
  // The allowance as far as the largest tool: the contour offset goes in
  // steps of 2, so its passes stay few.
  constexpr double kFinest = 0.001, kLargestTool = 300;
  switch (field) {
    case CamField::Diameter: return {kFinest, kLargestTool};
    case CamField::S:
    case CamField::ZF:
    case CamField::F: return {1, kNcWholeMax};
    case CamField::AZF: return {0, kNcWholeMax};
    case CamField::Q: return {kFinest, kNcWordMax};
    case CamField::XY: return {kFinest, kLargestTool};
    case CamField::FA: return {0, kLargestTool};
    default: return {-kNcWordMax, kNcWordMax};  // IZ, R, BZ, EZ
  }
}

namespace {

// The page's own checks, in their order, on finite values.
int FirstFailingCheck(const CamParameters& p, int commandNo) {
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

}  // namespace

CamRefusal CamParametersRefusal(const CamParameters& typed, int commandNo) {
  const auto firstUsed = [&](auto refused) -> std::optional<CamField> {
    for (int k = 0; k < kCamFieldCount; ++k) {
      const auto field = static_cast<CamField>(k);
      if (CamFieldUsed(field, commandNo) && refused(typed.*CamFieldMember(field), CamFieldRangeOf(field)))
        return field;
    }
    return std::nullopt;
  };
  // No number, or one past the doubles (and so past every range).
  if (const auto field = firstUsed([](double v, CamFieldRange) { return !std::isfinite(v); }))
    return {std::isnan(typed.*CamFieldMember(*field)) ? kNotANumberText : kOutOfRangeText, field};
  if (const int text = FirstFailingCheck(typed, commandNo)) return {text, std::nullopt};
  if (const auto field = firstUsed([](double v, CamFieldRange r) { return !(v >= r.lo && v <= r.hi); }))
    return {kOutOfRangeText, field};
  return {};
}

int CheckCamParameters(const CamParameters& p, int commandNo) { return CamParametersRefusal(p, commandNo).text; }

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
