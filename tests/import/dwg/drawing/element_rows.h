/*
 * Writes each element of a drawing as one string, in the drawing's order, so that two walks can be
 * compared as plain lists or sets. Kinds without a row format of their own, and notes whose string
 * index is out of range, give just their type number, so their geometry is not compared.
 */
#pragma once
// Elements of a walked drawing as text rows, for comparing two walks: kind
// and geometry rounded to 1e-6, angles modulo 2π, texts by value.
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/draw_base.h"
#include "core/model/drawing.h"

namespace jv::dwg::test {

inline std::vector<std::string> ElementRows(const jv::Drawing& d) {
  const auto r = [](double v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(6);
    // Values that would round to zero are written as 0, or -3e-7 would print as -0.000000 and
    // differ from 0.000000.
    s << (std::abs(v) < 5e-7 ? 0.0 : v);
    return s.str();
  };
  const auto angle = [&](double a) {
    constexpr double kTurn = 2 * std::numbers::pi;
    // fmod keeps the sign, so a turn is added and the remainder taken again: -π/2 becomes 3π/2,
    // written 4.712389.
    return r(std::fmod(std::fmod(a, kTurn) + kTurn, kTurn));
  };
  std::vector<std::string> rows;
  rows.reserve(d.Elements.size());
  for (const jv::tgDrawBase& e : d.Elements) {
    if (e.Type == jv::kLine)
      rows.push_back("line " + r(e.R(0)) + " " + r(e.R(1)) + " " + r(e.R(2)) + " " + r(e.R(3)));
    else if (e.Type == jv::kCircle)
      rows.push_back("circle " + r(e.R(0)) + " " + r(e.R(1)) + " " + r(e.R(2)));
    else if (e.Type == jv::kArc)
      rows.push_back("arc " + r(e.R(0)) + " " + r(e.R(1)) + " " + r(e.R(2)) + " " + angle(e.R(3)) + " " +
                     angle(e.R(4)));
    else if (e.Type == jv::kNote && e.Text1 >= 0 && e.Text1 < static_cast<int32_t>(d.Strings.size()))
      rows.push_back("text " + d.Strings[e.Text1]);
    else
      rows.push_back("type " + std::to_string(e.Type));
  }
  return rows;
}

}  // namespace jv::dwg::test
