#pragma once
// THVLine: draws dashed, dotted and dash-dot lines with its own dash
// generator, so that dash lengths follow the device resolution (they are
// given in hundredths of an inch) and the pattern runs on along a polyline.
// The printed page draws all its lines through one of these.
#include "platform/gdi/canvas.h"

#include <array>
#include <cstdint>
#include <span>

namespace jv {

enum TLStyle : std::uint8_t {
  lsCustom = 0,
  lsSolid = 1,
  lsDot = 2,
  lsDash = 3,
  lsDashDot = 4,
  lsDashDotDot = 5,
  lsDashDotDotDot = 6,
};

// Dash, gap and dot lengths in hundredths of an inch, in this order:
// dash/gap of lsDash, dot/gap of lsDot, dash/gap/dot of lsDashDot,
// dash/gap/dot of lsDashDotDot, dash/gap/dot of lsDashDotDotDot.
using THVLinePattern = std::array<std::int32_t, 13>;

class THVLine {
 public:
  static constexpr int kMaxDashes = 100;

  THVLine();

  jv::Canvas* Canvas = nullptr;  // set by the owner before drawing
  TLStyle Style = lsCustom;
  std::int32_t Width = 1;
  THVLinePattern Pattern;
  std::array<std::int32_t, kMaxDashes> Dashes{};  // Dashes[0] is entry 1 (drawn)
  std::int32_t DashCount = 0;
  std::int32_t DashTotal = 0;
  std::int32_t DashIndex = 1;  // 1-based entry in which the last line ended
  std::int32_t DashUsed = 1;   // length of that entry already covered, plus 1

  void SetLinePattern(const THVLinePattern& pattern);
  void SetStyle(TLStyle style);
  void SetWidth(std::int32_t w);
  // Custom dashes; the list ends at its first 0 entry (or after 100 lengths).
  void SetPattern(std::span<const std::int32_t> lengths);

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Circle(int cx, int cy, int r);
  void Arc(int cx, int cy, int r, double start, double end);

 private:
  std::int32_t DeviceLength(std::int32_t hundredths) const;
  void RecomputeTotal();
};

}  // namespace jv
