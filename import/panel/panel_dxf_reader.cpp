#include "import/panel/panel_dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/files/dxf_caret_codes.h"
#include "core/files/dxf_export_marks.h"
#include "core/files/dxf_spaces.h"
#include "core/files/dxf_text_justification.h"
#include "core/files/imported_layer_names.h"
#include "core/model/note_text_metrics.h"
#include "geometry/base/block_placement.h"
#include "geometry/base/dimension_definition.h"
#include "geometry/base/file_angles.h"
#include "geometry/base/mesh_edges.h"
#include "core/geometry/geometry_helpers.h"
#include "import/panel/panel_dxf_kinds.h"
#include "import/panel/panel_dxf_lines.h"
#include "import/panel/panel_entity_plane.h"
#include "import/panel/panel_geometry.h"
#include "platform/codepages/drawing_code_pages.h"
#include "platform/codepages/dxf_text_codes.h"
#include "platform/text/cp932.h"

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180;
constexpr int kUtf8 = 65001;  // the code page of texts in UTF-8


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
  // A text's: its point, rotation (radians), height, width factor, the
  // normal of the plane it is drawn in, and the part of its note's length
  // before its point, the span an aligned one reaches across and the room
  // a fitted one runs in.
  double g[11] = {};
  bool last = false;    // last point of a hatch or spline
  bool closed = false;  // spline points: the spline is closed
  bool bulge = false;   // an arc of a polyline: flattened, it is the line between its ends
};

struct Vertex {
  double x, y, bulge;
};

// A block to place: by an INSERT, through its map (the block's records,
// kept from its base point, to the world) and its array's cells; by a
// DIMENSION, as the block stands.
// A DIMENSION's definition points and text: what draws it where its block
// is missing.
struct DimensionPoints {
  int type = 0;         // group 70
  double degrees = 0;   // group 50
  jv::DimensionPoint p10, p11, p13, p14;
  bool middleGiven = false;  // group 11, the text's middle
  bool flat = true;          // drawn in the world's plane
  std::string text;          // group 1, as the drawing keeps texts
};

struct Placing {
  bool insert = true;
  std::string block;
  std::optional<DimensionPoints> dimension;
  std::string layer;
  int lineType = 5, colour = -1;  // the placing entity's own, by layer unresolved
  jv::SpaceMap map;
  long columns = 1, rows = 1;
  jv::PlanePoint columnStep, rowStep;  // a column's and a row's move in the world
  int32_t line = 0;                    // the line of the file that places it
};

// How an entity's groups ended: at its group 0, at the end of the file, or
// at its group 0 after a number no drawing has (the entity is left out).
enum class GroupEnd { Zero, File, Damaged };

class PanelDxfReader {
 public:
  // With `paper` the read takes the entities of the paper space, not the
  // model's.
  PanelDxfReader(TPanelStore& panel, std::istream& in, jv::DxfExportKind kind, bool paper = false)
      : panel_(panel), src_(in), kind_(kind), ownExport_(kind != jv::DxfExportKind::Foreign), takesPaper_(paper) {}

  void Run() {
    panel_.ExtMinX = panel_.ExtMinY = 0;
    // INSERT and DIMENSION entities copy block records: a small file could
    // ask for billions of them, each of a long text. Copies are taken from
    // the store's budget; once it is spent no INSERT or DIMENSION copies
    // any more and the rest of the file is read.
    panel_.Copies.Restart();
    panel_.JwwPaperSize = -1;
    try {
      utf8_ = src_.Utf8Marked();
      Sections();
    } catch (...) {
      TellNames();
      // The blocks read before the damage are placed with what was read.
      PlacePending();
      throw;
    }
    TellNames();
    PlacePending();
    // A file cut short reads like a whole one up to its cut: only the
    // missing end of file tells them apart.
    if (!ended_) throw kDxfSyntaxError;
    // The program's own export comes back where it was drawn.
    if (ownExport_) panel_.ExtMinX = panel_.ExtMinY = 0;
  }

  int32_t Line() const { return src_.counter; }

 private:
  // What follows the end of file (a blank line, a DOS end-of-file byte)
  // is not the drawing's: it is not read.
  void Sections() {
    while (!ended_ && !src_.AtEnd()) {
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
  }

 public:
  int32_t FirstNulLine() const { return src_.firstNulLine; }
  // The entities of the sheets of layouts kept as blocks, read so far.
  size_t LayoutEntities() const { return layoutEntities_; }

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
  // A number no drawing has is damage of the entity being read; it is read
  // as 0, so nothing computed from it runs wild.
  double NextReal() {
    NextLine();
    src_.current = std::string(DxfTrimmed(src_.current));
    const double v = DxfToReal(src_.current);
    if (!std::isnan(v)) return v;
    NoteDamagedValue();
    return 0;
  }
  // An integer value. NaN, an infinity or a number past the doubles is
  // damage of the entity being read, as in a real group, read as 0; any
  // other text that spells no integer stops the read.
  int NextInt() {
    NextLine();
    src_.current = std::string(DxfTrimmed(src_.current));
    try {
      return DxfToInt(src_.current);
    } catch (const DxfReadStop&) {
      if (!std::isnan(DxfToReal(src_.current))) throw;
      NoteDamagedValue();
      return 0;
    }
  }
  void NoteDamagedValue() {
    damagedValue_ = true;
    panel_.DamagedValues = true;
  }
  std::string NextText() {
    NextLine();
    return src_.current;
  }
  // A layer's name as the drawing takes it, from the name the file spells
  // (`used`: by an entity, so that what its name replaced counts). Block
  // names stay as the file spells them.
  const std::string& NextLayerName(bool used) {
    NextLine();
    return LayerNames().Of(src_.current, used);
  }
  jv::ImportedLayerNames& LayerNames() {
    if (!layerNames_) layerNames_.emplace(codePage_, utf8_);  // the header has named the code page
    return *layerNames_;
  }
  // What the layer names replaced, and those kept apart by a number, once
  // the read has ended (also when it stopped).
  void TellNames() {
    if (!layerNames_) return;
    panel_.ReplacedCharacters += layerNames_->Replaced();
    panel_.NumberedLayers += layerNames_->Numbered();
    layerNames_.reset();
  }
  // A block's name as a message shows it.
  std::string ShownName(const std::string& name) const {
    size_t replaced = 0;
    return jv::ImportedNameAsCp932(name, codePage_, utf8_, replaced);
  }
  // A text of the file (TEXT, ATTRIB) in the program's CP932, from the
  // file's code page, its caret codes and its "\U+xxxx" codes as File >
  // Open reads it; what CP932 lacks becomes "?" and is counted.
  std::string NextFileText() {
    NextLine();
    if (src_.current.find('^') == std::string::npos)
      return jv::Cp932OfDxfText(src_.current, codePage_, utf8_, panel_.ReplacedCharacters);
    const int codePage = codePage_;
    const bool utf8 = utf8_;
    const std::string value = jv::DxfCaretDecoded(
        src_.current, [&](unsigned char b) { return !utf8 && jv::IsCodePageLeadByte(codePage, b); });
    return jv::Cp932OfDxfText(value, codePage_, utf8_, panel_.ReplacedCharacters);
  }
  // The current line as a code, as the section loops convert it (untrimmed).
  int LineCode() const { return DxfToInt(src_.current); }
  bool AtEnd() { return src_.AtEnd(); }

  // Reads the groups of one entity until group 0 or the end of the file.
  // `group` reads the value of a code it knows and says so; other values
  // are skipped. In ENTITIES group 67 says the entity's space, wherever it
  // stands among the groups.
  template <class F>
  GroupEnd Groups(F&& group) {
    while (!AtEnd()) {
      const int code = NextCode();
      if (code == 0) return damagedValue_ ? GroupEnd::Damaged : GroupEnd::Zero;
      if (group(code)) continue;
      // No entity reads 67 itself: asked only of the groups passed over.
      if (code == 67 && !inBlocks_)
        paper_ = DxfSaysPaperSpace(NextText());
      else
        NextLine();
    }
    // The end of the file cut the groups: the entity is not finished, and
    // is named (EntitySection).
    cutByEnd_ = true;
    return GroupEnd::File;
  }

  // ---- sections ----------------------------------------------------------------
  void HeaderSection() {
    HeaderVariables();
    // A code page the program cannot read leaves the texts to the
    // system's, and is named; from AC1021 on the texts are UTF-8 whatever
    // it says.
    const std::optional<int> readable = jv::ReadableCodePageOfName(codePageName_);
    codePage_ = readable.value_or(0);
    if (!utf8_ && !readable) panel_.UnreadCodePage = codePageName_;
  }
  void HeaderVariables() {
    NextLine();
    while (!AtEnd()) {
      const int code = LineCode();
      if (code == 999) {
        NextLine();
        if (DxfTrimmed(src_.current) == jv::kDxfExportComment) ownExport_ = true;
        NextLine();
      } else if (code == 9) {
        NextLine();
        if (src_.current == "$ACADVER") {
          NextLine();
          NextLine();
          // From AC1021 on, texts and names are UTF-8.
          const std::string_view v = DxfTrimmed(src_.current);
          utf8_ = src_.Utf8Marked() || (v.size() == 6 && v.starts_with("AC1") && v >= "AC1021");
          NextLine();
          continue;
        }
        if (src_.current == "$DWGCODEPAGE") {
          NextLine();
          NextLine();
          codePageName_ = DxfTrimmed(src_.current);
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
        if (src_.current == "ENDSEC") {
          // Header variables after an ENDSEC are the header's: the ENDSEC
          // was one too many (an old library writes one after $HANDSEED).
          if (AfterEndSection() != After::Group) return;
          continue;
        }
        // A header whose ENDSEC is missing ends where the next section
        // starts, as the other sections do, or at the end of file.
        if (src_.current == "SECTION" || ended_) return;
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
    if (std::exchange(zeroValueHeld_, false)) return true;
    while (!AtEnd()) {
      const bool zero = LineCode() == 0;
      NextLine();
      if (zero) return true;
      NextLine();
    }
    return false;
  }

  // What follows a section's ENDSEC, read up to its first record's name:
  // the next section or the end of the file ends the section; a group, or
  // a record a section holds, shows that the ENDSEC was one too many, and
  // the section goes on. A record's name is left for the section's loop.
  enum class After { Ended, Group, Record };
  After AfterEndSection() {
    if (AtEnd()) return After::Ended;
    NextLine();
    if (LineCode() != 0) return After::Group;
    // The name is read even where the text ends, as the section dispatch
    // reads it: a cut file is said with the line after its last.
    const bool cut = AtEnd();
    NextLine();
    NoteObjectName(src_.current);
    const std::string_view next = DxfTrimmed(src_.current);
    if (cut || next == "SECTION" || next == "EOF") return After::Ended;
    return After::Record;
  }
  // In the table and entity loops, after their ENDSEC: true when the
  // section goes on.
  bool SectionGoesOn() {
    switch (AfterEndSection()) {
      case After::Ended: return false;
      case After::Group: return true;
      case After::Record: zeroValueHeld_ = true; return true;
    }
    return false;
  }

  void TablesSection() {
    NextLine();
    while (NextZeroValue()) {
      NoteObjectName(src_.current);
      if (src_.current == "ENDSEC") {
        if (SectionGoesOn()) continue;
        return;
      }
      // A section whose ENDSEC is missing ends where the next one starts.
      if (src_.current == "SECTION") return;
      if (src_.current != "LAYER") {
        NextLine();
        continue;
      }
      LayerEntry e;
      while (!AtEnd()) {
        NextLine();
        const int c = LineCode();
        if (c == 2) {
          e.name = NextLayerName(false);
        } else if (c == 6) {
          e.lineType = LineTypeOfName(NextText());
        } else if (c == 62) {
          e.colour = ColourOfAci(NextInt());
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
    inBlocks_ = blocks;
    while (NextZeroValue()) {
      lineType_ = 5;
      colour_ = -1;
      layer_.clear();
      if (!blocks) width_ = 1;
      plane_ = {};
      paper_ = false;
      z_[0] = z_[1] = z_[2] = z_[3] = 0;
      damagedValue_ = cutByEnd_ = false;
      const std::string name = src_.current;
      const int32_t nameLine = src_.counter;
      NoteObjectName(name);
      if (name == "ENDSEC") {
        if (SectionGoesOn()) continue;
        return;
      }
      // A section whose ENDSEC is missing ends where the next one starts.
      if (name == "SECTION") return;
      if (!blocks && std::string_view(name) == "BLOCK") {
        BlockPassedOver();
        continue;
      }
      // The attributes after an insert, up to its SEQEND, are its own.
      if (const std::string_view kind = name; kind != "ATTRIB") afterInsert_ = kind == "INSERT";
      if (!(blocks ? BlockEntity(name) : Entity(name))) Unread(name, blocks);
      if (blocks && DxfLayoutBlockName(blockName_) && DxfLayoutEntity(name)) ++layoutEntities_;
      // Left out for its damage, named once as the file names it, in the
      // space the read takes. A block keeps its entities, placed from 0
      // where its base point was damaged.
      if (damagedValue_ && name != "BLOCK" && (blocks || paper_ == takesPaper_))
        ++panel_.LeftOut[name];
      // A name alone is no kind: the cut is said as such.
      else if (cutByEnd_ && src_.counter > nameLine && !DxfRecordDrawsNothing(name, blocks, 0) &&
               (blocks || paper_ == takesPaper_))
        ++panel_.LeftOut[DxfUnreadKindName(name)];
    }
  }

  // A block written among the entities defines nothing there: passed over
  // with what it holds, up to its ENDBLK, and named. The entities after it
  // are the section's. One whose ENDBLK is missing ends where its section
  // does, or at the next block.
  void BlockPassedOver() {
    if (Taken(false)) ++panel_.LeftOut["BLOCK"];
    NextLine();
    while (NextZeroValue()) {
      const std::string name = src_.current;
      NoteObjectName(name);
      if (name == "ENDSEC" && StrayClosing(BlockHolds)) {
        zeroValueHeld_ = true;
        continue;
      }
      if (name == "ENDSEC" || !BlockHolds(name)) {
        zeroValueHeld_ = true;
        return;
      }
      NextLine();
      PassedToZero();
      if (name == "ENDBLK") return;
    }
  }
  // The records a block holds, or its ENDBLK: not what ends its section.
  static bool BlockHolds(std::string_view name) {
    return name != "ENDSEC" && name != "SECTION" && name != "BLOCK" && name != "EOF";
  }

  // At a closing record of a group above (ENDSEC, ENDTAB, ENDBLK) met inside
  // a block or a polyline's vertices: reads on to the name of the record
  // after it. Where `ours` takes that name, the closing record was one too
  // many: true, the name read as the current line. Else all that was read
  // is given back, the closing record's name current again: it ends what
  // it closes. A record with more groups than a closing record is written
  // with, or a name with nothing after it, is none to go by.
  template <class Ours>
  bool StrayClosing(Ours&& ours) {
    constexpr int kMaxClosingGroups = 32;
    const std::string closing = src_.current;
    std::vector<std::string> read;
    bool stray = false;
    for (int n = 0; n <= kMaxClosingGroups && !AtEnd(); ++n) {
      NextLine();
      read.push_back(src_.current);
      int code = 0;
      try {
        code = LineCode();
      } catch (const DxfReadStop&) {
        break;  // out of step: the loops that read it say so
      }
      if (AtEnd()) break;
      NextLine();
      read.push_back(src_.current);
      if (code == 0) {
        stray = !AtEnd() && ours(std::string_view(src_.current));
        break;
      }
    }
    if (stray) return true;
    while (!read.empty()) {
      src_.GiveBack(std::move(read.back()));
      read.pop_back();
    }
    src_.current = closing;
    return false;
  }
  static bool ClosesAbove(std::string_view name) { return name == "ENDSEC" || name == "ENDTAB" || name == "ENDBLK"; }

  // A record of a kind this reader does not read, passed over. One that
  // draws is named as left out: in ENTITIES by its kind in the space the
  // read takes, with the others of the paper space when it lies there; in
  // a block when the block is first placed, once however often it is
  // placed.
  void Unread(const std::string& name, bool block) {
    // A name the end of the file cut is no kind: the cut is said as such.
    if (AtEnd()) return;
    NextLine();
    const UnreadGroups g = PassedToZero();
    if (DxfRecordDrawsNothing(name, block, g.flags)) return;
    if (block) {
      ++unreadInBlocks_[blockName_][DxfUnreadKindName(name)];
      return;
    }
    paper_ = g.paper;
    if (Taken()) ++panel_.LeftOut[DxfUnreadKindName(name)];
  }
  // What the groups of a record not read say of its drawing: a paper
  // sheet (67 other than 0), and its flags (70).
  struct UnreadGroups {
    bool paper = false;
    int flags = 0;
  };
  // Passes the pairs up to the next group 0 (the pair scan's work).
  UnreadGroups PassedToZero() {
    UnreadGroups g;
    while (!AtEnd()) {
      const int code = LineCode();
      if (code == 0) break;
      NextLine();
      if (code == 67) g.paper = DxfSaysPaperSpace(src_.current);
      if (code == 70) g.flags = DxfFlagsValue(src_.current);
      NextLine();
    }
    return g;
  }
  // Whether the entity just read lies in the space the read takes (the
  // model, or the paper space of a file whose model holds nothing). One of
  // the paper space left out is counted, unless it is part of another
  // (an attribute of its insert).
  bool Taken(bool counted = true) {
    if (paper_ == takesPaper_) return true;
    if (paper_ && counted) ++panel_.PaperSpaceLeftOut;
    return false;
  }

  // An old export wrote colour indices 8 to 15 as 9 to 16.
  int ColourOfAci(int aci) const {
    if (kind_ == jv::DxfExportKind::OwnBeforeComment && jv::OldDxfExportColourIndex(aci) >= 0) return aci;
    return PanelColorOfAci(aci);
  }
  // The run of the text line just placed by EachTextLine, its point aside.
  jv::DxfTextRun LineRun() const {
    jv::DxfTextRun run;
    run.height = height_, run.widthFactor = widthFactor_, run.before = before_, run.span = span_, run.room = room_;
    return run;
  }
  // A text whose point `at` lies in the world already: its rotation
  // (radians) and run are those of its own plane (of `normal`), taken to
  // the world through that plane and then `map` (an insert's, or none) as
  // File > Open takes them, and justified there (NoteOfDxfRun).
  // `straight` where neither turns anything. False where the plane or the
  // map flattens the text.
  bool AddPlacedText(jv::PlanePoint at, const jv::SpaceMap& map, bool straight, const double normal[3],
                     double rotation, const jv::DxfTextRun& run, const std::string& text, int colour,
                     const std::string& layer) {
    const jv::DxfTextRule rule = jv::DxfTextRuleOf(kind_, run.widthFactor, text);
    const double length = jv::NoteTextLength(text);
    if (straight) {
      const jv::TextPlace note = jv::NoteOfDxfRun(run, rule, at, jv::UnmovedText(rotation), length);
      panel_.AddText(note.X, note.Y, rotation, note.Height, colour, text, layer);
      return true;
    }
    double axes[3][3];
    jv::PlaneAxes(normal, axes);
    const double cr = std::cos(rotation), sr = std::sin(rotation);
    const auto world = [&](double u, double v) {
      return jv::MapVector(map, u * axes[0][0] + v * axes[1][0], u * axes[0][1] + v * axes[1][1],
                           u * axes[0][2] + v * axes[1][2]);
    };
    const jv::PlacedText placed = jv::TextThrough(world(cr, sr), world(-sr, cr));
    if (!placed.drawn) return false;
    const jv::TextPlace note = jv::NoteOfDxfRun(run, rule, at, placed, length);
    panel_.AddText(note.X, note.Y, placed.angle, note.Height, colour, text, layer);
    return true;
  }

  // ---- shared groups -------------------------------------------------------------
  enum : unsigned { kType = 1, kLayer = 2, kColour = 4 };
  bool Style(int code, unsigned which) {
    if (code == 6 && (which & kType)) {
      lineType_ = LineTypeOfName(NextText());
    } else if (code == 8 && (which & kLayer)) {
      layer_ = NextLayerName(true);
    } else if (code == 62 && (which & kColour)) {
      colour_ = ColourOfAci(NextInt());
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
    else if (code >= 30 && code < 30 + n)
      z_[code - 30] = NextReal();
    else
      return false;
    return true;
  }
  // The entity's extrusion: the plane its points lie in.
  bool Normal(int code) {
    if (code != 210 && code != 220 && code != 230) return false;
    plane_.normal[(code - 210) / 10] = NextReal();
    return true;
  }
  // The first `n` points read, taken out of the entity's plane.
  void CornersOutOfPlane(int n) {
    if (plane_.Flat()) return;
    for (int i = 0; i < n; ++i) {
      const TDPoint p = plane_.Map(x_[i], y_[i], z_[i]);
      x_[i] = p.X;
      y_[i] = p.Y;
    }
  }

  // A circle (full) or arc of the entity's plane, angles in radians, put
  // in the world: as an entity, or stored in the current block. False,
  // with nothing put, for a plane standing on edge, which flattens the
  // curve to a line: File > Open leaves such a circle or arc out too.
  bool PlaneCurve(double cx, double cy, double cz, double r, double t0, double t1, bool full, bool block) {
    const PanelWorldCurve w = PanelCurveInWorld(plane_, cx, cy, cz, r, t0, t1);
    if (!w.drawn) return false;
    double a1 = w.t0, a2 = w.t1;
    if (!full) {
      const ArcAngles turn = ArcInOneTurn(a1, a2, jv::kTwoPi);
      a1 = turn.start;
      a2 = turn.end;
    }
    const double bx = block ? baseX_ : 0, by = block ? baseY_ : 0;
    if (!w.round) {
      if (full) a1 = 0, a2 = jv::kTwoPi;
      if (block)
        Store(TEntitie::etElps, lineType_, colour_, {w.cx - bx, w.cy - by, w.rotation, w.a, w.b, a1, a2});
      else
        panel_.AddElps(w.cx, w.cy, w.rotation, w.a, w.b, a1, a2, lineType_, width_, colour_, layer_);
    } else if (full) {
      if (block)
        Store(TEntitie::etCircle, lineType_, colour_, {w.cx - bx, w.cy - by, r});
      else
        panel_.AddCircle(w.cx, w.cy, r, lineType_, width_, colour_, layer_);
    } else {
      if (block)
        Store(TEntitie::etArc, lineType_, colour_, {w.cx - bx, w.cy - by, r, a1, a2});
      else
        panel_.AddArc(w.cx, w.cy, r, a1, a2, lineType_, width_, colour_, layer_);
    }
    return true;
  }
  // A CIRCLE or ARC of a plane on edge: left out and named, in a block with
  // every copy.
  void CurveOnEdge(const char* kind, bool block) { ++(block ? lostPerCopy_[blockName_] : panel_.LeftOut)[kind]; }

  void ResolveByLayer(int& lineType, int& colour, const std::string& layer) const {
    const auto found = layers_.find(layer);
    if (lineType == 5) lineType = found == layers_.end() ? 0 : found->second.lineType;
    if (colour < 0) colour = found == layers_.end() ? 0 : found->second.colour;
  }
  void Resolve() { ResolveByLayer(lineType_, colour_, layer_); }

  // ---- ENTITIES ------------------------------------------------------------------
  // False for names it does not read. The name is a view: each test
  // below compares lengths first.
  bool Entity(std::string_view name) {
    const unsigned all = kType | kLayer | kColour;
    if (name == "POINT") {
      if (Groups([&](int c) { return Style(c, kLayer | kColour) || Corner(c, 1); }) == GroupEnd::Zero && Taken()) {
        Resolve();
        panel_.AddPoint(x_[0], y_[0], colour_, layer_);
      }
    } else if (name == "LINE") {
      if (Groups([&](int c) { return Style(c, all) || Corner(c, 2); }) == GroupEnd::Zero && Taken()) {
        Resolve();
        panel_.AddLine(x_[0], y_[0], x_[1], y_[1], lineType_, width_, colour_, layer_);
      }
    } else if (name == "SOLID" || name == "TRACE") {  // a trace is a solid under another name
      if (Groups([&](int c) { return Style(c, all) || Corner(c, 4) || Normal(c); }) == GroupEnd::Zero && Taken()) {
        Resolve();
        CornersOutOfPlane(4);
        panel_.AddSolid(x_[0], y_[0], x_[1], y_[1], x_[3], y_[3], x_[2], y_[2], colour_, layer_);
      }
    } else if (name == "POLYLINE") {
      Polyline(false);
    } else if (name == "LWPOLYLINE") {
      LwPolyline(false);
    } else if (name == "CIRCLE") {
      const auto g = [&](int c) { return Style(c, all) || Corner(c, 1) || Real(c, 40, radius_) || Normal(c); };
      if (Groups(g) == GroupEnd::Zero && Taken()) {
        Resolve();
        if (plane_.Flat())
          panel_.AddCircle(x_[0], y_[0], radius_, lineType_, width_, colour_, layer_);
        else if (!PlaneCurve(x_[0], y_[0], z_[0], radius_, 0, jv::kTwoPi, true, false))
          CurveOnEdge("CIRCLE", false);
      }
    } else if (name == "ARC") {
      const auto g = [&](int c) {
        return Style(c, all) || Corner(c, 1) || Real(c, 40, radius_) || Real(c, 50, start_) || Real(c, 51, end_) ||
               Normal(c);
      };
      if (Groups(g) == GroupEnd::Zero && Taken() && Sound("ARC", IsFileAngle(start_, 360) && IsFileAngle(end_, 360))) {
        Resolve();
        const ArcAngles turn = ArcInOneTurn(start_, end_, 360);
        const double a1 = turn.start * kRadPerDeg, a2 = turn.end * kRadPerDeg;
        if (plane_.Flat())
          panel_.AddArc(x_[0], y_[0], radius_, a1, a2, lineType_, width_, colour_, layer_);
        else if (!PlaneCurve(x_[0], y_[0], z_[0], radius_, a1, a2, false, false))
          CurveOnEdge("ARC", false);
      }
    } else if (name == "ELLIPSE") {
      const auto g = [&](int c) {
        return Style(c, all) || Corner(c, 2) || Real(c, 40, ratio_) || Real(c, 41, start_) || Real(c, 42, end_) ||
               Normal(c);
      };
      if (Groups(g) == GroupEnd::Zero && Taken() &&
          Sound("ELLIPSE", IsFileAngle(start_, jv::kTwoPi) && IsFileAngle(end_, jv::kTwoPi) && IsFileScale(ratio_))) {
        Resolve();
        const ArcAngles turn = ArcInOneTurn(start_, end_, jv::kTwoPi);
        const double a1 = turn.start, a2 = turn.end;
        if (plane_.Flat()) {
          const double major = std::hypot(x_[1], y_[1]);
          panel_.AddElps(x_[0], y_[0], PanelDirectionAngle(x_[1], y_[1]), major, major * ratio_, a1, a2, lineType_,
                         width_, colour_, layer_);
        } else {
          // Its points lie in the world; its normal says which way the
          // parameter runs (seen from below, clockwise).
          const PanelWorldCurve w = PanelEllipseInWorld(plane_, x_[0], y_[0], x_[1], y_[1], z_[1], ratio_, a1, a2);
          const double shift = w.round ? w.rotation : 0;  // a round one's angles are the world's
          panel_.AddElps(w.cx, w.cy, w.rotation, w.a, w.b, w.t0 - shift, w.t1 - shift, lineType_, width_, colour_,
                         layer_);
        }
      }
    } else if (name == "HATCH") {
      TArrayDPoint points;
      if (Hatch([&](double x, double y) { points.push_back({x, y}); }) == GroupEnd::Zero && Taken()) {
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
          flags = NextInt();
          return true;
        }
        return Style(c, all) || Real(c, 10, x_[0]);
      };
      if (Groups(g) != GroupEnd::Zero || !Taken()) return true;
      // Fewer than three control points (one given by its fit points
      // only): nothing to draw it by, and said.
      if (points.size() < 3) {
        ++panel_.LeftOut["SPLINE"];
        return true;
      }
      Resolve();
      if (points.back() == points.front()) points.pop_back();
      panel_.AddSpline(points, (flags & 1) != 0, lineType_, width_, colour_, layer_);
    } else if (name == "TEXT" || name == "ATTRIB") {
      StartText(name);
      // An attribute is part of its insert: in its space, said with it.
      const GroupEnd end = Groups([&](int c) { return TextGroup(c, name); });
      if (name == "ATTRIB" && afterInsert_) paper_ = insertPaper_;
      if (end == GroupEnd::Zero && Taken(name != "ATTRIB") && Shown()) {
        Resolve();
        EachTextLine([&](const std::string& line) {
          // Drawn in its plane: its direction and up leave it as its point does.
          if (!AddPlacedText({x_[0], y_[0]}, {}, plane_.Flat(), plane_.normal, rotation_, LineRun(), line, colour_,
                             layer_))
            ++panel_.Refused["TEXT"];
        });
      }
    } else if (name == "DIMENSION") {
      Placing placing;
      placing.insert = false;
      placing.line = Line();
      // The block is the one the entity names, or none: a dimension
      // without its name is drawn from its points.
      std::string block;
      DimensionPoints points;
      const auto point = [&](int c, int wanted, jv::DimensionPoint& p) {
        if (c == wanted) p.x = NextReal();
        else if (c == wanted + 10) p.y = NextReal();
        else if (c != wanted + 20) return false;
        else NextReal();
        return true;
      };
      const auto g = [&](int c) {
        if (c == 1) {
          points.text = ConvertTextCodes(NextFileText());
          return true;
        }
        if (c == 70) {
          points.type = NextInt();
          return true;
        }
        if (c == 11 || c == 21) points.middleGiven = true;
        return Style(c, kLayer | kColour) || Text(c, 2, block) || point(c, 10, points.p10) ||
               point(c, 11, points.p11) || point(c, 13, points.p13) || point(c, 14, points.p14) ||
               Real(c, 50, points.degrees) || Normal(c);
      };
      if (Placed(Groups(g)) && Taken()) {
        points.flat = plane_.Flat();
        placing.block = std::move(block);
        placing.dimension = std::move(points);
        placing.layer = std::move(layer_);  // the next entity starts with none
        placing.lineType = lineType_;
        placing.colour = colour_;
        if (placing.block.empty())
          DrawWithoutBlock(placing);
        else
          Place(std::move(placing));
      }
    } else if (name == "INSERT") {
      Placing placing;
      placing.line = Line();
      double z = 0, scale[3] = {1, 1, 1}, angle = 0;
      double columnSpacing = 0, rowSpacing = 0;
      std::string block;  // none named: nothing to place, and said
      const auto g = [&](int c) {
        if (c == 70 || c == 71) {
          (c == 70 ? placing.columns : placing.rows) = NextInt();
          return true;
        }
        return Style(c, kLayer | kColour) || Text(c, 2, block) || Real(c, 10, insertX_) ||
               Real(c, 20, insertY_) || Real(c, 30, z) || Real(c, 41, scale[0]) || Real(c, 42, scale[1]) ||
               Real(c, 43, scale[2]) || Real(c, 50, angle) || Real(c, 44, columnSpacing) || Real(c, 45, rowSpacing) ||
               Normal(c);
      };
      const GroupEnd end = Groups(g);
      insertPaper_ = paper_;
      // Turned, scaled or spaced by what no file means: left out, and said.
      if (Placed(end) && Taken() &&
          Sound("INSERT", IsFileScale(scale[0]) && IsFileScale(scale[1]) && IsFileScale(scale[2]) &&
                              IsFileAngle(angle, 360) && std::isfinite(columnSpacing) && std::isfinite(rowSpacing))) {
        placing.block = std::move(block);
        placing.layer = std::move(layer_);  // the next entity starts with none
        placing.lineType = lineType_;
        placing.colour = colour_;
        // The block's records are kept from its base point: the map takes
        // them from there.
        double axes[3][3];
        plane_.AxisRows(axes);
        const TDPoint there = plane_.Map(insertX_, insertY_, z);
        static constexpr double kNone[3] = {0, 0, 0}, kOnes[3] = {1, 1, 1};
        const double world[3] = {there.X, there.Y, 0};
        placing.map = jv::InsertPlacement({}, kNone, scale, angle, axes, world);
        if (placing.columns > 1 || placing.rows > 1) {
          const jv::SpaceMap turn = jv::InsertPlacement({}, kNone, kOnes, angle, axes, kNone);
          placing.columnStep = jv::MapVector(turn, columnSpacing, 0);
          placing.rowStep = jv::MapVector(turn, 0, rowSpacing);
        }
        Place(std::move(placing));
      }
    } else {
      return false;
    }
    return true;
  }

  // A text read is drawn unless it is an attribute marked invisible.
  bool Shown() const {
    constexpr int kInvisibleAttribute = 1;
    return !(attribFlags_ & kInvisibleAttribute);
  }

  // An insert or dimension read whole without damage.
  bool Placed(GroupEnd end) const { return end == GroupEnd::Zero && !damagedValue_; }

  // An entity holding a value no file means is counted as left out.
  bool Sound(const char* kind, bool sound) {
    if (!sound) ++panel_.LeftOut[kind];
    return sound;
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
    NextInt();
    return true;
  }

  void StartText(std::string_view kind) {
    rotation_ = 0;
    widthFactor_ = 1;
    across_ = upDown_ = 0;
    backwards_ = false;
    upDownGroup_ = kind == "ATTRIB" ? 74 : 73;  // an attribute's 73 is its field length
    secondGiven_ = false;
    attribFlags_ = 0;
    embedded_ = false;
    multiLine_.clear();
    embeddedMText_ = {};
  }

  // The groups of TEXT and ATTRIB; the rotation is kept in radians. The
  // object a multi-line attribute (R2018) embeds after group 101 is an
  // MTEXT: its text (3, then 1) is the value in lines, its other groups
  // place them, never the attribute's.
  bool TextGroup(int code, std::string_view kind) {
    if (code == 101) embedded_ = true;
    if (embedded_) {
      if (code == 1 || code == 3)
        multiLine_ += NextFileText();
      else if (jv::DxfEmbeddedMText::Keeps(code))
        embeddedMText_.Take(code, NextReal());
      else
        NextLine();
      return true;
    }
    if (code == 70 && kind == "ATTRIB") {
      attribFlags_ = NextInt();
      return true;
    }
    if (code == 1) {
      text_ = ConvertTextCodes(NextFileText());
      return true;
    }
    if (code == 50) {
      rotation_ = NextReal() * kRadPerDeg;
      return true;
    }
    if (code == 72) {
      across_ = NextInt();
      return true;
    }
    if (code == 71) {
      backwards_ = (NextInt() & jv::kDxfBackwards) != 0;
      return true;
    }
    if (code == upDownGroup_) {
      upDown_ = NextInt();
      return true;
    }
    if (code == 11 || code == 21) secondGiven_ = true;
    return Style(code, kLayer | kColour) || Corner(code, 2) || Real(code, 40, height_) ||
           Real(code, 41, widthFactor_) || Normal(code);
  }

  // A line of the text just read, and the justification its paragraph's
  // code names (DxfParagraphJustification), 0 for the text's own.
  struct TextLine {
    std::string text;
    char justified = 0;
  };
  // The lines of the text just read: the multi-line value broken at its
  // paragraphs ("\\P"), else the one value. A paragraph's code ("\\p" up
  // to its ";") is no text; its justification holds on in the paragraphs
  // after it, as in every multi-line text. One without its ";" is text
  // (DxfCodeBodyAt); `taken` is set where one took paragraphs in.
  std::vector<TextLine> TextLines(bool& taken) const {
    if (multiLine_.empty()) return {{text_}};
    std::vector<TextLine> lines(1);
    const std::string_view value = multiLine_;
    const size_t lastSemicolon = value.rfind(';');
    for (size_t i = 0; i < value.size(); ++i) {
      const char c = value[i];
      const char next = i + 1 < value.size() ? value[i + 1] : '\0';
      const jv::DxfCodeBody code =
          c == '\\' && next == 'p'
              ? jv::DxfCodeBodyAt(value, i + 2, jv::kDxfParagraphCodeStops, jv::IsCp932LeadByte, lastSemicolon)
              : jv::DxfCodeBody{};
      if (c == '\\' && next == 'P') {
        lines.push_back({"", lines.back().justified});
        ++i;
      } else if (code.code) {
        const size_t end = code.end;
        taken |= code.overParagraphs;
        bool named = false;
        const char justified = jv::DxfParagraphJustification(value.substr(i + 2, end - i - 2), named);
        if (named) lines.back().justified = justified;
        i = end;
      } else if (c == '\\' && next == '\\') {
        lines.back().text.append(value.substr(i++, 2));  // a backslash itself, never a code's
      } else if (jv::IsCp932LeadByte(static_cast<unsigned char>(c)) && next != '\0') {
        lines.back().text.append(value.substr(i++, 2));
      } else {
        lines.back().text += c;
      }
    }
    for (TextLine& line : lines) line.text = ConvertTextCodes(std::move(line.text));
    return lines;
  }
  // Each line of the text just read, placed with the point groups moved to
  // its own place, by its length as drawn: a value of one line justified on
  // its own, the lines of a multi-line attribute as the MTEXT it embeds.
  template <class PlaceLine>
  void EachTextLine(PlaceLine&& place) {
    bool taken = false;
    const std::vector<TextLine> lines = TextLines(taken);
    panel_.ParagraphsTaken += taken;
    const double first[2] = {x_[0], y_[0]}, second[2] = {x_[1], y_[1]};
    const double height = height_, widthFactor = widthFactor_, rotation = rotation_;
    if (multiLine_.empty()) {
      const double length = jv::NoteLengthOfDxfText(jv::DxfTextRuleOf(kind_, widthFactor, text_), height,
                                                     widthFactor, text_);
      const jv::DxfTextRun run = jv::JustifiedDxfText(across_, upDown_, first, secondGiven_ ? second : nullptr,
                                                      rotation, height, widthFactor, length, backwards_);
      PlaceLineRun(run, z_[0], text_, place);
      height_ = height, widthFactor_ = widthFactor, rotation_ = rotation;
      return;
    }
    EachEmbeddedLine(lines, place);
    height_ = height, widthFactor_ = widthFactor, rotation_ = rotation;
  }
  // The lines of a multi-line attribute, set as File > Open sets the MTEXT
  // it embeds: in a box as wide as its width or its longest line, the box
  // on the point by its attachment, each line in the box as its paragraph
  // is, the lines 1.6 heights apart (the line feed of a multi-line text;
  // File > Open steps by the glyphs it measures, a little less).
  template <class PlaceLine>
  void EachEmbeddedLine(const std::vector<TextLine>& lines, PlaceLine& place) {
    // The embedded point and direction are the world's: into the
    // attribute's plane.
    jv::DxfEmbeddedMText e = embeddedMText_;
    double rows[3][3];
    plane_.AxisRows(rows);
    for (double* v : {e.point, e.direction}) {
      const double w[3] = {v[0], v[1], v[2]};
      for (int i = 0; i < 3; ++i) v[i] = rows[i][0] * w[0] + rows[i][1] * w[1] + rows[i][2] * w[2];
    }
    const double height = e.height > 0 ? e.height : height_;
    const double rotation = e.Rotation(rotation_);
    const double at[3] = {e.pointGiven ? e.point[0] : x_[0], e.pointGiven ? e.point[1] : y_[0],
                          e.pointGiven ? e.point[2] : z_[0]};
    std::vector<double> lengths;
    double width = e.width;
    for (const TextLine& line : lines) {
      lengths.push_back(jv::NoteLengthOfDxfText(jv::DxfTextRuleOf(kind_, 1, line.text), height, 1, line.text));
      width = std::max(width, lengths.back());
    }
    const double n = static_cast<double>(lines.size()), box = height + 1.6 * height * (n - 1);
    const double top = e.Row() == 0 ? 0 : e.Row() == 1 ? box / 2 : box;
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (size_t k = 0; k < lines.size(); ++k) {
      jv::DxfTextRun run;
      run.height = height;
      run.rotation = rotation;
      // The box's part before the point, less the room the line leaves
      // before it in the box.
      const double share = jv::DxfParagraphShare(lines[k].justified, e.Before());
      run.before = lengths[k] > 0 ? (e.Before() * width - share * (width - lengths[k])) / lengths[k] : 0;
      const double up = top - height - 1.6 * height * static_cast<double>(k);
      run.x = at[0] - up * s, run.y = at[1] + up * c;
      PlaceLineRun(run, at[2], lines[k].text, place);
    }
  }
  // One line of a text, its note placed from `run`.
  template <class PlaceLine>
  void PlaceLineRun(const jv::DxfTextRun& run, double z, const std::string& text, PlaceLine& place) {
    x_[0] = run.x, y_[0] = run.y, z_[0] = z;
    rotation_ = run.rotation;
    height_ = run.height, widthFactor_ = run.widthFactor;
    before_ = run.before, span_ = run.span, room_ = run.room;
    CornersOutOfPlane(1);
    place(text);
  }

  // The boundary points of a hatch: the 10/20 pairs after the first (the
  // elevation point, whose Z is the plane's elevation) up to group 97.
  template <class Take>
  GroupEnd Hatch(Take&& take, std::function<void()> at97 = nullptr) {
    bool first = true, stopped = false;
    double elevation = 0;
    return Groups([&](int c) {
      if (c == 20) {
        y_[0] = NextReal();
        if (first) {
          first = false;
        } else if (!stopped) {
          // The boundary lies in the hatch's plane, at its elevation.
          const TDPoint p = plane_.Map(x_[0], y_[0], elevation);
          take(p.X, p.Y);
        }
        return true;
      }
      if (c == 97) {
        NextInt();
        stopped = true;
        if (at97) at97();
        return true;
      }
      return Style(c, kType | kLayer | kColour) || Real(c, 10, x_[0]) || Real(c, 30, elevation) || Int(c, 72) ||
             Normal(c);
    });
  }

  // ---- polylines -------------------------------------------------------------------
  void Polyline(bool block) {
    bool closed = false;
    int flags = 0;
    int counts[4] = {};  // groups 71..74: M and N, and their smooth densities
    const auto header = [&](int c) {
      if (c == 70) {
        flags = NextInt();
        closed = (flags & 1) != 0;  // other bits say 3-D, mesh, curve fitting
        return true;
      }
      if (c >= 71 && c <= 74) {
        counts[c - 71] = NextCode();
        return true;
      }
      return Style(c, kType | kLayer | kColour) || Real(c, 30, elevation_) || Normal(c);
    };
    elevation_ = 0;
    if (Groups(header) == GroupEnd::File) return;
    // Its vertices are read whatever its space, and drawn in the space taken.
    const bool taken = block || Taken();
    // A 3-D polyline or a mesh keeps world points whatever its extrusion.
    constexpr int k3dPolyline = 8;
    if (flags & (k3dPolyline | jv::kPolygonMesh | jv::kPolyfaceMesh)) plane_ = {};
    Resolve();
    std::vector<Vertex> vertices;
    std::vector<jv::MeshFace> faces;
    // Each turn reads the name of a record (the groups stop at a group 0),
    // unless a closing record out of its place read it.
    bool named = false;
    while (named || !AtEnd()) {
      if (!std::exchange(named, false)) NextLine();
      if (src_.current == "VERTEX") {
        PolylineVertex(vertices, faces);
        continue;
      }
      if (ClosesAbove(src_.current) &&
          StrayClosing([](std::string_view next) { return next == "VERTEX" || next == "SEQEND"; })) {
        named = true;
        continue;
      }
      if (!damagedValue_ && taken) EmitVertices(vertices, faces, flags, counts, closed, block);
      if (src_.current == "SEQEND") {
        NextLine();
      } else {
        // The next entity, after vertices whose SEQEND is missing: it is
        // the section's to read.
        zeroValueHeld_ = true;
      }
      return;
    }
    // The end of the file cut the run: more vertices may have followed.
    cutByEnd_ = true;
  }

  // One VERTEX record: a point of the path, a face of a polyface mesh (its
  // corners by vertex number, its own point meaningless), or a spline's
  // frame point, which is off the drawn path. One without a point is none.
  void PolylineVertex(std::vector<Vertex>& vertices, std::vector<jv::MeshFace>& faces) {
    // The flags are a byte in the format.
    constexpr int kFrameControl = 16, kFaceRecord = 128;
    Vertex v{0, 0, 0};
    bool point = false;
    int flags = 0;
    jv::MeshFace face{};
    // One switch: this runs for every group of every vertex.
    Groups([&](int c) {
      switch (c) {
        case 10:
          v.x = NextReal();
          point = true;
          return true;
        case 20:
          v.y = NextReal();
          return true;
        case 42:
          v.bulge = NextReal();
          return true;
        case 70:
          flags = NextCode() & 0xff;
          return true;
        case 71:
        case 72:
        case 73:
        case 74:
          face[static_cast<size_t>(c - 71)] = NextCode();
          return true;
        default:
          return false;
      }
    });
    if (flags == kFaceRecord)
      faces.push_back(face);
    else if (point && !(flags & kFrameControl))
      vertices.push_back(v);
  }

  // The polyline along its vertices, or a mesh's edges, by the rule File >
  // Open draws them by. What a damaged mesh leaves out is said, in a block
  // with every copy.
  void EmitVertices(const std::vector<Vertex>& vertices, const std::vector<jv::MeshFace>& faces, int flags,
                    const int (&counts)[4], bool closed, bool block) {
    // Smooth densities, where given, count the vertices of the surface.
    const int m = counts[2] != 0 ? counts[2] : counts[0], n = counts[3] != 0 ? counts[3] : counts[1];
    const jv::MeshEdgeList mesh = jv::MeshEdgesOf(flags, m, n, faces, vertices.size());
    if (!mesh.mesh) {
      EmitPolyline(vertices, closed, block);
      return;
    }
    // Mesh vertices lie in the world: no plane to take them out of.
    for (const jv::MeshEdge& e : mesh.edges)
      SegmentLine(vertices[e.from].x, vertices[e.from].y, vertices[e.to].x, vertices[e.to].y, block);
    if (mesh.damaged) ++(block ? lostPerCopy_[blockName_] : panel_.LeftOut)["POLYLINE"];
  }

  void LwPolyline(bool block) {
    bool closed = false;
    elevation_ = 0;
    std::vector<Vertex> vertices;
    const auto g = [&](int c) {
      if (c == 10) {
        vertices.push_back({NextReal(), 0, 0});
        return true;
      }
      if (c == 70) {
        closed = (NextInt() & 1) != 0;  // 128 asks for the pattern along the whole line
        return true;
      }
      if (Style(c, kType | kLayer | kColour) || Int(c, 90) || Real(c, 38, elevation_) || Normal(c)) return true;
      if (vertices.empty()) return false;  // a Y or bulge before any vertex belongs to none
      return Real(c, 20, vertices.back().y) || Real(c, 42, vertices.back().bulge);
    };
    if (Groups(g) != GroupEnd::Zero || !(block || Taken())) return;
    Resolve();
    EmitPolyline(vertices, closed, block);
  }

  void EmitPolyline(const std::vector<Vertex>& v, bool closed, bool block) {
    for (size_t i = 1; i < v.size(); ++i) Segment(v[i - 1], v[i], block);
    if (closed && !v.empty()) Segment(v.back(), v.front(), block);
  }

  // A straight segment of a polyline, into the block being read or the drawing.
  void SegmentLine(double x1, double y1, double x2, double y2, bool block) {
    if (block)
      Store(TEntitie::etLine, lineType_, colour_, {x1 - baseX_, y1 - baseY_, x2 - baseX_, y2 - baseY_});
    else
      panel_.AddLine(x1, y1, x2, y2, lineType_, width_, colour_, layer_);
  }

  // A segment from `a` to `b` with the bulge of `a`: a line, or an arc
  // whose included angle is four times the arc tangent of the bulge.
  void Segment(const Vertex& a, const Vertex& b, bool block) {
    if (!plane_.Flat()) {
      SegmentOutOfPlane(a, b, block);
      return;
    }
    if (std::fabs(a.bulge) < jv::kLeastArcBulge) {
      SegmentLine(a.x, a.y, b.x, b.y, block);
      return;
    }
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // A bulge between two equal vertices draws nothing, as a line of no
    // length (its arc would have no radius).
    if (len == 0) return;
    const double theta = 4 * std::atan(a.bulge);
    const double r = std::fabs(len / 2 / std::sin(theta / 2));
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const double mx = a.x + len / 2 * ux, my = a.y + len / 2 * uy;
    double s = std::cos(theta / 2) * r;
    if (a.bulge < 0) s = -s;
    const double qx = mx - uy * s, qy = my + ux * s;
    double start = PanelDirectionAngle(a.x - qx, a.y - qy), end = PanelDirectionAngle(b.x - qx, b.y - qy);
    if (a.bulge < 0) std::swap(start, end);
    PanelNormalizeArc(start, end);
    if (block) {
      Store(TEntitie::etArc, lineType_, colour_, {qx - baseX_, qy - baseY_, r, start, end});
      blocks_.back().bulge = true;
    } else {
      panel_.AddArc(qx, qy, r, start, end, lineType_, width_, colour_, layer_);
    }
  }

  // The same for a polyline drawn in a plane of its own: the arc is found
  // in the plane and taken to the world with it. An arc of a plane on edge
  // is drawn as the line between its ends, as File > Open draws it.
  void SegmentOutOfPlane(const Vertex& a, const Vertex& b, bool block) {
    const double z = elevation_;
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const auto chord = [&] {
      const TDPoint p = plane_.Map(a.x, a.y, z), q = plane_.Map(b.x, b.y, z);
      SegmentLine(p.X, p.Y, q.X, q.Y, block);
    };
    if (std::fabs(a.bulge) < jv::kLeastArcBulge || len == 0) {
      chord();
      return;
    }
    const double theta = 4 * std::atan(a.bulge);
    const double r = std::fabs(len / 2 / std::sin(theta / 2));
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const double s = (a.bulge < 0 ? -1 : 1) * std::cos(theta / 2) * r;
    const double qx = mx - uy * s, qy = my + ux * s;
    double from = std::atan2(a.y - qy, a.x - qx), to = std::atan2(b.y - qy, b.x - qx);
    if (a.bulge < 0) std::swap(from, to);
    if (to <= from) to += jv::kTwoPi;  // both within a half turn of 0
    if (!PlaneCurve(qx, qy, z, r, from, to, false, block))
      chord();
    else if (block)
      blocks_.back().bulge = true;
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
      std::string unused, path;
      int flags = 0;
      Groups([&](int c) {
        if (c == 70) {
          flags = NextInt();
          return true;
        }
        return Text(c, 2, blockName_) || Real(c, 10, baseX_) || Real(c, 20, baseY_) || Text(c, 6, unused) ||
               Int(c, 62) || Text(c, 1, path);
      });
      definedBlocks_.insert(blockName_);
      // Another drawing placed by reference, as File > Open takes one.
      constexpr int kReference = 4, kResolvedReference = 32;
      if ((flags & (kReference | kResolvedReference)) && !DxfTrimmed(path).empty())
        references_[blockName_] = std::string(DxfTrimmed(path));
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
    } else if (name == "SOLID" || name == "TRACE") {
      if (Groups([&](int c) { return Style(c, all) || Corner(c, 4) || Normal(c); }) == GroupEnd::Zero) {
        Resolve();
        CornersOutOfPlane(4);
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
          flags = NextInt();
          return true;
        }
        return Style(c, all) || Real(c, 11, fx);
      };
      if (FinishRecords(Groups(g), first) && blocks_.size() == first) ++lostPerCopy_[blockName_]["SPLINE"];
    } else if (name == "HATCH") {
      const size_t first = blocks_.size();
      const auto take = [&](double x, double y) { Store(TEntitie::etHatch, 0, 0, {x - bx, y - by}); };
      const auto at97 = [&] {
        if (blocks_.size() > first) blocks_.back().last = true;
      };
      if (FinishRecords(Hatch(take, at97), first) && blocks_.size() == first) ++lostPerCopy_[blockName_]["HATCH"];
    } else if (name == "CIRCLE") {
      const auto g = [&](int c) { return Style(c, all) || Corner(c, 1) || Real(c, 40, radius_) || Normal(c); };
      if (Groups(g) == GroupEnd::Zero) {
        Resolve();
        if (plane_.Flat())
          Store(TEntitie::etCircle, lineType_, colour_, {x_[0] - bx, y_[0] - by, radius_});
        else if (!PlaneCurve(x_[0], y_[0], z_[0], radius_, 0, jv::kTwoPi, true, true))
          CurveOnEdge("CIRCLE", true);
      }
    } else if (name == "ARC") {
      const auto g = [&](int c) {
        return Style(c, all) || Corner(c, 1) || Real(c, 40, radius_) || Real(c, 50, start_) || Real(c, 51, end_) ||
               Normal(c);
      };
      if (Groups(g) == GroupEnd::Zero && Sound("ARC", IsFileAngle(start_, 360) && IsFileAngle(end_, 360))) {
        Resolve();
        const ArcAngles turn = ArcInOneTurn(start_, end_, 360);
        const double a1 = turn.start * kRadPerDeg, a2 = turn.end * kRadPerDeg;
        if (plane_.Flat())
          Store(TEntitie::etArc, lineType_, colour_, {x_[0] - bx, y_[0] - by, radius_, a1, a2});
        else if (!PlaneCurve(x_[0], y_[0], z_[0], radius_, a1, a2, false, true))
          CurveOnEdge("ARC", true);
      }
    } else if (name == "TEXT" || name == "ATTRIB") {
      StartText(name);
      if (Groups([&](int c) { return TextGroup(c, name); }) == GroupEnd::Zero && Shown()) {
        Resolve();
        EachTextLine([&](const std::string& line) {
          // Made a note where it is placed, through its plane and the
          // insert's map.
          const double* n = plane_.normal;
          Store(TEntitie::etText, 0, colour_,
                {x_[0] - bx, y_[0] - by, rotation_, height_, widthFactor_, n[0], n[1], n[2], before_, span_, room_}, line);
        });
      }
    } else if (name == "INSERT" || name == "DIMENSION") {
      // Blocks are expanded one level deep: what a block inserts is lost
      // with every copy of it, and said.
      ++lostPerCopy_[blockName_][name];
      NextLine();  // the pair scan passes the rest
    } else {
      return false;  // ENDBLK and what blocks do not read
    }
    return true;
  }

  // ---- block expansion ---------------------------------------------------------------
  // What a copy of the block records from `k` on weighs: a hatch or spline
  // one element a point, up to its last; a text its bytes besides. `end`
  // is set past the records the copy takes.
  jv::CopyWeight CopyWeightOf(size_t k, size_t& end) const {
    end = k + 1;
    const BlockRecord& r = blocks_[k];
    if (r.kind == TEntitie::etText) return {1, static_cast<int64_t>(r.text.size())};
    if (r.kind != TEntitie::etHatch && r.kind != TEntitie::etSpln) return {1, 0};
    while (end < blocks_.size() && !blocks_[end - 1].last) ++end;
    return {static_cast<int64_t>(end - k), 0};
  }

  // The records of the block placed, through the placing's map (an
  // INSERT's: turned, scaled, mirrored and carried into its plane as File >
  // Open places it; a DIMENSION's block as it stands) moved by `shift`.
  // False when the block has nothing to copy, or the copies' budget is
  // spent. A block defined empty draws nothing and loses nothing.
  bool Expand(const Placing& placing, const double shift[2]) {
    const std::string& block = placing.block;
    if (panel_.Copies.Budget.Cut()) return false;
    const bool insert = placing.insert;
    const std::string& layer = placing.layer;
    int lineType = placing.lineType, colour = placing.colour;
    ResolveByLayer(lineType, colour, layer);
    if (const auto lost = lostPerCopy_.find(block); lost != lostPerCopy_.end())
      for (const auto& [kind, count] : lost->second) panel_.LeftOut[kind] += count;
    if (const auto unread = unreadInBlocks_.find(block); unread != unreadInBlocks_.end()) {
      for (const auto& [kind, count] : unread->second) panel_.LeftOut[kind] += count;
      unreadInBlocks_.erase(unread);  // said once, not with every copy
    }
    // This reader follows no reference to another drawing: the drawing is
    // named once, by the name the file gives it.
    if (const auto reference = references_.find(block); reference != references_.end()) {
      panel_.UnreadReferences.push_back(jv::Utf8FromCodePage(utf8_ ? kUtf8 : codePage_, reference->second, true));
      references_.erase(reference);
    }
    const auto found = index_.find(block);
    if (found == index_.end() || found->second.empty()) return false;
    int layerColour = -1, unusedType = 0;
    ResolveByLayer(unusedType, layerColour, layer);
    jv::SpaceMap map = placing.map;
    map.t[0] += shift[0];
    map.t[1] += shift[1];
    const auto world = [&](double x, double y) {
      const jv::PlanePoint p = jv::MapPoint(map, x, y);
      return TDPoint{p.x, p.y};
    };
    // Moved at most (most inserts): what it places keeps its own size and
    // turn exactly, without taking it through the map.
    const bool moved = map.m[0][0] == 1 && map.m[0][1] == 0 && map.m[1][0] == 0 && map.m[1][1] == 1;
    // A circle, arc or ellipse of the block: the curve C + U cos t + V sin t
    // through the map.
    const auto curve = [&](double cx, double cy, double ux, double uy, double vx, double vy, double t0, double t1,
                           bool full, const BlockRecord& rec, int c) {
      const jv::PlanePoint at = jv::MapPoint(map, cx, cy);
      if (moved) {  // a circle or arc: U is its radius along X
        if (full)
          panel_.AddCircle(at.x, at.y, ux, rec.lineType, 0, c, layer);
        else
          panel_.AddArc(at.x, at.y, ux, t0, t1, rec.lineType, 0, c, layer);
        return;
      }
      const jv::PlanePoint u = jv::MapVector(map, ux, uy), v = jv::MapVector(map, vx, vy);
      const jv::PlaneCurve w = jv::CurveOfConjugates(at.x, at.y, u.x, u.y, v.x, v.y, t0, t1, full);
      if (!w.drawn && rec.bulge) {
        // As File > Open draws a polyline's arc that the placing flattens.
        const auto end = [&](double t) {
          return world(cx + ux * std::cos(t) + vx * std::sin(t), cy + uy * std::cos(t) + vy * std::sin(t));
        };
        const TDPoint a = end(t0), b = end(t1);
        panel_.AddLine(a.X, a.Y, b.X, b.Y, rec.lineType, 0, c, layer);
      } else if (!w.drawn) {
        ++panel_.Refused[PanelKindName(rec.kind)];  // flattened to a line: refused, as the store refuses it
      } else if (!w.round) {
        panel_.AddElps(at.x, at.y, w.rotation, w.a, w.b, w.t0, w.t1, rec.lineType, 0, c, layer);
      } else if (full) {
        panel_.AddCircle(at.x, at.y, w.a, rec.lineType, 0, c, layer);
      } else {
        panel_.AddArc(at.x, at.y, w.a, w.t0, w.t1, rec.lineType, 0, c, layer);
      }
    };
    int dimColour = colour;
    size_t next = 0;  // records before this were taken by a hatch or spline
    for (const size_t k : found->second) {
      if (k < next) continue;
      size_t end = 0;
      if (!panel_.Copies.Budget.Take(CopyWeightOf(k, end))) {
        panel_.Copies.Block = ShownName(block);
        panel_.Copies.Line = placing.line;
        return false;
      }
      const BlockRecord& r = blocks_[k];
      int c = r.colour;
      if (insert) {
        int unused = placing.lineType;
        ResolveByLayer(unused, c, layer);
      } else {
        if (r.colour == 0) dimColour = layerColour;
        c = dimColour;
      }
      const double* g = r.g;
      switch (r.kind) {
        case TEntitie::etPoint: {
          const TDPoint p = world(g[0], g[1]);
          panel_.AddPoint(p.X, p.Y, c, layer);
          break;
        }
        case TEntitie::etLine: {
          const TDPoint a = world(g[0], g[1]), b = world(g[2], g[3]);
          panel_.AddLine(a.X, a.Y, b.X, b.Y, r.lineType, 0, c, layer);
          break;
        }
        case TEntitie::etCircle:
          curve(g[0], g[1], g[2], 0, 0, g[2], 0, jv::kTwoPi, true, r, c);
          break;
        case TEntitie::etArc:
          curve(g[0], g[1], g[2], 0, 0, g[2], g[3], g[4], false, r, c);
          break;
        case TEntitie::etElps: {
          if (moved) {
            const TDPoint p = world(g[0], g[1]);
            panel_.AddElps(p.X, p.Y, g[2], g[3], g[4], g[5], g[6], r.lineType, 0, c, layer);
            break;
          }
          const double cr = std::cos(g[2]), sr = std::sin(g[2]);
          const bool full = g[6] - g[5] >= jv::kTwoPi - 1e-9;
          curve(g[0], g[1], g[3] * cr, g[3] * sr, -g[4] * sr, g[4] * cr, g[5], g[6], full, r, c);
          break;
        }
        case TEntitie::etSolid: {
          const TDPoint p1 = world(g[0], g[1]), p2 = world(g[2], g[3]), p3 = world(g[4], g[5]),
                        p4 = world(g[6], g[7]);
          panel_.AddSolid(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y, c, layer);
          break;
        }
        case TEntitie::etText: {
          const double normal[3] = {g[5], g[6], g[7]};
          const bool flat = normal[0] == 0 && normal[1] == 0 && normal[2] == 1;
          jv::DxfTextRun run;
          run.height = g[3], run.widthFactor = g[4], run.before = g[8], run.span = g[9], run.room = g[10];
          if (!AddPlacedText(jv::MapPoint(map, g[0], g[1]), map, moved && flat, normal, g[2], run, r.text, c, layer))
            ++panel_.Refused["TEXT"];
          break;
        }
        case TEntitie::etHatch:
        case TEntitie::etSpln: {
          TArrayDPoint points;
          for (size_t j = k; j < end; ++j) points.push_back(world(blocks_[j].g[0], blocks_[j].g[1]));
          const BlockRecord& last = blocks_[end - 1];
          next = end;
          if (r.kind == TEntitie::etHatch)
            panel_.AddHatch(points, c, layer);
          else
            panel_.AddSpline(points, last.closed, last.lineType, 0, c, layer);
          break;
        }
        default:
          break;
      }
    }
    return true;
  }

  // A block placed where the file names it, or, when the block stands
  // later in the file, once it has been read (at the end of the read).
  void Place(Placing placing) {
    if (definedBlocks_.contains(placing.block)) {
      PlaceCells(placing);
      return;
    }
    // Held until the end of the file: no more than the copies' bound, each
    // giving a copy at the least, so that a file of inserts alone cannot
    // hold more.
    if (pending_.size() >= static_cast<size_t>(jv::CopyBudget::kBound.elements)) {
      if (!panel_.Copies.Budget.Cut()) {
        panel_.Copies.Budget.Spend();
        panel_.Copies.Block = ShownName(placing.block);
        panel_.Copies.Line = placing.line;
      }
      return;
    }
    pending_.push_back(std::move(placing));
  }

  // The blocks placed before the file defined them; one of a block the
  // file never defines brings nothing in, and is named.
  void PlacePending() {
    std::vector<Placing> pending = std::move(pending_);
    pending_.clear();
    for (const Placing& placing : pending) {
      if (definedBlocks_.contains(placing.block))
        PlaceCells(placing);
      else if (placing.insert)
        ++panel_.LeftOut["INSERT"];
      else
        DrawWithoutBlock(placing);
    }
  }

  // A linear dimension whose block is missing is the drawing's own linear
  // dimension, made from its definition points and its text; any other is
  // left out, and named.
  void DrawWithoutBlock(const Placing& placing) {
    const std::optional<DimensionPoints>& d = placing.dimension;
    const jv::LinearDimensionDefinition line =
        d && d->flat ? jv::LinearDimensionOf(d->type, d->degrees, d->p10, d->p13, d->p14)
                     : jv::LinearDimensionDefinition{};
    if (!line.drawn) {
      ++panel_.LeftOut["DIMENSION"];
      return;
    }
    // The text begins where the file puts its middle, on the line; without
    // one, halfway between the extension lines.
    jv::DimensionPoint at{(line.foot13.x + line.foot14.x) / 2, (line.foot13.y + line.foot14.y) / 2};
    if (d->middleGiven && std::isfinite(d->p11.x) && std::isfinite(d->p11.y)) {
      const double t = (d->p11.x - d->p10.x) * line.along.x + (d->p11.y - d->p10.y) * line.along.y;
      at = {d->p10.x + t * line.along.x, d->p10.y + t * line.along.y};
    }
    int lineType = placing.lineType, colour = placing.colour;
    ResolveByLayer(lineType, colour, placing.layer);
    constexpr uint8_t kFilledTriangle = 6;  // the arrowhead a drawing's dimensions have by default
    const std::string text = jv::DimensionShownText(d->text, jv::DimensionMeasureText(line.measure));
    panel_.AddDim(at.x, at.y, d->p13.x, d->p13.y, d->p14.x, d->p14.y, std::atan2(line.across.y, line.across.x),
                  kFilledTriangle, kFilledTriangle, colour, text, placing.layer);
  }

  // An insert array: a copy of the block for every column and row (counts
  // 70/71, spacings 44/45 along the insert's turned axes), each taken from
  // the copies' budget.
  void PlaceCells(const Placing& placing) {
    const long columns = std::max(placing.columns, 1L), rows = std::max(placing.rows, 1L);
    for (long row = 0; row < rows; ++row) {
      for (long column = 0; column < columns; ++column) {
        const double c = static_cast<double>(column), w = static_cast<double>(row);
        const double shift[2] = {c * placing.columnStep.x + w * placing.rowStep.x,
                                 c * placing.columnStep.y + w * placing.rowStep.y};
        if (!Expand(placing, shift)) return;  // an empty block, or the budget spent: nothing to repeat
      }
    }
  }

  TPanelStore& panel_;
  DxfLineSource src_;
  bool utf8_ = false;
  int codePage_ = 0;  // of $DWGCODEPAGE; 0 the system's (932)
  std::string codePageName_;  // as $DWGCODEPAGE gives it
  jv::DxfExportKind kind_;
  bool ownExport_;
  // By the drawing's name, which keeps apart what the file keeps apart.
  std::unordered_map<std::string, LayerEntry> layers_;
  std::optional<jv::ImportedLayerNames> layerNames_;
  std::vector<BlockRecord> blocks_;
  std::unordered_map<std::string, std::vector<size_t>> index_;  // block name -> records
  std::unordered_set<std::string> definedBlocks_;  // the names of the BLOCK records read
  // block name -> what every copy of it loses, by kind: the inserts and
  // dimensions inside it, its splines and hatches of no point
  std::unordered_map<std::string, std::map<std::string, int>> lostPerCopy_;
  // block name -> the records of kinds not read inside it, until placed
  std::unordered_map<std::string, std::map<std::string, int>> unreadInBlocks_;
  // block name -> the file of the drawing it refers to, until placed
  std::unordered_map<std::string, std::string> references_;
  // The INSERTs and DIMENSIONs read before the block they place.
  std::vector<Placing> pending_;
  bool ended_ = false;  // a group 0 named EOF was read
  // The line read last is the name of a record that the table or entity
  // loop is to read next (NextZeroValue).
  bool zeroValueHeld_ = false;
  bool damagedValue_ = false;  // the entity being read holds a number no drawing has
  bool cutByEnd_ = false;      // the end of the file cut the groups of the entity being read
  bool inBlocks_ = false;      // the entities read are a block's
  bool paper_ = false;         // the ENTITIES entity being read lies in the paper space (67)
  bool takesPaper_ = false;    // the read takes the paper space, the model holding nothing
  bool afterInsert_ = false;  // the ATTRIBs read now are those of the last insert
  size_t layoutEntities_ = 0;  // see LayoutEntities
  bool insertPaper_ = false;  // that insert lies in the paper space

  // The entity variables: an entity that omits a group keeps what the
  // entity before it left.
  int lineType_ = 5, colour_ = -1, width_ = 1;
  std::string layer_;
  double x_[4] = {}, y_[4] = {}, z_[4] = {};
  PanelEntityPlane plane_;  // the extrusion of the entity being read
  double elevation_ = 0;    // of the polyline being read
  double radius_ = 0, start_ = 0, end_ = 0, ratio_ = 0;
  double rotation_ = 0, height_ = 0, widthFactor_ = 1;
  int across_ = 0, upDown_ = 0;  // the justification of the text being read
  bool backwards_ = false;       // it is written backwards (group 71)
  // The line being placed: the part of its note's length before its point
  // and, aligned, the span its note reaches across, fitted, the room it
  // runs in (JustifiedDxfText).
  double before_ = 0, span_ = 0, room_ = 0;
  int upDownGroup_ = 73;         // the group that gives it up and down
  bool secondGiven_ = false;     // it names the point it is justified on
  int attribFlags_ = 0;  // group 70 of the ATTRIB being read
  std::string text_;
  bool embedded_ = false;  // the groups read now are those of the object embedded after 101
  std::string multiLine_;  // the embedded MTEXT's value, if any
  jv::DxfEmbeddedMText embeddedMText_;  // and the groups that place its lines
  std::string blockName_;
  double baseX_ = 0, baseY_ = 0;
  double insertX_ = 0, insertY_ = 0;  // an INSERT's point, kept as the entity variables are
};

// Which of the program's exports the stream holds, by its start; the
// stream is put back where it was.
jv::DxfExportKind ExportKindOf(std::istream& in) {
  const std::istream::pos_type at = in.tellg();
  if (at == std::istream::pos_type(-1)) return jv::DxfExportKind::Foreign;
  std::string start(jv::kDxfExportMarksBytes, '\0');
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  in.clear();
  in.seekg(at);
  return jv::DxfExportKindOf(start);
}

}  // namespace

namespace {

// One read of the file, taking the model or the paper space; `layouts`
// gets the entities of the layouts kept as blocks, which no read takes.
std::string ReadSpace(TPanelStore& panel, std::istream& in, jv::DxfExportKind kind, bool paper, size_t& layouts) {
  PanelDxfReader reader(panel, in, kind, paper);
  const char* stop = nullptr;
  try {
    reader.Run();
    layouts = reader.LayoutEntities();
    // NUL bytes were read past as values: what they overwrote is lost, so
    // the read that went on is named damaged at the first of them.
    if (reader.FirstNulLine() == 0) return {};
    return std::string(kDxfSyntaxError.reason) + std::to_string(reader.FirstNulLine());
  } catch (const DxfReadStop& s) {
    stop = s.reason;
  } catch (const std::exception&) {
    stop = kDxfSyntaxError.reason;
  }
  layouts = reader.LayoutEntities();
  return std::string(stop) + std::to_string(reader.Line());
}

}  // namespace

std::string ReadPanelDxf(TPanelStore& panel, std::istream& in) {
  const jv::DxfExportKind kind = ExportKindOf(in);
  const std::istream::pos_type start = in.tellg();
  // What a read of the paper space would count afresh.
  const std::map<std::string, int> leftOut = panel.LeftOut, refused = panel.Refused;
  const bool damaged = panel.DamagedValues;
  const size_t replaced = panel.ReplacedCharacters, numbered = panel.NumberedLayers,
               paperLeftOut = panel.PaperSpaceLeftOut, references = panel.UnreadReferences.size(),
               paragraphsTaken = panel.ParagraphsTaken;
  const int32_t before = panel.RecordLength();
  size_t layouts = 0;
  std::string result = ReadSpace(panel, in, kind, false, layouts);
  // A drawing kept wholly in the paper space comes from there, as opening
  // it takes the space that holds something: read again for it, once.
  // Whichever space is taken, the layouts kept as blocks are named.
  if (!jv::TakesPaperSpace(panel.RecordLength() != before, panel.PaperSpaceLeftOut != paperLeftOut) ||
      start == std::istream::pos_type(-1)) {
    panel.PaperSpaceLeftOut += layouts;
    return result;
  }
  panel.LeftOut = leftOut;
  panel.Refused = refused;
  panel.DamagedValues = damaged;
  panel.ReplacedCharacters = replaced;
  panel.NumberedLayers = numbered;
  panel.PaperSpaceLeftOut = paperLeftOut;
  panel.ParagraphsTaken = paragraphsTaken;
  panel.UnreadReferences.resize(references);
  in.clear();
  in.seekg(start);
  if (!in) return result;
  result = ReadSpace(panel, in, kind, true, layouts);
  panel.PaperSpaceLeftOut += layouts;
  return result;
}

std::string ReadPanelDxfFile(TPanelStore& panel, const std::string& fileName) {
  std::ifstream in;
  std::error_code ec;
  if (std::filesystem::is_regular_file(fileName, ec)) in.open(fileName, std::ios::binary);
  if (!in.is_open()) return fileName + "Is Not Found...";
  return ReadPanelDxf(panel, in);
}
