// π for the tests. One definition for all: the files of a test program are
// compiled in batches, where a constant of each file's own would meet the others.
#pragma once

#include <numbers>

inline constexpr double kPi = std::numbers::pi;
