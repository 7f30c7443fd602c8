#include "commands/create/symbol_records.h"

#include <cmath>

#include "core/geometry/geometry_helpers.h"
#include "platform/text/cp932.h"
#include "core/model/element_store.h"

namespace jv {

std::string CutFigureText(const std::string& text) { return std::string(Cp932FitBytes(text, kFigureTextBytes)); }

bool FigureTextShortened(const jv::Drawing& d, const jv::tgDrawBase& e) {
  return e.Type == jv::kNote && (jv::GetElementString(d, e.Text1).size() > kFigureTextBytes ||
                                 jv::GetElementString(d, e.Text2).size() > kFigureTextBytes);
}

namespace {

std::optional<jv::Figure> Record(const jv::Drawing& d, const jv::tgDrawBase& e, double bx, double by,
                                     bool slantReal) {
  jv::Figure f;
  f.colour = e.Color;
  f.lineType = e.LineType;
  f.width = e.LineWidth;
  switch (e.Type) {
    case jv::kLine:
      f.type = jv::kFigureLine;
      f.reals = {e.R(0) - bx, e.R(1) - by, e.R(2) - bx, e.R(3) - by, 0};
      return f;
    case jv::kCircle:
      f.type = jv::kFigureCircle;
      f.reals = {e.R(0) - bx, e.R(1) - by, e.R(2), 0, jv::kTwoPi};
      return f;
    case jv::kArc:
      f.type = jv::kFigureArc;
      f.reals = {e.R(0) - bx, e.R(1) - by, e.R(2), e.R(3), e.R(4)};
      return f;
    case jv::kNote: {
      f.type = jv::kFigureText;
      f.slant = e.Byte(32);
      f.reals = {e.R(0) - bx, e.R(1) - by, e.R(2), e.R(3), slantReal ? (f.slant ? 1.0 : 0.0) : 0.0};
      f.text1 = CutFigureText(jv::GetElementString(d, e.Text1));
      f.text2 = CutFigureText(jv::GetElementString(d, e.Text2));
      return f;
    }
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<jv::Figure> SymbolFigure(const jv::Drawing& d, const jv::tgDrawBase& e, double baseX,
                                           double baseY) {
  return Record(d, e, baseX, baseY, false);
}

std::optional<jv::Figure> FrameFigure(const jv::Drawing& d, const jv::tgDrawBase& e) {
  return Record(d, e, 0, 0, true);
}

jv::Figure PlacedFigure(const jv::Figure& f, const SymbolPlacement& p, double sizeFactor, int symbolColour) {
  const double c = std::cos(p.angle), s = std::sin(p.angle);
  auto place = [&](double& x, double& y) {
    const double px = (x * c - y * s) * p.scale + p.x;
    const double py = (x * s + y * c) * p.scale + p.y;
    x = px;
    y = py;
  };
  jv::Figure g = f;
  if (symbolColour >= 1) g.colour = static_cast<uint8_t>(symbolColour - 1);
  auto& r = g.reals;
  place(r[0], r[1]);
  switch (f.type) {
    case jv::kFigureLine: place(r[2], r[3]); break;
    case jv::kFigureCircle: r[2] *= p.scale; break;
    case jv::kFigureArc:
      r[2] *= p.scale;
      r[3] += p.angle;
      r[4] += p.angle;
      if (p.angle != 0) {
        if (r[3] < -jv::kTwoPi) {
          r[3] += jv::kTwoPi;
          r[4] += jv::kTwoPi;
        } else if (r[4] > jv::kTwoPi) {
          r[3] -= jv::kTwoPi;
          r[4] -= jv::kTwoPi;
        }
      }
      break;
    case jv::kFigureText:
      r[2] += p.angle;
      r[3] = r[3] * p.scale / (sizeFactor != 0 ? sizeFactor : 1.0);
      break;
    default: break;
  }
  return g;
}

}  // namespace jv
