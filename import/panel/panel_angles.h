// A full turn in radians, for the panel's readers, store and painter.
#pragma once

#include <numbers>

inline constexpr double kTwoPi = 2 * std::numbers::pi;
