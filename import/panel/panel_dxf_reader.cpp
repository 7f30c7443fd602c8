#include "import/panel/panel_dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "core/files/dxf_writer.h"
#include "core/model/note_text_metrics.h"
#include "import/panel/panel_dxf_lines.h"
#include "import/panel/panel_geometry.h"
#include "platform/text/cp932.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * kPi;
constexpr double kRadPerDeg = kPi / 180;

// INSERT and DIMENSION entities copy block records: a small file could ask
// for billions of them. Once this many records are copied the read stops,
// keeping them, and says so.
constexpr long kMaxExpandedRecords = 1'000'000;

constexpr DxfReadStop kTooManyCopies{"DXF Too Many Block Copies Line is : "};

// `start` and `end` brought down by whole turns until `end` is at most one
// turn; done in one step, so that a huge angle cannot stall the read.
void ReduceTurns(double& start, double& end, double turn) {
  if (!(end > turn)) return;
  const double turns = std::ceil((end - turn) / turn);
  start -= turns * turn;
  end -= turns * turn;
}

struct LayerEntry {
  int lineType = 0;
  int colour = 0;
  std::string name;
};

// One stored block entity, its geometry relative to the block's base point.
struct BlockRecord {
  TEntitie kind = TEntitie::etPoint;
  int lineType = 0;
  int colour = 0;
  std::string block;
  std::string text;
  double g[8] = {};
  bool last = false;    // last point of a hatch or spline
  bool closed = false;  // spline points: the spline is closed
};

struct Vertex {
  double x, y, bulge;
};

enum class GroupEnd { Zero, Stop, File };

class PanelDxfReader {
 public:
  PanelDxfReader(TPanelStore& panel, std::istream& in) : panel_(panel), src_(in) {}

  void Run() {
    panel_.ExtMinX = panel_.ExtMinY = 0;
    panel_.JwwPaperSize = -1;
    while (!src_.AtEnd()) {
      const int code = NextCode();
      NextLine();
      if (code == 0) NoteObjectName(src_.current);
      if (code != 2) continue;
      const std::string& name = src_.current;
      if (name == "HEADER")
        HeaderSection();
      else if (name == "TABLES")
        TablesSection();
      else if (name == "BLOCKS")
        EntitySection(true);
      else if (name == "ENTITIES")
        EntitySection(false);
    }
    // A file cut short reads like a whole one up to its cut: only the
    // missing end of file tells them apart.
    if (!ended_) throw kDxfSyntaxError;
    // The program's own export comes back where it was drawn.
    if (ownExport_) panel_.ExtMinX = panel_.ExtMinY = 0;
  }

  int32_t Line() const { return src_.counter; }

 private:
  // The value of a group 0 read by a section or the section dispatch.
  void NoteObjectName(std::string_view name) {
    if (DxfTrimmed(name) == "EOF") ended_ = true;
  }

  // ---- line readers -----------------------------------------------------------
  void NextLine() { src_.NextLine(); }
  int NextCode() {
    NextLine();
    src_.current = std::string(DxfTrimmed(src_.current));
    return DxfToInt(src_.current);
  }
  double NextReal() {
    NextLine();
    src_.current = std::string(DxfTrimmed(src_.current));
    return DxfToReal(src_.current);
  }
  std::string NextText() {
    NextLine();
    return src_.current;
  }
  // A text or a name in the program's CP932.
  std::string NextLocalText() {
    std::string text;
    NextLocalText(text);
    return text;
  }
  // The same into `into`, reusing its room (a name read for every entity).
  void NextLocalText(std::string& into) {
    NextLine();
    if (utf8_)
      into = jv::Cp932FromUtf8Replacing(src_.current);
    else
      into.assign(src_.current);
  }
  // The current line as a code, as the section loops convert it (untrimmed).
  int LineCode() const { return DxfToInt(src_.current); }
  bool AtEnd() { return src_.AtEnd(); }

  // Reads the groups of one entity until group 0, one of `stops` or the end
  // of the file. `group` reads the value of a code it knows and says so;
  // other values are skipped.
  template <class F>
  GroupEnd Groups(F&& group, std::initializer_list<int> stops = {}) {
    while (!AtEnd()) {
      const int code = NextCode();
      if (code == 0) return GroupEnd::Zero;
      if (std::find(stops.begin(), stops.end(), code) != stops.end()) return GroupEnd::Stop;
      if (!group(code)) NextLine();
    }
    return GroupEnd::File;
  }

  // ---- sections ----------------------------------------------------------------
  void HeaderSection() {
    NextLine();
    while (!AtEnd()) {
      const int code = LineCode();
      if (code == 999) {
        NextLine();
        ownExport_ = DxfTrimmed(src_.current) == jv::kDxfExportComment;
        NextLine();
      } else if (code == 9) {
        NextLine();
        if (src_.current == "$ACADVER") {
          NextLine();
          NextLine();
          // From AC1021 on, texts and names are UTF-8.
          const std::string_view v = DxfTrimmed(src_.current);
          utf8_ = v.size() == 6 && v.starts_with("AC1") && v >= "AC1021";
          NextLine();
          continue;
        }
        if (src_.current != "$EXTMIN") {
          NextLine();
          continue;
        }
        while (!AtEnd()) {
          NextLine();
          const int c = LineCode();
          if (c == 10)
            panel_.ExtMinX = NextReal();
          else if (c == 20)
            panel_.ExtMinY = NextReal();
          else if (c == 0 || c == 9)
            break;  // the code line is looked at again
          else
            NextLine();
        }
      } else if (code == 0) {
        NextLine();
        NoteObjectName(src_.current);
        if (src_.current == "ENDSEC") return;
        NextLine();
      } else {
        NextLine();
        NextLine();
      }
    }
  }

  // In the table and entity loops: reads on to the value of the next
  // group 0, passing other pairs over. False at the end of the file.
  bool NextZeroValue() {
    while (!AtEnd()) {
      const bool zero = LineCode() == 0;
      NextLine();
      if (zero) return true;
      NextLine();
    }
    return false;
  }

  void TablesSection() {
    NextLine();
    while (NextZeroValue()) {
      NoteObjectName(src_.current);
      if (src_.current == "ENDSEC") return;
      if (src_.current != "LAYER") {
        NextLine();
        continue;
      }
      LayerEntry e;
      while (!AtEnd()) {
        NextLine();
        const int c = LineCode();
        if (c == 2) {
          e.name = DecodeUnicodeCodes(NextLocalText());
        } else if (c == 6) {
          e.lineType = LineTypeOfName(NextText());
        } else if (c == 62) {
          e.colour = PanelColorOfAci(NextCode());
        } else if (c == 0) {
          layers_[e.name] = e;  // a later entry of the same name wins
          panel_.AddLayer(e.name);
          break;  // the "0" line starts the next entry
        } else {
          NextLine();
        }
      }
    }
  }

  void EntitySection(bool blocks) {
    NextLine();
    while (NextZeroValue()) {
      lineType_ = 5;
      colour_ = -1;
      layer_.clear();
      if (!blocks) width_ = 1;
      const std::string name = src_.current;
      NoteObjectName(name);
      if (name == "ENDSEC") return;
      if (!(blocks ? BlockEntity(name) : Entity(name))) NextLine();
    }
  }

  // ---- shared groups -------------------------------------------------------------
  enum : unsigned { kType = 1, kLayer = 2, kColour = 4 };
  bool Style(int code, unsigned which) {
    if (code == 6 && (which & kType)) {
      lineType_ = LineTypeOfName(NextText());
    } else if (code == 8 && (which & kLayer)) {
      NextLocalText(layer_);
      layer_ = DecodeUnicodeCodes(std::move(layer_));
    } else if (code == 62 && (which & kColour)) {
      colour_ = PanelColorOfAci(NextCode());
    } else {
      return false;
    }
    return true;
  }
  // Groups 10.. and 20.. of the first `n` points.
  bool Corner(int code, int n) {
    if (code >= 10 && code < 10 + n)
      x_[code - 10] = NextReal();
    else if (code >= 20 && code < 20 + n)
      y_[code - 20] = NextReal();
    else
      return false;
    return true;
  }

  void ResolveByLayer(int& lineType, int& colour, const std::string& layer) const {
    const auto found = layers_.find(layer);
    if (lineType == 5) lineType = found == layers_.end() ? 0 : found->second.lineType;
    if (colour < 0) colour = found == layers_.end() ? 0 : found->second.colour;
  }
  void Resolve() { ResolveByLayer(lineType_, colour_, layer_); }

  // ---- ENTITIES ------------------------------------------------------------------
  // False for names it does not read.
  bool Entity(const std::string& name) {
    const unsigned all = kType | kLayer | kColour;
    if (name == "POINT") {
      if (Groups([&](int c) { return Style(c, kLayer | kColour) || Corner(c, 1); }, {67}) == GroupEnd::Zero) {
        Resolve();
        panel_.AddPoint(x_[0], y_[0], colour_, layer_);
      }
    } else if (name == "LINE") {
      if (Groups([&](int c) { return Style(c, all) || Corner(c, 2); }, {67}) == GroupEnd::Zero) {
        Resolve();
        panel_.AddLine(x_[0], y_[0], x_[1], y_[1], lineType_, width_, colour_, layer_);
      }
    } else if (name == "SOLID") {
      if (Groups([&](int c) { return Style(c, all) || Corner(c, 4); }) == GroupEnd::Zero) {
        Resolve();
        panel_.AddSolid(x_[0], y_[0], x_[1], y_[1], x_[3], y_[3], x_[2], y_[2], colour_, layer_);
      }
    } else if (name == "POLYLINE") {
      Polyline(false);
    } else if (name == "LWPOLYLINE") {
      LwPolyline(false);
    } else if (name == "CIRCLE") {
      if (Groups([&](int c) { return Style(c, all) || Corner(c, 1) || Real(c, 40, radius_); }, {67}) ==
          GroupEnd::Zero) {
        Resolve();
        panel_.AddCircle(x_[0], y_[0], radius_, lineType_, width_, colour_, layer_);
      }
    } else if (name == "ARC") {
      const auto g = [&](int c) {
        return Style(c, all) || Corner(c, 1) || Real(c, 40, radius_) || Real(c, 50, start_) || Real(c, 51, end_);
      };
      if (Groups(g, {67}) == GroupEnd::Zero) {
        Resolve();
        double a1 = start_, a2 = end_;
        ReduceTurns(a1, a2, 360);
        panel_.AddArc(x_[0], y_[0], radius_, a1 * kRadPerDeg, a2 * kRadPerDeg, lineType_, width_, colour_, layer_);
      }
    } else if (name == "ELLIPSE") {
      double unused;
      const auto g = [&](int c) {
        return Style(c, all) || Corner(c, 2) || Real(c, 40, ratio_) || Real(c, 41, start_) || Real(c, 42, end_) ||
               Real(c, 210, unused) || Real(c, 220, unused);
      };
      if (Groups(g, {67}) == GroupEnd::Zero) {
        Resolve();
        double a1 = start_, a2 = end_;
        ReduceTurns(a1, a2, kTwoPi);
        // An elliptic arc across parameter 0 is taken a turn back, as arcs
        // are; the panel would refuse it otherwise.
        PanelNormalizeArc(a1, a2);
        const double major = std::hypot(x_[1], y_[1]);
        panel_.AddElps(x_[0], y_[0], PanelDirectionAngle(x_[1], y_[1]), major, major * ratio_, a1, a2, lineType_,
                       width_, colour_, layer_);
      }
    } else if (name == "HATCH") {
      TArrayDPoint points;
      if (Hatch([&](double x, double y) { points.push_back({x, y}); }) == GroupEnd::Zero) {
        Resolve();
        panel_.AddHatch(points, colour_, layer_);
      }
    } else if (name == "SPLINE") {
      TArrayDPoint points;
      int flags = 0;
      const auto g = [&](int c) {
        if (c == 20) {
          y_[0] = NextReal();
          const TDPoint p{x_[0], y_[0]};
          if (points.empty() || !(points.back() == p)) points.push_back(p);
          return true;
        }
        if (c == 70) {
          flags = NextCode();
          return true;
        }
        return Style(c, all) || Real(c, 10, x_[0]);
      };
      if (Groups(g) == GroupEnd::Zero && points.size() >= 3) {
        Resolve();
        if (points.back() == points.front()) points.pop_back();
        panel_.AddSpline(points, (flags & 1) != 0, lineType_, width_, colour_, layer_);
      }
    } else if (name == "TEXT" || name == "ATTRIB") {
      rotation_ = 0;
      if (Groups([&](int c) { return TextGroup(c); }, {67}) == GroupEnd::Zero) {
        Resolve();
        const jv::TextPlace note = jv::NoteOfDxfText(x_[0], y_[0], rotation_, height_);
        panel_.AddText(note.X, note.Y, rotation_, note.Height, colour_, text_, layer_);
      }
    } else if (name == "DIMENSION") {
      const auto g = [&](int c) { return Style(c, kLayer | kColour) || Text(c, 2, blockName_); };
      if (Groups(g, {67}) != GroupEnd::File) Expand(false);
    } else if (name == "INSERT") {
      scaleX_ = scaleY_ = 1.0;
      const auto g = [&](int c) {
        return Style(c, kLayer | kColour) || Text(c, 2, blockName_) || Real(c, 10, insertX_) ||
               Real(c, 20, insertY_) || Real(c, 41, scaleX_) || Real(c, 42, scaleY_);
      };
      if (Groups(g, {67}) != GroupEnd::File) Expand(true);
    } else {
      return false;
    }
    return true;
  }

  bool Real(int code, int wanted, double& into) {
    if (code != wanted) return false;
    into = NextReal();
    return true;
  }
  bool Text(int code, int wanted, std::string& into) {
    if (code != wanted) return false;
    into = NextText();
    return true;
  }
  bool Int(int code, int wanted) {
    if (code != wanted) return false;
    NextCode();
    return true;
  }

  // The groups of TEXT and ATTRIB; the rotation is kept in radians.
  bool TextGroup(int code) {
    if (code == 1) {
      text_ = ConvertTextCodes(NextLocalText());
      return true;
    }
    if (code == 50) {
      rotation_ = NextReal() * kRadPerDeg;
      return true;
    }
    return Style(code, kLayer | kColour) || Corner(code, 1) || Real(code, 40, height_);
  }

  // The boundary points of a hatch: the 10/20 pairs after the first (the
  // elevation point) up to group 97.
  template <class Take>
  GroupEnd Hatch(Take&& take, std::function<void()> at97 = nullptr) {
    bool first = true, stopped = false;
    return Groups([&](int c) {
      if (c == 20) {
        y_[0] = NextReal();
        if (first)
          first = false;
        else if (!stopped)
          take(x_[0], y_[0]);
        return true;
      }
      if (c == 97) {
        NextCode();
        stopped = true;
        if (at97) at97();
        return true;
      }
      return Style(c, kType | kLayer | kColour) || Real(c, 10, x_[0]) || Int(c, 72);
    });
  }

  // ---- polylines -------------------------------------------------------------------
  void Polyline(bool block) {
    bool closed = false;
    const auto header = [&](int c) {
      if (c == 70) {
        closed = NextCode() > 0;
        return true;
      }
      return Style(c, kType | kLayer | kColour);
    };
    const GroupEnd end = block ? Groups(header) : Groups(header, {67});
    if (end == GroupEnd::File) return;
    Resolve();
    std::vector<Vertex> vertices;
    while (!AtEnd()) {
      NextLine();
      if (src_.current == "VERTEX") {
        Groups([&](int c) {
          if (c == 10) {
            vertices.push_back({NextReal(), 0, 0});
            return true;
          }
          if (vertices.empty()) return false;
          return Real(c, 20, vertices.back().y) || Real(c, 42, vertices.back().bulge);
        });
      } else if (src_.current == "SEQEND") {
        EmitPolyline(vertices, closed, block);
        NextLine();
        return;
      } else {
        NextLine();
      }
    }
  }

  void LwPolyline(bool block) {
    bool closed = false;
    std::vector<Vertex> vertices;
    const auto g = [&](int c) {
      if (c == 10) {
        vertices.push_back({NextReal(), 0, 0});
        return true;
      }
      if (c == 70) {
        closed = NextCode() > 0;
        return true;
      }
      if (Style(c, kType | kLayer | kColour) || Int(c, 90)) return true;
      if (vertices.empty()) return false;  // a Y or bulge before any vertex belongs to none
      return Real(c, 20, vertices.back().y) || Real(c, 42, vertices.back().bulge);
    };
    if (Groups(g) != GroupEnd::Zero) return;
    Resolve();
    EmitPolyline(vertices, closed, block);
  }

  void EmitPolyline(const std::vector<Vertex>& v, bool closed, bool block) {
    for (size_t i = 1; i < v.size(); ++i) Segment(v[i - 1], v[i], block);
    if (closed && !v.empty()) Segment(v.back(), v.front(), block);
  }

  // A segment from `a` to `b` with the bulge of `a`: a line, or an arc
  // whose included angle is four times the arc tangent of the bulge.
  void Segment(const Vertex& a, const Vertex& b, bool block) {
    if (a.bulge == 0) {
      if (block)
        Store(TEntitie::etLine, lineType_, colour_, {a.x - baseX_, a.y - baseY_, b.x - baseX_, b.y - baseY_});
      else
        panel_.AddLine(a.x, a.y, b.x, b.y, lineType_, width_, colour_, layer_);
      return;
    }
    const double theta = 4 * std::atan(a.bulge);
    double len = std::hypot(b.x - a.x, b.y - a.y);
    const double r = std::fabs(len / 2 / std::sin(theta / 2));
    if (len == 0) len = 1e-5;
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const double mx = a.x + len / 2 * ux, my = a.y + len / 2 * uy;
    double s = std::cos(theta / 2) * r;
    if (a.bulge < 0) s = -s;
    const double qx = mx - uy * s, qy = my + ux * s;
    double start = PanelDirectionAngle(a.x - qx, a.y - qy), end = PanelDirectionAngle(b.x - qx, b.y - qy);
    if (a.bulge < 0) std::swap(start, end);
    PanelNormalizeArc(start, end);
    if (block)
      Store(TEntitie::etArc, lineType_, colour_, {qx - baseX_, qy - baseY_, r, start, end});
    else
      panel_.AddArc(qx, qy, r, start, end, lineType_, width_, colour_, layer_);
  }

  // ---- BLOCKS ------------------------------------------------------------------------
  void Store(TEntitie kind, int lineType, int colour, std::initializer_list<double> g, std::string text = {}) {
    BlockRecord r;
    r.kind = kind;
    r.lineType = lineType;
    r.colour = colour;
    r.block = blockName_;
    r.text = std::move(text);
    std::copy(g.begin(), g.end(), r.g);
    index_[r.block].push_back(blocks_.size());
    blocks_.push_back(std::move(r));
  }

  // Records appended while an entity is read get its resolved style at its
  // group 0; an entity cut off by the end of the file leaves none.
  bool FinishRecords(GroupEnd end, size_t first) {
    if (end != GroupEnd::Zero) {
      while (blocks_.size() > first) {
        index_[blocks_.back().block].pop_back();
        blocks_.pop_back();
      }
      return false;
    }
    Resolve();
    for (size_t i = first; i < blocks_.size(); ++i) {
      blocks_[i].colour = colour_;
      blocks_[i].lineType = lineType_;
    }
    if (blocks_.size() > first) blocks_.back().last = true;
    return true;
  }

  bool BlockEntity(const std::string& name) {
    const unsigned all = kType | kLayer | kColour;
    const double bx = baseX_, by = baseY_;
    if (name == "BLOCK") {
      blockName_.clear();
      std::string unused;
      Groups([&](int c) {
        return Text(c, 2, blockName_) || Real(c, 10, baseX_) || Real(c, 20, baseY_) || Text(c, 6, unused) ||
               Int(c, 62);
      });
    } else if (name == "POINT") {
      if (Groups([&](int c) { return Style(c, kType | kColour) || Corner(c, 1); }) == GroupEnd::Zero) {
        Resolve();
        Store(TEntitie::etPoint, 0, colour_, {x_[0] - bx, y_[0] - by});
      }
    } else if (name == "LINE") {
      if (Groups([&](int c) { return Style(c, kType | kColour) || Corner(c, 2); }) == GroupEnd::Zero) {
        Resolve();
        Store(TEntitie::etLine, lineType_, colour_, {x_[0] - bx, y_[0] - by, x_[1] - bx, y_[1] - by});
      }
    } else if (name == "SOLID") {
      if (Groups([&](int c) { return Style(c, all) || Corner(c, 4); }) == GroupEnd::Zero) {
        Resolve();
        Store(TEntitie::etSolid, lineType_, colour_,
              {x_[0] - bx, y_[0] - by, x_[1] - bx, y_[1] - by, x_[3] - bx, y_[3] - by, x_[2] - bx, y_[2] - by});
      }
    } else if (name == "POLYLINE") {
      Polyline(true);
    } else if (name == "LWPOLYLINE") {
      LwPolyline(true);
    } else if (name == "SPLINE") {
      const size_t first = blocks_.size();
      int flags = 0;
      double fx = 0;
      const auto g = [&](int c) {
        if (c == 21) {
          const double fy = NextReal();
          Store(TEntitie::etSpln, 0, 0, {fx - bx, fy - by});
          blocks_.back().closed = (flags & 1) != 0;
          return true;
        }
        if (c == 70) {
          flags = NextCode();
          return true;
        }
        return Style(c, all) || Real(c, 11, fx);
      };
      FinishRecords(Groups(g), first);
    } else if (name == "HATCH") {
      const size_t first = blocks_.size();
      const auto take = [&](double x, double y) { Store(TEntitie::etHatch, 0, 0, {x - bx, y - by}); };
      const auto at97 = [&] {
        if (blocks_.size() > first) blocks_.back().last = true;
      };
      FinishRecords(Hatch(take, at97), first);
    } else if (name == "CIRCLE") {
      if (Groups([&](int c) { return Style(c, all) || Corner(c, 1) || Real(c, 40, radius_); }) == GroupEnd::Zero) {
        Resolve();
        Store(TEntitie::etCircle, lineType_, colour_, {x_[0] - bx, y_[0] - by, radius_});
      }
    } else if (name == "ARC") {
      const auto g = [&](int c) {
        if (c == 50 || c == 51) {
          (c == 50 ? start_ : end_) = NextReal() * kRadPerDeg;
          return true;
        }
        return Style(c, all) || Corner(c, 1) || Real(c, 40, radius_);
      };
      if (Groups(g) == GroupEnd::Zero) {
        Resolve();
        double a1 = start_, a2 = end_;
        ReduceTurns(a1, a2, kTwoPi);
        Store(TEntitie::etArc, lineType_, colour_, {x_[0] - bx, y_[0] - by, radius_, a1, a2});
      }
    } else if (name == "TEXT" || name == "ATTRIB") {
      rotation_ = 0;
      if (Groups([&](int c) { return TextGroup(c); }) == GroupEnd::Zero) {
        Resolve();
        const jv::TextPlace note = jv::NoteOfDxfText(x_[0], y_[0], rotation_, height_);
        Store(TEntitie::etText, 0, colour_, {note.X - bx, note.Y - by, rotation_, note.Height}, text_);
      }
    } else {
      return false;  // ENDBLK and what blocks do not keep
    }
    return true;
  }

  // ---- block expansion ---------------------------------------------------------------
  // The records of the named block, placed by the INSERT (scaled, then
  // moved to the insertion point) or as they stand for a DIMENSION.
  void Expand(bool insert) {
    int lineType = lineType_, colour = colour_;
    ResolveByLayer(lineType, colour, layer_);
    const auto found = index_.find(blockName_);
    if (found == index_.end()) return;
    int layerColour = -1, unusedType = 0;
    ResolveByLayer(unusedType, layerColour, layer_);
    const auto place = [&](double x, double y) {
      return insert ? TDPoint{x * scaleX_ + insertX_, y * scaleY_ + insertY_} : TDPoint{x, y};
    };
    int dimColour = colour;
    size_t next = 0;  // records before this were taken by a hatch or spline
    for (const size_t k : found->second) {
      if (k < next) continue;
      ++copied_;
      const BlockRecord& r = blocks_[k];
      int c = r.colour;
      if (insert) {
        int unused = lineType_;
        ResolveByLayer(unused, c, layer_);
      } else {
        if (r.colour == 0) dimColour = layerColour;
        c = dimColour;
      }
      const double* g = r.g;
      switch (r.kind) {
        case TEntitie::etPoint: {
          const TDPoint p = place(g[0], g[1]);
          panel_.AddPoint(p.X, p.Y, c, layer_);
          break;
        }
        case TEntitie::etLine: {
          const TDPoint a = place(g[0], g[1]), b = place(g[2], g[3]);
          panel_.AddLine(a.X, a.Y, b.X, b.Y, r.lineType, 0, c, layer_);
          break;
        }
        case TEntitie::etCircle: {
          const TDPoint p = place(g[0], g[1]);
          panel_.AddCircle(p.X, p.Y, g[2], r.lineType, 0, c, layer_);
          break;
        }
        case TEntitie::etArc: {
          const TDPoint p = place(g[0], g[1]);
          panel_.AddArc(p.X, p.Y, g[2], g[3], g[4], r.lineType, 0, c, layer_);
          break;
        }
        case TEntitie::etSolid: {
          const TDPoint p1 = place(g[0], g[1]), p2 = place(g[2], g[3]), p3 = place(g[4], g[5]),
                        p4 = place(g[6], g[7]);
          panel_.AddSolid(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y, c, layer_);
          break;
        }
        case TEntitie::etText: {
          const TDPoint p = place(g[0], g[1]);
          panel_.AddText(p.X, p.Y, g[2], g[3], c, r.text, layer_);
          break;
        }
        case TEntitie::etHatch:
        case TEntitie::etSpln: {
          TArrayDPoint points;
          size_t j = k;
          for (; j < blocks_.size(); ++j) {
            points.push_back(place(blocks_[j].g[0], blocks_[j].g[1]));
            if (blocks_[j].last) break;
          }
          copied_ += static_cast<long>(points.size());
          const BlockRecord& end = blocks_[std::min(j, blocks_.size() - 1)];
          next = j + 1;
          if (r.kind == TEntitie::etHatch)
            panel_.AddHatch(points, c, layer_);
          else
            panel_.AddSpline(points, end.closed, end.lineType, 0, c, layer_);
          break;
        }
        default:
          break;
      }
      if (copied_ >= kMaxExpandedRecords) throw kTooManyCopies;
    }
  }

  TPanelStore& panel_;
  DxfLineSource src_;
  bool utf8_ = false;
  bool ownExport_ = false;
  std::unordered_map<std::string, LayerEntry> layers_;
  std::vector<BlockRecord> blocks_;
  std::unordered_map<std::string, std::vector<size_t>> index_;  // block name -> records
  long copied_ = 0;
  bool ended_ = false;  // a group 0 named EOF was read

  // The entity variables: an entity that omits a group keeps what the
  // entity before it left.
  int lineType_ = 5, colour_ = -1, width_ = 1;
  std::string layer_;
  double x_[4] = {}, y_[4] = {};
  double radius_ = 0, start_ = 0, end_ = 0, ratio_ = 0;
  double rotation_ = 0, height_ = 0;
  std::string text_;
  std::string blockName_;
  double baseX_ = 0, baseY_ = 0;
  double insertX_ = 0, insertY_ = 0, scaleX_ = 1, scaleY_ = 1;
};

}  // namespace

std::string ReadPanelDxf(TPanelStore& panel, std::istream& in) {
  PanelDxfReader reader(panel, in);
  const char* stop = nullptr;
  try {
    reader.Run();
    return {};
  } catch (const DxfReadStop& s) {
    stop = s.reason;
  } catch (const std::exception&) {
    stop = kDxfSyntaxError.reason;
  }
  return std::string(stop) + std::to_string(reader.Line());
}

std::string ReadPanelDxfFile(TPanelStore& panel, const std::string& fileName) {
  std::ifstream in;
  std::error_code ec;
  if (std::filesystem::is_regular_file(fileName, ec)) in.open(fileName, std::ios::binary);
  if (!in.is_open()) return fileName + "Is Not Found...";
  return ReadPanelDxf(panel, in);
}
