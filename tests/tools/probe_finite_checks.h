#pragma once
// Checks that what a probe run left holds no NaN and no infinity.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "probe_runner.h"

namespace probe_finite {

// No real of the dump's elements is NaN or infinite (the dump prints them
// as "nan" and "inf"; the texts here hold neither).
inline void ExpectFiniteElements(const std::string& out) {
  for (const std::string& e : probe_test::LinesStartingWith(out, "element ")) {
    const std::string numbers = e.substr(0, e.find(" text1="));
    EXPECT_EQ(numbers.find("nan"), std::string::npos) << e;
    EXPECT_EQ(numbers.find("inf"), std::string::npos) << e;
  }
}

// No value line of a DXF written is NaN or infinite.
inline void ExpectFiniteDxf(const std::string& dxf) {
  ASSERT_FALSE(dxf.empty());
  std::istringstream in(dxf);
  for (std::string line; std::getline(in, line);) {
    std::string v;
    for (const char c : line)
      if (!std::isspace(static_cast<unsigned char>(c))) v += static_cast<char>(std::tolower(c));
    if (!v.empty() && (v[0] == '-' || v[0] == '+')) v.erase(0, 1);
    EXPECT_TRUE(v != "nan" && v != "inf" && v != "infinity") << line;
  }
}

}  // namespace probe_finite
