// The wireframe of an ACIS body: the SAT records are walked from the lumps
// down to the edges, and every edge of every face loop becomes a child.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "import/dwg/model/converter.h"
#include "import/dwg/model/drawn_entities.h"
#include "import/dwg/model/groups.h"
#include "import/dwg/model/table_items.h"

namespace jv::dwg {

namespace {

// Turns the stored body text into line, ellipse and spline children drawn with the body's own pen.
// Loading decodes the text, cuts it into records and follows their $ references, which are indexes
// into the record list, and the children found then go through the group's loading. Pen, line
// pattern and layer must be settled before the walk, because each child takes them over as it is
// added. A broken reference met between lump and edge throws and leaves the body without children,
// while an edge with no curve, or a curve of another kind, is passed over.
constexpr char kSeparator = '\x7F';

// Anything that makes the text unusable; the body then shows nothing.
struct BrokenSAT : std::runtime_error {
  BrokenSAT() : std::runtime_error("broken ACIS text") {}
};

bool IsNumber(std::string_view t, double& v) {
  if (t.empty()) return false;
  if (t.front() == '+') t.remove_prefix(1);
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// Stricter than IsNumber: 2.0 fails because the parse stops at the point, and a value too large
// for int fails too, which makes Ref throw.
bool IsInteger(std::string_view t, int& v) {
  if (t.empty()) return false;
  if (t.front() == '+') t.remove_prefix(1);
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// Line and tokens are views, not copies, so the decoded text must outlive the records.
struct Record {
  std::string_view line;
  std::vector<std::string_view> tokens;
  // Matches inside longer words as well, where HasToken wants a whole token.
  bool Holds(std::string_view word) const { return line.find(word) != std::string_view::npos; }
  bool HasToken(std::string_view word) const {
    for (auto t : tokens)
      if (t == word) return true;
    return false;
  }
};

// Degrees of a point on the ellipse, measured from its major axis.
double ParameterAngle(const TFPoint& P, const TFPoint& Centre, const TFPoint& Major, double Ratio) {
  double c = std::sqrt(Major.X * Major.X + Major.Y * Major.Y + Major.Z * Major.Z);
  // Keeps a major axis of no length from dividing by zero; with a zero axis and a nonzero ratio
  // the result is then 90.
  if (c <= 1e-10) c = 90;
  const TFPoint u{Major.X / c, Major.Y / c, Major.Z / c};
  const TFPoint d{P.X - Centre.X, P.Y - Centre.Y, P.Z - Centre.Z};
  // Both coordinates are scaled to a unit circle, so the angle is the ellipse's parameter, not the
  // plain direction. With a major axis of (2, 0, 0) and ratio 0.5, the point (1.414, 0.707) gives
  // x and y of about 724 and so 45 degrees, where its direction is about 26.6.
  const double x = (u.X * d.X + u.Y * d.Y + u.Z * d.Z) * 1024 / c;
  const double y = (u.X * d.Y - u.Y * d.X) * 1024 / (c * Ratio);
  // The factor 1024 cancels in the quotient below and matters only for this threshold, which keeps
  // x from being a zero divisor.
  if (std::fabs(x) < 1e-6) return y >= 0 ? 90 : 270;
  const double a = std::atan(std::fabs(y) / std::fabs(x)) * 180 / M_PI;
  // The arctangent saw magnitudes only, so the signs pick the quadrant: 45 becomes 45, 315, 135 or
  // 225.
  if (x >= 0 && y >= 0) return a;
  if (x >= 0) return 360 - a;
  if (y >= 0) return 180 - a;
  return 180 + a;
}

class SATWalk {
 public:
  SATWalk(TcdDXFACISEntity& Body, TcdDXFConverter* Converter, std::string_view Text)
      : body_(Body), converter_(Converter) {
    size_t start = 0;
    while (start <= Text.size()) {
      size_t end = Text.find("\r\n", start);
      if (end == std::string_view::npos) end = Text.size();
      Record r;
      r.line = Text.substr(start, end - start);
      size_t t = 0;
      // An empty line still yields one empty token, so tokens[0] can be read on any record built
      // here.
      while (t <= r.line.size()) {
        size_t e = r.line.find(kSeparator, t);
        if (e == std::string_view::npos) e = r.line.size();
        r.tokens.push_back(r.line.substr(t, e - t));
        t = e + 1;
      }
      records_.push_back(std::move(r));
      if (end == Text.size()) break;
      start = end + 2;
    }
  }

  void Run() {
    int lump = -1;
    for (size_t i = 1; i < records_.size(); ++i)
      if (records_[i].Holds("lump")) {
        lump = static_cast<int>(i);
        break;
      }
    if (lump < 0) return;
    const auto separators = std::count(records_[lump].line.begin(), records_[lump].line.end(), kSeparator);
    // The lump line shows which layout the text has. Six separators make seven tokens, counting
    // the # and the empty one after it; any other count keeps the longer layout's positions.
    if (separators == 6) G = 2, H = 3, J = 4, K = 5;
    long_layout_ = separators != 6;
    // The header lines run into the first record: the body's word may
    // come after them.
    for (size_t i = 0; i < static_cast<size_t>(lump); ++i) {
      const auto& t = records_[i].tokens;
      const auto body = std::find(t.begin(), t.end(), "body");
      if (body == t.end()) continue;
      // Must precede the walk, since Place and Turn apply the transform while the curves are being
      // built.
      ReadTransform(records_[i], static_cast<size_t>(body - t.begin()));
      break;
    }
    std::unordered_set<int> lumps;
    // In lumps, shells, faces and loops, field G names the next of the same kind. Field H leads
    // one level down, except in a shell, whose first face is in J. An index of 0 or less ends the
    // chain.
    for (int l = lump; l > 0; l = Ref(l, G)) {
      Visit(lumps, l);
      std::unordered_set<int> shells;
      for (int s = Ref(l, H); s > 0; s = Ref(s, G)) {
        Visit(shells, s);
        std::unordered_set<int> faces;
        for (int f = Ref(s, J); f > 0; f = Ref(f, G)) Face(f, faces);
      }
    }
  }

 private:
  const Record& At(int Index) const {
    if (Index < 0 || Index >= static_cast<int>(records_.size())) throw BrokenSAT();
    return records_[Index];
  }
  std::string_view Token(int Index, int Position) const {
    const Record& r = At(Index);
    if (Position < 0 || Position >= static_cast<int>(r.tokens.size())) throw BrokenSAT();
    return r.tokens[Position];
  }
  // "$12" gives 12 and "$-1" gives -1; a token without the $ is broken text.
  int Ref(int Index, int Position) const {
    std::string_view t = Token(Index, Position);
    int v = 0;
    if (t.empty() || t.front() != '$' || !IsInteger(t.substr(1), v)) throw BrokenSAT();
    return v;
  }
  double Number(int Index, int Position) const {
    double v = 0;
    if (!IsNumber(Token(Index, Position), v)) throw BrokenSAT();
    return v;
  }
  // A chain that meets one of its records again never ends.
  static void Visit(std::unordered_set<int>& Seen, int Index) {
    if (!Seen.insert(Index).second) throw BrokenSAT();
  }

  // F is a copy, so moving on to another face below leaves the caller's chain at the face it
  // passed in.
  void Face(int F, std::unordered_set<int>& Faces) {
    Visit(Faces, F);
    int loop = Ref(F, H);
    // A face may name a face in place of its loop: that one is taken.
    while (loop > 0 && At(loop).tokens[0].find("face") != std::string_view::npos) {
      Visit(Faces, loop);
      F = loop;
      loop = Ref(F, H);
    }
    std::unordered_set<int> loops;
    for (; loop > 0; loop = Ref(loop, G)) {
      Visit(loops, loop);
      ++loop_counter_;
      const int first = Ref(loop, H);
      std::unordered_set<int> coedges;
      int c = first;
      // Coedges form a ring that must close on its first member; an end marker or a return to a
      // later member is broken text.
      do {
        if (c <= 0) throw BrokenSAT();
        Visit(coedges, c);
        Coedge(c);
        c = Ref(c, G);
      } while (c != first);
    }
  }

  // The body's transform record: its points are kept before it is applied.
  // A body without one, or with one that does not read, stays as it is.
  void ReadTransform(const Record& Body, size_t Word) {
    // Counted from the body's word, not from the line's start, because header tokens may stand
    // before it.
    const size_t at = Word + static_cast<size_t>(J);
    int t = 0;
    if (at >= Body.tokens.size() || Body.tokens[at].size() < 2 || Body.tokens[at].front() != '$' ||
        !IsInteger(Body.tokens[at].substr(1), t) || t <= 0 || t >= static_cast<int>(records_.size()))
      return;
    const Record& r = records_[t];
    if (r.tokens.empty() || r.tokens[0].find("transform") == std::string_view::npos) return;
    double v[13];
    int n = 0;
    // The longer layout has one more leading field; starting past it keeps a number there from
    // being taken as the first matrix value.
    for (size_t i = long_layout_ ? 3 : 2; i < r.tokens.size() && n < 13; ++i)
      if (IsNumber(r.tokens[i], v[n])) ++n;
    if (n < 13) return;
    // The thirteenth number scales the axes but not the shift: with scale 2, unit axes and shift
    // (10, 0, 0), the point (3, 0, 0) lands at (16, 0, 0).
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) axes_[i][j] = v[3 * i + j] * v[12];
    shift_ = {v[9], v[10], v[11]};
    const double(&a)[3][3] = axes_;
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    mirrored_ = det < 0;
  }
  // A direction through the transform (rows are the images of the axes).
  TFPoint Turn(const TFPoint& P) const {
    const double(&a)[3][3] = axes_;
    return {P.X * a[0][0] + P.Y * a[1][0] + P.Z * a[2][0], P.X * a[0][1] + P.Y * a[1][1] + P.Z * a[2][1],
            P.X * a[0][2] + P.Y * a[1][2] + P.Z * a[2][2]};
  }
  TFPoint Place(const TFPoint& P) const {
    const TFPoint t = Turn(P);
    return {t.X + shift_.X, t.Y + shift_.Y, t.Z + shift_.Z};
  }

  TFPoint VertexPoint(int Vertex) const {
    int p = Ref(Vertex, H);
    // Follows H until a point record turns up. The step bound ends a ring of records that holds
    // none.
    for (int steps = 0; At(p).tokens[0].find("point") == std::string_view::npos; ++steps) {
      if (steps > static_cast<int>(records_.size())) throw BrokenSAT();
      p = Ref(p, H);
    }
    return Place({Number(p, G), Number(p, H), Number(p, J)});
  }

  void Coedge(int C) {
    const int edge = Ref(C, K);
    // The faces on both sides of an edge name it: it is drawn once.
    if (!edges_.insert(edge).second) return;
    // The sense comes from the coedge that reached the edge first; later ones have already
    // returned above.
    const bool reversed = At(C).Holds("reversed");
    const int start = Ref(edge, G);
    // The longer layout has extra fields between these: the end vertex is at 6 and the curve at 9,
    // against 3 and 5 in the short one.
    const int end = Ref(edge, long_layout_ ? H + 1 : H);
    const int curve = Ref(edge, long_layout_ ? K + 2 : K);
    if (curve <= 0) return;
    TFPoint p1 = VertexPoint(start), p2 = VertexPoint(end);
    const std::string_view type = At(curve).tokens[0];
    if (type.find("straight") != std::string_view::npos) {
      auto line = std::make_unique<TcdDXFLine>();
      line->Point1 = reversed ? p2 : p1;
      line->Point2 = reversed ? p1 : p2;
      Add(std::move(line));
    } else if (type.find("ellipse") != std::string_view::npos) {
      Ellipse(curve, p1, p2, reversed);
    } else if (type.find("intcurve") != std::string_view::npos) {
      Spline(curve, reversed);
    }
  }

  void Ellipse(int Curve, TFPoint P1, TFPoint P2, bool Reversed) {
    const Record& r = At(Curve);
    double v[10];
    int n = 0;
    // Non-numeric tokens are skipped. The ten numbers are centre, normal, major axis and ratio, in
    // that order.
    for (size_t i = G; i < r.tokens.size() && n < 10; ++i)
      if (IsNumber(r.tokens[i], v[n])) ++n;
    if (n < 10) throw BrokenSAT();
    auto e = std::make_unique<TcdDXFEllipse>();
    e->Point1 = Place({v[0], v[1], v[2]});
    // A mirroring transform turns the normal round with the curve.
    e->Extrusion = Ort(Turn({v[3], v[4], v[5]}));
    if (mirrored_) e->Extrusion = Reverse(e->Extrusion);
    e->MajorAxis = Turn({v[6], v[7], v[8]});
    e->Ratio = v[9];
    // ParameterAngle takes its cross product from X and Y alone, so centre, axis and both ends
    // must go through the same change before the angles are measured.
    if (IsExtruded(e->Extrusion)) {
      DoPreExtrusion(e->Point1, e->Extrusion);
      DoPreExtrusion(e->MajorAxis, e->Extrusion);
      DoPreExtrusion(P1, e->Extrusion);
      DoPreExtrusion(P2, e->Extrusion);
    }
    e->StartAngle = ParameterAngle(P1, e->Point1, e->MajorAxis, e->Ratio);
    e->EndAngle = ParameterAngle(P2, e->Point1, e->MajorAxis, e->Ratio);
    // The end must lie past the start: 270 to 90 becomes 270 to 450, and an edge whose ends
    // coincide becomes a full turn.
    if (e->EndAngle <= e->StartAngle) e->EndAngle += 360;
    e->PreExtrude = 0;
    // Unlike a line, which swaps its ends, a reversed curve keeps its data and is marked in Flags.
    if (Reversed) e->Flags |= 8;
    Add(std::move(e));
  }

  void Spline(int Curve, bool Reversed) {
    const Record& r = At(Curve);
    const auto& t = r.tokens;
    const bool built = r.HasToken("bldcur");
    if (!r.HasToken("open") && !r.HasToken("periodic") && !r.HasToken("closed")) return;
    if (built) {
      for (size_t i = 0; i + 1 < t.size(); ++i)
        if (t[i] == "bldcur") {
          if (t[i + 1] == "open" || t[i + 1] == "periodic") return;
          break;
        }
    }
    size_t i = 0;
    // The order of the words decides, not their place in the line: "open" wins even if "closed"
    // stands earlier. The first integer after the word is the number of knot pairs.
    for (std::string_view word : {"open", "periodic", "closed"}) {
      for (i = 0; i < t.size() && t[i] != word; ++i) {}
      if (i < t.size()) break;
    }
    int count = 0;
    while (i < t.size() && !IsInteger(t[i], count)) ++i;
    if (i >= t.size()) throw BrokenSAT();
    ++i;
    auto s = std::make_unique<TcdDXFSpline>();
    for (int k = 0; k < count; ++k) {
      double knot = 0;
      int m = 0;
      if (i + 1 >= t.size() || !IsNumber(t[i], knot) || !IsInteger(t[i + 1], m)) throw BrokenSAT();
      i += 2;
      // A multiplicity above one is raised by one: the pairs 0 3 and 1 3 give four zeros and four
      // ones, the eight knots of a clamped cubic with four controls.
      for (int j = 0; j < m + (m > 1 ? 1 : 0); ++j) s->AddKnot(static_cast<float>(knot));
    }
    const bool weights = r.HasToken("nurbs") ||
                         (body_.WeightsFlag && (r.HasToken("parcur") ||
                                                (r.HasToken("exactcur") && !r.HasToken("periodic"))));
    for (;;) {
      TFPoint p;
      // The list carries no count here, so it ends at the first three tokens that are not all
      // numbers; unlike a bad knot, this is no error.
      if (i + 2 >= t.size() || !IsNumber(t[i], p.X) || !IsNumber(t[i + 1], p.Y) || !IsNumber(t[i + 2], p.Z))
        break;
      i += 3;
      s->Controls.push_back(Place(p));
      double weight = 0;
      if (weights) {
        // Reading the weight keeps the triples in step; otherwise in 0 0 0 1 5 0 0 1 the first 1
        // would become the next point's X.
        if (i >= t.size() || !IsNumber(t[i], weight)) break;
        ++i;
      }
    }
    // Too little for a curve drops this edge only; the rest of the body stays.
    if (s->Knots.size() < (built ? 3u : 2u) || s->Controls.size() < 2) return;
    if (Reversed) s->Flags |= 8;
    Add(std::move(s));
  }

  void Add(std::unique_ptr<TcdDXFPenLine> Child) {
    TcdDXFPenLine& pen = *body_.PenLine;
    Child->SetLineTypeScale(body_.GetLineTypeScale());
    Child->Pen = pen.Pen;
    Child->Lines = pen.Lines;
    Child->Layer = body_.Layer;
    Child->Converter = converter_;
    // The callback gets the child with pen and layer set, but before it is loaded and numbered.
    if (converter_ && converter_->OnCreate) converter_->OnCreate.Code(converter_->OnCreate.Data, Child.get());
    Child->Loaded(converter_);
    // Children of one loop share its number; an edge between two faces keeps that of the loop that
    // met it first.
    Child->Handle = loop_counter_;
    std::unique_ptr<TcdDXFEntity> e = std::move(Child);
    body_.Entities.push_back(std::move(e));
  }

  TcdDXFACISEntity& body_;
  TcdDXFConverter* converter_;
  std::vector<Record> records_;
  bool long_layout_ = true;
  // Token positions in the longer layout; Run replaces them before any reference is followed.
  int G = 4, H = 5, J = 6, K = 7;
  int loop_counter_ = 0;
  std::unordered_set<int> edges_;
  double axes_[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  TFPoint shift_{0, 0, 0};
  bool mirrored_ = false;
};

}  // namespace

// The pen line is made with the entity, and the accessors below forward to it without a test.
TcdDXFACISEntity::TcdDXFACISEntity() : PenLine(std::make_unique<TcdDXFPenLine>()) {}
TcdDXFACISEntity::~TcdDXFACISEntity() = default;

int32_t TcdDXFACISEntity::GetColor() const { return PenLine->GetColor(); }
void TcdDXFACISEntity::SetColor(int32_t Value) { PenLine->SetColor(Value); }
TFPoint TcdDXFACISEntity::GetExtrusion() const { return PenLine->Extrusion; }
TcdLines* TcdDXFACISEntity::GetLines() const { return PenLine->Lines; }
double TcdDXFACISEntity::GetLineTypeScale() const { return PenLine->GetLineTypeScale(); }
void TcdDXFACISEntity::SetLineTypeScale(double Value) { PenLine->SetLineTypeScale(Value); }
void TcdDXFACISEntity::SetLType(TcdDXFLineType* Value) { PenLine->SetLType(Value); }
// Both are set because Loaded takes Layer from the pen line again.
void TcdDXFACISEntity::SetLayer(TcdDXFLayer* Value) {
  PenLine->SetLayer(Value);
  Layer = Value;
}

void TcdDXFACISEntity::AssignEntity(TcdDXFEntity* Source) {
  TcdDXFObjectEntity::AssignEntity(Source);
  auto* src = As<TcdDXFACISEntity>(Source);
  if (!src || src == this) return;
  // Children are not copied, only the text they come from; the copy has no wireframe until Loaded
  // runs on it.
  Entities.clear();
  SATText = src->SATText;
  TextSource = src->TextSource;
  PenLine->AssignEntity(src->PenLine.get());
  WeightsFlag = src->WeightsFlag;
}

void TcdDXFACISEntity::Loaded(TcdDXFConverter* Converter) {
  // Loading again rebuilds the children instead of adding a second set.
  Entities.clear();
  Box = BadRect();
  if (Handle == -1) {
    Handle = PenLine->Handle;
    PaperSpace = PenLine->PaperSpace;
  }
  PenLine->SetLines();
  PenLine->Lines->SetScale((Converter ? Converter->GetLScale() : 1.0) * GetLineTypeScale());
  Layer = PenLine->Layer;
  if (!Layer && Converter) Layer = Converter->LayerByName("0");
  if (!SATText.empty()) {
    std::string text;
    text.reserve(SATText.size() + SATText.size() / 8);
    for (char stored : SATText) {
      // A stored space (0x20) turns into 0x7F, the token separator. Line breaks in the text are
      // dropped and only # ends a record, so a line's index is the number that references use.
      const char c = static_cast<char>(stored ^ 0x5F);
      if (c == '#') {
        text += "#\x7F\r\n";
      } else if (c != 0 && c != '\r' && c != '\n') {
        text += c;
      }
    }
    try {
      SATWalk(*this, Converter, text).Run();
    } catch (const BrokenSAT&) {
      // Children added before the fault go too, so no partial wireframe is left.
      Entities.clear();
    }
  }
  TcdDXFGroup::Loaded(Converter);
}

}  // namespace jv::dwg
