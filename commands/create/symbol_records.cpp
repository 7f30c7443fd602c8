#include "commands/create/symbol_records.h"

#include <cmath>

#include "core/geometry/geometry_helpers.h"
#include "core/model/cp932_bytes.h"
#include "core/model/element_store.h"

namespace jv {

std::string CutFigureText(const std::string& text) {
  if (text.size() <= kFigureTextBytes) return text;
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t width = jorvak::IsCp932LeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    if (end + width > kFigureTextBytes) break;
    end += width;
  }
  return text.substr(0, end);
}

namespace {

std::optional<jorvak::Figure> Record(const jorvak::Drawing& d, const jorvak::tgDrawBase& e, double bx, double by,
                                     bool slantReal) {
  jorvak::Figure f;
  f.colour = e.Color;
  f.lineType = e.LineType;
  f.width = e.LineWidth;
  switch (e.Type) {
    case jorvak::kLine:
      f.type = jorvak::kFigureLine;
      f.reals = {e.R(0) - bx, e.R(1) - by, e.R(2) - bx, e.R(3) - by, 0};
      return f;
    case jorvak::kCircle:
      f.type = jorvak::kFigureCircle;
      f.reals = {e.R(0) - bx, e.R(1) - by, e.R(2), 0, jorvak::kTwoPi};
      return f;
    case jorvak::kArc:
      f.type = jorvak::kFigureArc;
      f.reals = {e.R(0) - bx, e.R(1) - by, e.R(2), e.R(3), e.R(4)};
      return f;
    case jorvak::kNote: {
      f.type = jorvak::kFigureText;
      f.slant = e.Byte(32);
      f.reals = {e.R(0) - bx, e.R(1) - by, e.R(2), e.R(3), slantReal ? (f.slant ? 1.0 : 0.0) : 0.0};
      f.text1 = CutFigureText(jorvak::GetElementString(d, e.Text1));
      f.text2 = CutFigureText(jorvak::GetElementString(d, e.Text2));
      return f;
    }
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<jorvak::Figure> SymbolFigure(const jorvak::Drawing& d, const jorvak::tgDrawBase& e, double baseX,
                                           double baseY) {
  return Record(d, e, baseX, baseY, false);
}

std::optional<jorvak::Figure> FrameFigure(const jorvak::Drawing& d, const jorvak::tgDrawBase& e) {
  return Record(d, e, 0, 0, true);
}

jorvak::Figure PlacedFigure(const jorvak::Figure& f, const SymbolPlacement& p, double sizeFactor, int symbolColour) {
  const double c = std::cos(p.angle), s = std::sin(p.angle);
  auto place = [&](double& x, double& y) {
    const double px = (x * c - y * s) * p.scale + p.x;
    const double py = (x * s + y * c) * p.scale + p.y;
    x = px;
    y = py;
  };
  jorvak::Figure g = f;
  if (symbolColour >= 1) g.colour = static_cast<uint8_t>(symbolColour - 1);
  auto& r = g.reals;
  place(r[0], r[1]);
  switch (f.type) {
    case jorvak::kFigureLine: place(r[2], r[3]); break;
    case jorvak::kFigureCircle: r[2] *= p.scale; break;
    case jorvak::kFigureArc:
      r[2] *= p.scale;
      r[3] += p.angle;
      r[4] += p.angle;
      if (p.angle != 0) {
        if (r[3] < -jorvak::kTwoPi) {
          r[3] += jorvak::kTwoPi;
          r[4] += jorvak::kTwoPi;
        } else if (r[4] > jorvak::kTwoPi) {
          r[3] -= jorvak::kTwoPi;
          r[4] -= jorvak::kTwoPi;
        }
      }
      break;
    case jorvak::kFigureText:
      r[2] += p.angle;
      r[3] = r[3] * p.scale / (sizeFactor != 0 ? sizeFactor : 1.0);
      break;
    default: break;
  }
  return g;
}

}  // namespace jv
