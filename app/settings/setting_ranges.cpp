/*
 * Checks numbers against ranges that include both ends, and reads ini settings through that check.
 */
#include "app/settings/setting_ranges.h"

#include "platform/ini/ini_file.h"

namespace jv {

bool InRange(double v, RealRange range) { return range.lo <= v && v <= range.hi; }  // false for NaN
bool InRange(int32_t v, IntegerRange range) { return range.lo <= v && v <= range.hi; }

// With kZoomFac a stored 0.5 lies below 1.01 and comes back as 1.5; a NaN fails InRange and ends
// the same way.
double ReadRealIn(const TIniFile& ini, std::string_view section, std::string_view key, RealRange range) {
  const double v = ini.ReadFloat(section, key, range.fallback);
  return InRange(v, range) ? v : range.fallback;
}

int32_t ReadIntegerIn(const TIniFile& ini, std::string_view section, std::string_view key, IntegerRange range) {
  const int32_t v = ini.ReadInteger(section, key, range.fallback);
  return InRange(v, range) ? v : range.fallback;
}

}  // namespace jv
