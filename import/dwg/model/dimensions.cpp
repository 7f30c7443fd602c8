// Linear dimensions that arrive without a block get one built from their
// definition points: extension lines, the dimension line, the measurement
// text and arrow inserts.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

#include "geometry/base/dimension_definition.h"
#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"

namespace jv::dwg {

namespace {

constexpr const char* kArrowInside = "_CLOSEDFILLED";
constexpr const char* kArrowOutside = "cdCLOSEDFILEDEXT";
constexpr const char* kTick = "cdCLOSEDFILEDLINE";

TFPoint Add(const TFPoint& A, const TFPoint& B) { return {A.X + B.X, A.Y + B.Y, A.Z + B.Z}; }
TFPoint Sub(const TFPoint& A, const TFPoint& B) { return {A.X - B.X, A.Y - B.Y, A.Z - B.Z}; }
TFPoint Mul(const TFPoint& A, double K) { return {A.X * K, A.Y * K, A.Z * K}; }
double Len(const TFPoint& A) { return std::hypot(A.X, A.Y); }
TFPoint Unit(const TFPoint& A) {
  const double l = Len(A);
  return l > 0 ? TFPoint{A.X / l, A.Y / l, 0} : TFPoint{0, 0, 0};
}
double Cross(const TFPoint& A, const TFPoint& B) { return A.X * B.Y - A.Y * B.X; }


// Crossing of segments A-B and C-D with both parameters inside.
bool Crossing(const TFPoint& A, const TFPoint& B, const TFPoint& C, const TFPoint& D, TFPoint& X) {
  const TFPoint r = Sub(B, A), s = Sub(D, C);
  const double den = Cross(r, s);
  if (den == 0) return false;
  // t runs along A-B and u along C-D. For A (0, 0), B (10, 0), C (4, -1), D (4, 1): den = 20, t =
  // 8 / 20 = 0.4, u = 10 / 20 = 0.5, so X = (4, 0).
  const double t = Cross(Sub(C, A), s) / den, u = Cross(Sub(C, A), r) / den;
  if (t < -1e-6 || t > 1.000001 || u < -1e-6 || u > 1.000001) return false;
  X = Add(A, Mul(r, t));
  return true;
}

// Draws one dimension into a block that the caller owns. Good for a single Build, which may swap
// the two ends and gives text_ away when it is done. The objects it refers to must outlive it.
class Builder {
 public:
  Builder(TcdDXFDimension& D, TcdDXFConverter& C, const TcdDXFDimensionStyle& S, TcdDXFBlock& B)
      : dim_(D), conv_(C), st_(S), block_(B) {}

  void Build();

 private:
  template <class T> T* Make(std::unique_ptr<T> E) {
    T* raw = E.get();
    if (conv_.OnCreate) conv_.OnCreate.Code(conv_.OnCreate.Data, raw);
    conv_.Loads(raw);
    std::unique_ptr<TcdDXFEntity> e = std::move(E);
    block_.AddEntity(e);
    return raw;
  }
  void AddLine(const TFPoint& A, const TFPoint& B) {
    auto l = std::make_unique<TcdDXFLine>();
    l->Point1 = A;
    l->Point2 = B;
    l->SetColor(clByBlock);
    Make(std::move(l));
  }
  void AddInsert(TcdDXFBlock* Arrow, const TFPoint& At, double Angle, double Scale) {
    auto i = std::make_unique<TcdDXFInsert>();
    i->Block = Arrow;
    i->Point = At;
    i->Angle = static_cast<float>(Angle);
    i->Scale = {Scale, Scale, Scale};
    i->SetColor(clByBlock);
    Make(std::move(i));
  }
  TcdDXFBlock* ArrowBlock(const char* Name);
  void MoveTextOutside(int Lengths);
  // The text's point that centres it on At, raised off the line when the
  // user placed it.
  TFPoint TextPointAt(TFPoint At, bool User) const {
    // A box 8 wide, TextHeight 2.5, TextGap 0.6 and SHX text at a user's point (10, 5) give X = 10
    // - 4 = 6 and Y = 5 - 1.25 + 1.4 * 0.6 = 4.59.
    if (!IsBadRect(text_->Box)) At.X -= (text_->Box.Right - text_->Box.Left) / 2;
    At.Y -= st_.TextHeight / 2;
    if (User) At.Y += (1 + 0.4 * (text_->IsSHXBox ? 1 : 0)) * st_.TextGap;
    return At;
  }
  void PlaceText(TcdDXFText& T, const TFPoint& P) {
    // Loaded measures Box, so each move of the text goes through here; changing the points alone
    // would leave a stale box behind.
    T.Point = T.Point2 = P;
    T.Loaded(&conv_);
  }
  // The text shown for a measurement: the file's own, or the measurement.
  std::string Shown(double Measure) const {
    return jv::DimensionShownText(dim_.DimText, jv::DimensionMeasureText(Measure));
  }

  TcdDXFDimension& dim_;
  TcdDXFConverter& conv_;
  const TcdDXFDimensionStyle& st_;
  TcdDXFBlock& block_;
  TFPoint end1_, end2_;  // the dimension line's ends
  std::unique_ptr<TcdDXFText> text_;
};

// Found by name, or built once and then shared by later dimensions. The arrows have their tip at
// the origin and a body one unit long towards -X, so an insert's scale is the arrow size and its
// angle the direction pointed.
TcdDXFBlock* Builder::ArrowBlock(const char* Name) {
  if (TcdDXFBlock* b = conv_.BlockByName(Name)) return b;
  TcdDXFTable* blocks = conv_.GetSection(csBlocks);
  if (blocks->Name.empty()) blocks->Name = "BLOCKS";
  auto b = std::make_unique<TcdDXFBlock>();
  b->Name = Name;
  const auto add = [&](std::unique_ptr<TcdDXFEntity> e) {
    if (conv_.OnCreate) conv_.OnCreate.Code(conv_.OnCreate.Data, e.get());
    e->SetColor(clByBlock);
    conv_.Loads(e.get());
    b->AddEntity(e);
  };
  if (std::string(Name) != kTick) {
    auto s = std::make_unique<TcdDXFSolid>();
    s->Point1 = {-1, 1.0 / 6, 0};
    s->Point2 = {0, 0, 0};
    s->Point3 = {-1, 1.0 / 6, 0};
    s->Point4 = {-1, -1.0 / 6, 0};
    add(std::move(s));
  }
  if (std::string(Name) == kArrowOutside) {
    auto l = std::make_unique<TcdDXFLine>();
    l->Point1 = {-1, 0, 0};
    l->Point2 = {-2, 0, 0};
    add(std::move(l));
  }
  if (std::string(Name) == kTick) {
    auto l = std::make_unique<TcdDXFLine>();
    l->Point1 = {0, -1.0 / 3, 0};
    l->Point2 = {0, -1, 0};
    add(std::move(l));
  }
  TcdDXFBlock* raw = b.get();
  conv_.Loads(raw);
  std::unique_ptr<TcdDXFEntity> e = std::move(b);
  blocks->AddEntity(e);
  return raw;
}

// Carries the dimension line on past one end and sets the text there, Lengths being the run in
// arrow sizes. The end nearer to the user's text point, or else to DefPoint, is taken; end2_ wins
// a tie. Needs a measured text_ and final ends.
void Builder::MoveTextOutside(int Lengths) {
  const bool user = dim_.DimFlags & 128;
  const TFPoint p11 = dim_.MiddlePoint;
  const TFPoint to = user ? p11 : dim_.DefPoint;
  const bool anchor2 = Len(Sub(end2_, to)) <= Len(Sub(end1_, to));
  const TFPoint anchor = anchor2 ? end2_ : end1_, other = anchor2 ? end1_ : end2_;
  const TFPoint dir = Unit(Sub(anchor, other));
  TFPoint end = Add(anchor, Mul(dir, Lengths * st_.ArrowSize));
  const double slope = std::atan2(std::fabs(dir.Y), std::fabs(dir.X));
  // 0.2618 radians is 15 degrees; the absolute values fold all directions into the first quadrant.
  // A zero dir has slope 0 and counts as level.
  const bool level = slope <= 0.2618;
  const double width = IsBadRect(text_->Box) ? 0 : text_->Box.Right - text_->Box.Left;
  TFPoint at;
  if (dim_.DimFlags == 129) {
    // The text keeps the place the user gave it; lines lead to it.
    if (level) {
      end = p11;
      const double xdir = p11.X < anchor.X ? -1 : 1;
      // Stops the line at the text's near edge: anchor.X 10, p11.X 20 and width 6 give end.X = 17,
      // and the text fills 17 to 23.
      if (Len(Sub(end, anchor)) > st_.ArrowSize + st_.TextGap) end.X -= xdir * width / 2;
      const double k = Lengths == 1 ? 1 : 0;
      const double rise = (1 + k) * st_.ArrowSize * std::fabs(dir.Y);
      end.Y += anchor.Y > other.Y ? -rise : rise;
      AddLine(anchor, end);
      at = end;
      if (xdir < 0) at.X -= width;
    } else {
      // The level line beside the text meets the dimension line's
      // direction; the first line runs on to there when that is farther.
      const double reach = (p11.Y - anchor.Y) / dir.Y;
      // reach is how far along dir the text's height is met: 15 for dir (0, 1), anchor.Y 10 and
      // p11.Y 25. dir.Y cannot be zero here, because a level or zero dir took the other branch.
      const TFPoint meet = Add(anchor, Mul(dir, reach));
      if (reach > Lengths * st_.ArrowSize) end = meet;
      AddLine(anchor, end);
      const double side = anchor.X < p11.X ? -1 : 1;
      AddLine({p11.X + side * (width / 2 + st_.TextGap), p11.Y, 0}, {meet.X, p11.Y, 0});
      at = {p11.X - width / 2, p11.Y, 0};
    }
  } else {
    AddLine(anchor, end);
    const double xdir = dir.X < 0 ? -1 : 1;
    if (!level) {
      const TFPoint across = Add(end, {xdir * st_.ArrowSize, 0, 0});
      AddLine(end, across);
      end = across;
    }
    at = Add(end, {xdir * st_.TextGap, 0, 0});
    if (xdir < 0) at.X -= width;
  }
  at.Y -= st_.TextHeight / 2;
  PlaceText(*text_, at);
}

// Settles the ends and extension lines by kind, places the text, finds where its box interrupts
// the dimension line, picks a layout mode and then draws. The order matters: the box decides both
// the gap in the line and the mode.
void Builder::Build() {
  const TFPoint p10 = dim_.DefPoint, p11 = dim_.MiddlePoint, p13 = dim_.LinDefPoint1, p14 = dim_.LinDefPoint2;
  const bool user = dim_.DimFlags & 128;
  Make(std::make_unique<TcdDXFPoint>())->Point1 = p14;
  Make(std::make_unique<TcdDXFPoint>())->Point1 = p13;
  const jv::LinearDimensionDefinition line = jv::LinearDimensionOf(
      dim_.DimFlags & 7, dim_.DimRotation, {p10.X, p10.Y}, {p13.X, p13.Y}, {p14.X, p14.Y});
  text_ = std::make_unique<TcdDXFText>();
  text_->SetTextValue(Shown(line.drawn ? line.measure : Len(Sub(p14, p13))));
  text_->Height = st_.TextHeight;
  // A first load at the origin gives Box the width that TextPointAt needs, and corners that can
  // later be shifted to wherever the text will stand.
  PlaceText(*text_, {0, 0, 0});

  // Extension lines from the definition origins to the dimension line.
  std::optional<TFPoint> centre;  // where the text goes when not between the ends
  TFPoint ext2a = p14, ext2b = p14, ext1a = p13, ext1b = p13;
  if (Len(Sub(p10, p14)) > 1e-6) {
    TFPoint u;
    if (line.drawn) {
      u = {line.across.x, line.across.y, 0};
      ext2b = {line.foot14.x, line.foot14.y, 0};
      ext1b = {line.foot13.x, line.foot13.y, 0};
    } else {
      u = Unit(Sub(p10, p14));
      const double m = Len(Sub(p10, p14));
      const TFPoint v10 = Sub(p10, p14), v13 = Sub(p13, p14);
      const double dot = v10.X * v13.X + v10.Y * v13.Y;
      // Takes off how far P13 already lies along u: P14 (0, 0), P10 (0, 5) and P13 (-10, 2) give m
      // = 5, dot = 10 and e = 3, so ext1b = (-10, 5), level with P10.
      const double e = std::fabs(dot) <= 1e-6 ? m : m - dot / m;
      ext2b = p10;
      ext1b = Add(p13, Mul(u, e));
      ext1b.Z = 0;
    }
    ext2a = Add(ext2a, Mul(u, st_.ExtLineOffset));
    ext1a = Add(ext1a, Mul(u, st_.ExtLineOffset));
    // Slides both ends along u until the dimension line runs through the user's text point: with u
    // (0, 1), w (1, 0), ext2b.Y 5 and p11.Y 8 the shift is 3.
    if (user && (p10.Y > p14.Y || p11.X < p10.X)) {
      const TFPoint w = Unit(Sub(ext2b, ext1b));
      const double across = Cross(u, w);
      if (across != 0) {
        ext2b = Add(ext2b, Mul(u, -Cross(Sub(ext2b, p11), w) / across));
        ext1b = Add(ext1b, Mul(u, -Cross(Sub(ext1b, p11), w) / across));
      }
    }
    // The dimension line sits ExtLineExt back from the ends of the extension lines, so these run
    // on past it by that much.
    end2_ = Sub(ext2b, Mul(u, st_.ExtLineExt));
    end1_ = Sub(ext1b, Mul(u, st_.ExtLineExt));
  } else if (dim_.DimFlags == 129) {
    // Both extension lines reach the line through P11 that runs along the
    // measured side.
    const TFPoint w = Unit(Sub(p13, p14));
    const auto foot = [&](const TFPoint& P) {
      const TFPoint v = Sub(P, p11);
      return Add(p11, Mul(w, v.X * w.X + v.Y * w.Y));
    };
    TFPoint f2 = foot(p14), f1 = foot(p13);
    f1.Z = f2.Z = 0;
    centre = p11;
    const bool outside = p11.X < std::min(f1.X, f2.X) - 1e-9 || p11.X > std::max(f1.X, f2.X) + 1e-9 ||
                         p11.Y < std::min(f1.Y, f2.Y) - 1e-9 || p11.Y > std::max(f1.Y, f2.Y) + 1e-9;
    if (outside && !IsBadRect(text_->Box)) {
      // Stretch the nearer end to the text, where the line meets the box's diagonal.
      const TFPoint at = TextPointAt(p11, true);
      // Box still belongs to the text at the origin, so its corner is moved by the point the text
      // will get.
      const TFPoint lo{text_->Box.Left + at.X, text_->Box.Bottom + at.Y, 0};
      const TFPoint diag = {text_->Box.Right - text_->Box.Left, text_->Box.Top - text_->Box.Bottom, 0};
      const double den = Cross(w, diag);
      if (std::fabs(den) > 1e-12) {
        const TFPoint meet = Add(p11, Mul(w, Cross(Sub(lo, p11), diag) / den));
        (Len(Sub(f2, p11)) <= Len(Sub(f1, p11)) ? f2 : f1) = meet;
      }
    }
    const TFPoint u2 = Unit(Sub(f2, p14)), u1 = Unit(Sub(f1, p13));
    ext2a = Add(p14, Mul(u2, st_.ExtLineOffset));
    ext2b = Add(f2, Mul(u2, st_.ExtLineExt));
    ext1a = Add(p13, Mul(u1, st_.ExtLineOffset));
    ext1b = Add(f1, Mul(u1, st_.ExtLineExt));
    end2_ = f2;
    end1_ = f1;
  } else if (dim_.DimFlags == 0 && std::fabs(Cross(Sub(p11, p13), Unit(Sub(p14, p13)))) > 1e-6) {
    // The measure runs from P10 to the foot of P13 on the line through P10
    // and P11; only extension line 1 is drawn.
    TFPoint foot{p13.X, p10.Y, 0};
    // With P10 and P11 at the same X the foot stays level with P10. Otherwise P13 is projected:
    // P10 (0, 0), P11 (4, 0) and P13 (10, 3) give foot (10, 0), a measure of 10.
    if (p11.X != p10.X) {
      const TFPoint dir = Unit(Sub(p11, p10));
      const TFPoint v = Sub(p13, p10);
      foot = Add(p10, Mul(dir, v.X * dir.X + v.Y * dir.Y));
    }
    text_->DoNewText(Shown(Len(Sub(p10, foot))));
    centre = p11;
    const TFPoint v = Unit(Sub(foot, p13));
    ext1a = Add(p13, Mul(v, st_.ExtLineOffset));
    ext1b = Add(foot, Mul(v, st_.ExtLineExt));
    ext2a = ext2b = p10;
    end2_ = foot;
    end1_ = p10;
  } else {
    end2_ = p14;
    end1_ = p13;
  }

  // The text on the dimension line, and where the line meets its box.
  PlaceText(*text_, TextPointAt(user ? p11 : centre ? *centre : Mul(Add(end1_, end2_), 0.5), user));
  if (dim_.DimFlags == 128) text_->DoNewText(Shown(Len(Sub(end2_, end1_))));
  TFRect box = text_->Box;
  if (!IsBadRect(box) && text_->IsSHXBox) {
    box.Left -= st_.TextGap;
    box.Right += st_.TextGap;
    box.Top += st_.TextGap;
    box.Bottom -= st_.TextGap;
  }
  std::vector<TFPoint> hits;
  int sides_hit = 0;  // 1 top, 10 right, 100 bottom, 1000 left
  if (!IsBadRect(box)) {
    const TFPoint tl{box.Left, box.Top, 0}, tr{box.Right, box.Top, 0}, br{box.Right, box.Bottom, 0},
        bl{box.Left, box.Bottom, 0};
    const TFPoint sides[4][2] = {{tl, tr}, {tr, br}, {br, bl}, {bl, tl}};
    for (int i = 0; i < 4; ++i) {
      if (i == 3 && hits.size() >= 2) break;
      TFPoint x;
      if (!Crossing(end2_, end1_, sides[i][0], sides[i][1], x)) continue;
      if (hits.size() < 2) hits.push_back(x);
      sides_hit += std::array{1, 10, 100, 1000}[i];
    }
  }
  // The halves run from end 2 to q1 and from end 1 to q2. Without two hits on the box each half
  // therefore spans the whole line.
  TFPoint q1 = end1_, q2 = end2_;
  double h = IsBadRect(box) ? 0 : std::hypot(box.Right - box.Left, box.Top - box.Bottom);
  if (hits.size() == 2) {
    q1 = hits[0];
    q2 = hits[1];
    h = Len(Sub(q1, q2));
    // Sides are tried top first: a rising line through top and bottom meets
    // the top first, though end 2's half ends at the bottom.
    if (end1_.Y > end2_.Y && sides_hit != 1010) std::swap(q1, q2);
    // With end 2 at X 0, end 1 at X 10 and a box from 4 to 6, the right side is hit first and q1
    // is 6; the swap gives end 2 its nearer edge, 4.
    if (dim_.DimFlags == 0 && end2_.X < end1_.X && q1.X > q2.X) std::swap(q1, q2);
  }

  const double a = Len(Sub(end1_, end2_));
  const double as = st_.ArrowSize;
  // 0 keeps text and arrows between the ends; 1 moves the text out; 2 puts the arrows outside and
  // leaves the text; 3 is like 2, but the text may move out too.
  int mode;
  // With as 2.5, h 8 and TextGap 0.6 the inside layout needs 5 + 8 + 2.4 = 15.4: a = 20 gives mode
  // 0, a = 12 mode 2, a = 9 mode 1 and a = 7 mode 3.
  if (2 * as + h + 4 * st_.TextGap < a) {
    mode = 0;
  } else if (4 * as > a) {
    mode = 3 * as >= a ? 3 : 1;
  } else {
    mode = 2;
    double deg = Degree(std::atan2(end1_.Y - end2_.Y, end1_.X - end2_.X));
    if (deg < 0) deg += 360;
    const bool window = (deg >= 60 && deg <= 80) || (deg >= 100 && deg <= 120) || (deg >= 180 && deg <= 200) ||
                        (deg >= 240 && deg <= 260);
    if (a <= 1 && !window) mode = 3 * as >= a ? 3 : 1;
  }
  if (dim_.DimFlags == 128 && mode == 0 &&
      !(text_->Point.X > std::min(end1_.X, end2_.X) && text_->Point.X < std::max(end1_.X, end2_.X)))
    mode = 1;

  TFPoint half2a = end2_, half2b = q1, half1a = end1_, half1b = q2;
  const char* arrow = kArrowInside;
  if (mode == 1) {
    MoveTextOutside(1);
    half2b = end1_;
    half1b = end2_;
  } else if (mode >= 2) {
    std::swap(end1_, end2_);
    half2a = half2b = end2_;
    half1a = half1b = end1_;
    arrow = kArrowOutside;
    // Two arrow sizes clear the outside arrow with its tail. The text moves only when the room
    // left along the line is under one gap.
    if (mode == 3 && st_.TextGap > a - (2 * st_.TextGap + h) && dim_.DimFlags != 129) MoveTextOutside(2);
  }
  AddLine(ext2a, ext2b);
  AddLine(ext1a, ext1b);
  AddLine(half2a, half2b);
  AddLine(half1a, half1b);
  // text_ is null from here on, so whatever measures or moves the text has to come earlier.
  Make(std::move(text_));

  // Arrows at both ends of the dimension line.
  const double dx = end2_.X - end1_.X, dy = end2_.Y - end1_.Y;
  // A vertical line gives 90 or -90 through asin; the 1e-300 floor makes coincident ends give 0
  // instead of 0 / 0.
  double angle = dx != 0 ? Degree(std::atan(dy / dx))
                         : Degree(std::asin(std::clamp(dy / std::max(Len({dx, dy, 0}), 1e-300), -1.0, 1.0)));
  // Restores the leftward direction that atan folds away. Modes 2 and 3 go without it: end 1 at X
  // 0 and end 2 at X 10 are swapped, dx is -10 and the angle 0, so the arrow at X 0 has its body
  // outside the ends.
  if (dx < 0 && mode < 2) angle += 180;
  TcdDXFBlock* arrow_block = ArrowBlock(arrow);
  AddInsert(arrow_block, end2_, angle, as);
  AddInsert(arrow_block, end1_, angle + 180, as);
  // The tick is scaled by ExtLineExt, not by the arrow size: a stub square to the line, from a
  // third of that length to all of it.
  if (!user) {
    TcdDXFBlock* tick = ArrowBlock(kTick);
    AddInsert(tick, end2_, angle + 180, st_.ExtLineExt);
    AddInsert(tick, end1_, angle + 180, st_.ExtLineExt);
  }
}

}  // namespace

bool TcdDXFDimensionStyle::Assign(const TcdDXFDimensionStyle* Source) {
  if (!Source) return false;
  Name = Source->Name;
  ArrowSize = Source->ArrowSize;
  ExtLineExt = Source->ExtLineExt;
  ExtLineOffset = Source->ExtLineOffset;
  TextGap = Source->TextGap;
  TextHeight = Source->TextHeight;
  Spare = Source->Spare;
  return true;
}

// Writes the values into the object Style points to and keeps the pointer; a dimension without a
// style takes nothing over.
void TcdDXFDimension::SetStyle(const TcdDXFDimensionStyle* Value) {
  if (Style && Value) Style->Assign(Value);
}

void TcdDXFDimension::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFInsert::AssignEntity(Source);
  auto* s = As<TcdDXFDimension>(Source);
  if (!s || s == this) return;
  DefPoint = s->DefPoint;
  SetStyle(s->Style);
  DimFlags = s->DimFlags;
  LinDefPoint1 = s->LinDefPoint1;
  LinDefPoint2 = s->LinDefPoint2;
  MiddlePoint = s->MiddlePoint;
  DimText = s->DimText;
  DimRotation = s->DimRotation;
}

void TcdDXFDimension::Loaded(TcdDXFConverter* Converter) {
  if (!Block && Converter && Converter->InExtents) {
    // Bit 5 of the kind only says that the block serves this dimension
    // alone: a rotated dimension of most files is 32, an aligned one 33.
    constexpr uint8_t kBlockOfItsOwn = 32;
    DimFlags &= static_cast<uint8_t>(~kBlockOfItsOwn);
    TcdDXFDimensionStyle defaults;
    const TcdDXFDimensionStyle& style = Style ? *Style : defaults;
    std::string name = BlockName;
    if (name.empty()) name = "cdDim" + std::to_string(Converter->DimBlockCounter++);
    const bool linear = DimFlags == 0 || DimFlags == 1 || DimFlags == 128 || DimFlags == 129;
    const bool placed = MiddlePoint.X != DefPoint.X || MiddlePoint.Y != DefPoint.Y;
    if (linear && placed) {
      auto block = std::make_unique<TcdDXFBlock>();
      block->Name = name;
      Builder(*this, *Converter, style, *block).Build();
      DefPoint = LinDefPoint1 = LinDefPoint2 = MiddlePoint = {0, 0, 0};
      // 255 matches none of the linear kinds, even with bit 5 cleared, so neither a later load nor
      // a copy builds the block again.
      DimFlags = 255;
      TcdDXFBlock* raw = block.get();
      Converter->Loads(raw);
      std::unique_ptr<TcdDXFEntity> e = std::move(block);
      // Block is set only once the section has taken the block over; raw must not be kept
      // otherwise.
      if (Converter->GetSection(csBlocks)->AddEntity(e)) {
        Block = raw;
        BlockName.clear();
      }
      // The block's geometry is already in the drawing's coordinates, so the insert must not shift
      // it.
      Point = {0, 0, 0};
    }
  }
  TcdDXFInsert::Loaded(Converter);
}

}  // namespace jv::dwg
