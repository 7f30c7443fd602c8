#include "cam/nc_arc_words.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace jv {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
// The path a control runs is measured at least this often (radians), and
// where it comes nearest to and goes farthest from the meant centre.
constexpr double kMeasureStep = kPi / 30;
// Splitting in halves stops at this depth: at most 16 pieces per arc.
constexpr int kMaxSplitDepth = 4;

// The value a control reads from a number as written.
double AsRead(const std::string& number) { return std::strtod(number.c_str(), nullptr); }

// One unit of the last decimal written.
double Unit(int floatPoint) {
  switch (floatPoint) {
    case 0: return 1;
    case 1: return 0.1;
    case 2: return 0.01;
    case 4: return 0.0001;
    default: return 0.001;
  }
}

struct Pt {
  double x = 0, y = 0;
};

double Dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }
double Angle(Pt c, Pt p) { return std::atan2(p.y - c.y, p.x - c.x); }
Pt OnCircle(Pt c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

// How far `a` lies from `from` going the way of `turn`'s sign, 0 to 2 pi.
double TurnTo(double from, double a, double turn) {
  double t = turn < 0 ? from - a : a - from;
  t = std::fmod(t, kTwoPi);
  return t < 0 ? t + kTwoPi : t;
}

// An arc in program coordinates: centre, the radii at its start and at its
// end (a control runs a spiral between them when they differ a little),
// start angle and turn (counter-clockwise positive).
struct ArcPath {
  Pt c;
  double r1 = 0, r2 = 0, from = 0, turn = 0;
  Pt At(double t) const { return OnCircle(c, r1 + t * (r2 - r1), from + t * turn); }
};

double Cross(Pt a, Pt b) { return a.x * b.y - a.y * b.x; }

// The meant arc, measured against: the distance of a point to its circle
// where the point lies within its angles, else to the nearer end.
class MeantArc {
 public:
  explicit MeantArc(const ArcPath& m)
      : c_(m.c), r_(m.r1), s_(m.At(0)), e_(m.At(1)), wide_(std::fabs(m.turn) > kPi) {
    // Its angles as a counter-clockwise sweep from a_ to b_.
    const Pt first = m.turn < 0 ? e_ : s_, last = m.turn < 0 ? s_ : e_;
    a_ = {first.x - c_.x, first.y - c_.y};
    b_ = {last.x - c_.x, last.y - c_.y};
  }

  Pt Centre() const { return c_; }

  double Distance(Pt p) const {
    const Pt v{p.x - c_.x, p.y - c_.y};
    const bool afterA = Cross(a_, v) >= 0, beforeB = Cross(v, b_) >= 0;
    if (wide_ ? afterA || beforeB : afterA && beforeB) return std::fabs(std::hypot(v.x, v.y) - r_);
    return std::min(Dist(p, s_), Dist(p, e_));
  }

 private:
  Pt c_;
  double r_;
  Pt s_, e_, a_, b_;
  bool wide_;
};

// The farthest a run path gets from the meant arc: sampled along it, and at
// the points where its distance to the meant centre turns.
double FarthestFrom(const MeantArc& meant, const ArcPath& run) {
  const int n = std::max(8, static_cast<int>(std::ceil(std::fabs(run.turn) / kMeasureStep)));
  double worst = 0;
  for (int k = 0; k <= n; ++k) worst = std::max(worst, meant.Distance(run.At(double(k) / n)));
  const double towards = Angle(run.c, meant.Centre());
  for (double a : {towards, towards + kPi}) {
    const double t = TurnTo(run.from, a, run.turn) / std::fabs(run.turn);
    if (t <= 1) worst = std::max(worst, meant.Distance(run.At(t)));
  }
  return worst;
}

// Where along the arc m (0 to 1) its point farthest from q lies: where the
// line from q through the centre meets the circle beyond it, when the arc
// passes there; else at the farther end.
double WhereFarthestFrom(const ArcPath& m, Pt q) {
  if (Dist(q, m.c) > 0) {
    const double t = TurnTo(m.from, Angle(m.c, q) + kPi, m.turn) / std::fabs(m.turn);
    if (t <= 1) return t;
  }
  return Dist(q, m.At(0)) >= Dist(q, m.At(1)) ? 0 : 1;
}

// The farthest a straight move from s to e gets from the meant arc.
double FarthestFrom(const MeantArc& meant, Pt s, Pt e) {
  constexpr int n = 16;
  const auto at = [&](double t) { return Pt{s.x + t * (e.x - s.x), s.y + t * (e.y - s.y)}; };
  double worst = 0;
  for (int k = 0; k <= n; ++k) worst = std::max(worst, meant.Distance(at(double(k) / n)));
  // The point nearest the centre.
  const double len2 = (e.x - s.x) * (e.x - s.x) + (e.y - s.y) * (e.y - s.y);
  const Pt c = meant.Centre();
  if (len2 > 0) {
    const double t = ((c.x - s.x) * (e.x - s.x) + (c.y - s.y) * (e.y - s.y)) / len2;
    if (t > 0 && t < 1) worst = std::max(worst, meant.Distance(at(t)));
  }
  return worst;
}

bool RadiiAgree(double r1, double r2) {
  const double err = std::fabs(r1 - r2);
  return err <= kArcRadiusTolerance || err <= kArcRelativeTolerance * r1;
}

// The path a control runs from s to e about the centre it found.
ArcPath RunAbout(Pt c, Pt s, Pt e, bool clockwise) {
  const double from = Angle(c, s);
  double turn = TurnTo(from, Angle(c, e), clockwise ? -1 : 1);
  if (clockwise) turn = -turn;
  return {c, Dist(s, c), Dist(e, c), from, turn};
}

// The arc a control runs for I and J from the start as read, or none when
// it refuses the block.
std::optional<ArcPath> ByCentre(Pt s, Pt e, double i, double j, bool clockwise) {
  const Pt c{s.x + i, s.y + j};
  const double r1 = Dist(s, c), r2 = Dist(e, c);
  if (r1 < kArcLeastRadius || r2 < kArcLeastRadius || !RadiiAgree(r1, r2)) return std::nullopt;
  return RunAbout(c, s, e, clockwise);
}

// The arc a control runs for R: the centre on the chord's bisector, to the
// right going clockwise with a positive R; the half circle when R just
// spans the chord. None when R does not reach; the margin is the control's
// own rounding slack.
std::optional<ArcPath> ByRadius(Pt s, Pt e, double r, bool clockwise) {
  const double d = Dist(s, e), half = d / 2, ar = std::fabs(r);
  if (r == 0 || d == 0 || half > ar * (1 + 1e-12)) return std::nullopt;
  Pt c{(s.x + e.x) / 2, (s.y + e.y) / 2};
  if (half < ar * (1 - 1e-12)) {
    const double h = std::sqrt((ar - half) * (ar + half));
    const double side = clockwise == (r > 0) ? -h / d : h / d;
    c = {c.x - (e.y - s.y) * side, c.y + (e.x - s.x) * side};
  }
  return RunAbout(c, s, e, clockwise);
}

// The smallest number at the decimals in use that reaches over half the
// chord.
double HalfChordRoundedUp(Pt s, Pt e, double unit) {
  const double half = Dist(s, e) / 2;
  double n = std::ceil(half / unit);
  if ((n - 1) * unit >= half) n -= 1;
  // The quotient is off by a unit at most; a half chord so long that adding
  // one does not change n is past every word anyway.
  for (int k = 0; k < 2 && n * unit < half; ++k) n += 1;
  return n * unit;
}

// One block a control accepts, and the path it runs: the arc, or for a
// straight move none.
struct Candidate {
  NcArcBlock block;
  std::optional<ArcPath> run;

  // The block with the path a control runs from s to e as read.
  NcArcBlock Ran(Pt s, Pt e) const {
    NcArcBlock b = block;
    b.Sx = s.x, b.Sy = s.y, b.Ex = e.x, b.Ey = e.y;
    if (run) b.Cx = run->c.x, b.Cy = run->c.y, b.Turn = run->turn;
    return b;
  }
};

// Writes one arc, or its pieces, as blocks.
class ArcWriter {
 public:
  ArcWriter(const NcWords& w, bool byRadius, bool clockwise)
      : w_(w), byRadius_(byRadius), clockwise_(clockwise), unit_(Unit(w.FloatPoint)) {}

  // The piece of the meant arc from angle m.from by m.turn, from `start`
  // to `end` as meant (which the words round); R is negative when
  // `longWay`.
  void Write(const ArcPath& m, Pt start, Pt end, bool longWay, int depth, std::vector<NcArcBlock>& out) const {
    const Pt s = Read(start), e = Read(end);
    const MeantArc meant(m);
    const double allowed = Allowed(meant, s, e);
    if (Words(start) == Words(end)) {
      // A control reads ends written alike as a whole circle (I and J) or
      // as no arc (R). A piece within the rounding of that point is left
      // out; one that goes farther goes in two halves, or where its middle
      // is written alike too, at its point farthest from that point, which
      // is not.
      const double t = WhereFarthestFrom(m, s);
      if (Dist(m.At(t), s) <= allowed) return;
      // Words cut to their limit past what a word holds (the word watch
      // refuses the stage) are alike all along: halving would never end.
      if (Words(m.At(t)) == Words(start)) return;
      return Split(m, start, end, Words(m.At(0.5)) != Words(start) ? 0.5 : t, depth, out);
    }
    std::vector<Candidate> found = Candidates(m, end, s, e, start, longWay, byRadius_);
    for (const Candidate& c : found)
      if (Stray(meant, c, s, e) <= allowed) return out.push_back(c.Ran(s, e));
    // The words rounded the other way: the closest of those that stays.
    const std::vector<Candidate> near = Neighbours(m, end, s, e, longWay, byRadius_);
    found.insert(found.end(), near.begin(), near.end());
    if (const Candidate* best = Closest(meant, found, s, e); best && Stray(meant, *best, s, e) <= allowed)
      return out.push_back(best->Ran(s, e));
    const Pt mid = m.At(0.5);
    if (depth < kMaxSplitDepth && Words(mid) != Words(start) && Words(mid) != Words(end))
      return Split(m, start, end, 0.5, depth, out);
    // Too short to halve: the closest block of either form.
    std::vector<Candidate> all = found;
    for (const Candidate& c : Candidates(m, end, s, e, start, longWay, !byRadius_)) all.push_back(c);
    for (const Candidate& c : Neighbours(m, end, s, e, longWay, !byRadius_)) all.push_back(c);
    out.push_back(Closest(meant, all, s, e)->Ran(s, e));
  }

  // The whole circle m from `start` back to it: one block of I and J alone
  // (from the start as meant, else as read) when a control's circle stays
  // within the rounding, else two halves written as arcs.
  void WriteCircle(const ArcPath& m, Pt start, std::vector<NcArcBlock>& out) const {
    const Pt s = Read(start);
    const MeantArc meant(m);
    const double allowed = Allowed(meant, s, s);
    const int code = clockwise_ ? 2 : 3;
    // The circle a control runs for I and J as written.
    const auto run = [&](const std::string& i, const std::string& j) {
      const Pt k{s.x + AsRead(i), s.y + AsRead(j)};
      const double r = Dist(s, k);
      return ArcPath{k, r, r, Angle(k, s), m.turn};
    };
    // Its stray, or one past every allowance when a control refuses it.
    const auto stray = [&](const std::string& i, const std::string& j) {
      const ArcPath p = run(i, j);
      return p.r1 >= kArcLeastRadius ? FarthestFrom(meant, p) : INFINITY;
    };
    const auto block = [&](const std::string& i, const std::string& j) {
      return Candidate{{code, "I" + i + "J" + j}, run(i, j)}.Ran(s, s);
    };
    for (Pt from : {start, s})
      if (const std::string i = w_.Number(m.c.x - from.x), j = w_.Number(m.c.y - from.y); stray(i, j) <= allowed)
        return out.push_back(block(i, j));
    // I and J a unit either side of those from the start as read.
    std::string bestI, bestJ;
    double least = INFINITY;
    for (const auto& [i, j] : IJAround(m.c, s))
      if (const double d = stray(i, j); d < least) bestI = i, bestJ = j, least = d;
    if (least <= allowed) return out.push_back(block(bestI, bestJ));
    // A circle too small to halve has no words: I and J would give it no
    // radius, or one the rounding does not allow.
    if (Words(m.At(0.5)) == Words(start)) return;
    Split(m, start, start, 0.5, 0, out);
  }

 private:
  // The arc m from `start` to `end` in two pieces at t (0 to 1), each
  // written as an arc of its own.
  void Split(const ArcPath& m, Pt start, Pt end, double t, int depth, std::vector<NcArcBlock>& out) const {
    const Pt at = m.At(t);
    const double first = m.turn * t, second = m.turn - first;
    Write({m.c, m.r1, m.r1, m.from, first}, start, at, std::fabs(first) > kPi, depth + 1, out);
    Write({m.c, m.r1, m.r1, m.from + first, second}, at, end, std::fabs(second) > kPi, depth + 1, out);
  }

  // What rounding allows: the end points move half a unit each way, or lie
  // as far as they already do from the arc; R, I and J add a little.
  double Allowed(const MeantArc& meant, Pt s, Pt e) const {
    return std::max({std::sqrt(0.5) * unit_, meant.Distance(s), meant.Distance(e)}) + kArcStraySlack * unit_;
  }

  Pt Read(Pt p) const { return {AsRead(w_.Number(p.x)), AsRead(w_.Number(p.y))}; }
  std::string Words(Pt p) const { return w_.X(p.x) + w_.Y(p.y); }

  static double Stray(const MeantArc& m, const Candidate& c, Pt s, Pt e) {
    return c.run ? FarthestFrom(m, *c.run) : FarthestFrom(m, s, e);
  }

  static const Candidate* Closest(const MeantArc& m, const std::vector<Candidate>& all, Pt s, Pt e) {
    const Candidate* best = nullptr;
    double least = INFINITY;
    for (const Candidate& c : all)
      if (const double stray = Stray(m, c, s, e); stray < least) best = &c, least = stray;
    return best;
  }

  // I and J from the start as read, or R, a unit either side of the words
  // nearest to them: rounding each to the nearest can put a control's arc
  // farther off than one of these.
  std::vector<Candidate> Neighbours(const ArcPath& m, Pt end, Pt s, Pt e, bool longWay, bool byRadius) const {
    const int code = clockwise_ ? 2 : 3;
    const std::string words = Words(end);
    std::vector<Candidate> found;
    if (byRadius) {
      const double r = AsRead(w_.Number(m.r1));
      for (int k = -1; k <= 1; k += 2) {
        const std::string text = w_.Number((longWay ? -1 : 1) * (r + k * unit_));
        if (auto run = ByRadius(s, e, AsRead(text), clockwise_)) found.push_back({{code, words + "R" + text}, run});
      }
      return found;
    }
    for (const auto& [i, j] : IJAround(m.c, s))
      if (auto run = ByCentre(s, e, AsRead(i), AsRead(j), clockwise_))
        found.push_back({{code, words + "I" + i + "J" + j}, run});
    return found;
  }

  // I and J from `s` as read to the centre c, each a unit either side; the
  // pair as read itself is left out, having been tried first.
  std::vector<std::pair<std::string, std::string>> IJAround(Pt c, Pt s) const {
    const double i = AsRead(w_.Number(c.x - s.x)), j = AsRead(w_.Number(c.y - s.y));
    std::vector<std::pair<std::string, std::string>> words;
    for (int di = -1; di <= 1; ++di)
      for (int dj = -1; dj <= 1; ++dj)
        if (di != 0 || dj != 0) words.emplace_back(w_.Number(i + di * unit_), w_.Number(j + dj * unit_));
    return words;
  }

  // The blocks a control accepts for the piece to `end`, read as s to e, in
  // the form's order of preference. I and J: from the start as meant, a
  // straight move for an arc below the last decimal, I and J from the start
  // as read, then R. R: R, the straight move. Both end with half the chord
  // rounded up where R falls short of it. There is always one.
  std::vector<Candidate> Candidates(const ArcPath& m, Pt end, Pt s, Pt e, Pt start, bool longWay,
                                    bool byRadius) const {
    const int code = clockwise_ ? 2 : 3;
    const std::string words = Words(end);
    const double signedR = longWay ? -m.r1 : m.r1;
    std::vector<Candidate> found;
    const auto byCentre = [&](double i, double j) {
      const std::string ti = w_.Number(i), tj = w_.Number(j);
      if (auto run = ByCentre(s, e, AsRead(ti), AsRead(tj), clockwise_))
        found.push_back({{code, words + "I" + ti + "J" + tj}, run});
    };
    bool reaches = false;
    const auto withRadius = [&](double r) {
      const std::string text = w_.Number(r);
      auto run = ByRadius(s, e, AsRead(text), clockwise_);
      if (!run) return;
      found.push_back({{code, words + "R" + text}, run});
      reaches = true;
    };
    if (byRadius)
      withRadius(signedR);
    else
      byCentre(m.c.x - start.x, m.c.y - start.y);
    if (m.r1 < unit_) found.push_back({{1, words}, std::nullopt});
    if (!byRadius) {
      byCentre(m.c.x - s.x, m.c.y - s.y);
      withRadius(signedR);
    }
    if (!reaches) {
      const double half = HalfChordRoundedUp(s, e, unit_);
      withRadius(signedR < 0 ? -half : half);
    }
    return found;
  }

  const NcWords w_;  // in program coordinates: no origin
  const bool byRadius_, clockwise_;
  const double unit_;
};

}  // namespace

double WordsStrayBound(int floatPoint) { return (std::sqrt(0.5) + kArcStraySlack) * Unit(floatPoint); }

const char* MotionCodeText(int code) { return code == 1 ? "G01" : code == 2 ? "G02" : "G03"; }

std::vector<NcArcBlock> ArcBlocks(const NcWords& w, bool byRadius, bool clockwise, double sx, double sy, double ex,
                                  double ey, double cx, double cy, double signedR) {
  // Everything in program coordinates, as the words give them.
  NcWords program = w;
  program.OriginX = program.OriginY = 0;
  const Pt c{cx - w.OriginX, cy - w.OriginY}, s{sx - w.OriginX, sy - w.OriginY}, e{ex - w.OriginX, ey - w.OriginY};
  const double r = std::fabs(signedR);
  const double from = Angle(c, s);
  double turn = TurnTo(from, Angle(c, e), clockwise ? -1 : 1);
  // An arc beyond a half circle whose ends meet goes all the way round.
  if (signedR < 0 && turn < 1e-9) turn = kTwoPi;
  const ArcPath meant{c, r, r, from, clockwise ? -turn : turn};
  std::vector<NcArcBlock> blocks;
  ArcWriter(program, byRadius, clockwise).Write(meant, s, e, signedR < 0, 0, blocks);
  return blocks;
}

std::vector<NcArcBlock> FullCircleBlocks(const NcWords& w, bool clockwise, double sx, double sy, double cx,
                                         double cy) {
  NcWords program = w;
  program.OriginX = program.OriginY = 0;
  const Pt c{cx - w.OriginX, cy - w.OriginY}, s{sx - w.OriginX, sy - w.OriginY};
  const double r = Dist(s, c);
  std::vector<NcArcBlock> blocks;
  ArcWriter(program, false, clockwise).WriteCircle({c, r, r, Angle(c, s), clockwise ? -kTwoPi : kTwoPi}, s, blocks);
  return blocks;
}

}  // namespace jv
